#pragma once
// The suite's nurse's request component (requests sent from the chart): one of the four nurse-activity
// components that the main window tells to terminate when the program ends. It lists an admission's
// request lines by what became of them.

#include <QString>

#include "components/connected.h"

class NurseRequestComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
  // Ends the component's work before it is released; it lets its connection go.
  virtual void Class_Terminate() {
    Terminated = true;
    connection_.reset();
  }
  bool Terminated = false;

  // The request lines of an admission of one kind, oldest request first, read whole
  // (client-side: RecordCount and AbsolutePosition are known):
  //   "1" processed by the department (with the result's date and signer once released),
  //   "2" pending (not yet acted on by the department),
  //   "3" revoked (PROCESS DATE/TIME and PROCESSED BY tell when and by whom, REMARKS why),
  //   "4" the admission's vital-sign readings, oldest first.
  // Kinds "1" and "3" have the fields "ITEM DESCRIPTION", "QTY", "DEPT", "REQUEST DATE/TIME",
  // "CODE", "REQUESTED BY", "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
  // "RESULT BY", "REMARKS"; kind "2" the same eleven and then "REQUESTNUM", the request
  // number, last. Kind "4" has "DATE / TIME" (when the reading was taken), "BLOOD PRESSURE",
  // "Temperature", "RESPIRATORY RATE", "PULSE RATE" (the values as typed) and "Encoder"
  // (the user ID that recorded it), one record per reading, from the same procedure
  // (STATION..Nurse_GetVitalSigns) that the printed sheet reads.
  // Date-times come as date-times, a missing value as Null.
  //
  // The statements run on the program's connection that `ConnectionString` names (or the
  // component's own, when it is that one). No such connection, a terminated component or
  // a kind it does not list is an ado::Error; so is a failing statement.
  virtual ado::RecordsetPtr GetRequests(const QString& ConnectionString, const QString& IDNum, const QString& Kind);
};

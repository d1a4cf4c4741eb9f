#pragma once
// The suite's nurse's results component (results shown in the chart): one of the four nurse-activity
// components that the main window tells to terminate when the program ends. It lists an admission's
// released results of one kind.

#include <QString>

#include "components/connected.h"

class NurseResultsComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
  // Ends the component's work before it is released; it lets its connection go.
  virtual void Class_Terminate() {
    Terminated = true;
    connection_.reset();
  }
  bool Terminated = false;

  // The released results of an admission of one kind, oldest first, read whole (client-side):
  //   "1" x-ray, "2" ultrasound, "3" CT: the fields "TRANS. NO" (the request number), "EXAM. NAME",
  //       "TRANS. DATE" and "RESULT DATE" (texts "mm/dd/yyyy hh:mm AM/PM"), "DR. LASTNAME",
  //       "DR. FIRSTNAME", "Dr. MiddleName" (the radiologist or sonologist) and "Interpretation"
  //       (its text, without the rich-text formatting it is kept in);
  //   "4" laboratory: "REQUESTNUM", "Resultdate" (a date-time), "LabExamID", "LabExam",
  //       "SectionName" and "Reference" (the charge slip of the request).
  // A missing value is Null. The statements run on the program's connection that
  // `ConnectionString` names (or the component's own, when it is that one). No such connection, a
  // terminated component or a kind it does not list is an ado::Error; so is a failing statement.
  virtual ado::RecordsetPtr GetResults(const QString& ConnectionString, const QString& IDNum, const QString& Kind);
};

#pragma once
// The suite's confinement component (the stay's own records): one of the four nurse-activity
// components that the main window tells to terminate when the program ends. It lists a patient's
// confinement periods (admissions and out-patient visits).

#include <QDateTime>
#include <QString>

#include "components/connected.h"

class ConfinementComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
  // Ends the component's work before it is released; it lets its connection go.
  virtual void Class_Terminate() {
    Terminated = true;
    connection_.reset();
  }
  bool Terminated = false;

  // The admissions and out-patient visits of the hospital number, newest first, leaving out those
  // begun after `AdmissionDate` (an invalid date leaves none out), read whole (client-side, so
  // RecordCount and AbsolutePosition are known): "Admision No.", "Admision Date/Time" and
  // "Discharged Date/Time" (date-times; Null while admitted), "Room" ("ER/OPD" for a visit).
  // The statement runs on the program's connection that `ConnectionString` names (or the
  // component's own, when it is that one); no such connection, a terminated component or a
  // failing statement is an ado::Error.
  virtual ado::RecordsetPtr GetConfinementPeriod(const QString& ConnectionString, const QString& HospitalNumber,
                                                 const QDateTime& AdmissionDate);
};

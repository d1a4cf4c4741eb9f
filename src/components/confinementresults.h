#pragma once
// The suite's confinement results component: one of the four nurse-activity
// components that the main window tells to terminate when the program ends. It gives what one
// admission holds for its clinical summary.

#include <QString>

#include "components/connected.h"

class ConfinementResultsComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
  // Ends the component's work before it is released; it lets its connection go.
  virtual void Class_Terminate() {
    Terminated = true;
    connection_.reset();
  }
  bool Terminated = false;

  // What the admission (or out-patient visit) holds of one kind, oldest first, read whole
  // (client-side):
  //   "1" the medicines issued to it, returns taken off: "Transdate" (a date-time), "Drug Name",
  //       "Dosage" (of its request; Null without one) and "Quantity";
  //   "2" x-ray, "3" ultrasound, "4" CT results released: "Examination", "Exam. Date" (a
  //       date-time) and "Interpretation" (its words, paragraphs on lines of their own, without
  //       the rich-text codes it is kept in).
  // A missing value is Null. Another kind, no such connection, a terminated component or a
  // failing statement is an ado::Error.
  virtual ado::RecordsetPtr GetConfinementResults(const QString& ConnectionString, const QString& AdmissionNumber,
                                                  const QString& Kind);
};

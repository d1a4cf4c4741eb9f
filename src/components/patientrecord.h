#pragma once
// The suite's patient record component: the header of one admission or
// out-patient visit (a number ending in "B") as the pharmacy windows show it.
//
//   if (PatientRecord->LoadInfo(admission)) lblName->setText(" " + PatientRecord->PatientName);

#include <QString>
#include <memory>

#include "components/connected.h"

class PatientSearchComponent;

class PatientRecordComponent : public components::ConnectedComponent {
 public:
  PatientRecordComponent();
  ~PatientRecordComponent() override;
  virtual bool InitConnect(const QString& ConnectionString);

  // Reads the admission or visit of that number (blanks around it do not
  // matter). True when found; false empties every value below, so no window
  // shows the patient of an earlier call. A failing look-up is an ado::Error.
  bool LoadInfo(const QString& AdmissionNumber);

  QString HospitalNumber;
  QString AdmissionNumber;
  QString PatientName;  // "LAST, FIRST MIDDLE"
  QString Doctor;       // the attending doctor, "DR. LAST, FIRST MIDDLE"; empty when none
  QString RoomNumber;   // the room; "OPD" for a visit
  QString Room;         // the room's accommodation; "OUT-PATIENT" or "EMERGENCY" for a visit
  QString StationID;    // the room's station; "OPD" or "ER" for a visit
  QString Station;      // its name
  QString Age;          // whole years at admission; empty without a birth date
  QString Sex;          // "M" or "F"

 private:
  void clear();
  std::unique_ptr<PatientSearchComponent> search_;
};

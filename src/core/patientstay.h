#pragma once
// A patient and one of his stays as the shared current patient keeps them:
// his name and address, the stay's room, dates, account and guarantor, read
// through the patient search component. The receivable pick and the hand-back
// to the chart's patient write them into the shared values; the Patient's
// Ledger prints them, all of one patient.

#include <QString>

class PatientSearchComponent;

namespace core {

// What the component says of a patient and one of his stays.
struct PatientStay {
  // The patient master was found; his name ("LAST, FIRST MIDDLE", each part
  // trimmed) and complete address.
  bool nameFound = false;
  QString patientName, patientAddress;
  // The stay was found; its values as the shared current patient keeps them:
  // room class and room ("A" and "OPD" for a visit), dates as text ("" for
  // none), the account (the hospital number for a personal account) and the
  // company, the guarantor ("PERSONAL" for a personal account).
  bool found = false;
  QString roomClassID, roomID, admissionDate, dischargeDate, accountNum, company;
};

// Looks the patient and the stay (an in-patient admission, or an out-patient
// visit when `inPatient` is false) up through the component, which then holds
// both.
PatientStay ReadPatientStay(PatientSearchComponent& search, const QString& hospNum, const QString& idNum,
                            bool inPatient);

}  // namespace core

#pragma once
// The patient values the receivable search takes from the patient search
// component, and the hand-back to the chart's patient when the receivable
// window closes: the search overwrites the shared current patient's name,
// address, room, account and dates, which the rest of the program reads as
// the chart's patient.

#include <QString>

class PatientSearchComponent;

namespace receivables {

// What the component says of a patient and one of his stays.
struct PickedStay {
  // The patient master was found; his name ("LAST, FIRST MIDDLE", each part
  // trimmed) and complete address.
  bool nameFound = false;
  QString patientName, patientAddress;
  // The stay was found; its values as the shared current patient keeps them:
  // room class and room ("A" and "OPD" for a visit), dates as text ("" for
  // none), the account (the hospital number for a personal account) and the
  // company ("PERSONAL" for a personal account).
  bool found = false;
  QString roomClassID, roomID, admissionDate, dischargeDate, accountNum, company;
};

// Looks the patient and the stay (an in-patient admission, or an out-patient
// visit when `inPatient` is false) up through the component, which then holds
// both.
PickedStay ReadPickedStay(PatientSearchComponent& search, const QString& hospNum, const QString& idNum, bool inPatient);

// The component and the shared values the receivable search writes
// (RoomClassID, RoomID, PatientName, PatientAddress, PatientCompleteAddress,
// AccountNum, AdmissionDate, DischargeDate) back on the chart's patient
// (IDNum, HospNum; a number ending in "B" is a visit); all of them emptied
// when there is no chart patient or the server no longer has his stay.
void RestoreChartPatient();

// Enables or disables an item of the main window's menus by its name.
void EnableMainMenu(const char* name, bool on);

}  // namespace receivables

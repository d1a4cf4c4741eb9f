#pragma once
// The hand-back to the chart's patient when the receivable window closes:
// the search overwrites the shared current patient's name, address, room,
// account and dates (core::ReadPatientStay), which the rest of the program
// reads as the chart's patient.

#include <QString>

namespace receivables {

// The component and the shared values the receivable search writes
// (RoomClassID, RoomID, PatientName, PatientAddress, PatientCompleteAddress,
// AccountNum, AdmissionDate, DischargeDate) back on the chart's patient
// (IDNum, HospNum; a number ending in "B" is a visit); all of them emptied
// when there is no chart patient or the server no longer has his stay.
void RestoreChartPatient();

// Enables or disables an item of the main window's menus by its name.
void EnableMainMenu(const char* name, bool on);

}  // namespace receivables

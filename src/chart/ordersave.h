#pragma once
// Saving and sending the order basket ("&Save" on the send-requests tab, also
// run by the back button for a basket not yet sent), and the STAT laboratory
// request form printed after a save that held laboratory lines.
//
// The click (frmFinal::cmdSave_Click) refuses, each with its message and
// nothing written: a closed account; a final discharge order already sent
// (when the hospital forbids requests after it); an empty basket; for client
// "VORN" an admission without admitting diagnosis (no history row counts as
// none). A patient moved to another room empties the basket. Then the user
// validation is asked until a user holding right "1" is accepted or the nurse
// gives up (which reloads the status lists and empties the basket); then the
// requesting doctor, who is optional: the dialog closed without one sends the
// requests with an empty doctor code and name. The save itself
// (SaveStatRequests) runs in one transaction; a failure rolls it back whole,
// says so and keeps the basket for a retry. Inside it, before any line, the
// closed account, the final discharge order (when the hospital forbids
// requests after it) and the clearance of each department of the basket are
// asked again: what billing or a department did since the exams were picked
// refuses the save in plain words, and the status lists are reloaded. After
// a good save the status lists are reloaded and the order entry starts over.
// A supervisor approval counts only when given during the click: one left by
// another window writes no bypass audit line.

#include <QDateTime>
#include <QString>
#include <QStringList>

class frmFinal;

namespace chart {

// The doctor a save names as the one who asked for what it sends; both
// empty: none.
struct RequestingDoctor {
  QString code;
  QString name;
};

// The one way a save learns its requesting doctor: RequestingDoctorCode and
// RequestingDoctorName are emptied, the dialog (frmRequestingDoctor) asks
// into them, and what it left is returned for the save to send. A request
// need not name one: the dialog closed without a doctor leaves both empty,
// and the caller saves them so. A save never sends the shared values as it
// finds them: they are another window's answer.
//
// The chart's basket and the requests it hands to the pharmacy ask through
// the chart's opener.
RequestingDoctor AskRequestingDoctor(frmFinal& chart);
// A window of its own (the clinical assessment) shows the dialog itself, and
// only when `ask`: not asked, the save names no doctor.
RequestingDoctor AskRequestingDoctor(bool ask);

// The five pick lists the save closes (the heart-station and neurology ones stay).
void UnloadSavePickLists();

// True (after its message) when the admission in txtId is no longer in the
// room txtRoom shows. Sets chart.PatientTransferred.
bool CheckPatientRoom(frmFinal& chart);

enum class SaveOutcome {
  Saved,        // committed; the form (if any) printed
  SavedNoForm,  // committed, but the laboratory request form failed (already said)
  Failed,       // rolled back whole (already said)
};
// Writes every basket row as a request of the validated user, with the
// requesting doctor and the supervisor approval held now, the department
// direct charges the settings switch on, then prints the laboratory request
// form when a laboratory row was saved. Reports its own failures.
SaveOutcome SaveStatRequests(frmFinal& chart);

// The laboratory request form of the laboratory requests this save wrote:
// the user's form rows replaced (in a transaction of their own) and the form
// shown. Nothing happens when the save wrote none. Errors reach the caller.
void SaveLabStatRequestForm(frmFinal& chart);
// Opens LabRequestForm.RPT with the chart's patient and shows it; `stat` is
// the STAT mark ("Y" prints "STAT"), `section` the laboratory section. Errors
// reach the caller.
void PrintLabRequestForm(frmFinal& chart, const QString& stat, const QString& section);

// --- Rules ------------------------------------------------------------------------

// The tag text of a transplant ID ("0" "Non_Transplant", "1" "Transplant") or a
// dialysis ID ("0" "None", "1" "Pre-Dialysis", "2" "Post-Dialysis"); any other
// ID gives `previous`.
QString TransplantStatusOf(const QString& transplantID, const QString& previous);
QString DialysisStatusOf(const QString& dialysisID, const QString& previous);
// "STAT" when the trimmed mark is "Y", else "ROUTINE".
QString StatWord(const QString& stat);
// Where the laboratory finds the patient, as its request form names it:
// "Out-Patient" for an ER/OPD visit (an admission number ending in "B"),
// "In-Patient" for an admission.
QString PatientTypeWord(const QString& admission);
// The number an amount cell starts with ("250.00" 250, "1,200" 1, "" 0).
double LeadingNumber(const QString& text);
// A server time as the request procedures take it: "MM/DD/YYYY HH:MM:SS AM/PM".
QString RequestTime(const QDateTime& time);

// One basket row as the save sends it.
struct BasketRow {
  QString dept, code, description, quantity, amount, section, stat, remarks, specimen, amPickUp, portable, reason;
};
// Rows 1 to Rows - 1 of the basket, each cell trimmed.
QList<BasketRow> BasketRows(const frmFinal& chart);

// The request line of a row: STATION..Nurse_AppendNurseLogBook with its 25
// values, every value quoted but the AM pick-up (22) and portable (24) flags,
// sent as numbers (an empty portable cell gives 0).
struct RequestLine {
  QString hospitalNumber, admission, doctorCode, doctorName, user, station, transplantID, dialysisID, time;
};
QString AppendNurseLogBookCall(const RequestLine& line, const BasketRow& row);

// One row of the laboratory request form: LABORATORY..Lab_SaveRequestForm 'NS'
// and eleven values, a blank after values 2 to 6.
// The user stands for values 4 and 12, and for 6 unless a nurse is given.
struct FormRow {
  QString exam, specimen, user, section, stat, account, requestNum, doctor, time;
  QString nurse;  // value 6; empty: the user
};
QString SaveRequestFormCall(const FormRow& row);

}  // namespace chart

#pragma once
// The gates of a charge or a request that billing and the departments can
// close while the nurse is still entering it: the account billed, a
// department that has cleared the patient, a final discharge order sent.
// The windows ask them when they open or when a line is picked; a save asks
// them again inside its own transaction, after its questions and dialogs,
// with these. Each throws core::ChangedMeanwhile naming what happened, so
// the save's transaction rolls back as the error unwinds and nothing of it
// is written. `entries` names what the nurse was entering ("charges",
// "requests").

#include <QString>

namespace core {

// True when billing has set the billing date of the admission (of the
// out-patient visit for a visit number), as the server holds it now.
bool AccountBilled(const QString& IDNum);

void RequireAccountOpen(const QString& IDNum, const QString& entries);
// `department` is the department's name as the nurse knows it ("Pharmacy").
void RequireNotCleared(const QString& IDNum, const QString& DeptCode, const QString& department,
                       const QString& entries);
// `patient` is the patient's name as the window read it from his record.
void RequireNoFinalNotice(const QString& IDNum, const QString& patient, const QString& entries);

}  // namespace core

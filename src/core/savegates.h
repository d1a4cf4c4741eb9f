#pragma once
// The gates of a charge or a request that billing and the departments can
// close while the nurse is still entering it: the account billed, a
// department that has cleared the patient, a final discharge order sent, the
// account placed under cash basis. The windows ask them when they open or
// when a line is picked; a save asks them again inside its own transaction,
// after its questions and dialogs, with these. Each throws
// core::ChangedMeanwhile naming what happened, so the save's transaction
// rolls back as the error unwinds and nothing of it is written. `underway`
// names what the nurse was doing ("charges": "… while these charges were
// being entered. Nothing was saved.").

#include <QString>
#include <utility>

namespace core {

// What the nurse was doing when the way closed, and what became of it, as a
// refusal ends: "while these charges were being entered. Nothing was saved."
struct Underway {
  // The entries of a save, a plural noun ("charges", "requests").
  Underway(const QString& entries);  // NOLINT(google-explicit-constructor): the plain words of a save
  Underway(QString doing, QString outcome) : doing(std::move(doing)), outcome(std::move(outcome)) {}
  QString doing;    // "while these charges were being entered"
  QString outcome;  // "Nothing was saved."
};
// A revocation of `what` ("the charge"): "while the charge was being revoked. Nothing was revoked."
Underway Revoking(const QString& what);

// True when billing has set the billing date of the admission (of the
// out-patient visit for a visit number), as the server holds it now.
bool AccountBilled(const QString& IDNum);

void RequireAccountOpen(const QString& IDNum, const Underway& underway);
// `department` is the department's name as the nurse knows it ("Pharmacy").
void RequireNotCleared(const QString& IDNum, const QString& DeptCode, const QString& department,
                       const Underway& underway);
// `patient` is the patient's name as the window read it from his record.
void RequireNoFinalNotice(const QString& IDNum, const QString& patient, const Underway& underway);

// Billing's cash basis as a window's gate finds it: none, the charges of a
// department placed under cash basis, or an out-patient visit tagged OPD
// Cash. The rules that read it for each window are the chart's
// (chart/actions.h), so a window's opening and its save ask the same one.
enum class CashBasis { None, RecoveryRoom, Pharmacy, CentralSupply, OpdCash };
void RequireNoCashBasis(CashBasis basis, const Underway& underway);

}  // namespace core

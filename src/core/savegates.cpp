/*
 * Puts each gate of a save into one call that asks the server or a check function and, when the
 * way has closed, throws core::ChangedMeanwhile with words built by nothingSaved from what
 * happened and the Underway. AccountBilled reads the billing date from the in-patient or
 * out-patient table, chosen by the form of the number. The Require functions return quietly while
 * their gate is still open. Callers run them inside the save's transaction, so the throw unwinds
 * before any write.
 */
#include "core/savegates.h"

#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/ado/ado.h"

namespace core {

namespace savegates {
namespace {

// Joins the parts with a space after `happened` and a full stop after `doing`: "Billing closed the
// patient's account" with Underway("charges") gives "Billing closed the patient's account while
// these charges were being entered. Nothing was saved."
QString nothingSaved(const QString& happened, const Underway& underway) {
  return happened + QLatin1Char(' ') + underway.doing + QStringLiteral(". ") + underway.outcome;
}

}  // namespace
}  // namespace savegates

// Being implicit, it lets a call pass "charges" where an Underway is taken; the outcome is always
// the save's.
Underway::Underway(const QString& entries)
    : doing(QStringLiteral("while these ") + entries + QStringLiteral(" were being entered")),
      outcome(QStringLiteral("Nothing was saved.")) {}

Underway Revoking(const QString& what) {
  return {QStringLiteral("while ") + what + QStringLiteral(" was being revoked"),
          QStringLiteral("Nothing was revoked.")};
}

bool AccountBilled(const QString& IDNum) {
  const QString id = IDNum.trimmed();
  // A visit number picks the out-patient table and any other number the admission table; the
  // trimmed id is bound through the '?' marker.
  const QString table =
      IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
  ado::RecordsetPtr rs = modGlobals::Conn().Execute(
      QStringLiteral("SELECT BillingDate FROM ") + table + QStringLiteral(" WHERE IDNum = ?"), {id});
  // Read as the chart's gate reads it when the window opens.
  return !rs->Eof() && patientsearch::DateOf(rs->value(QStringLiteral("BillingDate"))).isValid();
}

void RequireAccountOpen(const QString& IDNum, const Underway& underway) {
  if (AccountBilled(IDNum))
    throw ChangedMeanwhile(savegates::nothingSaved(QStringLiteral("Billing closed the patient's account"), underway));
}

void RequireNotCleared(const QString& IDNum, const QString& DeptCode, const QString& department,
                       const Underway& underway) {
  // The check is asked with the department's code, while the message names the department as the
  // nurse knows it.
  if (CheckClearedDepartment(IDNum, DeptCode))
    throw ChangedMeanwhile(savegates::nothingSaved(
        QStringLiteral("The patient was cleared by the ") + department + QStringLiteral(" Department"), underway));
}

void RequireNoFinalNotice(const QString& IDNum, const QString& patient, const Underway& underway) {
  if (CheckDischargeNotice(IDNum))
    throw ChangedMeanwhile(
        savegates::nothingSaved(QStringLiteral("A final discharge order was sent for ") + patient.trimmed(), underway));
}

void RequireNoCashBasis(CashBasis basis, const Underway& underway) {
  // Words shared by the three department cases, so only the name of the charges differs.
  const auto placed = [](const char* charges) {
    return QStringLiteral("Billing placed the patient's account under cash basis for ") + QLatin1String(charges);
  };
  QString happened;
  switch (basis) {
    // No cash basis returns before any throw; every other case sets `happened` and falls through
    // to the single throw below.
    case CashBasis::None:
      return;
    case CashBasis::RecoveryRoom:
      happened = placed("Recovery Room Charges");
      break;
    case CashBasis::Pharmacy:
      happened = placed("Pharmacy Charges");
      break;
    case CashBasis::CentralSupply:
      happened = placed("Central Supply Charges");
      break;
    case CashBasis::OpdCash:
      happened = QStringLiteral("Billing tagged the patient's OPD registration as OPD Cash");
      break;
  }
  throw ChangedMeanwhile(savegates::nothingSaved(happened, underway));
}

}  // namespace core

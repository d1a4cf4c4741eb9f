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

QString nothingSaved(const QString& happened, const QString& entries) {
  return happened + QStringLiteral(" while these ") + entries +
         QStringLiteral(" were being entered. Nothing was saved.");
}

}  // namespace
}  // namespace savegates

bool AccountBilled(const QString& IDNum) {
  const QString id = IDNum.trimmed();
  const QString table =
      IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
  ado::RecordsetPtr rs = modGlobals::Conn().Execute(
      QStringLiteral("SELECT BillingDate FROM ") + table + QStringLiteral(" WHERE IDNum = ?"), {id});
  // Read as the chart's gate reads it when the window opens.
  return !rs->Eof() && patientsearch::DateOf(rs->value(QStringLiteral("BillingDate"))).isValid();
}

void RequireAccountOpen(const QString& IDNum, const QString& entries) {
  if (AccountBilled(IDNum))
    throw ChangedMeanwhile(savegates::nothingSaved(QStringLiteral("Billing closed the patient's account"), entries));
}

void RequireNotCleared(const QString& IDNum, const QString& DeptCode, const QString& department,
                       const QString& entries) {
  if (CheckClearedDepartment(IDNum, DeptCode))
    throw ChangedMeanwhile(savegates::nothingSaved(
        QStringLiteral("The patient was cleared by the ") + department + QStringLiteral(" Department"), entries));
}

void RequireNoFinalNotice(const QString& IDNum, const QString& patient, const QString& entries) {
  if (CheckDischargeNotice(IDNum))
    throw ChangedMeanwhile(
        savegates::nothingSaved(QStringLiteral("A final discharge order was sent for ") + patient.trimmed(), entries));
}

}  // namespace core

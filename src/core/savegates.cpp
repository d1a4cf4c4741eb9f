#include "core/savegates.h"

#include <QDateTime>

#include "core/lookups_account.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/ado/ado.h"

namespace core {

namespace savegates {
namespace {

// A billing date that holds a date: the server's zero date (1/1/1900) and an empty text hold none.
bool holdsDate(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return false;
  QDateTime t;
  if (v.typeId() == QMetaType::QDateTime)
    t = v.toDateTime();
  else if (v.typeId() == QMetaType::QDate)
    t = QDateTime(v.toDate(), QTime(0, 0));
  else {
    const QString s = v.toString().trimmed();
    if (s.isEmpty() || s == QLatin1String("0")) return false;
    t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) return true;  // a date in a form of its own: set all the same
  }
  return t.isValid() && t.date().year() > 1900;
}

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
  return !rs->Eof() && savegates::holdsDate(rs->value(QStringLiteral("BillingDate")));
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

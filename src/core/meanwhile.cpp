#include "core/meanwhile.h"

#include "platform/ado/ado.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace core {

void TellChangedMeanwhile(const ChangedMeanwhile& change) {
  forms::MsgBox(change.message(), forms::vbInformation, QStringLiteral("Notification"));
}

namespace {

// The user's name where the station lists the employee code, and the code.
QString userNamed(ado::Connection& conn, const QString& code) {
  ado::RecordsetPtr rs = conn.Execute(
      QStringLiteral("SELECT LastName, FirstName FROM STATION..tbNurseUsers WHERE EmployeeID = ?"), {code});
  QString name;
  if (!rs->Eof()) {
    const QString last = rs->value(QStringLiteral("LastName")).toString().trimmed();
    const QString first = rs->value(QStringLiteral("FirstName")).toString().trimmed();
    name = last.isEmpty() || first.isEmpty() ? last + first : last + QStringLiteral(", ") + first;
  }
  rs->Close();
  return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code);
}

}  // namespace

QString ByWhomAndWhen(ado::Connection& conn, const QString& who, const QDateTime& when) {
  QString words;
  if (!who.trimmed().isEmpty()) words += QStringLiteral(" by ") + userNamed(conn, who.trimmed());
  if (when.isValid()) words += QStringLiteral(" on ") + forms::Format(when, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
  return words;
}

}  // namespace core

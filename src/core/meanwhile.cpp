#include "core/meanwhile.h"

#include <optional>

#include "platform/ado/ado.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace core {

void TellChangedMeanwhile(const ChangedMeanwhile& change) {
  forms::MsgBox(change.message(), forms::vbInformation, QStringLiteral("Notification"));
}

namespace {

// A user of the station: his employee code and his name as lists show it ("LAST, FIRST").
struct ListedUser {
  QString code, name;
};

QString trimmedText(const ado::Recordset& rs, const char* column) {
  return rs.value(QString::fromLatin1(column)).toString().trimmed();
}

ListedUser listedUser(const ado::Recordset& rs) {
  const QString last = trimmedText(rs, "LastName");
  const QString first = trimmedText(rs, "FirstName");
  return {trimmedText(rs, "EmployeeID"),
          last.isEmpty() || first.isEmpty() ? last + first : last + QStringLiteral(", ") + first};
}

// The user whose employee code `who` is; else the one user whose name it is,
// as a validation records it ("LAST, FIRST MIDDLE") or as lists show it
// ("LAST, FIRST"), blanks and case aside. None when no user, or more than one
// by that name, is listed.
std::optional<ListedUser> findUser(ado::Connection& conn, const QString& who) {
  const QString columns =
      QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName FROM STATION..tbNurseUsers ");
  ado::RecordsetPtr rs = conn.Execute(columns + QStringLiteral("WHERE EmployeeID = ?"), {who});
  std::optional<ListedUser> found;
  if (!rs->Eof()) found = listedUser(*rs);
  rs->Close();
  const QString wanted = who.simplified();
  const int comma = wanted.indexOf(QLatin1Char(','));
  if (found || comma <= 0) return found;

  rs = conn.Execute(columns + QStringLiteral("WHERE LastName = ?"), {wanted.left(comma).trimmed()});
  int named = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    const ListedUser user = listedUser(*rs);
    const QString full = (user.name + QLatin1Char(' ') + trimmedText(*rs, "MiddleName")).simplified();
    if (wanted.compare(user.name, Qt::CaseInsensitive) == 0 || wanted.compare(full, Qt::CaseInsensitive) == 0) {
      found = user;
      ++named;
    }
  }
  rs->Close();
  return named == 1 ? found : std::nullopt;
}

// The user as every refusal names him, "LAST, FIRST (code)", where the
// station lists him; else `who` as it stands.
QString userNamed(ado::Connection& conn, const QString& who) {
  const std::optional<ListedUser> user = findUser(conn, who);
  if (!user) return who;
  return user->name.isEmpty() ? user->code : QStringLiteral("%1 (%2)").arg(user->name, user->code);
}

}  // namespace

QString ByWhomAndWhen(ado::Connection& conn, const QString& who, const QDateTime& when) {
  QString words;
  if (!who.trimmed().isEmpty()) words += QStringLiteral(" by ") + userNamed(conn, who.trimmed());
  if (when.isValid())
    words += QStringLiteral(" on ") + forms::Format(when, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
  return words;
}

}  // namespace core

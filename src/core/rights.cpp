/*
 * Decides whether an employee holds a right. It reads his rights text from tbNurseUserRights and
 * looks for the code as one whole entry. The text is split on "|" and the last piece dropped,
 * because each code ends with one.
 */
#include "core/rights.h"

#include "components/usersession.h"
#include "core/modGlobals.h"

namespace core {

QStringList RightsTextCodes(const QString& rightsText) {
  // Texts shorter than two characters hold no code, e.g. "" or "|".
  if (rightsText.size() < 2) return {};
  QStringList pieces = rightsText.split(QLatin1Char('|'));
  pieces.removeLast();
  for (QString& p : pieces) p = p.trimmed();
  return pieces;
}

bool RightsTextHolds(const QString& rightsText, const QString& rightCode) {
  return RightsTextCodes(rightsText).contains(rightCode.trimmed());
}

bool HasUserRight(const QString& rightCode, const QString& employeeID) {
  QString employee = employeeID.trimmed();
  // For ChargeSlipSetting a blank EmployeeID is looked up as it is and is not replaced by the
  // logged-in employee.
  if (employee.isEmpty() && rightCode != UserRightCode::ChargeSlipSetting) {
    employee = modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode.trimmed() : QString();
  }
  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  rs.Open(QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ") + ado::Quote(employee),
          modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
  QString rights;
  // When no row exists the text stays empty, and an empty text holds no code.
  if (!rs.Eof()) rights = rs.Fields(QStringLiteral("EmployeeRights")).Value().toString();
  rs.Close();
  return RightsTextHolds(rights, rightCode);
}

}  // namespace core

#include "core/lookups_request.h"

#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace core {

bool CheckRequestRevoke(const QString& RequestNum) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Check_Request"), {RequestNum.trimmed()}), modGlobals::Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  auto field = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
  auto when = [&](const char* name) { return forms::Format(field(name), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")); };
  QString message;
  if (!rs.Eof()) {
    const QString station = forms::VbText(field("StationID")).trimmed();
    if (station == modGlobals::StationCode.trimmed()) {
      const QString status = forms::VbText(field("RecordStatus")).trimmed();
      if (status == QLatin1String("R")) {
        message = QStringLiteral("Item(s)/exam(s) requested has been revoked By: ") + forms::VbText(field("RevokeBy")) +
                  QStringLiteral(" at ") + when("RevokeDate");
      } else if (status == QLatin1String("X")) {
        message = QStringLiteral("Item(s)/exam(s) requested has been processed By: ") +
                  forms::VbText(field("ProcessBy")) + QStringLiteral(" at ") + when("ProcessDate");
      }
    } else {
      message = QStringLiteral("You can't revoked item(s)/exam(s) requested from station: ") +
                forms::VbText(field("StationID"));
    }
  }
  rs.Close();
  if (message.isEmpty()) return false;
  forms::MsgBox(message, forms::vbInformation, QStringLiteral("Message"));
  return true;
}

void RemoveProfileRows(const QString& ProfileID, controls::FlexGrid& ProfileGrid) {
  const QString profile = ProfileID.trimmed();
  auto empty = [&ProfileGrid] { return ProfileGrid.Rows() == 2 && ProfileGrid.TextMatrix(1, 1).trimmed().isEmpty(); };
  // A removal shifts the rows below it, so the scan starts again until a whole
  // pass removes nothing.
  bool removed = true;
  while (removed) {
    removed = false;
    for (int i = 1; i < ProfileGrid.Rows(); ++i) {
      if (empty()) return;
      if (ProfileGrid.TextMatrix(i, 3).trimmed() != profile) continue;
      if (ProfileGrid.Rows() == 2) {
        for (int c = 1; c <= 4; ++c) ProfileGrid.setTextMatrix(i, c, QString());
        continue;
      }
      ProfileGrid.RemoveItem(i);
      removed = true;
      break;
    }
  }
}

}  // namespace core

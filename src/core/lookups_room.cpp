/*
 * Reads and ends an admission's maintained room through two stored procedures on the program's one
 * connection. ReadMaintainedRoom runs the check procedure and turns its first row into a
 * MaintainedRoom. When asked, it also fills a StoredRecord from the same open recordset, together
 * with a query for the latest change. CheckMaintainedRoom is that read without the record, and
 * MarkMaintainedRoom runs the update procedure.
 */
#include "core/lookups_room.h"

#include "core/modGlobals.h"
#include "platform/ado/ado.h"

namespace modGlobals {

std::optional<MaintainedRoom> ReadMaintainedRoom(const QString& IDNum, core::StoredRecord* shown) {
  ado::Recordset rs;
  const QString call = ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {IDNum.trimmed()});
  rs.Open(call, Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // The latest-change query names the newest row first: UpdatedOn, or TransDate where UpdatedOn is
  // Null. It also picks UpdatedBy or UserID the same way, as the ChangedBy and ChangedOn the
  // record reads.
  if (shown) {
    *shown = core::StoredRecord::Loaded(
        {.select = call,
         .changedBy = QStringLiteral("ChangedBy"),
         .changedOn = QStringLiteral("ChangedOn"),
         .latestChange =
             QStringLiteral("SELECT TOP 1 ISNULL(UpdatedBy, UserID) AS ChangedBy, ISNULL(UpdatedOn, TransDate) AS "
                            "ChangedOn FROM STATION..tbNurseMaintainedRoom WHERE IDNum = ") +
             ado::Quote(IDNum.trimmed()) + QStringLiteral(" ORDER BY ISNULL(UpdatedOn, TransDate) DESC")},
        rs);
  }
  std::optional<MaintainedRoom> kept;
  // Only the first row counts. A Null room or station becomes an empty string, while RoomRate
  // keeps the Null inside its QVariant.
  if (!rs.Eof()) {
    const QVariant room = rs.value(QStringLiteral("OldRoomID"));
    const QVariant station = rs.value(QStringLiteral("Station"));
    kept = MaintainedRoom{room.isNull() ? QString() : room.toString(),
                          station.isNull() ? QString() : station.toString(), rs.value(QStringLiteral("RoomRate"))};
  }
  rs.Close();
  return kept;
}

void MarkMaintainedRoom(const QString& IDNum, const QString& user, const QString& status) {
  Conn().Execute(
      ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"), {IDNum.trimmed(), user, status}));
}

bool CheckMaintainedRoom(const QString& IDNum) { return ReadMaintainedRoom(IDNum).has_value(); }

}  // namespace modGlobals

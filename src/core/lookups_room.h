#pragma once
// Shared look-up of the current patient's admission: the maintained room.

#include <QString>
#include <QVariant>
#include <optional>

namespace modGlobals {

// The room an admission keeps while it stays elsewhere: the room, its
// station and its rate as the server holds them.
struct MaintainedRoom {
  QString OldRoomID;
  QString Station;
  QVariant RoomRate;
};

// The admission's maintained room; none when it keeps none.
std::optional<MaintainedRoom> ReadMaintainedRoom(const QString& IDNum);

// Ends the admission's maintained room: "R" released by a room transfer, "C"
// revoked, with the user who did it.
void MarkMaintainedRoom(const QString& IDNum, const QString& user, const QString& status);

// True when the admission keeps a maintained room (the server answers a row).
bool CheckMaintainedRoom(const QString& IDNum);

}  // namespace modGlobals

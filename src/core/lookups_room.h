#pragma once
// Shared look-up of the current patient's admission: the maintained room.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/storedrecord.h"

namespace modGlobals {

// The room an admission keeps while it stays elsewhere: the room, its
// station and its rate as the server holds them.
struct MaintainedRoom {
  QString OldRoomID;
  QString Station;
  QVariant RoomRate;
};

// The admission's maintained room; none when it keeps none. `shown`, when
// given, keeps it as read, for a change or revocation to check against
// (core/storedrecord.h): the room kept, with who last changed, revoked or
// released it and when.
std::optional<MaintainedRoom> ReadMaintainedRoom(const QString& IDNum, core::StoredRecord* shown = nullptr);

// Ends the admission's maintained room: "R" released by a room transfer, "C"
// revoked, with the user who did it.
void MarkMaintainedRoom(const QString& IDNum, const QString& user, const QString& status);

// True when the admission keeps a maintained room (the server answers a row).
bool CheckMaintainedRoom(const QString& IDNum);

}  // namespace modGlobals

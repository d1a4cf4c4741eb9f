#pragma once
// Shared look-up of the current patient's admission: the maintained room.

#include <QString>

namespace modGlobals {

// True when the admission keeps a maintained room (the server answers a row).
bool CheckMaintainedRoom(const QString& IDNum);

}  // namespace modGlobals

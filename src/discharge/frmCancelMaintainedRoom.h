#pragma once
// "Revoke/Cancel Maintained Room": the current patient's maintained room with
// its station and rate, and its revocation (status "C"). See frmMaintainedRoom.h.

#include "discharge/frmMaintainedRoom.h"

class frmCancelMaintainedRoom : public discharge::MaintainedRoomWindow {
  Q_OBJECT
 public:
  frmCancelMaintainedRoom();

  // lblMaintainedRoom: (0) to (2) the captions, (3) the room, (4) the station, (5) the rate.

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void LoadMaintainedRoomDetails();
  void cmdOption_Click(int Index);
};

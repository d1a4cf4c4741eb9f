// The login component's windows and the room picker.
#include "components/patientsearch.h"
#include "components/roompicker.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "fits/fits.h"

// The data folder in use shows in the empty Data folder box, as the login shows it.
FITS_WINDOW(frmLogin) {
  auto* w = new frmLogin;
  w->setDefaultDataFolder(QStringLiteral("/home/recovery-room-nurse-2/.local/share/rrstation/data"));
  session.AtEnd([w] { delete w; });
  return w;
}

FITS_WINDOW(frmUserSettingsAccess) {
  auto* w = new frmUserSettingsAccess;
  session.AtEnd([w] { delete w; });
  return w;
}

FITS_WINDOW(frmRoomList) {
  auto* w = new RoomPickerWindow(patientsearch::ListRooms(modGlobals::Conn()));
  session.AtEnd([w] { delete w; });
  return w;
}

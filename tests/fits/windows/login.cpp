// The login component's windows and the room picker.
#include "components/patientsearch.h"
#include "components/roompicker.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "fits/fits.h"

FITS_WINDOW(frmLogin) {
  auto* w = new frmLogin;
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

// The splash in PACU mode (its button on show).
#include <QTimer>

#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "shell/frmSplash.h"

FITS_WINDOW(frmSplash) {
  session.Exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '1' WHERE Field = 'RRChangeNamePACU'"));
  modGlobals::LoadSettings();
  auto& w = forms::Form<frmSplash>::instance();
  w.Timer1->stop();
  return &w;
}

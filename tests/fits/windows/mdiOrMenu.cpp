// The main window after the start-up: menus, toolbar with the charge slip
// number, status bar.
#include <QLineEdit>
#include <QPushButton>

#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "platform/forms/widgets.h"
#include "shell/mdiOrMenu.h"

FITS_WINDOW(mdiOrMenu) {
  StartOptions o;
  o.programFolder = testsupport::SourceDir() + QStringLiteral("/assets/mainwindow");
  o.characterFolder = testsupport::SourceDir() + QStringLiteral("/assets/characters");
  o.dataFolder = session.DataFolder();
  o.loginSettingsFile = session.DataFolder() + QStringLiteral("/login.ini");
  o.instanceLockFile = session.DataFolder() + QStringLiteral("/rrstation.lock");
  mdiOrMenu::SetStartOptions(o);
  session.script().onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QStringLiteral("1001"));
    w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(QStringLiteral("nurse"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  session.AtEnd([] {
    forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    mdiOrMenu::SetStartOptions({});
  });
  mdiOrMenu& w = forms::Form<mdiOrMenu>::instance();
  if (!w.Form_Load()) return nullptr;
  // Maximised on the work area, as the program shows it.
  forms::MaximizeOnScreen(w);
  return &w;
}

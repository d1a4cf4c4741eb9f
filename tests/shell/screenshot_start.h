#pragma once
// What the main window's screenshot tools share: the station's start on a
// data folder, with the demo nurse logged in through the login window, which
// the script answers (the tools script the splash themselves).
//
//   StartWithTheDemoNurse(dataFolder, temp.path());
//   mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
//   if (!main.Form_Load()) return 1;

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/forms/script.h"
#include "server/server.h"
#include "shell/mdiOrMenu.h"

// The login's settings and the program's lock go in `ownFolder`.
inline void StartWithTheDemoNurse(const QString& dataFolder, const QString& ownFolder) {
  server::Install(engine::Registry::global());
  StartOptions o;
  o.programFolder = QStringLiteral(RRS_SOURCE_DIR "/assets/mainwindow");
  o.characterFolder = QStringLiteral(RRS_SOURCE_DIR "/assets/characters");
  o.dataFolder = dataFolder;
  o.loginSettingsFile = QDir(ownFolder).filePath(QStringLiteral("login.ini"));
  o.instanceLockFile = QDir(ownFolder).filePath(QStringLiteral("rrstation.lock"));
  mdiOrMenu::SetStartOptions(o);

  auto& script = forms::Script::instance();
  script.setActive(true);
  script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });
  script.onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QStringLiteral("1001"));
    w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(QStringLiteral("nurse"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
}

// Starts the station on a data folder, logs the demo nurse in through the
// login window (answered by the script), lets the start-up timer open the
// patient list, lets both characters announce, and saves the whole screen
// (and, as <name>-login.png, the screen just after the log-in; as
// <name>-over.png, with a window of the program over the characters' strip
// while they announce again):
//   xvfb-run -a -s "-screen 0 1440x900x24" mainwindow_screenshot /tmp/main.png [data folder]
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "chart/results/frmXray.h"
#include "core/modGlobals.h"
#include "platform/agent/agent.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "screenshot_start.h"
#include "shell/frmSplash.h"
#include "shell/mdiOrMenu.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/mainwindow.png");
  QTemporaryDir temp;
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
  StartWithTheDemoNurse(folder, temp.path());
  auto& script = forms::Script::instance();
  // The script shows no window; the splash's own picture is kept as <name>-splash.png.
  script.onModal(QStringLiteral("frmSplash"), [&out](QWidget& w) {
    QString file = out;
    file.insert(file.lastIndexOf(QLatin1Char('.')) < 0 ? file.size() : file.lastIndexOf(QLatin1Char('.')),
                QStringLiteral("-splash"));
    w.grab().save(file, "png");
    static_cast<frmSplash&>(w).Timer1_Timer();
  });

  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  if (!main.Form_Load()) return 1;
  // Without a window manager nothing maximizes the window; it takes the screen's work area itself.
  main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  main.showMaximized();
  main.activateWindow();

  // Just after the log-in, before the start-up timer opens the patient list over the background.
  QTimer::singleShot(800, &main, [&] {
    QString first = out;
    first.insert(first.lastIndexOf(QLatin1Char('.')) < 0 ? first.size() : first.lastIndexOf(QLatin1Char('.')),
                 QStringLiteral("-login"));
    std::printf("%s %s\n",
                QGuiApplication::primaryScreen()->grabWindow(0).save(first, "png") ? "saved" : "could not save",
                qPrintable(first));
  });
  // After the start-up timer: the watch's tick and the notice list (which counts at once).
  QTimer::singleShot(2500, &main, [&main] {
    main.tmrChkDischarge_Timer();
    main.mnuListDischargeNotice_Click();
  });
  QTimer::singleShot(5000, &main, [&] {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = shot.save(out, "png");
    agent::Character* merlin = main.Merlin();
    agent::Character* genie = main.Genie();
    std::printf("%s %s\ntitle: %s\nmerlin: \"%s\"\ngenie: \"%s\"\n", saved ? "saved" : "could not save",
                qPrintable(out), qPrintable(main.windowTitle()), merlin ? qPrintable(merlin->BalloonText()) : "-",
                genie ? qPrintable(genie->BalloonText()) : "-");
    if (!saved) app.exit(1);
    // A window of the program over the characters' strip (the examination
    // inquiry, at the screen's right edge), then both announce again, as a
    // watch's tick makes them do while the nurse works in that window.
    modGlobals::InquiryType = QStringLiteral("XR");
    modGlobals::HospNum = QStringLiteral("900001");
    frmXray& over = forms::Form<frmXray>::instance();
    over.setWindowTitle(QStringLiteral("Xray Examination Inquiry"));
    over.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    over.move(screen.right() + 1 - over.width(), screen.top() + 150);
    main.tmrChkDischarge_Timer();
    main.mnuListDischargeNotice_Click();
  });
  QTimer::singleShot(6500, &main, [&] {
    QString file = out;
    file.insert(file.lastIndexOf(QLatin1Char('.')) < 0 ? file.size() : file.lastIndexOf(QLatin1Char('.')),
                QStringLiteral("-over"));
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(file, "png");
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(file));
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}

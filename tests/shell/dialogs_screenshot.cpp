// Starts the station with the demo nurse logged in, puts the main window away
// from the screen's corner (not maximised) and shows dialogs over it for real,
// as the nurse meets them, saving the whole screen with each on show: the user
// validation in its taller cancellation mode (then dragged to the screen's
// corner, as a nurse may leave it), the same dialog in its shorter posting
// mode, and the requesting doctor's dialog, which stands on the screen's
// middle. Then the doctor's dialog once more: a doctor's code and Tab, Shift+Tab
// back, a code the catalogue lacks typed over his and Tab, the message box
// that says so answered with Enter, and the nurse's next code typed wherever
// the focus then is. Best run with a window manager (openbox here), so the frames
// show and the activation goes back as it does for her:
//   xvfb-run -a -s "-screen 0 1366x768x24" sh -c \
//     'openbox & sleep 1; build/tests/shell/dialogs_screenshot /tmp/dialogs.png'
// writes /tmp/dialogs-1-cancellation.png, -2-posting.png, -3-doctor.png,
// -4-wrong-code.png (the message on show), -5-after-the-message.png and
// prints where each dialog stands beside the middle of the screen and of the
// main window, and where the focus is after the message.
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "chart/frmRequestingDoctor.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "screenshot_start.h"
#include "shell/frmSplash.h"
#include "shell/mdiOrMenu.h"

namespace {

QString named(QString file, const QString& part) {
  const int dot = int(file.lastIndexOf(QLatin1Char('.')));
  file.insert(dot < 0 ? file.size() : dot, QLatin1Char('-') + part);
  return file;
}

QString at(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Shows `dialog` modally for real; once it is on show the screen is saved as
// `file`, `then` runs on it, and the dialog closes.
void showAndSave(QWidget& dialog, const QString& file, const QWidget& main, const std::function<void()>& then = {}) {
  QTimer::singleShot(900, &dialog, [&dialog, file, &main, then] {
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(file, "png");
    const QRect frame = dialog.frameGeometry();
    std::printf("%s %s\n  %s stands at %s, its middle %d,%d; the screen's middle %d,%d; the main window's %d,%d\n",
                saved ? "saved" : "could not save", qPrintable(file), qPrintable(dialog.objectName()),
                qPrintable(at(frame)), frame.center().x(), frame.center().y(),
                QGuiApplication::primaryScreen()->availableGeometry().center().x(),
                QGuiApplication::primaryScreen()->availableGeometry().center().y(), main.frameGeometry().center().x(),
                main.frameGeometry().center().y());
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* active = QApplication::activeWindow();
    std::printf("  the focus in %s, the active window %s\n", focus ? qPrintable(focus->objectName()) : "nothing",
                active ? qPrintable(active->objectName()) : "none");
    if (!then) {
      dialog.hide();
      return;
    }
    then();
    QTimer::singleShot(400, &dialog, [&dialog] { dialog.hide(); });
  });
  forms::ShowModal(dialog);
}

QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("nothing"); }

// Keys as the nurse types them, to whatever has the focus at the time.
void typeKeys(const QString& keys) {
  QWidget* focus = QApplication::focusWidget();
  std::printf("  typing %s into %s\n", qPrintable(keys), qPrintable(nameOf(focus)));
  if (focus) forms::SendKeys(keys, focus);
}

// Shift+Tab, as the nurse presses it, to whatever has the focus.
void backTab() {
  QWidget* focus = QApplication::focusWidget();
  std::printf("  Shift+Tab from %s\n", qPrintable(nameOf(focus)));
  if (!focus) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  QCoreApplication::sendEvent(focus, &press);
}

// The doctor's dialog: a doctor's code and Tab fill his name; Shift+Tab back
// to the code, a code the catalogue lacks typed over it and Tab. The message
// box is saved and answered with Enter; once the window manager has handed
// the dialog back, the screen is saved, where the focus is printed, and the
// nurse's next code typed.
void wrongCodeThenTab(const QString& out, const QWidget& main) {
  auto& doctor = forms::Form<frmRequestingDoctor>::instance();
  QTimer::singleShot(900, &doctor, [&doctor, out, &main] {
    typeKeys(QStringLiteral("d0002{TAB}"));
    std::printf("  code \"%s\", name \"%s\"\n", qPrintable(doctor.txtRequestingDoctor[1]->text()),
                qPrintable(doctor.txtRequestingDoctor[0]->text()));
    backTab();
    // Answered from inside the message box's own loop.
    QTimer::singleShot(900, &doctor, [out, &main] {
      const QWidget* box = QApplication::activeModalWidget();
      const bool saved =
          QGuiApplication::primaryScreen()->grabWindow(0).save(named(out, QStringLiteral("4-wrong-code")));
      std::printf("%s the message box \"%s\" on show\n", saved ? "saved" : "could not save",
                  box ? qPrintable(box->windowTitle()) : "(none)");
      typeKeys(QStringLiteral("{ENTER}"));
      QTimer::singleShot(900, &main, [out] {
        auto* d = forms::Form<frmRequestingDoctor>::loaded();
        const bool saved =
            QGuiApplication::primaryScreen()->grabWindow(0).save(named(out, QStringLiteral("5-after-the-message")));
        std::printf("%s after the message: the active window %s, the focus in %s\n", saved ? "saved" : "could not save",
                    qPrintable(nameOf(QApplication::activeWindow())), qPrintable(nameOf(QApplication::focusWidget())));
        if (d)
          std::printf("  code \"%s\" (selected \"%s\"), name \"%s\"\n", qPrintable(d->txtRequestingDoctor[1]->text()),
                      qPrintable(d->txtRequestingDoctor[1]->selectedText()),
                      qPrintable(d->txtRequestingDoctor[0]->text()));
        typeKeys(QStringLiteral("d0001~"));
        QTimer::singleShot(600, qApp, [] {
          auto* d = forms::Form<frmRequestingDoctor>::loaded();
          if (!d || !d->isVisible()) return;
          std::printf("  the dialog still open: closed\n");
          d->close();
        });
      });
    });
    typeKeys(QStringLiteral("d9999{TAB}"));
  });
  forms::ShowModal(doctor);
  std::printf("  handed back \"%s\" \"%s\"\n", qPrintable(modGlobals::RequestingDoctorCode),
              qPrintable(modGlobals::RequestingDoctorName));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/dialogs.png");
  QTemporaryDir temp;
  // The log-in and the splash are answered by the script; the dialogs after them are real.
  StartWithTheDemoNurse(temp.path(), temp.path());
  auto& script = forms::Script::instance();
  script.onModal(QStringLiteral("frmSplash"), [](QWidget& w) { static_cast<frmSplash&>(w).Timer1_Timer(); });

  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  if (!main.Form_Load()) return 1;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  main.setGeometry(QRect(screen.topLeft() + QPoint(screen.width() / 6, screen.height() / 7), screen.size() * 3 / 4));
  main.show();
  main.activateWindow();

  QTimer::singleShot(2500, &main, [&] {
    script.setActive(false);
    auto& validation = forms::Form<frmTransaction_UserValidation>::instance();
    validation.setPostOrCancel(1);
    showAndSave(validation, named(out, QStringLiteral("1-cancellation")), main,
                [&validation, screen] { validation.move(screen.topLeft()); });
    validation.setPostOrCancel(0);
    showAndSave(validation, named(out, QStringLiteral("2-posting")), main);
    showAndSave(forms::Form<frmRequestingDoctor>::instance(), named(out, QStringLiteral("3-doctor")), main);
    wrongCodeThenTab(out, main);
    app.exit(0);
  });
  return app.exec();
}

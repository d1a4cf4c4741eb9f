// Saves a picture of each registered window as the text-fits test opens it,
// every tab page of it too, for a person to look at, on the screen the test
// runs on (RRS_FITS_SCREEN, fits.h; the offscreen platform at the size of
// that screen's work area unless another platform is named):
//   RRS_FITS_SCREEN=1366x768 build/tests/fits/fits_screenshots /tmp/shots [window ...]
// Without window names every registered window is taken. Pictures are named
// <window>.png and <window>-<tab control>-<page>.png; an MDI child is taken
// with the main window around it (<window>-main.png) too, and a message box
// the opening showed as <window>-MsgBox_<n>.png; a window shown maximised is
// taken restored too (<window>-restored.png).
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTabWidget>
#include <cstdio>

#include "fits/fits.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"

namespace {

// The fixture outside a test run.
class Shooter : public fits::Session {
 public:
  void TestBody() override {}
  void up() { SetUp(); }
  void down() { TearDown(); }
};

QWidget* frameOf(QWidget* w) { return w->isWindow() ? w : w->window() == w ? w : w->parentWidget(); }

void save(QWidget* w, const QString& file) {
  const bool ok = frameOf(w)->grab().save(file, "png");
  std::printf("%s %s\n", ok ? "saved" : "could not save", qPrintable(file));
}

}  // namespace

int main(int argc, char** argv) {
  fits::UseScreen();
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/fits");
  QDir().mkpath(out);
  QStringList wanted;
  for (int i = 2; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);
  auto& script = forms::Script::instance();
  script.setActive(true);
  script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });

  for (const fits::Entry& entry : fits::Entries()) {
    if (!wanted.isEmpty() && !wanted.contains(entry.name)) continue;
    Shooter shooter;
    shooter.up();
    const int shown = fits::Inspect(entry, shooter, [&](QWidget& w) {
      // A message box the opening showed is taken under its own name beside the window's.
      const QString base = qobject_cast<QMessageBox*>(&w) ? entry.name + QLatin1Char('-') + w.objectName() : entry.name;
      fits::VisitPages(w, [&](QTabWidget* tabs, int page) {
        const QString name = tabs ? QStringLiteral("%1-%2-%3").arg(base, tabs->objectName()).arg(page) : base;
        save(&w, QDir(out).filePath(name + QStringLiteral(".png")));
      });
      if (!w.isWindow() && shooter.MainWindow())
        save(shooter.MainWindow(), QDir(out).filePath(entry.name + QStringLiteral("-main.png")));
      // A window shown maximised, as the nurse finds it once she restores it.
      if (QWidget* framed = frameOf(&w); framed->isMaximized()) {
        framed->showNormal();
        fits::Settle();
        save(&w, QDir(out).filePath(base + QStringLiteral("-restored.png")));
        framed->showMaximized();
        fits::Settle();
      }
    });
    if (shown == 0) std::fprintf(stderr, "%s did not open\n", qPrintable(entry.name));
    script.reset();
    shooter.down();
  }
  return 0;
}

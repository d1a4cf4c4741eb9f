// Every registered dialog stands centred each time it is shown: over the
// window that opened it, or on the screen where the station has it so, and
// never in the screen's corner. Each is shown twice, with the main window
// away from the corner: the second time after standing in the corner and in
// another size (the validation dialog in its posting mode after its taller
// cancellation). (The windows register under windows/, fits.h.)

#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "platform/forms/widgets.h"

namespace centred_test {
namespace {

// Chosen before main() as the text-fits test chooses it: the windows open on the screen of the run.
[[maybe_unused]] const bool kScreenChosen = [] {
  fits::UseScreen();
  return true;
}();

QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A dialog of the program: a top-level window other than the main window
// (not a child of its MDI area, nor a window of its own shown maximised, nor a
// message box made for a look).
bool isDialog(const QWidget& w, const QWidget* main) {
  if (!w.isWindow() || &w == main || qobject_cast<QMdiSubWindow*>(w.parentWidget())) return false;
  if (w.windowType() != Qt::Window && w.windowType() != Qt::Dialog) return false;
  if (w.isMaximized() || w.isFullScreen()) return false;
  return !w.objectName().startsWith(QLatin1String("MsgBox_"));
}

// Moves `window`, hidden, to the screen's corner and gives it another size
// where its size may change (as far as the screen holds it), as a window may
// be left by its last showing.
void leaveInTheCorner(QWidget& window) {
  window.move(workArea().topLeft());
  const QSize now = window.size();
  const QSize most = window.maximumSize().boundedTo(forms::RoomOnScreen(window));
  QSize other = now + QSize(90, 60);
  if (other.width() > most.width() || other.height() > most.height()) other = now - QSize(60, 40);
  other = other.expandedTo(window.minimumSize()).boundedTo(most);
  if (other != now) window.resize(other);
}

class CentredTest : public fits::Session, public ::testing::WithParamInterface<fits::Entry> {
 protected:
  void SetUp() override {
    fits::Session::SetUp();
    // The main window is not maximised but stands away from the screen's corner.
    QWidget* main = MainWindow();
    main->setWindowState(Qt::WindowNoState);
    const QRect area = workArea();
    main->setGeometry(QRect(area.topLeft() + QPoint(180, 90), area.size() * 3 / 4));
    fits::Settle();
  }

  // Shows `window` through ShowModal as the program does, checks where it
  // stands while it is on show, and hides it again.
  void showModally(QWidget& window, const QString& when) {
    if (window.isVisible()) window.hide();
    bool shown = false;
    script().onModal(window.objectName(), [&](QWidget& w) {
      QPointer<QWidget> on = &w;
      fits::Settle();
      shown = true;
      // A window that unloads itself as it loads (nothing to show) stands nowhere.
      if (!on) return;
      if (const ::testing::AssertionResult centred = testsupport::StandsCentred(w); !centred)
        misplacements << when + QStringLiteral(": ") + QString::fromStdString(centred.message());
      w.hide();
    });
    QPointer<QWidget> guard = &window;
    forms::ShowModal(window);
    if (!shown) script().verifyDone();
    if (guard && guard->isVisible()) guard->hide();
  }

  QStringList misplacements;
  QStringList checked;
};

TEST_P(CentredTest, EveryDialogStandsCentredAtEveryShowing) {
  QStringList failures;
  script().setFailureHook([&failures](const QString& f) { failures << f; });
  QWidget* main = MainWindow();
  const fits::Entry& entry = GetParam();

  // The dialogs the opening shows itself (through ShowModal) are checked as
  // they stand then; the dialog it returns is shown here through ShowModal.
  QList<QPointer<QWidget>> dialogs;
  const fits::Entry wrapped{entry.name, [&](fits::Session& session) -> QWidget* {
                              QWidget* w = entry.open(session);
                              if (!w || !isDialog(*w, main)) return w;
                              checked << w->objectName();
                              dialogs << w;
                              showModally(*w, QStringLiteral("at its first showing"));
                              return nullptr;
                            }};
  fits::Inspect(wrapped, *this, [&](QWidget& window) {
    if (!isDialog(window, main) || !window.isVisible()) return;
    checked << window.objectName();
    dialogs << &window;
    if (const ::testing::AssertionResult centred = testsupport::StandsCentred(window); !centred)
      misplacements << QStringLiteral("at its first showing: ") + QString::fromStdString(centred.message());
  });
  // Every dialog the program keeps between its showings is shown once more,
  // after standing in the corner in another size.
  forms::FlushUnloaded();
  for (const QPointer<QWidget>& dialog : dialogs) {
    if (!dialog || dialog->isVisible()) continue;
    leaveInTheCorner(*dialog);
    showModally(*dialog, QStringLiteral("at its second showing"));
  }
  script().setFailureHook({});
  EXPECT_TRUE(misplacements.isEmpty()) << misplacements.join(QLatin1Char('\n')).toStdString();
  // A message box the dialog asks on its way is its own business here.
  for (const QString& f : failures)
    EXPECT_TRUE(f.startsWith(QLatin1String("Unexpected message box"))) << f.toStdString();
  if (!checked.isEmpty()) RecordProperty("dialogs", checked.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Windows, CentredTest, ::testing::ValuesIn(fits::WindowEntries()),
                         [](const ::testing::TestParamInfo<fits::Entry>& info) {
                           return info.param.name.toStdString();
                         });

}  // namespace
}  // namespace centred_test

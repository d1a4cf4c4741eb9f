// Windows over windows in the station's own main window, the demo nurse
// logged in: she minimises the window she works in, brings a window back from
// the Window menu, and goes from one window to the next with Ctrl+Tab and
// Ctrl+F6, as on the platform the station was made for. Wherever she lands
// she can go on by keys: the window is active and the focus is on the control
// she left there.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <functional>
#include <string>

#include "chargeentry/entrywindow.h"
#include "charges/charges_fixture.h"
#include "charges/frmCharge.h"
#include "mainwindow_fixture.h"
#include "pharmacy/register.h"
#include "pharmacy/returns_fixture.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/activation.h"
#include "shell/frmSearch.h"
#include "shell/mainmenus.h"
#include "shell/mdiOrMenu.h"
#include "shell/patientlist.h"

namespace switching_test {
namespace {

const QString kPatient = QStringLiteral("900101");

// How the chart stands in the main window: as it opens, or maximised, as
// it is once a report viewer (shown maximised) has been opened from it.
enum class Standing { AsOpened, Maximised };

class SwitchingTest : public apptest::InStationWindow, public ::testing::WithParamInterface<Standing> {
 protected:
  QMdiArea& area() { return *forms::MdiArea(); }
  static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

  static std::string nameOf(const QWidget* w) {
    if (!w) return "nothing";
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && w->objectName().isEmpty())
      return "\"" + b->text().toStdString() + "\"";
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
      if (!p->objectName().isEmpty())
        name = QString::fromLatin1(w->metaObject()->className()) + " in " + p->objectName();
    return name.toStdString();
  }

  // She works in `window`: it is the main window's active child, the main
  // window is the active window, and the focus is on `control` in it (any
  // of its controls when not given).
  ::testing::AssertionResult atWork(QWidget* window, QWidget* control = nullptr) {
    settle();
    QMdiSubWindow* child = area().activeSubWindow();
    QWidget* focus = QApplication::focusWidget();
    const bool active =
        QApplication::activeWindow() == main_ && child && child->widget() == window && !child->isMinimized();
    const bool focused = control ? focus == control : focus && window->isAncestorOf(focus);
    if (active && focused) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << nameOf(window) << " is not at work: the active window is "
                                         << nameOf(QApplication::activeWindow()) << ", the active child "
                                         << nameOf(child ? child->widget() : nullptr)
                                         << (child && child->isMinimized() ? " (minimised)" : "") << ", the focus on "
                                         << nameOf(focus) << (control ? ", not on " + nameOf(control) : "");
  }

  // A key as she presses it, to the control that has the focus.
  static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key, modifiers);
    settle();
  }

  // The chart of the patient, at work, standing as `standing` says.
  frmFinal& chartAtWork(Standing standing) {
    frmFinal& chart = open(kPatient);
    if (standing == Standing::Maximised) frameOf(&chart)->showMaximized();
    settle();
    EXPECT_TRUE(atWork(&chart));
    return chart;
  }
  // Post Charges, opened from the chart with a click on its button.
  frmCharge& postCharges(frmFinal& chart) {
    QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
    settle();
    frmCharge* charges = forms::Form<frmCharge>::loaded();
    EXPECT_NE(charges, nullptr);
    EXPECT_TRUE(atWork(charges));
    return *charges;
  }
  // Her click on Minimize in the window's system menu.
  static void minimise(QWidget& window) {
    QMdiSubWindow* frame = frameOf(&window);
    ASSERT_NE(frame, nullptr);
    QAction* minimize = nullptr;
    for (QAction* a : frame->systemMenu()->actions())
      if (QString(a->text()).remove(QLatin1Char('&')) == QLatin1String("Minimize")) minimize = a;
    ASSERT_NE(minimize, nullptr) << "no Minimize in the system menu";
    minimize->trigger();
    settle();
    ASSERT_TRUE(frame->isMinimized());
  }
  // The Window menu's entry for `window`, picked as she does: Alt+W, then its number.
  void pickFromWindowMenu(QWidget& window) {
    QTest::keyClick(main_, Qt::Key_W, Qt::AltModifier);
    settle();
    QMenu* menu = main_->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_TRUE(menu && menu->isVisible()) << "the Window menu is not open";
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().endsWith(QLatin1Char(' ') + window.windowTitle())) entry = a;
    ASSERT_NE(entry, nullptr) << "no entry for " << window.windowTitle().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    settle();
  }

  // Her click on the button of the window's title bar that restores or
  // maximises it: on its frame, or, while it is maximised, in the main
  // window's menu bar, where the MDI area puts the buttons.
  void clickSizeButton(QWidget& window) {
    QMdiSubWindow* frame = frameOf(&window);
    ASSERT_NE(frame, nullptr);
    QStyle* style = frame->style();
    if (frame->isMaximized()) {
      QWidget* buttons = main_->menuBar()->cornerWidget(Qt::TopRightCorner);
      ASSERT_TRUE(buttons && buttons->isVisible()) << "no window buttons in the menu bar";
      QStyleOptionComplex opt;
      opt.initFrom(buttons);
      opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
      const QRect restore = style->subControlRect(QStyle::CC_MdiControls, &opt, QStyle::SC_MdiNormalButton, buttons);
      QTest::mouseClick(buttons, Qt::LeftButton, {}, restore.center());
    } else {
      QStyleOptionTitleBar opt;
      opt.initFrom(frame);
      opt.subControls = QStyle::SC_All;
      opt.titleBarFlags = frame->windowFlags();
      opt.titleBarState = frame->windowState();
      opt.text = frame->windowTitle();
      const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, frame) ? 0 : 4;
      opt.rect = QRect(border, border, frame->width() - 2 * border,
                       style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame));
      const QRect maximise = style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarMaxButton, frame);
      // The frame takes the button the mouse comes over (from inside the window).
      QTest::mouseMove(frame, QPoint(frame->width() / 2, frame->height() / 2));
      QTest::mouseMove(frame, maximise.center());
      QTest::mouseClick(frame, Qt::LeftButton, {}, maximise.center());
    }
    settle();
  }

  static QStringList loadedNames() {
    QStringList names;
    for (QWidget* w : forms::LoadedForms()) names << w->objectName();
    return names;
  }
};

// Minimised, Post Charges leaves the chart at work behind it, with the focus
// on the button she opened it from: Tab, Shift+Tab and Space work on at once,
// and Space on that button brings Post Charges back as it stood, her focus
// where she left it.
TEST_P(SwitchingTest, MinimisingTheWindowLeavesTheWindowBehindAtWork) {
  frmFinal& chart = chartAtWork(GetParam());
  frmCharge& charges = postCharges(chart);
  QMdiSubWindow* frame = frameOf(&charges);
  const bool maximised = frame->isMaximized();
  QWidget* control = QApplication::focusWidget();
  minimise(charges);
  EXPECT_TRUE(atWork(&chart, chart.cmdNextPatient[5]));
  press(Qt::Key_Tab);
  EXPECT_TRUE(atWork(&chart, chart.cmdNextPatient[0]));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(atWork(&chart, chart.cmdNextPatient[5]));
  press(Qt::Key_Space);
  EXPECT_TRUE(atWork(&charges, control));
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(frame->isMaximized(), maximised);
}

// Picked from the Window menu, a minimised window comes back in the size it
// had, active, with her focus where she left it.
TEST_P(SwitchingTest, TheWindowMenuBringsAMinimisedWindowBackAsItStood) {
  frmFinal& chart = chartAtWork(GetParam());
  frmCharge& charges = postCharges(chart);
  QMdiSubWindow* frame = frameOf(&charges);
  const bool maximised = frame->isMaximized();
  const QRect normal = frame->geometry();
  QWidget* control = QApplication::focusWidget();
  minimise(charges);
  ASSERT_TRUE(atWork(&chart));
  pickFromWindowMenu(charges);
  EXPECT_TRUE(atWork(&charges, control));
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(frame->isMaximized(), maximised);
  if (!maximised) EXPECT_EQ(frame->geometry(), normal);
}

// Ctrl+Tab and Ctrl+F6 go to the next window, with Shift to the one before,
// and back: she lands on the control she left there (not on the one after
// it), and the chart's own F-keys (F6: the pharmacy request) stay on the
// plain keys.
TEST_P(SwitchingTest, CtrlTabAndCtrlF6GoToTheNextWindowAndBackToTheControlSheLeft) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
      {"Ctrl+F6", Qt::Key_F6, Qt::ControlModifier},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
      {"Ctrl+Shift+F6", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier},
  };
  frmFinal& chart = chartAtWork(GetParam());
  frmCharge& charges = postCharges(chart);
  QWidget* left = QApplication::focusWidget();
  const QStringList loaded = loadedNames();
  // Pressed once, each goes to the window behind, the one she was in before:
  // from Post Charges to the chart and back, the patient list staying behind.
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    press(k.key, k.modifiers);
    EXPECT_TRUE(atWork(&chart, chart.cmdNextPatient[5]));
    press(k.key, k.modifiers);
    EXPECT_TRUE(atWork(&charges, left));
  }
  // Back in the chart. With Ctrl or Shift held its F-keys are not the
  // chart's: no window opens, no refusal shows, she stays where she was.
  press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_TRUE(atWork(&chart, chart.cmdNextPatient[5]));
  for (int f = Qt::Key_F5; f <= Qt::Key_F11; ++f) {
    for (const Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
      if (f == Qt::Key_F6 && held == Qt::ControlModifier) continue;  // the next window
      SCOPED_TRACE(QKeySequence(f | held.toInt()).toString().toStdString());
      press(Qt::Key(f), held);
      EXPECT_TRUE(atWork(&chart, chart.cmdNextPatient[5]));
    }
  }
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(loadedNames(), loaded) << "a window opened";
  // Her Enter presses the button she left: Post Charges comes forward again,
  // her focus where she left it there.
  press(Qt::Key_Return);
  EXPECT_TRUE(atWork(&charges, left));
}

// Her caret in Post Charges' Dept. Code, the window restored and maximised
// by the buttons of its title bar: each time her caret stays in Dept. Code
// and her letters go there. Restored, then left behind as the chart closes
// by Back (Post Charges stays open), and brought back with Alt+W and its
// number: her caret is still there.
TEST_P(SwitchingTest, RestoringOrMaximisingLeavesTheFocusWhereSheLeftIt) {
  frmFinal& chart = chartAtWork(GetParam());
  frmCharge& charges = postCharges(chart);
  QMdiSubWindow* frame = frameOf(&charges);
  QWidget* deptCode = charges.txtEntry;
  ASSERT_TRUE(atWork(&charges, deptCode));
  QString typed;
  for (const char* letter : {"L", "B"}) {
    SCOPED_TRACE(frame->isMaximized() ? "restored" : "maximised");
    const bool maximised = frame->isMaximized();
    clickSizeButton(charges);
    ASSERT_NE(frame->isMaximized(), maximised) << "the title bar's button missed";
    EXPECT_TRUE(atWork(&charges, deptCode));
    press(Qt::Key(QChar::fromLatin1(*letter).unicode()));
    typed += QLatin1String(letter);
    EXPECT_EQ(charges.txtEntry->text(), typed);
  }
  if (frame->isMaximized()) clickSizeButton(charges);
  ASSERT_FALSE(frame->isMaximized());
  ASSERT_TRUE(atWork(&charges, deptCode));

  // The chart closed by Back; Post Charges stays behind it.
  pickFromWindowMenu(chart);
  ASSERT_TRUE(atWork(&chart));
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbYes);
  QTest::mouseClick(chart.cmdExit, Qt::LeftButton);
  settle();
  ASSERT_TRUE(script().verifyDone());
  ASSERT_TRUE(forms::Form<frmCharge>::isLoaded());

  // Alt+W and its number.
  QTest::keyClick(main_, Qt::Key_W, Qt::AltModifier);
  settle();
  QMenu* menu = main_->findChild<QMenu*>(QStringLiteral("mnuWindow"));
  ASSERT_TRUE(menu && menu->isVisible()) << "the Window menu is not open";
  QString number;
  for (QAction* a : menu->actions())
    if (a->text().endsWith(QLatin1Char(' ') + charges.windowTitle())) number = a->text().mid(1, 1);
  ASSERT_FALSE(number.isEmpty()) << "no entry for Post Charges";
  QTest::keyClick(menu, Qt::Key(Qt::Key_0 + number.toInt()));
  settle();
  EXPECT_TRUE(atWork(&charges, deptCode));
  press(Qt::Key_C);
  EXPECT_EQ(charges.txtEntry->text(), typed + QLatin1Char('C'));
}

INSTANTIATE_TEST_SUITE_P(Standings, SwitchingTest, ::testing::Values(Standing::AsOpened, Standing::Maximised),
                         [](const ::testing::TestParamInfo<Standing>& info) {
                           return std::string(info.param == Standing::AsOpened ? "AsOpened" : "Maximised");
                         });

}  // namespace
}  // namespace switching_test

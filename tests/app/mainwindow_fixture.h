#pragma once
// The station's windows together in the main window, as the nurse meets
// them: the main window with its MDI area, the patient list open in it as the
// station starts, the chart opened over it as the list opens it, and what
// tells where the nurse works (the active window, the active MDI child, the
// focus).

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <string>

#include "assessment/register.h"
#include "charges/charges_fixture.h"
#include "core/frmReportViewer.h"
#include "discharge/windows.h"
#include "pharmacy/register.h"
#include "pharmacy/returns_fixture.h"
#include "platform/forms/activation.h"
#include "shell/frmSearch.h"
#include "shell/patientlist.h"

namespace apptest {

// The main window with the patient list open, as the station starts; the
// chart opens over it as the list opens it.
class InMainWindow : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    ASSERT_TRUE(returnstest::MakeReturnComponents(conn));
    pharmacy::RegisterWindows();
    assessment::RegisterWindows();
    discharge::RegisterWindows();
    main.setObjectName(QStringLiteral("mdiOrMenu"));
    // Titled and with a menu bar, so that a maximised child shows in the caption as in the program.
    main.setWindowTitle(QStringLiteral("Brisa Tolvane"));
    main.menuBar()->addMenu(QStringLiteral("&File"));
    main.setCentralWidget(area);
    main.resize(1280, 800);
    forms::SetMdiArea(area);
    forms::SetMainWindow(&main);
    main.show();
    main.activateWindow();
    shell::OpenPatientList();
    ASSERT_TRUE(atWork(forms::Form<frmSearch>::loaded()));
  }
  void TearDown() override {
    script().setShowsMessageBoxes(false);
    forms::ClearOpeners();
    ChargeTest::TearDown();
    forms::SetMdiArea(nullptr);
    forms::SetMainWindow(nullptr);
  }

  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // The chart of `admission` as the patient list opens it, the nurse at work in it.
  frmFinal& chartAtWork(const QString& admission) {
    frmFinal& chart = open(admission);
    EXPECT_TRUE(atWork(&chart));
    return chart;
  }

  // The nurse works in `window`: it is the active window (inside the main
  // window: the active MDI child) and holds the focus.
  ::testing::AssertionResult atWork(QWidget* window) {
    settle();
    if (!window) return ::testing::AssertionFailure() << "no window";
    QWidget* active = QApplication::activeWindow();
    QMdiSubWindow* child = area->activeSubWindow();
    QWidget* focus = QApplication::focusWidget();
    const bool inside = qobject_cast<QMdiSubWindow*>(window->parentWidget()) != nullptr;
    const bool isActive = inside ? active == &main && child && child->widget() == window : active == window;
    if (isActive && focus && window->isAncestorOf(focus)) return ::testing::AssertionSuccess();
    auto name = [](QWidget* w) { return w ? w->objectName().toStdString() : std::string("none"); };
    return ::testing::AssertionFailure() << name(window) << " is not at work: the active window is " << name(active)
                                         << ", the active MDI child " << name(child ? child->widget() : nullptr)
                                         << ", the focus on " << name(focus);
  }

  // What stands behind a window of its own opened from the chart: the main
  // window keeps the chart as its active child, not the patient list.
  ::testing::AssertionResult chartBehind(frmFinal& chart) {
    settle();
    QMdiSubWindow* child = area->activeSubWindow();
    QWidget* behind = child ? child->widget() : nullptr;
    if (behind == &chart && !main.windowTitle().contains(QStringLiteral("[Patient List]")))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "behind it the main window shows "
                                         << (behind ? behind->objectName().toStdString() : std::string("nothing"))
                                         << ", captioned \"" << main.windowTitle().toStdString() << "\"";
  }

  // The report viewer open in the main window (the last one opened).
  core::ReportWindow* viewer() {
    core::ReportWindow* found = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (auto* v = qobject_cast<core::ReportWindow*>(sub->widget()); v && v->isVisible()) found = v;
    return found;
  }

  QMainWindow main;
  QMdiArea* area = new QMdiArea;
};

}  // namespace apptest

#pragma once
// The station's windows together in the main window, as the nurse meets
// them: the main window with its MDI area, the patient list open in it as the
// station starts, the chart opened over it as the list opens it, and what
// tells where the nurse works (the active window, the active MDI child, the
// focus). InMainWindow stands the windows in a plain main window with a File
// menu; InStationWindow in the station's own, with all its menus.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <string>

#include "assessment/register.h"
#include "charges/charges_fixture.h"
#include "core/frmReportViewer.h"
#include "discharge/windows.h"
#include "pharmacy/register.h"
#include "pharmacy/returns_fixture.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/activation.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/frmSearch.h"
#include "shell/mainmenus.h"
#include "shell/mdiOrMenu.h"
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

  // A control by its name, or by its kind and the named control it stands in.
  static QString nameOf(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
      if (!p->objectName().isEmpty())
        name = QString::fromLatin1(w->metaObject()->className()) + " in " + p->objectName();
    return name;
  }

  // The focus is on `control`.
  ::testing::AssertionResult focusOn(QWidget* control) {
    settle();
    QWidget* focus = QApplication::focusWidget();
    if (focus == control) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is on " << nameOf(focus).toStdString() << ", not on "
                                         << nameOf(control).toStdString();
  }

  // A key as she presses it, to the control that has the focus.
  static void press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key);
  }

  // The cell of `grid` as the mouse finds it, scrolled into sight.
  static QPoint cellCentre(controls::FlexGrid& grid, int row, int col = 1) {
    grid.ensureVisible(row, col);
    QApplication::processEvents();
    const QRect cell = grid.cellRect(row, col);
    EXPECT_FALSE(cell.isEmpty()) << "row " << row << " not on show";
    return grid.view()->viewport()->mapFrom(&grid, cell.center());
  }
  static void clickCell(controls::FlexGrid& grid, int row, int col = 1) {
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
  }
  // Her double-click: the first click chooses the row, the second opens it.
  static void doubleClickCell(controls::FlexGrid& grid, int row, int col = 1) {
    clickCell(grid, row, col);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
  }
  // The first row of `grid` with a cell that starts with `text`.
  static int rowWith(const controls::FlexGrid& grid, const QString& text) {
    for (int r = 1; r < grid.Rows(); ++r)
      for (int c = 0; c < grid.Cols(); ++c)
        if (grid.TextMatrix(r, c).startsWith(text)) return r;
    ADD_FAILURE() << "no row holds " << text.toStdString();
    return 1;
  }
  static void clickTab(QTabWidget* tabs, int index) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
  }

  // Everything but the main window and the patient list unloaded, as after a walk through one chart.
  void leaveTheChart() {
    script().reset();
    const QList<QWidget*> loaded = forms::LoadedForms();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it)
      if (*it != &main && *it != forms::Form<frmSearch>::loaded()) forms::Unload(*it);
    forms::FlushUnloaded();
    settle();
  }
  // The patient list brought forward (the toolbar's Patient List), In
  // Patient, `admission` searched by its number and her click on his line.
  frmSearch& chooseInTheList(const QString& admission) {
    shell::OpenPatientList();
    frmSearch& list = *forms::Form<frmSearch>::loaded();
    EXPECT_TRUE(atWork(&list));
    QTest::mouseClick(list.optPatientType(0), Qt::LeftButton);
    QTest::mouseClick(list.txtSearch(2), Qt::LeftButton);
    list.txtSearch(2)->clear();
    QTest::keyClicks(list.txtSearch(2), admission);
    QTest::keyClick(list.txtSearch(2), Qt::Key_Return);
    clickCell(*list.mshflexList, rowWith(*list.mshflexList, admission), 2);
    return list;
  }
  // His chart opened from the patient list as she opens it: his line chosen, then Enter.
  frmFinal& chartFromTheList(const QString& admission) {
    chooseInTheList(admission);
    press(Qt::Key_Return);
    frmFinal* chart = forms::Form<frmFinal>::loaded();
    EXPECT_NE(chart, nullptr) << "Enter opened no chart";
    if (!chart) return forms::Form<frmFinal>::instance();
    chart->Timer1_Timer();
    EXPECT_TRUE(atWork(chart));
    EXPECT_EQ(chart->txtId->text().trimmed(), admission.trimmed());
    return *chart;
  }
  // Receivable Update as its menu opens it, `admission` picked through
  // Search Patient: found by its number and double-clicked.
  frmRecievable* receivableWith(const QString& admission) {
    receivables::OpenRecievable();
    frmRecievable* w = forms::Form<frmRecievable>::loaded();
    if (!w || !atWork(w)) {
      ADD_FAILURE() << "Receivable Update is not at work";
      return nullptr;
    }
    script().onModal(QStringLiteral("frmSearchRecievable"), [admission](QWidget& window) {
      auto& search = static_cast<frmSearchRecievable&>(window);
      QTest::mouseClick(search.txtSearch[2], Qt::LeftButton);
      QTest::keyClicks(search.txtSearch[2], admission);
      QTest::mouseClick(search.Command1, Qt::LeftButton);
      doubleClickCell(*search.mshflexList, rowWith(*search.mshflexList, admission), 2);
      if (search.isVisible()) search.hide();
    });
    QTest::mouseClick(w->Command1[3], Qt::LeftButton);
    if (!script().verifyDone()) return nullptr;
    return w;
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

// The station's own main window, with its menus and toolbar, the demo nurse
// logged in and the patient list open in it, as the station starts.
class InStationWindow : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    ASSERT_TRUE(returnstest::MakeReturnComponents(conn));
    pharmacy::RegisterWindows();
    main_ = &forms::Form<mdiOrMenu>::instance();
    shell::WireMainMenus(*main_);
    main_->resize(1366, 740);
    main_->show();
    main_->activateWindow();
    shell::OpenPatientList();
    settle();
  }
  void TearDown() override {
    script().reset();
    forms::ClearOpeners();
    if (forms::Form<mdiOrMenu>::isLoaded()) forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    ChargeTest::TearDown();
    forms::SetMdiArea(nullptr);
    forms::SetMainWindow(nullptr);
  }

  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  mdiOrMenu* main_ = nullptr;
};

}  // namespace apptest

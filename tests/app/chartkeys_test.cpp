// The chart by her keys in the main window. Each access key acts once, by
// one rule: the chart's captions on show take their letters before the main
// window's menus; the tab of the page she is on gives its letter to the page
// (Alt+S on Send Requests saves); a letter that one caption carries acts
// (a tab shows its page, the focus on the tab strip), and where captions share
// it each press goes to the next, pressing nothing. The arrows walk the tab
// strip and leave the focus on it, passing over the tabs of pages the station
// hides; Tab goes into the page. Tab goes through the result pages' buttons in
// the order she sees them, and a box of several lines it reaches shows its
// focus frame.

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>

#include "chart/frmFinal.h"
#include "mainwindow_fixture.h"
#include "support/focusdrawn.h"

namespace chartkeys_test {
namespace {

// Where she is after a press: the chart's page, the results' page (-1: not
// looked at), the control with the focus, how often Save has run.
struct After {
  int page;
  int resultsPage;
  std::function<QWidget*(frmFinal&)> focus;
  int saves = 0;
};

QWidget* Strip(frmFinal& chart) { return chart.tabSSTab1->tabBar(); }
QWidget* ResultsStrip(frmFinal& chart) { return chart.tabSSTab2->tabBar(); }

struct Press {
  const char* name;
  int page;  // the chart's page she is on
  Qt::Key letter;
  std::vector<After> presses;  // after each press in turn
};

const Press kPresses[] = {
    {"Alt+S on Send Requests saves, each time",
     0,
     Qt::Key_S,
     {{0, -1, [](frmFinal& c) { return c.cmdSave; }, 1}, {0, -1, [](frmFinal& c) { return c.cmdSave; }, 2}}},
    {"Alt+S on Nurses Notes shows Send Requests, where it saves",
     4,
     Qt::Key_S,
     {{0, -1, Strip}, {0, -1, [](frmFinal& c) { return c.cmdSave; }, 1}}},
    {"Alt+F shows Patient Profile: the chart's letter before the main window's File menu",
     0,
     Qt::Key_F,
     {{5, -1, Strip}, {5, -1, Strip}}},
    {"Alt+L on View Results shows Laboratory, then Vital Signs", 2, Qt::Key_L, {{2, 3, ResultsStrip}, {3, -1, Strip}}},
    {"Alt+L elsewhere shows Vital Signs", 0, Qt::Key_L, {{3, -1, Strip}, {3, -1, Strip}}},
    {"Alt+C goes to Clinical Summary and to Central Supply in turn, opening nothing",
     0,
     Qt::Key_C,
     {{6, -1, Strip}, {6, -1, [](frmFinal& c) -> QWidget* { return c.cmdNextPatient[2]; }}, {6, -1, Strip}}},
    {"Alt+V on Clinical Summary goes to its View, pressing nothing, then to View Results",
     6,
     Qt::Key_V,
     {{6, -1, [](frmFinal& c) -> QWidget* { return c.cmdClinical[0]; }}, {2, 0, Strip}}},
    {"Alt+T shows Request Status", 0, Qt::Key_T, {{1, -1, Strip}}},
    {"Alt+N shows Nurses Notes", 0, Qt::Key_N, {{4, -1, Strip}}},
    {"Alt+V on Send Requests shows View Results", 0, Qt::Key_V, {{2, 0, Strip}}},
};

class AccessKeysTest : public apptest::InMainWindow, public ::testing::WithParamInterface<Press> {};

TEST_P(AccessKeysTest, EachLetterActsOnce) {
  const Press& press = GetParam();
  QMenu* file = main.menuBar()->findChildren<QMenu*>().value(0);
  ASSERT_TRUE(file);
  file->addAction(QStringLiteral("Exit Application"));
  frmFinal& chart = chartAtWork(QStringLiteral("900101"));
  chart.tabSSTab1->setCurrentIndex(press.page);
  settle();
  QSignalSpy saved(chart.cmdSave, &QPushButton::clicked);
  QSignalSpy viewed(chart.cmdClinical[0], &QPushButton::clicked);
  int saves = 0;
  for (size_t time = 0; time < press.presses.size(); ++time) {
    SCOPED_TRACE(time + 1);
    const After& after = press.presses[time];
    // The save of an empty order is refused, which tells that it ran.
    if (after.saves > saves) script().expectMessage(QStringLiteral("No data to save."), QString(), forms::vbOK);
    saves = after.saves;
    QTest::keyClick(QApplication::focusWidget(), press.letter, Qt::AltModifier);
    QTest::qWait(300);  // a button pressed by its letter shows itself pressed first
    settle();
    EXPECT_EQ(saved.count(), after.saves);
    EXPECT_EQ(viewed.count(), 0);
    EXPECT_EQ(main.menuBar()->activeAction(), nullptr) << "the menu bar holds her keys";
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(chart.tabSSTab1->currentIndex(), after.page);
    if (after.resultsPage >= 0) EXPECT_EQ(chart.tabSSTab2->currentIndex(), after.resultsPage);
    EXPECT_TRUE(atWork(&chart));
    EXPECT_TRUE(focusOn(after.focus(chart)));
    EXPECT_TRUE(script().verifyDone());
  }
}

INSTANTIATE_TEST_SUITE_P(Chart, AccessKeysTest, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<Press>& info) { return std::to_string(info.index); });

class ChartTabTest : public apptest::InMainWindow {};

TEST_F(ChartTabTest, TabGoesThroughTheResultPagesButtonsInTheOrderSeen) {
  frmFinal& chart = chartAtWork(QStringLiteral("900101"));
  chart.tabSSTab1->setCurrentIndex(2);
  const struct {
    int page;
    std::vector<QPushButton*> seen;  // left to right
  } pages[] = {
      {0, {chart.cmdResultX(0), chart.cmdResultX(2), chart.cmdResultX(1)}},
      {1, {chart.cmdResultU(0), chart.cmdResultU(2), chart.cmdResultU(1)}},
      {2, {chart.cmdCtexit(0), chart.cmdCtexit(2), chart.cmdCtexit(1)}},
      {4, {chart.cmdExitResultE(1), chart.cmdExitResultE(2), chart.cmdExitResultE(0)}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    chart.tabSSTab2->setCurrentIndex(page.page);
    // View waits for a result she picks; here it stands ready as after a pick.
    for (QPushButton* b : page.seen) b->setEnabled(true);
    page.seen.front()->setFocus();
    settle();
    for (size_t i = 1; i < page.seen.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), page.seen[i]) << "button " << i << " seen";
    }
  }
}

TEST_F(ChartTabTest, TheArrowsWalkTheTabStripAndLeaveTheFocusOnItTabGoesIntoThePage) {
  frmFinal& chart = chartAtWork(QStringLiteral("900101"));
  QTabBar* strip = chart.tabSSTab1->tabBar();
  // On the strip, as Shift+Tab from the page's first control brings her there.
  QWidget* first = QApplication::focusWidget();
  ASSERT_TRUE(chart.tabSSTab1->widget(0)->isAncestorOf(first));
  press(Qt::Key_Backtab);
  ASSERT_TRUE(focusOn(strip));
  std::vector<int> pages;
  for (int i = 1; i < strip->count(); ++i)
    if (strip->isTabVisible(i)) pages.push_back(i);
  ASSERT_GE(pages.size(), 6u);
  for (const int page : pages) {
    SCOPED_TRACE(strip->tabText(page).toStdString());
    press(Qt::Key_Right);
    EXPECT_EQ(chart.tabSSTab1->currentIndex(), page);
    EXPECT_TRUE(focusOn(strip));
  }
  for (auto it = pages.rbegin() + 1; it != pages.rend(); ++it) {
    SCOPED_TRACE(strip->tabText(*it).toStdString());
    press(Qt::Key_Left);
    EXPECT_EQ(chart.tabSSTab1->currentIndex(), *it);
    EXPECT_TRUE(focusOn(strip));
  }
  // Tab takes her into the page shown: Vital Signs' first box.
  for (int guard = 0; chart.tabSSTab1->currentIndex() != 3 && guard < 8; ++guard) press(Qt::Key_Right);
  ASSERT_EQ(chart.tabSSTab1->currentIndex(), 3);
  press(Qt::Key_Tab);
  EXPECT_TRUE(focusOn(chart.txtBloodPressure[0]));
}

// The results' strip holds pages the station does not use, their tabs
// hidden: the arrows pass over them. Each press shows a page whose tab is on
// show and drawn current, the focus staying on the strip; at either end the
// arrow leaves her where she is.
TEST_F(ChartTabTest, TheArrowsWalkOnlyTheResultPagesWhoseTabsAreOnShow) {
  frmFinal& chart = chartAtWork(QStringLiteral("900105"));
  QTabBar* strip = chart.tabSSTab2->tabBar();
  std::vector<int> shown;
  for (int i = 0; i < strip->count(); ++i)
    if (strip->isTabVisible(i)) shown.push_back(i);
  ASSERT_LT(shown.size(), size_t(strip->count())) << "the chart hides none of its result pages";
  ASSERT_GE(shown.size(), 5u);
  // View Results by its letter, then Tab onto the results' strip, on X-ray.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
  press(Qt::Key_Tab);
  ASSERT_TRUE(focusOn(strip));
  ASSERT_EQ(chart.tabSSTab2->currentIndex(), shown.front());
  auto onShow = [&](int page) {
    EXPECT_EQ(chart.tabSSTab2->currentIndex(), page);
    EXPECT_TRUE(strip->isTabVisible(chart.tabSSTab2->currentIndex()))
        << "the page shown, " << chart.tabSSTab2->currentIndex() << ", has no tab on show";
    EXPECT_TRUE(chart.tabSSTab2->widget(page)->isVisible());
    EXPECT_TRUE(focusOn(strip));
  };
  // The arrow across the tabs on show from the first of them, and once more
  // at the last, where it leaves her.
  auto walk = [&](Qt::Key arrow, auto first, auto end) {
    for (auto it = std::next(first); it != end; ++it) {
      SCOPED_TRACE(QKeySequence(arrow).toString().toStdString() + " to " + strip->tabText(*it).toStdString());
      press(arrow);
      onShow(*it);
    }
    press(arrow);
    onShow(*std::prev(end));
  };
  walk(Qt::Key_Right, shown.begin(), shown.end());
  walk(Qt::Key_Left, shown.rbegin(), shown.rend());
}

// A box of several lines that her Tab reaches shows that it holds her keys
// by its frame, as a one-line box does, the caret or not: the radiology
// interpretation and the clinical summary, which she can only read, and the
// nurse's note she types.
TEST_F(ChartTabTest, ABoxOfSeveralLinesHerTabReachesDrawsItsFocusFrame) {
  frmFinal& chart = chartAtWork(QStringLiteral("900105"));
  const struct {
    const char* name;
    Qt::Key letter;  // the page's tab, by its letter
    std::vector<Qt::Key> keys;
    QWidget* box;
  } boxes[] = {
      // On to the X-ray list, Enter chooses his first result, Tab to its interpretation.
      {"the X-ray interpretation",
       Qt::Key_V,
       {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Tab},
       chart.txtXrayInterp},
      // On to the admissions, Enter chooses the first and Enter shows its summary, Tab to it.
      {"the clinical summary",
       Qt::Key_C,
       {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Return, Qt::Key_Tab},
       chart.rtbClinical},
      {"the nurse's note", Qt::Key_N, {}, chart.txtNotesEntry},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.name);
    QTest::keyClick(QApplication::focusWidget(), b.letter, Qt::AltModifier);
    settle();
    for (const Qt::Key key : b.keys) press(key);
    // The note lies past the date and time boxes, Tab going through their fields.
    for (int guard = 0; b.keys.empty() && QApplication::focusWidget() != b.box && guard < 20; ++guard)
      press(Qt::Key_Tab);
    ASSERT_TRUE(focusOn(b.box));
    EXPECT_TRUE(testsupport::DrawsItsFocusFrame(*b.box));
  }
}

}  // namespace
}  // namespace chartkeys_test

// The chart by her keys in the main window. Each access key acts once: a tab
// gives way to the button on the page she is on, to the main window's menus
// and to the tab strip shown inside its page; alone, it shows its page. Tab
// goes through the result pages' buttons in the order she sees them.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <vector>

#include "chart/frmFinal.h"
#include "mainwindow_fixture.h"

namespace chartkeys_test {
namespace {

struct Press {
  const char* name;
  int page;   // the chart's page she is on
  Qt::Key letter;
  int pageAfter;
  int resultsPageAfter;  // the results strip's page after, -1 when not looked at
  int saves[2];  // how often Save has run after the first press, after the second
  bool opensFile;
};

const Press kPresses[] = {
    {"Alt+S on Send Requests saves", 0, Qt::Key_S, 0, -1, {1, 2}, false},
    {"Alt+S elsewhere shows Send Requests, where it saves", 4, Qt::Key_S, 0, -1, {0, 1}, false},
    {"Alt+F opens the File menu, not Patient Profile", 0, Qt::Key_F, 0, -1, {0, 0}, true},
    {"Alt+L on View Results shows Laboratory", 2, Qt::Key_L, 2, 3, {0, 0}, false},
    {"Alt+L elsewhere shows Vital Signs", 0, Qt::Key_L, 3, -1, {0, 0}, false},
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
  // Pressed again, the letter does not go round its takers.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    // The save of an empty order is refused, which tells that it ran.
    if (press.saves[time - 1] > (time == 1 ? 0 : press.saves[0]))
      script().expectMessage(QStringLiteral("No data to save."), QString(), forms::vbOK);
    QTest::keyClick(QApplication::focusWidget(), press.letter, Qt::AltModifier);
    QTest::qWait(300);  // a button pressed by its letter shows itself pressed first
    EXPECT_EQ(saved.count(), press.saves[time - 1]);
    EXPECT_EQ(main.menuBar()->activeAction() == file->menuAction(), press.opensFile);
    EXPECT_EQ(chart.tabSSTab1->currentIndex(), press.pageAfter);
    if (press.resultsPageAfter >= 0) EXPECT_EQ(chart.tabSSTab2->currentIndex(), press.resultsPageAfter);
    EXPECT_TRUE(script().verifyDone());
    file->close();
    main.menuBar()->setActiveAction(nullptr);
    settle();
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

}  // namespace
}  // namespace chartkeys_test

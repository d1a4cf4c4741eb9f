// The chart's lists drawn clean however the nurse scrolls them: the x-ray
// results of 900101, whose last column holds long interpretations, and the
// request status lists; no text drawn before shows under the new one.

#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "chart_fixture.h"
#include "platform/controls/flexgrid.h"
#include "support/painting.h"

namespace scrolledlists_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

using ScrolledListsTest = ChartTest;

TEST_F(ScrolledListsTest, EveryListIsPaintedWholeHoweverSheScrollsIt) {
  frmFinal& f = open(QStringLiteral("900101"));
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  struct Case {
    const char* list;
    int tab, page;  // the chart's tab and, on the results tab, the department's page
    FlexGrid* grid;
    // As the nurse found it: a column scrolled partly past the left edge. Whether
    // her keys leave one there depends on the columns' widths against the
    // chart's; the lists named are those where they do at the chart's size.
    bool partlyPastTheLeft;
  };
  const Case cases[] = {
      {"x-ray results", 2, 0, f.mshflexXray, true},
      {"pending requests", 1, -1, f.mshflexProcessed[1], true},
      {"processed requests", 1, -1, f.mshflexProcessed[0], true},
      {"revoked requests", 1, -1, f.mshflexProcessed[2], false},
      {"clinical assessments", 1, -1, f.mshflexList, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    f.tabSSTab1->setCurrentIndex(c.tab);
    if (c.page >= 0) f.tabSSTab2->setCurrentIndex(c.page);
    FlexGrid& list = *c.grid;
    ASSERT_TRUE(list.isVisible());
    QTableView& view = *list.view();
    view.setFocus();
    EXPECT_EQ(testsupport::UnpaintedPixels(view).toStdString(), "") << "as read";
    bool partlyLeft = false;
    for (const testsupport::ScrollingWay& way : testsupport::ScrollingWays(view)) {
      way.scroll();
      EXPECT_EQ(testsupport::UnpaintedPixels(view).toStdString(), "") << "after " << way.name.toStdString();
      partlyLeft |= view.columnViewportPosition(view.columnAt(0)) < 0;
    }
    if (c.partlyPastTheLeft) EXPECT_TRUE(partlyLeft);
  }
}

}  // namespace
}  // namespace scrolledlists_test

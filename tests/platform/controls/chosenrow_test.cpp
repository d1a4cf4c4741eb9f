// The line a nurse chose in a list: what makes a row hers (her clicks,
// double-clicks and keys, not a row the program made current), and how her
// choice outlives the list's reloads (found again by its key, or ended).

#include "platform/controls/chosenrow.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTableView>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "platform/controls/flexgrid.h"

namespace chosenrow_test {
namespace {

using controls::ChosenRow;
using controls::FlexGrid;

// A list of one heading row and a line per code: code, description.
class ChosenRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.resize(400, 300);
    fill({"A", "B", "C", "B", "D"});
    list.show();
  }
  void fill(const QStringList& codes) {
    list.Clear();
    list.setCols(3);
    list.setRows(1);
    list.setFixedRows(1);
    list.setTextMatrix(0, 1, QStringLiteral("Code"));
    for (const QString& code : codes) list.AddItem(QStringLiteral("\t") + code + QStringLiteral("\tthe ") + code);
    // As a fill does: the first line current.
    if (list.Rows() > 1) list.setRow(1);
  }
  QPoint cell(int row) const {
    QTableView* view = list.view();
    return view->visualRect(view->model()->index(row - 1, 1)).center();
  }
  QPoint belowTheLastLine() const { return QPoint(cell(1).x(), list.view()->viewport()->height() - 2); }
  void click(int row) { QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, cell(row)); }
  void doubleClick(const QPoint& at) { QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, at); }
  QString current() const { return list.TextMatrix(list.Row(), 1); }

  FlexGrid list;
  int ended = 0;
  ChosenRow* chosen = new ChosenRow(list, [this] { ++ended; }, {1});
};

TEST_F(ChosenRowTest, ALineIsHersByHerClickKeysOrDoubleClickNeverByTheProgram) {
  // Clicks and double-clicks reach the window as it handles them: each handler asks the choice.
  bool clickFellOnALine = false, doubleClickFellOnALine = false;
  QObject::connect(&list, &FlexGrid::Click, [&] { clickFellOnALine = chosen->Choose(); });
  QObject::connect(&list, &FlexGrid::DblClick, [&] { doubleClickFellOnALine = chosen->ChooseDoubleClicked(); });
  ASSERT_EQ(list.Row(), 1);
  EXPECT_FALSE(chosen->Holds()) << "row 1 made current by the fill";
  list.setRow(3);
  EXPECT_FALSE(chosen->Holds()) << "a row the program made current";

  click(2);
  EXPECT_TRUE(clickFellOnALine);
  EXPECT_TRUE(chosen->Holds());
  EXPECT_EQ(list.Row(), 2);
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(list.Row(), 3);
  EXPECT_TRUE(chosen->Holds()) << "a line she moved to with the keys";
  list.setRow(4);
  EXPECT_FALSE(chosen->Holds()) << "the program moved away from her line";

  // A click below the last line chooses nothing and leaves her choice as it was.
  list.setRow(3);
  QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, belowTheLastLine());
  EXPECT_FALSE(clickFellOnALine);
  EXPECT_TRUE(chosen->Holds());
  EXPECT_EQ(current(), "C");

  // The double-click takes the line under the pointer, whatever row the
  // program made current (a reload that put row 1 back under her pointer).
  list.setRow(1);
  doubleClick(cell(5));
  EXPECT_TRUE(doubleClickFellOnALine);
  EXPECT_EQ(list.Row(), 5);
  EXPECT_TRUE(chosen->Holds());
  // Also the line the program made current, when she double-clicks it.
  chosen->Forget();
  list.setRow(1);
  doubleClick(cell(1));
  EXPECT_TRUE(doubleClickFellOnALine);
  EXPECT_TRUE(chosen->Holds());
  EXPECT_EQ(current(), "A");
  // Below the last line: nothing.
  chosen->Forget();
  doubleClick(belowTheLastLine());
  EXPECT_FALSE(doubleClickFellOnALine);
  EXPECT_FALSE(chosen->Holds());

  // Raised by the program (a window's own call), a click or double-click takes the current row.
  list.setRow(4);
  Q_EMIT list.DblClick();
  EXPECT_TRUE(doubleClickFellOnALine);
  EXPECT_TRUE(chosen->Holds());
  EXPECT_EQ(list.Row(), 4);
}

TEST_F(ChosenRowTest, AReloadFindsHerLineAgainByItsKeyOrEndsTheChoice) {
  struct Case {
    const char* what;
    int chosenRow;  // 0: none chosen
    QStringList after;
    int foundAt;  // -1: the choice ends
  };
  const Case cases[] = {
      {"the same lines", 3, {"A", "B", "C", "B", "D"}, 3},
      {"a line added before hers", 3, {"A", "Z", "B", "C", "B", "D"}, 4},
      {"lines gone before hers", 5, {"C", "D"}, 2},
      {"her line gone", 3, {"A", "B", "B", "D"}, -1},
      {"the second of two alike", 4, {"A", "B", "C", "B", "D"}, 4},
      {"one of two alike gone: which is hers is no longer known", 4, {"A", "C", "B", "D"}, -1},
      {"nothing left", 2, {}, -1},
      {"none chosen", 0, {"A", "B", "C"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill({"A", "B", "C", "B", "D"});
    chosen->Forget();
    if (c.chosenRow) {
      list.setRow(c.chosenRow);
      ASSERT_TRUE(chosen->Choose());
    }
    ended = 0;
    chosen->Refill([&] { fill(c.after); });
    if (c.foundAt < 0) {
      EXPECT_EQ(ended, 1);
      EXPECT_FALSE(chosen->Holds());
    } else {
      EXPECT_EQ(ended, 0);
      EXPECT_TRUE(chosen->Holds());
      EXPECT_EQ(list.Row(), c.foundAt);
      // Kept again at the next reload, and ended by the window's own rule.
      chosen->Refill([&] { fill(c.after); });
      EXPECT_TRUE(chosen->Holds());
      chosen->Forget();
      EXPECT_EQ(ended, 1);
      EXPECT_FALSE(chosen->Holds());
    }
  }

  // A fill that fails ends the choice and lets its error go on.
  fill({"A", "B", "C"});
  list.setRow(2);
  chosen->Choose();
  ended = 0;
  EXPECT_THROW(chosen->Refill([] { throw std::runtime_error("the server went away"); }), std::runtime_error);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(chosen->Holds());
}

}  // namespace
}  // namespace chosenrow_test

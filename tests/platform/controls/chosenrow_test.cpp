// The line a nurse chose in a list: what makes a row hers (her clicks,
// double-clicks and keys, not a row the program made current), what the list
// shows as chosen, and how her choice outlives the list's reloads (found
// again by its key, or ended).

#include "platform/controls/chosenrow.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTableView>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "platform/controls/flexgrid.h"
#include "support/chosenlines.h"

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
  QList<int> shownAsChosen() { return testsupport::HighlightedRows(list); }

  FlexGrid list;
  int ended = 0;
  ChosenRow* chosen = new ChosenRow(list, [this] { ++ended; }, {1});
};

TEST_F(ChosenRowTest, ALineIsHersByHerClickKeysOrDoubleClickNeverByTheProgram) {
  // Clicks and double-clicks reach the window as it handles them: each handler asks the choice.
  bool clickFellOnALine = false, doubleClickFellOnALine = false;
  int clicks = 0, doubleClicks = 0;
  QObject::connect(&list, &FlexGrid::Click, [&] {
    ++clicks;
    clickFellOnALine = chosen->Choose();
  });
  QObject::connect(&list, &FlexGrid::DblClick, [&] {
    ++doubleClicks;
    doubleClickFellOnALine = chosen->ChooseDoubleClicked();
  });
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

  // A click below the last line is none the window hears: it chooses nothing
  // and leaves her choice as it was.
  list.setRow(3);
  const int clicked = clicks;
  QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, belowTheLastLine());
  EXPECT_EQ(clicks, clicked);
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
  const int doubleClicked = doubleClicks;
  doubleClick(belowTheLastLine());
  EXPECT_EQ(doubleClicks, doubleClicked);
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

// The list's notes say "Use the Arrow Keys to choose and then press the Enter
// Key": a moving key makes the line it leaves her on hers, also where it
// cannot move (one line alone), and counts as her click on it. The keys move
// from the line framed as current, hers or not, as on her desktop; a key
// that leaves her on her line (along it, past an end) chooses nothing anew:
// what she did on it stays. Enter, Delete or Space on a framed line she has
// not chosen chooses it, as her click; on her line they choose nothing anew.
// A key a handler took chooses nothing.
TEST_F(ChosenRowTest, AMovingKeyChoosesTheLineItLeavesHerOnAsAClick) {
  int clicks = 0;
  bool byMouse = true;
  QObject::connect(&list, &FlexGrid::Click, [&] {
    ++clicks;
    byMouse = list.RaisedByMouse();
    chosen->Choose();
  });
  bool takeTheKey = false;
  QObject::connect(&list, &FlexGrid::KeyDown, [&](int& keyCode, int) {
    if (takeTheKey) keyCode = 0;
  });
  struct Case {
    const char* what;
    QStringList lines;
    int chosenLine;  // 0: none chosen
    int current;     // the current row as the program or her choice left it
    Qt::Key key;
    int at;  // the line chosen after the key; 0: none
    int clicks;
  };
  const QStringList abc{"A", "B", "C"};
  const Case cases[] = {
      {"none chosen, one line alone, Down", {"A"}, 0, 1, Qt::Key_Down, 1, 1},
      {"none chosen, Down: the line after the framed one", abc, 0, 1, Qt::Key_Down, 2, 1},
      {"none chosen, Up from the first line", abc, 0, 1, Qt::Key_Up, 1, 1},
      {"none chosen, Up", abc, 0, 3, Qt::Key_Up, 2, 1},
      {"none chosen, Home: the first line", abc, 0, 2, Qt::Key_Home, 1, 1},
      {"none chosen, End: the last line", abc, 0, 1, Qt::Key_End, 3, 1},
      {"none chosen, the last line framed, End", abc, 0, 3, Qt::Key_End, 3, 1},
      {"none chosen, Page Down", abc, 0, 1, Qt::Key_PageDown, 3, 1},
      {"none chosen, Right", abc, 0, 2, Qt::Key_Right, 2, 1},
      {"none chosen, the program left the last line current, Down", abc, 0, 3, Qt::Key_Down, 3, 1},
      {"hers, Down to the next line", abc, 1, 1, Qt::Key_Down, 2, 1},
      {"hers, Up to the line before", abc, 3, 3, Qt::Key_Up, 2, 1},
      {"hers, End: the last line", abc, 1, 1, Qt::Key_End, 3, 1},
      {"hers, the last line, End", abc, 3, 3, Qt::Key_End, 3, 0},
      {"hers, Right, along the line", abc, 2, 2, Qt::Key_Right, 2, 0},
      {"hers, Left", abc, 2, 2, Qt::Key_Left, 2, 0},
      {"hers, Home: the first line", abc, 2, 2, Qt::Key_Home, 1, 1},
      {"hers, the last line, Down", abc, 3, 3, Qt::Key_Down, 3, 0},
      {"hers, the first line, Up", abc, 1, 1, Qt::Key_Up, 1, 0},
      {"hers, the first line, Page Up", abc, 1, 1, Qt::Key_PageUp, 1, 0},
      {"hers, one line alone, Down", {"A"}, 1, 1, Qt::Key_Down, 1, 0},
      {"the program moved off her line, Up: from the framed line", abc, 1, 3, Qt::Key_Up, 2, 1},
      {"none chosen, a first letter, to its line", abc, 0, 1, Qt::Key_C, 3, 1},
      {"hers, a first letter, to her own line", abc, 3, 3, Qt::Key_C, 3, 0},
      {"none chosen, a letter no line begins with", abc, 0, 2, Qt::Key_Q, 0, 0},
      {"hers, Enter", abc, 2, 2, Qt::Key_Return, 2, 0},
      {"none chosen, Enter: the framed line", abc, 0, 2, Qt::Key_Return, 2, 1},
      {"none chosen, Enter on the keypad", abc, 0, 3, Qt::Key_Enter, 3, 1},
      {"the program moved off her line, Enter: the framed line", abc, 2, 3, Qt::Key_Return, 3, 1},
      {"none chosen, Delete: the framed line", abc, 0, 1, Qt::Key_Delete, 1, 1},
      {"none chosen, Space: the framed line", abc, 0, 2, Qt::Key_Space, 2, 1},
      {"hers, Space", abc, 2, 2, Qt::Key_Space, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill(c.lines);
    chosen->Forget();
    if (c.chosenLine) click(c.chosenLine);
    list.setCurrentCell(c.current, 1);
    clicks = 0;
    byMouse = true;
    ASSERT_EQ(chosen->Holds(), c.chosenLine == c.current);
    QTest::keyClick(list.view(), c.key);
    EXPECT_EQ(clicks, c.clicks);
    if (c.at == 0) {
      EXPECT_FALSE(chosen->Holds());
      EXPECT_EQ(shownAsChosen(), QList<int>{});
      continue;
    }
    EXPECT_EQ(list.Row(), c.at);
    EXPECT_TRUE(chosen->Holds());
    if (c.clicks) EXPECT_FALSE(byMouse) << "on the current row, not under the pointer";
    EXPECT_EQ(shownAsChosen(), QList<int>{c.at});
  }

  // The current cell in a hidden column (the list's key column): the keys
  // move along the lines as well.
  fill({"A", "B", "C"});
  chosen->Forget();
  list.setColWidth(1, 0);
  list.setCurrentCell(1, 1);
  clicks = 0;
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(list.Row(), 2);
  EXPECT_EQ(list.Col(), 1);
  EXPECT_TRUE(chosen->Holds());
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(list.Row(), 3);
  QTest::keyClick(list.view(), Qt::Key_Up);
  EXPECT_EQ(list.Row(), 2);
  QTest::keyClick(list.view(), Qt::Key_PageUp);
  EXPECT_EQ(list.Row(), 1);
  list.setColWidth(1, -1);

  // A key the window's KeyDown took never reached the list: nothing is chosen.
  fill({"A"});
  chosen->Forget();
  clicks = 0;
  takeTheKey = true;
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_FALSE(chosen->Holds());
  EXPECT_EQ(clicks, 0);
}

// Enter acts only on a line she sees chosen: on a line framed as current
// that is not hers, Enter (or Space) chooses it, as her click, and goes no
// further; the window hears her next Enter, on her line.
TEST_F(ChosenRowTest, EnterOnAFramedLineNotHersChoosesItAndGoesNoFurther) {
  int clicks = 0, enters = 0, downs = 0;
  QObject::connect(&list, &FlexGrid::Click, [&] {
    ++clicks;
    chosen->Choose();
  });
  QObject::connect(&list, &FlexGrid::KeyDown, [&](int& keyCode, int) {
    if (keyCode == 13) ++downs;
  });
  QObject::connect(&list, &FlexGrid::KeyPress, [&](int& keyAscii) {
    if (keyAscii == 13) ++enters;
  });
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  list.setRow(2);
  ASSERT_FALSE(chosen->Holds());
  ASSERT_EQ(testsupport::FramedRows(list), QList<int>{2});
  QTest::keyClick(list.view(), Qt::Key_Return);
  EXPECT_EQ(enters + downs, 0) << "the window heard an Enter on a line not drawn chosen";
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(chosen->Holds());
  EXPECT_EQ(shownAsChosen(), QList<int>{2});
  QTest::keyClick(list.view(), Qt::Key_Return);
  EXPECT_EQ(enters, 1) << "Enter on her line";
  EXPECT_EQ(clicks, 1);
}

// The line she chose shows as chosen, alone; a list where she chose nothing
// shows none, whatever its selection mode highlights and whatever row the
// program made current. With the focus, the list frames the line her keys
// are on, chosen or not (also where its current cell is in a hidden column):
// a frame is not a choice. A list without a choice of hers keeps its
// highlight.
TEST_F(ChosenRowTest, TheListShowsTheLineSheChoseAndNoneWhereSheChoseNone) {
  QObject::connect(&list, &FlexGrid::Click, [&] { chosen->Choose(); });
  list.setSelectionMode(controls::flexSelectionByRow);
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  ASSERT_EQ(list.Row(), 1);
  EXPECT_EQ(shownAsChosen(), QList<int>{}) << "row 1 made current by the fill";
  EXPECT_EQ(testsupport::FramedRows(list), QList<int>{1}) << "her keys are on row 1, framed, not chosen";
  EXPECT_EQ(shownAsChosen(), QList<int>{});
  EXPECT_FALSE(chosen->Holds());
  list.setColWidth(1, 0);
  EXPECT_EQ(testsupport::FramedRows(list), QList<int>{1}) << "the current cell in a hidden column";
  list.setRow(3);
  EXPECT_EQ(testsupport::FramedRows(list), QList<int>{3});
  list.setColWidth(1, -1);
  list.setRow(1);

  click(2);
  EXPECT_EQ(shownAsChosen(), QList<int>{2});
  EXPECT_TRUE(testsupport::FramesCurrentCell(list)) << "her line has the focus";
  EXPECT_EQ(testsupport::FramedRows(list), QList<int>{2});
  list.setRow(4);
  EXPECT_EQ(shownAsChosen(), QList<int>{}) << "the program moved off her line: the actions take nothing";
  list.setRow(2);
  EXPECT_EQ(shownAsChosen(), QList<int>{2});

  // Read again: her line where it now stands, or none once it is gone.
  chosen->Refill([&] { fill({"Z", "A", "B", "C"}); });
  EXPECT_EQ(shownAsChosen(), QList<int>{3});
  chosen->Refill([&] { fill({"A", "C", "D"}); });
  EXPECT_EQ(shownAsChosen(), QList<int>{});
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(shownAsChosen(), QList<int>{list.Row()});
  chosen->Forget();
  EXPECT_EQ(shownAsChosen(), QList<int>{});
  chosen->Refill([&] { fill({"A", "B"}); });
  EXPECT_EQ(shownAsChosen(), QList<int>{}) << "read again where she chose none";

  // A list without such choices highlights its current row, as before.
  FlexGrid plain;
  plain.resize(300, 200);
  plain.setCols(3);
  plain.setRows(3);
  plain.setSelectionMode(controls::flexSelectionByRow);
  plain.show();
  plain.setRow(2);
  EXPECT_EQ(testsupport::HighlightedRows(plain), QList<int>{2});
  plain.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
  EXPECT_TRUE(testsupport::FramesCurrentCell(plain));
}

}  // namespace
}  // namespace chosenrow_test

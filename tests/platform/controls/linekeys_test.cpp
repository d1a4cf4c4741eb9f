// Home and End in the lists whose lines she chooses whole (a list of her
// choices, a list that highlights whole lines, the list view, a table view of
// whole lines): End takes her to the last line and Home to the first, from a
// framed line or a chosen one, Ctrl or not, as Down and Up take her to the
// next; a grid she enters cell by cell, and a table she reads along its
// lines, keep them along the line.

#include "platform/controls/linekeys.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/listview.h"
#include "support/chosenlines.h"

namespace linekeys_test {
namespace {

using controls::FlexGrid;

// One kind of list, its lines numbered from 1 as the nurse counts them.
class List {
 public:
  virtual ~List() = default;
  virtual QWidget& widget() = 0;
  // Where her keys go.
  virtual QWidget& keys() = 0;
  virtual void fill(int lines) = 0;
  // The program makes a line current, framed (with the focus) and not chosen.
  virtual void frame(int line) = 0;
  // Her click on a line.
  virtual void click(int line) = 0;
  virtual void hide(int line) = 0;
  // The line framed as current (0: none) and the lines drawn chosen.
  virtual int framed() = 0;
  virtual QList<int> chosen() = 0;
};

// A flex grid's list: of her choices, as the posted charges are (the line
// she chose alone shows chosen, none before she chooses), or one that
// highlights whole lines (flexSelectionByRow: the line her keys are on).
class GridList : public List {
 public:
  explicit GridList(bool choices) {
    if (choices) {
      auto* choice = new controls::ChosenRow(grid_, [] {}, {1});
      QObject::connect(&grid_, &FlexGrid::Click, [choice] { choice->Choose(); });
    } else {
      grid_.setSelectionMode(controls::flexSelectionByRow);
    }
    grid_.resize(400, 300);
    grid_.show();
  }
  FlexGrid& grid() { return grid_; }
  QWidget& widget() override { return grid_; }
  QWidget& keys() override { return *grid_.view(); }
  void fill(int lines) override {
    grid_.Clear();
    grid_.setCols(3);
    grid_.setRows(1);
    grid_.setFixedRows(1);
    for (int i = 1; i <= lines; ++i)
      grid_.AddItem(QStringLiteral("\t%1\tline %2").arg(QChar(QLatin1Char('A' + i - 1))).arg(i));
    if (grid_.Rows() > 1) grid_.setRow(1);
  }
  void frame(int line) override { grid_.setRow(line); }
  void click(int line) override { testsupport::ClickCell(grid_, line, 1); }
  void hide(int line) override { grid_.view()->setRowHidden(line - 1, true); }
  int framed() override { return grid_.Rows() > grid_.FixedRows() ? grid_.Row() : 0; }
  QList<int> chosen() override { return testsupport::HighlightedRows(grid_); }

 private:
  FlexGrid grid_;
};

// Filled by rows of two texts, framed by the program without a choice.
template <class View>
void frameWithoutChoosing(View& view, int line) {
  view.selectionModel()->setCurrentIndex(view.model()->index(line - 1, 0), QItemSelectionModel::NoUpdate);
}
template <class View>
QList<int> selectedLines(View& view) {
  QList<int> lines;
  for (const QModelIndex& i : view.selectionModel()->selectedRows()) lines << i.row() + 1;
  return lines;
}

class ListViewList : public List {
 public:
  ListViewList() {
    view_.AddColumnHeader(QStringLiteral("Code"));
    view_.AddColumnHeader(QStringLiteral("Description"));
    view_.resize(400, 300);
    view_.show();
  }
  QWidget& widget() override { return view_; }
  QWidget& keys() override { return view_; }
  void fill(int lines) override {
    view_.ClearListItems();
    for (int i = 1; i <= lines; ++i) {
      const int row = view_.AddListItem(QString(QChar(QLatin1Char('A' + i - 1))));
      view_.setSubItem(row, 1, QStringLiteral("line %1").arg(i));
    }
  }
  void frame(int line) override { frameWithoutChoosing(view_, line); }
  void click(int line) override {
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {},
                      view_.visualItemRect(view_.topLevelItem(line - 1)).center());
  }
  void hide(int line) override { view_.topLevelItem(line - 1)->setHidden(true); }
  int framed() override { return view_.currentIndex().isValid() ? view_.currentIndex().row() + 1 : 0; }
  QList<int> chosen() override { return selectedLines(view_); }

 private:
  controls::ListView view_;
};

// A table view of whole lines, chosen one at a time (the code search's, the rooms').
class TableList : public List {
 public:
  TableList() {
    view_.setColumnCount(2);
    view_.setSelectionBehavior(QAbstractItemView::SelectRows);
    view_.setSelectionMode(QAbstractItemView::SingleSelection);
    view_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    controls::MoveByLinesOnHomeAndEnd(view_);
    view_.resize(400, 300);
    view_.show();
  }
  QWidget& widget() override { return view_; }
  QWidget& keys() override { return view_; }
  void fill(int lines) override {
    view_.setRowCount(lines);
    for (int r = 0; r < lines; ++r) {
      view_.setItem(r, 0, new QTableWidgetItem(QString(QChar(QLatin1Char('A' + r)))));
      view_.setItem(r, 1, new QTableWidgetItem(QStringLiteral("line %1").arg(r + 1)));
    }
  }
  void frame(int line) override { frameWithoutChoosing(view_, line); }
  void click(int line) override {
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {},
                      view_.visualRect(view_.model()->index(line - 1, 0)).center());
  }
  void hide(int line) override { view_.setRowHidden(line - 1, true); }
  int framed() override { return view_.currentIndex().isValid() ? view_.currentIndex().row() + 1 : 0; }
  QList<int> chosen() override { return selectedLines(view_); }

 private:
  QTableWidget view_;
};

struct Kind {
  const char* what;
  std::function<std::unique_ptr<List>()> make;
};
const Kind kKinds[] = {
    {"a list of her choices", [] { return std::unique_ptr<List>(new GridList(true)); }},
    {"a list that highlights whole lines", [] { return std::unique_ptr<List>(new GridList(false)); }},
    {"the list view", [] { return std::unique_ptr<List>(new ListViewList); }},
    {"a table view of whole lines", [] { return std::unique_ptr<List>(new TableList); }},
};

// The line after the key, framed and chosen, is the one a stated line or as
// Down (for End) or Up (for Home) leaves there, where her key cannot move.
constexpr int kAsTheArrow = -1;

struct Case {
  const char* what;
  int lines;
  QList<int> hidden;
  int chosen;  // her click before; 0: none
  int framed;  // the line the program then frames; 0: where her click left it
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int at;  // the line framed and chosen after the key; 0: none; kAsTheArrow
};

const Case kCases[] = {
    {"a framed line, none chosen, End", 4, {}, 0, 2, Qt::Key_End, {}, 4},
    {"a framed line, none chosen, Home", 4, {}, 0, 3, Qt::Key_Home, {}, 1},
    {"a chosen line, End", 4, {}, 2, 0, Qt::Key_End, {}, 4},
    {"a chosen line, Home", 4, {}, 3, 0, Qt::Key_Home, {}, 1},
    {"the program moved off her line, End: from the framed line", 4, {}, 1, 2, Qt::Key_End, {}, 4},
    {"a chosen line, Ctrl+End", 4, {}, 2, 0, Qt::Key_End, Qt::ControlModifier, 4},
    {"a framed line, none chosen, Ctrl+Home", 4, {}, 0, 3, Qt::Key_Home, Qt::ControlModifier, 1},
    {"End on the keypad", 4, {}, 0, 2, Qt::Key_End, Qt::KeypadModifier, 4},
    {"hidden lines passed over, End", 5, {1, 5}, 0, 3, Qt::Key_End, {}, 4},
    {"hidden lines passed over, Home", 5, {1, 5}, 0, 3, Qt::Key_Home, {}, 2},
    {"her last line, End: she stays on it", 4, {}, 4, 0, Qt::Key_End, {}, 4},
    {"her first line, Home: she stays on it", 4, {}, 1, 0, Qt::Key_Home, {}, 1},
    {"the last line framed, none chosen, End", 4, {}, 0, 4, Qt::Key_End, {}, kAsTheArrow},
    {"the first line framed, none chosen, Home", 4, {}, 0, 1, Qt::Key_Home, {}, kAsTheArrow},
    {"one line, framed, End", 1, {}, 0, 1, Qt::Key_End, {}, kAsTheArrow},
    {"one line, framed, Home", 1, {}, 0, 1, Qt::Key_Home, {}, kAsTheArrow},
    {"one line, hers, End", 1, {}, 1, 0, Qt::Key_End, {}, 1},
    {"an empty list, End", 0, {}, 0, 0, Qt::Key_End, {}, 0},
    {"an empty list, Home", 0, {}, 0, 0, Qt::Key_Home, {}, 0},
};

struct After {
  int framed;
  QList<int> chosen;
};

After press(const Kind& kind, const Case& c, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  const std::unique_ptr<List> list = kind.make();
  list->fill(c.lines);
  for (int line : c.hidden) list->hide(line);
  if (c.chosen) list->click(c.chosen);
  if (c.framed) list->frame(c.framed);
  QTest::keyClick(&list->keys(), key, modifiers);
  return {list->framed(), list->chosen()};
}

TEST(LineKeysTest, HomeAndEndTakeTheFirstAndTheLastLineOfAListOfWholeLines) {
  for (const Kind& kind : kKinds) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
      const After after = press(kind, c, c.key, c.modifiers);
      if (c.at == kAsTheArrow) {
        const After arrow = press(kind, c, c.key == Qt::Key_End ? Qt::Key_Down : Qt::Key_Up, {});
        EXPECT_EQ(after.framed, arrow.framed);
        EXPECT_EQ(after.chosen, arrow.chosen);
        EXPECT_EQ(after.framed, c.framed) << "she stays where she was";
        continue;
      }
      EXPECT_EQ(after.framed, c.at);
      EXPECT_EQ(after.chosen, c.at ? QList<int>{c.at} : QList<int>{});
    }
  }
}

// In a list of her choices, End takes her to the last line, chosen, and her
// next Enter is the window's, on that line; her column stays where it was.
TEST(LineKeysTest, EndChoosesTheLastLineAndTheNextEnterActsOnIt) {
  GridList list(true);
  FlexGrid& grid = list.grid();
  list.fill(3);
  int enters = 0, enteredOn = 0;
  QObject::connect(&grid, &FlexGrid::KeyPress, [&](int& keyAscii) {
    if (keyAscii != 13) return;
    ++enters;
    enteredOn = controls::ChosenRow::Of(grid)->Holds() ? grid.Row() : 0;
  });
  grid.setCurrentCell(1, 2);
  QTest::keyClick(grid.view(), Qt::Key_End);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(list.chosen(), QList<int>{3});
  QTest::keyClick(grid.view(), Qt::Key_Return);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(enteredOn, 3);
  QTest::keyClick(grid.view(), Qt::Key_Home);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 2);
  QTest::keyClick(grid.view(), Qt::Key_Return);
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(enteredOn, 1);

  // From the list's key column, hidden, as well.
  grid.setColWidth(1, 0);
  grid.setCurrentCell(1, 1);
  QTest::keyClick(grid.view(), Qt::Key_End);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(list.chosen(), QList<int>{3});
}

// A grid she enters cell by cell (no choice shown, no whole lines) keeps Home
// and End along her line, and Ctrl with them to the grid's corners.
TEST(LineKeysTest, AGridEnteredCellByCellKeepsHomeAndEndAlongItsLine) {
  FlexGrid grid;
  grid.setCols(5);
  grid.setRows(4);
  grid.setFixedCols(0);
  grid.resize(500, 300);
  grid.show();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row, col;
  };
  grid.setCurrentCell(2, 2);
  const Step steps[] = {
      {Qt::Key_End, {}, 2, 4},
      {Qt::Key_Home, {}, 2, 0},
      {Qt::Key_End, Qt::ControlModifier, 3, 4},
      {Qt::Key_Home, Qt::ControlModifier, 1, 0},
  };
  for (const Step& s : steps) {
    QTest::keyClick(grid.view(), s.key, s.modifiers);
    EXPECT_EQ(grid.Row(), s.row);
    EXPECT_EQ(grid.Col(), s.col);
  }
}

// A table she reads along its lines (a line per exam, a day to a column, two
// fixed columns naming the line, days without a result and the exam's key
// hidden), highlighting her line whole: Home and End go along her line to
// its first and last column on show, her line kept and still drawn chosen;
// Ctrl+Home and Ctrl+End go to its first and last line on show, her column
// kept. Home brings the columns naming her line back into sight.
TEST(LineKeysTest, ATableReadAlongItsLinesTakesHomeAndEndAlongHerLine) {
  FlexGrid grid;
  grid.setSelectionMode(controls::flexSelectionByRow);
  grid.setReadAlongLines(true);
  grid.setCols(12);
  grid.setRows(7);
  grid.setFixedCols(2);
  grid.setColWidth(0, 2000);
  grid.setColWidth(1, 1500);
  for (int c = 2; c < 11; ++c) grid.setColWidth(c, 1200);
  // No result on the first and the last day, and the exam's key.
  for (int c : {2, 10, 11}) grid.setColWidth(c, 0);
  for (int r = 1; r < 7; ++r)
    for (int c = 0; c < 12; ++c) grid.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
  grid.resize(420, 260);
  grid.show();
  grid.view()->setRowHidden(5, true);  // line 6, not on show
  QTableView* view = grid.view();
  QScrollBar* across = view->horizontalScrollBar();

  struct Step {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row, col;
  };
  const Step steps[] = {
      {"End: her line's last day shown", Qt::Key_End, {}, 3, 9},
      {"Home: its first day shown", Qt::Key_Home, {}, 3, 3},
      {"End on the keypad", Qt::Key_End, Qt::KeypadModifier, 3, 9},
      {"End again: she stays", Qt::Key_End, {}, 3, 9},
      {"Ctrl+End: the last line on show, her column kept", Qt::Key_End, Qt::ControlModifier, 5, 9},
      {"Ctrl+Home: the first line, her column kept", Qt::Key_Home, Qt::ControlModifier, 1, 9},
      {"Home", Qt::Key_Home, {}, 1, 3},
      {"Home again: she stays", Qt::Key_Home, {}, 1, 3},
      {"Ctrl+End from the first day", Qt::Key_End, Qt::ControlModifier | Qt::KeypadModifier, 5, 3},
  };
  grid.setCurrentCell(3, 5);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    QTest::keyClick(view, s.key, s.modifiers);
    EXPECT_EQ(grid.Row(), s.row);
    EXPECT_EQ(grid.Col(), s.col);
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{s.row});
    const QRect cell = view->visualRect(view->model()->index(s.row - 1, s.col));
    EXPECT_TRUE(view->viewport()->rect().contains(cell)) << "her cell in sight";
    if (s.key == Qt::Key_End && !s.modifiers) EXPECT_GT(across->value(), 0) << "the table runs past the window";
    if (s.key == Qt::Key_Home && !s.modifiers) EXPECT_EQ(across->value(), 0) << "the line's names in sight";
  }

  // From the exam's key, hidden, as well.
  grid.setCurrentCell(2, 11);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 3);

  // A table without a day shown: Home and End leave her where she was, on no fixed column.
  for (int c = 3; c < 10; ++c) grid.setColWidth(c, 0);
  grid.setCurrentCell(4, 11);
  for (Qt::Key key : {Qt::Key_End, Qt::Key_Home}) {
    QTest::keyClick(view, key);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 11);
  }
}

}  // namespace
}  // namespace linekeys_test

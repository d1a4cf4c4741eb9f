// The floating edit box over an entry grid laid out as the charge entry is.

#include "platform/controls/grideditor.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "platform/controls/flexgrid.h"

namespace {

using controls::FlexGrid;
using controls::GridEditor;

// Columns: 0 "#", 1 department, 2 item code, 3 description (never edited),
// 4 quantity (numeric), 5 unit price, 6 amount (never edited).
class EntryGrid : public ::testing::Test {
 protected:
  // Builds the charge-entry grid: row 0 holds the column captions and row 1 is the single entry
  // line, so grid row 1 is model row 0 of the view. The editor gets its column rules before the
  // first place() puts the box over department.
  void SetUp() override {
    grid.resize(900, 300);
    grid.setFormatString(
        QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "));
    grid.setRows(2);
    grid.setTextMatrix(1, 0, QStringLiteral("1"));
    editor = new GridEditor(&grid);
    // The box never opens on the number, description and amount columns; quantity takes digits,
    // point and slash only; department holds three characters at most and item code eight.
    editor->setExceptedColumns({0, 3, 6});
    editor->setNumericColumns({4});
    editor->setMaxLengths({{1, 3}, {2, 8}});
    // The rules are checked in order: nothing past department without one, nothing from quantity
    // on without a description, and unit price only on an "MD" line. For example, an "LB" line
    // with a description gives false for column 5 and true for column 4.
    editor->canEdit = [this](int row, int col) {
      if (col >= 2 && grid.TextMatrix(row, 1).isEmpty()) return false;  // no department yet
      if (col >= 4 && grid.TextMatrix(row, 3).isEmpty()) return false;  // no item yet
      return col != 5 || grid.TextMatrix(row, 1) == QLatin1String("MD");
    };
    // This is where Enter ends a line: column 5 on a doctor's line, column 4 otherwise.
    editor->lastEditableColumn = [this](int row) { return grid.TextMatrix(row, 1) == QLatin1String("MD") ? 5 : 4; };
    // Each step is logged as "column:text" so tests can check which steps ran. Returning false
    // keeps the box and its text on the cell, and the cell is left unwritten.
    editor->onEnter = [this](int row, int col, const QString& text) {
      steps << QStringLiteral("%1:%2").arg(col).arg(text);
      if (col == 1) {
        if (text != QLatin1String("LB") && text != QLatin1String("MD")) return false;  // refused: stays
        grid.setTextMatrix(row, 1, text);
      } else if (col == 2) {
        // An item code fills the description and a unit price of 100; the description is what
        // unlocks quantity in canEdit.
        grid.setTextMatrix(row, 2, text);
        grid.setTextMatrix(row, 3, QStringLiteral("ITEM ") + text);
        grid.setTextMatrix(row, 5, QStringLiteral("100"));
      } else if (col == 4) {
        grid.setTextMatrix(row, 4, text);
        // The amount is quantity times 100, so "2" gives 200.
        grid.setTextMatrix(row, 6, QString::number(text.toDouble() * 100));
      } else {
        grid.setTextMatrix(row, col, text);
      }
      return true;
    };
    // A new line is added only when the last line has a quantity and a positive amount. With
    // Rows() at 2, AddItem("2") adds row 2 numbered "2".
    editor->beforeAdvance = [this](int row) {
      const bool complete = !grid.TextMatrix(row, 4).isEmpty() && grid.TextMatrix(row, 6).toDouble() > 0;
      if (complete && row == grid.Rows() - 1) grid.AddItem(QString::number(grid.Rows()));
    };
    grid.show();
    grid.setCurrentCell(1, 1);
    editor->place();
  }

  // Keys go to the box itself, not to the grid.
  void type(const QString& keys) { QTest::keyClicks(editor, keys); }
  void press(Qt::Key key) { QTest::keyClick(editor, key); }
  std::pair<int, int> cell() const { return {grid.Row(), grid.Col()}; }

  FlexGrid grid;
  GridEditor* editor = nullptr;
  QStringList steps;
};

TEST_F(EntryGrid, BoxLiesOverTheCurrentCellWithItsText) {
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->objectName(), QStringLiteral("txtEntry"));
  // The current cell (1, 1) is model index (0, 1), because row 0 is the caption row.
  const QRect cellRect = grid.view()->visualRect(grid.view()->model()->index(0, 1));
  EXPECT_EQ(editor->geometry(), cellRect);
  grid.setTextMatrix(1, 1, QStringLiteral("LB"));
  // place() reads the cell again, so text written after the first placing shows up.
  editor->place();
  EXPECT_EQ(editor->text(), QStringLiteral("LB"));
  EXPECT_EQ(editor->selectedText(), QStringLiteral("LB")) << "the text is selected so typing replaces it";
}

TEST_F(EntryGrid, EnterWalksTheLineSkippingReadOnlyColumnsAndAddsTheNextRow) {
  // Here is the whole walk: "LB" is accepted and the box goes to column 2. "CBC001" goes to column
  // 4, since column 3 is excepted. "2" at column 4, the last editable column of an LB line, makes
  // the amount 200. beforeAdvance then adds row 2, and the box opens empty at (2, 1).
  type(QStringLiteral("lb"));
  EXPECT_EQ(editor->text(), QStringLiteral("LB")) << "codes are upper-cased as typed";
  press(Qt::Key_Return);
  EXPECT_EQ(cell(), std::make_pair(1, 2));
  type(QStringLiteral("cbc001"));
  press(Qt::Key_Return);
  EXPECT_EQ(cell(), std::make_pair(1, 4)) << "the description is skipped";
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("CBC001"));
  type(QStringLiteral("2x"));
  EXPECT_EQ(editor->text(), QStringLiteral("2")) << "the quantity takes no letters";
  press(Qt::Key_Return);
  EXPECT_EQ(grid.Rows(), 3) << "a complete line adds the next";
  EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
  EXPECT_EQ(cell(), std::make_pair(2, 1));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QString());
  EXPECT_EQ(steps, (QStringList{QStringLiteral("1:LB"), QStringLiteral("2:CBC001"), QStringLiteral("4:2")}));
}

TEST_F(EntryGrid, RefusedStepStaysOnTheCell) {
  // "ZZ" is neither LB nor MD, so onEnter refuses it.
  type(QStringLiteral("zz"));
  press(Qt::Key_Return);
  EXPECT_EQ(cell(), std::make_pair(1, 1));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("ZZ"));
  EXPECT_EQ(grid.TextMatrix(1, 1), QString());
}

TEST_F(EntryGrid, TypingFollowsTheColumnsRules) {
  struct Case {
    int col;
    const char* typed;
    const char* shown;
  };
  // An MD line with a description makes every column from 1 to 5 editable here, column 3 aside.
  grid.setTextMatrix(1, 1, QStringLiteral("MD"));
  grid.setTextMatrix(1, 3, QStringLiteral("DOCTOR'S FEE"));
  const Case cases[] = {
      {1, "abcd", "ABC"},             // upper-cased, three at most
      {2, "abcdefghij", "ABCDEFGH"},  // eight at most
      {4, "1.5/2a-", "1.5/2"},        // digits, point and slash only
      {5, "12.50", "12.50"},          // unit price of a doctor's line
  };
  for (const Case& c : cases) {
    // Moving the column moves the box with it; the box is empty at each new cell, so each case
    // types into a fresh box.
    grid.setCol(c.col);
    ASSERT_TRUE(editor->isVisible()) << c.col;
    type(QString::fromLatin1(c.typed));
    EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown)) << c.col;
  }
}

TEST_F(EntryGrid, CellsThatMayNotBeEditedTakeNoBox) {
  grid.setCol(2);  // item code before a department
  EXPECT_FALSE(editor->isVisible());
  grid.setTextMatrix(1, 1, QStringLiteral("LB"));
  grid.setCol(4);  // quantity before an item
  EXPECT_FALSE(editor->isVisible());
  grid.setTextMatrix(1, 3, QStringLiteral("CBC"));
  grid.setCol(3);  // the description itself
  EXPECT_FALSE(editor->isVisible());
  // On an LB line, canEdit refuses unit price.
  grid.setCol(5);  // unit price of a line that is no doctor's fee
  EXPECT_FALSE(editor->isVisible());
  grid.setCol(4);
  EXPECT_TRUE(editor->isVisible());
}

TEST_F(EntryGrid, F3EmptiesRowOneAndRemovesOtherRowsWithoutRenumbering) {
  // Rows now run 1 to 4, and Rows() is 5.
  for (int r = 2; r <= 4; ++r) grid.AddItem(QStringLiteral("%1\tLB\tC%1\tITEM\t1\t100\t100").arg(r));
  grid.setTextMatrix(1, 1, QStringLiteral("LB"));
  grid.setCurrentCell(3, 1);
  // F3 on row 3 removes it, so Rows() drops to 4, and the former row 4 moves up with its number
  // "4" unchanged.
  press(Qt::Key_F3);
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("C2"));
  EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("4")) << "the former row 4 keeps its number";
  EXPECT_EQ(cell(), std::make_pair(3, 1)) << "the box goes to column 1 of the last row";
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("LB"));

  grid.setCurrentCell(1, 1);
  // Row 1 is never removed: F3 only empties its cells, apart from the number.
  press(Qt::Key_F3);
  EXPECT_EQ(grid.Rows(), 4) << "row 1 stays";
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
  EXPECT_EQ(grid.TextMatrix(1, 1), QString());
}

TEST_F(EntryGrid, ArrowsHomeAndEndMoveTheBox) {
  grid.AddItem(QStringLiteral("2\tLB\tC2\tITEM\t1\t100\t100"));
  grid.setTextMatrix(1, 1, QStringLiteral("LB"));
  grid.setTextMatrix(1, 3, QStringLiteral("ITEM"));
  // Down keeps the column and shows the new cell's text.
  press(Qt::Key_Down);
  EXPECT_EQ(cell(), std::make_pair(2, 1));
  EXPECT_EQ(editor->text(), QStringLiteral("LB"));
  press(Qt::Key_Down);  // already the last row
  EXPECT_EQ(cell(), std::make_pair(2, 1));
  // These are the moves the test pins down: End steps from 1 to 2 and then to 4, and Home comes
  // back to 2.
  press(Qt::Key_End);
  EXPECT_EQ(cell(), std::make_pair(2, 2));
  press(Qt::Key_End);
  EXPECT_EQ(cell(), std::make_pair(2, 4)) << "End passes over the description";
  press(Qt::Key_Home);
  EXPECT_EQ(cell(), std::make_pair(2, 2));
  press(Qt::Key_Up);
  EXPECT_EQ(cell(), std::make_pair(1, 2));
  press(Qt::Key_Up);  // row 1 is the first
  EXPECT_EQ(cell(), std::make_pair(1, 2));
}

TEST_F(EntryGrid, UpAndDownAskTheWindowsRuleFirst) {
  grid.AddItem(QStringLiteral("2\tLB\tC2\tITEM\t1\t100\t100"));
  grid.AddItem(QStringLiteral("3\tLB\tC3\tITEM\t1\t100\t100"));
  QList<std::pair<int, int>> asked;
  // The rule is asked with the target cell before Up or Down moves. Refusing row 3 blocks Down
  // from row 2.
  editor->mayMoveTo = [&asked](int row, int col) {
    asked << std::make_pair(row, col);
    return row != 3;
  };
  grid.setTextMatrix(1, 1, QStringLiteral("LB"));
  grid.setCurrentCell(2, 2);
  editor->place();
  type(QStringLiteral("x9"));
  press(Qt::Key_Down);  // refused: nothing happens
  EXPECT_EQ(cell(), std::make_pair(2, 2));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("X9")) << "what was typed stays in the box";
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("C2"));
  press(Qt::Key_Up);
  EXPECT_EQ(cell(), std::make_pair(1, 2));
  // The box opens on row 1's empty item code.
  EXPECT_EQ(editor->text(), QString());
  press(Qt::Key_Up);  // row 1 is the first: not even asked
  // Only two calls: Up from row 1 never asks the rule.
  EXPECT_EQ(asked, (QList<std::pair<int, int>>{{3, 2}, {1, 2}}));
}

TEST_F(EntryGrid, KeysInTheBoxDoNotReachTheGrid) {
  int gridKeys = 0;
  // KeyDown counts every key the grid itself receives.
  QObject::connect(&grid, &FlexGrid::KeyDown, [&](int&, int) { ++gridKeys; });
  type(QStringLiteral("LB"));
  press(Qt::Key_F3);
  press(Qt::Key_Escape);
  EXPECT_EQ(gridKeys, 0);
}

// Her keys on the grid itself while the box is hidden (a window hid it, or
// she came back into the grid by Tab): an editable cell takes them as the box
// would; a key the cell does not take opens nothing and moves her nowhere.
TEST_F(EntryGrid, HerKeysOnTheGridOpenTheHiddenBoxOverAnEditableCell) {
  // One case per key sent to the grid while the box is hidden; "opens" and "holds" describe the
  // box afterwards.
  struct Case {
    const char* name;
    int col;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;  // what the key types
    bool opens;
    const char* holds;  // the box's text after the key
    bool gridHears;     // the key went on to the grid
  };
  const Case cases[] = {
      {"a letter on the department", 1, Qt::Key_R, Qt::NoModifier, "r", true, "R", false},
      {"a digit on the item code", 2, Qt::Key_5, Qt::NoModifier, "5", true, "5", false},
      {"a letter on the quantity, which takes none", 4, Qt::Key_X, Qt::NoModifier, "x", false, "", false},
      {"a digit on the quantity", 4, Qt::Key_3, Qt::NoModifier, "3", true, "3", false},
      {"Enter on the item code", 2, Qt::Key_Return, Qt::NoModifier, "\r", true, "C1", false},
      {"F2 on the quantity", 4, Qt::Key_F2, Qt::NoModifier, "", true, "2", false},
      {"a letter on the description, where no box opens", 3, Qt::Key_I, Qt::NoModifier, "i", false, "", false},
      {"Enter on the unit price of a line that is no doctor's", 5, Qt::Key_Return, Qt::NoModifier, "\r", false, "",
       true},
      {"Ctrl with a letter", 1, Qt::Key_R, Qt::ControlModifier, "\x12", false, "", true},
  };
  // Row 1 gets a department, an item and a quantity, so columns 1, 2 and 4 are editable, while 3
  // and 5 (an LB line) are not.
  grid.setTextMatrix(1, 1, QStringLiteral("LB"));
  grid.setTextMatrix(1, 2, QStringLiteral("C1"));
  grid.setTextMatrix(1, 3, QStringLiteral("ITEM C1"));
  grid.setTextMatrix(1, 4, QStringLiteral("2"));
  // A second line whose description a search of the grid would find.
  grid.AddItem(QStringLiteral("2\tLB\tC2\tITEM C2\t1\t100\t100"));
  // The window must be active for focus to land on the view and then on the box.
  grid.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.setCurrentCell(1, c.col);
    // The box is hidden and focus put on the grid's view, as after a window hid it or after Tab.
    editor->dismiss();
    grid.view()->setFocus();
    ASSERT_TRUE(editor->isHidden());
    int gridKeys = 0;
    // Connected per case and disconnected after the key, so each count belongs to one key.
    const auto heard = QObject::connect(&grid, &FlexGrid::KeyDown, [&](int&, int) { ++gridKeys; });
    const QString text = QString::fromLatin1(c.text);
    // The key carries its text, because what it types decides whether the box opens. Enter and F2
    // open the box with the cell's own text ("C1", "2").
    QTest::sendKeyEvent(QTest::KeyAction::Click, grid.view(), c.key, text, c.mods);
    QObject::disconnect(heard);
    EXPECT_EQ(editor->isVisible(), c.opens);
    EXPECT_EQ(cell(), std::make_pair(1, c.col)) << "the key does not move her cell";
    if (c.opens) {
      EXPECT_EQ(editor->text(), QString::fromLatin1(c.holds));
      EXPECT_EQ(editor->geometry(), grid.view()->visualRect(grid.view()->model()->index(0, c.col)));
      EXPECT_TRUE(editor->hasFocus()) << "her next key goes into the box";
    }
    EXPECT_EQ(gridKeys > 0, c.gridHears);
  }
  // Opening the box only shows the cell's text; nothing is written back or stepped.
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("LB")) << "a key that opens the box writes no cell";
  EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("2"));
  EXPECT_TRUE(steps.isEmpty()) << "opening the box runs no step";
}

TEST_F(EntryGrid, WithoutAStepEnterWritesTheCell) {
  // Without onEnter, Enter writes the typed text into the cell itself and moves on to the next
  // column.
  editor->onEnter = nullptr;
  type(QStringLiteral("xr"));
  press(Qt::Key_Return);
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("XR"));
  EXPECT_EQ(cell(), std::make_pair(1, 2));
}

}  // namespace

namespace grideditor_esc {

// Esc in the edit box of an entry grid: a dialog's Exit takes it; a dialog
// without one has it itself (here: rejected, its own way out); a window that
// is no dialog leaves it with the box. The grid never acts on it.
TEST(GridEditorEsc, EscInTheBoxGoesToTheDialogNotToTheGrid) {
  // One case per window kind; "done" is what Esc should set off, empty for none.
  struct Case {
    const char* name;
    bool dialog;
    const char* way;  // the button's caption
    const char* done;
  };
  const Case cases[] = {{"dialog with Exit", true, "&Exit", "exit"},
                        {"dialog with Close", true, "&Close", "reject"},
                        {"window", false, "&Exit", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The grid, the button and the editor are all children of the window, so each case frees them
    // with it.
    std::unique_ptr<QWidget> window = c.dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* grid = new FlexGrid(window.get());
    grid->setFormatString(QStringLiteral("<# |<Code|<Remarks"));
    grid->setRows(2);
    layout->addWidget(grid);
    auto* way = new QPushButton(QLatin1String(c.way), window.get());
    layout->addWidget(way);
    QStringList done;
    int gridKeys = 0;
    // Clicking the button logs "exit", and a dialog's rejection logs "reject", so the test sees
    // which of the two Esc set off.
    QObject::connect(way, &QPushButton::clicked, [&done] { done << QStringLiteral("exit"); });
    if (auto* d = qobject_cast<QDialog*>(window.get()))
      QObject::connect(d, &QDialog::rejected, [&done] { done << QStringLiteral("reject"); });
    QObject::connect(grid, &FlexGrid::KeyDown, [&gridKeys](int&, int) { ++gridKeys; });
    auto* editor = new GridEditor(grid);
    window->show();
    grid->setCurrentCell(1, 1);
    editor->place();
    QTest::keyClicks(editor, QStringLiteral("LB"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // An empty "done" expects nothing at all, as in the plain window.
    EXPECT_EQ(done, *c.done ? QStringList{QLatin1String(c.done)} : QStringList{});
    EXPECT_EQ(gridKeys, 0);
  }
}

}  // namespace grideditor_esc

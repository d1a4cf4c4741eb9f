#pragma once
// The floating edit box of the entry grids: one text box laid over the grid's
// current cell, the only way to type into a cell. Enter runs the window's step
// for the column and, when the step accepts, moves on to the next editable
// cell; typed letters arrive upper-cased (numeric columns take only their
// keys); F3 deletes the current row; Up, Down, Home and End move the cell
// (Up and Down only where the window's mayMoveTo agrees); Esc presses the
// dialog's Cancel or Exit (forms::CancelButton), or else goes to the dialog
// itself, and never reaches the grid; Tab and Shift+Tab go on to the control
// after or before the grid. The box is hidden whenever no cell is being edited;
// while it stands open, the grid taking the focus hands it on to the box (Tab
// into the grid, the window giving the grid the focus back), so the caret
// shows where her keys go. While it is hidden and her keys are on an editable
// cell of the grid, the cell still takes them: a character typed opens the
// box over it holding that character (as typed into the box), and Enter or F2
// open it holding the cell's text.
//
//   auto* txtEntry = new controls::GridEditor(mshflexEntry);   // objectName "txtEntry"
//   txtEntry->setExceptedColumns({0, 3, 6});
//   txtEntry->setNumericColumns({4});
//   txtEntry->setMaxLengths({{1, 3}, {2, 8}});
//   txtEntry->canEdit = [this](int row, int col) { return col < 2 || !grid->TextMatrix(row, 1).isEmpty(); };
//   txtEntry->onEnter = [this](int row, int col, const QString& text) { return DepartmentStep(row, text); };
//   txtEntry->beforeAdvance = [this](int row) { if (CompleteRow(row)) AddRow(row); };
//   txtEntry->mayMoveTo = [this](int row, int col) { return col < 2 || !grid->TextMatrix(row, 1).isEmpty(); };
//   txtEntry->place();

#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <functional>

namespace controls {

class FlexGrid;

class GridEditor : public QLineEdit {
  Q_OBJECT
 public:
  explicit GridEditor(FlexGrid* grid, const QString& objectName = QStringLiteral("txtEntry"));

  FlexGrid* grid() const { return grid_; }

  // Columns that never take the box (besides fixed and hidden ones).
  void setExceptedColumns(const QSet<int>& cols) { excepted_ = cols; }
  const QSet<int>& exceptedColumns() const { return excepted_; }
  bool isExcepted(int col) const { return excepted_.contains(col); }
  // Columns that take only Backspace and the characters of numericKeys.
  void setNumericColumns(const QSet<int>& cols) { numeric_ = cols; }
  QString numericKeys = QStringLiteral("0123456789./");
  // Longest text by column; a column not listed has no limit.
  void setMaxLengths(const QHash<int, int>& lengths) { maxLengths_ = lengths; }
  // Letters typed in the other columns arrive in capitals.
  bool upperCase = true;
  // F3 deletes the current row (turn off when the window handles F3 itself).
  bool f3DeletesRow = true;

  // A further rule of the window: may (row, col) take the box now?
  std::function<bool(int row, int col)> canEdit;
  // Enter on a cell: the column's step. True moves on; false stays on the cell
  // (the step has shown its message and set the box's text as it wants; then refused()).
  // Without a step the text is written into the cell and the box moves on.
  std::function<bool(int row, int col, const QString& text)> onEnter;
  // Runs first when the box moves on from `row` (a complete row adds the next one).
  std::function<void(int row)> beforeAdvance;
  // The last column of a line that Enter moves along; after it the box goes to
  // the first editable column of the next row. Default: the last editable column.
  std::function<int(int row)> lastEditableColumn;
  // Up and Down: may the box go from the current cell to the same column of
  // `row` (the line above or below)? Refused, nothing happens: the box stays
  // over its cell with what was typed in it. Without a rule every move is made.
  std::function<bool(int row, int col)> mayMoveTo;
  // F3: empties or removes the row. Default: the first data row is emptied
  // (all but its fixed columns), any other row removed.
  std::function<void(int row)> deleteRow;

  // May the box go over this cell: not fixed, not hidden, not excepted, and canEdit agrees.
  bool isEditable(int row, int col) const;
  // The nearest editable column left or right of `col` in `row`; -1 when none.
  int editableColumnLeft(int row, int col) const;
  int editableColumnRight(int row, int col) const;

  // Lays the box over the current cell with its text, all selected, and gives
  // it the focus; hides it when the cell may not be edited.
  void place();
  // Moves on from the current cell as an accepted Enter does.
  void advance();
  // F3: deletes the current row and goes to the first column of the last row.
  void deleteCurrentRow();
  // Hides and empties the box.
  void dismiss();
  // After a step refused her Enter, her next keys reach the line's cell: a
  // box the step hid is laid over the current cell again (the cell's text,
  // as cell entry lays it), and the box takes the focus with what it holds
  // chosen, so that the key she types next replaces it. Where the cell takes
  // no box, the grid takes the focus on it.
  void refused();

 Q_SIGNALS:
  // The box lies over (row, col) (after every place()).
  void Placed(int row, int col);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab leave the grid, as from the grid itself: the box is no
  // stop of its own, and stays over its cell with what was typed in it. With
  // no other control to go to, the focus stays in the box.
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key on the grid while the box is hidden: true when it opened the box.
  bool opensOnKey(QKeyEvent& key);
  void enter();
  // Up and Down: the line `row` becomes current when the window's rule lets it.
  void moveToRow(int row);
  void reposition();
  FlexGrid* grid_;
  QSet<int> excepted_;
  QSet<int> numeric_;
  QHash<int, int> maxLengths_;
};

}  // namespace controls

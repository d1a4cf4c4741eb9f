/*
 * Drives entry in a request grid. The GridEditor box sits on the current FlexGrid cell, and its
 * key presses are filtered here. On Enter the typed text goes through the column's Rule, or
 * straight into the cell when no rule is set, and then the box moves on. Init lays out the grid
 * from the RequestGridLayout, Start puts the box on row 1's code column, and MoveOn and LeaveCell
 * append a numbered row through AddRow once the current row is complete. StatBypassCashBasis is
 * read at each key and changes skip slot 5, the last entry column and the add-row threshold;
 * LayOutRequestWindow builds the controls that a request window passes to this grid.
 */
#include "pharmacy/requestentrygrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>

#include "core/modGlobals.h"
#include "platform/controls/entryrows.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/widgets.h"
#include "platform/forms/keys.h"
#include "platform/forms/trap.h"

namespace pharmacy {

// Pads the layout's per-column vectors to `columns` so lookups by column index stay in range: a
// missing width becomes -1 (the grid's width is left alone), a length 0 (not passed to the
// editor), a numeric flag false.
RequestEntryGrid::RequestEntryGrid(controls::FlexGrid* grid, controls::GridEditor* editor, QLabel* prompt,
                                   QObject* parent, RequestGridLayout layout)
    : QObject(parent), grid_(grid), editor_(editor), prompt_(prompt), layout_(std::move(layout)) {
  layout_.widths.resize(layout_.columns, -1);
  layout_.columnLength.resize(layout_.columns, 0);
  layout_.numericColumns.resize(layout_.columns, false);
  // The editor asks mayTakeBox before it lands on any cell, so skipped columns and cells waiting
  // for a description never get the box.
  editor_->canEdit = [this](int row, int column) { return mayTakeBox(row, column); };
  // The engine's own keys come first (eventFilter); the box keeps its typing filter.
  editor_->installEventFilter(this);
  // Leaving a cell dismisses the box and may append a row; an exception there is trapped instead
  // of leaving the signal handler.
  connect(grid_, &controls::FlexGrid::LeaveCell, this, [this] { forms::Trapped([this] { LeaveCell(); }); });
  // The prompt follows the column the box is in: as she types, and whenever
  // the box comes to a cell (it may come with the text it had, and say nothing).
  connect(editor_, &QLineEdit::textChanged, this, [this] { showPrompt(grid_->Col()); });
  connect(editor_, &controls::GridEditor::Placed, this, [this](int, int column) { showPrompt(column); });
  // Pasted text passes the same filter as typed keys.
  connect(editor_, &QLineEdit::textEdited, this, [this] { clean(); });
}

void RequestEntryGrid::SetRule(int column, Rule rule) { rules_.insert(column, std::move(rule)); }

// F3 is taken from the editor (f3DeletesRow off) and caught in the window's key preview instead:
// an unshifted F3 is zeroed so nothing else acts on it, and deleteAction runs. F3 with Shift, Ctrl
// or Alt passes through untouched.
void RequestEntryGrid::InstallWindowKeys(QWidget* window, std::function<void()> deleteAction) {
  editor_->f3DeletesRow = false;
  if (layout_.dropApostrophe) forms::DiscardApostrophe(window);
  forms::On(forms::KeyEvents::preview(window), &forms::KeyEvents::KeyDown, this,
            [deleteAction = std::move(deleteAction)](int& KeyCode, int Shift) {
              if (KeyCode != forms::vbKeyF3 || Shift != 0) return;
              KeyCode = 0;
              deleteAction();
            });
}

// --- Opening ---------------------------------------------------------------------------

void RequestEntryGrid::Init() {
  // RowCounter restarts at 1 for the single data row. Lengths, numeric flags and skip slots are
  // copied from the layout because onKey rewrites SkipColumns[5].
  RowCounter = 1;
  ColumnLength = layout_.columnLength;
  NumericColumns = layout_.numericColumns;
  SkipColumns = layout_.skipColumns;
  applyLengths();
  grid_->setRedraw(false);
  grid_->setCols(layout_.initialColumns);
  grid_->Clear();
  grid_->setFormatString(layout_.formatString);
  grid_->setCols(layout_.columns);
  grid_->setRows(2);
  grid_->setFixedRows(1);
  grid_->setFixedCols(1);
  grid_->setTextMatrix(1, 0, QStringLiteral("1"));
  for (int c = 0; c < layout_.columns; ++c)
    if (layout_.widths[c] >= 0) grid_->setColWidth(c, layout_.widths[c]);
  // The stat column's heading and width are set after the general widths, so they win over any
  // width the layout gave that column.
  if (layout_.statColumn >= 0) {
    grid_->setTextMatrix(0, layout_.statColumn, layout_.statHeading);
    grid_->setColWidth(layout_.statColumn, layout_.statWidth);
  }
  grid_->setRedraw(true);
}

void RequestEntryGrid::Start() {
  grid_->setCurrentCell(1, layout_.codeColumn);
  if (prompt_) prompt_->setText(layout_.startPrompt);
  // The prompt is set again after placing, because placing can reach showPrompt through Placed and
  // overwrite the start prompt with the code column's prompt.
  PutTextBox(layout_.codeColumn, 1);
  if (prompt_) prompt_->setText(layout_.startPrompt);
}

// --- Row routines ----------------------------------------------------------------------

void RequestEntryGrid::PutTextBox(int column, int row) {
  // Off the current cell, moving there is enough because the box follows the current cell. Only on
  // the current cell is the box placed directly, and only where mayTakeBox allows.
  if (row != grid_->Row() || column != grid_->Col()) {
    grid_->setCurrentCell(row, column);  // the box follows the cell by itself
    return;
  }
  if (mayTakeBox(row, column)) editor_->place();
}

bool RequestEntryGrid::ExcemptCol(int column) const {
  const int row = grid_->Row();
  // On a current row whose code is "00" no column is skipped. Otherwise a column is skipped when
  // any of the seven SkipColumns slots (0 to 6) holds it; under the bypass slot 5 holds the stat
  // column, so Enter passes over it.
  if (row >= 1 && row < grid_->Rows() && Cell(row, layout_.codeColumn) == QLatin1String("00")) return false;
  for (int slot = 0; slot <= 6; ++slot)
    if (SkipColumns[slot] == column) return true;
  return false;
}

// Rows outside 1 to Rows-1 are never complete. Text is not trimmed here, so a cell holding only a
// space counts as filled.
bool RequestEntryGrid::CompleteRow(int row) const {
  if (row < 1 || row >= grid_->Rows()) return false;
  for (int c : layout_.completeColumns)
    if (Cell(row, c).isEmpty()) return false;
  return true;
}

void RequestEntryGrid::AddRow(int row) {
  // The appended row is numbered RowCounter + 1, and the counter grows only when a row was
  // actually added. Example: counter 2, row 2 complete, so a row numbered 3 appears and the
  // counter becomes 3.
  const QString number = QString::number(RowCounter + 1);
  if (controls::AppendRowWhenComplete(*grid_, row, [this](int r) { return CompleteRow(r); }, number)) ++RowCounter;
}

// A row is removed only when there are at least two data rows and it is not the last one. The last
// row and a lone row are emptied instead. RowCounter and the numbering are left as they are.
void RequestEntryGrid::DeleteRow() {
  editor_->clear();
  const int row = grid_->Row();
  if (grid_->Rows() >= 3 && row != grid_->Rows() - 1) {
    grid_->RemoveItem(row);
  } else {
    for (int c = 1; c < grid_->Cols(); ++c) grid_->setTextMatrix(row, c, QString());
  }
  const int last = grid_->Rows() - 1;
  // When the current cell is already the last row's code column, EnterCell lays the box again
  // directly; otherwise the move to that cell brings the box along.
  if (grid_->Row() == last && grid_->Col() == layout_.codeColumn)
    EnterCell();
  else
    grid_->setCurrentCell(last, layout_.codeColumn);
}

// Codes are compared trimmed on every data row except the current one, so the row being typed
// never matches itself.
bool RequestEntryGrid::Check_Code(const QString& code) const {
  const QString wanted = code.trimmed();
  for (int r = 1; r < grid_->Rows(); ++r)
    if (r != grid_->Row() && Cell(r, layout_.codeColumn).trimmed() == wanted) return true;
  return false;
}

bool RequestEntryGrid::QualifiedRow(int row) const {
  return controls::RowHasEntries(*grid_, row, 1, layout_.columns - 1);
}

// With more than one data row, the row is removed, RowCounter is lowered and the box takes the
// text of the cell now current. A lone row is emptied instead. Either way the box is hidden and
// the rows are renumbered.
void RequestEntryGrid::RemoveRowAndRenumber(int row) {
  if (grid_->Rows() > 2) {
    grid_->RemoveItem(row);
    --RowCounter;
    editor_->setText(Cell(grid_->Row(), grid_->Col()));
  } else {
    editor_->clear();
    for (int c = 1; c < grid_->Cols(); ++c) grid_->setTextMatrix(row, c, QString());
  }
  editor_->hide();
  controls::RenumberRows(*grid_);
}

// --- Moving the box ---------------------------------------------------------------------

void RequestEntryGrid::EnterCell() {
  // The box gets the current ColumnLength and NumericColumns before it is placed.
  applyLengths();
  PutTextBox(grid_->Col(), grid_->Row());
}

void RequestEntryGrid::LeaveCell() {
  editor_->dismiss();
  const int row = grid_->Row();
  // A row is appended only when the cell left is a visible column (below hiddenFrom) and the row
  // is complete.
  if (grid_->Col() < layout_.hiddenFrom && CompleteRow(row)) AddRow(row);
}

QString RequestEntryGrid::DefaultStat() const {
  return modGlobals::StatBypassCashBasis ? QStringLiteral("Y") : QStringLiteral("N");
}

int RequestEntryGrid::LastEntryColumn() const {
  return modGlobals::StatBypassCashBasis ? layout_.lastColumnBypass : layout_.lastColumn;
}

void RequestEntryGrid::MoveOn(int row, int column) {
  // The bypass switches both the add-row threshold and the last entry column. Enter on the last
  // entry column goes to the code column of the next row, or stays on the row when it is the
  // grid's last. Elsewhere the box goes to the next column not skipped, and stays put when none is
  // found.
  const int addBelow = modGlobals::StatBypassCashBasis ? layout_.addRowBelowBypass : layout_.addRowBelow;
  if (CompleteRow(row) && column < addBelow) AddRow(row);
  if (column == LastEntryColumn()) {
    const int next = row < grid_->Rows() - 1 ? row + 1 : row;
    grid_->setCurrentCell(next, layout_.codeColumn);
  } else {
    const int next =
        controls::NextColumnNotSkipped(column, grid_->Cols() - 1, [this](int c) { return ExcemptCol(c); });
    if (next >= 0) grid_->setCol(next);
  }
}

// --- Cells ------------------------------------------------------------------------------------

QString RequestEntryGrid::Cell(int row, int column) const { return grid_->TextMatrix(row, column); }
void RequestEntryGrid::SetCell(int row, int column, const QString& text) { grid_->setTextMatrix(row, column, text); }
double RequestEntryGrid::Number(int row, int column) const { return forms::Val(Cell(row, column)); }

// --- Private -----------------------------------------------------------------------------------

void RequestEntryGrid::showPrompt(int column) {
  const auto it = layout_.prompts.constFind(column);
  // A column with no prompt in the layout leaves the label as it was.
  if (it != layout_.prompts.constEnd() && prompt_) prompt_->setText(*it);
}

// The header row, column 0, cells outside the grid and skipped columns never take the box. With
// boxNeedsDescription, columns right of the code wait until the row's description holds text.
bool RequestEntryGrid::mayTakeBox(int row, int column) const {
  if (row < 1 || row >= grid_->Rows() || column < 1 || column >= grid_->Cols()) return false;
  if (ExcemptCol(column)) return false;
  if (!layout_.boxNeedsDescription) return true;
  return !(column > layout_.codeColumn && Cell(row, layout_.descriptionColumn).isEmpty());
}

void RequestEntryGrid::applyLengths() {
  QHash<int, int> lengths;
  QSet<int> numeric;
  for (int c = 0; c < layout_.columns; ++c) {
    if (c < ColumnLength.size() && ColumnLength[c] > 0) lengths.insert(c, ColumnLength[c]);
    if (c < NumericColumns.size() && NumericColumns[c]) numeric.insert(c);
  }
  editor_->setMaxLengths(lengths);
  editor_->setNumericColumns(numeric);
}

void RequestEntryGrid::clean() {
  const QString text = editor_->text();
  QString kept;
  const bool numeric = NumericColumns.value(grid_->Col());
  for (QChar ch : text) {
    if (ch == QLatin1Char('\'') && layout_.dropApostrophe) continue;
    // A numeric column keeps only characters 46 to 57, that is '.', '/' and the digits; text in
    // other columns is upper-cased. Apostrophes are dropped only when the layout asks for it.
    if (numeric && !(ch.unicode() >= 46 && ch.unicode() <= 57)) continue;
    kept += numeric ? ch : ch.toUpper();
  }
  if (kept != text) {
    // The cursor moves back by the number of characters removed, and never below 0. Example:
    // "12a3" typed into a numeric column with the cursor at 4 becomes "123" with the cursor at 3.
    const int cursor = editor_->cursorPosition() - int(text.size() - kept.size());
    editor_->setText(kept);
    editor_->setCursorPosition(std::max(0, cursor));
  }
}

// Without a rule the text is stored as typed and accepted. With a rule, storing the cell is left
// to the rule, and an exception is trapped and counts as a refusal.
bool RequestEntryGrid::runRule(int row, int column, const QString& text) {
  const auto it = rules_.constFind(column);
  if (it == rules_.constEnd()) {
    SetCell(row, column, text);
    return true;
  }
  const Rule rule = *it;
  bool accepted = false;
  forms::Trapped([&] { accepted = rule(row, text); });
  return accepted;
}

bool RequestEntryGrid::onKey(int key) {
  // Only Enter, the arrows, Home and End are taken here. Any other key returns false and reaches
  // the box's own typing filter.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      break;
    default:
      return false;
  }
  // Slot 5 is set again from the bypass flag at every handled key, so a change of
  // StatBypassCashBasis shows at the next key.
  SkipColumns[5] = modGlobals::StatBypassCashBasis ? layout_.statColumn : layout_.slot5Normal;
  const int row = grid_->Row();
  const int column = grid_->Col();
  auto enterNow = [this] {
    applyLengths();
    EnterCell();
  };
  switch (key) {
    case Qt::Key_Home: {
      const int c = controls::PreviousColumnNotSkipped(column, 1, [this](int k) { return ExcemptCol(k); });
      if (c >= 0) grid_->setCol(c);
      break;
    }
    case Qt::Key_End: {
      if (column < layout_.hiddenFrom) {
        const int c =
            controls::NextColumnNotSkipped(column, layout_.hiddenFrom - 1, [this](int k) { return ExcemptCol(k); });
        if (c >= 0) grid_->setCol(c);
      }
      break;
    }
    case Qt::Key_Up:
      if (row >= 2) grid_->setRow(row - 1);
      break;
    case Qt::Key_Down:
      if (row < grid_->Rows() - 1) grid_->setRow(row + 1);
      break;
    // Left and Right do not move; they only lay the box again on the same cell.
    case Qt::Key_Left:
    case Qt::Key_Right:
      break;
    default: {
      // A refused entry keeps the cell current and returns before enterNow. Once the rule accepts,
      // MoveOn reads the row again, because the rule may have changed the current row.
      if (!runRule(row, column, editor_->text())) {
        // Her next keys reach the cell: a box the rule hid is laid again as this grid lays it.
        if (editor_->isHidden()) EnterCell();
        editor_->refused();
        return true;
      }
      forms::Trapped([&] { MoveOn(grid_->Row(), column); });
      break;
    }
  }
  // Every handled key that is not refused ends with the box laid on whatever cell is now current.
  enterNow();
  return true;
}

bool RequestEntryGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys held with Ctrl or Alt are never taken as grid moves or as Enter.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QObject::eventFilter(watched, event);
    if (onKey(key->key())) return true;
  }
  return QObject::eventFilter(watched, event);
}

// Creates the grid, its editor, the message and note labels and three buttons, and sets them into
// the members of `c`. Indexes stay 0 save, 1 close, 2 delete, while the row shows them as Save,
// Delete, Close.
void LayOutRequestWindow(QWidget* window, const QString& noteText, int widthTwips, RequestWindowControls c) {
  c.grid = forms::Make<controls::FlexGrid>(window, QStringLiteral("mshflexEntry"));
  c.grid->setMinimumHeight(260);
  c.editor = new controls::GridEditor(c.grid);
  c.message = forms::Bold(forms::Label(window, QString(), QStringLiteral("lblMessage")));
  c.message->setWordWrap(true);
  c.note = forms::Label(window, noteText, QStringLiteral("lblNote"));
  c.note->setWordWrap(true);
  c.buttons.add(0, forms::Button(window, QString(), QStringLiteral("&Save")));
  c.buttons.add(1, forms::Button(window, QString(), QStringLiteral("&Close")));
  c.buttons.add(2, forms::Button(window, QString(), QStringLiteral("&Delete")));
  // Enter belongs to the grid's box, never to a default button.
  for (int i = 0; i < 3; ++i) c.buttons[i]->setAutoDefault(false);

  auto* layout = new QVBoxLayout(window);
  layout->addWidget(c.grid, 1);
  layout->addWidget(c.message);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(c.note, 1);
  bottom->addLayout(forms::ButtonRow({c.buttons[0], c.buttons[2], c.buttons[1]}));
  layout->addLayout(bottom);
  // The caller gives the width in twips; the height is always 6000 twips.
  window->resize(forms::TwipsToPixels(widthTwips), forms::TwipsToPixels(6000));
}

}  // namespace pharmacy

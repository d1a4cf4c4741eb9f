#include "chargeentry/chargeentrygrid.h"

#include <QLabel>
#include <QTableView>

#include "core/clsSettings.h"
#include "core/modGlobals.h"
#include "platform/controls/entryrows.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/listview.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/trap.h"

namespace charges {

namespace chargeentrygrid {
namespace {

// The background of package lines, and the text of their hidden prices.
const QColor kPackageColour(0xFF, 0xC0, 0xC0);

}  // namespace
}  // namespace chargeentrygrid

// Delegates to forms::VbText so numbers are written in the form forms::Val reads back.
QString NumberText(double value) { return forms::VbText(value); }

QHash<int, QString> ChargePrompts() {
  return {
      {col::Dept, QStringLiteral("Enter Department Code.")},
      {col::Code, QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key")},
      {col::Quantity, QStringLiteral("Enter quantity to charge.")},
      {col::UnitPrice, QStringLiteral("Enter unit price.")}};
}

ChargeEntryGrid::ChargeEntryGrid(controls::FlexGrid* grid, controls::GridEditor* editor, QLabel* prompt,
                                 controls::ListView* departments, QObject* parent, Layout layout)
    : QObject(parent),
      grid_(grid),
      editor_(editor),
      prompt_(prompt),
      departments_(departments),
      layout_(std::move(layout)) {
  editor_->canEdit = [this](int row, int column) { return IsEditableCell(row, column); };
  editor_->onEnter = [this](int row, int column, const QString& text) { return onEnter(row, column, text); };
  // Before the box moves on, a complete line appends the next one, unless a capped layout is full.
  editor_->beforeAdvance = [this](int row) {
    if (mayAddLine() && CompleteRow(row)) AddRow(row);
  };
  editor_->lastEditableColumn = [this](int) { return LastEditableColumn(); };
  editor_->deleteRow = [this](int row) { DeleteRow(row); };
  // The box itself hides and moves on cell exit and entry; the line's
  // excepted columns, its completion and the prompt follow here.
  connect(grid_, &controls::FlexGrid::LeaveCell, this, [this] { forms::Trapped([this] { LeaveCell(); }); });
  connect(grid_, &controls::FlexGrid::EnterCell, this, [this] { setExcemptColsFor(grid_->Row()); });
  connect(grid_, &controls::FlexGrid::Click, this, [this] { setExcemptColsFor(grid_->Row()); });
  connect(editor_, &controls::GridEditor::Placed, this, [this](int row, int column) {
    setExcemptColsFor(row);
    const auto it = layout_.prompts.constFind(column);
    // A column with no prompt in the layout leaves the label's text as it was.
    if (it != layout_.prompts.constEnd() && prompt_) prompt_->setText(*it);
  });
}

// A second step for the same column replaces the first.
void ChargeEntryGrid::SetStep(int column, Step step) { steps_.insert(column, std::move(step)); }

void ChargeEntryGrid::InstallWindowKeys(QWidget* window) {
  // The window sees F3 before the box or any other control does.
  editor_->f3DeletesRow = false;
  forms::On(forms::KeyEvents::preview(window), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int Shift) {
    // Only unshifted F3 is taken; zeroing KeyCode keeps the key from reaching the focused control.
    if (KeyCode != forms::vbKeyF3 || Shift != 0) return;
    KeyCode = 0;
    DeleteRow(grid_->Row());
  });
}

// --- Row routines -------------------------------------------------------------------

void ChargeEntryGrid::InitEntryGrid() {
  // Supervisors are keyed by row, so they go with the rows being cleared.
  oxygenSupervisors_.clear();
  grid_->setRedraw(false);
  grid_->Clear();
  grid_->setFormatString(kEntryFormat);
  grid_->setCols(layout_.columns);
  grid_->setRows(2);
  grid_->setFixedRows(1);
  grid_->setFixedCols(1);
  grid_->setTextMatrix(1, col::Number, layout_.numberPrefix + QStringLiteral("1"));

  // Widths in the order the layout grew: the number column from the
  // description's heading, the codes from the number column.
  grid_->setColWidth(col::Quantity, 1000);
  grid_->setColWidth(col::Number, grid_->ColWidth(col::Description) / 3 + 50);
  grid_->setColWidth(col::Dept, grid_->ColWidth(col::Number) * 2 - 300);
  grid_->setColWidth(col::Code, grid_->ColWidth(col::Number) * 2 - 300);
  grid_->setColWidth(col::Description, grid_->ColWidth(col::Quantity) * 4);
  // A width of 0 hides the amounts, and IsEditableCell refuses zero-width columns.
  const int amounts = modGlobals::IsShowAmount ? 1000 : 0;
  grid_->setColWidth(col::UnitPrice, amounts);
  grid_->setColWidth(col::Amount, amounts);
  // Hidden columns from Location through PackageAmount get width 1 and the rest 0; neither kind
  // takes the box, since IsEditableCell stops at Amount.
  for (int c = col::Location; c < layout_.columns; ++c) grid_->setColWidth(c, c <= col::PackageAmount ? 1 : 0);
  grid_->setRedraw(true);

  QHash<int, int> lengths;
  QSet<int> numeric;
  // Only the first eight columns have limits; a length of 0 means no limit and is not passed on.
  for (int c = 0; c < int(ColMaxLength.size()); ++c) {
    if (ColMaxLength[c] > 0) lengths.insert(c, ColMaxLength[c]);
    if (NumericCols[c]) numeric.insert(c);
  }
  editor_->setMaxLengths(lengths);
  editor_->setNumericColumns(numeric);

  grid_->setCurrentCell(1, col::Dept);
  setExcemptColsFor(1);
  PutTextBox(col::Dept, 1);
}

void ChargeEntryGrid::PutTextBox(int column, int row) {
  // The current cell is moved only when it differs from the requested one.
  if (row != grid_->Row() || column != grid_->Col()) grid_->setCurrentCell(row, column);
  if (IsEditableCell(row, column))
    editor_->place();
  else
    editor_->setText(Cell(row, column));
}

// The array's zero entries mean column 0 always counts as excepted.
bool ChargeEntryGrid::ExcemptCol(int column) const {
  for (qint16 c : ExcemptCols)
    if (c == column) return true;
  return false;
}

bool ChargeEntryGrid::CompleteRow(int row) const {
  // Here a "0" price still counts as filled; in the other branch a unit price or amount of "0" or
  // empty leaves the line incomplete.
  if (layout_.completeWhenFilled) {
    for (int c : {int(col::Dept), int(col::Code), int(col::Quantity), int(col::UnitPrice), int(col::Amount)})
      if (Cell(row, c).isEmpty()) return false;
    return true;
  }
  return !Cell(row, col::Dept).isEmpty() && !Cell(row, col::Code).isEmpty() && !Cell(row, col::Quantity).isEmpty() &&
         Number(row, col::UnitPrice) > 0 && Number(row, col::Amount) > 0;
}

void ChargeEntryGrid::AddRow(int row) {
  // The new line's number is the row count before appending, which is its own index: with rows 0
  // to 2 and prefix " ", it reads " 3".
  controls::AppendRowWhenComplete(
      *grid_, row, [this](int r) { return CompleteRow(r); }, layout_.numberPrefix + QString::number(grid_->Rows()));
}

bool ChargeEntryGrid::Check_Department(const QString& code) const {
  // The code is compared exactly, with no trimming or case folding, against each list item's text.
  if (code.trimmed().isEmpty() || !departments_) return false;
  for (int i = 0; i < departments_->ListItemCount(); ++i)
    if (departments_->Text(i) == code) return true;
  return false;
}

void ChargeEntryGrid::DeleteRow(int row) {
  // The heading row and rows past the end are ignored.
  if (row < 1 || row >= grid_->Rows()) return;
  // The supervisors of the lines below move up with their lines.
  QHash<int, QString> kept;
  for (auto it = oxygenSupervisors_.cbegin(); it != oxygenSupervisors_.cend(); ++it)
    if (it.key() != row) kept.insert(it.key() > row && row > 1 ? it.key() - 1 : it.key(), it.value());
  oxygenSupervisors_ = kept;
  if (row == 1) {
    for (int c = layout_.blankNumberOnDelete ? 0 : int(col::Dept); c < grid_->Cols(); ++c) {
      grid_->setTextMatrix(1, c, QString());
      grid_->setCellBackColor(1, c, QColor());
      grid_->setCellForeColor(1, c, QColor());
    }
  } else {
    grid_->RemoveItem(row);
  }
  const int last = grid_->Rows() - 1;
  grid_->setCurrentCell(last, col::Dept);
  setExcemptColsFor(last);
  PutTextBox(col::Dept, last);
}

bool ChargeEntryGrid::Check_Code(const QString& code) const {
  const int current = grid_->Row();
  const QString dept = Cell(current, col::Dept).trimmed();
  const QString wanted = code.trimmed();
  for (int r = 1; r <= grid_->Rows() - 2; ++r) {
    if (r == current) continue;
    if (Cell(r, col::Dept).trimmed() == dept && Cell(r, col::Code).trimmed() == wanted) return true;
  }
  return false;
}

bool ChargeEntryGrid::QualifiedRow(int row) const {
  return controls::RowHasEntries(*grid_, row, col::Dept, grid_->Cols() - 1);
}

bool ChargeEntryGrid::IsPackageRow(int row) const {
  // Needs a package layout and a grid wide enough to have the package column.
  return layout_.packages && layout_.columns > col::Package && row >= 1 && row < grid_->Rows() && !Cell(row, col::Package).isEmpty();
}

void ChargeEntryGrid::ApplyPackagePriceVisibility() {
  for (int r = 1; r < grid_->Rows(); ++r) {
    if (!IsPackageRow(r)) continue;
    for (int c = col::Dept; c <= col::Package; ++c) grid_->setCellBackColor(r, c, chargeentrygrid::kPackageColour);
  }
  // Prices are hidden by painting their text in the background colour.
  if (modGlobals::SettingOn(&core::clsSettings::HidePackageItemPrice)) HidePackagePrices();
}

void ChargeEntryGrid::HidePackagePrices() {
  for (int r = 1; r < grid_->Rows(); ++r) {
    if (!IsPackageRow(r)) continue;
    grid_->setCellForeColor(r, col::UnitPrice, chargeentrygrid::kPackageColour);
    grid_->setCellForeColor(r, col::Amount, chargeentrygrid::kPackageColour);
  }
}

// --- Moving the box -------------------------------------------------------------------

void ChargeEntryGrid::EnterCell() {
  setExcemptColsFor(grid_->Row());
  PutTextBox(grid_->Col(), grid_->Row());
}

void ChargeEntryGrid::LeaveCell() {
  editor_->dismiss();
  const int row = grid_->Row();
  // The bounds check keeps a current row on the heading, or past the end, from adding a line.
  if (row >= 1 && row < grid_->Rows() && mayAddLine() && CompleteRow(row)) AddRow(row);
}

bool ChargeEntryGrid::mayAddLine() const {
  // Rows() counts the heading. With a cap of 10, a grid of 10 rows (9 lines) may still add one; at
  // 11 rows it may not, so at most 10 lines exist.
  return !layout_.capped || modGlobals::AssessmentMaxItems <= 0 || grid_->Rows() <= modGlobals::AssessmentMaxItems;
}

void ChargeEntryGrid::Advance() { editor_->advance(); }

void ChargeEntryGrid::RestartLine(int row) {
  oxygenSupervisors_.remove(row);
  for (int c = col::Dept; c < grid_->Cols(); ++c) grid_->setTextMatrix(row, c, QString());
  editor_->clear();
  grid_->setCurrentCell(row, col::Dept);
  EnterCell();
}

bool ChargeEntryGrid::IsEditableCell(int row, int column) const {
  if (row < 1 || row >= grid_->Rows() || column < col::Dept || column > col::Amount) return false;
  if (grid_->ColWidth(column) == 0) return false;
  if (exceptedFor(row, column)) return false;
  // Window-defined exceptions skip the fill-order and package rules below.
  if (layout_.windowExceptions) return true;
  if (column >= col::Code && Cell(row, col::Dept).isEmpty()) return false;
  if (column >= col::Quantity && Cell(row, col::Description).isEmpty()) return false;
  if (modGlobals::SettingOn(&core::clsSettings::NoPackageItemExclude) && IsPackageRow(row)) return false;
  if (modGlobals::SettingOn(&core::clsSettings::DontMixPackages) && IsPackageRow(1)) return false;
  return true;
}

int ChargeEntryGrid::LastEditableColumn() const {
  // With amounts shown and editable, Enter runs along to the layout's last column; otherwise it
  // stops at the quantity.
  return modGlobals::IsShowAmount && modGlobals::IsAllowEditAmount ? layout_.lastEditedColumn : col::Quantity;
}

// --- Cells -------------------------------------------------------------------------------

QString ChargeEntryGrid::Cell(int row, int column) const { return grid_->TextMatrix(row, column); }

void ChargeEntryGrid::SetCell(int row, int column, const QString& text) { grid_->setTextMatrix(row, column, text); }

double ChargeEntryGrid::Number(int row, int column) const { return forms::Val(Cell(row, column)); }

QString ChargeEntryGrid::Department(int row) const { return Cell(row, col::Dept).trimmed(); }

void ChargeEntryGrid::SetOxygenSupervisor(int row, const QString& userId) {
  if (userId.isEmpty())
    oxygenSupervisors_.remove(row);
  else
    oxygenSupervisors_.insert(row, userId);
}

// --- Private -------------------------------------------------------------------------------

void ChargeEntryGrid::setExcemptColsFor(int row) {
  // With window-defined exceptions, ExcemptCols stays as the window's department step set it.
  if (layout_.windowExceptions) return;
  const bool priceEditable =
      row >= 1 && row < grid_->Rows() && (Department(row) == QLatin1String("MD") || modGlobals::IsAllowEditAmount);
  // An "MD" line gives {0,3,6,0,0,0}; another line without IsAllowEditAmount gives {0,3,6,5,0,0}.
  ExcemptCols = {0, col::Description, col::Amount, qint16(priceEditable ? 0 : col::UnitPrice), 0, 0};
}

bool ChargeEntryGrid::exceptedFor(int row, int column) const {
  if (layout_.windowExceptions) return column == 0 || ExcemptCol(column);
  // Computed directly for the given row, so any line is judged correctly, not only the one
  // ExcemptCols was last set for.
  if (column == 0 || column == col::Description || column == col::Amount) return true;
  if (column != col::UnitPrice) return false;
  return !(Department(row) == QLatin1String("MD") || modGlobals::IsAllowEditAmount);
}

bool ChargeEntryGrid::onEnter(int row, int column, const QString& text) {
  const auto it = steps_.constFind(column);
  // A column without a step stores the box's text as it is and accepts.
  if (it == steps_.constEnd()) {
    SetCell(row, column, text);
    return true;
  }
  bool accepted = false;
  const Step step = *it;
  // If the step fails under Trapped, accepted stays false and the box stays on the cell.
  forms::Trapped([&] { accepted = step(row, text); });
  return accepted;
}

}  // namespace charges

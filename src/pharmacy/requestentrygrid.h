#pragma once
// The request grid: the engine behind every window that enters requests to
// the pharmacy or the central supply one item per row (the medicine request,
// the supply request, the transcription notes). The window builds the
// controls, describes its grid in a RequestGridLayout and gives a rule per
// column; the engine lays the grid out, decides which cell takes the floating
// edit box, handles the keys and moves on when a rule accepts:
//
//   mshflexEntry = forms::Make<controls::FlexGrid>(this, "mshflexEntry");
//   txtEntry = new controls::GridEditor(mshflexEntry);               // "txtEntry"
//   entry = new pharmacy::RequestEntryGrid(mshflexEntry, txtEntry, lblMessage, this, layout);
//   entry->SetRule(1, [this](int row, const QString& text) { return CodeRule(row, text); });
//   entry->InstallWindowKeys(this, [this] { cmdMedOption_Click(2); });  // F3; the apostrophe is dropped
//   entry->Init();  ... widths by the window's settings ...  entry->Start();
//
// The grid: row 0 the heading, column 0 the row's number (RowCounter), one
// request per row; cells hold text. The last row is always kept for a new
// entry.
//
// Which cell takes the box (PutTextBox): any column that ExcemptCol does not
// skip, except a column right of the code while the row's description is
// empty. ExcemptCol skips the columns held in slots 0 to 6 of SkipColumns
// unless the code cell of the current row reads "00". The window may change
// the slots at any time (the medicine window sets slot 1 to the description
// on its first real code); slot 5 is set by the engine before every handled
// key: the STAT column under the cash-basis bypass (StatBypassCashBasis),
// else the layout's `slot5Normal`.
//
// Keys in the box: Enter runs the column's rule; a rule returns true to go on
// (step M) or false to stop where it left the box (it has said why). A column
// without a rule takes the box's text. Step M: a complete row (CompleteRow)
// adds the next (AddRow) when the column is below the layout's limit; on the
// last entry column (bypass: `lastColumnBypass`) the cursor goes to column 1
// of the next row (or of this one, being the last); otherwise to the next
// column right that ExcemptCol does not skip. Up and Down change the row, Home
// goes left past skipped columns (not left of column 1), End goes right past
// skipped columns while below the column before the hidden ones (End on such
// a column stays); Left and Right enter the cell again. Typed letters arrive
// in capitals, the numeric columns take only "." "/" digits and Backspace, and
// pasted text is cleaned the same way; no apostrophe ever reaches a cell.
// Leaving a cell hides the box and, below the hidden columns, adds the next
// row when the row is complete. An error inside a rule is reported
// (modGlobals::ShowErrorMessage) and the rows stay as they are.
//
// Row removal: DeleteRow drops the current row (a refused item): a middle row
// is removed, the last row blanked, numbers kept. RemoveRowAndRenumber is the
// Delete button's: removal when the grid has more than 2 rows, else blanking,
// then the rows renumbered 1, 2, 3 ...

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

#include "platform/forms/vb.h"

class QLabel;
class QPushButton;
class QWidget;

namespace controls {
class FlexGrid;
class GridEditor;
}  // namespace controls

namespace pharmacy {

struct RequestGridLayout {
  // The heading given first, with `initialColumns` columns, before the grid
  // grows to `columns`.
  QString formatString;
  int initialColumns = 8;
  int columns = 10;
  // Width of each column in twips; -1 leaves the width the format string gave.
  QVector<int> widths;
  // The box's longest text by column (0: no limit) and the columns that take number keys only.
  QVector<int> columnLength;
  QVector<bool> numericColumns;
  // Slots 0 to 6 of SkipColumns at Init (slot 5 is the engine's before any key).
  std::array<int, 10> skipColumns{};
  // A row is complete when all these cells hold text.
  QVector<int> completeColumns{1, 5, 4, 3};
  // The code and description columns.
  int codeColumn = 1;
  int descriptionColumn = 2;
  // The STAT column (-1: none), its heading and width, and slot 5 outside the bypass.
  int statColumn = 9;
  QString statHeading = QStringLiteral("STAT");
  int statWidth = 600;
  int slot5Normal = 8;
  // Enter here ends the row; under the bypass `lastColumnBypass`.
  int lastColumn = 9;
  int lastColumnBypass = 6;
  // Step M adds a row from a column below these (normal, bypass); leaving a
  // cell below `hiddenFrom` does too. End searches right only below `hiddenFrom`.
  int addRowBelow = 10;
  int addRowBelowBypass = 7;
  int hiddenFrom = 7;
  // The prompt by column, shown as the box's text changes and as the box comes to a cell of the column.
  QHash<int, QString> prompts;
  // The prompt shown when the grid is laid out.
  QString startPrompt;
  // False: the apostrophe reaches the cells as typed (the window quotes what it sends).
  bool dropApostrophe = true;
  // False: any column the slots do not skip takes the box, description or not.
  bool boxNeedsDescription = true;
};

class RequestEntryGrid : public QObject {
  Q_OBJECT
 public:
  using Rule = std::function<bool(int row, const QString& text)>;

  RequestEntryGrid(controls::FlexGrid* grid, controls::GridEditor* editor, QLabel* prompt, QObject* parent,
                   RequestGridLayout layout);

  void SetRule(int column, Rule rule);
  // F3 anywhere in `window` runs `deleteAction`; the apostrophe key is dropped everywhere in it.
  void InstallWindowKeys(QWidget* window, std::function<void()> deleteAction);

  controls::FlexGrid* grid() const { return grid_; }
  controls::GridEditor* editor() const { return editor_; }
  const RequestGridLayout& layout() const { return layout_; }

  // --- Opening ---------------------------------------------------------------------
  // RowCounter 1, lengths, numeric columns and slots 0 to 6 as the layout
  // gives them; the grid cleared, given the format string, its columns and
  // one numbered entry row, and the widths the layout fixes.
  void Init();
  // The current cell row 1, column 1, the start prompt, and the box laid over it.
  void Start();

  // --- Row routines ----------------------------------------------------------------
  void PutTextBox(int column, int row);
  bool ExcemptCol(int column) const;
  bool CompleteRow(int row) const;
  void AddRow(int row);
  // Drops the current row (a refused item) and enters column 1 of the last row.
  void DeleteRow();
  // True when a row other than the current one holds `code` (both trimmed).
  bool Check_Code(const QString& code) const;
  // Anything entered from column 1 to the last.
  bool QualifiedRow(int row) const;
  // The Delete button's removal: see the top of this file. The box takes the new current cell's text, hidden.
  void RemoveRowAndRenumber(int row);

  // --- Moving the box ------------------------------------------------------------------
  void EnterCell();
  void LeaveCell();
  // Step M after an accepted Enter in `column`.
  void MoveOn(int row, int column);
  // The STAT value a new row gets: "Y" under the bypass, else "N".
  QString DefaultStat() const;
  // The last column of a row and the column step M adds rows below, by the bypass.
  int LastEntryColumn() const;

  // --- Cells ---------------------------------------------------------------------------
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  double Number(int row, int column) const;

  int RowCounter = 1;
  QVector<int> ColumnLength;
  QVector<bool> NumericColumns;
  std::array<int, 10> SkipColumns{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool onKey(int key);
  bool runRule(int row, int column, const QString& text);
  void applyLengths();
  void clean();
  bool mayTakeBox(int row, int column) const;
  // The column's prompt in the prompt line; a column without one leaves the line as it is.
  void showPrompt(int column);

  controls::FlexGrid* grid_;
  controls::GridEditor* editor_;
  QLabel* prompt_;
  RequestGridLayout layout_;
  QHash<int, Rule> rules_;
};

// The controls of a request window (medicines, supplies) and their places:
// the grid with its box, the bold prompt under it, the note beside the
// buttons "&Save", "&Delete", "&Close" (cmdMedOption 0, 2, 1), the window
// `widthTwips` wide. Made on `window` and handed back through the members.
struct RequestWindowControls {
  controls::FlexGrid*& grid;
  controls::GridEditor*& editor;
  QLabel*& message;
  QLabel*& note;
  forms::ControlArray<QPushButton>& buttons;
};
void LayOutRequestWindow(QWidget* window, const QString& noteText, int widthTwips, RequestWindowControls controls);

}  // namespace pharmacy

#pragma once
// The charge-entry grid: the engine behind every window that enters charge
// lines one line at a time (the charge window, the cash and clinical
// assessments, the receivable update). The window builds the controls and
// hands them over; the engine lays the grid out, decides which cell takes the
// floating edit box, moves the box, runs the window's step for the column on
// Enter and moves on when the step accepts:
//
//   mshflexEntry = forms::Make<controls::FlexGrid>(this, "mshflexEntry");
//   txtEntry = new controls::GridEditor(mshflexEntry);                 // "txtEntry"
//   entry = new charges::ChargeEntryGrid(mshflexEntry, txtEntry, lblMessage, lvwDepartments, this);
//   entry->SetStep(charges::col::Dept, [this](int row, const QString& text) { return DepartmentStep(row, text); });
//   entry->InstallWindowKeys(this);                                     // F3 from anywhere in the window
//   entry->InitEntryGrid();
//
// The grid (columns by charges::col):
//   0 "#" the line's number; 1 department code (at most 3 characters; one of
//   the department list's codes); 2 item code (8); 3 description; 4 quantity
//   (digits, "." and "/" only); 5 unit price; 6 amount; hidden: 7 inventory
//   location, 8 AR code, 9 item rate (the lowest unit price), 10 package item
//   amount, 11 oxygen reading flag ("OX" lines) or approving supervisor,
//   12 to 14 initial and last pressure reading and tank, 15 package code (a
//   package row). Layout::columns gives the count (16; 15 for a window
//   without packages, 17 with a column of its own after them). Cells hold
//   text; numbers are plain decimal text (NumberText) and read as their
//   leading number (forms::Val), an empty cell reading 0.
//
// Which cell takes the box (IsEditableCell): columns 1, 2 and 4 on any line;
// 5 only while amounts are shown (IsShowAmount) and either IsAllowEditAmount
// is set or the line's department is "MD"; never 0, 3, 6 or a hidden column.
// A column past the department takes it only once the line has a department,
// past the description only once it has an item. A package row takes none
// under the setting NoPackageItemExclude, and no line does under
// DontMixPackages while line 1 is a package row. The settings are read as
// they stand when the box moves (modGlobals, modGlobals::Settings).
//
// Keys: Enter runs the column's step (SetStep); a step returns true to move
// on (Advance) or false to stay, having said why and set the box and cells as
// it wants; the box is then open over the current cell with the focus and
// its text chosen (controls::GridEditor::refused), also where the step hid it. A column without a step takes the box's text as it stands and
// moves on. Advance completes the line (a complete line adds the next empty
// one), then goes to the next editable column up to the line's last one
// (LastEditableColumn), else to column 1 of the next line; with no editable
// column to the right the line is finished the same way. Up and Down change
// the line, Home and End go to the nearest editable column left or right (End
// on the last stays), F3 (DeleteRow) empties line 1 or removes another line.
// Letters typed arrive in capitals; the quantity takes only its characters.
// Leaving a cell hides the box and, when the line is complete, adds the next
// line. A step's error is reported (modGlobals::ShowErrorMessage) and the
// box stays, with what the step wrote.
//
// Nothing here is a window's own: steps that look items up, the save, the
// pickers that write rows (they take the grid and a row) all live with the
// window that needs them.

#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QWidget;

namespace controls {
class FlexGrid;
class GridEditor;
class ListView;
}  // namespace controls

namespace charges {

// The columns of a charge line.
namespace col {
enum : int {
  Number = 0,
  Dept = 1,
  Code = 2,
  Description = 3,
  Quantity = 4,
  UnitPrice = 5,
  Amount = 6,
  Location = 7,
  ARCode = 8,
  ItemRate = 9,
  PackageAmount = 10,
  Flag = 11,  // "OX" lines: reading taken ("1") or not ("0"); other lines: the approving supervisor
  InitialReading = 12,
  LastReading = 13,
  Tank = 14,
  Package = 15,
};
}  // namespace col

// The characters an item code cell holds, in every entry grid (the charge
// lines', the assessments', the receivable's, the medicine and supply
// requests', the transcription's), so that every code of the catalogues is
// typed whole: the longest are package codes such as "RRKIT01P". A wider
// cell still takes every shorter code.
inline constexpr int kItemCodeLength = 8;

// The heading row of every charge-entry grid.
inline const QString kEntryFormat =
    QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ");

// A number as the cells hold it: plain decimal text ("1065", "2.5").
QString NumberText(double value);

// The prompts the charge window shows by column.
QHash<int, QString> ChargePrompts();

// What a window sets of the grid's shape.
struct EntryGridLayout {
  int columns = 16;
  // The prompt each column shows while it holds the box; a column without
  // one leaves the prompt as it was. Default: the charge window's.
  QHash<int, QString> prompts = ChargePrompts();
  // The excepted columns are the window's own (ExcemptCols as its department
  // step last set them, for every line) rather than worked out per line; the
  // box then goes over every visible column they leave, filled or not.
  bool windowExceptions = false;
  // The last column Enter moves along while amounts are shown and may be edited.
  int lastEditedColumn = col::UnitPrice;
  // What a line number's text starts with (the assessment and receivable
  // windows: a blank, " 2").
  QString numberPrefix;
  // Line 1 emptied by DeleteRow loses its number too.
  bool blankNumberOnDelete = false;
  // Lines are added only while the grid holds fewer than AssessmentMaxItems
  // (0: no cap).
  bool capped = false;
  // A line is complete when department, item, quantity, unit price and
  // amount merely hold text (the clinical assessment's prices may be 0).
  bool completeWhenFilled = false;
  // Column 15 holds the package code of a package row; off, the column is the window's own.
  bool packages = true;
};

class ChargeEntryGrid : public QObject {
  Q_OBJECT
 public:
  using Layout = EntryGridLayout;

  // A column's Enter step: the row and the box's text; true moves on.
  using Step = std::function<bool(int row, const QString& text)>;

  ChargeEntryGrid(controls::FlexGrid* grid, controls::GridEditor* editor, QLabel* prompt,
                  controls::ListView* departments, QObject* parent, Layout layout = {});

  void SetStep(int column, Step step);
  // F3 typed anywhere in `window` deletes the grid's current line.
  void InstallWindowKeys(QWidget* window);

  controls::FlexGrid* grid() const { return grid_; }
  controls::GridEditor* editor() const { return editor_; }
  QLabel* prompt() const { return prompt_; }
  controls::ListView* departments() const { return departments_; }
  const Layout& layout() const { return layout_; }

  // --- Row routines -------------------------------------------------------------
  // Empties the grid to one numbered line and lays it out; the box waits on its department.
  void InitEntryGrid();
  // Lays the box over the cell (the current one) with the cell's text and the
  // column's prompt; over a cell that takes no box only the box's text changes.
  void PutTextBox(int column, int row);
  // True when the column is one of ExcemptCols (those of the current line).
  bool ExcemptCol(int column) const;
  // Department, item and quantity given, unit price and amount above 0.
  bool CompleteRow(int row) const;
  // May a complete line add the next (the cap of a capped layout)?
  bool mayAddLine() const;
  // Appends a numbered line when `row` is complete and the last line is
  // complete too (a lone first line counts as the last).
  void AddRow(int row);
  // True when the code is not blank and is, exactly as given, one of the department list's codes.
  bool Check_Department(const QString& code) const;
  // Line 1 is emptied, another line removed (the lines below keep their
  // numbers); the box goes to the department of the last line.
  void DeleteRow(int row);
  // True when another line of the current line's department (not the last
  // line, kept for new entries) holds this item code.
  bool Check_Code(const QString& code) const;
  // Anything entered on the line (columns 1 onward, blanks aside).
  bool QualifiedRow(int row) const;
  // The line came from a package (its package code is set).
  bool IsPackageRow(int row) const;
  // Package lines light red; their prices hidden too under HidePackageItemPrice.
  void ApplyPackagePriceVisibility();
  // The unit price and amount of package lines in the colour of their background.
  void HidePackagePrices();

  // --- Moving the box -----------------------------------------------------------
  // Cell entry: the excepted columns for the current line, then the box over the current cell.
  void EnterCell();
  // Cell exit: the box hidden and emptied; a complete line adds the next.
  void LeaveCell();
  // The end of an accepted step: complete the line, move on, enter the cell.
  void Advance();
  // Empties columns 1 onward of the line and the box; the box back on its department.
  void RestartLine(int row);

  // May (row, column) take the box now?
  bool IsEditableCell(int row, int column) const;
  // The last column Enter moves along: the unit price while amounts are shown
  // and may be edited, else the quantity.
  int LastEditableColumn() const;

  // --- Cells ---------------------------------------------------------------------
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  // The cell read as a number (its leading number; "" reads 0).
  double Number(int row, int column) const;
  // The department code of the line, trimmed.
  QString Department(int row) const;
  // An oxygen line ("OX") keeps its reading flag in column 11, so the
  // supervisor who approved its unit price is kept with the line here, apart
  // from the cells, for the posting to record: "" when none. It follows the
  // line when an earlier line is removed and goes with the line's emptying.
  QString OxygenSupervisor(int row) const { return oxygenSupervisors_.value(row); }
  void SetOxygenSupervisor(int row, const QString& userId);

  // Six column numbers ExcemptCol tests: 0 and then, for the current line, 3,
  // 6 and 5 (0 where the unit price may be edited), then 0 and 0.
  std::array<qint16, 6> ExcemptCols{};
  // The box's longest text by column (0: no limit) and the columns that take only number keys.
  std::array<int, 8> ColMaxLength{0, 3, kItemCodeLength, 35, 0, 0, 0, 0};
  std::array<bool, 8> NumericCols{false, false, false, false, true, false, false, false};

 private:
  void setExcemptColsFor(int row);
  bool exceptedFor(int row, int column) const;
  bool onEnter(int row, int column, const QString& text);

  controls::FlexGrid* grid_;
  controls::GridEditor* editor_;
  QLabel* prompt_;
  controls::ListView* departments_;
  Layout layout_;
  QHash<int, Step> steps_;
  QHash<int, QString> oxygenSupervisors_;
};

}  // namespace charges

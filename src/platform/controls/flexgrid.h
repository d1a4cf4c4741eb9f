#pragma once
// The flex grid the windows list and enter data in: a table of text cells
// addressed by row and column, where Rows and Cols count the fixed (heading)
// rows and columns too, row 0 is usually the heading row and column 0 a fixed
// column. It can be bound to a record set (one column per field after the
// fixed column 0, field names as headings).
//
// Rows, columns and cells outside the grid are errors (GridError), as a
// subscript out of range is: a window's error trap reports them.
//
// The current cell (Row, Col) moves by the nurse's clicks and arrow keys (up
// and down the lines also from a hidden column, where a list keeps it; in a
// list whose lines she chooses whole, Home and End to its first and last
// line; in a table she reads along its lines, along her line, see
// linekeys.h) or by setting Row/Col; either way LeaveCell,
// EnterCell and RowColChange follow (MovedByUser after them, for her moves only; NavigatedByKey after a
// moving key of hers, moved or not, unless it leaves her on the line shown as
// her choice).
// Setting Row or Col collapses the selection (RowSel, ColSel) onto the current
// cell. The selection shows in the selection colours, as SelectionMode
// highlights it, unless the grid shows a choice instead (ShowChoice). With
// the focus, the grid frames its current cell, where her keys are (where
// that lies in a hidden column, its line whole).

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/ado/ado.h"

class QTableView;
class QAbstractItemModel;

namespace forms {
struct VbTextBuffer;
}

namespace controls {

// Cell alignment (ColAlignment).
enum AlignmentSettings {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,  // text left, numbers right
};
enum SelectionModeSettings { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
// Mouse buttons of MouseDown/MouseUp.
enum MouseButtonConstants { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

class GridError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// One column of a FormatString: its heading and the alignment its first character gave.
struct FormatColumn {
  QString heading;
  int alignment = flexAlignGeneral;
  bool aligned = false;  // "<", "^" or ">" given
};
struct ParsedFormat {
  QVector<FormatColumn> columns;
  QStringList rowHeadings;  // the part after ";", one per row from row 0
  bool hasRowSection = false;
};
// "<Name|^Qty|>Amount;|Row 1|Row 2": "|" separates columns, a leading "<", "^" or
// ">" aligns the column left, centre or right, ";" starts the row headings.
ParsedFormat ParseFormatString(const QString& format);

namespace detail {
class FlexGridModel;
class FlexGridView;
}  // namespace detail

class FlexGrid : public QWidget {
  Q_OBJECT
 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  // Size, including the fixed rows and columns. Setting truncates or extends
  // (new cells are empty); fewer rows or columns than fixed ones lower the fixed count.
  int Rows() const;
  void setRows(int rows);
  int Cols() const;
  void setCols(int cols);
  int FixedRows() const;
  void setFixedRows(int rows);
  int FixedCols() const;
  void setFixedCols(int cols);

  QString TextMatrix(int row, int col) const;
  // A cell's text as TextMatrix reads it, without the string the cell would
  // keep where its value gives the text so (a bound record set's dates,
  // numbers and texts): valid while `buf` lives and the cell is not changed.
  // A rule read over every row of a long list need not make a string for each.
  QStringView TextView(int row, int col, forms::VbTextBuffer& buf) const;
  // Whether a cell's text is empty or blanks alone, found without forming a
  // text where the cell's value shows none (a bound record set's Nulls).
  bool TextIsBlank(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  // The current cell's text.
  QString Text() const;
  void setText(const QString& text);

  int Row() const;
  void setRow(int row);
  int Col() const;
  void setCol(int col);
  // Both at once, with one round of cell events.
  void setCurrentCell(int row, int col);
  int RowSel() const;
  void setRowSel(int row);
  int ColSel() const;
  void setColSel(int col);
  // The first non-fixed row on show; setting scrolls it to the top.
  int TopRow() const;
  void setTopRow(int row);

  // Widths in twips; 0 (or anything under one pixel, such as 1) hides the column, -1 gives the default width.
  // A shown column is never narrower on screen than its heading (and, with
  // FitCellsToText, its cells): the width set is the least it shows, and
  // ColWidth keeps reading the width set.
  int ColWidth(int col) const;
  void setColWidth(int col, int twips);
  // Shown columns widen to their cells' texts as well, so dates and names are read whole.
  bool FitCellsToText() const { return fitCells_; }
  void setFitCellsToText(bool on);
  // The least width in pixels that shows the text of a cell (the heading row's
  // in the heading's font) whole.
  int TextWidth(int row, int col) const;
  // The least width in pixels that shows every text of a column whole, its
  // heading's included.
  int ColumnTextWidth(int col) const;
  // No less than ColumnTextWidth(col), found without laying out most texts
  // (each text's characters' widths alone added up): where a column is known
  // to be wide enough so, a long list need not be measured.
  int ColumnTextWidthAtMost(int col) const;
  // ColumnTextWidthAtMost of each of `cols`, read in one pass over the rows.
  // With `floors` (one per column), each no less than its floor: the greater
  // of the two, found quicker where most texts could need no more than it.
  std::vector<int> ColumnTextWidthsAtMost(std::span<const int> cols, std::span<const int> floors = {}) const;
  int RowHeight(int row) const;  // twips
  // A row's own height in twips. A change that redraws the grid whole (a data
  // source, rows set while redrawing is off) gives every row the default again.
  void setRowHeight(int row, int twips);
  int ColAlignment(int col) const;
  void setColAlignment(int col, int alignment);
  int FixedAlignment(int col) const;
  void setFixedAlignment(int col, int alignment);
  // Headings, alignments and widths (each column as wide as its heading), as ParseFormatString reads them.
  QString FormatString() const;
  void setFormatString(const QString& format);
  int SelectionMode() const;
  void setSelectionMode(int mode);
  // From the first call on, the grid shows `row` alone in the selection
  // colours, and no row for -1 (or a row it does not hold), whatever
  // SelectionMode and the current cell say: a list whose lines the nurse
  // chooses shows the line she chose (ChosenRow keeps it so). With the focus
  // the grid frames its current cell all the same, chosen or not: her keys
  // move from there, as in any list on her desktop. A key that acts on a
  // line or chooses one (Enter, Delete, Space) acts only on the line shown
  // as chosen: on a current line not shown so it chooses that line
  // (NavigatedByKey, as a moving key) and goes no further, and KeyDown and
  // KeyPress do not hear it.
  void ShowChoice(int row);
  // A table she reads along its lines, each line's values across its columns
  // (an exam's results, a day to a column): Home and End take her along her
  // line to its first and last column on show past the fixed ones, her line
  // kept, and with Ctrl to its first and last line, her column kept, also
  // where the table highlights her line whole. Off (a list), a grid whose
  // lines she chooses whole takes Home and End to its lines, Ctrl or not.
  bool ReadAlongLines() const { return readsAlong_; }
  void setReadAlongLines(bool on) { readsAlong_ = on; }

  // Empties every cell (text and colours); rows, columns, widths and alignments stay.
  void Clear();
  // While off, changes are not painted; turning it on shows them all at once.
  bool Redraw() const;
  void setRedraw(bool on);

  // Inserts a row at `index` (default: after the last row), its cells from the
  // tab-separated `item` starting at column 0.
  void AddItem(const QString& item, int index = -1);
  // Removes row `index`. The grid keeps at least one non-fixed row: removing
  // the only one empties its cells instead.
  void RemoveItem(int index);

  // The picture of the current cell, or of any cell, drawn before its text;
  // a null picture for none. Clear and emptied rows lose their pictures.
  QPixmap CellPicture() const;
  void setCellPicture(const QPixmap& picture);
  QPixmap cellPicture(int row, int col) const;
  void setCellPicture(int row, int col, const QPixmap& picture);
  // Bold type in the current cell, or in any cell (the grid's font otherwise).
  // Clear and emptied rows lose it.
  bool CellFontBold() const;
  void setCellFontBold(bool bold);
  bool cellFontBold(int row, int col) const;
  void setCellFontBold(int row, int col, bool bold);
  // Colours of the current cell; an unset colour reads as the grid's own.
  QColor CellBackColor() const;
  void setCellBackColor(const QColor& color);
  QColor CellForeColor() const;
  void setCellForeColor(const QColor& color);
  // Colours of any cell, and of a whole row from `fromCol` (default: the first non-fixed column) to the last.
  QColor cellBackColor(int row, int col) const;
  QColor cellForeColor(int row, int col) const;
  void setCellBackColor(int row, int col, const QColor& color);
  void setCellForeColor(int row, int col, const QColor& color);
  void setRowBackColor(int row, const QColor& color, int fromCol = -1);
  void setRowForeColor(int row, const QColor& color, int fromCol = -1);
  // Both at once: a list colours each of thousands of rows so.
  void setRowColors(int row, const QColor& back, const QColor& fore, int fromCol = -1);
  // Colours of the selected cells (default: the desktop's selection colours,
  // which mark the line of the grid that holds her window's focus; a grid
  // without it marks its line in a quiet grey, the cells keeping their own
  // text colours). A disabled grid shows nothing selected.
  QColor BackColorSel() const;
  void setBackColorSel(const QColor& color);
  // The background the selected cells are drawn in now (the grid holding the focus or not).
  QColor SelectionDrawn() const;
  QColor ForeColorSel() const;
  void setForeColorSel(const QColor& color);
  // The background of the non-fixed cells without a colour of their own
  // (default: the desktop's). Clear keeps it; an invalid colour restores the default.
  QColor BackColor() const;
  void setBackColor(const QColor& color);

  bool Enabled() const { return isEnabled(); }

  // The cell under the mouse pointer (last move, press or release over the
  // grid); row 0 where the pointer is on no row.
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }
  // While Click or DblClick is handled: whether the mouse raised it (MouseRow
  // and MouseCol tell where it fell), not the program.
  bool RaisedByMouse() const { return byMouse_; }

  // Fills the grid from a record set: one column per field after the fixed
  // columns, field names in row 0, one row per record after the fixed rows.
  // Widths and alignments set before stay. The grid keeps a copy.
  void setDataSource(const ado::ResultSet& data);
  void setDataSource(const ado::Recordset& recordset);

  // Where a cell lies, in pixels of the grid's own coordinates; empty when hidden or scrolled away.
  QRect cellRect(int row, int col) const;
  // Scrolls until the cell is on show.
  void ensureVisible(int row, int col);

  // The table view that shows the cells (with the model behind it).
  QTableView* view() const;

 Q_SIGNALS:
  // Her click or double-click with the left button on a cell, or one the
  // program raises. One on no cell (below the last line, past the last
  // column, on the heading) raises neither: it falls on no line.
  void Click();
  void DblClick();
  // KeyCode set to 0 keeps the key from the grid.
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  // Button: vbLeftButton, vbRightButton, vbMiddleButton; x and y in twips.
  void MouseDown(int Button, int Shift, int x, int y);
  void MouseUp(int Button, int Shift, int x, int y);
  void EnterCell();
  void LeaveCell();
  void RowColChange();
  // After RowColChange, when the nurse moved the current cell herself (a
  // click, a drag, a key), not the program by setting Row or Col.
  void MovedByUser();
  // After a key of hers went through the grid that moved the current cell
  // (an arrow, a first letter), or that moves it (an arrow, Page Up, Page
  // Down, Home, End) where the cell stood at the edge of the list (Down on
  // the last line, Up on the first); not after a key a KeyDown or KeyPress
  // handler took, nor, in a grid that shows a choice, after a key that leaves
  // her on the line shown as chosen (along it, or past an end of the list).
  // In a grid that shows a choice, also after Enter, Delete or Space on a
  // current line not shown as chosen (see ShowChoice).
  void NavigatedByKey();
  void SelChange();
  void Scroll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class detail::FlexGridModel;
  friend class detail::FlexGridView;
  // The view takes the model when it is first shown or asked about: a window
  // builds many grids on pages the nurse may never open, and a view given a
  // model costs more than the view itself. Until then the widths, the current
  // cell and the heading wait in the grid, and the view is set from them as it
  // would stand had it had the model from the start.
  void attach() const;
  // Before a change that alters what a shown column is fitted to, where the
  // view would not fit the column again: the columns are fitted to the texts
  // as they stand before it, as they would have been.
  void attachBeforeRefit(bool affectsFittedTexts) const;
  // Whether a text of `row` is measured for its column's width.
  bool measured(int row) const;
  bool isHighlighted(int row, int col) const;
  // Whether the nurse chooses whole lines here: a list that shows her choice,
  // or highlights whole lines. Home and End take her to its first and last
  // line; a grid she enters cell by cell, or a table she reads along its
  // lines, keeps them along the line.
  bool choosesLines() const { return showsChoice_ || selectionMode_ == flexSelectionByRow; }
  void requireRow(int row) const;
  void requireCol(int col) const;
  void requireCell(int row, int col) const;
  void moveCurrent(int row, int col, bool fromView);
  void syncView();
  void applyColumnLayout();
  void applyColumnWidth(int col);
  // The least width that shows every text of `col` the grid fits to.
  int fittedWidth(int col) const;
  // The least width that shows the texts of the first `rows` rows of `col`;
  // not `exact`, no less than it.
  int widestText(int col, int rows, bool exact) const;
  // What the texts of each of `cols` below the heading could need at most,
  // and no less than the column's floor where `floors` are given.
  std::vector<int> columnsAtMost(std::span<const int> cols, std::span<const int> floors = {}) const;
  // Widens `col` on screen when the text of `row` no longer fits it.
  void growToText(int row, int col);
  void updateHeaderVisibility();
  void trackMouse(const QPoint& viewportPos, bool inHeader);
  void onViewCurrentChanged(int modelRow, int modelCol);

  detail::FlexGridModel* model_;
  detail::FlexGridView* view_;
  int row_ = 0;
  int col_ = 0;
  int rowSel_ = 0;
  int colSel_ = 0;
  int mouseRow_ = 0;
  int mouseCol_ = 0;
  int selectionMode_ = flexSelectionFree;
  bool showsChoice_ = false;
  bool readsAlong_ = false;
  int choiceShown_ = -1;
  bool syncing_ = false;
  bool pressed_ = false;
  bool byHand_ = false;
  bool byMouse_ = false;
  bool fitCells_ = false;
  mutable bool attached_ = false;
  QString formatString_;
  // The last format given, read and measured: a list laid out again at each
  // search gives the same one, in the same heading font.
  struct MeasuredFormat {
    QString format;
    QFont font;
    int dpi = 0;
    ParsedFormat parsed;
    QVector<int> headingWidths;     // twips, one per column
    QVector<int> rowHeadingWidths;  // twips, one per row heading
  };
  std::optional<MeasuredFormat> measuredFormat_;
  // Each column's heading as the header last sized it: measured again only
  // when the heading, its font, the style, the screen, the sort indicator or
  // the header's bounds on a section differ. A list laid out again at each
  // search sizes the same headings, each measurement laying the text out anew.
  struct HeadingWidth {
    QString text;
    QFont font;
    const QStyle* style = nullptr;
    int dpi = 0;
    int sort = 0;
    int least = 0, most = 0;
    int width = -1;  // none measured
  };
  mutable QVector<HeadingWidth> headingWidths_;
  int headingWidth(int col) const;
};

}  // namespace controls

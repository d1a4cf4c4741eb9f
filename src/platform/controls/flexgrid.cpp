#include "platform/controls/flexgrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTableView>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/controls/celldelegate.h"
#include "platform/controls/focuscolours.h"
#include "platform/controls/linekeys.h"
#include "platform/controls/pictures.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/vb.h"

namespace controls {

namespace {

constexpr int kDefaultColWidthTwips = 960;
constexpr int kHeadingMarginPixels = 8;

// A text of blanks alone shows nothing to make room for.
bool isBlank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

Qt::Alignment qtAlignment(int alignment, const QString& text) {
  if (alignment == flexAlignGeneral) {
    bool numeric = false;
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (!t.isEmpty()) t.toDouble(&numeric);
    return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
  Qt::Alignment h = Qt::AlignLeft;
  if (alignment >= flexAlignCenterTop && alignment <= flexAlignCenterBottom) h = Qt::AlignHCenter;
  if (alignment >= flexAlignRightTop && alignment <= flexAlignRightBottom) h = Qt::AlignRight;
  Qt::Alignment v = Qt::AlignVCenter;
  if (alignment % 3 == 0) v = Qt::AlignTop;
  if (alignment % 3 == 2) v = Qt::AlignBottom;
  return h | v;
}

QString gridText(const QVariant& v) { return forms::VbText(v); }

}  // namespace

ParsedFormat ParseFormatString(const QString& format) {
  ParsedFormat out;
  const int semicolon = format.indexOf(QLatin1Char(';'));
  const QString columnPart = semicolon < 0 ? format : format.left(semicolon);
  if (semicolon >= 0) {
    out.hasRowSection = true;
    out.rowHeadings = format.mid(semicolon + 1).split(QLatin1Char('|'));
  }
  for (const QString& section : columnPart.split(QLatin1Char('|'))) {
    FormatColumn column;
    column.heading = section;
    if (!section.isEmpty()) {
      const QChar c = section.at(0);
      if (c == QLatin1Char('<') || c == QLatin1Char('^') || c == QLatin1Char('>')) {
        column.aligned = true;
        column.alignment = c == QLatin1Char('<')   ? flexAlignLeftCenter
                           : c == QLatin1Char('^') ? flexAlignCenterCenter
                                                   : flexAlignRightCenter;
        column.heading = section.mid(1);
      }
    }
    out.columns.append(column);
  }
  return out;
}

namespace detail {

// The cells of the grid. Row 0 is shown as the heading of the table view when
// the grid has fixed rows; every other grid row is one model row.
class FlexGridModel : public QAbstractTableModel, public PlainCells {
 public:
  struct Cell {
    QString text;
    QRgb back = 0;
    QRgb fore = 0;
    bool hasBack = false;
    bool hasFore = false;
    bool bold = false;
    bool pending = false;  // the text is still the bound record set's value
    // Few cells have a picture: a pointer keeps the many others cheap to
    // make, copy and empty (a list of thousands of rows is rebuilt at each search).
    std::shared_ptr<const QPixmap> picture;
  };
  using RowCells = QVector<Cell>;
  // Colours given a whole row, columns `from` to before `to`, while its cells are not its own.
  struct RowColour {
    int from = -1;  // none
    int to = 0;
    QRgb rgb = 0;
    bool valid = false;
    bool covers(int col) const { return col >= from && col < to; }
  };
  // A row of a long list is bound to its record and coloured whole: it holds
  // no cells of its own (a list of thousands of rows is rebuilt at each search)
  // until one of them is read whole, set or given something of its own.
  struct Row {
    RowCells cells;  // empty: each cell is its record's value, or empty, and the row's colours
    RowColour back, fore;
    Row() = default;
    explicit Row(RowCells own) : cells(std::move(own)) {}
  };

  explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {
    rows_ = QVector<Row>(2, Row(RowCells(2)));
    widths_ = QVector<int>(2, -1);
    align_ = QVector<int>(2, flexAlignGeneral);
    fixedAlign_ = QVector<int>(2, flexAlignGeneral);
  }

  int headerRows() const { return fixedRows_ > 0 && !rows_.isEmpty() ? 1 : 0; }
  int toModelRow(int gridRow) const { return gridRow - headerRows(); }
  int toGridRow(int modelRow) const { return modelRow + headerRows(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : std::max(0, int(rows_.size()) - headerRows());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }

  // The cell whole, the row's own from then on.
  const Cell* cellAt(int gridRow, int col) const {
    if (gridRow < 0 || gridRow >= rows_.size() || col < 0 || col >= cols_) return nullptr;
    return &own(gridRow)[col];
  }
  Cell& ownCell(int gridRow, int col) { return own(gridRow)[col]; }
  RowCells& own(int gridRow) const {
    Row& row = rows_[gridRow];
    if (row.cells.isEmpty() && cols_ > 0) {
      RowCells cells(cols_);
      for (int c = 0; c < cols_; ++c) {
        Cell& cell = cells[c];
        cell.pending = bound(gridRow, c);
        cell.hasBack = row.back.covers(c) && row.back.valid;
        cell.back = row.back.covers(c) ? row.back.rgb : 0;
        cell.hasFore = row.fore.covers(c) && row.fore.valid;
        cell.fore = row.fore.covers(c) ? row.fore.rgb : 0;
      }
      row.cells = std::move(cells);
      row.back = row.fore = RowColour();
    }
    return row.cells;
  }
  // A cell's parts, read without making the row's cells its own.
  const Cell* ownedCell(int gridRow, int col) const {
    const Row& row = std::as_const(rows_)[gridRow];
    return row.cells.isEmpty() ? nullptr : &row.cells[col];
  }
  bool isPending(int gridRow, int col) const {
    const Cell* cell = ownedCell(gridRow, col);
    return cell ? cell->pending : bound(gridRow, col);
  }
  // Neither bold nor with a picture.
  bool isPlain(int gridRow, int col) const {
    const Cell* cell = ownedCell(gridRow, col);
    return !cell || (!cell->bold && !cell->picture);
  }
  bool backOf(int gridRow, int col, QRgb* rgb) const {
    if (const Cell* cell = ownedCell(gridRow, col)) {
      *rgb = cell->back;
      return cell->hasBack;
    }
    const RowColour& back = rows_[gridRow].back;
    *rgb = back.rgb;
    return back.covers(col) && back.valid;
  }
  bool foreOf(int gridRow, int col, QRgb* rgb) const {
    if (const Cell* cell = ownedCell(gridRow, col)) {
      *rgb = cell->fore;
      return cell->hasFore;
    }
    const RowColour& fore = rows_[gridRow].fore;
    *rgb = fore.rgb;
    return fore.covers(col) && fore.valid;
  }
  // The colour of a row's cells from `from` on: a list colours thousands of
  // rows, which keep it for the row while their cells are not their own.
  void setRowColour(int gridRow, RowColour Row::*which, int from, const QColor& color) {
    Row& row = rows_[gridRow];
    RowColour& colour = row.*which;
    const RowColour set{from, cols_, color.rgb(), color.isValid()};
    if (row.cells.isEmpty() && (colour.from < 0 || (colour.from == from && colour.to == cols_))) {
      colour = set;
      return;
    }
    Cell* cells = own(gridRow).data();
    const bool back = which == &Row::back;
    for (int c = from; c < cols_; ++c) {
      (back ? cells[c].hasBack : cells[c].hasFore) = set.valid;
      (back ? cells[c].back : cells[c].fore) = set.rgb;
    }
  }
  // A row's cells back as they were made: empty, no colours, no texts of the record set.
  void resetRow(int gridRow) { rows_[gridRow] = Row(RowCells(cols_)); }
  bool isFixed(int gridRow, int col) const { return gridRow < fixedRows_ || col < fixedCols_; }

  // Whether a cell the row does not hold is still its record's value.
  bool bound(int gridRow, int col) const {
    return pendingTexts_ && unsigned(gridRow - sourceRow0_) < unsigned(sourceRows_) &&
           unsigned(col - sourceCol0_) < unsigned(sourceCols_);
  }
  const QVariant& sourceValue(int gridRow, int col) const {
    return source_.at(gridRow - sourceRow0_, col - sourceCol0_);
  }

  // A bound grid's cells take their texts from the record set when first
  // read: a list of thousands of rows shows a few dozen of them. The record
  // set's value of a pending cell lies `sourceRow0_` rows and `sourceCol0_`
  // columns before it; rows inserted or removed settle every text first.
  const QString& text(int gridRow, int col) const {
    if (const Cell* cell = ownedCell(gridRow, col); cell && !cell->pending) return cell->text;
    if (!isPending(gridRow, col)) {
      static const QString empty;
      return empty;
    }
    Cell& own = this->own(gridRow)[col];
    own.text = gridText(sourceValue(gridRow, col));
    own.pending = false;
    return own.text;
  }
  // The cell's text as text() gives it, without settling a pending text whose
  // value gives it without a string of its own (held in `buf` or the value).
  QStringView peekText(int gridRow, int col, forms::VbTextBuffer& buf) const {
    if (!isPending(gridRow, col)) return text(gridRow, col);
    if (const auto view = forms::VbTextView(sourceValue(gridRow, col), buf)) return *view;
    return text(gridRow, col);
  }
  void setText(int gridRow, int col, const QString& text) {
    Cell& cell = ownCell(gridRow, col);
    cell.text = text;
    cell.pending = false;
  }
  void settleTexts() {
    if (!pendingTexts_) return;
    for (int r = 0; r < rows_.size(); ++r)
      for (int c = 0; c < cols_; ++c)
        if (isPending(r, c)) text(r, c);
    dropSource();
  }
  void dropSource() {
    source_ = ado::ResultSet();
    pendingTexts_ = false;
    sourceRows_ = sourceCols_ = 0;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const int r = toGridRow(index.row());
    const int c = index.column();
    const Cell* cell = cellAt(r, c);
    if (!cell) return {};
    switch (role) {
      case Qt::DisplayRole:
        return text(r, c);
      case Qt::DecorationRole:
        if (!cell->picture) return {};
        return *cell->picture;
      case Qt::FontRole:
        if (!cell->bold) return {};
        return boldFont();
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(isFixed(r, c) ? fixedAlign_[c] : align_[c], text(r, c)));
      case Qt::BackgroundRole: {
        const QColor back = background(r, c, *cell);
        if (!back.isValid()) return {};
        return QBrush(back);
      }
      case Qt::ForegroundRole: {
        const QColor fore = foreground(r, c, *cell);
        if (!fore.isValid()) return {};
        return QBrush(fore);
      }
      default:
        return {};
    }
  }

  // A cell's colours as data() gives them; invalid for none.
  QColor background(int r, int c, const Cell& cell) const { return background(r, c, cell.hasBack, cell.back); }
  // The same found without making the row's cells its own (a list's rows
  // bound and coloured whole): the background is an opaque colour, so what
  // lies under the cell does not show.
  bool opaqueBackground(int r, int c) const {
    if (r < 0 || r >= rows_.size() || c < 0 || c >= cols_) return false;
    QRgb rgb = 0;
    const bool given = backOf(r, c, &rgb);
    const QColor back = background(r, c, given, rgb);
    return back.isValid() && back.alpha() == 255;
  }
  QColor background(int r, int c, bool hasBack, QRgb back) const {
    if (grid_->isHighlighted(r, c)) return awayFromKeys() ? AwaySelection() : backSel();
    if (hasBack) return QColor::fromRgb(back);
    if (isFixed(r, c)) return QApplication::palette().color(QPalette::Button);
    return back_;
  }
  QColor foreground(int r, int c, const Cell& cell) const {
    if (grid_->isHighlighted(r, c) && !awayFromKeys()) return foreSel();
    if (cell.hasFore) return QColor::fromRgb(cell.fore);
    if (isFixed(r, c)) return QApplication::palette().color(QPalette::ButtonText);
    return {};
  }

  // Every role data() gives, at once, for the cells without a picture.
  bool plainCell(const QModelIndex& index, PlainCell& out) const override {
    const int r = toGridRow(index.row());
    const int c = index.column();
    const Cell* cell = cellAt(r, c);
    if (!cell || cell->picture) return false;
    out.text = text(r, c);
    out.alignment = qtAlignment(isFixed(r, c) ? fixedAlign_[c] : align_[c], out.text);
    out.background = background(r, c, *cell);
    out.foreground = foreground(r, c, *cell);
    if (cell->bold) out.font = boldFont();
    return true;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || headerRows() == 0) return {};
    const Cell* cell = cellAt(0, section);
    if (!cell) return {};
    if (role == Qt::DisplayRole) return text(0, section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(qtAlignment(fixedAlign_[section], text(0, section)));
    if (role == Qt::ForegroundRole && cell->hasFore) return QBrush(QColor::fromRgb(cell->fore));
    if (role == Qt::FontRole && cell->bold) return boldFont();
    return {};
  }

  QFont boldFont() const {
    QFont f = grid_->font();
    f.setBold(true);
    return f;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (isFixed(toGridRow(index.row()), index.column())) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  QColor backSel() const { return backSel_.isValid() ? backSel_ : QApplication::palette().color(QPalette::Highlight); }
  // The desktop's selection colours are those of the list her keys are in: a
  // list of her window that does not hold them (a second list beside it, a
  // button she went on to) marks its line as a list without the focus does,
  // in a quiet grey under the cells' own text colours. A window's own
  // selection colours stay as it set them.
  bool awayFromKeys() const { return !backSel_.isValid() && !foreSel_.isValid() && !HoldsKeys(*grid_); }
  QColor foreSel() const {
    return foreSel_.isValid() ? foreSel_ : QApplication::palette().color(QPalette::HighlightedText);
  }

  // --- changes, told to the view unless redrawing is off -------------------

  void setRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (!on)
      beginResetModel();
    else
      endResetModel();
  }
  bool redraw() const { return redraw_; }

  void cellsChanged(int gridRow1, int gridRow2, int col1, int col2) {
    if (!redraw_ || cols_ == 0) return;
    gridRow1 = std::max(gridRow1, 0);
    gridRow2 = std::min(gridRow2, int(rows_.size()) - 1);
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols_ - 1);
    if (gridRow1 > gridRow2 || col1 > col2) return;
    if (gridRow1 < headerRows()) {
      Q_EMIT headerDataChanged(Qt::Horizontal, col1, col2);
      gridRow1 = headerRows();
      if (gridRow1 > gridRow2) return;
    }
    Q_EMIT dataChanged(index(toModelRow(gridRow1), col1), index(toModelRow(gridRow2), col2));
  }
  void rowsChanged(int gridRow1, int gridRow2) { cellsChanged(gridRow1, gridRow2, 0, cols_ - 1); }

  // A change of shape that the view cannot follow row by row.
  template <class F>
  void reshape(F&& change) {
    if (redraw_) beginResetModel();
    change();
    if (redraw_) endResetModel();
  }

  void setRowCount(int rows) {
    const int old = rows_.size();
    if (rows == old) return;
    // Rows cut off and made again are empty, not their records'.
    sourceRows_ = std::clamp(rows - sourceRow0_, 0, sourceRows_);
    const bool headerChanges = (old == 0) != (rows == 0) && fixedRows_ > 0;
    if (!redraw_ || headerChanges) {
      reshape([&] { rows_.resize(rows); });
      return;
    }
    if (rows > old) {
      beginInsertRows(QModelIndex(), toModelRow(old), toModelRow(rows) - 1);
      rows_.resize(rows);
      endInsertRows();
    } else {
      beginRemoveRows(QModelIndex(), toModelRow(rows), toModelRow(old) - 1);
      rows_.resize(rows);
      endRemoveRows();
    }
  }

  void insertRow(int at, RowCells cells) {
    settleTexts();
    if (!redraw_ || at < headerRows()) {
      reshape([&] { rows_.insert(at, Row(std::move(cells))); });
      return;
    }
    beginInsertRows(QModelIndex(), toModelRow(at), toModelRow(at));
    rows_.insert(at, Row(std::move(cells)));
    endInsertRows();
  }

  void removeRow(int at) {
    settleTexts();
    if (!redraw_ || at < headerRows()) {
      reshape([&] { rows_.remove(at); });
      return;
    }
    beginRemoveRows(QModelIndex(), toModelRow(at), toModelRow(at));
    rows_.remove(at);
    endRemoveRows();
  }

  void setColCount(int cols) {
    if (cols == cols_) return;
    auto change = [&] {
      // Columns cut off and made again are empty and uncoloured.
      sourceCols_ = std::clamp(cols - sourceCol0_, 0, sourceCols_);
      for (Row& r : rows_) {
        if (!r.cells.isEmpty()) r.cells.resize(cols);
        r.back.to = std::min(r.back.to, cols);
        r.fore.to = std::min(r.fore.to, cols);
      }
      widths_.resize(cols, -1);
      align_.resize(cols, flexAlignGeneral);
      fixedAlign_.resize(cols, flexAlignGeneral);
      cols_ = cols;
    };
    if (!redraw_) {
      change();
    } else if (cols > cols_) {
      beginInsertColumns(QModelIndex(), cols_, cols - 1);
      change();
      endInsertColumns();
    } else {
      beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
      change();
      endRemoveColumns();
    }
  }

  void setFixedRows(int n) {
    if ((n > 0) != (fixedRows_ > 0))
      reshape([&] { fixedRows_ = n; });
    else {
      fixedRows_ = n;
      rowsChanged(0, int(rows_.size()) - 1);
    }
  }
  void setFixedCols(int n) {
    fixedCols_ = n;
    rowsChanged(0, int(rows_.size()) - 1);
  }

  FlexGrid* grid_;
  mutable QVector<Row> rows_;
  ado::ResultSet source_;
  int sourceRow0_ = 0;
  int sourceCol0_ = 0;
  int sourceRows_ = 0;  // the records still bound, from sourceRow0_
  int sourceCols_ = 0;  // the fields still bound, from sourceCol0_
  bool pendingTexts_ = false;
  int cols_ = 2;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  QVector<int> widths_;  // twips; -1 default
  QVector<int> align_;
  QVector<int> fixedAlign_;
  QColor backSel_;
  QColor foreSel_;
  QColor back_;  // the non-fixed cells' background (BackColor)
  bool redraw_ = true;
};

class FlexGridView : public QTableView {
  // While the view handles a key or the left button: a move of the current
  // cell then is the nurse's own.
  struct ByHand {
    FlexGrid& grid;
    bool was;
    explicit ByHand(FlexGrid& g) : grid(g), was(g.byHand_) { grid.byHand_ = true; }
    ~ByHand() { grid.byHand_ = was; }
  };
  // While Click or DblClick raised by the mouse is handled.
  struct ByMouse {
    FlexGrid& grid;
    bool was;
    explicit ByMouse(FlexGrid& g) : grid(g), was(g.byMouse_) { grid.byMouse_ = true; }
    ~ByMouse() { grid.byMouse_ = was; }
  };

 public:
  explicit FlexGridView(FlexGrid* grid) : QTableView(grid), grid_(grid), styleDelegate_(itemDelegate()) {
    cells_.setPlainCells(grid->model_, grid->model_);
    // The view lays the cells out for its grid lines, and the lines are drawn
    // below (paintEvent); the view's own drawing of them (NoPen) draws nothing.
    setGridStyle(Qt::NoPen);
    fillsOwnBackground();
  }

  // The cells are drawn by the grid's own delegate while the view keeps the
  // delegate it was made with (a delegate set in its place draws instead).
  // Setting a delegate would cost each of the many grids of a window a
  // round of signal look-ups by name.
  QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override {
    QAbstractItemDelegate* delegate = QTableView::itemDelegateForIndex(index);
    return delegate == styleDelegate_ ? &cells_ : delegate;
  }

  // Redrawing off and on again. Turning a widget's updates on again repaints
  // it whole, with all it holds: the scroll bars, the heading, the frame and,
  // the view not being opaque, the window behind it. A list refreshed with
  // redrawing off ends most often with the same scroll bars and headings,
  // and only its cells need painting again. While painting is held, whatever
  // reaches the view's parts (a resize, the focus, the mouse, a new palette)
  // or changes their state leaves them to be painted whole as before.
  void holdPainting() {
    held_.reset();
    if (isVisible() && updatesEnabled()) {
      held_ = std::make_unique<Held>();
      held_->look = look();
      for (QWidget* part : parts()) part->installEventFilter(&held_->watch);
    }
    setUpdatesEnabled(false);
  }
  void resumePainting() {
    std::unique_ptr<Held> held = std::move(held_);
    if (held)
      for (QWidget* part : parts()) part->removeEventFilter(&held->watch);
    const QWidget* parent = parentWidget();
    if (!held || held->watch.touched || !isVisible() || (parent && !parent->updatesEnabled()) || look() != held->look) {
      setUpdatesEnabled(true);
      return;
    }
    // Updates on again as setUpdatesEnabled turns them on, but for the cells alone.
    setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    enableQuietly(this);
    viewport()->update();
  }

 protected:
  // An item view repaints all it shows when its window gains or loses the
  // desktop's focus, for the colours of an inactive window's selection. When
  // the palette gives an inactive window the active one's colours (the
  // station's look does), the cells would be drawn again as they are: a list
  // of thousands left behind a window just opened would be drawn whole for
  // nothing. The focused cell follows the focus through the focus events.
  bool viewportEvent(QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::PaletteChange) fillsOwnBackground();
    if ((t == QEvent::WindowActivate || t == QEvent::WindowDeactivate) &&
        palette().isEqual(QPalette::Active, QPalette::Inactive))
      return QAbstractScrollArea::viewportEvent(e);
    return QTableView::viewportEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // A list of choices: a key that acts on a line (Enter, Delete) or
    // chooses one (Space) acts only on a line she sees chosen. On the line
    // framed as current, not shown as hers, it chooses that line, as her
    // click, and goes no further: the window hears her next key, on her line.
    if (grid_->showsChoice_ && choosesFramedLine(*e) && grid_->row_ >= grid_->model_->fixedRows_ &&
        grid_->row_ < grid_->Rows() && grid_->row_ != grid_->choiceShown_) {
      e->accept();
      Q_EMIT grid_->NavigatedByKey();
      return;
    }
    const int code = forms::VbKeyCode(e->key());
    const int shift = forms::VbShift(e->modifiers());
    if (code != 0) {
      int keyCode = code;
      Q_EMIT grid_->KeyDown(keyCode, shift);
      if (keyCode == 0) return;
    }
    const int ascii = forms::KeyAsciiOf(*e);
    if (ascii != 0) {
      int keyAscii = ascii;
      Q_EMIT grid_->KeyPress(keyAscii);
      if (keyAscii == 0) return;
    }
    const int row = grid_->row_, col = grid_->col_;
    // A list of choices: the line shown as hers before the key (her own
    // move, taken during the key, shows it at once).
    const int chosen = grid_->showsChoice_ ? grid_->choiceShown_ : -1;
    {
      const ByHand byHand(*grid_);
      QTableView::keyPressEvent(e);
    }
    if (!movesCell(e->key()) && grid_->row_ == row && grid_->col_ == col) return;
    // A key that leaves her on the line she already chose chooses nothing anew.
    if (grid_->showsChoice_ && chosen >= 0 && grid_->row_ == chosen) return;
    Q_EMIT grid_->NavigatedByKey();
  }
  // The grid lines, where the view would draw them with a solid pen of the
  // style's grid colour, one pixel wide: the last pixel row of each row, the
  // last pixel column of each column (the first, right to left), across what
  // is painted. The view draws them pixel by pixel, which for a list on a
  // large screen costs as much as drawing its texts; here each line is one
  // filled rectangle, the same pixels. A grid style set on the view is left
  // to the view to draw.
  void paintEvent(QPaintEvent* e) override {
    if (viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) fillBackground(e->region());
    QTableView::paintEvent(e);
    paintGridLines(e->region());
    frameHiddenCurrent(e->region());
  }
  // A current cell in a hidden column (a list's key column) has no cell of
  // its own the view could frame: with the focus, the list frames the line
  // her keys are on whole, across its shown cells, as the style frames a
  // current cell.
  void frameHiddenCurrent(const QRegion& region) {
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid() || !isColumnHidden(current.column()) || isRowHidden(current.row()) ||
        !(hasFocus() || viewport()->hasFocus()))
      return;
    QRect line, lineOfFixed;
    for (int c = 0; c < model()->columnCount(); ++c) {
      if (isColumnHidden(c)) continue;
      (c < grid_->model_->fixedCols_ ? lineOfFixed : line) |= visualRect(model()->index(current.row(), c));
    }
    if (line.isEmpty()) line = lineOfFixed;
    if (line.isEmpty() || !region.intersects(line)) return;
    QStyleOptionViewItem item;
    initViewItemOption(&item);
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(item);
    frame.rect = line;
    frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    frame.backgroundColor = palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Base);
    QPainter painter(viewport());
    painter.setClipRegion(region);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
  }
  void paintGridLines(const QRegion& region) {
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    if (!showGrid() || gridStyle() != Qt::NoPen || !model() || rows->count() == 0 || cols->count() == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool firstLines = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    const bool rtl = isRightToLeft();
    const int endX = cols->length() - cols->offset() - (rtl ? 0 : 1);
    const int lastY = rows->length() - rows->offset() - 1;
    QPainter painter(viewport());
    const auto hLine = [&](int y, const QRect& area) {
      painter.fillRect(QRect(area.left(), y, area.width(), 1), color);
    };
    const auto vLine = [&](int x, const QRect& area) {
      painter.fillRect(QRect(x, area.top(), 1, area.height()), color);
    };
    for (QRect area : region) {
      area.setBottom(std::min(area.bottom(), lastY));
      if (rtl)
        area.setLeft(std::max(area.left(), viewport()->width() - endX));
      else
        area.setRight(std::min(area.right(), endX));
      if (!area.isValid()) continue;
      int left = cols->visualIndexAt(area.left());
      int right = cols->visualIndexAt(area.right());
      if (rtl) std::swap(left, right);
      if (left == -1) left = 0;
      if (right == -1) right = cols->count() - 1;
      int bottom = rows->visualIndexAt(area.bottom());
      if (bottom == -1) bottom = rows->count() - 1;
      const int top = rows->visualIndexAt(area.top());
      if (top == -1 || top > bottom) continue;
      for (int v = top; v <= bottom; ++v) {
        const int row = rows->logicalIndex(v);
        if (!rows->isSectionHidden(row)) hLine(rowViewportPosition(row) + rowHeight(row) - 1, area);
      }
      for (int h = left; h <= right; ++h) {
        const int col = cols->logicalIndex(h);
        if (!cols->isSectionHidden(col)) vLine(columnViewportPosition(col) + (rtl ? 0 : columnWidth(col) - 1), area);
      }
      if (firstLines && cols->isHidden()) {
        const int row = rows->logicalIndex(top);
        if (!rows->isSectionHidden(row) && rowViewportPosition(row) == area.top()) hLine(area.top(), area);
      }
      if (firstLines && rows->isHidden()) {
        const int col = cols->logicalIndex(left);
        if (!cols->isSectionHidden(col)) {
          // As the view places it, right to left by the width of the column at the first visual place.
          const int x = columnViewportPosition(col) + (rtl ? columnWidth(left) - 1 : 0);
          if (x == (rtl ? area.right() : area.left())) vLine(x, area);
        }
      }
    }
  }
  void showEvent(QShowEvent* e) override {
    grid_->attach();
    QTableView::showEvent(e);
  }
  // A current cell in a hidden column (a list's key column, current where
  // the list puts it) moves up and down the lines as any other: the view
  // would find no cell to go to, and the arrow keys would do nothing.
  // In a list whose lines she chooses whole, Home and End (Ctrl or not) take
  // her to its first and last line, her column kept (HomeOrEndLine): the
  // view's own End, to the last cell of her line, would leave her on the
  // line framed and choose that one.
  // In a table she reads along its lines, Home and End go along her line to
  // its first and last column on show past the fixed ones (HomeOrEndColumn):
  // the view's own Home would go to a fixed column, where no cell of hers
  // lies, and leave her where she was; Ctrl+Home and Ctrl+End go to its
  // first and last line, her column kept, not to a corner.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex current = currentIndex();
    const int rows = model() ? model()->rowCount() : 0;
    const bool homeOrEnd = (action == MoveHome || action == MoveEnd) && model();
    if (homeOrEnd && grid_->readsAlong_ && !(modifiers & Qt::ControlModifier)) {
      if (!current.isValid()) return current;
      const int col = HomeOrEndColumn(*this, action == MoveEnd, grid_->model_->fixedCols_);
      return col < 0 ? current : model()->index(current.row(), col);
    }
    if (homeOrEnd && (grid_->readsAlong_ || grid_->choosesLines())) {
      const int row = HomeOrEndLine(*this, action == MoveEnd, grid_->model_->toModelRow(grid_->model_->fixedRows_));
      if (row < 0) return current;
      const int col = current.isValid() ? current.column() : std::clamp(grid_->col_, 0, model()->columnCount() - 1);
      return model()->index(row, col);
    }
    const auto shownFrom = [&](int from, int step) {
      for (int r = from; r >= 0 && r < rows; r += step)
        if (!isRowHidden(r)) return r;
      return -1;
    };
    const bool vertical = action == MoveUp || action == MoveDown || action == MovePageUp || action == MovePageDown;
    if (!vertical || !current.isValid() || !isColumnHidden(current.column()) || !model())
      return QTableView::moveCursor(action, modifiers);
    int row = current.row();
    if (action == MoveUp || action == MoveDown) {
      const int next = shownFrom(row + (action == MoveUp ? -1 : 1), action == MoveUp ? -1 : 1);
      if (next >= 0) row = next;
    } else {
      const int page = viewport()->height();
      const int y = rowViewportPosition(row) + (action == MovePageUp ? -page : page);
      const int at = rowAt(y);
      row = at >= 0 ? at : (action == MovePageUp ? shownFrom(0, 1) : shownFrom(rows - 1, -1));
    }
    return row >= 0 ? model()->index(row, current.column()) : QModelIndex();
  }
  // Tab and Shift+Tab go on to the window's next or previous control, as
  // from any grid on her desktop, and leave the current cell where it was.
  // A box laid over a cell is no stop of its own on the way: from the grid,
  // or from the box (one that hands the focus to the grid first, or one
  // that keeps it), the focus goes past the grid, Shift+Tab in the box too.
  // A grid whose window gives Tab to its cells (setTabKeyNavigation) keeps
  // the view's own walk through them.
  bool focusNextPrevChild(bool next) override {
    if (tabKeyNavigation()) return QTableView::focusNextPrevChild(next);
    QWidget* focus = window()->focusWidget();
    if (focus && focus != this && viewport()->isAncestorOf(focus)) return leaveFromBox(next);
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> over;
    if (focus == this) {
      for (QWidget* w : viewport()->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        over.emplace_back(w, w->focusPolicy());
        w->setFocusPolicy(Qt::NoFocus);
      }
    }
    const bool moved = QTableView::focusNextPrevChild(next);
    for (const auto& [w, policy] : over) w->setFocusPolicy(policy);
    return moved;
  }
  // From a box over a cell, wherever the window made it: the control after
  // (before) the grid in the order of its window, or of its window inside
  // the main window, that takes the focus by Tab.
  bool leaveFromBox(bool next) {
    QWidget* form = this;
    while (form->parentWidget() && !form->isWindow() && form->windowType() != Qt::SubWindow)
      form = form->parentWidget();
    int guard = 0;
    for (QWidget* w = next ? nextInFocusChain() : previousInFocusChain(); w && w != this && guard < 100000;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain(), ++guard) {
      if (w == viewport() || viewport()->isAncestorOf(w) || !form->isAncestorOf(w) || w->focusProxy()) continue;
      if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(form)) continue;
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
    return false;
  }

 public:
  // Such a cell's line is scrolled into sight as any other's.
  // In a table she reads along its lines, her first cell past the fixed
  // columns (Home) brings them back into sight with it: they name her line.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
    if (index.isValid() && model() && isColumnHidden(index.column()) && !isRowHidden(index.row())) {
      const int shown = columnAt(0);
      if (shown >= 0) QTableView::scrollTo(model()->index(index.row(), shown), hint);
      return;
    }
    QTableView::scrollTo(index, hint);
    const int fixedCols = grid_->model_->fixedCols_;
    if (!grid_->readsAlong_ || !index.isValid() || fixedCols == 0 || horizontalScrollBar()->value() == 0 ||
        HomeOrEndColumn(*this, false, fixedCols) != index.column())
      return;
    const QHeaderView* header = horizontalHeader();
    if (header->sectionPosition(index.column()) + header->sectionSize(index.column()) <= viewport()->width())
      horizontalScrollBar()->setValue(0);
  }

 protected:
  static bool choosesFramedLine(const QKeyEvent& e) {
    if (e.modifiers() & ~Qt::KeypadModifier) return false;
    switch (e.key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
      case Qt::Key_Delete:
        return true;
      default:
        return false;
    }
  }
  static bool movesCell(int key) {
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        return true;
      default:
        return false;
    }
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    const int code = forms::VbKeyCode(e->key());
    if (code != 0) {
      int keyCode = code;
      Q_EMIT grid_->KeyUp(keyCode, forms::VbShift(e->modifiers()));
      if (keyCode == 0) return;
    }
    QTableView::keyReleaseEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    grid_->trackMouse(e->position().toPoint(), false);
    // Only the left button moves the current cell. A press on no cell
    // (below the last line, past the last column) moves nothing, and its
    // release is no click: a click there would act on the line the list
    // happened to hold as current.
    if (e->button() == Qt::LeftButton) {
      grid_->pressed_ = onCell(e);
      const ByHand byHand(*grid_);
      QTableView::mousePressEvent(e);
    }
    Q_EMIT grid_->MouseDown(button(e->button()), forms::VbShift(e->modifiers()), twipsX(e), twipsY(e));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    grid_->trackMouse(e->position().toPoint(), false);
    if (e->button() == Qt::LeftButton) QTableView::mouseReleaseEvent(e);
    Q_EMIT grid_->MouseUp(button(e->button()), forms::VbShift(e->modifiers()), twipsX(e), twipsY(e));
    if (e->button() == Qt::LeftButton && grid_->pressed_) {
      grid_->pressed_ = false;
      const ByMouse byMouse(*grid_);
      Q_EMIT grid_->Click();
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    grid_->trackMouse(e->position().toPoint(), false);
    grid_->pressed_ = false;
    if (e->button() == Qt::LeftButton && onCell(e)) {
      const ByMouse byMouse(*grid_);
      Q_EMIT grid_->DblClick();
    }
  }
  bool onCell(const QMouseEvent* e) const { return indexAt(e->position().toPoint()).isValid(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    grid_->trackMouse(e->position().toPoint(), false);
    if (e->buttons() & Qt::LeftButton) {
      const ByHand byHand(*grid_);
      QTableView::mouseMoveEvent(e);
    }
  }

 private:
  // The viewport's background, a solid colour filled under all it paints,
  // is for the most part filled again at once by the cells' own backgrounds:
  // a list refreshed on a large screen fills it twice. Where the viewport's
  // background is a solid opaque colour, the view fills it itself
  // (fillBackground) under what no cell covers whole; other backgrounds the
  // widget fills as ever.
  void fillsOwnBackground() {
    const QBrush& base = viewport()->palette().brush(viewport()->backgroundRole());
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, viewport()->autoFillBackground() &&
                                                          base.style() == Qt::SolidPattern &&
                                                          base.color().alpha() == 255);
  }
  // The background under `region` as the widget would fill it before the
  // view paints, but for the cells that the grid's delegate begins by
  // filling whole with an opaque colour of their own: the grid lines, the
  // room past the last row and column, and every other cell are filled.
  void fillBackground(const QRegion& region) {
    const QBrush& base = viewport()->palette().brush(viewport()->backgroundRole());
    QPainter painter(viewport());
    if (!viewport()->autoFillBackground() || base.style() != Qt::SolidPattern || base.color().alpha() != 255) {
      // Changed without a word to the view: filled whole this time, by the widget from now on.
      if (viewport()->autoFillBackground())
        for (const QRect& area : region) painter.fillRect(area, base);
      fillsOwnBackground();
      return;
    }
    const QColor color = base.color();
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    const QStyle& style = *this->style();
    // The cells as the view places them, left to right (right to left it
    // moves them by the grid line), each less its grid line.
    if (!model() || rows->count() == 0 || cols->count() == 0 || isRightToLeft() || !CellDelegate::FillsWhole(style)) {
      for (const QRect& area : region) painter.fillRect(area, color);
      return;
    }
    const int gridSize = showGrid() ? 1 : 0;
    const QItemSelectionModel* selection = selectionModel();
    std::vector<std::pair<int, int>> columns;  // the visible columns' logical index and left
    for (QRect area : region) {
      int top = rows->visualIndexAt(area.top());
      int bottom = rows->visualIndexAt(area.bottom());
      int left = cols->visualIndexAt(area.left());
      int right = cols->visualIndexAt(area.right());
      if (top == -1 || left == -1) {
        painter.fillRect(area, color);
        continue;
      }
      if (bottom == -1) bottom = rows->count() - 1;
      if (right == -1) right = cols->count() - 1;
      // Whole strips: the vertical grid lines and the room past the last column.
      columns.clear();
      int x = area.left();
      for (int h = left; h <= right; ++h) {
        const int col = cols->logicalIndex(h);
        if (cols->isSectionHidden(col)) continue;
        const int colX = columnViewportPosition(col);
        const int colW = columnWidth(col) - gridSize;
        if (colX > x) painter.fillRect(QRect(x, area.top(), colX - x, area.height()), color);
        if (colW > 0) columns.emplace_back(col, colX);
        x = std::max(x, colX + std::max(colW, 0));
      }
      if (x <= area.right()) painter.fillRect(QRect(x, area.top(), area.right() - x + 1, area.height()), color);
      // Row by row: the horizontal grid lines, the room below the last row,
      // and the runs of cells not filled whole by their own.
      int y = area.top();
      for (int v = top; v <= bottom; ++v) {
        const int row = rows->logicalIndex(v);
        if (rows->isSectionHidden(row)) continue;
        const int rowY = rowViewportPosition(row);
        const int rowH = rowHeight(row) - gridSize;
        if (rowY > y) painter.fillRect(QRect(area.left(), y, area.width(), rowY - y), color);
        if (rowH > 0) {
          // A run may start left of the viewport: a column scrolled partly past its edge.
          std::optional<int> runLeft;
          int runRight = 0;
          const auto fillRun = [&] {
            if (runLeft) painter.fillRect(QRect(*runLeft, rowY, runRight - *runLeft + 1, rowH), color);
            runLeft.reset();
          };
          for (const auto& [col, colX] : columns) {
            const QModelIndex index = model()->index(row, col, rootIndex());
            const bool covered = index.isValid() && itemDelegateForIndex(index) == &cells_ &&
                                 !(selection && selection->isSelected(index)) && fillsWhole(index);
            if (covered) {
              fillRun();
              continue;
            }
            if (!runLeft) runLeft = colX;
            runRight = colX + columnWidth(col) - gridSize - 1;
          }
          fillRun();
        }
        y = std::max(y, rowY + std::max(rowH, 0));
      }
      if (y <= area.bottom()) painter.fillRect(QRect(area.left(), y, area.width(), area.bottom() - y + 1), color);
    }
  }

  // CellDelegate::FillsWhole(index), asked of the grid's cells without a
  // value made for each role of each cell on show.
  bool fillsWhole(const QModelIndex& index) const {
    const detail::FlexGridModel* cells = grid_->model_;
    if (index.model() != cells) return CellDelegate::FillsWhole(index);
    return cells->opaqueBackground(cells->toGridRow(index.row()), index.column());
  }

  static int button(Qt::MouseButton b) {
    if (b == Qt::RightButton) return vbRightButton;
    if (b == Qt::MiddleButton) return vbMiddleButton;
    return vbLeftButton;
  }
  int twipsX(QMouseEvent* e) const {
    return forms::PixelsToTwips(viewport()->mapTo(grid_, e->position().toPoint()).x());
  }
  int twipsY(QMouseEvent* e) const {
    return forms::PixelsToTwips(viewport()->mapTo(grid_, e->position().toPoint()).y());
  }
  // What the view shows besides its cells, as it would be painted.
  struct ScrollBarLook {
    bool visible, enabled, down, inverted;
    QRect geometry;
    int minimum, maximum, value, position, page, step;
    bool operator==(const ScrollBarLook&) const = default;
  };
  struct HeaderLook {
    bool visible, enabled;
    QRect geometry;
    int offset, count, alignment, elide;
    bool sortShown;
    int sortSection, sortOrder;
    std::vector<int> sections;   // for each visual place: the section, its size, hidden
    std::vector<QVariant> data;  // each section's texts, alignments, colours, fonts, pictures
    bool operator==(const HeaderLook&) const = default;
  };
  struct Look {
    ScrollBarLook vertical, horizontal;
    HeaderLook heading;
    QRect geometry, frame;
    int frameStyle, lineWidth;
    bool enabled, focus;
    bool operator==(const Look&) const = default;
  };
  static ScrollBarLook lookOf(const QScrollBar& s) {
    return {s.isVisible(), s.isEnabled(), s.isSliderDown(),   s.invertedAppearance(), s.geometry(),  s.minimum(),
            s.maximum(),   s.value(),     s.sliderPosition(), s.pageStep(),           s.singleStep()};
  }
  static HeaderLook lookOf(const QHeaderView& h) {
    HeaderLook out{h.isVisible(),
                   h.isEnabled(),
                   h.geometry(),
                   h.offset(),
                   h.count(),
                   int(h.defaultAlignment()),
                   int(h.textElideMode()),
                   h.isSortIndicatorShown(),
                   h.sortIndicatorSection(),
                   int(h.sortIndicatorOrder()),
                   {},
                   {}};
    out.sections.reserve(size_t(h.count()) * 3);
    for (int v = 0; v < h.count(); ++v) {
      const int section = h.logicalIndex(v);
      out.sections.insert(out.sections.end(), {section, h.sectionSize(section), int(h.isSectionHidden(section))});
    }
    if (const QAbstractItemModel* m = h.model()) {
      constexpr int roles[] = {Qt::DisplayRole,    Qt::TextAlignmentRole, Qt::ForegroundRole,
                               Qt::BackgroundRole, Qt::FontRole,          Qt::DecorationRole};
      out.data.reserve(size_t(h.count()) * std::size(roles));
      for (int section = 0; section < h.count(); ++section)
        for (const int role : roles) out.data.push_back(m->headerData(section, h.orientation(), role));
    }
    return out;
  }
  Look look() const {
    return {lookOf(*verticalScrollBar()),
            lookOf(*horizontalScrollBar()),
            lookOf(*horizontalHeader()),
            geometry(),
            frameRect(),
            frameStyle(),
            lineWidth(),
            isEnabled(),
            hasFocus()};
  }
  // The view and what it holds but its cells.
  std::vector<QWidget*> parts() {
    std::vector<QWidget*> out{this};
    for (QWidget* w : findChildren<QWidget*>())
      if (w != viewport() && !w->isWindow()) out.push_back(w);
    return out;
  }
  static void enableQuietly(QWidget* w) {
    if (!w->testAttribute(Qt::WA_UpdatesDisabled)) return;
    w->setAttribute(Qt::WA_UpdatesDisabled, false);
    for (QObject* child : w->children()) {
      auto* c = qobject_cast<QWidget*>(child);
      if (c && !c->isWindow() && !c->testAttribute(Qt::WA_ForceUpdatesDisabled)) enableQuietly(c);
    }
  }
  // Whether anything reached the view's parts while painting was held.
  struct Watch : QObject {
    bool touched = false;
    bool eventFilter(QObject*, QEvent*) override {
      touched = true;
      return false;
    }
  };
  struct Held {
    Look look;
    Watch watch;
  };

  FlexGrid* grid_;
  QAbstractItemDelegate* styleDelegate_;
  mutable CellDelegate cells_;
  std::unique_ptr<Held> held_;
};

}  // namespace detail

using detail::FlexGridModel;

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent) {
  model_ = new FlexGridModel(this);
  view_ = new detail::FlexGridView(this);
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the next control (FlexGridView::focusNextPrevChild).
  view_->setTabKeyNavigation(false);
  view_->setWordWrap(false);
  view_->setMouseTracking(true);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(std::max(16, view_->fontMetrics().height() + 4));
  view_->horizontalHeader()->setSectionsClickable(false);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setMinimumSectionSize(1);
  view_->horizontalHeader()->setDefaultSectionSize(forms::TwipsToPixels(kDefaultColWidthTwips));
  view_->horizontalHeader()->viewport()->installEventFilter(this);
  view_->horizontalHeader()->viewport()->setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFocusProxy(view_);

  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });

  row_ = rowSel_ = 1;
  col_ = colSel_ = 1;
}

FlexGrid::~FlexGrid() = default;

QTableView* FlexGrid::view() const {
  attach();
  return view_;
}

void FlexGrid::attach() const {
  if (attached_) return;
  attached_ = true;
  auto* self = const_cast<FlexGrid*>(this);
  view_->setModel(model_);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, self,
          [self](const QModelIndex& current, const QModelIndex&) {
            if (current.isValid()) self->onViewCurrentChanged(current.row(), current.column());
          });
  self->applyColumnLayout();
  self->syncView();
}

bool FlexGrid::measured(int row) const { return model_->redraw() && (row < model_->headerRows() || fitCells_); }

void FlexGrid::attachBeforeRefit(bool affectsFittedTexts) const {
  if (affectsFittedTexts && model_->redraw()) attach();
}

// --- checks -------------------------------------------------------------------

void FlexGrid::requireRow(int row) const {
  if (row < 0 || row >= Rows())
    throw GridError(QStringLiteral("Invalid row value %1 (the grid has %2 rows)").arg(row).arg(Rows()).toStdString());
}

void FlexGrid::requireCol(int col) const {
  if (col < 0 || col >= Cols())
    throw GridError(
        QStringLiteral("Invalid column value %1 (the grid has %2 columns)").arg(col).arg(Cols()).toStdString());
}

void FlexGrid::requireCell(int row, int col) const {
  requireRow(row);
  requireCol(col);
}

// --- size ---------------------------------------------------------------------

int FlexGrid::Rows() const { return model_->rows_.size(); }
int FlexGrid::Cols() const { return model_->cols_; }
int FlexGrid::FixedRows() const { return model_->fixedRows_; }
int FlexGrid::FixedCols() const { return model_->fixedCols_; }

void FlexGrid::setRows(int rows) {
  if (rows < 0) throw GridError("Invalid number of rows");
  attachBeforeRefit(rows < Rows() && (fitCells_ || rows == 0));
  if (rows < model_->fixedRows_) model_->setFixedRows(rows);
  model_->setRowCount(rows);
  row_ = std::clamp(row_, 0, std::max(0, rows - 1));
  rowSel_ = std::clamp(rowSel_, 0, std::max(0, rows - 1));
  if (row_ < model_->fixedRows_ && rows > model_->fixedRows_) row_ = rowSel_ = model_->fixedRows_;
  updateHeaderVisibility();
  syncView();
}

void FlexGrid::setCols(int cols) {
  if (cols < 0) throw GridError("Invalid number of columns");
  if (cols < model_->fixedCols_) model_->setFixedCols(cols);
  const int old = model_->cols_;
  model_->setColCount(cols);
  col_ = std::clamp(col_, 0, std::max(0, cols - 1));
  colSel_ = std::clamp(colSel_, 0, std::max(0, cols - 1));
  if (col_ < model_->fixedCols_ && cols > model_->fixedCols_) col_ = colSel_ = model_->fixedCols_;
  for (int c = old; c < cols; ++c) applyColumnWidth(c);
  syncView();
}

void FlexGrid::setFixedRows(int rows) {
  if (rows < 0 || rows > Rows()) throw GridError("Invalid number of fixed rows");
  model_->setFixedRows(rows);
  if (row_ < rows && Rows() > rows) row_ = rowSel_ = rows;
  updateHeaderVisibility();
  applyColumnLayout();
  syncView();
}

void FlexGrid::setFixedCols(int cols) {
  if (cols < 0 || cols > Cols()) throw GridError("Invalid number of fixed columns");
  model_->setFixedCols(cols);
  if (col_ < cols && Cols() > cols) col_ = colSel_ = cols;
  syncView();
}

void FlexGrid::updateHeaderVisibility() { view_->horizontalHeader()->setVisible(model_->headerRows() > 0); }

// --- cells --------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const {
  requireCell(row, col);
  return model_->text(row, col);
}

QStringView FlexGrid::TextView(int row, int col, forms::VbTextBuffer& buf) const {
  requireCell(row, col);
  return model_->peekText(row, col, buf);
}

bool FlexGrid::TextIsBlank(int row, int col) const {
  requireCell(row, col);
  if (model_->isPending(row, col)) return forms::VbTextIsBlank(model_->sourceValue(row, col));
  forms::VbTextBuffer buf;
  return isBlank(model_->peekText(row, col, buf));
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
  requireCell(row, col);
  attachBeforeRefit(measured(row) && forms::TwipsToPixels(ColWidth(col)) > 0);
  model_->setText(row, col, text);
  model_->cellsChanged(row, row, col, col);
  growToText(row, col);
}

QString FlexGrid::Text() const { return TextMatrix(row_, col_); }
void FlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

void FlexGrid::Clear() {
  for (auto& row : model_->rows_) row = FlexGridModel::Row();
  model_->dropSource();
  model_->rowsChanged(0, Rows() - 1);
  applyColumnLayout();
}

bool FlexGrid::Redraw() const { return model_->redraw(); }

void FlexGrid::setRedraw(bool on) {
  if (on == model_->redraw()) return;
  if (!on) {
    view_->holdPainting();
    model_->setRedraw(false);
    return;
  }
  // The view follows the model again before it paints again.
  model_->setRedraw(true);
  updateHeaderVisibility();
  applyColumnLayout();
  syncView();
  view_->resumePainting();
}

void FlexGrid::AddItem(const QString& item, int index) {
  if (index == -1) index = Rows();
  if (index < model_->fixedRows_ || index > Rows())
    throw GridError(QStringLiteral("Invalid row value %1 for AddItem (rows %2 to %3)")
                        .arg(index)
                        .arg(model_->fixedRows_)
                        .arg(Rows())
                        .toStdString());
  attachBeforeRefit(fitCells_);
  FlexGridModel::RowCells cells(Cols());
  const QStringList parts = item.split(QLatin1Char('\t'));
  for (int c = 0; c < parts.size() && c < Cols(); ++c) cells[c].text = parts[c];
  model_->insertRow(index, std::move(cells));
  for (int c = 0; c < parts.size() && c < Cols(); ++c) growToText(index, c);
  updateHeaderVisibility();
  if (row_ < model_->fixedRows_ && Rows() > model_->fixedRows_) row_ = rowSel_ = model_->fixedRows_;
  syncView();
}

void FlexGrid::RemoveItem(int index) {
  requireRow(index);
  if (index < model_->fixedRows_) throw GridError("A fixed row cannot be removed");
  attachBeforeRefit(fitCells_);
  if (Rows() - model_->fixedRows_ == 1) {
    // The grid keeps its one non-fixed row; it is emptied instead.
    model_->resetRow(index);
    model_->rowsChanged(index, index);
    return;
  }
  model_->removeRow(index);
  row_ = std::clamp(row_, model_->fixedRows_, Rows() - 1);
  rowSel_ = std::clamp(rowSel_, model_->fixedRows_, Rows() - 1);
  syncView();
}

// --- current cell and selection -------------------------------------------------

int FlexGrid::Row() const { return row_; }
int FlexGrid::Col() const { return col_; }
int FlexGrid::RowSel() const { return rowSel_; }
int FlexGrid::ColSel() const { return colSel_; }

void FlexGrid::setRow(int row) {
  requireRow(row);
  moveCurrent(row, col_, false);
}

void FlexGrid::setCol(int col) {
  requireCol(col);
  moveCurrent(row_, col, false);
}

void FlexGrid::setCurrentCell(int row, int col) {
  requireCell(row, col);
  moveCurrent(row, col, false);
}

bool FlexGrid::isHighlighted(int row, int col) const {
  if (row < model_->fixedRows_ || col < model_->fixedCols_) return false;
  // A list she cannot use shows nothing chosen.
  if (!isEnabled()) return false;
  if (showsChoice_) return row == choiceShown_;
  const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
  const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
  switch (selectionMode_) {
    case flexSelectionByRow:
      return row >= r1 && row <= r2;
    case flexSelectionByColumn:
      return col >= c1 && col <= c2;
    default:
      return (r1 != r2 || c1 != c2) && row >= r1 && row <= r2 && col >= c1 && col <= c2;
  }
}

void FlexGrid::moveCurrent(int row, int col, bool fromView) {
  const int oldRow1 = std::min(row_, rowSel_), oldRow2 = std::max(row_, rowSel_);
  const bool moves = row != row_ || col != col_;
  const bool collapses = rowSel_ != row || colSel_ != col;
  if (!moves && !collapses) return;
  if (moves) Q_EMIT LeaveCell();
  row_ = rowSel_ = row;
  col_ = colSel_ = col;
  model_->rowsChanged(oldRow1, oldRow2);
  model_->rowsChanged(row, row);
  if (!fromView) syncView();
  if (moves) {
    Q_EMIT EnterCell();
    Q_EMIT RowColChange();
  }
  Q_EMIT SelChange();
}

void FlexGrid::setRowSel(int row) {
  requireRow(row);
  const int old1 = std::min(row_, rowSel_), old2 = std::max(row_, rowSel_);
  rowSel_ = row;
  model_->rowsChanged(std::min(old1, std::min(row_, row)), std::max(old2, std::max(row_, row)));
  Q_EMIT SelChange();
}

void FlexGrid::setColSel(int col) {
  requireCol(col);
  colSel_ = col;
  model_->rowsChanged(std::min(row_, rowSel_), std::max(row_, rowSel_));
  Q_EMIT SelChange();
}

void FlexGrid::ShowChoice(int row) {
  row = std::max(row, -1);
  if (showsChoice_ && row == choiceShown_) return;
  if (!showsChoice_) {
    // The selection's highlight gives way to the choice's.
    showsChoice_ = true;
    model_->rowsChanged(std::min(row_, rowSel_), std::max(row_, rowSel_));
  }
  const int old = choiceShown_;
  choiceShown_ = row;
  model_->rowsChanged(old, old);
  model_->rowsChanged(row, row);
}

int FlexGrid::SelectionMode() const { return selectionMode_; }
void FlexGrid::setSelectionMode(int mode) {
  selectionMode_ = mode;
  model_->rowsChanged(0, Rows() - 1);
}

void FlexGrid::onViewCurrentChanged(int modelRow, int modelCol) {
  if (syncing_) return;
  const int row = model_->toGridRow(modelRow);
  int col = modelCol;
  // Fixed cells never become current; a click on one keeps the column.
  if (col < model_->fixedCols_) col = col_ >= model_->fixedCols_ ? col_ : model_->fixedCols_;
  if (row < model_->fixedRows_ || row >= Rows() || col >= Cols()) {
    syncView();
    return;
  }
  const bool moves = row != row_ || col != col_;
  moveCurrent(row, col, true);
  if (col != modelCol) syncView();
  if (moves && byHand_) Q_EMIT MovedByUser();
}

void FlexGrid::syncView() {
  if (!model_->redraw() || !attached_) return;
  syncing_ = true;
  const int modelRow = model_->toModelRow(row_);
  if (modelRow >= 0 && modelRow < model_->rowCount() && col_ >= 0 && col_ < Cols())
    view_->selectionModel()->setCurrentIndex(model_->index(modelRow, col_), QItemSelectionModel::NoUpdate);
  else
    view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  syncing_ = false;
}

int FlexGrid::TopRow() const {
  attach();
  const int modelRow = view_->rowAt(0);
  if (modelRow < 0) return model_->fixedRows_;
  return std::max(model_->fixedRows_, model_->toGridRow(modelRow));
}

void FlexGrid::setTopRow(int row) {
  requireRow(row);
  const int modelRow = model_->toModelRow(row);
  if (modelRow < 0) return;
  attach();
  view_->scrollTo(model_->index(modelRow, std::max(0, std::min(col_, Cols() - 1))), QAbstractItemView::PositionAtTop);
}

// --- columns --------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const {
  requireCol(col);
  const int w = model_->widths_[col];
  return w < 0 ? kDefaultColWidthTwips : w;
}

void FlexGrid::setColWidth(int col, int twips) {
  requireCol(col);
  model_->widths_[col] = twips < 0 ? -1 : twips;
  applyColumnWidth(col);
}

void FlexGrid::applyColumnWidth(int col) {
  if (!model_->redraw() || !attached_) return;
  const int twips = model_->widths_[col] < 0 ? kDefaultColWidthTwips : model_->widths_[col];
  const int pixels = forms::TwipsToPixels(twips);
  if (pixels <= 0) {
    view_->setColumnHidden(col, true);
  } else {
    view_->setColumnHidden(col, false);
    view_->horizontalHeader()->resizeSection(col, std::max(pixels, fittedWidth(col)));
  }
}

void FlexGrid::setFitCellsToText(bool on) {
  if (fitCells_ == on) return;
  fitCells_ = on;
  applyColumnLayout();
}

int FlexGrid::TextWidth(int row, int col) const {
  requireCell(row, col);
  attach();
  const QString& text = model_->text(row, col);
  if (isBlank(text)) return 0;
  // What the view itself would size the column to: the style's margins and the grid line included.
  if (row < model_->headerRows()) return headingWidth(col);
  const int line = view_->showGrid() ? 1 : 0;
  const QModelIndex index = model_->index(model_->toModelRow(row), col);
  // A cell of text alone, drawn by the grid's own cells, is measured without
  // asking the model for all it holds on the cell.
  const QAbstractItemDelegate* delegate = view_->itemDelegateForIndex(index);
  if (delegate && typeid(*delegate) == typeid(CellDelegate) && !model_->ownCell(row, col).picture &&
      !view_->wordWrap() && view_->layoutDirection() == Qt::LeftToRight) {
    const QFont font = model_->ownCell(row, col).bold ? model_->boldFont().resolve(view_->font()) : view_->font();
    const int width = CellDelegate::TextOnlyWidth(text, font, *view_);
    if (width >= 0) return width + line;
  }
  return view_->sizeHintForIndex(index).width() + line;
}

int FlexGrid::headingWidth(int col) const {
  const QHeaderView* header = view_->horizontalHeader();
  if (header->isSectionHidden(col)) return header->sectionSizeHint(col);
  HeadingWidth now;
  now.text = model_->text(0, col);
  // The font the header measures a heading in: the cell's own bold one, or its own.
  const FlexGridModel::Cell* cell = model_->ownedCell(0, col);
  now.font = cell && cell->bold ? model_->boldFont() : header->font();
  now.style = header->style();
  now.dpi = header->logicalDpiX();
  // The header makes room for the indicator in every section while it shows one.
  now.sort = header->isSortIndicatorShown()
                 ? 1 + 2 * (header->sortIndicatorSection() + 1) + int(header->sortIndicatorOrder())
                 : 0;
  now.least = header->minimumSectionSize();
  now.most = header->maximumSectionSize();
  if (headingWidths_.size() < Cols()) headingWidths_.resize(Cols());
  HeadingWidth& known = headingWidths_[col];
  if (known.width < 0 || known.text != now.text || known.font != now.font || known.style != now.style ||
      known.dpi != now.dpi || known.sort != now.sort || known.least != now.least || known.most != now.most) {
    now.width = header->sectionSizeHint(col);
    known = std::move(now);
  }
  return known.width;
}

int FlexGrid::fittedWidth(int col) const {
  return widestText(col, fitCells_ ? Rows() : std::min(Rows(), model_->headerRows()), true);
}

int FlexGrid::ColumnTextWidth(int col) const {
  requireCol(col);
  attach();
  return widestText(col, Rows(), true);
}

int FlexGrid::ColumnTextWidthAtMost(int col) const { return ColumnTextWidthsAtMost(std::span(&col, 1)).front(); }

namespace {

// What the texts of one column could need at most, cell by cell, without
// laying them out; the cells that could need more are measured.
//
// Measuring a cell lays its text out: a long list (a thousand results with
// their reports) is measured where a text could be the widest. Each text's
// most width is found first without laying it out; the text that could be the
// widest is measured, then the others that could be wider still. The bound
// record set's values are read as texts where they give them without strings
// of their own: most texts of a long list are never the widest, and are
// settled only when shown.
//
// A cell of text alone in the grid's font, drawn by the grid's own cells, is
// measured by its text and could be no wider than its characters laid out
// each alone. Otherwise each distinct text is measured once, and could be no
// wider than were each of its characters the font's widest (one with a tab or
// line break could). A bold cell or one with a picture is measured for itself.
class ColumnScan {
 public:
  static constexpr int kBlank = -2;    // nothing to measure
  static constexpr int kUnknown = -1;  // measured whatever the widest

  // Not `exact`: a date-time's text is bounded by the characters it can have.
  ColumnScan(const FlexGrid& grid, const detail::FlexGridModel& model, const QTableView& view,
             const CellTextWidths& plainWidths, int col, bool exact)
      : grid_(grid), model_(model), plainWidths_(plainWidths), col_(col), exact_(exact) {
    const QAbstractItemDelegate* delegate = view.itemDelegateForIndex(model.index(0, col));
    quick_ = plainWidths.Usable() && delegate && typeid(*delegate) == typeid(CellDelegate) && !view.wordWrap() &&
             view.layoutDirection() == Qt::LeftToRight;
    line_ = view.showGrid() ? 1 : 0;
    widestChar_ = view.fontMetrics().maxWidth();
    bound_ = model.pendingTexts_ && col >= model.sourceCol0_;
    field_ = unsigned(col - model.sourceCol0_) < unsigned(model.sourceCols_) ? col - model.sourceCol0_ : -1;
  }

  int col() const { return col_; }
  bool bound() const { return bound_; }

  // The most the text of `r` could need, kBlank or kUnknown; `rowDelegate`
  // where the row is drawn by a delegate of its own.
  int most(int r, bool rowDelegate) {
    const bool plain = model_.isPlain(r, col_);
    const bool quickRow = quick_ && plain && !rowDelegate;
    if (bound_ && quickRow && model_.isPending(r, col_)) {
      const QVariant& value = model_.sourceValue(r, col_);
      const QMetaType type = value.metaType();
      if (type == QMetaType::fromType<QString>()) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (isBlank(text)) return kBlank;
        const int atMost = plainWidths_.AtMost(text);
        return atMost >= 0 ? atMost + line_ : kUnknown;
      }
      // Only a bound: rows of one bound would be measured each to find the widest.
      if (!exact_ && type == QMetaType::fromType<QDateTime>() &&
          forms::VbTextDateTimeInPlaces(*static_cast<const QDateTime*>(value.constData()))) {
        if (dateMost_ == kDateUnknown) {
          const int atMost = plainWidths_.AtMost(forms::kVbDateTimePlaces);
          dateMost_ = atMost >= 0 ? atMost + line_ : kUnknown;
        }
        if (dateMost_ != kUnknown) return dateMost_;
      }
    }
    const QStringView text = model_.peekText(r, col_, buf_);
    if (isBlank(text)) return kBlank;
    if (quickRow) {
      const int atMost = plainWidths_.AtMost(text);
      return atMost >= 0 ? atMost + line_ : kUnknown;
    }
    if (plain && !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')))
      return qCeil(text.size() * widestChar_ + kMargins);
    return kUnknown;
  }

  // most(r, false) for a row that holds no cells of its own and is its
  // record's, `values` the record's: a long list's rows, read so without
  // asking the row for each cell. kBlank too for a text whose size alone
  // shows it could need no more than `limit`: its characters are not added up.
  int mostOfRecord(int r, const QVariant* values, int limit) {
    if (!quick_ || field_ < 0) return most(r, false);
    const QVariant& value = values[field_];
    // Most values are texts and dates; any other is asked the long way.
    const int type = value.typeId();
    if (type == QMetaType::UnknownType) return kBlank;  // no value, no text
    if (type == QMetaType::QString) {
      const QString& text = *static_cast<const QString*>(value.constData());
      if (text.isEmpty() || (text.front().isSpace() && isBlank(text))) return kBlank;
      if (limit != limit_) {
        limit_ = limit;
        charsWithin_ = plainWidths_.CharsWithin(limit - line_);
      }
      if (text.size() <= charsWithin_ && CellTextWidths::AddsUp(text)) return kBlank;
      const int atMost = plainWidths_.AtMost(text);
      return atMost >= 0 ? atMost + line_ : kUnknown;
    }
    if (!exact_ && dateMost_ >= 0 && type == QMetaType::QDateTime &&
        forms::VbTextDateTimeInPlaces(*static_cast<const QDateTime*>(value.constData())))
      return dateMost_;
    return most(r, false);
  }

  // The width of the text of `r`, laid out; a plain text measured before is
  // not measured again, and needs no more than it did (0 then).
  int measure(int r, bool rowDelegate) {
    const bool plain = model_.isPlain(r, col_);
    const QString& text = model_.text(r, col_);
    if (quick_ && plain && !rowDelegate) {
      const int width = plainWidths_.Width(text);
      if (width >= 0) return width + line_;
    }
    if (plain) {
      if (measured_.contains(text)) return 0;
      measured_.insert(text);
    }
    return grid_.TextWidth(r, col_);
  }

  // A bound string's characters, asked for some rows before they are read;
  // `values` a record's, as mostOfRecord reads them.
  void prefetch(const QVariant* values) const {
    if (field_ < 0) return;
    const QVariant& value = values[field_];
    if (value.typeId() == QMetaType::QString)
      __builtin_prefetch(static_cast<const QString*>(value.constData())->constData());
  }
  void prefetch(int r) const {
    if (!bound_ || !model_.bound(r, col_)) return;
    const QVariant& value = model_.sourceValue(r, col_);
    if (value.typeId() == QMetaType::QString)
      __builtin_prefetch(static_cast<const QString*>(value.constData())->constData());
  }

 private:
  static constexpr int kMargins = 64;  // well above a cell's margins and grid line
  static constexpr int kDateUnknown = -3;
  const FlexGrid& grid_;
  const detail::FlexGridModel& model_;
  const CellTextWidths& plainWidths_;
  int col_;
  bool exact_;
  bool quick_ = false;
  bool bound_ = false;
  int field_ = -1;  // the record set's field, where bound
  int line_ = 0;
  double widestChar_ = 0;
  int dateMost_ = kDateUnknown;
  int limit_ = -1;              // the last limit a text was settled by its size under
  qsizetype charsWithin_ = -1;  // the most characters a text so settled has
  forms::VbTextBuffer buf_;
  QSet<QString> measured_;
};

}  // namespace

int FlexGrid::widestText(int col, int rows, bool exact) const {
  int widest = 0;
  const int headers = std::min(rows, model_->headerRows());
  for (int r = 0; r < headers; ++r) widest = std::max(widest, TextWidth(r, col));
  if (rows <= headers) return widest;
  if (!exact) return std::max(widest, columnsAtMost(std::span(&col, 1)).front());
  const CellTextWidths plainWidths(view_->font(), *view_);
  ColumnScan scan(*this, *model_, *view_, plainWidths, col, exact);
  const auto rowDelegate = [&](int r) { return view_->itemDelegateForRow(model_->toModelRow(r)) != nullptr; };
  std::vector<int> most(size_t(rows - headers));
  int top = headers;  // the row whose text could be the widest
  // A bound list's values lie a record apart, their texts each in a block of
  // its own, in no order the processor could foresee: each is asked for
  // some rows before it is read.
  constexpr int kAhead = 8;
  const auto fetchValue = [&](int r) {
    if (r < rows && model_->bound(r, col)) __builtin_prefetch(&model_->sourceValue(r, col));
  };
  if (scan.bound()) {
    for (int r = headers; r < headers + 2 * kAhead; ++r) fetchValue(r);
    for (int r = headers; r < std::min(rows, headers + kAhead); ++r) scan.prefetch(r);
  }
  for (int r = headers; r < rows; ++r) {
    if (scan.bound()) {
      fetchValue(r + 2 * kAhead);
      if (r + kAhead < rows) scan.prefetch(r + kAhead);
    }
    const int m = scan.most(r, rowDelegate(r));
    most[size_t(r - headers)] = m;
    if (m > most[size_t(top - headers)]) top = r;
  }
  if (most[size_t(top - headers)] >= 0) widest = std::max(widest, scan.measure(top, rowDelegate(top)));
  for (int r = headers; r < rows; ++r) {
    const int m = most[size_t(r - headers)];
    if (m == ColumnScan::kBlank || (m >= 0 && m <= widest) || (r == top && m >= 0)) continue;
    widest = std::max(widest, scan.measure(r, rowDelegate(r)));
  }
  return widest;
}

std::vector<int> FlexGrid::ColumnTextWidthsAtMost(std::span<const int> cols, std::span<const int> floors) const {
  for (const int col : cols) requireCol(col);
  if (!floors.empty() && floors.size() != cols.size())
    throw std::invalid_argument("One floor is needed for each column");
  attach();
  std::vector<int> widest(cols.size(), 0);
  for (size_t i = 0; i < floors.size(); ++i) widest[i] = std::max(0, floors[i]);
  const int rows = Rows();
  const int headers = std::min(rows, model_->headerRows());
  for (size_t i = 0; i < cols.size(); ++i)
    for (int r = 0; r < headers; ++r) widest[i] = std::max(widest[i], TextWidth(r, cols[i]));
  if (rows <= headers || cols.empty()) return widest;
  const std::vector<int> most = columnsAtMost(cols, widest);
  for (size_t i = 0; i < cols.size(); ++i) widest[i] = std::max(widest[i], most[i]);
  return widest;
}

std::vector<int> FlexGrid::columnsAtMost(std::span<const int> cols, std::span<const int> floors) const {
  // The columns side by side, row after row: a bound list's values lie so.
  const int rows = Rows();
  const int headers = std::min(rows, model_->headerRows());
  const CellTextWidths plainWidths(view_->font(), *view_);
  std::vector<ColumnScan> scans;
  scans.reserve(cols.size());
  for (const int col : cols) scans.emplace_back(*this, *model_, *view_, plainWidths, col, false);
  // A text that could need no more than its column already does, or than
  // its floor, is not added up: it changes nothing.
  std::vector<int> widest(cols.size(), 0);
  for (size_t i = 0; i < floors.size() && i < cols.size(); ++i) widest[i] = std::max(0, floors[i]);
  constexpr int kAhead = 8;
  // A record's values, where the row holds no cells of its own and is its
  // record's; read as they stand, never asking the rows to be their own.
  const detail::FlexGridModel& model = *model_;
  const auto recordOf = [&](int r) -> const QVariant* {
    return model.rows_[r].cells.isEmpty() && model.pendingTexts_ &&
                   unsigned(r - model.sourceRow0_) < unsigned(model.sourceRows_)
               ? &model.source_.at(r - model.sourceRow0_, 0)
               : nullptr;
  };
  const auto prefetch = [&](int r) {
    if (const QVariant* ahead = recordOf(r))
      for (const ColumnScan& scan : scans) scan.prefetch(ahead);
  };
  for (int r = headers; r < std::min(rows, headers + kAhead); ++r) prefetch(r);
  for (int r = headers; r < rows; ++r) {
    if (r + kAhead < rows) prefetch(r + kAhead);
    const bool rowDelegate = view_->itemDelegateForRow(model_->toModelRow(r)) != nullptr;
    const QVariant* record = rowDelegate ? nullptr : recordOf(r);
    for (size_t i = 0; i < scans.size(); ++i) {
      const int m = record ? scans[i].mostOfRecord(r, record, widest[i]) : scans[i].most(r, rowDelegate);
      widest[i] = std::max(widest[i], m == ColumnScan::kUnknown ? scans[i].measure(r, rowDelegate) : m);
    }
  }
  return widest;
}

void FlexGrid::growToText(int row, int col) {
  if (!measured(row)) return;
  attach();
  if (view_->isColumnHidden(col)) return;
  const int need = TextWidth(row, col);
  if (need > view_->columnWidth(col)) view_->horizontalHeader()->resizeSection(col, need);
}

void FlexGrid::applyColumnLayout() {
  for (int c = 0; c < Cols(); ++c) applyColumnWidth(c);
}

int FlexGrid::RowHeight(int row) const {
  requireRow(row);
  attach();
  const int modelRow = model_->toModelRow(row);
  if (modelRow < 0) return forms::PixelsToTwips(view_->horizontalHeader()->height());
  return forms::PixelsToTwips(view_->verticalHeader()->sectionSize(modelRow));
}

void FlexGrid::setRowHeight(int row, int twips) {
  requireRow(row);
  attach();
  const int px = std::max(1, forms::TwipsToPixels(twips));
  const int modelRow = model_->toModelRow(row);
  if (modelRow < 0)
    view_->horizontalHeader()->setFixedHeight(px);
  else
    view_->verticalHeader()->resizeSection(modelRow, px);
}

int FlexGrid::ColAlignment(int col) const {
  requireCol(col);
  return model_->align_[col];
}

void FlexGrid::setColAlignment(int col, int alignment) {
  requireCol(col);
  model_->align_[col] = alignment;
  model_->cellsChanged(0, Rows() - 1, col, col);
}

int FlexGrid::FixedAlignment(int col) const {
  requireCol(col);
  return model_->fixedAlign_[col];
}

void FlexGrid::setFixedAlignment(int col, int alignment) {
  requireCol(col);
  model_->fixedAlign_[col] = alignment;
  model_->cellsChanged(0, Rows() - 1, col, col);
}

QString FlexGrid::FormatString() const { return formatString_; }

void FlexGrid::setFormatString(const QString& format) {
  // Read and measured again only when the format, the heading font or its
  // resolution differ from the last time.
  const QHeaderView* header = view_->horizontalHeader();
  const QFont font = header->font();
  const int dpi = header->logicalDpiY();
  if (!measuredFormat_ || measuredFormat_->format != format || measuredFormat_->font != font ||
      measuredFormat_->dpi != dpi) {
    MeasuredFormat measured{format, font, dpi, ParseFormatString(format), {}, {}};
    const QFontMetrics metrics(font);
    auto widthOf = [&](const QString& text) {
      return forms::PixelsToTwips(metrics.horizontalAdvance(text) + kHeadingMarginPixels);
    };
    for (const FormatColumn& column : measured.parsed.columns) measured.headingWidths.append(widthOf(column.heading));
    for (const QString& heading : measured.parsed.rowHeadings) measured.rowHeadingWidths.append(widthOf(heading));
    measuredFormat_ = std::move(measured);
  }
  const ParsedFormat& parsed = measuredFormat_->parsed;
  formatString_ = format;
  if (parsed.columns.size() > Cols()) setCols(parsed.columns.size());
  if (Rows() == 0) setRows(1);
  for (int c = 0; c < parsed.columns.size(); ++c) {
    const FormatColumn& column = parsed.columns[c];
    if (model_->fixedRows_ > 0) model_->setText(0, c, column.heading);
    if (column.aligned) {
      model_->align_[c] = column.alignment;
      model_->fixedAlign_[c] = column.alignment;
    }
    model_->widths_[c] = measuredFormat_->headingWidths[c];
  }
  if (parsed.hasRowSection && Cols() > 0) {
    if (parsed.rowHeadings.size() > Rows()) setRows(parsed.rowHeadings.size());
    int widest = 0;
    for (int r = 0; r < parsed.rowHeadings.size(); ++r) {
      model_->setText(r, 0, parsed.rowHeadings[r]);
      widest = std::max(widest, measuredFormat_->rowHeadingWidths[r]);
    }
    model_->widths_[0] = std::max(model_->widths_[0], widest);
  }
  model_->rowsChanged(0, Rows() - 1);
  applyColumnLayout();
}

// --- colours --------------------------------------------------------------------

QColor FlexGrid::cellBackColor(int row, int col) const {
  requireCell(row, col);
  QRgb back = 0;
  if (model_->backOf(row, col, &back)) return QColor::fromRgb(back);
  if (!model_->isFixed(row, col) && model_->back_.isValid()) return model_->back_;
  return QApplication::palette().color(model_->isFixed(row, col) ? QPalette::Button : QPalette::Base);
}

QColor FlexGrid::cellForeColor(int row, int col) const {
  requireCell(row, col);
  QRgb fore = 0;
  if (model_->foreOf(row, col, &fore)) return QColor::fromRgb(fore);
  return QApplication::palette().color(model_->isFixed(row, col) ? QPalette::ButtonText : QPalette::Text);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
  requireCell(row, col);
  auto& cell = model_->ownCell(row, col);
  cell.hasBack = color.isValid();
  cell.back = color.rgb();
  model_->cellsChanged(row, row, col, col);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color) {
  requireCell(row, col);
  auto& cell = model_->ownCell(row, col);
  cell.hasFore = color.isValid();
  cell.fore = color.rgb();
  model_->cellsChanged(row, row, col, col);
}

QPixmap FlexGrid::cellPicture(int row, int col) const {
  requireCell(row, col);
  const auto* cell = model_->ownedCell(row, col);
  return cell && cell->picture ? *cell->picture : QPixmap();
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture) {
  requireCell(row, col);
  attachBeforeRefit(measured(row));
  model_->ownCell(row, col).picture = picture.isNull() ? nullptr : std::make_shared<const QPixmap>(SharedPicture(picture));
  model_->cellsChanged(row, row, col, col);
}

bool FlexGrid::cellFontBold(int row, int col) const {
  requireCell(row, col);
  return !model_->isPlain(row, col) && model_->ownedCell(row, col)->bold;
}

void FlexGrid::setCellFontBold(int row, int col, bool bold) {
  requireCell(row, col);
  attachBeforeRefit(measured(row));
  model_->ownCell(row, col).bold = bold;
  model_->cellsChanged(row, row, col, col);
}

bool FlexGrid::CellFontBold() const { return cellFontBold(row_, col_); }
void FlexGrid::setCellFontBold(bool bold) { setCellFontBold(row_, col_, bold); }
QPixmap FlexGrid::CellPicture() const { return cellPicture(row_, col_); }
void FlexGrid::setCellPicture(const QPixmap& picture) { setCellPicture(row_, col_, picture); }
QColor FlexGrid::CellBackColor() const { return cellBackColor(row_, col_); }
void FlexGrid::setCellBackColor(const QColor& color) { setCellBackColor(row_, col_, color); }
QColor FlexGrid::CellForeColor() const { return cellForeColor(row_, col_); }
void FlexGrid::setCellForeColor(const QColor& color) { setCellForeColor(row_, col_, color); }

void FlexGrid::setRowBackColor(int row, const QColor& color, int fromCol) {
  requireRow(row);
  const int from = fromCol < 0 ? model_->fixedCols_ : fromCol;
  model_->setRowColour(row, &FlexGridModel::Row::back, from, color);
  model_->cellsChanged(row, row, from, Cols() - 1);
}

void FlexGrid::setRowForeColor(int row, const QColor& color, int fromCol) {
  requireRow(row);
  const int from = fromCol < 0 ? model_->fixedCols_ : fromCol;
  model_->setRowColour(row, &FlexGridModel::Row::fore, from, color);
  model_->cellsChanged(row, row, from, Cols() - 1);
}

void FlexGrid::setRowColors(int row, const QColor& back, const QColor& fore, int fromCol) {
  requireRow(row);
  const int from = fromCol < 0 ? model_->fixedCols_ : fromCol;
  model_->setRowColour(row, &FlexGridModel::Row::back, from, back);
  model_->setRowColour(row, &FlexGridModel::Row::fore, from, fore);
  model_->cellsChanged(row, row, from, Cols() - 1);
}

QColor FlexGrid::BackColor() const {
  return model_->back_.isValid() ? model_->back_ : QApplication::palette().color(QPalette::Base);
}
void FlexGrid::setBackColor(const QColor& color) {
  if (color == model_->back_) return;
  model_->back_ = color;
  if (Rows() > 0) model_->rowsChanged(0, Rows() - 1);
}

QColor FlexGrid::BackColorSel() const { return model_->backSel(); }
QColor FlexGrid::SelectionDrawn() const {
  return model_->awayFromKeys() ? AwaySelection() : model_->backSel();
}
void FlexGrid::setBackColorSel(const QColor& color) {
  model_->backSel_ = color;
  model_->rowsChanged(std::min(row_, rowSel_), std::max(row_, rowSel_));
}
QColor FlexGrid::ForeColorSel() const { return model_->foreSel(); }
void FlexGrid::setForeColorSel(const QColor& color) {
  model_->foreSel_ = color;
  model_->rowsChanged(std::min(row_, rowSel_), std::max(row_, rowSel_));
}

// --- binding --------------------------------------------------------------------

void FlexGrid::setDataSource(const ado::Recordset& recordset) {
  if (recordset.State() != ado::adStateOpen || !recordset.data())
    throw std::invalid_argument("The record set given to the grid is closed");
  setDataSource(*recordset.data());
}

void FlexGrid::setDataSource(const ado::ResultSet& data) {
  const int fixedCols = model_->fixedCols_;
  const int fixedRows = model_->fixedRows_;
  const int fields = data.columnCount();
  const int cols = fixedCols + fields;
  const int rows = fixedRows + data.rowCount;
  model_->reshape([&] {
    // The records' rows hold no cells of their own: their texts are the record set's.
    model_->rows_ = QVector<FlexGridModel::Row>(rows);
    model_->source_ = data;
    model_->pendingTexts_ = data.rowCount > 0 && fields > 0;
    model_->sourceRow0_ = fixedRows;
    model_->sourceCol0_ = fixedCols;
    model_->sourceRows_ = data.rowCount;
    model_->sourceCols_ = fields;
    model_->cols_ = cols;
    if (fixedRows > 0) {
      FlexGridModel::RowCells& names = model_->own(0);
      for (int f = 0; f < fields; ++f) names[fixedCols + f].text = data.names[f];
    }
    model_->widths_.resize(cols, -1);
    model_->align_.resize(cols, flexAlignGeneral);
    model_->fixedAlign_.resize(cols, flexAlignGeneral);
  });
  row_ = rowSel_ = rows > fixedRows ? fixedRows : std::max(0, rows - 1);
  col_ = colSel_ = cols > fixedCols ? fixedCols : std::max(0, cols - 1);
  updateHeaderVisibility();
  applyColumnLayout();
  syncView();
}

// --- geometry and mouse -----------------------------------------------------------

QRect FlexGrid::cellRect(int row, int col) const {
  requireCell(row, col);
  attach();
  const int modelRow = model_->toModelRow(row);
  QRect r;
  if (modelRow < 0) {
    QHeaderView* header = view_->horizontalHeader();
    if (header->isSectionHidden(col)) return {};
    r = QRect(header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
    return QRect(header->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  r = view_->visualRect(model_->index(modelRow, col));
  if (r.isEmpty() || !view_->viewport()->rect().intersects(r)) return {};
  return QRect(view_->viewport()->mapTo(this, r.topLeft()), r.size());
}

void FlexGrid::ensureVisible(int row, int col) {
  requireCell(row, col);
  attach();
  const int modelRow = model_->toModelRow(row);
  if (modelRow >= 0) view_->scrollTo(model_->index(modelRow, col));
}

void FlexGrid::trackMouse(const QPoint& viewportPos, bool inHeader) {
  if (inHeader) {
    mouseRow_ = 0;
  } else {
    const int modelRow = view_->rowAt(viewportPos.y());
    mouseRow_ = modelRow < 0 ? 0 : model_->toGridRow(modelRow);
  }
  const int col = view_->columnAt(viewportPos.x());
  mouseCol_ = col < 0 ? 0 : col;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->horizontalHeader()->viewport()) {
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease)
      trackMouse(static_cast<QMouseEvent*>(event)->position().toPoint(), true);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace controls

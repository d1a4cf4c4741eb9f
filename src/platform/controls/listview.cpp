/*
 * ImageList keeps pictures under lower-cased keys and can lay one over another. ListView is a flat
 * QTreeWidget whose rows are its top-level items. It counts its own columns in columnCount_, while
 * the tree always keeps at least one column. Text widths are noted as rows and sub-items are
 * filled and forgotten when the rows are cleared; FitColumnWidths reads them to widen columns. The
 * key and cursor overrides make Enter, Space and Delete first choose a framed row, and make End
 * work before any row is current.
 */
#include "platform/controls/listview.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/controls/pictures.h"
#include "platform/forms/vb.h"

namespace controls {

namespace {

// The role that keeps a row's icon key, so that it can be read back.
constexpr int kIconKeyRole = Qt::UserRole + 1;

}  // namespace

// Add replaces an existing entry, and "Open" and "open" name the same picture.
void ImageList::Add(const QString& key, const QPixmap& picture) { pictures_.insert(key.toLower(), picture); }

bool ImageList::Contains(const QString& key) const { return pictures_.contains(key.toLower()); }

QPixmap ImageList::Picture(const QString& key) const { return pictures_.value(key.toLower()); }

QPixmap ImageList::Overlay(const QString& base, const QString& over) const {
  const QPixmap below = Picture(base);
  QPixmap above = Picture(over);
  if (below.isNull() || above.isNull()) return {};
  // Pixels of the mask colour become transparent in the upper picture only; it is drawn at the
  // top-left, and the result keeps the base picture's size.
  if (maskColor_.isValid()) above.setMask(above.createMaskFromColor(maskColor_, Qt::MaskInColor));
  QPixmap result = below;
  QPainter p(&result);
  p.drawPixmap(0, 0, above);
  return result;
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(16, 16));
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  // This leaves one untitled column with the header hidden, so columnCount_ is 0 while the tree
  // has 1 column.
  ClearColumnHeaders();
  // The view tells of a double-click past the last column too, on no item: that is on no row.
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](const QTreeWidgetItem* item) {
    if (item) Q_EMIT DblClick();
  });
}

void ListView::initViewItemOption(QStyleOptionViewItem* option) const {
  QTreeWidget::initViewItemOption(option);
  focusColours_.Apply(*this, *option);
}

void ListView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool choosing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Delete;
  QTreeWidgetItem* framed = currentItem();
  // Only unmodified keys (the keypad flag allowed) on a framed, unchosen row are caught; with no
  // current item or a row already chosen, the tree widget handles the key.
  if (choosing && !(event->modifiers() & ~Qt::KeypadModifier) && framed && !framed->isSelected()) {
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // With none current (no row yet framed) the view takes her to the first
  // row whatever the key; End takes her to the last.
  const int rows = topLevelItemCount();
  // Only End with no current index is handled here; every other case goes to the tree widget.
  if (action == MoveEnd && rows > 0 && !currentIndex().isValid()) return indexFromItem(topLevelItem(rows - 1));
  return QTreeWidget::moveCursor(action, modifiers);
}

void ListView::ClearColumnHeaders() {
  columnCount_ = 0;
  setColumnCount(1);
  setHeaderLabels({QString()});
  header()->setVisible(false);
}

int ListView::AddColumnHeader(const QString& text, int widthTwips) {
  // The first call reuses the placeholder column: columnCount_ goes from 0 to 1 and
  // setColumnCount(1) changes nothing.
  const int column = columnCount_++;
  setColumnCount(std::max(columnCount_, 1));
  headerItem()->setText(column, text);
  header()->setVisible(true);
  int pixels = forms::TwipsToPixels(widthTwips < 0 ? kDefaultColumnTwips : widthTwips);
  // The width needed is the heading's text advance, plus two header margins, plus 8 pixels; an
  // explicit width is kept as given, even if it cuts the heading.
  if (widthTwips < 0) {
    // A heading is never cut: the default width grows to hold it.
    const int needed =
        header()->fontMetrics().horizontalAdvance(text) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    pixels = std::max(pixels, needed);
  }
  setColumnWidth(column, pixels);
  return column;
}

QString ListView::ColumnHeaderText(int column) const {
  // An index outside the counted columns gives an empty text here and 0 from ColumnHeaderWidth.
  return column >= 0 && column < columnCount_ ? headerItem()->text(column) : QString();
}

int ListView::ColumnHeaderWidth(int column) const {
  return column >= 0 && column < columnCount_ ? forms::PixelsToTwips(columnWidth(column)) : 0;
}

void ListView::ClearListItems() {
  clear();
  // Forgetting the widths means removed rows no longer widen columns, but columns already widened
  // stay as they are.
  contentWidths_.clear();
}

void ListView::noteWidth(int column, const QString& text) {
  if (column < 0) return;
  // The vector grows with zeros, so a sub-item set in column 3 first leaves columns 0 to 2 at 0.
  if (contentWidths_.size() <= column) contentWidths_.resize(column + 1, 0);
  int width = fontMetrics().horizontalAdvance(text);
  // Column 0 also holds the icon plus a 6-pixel gap: with 16-pixel icons, a text 100 pixels wide
  // is noted as 122.
  if (column == 0) width += iconSize().width() + 6;
  contentWidths_[column] = std::max(contentWidths_[column], width);
}

int ListView::FitColumnWidths() {
  // The cell's own margins and a little air on either side of the text.
  const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
  int total = 0;
  for (int c = 0; c < columnCount_; ++c) {
    int needed = header()->fontMetrics().horizontalAdvance(headerItem()->text(c)) +
                 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    if (c < contentWidths_.size()) needed = std::max(needed, contentWidths_[c] + padding);
    // A column is only ever widened here, so a width the window set wider than needed is kept.
    if (columnWidth(c) < needed) setColumnWidth(c, needed);
    total += columnWidth(c);
  }
  return total;
}

int ListView::AddListItem(const QString& text, const QString& smallIcon) {
  auto* item = new QTreeWidgetItem(this);
  item->setText(0, text);
  noteWidth(0, text);
  if (!smallIcon.isEmpty()) {
    item->setData(0, kIconKeyRole, smallIcon);
    // The key is stored even without a matching picture, so SmallIcon still returns it when no
    // image list is set.
    if (smallIcons_ && smallIcons_->Contains(smallIcon)) item->setIcon(0, QIcon(SharedPicture(smallIcons_->Picture(smallIcon))));
  }
  // Filled while it has the focus, the list frames its first row, as it does taking the focus.
  if (hasFocus() && !currentIndex().isValid())
    selectionModel()->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
  // A new item is appended last, so its index is the count less one.
  return topLevelItemCount() - 1;
}

void ListView::setSubItem(int row, int column, const QString& text) {
  // An out-of-range row is ignored, and its text is not noted.
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setText(column, text);
    noteWidth(column, text);
  }
}

QString ListView::SubItem(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(column) : QString();
}

QString ListView::SmallIcon(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->data(0, kIconKeyRole).toString() : QString();
}

int ListView::SelectedItem() const {
  const QList<QTreeWidgetItem*> chosen = selectedItems();
  // With single selection, at most one item is chosen, so the first is the row.
  return chosen.isEmpty() ? -1 : indexOfTopLevelItem(chosen.first());
}

void ListView::setSelectedItem(int row) {
  // Clearing first means a negative or out-of-range row leaves nothing chosen and the current item
  // unchanged.
  clearSelection();
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setSelected(true);
    setCurrentItem(item);
  }
}

}  // namespace controls

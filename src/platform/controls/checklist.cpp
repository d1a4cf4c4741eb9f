/*
 * A single-selection list whose items may show a trimmed form of their text while the whole text
 * is kept in an item role of its own; List, Text and the sorted insert read it back through
 * wholeText. The mouse and key handlers run the base behaviour with signals blocked and raise
 * Click, ItemCheck and DblClick themselves through clickItem, so a mouse click counts only when
 * the left button goes down and up on the same item. Methods that take an index check it with
 * requireItem, which throws std::out_of_range.
 */
#include "platform/controls/checklist.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <stdexcept>

namespace controls {

namespace checklist {
namespace {
// Where an item keeps its whole text when the list shows only part of it.
constexpr int kWholeTextRole = Qt::UserRole + 16;
}  // namespace
}  // namespace checklist

CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every row is the same height, so the view can size all rows from one.
  setUniformItemSizes(true);
}

void CheckList::initViewItemOption(QStyleOptionViewItem* option) const {
  QListWidget::initViewItemOption(option);
  // The base option is built first, then focusColours_ adjusts it.
  focusColours_.Apply(*this, *option);
}

QAbstractItemDelegate* CheckList::itemDelegateForIndex(const QModelIndex& index) const {
  // As the flex grid does: its own drawing while the list keeps its first delegate.
  QAbstractItemDelegate* delegate = QListWidget::itemDelegateForIndex(index);
  // Only the delegate the list was built with is replaced by cells_; a delegate set later is
  // returned as given.
  return delegate == styleDelegate_ ? &cells_ : delegate;
}

// Only later AddItem calls use this; items already in the list are not reordered.
void CheckList::setSorted(bool sorted) { sorted_ = sorted; }

void CheckList::setCheckBoxes(bool on) {
  // Turning boxes on unchecks every item, losing earlier marks; turning them off removes the check
  // state so no box is drawn.
  checkBoxes_ = on;
  for (int i = 0; i < count(); ++i) {
    if (on)
      item(i)->setCheckState(Qt::Unchecked);
    else
      item(i)->setData(Qt::CheckStateRole, QVariant());
  }
}

void CheckList::setFixedPitch(bool on) {
  fixedPitch_ = on;
  if (on) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixed-pitch font keeps the list's point size; turning it off gives the application's
    // default font, not the one the list had before.
    fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
  } else {
    setFont(QFont());
  }
}

void CheckList::setShownText(std::function<QString(const QString&)> shown) {
  shown_ = std::move(shown);
  // Existing items are rewritten from their whole text, so a new function, or none, applies at
  // once.
  for (int i = 0; i < count(); ++i) putText(item(i), wholeText(item(i)));
}

QString CheckList::wholeText(const QListWidgetItem* item) {
  const QVariant whole = item->data(checklist::kWholeTextRole);
  // No whole-text role means no shown_ was set when the text was put: the displayed text is the
  // whole text.
  return whole.isValid() ? whole.toString() : item->text();
}

void CheckList::putText(QListWidgetItem* item, const QString& text) const {
  if (!shown_) {
    // The role is cleared so wholeText falls back to text().
    item->setData(checklist::kWholeTextRole, QVariant());
    item->setText(text);
    return;
  }
  item->setData(checklist::kWholeTextRole, text);
  item->setText(shown_(text));
}

QListWidgetItem* CheckList::requireItem(int index) const {
  QListWidgetItem* it = item(index);
  if (!it) throw std::out_of_range(QStringLiteral("Invalid list index %1").arg(index).toStdString());
  return it;
}

int CheckList::sortedPlace(const QString& text) const {
  // After the items that sort equal, so a re-added item lands where it was.
  int lo = 0, hi = count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    // An upper-bound binary search on whole texts, case ignored; it assumes the list is already in
    // order. With "a","B","b","c" and "b": mid 2 gives lo 3, mid 3 gives hi 3, so it returns 3.
    if (QString::compare(wholeText(item(mid)), text, Qt::CaseInsensitive) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void CheckList::AddItem(const QString& text, int index) {
  int at = count();
  if (sorted_)
    at = sortedPlace(text);
  else if (index >= 0) {
    // Only indexes 0..count() are accepted; count() appends, and any negative index appends too.
    if (index > count()) throw std::out_of_range(QStringLiteral("Invalid list index %1").arg(index).toStdString());
    at = index;
  }
  auto* it = new QListWidgetItem;
  putText(it, text);
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (checkBoxes_) it->setCheckState(Qt::Unchecked);
  insertItem(at, it);
  // newIndex_ is not moved by later inserts or removals before it.
  newIndex_ = at;
}

void CheckList::RemoveItem(int index) {
  requireItem(index);
  const bool wasCurrent = currentRow() == index;
  // Blocked, so removing the item raises none of the list's signals and no Click.
  const QSignalBlocker quiet(this);
  delete takeItem(index);
  // Cleared explicitly, whatever row the view moved to after the take.
  if (wasCurrent) setCurrentRow(-1);
  // Dropped only when it now lies past the last item.
  if (newIndex_ >= count()) newIndex_ = -1;
}

void CheckList::Clear() {
  const QSignalBlocker quiet(this);
  clear();
  newIndex_ = -1;
}

QString CheckList::List(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? wholeText(it) : QString();
}

void CheckList::setList(int index, const QString& text) { putText(requireItem(index), text); }

void CheckList::setListIndex(int index) {
  // -1 is allowed and means no current item.
  if (index != -1) requireItem(index);
  if (index == currentRow()) return;
  {
    const QSignalBlocker quiet(this);
    setCurrentRow(index);
  }
  // Raised after the blocker has gone, and only when the row changed.
  Q_EMIT Click();
}

void CheckList::KeepCurrent(int index) {
  requireItem(index);
  const QSignalBlocker quiet(this);
  setCurrentRow(index);
}

QString CheckList::Text() const {
  const QListWidgetItem* it = currentItem();
  return it ? wholeText(it) : QString();
}

bool CheckList::Selected(int index) const {
  const QListWidgetItem* it = requireItem(index);
  // Without boxes, selected means current.
  if (!checkBoxes_) return currentRow() == index;
  return it->checkState() == Qt::Checked;
}

void CheckList::setSelected(int index, bool selected) {
  QListWidgetItem* it = requireItem(index);
  if (!checkBoxes_) {
    // Without boxes, false does nothing; this setCurrentRow is not blocked and raises no Click.
    if (selected) setCurrentRow(index);
    return;
  }
  const Qt::CheckState state = selected ? Qt::Checked : Qt::Unchecked;
  if (it->checkState() == state) return;
  it->setCheckState(state);
  Q_EMIT ItemCheck(index);
}

int CheckList::SelCount() const {
  int n = 0;
  for (int i = 0; i < count(); ++i)
    if (checkBoxes_ ? item(i)->checkState() == Qt::Checked : item(i)->isSelected()) ++n;
  return n;
}

long CheckList::ItemData(int index) const { return long(requireItem(index)->data(Qt::UserRole).toLongLong()); }
void CheckList::setItemData(int index, long data) { requireItem(index)->setData(Qt::UserRole, qlonglong(data)); }

int CheckList::TopIndex() const {
  const QListWidgetItem* it = itemAt(QPoint(1, 1));
  // The item at the viewport's corner is the top one; where none lies there, 0 if the list has
  // items, else -1.
  return it ? row(it) : (count() ? 0 : -1);
}

void CheckList::setTopIndex(int index) { scrollToItem(requireItem(index), QAbstractItemView::PositionAtTop); }

void CheckList::clickItem(int index) {
  QListWidgetItem* it = requireItem(index);
  {
    const QSignalBlocker quiet(this);
    setCurrentRow(index);
  }
  if (checkBoxes_) {
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // The handler may take the item out and put it back; it is not touched after this.
    Q_EMIT ItemCheck(index);
  }
  Q_EMIT Click();
}

// Only a left press on an item is remembered; other buttons skip the base handler, so they change
// no current row.
void CheckList::mousePressEvent(QMouseEvent* event) {
  QListWidgetItem* it = itemAt(event->position().toPoint());
  pressedRow_ = event->button() == Qt::LeftButton && it ? row(it) : -1;
  if (event->button() != Qt::LeftButton) return;
  const QSignalBlocker quiet(this);
  QListWidget::mousePressEvent(event);
}

void CheckList::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  QListWidgetItem* it = itemAt(event->position().toPoint());
  const int pressed = pressedRow_;
  // Cleared before clickItem runs, so a handler that reenters finds no pending press.
  pressedRow_ = -1;
  if (event->button() == Qt::LeftButton && it && row(it) == pressed) clickItem(pressed);
}

void CheckList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Cancels the press, so the release that follows the double-click does not click again; the base
  // handler is not run.
  pressedRow_ = -1;
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) Q_EMIT DblClick();
}

void CheckList::keyPressEvent(QKeyEvent* event) {
  // Space acts as a click on the current item; other keys go to the base with signals blocked, and
  // Click follows only when they moved the current row.
  if (event->key() == Qt::Key_Space && currentRow() >= 0) {
    clickItem(currentRow());
    return;
  }
  const int before = currentRow();
  {
    const QSignalBlocker quiet(this);
    QListWidget::keyPressEvent(event);
  }
  if (currentRow() != before) Q_EMIT Click();
}

}  // namespace controls

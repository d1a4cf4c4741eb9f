#include "platform/controls/dayview.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace controls {

// Its own namespace: the library's files are compiled together.
namespace dayview {
namespace {

constexpr int kColumnWidth = 150;
constexpr int kRowHeight = 24;
constexpr int kPadding = 4;

int minutesOf(const QTime& t) { return t.isValid() ? t.msecsSinceStartOfDay() / 60000 : 0; }

}  // namespace
}  // namespace dayview

DayView::DayView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  dayStart_ = QDateTime(QDate::currentDate(), QTime(8, 0));
  day_ = QDate::currentDate();
  generalFont_ = font();
  timeFont_ = font();
  timeFont_.setBold(true);
  headerFont_ = font();
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

void DayView::ClearRooms() {
  rooms_.clear();
  selected_ = -1;
  slotRoom_ = slotRow_ = -1;
  updateScrollBars();
  viewport()->update();
}

void DayView::AddRoom(const QString& name, int /*reserved*/) {
  rooms_ << name;
  updateScrollBars();
  viewport()->update();
}

void DayView::setDayStart(const QDateTime& start) {
  dayStart_ = start;
  slotRoom_ = slotRow_ = -1;
  viewport()->update();
}

void DayView::setDayLength(int minutes) {
  dayLength_ = std::max(1, minutes);
  slotRoom_ = slotRow_ = -1;
  updateScrollBars();
  viewport()->update();
}

void DayView::setScheduleIncrement(int minutes) {
  increment_ = std::max(1, minutes);
  slotRoom_ = slotRow_ = -1;
  updateScrollBars();
  viewport()->update();
}

void DayView::setDay(const QDate& day) {
  day_ = day;
  viewport()->update();
}

void DayView::ClearItems(int /*reserved*/) {
  items_.clear();
  selected_ = -1;
  slotRoom_ = slotRow_ = -1;
  viewport()->update();
}

void DayView::AddItem(const QString& key, const QDate& day, const QString& roomName, const QDateTime& start,
                      int length, const QString& text, const QString& category, int /*reserved*/) {
  items_.push_back(DayViewItem{key, day, roomName, start, length, text, category});
  if (day.isValid()) day_ = day;
  viewport()->update();
}

DayViewItem DayView::SelectedItem() const {
  if (selected_ < 0 || selected_ >= items_.size()) return {};
  return items_[selected_];
}

void DayView::HandBack(int& value) {
  value = 0;
  selected_ = -1;
  slotRoom_ = slotRow_ = -1;
  viewport()->update();
}

void DayView::setGeneralFont(const QFont& font) {
  generalFont_ = font;
  updateScrollBars();
  viewport()->update();
}

void DayView::setTimeFont(const QFont& font) {
  timeFont_ = font;
  updateScrollBars();
  viewport()->update();
}

void DayView::setHeaderFont(const QFont& font) {
  headerFont_ = font;
  updateScrollBars();
  viewport()->update();
}

QColor DayView::CategoryColor(const QString& category) {
  static const QColor palette[] = {QColor(255, 214, 153), QColor(173, 216, 230), QColor(204, 235, 197),
                                   QColor(255, 204, 229), QColor(229, 204, 255), QColor(255, 255, 179),
                                   QColor(204, 229, 255), QColor(255, 222, 204)};
  const QString key = category.trimmed().toUpper();
  if (key.isEmpty()) return QColor(Qt::white);
  return palette[qHash(key) % (sizeof(palette) / sizeof(palette[0]))];
}

// --- Geometry ------------------------------------------------------------------------

int DayView::slots() const { return (dayLength_ + increment_ - 1) / increment_; }

int DayView::headerHeight() const {
  const QFontMetrics fm(headerFont_);
  return 2 * (fm.height() + dayview::kPadding) + 2;
}

int DayView::timeWidth() const {
  const QFontMetrics fm(timeFont_);
  return fm.horizontalAdvance(QStringLiteral("12:00 PM")) + 2 * dayview::kPadding + 4;
}

int DayView::columnWidth() const {
  const int rooms = std::max<int>(1, int(rooms_.size()));
  const int room = std::max(dayview::kColumnWidth, QFontMetrics(headerFont_).horizontalAdvance(rooms_.value(0)) + 2 * dayview::kPadding);
  return std::max(room, (viewport()->width() - timeWidth()) / rooms);
}

int DayView::rowHeight() const {
  return std::max({dayview::kRowHeight, QFontMetrics(generalFont_).height() + 4, QFontMetrics(timeFont_).height() + 2});
}

int DayView::minutesIntoDay(const QDateTime& when) const {
  int minutes = dayview::minutesOf(when.time()) - dayview::minutesOf(dayStart_.time());
  if (day_.isValid() && when.date().isValid()) minutes += int(day_.daysTo(when.date())) * 24 * 60;
  return minutes;
}

QSize DayView::sizeHint() const {
  return QSize(timeWidth() + dayview::kColumnWidth * std::max<int>(2, int(rooms_.size())) + 2 * frameWidth(),
               headerHeight() + rowHeight() * std::min(slots(), 16) + 2 * frameWidth());
}

void DayView::updateScrollBars() {
  const int contentWidth = timeWidth() + columnWidth() * int(rooms_.size());
  const int contentHeight = headerHeight() + rowHeight() * slots();
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(rowHeight());
}

QRect DayView::ItemRect(int index) const {
  if (index < 0 || index >= items_.size()) return {};
  const DayViewItem& item = items_[index];
  const int room = int(rooms_.indexOf(item.RoomName));
  if (room < 0 || item.Day != day_ || !item.Start.isValid()) return {};
  const int from = std::max(0, minutesIntoDay(item.Start));
  const int to = std::min(dayLength_, minutesIntoDay(item.Start) + std::max(0, item.Length));
  if (to <= from) return {};
  const int row = rowHeight();
  const int x = timeWidth() + room * columnWidth() - horizontalScrollBar()->value();
  const int y = headerHeight() + from * row / increment_ - verticalScrollBar()->value();
  const int bottom = headerHeight() + to * row / increment_ - verticalScrollBar()->value();
  return QRect(x + 3, y + 1, columnWidth() - 6, std::max(4, bottom - y - 2));
}

QPoint DayView::SlotPoint(const QString& room, const QTime& time) const {
  const int column = int(rooms_.indexOf(room));
  if (column < 0) return {-1, -1};
  const int minutes = dayview::minutesOf(time) - dayview::minutesOf(dayStart_.time());
  const int slot = minutes / increment_;
  return QPoint(timeWidth() + column * columnWidth() + columnWidth() / 2 - horizontalScrollBar()->value(),
                headerHeight() + slot * rowHeight() + rowHeight() / 2 - verticalScrollBar()->value());
}

int DayView::itemAt(const QPoint& point) const {
  // The item drawn last lies on top.
  for (int i = int(items_.size()) - 1; i >= 0; --i) {
    if (ItemRect(i).contains(point)) return i;
  }
  return -1;
}

// --- Events ----------------------------------------------------------------------------

void DayView::ClickAt(const QPoint& point) {
  if (point.y() < headerHeight() || point.x() < timeWidth()) return;
  selected_ = itemAt(point);
  slotRoom_ = slotRow_ = -1;
  if (selected_ < 0) {
    const int column = (point.x() + horizontalScrollBar()->value() - timeWidth()) / columnWidth();
    const int row = (point.y() + verticalScrollBar()->value() - headerHeight()) / rowHeight();
    if (column < rooms_.size() && row < slots()) {
      slotRoom_ = column;
      slotRow_ = row;
    }
  }
  viewport()->update();
  int value = 0;
  Q_EMIT SelectionChange(value);
}

void DayView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  ClickAt(event->position().toPoint());
}

void DayView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void DayView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

void DayView::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  const int header = headerHeight();
  const int times = timeWidth();
  const int column = columnWidth();
  const int row = rowHeight();
  const int dx = horizontalScrollBar()->value();
  const int dy = verticalScrollBar()->value();
  const int width = viewport()->width();
  const int height = viewport()->height();
  const int columnsRight = times + column * int(rooms_.size()) - dx;
  const int rowsBottom = header + row * slots() - dy;
  const QColor line = pal.color(QPalette::Mid);
  const QColor faint = pal.color(QPalette::Midlight);

  // The slots of every room, the working grid behind the items.
  p.save();
  p.setClipRect(QRect(times, header, width - times, height - header));
  for (int s = 0; s < slots(); ++s) {
    const int y = header + s * row - dy;
    if (y > height || y + row < header) continue;
    p.fillRect(QRect(times, y, std::max(0, columnsRight - times), row),
               s % 2 ? pal.color(QPalette::AlternateBase) : pal.color(QPalette::Base));
    p.setPen((dayview::minutesOf(dayStart_.time()) + s * increment_) % 60 == 0 ? line : faint);
    p.drawLine(times, y, columnsRight, y);
  }
  if (slotRoom_ >= 0 && slotRow_ >= 0) {
    p.fillRect(QRect(times + slotRoom_ * column - dx, header + slotRow_ * row - dy, column, row),
               pal.color(QPalette::Highlight).lighter(160));
  }
  p.setPen(line);
  for (int c = 0; c <= rooms_.size(); ++c) {
    const int x = times + c * column - dx;
    p.drawLine(x, header, x, rowsBottom);
  }
  p.drawLine(times, rowsBottom, columnsRight, rowsBottom);

  // The items, each in its room from its start over its length.
  p.setFont(generalFont_);
  for (int i = 0; i < items_.size(); ++i) {
    const QRect r = ItemRect(i);
    if (r.isEmpty()) continue;
    p.fillRect(r, CategoryColor(items_[i].Category));
    p.setPen(QPen(i == selected_ ? pal.color(QPalette::Highlight) : QColor(80, 80, 80), i == selected_ ? 3 : 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(Qt::black));
    p.drawText(r.adjusted(dayview::kPadding, 2, -dayview::kPadding, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               items_[i].Text);
  }
  p.restore();

  // The time scale down the left.
  p.save();
  p.setClipRect(QRect(0, header, times, height - header));
  p.fillRect(QRect(0, header, times, height - header), pal.color(QPalette::Button));
  p.setFont(timeFont_);
  const QLocale c = QLocale::c();
  for (int s = 0; s < slots(); ++s) {
    const int y = header + s * row - dy;
    if (y > height || y + row < header) continue;
    const QTime t = QTime(0, 0).addSecs(60 * (dayview::minutesOf(dayStart_.time()) + s * increment_));
    p.setPen(line);
    p.drawLine(0, y, times, y);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(QRect(0, y, times - dayview::kPadding, row), Qt::AlignRight | Qt::AlignVCenter,
               c.toString(t, QStringLiteral("h:mm AP")));
  }
  p.restore();

  // The header: the day over the rooms' names.
  p.save();
  p.fillRect(QRect(0, 0, width, header), pal.color(QPalette::Button));
  p.setPen(line);
  p.drawLine(0, header - 1, width, header - 1);
  p.setFont(headerFont_);
  const int half = header / 2;
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(QRect(times, 0, std::max(0, width - times), half), Qt::AlignCenter,
             c.toString(day_, QStringLiteral("dddd, MMMM d, yyyy")));
  p.setClipRect(QRect(times, half, width - times, half));
  for (int r = 0; r < rooms_.size(); ++r) {
    const QRect cell(times + r * column - dx, half, column, half);
    p.setPen(line);
    p.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(cell.adjusted(dayview::kPadding, 0, -dayview::kPadding, 0), Qt::AlignCenter,
               QFontMetrics(headerFont_).elidedText(rooms_[r], Qt::ElideRight, column - 2 * dayview::kPadding));
  }
  p.restore();
}

}  // namespace controls

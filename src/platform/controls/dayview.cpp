/*
 * A day planner on a scroll area: rooms are columns, the day is split into rows of increment_
 * minutes, and each item is a block in its room from its start for its length. Every change to
 * rooms, items, fonts or the day's span runs relayout. That call gives overlapping items
 * side-by-side lanes, a least column width, and a row height tall enough for the items' texts,
 * then sets the scroll bars. ItemRect, the hit test and paintEvent read those results and subtract
 * the scroll values, so their rectangles are in viewport coordinates. A left click selects the
 * topmost item, or else a slot, and raises SelectionChange.
 */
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

// Used only by sizeHint; the laid-out width comes from columnWidth.
constexpr int kColumnWidth = 150;
// The least row height; relayout may raise it.
constexpr int kRowHeight = 24;
constexpr int kPadding = 4;
// An item's block lies this far inside its lane, and its text this far inside the block.
constexpr int kInset = 2;
constexpr int kTextSide = 3;
constexpr int kTextTop = 2;
// However short an item, a row grows no taller than this many lines of text.
constexpr int kMostLinesARow = 6;

// Minutes since midnight; an invalid time counts as midnight.
int minutesOf(const QTime& t) { return t.isValid() ? t.msecsSinceStartOfDay() / 60000 : 0; }

}  // namespace
}  // namespace dayview

DayView::DayView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The day scrolls down; a bar always there keeps the columns' width from
  // changing with the rows' height.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // By default the day is today, starting at 8:00.
  dayStart_ = QDateTime(QDate::currentDate(), QTime(8, 0));
  day_ = QDate::currentDate();
  generalFont_ = font();
  timeFont_ = font();
  timeFont_.setBold(true);
  headerFont_ = font();
  // Holds until the first relayout sets a height fitted to the items.
  row_ = dayview::kRowHeight;
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

void DayView::ClearRooms() {
  rooms_.clear();
  selected_ = -1;
  slotRoom_ = slotRow_ = -1;
  relayout();
  viewport()->update();
}

// The second argument is ignored.
void DayView::AddRoom(const QString& name, int /*reserved*/) {
  rooms_ << name;
  relayout();
  viewport()->update();
}

void DayView::setDayStart(const QDateTime& start) {
  dayStart_ = start;
  slotRoom_ = slotRow_ = -1;
  relayout();
  viewport()->update();
}

void DayView::setDayLength(int minutes) {
  // Lengths and increments below 1 become 1, so slots() and the divisions by increment_ never
  // divide by zero.
  dayLength_ = std::max(1, minutes);
  slotRoom_ = slotRow_ = -1;
  relayout();
  viewport()->update();
}

void DayView::setScheduleIncrement(int minutes) {
  increment_ = std::max(1, minutes);
  slotRoom_ = slotRow_ = -1;
  relayout();
  viewport()->update();
}

void DayView::setDay(const QDate& day) {
  day_ = day;
  relayout();
  viewport()->update();
}

void DayView::ClearItems(int /*reserved*/) {
  items_.clear();
  selected_ = -1;
  slotRoom_ = slotRow_ = -1;
  relayout();
  viewport()->update();
}

void DayView::AddItem(const QString& key, const QDate& day, const QString& roomName, const QDateTime& start,
                      int length, const QString& text, const QString& category, int /*reserved*/) {
  items_.push_back(DayViewItem{key, day, roomName, start, length, text, category});
  // An item with a valid day moves the view to that day; items of other days are not drawn (span).
  if (day.isValid()) day_ = day;
  relayout();
  viewport()->update();
}

DayViewItem DayView::SelectedItem() const {
  // An index out of range gives a default item.
  if (selected_ < 0 || selected_ >= items_.size()) return {};
  return items_[selected_];
}

// Sets the handler's value to 0 and clears both the selected item and slot.
void DayView::HandBack(int& value) {
  value = 0;
  selected_ = -1;
  slotRoom_ = slotRow_ = -1;
  viewport()->update();
}

void DayView::setGeneralFont(const QFont& font) {
  generalFont_ = font;
  relayout();
  viewport()->update();
}

void DayView::setTimeFont(const QFont& font) {
  timeFont_ = font;
  relayout();
  viewport()->update();
}

void DayView::setHeaderFont(const QFont& font) {
  headerFont_ = font;
  relayout();
  viewport()->update();
}

QColor DayView::CategoryColor(const QString& category) {
  static const QColor palette[] = {QColor(255, 214, 153), QColor(173, 216, 230), QColor(204, 235, 197),
                                   QColor(255, 204, 229), QColor(229, 204, 255), QColor(255, 255, 179),
                                   QColor(204, 229, 255), QColor(255, 222, 204)};
  // Categories compare trimmed and case-blind; a blank one is white, and others get one of eight
  // colours by hash, so two categories may share a colour.
  const QString key = category.trimmed().toUpper();
  if (key.isEmpty()) return QColor(Qt::white);
  return palette[qHash(key) % (sizeof(palette) / sizeof(palette[0]))];
}

// --- Geometry ------------------------------------------------------------------------

int DayView::slots() const { return (dayLength_ + increment_ - 1) / increment_; }

int DayView::headerHeight() const {
  const QFontMetrics fm(headerFont_);
  // Two header lines, the day over the rooms, each a font height plus padding, and 2 pixels for
  // the divider.
  return 2 * (fm.height() + dayview::kPadding) + 2;
}

int DayView::timeWidth() const {
  const QFontMetrics fm(timeFont_);
  // The width of "12:00 PM" is taken as the widest time label.
  return fm.horizontalAdvance(QStringLiteral("12:00 PM")) + 2 * dayview::kPadding + 4;
}

int DayView::columnWidth() const {
  const int rooms = std::max<int>(1, int(rooms_.size()));
  // The rooms share the viewport's width right of the time scale, never less than leastColumn_: a
  // 700-pixel viewport, 100 of time and 3 rooms give 200 each. With no rooms the divisor is 1.
  return std::max(leastColumn_, (viewport()->width() - timeWidth()) / rooms);
}

int DayView::rowHeight() const { return row_; }

int DayView::minutesIntoDay(const QDateTime& when) const {
  int minutes = dayview::minutesOf(when.time()) - dayview::minutesOf(dayStart_.time());
  // Counted from dayStart_'s time of day (its date is ignored), plus whole days from day_ to the
  // date: start 8:00 and 9:30 the same day give 90.
  if (day_.isValid() && when.date().isValid()) minutes += int(day_.daysTo(when.date())) * 24 * 60;
  return minutes;
}

bool DayView::span(int index, int& from, int& to) const {
  const DayViewItem& item = items_[index];
  // No span for an unknown room, another day or an invalid start.
  if (!rooms_.contains(item.RoomName) || item.Day != day_ || !item.Start.isValid()) return false;
  from = std::max(0, minutesIntoDay(item.Start));
  // Clipped to the day's minutes: with start 8:00, an item at 7:30 for 60 minutes spans 0 to 30;
  // an item wholly outside gives false.
  to = std::min(dayLength_, minutesIntoDay(item.Start) + std::max(0, item.Length));
  return to > from;
}

QSize DayView::sizeHint() const {
  // At least two rooms wide and at most 16 rows tall.
  return QSize(timeWidth() + dayview::kColumnWidth * std::max<int>(2, int(rooms_.size())) + 2 * frameWidth() +
                   verticalScrollBar()->sizeHint().width(),
               headerHeight() + rowHeight() * std::min(slots(), 16) + 2 * frameWidth());
}

void DayView::relayout() {
  // Lanes: in each room, items whose times overlap stand side by side, each
  // group as many lanes wide as most of them overlap at once.
  const int n = int(items_.size());
  lane_.fill(0, n);
  lanes_.fill(0, n);
  QVector<int> from(n), to(n);
  QVector<int> drawn;
  for (int i = 0; i < n; ++i)
    if (span(i, from[i], to[i])) drawn << i;
  // Stable, so items of one room with equal starts keep the order they were added.
  std::stable_sort(drawn.begin(), drawn.end(), [&](int a, int b) {
    return items_[a].RoomName != items_[b].RoomName
               ? rooms_.indexOf(items_[a].RoomName) < rooms_.indexOf(items_[b].RoomName)
               : from[a] < from[b];
  });
  for (int g = 0; g < drawn.size();) {
    // One group: items of a room linked by overlaps.
    int end = to[drawn[g]];
    int last = g + 1;
    // The group grows while the next item in the same room starts before the latest end so far.
    while (last < drawn.size() && items_[drawn[last]].RoomName == items_[drawn[g]].RoomName && from[drawn[last]] < end)
      end = std::max(end, to[drawn[last++]]);
    QVector<int> laneEnds;
    for (int k = g; k < last; ++k) {
      const int i = drawn[k];
      int lane = 0;
      while (lane < laneEnds.size() && laneEnds[lane] > from[i]) ++lane;
      if (lane == laneEnds.size()) laneEnds << 0;
      laneEnds[lane] = to[i];
      lane_[i] = lane;
    }
    // Every item of a group gets the group's lane count, so its blocks split the column evenly.
    for (int k = g; k < last; ++k) lanes_[drawn[k]] = int(laneEnds.size());
    g = last;
  }

  // The least column: its room's name, and in each lane the longest word of an item.
  const QFontMetrics general(generalFont_);
  const QFontMetrics header(headerFont_);
  const int around = 2 * (dayview::kInset + dayview::kTextSide);
  leastColumn_ = 0;
  for (const QString& room : rooms_)
    leastColumn_ = std::max(leastColumn_, header.horizontalAdvance(room) + 2 * dayview::kPadding);
  for (int i : drawn) {
    int word = 0;
    for (const QString& w : items_[i].Text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      word = std::max(word, general.horizontalAdvance(w));
    // Each lane must hold the longest word with its insets: 2 lanes, an 80-pixel word and 10 of
    // insets need 180.
    leastColumn_ = std::max(leastColumn_, lanes_[i] * (word + around));
  }

  // Rows tall enough for every item's text in its block.
  const int column = columnWidth();
  const int least = std::max({dayview::kRowHeight, general.height() + 4, QFontMetrics(timeFont_).height() + 2});
  const int most = std::max(least, dayview::kMostLinesARow * general.lineSpacing());
  row_ = least;
  for (int i : drawn) {
    const int width = column / lanes_[i] - around;
    // A very tall rectangle lets the wrapped text report its full height.
    const int lines =
        general.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), kItemTextFlags, items_[i].Text).height();
    // The text's block is (to - from) minutes of rows, less its insets, whole pixels.
    auto fits = [&](int row) {
      // Matches ItemRect's integer edges; the 2 is its one-pixel gap at the top and bottom.
      return to[i] * row / increment_ - from[i] * row / increment_ - 2 - 2 * dayview::kTextTop >= lines;
    };
    int row = std::max(row_, (lines + 2 + 2 * dayview::kTextTop) * increment_ / (to[i] - from[i]));
    while (row < most && !fits(row)) ++row;
    // The row only grows from item to item, and never beyond most.
    row_ = std::min(most, std::max(row_, row));
  }
  updateScrollBars();
}

void DayView::updateScrollBars() {
  const int contentWidth = timeWidth() + columnWidth() * int(rooms_.size());
  const int contentHeight = headerHeight() + rowHeight() * slots();
  // The ranges are the content's size beyond the viewport, none when it fits; one arrow step is
  // one row.
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(rowHeight());
}

QRect DayView::ItemRect(int index) const {
  // A lane count of 0 marks an item relayout did not place, and guards the division below.
  if (index < 0 || index >= items_.size() || index >= lanes_.size() || lanes_[index] == 0) return {};
  int from = 0, to = 0;
  if (!span(index, from, to)) return {};
  const int room = int(rooms_.indexOf(items_[index].RoomName));
  const int row = rowHeight();
  const int column = columnWidth();
  const int lane = column / lanes_[index];
  const int x = timeWidth() + room * column + lane_[index] * lane - horizontalScrollBar()->value();
  const int y = headerHeight() + from * row / increment_ - verticalScrollBar()->value();
  const int bottom = headerHeight() + to * row / increment_ - verticalScrollBar()->value();
  // The block lies kInset inside its lane at each side and one pixel inside its rows, and is never
  // less than 4 pixels tall.
  return QRect(x + dayview::kInset, y + 1, lane - 2 * dayview::kInset, std::max(4, bottom - y - 2));
}

QRect DayView::ItemTextRect(int index) const {
  const QRect r = ItemRect(index);
  if (r.isEmpty()) return {};
  return r.adjusted(dayview::kTextSide, dayview::kTextTop, -dayview::kTextSide, -dayview::kTextTop);
}

QRect DayView::RoomHeaderRect(int room) const {
  if (room < 0 || room >= rooms_.size()) return {};
  const int half = headerHeight() / 2;
  // The room names take the header's lower half.
  return QRect(timeWidth() + room * columnWidth() - horizontalScrollBar()->value(), half, columnWidth(), half);
}

QPoint DayView::SlotPoint(const QString& room, const QTime& time) const {
  const int column = int(rooms_.indexOf(room));
  // A room not in the list gives (-1, -1).
  if (column < 0) return {-1, -1};
  const int minutes = dayview::minutesOf(time) - dayview::minutesOf(dayStart_.time());
  const int slot = minutes / increment_;
  // The centre of the slot holding the time, for synthetic clicks through ClickAt.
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
  // A click on the header or the time scale changes nothing and raises no signal.
  if (point.y() < headerHeight() || point.x() < timeWidth()) return;
  selected_ = itemAt(point);
  slotRoom_ = slotRow_ = -1;
  if (selected_ < 0) {
    // The point is turned into content coordinates before the column and row are found.
    const int column = (point.x() + horizontalScrollBar()->value() - timeWidth()) / columnWidth();
    const int row = (point.y() + verticalScrollBar()->value() - headerHeight()) / rowHeight();
    // Past the last room or slot no slot is marked, but the signal is still raised.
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
  // Only the left button selects.
  if (event->button() != Qt::LeftButton) return;
  ClickAt(event->position().toPoint());
}

void DayView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The column width follows the viewport's width, so the lanes and rows are fitted again.
  relayout();
}

// Nothing is scrolled in pixels: the whole viewport is repainted from the scroll values.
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
  // The grid and items are clipped below the header and right of the time scale; the scale and
  // header are painted after, over them.
  p.setClipRect(QRect(times, header, width - times, height - header));
  for (int s = 0; s < slots(); ++s) {
    const int y = header + s * row - dy;
    // Slots outside the viewport are skipped.
    if (y > height || y + row < header) continue;
    p.fillRect(QRect(times, y, std::max(0, columnsRight - times), row),
               s % 2 ? pal.color(QPalette::AlternateBase) : pal.color(QPalette::Base));
    // Lines on the hour are darker: with start 8:00 and 30-minute slots, every even slot.
    p.setPen((dayview::minutesOf(dayStart_.time()) + s * increment_) % 60 == 0 ? line : faint);
    p.drawLine(times, y, columnsRight, y);
  }
  if (slotRoom_ >= 0 && slotRow_ >= 0) {
    // An empty slot she clicked is tinted with a lightened highlight.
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
    // The selected item gets a 3-pixel pen in the highlight colour.
    p.setPen(QPen(i == selected_ ? pal.color(QPalette::Highlight) : QColor(80, 80, 80), i == selected_ ? 3 : 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(Qt::black));
    p.drawText(ItemTextRect(i), kItemTextFlags, items_[i].Text);
  }
  p.restore();

  // The time scale down the left.
  p.save();
  p.setClipRect(QRect(0, header, times, height - header));
  p.fillRect(QRect(0, header, times, height - header), pal.color(QPalette::Button));
  p.setFont(timeFont_);
  // The C locale keeps "AP" as AM or PM and the day and month names in English, whatever the
  // system locale.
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
  // Room names are clipped right of the time scale as they scroll.
  p.setClipRect(QRect(times, half, width - times, half));
  for (int r = 0; r < rooms_.size(); ++r) {
    const QRect cell = RoomHeaderRect(r);
    p.setPen(line);
    p.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    p.setPen(pal.color(QPalette::ButtonText));
    // Each name is shortened with an ellipsis to its column less padding.
    p.drawText(cell.adjusted(dayview::kPadding, 0, -dayview::kPadding, 0), Qt::AlignCenter,
               QFontMetrics(headerFont_).elidedText(rooms_[r], Qt::ElideRight, column - 2 * dayview::kPadding));
  }
  p.restore();
}

}  // namespace controls

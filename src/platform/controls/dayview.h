#pragma once
// The day view of a schedule: one column per room under a header with the day
// and the rooms' names, a time scale down the left from the day's start over
// its length in slots of the schedule increment, and the booked items of the
// day drawn in their rooms' columns from their start over their length, with
// their text, coloured by category. The view is read-only: nothing is added,
// moved or edited in it by the mouse or the keyboard.
//
// Every time and length is in minutes.
//
//   Schedule1->ClearRooms();
//   Schedule1->AddRoom("OR ROOM 1", 0);
//   Schedule1->setDayStart(start); Schedule1->setDayLength(720); Schedule1->setScheduleIncrement(30);
//   Schedule1->ClearItems(0);
//   Schedule1->AddItem("", day, "OR ROOM 1", start, 90, "APPENDECTOMY", "Emergency", 0);
//   connect(Schedule1, &controls::DayView::SelectionChange, this, [this](int& value) {
//     if (Schedule1->SelectedItem().Text.isEmpty()) Schedule1->HandBack(value);
//   });
//
// A click on an item selects it and raises SelectionChange; a click on an
// empty place selects that time slot of the room and no item (SelectedItem()
// then has an empty text) and raises SelectionChange too. HandBack clears
// whatever the click selected.
//
// Every booked item is read whole: the rooms share the view's width (a column
// is never narrower than its room's name or the longest word of its items, so
// only then does the day scroll across), the rows grow until each item's text
// fits its block, and items that overlap in a room stand side by side.

#include <QAbstractScrollArea>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

namespace controls {

// A booked item as the view holds it.
struct DayViewItem {
  QString Key;
  QDate Day;
  QString RoomName;
  QDateTime Start;
  int Length = 0;
  QString Text;
  QString Category;
};

class DayView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit DayView(QWidget* parent = nullptr);

  // Rooms, one column each in the order added.
  void ClearRooms();
  void AddRoom(const QString& name, int reserved = 0);
  QStringList Rooms() const { return rooms_; }

  // The time scale: from the time of day of DayStart, DayLength minutes in
  // slots of ScheduleIncrement minutes (a length or increment below 1 counts as 1).
  QDateTime DayStart() const { return dayStart_; }
  void setDayStart(const QDateTime& start);
  int DayLength() const { return dayLength_; }
  void setDayLength(int minutes);
  int ScheduleIncrement() const { return increment_; }
  void setScheduleIncrement(int minutes);

  // The day under the header. Items are drawn on the day they were added for;
  // the day shown follows the last item added, or is set here.
  QDate Day() const { return day_; }
  void setDay(const QDate& day);

  // Booked items. The view keeps its own copies; an item in a room the view
  // does not have, or wholly outside the time scale, is kept but not drawn.
  void ClearItems(int reserved = 0);
  void AddItem(const QString& key, const QDate& day, const QString& roomName, const QDateTime& start, int length,
               const QString& text, const QString& category, int reserved = 0);
  const QVector<DayViewItem>& Items() const { return items_; }

  // The selected item; an item with an empty text when none is.
  DayViewItem SelectedItem() const;
  int SelectedIndex() const { return selected_; }
  // Takes back a selection event's value: the selection the click made is cleared.
  void HandBack(int& value);

  // Selects as a click at `point` (viewport coordinates) does, and raises SelectionChange.
  void ClickAt(const QPoint& point);

  // Where things lie, in viewport coordinates, for the click and for tests:
  // an item's rectangle (empty when it is not drawn), the part of it its text
  // is drawn in (wrapped at words, kItemTextFlags), a room's name in the
  // header, and the middle of the slot of `room` that holds `time`.
  QRect ItemRect(int index) const;
  QRect ItemTextRect(int index) const;
  QRect RoomHeaderRect(int room) const;
  QPoint SlotPoint(const QString& room, const QTime& time) const;
  static constexpr int kItemTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

  // The fonts of the item texts, the time scale and the header.
  QFont GeneralFont() const { return generalFont_; }
  void setGeneralFont(const QFont& font);
  void setTimeFont(const QFont& font);
  QFont HeaderFont() const { return headerFont_; }
  void setHeaderFont(const QFont& font);

  // The fill of an item of `category` (one colour per category; none: the
  // window colour).
  static QColor CategoryColor(const QString& category);

  QSize sizeHint() const override;

 Q_SIGNALS:
  // A click in the view; `value` is 0 unless a handler changes it.
  void SelectionChange(int& value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int slots() const;
  int headerHeight() const;
  int timeWidth() const;
  int columnWidth() const;
  int rowHeight() const;
  int minutesIntoDay(const QDateTime& when) const;
  // The minutes of the day an item covers, [from, to); false when it is not drawn.
  bool span(int index, int& from, int& to) const;
  // Lanes of the overlapping items, the least column width and the row
  // height, after any change to the items, rooms, time grid, fonts or size.
  void relayout();
  void updateScrollBars();
  int itemAt(const QPoint& point) const;

  QStringList rooms_;
  QDateTime dayStart_;
  int dayLength_ = 600;
  int increment_ = 30;
  QDate day_;
  QVector<DayViewItem> items_;
  int selected_ = -1;
  // The slot a click on an empty place selected: room column and slot, -1 for none.
  int slotRoom_ = -1;
  int slotRow_ = -1;
  QFont generalFont_;
  QFont timeFont_;
  QFont headerFont_;
  // Per item: its lane and the number of lanes beside it (0 when not drawn).
  QVector<int> lane_;
  QVector<int> lanes_;
  int leastColumn_ = 0;
  int row_ = 0;
};

}  // namespace controls

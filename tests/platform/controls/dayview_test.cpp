// The day view of the operating-room schedule: its rooms and time grid, the
// items placed by room, start and length, the selection by a click and the
// value handed back.

#include "platform/controls/dayview.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>

namespace dayview_test {
namespace {

using controls::DayView;

const QDate kDay(2026, 5, 4);

QDateTime at(int hour, int minute, const QDate& day = kDay) { return QDateTime(day, QTime(hour, minute)); }

// A view of three rooms from 7:00 over 12 hours in slots of 30 minutes, on screen.
struct View {
  DayView view;
  View() {
    for (const char* room : {"MAJOR OR 1", "MAJOR OR 2", "MINOR OR"}) view.AddRoom(QString::fromLatin1(room), 0);
    view.setDayStart(QDateTime(QDate(1899, 12, 30), QTime(7, 0)));
    view.setDayLength(720);
    view.setScheduleIncrement(30);
    view.setDay(kDay);
    view.resize(900, 4000);  // every slot in sight: no scrolling
    view.show();
  }
};

TEST(DayViewTest, RoomsAndTimeGrid) {
  View v;
  EXPECT_EQ(v.view.Rooms(), (QStringList{"MAJOR OR 1", "MAJOR OR 2", "MINOR OR"}));
  EXPECT_EQ(v.view.DayStart().time(), QTime(7, 0));
  EXPECT_EQ(v.view.DayLength(), 720);
  EXPECT_EQ(v.view.ScheduleIncrement(), 30);
  // Columns left to right in the order added; slots top to bottom from the start.
  const QPoint first = v.view.SlotPoint(QStringLiteral("MAJOR OR 1"), QTime(7, 0));
  const QPoint second = v.view.SlotPoint(QStringLiteral("MAJOR OR 2"), QTime(7, 0));
  const QPoint later = v.view.SlotPoint(QStringLiteral("MAJOR OR 1"), QTime(7, 30));
  EXPECT_LT(first.x(), second.x());
  EXPECT_EQ(first.y(), second.y());
  EXPECT_GT(later.y(), first.y());
  EXPECT_EQ(v.view.SlotPoint(QStringLiteral("NO SUCH ROOM"), QTime(7, 0)), QPoint(-1, -1));

  v.view.ClearRooms();
  EXPECT_TRUE(v.view.Rooms().isEmpty());
  // A length or increment below 1 counts as 1 and nothing breaks.
  v.view.setScheduleIncrement(0);
  v.view.setDayLength(0);
  EXPECT_GE(v.view.ScheduleIncrement(), 1);
  EXPECT_GE(v.view.DayLength(), 1);
}

TEST(DayViewTest, ItemsLieInTheirRoomFromTheirStartOverTheirLength) {
  View v;
  v.view.AddItem(QString(), kDay, QStringLiteral("MAJOR OR 2"), at(8, 0), 90, QStringLiteral("CHOLECYSTECTOMY"),
                 QStringLiteral("Elective"), 0);
  v.view.AddItem(QString(), kDay, QStringLiteral("MAJOR OR 1"), at(8, 0), 30, QStringLiteral("APPENDECTOMY"), QString(),
                 0);
  v.view.AddItem(QString(), kDay, QStringLiteral("CLOSED ROOM"), at(9, 0), 60, QStringLiteral("NOT DRAWN"), QString(),
                 0);
  v.view.AddItem(QString(), kDay, QStringLiteral("MINOR OR"), at(20, 0), 60, QStringLiteral("AFTER HOURS"), QString(),
                 0);
  v.view.AddItem(QString(), kDay, QStringLiteral("MINOR OR"), at(18, 30), 60, QStringLiteral("CUT AT THE END"),
                 QString(), 0);
  ASSERT_EQ(v.view.Items().size(), 5);

  const QRect longCase = v.view.ItemRect(0);
  const QRect shortCase = v.view.ItemRect(1);
  const QPoint slot8 = v.view.SlotPoint(QStringLiteral("MAJOR OR 2"), QTime(8, 0));
  const QPoint slot930 = v.view.SlotPoint(QStringLiteral("MAJOR OR 2"), QTime(9, 30));
  EXPECT_TRUE(longCase.contains(slot8));
  EXPECT_TRUE(longCase.contains(v.view.SlotPoint(QStringLiteral("MAJOR OR 2"), QTime(9, 0))));
  EXPECT_FALSE(longCase.contains(slot930));
  EXPECT_FALSE(longCase.contains(v.view.SlotPoint(QStringLiteral("MAJOR OR 1"), QTime(8, 0))));
  // Three slots against one: the height follows the length.
  EXPECT_NEAR(double(longCase.height()) / shortCase.height(), 3.0, 0.3);
  EXPECT_EQ(longCase.top(), shortCase.top());
  // A room the view does not have, a start past the day: kept, not drawn; the end is cut at the day's end.
  EXPECT_TRUE(v.view.ItemRect(2).isEmpty());
  EXPECT_TRUE(v.view.ItemRect(3).isEmpty());
  EXPECT_TRUE(v.view.ItemRect(4).contains(v.view.SlotPoint(QStringLiteral("MINOR OR"), QTime(18, 30))));
  EXPECT_FALSE(v.view.ItemRect(4).contains(v.view.SlotPoint(QStringLiteral("MINOR OR"), QTime(19, 0))));

  // Another day shown: the items of the first are not drawn.
  v.view.setDay(kDay.addDays(1));
  EXPECT_TRUE(v.view.ItemRect(0).isEmpty());
  v.view.ClearItems(0);
  EXPECT_TRUE(v.view.Items().isEmpty());
}

TEST(DayViewTest, ACategoryHasItsOwnColourAndNoneIsPlain) {
  EXPECT_EQ(DayView::CategoryColor(QString()), QColor(Qt::white));
  EXPECT_EQ(DayView::CategoryColor(QStringLiteral("Elective")), DayView::CategoryColor(QStringLiteral(" ELECTIVE ")));
  EXPECT_NE(DayView::CategoryColor(QStringLiteral("Elective")), DayView::CategoryColor(QString()));
}

TEST(DayViewTest, AClickSelectsAndRaisesTheEventAndTheValueHandedBackClearsIt) {
  View v;
  v.view.AddItem(QString(), kDay, QStringLiteral("MINOR OR"), at(10, 0), 60, QStringLiteral("INCISION AND DRAINAGE"),
                 QString(), 0);
  int raised = 0;
  int seen = -1;
  QObject::connect(&v.view, &DayView::SelectionChange, [&](int& value) {
    ++raised;
    seen = value;
  });

  v.view.ClickAt(v.view.SlotPoint(QStringLiteral("MINOR OR"), QTime(10, 30)));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, 0);
  controls::DayViewItem item = v.view.SelectedItem();
  EXPECT_EQ(item.Text, "INCISION AND DRAINAGE");
  EXPECT_EQ(item.RoomName, "MINOR OR");
  EXPECT_EQ(item.Start, at(10, 0));
  EXPECT_EQ(item.Length, 60);
  EXPECT_EQ(item.Day, kDay);

  // An empty place: an event too, with no item selected.
  v.view.ClickAt(v.view.SlotPoint(QStringLiteral("MAJOR OR 1"), QTime(10, 30)));
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(v.view.SelectedItem().Text.isEmpty());

  // The item again, then handed back: nothing stays selected.
  v.view.ClickAt(v.view.SlotPoint(QStringLiteral("MINOR OR"), QTime(10, 0)));
  ASSERT_FALSE(v.view.SelectedItem().Text.isEmpty());
  int value = 7;
  v.view.HandBack(value);
  EXPECT_TRUE(v.view.SelectedItem().Text.isEmpty());
  EXPECT_EQ(v.view.SelectedIndex(), -1);

  // The header and the time scale are no place of a room: no event.
  v.view.ClickAt(QPoint(2, 2));
  EXPECT_EQ(raised, 3);
}

// Every case is read whole: the rooms share the width, the rows grow until
// each case's text fits its block, and cases that overlap in a room stand
// side by side.
TEST(DayViewTest, EveryCaseIsReadWhole) {
  DayView view;
  for (const char* room : {"MAJOR OR 1", "MAJOR OR 2", "MINOR OR", "OB-GYN OR"})
    view.AddRoom(QString::fromLatin1(room));
  view.setDayStart(QDateTime(QDate(1899, 12, 30), QTime(7, 0)));
  view.setDayLength(720);
  view.setScheduleIncrement(30);
  view.resize(1000, 400);
  view.show();
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSizeF(8.25);
  view.setGeneralFont(courier);
  view.AddItem(QString(), kDay, QStringLiteral("MINOR OR"), at(8, 0), 30, QStringLiteral("EXCISION OF SEBACEOUS CYST"),
               QStringLiteral("Minor"));
  view.AddItem(QString(), kDay, QStringLiteral("MAJOR OR 2"), at(8, 0), 180,
               QStringLiteral("LAPAROSCOPIC CHOLECYSTECTOMY - DR. CRUZ"), QStringLiteral("Elective"));
  view.AddItem(QString(), kDay, QStringLiteral("MAJOR OR 2"), at(9, 0), 60, QStringLiteral("ADDED CASE"), QString());

  // The four rooms share the width: no scrolling across.
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
  const QFontMetrics fm(courier);
  for (int i = 0; i < 3; ++i) {
    const QRect inside = view.ItemTextRect(i);
    const QRect need =
        fm.boundingRect(QRect(0, 0, inside.width(), 10000), DayView::kItemTextFlags, view.Items()[i].Text);
    EXPECT_LE(need.height(), inside.height()) << i;
    EXPECT_LE(need.width(), inside.width()) << i;
  }
  // The two cases of MAJOR OR 2 that overlap stand side by side, within the room's column.
  EXPECT_FALSE(view.ItemRect(1).intersects(view.ItemRect(2)));
  EXPECT_LT(view.ItemRect(1).left(), view.ItemRect(2).left());
  const QRect column = view.RoomHeaderRect(1);
  EXPECT_GE(view.ItemRect(1).left(), column.left());
  EXPECT_LE(view.ItemRect(2).right(), column.right());
  // A click on the second still selects it.
  view.ClickAt(view.ItemRect(2).center());
  EXPECT_EQ(view.SelectedItem().Text, QStringLiteral("ADDED CASE"));

  // A view too narrow for the rooms' names scrolls across rather than cut them.
  view.resize(250, 400);
  EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
  for (int r = 0; r < 4; ++r)
    EXPECT_GE(view.RoomHeaderRect(r).width(), QFontMetrics(view.HeaderFont()).horizontalAdvance(view.Rooms()[r])) << r;
}

}  // namespace
}  // namespace dayview_test

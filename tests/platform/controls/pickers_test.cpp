// Date pickers, status bar panels and the toolbar's button menus.

#include "platform/controls/pickers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>

#include "platform/controls/bars.h"
#include "platform/controls/fieldtyping.h"
#include "platform/controls/flexgrid.h"
#include "support/typedfields.h"

namespace {

// Each pair maps a desktop picker format to the Qt display format expected from it. Per the cases,
// "yyy" widens to four year digits and "tt" becomes Qt's "AP", while formats with neither marker
// pass through unchanged.
TEST(PickersTest, DisplayFormatsOfTheDesktopPicker) {
  const std::pair<const char*, const char*> cases[] = {
      {"MM/dd/yyy hh:mm:ss tt", "MM/dd/yyyy hh:mm:ss AP"},
      {"MM/dd/yyyy", "MM/dd/yyyy"},
      {"hh:mm tt", "hh:mm AP"},
      {"dd-MMM-yy", "dd-MMM-yy"},
  };
  // Each desktop format is streamed into the failure message, so a failing pair names itself.
  for (const auto& [desktop, qt] : cases)
    EXPECT_EQ(controls::PickerFormatToQt(QString::fromLatin1(desktop)), QString::fromLatin1(qt)) << desktop;
}

TEST(PickersTest, ValueStaysBetweenMinDateAndMaxDate) {
  // The operating-room schedule: from the server's now to six days later.
  const QDateTime now(QDate(2024, 3, 5), QTime(14, 0));
  // A date outside the limits is not refused. The next value is clamped: ten days on reads back as
  // six, and a day before now reads back as now.
  controls::DatePicker dtp;
  dtp.setMinDate(now);
  dtp.setMaxDate(now.addDays(6));
  dtp.setValue(now.addDays(3));
  EXPECT_EQ(dtp.Value(), now.addDays(3));
  dtp.setValue(now.addDays(10));
  EXPECT_EQ(dtp.Value(), now.addDays(6));
  dtp.setValue(now.addDays(-1));
  EXPECT_EQ(dtp.Value(), now);
  // Change is connected only after the clamping steps, so the count covers just the last setValue
  // and must be exactly one.
  int changes = 0;
  QObject::connect(&dtp, &controls::DatePicker::Change, [&] { ++changes; });
  // A bare date is given here, two days inside the limits, so only the date part is checked
  // afterwards.
  dtp.setValue(QDate(2024, 3, 7));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dtp.Value().date(), QDate(2024, 3, 7));
}

// A blank picker shows nothing, keeps its value and its size, and shows the
// value again once it is no longer blank.
TEST(PickersTest, ABlankPickerShowsNothingUntilItHasAValueToShow) {
  controls::DatePicker dtp;
  dtp.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
  dtp.setValue(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
  // The picker's inner line edit is found as a child, and the ASSERT ends the test before a null
  // one could be used.
  auto* text = dtp.findChild<QLineEdit*>();
  ASSERT_TRUE(text);
  // Both size hints are taken while the text is still shown, so the later checks prove that
  // blanking neither grows nor shrinks the box.
  const QSize size = dtp.sizeHint();
  const QSize least = dtp.minimumSizeHint();
  EXPECT_EQ(text->text(), QStringLiteral("03/05/2024"));
  dtp.setBlank(true);
  EXPECT_TRUE(dtp.Blank());
  EXPECT_EQ(text->text(), QString());
  // Blanking clears only the shown text; Value still returns the date and time set before.
  EXPECT_EQ(dtp.Value(), QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
  EXPECT_EQ(dtp.sizeHint(), size);
  EXPECT_EQ(dtp.minimumSizeHint(), least);
  dtp.setBlank(false);
  EXPECT_EQ(text->text(), QStringLiteral("03/05/2024"));
}

// A click on a field of a picker, then keys, as she types them: what the
// picker shows (the field selected after it), and its value.
TEST(PickersTest, AClickedFieldTakesTheDigitsTypedThereWithinTheLimits) {
  const QDateTime admitted(QDate(2026, 12, 13), QTime(0, 0));
  const QDateTime loaded(QDate(2026, 5, 5), QTime(10, 0));
  const QDateTime morning(QDate(2026, 5, 4), QTime(9, 15, 30));
  // A default QDateTime is invalid. The loop uses isValid to leave that limit unset, so it stands
  // for "no limit".
  const QDateTime none;  // no limit
  auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
  // Each case gives the format, the starting value, an optional lower and upper limit, and the
  // field clicked (0 is the first shown). It then gives the keys typed, the text expected, the
  // text left selected, and the value afterwards. For example, "1" in the day field shows
  // 12/1/2026 with "1" selected and no change of value, because a second digit may follow. "5" is
  // taken at once as 05, and the selection moves on to the year.
  const struct {
    const char* what;
    const char* format;
    QDateTime value, min, max;
    int field;
    const char* keys;
    const char* shown;
    const char* selected;
    QDateTime after;
  } cases[] = {
      // Dates.
      {"a day", "MM/dd/yyyy", admitted, admitted, none, 1, "14", "12/14/2026", "2026", day(2026, 12, 14)},
      {"a first digit waits for the second", "MM/dd/yyyy", admitted, admitted, none, 1, "1", "12/1/2026", "1",
       admitted},
      {"a day before the lower limit", "MM/dd/yyyy", admitted, admitted, none, 1, "12", "12/13/2026", "13", admitted},
      {"a day the month has not", "MM/dd/yyyy", day(2026, 11, 5), none, none, 1, "31", "11/05/2026", "05",
       day(2026, 11, 5)},
      {"a day no second digit could follow", "MM/dd/yyyy", admitted, none, none, 1, "5", "12/05/2026", "2026",
       day(2026, 12, 5)},
      {"a month brings the day to its last", "MM/dd/yyyy", day(2026, 1, 31), none, none, 0, "2", "02/28/2026", "28",
       day(2026, 2, 28)},
      {"month 0", "MM/dd/yyyy", admitted, none, none, 0, "00", "12/13/2026", "12", admitted},
      {"a year shows its digits as typed", "MM/dd/yyyy", day(2026, 12, 15), none, none, 2, "20", "12/15/20", "20",
       day(2026, 12, 15)},
      {"a year", "MM/dd/yyyy", day(2026, 12, 15), none, none, 2, "2027", "12/15/2027", "2027", day(2027, 12, 15)},
      {"a year past the upper limit", "MM/dd/yyyy", admitted, none, day(2026, 12, 31), 2, "2027", "12/13/2026", "2026",
       admitted},
      {"a separator takes a first digit and goes on", "MM/dd/yyyy", admitted, none, none, 0, "3/4", "03/04/2026",
       "2026", day(2026, 3, 4)},
      {"Right and Left go between fields", "MM/dd/yyyy", admitted, none, none, 0, "→→←20", "12/20/2026", "2026",
       day(2026, 12, 20)},
      {"Up steps the field clicked", "MM/dd/yyyy", admitted, none, none, 2, "↑", "12/13/2027", "2027",
       day(2027, 12, 13)},
      {"Backspace drops a digit", "MM/dd/yyyy", admitted, none, none, 1, "1⌫2", "12/2/2026", "2", admitted},
      {"letters and Delete change nothing", "MM/dd/yyyy", admitted, none, none, 1, "x⌦", "12/13/2026", "13", admitted},
      // Times.
      {"an hour keeps the half of the day", "hh:mm:ss tt", morning, none, none, 0, "10", "10:15:30 AM", "15",
       QDateTime(morning.date(), QTime(10, 15, 30))},
      {"p for the afternoon", "hh:mm:ss tt", morning, none, none, 3, "p", "09:15:30 PM", "PM",
       QDateTime(morning.date(), QTime(21, 15, 30))},
      {"an hour of the afternoon", "hh:mm:ss tt", morning, none, none, 0, "15", "03:15:30 PM", "15",
       QDateTime(morning.date(), QTime(15, 15, 30))},
      {"minutes", "hh:mm:ss tt", morning, none, none, 1, "7", "09:07:30 AM", "30",
       QDateTime(morning.date(), QTime(9, 7, 30))},
      {"hour 0 of the 12-hour clock", "hh:mm:ss tt", morning, none, none, 0, "00", "09:15:30 AM", "09", morning},
      // A date and time no later than the window's loading.
      {"an earlier hour", "MM/dd/yyy hh:mm:ss tt", loaded, none, loaded, 3, "09", "05/05/2026 09:00:00 AM", "00",
       loaded.addSecs(-3600)},
      {"a later hour", "MM/dd/yyy hh:mm:ss tt", loaded, none, loaded, 3, "11", "05/05/2026 10:00:00 AM", "10", loaded},
      {"a later day", "MM/dd/yyy hh:mm:ss tt", loaded, none, loaded, 1, "06", "05/05/2026 10:00:00 AM", "05", loaded},
      {"a for the morning", "MM/dd/yyy hh:mm:ss tt", loaded.addSecs(-12 * 3600), none, none, 6, "a",
       "05/04/2026 10:00:00 AM", "AM", QDateTime(QDate(2026, 5, 4), QTime(10, 0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh picker for each case, so no limit, field or focus carries over from the one before.
    controls::DatePicker dtp;
    dtp.setCustomFormat(QString::fromLatin1(c.format));
    if (c.min.isValid()) dtp.setMinDate(c.min);
    if (c.max.isValid()) dtp.setMaxDate(c.max);
    // A time picker's date is its own: only its time is set and read.
    const bool timeOnly = c.format[0] == 'h';
    if (timeOnly)
      dtp.setTime(c.value.time());
    else
      dtp.setValue(c.value);
    // The picker must be the active window before clicks and keys reach it. The ASSERT stops the
    // case if activation never comes.
    dtp.show();
    dtp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dtp));
    QLineEdit* text = testsupport::TextOf(&dtp);
    // ShownFields gives a (start, length) pair for each field in the shown text. QList::value
    // returns a zero pair for an index past the end rather than failing.
    const auto [first, length] = testsupport::ShownFields(text->text()).value(c.field);
    testsupport::TypeInField(&dtp, c.field);
    EXPECT_TRUE(dtp.hasFocus());
    // The click must select the whole field, so the first typed digit replaces it rather than
    // being inserted.
    EXPECT_EQ(text->selectedText(), text->text().mid(first, length)) << "the click selects the whole field";
    // Arrow and erase symbols in the keys stand for those keys, as the case names show, e.g. "1⌫2"
    // types 1, erases it, then types 2.
    testsupport::TypeKeys(&dtp, QString::fromUtf8(c.keys));
    EXPECT_EQ(text->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(text->selectedText(), QString::fromLatin1(c.selected));
    if (timeOnly)
      EXPECT_EQ(dtp.Value().time(), c.after.time());
    else
      EXPECT_EQ(dtp.Value(), c.after);
  }
}

// F4 and Alt+Down drop the calendar down on the day shown; in it her keys go
// a day, a week or a month within the box's limits; Enter takes the day and
// Esc takes nothing. What each does to the box she pressed them in (the day
// clicked first, so her keys are on it).
TEST(PickersTest, TheCalendarByKeys) {
  // Every case starts from this day at 9:30, and each expected value keeps that time.
  const QDate shown(2026, 12, 16);
  const QDate none;
  const struct {
    const char* what;
    const char* keys;
    QDate min, max;
    bool dropped;  // the calendar still open after the keys
    QDate after;   // the box's date
    int changes;
  } cases[] = {
      {"F4 drops it on the day shown", "F4", none, none, true, shown, 0},
      {"Alt+Down drops it and steps nothing", "Alt+↓", none, none, true, shown, 0},
      {"Right and Enter take the next day", "F4 → Enter", none, none, false, QDate(2026, 12, 17), 1},
      {"Left goes a day back", "Alt+↓ ← Enter", none, none, false, QDate(2026, 12, 15), 1},
      {"Down goes a week on", "F4 ↓ Enter", none, none, false, QDate(2026, 12, 23), 1},
      {"Up goes a week back", "F4 ↑ Enter", none, none, false, QDate(2026, 12, 9), 1},
      {"Page Down goes a month on", "F4 PgDn Enter", none, none, false, QDate(2027, 1, 16), 1},
      {"Page Up goes a month back", "F4 PgUp Enter", none, none, false, QDate(2026, 11, 16), 1},
      {"Enter on the day shown changes nothing", "F4 Enter", none, none, false, shown, 0},
      {"Esc takes nothing, wherever she went", "F4 → ↓ PgDn Esc", none, none, false, shown, 0},
      {"F4 again takes nothing", "F4 → F4", none, none, false, shown, 0},
      {"Alt+Up takes nothing", "F4 → Alt+↑", none, none, false, shown, 0},
      {"no day past the upper limit", "F4 ↓ → Enter", none, QDate(2026, 12, 20), false, QDate(2026, 12, 20), 1},
      {"no day before the lower limit", "F4 PgUp Enter", QDate(2026, 12, 10), none, false, QDate(2026, 12, 10), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    controls::DatePicker dtp;
    dtp.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    if (c.min.isValid()) dtp.setMinDate(c.min);
    if (c.max.isValid()) dtp.setMaxDate(c.max);
    dtp.setValue(QDateTime(shown, QTime(9, 30)));
    dtp.show();
    dtp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dtp));
    // The day field is clicked first, so after the calendar closes the selection check expects the
    // day's two digits.
    testsupport::TypeInField(&dtp, 1);
    int changes = 0;
    // Connected after setValue, so only changes caused by the keys are counted; Enter on the day
    // already shown must count none.
    QObject::connect(&dtp, &controls::DatePicker::Change, [&] { ++changes; });
    // The keys string is a space-separated list of key names; "Alt+↓" is one chord.
    testsupport::PressKeys(c.keys);
    EXPECT_EQ(dtp.Value(), QDateTime(c.after, QTime(9, 30)));
    EXPECT_EQ(changes, c.changes);
    QCalendarWidget* calendar = dtp.DroppedCalendar();
    // ASSERT rather than EXPECT, so the branch below always matches whether the calendar is open.
    ASSERT_EQ(calendar != nullptr, c.dropped);
    if (calendar) {
      EXPECT_EQ(calendar->selectedDate(), shown);
      EXPECT_TRUE(calendar->isAncestorOf(QApplication::focusWidget())) << "her keys are in the calendar";
      // Esc closes the open calendar, so the check after the branch holds for every case.
      testsupport::PressKeys("Esc");
    } else {
      EXPECT_TRUE(dtp.hasFocus()) << "her keys are back in the box";
      // The day is padded to two digits as the format shows it: day 9 gives "09", day 17 gives
      // "17".
      EXPECT_EQ(testsupport::TextOf(&dtp)->selectedText(), QString::number(c.after.day()).rightJustified(2, u'0'))
          << "on the day, the field she was in";
    }
    EXPECT_EQ(dtp.DroppedCalendar(), nullptr);
  }
}

// A time has no calendar: F4 and Alt+Down change nothing there, and Down
// still steps the field she is on.
TEST(PickersTest, ATimeHasNoCalendarAndItsKeysStepAsBefore) {
  controls::DatePicker dtp;
  dtp.setCustomFormat(QStringLiteral("hh:mm:ss tt"));
  // With no popup there is no calendar, so F4 and Alt+Down have nothing to open.
  dtp.setCalendarPopup(false);
  dtp.setTime(QTime(9, 15, 30));
  dtp.show();
  dtp.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dtp));
  testsupport::TypeInField(&dtp, 0);
  for (const char* keys : {"F4", "Alt+↓"}) {
    testsupport::PressKeys(keys);
    EXPECT_EQ(dtp.time(), QTime(9, 15, 30)) << keys;
    EXPECT_EQ(dtp.DroppedCalendar(), nullptr) << keys;
    EXPECT_TRUE(dtp.hasFocus()) << keys;
  }
  // Field 0 is the hour, so Down steps it back by one: 9:15:30 becomes 8:15:30.
  testsupport::PressKeys("↓");
  EXPECT_EQ(dtp.time(), QTime(8, 15, 30));
}

// A click on the box's arrow drops the same calendar down; a click on a day
// takes it, and a click elsewhere takes nothing.
TEST(PickersTest, AClickOnTheArrowDropsTheCalendarAndAClickOnADayTakesIt) {
  QWidget window;
  auto* dtp = new controls::DatePicker(&window);
  dtp->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
  dtp->setValue(QDate(2026, 12, 16));
  dtp->resize(140, dtp->sizeHint().height());
  window.resize(400, 400);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The arrow's rectangle is asked of the current style, as for an editable combo box, so the
  // click lands wherever that style draws the arrow.
  QStyleOptionComboBox opt;
  opt.initFrom(dtp);
  opt.editable = true;
  opt.subControls = QStyle::SC_All;
  const QRect arrow = dtp->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, dtp);
  int changes = 0;
  QObject::connect(dtp, &controls::DatePicker::Change, [&] { ++changes; });

  QTest::mouseClick(dtp, Qt::LeftButton, {}, arrow.center());
  QCalendarWidget* calendar = dtp->DroppedCalendar();
  ASSERT_NE(calendar, nullptr);
  // The calendar's grid of days is its QTableView child; its current index is the day shown.
  auto* days = calendar->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  const QModelIndex today = days->currentIndex();
  // The next day is taken as the cell one column to the right. This requires that the day shown
  // does not sit in the grid's last column, or the sibling index would be invalid.
  const QRect tomorrow = days->visualRect(today.sibling(today.row(), today.column() + 1));
  QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, tomorrow.center());
  EXPECT_EQ(dtp->DroppedCalendar(), nullptr);
  EXPECT_EQ(dtp->Value().date(), QDate(2026, 12, 17));
  EXPECT_EQ(changes, 1);

  QTest::mouseClick(dtp, Qt::LeftButton, {}, arrow.center());
  ASSERT_NE(dtp->DroppedCalendar(), nullptr);
  // Right moves the calendar to the next day. Closing the popup then has to discard it: the value
  // stays, and the change count stays at one.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  dtp->DroppedCalendar()->parentWidget()->close();  // as a click outside it closes it
  EXPECT_EQ(dtp->DroppedCalendar(), nullptr);
  EXPECT_EQ(dtp->Value().date(), QDate(2026, 12, 17));
  EXPECT_EQ(changes, 1);
}

// What she typed in a field and left without filling it is taken as she
// leaves the picker; Tab goes through the fields and then leaves.
TEST(PickersTest, LeavingAFieldTakesWhatWasTypedInIt) {
  QWidget window;
  auto* dtp = new controls::DatePicker(&window);
  auto* next = new QLineEdit(&window);
  next->move(0, 40);
  dtp->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
  dtp->setValue(QDate(2026, 12, 13));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // A single 2 in the day field could still take a second digit, so the value does not change
  // while she stays in the field.
  testsupport::TypeInField(dtp, 1, QStringLiteral("2"));
  EXPECT_EQ(dtp->Value().date(), QDate(2026, 12, 13));
  // Moving the focus to the other box takes the pending digit, and the day is then shown padded,
  // as "02".
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_TRUE(next->hasFocus());
  EXPECT_EQ(dtp->Value().date(), QDate(2026, 12, 2));
  EXPECT_EQ(dtp->text(), QStringLiteral("12/02/2026"));

  testsupport::TypeInField(dtp, 0, QStringLiteral("1"));
  // Tab takes the month digit and moves to the day field. The focus stays in the picker because a
  // field still follows.
  QTest::keyClick(dtp, Qt::Key_Tab);
  EXPECT_EQ(dtp->Value().date(), QDate(2026, 1, 2));
  EXPECT_TRUE(dtp->hasFocus());
  EXPECT_EQ(testsupport::TextOf(dtp)->selectedText(), QStringLiteral("02"));
  // In the selected day field, a 9 can take no second digit, so it is taken at once.
  QTest::keyClicks(dtp, QStringLiteral("9"));
  EXPECT_EQ(dtp->Value().date(), QDate(2026, 1, 9));
}

// The fields of every format the windows show, where each stands in the
// text the picker shows.
TEST(PickersTest, TheFieldsStandWhereThePickerShowsThem) {
  // The values mix one-digit parts, midnight, noon and late evening, so padded and unpadded hours
  // and both halves of the day are shown.
  const QDateTime values[] = {QDateTime(QDate(2026, 5, 4), QTime(9, 5, 3)), QDateTime(QDate(2026, 12, 31), QTime(0, 0)),
                              QDateTime(QDate(2026, 1, 1), QTime(12, 59, 59)),
                              QDateTime(QDate(2026, 7, 9), QTime(23, 1, 0))};
  for (const char* format : {"MM/dd/yyyy", "hh:mm:ss tt", "MM/dd/yyy hh:mm:ss tt", "h:mm:ss tt", "dd-MMM-yy"}) {
    controls::DatePicker dtp;
    dtp.setCustomFormat(QString::fromLatin1(format));
    // The fields are parsed from the picker's Qt display format, and their count must match the
    // picker's own section count.
    const controls::DateTimeFields fields(dtp.displayFormat());
    EXPECT_EQ(fields.count(), dtp.sectionCount()) << format;
    for (const QDateTime& value : values) {
      dtp.setDateTime(value);
      // The fields render the value with the picker's locale. Both the text and each field's span
      // must match what the picker shows.
      const controls::DateTimeFields::Shown shown = fields.show(dtp.Value(), dtp.locale());
      EXPECT_EQ(shown.text, dtp.text()) << format;
      QList<std::pair<int, int>> runs = testsupport::ShownFields(dtp.text());
      EXPECT_EQ(shown.spans, runs) << format << " " << dtp.text().toStdString();
    }
  }
}

// An editable combo box of times typed by field: the operating room's starting hour.
TEST(PickersTest, AComboBoxOfHoursTakesATimeTypedByField) {
  QComboBox box;
  box.setEditable(true);
  box.addItems({QStringLiteral("7:00:00 AM"), QStringLiteral("8:00:00 AM")});
  // The box's text is typed field by field in the given format, like a picker's.
  controls::TypeTimeByFields(&box, QStringLiteral("h:mm:ss tt"));
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  const struct {
    int field;
    const char* keys;
    const char* shown;
  } cases[] = {
      {1, "30", "7:30:00 AM"},     {1, "9", "7:09:00 AM"},      {0, "9", "9:00:00 AM"},  {2, "5", "7:00:05 AM"},
      {3, "p", "7:00:00 PM"},      {1, "0930", "7:09:30 AM"},   {0, "0", "7:00:00 AM"},  {0, "x", "7:00:00 AM"},
      {0, "11:45", "11:45:00 AM"}, {0, "12/30", "12:30:00 AM"}, {0, "1p", "1:00:00 PM"}, {0, "1", "1:00:00 AM"},
  };
  for (const auto& c : cases) {
    // Each case restarts from 7:00:00 AM. For example, "0930" in the minutes gives 09, then the
    // seconds take 30, so 7:09:30 AM.
    box.setCurrentIndex(0);
    testsupport::TypeInField(&box, c.field, QString::fromLatin1(c.keys));
    // Clearing the focus takes what was typed, as leaving a picker does. A rejected hour such as
    // 0, or a letter, leaves 7:00:00 AM.
    box.clearFocus();
    EXPECT_EQ(box.currentText(), QString::fromLatin1(c.shown)) << c.keys;
  }
  // The list's next hour after a time typed.
  testsupport::TypeInField(&box, 1, QStringLiteral("30"));
  // Down goes to the list entry after the typed 7:30, which is 8:00:00 AM.
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.currentText(), QStringLiteral("8:00:00 AM"));
}

// A click past the text of a time box lands on AM/PM: her digits there start
// the hour as they would in the hour's own field, in every kind of time box
// the windows show (the starting hour of an operation, a time of transfer, a
// date with its time).
TEST(PickersTest, DigitsTypedPastTheTextOfATimeStartTheHour) {
  // The starting time is in the afternoon, so a bare hour keeps PM. That is why "1" is expected to
  // read 13:00.
  const QDateTime afternoon(QDate(2026, 5, 4), QTime(16, 0));
  const struct {
    const char* format;
    const char* keys;
    QTime after;
  } cases[] = {
      {"h:mm:ss tt", "9a", QTime(9, 0)},
      {"h:mm:ss tt", "3p", QTime(15, 0)},
      {"h:mm:ss tt", "1", QTime(13, 0)},  // one in the afternoon shown, once she leaves
      {"h:mm:ss tt", "11:30a", QTime(11, 30)},
      {"hh:mm:ss tt", "9a", QTime(9, 0)},
      {"hh:mm:ss tt", "3p", QTime(15, 0)},
      {"hh:mm:ss tt", "1", QTime(13, 0)},
      {"MM/dd/yyy hh:mm:ss tt", "9a", QTime(9, 0)},
      {"MM/dd/yyy hh:mm:ss tt", "07p", QTime(19, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " / " + c.keys);
    QWidget window;
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    QWidget* box = nullptr;
    std::function<QTime()> time;
    // Formats that begin with a one-digit hour ("h:") are tested on an editable combo box; all
    // others on a picker.
    if (c.format[0] == 'h' && c.format[1] == ':') {
      auto* combo = new QComboBox(&window);
      combo->setEditable(true);
      combo->addItems({QStringLiteral("4:00:00 PM"), QStringLiteral("5:00:00 PM")});
      controls::TypeTimeByFields(combo, QString::fromLatin1(c.format));
      combo->setMinimumWidth(200);
      box = combo;
      // The combo's time is read back by parsing its text in the one-digit-hour format it shows.
      time = [combo] { return QTime::fromString(combo->currentText(), QStringLiteral("h:mm:ss AP")); };
    } else {
      auto* dtp = new controls::DatePicker(&window);
      dtp->setCustomFormat(QString::fromLatin1(c.format));
      // A time picker's date is its own: only its time is set.
      if (c.format[0] == 'h')
        dtp->setTime(afternoon.time());
      else
        dtp->setValue(afternoon);
      dtp->setMinimumWidth(260);
      box = dtp;
      time = [dtp] { return dtp->Value().time(); };
    }
    window.resize(300, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The click goes past the end of the shown text, which lands on the AM/PM field, and the keys
    // are typed there.
    testsupport::TypePastText(box, QString::fromLatin1(c.keys));
    QTest::mouseClick(next, Qt::LeftButton);  // she leaves the box
    // Times are compared as ISO strings so a failure prints readable times, along with the text
    // the box showed.
    EXPECT_EQ(time().toString(Qt::ISODate), c.after.toString(Qt::ISODate))
        << testsupport::TextOf(box)->text().toStdString();
  }
}

TEST(BarsTest, PanelsCountFromOneAndAreKnownByKey) {
  controls::StatusBar bar;
  // Besides the key, the call takes a width and, optionally, the panel's starting text.
  bar.AddPanel(QStringLiteral("ID"), 2293, QStringLiteral("USER'S INITIAL "));
  bar.AddPanel(QStringLiteral("User"), 794);
  bar.AddPanel(QString(), 2540, QString(), controls::sbrDate);
  bar.Panels(2)->setText(QStringLiteral("RN"));
  // A panel is found by its key regardless of case: "user" finds the panel added as "User".
  EXPECT_EQ(bar.Panels(QStringLiteral("user"))->text(), QStringLiteral("RN"));
  EXPECT_EQ(bar.Panels(1)->text(), QStringLiteral("USER'S INITIAL "));
  EXPECT_FALSE(bar.Panels(3)->text().isEmpty()) << "a date panel shows the date";
  // Panels are numbered 1 to 3 here, so both 0 and 4 throw std::out_of_range.
  EXPECT_THROW(bar.Panels(0), std::out_of_range);
  EXPECT_THROW(bar.Panels(4), std::out_of_range);
}

TEST(BarsTest, ButtonMenusTellTheirButtonAndKey) {
  controls::ToolBar bar;
  bar.AddButton(QStringLiteral("Open"), QStringLiteral("Patient List"));
  bar.AddButton(QStringLiteral("Report"), QStringLiteral("View Reports"), QStringLiteral("Reports"));
  bar.AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Census"), QStringLiteral("Census Report"));
  QStringList events;
  // A button click reports its key. A menu item reports the button's key and its own, recorded as
  // "Report/Census".
  QObject::connect(&bar, &controls::ToolBar::ButtonClick, [&](const QString& Key) { events << Key; });
  QObject::connect(&bar, &controls::ToolBar::ButtonMenuClick,
                   [&](const QString& ButtonKey, const QString& Key) { events << ButtonKey + QLatin1Char('/') + Key; });
  bar.Buttons(QStringLiteral("Open"))->click();
  // Triggering the first action of Report's menu stands for her choosing Census from it.
  bar.Buttons(QStringLiteral("Report"))->menu()->actions().first()->trigger();
  EXPECT_EQ(events, (QStringList{QStringLiteral("Open"), QStringLiteral("Report/Census")}));
  // The third AddButton argument becomes the button's tooltip.
  EXPECT_EQ(bar.Buttons(QStringLiteral("Report"))->toolTip(), QStringLiteral("Reports"));
}

TEST(FlexGridScrollTest, TopRowScrollsTheListAndReadsBack) {
  controls::FlexGrid grid;
  grid.resize(300, 200);
  grid.setRows(101);
  grid.show();
  EXPECT_EQ(grid.TopRow(), 1);
  // After scrolling, TopRow reads back the row asked for.
  grid.setTopRow(50);
  EXPECT_EQ(grid.TopRow(), 50);
  // A row scrolled above the top of the view has a null cell rectangle, while the new top row has
  // a real one.
  EXPECT_TRUE(grid.cellRect(20, 1).isNull()) << "rows scrolled away have no place on show";
  EXPECT_FALSE(grid.cellRect(50, 1).isNull());
}

}  // namespace

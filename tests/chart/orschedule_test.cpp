// The chart's operating-room schedule tab: its rules, the rooms and time grid,
// a day's cases in the day view, the month check, the reset, the look-ups, the
// request's save with its refusals and failures, and the case panel.

#include "chart/profile/orschedule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "chart/profile/frmScheduleRequestStatus.h"
#include "chart_fixture.h"
#include "core/rights.h"
#include "core/validation.h"
#include "platform/controls/dayview.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "support/typedfields.h"

namespace orschedule_test {
namespace {

using chart::MonthCheck;
using charttest::ChartTest;
using forms::vbCritical;
using forms::vbInformation;
using forms::vbOK;

// --- The rules -----------------------------------------------------------------------

TEST(ORScheduleRulesTest, MonthCheckComparesYearAndMonthTogether) {
  const struct {
    QDate shown, server;
    MonthCheck expected;
  } cases[] = {
      {QDate(2026, 5, 31), QDate(2026, 5, 1), MonthCheck::ThisMonth},
      {QDate(2026, 4, 30), QDate(2026, 5, 1), MonthCheck::LastMonth},
      {QDate(2026, 6, 1), QDate(2026, 5, 31), MonthCheck::NextMonth},
      // Across the year's end.
      {QDate(2026, 12, 31), QDate(2027, 1, 1), MonthCheck::LastMonth},
      {QDate(2027, 1, 1), QDate(2026, 12, 31), MonthCheck::NextMonth},
      // The same month of another year is not this month.
      {QDate(2025, 5, 4), QDate(2026, 5, 4), MonthCheck::LastMonth},
      {QDate(2027, 5, 4), QDate(2026, 5, 4), MonthCheck::NextMonth},
      {QDate(2025, 12, 4), QDate(2026, 5, 4), MonthCheck::LastMonth},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chart::CheckScheduleMonth(c.shown, c.server), c.expected) << c.shown.toString(Qt::ISODate).toStdString();
}

TEST(ORScheduleRulesTest, HoursTimesSummaryAndDoctorNames) {
  const QStringList hours = chart::StartingHours();
  ASSERT_EQ(hours.size(), 23);
  EXPECT_EQ(hours.first(), "1:00:00 AM");
  EXPECT_EQ(hours[10], "11:00:00 AM");
  EXPECT_EQ(hours[11], "12:00:00 PM");
  EXPECT_EQ(hours.last(), "11:00:00 PM");
  EXPECT_FALSE(hours.contains(QStringLiteral("12:00:00 AM")));

  const struct {
    QTime time;
    const char* hour;
  } starts[] = {{QTime(14, 25), "2:00:00 PM"},
                {QTime(0, 40), "12:00:00 AM"},
                {QTime(12, 5), "12:00:00 PM"},
                {QTime(9, 59, 59), "9:00:00 AM"}};
  for (const auto& s : starts)
    EXPECT_EQ(chart::StartingHourOf(QDateTime(QDate(2026, 5, 4), s.time)), QLatin1String(s.hour)) << s.hour;

  // The start a new request offers: the first whole hour after the server's time.
  const struct {
    QDateTime server, start;
  } offered[] = {
      {QDateTime(QDate(2026, 5, 4), QTime(16, 47)), QDateTime(QDate(2026, 5, 4), QTime(17, 0))},
      {QDateTime(QDate(2026, 5, 4), QTime(14, 0)), QDateTime(QDate(2026, 5, 4), QTime(15, 0))},
      {QDateTime(QDate(2026, 5, 4), QTime(0, 40)), QDateTime(QDate(2026, 5, 4), QTime(1, 0))},
      {QDateTime(QDate(2026, 5, 4), QTime(11, 59, 59)), QDateTime(QDate(2026, 5, 4), QTime(12, 0))},
      {QDateTime(QDate(2026, 5, 4), QTime(23, 30)), QDateTime(QDate(2026, 5, 5), QTime(0, 0))},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))},
  };
  for (const auto& o : offered)
    EXPECT_EQ(chart::FirstStartAfter(o.server), o.start) << o.server.toString(Qt::ISODate).toStdString();

  EXPECT_EQ(chart::OperationDateTimeText(QDate(2026, 5, 4), QStringLiteral("2:00:00 PM")), "05/04/2026 2:00:00 PM");
  EXPECT_EQ(chart::OperationMoment(QDate(2026, 5, 4), QStringLiteral("2:00:00 PM")),
            QDateTime(QDate(2026, 5, 4), QTime(14, 0)));
  EXPECT_EQ(chart::OperationMoment(QDate(2026, 5, 4), QStringLiteral("12:00:00 AM")),
            QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
  EXPECT_FALSE(chart::OperationMoment(QDate(2026, 5, 4), QStringLiteral("after lunch")).isValid());
  EXPECT_FALSE(chart::OperationMoment(QDate(2026, 5, 4), QString()).isValid());

  EXPECT_EQ(chart::RequestSummary(QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("APPENDECTOMY"),
                                  QStringLiteral("SANTOS, ANA"), QString()),
            "Patient Name :DELA CRUZ, JUAN Procedure :APPENDECTOMY Surgeon:SANTOS, ANA Anesthesiologist : ");
  EXPECT_EQ(chart::DoctorLookupName(QStringLiteral(" SANTOS "), QStringLiteral(" ANA ")), "SANTOS, ANA");
}

// --- The tab -------------------------------------------------------------------------

const QDateTime kNow(QDate(2026, 5, 4), QTime(14, 25, 10));  // a Monday afternoon
const QString kSaved = QStringLiteral("Schedule Data Successfully Saved!");

class ORScheduleTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(kNow);
    modGlobals::GetServerDate();
    exec(QStringLiteral("DELETE FROM SCHEDULE..tbORSchedule"));
    // The demo's requests were made the day before.
    exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET RequestDate = ?"),
         {engine::StoreDateTime(kNow.addDays(-1))});
    addCase(QStringLiteral("OR1"), QDateTime(kNow.date(), QTime(7, 30)), 90, QStringLiteral("APPENDECTOMY"),
            QStringLiteral("Elective"));
    addCase(QStringLiteral("OR2"), QDateTime(kNow.date(), QTime(8, 0)), 180, QStringLiteral("LAPAROSCOPIC CHOLE"),
            QStringLiteral("Emergency"));
    addCase(QStringLiteral("OR3"), QDateTime(kNow.date(), QTime(10, 0)), 30, QStringLiteral("INCISION AND DRAINAGE"),
            QVariant());
    addCase(QStringLiteral("OR1"), QDateTime(kNow.date().addDays(1), QTime(9, 0)), 60,
            QStringLiteral("TOMORROW'S HERNIORRHAPHY"), QStringLiteral("Elective"));
  }
  void TearDown() override {
    ChartTest::TearDown();
    engine::Clock::reset();
  }

  void addCase(const QString& room, const QDateTime& start, int length, const QString& text, const QVariant& category) {
    exec(QStringLiteral("INSERT INTO SCHEDULE..tbORSchedule (RoomID, StartTime, Length, Description, CategoryName) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {room, engine::StoreDateTime(start), length, text, category});
  }

  // The chart of 900101 on the schedule tab, as a nurse enters it.
  frmFinal& tab() {
    frmFinal& f = open(QStringLiteral("900101"));
    f.resize(1500, 950);
    f.show();
    f.activateWindow();
    clearLog();
    f.tabSSTab1->setCurrentIndex(7);
    return f;
  }

  QStringList items() {
    QStringList out;
    for (const controls::DayViewItem& i : chartWindow().Schedule1->Items())
      out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                 .arg(i.RoomName, i.Day.toString(Qt::ISODate), i.Start.toString(QStringLiteral("hh:mm")))
                 .arg(i.Length)
                 .arg(i.Text, i.Category);
    return out;
  }

  // The request as the nurse fills it: procedure and surgeon by their codes (found at once).
  void fill(frmFinal& f, const QDate& date, const QString& hour) {
    f.dtpSchedule[0]->setValue(date);
    f.cboStartTime->setCurrentText(hour);
    pickProcedureAndSurgeon(f);
    f.txtScheduleRemarks->setText(QStringLiteral("NPO since 10 o'clock"));
  }
  static void pickProcedureAndSurgeon(frmFinal& f) {
    f.txtOperation[1]->setText(QStringLiteral("OR01"));
    f.cmdProcedure->click();
    f.txtSurgeon[1]->setText(QStringLiteral("D0001"));
    f.Command1->click();
  }
  // Her click on Save, the demo nurse signing in, and the request saved.
  void saveSignedIn(frmFinal& f) {
    clearLog();
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    QTest::mouseClick(f.cmdSaveSchedule[0], Qt::LeftButton);
  }
  // The operation's moment of the request saved last.
  QDateTime lastOperationDate() {
    return forms::ToDateTime(
        scalar(QStringLiteral("SELECT OperationDate FROM SCHEDULE..tbORScheduleRequest ORDER BY RequestNum DESC")));
  }
  QStringList fields(frmFinal& f) {
    return {f.txtOperation[0]->text(),    f.txtOperation[1]->text(),        f.txtSurgeon[0]->text(),
            f.txtSurgeon[1]->text(),      f.txtAnesthesiologist[0]->text(), f.txtAnesthesiologist[1]->text(),
            f.txtScheduleRemarks->text(), f.cboStartTime->currentText()};
  }
  QStringList saves() { return statements().filter(QStringLiteral("sp_Save_RequestORSchedule")); }
  int requests() { return text(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRequest")).toInt(); }
  QString doctorName(const QString& code) {
    return text(QStringLiteral("SELECT trim(LastName) || ', ' || trim(FirstName) FROM BUILD_FILE..tbCoDoctor "
                               "WHERE DoctorID = ?"),
                {code});
  }
};

TEST_F(ORScheduleTest, EnteringTheTabLoadsRoomsGridAndTheDaysCasesAndResetsTheRequest) {
  startLog();
  frmFinal& f = tab();
  EXPECT_EQ(statements().filter(QStringLiteral("SCHEDULE")),
            (QStringList{QStringLiteral("SCHEDULE..sp_List_ORRooms "),
                         QStringLiteral("Select * from SCHEDULE..tbORApplication"),
                         QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE '05/04/2026 '")}));
  controls::DayView& view = *f.Schedule1;
  EXPECT_EQ(view.Rooms(), (QStringList{"MAJOR OR 1", "MAJOR OR 2", "MINOR OR", "OB-GYN OR"}));
  EXPECT_EQ(view.DayStart().time(), QTime(7, 0));
  EXPECT_EQ(view.DayLength(), 720);
  EXPECT_EQ(view.ScheduleIncrement(), 30);
  EXPECT_EQ(view.Day(), kNow.date());
  // Each case in its room from its start over its length; no category reads as none.
  EXPECT_EQ(items(), (QStringList{"MAJOR OR 1|2026-05-04|07:30|90|APPENDECTOMY|Elective",
                                  "MAJOR OR 2|2026-05-04|08:00|180|LAPAROSCOPIC CHOLE|Emergency",
                                  "MINOR OR|2026-05-04|10:00|30|INCISION AND DRAINAGE|"}));
  EXPECT_TRUE(view.ItemRect(0).contains(view.SlotPoint(QStringLiteral("MAJOR OR 1"), QTime(8, 30))));
  EXPECT_FALSE(view.ItemRect(0).contains(view.SlotPoint(QStringLiteral("MAJOR OR 1"), QTime(9, 0))));

  // The request starts from the server's now: today to six days on, the next hour, nothing typed.
  EXPECT_EQ(f.dtpSchedule[0]->Value().date(), kNow.date());
  EXPECT_EQ(f.dtpSchedule[0]->MinDate().date(), kNow.date());
  EXPECT_EQ(f.dtpSchedule[0]->MaxDate().date(), kNow.date().addDays(6));
  EXPECT_EQ(fields(f), (QStringList{"", "", "", "", "", "", "", "3:00:00 PM"}));
  EXPECT_EQ(f.cboStartTime->count(), 23);
  EXPECT_FALSE(f.pictSchedule->isVisible());
  EXPECT_EQ(f.cmdSaveSchedule[3]->text(), "List of Requests Entered");
  EXPECT_EQ(f.fraSchedule->title(), "Request for Operation Schedule");
}

TEST_F(ORScheduleTest, WithoutTheSettingsRowTheGridStaysAndTheRoomsAreReloaded) {
  frmFinal& f = tab();
  f.Schedule1->setDayLength(300);
  f.Schedule1->setScheduleIncrement(15);
  exec(QStringLiteral("DELETE FROM SCHEDULE..tbORApplication"));
  exec(
      QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) "
                     "VALUES ('OR9', 'RECOVERY OR', 9, 'A')"));
  f.tabSSTab1->setCurrentIndex(0);
  f.tabSSTab1->setCurrentIndex(7);
  EXPECT_EQ(f.Schedule1->Rooms().size(), 5);
  EXPECT_EQ(f.Schedule1->Rooms().last(), "RECOVERY OR");
  EXPECT_EQ(f.Schedule1->DayLength(), 300);
  EXPECT_EQ(f.Schedule1->ScheduleIncrement(), 15);
}

TEST_F(ORScheduleTest, ADayClickOfThisMonthShowsItAndOtherMonthsAreRefused) {
  startLog();
  frmFinal& f = tab();
  f.txtScheduleRemarks->setText(QStringLiteral("typed"));
  auto click = [&f](const QDate& d) {
    f.MonthView1->setSelectedDate(d);
    Q_EMIT f.MonthView1->DateClick(d);
  };

  // Next month and last month: refused, the month view back on the server's day, nothing else changes.
  const struct {
    QDate day;
    const char* message;
  } refused[] = {{QDate(2026, 6, 1), "Can't view next month's schedule."},
                 {QDate(2026, 4, 30), "Can't view last month's schedule."},
                 {QDate(2025, 5, 5), "Can't view last month's schedule."}};
  for (const auto& r : refused) {
    clearLog();
    script().expectMessage(QLatin1String(r.message), QStringLiteral("Notification"), vbInformation, vbOK);
    click(r.day);
    EXPECT_TRUE(script().verifyDone()) << r.message;
    EXPECT_EQ(f.MonthView1->selectedDate(), kNow.date());
    EXPECT_EQ(f.Schedule1->Day(), kNow.date());
    EXPECT_EQ(f.txtScheduleRemarks->text(), "typed");
    EXPECT_TRUE(statements().filter(QStringLiteral("sp_Get_ORSCHEDULE")).isEmpty());
  }

  // Tomorrow: its cases, and the request reset to the server's day.
  f.dtpSchedule[0]->setValue(kNow.date().addDays(3));
  clearLog();
  click(kNow.date().addDays(1));
  EXPECT_EQ(statements().filter(QStringLiteral("sp_Get_ORSCHEDULE")),
            QStringList{QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE '05/05/2026 '")});
  EXPECT_EQ(items(), QStringList{"MAJOR OR 1|2026-05-05|09:00|60|TOMORROW'S HERNIORRHAPHY|Elective"});
  EXPECT_EQ(f.Schedule1->Day(), kNow.date().addDays(1));
  EXPECT_EQ(f.dtpSchedule[0]->Value().date(), kNow.date());
  EXPECT_TRUE(f.txtScheduleRemarks->text().isEmpty());
}

// Whatever the hour, the page offers a start its own save takes, from the
// server's time as she enters the tab (not the one read when the chart
// opened): Save with what it filled in saves it, and the page then offers
// the next start its save takes again.
TEST_F(ORScheduleTest, TheStartThePageOffersIsOneItsSaveTakes) {
  startLog();
  const struct {
    QTime opened, entered;
    const char* offered;
    int day;  // after the server's
  } cases[] = {
      {QTime(16, 47), QTime(16, 47), "5:00:00 PM", 0},
      {QTime(9, 5), QTime(16, 47), "5:00:00 PM", 0},  // the chart open since the morning
      {QTime(14, 0), QTime(14, 0), "3:00:00 PM", 0},
      {QTime(0, 40), QTime(0, 40), "1:00:00 AM", 0},  // the midnight hour
      {QTime(23, 30), QTime(23, 30), "12:00:00 AM", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered.toString().toStdString() + " " + c.offered);
    engine::Clock::set(QDateTime(kNow.date(), c.opened));
    modGlobals::GetServerDate();
    frmFinal& f = open(QStringLiteral("900101"));
    f.resize(1500, 950);
    f.show();
    f.activateWindow();
    engine::Clock::set(QDateTime(kNow.date(), c.entered));
    f.tabSSTab1->setCurrentIndex(7);
    EXPECT_EQ(f.cboStartTime->currentText(), QLatin1String(c.offered));
    EXPECT_EQ(f.dtpSchedule[0]->Value().date(), kNow.date().addDays(c.day));
    EXPECT_EQ(f.dtpSchedule[0]->MinDate().date(), kNow.date());

    pickProcedureAndSurgeon(f);
    saveSignedIn(f);
    ASSERT_TRUE(script().verifyDone());
    EXPECT_EQ(saves().size(), 1);
    EXPECT_EQ(lastOperationDate(),
              QDateTime(kNow.date().addDays(c.day),
                        QTime::fromString(QLatin1String(c.offered), QStringLiteral("h:mm:ss AP"))));
    // Saved: the next request starts from a time the save takes again.
    EXPECT_EQ(f.cboStartTime->currentText(), QLatin1String(c.offered));
    forms::Form<frmFinal>::unload();
  }
}

// Refused as too early, she is in the starting time to mend it: her next
// keys reach it, and Save then takes it.
TEST_F(ORScheduleTest, ATimeRefusedLeavesHerInTheStartingTime) {
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  fill(f, kNow.date(), QStringLiteral("3:00:00 PM"));
  testsupport::TypeInField(f.cboStartTime, 0, QStringLiteral("2"));  // 2 PM, with the server at 2:25 PM
  script().expectMessage(QStringLiteral("Invalid Time of Operation"), QStringLiteral("Notification"), vbCritical, vbOK);
  QTest::mouseClick(f.cmdSaveSchedule[0], Qt::LeftButton);
  ASSERT_TRUE(script().verifyDone());
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus == f.cboStartTime || focus == f.cboStartTime->lineEdit())
      << "the focus is on " << (focus ? focus->objectName().toStdString() : "nothing");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
  EXPECT_EQ(testsupport::TextOf(f.cboStartTime)->text(), "4:00:00 PM");
  saveSignedIn(f);
  ASSERT_TRUE(script().verifyDone());
  EXPECT_EQ(lastOperationDate(), QDateTime(kNow.date(), QTime(16, 0)));
}

// Clicked past its text (the click lands on AM/PM), the starting time takes
// the hour she types as if she had clicked on the hour.
TEST_F(ORScheduleTest, TheStartingTimeClickedPastItsTextTakesTheHourTyped) {
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const struct {
    const char* keys;
    const char* shown;
  } typed[] = {{"9a", "9:00:00 AM"}, {"3p", "3:00:00 PM"}, {"1", "1:00:00 PM"}, {"10:30", "10:30:00 PM"}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.keys);
    f.cboStartTime->setCurrentText(QStringLiteral("4:00:00 PM"));
    testsupport::TypePastText(f.cboStartTime, QString::fromLatin1(t.keys));
    f.txtScheduleRemarks->setFocus();  // she leaves the box: it holds what it shows
    EXPECT_EQ(f.cboStartTime->currentText(), QLatin1String(t.shown));
  }
}

// Enter on a focused look-up button beside a box presses it, as Space does:
// the exact code typed is looked up and filled in.
TEST_F(ORScheduleTest, EnterOnAFocusedLookUpButtonPressesIt) {
  frmFinal& f = tab();
  struct Case {
    const char* name;
    QToolButton* button;
    forms::ControlArray<QLineEdit>& boxes;
    QString typed, code;
  };
  const Case cases[] = {
      {"the procedure's", f.cmdProcedure, f.txtOperation, QStringLiteral("or01"), QStringLiteral("OR01")},
      {"the surgeon's", f.Command1, f.txtSurgeon, QStringLiteral("D0002"), QStringLiteral("D0002")},
      {"the anesthesiologist's", f.Command2, f.txtAnesthesiologist, QStringLiteral("D0003"), QStringLiteral("D0003")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.boxes[0]->clear();
    c.boxes[1]->setText(c.typed);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    c.button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c.button);
    QTest::keyClick(c.button, Qt::Key_Return);
    EXPECT_EQ(c.boxes[0]->text(), c.code);
  }
}

TEST_F(ORScheduleTest, LookUpsPickedCancelledAndByEnter) {
  frmFinal& f = tab();
  // The procedure's exact code: found at once, code and name filled.
  f.txtOperation[1]->setText(QStringLiteral("or01"));
  forms::SendKeys(QStringLiteral("{ENTER}"), f.txtOperation[1]);
  EXPECT_EQ(f.txtOperation[0]->text(), "OR01");
  EXPECT_EQ(f.txtOperation[1]->text(), "APPENDECTOMY");

  // A list closed without a pick changes nothing.
  f.txtOperation[1]->setText(QStringLiteral("CHOL"));
  script().onModal(QStringLiteral("frmCodeSearchList"),
                   [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click(); });
  f.cmdProcedure->click();
  EXPECT_EQ(f.txtOperation[0]->text(), "OR01");
  EXPECT_EQ(f.txtOperation[1]->text(), "CHOL");

  // Only the operating room's items are found.
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, Status) "
                     "VALUES ('ZX1', 'NOT OURS', 'XR', 'A')"));
  f.txtOperation[1]->setText(QStringLiteral("ZX1"));
  closeCodeSearchListSaying(
      QStringLiteral("No item of OR begins with \"ZX1\". Every item of the list is shown below."));
  f.cmdProcedure->click();
  EXPECT_EQ(f.txtOperation[0]->text(), "OR01");

  // The surgeon from the list: capitals typed, the row picked, "LAST, FIRST".
  const QString surgeon = doctorName(QStringLiteral("D0002"));
  f.txtSurgeon[1]->clear();
  f.txtSurgeon[1]->setFocus();
  forms::SendKeys(surgeon.left(3).toLower(), f.txtSurgeon[1]);
  EXPECT_EQ(f.txtSurgeon[1]->text(), surgeon.left(3));
  script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    auto* grid = w.findChild<QAbstractItemView*>();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      if (grid->model()->index(r, 0).data().toString() == QLatin1String("D0002"))
        grid->setCurrentIndex(grid->model()->index(r, 0));
    }
    w.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
  });
  f.Command1->click();
  EXPECT_EQ(f.txtSurgeon[0]->text(), "D0002");
  EXPECT_EQ(f.txtSurgeon[1]->text(), surgeon);

  // Enter with a pick goes on to the next box; with none the focus stays.
  f.txtAnesthesiologist[1]->setText(QStringLiteral("D0003"));
  f.activateWindow();  // back from the list
  QApplication::processEvents();
  f.txtAnesthesiologist[1]->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f.txtAnesthesiologist[1]);
  forms::SendKeys(QStringLiteral("{ENTER}"), f.txtAnesthesiologist[1]);
  EXPECT_EQ(f.txtAnesthesiologist[0]->text(), "D0003");
  EXPECT_EQ(f.txtAnesthesiologist[1]->text(), doctorName(QStringLiteral("D0003")));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_NE(QApplication::focusWidget(), f.txtAnesthesiologist[1]);
  f.txtSurgeon[1]->setText(QStringLiteral("ZZZ NOBODY"));
  closeCodeSearchListSaying(QStringLiteral(
      "No item of the List of Doctors begins with \"ZZZ NOBODY\". Every item of the list is shown below."));
  f.txtSurgeon[1]->setFocus();
  forms::SendKeys(QStringLiteral("{ENTER}"), f.txtSurgeon[1]);
  EXPECT_EQ(QApplication::focusWidget(), f.txtSurgeon[1]);
  EXPECT_EQ(f.txtSurgeon[0]->text(), "D0002");
}

TEST_F(ORScheduleTest, SaveRefusalsInTheirOrderWriteNothingAndKeepTheFields) {
  startLog();
  frmFinal& f = tab();
  const QString incomplete = QStringLiteral("Can't Save Incomplete Data! Please enter procedure and assigned surgeon.");

  // A patient cleared by the operating room: refused before anything else, even with nothing typed.
  exec(
      QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate) "
                     "VALUES ('900101', 'OR', '2026-05-04 09:00:00')"));
  script().expectMessage(QStringLiteral("Patient is already cleared. OR schedule may not proceed."),
                         QStringLiteral("Notification!"), vbCritical, vbOK);
  f.cmdSaveSchedule[0]->click();
  exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101' AND DeptCode = 'OR'"));

  // A procedure without a surgeon, a surgeon without a procedure.
  fill(f, kNow.date().addDays(1), QStringLiteral("9:00:00 AM"));
  f.txtSurgeon[0]->clear();
  script().expectMessage(incomplete, forms::AppTitle(), vbOK);
  f.cmdSaveSchedule[0]->click();
  fill(f, kNow.date().addDays(1), QStringLiteral("9:00:00 AM"));
  f.txtOperation[0]->clear();
  script().expectMessage(incomplete, forms::AppTitle(), vbOK);
  f.cmdSaveSchedule[0]->click();

  // Today at 2:00 PM with the server at 2:25 PM; the server's own hour to the second is refused too.
  for (const QDateTime& server : {kNow, QDateTime(kNow.date(), QTime(14, 0))}) {
    engine::Clock::set(server);
    fill(f, kNow.date(), QStringLiteral("2:00:00 PM"));
    script().expectMessage(QStringLiteral("Invalid Time of Operation"), QStringLiteral("Notification"), vbCritical,
                           vbOK);
    f.cmdSaveSchedule[0]->click();
    EXPECT_EQ(modGlobals::ServerDateTime, server) << "the save reads the server's time";
  }
  engine::Clock::set(kNow);

  // The validation cancelled: silently nothing.
  fill(f, kNow.date(), QStringLiteral("3:00:00 PM"));
  giveUpValidation();
  f.cmdSaveSchedule[0]->click();

  // A user without right 12.
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  script().expectMessage(core::Refusal::ScheduleOperation, QStringLiteral("Notification"), vbInformation, vbOK);
  f.cmdSaveSchedule[0]->click();

  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(saves().isEmpty());
  EXPECT_EQ(requests(), 5);
  EXPECT_EQ(fields(f), (QStringList{"OR01", "APPENDECTOMY", "D0001", doctorName(QStringLiteral("D0001")), "", "",
                                    "NPO since 10 o'clock", "3:00:00 PM"}));
}

TEST_F(ORScheduleTest, SaveSendsTheRequestUnderTheValidatedUserAndTheListShowsIt) {
  startLog();
  frmFinal& f = tab();
  fill(f, kNow.date().addDays(1), QStringLiteral("9:00:00 AM"));
  clearLog();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
  f.cmdSaveSchedule[0]->click();
  ASSERT_TRUE(script().verifyDone());

  const QString surgeon = doctorName(QStringLiteral("D0001"));
  QString expected = QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule '05/05/2026 9:00:00 AM','Patient Name :") +
                     f.txtPatient->text().replace(QLatin1Char('\''), QStringLiteral("''")) +
                     QStringLiteral(" Procedure :APPENDECTOMY Surgeon:") + surgeon +
                     QStringLiteral(
                         " Anesthesiologist : ','05/05/2026 9:00:00 AM','900101','1001','OR01','D0001','',"
                         "'900001','RR','NPO since 10 o''clock'");
  for (int i = 0; i < 14; ++i) expected += QStringLiteral(",NULL");
  expected += QStringLiteral(",'APPENDECTOMY'");
  EXPECT_EQ(saves(), QStringList{expected});

  // The server holds a pending request of this station, as typed.
  EXPECT_EQ(text(QStringLiteral("SELECT Status || '|' || RequestedBy || '|' || StationID || '|' || IDNum || '|' || "
                                "ProcedureID || '|' || SurgeonID || '|' || ifnull(AnesthesiologistID,'') || '|' || "
                                "Remarks FROM SCHEDULE..tbORScheduleRequest ORDER BY RequestNum DESC")),
            "Pending|1001|RR|900101|OR01|D0001||NPO since 10 o'clock");
  EXPECT_EQ(lastOperationDate(), QDateTime(kNow.date().addDays(1), QTime(9, 0)));
  // The request starts over, from a time its save takes.
  EXPECT_EQ(fields(f), (QStringList{"", "", "", "", "", "", "", "3:00:00 PM"}));

  // "List of Requests Entered": the panel goes, the list opens with the new request on top.
  f.Schedule1->ClickAt(f.Schedule1->ItemRect(0).center());
  ASSERT_TRUE(f.pictSchedule->isVisible());
  bool listed = false;
  script().onModal(QStringLiteral("frmScheduleRequestStatus"), [&](QWidget& w) {
    listed = true;
    auto& list = static_cast<frmScheduleRequestStatus&>(w);
    EXPECT_FALSE(f.pictSchedule->isVisible());
    EXPECT_EQ(list.mshflexPending->TextMatrix(1, 2), "APPENDECTOMY");
    EXPECT_EQ(list.mshflexPending->TextMatrix(1, 7), "900101");
    EXPECT_EQ(list.mshflexPending->TextMatrix(1, 8), "Pending");
    EXPECT_EQ(list.lblRecNum->text(), "1  out of  5");
    list.cmdPending[2]->click();
  });
  f.cmdSaveSchedule[3]->click();
  EXPECT_TRUE(listed);
}

// The schedule date and the starting time typed as she types them: a click
// on a field, then digits. A date outside today to six days on is refused
// as she types it; the starting time only ever holds a time, which the save sends.
TEST_F(ORScheduleTest, TheDateAndTheStartingTimeAreTypedByField) {
  startLog();
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  controls::DatePicker* date = f.dtpSchedule[0];
  const struct {
    QWidget* box;
    int field;
    const char* keys;
    const char* shown;
  } typed[] = {
      {date, 1, "12", "05/04/2026"},            // past the sixth day on
      {date, 1, "03", "05/04/2026"},            // yesterday
      {date, 0, "6", "05/04/2026"},             // next month
      {date, 1, "06", "05/06/2026"},            // the day after tomorrow
      {f.cboStartTime, 1, "30", "3:30:00 PM"},  // the minutes
      {f.cboStartTime, 0, "9", "9:30:00 PM"},   // the hour, in the afternoon shown
      {f.cboStartTime, 1, "x6", "9:06:00 PM"},  // a letter changes nothing
      {f.cboStartTime, 2, "07", "9:06:07 PM"},  // the seconds
      {f.cboStartTime, 1, "30", "9:30:07 PM"},
      {f.cboStartTime, 2, "0", "9:30:0 PM"},  // a first digit waits for the second
      {f.cboStartTime, 2, "0", "9:30:00 PM"},
  };
  for (const auto& t : typed) {
    testsupport::TypeInField(t.box, t.field, QString::fromLatin1(t.keys));
    EXPECT_EQ(testsupport::TextOf(t.box)->text(), QLatin1String(t.shown)) << t.keys;
  }
  EXPECT_EQ(date->Value().date(), kNow.date().addDays(2));

  pickProcedureAndSurgeon(f);
  saveSignedIn(f);
  ASSERT_TRUE(script().verifyDone());
  ASSERT_EQ(saves().size(), 1);
  EXPECT_TRUE(
      saves().first().startsWith(QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule '05/06/2026 9:30:00 PM',")))
      << saves().first().toStdString();
  EXPECT_EQ(lastOperationDate(), QDateTime(kNow.date().addDays(2), QTime(21, 30)));
}

// The operation's day from the date's calendar, by her keys: F4 drops it on
// the day shown, no day past the sixth is taken, and Esc takes nothing.
TEST_F(ORScheduleTest, TheDateIsChosenFromItsCalendarByKeysWithinTheWeek) {
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  controls::DatePicker* date = f.dtpSchedule[0];
  const QDate shown = date->Value().date();
  testsupport::TypeInField(date, 1);
  testsupport::PressKeys("F4");
  ASSERT_NE(date->DroppedCalendar(), nullptr);
  EXPECT_EQ(date->DroppedCalendar()->selectedDate(), shown);
  testsupport::PressKeys("→ Esc");
  EXPECT_EQ(date->DroppedCalendar(), nullptr);
  EXPECT_EQ(date->Value().date(), shown);

  testsupport::PressKeys("Alt+↓ PgDn Enter");
  EXPECT_EQ(date->DroppedCalendar(), nullptr);
  EXPECT_EQ(date->Value().date(), kNow.date().addDays(6));
  EXPECT_TRUE(date->hasFocus());
  EXPECT_EQ(testsupport::TextOf(date)->selectedText(),
            QString::number(kNow.date().addDays(6).day()).rightJustified(2, u'0'));
  testsupport::PressKeys("F4 PgUp PgUp Enter");
  EXPECT_EQ(date->Value().date(), kNow.date());
}

// The starting time typed with its half of the day: "a" or "p" sets it from
// whichever field she clicked, digits typed there taken first.
TEST_F(ORScheduleTest, TheStartingTimeTakesItsHalfOfTheDayFromAnyField) {
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const char* const morning = "7:00:00 AM";
  const char* const afternoon = "2:00:00 PM";
  const struct {
    const char* before;
    int field;
    const char* keys;
    const char* shown;
  } typed[] = {
      {morning, 0, "3 PM", "3:00:00 PM"},      {afternoon, 0, "9 AM", "9:00:00 AM"},
      {morning, 0, "1p", "1:00:00 PM"},  // the hour's one digit taken first
      {morning, 0, "11:45 pm", "11:45:00 PM"}, {morning, 1, "30p", "7:30:00 PM"},
      {afternoon, 2, "a", "2:00:00 AM"},       {afternoon, 3, "a", "2:00:00 AM"},
      {morning, 1, "x", "7:00:00 AM"},  // a letter of neither half changes nothing
      {afternoon, 0, "12 am", "12:00:00 AM"},
  };
  for (const auto& t : typed) {
    SCOPED_TRACE(std::string(t.before) + " / " + std::to_string(t.field) + " / " + t.keys);
    f.cboStartTime->setCurrentText(QLatin1String(t.before));
    testsupport::TypeInField(f.cboStartTime, t.field, QString::fromLatin1(t.keys));
    EXPECT_EQ(testsupport::TextOf(f.cboStartTime)->text(), QLatin1String(t.shown));
    f.txtScheduleRemarks->setFocus();  // she leaves the box: it holds what it shows
    EXPECT_EQ(f.cboStartTime->currentText(), QLatin1String(t.shown));
  }
}

TEST_F(ORScheduleTest, AFailingSaveLeavesNothingAndTheFieldsAsTyped) {
  frmFinal& f = tab();
  fill(f, kNow.date().addDays(2), QStringLiteral("1:00:00 PM"));
  const QStringList typed = fields(f);
  failAfter("INSERT", "SCHEDULE.tbORScheduleRequest", "disk full");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSaveSchedule[0]->click();
  serverWell();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0) << "rolled back before the report";
  EXPECT_EQ(requests(), 5);
  EXPECT_EQ(fields(f), typed);
  EXPECT_EQ(f.dtpSchedule[0]->Value().date(), kNow.date().addDays(2));
}

TEST_F(ORScheduleTest, ACaseFillsThePanelAnEmptyPlaceIsHandedBack) {
  frmFinal& f = tab();
  controls::DayView& view = *f.Schedule1;
  view.ClickAt(view.SlotPoint(QStringLiteral("MAJOR OR 2"), QTime(9, 0)));
  ASSERT_TRUE(f.pictSchedule->isVisible());
  EXPECT_EQ(f.txtScheduleRoom[2]->text(), "MAJOR OR 2");
  EXPECT_EQ(f.txtDuration[5]->text(), forms::VbText(kNow.date()));
  EXPECT_EQ(f.txtDuration[2]->text(), forms::VbText(QDateTime(kNow.date(), QTime(8, 0))));
  EXPECT_EQ(f.txtDuration[3]->text(), "180");
  EXPECT_EQ(f.txtDuration[4]->text(), "LAPAROSCOPIC CHOLE");

  // An empty place: handed back, nothing selected, the panel as it was.
  view.ClickAt(view.SlotPoint(QStringLiteral("OB-GYN OR"), QTime(9, 0)));
  EXPECT_EQ(view.SelectedIndex(), -1);
  EXPECT_TRUE(f.pictSchedule->isVisible());
  EXPECT_EQ(f.txtDuration[4]->text(), "LAPAROSCOPIC CHOLE");

  // The panel's Exit hides it; a reset leaves it alone.
  f.cmdSaveSchedule[2]->click();
  EXPECT_FALSE(f.pictSchedule->isVisible());
  view.ClickAt(view.SlotPoint(QStringLiteral("MINOR OR"), QTime(10, 0)));
  EXPECT_EQ(f.txtDuration[4]->text(), "INCISION AND DRAINAGE");
  f.MonthView1->setSelectedDate(kNow.date());
  Q_EMIT f.MonthView1->DateClick(kNow.date());
  EXPECT_TRUE(f.pictSchedule->isVisible());
}

TEST_F(ORScheduleTest, ExitLeavesTheChartAsTheBackButtonDoes) {
  frmFinal& f = tab();
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbNo);
  f.cmdSaveSchedule[1]->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(f.isVisible());
}

}  // namespace
}  // namespace orschedule_test

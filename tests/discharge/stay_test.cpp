// The recovery-room stay log of one admission: what the window shows of the
// current stay, the order check, the validation loop, the saves and resets
// with what they send and what the server holds after, a save that fails
// half-way, and the saved stay in the stay logbook.

#include <sqlite3.h>

#include <QAction>
#include <QTest>

#include "core/validation.h"
#include "discharge/stayrules.h"
#include "discharge_fixture.h"
#include "platform/controls/pickers.h"
#include "platform/forms/msgbox.h"
#include "platform/report/report.h"

namespace {

using dischargetest::DischargeTest;
using dischargetest::kNow;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// The admission whose stays every window test reads and writes.
const QString kAdmission = QStringLiteral("900101");
// Shown with "Notification" and an information icon whenever the exit is not later than the entry.
const QString kOrderRefused =
    QStringLiteral("Date/time of patient's exit must not be equal or earlier than date/time the patient entered.");
// Asked after the validation dialog is given up: Yes shows the dialog again, No ends the save.
const QString kTryAgain = QStringLiteral("Record was not saved! \nDo you want to try again?");

// --- The rules -------------------------------------------------------------------------------

TEST(StayRules, AnExitMustLieAfterTheEntryToTheSecond) {
  // One fixed date; every case is built relative to it.
  const QDate d(2026, 5, 4);
  struct Case {
    QDate entryDate;
    QTime entryTime;
    QDate exitDate;
    QTime exitTime;
    bool refused;
  };
  // Dates and times are compared together and to the whole second: milliseconds are ignored, and
  // an exit just past midnight needs the next date.
  const Case cases[] = {
      {d, QTime(10, 0, 0), d, QTime(10, 0, 0), true},                // equal to the second
      {d, QTime(10, 0, 0), d, QTime(10, 0, 1), false},               // one second later
      {d, QTime(10, 0, 1), d, QTime(10, 0, 0), true},                // one second earlier
      {d, QTime(10, 0, 0, 900), d, QTime(10, 0, 0, 100), true},      // milliseconds do not count
      {d, QTime(23, 59, 30), d, QTime(0, 0, 30), true},              // round midnight on the same date
      {d, QTime(23, 59, 30), d.addDays(1), QTime(0, 0, 30), false},  // the next day
      {d.addDays(1), QTime(1, 0, 0), d, QTime(23, 0, 0), true},      // an earlier date
      {d, QTime(13, 0, 0), d, QTime(9, 0, 0), true},                 // 24-hour times: 1 PM is after 9 AM
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryTime.toString().toStdString() + " / " + c.exitTime.toString().toStdString());
    // True means the pair is refused.
    EXPECT_EQ(discharge::ExitNotAfterEntry(c.entryDate, c.entryTime, c.exitDate, c.exitTime), c.refused);
  }
}

TEST(StayRules, TheProposedExitAndTheTextSent) {
  // The proposed exit is one minute after the entry; past midnight the time wraps, 23:59:30 giving
  // 00:00:30.
  EXPECT_EQ(discharge::DefaultExitTime(QTime(10, 15, 20)), QTime(10, 16, 20));
  EXPECT_EQ(discharge::DefaultExitTime(QTime(23, 59, 30)), QTime(0, 0, 30));
  // Month/day/year with a 12-hour clock and AM/PM; hour zero is written as 12 AM and milliseconds
  // are dropped.
  EXPECT_EQ(discharge::StayDateTimeText(QDate(2014, 5, 13), QTime(10, 30, 0)), "05/13/2014 10:30:00 AM");
  EXPECT_EQ(discharge::StayDateTimeText(QDate(2026, 12, 1), QTime(0, 0, 30)), "12/01/2026 12:00:30 AM");
  EXPECT_EQ(discharge::StayDateTimeText(QDate(2026, 1, 9), QTime(13, 5, 9, 750)), "01/09/2026 01:05:09 PM");
}

// --- The window ------------------------------------------------------------------------------

class StayTest : public DischargeTest {
 protected:
  // Every test starts with no stay rows for the admission and an empty log.
  void SetUp() override {
    DischargeTest::SetUp();
    exec(QStringLiteral("DELETE FROM STATION..tbRRStay WHERE IDnum = ?"), {kAdmission});
    clearLog();
  }

  // Defaults give a current stay in force: Previous 0, no cancel time, entered by user 1001; an
  // empty QVariant for Previous writes NULL.
  struct Stay {
    QVariant entry, exit;
    QVariant previous = 0;
    QVariant cancelled;
    QVariant entryUser = QStringLiteral("1001");
  };
  // Transdate is set to the entry time, and every row gets the same host name.
  void add(const Stay& s) {
    exec(QStringLiteral("INSERT INTO STATION..tbRRStay (IDnum, EntryDateTime, ExitDateTime, EntryUser, Hostname, "
                        "Previous, Transdate, CancelDateTime) VALUES (?, ?, ?, ?, 'RR-PC9', ?, ?, ?)"),
         {kAdmission, s.entry, s.exit, s.entryUser, s.previous, s.entry, s.cancelled});
  }

  // Opens the window as the main window's item does; `use` works it and must close it.
  void open(const std::function<void(frmRRStay&)>& use) {
    // The handler is armed before ShowRRStay shows the modal window; it runs `use`, which must
    // close the window for the call to return.
    script().onModal(QStringLiteral("frmRRStay"), [use](QWidget& w) { use(static_cast<frmRRStay&>(w)); });
    discharge::ShowRRStay(kAdmission, QStringLiteral("Stay Time - DELA CRUZ, JUAN SANTOS"));
  }
  void validateAs(const QString& user, const QString& code) {
    // The next validation dialog is filled with `user` and `code` and confirmed with OK.
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.cmdOK->click();
    });
  }
  // The next validation dialog is left with Escape, which counts as giving up.
  void giveUpValidation() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  }
  // A real mouse click at the label's centre; the labels act as the window's buttons (2 save, 3
  // close, 5 reset).
  static void click(frmRRStay& w, int label) {
    QTest::mouseClick(w.lblHeading(label), Qt::LeftButton, {}, w.lblHeading(label)->rect().center());
  }
  // Sets the picker's whole date and time.
  static void set(frmRRStay& w, int picker, const QDateTime& value) { w.DTPicker1(picker)->setValue(value); }
  // A time picker's time of day, as the nurse types it.
  static void set(frmRRStay& w, int picker, const QTime& value) { w.DTPicker1(picker)->setTime(value); }
  static QDateTime day(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

  // What the pickers and the exit box show.
  struct Shown {
    // Picker 0 holds the entry date, 1 the entry time, 2 the exit date, 3 the exit time.
    QDate entryDate;
    QTime entryTime;
    QDate exitDate;
    QTime exitTime;
    // `exitEnabled` is whether the exit-date picker can be used, which follows the ended checkbox.
    bool ended = false, exitEnabled = false;
    // The earliest date the exit-date picker accepts.
    QDate exitEarliest;
  };
  static Shown shown(frmRRStay& w) {
    return {w.DTPicker1(0)->Value().date(),  w.DTPicker1(1)->Value().time(), w.DTPicker1(2)->Value().date(),
            w.DTPicker1(3)->Value().time(),  w.chkEnded->isChecked(),        w.DTPicker1(2)->isEnabled(),
            w.DTPicker1(2)->MinDate().date()};
  }

  // The statements on the stay table (and the transaction around them), in order.
  QStringList stayStatements() const {
    QStringList out;
    // Keeps statements on the stay table, in any case, and those containing "TRANS", which catches
    // BEGIN, COMMIT and ROLLBACK TRANSACTION.
    for (const QString& s : statements())
      if (s.contains(QLatin1String("TBRRSTAY"), Qt::CaseInsensitive) || s.contains(QLatin1String("TRANS"))) out << s;
    return out;
  }

  struct Row {
    QVariant entry, exit, entryUser, exitUser, hostname, previous, transdate, cancelled, cancelUser;
  };
  QList<Row> rows() {
    QList<Row> out;
    // Ordered by rowid, that is in insertion order, so the oldest row comes first.
    auto rs =
        conn->Execute(QStringLiteral("SELECT EntryDateTime, ExitDateTime, EntryUser, ExitUser, Hostname, Previous, "
                                     "Transdate, CancelDateTime, CancelUser FROM STATION..tbRRStay "
                                     "WHERE IDnum = ? ORDER BY rowid"),
                      {kAdmission});
    for (; !rs->Eof(); rs->MoveNext())
      out << Row{rs->Fields(0).Value(), rs->Fields(1).Value(), rs->Fields(2).Value(),
                 rs->Fields(3).Value(), rs->Fields(4).Value(), rs->Fields(5).Value(),
                 rs->Fields(6).Value(), rs->Fields(7).Value(), rs->Fields(8).Value()};
    return out;
  }
};

TEST_F(StayTest, LoadShowsTheCurrentStayOrTheServersTimeAndAMinuteLater) {
  startLog();
  const QDate today = kNow.date();
  const QDate yesterday = today.addDays(-1);
  struct Case {
    const char* what;
    QList<Stay> stays;
    Shown expected;
  };
  // With no current stay the window shows the server's time and one minute later, exit unticked
  // and disabled; a current stay shows its own times, and its exit only if it has one.
  const Case cases[] = {
      {"no row", {}, {today, QTime(10, 15, 20), today, QTime(10, 16, 20), false, false, today}},
      {"current without exit",
       {{QStringLiteral("2026-05-03 22:05:10")}},
       {yesterday, QTime(22, 5, 10), today, QTime(10, 16, 20), false, false, yesterday}},
      {"current with exit, and a superseded one",
       {{QStringLiteral("2026-05-03 20:00:00"), {}, 1},
        {QStringLiteral("2026-05-03 21:00:00"), QStringLiteral("2026-05-04 01:30:45")}},
       {yesterday, QTime(21, 0, 0), today, QTime(1, 30, 45), true, true, yesterday}},
      {"a stay written without its version counts as current",
       {{QStringLiteral("2026-05-03 23:00:00"), {}, QVariant()}},
       {yesterday, QTime(23, 0, 0), today, QTime(10, 16, 20), false, false, yesterday}},
      {"after a reset",
       {{QStringLiteral("2026-05-03 21:00:00"), QStringLiteral("2026-05-04 01:30:45"), 0,
         QStringLiteral("2026-05-04 02:00:00")}},
       {today, QTime(10, 15, 20), today, QTime(10, 16, 20), false, false, today}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty table and its own rows.
    exec(QStringLiteral("DELETE FROM STATION..tbRRStay WHERE IDnum = ?"), {kAdmission});
    for (const Stay& s : c.stays) add(s);
    // Cleared after the inserts, so statements() holds only what the window sent to load.
    clearLog();
    Shown seen;
    QString heading;
    open([&](frmRRStay& w) {
      seen = shown(w);
      heading = w.lblHeading(0)->text();
      // Label 3 closes the window.
      click(w, 3);  // "Close"
    });
    EXPECT_EQ(heading, "Stay Time - DELA CRUZ, JUAN SANTOS");
    EXPECT_EQ(seen.entryDate, c.expected.entryDate);
    EXPECT_EQ(seen.entryTime, c.expected.entryTime);
    EXPECT_EQ(seen.exitDate, c.expected.exitDate);
    EXPECT_EQ(seen.exitTime, c.expected.exitTime);
    EXPECT_EQ(seen.ended, c.expected.ended);
    EXPECT_EQ(seen.exitEnabled, c.expected.exitEnabled);
    EXPECT_EQ(seen.exitEarliest, c.expected.exitEarliest);
    // The load sends exactly two statements: the server's clock and the current stay, which is not
    // superseded and not cancelled.
    EXPECT_EQ(statements(),
              (QStringList{QStringLiteral("select GETDATE() AS Tdate"),
                           QStringLiteral("SELECT EntryDateTime,ExitDateTime FROM STATION..TBRRSTAY WHERE IDNUM = "
                                          "'900101' and ISNULL(PREVIOUS,0) = 0 and CancelDateTime is null")}));
    // Closing unloads the window, not merely hides it.
    EXPECT_FALSE(forms::Form<frmRRStay>::isLoaded());
  }
}

TEST_F(StayTest, CheckPreviousRRStayAnswersWhetherTheAdmissionHasACurrentStay) {
  startLog();
  struct Case {
    const char* what;
    QList<Stay> stays;
    bool current;
  };
  const Case cases[] = {
      {"no row", {}, false},
      {"current", {{QStringLiteral("2026-05-04 08:00:00")}}, true},
      {"superseded only", {{QStringLiteral("2026-05-04 08:00:00"), {}, 1}}, false},
      {"reset", {{QStringLiteral("2026-05-04 08:00:00"), {}, 0, QStringLiteral("2026-05-04 09:00:00")}}, false},
  };
  // The method is called on the form's instance without showing the window.
  frmRRStay& w = forms::Form<frmRRStay>::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("DELETE FROM STATION..tbRRStay WHERE IDnum = ?"), {kAdmission});
    for (const Stay& s : c.stays) add(s);
    clearLog();
    EXPECT_EQ(w.CheckPreviousRRStay(kAdmission), c.current);
    // One query per call, whatever the rows hold.
    EXPECT_EQ(statements(), QStringList{QStringLiteral("SELECT TOP 1 1 FROM STATION..tbRRStay WHERE IDNUM = '900101' "
                                                       "and CancelDateTime is NULL and isnull(Previous,'') = 0")});
  }
}

// The entry date sets the earliest exit date and raises the exit date to it; the other pickers and
// the times leave that bound alone.
TEST_F(StayTest, TheEntryDateMovesTheExitsEarliestDateAndTheExitBoxItsPickers) {
  open([&](frmRRStay& w) {
    const QDate today = kNow.date();
    set(w, 0, day(today.addDays(2)));
    EXPECT_EQ(w.DTPicker1(2)->MinDate().date(), today.addDays(2));
    EXPECT_EQ(w.DTPicker1(2)->Value().date(), today.addDays(2));  // brought up to the entry
    set(w, 0, day(today.addDays(-3)));
    EXPECT_EQ(w.DTPicker1(2)->MinDate().date(), today.addDays(-3));
    set(w, 2, day(today.addDays(-4)));
    // A date before the entry's day is kept at the entry's day.
    EXPECT_EQ(w.DTPicker1(2)->Value().date(), today.addDays(-3));  // no exit before the entry's day
    // The other pickers move nothing.
    set(w, 1, QTime(8, 0));
    set(w, 3, QTime(9, 0));
    EXPECT_EQ(w.DTPicker1(2)->MinDate().date(), today.addDays(-3));

    // A real click at the checkbox's left edge, where its box lies; ticking enables both exit
    // pickers.
    QTest::mouseClick(w.chkEnded, Qt::LeftButton, {}, QPoint(6, w.chkEnded->height() / 2));
    EXPECT_TRUE(w.chkEnded->isChecked());
    EXPECT_TRUE(w.DTPicker1(2)->isEnabled());
    EXPECT_TRUE(w.DTPicker1(3)->isEnabled());
    w.chkEnded->click();
    EXPECT_FALSE(w.DTPicker1(2)->isEnabled());
    EXPECT_FALSE(w.DTPicker1(3)->isEnabled());
    click(w, 3);
  });
  // Closing with label 3 saved nothing.
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(StayTest, AnExitNotAfterTheEntryIsRefusedWhetherTheExitBoxIsTickedOrNot) {
  startLog();
  // The same refusal with the exit box ticked or not.
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended);
    clearLog();
    script().expectMessage(kOrderRefused, QStringLiteral("Notification"), vbInformation, vbOK);
    bool stillOpen = false;
    open([&](frmRRStay& w) {
      // Both dates start on the server's day, so equal times make the exit equal to the entry.
      w.chkEnded->setChecked(ended);
      // The exit left in its pickers equals the entry, to the second.
      set(w, 1, QTime(9, 30, 15));
      set(w, 3, QTime(9, 30, 15));
      // Label 2 saves; the order check comes first and keeps the window open.
      click(w, 2);
      stillOpen = w.isVisible();
      click(w, 3);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(script().verifyDone());
    // The refusal comes before the user validation is even shown.
    EXPECT_EQ(script().modalWindows().count(QStringLiteral("frmTransaction_UserValidation")), 0);
    // Only the load's statement was sent.
    EXPECT_EQ(stayStatements().size(), 1);  // the load only
  }
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(StayTest, AnEntryJustBeforeMidnightNeedsTheNextDayForItsExit) {
  // With the clock at 23:59:30, the proposed exit 00:00:30 falls on the same date and so lies
  // before the entry.
  engine::Clock::set(QDateTime(kNow.date(), QTime(23, 59, 30)));
  // In order: the refusal of the first save, then the validation and the success of the second.
  script().expectMessage(kOrderRefused, QStringLiteral("Notification"), vbInformation, vbOK);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  open([&](frmRRStay& w) {
    EXPECT_EQ(w.DTPicker1(3)->Value().time(), QTime(0, 0, 30));
    EXPECT_EQ(w.DTPicker1(2)->Value().date(), kNow.date());
    w.chkEnded->setChecked(true);
    click(w, 2);  // refused: 12:00:30 AM on the same date
    set(w, 2, day(kNow.date().addDays(1)));
    click(w, 2);
  });
  // One row, with its exit on the next date.
  const QList<Row> held = rows();
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].entry.toDateTime(), QDateTime(kNow.date(), QTime(23, 59, 30)));
  EXPECT_EQ(held[0].exit.toDateTime(), QDateTime(kNow.date().addDays(1), QTime(0, 0, 30)));
}

// Each give-up of validation asks kTryAgain; the expectations below are consumed in the order they
// are armed.
TEST_F(StayTest, ValidationIsAskedAgainUntilTheNurseValidatesOrGivesUp) {
  // No: nothing is written and the window stays open.
  giveUpValidation();
  script().expectMessage(kTryAgain, QStringLiteral("Confirmation"), vbInformation, vbYes);
  giveUpValidation();
  script().expectMessage(kTryAgain, QStringLiteral("Confirmation"), vbInformation, vbNo);
  bool stillOpen = false;
  open([&](frmRRStay& w) {
    click(w, 2);
    stillOpen = w.isVisible();
    click(w, 3);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(script().verifyDone());
  // Two give-ups and a No write nothing.
  EXPECT_TRUE(rows().isEmpty());

  // Yes, then a user the dialog accepts: saved under that user.
  giveUpValidation();
  script().expectMessage(kTryAgain, QStringLiteral("Confirmation"), vbInformation, vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  open([&](frmRRStay& w) { click(w, 2); });
  const QList<Row> held = rows();
  ASSERT_EQ(held.size(), 1);
  // The row is saved under the user the dialog accepted, not under the first user.
  EXPECT_EQ(held[0].entryUser, "2001");
}

TEST_F(StayTest, EachSaveSupersedesTheCurrentStayAndKeepsItInForce) {
  startLog();
  // The first save: the entry only, by the nurse.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  open([&](frmRRStay& w) {
    set(w, 0, day(QDate(2026, 5, 4)));
    set(w, 1, QTime(9, 5, 7));
    click(w, 2);
    EXPECT_FALSE(w.isVisible());
  });
  // The load statement is skipped; each save supersedes every uncancelled row, then inserts the
  // new current one, inside one transaction.
  EXPECT_EQ(stayStatements().mid(1),
            (QStringList{QStringLiteral("BEGIN TRANSACTION"),
                         // The stay is read again, to find whether it is still as the window showed it.
                         QStringLiteral("SELECT EntryDateTime, ExitDateTime, ISNULL(ExitUser, EntryUser) AS ChangedBy, "
                                        "Transdate AS ChangedOn FROM STATION..tbRRStay WHERE IDnum = '900101' "
                                        "AND ISNULL(Previous,0) = 0 AND CancelDateTime IS NULL"),
                         QStringLiteral("UPDATE STATION..TBRRSTAY SET PREVIOUS = 1 WHERE IDNUM = '900101' and "
                                        "CancelDateTime is null"),
                         QStringLiteral("INSERT INTO STATION..TBRRSTAY (IDnum, EntryDateTime, ExitDateTime, EntryUser, "
                                        "Hostname, Previous, Transdate) VALUES ('900101','05/04/2026 09:05:07 AM',"
                                        "NULL,'1001',HOST_NAME(),0,getdate())"),
                         QStringLiteral("COMMIT TRANSACTION")}));

  // The second: the exit too, by the supervisor, a little later.
  engine::Clock::advance(3600);
  clearLog();
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  open([&](frmRRStay& w) {
    EXPECT_EQ(w.DTPicker1(1)->Value().time(), QTime(9, 5, 7));
    w.chkEnded->setChecked(true);
    set(w, 3, QTime(14, 45, 0));
    click(w, 2);
  });
  // Index 4 is the INSERT, after the load, BEGIN, SELECT and UPDATE; with an exit the user is
  // written as ExitUser and EntryUser stays null.
  EXPECT_EQ(stayStatements().value(4),
            "INSERT INTO STATION..TBRRSTAY (IDnum, EntryDateTime, ExitDateTime, ExitUser, Hostname, Previous, "
            "Transdate) VALUES ('900101','05/04/2026 09:05:07 AM','05/04/2026 02:45:00 PM','2001',HOST_NAME(),0,"
            "getdate())");

  const QList<Row> held = rows();
  ASSERT_EQ(held.size(), 2);
  // The first row is superseded but keeps its own values and Transdate.
  EXPECT_EQ(held[0].previous.toInt(), 1);
  EXPECT_EQ(held[0].entry.toDateTime(), QDateTime(kNow.date(), QTime(9, 5, 7)));
  EXPECT_TRUE(held[0].exit.isNull());
  EXPECT_EQ(held[0].entryUser, "1001");
  EXPECT_TRUE(held[0].exitUser.isNull());
  EXPECT_EQ(held[0].transdate.toDateTime(), kNow);
  EXPECT_EQ(held[1].previous.toInt(), 0);
  EXPECT_EQ(held[1].exit.toDateTime(), QDateTime(kNow.date(), QTime(14, 45, 0)));
  EXPECT_TRUE(held[1].entryUser.isNull());
  EXPECT_EQ(held[1].exitUser, "2001");
  EXPECT_EQ(held[1].transdate.toDateTime(), kNow.addSecs(3600));
  // Superseded rows are not cancelled: both keep a null CancelDateTime.
  for (const Row& r : held) {
    EXPECT_TRUE(r.cancelled.isNull());  // both stay in force
    EXPECT_FALSE(r.hostname.toString().isEmpty());
  }

  // A third save without the exit takes the exit away again.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  // The window shows the saved exit, ticked, from the current row.
  open([&](frmRRStay& w) {
    EXPECT_TRUE(w.chkEnded->isChecked());
    w.chkEnded->setChecked(false);
    click(w, 2);
  });
  const QList<Row> after = rows();
  ASSERT_EQ(after.size(), 3);
  EXPECT_EQ(after[1].previous.toInt(), 1);
  // With the box unticked the new current row has no exit.
  EXPECT_TRUE(after[2].exit.isNull());
  EXPECT_TRUE(forms::Form<frmRRStay>::instance().CheckPreviousRRStay(kAdmission));
}

TEST_F(StayTest, AResetCancelsEveryRowInForceWithItsUser) {
  startLog();
  // A superseded row, a current one and a row cancelled by an earlier reset.
  add({QStringLiteral("2026-05-03 20:00:00"), {}, 1});
  add({QStringLiteral("2026-05-03 21:00:00"), QStringLiteral("2026-05-04 01:00:00")});
  add({QStringLiteral("2026-05-02 07:00:00"), {}, 0, QStringLiteral("2026-05-02 08:00:00")});  // reset before
  // Cancelled validation: nothing happens, not even a message.
  giveUpValidation();
  bool stillOpen = false;
  // Label 5 resets; with validation given up, no message is expected and nothing changes.
  open([&](frmRRStay& w) {
    click(w, 5);
    stillOpen = w.isVisible();
    click(w, 3);
  });
  EXPECT_TRUE(stillOpen);
  // Only the first two rows are checked; the third was cancelled before.
  for (const Row& r : rows().mid(0, 2)) EXPECT_TRUE(r.cancelled.isNull());

  clearLog();
  // Two minutes on, so the cancel stamp can be told from earlier times.
  engine::Clock::advance(120);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(QStringLiteral("RR stay records successfully deleted."), QStringLiteral("Notification"),
                         vbInformation, vbOK);
  open([&](frmRRStay& w) { click(w, 5); });
  // In a transaction, after the stay is read again as the window showed it.
  EXPECT_EQ(stayStatements().value(1), "BEGIN TRANSACTION");
  EXPECT_TRUE(stayStatements().value(2).startsWith(QStringLiteral("SELECT EntryDateTime, ExitDateTime")));
  // One UPDATE cancels every uncancelled row, superseded or current, with the validating user.
  EXPECT_EQ(stayStatements().value(3),
            "UPDATE STATION..TBRRSTAY SET Transdate = getdate(), CancelDateTime = getdate(), CancelUser = '2001' WHERE "
            "IDNUM = '900101' and CancelDateTime is null");
  EXPECT_EQ(stayStatements().value(4), "COMMIT TRANSACTION");
  const QList<Row> held = rows();
  ASSERT_EQ(held.size(), 3);
  for (int i : {0, 1}) {
    EXPECT_EQ(held[i].cancelled.toDateTime(), kNow.addSecs(120));
    EXPECT_EQ(held[i].transdate.toDateTime(), kNow.addSecs(120));
    EXPECT_EQ(held[i].cancelUser, "2001");
  }
  // The row cancelled earlier keeps its cancel time and has no cancel user.
  EXPECT_EQ(held[2].cancelled.toDateTime(), QDateTime(QDate(2026, 5, 2), QTime(8, 0)));
  EXPECT_TRUE(held[2].cancelUser.isNull());

  // Nothing in force: the reset changes nothing and still says so; the
  // window then shows the server's time and the next save makes a new current stay.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("RR stay records successfully deleted."), QStringLiteral("Notification"),
                         vbInformation, vbOK);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  // The reset with nothing in force still reports success; the next opening proposes the server's
  // time.
  open([&](frmRRStay& w) { click(w, 5); });
  open([&](frmRRStay& w) {
    EXPECT_EQ(w.DTPicker1(1)->Value().time(), kNow.addSecs(120).time());
    EXPECT_FALSE(w.chkEnded->isChecked());
    click(w, 2);
  });
  const QList<Row> last = rows();
  ASSERT_EQ(last.size(), 4);
  EXPECT_TRUE(last[3].cancelled.isNull());
  // The new row is current and in force.
  EXPECT_EQ(last[3].previous.toInt(), 0);
}

TEST_F(StayTest, ASaveThatFailsAfterTheUpdateKeepsTheCurrentStayAndTheWindowOpen) {
  startLog();
  add({QStringLiteral("2026-05-04 08:00:00")});
  // The embedded backend exposes the SQLite handle the trigger is created on.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  // A temporary trigger fails every INSERT into the stay table, so the save fails after its
  // UPDATE.
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "CREATE TEMP TRIGGER failStay BEFORE INSERT ON \"STATION.tbRRStay\" "
                         "BEGIN SELECT RAISE(FAIL, 'disk full while saving the stay'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  int levelWhenShown = -1;
  QString shownText;
  QList<Row> heldWhenShown;
  QStringList sentWhenShown;
  // Records the statements, the text, the transaction level and the rows at the moment the failure
  // is shown.
  script().setFailureHook([&](const QString& failure) {
    sentWhenShown = stayStatements();
    shownText = failure;
    levelWhenShown = conn->TransactionLevel();
    heldWhenShown = rows();
  });
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  bool stillOpen = false;
  QTime typed;
  open([&](frmRRStay& w) {
    set(w, 1, QTime(8, 10, 0));
    click(w, 2);
    stillOpen = w.isVisible();
    typed = w.DTPicker1(1)->Value().time();
    click(w, 3);
  });
  // The hook is removed so later tests are not affected.
  script().setFailureHook({});
  EXPECT_TRUE(shownText.contains(QLatin1String("disk full while saving the stay"))) << shownText.toStdString();
  EXPECT_TRUE(shownText.contains(QLatin1String("Please notify your IT department."))) << shownText.toStdString();
  // No transaction is open when the failure is shown: it was already rolled back.
  EXPECT_EQ(levelWhenShown, 0);
  ASSERT_EQ(heldWhenShown.size(), 1);
  // The row is still current, so the superseding UPDATE was undone.
  EXPECT_EQ(heldWhenShown[0].previous.toInt(), 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(typed, QTime(8, 10, 0));
  // The last three statements are the UPDATE, the failed INSERT and the ROLLBACK.
  EXPECT_EQ(sentWhenShown.value(sentWhenShown.size() - 1), "ROLLBACK TRANSACTION");
  EXPECT_EQ(sentWhenShown.value(sentWhenShown.size() - 3),
            "UPDATE STATION..TBRRSTAY SET PREVIOUS = 1 WHERE IDNUM = '900101' and CancelDateTime is null");
  // The admission still has a current stay.
  EXPECT_TRUE(forms::Form<frmRRStay>::instance().CheckPreviousRRStay(kAdmission));
}

// Another workstation saves or resets the stay while the nurse types her
// code: her save or reset writes nothing, she is told who did it and when, and
// the window stays open with her entries.
TEST_F(StayTest, AStaySavedOrResetAtAnotherWorkstationMeanwhileIsNotWrittenOver) {
  // Two statements, split on ';' and run one after the other on the other connection.
  const QString saveThere = QStringLiteral(
      "UPDATE STATION..TBRRSTAY SET PREVIOUS = 1 WHERE IDNUM = '900101' and CancelDateTime is null;"
      "INSERT INTO STATION..TBRRSTAY (IDnum, EntryDateTime, ExitDateTime, ExitUser, Hostname, Previous, Transdate) "
      "VALUES ('900101','05/04/2026 08:00:00 AM','05/04/2026 09:40:00 AM','2001','RR-PC2',0,getdate())");
  const QString resetThere = QStringLiteral(
      "UPDATE STATION..TBRRSTAY SET Transdate = getdate(), CancelDateTime = getdate(), CancelUser = '2001' "
      "WHERE IDNUM = '900101' and CancelDateTime is null");
  const QString by = QStringLiteral(
      " at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 10:15:20 AM "
      "since it was opened here. ");
  const QString entriesKept = QStringLiteral(
      "Nothing was saved: your entries are still on screen. Close this window and open it again to see the stay as "
      "it is now.");
  // `rows` is what the server holds after the other workstation's change, which this nurse's save
  // or reset must leave alone.
  const struct {
    const char* what;
    int label;  // 2 "Save", 5 "Reset"
    QString there;
    QString told;
    int rows;  // what the server then holds for the admission
  } cases[] = {
      {"saved there, saved here", 2, saveThere,
       QStringLiteral("The recovery-room stay of this patient was changed") + by + entriesKept, 2},
      {"reset there, saved here", 2, resetThere,
       QStringLiteral("The recovery-room stay of this patient was removed") + by + entriesKept, 1},
      {"saved there, reset here", 5, saveThere,
       QStringLiteral("The recovery-room stay of this patient was changed") + by +
           QStringLiteral("Nothing was reset. Close this window and open it again to see the stay as it is now."),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("DELETE FROM STATION..tbRRStay WHERE IDnum = ?"), {kAdmission});
    add({QStringLiteral("2026-05-04 08:00:00")});
    const QStringList there = c.there.split(QLatin1Char(';'));
    // The other workstation's statements run inside the validation dialog, after the window loaded
    // and before its save or reset.
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [this, there](QWidget& w) {
      ado::ConnectionPtr other = station->connect();
      for (const QString& sql : there) other->Execute(sql);
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(QStringLiteral("1001"));
      d.txtAccessCode->setText(QStringLiteral("nurse"));
      d.cmdOK->click();
    });
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    bool stillOpen = false;
    bool ended = false;
    QTime exit;
    open([&](frmRRStay& w) {
      w.chkEnded->setChecked(true);
      set(w, 3, QTime(10, 5, 0));
      // Label 2 or 5, as the case says.
      click(w, c.label);
      stillOpen = w.isVisible();
      ended = w.chkEnded->isChecked();
      exit = w.DTPicker1(3)->Value().time();
      click(w, 3);
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(stillOpen);
    // The entries on screen are kept: the box stays ticked and the exit time stays as typed.
    EXPECT_TRUE(ended);
    EXPECT_EQ(exit, QTime(10, 5, 0));
    // As the other workstation left it: nothing of this nurse's.
    const QList<Row> held = rows();
    EXPECT_EQ(held.size(), c.rows);
    // Nothing in the server carries this nurse's user as exit or cancel user.
    for (const Row& r : held) {
      EXPECT_NE(r.exitUser, "1001");
      EXPECT_NE(r.cancelUser, "1001");
    }
  }
}

TEST_F(StayTest, TheLabelButtonsDarkenWhilePressedAndEscapeDoesNotClose) {
  open([&](frmRRStay& w) {
    auto colour = [&w](int shape) { return w.Shape1(shape)->palette().color(QPalette::Window); };
    // At rest the shapes behind the labels are the darker blue; pressed they turn the brighter
    // one.
    const QColor dark(0, 0, 160), full(0, 0, 255);
    for (int shape : {1, 2, 3}) EXPECT_EQ(colour(shape), dark);
    // Label 2 lights shape 1 and label 3 lights shape 2.
    for (const auto& [label, shape] : {std::pair{2, 1}, std::pair{3, 2}}) {
      QTest::mousePress(w.lblHeading(label), Qt::LeftButton, {}, QPoint(2, 2));
      EXPECT_EQ(colour(shape), full);
      // Released outside the label: no click.
      QTest::mouseRelease(w.lblHeading(label), Qt::LeftButton, {}, QPoint(-5, -5));
      EXPECT_EQ(colour(shape), dark);
    }
    // Label 5 leaves shape 3 dark.
    QTest::mousePress(w.lblHeading(5), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(colour(3), dark);
    QTest::mouseRelease(w.lblHeading(5), Qt::LeftButton, {}, QPoint(-5, -5));
    // The heading and the captions do nothing.
    for (int label : {0, 1, 4}) click(w, label);
    // Escape in a picker or on the window leaves it open.
    QTest::keyClick(w.DTPicker1(0), Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    click(w, 3);
  });
  EXPECT_TRUE(rows().isEmpty());
}

// The stay entry item of the main window opens the window for the chosen patient.
TEST_F(StayTest, TheMainWindowsStayEntryOpensTheWindowForTheCurrentPatient) {
  mdiOrMenu& w = main();
  // The menus are wired so that triggering the item opens the window.
  shell::WireMainMenus(w);
  QAction* item = w.findChild<QAction*>(QStringLiteral("mnuStayEntry"));
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isEnabled());
  // The item reads the admission and name from these globals.
  modGlobals::IDNum = kAdmission;
  modGlobals::PatientName = QStringLiteral("DELA CRUZ, JUAN SANTOS");
  QString heading, idNum;
  script().onModal(QStringLiteral("frmRRStay"), [&](QWidget& shown) {
    auto& stay = static_cast<frmRRStay&>(shown);
    heading = stay.lblHeading(0)->text();
    // The window keeps the admission it was opened for.
    idNum = stay.IDNum;
    click(stay, 3);
  });
  item->trigger();
  EXPECT_EQ(heading, "Stay Time - DELA CRUZ, JUAN SANTOS");
  EXPECT_EQ(idNum, kAdmission);
}

// The saved stay is what the stay logbook reports for its day.
TEST_F(StayTest, TheSavedStayAppearsInTheStayLogbook) {
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Record successfully saved."), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  open([&](frmRRStay& w) {
    set(w, 1, QTime(7, 40, 0));
    w.chkEnded->setChecked(true);
    set(w, 3, QTime(9, 55, 0));
    click(w, 2);
  });
  // The logbook report is read from the source tree and run on the same test connection.
  report::ReportPtr r = report::Report::open(testsupport::SourceDir() + QStringLiteral("/Reports/RRStayLogbook.RPT"));
  // From today to today, so it covers the day of the saved stay.
  r->setParameters({kNow.date(), kNow.date()});
  r->run(*conn);
  const ado::ResultSetPtr stays = r->data(QStringLiteral("stays"));
  ASSERT_TRUE(stays);
  const int id = stays->names.indexOf(QStringLiteral("IDNum"));
  int found = -1;
  // The last row for the admission is the one kept.
  for (int i = 0; i < stays->rowCount; ++i)
    if (stays->at(i, id).toString() == kAdmission) found = i;
  ASSERT_GE(found, 0);
  EXPECT_EQ(stays->at(found, stays->names.indexOf(QStringLiteral("EntryDateTime"))).toDateTime(),
            QDateTime(kNow.date(), QTime(7, 40, 0)));
  // From 7:40 to 9:55 is 2 hours and 15 minutes.
  EXPECT_EQ(stays->at(found, stays->names.indexOf(QStringLiteral("Duration"))).toString(), "2 h 15 min");
  EXPECT_TRUE(r->renderText().contains(QStringLiteral("DELA CRUZ, JUAN SANTOS")));
}

}  // namespace

// The chart's room transfer: the window always on "Room Transfer", a
// maintained room taking the place of the new room, the new room's checks
// (the component, another station while requests are pending), the transfer
// time, the save with its half rate for an additional bed and the maintained
// room released in the same transaction, and the chart's button 4 and F8.

#include <QTabWidget>
#include <optional>
#include <string>

#include "chartwindows_fixture.h"
#include "core/lookups_room.h"
#include "core/modGlobals.h"
#include "discharge/frmDischargeMenu.h"
#include "platform/controls/flexgrid.h"
#include "support/workstation.h"

namespace roomtransfer_test {
namespace {

using dischargetest::ChartWindowsTest;
using dischargetest::kAdmitted;
using dischargetest::kOtherPatient;
using dischargetest::kPatient;
using dischargetest::kServerNow;
using forms::vbCritical;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// Keeps no maintained room (its demo row was revoked).
const QString kFree = QStringLiteral("900102");
// The refusal the transfer window shows, with vbCritical and OK, when the new room lies on another
// station while a request of the admission is still open; the pending-request cases below expect
// exactly this text.
const QString kPending = QStringLiteral(
    "You can`t transfer this Patient to other stations at this time! There are still pending requests."
    "\n\r \n\rPlease verify to the department(s) concern to process your pending request(s) of this "
    "patient.");

// Each test here starts with no open request in STATION..tbNurseCommunicationFile, kFree admitted
// at kAdmitted, modGlobals::NewRoomRate at zero and an empty statement log.
class RoomTransferTest : public ChartWindowsTest {
 protected:
  // The base SetUp runs first, so the database and chart exist before rows are deleted or updated
  // here.
  void SetUp() override {
    ChartWindowsTest::SetUp();
    // Removes every request whose RecordStatus is null or blank, which is the kind addPending
    // writes and the kind the window counts as pending, so a request left by an earlier test
    // cannot refuse a room here.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE ifnull(RecordStatus,'') = ''"));
    // Gives kFree a known admission time, which bounds the transfer time from below (see the
    // transfer-time test, where a time one second before the admission is refused).
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = ? WHERE IDNum = ?"),
         {stamp(kAdmitted), kFree});
    // The room check writes this global, and one test compares it with the room's rate in
    // BUILD_FILE..tbCoRoom; a value left over from an earlier test could otherwise match by
    // chance.
    modGlobals::NewRoomRate = 0;
    // Starts the log empty, so statements() and sent() show only what the test itself caused.
    clearLog();
  }

  // Adds one open request for `id`, with no RecordStatus, sent from station 'RR'; the refusal
  // cases rely on it being the only such row after the SetUp delete.
  void addPending(const QString& id) {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                        "Description, Quantity, RequestDate, UserID, StationID) "
                        "VALUES ('TP9', ?, 'LB', '0012', 'COMPLETE BLOOD COUNT', 1, GETDATE(), '1001', 'RR')"),
         {id});
  }
  // Opens frmDischargeMenu from the chart for `id` and hands it to `use`; each callback in this
  // file ends by closing the window, with Cancel (cmdTransfer(1)) or by a save that closes it.
  void openTransfer(const QString& id, const std::function<void(frmDischargeMenu&)>& use) {
    openFromChart<frmDischargeMenu>(id, chart::windows::frmDischargeMenu, use);
  }
  // Types `room` and presses Enter, as the nurse does.
  static void typeRoom(frmDischargeMenu& w, const QString& room) {
    // Clearing first makes the typed text replace any room rather than append to it; the focus
    // lets keyClicks reach the box and lets Enter fire the room check.
    w.txtNewRoom->clear();
    w.txtNewRoom->setFocus();
    QTest::keyClicks(w.txtNewRoom, room);
    QTest::keyClick(w.txtNewRoom, Qt::Key_Return);
  }
  // Only the time changes; the date stays the server's, so 9:05:30 becomes that day at 9:05:30.
  static void transferAt(frmDischargeMenu& w, const QTime& time) {
    w.dtpTimeTransfer->setValue(QDateTime(kServerNow.date(), time));
  }
  // The room the server now holds for the admission, read straight from PATIENT_DATA..tbPatient.
  QString roomOf(const QString& id) {
    return value(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id}).toString();
  }
  // How many transfers the server holds for the admission; the save tests compare it before and
  // after.
  int transfers(const QString& id) {
    return value(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatientRoomTransfer WHERE IDNum = ?"), {id})
        .toInt();
  }
  // The Status of the newest maintained-room row by TransDate, with a null Status read as empty; a
  // released room reads "R" in the save test.
  QString maintainedStatus(const QString& id) {
    return value(QStringLiteral("SELECT ifnull(Status,'') FROM STATION..tbNurseMaintainedRoom WHERE IDNum = ? "
                                "ORDER BY TransDate DESC"),
                 {id})
        .toString();
  }
};

// --- Load -------------------------------------------------------------------------------

TEST_F(RoomTransferTest, TheWindowOpensOnRoomTransferWithTheDischargePageUnavailable) {
  // Read before the window opens, so the old-room box is checked against the server and not
  // against the window itself.
  const QString room = roomOf(kFree);
  openTransfer(kFree, [&](frmDischargeMenu& w) {
    EXPECT_EQ(w.windowTitle(), "Discharges /Room Transfer");
    // Index 1 is the "Room Transfer" page; page 0 is disabled, so the window can only be used for
    // transfers.
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_FALSE(w.SSTab1->isTabEnabled(0));
    EXPECT_EQ(w.SSTab1->tabText(1), "Room Transfer");
    EXPECT_EQ(w.txtOldRoom->text(), room);
    EXPECT_EQ(w.txtOldStation->text(), modGlobals::StationName);
    EXPECT_TRUE(w.txtOldRoom->isReadOnly());
    EXPECT_TRUE(w.txtNewRoom->text().isEmpty());
    EXPECT_FALSE(w.txtNewRoom->isReadOnly());
    // With no time typed, the picker holds the server's clock time, kServerNow.
    EXPECT_EQ(w.dtpTimeTransfer->Value().time(), kServerNow.time());
    // Opening the window alone must not set the global transfer flag.
    EXPECT_FALSE(modGlobals::TransferFlag);
    w.cmdTransfer(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(RoomTransferTest, AMaintainedRoomFillsAndLocksTheNewRoom) {
  // kPatient keeps a maintained room; the optional is empty for an admission without one, and the
  // ASSERT stops the test before it is dereferenced.
  const auto kept = modGlobals::ReadMaintainedRoom(kPatient);
  ASSERT_TRUE(kept);
  openTransfer(kPatient, [&](frmDischargeMenu& w) {
    // The maintained room and its station take the place of what the nurse would type.
    EXPECT_EQ(w.txtNewRoom->text(), kept->OldRoomID);
    EXPECT_EQ(w.txtNewStation->text(), kept->Station);
    for (QLineEdit* box : {w.txtOldRoom, w.txtOldStation, w.txtNewRoom, w.txtNewStation})
      EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
    w.cmdTransfer(1)->click();
  });
}

// 900103 goes back to the ward room he keeps: the boxes she cannot type in
// look so (not white as a box she types in), the window opens on the first
// control she can change, and her typing into the kept room is answered with
// why it changes nothing; Enter there changes nothing either. A room she may
// choose stays a white box she starts in.
TEST_F(RoomTransferTest, AKeptRoomLooksReadOnlyOpensOnAControlSheCanUseAndAnswersHerTyping) {
  // The colour inside a box, right of any text it holds.
  const auto inside = [](QLineEdit* box) {
    // Pending paint and style events are processed first, so the grab shows the box as it now
    // looks.
    QApplication::processEvents();
    // Six pixels in from the right edge, at half height, lies right of any text, so the pixel is
    // the box's background.
    return box->grab().toImage().pixelColor(box->width() - 6, box->height() / 2);
  };
  // The palette's Base colour is the white of a box that can be typed in.
  const QColor white = QApplication::palette().color(QPalette::Base);
  QString freeFocus;
  QColor freeNewRoom, freeOldRoom;
  openTransfer(kFree, [&](frmDischargeMenu& w) {
    activate(w);
    // The focus is read after activation, so it is the control the window opens on.
    freeFocus = focusIn(w);
    freeNewRoom = inside(w.txtNewRoom);
    freeOldRoom = inside(w.txtOldRoom);
    w.cmdTransfer(1)->click();
  });
  // An admission without a kept room opens with the cursor in the new-room box.
  EXPECT_EQ(freeFocus, QLatin1String("txtNewRoom"));
  EXPECT_EQ(freeNewRoom, white) << "a room she may type is a white box";
  EXPECT_NE(freeOldRoom, white) << "the old room is only read";

  const auto kept = modGlobals::ReadMaintainedRoom(kOtherPatient);
  ASSERT_TRUE(kept);
  // The expected message names 3F-50, so the kept room must be that room for the text to match.
  ASSERT_EQ(kept->OldRoomID, QStringLiteral("3F-50"));
  // Answered each time she tries to change the kept room or its station; both keystrokes below
  // expect it once.
  const QString why = QStringLiteral(
      "Room 3F-50 is this patient's maintained room: the transfer takes the patient back to it, and another room "
      "cannot be typed in its place. To move the patient to another room, change or cancel the maintained room first "
      "(Maintained Room menu).");
  QString startedOn, typedInto;
  QStringList rooms;
  QList<QColor> looks;
  openTransfer(kOtherPatient, [&](frmDischargeMenu& w) {
    activate(w);
    startedOn = focusIn(w);
    // All four boxes, including the kept new room and its station, are sampled for their
    // background.
    for (QLineEdit* box : {w.txtOldRoom, w.txtOldStation, w.txtNewRoom, w.txtNewStation}) looks << inside(box);
    // Back into the kept room by her keys, and "RR-20" typed over it.
    QTest::keyClick(w.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(w.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    typedInto = focusIn(w);
    // The expectation is armed before the key, because the message comes during the keystroke
    // itself.
    script().expectMessage(why, QStringLiteral("Message"), forms::vbInformation, vbOK);
    QTest::keyClick(w.txtNewRoom, Qt::Key_R);
    // Passes only if the single R key has already produced the message.
    EXPECT_TRUE(script().verifyDone());
    rooms << w.txtNewRoom->text();
    // Enter would run the room check on a typed room; here the room must stay 3F-50 after it as
    // well.
    QTest::keyClick(w.txtNewRoom, Qt::Key_Return);
    rooms << w.txtNewRoom->text();
    const QString station = w.txtNewStation->text();
    script().expectMessage(why, QStringLiteral("Message"), forms::vbInformation, vbOK);
    // A Backspace in the station box is answered with the same message and leaves the station as
    // it was.
    QTest::keyClick(w.txtNewStation, Qt::Key_Backspace);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(w.txtNewStation->text(), station);
    w.cmdTransfer(1)->click();
  });
  // With every room box read-only, the window opens on the additional-bed checkbox.
  EXPECT_EQ(startedOn, QLatin1String("chkAdditionBeds"));
  for (const QColor& look : looks) EXPECT_NE(look, white);
  EXPECT_EQ(typedInto, QLatin1String("txtNewRoom"));
  EXPECT_EQ(rooms, (QStringList{QStringLiteral("3F-50"), QStringLiteral("3F-50")}));
  // Cancel saved nothing, so the other patient has no transfer row.
  EXPECT_EQ(transfers(kOtherPatient), 0);
}

// --- The new room -----------------------------------------------------------------------

TEST_F(RoomTransferTest, TheNewRoomIsCheckedByTheComponentAndForPendingRequestsElsewhere) {
  // One typed room: whether a request is pending, what the box shows after Enter, and whether the
  // pending refusal is shown.
  struct Case {
    const char* room;
    bool pending;
    const char* shown;  // the new room afterwards
    bool refused;       // the pending-request message
  };
  // RR-20 is the own station's room and 3F-50 another station's; only the last case combines
  // another station with a pending request, and that refusal empties the room box.
  const Case cases[] = {
      {"rr-20", false, "RR-20", false},  // typed in small letters, the own station's room
      {"RR-20", true, "RR-20", false},   // the own station: pending requests do not matter
      {"3F-50", false, "3F-50", false},  // another station without pending requests
      {"3F-50", true, "", true},         // another station while a request is pending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.pending ? " pending" : ""));
    // A refused case leaves a pending request behind, so each case clears them again before adding
    // its own.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE ifnull(RecordStatus,'') = ''"));
    if (c.pending) addPending(kFree);
    // Armed before the window opens, because the refusal is shown while typeRoom presses Enter.
    if (c.refused) script().expectMessage(kPending, QStringLiteral("Message"), vbCritical, vbOK);
    openTransfer(kFree, [&](frmDischargeMenu& w) {
      typeRoom(w, QString::fromLatin1(c.room));
      EXPECT_EQ(w.txtNewRoom->text(), QString::fromLatin1(c.shown));
      if (c.refused) {
        // A refused room also leaves the station box empty.
        EXPECT_TRUE(w.txtNewStation->text().isEmpty());
      } else {
        EXPECT_FALSE(w.txtNewStation->text().isEmpty());
        // An accepted room writes its rate from BUILD_FILE..tbCoRoom into modGlobals::NewRoomRate;
        // the room is looked up in its upper-case form.
        const double rate = value(QStringLiteral("SELECT RoomRate FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"),
                                  {QString::fromLatin1(c.shown)})
                                .toDouble();
        EXPECT_DOUBLE_EQ(modGlobals::NewRoomRate, rate);
      }
      w.cmdTransfer(1)->click();
    });
    // A refusal that was expected but not shown fails here.
    EXPECT_TRUE(script().verifyDone());
  }
}

// A room the component does not know is neither cleared nor answered with a message: the typed
// text stays, the station stays empty, and the cursor stays in the box.
TEST_F(RoomTransferTest, ARoomTheComponentDoesNotKnowKeepsTheFocusWithoutAMessage) {
  openTransfer(kFree, [&](frmDischargeMenu& w) {
    // The window is activated so focusWidget() reports where the cursor really is.
    w.activateWindow();
    typeRoom(w, QStringLiteral("NO-SUCH"));
    EXPECT_EQ(w.txtNewRoom->text(), "NO-SUCH");
    EXPECT_TRUE(w.txtNewStation->text().isEmpty());
    EXPECT_EQ(w.focusWidget(), w.txtNewRoom);
    w.cmdTransfer(1)->click();
  });
  // No message at all was shown, expected or not.
  EXPECT_TRUE(script().messages().isEmpty());
}

// --- Ways out ---------------------------------------------------------------------------

// 900101 goes back to her maintained room, on another station, while a
// request of hers is pending at a department: leaving the new room for
// another control refuses it. Leaving the window is no such leaving.
class RoomTransferWaysOutTest : public RoomTransferTest {
 protected:
  // kPatient gets an open request, and its kept room must lie on another station; leaving the new
  // room is then a cross-station transfer with a pending request, which the window refuses.
  void SetUp() override {
    RoomTransferTest::SetUp();
    addPending(kPatient);
    kept = modGlobals::ReadMaintainedRoom(kPatient);
    ASSERT_TRUE(kept);
    ASSERT_NE(kept->Station, modGlobals::StationName);
  }
  // Filled in SetUp and read again after the window is reopened at the end of the first test.
  std::optional<modGlobals::MaintainedRoom> kept;
};

using Leave = std::function<void(frmDischargeMenu&)>;

TEST_F(RoomTransferWaysOutTest, CancelEscAndTheCloseBoxCloseAtOnceWithNothingCheckedShownOrWritten) {
  // Logging starts here, so the cases can check that leaving sends no statement.
  startLog();
  struct Case {
    const char* way;
    const char* from;  // the control she stands on
    Leave leave;
  };
  // Cancel by a real mouse click, Esc sent to whatever control has the focus, and close() as the
  // window's close box.
  const Leave cancel = [](frmDischargeMenu& w) { QTest::mouseClick(w.cmdTransfer(1), Qt::LeftButton); };
  const Leave esc = [](frmDischargeMenu& w) { QTest::keyClick(w.focusWidget(), Qt::Key_Escape); };
  const Leave closeBox = [](frmDischargeMenu& w) { w.close(); };
  // Each way out is tried twice: once standing in the new room, once standing in the time picker.
  const Case cases[] = {
      {"a click on Cancel", "txtNewRoom", cancel},
      {"Esc", "txtNewRoom", esc},
      {"the close box", "txtNewRoom", closeBox},
      // A transfer time later than the server's is not checked on the way out either.
      {"a click on Cancel", "dtpTimeTransfer", cancel},
      {"Esc", "dtpTimeTransfer", esc},
      {"the close box", "dtpTimeTransfer", closeBox},
  };
  for (const Case& c : cases) {
    const bool fromTime = QLatin1String(c.from) == QLatin1String("dtpTimeTransfer");
    // 900102 has no room filled in: the click into the picker leaves nothing to check.
    const QString id = fromTime ? kFree : kPatient;
    SCOPED_TRACE(std::string(c.way) + " from " + c.from);
    bool closed = false;
    QString startedOn, leftFrom;
    // `closed` and both focus names are filled inside the callback, because the window is gone
    // once openTransfer returns.
    openTransfer(id, [&](frmDischargeMenu& w) {
      activate(w);
      startedOn = focusIn(w);
      if (fromTime) {
        QTest::mouseClick(w.dtpTimeTransfer, Qt::LeftButton);
        // One minute past the server's time is an invalid transfer time, which leaving by these
        // ways must not check.
        transferAt(w, kServerNow.time().addSecs(60));
      } else {
        // The kept room, which she cannot type over, is hers only by a click.
        QTest::mouseClick(w.txtNewRoom, Qt::LeftButton);
      }
      leftFrom = focusIn(w);
      // Cleared just before leaving, so statements() holds only what the way out sent.
      clearLog();
      c.leave(w);
      // Read right after the way out: the window must already be hidden, not merely closing later.
      closed = !w.isVisible();
    });
    // Deferred unloads are processed before isLoaded() is asked below.
    forms::FlushUnloaded();
    // Without a kept room the window opens on the new-room box; with one it opens on
    // chkAdditionBeds.
    EXPECT_EQ(startedOn, fromTime ? QLatin1String("txtNewRoom") : QLatin1String("chkAdditionBeds"));
    EXPECT_EQ(leftFrom, QLatin1String(c.from));
    EXPECT_TRUE(closed);
    // On failure the first shown message is printed.
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().value(0).text.toStdString();
    // Not even looked up: no room, no request list, no clock read.
    EXPECT_EQ(statements(), QStringList());
    EXPECT_EQ(transfers(id), 0);
    // The way out leaves kPatient's maintained room unreleased.
    EXPECT_EQ(maintainedStatus(kPatient), "");
    EXPECT_FALSE(forms::Form<frmDischargeMenu>::isLoaded());
    // Clears expectations and recorded messages, so each case is judged only on its own.
    script().reset();
  }
  // Opened again, the window starts as it did the first time.
  QString room, station, startedOn;
  // Reopened after six cancelled openings, the window must show the kept room again and start on
  // the same control.
  openTransfer(kPatient, [&](frmDischargeMenu& w) {
    activate(w);
    room = w.txtNewRoom->text();
    station = w.txtNewStation->text();
    startedOn = focusIn(w);
    QTest::mouseClick(w.cmdTransfer(1), Qt::LeftButton);
  });
  EXPECT_EQ(room, kept->OldRoomID);
  EXPECT_EQ(station, kept->Station);
  EXPECT_EQ(startedOn, QLatin1String("chkAdditionBeds"));
  EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(RoomTransferWaysOutTest, LeavingTheNewRoomOrTheTimeForAnotherControlStillChecksIt) {
  // Two messages, in this order: the pending refusal when Tab leaves the new room, then the
  // invalid time when the picker is left.
  script().expectMessage(kPending, QStringLiteral("Message"), vbCritical, vbOK);
  script().expectMessage(QStringLiteral("Invalid Transfer Time !"), QStringLiteral("Message"), vbCritical, vbOK);
  QString room, station, timeLeftFor;
  bool open = false, closedByCancel = false;
  QTime time;
  openTransfer(kPatient, [&](frmDischargeMenu& w) {
    activate(w);
    // Fails the callback at once if the window opens on another control, since the clicks below
    // assume this start.
    ASSERT_EQ(focusIn(w), QLatin1String("chkAdditionBeds"));
    QTest::mouseClick(w.txtNewRoom, Qt::LeftButton);
    ASSERT_EQ(focusIn(w), QLatin1String("txtNewRoom"));
    // Tab leaves the new room for the next control, which runs the room check; the refusal empties
    // room and station, yet the window stays open.
    QTest::keyClick(w.txtNewRoom, Qt::Key_Tab);
    room = w.txtNewRoom->text();
    station = w.txtNewStation->text();
    open = w.isVisible();
    // The time: a click on "Addition Beds" leaves the picker for it.
    transferAt(w, kServerNow.time().addSecs(60));
    w.dtpTimeTransfer->setFocus();
    // The click on the checkbox leaves the picker; the time is then reset to the server's and the
    // focus goes back to the picker.
    QTest::mouseClick(w.chkAdditionBeds, Qt::LeftButton);
    time = w.dtpTimeTransfer->Value().time();
    timeLeftFor = focusIn(w);
    // Cancel then closes, with nothing more to say.
    QTest::mouseClick(w.cmdTransfer(1), Qt::LeftButton);
    // After both refusals Cancel still closes at once, with no third message.
    closedByCancel = !w.isVisible();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(room, "");
  EXPECT_EQ(station, "");
  EXPECT_TRUE(open);
  EXPECT_EQ(time, kServerNow.time());
  EXPECT_EQ(timeLeftFor, QLatin1String("dtpTimeTransfer"));
  EXPECT_TRUE(closedByCancel);
  EXPECT_EQ(transfers(kPatient), 0);
}

// --- The transfer time ------------------------------------------------------------------

TEST_F(RoomTransferTest, ATransferTimeLaterThanTheServersOrBeforeTheAdmissionIsResetToNow) {
  // Admitted today at 7:45, so a time before it lies on the same day.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = ? WHERE IDNum = ?"),
       {stamp(QDateTime(kServerNow.date(), QTime(7, 45))), kFree});
  // One second past the server's clock and one second before the admission at 7:45: both are
  // refused and reset.
  for (const QTime& wrong : {kServerNow.time().addSecs(1), QTime(7, 44, 59)}) {
    SCOPED_TRACE(wrong.toString().toStdString());
    // Armed anew for each wrong time, because each one shows the message once.
    script().expectMessage(QStringLiteral("Invalid Transfer Time !"), QStringLiteral("Message"), vbCritical, vbOK);
    openTransfer(kFree, [&](frmDischargeMenu& w) {
      transferAt(w, wrong);
      // The validation returns false and puts the server's time back into the picker.
      EXPECT_FALSE(w.dtpTimeTransfer_Validate());
      EXPECT_EQ(w.dtpTimeTransfer->Value().time(), kServerNow.time());
      // Exactly the admission time is accepted, with no message.
      transferAt(w, QTime(7, 45));
      EXPECT_TRUE(w.dtpTimeTransfer_Validate());
      w.cmdTransfer(1)->click();
    });
    EXPECT_TRUE(script().verifyDone());
  }
}

// --- The save ---------------------------------------------------------------------------

TEST_F(RoomTransferTest, ABlankRoomIsNotSaved) {
  startLog();
  // A blank room is answered with the application title and an OK button, and nothing more.
  script().expectMessage(QStringLiteral("Can't Save a Blank New Room"), forms::AppTitle(), vbOK);
  openTransfer(kFree, [&](frmDischargeMenu& w) {
    // cmdTransfer(0) is the save; cmdTransfer(1) the cancel.
    w.cmdTransfer(0)->click();
    // The blank-room refusal leaves the window open for a room to be typed.
    EXPECT_TRUE(w.isVisible());
    w.cmdTransfer(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  // The transfer procedure is never called.
  EXPECT_TRUE(sent(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer")).isEmpty());
}

TEST_F(RoomTransferTest, NoToTheQuestionClosesTheWindowWithNothingWritten) {
  const QString room = roomOf(kFree);
  // The question must match to the character, including the spacing before "to Room".
  script().expectMessage(QStringLiteral("Are you sure you want to Transfer this patient  to Room RR-20"),
                         forms::AppTitle(), vbQuestion, vbNo);
  bool closed = false;
  openTransfer(kFree, [&](frmDischargeMenu& w) {
    typeRoom(w, QStringLiteral("RR-20"));
    w.cmdTransfer(0)->click();
    // Answering No closes the window instead of returning to it.
    closed = !w.isVisible();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(closed);
  // The room and the transfer count are as before the window opened.
  EXPECT_EQ(roomOf(kFree), room);
  EXPECT_EQ(transfers(kFree), 0);
}

TEST_F(RoomTransferTest, TheTransferMovesTheAdmissionWithItsRateAndReleasesTheMaintainedRoom) {
  startLog();
  struct Case {
    QString id;
    bool additionalBed;
  };
  // 900102 keeps no maintained room; 900101 keeps one and goes back to it.
  for (const Case& c : {Case{kFree, true}, Case{kFree, false}, Case{kPatient, false}}) {
    SCOPED_TRACE(c.id.toStdString() + (c.additionalBed ? " additional bed" : ""));
    const bool maintained = modGlobals::ReadMaintainedRoom(c.id).has_value();
    // The room to move into: the kept room where there is one, else RR-20.
    const QString target = maintained ? modGlobals::ReadMaintainedRoom(c.id)->OldRoomID : QStringLiteral("RR-20");
    const int before = transfers(c.id);
    // A whole rate, so the half of it shows the halving.
    exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomRate = 1500 WHERE RoomID = ?"), {target});
    // The question is answered Yes and the success message follows, both with the application
    // title.
    script().expectMessage(QStringLiteral("Are you sure you want to Transfer this patient  to Room ") + target,
                           forms::AppTitle(), vbQuestion, vbYes);
    script().expectMessage(QStringLiteral("Patient Successfully Transfered to ") + target, forms::AppTitle(), vbOK);
    bool closed = false;
    // A guarded pointer becomes null if the chart is deleted, so the check below accepts a chart
    // that is gone or hidden.
    QPointer<frmFinal> chart;
    openTransfer(c.id, [&](frmDischargeMenu& w) {
      chart = w.Chart;
      // A kept room is already in the box and cannot be typed, so its check is run directly
      // instead.
      if (!maintained)
        typeRoom(w, target);
      else
        ASSERT_TRUE(w.txtNewRoom_Validate());
      w.chkAdditionBeds->setChecked(c.additionalBed);
      transferAt(w, QTime(9, 5, 30));
      // Yes to the question, then the save: it must close both the window and the chart.
      w.cmdTransfer(0)->click();
      closed = !w.isVisible();
    });
    // Deferred unloads are processed before visibility and statements are checked.
    forms::FlushUnloaded();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(!chart || !chart->isVisible());
    const QStringList calls = sent(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"));
    // Exactly one call of the transfer procedure per save.
    ASSERT_EQ(calls.size(), 1);
    // The arguments: admission, room, the transfer time as month/day/year with a 12-hour clock,
    // the user, the rate (750 with the additional bed, 1500 without), then '1'.
    EXPECT_EQ(calls[0], QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer '%1','%2','05/04/2026 09:05:30 AM',"
                                       "'1001',%3,'1'")
                            .arg(c.id, target, c.additionalBed ? QStringLiteral("750") : QStringLiteral("1500")));
    EXPECT_EQ(roomOf(c.id), target);
    EXPECT_EQ(transfers(c.id), before + 1);
    // The newest transfer row, by TransferID, holds the same rate that was sent.
    EXPECT_EQ(value(QStringLiteral("SELECT RoomRate FROM PATIENT_DATA..tbPatientRoomTransfer WHERE IDNum = ? "
                                   "ORDER BY TransferID DESC"),
                    {c.id})
                  .toDouble(),
              c.additionalBed ? 750.0 : 1500.0);
    // The maintained-room release is sent only when there was a kept room to release.
    EXPECT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room")).size(), maintained ? 1 : 0);
    if (maintained) {
      // A released kept room has status "R" and no longer counts as maintained.
      EXPECT_EQ(maintainedStatus(c.id), "R");
      EXPECT_FALSE(modGlobals::CheckMaintainedRoom(c.id));
    }
  }
}

TEST_F(RoomTransferTest, AFailingMarkLeavesTheAdmissionInItsOldRoomAndTheWindowForARetry) {
  const QString room = roomOf(kPatient);
  // The next UPDATE of the maintained-room table fails with this message, so the release fails
  // after the transfer itself has been sent.
  failAfter("UPDATE", "STATION.tbNurseMaintainedRoom", "disk full while releasing the room");
  // Only the question is expected; no success message may follow the failure.
  script().expectMessage(QStringLiteral("Are you sure you want to Transfer this patient  to Room ") +
                             modGlobals::ReadMaintainedRoom(kPatient)->OldRoomID,
                         forms::AppTitle(), vbQuestion, vbYes);
  openTransfer(kPatient, [&](frmDischargeMenu& w) {
    transferAt(w, QTime(9, 5, 30));
    w.cmdTransfer(0)->click();
    // After the failure the window stays open with its room, so the nurse can save again.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.txtNewRoom->text().isEmpty());
    w.cmdTransfer(1)->click();
  });
  // The error reported names the cause, and it is reported only once no transaction is open any
  // more.
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full")));
  EXPECT_EQ(levelWhenReported, 0);
  // Further statements succeed again before the server is read below.
  serverWell();
  // Nothing of the transfer stays: the old room, no transfer row and an unreleased kept room show
  // that the transfer and the release were undone together.
  EXPECT_EQ(roomOf(kPatient), room);
  EXPECT_EQ(transfers(kPatient), 0);
  EXPECT_EQ(maintainedStatus(kPatient), "");
}

// What another workstation does between the question and the save: the
// transfer decides on the room's beds and the patient's requests as they
// then stand.
TEST_F(RoomTransferTest, TheTransferDecidesOnTheRoomsBedsAndThePendingRequestsAsTheyStandAtTheSave) {
  const QString full = QStringLiteral(
      "Room 3F-50 has no free bed left: another patient has been moved into it. The patient was not transferred; "
      "choose another room.");
  const QString pending = QStringLiteral(
      "A request of this patient is now pending at a department: the patient cannot be transferred to another "
      "station until it is processed. The patient was not transferred.");
  // Another user moves patient 900103 into 3F-50 at the full rate of 1850.5, taking the room's
  // free bed.
  const QString takeTheBed =
      QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer '900103','3F-50','05/04/2026 09:00:00 AM','2001',1850.5,'1'");
  // Another user sends a request for 900102, which leaves it pending.
  const QString requestLab = QStringLiteral(
      "INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, Description, Quantity, "
      "RequestDate, UserID, StationID) VALUES ('TP9', '900102', 'LB', '0012', 'COMPLETE BLOOD COUNT', 1, GETDATE(), "
      "'2001', 'RR')");
  struct Case {
    const char* what;
    const char* room;
    bool additionalBed;
    // Run on another connection while the save is under way.
    QString write;  // the other workstation's, while the nurse answers the question
    QString told;   // the refusal; empty: transferred
  };
  // A taken bed refuses a normal bed but not an additional one; a new request refuses another
  // station's room but not the own station's.
  const Case cases[] = {
      {"the room's last bed taken", "3F-50", false, takeTheBed, full},
      {"an additional bed beside the taken one", "3F-50", true, takeTheBed, {}},
      {"a request sent for another station's room", "3F-50", false, requestLab, pending},
      {"a request sent for a room of the own station", "RR-20", false, requestLab, {}},
  };
  const QString oldRoom = roomOf(kFree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts over: no pending request, both patients in their starting rooms, both
    // rooms unoccupied and no transfer rows.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE ifnull(RecordStatus,'') = ''"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = '900102'"), {oldRoom});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = 'RR-03' WHERE IDNum = '900103'"));
    exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = 0 WHERE RoomID IN ('3F-50', 'RR-20')"));
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientRoomTransfer WHERE IDNum IN ('900102', '900103')"));
    const QString room = QString::fromLatin1(c.room);
    script().expectMessage(QStringLiteral("Are you sure you want to Transfer this patient  to Room ") + room,
                           forms::AppTitle(), vbQuestion, vbYes);
    // A case with no refusal expects the success message; a refusal comes as an information
    // message titled "Notification".
    if (c.told.isEmpty())
      script().expectMessage(QStringLiteral("Patient Successfully Transfered to ") + room, forms::AppTitle(), vbOK);
    else
      script().expectMessage(c.told, QStringLiteral("Notification"), forms::vbInformation, vbOK);
    bool open = false;
    QString newRoom, pendingShown;
    openTransfer(kFree, [&](frmDischargeMenu& w) {
      typeRoom(w, room);
      w.chkAdditionBeds->setChecked(c.additionalBed);
      transferAt(w, QTime(9, 5, 30));
      const QString write = c.write;
      // The other workstation is started before the save and finished after it, so its write lands
      // while this save is in progress.
      testsupport::OtherWorkstation other(*station, [write](ado::Connection& o) { o.Execute(write); });
      w.cmdTransfer(0)->click();
      other.finish();
      open = w.isVisible();
      newRoom = w.txtNewRoom->text();
      // The first processed-request cell of the chart, or empty when the window has no chart.
      pendingShown = w.Chart ? w.Chart->mshflexProcessed(1)->TextMatrix(1, 1) : QString();
      // A refused save leaves the window open, so it is cancelled here; a successful one has
      // already closed it.
      if (open) w.cmdTransfer(1)->click();
    });
    forms::FlushUnloaded();
    EXPECT_TRUE(script().verifyDone());
    if (c.told.isEmpty()) {
      EXPECT_FALSE(open);
      EXPECT_EQ(roomOf(kFree), room);
      EXPECT_EQ(transfers(kFree), 1);
      continue;
    }
    // Nothing written; the room to choose again, the chart's lists as they stand.
    EXPECT_TRUE(open);
    // The refused room is emptied, for another room to be chosen.
    EXPECT_EQ(newRoom, "");
    EXPECT_EQ(roomOf(kFree), oldRoom);
    EXPECT_EQ(transfers(kFree), 0);
    // The chart's request list shows the request the other workstation just sent.
    if (c.write == requestLab) EXPECT_EQ(pendingShown, "COMPLETE BLOOD COUNT");
  }
}

// The transfer procedure itself refuses, without any window, a room with no free bed and another
// station's room while a request is open.
TEST_F(RoomTransferTest, TheServerRefusesAFullRoomAndAnotherStationWhileRequestsArePending) {
  // 3F-50 is filled to its number of beds.
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = Beds WHERE RoomID = '3F-50'"));
  const QString call =
      QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer '900102','%1','05/04/2026 09:00:00 AM','1001',%2,'1'");
  // Runs `sql` and expects it to throw an ado::Error whose message contains `why`; a statement
  // that runs through is a test failure.
  auto refused = [&](const QString& sql, const QString& why) {
    try {
      conn->Execute(sql);
      ADD_FAILURE() << "not refused: " << sql.toStdString();
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.message().contains(why)) << e.message().toStdString();
    }
  };
  refused(call.arg(QStringLiteral("3F-50"), QStringLiteral("1850.5")), QStringLiteral("Room 3F-50 has no free bed."));
  // The refused call wrote no transfer row.
  EXPECT_EQ(transfers(kFree), 0);
  // On an additional bed the full room takes him.
  conn->Execute(call.arg(QStringLiteral("3F-50"), QStringLiteral("925.25")));
  EXPECT_EQ(roomOf(kFree), "3F-50");

  // Back to the recovery room, then a request pending: another station's room is refused, the own station's is not.
  conn->Execute(call.arg(QStringLiteral("RR-20"), QStringLiteral("2250.5")));
  addPending(kFree);
  // ICU-50 lies on another station, so the open request refuses it and the patient stays in RR-20.
  refused(call.arg(QStringLiteral("ICU-50"), QStringLiteral("8250.75")),
          QStringLiteral("The patient of admission 900102 still has requests pending at the departments"));
  EXPECT_EQ(roomOf(kFree), "RR-20");
  // RR-04 is on the own station, so the same open request does not stop this move.
  conn->Execute(call.arg(QStringLiteral("RR-04"), QStringLiteral("3500")));
  EXPECT_EQ(roomOf(kFree), "RR-04");
}

// --- The chart's openers ----------------------------------------------------------------

TEST_F(RoomTransferTest, TheChartsButtonFourAndF8OpenTheTransferForTheChartsPatient) {
  // The chart for kFree stays open while the transfer window is opened from it twice.
  frmFinal& chart = open(kFree);
  QStringList seen;
  for (int way = 0; way < 2; ++way) {
    // The handler is armed before each opening; it records the chart's admission and the transfer
    // window's admission date, then cancels.
    script().onModal(QStringLiteral("frmDischargeMenu"), [&](QWidget& w) {
      auto& transfer = static_cast<frmDischargeMenu&>(w);
      seen << transfer.Chart->txtId->text() + QLatin1Char(' ') + transfer.txtAdmDate->text();
      transfer.cmdTransfer(1)->click();
    });
    // The first pass uses button 4, the second sends F8 to the diagnosis box.
    if (way == 0)
      chart.cmdNextPatient[4]->click();
    else
      forms::SendKeys(QStringLiteral("{F8}"), chart.txtDiagnosis);
  }
  EXPECT_TRUE(script().verifyDone());
  // The button opening leaves the admission-date box empty, while the F8 opening fills it.
  EXPECT_EQ(seen, (QStringList{kFree + QLatin1Char(' '), kFree + QStringLiteral(" 05/02/2026")}));
}

}  // namespace

}  // namespace roomtransfer_test

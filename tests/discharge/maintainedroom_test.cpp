// The main window's maintained-room windows: the patient header, the room
// kept, its change (the room list or a typed room, the rate to the cent) and
// its revocation, and what the patient list then finds.

#include <QLineEdit>
#include <QTableWidget>
#include <functional>

#include "chartwindows_fixture.h"
#include "core/lookups_room.h"
#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "discharge/frmCancelMaintainedRoom.h"
#include "discharge/frmMaintainedRoom.h"
#include "support/workstation.h"

namespace maintainedroom_test {
namespace {

using dischargetest::ChartWindowsTest;
using dischargetest::kOtherPatient;
using dischargetest::kPatient;
using forms::vbExclamation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// A patient whose windows must show no room and keep Save and Revoke/Cancel off, as the cases
// below check.
const QString kFree = QStringLiteral("900102");  // its maintained room was revoked

// Adds the steps every test here repeats to the chart-window fixture: opening one of the two
// windows for a chosen patient, reading back the newest kept row, and scripting the room list's
// answer.
class MaintainedRoomTest : public ChartWindowsTest {
 protected:
  // Opens window W for patient `id` and runs `use` on it while it is shown; W picks the window:
  // frmMaintainedRoom opens the change window, any other W the revocation window.
  template <class W>
  void openFor(const QString& id, const std::function<void(W&)>& use) {
    selectPatient(id);
    // The patient list leaves the chosen patient's name for the header.
    modGlobals::PatientName = QStringLiteral("NAME OF ") + id;
    // Cleared after the patient is selected, so statements() and sent() afterwards hold only what
    // the window itself sent.
    clearLog();
    // The handler is registered before the window opens, since the window is modal and the test
    // reaches it only through the script's onModal hook, keyed by the class name.
    script().onModal(W::staticMetaObject.className(), [use](QWidget& w) { use(static_cast<W&>(w)); });
    // Chosen at compile time, so only the branch for this W is instantiated.
    if constexpr (std::is_same_v<W, frmMaintainedRoom>)
      forms::Open(core::mainwindows::frmMaintainedRoom);
    else
      forms::Open(core::mainwindows::frmCancelMaintainedRoom);
  }
  // Ordered by TransDate descending so the check sees the row the last change or revocation wrote
  // rather than an older one.
  QVariant kept(const QString& column, const QString& id) {
    return value(QStringLiteral("SELECT %1 FROM STATION..tbNurseMaintainedRoom WHERE IDNum = ? ORDER BY TransDate DESC")
                     .arg(column),
                 {id});
  }
  // The room list shown by the search button picks `room`.
  void pickFromList(const QString& room) {
    // Only registers the answer; the list opens later, when the test clicks the search button or
    // tabs out of an emptied box, and the handler then types the room into the list's search box
    // and confirms.
    script().onModal(QStringLiteral("frmRoomList"), [room](QWidget& w) {
      w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(room);
      w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
  }
};

TEST_F(MaintainedRoomTest, BothWindowsShowThePatientAndTheRoomKept) {
  startLog();
  // Read before opening, so the labels are compared with the stored row, whatever it holds.
  const auto room = modGlobals::ReadMaintainedRoom(kOtherPatient);
  ASSERT_TRUE(room);
  openFor<frmMaintainedRoom>(kOtherPatient, [&](frmMaintainedRoom& w) {
    EXPECT_EQ(w.windowTitle(), "Change Maintained Room");
    EXPECT_EQ(w.lblInfo(4)->text(), QStringLiteral("NAME OF ") + kOtherPatient);
    EXPECT_FALSE(w.lblInfo(5)->text().isEmpty());
    EXPECT_EQ(w.lblInfo(7)->text(), kOtherPatient);
    EXPECT_EQ(w.txtRoom->text(), room->OldRoomID);
    EXPECT_EQ(w.lblMaintainedRoom(2)->text(), room->Station);
    // cmdOption(1) is Exit in both windows; the later tests rely on it writing nothing.
    w.cmdOption(1)->click();
  });
  openFor<frmCancelMaintainedRoom>(kOtherPatient, [&](frmCancelMaintainedRoom& w) {
    EXPECT_EQ(w.windowTitle(), "Revoke/Cancel Maintained Room");
    EXPECT_EQ(w.lblInfo(7)->text(), kOtherPatient);
    EXPECT_EQ(w.lblMaintainedRoom(3)->text(), room->OldRoomID);
    EXPECT_EQ(w.lblMaintainedRoom(4)->text(), room->Station);
    // The demo's ward room costs 1,850.50: the cents stay.
    EXPECT_EQ(w.lblMaintainedRoom(5)->text(), "1,850.50");
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  // Viewing and leaving both windows must send neither the change nor the revocation procedure.
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Change")).isEmpty());
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Update")).isEmpty());
}

TEST_F(MaintainedRoomTest, APatientWithoutAMaintainedRoomShowsNone) {
  openFor<frmMaintainedRoom>(kFree, [&](frmMaintainedRoom& w) {
    EXPECT_EQ(w.lblInfo(7)->text(), kFree);
    EXPECT_TRUE(w.txtRoom->text().isEmpty());
    EXPECT_TRUE(w.lblMaintainedRoom(2)->text().isEmpty());
    w.cmdOption(1)->click();
  });
  openFor<frmCancelMaintainedRoom>(kFree, [&](frmCancelMaintainedRoom& w) {
    // Streaming `i` names the failing label in the failure message.
    for (int i = 3; i <= 5; ++i) EXPECT_TRUE(w.lblMaintainedRoom(i)->text().isEmpty()) << i;
    w.cmdOption(1)->click();
  });
}

TEST_F(MaintainedRoomTest, TheChangeKeepsTheRoomChosenWithItsRateToTheCentAndTheOldRoom) {
  startLog();
  struct Case {
    const char* how;  // "list", "typed", "same"
    const char* room;
  };
  // Each case starts from what the previous one saved, so order matters: "typed" leaves ICU-50
  // kept, and "same", with its empty room, then saves ICU-50 again, which is why the last rate
  // checked is ICU-50's.
  const Case cases[] = {{"list", "3F-50"}, {"typed", "ICU-50"}, {"same", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Read anew each pass, so PreviousRoomID is checked against the room kept just before this
    // save.
    const QString before = modGlobals::ReadMaintainedRoom(kPatient)->OldRoomID;
    // `*c.room` is zero only for the empty room of "same", which takes the room already kept.
    const QString room = *c.room ? QString::fromLatin1(c.room) : before;
    // The expected rate comes from the room file, so the kept rate is compared with that file's
    // and not with a literal.
    const QVariant rate = value(QStringLiteral("SELECT RoomRate FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {room});
    // Expected before the window opens, since the confirmation comes during Save inside the modal
    // handler.
    script().expectMessage(QStringLiteral("Maintained Room Successfully Updated!"), QStringLiteral("Message"), vbOK);
    openFor<frmMaintainedRoom>(kPatient, [&](frmMaintainedRoom& w) {
      if (QLatin1String(c.how) == QLatin1String("list")) {
        pickFromList(room);
        w.cmdRoom->click();
      } else if (QLatin1String(c.how) == QLatin1String("typed")) {
        w.txtRoom->clear();
        w.txtRoom->setFocus();
        // Typed key by key and confirmed with Return, as a user would, so the box's own key
        // handling takes the room.
        QTest::keyClicks(w.txtRoom, room);
        QTest::keyClick(w.txtRoom, Qt::Key_Return);
      }
      // In the "same" case nothing was touched, so the box still holds the kept room.
      EXPECT_EQ(w.txtRoom->text(), room);
      w.cmdOption(0)->click();
    });
    EXPECT_TRUE(script().verifyDone());
    // ASSERT stops the loop if a save sends no change call or more than one.
    ASSERT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room")).size(), 1);
    EXPECT_EQ(kept(QStringLiteral("OldRoomID"), kPatient).toString(), room);
    EXPECT_EQ(kept(QStringLiteral("PreviousRoomID"), kPatient).toString(), before);
    // EXPECT_DOUBLE_EQ allows only a few ulps, so a rate that lost its cents would fail here.
    EXPECT_DOUBLE_EQ(kept(QStringLiteral("RoomRate"), kPatient).toDouble(), rate.toDouble());
    // A change leaves the patient with a maintained room, unlike the revocation below.
    EXPECT_TRUE(modGlobals::CheckMaintainedRoom(kPatient));
  }
  // The rates of the two rooms chosen run to the cent.
  EXPECT_DOUBLE_EQ(kept(QStringLiteral("RoomRate"), kPatient).toDouble(), 8250.75);
}

TEST_F(MaintainedRoomTest, ExitWritesNothingAndTheRevocationAsksFirst) {
  startLog();
  openFor<frmMaintainedRoom>(kPatient, [&](frmMaintainedRoom& w) {
    // Exit follows a room pick, so even a changed box must write nothing.
    pickFromList(QStringLiteral("3F-50"));
    w.cmdRoom->click();
    w.cmdOption(1)->click();
  });
  const QString question = QStringLiteral("Are you sure you want to revoke this maintained Room?");
  script().expectMessage(question, QStringLiteral("Message"), vbQuestion, vbNo);
  bool open = false;
  openFor<frmCancelMaintainedRoom>(kPatient, [&](frmCancelMaintainedRoom& w) {
    w.cmdOption(0)->click();
    // Read right after Revoke answered No, before Exit closes the window.
    open = w.isVisible();
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(open);
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Change")).isEmpty());
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Update")).isEmpty());
  EXPECT_TRUE(modGlobals::CheckMaintainedRoom(kPatient));

  // The second opening answers Yes, then acknowledges the exclamation-style success message.
  script().expectMessage(question, QStringLiteral("Message"), vbQuestion, vbYes);
  script().expectMessage(QStringLiteral("Maintained Room Successfully REVOKE/CANCEL!"), QStringLiteral("Message"),
                         vbExclamation, vbOK);
  openFor<frmCancelMaintainedRoom>(kPatient, [&](frmCancelMaintainedRoom& w) { w.cmdOption(0)->click(); });
  EXPECT_TRUE(script().verifyDone());
  // The second argument is the value later read back as UpdatedBy, and the third the status letter
  // read back as Status.
  EXPECT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room")),
            QStringList{QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room '900101','1001','C'")});
  EXPECT_EQ(kept(QStringLiteral("Status"), kPatient).toString(), "C");
  EXPECT_EQ(kept(QStringLiteral("UpdatedBy"), kPatient).toString(), "1001");
  // The patient list's next pick finds none: its menu stays disabled.
  EXPECT_FALSE(modGlobals::CheckMaintainedRoom(kPatient));
}

// She took a room, then emptied the box: leaving it for another control opens
// the room list for another room. Leaving the window is no such leaving:
// Exit, its access key, Esc and the close box close it at once, with no list,
// no look-up and nothing written.
TEST_F(MaintainedRoomTest, ExitEscAndTheCloseBoxCloseAtOnceWithTheRoomUnchecked) {
  startLog();
  // Read once: no case may change the kept room.
  const QString before = modGlobals::ReadMaintainedRoom(kPatient)->OldRoomID;
  struct Case {
    const char* way;
    std::function<void(frmMaintainedRoom&)> leave;
  };
  const Case cases[] = {
      {"a click on Exit", [](frmMaintainedRoom& w) { QTest::mouseClick(w.cmdOption(1), Qt::LeftButton); }},
      {"Exit's access key",
       [](frmMaintainedRoom& w) {
         // Alt+E goes to the room box; the wait allows up to 2000 ms for the window to hide.
         QTest::keyClick(w.txtRoom, Qt::Key_E, Qt::AltModifier);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000));
       }},
      {"Esc", [](frmMaintainedRoom& w) { QTest::keyClick(w.txtRoom, Qt::Key_Escape); }},
      {"the close box", [](frmMaintainedRoom& w) { w.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    bool closed = false;
    QString accepted;
    openFor<frmMaintainedRoom>(kPatient, [&](frmMaintainedRoom& w) {
      // Activated so the key clicks reach the focused box.
      activate(w);
      w.txtRoom->setFocus();
      w.txtRoom->selectAll();
      // Typed in lower case; the box accepts it as ICU-50, as `accepted` shows below.
      QTest::keyClicks(w.txtRoom, QStringLiteral("icu-50"));
      QTest::keyClick(w.txtRoom, Qt::Key_Return);
      accepted = w.txtRoom->text();
      w.txtRoom->selectAll();
      // Emptying the box after a room was taken is the state in which leaving for another control
      // opens the room list.
      QTest::keyClick(w.txtRoom, Qt::Key_Backspace);
      // Cleared so statements() afterwards holds only what leaving caused.
      clearLog();
      c.leave(w);
      closed = !w.isVisible();
    });
    forms::FlushUnloaded();
    EXPECT_EQ(accepted, "ICU-50");
    EXPECT_TRUE(closed);
    // Only the window itself was shown modally, so no room list opened.
    EXPECT_EQ(script().modalWindows(), QStringList{QStringLiteral("frmMaintainedRoom")});
    EXPECT_TRUE(script().messages().isEmpty());
    // Not one statement, not even a room look-up.
    EXPECT_EQ(statements(), QStringList());
    EXPECT_EQ(modGlobals::ReadMaintainedRoom(kPatient)->OldRoomID, before);
    // Reset so the next case counts its modal windows and messages from none.
    script().reset();
  }
}

TEST_F(MaintainedRoomTest, LeavingTheRoomForAnotherControlStillChecksIt) {
  startLog();
  QString unknownStays, listed, station;
  bool open = false;
  openFor<frmMaintainedRoom>(kPatient, [&](frmMaintainedRoom& w) {
    activate(w);
    // A room the component does not know: the focus stays, without a message.
    w.txtRoom->setFocus();
    w.txtRoom->selectAll();
    QTest::keyClicks(w.txtRoom, QStringLiteral("NO-SUCH"));
    QTest::keyClick(w.txtRoom, Qt::Key_Tab);
    // focusIn(w) gives the name of the control holding the focus, compared below with the room
    // box.
    unknownStays = focusIn(w);
    // Emptied after a room was taken: the room list offers another.
    QTest::keyClicks(w.txtRoom, QStringLiteral("icu-50"));
    QTest::keyClick(w.txtRoom, Qt::Key_Return);
    w.txtRoom->selectAll();
    QTest::keyClick(w.txtRoom, Qt::Key_Backspace);
    // Scripted before the Tab that opens the list.
    pickFromList(QStringLiteral("3F-50"));
    QTest::keyClick(w.txtRoom, Qt::Key_Tab);
    listed = w.txtRoom->text();
    // The station is filled from the room picked in the list.
    station = w.lblMaintainedRoom(2)->text();
    open = w.isVisible();
    QTest::mouseClick(w.cmdOption(1), Qt::LeftButton);
  });
  EXPECT_TRUE(script().verifyDone());
  // The unknown room brought no message either.
  EXPECT_TRUE(script().messages().isEmpty());
  EXPECT_EQ(unknownStays, "txtRoom");
  EXPECT_EQ(listed, "3F-50");
  EXPECT_FALSE(station.isEmpty());
  EXPECT_TRUE(open);
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Change")).isEmpty());
}

// Another workstation revokes or changes the maintained room at the moment
// this window writes: nothing is written over it, the nurse is told who did it
// and when; the room she chose stays, the revocation window shows the room as
// it is now.
TEST_F(MaintainedRoomTest, AMaintainedRoomRevokedOrChangedAtAnotherWorkstationMeanwhileIsNotWrittenOver) {
  // The shared middle part of both notifications, telling who changed the row and when.
  const QString by = QStringLiteral(
      " at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 10:15:20 AM "
      "since it was opened here. ");
  {
    SCOPED_TRACE("revoked there, changed here");
    bool open = false;
    QString typed;
    openFor<frmMaintainedRoom>(kPatient, [&](frmMaintainedRoom& w) {
      pickFromList(QStringLiteral("3F-50"));
      w.cmdRoom->click();
      // Set up after the window loaded the room and before Save, so the row Save meets is no
      // longer the one the window read.
      testsupport::OtherWorkstation other(*station, [](ado::Connection& there) {
        there.Execute(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room '900101','2001','C'"));
      });
      script().expectMessage(QStringLiteral("The maintained room of this patient was removed") + by +
                                 QStringLiteral("Nothing was saved: the room you chose is still on screen. Close this "
                                                "window and open it again to see the maintained room as it is now."),
                             QStringLiteral("Notification"), forms::vbInformation, vbOK);
      // Save meets the other workstation's revocation and brings up the notification instead of
      // the success message.
      w.cmdOption(0)->click();
      other.finish();
      // The window stays open and keeps the room typed there.
      open = w.isVisible();
      typed = w.txtRoom->text();
      w.cmdOption(1)->click();
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(open);
    EXPECT_EQ(typed, "3F-50");
    // The row is the other workstation's revocation, with no previous room, so nothing of this
    // save reached it.
    EXPECT_EQ(kept(QStringLiteral("Status"), kPatient).toString(), "C");
    EXPECT_EQ(kept(QStringLiteral("UpdatedBy"), kPatient).toString(), "2001");
    EXPECT_TRUE(kept(QStringLiteral("PreviousRoomID"), kPatient).isNull());
  }
  {
    SCOPED_TRACE("changed there, revoked here");
    const QString question = QStringLiteral("Are you sure you want to revoke this maintained Room?");
    bool open = false;
    QString shown;
    openFor<frmCancelMaintainedRoom>(kOtherPatient, [&](frmCancelMaintainedRoom& w) {
      // 3F-50, shown at opening, is also the last argument of the other workstation's change.
      EXPECT_EQ(w.lblMaintainedRoom(3)->text(), "3F-50");
      testsupport::OtherWorkstation other(*station, [](ado::Connection& there) {
        there.Execute(
            QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room '900103','ICU-50','ICU',8250.75,'2001','3F-50'"));
      });
      // The question is answered Yes, but the notification comes instead of the success message.
      script().expectMessage(question, QStringLiteral("Message"), vbQuestion, vbYes);
      script().expectMessage(QStringLiteral("The maintained room of this patient was changed") + by +
                                 QStringLiteral("Nothing was revoked; the window now shows the maintained room as it "
                                                "is."),
                             QStringLiteral("Notification"), forms::vbInformation, vbOK);
      w.cmdOption(0)->click();
      other.finish();
      open = w.isVisible();
      // Read after the reload, so the label shows the room the other workstation kept.
      shown = w.lblMaintainedRoom(3)->text();
      w.cmdOption(1)->click();
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, "ICU-50");
    // The revocation did not go through: a room is still kept, now ICU-50.
    EXPECT_TRUE(modGlobals::CheckMaintainedRoom(kOtherPatient));
    EXPECT_EQ(kept(QStringLiteral("OldRoomID"), kOtherPatient).toString(), "ICU-50");
  }
}

TEST_F(MaintainedRoomTest, AFailingChangeIsReportedAndTheWindowStays) {
  // Makes an UPDATE of the maintained-room table fail with this message, so Save meets a server
  // error.
  failAfter("UPDATE", "STATION.tbNurseMaintainedRoom", "disk full while changing the room");
  const QString before = modGlobals::ReadMaintainedRoom(kPatient)->OldRoomID;
  bool open = false;
  openFor<frmMaintainedRoom>(kPatient, [&](frmMaintainedRoom& w) {
    pickFromList(QStringLiteral("3F-50"));
    w.cmdRoom->click();
    w.cmdOption(0)->click();
    // Read after the failed Save: the window is expected to stay open.
    open = w.isVisible();
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full")));
  // levelWhenReported must be 0 at the moment the error was shown.
  EXPECT_EQ(levelWhenReported, 0);
  // Ends the injected failure so the read below reaches the stored row.
  serverWell();
  // The failed change left the kept room as it was.
  EXPECT_EQ(modGlobals::ReadMaintainedRoom(kPatient)->OldRoomID, before);
}

// Save and Revoke/Cancel act on the maintained room the window shows: with
// none kept, or none left when the revocation's reload reads it again after
// another workstation revoked it, they are off.
TEST_F(MaintainedRoomTest, TheirActionsWaitForAMaintainedRoomShown) {
  startLog();
  struct Case {
    const char* what;
    bool cancel;
    QString id;
    bool on;
  };
  const Case cases[] = {{"change, a room kept", false, kPatient, true},
                        {"change, none kept", false, kFree, false},
                        {"revoke, a room kept", true, kPatient, true},
                        {"revoke, none kept", true, kFree, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts opposite to the expected value, so a handler that never ran fails the check.
    bool on = !c.on;
    if (c.cancel)
      openFor<frmCancelMaintainedRoom>(c.id, [&](frmCancelMaintainedRoom& w) {
        on = w.cmdOption(0)->isEnabled();
        w.cmdOption(1)->click();
      });
    else
      openFor<frmMaintainedRoom>(c.id, [&](frmMaintainedRoom& w) {
        on = w.cmdOption(0)->isEnabled();
        w.cmdOption(1)->click();
      });
    EXPECT_EQ(on, c.on);
  }

  bool on = true;
  // A placeholder the handler must overwrite, so an empty label is proven rather than assumed.
  QString shown = QStringLiteral("?");
  openFor<frmCancelMaintainedRoom>(kPatient, [&](frmCancelMaintainedRoom& w) {
    // The room is revoked elsewhere while the window shows it.
    testsupport::OtherWorkstation other(*station, [](ado::Connection& there) {
      there.Execute(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room '900101','2001','C'"));
    });
    script().expectMessage(QStringLiteral("Are you sure you want to revoke this maintained Room?"),
                           QStringLiteral("Message"), vbQuestion, vbYes);
    // Only the start of the text is matched, the rest having been checked in the previous test.
    script().expectMessageContaining(QStringLiteral("The maintained room of this patient was removed"),
                                     QStringLiteral("Notification"), vbOK);
    w.cmdOption(0)->click();
    other.finish();
    // After the reload finds no room kept, Revoke/Cancel turns off and the room label empties.
    on = w.cmdOption(0)->isEnabled();
    shown = w.lblMaintainedRoom(3)->text();
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(shown, QString());
  EXPECT_FALSE(on);
  // This window sent no revocation of its own.
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Update")).isEmpty());
}

}  // namespace

}  // namespace maintainedroom_test

// The discharge notice list and the clearance of a notice, on the demo
// station's admissions with notices each test states itself, and the way the
// main window opens them (its menu item and "merlin"), counting again after.

#include <sqlite3.h>

#include <QAction>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidgetItem>

#include "discharge_fixture.h"
#include "support/chosenlines.h"
#include "support/workstation.h"
#include "platform/agent/agent.h"
#include "platform/controls/listview.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace {

using dischargetest::DischargeTest;
using dischargetest::kNow;
using forms::vbInformation;
using forms::vbOK;

// A row of the list as the nurse reads it, with its icon's key.
struct Row {
  // The six strings read from one row: the main text, sub-items 1 to 4 and the small icon's key.
  // The defaulted equality lets EXPECT_EQ compare whole lists of rows field by field.
  QString text, room, admission, nurse, noticed, icon;
  bool operator==(const Row&) const = default;
};

// Printer for googletest, found by argument-dependent lookup in this namespace. A failed
// comparison of rows then prints each row as its six texts between bars, not as raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.text.toStdString() << " | " << r.room.toStdString() << " | " << r.admission.toStdString() << " | "
      << r.nurse.toStdString() << " | " << r.noticed.toStdString() << " | " << r.icon.toStdString() << "}";
}

// Fixture for the list and the clearance. It runs on the demo station the base fixture prepares,
// and it drives the windows through the script's modal handlers.
class NoticeTest : public DischargeTest {
 protected:
  // The base setup must run first so the connection exists. Deleting every notice means each test
  // sees only the notices it adds itself. Clearing the log keeps that deletion out of
  // statements().
  void SetUp() override {
    DischargeTest::SetUp();
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    clearLog();
  }

  // One row of the notice table. Tests fill the fields in declaration order and leave the rest at
  // their defaults, so a notice is open (status "F") unless given otherwise. Any QVariant left
  // default-constructed is null and is stored as NULL.
  struct Notice {
    QString id;
    QString status = QStringLiteral("F");
    QVariant noticed;  // Null: no notice time
    QVariant nurse;
    QVariant clearedBy, cleared, clearRemarks;
    QString remarks = QStringLiteral("For discharge after the last dose.");
  };
  // Every notice gets the same OrderedDate. The clearance test reads that value back as the order
  // time. clearedBy goes to UserID and cleared to ClearDate, the columns the clearance writes.
  void add(const Notice& n) {
    exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                        "Remarks, DischargeNurse, UserID, ClearDate, ClearRemarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {n.id, n.status, n.noticed, QStringLiteral("2026-05-04 08:30:00"), n.remarks, n.nurse, n.clearedBy, n.cleared,
          n.clearRemarks});
    // Called after each insert, so a test that starts its log before adding notices still sees
    // only what the code under test sends.
    clearLog();
  }
  // Builds the name as "Last, First Middle" by joining the admission to the master record through
  // HospNum. The result is trimmed so an empty middle name leaves no trailing blank in the
  // expected row.
  QString patientName(const QString& id) {
    return value(QStringLiteral("SELECT M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName "
                                "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                "WHERE P.IDNum = ?"),
                 {id})
        .toString()
        .trimmed();
  }

  // Opens the list as the main window does; `use` looks at it and must close it.
  core::DischargeNoticeChoice openList(const std::function<void(frmDischargeNotice&)>& use) {
    // The handler is registered before the show call, so it is in place when that call puts the
    // window up modally. The cast relies on the window registered under this name being a
    // frmDischargeNotice.
    script().onModal(QStringLiteral("frmDischargeNotice"),
                     [use](QWidget& w) { use(static_cast<frmDischargeNotice&>(w)); });
    // The returned choice carries Valid and IDNum as the list left them when it closed. Tests
    // compare both.
    return discharge::ShowDischargeNotice();
  }
  // The clearance returns nothing, so tests check it inside `use` or through the database and the
  // log afterwards.
  void openClearance(const QString& id, const std::function<void(frmClearPatient&)>& use) {
    script().onModal(QStringLiteral("frmClearPatient"), [use](QWidget& w) { use(static_cast<frmClearPatient&>(w)); });
    discharge::ShowClearPatient(id);
  }

  // Reads column 0 with Text and columns 1 to 4 with SubItem, in the order of Row's fields. The
  // icon's key comes last, as in Row.
  static QList<Row> rows(const controls::ListView& list) {
    QList<Row> out;
    for (int r = 0; r < list.ListItemCount(); ++r)
      out << Row{list.Text(r),       list.SubItem(r, 1), list.SubItem(r, 2),
                 list.SubItem(r, 3), list.SubItem(r, 4), list.SmallIcon(r)};
    return out;
  }
  // Clicks the centre of the row's visual rectangle in the viewport, so the choice takes the mouse
  // path a user's click would. ASSERT_TRUE inside this void helper only returns from the helper;
  // the calling test goes on.
  static void clickRow(controls::ListView& list, int row) {
    QTreeWidgetItem* item = list.topLevelItem(row);
    ASSERT_TRUE(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
  }

  // Runs the count procedure the main window sends after a clearance and reads its RecCount field.
  // The trailing blank is part of the statement text as it appears in the log.
  qlonglong waitingCount() {
    return conn->Execute(QStringLiteral("STATION..spRR_LoadDischargeNoticeCount "))
        ->Fields(QStringLiteral("RecCount"))
        .Value()
        .toLongLong();
  }
};

// --- The list ---------------------------------------------------------------------------------

TEST_F(NoticeTest, ListsTheNoticesOfAdmissionsStillInTheHouseNewestFirstWithTheirIcons) {
  // The log starts before the notices are added. add() clears it after each insert, so `sent`
  // holds only what the list itself sends.
  startLog();
  // An open notice with a nurse and a notice time: it is expected with the "open" icon.
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00"),
       QStringLiteral("SANTOS, ELENA")});
  // Status "P" with UserID and ClearDate set, and no nurse. It is expected first with the "clear"
  // icon and an empty Discharge Nurse column.
  add({QStringLiteral("900102"),
       QStringLiteral("P"),
       QStringLiteral("2026-05-04 09:45:00"),
       {},
       QStringLiteral("2001"),
       QStringLiteral("2026-05-04 09:50:00"),
       QStringLiteral("No charges left.")});
  // An open notice with no notice time. It is still listed, with an empty Notice Time, and sorts
  // after the timed notices.
  add({QStringLiteral("900103"), QStringLiteral("F"), {}, QStringLiteral("REYES, MARIBEL")});
  add({QStringLiteral("900104"), QStringLiteral("F"), QStringLiteral("2026-05-04 10:00:00")});  // discharged already
  add({QStringLiteral("900105"), QStringLiteral("S"), QStringLiteral("2026-05-04 10:05:00")});  // preliminary order

  QList<Row> shown;
  QStringList headings;
  QList<int> widths;
  QPixmap legendClear, legendOpen;
  // Everything is read inside the handler because the window is gone once openList returns.
  openList([&](frmDischargeNotice& w) {
    EXPECT_EQ(w.windowTitle(), "Discharge Notice");
    EXPECT_EQ(w.Label1->text(), "Discharge Notice");
    shown = rows(*w.lvwRequest);
    for (int c = 0; c < w.lvwRequest->ColumnHeaderCount(); ++c) {
      headings << w.lvwRequest->ColumnHeaderText(c);
      widths << w.lvwRequest->ColumnHeaderWidth(c);
    }
    legendClear = w.imgClear->pixmap();
    legendOpen = w.imgOpen->pixmap();
    // -1 means no row is chosen as the list opens, even though it has rows.
    EXPECT_EQ(w.lvwRequest->SelectedItem(), -1);
    w.cmdClose->click();
  });
  // Taken before the expected rows are built, so the lookups patientName makes cannot enter the
  // compared statements.
  const QStringList sent = statements();

  // Newest notice time first, with the untimed notice last. Of the five added, only three are
  // listed; the discharged admission and the "S" notice are left out. Only the notice with a
  // clearance carries "clear".
  const QList<Row> expected = {
      {patientName(QStringLiteral("900102")), QStringLiteral("RR-02"), QStringLiteral("900102"), QString(),
       QStringLiteral("5/4/2026 9:45:00 AM"), QStringLiteral("clear")},
      {QStringLiteral("DELA CRUZ, JUAN SANTOS"), QStringLiteral("RR-01"), QStringLiteral("900101"),
       QStringLiteral("SANTOS, ELENA"), QStringLiteral("5/4/2026 9:00:00 AM"), QStringLiteral("open")},
      {patientName(QStringLiteral("900103")), QStringLiteral("RR-03"), QStringLiteral("900103"),
       QStringLiteral("REYES, MARIBEL"), QString(), QStringLiteral("open")},
  };
  EXPECT_EQ(shown, expected);
  // Five headings, in the order the Row fields are read.
  EXPECT_EQ(headings, (QStringList{QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                   QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")}));
  // The widths given, widened only where a heading or a text needs more.
  EXPECT_GE(widths.value(0), 3000);
  // 2100 is the Notice Time column's given width in twips. A longer heading or text may only widen
  // it.
  EXPECT_GE(widths.value(4), 2100);
  // Columns without a given width fall back to the list's default width, again widened only when
  // needed.
  for (int c : {1, 2, 3}) EXPECT_GE(widths.value(c), controls::ListView::kDefaultColumnTwips);
  // The legend carries the list's own two pictures.
  EXPECT_EQ(legendClear.toImage(), discharge::NoticePicture(QStringLiteral("clear")).toImage());
  // Comparing images, not pixmaps, checks pixel content. The legend must match the very pictures
  // NoticePicture gives the list's icons.
  EXPECT_EQ(legendOpen.toImage(), discharge::NoticePicture(QStringLiteral("open")).toImage());
  // The two pictures differ, so the legend and the icons can tell open notices from cleared ones.
  EXPECT_NE(legendClear.toImage(), legendOpen.toImage());
  // Opening and closing the list sends one statement only, the load.
  EXPECT_EQ(sent, QStringList{QStringLiteral("STATION..spRR_LoadDischargeNotice ")});
  // The main window's count reads the same notices: the open ones of the list.
  EXPECT_EQ(waitingCount(), 2);
}

// With no notices the list shows its five headings and no rows. Select then keeps the window open
// and returns no choice.
TEST_F(NoticeTest, WithoutNoticesTheListShowsOnlyItsHeadingsAndSelectDoesNothing) {
  bool openAfterSelect = false;
  int headings = -1, rowsShown = -1;
  const core::DischargeNoticeChoice choice = openList([&](frmDischargeNotice& w) {
    headings = w.lvwRequest->ColumnHeaderCount();
    rowsShown = w.lvwRequest->ListItemCount();
    // No row exists, so Select has nothing to take; the window is read right after to show it
    // stayed open.
    w.cmdSelect->click();
    openAfterSelect = w.isVisible();
    w.cmdClose->click();
  });
  EXPECT_EQ(headings, 5);
  EXPECT_EQ(rowsShown, 0);
  EXPECT_TRUE(openAfterSelect);
  // Valid stays false and IDNum empty after Close.
  EXPECT_FALSE(choice.Valid);
  EXPECT_EQ(choice.IDNum, QString());
}

// Every way out leaves the choice as it was made, unloads the list and turns
// the main window's notice count back on; the next opening starts afresh.
TEST_F(NoticeTest, EveryWayOfClosingTheListLeavesItsChoiceAndTurnsTheNoticeCountOn) {
  // An open notice and a newer cleared one. Newest first puts the cleared notice in row 0 and the
  // open notice in row 1, which the cases below rely on.
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00")});
  add({QStringLiteral("900102"),
       QStringLiteral("P"),
       QStringLiteral("2026-05-04 09:45:00"),
       {},
       QStringLiteral("2001"),
       QStringLiteral("2026-05-04 09:50:00")});
  // Each case names itself for the trace, drives the window to its close, and gives the choice
  // expected afterwards.
  struct Case {
    const char* way;
    std::function<void(frmDischargeNotice&)> close;
    bool valid;
    QString id;
  };
  const Case cases[] = {
      {"select a clicked row",
       [](frmDischargeNotice& w) {
         // Row 1 is the older, open notice.
         clickRow(*w.lvwRequest, 1);
         w.cmdSelect->click();
       },
       true, QStringLiteral("900101")},
      {"select a cleared notice",
       [](frmDischargeNotice& w) {
         // A cleared notice can be taken as well. The list lets Select take any row.
         clickRow(*w.lvwRequest, 0);
         w.cmdSelect->click();
       },
       true, QStringLiteral("900102")},
      {"select without a row, then close",
       [](frmDischargeNotice& w) {
         // Select without a chosen row does nothing, so Close is still needed to end the case.
         w.cmdSelect->click();
         w.cmdClose->click();
       },
       false, QString()},
      {"a row chosen, then close",
       [](frmDischargeNotice& w) {
         // A clicked row is dropped when Close is used instead of Select.
         clickRow(*w.lvwRequest, 1);
         w.cmdClose->click();
       },
       false, QString()},
      {"a row chosen, then the close box",
       [](frmDischargeNotice& w) {
         clickRow(*w.lvwRequest, 1);
         // close() takes the close-box path rather than the button's, with the same outcome.
         w.close();
       },
       false, QString()},
      {"Down from the framed newest notice, then select: the one below it",
       [](frmDischargeNotice& w) {
         // The list frames row 0 as it opens. Down moves the frame and the choice to row 1.
         QTest::keyClick(w.lvwRequest, Qt::Key_Down);
         w.cmdSelect->click();
       },
       true, QStringLiteral("900101")},
      {"Space on the framed newest notice, then select: that one",
       [](frmDischargeNotice& w) {
         // Space chooses the framed row 0 without moving the frame.
         QTest::keyClick(w.lvwRequest, Qt::Key_Space);
         w.cmdSelect->click();
       },
       true, QStringLiteral("900102")},
      {"End, then select: the oldest notice",
       [](frmDischargeNotice& w) {
         // End goes to the last row, which holds the oldest notice time.
         QTest::keyClick(w.lvwRequest, Qt::Key_End);
         w.cmdSelect->click();
       },
       true, QStringLiteral("900101")},
      {"Esc", [](frmDischargeNotice& w) { QTest::keyClick(w.lvwRequest, Qt::Key_Escape); }, false, QString()},
      {"a double-click takes nothing",
       [](frmDischargeNotice& w) {
         // A double-click on a row must not take it. The window is still visible, so Close is
         // needed.
         QTreeWidgetItem* item = w.lvwRequest->topLevelItem(1);
         QTest::mouseDClick(w.lvwRequest->viewport(), Qt::LeftButton, {}, w.lvwRequest->visualItemRect(item).center());
         EXPECT_TRUE(w.isVisible());
         w.cmdClose->click();
       },
       false, QString()},
  };
  // All cases run on one fixture, so each one also checks that the previous case left nothing
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // The count timer is stopped before each opening. If it runs after the close, only the list's
    // closing can have started it.
    main().tmrNotice->stop();
    bool startedClean = false;
    bool countOffWhileOpen = false;
    const core::DischargeNoticeChoice choice = openList([&](frmDischargeNotice& w) {
      // Her keys go to the list, which has the focus as the window opens.
      w.activateWindow();
      // Keys are sent only once the window is active, so they reach the focused list.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
      // No chosen row, no choice, an empty id and both rows: each opening starts afresh, whatever
      // the previous case chose.
      startedClean =
          w.lvwRequest->SelectedItem() == -1 && !w.Valid() && w.IDNum().isEmpty() && w.lvwRequest->ListItemCount() == 2;
      // While the list is up, the main window's notice count must not run.
      countOffWhileOpen = !main().tmrNotice->isActive();
      c.close(w);
      // Every close path must hide the window before openList returns.
      EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(startedClean);
    EXPECT_TRUE(countOffWhileOpen);
    EXPECT_EQ(choice.Valid, c.valid);
    EXPECT_EQ(choice.IDNum, c.id);
    EXPECT_TRUE(main().tmrNotice->isActive());
    // The form is unloaded, not just hidden.
    EXPECT_FALSE(forms::Form<frmDischargeNotice>::isLoaded());
    // Runs between cases, before the next opening loads the list again.
    forms::FlushUnloaded();
  }
}

// Opened, the list frames the newest notice, where her keys are, and chooses
// none, so Select takes nothing; Enter on the framed notice chooses it, drawn
// chosen, and takes nothing (only Select takes a notice).
TEST_F(NoticeTest, OpenedTheListFramesTheFirstNoticeAndEnterChoosesItBeforeTakingIt) {
  // The second notice is newer, so it is row 0, the row the list frames as it opens.
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00")});
  add({QStringLiteral("900102"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:45:00")});
  bool framedAtOpening = false, openAfterSelect = false, openAfterEnter = false;
  int chosenAtOpening = 0, chosenAfterEnter = -1;
  const core::DischargeNoticeChoice choice = openList([&](frmDischargeNotice& w) {
    controls::ListView& list = *w.lvwRequest;
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    // The list, not a button, holds the focus at opening, so keys go to it.
    EXPECT_EQ(w.focusWidget(), &list);
    const QRect first = list.visualItemRect(list.topLevelItem(0));
    // The support helper checks that row 0's rectangle is drawn with the focus frame, though no
    // row is chosen.
    framedAtOpening = testsupport::FramesCurrentItem(list, first);
    chosenAtOpening = list.SelectedItem();
    // Select finds nothing chosen, and the window stays.
    w.cmdSelect->click();
    openAfterSelect = w.isVisible();
    // Enter chooses the framed row and draws it chosen, but does not take it.
    QTest::keyClick(&list, Qt::Key_Return);
    openAfterEnter = w.isVisible();
    chosenAfterEnter = list.SelectedItem();
    // Only this second Select takes row 0 and closes the window, giving the newest notice.
    w.cmdSelect->click();
  });
  EXPECT_TRUE(framedAtOpening);
  EXPECT_EQ(chosenAtOpening, -1);
  EXPECT_TRUE(openAfterSelect);
  // The streamed text explains a failure: a closed window would mean Enter took the notice itself.
  EXPECT_TRUE(openAfterEnter) << "Enter took a notice not drawn chosen";
  EXPECT_EQ(chosenAfterEnter, 0);
  EXPECT_TRUE(choice.Valid);
  EXPECT_EQ(choice.IDNum, QStringLiteral("900102"));
}

TEST_F(NoticeTest, AFailingLoadIsReportedAndTheListStaysOpen) {
  // The notices cannot be read: their table is gone.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  // The table can be dropped only through the embedded SQLite backend; any other backend stops the
  // test here.
  ASSERT_NE(backend, nullptr);
  // The embedded store holds the table under this quoted, single-dot name, which the statements
  // address as STATION..TBNURSEDISCHARGENOTICE. Once it is dropped, the list's load fails.
  ASSERT_EQ(
      sqlite3_exec(backend->session().handle(), "DROP TABLE \"STATION.TBNURSEDISCHARGENOTICE\"", nullptr, nullptr, nullptr),
      SQLITE_OK);
  // Only part of the text is matched, because the rest of the message carries the database's
  // error.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  bool open = false;
  openList([&](frmDischargeNotice& w) {
    open = w.isVisible();
    // The failed load leaves the list empty, but open for the nurse to close.
    EXPECT_EQ(w.lvwRequest->ListItemCount(), 0);
    w.cmdClose->click();
  });
  EXPECT_TRUE(open);
  // The count timer is back on after this close too.
  EXPECT_TRUE(main().tmrNotice->isActive());
  // No override cursor remains, so a failed load does not leave the busy cursor behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- The clearance ------------------------------------------------------------------------------

TEST_F(NoticeTest, AnOpenNoticeIsClearedThenListedAsClearedAndShownReadOnly) {
  startLog();
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00"),
       QStringLiteral("SANTOS, ELENA")});
  // Before a clearance, the Cleared By box shows the session's employee as "(code) name".
  const QString nurse = QStringLiteral("(%1) %2").arg(session->EmployeeCode, session->EmployeeName);
  // 1001 is the code expected in the clearance call and in the stored UserID below.
  ASSERT_EQ(session->EmployeeCode, "1001");

  // The values read from the clearance window, in the order `read` assigns them. The two flags
  // default to the opposite of the for-clearing state, so a read that never happens fails the
  // checks.
  struct Shown {
    QString hosp, adm, admDate, room, doctor, last, first, middle, noticed, ordered, dischargeNurse, remarks, by, date,
        ignore;
    bool saveEnabled = false, remarksLocked = true;
  } shown;
  // Reads every text box, the Ignore button's caption and the two state flags in one assignment,
  // so the same reader serves both openings.
  auto read = [&shown](frmClearPatient& w) {
    shown = {w.txtHospNo->text(),
             w.txtAdmNo->text(),
             w.txtAdmDate->text(),
             w.txtRoomNo->text(),
             w.txtDoctor->text(),
             w.txtSname->text(),
             w.txtFname->text(),
             w.txtMname->text(),
             w.txtNoticeDate->text(),
             w.txtOrderDate->text(),
             w.txtDischargeNurse->text(),
             w.txtRemarks->toPlainText(),
             w.txtClearedBy->text(),
             w.txtClearDate->text(),
             w.cmdIgnore->text(),
             w.cmdSave->isEnabled(),
             w.txtClearRemarks->isReadOnly()};
  };
  // The save must end with this information message, with no title.
  script().expectMessage(QStringLiteral("Patient has been cleared for discharge."), QString(), vbInformation, vbOK);
  openClearance(QStringLiteral("900101"), [&](frmClearPatient& w) {
    EXPECT_EQ(w.windowTitle(), "Clear Patient");
    EXPECT_EQ(w.lblHeading->text(), "Clear Patient for Discharge");
    read(w);
    // Typed key by key, so the apostrophes go through the box's own key handling.
    QTest::keyClicks(w.txtClearRemarks, QStringLiteral("Pt's BP ok, no 'pain'"));
    w.cmdSave->click();
  });
  const QStringList sent = statements();
  // The hospital number comes from the demo station's data for this admission.
  EXPECT_EQ(shown.hosp, "900001");
  EXPECT_EQ(shown.adm, "900101");
  EXPECT_EQ(shown.room, "RR-01");
  EXPECT_EQ(shown.last, "DELA CRUZ");
  EXPECT_EQ(shown.first, "JUAN");
  EXPECT_EQ(shown.middle, "SANTOS");
  // Only the prefix is fixed, because the doctor's name comes from the demo data. The streamed
  // text shows it on failure.
  EXPECT_TRUE(shown.doctor.startsWith(QLatin1String("DR. "))) << shown.doctor.toStdString();
  // Formatted with "General Date" from the stored admission date, so the expected text follows the
  // demo data instead of fixing it.
  EXPECT_EQ(shown.admDate,
            forms::Format(value(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum = "
                                               "'900101'")),
                          QStringLiteral("General Date")));
  EXPECT_EQ(shown.noticed, "5/4/2026 9:00:00 AM");
  EXPECT_EQ(shown.ordered, "5/4/2026 8:30:00 AM");
  EXPECT_EQ(shown.dischargeNurse, "SANTOS, ELENA");
  EXPECT_EQ(shown.remarks, "For discharge after the last dose.");
  EXPECT_EQ(shown.by, nurse);
  // Before a clearance, the clear-date box shows this text instead of a date.
  EXPECT_EQ(shown.date, "For clearing");
  // The caption reads Ignore while there is something to clear.
  EXPECT_EQ(shown.ignore, "&Ignore");
  EXPECT_TRUE(shown.saveEnabled);
  EXPECT_FALSE(shown.remarksLocked);

  // The remarks' apostrophes reach the server as backquotes.
  // The notice is read again inside the clearance's transaction.
  EXPECT_EQ(sent, (QStringList{QStringLiteral("STATION..spRR_LoadDischargeNoticePatient '900101'"),
                               QStringLiteral("BEGIN TRANSACTION"),
                               QStringLiteral("STATION..spRR_LoadDischargeNoticePatient '900101'"),
                               QStringLiteral("STATION..spRR_ClearPatientForDischarge '900101','1001','Pt`s BP ok, no "
                                              "`pain`'"),
                               QStringLiteral("COMMIT TRANSACTION")}));
  // Reads back what the clearance wrote to the notice row.
  auto held = conn->Execute(QStringLiteral(
      "SELECT UserID, ClearDate, ClearRemarks FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"));
  EXPECT_EQ(held->Fields(0).Value().toString(), "1001");
  // ClearDate is the fixture's fixed time kNow.
  EXPECT_EQ(held->Fields(1).Value().toDateTime(), kNow);
  // The apostrophes are stored as backquotes too, as sent.
  EXPECT_EQ(held->Fields(2).Value().toString(), "Pt`s BP ok, no `pain`");
  // A successful save unloads the clearance window.
  EXPECT_FALSE(forms::Form<frmClearPatient>::isLoaded());

  // Listed as cleared from now on.
  QString icon;
  // Only one notice exists, so row 0 is this one.
  openList([&](frmDischargeNotice& w) {
    icon = w.lvwRequest->SmallIcon(0);
    w.cmdClose->click();
  });
  EXPECT_EQ(icon, "clear");

  // And shown read-only, with who cleared it and when.
  openClearance(QStringLiteral("900101"), [&](frmClearPatient& w) {
    read(w);
    // The remarks box shows the stored, backquoted text.
    EXPECT_EQ(w.txtClearRemarks->toPlainText(), "Pt`s BP ok, no `pain`");
    w.cmdIgnore->click();
  });
  // Once cleared, Cleared By shows the stored code alone, without the name.
  EXPECT_EQ(shown.by, "1001");
  // The stored ClearDate, in the same format as the list's notice times.
  EXPECT_EQ(shown.date, "5/4/2026 10:15:20 AM");
  // The button becomes Close, Save is disabled and the remarks are read-only, so a cleared notice
  // cannot be cleared twice.
  EXPECT_EQ(shown.ignore, "&Close");
  EXPECT_FALSE(shown.saveEnabled);
  EXPECT_TRUE(shown.remarksLocked);
  // No notice waits any more after the only one was cleared.
  EXPECT_EQ(waitingCount(), 0);
}

TEST_F(NoticeTest, ClearingRemarksTakeAtMostThirtyCharactersTypedOrPasted) {
  startLog();
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00")});
  // Forty characters, ten more than the box takes.
  const QString forty = QStringLiteral("0123456789abcdefghijABCDEFGHIJ0123456789");
  openClearance(QStringLiteral("900101"), [&](frmClearPatient& w) {
    QTest::keyClicks(w.txtClearRemarks, forty);
    // Typing stops at thirty: only the first thirty characters are kept.
    EXPECT_EQ(w.txtClearRemarks->toPlainText(), forty.left(30));
    // A paste in the middle keeps what was there and drops what does not fit.
    w.txtClearRemarks->setPlainText(QStringLiteral("ward"));
    // Position 2 lies between "wa" and "rd". With 4 characters present and a limit of 30, room
    // remains for 26 pasted ones.
    QTextCursor at = w.txtClearRemarks->textCursor();
    at.setPosition(2);
    w.txtClearRemarks->setTextCursor(at);
    // Inserting all forty at the cursor must yield 4 + 26 = 30 characters, with "wa" still first
    // and "rd" still last.
    w.txtClearRemarks->insertPlainText(forty);
    EXPECT_EQ(w.txtClearRemarks->toPlainText().size(), 30);
    EXPECT_TRUE(w.txtClearRemarks->toPlainText().startsWith(QLatin1String("wa")));
    EXPECT_TRUE(w.txtClearRemarks->toPlainText().endsWith(QLatin1String("rd")));
    w.cmdIgnore->click();
  });
  // Ignore sends nothing.
  EXPECT_EQ(statements(), QStringList{QStringLiteral("STATION..spRR_LoadDischargeNoticePatient '900101'")});
}

// Where focus lands as the clearance opens depends on whether anything is left to clear.
TEST_F(NoticeTest, ClearPatientOpensWhereSheTypes) {
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00")});
  // What she types as the window opens, where it went, and what Enter then does.
  struct Typed {
    // The focused widget's name, the remarks afterwards, and the last name's text and read-only
    // state.
    QString focus, remarks, lastName;
    bool lastNameLocked = false;
  };
  // Opens the clearance and waits for it to become active. It then types into whatever has focus,
  // reads the result, and closes with Ignore.
  auto typeAtOpening = [this](const QString& id, const QString& keys) {
    Typed typed;
    openClearance(id, [&](frmClearPatient& w) {
      w.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
      QWidget* focus = QApplication::focusWidget();
      // "nothing" stands for no focus widget, so that case shows clearly in a failure message.
      typed.focus = focus ? focus->objectName() : QStringLiteral("nothing");
      // Keys go only where focus is; with no focus widget nothing is typed.
      if (focus) QTest::keyClicks(focus, keys);
      typed.remarks = w.txtClearRemarks->toPlainText();
      typed.lastName = w.txtSname->text();
      typed.lastNameLocked = w.txtSname->isReadOnly();
      w.cmdIgnore->click();
    });
    return typed;
  };
  // For clearing: her letters go into the clearing remarks; the name is shown only.
  Typed open = typeAtOpening(QStringLiteral("900101"), QStringLiteral("BP ok"));
  // For an open notice, the remarks box has focus.
  EXPECT_EQ(open.focus, "txtClearRemarks");
  EXPECT_EQ(open.remarks, "BP ok");
  EXPECT_EQ(open.lastName, "DELA CRUZ");
  // The name box is read-only, so a stray key there would be lost even if it had focus.
  EXPECT_TRUE(open.lastNameLocked);

  // Cleared already, or no notice: nothing to type; the focus on the button that closes it.
  exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET UserID = '2001', ClearDate = '2026-05-04 10:00:00', "
                      "ClearRemarks = 'done' WHERE IDNum = '900101'"));
  // A notice cleared at another desk, and an admission with no notice at all.
  for (const QString& id : {QStringLiteral("900101"), QStringLiteral("999999")}) {
    SCOPED_TRACE(id.toStdString());
    const Typed closed = typeAtOpening(id, QStringLiteral("x"));
    // In both cases focus is on the button that closes the window.
    EXPECT_EQ(closed.focus, "cmdIgnore");
    // The typed "x" did not land in the remarks.
    EXPECT_NE(closed.remarks, "x");
  }
}

TEST_F(NoticeTest, AnAdmissionWithoutANoticeShowsAnEmptyWindowThatClearsNothing) {
  startLog();
  // A notice with status "S" does not count as a notice to clear.
  add({QStringLiteral("900105"), QStringLiteral("S"), QStringLiteral("2026-05-04 09:00:00")});  // no notice yet
  // An unknown admission, the "S" notice and an empty id all give the same empty window.
  for (const QString& id : {QStringLiteral("999999"), QStringLiteral("900105"), QString()}) {
    SCOPED_TRACE(id.toStdString());
    // The log is cleared for each id, so every pass checks only its own statements.
    clearLog();
    openClearance(id, [&](frmClearPatient& w) {
      // Every line edit in the window is empty; the failing box's name is streamed on failure.
      for (QLineEdit* box : w.findChildren<QLineEdit*>())
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
      EXPECT_EQ(w.txtRemarks->toPlainText(), QString());
      // Save is disabled when there is nothing to clear.
      EXPECT_FALSE(w.cmdSave->isEnabled());
      w.cmdSave_Click();  // even when asked directly, nothing is sent
      EXPECT_TRUE(w.isVisible());
      w.cmdIgnore->click();
    });
    // The load is the only statement sent, with the id quoted by ado::Quote as the window sends
    // it.
    EXPECT_EQ(statements(), QStringList{QStringLiteral("STATION..spRR_LoadDischargeNoticePatient ") + ado::Quote(id)});
  }
}

// Another workstation clears the notice, or billing takes its order back,
// while this clearance begins its own transaction: nothing is written, the
// nurse reads who cleared the patient and when, and the window shows the
// notice as it now stands.
TEST_F(NoticeTest, ANoticeClearedOrTakenBackMeanwhileIsToldAndShownAsItNowStands) {
  // The full name of user 2001 from tbNurseUsers, which the first case's message must contain.
  const QString rosario =
      value(QStringLiteral("SELECT LastName || ', ' || FirstName FROM STATION..tbNurseUsers WHERE EmployeeID = '2001'"))
          .toString();
  // Each case names the other side's write, the message the nurse must get, and the clearance
  // fields the window shows after that message.
  struct Case {
    const char* what;
    const char* write;
    QString told;
    QString clearedBy, clearDate, clearRemarks;  // shown afterwards
  };
  // The first case has another desk clear the notice as user 2001. The second sets the status to
  // "S", which removes the notice from the recovery room's work.
  const Case cases[] = {
      {"cleared at another workstation",
       "STATION..spRR_ClearPatientForDischarge '900101','2001','Cleared at the desk.'",
       QStringLiteral("This patient was already cleared for discharge at another workstation by %1 (2001) on "
                      "05/04/2026 10:15:20 AM. Nothing was saved: the window now shows that clearance.")
           .arg(rosario),
       QStringLiteral("2001"), QStringLiteral("5/4/2026 10:15:20 AM"), QStringLiteral("Cleared at the desk.")},
      {"its order taken back by billing",
       "UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'S' WHERE IDNUM = '900101'",
       QStringLiteral("This discharge notice no longer waits for the recovery room: its discharge order was taken "
                      "back meanwhile. Nothing was saved."),
       {}, QStringLiteral("For clearing"), QStringLiteral("All clear")},
  };
  // Each case starts from a single open notice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00")});
    // The expected text must match exactly, including the clearer's name and code.
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    bool stillOpen = false, saveEnabled = true;
    QString by, date, remarks;
    openClearance(QStringLiteral("900101"), [&](frmClearPatient& w) {
      // Typed before Save, so the nurse has a clearance of her own under way when the other write
      // lands.
      QTest::keyClicks(w.txtClearRemarks, QStringLiteral("All clear"));
      const QString write = QString::fromLatin1(c.write);
      // Set up on a separate connection to the station just before Save, with finish called once
      // Save returns. The other write therefore lands while this clearance is under way.
      testsupport::OtherWorkstation other(*station, [write](ado::Connection& o) { o.Execute(write); });
      w.cmdSave->click();
      other.finish();
      // The window stays open after the message, showing the notice as it now stands.
      stillOpen = w.isVisible();
      saveEnabled = w.cmdSave->isEnabled();
      by = w.txtClearedBy->text();
      date = w.txtClearDate->text();
      remarks = w.txtClearRemarks->toPlainText();
      w.cmdIgnore->click();
    });
    // Checks that each expected message appeared.
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(saveEnabled);
    // When a case expects no clearer, Cleared By is not compared.
    if (!c.clearedBy.isEmpty()) EXPECT_EQ(by, c.clearedBy);
    EXPECT_EQ(date, c.clearDate);
    // If another desk cleared the notice, its remarks replace what the nurse typed. If the order
    // was taken back, her typed text stays.
    EXPECT_EQ(remarks, c.clearRemarks);
    // Comparing against nullptr checks that no override cursor is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
    // Nothing of this nurse's was written.
    EXPECT_EQ(value(QStringLiteral("SELECT ifnull(UserID, '') || ':' || ifnull(ClearRemarks, '') FROM "
                                   "STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"))
                  .toString(),
              c.clearedBy.isEmpty() ? QStringLiteral(":") : QStringLiteral("2001:Cleared at the desk."));
  }
}

TEST_F(NoticeTest, TheServerRefusesAClearanceOfNoNotice) {
  // The "S" notice is the one the server must treat as no notice.
  add({QStringLiteral("900105"), QStringLiteral("S"), QStringLiteral("2026-05-04 09:00:00")});
  struct Case {
    QString call, refusal;
  };
  // An unknown admission, the "S" notice and an empty admission number, each with the server's own
  // refusal text.
  const Case cases[] = {
      {QStringLiteral("STATION..spRR_ClearPatientForDischarge '999999','1001',''"),
       QStringLiteral("There is no discharge notice for admission 999999.")},
      {QStringLiteral("STATION..spRR_ClearPatientForDischarge '900105','1001',''"),
       QStringLiteral("There is no discharge notice for admission 900105.")},
      {QStringLiteral("STATION..spRR_ClearPatientForDischarge '','1001',''"),
       QStringLiteral("No admission number was given for the clearance.")},
  };
  // Each call must throw ado::Error with exactly that description. A call that returns instead is
  // recorded as a failure.
  for (const Case& c : cases) {
    try {
      conn->Execute(c.call);
      ADD_FAILURE() << "accepted: " << c.call.toStdString();
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.Description(), c.refusal);
    }
  }
  // The refused clearance left the "S" notice's ClearDate NULL.
  EXPECT_TRUE(
      value(QStringLiteral("SELECT ClearDate FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900105'")).isNull());
}

// --- The main window's openers -------------------------------------------------------------------

// The menu item and a double-click on "merlin" open the list, then the
// clearance of the chosen notice, then count the notices again.
TEST_F(NoticeTest, TheMainWindowListsClearsAndCountsAgain) {
  startLog();
  // The menu case clears the second admission and leaves the first waiting. The merlin case then
  // clears the first, after which no notice waits.
  add({QStringLiteral("900101"), QStringLiteral("F"), QStringLiteral("2026-05-04 09:00:00")});
  add({QStringLiteral("900103"), QStringLiteral("P"), QStringLiteral("2026-05-04 09:30:00")});
  mdiOrMenu& w = main();
  // Loads the character from the source tree's assets, so the main window has a "merlin" to
  // double-click.
  w.Agent1->Load(QStringLiteral("merlin"), testsupport::SourceDir() + QStringLiteral("/assets/characters/merlin.acs"));
  // The rest of the test needs the loaded character; without it the test stops here.
  ASSERT_TRUE(w.Merlin());

  struct Case {
    const char* how;
    QString chosen;
    bool merlinAfter;  // notices still waiting
  };
  // The cases run in this order: the second finds the first's clearance already done.
  const Case cases[] = {{"menu item", QStringLiteral("900103"), true}, {"merlin", QStringLiteral("900101"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Shown before each opening, so its hiding while the list is up can be observed.
    w.Merlin()->Show();
    clearLog();
    bool merlinHidden = false;
    // Records whether merlin is hidden while the list shows. It then chooses the row whose Adm. #
    // column holds the case's admission and takes it with Select.
    script().onModal(QStringLiteral("frmDischargeNotice"), [&](QWidget& shown) {
      auto& list = static_cast<frmDischargeNotice&>(shown);
      merlinHidden = !w.Merlin()->Visible();
      for (int r = 0; r < list.lvwRequest->ListItemCount(); ++r)
        if (list.lvwRequest->SubItem(r, 2) == c.chosen) list.lvwRequest->setSelectedItem(r);
      list.cmdSelect->click();
    });
    // The clearance opens for the admission taken from the list, and Save clears it.
    script().onModal(QStringLiteral("frmClearPatient"), [&](QWidget& shown) {
      auto& clearance = static_cast<frmClearPatient&>(shown);
      EXPECT_EQ(clearance.IDNum, c.chosen);
      clearance.cmdSave->click();
    });
    script().expectMessage(QStringLiteral("Patient has been cleared for discharge."), QString(), vbInformation, vbOK);
    // Both openers must lead to the same path: the list, the clearance, then a new count.
    if (QLatin1String(c.how) == QLatin1String("merlin"))
      w.Agent1_DblClick(QStringLiteral("merlin"));
    else
      w.findChild<QAction*>(QStringLiteral("mnuListDischargeNotice"))->trigger();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(merlinHidden);
    // The whole path, statement by statement: the list's load, the clearance's load, the
    // transaction with the re-read and the clearance, the commit, and the count again.
    EXPECT_EQ(statements(),
              (QStringList{QStringLiteral("STATION..spRR_LoadDischargeNotice "),
                           QStringLiteral("STATION..spRR_LoadDischargeNoticePatient '") + c.chosen + "'",
                           QStringLiteral("BEGIN TRANSACTION"),
                           QStringLiteral("STATION..spRR_LoadDischargeNoticePatient '") + c.chosen + "'",
                           QStringLiteral("STATION..spRR_ClearPatientForDischarge '") + c.chosen + "','1001',''",
                           QStringLiteral("COMMIT TRANSACTION"),
                           QStringLiteral("STATION..spRR_LoadDischargeNoticeCount ")}));
    // merlin's visibility follows the new count: shown while a notice still waits, hidden when
    // none does.
    EXPECT_EQ(w.Merlin()->Visible(), c.merlinAfter);
    // The count timer runs again after the whole path.
    EXPECT_TRUE(w.tmrNotice->isActive());
  }
}

}  // namespace

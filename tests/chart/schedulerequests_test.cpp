// "List of Request Entered": the station's operating-room requests with their
// counter, an empty list, the statuses that refuse a revoke, the revoke with
// its question, right, statement and reload, and a request confirmed meanwhile.

#include "chart/profile/frmScheduleRequestStatus.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "chart_fixture.h"
#include "core/rights.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "support/chosenlines.h"

namespace schedulerequests_test {
namespace {

using charttest::ChartTest;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// The revoke prompt exactly as the form shows it; expectMessage compares the whole text, so it
// must match character for character, spaces included.
const QString kSure = QStringLiteral("Are you sure you to revoke  this request?");
// The notice that follows a revoke the server accepted; the tests script it with vbExclamation and
// answer vbOK.
const QString kRevoked = QStringLiteral("Data Successfully Revoked!");

// RevokeRefusal returns the refusal text for a status, or an empty string when a revoke may go
// ahead. The cases show the status is trimmed but compared case-sensitively: "  Revoked " is
// refused, while "revoked" and "CONFIRMED" pass with an empty result, as do "Pending" and an empty
// status.
TEST(ScheduleRequestRulesTest, StatusesThatRefuseARevokeAndTheCounter) {
  const struct {
    const char* status;
    const char* refusal;
  } cases[] = {
      {"Revoked", "Can't Revoke this Request! It is already been REVOKED.."},
      {"  Revoked ", "Can't Revoke this Request! It is already been REVOKED.."},
      {"Confirmed", "Can't Revoke this Request! It is already been CONFIRMED.."},
      {" Confirmed", "Can't Revoke this Request! It is already been CONFIRMED.."},
      {"Pending", ""},
      {"", ""},
      {"CONFIRMED", ""},
      {"revoked", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chart::RevokeRefusal(QString::fromLatin1(c.status)), QLatin1String(c.refusal)) << c.status;
  // The total shown is one less than the second argument, with two spaces on each side of "out
  // of": 5 gives "1  out of  4" and 2001 gives "12  out of  2000".
  EXPECT_EQ(chart::RequestCounterText(1, 5), "1  out of  4");
  EXPECT_EQ(chart::RequestCounterText(12, 2001), "12  out of  2000");
}

class ScheduleRequestsTest : public ChartTest {
 protected:
  // Every request date is stamped relative to one fixed base time, so the order the list sorts by
  // depends neither on the demo data nor on the clock.
  void SetUp() override {
    ChartTest::SetUp();
    // The demo's requests in a known order, newest first: 900105 pending, 900101 pending, confirmed, revoked.
    const QDateTime base(QDate(2026, 5, 4), QTime(8, 0));
    // 900104 is stamped too but is never listed; the first list test shows it belongs to another
    // station.
    const struct {
      const char* admission;
      int hoursAgo;
    } order[] = {{"900105", 1}, {"900101", 2}, {"900102", 3}, {"900103", 4}, {"900104", 5}};
    for (const auto& o : order) {
      // Each date is the base minus hoursAgo hours, stored through engine::StoreDateTime: 900105
      // at one hour before the base is the newest and 900104 at five hours before is the oldest.
      exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET RequestDate = ? WHERE IDNum = ?"),
           {engine::StoreDateTime(base.addSecs(-3600LL * o.hoursAgo)), QString::fromLatin1(o.admission)});
    }
  }

  // Opens the list as the schedule tab does; `inside` works in it.
  void openList(const std::function<void(frmScheduleRequestStatus&)>& inside) {
    // Stays false if the form never opens, so the EXPECT after the call catches a list that was
    // not shown.
    bool shown = false;
    // The handler is registered before the list is shown because the form runs modally: the checks
    // in `inside` run while ShowScheduleRequestList is still waiting.
    script().onModal(QStringLiteral("frmScheduleRequestStatus"), [&](QWidget& w) {
      shown = true;
      auto& list = static_cast<frmScheduleRequestStatus&>(w);
      inside(list);
      // A form still visible after `inside` is ended through cmdPending[2] so that the modal call
      // returns; a form already hidden is left as it is.
      if (list.isVisible()) list.cmdPending[2]->click();
    });
    chart::ShowScheduleRequestList();
    EXPECT_TRUE(shown);
  }
  static QStringList column(frmScheduleRequestStatus& list, int col) {
    QStringList out;
    // Row 0 holds the column captions (column 8 reads "Status" there), so the data starts at row
    // 1.
    for (int r = 1; r < list.mshflexPending->Rows(); ++r) out << list.mshflexPending->TextMatrix(r, col);
    return out;
  }
  static void clickRow(frmScheduleRequestStatus& list, int row) {
    // Setting the row alone does not change the counter or Revoke; the form reacts to the grid's
    // Click, so the signal is emitted as a mouse click would emit it.
    list.mshflexPending->setRow(row);
    Q_EMIT list.mshflexPending->Click();
  }
  // Reads the table directly, so the result does not depend on what the form shows.
  QString statusOf(const QString& admission) {
    return text(QStringLiteral("SELECT Status FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = ?"), {admission});
  }
  QString numberOf(const QString& admission) {
    return text(QStringLiteral("SELECT RequestNum FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = ?"), {admission});
  }
};

TEST_F(ScheduleRequestsTest, TheStationsRequestsNewestFirstWithTheCounter) {
  startLog();
  openList([&](frmScheduleRequestStatus& list) {
    EXPECT_EQ(list.windowTitle(), "List of Request Entered");
    // The list is loaded by one call that carries the station code 'RR'.
    EXPECT_EQ(statements().filter(QStringLiteral("sp_ListORSchedule_Request")),
              QStringList{QStringLiteral("SCHEDULE..sp_ListORSchedule_Request 'RR'")});
    EXPECT_TRUE(list.fraPendingRequest->isVisible());
    EXPECT_TRUE(list.mshflexPending->isEnabled());
    // Another station's request is not listed.
    EXPECT_EQ(column(list, 7), (QStringList{"900105", "900101", "900102", "900103"}));
    EXPECT_EQ(column(list, 8), (QStringList{"Pending", "Pending", "Confirmed", "Revoked"}));
    EXPECT_EQ(column(list, 2).value(0), "HERNIORRHAPHY");
    EXPECT_EQ(column(list, 6).value(1), numberOf(QStringLiteral("900101")));
    EXPECT_EQ(list.mshflexPending->TextMatrix(0, 8), "Status");
    // Column 0 is narrowed to a width of 1, while column 9 is 5000 wide.
    EXPECT_EQ(list.mshflexPending->ColWidth(0), 1);
    EXPECT_EQ(list.mshflexPending->ColWidth(9), 5000);
    EXPECT_EQ(list.lblRecNum->text(), "1  out of  4");
    // cmdPending[1] is the Revoke button; it stays off until a row is chosen.
    EXPECT_FALSE(list.cmdPending[1]->isEnabled());
    // Row 3 is 900102, which is already confirmed; Revoke still comes on, because choosing a row
    // enables it and the status is checked only when Revoke is clicked.
    clickRow(list, 3);
    EXPECT_EQ(list.lblRecNum->text(), "3  out of  4");
    EXPECT_TRUE(list.cmdPending[1]->isEnabled());
  });
  // Opened again: loaded anew, Revoke disabled.
  openList([&](frmScheduleRequestStatus& list) {
    // A second opening starts over: the counter is back on the first row and Revoke is off again,
    // whatever was chosen before.
    EXPECT_EQ(list.lblRecNum->text(), "1  out of  4");
    EXPECT_FALSE(list.cmdPending[1]->isEnabled());
  });
}

TEST_F(ScheduleRequestsTest, AStationWithoutRequestsShowsAnEmptyDisabledList) {
  // Removing every 'RR' request leaves the list with no data.
  exec(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleRequest WHERE StationID = 'RR'"));
  openList([&](frmScheduleRequestStatus& list) {
    // Two rows remain: the caption row and one blank row.
    EXPECT_EQ(list.mshflexPending->Rows(), 2);
    EXPECT_TRUE(list.mshflexPending->TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(list.mshflexPending->isEnabled());
    EXPECT_FALSE(list.fraPendingRequest->isVisible());
    EXPECT_FALSE(list.cmdPending[1]->isEnabled());
  });
}

TEST_F(ScheduleRequestsTest, ConfirmedAndRevokedRequestsAreNotRevoked) {
  startLog();
  // The spaces around the status show that the form trims it, as RevokeRefusal does, before
  // refusing.
  exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = ' Revoked ' WHERE IDNum = '900103'"));
  openList([&](frmScheduleRequestStatus& list) {
    clickRow(list, 3);
    // The expected message is queued before the click because the message box is modal; the
    // scripted vbOK answers it.
    script().expectMessage(QStringLiteral("Can't Revoke this Request! It is already been CONFIRMED.."),
                           QStringLiteral("Message"), vbExclamation, vbOK);
    list.cmdPending[1]->click();
    // Row 4 is 900103, set to ' Revoked ' above.
    clickRow(list, 4);
    script().expectMessage(QStringLiteral("Can't Revoke this Request! It is already been REVOKED.."),
                           QStringLiteral("Message"), vbExclamation, vbOK);
    list.cmdPending[1]->click();
  });
  // Neither refusal reached the revoke call.
  EXPECT_TRUE(statements().filter(QStringLiteral("sp_Revoke")).isEmpty());
}

TEST_F(ScheduleRequestsTest, RevokeAsksSendsUnderTheLoggedInNurseAndReloads) {
  startLog();
  // The request number is read before the list opens, because the revoke call must carry it.
  const QString number = numberOf(QStringLiteral("900101"));
  openList([&](frmScheduleRequestStatus& list) {
    clickRow(list, 2);
    // No: nothing.
    script().expectMessage(kSure, QStringLiteral("Message"), vbQuestion, vbNo);
    list.cmdPending[1]->click();
    EXPECT_TRUE(statements().filter(QStringLiteral("sp_Revoke")).isEmpty());
    EXPECT_TRUE(list.cmdPending[1]->isEnabled());

    // Yes: revoked under the logged-in nurse, the list reloaded from its first row.
    clearLog();
    // The log was cleared just before this line, so the checks below count only what the Yes
    // answer sends.
    script().expectMessage(kSure, QStringLiteral("Message"), vbQuestion, vbYes);
    script().expectMessage(kRevoked, QStringLiteral("Message"), vbExclamation, vbOK);
    list.cmdPending[1]->click();
    // The call carries the request number, the admission and '1001', the employee the test treats
    // as logged in.
    EXPECT_EQ(statements().filter(QStringLiteral("sp_Revoke")),
              QStringList{QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request '%1','900101','1001'").arg(number)});
    // Exactly one reload follows the revoke.
    EXPECT_EQ(statements().filter(QStringLiteral("sp_ListORSchedule_Request")).size(), 1);
    // After the reload, row 2 reads Revoked, and the list is back on its first row with nothing
    // chosen.
    EXPECT_EQ(column(list, 8), (QStringList{"Pending", "Revoked", "Confirmed", "Revoked"}));
    EXPECT_EQ(list.lblRecNum->text(), "1  out of  4");
    EXPECT_FALSE(list.cmdPending[1]->isEnabled());
  });
  // The status and RevokedBy are read from the table after the form has closed.
  EXPECT_EQ(statusOf(QStringLiteral("900101")), "Revoked");
  EXPECT_EQ(text(QStringLiteral("SELECT RevokedBy FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = '900101'")),
            "1001");
}

TEST_F(ScheduleRequestsTest, ANurseWithoutTheRightToScheduleCannotRevoke) {
  startLog();
  // Employee 1001's rights are rewritten without the right that core::Refusal::ScheduleOperation
  // refers to.
  exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '1|2|3|' WHERE EmployeeID = '1001'"));
  openList([&](frmScheduleRequestStatus& list) {
    clickRow(list, 1);
    // The question comes first; the right is checked only after Yes, and the refusal then shows in
    // a "Notification" box.
    script().expectMessage(kSure, QStringLiteral("Message"), vbQuestion, vbYes);
    script().expectMessage(core::Refusal::ScheduleOperation, QStringLiteral("Notification"), vbInformation, vbOK);
    list.cmdPending[1]->click();
  });
  EXPECT_TRUE(statements().filter(QStringLiteral("sp_Revoke")).isEmpty());
  // The request stays Pending.
  EXPECT_EQ(statusOf(QStringLiteral("900105")), "Pending");
}

TEST_F(ScheduleRequestsTest, ARequestConfirmedMeanwhileIsReportedAndTheListShowsIt) {
  openList([&](frmScheduleRequestStatus& list) {
    clickRow(list, 1);
    // The operating room confirms it while the list is open.
    exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = 'Confirmed' WHERE IDNum = '900105'"));
    // The status was changed under the open form, so the form's own row still reads Pending when
    // Revoke is pressed.
    script().expectMessage(kSure, QStringLiteral("Message"), vbQuestion, vbYes);
    script().expectMessageContaining(QStringLiteral("confirmed by the operating room"), QStringLiteral("Notification"),
                                     vbInformation, vbOK);
    list.cmdPending[1]->click();
    // verifyDone must hold; as its message states, a success notice here counts as wrong.
    EXPECT_TRUE(script().verifyDone()) << "no success notice";
    // The list is reloaded after the report and shows the new status.
    EXPECT_EQ(column(list, 8).value(0), "Confirmed");
    // The refused revoke leaves no transaction open.
    EXPECT_EQ(conn->TransactionLevel(), 0);
  });
  EXPECT_EQ(statusOf(QStringLiteral("900105")), "Confirmed");
}

// The arrow keys choose the request they leave her on as a click does, also
// where they cannot move: Revoke comes on and acts on it, and it alone shows
// as chosen; opened, the list shows none and Revoke waits, and her keys move
// from the first request, framed as current.
TEST_F(ScheduleRequestsTest, TheArrowKeysChooseARequestThatRevokeTakes) {
  startLog();
  const QString number = numberOf(QStringLiteral("900105"));
  openList([&](frmScheduleRequestStatus& list) {
    controls::FlexGrid& grid = *list.mshflexPending;
    // HighlightedRows lists the rows drawn as chosen; a freshly opened list has none.
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{});
    EXPECT_FALSE(list.cmdPending[1]->isEnabled());
    // Up from no choice cannot move the cursor, yet it still chooses row 1.
    QTest::keyClick(grid.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{1});
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    // Two Down presses move from row 1 to row 3, which is 900102.
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{3});
    EXPECT_TRUE(list.cmdPending[1]->isEnabled());
    script().expectMessage(QStringLiteral("Can't Revoke this Request! It is already been CONFIRMED.."),
                           QStringLiteral("Message"), vbExclamation, vbOK);
    // Revoke acts on the row the keys left, so the CONFIRMED refusal shows.
    list.cmdPending[1]->click();
    EXPECT_TRUE(script().verifyDone());

    // Ctrl+Home goes to the first row, and Up there cannot move but chooses that row again.
    QTest::keyClick(grid.view(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grid.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{1});
    script().expectMessage(kSure, QStringLiteral("Message"), vbQuestion, vbYes);
    script().expectMessage(kRevoked, QStringLiteral("Message"), vbExclamation, vbOK);
    list.cmdPending[1]->click();
    EXPECT_TRUE(script().verifyDone());
    // The revoke carries 900105's request number, read before the list opened.
    EXPECT_EQ(statements().filter(QStringLiteral("sp_Revoke")),
              QStringList{QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request '%1','900105','1001'").arg(number)});
    // Read again after the revocation: nothing chosen.
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{});
    // The reload clears the choice, so Revoke is off again.
    EXPECT_FALSE(list.cmdPending[1]->isEnabled());
  });
}

}  // namespace
}  // namespace schedulerequests_test

// Post and the hidden Save of the returns window: one credit memo number for
// every ready row, the stock card, the log-book mark, the notices, the bill
// adjustments and the slip; the validation and supervisor loops; a failure
// that leaves nothing behind, and a print that fails after the posting; a
// return that another station made meanwhile is refused, by the posting and
// by the stock card procedure itself.
#include <sqlite3.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>

#include "core/frmReportMedicationsheet.h"
#include "core/report.h"
#include "core/validation.h"
#include "pharmacy/returnposting.h"
#include "platform/engine/engine.h"
#include "platform/report/reportview.h"
#include "returns_fixture.h"
#include "support/base.h"
#include "support/workstation.h"

namespace returns_posting_test {
namespace {

using returnstest::ReturnsTest;
namespace col = returns::col;

// Admission number that every test opens the window for and posts under. The expected statements
// and queries below look for '900101' because of it.
const QString kAdmission = QStringLiteral("900101");

// Adds patient context to ReturnsTest, plus helpers for the rest of the posting. They script the
// user-validation dialog and the slip viewer, make the embedded database fail on purpose, and
// query what a posting wrote.
class PostingTest : public ReturnsTest {
 protected:
  // Runs after the base SetUp, so the components already exist when the patient globals and
  // program folder are set.
  void SetUp() override {
    ReturnsTest::SetUp();
    modGlobals::IDNum = kAdmission;
    modGlobals::PatientType = QStringLiteral("I");
    // The slip report is looked up under the program folder. The print-failure test points it at a
    // missing folder and expects a message naming CMSlip.rpt.
    modGlobals::SetProgramFolder(testsupport::SourceDir());
    // The demo hospital asks for a supervisor and a reason; the tests that need them turn them on.
    modGlobals::IsAllowSupervisorCodeForCancellationOfCharges = false;
    modGlobals::IsAllowEntryOfReasonForCancellation = false;
  }
  void TearDown() override {
    // Puts the folder back before the base TearDown, so a test that changed it cannot leak into
    // the next test.
    modGlobals::SetProgramFolder(QString());
    ReturnsTest::TearDown();
  }

  // Queues a handler for the next user-validation dialog. It must be queued before the click that
  // opens the dialog, because the dialog runs modally inside that click. PostOrCancel() is
  // expected to be 1 on this path. The reason goes into the remarks box, and the tests find it on
  // the stock card, the bill adjustment and the slip.
  void validateAs(const QString& user, const QString& code, const QString& reason = QString()) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      auto& v = static_cast<frmTransaction_UserValidation&>(w);
      EXPECT_EQ(v.PostOrCancel(), 1);
      v.txtUserID->setText(user);
      v.txtAccessCode->setText(code);
      v.txtRemarks->setPlainText(reason);
      v.cmdOK->click();
    });
  }
  // Rejecting the dialog counts as a refusal: the window then asks whether to go on, as the loop
  // test scripts.
  void cancelValidation() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { static_cast<QDialog&>(w).reject(); });
  }
  // The slip shown after the posting, as text.
  void expectSlip(QString* text) {
    // Checks the viewer's title, renders the report to text when a target is given, and closes the
    // viewer so the modal call returns. A null pointer just dismisses the slip.
    script().onModal(QStringLiteral("frmReportMedicationsheet"), [text](QWidget& w) {
      auto& v = static_cast<frmReportMedicationsheet&>(w);
      EXPECT_EQ(v.windowTitle(), QStringLiteral("Reprint Credit Memo Slip"));
      if (text) *text = v.CRViewer1->report()->renderText();
      v.close();
    });
  }
  // Runs raw SQL on the embedded SQLite session underneath the connection, so it does not go
  // through the connection's own statement path. It is used only to create and drop a temporary
  // trigger. The assertion requires the embedded backend.
  void failWhen(const QString& trigger) {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), trigger.toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  // scalar() converts to int, so a NULL result (for example a sum over no rows) reads as 0.
  int count(const QString& sql) { return scalar(sql).toInt(); }
  // The next credit-memo number. Before any posting it is 101, matching the CM000101 the window
  // shows.
  int counter() { return count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvSlipCounter")); }
  // Counts the stock card lines filed under one memo number.
  int memoLines(const QString& memo) {
    return count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = '%1'").arg(memo));
  }
  // Filters the statements recorded since the last startLog/clearLog by prefix, ignoring case and
  // leading spaces, and keeps their order. value(0) is therefore the first match. The log-book
  // update is logged with a leading space, which is why the text is trimmed.
  QStringList matching(const QString& start) const {
    QStringList out;
    for (const QString& s : statements())
      if (s.trimmed().startsWith(start, Qt::CaseInsensitive)) out << s;
    return out;
  }

  // Three rows: two ready, one from the other slip.
  frmReturn& entered(bool csr = false) {
    // CSR mode enters two items from slip CS260044, which post under 'CC' at location 21. The
    // default mode enters three items across slips PH260101 and PH260118.
    frmReturn& w = open(csr, kAdmission);
    if (csr) {
      enterRow(w, QStringLiteral("000501"), QStringLiteral("CS260044"), QStringLiteral("4"));
      enterRow(w, QStringLiteral("000503"), QStringLiteral("CS260044"), QStringLiteral("5"));
    } else {
      enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("2"));
      enterRow(w, QStringLiteral("000104"), QStringLiteral("PH260118"), QStringLiteral("1"));
      enterRow(w, QStringLiteral("000113"), QStringLiteral("PH260118"), QStringLiteral("1.5"));
    }
    return w;
  }
};

// After a posting the window loads again: its grid comes back as it first
// opened, the columns as wide as then and all in sight beside the vertical
// scroll bar that its thirty rows need on a laptop's screen.
TEST_F(PostingTest, AfterAPostingTheGridComesBackAsItFirstOpened) {
  // The form is sized before open() runs Form_Load, so the first layout is made at 1280x600. This
  // is the width the later comparison relies on.
  forms::Form<frmReturn>::instance().resize(1280, 600);
  frmReturn& w = open(false, kAdmission);
  QTableView* view = w.flexMSEntry->view();
  // Events are processed first, so any pending layout has been applied before the widths are read.
  auto widths = [&] {
    QCoreApplication::processEvents();
    QStringList out;
    for (int c = 0; c < w.flexMSEntry->Cols(); ++c) out << QString::number(w.flexMSEntry->ColWidth(c));
    return out;
  };
  const QStringList first = widths();
  // Precondition: the vertical bar must be showing, or the check that the columns fit beside it
  // proves nothing.
  ASSERT_TRUE(view->verticalScrollBar()->isVisible());
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("2"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expectSlip(nullptr);
  // The validation and slip handlers are queued before this click, because both dialogs open
  // modally inside it.
  w.cmdPrintSave->click();
  ASSERT_EQ(memoLines(QStringLiteral("CM000101")), 1);
  EXPECT_EQ(widths(), first);
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

TEST_F(PostingTest, ReadyRowsGoUnderOneMemoAndTheCounterMovesOnce) {
  // Logging starts before entry; clearLog afterwards drops the lookup statements, so only the
  // posting's statements are matched.
  startLog();
  frmReturn& w = entered();
  ASSERT_TRUE(w.cmdPrintSave->isEnabled());
  clearLog();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("PATIENT'S ALLERGY; NOT GIVEN"));
  QString slip;
  expectSlip(&slip);
  w.cmdPrintSave->click();

  // All three rows share one memo number.
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 3);
  // The counter moves from 101 to 102 once for the whole posting, not once per row.
  EXPECT_EQ(counter(), 102);
  // The stock came back: 58 + 2 vials.
  EXPECT_EQ(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '000103' AND LocationID = '20'")),
            60);
  // Returns are written as negative quantities with TransType 'C'. The doubled quote is the SQL
  // escape of the apostrophe in the reason.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM000101' "
                                 "AND TransType = 'C' AND Quantity < 0 AND UserID = '1001' AND RevenueID = 'PC' "
                                 "AND LocationID = '20' AND Remarks = 'PATIENT''S ALLERGY; NOT GIVEN'")),
            3);
  // The mark sets StationID 'RR' on the log-book row that matches admission, revenue code, item
  // and charge slip.
  EXPECT_EQ(matching(QStringLiteral("Update STATION..tbNurseLogBook")).value(0),
            QStringLiteral(" Update STATION..tbNurseLogBook  Set StationID = 'RR'  Where IDNum = '900101'  and "
                           "RevenueID = 'PC' and ItemID = '000103'  and ReferenceNum = 'PH260101';"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'RR'")), 3);
  // One notice per row, in row order.
  const QStringList notices = matching(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"));
  ASSERT_EQ(notices.size(), 3);
  // The amount 840 is 2 vials at 420.00 each, the price that the quantity test's 1.23 → 516.60
  // also shows.
  EXPECT_EQ(notices[0], QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile '") +
                            modGlobals::PatientRecord->HospitalNumber +
                            QStringLiteral("','900101','PC','000103',2,2,840,'PH260101','CM000101','','1001','RR'"));
  const QStringList adjustments = matching(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"));
  ASSERT_EQ(adjustments.size(), 3);
  // The third adjustment is for row 3: 1.5 × 165.00 = 247.5. The reason is quoted and escaped as
  // on the stock card.
  EXPECT_EQ(adjustments[2], QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo '900101','PC','000113',247.5,'',"
                                           "1.5,'CM000101','PATIENT''S ALLERGY; NOT GIVEN'"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'CM000101' AND "
                                 "Remarks = 'PATIENT''S ALLERGY; NOT GIVEN'")),
            3);
  // The slip of the memo with its three items, then the window starts over on the next number.
  EXPECT_TRUE(slip.contains(QStringLiteral("CM000101"))) << slip.toStdString();
  EXPECT_TRUE(slip.contains(QStringLiteral("ZINACEF 750 MG VIAL")));
  EXPECT_TRUE(slip.contains(QStringLiteral("LACTATED RINGER'S 1 L BOTTLE")));
  EXPECT_TRUE(slip.contains(QStringLiteral("PATIENT'S ALLERGY; NOT GIVEN")));
  // The header shows the next number with a leading space, the grid is empty, and Post stays off
  // until a row is ready.
  EXPECT_EQ(header(w, 5), QStringLiteral(" CM000102"));
  EXPECT_EQ(cell(w, 1, col::Code), QString());
  EXPECT_FALSE(w.cmdPrintSave->isEnabled());
}

// With the supervisor's approval asked for, the reason the nurse typed is
// still what the bill, the stock card and the memo record (the supervisor's
// dialog leaves its own word in the shared remarks); the memo names who
// dispensed, as its reprint does.
TEST_F(PostingTest, TheReasonTypedAndWhoDispensedGoOnTheMemoWhenASupervisorApproves) {
  // Turned on after SetUp switched it off, so this test meets the supervisor dialog.
  modGlobals::IsAllowSupervisorCodeForCancellationOfCharges = true;
  frmReturn& w = entered();
  clearLog();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("PATIENT REFUSED THE DOSE"));
  // The first option approves: the bill then records 2001 as the supervisor.
  script().onModal(QStringLiteral("frmSupervisorAccessCode"), [](QWidget& s) {
    auto& d = static_cast<frmSupervisorAccessCode&>(s);
    d.txtUserID->setText(QStringLiteral("2001"));
    d.txtAccessCode->setText(QStringLiteral("super"));
    d.cmdOption(0)->click();
  });
  QString slip;
  expectSlip(&slip);
  w.cmdPrintSave->click();
  // Every queued dialog handler was used, so the supervisor dialog really appeared.
  EXPECT_TRUE(script().verifyDone());

  // The supervisor is recorded, but the remarks keep the nurse's reason.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'CM000101' AND "
                                 "SupervisorID = '2001' AND Remarks = 'PATIENT REFUSED THE DOSE'")),
            3);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM000101' "
                                 "AND Remarks = 'PATIENT REFUSED THE DOSE'")),
            3);
  EXPECT_TRUE(slip.contains(QStringLiteral("Reason: PATIENT REFUSED THE DOSE"))) << slip.toStdString();
  EXPECT_FALSE(slip.contains(QStringLiteral("Allowed"))) << slip.toStdString();
  // The name is built with SQLite's || concatenation, as "Last, First".
  const QString nurse =
      scalar(
          QStringLiteral("SELECT LastName || ', ' || FirstName FROM STATION..tbNurseUsers WHERE EmployeeID = '1001'"))
          .toString();
  // Without a name the contains check below would pass on "Dispensed by: " alone.
  ASSERT_FALSE(nurse.isEmpty());
  EXPECT_TRUE(slip.contains(QStringLiteral("Dispensed by: ") + nurse)) << slip.toStdString();
  EXPECT_FALSE(slip.contains(QStringLiteral("INITIAL"))) << slip.toStdString();
}

TEST_F(PostingTest, AUsedNumberIsPassedOverAndSuppliesGoAsCC) {
  startLog();
  // CSR entry: two supply rows on CS260044.
  frmReturn& w = entered(true);
  // Another station posted CM000101 since the window showed it.
  conn->Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (IDNum, ItemId, Quantity, CreditMemoNum, "
                               "LocationID, TransType) VALUES ('900102', '000101', -1, 'CM000101', '20', 'C')"));
  // The other station's row was inserted before clearLog, so its statement is not among those
  // checked.
  clearLog();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  // CM000101 already has a stock card line, so the posting skips to CM000102. The counter then
  // moves past both numbers, ending at 103.
  EXPECT_EQ(memoLines(QStringLiteral("CM000102")), 2);
  EXPECT_EQ(counter(), 103);
  // Every mark, notice and bill-adjustment statement of a CSR posting carries 'CC' and never 'PC'.
  for (const QString& s : statements()) {
    if (s.contains(QStringLiteral("tbNurseLogBook")) || s.contains(QStringLiteral("CommunicationFile")) ||
        s.contains(QStringLiteral("tbBillAdjustInfo")))
      EXPECT_TRUE(s.contains(QStringLiteral("'CC'")) && !s.contains(QStringLiteral("'PC'"))) << s.toStdString();
  }
  // Supplies are filed at location 21 under 'CC', unlike the pharmacy rows at location 20.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM000102' "
                                 "AND LocationID = '21' AND RevenueID = 'CC'")),
            2);
  // No reason: '' to the bill and no remarks update.
  EXPECT_TRUE(matching(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo")).value(0).endsWith(QStringLiteral(",'CM000102',''")));
  // No reason was typed, so no statement rewrites stock card remarks after the lines are written.
  EXPECT_TRUE(matching(QStringLiteral("Update INVENTORY..tbInvStockcard")).isEmpty());
}

TEST_F(PostingTest, TwoStationsPostingAtOnceTakeTwoNumbers) {
  frmReturn& w = entered();
  // Another station draws CM000101 and is still writing its return when this one posts.
  testsupport::OtherWorkstation other(*station, [](ado::Connection& second) {
    second.Execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (IDNum, ItemId, Quantity, CreditMemoNum, "
                       "LocationID, TransType) VALUES ('900102', '000101', -1, 'CM000101', '20', 'C')"));
    second.Execute(QStringLiteral("UPDATE INVENTORY..tbInvSlipCounter SET CreditMemo = CreditMemo + 1"));
  });
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  // Called after the click, so the two writes overlap the posting.
  other.finish();
  // Each station took its own number: one line under CM000101 and three under CM000102. The
  // counter was bumped once by each, so it ends at 103.
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 1);
  EXPECT_EQ(memoLines(QStringLiteral("CM000102")), 3);
  EXPECT_EQ(counter(), 103);
}

TEST_F(PostingTest, WithoutDirectReturnsOnlyTheNoticesAreWritten) {
  // Written to the setup table and then read through LoadSettings, as the program reads it at
  // start.
  conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('NoDirectReturnSupplies', '1')"));
  modGlobals::LoadSettings();
  // Forced off again after LoadSettings, so the run meets no supervisor dialog whatever the
  // settings hold.
  modGlobals::IsAllowSupervisorCodeForCancellationOfCharges = false;
  frmReturn& w = entered();
  // Taken after entry, so the lookups made during entry don't affect the comparison.
  const int stockLines = count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("EXPIRED"));
  // No slip handler is queued, since none is shown in this mode.
  w.cmdPrintSave->click();  // no slip
  // No stock card line, no bill adjustment and no mark are written. Only the notice table gets the
  // three rows.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard")), stockLines);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCreditMemoNotice WHERE CreditMemoNum = "
                                 "'CM000101' AND RevenueID = 'PC' AND UserID = '1001'")),
            3);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'CM000101'")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'RR'")), 0);
  // The number is still drawn and the counter moves, so the next memo shows CM000102.
  EXPECT_EQ(counter(), 102) << "the number is used";
  EXPECT_EQ(header(w, 5), QStringLiteral(" CM000102"));
}

TEST_F(PostingTest, ARowWithoutQuantityIsAskedAbout) {
  frmReturn& w = open(false, kAdmission);
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("1"));
  // Row 2 gets an item but Enter is never pressed on a quantity, so the row stays not ready.
  pickNext(QStringLiteral("000107"), QStringLiteral("PH260101"));
  enter(w);  // row 2: item, no quantity
  const QString question = QStringLiteral(
      "Row 2 can't be saved. Please enter the quantity to be returned. Do you want to enter the quantity now?");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // Yes goes back to the entry: nothing is posted and the counter stays at 101.
  script().expectMessage(question, QStringLiteral("Confirmation"), forms::vbCritical, forms::vbYes);
  w.cmdPrintSave->click();
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 0);
  EXPECT_EQ(counter(), 101);

  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // No skips row 2 and posts the ready row alone under CM000101.
  script().expectMessage(question, QStringLiteral("Confirmation"), forms::vbCritical, forms::vbNo);
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 1);
}

// The quantity returned as she types it, key by key into the box: a second
// point is refused as she types it, so the cell holds the number that the
// amount is made of and the memo credits.
TEST_F(PostingTest, TheQuantityTypedIsTheNumberPosted) {
  frmReturn& w = open(false, kAdmission);
  // Each case gives the item, the slip, the keys typed, what the box and cell must then hold, and
  // the amount shown.
  const struct {
    const char *item, *slip, *keys, *cell, *amount;
  } rows[] = {
      {"000103", "PH260101", "1.2.3", "1.23", "516.60"},  // ZINACEF 750 MG VIAL at 420.00
      {"000104", "PH260118", "1.5", "1.5", "277.50"},
      {"000113", "PH260118", "1..5", "1.5", "247.50"},
      {"000106", "PH260118", ".5.", ".5", "182.50"},
      {"000107", "PH260101", "..", ".", ".00"},  // no number: the row is not ready
  };
  // r counts from 1 because grid row 0 is the header, so case r lands in grid row r.
  for (int r = 1; r <= 5; ++r) {
    const auto& row = rows[r - 1];
    SCOPED_TRACE(row.keys);
    pickNext(QString::fromLatin1(row.item), QString::fromLatin1(row.slip));
    enter(w);
    ASSERT_EQ(w.flexMSEntry->Col(), col::QtyReturned);
    // Each character is sent as a key press with its upper-case code and its own text, as the
    // fixture's type() does.
    type(w, QString::fromLatin1(row.keys));
    EXPECT_EQ(w.txtEntry->text(), QString::fromLatin1(row.cell));
    enter(w);
    EXPECT_EQ(cell(w, r, col::QtyReturned), QString::fromLatin1(row.cell));
    EXPECT_EQ(cell(w, r, col::Amount), QString::fromLatin1(row.amount));
    // Only the row with no number fails IsRowReady.
    EXPECT_EQ(w.IsRowReady(r), r < 5);
  }
  const QString question = QStringLiteral(
      "Row 5 can't be saved. Please enter the quantity to be returned. Do you want to enter the quantity now?");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // No posts the four ready rows and leaves row 5 out.
  script().expectMessage(question, QStringLiteral("Confirmation"), forms::vbCritical, forms::vbNo);
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  ASSERT_TRUE(script().verifyDone());
  // The memo credits each number as the cell showed it.
  EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ItemID || ':' || Quantity || ':' || Amount, ' ') FROM (SELECT * "
                                  "FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'CM000101' ORDER BY ItemID)"))
                .toString(),
            QStringLiteral("000103:1.23:516.6 000104:1.5:277.5 000106:0.5:182.5 000113:1.5:247.5"));
  // The stock card holds negatives, so they are negated back to the quantities typed.
  EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ItemID || ':' || -Quantity, ' ') FROM (SELECT * FROM "
                                  "INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM000101' ORDER BY ItemID)"))
                .toString(),
            QStringLiteral("000103:1.23 000104:1.5 000106:0.5 000113:1.5"));
}

TEST_F(PostingTest, ValidationAndSupervisorLoops) {
  // The message text includes the \r\n, so the scripted message must match it exactly.
  const QString again = QStringLiteral(
      "Selected transaction(s) will not be saved. \r\nAre you sure you want to return this medicine(s)?");
  const QString supervisorAgain = QStringLiteral(
      "Selected transaction(s) will not be saved. \r\nAre you sure you want to save/continue this transaction(s)?");
  frmReturn& w = entered();
  // Cancelled, then No: nothing.
  cancelValidation();
  script().expectMessage(again, QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbNo);
  w.cmdPrintSave->click();
  // A user without the right to the returns counts as refused; Yes asks again.
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  script().expectMessage(again, QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbYes);
  cancelValidation();
  script().expectMessage(again, QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbNo);
  w.cmdPrintSave->click();
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 0);

  // The supervisor's approval: refused, then No.
  modGlobals::IsAllowSupervisorCodeForCancellationOfCharges = true;
  // Validation passes, the supervisor dialog is rejected, and its own question gets No: nothing is
  // posted.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().onModal(QStringLiteral("frmSupervisorAccessCode"), [](QWidget& s) { static_cast<QDialog&>(s).reject(); });
  script().expectMessage(supervisorAgain, QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbNo);
  w.cmdPrintSave->click();
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 0);
  // Yes, then the supervisor: the bill records him.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().onModal(QStringLiteral("frmSupervisorAccessCode"), [](QWidget& s) { static_cast<QDialog&>(s).reject(); });
  // Yes opens the supervisor dialog again. The second handler approves as 2001, and the posting
  // goes on to the slip.
  script().expectMessage(supervisorAgain, QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbYes);
  script().onModal(QStringLiteral("frmSupervisorAccessCode"), [](QWidget& s) {
    auto& d = static_cast<frmSupervisorAccessCode&>(s);
    d.txtUserID->setText(QStringLiteral("2001"));
    d.txtAccessCode->setText(QStringLiteral("super"));
    d.cmdOption(0)->click();
  });
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  // All three adjustments carry the approving supervisor.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'CM000101' AND "
                                 "SupervisorID = '2001'")),
            3);
}

TEST_F(PostingTest, AFailureOnALaterRowLeavesNothingAndARetryPostsOnce) {
  frmReturn& w = entered();
  // The number of stock card lines before the failed attempt.
  const int stockLines = count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard"));
  // A temporary trigger fails inserts of the third row's bill adjustment. This happens after the
  // first two rows' writes, so the checks below show that everything from this posting is undone.
  failWhen(QStringLiteral("CREATE TEMP TRIGGER failAdjust BEFORE INSERT ON \"BILLING.tbBillAdjustInfo\" WHEN "
                          "NEW.ItemID = '000113' BEGIN SELECT RAISE(FAIL, 'the bill is locked'); END"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The database's error text reaches the nurse's message.
  script().expectMessageContaining(QStringLiteral("the bill is locked"), QStringLiteral("Notification"), forms::vbOK);
  w.cmdPrintSave->click();
  // The stock card, on-hand stock, marks, notices, adjustments and counter all stay as they were
  // before the click.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard")), stockLines);
  EXPECT_EQ(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '000103' AND LocationID = '20'")),
            58);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'RR'")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCreditMemoNotice")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'CM000101'")), 0);
  EXPECT_EQ(counter(), 101);
  // The entry and the number stay; Post again.
  EXPECT_FALSE(w.ReturnsPosted);
  EXPECT_TRUE(w.cmdPrintSave->isEnabled());
  EXPECT_EQ(header(w, 5), QStringLiteral(" CM000101"));
  EXPECT_EQ(cell(w, 3, col::Code), QStringLiteral("000113"));
  // The trigger lives in the temp schema, so it is dropped by that name.
  failWhen(QStringLiteral("DROP TRIGGER temp.failAdjust"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  // The retry posts the three rows once and moves the counter once.
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 3);
  EXPECT_EQ(counter(), 102);
}

TEST_F(PostingTest, APrintFailureAfterThePostingPostsNothingTwice) {
  frmReturn& w = entered();
  // The report cannot be found, so printing fails after the posting has been committed.
  modGlobals::SetProgramFolder(QStringLiteral("/nowhere"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessageContaining(QStringLiteral("CMSlip.rpt"), QStringLiteral("Notification"), forms::vbOK);
  w.cmdPrintSave->click();
  // The rows stay posted and ReturnsPosted is set, so the window knows not to post them again.
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 3);
  EXPECT_TRUE(w.ReturnsPosted);
  // The nurse clicks in the grid, Post is on again; this time the slip prints and nothing is posted twice.
  modGlobals::SetProgramFolder(testsupport::SourceDir());
  // Moving the current cell turns Post back on.
  w.flexMSEntry->setCurrentCell(1, col::Code);
  ASSERT_TRUE(w.cmdPrintSave->isEnabled());
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  QString slip;
  expectSlip(&slip);
  // With ReturnsPosted set, this click only prints. The line count and counter stay at their
  // values after the first posting.
  w.cmdPrintSave->click();
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 3);
  EXPECT_EQ(counter(), 102);
  EXPECT_TRUE(slip.contains(QStringLiteral("CM000101")));
}

TEST_F(PostingTest, TheHiddenSavePostsWithoutValidationOrPrint) {
  startLog();
  frmReturn& w = entered(true);
  clearLog();
  // Called directly: no validation handler and no slip handler are queued, and none is shown.
  w.cmdSave_Click();
  EXPECT_TRUE(w.ReturnsPosted);
  // Pharmacy codes whatever the mode, the logged-in employee as the user, no mark and no adjustment.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM000101' "
                                 "AND LocationID = '20' AND RevenueID = 'PC' AND UserID = '%1'")
                      .arg(modGlobals::UserSession->EmployeeCode)),
            2);
  EXPECT_TRUE(matching(QStringLiteral("Update STATION..tbNurseLogBook")).isEmpty());
  EXPECT_TRUE(matching(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo")).isEmpty());
  // Notices are still written, one per row.
  EXPECT_EQ(matching(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile")).size(), 2);
  // Once posted, a second Save posts nothing.
  w.cmdSave_Click();
  EXPECT_EQ(memoLines(QStringLiteral("CM000101")), 2);
}

TEST_F(PostingTest, BlankCellsGoToTheNoticeAsZero) {
  startLog();
  open(false, kAdmission);
  // PostReturns is called directly with a hand-built posting, outside the window's entry checks.
  returns::Posting p;
  p.hospitalNumber = modGlobals::PatientRecord->HospitalNumber;
  p.admission = kAdmission;
  p.user = QStringLiteral("1001");
  p.station = QStringLiteral("RR");
  // Set so the call writes only the notice.
  p.noDirectReturn = true;
  clearLog();
  // The line's slip and code are set. The three number cells are empty, a single space, and empty.
  EXPECT_EQ(returns::PostReturns(
                p, {{QStringLiteral("PH260101"), QStringLiteral("000107"), QString(), QStringLiteral(" "), QString()}})
                .memo,
            QStringLiteral("CM000101"));
  // Empty and blank-only cells all reach the notice as 0.
  EXPECT_TRUE(matching(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"))
                  .value(0)
                  .endsWith(QStringLiteral("'000107',0,0,0,'PH260101','CM000101','','1001','RR'")));
}

// A return posted by another station, as its posting sends it: the stock
// card line (the drug component's 28 positions) and the bill's credit.
void returnElsewhere(ado::Connection& other, const QString& item, const QString& slip, double quantity, double amount,
                     const QString& memo) {
  // The stored procedure takes 28 arguments in fixed positions. at() is 1-based, and positions not
  // set stay null.
  QVariantList line(28);
  auto at = [&line](int position, const QVariant& value) { line[position - 1] = value; };
  at(2, kAdmission);
  at(3, item);
  // The date is formatted as text from the engine's clock.
  at(4, engine::Clock::now().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")));
  at(5, slip);
  at(6, quantity);
  at(7, 3);
  at(8, amount);
  at(9, QStringLiteral("2001"));
  at(12, QStringLiteral("20"));
  at(16, QStringLiteral("PC"));
  at(19, QStringLiteral("C"));
  at(25, memo);
  // Runs on the given connection, so the write belongs to that station or connection.
  other.Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"), line));
  // Same argument order as the posting's own adjustments: admission, revenue code, item, amount,
  // an empty value, quantity, memo, reason.
  other.Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                              {kAdmission, QStringLiteral("PC"), item, amount, QString(), quantity, memo, QString()}));
}

TEST_F(PostingTest, AReturnRacedByAnotherStationIsRefusedAndTheEntryShowsWhatRemains) {
  // 3 vials of ZINACEF on PH260101, 1 back already: the nurse returns the other 2, and an ampule of PH260118.
  frmReturn& w = open(false, kAdmission);
  // 3 vials were issued and 1 is already back, so the grid offers 2.
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("2"));
  enterRow(w, QStringLiteral("000104"), QStringLiteral("PH260118"), QStringLiteral("1"));
  ASSERT_EQ(cell(w, 1, col::QtyIssued), QStringLiteral("2"));
  const QString onHand =
      QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '%1' AND LocationID = '20'");
  // Sums the negated returned quantities for the vials on this slip. It is 1 before the race.
  const QString vialsBack = QStringLiteral(
      "SELECT -sum(Quantity) FROM INVENTORY..tbInvStockcard WHERE IDNum = '900101' "
      "AND Refnum = 'PH260101' AND ItemId = '000103' AND TransType = 'C'");
  const QString credits = QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE IDNum = '900101'");
  // These baselines are taken after entry, so each check below compares against them.
  const int vials = count(onHand.arg(QStringLiteral("000103")));
  const int ampules = count(onHand.arg(QStringLiteral("000104")));
  const int creditsBefore = count(credits);

  // Another station is writing its return of one of those vials when this one posts.
  testsupport::OtherWorkstation other(*station, [](ado::Connection& second) {
    // The other station returns 1 vial under CM000101 and moves the counter.
    returnElsewhere(second, QStringLiteral("000103"), QStringLiteral("PH260101"), 1, 420, QStringLiteral("CM000101"));
    second.Execute(QStringLiteral("UPDATE INVENTORY..tbInvSlipCounter SET CreditMemo = CreditMemo + 1"));
  });
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // Only 1 vial remains against the 2 entered, so the whole posting is refused, including the
  // ampule row.
  script().expectMessage(QStringLiteral("line 1 (ZINACEF 750 MG VIAL): only 1 remain to be returned"),
                         QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  w.cmdPrintSave->click();  // no slip
  other.finish();

  // Nothing of this posting: only the other station's vial came back and was credited.
  EXPECT_EQ(count(vialsBack), 2);
  EXPECT_EQ(count(onHand.arg(QStringLiteral("000103"))), vials + 1);
  EXPECT_EQ(count(onHand.arg(QStringLiteral("000104"))), ampules);
  EXPECT_EQ(count(credits), creditsBefore + 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCreditMemoNotice")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'RR'")), 0);
  EXPECT_EQ(memoLines(QStringLiteral("CM000102")), 0);
  // 102 comes only from the other station's bump.
  EXPECT_EQ(counter(), 102);
  // The entry shows what remains; the vials' quantity is to be entered again, the ampule's stays.
  EXPECT_FALSE(w.ReturnsPosted);
  // The entry is refreshed: the vial row now offers 1 with the new stock, and its quantity and
  // amount are cleared. The ampule row keeps its quantity.
  EXPECT_EQ(cell(w, 1, col::QtyIssued), QStringLiteral("1"));
  EXPECT_EQ(cell(w, 1, col::Stock), QString::number(vials + 1));
  EXPECT_EQ(cell(w, 1, col::QtyReturned), QString());
  EXPECT_EQ(cell(w, 1, col::Amount), QString());
  EXPECT_EQ(cell(w, 2, col::QtyIssued), QStringLiteral("2"));
  EXPECT_EQ(cell(w, 2, col::QtyReturned), QStringLiteral("1"));
  // The total is now the ampule alone: 1 × 185.00, the price behind 277.50 for 1.5.
  EXPECT_EQ(header(w, 6), QStringLiteral(" 185.00"));
  EXPECT_TRUE(w.cmdPrintSave->isEnabled());

  // The vial that remains, with the ampule: posted.
  w.flexMSEntry->setCurrentCell(1, col::QtyReturned);
  w.txtEntry->setText(QStringLiteral("1"));
  enter(w);
  ASSERT_EQ(cell(w, 1, col::Amount), QStringLiteral("420.00"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expectSlip(nullptr);
  w.cmdPrintSave->click();
  // Both rows post under CM000102. The vials back reach 3, and each row adds one credit.
  EXPECT_EQ(memoLines(QStringLiteral("CM000102")), 2);
  EXPECT_EQ(count(vialsBack), 3);
  EXPECT_EQ(count(onHand.arg(QStringLiteral("000103"))), vials + 2);
  EXPECT_EQ(count(onHand.arg(QStringLiteral("000104"))), ampules + 1);
  EXPECT_EQ(count(credits), creditsBefore + 3);
}

TEST_F(PostingTest, TheHiddenSaveIsRefusedWhenNothingRemains) {
  frmReturn& w = open(false, kAdmission);
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("2"));
  // Another station returned both vials since the row was entered.
  returnElsewhere(*station->connect(QStringLiteral("INVENTORY")), QStringLiteral("000103"), QStringLiteral("PH260101"),
                  2, 840, QStringLiteral("CM000090"));
  const int stockLines = count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard"));
  // The hidden Save runs the same remaining-quantity check and shows the same message.
  script().expectMessage(QStringLiteral("line 1 (ZINACEF 750 MG VIAL): only 0 remain to be returned"),
                         QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  w.cmdSave_Click();
  EXPECT_FALSE(w.ReturnsPosted);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard")), stockLines);
  EXPECT_EQ(counter(), 101);
  // Nothing remains, so the row offers 0, its quantity is cleared, and Post stays off with no
  // ready row.
  EXPECT_EQ(cell(w, 1, col::QtyIssued), QStringLiteral("0"));
  EXPECT_EQ(cell(w, 1, col::QtyReturned), QString());
  EXPECT_FALSE(w.cmdPrintSave->isEnabled());
}

TEST_F(PostingTest, TheStockCardProcedureRefusesAnOverReturnOnItsOwn) {
  // Another program, straight to the server. 000104: 4 issued on PH260101, 2 back; 000106: 2 on PH260118.
  ado::ConnectionPtr other = station->connect(QStringLiteral("INVENTORY"));
  struct Case {
    const char* what;
    QString item, slip;
    double quantity;
    QString refusal;  // "" when it posts
  };
  // The cases run in order and each one depends on the earlier ones. After 2 of the 2 remaining
  // ampules, 0.5 is refused. 1.5 and then 0.5 use up the 2 issued on PH260118 exactly.
  const Case cases[] = {
      {"more than remains", QStringLiteral("000104"), QStringLiteral("PH260101"), 3,
       QStringLiteral("Item 000104 on charge slip PH260101: only 2 remain to be returned.")},
      {"what remains", QStringLiteral("000104"), QStringLiteral("PH260101"), 2, QString()},
      {"then nothing remains", QStringLiteral("000104"), QStringLiteral("PH260101"), 0.5,
       QStringLiteral("Item 000104 on charge slip PH260101: only 0 remain to be returned.")},
      {"an item the slip did not issue", QStringLiteral("000103"), QStringLiteral("PH260118"), 1,
       QStringLiteral("Item 000103 on charge slip PH260118: only 0 remain to be returned.")},
      {"no charge slip", QStringLiteral("000106"), QString(), 1,
       QStringLiteral("A return needs the charge slip of its issue.")},
      {"half", QStringLiteral("000106"), QStringLiteral("PH260118"), 1.5, QString()},
      {"the other half", QStringLiteral("000106"), QStringLiteral("PH260118"), 0.5, QString()},
  };
  const QString onHand =
      QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '%1' AND LocationID = '20'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double before = scalar(onHand.arg(c.item)).toDouble();
    const int lines = count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard"));
    QString refusal;
    try {
      // A refusal comes back as an ado::Error. It is thrown by the stock card call, so the bill
      // adjustment call after it is skipped.
      returnElsewhere(*other, c.item, c.slip, c.quantity, 10, QStringLiteral("CM000090"));
    } catch (const ado::Error& e) {
      refusal = e.message();
    }
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(refusal, QString());
      // A posted return raises the stock on hand by exactly its quantity.
      EXPECT_DOUBLE_EQ(scalar(onHand.arg(c.item)).toDouble(), before + c.quantity);
    } else {
      EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
      EXPECT_DOUBLE_EQ(scalar(onHand.arg(c.item)).toDouble(), before);
      // A refusal changes neither the stock on hand nor the stock card.
      EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard")), lines);
    }
  }
}

// OverReturn returns an empty string when the returned quantity fits what remains, equality
// included (2.5 of 2.5). Otherwise it returns the message.
TEST(ReturnRefusal, NamesTheLineItsItemAndWhatRemains) {
  struct Case {
    QString returned, description;
    double remaining;
    QString refusal;
  };
  // The message trims the description, falls back to the trimmed code when the description is
  // empty, and shows a negative remainder as 0.
  const Case cases[] = {
      {QStringLiteral("2"), QStringLiteral("ZINACEF 750 MG VIAL"), 2, QString()},
      {QStringLiteral("2.5"), QStringLiteral("ZINACEF 750 MG VIAL"), 2.5, QString()},
      {QStringLiteral("2"), QStringLiteral(" ZINACEF 750 MG VIAL "), 1,
       QStringLiteral("line 3 (ZINACEF 750 MG VIAL): only 1 remain to be returned")},
      {QStringLiteral("2"), QStringLiteral("ZINACEF 750 MG VIAL"), 1.5,
       QStringLiteral("line 3 (ZINACEF 750 MG VIAL): only 1.5 remain to be returned")},
      {QStringLiteral("1"), QString(), 0, QStringLiteral("line 3 (000103): only 0 remain to be returned")},
      {QStringLiteral("1"), QStringLiteral("ZINACEF 750 MG VIAL"), -1,
       QStringLiteral("line 3 (ZINACEF 750 MG VIAL): only 0 remain to be returned")},
  };
  for (const Case& c : cases) {
    returns::PostingLine line{QStringLiteral("PH260101"), QStringLiteral(" 000103"), QStringLiteral("3"), c.returned,
                              QStringLiteral("840")};
    line.Line = 3;
    line.Description = c.description;
    EXPECT_EQ(returns::OverReturn(line, c.remaining), c.refusal) << c.returned.toStdString() << " of " << c.remaining;
  }
}

}  // namespace
}  // namespace returns_posting_test

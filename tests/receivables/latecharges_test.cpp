// The late charges already posted to the receivable window's patient: the
// list that follows the header's patient, the buttons a click arms, the
// cancellation with its refusals and what the server then holds, and the
// reprint of a line's slip.

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>

#include "chargeentry/chargelist.h"
#include "late_fixture.h"
#include "support/chosenlines.h"

namespace latecharges_test {
namespace {

using forms::vbCritical;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
using receivabletest::LateTest;
namespace g = modGlobals;
namespace listcol = charges::listcol;

// Title of the cancellation's refusals and of the give-up question; the tests pair it with
// vbCritical for the zero-total refusal and vbInformation for the others.
const QString kMessage = QStringLiteral("Message");
// Asked after a validation is given up or a supervisor refuses: answering vbNo ends the
// cancellation with nothing written, while answering vbYes lets the step be answered again (a
// second validation, or a second supervisor dialog).
const QString kGiveUp =
    QStringLiteral("Selected charge(s) will not be cancelled! \r\nAre you sure you want to Cancel this Charge(s)?");
// Format postedDate renders a line's date in, so it can be compared with the date text the window
// puts into its Nurse_UpdateCharging call.
const QString kDateTime = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// Fixture for the posted list: both cancellation options start off, so a test that wants a
// supervisor's approval or a reason entry switches it on itself.
class LateChargesTest : public LateTest {
 protected:
  // setHospital reloads the settings after each update, so the window reads the new values on its
  // next click.
  void SetUp() override {
    LateTest::SetUp();
    setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 0);
    setHospital(QStringLiteral("IsAllowEntryOfReasonForCancellation"), 0);
  }

  // The window's list of posted charges; every row helper below reads and drives the list through
  // this accessor.
  controls::FlexGrid& posted() { return *window().mshflexList; }
  // Cells from the Dept column through the Slip column, in column order; in the list test that
  // gives six cells: department, code, description, quantity, amount and slip.
  QStringList row(int r) {
    QStringList cells;
    for (int c = listcol::Dept; c <= listcol::Slip; ++c) cells << posted().TextMatrix(r, c);
    return cells;
  }
  // Starts at row 1 because row 0 holds the headings; returns the first row whose code matches, or
  // -1 when the item is not listed.
  int rowOf(const QString& item) {
    for (int r = 1; r < posted().Rows(); ++r)
      if (posted().TextMatrix(r, listcol::Code) == item) return r;
    return -1;
  }
  // Sets the current row and emits Click as the grid itself would, so the window's click handler
  // arms the buttons without any mouse event.
  void choose(int r) {
    posted().setRow(r);
    Q_EMIT posted().Click();
  }
  // The nurse's mouse and keys on the list.
  QPoint lineAt(int r) {
    // Centre of the line's Description cell, mapped into viewport coordinates because QTest
    // delivers the mouse events to the viewport, not the grid.
    return posted().view()->viewport()->mapFrom(&posted(), posted().cellRect(r, listcol::Description).center());
  }
  void clickAt(const QPoint& at) { QTest::mouseClick(posted().view()->viewport(), Qt::LeftButton, {}, at); }
  void doubleClickAt(const QPoint& at) { QTest::mouseDClick(posted().view()->viewport(), Qt::LeftButton, {}, at); }
  // Keys go to the view itself, which holds the focus, rather than to its viewport.
  void pressEnterInTheList() { QTest::keyClick(posted().view(), Qt::Key_Return); }
  // Parses the Date cell and formats it again with kDateTime, so the expected text does not depend
  // on how the grid displays dates.
  QString postedDate(int r) { return forms::ToDateTime(posted().TextMatrix(r, listcol::Date)).toString(kDateTime); }

  // Answers the next supervisor dialog: option 1 refuses, option 0 approves as user 2001 with the
  // code "super".
  void supervisor(bool approve) {
    script().onModal(QStringLiteral("frmSupervisorAccessCode"), [approve](QWidget& w) {
      auto& d = static_cast<frmSupervisorAccessCode&>(w);
      if (!approve) {
        d.cmdOption(1)->click();
        return;
      }
      d.txtUserID->setText(QStringLiteral("2001"));
      d.txtAccessCode->setText(QStringLiteral("super"));
      d.cmdOption(0)->click();
    });
  }
  // The first question of every cancellation, asked with an empty title; answer vbNo to stop
  // there.
  void confirm(int answer) {
    expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), QString(), vbQuestion, answer);
  }
  // The cancellation's statement names in log order; a statement holding none of them is dropped,
  // and one holding several adds each in the order of this list.
  QStringList cancellation() {
    return named({"sp_VerifyRR_Charges", "Nurse_UpdateCharging", "Drug_AppendStockCard",
                   "sp_Nurse_Append_tbBillAdjustInfo", "List_All_RRCharges"});
  }
  // The line's remaining total as the verify procedure returns it; 0 means the line is fully
  // reversed, and RR01 under C100150R stays at 1500 after every refusal.
  double net(const QString& stay, const QString& item, const QString& slip, const QString& dept) {
    return scalar(QStringLiteral("STATION..sp_VerifyRR_Charges '%1','%2','%3','%4'").arg(stay, item, slip, dept))
        .toDouble();
  }
  // Another workstation cancels 900551's line of `item` under C100150R: the
  // medicine 000106 by its stock card reversal and bill adjustment, the
  // oxygen OX01 on the bill.
  static void cancelElsewhere(ado::Connection& other, const QString& item) {
    // Any item but 000106 is cancelled on the bill through Nurse_UpdateCharging, with the same
    // fifteen-argument shape as the window's own call for a service line.
    if (item != QLatin1String("000106")) {
      other.Execute(ado::ProcCall(
          QStringLiteral("STATION..Nurse_UpdateCharging"),
          {QStringLiteral("900551"), QStringLiteral("900551"), item, 450, 3, QStringLiteral("05/04/2026 02:59:00 PM"),
           QStringLiteral("OX"), QStringLiteral("2001"), QStringLiteral("I"), QStringLiteral("C"), QString(),
           QStringLiteral("C100150R"), QString(), QString(), QString()}));
      return;
    }
    // The stock card procedure takes 26 positional values; any not set stay null. Quantity -1 and
    // amount -365 undo the medicine line listed with quantity 1 and amount 365, in the positions
    // the window's own statement uses (slip, quantity, 0, amount, user, then the location "20").
    QVariantList values(26);
    values[0] = values[1] = QStringLiteral("900551");
    values[2] = item;
    values[3] = QStringLiteral("05/04/2026 02:59:00 PM");
    values[4] = QStringLiteral("C100150R");
    values[5] = -1;
    values[6] = 0;
    values[7] = -365;
    values[8] = QStringLiteral("2001");
    values[11] = QStringLiteral("20");
    values[15] = values[16] = QStringLiteral("PH");
    values[18] = QStringLiteral("D");
    values[25] = 0;
    other.Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"), values));
    // The bill adjustment carries the same negated amount and quantity, in the window's order:
    // stay, kind, item, amount, blank, quantity, slip, remark.
    other.Execute(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                                {QStringLiteral("900551"), QStringLiteral("PH"), item, -365, QString(), -1,
                                 QStringLiteral("C100150R"), QString()}));
  }
  // The next validation answered by `user` with `code`, `meanwhile` running while the nurse types them.
  void validateWhile(const QString& user, const QString& code, const std::function<void()>& meanwhile) {
    // meanwhile runs first inside the modal handler, so the other connection's writes land after
    // the window has chosen and verified the line but before the validation returns to it.
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      meanwhile();
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.cmdOK->click();
    });
  }
};

// Lines are read by the header's stay; the column widths, the button arming, Refresh, and the
// empty and out-patient lists follow from it.
TEST_F(LateChargesTest, TheListFollowsTheHeadersPatient) {
  startLog();
  // openFor clears the log after the pick, so only statements sent from here on are seen.
  frmRecievable& w = openFor(QStringLiteral("900551"));
  EXPECT_TRUE(posted().isEnabled());
  EXPECT_TRUE(w.txtMessage->isHidden());
  EXPECT_EQ(posted().FormatString(), charges::kListFormat);
  // Seven rows: the heading row plus six posted lines for this stay.
  ASSERT_EQ(posted().Rows(), 7);
  EXPECT_EQ(row(1), (QStringList{"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", "1", "1500", "C100150R"}));
  EXPECT_EQ(row(3), (QStringList{"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "1", "365", "C100150R"}));
  EXPECT_EQ(posted().TextMatrix(3, listcol::Location), QStringLiteral("20"));
  EXPECT_EQ(row(6), (QStringList{"RR", "RR04", "PULSE OXIMETER, PER HOUR", "-4", "-600", "C100151R"}));
  // Neither Reprint (option 0) nor Revoke (option 1) is on until a line is chosen.
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());

  // The widths by the list's width, the amount by IsShowAmount.
  const int W = forms::PixelsToTwips(posted().width());
  // All widths but the first and last derive from the list's width in twips; for W = 15000 the
  // expected widths are 1, 1000, 1153, 7500, 750, 2060, 2160, 2500.
  const int dept = W / 15;
  auto widths = [this] {
    QList<int> out;
    // Eight columns, 0 through 7.
    for (int c = 0; c < 8; ++c) out << posted().ColWidth(c);
    return out;
  };
  QList<int> expected{1, dept, W / 13, int(std::nearbyint(dept * 7.5)), W / 20, dept * 2 + 60, dept * 2 + 160, 2500};
  EXPECT_EQ(widths(), expected);
  // With IsShowAmount off, Refresh (Command1(5)) sets only the amount column's width to 0; every
  // other width stays as before.
  setHospital(QStringLiteral("IsShowAmount"), 0);
  w.Command1(5)->click();
  expected[listcol::Amount] = 0;
  EXPECT_EQ(widths(), expected);
  // Refresh reads the list again by the stay, given twice, and the RR department.
  EXPECT_EQ(statements().last(), QStringLiteral("STATION..List_All_RRCharges '900551','900551','RR'"));

  // A click arms Revoke, and Reprint where slips are printed; Refresh disarms them.
  choose(2);
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_TRUE(w.cmdOption(1)->isEnabled());
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  choose(2);
  EXPECT_TRUE(w.cmdOption(0)->isEnabled());
  // A line posted meanwhile shows on Refresh.
  exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                      "Amount, TransDate, UserID) VALUES ('900551', 'C100153R', 'RR', 'RR05', 'LATE', 1, 10, "
                      "'2099-01-01 00:00:00', '1001')"));
  // The line written straight to the table shows up as an eighth row, and the reading disarms both
  // buttons again.
  w.Command1(5)->click();
  EXPECT_EQ(posted().Rows(), 8);
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());

  // Another patient without postings: the list empties and nothing acts on its empty row.
  choose(1);
  pickIntoWindow(QStringLiteral("900552"));
  EXPECT_FALSE(posted().isEnabled());
  EXPECT_FALSE(w.txtMessage->isHidden());
  EXPECT_EQ(w.txtMessage->text(), QStringLiteral("No Charges Entered"));
  // The empty list keeps two rows, the heading and a blank row with no code; CancelCharge returns
  // false on it and the reprint sends no statement.
  EXPECT_EQ(posted().Rows(), 2);
  EXPECT_EQ(posted().TextMatrix(1, listcol::Code), QString());
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  clearLog();
  EXPECT_FALSE(w.CancelCharge());
  w.ReprintChargeSlip();
  EXPECT_EQ(statements(), QStringList());

  // The out-patient's visit shows only its own lines.
  pickIntoWindow(QStringLiteral("900556B"));
  // The visit's list holds the heading and two lines; the second line is the medicine 000101.
  ASSERT_EQ(posted().Rows(), 3);
  EXPECT_EQ(row(2).mid(0, 2), (QStringList{"PH", "000101"}));
}

// Each refusal, whether by total, answer, validation, rights or supervisor, leaves the bill, the
// stock card and the adjustments as they were.
TEST_F(LateChargesTest, RefusalsWriteNothing) {
  startLog();
  frmRecievable& w = openFor(QStringLiteral("900551"));
  struct Case {
    const char* name;
    const char* item;
    int row;  // 0: the item's first row
    std::function<void()> arrange;
  };
  // Each case scripts its answers before the double-click; verifyDone then checks that every
  // scripted message and dialog was consumed.
  const Case cases[] = {
      {"already zero", "RR04", 0,
       [&] {
         // RR04's total is already zero, so the window refuses before asking anything.
         expect(QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"), kMessage, vbCritical);
       }},
      {"No to the question", "RR01", 0, [&] { confirm(vbNo); }},
      {"validation given up, then No", "RR01", 0,
       [&] {
         confirm(vbYes);
         // The validation dialog is rejected, and No to the give-up question ends the
         // cancellation.
         giveUp();
         expect(kGiveUp, kMessage, vbInformation, vbNo);
       }},
      {"no right 22", "RR01", 0,
       [&] {
         confirm(vbYes);
         // User 1001 lacks right 22, so the window refuses after the validation.
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         expect(QStringLiteral("Sorry you don't have access right to Cancel Charge(s)!"), kMessage, vbInformation);
       }},
      {"no right 22 with a supervisor's approval asked", "RR01", 0,
       [&] {
         // Even with a supervisor's approval allowed, the rights check refuses first, so no
         // supervisor dialog is scripted.
         setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
         confirm(vbYes);
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         expect(QStringLiteral("Sorry you don't have access right to Cancel Charge(s)!"), kMessage, vbInformation);
       }},
      {"supervisor refused, then No", "000106", 0,
       [&] {
         // The supervisor dialog is refused, and No to the give-up question ends the cancellation.
         setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
         confirm(vbYes);
         validateAs(QStringLiteral("2001"), QStringLiteral("super"));
         supervisor(false);
         expect(kGiveUp, kMessage, vbInformation, vbNo);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases switch the supervisor setting on, so every case starts with it off again.
    setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 0);
    // The list is read again, so each case starts from fresh rows and disarmed buttons.
    w.Get_Charges();
    choose(rowOf(QString::fromLatin1(c.item)));
    clearLog();
    c.arrange();
    // Emitting DblClick starts the cancellation as a double-click on the chosen line would.
    Q_EMIT posted().DblClick();
    EXPECT_TRUE(script().verifyDone());
    // Verify and list statements may still be sent on a refusal; only the three writing procedures
    // must be absent.
    const QStringList sent = cancellation();
    EXPECT_FALSE(sent.contains(QStringLiteral("Nurse_UpdateCharging")));
    EXPECT_FALSE(sent.contains(QStringLiteral("Drug_AppendStockCard")));
    EXPECT_FALSE(sent.contains(QStringLiteral("sp_Nurse_Append_tbBillAdjustInfo")));
  }
  // After all the cases, RR01 still nets 1500 and no adjustment row exists.
  EXPECT_EQ(net(QStringLiteral("900551"), QStringLiteral("RR01"), QStringLiteral("C100150R"), QStringLiteral("RR")),
            1500);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo")).toInt(), 0);
}

// A service line's cancellation goes through Nurse_UpdateCharging alone, using the header's
// numbers even when the shared patient search points elsewhere.
TEST_F(LateChargesTest, AServiceLineIsCancelledOnceUnderTheHeadersNumbers) {
  startLog();
  frmRecievable& w = openFor(QStringLiteral("900551"));
  // The patient list moved the shared component to another patient meanwhile.
  core::SharedPatientSearch().ValidateAdmission(QStringLiteral("900101"));
  const int r = rowOf(QStringLiteral("OX01"));
  choose(r);
  // The date is read before the cancellation, since the list is reloaded afterwards.
  const QString date = postedDate(r);
  clearLog();
  // The first validation is given up and Yes continues; the second passes with a reason.
  confirm(vbYes);
  giveUp();
  expect(kGiveUp, kMessage, vbInformation, vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("tank wasn't opened"));
  // Option 1 is Revoke.
  w.cmdOption(1)->click();
  EXPECT_TRUE(script().verifyDone());
  // Verified when chosen, and again inside the cancellation's transaction.
  EXPECT_EQ(cancellation(),
            (QStringList{"sp_VerifyRR_Charges", "sp_VerifyRR_Charges", "Nurse_UpdateCharging", "List_All_RRCharges"}));
  // The line is verified by stay, item, slip and the line's own department, OX.
  EXPECT_EQ(statement("sp_VerifyRR_Charges"),
            QStringLiteral("STATION..sp_VerifyRR_Charges '900551','OX01','C100150R','OX'"));
  // The room comes from the header, the AR code from sp_Get_ARCodes for OX, ICU and 2, and the
  // apostrophe in the reason is doubled inside its quoted literal.
  EXPECT_EQ(
      statement("Nurse_UpdateCharging"),
      QStringLiteral("STATION..Nurse_UpdateCharging '900551','900551','OX01','450','225','%1','OX','2001','I','C',"
                     "'%2','C100150R','%3','','tank wasn''t opened'")
          .arg(date, w.txtRoom->text(), text(QStringLiteral("STATION..sp_Get_ARCodes 'OX','ICU','2'"))));
  // The reversing row under the slip has negative quantity and amount, type C, the validating
  // user, and the reason stored as typed with a single apostrophe.
  EXPECT_EQ(text(QStringLiteral("SELECT Quantity || ':' || Amount || ':' || TransType || ':' || UserID || ':' || "
                                "Remarks FROM BILLING..tbBillDailyBill WHERE RefNum = 'C100150R' AND Amount < 0")),
            QStringLiteral("-225.0:-450:C:2001:tank wasn't opened"));
  EXPECT_EQ(net(QStringLiteral("900551"), QStringLiteral("OX01"), QStringLiteral("C100150R"), QStringLiteral("OX")), 0);
  // The reload shows the reversal as an extra row (8), and Revoke is off until a line is chosen
  // again.
  EXPECT_EQ(posted().Rows(), 8);
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());

  // A second cancellation of the line is refused.
  choose(rowOf(QStringLiteral("OX01")));
  expect(QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"), kMessage, vbCritical);
  // CancelCharge returns false when it refuses a line whose total is already zero.
  EXPECT_FALSE(w.CancelCharge());
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(LateChargesTest, AReasonWithApostrophesOutlivesTheSupervisorsApproval) {
  // This test needs the supervisor's approval, so the setting is on before the window opens.
  setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
  frmRecievable& w = openFor(QStringLiteral("900551"));
  choose(rowOf(QStringLiteral("RR01")));
  confirm(vbYes);
  // The reason is typed once at validation; after a refused supervisor, Yes, and an approving
  // supervisor, that same reason still lands in Remarks beside SupervisorID 2001.
  validateAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("pt's family's request"));
  supervisor(false);
  expect(kGiveUp, kMessage, vbInformation, vbYes);
  supervisor(true);
  EXPECT_TRUE(w.CancelCharge());
  EXPECT_EQ(text(QStringLiteral("SELECT SupervisorID || '|' || Remarks FROM BILLING..tbBillDailyBill WHERE "
                                "RefNum = 'C100150R' AND ItemID = 'RR01' AND TransType = 'C'")),
            QStringLiteral("2001|pt's family's request"));
}

// Medicine and supply lines are cancelled by a stock card reversal and a bill adjustment, never by
// Nurse_UpdateCharging.
TEST_F(LateChargesTest, MedicineAndSupplyLinesAreReversedOnTheStockCard) {
  startLog();
  struct Case {
    const char* stay;
    const char* item;
    const char* slip;
    const char* kind;
    const char* location;
    const char* patientClass;
    double quantity, amount;
  };
  // A medicine (PH, location 20), a supply (CS, location 21) and an out-patient visit's medicine
  // (patient class O).
  const Case cases[] = {
      {"900551", "000106", "C100150R", "PH", "20", "I", 1, 365},
      {"900551", "000502", "C100151R", "CS", "21", "I", 2, 190},
      {"900556B", "000101", "C100152R", "PH", "20", "O", 2, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const QString stay = QString::fromLatin1(c.stay), item = QString::fromLatin1(c.item);
    const QString slip = QString::fromLatin1(c.slip), kind = QString::fromLatin1(c.kind);
    // Each case opens a fresh window; the forms are unloaded and flushed at the end so the next
    // openFor builds a new one.
    frmRecievable& w = openFor(stay);
    choose(rowOf(item));
    clearLog();
    confirm(vbYes);
    validateAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("returned"));
    EXPECT_TRUE(w.CancelCharge());
    // Two verifies, then the reversal, the adjustment and the reload.
    EXPECT_EQ(cancellation(), (QStringList{"sp_VerifyRR_Charges", "sp_VerifyRR_Charges", "Drug_AppendStockCard",
                                           "sp_Nurse_Append_tbBillAdjustInfo", "List_All_RRCharges"}));
    // Checks the slip, the negated quantity and amount, the location, the header's room, the kind
    // given twice, type D and the patient class; ado::Number renders the negatives as the window's
    // statement prints them.
    EXPECT_TRUE(statement("Drug_AppendStockCard")
                    .contains(QStringLiteral("'%1',%2,0,%3,'2001','','','%4','','%5',1,'%6','%6',NULL,'D',NULL,"
                                             "NULL,'%7',")
                                  .arg(slip, ado::Number(-c.quantity), ado::Number(-c.amount),
                                       QString::fromLatin1(c.location), w.txtRoom->text(), kind,
                                       QString::fromLatin1(c.patientClass))))
        << statement("Drug_AppendStockCard").toStdString();
    EXPECT_EQ(statement("sp_Nurse_Append_tbBillAdjustInfo"),
              QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo '%1','%2','%3',%4,'',%5,'%6','returned'")
                  .arg(stay, kind, item, ado::Number(-c.amount), ado::Number(-c.quantity), slip));
    // The reversal row's quantity is printed to one decimal, e.g. -1.0 for the medicine, followed
    // by the patient type and the revenue id.
    EXPECT_EQ(text(QStringLiteral("SELECT Quantity || ':' || PatientType || ':' || RevenueID FROM "
                                  "INVENTORY..tbInvStockcard WHERE Refnum = ? AND ItemId = ? AND TransType = 'D'"),
                   {slip, item}),
              QStringLiteral("%1:%2:%3").arg(QString::number(-c.quantity, 'f', 1), QString::fromLatin1(c.patientClass),
                                             kind));
    // The line nets zero once reversed.
    EXPECT_EQ(net(stay, item, slip, kind), 0);
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
}

TEST_F(LateChargesTest, AFailedAdjustmentLeavesTheStockCardUnreversed) {
  frmRecievable& w = openFor(QStringLiteral("900551"));
  choose(rowOf(QStringLiteral("000106")));
  confirm(vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  // The trigger is set after the answers are scripted and before CancelCharge, so the adjustment
  // insert is what fails.
  failOn("BILLING.tbBillAdjustInfo", "disk full");
  EXPECT_FALSE(w.CancelCharge());
  EXPECT_TRUE(reported.contains(QStringLiteral("disk full"))) << reported.toStdString();
  // The error reaches the nurse at transaction level 0: the transaction had already ended when the
  // message was shown.
  EXPECT_EQ(levelWhenReported, 0);
  // The trigger is dropped and the failure hook cleared, so the retry below can write.
  serverWell();
  // Only one stock card row remains under the slip, and the total is still 365: the reversal did
  // not survive the failed adjustment.
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C100150R'")).toInt(),
            1);
  EXPECT_EQ(net(QStringLiteral("900551"), QStringLiteral("000106"), QStringLiteral("C100150R"), QStringLiteral("PH")),
            365);
  // The line can be cancelled again.
  confirm(vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  EXPECT_TRUE(w.CancelCharge());
  EXPECT_EQ(net(QStringLiteral("900551"), QStringLiteral("000106"), QStringLiteral("C100150R"), QStringLiteral("PH")),
            0);
}

// Another workstation cancels the late charge while the nurse types her
// code: her cancellation writes nothing, says so in plain words and shows the
// list as it now stands.
TEST_F(LateChargesTest, ALineCancelledAtAnotherWorkstationWhileTheNurseValidatesIsNotCancelledTwice) {
  startLog();
  struct Case {
    const char* item;
    double onHandMoved;
    // The other workstation's writes under C100150R that must remain, with nothing added by the
    // nurse.
    int reversals, adjustments, cancellations;  // the other workstation's, under C100150R
  };
  // The medicine moves on-hand stock by 1 with one reversal and one adjustment; the oxygen adds
  // only one bill cancellation.
  const Case cases[] = {
      {"000106", 1, 1, 1, 0},
      {"OX01", 0, 0, 0, 1},
  };
  // A separate connection, so its writes come from another session.
  ado::ConnectionPtr other = station->connect();
  frmRecievable& w = openFor(QStringLiteral("900551"));
  const QString onHand =
      QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '000106' AND LocationID = '20'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    w.Get_Charges();
    // Row count before; the other workstation's reversal should add exactly one row.
    const int rows = posted().Rows();
    const double before = scalar(onHand).toDouble();
    choose(rowOf(QString::fromLatin1(c.item)));
    clearLog();
    confirm(vbYes);
    validateWhile(QStringLiteral("2001"), QStringLiteral("super"),
                  [&] { cancelElsewhere(*other, QString::fromLatin1(c.item)); });
    // The window's own verify, made after the validation, finds the line reversed and says so
    // under the title Notification.
    expect(QStringLiteral("This line was already reversed at another workstation."), QStringLiteral("Notification"),
           vbInformation);
    Q_EMIT posted().DblClick();
    EXPECT_TRUE(script().verifyDone());

    const QStringList sent = cancellation();
    EXPECT_FALSE(sent.contains(QStringLiteral("Nurse_UpdateCharging")));
    EXPECT_FALSE(sent.contains(QStringLiteral("Drug_AppendStockCard")));
    EXPECT_FALSE(sent.contains(QStringLiteral("sp_Nurse_Append_tbBillAdjustInfo")));
    // On-hand stock moves only by the other workstation's reversal, so the nurse's cancellation
    // moved none.
    EXPECT_DOUBLE_EQ(scalar(onHand).toDouble(), before + c.onHandMoved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C100150R' AND "
                                    "ItemId = '%1' AND TransType = 'D'")
                         .arg(QLatin1String(c.item)))
                  .toInt(),
              c.reversals);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'C100150R' AND "
                                    "ItemID = '%1'")
                         .arg(QLatin1String(c.item)))
                  .toInt(),
              c.adjustments);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C100150R' AND "
                                    "ItemID = '%1' AND TransType = 'C'")
                         .arg(QLatin1String(c.item)))
                  .toInt(),
              c.cancellations);
    // The list as it now stands, the other workstation's reversal on it; a line must be chosen again.
    EXPECT_EQ(sent.last(), QStringLiteral("List_All_RRCharges"));
    // The reload shows one row more, and both buttons are off until a line is chosen again.
    EXPECT_EQ(posted().Rows(), rows + 1);
    EXPECT_FALSE(w.cmdOption(0)->isEnabled());
    EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  }
}

// The list was read before another workstation cancelled the line the nurse
// then chooses: she is told so before anything is asked, and the list shows
// the cancellation, Cancel disabled.
TEST_F(LateChargesTest, ALineChosenFromAListReadBeforeItsCancellationElsewhereIsToldAsSuchAndTheListReloads) {
  startLog();
  ado::ConnectionPtr other = station->connect();
  frmRecievable& w = openFor(QStringLiteral("900551"));
  for (const char* item : {"000106", "OX01"}) {
    SCOPED_TRACE(item);
    w.Get_Charges();
    const int rows = posted().Rows();
    // The line is cancelled elsewhere before it is chosen; the list is not read again, so the line
    // still shows and Revoke arms.
    cancelElsewhere(*other, QString::fromLatin1(item));
    choose(rowOf(QString::fromLatin1(item)));
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    clearLog();
    expect(QStringLiteral("This line was already reversed at another workstation."), QStringLiteral("Notification"),
           vbInformation);
    w.cmdOption(1)->click();
    EXPECT_TRUE(script().verifyDone());
    // Only the verify and the reload are sent; no question is scripted, so none may be asked.
    EXPECT_EQ(cancellation(), (QStringList{"sp_VerifyRR_Charges", "List_All_RRCharges"}));
    EXPECT_EQ(posted().Rows(), rows + 1);
    EXPECT_FALSE(w.cmdOption(0)->isEnabled());
    EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  }
}

TEST_F(LateChargesTest, ReprintShowsTheLinesSlipForTheHeadersPatient) {
  startLog();
  frmRecievable& w = openFor(QStringLiteral("900551"));
  const int r = rowOf(QStringLiteral("000502"));
  choose(r);
  clearLog();
  // With IsPrintChargeSlip 0 a direct ReprintChargeSlip also sends nothing and shows no viewer.
  w.cmdOption(0)->click();  // disabled: slips are not printed
  w.ReprintChargeSlip();
  EXPECT_EQ(statements(), QStringList());
  EXPECT_EQ(shownReports(), QStringList());

  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // The session's employee name and code, used below in the expected report values.
  const QString user = g::UserSession->EmployeeName, code = g::UserSession->EmployeeCode;
  struct Case {
    bool noPreprinted;
    int answer;
    const char* file;
  };
  // RRNoPreprinted 1 goes straight to the blank form; with it off the window asks, and Yes gives
  // the preprinted template while No gives the blank one.
  const Case cases[] = {{true, 0, "Charge_Slip_BlankForm.RPT"},
                        {false, vbYes, "Charge_Slip_New.RPT"},
                        {false, vbNo, "Charge_Slip_BlankForm.RPT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The nursing setting is changed on the server and loaded again before each case.
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = ?"), {c.noPreprinted ? 1 : 0});
    g::LoadSettings();
    choose(r);
    clearLog();
    if (!c.noPreprinted)
      expect(QStringLiteral("Re-print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), kMessage, vbInformation,
             c.answer);
    w.cmdOption(0)->click();
    EXPECT_TRUE(script().verifyDone());
    // The reprint is read by the chosen line's slip.
    EXPECT_EQ(statements().first(), QStringLiteral("STATION..sp_RR_ReprintChargeSlip 'C100151R'"));
    const QStringList shown = shownReports();
    ASSERT_EQ(shown.size(), 1);
    const QString when = postedDate(r);
    // Sixteen parameter values in the template's order; both date fields hold the line's posted
    // date, the employee name appears three times, once after the code in parentheses, and the
    // last value marks the copy.
    const QStringList values{"C100151R",
                             w.txtPatient->text(),
                             w.txtPno->text(),
                             w.txtAge->text().trimmed() + " / " + w.txtSex->text().trimmed(),
                             w.Patient.Membership,
                             w.Patient.Company,
                             w.txtRoom->text(),
                             w.txtId->text(),
                             when,
                             when,
                             w.txtDoctor2->text(),
                             w.Patient.ADMType,
                             user,
                             "(" + code + ") " + user,
                             user,
                             "REPRINTED COPY"};
    EXPECT_EQ(shown[0], QStringLiteral("%1 | RE-Print ChargeSlip | ").arg(QLatin1String(c.file)) +
                            values.join(QLatin1Char('|')));
    // Viewers are closed so the next case sees exactly one.
    closeViewers();
  }
  // The print table lists both items of slip C100151R in the order RR04, 000502.
  EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ItemID, '|') FROM STATION..tbRRChargePrint WHERE ChargeSlip = "
                                "'C100151R'")),
            QStringLiteral("RR04|000502"));

  // A template that cannot be read is reported.
  g::SetProgramFolder(QStringLiteral("/nonexistent"));
  script().setFailureHook([this](const QString& failure) { reported = failure; });
  choose(r);
  w.cmdOption(0)->click();
  // The hook is cleared at once, so later failures fail the test again.
  script().setFailureHook({});
  EXPECT_TRUE(reported.contains(QStringLiteral("Please notify your IT department."))) << reported.toStdString();
}

// The list read again (Refresh, a cancellation) waits for her next choice:
// Reprint and Revoke are off, whatever row the reading left current; Enter on
// the line framed as current makes it her choice, drawn chosen, and takes
// nothing more; a double-click takes the line under the pointer.
TEST_F(LateChargesTest, AListReadAgainWaitsForHerNextChoice) {
  // After the list is read again, Reprint and Revoke stay off until a new choice; Enter chooses,
  // and a double-click cancels.
  startLog();
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  frmRecievable& w = openFor(QStringLiteral("900551"));
  const int oxygen = rowOf(QStringLiteral("OX01"));
  ASSERT_GT(oxygen, 1);
  struct Case {
    const char* how;
    std::function<void()> readAgain;
  };
  const Case cases[] = {
      {"Refresh", [&] { w.Command1(5)->click(); }},
      {"a cancellation",
       [&] {
         confirm(vbYes);
         validateAs(QStringLiteral("2001"), QStringLiteral("super"));
         w.cmdOption(1)->click();
         ASSERT_TRUE(script().verifyDone());
         ASSERT_EQ(
             net(QStringLiteral("900551"), QStringLiteral("OX01"), QStringLiteral("C100150R"), QStringLiteral("OX")),
             0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A real mouse click on the oxygen line arms both buttons, since slips are printed here.
    clickAt(lineAt(oxygen));
    ASSERT_TRUE(w.cmdOption(0)->isEnabled());
    ASSERT_TRUE(w.cmdOption(1)->isEnabled());
    c.readAgain();
    EXPECT_FALSE(w.cmdOption(0)->isEnabled());
    EXPECT_FALSE(w.cmdOption(1)->isEnabled());
    clearLog();
    // A click on the disarmed Revoke does nothing; the following Enter only chooses the framed
    // row, so no verify is sent and no scripted message is needed.
    w.cmdOption(1)->click();
    // Enter on the line framed as current makes it her choice, drawn chosen, and takes nothing more.
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
    // Exactly one row is drawn chosen: the current one.
    EXPECT_EQ(testsupport::HighlightedRows(posted()), QList<int>{posted().Row()});
    EXPECT_EQ(cancellation().filter(QStringLiteral("sp_VerifyRR_Charges")), QStringList());
  }
  // Her next choice, double-clicked: the medicine, verified by its own item and slip.
  const int medicine = rowOf(QStringLiteral("000106"));
  // The double-click takes the medicine under the pointer, verifies it by its own item and slip,
  // and No then ends the cancellation.
  confirm(vbNo);
  doubleClickAt(lineAt(medicine));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cancellation().filter(QStringLiteral("sp_VerifyRR_Charges")),
            QStringList{QStringLiteral("sp_VerifyRR_Charges")});
  EXPECT_TRUE(statements()
                  .join(QLatin1Char('\n'))
                  .contains(QStringLiteral("STATION..sp_VerifyRR_Charges '900551','000106','C100150R','PH'")));
}

// "Use the Arrow Keys to choose and then press the Enter Key": with one late
// charge listed, Down and Up cannot move, yet the line they stand on becomes
// hers as a click makes it: it shows as chosen, Revoke comes on, and Enter
// cancels it. Before a key, no line shows as chosen and Enter cancels nothing.
TEST_F(LateChargesTest, WithOneLineListedAnArrowKeyChoosesItAndEnterCancelsIt) {
  startLog();
  // Only RR01 remains for 900551, so the list holds the heading row and one line.
  exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = '900551' AND ItemID <> 'RR01'"));
  exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE IDNum = '900551'"));
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
    SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Up");
    frmRecievable& w = openFor(QStringLiteral("900551"));
    // Refresh reads the list again, leaving nothing chosen.
    w.Command1(5)->click();
    ASSERT_EQ(posted().Rows(), 2);
    ASSERT_EQ(posted().TextMatrix(1, listcol::Code), QStringLiteral("RR01"));
    // Before any key no row is highlighted, and Enter sends no verify.
    EXPECT_EQ(testsupport::HighlightedRows(posted()), QList<int>{});
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(cancellation().filter(QStringLiteral("sp_VerifyRR_Charges")), QStringList());

    // The arrow cannot move off row 1, yet it makes that row the choice and arms Revoke.
    QTest::keyClick(posted().view(), key);
    EXPECT_EQ(posted().Row(), 1);
    EXPECT_EQ(testsupport::HighlightedRows(posted()), QList<int>{1});
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    confirm(vbNo);
    // Enter now starts the cancellation: RR01 is verified, and the scripted No stops it.
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(statement("sp_VerifyRR_Charges").contains(QStringLiteral("'900551','RR01','C100150R','RR'")));
    // The log is cleared for the next key's pass, which opens the window afresh.
    clearLog();
  }
}

// Wherever her keys are in the window, she sees it: opened, the caret stands
// in the entry grid's box over its first cell; the list of charges, reached
// by Tab, frames the line her keys are on; after a cancellation by her keys
// the list she used keeps the focus and frames her line again; and the entry
// grid given the focus hands it on to its box, whose caret shows where her
// typing goes (the grid's own frame lies under the box).
TEST_F(LateChargesTest, HerKeysShowWhereTheyAreOnOpeningAndAfterACancellation) {
  frmRecievable& w = openFor(QStringLiteral("900551"));
  // The window is shown and activated so that focus and key events reach its widgets.
  QWidget& window = *w.window();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Keys go to whichever widget holds the focus at that moment.
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers held = {}) {
    QTest::keyClick(QApplication::focusWidget(), k, held);
  };
  // True when the entry box is visible and its geometry equals the current cell's rectangle mapped
  // into the box's parent.
  const auto boxOverItsCell = [&w] {
    const QRect cell = w.mshflexEntry->cellRect(w.mshflexEntry->Row(), w.mshflexEntry->Col());
    return w.txtEntry->isVisible() &&
           w.txtEntry->geometry() ==
               QRect(w.txtEntry->parentWidget()->mapFrom(w.mshflexEntry, cell.topLeft()), cell.size());
  };
  EXPECT_EQ(QApplication::focusWidget(), w.txtEntry) << "opened";
  EXPECT_TRUE(boxOverItsCell());

  // Focus given by Tab frames the current row without drawing it chosen.
  posted().setFocus(Qt::TabFocusReason);
  EXPECT_EQ(testsupport::FramedRows(posted()), QList<int>{posted().Row()});
  EXPECT_EQ(testsupport::HighlightedRows(posted()), QList<int>{});
  const int r = rowOf(QStringLiteral("OX01"));
  // Enter makes the framed row the choice; each Down then moves it until it reaches the oxygen
  // line.
  key(Qt::Key_Return);
  while (posted().Row() < r) key(Qt::Key_Down);
  ASSERT_EQ(testsupport::HighlightedRows(posted()), QList<int>{r});
  confirm(vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("tank wasn't opened"));
  // Enter with the choice made cancels the line using the scripted answers.
  key(Qt::Key_Return);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(net(QStringLiteral("900551"), QStringLiteral("OX01"), QStringLiteral("C100150R"), QStringLiteral("OX")), 0);
  // After the reload, focus returns to the list's view and frames its current row with nothing
  // chosen.
  EXPECT_EQ(QApplication::focusWidget(), posted().view()) << "after the cancellation, the list she used";
  EXPECT_EQ(testsupport::HighlightedRows(posted()), QList<int>{}) << "read again, nothing chosen";
  EXPECT_EQ(testsupport::FramedRows(posted()), QList<int>{posted().Row()});

  // The entry grid given the focus (as the list, hidden while it was read
  // again, handed it on before): the box over its cell takes it.
  w.mshflexEntry->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), w.txtEntry) << "the entry grid given the focus";
  EXPECT_TRUE(boxOverItsCell());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rr"));
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("RR"));
}

}  // namespace
}  // namespace latecharges_test

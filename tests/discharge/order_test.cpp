// The discharge order window: its load for each state of a saved order, its
// date limits and operation choice, the send and the revocation with their
// validation, rights and failures, the one-second check of an order billing
// has taken over, the keys, and the chart's button 6 and F9 that open it.

#include <sqlite3.h>

#include "chartwindows_fixture.h"
#include "core/rights.h"
#include "discharge/frmHBPS.h"
#include "platform/controls/bars.h"

namespace order_test {
namespace {

using dischargetest::ChartWindowsTest;
using dischargetest::kAdmitted;
using dischargetest::kPatient;
using dischargetest::kServerNow;
using dischargetest::kVisit;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// The date part of the fixture's server time. New orders default to it and the date limits end at
// it.
const QDate kToday = kServerNow.date();
// The refusal text shown to a user without the right to send or revoke an order. Tests expect it
// as a message.
const QString kOrderRight = core::Refusal::SendClearanceOrder;

// Fixture for the order window, opened from the patient's chart.
class OrderTest : public ChartWindowsTest {
 protected:
  // The base setup runs first. Each test then starts with no order for either admission and no
  // pending request.
  void SetUp() override {
    ChartWindowsTest::SetUp();
    // A request still pending bars the send (see the server test below). Removing those with an
    // empty RecordStatus keeps sends free of the gate.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE ifnull(RecordStatus,'') = ''"));
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM IN (?, ?)"), {kPatient, kVisit});
    // A new order for the in-patient takes its diagnosis and procedure from this history row.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS', "
                        "Procedures = 'APPENDECTOMY' WHERE IDNum = ?"),
         {kPatient});
    // The setup's own statements stay out of the log.
    clearLog();
  }

  // A saved order as the tests need it: final status, no operation, and set diagnosis, fees and
  // remarks. The fees keep their inner blanks.
  struct Order {
    QString status = QStringLiteral("F");
    QVariant operation;  // Null: no operation
    QString procedures;
    QString diagnosis = QStringLiteral("ACUTE APPENDICITIS, S/P APPENDECTOMY");
    QVariant fees = QStringLiteral("DR. SANTOS     5000");
    QString remarks = QStringLiteral("Wound care daily");
  };
  // Notice, ordered and bill-up-to times are the same for every saved order, and the load test
  // compares against them. The null operation is stored as NULL.
  void addOrder(const QString& id, const Order& o) {
    exec(
        QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                       "BillUpTo, OperationDate, Procedures, FinalDiagnosis, MedicalFees, Remarks) "
                       "VALUES (?, ?, '2026-05-04 09:00:00', '2026-05-03 16:20:10', '2026-05-05 00:00:00', ?, ?, ?, ?, "
                       "?)"),
        {id, o.status, o.operation, o.procedures, o.diagnosis, o.fees, o.remarks});
    clearLog();
  }

  // Opens the window the way the chart does, for the chart of the given admission.
  void openOrder(const QString& id, const std::function<void(frmHBPS&)>& use) {
    openFromChart<frmHBPS>(id, chart::windows::frmHBPS, use);
  }
  // Panels 1 to 6 of the status bar hold label and value pairs: user, billing date and notice
  // date.
  static QString panel(frmHBPS& w, int index) { return w.StatusBar1->Panels(index)->text(); }
  // Command1(1) sends the order; Command1(2) is the button the tests close with, which sends
  // nothing.
  static void send(frmHBPS& w) { w.Command1(1)->click(); }

  // The column name is pasted into the statement, so only the test's own column names may go here.
  // The result is null when no order row exists, which several checks use.
  QVariant orderValue(const QString& column, const QString& id = kPatient) {
    return value(QStringLiteral("SELECT %1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?").arg(column), {id});
  }
  // Arms the fixture's failure on the INSERT into the notice table, with the text the failing-send
  // test later finds in the reported error.
  void failAfterOrderWritten() {
    failAfter("INSERT", "STATION.TBNURSEDISCHARGENOTICE", "disk full while sending the order");
  }
};

// --- Load -------------------------------------------------------------------------------

TEST_F(OrderTest, LoadFollowsTheSavedOrdersStateForInAndOutPatients) {
  // The log covers every load, so the end of the test can check that no send was made.
  startLog();
  // Per case: which admission, the saved order if any, whether billing has a billing date, the
  // expected button states, panel texts, order date, and the operation and diagnosis shown.
  struct Case {
    const char* what;
    QString id;
    std::optional<Order> order;
    bool billed;
    bool send, revoke;
    QString billingPanel, noticePanel;
    QDate ordered;
    bool withOperation;
    QString operationText, diagnosis;
  };
  // A sent order with an operation. The window must show the stored operation date and time.
  Order withOperation;
  withOperation.operation = QStringLiteral("2026-05-03 07:30:00");
  withOperation.procedures = QStringLiteral("APPENDECTOMY");
  Order printed;
  printed.status = QStringLiteral("P");
  Order held;
  // A held status stored with a trailing blank. It still disables both send and revoke.
  held.status = QStringLiteral("R ");
  // A status the window has no special case for: both buttons stay enabled.
  Order other;
  other.status = QStringLiteral("S");
  // The panels show times with two-digit fields and AM/PM, unlike the list's format.
  const QString notice = QStringLiteral("05/04/2026 09:00:00 AM");
  const QString billing = QStringLiteral("05/04/2026 08:00:00 AM");
  const QString saved = QStringLiteral("ACUTE APPENDICITIS, S/P APPENDECTOMY");
  // A new order enables only Send. Printed and held orders enable neither button. A sent order,
  // even an out-patient's with a billing date, enables both.
  const Case cases[] = {
      {"new in-patient", kPatient, {}, false, true, false, {}, {}, kToday, false, "APPENDECTOMY", "ACUTE APPENDICITIS"},
      {"new out-patient", kVisit, {}, false, true, false, {}, {}, kToday, false, {}, {}},
      {"sent with an operation",
       kPatient,
       withOperation,
       false,
       true,
       true,
       {},
       notice,
       QDate(2026, 5, 3),
       true,
       "APPENDECTOMY",
       saved},
      {"printed by billing",
       kPatient,
       printed,
       true,
       false,
       false,
       billing,
       notice,
       QDate(2026, 5, 3),
       false,
       {},
       saved},
      {"held by billing", kPatient, held, false, false, false, {}, {}, QDate(2026, 5, 3), false, {}, saved},
      {"another state", kPatient, other, false, true, true, {}, {}, QDate(2026, 5, 3), false, {}, saved},
      {"out-patient sent", kVisit, Order{}, true, true, true, billing, notice, QDate(2026, 5, 4), false, {}, saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no order for either admission.
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM IN (?, ?)"), {kPatient, kVisit});
    // The billing date sits in the out-patient table for the visit and in the patient table for
    // the admission.
    const QString table = c.id == kVisit ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
    // BillingDate is NULL unless the case is billed. The billing panel stays empty then.
    exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET BillingDate = ? WHERE IDNum = ?").arg(table),
         {c.billed ? QVariant(QStringLiteral("2026-05-04 08:00:00")) : QVariant(), c.id});
    if (c.order) addOrder(c.id, *c.order);
    openOrder(c.id, [&](frmHBPS& w) {
      EXPECT_EQ(w.windowTitle(), "Discharge Order");
      // Send and Revoke follow the saved order's state, as in the status table at the end of the
      // file.
      EXPECT_EQ(w.Command1(1)->isEnabled(), c.send);
      EXPECT_EQ(w.cmdRevoke->isEnabled(), c.revoke);
      EXPECT_EQ(panel(w, 1), "USERID");
      EXPECT_EQ(panel(w, 2), "1001");
      EXPECT_EQ(panel(w, 3), "BILLING DATE");
      EXPECT_EQ(panel(w, 4), c.billingPanel);
      EXPECT_EQ(panel(w, 5), "NOTICE DATE");
      EXPECT_EQ(panel(w, 6), c.noticePanel);
      EXPECT_EQ(w.dtpOrder->Value().date(), c.ordered);
      EXPECT_EQ(w.optWithOperation(0)->isChecked(), c.withOperation);
      EXPECT_EQ(w.optWithOperation(1)->isChecked(), !c.withOperation);
      EXPECT_EQ(w.dtpOperation->isEnabled(), c.withOperation);
      EXPECT_EQ(w.dtpOperTime->isEnabled(), c.withOperation);
      EXPECT_EQ(w.txtOperation->isEnabled(), c.withOperation);
      EXPECT_EQ(w.txtOperation->toPlainText(), c.operationText);
      EXPECT_EQ(w.txtMedDiagnosis->toPlainText(), c.diagnosis);
      // A saved order shows its own values. DcrStatus holds the status exactly as stored, trailing
      // blank included.
      if (c.order) {
        EXPECT_EQ(w.dtpOrderTime->Value().time(), QTime(16, 20, 10));
        EXPECT_EQ(w.dtpBill->Value().date(), QDate(2026, 5, 5));
        EXPECT_EQ(w.txtMedicalFees->toPlainText(), "DR. SANTOS     5000");
        EXPECT_EQ(w.txtRemarks->toPlainText(), "Wound care daily");
        EXPECT_EQ(w.DcrStatus(), c.order->status);
      } else {
        EXPECT_EQ(w.dtpOrderTime->Value().time(), kServerNow.time());
        EXPECT_EQ(w.dtpOperTime->Value().time(), kServerNow.time());
        EXPECT_EQ(w.dtpBill->Value().date(), kToday);
        EXPECT_EQ(w.dtpOperation->Value().date(), kToday);
        EXPECT_EQ(w.DcrStatus(), "");
      }
      // Only an order sent with an operation shows the stored operation date and time.
      if (c.withOperation) {
        EXPECT_EQ(w.dtpOperation->Value().date(), QDate(2026, 5, 3));
        EXPECT_EQ(w.dtpOperTime->Value().time(), QTime(7, 30, 0));
      }
      // The window is closed without sending, so each case only reads.
      w.Command1(2)->click();
    });
    // No case expects a message, so none may have appeared.
    EXPECT_TRUE(script().verifyDone());
  }
  // Nothing but reading: Cancel sends nothing.
  EXPECT_TRUE(sent(QStringLiteral("STATION..Nurse_SendDcrNotice")).isEmpty());
}

// Fees stored as NULL appear as an empty box.
TEST_F(OrderTest, AnOrderWithoutFeesShowsThemEmpty) {
  Order o;
  o.fees = QVariant();
  addOrder(kPatient, o);
  openOrder(kPatient, [&](frmHBPS& w) {
    EXPECT_EQ(w.txtMedicalFees->toPlainText(), "");
    w.Command1(2)->click();
  });
}

TEST_F(OrderTest, TheLimitsRunFromTheAdmissionToTodayAfterAChangeTheBillUpToWithoutAnEnd) {
  openOrder(kPatient, [&](frmHBPS& w) {
    // A new order starts from today.
    EXPECT_EQ(w.dtpOrder->MinDate().date(), kToday);
    EXPECT_EQ(w.dtpBill->MinDate().date(), kToday);
    EXPECT_EQ(w.dtpOperation->MinDate().date(), kToday);
    EXPECT_EQ(w.dtpOperation->MaxDate().date(), kToday);

    // No end yet: a later date is taken, then the limits come back and bring it to today.
    w.dtpOrder->setValue(QDate(2026, 5, 9));
    // A date after today is taken first. The limits then reset from the admission date to today
    // and bring the value back to today.
    EXPECT_EQ(w.dtpOrder->Value().date(), kToday);
    EXPECT_EQ(w.dtpOrder->MinDate().date(), kAdmitted.date());
    EXPECT_EQ(w.dtpOrder->MaxDate().date(), kToday);
    // A date inside the admission-to-today range is kept as given.
    w.dtpOrder->setValue(QDate(2026, 5, 3));
    EXPECT_EQ(w.dtpOrder->Value().date(), QDate(2026, 5, 3));
    // A date before the admission is raised to the admission date.
    w.dtpOrder->setValue(QDate(2026, 4, 20));
    EXPECT_EQ(w.dtpOrder->Value().date(), kAdmitted.date());

    // The bill-up-to date gets the admission as its minimum but no maximum, so a later date stays.
    w.dtpBill->setValue(QDate(2026, 5, 10));
    EXPECT_EQ(w.dtpBill->MinDate().date(), kAdmitted.date());
    EXPECT_EQ(w.dtpBill->Value().date(), QDate(2026, 5, 10));
    // An earlier date is again raised to the admission date.
    w.dtpBill->setValue(QDate(2026, 4, 1));
    EXPECT_EQ(w.dtpBill->Value().date(), kAdmitted.date());

    // The option click sets the operation's limits again, whatever it chooses.
    w.optWithOperation(0)->click();
    // After the option click, the operation can be dated from the admission up to today.
    EXPECT_EQ(w.dtpOperation->MinDate().date(), kAdmitted.date());
    EXPECT_EQ(w.dtpOperation->MaxDate().date(), kToday);
    w.Command1(2)->click();
  });
}

// The option only enables or disables the operation's fields. Their contents survive switching off
// and on.
TEST_F(OrderTest, TheOperationChoiceEnablesTheOperationAndKeepsWhatWasTyped) {
  openOrder(kPatient, [&](frmHBPS& w) {
    w.optWithOperation(0)->click();
    EXPECT_TRUE(w.dtpOperation->isEnabled());
    EXPECT_TRUE(w.dtpOperTime->isEnabled());
    EXPECT_TRUE(w.txtOperation->isEnabled());
    w.txtOperation->setPlainText(QStringLiteral("OPEN APPENDECTOMY"));
    w.dtpOperation->setValue(QDate(2026, 5, 3));
    w.optWithOperation(1)->click();
    EXPECT_FALSE(w.dtpOperation->isEnabled());
    EXPECT_FALSE(w.dtpOperTime->isEnabled());
    EXPECT_FALSE(w.txtOperation->isEnabled());
    // The disabled box keeps its text, and the picker keeps its date.
    EXPECT_EQ(w.txtOperation->toPlainText(), "OPEN APPENDECTOMY");
    EXPECT_EQ(w.dtpOperation->Value().date(), QDate(2026, 5, 3));
    w.optWithOperation(0)->click();
    EXPECT_EQ(w.txtOperation->toPlainText(), "OPEN APPENDECTOMY");
    w.Command1(2)->click();
  });
}

// --- Send -------------------------------------------------------------------------------

TEST_F(OrderTest, TheSendStoresTheFourteenValuesAsFinalAndReopensWithThem) {
  startLog();
  // Validation succeeds as the session's user, whose code 1001 appears in the call.
  validateAsNurse();
  openOrder(kPatient, [&](frmHBPS& w) {
    w.optWithOperation(0)->click();
    w.dtpOperation->setValue(QDate(2026, 5, 3));
    w.dtpOperTime->setTime(QTime(14, 5, 0));
    w.txtOperation->setPlainText(QStringLiteral("LAPAROSCOPIC APPENDECTOMY"));
    w.dtpOrder->setValue(QDate(2026, 5, 4));
    w.dtpOrderTime->setTime(QTime(9, 45, 30));
    w.dtpBill->setValue(QDate(2026, 5, 6));
    w.txtMedDiagnosis->setPlainText(QStringLiteral("ACUTE APPENDICITIS"));
    w.txtMedicalFees->setPlainText(QStringLiteral("DR. SANTOS     5000\nDR. REYES      1500"));
    // The apostrophes must reach the server doubled and be stored single.
    w.txtRemarks->setPlainText(QStringLiteral("O'BRIEN'S FOLLOW-UP; MONDAY"));
    send(w);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_TRUE(script().verifyDone());
  const QStringList log = statements();
  // The fourteen values in order: admission, user, notice time (server time), order time,
  // bill-up-to date at midnight, operation date and time, diagnosis, operation, fees with the line
  // break kept, and remarks. Then come status "F", the chart's patient name with its apostrophes
  // doubled, "I" for an in-patient, and "RR".
  const QString call =
      QStringLiteral(
          "STATION..Nurse_SendDcrNotice '900101','1001','05/04/2026 10:15:20 AM','05/04/2026 09:45:30 AM',"
          "'05/06/2026 12:00:00 AM','05/03/2026 02:05:00 PM','ACUTE APPENDICITIS','LAPAROSCOPIC APPENDECTOMY',"
          "'DR. SANTOS     5000\nDR. REYES      1500','O''BRIEN''S FOLLOW-UP; MONDAY','F','%1','I','RR'")
          .arg(forms::Form<frmFinal>::instance().txtPatient->text().trimmed().replace(QStringLiteral("'"),
                                                                                      QStringLiteral("''")));
  // At least four statements must precede the call, so the transaction's checks can be read before
  // it.
  const int at = int(log.indexOf(call));
  ASSERT_GE(at, 4) << log.join(QLatin1Char('\n')).toStdString();
  // The order, then the chart's gates (pending requests, remote-control charges), are read again inside the
  // transaction before it is written.
  EXPECT_EQ(log[at - 4], "BEGIN TRANSACTION");
  EXPECT_EQ(log[at - 3], "STATION..Nurse_CheckDcrNotice '900101'");
  EXPECT_TRUE(
      log[at - 2].contains(QStringLiteral("FROM STATION..tbNurseCommunicationFile R WHERE R.IDNum = '900101' "
                                          "AND ISNULL(R.RecordStatus,'') = ''")))
      << log[at - 2].toStdString();
  EXPECT_EQ(log[at - 1], "Station..sp_Check_RemoteControl_Charges '900101'");
  EXPECT_EQ(log.value(at + 1), "COMMIT TRANSACTION");

  // The stored order: final status, the sender, the operation's date and time, and the remarks
  // with their single apostrophes.
  EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")).toString(), "F");
  EXPECT_EQ(orderValue(QStringLiteral("OrderedBy")).toString(), "1001");
  EXPECT_EQ(orderValue(QStringLiteral("OperationDate")).toDateTime(), QDateTime(QDate(2026, 5, 3), QTime(14, 5)));
  EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), "O'BRIEN'S FOLLOW-UP; MONDAY");
  // Noticedate is the server time of the send, not the order time picked in the window.
  EXPECT_EQ(orderValue(QStringLiteral("Noticedate")).toDateTime(), kServerNow);

  // Reopened, the window shows the sent order. A final order keeps both Send and Revoke enabled.
  openOrder(kPatient, [&](frmHBPS& w) {
    EXPECT_TRUE(w.Command1(1)->isEnabled());
    EXPECT_TRUE(w.cmdRevoke->isEnabled());
    EXPECT_EQ(panel(w, 6), "05/04/2026 10:15:20 AM");
    EXPECT_TRUE(w.optWithOperation(0)->isChecked());
    EXPECT_EQ(w.txtOperation->toPlainText(), "LAPAROSCOPIC APPENDECTOMY");
    EXPECT_EQ(w.dtpOrderTime->Value().time(), QTime(9, 45, 30));
    EXPECT_EQ(w.dtpBill->Value().date(), QDate(2026, 5, 6));
    EXPECT_EQ(w.txtMedicalFees->toPlainText(), "DR. SANTOS     5000\nDR. REYES      1500");
    w.Command1(2)->click();
  });
}

TEST_F(OrderTest, AnOrderWithoutOperationSendsTheOperationTimeAnEmptyProcedureAndReopensAsNo) {
  startLog();
  validateAsNurse();
  openOrder(kPatient, [&](frmHBPS& w) {
    // The admission's procedure shows, but without an operation it is not sent.
    EXPECT_EQ(w.txtOperation->toPlainText(), "APPENDECTOMY");
    // Sent without touching the option, so "no operation" is what goes.
    send(w);
  });
  // Only statements that start with the procedure's name are counted.
  const QStringList calls = sent(QStringLiteral("STATION..Nurse_SendDcrNotice"));
  ASSERT_EQ(calls.size(), 1);
  // After the bill-up-to date comes the server time in the operation slot, then the diagnosis and
  // three empty texts: operation, fees and remarks.
  EXPECT_TRUE(calls[0].contains(
      QStringLiteral("'05/04/2026 12:00:00 AM','05/04/2026 10:15:20 AM','ACUTE APPENDICITIS','','',''")))
      << calls[0].toStdString();
  // Even though a time was sent in the operation slot, the stored OperationDate is NULL.
  EXPECT_TRUE(orderValue(QStringLiteral("OperationDate")).isNull());
  openOrder(kPatient, [&](frmHBPS& w) {
    // Reopened, the order shows "no operation" with its operation box disabled.
    EXPECT_TRUE(w.optWithOperation(1)->isChecked());
    EXPECT_FALSE(w.txtOperation->isEnabled());
    w.Command1(2)->click();
  });
}

TEST_F(OrderTest, AnOutPatientsOrderIsSentAsSuch) {
  startLog();
  validateAsNurse();
  // The out-patient's order is sent as is, with its defaults.
  openOrder(kVisit, [&](frmHBPS& w) { send(w); });
  const QStringList calls = sent(QStringLiteral("STATION..Nurse_SendDcrNotice"));
  ASSERT_EQ(calls.size(), 1);
  // The visit's admission number starts the call.
  EXPECT_TRUE(calls[0].startsWith(QStringLiteral("STATION..Nurse_SendDcrNotice '900201B','1001',")));
  // "O" takes the place the in-patient's "I" holds in the call.
  EXPECT_TRUE(calls[0].endsWith(QStringLiteral("','O','RR'"))) << calls[0].toStdString();
  EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS"), kVisit).toString(), "F");
}

TEST_F(OrderTest, NothingIsSentWithoutAValidatedUserHoldingRightSix) {
  startLog();
  // Given up: no message, the window stays.
  giveUpValidation();
  // Given-up validation leaves the window open.
  bool open = false;
  openOrder(kPatient, [&](frmHBPS& w) {
    // The typed remarks must survive the given-up send.
    w.txtRemarks->setPlainText(QStringLiteral("KEPT"));
    send(w);
    open = w.isVisible();
    EXPECT_EQ(w.txtRemarks->toPlainText(), "KEPT");
    w.Command1(2)->click();
  });
  EXPECT_TRUE(open);
  // Giving up shows no message at all.
  EXPECT_TRUE(script().messages().isEmpty());

  // A user without the right is told so.
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  // User 3001 is refused with the right's text as a Notification.
  script().expectMessage(kOrderRight, QStringLiteral("Notification"), vbInformation, vbOK);
  openOrder(kPatient, [&](frmHBPS& w) {
    send(w);
    open = w.isVisible();
    w.Command1(2)->click();
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(sent(QStringLiteral("STATION..Nurse_SendDcrNotice")).isEmpty());
  // No order row was written by either attempt.
  EXPECT_TRUE(orderValue(QStringLiteral("IDNUM")).isNull());
}

TEST_F(OrderTest, AFailingSendStoresNothingAndKeepsTheWindowFilledForARetry) {
  startLog();
  // Armed before the first send, so only that attempt meets the failure.
  failAfterOrderWritten();
  validateAsNurse();
  bool open = false;
  QString remarks;
  openOrder(kPatient, [&](frmHBPS& w) {
    w.txtRemarks->setPlainText(QStringLiteral("FOR HOME TODAY"));
    send(w);
    open = w.isVisible();
    remarks = w.txtRemarks->toPlainText();
    // The failure is disarmed before the retry. The retry's success is checked below through the
    // stored remarks.
    serverWell();
    // The retry goes through.
    validateAsNurse();
    send(w);
  });
  // The reported error must carry the armed failure's text. The streamed text shows it on failure.
  EXPECT_TRUE(reportedError.contains(QLatin1String("disk full while sending the order")))
      << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_TRUE(open);
  EXPECT_EQ(remarks, "FOR HOME TODAY");
  // The retry stored the remarks kept on screen.
  EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), "FOR HOME TODAY");
  // The failed attempt ended in a rollback, so it wrote nothing.
  EXPECT_TRUE(statements().contains(QStringLiteral("ROLLBACK TRANSACTION")));
}

TEST_F(OrderTest, AnOrderBillingPrintedMeanwhileIsNeitherSentNorRevoked) {
  // The window loads a final order, with Send and Revoke enabled.
  addOrder(kPatient, Order{});
  validateAsNurse();
  script().expectMessage(QStringLiteral("Billing has already printed this patient's processing sheet: the discharge "
                                        "order can no longer be sent."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  bool open = false, sendAfter = true, revokeAfter = true;
  QString notice;
  openOrder(kPatient, [&](frmHBPS& w) {
    // Billing prints the sheet after the load, so the window still shows "F" when Send is clicked.
    exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P' WHERE IDNUM = ?"), {kPatient});
    // The send is refused with the message above, and the window reloads the order as billing now
    // holds it.
    send(w);
    // The window shows the order as billing holds it now.
    open = w.isVisible();
    sendAfter = w.Command1(1)->isEnabled();
    revokeAfter = w.cmdRevoke->isEnabled();
    notice = panel(w, 6);
    w.Command1(2)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(open);
  EXPECT_FALSE(sendAfter);
  EXPECT_FALSE(revokeAfter);
  // The notice panel shows the stored notice time, unchanged by the refused send.
  EXPECT_EQ(notice, "05/04/2026 09:00:00 AM");

  // Printed while the nurse confirms the revocation: refused as well.
  exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'F' WHERE IDNUM = ?"), {kPatient});
  // The revocation asks for confirmation before validating.
  script().expectMessage(QStringLiteral("Are you sure you want to Revoke the Discharge Order?"),
                         QStringLiteral("Confirmation"), vbQuestion, vbYes);
  // The callback runs on another connection during validation. Billing thus prints the sheet after
  // the confirmation and before the revocation reads the order.
  validateAsNurse([](ado::Connection& billing) {
    billing.Execute(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P' WHERE IDNUM = ?"),
                    {kPatient});
  });
  script().expectMessage(QStringLiteral("Billing has already printed this patient's processing sheet: the discharge "
                                        "order can no longer be revoked."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  openOrder(kPatient, [&](frmHBPS& w) {
    w.cmdRevoke->click();
    open = w.isVisible();
    w.Command1(2)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(open);
  // The order keeps billing's "P" and its remarks, and no revocation row was written.
  EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")).toString(), "P");
  EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), "Wound care daily");
  EXPECT_EQ(
      value(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillRevokedDischargeOrder WHERE IDNUM = ?"), {kPatient})
          .toInt(),
      0);
}

// What another workstation (or billing) does while the nurse types her code:
// the send and the revocation decide on the order as it then stands, write
// nothing when it is no longer the order she sees, say what happened and show
// the order as it stands.
TEST_F(OrderTest, ASendOrRevocationDecidesOnTheOrderAsItStandsAfterTheValidation) {
  // A complete send by user 2001 from another desk. Its doubled apostrophe makes the stored
  // remarks read "OTHER NURSE'S ORDER".
  const QString otherSend = QStringLiteral(
      "STATION..Nurse_SendDcrNotice '900101','2001','05/04/2026 10:00:00 AM','05/04/2026 09:30:00 AM',"
      "'05/04/2026 12:00:00 AM','05/04/2026 09:30:00 AM','PNEUMONIA','','DR. REYES     3500','OTHER NURSE''S ORDER',"
      "'F','DELA CRUZ, JUAN','I','RR'");
  struct Case {
    const char* what;
    bool saved;     // an order is shown when the window opens
    bool revoke;    // the nurse revokes; else she sends
    QString write;  // what the other workstation does meanwhile
    QString told;
    QVariant status;  // the order's status afterwards; Null: none
    QString remarks;  // and its remarks
    int revocations;  // rows of billing's revocations afterwards
    bool sendAfter, revokeAfter;
  };
  // The status letter goes in through %1; the cases fill it with "Y" or "R".
  const QString toF = QStringLiteral(
      "UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = '%1' WHERE IDNUM = "
      "'900101'");
  // A revocation by user 2001 from another desk.
  const QString revokeIt = QStringLiteral("Billing..sp_Billing_RevokeHBPS '900101','2001','Sent twice'");
  // Each case sets up what the window shows, runs the other desk's write during validation, and
  // gives the message and the state that must follow.
  const Case cases[] = {
      {"another nurse's order sent over a new one", false, false, otherSend,
       "Another workstation sent a discharge order for this patient meanwhile. It is shown now; nothing was sent.", "F",
       "OTHER NURSE'S ORDER", 0, true, true},
      {"the order sent again by another nurse", true, false, otherSend,
       "This discharge order was changed at another workstation meanwhile. It is shown as it stands now; nothing "
       "was sent.",
       "F", "OTHER NURSE'S ORDER", 0, true, true},
      {"the order revoked before the send", true, false, revokeIt,
       "This discharge order was revoked at another workstation meanwhile; nothing was sent.", QVariant(), QString(), 1,
       true, false},
      {"the processing sheet forwarded before the send", true, false, toF.arg(QLatin1Char('Y')),
       "This patient's processing sheet has been forwarded to billing: the discharge order can no longer be sent.", "Y",
       "Wound care daily", 0, true, true},
      {"held by billing before the send", true, false, toF.arg(QLatin1Char('R')),
       "Billing holds this patient's discharge order: it can no longer be sent.", "R", "Wound care daily", 0, false,
       false},
      {"the order revoked twice", true, true, revokeIt,
       "This discharge order was already revoked at another workstation.", QVariant(), QString(), 1, true, false},
      {"the order sent again before the revocation", true, true, otherSend,
       "This discharge order was changed at another workstation meanwhile. It is shown as it stands now; nothing "
       "was revoked.",
       "F", "OTHER NURSE'S ORDER", 0, true, true},
      {"the processing sheet forwarded before the revocation", true, true, toF.arg(QLatin1Char('Y')),
       "This patient's processing sheet has been forwarded to billing: the discharge order can no longer be revoked.",
       "Y", "Wound care daily", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the order and any earlier revocation are removed, so the count of revocations starts at
    // zero.
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {kPatient});
    exec(QStringLiteral("DELETE FROM BILLING..tbBillRevokedDischargeOrder WHERE IDNUM = ?"), {kPatient});
    if (c.saved) addOrder(kPatient, Order{});
    // A revocation asks for confirmation before validating; a send does not.
    if (c.revoke)
      script().expectMessage(QStringLiteral("Are you sure you want to Revoke the Discharge Order?"),
                             QStringLiteral("Confirmation"), vbQuestion, vbYes);
    const QString write = c.write;
    // The other write runs while the nurse validates, after her last look at the order and before
    // her own write.
    validateAsNurse([write](ado::Connection& other) { other.Execute(write); });
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    bool open = false, sendAfter = false, revokeAfter = false;
    QString remarksShown;
    openOrder(kPatient, [&](frmHBPS& w) {
      // Her remarks must be replaced by the order as it stands, or cleared when no order is left.
      w.txtRemarks->setPlainText(QStringLiteral("MINE"));
      if (c.revoke)
        w.cmdRevoke->click();
      else
        send(w);
      open = w.isVisible();
      sendAfter = w.Command1(1)->isEnabled();
      revokeAfter = w.cmdRevoke->isEnabled();
      remarksShown = w.txtRemarks->toPlainText();
      w.Command1(2)->click();
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(open);
    EXPECT_EQ(sendAfter, c.sendAfter);
    EXPECT_EQ(revokeAfter, c.revokeAfter);
    // What she sees is the order as it stands, not what she typed.
    EXPECT_EQ(remarksShown, c.remarks);
    // Compared as QVariants, so an expected null means no order row at all.
    EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")), c.status);
    // Remarks are compared only when an order row remains.
    if (!c.status.isNull()) EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), c.remarks);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillRevokedDischargeOrder WHERE IDNUM = ?"), {kPatient})
            .toInt(),
        c.revocations);
  }
}

TEST_F(OrderTest, AnOrderWhoseProcessingSheetWentToBillingIsNeitherSentNorRevoked) {
  Order forwarded;
  forwarded.status = QStringLiteral("Y");
  addOrder(kPatient, forwarded);
  validateAsNurse();
  // Expected in click order: the send's refusal, then the revocation's confirmation, its
  // validation and its refusal.
  script().expectMessage(QStringLiteral("This patient's processing sheet has been forwarded to billing: the discharge "
                                        "order can no longer be sent."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  script().expectMessage(QStringLiteral("Are you sure you want to Revoke the Discharge Order?"),
                         QStringLiteral("Confirmation"), vbQuestion, vbYes);
  validateAsNurse();
  script().expectMessage(QStringLiteral("This patient's processing sheet has been forwarded to billing: the discharge "
                                        "order can no longer be revoked."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  openOrder(kPatient, [&](frmHBPS& w) {
    // Before the one-second check closes the window.
    w.txtRemarks->setPlainText(QStringLiteral("MINE"));
    // Both actions are tried at once, before any tick of the one-second check.
    send(w);
    w.cmdRevoke->click();
    w.Command1(2)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")).toString(), "Y");
  EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), "Wound care daily");
  // Noticedate keeps its stored value, so neither refused action wrote it.
  EXPECT_EQ(orderValue(QStringLiteral("Noticedate")).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
}

TEST_F(OrderTest, TheServerRefusesToSendOrRevokeAnOrderBillingHolds) {
  // A lowercase "y" with a trailing blank must be refused like "Y".
  for (const char* status : {"P", "R", "Y", "y "}) {
    SCOPED_TRACE(status);
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {kPatient});
    Order held;
    held.status = QString::fromLatin1(status);
    addOrder(kPatient, held);
    // Both the send and the revocation are tried for each status.
    for (const QString& call :
         {QStringLiteral(
              "STATION..Nurse_SendDcrNotice '900101','1001','05/04/2026 10:00:00 AM','05/04/2026 "
              "09:30:00 AM','05/04/2026 12:00:00 AM','05/04/2026 09:30:00 AM','X','','','','F','X','I','RR'"),
          QStringLiteral("Billing..sp_Billing_RevokeHBPS '900101','1001','x'")}) {
      // Each call must throw; a call that returns is recorded as a failure.
      try {
        conn->Execute(call);
        ADD_FAILURE() << "not refused: " << call.toStdString();
      } catch (const ado::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Billing has already processed the discharge order")))
            << e.message().toStdString();
      }
    }
    // The status stays exactly as stored, and the remarks are untouched.
    EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")).toString(), QString::fromLatin1(status));
    EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), "Wound care daily");
  }
  // No status let a revocation row through.
  EXPECT_EQ(
      value(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillRevokedDischargeOrder WHERE IDNUM = ?"), {kPatient})
          .toInt(),
      0);
}

// A request sent to a department, or a remote control charged, while the
// nurse fills in and validates the order: the gates the chart asked before
// the window opened bar the send all the same. Nothing is sent, she is told
// why, and what she filled in stays on screen.
TEST_F(OrderTest, ARequestOrARemoteControlChargedMeanwhileBarsTheSend) {
  // Appended to both messages: the send was stopped, and the entries stay on screen.
  const QString kept = QStringLiteral(" The discharge order was not sent; what you filled in is still on screen.");
  struct Case {
    const char* what;
    bool saved;  // an order was sent before
    QString write;
    QString told;
  };
  // A request pending before a first order, and a remote-control charge before an order is sent
  // again.
  const Case cases[] = {
      {"a request sent before a first order", false,
       QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                      "Description, Quantity, RequestDate, UserID, StationID) VALUES ('TP9', '900101', 'LB', '0012', "
                      "'COMPLETE BLOOD COUNT', 1, GETDATE(), '2001', 'RR')"),
       QStringLiteral("A request of this patient was sent to a department while the discharge order was being "
                      "filled in, and it is still pending.") +
           kept},
      {"a remote control charged before the order is sent again", true,
       QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                      "Amount, TransDate, UserID) VALUES ('900101', 'C900R', 'RR', 'RC01', 'TELEVISION REMOTE "
                      "CONTROL', 1, 150, GETDATE(), '2001')"),
       QStringLiteral("A remote-control charge was posted to the patient's account while the discharge order was "
                      "being filled in: it must be credited first.") +
           kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {kPatient});
    // The two rows a case may add are removed, so each case meets only its own gate.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE Requestnum = 'TP9'"));
    exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE RefNum = 'C900R'"));
    if (c.saved) addOrder(kPatient, Order{});
    const QString write = c.write;
    // The gate's row is written while the nurse validates, after the chart checked its gates
    // before opening the window.
    validateAsNurse([write](ado::Connection& other) { other.Execute(write); });
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    bool open = false;
    QString remarksShown;
    openOrder(kPatient, [&](frmHBPS& w) {
      w.txtRemarks->setPlainText(QStringLiteral("MINE"));
      send(w);
      open = w.isVisible();
      remarksShown = w.txtRemarks->toPlainText();
      w.Command1(2)->click();
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(open);
    // Unlike a changed order, a gate keeps her entries on screen.
    EXPECT_EQ(remarksShown, QStringLiteral("MINE"));
    // An earlier order is left exactly as it was stored.
    if (c.saved) {
      EXPECT_EQ(orderValue(QStringLiteral("Remarks")).toString(), "Wound care daily");
      EXPECT_EQ(orderValue(QStringLiteral("Noticedate")).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    } else {
      // Without an earlier order, no row was written.
      EXPECT_TRUE(orderValue(QStringLiteral("RECORDSTATUS")).isNull());
    }
  }
}

TEST_F(OrderTest, TheServerRefusesAnOrderWhileARequestOfTheStayIsPending) {
  const QString call = QStringLiteral(
      "STATION..Nurse_SendDcrNotice '900101','1001','05/04/2026 10:00:00 AM','05/04/2026 09:30:00 AM',"
      "'05/04/2026 12:00:00 AM','05/04/2026 09:30:00 AM','X','','','','F','X','I','RR'");
  // A request with no RecordStatus counts as pending.
  exec(
      QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                     "Description, Quantity, RequestDate, UserID, StationID) VALUES ('TP9', '900101', 'LB', '0012', "
                     "'COMPLETE BLOOD COUNT', 1, GETDATE(), '2001', 'RR')"));
  // The send must throw with a pending-request message.
  try {
    conn->Execute(call);
    ADD_FAILURE() << "not refused";
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("still has requests pending"))) << e.message().toStdString();
  }
  EXPECT_TRUE(orderValue(QStringLiteral("RECORDSTATUS")).isNull());
  // Processed by its department, the request no longer holds the order back.
  exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE Requestnum = 'TP9'"));
  // Once the request's status is "X", the same call goes through and stores a final order.
  conn->Execute(call);
  EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")).toString(), "F");
}

// --- Revoke ------------------------------------------------------------------------------

TEST_F(OrderTest, TheRevocationAsksValidatesUntilGivenUpOrDoneAndTheNextOpeningIsNew) {
  startLog();
  addOrder(kPatient, Order{});
  // The question asked before each revocation.
  const QString question = QStringLiteral("Are you sure you want to Revoke the Discharge Order?");
  // The text is matched exactly, including its line break and double blank.
  const QString invalid =
      QStringLiteral("You have entered invalid user information! \nAre you sure you want to revoke  Discharge Order?");

  // No: nothing happens.
  script().expectMessage(question, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  // Then: an invalid user and Yes, a user without the right and No.
  script().expectMessage(question, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  // The first click is answered No above. The second click says Yes and then gives up validation,
  // which leads to the invalid-user question.
  giveUpValidation();
  // Yes to that question asks for validation again.
  script().expectMessage(invalid, QStringLiteral("Confirmation"), vbInformation, vbYes);
  // This time user 3001 validates but lacks the right, so the right's refusal is shown.
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  script().expectMessage(kOrderRight, QStringLiteral("Notification"), vbInformation, vbOK);
  // No to the invalid-user question ends the second attempt.
  script().expectMessage(invalid, QStringLiteral("Confirmation"), vbInformation, vbNo);
  bool open = false;
  openOrder(kPatient, [&](frmHBPS& w) {
    w.cmdRevoke->click();
    // The second click runs the whole chain set up above.
    w.cmdRevoke->click();
    open = w.isVisible();
    w.Command1(2)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(open);
  EXPECT_TRUE(sent(QStringLiteral("Billing..sp_Billing_RevokeHBPS")).isEmpty());
  EXPECT_EQ(orderValue(QStringLiteral("RECORDSTATUS")).toString(), "F");

  // Yes, a valid user: revoked.
  script().expectMessage(question, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  validateAsNurse();
  // Success is told with an exclamation. The check below shows the message carries the
  // application's title.
  script().expectMessage(QStringLiteral("Discharge Order Successfully Revoked!"), QString(), vbExclamation, vbOK);
  openOrder(kPatient, [&](frmHBPS& w) {
    w.cmdRevoke->click();
    open = w.isVisible();
  });
  EXPECT_FALSE(open);
  const QStringList log = statements();
  // The reason's apostrophe is doubled in the call and stored single.
  const int at =
      int(log.indexOf(QStringLiteral("Billing..sp_Billing_RevokeHBPS '900101','1001','Wrong patient''s order'")));
  // Two statements must precede the call: BEGIN and the re-read of the order.
  ASSERT_GE(at, 2) << log.join(QLatin1Char('\n')).toStdString();
  // The order is read again inside the transaction before it is written.
  EXPECT_EQ(log[at - 2], "BEGIN TRANSACTION");
  EXPECT_EQ(log[at - 1], "STATION..Nurse_CheckDcrNotice '900101'");
  EXPECT_EQ(log.value(at + 1), "COMMIT TRANSACTION");
  EXPECT_EQ(script().messages().last().title, forms::AppTitle());
  // The notice row is gone. Its status and remarks were kept in billing's revocations, with who
  // revoked it, the reason and the server time.
  EXPECT_TRUE(orderValue(QStringLiteral("IDNUM")).isNull());
  auto revoked = conn->Execute(QStringLiteral(
      "SELECT RECORDSTATUS, Remarks, RevokedBy, RevokeReason, RevokedOn FROM BILLING..tbBillRevokedDischargeOrder "
      "WHERE IDNUM = '900101'"));
  ASSERT_FALSE(revoked->Eof());
  EXPECT_EQ(revoked->value(QStringLiteral("RECORDSTATUS")).toString(), "F");
  EXPECT_EQ(revoked->value(QStringLiteral("Remarks")).toString(), "Wound care daily");
  EXPECT_EQ(revoked->value(QStringLiteral("RevokedBy")).toString(), "1001");
  EXPECT_EQ(revoked->value(QStringLiteral("RevokeReason")).toString(), "Wrong patient's order");
  EXPECT_EQ(revoked->value(QStringLiteral("RevokedOn")).toDateTime(), kServerNow);

  // Reopened after the revocation, the window offers a new order: Send on, Revoke off, no notice
  // date, and today's order date.
  openOrder(kPatient, [&](frmHBPS& w) {
    EXPECT_TRUE(w.Command1(1)->isEnabled());
    EXPECT_FALSE(w.cmdRevoke->isEnabled());
    EXPECT_EQ(panel(w, 6), "");
    EXPECT_EQ(w.dtpOrder->Value().date(), kToday);
    w.Command1(2)->click();
  });
}

TEST_F(OrderTest, TheServerRefusesToRevokeAMissingOrder) {
  // The revocation is called inside a transaction; after it throws, the transaction is rolled
  // back.
  conn->BeginTrans();
  EXPECT_THROW(conn->Execute(QStringLiteral("Billing..sp_Billing_RevokeHBPS '900101','1001','x'")), ado::Error);
  conn->RollbackTrans();
}

// --- The one-second check, the keys, the load's failure ----------------------------------

TEST_F(OrderTest, AnOrderBillingForwardedClosesAfterItsMessageOtherStatesStayOpen) {
  Order forwarded;
  forwarded.status = QStringLiteral("Y");
  // A forwarded order opens, and the first tick closes it.
  addOrder(kPatient, forwarded);
  // Shown with style 0 and an empty title argument. The check below shows the application's title
  // on it.
  script().expectMessage(QStringLiteral("The Patient`s Processing Sheet Has Been Forwarded To Billing..."), QString(),
                         0, vbOK);
  bool before = false, after = true, ticking = true;
  openOrder(kPatient, [&](frmHBPS& w) {
    // The check runs every second while the window is open.
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
    before = w.isVisible();
    // Called directly instead of waiting out the interval.
    w.Timer1_Timer();
    after = w.isVisible();
    ticking = w.Timer1->isActive();
  });
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  // The timer stops together with the close.
  EXPECT_FALSE(ticking);
  EXPECT_EQ(script().messages().value(0).title, forms::AppTitle());

  // With a trailing blank the stored status is not "Y", and the tick leaves the window open.
  exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'Y ' WHERE IDNUM = ?"), {kPatient});
  openOrder(kPatient, [&](frmHBPS& w) {
    w.Timer1_Timer();
    EXPECT_TRUE(w.isVisible());
    w.Command1(2)->click();
  });
}

TEST_F(OrderTest, TheWindowDropsTheApostropheAndTypesTheTextsInCapitals) {
  openOrder(kPatient, [&](frmHBPS& w) {
    // Choosing an operation first enables the operation box, so it takes keys like the others.
    w.optWithOperation(0)->click();
    for (QPlainTextEdit* box : {w.txtMedDiagnosis, w.txtMedicalFees, w.txtOperation, w.txtRemarks}) {
      SCOPED_TRACE(box->objectName().toStdString());
      box->clear();
      box->setFocus();
      // Each box drops the apostrophe and turns the letters into capitals while keeping the
      // digits.
      QTest::keyClicks(box, QStringLiteral("o'brien 5000"));
      EXPECT_EQ(box->toPlainText(), "OBRIEN 5000");
    }
    w.Command1(2)->click();
  });
}

TEST_F(OrderTest, ALoadThatFailsIsReportedAndTheWindowCloses) {
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  // The renamed table makes the window's load fail. The quoted name is the embedded store's name
  // for the table.
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "ALTER TABLE \"STATION.TBNURSEDISCHARGENOTICE\" RENAME TO \"STATION.TBNURSEDISCHARGENOTICE_AWAY\"", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // The error reported must mention the table.
  expectError(QStringLiteral("TBNURSEDISCHARGENOTICE"));
  bool open = true, ticking = true;
  openOrder(kPatient, [&](frmHBPS& w) {
    // Events are processed so the window's handling of the failed load happens before it is
    // checked.
    QApplication::processEvents();
    open = w.isVisible();
    ticking = w.Timer1->isActive();
  });
  EXPECT_FALSE(open);
  // The one-second check is not left running after the close.
  EXPECT_FALSE(ticking);
  EXPECT_TRUE(script().verifyDone());
}

// --- How the chart opens it --------------------------------------------------------------

TEST_F(OrderTest, TheChartsButtonSixAndF9OpenTheOrderForTheChartsPatient) {
  // Both ways start from the same open chart.
  frmFinal& chart = open(kPatient);
  QStringList seen;
  // The first pass uses the chart's button 6; the second sends F9 to its diagnosis box.
  for (int way = 0; way < 2; ++way) {
    script().onModal(QStringLiteral("frmHBPS"), [&](QWidget& w) {
      auto& order = static_cast<frmHBPS&>(w);
      // The order window's chart shows the admission it was opened for.
      seen << order.Chart->txtId->text();
      order.Command1(2)->click();
    });
    if (way == 0)
      chart.cmdNextPatient[6]->click();
    else
      forms::SendKeys(QStringLiteral("{F9}"), chart.txtDiagnosis);
  }
  EXPECT_TRUE(script().verifyDone());
  // Both ways opened the window once for the chart's patient.
  EXPECT_EQ(seen, (QStringList{kPatient, kPatient}));
}

TEST_F(OrderTest, TheStatusTableOfTheWindow) {
  using discharge::ActionsForStatus;
  using discharge::DcrActions;
  // Without a saved order, only the first action is on.
  EXPECT_EQ(ActionsForStatus(false, QString()), (DcrActions{true, false, false}));
  // "P" turns off the first two actions, which match Send and Revoke in the load test; only the
  // third stays on.
  EXPECT_EQ(ActionsForStatus(true, QStringLiteral("P")), (DcrActions{false, false, true}));
  // "F " is handled like "F", so the trailing blank does not matter.
  EXPECT_EQ(ActionsForStatus(true, QStringLiteral("F ")), (DcrActions{true, true, true}));
  // "R" turns every action off.
  EXPECT_EQ(ActionsForStatus(true, QStringLiteral("R")), (DcrActions{false, false, false}));
  EXPECT_EQ(ActionsForStatus(true, QStringLiteral("Y")), (DcrActions{true, true, false}));
  // A blank status gives the same actions as "Y".
  EXPECT_EQ(ActionsForStatus(true, QStringLiteral(" ")), (DcrActions{true, true, false}));
}

}  // namespace

}  // namespace order_test

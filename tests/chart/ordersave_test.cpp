// The chart's save of its order basket: the refusals, the moved patient, the
// validation loop, the requests written in one transaction with their STAT
// rows, audit lines and direct charges, a failure rolled back whole, and the
// laboratory request form printed after the save.

#include "chart/ordersave.h"

#include <sqlite3.h>

#include <QPushButton>

#include "core/modGlobals.h"
#include "orderentry_fixture.h"
#include "platform/engine/engine.h"
#include "platform/forms/msgbox.h"
#include "requests/chartdialogs.h"
#include "support/reference.h"

namespace ordersave_test {
namespace {

using forms::vbCritical;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// The admission every test opens, and the key of every server query on the patient's rows.
const QString kAdmission = QStringLiteral("900101");
// The question the validation loop asks. The script compares it verbatim, including its wording
// and the blank before the line break.
const QString kQuestion = QStringLiteral("Entered request(s) will not be save! \nDo you want to save and send the request(s)?");

// One basket row as put writes it: dept to remarks go to columns 1 to 8, specimen to 12, am to 15,
// portable to 16 and reason to 17.
struct Row {
  const char *dept, *code, *description, *qty, *amount, *section, *stat, *remarks, *specimen, *am, *portable, *reason;
};

class OrderSaveTest : public charttest::OrderEntryTest {
 protected:
  // The clock is fixed so the request time in statements and stored rows is known in advance. The
  // admission's request lines are deleted so requestLines counts only this test's saves. The
  // default doctor's name contains an apostrophe, so quoting is tested.
  void SetUp() override {
    OrderEntryTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(14, 5, 9)));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {kAdmission});
    doctor(QStringLiteral("D01"), QStringLiteral("DR. O'BRIEN, PAT"));
  }

  // What the requesting doctor dialog hands back.
  void doctor(const QString& code, const QString& name) {
    // The requesting doctor window is replaced by a handler that only sets the two globals the
    // save reads. The code shows up in the log book call, as 'D01', and the name shows up on the
    // form.
    forms::Set(chart::windows::frmRequestingDoctor, [code, name](frmFinal&, const chart::HandOver&) {
      modGlobals::RequestingDoctorCode = code;
      modGlobals::RequestingDoctorName = name;
    });
  }

  // Writes straight into the basket and leaves LIST, STRING and INDEX blank, so these rows have no
  // list behind them, like typed rows.
  void put(frmFinal& f, const Row& r) {
    controls::FlexGrid& basket = *f.mshflexOrders;
    const int row = charttest::NextBasketRow(basket);
    const char* cells[] = {r.dept, r.code, r.description, r.qty, r.amount, r.section, r.stat, r.remarks};
    for (int c = 0; c < 8; ++c) basket.setTextMatrix(row, c + 1, QString::fromUtf8(cells[c]));
    basket.setTextMatrix(row, 12, QString::fromUtf8(r.specimen));
    basket.setTextMatrix(row, 15, QString::fromUtf8(r.am));
    basket.setTextMatrix(row, 16, QString::fromUtf8(r.portable));
    basket.setTextMatrix(row, 17, QString::fromUtf8(r.reason));
  }

  // Two laboratory rows (one STAT), a portable x-ray and an ultrasound picked up in the morning.
  frmFinal& basketOfFour() {
    // The CBC row is STAT and has an apostrophe in its remarks; the x-ray row is portable and has
    // an apostrophe in its reason. Two rows are marked 1 in the am column and two are marked 0.
    frmFinal& f = open(kAdmission);
    put(f, {"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350.00", "HEMA", "Y", "pt's arm", "BLD", "0", "", "fever"});
    put(f, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "250.00", "CHEM", "N", "", "SER", "1", "", ""});
    put(f, {"XR", "CXAP", "CHEST AP", "1", "550.00", "", "N", "", "", "0", "1", "can't stand"});
    put(f, {"US", "KUBU", "KUB ULTRASOUND", "1", "1100.00", "", "N", "", "", "1", "0", ""});
    return f;
  }

  // Reads a single value through text() and converts it to an int; a non-numeric result gives 0.
  int count(const QString& sql, const QVariantList& values = {}) { return text(sql, values).toInt(); }
  int requestLines() {
    return count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {kAdmission});
  }
  // Keeps only the statements that write: calls starting with a database prefix, in either case of
  // "Station", and every DELETE.
  QStringList writes() {
    QStringList out;
    for (const QString& s : statements()) {
      if (s.startsWith(QLatin1String("STATION..")) || s.startsWith(QLatin1String("Station..")) ||
          s.startsWith(QLatin1String("LABORATORY..")) || s.startsWith(QLatin1String("DELETE")))
        out << s;
    }
    return out;
  }
  // Adds a temporary trigger that raises FAIL after each insert matching the condition, which is
  // spliced in as text. For example, "\"STATION.tbNurseCommunicationFile\" WHEN NEW.ItemID =
  // 'CXAP'" makes the third row's insert fail. The message goes inside a quoted literal, so it
  // must contain no single quote.
  void failWhen(const QString& condition, const char* message) {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    const QByteArray sql = QStringLiteral("CREATE TEMP TRIGGER failWhen AFTER INSERT ON %1 BEGIN SELECT RAISE(FAIL, '%2'); END")
                               .arg(condition, QLatin1String(message))
                               .toUtf8();
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The hook records the reported error and the transaction level at the moment of reporting, so
    // a test can check that the rollback came before the message.
    script().setFailureHook([this](const QString& failure) {
      reportedError = failure;
      levelWhenReported = conn->TransactionLevel();
    });
  }
};

TEST_F(OrderSaveTest, RefusalsComeInOrderAndWriteNothing) {
  startLog();
  frmFinal& f = open(kAdmission);
  // Empty basket.
  script().expectMessage(QStringLiteral("No data to save."), QStringLiteral("Notification"), vbInformation, vbOK);
  // The log is cleared after opening, so writes() holds only what the save sends.
  clearLog();
  f.cmdSave->click();
  script().verifyDone();
  EXPECT_TRUE(writes().isEmpty());

  // A final discharge order comes before the empty basket when the hospital forbids requests after it.
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES (?, 'F')"), {kAdmission});
  // With the hospital setting on and a final notice stored, the discharge refusal comes while the
  // basket is still empty, which shows it is checked before the empty basket.
  modGlobals::NoRequestingAfterFinalNotice = true;
  script().expectMessage(QStringLiteral("Final discharge order was already sent for ") + f.txtPatient->text() +
                             QStringLiteral(".\n\nYou have to revoke the discharge order to send additional requests."),
                         QStringLiteral("Notification"), vbCritical, vbOK);
  f.cmdSave->click();
  script().verifyDone();
  // Globals outlive the test, so each one set here is reset afterwards.
  modGlobals::NoRequestingAfterFinalNotice = false;

  // Client VORN: an admission without a history row has no diagnosis.
  put(f, {"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350.00", "HEMA", "N", "", "", "0", "", ""});
  // For this client, the missing history row means there is no diagnosis, and the save refuses;
  // the basket row stays.
  modGlobals::ClientName = QStringLiteral("VORN");
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {kAdmission});
  script().expectMessage(QStringLiteral("Please provide admitting diagnosis before sending any requests."),
                         QStringLiteral("Information"), vbCritical, vbOK);
  f.cmdSave->click();
  script().verifyDone();
  EXPECT_EQ(requestLines(), 0);
  EXPECT_EQ(f.mshflexOrders->TextMatrix(1, 2), QStringLiteral("CBC"));
  modGlobals::ClientName.clear();
}

TEST_F(OrderSaveTest, MovedPatientEmptiesTheBasketAndSavesNothing) {
  frmFinal& f = basketOfFour();
  // The first other room by ID, together with its station, builds the expected message.
  const QString other = text(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomID <> ? ORDER BY RoomID"),
                             {f.txtRoom->text()});
  const QString station = text(QStringLiteral("SELECT StationID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {other});
  // The patient is moved on the server behind the open chart.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"), {other, kAdmission});
  script().expectMessage(QStringLiteral("Patient is transfered to room ") + other + QStringLiteral("  -") + station,
                         forms::AppTitle(), vbOK);
  f.cmdSave->click();
  script().verifyDone();
  // The save notices the move: it sets PatientTransferred, writes nothing, empties the basket and
  // enables the save button again.
  EXPECT_TRUE(f.PatientTransferred);
  EXPECT_EQ(requestLines(), 0);
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
  EXPECT_TRUE(f.cmdSave->isEnabled());
}

TEST_F(OrderSaveTest, ValidationLoopAsksAgainOnYesAndGivesUpOnNo) {
  frmFinal& f = basketOfFour();
  // The script's expectations are met in order. The first validation is given up and the question
  // is answered Yes. The second validation, by a user lacking the right, is refused. The question
  // is then answered No, which ends the save.
  giveUpValidation();
  script().expectMessage(kQuestion, QStringLiteral("Message"), vbInformation, vbYes);
  // A user without right "1" is refused like a cancel.
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  script().expectMessage(QStringLiteral("Sorry you don't have access right to Request Exams!"), QStringLiteral("Message"),
                         vbInformation, vbOK);
  script().expectMessage(kQuestion, QStringLiteral("Message"), vbInformation, vbNo);
  f.cmdSave->click();
  script().verifyDone();
  // Giving up leaves nothing written, yet the basket is still emptied.
  EXPECT_EQ(requestLines(), 0);
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
  EXPECT_TRUE(f.cmdSave->isEnabled());
}

TEST_F(OrderSaveTest, BasketOfSeveralDepartmentsIsSentInOneTransactionWithItsCharges) {
  startLog();
  // Direct charging is on for laboratory and x-ray and off for ultrasound; LoadSettings reads the
  // flags into the globals the save uses.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = 1, IsXRDirectCharging = 1, "
                       "IsUSDirectCharging = 0"));
  modGlobals::LoadSettings();
  frmFinal& f = basketOfFour();
  // These are written into the log book calls as '1' and '2', and printed on the form as
  // Transplant and Post-Dialysis.
  modGlobals::TransplantID = QStringLiteral("1");
  modGlobals::DialysisID = QStringLiteral("2");
  // An approval another window left behind is not this save's.
  modGlobals::SupervisorUserID = QStringLiteral("2001");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  clearLog();
  f.cmdSave->click();
  script().verifyDone();

  const QString pno = f.txtPno->text();
  // The fixed clock as the save formats it, in 12-hour form with AM/PM.
  const QString time = QStringLiteral("05/04/2026 02:05:09 PM");
  QStringList sent = writes();
  // From the transaction's first statement on (the checks before it read through procedures too).
  sent = sent.mid(sent.indexOf(QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = '1001'")));
  // At least twelve statements are expected; on failure the whole list is printed.
  ASSERT_GE(sent.size(), 12) << sent.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(sent[0], QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = '1001'"));
  EXPECT_EQ(sent[1], QStringLiteral("DELETE STATION..tbNurse_DepartmentCharging Where UserID = '1001'"));
  // The CBC row's log book call: every value is quoted, apostrophes are doubled, the doctor comes
  // from the dialog and the reason comes last.
  EXPECT_EQ(sent[2], QStringLiteral("STATION..Nurse_AppendNurseLogBook '") + pno +
                         QStringLiteral("','900101','I','CBC','350.00','1',' ','HEMA','") + time +
                         QStringLiteral("','LB','D01',' ','1001','pt''s arm','COMPLETE BLOOD COUNT','RR','Y','0','BLD',"
                                        "'1','2',0,'DR. O''BRIEN, PAT',0,'fever'"));
  // The CBC row is STAT, so its log book call is followed by a STAT request call carrying the same
  // time.
  EXPECT_EQ(sent[3], QStringLiteral("STATION..sp_Nurse_SaveStatRequest 'CBC','BLD','HEMA','1001','Y','RR','") + time +
                         QStringLiteral("'"));
  // The x-ray call ends with portable 1 and the reason, apostrophe doubled; the ultrasound call
  // ends with portable 0 and an empty reason.
  EXPECT_TRUE(sent[6].contains(QStringLiteral("'XR','D01'")) && sent[6].endsWith(QStringLiteral(",1,'can''t stand'")))
      << sent[6].toStdString();
  EXPECT_TRUE(sent[7].contains(QStringLiteral(",1,'DR. O''BRIEN, PAT',0,''"))) << sent[7].toStdString();
  // After the rows come the request numbers, the print to ward, the laboratory charging and the
  // x-ray charging that direct charging turns on.
  EXPECT_EQ(sent[8], QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum '900101','1001','',''"));
  EXPECT_EQ(sent[9], QStringLiteral("STATION..spNurse_PrintToWard '") + time + QStringLiteral("','RR'"));
  EXPECT_EQ(sent[10], QStringLiteral("LABORATORY..Lab_NurseCharging2 '900101'"));
  EXPECT_TRUE(sent[11].endsWith(QStringLiteral("','X'"))) << sent[11].toStdString();
  EXPECT_TRUE(sent.contains(QStringLiteral("STATION..sp_Nurse_Save_XRCharging '900101','1001'")));
  // Ultrasound has direct charging off, and the leftover SupervisorUserID brings no adjustment.
  for (const QString& s : sent) EXPECT_FALSE(s.contains(QLatin1String("USCharging")) || s.contains(QLatin1String("BillAdjust")));

  // What the server holds: four pending lines stored as typed, two STAT rows, charges under one reference per department.
  EXPECT_EQ(requestLines(), 4);
  // The stored line reads back with single apostrophes, as typed.
  EXPECT_EQ(text(QStringLiteral("SELECT Remarks || '|' || DoctorName || '|' || Reason || '|' || Portable FROM "
                                "STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = 'CBC'"),
                 {kAdmission}),
            QStringLiteral("pt's arm|DR. O'BRIEN, PAT|fever|0"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurse_StatRequest WHERE UserID = '1001'")), 2);
  // The two laboratory rows share one DC reference. With the x-ray charge that makes three DC
  // lines, and the ultrasound row adds none.
  EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT RefNum) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND "
                                 "RevenueID = 'LB' AND RefNum LIKE 'DC%'"),
                  {kAdmission}),
            1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND RefNum LIKE 'DC%'"),
                  {kAdmission}),
            3);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE IDNum = ?"), {kAdmission}), 0);
  // The save clears SupervisorUserID.
  EXPECT_TRUE(modGlobals::SupervisorUserID.isEmpty());

  // The form: both laboratory requests, printed once with the last one's mark and section.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = '1001'")), 2);
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("| LABORATORY REQUEST FORM |"))) << shown[0].toStdString();
  // ROUTINE and CHEM come from the FBS row, the last laboratory row; Transplant and Post-Dialysis
  // come from the globals "1" and "2".
  EXPECT_TRUE(shown[0].contains(QStringLiteral(",ROUTINE,Transplant,Post-Dialysis,DR. O'BRIEN, PAT,In-Patient,1001,CHEM")))
      << shown[0].toStdString();

  // The printed form: both requests under their own sections, the heading from the chart.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* v = qobject_cast<core::ReportWindow*>(w);
    if (!v || !v->isVisible()) continue;
    // A fixed print time keeps the report's text equal to the stored reference.
    v->report()->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(14, 6)));
    testsupport::CheckReference(*v->report(), QStringLiteral("tests/chart/ref/LabRequestForm.txt"));
  }

  // After a successful save, the basket is emptied and the button is enabled again.
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
  EXPECT_TRUE(f.cmdSave->isEnabled());

  // Nothing is charged twice: a second charging call finds nothing new.
  exec(QStringLiteral("LABORATORY..Lab_NurseCharging2 '900101'"));
  // Running the charging procedure again adds no DC line: there are still three.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND RefNum LIKE 'DC%'"),
                  {kAdmission}),
            3);
}

TEST_F(OrderSaveTest, ApprovalGivenForTheSaveWritesOneAuditLinePerRow) {
  frmFinal& f = basketOfFour();
  // Calls SaveStatRequests directly, with the globals that a validation and an approval would set.
  modGlobals::ValidatedUserID = QStringLiteral("1001");
  modGlobals::ValidationRemarks = QStringLiteral("ok'd");
  modGlobals::SupervisorUserID = QStringLiteral("2001");
  modGlobals::RequestingDoctorCode = QStringLiteral("D01");
  modGlobals::RequestingDoctorName = QStringLiteral("DR. A");
  EXPECT_EQ(chart::SaveStatRequests(f), chart::SaveOutcome::Saved);
  // The FBS adjustment line: the amount "250.00" is stored as 250, the quantity is 1, and the
  // validation remarks are followed by a fixed note.
  EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Amount || '/' || CAST(Quantity AS INTEGER) || '/' || Remarks, ';') FROM "
                                "BILLING..tbBillAdjustInfo WHERE IDNum = ? AND ItemID IN ('FBS')"),
                 {kAdmission}),
            QStringLiteral("250/1/ok'd Note: By pass Cash Basis Condition For STAT Request."));
  // Four adjustment lines, each joined to a request line by its request number: one per basket
  // row, the STAT one included.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo A JOIN STATION..tbNurseCommunicationFile "
                                 "C ON C.Requestnum = A.Refnum WHERE A.IDNum = ?"),
                  {kAdmission}),
            4);
  EXPECT_TRUE(modGlobals::SupervisorUserID.isEmpty());
}

TEST_F(OrderSaveTest, FailureOnALaterRowLeavesNothingAndKeepsTheBasket) {
  frmFinal& f = basketOfFour();
  // The trigger fails the insert of the x-ray row, the third, after two rows have already been
  // written in the same transaction.
  failWhen(QStringLiteral("\"STATION.tbNurseCommunicationFile\" WHEN NEW.ItemID = 'CXAP'"), "disk full");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSave->click();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  // The level is 0 when the error is shown, so the transaction was rolled back first.
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(requestLines(), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurse_StatRequest")), 0);
  // The header plus four rows remain, with the failing row still in row 3.
  EXPECT_EQ(f.mshflexOrders->Rows(), 5);
  EXPECT_EQ(f.mshflexOrders->TextMatrix(3, 2), QStringLiteral("CXAP"));
  EXPECT_TRUE(f.cmdSave->isEnabled());
  EXPECT_TRUE(shownReports().isEmpty());
}

// Billing, a department or the discharge order closes the way while the
// nurse types her code: the save names what happened, writes nothing, keeps
// the basket for her and reloads the status lists.
TEST_F(OrderSaveTest, AWayClosedWhileTheNurseValidatesRefusesTheSaveByName) {
  startLog();
  struct Case {
    const char* what;
    const char* write;
    QString message;
  };
  modGlobals::NoRequestingAfterFinalNotice = true;
  // Three ways that close during validation; each case's write runs while the nurse validates.
  for (const Case& c : {
           Case{"billing sets the billing date",
                "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 14:00:00' WHERE IDNum = '900101'",
                QStringLiteral("Billing closed the patient's account while these requests were being entered. "
                               "Nothing was saved.")},
           Case{"the x-ray department clears the patient",
                "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                "VALUES ('900101', 'XR', '2026-05-04 14:00:00', '2001')",
                QStringLiteral("The patient was cleared by the Xray Department while these requests were being "
                               "entered. Nothing was saved.")},
           Case{"the final discharge order is sent",
                "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', 'F')",
                QStringLiteral("A final discharge order was sent for %1 while these requests were being entered. "
                               "Nothing was saved.")},
       }) {
    SCOPED_TRACE(c.what);
    // Each case starts from an open way, so only its own write closes it.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = ?"), {kAdmission});
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = ?"), {kAdmission});
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {kAdmission});
    frmFinal& f = basketOfFour();
    const QString write = QString::fromLatin1(c.write);
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"), write);
    // The discharge message names the patient, trimmed, in place of %1.
    script().expectMessage(
        c.message.contains(QLatin1String("%1")) ? c.message.arg(f.txtPatient->text().trimmed()) : c.message,
        QStringLiteral("Notification"), vbInformation, vbOK);
    clearLog();
    f.cmdSave->click();
    // verifyDone's result is checked here, unlike in the other tests.
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(requestLines(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurse_StatRequest")), 0);
    // No log book call was sent at all, rather than being sent and rolled back.
    EXPECT_TRUE(writes().filter(QStringLiteral("Nurse_AppendNurseLogBook")).isEmpty());
    EXPECT_EQ(f.mshflexOrders->Rows(), 5);
    EXPECT_EQ(f.mshflexOrders->TextMatrix(3, 2), QStringLiteral("CXAP"));
    EXPECT_TRUE(f.cmdSave->isEnabled());
    // The status lists were read again.
    EXPECT_FALSE(statements().filter(QStringLiteral("FROM STATION..tbNurseCommunicationFile R")).isEmpty());
    f.Form_Initialize();  // the nurse starts the next basket afresh
  }
}

TEST_F(OrderSaveTest, DoctorDialogClosedEmptySendsTheRequestsWithoutADoctor) {
  startLog();
  frmFinal& f = basketOfFour();
  // The real dialog, which the nurse closes without a doctor.
  requests::RegisterChartDialogs();
  // No attending doctor is set, so nothing fills in the doctor.
  modGlobals::AttendingDoctor1Code.clear();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().onModal(QStringLiteral("frmRequestingDoctor"), [](QWidget& d) { d.close(); });
  clearLog();
  f.cmdSave->click();
  script().verifyDone();
  const QStringList lines = writes().filter(QStringLiteral("Nurse_AppendNurseLogBook"));
  ASSERT_EQ(lines.size(), 4);
  // The doctor code is empty here, and the doctor name is empty near the end, before the reason.
  EXPECT_TRUE(lines[0].contains(QStringLiteral("','LB','',' ','1001','"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",0,'',0,'fever'"))) << lines[0].toStdString();
  // ifnull lets an empty or a NULL doctor both read as empty; the rows come in insertion order.
  EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ItemID || ':' || ifnull(DoctorID, '') || ':' || "
                                "ifnull(DoctorName, ''), '|') FROM (SELECT * FROM STATION..tbNurseCommunicationFile "
                                "WHERE IDNum = ? ORDER BY rowid)"),
                 {kAdmission}),
            QStringLiteral("CBC::|FBS::|CXAP::|KUBU::"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurse_StatRequest WHERE UserID = '1001'")), 2);
  // The laboratory form goes out too, naming no doctor.
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  // TransplantID and DialysisID stay "0" from the initialisation and print as Non_Transplant and
  // None; the doctor field is empty.
  EXPECT_TRUE(shown[0].contains(QStringLiteral(",Non_Transplant,None,,In-Patient,1001,"))) << shown[0].toStdString();
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
  EXPECT_TRUE(f.cmdSave->isEnabled());
}

TEST_F(OrderSaveTest, FormFailureAfterTheCommitIsAPrintFailure) {
  frmFinal& f = basketOfFour();
  // The trigger fails inserts into the laboratory form table, which happen after the requests are
  // committed.
  failWhen(QStringLiteral("\"LABORATORY.tbLabRequestForm\""), "form table locked");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSave->click();
  // The error names both the save that succeeded and the print that failed, together with the
  // database message.
  EXPECT_TRUE(reportedError.contains(
      QStringLiteral("The request(s) were saved and sent, but the laboratory request form was not printed.")))
      << reportedError.toStdString();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("form table locked")));
  // All four request lines stay, no form row is written, and the basket is emptied as after any
  // save.
  EXPECT_EQ(requestLines(), 4);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = '1001'")), 0);
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
}

TEST_F(OrderSaveTest, FormWithoutRecordLeavesEarlierRowsAndPrintsNothing) {
  startLog();
  frmFinal& f = open(kAdmission);
  // SaveLabStatRequestForm is called alone, with a form row already stored for user 1001.
  exec(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (Source, ExamID, UserID) VALUES ('NS', 'OLD', '1001')"));
  modGlobals::ValidatedUserID = QStringLiteral("1001");
  clearLog();
  chart::SaveLabStatRequestForm(f);
  // The stored row is still the only one: nothing is added and no laboratory statement is sent.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = '1001'")), 1);
  for (const QString& s : statements()) EXPECT_FALSE(s.startsWith(QLatin1String("LABORATORY.."))) << s.toStdString();
  EXPECT_TRUE(shownReports().isEmpty());
}

TEST(OrderSaveRules, TagTextsMarksAndNumbers) {
  // Trimmed "0" and "1" map to the two transplant texts; any other value gives back the second
  // argument.
  EXPECT_EQ(chart::TransplantStatusOf(QStringLiteral("0"), QStringLiteral("x")), QStringLiteral("Non_Transplant"));
  EXPECT_EQ(chart::TransplantStatusOf(QStringLiteral(" 1 "), QStringLiteral("x")), QStringLiteral("Transplant"));
  EXPECT_EQ(chart::TransplantStatusOf(QStringLiteral("7"), QStringLiteral("x")), QStringLiteral("x"));
  // Dialysis "0", "1" and "2" map to three texts; other values give the fallback.
  EXPECT_EQ(chart::DialysisStatusOf(QStringLiteral("0"), QStringLiteral("x")), QStringLiteral("None"));
  EXPECT_EQ(chart::DialysisStatusOf(QStringLiteral("1"), QStringLiteral("x")), QStringLiteral("Pre-Dialysis"));
  EXPECT_EQ(chart::DialysisStatusOf(QStringLiteral("2"), QStringLiteral("x")), QStringLiteral("Post-Dialysis"));
  EXPECT_EQ(chart::DialysisStatusOf(QStringLiteral("3"), QStringLiteral("x")), QStringLiteral("x"));
  // Only "Y", after trimming, means STAT; lower-case "y", empty and "N" are all ROUTINE.
  EXPECT_EQ(chart::StatWord(QStringLiteral(" Y ")), QStringLiteral("STAT"));
  for (const char* other : {"y", "", "N"}) EXPECT_EQ(chart::StatWord(QString::fromLatin1(other)), QStringLiteral("ROUTINE"));
  const struct {
    const char* text;
    double value;
  } numbers[] = {{"250.00", 250}, {"1,200", 1}, {"", 0}, {"abc", 0}, {" 12.5x", 12.5}, {"-3", -3}};
  for (const auto& n : numbers) EXPECT_DOUBLE_EQ(chart::LeadingNumber(QString::fromLatin1(n.text)), n.value) << n.text;
  // The nine fields in order are code, specimen, user, section and STAT mark, then three more and
  // the time. The call puts the source 'NS' first and writes the user ID three times.
  EXPECT_EQ(chart::SaveRequestFormCall({"CBC", "BLD", "1001", "HEMA", "Y", "P1", "NR1", "D01", "05/04/2026 02:05:09 PM"}),
            QStringLiteral("LABORATORY..Lab_SaveRequestForm 'NS','CBC', 'BLD', '1001', 'HEMA', '1001', "
                           "'Y','P1','NR1','D01','05/04/2026 02:05:09 PM','1001'"));
}

}  // namespace
}  // namespace ordersave_test

// The chart's request status tab: the lists by request state, the clinical
// assessment list, the revocation of a pending request and its checks.

#include "chart/requeststatus.h"

#include <sqlite3.h>

#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <optional>

#include "chart_fixture.h"
#include "components/nurserequest.h"
#include "core/lookups_request.h"
#include "core/validation.h"
#include "orderentry_fixture.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "support/chosenlines.h"
#include "support/workstation.h"

namespace requeststatus_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

const QString kAdmission = QStringLiteral("900101");

// The chart of 900101 with request lines and assessments that each test states
// itself (the demo ones of the admission are removed first).
class RequestStatusTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {kAdmission});
    exec(QStringLiteral("DELETE FROM STATION..tbRRAssessment WHERE IDNum = ?"), {kAdmission});
  }

  struct Line {
    QString number, dept, code, description, requested, user;
    QString status;  // "", "X" or "R"
    QVariant acted, actedBy, result, resultBy;
    QString remarks;
    QString station = QStringLiteral("RR");
  };
  void add(const Line& l) {
    const bool revoked = l.status == QLatin1String("R");
    exec(
        QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                       "Description, Quantity, RequestDate, UserID, Remarks, StationID, RecordStatus, ProcessDate, "
                       "ProcessBy, ResultDate, ResultBy, RevokeDate, RevokeBy, RevokeRemarks) "
                       "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {l.number, kAdmission, l.dept, l.code, l.description, QStringLiteral("2026-05-04 ") + l.requested, l.user,
         revoked ? QString() : l.remarks, l.station, l.status.isEmpty() ? QVariant() : QVariant(l.status),
         revoked ? QVariant() : l.acted, revoked ? QVariant() : l.actedBy, l.result, l.resultBy,
         revoked ? l.acted : QVariant(), revoked ? l.actedBy : QVariant(), revoked ? QVariant(l.remarks) : QVariant()});
  }
  // Requests in every state for several departments; one pending request was sent from another station.
  void seedEveryState() {
    add({"TP1", "LB", "LB31", "SERUM POTASSIUM", "11:00:00", "1001", "", {}, {}, {}, {}, "STAT please"});
    add({"TP2", "XR", "XR10", "CHEST PA", "12:00:00", "2001", ""});
    add({"TP3",
         "US",
         "US05",
         "WHOLE ABDOMEN ULTRASOUND",
         "13:00:00",
         "4001",
         "",
         {},
         {},
         {},
         {},
         "From the ward",
         "3F"});
    add({"TX1", "LB", "LB01", "COMPLETE BLOOD COUNT", "08:00:00", "1001", "X", "2026-05-04 08:10:00", "RMT L. CRUZ",
         "2026-05-04 09:45:00", "DR. M. SALAZAR", "Fasting"});
    add({"TX2", "HS", "HS02", "ECG 12 LEADS", "09:00:00", "2001", "X", "2026-05-04 09:20:00", "T. BERNARDO"});
    add({"TR1",
         "CT",
         "CT03",
         "CT SCAN, WHOLE ABDOMEN",
         "10:00:00",
         "1001",
         "R",
         "2026-05-04 10:30:00",
         "2001",
         {},
         {},
         "Doctor's order cancelled"});
  }
  void addAssessment(const QString& dept, const QString& description, double amount, const QString& status) {
    exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (IDNum, AssessDate, ItemID, Description, Quantity, "
                        "AssessNum, Amount, UserID, RevenueID, DoctorName, Remarks, StationID, Clinical, "
                        "AssessmentStatus) VALUES (?, '2026-05-04 07:00:00', 'X1', ?, 1, 'RR9', ?, '1001', ?, "
                        "'DR. X', '', 'RR', 1, ?)"),
         {kAdmission, description, amount, dept, status});
  }

  // The chart opened on the admission, its lists wired and loaded.
  frmFinal& chart() {
    frmFinal& f = open(kAdmission);
    chart::WireRequestStatus(f);
    chart::Get_CanPenProc(f);
    clearLog();
    return f;
  }
  FlexGrid& list(int index) { return *chartWindow().mshflexProcessed[index]; }

  static QStringList row(const FlexGrid& g, int r) {
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  static QList<int> widths(const FlexGrid& g) {
    QList<int> out;
    for (int c = 0; c < g.Cols(); ++c) out << g.ColWidth(c);
    return out;
  }
  // The statements of one load of the lists: pending, kind 1, kind 3, then the assessments.
  int loadsIn(const QStringList& log) {
    return int(std::count_if(log.begin(), log.end(), [](const QString& s) {
      return s.startsWith(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"));
    }));
  }
  QStringList requestRow(const QString& number) {
    ado::RecordsetPtr rs = conn->Execute(QStringLiteral("SELECT ifnull(RecordStatus,''), ifnull(RevokeBy,''), "
                                                        "ifnull(RevokeRemarks,''), RevokeDate "
                                                        "FROM STATION..tbNurseCommunicationFile WHERE Requestnum = ?"),
                                         {number});
    if (rs->Eof()) return {};
    return {rs->Fields(0).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(),
            rs->Fields(3).Value().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
  }
  void doubleClickPending(int r) {
    list(chart::PendingList).setRow(r);
    Q_EMIT list(chart::PendingList).DblClick();
  }
  // The validation dialog: a user and a reason, or given up with Esc.
  void validateAs(const QString& user, const QString& code, const QString& reason) {
    validateToCancelAs(user, code, reason);
  }
  void giveUpValidation() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& w) {
      EXPECT_EQ(static_cast<frmTransaction_UserValidation&>(w).PostOrCancel(), 1);
      forms::SendKeys(QStringLiteral("{ESC}"), &w);
    });
  }
  void expectConfirm(const QString& item, int answer) {
    script().expectMessage(QStringLiteral("Are you sure you want to cancel ") + item + QStringLiteral("?"),
                           QStringLiteral("Confirmation"), vbQuestion, answer);
  }
  void expectRetry(int answer) {
    script().expectMessage(QStringLiteral("Request was not revoked! \nAre you sure you want to revoke this request?"),
                           QStringLiteral("Confirmation"), vbInformation, answer);
  }

  // Sends X-ray exams (code, description, amount) through the chart's Save as
  // the demo nurse, each a basket row as the X-ray list writes it. The new
  // requests' numbers, in basket order.
  QStringList sendXray(frmFinal& f, const QList<QStringList>& exams) {
    controls::FlexGrid& basket = *f.mshflexOrders;
    for (const QStringList& exam : exams) {
      const int r = charttest::NextBasketRow(basket);
      const QStringList cells{"XR", exam[0], exam[1], "1", exam[2], "", "N", ""};
      for (int c = 0; c < cells.size(); ++c) basket.setTextMatrix(r, c + 1, cells[c]);
    }
    ChartTest::validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    f.cmdSave->click();
    EXPECT_TRUE(script().verifyDone());
    QStringList numbers;
    for (const QStringList& exam : exams)
      numbers << text(QStringLiteral("SELECT Requestnum FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                                     "ItemID = ? AND ifnull(RecordStatus,'') = '' ORDER BY Requestnum DESC"),
                      {kAdmission, exam[0]});
    return numbers;
  }
  // Revokes a pending request by a double-click on its row, validated by the supervisor with a reason.
  void revoke(const QString& number, const QString& reason) {
    FlexGrid& pending = list(chart::PendingList);
    int row = 0;
    for (int r = 1; r < pending.Rows(); ++r)
      if (pending.TextMatrix(r, 12) == number) row = r;
    ASSERT_GT(row, 0) << number.toStdString();
    expectConfirm(pending.TextMatrix(row, 1), vbYes);
    validateAs(QStringLiteral("2001"), QStringLiteral("super"), reason);
    doubleClickPending(row);
  }
  // The admission's bill lines under a reference: item, quantity, amount, type, user, remarks.
  QStringList billLines(const QString& slip) {
    QStringList out;
    ado::RecordsetPtr rs =
        conn->Execute(QStringLiteral("SELECT ItemID, Quantity, Amount, TransType, UserID, Remarks "
                                     "FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND RefNum = ? ORDER BY rowid"),
                      {kAdmission, slip});
    for (; !rs->Eof(); rs->MoveNext())
      out << QStringList{rs->Fields(0).Value().toString(),
                         QString::number(rs->Fields(1).Value().toDouble()),
                         QString::number(rs->Fields(2).Value().toDouble(), 'f', 2),
                         rs->Fields(3).Value().toString(),
                         rs->Fields(4).Value().toString(),
                         rs->Fields(5).Value().toString()}
                 .join(QLatin1Char('|'));
    return out;
  }
  // Named columns of every row a server call returns.
  QList<QVariantMap> rowsOf(const QString& call, const QStringList& columns) {
    QList<QVariantMap> out;
    ado::RecordsetPtr rs = conn->Execute(call);
    for (; !rs->Eof(); rs->MoveNext()) {
      QVariantMap row;
      for (const QString& c : columns) row.insert(c, rs->value(c));
      out << row;
    }
    return out;
  }
  // What the patient's ledger, the station's income summary of the day and the
  // statement of account say of the admission's x-ray charges:
  // {ledger balance due, income charges, income credits, income net,
  //  statement charges, statement credits, statement balance}.
  QList<double> whatTheReportsSay() {
    QList<double> out;
    const auto ledger = rowsOf(QStringLiteral("BILLING..sp_RR_PatientLedger '900101'"), {"BalanceDue"});
    out << (ledger.isEmpty() ? 0.0 : ledger.first().value("BalanceDue").toDouble());
    QList<double> income{0, 0, 0};
    for (const QVariantMap& r :
         rowsOf(QStringLiteral("STATION..Nurse_StationIncomeSummary '05/04/2026','05/04/2026','RR',1"),
                {"RevenueID", "Charges", "Credits", "Net"}))
      if (r.value("RevenueID").toString() == QLatin1String("XR"))
        income = {r.value("Charges").toDouble(), r.value("Credits").toDouble(), r.value("Net").toDouble()};
    QList<double> statement{0, 0, 0};
    for (const QVariantMap& r : rowsOf(QStringLiteral("BILLING..sp_RR_StatementOfAccount_Ledger '900101'"),
                                       {"RevenueID", "Charges", "Credits", "Balance"}))
      if (r.value("RevenueID").toString() == QLatin1String("XR"))
        statement = {r.value("Charges").toDouble(), r.value("Credits").toDouble(), r.value("Balance").toDouble()};
    return out + income + statement;
  }
  void xrayDirectCharging(bool on) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = ?"), {on ? 1 : 0});
    modGlobals::LoadSettings();
  }
  QString slipOf(const QString& number) {
    return text(
        QStringLiteral("SELECT ifnull(ChargeSlip,'') FROM STATION..tbNurseCommunicationFile WHERE Requestnum = ?"),
        {number});
  }
};

const QStringList kHeadings = {"ITEM DESCRIPTION",  "QTY",          "DEPT",
                               "REQUEST DATE/TIME", "Code",         "REQUESTED BY",
                               "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                               "RESULT BY",         "REMARKS"};

TEST_F(RequestStatusTest, ListsShowEveryStateColumnByColumn) {
  seedEveryState();
  frmFinal& f = chart();

  FlexGrid& pending = list(chart::PendingList);
  EXPECT_TRUE(pending.isEnabled());
  ASSERT_EQ(pending.Rows(), 4);
  ASSERT_EQ(pending.Cols(), 13);
  // Bound: the record set's field names head the columns, the request number last.
  EXPECT_EQ(row(pending, 0), QStringList(kHeadings).replaceInStrings("Code", "CODE") << "REQUESTNUM");
  EXPECT_EQ(row(pending, 1), (QStringList{"SERUM POTASSIUM", "1", "LB", "5/4/2026 11:00:00 AM", "LB31",
                                          "NAVARRO, CLARISSA", "", "", "", "", "STAT please", "TP1"}));
  EXPECT_EQ(row(pending, 2), (QStringList{"CHEST PA", "1", "XR", "5/4/2026 12:00:00 PM", "XR10", "AQUINO, ROSARIO", "",
                                          "", "", "", "", "TP2"}));
  EXPECT_EQ(row(pending, 3), (QStringList{"WHOLE ABDOMEN ULTRASOUND", "1", "US", "5/4/2026 1:00:00 PM", "US05",
                                          "MERCADO, LIZA", "", "", "", "", "From the ward", "TP3"}));
  EXPECT_EQ(widths(pending), (QList<int>{1, 3001, 440, 440, 2001, 440, 1143, 2001, 1143, 2001, 1143, 3001, 1000}));

  FlexGrid& processed = list(chart::ProcessedList);
  EXPECT_TRUE(processed.isEnabled());
  ASSERT_EQ(processed.Rows(), 3);
  ASSERT_EQ(processed.Cols(), 12);
  EXPECT_EQ(row(processed, 0), kHeadings);
  EXPECT_EQ(row(processed, 1),
            (QStringList{"COMPLETE BLOOD COUNT", "1", "LB", "5/4/2026 8:00:00 AM", "LB01", "NAVARRO, CLARISSA",
                         "5/4/2026 8:10:00 AM", "RMT L. CRUZ", "5/4/2026 9:45:00 AM", "DR. M. SALAZAR", "Fasting"}));
  EXPECT_EQ(row(processed, 2), (QStringList{"ECG 12 LEADS", "1", "HS", "5/4/2026 9:00:00 AM", "HS02", "AQUINO, ROSARIO",
                                            "5/4/2026 9:20:00 AM", "T. BERNARDO", "", "", ""}));
  EXPECT_EQ(widths(processed), (QList<int>{1, 3001, 458, 458, 2001, 458, 1191, 2001, 1191, 2001, 1191, 3001}));

  FlexGrid& revoked = list(chart::RevokedList);
  EXPECT_TRUE(revoked.isEnabled());
  ASSERT_EQ(revoked.Rows(), 2);
  EXPECT_EQ(row(revoked, 0), kHeadings);
  // When, by whom and why it was revoked.
  EXPECT_EQ(row(revoked, 1),
            (QStringList{"CT SCAN, WHOLE ABDOMEN", "1", "CT", "5/4/2026 10:00:00 AM", "CT03", "NAVARRO, CLARISSA",
                         "5/4/2026 10:30:00 AM", "AQUINO, ROSARIO", "", "", "Doctor's order cancelled"}));
  // The last row-by-row fill ends the meter at 100.
  EXPECT_EQ(f.ProgressBarMeter->value(), 100);
}

TEST_F(RequestStatusTest, OneLoadReadsPendingThenProcessedThenRevokedThenAssessmentsForTheAdmissionShown) {
  startLog();
  seedEveryState();
  frmFinal& f = chart();
  f.txtId->setText(QStringLiteral("900105"));
  chart::Get_CanPenProc(f);
  const QStringList log = statements();
  ASSERT_EQ(log.size(), 4) << log.join(QLatin1Char('\n')).toStdString();
  const char* const order[] = {"ISNULL(R.RecordStatus,'') = ''", "ISNULL(R.RecordStatus,'') = 'X'",
                               "ISNULL(R.RecordStatus,'') = 'R'"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(log[i].contains(QLatin1String(order[i]))) << log[i].toStdString();
    EXPECT_TRUE(log[i].contains(QLatin1String("R.IDNum = '900105'"))) << log[i].toStdString();
  }
  EXPECT_EQ(log[3], "STATION..sp_Nurse_Clinical_AssessmentStatus '900105'");
  // 900105's own demo requests replace 900101's.
  EXPECT_EQ(list(chart::PendingList).TextMatrix(1, 1), "URINALYSIS");
}

TEST_F(RequestStatusTest, EmptyListsAreDisabledAndALaterLoadWithRowsEnablesThemAgain) {
  frmFinal& f = chart();
  FlexGrid& pending = list(chart::PendingList);
  EXPECT_FALSE(pending.isEnabled());
  EXPECT_EQ(pending.Rows(), 2);
  EXPECT_EQ(pending.Cols(), 13);
  EXPECT_EQ(row(pending, 0), kHeadings + QStringList{""});
  EXPECT_EQ(pending.TextMatrix(1, 1), "");
  for (int index : {chart::ProcessedList, chart::RevokedList}) {
    SCOPED_TRACE(index);
    FlexGrid& g = list(index);
    EXPECT_FALSE(g.isEnabled());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(row(g, 0), (QStringList{"ITEM DESCRIPTION" + QString(37, QLatin1Char(' ')), "QTY", "DEPT",
                                      "DATE/TIME" + QString(21, QLatin1Char(' ')), "Code"}));
    EXPECT_EQ(row(g, 1), QStringList(5, QString()));
  }
  EXPECT_FALSE(f.txtMessage->isHidden());

  seedEveryState();
  addAssessment(QStringLiteral("HS"), QStringLiteral("ECG 12 LEADS"), 500, QString());
  chart::Get_CanPenProc(f);
  for (int index : {chart::ProcessedList, chart::PendingList, chart::RevokedList}) {
    EXPECT_TRUE(list(index).isEnabled()) << index;
    EXPECT_EQ(list(index).Cols(), index == chart::PendingList ? 13 : 12) << index;
  }
  EXPECT_TRUE(f.txtMessage->isHidden());

  // And back: everything revoked or processed leaves an empty, disabled pending list.
  exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE IDNum = ?"), {kAdmission});
  chart::Get_CanPenProc(f);
  EXPECT_FALSE(pending.isEnabled());
  EXPECT_FALSE(list(chart::RevokedList).isEnabled());
  EXPECT_TRUE(list(chart::ProcessedList).isEnabled());
}

TEST_F(RequestStatusTest, PendingCellTellsExactlyWhetherTheAdmissionHasPendingRequests) {
  struct Case {
    const char* name;
    QList<Line> lines;
    bool pending;
  };
  const Case cases[] = {
      {"nothing requested", {}, false},
      {"processed and revoked only",
       {{"TX1", "LB", "LB01", "CBC", "08:00:00", "1001", "X", "2026-05-04 08:10:00", "RMT"},
        {"TR1", "CT", "CT03", "CT SCAN", "09:00:00", "1001", "R", "2026-05-04 09:30:00", "1001"}},
       false},
      {"one pending", {{"TP1", "XR", "XR10", "CHEST PA", "10:00:00", "1001", ""}}, true},
      {"pending from another station",
       {{"TP1", "XR", "XR10", "CHEST PA", "10:00:00", "4001", "", {}, {}, {}, {}, "", "3F"}},
       true},
  };
  frmFinal& f = chart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {kAdmission});
    for (const Line& l : c.lines) add(l);
    chart::Get_CanPenProc(f);
    EXPECT_EQ(!list(chart::PendingList).TextMatrix(1, 1).isEmpty(), c.pending);
  }
}

TEST_F(RequestStatusTest, EveryRecordHasARowOfItsOwnEvenWithoutADescription) {
  add({"TX1", "LB", "LB01", "", "08:00:00", "1001", "X", "2026-05-04 08:10:00", "RMT L. CRUZ"});
  add({"TX2", "HS", "HS02", "ECG 12 LEADS", "09:00:00", "1001", "X", "2026-05-04 09:20:00", "T. BERNARDO"});
  add({"TX3", "XR", "XR10", "", "10:00:00", "1001", "X", "2026-05-04 10:20:00", "RT J. DOMINGO"});
  chart();
  FlexGrid& processed = list(chart::ProcessedList);
  ASSERT_EQ(processed.Rows(), 4);
  EXPECT_EQ(processed.TextMatrix(1, 5), "LB01");
  EXPECT_EQ(processed.TextMatrix(2, 1), "ECG 12 LEADS");
  EXPECT_EQ(processed.TextMatrix(3, 5), "XR10");
}

TEST_F(RequestStatusTest, AssessmentListShowsItsColumnsAndTheAmountOnlyWhenAmountsAreShown) {
  addAssessment(QStringLiteral("HS"), QStringLiteral("ECG 12 LEADS"), 500, QStringLiteral("Given"));
  addAssessment(QStringLiteral("PT"), QStringLiteral("CHEST PHYSIOTHERAPY"), 800, QString());
  for (bool amounts : {true, false}) {
    SCOPED_TRACE(amounts);
    modGlobals::IsShowAmount = amounts;
    frmFinal& f = chart();
    FlexGrid& assessments = *f.mshflexList;
    ASSERT_EQ(assessments.Rows(), 3);
    ASSERT_EQ(assessments.Cols(), 13);
    EXPECT_EQ(widths(assessments).mid(0, 12),
              (QList<int>{1, 0, 0, 1000, 0, amounts ? 3000 : 0, 0, 0, 2500, 1000, 0, 1000}));
    EXPECT_EQ(assessments.TextMatrix(1, 3), "HS");
    EXPECT_EQ(assessments.TextMatrix(1, 5), "500");
    EXPECT_EQ(assessments.TextMatrix(1, 8), "ECG 12 LEADS");
    EXPECT_EQ(assessments.TextMatrix(1, 11), "Given");
    EXPECT_EQ(assessments.TextMatrix(2, 11), "Pending");
    EXPECT_EQ(assessments.Row(), 1);
    EXPECT_TRUE(f.txtMessage->isHidden());
  }
}

// --- Revocation ----------------------------------------------------------------------

TEST_F(RequestStatusTest, RevocationCarriedOutInOneTransactionStoresUserAndReasonAsTypedAndReloads) {
  startLog();
  seedEveryState();
  chart();
  const QString reason = QStringLiteral("Doctor's order: \"not today\"; patient's request");
  expectConfirm(QStringLiteral("CHEST PA"), vbYes);
  giveUpValidation();
  expectRetry(vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"), reason);
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 42, 7)));
  doubleClickPending(2);

  EXPECT_EQ(requestRow(QStringLiteral("TP2")), (QStringList{"R", "2001", reason, "2026-05-04 15:42:07"}));
  const QStringList log = statements();
  const QStringList revokes = log.filter(QStringLiteral("sp_Nurse_Revoke_Request"));
  ASSERT_EQ(revokes.size(), 1);
  EXPECT_EQ(revokes[0],
            "STATION..sp_Nurse_Revoke_Request 'TP2','2001','Doctor''s order: \"not today\"; patient''s request'");
  const int call = int(log.indexOf(revokes[0]));
  ASSERT_GT(call, 1);
  // Inside the transaction, the request is found still pending before it is revoked.
  EXPECT_EQ(log[call - 2], "BEGIN TRANSACTION");
  EXPECT_EQ(log[call - 1], "STATION..sp_Nurse_Check_Request 'TP2'");
  EXPECT_EQ(log[call + 1], "COMMIT TRANSACTION");
  EXPECT_EQ(loadsIn(log.mid(call)), 1);

  // The request left the pending list for the revoked one.
  EXPECT_EQ(list(chart::PendingList).Rows(), 3);
  EXPECT_EQ(list(chart::PendingList).TextMatrix(2, 12), "TP3");
  EXPECT_EQ(list(chart::RevokedList).TextMatrix(2, 1), "CHEST PA");
  EXPECT_EQ(list(chart::RevokedList).TextMatrix(2, 8), "AQUINO, ROSARIO");
  EXPECT_EQ(list(chart::RevokedList).TextMatrix(2, 11), reason);
}

TEST_F(RequestStatusTest, GivingUpAtTheQuestionOrTheValidationRevokesNothingButReloads) {
  startLog();
  seedEveryState();
  chart();
  // "No" at the confirmation.
  expectConfirm(QStringLiteral("SERUM POTASSIUM"), vbNo);
  doubleClickPending(1);
  // The validation given up, and no second try.
  expectConfirm(QStringLiteral("SERUM POTASSIUM"), vbYes);
  giveUpValidation();
  expectRetry(vbNo);
  doubleClickPending(1);

  const QStringList log = statements();
  EXPECT_TRUE(log.filter(QStringLiteral("sp_Nurse_Revoke_Request")).isEmpty());
  EXPECT_TRUE(log.filter(QStringLiteral("TRANSACTION")).isEmpty());
  EXPECT_EQ(loadsIn(log), 2);
  EXPECT_EQ(requestRow(QStringLiteral("TP1")).value(0), "");
  EXPECT_EQ(list(chart::PendingList).TextMatrix(1, 12), "TP1");
}

TEST_F(RequestStatusTest, RevocationRefusedWithoutRightTwoAndForLaboratoryWhenDisabledWithoutReload) {
  startLog();
  startLog();
  seedEveryState();
  struct Case {
    const char* name;
    const char* user;
    const char* code;
    bool disableLab;
    int row;
    QString message;
  };
  const QString noRight = QStringLiteral("Sorry, you don't have access right to Cancel Requested Exams!");
  const QString labDisabled = QStringLiteral(
      "Sorry, cancellation of laboratory requests was disabled by your administrator.\n\n"
      "Please notify the laboratory department to do the cancellation instead.");
  const Case cases[] = {
      {"user without rights, x-ray", "3001", "guest", false, 2, noRight},
      // The laboratory gate comes first, also for a user who holds right 2.
      {"laboratory disabled, supervisor", "2001", "super", true, 1, labDisabled},
      {"laboratory disabled, user without rights", "3001", "guest", true, 1, labDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loginAs(QString::fromLatin1(c.user), QString::fromLatin1(c.code));
    setFlag(QStringLiteral("DisableLBCancellation"), c.disableLab);
    chart();
    script().expectMessage(c.message, QStringLiteral("Notification"), vbInformation, vbOK);
    doubleClickPending(c.row);
    EXPECT_TRUE(script().verifyDone());
    // Nothing reaches the server's request check, and the lists stay as they were.
    EXPECT_TRUE(statements().filter(QStringLiteral("sp_Nurse_")).isEmpty())
        << statements().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(loadsIn(statements()), 0);
  }
  // With the laboratory gate off, the same laboratory request goes to the server check.
  setFlag(QStringLiteral("DisableLBCancellation"), false);
  loginAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  chart();
  expectConfirm(QStringLiteral("SERUM POTASSIUM"), vbNo);
  doubleClickPending(1);
  EXPECT_EQ(statements().filter(QStringLiteral("sp_Nurse_Check_Request")),
            QStringList{"STATION..sp_Nurse_Check_Request 'TP1'"});
}

TEST_F(RequestStatusTest, ServerCheckRefusesWhatIsNoLongerPendingOrFromAnotherStationThenReloads) {
  startLog();
  seedEveryState();
  struct Case {
    const char* name;
    const char* change;  // what happened since the list was loaded
    const char* number;
    const char* message;
  };
  const Case cases[] = {
      {"processed meanwhile",
       "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = 'RT J. DOMINGO', "
       "ProcessDate = '2026-05-04 14:05:09' WHERE Requestnum = 'TP2'",
       "TP2", "Item(s)/exam(s) requested has been processed By: RT J. DOMINGO at 05/04/2026 02:05:09 PM"},
      {"revoked meanwhile",
       "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R', RevokeBy = '2001', "
       "RevokeDate = '2026-05-04 13:30:00' WHERE Requestnum = 'TP1'",
       "TP1", "Item(s)/exam(s) requested has been revoked By: AQUINO, ROSARIO at 05/04/2026 01:30:00 PM"},
      {"another station's request", "", "TP3", "You can't revoked item(s)/exam(s) requested from station: 3F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart();
    const QString number = QString::fromLatin1(c.number);
    int row = 0;
    for (int r = 1; r < list(chart::PendingList).Rows(); ++r)
      if (list(chart::PendingList).TextMatrix(r, 12) == number) row = r;
    ASSERT_GT(row, 0);
    if (*c.change) exec(QString::fromLatin1(c.change));
    const QStringList before = requestRow(number);
    script().expectMessage(QString::fromLatin1(c.message), QStringLiteral("Message"), vbInformation, vbOK);
    doubleClickPending(row);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(requestRow(number), before);
    const QStringList log = statements();
    EXPECT_TRUE(log.filter(QStringLiteral("sp_Nurse_Revoke_Request")).isEmpty());
    EXPECT_EQ(loadsIn(log), 1);
    // A request that is no longer pending has left the list.
    const bool stillPending = !*c.change;
    bool listed = false;
    for (int r = 1; r < list(chart::PendingList).Rows(); ++r)
      listed = listed || list(chart::PendingList).TextMatrix(r, 12) == number;
    EXPECT_EQ(listed, stillPending);
  }
}

// The request changes at another workstation while the nurse types her code:
// her revocation writes nothing, tells her in plain words what happened, and
// the lists show the request where it now is.
TEST_F(RequestStatusTest, ARequestChangedAtAnotherWorkstationWhileTheNurseValidatesIsLeftAsItNowStands) {
  startLog();
  seedEveryState();
  struct Case {
    const char* name;
    const char* number;
    const char* change;
    const char* told;
    const char* status;  // afterwards
    int revokedListRow;  // where it shows afterwards (0: not on the revoked list)
  };
  const Case cases[] = {
      {"revoked", "TP2", "STATION..sp_Nurse_Revoke_Request 'TP2','2001','Duplicate'",
       "This request was already revoked at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 03:00:00 PM.", "R", 2},
      {"processed by its department", "TP1",
       "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = 'RMT L. CRUZ', "
       "ProcessDate = '2026-05-04 14:55:10' WHERE Requestnum = 'TP1'",
       "This request was processed by its department meanwhile by RMT L. CRUZ on 05/04/2026 02:55:10 PM; it can no "
       "longer be revoked.",
       "X", 0},
      {"no longer on the server", "TP3", "DELETE FROM STATION..tbNurseCommunicationFile WHERE Requestnum = 'TP3'",
       "This request is no longer on the server; there is nothing left to revoke.", "", 0},
  };
  ado::ConnectionPtr other = station->connect();
  // TP3 was sent from another station: this one takes it as its own for the last case.
  exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET StationID = 'RR' WHERE Requestnum = 'TP3'"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart();
    const QString number = QString::fromLatin1(c.number);
    int row = 0;
    for (int r = 1; r < list(chart::PendingList).Rows(); ++r)
      if (list(chart::PendingList).TextMatrix(r, 12) == number) row = r;
    ASSERT_GT(row, 0);
    expectConfirm(list(chart::PendingList).TextMatrix(row, 1), vbYes);
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QWidget& w) {
      other->Execute(QString::fromLatin1(c.change));
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(QStringLiteral("1001"));
      d.txtAccessCode->setText(QStringLiteral("nurse"));
      d.txtRemarks->setPlainText(QStringLiteral("Wrong patient"));
      d.cmdOK->click();
    });
    script().expectMessage(QString::fromLatin1(c.told), QStringLiteral("Notification"), vbInformation, vbOK);
    doubleClickPending(row);
    EXPECT_TRUE(script().verifyDone());

    const QStringList log = statements();
    EXPECT_TRUE(log.filter(QStringLiteral("sp_Nurse_Revoke_Request")).isEmpty());
    EXPECT_EQ(log.filter(QStringLiteral("TRANSACTION")), (QStringList{"BEGIN TRANSACTION", "ROLLBACK TRANSACTION"}));
    EXPECT_EQ(requestRow(number).value(0), QString::fromLatin1(c.status));
    if (*c.status == 'R') EXPECT_EQ(requestRow(number).value(1), "2001");
    // Reloaded: the request has left the pending list.
    EXPECT_EQ(loadsIn(log), 1);
    for (int r = 1; r < list(chart::PendingList).Rows(); ++r)
      EXPECT_NE(list(chart::PendingList).TextMatrix(r, 12), number);
    if (c.revokedListRow) EXPECT_EQ(list(chart::RevokedList).TextMatrix(c.revokedListRow, 1), "CHEST PA");
  }
}

TEST_F(RequestStatusTest, FailureInsideTheRevocationRollsBackBeforeTheMessageAndLeavesTheRequestAsItWas) {
  startLog();
  seedEveryState();
  chart();
  // The server fails once the request line has been written.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(
      sqlite3_exec(backend->session().handle(),
                   "CREATE TEMP TRIGGER failRevoke AFTER UPDATE OF RecordStatus ON \"STATION.tbNurseCommunicationFile\" "
                   "BEGIN SELECT RAISE(FAIL, 'disk I/O error while revoking'); END",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  const QStringList before = requestRow(QStringLiteral("TP2"));

  // The error report is seen through the script's failure hook, so the
  // server's state can be read at the moment the nurse reads the message.
  int levelWhenShown = -1;
  QString shown;
  QStringList logWhenShown;
  script().setFailureHook([&](const QString& failure) {
    shown = failure;
    levelWhenShown = conn->TransactionLevel();
    logWhenShown = statements();
  });
  expectConfirm(QStringLiteral("CHEST PA"), vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("Wrong patient"));
  doubleClickPending(2);
  script().setFailureHook({});

  EXPECT_TRUE(shown.contains(QLatin1String("disk I/O error while revoking"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QLatin1String("Please notify your IT department."))) << shown.toStdString();
  EXPECT_EQ(levelWhenShown, 0);
  EXPECT_EQ(logWhenShown.value(logWhenShown.size() - 1), "ROLLBACK TRANSACTION");
  EXPECT_EQ(requestRow(QStringLiteral("TP2")), before);
  // No reload after a failure: the list still shows the request.
  EXPECT_EQ(loadsIn(statements()), 0);
  EXPECT_EQ(list(chart::PendingList).TextMatrix(2, 12), "TP2");
  EXPECT_EQ(conn->TransactionLevel(), 0);
}

// --- A revoked request's direct charge -----------------------------------------------

// The ward's walk: x-ray charged directly, a chest PA sent and revoked. Its
// charge and a credit of it stand on the bill, and the ledger, the income
// report and the statement of account owe nothing for it.
TEST_F(RequestStatusTest, ARevokedRequestTakesItsDirectChargeBackSoThePatientOwesNothingForIt) {
  startLog();
  xrayDirectCharging(true);
  frmFinal& f = chart();
  const QList<double> before = whatTheReportsSay();
  const QString number = sendXray(f, {{"CXPA", "CHEST PA", "450.00"}}).value(0);
  const QString slip = slipOf(number);
  ASSERT_TRUE(slip.startsWith(QLatin1String("DC"))) << slip.toStdString();
  EXPECT_EQ(billLines(slip), QStringList{"CXPA|1|450.00||1001|"});
  const QList<double> charged = whatTheReportsSay();
  EXPECT_EQ(charged[0], before[0] + 450);

  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 30)));
  clearLog();
  revoke(number, QStringLiteral("Doctor's order cancelled"));
  EXPECT_TRUE(script().verifyDone());

  EXPECT_EQ(requestRow(number).value(0), "R");
  EXPECT_EQ(billLines(slip), (QStringList{"CXPA|1|450.00||1001|", "CXPA|-1|-450.00|C|2001|Doctor's order cancelled"}));
  EXPECT_EQ(text(QStringLiteral("SELECT Description || ' ' || TransDate FROM BILLING..tbBillDailyBill "
                                "WHERE RefNum = ? AND TransType = 'C'"),
                 {slip}),
            "CHEST PA 2026-05-04 15:30:00");
  // Credited inside the revocation's own transaction, by the one call.
  const QStringList log = statements();
  EXPECT_EQ(log.filter(QStringLiteral("TRANSACTION")), (QStringList{"BEGIN TRANSACTION", "COMMIT TRANSACTION"}));
  EXPECT_EQ(log.filter(QStringLiteral("sp_Nurse_Revoke_Request")).size(), 1);

  const QList<double> after = whatTheReportsSay();
  EXPECT_EQ(after[0], before[0]) << "ledger: the balance due";
  EXPECT_EQ(after[1], charged[1]) << "income: the charge stays a charge";
  EXPECT_EQ(after[2], charged[2] + 450) << "income: and has its credit";
  EXPECT_EQ(after[3], before[3]) << "income: net";
  EXPECT_EQ(after[4], charged[4]) << "statement: charges";
  EXPECT_EQ(after[5], charged[5] + 450) << "statement: credits";
  EXPECT_EQ(after[6], before[6]) << "statement: balance";
  // The ledger shows the charge and its credit side by side.
  int debits = 0, credits = 0;
  for (const QVariantMap& r :
       rowsOf(QStringLiteral("BILLING..sp_RR_PatientLedger '900101'"), {"RefNum", "Debit", "Credit"})) {
    if (r.value("RefNum").toString() != slip) continue;
    debits += r.value("Debit").toInt();
    credits += r.value("Credit").toInt();
  }
  EXPECT_EQ(debits, 450);
  EXPECT_EQ(credits, 450);
}

// Only a request charged at its save has a charge to give back, and only its
// own: what else its save charged under the same reference stays charged.
TEST_F(RequestStatusTest, ARevocationCreditsOnlyTheRevokedRequestsOwnDirectCharge) {
  struct Case {
    const char* name;
    bool charging;
    QStringList slipAfter;  // the reference's lines once the chest PA is revoked
  };
  const Case cases[] = {
      {"x-ray not charged directly", false, {}},
      {"two x-rays charged under one reference",
       true,
       {"CXPA|1|450.00||1001|", "CXPL|1|650.00||1001|", "CXPA|-1|-450.00|C|2001|Wrong exam"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xrayDirectCharging(c.charging);
    frmFinal& f = chart();
    const int lines =
        text(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kAdmission}).toInt();
    const QStringList numbers =
        sendXray(f, {{"CXPA", "CHEST PA", "450.00"}, {"CXPL", "CHEST PA AND LATERAL", "650.00"}});
    const QString slip = slipOf(numbers.value(0));
    EXPECT_EQ(slip.isEmpty(), !c.charging);
    EXPECT_EQ(slipOf(numbers.value(1)), slip);
    revoke(numbers.value(0), QStringLiteral("Wrong exam"));
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(requestRow(numbers.value(0)).value(0), "R");
    EXPECT_EQ(requestRow(numbers.value(1)).value(0), "");
    EXPECT_EQ(billLines(slip), c.slipAfter);
    EXPECT_EQ(
        text(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kAdmission}).toInt(),
        lines + c.slipAfter.size());
  }
}

// The server fails while it writes the credit: the revocation is rolled back
// whole before the nurse is told, and the request stays pending and charged.
TEST_F(RequestStatusTest, AFailureWhileCreditingLeavesTheRequestPendingAndNothingWritten) {
  xrayDirectCharging(true);
  frmFinal& f = chart();
  const QString number = sendXray(f, {{"CXPA", "CHEST PA", "450.00"}}).value(0);
  const QString slip = slipOf(number);
  const QStringList before = requestRow(number);
  failAfter("INSERT", "BILLING.tbBillDailyBill", "disk I/O error while crediting");
  revoke(number, QStringLiteral("Wrong patient"));
  serverWell();

  EXPECT_TRUE(reportedError.contains(QLatin1String("disk I/O error while crediting"))) << reportedError.toStdString();
  EXPECT_TRUE(reportedError.contains(QLatin1String("Please notify your IT department.")));
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(requestRow(number), before);
  EXPECT_EQ(requestRow(number).value(0), "");
  EXPECT_EQ(billLines(slip), QStringList{"CXPA|1|450.00||1001|"});
  EXPECT_EQ(conn->TransactionLevel(), 0);
}

// Her double-click with the mouse on the pending request `number` of the chart on show.
void doubleClickRequest(frmFinal& f, const QString& number) {
  f.show();
  f.tabSSTab1->setCurrentIndex(1);
  FlexGrid& pending = *f.mshflexProcessed[chart::PendingList];
  int row = 0;
  for (int r = 1; r < pending.Rows(); ++r)
    if (pending.TextMatrix(r, 12) == number) row = r;
  ASSERT_GT(row, 0) << number.toStdString();
  QTableView* view = pending.view();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                     view->viewport()->mapFrom(&pending, pending.cellRect(row, 1).center()));
}

// Billing closes the account while the nurse revokes a request charged
// directly: its credit would fall on a bill that is final. The revocation is
// refused in the words Post Charges' reversal uses, writes nothing (the
// request stays pending, the bill as it was) and the lists are reloaded.
// Billing's change lands while she types her code, or commits only as the
// revocation's transaction begins, so a gate asked outside it cannot see it.
TEST_F(RequestStatusTest, ARevocationThatWouldCreditAnAccountBillingClosedMeanwhileIsRefused) {
  startLog();
  const QString closeAccount =
      QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 15:10:00' WHERE IDNum = '900101'");
  xrayDirectCharging(true);
  for (const bool whileSheTypes : {true, false}) {
    SCOPED_TRACE(whileSheTypes ? "while she types her code" : "as the revocation begins");
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = ?"), {kAdmission});
    frmFinal& f = chart();
    const QString number = sendXray(f, {{"CXPA", "CHEST PA", "450.00"}}).value(0);
    const QString slip = slipOf(number);
    const QStringList bill = billLines(slip);
    ASSERT_EQ(bill, QStringList{"CXPA|1|450.00||1001|"});
    const QStringList before = requestRow(number);
    clearLog();

    std::optional<testsupport::OtherWorkstation> billing;
    expectConfirm(QStringLiteral("CHEST PA"), vbYes);
    if (whileSheTypes) {
      script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QWidget& w) {
        station->connect()->Execute(closeAccount);
        auto& d = static_cast<frmTransaction_UserValidation&>(w);
        d.txtUserID->setText(QStringLiteral("2001"));
        d.txtAccessCode->setText(QStringLiteral("super"));
        d.txtRemarks->setPlainText(QStringLiteral("Wrong patient"));
        d.cmdOK->click();
      });
    } else {
      billing.emplace(*station, [&closeAccount](ado::Connection& c) { c.Execute(closeAccount); });
      validateAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("Wrong patient"));
    }
    script().expectMessage(QStringLiteral("Billing closed the patient's account while the request was being revoked. "
                                          "Nothing was revoked."),
                           QStringLiteral("Notification"), vbInformation, vbOK);
    doubleClickRequest(f, number);
    if (billing) billing->finish();
    EXPECT_TRUE(script().verifyDone());

    const QStringList log = statements();
    EXPECT_TRUE(log.filter(QStringLiteral("sp_Nurse_Revoke_Request")).isEmpty());
    EXPECT_EQ(log.filter(QStringLiteral("TRANSACTION")), (QStringList{"BEGIN TRANSACTION", "ROLLBACK TRANSACTION"}));
    EXPECT_EQ(requestRow(number), before);
    EXPECT_EQ(billLines(slip), bill);
    // Reloaded: the request is still pending, for the billing office to settle.
    EXPECT_EQ(loadsIn(log), 1);
    QStringList pending;
    for (int r = 1; r < list(chart::PendingList).Rows(); ++r) pending << list(chart::PendingList).TextMatrix(r, 12);
    EXPECT_TRUE(pending.contains(number)) << pending.join(QLatin1Char(' ')).toStdString();
  }
}

// The direct charge of a request was credited already, by the billing office
// or any other credit of that line: the request is revoked all the same, and
// its charge is never credited a second time. What is left of the line (a
// part credited) is all that its revocation gives back; with nothing left it
// writes no credit, and so needs no open account.
TEST_F(RequestStatusTest, ARequestWhoseDirectChargeWasCreditedAlreadyIsRevokedWithoutASecondCredit) {
  startLog();
  struct Case {
    const char* name;
    double quantity, amount;  // the billing office's credit of the line
    bool accountClosed;
    QStringList credits;  // what the revocation credits
  };
  const Case cases[] = {
      {"credited whole", -1, -450, false, {}},
      {"credited whole, the account since closed", -1, -450, true, {}},
      {"part of it credited", 0, -100, false, {"CXPA|-1|-350.00|C|2001|Wrong exam"}},
  };
  xrayDirectCharging(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = ?"), {kAdmission});
    frmFinal& f = chart();
    const QString number = sendXray(f, {{"CXPA", "CHEST PA", "450.00"}}).value(0);
    const QString slip = slipOf(number);
    exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, "
                        "Quantity, Amount, TransDate, UserID, TransType, Remarks) VALUES (?, ?, 'XR', 'CXPA', "
                        "'CHEST PA', ?, ?, '2026-05-04 15:05:00', '5001', 'C', 'Billing adjustment')"),
         {kAdmission, slip, c.quantity, c.amount});
    if (c.accountClosed)
      exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 15:10:00' WHERE IDNum = ?"),
           {kAdmission});
    const QStringList bill = billLines(slip);
    ASSERT_EQ(bill.size(), 2);
    clearLog();
    expectConfirm(QStringLiteral("CHEST PA"), vbYes);
    validateAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("Wrong exam"));
    doubleClickRequest(f, number);
    EXPECT_TRUE(script().verifyDone());

    EXPECT_EQ(requestRow(number).value(0), "R");
    EXPECT_EQ(billLines(slip), bill + c.credits);
    EXPECT_EQ(statements().filter(QStringLiteral("TRANSACTION")),
              (QStringList{"BEGIN TRANSACTION", "COMMIT TRANSACTION"}));
    for (int r = 1; r < list(chart::PendingList).Rows(); ++r)
      EXPECT_NE(list(chart::PendingList).TextMatrix(r, 12), number);
  }
}

TEST_F(RequestStatusTest, DoubleClickOnTheOtherListsAndRefreshOnlyReload) {
  startLog();
  seedEveryState();
  frmFinal& f = chart();
  for (int index : {chart::ProcessedList, chart::RevokedList, chart::VitalSignsList}) {
    Q_EMIT list(index).DblClick();
  }
  chart::cmdView_Click(f, 0);
  const QStringList log = statements();
  EXPECT_EQ(log.size(), 4 * 4);
  EXPECT_EQ(loadsIn(log), 4);
  EXPECT_TRUE(script().messages().isEmpty());
  // Wiring twice does not double the handling.
  chart::WireRequestStatus(f);
  clearLog();
  Q_EMIT list(chart::ProcessedList).DblClick();
  EXPECT_EQ(loadsIn(statements()), 1);
}

TEST_F(RequestStatusTest, AFailingReloadIsReportedByTheHandler) {
  seedEveryState();
  frmFinal& f = chart();
  modGlobals::NurseRequest->Class_Terminate();
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  chart::cmdView_Click(f, 0);
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  Q_EMIT list(chart::RevokedList).DblClick();
  EXPECT_THROW(chart::Get_CanPenProc(f), ado::Error);
}

// The chart shows the lists as soon as it opens: the header load ends with them.
TEST_F(RequestStatusTest, HeaderLoadEndsByLoadingTheLists) {
  seedEveryState();
  frmFinal& f = open(kAdmission);
  EXPECT_EQ(f.mshflexProcessed[chart::PendingList]->TextMatrix(1, 12), "TP1");
  EXPECT_EQ(f.mshflexProcessed[chart::ProcessedList]->TextMatrix(2, 1), "ECG 12 LEADS");
  EXPECT_TRUE(f.pctMeter->isHidden());
}

// Notes whether a widget was put on show.
class ShowWatcher : public QObject {
 public:
  explicit ShowWatcher(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool shown = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent) shown = true;
    return false;
  }
};

// A reload that fails while the meter is up takes the meter down with it.
TEST_F(RequestStatusTest, AFailingHeaderLoadIsReportedAndLeavesNoMeterOverTheChart) {
  seedEveryState();
  frmFinal& f = open(kAdmission);
  auto* meter = new ShowWatcher(f.pctMeter);
  modGlobals::NurseRequest->Class_Terminate();
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  f.Timer1_Timer();
  EXPECT_TRUE(meter->shown);
  EXPECT_TRUE(f.pctMeter->isHidden());
}

// --- The server check on its own --------------------------------------------------------

class CheckRequestRevokeTest : public testsupport::LoggedInTest {};

TEST_F(CheckRequestRevokeTest, AnswersAndMessagesByStationAndState) {
  startLog();
  const QString insert = QStringLiteral(
      "INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, Description, StationID, "
      "RecordStatus, ProcessDate, ProcessBy, RevokeDate, RevokeBy) VALUES (?, '900103', 'LB', 'LB1', 'X', ?, ?, ?, ?, "
      "?, ?)");
  conn->Execute(insert, {"C1", "RR", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
  conn->Execute(insert, {"C2", "RR", "", QVariant(), QVariant(), QVariant(), QVariant()});
  conn->Execute(insert, {"C3", "RR", "X", "2026-01-31 23:59:58", "RMT L. CRUZ", QVariant(), QVariant()});
  conn->Execute(insert, {"C4", "RR", "R", QVariant(), QVariant(), "2026-02-01 00:00:01", "9999"});
  conn->Execute(insert, {"C5", "3F", "", QVariant(), QVariant(), QVariant(), QVariant()});
  conn->Execute(insert, {"C6", "3F", "X", "2026-01-31 08:00:00", "RMT", QVariant(), QVariant()});
  clearLog();
  struct Case {
    const char* number;
    bool refused;
    const char* message;
  };
  const Case cases[] = {
      {"C1", false, nullptr},
      {" C2 ", false, nullptr},
      {"C3", true, "Item(s)/exam(s) requested has been processed By: RMT L. CRUZ at 01/31/2026 11:59:58 PM"},
      // A revoking user the station does not know is named by the stored ID.
      {"C4", true, "Item(s)/exam(s) requested has been revoked By: 9999 at 02/01/2026 12:00:01 AM"},
      {"C5", true, "You can't revoked item(s)/exam(s) requested from station: 3F"},
      {"C6", true, "You can't revoked item(s)/exam(s) requested from station: 3F"},
      {"NONE", false, nullptr},
      {"C1' OR '1'='1", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    if (c.message)
      script().expectMessage(QString::fromLatin1(c.message), QStringLiteral("Message"), vbInformation, vbOK);
    EXPECT_EQ(core::CheckRequestRevoke(QString::fromLatin1(c.number)), c.refused);
    EXPECT_TRUE(script().verifyDone());
  }
  EXPECT_EQ(statements().value(1), "STATION..sp_Nurse_Check_Request 'C2'");
  EXPECT_EQ(statements().last(), "STATION..sp_Nurse_Check_Request 'C1'' OR ''1''=''1'");
}

// The pending list read again (Refresh) keeps the request she chose current;
// a double-click revokes the request under the pointer, and one below the
// last request revokes none, whatever row the program made current.
TEST_F(RequestStatusTest, ADoubleClickTakesTheRequestUnderThePointerOnly) {
  startLog();
  seedEveryState();
  frmFinal& f = chart();
  f.show();
  f.tabSSTab1->setCurrentIndex(1);
  FlexGrid& pending = list(chart::PendingList);
  QTableView* view = pending.view();
  auto at = [&](int r) { return view->viewport()->mapFrom(&pending, pending.cellRect(r, 1).center()); };
  int chest = -1;
  for (int r = 1; r < pending.Rows(); ++r)
    if (pending.TextMatrix(r, 1) == QLatin1String("CHEST PA")) chest = r;
  ASSERT_GT(chest, 1);

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(chest));
  f.cmdView(0)->click();
  EXPECT_EQ(pending.Row(), chest) << "the request she chose stays current";

  // Below the last request: no request, nothing asked.
  clearLog();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(at(1).x(), view->viewport()->height() - 2));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(statements().filter(QStringLiteral("sp_Nurse_Check_Request")).isEmpty());

  // The request under the pointer, though the program made row 1 current.
  pending.setRow(1);
  expectConfirm(QStringLiteral("CHEST PA"), vbNo);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(chest));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(requestRow(QStringLiteral("TP1")).value(0), QString());
  EXPECT_EQ(requestRow(QStringLiteral("TP2")).value(0), QString());
}

// The pending list's arrow keys choose the request they leave her on, also
// where they cannot move, and it alone shows as chosen; the lists read again
// (Refresh) show her request where it stands, and none where she chose none.
TEST_F(RequestStatusTest, TheArrowKeysChooseAPendingRequestThatAReadingStillShows) {
  seedEveryState();
  frmFinal& f = chart();
  f.tabSSTab1->setCurrentIndex(1);
  FlexGrid& pending = list(chart::PendingList);
  ASSERT_EQ(pending.Rows(), 4);
  EXPECT_EQ(testsupport::HighlightedRows(pending), QList<int>{});
  chart::cmdView_Click(f, 0);
  EXPECT_EQ(testsupport::HighlightedRows(pending), QList<int>{}) << "read again, nothing chosen";
  QTest::keyClick(pending.view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(pending), QList<int>{2}) << "her first Down: the request below the framed one";
  const QString hers = pending.TextMatrix(2, pending.Cols() - 1);
  chart::cmdView_Click(f, 0);
  EXPECT_EQ(testsupport::HighlightedRows(pending), QList<int>{2});
  EXPECT_EQ(pending.TextMatrix(pending.Row(), pending.Cols() - 1), hers);
}

// With the focus, every list of the tab frames the line her keys are on, so
// she sees which list holds them, and each of the three request lists, alike
// as they look, is named right above it; the pending list shows no request
// as chosen until she chooses one (a frame is not a choice).
TEST_F(RequestStatusTest, EachListFramesTheLineHerKeysAreOnWhileItHasTheFocus) {
  seedEveryState();
  addAssessment(QStringLiteral("HS"), QStringLiteral("ECG 12 LEADS"), 500, QStringLiteral("Given"));
  frmFinal& f = chart();
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.tabSSTab1->setCurrentIndex(1);
  const std::pair<const char*, FlexGrid*> lists[] = {
      {"processed", &list(chart::ProcessedList)},
      {"revoked", &list(chart::RevokedList)},
      {"assessments entered", f.mshflexList},
      {"pending", &list(chart::PendingList)},
      {"reports", f.mshflexReports},
  };
  for (const auto& [name, grid] : lists) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(grid->isEnabled());
    ASSERT_GT(grid->Rows(), 1);
    EXPECT_EQ(testsupport::FramedRows(*grid), QList<int>{grid->Row()});
  }
  EXPECT_EQ(testsupport::HighlightedRows(list(chart::PendingList)), QList<int>{});

  const std::pair<int, QString> names[] = {{chart::ProcessedList, QStringLiteral("Processed Requests")},
                                           {chart::PendingList, QStringLiteral("Pending Requests")},
                                           {chart::RevokedList, QStringLiteral("Revoked Requests")}};
  for (const auto& [index, text] : names) {
    SCOPED_TRACE(text.toStdString());
    const QLabel* name = f.findChild<QLabel*>(QStringLiteral("lblRequestList_%1").arg(index));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), text);
    EXPECT_TRUE(name->isVisible());
    const QRect above = name->geometry(), below = list(index).geometry();
    EXPECT_EQ(name->parentWidget(), list(index).parentWidget());
    EXPECT_LE(above.bottom(), below.top());
    EXPECT_LE(below.top() - above.bottom(), 12) << "right above its list";
    EXPECT_LT(std::abs(above.left() - below.left()), 8);
  }
}

// Enter or Delete on the pending request she chose asks to cancel it, as her
// double-click does; on a request framed but not chosen, Enter chooses it
// and asks nothing, and Space only chooses.
TEST_F(RequestStatusTest, EnterOrDeleteOnHerPendingRequestAsksToCancelIt) {
  seedEveryState();
  frmFinal& f = chart();
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.tabSSTab1->setCurrentIndex(1);
  FlexGrid& pending = list(chart::PendingList);
  pending.setFocus(Qt::TabFocusReason);
  const auto key = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  ASSERT_EQ(QApplication::focusWidget(), pending.view());
  ASSERT_EQ(pending.TextMatrix(1, 1), "SERUM POTASSIUM");
  key(Qt::Key_Return);
  EXPECT_TRUE(script().messages().isEmpty()) << "asked about a request not drawn chosen";
  EXPECT_EQ(testsupport::HighlightedRows(pending), QList<int>{1});
  key(Qt::Key_Down);
  ASSERT_EQ(pending.TextMatrix(pending.Row(), 1), "CHEST PA");
  for (Qt::Key press : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete}) {
    SCOPED_TRACE(QKeySequence(press).toString().toStdString());
    expectConfirm(QStringLiteral("CHEST PA"), vbNo);
    key(press);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(QApplication::focusWidget(), pending.view());
    EXPECT_EQ(pending.TextMatrix(pending.Row(), 1), "CHEST PA") << "read again, her request stays hers";
    EXPECT_EQ(testsupport::HighlightedRows(pending), QList<int>{pending.Row()});
  }
  const auto asked = script().messages().size();
  key(Qt::Key_Space);
  EXPECT_EQ(script().messages().size(), asked) << "Space only chooses";
  EXPECT_EQ(requestRow(QStringLiteral("TP2")).value(0), QString());
}

}  // namespace

}  // namespace requeststatus_test

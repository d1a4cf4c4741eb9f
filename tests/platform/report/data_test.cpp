// Reports on an embedded station: the data blocks reach the server with their
// values as quoted literals (or bound), procedures are called, linked
// sub-reports run once per group value, and a refused statement is a typed error.

#include <sqlite3.h>

#include <QRegularExpression>

#include "helpers.h"
#include "platform/engine/engine.h"
#include "platform/report/report.h"
#include "platform/report/template.h"
#include "support/support.h"

using report::ErrorKind;
using report::Report;
using reporttest::Thrown;

namespace {

// Fixture that creates the charge table on the station connection, fills it, and only then turns
// the statement log on. Each test's log therefore holds only what its own reports sent, and none
// of the setup statements.
class ReportData : public testsupport::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    conn->Execute(QStringLiteral(
        "CREATE TABLE STATION.tbReportTest (StationCode TEXT, Dept TEXT, ChargeDate DATETIME, SlipNo TEXT, "
        "Description TEXT, Amount REAL)"));
    // Five rows, chosen so that kCharges keeps exactly three of them. S4 sits on the upper date
    // bound, which the strict < leaves out, and S5 belongs to another station. The station code
    // holds an apostrophe so that quoting is exercised.
    const QVariantList rows[] = {
        {"R'R", "LB", "2024-05-01 00:00:00", "S1", "CBC", 250.0},
        {"R'R", "LB", "2024-05-02 13:45:00", "S2", "Urinalysis", 120.5},
        {"R'R", "XR", "2024-05-02 09:00:00", "S3", "Chest PA", 480.0},
        {"R'R", "XR", "2024-05-03 00:00:00", "S4", "Outside the dates", 999.0},
        {"ICU", "LB", "2024-05-01 10:00:00", "S5", "Another station", 777.0},
    };
    // The inserts pass their values through markers, so the apostrophe needs no escaping here, and
    // they run before logging starts.
    for (const QVariantList& r : rows)
      conn->Execute(QStringLiteral("INSERT INTO STATION..tbReportTest VALUES (?, ?, ?, ?, ?, ?)"), r);
    // What the reports send, from here on.
    conn->log().enabled = true;
  }
};

// The %1 slot in [data lines] takes either an empty string or a "bind = parameters" line. The
// query filters on three parameter placeholders, groups the rows by Dept with a per-group sum of
// Amount, and ends with a grand sum.
const QString kCharges = QStringLiteral(
    "[parameters]\nStationCode = text\nDateFrom = date\nDateTo = date\n"
    "[data lines]\n%1\n"
    "query = SELECT Dept, SlipNo, Description, Amount FROM STATION..tbReportTest\n"
    "  WHERE StationCode = {?StationCode} AND ChargeDate >= {?DateFrom} AND ChargeDate < {?DateTo}\n"
    "  ORDER BY SlipNo\n"
    "[columns]\ncolumn = SlipNo | Slip | 6\ncolumn = Description | Description | 20\n"
    "column = Amount | Amount | 10 | right | number\n"
    "[group Dept]\nfield = Dept\nheader = Dept {Dept}\nfooter = Total {Dept}\ntotal = sum Amount\n"
    "[report-footer]\nfooter = Grand\ntotal = sum Amount\n");

TEST_F(ReportData, ValuesReachTheServerAsQuotedLiterals) {
  auto r = Report::fromText(kCharges.arg(QString()));
  r->setParameters({QStringLiteral("R'R"), QStringLiteral("05/01/2024"), QStringLiteral("05/03/2024")});
  r->run(*conn);
  // There is exactly one statement, because the template has one data block and no sub-report.
  ASSERT_EQ(conn->log().entries().size(), 1);
  // The continuation lines lose their leading indentation, the apostrophe in R'R is doubled, and
  // the date texts are quoted just as they were given.
  EXPECT_EQ(conn->log().entries()[0],
            "SELECT Dept, SlipNo, Description, Amount FROM STATION..tbReportTest\n"
            "WHERE StationCode = 'R''R' AND ChargeDate >= '05/01/2024' AND ChargeDate < '05/03/2024'\n"
            "ORDER BY SlipNo");
  EXPECT_EQ(r->data("lines")->rowCount, 3);
  const QString text = r->renderText();
  // Worked totals: LB is 250 + 120.5 = 370.50, XR is 480 alone because S4 falls on the excluded
  // bound, and the grand total is 370.50 + 480 = 850.50.
  EXPECT_TRUE(text.contains(QRegularExpression("Total LB\\s+370.50"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Total XR\\s+480.00")));
  EXPECT_TRUE(text.contains(QRegularExpression("Grand\\s+850.50")));
  EXPECT_FALSE(text.contains("Outside the dates"));
  EXPECT_FALSE(text.contains("Another station"));
}

TEST_F(ReportData, TypedTextStaysData) {
  auto r = Report::fromText(kCharges.arg(QString()));
  // The value tries to widen the WHERE clause. Because it is quoted as a single literal, it
  // matches no station code, and the wide date range rules out the dates as the reason for no
  // rows.
  r->setParameters({QStringLiteral("x' OR '1'='1"), QStringLiteral("01/01/2000"), QStringLiteral("01/01/2100")});
  r->run(*conn);
  EXPECT_EQ(r->data("lines")->rowCount, 0);
  // The table still holds all five rows, so nothing in the typed value ran as a statement of its
  // own.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbReportTest")).toInt(), 5);
}

TEST_F(ReportData, BoundValuesGiveTheSameRows) {
  auto r = Report::fromText(kCharges.arg(QStringLiteral("bind = parameters")));
  r->setParameters({QStringLiteral("R'R"), QStringLiteral("05/01/2024"), QStringLiteral("05/03/2024")});
  r->run(*conn);
  EXPECT_EQ(r->data("lines")->rowCount, 3);
  ASSERT_EQ(conn->log().entries().size(), 1);
  // Even with bound values, the logged text shows each value as a quoted literal in its place.
  EXPECT_TRUE(conn->log().entries()[0].contains("StationCode = 'R''R'")) << conn->log().entries()[0].toStdString();
}

TEST_F(ReportData, ProcedureBlocksAreCalledWithTheirValues) {
  // The procedure returns slips whose Dept equals its first argument and whose Amount exceeds its
  // second. It has no station or date filter.
  engine::Registry::global().addProcedure(
      QStringLiteral("STATION"), QStringLiteral("rpt_TestChargesOfDept"), [](engine::ProcContext& ctx) {
        ctx.returnQuery(QStringLiteral("SELECT SlipNo, Amount FROM STATION..tbReportTest WHERE Dept = ? AND Amount > ? "
                                       "ORDER BY SlipNo"),
                        {ctx.value(0), ctx.value(1)});
      });
  auto r =
      Report::fromText(QStringLiteral("[parameters]\nDept = text\nMore = number\n"
                                      "[data lines]\nquery = STATION..rpt_TestChargesOfDept {?Dept}, {?More}\n"
                                      "[columns]\ncolumn = SlipNo | Slip | 6\n"));
  // Worked: the LB rows are S1 (250), S2 (120.5) and S5 (777). Those above 200 are S1 and S5,
  // ordered by SlipNo, so S5 from the other station is included.
  r->setParameters({QStringLiteral("LB"), 200});
  r->run(*conn);
  // The call is sent without an EXEC keyword. The text value is quoted, the number is not, and the
  // two are separated by a comma.
  EXPECT_EQ(conn->log().entries().value(0), "STATION..rpt_TestChargesOfDept 'LB', 200");
  ASSERT_EQ(r->data("lines")->rowCount, 2);
  EXPECT_EQ(r->data("lines")->at(0, 0), "S1");
  EXPECT_EQ(r->data("lines")->at(1, 0), "S5");
}

// A negative number placed after an operator stands in parentheses: "10-{?N}"
// with -5 never becomes "10--5", which would turn the rest into a comment.
TEST_F(ReportData, ANegativeNumberIsParenthesisedInAStatementAndSignedInACall) {
  auto r =
      Report::fromText(QStringLiteral("[parameters]\nN = number\n"
                                      "[data lines]\nquery = SELECT 10-{?N} AS Result, 'kept' AS Tail\n"
                                      "[columns]\ncolumn = Result | Result | 6\n"));
  r->setParameters({-5});
  r->run(*conn);
  // 10-(-5) evaluates to 15. The Tail column coming back as "kept" proves the rest of the line was
  // not swallowed.
  EXPECT_EQ(conn->log().entries().value(0), "SELECT 10-(-5) AS Result, 'kept' AS Tail");
  ASSERT_EQ(r->data("lines")->rowCount, 1);
  EXPECT_EQ(r->data("lines")->at(0, 0).toInt(), 15);
  EXPECT_EQ(r->data("lines")->at(0, 1), "kept");

  // The log is cleared so that the second report's call is entry 0.
  conn->log().clear();
  auto call =
      Report::fromText(QStringLiteral("[parameters]\nN = number\n"
                                      "[data lines]\nquery = STATION..sp_Nurse_Get_CMRemarks {?N}\n"
                                      "[columns]\ncolumn = Code | Code | 6\n"));
  call->setParameters({-2.5});
  call->run(*conn);
  // In a call, the argument stands on its own after the procedure name, so it keeps its sign and
  // gets no parentheses.
  EXPECT_EQ(conn->log().entries().value(0), "STATION..sp_Nurse_Get_CMRemarks -2.5");
  // Leading spaces and a lowercase exec still mark a call. A select, even one opening with a
  // parenthesis, does not.
  EXPECT_TRUE(report::detail::IsProcedureCall(QStringLiteral(" exec STATION..x 1")));
  EXPECT_FALSE(report::detail::IsProcedureCall(QStringLiteral("select 1")));
  EXPECT_FALSE(report::detail::IsProcedureCall(QStringLiteral("(SELECT 1) UNION SELECT 2")));
}

TEST_F(ReportData, ALinkedSubreportRunsOncePerGroupValue) {
  // The sub-report sits in each Dept group footer, and its link feeds the group's Dept value into
  // the sub-report's own Dept parameter.
  auto r =
      Report::fromText(kCharges.arg(QString()) +
                       "[subreport Slips]\nplace = group-footer Dept\nlink = Dept = Dept\n"
                       "[parameters]\nDept = text\n"
                       "[data slips]\nquery = SELECT COUNT(*) AS N FROM STATION..tbReportTest WHERE Dept = {?Dept}\n"
                       "[title]\nline = {?Dept} has {slips.N} slips in all\n[end subreport]\n");
  r->setParameters({QStringLiteral("R'R"), QStringLiteral("05/01/2024"), QStringLiteral("05/03/2024")});
  r->run(*conn);
  const QStringList log = conn->log().entries();
  // Three statements: the main block, plus one sub-report run for each of the two group values LB
  // and XR.
  ASSERT_EQ(log.size(), 3);
  EXPECT_EQ(log.filter("WHERE Dept = 'LB'").size(), 1);
  EXPECT_EQ(log.filter("WHERE Dept = 'XR'").size(), 1);
  const QString text = r->renderText();
  // The sub-report's count has no station or date filter: LB has S1, S2 and S5 (3), and XR has S3
  // and S4 (2).
  EXPECT_TRUE(text.contains("LB has 3 slips in all")) << text.toStdString();
  EXPECT_TRUE(text.contains("XR has 2 slips in all"));
  // LB's sub-report text comes before the XR group header, so it was printed in LB's footer.
  EXPECT_LT(text.indexOf("LB has 3"), text.indexOf("Dept XR"));
}

TEST_F(ReportData, ARefusedStatementIsADataError) {
  // The second argument is the report's name, which the error message quotes.
  auto r = Report::fromText(QStringLiteral("[data lines]\nquery = SELECT * FROM STATION..tbNoSuchTable\n"),
                            QStringLiteral("Broken.RPT"));
  const report::Error e = Thrown([&] { r->run(*conn); });
  EXPECT_EQ(e.kind(), ErrorKind::Data);
  EXPECT_TRUE(e.message().startsWith("The report Broken.RPT could not read its data 'lines': "))
      << e.message().toStdString();
  // statement() carries the refused text exactly as it was sent, separate from the message.
  EXPECT_EQ(e.statement(), "SELECT * FROM STATION..tbNoSuchTable");
}

// A report's data never changes how the server keeps its data.
TEST_F(ReportData, APragmaInItsDataIsRefusedByName) {
  for (const char* query : {"PRAGMA synchronous = OFF", "pragma journal_mode = DELETE"}) {
    auto r = Report::fromText(QStringLiteral("[data lines]\nquery = %1\n").arg(QString::fromUtf8(query)),
                              QStringLiteral("Quick.RPT"));
    const report::Error e = Thrown([&] { r->run(*conn); });
    EXPECT_EQ(e.kind(), ErrorKind::Data);
    EXPECT_TRUE(e.message().contains(" is not permitted")) << e.message().toStdString();
    EXPECT_TRUE(e.message().startsWith("The report Quick.RPT could not read its data 'lines': PRAGMA "))
        << e.message().toStdString();
    EXPECT_EQ(e.statement(), QString::fromUtf8(query));
  }
  // As the engine set the file up when it opened it.
  sqlite3* db = static_cast<engine::EmbeddedBackend*>(conn->backend())->session().handle();
  const auto setting = [db](const char* pragma) {
    sqlite3_stmt* st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
  };
  EXPECT_EQ(setting("PRAGMA synchronous"), "2");  // FULL
  EXPECT_EQ(setting("PRAGMA journal_mode"), "wal");
}

TEST_F(ReportData, AnEmbeddedLogOnChangesNothingAndIsNeverLogged) {
  auto r = Report::fromText(kCharges.arg(QString()));
  // The log-on names an embedded server. The report must still read its three rows, and the
  // password must appear in no logged entry.
  r->setLogOnInfo(QStringLiteral("(embedded)"), QStringLiteral("STATION"), QStringLiteral("nurse"),
                  QStringLiteral("pa55word"));
  r->setParameters({QStringLiteral("R'R"), QStringLiteral("05/01/2024"), QStringLiteral("05/03/2024")});
  r->run(*conn);
  EXPECT_EQ(r->data("lines")->rowCount, 3);
  for (const QString& entry : conn->log().entries()) EXPECT_FALSE(entry.contains("pa55word"));
}

}  // namespace

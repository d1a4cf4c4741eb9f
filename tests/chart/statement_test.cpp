// The statement of account on F11: rights, the 17 values, the report itself.

#include "chart/header_rules.h"
#include "chart_fixture.h"
#include "core/rights.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"

namespace {

using charttest::ChartTest;

// Fixture for the statement of account that F11 opens from the chart.
class StatementTest : public ChartTest {
 protected:
  // Collects the report view of each visible top-level window named frmReportViewer; every such
  // window must carry the statement's title, so any other viewer fails the test.
  QList<report::ReportView*> viewers() {
    QList<report::ReportView*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("frmReportViewer") || !w->isVisible()) continue;
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Statement Of Accounts"));
      if (auto* view = w->findChild<report::ReportView*>()) found << view;
    }
    return found;
  }
  QStringList values(report::ReportView* view) {
    QStringList out;
    // The parameter values are read as strings in their order, which the seventeen-value test
    // compares as one list.
    for (const report::ParameterField& p : view->report()->ParameterFields()) out << p.value.toString();
    return out;
  }
  // The key goes to the chart window's diagnosis field, where F11 is handled.
  void pressF11() { forms::SendKeys(QStringLiteral("{F11}"), chartWindow().txtDiagnosis); }
  // Replaces employee 3001's rights with exactly `rights`, then logs in as 3001 so the chart runs
  // under them.
  void grant(const QString& rights) {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('3001', ?)"),
         {rights});
    loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  }
};

TEST_F(StatementTest, NeedsRightNineteen) {
  // "17|" lacks right 19, which the statement needs.
  grant(QStringLiteral("17|"));
  open(QStringLiteral("900101"));
  // AllowReportPrint is set false beforehand, so the check after the refusal shows that the
  // refusal path leaves it untouched.
  modGlobals::AllowReportPrint = false;
  script().expectMessage(core::Refusal::ViewStatementOfAccount, QStringLiteral("Notification"), forms::vbInformation,
                         forms::vbOK);
  pressF11();
  EXPECT_TRUE(viewers().isEmpty());
  EXPECT_FALSE(modGlobals::AllowReportPrint);
}

TEST_F(StatementTest, PrintButtonFollowsRightSeventeen) {
  // Right 19 alone opens the statement without printing; adding 17 turns the print button on.
  const struct {
    const char* rights;
    bool print;
  } cases[] = {{"19|", false}, {"17|19|", true}};
  for (const auto& c : cases) {
    grant(QString::fromLatin1(c.rights));
    open(QStringLiteral("900101"));
    pressF11();
    const auto shown = viewers();
    ASSERT_EQ(shown.size(), 1) << c.rights;
    EXPECT_EQ(shown[0]->printEnabled(), c.print) << c.rights;
    EXPECT_FALSE(shown[0]->groupTreeVisible());
    // Whatever the print right, AllowReportPrint ends up true after the viewer opens.
    EXPECT_TRUE(modGlobals::AllowReportPrint) << "set again afterwards";
    // Closing the viewer keeps the next case's viewers() count at one.
    closeViewers();
  }
}

TEST_F(StatementTest, SeventeenValuesFromTheHeader) {
  frmFinal& f = open(QStringLiteral("900102"));
  modGlobals::HospitalAddress = QStringLiteral("100 Riverside Avenue, Port Mira");
  pressF11();
  const auto shown = viewers();
  ASSERT_EQ(shown.size(), 1);
  // The 9th and the 13th to 15th values are empty; the admission date text supplies two values:
  // its first ten characters (8th) and everything from the twelfth character on (12th).
  const QStringList got = values(shown[0]);
  const QStringList expected = {
      QStringLiteral("900102"),
      QStringLiteral("100 Riverside Avenue, Port Mira"),
      f.txtPatient->text(),
      QStringLiteral("4 Rizal Avenue, Port Mira, RIVERSIDE"),
      QStringLiteral("900002"),
      QStringLiteral("PERSONAL"),
      QStringLiteral("900002"),
      f.txtDateAdmitted->text().left(10),
      QString(),
      f.txtRoom->text(),
      modGlobals::RoomRate,
      f.txtDateAdmitted->text().mid(11),
      QString(),
      QString(),
      QString(),
      session->EmployeeName,
      f.txtDoctor2->text(),
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.size(), 17);
  // Each sub-report reads the admission.
  const QString page = shown[0]->report()->renderText();
  EXPECT_TRUE(page.contains(QStringLiteral("STATEMENT OF ACCOUNT")));
  EXPECT_TRUE(page.contains(QStringLiteral("HOSPITAL BILL")));
  EXPECT_TRUE(page.contains(QStringLiteral("PROFESSIONAL FEES")));
}

// A trimmed hospital number equal to the account gives "PERSONAL" whatever the company; any other
// account gives the trimmed company name; an empty account gives an empty name.
TEST_F(StatementTest, AccountNameIsPersonalOnlyForTheHospitalNumber) {
  const struct {
    const char* hosp;
    const char* account;
    const char* company;
    const char* name;
  } cases[] = {{"900001", "900001", "", "PERSONAL"},
               {" 900001 ", "900001", "IGNORED", "PERSONAL"},
               {"900001", "C0001", " PACIFIC HEALTH CARE (HMO) ", "PACIFIC HEALTH CARE (HMO)"},
               {"900001", "", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(chart::StatementAccountName(QString::fromLatin1(c.hosp), QString::fromLatin1(c.account),
                                          QString::fromLatin1(c.company)),
              QString::fromLatin1(c.name))
        << c.account;
  }
}

TEST_F(StatementTest, LedgerAddsUpByDepartment) {
  open(QStringLiteral("900101"));
  pressF11();
  const auto shown = viewers();
  ASSERT_EQ(shown.size(), 1);
  // "ledger" is one of the report's data tables; its DepartmentName and Balance columns are looked
  // up by name.
  const ado::ResultSetPtr ledger = shown[0]->report()->data(QStringLiteral("ledger"));
  ASSERT_TRUE(ledger);
  double balance = 0;
  QStringList departments;
  const int name = ledger->names.indexOf(QStringLiteral("DepartmentName"));
  const int total = ledger->names.indexOf(QStringLiteral("Balance"));
  for (int r = 0; r < ledger->rowCount; ++r) {
    departments << ledger->at(r, name).toString();
    balance += ledger->at(r, total).toDouble();
  }
  EXPECT_TRUE(departments.contains(QStringLiteral("PHARMACY")));
  EXPECT_FALSE(departments.contains(QStringLiteral("PROFESSIONAL FEE"))) << "doctors' fees are billed apart";
  // The sum of the balances must equal 900101's daily bill amounts that have no doctor, which
  // keeps doctors' fees out of the ledger.
  const double billed = text(QStringLiteral("SELECT sum(Amount) FROM BILLING..tbBillDailyBill WHERE IDNum = '900101' "
                                            "AND DoctorID IS NULL"))
                            .toDouble();
  EXPECT_GT(billed, 0);
  EXPECT_DOUBLE_EQ(balance, billed);
  const QString page = shown[0]->report()->renderText();
  // The returned item and the surgeon's fee still appear on the rendered page.
  EXPECT_TRUE(page.contains(QStringLiteral("CEFAZOLIN 1 G VIAL (RETURNED)")));
  EXPECT_TRUE(page.contains(QStringLiteral("SURGEON'S FEE")));
}

}  // namespace

// The CDF figures: the grouping of billing's transaction rows, the five
// figures of a worked admission, the procedure by admission number, the CDF
// entries, the window's number formats and the charge window's CDF button.

#include <QLineEdit>
#include <QPushButton>

#include "chargeentry/frmCdfViewing.h"
#include "chargeentry/modCDF.h"
#include "charges_fixture.h"
#include "platform/forms/format.h"

namespace cdf_test {
namespace {

using modCDF::Group;

// Each case is a TransactionRow, with the revenue, item, location, debit/credit and ledger group
// as text, plus the hemo value. Matching ignores case and surrounding blanks: " ra " gives X1, and
// "ph" at " 93 " gives X8. The location decides for PH and CS, so PH at 114 is Other while PH at
// 103 is X4. For CS at 22, hemo 1 gives X7 and hemo 0 gives Other. RR goes to Z2, MD or Z6 by
// item, debit/credit and group, and otherwise to Other.
TEST(CdfGrouping, EachRowCountsInTheGroupOfTheFirstRuleThatMatches) {
  struct Case {
    const char *revenue, *item, *location;
    double hemo;
    const char *drcr, *lgrp;
    Group group;
  };
  const Case cases[] = {
      {"CP", "", "", 0, "", "", modCDF::CP},        {" ra ", "", "", 0, "", "", modCDF::X1},
      {"PH", "", "114", 0, "", "", modCDF::Other},  {"ph", "", " 93 ", 0, "", "", modCDF::X8},
      {"PC", "", "110", 0, "", "", modCDF::X8},     {"PH", "", "113", 0, "", "", modCDF::Y5},
      {"PH", "", "103", 0, "", "", modCDF::X4},     {"PH", "", "20", 0, "", "", modCDF::X2},
      {"CS", "", "22", 1, "", "", modCDF::X7},      {"CS", "", "22", 0, "", "", modCDF::Other},
      {"NS", "", "100", 0, "", "", modCDF::X4},     {"CC", "", "26", 0, "", "", modCDF::X8},
      {"CS", "", "41", 0, "", "", modCDF::X7},      {"CS", "", "31", 0, "", "", modCDF::Y5},
      {"X3", "", "36", 0, "", "", modCDF::X4},      {"CS", "", "21", 0, "", "", modCDF::X3},
      {"OR", "", "114", 1, "", "", modCDF::X4},     {"X5", "", "", 0, "", "", modCDF::X5},
      {"X6", "", "", 0, "", "", modCDF::X6},        {"KS", "", "", 0, "", "", modCDF::X7},
      {"CT", "", "", 0, "", "", modCDF::X8},        {"NU", "", "", 0, "", "", modCDF::X9},
      {"LB", "", "", 0, "", "", modCDF::Y1},        {"PT", "", "", 0, "", "", modCDF::Y2},
      {"NE", "", "", 0, "", "", modCDF::Y3},        {"HS", "", "", 0, "", "", modCDF::Y4},
      {"PA", "", "", 0, "", "", modCDF::Y5},        {"PN", "", "", 0, "", "", modCDF::Y6},
      {"SS", "SS3", "", 0, "", "", modCDF::Z3},     {"SS", "SS9", "", 0, "P", "D", modCDF::None},
      {"Z2", "", "", 0, "", "", modCDF::Z2},        {"PY", "", "", 0, "", "", modCDF::Z5},
      {"CD", "", "", 0, "", "", modCDF::Z6},        {"PP", "", "", 0, "", "", modCDF::Z7},
      {"QF", "", "", 0, "", "", modCDF::Z8},        {"MD", "SS1", "", 0, "", "", modCDF::MD},
      {"RR", " ss2 ", "", 0, "P", "D", modCDF::Z2}, {"RR", "", "", 0, "p", "D", modCDF::MD},
      {"RR", "", "", 0, "", " d", modCDF::Z6},      {"RR", "", "", 0, "", "", modCDF::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.revenue << "/" << c.item << "/" << c.location << "/" << c.hemo);
    modCDF::TransactionRow row{QString::fromLatin1(c.revenue),  QString::fromLatin1(c.item),
                               QString::fromLatin1(c.location), QString::fromLatin1(c.drcr),
                               QString::fromLatin1(c.lgrp),     c.hemo};
    EXPECT_EQ(modCDF::GroupOf(row), c.group);
  }
  // UTrim trims the ends and uppercases, keeping inner spaces: "  ab c " becomes "AB C".
  EXPECT_EQ(modCDF::UTrim(QStringLiteral("  ab c ")), QStringLiteral("AB C"));
}

// Worked values: 1234567.891 gives "1,234,567.89" and -0.25 gives "(0.25)". Zero gives "0.00",
// with no parentheses.
TEST(CdfGrouping, TheNumbersShowTwoDecimalsGroupedAndNegativesInParentheses) {
  const std::pair<double, const char*> cases[] = {
      {1300, "1,300.00"}, {-200, "(200.00)"}, {0.5, "0.50"}, {0, "0.00"}, {1234567.891, "1,234,567.89"},
      {-0.25, "(0.25)"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(charges::CdfAmountText(value), QString::fromLatin1(text)) << value;
}

class CdfTest : public chargetest::ChargeTest {
 protected:
  // Inserts a billed line of the admission under slip C1R.
  void bill(const char* id, const char* revenue, double amount) {
    exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Amount, TransDate) "
                        "VALUES (?, 'C1R', ?, 'X', ?, '2026-01-01T08:00:00')"),
         {QString::fromLatin1(id), QString::fromLatin1(revenue), amount});
  }
  // Inserts a stock card line under PH1, which counts in the admission's charges as the PH row of
  // worked() shows.
  void card(const char* id, const char* revenue, const char* location, double amount) {
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, RevenueID, Amount, "
                        "TransDate) VALUES ('PH1', ?, 'M1', ?, ?, ?, '2026-01-01T08:00:00')"),
         {QString::fromLatin1(id), QString::fromLatin1(location), QString::fromLatin1(revenue), amount});
  }
  // Inserts one CDF entry of the hospital number; several entries add up in the total.
  void cdf(const char* hospnum, double amount) {
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES (?, ?)"),
         {QString::fromLatin1(hospnum), amount});
  }
  // Inserts an amount used from the CDF of the hospital number.
  void usedCdf(const char* hospnum, double amount) {
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, IDNum, Amount) VALUES (?, 'X', ?)"),
         {QString::fromLatin1(hospnum), amount});
  }
  // The boxes of the CDF window as it shows now.
  QStringList shown() {
    // The window is shown so its boxes hold the figures, and is hidden again. The order is the
    // bill, the total CDF, the paid amount, the balance and the net bill.
    frmCdfViewing& w = forms::Form<frmCdfViewing>::instance();
    w.show();
    QStringList texts;
    for (QLineEdit* box : {w.txtHospBill, w.txtTotalCDF, w.txtPaidCDF, w.txtCDFBalance, w.txtNetHospBill})
      texts << box->text();
    w.hide();
    return texts;
  }
  // The worked admission: 1,700 of charges and 400 of credits with `sign`.
  void worked(const char* id, double sign) {
    bill(id, "LB", 1000);
    bill(id, "XR", 500);
    card(id, "PH", "114", 200);
    bill(id, "CP", 300 * sign);
    bill(id, "PY", 100 * sign);
  }
};

TEST_F(CdfTest, TheFiguresOfAWorkedAdmissionWithPositiveAndNegativeCredits) {
  startLog();
  worked("900401", 1);
  cdf("990401", 1000);
  usedCdf("990401", 200);
  clearLog();
  // The admission number is passed first to the kidney procedure, with an empty second argument.
  EXPECT_TRUE(modCDF::Get_CDF(QStringLiteral("900401"), QStringLiteral("990401")));
  EXPECT_TRUE(
      statements().contains(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney '900401', ''")));
  // The bill is 1,700 − 400 = 1,300. The balance is total − paid = 1,000 − 500 = 500. The net is
  // bill − total − paid = 1,300 − 1,000 − 500, shown as (200.00).
  EXPECT_EQ(shown(), QStringList({"1,300.00", "1,000.00", "500.00", "500.00", "(200.00)"}));

  const modCDF::Totals totals = modCDF::ReadTotals(QStringLiteral("900401"));
  EXPECT_DOUBLE_EQ(totals.Charges(), 1700);
  EXPECT_DOUBLE_EQ(totals.Credits(), 400);

  worked("900402", -1);
  cdf("990402", 1000);
  usedCdf("990402", 200);
  EXPECT_TRUE(modCDF::Get_CDF(QStringLiteral("900402"), QStringLiteral("990402")));
  // With negative credits the bill still shows 1,300.00 while paid becomes (500.00). That makes
  // the balance 1,000 + 500 = 1,500 and the net 1,300 − 1,000 + 500 = 800.
  EXPECT_DOUBLE_EQ(modCDF::ReadTotals(QStringLiteral("900402")).Credits(), -400);
  EXPECT_EQ(shown(), QStringList({"1,300.00", "1,000.00", "(500.00)", "1,500.00", "800.00"}));
}

// A number ending in "B" is read from the out-patient bill through the consolidated procedure. It
// goes in as the second argument, with an empty first one.
TEST_F(CdfTest, AnOutPatientNumberReadsTheConsolidatedProcedure) {
  startLog();
  exec(
      QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, RefNum, RevenueID, ItemID, Amount) "
                     "VALUES ('0012345B', 'C2R', 'LB', 'X', 150)"));
  clearLog();
  modCDF::Get_CDF(QStringLiteral("0012345B"), QStringLiteral("0012345"));
  EXPECT_TRUE(statements().contains(
      QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated '', '0012345B'")));
  EXPECT_EQ(shown()[0], QStringLiteral("150.00"));
}

// Each case checks the answer and the five figures. Get_CDF answers false with no entry or with a
// balance of zero, as in case 3: 1,000 − 1,000.
TEST_F(CdfTest, NoOneOrSeveralCdfEntriesAndABalanceOfZero) {
  startLog();
  struct Case {
    std::vector<double> entries;
    double used;
    bool result;
    QStringList figures;
  };
  const Case cases[] = {
      {{}, 0, false, {"0.00", "0.00", "0.00", "0.00", "0.00"}},
      {{750}, 0, true, {"0.00", "750.00", "0.00", "750.00", "(750.00)"}},
      {{750, 250}, 100, true, {"0.00", "1,000.00", "100.00", "900.00", "(1,100.00)"}},
      {{600, 400}, 1000, false, {"0.00", "1,000.00", "1,000.00", "0.00", "(2,000.00)"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Hospital numbers 990500, 990501 and so on, one per case, so that entries from one case do
    // not add to the next.
    const QByteArray hospnum = QByteArray("99050") + QByteArray::number(n++);
    for (double e : c.entries) cdf(hospnum.constData(), e);
    // A used amount of 0 writes no row at all.
    if (c.used) usedCdf(hospnum.constData(), c.used);
    clearLog();
    EXPECT_EQ(modCDF::Get_CDF(QStringLiteral("900499"), QString::fromLatin1(hospnum)), c.result);
    EXPECT_EQ(shown(), c.figures);
    const bool summed = statements().contains(
        QStringLiteral("Select sum(amount) as amount from Billing..tbParsCDFTransaction where hospnum = '") +
        QString::fromLatin1(hospnum) + QStringLiteral("'"));
    // The sum query over the entries is sent only when there are two or more of them.
    EXPECT_EQ(summed, c.entries.size() > 1);
  }
}

TEST_F(CdfTest, AFailingQueryIsReportedAndAnswersFalse) {
  cdf("990601", 500);
  // With the used-amount table dropped, Get_CDF reports an error naming the table and answers
  // false.
  exec(QStringLiteral("DROP TABLE BILLING..tbParsCDFUtilized"));
  script().expectMessageContaining(QStringLiteral("tbParsCDFUtilized"), QString(), forms::vbOK);
  EXPECT_FALSE(modCDF::Get_CDF(QStringLiteral("900601"), QStringLiteral("990601")));
  EXPECT_TRUE(script().verifyDone());
}

// The CDF button of the charge window is on or off by the patient's CDF, checked on each fresh
// opening.
TEST_F(CdfTest, TheChargeWindowsCdfButtonFollowsItsPatient) {
  struct Case {
    const char* admission;
    bool enabled;
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.admission);
    frmCharge& w = openCharge(QString::fromLatin1(c.admission));
    EXPECT_EQ(w.cmdCDF->isEnabled(), c.enabled);
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  };
  // 900105 has no CDF, then one used up; the visit 900201B (not an OPD cash
  // visit) has two entries with a balance.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'B' WHERE IDNum = '900201B'"));
  for (const Case& c : {Case{"900101", true}, Case{"900105", false}, Case{"900201B", true}}) check(c);
  // An entry of 1,000 used in full leaves a balance of zero, so 900105's button stays off.
  cdf("900005", 1000);
  usedCdf("900005", 1000);
  check({"900105", false});
  frmCharge& w = openCharge(QStringLiteral("900101"));
  // The bill figure before the new charge, from the window as the opening filled it.
  const QString before = shown()[0];
  QString seen;
  // The handler reads the total shown by the modal window and closes it, so the click returns.
  script().onModal(QStringLiteral("frmCdfViewing"), [&seen](QWidget& d) {
    seen = static_cast<frmCdfViewing&>(d).txtTotalCDF->text();
    static_cast<frmCdfViewing&>(d).cmdClose->click();
  });
  w.cmdCDF->click();
  EXPECT_EQ(seen, QStringLiteral("20,000.00"));

  // A charge posted to the admission is in the bill at the next opening.
  bill("900101", "RR", 1000);
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
  openCharge(QStringLiteral("900101"));
  // The earlier text loses its commas, is read as a number, has 1,000 added and is formatted
  // again. For example, "1,300.00" becomes 2300 and then "2,300.00", which must equal the bill
  // shown after reopening.
  EXPECT_EQ(charges::CdfAmountText(forms::Val(QString(before).remove(QLatin1Char(','))) + 1000), shown()[0]);
}

}  // namespace
}  // namespace cdf_test

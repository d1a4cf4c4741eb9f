// Enter on the quantity and the unit price of the charge window: the amount
// rules, quantity refusals and the stock check, oxygen lines charged by the
// tank's reading, the Stat/Holiday surcharge, the price floor and the
// supervisor's approval of a changed price.

#include "chargeentry/quantitysteps.h"

#include <QDialog>
#include <QTest>

#include "chargeentry/frmPSIReading.h"
#include "charges_fixture.h"

namespace quantitysteps_test {
namespace {

using chargetest::ChargeTest;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;

// The captions of the message boxes and of the Yes/No questions asked while a quantity or price is
// entered.
const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// The two quantity refusals: a zero or empty quantity, and a fraction or a slash in a line that
// takes only whole numbers.
const QString kZero = QStringLiteral("Quantity should be greater than zero(0)!");
const QString kWhole = QStringLiteral("You are only allowed to enter whole number for quantity.");

// OxygenCharge turns a consumption into a quantity and an amount. Type 1 charges per PSI (250 x 10
// = 2500); types 2 and 0 charge per 100 PSI (250 gives 2.5 x 10 = 25, and 150 at 3 gives 4.5),
// with 40 PSI and 100 PSI both charged 10. No consumption, or a negative one, gives a quantity of
// 1 at the plain price and no reading.
TEST(QuantityRules, OxygenAmountByComputationTypeConsumptionAndStat) {
  struct Case {
    qint16 type;
    int consumed;
    double price;
    bool stat;
    const char* quantity;
    double amount;
    bool reading;
  };
  const Case cases[] = {
      {2, 250, 10, false, "250", 25, true},  {1, 250, 10, false, "250", 2500, true},
      {2, 40, 10, false, "40", 10, true},    {2, 100, 10, false, "100", 10, true},
      {2, 0, 10, false, "1", 10, false},     {1, 0, 10, false, "1", 10, false},
      {2, -5, 10, false, "1", 10, false},    {2, 250, 10, true, "250", 32.5, true},
      {1, 250, 10, true, "250", 3250, true}, {0, 150, 3, false, "150", 4.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.consumed << " PSI, stat " << c.stat);
    const charges::OxygenLine line = charges::OxygenCharge(c.type, c.consumed, c.price);
    EXPECT_EQ(line.quantity, QString::fromLatin1(c.quantity));
    // The Stat surcharge multiplies by 1.3: 25 becomes 32.5 and 2500 becomes 3250.
    EXPECT_DOUBLE_EQ(charges::WithStatSurcharge(line.amount, c.stat), c.amount);
    EXPECT_EQ(line.reading, c.reading);
  }
  EXPECT_DOUBLE_EQ(charges::WithStatSurcharge(2 * 100, true), 260);
  EXPECT_DOUBLE_EQ(charges::WithStatSurcharge(2 * 100, false), 200);

  double price = 0;
  // Commas are taken as thousands separators anywhere in the number. Empty text or letters give no
  // price.
  EXPECT_TRUE(charges::TypedPrice(QStringLiteral("1,500"), price));
  EXPECT_DOUBLE_EQ(price, 1500);
  EXPECT_TRUE(charges::TypedPrice(QStringLiteral("1,234,567.25"), price));
  EXPECT_DOUBLE_EQ(price, 1234567.25);
  EXPECT_FALSE(charges::TypedPrice(QString(), price));
  EXPECT_FALSE(charges::TypedPrice(QStringLiteral("ABC"), price));
  // No money either: an exponent, a number past money's range, no number at all.
  EXPECT_FALSE(charges::TypedPrice(QStringLiteral("1E3"), price));
  EXPECT_FALSE(charges::TypedPrice(QStringLiteral("1E20"), price));
  EXPECT_FALSE(charges::TypedPrice(QStringLiteral("1000000000000000"), price));
  EXPECT_FALSE(charges::TypedPrice(QStringLiteral("INF"), price));
  EXPECT_FALSE(charges::TypedPrice(QStringLiteral("NAN"), price));
}

// AllowZeroOnHand 0 means quantities are not checked against stock, and computation type 2 charges
// oxygen per 100 PSI, unless a test sets these differently.
class QuantityStepsTest : public ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    setHospital(QStringLiteral("PSIOxygenComputationType"), 2);
  }
  // The oxygen reading dialog, answered with a tank never read and two readings.
  void readings(const char* initial, const char* last) {
    // The handler answers the modal dialog when it opens. Tank 1004 was never read, so both
    // readings open; then the readings are typed and saved.
    script().onModal(QStringLiteral("frmPSIReading"), [initial, last](QWidget& w) {
      auto& psi = static_cast<frmPSIReading&>(w);
      psi.txtTank->setText(QStringLiteral("1004"));
      forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
      psi.txtInitialReading->setText(QString::fromLatin1(initial));
      psi.txtLastReading->setText(QString::fromLatin1(last));
      psi.lblExit_Click(1);
    });
  }
  // The question asked when Enter is pressed in an oxygen line's quantity; it has to be queued
  // before that Enter.
  void psiQuestion(int answer) { expect(QStringLiteral("Is this a PSI Oxygen?"), kConfirmation, vbQuestion, answer); }
  // The supervisor dialog, approved by `userId` or refused ("").
  void supervisor(const QString& userId) {
    // The id is set before accept(), so code that reads SupervisorUserID after the dialog closes
    // sees the approver; reject() leaves it unchanged.
    script().onModal(QStringLiteral("frmSupervisorAccessCode"), [userId](QWidget& w) {
      auto& dialog = static_cast<QDialog&>(w);
      if (userId.isEmpty()) {
        dialog.reject();
      } else {
        modGlobals::SupervisorUserID = userId;
        dialog.accept();
      }
    });
  }
};

// Each refusal keeps the cell and the box on the previous quantity, 1, with the cursor still on
// the quantity. A valid quantity is stored as a number and sets the amount to quantity x unit
// price before the cursor moves to the next row's Dept.
TEST_F(QuantityStepsTest, RefusedQuantitiesReopenTheBoxOnThePreviousQuantity) {
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  const QString price = grid().TextMatrix(1, col::UnitPrice);
  struct Case {
    const char* typed;
    const QString& message;
  };
  // A slash passes the box's key filter but is refused here as not a whole number.
  const Case cases[] = {{"0", kZero}, {"", kZero}, {"1.5", kWhole}, {"1/2", kWhole}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    expect(c.message, kNotification, vbInformation);
    enter(QString::fromLatin1(c.typed));
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    EXPECT_EQ(box().text(), QStringLiteral("1"));
    EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("1"));
  }
  enter(QStringLiteral("003"));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("3")) << "stored as the number read";
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), charges::NumberText(3 * price.toDouble()));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
}

// With AllowZeroOnHand on, a quantity above the stock of the line's item at location 20 is
// refused, the cell and box are emptied and the cursor stays on it.
TEST_F(QuantityStepsTest, TheStockOfTheLinesOwnItemBoundsTheQuantityUnderAllowZeroOnHand) {
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  openCharge(QStringLiteral("900101"));
  const int onHand =
      scalar(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '000101' AND LocationID = '20'"))
          .toInt();
  ASSERT_GT(onHand, 100);
  line(QStringLiteral("PH"), QStringLiteral("101"));  // BIOGESIC
  expect(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + QString::number(onHand),
         kNotification, vbInformation);
  enter(QString::number(onHand + 1));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QString()) << "the quantity is emptied";
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(box().text(), QString());
  enter(QString::number(onHand));
  // 6.5 is the unit price of item 101 here, so the amount is onHand x 6.5.
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), charges::NumberText(onHand * 6.5));

  // A later item found by the drug component does not stand in for line 1's own.
  line(QStringLiteral("PH"), QStringLiteral("106"));  // ZOFRAN: 48 on hand
  enter(QStringLiteral("2"));
  grid().setCurrentCell(1, col::Quantity);
  entry().EnterCell();
  enter(QStringLiteral("100"));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("100"));

  // Without the setting the stock is not asked.
  setHospital(QStringLiteral("AllowZeroOnHand"), 0);
  grid().setCurrentCell(2, col::Quantity);
  entry().EnterCell();
  enter(QStringLiteral("500"));
  EXPECT_EQ(grid().TextMatrix(2, col::Quantity), QStringLiteral("500"));
}

// Yes to the PSI question opens the reading dialog. 1500 - 1250 = 250 PSI replaces the typed
// quantity, and at type 2 the amount is 2.5 x 2 = 5. The flag and the readings of the dialog's row
// stay on the line.
TEST_F(QuantityStepsTest, AnOxygenLineIsChargedByItsReading) {
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("OX"), QStringLiteral("OX01"));  // 2 per unit
  psiQuestion(vbYes);
  readings("1500", "1250");
  enter(QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("250"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("5")) << "per 100 PSI";
  EXPECT_EQ(grid().TextMatrix(1, col::Flag), QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(1, col::InitialReading), QStringLiteral("1500"));
  EXPECT_EQ(grid().TextMatrix(1, col::LastReading), QStringLiteral("1250"));
  EXPECT_EQ(grid().TextMatrix(1, col::Tank), QStringLiteral("1004"));

  // By quantity, and with the Stat/Holiday surcharge on the amount computed.
  setHospital(QStringLiteral("PSIOxygenComputationType"), 1);
  setHospital(QStringLiteral("isstat"), 1);
  line(QStringLiteral("OX"), QStringLiteral("OX02"));  // 3 per unit
  psiQuestion(vbYes);
  readings("1000", "900");
  // The Stat question comes after the reading, so it is queued after readings() and before the
  // Enter that starts both.
  expect(QStringLiteral("Is it Stat/Holiday?"), kConfirmation, vbQuestion, vbYes);
  enter(QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(2, col::Quantity), QStringLiteral("100"));
  EXPECT_EQ(grid().TextMatrix(2, col::Amount), QStringLiteral("390"));
  EXPECT_EQ(grid().TextMatrix(2, col::UnitPrice), QStringLiteral("3")) << "the unit price keeps its rate";
}

// Closing the dialog without a reading ignores the typed 7: the quantity becomes 1, the amount the
// unit price of 2, and the flag "0".
TEST_F(QuantityStepsTest, AnOxygenLineWithoutAReadingOrAnsweredNo) {
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("OX"), QStringLiteral("OX01"));
  psiQuestion(vbYes);
  script().onModal(QStringLiteral("frmPSIReading"),
                   [](QWidget& w) { static_cast<frmPSIReading&>(w).lblExit_Click(0); });
  enter(QStringLiteral("7"));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("2"));
  EXPECT_EQ(grid().TextMatrix(1, col::Flag), QStringLiteral("0"));

  // The exit picture leaves no reading either: nothing of a reading stays on the line.
  line(QStringLiteral("OX"), QStringLiteral("OX02"));
  psiQuestion(vbYes);
  script().onModal(QStringLiteral("frmPSIReading"),
                   [](QWidget& w) { static_cast<frmPSIReading&>(w).imgLegend_Click(); });
  enter(QStringLiteral("7"));
  EXPECT_EQ(grid().TextMatrix(2, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(2, col::Flag), QStringLiteral("0"));

  // No: the typed quantity, a fraction allowed, above 0.
  grid().setCurrentCell(1, col::Quantity);
  entry().EnterCell();
  psiQuestion(vbNo);
  expect(kZero, kNotification, vbInformation);
  enter(QStringLiteral("0"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  psiQuestion(vbNo);
  enter(QStringLiteral("1.5"));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("1.5"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("3"));
  EXPECT_EQ(grid().TextMatrix(1, col::Flag), QStringLiteral("0"));
}

// A unit price below the item's rate is refused, and the cell and the box go back to the rate.
// "1,500" is read as 1500, so 2 x 1500 = 3000. With RRSupervisorEditAmountPostCharge on, a changed
// price needs a supervisor, whose id goes into the Flag cell.
TEST_F(QuantityStepsTest, TheUnitPriceIsNeverBelowTheRateAndAChangeNeedsASupervisor) {
  showAmounts(true, true);
  setFlag(QStringLiteral("RRSupervisorEditAmountPostCharge"), false);
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  const QString rate = grid().TextMatrix(1, col::ItemRate);
  const double r = rate.toDouble();
  enter(QStringLiteral("2"));
  expect(QStringLiteral("Unit Price should be greater >= ") + rate, QString(), 0);
  enter(QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), rate);
  EXPECT_EQ(box().text(), rate);
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  enter(QStringLiteral("1,500"));
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), QStringLiteral("1500"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("3000"));
  EXPECT_EQ(grid().TextMatrix(1, col::Flag), QString()) << "no approval asked without the setting";

  // With approvals: one approval covers one change.
  setFlag(QStringLiteral("RRSupervisorEditAmountPostCharge"), true);
  line(QStringLiteral("RR"), QStringLiteral("RR04"));
  const QString rate2 = grid().TextMatrix(2, col::ItemRate);
  enter(QStringLiteral("1"));
  supervisor(QStringLiteral("2001"));
  enter(QStringLiteral("1,000"));
  EXPECT_EQ(grid().TextMatrix(2, col::Flag), QStringLiteral("2001"));
  EXPECT_EQ(grid().TextMatrix(2, col::UnitPrice), QStringLiteral("1000"));
  // Moving the cursor back and calling EnterCell opens the box on that row's unit price again.
  auto back = [&](int row) {
    grid().setCurrentCell(row, col::UnitPrice);
    entry().EnterCell();
  };
  back(2);
  enter(QStringLiteral("1000"));  // the approved price again: nothing asked
  EXPECT_EQ(grid().TextMatrix(2, col::Flag), QStringLiteral("2001"));
  back(2);
  supervisor(QString());
  // The refused approval puts the price back to the rate, so at quantity 1 the amount equals the
  // rate, and it clears the earlier approval too.
  enter(QStringLiteral("1200"));  // a second change asks again; refused
  EXPECT_EQ(grid().TextMatrix(2, col::UnitPrice), rate2);
  EXPECT_EQ(grid().TextMatrix(2, col::Amount), rate2);
  EXPECT_EQ(grid().TextMatrix(2, col::Flag), QString());
  EXPECT_EQ(at(), std::make_pair(2, int(col::UnitPrice)));
  supervisor(QStringLiteral("2001"));
  enter(QStringLiteral("1200"));
  back(2);
  // Going back to the rate asks for no approval and clears the one kept.
  enter(rate2);  // back to the rate: no approval, none kept
  EXPECT_EQ(grid().TextMatrix(2, col::Flag), QString());
  // Every queued supervisor answer was used, so no change asked for more approvals than the test
  // expected.
  EXPECT_EQ(script().pendingModals(), 0);
  (void)r;
}

// She types the price key by key. A line of 1,000 takes a unit price of up
// to 99,999.99 (an amount of 99,999,990.00, what the slip prints): more is
// told that most, also a number past what money holds; the line keeps its
// price and amount and the box opens again on the price it holds. The most
// itself is taken. A price below the rate keeps its own words.
TEST_F(QuantityStepsTest, APricePastWhatTheLineHoldsIsToldTheMostAtItsQuantity) {
  showAmounts(true, true);
  setFlag(QStringLiteral("RRSupervisorEditAmountPostCharge"), false);
  openCharge(QStringLiteral("900101"));
  // Real key clicks go through the box's key filter, as a user's typing would, unlike setText.
  auto typed = [this](const char* keys) {
    QTest::keyClicks(&box(), QString::fromLatin1(keys));
    QTest::keyClick(&box(), Qt::Key_Return);
  };
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  typed("1000");
  ASSERT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  const QString price = grid().TextMatrix(1, col::UnitPrice);
  const QString amount = grid().TextMatrix(1, col::Amount);
  ASSERT_EQ(amount, charges::NumberText(1000 * price.toDouble()));
  // At quantity 1000 each of these is past 99,999.99, including a price written with a comma and
  // ones too large for money; none changes the line.
  for (const char* keys : {"100001", "100,000", "1000000000000000", "99999999999999999999"}) {
    SCOPED_TRACE(keys);
    expect(QStringLiteral("Unit Price should be > 0 and <= 99999.99!"), kNotification, vbInformation);
    typed(keys);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), price);
    EXPECT_EQ(grid().TextMatrix(1, col::Amount), amount);
    EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
    EXPECT_EQ(box().text(), price);
  }
  // A price below the rate gets the floor message rather than the maximum message.
  expect(QStringLiteral("Unit Price should be greater >= ") + grid().TextMatrix(1, col::ItemRate), QString(), 0);
  typed("1");
  EXPECT_TRUE(script().verifyDone());
  // The maximum itself is taken: 1000 x 99,999.99 = 99,999,990, and the cursor moves to the next
  // row.
  typed("99999.99");
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), QStringLiteral("99999.99"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("99999990"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
}

// An oxygen line answered No: a price below the rate of 2 is refused, then 5 is approved, so 10 x
// 5 = 50.
TEST_F(QuantityStepsTest, OxygenAndDoctorsLinesUnderApprovals) {
  showAmounts(true, true);
  setFlag(QStringLiteral("RRSupervisorEditAmountPostCharge"), true);
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("OX"), QStringLiteral("OX01"));
  psiQuestion(vbNo);
  enter(QStringLiteral("10"));
  expect(QStringLiteral("Unit Price should be greater >= 2"), QString(), 0);
  enter(QStringLiteral("1"));
  supervisor(QStringLiteral("2001"));
  enter(QStringLiteral("5"));
  // The approval of an oxygen line is kept apart from the grid, where the entry and the window's
  // quantities both return it for row 1.
  EXPECT_EQ(grid().TextMatrix(1, col::Flag), QStringLiteral("0")) << "column 11 stays the reading flag";
  EXPECT_EQ(entry().OxygenSupervisor(1), QStringLiteral("2001"));
  EXPECT_EQ(window().Quantities().Supervisor(1), QStringLiteral("2001"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("50"));

  // A doctor's fee (a doctor priced by his rate) is changed without a supervisor.
  line(QStringLiteral("MD"), QStringLiteral("D0004"));
  enter(QStringLiteral("1"));
  const double fee = grid().TextMatrix(2, col::ItemRate).toDouble();
  enter(charges::NumberText(fee + 500));
  EXPECT_EQ(grid().TextMatrix(2, col::UnitPrice), charges::NumberText(fee + 500));
  EXPECT_EQ(grid().TextMatrix(2, col::Flag), QString());

  // Removing line 1 takes its approval along; a new line 1 has none.
  entry().DeleteRow(1);
  EXPECT_EQ(entry().OxygenSupervisor(1), QString());
}

}  // namespace
}  // namespace quantitysteps_test

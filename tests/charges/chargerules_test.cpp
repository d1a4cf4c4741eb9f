// The pricing rules of a charge line as plain functions: the rate class of a
// service for a table of patients and settings (and which facts each case
// had to look up), the price by class, the doctor's class, the selling price.

#include "chargeentry/chargerules.h"

#include <gtest/gtest.h>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/quantitysteps.h"
#include "components/codesearch.h"

namespace chargerules_test {
namespace {

using charges::PatientFacts;
using charges::RateClassRules;

// Facts that answer from the case and record what was asked.
struct Recorded {
  QString roomClass, opdClass;
  bool hmo = false, opdH = false;
  QStringList asked;
  PatientFacts facts() {
    return {[this](const QString& room) {
              asked << QStringLiteral("room ") + room;
              return roomClass;
            },
            [this](const QString& id) {
              asked << QStringLiteral("hmo ") + id;
              return hmo;
            },
            [this](const QString& id) {
              asked << QStringLiteral("opd H ") + id;
              return opdH;
            },
            [this](const QString& id) {
              asked << QStringLiteral("opd class ") + id;
              return opdClass;
            }};
  }
};

TEST(ChargeRules, TheRateClassOfAServiceByPatientAndSettings) {
  struct Case {
    const char* admission;
    const char* roomClass;
    bool enableHmo, hmo;
    const char* client;
    bool opdH;
    const char* expected;
    QStringList asked;
  };
  const Case cases[] = {
      {"900101", "C", false, true, "SEGH", false, "C", {"room RR-1"}},
      {"900101", "C", true, false, "SEGH", false, "C", {"room RR-1", "hmo 900101"}},
      {"900101", "C", true, true, "SEGH", false, "H", {"room RR-1", "hmo 900101"}},
      {"900101", "X", false, false, "SEGH", false, "X", {"room RR-1"}},
      {"900101", "", false, false, "SEGH", false, "", {"room RR-1"}},
      {"900201B", "C", false, false, "SEGH", true, "A", {}},
      {" 900201b ", "C", false, false, "SEGH", false, "A", {}},
      {"900201B", "C", true, true, "SEGH", false, "H", {"hmo 900201B"}},
      {"900201B", "C", true, true, "ORVAN", false, "A", {"hmo 900201B", "opd H 900201B"}},
      {"900201B", "C", false, false, "ORVAN", true, "H", {"opd H 900201B"}},
      {"900101", "C", true, true, "ORVAN", true, "H", {"room RR-1", "hmo 900101"}},
      {"900101", "B", false, false, "ORVAN", true, "B", {"room RR-1"}},
      {"900201B", "C", false, false, "orvan", true, "A", {}},  // the client code is compared exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 class %2 hmo %3/%4 %5 opdH %6")
                     .arg(QLatin1String(c.admission), QLatin1String(c.roomClass))
                     .arg(c.enableHmo)
                     .arg(c.hmo)
                     .arg(QLatin1String(c.client))
                     .arg(c.opdH)
                     .toStdString());
    Recorded r{QLatin1String(c.roomClass), QString(), c.hmo, c.opdH, {}};
    const QString rateClass =
        charges::ServiceRateClass(QLatin1String(c.admission), QStringLiteral("RR-1"),
                                  RateClassRules{c.enableHmo, QLatin1String(c.client)}, r.facts());
    EXPECT_EQ(rateClass, QLatin1String(c.expected));
    EXPECT_EQ(r.asked, c.asked);
  }
}

TEST(ChargeRules, TheServicePriceByClass) {
  codesearch::RatesAToH rates;
  rates.RateA = QStringLiteral("1500");
  rates.RateB = QStringLiteral("1350");
  rates.RateC = QStringLiteral("1200");
  rates.RateD = QStringLiteral("1875");
  rates.RateE = QStringLiteral("1725");
  rates.RateF = QStringLiteral("1500.5");
  rates.RateG = QString();  // not set
  rates.RateH = QStringLiteral("1800");
  int hmoAsked = 0;
  auto hmo = [&hmoAsked] {
    ++hmoAsked;
    return 2090.25;
  };
  struct Case {
    const char* rateClass;
    bool byRoom;
    std::optional<QString> price;
  };
  const Case cases[] = {
      {"A", false, QStringLiteral("1500")},
      {"C", true, QStringLiteral("1200")},
      {"F", false, QStringLiteral("1500.5")},
      {"G", false, QString()},
      {"H", false, QStringLiteral("1800")},
      {"H", true, QStringLiteral("2090.25")},
      {"X", false, std::nullopt},
      {"", false, std::nullopt},
      {"a", false, std::nullopt},
      {"AB", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("'%1' by room %2").arg(QLatin1String(c.rateClass)).arg(c.byRoom).toStdString());
    hmoAsked = 0;
    EXPECT_EQ(charges::ServicePrice(rates, QLatin1String(c.rateClass), c.byRoom, hmo), c.price);
    EXPECT_EQ(hmoAsked, QLatin1String(c.rateClass) == QLatin1String("H") && c.byRoom ? 1 : 0);
  }
}

TEST(ChargeRules, TheDoctorsClassAndTheSellingPrice) {
  Recorded r{QStringLiteral("B"), QStringLiteral("C"), false, false, {}};
  EXPECT_EQ(charges::DoctorRateClass(QStringLiteral("900101"), QStringLiteral("RR-2"), r.facts()), QStringLiteral("B"));
  EXPECT_EQ(charges::DoctorRateClass(QStringLiteral(" 900201B "), QStringLiteral("RR-2"), r.facts()),
            QStringLiteral("C"));
  EXPECT_EQ(r.asked, (QStringList{"room RR-2", "opd class 900201B"}));

  EXPECT_EQ(charges::ItemSellingPrice(6.5, 5.75, QStringLiteral("900201B"), true), 5.75);
  EXPECT_EQ(charges::ItemSellingPrice(6.5, 5.75, QStringLiteral("900201B"), false), 6.5);
  EXPECT_EQ(charges::ItemSellingPrice(6.5, 5.75, QStringLiteral("900101"), true), 6.5);
}

// A quantity as the save writes it: a number the float column takes, a
// line whose amount money takes (Stat/Holiday's surcharge included where it
// may be asked). Written is what an oxygen line answered No takes (0 too);
// taken is what every other quantity cell takes (above 0).
TEST(ChargeRules, AQuantityIsOneTheSaveWrites) {
  struct Case {
    const char* typed;
    double price;
    bool stat;
    std::optional<double> written, taken;
  };
  const std::optional<double> none;
  const Case cases[] = {
      {"2", 10, false, 2, 2},
      {"0.5", 6.5, false, 0.5, 0.5},  // half a tablet, as a nurse writes it in numbers
      {" 3 ", 10, false, 3, 3},
      {"003", 10, false, 3, 3},
      {"2.", 10, false, 2, 2},
      {".5", 10, false, 0.5, 0.5},
      {"1/2", 6.5, false, none, none},
      {"5/", 6.5, false, none, none},
      {"1..", 6.5, false, none, none},
      {"1.2.3", 6.5, false, none, none},
      {"/", 6.5, false, none, none},
      {".", 6.5, false, none, none},
      {"", 6.5, false, 0, none},
      {"0", 6.5, false, 0, none},
      {"1,000", 6.5, false, none, none},
      {"99999999999999999999", 12, false, none, none},  // an amount of 1.2E+22
      {"99999999999999999999", 0, false, none, none},   // no price, yet past what the paper prints
      // The paper prints a quantity of 99,999 and an amount of 99,999,999.99, either sign, whole.
      {"99999", 1000, false, 99999, 99999},
      {"100000", 1, false, none, none},
      {"-99999", 1, false, -99999, none},
      {"-100000", 0, false, none, none},
      {"99999999", 250, false, none, none},  // 24,999,999,750.00
      {"19999", 5000, false, 19999, 19999},  // 99,995,000.00
      {"20000", 5000, false, none, none},    // 100,000,000.00
      {"15384", 5000, true, 15384, 15384},   // 99,996,000.00 with 30 % on top
      {"15385", 5000, true, none, none},     // 100,002,500.00 with it
      {"0.00001", 1, false, none, none},     // an amount written "1E-05": no money
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.typed << "' at " << c.price << (c.stat ? ", stat" : ""));
    EXPECT_EQ(charges::WrittenQuantity(QLatin1String(c.typed), c.price, c.stat), c.written);
    EXPECT_EQ(charges::LineQuantity(QLatin1String(c.typed), c.price, c.stat), c.taken);
  }
}

TEST(ChargeRules, AnAmountFitsTheMoneyColumnAsTheCellWritesIt) {
  struct Case {
    double amount;
    bool fits;
  };
  const Case cases[] = {{0, true},
                        {19.5, true},
                        {-250, true},
                        {99999999.99, true},
                        {-99999999.99, true},
                        {100000000, false},  // past what the paper prints
                        {-100000000, false},
                        {922337203685477.0, false},
                        {1.2e22, false},
                        {1e15, false},
                        {0.0001, true},
                        {0.00001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " written " << charges::NumberText(c.amount).toStdString());
    EXPECT_EQ(charges::AmountFits(c.amount), c.fits);
  }
  EXPECT_EQ(charges::ColumnNumber(QStringLiteral("1,500"), engine::NumberKind::Money), 1500);
  EXPECT_EQ(charges::ColumnNumber(QStringLiteral("1E3"), engine::NumberKind::Money), std::nullopt);
  EXPECT_EQ(charges::ColumnNumber(QStringLiteral("1E3"), engine::NumberKind::Float), 1000);
  EXPECT_EQ(charges::ColumnNumber(QStringLiteral("1/2"), engine::NumberKind::Float), std::nullopt);
}

// A quantity past the most a line takes is told that most, the paper's
// 99,999 or fewer where the line's amount would pass 99,999,999.99; any
// other refusal is the cell's own.
TEST(ChargeRules, AQuantityPastTheMostIsToldTheMost) {
  struct Case {
    const char* typed;
    double price;
    bool stat;
    double most;
    const char* told;  // nullptr: none
  };
  const Case cases[] = {
      {"99999999", 250, false, 99999, "Quantity should be > 0 and <= 99999!"},
      {"99999", 250, false, 99999, nullptr},
      {"100000", 0, false, 99999, "Quantity should be > 0 and <= 99999!"},
      {"20000", 5000, false, 19999, "Quantity should be > 0 and <= 19999!"},
      {"15385", 5000, true, 15384, "Quantity should be > 0 and <= 15384!"},
      {"1/2", 250, false, 99999, nullptr},
      {"0", 250, false, 99999, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.typed << "' at " << c.price << (c.stat ? ", stat" : ""));
    EXPECT_EQ(charges::MostQuantity(c.price, c.stat), c.most);
    const std::optional<QString> told = charges::TooManyText(QLatin1String(c.typed), c.price, c.stat);
    EXPECT_EQ(told, c.told ? std::optional<QString>(QString::fromLatin1(c.told)) : std::nullopt);
  }
}

// A unit price or an amount past what a line holds is told the most it
// takes, in the words the quantity's most is told: the most price at the
// line's quantity (its amount, with the surcharge of a Stat/Holiday line,
// within 99,999,999.99, to the cent below), the most amount 99,999,999.99.
// A price or amount within, or one of 0 or less, is the cell's own to refuse.
TEST(ChargeRules, APriceOrAmountPastTheMostIsToldTheMost) {
  struct PriceCase {
    double price;
    double quantity;
    bool stat;
    double most;
    const char* told;  // nullptr: none
  };
  const PriceCase prices[] = {
      {100001, 1000, false, 99999.99, "Unit Price should be > 0 and <= 99999.99!"},
      {99999.99, 1000, false, 99999.99, nullptr},
      {100000, 1000, false, 99999.99, "Unit Price should be > 0 and <= 99999.99!"},
      {2000000, 100, false, 999999.99, "Unit Price should be > 0 and <= 999999.99!"},
      {50000001, 2, false, 49999999.99, "Unit Price should be > 0 and <= 49999999.99!"},
      {33333333.34, 3, false, 33333333.33, "Unit Price should be > 0 and <= 33333333.33!"},
      {76923.08, 1000, true, 76923.07, "Unit Price should be > 0 and <= 76923.07!"},
      {76923.07, 1000, true, 76923.07, nullptr},
      {1e20, 1, false, 99999999.99, "Unit Price should be > 0 and <= 99999999.99!"},
      // A line of no quantity yet (an oxygen line's 0): the price itself within the most amount.
      {100000000, 0, false, 99999999.99, "Unit Price should be > 0 and <= 99999999.99!"},
      {150, 0.5, false, 99999999.99, nullptr},
      {0, 1000, false, 99999.99, nullptr},
      {-5, 1000, false, 99999.99, nullptr},
  };
  for (const PriceCase& c : prices) {
    SCOPED_TRACE(testing::Message() << c.price << " at " << c.quantity << (c.stat ? ", stat" : ""));
    EXPECT_DOUBLE_EQ(charges::MostUnitPrice(c.quantity, c.stat), c.most);
    EXPECT_TRUE(charges::AmountFits(charges::WithStatSurcharge(c.most * c.quantity, c.stat)));
    EXPECT_EQ(charges::TooDearText(c.price, c.quantity, c.stat),
              c.told ? std::optional<QString>(QString::fromLatin1(c.told)) : std::nullopt);
  }
  struct AmountCase {
    double amount;
    const char* told;
  };
  const AmountCase amounts[] = {{150000000, "Amount should be > 0 and <= 99999999.99!"},
                                {100000000, "Amount should be > 0 and <= 99999999.99!"},
                                {1e20, "Amount should be > 0 and <= 99999999.99!"},
                                {99999999.99, nullptr},
                                {0, nullptr},
                                {-150000000, nullptr}};
  for (const AmountCase& c : amounts) {
    SCOPED_TRACE(testing::Message() << c.amount);
    EXPECT_EQ(charges::TooLargeAmountText(c.amount),
              c.told ? std::optional<QString>(QString::fromLatin1(c.told)) : std::nullopt);
  }
}

}  // namespace
}  // namespace chargerules_test

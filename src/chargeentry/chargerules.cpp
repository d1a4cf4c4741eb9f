/*
 * Plain functions that price a service line by its rate class, pick the class a doctor's rate is
 * read for and an item's selling price, and bound a line's quantity, unit price and amount so that
 * each number a cell takes fits its column. Patient facts come through PatientFacts callbacks,
 * called only on the branches that need them. The number rules build on one another: ColumnNumber
 * parses a text, AmountFits bounds an amount, WrittenQuantity and LineQuantity accept a quantity,
 * and MostQuantity and MostUnitPrice turn the same bounds into the limits that the *Text functions
 * put in the cell's words.
 */
#include "chargeentry/chargerules.h"

#include <algorithm>
#include <cmath>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/quantitysteps.h"
#include "components/codesearch.h"
#include "core/lookups_account.h"
#include "core/lookups_charge.h"
#include "core/patientnumber.h"

namespace charges {

// Binds the four core look-ups without calling any of them; each runs only when a rule reaches it.
PatientFacts PatientFacts::FromServer() {
  return {&core::GetRoomClassification, &core::CheckRadiologyHMO, &core::IsOPDRateTypeH, &core::GetOPDClassification};
}

QString ServiceRateClass(const QString& admission, const QString& room, const RateClassRules& rules,
                         const PatientFacts& facts) {
  // Out-patient status comes from the number alone, so the room's class is looked up only for an
  // in-patient.
  const bool outPatient = core::IsOutPatientNumber(admission);
  QString rateClass = outPatient ? QStringLiteral("A") : facts.RoomClassification(room);
  // The HMO look-up runs only when EnableRRHMORate is set, and it replaces the room's class: a
  // room of class "B" becomes "H".
  if (rules.EnableRRHMORate && facts.IsHMO(admission)) rateClass = QStringLiteral("H");
  // For ORVAN this overrides even an HMO "H" just set: an out-patient whose OPD rate type is not H
  // ends as "A".
  if (rules.ClientName == QLatin1String("ORVAN") && outPatient)
    rateClass = facts.IsOPDRateTypeH(admission) ? QStringLiteral("H") : QStringLiteral("A");
  return rateClass;
}

std::optional<QString> ServicePrice(const codesearch::RatesAToH& rates, const QString& rateClass,
                                    bool hmoRateByRoomClass, const std::function<double()>& hmoRate) {
  // Under hmoRateByRoomClass, class "H" calls hmoRate() only here and writes it with NumberText;
  // otherwise "H" falls through to the catalogue's rate.
  if (rateClass == QLatin1String("H") && hmoRateByRoomClass) return NumberText(hmoRate());
  // Only a capital letter names a rate: "a" or " A" is no class of the catalogue.
  if (rateClass.size() != 1) return std::nullopt;
  return rates.Rate(rateClass);
}

QString DoctorRateClass(const QString& admission, const QString& room, const PatientFacts& facts) {
  return core::IsOutPatientNumber(admission) ? facts.OPDClassification(admission.trimmed())
                                             : facts.RoomClassification(room);
}

// The 0 it starts from never escapes: a text the column refuses gives no value.
std::optional<double> ColumnNumber(const QString& text, engine::NumberKind kind) {
  double number = 0;
  if (!engine::ColumnTakes({kind}, text, &number)) return std::nullopt;
  return number;
}

bool AmountFits(double amount) {
  // Both bounds are needed: the magnitude, and that the written text is one a money column takes,
  // which the magnitude alone doesn't ensure.
  return std::abs(amount) <= kMostAmount && engine::ColumnTakes({engine::NumberKind::Money}, NumberText(amount));
}

std::optional<double> WrittenQuantity(const QString& text, double unitPrice, bool stat) {
  const std::optional<double> quantity = ColumnNumber(text, engine::NumberKind::Float);
  // The quantity's own bound comes first; the amount is then checked plainly and, when stat, with
  // the surcharge added as well.
  if (!quantity || std::abs(*quantity) > kMostQuantity) return std::nullopt;
  const double amount = *quantity * unitPrice;
  if (!AmountFits(amount) || (stat && !AmountFits(WithStatSurcharge(amount, true)))) return std::nullopt;
  return quantity;
}

std::optional<double> LineQuantity(const QString& text, double unitPrice, bool stat) {
  const std::optional<double> quantity = WrittenQuantity(text, unitPrice, stat);
  // Zero and negative quantities give no value, just as a text that is no number does.
  if (!quantity || *quantity <= 0) return std::nullopt;
  return quantity;
}

// Price 2000, not stat: floor(99999999.99 / 2000) = 49999, then lowered only while that count's
// amount fails AmountFits; a price of 0 takes kMostQuantity.
double MostQuantity(double unitPrice, bool stat) {
  const double perUnit = std::abs(WithStatSurcharge(unitPrice, stat));
  if (perUnit <= 0) return kMostQuantity;
  // Whole units only; the last one whose amount still fits, however the division rounds.
  double most = std::min(kMostQuantity, std::floor(kMostAmount / perUnit));
  while (most > 0 && !AmountFits(WithStatSurcharge(most * std::abs(unitPrice), stat))) --most;
  return most;
}

QString MostText(const QString& what, double most) {
  return what + QStringLiteral(" should be > 0 and <= ") + NumberText(most) + QStringLiteral("!");
}

std::optional<QString> TooManyText(const QString& text, double unitPrice, bool stat) {
  const std::optional<double> quantity = ColumnNumber(text, engine::NumberKind::Float);
  const double most = MostQuantity(unitPrice, stat);
  // Only a number above the most gives words; a text that isn't a number is left to LineQuantity's
  // refusal.
  if (!quantity || *quantity <= most) return std::nullopt;
  return MostText(QStringLiteral("Quantity"), most);
}

namespace {

// The price itself must fit too, not only its amount at the quantity's absolute value.
bool priceFits(double price, double quantity, bool stat) {
  return AmountFits(price) && AmountFits(WithStatSurcharge(price * std::abs(quantity), stat));
}

}  // namespace

// Quantity 2, not stat: cap is 9999999999 cents, 9999999999 / 2 floors to 4999999999, i.e.
// 49,999,999.99, whose amount 99,999,999.98 fits while 50,000,000.00 would not; the loops move the
// start up or down by a cent until the last fitting price is found.
double MostUnitPrice(double quantity, bool stat) {
  // In whole cents: the last price whose amount still fits, however the division rounds.
  const qint64 cap = std::llround(kMostAmount * 100);
  const double perUnit = std::abs(WithStatSurcharge(std::abs(quantity), stat));
  qint64 cents = perUnit > 0 ? std::min<qint64>(cap, qint64(std::floor(cap / perUnit))) : cap;
  while (cents > 0 && !priceFits(cents / 100.0, quantity, stat)) --cents;
  while (cents < cap && priceFits((cents + 1) / 100.0, quantity, stat)) ++cents;
  return cents / 100.0;
}

std::optional<QString> TooDearText(double price, double quantity, bool stat) {
  // Written as !(price > 0), a NaN price gives no words as well.
  if (!(price > 0) || priceFits(price, quantity, stat)) return std::nullopt;
  return MostText(QStringLiteral("Unit Price"), MostUnitPrice(quantity, stat));
}

QString AmountMostText() { return MostText(QStringLiteral("Amount"), kMostAmount); }

std::optional<QString> TooLargeAmountText(double amount) {
  // As in TooDearText, a NaN amount falls in the no-words branch.
  if (!(amount > 0) || AmountFits(amount)) return std::nullopt;
  return AmountMostText();
}

double ItemSellingPrice(double priceIn, double priceOut, const QString& admission, bool supplyRateBasePType) {
  // The out-patient price needs both the flag and an out-patient number; every other case takes
  // the in-patient price.
  return supplyRateBasePType && core::IsOutPatientNumber(admission) ? priceOut : priceIn;
}

}  // namespace charges

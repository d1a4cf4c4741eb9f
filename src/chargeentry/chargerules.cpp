#include "chargeentry/chargerules.h"

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/quantitysteps.h"
#include "components/codesearch.h"
#include "core/lookups_account.h"
#include "core/lookups_charge.h"
#include "core/patientnumber.h"

namespace charges {

PatientFacts PatientFacts::FromServer() {
  return {&core::GetRoomClassification, &core::CheckRadiologyHMO, &core::IsOPDRateTypeH, &core::GetOPDClassification};
}

QString ServiceRateClass(const QString& admission, const QString& room, const RateClassRules& rules,
                         const PatientFacts& facts) {
  const bool outPatient = core::IsOutPatientNumber(admission);
  QString rateClass = outPatient ? QStringLiteral("A") : facts.RoomClassification(room);
  if (rules.EnableRRHMORate && facts.IsHMO(admission)) rateClass = QStringLiteral("H");
  if (rules.ClientName == QLatin1String("ORVAN") && outPatient)
    rateClass = facts.IsOPDRateTypeH(admission) ? QStringLiteral("H") : QStringLiteral("A");
  return rateClass;
}

std::optional<QString> ServicePrice(const codesearch::RatesAToH& rates, const QString& rateClass,
                                    bool hmoRateByRoomClass, const std::function<double()>& hmoRate) {
  if (rateClass == QLatin1String("H") && hmoRateByRoomClass) return NumberText(hmoRate());
  // Only a capital letter names a rate: "a" or " A" is no class of the catalogue.
  if (rateClass.size() != 1) return std::nullopt;
  return rates.Rate(rateClass);
}

QString DoctorRateClass(const QString& admission, const QString& room, const PatientFacts& facts) {
  return core::IsOutPatientNumber(admission) ? facts.OPDClassification(admission.trimmed())
                                             : facts.RoomClassification(room);
}

std::optional<double> ColumnNumber(const QString& text, engine::NumberKind kind) {
  double number = 0;
  if (!engine::ColumnTakes({kind}, text, &number)) return std::nullopt;
  return number;
}

bool AmountFits(double amount) { return engine::ColumnTakes({engine::NumberKind::Money}, NumberText(amount)); }

std::optional<double> WrittenQuantity(const QString& text, double unitPrice, bool stat) {
  const std::optional<double> quantity = ColumnNumber(text, engine::NumberKind::Float);
  if (!quantity) return std::nullopt;
  const double amount = *quantity * unitPrice;
  if (!AmountFits(amount) || (stat && !AmountFits(WithStatSurcharge(amount, true)))) return std::nullopt;
  return quantity;
}

std::optional<double> LineQuantity(const QString& text, double unitPrice, bool stat) {
  const std::optional<double> quantity = WrittenQuantity(text, unitPrice, stat);
  if (!quantity || *quantity <= 0) return std::nullopt;
  return quantity;
}

double ItemSellingPrice(double priceIn, double priceOut, const QString& admission, bool supplyRateBasePType) {
  return supplyRateBasePType && core::IsOutPatientNumber(admission) ? priceOut : priceIn;
}

}  // namespace charges

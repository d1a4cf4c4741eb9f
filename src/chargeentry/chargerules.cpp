#include "chargeentry/chargerules.h"

#include "chargeentry/chargeentrygrid.h"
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

double ItemSellingPrice(double priceIn, double priceOut, const QString& admission, bool supplyRateBasePType) {
  return supplyRateBasePType && core::IsOutPatientNumber(admission) ? priceOut : priceIn;
}

}  // namespace charges

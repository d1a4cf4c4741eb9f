#pragma once
// The pricing rules of a charge line, as plain functions: the rate class a
// service is priced by, a service's price for that class, the class a
// doctor's rate is read for, and the selling price of a medicine or supply.
// The facts about the patient that a rule needs are asked for only when the
// rule reaches them (each is a server look-up).

#include <QString>
#include <functional>
#include <optional>

namespace codesearch {
struct RatesAToH;
}

namespace charges {

// What the rate class of a service depends on besides the admission.
struct RateClassRules {
  bool EnableRRHMORate = false;  // HMO patients at rate H
  QString ClientName;            // "ORVAN": out-patients by their OPD rate type
};

// The patient facts a rate class may need, asked for lazily. The defaults are
// the server look-ups (core::GetRoomClassification, CheckRadiologyHMO,
// IsOPDRateTypeH, GetOPDClassification).
struct PatientFacts {
  std::function<QString(const QString& room)> RoomClassification;
  std::function<bool(const QString& admission)> IsHMO;
  std::function<bool(const QString& admission)> IsOPDRateTypeH;
  std::function<QString(const QString& admission)> OPDClassification;
  static PatientFacts FromServer();
};

// The rate class a service line is priced by: "A" for an out-patient number
// (ending in "B"), else the class of the room; "H" for an HMO patient when
// the rules say so; and for the client ORVAN an out-patient is "H" when his
// OPD rate type is H and "A" otherwise, whatever came before. Any other
// letter, or "", is what the room's class is.
QString ServiceRateClass(const QString& admission, const QString& room, const RateClassRules& rules,
                         const PatientFacts& facts);

// A service's unit price for a rate class, as the cell takes it: RateA to
// RateG as the catalogue holds them; for "H" the HMO rate (hmoRate(), a
// number) under RRHMORateByRoomClass, else RateH. No value for a class
// outside "A" to "H" (the caller tells the nurse there is no rate).
std::optional<QString> ServicePrice(const codesearch::RatesAToH& rates, const QString& rateClass,
                                    bool hmoRateByRoomClass, const std::function<double()>& hmoRate);

// The class a doctor's rate is read for: the OPD classification of an
// out-patient number, else the class of the room.
QString DoctorRateClass(const QString& admission, const QString& room, const PatientFacts& facts);

// The selling price of a medicine or supply line: the out-patient price for
// an out-patient number when SupplyRateBasePType is set, else the in-patient price.
double ItemSellingPrice(double priceIn, double priceOut, const QString& admission, bool supplyRateBasePType);

}  // namespace charges

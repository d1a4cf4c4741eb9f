#pragma once
// The rules of a charge line, as plain functions: the rate class a service
// is priced by, a service's price for that class, the class a doctor's rate
// is read for, the selling price of a medicine or supply, and the numbers a
// line's cells take. The facts about the patient that a rule needs are asked
// for only when the rule reaches them (each is a server look-up).

#include <QString>
#include <functional>
#include <optional>

#include "platform/engine/engine.h"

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

// --- The numbers of a line, as the save writes them and the paper prints them --
// A line's quantity goes to a float column of the server, its unit price and
// amount to money columns (the largest 922,337,203,685,477.5807), as the cells
// hold them. A cell takes only what its column takes, converted as the server
// converts a text into the column (engine::ColumnTakes), so no save fails on
// a number a cell took: "1/2", "5/", "1.." or "" is no quantity, "1E+20" no
// amount.
//
// Every slip, memo, request form and report prints a line's quantity and
// amount in columns sized for the largest of them a cell takes (Reports/,
// and the test that prints them all with these): a quantity of 99,999 and an
// amount of 99,999,999.99, of either sign, and the totals of such lines.
// A cell refuses more, in its own words, so what the nurse typed prints whole.
inline constexpr double kMostQuantity = 99999;
inline constexpr double kMostAmount = 99999999.99;

// `text` as a column of `kind` takes it; nothing where the column refuses it.
std::optional<double> ColumnNumber(const QString& text, engine::NumberKind kind);

// Whether an amount computed for a line, written as the cells hold it
// (NumberText), is one a money column takes and the paper prints whole:
// none past kMostAmount, none written with an exponent.
bool AmountFits(double amount);

// A quantity typed for a line priced `unitPrice`, as the save writes it:
// the number a quantity column takes (a blank reads 0), within kMostQuantity,
// when the line's amount at that price fits (AmountFits), also with the
// Stat/Holiday surcharge on top when `stat` (the question may still add it).
// Nothing otherwise. Whether 0 may pass is the window's rule (LineQuantity).
std::optional<double> WrittenQuantity(const QString& text, double unitPrice, bool stat = false);

// A quantity a line takes: WrittenQuantity above 0. A text that is no
// number is refused as a quantity of 0 is, in the cell's own words.
std::optional<double> LineQuantity(const QString& text, double unitPrice, bool stat = false);

// The most a line priced `unitPrice` takes: kMostQuantity, or fewer where
// its amount (with the surcharge when `stat`) would pass kMostAmount.
double MostQuantity(double unitPrice, bool stat = false);

// The words of a cell refusing a number past the most its line takes, the
// one way every cell says it: `what` & " should be > 0 and <= " & the most &
// "!" ("Quantity should be > 0 and <= 99999!").
QString MostText(const QString& what, double most);

// For a quantity the column takes that is more than a line priced
// `unitPrice` takes (MostQuantity), the words its cell says, as a laboratory
// line's cell says its exam's most: "Quantity should be > 0 and <= 99999!".
// Nothing for any other text (none a number, or within the most).
std::optional<QString> TooManyText(const QString& text, double unitPrice, bool stat = false);

// The most unit price a line of `quantity` takes, to the cent: its amount
// (with the Stat/Holiday surcharge when `stat`) and the price itself within
// what a line holds (AmountFits). A line of no quantity takes up to kMostAmount.
double MostUnitPrice(double quantity, bool stat = false);

// For a unit price above 0 whose line of `quantity` (with the surcharge when
// `stat`) is past what a line holds, or which is itself, the words its cell
// says: "Unit Price should be > 0 and <= 99999.99!", the most at that
// quantity (MostUnitPrice). Nothing for a price within, nor for one of 0 or
// less, which the cell refuses in its own words.
std::optional<QString> TooDearText(double price, double quantity, bool stat = false);

// The words of an amount cell refusing one past kMostAmount:
// "Amount should be > 0 and <= 99999999.99!".
QString AmountMostText();
// AmountMostText for an amount above 0 past what a line holds (AmountFits);
// nothing for any other, 0 or less being the cell's own refusal.
std::optional<QString> TooLargeAmountText(double amount);

}  // namespace charges

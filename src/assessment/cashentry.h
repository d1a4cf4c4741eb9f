#pragma once
// What Enter does in the cash assessment's grid, column by column: the
// department, the item (a medicine or supply of a stock-keeping department,
// a doctor's fee under "MD", a service of any other department) with its
// price, the quantity (with the oxygen reading of an "OX" line and the
// Stat/Holiday question) and an edited unit price. Each step writes the line's
// cells and moves on, or says why not and stays (charges::ChargeEntryGrid).
//
// Pricing, by the admission the window serves (AssessmentFrame::Patient,
// taken when the opener filled it):
// - a medicine or supply: its in-patient selling price for an in-patient,
//   the out-patient price for anyone else; a code ending in "P" is a package
//   at its rate for the room class; "PH" under the client ORVAN always at
//   the out-patient price (CashItemPrice);
// - a doctor: his rate for the class (DoctorRateClass) when he has no fees of
//   his own and amounts are shown, else the fee picked in frmDoctorsFee (0
//   when she closes the list without a pick);
// - a service: its rate for the room's class, "A" for the room "ER/OPD"
//   (CashServiceRateClass); a class without a rate leaves no price.
// A line priced 0 while amounts are hidden is told and started again; with
// amounts shown it waits, incomplete, for a price.
//
// Quantity: a whole number above 0, within the stock of the line's own item
// (looked up again) under AllowZeroOnHand. An "OX" line asks whether it is
// charged by the tank's pressure drop; Yes takes the reading (frmPSIReading)
// and charges the consumption (charges::OxygenCharge; the quantity cell holds
// the consumption with a leading blank), No any quantity the save can write
// (charges::WrittenQuantity: "1/2" is none). Every quantity is one the
// paper prints whole, up to 99,999 and its amount within 99,999,999.99: one
// past that most is told it, one that is no number refused as 0 is. IsStat then asks
// "Is it Stat/Holiday?": Yes puts 30 % on the amount the step computed, and
// the line keeps that answer (column 9, otherwise unused in this grid: "Y"),
// so a price edited later is charged with the surcharge too.
//
// Unit price (laid open on "MD" lines or under IsAllowEditAmount): above 0,
// its amount within what the slip prints, or she is told the most price the
// line takes (charges::TooDearText) and the cell keeps its price; an "OX"
// line keeps the price its look-up gave.
//
// Amounts and computed prices are written as plain decimal text (150, 2.5,
// 97.5); a price read from a look-up as the look-up gives it (a package rate
// keeps its leading blank). A cell that holds no number reads 0.

#include <QString>
#include <functional>

namespace charges {
class ChargeEntryGrid;
}

namespace assessment {

class AssessmentFrame;

// The column of a cash line that keeps the Stat/Holiday answer ("Y": 30 % on).
inline constexpr int kStatColumn = 9;

// The rate class a service is priced by: "A" in the room "ER/OPD", else the
// class of the room (asked only then).
QString CashServiceRateClass(const QString& room, const std::function<QString(const QString& room)>& roomClass);

// What the unit price of a medicine or supply line depends on.
struct CashItemFacts {
  QString code;
  QString dept;
  double priceIn = 0;
  double priceOut = 0;
  QString patientType;  // "I" in-patient
  QString clientName;
};
// The unit price text of a medicine or supply line. packageRate gives the
// package's rate for the room class ("" when none); it is asked only for a
// package code (ending in "P").
QString CashItemPrice(const CashItemFacts& item, const std::function<QString()>& packageRate);

class CashEntry {
 public:
  CashEntry(charges::ChargeEntryGrid& grid, AssessmentFrame& window);

  // Registers the steps on the grid (department, item, quantity, unit price).
  void Install();

  bool DepartmentStep(int row, const QString& text);
  bool ItemStep(int row, const QString& text);
  bool QuantityStep(int row, const QString& text);
  bool UnitPriceStep(int row, const QString& text);

 private:
  bool inventoryItem(int row, const QString& text);
  bool doctorsFee(int row, const QString& text);
  bool service(int row, const QString& text);
  // The zero-price check that ends every item line; true moves on.
  bool priced(int row);
  bool oxygen(int row, const QString& text);
  // The box back on the line's quantity, holding what the cell holds; false.
  bool reenterQuantity(int row);
  // "Quantity should be greater than Zero(0).", then reenterQuantity: a
  // quantity of 0 or less, or one the save cannot write.
  bool refuseZero(int row);
  // A quantity the save or the paper cannot take at `price`: past the most
  // the line takes, the cell says its most (charges::TooManyText); else refuseZero.
  bool refuseQuantity(int row, const QString& text, double price);
  // The Stat/Holiday question on the amount the quantity step computed; true.
  bool stat(int row, double amount);

  charges::ChargeEntryGrid& grid_;
  AssessmentFrame& window_;
};

}  // namespace assessment

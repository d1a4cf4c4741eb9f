#pragma once
// The quantity and unit price steps of an entry grid: what Enter does in
// columns 4 and 5 once the item step has priced the line.
//
// Quantity: an oxygen line ("OX") asks whether it is charged by the tank's
// pressure drop; Yes opens the oxygen reading (frmPSIReading) and charges
// the consumption (OxygenCharge), No takes the typed quantity (above 0, a
// fraction allowed). Any other line takes a whole number above 0, within the
// stock of its own item under AllowZeroOnHand when its department keeps
// stock. Either takes only a quantity the save can write and the paper
// prints whole (LineQuantity: a number up to 99,999, the line's amount
// within 99,999,999.99, Stat/Holiday's included): "1/2" is refused as 0 is,
// a quantity past the most the line takes is told that most
// ("Quantity should be > 0 and <= 99999!"). IsStat then asks "Is it
// Stat/Holiday?": Yes puts 30 % on the amount. A refused quantity reopens
// the box on the cell's quantity.
//
// Unit price: never below the item rate (column 9; "1,500" reads 1500). A
// price past what the line holds, or whose amount is (AmountFits, a number
// past money's included), is told the most the line takes at its quantity
// ("Unit Price should be > 0 and <= 99999.99!"); the cell keeps its price
// and the box shows it again. A price that is no number is no price: the box
// stays as it is.
// Under SupervisorEditAmountPostCharge with IsAllowEditAmount, a price that
// differs from the rate needs a supervisor (frmSupervisorAccessCode) on any
// line but a doctor's fee ("MD"). One approval covers one change: the
// supervisor is kept with the line (column 11; on an oxygen line, whose
// column 11 is the reading flag, ChargeEntryGrid::OxygenSupervisor) and a
// later change asks again; a refusal puts the rate back and forgets the
// supervisor; a price set back to the rate needs none and forgets him too.

#include <QString>

namespace charges {

class ChargeEntryGrid;

// What an oxygen line is charged: its quantity and amount, and whether a
// reading was taken (the line's column 11).
struct OxygenLine {
  QString quantity;
  double amount = 0;
  bool reading = false;
};
// An oxygen line answered Yes, from the consumed PSI: by
// PSIOxygenComputationType 1 consumed × unit price; otherwise per 100 PSI
// (consumed ÷ 100 × unit price from 100 PSI on, one unit below). Without a
// consumption (0 or less) no reading was taken: quantity 1 at the unit price.
OxygenLine OxygenCharge(qint16 computationType, int consumed, double unitPrice);

// The amount with the Stat/Holiday surcharge: 30 % on top when `stat`.
double WithStatSurcharge(double amount, bool stat);

// "Is it Stat/Holiday?" (Yes/No, title "Confirmation"), asked the same in
// every window that charges a line: No is the default button, so Enter
// pressed by habit adds no surcharge. True for Yes.
bool AskStatHoliday();

// The price the nurse typed: every "," removed, read as a money column reads
// it; false when it is no money ("ABC", "1E3", one past money's range).
bool TypedPrice(const QString& text, double& price);

class QuantitySteps {
 public:
  explicit QuantitySteps(ChargeEntryGrid& grid);

  // Registers both steps on the grid (quantity and unit price columns).
  void Install();

  bool QuantityStep(int row, const QString& text);
  bool UnitPriceStep(int row, const QString& text);

  // The supervisor who approved the line's unit price ("" when none).
  QString Supervisor(int row) const;

 private:
  bool oxygen(int row, const QString& text);
  bool ordinary(int row, const QString& text);
  // The box back on the quantity with the cell's text; false.
  bool refuse(int row);
  // "Quantity should be greater than zero(0)!", then refuse: a quantity of
  // 0 or less, or one that is no number the save can write.
  bool refuseZero(int row);
  // A quantity LineQuantity refused at `price`: past the most the line
  // takes, the cell says its most (TooManyText) and refuses; else refuseZero.
  bool refuseQuantity(int row, const QString& text, double price);
  // The Stat/Holiday question on the amount of an accepted quantity; true.
  bool stat(int row);
  // A price past what the line of `quantity` holds (TooDearText): told the
  // most, the box back on the price the cell keeps; true. False otherwise.
  bool tooDear(int row, double price, double quantity);
  void setSupervisor(int row, const QString& userId);

  ChargeEntryGrid& grid_;
};

}  // namespace charges

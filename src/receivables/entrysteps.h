#pragma once
// What Enter does in each column of the receivable window's entry grid (the
// charge-entry grid engine, laid out for this window by ReceivableEntryLayout).
//
// Department (1): the code must be one of the window's departments (it stays
// in the cell when it is not); changing the department of a line that has an
// item asks before the line is emptied. An accepted code sets the window's
// excepted columns for every line from then on: the description always, the
// unit price or the amount by IsAllowEditAmount ("MD" lines keep an editable
// price until another department has been accepted with amounts locked).
//
// Item (2): by the department,
// - a department that keeps stock takes a medicine or supply (a typed code
//   above 0 directly, else the supply picker), refused when unknown,
//   inactive, out of stock under AllowZeroOnHand, or already on another line
//   of the department; in-patient selling price, out-patient price for an
//   out-patient number;
// - "MD" takes a doctor from the code search: his rate for the patient's
//   class when he has no fee list and amounts are shown, else the fee picked
//   in frmDoctorsFee (0 when the picker is closed without a pick); a doctor
//   without fees empties the line;
// - any other department takes one of its services from the code search,
//   priced by the header patient's rate letter (HMO and ORVAN rules).
// A line priced 0 while amounts are hidden is told and emptied.
//
// Quantity (4): a whole number above 0, within the line's stock under
// AllowZeroOnHand; an oxygen line ("OX") asks whether it is charged by PSI
// reading (frmPSIReading) and takes the typed quantity otherwise, any the
// save can write (charges::WrittenQuantity: "1/2" is none). No quantity
// past what the paper prints is taken (charges::LineQuantity: 99,999, an
// amount of 99,999,999.99): the cell tells the most the line takes.
// Unit price (5): never below the price the look-up found (column 9); one
// whose amount is past what the slip prints is told the most the line takes
// (charges::TooDearText) and the cell keeps its price.
// Amount (6): above 0, within what the slip prints (else told its most,
// charges::AmountMostText), and, to the cent, not below
// quantity × unit price (TakeTypedAmount); the line keeps the amount to the
// cent, as the bill and the slip then carry it; an amount typed on a line
// priced 0 gives the unit price.
// Description (3): moves on without storing the box's text.
//
// The admission, room and room class are the header patient's, read when
// Enter is pressed. An empty unit price reads as 0.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "chargeentry/chargeentrygrid.h"

namespace receivables {

// An amount to the cent, halves away from zero on its decimal digits:
// 499.999 500, 2.675 2.68, 0.125 0.13, -0.125 -0.13.
double ToCents(double amount);

// What Enter in the amount column makes of the typed text on a line of
// `quantity` at `unitPrice`. The typed number (read as Val reads it) must be
// above 0 and, to the cent, within what a line holds (charges::AmountFits;
// else PastMost). Then it is taken to the cent, and so is the least amount,
// quantity × unit price, before the two are compared (a line priced 0 has no
// least amount): 99.995 on a line of 100 is taken as 100.
struct TypedAmount {
  enum Outcome { NotAboveZero, PastMost, BelowLeast, Taken } outcome;
  // Taken: the amount to the cent. BelowLeast: quantity × unit price, put
  // back in the cell as the quantity and unit price steps write it.
  double amount;
};
TypedAmount TakeTypedAmount(const QString& typed, double quantity, double unitPrice);

// The receivable window's prompts, excepted columns, last column and numbering.
charges::EntryGridLayout ReceivableEntryLayout();

// The header patient the steps price for.
struct EntryPatient {
  QString admission, room, roomClass;
};

class ReceivableEntrySteps {
 public:
  ReceivableEntrySteps(charges::ChargeEntryGrid& grid, std::function<EntryPatient()> patient);

  // Registers every column's step on the grid.
  void Install();

  bool DepartmentStep(int row, const QString& text);
  bool ItemStep(int row, const QString& text);
  bool QuantityStep(int row, const QString& text);
  bool UnitPriceStep(int row, const QString& text);
  bool AmountStep(int row, const QString& text);

 private:
  bool medicineOrSupply(int row, const QString& text);
  bool doctorsFee(int row, const QString& text);
  bool service(int row, const QString& text);
  bool oxygen(int row, const QString& text);
  // "Quantity should be greater than zero(0)!" and the box hidden: a quantity
  // of 0 or less, or one the save cannot write; false. A quantity past the
  // most the line takes is told `most` instead (charges::TooManyText).
  bool refuseZero(const std::optional<QString>& most = std::nullopt);
  // The zero price check; true moves on.
  bool priced(int row);
  // Refusal that empties the line and puts the box back on its department.
  bool restart(int row);

  charges::ChargeEntryGrid& grid_;
  std::function<EntryPatient()> patient_;
};

}  // namespace receivables

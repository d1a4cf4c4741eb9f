#pragma once
// What Enter does in the entry grid of the clinical assessment window, column
// by column, and the arrow keys' refusals. The grid engine
// (charges::ChargeEntryGrid) moves the box; these are the window's steps:
//
// - Department (1): one of the window's departments; changing the department
//   of a line that has an item asks before columns 2 to 16 go.
// - Item (2), by the department: one that keeps stock (GetRevenueLocation)
//   takes a medicine or supply (typed code above 0 directly, else the supply
//   picker); "MD" a doctor from the code search, his fee typed in column 5;
//   any other first the department's other revenue, then its own catalogue
//   (ClinicalCatalogue), priced by the rate letter (RateLetter). Every line
//   but a stock item and a doctor then asks its remarks and specimen
//   (frmClinicalAssessmentRemarks, columns 15 and 16). A line priced 0 or
//   less is told and started again; a doctor's line waits for its fee.
// - Quantity (4): an oxygen line ("OX") asks whether it is charged by the
//   tank's pressure (frmPSIReading, priced per 100 PSI); a laboratory line
//   takes a whole number up to the exam's most (GetLabMaxQty); any other a
//   whole number above 0, within the stock of its own item under
//   AllowZeroOnHand; answered No, an oxygen line any quantity the save can
//   write (charges::WrittenQuantity: "1/2" is none). No line takes more than
//   the paper prints (charges::LineQuantity: 99,999, an amount of
//   99,999,999.99): she is told the most the line takes.
//   Under IsStat the line is then asked "Is it Stat/Holiday?": Yes puts 30 %
//   on its amount, and the answer stays with the line (column 10) for later
//   price changes.
// - Unit price (5) and amount (6): above 0, the amount within what the slip
//   prints, or she is told the most the line takes (charges::TooDearText,
//   charges::AmountMostText) and the cell keeps what it held; an amount
//   never below quantity × unit price (to the cent), and a line without a
//   price takes it from the amount. An oxygen line keeps what its reading made: Enter there only
//   moves on.
// Up and Down refuse a line whose cell in the current column could not be
// entered: the rule both assessment windows share (assessment::MayMoveTo).
//
// Cells read as a strict number (StrictNumber) that hold none count as 0,
// and nothing divides by a zero quantity. A step's error is reported
// (ShowErrorMessage) by the engine and the line keeps what it held.

#include <QString>
#include <optional>

class QWidget;

namespace assessment {

class AssessmentFrame;

// --- The rules, as plain functions --------------------------------------------------

// The text read as a number when all of it is one ("", "abc", "1x" read 0).
double StrictNumber(const QString& text);

// The amount of a Stat/Holiday line: quantity × price and 30 % of the price
// per unit, each part rounded through its decimal text as the cells hold it
// (2 at 100 gives 260; 3 at 33.33 gives 129.987).
QString StatAmount(double quantity, double price);
// An amount computed elsewhere (an oxygen reading's) with the 30 % on top.
QString StatOnAmount(double amount);

// An oxygen line charged by its reading: the quantity is the consumed PSI
// with a leading blank ("" when nothing was consumed) and the amount the
// unit price (the price of 100 PSI) per 100 PSI, one unit below 100.
struct OxygenReading {
  QString quantity;
  QString amount;
};
OxygenReading OxygenByReading(int consumed, const QString& unitPrice);

// What Enter in the amount column makes of the typed amount: refused when
// it is 0 or less, past what a line holds (charges::AmountFits: PastMost),
// or below quantity × unit price to the cent; accepted, the amount at full
// precision and, for a line without a unit price, the price the amount makes
// per unit (none for a quantity of 0).
struct AmountEntry {
  enum Outcome { NotPositive, PastMost, BelowMinimum, Accepted } outcome = Accepted;
  QString amount;                // the amount cell (accepted; or the minimum put back)
  std::optional<QString> price;  // the unit price cell, when the amount sets it
};
AmountEntry EnterAmount(const QString& typed, const QString& quantityCell, const QString& priceCell);

// The rate letter of exam and other-revenue lines: "A" for an out-patient
// number (ending in "B"), else the room's class as the server gives it.
QString RateLetter(const QString& admission, const QString& roomClass);

// The department's own catalogue searched after its other revenue found nothing.
struct ClinicalCatalogue {
  enum Source { None, Exam, Pharmacy, Supply } source = None;
  int kind = 0;              // the code search's kind of an exam catalogue
  QString duplicateMessage;  // told when the item is on another line of the department
};
ClinicalCatalogue CatalogueOf(const QString& department);

// The remarks as a line keeps them: trimmed, apostrophes turned to
// backquotes, every carriage return and line feed a blank.
QString ClinicalRemarksText(const QString& typed);

// --- The steps on the window ------------------------------------------------------

class ClinicalEntry {
 public:
  explicit ClinicalEntry(AssessmentFrame& window);

  // Registers the steps on the window's grid.
  void Install();

  bool DepartmentStep(int row, const QString& text);
  bool ItemStep(int row, const QString& text);
  bool QuantityStep(int row, const QString& text);
  bool UnitPriceStep(int row, const QString& text);
  bool AmountStep(int row, const QString& text);

  // The last column Enter moves along on a line: 5 for a doctor's line or
  // under IsAllowEditAmount, else 4.
  static int LastColumn(const QString& department);

 private:
  bool inventoryItem(int row, const QString& text);
  bool doctor(int row, const QString& text);
  bool catalogueItem(int row, const QString& text);
  bool examItem(int row, int kind, const QString& text, const QString& letter);
  bool drugItem(int row, const ClinicalCatalogue& catalogue, const QString& text);
  // Quantity "1", column 8 emptied, the amount, the remarks dialog, the price check.
  bool remarksAndPrice(int row, bool filled);
  // The zero-price refusal at the end of a look-up; true moves on.
  bool priced(int row);

  bool oxygenQuantity(int row, const QString& text);
  bool labQuantity(int row, const QString& text);
  bool otherQuantity(int row, const QString& text);
  // The Stat/Holiday question once a quantity is taken; true moves on.
  bool statStep(int row, std::optional<double> readingAmount = std::nullopt);
  // Hides the box after a refusal; false.
  bool refuseHidden();
  // A quantity the save or the paper cannot take at `price`: the most the
  // line takes where it is past that (charges::TooManyText), else the zero
  // refusal; then refuseHidden.
  bool refuseQuantity(const QString& text, double price);

  QString admission() const;
  QString room() const;

  AssessmentFrame& window_;
};

}  // namespace assessment

#pragma once
// The department and item steps of the charge window's entry grid: what
// Enter does in the department and the item code column.
//
// Department: the code must be one of the window's departments; changing the
// department of a line that has an item asks before the line is emptied.
//
// Item: by the department,
// - a department that keeps stock (GetRevenueLocation finds its inventory
//   location) takes a medicine or supply: a typed code above 0 directly, else
//   the supply picker over the typed letters; refused when unknown,
//   inactive, out of stock (AllowZeroOnHand), posted today and not repeated,
//   or already on another line of the department; priced at the selling
//   price (out-patient price for an out-patient under SupplyRateBasePType);
// - "MD" takes a doctor from the code search: his rate for the patient's
//   class when he has no fee of his own and amounts are shown, else the fee
//   the nurse picks in the fee picker (frmDoctorsFee); no fee, or the picker
//   closed without a pick, starts the line again;
// - any other department takes a service of its own from the code search:
//   refused when posted today and not repeated or on another line; priced at
//   the rate of the patient's rate class (ServiceRateClass, ServicePrice); a
//   class without a rate is told and leaves the unit price empty.
// A line priced 0 while amounts are hidden is told and started again; with
// amounts shown it stays incomplete until a price is entered.
//
// The steps read the window's admission and room as they stand when Enter is
// pressed (the window's header, filled by its opener).

#include <QString>
#include <functional>

namespace charges {

class ChargeEntryGrid;

class ChargeItemSteps {
 public:
  ChargeItemSteps(ChargeEntryGrid& grid, std::function<QString()> admission, std::function<QString()> room);

  // Registers both steps on the grid (department and item code columns).
  void Install();

  // Enter in the department column of `row` with the box's text; true moves on.
  bool DepartmentStep(int row, const QString& text);
  // Enter in the item code column.
  bool ItemStep(int row, const QString& text);

 private:
  bool medicineOrSupply(int row, const QString& text);
  bool doctorsFee(int row, const QString& text);
  bool service(int row, const QString& text);
  // The zero price check at the end of every item line; true moves on.
  bool priced(int row);

  ChargeEntryGrid& grid_;
  std::function<QString()> admission_;
  std::function<QString()> room_;
};

}  // namespace charges

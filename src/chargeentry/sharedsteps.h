#pragma once
// Pieces of the Enter steps that every window built on the charge-entry grid
// takes alike, whatever its own words and prices: the medicine or supply
// look-up of a department that keeps stock, the writing of the found item on
// its line, and the oxygen reading dialog set up over a line.
//
//   const charges::MedicineLookUp found = charges::LookUpMedicine(grid, text, admission, words);
//   if (!found.found) return false;
//   ... the window's own refusals (posted today, the same item twice) ...
//   charges::WriteMedicineLine(grid, row, DrugData->Drug, price, arCode);

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace drugdata {
class DrugObject;
}

namespace charges {

class ChargeEntryGrid;

// A component the main window makes at start-up; a step that runs without it
// fails with a clear message (reported by the grid's trap).
template <class T>
T& LoadedComponent(const std::shared_ptr<T>& made, const char* name) {
  if (!made) throw std::runtime_error(std::string("The ") + name + " component is not loaded.");
  return *made;
}

// What a window says when the look-up refuses an item (title "Notification"
// and the information icon for an unknown code; the exclamation icon for an
// inactive item).
struct MedicineWords {
  QString notFoundTyped = QStringLiteral("Code does not exist!");
  QString notFoundPicked;
  QString inactiveTitleTyped = QStringLiteral("Message");
  QString inactiveTitlePicked = QStringLiteral("Message");
  QString inactivePicked = QStringLiteral("Record is inactive. Please check build file of items.");
  // A picker closed without a pick ends the step without a word, rather than
  // look the empty text up.
  bool emptyPickEnds = false;
};

struct MedicineLookUp {
  bool found = false;
  // The code was typed (a number above 0) rather than picked.
  bool typed = false;
};

// The medicine or supply for the text in the grid's box, at the inventory
// location of the line's department (modGlobals::InventoryLocationID): a
// number above 0 is looked up as typed, anything else opens the supply picker
// over the box and looks up what it returns. With InventoryRoomClassRate the
// admission goes with the look-up. Unknown, inactive, and (under
// AllowZeroOnHand) out-of-stock items are told and give found false. A found
// item is DrugData's current item and the box holds its code.
MedicineLookUp LookUpMedicine(ChargeEntryGrid& grid, const QString& text, const QString& admission,
                              const MedicineWords& words);

// The found item on the line: its code and name, quantity 1, the unit price
// and amount at `price`, the inventory location, the AR code, and the price
// as the line's lowest unit price.
void WriteMedicineLine(ChargeEntryGrid& grid, int row, const drugdata::DrugObject& drug, double price,
                       const QString& arCode);

// The department step of every window on the charge-entry grid: the typed
// code checked against the window's department list ("unknown" told with the
// information icon under `unknownTitle`), then, when the line already holds
// an item of another department, "This will remove <item>. ... Are you sure
// you want to continue?": Yes empties the line right of the department, No
// puts the earlier department back.
struct DepartmentWords {
  QString unknown = QStringLiteral("Department code does not exist! Please refer to the list of department codes.");
  QString unknownTitle = QStringLiteral("Notification!");
  // The code is stored without blanks (the item step compares it with the list
  // exactly) and an unknown code gives the earlier department back; otherwise
  // the cell keeps what was typed.
  bool trimmed = true;
};
enum class DepartmentChange {
  Accepted,  // the line is on the department
  Unknown,   // told; no such department
  Kept,      // the nurse kept the earlier department and its item
};
DepartmentChange ChangeDepartment(ChargeEntryGrid& grid, int row, const QString& text, const DepartmentWords& words);

// The doctor's line of department "MD": the doctor searched by the box's text
// and written on the line (his code, "Lastname, FirstName", quantity 1), then
// his fee: his rate for the class `rateClass` gives when he keeps no fee list
// and amounts show, else the fee picked from his list in frmDoctorsFee. A
// doctor without a fee list is told ("No Record(s) found in the Doctor's Fee
// table! ..."). The price cells are the window's to write.
struct DoctorFeeLookUp {
  enum Outcome {
    NotFound,   // the search was cancelled or found nobody
    Rated,      // `fee` is his rate for the class
    Picked,     // `fee` was picked from his list
    NoFeeList,  // told; nothing to charge
    NotPicked,  // the fee list closed without a pick
  };
  Outcome outcome = NotFound;
  double fee = 0;
};
DoctorFeeLookUp LookUpDoctorFee(ChargeEntryGrid& grid, int row, const QString& text,
                                const std::function<QString()>& rateClass);

// The oxygen reading dialog (frmPSIReading) shown over the line: the consumed
// PSI reset, the line marked as read ("1") with its earlier readings emptied,
// the dialog given the line's item and row; modGlobals::PSIConsumed then holds
// what the nurse read.
void ShowOxygenReading(ChargeEntryGrid& grid, int row);

// The line charged without a reading: its flag "0", its readings and tank emptied.
void ClearOxygenReading(ChargeEntryGrid& grid, int row);

}  // namespace charges

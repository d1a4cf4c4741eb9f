/*
 * Checks and fills each column of a receivables charge-entry line as the user finishes it. Install
 * registers one step per column on the shared ChargeEntryGrid; each step gets the row and the
 * typed text and returns true to accept it. The item step picks, by department, a medicine or
 * supply, a doctor's fee or a service. It writes the code, description, unit price, ItemRate and
 * amount, then priced restarts the line when the price is zero and amounts are hidden. The
 * quantity, unit price and amount steps recompute Amount or UnitPrice from the other cells, and
 * UnitPriceStep uses the ItemRate the item step wrote as its floor.
 */
#include "receivables/entrysteps.h"

#include <stdexcept>

#include "chargeentry/chargerules.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/quantitysteps.h"
#include "chargeentry/sharedsteps.h"
#include "components/codesearch.h"
#include "components/drugdata.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace receivables {

namespace entrysteps {
namespace {

namespace col = charges::col;

const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
const QString kCrLf = QStringLiteral("\r\n");

// Every message here goes through this wrapper, which drops MsgBox's return value.
void tell(const QString& text, int icon, const QString& title) { forms::MsgBox(text, icon, title); }

// A cell that must hold a number: an empty cell reads 0, any other text that
// is no number fails (reported by the engine's trap).
double strict(const charges::ChargeEntryGrid& grid, int row, int column) {
  const QString text = grid.Cell(row, column).trimmed();
  if (text.isEmpty()) return 0;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) throw std::runtime_error("Type mismatch");
  return value;
}

// Checked first by the quantity, unit price and amount steps, which hand oxygen to its own path or
// accept it unchecked.
bool isOxygen(const charges::ChargeEntryGrid& grid, int row) { return grid.Department(row) == QLatin1String("OX"); }

}  // namespace
}  // namespace entrysteps

double ToCents(double amount) {
  // Format rounds on the value's decimal digits, so 2.675 (a little under it
  // in binary) still rounds up as the nurse typed it.
  return forms::Val(forms::Format(amount, QStringLiteral("0.00")));
}

// Worked through with quantity 2 and unit price 12.5, the least is 25.00: "30" is Taken as 30,
// "24" is BelowLeast carrying 25, and "0" is NotAboveZero. With unit price 0 the least is the
// amount itself, so any positive amount that fits is taken.
TypedAmount TakeTypedAmount(const QString& typed, double quantity, double unitPrice) {
  const double value = forms::Val(typed);
  if (value <= 0) return {TypedAmount::NotAboveZero, 0};
  const double amount = ToCents(value);
  // An amount the save cannot write, or the slip print, is past the most.
  if (!charges::AmountFits(amount)) return {TypedAmount::PastMost, 0};
  const double minimum = unitPrice == 0 ? amount : ToCents(quantity * unitPrice);
  if (amount > 0 && amount >= minimum) return {TypedAmount::Taken, amount};
  // The least is carried as the unrounded product, which AmountStep writes back into the cell.
  return {TypedAmount::BelowLeast, quantity * unitPrice};
}

charges::EntryGridLayout ReceivableEntryLayout() {
  charges::EntryGridLayout layout;
  // Only these four columns get a prompt.
  layout.prompts = {
      {charges::col::Dept, QStringLiteral("Type the Charging Code..(See Department Codes for the list)")},
      {charges::col::Code,
       QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key")},
      {charges::col::Quantity, QStringLiteral("Type how many quantity to charge...")},
      {charges::col::Amount, QStringLiteral("Type the total amount to charge.....")}};
  layout.windowExceptions = true;
  layout.lastEditedColumn = charges::col::Amount;
  layout.numberPrefix = QStringLiteral(" ");
  return layout;
}

// patient_ is called each time a step needs the patient, so the steps see the patient at that
// moment, not at construction.
ReceivableEntrySteps::ReceivableEntrySteps(charges::ChargeEntryGrid& grid, std::function<EntryPatient()> patient)
    : grid_(grid), patient_(std::move(patient)) {}

// The lambdas capture this, so the steps object must stay alive as long as the grid can call them.
void ReceivableEntrySteps::Install() {
  namespace col = charges::col;
  grid_.SetStep(col::Dept, [this](int row, const QString& text) { return DepartmentStep(row, text); });
  grid_.SetStep(col::Code, [this](int row, const QString& text) { return ItemStep(row, text); });
  // The description is the look-up's: Enter over it moves on and keeps the cell.
  grid_.SetStep(col::Description, [](int, const QString&) { return true; });
  grid_.SetStep(col::Quantity, [this](int row, const QString& text) { return QuantityStep(row, text); });
  grid_.SetStep(col::UnitPrice, [this](int row, const QString& text) { return UnitPriceStep(row, text); });
  grid_.SetStep(col::Amount, [this](int row, const QString& text) { return AmountStep(row, text); });
}

// --- Department -----------------------------------------------------------------------------

bool ReceivableEntrySteps::DepartmentStep(int row, const QString& text) {
  namespace col = charges::col;
  charges::DepartmentWords words;
  words.unknown = QStringLiteral("Department code does not exist.");
  words.unknownTitle = entrysteps::kNotification;
  words.trimmed = false;
  const charges::DepartmentChange change = charges::ChangeDepartment(grid_, row, text, words);
  // Kept closes the editor; any outcome but Accepted refuses and leaves the excepted columns as
  // they were.
  if (change == charges::DepartmentChange::Kept) grid_.editor()->dismiss();
  if (change != charges::DepartmentChange::Accepted) return false;
  // The window's excepted columns, for every line from now on. A locked
  // amount locks the unit price too, except on the doctors' fees, whose
  // price stays open until some other department has been accepted.
  std::array<qint16, 6>& slots = grid_.ExcemptCols;
  // Only slots 1 to 3 are written; the other slots keep whatever the grid holds.
  slots[1] = col::Description;
  if (modGlobals::IsAllowEditAmount) {
    // With amount editing allowed, slot 3 keeps any earlier value.
    slots[2] = col::UnitPrice;
  } else {
    slots[2] = col::Amount;
    if (grid_.Department(row) != QLatin1String("MD")) slots[3] = col::UnitPrice;
  }
  return true;
}

// --- Item -----------------------------------------------------------------------------------

bool ReceivableEntrySteps::ItemStep(int row, const QString& text) {
  const QString dept = grid_.Department(row);
  // A department that fails Check_Department is accepted here without any look-up.
  if (!grid_.Check_Department(dept)) return true;
  // Revenue locations are tested first, so such a department never reaches the MD or service
  // branches.
  if (core::GetRevenueLocation(dept)) return medicineOrSupply(row, text);
  if (dept == QLatin1String("MD")) return doctorsFee(row, text);
  return service(row, text);
}

bool ReceivableEntrySteps::medicineOrSupply(int row, const QString& text) {
  const QString dept = grid_.Department(row);
  // Read once, so the look-up and the price use the same admission.
  const QString admission = patient_().admission;
  charges::MedicineWords words;
  words.notFoundPicked = QStringLiteral("Code does not exist.");
  const charges::MedicineLookUp found = charges::LookUpMedicine(grid_, text, admission, words);
  if (!found.found) return false;
  const drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  // The repeat check uses the code of the drug just looked up, not the typed text; a repeat clears
  // the description and refuses.
  if (grid_.Check_Code(drug.DrugCode)) {
    entrysteps::tell(found.typed ? QStringLiteral("Can't charge the same Medicine/Supply!")
                                 : QStringLiteral("Can't charge the same Medicine/Supply."),
                     forms::vbInformation, entrysteps::kNotification);
    grid_.SetCell(row, charges::col::Description, QString());
    return false;
  }
  // An out-patient number always takes the out-patient price here.
  const double price =
      charges::ItemSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut, admission, true);
  charges::WriteMedicineLine(grid_, row, drug, price,
                             core::GetARCode(dept, QStringLiteral("NIC"), QStringLiteral("3")));
  return priced(row);
}

bool ReceivableEntrySteps::doctorsFee(int row, const QString& text) {
  namespace col = charges::col;
  // The rate class is passed as a function, so the patient and server facts are gathered only if
  // LookUpDoctorFee calls it.
  const charges::DoctorFeeLookUp fee = charges::LookUpDoctorFee(grid_, row, text, [&] {
    const EntryPatient patient = patient_();
    charges::PatientFacts facts = charges::PatientFacts::FromServer();
    // The room argument is ignored; the answer is always the patient's own room class.
    facts.RoomClassification = [&patient](const QString&) { return patient.roomClass; };
    return charges::DoctorRateClass(patient.admission, patient.room, facts);
  });
  if (fee.outcome == charges::DoctorFeeLookUp::NotFound) return false;
  // With no fee list, the whole line is restarted and refused.
  if (fee.outcome == charges::DoctorFeeLookUp::NoFeeList) return restart(row);
  // A fee list closed without a pick leaves the doctor on the line at no fee.
  grid_.SetCell(row, col::UnitPrice, charges::NumberText(fee.fee));
  grid_.SetCell(row, col::Amount, grid_.Cell(row, col::UnitPrice));
  // ItemRate gets the fee too; it is the floor that UnitPriceStep holds the price to.
  grid_.SetCell(row, col::ItemRate, grid_.Cell(row, col::UnitPrice));
  return priced(row);
}

bool ReceivableEntrySteps::service(int row, const QString& text) {
  namespace col = charges::col;
  controls::GridEditor& box = *grid_.editor();
  const QString dept = grid_.Department(row);
  CodeSearchComponent& search = charges::LoadedComponent(modGlobals::CodeSearch, "code search");
  // The search is limited to the line's department before it runs.
  search.OtherSectionID = dept;
  if (!search.SearchListing(text.trimmed(), codesearch::OtherRevenue)) return false;
  const codesearch::OtherRevenueRecord item = search.OtherRevenueRecord;
  // The editor shows the found code even when the repeat check below refuses it.
  box.setText(item.ResultCode);
  if (grid_.Check_Code(item.ResultCode)) {
    entrysteps::tell(QStringLiteral("Can't charge the same service!"), forms::vbInformation,
                     entrysteps::kNotification);
    return false;
  }
  // Code is written before the HMO rate function below reads it back from the row.
  grid_.SetCell(row, col::Code, item.ResultCode);
  grid_.SetCell(row, col::Description, item.OtherRevenue);

  // Refreshed before the patient is read and the rate class worked out.
  if (modGlobals::PatientSearch) modGlobals::PatientSearch->Admission.Refresh();
  const EntryPatient patient = patient_();
  charges::PatientFacts facts = charges::PatientFacts::FromServer();
  facts.RoomClassification = [&patient](const QString&) { return patient.roomClass; };
  const QString rateClass =
      charges::ServiceRateClass(patient.admission, patient.room,
                                {modGlobals::SettingOn(&core::clsSettings::EnableRRHMORate), modGlobals::ClientName},
                                facts)
          .trimmed();
  const std::optional<QString> price =
      charges::ServicePrice(item, rateClass, modGlobals::SettingOn(&core::clsSettings::RRHMORateByRoomClass), [&] {
        return core::GetHMORateByClass(patient.admission, patient.room, grid_.Cell(row, col::Dept),
                                       grid_.Cell(row, col::Code));
      });
  // A missing rate is told but not refused here; the empty price then goes to priced below.
  if (!price)
    entrysteps::tell(QStringLiteral("No rate set for room class ") + rateClass + QStringLiteral("."),
                     forms::vbInformation, entrysteps::kNotification);
  // Without a rate the line keeps no earlier item's price.
  grid_.SetCell(row, col::UnitPrice, price.value_or(QString()));
  grid_.SetCell(row, col::ARCode, core::GetARCode(dept, QStringLiteral("NIC"), QStringLiteral("3")));
  // A new service starts at quantity 1, so its amount equals its unit price.
  grid_.SetCell(row, col::Quantity, QStringLiteral("1"));
  grid_.SetCell(row, col::ItemRate, grid_.Cell(row, col::UnitPrice));
  grid_.SetCell(row, col::Amount, charges::NumberText(grid_.Number(row, col::Quantity) * grid_.Number(row, col::UnitPrice)));
  return priced(row);
}

bool ReceivableEntrySteps::priced(int row) {
  // With IsShowAmount on, a zero price is accepted; otherwise the line is restarted and refused.
  if (grid_.Number(row, charges::col::UnitPrice) <= 0 && !modGlobals::IsShowAmount) {
    entrysteps::tell(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + entrysteps::kCrLf +
                         QStringLiteral("Please contact EDP for further assistance."),
                     forms::vbCritical, entrysteps::kMessage);
    return restart(row);
  }
  return true;
}

bool ReceivableEntrySteps::restart(int row) {
  // Returns false, so each caller can refuse with a single "return restart(row)".
  grid_.RestartLine(row);
  return false;
}

// --- Quantity, unit price, amount -----------------------------------------------------------

bool ReceivableEntrySteps::QuantityStep(int row, const QString& text) {
  namespace col = charges::col;
  // Oxygen is routed out before the whole-number check, so its quantity can be a fraction or a
  // tank reading.
  if (entrysteps::isOxygen(grid_, row)) return oxygen(row, text);
  controls::GridEditor& box = *grid_.editor();
  const double quantity = forms::Val(text);
  // A quantity that Val reads as zero or less is refused before the digit check.
  if (quantity <= 0) return refuseZero();
  if (!modGlobals::IsDigits(text)) {
    entrysteps::tell(QStringLiteral("You are only allowed to enter whole number for quantity."),
                     forms::vbInformation, entrysteps::kNotification);
    box.dismiss();
    return false;
  }
  // Stock is checked only for a revenue-location department, and only when AllowZeroOnHand is set.
  if (core::GetRevenueLocation(grid_.Department(row)) && modGlobals::AllowZeroOnHand) {
    // The stock of the line's own item, which need not be the one looked up last.
    const long onHand = core::GetDrugOnHand(grid_.Cell(row, col::Code).trimmed(), modGlobals::InventoryLocationID);
    if (quantity > onHand) {
      entrysteps::tell(
          QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + QString::number(onHand),
          forms::vbInformation, entrysteps::kNotification);
      // The quantity is cleared and the cursor put back on that cell for a new entry, and then the
      // step refuses.
      grid_.SetCell(row, col::Quantity, QString());
      box.dismiss();
      grid_.grid()->setCurrentCell(row, col::Quantity);
      grid_.EnterCell();
      return false;
    }
  }
  // strict throws when the unit price cell holds text that is no number, before this step writes
  // anything.
  const double price = entrysteps::strict(grid_, row, col::UnitPrice);
  // Whole, yet more than the paper prints, alone or in the line's amount.
  if (!charges::LineQuantity(text, price)) return refuseZero(charges::TooManyText(text, price));
  // Amount is worked from Val's number, while the Quantity cell keeps the text as typed.
  grid_.SetCell(row, col::Amount, charges::NumberText(quantity * price));
  grid_.SetCell(row, col::Quantity, text);
  return true;
}

bool ReceivableEntrySteps::refuseZero(const std::optional<QString>& most) {
  // Without a most-text the default zero message is shown; either way the editor closes and the
  // step refuses.
  entrysteps::tell(most.value_or(QStringLiteral("Quantity should be greater than zero(0)!")), forms::vbInformation,
                   entrysteps::kNotification);
  grid_.editor()->dismiss();
  return false;
}

bool ReceivableEntrySteps::oxygen(int row, const QString& text) {
  namespace col = charges::col;
  // The default button is No; any answer but Yes takes the plain quantity path.
  const int answer = forms::MsgBox(QStringLiteral("Is this a PSI Oxygen?"),
                                   forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, entrysteps::kMessage);
  if (answer != forms::vbYes) {
    // Any quantity, but one the save can write: "1/2" is none.
    const double price = entrysteps::strict(grid_, row, col::UnitPrice);
    if (!charges::WrittenQuantity(text, price)) return refuseZero(charges::TooManyText(text, price));
    // The tank reading left by an earlier PSI answer is cleared only after the quantity passes.
    charges::ClearOxygenReading(grid_, row);
    grid_.SetCell(row, col::Amount,
                  charges::NumberText(forms::Val(text) * entrysteps::strict(grid_, row, col::UnitPrice)));
    grid_.SetCell(row, col::Quantity, text);
    return true;
  }
  // The PSI path refuses nothing: the charge comes from the globally kept computation type and
  // consumption, priced at the line's unit price.
  charges::ShowOxygenReading(grid_, row);
  const charges::OxygenLine line = charges::OxygenCharge(modGlobals::PSIOxygenComputationType, modGlobals::PSIConsumed,
                                                         entrysteps::strict(grid_, row, col::UnitPrice));
  // A quantity read from the tank starts with a blank.
  grid_.SetCell(row, col::Quantity, line.reading ? QStringLiteral(" ") + line.quantity : line.quantity);
  // A charge not read from the tank leaves no reading shown.
  if (!line.reading) charges::ClearOxygenReading(grid_, row);
  grid_.SetCell(row, col::Amount, charges::NumberText(line.amount));
  return true;
}

bool ReceivableEntrySteps::UnitPriceStep(int row, const QString& text) {
  namespace col = charges::col;
  // For oxygen the step returns true without checking or writing the price.
  if (entrysteps::isOxygen(grid_, row)) return true;
  const double floor = entrysteps::strict(grid_, row, col::ItemRate);
  const double price = forms::Val(text);
  // With ItemRate 150 and a typed 120, the cell and the editor go back to 150 and the step
  // refuses.
  if (price < floor) {
    entrysteps::tell(QStringLiteral("Unit Price should be greater >= ") + grid_.Cell(row, col::ItemRate),
                     forms::vbInformation, entrysteps::kNotification);
    grid_.SetCell(row, col::UnitPrice, grid_.Cell(row, col::ItemRate));
    grid_.editor()->setText(grid_.Cell(row, col::ItemRate));
    return false;
  }
  // A price whose amount the save cannot write, or the slip print, is told the most the line takes.
  if (const std::optional<QString> most = charges::TooDearText(price, grid_.Number(row, col::Quantity))) {
    entrysteps::tell(*most, forms::vbInformation, entrysteps::kNotification);
    grid_.editor()->setText(grid_.Cell(row, col::UnitPrice));
    return false;
  }
  grid_.SetCell(row, col::UnitPrice, text);
  // Amount follows from the quantity and the price just written.
  grid_.SetCell(row, col::Amount, charges::NumberText(grid_.Number(row, col::Quantity) * grid_.Number(row, col::UnitPrice)));
  return true;
}

bool ReceivableEntrySteps::AmountStep(int row, const QString& text) {
  namespace col = charges::col;
  if (entrysteps::isOxygen(grid_, row)) return true;
  const double quantity = grid_.Number(row, col::Quantity);
  const TypedAmount taken = TakeTypedAmount(text, quantity, grid_.Number(row, col::UnitPrice));
  switch (taken.outcome) {
    case TypedAmount::NotAboveZero:
      entrysteps::tell(QStringLiteral("Amount should be greater than zero(0)!"), forms::vbInformation,
                       entrysteps::kNotification);
      // The editor keeps what was typed.
      return false;
    case TypedAmount::PastMost:
      entrysteps::tell(charges::AmountMostText(), forms::vbInformation, entrysteps::kNotification);
      grid_.editor()->setText(grid_.Cell(row, col::Amount));
      return false;
    case TypedAmount::Taken:
      grid_.SetCell(row, col::Amount, charges::NumberText(taken.amount));
      // A line priced at zero takes its unit price from the amount: quantity 4 and amount 100 give
      // 25.
      if (entrysteps::strict(grid_, row, col::UnitPrice) == 0) {
        // This throws only after Amount has already been written.
        if (quantity == 0) throw std::runtime_error("Division by zero");
        grid_.SetCell(row, col::UnitPrice, charges::NumberText(taken.amount / quantity));
      }
      return true;
    // Below the least, the least (quantity times unit price) goes into both the editor and the
    // cell after the message, so 2 × 12.5 puts 25 back, and the step refuses.
    case TypedAmount::BelowLeast:
      break;
  }
  entrysteps::tell(QStringLiteral("Total Amount should be greater than or equal to QTY * Unit Price!"),
                   forms::vbInformation, entrysteps::kNotification);
  const QString least = charges::NumberText(taken.amount);
  grid_.editor()->setText(least);
  grid_.SetCell(row, col::Amount, least);
  return false;
}

}  // namespace receivables

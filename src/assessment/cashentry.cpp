/*
 * Carries out the Enter steps of the cash assessment's grid. Install hands one step per column to
 * the ChargeEntryGrid, and each step returns true to move on or false to keep the nurse on the
 * cell. The item step sends a department with a revenue location to the medicine look-up, "MD" to
 * the doctor's fee look-up and any other department to the other-revenue search, and all three
 * close through priced. The quantity step sends "OX" lines to oxygen, and every accepted quantity
 * closes through stat. The answer stat leaves in kStatColumn is what UnitPriceStep reads later to
 * keep the surcharge on an edited price.
 */
#include "assessment/cashentry.h"

#include <stdexcept>

#include "assessment/assessmentframe.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargerules.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/sharedsteps.h"
#include "chargeentry/frmPSIReading.h"
#include "chargeentry/quantitysteps.h"
#include "components/codesearch.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace assessment {

namespace cashentry {
namespace {

namespace col = charges::col;

const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");
// The marker stat writes into kStatColumn and UnitPriceStep compares against, so both sides read
// this one constant.
const QString kStat = QStringLiteral("Y");

// Compares the grid's Department of the row, not the raw department cell, so it sees the same
// value the item step branches on.
bool isOxygen(const charges::ChargeEntryGrid& grid, int row) { return grid.Department(row) == QLatin1String("OX"); }

// Called each time the quantity step sets the line's Flag, so readings from an earlier answer
// never stay on a line now charged another way.
void clearReadings(charges::ChargeEntryGrid& grid, int row) {
  for (int c : {col::InitialReading, col::LastReading, col::Tank}) grid.SetCell(row, c, QString());
}

}  // namespace
}  // namespace cashentry

using charges::NumberText;
namespace col = charges::col;

// The callback runs only outside "ER/OPD". For example, room "ER/OPD" gives "A" with no class
// look-up, while room "201" gives whatever roomClass("201") returns.
QString CashServiceRateClass(const QString& room, const std::function<QString(const QString& room)>& roomClass) {
  return room == QLatin1String("ER/OPD") ? QStringLiteral("A") : roomClass(room);
}

// The order of the checks decides the price. "PH" under ORVAN is tested first, so it wins even
// over a package code: code "X12P" in "PH" for ORVAN gets priceOut, not the package rate. Only a
// patientType of exactly "I" takes priceIn; an empty or other type takes priceOut.
QString CashItemPrice(const CashItemFacts& item, const std::function<QString()>& packageRate) {
  if (item.dept.trimmed() == QLatin1String("PH") && item.clientName == QLatin1String("ORVAN"))
    return NumberText(item.priceOut);
  if (item.code.trimmed().endsWith(QLatin1Char('P'))) return packageRate();
  return NumberText(item.patientType == QLatin1String("I") ? item.priceIn : item.priceOut);
}

CashEntry::CashEntry(charges::ChargeEntryGrid& grid, AssessmentFrame& window) : grid_(grid), window_(window) {}

// Each step captures this, so the CashEntry must stay alive for as long as the grid can call these
// steps.
void CashEntry::Install() {
  grid_.SetStep(col::Dept, [this](int row, const QString& text) { return DepartmentStep(row, text); });
  grid_.SetStep(col::Code, [this](int row, const QString& text) { return ItemStep(row, text); });
  grid_.SetStep(col::Quantity, [this](int row, const QString& text) { return QuantityStep(row, text); });
  grid_.SetStep(col::UnitPrice, [this](int row, const QString& text) { return UnitPriceStep(row, text); });
}

// --- Department ------------------------------------------------------------------------

bool CashEntry::DepartmentStep(int row, const QString& text) {
  charges::DepartmentWords words;
  words.unknown = QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
  const charges::DepartmentChange change = charges::ChangeDepartment(grid_, row, text, words);
  // Only an Accepted change moves on. A Kept change also closes the editor box, and any other
  // outcome stays on the cell with the box as it is.
  if (change == charges::DepartmentChange::Kept) grid_.editor()->dismiss();
  return change == charges::DepartmentChange::Accepted;
}

// --- Item ------------------------------------------------------------------------------

bool CashEntry::ItemStep(int row, const QString& text) {
  // A department cell that fails Check_Department returns true with no look-up, so nothing is
  // checked at this step for such a line.
  if (!grid_.Check_Department(grid_.Cell(row, col::Dept))) return true;
  const QString dept = grid_.Department(row);
  // A revenue location is tested before "MD", so a stock-keeping department never reaches the
  // doctor or service paths. The "MD" test reads the raw cell, not Department(row).
  if (core::GetRevenueLocation(dept)) return inventoryItem(row, text);
  if (grid_.Cell(row, col::Dept) == QLatin1String("MD")) return doctorsFee(row, text);
  return service(row, text);
}

bool CashEntry::inventoryItem(int row, const QString& text) {
  const QString dept = grid_.Department(row);
  // The inventory location is taken before the look-up; it is the one written into the line's
  // Location cell below.
  const QString location = modGlobals::InventoryLocationID;
  charges::MedicineWords words;
  words.notFoundTyped = words.notFoundPicked = QStringLiteral("Code does not exist.");
  words.inactiveTitleTyped = cashentry::kMessage;
  words.inactiveTitlePicked = cashentry::kNotification;
  words.inactivePicked = QStringLiteral("Record is inactive. Please enter an active item.");
  if (!charges::LookUpMedicine(grid_, text, window_.Patient.IDNum, words).found) return false;
  // After a successful look-up, the found medicine is read from the shared DrugData, not from the
  // look-up's result.
  const drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  // A duplicate only blanks the description and returns false; the code cell and the typed text
  // are left as they were.
  if (grid_.Check_Code(drug.DrugCode)) {
    forms::MsgBox(QStringLiteral("Can't charge the same Medicine/Supply."), forms::vbInformation,
                  cashentry::kNotification);
    grid_.SetCell(row, col::Description, QString());
    return false;
  }

  grid_.SetCell(row, col::Code, drug.DrugCode);
  grid_.SetCell(row, col::Description, drug.DrugName);
  const CashItemFacts facts{
      drug.DrugCode,         dept, drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut, window_.Patient.PatientType,
      modGlobals::ClientName};
  // The package-rate lambda is called only for a code ending in "P" that the PH/ORVAN rule did not
  // catch. It prices by the admission's RoomClassID.
  grid_.SetCell(row, col::UnitPrice, CashItemPrice(facts, [&] {
                  return core::GetPackageRate(drug.DrugCode.trimmed(), window_.Patient.RoomClassID);
                }));
  grid_.SetCell(row, col::Quantity, QStringLiteral("1"));
  // The quantity was just set to "1", so the amount equals the unit price: a price of 150 gives an
  // amount of 150.
  grid_.SetCell(row, col::Amount, NumberText(grid_.Number(row, col::Quantity) * grid_.Number(row, col::UnitPrice)));
  grid_.SetCell(row, col::Location, location);
  grid_.SetCell(row, col::ARCode, core::GetARCode(dept, QStringLiteral("ERM"), QStringLiteral("1")));
  return priced(row);
}

bool CashEntry::doctorsFee(int row, const QString& text) {
  const charges::DoctorFeeLookUp fee = charges::LookUpDoctorFee(grid_, row, text, [&] {
    return charges::DoctorRateClass(window_.Patient.IDNum, window_.Patient.RoomID, charges::PatientFacts::FromServer());
  });
  switch (fee.outcome) {
    case charges::DoctorFeeLookUp::NotFound:
      return false;
    case charges::DoctorFeeLookUp::NoFeeList:
      // The doctor has no fee list, so the whole line is started again rather than kept
      // half-filled.
      grid_.RestartLine(row);
      return false;
    case charges::DoctorFeeLookUp::Rated:
    case charges::DoctorFeeLookUp::Picked:
    // A list closed without a pick is a fee of 0 (never an earlier one's),
    // which the zero-price check then takes as any unpriced line.
    case charges::DoctorFeeLookUp::NotPicked:
      break;
  }
  grid_.SetCell(row, col::UnitPrice, NumberText(fee.fee));
  // The amount copies the price text itself, since no quantity is written on a doctor line here. A
  // fee of 250 shows 250 in both cells.
  grid_.SetCell(row, col::Amount, grid_.Cell(row, col::UnitPrice));
  return priced(row);
}

bool CashEntry::service(int row, const QString& text) {
  controls::GridEditor& box = *grid_.editor();
  const QString dept = grid_.Department(row);
  CodeSearchComponent& search = charges::LoadedComponent(modGlobals::CodeSearch, "code search");
  search.OtherSectionID = dept;
  if (!search.SearchListing(text.trimmed(), codesearch::OtherRevenue)) return false;
  const codesearch::OtherRevenueRecord item = search.OtherRevenueRecord;
  box.setText(item.ResultCode);
  // The code is already in the editor box when a duplicate is refused, so the box keeps showing it
  // while the step stays.
  if (grid_.Check_Code(item.ResultCode)) {
    forms::MsgBox(QStringLiteral("Can't charge the same service."), forms::vbInformation, cashentry::kNotification);
    return false;
  }
  grid_.SetCell(row, col::Code, item.ResultCode);
  grid_.SetCell(row, col::Description, item.OtherRevenue);
  if (modGlobals::PatientSearch) modGlobals::PatientSearch->Admission.Refresh();

  const QString rateClass = CashServiceRateClass(window_.Patient.RoomID, &core::GetRoomClassification);
  // A class without a rate leaves no price, so no earlier item's price stays on the line.
  const QString price = charges::ServicePrice(item, rateClass, false, [] { return 0.0; }).value_or(QString());
  grid_.SetCell(row, col::UnitPrice, price);
  grid_.SetCell(row, col::ARCode, core::GetARCode(dept, QStringLiteral("ERM"), QStringLiteral("1")));
  grid_.SetCell(row, col::Quantity, QStringLiteral("1"));
  // With no rate, both the price and the amount stay blank. priced then reads the price as 0: it
  // restarts the line while amounts are hidden, and passes it on while they are shown.
  grid_.SetCell(row, col::Amount,
                price.trimmed().isEmpty()
                    ? QString()
                    : NumberText(grid_.Number(row, col::Quantity) * grid_.Number(row, col::UnitPrice)));
  return priced(row);
}

bool CashEntry::priced(int row) {
  // The only line stopped here is a price of 0 or less while amounts are hidden. For example,
  // price 0 with IsShowAmount off is told and restarted, while price 0 with IsShowAmount on moves
  // on.
  if (grid_.Number(row, col::UnitPrice) <= 0 && !modGlobals::IsShowAmount) {
    forms::MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + cashentry::kCrLf +
                      QStringLiteral("Please contact EDP for further assistance."),
                  forms::vbCritical, cashentry::kMessage);
    grid_.RestartLine(row);
    return false;
  }
  return true;
}

// --- Quantity ----------------------------------------------------------------------------

bool CashEntry::QuantityStep(int row, const QString& text) {
  // Oxygen is tested before any number check, because its quantity follows other rules: a reading
  // or any writable quantity.
  if (cashentry::isOxygen(grid_, row)) return oxygen(row, text);
  const double quantity = forms::Val(text);
  // The test for 0 or less comes before the whole-number test, so a quantity of 0 or below is told
  // it must be greater than zero and never reaches the whole-number message.
  if (quantity <= 0) return refuseZero(row);
  // Refuses a fractional quantity such as "2.5"; the box is closed and the cell keeps its old
  // quantity.
  if (!modGlobals::IsDigits(text)) {
    forms::MsgBox(QStringLiteral("You are only allowed to enter whole number for quantity."), forms::vbInformation,
                  cashentry::kNotification);
    grid_.editor()->dismiss();
    return false;
  }
  if (modGlobals::AllowZeroOnHand && core::GetRevenueLocation(grid_.Department(row))) {
    // The stock of the line's own item where the line takes it from, as it stands now.
    const QString location = grid_.Cell(row, col::Location).trimmed();
    const long onHand = core::GetDrugOnHand(grid_.Cell(row, col::Code).trimmed(),
                                            location.isEmpty() ? modGlobals::InventoryLocationID : location);
    // For example, with 3 on hand, a quantity of 5 is told "Remaining stock is: 3". The quantity
    // cell is emptied and the box opens again on it.
    if (quantity > onHand) {
      forms::MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") +
                        QString::number(onHand),
                    forms::vbInformation, cashentry::kNotification);
      grid_.SetCell(row, col::Quantity, QString());
      return reenterQuantity(row);
    }
  }
  // Whole, yet more than the paper prints, alone or in the line's amount.
  if (!charges::LineQuantity(text, grid_.Number(row, col::UnitPrice), modGlobals::IsStat))
    return refuseQuantity(row, text, grid_.Number(row, col::UnitPrice));
  // The base amount is computed before stat, which may replace it with the surcharged one.
  const double amount = quantity * grid_.Number(row, col::UnitPrice);
  grid_.SetCell(row, col::Amount, NumberText(amount));
  grid_.SetCell(row, col::Quantity, text);
  return stat(row, amount);
}

bool CashEntry::refuseZero(int row) {
  forms::MsgBox(QStringLiteral("Quantity should be greater than Zero(0)."), forms::vbInformation,
                cashentry::kNotification);
  return reenterQuantity(row);
}

bool CashEntry::refuseQuantity(int row, const QString& text, double price) {
  const std::optional<QString> most = charges::TooManyText(text, price, modGlobals::IsStat);
  // No most-text means the quantity is not past the most, so it is refused as zero.
  if (!most) return refuseZero(row);
  forms::MsgBox(*most, forms::vbInformation, cashentry::kNotification);
  return reenterQuantity(row);
}

bool CashEntry::oxygen(int row, const QString& text) {
  const int answer =
      forms::MsgBox(QStringLiteral("Is this a PSI Oxygen?"),
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, cashentry::kConfirmation);
  const double price = grid_.Number(row, col::UnitPrice);
  if (answer != forms::vbYes) {
    // Any quantity, 0 and none included, but one the save can write: "1/2" is none.
    if (!charges::WrittenQuantity(text, price, modGlobals::IsStat)) return refuseQuantity(row, text, price);
    grid_.SetCell(row, col::Flag, QStringLiteral("0"));
    cashentry::clearReadings(grid_, row);
    const double amount = forms::Val(text) * price;
    grid_.SetCell(row, col::Amount, NumberText(amount));
    grid_.SetCell(row, col::Quantity, text);
    return stat(row, amount);
  }
  // PSIConsumed is reset before the reading form opens. A form closed without a reading is then
  // charged from 0, never from an earlier line's consumption.
  modGlobals::PSIConsumed = 0;
  // Flag "1" marks the line as charged by a reading while the form fills its reading cells.
  grid_.SetCell(row, col::Flag, QStringLiteral("1"));
  cashentry::clearReadings(grid_, row);
  frmPSIReading& psi = forms::Form<frmPSIReading>::instance();
  psi.Code = grid_.Cell(row, col::Code);
  psi.Description = grid_.Cell(row, col::Description);
  psi.Grid = grid_.grid();
  psi.SelectedRow = qint16(row);
  forms::ShowModal(psi);
  // The charge is computed from the computation type and the consumption the form left in the
  // shared values, at the line's catalogue price.
  const charges::OxygenLine line =
      charges::OxygenCharge(modGlobals::PSIOxygenComputationType, modGlobals::PSIConsumed, price);
  // A consumption is written with the leading blank of a number's text.
  grid_.SetCell(row, col::Quantity, line.reading ? QStringLiteral(" ") + line.quantity : line.quantity);
  // When OxygenCharge reports no reading, the line goes back to a plain one: its flag is set to
  // "0" and its reading cells are blanked.
  if (!line.reading) {
    grid_.SetCell(row, col::Flag, QStringLiteral("0"));
    cashentry::clearReadings(grid_, row);
  }
  grid_.SetCell(row, col::Amount, NumberText(line.amount));
  return stat(row, line.amount);
}

bool CashEntry::reenterQuantity(int row) {
  // The box is closed before the current cell moves, and EnterCell then opens it again on the
  // quantity.
  grid_.editor()->dismiss();
  grid_.grid()->setCurrentCell(row, col::Quantity);
  grid_.EnterCell();
  return false;
}

bool CashEntry::stat(int row, double amount) {
  if (!modGlobals::IsStat) {
    // Without IsStat the marker is blanked, so a line that is entered again never keeps an earlier
    // "Y".
    grid_.SetCell(row, kStatColumn, QString());
    return true;
  }
  const bool yes = charges::AskStatHoliday();
  // The shared StatHoliday keeps the last answer as "Y" or "N", while the line itself keeps only
  // "Y" or blank.
  modGlobals::StatHoliday = yes ? QStringLiteral("Y") : QStringLiteral("N");
  grid_.SetCell(row, kStatColumn, yes ? cashentry::kStat : QString());
  // The surcharge goes onto the amount the caller passed, which for a reading is the reading's
  // charge.
  grid_.SetCell(row, col::Amount, NumberText(charges::WithStatSurcharge(amount, yes)));
  return true;
}

// --- Unit price ----------------------------------------------------------------------------

bool CashEntry::UnitPriceStep(int row, const QString& text) {
  // An oxygen line is charged at its catalogue price, whatever is typed.
  if (cashentry::isOxygen(grid_, row)) return true;
  const double price = forms::Val(text);
  // The line's own earlier Stat/Holiday answer decides the surcharge, not the current IsStat.
  const bool statLine = grid_.Cell(row, kStatColumn) == cashentry::kStat;
  const double quantity = grid_.Number(row, col::Quantity);
  // The amount is computed before the checks, but it is written only once both checks pass.
  const double amount = charges::WithStatSurcharge(price * quantity, statLine);
  if (price <= 0) {
    forms::MsgBox(QStringLiteral("Quantity should be greater than zero(0)."), forms::vbInformation,
                  cashentry::kNotification);
    return false;
  }
  // A price whose amount the save cannot write, or the slip print, is told the most the line takes.
  if (const std::optional<QString> most = charges::TooDearText(price, quantity, statLine)) {
    forms::MsgBox(*most, forms::vbInformation, cashentry::kNotification);
    // On refusal the box shows the cell's current price again, so the text she typed is dropped.
    grid_.editor()->setText(grid_.Cell(row, col::UnitPrice));
    return false;
  }
  grid_.SetCell(row, col::Amount, NumberText(amount));
  // The cell keeps the text as she typed it, while the amount is written as NumberText.
  grid_.SetCell(row, col::UnitPrice, text);
  return true;
}

}  // namespace assessment

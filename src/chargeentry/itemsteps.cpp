/*
 * Connects the charge entry grid's department and item code columns to handlers. Install registers
 * DepartmentStep and ItemStep, and each returns true to let the grid move on or false to keep the
 * cell. ItemStep picks one of three pricing paths by the line's department, and each path that
 * fills a line ends in priced. The admission and room are fetched through the callbacks at each
 * Enter, not stored, and the grid is held by reference, so it must outlive these steps.
 */
#include "chargeentry/itemsteps.h"

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargerules.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/sharedsteps.h"
#include "components/codesearch.h"
#include "components/drugdata.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace charges {

namespace itemsteps {
namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
// Line break placed inside the zero-price message.
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace
}  // namespace itemsteps

ChargeItemSteps::ChargeItemSteps(ChargeEntryGrid& grid, std::function<QString()> admission,
                                 std::function<QString()> room)
    : grid_(grid), admission_(std::move(admission)), room_(std::move(room)) {}

// The lambdas capture this, so this object must live as long as the grid keeps the steps.
void ChargeItemSteps::Install() {
  grid_.SetStep(col::Dept, [this](int row, const QString& text) { return DepartmentStep(row, text); });
  grid_.SetStep(col::Code, [this](int row, const QString& text) { return ItemStep(row, text); });
}

bool ChargeItemSteps::DepartmentStep(int row, const QString& text) {
  const DepartmentChange change = ChangeDepartment(grid_, row, text, DepartmentWords());
  // Only Accepted moves on; Kept closes the edit box, and any other result leaves the editor open
  // on the cell.
  if (change == DepartmentChange::Kept) grid_.editor()->dismiss();
  return change == DepartmentChange::Accepted;
}

bool ChargeItemSteps::ItemStep(int row, const QString& text) {
  const QString dept = grid_.Cell(row, col::Dept);
  if (!grid_.Check_Department(dept)) return true;
  // A department with a revenue location is tested before the "MD" code, so such a department
  // never reaches the doctor path.
  if (core::GetRevenueLocation(dept.trimmed())) return medicineOrSupply(row, text);
  if (dept.trimmed() == QLatin1String("MD")) return doctorsFee(row, text);
  return service(row, text);
}

bool ChargeItemSteps::medicineOrSupply(int row, const QString& text) {
  const QString dept = grid_.Department(row);
  const QString admission = admission_();
  MedicineWords words;
  words.notFoundPicked = QStringLiteral("Item code does not exist!");
  words.inactiveTitleTyped = itemsteps::kNotification;
  words.emptyPickEnds = true;
  // Each refusal returns false, so the cursor stays on the code cell.
  if (!LookUpMedicine(grid_, text, admission, words).found) return false;
  const drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  // A medicine already posted for this admission and department is refused before the
  // duplicate-line check.
  if (core::CheckItemPosted(admission, drug.DrugCode, dept)) return false;
  if (grid_.Check_Code(drug.DrugCode)) {
    forms::MsgBox(QStringLiteral("Can't charge the same Medicine/Supply!"), forms::vbInformation,
                  itemsteps::kNotification);
    // The description filled by the lookup is emptied so the refused item's name does not stay on
    // the line.
    grid_.SetCell(row, col::Description, QString());
    return false;
  }

  // The selling price is chosen from the in-patient and out-patient prices for this admission,
  // with the SupplyRateBasePType setting passed through.
  const double price = ItemSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut, admission,
                                        modGlobals::SettingOn(&core::clsSettings::SupplyRateBasePType));
  WriteMedicineLine(grid_, row, drug, price, core::GetARCode(dept, QStringLiteral("NIC"), QStringLiteral("1")));
  return priced(row);
}

bool ChargeItemSteps::doctorsFee(int row, const QString& text) {
  const DoctorFeeLookUp fee = LookUpDoctorFee(
      grid_, row, text, [&] { return DoctorRateClass(admission_(), room_(), PatientFacts::FromServer()); });
  switch (fee.outcome) {
    case DoctorFeeLookUp::NotFound:
      return false;
    case DoctorFeeLookUp::NoFeeList:
    case DoctorFeeLookUp::NotPicked:
      // The line starts again rather than carry an earlier doctor's fee.
      grid_.RestartLine(row);
      return false;
    case DoctorFeeLookUp::Rated:
    case DoctorFeeLookUp::Picked:
      break;
  }
  // The unit price, amount and item rate all take the same fee text.
  grid_.SetCell(row, col::UnitPrice, NumberText(fee.fee));
  grid_.SetCell(row, col::Amount, grid_.Cell(row, col::UnitPrice));
  grid_.SetCell(row, col::ItemRate, grid_.Cell(row, col::UnitPrice));
  return priced(row);
}

bool ChargeItemSteps::service(int row, const QString& text) {
  controls::GridEditor& box = *grid_.editor();
  const QString dept = grid_.Department(row);
  const QString admission = admission_();
  const QString room = room_();
  CodeSearchComponent& search = LoadedComponent(modGlobals::CodeSearch, "code search");
  search.OtherSectionID = dept;
  if (!search.SearchListing(text.trimmed(), codesearch::OtherRevenue)) return false;
  const codesearch::OtherRevenueRecord item = search.OtherRevenueRecord;
  // The editor shows the resolved code before the posted and duplicate checks, so a refused line
  // still shows which code was found.
  box.setText(item.ResultCode);
  if (core::CheckItemPosted(admission, item.ResultCode, dept)) return false;
  if (grid_.Check_Code(item.ResultCode)) {
    forms::MsgBox(QStringLiteral("Can't charge the same Service!"), forms::vbInformation, itemsteps::kNotification);
    return false;
  }
  // Department and code must be in their cells before ServicePrice may call the HMO lambda, which
  // reads them back from the grid.
  grid_.SetCell(row, col::Code, item.ResultCode);
  grid_.SetCell(row, col::Description, item.OtherRevenue);
  if (modGlobals::PatientSearch) modGlobals::PatientSearch->Admission.Refresh();

  const PatientFacts facts = PatientFacts::FromServer();
  const QString rateClass = ServiceRateClass(
      admission, room, {modGlobals::SettingOn(&core::clsSettings::EnableRRHMORate), modGlobals::ClientName}, facts);
  const std::optional<QString> price = ServicePrice(
      item, rateClass, modGlobals::SettingOn(&core::clsSettings::RRHMORateByRoomClass),
      [&] { return core::GetHMORateByClass(admission, room, grid_.Cell(row, col::Dept), grid_.Cell(row, col::Code)); });
  if (price) {
    grid_.SetCell(row, col::UnitPrice, *price);
  } else {
    forms::MsgBox(QStringLiteral("No rate set for room class ") + rateClass + QStringLiteral("."), forms::vbInformation,
                  itemsteps::kNotification);
    // No price of an earlier item may stay on the line.
    grid_.SetCell(row, col::UnitPrice, QString());
  }
  grid_.SetCell(row, col::ARCode, core::GetARCode(dept, QStringLiteral("NIC"), QStringLiteral("1")));
  grid_.SetCell(row, col::Quantity, QStringLiteral("1"));
  grid_.SetCell(row, col::ItemRate, grid_.Cell(row, col::UnitPrice));
  // Quantity is 1, so a unit price of 250 gives an amount of 250; without a price the amount is
  // left empty as well.
  grid_.SetCell(row, col::Amount,
                price ? NumberText(grid_.Number(row, col::Quantity) * grid_.Number(row, col::UnitPrice)) : QString());
  return priced(row);
}

bool ChargeItemSteps::priced(int row) {
  // A zero or negative price restarts the line only while amounts are hidden; with amounts shown
  // the step still moves on.
  if (grid_.Number(row, col::UnitPrice) <= 0 && !modGlobals::IsShowAmount) {
    forms::MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero. ") + itemsteps::kCrLf +
                      QStringLiteral("Please contact EDP for further assistance."),
                  forms::vbCritical, itemsteps::kMessage);
    grid_.RestartLine(row);
    return false;
  }
  return true;
}

}  // namespace charges

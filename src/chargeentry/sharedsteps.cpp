/*
 * Runs the Enter steps that charge-entry windows share, each working on one row of a
 * ChargeEntryGrid and its editor box. LookUpMedicine resolves a typed or picked code through the
 * drug data component and leaves the found item as that component's current Drug, with its code in
 * the box. The caller then passes that Drug to WriteMedicineLine, so the look-up must come first.
 * ChangeDepartment and LookUpDoctorFee check what was typed and fill or restore the row, and the
 * oxygen pair sets or clears a row's reading cells. State passes through modGlobals and through
 * single form instances.
 */
#include "chargeentry/sharedsteps.h"

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/frmPSIReading.h"
#include "components/codesearch.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace charges {

MedicineLookUp LookUpMedicine(ChargeEntryGrid& grid, const QString& text, const QString& admission,
                              const MedicineWords& words) {
  const QString notification = QStringLiteral("Notification");
  controls::GridEditor& box = *grid.editor();
  const QString location = modGlobals::InventoryLocationID;
  MedicineLookUp result;
  // Only text that Val reads as a number above 0 counts as typed; "0", an empty box or a word
  // opens the picker instead.
  result.typed = forms::Val(text) > 0;
  QString code = text;
  if (!result.typed) {
    // The picker is shown over the editor box, and what it returns replaces the box text even when
    // it is empty.
    code = LoadedComponent(modGlobals::SupplyList, "supply list").ShowList(PickerSource(&box), false, location);
    box.setText(code);
    // Without emptyPickEnds, an empty pick goes on to the search below and is answered with the
    // picked not-found wording.
    if (code.isEmpty() && words.emptyPickEnds) return result;
  }

  drugdata::DrugObject& drug = LoadedComponent(modGlobals::DrugData, "drug data").Drug;
  // Under InventoryRoomClassRate the admission goes with the search, so the drug is looked up with
  // the admission.
  const bool found = modGlobals::SettingOn(&core::clsSettings::InventoryRoomClassRate)
                         ? drug.SearchDrug(code, location, QVariant(), admission)
                         : drug.SearchDrug(code, location);
  if (!found) {
    forms::MsgBox(result.typed ? words.notFoundTyped : words.notFoundPicked, forms::vbInformation, notification);
    return result;
  }
  // A non-zero Status refuses the item. Typed codes always get the fixed inactive text; only
  // picked codes use the window's wording.
  if (drug.Status) {
    forms::MsgBox(result.typed ? QStringLiteral("Record is inactive. Please check build file of items.")
                               : words.inactivePicked,
                  forms::vbExclamation, result.typed ? words.inactiveTitleTyped : words.inactiveTitlePicked);
    return result;
  }
  // The stock check runs only while AllowZeroOnHand is on; then a stock on hand of 0 or below
  // refuses the item.
  if (modGlobals::AllowZeroOnHand && drug.Invent.StockOnHand <= 0) {
    forms::MsgBox(drug.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                  forms::vbCritical, notification);
    grid.grid()->update();
    return result;
  }
  // The box is overwritten with the drug's own code, so later steps read the code as stored rather
  // than as typed.
  box.setText(drug.DrugCode);
  result.found = true;
  return result;
}

void WriteMedicineLine(ChargeEntryGrid& grid, int row, const drugdata::DrugObject& drug, double price,
                       const QString& arCode) {
  grid.SetCell(row, col::Code, drug.DrugCode);
  grid.SetCell(row, col::Description, drug.DrugName);
  grid.SetCell(row, col::Quantity, QStringLiteral("1"));
  grid.SetCell(row, col::UnitPrice, NumberText(price));
  // The amount multiplies the quantity cell just written (1) by the price, so a price of 25.5
  // gives an amount of 25.5.
  grid.SetCell(row, col::Amount, NumberText(grid.Number(row, col::Quantity) * price));
  grid.SetCell(row, col::Location, modGlobals::InventoryLocationID);
  grid.SetCell(row, col::ARCode, arCode);
  // ItemRate copies the formatted UnitPrice text, not the raw double.
  grid.SetCell(row, col::ItemRate, grid.Cell(row, col::UnitPrice));
}

DepartmentChange ChangeDepartment(ChargeEntryGrid& grid, int row, const QString& text, const DepartmentWords& words) {
  // The department is read before it is overwritten, so it can be put back on refusal or on No.
  const QString previous = grid.Cell(row, col::Dept);
  const QString code = words.trimmed ? text.trimmed() : text;
  grid.SetCell(row, col::Dept, code);
  // The check always uses the trimmed code, even when words.trimmed is false and the cell keeps
  // the blanks.
  if (!grid.Check_Department(code.trimmed())) {
    forms::MsgBox(words.unknown, forms::vbInformation, words.unknownTitle);
    // Only trimmed mode restores the earlier department; otherwise the unknown code stays in the
    // cell.
    if (words.trimmed) grid.SetCell(row, col::Dept, previous);
    return DepartmentChange::Unknown;
  }
  const QString description = grid.Cell(row, col::Description);
  // The question is asked only when a different department replaces one that was set and the line
  // holds a description. For example, "PH" changed to "LAB" on a line that shows an item asks; a
  // first department never asks.
  if (!previous.isEmpty() && previous != code && !description.trimmed().isEmpty()) {
    const int answer = forms::MsgBox(QStringLiteral("This will remove ") +
                                         (words.trimmed ? description : description.trimmed()) +
                                         QStringLiteral(".\r\n\r\nAre you sure you want to continue?"),
                                     forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation"));
    if (answer != forms::vbYes) {
      grid.SetCell(row, col::Dept, previous);
      return DepartmentChange::Kept;
    }
    // Yes empties every column from the code column to the last one, leaving the new department in
    // place.
    for (int c = col::Code; c < grid.grid()->Cols(); ++c) grid.SetCell(row, c, QString());
  }
  return DepartmentChange::Accepted;
}

DoctorFeeLookUp LookUpDoctorFee(ChargeEntryGrid& grid, int row, const QString& text,
                                const std::function<QString()>& rateClass) {
  DoctorFeeLookUp result;
  CodeSearchComponent& search = LoadedComponent(modGlobals::CodeSearch, "code search");
  // A cancelled or empty search returns the default outcome NotFound with fee 0.
  if (!search.SearchListing(text, codesearch::Doctors)) return result;
  const codesearch::DoctorRecord doctor = search.DoctorRecord;
  grid.editor()->setText(doctor.ResultCode);
  grid.SetCell(row, col::Code, doctor.ResultCode);
  grid.SetCell(row, col::Description, doctor.Lastname.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
  grid.SetCell(row, col::Quantity, QStringLiteral("1"));

  // rateClass is called only on this path, when the doctor has no bills and amounts are shown.
  if (!core::HasDoctorBills(doctor.ResultCode.trimmed()) && modGlobals::IsShowAmount) {
    result.outcome = DoctorFeeLookUp::Rated;
    result.fee = core::GetDoctorsRate(doctor.ResultCode, rateClass());
    return result;
  }
  // The fee list is a single form instance, given the code and the "Lastname, FirstName" text
  // written just above.
  frmDoctorsFee& fee = forms::Form<frmDoctorsFee>::instance();
  fee.DoctorCode = doctor.ResultCode;
  fee.DoctorName = grid.Cell(row, col::Description);
  if (!fee.SearchRecord()) {
    forms::MsgBox(QStringLiteral("No Record(s) found in the Doctor's Fee table! \r\n") +
                      QStringLiteral("Please contact EDP for further assistance."),
                  forms::vbCritical, QStringLiteral("Message"));
    result.outcome = DoctorFeeLookUp::NoFeeList;
    return result;
  }
  forms::ShowModal(fee);
  // A list closed without a pick has no fee, never an earlier showing's.
  result.outcome = fee.Picked() ? DoctorFeeLookUp::Picked : DoctorFeeLookUp::NotPicked;
  result.fee = fee.Picked() ? fee.SelectedDoctorFee : 0;
  return result;
}

void ShowOxygenReading(ChargeEntryGrid& grid, int row) {
  // PSIConsumed is reset before the dialog, so a dialog closed without a reading leaves 0 rather
  // than an earlier line's value.
  modGlobals::PSIConsumed = 0;
  grid.SetCell(row, col::Flag, QStringLiteral("1"));
  for (int c : {col::InitialReading, col::LastReading, col::Tank}) grid.SetCell(row, c, QString());
  frmPSIReading& psi = forms::Form<frmPSIReading>::instance();
  psi.Code = grid.Cell(row, col::Code);
  psi.Description = grid.Cell(row, col::Description);
  // The dialog is handed the grid itself and the row, narrowed to 16 bits.
  psi.Grid = grid.grid();
  psi.SelectedRow = qint16(row);
  forms::ShowModal(psi);
}

void ClearOxygenReading(ChargeEntryGrid& grid, int row) {
  // The same three cells are emptied as when a reading is shown, but the flag becomes "0".
  grid.SetCell(row, col::Flag, QStringLiteral("0"));
  for (int c : {col::InitialReading, col::LastReading, col::Tank}) grid.SetCell(row, c, QString());
}

}  // namespace charges

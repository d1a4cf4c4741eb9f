/*
 * Builds and drives the pharmacy request entry window, where medicine requests are typed into a
 * grid for the admission shown in the chart window passed to Load. The constructor gives a
 * RequestEntryGrid the medicine layout and one rule per column, so checking and filling a row
 * happens in CodeRule, DosageRule, QuantityRule and StatRule as the nurse leaves each cell. Those
 * rules share modGlobals::DrugData->Drug, which every SearchDrug call reloads, so the order of
 * lookups within a rule matters. Load must run before the rules do, since admission() is empty
 * until it sets the chart. The buttons and the window keys end in cmdMedOption_Click, which saves,
 * closes or deletes the current row.
 */
#include "pharmacy/frmPHEntry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargerules.h"
#include "chart/frmFinal.h"
#include "components/codesearch.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "core/clsSettings.h"
#include "core/lookups_medicines.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "pharmacy/requestentrygrid.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace pharmacy {

namespace frmphentry {
namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kStartPrompt = QStringLiteral("Type Item Code or first four(4) letters of Item Name then press <Enter>.");

// Ten grid columns, eight of them set up at first; the headings cover the first seven, and the
// widths of 1 keep the two carried columns, 7 and 8, all but invisible.
RequestGridLayout MedicineLayout() {
  RequestGridLayout l;
  l.formatString = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |");
  l.initialColumns = 8;
  l.columns = 10;
  // The amount's width follows the settings (Load); 7 and 8 are carried, not shown.
  l.widths = {0, 800, 4900, 800, 1000, -1, 2200, 1, 1, 600};
  // Per-column typing limits: the code column uses the charge entry's item-code length, the
  // quantity column allows 3 characters.
  l.columnLength = {0, charges::kItemCodeLength, 35, 8, 3, 3, 30, 0, 0, 1};
  l.numericColumns = {false, false, false, false, true, true, false, false, false, false};
  l.skipColumns = {0, 0, phcol::Amount, phcol::Generic, phcol::UnitPrice, 0, 0, 0, 0, 0};
  l.completeColumns = {phcol::Code, phcol::Amount, phcol::Quantity, phcol::Dosage};
  l.statColumn = phcol::Stat;
  l.slot5Normal = phcol::UnitPrice;
  l.lastColumn = phcol::Stat;
  l.lastColumnBypass = phcol::Remarks;
  l.prompts = {
      {phcol::Code, QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.")},
      {phcol::Dosage, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
      {phcol::Quantity, QStringLiteral("Type Quantity to request then Press <Enter>.")},
      {phcol::Remarks, QStringLiteral("Type additional remarks and then press <Enter>.")},
      {phcol::Stat, QStringLiteral("Type Y if the medicine is STAT and N if it is Routine and then press <Enter>.")}};
  l.startPrompt = kStartPrompt;
  return l;
}

// Numbers reach the grid and the messages as text in forms::VbText's format, so one value always
// reads the same everywhere.
QString numberText(double value) { return forms::VbText(value); }

}  // namespace
}  // namespace frmphentry

// Picks the unit price in three steps. A company price is used only when company pricing is on,
// the patient has a company account and a price was found; if the lookup came back empty, the
// inside price is used, since the next step needs company pricing off. A typed code with the
// SupplyRateBasePType setting on uses the outside price when the admission ends in 'B'. For
// example, "12345B" gives priceOut, and "12345" gives priceIn.
double RequestPrice(const PriceCase& c) {
  if (c.isCompanyPrice && c.companyAccount && c.companyPrice) return *c.companyPrice;
  if (c.typed && !c.isCompanyPrice && c.supplyRateBasePType && c.admission.trimmed().endsWith(QLatin1Char('B')))
    return c.priceOut;
  return c.priceIn;
}

// An empty text means the item carries neither tag, and CheckHighAlertRefrigerated then shows
// nothing.
QString HighAlertBanner(bool highAlert, bool refrigerated) {
  if (highAlert && refrigerated) return QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
  if (highAlert) return QStringLiteral("ITEM IS TAGGED AS HIGH ALERT!");
  if (refrigerated) return QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!");
  return {};
}

// A patient with no row is not a company account; otherwise the account counts as a company
// account when its AccountNum differs from its HospNum.
bool IsCompanyAccount(const QString& IDNum) {
  auto rs = modGlobals::Conn().Execute(
      QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNum,'') as AccountNum ") +
      QStringLiteral(" From Patient_data..tbpatient ") + QStringLiteral(" Where Idnum = ") + ado::Quote(IDNum));
  if (rs->Eof()) return false;
  return rs->Fields(QStringLiteral("AccountNum")).Value().toString() !=
         rs->Fields(QStringLiteral("HospNum")).Value().toString();
}

}  // namespace pharmacy

using namespace pharmacy;
using namespace pharmacy::frmphentry;

frmPHEntry::frmPHEntry() {
  setObjectName(QStringLiteral("frmPHEntry"));
  setWindowTitle(QStringLiteral("Pharmacy Request Entry"));

  // The four controls passed here are laid out by the shared request window, so they must exist
  // before entry_ is built on them just below.
  LayOutRequestWindow(
      this,
      QStringLiteral("Saved requests appear among the patient's pending requests and the pharmacy is notified. "
                     "Requests the pharmacy has processed move to the list of processed requests."),
      11800, {mshflexEntry, txtEntry, lblMessage, lblNote, cmdMedOption});

  entry_ = new RequestEntryGrid(mshflexEntry, txtEntry, lblMessage, this, MedicineLayout());
  entry_->SetRule(phcol::Code, [this](int row, const QString& text) { return CodeRule(row, text); });
  entry_->SetRule(phcol::Dosage, [this](int row, const QString& text) { return DosageRule(row, text); });
  entry_->SetRule(phcol::Quantity, [this](int row, const QString& text) { return QuantityRule(row, text); });
  // Amount, generic flag and unit price are filled by CodeRule, DosageRule and QuantityRule, so
  // any text left in them is accepted.
  entry_->SetRule(phcol::Amount, [](int, const QString&) { return true; });
  entry_->SetRule(phcol::Generic, [](int, const QString&) { return true; });
  entry_->SetRule(phcol::UnitPrice, [](int, const QString&) { return true; });
  entry_->SetRule(phcol::Stat, [this](int row, const QString& text) { return StatRule(row, text); });
  // The window's delete key goes through the same handler as the delete button (index 2).
  entry_->InstallWindowKeys(this, [this] { cmdMedOption_Click(2); });
  cmdMedOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdMedOption_Click(Index); });
}

frmPHEntry::~frmPHEntry() = default;

// Empty until Load has set the chart, so the rules must not run before Load.
QString frmPHEntry::admission() const { return chart_ ? chart_->txtId->text() : QString(); }

void frmPHEntry::Load(frmFinal& chart, chart::MedicineRequestWay way) {
  chart_ = &chart;
  way_ = way;
  // The caption follows the setting as it stood before this opening's reload.
  cmdMedOption[0]->setText(modGlobals::PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
  // The grid is reset before the settings reload, and Start runs only after the amount width and
  // the quantity skip below reflect the reloaded settings.
  entry_->Init();
  modGlobals::LoadSettings();
  const bool amounts =
      modGlobals::IsShowAmount && !modGlobals::SettingOn(&core::clsSettings::HideCSPHRequestAmt);
  // A width of 0 hides the amount column when amounts are not to be shown or the
  // HideCSPHRequestAmt setting is on.
  mshflexEntry->setColWidth(phcol::Amount, amounts ? 800 : 0);
  // With PHQtyBaseFrequency on, the grid's skip entry 6 points at Quantity, so the quantity the
  // dosage filled in is taken without a stop.
  if (modGlobals::PHQtyBaseFrequency) entry_->SkipColumns[6] = phcol::Quantity;
  entry_->Start();
}

// --- Column rules --------------------------------------------------------------------------

bool frmPHEntry::refuse(const QString& message, int icon) {
  // Used for checks that reject the whole item: the nurse is told why and the row is dropped, not
  // just the cell.
  forms::MsgBox(message, icon, kNotification);
  entry_->DeleteRow();
  return false;
}

std::optional<frmPHEntry::RowStock> frmPHEntry::stockOfRow(int row) {
  const QString code = entry_->Cell(row, phcol::Code).trimmed();
  if (code.isEmpty() || !modGlobals::DrugData) return std::nullopt;
  auto& drug = modGlobals::DrugData->Drug;
  // The lookup reloads the shared Drug record, which CodeRule reads, so CodeRule calls this only
  // after it has stored the price. A code that is not found gives no stock, and callers then skip
  // their stock check.
  if (!drug.SearchDrug(code, QStringLiteral("20"))) return std::nullopt;
  return RowStock{drug.Invent.StockOnHand, drug.DrugName};
}

void frmPHEntry::backTo(int row, int column) {
  txtEntry->dismiss();
  // The grid is moved only when it is not already on the cell; EnterCell then opens the editor
  // again on it, empty.
  if (mshflexEntry->Row() != row || mshflexEntry->Col() != column)
    mshflexEntry->setCurrentCell(row, column);
  entry_->EnterCell();
  txtEntry->clear();
}

void frmPHEntry::showWhole(const QString& code) {
  // The length limit is the nurse's typing; a stored code longer than it is shown whole.
  txtEntry->setMaxLength(32767);
  txtEntry->setText(code);
}

bool frmPHEntry::CodeRule(int row, const QString& text) {
  // "00" is accepted with an empty editor and no lookup.
  if (text.trimmed() == QLatin1String("00")) {
    txtEntry->clear();
    return true;
  }
  // The grid's skip entry 1 is set again on each code, so the cursor passes over the description
  // after a code is taken.
  entry_->SkipColumns[1] = phcol::Description;

  QString code = text;
  bool typed = true;
  // Text whose value is not above zero, such as a name, opens the drug list. The picked code
  // replaces the text, and a cancelled pick (empty) leaves the cell refused.
  if (forms::Val(text) <= 0) {
    code = modGlobals::DrugListByMode->ShowList(txtEntry, false);
    showWhole(code);
    if (code.isEmpty()) return false;
    typed = false;
  }
  const bool byGeneric = modGlobals::Bygeneric;
  auto& drug = modGlobals::DrugData->Drug;
  const QString id = admission();
  const QString stat = entry_->DefaultStat();

  // In generic mode a code found among the generics fills a generic line with zero amount and unit
  // price and a generic flag of "1". The pharmacy prices such a line later.
  if (byGeneric && drug.Generic.Search(code)) {
    // The three checks say why themselves.
    if (core::CheckExamStatus(id, code, QStringLiteral("PH")) || core::CheckExamPosted(id, code, QStringLiteral("PH")) ||
        CheckUnusedMedClearance(code)) {
      entry_->DeleteRow();
      return false;
    }
    entry_->SetCell(row, phcol::Code, code);
    entry_->SetCell(row, phcol::Description,
                    drug.Generic.GenericName + QLatin1Char('(') + drug.Generic.ClassificationName + QLatin1Char(')'));
    entry_->SetCell(row, phcol::Amount, QStringLiteral("0"));
    entry_->SetCell(row, phcol::UnitPrice, QStringLiteral("0"));
    entry_->SetCell(row, phcol::Generic, QStringLiteral("1"));
    entry_->SetCell(row, phcol::Stat, stat);
  } else {
    // With InventoryRoomClassRate on, the search is also given the admission.
    const bool found = modGlobals::SettingOn(&core::clsSettings::InventoryRoomClassRate)
                           ? drug.SearchDrug(code, QStringLiteral("20"), QVariant(), id)
                           : drug.SearchDrug(code, QStringLiteral("20"));
    if (!found) {
      forms::MsgBox(!typed && !byGeneric ? QStringLiteral("Code does not exist.") : QStringLiteral("Code does not exist!"),
                    forms::vbInformation, kNotification);
      return false;
    }
    // Any nonzero status counts as inactive.
    if (drug.Status)
      return refuse(QStringLiteral("Item is inactive. Please check build file of items."), forms::vbExclamation);
    // The stored drug code replaces what was typed, so the duplicate check and the grid compare
    // codes in one form.
    code = drug.DrugCode;
    showWhole(code);
    if (entry_->Check_Code(code))
      return refuse(QStringLiteral("Can't request the same medicine! Please check previous requests."),
                    forms::vbInformation);
    // The three checks below say why themselves.
    if (core::CheckExamStatus(id, code, QStringLiteral("PH")) || core::CheckExamPosted(id, code, QStringLiteral("PH")) ||
        CheckUnusedMedClearance(code)) {
      entry_->DeleteRow();
      return false;
    }
    entry_->SetCell(row, phcol::Code, code);
    entry_->SetCell(row, phcol::Description, modGlobals::AppendDrugDescCharge
                                                 ? drug.DrugName + QLatin1Char(' ') + drug.Description
                                                 : drug.DrugName);
    // Generic mode starts the brand line with dosage PRN (unless NoDefaultDosage is on) and
    // quantity 1. Otherwise the line is flagged as not generic.
    if (byGeneric) {
      if (!modGlobals::SettingOn(&core::clsSettings::NoDefaultDosage))
        entry_->SetCell(row, phcol::Dosage, QStringLiteral("PRN"));
      entry_->SetCell(row, phcol::Quantity, QStringLiteral("1"));
    } else {
      entry_->SetCell(row, phcol::Generic, QStringLiteral("0"));
    }
    entry_->SetCell(row, phcol::Stat, stat);

    PriceCase p;
    p.isCompanyPrice = modGlobals::IsCompanyPrice;
    // The patient lookup runs only with company pricing on, and the price lookup only for a
    // company account.
    p.companyAccount = p.isCompanyPrice && IsCompanyAccount(id);
    if (p.companyAccount) {
      auto rs = modGlobals::Conn().Execute(
          ado::ProcCall(QStringLiteral("Inventory..sp_Get_CompanyPrice"), {code.trimmed(), QStringLiteral("20")}));
      if (!rs->Eof()) {
        LastCompanyPrice = rs->Fields(QStringLiteral("CompanyPrice")).Value().toDouble();
        p.companyPrice = LastCompanyPrice;
      }
    }
    p.typed = typed;
    p.supplyRateBasePType = modGlobals::SettingOn(&core::clsSettings::SupplyRateBasePType);
    p.admission = id;
    p.priceIn = drug.Invent.SellingPriceIn;
    p.priceOut = drug.Invent.SellingPriceOut;
    // Amount and unit price start equal because the quantity is not yet known. QuantityRule and
    // DosageRule recompute the amount from the unit price.
    const QString price = numberText(RequestPrice(p));
    entry_->SetCell(row, phcol::Amount, price);
    entry_->SetCell(row, phcol::UnitPrice, price);
  }

  // A pick from the generic list trusts the list: no stock or tag check.
  if (typed || !byGeneric) {
    // With AllowZeroOnHand set, a drug with nothing on hand is refused and its row dropped.
    if (modGlobals::AllowZeroOnHand) {
      const auto stock = stockOfRow(row);
      if (stock && stock->onHand <= 0)
        return refuse(QStringLiteral("There is no stock left for ") + stock->name +
                          QStringLiteral(". The system can't process the specified item."),
                      forms::vbCritical);
    }
    // CheckHighAlertRefrigerated reads the code from txtEntry, so it relies on showWhole having
    // put the code there.
    if (modGlobals::HighAlert) CheckHighAlertRefrigerated();
  }
  return true;
}

// On a match, the dosage's code and frequency fill the dosage and quantity cells, and the amount
// becomes quantity times unit price. For example, a frequency of 4 at 12.50 gives 50.
bool frmPHEntry::DosageRule(int row, const QString& text) {
  // A dosage code nothing begins with is told in the column's own words, not over the whole list.
  if (!modGlobals::CodeSearch->SearchListing(text, codesearch::Dosages, codesearch::NoMatch::Quiet)) {
    forms::MsgBox(QStringLiteral("Dosage code does not exist!"), forms::vbInformation, kNotification);
    return false;
  }
  // Both are saved before the cells change so that a stock refusal can put the amount back.
  const QString amountBefore = entry_->Cell(row, phcol::Amount);
  const QString quantityBefore = entry_->Cell(row, phcol::Quantity);
  entry_->SetCell(row, phcol::Dosage, modGlobals::CodeSearch->DosageRecord.ResultCode);
  entry_->SetCell(row, phcol::Quantity, modGlobals::CodeSearch->DosageRecord.Frequency);
  entry_->SetCell(row, phcol::Amount,
                  numberText(entry_->Number(row, phcol::Quantity) * entry_->Number(row, phcol::UnitPrice)));
  // When the frequency exceeds the stock on hand, the dosage and quantity are cleared and the
  // cursor goes back to the dosage cell.
  if (modGlobals::AllowZeroOnHand) {
    const auto stock = stockOfRow(row);
    if (stock && entry_->Number(row, phcol::Quantity) > stock->onHand) {
      forms::MsgBox(QStringLiteral("There is no enough stock left for ") + stock->name +
                        QStringLiteral(". Remaining stock is ") + numberText(stock->onHand) +
                        QStringLiteral(". The system can't process the specified item."),
                    forms::vbCritical, kNotification);
      entry_->SetCell(row, phcol::Dosage, QString());
      entry_->SetCell(row, phcol::Quantity, QString());
      // The amount goes back to what it was before this dosage.
      entry_->SetCell(row, phcol::Amount, quantityBefore.isEmpty() ? entry_->Cell(row, phcol::UnitPrice) : amountBefore);
      backTo(row, phcol::Dosage);
      return false;
    }
  }
  return true;
}

// Checks, in order, that the quantity is positive, whole, fits the printed amount and is in stock.
// Only the stock refusal blanks the cell. For example, "2.5" passes the first check and fails the
// second.
bool frmPHEntry::QuantityRule(int row, const QString& text) {
  auto refuseQuantity = [&](const QString& message, bool blank) {
    forms::MsgBox(message, forms::vbInformation, kNotification);
    if (blank) entry_->SetCell(row, phcol::Quantity, QString());
    backTo(row, phcol::Quantity);
    return false;
  };
  const double value = forms::Val(text);
  if (value <= 0) return refuseQuantity(QStringLiteral("Quantity should be greater than zero(0)!"), false);
  if (!modGlobals::IsDigits(text.trimmed()))
    return refuseQuantity(QStringLiteral("You are only allowed to enter whole number for quantity."), false);
  // Whole, yet more than the paper prints in the line's amount.
  if (!charges::LineQuantity(text, entry_->Number(row, phcol::UnitPrice)))
    return refuseQuantity(charges::TooManyText(text, entry_->Number(row, phcol::UnitPrice))
                              .value_or(QStringLiteral("Quantity should be greater than zero(0)!")),
                          false);
  if (modGlobals::AllowZeroOnHand) {
    const auto stock = stockOfRow(row);
    if (stock && value > stock->onHand)
      return refuseQuantity(
          QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + numberText(stock->onHand),
          true);
  }
  // Once accepted, the amount is recomputed, so 3 at 10.00 gives 30.
  entry_->SetCell(row, phcol::Quantity, text);
  entry_->SetCell(row, phcol::Amount,
                  numberText(entry_->Number(row, phcol::Quantity) * entry_->Number(row, phcol::UnitPrice)));
  return true;
}

bool frmPHEntry::StatRule(int row, const QString& text) {
  const QString value = text.trimmed().toUpper();
  // "y", " n " and the like pass, and the cell keeps the text as it was entered.
  if (value == QLatin1String("Y") || value == QLatin1String("N")) {
    entry_->SetCell(row, phcol::Stat, text);
    return true;
  }
  forms::MsgBox(QStringLiteral("Invalid entry! Please enter <Y> STAT and <N> Non STAT."), forms::vbInformation,
                kNotification);
  // A wrong entry puts the default stat back and reopens the cell for another try.
  entry_->SetCell(row, phcol::Stat, entry_->DefaultStat());
  entry_->EnterCell();
  return false;
}

// --- Item checks --------------------------------------------------------------------------------

bool frmPHEntry::CheckUnusedMedClearance(const QString& Code) {
  // Returns true when the item must not be requested. With the setting off, nothing is checked.
  if (!modGlobals::ValidateUnusedMedClearance) return false;
  const QString id = admission().trimmed();
  // The patient's medicine list is refreshed before it is read, so the check sees the latest
  // requests.
  try {
    modGlobals::Conn().Execute(
        ado::ProcCall(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {id}) +
        QLatin1Char(';'));
  } catch (const std::exception& error) {
    // A list that could not be refreshed cannot clear the item.
    modGlobals::ShowErrorMessage(error);
    return true;
  }
  bool failed = false;
  // An item with earlier requests still not given is refused with a message. A check that itself
  // failed refuses the item too, through the returned flag, without this message.
  if (core::Check_NotAdministeredMeds(admission(), Code, 2, &failed)) {
    forms::MsgBox(QStringLiteral("Please administer previously requested medicines before requesting again. ") +
                      QStringLiteral("\r\n") + QStringLiteral("Please check list of medicines for this patient."),
                  forms::vbInformation, kNotification);
    return true;
  }
  return failed;
}

void frmPHEntry::CheckHighAlertRefrigerated() {
  auto rs = modGlobals::Conn().Execute(
      ado::ProcCall(QStringLiteral("Inventory..CheckHAlertRefrigerated"), {txtEntry->text()}));
  // A code unknown to the procedure, or one with neither tag, shows nothing.
  if (rs->Eof()) return;
  const QString banner = HighAlertBanner(ado::ToBool(rs->Fields(QStringLiteral("HighAlert")).Value()),
                                         ado::ToBool(rs->Fields(QStringLiteral("Refrigerated")).Value()));
  if (banner.isEmpty()) return;
  // The shared message window is set up with one OK button and unloaded after closing, so its next
  // user gets it fresh.
  frmMessage& message = forms::Form<frmMessage>::instance();
  message.lblMessage->setText(banner);
  message.cmdOption[0]->hide();
  message.cmdOption[1]->setText(QStringLiteral("OK"));
  forms::ShowModal(message);
  forms::Form<frmMessage>::unload();
}

// --- Buttons ---------------------------------------------------------------------------------

void frmPHEntry::deleteCurrentRow() {
  // A row with no entries is refused before the nurse is asked, and a confirmed delete renumbers
  // the rows after it.
  const int row = mshflexEntry->Row();
  if (!entry_->QualifiedRow(row)) {
    forms::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), forms::vbInformation,
                  kNotification);
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure to delete ") + entry_->Cell(row, phcol::Description) +
                        QLatin1Char('?'),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  entry_->RemoveRowAndRenumber(row);
}

// Index 0 saves, 1 closes and 2 deletes the current row; other indexes do nothing. Every action
// runs inside forms::Trapped.
void frmPHEntry::cmdMedOption_Click(int Index) {
  forms::Trapped([&] {
    switch (Index) {
      case 0:
        SaveRequests();
        break;
      case 1:
        closeWindow();
        break;
      case 2:
        deleteCurrentRow();
        break;
      default:
        break;
    }
  });
}

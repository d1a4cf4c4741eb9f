/*
 * Builds and runs the supply request window. The constructor lays out a RequestEntryGrid with
 * SupplyLayout and binds one rule per column: Code, Quantity and Stat are checked, and the columns
 * CodeRule fills itself accept anything. Load ties the window to a chart and starts the grid.
 * Entering a code runs CodeRule, which looks the item up at kCsrStock, refuses inactive, repeated,
 * pending or posted items, and then fills the row priced at quantity 1. SaveRequests gathers the
 * complete rows, writes them for kCsrRevenue and may print the form. Everything that needs the
 * patient reads chart_, so without it admission() is empty and Save does nothing.
 */
#include "pharmacy/frmCSREntry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargerules.h"
#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/ordersave.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "core/clsSettings.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/requestentrygrid.h"
#include "pharmacy/requestlines.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace pharmacy {

namespace frmcsrentry {
namespace {

// Title of every message box this window raises.
const QString kCsrNotice = QStringLiteral("Notification");
// Stock location passed to every item lookup, to the supply list and to the company price read.
const QString kCsrStock = QStringLiteral("21");
// Revenue code under which lines are checked for pending or posted status, written and printed.
const QString kCsrRevenue = QStringLiteral("CS");
// Serves both as the Code column's prompt and as the prompt shown when the grid starts.
const QString kCsrCodePrompt = QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>.");

// The layout handed to RequestEntryGrid. Its indices come from cscol, and its arrays hold one
// entry per column, nine in all. The format string names only the first seven headings; Load
// captions the Stat column itself.
RequestGridLayout SupplyLayout() {
  using namespace cscol;
  RequestGridLayout l;
  l.formatString = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks ");
  l.initialColumns = 7;
  l.columns = 9;
  // The amount's width follows the settings (Load); the dosage is never used here.
  l.widths = {0, 800, 4900, 0, 1000, -1, 2200, 1, 600};
  l.columnLength = {0, charges::kItemCodeLength, 35, 8, 3, 3, 30, 0, 0};
  l.numericColumns = {false, false, false, false, true, true, false, false, false};
  l.skipColumns = {0, Description, Dosage, Amount, UnitPrice, 0, 0, 0, 0, 0};
  l.completeColumns = {Code, Amount, Quantity};
  l.statColumn = Stat;
  l.slot5Normal = UnitPrice;
  l.lastColumn = Stat;
  l.lastColumnBypass = Remarks;
  l.addRowBelow = 9;
  l.addRowBelowBypass = 7;
  l.hiddenFrom = 7;
  l.prompts = {{Code, kCsrCodePrompt},
               {Dosage, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
               {Quantity, QStringLiteral("Type Quantity to request then Press <Enter>.")},
               {Remarks, QStringLiteral("Type Addition Remarks and then Press <Enter>.")},
               {Stat, QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press "
                                     "<Enter>.")}};
  l.startPrompt = kCsrCodePrompt;
  return l;
}

}  // namespace
}  // namespace frmcsrentry

// Load must come before the modal show so the grid is laid out for this chart. Unloading
// afterwards means the next open builds a fresh, empty window.
void OpenCSREntry(frmFinal& chart) {
  frmCSREntry& w = forms::Form<frmCSREntry>::instance();
  w.Load(chart);
  forms::ShowModal(w);
  forms::Form<frmCSREntry>::unload();
}

}  // namespace pharmacy

using namespace pharmacy;
using namespace pharmacy::frmcsrentry;

frmCSREntry::frmCSREntry() {
  setObjectName(QStringLiteral("frmCSREntry"));
  setWindowTitle(QStringLiteral("Central Supply Request Entry"));

  // Runs before entry_ is built so that the grid wrapper below receives the laid-out grid, editor
  // and message label.
  LayOutRequestWindow(
      this,
      QStringLiteral("Saved requests appear among the patient's pending requests and the central supplies department "
                     "is notified. Requests it has processed move to the list of processed requests."),
      11000, {mshflexEntry, txtEntry, lblMessage, lblNote, cmdMedOption});

  entry_ = new RequestEntryGrid(mshflexEntry, txtEntry, lblMessage, this, SupplyLayout());
  // Accepts any text. It is used for the columns CodeRule fills itself (description, dosage,
  // amount, unit price).
  const auto carried = [](int, const QString&) { return true; };
  entry_->SetRule(cscol::Code, [this](int row, const QString& text) { return CodeRule(row, text); });
  entry_->SetRule(cscol::Description, carried);
  entry_->SetRule(cscol::Dosage, carried);
  entry_->SetRule(cscol::Quantity, [this](int row, const QString& text) { return QuantityRule(row, text); });
  entry_->SetRule(cscol::Amount, carried);
  entry_->SetRule(cscol::UnitPrice, carried);
  entry_->SetRule(cscol::Stat, [this](int row, const QString& text) { return StatRule(row, text); });
  // The window key handler calls Close button index 2, which deletes the current row.
  entry_->InstallWindowKeys(this, [this] { cmdMedOption_Click(2); });
  cmdMedOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdMedOption_Click(Index); });
}

frmCSREntry::~frmCSREntry() = default;

// Empty when no chart was loaded or the chart has since been destroyed, because QPointer then
// reads null.
QString frmCSREntry::admission() const { return chart_ ? chart_->txtId->text() : QString(); }

// The Amount column is 800 twips wide only when amounts are shown and the settings do not hide
// them; otherwise its width of 0 hides it. Start runs last, once the layout and the STAT caption
// are in place.
void frmCSREntry::Load(frmFinal& chart) {
  chart_ = &chart;
  cmdMedOption[0]->setText(modGlobals::PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
  entry_->Init();
  modGlobals::LoadSettings();
  const bool amounts = modGlobals::IsShowAmount && !modGlobals::SettingOn(&core::clsSettings::HideCSPHRequestAmt);
  mshflexEntry->setColWidth(cscol::Amount, amounts ? 800 : 0);
  mshflexEntry->setTextMatrix(0, cscol::Stat, QStringLiteral("STAT"));
  entry_->Start();
}

// --- Column rules --------------------------------------------------------------------------

bool frmCSREntry::refuse(const QString& message, int icon) {
  // Shows why the item cannot be requested, deletes its row and fails the rule.
  forms::MsgBox(message, icon, kCsrNotice);
  entry_->DeleteRow();
  return false;
}

// Puts the nurse back in the given cell with an empty editor so she types the value again. The
// cell is moved only when it is not already current.
void frmCSREntry::backTo(int row, int column) {
  txtEntry->dismiss();
  if (mshflexEntry->Row() != row || mshflexEntry->Col() != column) mshflexEntry->setCurrentCell(row, column);
  entry_->EnterCell();
  txtEntry->clear();
}

// Builds the PriceCase for RequestPrice from the item looked up last. The company price is read
// only when company pricing is on and the admission is a company account. LastCompanyPrice changes
// only when that read returns a row.
double frmCSREntry::price(const QString& code) {
  const auto& drug = modGlobals::DrugData->Drug;
  PriceCase p;
  p.admission = admission();
  p.priceIn = drug.Invent.SellingPriceIn;
  p.priceOut = drug.Invent.SellingPriceOut;
  p.supplyRateBasePType = modGlobals::SettingOn(&core::clsSettings::SupplyRateBasePType);
  if (modGlobals::IsCompanyPrice && IsCompanyAccount(p.admission)) {
    auto rs = modGlobals::Conn().Execute(
        ado::ProcCall(QStringLiteral("Inventory..sp_Get_CompanyPrice"), {code.trimmed(), kCsrStock}));
    if (!rs->Eof()) {
      LastCompanyPrice = rs->Fields(QStringLiteral("CompanyPrice")).Value().toDouble();
      p.isCompanyPrice = p.companyAccount = true;
      p.companyPrice = LastCompanyPrice;
    }
  }
  // Supplies are priced by the kind of stay whether typed or picked.
  p.typed = true;
  return RequestPrice(p);
}

// Works out the code, looks it up, refuses the item if it cannot be requested, then fills the
// row's description, amount, unit price, quantity 1 and default STAT.
bool frmCSREntry::CodeRule(int row, const QString& text) {
  if (entry_->Cell(row, cscol::Code).isEmpty()) entry_->SetCell(row, cscol::Code, text);
  auto& drug = modGlobals::DrugData->Drug;
  const QString id = admission();
  // A text with a nonzero numeric value is taken as a typed code: "1234" is looked up directly,
  // while "GAUZ" gives 0 and opens the supply list searched by that text. An empty pick from the
  // list fails the rule and leaves the row in place.
  const bool typed = forms::Val(text) != 0;
  QString code = text;
  if (!typed) {
    code = modGlobals::SupplyList->ShowList(text, false, kCsrStock);
    // Raised to the line edit's default maximum before setText, so that a long code is not cut
    // short.
    txtEntry->setMaxLength(32767);
    txtEntry->setText(code);
    if (code.isEmpty()) return false;
  }
  const bool found = modGlobals::SettingOn(&core::clsSettings::InventoryRoomClassRate)
                         ? drug.SearchDrug(code, kCsrStock, QVariant(), id)
                         : drug.SearchDrug(code, kCsrStock);
  if (!found) {
    forms::MsgBox(QStringLiteral("Code does not exist."), forms::vbInformation, kCsrNotice);
    return false;
  }
  if (drug.Status)
    return refuse(typed ? QStringLiteral("Record is inactive. Please check build of items.")
                        : QStringLiteral("Record is inactive. Please check build file of items."),
                  forms::vbExclamation);
  // The found item's own code replaces what was typed, so the duplicate check and the cells use
  // the stored form.
  code = drug.DrugCode;
  txtEntry->setMaxLength(32767);
  txtEntry->setText(code);
  // True when another row already holds this code.
  if (entry_->Check_Code(code))
    return refuse(typed ? QStringLiteral("Can't request the same supply.") : QStringLiteral("Can't Request the Same Supply."),
                  forms::vbInformation);
  // Both checks say why themselves.
  if (core::CheckExamStatus(id, code, kCsrRevenue) || core::CheckExamPosted(id, code, kCsrRevenue)) {
    // The row goes without a message of its own here.
    entry_->DeleteRow();
    return false;
  }
  const QString name = drug.DrugName;
  const double stock = drug.Invent.StockOnHand;
  entry_->SetCell(row, cscol::Code, code);
  entry_->SetCell(row, cscol::Description,
                  modGlobals::AppendDrugDescCharge ? name + QLatin1Char(' ') + drug.Description : name);
  // Amount and UnitPrice start equal because quantity starts at 1; QuantityRule multiplies them
  // later.
  const QString unitPrice = forms::VbText(price(code));
  entry_->SetCell(row, cscol::Amount, unitPrice);
  entry_->SetCell(row, cscol::UnitPrice, unitPrice);
  entry_->SetCell(row, cscol::Quantity, QStringLiteral("1"));
  entry_->SetCell(row, cscol::Stat, entry_->DefaultStat());
  // When AllowZeroOnHand is set, an item with stock on hand of 0 or less is refused. The row is
  // deleted even though it was already filled.
  if (modGlobals::AllowZeroOnHand && stock <= 0)
    return refuse(QStringLiteral("There is no stock left for ") + name +
                      QStringLiteral(". The system can't process the specified item."),
                  forms::vbCritical);
  return true;
}

bool frmCSREntry::QuantityRule(int row, const QString& text) {
  // Shows the message and sends the nurse back to Quantity. It blanks the cell only when asked to,
  // which happens only for the stock failure.
  auto refuseQuantity = [&](const QString& message, bool blank) {
    forms::MsgBox(message, forms::vbInformation, kCsrNotice);
    if (blank) entry_->SetCell(row, cscol::Quantity, QString());
    backTo(row, cscol::Quantity);
    return false;
  };
  // The checks run in order. "abc" or "0" gives Val 0 and the zero message. "2.5" passes Val but
  // fails the whole-number test. Only then come the printable-amount limit and the stock.
  const double value = forms::Val(text);
  if (value == 0) return refuseQuantity(QStringLiteral("Quantity should be greater than zero(0)."), false);
  if (!modGlobals::IsDigits(text.trimmed()))
    return refuseQuantity(QStringLiteral("You are only allowed to enter whole number for quantity."), false);
  // Whole, yet more than the paper prints in the line's amount.
  if (!charges::LineQuantity(text, entry_->Number(row, cscol::UnitPrice)))
    return refuseQuantity(charges::TooManyText(text, entry_->Number(row, cscol::UnitPrice))
                              .value_or(QStringLiteral("Quantity should be greater than zero(0).")),
                          false);
  if (modGlobals::AllowZeroOnHand) {
    // The stock of this row's own item, not of the item looked up last.
    auto& drug = modGlobals::DrugData->Drug;
    const QString code = entry_->Cell(row, cscol::Code).trimmed();
    if (!code.isEmpty() && drug.SearchDrug(code, kCsrStock) && value > drug.Invent.StockOnHand)
      return refuseQuantity(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") +
                                forms::VbText(drug.Invent.StockOnHand),
                            true);
  }
  // For example, 3 of an item priced 12.50 stores an amount of 37.5, formatted by VbText.
  entry_->SetCell(row, cscol::Quantity, text);
  entry_->SetCell(row, cscol::Amount,
                  forms::VbText(entry_->Number(row, cscol::Quantity) * entry_->Number(row, cscol::UnitPrice)));
  return true;
}

// Accepts y or n in any case, with spaces around it, and stores it in upper case. Anything else
// restores the default and reopens the cell.
bool frmCSREntry::StatRule(int row, const QString& text) {
  const QString value = text.trimmed().toUpper();
  if (value == QLatin1String("Y") || value == QLatin1String("N")) {
    entry_->SetCell(row, cscol::Stat, value);
    return true;
  }
  forms::MsgBox(QStringLiteral("Invalid entry. Please Enter <Y> STAT and <N> Non STAT."), forms::vbInformation,
                kCsrNotice);
  entry_->SetCell(row, cscol::Stat, entry_->DefaultStat());
  entry_->EnterCell();
  return false;
}

// --- Buttons ---------------------------------------------------------------------------------

bool frmCSREntry::SaveRequests() {
  // Without a chart there is nothing to save. The request gates run first, then the grid checks,
  // then the doctor and user prompts, and only then the write.
  if (!chart_) return false;
  frmFinal& chart = *chart_;
  if (!RequestGatesPass(chart, kCsrRevenue)) return false;
  // Row 1 having no description means nothing was entered at all.
  if (entry_->Cell(1, cscol::Description).isEmpty()) {
    forms::MsgBox(QStringLiteral("Please enter supplies to request."), forms::vbInformation, kCsrNotice);
    return false;
  }
  // The first described row without a quantity stops the save; nothing is written.
  for (int r = 1; r < mshflexEntry->Rows(); ++r) {
    const QString description = entry_->Cell(r, cscol::Description);
    if (!description.isEmpty() && entry_->Cell(r, cscol::Quantity).isEmpty()) {
      forms::MsgBox(QStringLiteral("Please enter quantity to request for ") + description + QLatin1Char('.'),
                    forms::vbInformation, kCsrNotice);
      txtEntry->dismiss();
      txtEntry->clear();
      return false;
    }
  }
  chart::AskRequestingDoctor(chart);
  if (!ValidateRequestingUser(QStringLiteral("You entered invalid user information. Entered request(s) will not be "
                                             "saved. ") +
                              QStringLiteral("\r\n") + QStringLiteral("Do you want to save the request(s)?")))
    return false;

  // Only rows CompleteRow accepts are gathered; the others are skipped silently.
  QList<RequestRow> rows;
  for (int r = 1; r < mshflexEntry->Rows(); ++r) {
    if (!entry_->CompleteRow(r)) continue;
    RequestRow row;
    row.code = entry_->Cell(r, cscol::Code);
    row.amount = entry_->Cell(r, cscol::Amount);
    row.quantity = entry_->Cell(r, cscol::Quantity);
    row.remarks = entry_->Cell(r, cscol::Remarks);
    row.description = entry_->Cell(r, cscol::Description);
    // Supplies carry no generic name, so every row is written with "0".
    row.generic = QStringLiteral("0");
    row.stat = entry_->Cell(r, cscol::Stat).trimmed();
    rows << row;
  }
  // On failure the window stays open with the rows still in it.
  if (!WriteRequestLines(chart, kCsrRevenue, rows, false, [&] { return chart::SupplyRequestCashBasis(chart); }))
    return false;
  if (modGlobals::PrintPHCSRequest) PrintRequestFormOf(chart, kCsrRevenue, QStringLiteral("CSSR REQUEST FORM"));
  // A programmatic close is not spontaneous, so closeEvent does not ask about losing rows.
  close();
  return true;
}

// A row that is not qualified cannot be deleted. A qualified one goes only after a Yes, and the
// rows below are renumbered.
void frmCSREntry::deleteCurrentRow() {
  const int row = mshflexEntry->Row();
  if (!entry_->QualifiedRow(row)) {
    forms::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), forms::vbInformation,
                  kCsrNotice);
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure to delete ") + entry_->Cell(row, cscol::Description) +
                        QLatin1Char('?'),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  entry_->RemoveRowAndRenumber(row);
}

void frmCSREntry::cmdMedOption_Click(int Index) {
  // Errors raised by any of the three actions are caught by Trapped. 0 saves, 1 closes unless
  // keepRows says stay, and 2 deletes.
  forms::Trapped([&] {
    if (Index == 0) SaveRequests();
    if (Index == 1 && !keepRows()) close();
    if (Index == 2) deleteCurrentRow();
  });
}

bool frmCSREntry::keepRows() {
  // True means keep the window open: rows were entered and the answer was not Yes. An empty grid
  // closes without asking.
  return !entry_->Cell(1, cscol::Description).isEmpty() &&
         forms::MsgBox(QStringLiteral("You will lose entered requests. Do you want to close the window?"),
                       forms::vbYesNo | forms::vbExclamation, QStringLiteral("Confirmation")) != forms::vbYes;
}

void frmCSREntry::keyPressEvent(QKeyEvent* event) {
  // Esc goes through the Close button, so it asks the same question.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    cmdMedOption_Click(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmCSREntry::closeEvent(QCloseEvent* event) {
  // Only the user's own close (the close box) asks; close() called by the code goes straight
  // through.
  if (event->spontaneous() && keepRows()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

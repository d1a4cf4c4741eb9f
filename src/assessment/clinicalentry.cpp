/*
 * Carries out the Enter steps of the clinical assessment's grid through the window's Entry(), five
 * columns in all, and supplies the rules those steps price by. The item step tries a stock-keeping
 * department's medicines first, then "MD" doctors, then other revenue and, for a department with a
 * catalogue of its own, that catalogue. Items found through other revenue, an exam or a pharmacy
 * or supply catalogue pass through remarksAndPrice, which asks for the line's remarks and specimen
 * before the zero-price check. Quantities are routed by "OX", "LB" or any other department, and
 * each accepted quantity ends in statStep.
 */
#include "assessment/clinicalentry.h"

#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

#include "assessment/assessmentframe.h"
#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmClinicalAssessmentRemarks.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargerules.h"
#include "chargeentry/quantitysteps.h"
#include "chargeentry/sharedsteps.h"
#include "components/codesearch.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace assessment {

namespace clinicalentry {
namespace {

namespace col = charges::col;
using charges::NumberText;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kMessage = QStringLiteral("Message");
const QString kCrLf = QStringLiteral("\r\n");
// Shared by CatalogueOf for every exam department and by examItem's duplicate refusal.
const QString kSameExam = QStringLiteral("Can't charge the same exam.");

void tell(const QString& text, int icon = forms::vbInformation, const QString& title = kNotification) {
  forms::MsgBox(text, icon, title);
}

// True only on Yes; closing the box or answering No both count as no.
bool ask(const QString& text, int style = forms::vbYesNo | forms::vbQuestion, const QString& title = kConfirmation) {
  return forms::MsgBox(text, style, title) == forms::vbYes;
}

// What an exam record of any catalogue gives the line.
struct ExamFound {
  QString code;
  QString description;
  // Empty when the rate letter has no rate, so the line then gets no price and the zero-price
  // check takes it.
  std::optional<QString> rate;
};

// Each kind reads the record its own search filled. A kind with no case here throws
// UnknownListKind rather than returning an empty exam.
ExamFound examRecord(const CodeSearchComponent& search, int kind, const QString& letter) {
  switch (kind) {
    case codesearch::LabExams:
      return {search.LabExamRecord.ResultCode, search.LabExamRecord.LabExam, search.LabExamRecord.Rate(letter)};
    case codesearch::XrayExams:
      return {search.XrayExamRecord.ResultCode, search.XrayExamRecord.XrayExam, search.XrayExamRecord.Rate(letter)};
    case codesearch::UltrasoundExams:
      return {search.UltrasoundRecord.ResultCode, search.UltrasoundRecord.UltraExam,
              search.UltrasoundRecord.Rate(letter)};
    case codesearch::CTExams:
      return {search.CTExamRecord.ResultCode, search.CTExamRecord.CTExam, search.CTExamRecord.Rate(letter)};
    case codesearch::HSExams:
      return {search.HSExamRecord.ResultCode, search.HSExamRecord.HSExam, search.HSExamRecord.Rate(letter)};
    case codesearch::NuclearExams:
      return {search.NuclearExamRecord.ResultCode, search.NuclearExamRecord.NuclearExam,
              search.NuclearExamRecord.Rate(letter)};
    case codesearch::PTExams:
      return {search.PTExamRecord.ResultCode, search.PTExamRecord.PTExam, search.PTExamRecord.Rate(letter)};
    case codesearch::RTSExams:
      return {search.RTSExamRecord.ResultCode, search.RTSExamRecord.RTSExam, search.RTSExamRecord.Rate(letter)};
    default:
      throw codesearch::UnknownListKind(kind);
  }
}

bool isDepartment(const charges::ChargeEntryGrid& grid, int row, const char* code) {
  return grid.Department(row) == QLatin1String(code);
}

}  // namespace
}  // namespace clinicalentry

using charges::NumberText;
namespace col = charges::col;

// --- The rules ---------------------------------------------------------------------------

double StrictNumber(const QString& text) {
  // The whole trimmed text must parse, so "12abc" reads 0 and " 7 " reads 7.
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

QString StatAmount(double quantity, double price) {
  // The surcharge is 30 % per unit, rounded through NumberText, then multiplied by the quantity.
  // For example, quantity 2 at price 150 gives a surcharge of 45, so 300 + 90 = "390".
  const double surcharge = StrictNumber(NumberText(price * 0.3));
  return NumberText(StrictNumber(NumberText(price * quantity)) + StrictNumber(NumberText(quantity * surcharge)));
}

// For example, an amount of 200 becomes 200 + 60 = "260".
QString StatOnAmount(double amount) { return NumberText(amount + StrictNumber(NumberText(amount * 0.3))); }

OxygenReading OxygenByReading(int consumed, const QString& unitPrice) {
  OxygenReading reading;
  // Zero or no consumption leaves the quantity blank; otherwise it gets a leading blank, as in "
  // 250".
  reading.quantity = consumed > 0 ? QStringLiteral(" ") + QString::number(consumed) : QString();
  // Below 100 the line is charged one unit price, as its text stands. At 100 or more it is charged
  // per hundred: 250 at "80" gives 80 × 2.5 = "200".
  reading.amount = consumed < 100 ? unitPrice : NumberText(forms::Val(unitPrice) * (consumed / 100.0));
  return reading;
}

AmountEntry EnterAmount(const QString& typed, const QString& quantityCell, const QString& priceCell) {
  AmountEntry entry;
  const double typedAmount = forms::Val(typed);
  const double quantity = forms::Val(quantityCell);
  const double price = forms::Val(priceCell);
  // A typed amount of 0 or less, or text that reads as no number, is NotPositive, and nothing else
  // is computed.
  if (typedAmount <= 0) {
    entry.outcome = AmountEntry::NotPositive;
    return entry;
  }
  // An amount the save cannot write, or the slip print, is past the most.
  if (!charges::AmountFits(typedAmount)) {
    entry.outcome = AmountEntry::PastMost;
    return entry;
  }
  const QString cents = QStringLiteral("#####.##");
  const double amount = forms::Val(forms::Format(typedAmount, cents));
  // With no price, the minimum is the amount itself, so any positive amount passes. For example,
  // quantity 2 at price 75 sets a minimum of 150: a typed 140 is BelowMinimum and is given back as
  // "150".
  const double minimum = price == 0 ? amount : StrictNumber(forms::Format(price * quantity, cents));
  if (amount < 0 || amount < minimum) {
    entry.outcome = AmountEntry::BelowMinimum;
    entry.amount = NumberText(quantity * price);
    return entry;
  }
  entry.amount = NumberText(typedAmount);
  // A line with no price takes its price from the amount: 300 over a quantity of 3 gives "100". A
  // quantity of 0 leaves the price untouched.
  if (StrictNumber(priceCell) == 0 && quantity != 0) entry.price = NumberText(typedAmount / quantity);
  return entry;
}

QString RateLetter(const QString& admission, const QString& roomClass) {
  // Any out-patient number is rated by "A", whatever the room; everyone else is rated by the
  // room's class.
  return core::IsOutPatientNumber(admission) ? QStringLiteral("A") : roomClass;
}

ClinicalCatalogue CatalogueOf(const QString& department) {
  struct Exam {
    const char* dept;
    int kind;
  };
  // Eight exam departments, each searched in its own list; "PA" is searched in the RTS exams.
  static const Exam kExams[] = {{"LB", codesearch::LabExams},        {"XR", codesearch::XrayExams},
                                {"US", codesearch::UltrasoundExams}, {"CT", codesearch::CTExams},
                                {"HS", codesearch::HSExams},         {"NU", codesearch::NuclearExams},
                                {"PT", codesearch::PTExams},         {"PA", codesearch::RTSExams}};
  for (const Exam& e : kExams)
    if (department == QLatin1String(e.dept)) return {ClinicalCatalogue::Exam, e.kind, clinicalentry::kSameExam};
  if (department == QLatin1String("PH"))
    return {ClinicalCatalogue::Pharmacy, 0, QStringLiteral("Can't charge the same item!")};
  if (department == QLatin1String("CS"))
    return {ClinicalCatalogue::Supply, 0, QStringLiteral("Can't charge the same item.")};
  // Any other department gets a default-built catalogue, with no kind and no duplicate message.
  return {};
}

QString ClinicalRemarksText(const QString& typed) {
  QString text = typed.trimmed();
  // Trimming runs first, so only inner line breaks become spaces. "a'b\r\nc" becomes "a`b  c",
  // with one space for each break.
  text.replace(QLatin1Char('\''), QLatin1Char('`'));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// --- The steps ------------------------------------------------------------------------------

ClinicalEntry::ClinicalEntry(AssessmentFrame& window) : window_(window) {}

void ClinicalEntry::Install() {
  charges::ChargeEntryGrid& grid = window_.Entry();
  grid.SetStep(col::Dept, [this](int row, const QString& text) { return DepartmentStep(row, text); });
  grid.SetStep(col::Code, [this](int row, const QString& text) { return ItemStep(row, text); });
  grid.SetStep(col::Quantity, [this](int row, const QString& text) { return QuantityStep(row, text); });
  grid.SetStep(col::UnitPrice, [this](int row, const QString& text) { return UnitPriceStep(row, text); });
  // Unlike the cash grid, the amount column has its own step here.
  grid.SetStep(col::Amount, [this](int row, const QString& text) { return AmountStep(row, text); });
  // The lambda captures the grid by reference, so the reach of the editor is judged again for each
  // row, by that row's department.
  grid.editor()->lastEditableColumn = [&grid](int row) { return LastColumn(grid.Department(row)); };
}

int ClinicalEntry::LastColumn(const QString& department) {
  // An "MD" line always reaches the unit price, where the doctor's fee is typed; other lines reach
  // it only under IsAllowEditAmount.
  return department == QLatin1String("MD") || modGlobals::IsAllowEditAmount ? int(col::UnitPrice) : int(col::Quantity);
}

// Both values are read from the window's boxes at each call, so a look-up always uses what the
// boxes show now.
QString ClinicalEntry::admission() const { return window_.txtId->text(); }
QString ClinicalEntry::room() const { return window_.txtRoom->text(); }

bool ClinicalEntry::refuseHidden() {
  // The box is hidden, not dismissed; the refusals that go through here leave the cell as it was.
  window_.txtEntry->hide();
  return false;
}

// --- Department ---------------------------------------------------------------------------------

bool ClinicalEntry::DepartmentStep(int row, const QString& text) {
  charges::DepartmentWords words;
  words.unknown = QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
  const charges::DepartmentChange change = charges::ChangeDepartment(window_.Entry(), row, text, words);
  // A Kept department hides the box; only an Accepted one moves on.
  if (change == charges::DepartmentChange::Kept) return refuseHidden();
  return change == charges::DepartmentChange::Accepted;
}

// --- Item ------------------------------------------------------------------------------------------

bool ClinicalEntry::ItemStep(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // A department that fails Check_Department moves on with no look-up, as in the cash grid.
  if (!grid.Check_Department(grid.Cell(row, col::Dept))) return true;
  const QString dept = grid.Department(row);
  // A revenue location is tested before "MD", so a stock-keeping department never reaches the
  // doctor search.
  if (core::GetRevenueLocation(dept)) return inventoryItem(row, text);
  if (dept == QLatin1String("MD")) return doctor(row, text);
  return catalogueItem(row, text);
}

bool ClinicalEntry::inventoryItem(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  const QString location = modGlobals::InventoryLocationID;
  charges::MedicineWords words;
  words.notFoundTyped = words.notFoundPicked = QStringLiteral("Code does not exist.");
  if (!charges::LookUpMedicine(grid, text, admission(), words).found) return false;
  const drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  if (grid.Check_Code(drug.DrugCode)) {
    clinicalentry::tell(QStringLiteral("Can't charge the same medicine/supply."));
    grid.SetCell(row, col::Description, QString());
    return false;
  }
  grid.SetCell(row, col::Code, drug.DrugCode);
  grid.SetCell(row, col::Description, drug.DrugName);
  // The code is read back from the cell, trimmed, so a padded code still shows its package "P".
  const QString code = grid.Cell(row, col::Code).trimmed();
  QString price;
  // A package is rated by the shared RoomClassID, not by the room in the window's box.
  if (code.endsWith(QLatin1Char('P')))
    price = core::GetPackageRate(code, modGlobals::RoomClassID);
  else
    price = NumberText(charges::ItemSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut, admission(),
                                                 modGlobals::SettingOn(&core::clsSettings::SupplyRateBasePType)));
  // This rule is applied last, so under ORVAN a "PH" item gets its out-patient price even when it
  // is a package.
  if (grid.Department(row) == QLatin1String("PH") && modGlobals::ClientName == QLatin1String("ORVAN"))
    price = NumberText(drug.Invent.SellingPriceOut);
  grid.SetCell(row, col::UnitPrice, price);
  grid.SetCell(row, col::Amount, NumberText(grid.Number(row, col::Quantity) * grid.Number(row, col::UnitPrice)));
  grid.SetCell(row, col::Location, location);
  // Clinical lines carry no AR code; the cell is blanked so that none from an earlier item stays.
  grid.SetCell(row, col::ARCode, QString());
  grid.SetCell(row, col::Quantity, QStringLiteral("1"));
  return priced(row);
}

bool ClinicalEntry::doctor(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  CodeSearchComponent& search = charges::LoadedComponent(modGlobals::CodeSearch, "code search");
  if (!search.SearchListing(text, codesearch::Doctors)) return false;
  const codesearch::DoctorRecord found = search.DoctorRecord;
  // The box shows the doctor's code, so the cell and the box agree when the step moves on.
  window_.txtEntry->setText(found.ResultCode);
  grid.SetCell(row, col::Code, found.ResultCode);
  grid.SetCell(row, col::Description, found.Lastname.trimmed() + QStringLiteral(", ") + found.FirstName.trimmed());
  // The fee is typed in the unit price next; no price check until then.
  grid.SetCell(row, col::UnitPrice, QStringLiteral("0"));
  return true;
}

bool ClinicalEntry::catalogueItem(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  controls::GridEditor& box = *window_.txtEntry;
  const QString dept = grid.Department(row);
  CodeSearchComponent& search = charges::LoadedComponent(modGlobals::CodeSearch, "code search");
  search.OtherSectionID = dept;
  const QString roomClass = core::GetRoomClassification(room());
  // The rate letter is worked out once and used by every catalogue this step may search.
  const QString letter = RateLetter(admission(), roomClass);

  const ClinicalCatalogue catalogue = CatalogueOf(dept);
  // A department with a catalogue of its own is searched there next: a text
  // that no other revenue item begins with is no news to the nurse yet.
  const codesearch::NoMatch noMatch =
      catalogue.source == ClinicalCatalogue::None ? codesearch::NoMatch::ShowCatalogue : codesearch::NoMatch::Quiet;
  if (search.SearchListing(text.trimmed(), codesearch::OtherRevenue, noMatch)) {
    const codesearch::OtherRevenueRecord item = search.OtherRevenueRecord;
    box.setText(item.ResultCode);
    // The duplicate check reads the box, which has just been set to the found code.
    if (grid.Check_Code(box.text())) {
      clinicalentry::tell(QStringLiteral("Can't charge the same service."));
      return false;
    }
    grid.SetCell(row, col::Code, item.ResultCode);
    grid.SetCell(row, col::Description, item.OtherRevenue);
    if (modGlobals::PatientSearch) modGlobals::PatientSearch->Admission.Refresh();
    // A letter without a rate leaves no price of an earlier item on the line.
    grid.SetCell(row, col::UnitPrice, item.Rate(letter).value_or(QString()));
    return remarksAndPrice(row, true);
  }

  // Reached only when other revenue found nothing; a department with a catalogue of its own is
  // searched there.
  switch (catalogue.source) {
    case ClinicalCatalogue::Exam:
      return examItem(row, catalogue.kind, text, letter);
    case ClinicalCatalogue::Pharmacy:
    case ClinicalCatalogue::Supply:
      return drugItem(row, catalogue, text);
    case ClinicalCatalogue::None:
      break;
  }
  // Nothing was found and no catalogue is left. The line goes on unfilled, so the remarks are
  // asked for the typed code, and priced judges whatever price the line holds.
  return remarksAndPrice(row, false);
}

bool ClinicalEntry::examItem(int row, int kind, const QString& text, const QString& letter) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // The component was already loaded by catalogueItem, so it is used here without another load
  // check.
  CodeSearchComponent& search = *modGlobals::CodeSearch;
  if (!search.SearchListing(text.trimmed(), kind)) return false;
  const clinicalentry::ExamFound exam = clinicalentry::examRecord(search, kind, letter);
  window_.txtEntry->setText(exam.code);
  if (grid.Check_Code(exam.code)) {
    clinicalentry::tell(clinicalentry::kSameExam);
    return false;
  }
  grid.SetCell(row, col::Description, exam.description);
  grid.SetCell(row, col::Code, exam.code);
  grid.SetCell(row, col::UnitPrice, exam.rate.value_or(QString()));
  // The question is asked only for X-ray, and it is asked before the rate is looked at. For
  // example, a rate of 500 becomes 600 when she answers Yes.
  if (kind == codesearch::XrayExams &&
      clinicalentry::ask(QStringLiteral("Use Portable Machine?"), forms::vbYesNo | forms::vbInformation,
                         clinicalentry::kMessage) &&
      !grid.Cell(row, col::UnitPrice).trimmed().isEmpty()) {
    // The portable machine costs its 100 on a rate only: no rate stays no price.
    grid.SetCell(row, col::UnitPrice, NumberText(grid.Number(row, col::UnitPrice) + 100));
  }
  return remarksAndPrice(row, true);
}

bool ClinicalEntry::drugItem(int row, const ClinicalCatalogue& catalogue, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  controls::GridEditor& box = *window_.txtEntry;
  QString code = text;
  const QString supplies = QStringLiteral("21");
  if (catalogue.source == ClinicalCatalogue::Supply) {
    // A supply goes through the supply list first, and what the list returns is the code that is
    // searched and shown.
    code = charges::LoadedComponent(modGlobals::SupplyList, "supply list").ShowList(code, false, supplies);
    box.setText(code);
  }
  drugdata::DrugObject& drug = charges::LoadedComponent(modGlobals::DrugData, "drug data").Drug;
  const bool found =
      catalogue.source == ClinicalCatalogue::Supply ? drug.SearchDrug(code, supplies) : drug.SearchDrug(code);
  if (!found) {
    clinicalentry::tell(QStringLiteral("Code does not exist."));
    return false;
  }
  // A non-zero Status counts as inactive, and the line stays without any of the item's cells
  // filled.
  if (drug.Status) {
    clinicalentry::tell(QStringLiteral("Record is inactive. Please check build file of items."), forms::vbExclamation,
                        clinicalentry::kMessage);
    return false;
  }
  // The box is given the catalogue's own code, which may differ from the text she typed.
  box.setText(drug.DrugCode);
  if (grid.Check_Code(drug.DrugCode)) {
    clinicalentry::tell(catalogue.duplicateMessage);
    return false;
  }
  grid.SetCell(row, col::Description, drug.DrugName);
  grid.SetCell(row, col::Code, drug.DrugCode);
  grid.SetCell(
      row, col::UnitPrice,
      NumberText(charges::ItemSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut, admission(),
                                           modGlobals::SettingOn(&core::clsSettings::SupplyRateBasePType))));
  return remarksAndPrice(row, true);
}

bool ClinicalEntry::remarksAndPrice(int row, bool filled) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // A found item starts at quantity 1 with no AR code, so the amount below equals its price; an
  // unfound line keeps its cells.
  if (filled) {
    grid.SetCell(row, col::ARCode, QString());
    grid.SetCell(row, col::Quantity, QStringLiteral("1"));
  }
  grid.SetCell(row, col::Amount, NumberText(grid.Number(row, col::Quantity) * grid.Number(row, col::UnitPrice)));
  // The typed code names the line when no catalogue put one in its cell.
  const QString code = grid.Cell(row, col::Code).trimmed();
  frmClinicalAssessmentRemarks& remarks = forms::Form<frmClinicalAssessmentRemarks>::instance();
  remarks.ExamID = code.isEmpty() ? window_.txtEntry->text().trimmed() : code;
  remarks.DeptID = grid.Department(row);
  // The remarks form reports through the shared ClinAssessSpecimen and ClinAssessRemarks, which
  // are copied into the line right after it closes.
  forms::ShowModal(remarks);
  grid.SetCell(row, clinical_col::Specimen, modGlobals::ClinAssessSpecimen);
  grid.SetCell(row, clinical_col::Remarks, modGlobals::ClinAssessRemarks);
  return priced(row);
}

bool ClinicalEntry::priced(int row) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // Unlike the cash grid, there is no exception while amounts are shown: any price of 0 or less
  // restarts the line.
  if (grid.Number(row, col::UnitPrice) > 0) return true;
  clinicalentry::tell(QStringLiteral("Record(s) indicate that the amount of the item is zero. ") +
                          clinicalentry::kCrLf + QStringLiteral("Please contact EDP for further assistance."),
                      forms::vbCritical, clinicalentry::kMessage);
  grid.RestartLine(row);
  return false;
}

// --- Quantity --------------------------------------------------------------------------------------

bool ClinicalEntry::QuantityStep(int row, const QString& text) {
  const charges::ChargeEntryGrid& grid = window_.Entry();
  // "OX" is tested before "LB", and every other department shares one path.
  if (clinicalentry::isDepartment(grid, row, "OX")) return oxygenQuantity(row, text);
  if (clinicalentry::isDepartment(grid, row, "LB")) return labQuantity(row, text);
  return otherQuantity(row, text);
}

bool ClinicalEntry::oxygenQuantity(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  const bool reading = clinicalentry::ask(QStringLiteral("Is this a PSI Oxygen?"),
                                          forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
  if (!reading) {
    // Any quantity, but one the save can write and the paper print: "1/2" is none.
    if (!charges::WrittenQuantity(text, StrictNumber(grid.Cell(row, col::UnitPrice)), modGlobals::IsStat))
      return refuseQuantity(text, StrictNumber(grid.Cell(row, col::UnitPrice)));
    // A plain quantity drops any reading the line held before.
    charges::ClearOxygenReading(grid, row);
    grid.SetCell(row, col::Amount, NumberText(forms::Val(text) * StrictNumber(grid.Cell(row, col::UnitPrice))));
    grid.SetCell(row, col::Quantity, text);
    return statStep(row);
  }
  // Opens the reading, whose consumption is read back from the shared PSIConsumed.
  charges::ShowOxygenReading(grid, row);
  const OxygenReading charge = OxygenByReading(modGlobals::PSIConsumed, grid.Cell(row, col::UnitPrice));
  grid.SetCell(row, col::Quantity, charge.quantity);
  grid.SetCell(row, col::Amount, charge.amount);
  // The reading's amount is passed on, so statStep surcharges it instead of recomputing quantity
  // times price.
  return statStep(row, forms::Val(charge.amount));
}

bool ClinicalEntry::refuseQuantity(const QString& text, double price) {
  // With no most-text the quantity is not past the most, so it gets the zero message.
  clinicalentry::tell(charges::TooManyText(text, price, modGlobals::IsStat)
                          .value_or(QStringLiteral("Quantity should be greater than zero(0)!")));
  return refuseHidden();
}

bool ClinicalEntry::labQuantity(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  const double most = core::GetLabMaxQty(grid.Cell(row, col::Code).trimmed());
  const double quantity = forms::Val(text);
  const double price = StrictNumber(grid.Cell(row, col::UnitPrice));
  const auto outOfRange = [this](double most) {
    clinicalentry::tell(QStringLiteral("Quantity should be > 0 and <= ") + QStringLiteral(" ") + NumberText(most) +
                        QStringLiteral("!"));
    return refuseHidden();
  };
  // The range check comes first: with a most of 5, "6" and "0" both get the range message before
  // any whole-number check.
  if (quantity <= 0 || quantity > most) return outOfRange(most);
  if (!modGlobals::IsDigits(text)) {
    clinicalentry::tell(QStringLiteral("You are only allowed to enter whole number for quantity."));
    return refuseHidden();
  }
  // Within the exam's most, yet more than the paper prints: the lesser most is hers.
  if (!charges::LineQuantity(text, price, modGlobals::IsStat))
    return outOfRange(std::min(most, charges::MostQuantity(price, modGlobals::IsStat)));
  grid.SetCell(row, col::Amount, NumberText(quantity * price));
  grid.SetCell(row, col::Quantity, text);
  return statStep(row);
}

bool ClinicalEntry::otherQuantity(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  const double quantity = forms::Val(text);
  const auto zero = [this] {
    clinicalentry::tell(QStringLiteral("Quantity should be greater than zero(0)!"));
    return refuseHidden();
  };
  if (quantity <= 0) return zero();
  if (!modGlobals::IsDigits(text)) {
    clinicalentry::tell(QStringLiteral("You are only allowed to enter whole number for quantity."));
    return refuseHidden();
  }
  // Whole, yet more than the paper prints, alone or in the line's amount.
  if (!charges::LineQuantity(text, StrictNumber(grid.Cell(row, col::UnitPrice)), modGlobals::IsStat))
    return refuseQuantity(text, StrictNumber(grid.Cell(row, col::UnitPrice)));
  if (core::GetRevenueLocation(grid.Department(row)) && modGlobals::AllowZeroOnHand) {
    // The stock of the line's own item, whatever was looked up since.
    const QString location = grid.Cell(row, col::Location).trimmed();
    const long onHand = core::GetDrugOnHand(grid.Cell(row, col::Code).trimmed(),
                                            location.isEmpty() ? modGlobals::InventoryLocationID : location);
    if (quantity > onHand) {
      clinicalentry::tell(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") +
                          QString::number(onHand));
      grid.SetCell(row, col::Quantity, QString());
      // The box is dismissed and opened again on the emptied quantity, rather than hidden.
      window_.txtEntry->dismiss();
      window_.mshflexEntry->setCurrentCell(row, col::Quantity);
      grid.EnterCell();
      return false;
    }
  }
  grid.SetCell(row, col::Amount, NumberText(quantity * StrictNumber(grid.Cell(row, col::UnitPrice))));
  grid.SetCell(row, col::Quantity, text);
  return statStep(row);
}

bool ClinicalEntry::statStep(int row, std::optional<double> readingAmount) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // Without IsStat the Stat column and the amount are left exactly as the quantity step wrote
  // them.
  if (!modGlobals::IsStat) return true;
  const bool stat = charges::AskStatHoliday();
  modGlobals::StatHoliday = stat ? QStringLiteral("Y") : QStringLiteral("N");
  // The clinical line keeps "Y" or "N", and UnitPriceStep later takes only "Y" as a Stat line.
  grid.SetCell(row, clinical_col::Stat, modGlobals::StatHoliday);
  if (readingAmount) {
    // A reading's amount stands; Stat/Holiday adds its 30 % to it.
    if (stat) grid.SetCell(row, col::Amount, StatOnAmount(*readingAmount));
    return true;
  }
  const double quantity = StrictNumber(grid.Cell(row, col::Quantity));
  const double price = StrictNumber(grid.Cell(row, col::UnitPrice));
  // Recomputed from the cells the quantity step has just written, with StatAmount's per-unit
  // surcharge.
  grid.SetCell(row, col::Amount, stat ? StatAmount(quantity, price) : NumberText(quantity * price));
  return true;
}

// --- Unit price and amount -------------------------------------------------------------------------

bool ClinicalEntry::UnitPriceStep(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // An oxygen line keeps the price its reading was charged by.
  if (clinicalentry::isDepartment(grid, row, "OX")) return true;
  const double price = forms::Val(text);
  const double quantity = StrictNumber(grid.Cell(row, col::Quantity));
  // The line's own Stat/Holiday answer decides the surcharge on an edited price.
  const bool statLine = grid.Cell(row, clinical_col::Stat) == QLatin1String("Y");
  const QString amount = statLine ? StatAmount(quantity, price) : NumberText(quantity * price);
  if (price <= 0) {
    clinicalentry::tell(QStringLiteral("Quantity should be greater than zero(0)."));
    return false;
  }
  // A price whose amount the save cannot write, or the slip print, is told the most the line takes.
  std::optional<QString> most = charges::TooDearText(price, quantity, statLine);
  // The amount is also checked as the save's money column would read it. Text that column cannot
  // read, or a value past the most, is told the most unit price this line takes.
  const std::optional<double> written = charges::ColumnNumber(amount, engine::NumberKind::Money);
  if (!most && (!written || !charges::AmountFits(*written)))
    most = charges::MostText(QStringLiteral("Unit Price"), charges::MostUnitPrice(quantity, statLine));
  if (most) {
    clinicalentry::tell(*most);
    // On refusal the box shows the cell's current price again.
    window_.txtEntry->setText(grid.Cell(row, col::UnitPrice));
    return false;
  }
  grid.SetCell(row, col::UnitPrice, text);
  grid.SetCell(row, col::Amount, amount);
  return true;
}

bool ClinicalEntry::AmountStep(int row, const QString& text) {
  charges::ChargeEntryGrid& grid = window_.Entry();
  // An oxygen line keeps its amount whatever is typed, and the step moves on.
  if (clinicalentry::isDepartment(grid, row, "OX")) return true;
  const AmountEntry entry = EnterAmount(text, grid.Cell(row, col::Quantity), grid.Cell(row, col::UnitPrice));
  switch (entry.outcome) {
    case AmountEntry::NotPositive:
      clinicalentry::tell(QStringLiteral("Amount should be greater than zero(0)!"));
      return false;
    case AmountEntry::PastMost:
      clinicalentry::tell(charges::AmountMostText());
      window_.txtEntry->setText(grid.Cell(row, col::Amount));
      return false;
    case AmountEntry::BelowMinimum:
      clinicalentry::tell(QStringLiteral("Total amount should be greater than or equal to QTY * Unit Price!"));
      // The minimum is put into both the box and the cell, so the line is left holding quantity
      // times price.
      window_.txtEntry->setText(entry.amount);
      grid.SetCell(row, col::Amount, entry.amount);
      return false;
    case AmountEntry::Accepted:
      break;
  }
  grid.SetCell(row, col::Amount, entry.amount);
  // A price is written only when EnterAmount derived one, that is, when the line had no price.
  if (entry.price) grid.SetCell(row, col::UnitPrice, *entry.price);
  return true;
}

}  // namespace assessment

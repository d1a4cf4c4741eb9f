/*
 * Builds the pharmacy transcription notes window, where a nurse enters medicines to transcribe for
 * the chart's admission. OpenTranscription calls Load, which copies the patient header from the
 * chart and then prepares the entry grid. A RequestEntryGrid drives that grid using the layout
 * below, plus one rule per column: CodeRule, DosageRule and QuantityRule check what was typed and
 * fill the row's hidden price, amount and generic cells. Save takes a new assessment number from
 * the counter table and writes each complete row through a stored procedure, all in one
 * transaction, then closes the window.
 */
#include "pharmacy/frmTranscription.h"

#include <QGridLayout>
#include <QGroupBox>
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
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "platform/controls/textarea.h"
#include "core/clsSettings.h"
#include "core/modGlobals.h"
#include "pharmacy/frmTranscriptionStatus.h"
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

namespace frmtranscription {
namespace {

// Title of every notification box this file shows.
const QString kTrNotice = QStringLiteral("Notification");

// The grid setup handed to RequestEntryGrid: nine columns, each width left at -1 until setWidths
// replaces it. Per-column text lengths and a numeric flag (the fifth and sixth slots) go in slot
// order.
RequestGridLayout TranscriptionLayout() {
  using namespace trcol;
  RequestGridLayout l;
  l.formatString = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |");
  l.initialColumns = 8;
  l.columns = 9;
  l.widths = QVector<int>(9, -1);  // computed from the grid's width at opening
  l.columnLength = {0, charges::kItemCodeLength, 35, 8, 3, 3, 30, 0, 0};
  l.numericColumns = {false, false, false, false, true, true, false, false, false};
  // Slot 1 becomes the description with the first code.
  l.skipColumns = {0, 0, Amount, 0, 0, 0, 0, 0, 0, 0};
  // SaveTranscription sends only rows that entry_->CompleteRow accepts, and these are the columns
  // listed for that check.
  l.completeColumns = {Code, Amount, Quantity, Dosage};
  l.statColumn = -1;
  l.slot5Normal = 0;
  l.lastColumn = Remarks;
  l.lastColumnBypass = Remarks;
  l.addRowBelow = 7;
  l.addRowBelowBypass = 7;
  l.hiddenFrom = 7;
  l.prompts = {{Code, QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.")},
               {Dosage, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
               {Quantity, QStringLiteral("Type Quantity to request then Press <Enter>.")},
               {Remarks, QStringLiteral("Type Addition Remarks and then Press <Enter>.")}};
  l.startPrompt = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");
  l.dropApostrophe = false;
  l.boxNeedsDescription = false;
  return l;
}

}  // namespace
}  // namespace frmtranscription

// Load runs before ShowModal so the header and grid are filled when the window appears; the shared
// instance is unloaded once the modal window returns.
void OpenTranscription(frmFinal& chart) {
  frmTranscription& w = forms::Form<frmTranscription>::instance();
  w.Load(chart);
  forms::ShowModal(w);
  forms::Form<frmTranscription>::unload();
}

}  // namespace pharmacy

using namespace pharmacy;

frmTranscription::frmTranscription() {
  setObjectName(QStringLiteral("frmTranscription"));
  setWindowTitle(QStringLiteral("PHARMACY TRANSCRIPTION NOTES"));

  auto* header = forms::Frame(this, QStringLiteral("fraPatient"));
  QGridLayout* grid = forms::HeaderGrid(header);
  auto box = [&](int row, int column, const char* caption, const char* name) {
    QLineEdit* b = forms::ReadOnlyBox(header, QString::fromLatin1(name));
    forms::AddLabelled(grid, row, column, QString::fromLatin1(caption), b);
    return b;
  };
  txtPatient = box(0, 0, "Patient Name", "txtPatient");
  txtPno = box(0, 2, "Hospital #", "txtPno");
  txtId = box(0, 4, "Admission #", "txtId");
  txtAccount = box(1, 0, "Account #", "txtAccount");
  txtDateAdmitted = box(1, 2, "ADM Date", "txtDateAdmitted");
  txtRoom = box(1, 4, "Room #", "txtRoom");
  txtDiagnosis = box(2, 0, "Diagnosis", "txtDiagnosis");
  txtDoctor1 = box(2, 2, "Admitting Dr.", "txtDoctor1");
  txtDoctor2 = box(2, 4, "Attending Dr.", "txtDoctor2");
  txtStatus = box(3, 0, "Status", "txtStatus");
  txtSex = box(3, 2, "Sex", "txtSex");
  txtAge = box(3, 4, "Age", "txtAge");
  txtAssessment = box(4, 0, "Assessment #", "txtAssessment");
  // The header grid has six layout columns: label columns 0, 2 and 4 get no minimum or stretch,
  // and the first value column stretches widest (3 against 2).
  const int minimum[] = {0, 260, 0, 200, 0, 200};
  const int stretch[] = {0, 3, 0, 2, 0, 2};
  forms::SetColumns(grid, minimum, stretch);

  mshflexEntry = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexEntry"));
  mshflexEntry->setMinimumHeight(240);
  txtEntry = new controls::GridEditor(mshflexEntry);
  auto* instructions = forms::Frame(this, QStringLiteral("fraInstructions"), QStringLiteral("Instructions"));
  lblMessage = forms::Bold(forms::Label(instructions, QString(), QStringLiteral("lblMessage")));
  lblMessage->setWordWrap(true);
  (new QVBoxLayout(instructions))->addWidget(lblMessage);
  cmdMedOption.add(0, forms::Button(this, QString(), QStringLiteral("&Save")));
  cmdMedOption.add(1, forms::Button(this, QString(), QStringLiteral("&Close")));
  cmdMedOption.add(2, forms::Button(this, QString(), QStringLiteral("&Delete")));
  // None of the three buttons auto-defaults, so Enter typed in the grid editor presses no button.
  for (int i = 0; i < 3; ++i) cmdMedOption[i]->setAutoDefault(false);
  cmdListTranscription = forms::Button(this, QStringLiteral("cmdListTranscription"),
                                       QStringLiteral("List of Pending Transcription Notes"));
  cmdListTranscription->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(mshflexEntry, 1);
  layout->addWidget(instructions);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdListTranscription);
  buttons->addStretch(1);
  // The row shows Save, Delete, Close, whereas the control array indexes them 0, 2, 1;
  // cmdMedOption_Click dispatches by index.
  buttons->addLayout(forms::ButtonRow({cmdMedOption[0], cmdMedOption[2], cmdMedOption[1]}));
  layout->addLayout(buttons);
  resize(forms::TwipsToPixels(12000), forms::TwipsToPixels(7800));

  // Code, Dosage and Quantity have real checks. Amount, Generic and UnitPrice accept any text,
  // because CodeRule and the other rules fill them.
  entry_ = new RequestEntryGrid(mshflexEntry, txtEntry, lblMessage, this, frmtranscription::TranscriptionLayout());
  const auto carried = [](int, const QString&) { return true; };
  entry_->SetRule(trcol::Code, [this](int row, const QString& text) { return CodeRule(row, text); });
  entry_->SetRule(trcol::Dosage, [this](int row, const QString& text) { return DosageRule(row, text); });
  entry_->SetRule(trcol::Quantity, [this](int row, const QString& text) { return QuantityRule(row, text); });
  entry_->SetRule(trcol::Amount, carried);
  entry_->SetRule(trcol::Generic, carried);
  entry_->SetRule(trcol::UnitPrice, carried);
  // The window key passed here deletes the current row, run inside Trapped like the buttons.
  entry_->InstallWindowKeys(this, [this] { forms::Trapped([this] { DeleteRow(mshflexEntry->Row()); }); });
  cmdMedOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdMedOption_Click(Index); });
  forms::On(cmdListTranscription, &QPushButton::clicked, this, [this] {
    frmTranscriptionStatus& status = forms::Form<frmTranscriptionStatus>::instance();
    // The pending list uses the chart's admission number while a chart is set, otherwise the
    // header box.
    status.Load(chart_ ? chart_->txtId->text() : txtId->text());
    forms::ShowModal(status);
    forms::Form<frmTranscriptionStatus>::unload();
  });
}

frmTranscription::~frmTranscription() = default;

// The header is copied first; entry_->Init then runs before setWidths, and Start only after the
// widths are set.
void frmTranscription::Load(frmFinal& chart) {
  chart_ = &chart;
  txtPatient->setText(chart.PatientName);
  txtPno->setText(chart.txtPno->text());
  txtId->setText(chart.txtId->text());
  txtAccount->setText(modGlobals::PatientSearch ? modGlobals::PatientSearch->PatientMaster.Account.AccountNumber
                                                : QString());
  txtDateAdmitted->setText(chart.txtDateAdmitted->text());
  txtRoom->setText(chart.txtRoom->text());
  txtDiagnosis->setText(chart.txtADMDiagnosis->toPlainText());
  txtDoctor1->setText(chart.txtDoctor1->text());
  txtDoctor2->setText(chart.txtDoctor2->text());
  txtStatus->setText(chart.txtStatus->text());
  txtSex->setText(chart.txtSex->text());
  txtAge->setText(chart.txtAge->text());
  txtAssessment->clear();
  entry_->Init();
  setWidths();
  entry_->Start();
}

void frmTranscription::setWidths() {
  using namespace trcol;
  // Activating the layout gives the grid its real width before the widths are derived from it.
  if (layout()) layout()->activate();
  controls::FlexGrid& g = *mshflexEntry;
  // The widths follow the grid's own width, in this order.
  const int formatDosage = g.ColWidth(Dosage);
  g.setColWidth(Quantity, forms::PixelsToTwips(g.width()) / 11);
  g.setColWidth(Number, formatDosage / 3 + 50);
  g.setColWidth(Code, g.ColWidth(Number) + 500);
  g.setColWidth(Description, g.ColWidth(Code) * 4);
  g.setColWidth(Dosage, g.ColWidth(Number) + 500);
  // Amount, Generic and UnitPrice are shrunk to 1 twip, so they stay in the grid but show nothing.
  g.setColWidth(Amount, 1);
  g.setColWidth(Remarks, g.ColWidth(Quantity) * 2 + 500);
  g.setColWidth(Generic, 1);
  g.setColWidth(UnitPrice, 1);
}

// --- Column rules --------------------------------------------------------------------------

bool frmTranscription::Check_Code(const QString& Code) const {
  const QString code = Code.trimmed();
  const int current = mshflexEntry->Row();
  // True when another row already holds the code. The loop stops before the grid's last row and
  // skips the current row.
  for (int r = 1; r < mshflexEntry->Rows() - 1; ++r)
    if (r != current && entry_->Cell(r, trcol::Code).trimmed() == code) return true;
  return false;
}

bool frmTranscription::CodeRule(int row, const QString& text) {
  using namespace frmtranscription;
  const QString typed = text.trimmed();
  // "00" empties the box and is accepted without any look-up.
  if (typed == QLatin1String("00")) {
    txtEntry->clear();
    return true;
  }
  // Once a code is handled, skip slot 1 changes from Amount to Description.
  entry_->SkipColumns[1] = trcol::Description;
  QString code = typed;
  // Any text whose Val is 0, such as "PARA" or an empty box, opens the drug list instead of being
  // used as a code; "123" is looked up directly. An empty pick refuses the cell.
  const bool picked = forms::Val(typed) == 0;
  if (picked) {
    code = modGlobals::DrugListByMode->ShowList(txtEntry, false);
    txtEntry->setMaxLength(32767);
    txtEntry->setText(code);
    if (code.isEmpty()) return false;
  }
  auto& drug = modGlobals::DrugData->Drug;
  const bool byGeneric = modGlobals::Bygeneric;
  // In generic mode a generic hit fills the description as name plus classification, prices the
  // row at 0 and sets Generic to "1". This path skips the duplicate check.
  if (byGeneric && drug.Generic.Search(code)) {
    entry_->SetCell(row, trcol::Code, txtEntry->text());
    entry_->SetCell(row, trcol::Description,
                    drug.Generic.GenericName + QLatin1Char('(') + drug.Generic.ClassificationName + QLatin1Char(')'));
    entry_->SetCell(row, trcol::Amount, QStringLiteral("0"));
    entry_->SetCell(row, trcol::UnitPrice, QStringLiteral("0"));
    entry_->SetCell(row, trcol::Generic, QStringLiteral("1"));
    return true;
  }
  if (!drug.SearchDrug(code)) {
    forms::MsgBox(QStringLiteral("Code does not exist!"), forms::vbInformation, kTrNotice);
    return false;
  }
  // A non-zero Status refuses the item as inactive; only the wording of the message depends on
  // pick and mode.
  if (drug.Status) {
    forms::MsgBox(picked && byGeneric ? QStringLiteral("Record is inactive. Please check build file of items.")
                                      : QStringLiteral("Record is inactive. Please check build of items."),
                  forms::vbInformation, kTrNotice);
    return false;
  }
  txtEntry->setMaxLength(32767);
  txtEntry->setText(drug.DrugCode);
  // The duplicate check runs on the resolved drug code, so a name picked from the list is caught
  // as well as a typed code.
  if (Check_Code(drug.DrugCode)) {
    forms::MsgBox(QStringLiteral("Can't request the same medicine!"), forms::vbInformation, kTrNotice);
    txtEntry->clear();
    return false;
  }
  // The selling price goes into both Amount and UnitPrice, so with the default quantity 1 the
  // amount equals the price.
  const QString price = forms::VbText(drug.Invent.SellingPriceIn);
  entry_->SetCell(row, trcol::Code, drug.DrugCode);
  entry_->SetCell(row, trcol::Description, drug.DrugName);
  entry_->SetCell(row, trcol::Amount, price);
  entry_->SetCell(row, trcol::UnitPrice, price);
  // Generic mode also fills quantity 1 and dosage PRN, unless the NoDefaultDosage setting is on.
  // Otherwise the row is marked non-generic.
  if (byGeneric) {
    if (!modGlobals::SettingOn(&core::clsSettings::NoDefaultDosage))
      entry_->SetCell(row, trcol::Dosage, QStringLiteral("PRN"));
    entry_->SetCell(row, trcol::Quantity, QStringLiteral("1"));
  } else {
    entry_->SetCell(row, trcol::Generic, QStringLiteral("0"));
  }
  return true;
}

bool frmTranscription::DosageRule(int row, const QString& text) {
  // A dosage code nothing begins with is told in the column's own words, not over the whole list.
  if (!modGlobals::CodeSearch->SearchListing(text, codesearch::Dosages, codesearch::NoMatch::Quiet)) {
    forms::MsgBox(QStringLiteral("Dosage code does not exist!"), forms::vbInformation, frmtranscription::kTrNotice);
    return false;
  }
  // The dosage code and its frequency fill Dosage and Quantity.
  entry_->SetCell(row, trcol::Dosage, modGlobals::CodeSearch->DosageRecord.ResultCode);
  entry_->SetCell(row, trcol::Quantity, modGlobals::CodeSearch->DosageRecord.Frequency);
  // A quantity taken from the frequency prices the row as a typed one does.
  entry_->SetCell(row, trcol::Amount,
                  forms::VbText(entry_->Number(row, trcol::UnitPrice) * entry_->Number(row, trcol::Quantity)));
  return true;
}

bool frmTranscription::QuantityRule(int row, const QString& text) {
  // The cell's text is the quantity the save sends: "1/2" or "1.." is no number it can write, and
  // the request form prints none past the most a line takes.
  const double price = entry_->Number(row, trcol::UnitPrice);
  // No value means the quantity is refused. TooManyText gives the message when the quantity
  // exceeds the line limit; otherwise the zero message is shown.
  const std::optional<double> quantity = charges::LineQuantity(text, price);
  if (!quantity) {
    forms::MsgBox(
        charges::TooManyText(text, price).value_or(QStringLiteral("Quantity should be greater than zero(0)!")),
        forms::vbInformation, frmtranscription::kTrNotice);
    return false;
  }
  // The quantity keeps the text as typed, while the amount uses the parsed number. Example: price
  // 12.5 and quantity "2" give 25.
  entry_->SetCell(row, trcol::Quantity, text);
  entry_->SetCell(row, trcol::Amount, forms::VbText(price * *quantity));
  return true;
}

// --- Rows ------------------------------------------------------------------------------------

void frmTranscription::renumber() {
  // Column 0 becomes 1 to Rows()-1 again after rows are removed.
  for (int r = 1; r < mshflexEntry->Rows(); ++r) mshflexEntry->setTextMatrix(r, 0, QString::number(r));
}

void frmTranscription::DeleteRow(int Row) {
  // Row 1 is only blanked from Code through UnitPrice, never removed, so the grid keeps an entry
  // row. Any other row is removed and RowCounter lowered to match.
  if (Row < 1 || Row >= mshflexEntry->Rows()) return;
  if (Row == 1) {
    for (int c = 1; c <= trcol::UnitPrice; ++c) mshflexEntry->setTextMatrix(1, c, QString());
  } else {
    txtEntry->dismiss();
    mshflexEntry->RemoveItem(Row);
    --entry_->RowCounter;
  }
  txtEntry->dismiss();
  // Afterwards the cursor moves to the last row's Code cell and EnterCell runs again.
  mshflexEntry->setCurrentCell(mshflexEntry->Rows() - 1, trcol::Code);
  entry_->EnterCell();
}

void frmTranscription::deleteWithQuestion() {
  const int row = mshflexEntry->Row();
  // A row the grid does not count as qualified cannot be deleted, and the nurse is told so.
  if (!entry_->QualifiedRow(row)) {
    forms::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), forms::vbInformation,
                  frmtranscription::kTrNotice);
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure to delete the request?"), forms::vbYesNo | forms::vbQuestion,
                    QStringLiteral("Confirmation")) == forms::vbYes)
    entry_->RemoveRowAndRenumber(row);
  // Rows F3 removed are numbered again whatever the answer.
  renumber();
}

// --- Save ------------------------------------------------------------------------------------

bool frmTranscription::SaveTranscription() {
  // Complete rows are collected before the database is touched; with none, nothing is written.
  QList<int> rows;
  for (int r = 1; r < mshflexEntry->Rows(); ++r)
    if (entry_->CompleteRow(r)) rows << r;
  if (rows.isEmpty()) {
    forms::MsgBox(QStringLiteral("Please enter medicines to transcribe."), forms::vbInformation,
                  frmtranscription::kTrNotice);
    return false;
  }
  QString assessment;
  try {
    // The server's date, not the station's, sets the time every row is saved with.
    modGlobals::GetServerDate();
    const QString time = RequestTimeText(modGlobals::ServerDateTime);
    ado::Connection& conn = modGlobals::Conn();
    // The counter bump and every insert happen under one transaction. An exception skips Commit,
    // so no number is used up and no partial note remains.
    ado::Transaction transaction(conn);
    ado::Recordset counter;
    counter.Open(QStringLiteral("Select * from BILLING..tbAssessmentNum"), conn, ado::adOpenDynamic,
                 ado::adLockOptimistic);
    if (counter.Eof()) throw ado::Error(ado::ErrorKind::NotFound, QStringLiteral("The assessment counter has no row."));
    const QVariant value = counter.value(QStringLiteral("AssessmentNum"));
    // Example: a counter of 1045 gives assessment "AS1045" and stores 1046 back.
    assessment = QStringLiteral("AS") + value.toString().trimmed();
    counter.Fields(QStringLiteral("AssessmentNum")) = value.toLongLong() + 1;
    counter.Update();
    counter.Close();
    const QString blank = QStringLiteral(" ");
    const QString user = modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString();
    for (int r : rows) {
      auto cell = [&](int c) { return entry_->Cell(r, c); };
      // Each complete row becomes one procedure call with the same assessment number and time.
      // Blank arguments are sent as one space.
      conn.Execute(ado::ProcCall(
          QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
          {chart_ ? chart_->txtPno->text() : txtPno->text(), chart_ ? chart_->txtId->text() : txtId->text(),
           QStringLiteral("I"), cell(trcol::Code), cell(trcol::Amount), cell(trcol::Quantity), cell(trcol::Dosage),
           blank, time, QStringLiteral("PH"), modGlobals::AttendingDoctor1Code, blank, user, cell(trcol::Remarks),
           cell(trcol::Description), modGlobals::StationCode, QStringLiteral("Y"), cell(trcol::Generic).trimmed(),
           assessment, txtRoom->text()}));
    }
    transaction.Commit();
  } catch (const std::exception& error) {
    // Rolled back by the guard before the nurse reads why; the rows stay for a retry.
    modGlobals::ShowErrorMessage(error);
    return false;
  }
  // The assessment box is filled only after the commit succeeds, just before the window closes.
  txtAssessment->setText(assessment);
  forms::MsgBox(QStringLiteral("Transcription successfully saved!"), forms::vbInformation,
                frmtranscription::kTrNotice);
  close();
  return true;
}

void frmTranscription::cmdMedOption_Click(int Index) {
  // Trapped wraps all three actions; index 0 saves, 1 closes and 2 deletes after asking.
  forms::Trapped([&] {
    if (Index == 0) SaveTranscription();
    if (Index == 1) close();
    if (Index == 2) deleteWithQuestion();
  });
}

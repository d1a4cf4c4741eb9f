/*
 * Lists what was posted to one admission, either medicines or supplies depending on isCSRMode_,
 * and reprints the credit memo slip of a returned line. ShowListPosted sets the mode and IDNum and
 * runs Form_Load, which lays the grid out and, when an IDNum is given, runs cmdFind_Click. That
 * step fills the header labels from the patient record, binds the posted-list recordset to the
 * grid, and has ShowTotals sum the rows by transaction kind. A ChosenRow tracks the line the user
 * picked. Reprint CM is enabled only while that line is Returned, and ReprintSlip rebuilds the
 * memo's print lines in one transaction before opening the report.
 */
#include "pharmacy/frmListPosted.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "components/drugdata.h"
#include "components/patientrecord.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace pharmacy {

// Kinds are trimmed and compared in upper case, and commas are removed before Val: "1,250.00" adds
// 1250. Any kind other than ISSUED or ADJUSTED, a blank one included, counts as returned.
void AddPostedRow(PostedTotals& totals, const QString& kind, const QString& amount) {
  const QString k = kind.trimmed().toUpper();
  const double value = forms::Val(QString(amount).remove(QLatin1Char(',')));
  if (k == QLatin1String("ISSUED"))
    totals.Posted += value;
  else if (k == QLatin1String("ADJUSTED"))
    totals.Adjusted += value;
  else
    totals.Returned += value;
}

}  // namespace pharmacy

namespace frmlistposted {
namespace {
const QString kTotalsFormat = QStringLiteral("###,###,##0.00");
// Column indices into the grid as the bound recordset fills it. The note column is hidden by a
// width of 0 and shown only as a tooltip.
constexpr int kKindCol = 5, kRefCol = 1, kAmountCol = 7, kNoteCol = 13;
}  // namespace
}  // namespace frmlistposted

frmListPosted::frmListPosted() {
  setObjectName(QStringLiteral("frmListPosted"));
  setWindowTitle(QStringLiteral("List of Posted Medicines ( INPATIENT )"));
  auto* v = new QVBoxLayout(this);

  QGroupBox* header = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Patient Information"));
  QGridLayout* grid = forms::HeaderGrid(header);
  struct Cell {
    int index, row, column;
    const char* caption;
  };
  // Each entry gives the lblPatInfo index, the header grid row and column, and the caption. Only
  // the admission caption takes the value label as its buddy, so its mnemonic moves focus there.
  const Cell cells[] = {
      {7, 0, 0, "&Admission No."}, {0, 0, 2, "Hospital No."}, {3, 0, 4, "Station"},
      {1, 1, 0, "Name"},           {2, 1, 2, "Doctor"},       {4, 1, 4, "Room No."},
      {5, 2, 0, "Age"},            {6, 2, 2, "Sex"},
  };
  for (const Cell& c : cells) {
    QLabel* value = lblPatInfo.add(c.index, forms::Label(header, QString()));
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    QLabel* caption = forms::AddLabelled(grid, c.row, c.column, QString::fromLatin1(c.caption), value);
    if (c.index == 7) caption->setBuddy(value);
  }
  // One minimum width and stretch for each of the six caption and value columns of the three
  // header pairs.
  const int minimum[] = {100, 200, 100, 260, 80, 260};
  const int stretch[] = {0, 2, 0, 3, 0, 3};
  forms::SetColumns(grid, minimum, stretch);
  txtFind = forms::TextBox(header, QStringLiteral("txtFind"));
  cmdFind = forms::Button(header, QStringLiteral("cmdFind"), QStringLiteral("&Find"));
  // The find box and button stay hidden and disabled. The search is driven by IDNum from
  // ShowListPosted.
  txtFind->setVisible(false);
  txtFind->setEnabled(false);
  cmdFind->setVisible(false);
  cmdFind->setEnabled(false);
  chkSenior = forms::Make<QCheckBox>(header, QStringLiteral("chkSenior"));
  chkSenior->setText(QStringLiteral("&Senior Citizen"));
  chkSenior->setVisible(false);
  v->addWidget(header);

  fraList = forms::Frame(this, QStringLiteral("fraList"), QStringLiteral("List of Posted Medicines"));
  auto* lv = new QVBoxLayout(fraList);
  flexMSHList = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("flexMSHList"));
  controls::FitColumnsToGrid(*flexMSHList);
  flexMSHList->setMinimumHeight(380);
  flexMSHList->setFitCellsToText(true);
  lv->addWidget(flexMSHList);
  v->addWidget(fraList, 1);

  auto* totals = new QGridLayout;
  auto total = [&](int column, const char* name, const char* caption) {
    QLabel* label = forms::Label(this, QString(), QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    forms::AddLabelled(totals, 0, column, QString::fromLatin1(caption), label);
    return label;
  };
  lblTotalPosted = total(0, "lblTotalPosted", "Total Posted:");
  lblTotalReturn = total(2, "lblTotalReturn", "Total Returned:");
  lblAdjusted = total(4, "lblAdjusted", "Total Adjusted:");
  lblDiscount = total(6, "lblDiscount", "Total Discount:");
  lblTotal = total(8, "lblTotal", "Total:");
  // The discount total is never shown. Its caption is found at column 6, where AddLabelled placed
  // it, and hidden too.
  lblDiscount->setVisible(false);
  if (auto* caption = qobject_cast<QLabel*>(totals->itemAtPosition(0, 6)->widget())) caption->setVisible(false);
  totals->setColumnStretch(10, 1);
  v->addLayout(totals);

  cmdPrint = forms::Button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Reprint CM"));
  cmdPrint->setToolTip(QStringLiteral("Print Charge Slip/Credit Memo"));
  // Stays off until a Returned line is chosen in flexMSHList_Click.
  cmdPrint->setEnabled(false);
  cdmPrintPosted = forms::Button(this, QStringLiteral("cdmPrintPosted"), QStringLiteral("&Print List"));
  cdmPrintPosted->setToolTip(QStringLiteral("Print Posted Drugs"));
  cmdDrugProfile = forms::Button(this, QStringLiteral("cmdDrugProfile"), QStringLiteral("Print &Drug Profile"));
  cmdDrugProfile->setToolTip(QStringLiteral("Print Posted Drugs"));
  for (QPushButton* hidden : {cdmPrintPosted, cmdDrugProfile}) {
    hidden->setVisible(false);
    hidden->setEnabled(false);
  }
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
  cmdClose->setToolTip(QStringLiteral("Close this Window"));
  v->addLayout(forms::ButtonRow({cdmPrintPosted, cmdDrugProfile, cmdPrint, cmdClose}));

  // Tracks the line the user picked; its callback turns Reprint CM off.
  chosen_ = new controls::ChosenRow(*flexMSHList, [this] { cmdPrint->setEnabled(false); });
  forms::On(flexMSHList, &controls::FlexGrid::Click, this, [this] { flexMSHList_Click(); });
  forms::On(flexMSHList, &controls::FlexGrid::EnterCell, this, [this] { SetSelectionColors(flexMSHList, true); });
  forms::On(flexMSHList, &controls::FlexGrid::LeaveCell, this, [this] { SetSelectionColors(flexMSHList, false); });
  // The view's focus and the viewport's mouse events reach eventFilter, which drives the highlight
  // colour and the note tooltip.
  flexMSHList->view()->installEventFilter(this);
  flexMSHList->view()->viewport()->installEventFilter(this);
  forms::On(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); }, [this] { cmdPrint->setEnabled(true); });
  forms::On(cdmPrintPosted, &QPushButton::clicked, this, [this] { cdmPrintPosted_Click(); });
  forms::On(cmdDrugProfile, &QPushButton::clicked, this, [this] { cmdDrugProfile_Click(); });
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  forms::On(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
  // Typing in the find box turns Find back on after cmdFind_Click turned it off.
  forms::On(txtFind, &QLineEdit::textChanged, this, [this] {
    if (!cmdFind->isEnabled()) cmdFind->setEnabled(true);
  });
  // Enter runs the find and is consumed; every other key is turned to upper case.
  forms::On(forms::KeyEvents::of(txtFind), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      cmdFind_Click();
    } else {
      KeyAscii = QChar(KeyAscii).toUpper().unicode();
    }
  });
  // Escape is caught before any child sees it and closes the window.
  forms::On(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyEscape) {
      KeyCode = 0;
      cmdClose_Click();
    }
  });
  forms::ResizeOnScreen(*this, {1400, 720});
}

frmListPosted::~frmListPosted() = default;

void frmListPosted::Form_Load() {
  // Opened again, Reprint CM waits for a row chosen in the list as it is read now.
  chosen_->Forget();
  FormatListGrid();
  // With an admission number handed over, the box is filled and locked and the find runs at once.
  if (!IDNum.isEmpty()) {
    txtFind->setText(IDNum.trimmed());
    txtFind->setEnabled(false);
    cmdFind_Click();
  }
  // The senior citizen box stays out of sight; the find keeps its value.
  chkSenior->setVisible(false);
}

void frmListPosted::FormatListGrid() {
  // A list laid out anew holds no line of hers: Reprint CM waits for her choice in what is read next.
  chosen_->Forget();
  // The mode decides the wording of the title, the frame caption and the name and code headings.
  const QString kind = isCSRMode_ ? QStringLiteral("Supplies") : QStringLiteral("Medicines");
  flexMSHList->Clear();
  setWindowTitle(QStringLiteral("List of Posted ") + kind);
  fraList->setTitle(QStringLiteral("List of Posted ") + kind);
  flexMSHList->setFixedCols(0);
  // The column count is set again after the eight-heading format string, so the grid keeps
  // fourteen columns.
  flexMSHList->setCols(14);
  flexMSHList->setRows(2);
  flexMSHList->setFixedRows(1);
  flexMSHList->setFormatString(
      isCSRMode_ ? QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Supply Name |<Item Code |<Transaction "
                                  "|<Quantity |<Encoder")
                 : QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction "
                                  "|<Quantity |<Encoder"));
  flexMSHList->setCols(14);
  // The shown columns take twenty units: one unit is a twentieth of the grid,
  // so the amount and the encoder are on the screen without scrolling.
  const int w = int(std::lround(forms::PixelsToTwips(std::max(flexMSHList->width(), 1300)) / 20.0));
  const int widths[14] = {w + 200,     w + 100, 3 * w - 100, 3 * w - 100, w, w + 100, w,
                          w,           w,       3 * w - 100, 3 * w - 100, w, 0,       0};
  for (int c = 0; c < 14; ++c) flexMSHList->setColWidth(c, widths[c]);
}

// Empties the find box and every header label, then lays the grid out anew.
void frmListPosted::ClearPatientInfo() {
  txtFind->clear();
  for (const auto& [index, label] : lblPatInfo.elements()) label->clear();
  FormatListGrid();
}

void frmListPosted::cmdFind_Click() {
  // An empty find does nothing.
  if (txtFind->text().trimmed().isEmpty()) return;
  PatientRecordComponent& p = *modGlobals::PatientRecord;
  // An unknown number leaves the labels and the list as they were.
  if (!p.LoadInfo(txtFind->text().trimmed())) {
    forms::MsgBox(QStringLiteral("Patient number not found."), forms::vbInformation, QStringLiteral("Notification"));
    cmdClose->setFocus();
    return;
  }
  // ClearPatientInfo also empties txtFind, which is refilled with the admission number below. That
  // number is then read back trimmed for the list.
  ClearPatientInfo();
  flexMSHList->setRedraw(false);
  txtFind->setText(QStringLiteral(" ") + p.AdmissionNumber);
  auto set = [this](int k, const QString& value) { lblPatInfo(k)->setText(QStringLiteral(" ") + value); };
  set(0, p.HospitalNumber);
  set(1, p.PatientName);
  set(2, p.Doctor);
  set(3, p.StationID + QStringLiteral(" - ") + p.Station);
  set(4, p.RoomNumber + QStringLiteral(" - ") + p.Room);
  set(5, p.Age);
  set(6, p.Sex.left(1));
  set(7, p.AdmissionNumber);
  cmdFind->setEnabled(false);
  // Any list read by an earlier find is closed before the new one replaces it.
  if (PostedList) PostedList->Close();
  const QString id = txtFind->text().trimmed();
  PostedList = isCSRMode_ ? modGlobals::DrugData->Drug.ListPostedCSR(id, 2)
                          : modGlobals::DrugData->Drug.ListPostedDrugs(id, 2);
  PostedList->CursorLocation = ado::adUseClient;
  // With rows, the grid is bound to the list and the totals are summed. Without rows, the grid is
  // laid out empty and the senior box stays hidden.
  if (PostedList->RecordCount() > 0) {
    flexMSHList->setDataSource(*PostedList);
    chkSenior->setVisible(true);
    ShowTotals();
  } else {
    FormatListGrid();
    chkSenior->setVisible(false);
  }
  ado::Recordset senior;
  senior.CursorLocation = ado::adUseClient;
  senior.Open(QStringLiteral("Select PharmaSeniorDiscounted from Patient_Data..tbPatient Where IdNum = ") +
                  ado::Quote(p.AdmissionNumber.trimmed()),
              modGlobals::ConnPtr(), ado::adOpenDynamic, ado::adLockReadOnly);
  // Checked only when the patient row exists and its flag is true.
  chkSenior->setChecked(!senior.Eof() && ado::ToBool(senior.Fields(0).Value()));
  senior.Close();
  flexMSHList->setRedraw(true);
  // Puts the current cell on the first data line and gives it the active highlight.
  flexMSHList->setCurrentCell(1, 0);
  SetSelectionColors(flexMSHList, true);
}

void frmListPosted::ShowTotals() {
  pharmacy::PostedTotals t;
  // Starts at row 1 to skip the heading row.
  for (int r = 1; r < flexMSHList->Rows(); ++r)
    pharmacy::AddPostedRow(t, flexMSHList->TextMatrix(r, frmlistposted::kKindCol),
                           flexMSHList->TextMatrix(r, frmlistposted::kAmountCol));
  TotalPosted = t.Posted;
  TotalReturned = t.Returned;
  TotalAdjusted = t.Adjusted;
  lblTotalPosted->setText(forms::Format(TotalPosted, frmlistposted::kTotalsFormat));
  lblTotalReturn->setText(forms::Format(TotalReturned, frmlistposted::kTotalsFormat));
  lblAdjusted->setText(forms::Format(TotalAdjusted, frmlistposted::kTotalsFormat));
  lblTotal->setText(forms::Format(t.Total(), frmlistposted::kTotalsFormat));
}

void frmListPosted::SetSelectionColors(controls::FlexGrid* Grid, bool Active) {
  // A grid with no rows keeps its colours.
  if (Grid->Rows() < 1) return;
  Grid->setBackColorSel(forms::VbColor(Active ? forms::vbInfoBackground : forms::vbWindowBackground));
  Grid->setForeColorSel(forms::VbColor(forms::vbWindowText));
}

void frmListPosted::flexMSHList_Click() {
  chosen_->Choose();
  // Enabled only while a line is held and its kind, trimmed, reads exactly "Returned".
  cmdPrint->setEnabled(chosen_->Holds() &&
                       flexMSHList->TextMatrix(flexMSHList->Row(), frmlistposted::kKindCol).trimmed() ==
                           QLatin1String("Returned"));
}

void frmListPosted::flexMSHList_MouseMove() {
  const int row = flexMSHList->MouseRow();
  // Shows the hidden note of the row under the mouse. It runs only for a row inside the grid and
  // only when the note column exists.
  if (row >= 0 && row < flexMSHList->Rows() && flexMSHList->Cols() > frmlistposted::kNoteCol)
    flexMSHList->view()->viewport()->setToolTip(flexMSHList->TextMatrix(row, frmlistposted::kNoteCol));
}

void frmListPosted::cmdPrint_Click() {
  if (!chosen_->Holds()) return;
  // Turned off while the slip is rebuilt and printed, then turned back on.
  cmdPrint->setEnabled(false);
  const int row = flexMSHList->Row();
  if (flexMSHList->TextMatrix(row, frmlistposted::kKindCol).trimmed() == QLatin1String("Returned"))
    ReprintSlip(txtFind->text().trimmed(), flexMSHList->TextMatrix(row, frmlistposted::kRefCol).trimmed(), 1);
  cmdPrint->setEnabled(true);
}

void frmListPosted::ReprintSlip(const QString& AdmissionNumber, const QString& RefNum, int SlipKind) {
  // Reads the memo's remarks, then its print rows. With no print rows it returns without changing
  // anything or printing.
  const QString ref = RefNum.trimmed();
  QString remarks;
  {
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("Select Isnull(Remarks,'') As Remarks From BILLING..tbBillAdjustInfo Where Refnum = ") +
                ado::Quote(ref) + QStringLiteral(";"),
            modGlobals::ConnPtr(), ado::adOpenDynamic, ado::adLockReadOnly);
    if (!rs.Eof()) remarks = rs.Fields(QStringLiteral("Remarks")).Value().toString();
    rs.Close();
  }
  ado::Recordset print;
  print.CursorLocation = ado::adUseClient;
  print.Open(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint ") + ado::Quote(AdmissionNumber.trimmed()) +
                 QStringLiteral(",") + ado::Quote(ref),
             modGlobals::ConnPtr());
  if (print.Eof()) return;
  const QString dispenser = print.Fields(QStringLiteral("DispenserName")).Value().toString();
  const QString encoder = print.Fields(QStringLiteral("Encoder")).Value().toString();
  const QString employee = modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString();
  // The item lookup location follows the list's mode.
  const QString location = isCSRMode_ ? QStringLiteral("21") : QStringLiteral("20");
  {
    // The memo's print lines are rebuilt whole or not at all.
    ado::Transaction t(modGlobals::Conn());
    modGlobals::Pharma_EraseCM(employee, txtFind->text().trimmed(), ref);
    drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
    for (print.MoveFirst(); !print.Eof(); print.MoveNext()) {
      // An item that cannot be found throws, so the erase and any lines already appended are
      // undone together.
      const QString item = print.Fields(QStringLiteral("ItemID")).Value().toString();
      if (!drug.SearchDrug(item, location))
        throw std::runtime_error(
            QStringLiteral("The item %1 of credit memo %2 was not found.").arg(item.trimmed(), ref).toStdString());
      // A generic name G, description D and name N give "G D (N)"; without a generic the line is
      // "N D". Classification code "I" adds its classification in brackets.
      QString description = drug.GenericName.isEmpty()
                                ? drug.DrugName.trimmed() + QStringLiteral(" ") + drug.Description.trimmed()
                                : drug.GenericName.trimmed() + QStringLiteral(" ") + drug.Description.trimmed() +
                                      QStringLiteral(" (") + drug.DrugName.trimmed() + QStringLiteral(")");
      if (drug.Classification.ClassificationCode == QLatin1String("I"))
        description += QStringLiteral(" (") + drug.Classification.Classification + QStringLiteral(")");
      // A failing line unwinds through the guard: rolled back before the nurse reads why.
      modGlobals::Pharma_AppendCM(
          employee, ref, description, std::abs(print.Fields(QStringLiteral("Quantity")).Value().toDouble()),
          print.Fields(QStringLiteral("Amount")).Value().toDouble(),
          print.Fields(QStringLiteral("REFNUM")).Value().toString(), 0, txtFind->text().trimmed());
    }
    t.Commit();
  }
  print.Close();
  PatientRecordComponent& p = *modGlobals::PatientRecord;
  // If the patient cannot be loaded, the print lines stay rebuilt but no slip is shown.
  if (!p.LoadInfo(AdmissionNumber)) return;
  const QVariantList values{p.PatientName.trimmed(),    p.AdmissionNumber.trimmed(), p.RoomNumber.trimmed(),
                            p.HospitalNumber.trimmed(), dispenser.trimmed(),         encoder.trimmed(),
                            employee.trimmed(),         ref,                         modGlobals::HospitalName,
                            modGlobals::HospitalAddress, remarks};
  // Kind 1 prints the credit memo slip with all eleven values. Any other kind prints the
  // adjustment slip with the first ten, leaving out the remarks.
  if (SlipKind == 1) {
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\CMSlip.rpt"), values);
    modGlobals::ShowReport(false, QStringLiteral("Reprint Credit Memo Slip"), false, true);
  } else {
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\AdjustSlip_2.rpt"), values.mid(0, 10));
    modGlobals::ShowReport(false, QStringLiteral("Reprint Adjustment Slip"), false, true);
  }
}

void frmListPosted::cdmPrintPosted_Click() {
  // The totals are read back from their labels with commas removed, so they match what is shown.
  auto number = [](const QLabel* label) { return forms::Val(label->text().remove(QLatin1Char(','))); };
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\PostedByIndividual.rpt"),
                         {txtFind->text().trimmed(), number(lblTotalPosted), number(lblTotalReturn),
                          number(lblDiscount), number(lblAdjusted), modGlobals::HospitalName,
                          modGlobals::HospitalAddress});
  modGlobals::ShowReport(false, QStringLiteral("List of Posted Medicines"), false, true);
}

void frmListPosted::cmdDrugProfile_Click() {
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\DrugProfile.rpt"),
                         {txtFind->text().trimmed(), lblPatInfo(1)->text().trimmed(), lblPatInfo(2)->text().trimmed(),
                          txtFind->text().trimmed(), lblPatInfo(4)->text().trimmed(), lblPatInfo(0)->text().trimmed(),
                          lblPatInfo(3)->text().trimmed()});
  modGlobals::ShowReport(false, QStringLiteral("Drug Profile"), false, true);
}

void frmListPosted::cmdClose_Click() {
  // The list is closed only if it is open, then the window is unloaded.
  if (PostedList && PostedList->State() == ado::adStateOpen) PostedList->Close();
  forms::Unload(this);
}

bool frmListPosted::eventFilter(QObject* watched, QEvent* event) {
  // Gaining focus gives the list the active highlight colour.
  if (watched == flexMSHList->view() && event->type() == QEvent::FocusIn)
    SetSelectionColors(flexMSHList, true);
  if (watched == flexMSHList->view()->viewport() &&
      (event->type() == QEvent::ToolTip || event->type() == QEvent::MouseMove))
    forms::Trapped([this] { flexMSHList_MouseMove(); });
  return QWidget::eventFilter(watched, event);
}

namespace pharmacy {

void ShowListPosted(bool isCSRMode, const QString& IDNum) {
  frmListPosted& w = forms::Form<frmListPosted>::instance();
  // The mode is set before Form_Load, so the layout and titles follow it. Form_Load runs before
  // the modal show, so a reused window is laid out again and searched afresh.
  w.setIsCSRMode(isCSRMode);
  w.IDNum = IDNum;
  w.Form_Load();
  forms::ShowModal(w);
}

}  // namespace pharmacy

/*
 * Lists the station's patients awaiting discharge on page 0 and discharges the one picked on page
 * 1. A double-click or Enter on a row validates its admission through the shared patient search.
 * It then stores the per-patient state (idNum_, room_, doctor_, pickTime_, historyDiagnosis_),
 * bounds the discharge-date picker and opens page 1. SaveDischarge checks that state against the
 * date, the diagnosis and a validated user. It then re-validates and discharges inside one
 * transaction, which also writes the final diagnosis. Form_Load resets everything to the list, and
 * loading_ stops its own tab switch from running it again.
 */
#include "discharge/frmDischargeComm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "discharge/labelmouse.h"
#include "discharge/pictures.h"
#include "discharge/shared.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace discharge {

// Results map index 0..4 to codes "1".."5"; for example, Died (index 3) sends "4". Any other index
// gives an empty string.
QString DischargeResultCode(int index) { return index >= 0 && index <= 4 ? QString::number(index + 1) : QString(); }

// Dispositions map index 0..5 to codes "1".."6"; for example, Autopsied (index 3) sends "4". Any
// other index gives an empty string.
QString DischargeDispositionCode(int index) {
  return index >= 0 && index <= 5 ? QString::number(index + 1) : QString();
}

// Returns whether the Died result should be checked. After a disposition click with nothing chosen
// it keeps died; otherwise died follows disposition == Autopsied. After a result click it rests on
// the disposition alone, so clicking any result with Discharged (0) chosen yields false.
bool DiedAfterClick(bool dispositionFrame, int disposition, bool died) {
  constexpr int kAutopsied = 3;
  if (!dispositionFrame) return disposition == kAutopsied;
  if (disposition < 0) return died;
  return disposition == kAutopsied;
}

// Serves only the emptiness check, so "\r\n  \r\n" counts as no diagnosis. The text saved at 866
// is trimmed but keeps its inner line breaks.
QString DiagnosisCheckText(const QString& typed) {
  QString text = typed;
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  return text.trimmed();
}

}  // namespace discharge

namespace dischargecomm_file {
namespace {

// Used both to show the list's date columns and to format the discharge date sent to the server.
const QString kDateTime = QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM");
const QString kMessage = QStringLiteral("Message");
// Index of "Died" in kResults and optResults.
constexpr int kDied = 3;

// The list's columns: 0 fixed, then the procedure's fields.
enum Column {
  // Grid column c holds the procedure's field c - 1, since column 0 is the fixed one. Column 2 is
  // not named here.
  AdmissionCol = 1,
  NameCol = 3,
  NoticeCol = 4,
  GoodUpToCol = 5,
  AdmittedCol = 6,
  RoomCol = 7,
  DoctorCol = 8
};
// Widths in twips; 0 hides a column the window only reads.
constexpr int kWidths[9] = {0, 0, 0, 2800, 2000, 2000, 0, 0, 0};

const char* const kDispositions[6] = {"Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR"};
const char* const kResults[5] = {"Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only"};

// Returns the index of the checked option, or -1 when none is checked.
int Chosen(const forms::ControlArray<QRadioButton>& options) {
  for (const auto& [index, option] : options.elements())
    if (option->isChecked()) return index;
  return -1;
}

QDateTime ToSecond(const QDateTime& at) {
  return QDateTime(at.date(), QTime(at.time().hour(), at.time().minute(), at.time().second()));
}

const QSize kOptionSize(150, 34);

}  // namespace
}  // namespace dischargecomm_file

frmDischargeComm::frmDischargeComm() {
  setObjectName(QStringLiteral("frmDischargeComm"));
  // No caption: the window's own heading names it.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);

  auto* border = forms::Panel(this, QStringLiteral("fraBorder"));
  border->setFrameShape(QFrame::Box);
  border->setLineWidth(2);

  lblInfo = forms::Bold(forms::Label(border, QStringLiteral("Discharge Menu"), QStringLiteral("lblInfo")), 1.5);
  imgPatient = forms::Label(border, QString(), QStringLiteral("imgPatient"));
  imgPatient->setPixmap(discharge::PatientPicture(28));
  lblPatient = forms::Bold(forms::Label(border, QString(), QStringLiteral("lblPatient")), 1.15);
  imgLegend = forms::Label(border, QString(), QStringLiteral("imgLegend"));
  imgLegend->setPixmap(discharge::ExitPicture(22));
  imgLegend->setToolTip(QStringLiteral("Exit"));
  imgLegend->setCursor(Qt::PointingHandCursor);
  // The patient's picture and name appear only once a row is picked (783, 784).
  imgPatient->hide();
  lblPatient->hide();

  tabDcr = forms::Make<QTabWidget>(border, QStringLiteral("tabDcr"));

  // Page 0: the list.
  auto* listPage = new QWidget;
  mshFlexDcrList = forms::Make<controls::FlexGrid>(listPage, QStringLiteral("mshFlexDcrList"));
  // The widths set are the least shown: names and date-times are read whole.
  mshFlexDcrList->setFitCellsToText(true);
  mshFlexDcrList->setSelectionMode(controls::flexSelectionByRow);
  mshFlexDcrList->setMinimumHeight(260);
  (new QVBoxLayout(listPage))->addWidget(mshFlexDcrList);
  tabDcr->addTab(listPage, QStringLiteral("List of Patient for Discharge"));

  // Page 1: the discharge of the picked patient.
  auto* dischargePage = new QWidget;
  auto* information =
      forms::Frame(dischargePage, QStringLiteral("fraInformation"), QStringLiteral("Discharge Information"));
  auto* info = new QGridLayout(information);
  txtAdmDate =
      forms::LabelledBox(information, info, 0, 0, QStringLiteral("Admission Date"), QStringLiteral("txtAdmDate"));
  txtADMTime =
      forms::LabelledBox(information, info, 1, 0, QStringLiteral("Admission Time"), QStringLiteral("txtADMTime"));
  for (QLineEdit* box : {txtAdmDate, txtADMTime}) {
    box->setReadOnly(true);
    // Wide enough for a date or a time with its AM/PM.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000 AM")) + 16);
  }
  controls::DatePicker* when = dtpDCR.add(0, forms::Make<controls::DatePicker>(information));
  when->setCustomFormat(QStringLiteral("MM/dd/yyy hh:mm:ss tt"));
  when->setMinimumWidth(when->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00 AM")) + 48);
  forms::AddLabelled(info, 2, 0, QStringLiteral("Discharge Date"), when);
  info->setRowStretch(3, 1);

  auto* disposition = forms::Frame(dischargePage, QStringLiteral("fraDisposition"), QStringLiteral("Disposition"));
  auto* d = new QVBoxLayout(disposition);
  for (int i = 0; i < 6; ++i) {
    QRadioButton* option = optDisposition.add(i, forms::Make<QRadioButton>(disposition));
    option->setText(QString::fromLatin1(dischargecomm_file::kDispositions[i]));
    d->addWidget(option);
  }
  auto* result = forms::Frame(dischargePage, QStringLiteral("fraResult"), QStringLiteral("Result"));
  auto* r = new QVBoxLayout(result);
  for (int i = 0; i < 5; ++i) {
    QRadioButton* option = optResults.add(i, forms::Make<QRadioButton>(result));
    option->setText(QString::fromLatin1(dischargecomm_file::kResults[i]));
    r->addWidget(option);
  }
  r->addStretch(1);

  auto* diagnosis = forms::Frame(dischargePage, QStringLiteral("fraDiagnosis"), QStringLiteral("Final Diagnosis"));
  txtFinalDiagnosis = forms::Make<QPlainTextEdit>(diagnosis, QStringLiteral("txtFinalDiagnosis"));
  txtFinalDiagnosis->setTabChangesFocus(true);
  txtFinalDiagnosis->setFixedHeight(txtFinalDiagnosis->fontMetrics().lineSpacing() * 4 + 12);
  (new QVBoxLayout(diagnosis))->addWidget(txtFinalDiagnosis);

  // "Exit" and "Save Discharge": labels over their button pictures.
  auto* labelButtons = new QHBoxLayout;
  labelButtons->addStretch(1);
  const char* const captions[2] = {"Exit", "Save Discharge"};
  // Index 1 (Save Discharge) is placed first and index 0 (Exit) second, matching lblExit_Click: 0
  // unloads and 1 saves.
  for (int i : {1, 0}) {
    QLabel* picture = imgOption.add(i, forms::Label(dischargePage, QString()));
    picture->setPixmap(discharge::OptionPicture(false, dischargecomm_file::kOptionSize));
    picture->setFixedSize(dischargecomm_file::kOptionSize);
    // The label is a child of its picture, laid out inside it, so it reads as text on a button
    // face.
    QLabel* label = lblExit.add(i, forms::Bold(forms::Label(picture, QString::fromLatin1(captions[i]))));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    auto* inside = new QHBoxLayout(picture);
    inside->setContentsMargins(2, 2, 2, 2);
    inside->addWidget(label);
    labelButtons->addWidget(picture);
  }

  auto* page = new QGridLayout(dischargePage);
  page->addWidget(information, 0, 0);
  page->addWidget(disposition, 0, 1);
  page->addWidget(result, 0, 2);
  page->addWidget(diagnosis, 1, 0, 1, 3);
  page->addLayout(labelButtons, 2, 0, 1, 3);
  page->setColumnStretch(0, 1);
  tabDcr->addTab(dischargePage, QStringLiteral("Discharge Patient"));

  auto* heading = new QHBoxLayout;
  heading->addWidget(lblInfo);
  heading->addSpacing(16);
  heading->addWidget(imgPatient);
  heading->addWidget(lblPatient, 1);
  heading->addWidget(imgLegend, 0, Qt::AlignTop);
  auto* inner = new QVBoxLayout(border);
  inner->addLayout(heading);
  inner->addWidget(tabDcr);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(border);
  resize(720, 460);

  // The patient picked is the one double-clicked, known by the admission number.
  new controls::ChosenRow(*mshFlexDcrList, [] {}, {dischargecomm_file::AdmissionCol});
  forms::On(mshFlexDcrList, &controls::FlexGrid::DblClick, this, [this] { mshFlexDcrList_DblClick(); });
  // Enter on her line picks it as the double-click does. The list hears
  // Enter only on a line drawn chosen: on the line it frames, not yet hers,
  // Enter chooses that line and picks nothing.
  forms::On(mshFlexDcrList, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Zeroing KeyAscii consumes the Enter so the grid does no more with it.
    KeyAscii = 0;
    mshFlexDcrList_DblClick();
  });
  forms::On(tabDcr, &QTabWidget::currentChanged, this, [this](int index) {
    // Returning to the list tab by hand rereads the list and drops the pick. Switches made in code
    // set loading_ first, so they don't reload.
    if (index == 0 && !loading_) Form_Load();
  });
  optDisposition.onEach(&QRadioButton::clicked, this, [this](int Index) { optDisposition_Click(Index); });
  optResults.onEach(&QRadioButton::clicked, this, [this](int Index) { optResults_Click(Index); });
  auto* mouse = new discharge::LabelMouse(this);
  // Index -1 is the exit picture in the heading (watched at 690), which closes the window. The
  // label indexes go to lblExit_Click.
  mouse->onClick = [this](int Index) {
    if (Index < 0)
      forms::Unload(this);
    else
      lblExit_Click(Index);
  };
  mouse->onMove = [this](int Index) {
    if (Index >= 0) lblExit_MouseMove(Index);
  };
  // Neither the mouse nor the focus on Save Discharge or Exit: no picture lit.
  mouse->onRest = [this] { lblExit_MouseMove(-1); };
  // Labels as they are, Save Discharge and Exit are pressed by her keys too.
  for (const auto& [index, label] : lblExit.elements()) mouse->watchWithKeys(label, index);
  mouse->watch(imgLegend, -1);

  forms::DiscardApostrophe(this);
}

void frmDischargeComm::ClearPatient() {
  // The codes and their options stay from one patient to the next.
  idNum_.clear();
  room_.clear();
  doctor_.clear();
  historyDiagnosis_.clear();
  pickTime_ = QDateTime();
  txtAdmDate->clear();
  txtADMTime->clear();
  imgPatient->hide();
  lblPatient->hide();
}

void frmDischargeComm::Form_Load() {
  ClearPatient();
  lblPatient->clear();
  loading_ = true;
  // Page 1 stays disabled until a row is picked, so no discharge can start without a patient.
  tabDcr->setCurrentIndex(0);
  tabDcr->setTabEnabled(1, false);
  loading_ = false;
  LoadDischargeList();
  // She opens it to pick her patient from the list.
  if (mshFlexDcrList->isEnabled()) mshFlexDcrList->setFocus();
}

void frmDischargeComm::LoadDischargeList() {
  controls::FlexGrid& grid = *mshFlexDcrList;
  // Read anew, the list shows no patient as hers until she picks one.
  controls::ChosenRow::Of(grid)->Forget();
  // Redraw is off while the grid refills. Both the normal path (751) and the failure path (748)
  // turn it back on.
  grid.setRedraw(false);
  grid.Clear();
  // A header row plus one blank row is what an empty result leaves behind (743).
  grid.setRows(2);
  grid.setCols(9);
  try {
    ado::Recordset rs;
    rs.Open(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge"),
                          {modGlobals::StationCode.trimmed()}),
            modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The raw rows are kept past Close so the date columns can be re-formatted from their values,
    // not from the grid's text.
    const ado::ResultSetPtr rows = rs.data();
    const bool any = !rs.Eof();
    grid.setDataSource(rs);
    rs.Close();
    if (any) {
      for (int row = 1; row < grid.Rows(); ++row)
        for (int col : {int(dischargecomm_file::NoticeCol), int(dischargecomm_file::GoodUpToCol),
                        int(dischargecomm_file::AdmittedCol)})
          grid.setTextMatrix(row, col, forms::Format(rows->at(row - 1, col - 1), dischargecomm_file::kDateTime));
    } else {
      grid.setRows(2);
    }
    // A disabled, empty list makes the pick at 759 return early.
    grid.setEnabled(any);
    // Stops at the grid's own column count if the procedure returns fewer than nine.
    for (int col = 0; col < 9 && col < grid.Cols(); ++col) grid.setColWidth(col, dischargecomm_file::kWidths[col]);
  } catch (...) {
    grid.setRedraw(true);
    throw;
  }
  grid.setRedraw(true);
}

void frmDischargeComm::mshFlexDcrList_DblClick() {
  controls::FlexGrid& grid = *mshFlexDcrList;
  // The row under the pointer, whatever row the list's reading left current; none below the last patient.
  if (!controls::ChosenRow::Of(grid)->ChooseDoubleClicked()) return;
  const int row = grid.Row();
  if (!grid.isEnabled() || row < 1 || row >= grid.Rows()) return;
  const QString id = grid.TextMatrix(row, dischargecomm_file::AdmissionCol).trimmed();
  if (id.isEmpty()) return;
  modGlobals::GetServerDate();
  ClearPatient();
  txtFinalDiagnosis->clear();
  PatientSearchComponent& search = core::SharedPatientSearch();
  // Only the picked row's own admission is ever discharged or checked.
  if (!search.ValidateAdmission(id)) {
    forms::MsgBox(QStringLiteral("No Records Found!"), forms::vbExclamation, dischargecomm_file::kMessage);
    return;
  }
  // The moment of the pick becomes the latest discharge date allowed, cut to the second.
  pickTime_ = dischargecomm_file::ToSecond(modGlobals::ServerDateTime);
  const QDateTime admitted = forms::ToDateTime(grid.TextMatrix(row, dischargecomm_file::AdmittedCol));
  txtAdmDate->setText(forms::Format(admitted, QStringLiteral("mm/dd/yyyy")));
  txtADMTime->setText(forms::Format(admitted, QStringLiteral("hh:mm:ss AM/PM")));
  controls::DatePicker* when = dtpDCR(0);
  // The discharge date may range from admission to the pick, and starts at the pick.
  when->setMinDate(admitted);
  when->setMaxDate(pickTime_);
  when->setValue(pickTime_);
  idNum_ = id;
  room_ = grid.TextMatrix(row, dischargecomm_file::RoomCol).trimmed();
  doctor_ = grid.TextMatrix(row, dischargecomm_file::DoctorCol).trimmed();
  lblPatient->setText(grid.TextMatrix(row, dischargecomm_file::NameCol).trimmed());
  imgPatient->show();
  lblPatient->show();
  // Kept so that a diagnosis emptied before saving is put back (824).
  historyDiagnosis_ = search.Admission.History.FinalDiagnosis;
  txtFinalDiagnosis->setPlainText(historyDiagnosis_);
  // Guarded so the tab switch below does not trigger Form_Load through currentChanged.
  loading_ = true;
  tabDcr->setTabEnabled(1, true);
  tabDcr->setCurrentIndex(1);
  loading_ = false;
  // The page opens for her final diagnosis: the dates above it are read, not typed.
  txtFinalDiagnosis->setFocus();
}

// False when no patient is picked or the shared search's admission is not idNum_. Otherwise the
// date must lie within [admission, pick] to the second. For example, admitted 08:00:00 and picked
// 14:30:12 accepts 14:30:12.900.
bool frmDischargeComm::Check_Dcr(const QDateTime& DischargeDate) const {
  if (idNum_.isEmpty() || !pickTime_.isValid()) return false;
  const patientsearch::AdmissionRecord& admission = core::SharedPatientSearch().Admission;
  if (admission.IDNumber.compare(idNum_, Qt::CaseInsensitive) != 0 || !admission.AdmissionDate.isValid()) return false;
  const QDateTime at = dischargecomm_file::ToSecond(DischargeDate);
  return dischargecomm_file::ToSecond(admission.AdmissionDate) <= at && at <= pickTime_;
}

void frmDischargeComm::lblExit_Click(int Index) {
  if (Index == 0)
    forms::Unload(this);
  else if (Index == 1)
    SaveDischarge();
}

// Lights the picture whose index matches and dims the rest; -1 dims both.
void frmDischargeComm::lblExit_MouseMove(int Index) {
  for (const auto& [index, picture] : imgOption.elements())
    picture->setPixmap(discharge::OptionPicture(index == Index, dischargecomm_file::kOptionSize));
}

void frmDischargeComm::SaveDischarge() {
  using namespace modGlobals;
  // Checks the date first, then the diagnosis, then the options, the confirmation and the user, in
  // that order. Each failure returns without saving.
  if (!Check_Dcr(dtpDCR(0)->Value())) {
    forms::MsgBox(QStringLiteral("Invalid Discharged Date....."), forms::vbExclamation, dischargecomm_file::kMessage);
    return;
  }
  if (discharge::DiagnosisCheckText(txtFinalDiagnosis->toPlainText()).isEmpty()) {
    forms::MsgBox(QStringLiteral("Please Enter Final Diagnosis!"), forms::vbCritical, dischargecomm_file::kMessage);
    txtFinalDiagnosis->setFocus();
    if (!historyDiagnosis_.trimmed().isEmpty()) txtFinalDiagnosis->setPlainText(historyDiagnosis_);
    return;
  }
  // With no option checked, the code kept from an earlier save is sent.
  if (const int chosen = dischargecomm_file::Chosen(optResults); chosen >= 0)
    resultCode_ = discharge::DischargeResultCode(chosen);
  if (const int chosen = dischargecomm_file::Chosen(optDisposition); chosen >= 0)
    dispositionCode_ = discharge::DischargeDispositionCode(chosen);
  const QString dischargeDate = forms::Format(dtpDCR(0)->Value(), dischargecomm_file::kDateTime);

  if (forms::MsgBox(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"),
                    forms::vbYesNo | forms::vbCritical, QStringLiteral("WARNING")) != forms::vbYes) {
    // Answering No rereads the list and drops the pick.
    Form_Load();
    return;
  }
  // A refusal, or an unvalidated user, leaves the patient picked and nothing saved.
  if (!core::ValidatedUser({.right = core::UserRightCode::Discharge,
                            .refusal = core::Refusal::DischargePatients,
                            .question = QStringLiteral("Selected patient will not be discharged! \r\nAre you sure "
                                                       "you want to discharge this patient?"),
                            .questionTitle = dischargecomm_file::kMessage}))
    return;

  PatientSearchComponent& search = core::SharedPatientSearch();
  bool discharged = false;
  try {
    discharged = core::SaveOrReload(
        [&] {
          // Rereading the admission inside the transaction catches a discharge made elsewhere
          // since the pick.
          ado::Transaction discharge(Conn());
          // Decided on the admission as it stands now, after the validation.
          if (!search.ValidateAdmission(idNum_))
            throw core::ChangedMeanwhile(
                QStringLiteral("The admission of this patient is no longer found. The "
                               "patient was not discharged."));
          if (search.Admission.IsDischarged())
            throw core::ChangedMeanwhile(
                QStringLiteral("The patient is already discharged: another workstation "
                               "discharged this patient meanwhile."));
          QString refusal;
          // The server's refusal text, when there is one, becomes the message shown.
          if (!search.Admission.DischargePatient(idNum_, dischargeDate, resultCode_, dispositionCode_,
                                                 ValidatedUserID.trimmed(), room_, doctor_, &refusal))
            throw core::ChangedMeanwhile(
                refusal.isEmpty() ? QStringLiteral("The patient was not discharged: the server refused the discharge.")
                                  : QStringLiteral("The patient was not discharged: ") + refusal);
          // Runs in the same transaction, so the diagnosis is written only if the discharge
          // commits.
          Conn().Execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis =") +
                         ado::Quote(txtFinalDiagnosis->toPlainText().trimmed()) + QStringLiteral(" Where IDNum = ") +
                         ado::Quote(idNum_) + QStringLiteral(";"));
          discharge.Commit();
        },
        [this] { Form_Load(); });
  } catch (...) {
    // The component read the admission back as discharged before the rollback.
    try {
      // A failure to refresh is swallowed so the original exception is the one rethrown.
      search.Admission.Refresh();
    } catch (const std::exception&) {
    }
    throw;
  }
  if (!discharged) return;  // told and shown the list again
  forms::MsgBox(QStringLiteral("Patient Successfully Discharged !"), forms::vbOKOnly);
  // Back to the list, reread after the discharge.
  Form_Load();
}

void frmDischargeComm::setDied(bool died) {
  QRadioButton* option = optResults(dischargecomm_file::kDied);
  // Skips the change when Died is already in the wanted state.
  if (option->isChecked() == died) return;
  if (died) {
    // Chosen, it takes the place of the result chosen before.
    option->setChecked(true);
    return;
  }
  // An exclusive option cannot be cleared by itself.
  option->setAutoExclusive(false);
  // Auto-exclusivity is off only around this uncheck, then restored so the results stay exclusive.
  option->setChecked(false);
  option->setAutoExclusive(true);
}

void frmDischargeComm::optDisposition_Click(int) {
  // The clicked index is unused; the rule reads the whole set of options again.
  setDied(discharge::DiedAfterClick(true, dischargecomm_file::Chosen(optDisposition),
                                    optResults(dischargecomm_file::kDied)->isChecked()));
}

void frmDischargeComm::optResults_Click(int) {
  // Passing false makes the disposition alone decide Died, whatever result was clicked.
  setDied(discharge::DiedAfterClick(false, dischargecomm_file::Chosen(optDisposition),
                                    optResults(dischargecomm_file::kDied)->isChecked()));
}

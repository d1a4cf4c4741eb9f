/*
 * Builds and runs the receivable update window: a patient header, an entry grid whose Enter steps
 * come from ReceivableEntrySteps, a department list and the list of charges already posted. Search
 * Patient shows the search dialog and reads its pick back from the modGlobals Recv variables into
 * Patient and the header, which enables Save and reloads the posted list. Save, View Packages and
 * Delete pass a PostingWindow built from this window, with fixed PostingRules, to the shared
 * posting functions, whose reset reruns Form_Load and whose reload reruns Get_Charges. Cancel and
 * reprint act on the line chosen in the posted list, and closing hands the shared patient back to
 * the chart.
 */
#include "receivables/frmRecievable.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargelist.h"
#include "chargeentry/chargeposting.h"
#include "chargeentry/chargeslipprint.h"
#include "chart/actions.h"
#include "chart/header_rules.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "core/rights.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/listview.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"
#include "receivables/entrysteps.h"
#include "receivables/frmSearchRecievable.h"
#include "receivables/receivablepatient.h"

using forms::Label;
using forms::TextBox;

namespace frmrecievable {
namespace {

// An invalid date and time, such as one never set, gives an empty string instead of a formatted
// text.
QString Formatted(const QDateTime& when) {
  return when.isValid() ? forms::Format(when, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")) : QString();
}

// Same rule as Formatted, but only the date part is written.
QString ShortDate(const QDateTime& when) { return when.isValid() ? forms::VbText(when.date()) : QString(); }

// A null database field reads as an empty string and is never passed to VbText.
QString TextOf(const QVariant& v) { return v.isNull() ? QString() : forms::VbText(v); }

}  // namespace
}  // namespace frmrecievable

namespace frmrecievable {
namespace {

// Bundles the posted list, its hidden message box, the header number boxes, the Reprint and Revoke
// buttons and the chosen-line tracker, so the shared list, cancel and reprint functions work on
// this window's controls; each call builds a fresh view.
charges::PostedChargesView PostedCharges(frmRecievable& w) {
  return {w.mshflexList, w.txtMessage, w.txtPno, w.txtId, w.txtRoom, w.cmdOption(0), w.cmdOption(1), w.chosenLine};
}

// The slip's patient: the header's, with the membership, company and admission type of the pick.
charges::SlipPatient SlipPatient(const frmRecievable& w) {
  // The name is PatientName, set at header load; membership, company and ADMType come from Patient
  // as kept at the pick; the other fields are read from the header boxes when this runs.
  return {w.PatientName,        w.txtPno->text(),        w.txtAge->text(),  w.txtSex->text(),
          w.Patient.Membership, w.Patient.Company,       w.txtRoom->text(), w.txtId->text(),
          w.txtDoctor2->text(), w.Patient.ADMType};
}

charges::PostingWindow Posting(frmRecievable& w) {
  // Starts from the generic description of the window and then sets the values specific to this
  // window.
  charges::PostingWindow posting = charges::PostingWindowOf(w, w.mshflexPackageItems);
  // The ID box is trimmed first so trailing blanks cannot hide the suffix: "12345B " gives
  // out-patient "O", and any other ID gives in-patient "I".
  posting.patientType = w.txtId->text().trimmed().endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
  posting.chargingStation = QStringLiteral("NIC");
  // These lambdas capture the window by reference, so each call reads the header and reruns the
  // loads as things stand when the posting code calls them, not when Posting ran.
  posting.slipPatient = [&w] { return SlipPatient(w); };
  posting.reset = [&w] { w.Form_Load(); };
  posting.reload = [&w] { w.Get_Charges(); };
  return posting;
}

charges::PostingRules PostingRules() {
  const QString message = QStringLiteral("Message");
  // A new rules object is built on every call, so a change made to one caller's copy never reaches
  // another's.
  charges::PostingRules rules;
  rules.blankGrid = QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first.....");
  rules.blankData = QStringLiteral("Can't save a blank data! Please enter charges first.");
  rules.right = core::UserRightCode::ReceivableUpdate;
  rules.noRight = core::Refusal::ReceivableEntry;
  rules.noRightTitle = message;
  rules.givenUp = QStringLiteral("Selected charge(s) will not be saved! \r\nAre you sure you want to save this Charge(s)?");
  rules.givenUpTitle = message;
  rules.clearLateCharges = true;
  rules.supervisorPrices = false;
  rules.packageOnlySlip = false;
  rules.packageNeedsTag = false;
  rules.packageHidesBox = false;
  rules.deleteTitle = rules.deleteQuestionTitle = QStringLiteral("MESSAGE");
  rules.packageLinesStay = false;
  return rules;
}

}  // namespace
}  // namespace frmrecievable

// Builds every control first, then the grid engine and its steps, then wires the handlers, and
// only at the end runs Form_Load, which needs entry_.
frmRecievable::frmRecievable() {
  setObjectName(QStringLiteral("frmRecievable"));
  setWindowTitle(QStringLiteral("Recievable Update"));

  // --- The header --------------------------------------------------------------------
  frame3 = new charges::PatientHeader(this, QStringLiteral("frame3"), charges::HeaderLayout::Receivable, *this);

  // --- The entry grid and its buttons ------------------------------------------------
  fraCharges = forms::Frame(this, QStringLiteral("fraCharges"));
  lblDeptCode = forms::Bold(Label(fraCharges, QString(), QStringLiteral("lblDeptCode")), 1.6);
  lblDeptCode->hide();
  mshflexEntry = forms::Make<controls::FlexGrid>(fraCharges, QStringLiteral("mshflexEntry"));
  controls::FitColumnsToGrid(*mshflexEntry);
  mshflexEntry->setMinimumHeight(240);
  mshflexEntry->setFitCellsToText(true);
  // The one editor box that edits the current cell of the entry grid.
  txtEntry = new controls::GridEditor(mshflexEntry);
  auto* chargesLayout = new QVBoxLayout(fraCharges);
  chargesLayout->addWidget(lblDeptCode);
  chargesLayout->addWidget(mshflexEntry, 1);

  const char* const commands[] = {"&Save", "&View Packages", "E&xit", "Search Patient", "&Delete", "&Refresh"};
  // Indices 0 to 5 follow these captions, and Command1_Click's switch depends on this order; Save
  // stays disabled until a header load finds the patient.
  for (int i = 0; i < 6; ++i) Command1.add(i, forms::Button(this, {}, QString::fromLatin1(commands[i])));
  Command1(0)->setEnabled(false);
  fraMessage = forms::Frame(this, QStringLiteral("fraMessage"), QStringLiteral("Message"));
  lblMessage = forms::Bold(Label(fraMessage, QString(), QStringLiteral("lblMessage")));
  lblMessage->setWordWrap(true);
  auto* messageLayout = new QVBoxLayout(fraMessage);
  messageLayout->addWidget(lblMessage);
  auto* buttonColumn = new QVBoxLayout;
  // The column shows Search, Delete, Save, View Packages and Exit, and the tab order follows it;
  // Refresh (5) sits in the bottom row instead.
  for (int i : {3, 4, 0, 1, 2}) buttonColumn->addWidget(Command1(i));
  forms::TabOrder({Command1(3), Command1(4), Command1(0), Command1(1), Command1(2)});
  buttonColumn->addWidget(fraMessage, 1);
  auto* buttonPanel = new QWidget(this);
  buttonPanel->setLayout(buttonColumn);
  buttonPanel->setFixedWidth(190);

  // --- Departments ---------------------------------------------------------------------
  Frame1 = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Department Codes"));
  lvwDepartments = forms::Make<controls::ListView>(Frame1, QStringLiteral("lvwDepartments"));
  lvwDepartments->AddColumnHeader(QStringLiteral("Code"), 700);
  lvwDepartments->AddColumnHeader(QStringLiteral("Department"), 2600);
  lvwDepartments->setMinimumWidth(forms::TwipsToPixels(3300) + 24);
  auto* departmentsLayout = new QVBoxLayout(Frame1);
  departmentsLayout->addWidget(lvwDepartments);

  // --- The charges posted ------------------------------------------------------------
  MakePostedList(this, QStringLiteral("List of Charges Entered"), QStringLiteral("No Charges Entered"));
  // Hidden, but it still goes into PostedCharges for the shared list functions.
  txtMessage->hide();
  LayOutPostedList();

  MakeListNote(this, QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the Arrow "
                                   "Keys to choose and then press the Enter Key or Double Click the Charges.."));
  lblNote->setWordWrap(true);
  // Reprint and Revoke start disabled; they reach the list functions through PostedCharges.
  cmdOption(0)->setEnabled(false);
  cmdOption(1)->setEnabled(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblNote, 1);
  bottom->addWidget(Command1(5));
  bottom->addWidget(cmdOption(0));
  bottom->addWidget(cmdOption(1));

  mshflexPackageItems = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexPackageItems"));
  // Never shown: it only carries package data to the picker through Posting.
  mshflexPackageItems->hide();

  auto* outer = new QGridLayout(this);
  // The header spans the window; the department list stands below it, beside the grid and the list.
  outer->addWidget(frame3, 0, 0, 1, 3);
  outer->addWidget(fraCharges, 1, 0);
  outer->addWidget(buttonPanel, 1, 1);
  outer->addWidget(fraList, 2, 0, 1, 2);
  outer->addLayout(bottom, 3, 0, 1, 2);
  // The department list spans rows 1 to 3 of the last column, beside the grid, the posted list and
  // the bottom row; the grid and the list share the height 3 to 2.
  outer->addWidget(Frame1, 1, 2, 3, 1);
  outer->setRowStretch(1, 3);
  outer->setRowStretch(2, 2);
  outer->setColumnStretch(0, 1);
  resize(1400, 820);

  // entry_ must exist before steps_, which holds a reference to it, and the steps are installed
  // only after both exist.
  entry_ = new charges::ChargeEntryGrid(mshflexEntry, txtEntry, lblMessage, lvwDepartments, this,
                                        receivables::ReceivableEntryLayout());
  steps_ = std::make_unique<receivables::ReceivableEntrySteps>(*entry_, [this] {
    // Read each time a step needs it: the trimmed ID and the room from the header boxes, but the
    // room class kept in Patient at the pick.
    return receivables::EntryPatient{txtId->text().trimmed(), txtRoom->text(), Patient.RoomClassID};
  });
  steps_->Install();
  entry_->InstallWindowKeys(this);
  forms::DiscardApostrophe(this);
  // Each button's click passes its index to Command1_Click.
  Command1.onEach(&QPushButton::clicked, this, [this](int Index) { Command1_Click(Index); });
  forms::On(mshflexList, &controls::FlexGrid::Click, this, [this] { mshflexList_Click(); });
  // The line double-clicked is hers, whatever row a reload left current.
  forms::On(mshflexList, &controls::FlexGrid::DblClick, this, [this] {
    if (chosenLine->ChooseDoubleClicked()) CancelCharge();
  });
  // Enter in the posted list cancels the chosen line; setting KeyAscii to 0 consumes the key.
  forms::On(mshflexList, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    CancelCharge();
  });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });

  forms::Trapped([this] { Form_Load(); });
}

frmRecievable::~frmRecievable() = default;

// Empties the pick variables but never Patient or the header, so after a save the window still
// posts for the same patient while the next search starts with nothing picked.
void frmRecievable::Form_Load() {
  using namespace modGlobals;
  ChargeSlipReady = false;
  RecvHospNum.clear();
  RecvIDNum.clear();
  RecvMembership.clear();
  RecvCompany.clear();
  RecvADMType.clear();
  // Per-column length limits: department 3, the item code length, description 35; the other
  // columns are given 0.
  entry_->ColMaxLength = {0, 3, charges::kItemCodeLength, 35, 0, 0, 0, 0};
  // Only column 4, the quantity, is numeric.
  entry_->NumericCols = {false, false, false, false, true, false, false, false};
  txtEntry->clear();
  // The layout of the grid follows the settings as they stand now.
  LoadSettings();
  entry_->InitEntryGrid();
  // The first line's number cell is written as " 1", with a leading space.
  mshflexEntry->setTextMatrix(1, charges::col::Number, QStringLiteral(" 1"));
  // Disabled on every load, also on the load that follows a save.
  mshflexList->setEnabled(false);
  LoadChargingCodes();
}

// Branches on the number type: an admission goes through ValidateAdmission, an out-patient visit
// through OpenOutPatient; the result enables Save in searchPatient. The membership query after the
// branch runs in both cases, also when nothing was found.
bool frmRecievable::LoadPatientInfo() {
  using namespace modGlobals;
  frame3->Clear();
  PatientName.clear();
  PatientSearchComponent& search = core::SharedPatientSearch();
  bool found = false;
  if (!core::IsOutPatientNumber(RecvIDNum)) {
    if (search.ValidateAdmission(RecvIDNum)) {
      found = true;
      const patientsearch::AdmissionRecord& admission = search.Admission;
      const patientsearch::PatientRecord& patient = admission.Patient;
      PatientName = chart::PatientNameText(patient.Lastname, patient.FirstName, patient.MiddleName);
      txtPatient->setText(PatientName);
      txtSex->setText(patient.Sex);
      txtStatus->setText(patient.CivilStatus.Description);
      txtDob->setText(frmrecievable::ShortDate(patient.BirthDate));
      txtDiagnosis->setText(admission.History.AdmittingDiagnosis);
      txtAge->setText(admission.Age);
      txtPno->setText(admission.HospitalNumber);
      txtId->setText(admission.IDNumber);
      txtRoom->setText(admission.Room.RoomID);
      // Overwrites the room class the pick stored; searchPatient copies this value into Patient
      // only after a successful load.
      RoomClassID = admission.Room.RoomClassID;
      txtDateAdmitted->setText(frmrecievable::Formatted(admission.AdmissionDate));
      txtDateDischarged->setText(frmrecievable::Formatted(admission.DischargeDate));
      txtDoctor2->setText(admission.AttendingDoctor1.CompleteName);
      txtDoctor3->setText(admission.AttendingDoctor2.CompleteName);
      txtDoctor1->setText(admission.AdmittingDoctor.CompleteName);
      // The patient master adds address, account number and blood type; when it does not load,
      // these keep whatever values they held.
      if (search.PatientMaster.LoadPatient(txtPno->text())) {
        PatientCompleteAddress = search.PatientMaster.Address.CompleteAddress;
        AccountNum = search.PatientMaster.Account.AccountNumber;
        txtBloodType->setText(search.PatientMaster.BloodType);
      }
      txtAdiet->setText(chart::ReadDietName(txtId->text()));
    }
  } else {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    if (visit.OpenOutPatient(RecvIDNum, RecvHospNum)) {
      found = true;
      // Out-patients always price with room class "A" and room "OPD", while the header shows
      // "ER/OPD".
      RoomClassID = QStringLiteral("A");
      RoomID = QStringLiteral("OPD");
      // When the visit opens but the patient record does not load, found is still true, the name
      // boxes stay empty from the Clear, and only the dates are filled.
      if (visit.Patient.LoadPatient(RecvHospNum)) {
        const patientsearch::PatientRecord& patient = visit.Patient;
        PatientName = chart::PatientNameText(patient.Lastname, patient.FirstName, patient.MiddleName);
        txtPatient->setText(PatientName);
        txtSex->setText(patient.Sex);
        txtStatus->setText(patient.CivilStatus.Description);
        txtDob->setText(frmrecievable::ShortDate(patient.BirthDate));
        txtAge->setText(patient.Age);
        txtPno->setText(patient.HospitalNumber);
        txtRoom->setText(QStringLiteral("ER/OPD"));
        AccountNum = patient.Account.AccountNumber;
        txtId->setText(visit.IDNumber);
        txtDoctor2->setText(visit.Doctor2.CompleteName);
        txtDoctor3->setText(visit.Doctor3.CompleteName);
        txtDoctor1->setText(visit.Doctor1.CompleteName);
      }
      txtDateAdmitted->setText(frmrecievable::Formatted(visit.AdmissionDate));
      txtDateDischarged->setText(frmrecievable::Formatted(visit.DischargeDate));
    }
  }

  ado::Recordset rs;
  // Uses the trimmed ID box, only the first row is read, and no row leaves membership and ADMType
  // as they were, which the pick and Form_Load left empty.
  rs.Open(ado::ProcCall(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"), {txtId->text().trimmed()}), Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (!rs.Eof()) {
    RecvMembership = frmrecievable::TextOf(rs.value(QStringLiteral("Membership")));
    RecvADMType = frmrecievable::TextOf(rs.value(QStringLiteral("ADMType")));
  }
  rs.Close();
  return found;
}

void frmRecievable::LoadChargingCodes() {
  // Rebuilds the list from scratch: code in column 0, department name in column 1; this is the
  // list view the entry grid engine was given.
  lvwDepartments->ClearListItems();
  for (const chart::Department& d : chart::ReadDepartments(QStringLiteral("STATION..sp_RR_ChargingCodes"))) {
    const int row = lvwDepartments->AddListItem(d.RevenueID);
    lvwDepartments->setSubItem(row, 1, d.ItemName);
  }
}

void frmRecievable::Command1_Click(int Index) {
  // Each posting case builds a fresh Posting and fresh rules, so they read the header as it stands
  // at the click.
  switch (Index) {
    case 2:
      forms::Unload(this);
      break;
    case 3:
      searchPatient();
      break;
    case 0:
      charges::SaveCharges(frmrecievable::Posting(*this), frmrecievable::PostingRules());
      break;
    case 1:
      charges::ViewPackages(frmrecievable::Posting(*this), frmrecievable::PostingRules());
      break;
    case 4:
      charges::DeleteLine(frmrecievable::Posting(*this), frmrecievable::PostingRules());
      break;
    case 5:
      Get_Charges();
      break;
    default:
      break;
  }
}

void frmRecievable::searchPatient() {
  using namespace modGlobals;
  forms::ShowModal(forms::Form<frmSearchRecievable>::instance());
  // Both numbers are set only by a pick that passed its checks; a refused or failed pick clears
  // them, and the header is then left alone.
  if (!RecvHospNum.isEmpty() && !RecvIDNum.isEmpty()) {
    // The patient of the pick, kept with the header whatever the patient list does meanwhile.
    Patient = PatientValues{RecvHospNum, RecvIDNum, RoomClassID, RoomID, RecvCompany, {}, {}};
    // On a failure the header and the name are cleared and Save is disabled, so a half-filled
    // header is never saved.
    const bool loaded = forms::Trapped([this] { Command1(0)->setEnabled(LoadPatientInfo()); },
                                       [this] {
                                         frame3->Clear();
                                         PatientName.clear();
                                         Command1(0)->setEnabled(false);
                                       });
    // Keeps the pick's patient type and the loaded room class, room, membership and ADMType only
    // when the header loaded and Save was enabled; otherwise Patient is emptied, and the pricing,
    // cancel and slip code see no patient.
    if (loaded && Command1(0)->isEnabled()) {
      PickedInPatient = forms::Form<frmSearchRecievable>::instance().optPatientType(0)->isChecked();
      Patient.RoomClassID = RoomClassID;
      Patient.RoomID = RoomID;
      Patient.Membership = RecvMembership;
      Patient.ADMType = RecvADMType;
    } else {
      Patient = {};
      PatientName.clear();
      PickedInPatient = false;
    }
    // The list follows the header: another patient's lines never stay under it.
    forms::Trapped([this] { Get_Charges(); });
  }
  // Focus returns to the grid editor whether or not a patient was loaded.
  txtEntry->setFocus();
}


// Forwards the click to the shared list handler with this window's controls.
void frmRecievable::mshflexList_Click() { charges::ChargeListClicked(frmrecievable::PostedCharges(*this)); }

void frmRecievable::Get_Charges() {
  // Whatever line was chosen, Reprint, Revoke and Enter wait for a line chosen in the list as it is read now.
  chosenLine->Forget();
  charges::LoadChargeList(frmrecievable::PostedCharges(*this));
}

// The rules fix ICU as the receivable category and post reversals at the posted date; the result
// is false when revocation fails or is refused, since cancelled stays false.
bool frmRecievable::CancelCharge() {
  const QString question =
      QStringLiteral("Selected charge(s) will not be cancelled! \r\nAre you sure you want to Cancel this Charge(s)?");
  charges::RevocationRules rules;
  rules.refusalTitle = rules.questionTitle = QStringLiteral("Message");
  rules.zeroAmount = QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
  rules.confirm = QStringLiteral("Are you sure you want to Cancel this Charge?");
  rules.validationGivenUp = rules.supervisorGivenUp = question;
  rules.noRight = core::Refusal::CancelCharges;
  rules.arCategory = QStringLiteral("ICU");
  // Captured by value at the call, so the class and room cannot change during the revocation: an
  // out-patient pick gives class "O" and room "OPD/ER".
  const bool inPatient = PickedInPatient;
  rules.patientClass = [inPatient] { return inPatient ? QStringLiteral("I") : QStringLiteral("O"); };
  // The header's own room: the patient component may have moved to another patient meanwhile.
  rules.reversalRoom = [this, inPatient] { return inPatient ? txtRoom->text() : QStringLiteral("OPD/ER"); };
  rules.reversalAtPostedDate = true;
  bool cancelled = false;
  forms::Trapped([&] { cancelled = charges::RevokeCharge(frmrecievable::PostedCharges(*this), rules); });
  return cancelled;
}

void frmRecievable::ReprintChargeSlip() {
  // Built before the call, from the header as it stands when Reprint is pressed.
  const charges::SlipPatient patient = frmrecievable::SlipPatient(*this);
  forms::Trapped([&] {
    charges::ReprintChargeSlip(frmrecievable::PostedCharges(*this), patient, QStringLiteral("RE-Print ChargeSlip"));
  });
}

void frmRecievable::cmdOption_Click(int Index) {
  // Index 0 reprints; any other index cancels the chosen line.
  if (Index == 0)
    ReprintChargeSlip();
  else
    CancelCharge();
}

void frmRecievable::closeEvent(QCloseEvent* event) {
  // The search and the header left the component and the shared patient on
  // this window's patient; the rest of the program reads them as the chart's.
  forms::Trapped([] { receivables::RestoreChartPatient(); });
  // The patient items serve the receivable patient only while this window holds one.
  modGlobals::RecvHospNum.clear();
  modGlobals::RecvIDNum.clear();
  // The search dialog is unloaded along with this window.
  forms::Form<frmSearchRecievable>::unload();
  event->accept();
}

namespace receivables {

void OpenRecievable() {
  // One shared instance is shown as an MDI child; its sub-window frame is maximized when it has
  // one, otherwise the window itself.
  frmRecievable& window = forms::Form<frmRecievable>::instance();
  forms::ShowMdiChild(&window);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
    frame->showMaximized();
  else
    window.showMaximized();
}

}  // namespace receivables

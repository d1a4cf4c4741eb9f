/*
 * Builds and runs the Post Charges window for one admission. The constructor lays out the patient
 * header, the department list beside the entry grid and its message, the six-button command row,
 * and the posted-charges list with its note and CDF button. It then hands the grid to
 * ChargeEntryGrid, builds ChargeItemSteps and QuantitySteps on that engine, routes clicks to the
 * charges:: functions of chargewindow.h, and runs Form_Load last. OpenCharge is the chart's way
 * in: it unloads an open window that serves another admission, fills the window from the
 * hand-over, copies the patient into Patient and checks the CDF before showing it.
 */
#include "charges/frmCharge.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargelist.h"
#include "chargeentry/chargeposting.h"
#include "chargeentry/frmCdfViewing.h"
#include "chargeentry/itemsteps.h"
#include "chargeentry/modCDF.h"
#include "chargeentry/quantitysteps.h"
#include "charges/chargewindow.h"
#include "chart/windows.h"
#include "core/modGlobals.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/listview.h"
#include "platform/forms/activation.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

using forms::Label;
using forms::TextBox;

frmCharge::frmCharge() {
  setObjectName(QStringLiteral("frmCharge"));
  setWindowTitle(QStringLiteral("POST CHARGES"));

  // --- The patient header ------------------------------------------------------------
  fraHeader = new charges::PatientHeader(this, QStringLiteral("fraHeader"), charges::HeaderLayout::Charge, *this);

  // --- Departments and the entry grid ----------------------------------------------
  lblDeptCode = forms::Bold(Label(this, QString(), QStringLiteral("lblDeptCode")), 1.6);
  lblDeptCode->setAlignment(Qt::AlignCenter);
  auto* lblDepartments = Label(this, QStringLiteral("Department Codes"));
  lvwDepartments = forms::Make<controls::ListView>(this, QStringLiteral("lvwDepartments"));
  lvwDepartments->AddColumnHeader(QStringLiteral("Code"), 700);
  lvwDepartments->AddColumnHeader(QStringLiteral("Department"), 2600);
  // 3300 twips is the sum of the two column widths (700 + 2600), so both columns fit, plus 24
  // pixels.
  lvwDepartments->setMinimumWidth(forms::TwipsToPixels(3300) + 24);

  mshflexEntry = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexEntry"));
  mshflexEntry->setMinimumHeight(160);
  mshflexEntry->setFitCellsToText(true);
  txtEntry = new controls::GridEditor(mshflexEntry);
  fraMessage = forms::Frame(this, QStringLiteral("fraMessage"), QStringLiteral("Message"));
  lblMessage = forms::Bold(Label(fraMessage, QString(), QStringLiteral("lblMessage")));
  lblMessage->setWordWrap(true);
  auto* messageLayout = new QVBoxLayout(fraMessage);
  messageLayout->addWidget(lblMessage);

  // The position in this array is the Command1 index that Command1_Click dispatches on: 0 is Save,
  // 2 Close, 5 Ignore All. Reordering the captions changes what each button runs.
  const char* const commands[] = {"&Save", "&View RR Packages", "&Close", "&Refresh", "&Delete", "&Ignore All"};
  QHBoxLayout* commandRow = new QHBoxLayout;
  commandRow->addStretch(1);
  for (int i = 0; i < 6; ++i) {
    commandRow->addWidget(Command1.add(i, forms::Button(this, {}, QString::fromLatin1(commands[i]))));
  }

  // --- The charges posted ------------------------------------------------------------
  MakePostedList(this, QStringLiteral("List of Charges Entered"), QStringLiteral("No Charges Entered"));
  MakeListNote(fraList, QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the Arrow "
                                       "Keys to choose and then press the Enter Key or Double Click the Charges.."));
  lblNote->setWordWrap(true);
  cmdCDF = forms::Button(this, QStringLiteral("cmdCDF"), QStringLiteral("CDF"));
  cmdCDF->setEnabled(false);
  LayOutListWithNote();

  mshflexPackageItems = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexPackageItems"));
  mshflexPackageItems->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(lblDeptCode);
  left->addWidget(lblDepartments);
  left->addWidget(lvwDepartments, 1);
  left->addWidget(cmdCDF);
  auto* right = new QVBoxLayout;
  right->addWidget(mshflexEntry, 1);
  right->addWidget(fraMessage);
  right->addLayout(commandRow);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left);
  middle->addLayout(right, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fraHeader);
  outer->addLayout(middle, 3);
  outer->addWidget(fraList, 2);
  resize(1320, 780);

  // The engine comes first because ChargeItemSteps and QuantitySteps both take *entry_, and
  // Form_Load below needs it for InitEntryGrid.
  entry_ = new charges::ChargeEntryGrid(mshflexEntry, txtEntry, lblMessage, lvwDepartments, this);
  entry_->InstallWindowKeys(this);
  // The lambdas read txtId and txtRoom when the steps call them, so the steps see what the opener
  // filled in later, not the empty boxes of construction time.
  items_ = new charges::ChargeItemSteps(
      *entry_, [this] { return txtId->text(); }, [this] { return txtRoom->text(); });
  items_->Install();
  quantities_ = new charges::QuantitySteps(*entry_);
  quantities_->Install();
  forms::On(cmdCDF, &QPushButton::clicked, this, [this] { cmdCDF_Click(); });
  Command1.onEach(&QPushButton::clicked, this, [this](int Index) { charges::Command1_Click(*this, Index); });
  forms::DiscardApostrophe(this);
  forms::OnActivation(this, [this] { Form_Activate(); });
  forms::On(mshflexList, &controls::FlexGrid::Click, this, [this] { charges::ChargeListClicked(*this); });
  // The line double-clicked is hers, whatever row a reload left current.
  forms::On(mshflexList, &controls::FlexGrid::DblClick, this, [this] {
    if (chosenLine->ChooseDoubleClicked()) charges::RevokeCharge(*this);
  });
  // Setting KeyAscii to 0 consumes Enter here, so the list does not act on it as well; any other
  // key passes untouched.
  forms::On(mshflexList, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    charges::RevokeCharge(*this);
  });
  // cmdOption(0) reprints; every other index revokes.
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) {
    if (Index == 0)
      charges::ReprintChargeSlip(*this);
    else
      charges::RevokeCharge(*this);
  });

  // Runs after every handler and entry_ exist, since Form_Load resets the grid and forgets the
  // chosen line.
  forms::Trapped([this] { Form_Load(); });
}

// Deletes the steps in reverse order of creation; entry_, built with this window as an argument,
// is not deleted here.
frmCharge::~frmCharge() {
  delete quantities_;
  delete items_;
}

void frmCharge::Form_Load() {
  // Each load starts with the shared ChargeSlipReady flag false.
  modGlobals::ChargeSlipReady = false;
  txtEntry->clear();
  modGlobals::LoadSettings();
  InitEntryGrid();
}

void frmCharge::InitEntryGrid() {
  entry_->InitEntryGrid();
  // Reprint and Revoke off, waiting for her next choice of a line.
  chosenLine->Forget();
}

void frmCharge::Get_Charges() { charges::LoadChargeList(*this); }

void frmCharge::Form_Activate() {
  // Nothing to list before the opener has filled the window.
  if (txtId->text().trimmed().isEmpty()) return;
  forms::Trapped([this] { Get_Charges(); });
}

// Uses Patient, so it must follow TakePatient; the CDF button is enabled exactly when Get_CDF
// returns true.
void frmCharge::LoadCDF() { cmdCDF->setEnabled(modCDF::Get_CDF(Patient.IDNum, Patient.HospNum)); }

void frmCharge::cmdCDF_Click() { forms::ShowModal(forms::Form<frmCdfViewing>::instance()); }

// Reads the header boxes just filled by chart::ApplyHandOver, together with the shared globals as
// they are at that moment.
void frmCharge::TakePatient() {
  Patient.IDNum = txtId->text();
  Patient.HospNum = txtPno->text();
  Patient.Name = txtPatient->text();
  Patient.PatientType = modGlobals::PatientType;
  Patient.Membership = modGlobals::Membership;
  Patient.ADMType = modGlobals::ADMType;
  Patient.Guarantor = modGlobals::Guarantor;
  Patient.RoomID = txtRoom->text();
}

namespace charges {

void OpenCharge(const chart::HandOver& handOver) {
  QString admission;
  // Without a txtId pair the admission stays empty; with several, the last one wins.
  for (const auto& [name, text] : handOver.header)
    if (name == QLatin1String("txtId")) admission = text;
  if (frmCharge* open = forms::Form<frmCharge>::loaded()) {
    // The comparison is trimmed. A window open on "123 " that takes a hand-over for "123" is kept
    // and refilled. One open on "124" is unloaded first, after the nurse answers Yes when it has
    // entries.
    if (open->txtId->text().trimmed() != admission.trimmed()) {
      if (open->HasEntries() &&
          forms::MsgBox(QStringLiteral("Are you sure to leave Post Charges?"), forms::vbYesNo | forms::vbQuestion,
                        QStringLiteral("Confirmation")) != forms::vbYes)
        return;
      forms::Form<frmCharge>::unload();
    }
  }
  // Either the window kept above or, after an unload, a new one, whose constructor runs Form_Load
  // and so starts with an empty grid.
  frmCharge& window = forms::Form<frmCharge>::instance();
  // The order matters: ApplyHandOver fills the boxes, TakePatient copies them into Patient, and
  // LoadCDF reads Patient.
  chart::ApplyHandOver(window, handOver);
  window.TakePatient();
  window.LoadCDF();
  if (handOver.modal)
    forms::ShowModal(window);
  else
    forms::ShowMdiChild(&window);
}

}  // namespace charges

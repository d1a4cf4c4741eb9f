/*
 * Builds the Remarks Entry dialog and runs one completion of a picked exam. The first show resets
 * the shared order-entry values, loads the admission's tags and shapes the form by DeptID. Enter
 * checks the input, copies the choices into those shared values, stores the tags in a transaction
 * and unloads. Esc, reject and the window system's close each mark the pick cancelled. The
 * caller's ExamID, DeptID and AdmissionNumber are read only when the window is first shown, and
 * finished_ lets the finishing steps run once. The specimen picker panel lies over the upper part
 * of the window and is placed again on each resize.
 */
#include "requests/frmRemarks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/lookups_account.h"
#include "core/lookups_lab.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/specimenlist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/leave.h"
#include "platform/forms/toolkit.h"
#include "chart/doctorlookup.h"

namespace frmremarks_cpp {
namespace {

// The caption of every message box the dialog shows.
const QString kNotification = QStringLiteral("Notification");

// The departments whose requests need a reason of procedure where the hospital asks for one.
bool NeedsReason(const QString& dept) {
  // The list is built once. contains compares case-sensitively and whole, so "xr" or " XR" does
  // not need a reason.
  static const QStringList radiology{QStringLiteral("MR"), QStringLiteral("MI"), QStringLiteral("CT"),
                                     QStringLiteral("US"), QStringLiteral("XR")};
  return radiology.contains(dept);
}

// The selections of the tags, by the codes the admission stores.
const QStringList kTransplants{QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")};
// An entry's position is its stored code: "Pre-Dialysis" is code 1 and "Post-Dialysis" code 2.
const QStringList kDialyses{QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")};

// The selection a tag code stands for (an unknown code selects nothing).
void SelectTag(QComboBox* box, const QStringList& entries, const QString& code) {
  // Example: " 2" trims to 2 and selects "Post-Dialysis" in the dialysis box. The same "2" is past
  // the end of the transplant list and leaves that box blank. "abc" is not a number and also
  // selects nothing.
  bool number = false;
  const int index = code.trimmed().toInt(&number);
  box->setCurrentIndex(number && index >= 0 && index < entries.size() ? index : -1);
}

}  // namespace
}  // namespace frmremarks_cpp

frmRemarks::frmRemarks() {
  setObjectName(QStringLiteral("frmRemarks"));
  setWindowTitle(QStringLiteral("Remarks Entry"));
  setModal(true);

  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // Routine or STAT, and the laboratory's AM pick-up.
  auto* top = new QHBoxLayout;
  lblExam = forms::Label(this, QStringLiteral("Examination Type"), QStringLiteral("lblExam"));
  // Routine is index 0 and Stat index 1. The toggled handlers are connected further down, so
  // checking Routine here does not run Option1_Click.
  Option1.add(0, forms::Make<QRadioButton>(this))->setText(QStringLiteral("Routine"));
  Option1.add(1, forms::Make<QRadioButton>(this))->setText(QStringLiteral("Stat"));
  Option1[0]->setChecked(true);
  chkAMPickUp = forms::Make<QCheckBox>(this, QStringLiteral("chkAMPickUp"));
  chkAMPickUp->setText(QStringLiteral("In AM Pick UP"));
  top->addWidget(lblExam);
  top->addWidget(Option1[0]);
  top->addWidget(Option1[1]);
  top->addStretch(1);
  top->addWidget(chkAMPickUp);
  outer->addLayout(top);

  // The specimen of a laboratory exam.
  const core::SpecimenControls specimen = core::MakeSpecimenFrame(this);
  fraSpecimen = specimen.frame;
  lblSpecimen.add(0, specimen.caption);
  lblSpecimen.add(1, specimen.chosen);
  cmdSpecimen = specimen.button;
  outer->addWidget(fraSpecimen);

  chkPortable = forms::Make<QCheckBox>(this, QStringLiteral("chkPortable"));
  chkPortable->setText(QStringLiteral("Use Portable Machine"));
  outer->addWidget(chkPortable);

  // Remarks, reason and on-call boxes share this maker, so all of them take at most kRemarksLength
  // characters.
  auto textArea = [this](const QString& name) {
    auto* box = forms::Make<controls::TextArea>(this, name);
    box->setMaxLength(requests::kRemarksLength);
    box->setFixedHeight(forms::TwipsToPixels(720));
    return box;
  };
  lblRemarks.add(0, forms::Label(this, QStringLiteral("Remarks")));
  txtRemarks = textArea(QStringLiteral("txtRemarks"));
  lblRemarks.add(1, forms::Label(this, QStringLiteral("Reason of Procedure ( Excluding Additional Requests )")));
  txtReason = textArea(QStringLiteral("txtReason"));
  outer->addWidget(lblRemarks[0]);
  outer->addWidget(txtRemarks);
  outer->addWidget(lblRemarks[1]);
  outer->addWidget(txtReason);

  // The patient's tags travel with every request; the nurse never changes them here.
  lblTransplant = forms::Label(this, QStringLiteral("Transplant"), QStringLiteral("lblTransplant"));
  cboTransplant = forms::Make<QComboBox>(this, QStringLiteral("cboTransplant"));
  cboTransplant->addItems(frmremarks_cpp::kTransplants);
  lblDialysis = forms::Label(this, QStringLiteral("Dialysis"), QStringLiteral("lblDialysis"));
  cboDialysis = forms::Make<QComboBox>(this, QStringLiteral("cboDialysis"));
  cboDialysis->addItems(frmremarks_cpp::kDialyses);
  // The boxes are hidden and disabled, but LoadTags still selects in them and Command1_Click reads
  // them back. The stored tags therefore come from these boxes.
  for (QWidget* w : {static_cast<QWidget*>(lblTransplant), static_cast<QWidget*>(cboTransplant),
                     static_cast<QWidget*>(lblDialysis), static_cast<QWidget*>(cboDialysis)}) {
    w->setEnabled(false);
    w->hide();
  }

  Command1 = forms::Button(this, QStringLiteral("Command1"), QStringLiteral("Enter"));
  outer->addLayout(forms::ButtonRow({Command1}));

  // The reader of a heart station exam and the on-call remarks (the tall form only).
  Frame2 = forms::Frame(this, QStringLiteral("Frame2"));
  auto* reader = new QHBoxLayout(Frame2);
  Label5 = forms::Label(Frame2, QStringLiteral("Reader"), QStringLiteral("Label5"));
  // Only indexes 2 (the code) and 3 (the name) of txtRequestingDoctor exist. The name box stays
  // disabled and is filled by the doctor lookup.
  txtRequestingDoctor.add(2, forms::TextBox(Frame2, {}))->setFixedWidth(forms::TwipsToPixels(1000));
  Label6 = forms::Label(Frame2, QStringLiteral("-"), QStringLiteral("Label6"));
  txtRequestingDoctor.add(3, forms::TextBox(Frame2, {}))->setEnabled(false);
  cmdReqDoc = forms::Make<QToolButton>(Frame2, QStringLiteral("cmdReqDoc"));
  cmdReqDoc->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cmdReqDoc->setToolTip(QStringLiteral("Search Doctor"));
  reader->addWidget(Label5);
  reader->addWidget(txtRequestingDoctor[2]);
  reader->addWidget(Label6);
  reader->addWidget(txtRequestingDoctor[3], 1);
  reader->addWidget(cmdReqDoc);
  outer->addWidget(Frame2);
  lblRemarks.add(2, forms::Label(this, QStringLiteral("On-Call(Remakrs)")));
  txtOnCall = textArea(QStringLiteral("txtOnCall"));
  outer->addWidget(lblRemarks[2]);
  outer->addWidget(txtOnCall);

  // Hidden holders: lblLBExamID keeps the laboratory exam id, which chkAMPickUp_Click reads to set
  // the STAT option again.
  lblDept = forms::Label(this, QString(), QStringLiteral("lblDept"));
  lblLBExamID = forms::Label(this, QString(), QStringLiteral("lblLBExamID"));
  lblDept->hide();
  lblLBExamID->hide();

  // The specimen picker, laid over the window's upper part when shown.
  const core::SpecimenPanel picker =
      core::MakeSpecimenPanel(this, QStringLiteral("Click on the list to select specimen"));
  Picture1 = picker.panel;
  lblHeading = picker.heading;
  mshflexSpecimen = picker.list;

  forms::DiscardApostrophe(this);
  // Esc is caught before the focused control sees it. It is zeroed so nothing else acts on it,
  // then it cancels the dialog.
  connect(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode != forms::vbKeyEscape) return;
    KeyCode = 0;
    forms::Trapped([this] { Cancel(); });
  });
  // Typing in remarks and reason is made upper case through the shared key filter; the on-call box
  // is left as typed.
  for (controls::TextArea* box : {txtRemarks, txtReason}) {
    connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, this,
            [](int& KeyAscii) { chart::AllUppers(modGlobals::KeyFilter, KeyAscii); });
  }
  // Return in the reader code is consumed: it clears the shown name and looks the code up. Any
  // other key is only made upper case.
  connect(forms::KeyEvents::of(txtRequestingDoctor[2]), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) {
      chart::AllUppers(modGlobals::KeyFilter, KeyAscii);
      return;
    }
    KeyAscii = 0;
    txtRequestingDoctor[3]->clear();
    forms::Trapped([this] { CheckReader(); });
  });
  // Leaving the reader code runs the same lookup, and OnLeave is given its result.
  forms::OnLeave(txtRequestingDoctor[2], this, [this] { return CheckReader(); });

  for (int i = 0; i < 2; ++i) {
    // Only the button turned on runs its click, so switching between Routine and Stat runs
    // Option1_Click once.
    forms::On(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
  }
  forms::On(chkAMPickUp, &QCheckBox::clicked, this, [this] { chkAMPickUp_Click(); });
  forms::On(cmdSpecimen, &QPushButton::clicked, this, [this] { cmdSpecimen_Click(); });
  forms::On(mshflexSpecimen, &controls::FlexGrid::Click, this, [this] { mshflexSpecimen_Click(); });
  forms::On(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  forms::On(cmdReqDoc, &QToolButton::clicked, this, [this] { cmdReqDoc_Click(); });

  // The window starts as the short form; Form_Activate chooses the form again for the exam shown.
  SetForm(false);
}

// --- Showing --------------------------------------------------------------------

void frmRemarks::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Load and activation run on the first show only. A later show of the same window, such as after
  // it was hidden, keeps what the nurse entered.
  if (shown_) return;
  shown_ = true;
  // A failure leaves the window open for Esc, its error told.
  forms::Trapped([this] { Form_Load(); });
  forms::Trapped([this] { Form_Activate(); });
  forms::CenterOnScreen(*this);
  txtRemarks->setFocus();
}

void frmRemarks::Form_Load() {
  // Nothing an earlier dialog, exam or patient left may reach this request.
  modGlobals::RequestRemarks.clear();
  modGlobals::RequestReason.clear();
  // "N" is routine and "0" means no specimen until one is picked.
  modGlobals::RequestStat = QStringLiteral("N");
  modGlobals::SpecimenCode = QStringLiteral("0");
  modGlobals::ManySpecimens = false;
  modGlobals::RemarksCancelled = false;
  modGlobals::RequestAMPickUp = false;
  ResetSpecimenGrid();

  LoadTags();

  // For a laboratory exam, the exam id goes into the hidden labels and its specimen name into
  // lblSpecimen[1]. The specimen code GetLabSpecimen gives back is not kept here, so SpecimenCode
  // stays "0" until a pick.
  if (DeptID == QLatin1String("LB")) {
    lblDept->setText(QStringLiteral("LB"));
    lblLBExamID->setText(ExamID);
    QString code;
    lblSpecimen[1]->setText(core::GetLabSpecimen(ExamID.trimmed(), code));
  }
  // The frame is shown and enabled for every department; a caller of another department disables
  // its parts itself.
  fraSpecimen->show();
  fraSpecimen->setEnabled(true);
}

void frmRemarks::LoadTags() {
  // The tags are the admission's own, "0" where it has none.
  modGlobals::TransplantID = QStringLiteral("0");
  modGlobals::DialysisID = QStringLiteral("0");
  // Emptied so that an admission without a number carries no earlier record; Enter writes tags_
  // only when there is an admission number.
  tags_ = {};
  if (!AdmissionNumber.trimmed().isEmpty()) {
    QString caption;
    // The caption filled by GetPatientTags is not used here.
    core::GetPatientTags(AdmissionNumber, caption);
    // One row whether or not the admission has its row of tags: none reads "0".
    tags_ = core::StoredRecord::Shown(
        {.select = QStringLiteral("SELECT ISNULL(MAX(transplantID),'0') AS transplantID, ISNULL(MAX(dialysisID),'0') "
                                  "AS dialysisID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
         .values = {AdmissionNumber.trimmed()}},
        {QStringLiteral("transplantID"), QStringLiteral("dialysisID")},
        {modGlobals::TransplantID, modGlobals::DialysisID});
  }
  // The boxes follow the shared values, either as read or as the "0" set above.
  frmremarks_cpp::SelectTag(cboTransplant, frmremarks_cpp::kTransplants, modGlobals::TransplantID);
  frmremarks_cpp::SelectTag(cboDialysis, frmremarks_cpp::kDialyses, modGlobals::DialysisID);
}

void frmRemarks::Form_Activate() {
  // Cleared at each activation; Enter sets it from the check box.
  modGlobals::RequestPortable = false;
  // A laboratory exam opens the specimen picker straight away when it has several specimens.
  if (DeptID == QLatin1String("LB")) SpecimenStep();
  // The portable machine is offered only for US and XR, and AM pick-up only for LB.
  chkPortable->setVisible(DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"));
  chkAMPickUp->setVisible(DeptID == QLatin1String("LB"));

  // When StatBypassCashBasis is set, Stat is forced and locked. Checking it runs Option1_Click(1),
  // which puts "STAT" into the remarks. Otherwise Routine is checked, which clears the remarks
  // only if Stat had been on.
  if (modGlobals::StatBypassCashBasis) {
    Option1[1]->setChecked(true);
    Option1[0]->setEnabled(false);
    Option1[1]->setEnabled(false);
  } else {
    Option1[0]->setChecked(true);
    Option1[0]->setEnabled(true);
    Option1[1]->setEnabled(true);
  }
  // The tall form is only for client WJD with department HS.
  SetForm(modGlobals::ClientName == QLatin1String("WJD") && DeptID == QLatin1String("HS"));
}

void frmRemarks::SetForm(bool tall) {
  tall_ = tall;
  txtRequestingDoctor[2]->setEnabled(tall);
  cmdReqDoc->setEnabled(tall);
  // The short form ends below the Enter button: nothing of the reader row or the on-call remarks shows.
  Frame2->setVisible(tall);
  lblRemarks[2]->setVisible(tall);
  txtOnCall->setVisible(tall);
  // The layout is run again so the fixed-size dialog grows or shrinks with the rows shown or
  // hidden.
  layout()->activate();
}

// --- Specimen -------------------------------------------------------------------

void frmRemarks::ResetSpecimenGrid() { core::ResetSpecimenList(*mshflexSpecimen); }

void frmRemarks::SpecimenStep() {
  // The grid is emptied on every step, so a list from an earlier pick never shows.
  ResetSpecimenGrid();
  if (!modGlobals::ManySpecimens) {
    ShowPicker(false);
    return;
  }
  // The specimens of ExamID fill the grid before the picker is laid over the window.
  core::LoadSpecimenList(*mshflexSpecimen, ExamID);
  ShowPicker(true);
}

void frmRemarks::cmdSpecimen_Click() { SpecimenStep(); }

void frmRemarks::mshflexSpecimen_Click() {
  // A click on a heading row picks nothing. Column 1 of a row holds the specimen code and column 2
  // its name.
  const int row = mshflexSpecimen->Row();
  if (row < mshflexSpecimen->FixedRows()) return;
  modGlobals::SpecimenCode = mshflexSpecimen->TextMatrix(row, 1);
  lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
  ShowPicker(false);
}

void frmRemarks::ShowPicker(bool on) {
  // From the window's top down to the remarks box's lower edge, never over the reason's caption below it.
  core::ShowSpecimenPanel(*Picture1, on,
                          std::min(txtRemarks->geometry().bottom(), lblRemarks[1]->geometry().top() - 2));
}

// The picker's height depends on where the remarks box and the reason caption sit, so an open
// picker is placed again after each resize.
void frmRemarks::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (Picture1->isVisible()) ShowPicker(true);
}

void frmRemarks::mousePressEvent(QMouseEvent* event) {
  // A click beside the picker puts it away without a pick.
  if (Picture1->isVisible()) ShowPicker(false);
  QDialog::mousePressEvent(event);
}

// --- Options --------------------------------------------------------------------

void frmRemarks::Option1_Click(int index) { txtRemarks->setText(index == 1 ? QStringLiteral("STAT") : QString()); }

// AM pick-up forces a routine exam: Stat is disabled and Routine checked.
void frmRemarks::chkAMPickUp_Click() {
  if (chkAMPickUp->isChecked()) {
    Option1[1]->setEnabled(false);
    // Routine is checked before the text is set because the toggle runs Option1_Click(0), which
    // clears the remarks. In the other order, "In AM PICK UP" would be wiped.
    Option1[0]->setChecked(true);
    txtRemarks->setText(QStringLiteral("In AM PICK UP"));
    modGlobals::RequestAMPickUp = true;
  } else {
    // Unchecking clears the remarks, frees Stat again and lets SetLabStatOption set the options
    // for the exam id held in lblLBExamID.
    txtRemarks->clear();
    Option1[1]->setEnabled(true);
    core::SetLabStatOption(lblLBExamID->text().trimmed(), Option1);
    modGlobals::RequestAMPickUp = false;
  }
}

// --- Enter and Esc --------------------------------------------------------------

void frmRemarks::Command1_Click() {
  // A reason is required only for client TQV or when RequireRadioReason is set, only for the
  // radiology departments, and only when the reason is blank after trimming.
  if ((modGlobals::ClientName == QLatin1String("TQV") || modGlobals::RequireRadioReason) &&
      frmremarks_cpp::NeedsReason(DeptID) && txtReason->Text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please enter reason of procedure!"), forms::vbCritical,
                  frmremarks_cpp::kNotification);
    txtReason->setFocus();
    return;
  }
  modGlobals::RequestPortable = chkPortable->isChecked();
  // A laboratory exam needs both a specimen code and a shown specimen name. Without them the nurse
  // is sent back to the specimen step and nothing is handed back.
  if (DeptID == QLatin1String("LB") && (modGlobals::SpecimenCode.isEmpty() || lblSpecimen[1]->text().isEmpty())) {
    forms::MsgBox(QStringLiteral("Please select specimen!"), forms::vbExclamation, frmremarks_cpp::kNotification);
    SpecimenStep();
    return;
  }
  modGlobals::RequestStat = Option1[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  modGlobals::RequestRemarks = txtRemarks->Text();
  modGlobals::RequestReason = txtReason->Text();

  // The shown entry's position is the code stored: "Post-Dialysis" becomes "2". A blank box gives
  // -1 and leaves the loaded ID as it is.
  const int transplant = frmremarks_cpp::kTransplants.indexOf(cboTransplant->currentText().trimmed());
  if (transplant >= 0) modGlobals::TransplantID = QString::number(transplant);
  const int dialysis = frmremarks_cpp::kDialyses.indexOf(cboDialysis->currentText().trimmed());
  if (dialysis >= 0) modGlobals::DialysisID = QString::number(dialysis);
  if (!AdmissionNumber.trimmed().isEmpty()) {
    // When SaveOrReload returns false, the tags have been loaded again by the second lambda and
    // the dialog stays open with the remarks on screen.
    const bool stored = core::SaveOrReload(
        [&] {
          // Whatever the server does for the call stands whole or not at all.
          ado::Connection& conn = modGlobals::Conn();
          ado::Transaction store(conn);
          // The call writes both tags back as the dialog read them.
          tags_.CheckUnchanged(conn, QStringLiteral("The transplant and dialysis record of this patient"),
                               QStringLiteral("Nothing was entered: your remarks are still on screen, with the tags "
                                              "as they are stored now. Press Enter again to go on."));
          core::UpdateOtherInfo(AdmissionNumber);
          store.Commit();
        },
        [this] { LoadTags(); });
    if (!stored) return;
    // A caller's reload also refreshes its own caption; without one the shared tag values alone
    // are read again.
    if (ReloadPatientTags) {
      ReloadPatientTags();
    } else {
      QString caption;
      core::GetPatientTags(AdmissionNumber, caption);
    }
  }

  // Read again here because the pick-up box can have changed since Form_Load reset the shared
  // value.
  modGlobals::RequestAMPickUp = chkAMPickUp->isChecked();
  // Clearing ExamID and DeptID leaves nothing of this exam for a later showing that skips the
  // caller's settings.
  ExamID.clear();
  DeptID.clear();
  finish();
}

void frmRemarks::Cancel() {
  // After Enter or an earlier Esc, a second Esc neither cancels nor unloads again.
  if (finished_) return;
  modGlobals::RemarksCancelled = true;
  DeptID.clear();
  finish();
}

// The dialog's own reject, as from its Esc handling, goes the same way as Esc.
void frmRemarks::reject() { Cancel(); }

void frmRemarks::finish() {
  // finished_ keeps Unload to one call, whether Enter, Esc or both run.
  if (finished_) return;
  finished_ = true;
  forms::Unload(this);
}

void frmRemarks::closeEvent(QCloseEvent* event) {
  // The window system's close is an Esc: the pick is dropped.
  if (!finished_) {
    modGlobals::RemarksCancelled = true;
    DeptID.clear();
    finished_ = true;
  }
  event->accept();
}

// --- The reader -----------------------------------------------------------------

bool frmRemarks::CheckReader() {
  txtRequestingDoctor[3]->setEnabled(false);
  // FindDoctor fills the code and name boxes when the code is found. Only a failed lookup shows
  // the message and keeps focus on the code.
  if (chart::FindDoctor(txtRequestingDoctor[2]->text(), txtRequestingDoctor[2], txtRequestingDoctor[3])) return true;
  forms::MsgBox(QStringLiteral("Doctor code does not exist!"), forms::vbInformation, frmremarks_cpp::kNotification);
  txtRequestingDoctor[2]->setFocus();
  return false;
}

void frmRemarks::cmdReqDoc_Click() {
  // The button runs the same lookup but leaves the focus where it is and returns nothing.
  if (chart::FindDoctor(txtRequestingDoctor[2]->text(), txtRequestingDoctor[2], txtRequestingDoctor[3])) return;
  forms::MsgBox(QStringLiteral("Doctor code does not exist!"), forms::vbInformation, frmremarks_cpp::kNotification);
}

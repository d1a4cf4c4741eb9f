/*
 * A modal dialog that asks for a line's remarks and, for the laboratory department only, its
 * specimen. It communicates with its caller through globals: each first show clears
 * ClinAssessRemarks and ClinAssessSpecimen. For a lab exam, the dialog then loads the exam's
 * specimen and may open the specimen list. A click in that list sets the specimen. Ok refuses a
 * lab line that has no specimen, stores the cleaned remarks only when some were typed, and unloads
 * the dialog.
 */
#include "assessment/frmClinicalAssessmentRemarks.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "assessment/clinicalentry.h"
#include "core/lookups_lab.h"
#include "core/modGlobals.h"
#include "core/specimenlist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace frmclinicalassessmentremarks_cpp {
namespace {

// The most characters the remarks box takes.
constexpr int kRemarksLength = 100;

// Only "LB" shows the specimen frame and requires a specimen on Ok.
bool isLab(const QString& dept) { return dept == QLatin1String("LB"); }

}  // namespace
}  // namespace frmclinicalassessmentremarks_cpp

frmClinicalAssessmentRemarks::frmClinicalAssessmentRemarks() {
  setObjectName(QStringLiteral("frmClinicalAssessmentRemarks"));
  setWindowTitle(QStringLiteral("Remarks and Lab Specimen"));
  setModal(true);
  // A fixed border with the close box only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);

  auto* outer = new QVBoxLayout(this);
  // The dialog takes exactly the size its layout needs, in keeping with its fixed border.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // Index 2 is the remarks caption. Indexes 0 and 1 come from the specimen frame, and 1 shows the
  // chosen specimen's name, which Ok checks.
  lblSpecimen.add(2, forms::Label(this, QStringLiteral("Remarks")));
  txtRemarks = forms::Make<controls::TextArea>(this, QStringLiteral("txtRemarks"));
  txtRemarks->setMaxLength(frmclinicalassessmentremarks_cpp::kRemarksLength);
  txtRemarks->setFixedHeight(txtRemarks->heightForLines(6));
  txtRemarks->setMinimumWidth(forms::TwipsToPixels(5400));
  outer->addWidget(lblSpecimen[2]);
  outer->addWidget(txtRemarks);

  const core::SpecimenControls specimen = core::MakeSpecimenFrame(this);
  fraSpecimen = specimen.frame;
  lblSpecimen.add(0, specimen.caption);
  lblSpecimen.add(1, specimen.chosen);
  cmdSpecimen = specimen.button;
  outer->addWidget(fraSpecimen);

  cmdOption = forms::Button(this, QStringLiteral("cmdOption"), QStringLiteral("&Ok"));
  outer->addLayout(forms::ButtonRow({cmdOption}));

  // The specimen list, laid over the remarks when shown.
  const core::SpecimenPanel picker =
      core::MakeSpecimenPanel(this, QStringLiteral("Click on the list to Select a Specimen"));
  Picture1 = picker.panel;
  Picture1->setFrameShape(QFrame::Box);
  lblHeading = picker.heading;
  mshflexSpecimen = picker.list;

  // Apostrophes typed in the dialog are dropped.
  forms::DiscardApostrophe(this);
  forms::On(cmdSpecimen, &QPushButton::clicked, this, [this] { cmdSpecimen_Click(); });
  forms::On(mshflexSpecimen, &controls::FlexGrid::Click, this, [this] { mshflexSpecimen_Click(); });
  forms::On(cmdOption, &QPushButton::clicked, this, [this] { cmdOption_Click(); });
}

// --- Showing --------------------------------------------------------------------

void frmClinicalAssessmentRemarks::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The load runs on the first show only. A later show would otherwise clear the globals again and
  // reopen the list.
  if (shown_) return;
  shown_ = true;
  // A failing look-up is told; the dialog stays for the nurse to close.
  forms::Trapped([this] { Form_Load(); });
  forms::Trapped([this] { Form_Activate(); });
  forms::CenterOnScreen(*this);
  txtRemarks->setFocus();
}

void frmClinicalAssessmentRemarks::Form_Load() {
  // The globals start empty, so remarks or a specimen from an earlier line never carry over.
  specimenCode_.clear();
  modGlobals::ClinAssessRemarks.clear();
  modGlobals::ClinAssessSpecimen.clear();
  cmdSpecimen->setEnabled(true);
  core::ResetSpecimenList(*mshflexSpecimen);
  const bool lab = frmclinicalassessmentremarks_cpp::isLab(DeptID);
  fraSpecimen->setEnabled(lab);
  fraSpecimen->setVisible(lab);
  if (!lab) return;
  // The look-up fills specimenCode_ through its reference and returns the specimen's name for the
  // caption. That code becomes the specimen unless another one is picked.
  lblSpecimen[1]->setText(core::GetLabSpecimen(ExamID.trimmed(), specimenCode_));
  modGlobals::ClinAssessSpecimen = specimenCode_;
  // Opens the list straight away when the exam has several specimens.
  cmdSpecimen_Click();
}

void frmClinicalAssessmentRemarks::Form_Activate() {
  if (frmclinicalassessmentremarks_cpp::isLab(DeptID)) cmdSpecimen_Click();
}

// --- The specimen list --------------------------------------------------------------

void frmClinicalAssessmentRemarks::cmdSpecimen_Click() {
  core::ResetSpecimenList(*mshflexSpecimen);
  // With a single specimen, no list is shown and the one from the load stands.
  if (!modGlobals::ManySpecimens) {
    ShowPicker(false);
    return;
  }
  core::LoadSpecimenList(*mshflexSpecimen, ExamID);
  ShowPicker(true);
}

void frmClinicalAssessmentRemarks::mshflexSpecimen_Click() {
  const int row = mshflexSpecimen->Row();
  // A click on the heading rows selects nothing.
  if (row < mshflexSpecimen->FixedRows()) return;
  // Column 1 of the list holds the specimen code and column 2 holds its name.
  modGlobals::ClinAssessSpecimen = mshflexSpecimen->TextMatrix(row, 1);
  lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
  ShowPicker(false);
}

void frmClinicalAssessmentRemarks::Form_Click() {
  // A click elsewhere on the window closes an open list.
  if (Picture1->isVisible()) ShowPicker(false);
}

void frmClinicalAssessmentRemarks::ShowPicker(bool on) {
  // From the window's top down to the remarks box's lower edge.
  core::ShowSpecimenPanel(*Picture1, on, txtRemarks->geometry().bottom());
}

void frmClinicalAssessmentRemarks::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // An open list is laid out again so that it still covers down to the remarks box after the
  // resize.
  if (Picture1->isVisible()) ShowPicker(true);
}

void frmClinicalAssessmentRemarks::mousePressEvent(QMouseEvent* event) {
  Form_Click();
  QDialog::mousePressEvent(event);
}

// --- Ok and the close box -----------------------------------------------------------

void frmClinicalAssessmentRemarks::cmdOption_Click() {
  // A lab line needs both the code and the displayed name. Without either, the list reopens and
  // the dialog stays open.
  if (frmclinicalassessmentremarks_cpp::isLab(DeptID) &&
      (modGlobals::ClinAssessSpecimen.isEmpty() || lblSpecimen[1]->text().isEmpty())) {
    forms::MsgBox(QStringLiteral("Please select specimen!"), forms::vbExclamation, QStringLiteral("Notification"));
    forms::Trapped([this] { cmdSpecimen_Click(); });
    return;
  }
  // Blank remarks leave the global empty, as the load cleared it.
  if (!txtRemarks->Text().trimmed().isEmpty())
    modGlobals::ClinAssessRemarks = assessment::ClinicalRemarksText(txtRemarks->Text());
  // Exam and department are emptied before unloading, so whoever opens the dialog next has to set
  // them again.
  ExamID.clear();
  DeptID.clear();
  forms::Unload(this);
}

void frmClinicalAssessmentRemarks::keyPressEvent(QKeyEvent* event) {
  // Esc is no way out; only the close box and "&Ok" are.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

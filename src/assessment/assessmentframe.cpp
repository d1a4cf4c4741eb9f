/*
 * The window where an assessment is entered for one patient: a patient header, a list of
 * departments, an entry grid with its message and command buttons, and the list of assessments
 * already entered. The constructor builds the widgets from its Config, then hands the grid, its
 * editor, the message label and the department list to a ChargeEntryGrid, which does the entry;
 * MayMoveTo decides which cells the editor may move to. Showing or activating the window, or its
 * MDI frame, calls activated, which refills the list through Get_Charges and FillList. TakePatient
 * keeps the header's patient in Patient for the CDF figures.
 */
#include "assessment/assessmentframe.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/frmCdfViewing.h"
#include "chargeentry/modCDF.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/listview.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace assessment {

namespace assessmentframe {
// The status list's line number, the key a revocation sends.
constexpr int kLineColumn = 1;
}  // namespace assessmentframe

using forms::Label;
using forms::TextBox;

AssessmentFrame::AssessmentFrame(Config config) : config_(std::move(config)) {
  setObjectName(config_.objectName);
  setWindowTitle(config_.caption);

  // --- The patient header ------------------------------------------------------------
  fraHeader = new charges::PatientHeader(this, QStringLiteral("fraHeader"), charges::HeaderLayout::Assessment, *this);

  // --- Departments -------------------------------------------------------------------
  Frame1 = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Department Codes"));
  lblDeptCode = forms::Bold(Label(Frame1, QString(), QStringLiteral("lblDeptCode")), 1.6);
  lblDeptCode->setAlignment(Qt::AlignCenter);
  lvwDepartments = forms::Make<controls::ListView>(Frame1, QStringLiteral("lvwDepartments"));
  lvwDepartments->AddColumnHeader(QStringLiteral("Code"), 700);
  lvwDepartments->AddColumnHeader(QStringLiteral("Department"), 2600);
  // The list is at least as wide as its two columns, 700 + 2600 = 3300 twips converted to pixels,
  // plus 24 pixels.
  lvwDepartments->setMinimumWidth(forms::TwipsToPixels(3300) + 24);
  cmdCDF = forms::Button(Frame1, QStringLiteral("cmdCDF"), QStringLiteral("CDF"));
  cmdCDF->setEnabled(false);
  auto* departments = new QVBoxLayout(Frame1);
  departments->addWidget(lblDeptCode);
  departments->addWidget(lvwDepartments, 1);
  departments->addWidget(cmdCDF);

  // --- The entry grid ------------------------------------------------------------------
  fraCharges = forms::Frame(this, QStringLiteral("fraCharges"));
  mshflexEntry = forms::Make<controls::FlexGrid>(fraCharges, QStringLiteral("mshflexEntry"));
  mshflexEntry->setMinimumHeight(240);
  mshflexEntry->setFitCellsToText(true);
  txtEntry = new controls::GridEditor(mshflexEntry);
  auto* charges = new QVBoxLayout(fraCharges);
  charges->addWidget(mshflexEntry);
  fraMessage = forms::Frame(this, QStringLiteral("fraMessage"), QStringLiteral("Message"));
  lblMessage = forms::Bold(Label(fraMessage, QString(), QStringLiteral("lblMessage")));
  lblMessage->setWordWrap(true);
  auto* messageLayout = new QVBoxLayout(fraMessage);
  messageLayout->addWidget(lblMessage);

  // Command1's indexes follow this array: 1 to 4 are connected below to Ignore, Exit, Get_Charges
  // and DeleteLine, so reordering the captions changes what each button does.
  const char* const commands[] = {"&Save", "&Ignore", "E&xit", "&Refresh", "&Delete"};
  auto* commandRow = new QHBoxLayout;
  commandRow->addStretch(1);
  for (int i = 0; i < 5; ++i)
    commandRow->addWidget(Command1.add(i, forms::Button(this, {}, QString::fromLatin1(commands[i]))));

  // --- The assessments entered ---------------------------------------------------------
  MakePostedList(this, config_.listCaption, QStringLiteral("No Assessment Entered"));
  mshflexList->setFitCellsToText(true);
  // A line is known again by its line number, whatever its status has become.
  MakeListNote(fraList,
               QStringLiteral("Note  :  To cancel assessment, click on the list of cash assessment entered.Use "
                              "the Arrow Keys to choose and then press the Enter Key or Double Click the "
                              "Assessment.."),
               {assessmentframe::kLineColumn});
  // Both option buttons stay disabled until mshflexList_Click finds a chosen line.
  cmdOption(0)->setEnabled(false);
  cmdOption(1)->setEnabled(false);
  // One line beside the buttons: a wrapped note would claim its height at the cost of the grids above it.
  LayOutListWithNote();

  auto* right = new QVBoxLayout;
  right->addWidget(fraCharges, 1);
  right->addWidget(fraMessage);
  right->addLayout(commandRow);
  auto* middle = new QHBoxLayout;
  middle->addWidget(Frame1);
  middle->addLayout(right, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fraHeader);
  outer->addLayout(middle, 3);
  outer->addWidget(fraList, 2);
  resize(1320, 800);

  // --- The grid engine, configured for an assessment --------------------------------------
  charges::EntryGridLayout layout;
  layout.columns = config_.columns;
  layout.prompts = config_.prompts;
  layout.numberPrefix = QStringLiteral(" ");
  layout.blankNumberOnDelete = true;
  layout.capped = true;
  // Only a layout of more than 15 columns counts a row as complete once it is filled; for example,
  // 16 columns gives true and 15 gives false.
  layout.completeWhenFilled = config_.columns > 15;
  layout.packages = false;
  // The engine is made last because it needs the grid, the editor, the message label and the
  // department list, all built above.
  entry_ = new charges::ChargeEntryGrid(mshflexEntry, txtEntry, lblMessage, lvwDepartments, this, layout);
  entry_->InstallWindowKeys(this);
  // This lambda reads entry_ each time the editor moves, and entry_ is set on the line above.
  txtEntry->mayMoveTo = [this](int row, int column) { return MayMoveTo(*entry_, row, column); };
  forms::DiscardApostrophe(this);

  forms::On(Command1(1), &QPushButton::clicked, this, [this] { Ignore(); });
  forms::On(Command1(2), &QPushButton::clicked, this, [this] { Exit(); });
  forms::On(Command1(3), &QPushButton::clicked, this, [this] { Get_Charges(); });
  forms::On(Command1(4), &QPushButton::clicked, this, [this] { DeleteLine(); });
  forms::On(cmdCDF, &QPushButton::clicked, this, [this] { cmdCDF_Click(); });
  forms::On(mshflexList, &controls::FlexGrid::Click, this, [this] { mshflexList_Click(); });
}

AssessmentFrame::~AssessmentFrame() = default;

// A cell past Dept needs a Dept, and a cell past Description needs a Description; for example,
// with Dept "LB" and no Description the editor may reach Description but nothing after it.
// UnitPrice is refused unless amounts may be edited or the row's Dept is "MD".
bool MayMoveTo(const charges::ChargeEntryGrid& entry, int targetRow, int column) {
  namespace col = charges::col;
  if (column == col::UnitPrice && !modGlobals::IsAllowEditAmount &&
      entry.Cell(targetRow, col::Dept) != QLatin1String("MD"))
    return false;
  if (column > col::Dept && entry.Cell(targetRow, col::Dept).isEmpty()) return false;
  if (column > col::Description && entry.Cell(targetRow, col::Description).isEmpty()) return false;
  return true;
}

// The list stays disabled until FillList finds lines for it.
void AssessmentFrame::Form_Load() {
  modGlobals::ChargeSlipReady = false;
  txtEntry->clear();
  modGlobals::LoadSettings();
  entry_->InitEntryGrid();
  mshflexList->setEnabled(false);
}

// Later steps read Patient, not the globals, so they use this window's patient even if another
// window changes the globals.
void AssessmentFrame::TakePatient() {
  Patient.IDNum = txtId->text();
  Patient.HospNum = txtPno->text();
  Patient.Name = txtPatient->text();
  Patient.RoomID = txtRoom->text();
  Patient.PatientType = modGlobals::PatientType;
  Patient.RoomClassID = modGlobals::RoomClassID;
  Patient.Membership = modGlobals::Membership;
  Patient.ADMType = modGlobals::ADMType;
  Patient.Guarantor = modGlobals::Guarantor;
}

void AssessmentFrame::Get_Charges() {
  chosenLine->Refill([this] { FillList(); });
}

// The grid is reset to a header and one line, then filled from the status procedure, called with
// the patient's id followed by the Config's own arguments.
void AssessmentFrame::FillList() {
  controls::FlexGrid& list = *mshflexList;
  list.Clear();
  list.setRows(2);
  list.setCols(config_.listWidths.size());
  for (int c = 0; c < config_.listWidths.size(); ++c)
    list.setColWidth(c, c == 5 && !modGlobals::IsShowAmount ? 0 : config_.listWidths[c]);
  QVariantList arguments{txtId->text()};
  arguments += config_.statusArguments;
  ado::Recordset rs;
  rs.Open(ado::ProcCall(config_.statusProcedure, arguments), modGlobals::Conn(), ado::adOpenStatic,
          ado::adLockReadOnly);
  list.setDataSource(rs);
  // One row means only the header came back: the "No Assessment Entered" message shows and the
  // list is disabled. Otherwise the first line is selected.
  if (list.Rows() <= 1) {
    txtMessage->setVisible(true);
    list.setEnabled(false);
  } else {
    txtMessage->setVisible(false);
    list.setEnabled(true);
    cmdOption(1)->setVisible(true);
    list.setRow(1);
  }
  rs.Close();
}

void AssessmentFrame::mshflexList_Click() {
  chosenLine->Choose();
  // If no line is held, the buttons are left as they were; the print option is enabled only when
  // charge slips may be printed.
  if (!chosenLine->Holds()) return;
  cmdOption(0)->setEnabled(modGlobals::IsPrintChargeSlip);
  cmdOption(1)->setEnabled(true);
  cmdOption(1)->setVisible(true);
}

void AssessmentFrame::Ignore() {
  // Line 1 emptied first and the other lines dropped together: removed one
  // by one, each removal would land the box on a complete line, which adds
  // an empty line behind it again.
  entry_->DeleteRow(1);
  mshflexEntry->setRows(2);
  entry_->DeleteRow(1);
  if (txtEntry->isVisible()) txtEntry->setFocus();
}

void AssessmentFrame::Exit() {
  // The question is asked only when one is configured. If exitAsksWithLinesOnly is set, it is also
  // asked only when there are entries, so an empty grid closes without asking. Any answer but Yes
  // keeps the window open.
  const bool asks = !config_.exitQuestion.isEmpty() && (!config_.exitAsksWithLinesOnly || HasEntries());
  if (asks && forms::MsgBox(config_.exitQuestion, forms::vbYesNo | forms::vbQuestion,
                            QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  forms::Unload(this);
}

// Deleting needs a qualified row and a Yes to the configured question.
void AssessmentFrame::DeleteLine() {
  const int row = mshflexEntry->Row();
  if (!entry_->QualifiedRow(row)) {
    forms::MsgBox(config_.deleteEmpty, forms::vbInformation, QStringLiteral("Notification"));
    return;
  }
  if (forms::MsgBox(config_.deleteQuestion, forms::vbYesNo | forms::vbQuestion, config_.deleteTitle) != forms::vbYes)
    return;
  // More than two rows means a header and at least two lines, so the row is removed and the editor
  // takes the text of the new current cell. With a single line the row is kept, and its cells from
  // column 1 on are blanked.
  if (mshflexEntry->Rows() > 2) {
    mshflexEntry->RemoveItem(row);
    txtEntry->setText(mshflexEntry->TextMatrix(mshflexEntry->Row(), mshflexEntry->Col()));
  } else {
    txtEntry->clear();
    for (int c = 1; c < mshflexEntry->Cols(); ++c) mshflexEntry->setTextMatrix(row, c, QString());
  }
  txtEntry->dismiss();
  for (int r = 1; r < mshflexEntry->Rows(); ++r) mshflexEntry->setTextMatrix(r, 0, QString::number(r));
}

void AssessmentFrame::cmdCDF_Click() {
  // The figures of this window's admission, whatever another window read since.
  if (!modCDF::Get_CDF(Patient.IDNum, Patient.HospNum)) return;
  // The viewer opens only when Get_CDF succeeds.
  forms::ShowModal(forms::Form<frmCdfViewing>::instance());
}

void AssessmentFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Inside the main window the window is activated through its MDI frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub != watchedSubWindow_ && sub->mdiArea()) {
    watchedSubWindow_ = sub;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
      if (active && active == watchedSubWindow_) activated();
    });
  }
  activated();
}

bool AssessmentFrame::event(QEvent* event) {
  // Only a top-level, visible window reacts here; inside the main window, the frame's
  // subWindowActivated signal connected in showEvent does this.
  if (event->type() == QEvent::WindowActivate && isWindow() && isVisible()) activated();
  return QWidget::event(event);
}

// Every activation refills the assessments list, with Get_Charges run inside forms::Trapped.
void AssessmentFrame::activated() {
  forms::Trapped([this] { Get_Charges(); });
}

}  // namespace assessment

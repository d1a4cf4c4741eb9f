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
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/listview.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace assessment {

using forms::Label;
using forms::TextBox;

AssessmentFrame::AssessmentFrame(Config config) : config_(std::move(config)) {
  setObjectName(config_.objectName);
  setWindowTitle(config_.caption);

  // --- The patient header ------------------------------------------------------------
  auto* fraHeader = forms::Frame(this, QStringLiteral("fraHeader"));
  QGridLayout* g = forms::HeaderGrid(fraHeader);
  auto box = [&](const char* name) { return forms::ReadOnlyBox(fraHeader, QString::fromLatin1(name)); };
  txtPatient = forms::Bold(box("txtPatient"));
  txtPno = box("txtPno");
  txtId = box("txtId");
  txtRoom = box("txtRoom");
  txtAge = box("txtAge");
  txtSex = box("txtSex");
  txtDob = box("txtDob");
  txtStatus = box("txtStatus");
  txtDateAdmitted = box("txtDateAdmitted");
  txtDateDischarged = box("txtDateDischarged");
  txtDiagnosis = box("txtDiagnosis");
  txtAdiet = box("txtAdiet");
  txtBloodType = box("txtBloodType");
  txtDoctor1 = box("txtDoctor1");
  txtDoctor2 = box("txtDoctor2");
  txtDoctor3 = box("txtDoctor3");
  auto put = [&](int row, int column, const QString& caption, QWidget* w) {
    forms::AddLabelled(g, row, column, caption, w);
  };
  put(0, 0, QStringLiteral("Patient Name"), txtPatient);
  put(0, 2, QStringLiteral("Hospital#"), txtPno);
  put(0, 4, QStringLiteral("Admission#"), txtId);
  put(0, 6, QStringLiteral("Room #"), txtRoom);
  put(0, 8, QStringLiteral("Age"), txtAge);
  put(0, 10, QStringLiteral("Sex"), txtSex);
  put(1, 0, QStringLiteral("Admitting Dr.:"), txtDoctor1);
  put(1, 2, QStringLiteral("Birthdate"), txtDob);
  put(1, 4, QStringLiteral("Status"), txtStatus);
  put(1, 6, QStringLiteral("ADM. Date"), txtDateAdmitted);
  put(1, 8, QStringLiteral("DCR. Date"), txtDateDischarged);
  put(1, 10, QStringLiteral("B.T."), txtBloodType);
  put(2, 0, QStringLiteral("Attending Dr.:"), txtDoctor2);
  put(2, 2, QStringLiteral("Attending Dr.:"), txtDoctor3);
  put(2, 4, QStringLiteral("Diag."), txtDiagnosis);
  put(2, 8, QStringLiteral("Diet"), txtAdiet);
  g->addWidget(txtDiagnosis, 2, 5, 1, 3);
  // Names and dates are read whole (the box's frame and margins take 8 px). Six columns of caption and box stand
  // in a laptop's MDI area beside nothing else: they keep close together.
  g->setHorizontalSpacing(2);
  const QFontMetrics name = txtPatient->fontMetrics();
  const QFontMetrics plain = txtDob->fontMetrics();
  auto least = [](const QFontMetrics& m, const char* sample) {
    return m.horizontalAdvance(QString::fromLatin1(sample)) + 10;
  };
  const int minimum[] = {0, least(name, "REYES, MARIA LOURDES BAUTISTA"),
                         0, least(plain, "DE LEON, ELENA FLORES"),
                         0, least(plain, "9000000000B"),
                         0, least(plain, "12/31/2026 12:00:00 AM"),
                         0, least(plain, "12/31/2026 12:00:00 AM"),
                         0, least(plain, "AB+")};
  const int stretch[] = {0, 4, 0, 2, 0, 1, 0, 1, 0, 2, 0, 0};
  forms::SetColumns(g, minimum, stretch);

  // --- Departments -------------------------------------------------------------------
  Frame1 = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Department Codes"));
  lblDeptCode = forms::Bold(Label(Frame1, QString(), QStringLiteral("lblDeptCode")), 1.6);
  lblDeptCode->setAlignment(Qt::AlignCenter);
  lvwDepartments = forms::Make<controls::ListView>(Frame1, QStringLiteral("lvwDepartments"));
  lvwDepartments->AddColumnHeader(QStringLiteral("Code"), 700);
  lvwDepartments->AddColumnHeader(QStringLiteral("Department"), 2600);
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

  const char* const commands[] = {"&Save", "&Ignore", "E&xit", "&Refresh", "&Delete"};
  auto* commandRow = new QHBoxLayout;
  commandRow->addStretch(1);
  for (int i = 0; i < 5; ++i)
    commandRow->addWidget(Command1.add(i, forms::Button(this, {}, QString::fromLatin1(commands[i]))));

  // --- The assessments entered ---------------------------------------------------------
  fraList = forms::Frame(this, QStringLiteral("fraList"), config_.listCaption);
  mshflexList = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("mshflexList"));
  controls::FitColumnsToGrid(*mshflexList);
  mshflexList->setFitCellsToText(true);
  mshflexList->setEnabled(false);
  txtMessage = TextBox(fraList, QStringLiteral("txtMessage"));
  txtMessage->setText(QStringLiteral("No Assessment Entered"));
  txtMessage->setReadOnly(true);
  txtMessage->setAlignment(Qt::AlignCenter);
  cmdOption.add(0, forms::Button(fraList, {}, QStringLiteral("Reprint")))->setEnabled(false);
  cmdOption.add(1, forms::Button(fraList, {}, QStringLiteral("Revoke")))->setEnabled(false);
  lblNote = Label(fraList,
                  QStringLiteral("Note  :  To cancel assessment, click on the list of cash assessment entered.Use the "
                                 "Arrow Keys to choose and then press the Enter Key or Double Click the Assessment.."),
                  QStringLiteral("lblNote"));
  // One line beside the buttons: a wrapped note would claim its height at the cost of the grids above it.
  auto* listLayout = new QVBoxLayout(fraList);
  listLayout->addWidget(mshflexList, 1);
  listLayout->addWidget(txtMessage);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(lblNote, 1);
  listButtons->addWidget(cmdOption(0));
  listButtons->addWidget(cmdOption(1));
  listLayout->addLayout(listButtons);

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
  layout.completeWhenFilled = config_.columns > 15;
  layout.packages = false;
  entry_ = new charges::ChargeEntryGrid(mshflexEntry, txtEntry, lblMessage, lvwDepartments, this, layout);
  entry_->InstallWindowKeys(this);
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

bool MayMoveTo(const charges::ChargeEntryGrid& entry, int targetRow, int column) {
  namespace col = charges::col;
  if (column == col::UnitPrice && !modGlobals::IsAllowEditAmount &&
      entry.Cell(targetRow, col::Dept) != QLatin1String("MD"))
    return false;
  if (column > col::Dept && entry.Cell(targetRow, col::Dept).isEmpty()) return false;
  if (column > col::Description && entry.Cell(targetRow, col::Description).isEmpty()) return false;
  return true;
}

void AssessmentFrame::Form_Load() {
  modGlobals::ChargeSlipReady = false;
  txtEntry->clear();
  modGlobals::LoadSettings();
  entry_->InitEntryGrid();
  mshflexList->setEnabled(false);
}

void AssessmentFrame::TakePatient() {
  Patient.IDNum = txtId->text();
  Patient.HospNum = txtPno->text();
  Patient.RoomID = txtRoom->text();
  Patient.PatientType = modGlobals::PatientType;
  Patient.RoomClassID = modGlobals::RoomClassID;
  Patient.Membership = modGlobals::Membership;
  Patient.ADMType = modGlobals::ADMType;
  Patient.Guarantor = modGlobals::Guarantor;
}

void AssessmentFrame::Get_Charges() {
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

bool AssessmentFrame::HasEntries() const {
  for (int r = 1; r < mshflexEntry->Rows(); ++r)
    if (entry_->QualifiedRow(r)) return true;
  return false;
}

void AssessmentFrame::mshflexList_Click() {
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
  if (!config_.exitQuestion.isEmpty() && forms::MsgBox(config_.exitQuestion, forms::vbYesNo | forms::vbQuestion,
                                                       QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  forms::Unload(this);
}

void AssessmentFrame::DeleteLine() {
  const int row = mshflexEntry->Row();
  if (!entry_->QualifiedRow(row)) {
    forms::MsgBox(config_.deleteEmpty, forms::vbInformation, QStringLiteral("Notification"));
    return;
  }
  if (forms::MsgBox(config_.deleteQuestion, forms::vbYesNo | forms::vbQuestion, config_.deleteTitle) != forms::vbYes)
    return;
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
  if (event->type() == QEvent::WindowActivate && isWindow() && isVisible()) activated();
  return QWidget::event(event);
}

void AssessmentFrame::activated() {
  forms::Trapped([this] { Get_Charges(); });
}

}  // namespace assessment

#include "chart/frmFinal.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/actions.h"
#include "chart/header_rules.h"
#include "chart/orderentry.h"
#include "chart/profile/notes.h"
#include "chart/profile/orschedule.h"
#include "chart/profile/profile.h"
#include "chart/profile/summary.h"
#include "chart/profile/vitalsigns.h"
#include "chart/requeststatus.h"
#include "chart/stationreports.h"
#include "chart/results/heartstation.h"
#include "chart/results/laboratory.h"
#include "chart/results/otherresults.h"
#include "chart/results/radiology.h"
#include "chart/statement.h"
#include "chart/windows.h"
#include "components/icdsearch.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/clsSettings.h"
#include "core/examitems.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "core/rights.h"
#include "core/validation.h"
#include "platform/controls/bars.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace {

using forms::TwipsToPixels;

void refuse(const QString& text) { forms::MsgBox(text, forms::vbInformation, QStringLiteral("Notification")); }

bool hasRight(const QString& code) { return core::HasUserRight(code, QString()); }

const core::clsSettings& settings() {
  static const core::clsSettings none;
  return modGlobals::Settings ? *modGlobals::Settings : none;
}

using forms::Button;
using forms::ButtonRow;
using forms::Label;
using forms::TextBox;

controls::FlexGrid* grid(QWidget* parent, const QString& name) { return forms::Make<controls::FlexGrid>(parent, name); }

// The header's account: a box as the others look, read-only (on the window's face, as a read-only
// box is drawn), whose text runs on over a second line where two guarantors' names joined need it.
// A click selects in it for copying; Tab passes it by.
QLabel* accountBox(QWidget* parent) {
  QLabel* box = Label(parent, QString(), QStringLiteral("txtPxAccount"));
  box->setTextFormat(Qt::PlainText);
  box->setWordWrap(true);
  box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  box->setIndent(2);
  box->setBackgroundRole(QPalette::Window);
  box->setAutoFillBackground(true);
  box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setFocusPolicy(Qt::ClickFocus);
  return box;
}

QTextEdit* richText(QWidget* parent, const QString& name) {
  auto* t = forms::Make<QTextEdit>(parent, name);
  t->setReadOnly(true);
  return t;
}

// What the header measures that is the same at every chart in the same fonts and style: the widths of its
// fixed texts, the account's two lines and the header's height. Taken at the first chart (the layout's
// measuring costs more than the rest of the header) and again in other fonts or another style.
struct HeaderMeasures {
  QFont plain, bold;
  qreal dpi = 0;  // as the font metrics give it: a fractional one told apart too
  QString style;
  int sixDigits = 0, longestName = 0, admission = 0, date = 0, bloodType = 0;
  int accountWidth = -1;  // the heights below are for an account box this wide; -1: none taken
  int accountHeight = 0, headerHeight = 0;
};

HeaderMeasures& headerMeasures() {
  static HeaderMeasures measures;
  return measures;
}

// The windows the chart's department lists open; they go with the chart.
const char* const kPickLists[] = {"frmPTFile", "frmCTfile", "frmRTfile", "frmAudio", "frmHeart", "frmNuclear"};

}  // namespace

frmFinal::frmFinal() {
  setObjectName(QStringLiteral("frmFinal"));
  setWindowTitle(QStringLiteral("Clinical Procedures"));

  buildHeader();
  buildTabs();
  QWidget* right = buildRightColumn();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);
  outer->addWidget(fraHeader);
  auto* body = new QHBoxLayout;
  body->addWidget(tabSSTab1, 1);
  body->addWidget(right);
  outer->addLayout(body, 1);

  // The loading meter floats over the window while the header loads.
  pctMeter = new QFrame(this);
  pctMeter->setObjectName(QStringLiteral("pctMeter"));
  pctMeter->setFrameShape(QFrame::Box);
  pctMeter->setAutoFillBackground(true);
  auto* meter = new QVBoxLayout(pctMeter);
  lblMeter = Label(pctMeter, QStringLiteral("Loading Patient Records"), QStringLiteral("lblMeter"));
  lblMeter->setAlignment(Qt::AlignCenter);
  ProgressBarMeter = new controls::ProgressBar(pctMeter);
  ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
  meter->addWidget(lblMeter);
  meter->addWidget(ProgressBarMeter);
  pctMeter->resize(TwipsToPixels(4800), TwipsToPixels(900));
  pctMeter->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1);

  resize(TwipsToPixels(15015), TwipsToPixels(7620));
  wireHandlers();
  forms::Trapped([this] { Form_Load(); });
}

frmFinal::~frmFinal() = default;

core::PatientNumbers frmFinal::NamedPatient() const { return {txtId->text(), txtPno->text()}; }

// --- Construction ------------------------------------------------------------------

void frmFinal::buildHeader() {
  fraHeader = new QFrame(this);
  fraHeader->setObjectName(QStringLiteral("fraHeader"));
  fraHeader->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(fraHeader);
  g->setContentsMargins(6, 3, 6, 3);
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(2);

  txtPatient = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtPatient"));
  txtId = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtId"));
  txtDob = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDob"));
  txtAge = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtAge"));
  txtSex = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtSex"));
  txtPxAccount = accountBox(fraHeader);
  txtDoctor2 = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDoctor2"));
  txtPno = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtPno"));
  txtStatus = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtStatus"));
  txtHt = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtHt"));
  txtBloodType = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtBloodType"));
  txtDiagnosis = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDiagnosis"));
  txtDateAdmitted = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDateAdmitted"));
  txtRoom = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtRoom"));
  txtAdiet = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtAdiet"));
  txtWt = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtWt"));
  txtDoctor1 = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDoctor1"));
  txtDateDischarged = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDateDischarged"));
  txtDoctor3 = forms::ReadOnlyBox(fraHeader, QStringLiteral("txtDoctor3"));
  // The boxes show the patient as the chart read him, and only so: no key
  // changes them (what prints and saves takes the record, and the screen
  // must not say otherwise). Selectable and copyable; Tab passes them by.
  lblPhilhealth.add(0, Label(fraHeader, QStringLiteral("PHIC TYPE ")));
  lblPhilhealth.add(1, Label(fraHeader, QStringLiteral(" ")));
  QFont bold = lblPhilhealth[1]->font();
  bold.setBold(true);
  lblPhilhealth[1]->setFont(bold);
  txtPatient->setFont(bold);

  const QFontMetrics plain = txtDiagnosis->fontMetrics();
  HeaderMeasures& measures = headerMeasures();
  if (measures.plain != txtDiagnosis->font() || measures.bold != txtPatient->font() ||
      measures.dpi != plain.fontDpi() || measures.style != style()->name()) {
    measures = {txtDiagnosis->font(), txtPatient->font(), plain.fontDpi(), style()->name()};
    measures.sixDigits = plain.horizontalAdvance(QStringLiteral("000000"));
    measures.longestName = txtPatient->fontMetrics().horizontalAdvance(QStringLiteral("REYES, MARIA LOURDES BAUTISTA"));
    measures.admission = plain.horizontalAdvance(QStringLiteral("9000000000B"));
    measures.date = plain.horizontalAdvance(QStringLiteral("12/31/2026"));
    measures.bloodType = plain.horizontalAdvance(QStringLiteral("AB+"));
  }
  for (QLineEdit* locked : {txtHt, txtWt}) {
    locked->setMaxLength(6);
    // Room for all six characters, the frame and the text's margins.
    locked->setMinimumWidth(measures.sixDigits + 12);
  }

  // Three rows of caption and box; the columns line up across the rows.
  auto put = [&](int row, int col, const QString& caption, QWidget* w) {
    g->addWidget(Label(fraHeader, caption), row, col, Qt::AlignRight);
    g->addWidget(w, row, col + 1);
  };
  // The height and weight captions stand on both sides of their boxes.
  auto measure = [&](int row, const QString& before, QLineEdit* w, const QString& after) {
    g->addWidget(Label(fraHeader, before), row, 6, Qt::AlignRight);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(w);
    h->addWidget(Label(fraHeader, after));
    g->addLayout(h, row, 7);
  };
  put(0, 0, QStringLiteral("Patient Name"), txtPatient);
  put(0, 2, QStringLiteral("Admission#"), txtId);
  put(0, 4, QStringLiteral("Birthdate"), txtDob);
  put(0, 6, QStringLiteral("Age"), txtAge);
  put(0, 8, QStringLiteral("Sex"), txtSex);
  put(0, 10, QStringLiteral("Patient Account:"), txtPxAccount);
  put(1, 0, QStringLiteral("Attending Dr.:"), txtDoctor2);
  put(1, 2, QStringLiteral("Hospital#"), txtPno);
  put(1, 4, QStringLiteral("Status"), txtStatus);
  measure(1, QStringLiteral("Ht."), txtHt, QStringLiteral("cm."));
  put(1, 8, QStringLiteral("B.T."), txtBloodType);
  put(1, 10, QStringLiteral("Admitting Diagnosis"), txtDiagnosis);
  put(2, 0, QStringLiteral("ADM. Date"), txtDateAdmitted);
  put(2, 2, QStringLiteral("Room #"), txtRoom);
  // The diet, the longest text of the catalogues the header shows, runs on under the age and height; the
  // weight stands under the blood type, and the membership caption and text share the last columns with it,
  // so the sex and blood type captions keep theirs narrow.
  g->addWidget(Label(fraHeader, QStringLiteral("Diet")), 2, 4, Qt::AlignRight);
  g->addWidget(txtAdiet, 2, 5, 1, 3);
  g->addWidget(Label(fraHeader, QStringLiteral("Wt")), 2, 8, Qt::AlignRight);
  auto* phic = new QHBoxLayout;
  phic->setContentsMargins(0, 0, 0, 0);
  // As wide as its six characters need, as the height's box is: the membership takes the rest.
  txtWt->setMaximumWidth(txtWt->minimumWidth());
  phic->addWidget(txtWt);
  phic->addWidget(Label(fraHeader, QStringLiteral("kg.")));
  phic->addSpacing(8);
  phic->addWidget(lblPhilhealth[0]);
  phic->addWidget(lblPhilhealth[1], 1);
  g->addLayout(phic, 2, 9, 1, 3);
  // Names, the diet, the blood type and the account are read whole; the name and the account take the most
  // room. A box of a catalogue's values (the diet, the civil status, the room) is as wide as the widest of
  // them as the station's catalogue holds them, the blood type's as "AB+", the birthdate's as a date. A box
  // needs its text, its frame, the two pixels it keeps on each side and two more to spare: the header fills
  // the chart's width beside the characters' strip with little left over. Where a catalogue cannot be read,
  // its box takes the text it shows (fitHeaderToTexts).
  const int box = headerBoxMargin();
  const chart::HeaderWidths catalogues = chart::HeaderCatalogueWidths(*txtDiagnosis);
  txtAdiet->setMinimumWidth(std::max(catalogues.diet, 0) + box);
  // The account of two guarantors runs on over two lines, the first ending in the "/" that joins them: the
  // box is as wide as the widest guarantor with it, and its row as high as two lines.
  const int accountWidth = std::max(catalogues.account, 0) + box;
  if (measures.accountWidth != accountWidth) {
    // Two lines as the box itself lays them out, with its font, frame and indent.
    txtPxAccount->setText(QStringLiteral("/\n/"));
    measures.accountHeight = txtPxAccount->heightForWidth(accountWidth);
    txtPxAccount->clear();
    txtPxAccount->setMinimumHeight(measures.accountHeight);
    measures.headerHeight = g->minimumSize().height() + 2 * fraHeader->frameWidth();
    measures.accountWidth = accountWidth;
  }
  txtPxAccount->setMinimumHeight(measures.accountHeight);
  fraHeader->setFixedHeight(measures.headerHeight);
  const int minimum[] = {0, measures.longestName + box,
                         0, std::max(measures.admission, catalogues.room) + box,
                         0, std::max(measures.date, catalogues.status) + box,
                         0, 0,
                         0, measures.bloodType + box,
                         0, accountWidth};
  const int stretch[] = {0, 6, 0, 2, 0, 3, 0, 1, 0, 1, 0, 6};
  forms::SetColumns(g, minimum, stretch);

  // Below the frame's visible height: filled and read, never seen.
  for (auto [caption, w] : {std::pair{QStringLiteral("Admitting Dr.:"), txtDoctor1},
                            std::pair{QStringLiteral("DCR. Date"), txtDateDischarged},
                            std::pair{QStringLiteral("Attending Dr.:"), txtDoctor3}}) {
    Label(fraHeader, caption)->hide();
    w->hide();
  }
}

int frmFinal::headerBoxMargin() const {
  return 2 * txtDiagnosis->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, txtDiagnosis) + 6;
}

// The catalogue boxes are as wide as their catalogues' widest; a text that is wider (its catalogue could
// not be read, or holds no such value) widens its box, so that it still reads whole.
void frmFinal::fitHeaderToTexts() {
  const QFontMetrics plain = txtDiagnosis->fontMetrics();
  const int box = headerBoxMargin();
  if (const int diet = plain.horizontalAdvance(txtAdiet->text()) + box; diet > txtAdiet->minimumWidth())
    txtAdiet->setMinimumWidth(diet);
  auto* g = static_cast<QGridLayout*>(fraHeader->layout());
  auto widen = [g](int column, int need) {
    if (need > g->columnMinimumWidth(column)) g->setColumnMinimumWidth(column, need);
  };
  widen(3, plain.horizontalAdvance(txtRoom->text()) + box);
  widen(5, plain.horizontalAdvance(txtStatus->text()) + box);
  // The account's lines: each guarantor, all but the last with the "/" that joins it to the next.
  const QStringList guarantors = txtPxAccount->text().split(QLatin1Char('/'));
  int account = 0;
  for (qsizetype i = 0; i < guarantors.size(); ++i)
    account = std::max(account, plain.horizontalAdvance(guarantors[i] + (i + 1 < guarantors.size()
                                                                             ? QStringLiteral("/")
                                                                             : QString())));
  widen(11, account + box);
}

QWidget* frmFinal::buildRightColumn() {
  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("fraActions"));
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  const std::pair<int, const char*> actions[] = {
      {1, "&Pharmacy"},
      {2, "&Central Supply"},
      {3, "Change &Diet"},
      {4, "Discharge Patient / Room Transfer"},
      {5, "Post Charges"},
      {0, "Height and Weight"},
      {7, "CASH Assessment"},
      {6, "Send Clearance"},
      {9, "Administered Medicines"},
      {10, "Clinical Assessment"},
  };
  for (const auto& [index, caption] : actions) {
    cmdNextPatient.add(index, Button(column, {}, QString::fromLatin1(caption)));
    cmdNextPatient[index]->setMinimumHeight(TwipsToPixels(480));
    v->addWidget(cmdNextPatient[index]);
  }
  v->addStretch();
  cmdExit = Button(column, QStringLiteral("cmdExit"), QStringLiteral("&Back to Patient list"));
  cmdExit->setMinimumHeight(TwipsToPixels(420));
  v->addWidget(cmdExit);
  // The designed width, or more where a caption needs it.
  int width = TwipsToPixels(3015);
  for (const auto& [index, button] : cmdNextPatient.elements()) width = std::max(width, button->sizeHint().width());
  column->setFixedWidth(width);
  return column;
}

void frmFinal::buildTabs() {
  tabSSTab1 = new QTabWidget(this);
  tabSSTab1->setObjectName(QStringLiteral("tabSSTab1"));
  tabSSTab1->addTab(buildSendRequestsTab(), QStringLiteral("&Send Requests"));
  tabSSTab1->addTab(buildRequestStatusTab(), QStringLiteral("Request S&tatus"));
  tabSSTab1->addTab(buildResultsTab(), QStringLiteral("&View Results"));
  tabSSTab1->addTab(buildVitalSignsTab(), QStringLiteral("Vita&L Signs"));
  tabSSTab1->addTab(buildNotesTab(), QStringLiteral("&Nurses Notes"));
  tabSSTab1->addTab(buildProfileTab(), QStringLiteral("Patient Pro&File"));
  tabSSTab1->addTab(buildSummaryTab(), QStringLiteral("&Clinical Summary"));
  tabSSTab1->addTab(buildScheduleTab(), QStringLiteral("Schedule Operation"));
}

QWidget* frmFinal::buildSendRequestsTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  fraCommon = new QGroupBox(QStringLiteral("Common Diagnostic Exams"), page);
  fraCommon->setObjectName(QStringLiteral("fraCommon"));
  auto* lists = new QGridLayout(fraCommon);
  auto list = [&](const QString& name) {
    auto* l = new controls::CheckList(fraCommon);
    l->setObjectName(name);
    l->setSorted(true);
    core::ShowExamNames(*l);
    return l;
  };
  lstListLaboratory = list(QStringLiteral("lstListLaboratory"));
  lstListXray = list(QStringLiteral("lstListXray"));
  lstListUltra = list(QStringLiteral("lstListUltra"));
  lstListOthers = list(QStringLiteral("lstListOthers"));
  cmdLabMore = Button(fraCommon, QStringLiteral("cmdLabMore"), QStringLiteral("Search Laboratory Exams"));
  cmdXrayMore = Button(fraCommon, QStringLiteral("cmdXrayMore"), QStringLiteral("Search Xray Exams"));
  cmdUltraMore = Button(fraCommon, QStringLiteral("cmdUltraMore"), QStringLiteral("Search Ultrasound Exams"));
  const std::tuple<QString, controls::CheckList*, QPushButton*> columns[] = {
      {QStringLiteral("Laboratory"), lstListLaboratory, cmdLabMore},
      {QStringLiteral("Xray"), lstListXray, cmdXrayMore},
      {QStringLiteral("Ultrasound"), lstListUltra, cmdUltraMore},
      {QStringLiteral("Other Departments"), lstListOthers, nullptr},
  };
  int c = 0;
  for (const auto& [heading, l, more] : columns) {
    lists->addWidget(Label(fraCommon, heading), 0, c);
    lists->addWidget(l, 1, c);
    if (more) lists->addWidget(more, 2, c);
    ++c;
  }
  v->addWidget(fraCommon, 3);

  // The blanks set the name's heading off from "Orders:" as the designed caption does.
  lblOrders =
      Label(page, QStringLiteral("Orders:") + QString(12, QLatin1Char(' ')) + QStringLiteral("Examination's Name"),
            QStringLiteral("lblOrders"));
  v->addWidget(lblOrders);
  mshflexOrders = grid(page, QStringLiteral("mshflexOrders"));
  controls::FitColumnsToGrid(*mshflexOrders);
  v->addWidget(mshflexOrders, 2);
  mshflexProfileList = grid(page, QStringLiteral("mshflexProfileList"));
  mshflexProfileList->hide();
  cmdDelete = Button(page, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
  cmdSave = Button(page, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
  v->addLayout(ButtonRow({cmdDelete, cmdSave}));
  return page;
}

QWidget* frmFinal::buildRequestStatusTab() {
  auto* page = new QWidget;
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* rightSide = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    mshflexProcessed.add(i, grid(page, {}))->setFitCellsToText(true);
    controls::FitColumnsToGrid(*mshflexProcessed[i]);
  }
  // The three request lists look alike: each is named above it, so that the
  // list her keys are in (the one framing a line) is known by what it holds.
  const auto named = [this, page](QBoxLayout* side, int index, const QString& caption) {
    QLabel* name = Label(page, caption, QStringLiteral("lblRequestList_%1").arg(index));
    name->setBuddy(mshflexProcessed[index]);
    side->addWidget(name);
    side->addWidget(mshflexProcessed[index]);
  };
  named(left, chart::ProcessedList, QStringLiteral("Processed Requests"));
  named(left, chart::RevokedList, QStringLiteral("Revoked Requests"));
  fraList = new QGroupBox(QStringLiteral("List of Assessment Entered"), page);
  fraList->setObjectName(QStringLiteral("fraList"));
  auto* listBox = new QGridLayout(fraList);
  mshflexList = grid(fraList, QStringLiteral("mshflexList"));
  controls::FitColumnsToGrid(*mshflexList);
  mshflexList->setFitCellsToText(true);
  txtMessage = TextBox(fraList, QStringLiteral("txtMessage"));
  txtMessage->setText(QStringLiteral("No Assessment Entered"));
  txtMessage->setReadOnly(true);
  txtMessage->setAlignment(Qt::AlignCenter);
  // The designed box over the list; wide enough that the notice reads whole from its first word.
  txtMessage->setFixedSize(
      std::max(TwipsToPixels(3495), txtMessage->fontMetrics().horizontalAdvance(txtMessage->text()) + 16),
      TwipsToPixels(510));
  txtMessage->setCursorPosition(0);
  listBox->addWidget(mshflexList, 0, 0);
  listBox->addWidget(txtMessage, 0, 0, Qt::AlignCenter);
  left->addWidget(fraList);

  named(rightSide, chart::PendingList, QStringLiteral("Pending Requests"));
  auto* pending = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    imgPendingRequest.add(i, Label(page, QString()));
    imgPendingRequest[i]->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(24, 24));
    lblPendingRequest.add(
        i, Label(page, i == 0 ? QStringLiteral("Pending Requests") : QStringLiteral("Pending Requests (All)")));
    pending->addWidget(imgPendingRequest[i]);
    pending->addWidget(lblPendingRequest[i]);
  }
  pending->addStretch();
  rightSide->addLayout(pending);
  mshflexReports = grid(page, QStringLiteral("mshflexReports"));
  imgListReports = chart::ReportImages(this);
  rightSide->addWidget(mshflexReports);
  cmdView.add(0, Button(page, {}, QStringLiteral("Refresh")));
  cmdView.add(1, Button(page, {}, QStringLiteral("&Exit")));
  rightSide->addLayout(ButtonRow({cmdView[0], cmdView[1]}));
  h->addLayout(left, 51);
  h->addLayout(rightSide, 49);
  return page;
}

QWidget* frmFinal::buildResultsTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  tabSSTab2 = new QTabWidget(page);
  tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
  v->addWidget(tabSSTab2);

  auto buttons = [](QWidget* parent, forms::ControlArray<QPushButton>& array, QStringList captions) {
    for (int i = 0; i < captions.size(); ++i) array.add(i, Button(parent, {}, captions[i]));
  };
  // The three radiology pages: the results, the selected result's particulars
  // beside its interpretation, the buttons.
  auto radiology = [&](controls::FlexGrid*& list, const QString& listName, QTextEdit*& interp,
                       const QString& interpName, forms::ControlArray<QPushButton>& array, chart::RadiologyPage page) {
    auto* p = new QWidget;
    auto* pv = new QVBoxLayout(p);
    list = grid(p, listName);
    list->setFitCellsToText(true);
    controls::FitColumnsToGrid(*list);
    interp = richText(p, interpName);
    pv->addWidget(Label(p, QStringLiteral("List of Examinations")));
    pv->addWidget(list, 3);
    auto* below = new QHBoxLayout;
    auto* details = new QGridLayout;
    chart::AddRadiologyDetails(*this, page, p, details);
    auto* interpretation = new QVBoxLayout;
    interpretation->addWidget(Label(p, QStringLiteral("Interpretation")));
    interpretation->addWidget(interp);
    below->addLayout(details, 2);
    below->addLayout(interpretation, 3);
    pv->addLayout(below, 2);
    buttons(p, array,
            {QStringLiteral("Refresh"), page == chart::CTPage ? QStringLiteral("&Exit") : QStringLiteral("Exit"),
             QStringLiteral("View")});
    array[2]->setEnabled(false);
    pv->addLayout(ButtonRow({array[0], array[2], array[1]}));
    return p;
  };
  tabSSTab2->addTab(radiology(mshflexXray, QStringLiteral("mshflexXray"), txtXrayInterp,
                              QStringLiteral("txtXrayInterp"), cmdResultX, chart::XrayPage),
                    QStringLiteral("&X-ray"));
  tabSSTab2->addTab(radiology(mshflexUltra, QStringLiteral("mshflexUltra"), txtUltraInterp,
                              QStringLiteral("txtUltraInterp"), cmdResultU, chart::UltrasoundPage),
                    QStringLiteral("&Ultrasound"));
  tabSSTab2->addTab(radiology(mshflexCT, QStringLiteral("mshflexCT"), txtCTInterp, QStringLiteral("txtCTInterp"),
                              cmdCtexit, chart::CTPage),
                    QStringLiteral("CT-Scan"));

  auto* lab = new QWidget;
  auto* lv = new QVBoxLayout(lab);
  mshflexLab = grid(lab, QStringLiteral("mshflexLab"));
  mshflexLabTabular = grid(lab, QStringLiteral("mshflexLabTabular"));
  controls::FitColumnsToGrid(*mshflexLabTabular);
  mshflexLabTabular->hide();
  mshflexLab->setFitCellsToText(true);
  mshflexLabTabular->setFitCellsToText(true);
  lv->addWidget(Label(lab, QStringLiteral("List of Examinations")));
  lv->addWidget(mshflexLab);
  lv->addWidget(mshflexLabTabular);
  cmdTabular = Button(lab, QStringLiteral("cmdTabular"), QStringLiteral("View Tabular Format"));
  buttons(lab, cmdLabView, {QStringLiteral("View Result Per Exam"), QStringLiteral("View Result Per ChargeSlip")});
  buttons(lab, cmdExitResultL, {QStringLiteral("Exit"), QStringLiteral("Refresh")});
  cmdLabView[0]->setEnabled(false);
  cmdLabView[1]->setEnabled(false);
  cmdTabular->setEnabled(false);
  lv->addLayout(ButtonRow({cmdLabView[0], cmdLabView[1], cmdTabular, cmdExitResultL[1], cmdExitResultL[0]}));
  tabSSTab2->addTab(lab, QStringLiteral("&Laboratory"));

  auto* heart = new QWidget;
  auto* hv = new QVBoxLayout(heart);
  mshflexHeart = grid(heart, QStringLiteral("mshflexHeart"));
  hv->addWidget(mshflexHeart);
  buttons(heart, cmdExitResultE, {QStringLiteral("Exit"), QStringLiteral("Refresh"), QStringLiteral("View")});
  cmdExitResultE[2]->setEnabled(false);
  hv->addLayout(ButtonRow({cmdExitResultE[1], cmdExitResultE[2], cmdExitResultE[0]}));
  tabSSTab2->addTab(heart, QStringLiteral("Heart Station"));

  auto* pt = new QWidget;
  auto* ptv = new QVBoxLayout(pt);
  mshflexPT = grid(pt, QStringLiteral("mshflexPT"));
  ptv->addWidget(mshflexPT);
  tabSSTab2->addTab(pt, QStringLiteral("Rehabilitation Medicine"));

  auto* nuclear = new QWidget;
  auto* nv = new QVBoxLayout(nuclear);
  mshflexNuclear = grid(nuclear, QStringLiteral("mshflexNuclear"));
  txtNucInterp = richText(nuclear, QStringLiteral("txtNucInterp"));
  nv->addWidget(mshflexNuclear, 3);
  nv->addWidget(txtNucInterp, 2);
  buttons(nuclear, cmdNuclear, {QStringLiteral("Refresh"), QStringLiteral("&Exit")});
  nv->addLayout(ButtonRow({cmdNuclear[0], cmdNuclear[1]}));
  tabSSTab2->addTab(nuclear, QStringLiteral("Nuclear"));

  // Pulmonary: the interpretation on the left, the examinations on the right;
  // laid out for printing the interpretation side goes and the list takes the width.
  auto* pulmo = new QWidget;
  auto* pv = new QVBoxLayout(pulmo);
  auto* sides = new QHBoxLayout;
  auto* leftSide = new QVBoxLayout;
  auto* rightSide = new QVBoxLayout;
  lblHead.add(11, Label(pulmo, QStringLiteral("Interpretation")));
  fraPulmo = new QGroupBox(pulmo);
  fraPulmo->setObjectName(QStringLiteral("fraPulmo"));
  auto* fv = new QVBoxLayout(fraPulmo);
  txtPulmoInterpretation = richText(fraPulmo, QStringLiteral("txtPulmoInterpretation"));
  fv->addWidget(txtPulmoInterpretation);
  leftSide->addWidget(lblHead[11]);
  leftSide->addWidget(fraPulmo);
  lblHead.add(10, Label(pulmo, QStringLiteral("List of Examinations")));
  mshflexPulmo = grid(pulmo, QStringLiteral("mshflexPulmo"));
  rightSide->addWidget(lblHead[10]);
  rightSide->addWidget(mshflexPulmo);
  sides->addLayout(leftSide, 1);
  sides->addLayout(rightSide, 1);
  pv->addLayout(sides);
  buttons(pulmo, cmdPulmo, {QStringLiteral("Refresh"), QStringLiteral("Exit"), QStringLiteral("View")});
  cmdPulmo[2]->hide();
  pv->addLayout(ButtonRow({cmdPulmo[2], cmdPulmo[0], cmdPulmo[1]}));
  tabSSTab2->addTab(pulmo, QStringLiteral("Pulmonary"));

  auto* neuro = new QWidget;
  auto* nev = new QVBoxLayout(neuro);
  mshflexNeuro = grid(neuro, QStringLiteral("mshflexNeuro"));
  nev->addWidget(mshflexNeuro);
  buttons(neuro, cmdNeuro, {QStringLiteral("Refresh"), QStringLiteral("View"), QStringLiteral("Exit")});
  cmdNeuro[1]->setEnabled(false);
  nev->addLayout(ButtonRow({cmdNeuro[0], cmdNeuro[1], cmdNeuro[2]}));
  tabSSTab2->addTab(neuro, QStringLiteral("Neurology"));
  chart::LayOutHeartPage(*this);
  chart::LayOutOtherResultPages(*this);
  return page;
}

QWidget* frmFinal::buildSummaryTab() { return chart::BuildSummaryPage(*this); }

void frmFinal::wireHandlers() {
  forms::OnTimer(Timer1, this, [this] { Timer1_Timer(); });
  forms::On(tabSSTab1, &QTabWidget::currentChanged, this, [this] { tabSSTab1_Click(); });
  forms::On(tabSSTab2, &QTabWidget::currentChanged, this, [this] { tabSSTab2_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  cmdNextPatient.onEach(&QPushButton::clicked, this, [this](int Index) { cmdNextPatient_Click(Index); });
  forms::On(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  forms::On(cmdView[0], &QPushButton::clicked, this, [this] { Get_CanPenProc(); });
  chart::WireRequestStatus(*this);
  chart::WireStationReports(*this);
  chart::WireVitalSigns(*this);
  chart::WireRadiology(*this);
  chart::WireHeartStation(*this);
  chart::WireOtherResults(*this);
  chart::WireLaboratory(*this);
  chart::WireOrderEntry(*this);
  chart::WireProfile(*this);
  chart::WireORSchedule(*this);
  chart::WireClinicalSummary(*this);
  chart::WireNurseNotes(*this);

  // The tabs' exit buttons leave the chart as the back button does.
  for (QPushButton* exit : {cmdView[1], cmdExitResultE[0], cmdNuclear[1], cmdPulmo[1], cmdNeuro[2], cmdClinical[1]}) {
    connect(exit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  }
  for (QPushButton* exit : {cmdNotesExit, cmdEXitProfile}) {
    connect(exit, &QPushButton::clicked, this, [this] { exitFromTab(); });
  }

  // Keys: the window sees them first. The apostrophe never reaches a field.
  forms::DiscardApostrophe(this);
  connect(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this,
          [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); });
}

// --- Load, activation, timer ---------------------------------------------------------------

void frmFinal::Form_Load() {
  Form_Initialize();
  for (int hidden : {5, 6, 7, 8}) tabSSTab2->setTabVisible(hidden, false);
  const QDateTime server =
      forms::ToDateTime(forms::Format(modGlobals::ServerDateTime, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")));
  if (server.isValid()) MonthView1->setSelectedDate(server.date());
  Timer1->start();
  for (QPushButton* view : {cmdResultX[2], cmdResultU[2], cmdCtexit[2]}) view->setVisible(modGlobals::IsNursePrint);

  // The caption names the admission's package; an out-patient's package is
  // on the visit's record.
  const bool outPatient = core::IsOutPatientNumber(modGlobals::IDNum);
  const QString package =
      core::GetPatientRecord(modGlobals::IDNum, outPatient ? QStringLiteral("O") : QStringLiteral("I"));
  captionBase_ =
      package.trimmed().isEmpty() ? QStringLiteral("Clinical Procedure") : QStringLiteral("Package Type : ") + package;
  setCaption(captionBase_);

  tabSSTab1->setTabVisible(7, !settings().HideORScheduleTab());
}

void frmFinal::Timer1_Timer() {
  Timer1->stop();
  forms::Trapped([this] {
    LoadChartHeader();
    tabSSTab2->setCurrentIndex(0);
  });
}

void frmFinal::Form_Activate() {
  forms::Trapped([this] {
    if (settings().EnablePulmoResultPrint()) {
      tabSSTab2->setTabVisible(7, true);
      cmdPulmo[2]->show();
      // Without the interpretation side the examinations take the tab's width.
      lblHead[11]->hide();
      fraPulmo->hide();
    }
    cmdNextPatient[6]->setEnabled(!settings().DisableDcrOrder());
  });
}

void frmFinal::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Inside the main window the chart is activated through its MDI frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub != watchedSubWindow_ && sub->mdiArea()) {
    watchedSubWindow_ = sub;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
      if (active && active == watchedSubWindow_) Form_Activate();
    });
  }
  Form_Activate();
}

bool frmFinal::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isWindow()) Form_Activate();
  return QWidget::event(event);
}

// --- Keys --------------------------------------------------------------------------------

void frmFinal::Form_KeyDown(int& KeyCode, int Shift) {
  // Other keys go on to the focused control, whose own typing and caret keys
  // work as usual; the chart's controls have no key-down handling of their own.
  // The chart's keys are the plain F-keys: with Ctrl, Shift or Alt they are
  // not the chart's (Ctrl+F6 goes to the next window).
  if (Shift != 0 || KeyCode < forms::vbKeyF5 || KeyCode > forms::vbKeyF11) return;
  forms::Trapped([&] {
    switch (KeyCode) {
      case forms::vbKeyF5:
        Timer1->start();
        KeyCode = 0;
        break;
      case forms::vbKeyF6:
        if (!hasRight(core::UserRightCode::RequestExams)) {
          refuse(core::Refusal::RequestMedicines);
          break;
        }
        PharmacyRequest();
        KeyCode = 0;
        break;
      case forms::vbKeyF7:
        if (!hasRight(core::UserRightCode::RequestExams)) {
          refuse(core::Refusal::RequestFromCentralSupplies);
          break;
        }
        CSR();
        KeyCode = 0;
        break;
      case forms::vbKeyF8:
        KeyCode = 0;
        chart::DischargeMenuKey(*this);
        break;
      case forms::vbKeyF9:
        KeyCode = 0;
        chart::DischargeOrderKey(*this);
        break;
      case forms::vbKeyF10:
        // The ICD code search.
        if (modGlobals::IcdSearch) modGlobals::IcdSearch->ValidateICDCode();
        KeyCode = 0;
        break;
      case forms::vbKeyF11:
        KeyCode = 0;
        StatementOfAccount();
        break;
      default:
        break;
    }
  });
}

void frmFinal::StatementOfAccount() {
  if (!hasRight(core::UserRightCode::ViewStatementOfAccount)) {
    refuse(core::Refusal::ViewStatementOfAccount);
    return;
  }
  // The print button follows right 17 for this report only.
  struct Restore {
    ~Restore() { modGlobals::AllowReportPrint = true; }
  } restore;
  modGlobals::AllowReportPrint = hasRight(core::UserRightCode::PrintStatementOfAccount);

  const PatientSearchComponent& search = core::SharedPatientSearch();
  const QString accountNumber = search.PatientMaster.Account.AccountNumber.trimmed();
  const QString dateFormat = QStringLiteral("mm/dd/yyyy");
  const QString timeFormat = QStringLiteral("hh:mm:ss AM/PM");
  const QVariantList values{
      txtId->text(),
      modGlobals::HospitalAddress,
      PatientName,
      search.PatientMaster.Address.CompleteAddress.trimmed(),
      accountNumber,
      chart::StatementAccountName(txtPno->text(), accountNumber, search.PatientMaster.Account.Company),
      txtPno->text(),
      forms::Format(txtDateAdmitted->text(), dateFormat),
      forms::Format(txtDateDischarged->text(), dateFormat),
      txtRoom->text(),
      modGlobals::RoomRate,
      forms::Format(txtDateAdmitted->text(), timeFormat),
      forms::Format(txtDateDischarged->text(), timeFormat),
      QString(),
      QString(),
      modGlobals::UserSession ? modGlobals::UserSession->EmployeeName : QString(),
      txtDoctor2->text(),
  };
  chart::ShowStatementOfAccount(values, txtId->text());
}

// --- Tab changes -----------------------------------------------------------------------------

void frmFinal::tabSSTab1_Click() {
  switch (tabSSTab1->currentIndex()) {
    case 2:
      if (!hasRight(core::UserRightCode::ViewResults)) {
        refuse(core::Refusal::ViewResults);
        tabSSTab1->setCurrentIndex(0);
        return;
      }
      modGlobals::AllowReportPrint = hasRight(core::UserRightCode::PrintResults);
      if (modGlobals::ResultTabFirstVisitXray) {
        LoadXrayResults();
        modGlobals::ResultTabFirstVisitXray = false;
      }
      break;
    case 3:
      Get_VitalSigns();
      break;
    case 4:
      LoadNurseNotes();
      break;
    case 5:
      if (!hasRight(core::UserRightCode::UpdateProfile)) {
        refuse(core::Refusal::UpdateProfile);
        tabSSTab1->setCurrentIndex(0);
        return;
      }
      LoadPatientProfile();
      break;
    case 6:
      if (modGlobals::ResultTabFirstVisitSummary) {
        LoadClinicalSummary();
        modGlobals::ResultTabFirstVisitSummary = false;
      }
      break;
    case 7:
      if (!hasRight(core::UserRightCode::ScheduleOperation)) {
        refuse(core::Refusal::ScheduleOperation);
        tabSSTab1->setCurrentIndex(0);
        return;
      }
      LoadORRooms();
      ResetScheduleEntry();
      break;
    default:
      break;
  }
}

void frmFinal::tabSSTab2_Click() {
  struct Loader {
    int tab;
    bool* firstVisit;
    void (frmFinal::*load)();
  };
  const Loader loaders[] = {
      {1, &modGlobals::ResultTabFirstVisitUltrasound, &frmFinal::LoadUltrasoundResults},
      {2, &modGlobals::ResultTabFirstVisitCT, &frmFinal::LoadCTResults},
      {3, &modGlobals::ResultTabFirstVisitLab, &frmFinal::LoadLabResults},
      {4, &modGlobals::ResultTabFirstVisitHeart, &frmFinal::Get_HeartResults},
      {7, &modGlobals::ResultTabFirstVisitPulmonary, &frmFinal::LoadPulmonaryResults},
  };
  const int tab = tabSSTab2->currentIndex();
  for (const Loader& l : loaders) {
    if (l.tab != tab || !*l.firstVisit) continue;
    (this->*l.load)();
    *l.firstVisit = false;
  }
}

void frmFinal::FocusFirstTask() {
  QWidget* page = tabSSTab1->currentWidget();
  if (!page) return;
  int guard = 0;
  for (QWidget* c = page->nextInFocusChain(); c && c != page && guard < 10000; c = c->nextInFocusChain(), ++guard) {
    if (page->isAncestorOf(c) && c->isEnabled() && c->isVisibleTo(this) && (c->focusPolicy() & Qt::TabFocus)) {
      c->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

// --- Leaving the chart ---------------------------------------------------------------------

bool frmFinal::HasUnsentRequests() const {
  const int rows = mshflexOrders->Rows();
  if (rows > 2) return true;
  return rows == 2 && mshflexOrders->Cols() > 1 && !mshflexOrders->TextMatrix(1, 1).trimmed().isEmpty();
}

void frmFinal::askAboutUnsentRequests() {
  // Closing the message window without an answer sends nothing.
  modGlobals::MessageChoice = false;
  frmMessage message;
  forms::ShowModal(message);
  if (modGlobals::MessageChoice) {
    tabSSTab1->setCurrentIndex(0);
    cmdSave_Click();
  }
}

void frmFinal::cmdExit_Click() {
  forms::Trapped([this] {
    if (HasUnsentRequests()) askAboutUnsentRequests();
    if (forms::MsgBox(QStringLiteral("Do you want to close the current window?"), forms::vbYesNo | forms::vbQuestion,
                      QStringLiteral("Confirmation")) != forms::vbYes)
      return;
    unloadPickLists(true);
    closingFromBackButton_ = true;
    if (!forms::Unload(this)) {
      closingFromBackButton_ = false;
      return;
    }
    // The patient list's chart links wait for the next patient.
    for (QWidget* w : forms::LoadedForms()) {
      if (w->objectName() != QLatin1String("frmSearch")) continue;
      for (int i = 0; i < 3; ++i) {
        if (auto* link = w->findChild<QWidget*>(forms::ControlName(QStringLiteral("lblProcedures"), i)))
          link->setEnabled(false);
      }
      if (auto* list = w->findChild<QWidget*>(QStringLiteral("mshflexList"))) list->setFocus();
    }
  });
}

void frmFinal::exitFromTab() {
  if (txtPatient->text().startsWith(QLatin1Char(' '))) return;
  cmdExit_Click();
}

void frmFinal::unloadPickLists(bool withNeurology) {
  QStringList names;
  for (const char* n : kPickLists) names << QString::fromLatin1(n);
  if (withNeurology) names << QStringLiteral("frmNeuRoExams");
  for (QWidget* w : forms::LoadedForms()) {
    if (w != this && names.contains(w->objectName())) forms::Unload(w);
  }
}

void frmFinal::closeEvent(QCloseEvent* event) {
  // No unsent request goes without the question, however the chart is closed.
  if (!closingFromBackButton_ && HasUnsentRequests()) forms::Trapped([this] { askAboutUnsentRequests(); });
  Timer1->stop();
  unloadPickLists(false);
  event->accept();
}

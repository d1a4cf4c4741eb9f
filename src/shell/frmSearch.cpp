#include "shell/frmSearch.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "components/keypress.h"
#include "components/patientsearch.h"
#include "core/lookups_room.h"
#include "core/modGlobals.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace patientlist {

const char* const kFormatString =
    "  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     |<Discharged Date    "
    "|<Billing Date       ";
const int kColumnWidths[kColumns] = {1, 960, 960, 3840, 2160, 2160, 2160, 1, 1};

bool IsCashBasisFlag(QStringView cashBasisFlag) {
  // The server's flag is "0" or "1"; any other text is read as a number.
  if (cashBasisFlag.size() == 1 && (cashBasisFlag[0] == u'0' || cashBasisFlag[0] == u'1'))
    return cashBasisFlag[0] == u'1';
  bool ok = false;
  const double v = cashBasisFlag.trimmed().toDouble(&ok);
  return ok && v == 1;
}

ListColours CurrentListColours() {
  return {forms::VbColor(kOddRowBack), forms::VbColor(kEvenRowBack), forms::VbColor(forms::vbWindowText),
          forms::VbColor(kBilledText), forms::VbColor(kCashBasisText)};
}

RowLook LookOfRow(int row, QStringView billingDate, QStringView cashBasisFlag, const ListColours& colours) {
  RowLook look;
  look.back = row % 2 ? colours.oddBack : colours.evenBack;
  look.fore = colours.text;
  if (!billingDate.trimmed().isEmpty()) {
    look.fore = colours.billed;
    look.billed = true;
  } else if (IsCashBasisFlag(cashBasisFlag)) {
    look.fore = colours.cashBasis;
  }
  return look;
}

QStringView ShownText(const QVariant& value, forms::VbTextBuffer& buf, QString& text) {
  if (const auto view = forms::VbTextView(value, buf)) return *view;
  text = forms::VbText(value);
  return text;
}

QString LegendText(const QString& cashBasisText) {
  const QString t = cashBasisText.trimmed();
  return t.isEmpty() ? QString() : t.left(t.size() - 1);
}

QString RecordCounter(int row, int dataRows) {
  return QString::number(row) + QStringLiteral("  out of  ") + QString::number(dataRows);
}

}  // namespace patientlist

namespace {

// Headings of the list as the layout gives them; the bound record set's own
// field names are put back to these, since the list reads columns by position.
const QStringList& Headings() {
  static const QStringList headings = [] {
    QStringList h;
    for (const auto& c : controls::ParseFormatString(QString::fromLatin1(patientlist::kFormatString)).columns)
      h << c.heading;
    while (h.size() < patientlist::kColumns) h << QString();
    return h;
  }();
  return headings;
}

// A menu item of the main window by its name: an action, or a menu's own action.
QAction* MainMenuItem(const char* name) {
  QWidget* main = forms::MainWindow();
  if (!main) return nullptr;
  const QString n = QString::fromLatin1(name);
  if (auto* action = main->findChild<QAction*>(n)) return action;
  if (auto* menu = main->findChild<QMenu*>(n)) return menu->menuAction();
  return nullptr;
}

void EnableMainMenu(const char* name, bool on) {
  if (QAction* item = MainMenuItem(name)) item->setEnabled(on);
}

// The menus that act on the current patient.
void EnablePatientMenus(bool on) {
  for (const char* name : {"mnuInquiry", "mnuRS", "mnuInfo", "mnuLedger", "mnuMaintained"}) EnableMainMenu(name, on);
}

QString DateText(const QDateTime& d) { return d.isValid() ? forms::VbText(d) : QString(); }

QFrame* Panel(const QString& name) {
  QFrame* f = forms::Panel(nullptr, name);
  f->setFrameShadow(QFrame::Raised);
  return f;
}

QLabel* Caption(const QString& text, bool bold = false) {
  QLabel* l = forms::Label(nullptr, text);
  return bold ? forms::Bold(l) : l;
}

void SetTextColor(QLabel* label, quint32 bgr) {
  QPalette p = label->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive})
    p.setColor(group, QPalette::WindowText, forms::VbColor(bgr));
  label->setPalette(p);
}

}  // namespace

template <class F>
void frmSearch::trapped(F&& handler) {
  forms::Trapped(std::forward<F>(handler), [this] { mshflexList->setRedraw(true); });
}

frmSearch::frmSearch() {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral("Patient List"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  buildWindow();
  trapped([this] { Form_Load(); });
}

frmSearch::~frmSearch() = default;

void frmSearch::buildWindow() {
  // Title panel.
  Frame1 = Panel(QStringLiteral("Frame1"));
  {
    auto* row = new QHBoxLayout(Frame1);
    auto* picture1 = new QLabel;
    picture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto* title = Caption(QStringLiteral("Patient Searching"), true);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    auto* picture2 = new QLabel;
    picture2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    row->addWidget(picture1);
    row->addWidget(title, 1);
    row->addWidget(picture2);
  }

  // Search type.
  Frame2 = Panel(QStringLiteral("Frame2"));
  {
    auto* box = new QVBoxLayout(Frame2);
    box->addWidget(Caption(QStringLiteral("Search Type"), true));
    auto* pair = new QHBoxLayout;
    optPatientType.add(0, new QRadioButton(QStringLiteral("In Patient")));
    optPatientType.add(1, new QRadioButton(QStringLiteral("Out Patient")));
    optPatientType(0)->setChecked(true);
    pair->addWidget(optPatientType(0));
    pair->addWidget(optPatientType(1));
    box->addLayout(pair);
  }

  // Search boxes, buttons, counter, legend and chart links.
  Picture1 = Panel(QStringLiteral("Picture1"));
  Picture1->setAutoFillBackground(true);
  {
    QPalette p = Picture1->palette();
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, forms::VbColor(0xFBEFE3));
    g.setColorAt(1, forms::VbColor(0xF0D2B4));
    p.setBrush(QPalette::Window, g);
    Picture1->setPalette(p);
  }
  auto* v = new QVBoxLayout(Picture1);
  v->addWidget(Caption(QStringLiteral("Search Category"), true));
  const char* const prompts[] = {"Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :"};
  for (int i = 0; i < 3; ++i) {
    v->addWidget(Caption(QString::fromLatin1(prompts[i])));
    txtSearch.add(i, new QLineEdit);
    v->addWidget(txtSearch(i));
  }
  auto* buttons = new QHBoxLayout;
  Command1 = forms::Make<QPushButton>(nullptr, QStringLiteral("Command1"));
  Command1->setText(QStringLiteral("&Search"));
  Command1->setEnabled(false);
  Command2 = forms::Make<QPushButton>(nullptr, QStringLiteral("Command2"));
  Command2->setText(QStringLiteral("&Refresh"));
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  v->addLayout(buttons);

  auto* counter = new QHBoxLayout;
  counter->addWidget(Caption(QStringLiteral("Rec. No.")));
  lblRecNum = forms::Make<QLabel>(nullptr, QStringLiteral("lblRecNum"));
  counter->addWidget(lblRecNum, 1);
  v->addLayout(counter);

  v->addSpacing(12);
  v->addWidget(Caption(QStringLiteral("Clinical Procedures"), true));
  const char* const links[] = {"Send Requests / Post charges", "View Clinical Results", "Clinical Summary"};
  for (int i = 0; i < 3; ++i) {
    auto* link = lblProcedures.add(i, new QLabel(QString::fromLatin1(links[i])));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    link->setFont(f);
    SetTextColor(link, forms::vbBlue);
    link->setCursor(Qt::PointingHandCursor);
    link->setEnabled(false);
    link->installEventFilter(this);
    v->addWidget(link);
  }

  // The legend stands below the links: the cash-basis text of the row she
  // clicks, a line or several as the row has it, comes and goes into the
  // room below, and the links stay where she aims.
  v->addSpacing(12);
  lblLegend.add(0, Caption(QStringLiteral("LEGEND:"), true));
  v->addWidget(lblLegend(0));
  auto* cash = Caption(QStringLiteral("Cash Basis Patient"));
  SetTextColor(cash, patientlist::kCashBasisText);
  v->addWidget(cash);
  auto* billed = Caption(QStringLiteral("Billed Patient"));
  SetTextColor(billed, patientlist::kBilledText);
  v->addWidget(billed);
  lblLegend.add(1, new QLabel);
  lblLegend(1)->setWordWrap(true);
  SetTextColor(lblLegend(1), patientlist::kCashBasisText);
  lblLegend(1)->setVisible(false);
  v->addWidget(lblLegend(1));
  v->addStretch(1);

  mshflexList = forms::Make<controls::FlexGrid>(nullptr, QStringLiteral("mshflexList"));
  controls::FitColumnsToGrid(*mshflexList);
  mshflexList->setSelectionMode(controls::flexSelectionByRow);
  // The small type the column widths were chosen for: a date and time fills its column.
  QFont listFont = mshflexList->font();
  listFont.setPointSize(8);
  mshflexList->setFont(listFont);
  mshflexList->view()->horizontalHeader()->setFont(listFont);
  // A pale selection, so the text colour a selected row keeps stays readable.
  mshflexList->setBackColorSel(forms::VbColor(0xC0FFFF));
  mshflexList->setForeColorSel(forms::VbColor(forms::vbWindowText));

  // The column of panels keeps its width; the list takes the rest of the
  // window, as wide and as high as the client area allows.
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Frame1);
  column->addWidget(Frame2);
  column->addWidget(Picture1, 1);
  auto* left = new QWidget;
  left->setLayout(column);
  left->setFixedWidth(forms::TwipsToPixels(4200));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(forms::TwipsToPixels(20), 0, 0, 0);
  outer->setSpacing(forms::TwipsToPixels(100));
  outer->addWidget(left);
  outer->addWidget(mshflexList, 1);
  resize(1000, 600);

  // Handlers.
  forms::DiscardApostrophe(this);
  // A failing handler leaves the list drawing again before its error shows.
  const auto redraw = [this] { mshflexList->setRedraw(true); };
  for (int i = 0; i < 2; ++i) {
    forms::On(optPatientType(i), &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) optPatientType_Click(i);
    });
  }
  for (int i = 0; i < 3; ++i) {
    forms::On(txtSearch(i), &QLineEdit::textChanged, this, [this, i] { txtSearch_Change(i); });
    forms::On(forms::KeyEvents::of(txtSearch(i)), &forms::KeyEvents::KeyPress, this,
              [this, i](int& KeyAscii) { txtSearch_KeyPress(i, KeyAscii); });
    txtSearch(i)->installEventFilter(this);
  }
  forms::On(
      Command1, &QPushButton::clicked, this, [this] { Search(); }, redraw);
  forms::On(
      Command2, &QPushButton::clicked, this, [this] { Search(); }, redraw);
  forms::On(
      mshflexList, &controls::FlexGrid::RowColChange, this, [this] { RowEntry(); }, redraw);
  forms::On(
      mshflexList, &controls::FlexGrid::Click, this, [this] { SelectPatient(); }, redraw);
  forms::On(
      mshflexList, &controls::FlexGrid::DblClick, this, [this] { OpenChart(chart::ChartTab::SendRequests, true); },
      redraw);
  forms::On(mshflexList, &controls::FlexGrid::KeyPress, this,
            [this](int& KeyAscii) { mshflexList_KeyPress(KeyAscii); });
  forms::On(mshflexList, &controls::FlexGrid::MouseDown, this,
            [this](int Button, int, int, int) { mshflexList_MouseDown(Button); });
}

bool frmSearch::InPatientList() const { return optPatientType(0)->isChecked(); }

PatientSearchComponent& frmSearch::PatientSearch() {
  // The main window creates the component at start-up; a list opened without
  // it (a test, a tool) gets one on the shared connection.
  if (!modGlobals::PatientSearch) {
    modGlobals::PatientSearch = std::make_shared<PatientSearchComponent>();
    modGlobals::PatientSearch->InitConnection(modGlobals::ConnPtr(), modGlobals::MTSServerName);
  }
  return *modGlobals::PatientSearch;
}

int frmSearch::DataRows() const { return mshflexList->Rows() - 1; }

void frmSearch::SetChartLinksEnabled(bool on) {
  for (const auto& [index, link] : lblProcedures.elements()) link->setEnabled(on);
}

// --- Opening, searching, loading ----------------------------------------------

void frmSearch::Form_Load() {
  modGlobals::PatientListRow = 0;
  lblLegend(1)->setVisible(false);
  SetChartLinksEnabled(false);
  selectedRow_ = 0;
  LayoutList();
  mshflexList->setEnabled(false);
  Search();
}

void frmSearch::LayoutList() {
  controls::FlexGrid& g = *mshflexList;
  // The rows go before the cells are emptied: a list of thousands is not emptied cell by cell first.
  g.setRows(2);
  g.Clear();
  g.setFormatString(QString::fromLatin1(patientlist::kFormatString));
  g.setCols(patientlist::kColumns);
  for (int c = 0; c < patientlist::kColumns; ++c) g.setColWidth(c, patientlist::kColumnWidths[c]);
}

void frmSearch::Search() {
  // A new search ends the selection: the numbers go, and with them the menus
  // whose reports would carry an empty number under the previous name.
  modGlobals::HospNum.clear();
  modGlobals::IDNum.clear();
  selectedRow_ = 0;
  LoadPatientList();
  modGlobals::PatientListRow = 1;
  EnableMainMenu("mnuInquiry", false);
  EnableMainMenu("mnuRS", false);
  EnableMainMenu("mnuLedger", false);
}

void frmSearch::LoadPatientList() {
  modGlobals::HospNum.clear();
  modGlobals::IDNum.clear();
  // The counter ends empty unless the first row is entered (RowEntry), on
  // every way out, an error included. It is not emptied first: a refresh most
  // often sets it back to the same text, and emptying it in between would lay
  // the window out and paint the counter again for nothing.
  struct CounterEnds {
    QLabel& label;
    const int& sets;
    const int setsBefore = sets;
    ~CounterEnds() {
      if (sets == setsBefore) label.clear();
    }
  } counterEnds{*lblRecNum, recordCounterSets_};
  controls::FlexGrid& g = *mshflexList;
  g.setEnabled(true);
  g.setRedraw(false);
  LayoutList();

  ado::Connection& conn = modGlobals::Conn();
  conn.CursorLocation = ado::adUseClient;
  QString letter;
  if (InPatientList()) {
    modGlobals::PatientType = QStringLiteral("I");
    letter = QStringLiteral("A");
  } else {
    modGlobals::PatientType = QStringLiteral("O");
    letter = QStringLiteral("O");
  }
  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Get_OR_PatientList"),
                        {letter, txtSearch(0)->text(), txtSearch(1)->text(), txtSearch(2)->text()}),
          conn, ado::adOpenStatic, ado::adLockReadOnly);
  bool enterRow = false;
  if (!rs.Eof()) {
    g.setDataSource(rs);
    if (g.Rows() < 2) g.setRows(2);
    const QStringList& headings = Headings();
    for (int c = 0; c < patientlist::kColumns && c < g.Cols(); ++c) g.setTextMatrix(0, c, headings[c]);
    if ((g.Rows() == 2 && !g.TextMatrix(1, 1).isEmpty()) || g.Rows() >= 3) {
      g.setEnabled(true);
      ColorPatientRows(*rs.data());
      g.setRow(1);
      g.setForeColorSel(g.cellForeColor(1, 1));
      enterRow = isVisible();
    } else {
      g.setRows(2);
      g.setEnabled(false);
    }
  }
  g.setRedraw(true);
  rs.Close();
  if (QWidget* main = forms::MainWindow()) {
    if (auto* bar = main->findChild<QWidget*>(QStringLiteral("ProgressBar1"))) bar->hide();
  }
  if (enterRow) {
    g.setFocus();
    RowEntry();
  }
}

void frmSearch::ColorPatientRows(const ado::ResultSet& records) {
  controls::FlexGrid& g = *mshflexList;
  const bool redraw = g.Redraw();
  g.setRedraw(false);
  const patientlist::ListColours colours = patientlist::CurrentListColours();
  // The list has just been bound to `records`: the two columns the look
  // depends on are read from the record set's values as the grid would show
  // them, without asking the grid for each cell or making a string for each row.
  const int row0 = g.FixedRows();
  const int billingField = 6 - g.FixedCols();
  const int flagField = 7 - g.FixedCols();
  const bool fromRecords = billingField >= 0 && flagField < records.columnCount();
  forms::VbTextBuffer flagBuffer;
  QString flagText;
  const auto shown = patientlist::ShownText;
  // Of the billing date only whether there is one counts.
  const QStringView billed = u"billed";
  for (int r = 1; r < g.Rows(); ++r) {
    const int record = r - row0;
    QStringView flag;
    QStringView billing;
    if (fromRecords && record >= 0 && record < records.rowCount) {
      flag = shown(records.at(record, flagField), flagBuffer, flagText);
      billing = forms::VbTextIsBlank(records.at(record, billingField)) ? QStringView() : billed;
    } else {
      flag = g.TextView(r, 7, flagBuffer);
      billing = g.TextIsBlank(r, 6) ? QStringView() : billed;
    }
    const patientlist::RowLook look = patientlist::LookOfRow(r, billing, flag, colours);
    // A billed row's flag reads "0"; most already do, and keep their record's value.
    const bool flagReadsZero = flag.size() == 1 && flag.front() == u'0';
    g.setRowColors(r, look.back, look.fore, 1);
    if (look.billed && !flagReadsZero) g.setTextMatrix(r, 7, QStringLiteral("0"));
  }
  g.setRedraw(redraw);
}

// --- The current row and the current patient -------------------------------------

void frmSearch::RowEntry() {
  if (enteringRow_) return;
  enteringRow_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{enteringRow_};
  controls::FlexGrid& g = *mshflexList;
  const int row = g.Row();
  if (row < 1 || g.Cols() < patientlist::kColumns) return;
  // The numbers of the row become the current patient's only when the row is
  // chosen (SelectPatient), together with the rest of the patient.
  if (g.Col() != 1) g.setCol(1);
  g.setForeColorSel(g.cellForeColor(row, 1));
  if (patientlist::IsCashBasisFlag(g.TextMatrix(row, 7))) {
    lblLegend(1)->setText(patientlist::LegendText(g.TextMatrix(row, 8)));
    lblLegend(1)->setVisible(true);
  } else {
    lblLegend(1)->setVisible(false);
    lblLegend(1)->clear();
  }
  lblRecNum->setText(patientlist::RecordCounter(row, DataRows()));
  ++recordCounterSets_;
}

bool frmSearch::SelectPatient() {
  controls::FlexGrid& g = *mshflexList;
  const int row = g.Row();
  const QString hospNum = g.TextMatrix(row, 1);
  const QString idNum = g.TextMatrix(row, 2);
  PatientSearchComponent& ps = PatientSearch();
  const bool inPatient = InPatientList();

  // The patient, then the stay; a number that is not found leaves no
  // current patient at all rather than one mixed from two rows.
  bool found = ps.ValidatePatient(hospNum.trimmed());
  if (found)
    found = inPatient ? ps.ValidateAdmission(idNum) : ps.PatientClass.clsOutPatient.OpenOutPatient(idNum, hospNum);
  if (!found) {
    modGlobals::ClearCurrentPatient();
    selectedRow_ = 0;
    SetChartLinksEnabled(false);
    EnablePatientMenus(false);
    forms::MsgBox(QStringLiteral("No records found."), forms::vbInformation, QStringLiteral("Notification"));
    return false;
  }

  const patientsearch::PatientRecord& master = ps.PatientMaster;
  const QString name = master.Lastname.trimmed() + QStringLiteral(", ") + master.FirstName.trimmed() +
                       QLatin1Char(' ') + master.MiddleName.trimmed();
  QString type, roomClass, room, rate, admitted, discharged;
  patientsearch::AccountInfo account;
  if (inPatient) {
    const patientsearch::AdmissionRecord& a = ps.Admission;
    type = QStringLiteral("I");
    roomClass = a.Room.RoomClassID;
    room = a.Room.RoomID;
    rate = forms::VbText(a.Room.RoomRate);
    admitted = DateText(a.AdmissionDate);
    discharged = DateText(a.DischargeDate);
    account = a.Account;
  } else {
    const patientsearch::OutPatientRecord& o = ps.PatientClass.clsOutPatient;
    type = QStringLiteral("O");
    roomClass = QStringLiteral("A");
    room = QStringLiteral("OPD");
    admitted = DateText(o.AdmissionDate);
    discharged = DateText(o.DischargeDate);
    account = o.Account;
  }
  const QString accountNum =
      account.AccountNumber.trimmed().isEmpty() ? hospNum.trimmed() : account.AccountNumber.trimmed();

  using namespace modGlobals;
  HospNum = hospNum;
  IDNum = idNum;
  ListRow = qint16(row);
  PatientListRow = qint16(row);
  PatientName = name;
  PatientAddress = master.Address.CompleteAddress;
  PatientType = type;
  RoomClassID = roomClass;
  RoomID = room;
  RoomRate = rate;
  AdmissionDate = admitted;
  DischargeDate = discharged;
  AccountNum = accountNum;
  Guarantor = accountNum.trimmed() == hospNum.trimmed() ? QStringLiteral("PERSONAL") : account.Company;
  selectedRow_ = row;

  SetChartLinksEnabled(true);
  for (const char* menu : {"mnuInquiry", "mnuRS", "mnuInfo", "mnuLedger"}) EnableMainMenu(menu, true);
  EnableMainMenu("mnuMaintained", CheckMaintainedRoom(IDNum));
  return true;
}

void frmSearch::OpenChart(chart::ChartTab tab, bool fromDoubleClick) {
  if (fromDoubleClick) {
    // The row chosen by the click that began the double-click.
    if (selectedRow_ == 0) return;
  } else if (selectedRow_ == 0 || mshflexList->Row() != selectedRow_) {
    // A link opens the row on show; it becomes the current patient first.
    if (!SelectPatient()) return;
  }
  using namespace modGlobals;
  ResultTabFirstVisitUltrasound = true;
  ResultTabFirstVisitXray = true;
  ResultTabFirstVisitCT = true;
  ResultTabFirstVisitSummary = true;
  ResultTabFirstVisitLab = true;
  ResultTabFirstVisitHeart = true;
  ResultTabFirstVisitPT = true;
  ResultTabFirstVisitNuclear = true;
  ResultTabFirstVisitPulmonary = true;
  ResultTabFirstVisitNeuro = true;
  forms::Open(ChartOpener, tab);
}

// --- Other handlers ---------------------------------------------------------------

void frmSearch::optPatientType_Click(int) {
  modGlobals::HospNum.clear();
  modGlobals::IDNum.clear();
  lblRecNum->clear();
  trapped([this] { Form_Load(); });
  txtSearch(0)->setFocus();
}

void frmSearch::txtSearch_Change(int Index) { Command1->setEnabled(!txtSearch(Index)->text().isEmpty()); }

void frmSearch::txtSearch_GotFocus(int Index) {
  for (int i = 0; i < 3; ++i)
    if (i != Index) txtSearch(i)->clear();
}

void frmSearch::txtSearch_KeyPress(int Index, int& KeyAscii) {
  if (KeyAscii == forms::vbKeyReturn) {
    KeyAscii = 0;
    trapped([this] { Search(); });
    return;
  }
  if (Index != 0) return;
  KeyPressComponent local;
  const KeyPressComponent& filter = modGlobals::KeyFilter ? *modGlobals::KeyFilter : local;
  if (filter.IsNumber(KeyAscii))
    KeyAscii = 0;
  else
    KeyAscii = filter.AllUppers(KeyAscii);
}

void frmSearch::mshflexList_KeyPress(int& KeyAscii) {
  if (KeyAscii != forms::vbKeyReturn) return;
  KeyAscii = 0;
  trapped([this] {
    if (SelectPatient()) OpenChart(chart::ChartTab::SendRequests, true);
  });
}

void frmSearch::mshflexList_MouseDown(int Button) {
  if (Button != controls::vbRightButton) return;
  QWidget* main = forms::MainWindow();
  if (!main) return;
  QMenu* menu = main->findChild<QMenu*>(QStringLiteral("mnuInquiry"));
  if (!menu) {
    if (QAction* item = MainMenuItem("mnuInquiry")) menu = item->menu();
  }
  if (menu && menu->menuAction()->isEnabled()) menu->popup(QCursor::pos());
}

void frmSearch::lblProcedures_MouseMove(int Index) {
  for (const auto& [i, link] : lblProcedures.elements()) {
    QFont f = link->font();
    f.setUnderline(i == Index);
    link->setFont(f);
  }
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
  for (const auto& [i, link] : lblProcedures.elements()) {
    if (watched != link) continue;
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
      lblProcedures_MouseMove(i);
    } else if (event->type() == QEvent::MouseButtonRelease && link->isEnabled() &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
               link->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      static const chart::ChartTab tabs[] = {chart::ChartTab::SendRequests, chart::ChartTab::ViewResults,
                                             chart::ChartTab::ClinicalSummary};
      const int index = i;
      trapped([this, index] { OpenChart(tabs[index], false); });
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() == QEvent::FocusIn) {
    for (const auto& [i, box] : txtSearch.elements()) {
      if (watched == box) txtSearch_GotFocus(i);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmSearch::closeEvent(QCloseEvent* event) {
  EnablePatientMenus(false);
  QWidget::closeEvent(event);
}

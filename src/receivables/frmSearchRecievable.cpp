/*
 * Searches for a patient for the receivable window. Three criteria boxes (last name, hospital
 * number, admission number), one in use at a time, and an in- or out-patient choice fill a list
 * from a stored procedure, with billed rows in blue and cash-basis rows in red. A double click or
 * Enter on a row runs pick, which refuses invoiced accounts, reads the stay, leaves the result in
 * modGlobals and hides the dialog so the modal caller goes on. Changing the patient type empties
 * the list.
 */
#include "receivables/frmSearchRecievable.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "components/keypress.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "core/patientstay.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"
#include "receivables/receivablepatient.h"

namespace receivables {

// Seven columns, the first without a caption; the '<' before each caption left-aligns that column.
const QString kSearchFormat = QStringLiteral(
    "  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     |<Discharged Date    "
    "|<Billing Date       ");

std::array<int, 7> SearchColumnWidths(int listTwips) {
  // Widths in twips grow with the list: 13000 gives 1350 for each number, 5400 for the name, 2400
  // for each date and 300 for column 0.
  const int number = listTwips / 13 + 350;
  const int date = number + 1050;
  return {300, number, number, 4 * number, date, date, date};
}

// A billing date made only of blanks counts as not billed.
bool IsBilledRow(const QString& billingDate) { return !billingDate.trimmed().isEmpty(); }

// The legend uses the same colours as the rows, so the two always match; a plain row takes the
// system window text colour.
QColor RowColour(RowState state) {
  switch (state) {
    case RowState::Billed:
      return QColor(0, 0, 255);
    case RowState::CashBasis:
      return QColor(255, 0, 0);
    case RowState::Plain:
      break;
  }
  return forms::VbColor(forms::vbWindowText);
}

}  // namespace receivables

namespace frmsearchrecievable {
namespace {

// The fields of a found row, columns 1 to 6.
const char* const kFields[] = {"Hospital #",      "Admission #",  "Patient Name", "Admission Date",
                               "Discharged Date", "Billing Date"};

// A null field gives an empty cell rather than VbText's rendering of it.
QString FieldText(const QVariant& value) { return value.isNull() ? QString() : forms::VbText(value); }

// The project's own background tile: a pale blue weave.
QPixmap BackgroundTile() {
  QPixmap tile(48, 48);
  tile.fill(QColor(0xE8, 0xF0, 0xFA));
  QPainter p(&tile);
  p.setPen(QPen(QColor(0xD6, 0xE4, 0xF4), 1));
  // Lines every 8 pixels in both directions, starting at -48 so they reach the corners and the
  // tile repeats seamlessly.
  for (int i = -48; i < 48; i += 8) {
    p.drawLine(i, 0, i + 48, 48);
    p.drawLine(i + 48, 0, i, 48);
  }
  return tile;
}

// A small filled circle of the legend.
QLabel* LegendDot(const QColor& colour) {
  // A transparent 14-pixel square with the circle inset by 1 pixel.
  QPixmap dot(14, 14);
  dot.fill(Qt::transparent);
  QPainter p(&dot);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(1, 1, 12, 12);
  p.end();
  auto* label = new QLabel;
  label->setPixmap(dot);
  return label;
}

QLabel* Coloured(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  // Set for the active and inactive groups, so the caption keeps its colour when the dialog loses
  // focus.
  for (auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::WindowText, colour);
  label->setPalette(p);
  return label;
}

}  // namespace
}  // namespace frmsearchrecievable

using receivables::RowColour;
using receivables::RowState;

frmSearchRecievable::frmSearchRecievable() {
  namespace local = frmsearchrecievable;
  setObjectName(QStringLiteral("frmSearchRecievable"));
  setWindowTitle(QStringLiteral("Search Patient"));
  // A fixed frame with a title and no buttons of its own: Close or a pick ends it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // Hidden: it only holds the tile that paintEvent draws over the whole dialog.
  Image4 = forms::Label(this, QString(), QStringLiteral("Image4"));
  Image4->setPixmap(local::BackgroundTile());
  Image4->hide();

  // --- The criteria ------------------------------------------------------------
  auto* left = new QVBoxLayout;
  left->addWidget(forms::Bold(forms::Label(this, QStringLiteral("Search Category"))));
  const char* const prompts[] = {"Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :"};
  for (int i = 0; i < 3; ++i) {
    left->addWidget(forms::Label(this, QString::fromLatin1(prompts[i])));
    // The boxes are indexed 0 to 2 in prompt order; txtSearch_KeyPress filters only index 0, the
    // last name.
    left->addWidget(txtSearch.add(i, forms::TextBox(this, {})));
  }
  auto* fraType = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Patient Type"));
  auto* types = new QHBoxLayout(fraType);
  optPatientType.add(0, new QRadioButton(QStringLiteral("In Patient"), fraType));
  optPatientType.add(1, new QRadioButton(QStringLiteral("Out Patient"), fraType));
  optPatientType(0)->setChecked(true);
  types->addWidget(optPatientType(0));
  types->addWidget(optPatientType(1));
  left->addWidget(fraType);
  Command1 = forms::Button(this, QStringLiteral("Command1"), QStringLiteral("&Search"));
  // Stays disabled until a box has text.
  Command1->setEnabled(false);
  Command2 = forms::Button(this, QStringLiteral("Command2"), QStringLiteral("&Close"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  left->addLayout(buttons);
  left->addSpacing(12);
  const std::pair<RowState, const char*> legend[] = {{RowState::Billed, "Billed Patient"},
                                                     {RowState::CashBasis, "Cash Basis Patient"}};
  for (const auto& [state, caption] : legend) {
    auto* row = new QHBoxLayout;
    row->addWidget(local::LegendDot(RowColour(state)));
    row->addWidget(local::Coloured(forms::Label(this, QString::fromLatin1(caption)), RowColour(state)), 1);
    left->addLayout(row);
  }
  left->addStretch(1);

  // --- The list ---------------------------------------------------------------------
  auto* right = new QVBoxLayout;
  right->addWidget(forms::Bold(forms::Label(this, QStringLiteral("Patient Searching")), 1.2));
  mshflexList = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexList"));
  mshflexList->setSelectionMode(controls::flexSelectionByRow);
  // The small type the widths were chosen for; a date and time is read whole.
  QFont listFont = mshflexList->font();
  listFont.setPointSize(8);
  mshflexList->setFont(listFont);
  mshflexList->view()->horizontalHeader()->setFont(listFont);
  mshflexList->setFitCellsToText(true);
  // A pale selection keeps a row's colour readable.
  mshflexList->setBackColorSel(forms::VbColor(0xC0FFFF));
  mshflexList->setForeColorSel(forms::VbColor(forms::vbWindowText));
  mshflexList->setMinimumSize(820, 380);
  right->addWidget(mshflexList, 1);
  auto* loading = new QHBoxLayout;
  lblMessage = forms::Bold(forms::Label(this, QStringLiteral("Loading..."), QStringLiteral("lblMessage")));
  ProgressBar1 = forms::Make<QProgressBar>(this, QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  loading->addWidget(lblMessage);
  loading->addWidget(ProgressBar1, 1);
  right->addLayout(loading);
  lblMessage->hide();
  ProgressBar1->hide();
  // The row keeps its height while the loading line comes and goes.
  ProgressBar1->setMinimumHeight(ProgressBar1->sizeHint().height());

  auto* outer = new QHBoxLayout(this);
  auto* criteria = new QWidget(this);
  criteria->setLayout(left);
  criteria->setFixedWidth(250);
  outer->addWidget(criteria);
  outer->addLayout(right, 1);
  setFixedSize(sizeHint().expandedTo(QSize(1100, 480)));

  // --- Handlers -------------------------------------------------------------------
  forms::DiscardApostrophe(this);
  for (int i = 0; i < 3; ++i) {
    QLineEdit* box = txtSearch(i);
    // The box that changed decides, and since focus clears the others, that box is the one
    // criterion in use.
    forms::On(box, &QLineEdit::textChanged, this, [this, i] { Command1->setEnabled(!txtSearch(i)->text().isEmpty()); });
    // Enter in any box runs the search and is consumed.
    forms::On(forms::KeyEvents::of(box), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int) {
      if (KeyCode != forms::vbKeyReturn) return;
      KeyCode = 0;
      SearchPatients();
    });
    forms::On(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, this,
              [this, i](int& KeyAscii) { txtSearch_KeyPress(i, KeyAscii); });
    // The event filter empties the other boxes when this one takes the focus.
    box->installEventFilter(this);
  }
  for (int i = 0; i < 2; ++i) {
    forms::On(optPatientType(i), &QRadioButton::toggled, this, [this](bool on) {
      // Both buttons signal on a switch; only the one turning on resets the list, so each switch
      // resets once.
      if (on) ResetList();
    });
  }
  forms::On(Command1, &QPushButton::clicked, this, [this] { SearchPatients(); });
  // Close only hides the dialog, so it keeps its list until the receivable window unloads it.
  forms::On(Command2, &QPushButton::clicked, this, [this] { hide(); });
  forms::On(mshflexList, &controls::FlexGrid::DblClick, this, [this] { PickPatient(); });
  forms::On(mshflexList, &controls::FlexGrid::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode != forms::vbKeyReturn) return;
    KeyCode = 0;
    PickPatient();
  });

  layoutList();
  // The list stays disabled until a search finds rows.
  mshflexList->setEnabled(false);
}

frmSearchRecievable::~frmSearchRecievable() = default;

void frmSearchRecievable::layoutList() {
  controls::FlexGrid& g = *mshflexList;
  // Leaves the caption row and one empty row over seven columns.
  g.Clear();
  g.setRows(2);
  g.setFormatString(receivables::kSearchFormat);
  g.setCols(7);
  const std::array<int, 7> widths = receivables::SearchColumnWidths();
  for (int c = 0; c < 7; ++c) g.setColWidth(c, widths[size_t(c)]);
}

void frmSearchRecievable::ResetList() {
  // Redraw is turned back on, since a failed search may have left it off.
  mshflexList->setRedraw(true);
  layoutList();
  mshflexList->setEnabled(false);
}

void frmSearchRecievable::SearchPatients() {
  // A search that fails leaves an empty list, never half of one.
  auto failed = [this] {
    ResetList();
    ProgressBar1->hide();
    lblMessage->hide();
  };
  forms::Trapped(
      [this] {
        controls::FlexGrid& g = *mshflexList;
        g.setEnabled(true);
        g.setRedraw(false);
        layoutList();
        const bool inPatients = optPatientType(0)->isChecked();
        // The global type is "I" or "O" and MarkCashBasis reads it, but the search procedure is
        // given "A" for in-patients.
        modGlobals::PatientType = inPatients ? QStringLiteral("I") : QStringLiteral("O");

        ado::Recordset rs;
        // A client cursor, so RecordCount gives the full count before any row is read.
        rs.CursorLocation = ado::adUseClient;
        rs.Open(ado::ProcCall(QStringLiteral("STATION.. sp_Get_Recievable_NUPatient "),
                              {inPatients ? QStringLiteral("A") : QStringLiteral("O"), txtSearch(0)->text(),
                               txtSearch(1)->text(), txtSearch(2)->text()}),
                modGlobals::Conn(), ado::adOpenStatic, ado::adLockReadOnly);
        const int count = rs.RecordCount();
        if (count > 0) {
          ProgressBar1->show();
          lblMessage->setText(QStringLiteral("Loading..."));
          lblMessage->show();
          // The range is passed as qint16 and capped at 32767: with 40000 rows the bar stays full
          // for the rest, because setValue is also capped.
          modGlobals::SetProgressRange(ProgressBar1, 1, qint16(std::min(count, 32767)));
        }
        // No rows leaves the caption row and one empty row, and the list disabled.
        if (rs.Eof()) {
          g.setRows(2);
          g.setEnabled(false);
        } else {
          // Every row is a row of its own, one without a hospital number too.
          int read = 0;
          for (; !rs.Eof(); rs.MoveNext()) {
            // The first record fills the empty row 1 that layoutList left; each later record is
            // appended.
            int row = 1;
            if (read > 0) {
              g.AddItem(QString());
              row = g.Rows() - 1;
            }
            for (int c = 1; c <= 6; ++c)
              g.setTextMatrix(row, c,
                              frmsearchrecievable::FieldText(rs.value(QString::fromLatin1(frmsearchrecievable::kFields[c - 1]))));
            ++read;
            ProgressBar1->setValue(std::min(read, ProgressBar1->maximum()));
          }
          g.setFocus();
        }
        rs.Close();
        // Runs with redraw still off, so rows are coloured before the list is shown.
        MarkCashBasis();
        g.setRedraw(true);
        ProgressBar1->hide();
        lblMessage->hide();
      },
      failed);
}

// One procedure call for each unbilled row with an admission number; any row returned marks the
// row as cash basis. The redraw state found on entry is restored at the end.
void frmSearchRecievable::MarkCashBasis() {
  controls::FlexGrid& g = *mshflexList;
  const bool redraw = g.Redraw();
  g.setRedraw(false);
  const QString type = modGlobals::PatientType.trimmed();
  for (int r = 1; r < g.Rows(); ++r) {
    RowState state = RowState::Plain;
    const QString admission = g.TextMatrix(r, 2).trimmed();
    if (receivables::IsBilledRow(g.TextMatrix(r, 6))) {
      state = RowState::Billed;
    } else if (!admission.isEmpty()) {
      ado::Recordset rs;
      rs.Open(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Check_Patient_If_CashBasis"), {admission, type}),
              modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
      if (!rs.Eof()) state = RowState::CashBasis;
      rs.Close();
    }
    // The colour is applied from column 1.
    g.setRowForeColor(r, RowColour(state), 1);
  }
  g.setRedraw(redraw);
}

void frmSearchRecievable::PickPatient() {
  // A failure clears the numbers, so searchPatient loads no header.
  forms::Trapped([this] { pick(); },
                 [] {
                   // A pick that failed loads no header.
                   modGlobals::RecvHospNum.clear();
                   modGlobals::RecvIDNum.clear();
                 });
}

bool frmSearchRecievable::pick() {
  using namespace modGlobals;
  // Everything is cleared first, so a refused pick leaves nothing behind.
  RecvHospNum.clear();
  RecvIDNum.clear();
  RecvCompany.clear();
  RecvADMType.clear();
  RecvMembership.clear();
  const controls::FlexGrid& g = *mshflexList;
  const int row = g.Row();
  // Row 0 holds the captions, so only rows 1 and above can be picked.
  if (row < 1 || row >= g.Rows()) return false;
  RecvHospNum = g.TextMatrix(row, 1);
  RecvIDNum = g.TextMatrix(row, 2);
  ListRow = qint16(row);
  PatientListRow = qint16(row);

  // An invoiced account is refused and its numbers cleared, so no header is loaded.
  if (!core::CheckReceivableUpdate(RecvIDNum)) {
    forms::MsgBox(QStringLiteral("Record indicates that the Patient's Account was already been invoiced ! \r\n"
                                 " Please contact Accounts Receivable Section."),
                  forms::vbInformation | forms::vbOKOnly, QStringLiteral("Notification"));
    RecvHospNum.clear();
    RecvIDNum.clear();
    return false;
  }

  const core::PatientStay stay =
      core::ReadPatientStay(core::SharedPatientSearch(), RecvHospNum, RecvIDNum, optPatientType(0)->isChecked());
  // The name and address are set whenever the name was found, even when the stay itself was not.
  if (stay.nameFound) {
    PatientName = stay.patientName;
    PatientAddress = stay.patientAddress;
  }
  if (!stay.found) {
    // Nothing found loads no header on Close.
    RecvHospNum.clear();
    RecvIDNum.clear();
    forms::MsgBox(QStringLiteral("No Records Found!"), forms::vbOKOnly);
    return false;
  }
  RoomClassID = stay.roomClassID;
  RoomID = stay.roomID;
  AdmissionDate = stay.admissionDate;
  DischargeDate = stay.dischargeDate;
  AccountNum = stay.accountNum;
  RecvCompany = stay.company;

  // The ledger and RS menus are enabled here, and closeEvent disables them again together with
  // mnuInfo.
  receivables::EnableMainMenu("mnuLedger", true);
  receivables::EnableMainMenu("mnuRS", true);
  // Hiding ends the modal show, so searchPatient goes on reading the globals.
  hide();
  return true;
}

void frmSearchRecievable::txtSearch_KeyPress(int Index, int& KeyAscii) {
  // Only the last-name box is filtered: digits are dropped and letters uppercased, using the
  // shared KeyFilter when it is set and a local one otherwise.
  if (Index != 0) return;
  KeyPressComponent local;
  const KeyPressComponent& filter = modGlobals::KeyFilter ? *modGlobals::KeyFilter : local;
  if (filter.IsNumber(KeyAscii))
    KeyAscii = 0;
  else
    KeyAscii = filter.AllUppers(KeyAscii);
}

bool frmSearchRecievable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < 3; ++i) {
      if (watched != txtSearch(i)) continue;
      // One criterion at a time: the box taking the focus empties the others.
      for (int j = 0; j < 3; ++j)
        if (j != i) txtSearch(j)->clear();
    }
  }
  // The event is never consumed; the focus still moves normally.
  return QWidget::eventFilter(watched, event);
}

void frmSearchRecievable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Tiles the hidden Image4 pixmap across the whole dialog.
  p.drawTiledPixmap(rect(), Image4->pixmap());
}

void frmSearchRecievable::closeEvent(QCloseEvent* event) {
  // The three main menus are disabled each time the dialog closes.
  for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) receivables::EnableMainMenu(name, false);
  event->accept();
}

/*
 * Enters returned medicines or supplies against what was issued to a patient. It consists of the
 * frmReturn dialog and free helpers in returns that filter keys, step quantities, compute amounts
 * and size columns. Form_Load runs after the caller sets the mode, patient and posting mode; it
 * reads the patient into the header and readies the entry grid. One edit box, with a look-up
 * button or an up-down beside it, is laid over the current cell. Navigation keys in it only set
 * Move flags, which flexMSEntry_GotFocus carries out when the focus returns to the grid. The code
 * column's look-up picks an issued item and fills its row; ready rows are copied into a hidden
 * posting list.
 */
#include "pharmacy/frmReturn.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "components/drugdata.h"
#include "components/issuedmedicines.h"
#include "components/patientrecord.h"
#include "core/clsSettings.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/updown.h"
#include "platform/forms/format.h"
#include "platform/forms/handoff.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace returns {

namespace {
// The box's value rounded to a whole number, halves to the even one, in a
// wide integer: five digits go past a small one.
qint64 roundedValue(const QString& box) {
  const double v = forms::Val(box);
  const double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
  // Clamped at half the range so the +1 in SpinUp cannot overflow; SpinUp refuses such a value
  // anyway, as it is above kLargestQuantity.
  if (r > double(std::numeric_limits<qint64>::max() / 2)) return std::numeric_limits<qint64>::max() / 2;
  return qint64(r);
}
constexpr qint64 kLargestQuantity = 99999;  // what five characters hold
}  // namespace

// Returns the box unchanged when one more would pass 99999; otherwise it returns the rounded value
// plus one. "2.5" rounds to 2 and becomes "3", and "99999" stays as it is.
QString SpinUp(const QString& box) {
  const qint64 next = roundedValue(box) + 1;
  if (next > kLargestQuantity) return box;
  return QString::number(next);
}

// Steps down from the value as typed, not from the rounded one, and only while the rounded value
// is above zero. "0.4" rounds to 0 and stays; "3" becomes "2".
QString SpinDown(const QString& box) {
  if (roundedValue(box) <= 0) return box;
  return forms::VbText(forms::Val(box) - 1);
}

// Returns 0 to drop a key, or the key to use. Enter always passes, so it can accept in any column.
// The code column takes no typed key, since its text comes from the look-up lists.
int FilterKey(int column, int keyAscii, const QString& kept) {
  if (keyAscii == 13) return keyAscii;
  switch (column) {
    case col::Code:
      return 0;
    case col::QtyReturned:
    case col::Amount:
      if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8) return keyAscii;
      // kept is the text that stays after the key, with any selection removed. With "1.5" a second
      // dot is dropped, but typing over a selected ".5" allows it.
      if (keyAscii == '.' && !kept.contains(QLatin1Char('.'))) return keyAscii;
      return 0;
    default:
      // Every other column keeps the key, upper-cased.
      return QChar(keyAscii).toUpper().unicode();
  }
}

// Feeds each character through FilterKey against the text built so far, and drops backspace and
// Enter as characters. In the quantity column "1.2.3" becomes "1.23"; in a default column "abc"
// becomes "ABC".
QString FilterText(int column, const QString& text) {
  QString out;
  for (const QChar c : text) {
    const int k = FilterKey(column, c.unicode(), out);
    if (k != 0 && k != 8 && k != 13) out += QChar(k);
  }
  return out;
}

QString ReturnedAmount(const QString& unitAmount, const QString& quantity) {
  // A blank quantity gives a blank amount rather than zero. Otherwise the amount is unit times
  // quantity: 12.5 × 3 gives "37.50".
  if (quantity.trimmed().isEmpty()) return {};
  return forms::Format(forms::Val(unitAmount) * forms::Val(quantity), QStringLiteral("####.00"));
}

QVector<int> EntryColumnWidths(int gridTwips) {
  // The columns take twenty units and 1400 twips in all; a unit is a
  // sixteenth of what is left of the grid for them.
  const int w1 = std::max(100, int(std::lround((gridTwips - 1400) / 20.0)));
  // Worked example: 9400 twips gives a unit of (9400 − 1400) / 20 = 400. Columns 0 to 7 then get
  // 650, 800, 2000, 650, 900, 300, 800 and 3300, which add up to 9400. Columns past 7 stay 0 and
  // hidden, and the unit never drops below 100.
  QVector<int> w(kEntryCols, 0);
  w[1] = w1;
  w[2] = w[1] * 5;
  w[3] = w[1] * 2 - 150;
  w[0] = w[3];
  w[4] = w[1] * 2 + 100;
  w[5] = w[4] - 600;
  w[6] = w[1] * 2;
  // w[1] is widened only after w[2], w[3] and w[6] have been derived from the bare unit.
  w[1] = w1 + 400;
  w[7] = (w[3] + 1000) * 2;
  return w;
}

}  // namespace returns

namespace frmreturn_window {
namespace {

const QString kEntryFormat = QStringLiteral(
    "<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock |<Amount |<Remarks/Reason");
// The posting list holds the entry's columns up to Amount, without Remarks.
const QString kPostingFormat =
    QStringLiteral("<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock#|<Amount ");
// The last row of the entry grid: moves, pages and accepts stop there.
constexpr int kLastRow = returns::kEntryRows - 1;
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kNotification = QStringLiteral("Notification");

}  // namespace
}  // namespace frmreturn_window

namespace fw = frmreturn_window;

frmReturn::frmReturn() {
  setObjectName(QStringLiteral("frmReturn"));
  setWindowTitle(QStringLiteral("Post Returned Medicines"));
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* v = new QVBoxLayout(this);
  Frame1 = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Patient Information"));
  QGridLayout* header = forms::HeaderGrid(Frame1);
  // Caption label, its index, the value label's index, the place in the header.
  struct HeaderCell {
    int label, value, row, column;
    const char* caption;
  };
  // Each cell pairs a caption in Label1 with a sunken value label in lblPatInfo, and the two index
  // sets differ. In lblPatInfo, 2 is the name, 5 the credit memo, 6 the total and 9 the admission
  // number.
  const HeaderCell cells[] = {
      {0, 9, 0, 0, "&Admission No."}, {1, 0, 0, 2, "Hospital No."}, {6, 5, 0, 4, "Credit Memo"},
      {7, 6, 0, 6, "Total Charges"},  {3, 2, 1, 0, "Name"},         {5, 3, 1, 2, "Doctor"},
      {4, 4, 1, 4, "Room No."},       {2, 1, 1, 6, "Station"},      {10, 7, 2, 0, "Age"},
      {12, 8, 2, 2, "Sex"},
  };
  for (const HeaderCell& c : cells) {
    QLabel* value = lblPatInfo.add(c.value, forms::Label(Frame1, QString()));
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setMinimumWidth(60);
    Label1.add(c.label, forms::AddLabelled(header, c.row, c.column, QString::fromLatin1(c.caption), value));
  }
  // Caption columns stay narrow and fixed, while the value columns share the extra width 2:3:2:2.
  const int minimum[] = {100, 200, 100, 220, 100, 200, 100, 200};
  const int stretch[] = {0, 2, 0, 3, 0, 2, 0, 2};
  forms::SetColumns(header, minimum, stretch);
  v->addWidget(Frame1);

  // Alt+L, the frame's letter, takes her to her list of requests.
  fraList = forms::Frame(this, QStringLiteral("fraList"), QStringLiteral("&List of Requests"));
  auto* lv = new QVBoxLayout(fraList);
  flexMSEntry = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("flexMSEntry"));
  flexMSEntry->setMinimumHeight(420);
  lv->addWidget(flexMSEntry);
  v->addWidget(fraList, 1);
  // Alt+A goes to the entry.
  Label1(0)->setBuddy(flexMSEntry);

  // The box, look-up button and up-down are children of the grid's viewport, so they are
  // positioned in viewport coordinates over the cells.
  QWidget* viewport = flexMSEntry->view()->viewport();
  txtEntry = new QLineEdit(viewport);
  txtEntry->setObjectName(QStringLiteral("txtEntry"));
  txtEntry->hide();
  cmdEntry = new QToolButton(viewport);
  cmdEntry->setObjectName(QStringLiteral("cmdEntry"));
  cmdEntry->setText(QStringLiteral("..."));
  // NoFocus keeps a click on the look-up button from taking the focus away from the box.
  cmdEntry->setFocusPolicy(Qt::NoFocus);
  cmdEntry->hide();
  UpDown = new controls::UpDown(viewport);
  UpDown->hide();

  // The posting list lies out of sight.
  mshflexReturnDrugs = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexReturnDrugs"));
  // This hidden grid receives the ready rows from BuildPostingList.
  mshflexReturnDrugs->hide();

  cmdClearRow = forms::Button(this, QStringLiteral("cmdClearRow"), QStringLiteral("&Clear Row"));
  cmdClearRow->setToolTip(QStringLiteral("Cancel Request"));
  cmdPosted = forms::Button(this, QStringLiteral("cmdPosted"), QStringLiteral("List of Posted Medicines"));
  cmdPosted->setToolTip(QStringLiteral("Posted Mediciines"));
  cmdSave = forms::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
  cmdSave->setToolTip(QStringLiteral("Save Entry"));
  cmdSave->setVisible(false);
  cmdSave->setEnabled(false);
  cmdPrintSave = forms::Button(this, QStringLiteral("cmdPrintSave"), QStringLiteral("&Post"));
  cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
  cmdClose->setToolTip(QStringLiteral("Close this Window"));
  v->addLayout(forms::ButtonRow({cmdClearRow, cmdPosted, cmdSave, cmdPrintSave, cmdClose}));

  forms::On(flexMSEntry, &controls::FlexGrid::Click, this, [this] { flexMSEntry_Click(); });
  forms::On(flexMSEntry, &controls::FlexGrid::EnterCell, this, [this] { flexMSEntry_EnterCell(); });
  forms::On(flexMSEntry, &controls::FlexGrid::Scroll, this, [this] { flexMSEntry_Scroll(); });
  forms::On(flexMSEntry, &controls::FlexGrid::KeyDown, this,
            [this](int& KeyCode, int Shift) { flexMSEntry_KeyDown(KeyCode, Shift); });
  forms::On(flexMSEntry, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    // Enter on the grid opens the current cell's box.
    if (KeyAscii == 13) flexMSEntry_Click();
  });
  // The filter on the view turns a focus-in into flexMSEntry_GotFocus, which carries out pending
  // moves.
  flexMSEntry->view()->installEventFilter(this);
  forms::On(forms::KeyEvents::of(txtEntry), &forms::KeyEvents::KeyDown, this,
            [this](int& KeyCode, int Shift) { txtEntry_KeyDown(KeyCode, Shift); });
  forms::On(forms::KeyEvents::of(txtEntry), &forms::KeyEvents::KeyPress, this,
            [this](int& KeyAscii) { txtEntry_KeyPress(KeyAscii); });
  txtEntry->installEventFilter(this);
  // Pasted text meets the key filter of the column too.
  forms::On(txtEntry, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString filtered = returns::FilterText(flexMSEntry->Col(), text);
    if (filtered != text) {
      // The cursor stays where it was, capped at the length of the shorter, filtered text.
      const int at = std::min<int>(txtEntry->cursorPosition(), int(filtered.size()));
      txtEntry->setText(filtered);
      txtEntry->setCursorPosition(at);
    }
  });
  forms::On(cmdEntry, &QToolButton::clicked, this, [this] { cmdEntry_Click(); });
  // Esc on the look-up button sends the focus to Close.
  forms::On(forms::KeyEvents::of(cmdEntry), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyEscape) cmdClose->setFocus();
  });
  forms::On(UpDown, &controls::UpDown::DownClick, this, [this] { UpDown_DownClick(); });
  forms::On(UpDown, &controls::UpDown::UpClick, this, [this] { UpDown_UpClick(); });
  forms::On(cmdClearRow, &QPushButton::clicked, this, [this] { cmdClearRow_Click(); });
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  forms::On(cmdPosted, &QPushButton::clicked, this, [this] { cmdPosted_Click(); });
  forms::On(cmdPrintSave, &QPushButton::clicked, this, [this] { cmdPrintSave_Click(); });
  forms::On(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  // Esc anywhere runs Close first; the focused control then has its own Esc.
  forms::On(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyEscape) cmdClose_Click();
  });

  // Whatever turns off or hides the control she is on (Post while it posts,
  // the box and the entry as the window loads again after a posting), she
  // goes on in the entry.
  forms::HandFocusTo(this, flexMSEntry);

  forms::ResizeOnScreen(*this, {1280, 760});
}

frmReturn::~frmReturn() = default;

// The mode picks the wording, the stock location searched ("20" or "21") and the credit code.
QString frmReturn::kind() const { return isCSRMode_ ? QStringLiteral("Supplies") : QStringLiteral("Medicines"); }
QString frmReturn::stockLocation() const { return isCSRMode_ ? QStringLiteral("21") : QStringLiteral("20"); }
QString frmReturn::creditCode() const { return isCSRMode_ ? QStringLiteral("CC") : QStringLiteral("PC"); }

// Values carry one leading space, as the total and credit memo captions also do.
void frmReturn::setHeader(int index, const QString& value) { lblPatInfo(index)->setText(QStringLiteral(" ") + value); }

void frmReturn::clearHeader() {
  for (const auto& [index, label] : lblPatInfo.elements()) {
    // The credit memo label (5) is left to setCreditMemoCaption, which also clears the rows when
    // its caption changes.
    if (index != 5) label->clear();
  }
  setCreditMemoCaption(QString());
}

// Rebuilt empty with two rows; a blank row 1 tells BuildPostingList that the list holds nothing
// yet.
void frmReturn::formatPostingList() {
  mshflexReturnDrugs->Clear();
  mshflexReturnDrugs->setCols(7);
  mshflexReturnDrugs->setRows(2);
  mshflexReturnDrugs->setFormatString(fw::kPostingFormat);
  const int widths[] = {1000, 600, 2000, 1000, 1000, 1000, 1000};
  for (int c = 0; c < 7; ++c) mshflexReturnDrugs->setColWidth(c, widths[c]);
}

// Reads isCSRMode, PatientID, ReturnOrAdjustment and InorOut, so these must be set first. Values
// of ReturnOrAdjustment or InorOut other than 1 and 2 keep the previous title or caption.
void frmReturn::Form_Load() {
  PostingStarted = false;
  ReturnsPosted = false;
  if (ReturnOrAdjustment == 1)
    setWindowTitle(QStringLiteral("Post Returned ") + kind());
  else if (ReturnOrAdjustment == 2)
    setWindowTitle(QStringLiteral("Adjust Posted ") + kind());
  if (InorOut == 1)
    Label1(0)->setText(QStringLiteral("Admission No."));
  else if (InorOut == 2)
    Label1(0)->setText(QStringLiteral("OPD No."));
  cmdPosted->setText(QStringLiteral("List of Posted ") + kind());

  for (int c = 0; c < returns::kEntryCols; ++c) {
    // Editor kinds are 1 for a box with the "..." look-up, 2 for a box with the up-down, and 0 for
    // a plain box. A maximum length of 0 means no limit (PutTextBox uses 32767).
    EditorKind[c] = (c == returns::col::ChargeSlip || c == returns::col::Code) ? 1 : c == returns::col::QtyReturned ? 2 : 0;
    EditorMaxLength[c] = c == returns::col::QtyIssued ? 8 : c == returns::col::QtyReturned ? 5 : 0;
  }
  // Columns listed here never get a box, and the Home and End moves skip them.
  ExcemptCols = {2, 3, 5, 6, 8, 9, 10, 11, 0};

  // Redraw is off while the grid is rebuilt to its fixed row and column counts.
  flexMSEntry->setRedraw(false);
  flexMSEntry->Clear();
  flexMSEntry->setFixedCols(0);
  flexMSEntry->setCols(returns::kEntryCols);
  flexMSEntry->setRows(returns::kEntryRows);
  flexMSEntry->setFixedRows(1);
  flexMSEntry->setFormatString(fw::kEntryFormat);
  const QVector<int> widths = returns::EntryColumnWidths(forms::PixelsToTwips(columnRoom()));
  for (int c = 0; c < returns::kEntryCols; ++c) flexMSEntry->setColWidth(c, widths[c]);
  flexMSEntry->setRedraw(true);
  hideEditors();
  // The grid stays disabled unless the patient is read below.
  flexMSEntry->setEnabled(false);
  formatPostingList();

  // ClickOnFocus opens the current cell the first time the grid gets the focus; all pending moves
  // start cleared.
  ClickOnFocus = true;
  MoveNextCol = MovePrevCol = MoveRowUp = MoveRowDown = MovePageUp = MovePageDown = false;
  MovedUp = MovedDown = false;

  clearHeader();
  forms::Trapped(
      [this] {
        const QString id = PatientID.trimmed();
        // An empty id, a missing component or a failed read leaves the header empty and the grid
        // disabled.
        if (id.isEmpty() || !modGlobals::PatientRecord || !modGlobals::PatientRecord->LoadInfo(PatientID)) return;
        const PatientRecordComponent& p = *modGlobals::PatientRecord;
        // Posting returns shows the current credit memo; any other mode shows the current
        // adjustment slip.
        const QString memo = ReturnOrAdjustment == 1 ? modGlobals::DrugData->Drug.Chargeslip.CurrentCreditMemo()
                                                     : modGlobals::DrugData->Drug.Chargeslip.CurrentAdjustmentSlip();
        setHeader(0, p.HospitalNumber);
        setHeader(1, p.StationID + QStringLiteral(" - ") + p.Station);
        setHeader(2, p.PatientName);
        setHeader(3, p.Doctor);
        setHeader(4, p.RoomNumber);
        setHeader(7, p.Age);
        setHeader(8, p.Sex.left(1));
        setHeader(9, p.AdmissionNumber);
        // A memo different from the one shown clears the rows through setCreditMemoCaption, and
        // the loop below then clears every cell regardless.
        setCreditMemoCaption(QStringLiteral(" ") + memo);
        flexMSEntry->setEnabled(true);
        // Entry starts on row 1 in the code column.
        flexMSEntry->setCurrentCell(1, returns::col::Code);
        for (int r = 1; r < returns::kEntryRows; ++r)
          for (int c = 0; c < returns::kEntryCols; ++c) flexMSEntry->setTextMatrix(r, c, QString());
        txtEntry->clear();
        ReturnsPosted = false;
      },
      [this] {
        // Nothing can be entered for a patient the window could not read.
        clearHeader();
        flexMSEntry->setEnabled(false);
      });
  hideEditors();
  // Post, Save and Clear Row stay off until a row is ready or the current row holds something.
  cmdPrintSave->setEnabled(false);
  cmdSave->setEnabled(false);
  cmdClearRow->setEnabled(false);
}

// The room the entry grid gives its columns on screen: its width inside its
// frame, the vertical scroll bar's room kept aside whether the rows need it
// now or not. Measured with the window laid out as it shows, so the opening
// (before the window is on screen) and the load after a posting give the
// columns the same widths, and they never run past the grid's right edge.
int frmReturn::columnRoom() {
  if (!isVisible()) {
    // The layouts from the window down to the grid, outermost first: each sizes the next.
    QVector<QWidget*> chain;
    // Walks from the grid's parent up to this window, prepending, so each layout is activated
    // after the one that sizes it.
    for (QWidget* w = flexMSEntry->parentWidget(); w; w = w == this ? nullptr : w->parentWidget()) chain.prepend(w);
    for (QWidget* w : chain)
      if (w->layout()) w->layout()->activate();
  }
  QTableView* view = flexMSEntry->view();
  view->ensurePolished();
  // The scroll bar's width is reserved even when no scroll bar shows, so the widths match before
  // and after the rows overflow.
  const int scrollBar = view->verticalScrollBar()->sizeHint().width();
  // Each shown column's width rounds to whole pixels on screen: up to one more each.
  const int rounding = returns::col::Remarks + 1;
  // Never less than 600 pixels, whatever the window's size.
  return std::max(flexMSEntry->width() - 2 * view->frameWidth() - scrollBar - rounding, 600);
}

void frmReturn::setCreditMemoCaption(const QString& caption) {
  QLabel* label = lblPatInfo(5);
  // An unchanged caption returns at once and keeps the rows.
  if (label->text() == caption) return;
  label->setText(caption);
  // A new number starts a new return: what was entered under the old one goes.
  for (int r = 1; r < flexMSEntry->Rows(); ++r)
    for (int c = 1; c < flexMSEntry->Cols(); ++c) flexMSEntry->setTextMatrix(r, c, QString());
  // The clearing loop above starts at column 1 and leaves column 0, unlike ClearEntries.
  txtEntry->clear();
  cmdPrintSave->setEnabled(false);
  cmdSave->setEnabled(false);
  hideEditors();
}

// --- Row rules -------------------------------------------------------------------

bool frmReturn::IsRowEmpty(int Row) const {
  // Column 0 is not looked at: a row counts as empty when columns 1 onward are blank.
  for (int c = 1; c < flexMSEntry->Cols(); ++c)
    if (!flexMSEntry->TextMatrix(Row, c).trimmed().isEmpty()) return false;
  return true;
}

bool frmReturn::IsRowReady(int Row) const {
  // Ready means a charge slip, a code, and a positive quantity returned and amount. Only such rows
  // are posted, enable Post and count in HasEntries.
  return !flexMSEntry->TextMatrix(Row, returns::col::ChargeSlip).trimmed().isEmpty() &&
         !flexMSEntry->TextMatrix(Row, returns::col::Code).trimmed().isEmpty() &&
         forms::Val(flexMSEntry->TextMatrix(Row, returns::col::QtyReturned)) > 0 &&
         forms::Val(flexMSEntry->TextMatrix(Row, returns::col::Amount)) > 0;
}

bool frmReturn::HasEntries() const {
  for (int r = 1; r < flexMSEntry->Rows(); ++r)
    if (IsRowReady(r)) return true;
  return false;
}

QString frmReturn::GetTotalAmount() const {
  double total = 0;
  // Sums the amount of every row, blanks counting as 0: 10 and 2.5 give "12.50".
  for (int r = 1; r < flexMSEntry->Rows(); ++r) total += forms::Val(flexMSEntry->TextMatrix(r, returns::col::Amount));
  return forms::Format(total, QStringLiteral("###0.00"));
}

void frmReturn::BuildPostingList() {
  formatPostingList();
  for (int r = 1; r < flexMSEntry->Rows(); ++r) {
    if (!IsRowReady(r)) continue;
    // The first ready row goes into the blank row 1, and each later one adds a row at the end.
    // Only columns up to Amount are copied.
    int target = 1;
    if (!mshflexReturnDrugs->TextMatrix(1, 0).trimmed().isEmpty()) {
      mshflexReturnDrugs->setRows(mshflexReturnDrugs->Rows() + 1);
      target = mshflexReturnDrugs->Rows() - 1;
    }
    for (int c = 0; c <= returns::col::Amount; ++c) mshflexReturnDrugs->setTextMatrix(target, c, flexMSEntry->TextMatrix(r, c));
  }
}

void frmReturn::ClearEntries() {
  for (int r = 1; r < flexMSEntry->Rows(); ++r)
    for (int c = 0; c < flexMSEntry->Cols(); ++c) flexMSEntry->setTextMatrix(r, c, QString());
  txtEntry->clear();
  cmdPrintSave->setEnabled(false);
  cmdSave->setEnabled(false);
  hideEditors();
}

bool frmReturn::ExcemptCol(int Col) const { return ExcemptCols.contains(Col); }

// Matches both the charge slip and the code after trimming, so the same code on another slip may
// stand on its own row. Returns 0, the header row, when no row holds the pair.
int frmReturn::FindItemRow(const QString& code, const QString& chargeSlip) const {
  for (int r = 1; r < flexMSEntry->Rows(); ++r) {
    if (flexMSEntry->TextMatrix(r, returns::col::ChargeSlip).trimmed() == chargeSlip.trimmed() &&
        flexMSEntry->TextMatrix(r, returns::col::Code).trimmed() == code.trimmed())
      return r;
  }
  return 0;
}

QString frmReturn::GetActualAmount(const QString& chargeSlip, const QString& itemCode) const {
  // Starts as "0" and is replaced only when the procedure returns a row, formatted
  // "##########.##".
  QString result = QStringLiteral("0");
  forms::Trapped([&] {
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("INVENTORY..Pharma_GetActualAmount ") + ado::Quote(chargeSlip) + QStringLiteral(", ") +
                ado::Quote(itemCode),
            modGlobals::ConnPtr(), ado::adOpenDynamic, ado::adLockOptimistic);
    if (rs.RecordCount() > 0) result = forms::Format(rs.Fields(QStringLiteral("Amount")).Value(), "##########.##");
    rs.Close();
  });
  return result;
}

// --- The edit box over the grid --------------------------------------------------

void frmReturn::hideEditors() {
  // The focus goes back to the grid before the box hides: a hidden box would
  // hand it on to the next control, and the grid would take that as a move.
  if (txtEntry->hasFocus() && flexMSEntry->isEnabled()) {
    // quietFocus_ keeps the event filter from treating this focus change as the grid gaining the
    // focus.
    quietFocus_ = true;
    flexMSEntry->setFocus();
    quietFocus_ = false;
  }
  txtEntry->setVisible(false);
  cmdEntry->setVisible(false);
  UpDown->setVisible(false);
}

void frmReturn::PutTextBox(int Row, int Col, int kind, int maxLength) {
  if (ExcemptCol(Col)) return;
  // The cell is scrolled into view first, so its rectangle is on screen.
  flexMSEntry->ensureVisible(Row, Col);
  const QRect cell = flexMSEntry->cellRect(Row, Col);
  QWidget* side = kind == 1 ? static_cast<QWidget*>(cmdEntry) : kind == 2 ? static_cast<QWidget*>(UpDown) : nullptr;
  // Kind 1 keeps at least 22 pixels for the look-up button, kind 2 the up-down's own width. The
  // box gets the rest, never less than 10 pixels.
  const int sideWidth = side ? (kind == 1 ? std::max(cmdEntry->sizeHint().width(), 22) : UpDown->width()) : 0;
  txtEntry->setMaxLength(maxLength > 0 ? maxLength : 32767);
  // The code column's box is read-only: its code comes through the look-up, and FilterKey drops
  // typed keys there as well.
  txtEntry->setReadOnly(Col == returns::col::Code);
  QWidget* viewport = flexMSEntry->view()->viewport();
  // The cell rectangle is in the grid's coordinates and is mapped into the viewport the box lives
  // on.
  const QPoint at = viewport->mapFrom(flexMSEntry, cell.topLeft());
  txtEntry->setGeometry(at.x(), at.y(), std::max(cell.width() - sideWidth, 10), cell.height());
  txtEntry->setVisible(true);
  txtEntry->raise();
  if (side) {
    side->setGeometry(at.x() + txtEntry->width(), at.y(), sideWidth, cell.height());
    side->setVisible(true);
    side->raise();
  }
  if (txtEntry->isVisible() && txtEntry->isEnabled()) txtEntry->setFocus();
}

void frmReturn::openCurrentCell() {
  hideEditors();
  int r = flexMSEntry->Row();
  // Placement flags: the box follows the row the move went to (the grid
  // scrolls it into view), and each flag is read once.
  MovedUp = false;
  MovedDown = false;
  const int c = flexMSEntry->Col();
  // Any open box was hidden above; a new one is laid over the current cell unless its column is
  // exempt.
  if (!ExcemptCol(c)) PutTextBox(r, c, EditorKind[c], EditorMaxLength[c]);
}

void frmReturn::applyEnables() {
  // Post and Save follow whether any row is ready; Clear Row follows whether the current row holds
  // anything.
  const bool entries = HasEntries();
  cmdPrintSave->setEnabled(entries);
  cmdSave->setEnabled(entries);
  cmdClearRow->setEnabled(!IsRowEmpty(flexMSEntry->Row()));
}

void frmReturn::flexMSEntry_Click() {
  // A disabled grid, where the patient was not read, ignores clicks.
  if (!flexMSEntry->isEnabled()) return;
  openCurrentCell();
}

void frmReturn::flexMSEntry_EnterCell() {
  if (!flexMSEntry->isEnabled()) return;
  // The box takes the cell whole; the column's length applies to what is typed next.
  txtEntry->setMaxLength(32767);
  // The box is filled from the cell before it opens, so it starts with the cell's current text.
  txtEntry->setText(flexMSEntry->Text());
  openCurrentCell();
  applyEnables();
}

void frmReturn::focusGrid() {
  flexMSEntry->setFocus();
  // The grid runs its pending moves when it gets the focus; where the focus
  // is not handed over at once (another window active), they run now.
  flexMSEntry_GotFocus();
}

// Runs the pending actions recorded by the box's keys, in a fixed order: open on focus, next
// column, previous column, row up, row down, then page. Each flag is cleared as it runs, and the
// buttons are updated at the end.
void frmReturn::flexMSEntry_GotFocus() {
  if (!flexMSEntry->isEnabled()) return;
  if (ClickOnFocus) {
    ClickOnFocus = false;
    openCurrentCell();
  }
  if (MoveNextCol) {
    MoveNextCol = false;
    int row = flexMSEntry->Row();
    int c = flexMSEntry->Col();
    // Before Quantity Returned, the move goes to the next non-exempt column up to it. From it or
    // beyond, the move goes to the Code column of the next row, or of the same row when that is
    // the last one.
    if (c < returns::col::QtyReturned) {
      for (int n = c + 1; n <= returns::col::QtyReturned; ++n) {
        if (!ExcemptCol(n)) {
          c = n;
          break;
        }
      }
    } else {
      if (row < fw::kLastRow) ++row;
      c = returns::col::Code;
    }
    flexMSEntry->setCurrentCell(row, c);
    openCurrentCell();
  }
  if (MovePrevCol) {
    MovePrevCol = false;
    int c = flexMSEntry->Col();
    // Moves to the previous non-exempt column. In column 0 nothing moves, but the box is opened
    // again.
    if (c >= 1) {
      for (int n = c - 1; n >= 0; --n) {
        if (!ExcemptCol(n)) {
          flexMSEntry->setCol(n);
          break;
        }
      }
    }
    openCurrentCell();
  }
  if (MoveRowUp) {
    MoveRowUp = false;
    // Row 1 is the top, since row 0 is the header.
    if (flexMSEntry->Row() >= 2) flexMSEntry->setRow(flexMSEntry->Row() - 1);
  }
  if (MoveRowDown) {
    MoveRowDown = false;
    if (flexMSEntry->Row() < fw::kLastRow) flexMSEntry->setRow(flexMSEntry->Row() + 1);
  }
  if (MovePageUp || MovePageDown) {
    // A page: as many rows as the grid shows at once.
    const int rowPixels = std::max(1, forms::TwipsToPixels(flexMSEntry->RowHeight(1)));
    // A page is one row fewer than fit, and at least one. A 300-pixel viewport with 20-pixel rows
    // pages 14 rows, so Page Up from row 5 goes to max(1, 5 − 14) = 1.
    const int page = std::max(1, flexMSEntry->view()->viewport()->height() / rowPixels - 1);
    const int row = MovePageUp ? std::max(1, flexMSEntry->Row() - page) : std::min(fw::kLastRow, flexMSEntry->Row() + page);
    MovePageUp = MovePageDown = false;
    flexMSEntry->setRow(row);
  }
  applyEnables();
}

// Esc hands the focus to Close; any other key down opens the current cell's box.
void frmReturn::flexMSEntry_KeyDown(int& KeyCode, int) {
  if (KeyCode == forms::vbKeyEscape) {
    cmdClose->setFocus();
    return;
  }
  flexMSEntry_Click();
}

void frmReturn::flexMSEntry_Scroll() {
  // Text pending in the box is dropped: a cell keeps only what its column's
  // rule accepted.
  hideEditors();
}

void frmReturn::txtEntry_KeyDown(int& KeyCode, int) {
  // Navigation keys are recorded as flags, the key is swallowed and the box hidden; focusGrid then
  // carries the moves out. Other keys reach the box.
  switch (KeyCode) {
    case forms::vbKeyEscape:
      cmdClose->setFocus();
      return;
    case forms::vbKeyHome:
      MovePrevCol = true;
      break;
    case forms::vbKeyEnd:
      MoveNextCol = true;
      break;
    case forms::vbKeyUp:
      MoveRowUp = true;
      MovedUp = true;
      break;
    case forms::vbKeyDown:
      MoveRowDown = true;
      MovedDown = true;
      break;
    case forms::vbKeyPageUp:
      MovePageUp = true;
      break;
    case forms::vbKeyPageDown:
      MovePageDown = true;
      break;
    default:
      return;
  }
  KeyCode = 0;
  hideEditors();
  focusGrid();
}

void frmReturn::txtEntry_KeyPress(int& KeyAscii) {
  // Enter accepts the box's text in any column.
  if (KeyAscii == 13) {
    KeyAscii = 0;
    accept();
    return;
  }
  QString kept = txtEntry->text();
  // The selection is removed from kept, since the typed key replaces it.
  if (txtEntry->hasSelectedText()) kept.remove(txtEntry->selectionStart(), txtEntry->selectedText().size());
  KeyAscii = returns::FilterKey(flexMSEntry->Col(), KeyAscii, kept);
}

void frmReturn::txtEntry_DblClick() { accept(); }

void frmReturn::cmdEntry_Click() { lookUp(); }

void frmReturn::UpDown_DownClick() {
  // The up-down changes only Quantity Returned, and only in the box; the cell is written on
  // accept.
  if (flexMSEntry->Col() != returns::col::QtyReturned) return;
  txtEntry->setText(returns::SpinDown(txtEntry->text()));
}

void frmReturn::UpDown_UpClick() {
  if (flexMSEntry->Col() != returns::col::QtyReturned) return;
  txtEntry->setText(returns::SpinUp(txtEntry->text()));
}

// --- The look-up and the accept ----------------------------------------------------

void frmReturn::accept() {
  // Other columns go to lookUp, which looks up the code column and writes any other column's text
  // as typed.
  const int c = flexMSEntry->Col();
  if (c != returns::col::QtyReturned && c != returns::col::Amount && c != returns::col::Remarks) {
    lookUp();
    return;
  }
  const int row = flexMSEntry->Row();
  bool ok = true;
  // Example: with 10 issued, typing 12 is refused, and the box keeps the focus with the cell
  // unchanged. Typing 4 at a unit amount of 2.50 writes "10.00" to Amount and updates the total
  // label.
  if (c == returns::col::QtyReturned) {
    const double issued = forms::Val(flexMSEntry->TextMatrix(row, returns::col::QtyIssued));
    const double returned = forms::Val(txtEntry->text());
    if (returned > issued) {
      forms::MsgBox(QStringLiteral("Quantity returned is greater than quantity issued."),
                    forms::vbExclamation, fw::kNotification);
      ok = false;
    } else {
      flexMSEntry->setTextMatrix(
          row, returns::col::Amount,
          returns::ReturnedAmount(flexMSEntry->TextMatrix(row, returns::col::UnitAmount), txtEntry->text()));
      lblPatInfo(6)->setText(QStringLiteral(" ") + GetTotalAmount());
    }
  }
  if (!ok) {
    txtEntry->setFocus();
    return;
  }
  hideEditors();
  // The text is written to the cell only after the box is hidden.
  flexMSEntry->setTextMatrix(row, c, txtEntry->text());
  MovedDown = true;
  // The cursor then goes to the next row's Code column; on the last row it stays on that row.
  flexMSEntry->setCurrentCell(std::min(row + 1, fw::kLastRow), returns::col::Code);
}

void frmReturn::fillRow(int row, const QString& code, const QString& pickSlip) {
  // Reads the drug and issued-medicine components as the last search and pick left them, so it
  // must follow a successful SearchDrug.
  const drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  const IssuedMedicinesComponent& issued = *modGlobals::IssuedMedicines;
  flexMSEntry->setTextMatrix(row, returns::col::Description, drug.DrugName + QStringLiteral(" ") + drug.Description);
  flexMSEntry->setTextMatrix(row, returns::col::Stock, forms::VbText(drug.Invent.StockOnHand));
  flexMSEntry->setTextMatrix(row, returns::col::SellingPrice, forms::VbText(drug.Invent.SellingPriceIn));
  // The unit amount is read by charge slip only when something was issued; otherwise the row keeps
  // whatever unit amount it had.
  if (issued.IssuedQuantity > 0)
    flexMSEntry->setTextMatrix(row, returns::col::UnitAmount, GetActualAmount(pickSlip.trimmed(), code.trimmed()));
  flexMSEntry->setTextMatrix(row, returns::col::QtyIssued, forms::VbText(issued.IssuedQuantity));
  // A charge slip already on the row is kept; otherwise the picked item's slip is written.
  if (flexMSEntry->TextMatrix(row, returns::col::ChargeSlip).isEmpty())
    flexMSEntry->setTextMatrix(row, returns::col::ChargeSlip, issued.Chargeslip);
  // The amount is recomputed from the new unit amount and any quantity returned already on the
  // row.
  flexMSEntry->setTextMatrix(row, returns::col::Amount,
                             returns::ReturnedAmount(flexMSEntry->TextMatrix(row, returns::col::UnitAmount),
                                                     flexMSEntry->TextMatrix(row, returns::col::QtyReturned)));
}

// Each filled row reads again what remains of its issue and the stock at the
// location, as the server now holds them. A quantity returned above what
// remains is taken off with its amount: the nurse enters it again, within
// the rule of the quantity returned.
void frmReturn::reloadRemaining() {
  hideEditors();
  drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  for (int r = 1; r < flexMSEntry->Rows(); ++r) {
    const QString slip = flexMSEntry->TextMatrix(r, returns::col::ChargeSlip).trimmed();
    const QString code = flexMSEntry->TextMatrix(r, returns::col::Code).trimmed();
    // Only rows with a slip, a code and an issued quantity are read again.
    if (slip.isEmpty() || code.isEmpty() || flexMSEntry->TextMatrix(r, returns::col::QtyIssued).trimmed().isEmpty())
      continue;
    const double remaining = drug.QuantityIssued(PatientID.trimmed(), code, slip);
    flexMSEntry->setTextMatrix(r, returns::col::QtyIssued, forms::VbText(remaining));
    // Stock is updated only when the search finds the item at the location; otherwise the old
    // figure stays.
    if (drug.SearchDrug(code, stockLocation()))
      flexMSEntry->setTextMatrix(r, returns::col::Stock, forms::VbText(drug.Invent.StockOnHand));
    // The small tolerance keeps a return equal to the remainder from being dropped through
    // floating-point error.
    if (forms::Val(flexMSEntry->TextMatrix(r, returns::col::QtyReturned)) > remaining + 1e-9) {
      flexMSEntry->setTextMatrix(r, returns::col::QtyReturned, QString());
      flexMSEntry->setTextMatrix(r, returns::col::Amount, QString());
    }
  }
  // The total, the posting list and the buttons are all refreshed to match the trimmed rows.
  lblPatInfo(6)->setText(QStringLiteral(" ") + GetTotalAmount());
  BuildPostingList();
  applyEnables();
}

void frmReturn::lookUp() {
  const int row = flexMSEntry->Row();
  const int c = flexMSEntry->Col();
  bool accepted = false;
  // Only the code column looks anything up; for other columns, the box's text goes straight to the
  // final write.
  if (c == returns::col::Code) {
    const QString pid = PatientID.trimmed();
    const QString rowSlip = flexMSEntry->TextMatrix(row, returns::col::ChargeSlip).trimmed();
    QString pickSlip;
    // The typed code's issued quantity for the patient over all slips; 0 means it was never issued
    // to them.
    const double onHand = modGlobals::DrugData->Drug.QuantityIssued(pid, txtEntry->text().trimmed());
    // A code already filled on this row on its own slip stays as it is; any
    // other code is picked again from the lists, so that the row's issued
    // quantity and unit amount always belong to its own item and slip.
    const bool filledHere = onHand != 0 && !rowSlip.isEmpty() &&
                            flexMSEntry->TextMatrix(row, returns::col::Code).trimmed() == txtEntry->text().trimmed() &&
                            !flexMSEntry->TextMatrix(row, returns::col::QtyIssued).trimmed().isEmpty();
    if (filledHere) {
      pickSlip = rowSlip;
    } else {
      // A typed code that was never issued gets a note, and the lists are then shown anyway to
      // pick from.
      if (onHand == 0 && !txtEntry->text().trimmed().isEmpty())
        forms::MsgBox(QStringLiteral("That medicine was not posted to the patient."), forms::vbInformation,
                      fw::kNotification);
      IssuedMedicinesComponent& issued = *modGlobals::IssuedMedicines;
      // With a slip on the row, the pick is limited to that slip's items. Without one, the list of
      // all issued medicines or supplies is shown, and its chosen slip is used.
      if (!rowSlip.isEmpty()) {
        txtEntry->setText(issued.ShowList(pid, rowSlip, lblPatInfo(2)));
        pickSlip = rowSlip;
      } else {
        issued.DrugsORCSR = !isCSRMode_;
        txtEntry->setText(issued.ListIssuedbyDrugs(
            pid, isCSRMode_ ? QStringLiteral("List of Issued Supplies") : QStringLiteral("List of Issued Medicines")));
        pickSlip = issued.Chargeslip;
      }
    }
    const QString code = txtEntry->text();
    if (!code.trimmed().isEmpty()) {
      // n is the row that already holds this code on this slip, or 0.
      const int n = FindItemRow(code.trimmed(), pickSlip);
      const bool rowHeldOther = flexMSEntry->TextMatrix(row, returns::col::Code).trimmed() != code.trimmed();
      if (n == 0) {
        bool found = false;
        // With InventoryRoomClassRate on, the search also passes the admission label's text.
        if (modGlobals::SettingOn(&core::clsSettings::InventoryRoomClassRate))
          found = modGlobals::DrugData->Drug.SearchDrug(code, stockLocation(), QVariant(), lblPatInfo(9)->text());
        else
          found = modGlobals::DrugData->Drug.SearchDrug(code, stockLocation());
        if (found) {
          fillRow(row, code, pickSlip);
          accepted = true;
        }
      } else if (n != row) {
        forms::MsgBox(QStringLiteral("Drug code is already in line  %1.").arg(n), forms::vbInformation,
                      fw::kNotification);
      } else {
        // This row already holds the pair, so it is taken as it is.
        accepted = true;
      }
      // A row whose item was not taken keeps nothing of the item it held
      // before: it could otherwise be posted under the new code with the old
      // item's quantities and amount.
      if (!accepted && rowHeldOther) {
        for (int k : {returns::col::Description, returns::col::QtyIssued, returns::col::QtyReturned, returns::col::Stock, returns::col::Amount, returns::col::SellingPrice,
                      returns::col::UnitAmount})
          flexMSEntry->setTextMatrix(row, k, QString());
      }
    }
  }
  // The box's text is written to the cell whether or not the item was taken.
  flexMSEntry->setTextMatrix(row, c, txtEntry->text());
  // Empty text or a refused item keeps the box open for another try; a taken item clears the box
  // and moves on to the next column.
  if (txtEntry->text().isEmpty()) {
    txtEntry->setFocus();
  } else if (accepted) {
    txtEntry->clear();
    hideEditors();
    MoveNextCol = true;
    focusGrid();
  } else {
    txtEntry->setFocus();
  }
  applyEnables();
}

// --- Buttons and leaving -----------------------------------------------------------

void frmReturn::cmdClearRow_Click() {
  const int row = flexMSEntry->Row();
  // An empty row has nothing to clear, and answering No keeps the row.
  if (IsRowEmpty(row)) return;
  if (forms::MsgBox(QStringLiteral("Are you sure to delete the item?"), forms::vbYesNo | forms::vbQuestion,
                    fw::kConfirmation) == forms::vbNo)
    return;
  // Every column, column 0 included, is cleared; then the total, posting list and buttons are
  // recomputed.
  for (int c = 0; c < flexMSEntry->Cols(); ++c) flexMSEntry->setTextMatrix(row, c, QString());
  lblPatInfo(6)->setText(QStringLiteral(" ") + GetTotalAmount());
  cmdClearRow->setEnabled(false);
  hideEditors();
  txtEntry->clear();
  if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
  BuildPostingList();
  cmdPrintSave->setEnabled(HasEntries());
  cmdSave->setEnabled(HasEntries());
}

void frmReturn::cmdClose_Click() {
  // Asks first; unloading then goes through closeEvent.
  if (forms::MsgBox(QStringLiteral("Are you sure to leave this window?"), forms::vbYesNo | forms::vbQuestion,
                    fw::kConfirmation) == forms::vbYes)
    forms::Unload(this);
}

// Opens the posted-items list for this mode and patient through the opener registry.
void frmReturn::cmdPosted_Click() { forms::Open(pharmacy::windows::frmListPosted, isCSRMode_, PatientID.trimmed()); }

void frmReturn::closeEvent(QCloseEvent* event) {
  // Only ready rows count as unsaved, so a partly filled row closes without asking.
  if (HasEntries() && forms::MsgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                                    forms::vbYesNo | forms::vbQuestion, fw::kConfirmation) == forms::vbNo) {
    event->ignore();
    return;
  }
  event->accept();
}

void frmReturn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The box is laid over its cell once the grid has its size on the screen.
  QTimer::singleShot(0, this, [this] {
    // Acts only when the grid is usable, no box shows and the current column takes one. Pending
    // moves run first, and the cell is opened if they left no box.
    if (flexMSEntry->isEnabled() && txtEntry->isHidden() && !ExcemptCol(flexMSEntry->Col())) {
      flexMSEntry->setFocus();
      flexMSEntry_GotFocus();
      if (txtEntry->isHidden()) openCurrentCell();
    }
  });
}

bool frmReturn::eventFilter(QObject* watched, QEvent* event) {
  // A double-click in the box accepts it, as Enter does, and the event is consumed.
  if (watched == txtEntry && event->type() == QEvent::MouseButtonDblClick) {
    forms::Trapped([this] { txtEntry_DblClick(); });
    return true;
  }
  // A focus-in on the grid's view runs the pending moves, except the quiet one from hideEditors.
  if (watched == flexMSEntry->view() && event->type() == QEvent::FocusIn && !quietFocus_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    forms::Trapped([this, reason] {
      flexMSEntry_GotFocus();
      // Reached by Tab from the buttons, or by the letter of its frame, the
      // entry shows her where she is: the current cell opened, its box taking the focus.
      if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
          flexMSEntry->view()->hasFocus())
        openCurrentCell();
    });
  }
  // All other events go on to the normal handling.
  return QWidget::eventFilter(watched, event);
}

namespace pharmacy {

// The mode, patient and posting mode are set before Form_Load, which reads them; the window then
// runs modally.
void ShowReturns(bool isCSRMode, const QString& PatientID) {
  frmReturn& w = forms::Form<frmReturn>::instance();
  w.setIsCSRMode(isCSRMode);
  w.PatientID = PatientID;
  w.ReturnOrAdjustment = 1;
  w.Form_Load();
  forms::ShowModal(w);
}

}  // namespace pharmacy

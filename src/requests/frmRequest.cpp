/*
 * Runs the typed request window. The nurse types a code on the last grid row and presses Enter.
 * CodeStep looks it up through the code search and fills the row, then tests it against the grid,
 * the chart's basket, the request history and the laboratory profiles, and finishes through the
 * remarks dialog. QtyStep and StatStep change the row afterwards. LeaveCell or Enter on a complete
 * row appends a blank row, and Accept copies the filled rows into the chart's basket and profile
 * list. The exempt-column list is shared state: Form_Activate resets it to the section's defaults,
 * and each successful code step narrows it by the exam's maximum quantity.
 */
#include "requests/frmRequest.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>

#include "chart/examordering.h"
#include "components/codesearch.h"
#include "components/keypress.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"
#include "requests/frmRemarks.h"

namespace requests {

namespace frmrequest {
namespace {

namespace g = modGlobals;
using namespace reqcol;

const QString kNotification = QStringLiteral("Notification");
// The entry grid's width in pixels; the column widths follow from it.
constexpr int kGridPixels = 900;

// Sections whose QTY column is editable by default; the department is trimmed first.
bool TakesQuantity(const QString& department) {
  static const QStringList kSections{"MR", "MI", "US", "CT", "XR", "LB"};
  return kSections.contains(department.trimmed());
}

// The sections whose maximum quantity the catalogue keeps.
std::optional<double> MaximumQuantity(const QString& section, const QString& code) {
  // Any other section gives nullopt, which QtyStep turns into a maximum of 0, meaning no upper
  // limit.
  if (section == QLatin1String("LB")) return core::GetLabMaxQty(code);
  if (section == QLatin1String("XR")) return core::GetXrayMaxQty(code);
  if (section == QLatin1String("US")) return core::GetUltraMaxQty(code);
  return std::nullopt;
}

// What the code search found: the record's code, name, rate for the room
// class (none for a letter the record lacks) and laboratory section.
struct Found {
  QString code, description, labSection;
  std::optional<QString> rate;
};

// Picks the listing by section: XR, LB and US have their own, and every other section searches
// other revenue. nullopt whenever SearchListing returns false. The rate is looked up with the
// trimmed room-class letter.
std::optional<Found> Search(const QString& typed, const QString& section) {
  CodeSearchComponent& cs = *g::CodeSearch;
  const QString letter = g::RoomClassID.trimmed();
  if (section == QLatin1String("XR")) {
    if (!cs.SearchListing(typed, codesearch::XrayExams)) return std::nullopt;
    const auto& r = cs.XrayExamRecord;
    return Found{r.ResultCode, r.XrayExam, {}, r.Rate(letter)};
  }
  if (section == QLatin1String("LB")) {
    if (!cs.SearchListing(typed, codesearch::LabExams)) return std::nullopt;
    const auto& r = cs.LabExamRecord;
    return Found{r.ResultCode, r.LabExam, r.LabSectionID, r.Rate(letter)};
  }
  if (section == QLatin1String("US")) {
    if (!cs.SearchListing(typed, codesearch::UltrasoundExams)) return std::nullopt;
    const auto& r = cs.UltrasoundRecord;
    return Found{r.ResultCode, r.UltraExam, {}, r.Rate(letter)};
  }
  // Must be set before the search, since the other-revenue listing serves every remaining section.
  cs.OtherSectionID = section;
  if (!cs.SearchListing(typed, codesearch::OtherRevenue)) return std::nullopt;
  const auto& r = cs.OtherRevenueRecord;
  return Found{r.ResultCode, r.OtherRevenue, {}, r.Rate(letter)};
}

}  // namespace
}  // namespace frmrequest

// Example: "LB" gives {2,4,5,0,…}, so DESCRIPTION, AMOUNT and SECTION are locked and QTY is
// editable. "PT" gives {2,3,4,5,0,…}, which locks QTY too. With statBypass, entry 4 becomes 6 and
// STAT is locked as well. The zeros only match column 0, which canEdit already refuses.
std::array<int, 8> DefaultExemptColumns(const QString& department, bool statBypass) {
  std::array<int, 8> exempt{};
  if (frmrequest::TakesQuantity(department))
    exempt = {2, 4, 5, 0, 0, 0, 0, 0};
  else
    exempt = {2, 3, 4, 5, 0, 0, 0, 0};
  if (statBypass) exempt[4] = reqcol::Stat;
  return exempt;
}

// Entry 4 is saved first because both replacement lists have 0 there. Example: maximum 3 makes QTY
// editable; a maximum of 1 or 0 locks it.
void SetExemptByMaximum(std::array<int, 8>& exempt, double maximum) {
  const int stat = exempt[4];
  if (maximum > 1)
    exempt = {2, 4, 5, 0, 0, 0, 0, 0};
  else
    exempt = {2, 3, 4, 5, 0, 0, 0, 0};
  exempt[4] = stat;
}

// Traces: "3" with maximum 5 gives {3, ""}. "7" with maximum 5 gives "Quantity should be > 0 and
// <= 5!". "2" with maximum 1 gives the one(1) message. "1.5" fails the digit pattern. An empty
// text is quantity 0 and is refused in both branches.
QuantityCheck CheckQuantity(const QString& typed, double maximum) {
  static const QRegularExpression kWhole(QStringLiteral("^[0-9]+$"));
  const QString text = typed.trimmed();
  const QString wholeOnly = QStringLiteral("You are only allowed to enter whole number for quantity.");
  if (!text.isEmpty() && !kWhole.match(text).hasMatch()) return {0, wholeOnly};
  bool ok = false;
  const qlonglong q = text.isEmpty() ? 0 : text.toLongLong(&ok);
  // Digits beyond an int (or beyond what toLongLong parses) are refused, so the int casts below
  // cannot overflow.
  const bool tooLarge = !text.isEmpty() && (!ok || q > std::numeric_limits<int>::max());
  if (maximum <= 0) {
    // No maximum: any positive whole number.
    if (q <= 0 || tooLarge) return {0, wholeOnly};
    return {int(q), {}};
  }
  if (q <= 0 || tooLarge || double(q) > maximum) {
    if (maximum == 1) return {0, QStringLiteral("You can only enter one(1) as quantity for this procedure.")};
    return {0, QStringLiteral("Quantity should be > 0 and <= ") + forms::VbText(maximum) + QStringLiteral("!")};
  }
  return {int(q), {}};
}

}  // namespace requests

using namespace requests::reqcol;
namespace g = modGlobals;

frmRequest::frmRequest() {
  setObjectName(QStringLiteral("frmRequest"));
  setWindowTitle(QStringLiteral("Request"));

  auto* top = new QHBoxLayout;
  txtDept = forms::TextBox(this, QStringLiteral("txtDept"));
  txtDept->setReadOnly(true);
  txtDept->setFocusPolicy(Qt::NoFocus);
  txtDept->setMaximumWidth(80);
  top->addWidget(forms::Label(this, QStringLiteral("Section:")));
  top->addWidget(txtDept);
  top->addStretch(1);

  mshflexEntry = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexEntry"));
  // Fixed, because Form_Load derives the column widths from this same pixel count.
  mshflexEntry->setFixedWidth(requests::frmrequest::kGridPixels);
  mshflexEntry->setMinimumHeight(220);
  txtEntry = new controls::GridEditor(mshflexEntry);

  fraMessage = forms::Frame(this, QStringLiteral("fraMessage"), QStringLiteral("Message"));
  lblMessage = forms::Label(fraMessage, QString(), QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  auto* messageLayout = new QVBoxLayout(fraMessage);
  messageLayout->addWidget(lblMessage);

  mshflexProfileList = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexProfileList"));
  mshflexProfileList->setFixedHeight(110);
  mshflexProfileList->setFocusPolicy(Qt::NoFocus);
  // A profile's and an exam's names are read whole, however wide the window.
  mshflexProfileList->setFitCellsToText(true);

  fraReq = forms::Frame(this, QStringLiteral("fraReq"));
  auto* buttons = new QHBoxLayout(fraReq);
  const char* captions[] = {"&Accept", "&Exit", "&Delete"};
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = cmdOption.add(i, forms::Button(fraReq, QString(), QString::fromLatin1(captions[i])));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  // Each click runs inside forms::Trapped, so an error in a click handler goes to the forms trap
  // instead of out of the event loop.
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { forms::Trapped([&] { cmdOption_Click(Index); }); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(fraMessage, 1);
  bottom->addWidget(fraReq);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(mshflexEntry);
  layout->addWidget(mshflexProfileList);
  layout->addLayout(bottom);

  // The box's own keys: Enter runs the column's step, the movement keys move;
  // F3 is the window's, whatever control has the focus.
  txtEntry->f3DeletesRow = false;
  // Uppercasing is done by the KeyPress handler below, which leaves QTY alone and does nothing
  // without g::KeyFilter.
  txtEntry->upperCase = false;
  // CODE is editable on any row. The other columns up to REMARKS become editable only once
  // DESCRIPTION is filled, which means after a successful code step. The hidden columns past
  // REMARKS are never editable.
  txtEntry->canEdit = [this](int row, int col) {
    if (col < Code || col > Remarks || ExcemptCol(col)) return false;
    return col == Code || !mshflexEntry->TextMatrix(row, Description).isEmpty();
  };
  txtEntry->lastEditableColumn = [](int) { return int(Remarks); };
  // Runs before the box advances, so finishing a complete row appends the next blank row.
  txtEntry->beforeAdvance = [this](int row) {
    if (CompleteRow(row)) AddRow(row);
  };
  // The result decides whether the box advances: false keeps it in the cell for another try. An
  // error caught by Trapped also keeps it there.
  txtEntry->onEnter = [this](int row, int col, const QString& text) {
    bool advance = false;
    forms::Trapped([&] { advance = onEnter(row, col, text); });
    return advance;
  };
  connect(txtEntry, &controls::GridEditor::Placed, this, [this](int, int col) {
    lblMessage->clear();
    if (col == Code)
      lblMessage->setText(QStringLiteral(
          "Type the Examination Code or first few Letter(s) of the Examination name then press the <Enter> Key."));
    else if (col == Stat)
      lblMessage->setText(QStringLiteral("Type [Y]-YES if the Examination is STAT and [N]-NO if it is ROUTINE."));
    else if (col == Remarks)
      lblMessage->setText(QStringLiteral("Type additional Remarks."));
  });
  // The box has already hidden itself when the cell is left.
  forms::On(mshflexEntry, &controls::FlexGrid::LeaveCell, this, [this] {
    // Leaving a cell left of REMARKS on a complete data row also appends a row. The row check
    // guards against the grid reporting the heading row or a removed row.
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < Remarks && row >= 1 && row < mshflexEntry->Rows() && CompleteRow(row)) AddRow(row);
  });
  forms::On(forms::KeyEvents::of(txtEntry), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (mshflexEntry->Col() == Qty || !g::KeyFilter) return;
    g::KeyFilter->AllUppers(KeyAscii);
  });
  forms::DiscardApostrophe(this);
  // Only a plain F3 is handled. KeyCode is zeroed so that no control sees the key after the window
  // has.
  forms::On(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int Shift) {
    if (KeyCode != forms::vbKeyF3 || Shift != 0) return;
    KeyCode = 0;
    DeleteRow(mshflexEntry->Row());
  });

  forms::Trapped([this] { Form_Load(); });
}

void frmRequest::setDepartment(const QString& department) { department_ = department; }

void frmRequest::Form_Load() {
  // Read once at load. Form_Activate reuses this value, while CodeStep reads the global afresh to
  // choose the default STAT.
  statBypass_ = g::StatBypassCashBasis;
  ExcemptCols = requests::DefaultExemptColumns(department_, statBypass_);
  QHash<int, int> lengths;
  // Index 0 is skipped. Following reqcol, the limits are CODE 10, DESCRIPTION 45, QTY 2, AMOUNT 6,
  // SECTION 3, STAT 1 and REMARKS 100.
  for (int c = 1; c < int(ColMaxLength.size()); ++c) lengths.insert(c, ColMaxLength[c]);
  txtEntry->setMaxLengths(lengths);
  txtEntry->setNumericColumns({Qty});
  txtEntry->clear();

  controls::FlexGrid& e = *mshflexEntry;
  e.Clear();
  e.setRedraw(false);
  // One heading row plus one entry row; AddRow grows the grid from here.
  e.setRows(2);
  // Columns 0 to 13, so Reason (13) is the last one.
  e.setCols(14);
  e.setFixedRows(1);
  e.setFixedCols(1);
  e.setFormatString(requests::kRequestEntryFormat);
  const int w = forms::PixelsToTwips(requests::frmrequest::kGridPixels);
  // The width is split into thirteen parts. For example, if PixelsToTwips gives 13500, each part
  // is 1038 twips, SECTION gets 1238 and REMARKS 3688.
  const int part = int(std::lround(w / 13.0));
  e.setColWidth(0, 1);
  e.setColWidth(Code, part);
  e.setColWidth(Description, 4001);
  e.setColWidth(Qty, part);
  // AMOUNT is practically hidden but still filled, because CompleteRow needs it.
  e.setColWidth(Amount, 1);
  e.setColWidth(Section, part + 200);
  e.setColWidth(Stat, part);
  e.setColWidth(Remarks, part + 2650);
  // The columns filled by the remarks dialog are kept out of sight at width 0.
  for (int c = Specimen; c <= Portable; ++c) e.setColWidth(c, 0);
  // The reason of procedure keeps the grid's default width, beside REMARKS.
  e.setColWidth(Reason, -1);
  e.setRedraw(true);
  e.setCurrentCell(1, Code);
  PutTextBox(Code, 1);

  controls::FlexGrid& p = *mshflexProfileList;
  p.Clear();
  p.setRows(2);
  p.setCols(5);
  p.setFixedRows(1);
  p.setFixedCols(1);
  p.setFormatString(requests::kRequestProfileFormat);
  const int widths[] = {1, 700, 2000, 700, 2000};
  for (int c = 0; c < 5; ++c) p.setColWidth(c, widths[c]);
}

// Resets the list to the section defaults, which undoes SetExemptByMaximum. That is why
// changeEvent skips this call when the window comes back from its own dialogs.
void frmRequest::Form_Activate() { ExcemptCols = requests::DefaultExemptColumns(department_, statBypass_); }

void frmRequest::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  forms::Trapped([this] {
    Form_Activate();
    // Puts the box back on the current column, or on CODE when column 0 is current, and never on
    // the heading row.
    PutTextBox(mshflexEntry->Col() >= Code ? mshflexEntry->Col() : int(Code), std::max(1, mshflexEntry->Row()));
  });
}

void frmRequest::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // Coming back from the window's own dialogs (the remarks, a message, the
    // code search's list) is no new activation: the list a code step set stays.
    QWidget* modal = QApplication::activeModalWidget();
    // Records whether activation went to another modal window, such as the remarks dialog, a
    // message box or the search list, so the next activation can be told apart.
    lostToModal_ = modal && modal != this;
    return;
  }
  if (!lostToModal_) forms::Trapped([this] { Form_Activate(); });
  lostToModal_ = false;
}

// --- Row routines ---------------------------------------------------------------------

void frmRequest::PutTextBox(int Col, int Row) {
  // Rows outside the data rows are ignored. Note the argument order is column, then row. An exempt
  // cell gets no editing box; only the box's text is set to the cell's text.
  if (Row < 1 || Row >= mshflexEntry->Rows()) return;
  if (Row != mshflexEntry->Row() || Col != mshflexEntry->Col()) mshflexEntry->setCurrentCell(Row, Col);
  if (txtEntry->isEditable(Row, Col))
    txtEntry->place();
  else if (ExcemptCol(Col))
    txtEntry->setText(mshflexEntry->TextMatrix(Row, Col));
}

// Only entries 0 to 5 are compared, so entries 6 and 7 never lock a column.
bool frmRequest::ExcemptCol(int Col) const {
  for (int i = 0; i < 6; ++i)
    if (ExcemptCols[i] == Col) return true;
  return false;
}

// AMOUNT is empty when the room class has no rate, so such a row never counts as complete and
// never triggers a new row.
bool frmRequest::CompleteRow(int Row) const {
  for (int c : {int(Code), int(Description), int(Qty), int(Amount)})
    if (mshflexEntry->TextMatrix(Row, c).isEmpty()) return false;
  return true;
}

void frmRequest::AddRow(int Row) {
  const int last = mshflexEntry->Rows() - 1;
  // With only row 1, the row alone decides. Otherwise the last row must be complete too, so a
  // blank trailing row is never followed by another. Example: rows 1–2 with row 2 blank, and row 1
  // completed again: no row is added.
  const bool add = last == 1 ? CompleteRow(Row) : CompleteRow(last) && CompleteRow(Row);
  if (add) mshflexEntry->AddItem(QString());
}

bool frmRequest::Check_Code(const QString& Code) const {
  const QString code = Code.trimmed();
  const int current = mshflexEntry->Row();
  // Rows 1 to Rows−2 are compared. The last row is where a new code is usually typed, and the
  // current row is the one being replaced.
  for (int r = 1; r <= mshflexEntry->Rows() - 2; ++r) {
    if (r == current) continue;
    if (mshflexEntry->TextMatrix(r, requests::reqcol::Code).trimmed() == code) return true;
  }
  return false;
}

bool frmRequest::Check_OrderList(const QString& Code) const {
  if (!OrderBasket) return false;
  const QString code = Code.trimmed();
  const QString section = txtDept->text().trimmed();
  // The basket keeps the section in column 1 and the code in column 2; both sides are trimmed.
  for (int r = 1; r < OrderBasket->Rows(); ++r)
    if (OrderBasket->TextMatrix(r, 1).trimmed() == section && OrderBasket->TextMatrix(r, 2).trimmed() == code)
      return true;
  return false;
}

bool frmRequest::QualifiedRow(int Row) const {
  for (int c = Code; c <= Reason; ++c)
    if (!mshflexEntry->TextMatrix(Row, c).trimmed().isEmpty()) return true;
  return false;
}

void frmRequest::DeleteRow(int Row) {
  if (Row < 1 || Row >= mshflexEntry->Rows()) return;
  // Profile members leave the list before the row's code is cleared, because the code is what
  // names them.
  core::RemoveProfileRows(mshflexEntry->TextMatrix(Row, Code).trimmed(), *mshflexProfileList);
  if (Row == 1) {
    for (int c = Code; c <= Portable; ++c) mshflexEntry->setTextMatrix(1, c, QString());
  } else {
    removeRow(Row);
  }
  const int last = mshflexEntry->Rows() - 1;
  txtEntry->setText(mshflexEntry->TextMatrix(last, Code));
  PutTextBox(Code, last);
}

void frmRequest::Copy_ProfileList() {
  controls::FlexGrid& mine = *mshflexProfileList;
  if (!ChartProfileList) return;
  // Nothing to copy when the list holds only its first row and that row is empty.
  if (mine.TextMatrix(1, 1).isEmpty() && mine.Rows() <= 2) return;
  controls::FlexGrid& theirs = *ChartProfileList;
  for (int i = 1; i < mine.Rows(); ++i) {
    int target = 1;
    // The chart list's first row is reused only while it is empty. Example: with an empty chart
    // list and two members here, the first goes to row 1 and the second is appended as row 2.
    if (!theirs.TextMatrix(1, 1).isEmpty()) {
      theirs.AddItem(QString());
      target = theirs.Rows() - 1;
    }
    for (int c = 1; c <= 4; ++c) theirs.setTextMatrix(target, c, mine.TextMatrix(i, c));
  }
}

void frmRequest::cmdOption_Click(int Index) {
  switch (Index) {
    case 0: {  // Accept
      if (OrderBasket) {
        const QString dept = txtDept->text().trimmed();
        // Rows with an empty CODE, such as the blank trailing row, are not handed over.
        for (int r = 1; r < mshflexEntry->Rows(); ++r) {
          if (mshflexEntry->TextMatrix(r, Code).isEmpty()) continue;
          const int target = chart::NewBasketRow(*OrderBasket);
          auto put = [&](int basketCol, int entryCol) {
            OrderBasket->setTextMatrix(target, basketCol, mshflexEntry->TextMatrix(r, entryCol));
          };
          // Column mapping: DEPT goes to column 1, CODE…REMARKS (1–7) go to basket columns 2–8,
          // and SPECIMEN…REASON (8–13) go to 12–17. Basket columns 9–11 are not written here.
          OrderBasket->setTextMatrix(target, 1, dept);
          for (int c = Code; c <= Remarks; ++c) put(c + 1, c);
          for (int c = Specimen; c <= Reason; ++c) put(c + 4, c);
        }
      }
      // The profile members are copied after the rows; Unload then ends the window.
      Copy_ProfileList();
      forms::Unload(this);
      return;
    }
    case 1:  // Exit
      forms::Unload(this);
      return;
    case 2: {  // Delete
      const int row = mshflexEntry->Row();
      if (row < 1 || !QualifiedRow(row)) {
        forms::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), forms::vbInformation,
                      requests::frmrequest::kNotification);
        return;
      }
      if (forms::MsgBox(QStringLiteral("Are you sure to delete the request?"), forms::vbYesNo | forms::vbQuestion,
                        QStringLiteral("Confirmation")) != forms::vbYes)
        return;
      core::RemoveProfileRows(mshflexEntry->TextMatrix(row, Code).trimmed(), *mshflexProfileList);
      // With more than one data row the row is removed. The last remaining row is cleared instead,
      // because the grid keeps at least one data row.
      if (mshflexEntry->Rows() > 2) {
        removeRow(row);
        txtEntry->setText(mshflexEntry->TextMatrix(mshflexEntry->Row(), mshflexEntry->Col()));
      } else {
        txtEntry->clear();
        for (int c = Code; c <= Reason; ++c) mshflexEntry->setTextMatrix(row, c, QString());
      }
      txtEntry->hide();
      return;
    }
    default:
      return;
  }
}

QString frmRequest::UnitRate(int Row) const {
  // Empty when the row's code has no recorded rate.
  return unitRates_.value(mshflexEntry->TextMatrix(Row, Code).trimmed());
}

// --- Steps ------------------------------------------------------------------------------

bool frmRequest::onEnter(int row, int col, const QString& text) {
  switch (col) {
    case Code:
      return CodeStep(row, text);
    case Qty:
      return QtyStep(row, text);
    case Stat:
      return StatStep(row, text);
    case Remarks:
      // REMARKS takes the typed text as it is, with no check.
      mshflexEntry->setTextMatrix(row, Remarks, text);
      return true;
    default:
      return true;
  }
}

void frmRequest::emptyRow(int row) {
  for (int c = Code; c <= Reason; ++c) mshflexEntry->setTextMatrix(row, c, QString());
}

void frmRequest::removeRow(int row) { mshflexEntry->RemoveItem(row); }

// Checks run in order: search, duplicate in the grid, already in the basket, request history,
// laboratory profile rules, then the remarks dialog. A refusal returns false so the box stays on
// CODE. Usually the row is also emptied first.
bool frmRequest::CodeStep(int row, const QString& typed) {
  const QString section = txtDept->text().trimmed();
  const auto found = requests::frmrequest::Search(typed.trimmed(), section);
  if (!found) return false;

  // A profile typed over drops the members it brought.
  core::RemoveProfileRows(mshflexEntry->TextMatrix(row, Code).trimmed(), *mshflexProfileList);

  controls::FlexGrid& e = *mshflexEntry;
  txtEntry->setText(found->code);
  e.setTextMatrix(row, Code, found->code);
  e.setTextMatrix(row, Description, found->description);
  // No price for the room class: AMOUNT stays empty rather than keep an earlier exam's.
  e.setTextMatrix(row, Amount, found->rate.value_or(QString()));
  const QString code = found->code.trimmed();
  // The unit rate is kept apart from AMOUNT so QtyStep always multiplies the unit rate. Example:
  // rate 250 with qty 3 gives 750, and a later qty 2 gives 500, not 1500.
  unitRates_.insert(code, e.TextMatrix(row, Amount));
  e.setTextMatrix(row, Section, section == QLatin1String("LB") ? found->labSection : QString());
  e.setTextMatrix(row, Qty, QStringLiteral("1"));
  // A default only: remarks() overwrites STAT with the dialog's g::RequestStat.
  e.setTextMatrix(row, Stat, g::StatBypassCashBasis ? QStringLiteral("Y") : QStringLiteral("N"));

  const QString kNotification = requests::frmrequest::kNotification;
  // txtEntry now holds the found code, so the typed letters are not what is compared.
  if (Check_Code(txtEntry->text())) {
    forms::MsgBox(QStringLiteral("Can't Request the Same Examination!"), forms::vbExclamation, kNotification);
    txtEntry->clear();
    emptyRow(row);
    return false;
  }
  if (Check_OrderList(txtEntry->text())) {
    forms::MsgBox(QStringLiteral("Examination is already in the Orders List!"), forms::vbExclamation, kNotification);
    txtEntry->clear();
    emptyRow(row);
    return false;
  }
  // No message is shown here. The row is emptied, but the box keeps the code.
  if (core::CheckExamStatus(AdmissionNumber, code, section) || core::CheckExamPosted(AdmissionNumber, code, section)) {
    emptyRow(row);
    return false;
  }
  bool profile = false;
  if (section == QLatin1String("LB")) {
    // profile is whatever LoadProfileExams returns; it decides which branch of the profile rules
    // runs.
    profile = core::LoadProfileExams(code, *mshflexProfileList);
    if (!laboratoryProfileRules(row, code, profile)) return false;
  }
  if (!remarks(row, code)) {
    // The members loaded for a profile go again when the remarks dialog is left with Esc.
    if (profile) core::RemoveProfileRows(code, *mshflexProfileList);
    txtEntry->clear();
    emptyRow(row);
    return false;
  }
  // Only LB, XR and US have a maximum, looked up by txtDept's section. This is what makes QTY
  // editable or locked for the rest of the row.
  if (const auto maximum = requests::frmrequest::MaximumQuantity(section, code))
    requests::SetExemptByMaximum(ExcemptCols, *maximum);
  return true;
}

// False ends the code step: the exam is refused, or a profile took its
// members out of the grid or the basket.
bool frmRequest::laboratoryProfileRules(int row, const QString& code, bool isProfile) {
  controls::FlexGrid& list = *mshflexProfileList;
  if (!isProfile) {
    // A single exam that is already a member of a listed profile (here or in the chart) is
    // refused.
    if (core::CheckProfileHasExam(code, list) || (ChartProfileList && core::CheckProfileHasExam(code, *ChartProfileList))) {
      emptyRow(row);
      return false;
    }
    return true;
  }
  // Exams of the new profile that already sit in the entry grid (code in column 1) are removed
  // from it. The cursor returns to the profile's row, and the code step ends without remarks.
  if (core::CheckExamInProfile(list, *mshflexEntry, 1)) {
    core::RemoveProfileExams(list, *mshflexEntry, 1);
    for (int r = 1; r < mshflexEntry->Rows(); ++r) {
      if (mshflexEntry->TextMatrix(r, Code).trimmed() != code) continue;
      mshflexEntry->setCurrentCell(r, Code);
      break;
    }
    txtEntry->place();
    return false;
  }
  if (OrderBasket && core::CheckExamInProfile(list, *OrderBasket, 2)) {
    // The profile's exams are removed from the basket (code in column 2). LaboratoryList is passed
    // along so those basket rows go back there unchecked.
    core::RemoveProfileExams(list, *OrderBasket, 2, LaboratoryList);
    return false;
  }
  return true;
}

// The remarks dialog for the row's exam; false when the nurse left it with Esc.
bool frmRequest::remarks(int row, const QString& code) {
  const QString section = txtDept->text().trimmed();
  frmRemarks& r = forms::Form<frmRemarks>::instance();
  // The chart's setup runs first, so the DeptID and ExamID set below override whatever it set.
  if (PrepareRemarks) PrepareRemarks(r);
  r.DeptID = department_;
  if (section == QLatin1String("LB")) {
    r.ExamID = code;
    r.DeptID = QStringLiteral("LB");
  } else {
    r.lblSpecimen[1]->setEnabled(false);
    r.cmdSpecimen->setEnabled(false);
    // Imaging sections give their own code; any other non-laboratory section keeps department_.
    if (QStringList{"XR", "US", "MI", "MR"}.contains(section)) r.DeptID = section;
  }
  forms::ShowModal(r);
  if (g::RemarksCancelled) {
    // Reset here so that a later showing does not read an old cancellation.
    g::RemarksCancelled = false;
    return false;
  }
  controls::FlexGrid& e = *mshflexEntry;
  QString remarks = g::RequestRemarks;
  // Line breaks become spaces, so the remarks fit one grid cell.
  remarks.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  e.setTextMatrix(row, Stat, g::RequestStat);
  e.setTextMatrix(row, Remarks, remarks);
  e.setTextMatrix(row, Specimen, g::SpecimenCode);
  e.setTextMatrix(row, Transplant, g::TransplantID);
  e.setTextMatrix(row, Dialysis, g::DialysisID);
  // The two flags are stored as "1" or "0" text.
  e.setTextMatrix(row, AMPickUp, g::RequestAMPickUp ? QStringLiteral("1") : QStringLiteral("0"));
  e.setTextMatrix(row, Portable, g::RequestPortable ? QStringLiteral("1") : QStringLiteral("0"));
  e.setTextMatrix(row, Reason, g::RequestReason);
  return true;
}

bool frmRequest::QtyStep(int row, const QString& typed) {
  const QString dept = department_.trimmed();
  const QString code = mshflexEntry->TextMatrix(row, Code).trimmed();
  // Uses department_, not txtDept as CodeStep does. Example: LB with a catalogue maximum of 2 and
  // "3" typed is refused with "Quantity should be > 0 and <= 2!".
  const auto maximum = requests::frmrequest::MaximumQuantity(dept, code);
  const requests::QuantityCheck q = requests::CheckQuantity(typed, maximum.value_or(0));
  if (!q.message.isEmpty()) {
    forms::MsgBox(q.message, forms::vbInformation, requests::frmrequest::kNotification);
    txtEntry->place();
    return false;
  }
  mshflexEntry->setTextMatrix(row, Qty, QString::number(q.quantity));
  const QString rate = UnitRate(row);
  // AMOUNT is the unit rate times the quantity. It is left as it was when no rate is recorded.
  if (!rate.isEmpty()) mshflexEntry->setTextMatrix(row, Amount, forms::VbText(forms::Val(rate) * q.quantity));
  return true;
}

bool frmRequest::StatStep(int row, const QString& typed) {
  // Typed text is uppercased, so "y" is accepted as "Y".
  const QString stat = typed.toUpper();
  if (stat == QLatin1String("Y") || stat == QLatin1String("N")) {
    mshflexEntry->setTextMatrix(row, Stat, stat);
  } else {
    txtEntry->clear();
    forms::MsgBox(QStringLiteral("Please enter Y (STAT) or N (Routine)."), forms::vbInformation,
                  requests::frmrequest::kNotification);
  }
  // An invalid answer still advances. The message is shown, and the cell keeps the STAT it had.
  return true;
}

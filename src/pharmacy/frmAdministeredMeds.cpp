/*
 * Records the doses given of a patient's requested medicines, and corrects two stored facts of a
 * request: the quantity the patient brought and the doctor's order date. Form_Load fills the
 * request list for AdmissionNumber. Choosing a request fills the header panels, its postings, the
 * first posting's issue details and the doses already given, and keeps in chosen_ the two facts as
 * the list read them. Save checks the typed quantity against what is posted and not yet given,
 * asks for a validated user and writes one dose. Update writes both facts in a transaction after
 * checking them against chosen_. Both end by reloading the window, which drops the chosen
 * medicine.
 */
#include "pharmacy/frmAdministeredMeds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <span>

#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/userrights.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace pharmacy {

namespace frmadministeredmeds {
namespace {

namespace g = modGlobals;

const QString kMessage = QStringLiteral("Message");
// kPickerFormat is what the pickers display; kServerFormat is the forms::Format pattern for the
// date text sent to the save and update calls.
const QString kPickerFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss tt");
const QString kServerFormat = QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM");

// A grid's headings and widths (twips; 0 hides), from column 0.
struct GridLayout {
  // Headings and widths pair by index, and widths is read at each heading's index, so each pair of
  // arrays below must keep the same length.
  std::span<const char* const> headers;
  std::span<const int> widths;
};

// Column 6 holds the request number, which is the chosen row's key and is also matched by
// asListed. The hidden columns 7 and 8 carry the quantity from the patient and the order date that
// mshflexList_Click reads.
const char* const kListHeaders[] = {"", "Code", "Description", "Dosage", "Qty", "Administered", "Requestnum", "", ""};
const int kListWidths[] = {0, 0, 4000, 800, 600, 1100, 0, 0, 0};
// mshflexMeds_Click reads the hidden columns 3 (drug code) and 6 (request) of a posting to ask for
// its issue details.
const char* const kMedsHeaders[] = {"", "Trans. Date", "Drug Name", "Drug Code", "Qty", "Administered", "Requestnum"};
const int kMedsWidths[] = {0, 1000, 4000, 0, 600, 0, 0};
const char* const kDetailsHeaders[] = {"", "Date/Time Entered", "Date/Time Administered", "Administered By", "Qty", ""};
const int kDetailsWidths[] = {0, 2000, 2000, 2000, 800, 2000};
const char* const kTransResetHeaders[] = {
    "", "Trans. Date", "", "Issued By", "", "", "Transaction", "Quantity", "", "", "", "", "", ""};
const int kTransResetWidths[] = {0, 2100, 0, 2500, 0, 0, 1200, 900, 0, 0, 0, 0, 0, 0};
// It has the same columns as kTransReset, but narrower widths and the shorter "Qty" heading, used
// once a posting's details are read.
const char* const kTransLoadedHeaders[] = {
    "", "Trans. Date", "", "Issued By", "", "", "Transaction", "Qty", "", "", "", "", "", ""};
const int kTransLoadedWidths[] = {0, 1800, 0, 2300, 0, 0, 1000, 700, 0, 0, 0, 0, 0, 0};

const GridLayout kList{kListHeaders, kListWidths};
const GridLayout kMeds{kMedsHeaders, kMedsWidths};
const GridLayout kDetails{kDetailsHeaders, kDetailsWidths};
const GridLayout kTransReset{kTransResetHeaders, kTransResetWidths};
const GridLayout kTransLoaded{kTransLoadedHeaders, kTransLoadedWidths};

// Fields beyond the layout's columns stay hidden.
void applyHeaders(controls::FlexGrid& grid, const GridLayout& layout) {
  // The loop runs over the grid's current column count, not the layout's. For example, a list
  // record set of 10 fields gives 11 columns: columns 0 to 8 take kList's headings and widths,
  // while 9 and 10 get no heading and width 0.
  for (int c = 0; c < grid.Cols(); ++c) {
    const bool known = c < int(layout.headers.size());
    grid.setTextMatrix(0, c, known ? QString::fromLatin1(layout.headers[c]) : QString());
    grid.setColWidth(c, known ? layout.widths[c] : 0);
  }
}

// The empty layout: the header row and one blank row.
void emptyLayout(controls::FlexGrid& grid, const GridLayout& layout) {
  // Two rows keep row 1 as a blank line under the headings. The fixed column 0 has width 0 in
  // every layout, so it stays hidden.
  grid.Clear();
  grid.setRows(2);
  grid.setCols(int(layout.headers.size()));
  grid.setFixedRows(1);
  grid.setFixedCols(1);
  applyHeaders(grid, layout);
}

// The record set's rows from column 1 on, under the grid's own headings; an
// empty set leaves the empty layout. The rows as read.
ado::ResultSetPtr load(controls::FlexGrid& grid, const GridLayout& layout, const QString& sql) {
  ado::Recordset rs;
  // The rows are read once, forward-only and read-only.
  rs.Open(sql, g::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (!rs.Eof()) {
    // The headings and widths are applied again after the data source is set, so this layout's
    // titles show over whatever columns the set brought. An empty set leaves the emptyLayout
    // shape.
    grid.setDataSource(rs);
    applyHeaders(grid, layout);
  }
  // The rows are taken before Close and returned to the caller; only the list's copy is kept, in
  // listRows_.
  ado::ResultSetPtr rows = rs.data();
  rs.Close();
  return rows;
}

// What Update writes back of one medicine request (what the patient brought
// and the doctor's order date), with who stored it last and when.
core::StoredRecord::Source medicineRequest(const QString& request) {
  // The single ? is bound to the request number. UserID and UpdatedOn are named as the fields that
  // tell who last stored the row and when.
  return {.select = QStringLiteral("SELECT ISNULL(QtyFromPatient,0) AS FromPatient, OrderDate, UserID, UpdatedOn "
                                   "FROM STATION..tbNursePatientMedicines WHERE Requestnum = ?"),
          .values = {request},
          .changedBy = QStringLiteral("UserID"),
          .changedOn = QStringLiteral("UpdatedOn")};
}

// The request's two facts as the list read them: the fields of the list's
// columns 6 (request), 7 (from the patient) and 8 (order date).
core::StoredRecord asListed(const ado::ResultSetPtr& rows, const QString& request) {
  // Fields 5, 6 and 7 are read, so at least 8 fields are needed. Field n lands in grid column n+1
  // because load fills from column 1, so field 5 is the list's request column 6. A missing or
  // narrow set, or no matching row, gives an empty record.
  if (!rows || rows->columnCount() < 8) return {};
  for (int r = 0; r < rows->rowCount; ++r)
    if (rows->at(r, 5).toString().trimmed() == request)
      return core::StoredRecord::Shown(medicineRequest(request), {QStringLiteral("FromPatient"), QStringLiteral("OrderDate")},
                                       {rows->at(r, 6), rows->at(r, 7)});
  return {};
}

QString medicinesListCall(const QString& admission) {
  // The admission number is quoted into the call's text, not bound as a parameter.
  return QStringLiteral("Station..sp_Nurse_GetPatientMedicines ") + ado::Quote(admission);
}

// The grid holds rows: row 1's first column is not empty and there are at least 2 rows.
bool filled(const controls::FlexGrid& grid) { return grid.Rows() >= 2 && !grid.TextMatrix(1, 1).trimmed().isEmpty(); }

// The caption is red while ticked and blue otherwise. Both text roles are set so the colour shows
// whichever role the style paints check box text with.
void colourCaption(QCheckBox& box) {
  QPalette p = box.palette();
  const QColor colour = box.isChecked() ? QColor(Qt::red) : QColor(Qt::blue);
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  box.setPalette(p);
}

}  // namespace
}  // namespace frmadministeredmeds

double AdministrableQuantity(const QString& typed, double posted, double administered) {
  // The pattern accepts digits with at most one point, or a point followed by digits: "2", "2." ,
  // "2.5" and ".5" pass, while "-1", "1/2", "" and "1.2.3" give 0.
  static const QRegularExpression kNumber(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
  const QString text = typed.trimmed();
  if (!kNumber.match(text).hasMatch()) return 0;
  const double quantity = text.toDouble();
  // What may still be given is posted minus administered, and 0 means refused. The 1e-9 lets a
  // quantity equal to that remainder pass even when the subtraction leaves a rounding error. For
  // example, with posted 8 and administered 5.5, "2.5" returns 2.5, while "3" and "0" return 0.
  if (quantity <= 0 || quantity > posted - administered + 1e-9) return 0;
  return quantity;
}

}  // namespace pharmacy

namespace g = modGlobals;
using pharmacy::frmadministeredmeds::kMessage;

frmAdministeredMeds::frmAdministeredMeds() {
  setObjectName(QStringLiteral("frmAdministeredMeds"));
  setWindowTitle(QStringLiteral("Entry for Medicine(s) Administered"));

  // --- Frame1: the chosen medicine, its two facts and the buttons --------------------
  Frame1 = forms::Frame(this, QStringLiteral("Frame1"));
  auto* top = new QGridLayout(Frame1);
  // Index 0 is empty so the captions land at lblMed 1 to 3. Panels 4 to 7, made next, show the
  // request number, drug name, quantity posted and quantity administered of the chosen row.
  const char* captions[] = {"", "Drug Name:", "Qty. Posted", "Qty. Administered:"};
  for (int i = 1; i <= 3; ++i) lblMed.add(i, forms::Label(Frame1, QString::fromLatin1(captions[i])));
  for (int i = 4; i <= 7; ++i) {
    QLabel* value = lblMed.add(i, forms::Label(Frame1, QString()));
    value->setFrameShape(QFrame::StyledPanel);
    value->setMinimumWidth(90);
  }
  // The drug name panel is wider and spans three grid columns.
  lblMed[5]->setMinimumWidth(300);
  top->addWidget(lblMed[4], 0, 0);
  top->addWidget(lblMed[1], 0, 1);
  top->addWidget(lblMed[5], 0, 2, 1, 3);
  top->addWidget(lblMed[2], 1, 1);
  top->addWidget(lblMed[6], 1, 2);
  top->addWidget(lblMed[3], 1, 3);
  top->addWidget(lblMed[7], 1, 4);

  fraFromPx = forms::Frame(Frame1, QStringLiteral("fraFromPx"));
  chkFromPx = forms::Make<QCheckBox>(fraFromPx, QStringLiteral("chkFromPx"));
  chkFromPx->setText(QStringLiteral("Qty. From Patient"));
  // It starts at "0" and disabled; chkFromPx_Click enables it only while the box is ticked.
  txtRecievedFromPx = forms::TextBox(fraFromPx, QStringLiteral("txtRecievedFromPx"));
  txtRecievedFromPx->setText(QStringLiteral("0"));
  txtRecievedFromPx->setEnabled(false);
  txtRecievedFromPx->setMaximumWidth(80);
  auto* fromPx = new QHBoxLayout(fraFromPx);
  fromPx->addWidget(chkFromPx);
  fromPx->addWidget(txtRecievedFromPx);

  fraOrder = forms::Frame(Frame1, QStringLiteral("fraOrder"));
  chkOrder = forms::Make<QCheckBox>(fraOrder, QStringLiteral("chkOrder"));
  chkOrder->setText(QStringLiteral("Ordered Date"));
  dtpOrder = forms::Make<controls::DatePicker>(fraOrder, QStringLiteral("dtpOrder"));
  dtpOrder->setCustomFormat(pharmacy::frmadministeredmeds::kPickerFormat);
  dtpOrder->setEnabled(false);
  auto* order = new QHBoxLayout(fraOrder);
  order->addWidget(chkOrder);
  order->addWidget(dtpOrder);

  cmdUpdate = forms::Button(Frame1, QStringLiteral("cmdUpdate"), QStringLiteral("Update"));
  // Update starts off; only setUpdateEnabled turns it on.
  cmdUpdate->setEnabled(false);
  cmdPrintMedsSheet =
      forms::Button(Frame1, QStringLiteral("cmdPrintMedsSheet"), QStringLiteral("Print/View Medication Sheet"));
  top->addWidget(fraFromPx, 0, 5);
  top->addWidget(fraOrder, 1, 5);
  top->addWidget(cmdUpdate, 0, 6);
  top->addWidget(cmdPrintMedsSheet, 1, 6);
  top->setColumnStretch(2, 1);

  // --- fraList: the medicine requests ------------------------------------------------
  fraList = forms::Frame(this, QStringLiteral("fraList"), QStringLiteral("List Of Medicines"));
  mshflexList = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("mshflexList"));
  mshflexList->setSelectionMode(1);
  (new QVBoxLayout(fraList))->addWidget(mshflexList);

  // --- fraDetails: the administrations and the entry ------------------------------------
  fraDetails = forms::Frame(this, QStringLiteral("fraDetails"), QStringLiteral("Administered Medicine Details"));
  mshflexDetails = forms::Make<controls::FlexGrid>(fraDetails, QStringLiteral("mshflexDetails"));
  fraEntry = forms::Frame(fraDetails, QStringLiteral("fraEntry"));
  // The blank third caption becomes a framed panel showing the user's name: first from the user
  // search, then the validated user after a save.
  const char* infos[] = {"Date/Time Administered:", "Administered By:", "", "Quantity:"};
  for (int i = 0; i < 4; ++i) lblInfo.add(i, forms::Label(fraEntry, QString::fromLatin1(infos[i])));
  lblInfo[2]->setFrameShape(QFrame::StyledPanel);
  lblInfo[2]->setMinimumWidth(260);
  dtpADM = forms::Make<controls::DatePicker>(fraEntry, QStringLiteral("dtpADM"));
  dtpADM->setCustomFormat(pharmacy::frmadministeredmeds::kPickerFormat);
  cmdUserSearch = forms::Make<QToolButton>(fraEntry, QStringLiteral("cmdUserSearch"));
  cmdUserSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cmdUserSearch->setToolTip(QStringLiteral("Search user"));
  txtQuantity = forms::TextBox(fraEntry, QStringLiteral("txtQuantity"));
  txtQuantity->setMaximumWidth(100);
  const char* options[] = {"Save", "Exit"};
  for (int i = 0; i < 2; ++i)
    cmdOption.add(i, forms::Button(fraEntry, QString(), QString::fromLatin1(options[i])))->setAutoDefault(false);
  lblSaveNote = forms::Label(fraEntry, QString(), QStringLiteral("lblSaveNote"));
  lblSaveNote->setWordWrap(true);
  // Save and Exit stay where she aims, whether the note shows or not.
  forms::KeepRoom(lblSaveNote, 3);
  lblSaveNote->setVisible(false);
  auto* entry = new QGridLayout(fraEntry);
  entry->addWidget(lblInfo[0], 0, 0);
  entry->addWidget(dtpADM, 0, 1, 1, 2);
  entry->addWidget(lblInfo[1], 1, 0);
  entry->addWidget(lblInfo[2], 1, 1);
  entry->addWidget(cmdUserSearch, 1, 2);
  entry->addWidget(lblInfo[3], 2, 0);
  entry->addWidget(txtQuantity, 2, 1);
  entry->addWidget(cmdOption[0], 0, 3);
  entry->addWidget(cmdOption[1], 1, 3);
  entry->addWidget(lblSaveNote, 3, 0, 1, 4);
  entry->setColumnStretch(1, 1);
  auto* details = new QHBoxLayout(fraDetails);
  details->addWidget(mshflexDetails, 1);
  details->addWidget(fraEntry);

  // --- tabAdministered: the postings and one posting's details ----------------------------
  tabAdministered = forms::Make<QTabWidget>(this, QStringLiteral("tabAdministered"));
  // Page 0 holds the postings beside one posting's issue details. Its caption stays empty until a
  // medicine is chosen, and page 1 stays hidden and disabled by Form_Load and
  // ClearTransactionGrids.
  auto* page0 = new QWidget;
  fraPostedMeds = forms::Frame(page0, QStringLiteral("fraPostedMeds"), QStringLiteral("List of Transactions"));
  mshflexMeds = forms::Make<controls::FlexGrid>(fraPostedMeds, QStringLiteral("mshflexMeds"));
  mshflexMeds->setSelectionMode(1);
  (new QVBoxLayout(fraPostedMeds))->addWidget(mshflexMeds);
  fraTrans = forms::Frame(page0, QStringLiteral("fraTrans"), QStringLiteral("Details of Transaction"));
  mshFlexTrans = forms::Make<controls::FlexGrid>(fraTrans, QStringLiteral("mshFlexTrans"));
  (new QVBoxLayout(fraTrans))->addWidget(mshFlexTrans);
  auto* pageLayout = new QHBoxLayout(page0);
  pageLayout->addWidget(fraPostedMeds, 1);
  pageLayout->addWidget(fraTrans, 1);
  tabAdministered->addTab(page0, QString());
  tabAdministered->addTab(new QWidget, QStringLiteral("Details"));

  auto* middle = new QHBoxLayout;
  middle->addWidget(fraList, 2);
  middle->addWidget(tabAdministered, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(middle, 1);
  layout->addWidget(fraDetails, 1);
  forms::ResizeOnScreen(*this, {1400, 860});

  // --- Events ----------------------------------------------------------------------
  forms::DiscardApostrophe(this);
  // The medicine she chose is known again by its request number (column 6).
  chosenMedicine_ = new controls::ChosenRow(*mshflexList, [this] { DropChosenMedicine(); }, {6});
  forms::On(mshflexList, &controls::FlexGrid::Click, this, [this] { mshflexList_Click(); });
  forms::On(mshflexMeds, &controls::FlexGrid::Click, this, [this] { mshflexMeds_Click(); });
  // Only a click on tab 0 is handled, and it reloads the whole window through
  // tabAdministered_Click.
  connect(tabAdministered->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
    if (index == 0) forms::Trapped([this] { tabAdministered_Click(); });
  });
  // A state set in code runs the click steps as the nurse's click does.
  connect(chkFromPx, &QCheckBox::toggled, this, [this] { forms::Trapped([this] { chkFromPx_Click(); }); });
  connect(chkOrder, &QCheckBox::toggled, this, [this] { forms::Trapped([this] { chkOrder_Click(); }); });
  forms::On(forms::KeyEvents::of(txtQuantity), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    // Backspace (8) and digits pass unchanged; any other key not accepted below is set to 0.
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    // One decimal point; the slash of a fraction would be read as its numerator.
    if (KeyAscii == '.' && !QString(txtQuantity->text()).remove(txtQuantity->selectedText()).contains('.')) return;
    KeyAscii = 0;
  });
  connect(cmdUserSearch, &QToolButton::clicked, this, [this] { forms::Trapped([this] { cmdUserSearch_Click(); }); });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { forms::Trapped([&] { cmdOption_Click(Index); }); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { forms::Trapped([this] { cmdUpdate_Click(); }); });
  connect(cmdPrintMedsSheet, &QPushButton::clicked, this,
          [this] { forms::Trapped([this] { cmdPrintMedsSheet_Click(); }); });
  // Dates, names and dosages are read whole: the widths above are the least a column shows.
  // And every column is in sight where the texts allow.
  for (controls::FlexGrid* grid : {mshflexList, mshflexMeds, mshFlexTrans, mshflexDetails}) {
    grid->setFitCellsToText(true);
    controls::FitColumnsToGrid(*grid);
  }
  // toggled has not fired yet, so the first colours are set here.
  pharmacy::frmadministeredmeds::colourCaption(*chkFromPx);
  pharmacy::frmadministeredmeds::colourCaption(*chkOrder);
}

void frmAdministeredMeds::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Form_Load runs on the first show only; showing the same instance again keeps its state.
  if (loaded_) return;
  loaded_ = true;
  forms::Trapped([this] { Form_Load(); });
}

// --- Opening steps ----------------------------------------------------------------------

void frmAdministeredMeds::Form_Load() {
  // Unticking fires toggled only when a box was ticked, so the click steps run only on a change.
  chkFromPx->setChecked(false);
  chkOrder->setChecked(false);
  txtRecievedFromPx->setText(QStringLiteral("0"));
  tabAdministered->setCurrentIndex(0);
  tabAdministered->setTabEnabled(1, false);
  tabAdministered->setTabVisible(1, false);
  // No medicine chosen: its labels and grids emptied, Update off.
  chosenMedicine_->Forget();
  // The user search's last pick is cleared, so an earlier nurse's choice does not carry over.
  g::SelectedUserCode.clear();
  g::SelectedUserName.clear();
  txtQuantity->clear();
  lblInfo[2]->clear();
  // The server time is fetched before the picker bounds below, which use ServerDateTime.
  g::GetServerDate();
  LoadMedicinesList();
  // An administration is dated at most at the moment the window was (re)loaded.
  dtpADM->setMinDate(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  dtpADM->setMaxDate(g::ServerDateTime);
  dtpADM->setValue(g::ServerDateTime);
}

void frmAdministeredMeds::LoadMedicinesList() {
  using namespace pharmacy::frmadministeredmeds;
  emptyLayout(*mshflexList, kList);
  const QString admission = AdmissionNumber.trimmed();
  // The insert procedure runs on every load, before the list is read, so the read follows whatever
  // that call stores.
  g::Conn().Execute(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines ") +
                    ado::Quote(admission) + QLatin1Char(';'));
  // listRows_ keeps these rows so asListed can take a chosen request's facts from them.
  listRows_ = load(*mshflexList, kList, medicinesListCall(admission));
  const bool on = filled(*mshflexList);
  // All list-driven controls follow whether the list has a row. For example, an admission with no
  // requests leaves them all disabled and Save off with its note.
  for (QWidget* w : std::initializer_list<QWidget*>{mshflexList, mshflexDetails, mshflexMeds, mshFlexTrans, chkFromPx,
                                                    chkOrder, cmdPrintMedsSheet})
    w->setEnabled(on);
  setSaveEnabled(on, QStringLiteral("Save is unavailable: no medicine has been requested for this patient."));
}

void frmAdministeredMeds::ReadMedicinesList() {
  using namespace pharmacy::frmadministeredmeds;
  // The list is read again without the insert call; this is the reload step after a refused
  // update.
  chosenMedicine_->Refill([this] {
    emptyLayout(*mshflexList, kList);
    listRows_ = load(*mshflexList, kList, medicinesListCall(AdmissionNumber.trimmed()));
  });
  // When the chosen request is still held after the read, its row is marked red and made current
  // at column 1; otherwise nothing is marked.
  if (!chosenMedicine_->Holds()) return;
  markRow(*mshflexList, mshflexList->Row());
  mshflexList->setCurrentCell(mshflexList->Row(), 1);
}

// ChosenRow runs this when the chosen medicine is dropped. With lblMed[4] emptied,
// setUpdateEnabled turns Update off, and chosen_ is emptied so no earlier snapshot stays.
void frmAdministeredMeds::DropChosenMedicine() {
  for (int i = 4; i <= 7; ++i) lblMed[i]->clear();
  storedFromPatient_.clear();
  chosen_ = {};
  setUpdateEnabled();
  ClearTransactionGrids();
  pharmacy::frmadministeredmeds::emptyLayout(*mshflexDetails, pharmacy::frmadministeredmeds::kDetails);
}

// Save and its note are opposites: the note shows only while Save is off. LoadMedicinesList and
// LoadItemTransactions both set this, and the later call wins.
void frmAdministeredMeds::setSaveEnabled(bool on, const QString& whyNot) {
  cmdOption[0]->setEnabled(on);
  lblSaveNote->setText(on ? QString() : whyNot);
  lblSaveNote->setVisible(!on);
}

// --- Choosing a medicine ----------------------------------------------------------------

void frmAdministeredMeds::mshflexList_Click() {
  // The medicine clicked, not a row the list's reading left current.
  if (!chosenMedicine_->Choose()) return;
  const int row = mshflexList->Row();
  // The header row and the blank row of an empty list are ignored.
  if (row < 1 || mshflexList->TextMatrix(row, 1).trimmed().isEmpty()) return;
  ClearTransactionGrids();
  for (int i = 4; i <= 7; ++i) lblMed[i]->clear();
  ChosenIDNum.clear();
  ChosenDrugCode.clear();
  ChosenRequestNum.clear();
  txtRecievedFromPx->setText(QStringLiteral("0"));
  // Redraw stays off while the row's grids load. Trapped's second function turns it back on, and
  // so does the end of this method.
  mshflexList->setRedraw(false);
  forms::Trapped(
      [&] {
        ChosenRequestNum = mshflexList->TextMatrix(row, 6).trimmed();
        ChosenDrugCode = mshflexList->TextMatrix(row, 1).trimmed();
        ChosenIDNum = AdmissionNumber.trimmed();
        const QString name = mshflexList->TextMatrix(row, 2);
        const double requested = forms::Val(mshflexList->TextMatrix(row, 4));
        storedFromPatient_ = mshflexList->TextMatrix(row, 7).trimmed();
        // The snapshot comes from the list as it was read, not from a new query, so CheckUnchanged
        // later compares against what this screen showed.
        chosen_ = pharmacy::frmadministeredmeds::asListed(listRows_, ChosenRequestNum);
        lblMed[4]->setText(QLatin1Char(' ') + ChosenRequestNum);
        lblMed[5]->setText(QLatin1Char(' ') + name);
        // Posted is the requested quantity minus what the patient brought. For example, Qty 10
        // with "2" from the patient shows " 8".
        lblMed[6]->setText(QLatin1Char(' ') + forms::VbText(requested - forms::Val(storedFromPatient_)));
        lblMed[7]->setText(QLatin1Char(' ') + mshflexList->TextMatrix(row, 5));
        txtRecievedFromPx->setText(storedFromPatient_);
        tabAdministered->setTabText(0, QStringLiteral("Detailed Transaction of ( ") + name + QStringLiteral(" )"));
        LoadItemTransactions(ChosenDrugCode);
        LoadAdministeredDetails();
        const QString ordered = mshflexList->TextMatrix(row, 8).trimmed();
        if (!ordered.isEmpty()) {
          chkOrder->setChecked(true);
          // Ticking fires toggled only when the box was unticked, so chkOrder_Click is called
          // directly to reset the picker's floor and value either way before the stored date is
          // set.
          chkOrder_Click();
          const QDateTime when = forms::ToDateTime(ordered);
          // An order entered before the admission date is shown as stored.
          if (when.isValid() && when < dtpOrder->MinDate()) dtpOrder->setMinDate(when);
          // The value is set after the floor is lowered, so a stored date is not raised to the
          // admission day.
          dtpOrder->setValue(when);
          dtpOrder->setEnabled(true);
        } else {
          dtpOrder->setEnabled(false);
          // Unticking a ticked box runs chkOrder_Click through toggled; with no stored date, the
          // picker stays off.
          chkOrder->setChecked(false);
        }
      },
      [&] { mshflexList->setRedraw(true); });
  // The clicked row is marked only after its grids have loaded.
  markRow(*mshflexList, row);
  mshflexList->setCurrentCell(row, 1);
  mshflexList->setFocus();
  mshflexList->setRedraw(true);
  // Update is recomputed now that lblMed[4] holds the new request number.
  setUpdateEnabled();
}

void frmAdministeredMeds::markRow(controls::FlexGrid& grid, int row) {
  const QColor text = grid.palette().color(QPalette::WindowText);
  // Each data row is painted: red for the chosen row and the palette's text colour for every other
  // row; row 0's headings are left alone.
  for (int r = 1; r < grid.Rows(); ++r) grid.setRowForeColor(r, r == row ? QColor(Qt::red) : text, 1);
}

void frmAdministeredMeds::LoadItemTransactions(const QString& drugCode) {
  using namespace pharmacy::frmadministeredmeds;
  emptyLayout(*mshflexMeds, kMeds);
  load(*mshflexMeds, kMeds,
       QStringLiteral("Station..sp_Nurse_Get_Patient_Administered_Medicines_PerItem ") +
           ado::Quote(AdmissionNumber.trimmed()) + QLatin1Char(',') + ado::Quote(drugCode));
  const bool on = filled(*mshflexMeds);
  mshflexMeds->setEnabled(on);
  // Save follows whether this medicine has postings, which overrides the state LoadMedicinesList
  // left. The note names the drug from lblMed[5].
  setSaveEnabled(on, QStringLiteral("Save is unavailable: the pharmacy has not issued %1 yet; a dose can be "
                                    "recorded once it is issued.")
                         .arg(lblMed[5]->text().trimmed()));
  if (!on) return;
  // The first posting is made current and its issue details are loaded, just as a click would.
  mshflexMeds->setCurrentCell(1, 0);
  mshflexMeds_Click();
}

void frmAdministeredMeds::LoadAdministeredDetails() {
  using namespace pharmacy::frmadministeredmeds;
  emptyLayout(*mshflexDetails, kDetails);
  // The read is keyed by the three Chosen values set in mshflexList_Click, so it must follow them.
  load(*mshflexDetails, kDetails,
       QStringLiteral("Station..sp_Nurse_Get_AdministeredMeds_Details ") + ado::Quote(ChosenIDNum) + QLatin1Char(',') +
           ado::Quote(ChosenDrugCode) + QLatin1Char(',') + ado::Quote(ChosenRequestNum));
}

void frmAdministeredMeds::mshflexMeds_Click() {
  using namespace pharmacy::frmadministeredmeds;
  const int row = mshflexMeds->Row();
  if (row < 1 || mshflexMeds->TextMatrix(row, 1).trimmed().isEmpty()) return;
  // The details grid is reset to the loaded layout first, so a posting with no details shows the
  // blank row.
  resetTransGrid(true);
  // The posting is identified by its drug code (column 3) and request number (column 6) together
  // with the admission.
  load(*mshFlexTrans, kTransLoaded,
       QStringLiteral("Inventory.dbo.Drug_ListPostedDrugs ") + ado::Quote(AdmissionNumber.trimmed()) +
           QStringLiteral(",'3',") + ado::Quote(mshflexMeds->TextMatrix(row, 3).trimmed()) + QLatin1Char(',') +
           ado::Quote(mshflexMeds->TextMatrix(row, 6).trimmed()));
  markRow(*mshflexMeds, row);
  mshflexMeds->setCurrentCell(row, 0);
}

void frmAdministeredMeds::resetTransGrid(bool loaded) {
  using namespace pharmacy::frmadministeredmeds;
  emptyLayout(*mshFlexTrans, loaded ? kTransLoaded : kTransReset);
}

// The Details tab is hidden, tab 0's caption is cleared, the postings are emptied and the issue
// details are set back to the reset layout.
void frmAdministeredMeds::ClearTransactionGrids() {
  using namespace pharmacy::frmadministeredmeds;
  tabAdministered->setTabEnabled(1, false);
  tabAdministered->setTabVisible(1, false);
  tabAdministered->setTabText(0, QString());
  emptyLayout(*mshflexMeds, kMeds);
  resetTransGrid(false);
}

void frmAdministeredMeds::tabAdministered_Click() {
  if (tabAdministered->currentIndex() != 0) return;
  tabAdministered->setTabEnabled(1, false);
  tabAdministered->setTabVisible(1, false);
  // Reloading drops the chosen medicine, the picked user and the typed quantity, and reads the
  // list and the server time again.
  Form_Load();
}

// --- Check boxes ---------------------------------------------------------------------

void frmAdministeredMeds::chkFromPx_Click() {
  txtRecievedFromPx->setEnabled(chkFromPx->isChecked());
  pharmacy::frmadministeredmeds::colourCaption(*chkFromPx);
  setUpdateEnabled();
}

void frmAdministeredMeds::chkOrder_Click() {
  // An order date is never earlier than the admission.
  if (DateAdmitted.isValid()) {
    dtpOrder->setMinDate(DateAdmitted);
    dtpOrder->setValue(QDateTime(DateAdmitted, QTime(0, 0)));
  }
  dtpOrder->setEnabled(chkOrder->isChecked());
  pharmacy::frmadministeredmeds::colourCaption(*chkOrder);
  setUpdateEnabled();
}

// Only for a chosen medicine: an update never goes to no request.
void frmAdministeredMeds::setUpdateEnabled() {
  // A non-empty request panel is the sign that a medicine is chosen.
  const bool chosen = !lblMed[4]->text().trimmed().isEmpty();
  cmdUpdate->setEnabled(chosen && (chkFromPx->isChecked() || chkOrder->isChecked()));
}

// --- User search, save, update, the sheet --------------------------------------------------

void frmAdministeredMeds::cmdUserSearch_Click() {
  // The pick is read from the program-wide SelectedUserCode and SelectedUserName that frmUser
  // leaves behind. The name is shown only; Save records the validated user instead.
  forms::ShowModal(forms::Form<frmUser>::instance());
  if (!g::SelectedUserCode.trimmed().isEmpty())
    lblInfo[2]->setText(QLatin1Char(' ') + g::SelectedUserName);
  else
    lblInfo[2]->clear();
}

bool frmAdministeredMeds::validateUser(const QString& question) {
  // It is true only when the validation returns a user.
  return core::ValidatedUser({.question = question, .questionTitle = kMessage}).has_value();
}

void frmAdministeredMeds::cmdOption_Click(int Index) {
  if (Index == 1) {
    forms::Unload(this);
    return;
  }
  // Posted comes from lblMed[6] and administered from lblMed[7]. For example, with " 8" and "
  // 5.5", a typed "3" is refused.
  const double quantity = pharmacy::AdministrableQuantity(txtQuantity->text(), forms::Val(lblMed[6]->text()),
                                                          forms::Val(lblMed[7]->text()));
  if (quantity <= 0) {
    forms::MsgBox(QStringLiteral("Invalid Quantity!"), forms::vbInformation, kMessage);
    txtQuantity->setFocus();
    txtQuantity->selectAll();
    return;
  }
  if (!validateUser(QStringLiteral("Administer medicine Data will not be saved! \r\n"
                                   "Are you sure you want to save this transaction?")))
    return;
  // The validated user's name replaces any name from the user search, and that user's ID is sent
  // as both user arguments.
  lblInfo[2]->setText(g::ValidatedUserName);
  const QString user = ado::Quote(g::ValidatedUserID);
  // The arguments go in this order: admission, drug code, quantity, request, the administered time
  // as kServerFormat text, then the user twice.
  g::Conn().Execute(QStringLiteral("Station..sp_Nurse_Save_Patient_AdministeredMedicines ") + ado::Quote(ChosenIDNum) +
                    QLatin1Char(',') + ado::Quote(ChosenDrugCode) + QLatin1Char(',') + ado::Number(quantity) +
                    QLatin1Char(',') + ado::Quote(ChosenRequestNum) + QLatin1Char(',') +
                    ado::Quote(forms::Format(dtpADM->Value(), pharmacy::frmadministeredmeds::kServerFormat)) +
                    QLatin1Char(',') + user + QLatin1Char(',') + user);
  forms::MsgBox(QStringLiteral("Data successfully saved!"), forms::vbInformation);
  // The reload empties the entry and drops the choice, so the next dose starts from the list.
  Form_Load();
}

void frmAdministeredMeds::cmdUpdate_Click() {
  // The order date is confirmed only while it is ticked; any answer but Yes puts focus back on the
  // picker.
  if (chkOrder->isChecked() &&
      forms::MsgBox(QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?"),
                    forms::vbYesNo | forms::vbCritical, kMessage) != forms::vbYes) {
    dtpOrder->setFocus();
    return;
  }
  if (!validateUser(QStringLiteral("Transaction Data will not be saved! \r\n"
                                   "Are you sure you want to save this transaction?")))
    return;
  // Unticked, the box may hold a number the nurse typed and then let go: the stored quantity stands.
  const double fromPatient = forms::Val(chkFromPx->isChecked() ? txtRecievedFromPx->text() : storedFromPatient_);
  const QString ordered =
      chkOrder->isChecked() ? ado::Quote(forms::Format(dtpOrder->Value(), pharmacy::frmadministeredmeds::kServerFormat))
                            : QStringLiteral("Null");
  const QString request = lblMed[4]->text().trimmed();
  const QString medicine = lblMed[5]->text().trimmed();
  ado::Connection& conn = g::Conn();
  // When SaveOrReload returns false, the second function has re-read the list and this method
  // stops, leaving what was entered on screen.
  const bool updated = core::SaveOrReload(
      [&] {
        // Commit is reached only after both the check and the call have returned.
        ado::Transaction update(conn);
        // Both facts are written whole: what another nurse stored since the
        // medicine was chosen here must not be written over unseen.
        chosen_.CheckUnchanged(conn, QStringLiteral("The medicine %1 (request %2)").arg(medicine, request),
                               QStringLiteral("Nothing was updated: what you entered is still on screen. Choose the "
                                              "medicine in the list again to see it as it is stored now."));
        conn.Execute(QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines ") + ado::Quote(request) +
                     QLatin1Char(',') + ado::Number(fromPatient > 0 ? fromPatient : 0.0) + QLatin1Char(',') +
                     ordered + QLatin1Char(',') + ado::Quote(g::ValidatedUserID));
        update.Commit();
      },
      [this] { ReadMedicinesList(); });
  if (!updated) return;
  forms::MsgBox(QStringLiteral("Medicine : ") + medicine + QStringLiteral(" Successfully Updated!"), forms::vbOKOnly);
  Form_Load();
  // Update is switched off again after the reload.
  cmdUpdate->setEnabled(false);
}

void frmAdministeredMeds::cmdPrintMedsSheet_Click() {
  // The medication sheet report is opened from the program folder, with the admission number,
  // hospital name and address as its values.
  g::OpenReport(g::ProgramFolder() + QStringLiteral("\\Reports\\Medication_Sheet.rpt"),
                {AdmissionNumber.trimmed(), g::HospitalName, g::HospitalAddress});
  g::ShowReport(false, QStringLiteral("Medication Sheet"), false, true);
}

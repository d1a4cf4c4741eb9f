// The administered-medicines window on the embedded server: what a patient
// without medicines and a medicine without postings leave enabled, choosing a
// medicine, the quantity rule, the save and the update with their validation
// loops, the pickers' bounds, the user search, the last dose given from two
// stations at once, a reopening for another patient and the chart's button.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "chart/actions.h"
#include "chart/chart_fixture.h"
#include "chart/windows.h"
#include "core/frmReportViewer.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "medicinelist_standin.h"
#include "pharmacy/frmAdministeredMeds.h"
#include "pharmacy/register.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/engine/engine.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/report/report.h"
#include "support/chosenlines.h"
#include "support/places.h"
#include "support/typedfields.h"

namespace administered_test {
namespace {

namespace g = modGlobals;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// The admission that SetUp gives medicines; tests that need a patient without any open 900104
// instead.
const QString kAdmission = QStringLiteral("900103");
const QString kMessage = QStringLiteral("Message");
// The fixed time that SetUp sets on engine::Clock; dtpADM takes it as its value and its latest
// allowed time when the window loads.
const QDateTime kNow(QDate(2026, 5, 5), QTime(10, 0));
// The confirmation Save asks for when the user validation is given up; only its opening words
// differ from the Update one below.
const QString kSaveQuestion =
    QStringLiteral("Administer medicine Data will not be saved! \r\nAre you sure you want to save this transaction?");
const QString kUpdateQuestion =
    QStringLiteral("Transaction Data will not be saved! \r\nAre you sure you want to save this transaction?");

// Builds on charttest::ChartTest, which supplies the connection, the statement log, the scripted
// message boxes and the validation helpers these tests drive.
class AdministeredMedsTest : public charttest::ChartTest {
 protected:
  // The base SetUp runs first so the connection exists before the clock is fixed and rows are
  // seeded; the clock is set before any window loads, so load-time bounds are predictable.
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(kNow);
    pharmacytest::EnsureMedicineListRefresh();
    // 10 requested, 2 from the patient, 3 given: 8 posted, 5 remain.
    medicine("TA00000001", "000104", "TORADOL", "30 MG IV Q8H", 10, 3, 2, QDateTime(QDate(2026, 5, 2), QTime(8, 30)));
    // The one stock-card posting for TA00000001; after the medicine is chosen, it shows in
    // mshFlexTrans as ISSUED with quantity 10.
    posting("TA00000001", "000104", 10, QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    // The one administration of 3, entered 300 seconds after it was given; mshflexDetails shows it
    // with nurse 1001's stored name.
    administration("TA00000001", "000104", 3, QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
    // Not posted yet.
    medicine("TA00000002", "000106", "ZOFRAN", "4 MG IV PRN", 2, 0, 0, {});
  }
  // Unloading and flushing every form keeps the single form instances from carrying a chosen
  // medicine or typed text into the next test; the base TearDown runs last.
  void TearDown() override {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    ChartTest::TearDown();
  }

  // An invalid `ordered` stores a NULL OrderDate, so chkOrder starts unticked for that medicine;
  // `admission` defaults to kAdmission, and the chart test passes another.
  void medicine(const char* request, const char* item, const char* name, const char* dosage, double requested,
                double administered, double fromPatient, const QDateTime& ordered,
                const QString& admission = kAdmission) {
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, DrugName, "
                                 "Dosage, QtyRequested, QtyAdministered, QtyFromPatient, OrderDate) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(request), admission, QString::fromLatin1(item), QString::fromLatin1(name),
                   QString::fromLatin1(dosage), requested, administered, fromPatient,
                   ordered.isValid() ? QVariant(engine::StoreDateTime(ordered)) : QVariant()});
  }
  // Writes a stock-card line with a fixed reference, location '20', user 1001, revenue 'PH' and an
  // empty TransType, tied to the request by RequestNum.
  void posting(const char* request, const char* item, double quantity, const QDateTime& when) {
    conn->Execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                       "Amount, TransDate, UserID, RevenueID, TransType, RequestNum) "
                       "VALUES ('PS0001', ?, ?, '20', ?, 100, ?, '1001', 'PH', '', ?)"),
        {kAdmission, QString::fromLatin1(item), quantity, engine::StoreDateTime(when), QString::fromLatin1(request)});
  }
  // Both AdministeredBy and UserID are stored as 1001; EnteredOn is `when` plus 300 seconds.
  void administration(const char* request, const char* item, double quantity, const QDateTime& when) {
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseAdministeredMedicines (IDNum, DrugID, Requestnum, "
                                 "Quantity, AdministeredOn, EnteredOn, AdministeredBy, UserID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, '1001', '1001')"),
                  {kAdmission, QString::fromLatin1(item), QString::fromLatin1(request), quantity,
                   engine::StoreDateTime(when), engine::StoreDateTime(when.addSecs(300))});
  }

  // AdmissionNumber and DateAdmitted are set before show(), and the first test finds the loading
  // statements sent once this returns. DateAdmitted is the earliest value dtpOrder allows for a
  // medicine without an earlier stored date.
  frmAdministeredMeds& openFor(const QString& admission = kAdmission) {
    frmAdministeredMeds& w = forms::Form<frmAdministeredMeds>::instance();
    w.AdmissionNumber = admission;
    w.DateAdmitted = QDate(2026, 5, 1);
    w.show();
    return w;
  }
  // Makes row `row` current in column 1 and calls the click handler directly, as a click in the
  // list would, without mouse events.
  static void choose(frmAdministeredMeds& w, int row) {
    w.mshflexList->setCurrentCell(row, 1);
    w.mshflexList_Click();
  }
  // Collects columns 1 to the last, so index 0 of the result is grid column 1 and column 0 never
  // appears.
  static QStringList row(const controls::FlexGrid& grid, int r) {
    QStringList cells;
    for (int c = 1; c < grid.Cols(); ++c) cells << grid.TextMatrix(r, c);
    return cells;
  }
  // Keeps only logged statements that begin with `start`, compared case-insensitively after
  // trimming, so assertions ignore everything else the window sends.
  QStringList sent(const QString& start) {
    QStringList out;
    for (const QString& s : statements())
      if (s.trimmed().startsWith(start, Qt::CaseInsensitive)) out << s;
    return out;
  }
  // Reads nurse 1001's name as "Last, First" from the database, so grids and the sheet are
  // compared with what is stored rather than a fixed text.
  QString nurseName() {
    return text(
        QStringLiteral("SELECT LastName || ', ' || FirstName FROM STATION..tbNurseUsers WHERE EmployeeID = "
                       "'1001'"));
  }
};

TEST_F(AdministeredMedsTest, PatientWithoutMedicinesHasEverythingOff) {
  // The log is started and then cleared before opening, so the statements checked below are only
  // those the opening sends.
  startLog();
  clearLog();
  frmAdministeredMeds& w = openFor(QStringLiteral("900104"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Entry for Medicine(s) Administered"));
  EXPECT_EQ(sent(QStringLiteral("STATION..sp_Nurse_InsertMedicines")),
            QStringList{QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines '900104';")});
  EXPECT_EQ(sent(QStringLiteral("Station..sp_Nurse_GetPatientMedicines")),
            QStringList{QStringLiteral("Station..sp_Nurse_GetPatientMedicines '900104'")});
  // No medicines still leaves two rows, the heading and one blank row, across 9 columns.
  EXPECT_EQ(w.mshflexList->Rows(), 2);
  EXPECT_EQ(w.mshflexList->Cols(), 9);
  // row() drops column 0, so 9 columns yield 8 cells; the last two headings are empty.
  EXPECT_EQ(row(*w.mshflexList, 0),
            (QStringList{"Code", "Description", "Dosage", "Qty", "Administered", "Requestnum", "", ""}));
  for (QWidget* off :
       std::initializer_list<QWidget*>{w.mshflexList, w.cmdOption[0], w.mshflexDetails, w.mshflexMeds, w.mshFlexTrans,
                                       w.chkFromPx, w.chkOrder, w.cmdPrintMedsSheet, w.cmdUpdate})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  // Of the buttons, only Exit (cmdOption[1]) stays enabled.
  EXPECT_TRUE(w.cmdOption[1]->isEnabled());
  // Save says why it is off.
  EXPECT_TRUE(w.lblSaveNote->isVisibleTo(&w));
  EXPECT_EQ(w.lblSaveNote->text(),
            QStringLiteral("Save is unavailable: no medicine has been requested for this patient."));
  EXPECT_FALSE(w.tabAdministered->isTabVisible(1));
  // With no medicine chosen, the transactions grid has 14 columns, heading "Quantity" in column 7
  // and a 2100-wide column 1; choosing a medicine turns these into "Qty" and 1800.
  EXPECT_EQ(w.mshFlexTrans->Cols(), 14);
  EXPECT_EQ(w.mshFlexTrans->TextMatrix(0, 7), QStringLiteral("Quantity"));
  EXPECT_EQ(w.mshFlexTrans->ColWidth(1), 2100);
  // Save with nothing chosen: the labels read 0.
  w.txtQuantity->setText(QStringLiteral("1"));
  script().expectMessage(QStringLiteral("Invalid Quantity!"), kMessage, vbInformation, vbOK);
  // Save is disabled, so the handler is called directly. With nothing chosen, the posted and
  // administered labels read 0 and the quantity rule gives 0 for any text, as the {"1", 0, 0, 0}
  // rule case shows; the only outcome is the message.
  w.cmdOption_Click(0);
  EXPECT_TRUE(sent(QStringLiteral("Station..sp_Nurse_Save")).isEmpty());
}

TEST_F(AdministeredMedsTest, ChoosingAMedicineShowsItsPostingsAdministrationsAndOrderDate) {
  startLog();
  frmAdministeredMeds& w = openFor();
  ASSERT_EQ(w.mshflexList->Rows(), 3);
  EXPECT_TRUE(w.mshflexList->isEnabled());
  // Columns 1 to 7 of the first medicine: code, name, dosage, 10 requested, 3 administered, the
  // request and 2 from the patient.
  EXPECT_EQ(row(*w.mshflexList, 1).mid(0, 7),
            (QStringList{"000104", "TORADOL", "30 MG IV Q8H", "10", "3", "TA00000001", "2"}));
  // Update stays off until a medicine is chosen.
  EXPECT_FALSE(w.cmdUpdate->isEnabled());
  clearLog();
  choose(w, 1);
  EXPECT_EQ(w.ChosenIDNum, kAdmission);
  EXPECT_EQ(w.ChosenDrugCode, QStringLiteral("000104"));
  EXPECT_EQ(w.ChosenRequestNum, QStringLiteral("TA00000001"));
  // The labels carry a leading space. lblMed[6] shows 8, which equals 10 requested less 2 from the
  // patient, and lblMed[7] shows the 3 given, leaving 5 to give.
  EXPECT_EQ(w.lblMed[4]->text(), QStringLiteral(" TA00000001"));
  EXPECT_EQ(w.lblMed[5]->text(), QStringLiteral(" TORADOL"));
  EXPECT_EQ(w.lblMed[6]->text(), QStringLiteral(" 8"));
  EXPECT_EQ(w.lblMed[7]->text(), QStringLiteral(" 3"));
  EXPECT_EQ(w.txtRecievedFromPx->text(), QStringLiteral("2"));
  EXPECT_EQ(w.tabAdministered->tabText(0), QStringLiteral("Detailed Transaction of ( TORADOL )"));
  // Choosing a medicine sends these three reads, in this exact text, keyed by the admission, the
  // drug code and the request.
  EXPECT_EQ(
      sent(QStringLiteral("Station..sp_Nurse_Get_Patient_Administered")),
      QStringList{QStringLiteral("Station..sp_Nurse_Get_Patient_Administered_Medicines_PerItem '900103','000104'")});
  EXPECT_EQ(sent(QStringLiteral("Inventory.dbo.Drug_ListPostedDrugs")),
            QStringList{QStringLiteral("Inventory.dbo.Drug_ListPostedDrugs '900103','3','000104','TA00000001'")});
  EXPECT_EQ(
      sent(QStringLiteral("Station..sp_Nurse_Get_AdministeredMeds_Details")),
      QStringList{QStringLiteral("Station..sp_Nurse_Get_AdministeredMeds_Details '900103','000104','TA00000001'")});
  // The posting, its inventory line and the administration.
  ASSERT_EQ(w.mshflexMeds->Rows(), 2);
  EXPECT_EQ(row(*w.mshflexMeds, 0),
            (QStringList{"Trans. Date", "Drug Name", "Drug Code", "Qty", "Administered", "Requestnum"}));
  // The drug name in the postings grid comes from the posting side and differs from the list's
  // "TORADOL".
  EXPECT_EQ(row(*w.mshflexMeds, 1).mid(1), (QStringList{"TORADOL 30 MG/ML AMPULE", "000104", "10", "3", "TA00000001"}));
  EXPECT_TRUE(w.mshflexMeds->isEnabled());
  EXPECT_TRUE(w.cmdOption[0]->isEnabled());
  EXPECT_FALSE(w.lblSaveNote->isVisibleTo(&w));
  ASSERT_EQ(w.mshFlexTrans->Rows(), 2);
  EXPECT_EQ(w.mshFlexTrans->TextMatrix(0, 7), QStringLiteral("Qty"));
  EXPECT_EQ(w.mshFlexTrans->ColWidth(1), 1800);
  EXPECT_EQ(w.mshFlexTrans->TextMatrix(1, 6), QStringLiteral("ISSUED"));
  EXPECT_EQ(w.mshFlexTrans->TextMatrix(1, 7), QStringLiteral("10"));
  EXPECT_EQ(forms::ToDateTime(w.mshFlexTrans->TextMatrix(1, 1)), QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
  ASSERT_EQ(w.mshflexDetails->Rows(), 2);
  EXPECT_EQ(forms::ToDateTime(w.mshflexDetails->TextMatrix(1, 2)), QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
  EXPECT_EQ(w.mshflexDetails->TextMatrix(1, 3), nurseName());
  EXPECT_EQ(w.mshflexDetails->TextMatrix(1, 4), QStringLiteral("3"));
  EXPECT_EQ(w.mshflexDetails->TextMatrix(0, 1), QStringLiteral("Date/Time Entered"));
  // The stored order date ticks its box.
  EXPECT_TRUE(w.chkOrder->isChecked());
  EXPECT_TRUE(w.dtpOrder->isEnabled());
  EXPECT_EQ(w.dtpOrder->Value(), QDateTime(QDate(2026, 5, 2), QTime(8, 30)));
  // A stored order date paints chkOrder's text red; a medicine without one paints it blue, as
  // checked below for ZOFRAN.
  EXPECT_EQ(w.chkOrder->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(w.cmdUpdate->isEnabled());
  // The chosen row's description turns red in the list; after choosing row 2, only row 2 stays
  // red.
  EXPECT_EQ(w.mshflexList->cellForeColor(1, 2), QColor(Qt::red));

  // A medicine the pharmacy has not posted: no postings, no save, no order date.
  choose(w, 2);
  // For ZOFRAN this equals 2 requested less 0 from the patient, although nothing was posted.
  EXPECT_EQ(w.lblMed[6]->text(), QStringLiteral(" 2"));
  // The postings grid keeps its heading and one blank row, disabled, rather than dropping to the
  // heading alone.
  EXPECT_EQ(w.mshflexMeds->Rows(), 2);
  EXPECT_EQ(w.mshflexMeds->TextMatrix(1, 1), QString());
  EXPECT_FALSE(w.mshflexMeds->isEnabled());
  EXPECT_FALSE(w.cmdOption[0]->isEnabled());
  EXPECT_TRUE(w.lblSaveNote->isVisibleTo(&w));
  EXPECT_EQ(w.lblSaveNote->text(), QStringLiteral("Save is unavailable: the pharmacy has not issued ZOFRAN yet; a "
                                                  "dose can be recorded once it is issued."));
  EXPECT_FALSE(w.chkOrder->isChecked());
  EXPECT_FALSE(w.dtpOrder->isEnabled());
  EXPECT_EQ(w.chkOrder->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_FALSE(w.cmdUpdate->isEnabled());
  EXPECT_EQ(w.mshflexList->cellForeColor(2, 2), QColor(Qt::red));
  EXPECT_NE(w.mshflexList->cellForeColor(1, 2), QColor(Qt::red));
}

// Save and Exit stand where they stood, whether the note saying why Save is
// off shows or not: before a medicine is chosen, after one the pharmacy
// issued and after one it has not, each chosen with her click in the list.
// Her next click where Exit stood closes the window.
TEST_F(AdministeredMedsTest, SaveAndExitStayPutAsTheNoteWhySaveIsOffComesAndGoes) {
  frmAdministeredMeds& w = openFor();
  // Events are processed so the layout has settled before the button places are recorded.
  QApplication::processEvents();
  using testsupport::PlaceInWindow;
  const QString save = PlaceInWindow(*w.cmdOption[0]);
  const QString exit = PlaceInWindow(*w.cmdOption[1]);
  // Exit's centre in window coordinates, kept to click whatever widget stands there at the end.
  const QPoint exitCentre = w.cmdOption[1]->mapTo(&w, w.cmdOption[1]->rect().center());
  // Row 1 was issued and hides the note; row 2 was not and shows it. The buttons must keep their
  // places in both cases.
  for (const auto& [row, issued] : {std::pair{1, true}, std::pair{2, false}}) {
    SCOPED_TRACE(row);
    // A real click on the description cell, not the choose() helper, so the list's own mouse
    // handling is tested.
    testsupport::ClickCell(*w.mshflexList, row, 2);
    QApplication::processEvents();
    ASSERT_EQ(w.lblSaveNote->isVisibleTo(&w), !issued);
    EXPECT_EQ(PlaceInWindow(*w.cmdOption[0]), save);
    EXPECT_EQ(PlaceInWindow(*w.cmdOption[1]), exit);
  }
  EXPECT_EQ(w.lblMed[5]->text(), QStringLiteral(" ZOFRAN"));
  // childAt may return a widget inside the button, so the click goes to whatever stands at that
  // point, mapped back into its own coordinates.
  QWidget* there = w.childAt(exitCentre);
  ASSERT_NE(there, nullptr);
  QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&w, exitCentre));
  // The unload is only flushed here, so loaded() reflects the click that closed the window.
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<frmAdministeredMeds>::loaded()) << "her click where Exit stood closes the window";
}

// Opened, the list chooses no medicine for her, and none shows as chosen
// although row 1 is current. The arrow keys choose one as a click does, also
// where they cannot move (Up on row 1), and move along the list although its
// current cell stands in the hidden code column: the medicine alone shows as
// chosen, with its postings and administrations.
TEST_F(AdministeredMedsTest, ItOpensWithNoMedicineShownAsChosenAndTheKeysChooseOne) {
  frmAdministeredMeds& w = openFor();
  ASSERT_EQ(w.mshflexList->Rows(), 3);
  // Row 1 is the list's current row, yet nothing is highlighted and no medicine is shown.
  ASSERT_EQ(w.mshflexList->Row(), 1);
  EXPECT_EQ(testsupport::HighlightedRows(*w.mshflexList), QList<int>{});
  EXPECT_TRUE(w.lblMed[5]->text().trimmed().isEmpty());
  EXPECT_FALSE(w.cmdUpdate->isEnabled());

  // Up cannot move from row 1, yet it still chooses that row, as a click does.
  QTest::keyClick(w.mshflexList->view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(*w.mshflexList), QList<int>{1});
  EXPECT_EQ(w.ChosenRequestNum, QStringLiteral("TA00000001"));
  EXPECT_EQ(w.lblMed[5]->text(), QStringLiteral(" TORADOL"));
  // The drug code sits in column 3 of the postings grid, possibly padded, so it is trimmed before
  // comparing.
  EXPECT_EQ(w.mshflexMeds->TextMatrix(1, 3).trimmed(), QStringLiteral("000104"));
  QTest::keyClick(w.mshflexList->view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(*w.mshflexList), QList<int>{2});
  EXPECT_EQ(w.lblMed[5]->text(), QStringLiteral(" ZOFRAN"));

  // Opened again: nothing chosen, nothing shown as chosen.
  w.tabAdministered_Click();
  EXPECT_EQ(testsupport::HighlightedRows(*w.mshflexList), QList<int>{});
  EXPECT_TRUE(w.lblMed[5]->text().trimmed().isEmpty());
}

// Opened, no medicine shows as hers: her keys move from the first medicine,
// framed as current, and Up there chooses it. A key that then leaves her on
// it reads nothing anew: the quantity she typed and the order date she set
// stay, and Update with them; a key to another medicine chooses it.
TEST_F(AdministeredMedsTest, HerFirstKeyTakesTheFirstMedicineAndAKeyThatLeavesHerOnItKeepsWhatSheEntered) {
  startLog();
  frmAdministeredMeds& w = openFor();
  controls::FlexGrid& list = *w.mshflexList;
  QTest::keyClick(list.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
  EXPECT_EQ(w.lblMed[5]->text(), QStringLiteral(" TORADOL"));

  // She ticks "from patient" and types 3, then sets her own order date; these are the entries the
  // keys below must leave in place.
  w.chkFromPx->setChecked(true);
  w.txtRecievedFromPx->clear();
  QTest::keyClicks(w.txtRecievedFromPx, QStringLiteral("3"));
  w.chkOrder->setChecked(true);
  const QDateTime ordered(QDate(2026, 5, 4), QTime(21, 30));
  w.dtpOrder->setValue(ordered);
  ASSERT_TRUE(w.cmdUpdate->isEnabled());
  clearLog();
  // Each of these keys leaves her on row 1, so the medicine is not read again and her entries
  // survive.
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_Up}) {
    SCOPED_TRACE(QTest::toString(key));
    QTest::keyClick(list.view(), key);
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(w.txtRecievedFromPx->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.chkOrder->isChecked());
    EXPECT_EQ(w.dtpOrder->Value(), ordered);
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
  }
  // An empty log proves no statement was sent for any of the four keys.
  EXPECT_EQ(statements(), QStringList()) << "nothing read again";

  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
  EXPECT_EQ(w.lblMed[5]->text(), QStringLiteral(" ZOFRAN"));
  // Down moves to ZOFRAN, whose own stored values replace the 3 she typed.
  EXPECT_NE(w.txtRecievedFromPx->text(), QStringLiteral("3"));
}

// On the demo station: every medicine the pharmacy issued to a patient in
// the house is on his list, with its postings, and may be recorded as given.
TEST_F(AdministeredMedsTest, TheMedicinesIssuedToADemoPatientAreListedWithTheirPostings) {
  // These admissions come from the demo data, not from SetUp. The query lists the items issued to
  // each at location '20' by 'PH' references with an empty TransType.
  for (const QString& admission :
       {QStringLiteral("900101"), QStringLiteral("900102"), QStringLiteral("900105"), QStringLiteral("900201B")}) {
    SCOPED_TRACE(admission.toStdString());
    QStringList issued;
    for (auto rs = conn->Execute(QStringLiteral("SELECT DISTINCT ItemId FROM INVENTORY..tbInvStockcard "
                                                "WHERE IDNum = ? AND LocationID = '20' AND Refnum LIKE 'PH%' "
                                                "AND ifnull(TransType, '') = '' ORDER BY ItemId"),
                                 {admission});
         !rs->Eof(); rs->MoveNext())
      issued << rs->Fields(0).Value().toString();
    // The test fails if an admission has no such items, so the loop below always checks something.
    ASSERT_FALSE(issued.isEmpty());
    frmAdministeredMeds& w = openFor(admission);
    QStringList listed;
    for (int r = 1; r < w.mshflexList->Rows(); ++r) listed << w.mshflexList->TextMatrix(r, 1);
    for (const QString& item : issued) {
      // indexOf returns -1 for a missing item, which makes r 0 and fails the assert; otherwise
      // list index i is grid row i + 1.
      const int r = int(listed.indexOf(item)) + 1;
      ASSERT_GT(r, 0) << item.toStdString() << " is not on the list";
      choose(w, r);
      EXPECT_FALSE(w.mshflexMeds->TextMatrix(1, 1).isEmpty()) << item.toStdString() << " shows no posting";
      EXPECT_TRUE(w.cmdOption[0]->isEnabled()) << item.toStdString();
      EXPECT_FALSE(w.lblSaveNote->isVisibleTo(&w)) << item.toStdString();
    }
    // Exit and a flush, so the next openFor loads a fresh window for the next admission.
    w.cmdOption_Click(1);
    forms::FlushUnloaded();
  }
}

// AdministrableQuantity returns the typed amount when it is a positive number no larger than
// posted less administered, and 0 otherwise. With 8 posted and 3 given, 5 remain: "5" passes while
// "5.5" and "6" give 0. Surrounding spaces and a leading point are accepted, and with 2 posted and
// none given, exactly 2 passes.
TEST(AdministeredMedsRules, QuantityWithinWhatRemains) {
  struct Case {
    const char* typed;
    double posted, administered, quantity;
  };
  const Case cases[] = {
      {"1", 8, 3, 1},   {"5", 8, 3, 5},   {"0.5", 8, 3, 0.5}, {".5", 8, 3, 0.5}, {" 2 ", 8, 3, 2},
      {"5.5", 8, 3, 0}, {"6", 8, 3, 0},   {"0", 8, 3, 0},     {"", 8, 3, 0},     {".", 8, 3, 0},
      {"1/2", 8, 3, 0}, {"abc", 8, 3, 0}, {"1.2.3", 8, 3, 0}, {"1", 0, 0, 0},    {"2", 2, 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(pharmacy::AdministrableQuantity(QString::fromLatin1(c.typed), c.posted, c.administered),
                     c.quantity)
        << c.typed;
}

TEST_F(AdministeredMedsTest, QuantityBoxTakesDigitsAndOnePoint) {
  frmAdministeredMeds& w = openFor();
  w.txtQuantity->setFocus();
  // The slash, the letter, the second point and the apostrophe are refused, so "1/2a.5.'" leaves
  // "12.5".
  forms::SendKeys(QStringLiteral("1/2a.5.'"), w.txtQuantity);
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("12.5"));
}

TEST_F(AdministeredMedsTest, SaveRecordsTheValidatedUserAndReloads) {
  startLog();
  frmAdministeredMeds& w = openFor();
  choose(w, 1);
  // The time given is set before Save, and this exact time appears in the saved statement.
  w.dtpADM->setValue(QDateTime(QDate(2026, 5, 5), QTime(9, 15)));
  // Refused quantities send nothing and keep the text selected.
  for (const char* typed : {"6", "0", "1/2", "."}) {
    w.txtQuantity->setText(QString::fromLatin1(typed));
    script().expectMessage(QStringLiteral("Invalid Quantity!"), kMessage, vbInformation, vbOK);
    w.cmdOption_Click(0);
    // The whole text stays selected after a refusal, so her next keystroke replaces it.
    EXPECT_EQ(w.txtQuantity->selectedText(), w.txtQuantity->text()) << typed;
  }
  // The validation given up, then No: nothing is saved.
  w.txtQuantity->setText(QStringLiteral("2.5"));
  clearLog();
  // With the validation given up, Save asks whether to go on unsaved; No ends the save with
  // nothing sent.
  giveUpValidation();
  script().expectMessage(kSaveQuestion, kMessage, forms::vbYesNo | vbInformation, vbNo);
  w.cmdOption_Click(0);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(sent(QStringLiteral("Station..sp_Nurse_Save")).isEmpty());
  // Given up, Yes, then validated.
  giveUpValidation();
  script().expectMessage(kSaveQuestion, kMessage, forms::vbYesNo | vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Data successfully saved!"), forms::AppTitle(), vbInformation, vbOK);
  w.cmdOption_Click(0);
  EXPECT_TRUE(script().verifyDone());
  // The quantity is sent as typed (2.5), the time in the picker's 12-hour format, and the
  // validated user in both user fields.
  EXPECT_EQ(sent(QStringLiteral("Station..sp_Nurse_Save")),
            QStringList{QStringLiteral("Station..sp_Nurse_Save_Patient_AdministeredMedicines '900103','000104',2.5,"
                                       "'TA00000001','05/05/2026 09:15:00 AM','1001','1001'")});
  // Reloaded: the list read again, nothing chosen.
  EXPECT_EQ(w.mshflexList->TextMatrix(1, 5), QStringLiteral("5.5"));
  EXPECT_EQ(w.lblMed[4]->text(), QString());
  EXPECT_EQ(w.txtQuantity->text(), QString());
  EXPECT_EQ(w.mshflexMeds->TextMatrix(1, 1), QString());
  EXPECT_EQ(text(QStringLiteral("SELECT QtyAdministered FROM STATION..tbNursePatientMedicines WHERE Requestnum = "
                                "'TA00000001'"))
                .toDouble(),
            5.5);
  // The new administration row stores the validated user as both the one who gave the dose and the
  // one who entered it.
  EXPECT_EQ(text(QStringLiteral("SELECT AdministeredBy || '|' || UserID || '|' || AdministeredOn FROM "
                                "STATION..tbNurseAdministeredMedicines WHERE Quantity = 2.5")),
            QStringLiteral("1001|1001|") + engine::StoreDateTime(QDateTime(QDate(2026, 5, 5), QTime(9, 15))));
}

TEST_F(AdministeredMedsTest, TheLastDoseFromTwoStationsIsGivenOnce) {
  frmAdministeredMeds& w = openFor();
  choose(w, 1);
  // Another station gives 4 of the 5 that remain after this window read them.
  auto other = station->connect();
  // Writes straight through another connection after this window has read the medicine, so the
  // window still believes 5 remain while only 1 does.
  other->Execute(
      QStringLiteral("Station..sp_Nurse_Save_Patient_AdministeredMedicines '900103','000104',4,"
                     "'TA00000001','05/05/2026 09:00:00 AM','1002','1002'"));
  w.txtQuantity->setText(QStringLiteral("2"));
  const QDateTime when = w.dtpADM->Value();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The window's own check passes 2 against its stale 5, so the refusal quoting the 1 that remains
  // can only come from the server.
  script().expectMessageContaining(QStringLiteral("Only 1 of request TA00000001 remains"),
                                   QStringLiteral("Notification"), vbInformation, vbOK);
  w.cmdOption[0]->click();
  EXPECT_TRUE(script().verifyDone());
  // Nothing written; the choice, quantity and time stay for a retry.
  EXPECT_EQ(text(QStringLiteral("SELECT QtyAdministered FROM STATION..tbNursePatientMedicines WHERE Requestnum = "
                                "'TA00000001'"))
                .toDouble(),
            7);
  EXPECT_EQ(
      text(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseAdministeredMedicines WHERE Requestnum = 'TA00000001'"))
          .toInt(),
      2);
  EXPECT_EQ(w.lblMed[4]->text(), QStringLiteral(" TA00000001"));
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("2"));
  EXPECT_EQ(w.dtpADM->Value(), when);
  // The server refuses 0 as well.
  EXPECT_THROW(other->Execute(QStringLiteral("Station..sp_Nurse_Save_Patient_AdministeredMedicines '900103','000104',"
                                             "0,'TA00000001','05/05/2026 09:00:00 AM','1002','1002'")),
               ado::Error);
}

TEST_F(AdministeredMedsTest, ASaveTheServerFailsLeavesNothingAndKeepsTheEntry) {
  frmAdministeredMeds& w = openFor();
  choose(w, 1);
  w.txtQuantity->setText(QStringLiteral("1"));
  // Makes the server fail with "disk full" after its UPDATE of the patient medicines table;
  // serverWell() lifts the failure once the click is done.
  failAfter("UPDATE", "STATION.tbNursePatientMedicines", "disk full");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.cmdOption[0]->click();
  serverWell();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  // One administration row and a QtyAdministered of 3 show that neither write of the failed save
  // remained.
  EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseAdministeredMedicines WHERE Requestnum = "
                                "'TA00000001'")),
            QStringLiteral("1"));
  EXPECT_EQ(text(QStringLiteral("SELECT QtyAdministered FROM STATION..tbNursePatientMedicines WHERE Requestnum = "
                                "'TA00000001'")),
            QStringLiteral("3"));
  // The chosen medicine and the typed quantity stay, so she can save again.
  EXPECT_EQ(w.lblMed[4]->text(), QStringLiteral(" TA00000001"));
  EXPECT_EQ(w.txtQuantity->text(), QStringLiteral("1"));
}

TEST_F(AdministeredMedsTest, AnOrderDateStoredBeforeTheAdmissionIsShownAsStored) {
  // The order date is set before the admission date that openFor uses.
  medicine("TA00000003", "000109", "CEFAZOLIN", "1 G IV", 1, 0, 0, QDateTime(QDate(2026, 4, 28), QTime(23, 0)));
  frmAdministeredMeds& w = openFor();
  ASSERT_EQ(w.mshflexList->TextMatrix(3, 6), QStringLiteral("TA00000003"));
  choose(w, 3);
  EXPECT_TRUE(w.chkOrder->isChecked());
  EXPECT_EQ(w.dtpOrder->Value(), QDateTime(QDate(2026, 4, 28), QTime(23, 0)));
  // The earliest allowed value is lowered to the stored date so the stored value can show
  // unchanged.
  EXPECT_EQ(w.dtpOrder->MinDate(), QDateTime(QDate(2026, 4, 28), QTime(23, 0)));
  // Ticked again by the nurse: back to the admission's bound.
  w.chkOrder->setChecked(false);
  w.chkOrder->setChecked(true);
  // Ticked again, the earliest allowed value is the admission date at midnight again.
  EXPECT_EQ(w.dtpOrder->MinDate(), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
}

TEST_F(AdministeredMedsTest, UpdateWithAndWithoutTheOrderDate) {
  startLog();
  frmAdministeredMeds& w = openFor();
  // Nothing chosen: a ticked box leaves Update off.
  w.chkFromPx->setChecked(true);
  // Ticking "from patient" enables its box, but with nothing chosen Update stays off.
  EXPECT_TRUE(w.txtRecievedFromPx->isEnabled());
  EXPECT_FALSE(w.cmdUpdate->isEnabled());
  w.chkFromPx->setChecked(false);

  // The order date ticked on a medicine without one: the picker starts at the admission.
  choose(w, 2);
  w.chkOrder->setChecked(true);
  EXPECT_TRUE(w.dtpOrder->isEnabled());
  EXPECT_EQ(w.dtpOrder->Value(), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
  w.dtpOrder->setValue(QDateTime(QDate(2026, 4, 20), QTime(8, 0)));
  // A value before the admission is held at the admission date.
  EXPECT_EQ(w.dtpOrder->Value().date(), QDate(2026, 5, 1)) << "nothing before the admission";
  w.dtpOrder->setValue(QDateTime(QDate(2026, 5, 4), QTime(21, 30)));
  EXPECT_TRUE(w.cmdUpdate->isEnabled());
  clearLog();
  const QString check = QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?");
  // The order-date check comes first; No ends the update with nothing sent.
  script().expectMessage(check, kMessage, forms::vbYesNo | forms::vbCritical, vbNo);
  w.cmdUpdate_Click();
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Update")).isEmpty());
  // The full sequence: the order-date check (Yes), the validation given up, the update question
  // (Yes), the validation again, then success.
  script().expectMessage(check, kMessage, forms::vbYesNo | forms::vbCritical, vbYes);
  giveUpValidation();
  script().expectMessage(kUpdateQuestion, kMessage, forms::vbYesNo | vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Medicine : ZOFRAN Successfully Updated!"), forms::AppTitle(), vbOK);
  w.cmdUpdate_Click();
  EXPECT_TRUE(script().verifyDone());
  // 0 goes for "from patient" because that box is unticked, followed by the typed order date and
  // the validated user.
  EXPECT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Update")),
            QStringList{QStringLiteral(
                "STATION..sp_Nurse_Update_PatientMedicines 'TA00000002',0,'05/04/2026 09:30:00 PM','1001'")});
  // After a successful update, the window resets: Update is off and chkOrder unticked until a
  // medicine is chosen again.
  EXPECT_FALSE(w.cmdUpdate->isEnabled());
  EXPECT_FALSE(w.chkOrder->isChecked());
  EXPECT_EQ(forms::ToDateTime(w.mshflexList->TextMatrix(2, 8)), QDateTime(QDate(2026, 5, 4), QTime(21, 30)));

  // Qty. From Patient ticked with 1, no order date: Null clears the stored one.
  choose(w, 2);
  // The date stored by the update above ticks chkOrder when ZOFRAN is chosen again.
  ASSERT_TRUE(w.chkOrder->isChecked());
  w.chkOrder->setChecked(false);
  w.chkFromPx->setChecked(true);
  w.txtRecievedFromPx->setText(QStringLiteral("1"));
  clearLog();
  // With chkOrder unticked, no order-date check is asked; only the validation and the success
  // message follow.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Medicine : ZOFRAN Successfully Updated!"), forms::AppTitle(), vbOK);
  w.cmdUpdate_Click();
  EXPECT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Update")),
            QStringList{QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines 'TA00000002',1,Null,'1001'")});
  EXPECT_EQ(w.mshflexList->TextMatrix(2, 7), QStringLiteral("1"));
  EXPECT_EQ(w.mshflexList->TextMatrix(2, 8), QString());

  // Unticked after typing 5: the stored quantity (1) is what goes.
  choose(w, 2);
  w.chkFromPx->setChecked(true);
  w.txtRecievedFromPx->setText(QStringLiteral("5"));
  // Unticking disables the box but keeps the typed 5 on screen.
  w.chkFromPx->setChecked(false);
  EXPECT_FALSE(w.txtRecievedFromPx->isEnabled());
  EXPECT_EQ(w.txtRecievedFromPx->text(), QStringLiteral("5"));
  // Ticked anew, the order date starts at the admission's midnight, which is what the statement
  // below begins with.
  w.chkOrder->setChecked(true);
  clearLog();
  script().expectMessage(check, kMessage, forms::vbYesNo | forms::vbCritical, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Medicine : ZOFRAN Successfully Updated!"), forms::AppTitle(), vbOK);
  w.cmdUpdate_Click();
  ASSERT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Update")).size(), 1);
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_Update"))
                  .first()
                  .startsWith(QStringLiteral(
                      "STATION..sp_Nurse_Update_PatientMedicines 'TA00000002',1,'05/01/2026 12:00:00 AM'")));
}

// The order date and the time given typed as she types them: a click on a
// field, then digits, or "a" or "p" on AM/PM. The order date takes nothing
// before the admission, the time given nothing after the window's loading;
// what she typed is what Update and Save send.
TEST_F(AdministeredMedsTest, TheOrderDateAndTheTimeGivenAreTypedByField) {
  startLog();
  frmAdministeredMeds& w = openFor();
  // The window must be active before keys typed into the pickers reach it.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  choose(w, 1);
  w.chkOrder->setChecked(false);
  // Clicks near the left edge of the check box, as she would, instead of setting it in code.
  QTest::mouseClick(w.chkOrder, Qt::LeftButton, {}, QPoint(4, w.chkOrder->height() / 2));
  ASSERT_TRUE(w.dtpOrder->isEnabled());
  ASSERT_EQ(w.dtpOrder->text(), "05/01/2026 12:00:00 AM");
  // As the table shows, field 0 is the month, 1 the day, 3 the hour, 4 the minute and 6 AM/PM. A
  // keystroke that would cross a bound leaves the value unchanged.
  const struct {
    controls::DatePicker* picker;
    int field;
    const char* keys;
    const char* shown;
  } typed[] = {
      {w.dtpOrder, 1, "4", "05/04/2026 12:00:00 AM"},
      {w.dtpOrder, 0, "04", "05/04/2026 12:00:00 AM"},  // before the admission
      {w.dtpOrder, 3, "9", "05/04/2026 09:00:00 AM"},
      {w.dtpOrder, 6, "p", "05/04/2026 09:00:00 PM"},
      {w.dtpOrder, 4, "30", "05/04/2026 09:30:00 PM"},
      {w.dtpADM, 3, "09", "05/05/2026 09:00:00 AM"},
      {w.dtpADM, 4, "15", "05/05/2026 09:15:00 AM"},
      {w.dtpADM, 3, "11", "05/05/2026 09:15:00 AM"},  // after the loading
      {w.dtpADM, 1, "06", "05/05/2026 09:15:00 AM"},
      {w.dtpADM, 6, "p", "05/05/2026 09:15:00 AM"},
      {w.dtpADM, 1, "04", "05/04/2026 09:15:00 AM"},
      {w.dtpADM, 6, "p", "05/04/2026 09:15:00 PM"},
  };
  // The rows run in order: the "p" on dtpADM is refused while the day is the loading day, since
  // 9:15 PM would be later than the loading, and accepted once the day is the one before.
  for (const auto& t : typed) {
    testsupport::TypeInField(t.picker, t.field, QString::fromLatin1(t.keys));
    EXPECT_EQ(t.picker->text(), QLatin1String(t.shown)) << t.picker->objectName().toStdString() << " " << t.keys;
  }

  clearLog();
  w.txtQuantity->setText(QStringLiteral("1"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Data successfully saved!"), forms::AppTitle(), vbInformation, vbOK);
  QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
  EXPECT_TRUE(script().verifyDone());
  // The time she typed by field is what Save sends.
  EXPECT_EQ(sent(QStringLiteral("Station..sp_Nurse_Save")),
            QStringList{QStringLiteral("Station..sp_Nurse_Save_Patient_AdministeredMedicines '900103','000104',1,"
                                       "'TA00000001','05/04/2026 09:15:00 PM','1001','1001'")});

  // The order date of the other medicine, typed and updated.
  choose(w, 2);
  QTest::mouseClick(w.chkOrder, Qt::LeftButton, {}, QPoint(4, w.chkOrder->height() / 2));
  ASSERT_TRUE(w.chkOrder->isChecked());
  // Day 03 and hour 7 typed on ZOFRAN's order date, which started at the admission's midnight.
  testsupport::TypeInField(w.dtpOrder, 1, QStringLiteral("03"));
  testsupport::TypeInField(w.dtpOrder, 3, QStringLiteral("7"));
  EXPECT_EQ(w.dtpOrder->text(), "05/03/2026 07:00:00 AM");
  clearLog();
  script().expectMessage(QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?"), kMessage,
                         forms::vbYesNo | forms::vbCritical, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(QStringLiteral("Medicine : ZOFRAN Successfully Updated!"), forms::AppTitle(), vbOK);
  QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(sent(QStringLiteral("STATION..sp_Nurse_Update")),
            QStringList{QStringLiteral(
                "STATION..sp_Nurse_Update_PatientMedicines 'TA00000002',0,'05/03/2026 07:00:00 AM','1001'")});
}

// Another nurse stores what the patient brought, or the order date, of the
// medicine chosen here while this nurse validates her update of the other
// fact: Update writes both back, so it writes nothing, says who stored what
// she did not see, and keeps what she entered. Chosen again, the medicine
// shows what is stored and her update goes.
TEST_F(AdministeredMedsTest, AnUpdateWritesNothingBackOverWhatAnotherNurseStoredMeanwhile) {
  struct Case {
    const char* what;
    const char* other;  // the other workstation's update of TA00000001
    double fromPatient;
    QDateTime ordered;  // what the server holds afterwards
  };
  const QDateTime stored(QDate(2026, 5, 2), QTime(8, 30));
  const Case cases[] = {
      {"she dates the order while the other enters what the patient brought",
       "STATION..sp_Nurse_Update_PatientMedicines 'TA00000001',4,'05/02/2026 08:30:00 AM','2001'", 4, stored},
      {"she enters what the patient brought while the other dates the order",
       "STATION..sp_Nurse_Update_PatientMedicines 'TA00000001',2,'05/04/2026 06:00:00 AM','2001'", 2,
       QDateTime(QDate(2026, 5, 4), QTime(6, 0))},
  };
  const QString refusal =
      QStringLiteral("The medicine TORADOL (request TA00000001) was changed at another workstation by %1 (2001) on "
                     "05/05/2026 10:00:00 AM since it was opened here. Nothing was updated: what you entered is still "
                     "on screen. Choose the medicine in the list again to see it as it is stored now.")
          .arg(text(QStringLiteral(
              "SELECT LastName || ', ' || FirstName FROM STATION..tbNurseUsers WHERE EmployeeID = '2001'")));
  const QString check = QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?");
  const QString updated = QStringLiteral("Medicine : TORADOL Successfully Updated!");
  // Reads back the stored "from patient" quantity and order date of TA00000001 as a pair.
  auto held = [this] {
    return std::make_pair(
        text(QStringLiteral("SELECT QtyFromPatient FROM STATION..tbNursePatientMedicines WHERE Requestnum = "
                            "'TA00000001'"))
            .toDouble(),
        forms::ToDateTime(text(
            QStringLiteral("SELECT OrderDate FROM STATION..tbNursePatientMedicines WHERE Requestnum = 'TA00000001'"))));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the stored row before each case, since the case before it changed that row.
    exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET QtyFromPatient = 2, OrderDate = ? "
                        "WHERE Requestnum = 'TA00000001'"),
         {engine::StoreDateTime(stored)});
    frmAdministeredMeds& w = openFor();
    choose(w, 1);
    ASSERT_TRUE(w.chkOrder->isChecked());
    // A case whose other workstation sets "from patient" to something other than 2 is the one
    // where she changes the order date; otherwise she changes "from patient".
    const bool datesTheOrder = c.fromPatient != 2;
    if (datesTheOrder) {
      w.dtpOrder->setValue(QDateTime(QDate(2026, 5, 3), QTime(7, 0)));
    } else {
      w.chkFromPx->setChecked(true);
      w.txtRecievedFromPx->setText(QStringLiteral("3"));
    }
    const QDateTime typedOrder = w.dtpOrder->Value();
    script().expectMessage(check, kMessage, forms::vbYesNo | forms::vbCritical, vbYes);
    // Runs the other workstation's statement while she validates, after the window read the
    // medicine, so her update would overwrite what she never saw.
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"),
                                          QString::fromLatin1(c.other));
    script().expectMessage(refusal, QStringLiteral("Notification"), vbInformation, vbOK);
    w.cmdUpdate->click();
    EXPECT_TRUE(script().verifyDone());
    // Both of the other nurse's values stand, since Update writes both fields back and therefore
    // wrote nothing.
    EXPECT_EQ(held(), std::make_pair(c.fromPatient, c.ordered)) << "the other nurse's values stand";
    // What she entered stays, the medicine still chosen; the list holds what is stored.
    EXPECT_EQ(w.lblMed[4]->text(), QStringLiteral(" TA00000001"));
    EXPECT_EQ(w.dtpOrder->Value(), typedOrder);
    // The field she did not touch still shows what was read when she chose the medicine (2), not
    // what the other nurse stored.
    EXPECT_EQ(w.txtRecievedFromPx->text(), datesTheOrder ? QStringLiteral("2") : QStringLiteral("3"));
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    // The list is read again and shows the stored values, although her entries stay in the fields.
    EXPECT_EQ(w.mshflexList->TextMatrix(1, 7), forms::VbText(c.fromPatient));
    EXPECT_EQ(forms::ToDateTime(w.mshflexList->TextMatrix(1, 8)), c.ordered);

    // Chosen again: what is stored shows, and her update of it goes.
    choose(w, 1);
    EXPECT_EQ(w.txtRecievedFromPx->text(), forms::VbText(c.fromPatient));
    EXPECT_EQ(w.dtpOrder->Value(), c.ordered);
    w.chkFromPx->setChecked(true);
    w.txtRecievedFromPx->setText(QStringLiteral("1"));
    script().expectMessage(check, kMessage, forms::vbYesNo | forms::vbCritical, vbYes);
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    script().expectMessage(updated, forms::AppTitle(), vbOK);
    w.cmdUpdate->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(held(), std::make_pair(1.0, c.ordered));
    // Each case unloads the window, so the next one opens a fresh load.
    forms::Unload(&w);
    forms::FlushUnloaded();
  }
}

TEST_F(AdministeredMedsTest, PickersUserSearchAndTheNotebook) {
  frmAdministeredMeds& w = openFor();
  // The time given starts at, and may not go past, the clock's time when the window loaded;
  // earlier values are accepted.
  EXPECT_EQ(w.dtpADM->Value(), kNow);
  EXPECT_EQ(w.dtpADM->MaxDate(), kNow);
  w.dtpADM->setValue(kNow.addSecs(3600));
  EXPECT_EQ(w.dtpADM->Value(), kNow) << "no later than the time the window was loaded";
  w.dtpADM->setValue(kNow.addDays(-2));
  EXPECT_EQ(w.dtpADM->Value(), kNow.addDays(-2));
  EXPECT_EQ(w.dtpADM->displayFormat(), controls::PickerFormatToQt(QStringLiteral("MM/dd/yyyy hh:mm:ss tt")));

  // The user search only shows whom the nurse picked.
  script().onModal(QStringLiteral("frmUser"), [](QWidget& u) {
    g::SelectedUserCode = QStringLiteral("1002");
    g::SelectedUserName = QStringLiteral("REYES, ANA");
    u.close();
  });
  w.cmdUserSearch->click();
  EXPECT_EQ(w.lblInfo[2]->text(), QStringLiteral(" REYES, ANA"));
  // A search closed without a new pick leaves the label empty, although the globals still hold the
  // previous pick.
  script().onModal(QStringLiteral("frmUser"), [](QWidget& u) { u.close(); });
  w.cmdUserSearch->click();
  EXPECT_EQ(w.lblInfo[2]->text(), QString());

  // Page 0 chosen again reloads the window and forgets the choice.
  choose(w, 1);
  // The clock is moved on, so the reload by tab 0 must move the latest allowed time with it.
  engine::Clock::set(kNow.addSecs(600));
  w.tabAdministered_Click();
  EXPECT_EQ(w.lblMed[5]->text(), QString());
  EXPECT_EQ(w.tabAdministered->tabText(0), QString());
  EXPECT_EQ(w.dtpADM->MaxDate(), kNow.addSecs(600));
  // The reload clears what is shown but keeps the Chosen* fields at their last values.
  EXPECT_EQ(w.ChosenRequestNum, QStringLiteral("TA00000001")) << "the fields keep their last values";
}

TEST_F(AdministeredMedsTest, TheChartOpensItForItsPatientOnly) {
  // Registers the pharmacy windows so the chart's button can open this one.
  pharmacy::RegisterWindows();
  medicine("TB00000001", "000111", "BENADRYL", "50 MG IV ONCE", 1, 0, 0, {}, QStringLiteral("900101"));
  frmFinal& chart = open(QStringLiteral("900101"));
  QStringList seen;
  script().onModal(QStringLiteral("frmAdministeredMeds"), [&](QWidget& m) {
    auto& w = static_cast<frmAdministeredMeds&>(m);
    // Collects the request number in column 6 of every listed row while the window is modal, then
    // leaves through Exit.
    for (int r = 1; r < w.mshflexList->Rows(); ++r) seen << w.mshflexList->TextMatrix(r, 6);
    EXPECT_EQ(w.AdmissionNumber.trimmed(), QStringLiteral("900101"));
    w.cmdOption[1]->click();
  });
  chart::cmdNextPatient_Click(chart, 9);
  forms::FlushUnloaded();
  EXPECT_TRUE(script().verifyDone());
  // Its own medicines: the one stated here beside those the demo's pharmacy issued it.
  EXPECT_TRUE(seen.contains(QStringLiteral("TB00000001")));
  // Each listed request must belong to the chart's admission, the one seeded here and any from the
  // demo data alike.
  for (const QString& request : seen)
    EXPECT_EQ(
        text(QStringLiteral("SELECT IDNum FROM STATION..tbNursePatientMedicines WHERE Requestnum = ?"), {request}),
        QStringLiteral("900101"))
        << request.toStdString();
  EXPECT_FALSE(forms::Form<frmAdministeredMeds>::loaded()) << "Exit unloads it";
  // Opened again for another patient: only that patient's medicines.
  frmAdministeredMeds& again = openFor();
  EXPECT_EQ(again.mshflexList->TextMatrix(1, 6), QStringLiteral("TA00000001"));
  EXPECT_EQ(again.lblMed[4]->text(), QString());
  // Clears the chart's opener records so the chart's opening does not carry into the tests that
  // follow.
  forms::ClearOpeners();
}

TEST_F(AdministeredMedsTest, TheMedicationSheetShowsEveryMedicineAndDose) {
  frmAdministeredMeds& w = openFor();
  QString printed;
  script().onModal(QStringLiteral("frmReportMedicationsheet"), [&](QWidget& v) {
    // The sheet opens as a core::ReportWindow; its report is rendered to text for the checks
    // below.
    auto& viewer = static_cast<core::ReportWindow&>(v);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Medication Sheet"));
    report::ReportPtr r = viewer.report();
    ASSERT_TRUE(r);
    printed = r->renderText();
    const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
    // A PDF is also written only when RRS_REPORT_PDF_DIR is set, so the sheet can be viewed by
    // eye.
    if (!pdfDir.isEmpty()) r->renderPdf(pdfDir + QStringLiteral("/Medication_Sheet.pdf"));
    v.close();
  });
  clearLog();
  w.cmdPrintMedsSheet->click();
  EXPECT_TRUE(script().verifyDone());
  // The sheet must hold each medicine with its dosage, the dose given, the nurse's stored name,
  // the figures with two decimals, the order date and the hospital's name.
  for (const QString& expected : {QStringLiteral("MEDICATION SHEET"), QStringLiteral("TORADOL (30 MG IV Q8H)"),
                                  QStringLiteral("ZOFRAN (4 MG IV PRN)"), QStringLiteral("05/02/2026 10:00 AM"),
                                  nurseName(), QStringLiteral("Requested: 10.00"), QStringLiteral("From patient: 2.00"),
                                  QStringLiteral("Ordered: 05/02/2026 08:30 AM"), g::HospitalName})
    EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
  EXPECT_FALSE(printed.contains(QStringLiteral("BENADRYL"))) << "another admission's medicine";
}

// The medicine she chose is found again by its request as the list is read
// again after a refused update; removed meanwhile, it is chosen no more:
// its figures go and Update is off, what she typed stays.
TEST_F(AdministeredMedsTest, AMedicineRemovedWhileSheUpdatesIsChosenNoMore) {
  frmAdministeredMeds& w = openFor();
  choose(w, 1);
  ASSERT_EQ(w.lblMed[4]->text(), QStringLiteral(" TA00000001"));
  w.chkFromPx->setChecked(true);
  w.txtRecievedFromPx->setText(QStringLiteral("3"));
  ASSERT_TRUE(w.cmdUpdate->isEnabled());
  ASSERT_TRUE(w.chkOrder->isChecked());
  script().expectMessage(QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?"), kMessage,
                         forms::vbYesNo | forms::vbCritical, vbYes);
  // The medicine is deleted while she validates, so the update finds no row to write.
  validateWhileAnotherWorkstationWrites(
      QStringLiteral("1001"), QStringLiteral("nurse"),
      QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE Requestnum = 'TA00000001'"));
  script().expectMessageContaining(QStringLiteral("The medicine TORADOL (request TA00000001) was removed"),
                                   QStringLiteral("Notification"), vbOK);
  w.cmdUpdate->click();
  EXPECT_TRUE(script().verifyDone());
  // The list, read again, now starts with the other medicine.
  ASSERT_EQ(w.mshflexList->TextMatrix(1, 6), QStringLiteral("TA00000002"));
  // lblMed[4] to lblMed[7], the chosen medicine's figures, are all emptied.
  for (int i = 4; i <= 7; ++i) EXPECT_EQ(w.lblMed[i]->text(), QString()) << i;
  EXPECT_FALSE(w.cmdUpdate->isEnabled());
  // Her typed quantity stays although nothing is chosen.
  EXPECT_EQ(w.txtRecievedFromPx->text(), QStringLiteral("3"));
  EXPECT_EQ(w.mshflexMeds->TextMatrix(1, 1), QString()) << "its postings are not shown for another medicine";
}

}  // namespace
}  // namespace administered_test

// The receivable window's posting of late charges: the refusals in order, the
// save of service, medicine and oxygen lines for an in-patient and a visit
// (what is sent and what the server then holds), a failure rolled back whole,
// the slip, and Delete and Refresh.

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "chargeentry/chargeentrygrid.h"
#include "late_fixture.h"
#include "platform/controls/grideditor.h"
#include "support/workstation.h"

namespace lateposting_test {
namespace {

using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
using receivabletest::LateTest;
namespace g = modGlobals;
namespace col = charges::col;

// Caption the window gives its notices; `expect()` takes it as its second argument, after the
// message text.
const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
// The question asked once every line check has passed; No ends the save before any user is
// validated, as the "No to the question" case shows.
const QString kVerify = QStringLiteral(
    "Please verify that the item(s) entered are true and correct. Especially the Department Code and the Item Code "
    "of the Procedure/Item.\n\rDo you want to proceed in saving this charge(s)?");
// Asked when the user validation is given up; Yes goes back to the validation and No ends the
// save, with nothing written.
const QString kGiveUp =
    QStringLiteral("Selected charge(s) will not be saved! \r\nAre you sure you want to save this Charge(s)?");

// A line as the entry steps leave it: department, code, description, quantity, unit price, location, flag, readings, tank.
struct Line {
  // Every field is a pointer to a literal; `fill()` reads all of them as Latin-1 except the
  // description, which it reads as UTF-8.
  const char* dept;
  const char* code;
  const char* description;
  const char* quantity;
  const char* price;
  // The trailing fields default to empty, so most lines name only the first five; the medicine
  // lines give a location such as "20" here.
  const char* location = "";
  // The visit's oxygen lines carry "1" or "0" here, and only the line with "1" also gives readings
  // and a tank.
  const char* flag = "";
  const char* initial = "";
  const char* last = "";
  const char* tank = "";
};

// Adds to `LateTest` the filling of the entry grid, a read of the slip counter and a filter of the
// statement log down to the writes a save can make.
class LatePostingTest : public LateTest {
 protected:
  void SetUp() override {
    // The base setup runs first, so the counter row it provides is already there when this update
    // moves it.
    LateTest::SetUp();
    // Numbers past every slip of the demo rows unless a test says otherwise.
    exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 900001"));
  }
  // The grid holding the lines, and the trailing blank line when `trailing`.
  void fill(std::initializer_list<Line> lines, bool trailing = true) {
    // Each call starts from `InitEntryGrid`, so a test can refill the grid between saves and the
    // new lines always begin at row 1.
    frmRecievable& w = window();
    charges::ChargeEntryGrid& e = w.Entry();
    e.InitEntryGrid();
    // Row 0 is the header, the lines take rows 1 to n and the blank takes n + 1; two lines with
    // the blank give 4 rows, as the Delete test checks.
    w.mshflexEntry->setRows(int(lines.size()) + (trailing ? 2 : 1));
    int r = 1;
    for (const Line& l : lines) {
      // The line number is written straight to the grid; every other cell goes through `SetCell`.
      w.mshflexEntry->setTextMatrix(r, col::Number, QString::number(r));
      // The amount is quantity times price through `Val`; for "2" and "365" it is 730.
      const double amount = forms::Val(QString::fromLatin1(l.quantity)) * forms::Val(QString::fromLatin1(l.price));
      const QString price = QString::fromLatin1(l.price);
      // A line with no price gets an empty amount rather than 0; the refusals test relies on such
      // a line being reported as not complete.
      const std::pair<int, QString> cells[] = {
          {col::Dept, QString::fromLatin1(l.dept)},
          {col::Code, QString::fromLatin1(l.code)},
          {col::Description, QString::fromUtf8(l.description)},
          {col::Quantity, QString::fromLatin1(l.quantity)},
          {col::UnitPrice, price},
          {col::Amount, *l.price ? ado::Number(amount) : QString()},
          {col::ItemRate, price},
          {col::Location, QString::fromLatin1(l.location)},
          {col::Flag, QString::fromLatin1(l.flag)},
          {col::InitialReading, QString::fromLatin1(l.initial)},
          {col::LastReading, QString::fromLatin1(l.last)},
          {col::Tank, QString::fromLatin1(l.tank)},
      };
      // `SetCell` is the entry grid's own setter, so the cells are held where the window's checks
      // and save read them.
      for (const auto& [c, v] : cells) e.SetCell(r, c, v);
      ++r;
    }
    // The trailing blank row carries only its number.
    if (trailing) w.mshflexEntry->setTextMatrix(r, col::Number, QString::number(r));
  }
  // Reads the single counter row; a save that draws number N leaves it at N + 1, so drawing 100153
  // leaves 100154.
  int counter() { return scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(); }
  // Keeps only the statements that match these six write markers, so an empty list means a click
  // wrote nothing.
  QStringList writes() {
    return named({"Drug_AppendStockCard", "Update INVENTORY..tbInvStockcard Set PackageID", "sp_RR_SaveChargePrint",
                  "Nurse_AppendCharging", "Set LateCharges = 0", "sp_Save_Oxygen_Monitoring"});
  }
};

// Each case scripts its dialogs, clicks Save and checks that the script was used up and that no
// write went out; the cases follow the order of the window's checks.
TEST_F(LatePostingTest, RefusalsInOrderWriteNothing) {
  startLog();
  // The in-patient of the demo rows; its late flag is kept in `PATIENT_DATA..tbPatient`.
  frmRecievable& w = openFor(QStringLiteral("900552"));
  const int before = counter();
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"a blank grid",
       [&] {
         // No lines, with the blank: the grid is just the header and one empty row.
         fill({}, true);
         expect(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), QString(), vbExclamation);
       }},
      {"a description without quantity",
       [&] {
         // A description with no quantity and no price.
         fill({{"RR", "RR01", "RECOVERY ROOM USE", "", ""}});
         expect(QStringLiteral("Please enter quantity to request for RECOVERY ROOM USE."), kNotification,
                vbInformation);
       }},
      {"no description",
       [&] {
         // A department with no code and no description.
         fill({{"RR", "", "", "", ""}});
         expect(QStringLiteral("Can't save a blank data! Please enter charges first."), kNotification, vbExclamation);
       }},
      {"an incomplete line named",
       [&] {
         fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}, {"RR", "RR04", "CARDIAC MONITORING", "1", ""}});
         expect(QStringLiteral("These lines are not complete: line 2 (CARDIAC MONITORING)"), kNotification,
                vbExclamation);
       }},
      {"No to the question",
       [&] {
         fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}});
         // No here ends the save, so no validation is scripted.
         expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbNo);
       }},
      {"the validation given up, then Yes, then given up and No",
       [&] {
         fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}});
         expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
         // Gives up the user validation, which brings up `kGiveUp`; Yes to it leads back to the
         // validation.
         giveUp();
         expect(kGiveUp, kMessage, vbInformation, vbYes);
         giveUp();
         expect(kGiveUp, kMessage, vbInformation, vbNo);
       }},
      {"a user without right 13",
       [&] {
         fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}});
         expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
         // A user whose rights lack right 13 is refused, and the window then asks `kGiveUp` as
         // though the validation had been given up.
         validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
         expect(QStringLiteral("Sorry, you don't have access right for Receivable Entry."), kMessage, vbExclamation);
         expect(kGiveUp, kMessage, vbInformation, vbNo);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log before each case means `writes()` sees only that case's click.
    clearLog();
    c.arrange();
    // Button 0 is Save.
    w.Command1(0)->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(writes(), QStringList());
  }
  // No refusal drew a number from the counter.
  EXPECT_EQ(counter(), before);
  // The lines typed stay.
  EXPECT_EQ(w.Entry().Cell(1, col::Code), QStringLiteral("RR01"));
}

TEST_F(LatePostingTest, OneCompleteLineWithoutTheBlankLineIsPostedAndTheFlagCleared) {
  startLog();
  frmRecievable& w = openFor(QStringLiteral("900552"));
  // The patient starts flagged, and a successful save must clear the flag.
  ASSERT_EQ(text(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = '900552'")),
            QStringLiteral("True"));
  // Slips are printed and `RRNoPreprinted` is set, so the blank form is shown without the
  // pre-printed question; `LoadSettings` rereads both settings.
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 1"));
  g::LoadSettings();
  // The next three numbers carry postings already: they are skipped.
  exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 100150"));
  // There is no trailing blank line; the one complete line must still be posted.
  fill({{"RR", "RR01", "PATIENT'S RECOVERY ROOM USE", "1", "2500"}}, false);
  clearLog();
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  // The counter's 100150 and the two numbers after it already have postings, so 100153 is drawn,
  // written as C + number + R.
  const QString slip = QStringLiteral("C100153R");
  EXPECT_EQ(counter(), 100154);
  // A lone service line sends one charge and one flag reset: no stock card, no print record and no
  // oxygen row.
  EXPECT_EQ(writes(), (QStringList{"Nurse_AppendCharging", "Set LateCharges = 0"}));
  const QString posted = statement("Nurse_AppendCharging");
  // Only the head and the tail of the statement are checked, not the values between them.
  EXPECT_TRUE(posted.startsWith(QStringLiteral("STATION..Nurse_AppendCharging '900552','900552','RR01','2500','1','")))
      << posted.toStdString();
  // The quote in the description is doubled as in an SQL literal; the room and the slip number sit
  // near the end.
  EXPECT_TRUE(posted.endsWith(QStringLiteral("','RR','X','1001','PATIENT''S RECOVERY ROOM USE','I','D','%1','NIC',' ',"
                                             "'%2','','',''")
                                  .arg(w.txtRoom->text(), slip)))
      << posted.toStdString();
  EXPECT_EQ(text(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = '900552'")),
            QStringLiteral("False"));
  // The bill row is found by the slip number and keeps the description's quote as typed.
  EXPECT_EQ(text(QStringLiteral("SELECT Description FROM BILLING..tbBillDailyBill WHERE RefNum = ?"), {slip}),
            QStringLiteral("PATIENT'S RECOVERY ROOM USE"));
  // The window starts afresh, the list shows the line, the slip is on show.
  EXPECT_FALSE(w.Entry().QualifiedRow(1));
  EXPECT_TRUE(w.Command1(0)->isEnabled());
  EXPECT_FALSE(g::ChargeSlipReady);
  // The list holds the header and the one posted line.
  ASSERT_EQ(w.mshflexList->Rows(), 2);
  EXPECT_EQ(w.mshflexList->TextMatrix(1, charges::listcol::Slip), slip);
  // Each shown report reads as template, title and then its values joined by '|'.
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Charge_Slip_BlankForm.RPT | Print ChargeSlip | %1|").arg(slip)))
      << shown[0].toStdString();
  // Everything after the second " | " is the slip's 16 values.
  const QStringList values = shown[0].section(QStringLiteral(" | "), 2).split(QLatin1Char('|'));
  ASSERT_EQ(values.size(), 16);
  EXPECT_EQ(values[4], w.Patient.Membership);
  EXPECT_EQ(values[5], w.Patient.Company);
  EXPECT_EQ(values[11], w.Patient.ADMType);
  EXPECT_EQ(values[15], QStringLiteral("ORIGINAL COPY"));
  // Value 13 is value 12 with the validating user's ID in brackets in front of it.
  EXPECT_EQ(values[13], QStringLiteral("(1001) ") + values[12]);

  // A second save for the same patient names him the same way.
  closeViewers();
  fill({{"RR", "RR04", "CARDIAC MONITORING", "1", "800"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  const QStringList again = shownReports();
  ASSERT_EQ(again.size(), 1);
  const QStringList second = again[0].section(QStringLiteral(" | "), 2).split(QLatin1Char('|'));
  // Value 8 is the time of the save: the two saves may fall in different seconds.
  EXPECT_EQ(second.mid(1, 7), values.mid(1, 7));
  // The admission type is the same on both slips.
  EXPECT_EQ(second[11], values[11]);
  // The list now holds two posted lines under the header.
  EXPECT_EQ(w.mshflexList->Rows(), 3);
}

TEST_F(LatePostingTest, AVisitsMedicineOxygenAndServiceLinesUnderOneNumber) {
  startLog();
  // A visit: its flag is kept in `tbOutPatient` and its stock rows carry 'O'.
  frmRecievable& w = openFor(QStringLiteral("900556B"));
  // A real tank number is used when the oxygen table has one; otherwise T1 stays.
  const QString tank = text(QStringLiteral("SELECT TankNum FROM INVENTORY..tbCSROxygen ORDER BY TankNum"));
  // Medicine at location 20, an oxygen line with readings and a tank, an oxygen line flagged "0",
  // a room line and a doctor's fee.
  fill({{"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "2", "365", "20"},
        {"OX", "OX01", "OXYGEN PER HOUR", "3", "150", "", "1", "2000", "1400", "T1"},
        {"OX", "OX01", "OXYGEN PER HOUR", "1", "150", "", "0"},
        {"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"},
        {"MD", "D0001", "PROFESSIONAL FEE, RECOVERY ROOM VISIT", "1", "1500"}});
  w.Entry().SetCell(2, col::Tank, tank.isEmpty() ? QStringLiteral("T1") : tank);
  const int before = counter();
  // All five lines share one number, the counter's current value, drawn once.
  const QString slip = QStringLiteral("C%1R").arg(before);
  clearLog();
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  // The medicine goes first (stock card, package update, charge print); each line's charge is then
  // followed by a flag reset, and the oxygen monitoring row is sent once, after the first oxygen
  // line.
  EXPECT_EQ(writes(), (QStringList{"Drug_AppendStockCard", "Update INVENTORY..tbInvStockcard Set PackageID",
                                   "sp_RR_SaveChargePrint", "Set LateCharges = 0", "Nurse_AppendCharging",
                                   "Set LateCharges = 0", "sp_Save_Oxygen_Monitoring", "Nurse_AppendCharging",
                                   "Set LateCharges = 0", "Nurse_AppendCharging", "Set LateCharges = 0",
                                   "Nurse_AppendCharging", "Set LateCharges = 0"}));
  EXPECT_EQ(counter(), before + 1);
  // The visit's stock card is written with patient type 'O'.
  EXPECT_TRUE(statement("Drug_AppendStockCard").contains(QStringLiteral(",'O',NULL,NULL,NULL,0")));
  EXPECT_TRUE(statement("Set LateCharges = 0").contains(QStringLiteral("Patient_Data..tbOutPatient")));
  EXPECT_EQ(text(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '900556B'")),
            QStringLiteral("False"));
  // Four of the five lines reach the visit bill table under the slip.
  EXPECT_EQ(conn->Execute(QStringLiteral("SELECT count(*) FROM BILLING..tbBillOPDailyOut WHERE RefNum = ?"), {slip})
                ->Fields(0)
                .Value()
                .toInt(),
            4);
  // The medicine's quantity of 2 is stored as 2.0, with type O.
  EXPECT_EQ(conn->Execute(QStringLiteral("SELECT Quantity || ':' || PatientType FROM INVENTORY..tbInvStockcard WHERE "
                                         "Refnum = ? AND IDNum = '900556B'"),
                          {slip})
                ->Fields(0)
                .Value()
                .toString(),
            QStringLiteral("2.0:O"));
  // The print table holds a row for every line, although `sp_RR_SaveChargePrint` is logged only
  // once.
  EXPECT_EQ(conn->Execute(QStringLiteral("SELECT count(*) FROM STATION..tbRRChargePrint WHERE ChargeSlip = ?"), {slip})
                ->Fields(0)
                .Value()
                .toInt(),
            5);
  // The doctor's fee is booked under revenue MD at 1 × 1500.
  EXPECT_EQ(text(QStringLiteral("SELECT RevenueID || ':' || Amount FROM BILLING..tbBillOPDailyOut WHERE ItemID = "
                                "'D0001' AND RefNum = ?"),
                 {slip}),
            QStringLiteral("MD:1500"));
  // The flagged oxygen line's readings, 2000 and 1400, go with its quantity of 3.
  EXPECT_TRUE(statement("sp_Save_Oxygen_Monitoring").contains(QStringLiteral(",2000,1400,'3',")))
      << statement("sp_Save_Oxygen_Monitoring").toStdString();
}

TEST_F(LatePostingTest, AFailureOnALaterLineLeavesNothingAndARetryPostsOnce) {
  frmRecievable& w = openFor(QStringLiteral("900552"));
  fill({{"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "1", "365", "20"}, {"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}});
  const int before = counter();
  // Writes to the daily bill fail with "disk full", after earlier writes of the same save have
  // gone out.
  failOn("BILLING.tbBillDailyBill", "disk full");
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  // Lifts the failure before the retry.
  serverWell();
  EXPECT_TRUE(reported.contains(QStringLiteral("disk full"))) << reported.toStdString();
  // The transaction level was back at 0 when the error was shown, so the rollback came before the
  // message.
  EXPECT_EQ(levelWhenReported, 0);
  // The drawn number is rolled back along with everything else.
  EXPECT_EQ(counter(), before);
  // No stock card remains for the medicine, although it is written first.
  EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '900552'")),
            QStringLiteral("0"));
  EXPECT_EQ(text(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = '900552'")),
            QStringLiteral("True"));
  // The window is left ready for a retry: Save is enabled, the flag is off and the lines are kept.
  EXPECT_TRUE(w.Command1(0)->isEnabled());
  EXPECT_FALSE(g::ChargeSlipReady);
  EXPECT_EQ(w.Entry().Cell(2, col::Code), QStringLiteral("RR01"));

  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  // The retry draws exactly one number and writes one stock card.
  EXPECT_EQ(counter(), before + 1);
  EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '900552'")),
            QStringLiteral("1"));
  // Both lines are listed under the header.
  EXPECT_EQ(w.mshflexList->Rows(), 3);
  EXPECT_EQ(shownReports(), QStringList()) << "no slip where slips are not printed";

  // Without a counter row nothing can be drawn: the save is refused and the lines stay.
  exec(QStringLiteral("DELETE FROM STATION..tbRRChargeSlip"));
  fill({{"RR", "RR04", "CARDIAC MONITORING", "1", "800"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The refusal comes only after the question and the validation have both been answered.
  expect(QStringLiteral("No charge slip number can be drawn: the station has no charge slip counter. Nothing was "
                        "saved."),
         kNotification, vbExclamation);
  w.Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(w.Entry().Cell(1, col::Code), QStringLiteral("RR04"));
  // Nothing of the refused save reached the bill.
  EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE ItemID = 'RR04' AND IDNum = "
                                "'900552'")),
            QStringLiteral("0"));
}

TEST_F(LatePostingTest, DeleteRemovesOrClearsAndRefreshReloads) {
  startLog();
  frmRecievable& w = openFor(QStringLiteral("900552"));
  fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}, {"RR", "RR04", "CARDIAC MONITORING", "1", "800"}});
  // Row 3 is the trailing blank line.
  w.mshflexEntry->setRow(3);
  expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), QStringLiteral("MESSAGE"),
         vbInformation);
  // Button 4 is Delete.
  w.Command1(4)->click();
  w.mshflexEntry->setRow(1);
  expect(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("MESSAGE"), vbQuestion, vbNo);
  w.Command1(4)->click();
  // Answering No keeps all four rows.
  EXPECT_EQ(w.mshflexEntry->Rows(), 4);
  expect(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("MESSAGE"), vbQuestion, vbYes);
  w.Command1(4)->click();
  EXPECT_TRUE(script().verifyDone());
  ASSERT_EQ(w.mshflexEntry->Rows(), 3);
  EXPECT_EQ(w.Entry().Cell(1, col::Code), QStringLiteral("RR04"));
  // After the delete the remaining rows are renumbered from 1.
  EXPECT_EQ(w.mshflexEntry->TextMatrix(2, col::Number), QStringLiteral("2"));
  // The last line of a grid of one is cleared.
  fill({{"RR", "RR04", "CARDIAC MONITORING", "1", "800"}}, false);
  w.mshflexEntry->setRow(1);
  expect(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("MESSAGE"), vbQuestion, vbYes);
  w.Command1(4)->click();
  // The grid keeps the header and one emptied row.
  EXPECT_EQ(w.mshflexEntry->Rows(), 2);
  EXPECT_FALSE(w.Entry().QualifiedRow(1));

  clearLog();
  // Button 5 is Refresh; it reloads the list by patient ID, given twice, and department RR.
  w.Command1(5)->click();
  EXPECT_EQ(statements().last(), QStringLiteral("STATION..List_All_RRCharges '900552','900552','RR'"));
}

TEST_F(LatePostingTest, APackageLineAndTheItemsLeftOutOfIt) {
  frmRecievable& w = openFor(QStringLiteral("900552"));
  // The table is emptied so that the single row checked later belongs to this save.
  exec(QStringLiteral("DELETE FROM STATION..tbRRPackageItemUnused"));
  // View Packages: the picker on the entry grid and the hidden grid, then the last line's department.
  script().onModal(QStringLiteral("frmListPackage"), [](QWidget& picker) { picker.hide(); });
  // Button 1 is View Packages.
  w.Command1(1)->click();
  EXPECT_TRUE(script().verifyDone());
  // The cursor ends on the last row, the trailing blank, in the department column.
  EXPECT_EQ(w.mshflexEntry->Row(), w.mshflexEntry->Rows() - 1);
  EXPECT_EQ(w.mshflexEntry->Col(), col::Dept);

  fill({{"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "1", "365", "20"}});
  // Marks the medicine line as part of package RRP01.
  w.Entry().SetCell(1, col::Package, QStringLiteral("RRP01"));
  // The hidden grid as a picker would leave it: an item of the package not charged.
  controls::FlexGrid& items = *w.mshflexPackageItems;
  items.Clear();
  items.setCols(16);
  items.setRows(2);
  const char* left[] = {"CS", "000502", "IV CANNULA G20 PINK", "1", "95", "95", "21"};
  // The cells from Dept through Location take `left`'s values in order, starting at `left[Dept -
  // 1]`.
  for (int c = col::Dept; c <= col::Location; ++c) items.setTextMatrix(1, c, QString::fromLatin1(left[c - 1]));
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  // The medicine's stock card takes the package ID; the counter set in `SetUp` gives C900001R.
  EXPECT_EQ(text(QStringLiteral("SELECT PackageID FROM INVENTORY..tbInvStockcard WHERE IDNum = '900552' AND Refnum = "
                                "'C900001R'")),
            QStringLiteral("RRP01"));
  // The uncharged package item is recorded with the patient, its location 21, the item and the
  // slip.
  EXPECT_EQ(text(QStringLiteral("SELECT IDNum || ':' || LocationID || ':' || ItemID || ':' || ChargeSlip FROM "
                                "STATION..tbRRPackageItemUnused")),
            QStringLiteral("900552:21:000502:C900001R"));

  // Exit unloads the window without a question.
  w.Command1(2)->click();
  // Pending unloads are carried out before the check that no window is loaded.
  forms::FlushUnloaded();
  EXPECT_EQ(forms::Form<frmRecievable>::loaded(), nullptr);
}

TEST_F(LatePostingTest, ATypedAmountReachesTheBillAndTheSlipToTheCent) {
  startLog();
  frmRecievable& w = openFor(QStringLiteral("900552"));
  // Amounts are editable and slips are printed, without the pre-printed question.
  setHospital(QStringLiteral("isAllowEditAmount"), 1);
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 1"));
  g::LoadSettings();
  fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "450"}});
  // The nurse types her own amount over the line's.
  w.mshflexEntry->setCurrentCell(1, col::Code);
  // Enters the amount cell from another cell of the same row.
  w.mshflexEntry->setCurrentCell(1, col::Amount);
  w.txtEntry->setText(QStringLiteral("499.999"));
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
  // Enter rounds 499.999 to 500, which the cell shows as "500".
  EXPECT_EQ(w.Entry().Cell(1, col::Amount), QStringLiteral("500"));
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  // The charge carries the typed 500 in place of the line's price of 450.
  EXPECT_TRUE(statement("Nurse_AppendCharging").contains(QStringLiteral("'RR01','500','1'")))
      << statement("Nurse_AppendCharging").toStdString();
  // The stored amount is exact to three places.
  EXPECT_EQ(text(QStringLiteral("SELECT printf('%.3f', Amount) FROM BILLING..tbBillDailyBill WHERE IDNum = '900552' "
                                "AND RefNum = 'C900001R'")),
            QStringLiteral("500.000"));
  QStringList slips;
  // Collects the rendered text of every visible report window.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<core::ReportWindow*>(top); v && v->isVisible()) slips << v->report()->renderText();
  ASSERT_EQ(slips.size(), 1);
  // Both the line and the total print 500.00.
  EXPECT_TRUE(slips[0].contains(QRegularExpression(QStringLiteral("RR01 .*RECOVERY ROOM USE +1 +500\\.00\\n"))))
      << slips[0].toStdString();
  EXPECT_TRUE(slips[0].contains(QRegularExpression(QStringLiteral("TOTAL +500\\.00\\n")))) << slips[0].toStdString();
}

// Another workstation draws a number and is still posting under it when this
// window saves: the save waits for it, draws the next number and both stand.
TEST_F(LatePostingTest, TwoWorkstationsSavingAtOnceGetDifferentNumbers) {
  frmRecievable& w = openFor(QStringLiteral("900552"));
  fill({{"RR", "RR01", "RECOVERY ROOM USE", "1", "2500"}});
  // The other station reads the counter, advances it and posts a bill under the number it read.
  testsupport::OtherWorkstation other(*station, [](ado::Connection& c) {
    const int number =
        c.Execute(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip"))->Fields(0).Value().toInt();
    c.Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = Chargeslip + 1"));
    c.Execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, "
                             "Quantity, Amount, TransDate, UserID) VALUES ('900551', ?, 'RR', 'RR04', 'OTHER', 1, "
                             "800, '2026-05-04 10:00:00', '1001')"),
              {QStringLiteral("C%1R").arg(number)});
  });
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.Command1(0)->click();
  // Waits for the other station's work to end, after this window's click has returned.
  other.finish();
  EXPECT_TRUE(script().verifyDone());
  // Ordered by number: the other station's bill is under 900001 and this window's under 900002.
  EXPECT_EQ(text(QStringLiteral("SELECT group_concat(IDNum || ':' || RefNum, '|') FROM (SELECT * FROM "
                                "BILLING..tbBillDailyBill WHERE RefNum IN ('C900001R', 'C900002R') ORDER BY RefNum)")),
            QStringLiteral("900551:C900001R|900552:C900002R"));
  // Both numbers were drawn from the 900001 that `SetUp` set.
  EXPECT_EQ(counter(), 900003);
}

// The slip of a late-charge save on both templates, kept in RRS_PDF_DIR when it is set (to look at).
TEST_F(LatePostingTest, TheSlipRendersFromBothTemplates) {
  QTemporaryDir temp;
  // PDFs go to `RRS_PDF_DIR` when it is set; otherwise they go to a temporary directory that is
  // removed together with `temp`.
  const QString folder = qEnvironmentVariableIsSet("RRS_PDF_DIR") ? qEnvironmentVariable("RRS_PDF_DIR") : temp.path();
  frmRecievable& w = openFor(QStringLiteral("900552"));
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // Pre-printed forms are in use, so the save asks which form to print.
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 0"));
  g::LoadSettings();
  // Yes picks the pre-printed template and No the blank one, and each pass writes its own file.
  for (const auto& [answer, file] : {std::pair{vbYes, "LateSlip-preprinted.pdf"}, std::pair{vbNo, "LateSlip-blank.pdf"}}) {
    SCOPED_TRACE(file);
    // Each pass refills the grid from scratch.
    fill({{"RR", "RR01", "PATIENT'S RECOVERY ROOM USE", "1", "2500"},
          {"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "2", "365", "20"}});
    expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    expect(QStringLiteral("Print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), kMessage, vbInformation,
           answer);
    w.Command1(0)->click();
    EXPECT_TRUE(script().verifyDone());
    int viewers = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* v = qobject_cast<core::ReportWindow*>(top);
      if (!v || !v->isVisible()) continue;
      ++viewers;
      const QString path = folder + QLatin1Char('/') + QLatin1String(file);
      v->report()->renderPdf(path);
      // A rendered slip file must be larger than 1000 bytes.
      EXPECT_GT(QFileInfo(path).size(), 1000);
    }
    // Exactly one viewer is open for the save.
    EXPECT_EQ(viewers, 1);
    // Closing the viewer means the next pass counts only its own.
    closeViewers();
  }
}

}  // namespace
}  // namespace lateposting_test

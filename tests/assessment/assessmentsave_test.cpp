// Saving assessments in both windows: the refusals in order, the validation
// loop and its rights, the lines written under one drawn number with what
// the server then holds, a failure that leaves nothing, two workstations at
// once; the slip's values and template; reprint and revocation.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include "assessment/assessmentsave.h"
#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "charges/charges_fixture.h"
#include "core/report.h"
#include "core/validation.h"
#include "platform/forms/format.h"
#include "requests/chartdialogs.h"
#include "chart/frmRequestingDoctor.h"
#include "support/chosenlines.h"
#include "support/reference.h"
#include "support/workstation.h"

namespace assessmentsave_test {
namespace {

using assessment::AssessmentFrame;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;
namespace ccol = assessment::clinical_col;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// Asked before every cash save with the title "Important Message"; No ends the save before
// anything is written.
const QString kVerify = QStringLiteral(
    "Please verify that the item(s) entered are true and correct. Especially the Department Code and the Item Code "
    "of the Procedure/Item.\n\rDo you want to proceed in saving this charge(s)?");
// Asked by the cash window when the user validation is given up: Yes returns to the validation, No
// ends the save.
const QString kCashNotSaved =
    QStringLiteral("Selected charge(s) will not be saved! \r\nAre you sure you want to save this Charge(s)?");
// The clinical window's question for a given-up validation; the tests answer it with the icon
// vbInformation and the title "Confirmation".
const QString kClinicalNotSaved = QStringLiteral(
    "You have entered invalid user information. Entered charges were not saved! \r\nAre you sure you want to save "
    "these charges?");
const QString kCash = QStringLiteral("900103");
const QString kClinical = QStringLiteral("900101");

// One entry line as text, cell by cell; flag, remarks and specimen default to empty, and remarks
// and specimen are only written where the grid has those columns.
struct Line {
  const char* dept;
  const char* code;
  const char* description;
  const char* quantity;
  const char* price;
  const char* amount;
  const char* flag = "";
  const char* remarks = "";
  const char* specimen = "";
};

class SaveTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    assessment::RegisterWindows();
    // Settings every test starts from: clinical saves allowed without validation, no slips
    // printed, no requesting doctor required; tests that need slips turn them on themselves.
    setHospital(QStringLiteral("IsAllowClinicalAssessmentWithoutValidation"), 1);
    setHospital(QStringLiteral("IsPrintChargeSlip"), 0);
    // The counter starts at 57, so the first save is numbered RR57 and leaves the counter at 58.
    exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET AssessNum = 57"));
    requireDoctor(false);
  }

  AssessmentFrame& openCash(const QString& admission = kCash) {
    // Any window of the type is unloaded and flushed first, so each call works on a freshly built
    // window.
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
    chart::OpenCashAssessment(open(admission));
    w_ = forms::Form<frmCashAssessment>::loaded();
    EXPECT_NE(w_, nullptr);
    // The statements sent while opening are dropped, so calls() sees only what the test does
    // afterwards.
    clearLog();
    return *w_;
  }
  AssessmentFrame& openClinical(const QString& admission = kClinical) {
    forms::Form<frmAssessmentClinical>::unload();
    forms::FlushUnloaded();
    chart::cmdNextPatient_Click(open(admission), 10);
    w_ = forms::Form<frmAssessmentClinical>::loaded();
    EXPECT_NE(w_, nullptr);
    clearLog();
    return *w_;
  }
  // These accessors act on the window opened last; they need an open first, as w_ starts null.
  AssessmentFrame& w() { return *w_; }
  charges::ChargeEntryGrid& e() { return w_->Entry(); }
  controls::FlexGrid& grid() { return *w_->mshflexEntry; }
  controls::FlexGrid& list() { return *w_->mshflexList; }

  // The lines as the entry steps leave them, then one empty line.
  void fill(std::initializer_list<Line> lines) {
    // The grid is reset and sized to header, lines and one empty row: two lines give Rows() == 4,
    // no lines give 2.
    e().InitEntryGrid();
    grid().setRows(int(lines.size()) + 2);
    int r = 0;
    for (const Line& l : lines) {
      ++r;
      const char* cells[] = {l.dept, l.code, l.description, l.quantity, l.price, l.amount};
      // cells[c - 1] maps col::Dept through col::Amount onto the six text fields, so those columns
      // must be consecutive and begin at 1.
      for (int c = col::Dept; c <= col::Amount; ++c) e().SetCell(r, c, QString::fromUtf8(cells[c - 1]));
      // The item rate is set to the line's price.
      e().SetCell(r, col::ItemRate, QString::fromUtf8(l.price));
      e().SetCell(r, col::Flag, QString::fromUtf8(l.flag));
      // Only the clinical grid is wide enough for the remarks and specimen columns; a cash line's
      // values for them are dropped.
      if (grid().Cols() > ccol::Remarks) {
        e().SetCell(r, ccol::Remarks, QString::fromUtf8(l.remarks));
        e().SetCell(r, ccol::Specimen, QString::fromUtf8(l.specimen));
      }
    }
  }
  // Save is Command1(0) in both windows.
  void save() { w_->Command1(0)->click(); }
  void expect(const QString& text, const QString& title, int icon, int answer = forms::vbOK) {
    // Queues one expected message with the answer to give; messages are expected in the order they
    // are queued.
    script().expectMessage(text, title, icon, answer);
  }
  // The statements the save and its actions sent, by procedure, in order.
  QStringList calls() {
    QStringList out;
    // Every statement sent is checked against each name in turn, so one statement yields each name
    // it contains, in the order of the list.
    for (const QString& s : statements())
      for (const char* name : {"Delete STATION..tbRRAssessPrint", "sp_RR_AssessmentEntry", "sp_Save_Oxygen_Monitoring",
                               "sp_RR_PrintAssessment", "sp_Nurse_Revoke_Assessment"})
        if (s.contains(QLatin1String(name))) out << QString::fromLatin1(name);
    return out;
  }
  QString value(const QString& sql) { return scalar(sql).toString(); }
  int counter() { return scalar(QStringLiteral("SELECT AssessNum FROM STATION..tbRRChargeSlip")).toInt(); }
  QString linesOf(const QString& number) {
    // Each line of the number as RevenueID:ItemID:Quantity:Amount in LineID order, joined by "|";
    // with no line group_concat gives NULL and the result reads as an empty string.
    return value(QStringLiteral("SELECT group_concat(RevenueID || ':' || ItemID || ':' || Quantity || ':' || Amount, "
                                "'|') FROM (SELECT * FROM STATION..tbRRAssessment WHERE AssessNum = '%1' "
                                "ORDER BY LineID)")
                     .arg(number));
  }
  // The list row of an assessment line (its key in column 1 found by item and number).
  int rowOf(const QString& number, const QString& item) {
    for (int r = 1; r < list().Rows(); ++r)
      if (list().TextMatrix(r, 6).trimmed() == number && list().TextMatrix(r, 2).trimmed() == item) return r;
    // A missing row is recorded as a failure and -1 is returned.
    ADD_FAILURE() << number.toStdString() << " " << item.toStdString() << " not listed";
    return -1;
  }
  void choose(const QString& number, const QString& item) {
    list().setRow(rowOf(number, item));
    // The row is made current and the click handler is called directly, as a click on the list
    // would call it.
    w_->mshflexList_Click();
  }
  // With `meanwhile`, another workstation writes on a connection of its own
  // while the user types the code, after the question and before the save.
  void revokeAs(const QString& user, const QString& code, const QString& reason, const QString& meanwhile = {}) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=, this](QWidget& d) {
      // The other workstation's statement runs on a connection of its own, before the dialog's
      // fields are filled in.
      if (!meanwhile.isEmpty()) station->connect()->Execute(meanwhile);
      auto& v = static_cast<frmTransaction_UserValidation&>(d);
      EXPECT_EQ(v.PostOrCancel(), 1);
      v.txtUserID->setText(user);
      v.txtAccessCode->setText(code);
      v.txtRemarks->setPlainText(reason);
      // The OK click sends the user, code and reason exactly as set here.
      v.cmdOK->click();
    });
  }
  void giveUp() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& d) { static_cast<QDialog&>(d).reject(); });
  }
  void doctor(const QString& code, const QString& name) {
    script().onModal(QStringLiteral("frmRequestingDoctor"), [=](QWidget& d) {
      auto& r = static_cast<frmRequestingDoctor&>(d);
      // An empty code closes the doctor dialog without choosing anyone.
      if (code.isEmpty()) {
        r.close();
        return;
      }
      r.txtRequestingDoctor[1]->setText(code);
      // The name field is enabled before it is written, then the choice is confirmed.
      r.txtRequestingDoctor[0]->setEnabled(true);
      r.txtRequestingDoctor[0]->setText(name);
      r.cmdOption->click();
    });
  }
  void requireDoctor(bool on) {
    // The row is replaced rather than updated, so it exists whether or not an earlier test wrote
    // it.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'ClinAssessRequireDx'"));
    exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ClinAssessRequireDx', ?)"),
         {on ? QStringLiteral("1") : QStringLiteral("0")});
    // The settings are loaded again, otherwise the windows would keep the value read before.
    modGlobals::LoadSettings();
  }

  AssessmentFrame* w_ = nullptr;
};

// --- Refusals, validation -------------------------------------------------------------

TEST_F(SaveTest, CashRefusalsComeInOrderAndWriteNothing) {
  startLog();
  openCash();
  // The table's size is taken first so the end of the test can show no line was added.
  const int before = scalar(QStringLiteral("SELECT count(*) FROM STATION..tbRRAssessment")).toInt();
  // One line without a department: blank, even with a description.
  fill({});
  e().SetCell(1, col::Description, QStringLiteral("SOMETHING"));
  // Only the header and one row remain, and that row has a description but no department.
  grid().setRows(2);
  expect(QStringLiteral("Can't save a blank charge! Please enter a charge first."), kNotification, vbExclamation);
  save();

  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"}, {"CS", "SUP01", "IV CANNULA G18", "", "", ""}});
  // A line without a quantity is named by its description in the message.
  expect(QStringLiteral("Please enter quantity to request for IV CANNULA G18."), kNotification, vbInformation);
  save();
  // After that refusal the in-cell editor is hidden.
  EXPECT_FALSE(w().txtEntry->isVisible());

  fill({{"RR", "", "", "", "", ""}});
  // A department alone is refused with a different text from the wholly blank line above.
  expect(QStringLiteral("Can't save a blank data! Please enter assessment first."), kNotification, vbExclamation);
  save();

  // Begun but not complete: named before any question.
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"},
        {"RR", "RR02", "CARDIAC MONITORING", "1", "0", "0"},
        {"CS", "SUP01", "IV CANNULA G18", "2", "", ""}});
  expect(QStringLiteral("These lines are not complete: line 2 (CARDIAC MONITORING), line 3 (IV CANNULA G18)"),
         kNotification, vbExclamation);
  save();

  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"}});
  // The complete line reaches the verify question, and No ends the save there.
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbNo);
  save();

  // No refusal sent a statement or drew a number, and the grid still holds its lines.
  EXPECT_EQ(calls(), QStringList());
  EXPECT_EQ(counter(), 57);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM STATION..tbRRAssessment")).toInt(), before);
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR01"));
}

TEST_F(SaveTest, ClinicalRefusalsHaveTheirOwnTexts) {
  startLog();
  openClinical();
  fill({});
  grid().setRows(2);
  expect(QStringLiteral("Can't save a blank charge! Please enter charges."), kNotification, vbExclamation);
  save();
  fill({{"LB", "", "", "", "", ""}});
  expect(QStringLiteral("Can't save a blank data! Please enter charges first."), kNotification, vbExclamation);
  save();
  // A line whose price or amount is 0 is complete here; one without them is named.
  fill({{"XR", "CXPA", "CHEST PA", "1", "0", "0"}, {"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "", ""}});
  expect(QStringLiteral("These lines are not complete: line 2 (COMPLETE BLOOD COUNT)"), kNotification,
         vbExclamation);
  save();
  // No question: the validation given up ends the save.
  fill({{"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350", "350"}});
  // The validation is scripted before the question it leads to; No to the question ends the save.
  giveUp();
  expect(kClinicalNotSaved, kConfirmation, vbInformation, vbNo);
  save();
  EXPECT_EQ(calls(), QStringList());
  EXPECT_EQ(counter(), 57);
}

TEST_F(SaveTest, CashValidationLoopAndRightNine) {
  openCash();
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  // The loop as run here: given up, Yes; the guest validates and lacks the right, Yes again; the
  // supervisor validates and the save goes on.
  giveUp();
  expect(kCashNotSaved, QStringLiteral("Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  expect(QStringLiteral("Sorry, you don't have access right for Assessment Entry!"), kNotification, vbInformation);
  expect(kCashNotSaved, QStringLiteral("Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  save();
  EXPECT_EQ(linesOf(QStringLiteral("RR57")), QStringLiteral("RR:RR01:1.0:1500"));
  // The line is saved under the user who validated last, not the one refused before.
  EXPECT_EQ(value(QStringLiteral("SELECT UserID FROM STATION..tbRRAssessment WHERE AssessNum = 'RR57'")),
            QStringLiteral("2001"));
}

// --- The save ----------------------------------------------------------------------------

TEST_F(SaveTest, CashSaveWritesEveryLineUnderOneNumber) {
  startLog();
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // A print line of another number, which must outlive the save.
  exec(QStringLiteral("INSERT INTO STATION..tbRRAssessPrint (AssessNum, ItemID) VALUES ('RR10', 'KEPT')"));
  // The name the chart reads from the patient's record is the one saved and printed.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'O''NEIL', FirstName = 'MARY', MiddleName = "
                      "'ANNE' WHERE HospNum = (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '900103')"));
  openCash();
  // The text box is changed to show that the saved and printed name comes from the patient record
  // the chart reads, not from this field.
  w().txtPatient->setText(QStringLiteral("NOT THE PATIENT READ"));
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"},
        {"CS", "000511P", "IV STARTER KIT", "2", "350", "700"},
        {"MD", "D001", "DOCTOR'S FEE", "1", "2000", "2000"},
        {"OX", "OX01", "OXYGEN", "250", "2", "500", "1"},
        {"OX", "OX05", "OXYGEN CONCENTRATOR", "1", "120", "120", "0"}});
  e().SetCell(4, col::InitialReading, QStringLiteral("1000"));
  e().SetCell(4, col::LastReading, QStringLiteral("750"));
  e().SetCell(4, col::Tank, QStringLiteral("T-1004"));
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();

  // Print lines of the number are deleted first, then one entry call per line; the oxygen call
  // follows only the line with flag "1", and the print call comes last because slips are on.
  EXPECT_EQ(calls(), (QStringList{"Delete STATION..tbRRAssessPrint", "sp_RR_AssessmentEntry", "sp_RR_AssessmentEntry",
                                  "sp_RR_AssessmentEntry", "sp_RR_AssessmentEntry", "sp_Save_Oxygen_Monitoring",
                                  "sp_RR_AssessmentEntry", "sp_RR_PrintAssessment"}));
  // One save draws one number: 57 becomes 58 whatever the count of lines.
  EXPECT_EQ(counter(), 58);
  EXPECT_EQ(linesOf(QStringLiteral("RR57")),
            QStringLiteral("RR:RR01:1.0:1500|CS:000511P:2.0:700|MD:D001:1.0:2000|OX:OX01:250.0:500|OX:OX05:1.0:120"));
  // All lines of the save share name, admission, station, Clinical 0 and an empty status, so
  // DISTINCT leaves one row.
  EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Line, '|') FROM (SELECT DISTINCT PatientName || ':' || IDNum "
                                 "|| ':' || StationID || ':' || Clinical || ':' || AssessmentStatus AS Line FROM "
                                 "STATION..tbRRAssessment WHERE AssessNum = 'RR57')")),
            QStringLiteral("O'NEIL, MARY ANNE:900103:RR:0:"));
  // The stored description of OX05 is not the one typed in the grid.
  EXPECT_EQ(value(QStringLiteral("SELECT Description FROM STATION..tbRRAssessment WHERE AssessNum = 'RR57' AND "
                                 "ItemID = 'OX05'")),
            QStringLiteral("OXYGEN CONCENTRATOR, PER HOUR"));
  EXPECT_EQ(value(QStringLiteral("SELECT TankNum || ':' || InitialR || ':' || LastR FROM INVENTORY..tbCSROxygen "
                                 "WHERE ItemID = 'OX01' ORDER BY TransDate DESC LIMIT 1")),
            QStringLiteral("T-1004:1000.0:750.0"));
  // The line with flag "0" writes no oxygen row.
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM INVENTORY..tbCSROxygen WHERE ItemID = 'OX05'")).toInt(), 0);
  // Print lines by number: another number's stay.
  EXPECT_EQ(value(QStringLiteral("SELECT group_concat(AssessNum || ':' || ItemID, '|') FROM "
                                 "(SELECT * FROM STATION..tbRRAssessPrint ORDER BY rowid)")),
            QStringLiteral("RR10:KEPT|RR57:RR01|RR57:000511P|RR57:D001|RR57:OX01|RR57:OX05"));
  // The slip of the save, the window afresh, the lines listed open.
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Assessment_Slip_BlankForm.rpt | Print Assessment Slip | RR57,"
                                                 "O'NEIL, MARY ANNE,")))
      << shown[0].toStdString();
  // A save prints the slip marked ORIGINAL COPY.
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral(",ORIGINAL COPY,"))) << shown[0].toStdString();
  // After the save the grid is back to one empty row, Save is enabled, ChargeSlipReady is cleared
  // and the new lines show as Pending.
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_FALSE(e().QualifiedRow(1));
  EXPECT_FALSE(modGlobals::ChargeSlipReady);
  EXPECT_TRUE(w().Command1(0)->isEnabled());
  EXPECT_EQ(list().TextMatrix(rowOf(QStringLiteral("RR57"), QStringLiteral("OX01")), 11), QStringLiteral("Pending"));

  // The next save draws the next number.
  fill({{"RR", "RR02", "CARDIAC MONITORING", "1", "800", "800"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // The second save draws RR58 and leaves the counter at 59.
  EXPECT_EQ(linesOf(QStringLiteral("RR58")), QStringLiteral("RR:RR02:1.0:800"));
  EXPECT_EQ(counter(), 59);
}

TEST_F(SaveTest, WithoutSlipsNothingPrintsAndReprintStaysDisabled) {
  startLog();
  openCash();
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // Without slips the save stops after the entry call: no print call and no report shown.
  EXPECT_EQ(calls(), (QStringList{"Delete STATION..tbRRAssessPrint", "sp_RR_AssessmentEntry"}));
  EXPECT_EQ(shownReports(), QStringList());
  choose(QStringLiteral("RR57"), QStringLiteral("RR01"));
  // Choosing a line then leaves Reprint disabled and Revoke enabled.
  EXPECT_FALSE(w().cmdOption(0)->isEnabled());
  EXPECT_TRUE(w().cmdOption(1)->isEnabled());
}

TEST_F(SaveTest, AFailureOnALaterLineLeavesNothingAndARetryWritesOnce) {
  openCash();
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"},
        {"OX", "OX01", "OXYGEN", "250", "2", "500", "1"}});
  e().SetCell(2, col::Tank, QStringLiteral("1004"));
  // The oxygen insert fails after the first line's entry has been sent.
  failAfter("INSERT", "INVENTORY.tbCSROxygen", "disk full");
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  // The error was reported with the level at 0.
  EXPECT_EQ(levelWhenReported, 0);
  serverWell();
  // The failure rolls back everything: counter still 57, no line under RR57, the grid untouched,
  // so the retry below draws RR57 again and writes each line once.
  EXPECT_EQ(counter(), 57);
  EXPECT_EQ(linesOf(QStringLiteral("RR57")), QString());
  EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("OX01"));
  EXPECT_FALSE(modGlobals::ChargeSlipReady);
  EXPECT_TRUE(w().Command1(0)->isEnabled());

  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_EQ(linesOf(QStringLiteral("RR57")), QStringLiteral("RR:RR01:1.0:1500|OX:OX01:250.0:500"));
  EXPECT_EQ(counter(), 58);
}

// Another workstation draws RR57 and is still writing under it when this
// window saves: the save waits for it, draws the next number and both stand.
TEST_F(SaveTest, TwoWorkstationsSavingAtOnceGetDifferentNumbers) {
  openCash();
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"}});
  // The other workstation writes on its own connection and is still holding its changes when this
  // save starts.
  testsupport::OtherWorkstation other(*station, [](ado::Connection& c) {
    c.Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET AssessNum = AssessNum + 1"));
    c.Execute(
        QStringLiteral("INSERT INTO STATION..tbRRAssessment (IDNum, RevenueID, ItemID, AssessNum, Quantity, "
                       "Amount) VALUES ('900103', 'RR', 'RR02', 'RR57', 1, 800)"));
  });
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // Finishing the other workstation only after the save shows that the save waited on it.
  other.finish();
  EXPECT_EQ(linesOf(QStringLiteral("RR57")), QStringLiteral("RR:RR02:1.0:800"));
  EXPECT_EQ(linesOf(QStringLiteral("RR58")), QStringLiteral("RR:RR01:1.0:1500"));
  // The other's draw moves the counter to 58, this save's to 59.
  EXPECT_EQ(counter(), 59);
}

TEST_F(SaveTest, NoCounterRefusesTheSave) {
  startLog();
  openCash();
  // Without a counter row no number can be drawn.
  exec(QStringLiteral("DELETE FROM STATION..tbRRChargeSlip"));
  fill({{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500", "1500"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expect(QStringLiteral("No assessment number can be drawn: the station has no assessment counter. Nothing was "
                        "saved."),
         kNotification, vbExclamation);
  save();
  EXPECT_EQ(calls(), QStringList());
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR01"));
}

TEST_F(SaveTest, ClinicalValuesWithAndWithoutTheRequestingDoctor) {
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  struct Case {
    bool requireDx;
    const char* code;  // the dialog's answer ("" closes it)
    const char* name;
    const char* stored;  // DoctorID:DoctorName
  };
  // The dialog closed without a doctor saves the lines all the same, naming none.
  const Case cases[] = {{false, nullptr, nullptr, ":"}, {true, "0", "DR. O'HARA", "0:DR. O'HARA"}, {true, "", "", ":"}};
  // Each case saves once, so the numbers run RR57, RR58, RR59.
  int number = 57;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    requireDoctor(c.requireDx);
    openClinical();
    fill({{"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350", "350", "", "fasting, pt's own request", "BLD"},
          {"XR", "CXPA", "CHEST PA", "1", "0", "0"}});
    if (c.code) doctor(QString::fromLatin1(c.code), QString::fromLatin1(c.name));
    validateAs(QStringLiteral("3001"), QStringLiteral("guest"));  // no right asked
    save();
    EXPECT_TRUE(script().verifyDone());
    const QString assessment = QStringLiteral("RR%1").arg(number++);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ItemID || ':' || ifnull(DoctorID, '') || ':' || "
                                   "ifnull(DoctorName, '') || ':' || ifnull(Remarks, '') || ':' || "
                                   "ifnull(SpecimenID, '') || ':' || Clinical, '|') FROM (SELECT * FROM "
                                   "STATION..tbRRAssessment WHERE AssessNum = '%1' ORDER BY LineID)")
                        .arg(assessment)),
              QStringLiteral("CBC:%1:fasting, pt's own request:BLD:1|CXPA:%1:::1").arg(QLatin1String(c.stored)));
    // The slip's remark text: every line its part, an empty one ending in ": ".
    const QStringList shown = shownReports();
    ASSERT_EQ(shown.size(), 1);
    // The slip's remark text gives every line its part; the chest line without remarks ends it in
    // "FOR XR: ".
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(",ORIGINAL COPY,FOR LB: fasting, pt's own request, FOR XR: ")))
        << shown[0].toStdString();
    // The shared doctor code is empty after the save.
    EXPECT_TRUE(modGlobals::RequestingDoctorCode.isEmpty());
    closeViewers();
  }
}

// The nurse sends the chart's requests naming DR. BRAVO while the assessment
// is open, then saves the assessment: it names the doctor its own dialog
// gave, or none where the station asks none, never the chart's.
TEST_F(SaveTest, TheClinicalAssessmentNamesItsOwnDoctorNotTheCharts) {
  requests::RegisterChartDialogs();
  struct Case {
    bool requireDx;
    const char* code;  // the assessment's own dialog ("" closes it)
    const char* name;
    const char* stored;  // DoctorID:DoctorName
  };
  const Case cases[] = {{false, nullptr, nullptr, ":"}, {true, "0", "DR. ALPHA", "0:DR. ALPHA"}, {true, "", "", ":"}};
  int number = 57;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    requireDoctor(c.requireDx);
    openClinical();
    fill({{"XR", "CXPA", "CHEST PA", "1", "550", "550"}});

    frmFinal& chart = *forms::Form<frmFinal>::loaded();
    // A request on the chart's order grid: department, code, description, quantity.
    chart.mshflexOrders->setTextMatrix(1, 1, QStringLiteral("XR"));
    chart.mshflexOrders->setTextMatrix(1, 2, QStringLiteral("CXAP"));
    chart.mshflexOrders->setTextMatrix(1, 3, QStringLiteral("CHEST AP"));
    chart.mshflexOrders->setTextMatrix(1, 4, QStringLiteral("1"));
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    doctor(QStringLiteral("0"), QStringLiteral("DR. BRAVO"));
    chart.cmdSave->click();
    // The chart's own save names the doctor given in its dialog.
    ASSERT_TRUE(script().verifyDone());
    ASSERT_EQ(value(QStringLiteral("SELECT DoctorName FROM STATION..tbNurseCommunicationFile WHERE IDNum = '%1' "
                                   "AND ItemID = 'CXAP' ORDER BY rowid DESC LIMIT 1")
                        .arg(kClinical)),
              QStringLiteral("DR. BRAVO"));

    // Queued after the chart's save, so this dialog answer serves the assessment's save only.
    if (c.code) doctor(QString::fromLatin1(c.code), QString::fromLatin1(c.name));
    // While she types her code the shared values hold the chart's doctor, as its save left them.
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& d) {
      // The shared doctor values are set to the chart's during the validation; the stored result
      // shows the save does not use them.
      modGlobals::RequestingDoctorCode = QStringLiteral("0");
      modGlobals::RequestingDoctorName = QStringLiteral("DR. BRAVO");
      auto& v = static_cast<frmTransaction_UserValidation&>(d);
      v.txtUserID->setText(QStringLiteral("1001"));
      v.txtAccessCode->setText(QStringLiteral("nurse"));
      v.cmdOK->click();
    });
    w().Command1(0)->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ifnull(DoctorID, '') || ':' || ifnull(DoctorName, ''), '|') "
                                   "FROM STATION..tbRRAssessment WHERE AssessNum = 'RR%1'")
                        .arg(number++)),
              QString::fromLatin1(c.stored));
  }
}

TEST_F(SaveTest, TheRemarkTextOfASlip) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> parts;
    const char* text;
  };
  // Each part reads "FOR dept: remarks" and parts are joined by ", "; an empty remark leaves "FOR
  // dept: " with its space, and repeated departments each keep their part.
  const Case cases[] = {
      {{{"LB", "fasting"}, {"XR", ""}}, "FOR LB: fasting, FOR XR: "},
      {{{"HS", ""}}, "FOR HS: "},
      {{{"LB", "a"}, {"LB", "b"}, {"CT", "with contrast"}}, "FOR LB: a, FOR LB: b, FOR CT: with contrast"},
  };
  for (const Case& c : cases) {
    QString text;
    for (const auto& [dept, remarks] : c.parts)
      assessment::AddRemarkPart(text, QString::fromLatin1(dept), QString::fromLatin1(remarks));
    EXPECT_EQ(text, QString::fromLatin1(c.text));
  }
}

// --- Reprint -------------------------------------------------------------------------------

TEST_F(SaveTest, ReprintOfOpenGivenAndRevokedAssessments) {
  startLog();
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  openCash();
  // Padded age and sex appear trimmed on the slip as "45 / F".
  w().txtAge->setText(QStringLiteral(" 45"));
  w().txtSex->setText(QStringLiteral("F "));
  choose(QStringLiteral("RR5005"), QStringLiteral("OX01"));
  // A revoked assessment cannot be reprinted, and no report opens.
  expect(QStringLiteral("You can't print this assessment. This assessment is already REVOKED."), kNotification,
         vbExclamation);
  w().cmdOption(0)->click();
  EXPECT_EQ(shownReports(), QStringList());

  // A given one, after the loop's question.
  choose(QStringLiteral("RR5004"), QStringLiteral("000502"));
  giveUp();
  // Given up, then Yes returns to the validation, where the supervisor passes.
  expect(QStringLiteral("Can't reprint this assessment! \r\nAre you sure you want to reprint this assessment?"),
         kConfirmation, vbInformation, vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  w().cmdOption(0)->click();
  // The print call goes out once for the chosen number.
  EXPECT_TRUE(statements().filter(QStringLiteral("sp_RR_PrintAssessment  'RR5004'")).size() == 1);
  QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  // The slip shows the list's date from column 9 twice, formatted as month/day/year with a 12-hour
  // time.
  const QString date = forms::ToDateTime(list().TextMatrix(list().Row(), 9).trimmed())
                           .toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Assessment_Slip_BlankForm.rpt | Reprint Assessment Slip | RR5004,")))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral(",45 / F,")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral(",%1,%1,").arg(date))) << shown[0].toStdString();
  // The slip ends with the validating user as "(code) name", the name again and REPRINTED COPY.
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral(",(2001) ") + modGlobals::ValidatedUserName + QLatin1Char(',') +
                                modGlobals::ValidatedUserName + QStringLiteral(",REPRINTED COPY,")))
      << shown[0].toStdString();
  // The print lines of the number are rebuilt from its lines.
  EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ItemID, '|') FROM STATION..tbRRAssessPrint "
                                 "WHERE AssessNum = 'RR5004'")),
            QStringLiteral("RR01|000502"));
  closeViewers();

  // An open one; the nurse may give up.
  choose(QStringLiteral("RR5006"), QStringLiteral("RR02"));
  giveUp();
  expect(QStringLiteral("Can't reprint this assessment! \r\nAre you sure you want to reprint this assessment?"),
         kConfirmation, vbInformation, vbNo);
  w().cmdOption(0)->click();
  EXPECT_EQ(shownReports(), QStringList());
}

TEST_F(SaveTest, ClinicalReprintCollectsTheRemarksOfItsNumber) {
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // Each row gives number, department, item, remarks and status; the insert appends a fixed date
  // as the sixth value.
  const char* rows[][5] = {{"RR900", "LB", "CBC", "fasting", ""},
                           {"RR901", "XR", "CXPA", "other number", ""},
                           {"RR900", "XR", "CXPA", "", ""},
                           {"RR902", "CT", "CTWA", "x", "REVOKED"}};
  for (const auto& row : rows) {
    QVariantList values;
    for (const char* v : row) values << QString::fromLatin1(v);
    values << engine::StoreDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (AssessNum, RevenueID, ItemID, Remarks, "
                        "AssessmentStatus, AssessDate, IDNum, Clinical, StationID, Quantity, Amount) "
                        "VALUES (?, ?, ?, ?, ?, ?, '900101', 1, 'RR', 1, 100)"),
         values);
  }
  openClinical();
  choose(QStringLiteral("RR902"), QStringLiteral("CTWA"));
  // A revoked clinical assessment is refused with the clinical window's own text.
  expect(QStringLiteral("Can't reprint this asssessment. It is already been REVOKED."), kNotification, vbExclamation);
  w().cmdOption(0)->click();

  choose(QStringLiteral("RR900"), QStringLiteral("CXPA"));
  // Only rows of the chosen row's number are collected, in list order; RR901's remark is left out.
  EXPECT_EQ(assessment::ListedRemarks(list(), list().Row()), QStringLiteral("FOR LB: fasting, FOR XR: "));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w().cmdOption(0)->click();
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Assessment_Slip_BlankForm.rpt | Reprint Assessment Slip | RR900,")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral(",05/04/2026 10:00:00 AM,05/04/2026 10:00:00 AM,")))
      << shown[0].toStdString();
  // The reprint passes the collected remarks as the slip's last value.
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral(",REPRINTED COPY,FOR LB: fasting, FOR XR: ")))
      << shown[0].toStdString();
}

// --- Revocation -----------------------------------------------------------------------------

TEST_F(SaveTest, CashRevocation) {
  startLog();
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));  // the logged-in user holds right "22"
  openCash();
  auto status = [this](const QString& number) {
    // Status, revoker and reason with empty strings for NULL, and whether a revoke date is set as
    // 0 or 1.
    return value(QStringLiteral("SELECT ifnull(AssessmentStatus, '') || ':' || ifnull(RevokeBy, '') || ':' || "
                                "ifnull(RevokeRemarks, '') || ':' || (RevokeDate IS NOT NULL) FROM "
                                "STATION..tbRRAssessment WHERE AssessNum = '%1'")
                     .arg(number));
  };
  choose(QStringLiteral("RR5005"), QStringLiteral("OX01"));
  expect(QStringLiteral("Can't revoke this assessment! It is already been REVOKED."), kNotification, vbExclamation);
  // Revoke is cmdOption(1); a revoked line and one the cashier gave are both refused with their
  // own texts.
  w().cmdOption(1)->click();
  choose(QStringLiteral("RR5004"), QStringLiteral("RR01"));
  expect(QStringLiteral("Can't revoke this assessment! It is already been PROCESSED by the CASHIER."), kNotification,
         vbExclamation);
  w().cmdOption(1)->click();

  // The line named by its item, as the list shows it whether or not amounts are.
  const QString question = QStringLiteral("Are you sure you want to revoke RECOVERY ROOM FEE, SUCCEEDING HOUR?");
  choose(QStringLiteral("RR5006"), QStringLiteral("RR02"));
  expect(question, kConfirmation, vbQuestion, vbNo);
  w().cmdOption(1)->click();
  // A cancelled validation, then No.
  expect(question, kConfirmation, vbQuestion, vbYes);
  // Yes to the question, the validation given up, then No: the revocation ends.
  giveUp();
  expect(QStringLiteral("Selected Assessment(s) will not be cancelled! \r\nAre you sure you want to revoke this "
                        "assessment?"),
         kConfirmation, vbInformation, vbNo);
  w().cmdOption(1)->click();
  // Validated as the guest: refused, whatever the logged-in user holds.
  expect(question, kConfirmation, vbQuestion, vbYes);
  // The right is checked for the user who validates, not the logged-in one, so the guest is
  // refused.
  revokeAs(QStringLiteral("3001"), QStringLiteral("guest"), QStringLiteral("x"));
  expect(QStringLiteral("Sorry, you don't have access right to revoke assessments."), kNotification, vbInformation);
  w().cmdOption(1)->click();
  EXPECT_EQ(calls(), QStringList());
  // None of the attempts wrote anything: the line is unchanged and no procedure was called.
  EXPECT_EQ(status(QStringLiteral("RR5006")), QStringLiteral(":::0"));

  // The supervisor revokes it, by a double-click on the list; the reason as typed.
  expect(question, kConfirmation, vbQuestion, vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("Patient's relative paid elsewhere"));
  // A double-click on the list runs the same revocation as the button.
  list().DblClick();
  EXPECT_EQ(status(QStringLiteral("RR5006")), QStringLiteral("REVOKED:2001:Patient's relative paid elsewhere:1"));
  // Once revoked, Revoke is disabled and the list shows the new status.
  EXPECT_FALSE(w().cmdOption(1)->isEnabled());
  EXPECT_EQ(list().TextMatrix(rowOf(QStringLiteral("RR5006"), QStringLiteral("RR02")), 11), QStringLiteral("REVOKED"));
}

TEST_F(SaveTest, ClinicalRevocationAndALineGivenMeanwhile) {
  startLog();
  for (const char* number : {"RR910", "RR911"})
    exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (AssessNum, RevenueID, ItemID, Description, IDNum, "
                        "Clinical, StationID, AssessDate, Quantity, Amount, AssessmentStatus) VALUES (?, 'LB', "
                        "'CBC', 'COMPLETE BLOOD COUNT', '900101', 1, 'RR', ?, 1, 100, '')"),
         {QString::fromLatin1(number), engine::StoreDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)))});
  openClinical();
  // The clinical window asks with the icon vbInformation, the cash window with vbQuestion.
  const QString question = QStringLiteral("Are you sure you want to revoke COMPLETE BLOOD COUNT?");
  // No reloads the list.
  choose(QStringLiteral("RR910"), QStringLiteral("CBC"));
  clearLog();
  expect(question, kConfirmation, vbInformation, vbNo);
  w().cmdOption(1)->click();
  // No to the clinical question reads the list again: exactly one status call.
  EXPECT_EQ(statements().filter(QStringLiteral("sp_Nurse_Clinical_AssessmentStatus")).size(), 1);

  choose(QStringLiteral("RR910"), QStringLiteral("CBC"));
  expect(question, kConfirmation, vbInformation, vbYes);
  giveUp();
  expect(QStringLiteral("Selected Assessment(s) were not revoked! \r\nAre you sure you want to revoke this "
                        "Assessment(s)?"),
         kConfirmation, vbInformation, vbYes);
  // The nurse passes validation but lacks the right to revoke.
  revokeAs(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("x"));
  expect(QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)!"), kNotification, vbInformation);
  w().cmdOption(1)->click();

  // Given at the cashier while the list stood: refused, unchanged.
  choose(QStringLiteral("RR911"), QStringLiteral("CBC"));
  // The status changes on the server after the list was read; the revocation reads the line again
  // and refuses it.
  exec(QStringLiteral("UPDATE STATION..tbRRAssessment SET AssessmentStatus = 'Given' WHERE AssessNum = 'RR911'"));
  expect(question, kConfirmation, vbInformation, vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("x"));
  expect(QStringLiteral("This assessment was processed by the cashier meanwhile; it can no longer be revoked."),
         kNotification, vbInformation);
  w().cmdOption(1)->click();
  EXPECT_EQ(value(QStringLiteral("SELECT AssessmentStatus || ':' || ifnull(RevokeBy, '') FROM "
                                 "STATION..tbRRAssessment WHERE AssessNum = 'RR911'")),
            QStringLiteral("Given:"));
  // The list is refreshed to show the line as Given.
  EXPECT_EQ(list().TextMatrix(rowOf(QStringLiteral("RR911"), QStringLiteral("CBC")), 11), QStringLiteral("Given"));

  choose(QStringLiteral("RR910"), QStringLiteral("CBC"));
  expect(question, kConfirmation, vbInformation, vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("wrong patient"));
  w().cmdOption(1)->click();
  EXPECT_EQ(value(QStringLiteral("SELECT AssessmentStatus || ':' || RevokeBy || ':' || RevokeRemarks FROM "
                                 "STATION..tbRRAssessment WHERE AssessNum = 'RR910'")),
            QStringLiteral("REVOKED:2001:wrong patient"));
}

// An open line chosen in either window is revoked at another workstation,
// given at the cashier or removed while the nurse validates her revocation:
// nothing is written, she reads what happened in plain words, and the list
// shows the line as it now stands with Revoke waiting for her next choice.
TEST_F(SaveTest, ALineOvertakenWhileTheNurseValidatesIsLeftAsItNowStandsAndTold) {
  struct Change {
    const char* what;
    // %1 stands for the line's LineID and %2 for its admission.
    const char* write;  // the other workstation's, on the line %1 of admission %2
    const char* status;  // what the list then shows ("": no longer listed)
    QString told;  // %1: who revoked it and when
  };
  const Change changes[] = {
      {"revoked at another workstation", "STATION..sp_Nurse_Revoke_Assessment '%2','%1','2001','paid elsewhere'",
       "REVOKED", QStringLiteral("This assessment was already revoked at another workstation%1.")},
      {"given at the cashier", "UPDATE STATION..tbRRAssessment SET AssessmentStatus = 'Given' WHERE LineID = %1",
       "Given", QStringLiteral("This assessment was processed by the cashier meanwhile; it can no longer be revoked.")},
      {"removed", "DELETE FROM STATION..tbRRAssessment WHERE LineID = %1", "",
       QStringLiteral("This assessment line is no longer on the server; there is nothing left to revoke.")},
  };
  // The server's clock stands still, so that the time of the other's revocation is known.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
  // The guard resets the clock even when an assertion leaves the test early.
  const auto clockBack = qScopeGuard([] { engine::Clock::reset(); });
  const QString revokedBy = QStringLiteral(" by ") +
                            value(QStringLiteral("SELECT LastName || ', ' || FirstName FROM STATION..tbNurseUsers "
                                                 "WHERE EmployeeID = '2001'")) +
                            QStringLiteral(" (2001) on 05/04/2026 10:30:00 AM");
  // Each of the six cases gets its own number from RR920 up.
  int number = 920;
  for (bool clinical : {false, true}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(clinical ? "clinical: " : "cash: ") + c.what);
      const QString admission = clinical ? kClinical : kCash;
      const QString assessment = QStringLiteral("RR%1").arg(number++);
      exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (AssessNum, RevenueID, ItemID, Description, IDNum, "
                          "Clinical, StationID, AssessDate, Quantity, Amount, AssessmentStatus) VALUES (?, 'LB', "
                          "'CBC', 'COMPLETE BLOOD COUNT', ?, ?, 'RR', ?, 1, 100, '')"),
           {assessment, admission, clinical ? 1 : 0,
            engine::StoreDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)))});
      const QString line =
          value(QStringLiteral("SELECT LineID FROM STATION..tbRRAssessment WHERE AssessNum = '%1'").arg(assessment));
      // Opened after the insert, so the list holds the new line.
      clinical ? openClinical() : openCash();
      choose(assessment, QStringLiteral("CBC"));
      ASSERT_TRUE(w().cmdOption(1)->isEnabled());
      // Matched by its start only, since the question names the line's description.
      script().expectMessageContaining(QStringLiteral("Are you sure you want to revoke "), kConfirmation, vbYes);
      revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("wrong patient"),
               QString::fromLatin1(c.write).replace(QLatin1String("%1"), line).replace(QLatin1String("%2"), admission));
      // The nurse's message replaces %1 with who revoked and when.
      expect(QString(c.told).replace(QLatin1String("%1"), revokedBy), kNotification, vbInformation);
      w().cmdOption(1)->click();
      EXPECT_TRUE(script().verifyDone());
      // Nothing of hers was written: the other's revocation, or the cashier's, stands.
      EXPECT_EQ(value(QStringLiteral("SELECT ifnull(AssessmentStatus, '') || ':' || ifnull(RevokeBy, '') || ':' || "
                                     "ifnull(RevokeRemarks, '') FROM STATION..tbRRAssessment WHERE LineID = ") +
                      line),
                QString::fromLatin1(c.status) == QLatin1String("REVOKED") ? QStringLiteral("REVOKED:2001:paid elsewhere")
                : *c.status                                               ? QStringLiteral("Given::")
                                                                          : QString());
      int listed = -1;
      for (int r = 1; r < list().Rows(); ++r)
        if (list().TextMatrix(r, 6).trimmed() == assessment) listed = r;
      if (*c.status)
        EXPECT_EQ(listed > 0 ? list().TextMatrix(listed, 11) : QString(), QString::fromLatin1(c.status));
      else
        EXPECT_EQ(listed, -1);
      // In every case Revoke waits for a new choice.
      EXPECT_FALSE(w().cmdOption(1)->isEnabled());
    }
  }
}

TEST_F(SaveTest, TheServerRefusesALineOfAnotherAdmission) {
  const QString line = value(QStringLiteral("SELECT LineID FROM STATION..tbRRAssessment WHERE AssessNum = 'RR5006'"));
  // The revoke procedure throws when the admission given is not the line's own.
  EXPECT_THROW(conn->Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"),
                                           {QStringLiteral("300001B"), line, QStringLiteral("2001"), QString()})),
               std::exception);
  // The line stays without a status after the refusal.
  EXPECT_EQ(value(QStringLiteral("SELECT ifnull(AssessmentStatus, '') FROM STATION..tbRRAssessment WHERE LineID = ") +
                  line),
            QString());
}

// --- The slip -------------------------------------------------------------------------------

TEST_F(SaveTest, TheSlipValues) {
  openClinical();
  w().txtAge->setText(QStringLiteral("45 "));
  w().txtSex->setText(QStringLiteral(" M"));
  w().txtDoctor2->setText(QStringLiteral("DR. SANTOS"));
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
  struct Case {
    bool reprint;
    const char* user;
    const char* name;
    const char* remarks;
    const char* copy;
  };
  for (const Case& c : {Case{false, "1001 ", "NAVARRO, CLARISSA", "", "ORIGINAL COPY"},
                        Case{true, "2001", "AQUINO, ROSARIO", "FOR LB: fasting", "REPRINTED COPY"}}) {
    // The values in the slip's order: number, patient, patient number, "age / sex" trimmed,
    // membership, guarantor, room, admission, date twice, doctor, admission type, name, "(user)
    // name" with the user trimmed, name again, copy label, remarks.
    const QVariantList v = assessment::AssessmentSlipValues(
        w(), {QStringLiteral("RR57"), when, QString::fromLatin1(c.user), QString::fromLatin1(c.name), c.reprint,
              QString::fromLatin1(c.remarks)});
    ASSERT_EQ(v.size(), 17);
    EXPECT_EQ(v[0].toString(), QStringLiteral("RR57"));
    EXPECT_EQ(v[1].toString(), w().txtPatient->text());
    EXPECT_EQ(v[2].toString(), w().txtPno->text());
    EXPECT_EQ(v[3].toString(), QStringLiteral("45 / M"));
    EXPECT_EQ(v[4].toString(), w().Patient.Membership);
    EXPECT_EQ(v[5].toString(), w().Patient.Guarantor);
    EXPECT_EQ(v[6].toString(), w().txtRoom->text());
    EXPECT_EQ(v[7].toString(), kClinical);
    // The date is formatted as month/day/year with a 12-hour time and AM/PM.
    EXPECT_EQ(v[8].toString(), QStringLiteral("03/05/2024 02:07:09 PM"));
    EXPECT_EQ(v[9], v[8]);
    EXPECT_EQ(v[10].toString(), QStringLiteral("DR. SANTOS"));
    EXPECT_EQ(v[11].toString(), w().Patient.ADMType);
    EXPECT_EQ(v[12].toString(), QString::fromLatin1(c.name));
    EXPECT_EQ(v[13].toString(), QStringLiteral("(%1) %2").arg(QString::fromLatin1(c.user).trimmed(),
                                                                 QString::fromLatin1(c.name)));
    EXPECT_EQ(v[14], v[12]);
    EXPECT_EQ(v[15].toString(), QString::fromLatin1(c.copy));
    EXPECT_EQ(v[16].toString(), QString::fromLatin1(c.remarks));
  }
}

TEST_F(SaveTest, TheSlipPrintsTheLinesOfItsNumber) {
  // Written again with RRS_UPDATE_REFERENCE=1; RRS_REPORT_PDF_DIR=<folder> renders both to PDF.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(14, 6, 30)));
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // Every visible report window is checked: its print time is fixed so the text can match the
  // reference, and exactly one window must be open.
  auto check = [this](const QString& reference) {
    int viewers = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* v = qobject_cast<core::ReportWindow*>(top);
      if (!v || !v->isVisible()) continue;
      ++viewers;
      v->report()->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(14, 7)));
      testsupport::CheckReference(*v->report(), reference);
    }
    EXPECT_EQ(viewers, 1);
    closeViewers();
  };
  // A cash assessment of the demo data, reprinted.
  exec(QStringLiteral("UPDATE STATION..tbRRAssessment SET AssessDate = ? WHERE AssessNum = 'RR5004'"),
       {engine::StoreDateTime(QDateTime(QDate(2026, 5, 3), QTime(18, 40)))});
  openCash();
  w().txtAge->setText(QStringLiteral("52"));
  w().txtSex->setText(QStringLiteral("M"));
  choose(QStringLiteral("RR5004"), QStringLiteral("RR01"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w().cmdOption(0)->click();
  check(QStringLiteral("tests/assessment/ref/Assessment_Slip_Cash.txt"));

  // A clinical assessment just saved, with its remarks.
  openClinical();
  w().txtAge->setText(QStringLiteral("38"));
  w().txtSex->setText(QStringLiteral("F"));
  fill({{"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350", "350", "", "fasting", "BLD"},
        {"XR", "CXPA", "CHEST PA", "1", "450", "450"},
        {"HS", "ECG", "ECG 12 LEADS", "1", "500", "500", "", "bedside"}});
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The clinical save prints its slip because slips were turned on above.
  save();
  check(QStringLiteral("tests/assessment/ref/Assessment_Slip_Clinical.txt"));
  engine::Clock::reset();
}

// Either window's status list read again (she leaves the window and comes
// back, Refresh) keeps the line she chose, current wherever it stands now:
// Reprint and Revoke act on it, not on row 1. Once her line is revoked both
// wait for her next choice.
TEST_F(SaveTest, AStatusListReadAgainKeepsHerLineUntilSheRevokesIt) {
  startLog();
  startLog();
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // A clinical line entered before hers, so hers is not the first.
  for (const char* number : {"RR909", "RR910"})
    exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (AssessNum, RevenueID, ItemID, Description, IDNum, "
                        "Clinical, StationID, AssessDate, Quantity, Amount, AssessmentStatus) VALUES (?, 'LB', "
                        "'CBC', 'COMPLETE BLOOD COUNT', '900101', 1, 'RR', ?, 1, 100, '')"),
         {QString::fromLatin1(number), engine::StoreDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)))});
  struct Case {
    bool clinical;
    const char* number;
    const char* item;
    int icon;
  };
  // Cash and clinical lines differ in the icon of the revoke question.
  const Case cases[] = {{false, "RR5006", "RR02", vbQuestion}, {true, "RR910", "CBC", vbInformation}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clinical ? "clinical" : "cash");
    AssessmentFrame& f = c.clinical ? openClinical() : openCash();
    f.show();
    const QString number = QString::fromLatin1(c.number), item = QString::fromLatin1(c.item);
    const int row = rowOf(number, item);
    // Her line must lie below row 1, so staying on it cannot be mistaken for the list's default
    // row.
    ASSERT_GT(row, 1);
    // Freshly read, the list stands on row 1 with Reprint and Revoke disabled.
    EXPECT_EQ(list().Row(), 1);
    EXPECT_FALSE(f.cmdOption(0)->isEnabled());
    EXPECT_FALSE(f.cmdOption(1)->isEnabled());
    QTableView* view = list().view();
    // A real mouse click at the centre of column 3 of her row, mapped into the view's viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->viewport()->mapFrom(&list(), list().cellRect(row, 3).center()));
    ASSERT_EQ(list().Row(), row);
    const QString question =
        QStringLiteral("Are you sure you want to revoke ") + list().TextMatrix(row, 8) + QStringLiteral("?");
    QEvent activate(QEvent::WindowActivate);
    // The list is read again in two ways: the window is activated, or Refresh is clicked.
    const std::function<void()> readAgain[] = {[&] { QApplication::sendEvent(&f, &activate); },
                                               [&] { f.Command1(3)->click(); }};
    for (const auto& read : readAgain) {
      clearLog();
      read();
      // Each way sends exactly one status statement.
      ASSERT_EQ(statements().filter(QStringLiteral("AssessmentStatus")).size(), 1) << "the list was read again";
      EXPECT_EQ(list().Row(), row);
      EXPECT_TRUE(f.cmdOption(0)->isEnabled());
      EXPECT_TRUE(f.cmdOption(1)->isEnabled());
      // No each time keeps her line open, so the next way finds it unchanged.
      expect(question, kConfirmation, c.icon, vbNo);
      f.cmdOption(1)->click();
      EXPECT_TRUE(script().verifyDone());
    }
    expect(question, kConfirmation, c.icon, vbYes);
    revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("not done"));
    f.cmdOption(1)->click();
    EXPECT_TRUE(script().verifyDone());
    // The revoked line is looked up again since the list was read anew.
    EXPECT_EQ(list().TextMatrix(rowOf(number, item), 11), QStringLiteral("REVOKED"));
    EXPECT_FALSE(f.cmdOption(0)->isEnabled());
    EXPECT_FALSE(f.cmdOption(1)->isEnabled());
    // Nothing of hers to reprint or revoke, whatever row the list made current.
    f.cmdOption(0)->click();
    f.cmdOption(1)->click();
    EXPECT_TRUE(script().verifyDone());
  }
}

// "Use the Arrow Keys to choose and then press the Enter Key": in either
// window's list the arrow keys choose the line they leave her on as a click
// does (Revoke comes on, the line alone shows as chosen), also where they
// cannot move, and Enter revokes it; before a key, nothing shows as chosen
// and Enter takes nothing.
TEST_F(SaveTest, InEitherStatusListTheArrowKeysChooseALineAndEnterRevokesIt) {
  startLog();
  exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (AssessNum, RevenueID, ItemID, Description, IDNum, "
                      "Clinical, StationID, AssessDate, Quantity, Amount, AssessmentStatus) VALUES ('RR910', 'LB', "
                      "'CBC', 'COMPLETE BLOOD COUNT', '900101', 1, 'RR', ?, 1, 100, '')"),
       {engine::StoreDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 0)))});
  struct Case {
    const char* window;
    std::function<AssessmentFrame&()> open;
    QString number, item;
    int icon;
  };
  const Case cases[] = {
      {"cash", [this]() -> AssessmentFrame& { return openCash(); }, QStringLiteral("RR5006"), QStringLiteral("RR02"),
       vbQuestion},
      {"clinical", [this]() -> AssessmentFrame& { return openClinical(); }, QStringLiteral("RR910"),
       QStringLiteral("CBC"), vbInformation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    AssessmentFrame& a = c.open();
    controls::FlexGrid& l = list();
    // Before any key no row shows as chosen, and Enter asks nothing.
    EXPECT_EQ(testsupport::HighlightedRows(l), QList<int>{});
    QTest::keyClick(l.view(), Qt::Key_Return);
    EXPECT_TRUE(script().verifyDone());

    // Up cannot move from row 1 yet still chooses it and enables Revoke.
    QTest::keyClick(l.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(l), QList<int>{1});
    EXPECT_TRUE(a.cmdOption(1)->isEnabled());
    const int row = rowOf(c.number, c.item);
    // Down row - 1 times, starting from row 1, lands on her line.
    for (int r = 1; r < row; ++r) QTest::keyClick(l.view(), Qt::Key_Down);
    EXPECT_EQ(testsupport::HighlightedRows(l), QList<int>{row});
    expect(QStringLiteral("Are you sure you want to revoke ") + l.TextMatrix(row, 8) + QStringLiteral("?"),
           kConfirmation, c.icon, vbNo);
    // Enter asks the revoke question for the chosen line; No writes nothing.
    QTest::keyClick(l.view(), Qt::Key_Return);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(calls(), QStringList());
  }
}

// Tabbed into, and again after a revocation, the list of assessments frames
// the line her keys are on without choosing it, so she sees where they are.
TEST_F(SaveTest, TheStatusListFramesHerLineWhenTabbedIntoAndAfterARevoke) {
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));  // the logged-in user holds right "22"
  AssessmentFrame& a = openCash();
  QWidget& window = *a.window();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  controls::FlexGrid& l = list();
  QTableView* view = l.view();
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers held = {}) {
    QTest::keyClick(QApplication::focusWidget(), k, held);
  };
  l.setFocus(Qt::TabFocusReason);
  // Focus is moved out with Shift+Tab and back with Tab, so it arrives in the list by tabbing.
  key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_NE(QApplication::focusWidget(), view);
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), view) << "tabbed into the list";
  // Tabbed into, the current row is framed but not highlighted.
  EXPECT_EQ(testsupport::FramedRows(l), QList<int>{l.Row()});
  EXPECT_EQ(testsupport::HighlightedRows(l), QList<int>{});

  const int row = rowOf(QStringLiteral("RR5006"), QStringLiteral("RR02"));
  // Enter before any line is chosen takes nothing, then Down moves to her line.
  key(Qt::Key_Return);
  while (l.Row() < row) key(Qt::Key_Down);
  ASSERT_EQ(testsupport::HighlightedRows(l), QList<int>{row});
  expect(QStringLiteral("Are you sure you want to revoke RECOVERY ROOM FEE, SUCCEEDING HOUR?"), kConfirmation,
         vbQuestion, vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("Paid elsewhere"));
  // Enter on the chosen line runs the revocation.
  key(Qt::Key_Return);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(l.TextMatrix(rowOf(QStringLiteral("RR5006"), QStringLiteral("RR02")), 11), QStringLiteral("REVOKED"));
  // After the revocation the list keeps the focus and frames its current row again with nothing
  // chosen.
  EXPECT_EQ(QApplication::focusWidget(), view) << "after the revocation";
  EXPECT_EQ(testsupport::HighlightedRows(l), QList<int>{}) << "read again, nothing chosen";
  EXPECT_EQ(testsupport::FramedRows(l), QList<int>{l.Row()});
}

}  // namespace
}  // namespace assessmentsave_test

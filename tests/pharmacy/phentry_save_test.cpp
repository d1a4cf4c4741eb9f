// Saving the medicine request window: the refusals in their order, the
// requesting doctor and the user validation, the request lines of one save
// (one transaction number), the STAT bypass's read-back and audit lines, a
// failure rolled back whole and retried, Close, and the printed request form.

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "chart/actions.h"
#include "chart/requeststatus.h"
#include "core/frmReportMedicationsheet.h"
#include "entry_driver.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/requestlines.h"
#include "pharmacy_fixture.h"
#include "platform/engine/engine.h"
#include "platform/report/reportview.h"

namespace phentry_save_test {
namespace {

using forms::vbInformation;
using pharmacytest::PharmacyTest;
namespace col = pharmacy::phcol;

// Fixture for the medicine request window: each helper drives the open window or reads
// STATION..tbNurseCommunicationFile. The reads skip the demo's PHDEMO requests and keep only
// revenue PH, so the counts hold only what a test saved.
class PHSaveTest : public PharmacyTest {
 protected:
  // A row filled the nurse's way, its remarks and STAT given.
  void typeRow(const QString& code, const QString& dosage, const QString& quantity, const QString& remarks,
               const QString& stat = QStringLiteral("N")) {
    // Cells are entered in grid order: item code, dosage, quantity, then remarks. An empty remarks
    // string is still entered, so the cursor moves on to the STAT cell.
    enter(code);
    enter(dosage);
    enter(quantity);
    enter(remarks);
    // Under the STAT cash-basis bypass the STAT cell is not typed, and the bypass test expects
    // every saved row to be 'Y'. The `stat` argument only matters when the bypass is off.
    if (!modGlobals::StatBypassCashBasis) enter(stat);
  }
  // The first of the two buttons is Save, or Save/&Print when PrintPHCSRequest is set. The second
  // button is Close.
  void save() { window().cmdMedOption[0]->click(); }
  // Counts this admission's saved PH lines, leaving out the seeded PHDEMO requests. A result of 0
  // means the save wrote nothing.
  int lines(const QString& admission = QStringLiteral("900101")) {
    return text(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                               "Requestnum NOT LIKE 'PHDEMO%' AND RevenueID = 'PH'"),
                {admission})
        .toInt();
  }
  // Returns one string per saved line, with the chosen columns joined by '|'. Lines are ordered by
  // Requestnum, so index 0 is the line saved first. NULL columns show as empty strings.
  QStringList saved(const QString& columns, const QString& admission = QStringLiteral("900101")) {
    auto rs = conn->Execute(QStringLiteral("SELECT %1 FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                                           "Requestnum NOT LIKE 'PHDEMO%' AND RevenueID = 'PH' ORDER BY Requestnum")
                                .arg(columns),
                            {admission});
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList values;
      for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Fields(i).Value().toString();
      out << values.join(QLatin1Char('|'));
    }
    return out;
  }
  bool loaded() { return forms::Form<frmPHEntry>::isLoaded(); }
};

// Each refusal is checked alone: the message is queued, Save is clicked, and the script must be
// done. Nothing may be written and no log-book call may be sent.
TEST_F(PHSaveTest, RefusalsComeInOrderBeforeAnyDialog) {
  startLog();
  // An empty first row, even with a later row filled.
  openEntry(QStringLiteral("900105"));
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  // Clearing row 1's description makes the first row count as empty, even though row 2 is filled.
  grid().setTextMatrix(1, col::Description, QString());
  // expect() queues the message box and its answer before the click that raises it. Save then runs
  // against that script.
  expect(QStringLiteral("Please enter medicines to request."), vbInformation);
  save();
  script().verifyDone();
  forms::Form<frmPHEntry>::unload();

  // A row without dosage, then one without quantity.
  openEntry(QStringLiteral("900105"));
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  typeRow(QStringLiteral("103"), QStringLiteral("OD"), QStringLiteral("1"), QString());
  // A dosage of a single space is refused like an empty one. Row 2's item name, ZINACEF, appears
  // in the message.
  grid().setTextMatrix(2, col::Dosage, QStringLiteral(" "));
  expect(QStringLiteral("Please provide dosage for ZINACEF."), vbInformation);
  save();
  // With the dosage restored, the same row fails on the next check, quantity, so the checks run in
  // that order.
  grid().setTextMatrix(2, col::Dosage, QStringLiteral("OD"));
  grid().setTextMatrix(2, col::Quantity, QString());
  expect(QStringLiteral("Please enter quantity to request for ZINACEF."), vbInformation);
  save();
  script().verifyDone();
  // After a refusal the grid's edit box is hidden and the window stays loaded with its rows.
  EXPECT_FALSE(box().isVisible());
  EXPECT_TRUE(loaded());

  // A final discharge order, where the hospital forbids requests after it.
  setNursing(QStringLiteral("NoRequestingAfterFinalNotice"), 1);
  // The final notice only refuses while NoRequestingAfterFinalNotice is 1. The message is matched
  // on its start because the patient's name follows.
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNum, RecordStatus) VALUES ('900105', 'F')"));
  script().expectMessageContaining(QStringLiteral("Final discharge order was already sent for "),
                                   QStringLiteral("Notification"), forms::vbCritical, forms::vbOK);
  save();
  // Cleared by the pharmacy comes before it.
  exec(QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                      "VALUES ('900105', 'PH', '2026-01-01 10:00:00', '1001')"));
  // With both the clearance and the final notice present, only the clearance message comes, so the
  // clearance check runs before the discharge-notice check.
  expect(QStringLiteral("Patient is already cleared by (Pharmacy Department). If you have requests to make, notify "
                        "the Billing staff immediately for further instructions."),
         vbInformation);
  save();
  script().verifyDone();
  // None of the refusals reached the database: there are no lines and no log-book calls.
  EXPECT_EQ(lines(QStringLiteral("900105")), 0);
  EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_AppendNurseLogBook")).isEmpty());
}

// Admission 900104 is refused with no rows typed, so the closed-account check runs before the
// empty-first-row check.
TEST_F(PHSaveTest, AClosedAccountIsRefusedFirst) {
  openEntry(QStringLiteral("900104"));
  script().expectMessageContaining(QStringLiteral("The patient's account has already been closed."),
                                   QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  save();
  script().verifyDone();
}

// Three rows are typed, but only two are complete. The saved lines carry the validated user, the
// STAT flag and the remarks with their apostrophe.
TEST_F(PHSaveTest, CompleteRowsAreSavedAsOneTransactionOfTheValidatedUser) {
  startLog();
  openEntry();
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QStringLiteral("PATIENT'S OWN CUP"),
          QStringLiteral("Y"));
  typeRow(QStringLiteral("103"), QStringLiteral("Q8H"), QStringLiteral("3"), QString());
  // A row with an item but no amount is not complete; the blank last row has no item.
  typeRow(QStringLiteral("106"), QStringLiteral("OD"), QStringLiteral("1"), QString());
  // Row 3 has an item but no amount, so it is skipped rather than refused. The blank last row has
  // no item and is skipped too.
  grid().setTextMatrix(3, col::Amount, QString());
  // Both answers are queued before Save: the requesting-doctor dialog first, then the user
  // validation as 1001.
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  script().verifyDone();
  // A successful save unloads the window.
  EXPECT_FALSE(loaded());
  const QStringList calls = statements().filter(QStringLiteral("Nurse_AppendNurseLogBook"));
  ASSERT_EQ(calls.size(), 2);
  // The time part of the call is built from the server time with the same formatter the window
  // uses, so the expected text matches exactly.
  const QString time = pharmacy::RequestTimeText(modGlobals::ServerDateTime);
  // The full first call, field by field. Single quotes are doubled inside values, so PATIENT'S
  // becomes PATIENT''S, and the same is done to the doctor's name. The call ends with the numeric
  // 0 and the quoted doctor name.
  EXPECT_EQ(calls[0],
            QStringLiteral("STATION..Nurse_AppendNurseLogBook '900001','900101','I','000101','19.5','3','TID',' ','") +
                time +
                QStringLiteral("','PH','D0002',' ','1001','PATIENT''S OWN CUP','BIOGESIC','RR','Y','0','0','0','0',0,'") +
                modGlobals::RequestingDoctorName.replace(QLatin1Char('\''), QStringLiteral("''")) +
                QStringLiteral("'"));
  // The second line is ZINACEF's item 000103 with amount 1260 for quantity 3 at Q8H.
  EXPECT_TRUE(calls[1].contains(QStringLiteral("'000103','1260','3','Q8H'")));
  // An unset STAT reads back as N. RecordStatus is blank (ifnull gives '') on new lines.
  EXPECT_EQ(saved(QStringLiteral("ItemID, Quantity, Amount, Dosage, Stat, GenericFlag, UserID, Remarks, "
                                 "ifnull(RecordStatus, '')")),
            (QStringList{"000101|3|19.5|TID|Y|0|1001|PATIENT'S OWN CUP|", "000103|3|1260|Q8H|N|0|1001||"}));
  // Both lines carry the save's own transaction number.
  const QStringList transactions = saved(QStringLiteral("TransNum"));
  ASSERT_EQ(transactions.size(), 2);
  EXPECT_FALSE(transactions[0].isEmpty());
  EXPECT_EQ(transactions[0], transactions[1]);
  // Both lines share one fresh transaction number, distinct from the one on the demo request
  // PHDEMO0001.
  EXPECT_NE(transactions[0], text(QStringLiteral("SELECT TransNum FROM STATION..tbNurseCommunicationFile "
                                                 "WHERE Requestnum = 'PHDEMO0001'")));
  // The validated user stays for the form.
  EXPECT_EQ(modGlobals::ValidatedUserID, QStringLiteral("1001"));
}

// Opened from the chart's F6 action, the window runs modally. The typing and the saving happen
// inside the onModal callback, and on return the chart's pending list must show the new request.
TEST_F(PHSaveTest, ASaveFromF6ShowsTheRequestsPendingInTheChart) {
  frmFinal& chart = open(QStringLiteral("900101"));
  script().onModal(QStringLiteral("frmPHEntry"), [this](QWidget&) {
    typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
    doctorAnswers();
    validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
    save();
  });
  chart::PharmacyRequest(chart);
  script().verifyDone();
  EXPECT_FALSE(loaded());
  // The pending list is scanned cell by cell, because only the item name is known, not its column.
  const controls::FlexGrid& pending = *chart.mshflexProcessed[chart::PendingList];
  bool listed = false;
  for (int r = 1; r < pending.Rows(); ++r)
    for (int c = 0; c < pending.Cols(); ++c)
      if (pending.TextMatrix(r, c).contains(QLatin1String("BIOGESIC"))) listed = true;
  EXPECT_TRUE(listed);
}

// Shows the loop after a failed or cancelled validation. Answering No to the question keeps the
// window and its rows unsaved. Answering Yes asks for validation again.
TEST_F(PHSaveTest, TheValidationLoopAndTheRightToRequest) {
  openEntry();
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  const QString question = QStringLiteral("Entered request(s) will not be saved! \r\nDo you want to save and send the "
                                          "request(s)?");
  // Cancelled, then No: nothing written, rows kept.
  doctorAnswers();
  // An empty user ID stands for a cancelled validation.
  validatedBy(QString());
  // No to the confirmation ends the save with nothing written, and the typed item stays in row 1.
  expect(question, vbInformation, forms::vbNo, QStringLiteral("Confirmation"));
  save();
  script().verifyDone();
  EXPECT_EQ(lines(), 0);
  EXPECT_TRUE(loaded());
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("000101"));
  // A user without right "1" is refused, then the question; Yes asks again.
  doctorAnswers();
  // User 3001 is refused for lacking the request right. The same question follows, and Yes brings
  // a second validation, which 1001 passes.
  validatedBy(QStringLiteral("3001"), QStringLiteral("guest"));
  expect(QStringLiteral("Sorry, you don't have access right to Request Medicines."), vbInformation);
  expect(question, vbInformation, forms::vbYes, QStringLiteral("Confirmation"));
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  script().verifyDone();
  // Only one line is saved, by the user who passed the second validation.
  EXPECT_EQ(saved(QStringLiteral("UserID")), QStringList{QStringLiteral("1001")});
}

// Both request windows, their rows typed the nurse's way.
class DoctorlessSaveTest : public PHSaveTest, public pharmacytest::EntryDriver<frmCSREntry> {
 protected:
  // The CS window is unloaded before the base teardown, so it does not outlive the chart it was
  // loaded against.
  void TearDown() override {
    forms::Form<frmCSREntry>::unload();
    PHSaveTest::TearDown();
  }
};

// Covers both windows: when the doctor dialog is closed without a choice, the lines are still
// saved, with an empty DoctorID and DoctorName.
TEST_F(DoctorlessSaveTest, TheDoctorDialogClosedEmptySavesTheLinesNamingNoDoctor) {
  startLog();
  struct Case {
    const char* revenue;
    const char* item;
    std::function<void()> typeAndSave;
    std::function<bool()> stillOpen;
  };
  // Each case knows how to open, type into and save its own window, and how to tell whether that
  // window is still loaded.
  const Case cases[] = {
      {"PH", "000101",
       [&] {
         openEntry();
         typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
         save();
       },
       [] { return forms::Form<frmPHEntry>::isLoaded(); }},
      {"CS", "000501",
       [&] {
         // The CS window is loaded against the chart window and fed four cells, the third of them
         // empty, before its Save button is clicked.
         frmCSREntry& w = forms::Form<frmCSREntry>::instance();
         w.Load(*chartWindow);
         w.show();
         for (const char* typed : {"501", "2", "", "N"}) type(QLatin1String(typed));
         w.cmdMedOption[0]->click();
       },
       [] { return forms::Form<frmCSREntry>::isLoaded(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revenue);
    // The dialog proposes the chart's attending doctor; the nurse closes it all the same.
    doctorAnswers(false);
    validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
    // Clearing the log per case means the filter sees only this case's single log-book call.
    clearLog();
    c.typeAndSave();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_FALSE(c.stillOpen());
    const QStringList sent = statements().filter(QStringLiteral("Nurse_AppendNurseLogBook"));
    ASSERT_EQ(sent.size(), 1);
    // After the revenue code comes an empty doctor ID, then ' ' and the user 1001.
    EXPECT_TRUE(sent[0].contains(QStringLiteral("','%1','',' ','1001','").arg(QLatin1String(c.revenue))))
        << sent[0].toStdString();
    // The doctor name, the call's last argument, is an empty quoted string.
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral(",0,''"))) << sent[0].toStdString();
    // The item, the empty doctor ID, the empty doctor name and the user are joined with ':'. For
    // PH this gives "000101:::1001".
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ItemID || ':' || ifnull(DoctorID, '') || ':' || "
                                  "ifnull(DoctorName, '') || ':' || UserID, '|') FROM "
                                  "STATION..tbNurseCommunicationFile WHERE IDNum = '900101' AND RevenueID = ? AND "
                                  "Requestnum NOT LIKE 'PHDEMO%'"),
                   {QLatin1String(c.revenue)}),
              QLatin1String(c.item) + QStringLiteral(":::1001"));
  }
}

// Billing, the department or the discharge order closes the way while the
// nurse types her code: the save of either request window names what
// happened, writes nothing and keeps the window open with its rows.
TEST_F(DoctorlessSaveTest, AWayClosedWhileTheNurseValidatesRefusesTheSaveByName) {
  startLog();
  struct Case {
    const char* revenue;
    const char* write;
    const char* happened;
  };
  // Each case pairs a window with a write that another workstation makes during validation, and
  // with the message that names it. %1 stands for the patient's name.
  const Case cases[] = {
      {"PH", "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 14:00:00' WHERE IDNum = '900101'",
       "Billing closed the patient's account"},
      {"PH",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
       "VALUES ('900101', 'PH', '2026-05-04 14:00:00', '2001')",
       "The patient was cleared by the Pharmacy Department"},
      {"PH", "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', 'P')",
       "A final discharge order was sent for %1"},
      {"CS",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
       "VALUES ('900101', 'CS', '2026-05-04 14:00:00', '2001')",
       "The patient was cleared by the Central Supply Department"},
      {"CS", "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 14:00:00' WHERE IDNum = '900101'",
       "Billing closed the patient's account"},
  };
  // The final notice only closes the way while NoRequestingAfterFinalNotice is 1.
  setNursing(QStringLiteral("NoRequestingAfterFinalNotice"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.revenue) + ": " + c.happened);
    // Billing date, clearances and discharge notices are all reset first, so in each case only its
    // own write closes the way.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '900101'"));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"));
    const bool medicines = QLatin1String(c.revenue) == QLatin1String("PH");
    QWidget* window = nullptr;
    if (medicines) {
      window = &openEntry();
      typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
    } else {
      // The CS window needs a chart to load against, so a fresh chart for 900101 is opened and
      // kept in chartWindow for the message text.
      chartWindow = &open(QStringLiteral("900101"));
      frmCSREntry& w = forms::Form<frmCSREntry>::instance();
      w.Load(*chartWindow);
      w.show();
      window = &w;
      for (const char* typed : {"501", "2", "", "N"}) type(QLatin1String(typed));
    }
    doctorAnswers();
    const QString write = QString::fromLatin1(c.write);
    // The write lands between the nurse's validation and the saving itself. This is why the
    // refusal is named after validation rather than by the earlier checks.
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"), write);
    // The message is built from the chart's trimmed patient name, for example "A final discharge
    // order was sent for <name> while these requests…".
    expect(QString::fromLatin1(c.happened).replace(QStringLiteral("%1"), chartWindow->txtPatient->text().trimmed()) +
               QStringLiteral(" while these requests were being entered. Nothing was saved."),
           vbInformation);
    // The log is cleared only after setup and validation, so the log-book check covers the save
    // alone.
    clearLog();
    if (medicines)
      save();
    else
      forms::Form<frmCSREntry>::loaded()->cmdMedOption[0]->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '900101' AND "
                                  "Requestnum NOT LIKE 'PHDEMO%' AND RevenueID = ?"),
                   {QLatin1String(c.revenue)})
                  .toInt(),
              0);
    EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_AppendNurseLogBook")).isEmpty());
    // The window stays with what the nurse entered.
    ASSERT_TRUE(medicines ? forms::Form<frmPHEntry>::isLoaded() : forms::Form<frmCSREntry>::isLoaded());
    EXPECT_TRUE(window->isVisible());
    // The first row still holds the typed item: 000101 in the PH grid's Code column, 000501 in
    // column 1 of the CS grid.
    EXPECT_EQ(medicines ? grid().TextMatrix(1, col::Code) : entryGrid().TextMatrix(1, 1),
              medicines ? QStringLiteral("000101") : QStringLiteral("000501"));
    // Both windows are unloaded so the next case opens fresh ones.
    forms::Form<frmPHEntry>::unload();
    forms::Form<frmCSREntry>::unload();
  }
}

// With the bypass on, each appended line is read back by item and blank RecordStatus. Its
// Requestnum is then written to a bill-adjust audit row under the supervisor.
TEST_F(PHSaveTest, UnderTheBypassEveryLineIsFollowedByItsReadBackAndAuditLine) {
  startLog();
  // These globals feed the audit row: the bypass switch, the supervisor ID and the remarks prefix.
  modGlobals::StatBypassCashBasis = true;
  modGlobals::SupervisorUserID = QStringLiteral("2001");
  modGlobals::ValidationRemarks = QStringLiteral("Allowed ");
  openEntry(QStringLiteral("900103"));
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  typeRow(QStringLiteral("103"), QStringLiteral("OD"), QStringLiteral("2"), QString());
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  script().verifyDone();
  const QStringList log = statements().filter(
      QRegularExpression(QStringLiteral("Nurse_AppendNurseLogBook|Select Isnull\\(Requestnum|tbBillAdjustInfo")));
  // Two lines, each with an append, a read-back and an audit call, gives 6 statements in that
  // order.
  ASSERT_EQ(log.size(), 6);
  const QStringList numbers = saved(QStringLiteral("Requestnum"), QStringLiteral("900103"));
  ASSERT_EQ(numbers.size(), 2);
  EXPECT_TRUE(log[0].startsWith(QStringLiteral("STATION..Nurse_AppendNurseLogBook '900003','900103'")));
  // The read-back finds the line just appended by admission, revenue, item and a blank
  // RecordStatus.
  EXPECT_EQ(log[1], QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile "
                                   "Where IDNum ='900103' and RevenueID ='PH' and ItemID = '000101' and "
                                   "Isnull(RecordStatus,'') = ''"));
  // The audit call carries the amount 19.5, supervisor 2001, quantity 3 and the line's request
  // number. Its remarks are ValidationRemarks "Allowed " followed by the fixed bypass note.
  EXPECT_EQ(log[2], QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo '900103','PH','000101',19.5,'2001',3,'") +
                        numbers[0] +
                        QStringLiteral("','Allowed Note: By pass Cash Basis Condition For STAT Request.'"));
  // Item 000103 costs 1260 for 3 earlier, that is 420 each. Quantity 2 therefore audits 840.
  EXPECT_TRUE(log[5].contains(QStringLiteral("'000103',840,'2001',2,'") + numbers[1] + QLatin1Char('\'')));
  // Every row is STAT.
  EXPECT_EQ(saved(QStringLiteral("Stat"), QStringLiteral("900103")), (QStringList{"Y", "Y"}));
  // Both audit rows reached the billing table under supervisor 2001.
  EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE IDNum = '900103' AND "
                                "SupervisorID = '2001'")),
            QStringLiteral("2"));
}

TEST_F(PHSaveTest, AFailedLineLeavesNothingAndARetrySavesOnce) {
  openEntry();
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  typeRow(QStringLiteral("103"), QStringLiteral("Q8H"), QStringLiteral("3"), QString());
  // The trigger has to be created on the embedded SQLite session, so the test stops if the backend
  // is any other kind.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  // A temporary trigger aborts only the insert for 000103. The first line is written and the
  // second fails inside the same save.
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "CREATE TEMP TRIGGER failSecondLine BEFORE INSERT ON \"STATION.tbNurseCommunicationFile\" "
                         "WHEN NEW.ItemID = '000103' BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The error report is seen through the failure hook, so the server can be
  // read at the moment the nurse reads the message.
  QString shown;
  int levelWhenShown = -1;
  int linesWhenTold = -1;
  // The hook runs while the error message is shown. It records the message, the transaction level
  // and the line count at that moment.
  script().setFailureHook([&](const QString& failure) {
    shown = failure;
    levelWhenShown = conn->TransactionLevel();
    linesWhenTold = lines();
  });
  save();
  script().setFailureHook({});
  EXPECT_TRUE(shown.contains(QLatin1String("disk full"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QLatin1String("Please notify your IT department."))) << shown.toStdString();
  // Level 0 while the message shows means the transaction was already rolled back, and the first
  // line went with it.
  EXPECT_EQ(levelWhenShown, 0);
  EXPECT_EQ(linesWhenTold, 0);
  EXPECT_TRUE(loaded());
  // The failed save keeps the window and both rows, so the nurse can retry.
  EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("000103"));
  ASSERT_EQ(sqlite3_exec(backend->session().handle(), "DROP TRIGGER failSecondLine", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A retry goes through the doctor dialog and the validation again.
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  script().verifyDone();
  // Exactly the two items are saved, without a leftover copy of 000101 from the failed attempt.
  EXPECT_EQ(saved(QStringLiteral("ItemID")), (QStringList{"000101", "000103"}));
}

TEST_F(PHSaveTest, CloseAsksOnlyWhenRowsWereEntered) {
  openEntry();
  // With no rows entered, Close unloads at once, without asking.
  window().cmdMedOption[1]->click();
  EXPECT_FALSE(loaded());
  openEntry();
  enter(QStringLiteral("101"));
  const QString ask = QStringLiteral("You will lose entered requests. Do you want to close the window?");
  // After one code is entered Close asks first, and No keeps the window.
  expect(ask, forms::vbExclamation, forms::vbNo, QStringLiteral("Confirmation"));
  window().cmdMedOption[1]->click();
  EXPECT_TRUE(loaded());
  // Esc, in the grid's box as on the window, is Close.
  expect(ask, forms::vbExclamation, forms::vbNo, QStringLiteral("Confirmation"));
  // Esc sent to the grid's edit box and to the window raises the same question as Close.
  forms::SendKeys(QStringLiteral("{ESC}"), &box());
  EXPECT_TRUE(loaded());
  expect(ask, forms::vbExclamation, forms::vbNo, QStringLiteral("Confirmation"));
  forms::SendKeys(QStringLiteral("{ESC}"), &window());
  EXPECT_TRUE(loaded());
  // Yes closes, and nothing is saved.
  expect(ask, forms::vbExclamation, forms::vbYes, QStringLiteral("Confirmation"));
  window().cmdMedOption[1]->click();
  script().verifyDone();
  EXPECT_FALSE(loaded());
  EXPECT_EQ(lines(), 0);
}

TEST_F(PHSaveTest, TheRequestFormPrintsTheLinesOfThisSave) {
  // PrintPHCSRequest makes Save also print, and the button's caption says so.
  setNursing(QStringLiteral("PrintPHCSRequest"), 1);
  openEntry();
  EXPECT_EQ(window().cmdMedOption[0]->text(), QStringLiteral("Save/&Print"));
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  typeRow(QStringLiteral("103"), QStringLiteral("Q8H"), QStringLiteral("3"), QStringLiteral("AFTER SKIN TEST"));
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  QString rendered, caption;
  QVariantList values;
  // The report viewer opens modally. The callback records its caption, parameters and text, writes
  // a PDF, then closes the viewer so the save can finish.
  script().onModal(QStringLiteral("frmReportMedicationsheet"), [&](QWidget& w) {
    auto& v = static_cast<frmReportMedicationsheet&>(w);
    caption = v.windowTitle();
    auto report = v.CRViewer1->report();
    for (const auto& p : report->ParameterFields()) values << p.value;
    rendered = report->renderText();
    const QString pdf = QDir::temp().filePath(QStringLiteral("PHCSRequest.pdf"));
    report->renderPdf(pdf);
    EXPECT_TRUE(QFile::exists(pdf));
    v.close();
  });
  save();
  script().verifyDone();
  EXPECT_EQ(caption, QStringLiteral("PHARMACY REQUEST FORM"));
  // The report takes 13 parameters. The checks cover the copy label (0), revenue (8), admission
  // (9) and user (10).
  ASSERT_EQ(values.size(), 13);
  EXPECT_EQ(values[0].toString(), QStringLiteral("ORIGINAL COPY"));
  EXPECT_EQ(values[8].toString(), QStringLiteral("PH"));
  EXPECT_EQ(values[9].toString(), QStringLiteral("900101"));
  EXPECT_EQ(values[10].toString(), QStringLiteral("1001"));
  EXPECT_TRUE(rendered.contains(QStringLiteral("ORIGINAL COPY")));
  EXPECT_TRUE(rendered.contains(QStringLiteral("BIOGESIC")));
  EXPECT_TRUE(rendered.contains(QStringLiteral("AFTER SKIN TEST")));
  // Only this save's lines: not the demo's earlier requests.
  EXPECT_FALSE(rendered.contains(QStringLiteral("TORADOL")));
}

TEST_F(PHSaveTest, AFormThatCannotPrintLeavesTheRequestsSaved) {
  setNursing(QStringLiteral("PrintPHCSRequest"), 1);
  QTemporaryDir empty;  // a program folder without its Reports
  // Pointing the program folder at an empty directory leaves the PHCSRequest.RPT report file
  // missing.
  modGlobals::SetProgramFolder(empty.path());
  openEntry();
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QString());
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The missing report is named in a Notification message, which comes after the lines are
  // written.
  script().expectMessageContaining(QStringLiteral("PHCSRequest.RPT"), QStringLiteral("Notification"), vbInformation,
                                   forms::vbOK);
  save();
  script().verifyDone();
  // The program folder is a global, so it is restored before the checks and later tests find their
  // reports.
  modGlobals::SetProgramFolder(testsupport::SourceDir());
  // The line stays saved, and the window closes as after any successful save.
  EXPECT_EQ(lines(), 1);
  EXPECT_FALSE(loaded());
}

}  // namespace
}  // namespace phentry_save_test

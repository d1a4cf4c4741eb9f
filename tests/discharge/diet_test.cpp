// The diet change: its load from the chart and the admission's stored diet,
// the diet list (button, Enter, a pick over typed remarks), the save with its
// validation, right and one transaction of the diet and the station's log,
// a failure that leaves the diet as it was, a diet ordered at another
// workstation meanwhile, and the chart's button 3.

#include "chart/actions.h"
#include "chartwindows_fixture.h"
#include "core/rights.h"
#include "core/validation.h"
#include "discharge/frmPostDiet.h"

namespace diet_test {
namespace {

using dischargetest::ChartWindowsTest;
using dischargetest::kPatient;
using forms::vbInformation;
using forms::vbOK;

// The demo admission without a diet.
const QString kNoDiet = QStringLiteral("900105");
// The exact text the nurse reads after a successful save; tests that save queue it with
// expectMessage before the click, so a save that shows nothing or another text fails verifyDone.
const QString kSaved = QStringLiteral("Successfully updated patient's diet.");

// Each test opens the diet window from a chart and drives it inside a callback, queuing answers to
// the list, validation and message boxes before the click that shows them; the helpers below read
// the server afterwards on the fixture's own connection.
class DietTest : public ChartWindowsTest {
 protected:
  void SetUp() override {
    // The base setup runs first, so the clock is fixed and the windows registered before the extra
    // catalogue row goes in.
    ChartWindowsTest::SetUp();
    // A diet whose catalogue remarks hold an apostrophe.
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks, Status) "
                       "VALUES ('HOM', 'HOME-COOKED DIET', 'Patient''s own soup allowed', 'A')"));
    // Cleared so that the insert above is not among the statements the tests inspect with sent().
    clearLog();
  }

  // `use` must leave the window closed, through Cancel (Command1(1)) or a save that succeeds,
  // before openFromChart returns.
  void openDiet(const QString& id, const std::function<void(frmPostDiet&)>& use) {
    openFromChart<frmPostDiet>(id, chart::windows::frmPostDiet, use);
  }

  // Focus first, then real key clicks, so the text passes through the box's own key handling; that
  // is how the tests see typed letters turned to capitals and apostrophes dropped, which setting
  // the text directly would not show.
  static void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
  }
  // Command1(0) is the "Save New diet" button, as the load test checks.
  static void save(frmPostDiet& w) { w.Command1(0)->click(); }

  // Expectations follow the catalogue's own remarks rather than a copied text; with no row,
  // value() returns an invalid QVariant and this gives an empty string.
  QString catalogueRemarks(const QString& code) {
    return value(QStringLiteral("SELECT Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {code}).toString();
  }
  QVariant stored(const QString& column, const QString& id) {
    // The column name is spliced into the SQL with arg, so only a column name may be passed; with
    // no tbPatient2 row the result is a null QVariant.
    return value(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?").arg(column), {id});
  }
  // Row counts like this one and logLines are the evidence that a refusal or failure wrote
  // nothing.
  int dietOrders(const QString& id) {
    return value(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDietOrder WHERE IDNum = ?"), {id}).toInt();
  }
  int logLines(const QString& id) {
    return value(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseStationLogs WHERE IDNum = ?"), {id}).toInt();
  }
  // The full name of employee 1001 built with || concatenation; a diet order's OrderedBy holds it,
  // and Nurse_AppendDiet receives it.
  QString nurseName() {
    return value(QStringLiteral("SELECT LastName || ', ' || FirstName || ' ' || MiddleName FROM STATION..tbNurseUsers "
                                "WHERE EmployeeID = '1001'"))
        .toString();
  }
};

// --- Load -------------------------------------------------------------------------------

TEST_F(DietTest, LoadShowsTheStoredDietWithItsCodeAndRemarks) {
  startLog();
  // Removing the other patient's tbPatient2 row gives the third case: an admission with no row of
  // diet and flags at all.
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {dischargetest::kOtherPatient});
  struct Case {
    const char* what;
    QString id;
    QString oldDiet, code, remarks;
  };
  const QString soft = catalogueRemarks(QStringLiteral("SOF"));
  // Guards the first case: with empty catalogue remarks it could not tell loaded remarks from
  // none.
  ASSERT_FALSE(soft.isEmpty());
  // For both admissions without a diet the old diet, code and remarks are all expected empty, with
  // no error.
  const Case cases[] = {
      {"a stored diet with remarks", kPatient, QStringLiteral("SOFT DIET"), QStringLiteral("SOF"), soft},
      {"no diet yet", kNoDiet, {}, {}, {}},
      {"no row of diet and flags", dischargetest::kOtherPatient, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // openDiet clears the log after opening the chart, so sent() below sees only this window's
    // statements.
    openDiet(c.id, [&](frmPostDiet& w) {
      EXPECT_EQ(w.windowTitle(), "Post New Diet");
      EXPECT_EQ(w.txtOldDiet->text(), c.oldDiet);
      EXPECT_TRUE(w.txtOldDiet->isReadOnly());
      EXPECT_EQ(w.txtDietCode->text(), c.code);
      // The hidden code box holds the code the save posts, filled by the load or by a pick.
      EXPECT_FALSE(w.txtDietCode->isVisible());
      EXPECT_EQ(w.txtRemarks->toPlainText(), c.remarks);
      // OldRemarks keeps the remarks as loaded; the save logs them as OLDREMARKS even after the
      // nurse edits the box.
      EXPECT_EQ(w.OldRemarks, c.remarks);
      EXPECT_TRUE(w.txtNewDiet->text().isEmpty());
      EXPECT_FALSE(w.chkExtraMeal->isChecked());
      EXPECT_EQ(w.Command1(0)->text(), "Save New diet");
      EXPECT_EQ(w.Command1(1)->text(), "Cancel");
      w.Command1(1)->click();
    });
    // Exactly one read, with the admission id inside quotes, per open.
    EXPECT_EQ(sent(QStringLiteral("Select DietID")),
              QStringList{"Select DietID,DietRemarks from PATIENT_DATA..tbPatient2 where idnum = '" + c.id + "'"});
    // Loading writes nothing to the station's procedures.
    EXPECT_TRUE(sent(QStringLiteral("STATION..")).isEmpty());
  }
}

// --- The diet list ----------------------------------------------------------------------

TEST_F(DietTest, APickFillsTheNewDietItsCodeAndTheCataloguesRemarks) {
  startLog();
  openDiet(kPatient, [&](frmPostDiet& w) {
    // The button lists every diet; the pick replaces remarks the nurse had typed.
    w.txtRemarks->setPlainText(QStringLiteral("typed before the pick"));
    // Preset so an empty result proves the list wrote an empty search text rather than being
    // skipped.
    QString typed = QStringLiteral("unset");
    pickFromList(QStringLiteral("DM"), &typed);
    w.cmdSearchDiet->click();
    // The button opens the list with an empty search, hence every diet.
    EXPECT_EQ(typed, QString());
    EXPECT_EQ(w.txtNewDiet->text(), "DIABETIC DIET");
    EXPECT_EQ(w.txtDietCode->text(), "DM");
    EXPECT_EQ(w.txtRemarks->toPlainText(), catalogueRemarks(QStringLiteral("DM")));

    // Closing the list changes nothing.
    pickFromList({});
    w.cmdSearchDiet->click();
    EXPECT_EQ(w.txtDietCode->text(), "DM");

    // Enter looks up what was typed, in capitals: a code is taken at once, a name's start lists.
    w.txtNewDiet->clear();
    typeInto(w.txtNewDiet, QStringLiteral("reg"));
    EXPECT_EQ(w.txtNewDiet->text(), "REG");
    // REG is itself a code, so Enter takes it with no list; none is queued here.
    QTest::keyClick(w.txtNewDiet, Qt::Key_Return);
    EXPECT_EQ(w.txtNewDiet->text(), "REGULAR DIET");
    EXPECT_EQ(w.txtDietCode->text(), "REG");
    w.txtNewDiet->clear();
    typeInto(w.txtNewDiet, QStringLiteral("low"));
    // "LOW" is no code, so Enter opens the list with the capitalised text, which the callback
    // records.
    pickFromList(QStringLiteral("LSL"), &typed);
    QTest::keyClick(w.txtNewDiet, Qt::Key_Return);
    EXPECT_EQ(typed, "LOW");
    EXPECT_EQ(w.txtNewDiet->text(), "LOW SALT, LOW FAT DIET");
    EXPECT_EQ(w.txtDietCode->text(), "LSL");

    // The apostrophe never arrives, in any box.
    w.txtRemarks->clear();
    // Apostrophes are dropped as they are typed, in the remarks box as in the diet box.
    typeInto(w.txtRemarks, QStringLiteral("O'Neil"));
    EXPECT_EQ(w.txtRemarks->toPlainText(), "ONeil");
    w.txtNewDiet->clear();
    typeInto(w.txtNewDiet, QStringLiteral("o'n"));
    EXPECT_EQ(w.txtNewDiet->text(), "ON");
    w.Command1(1)->click();
  });
  // Every queued list pick was used; Cancel posted nothing and the stored diet is still SOF.
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(sent(QStringLiteral("STATION..Nurse_AppendDiet")).isEmpty());
  EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "SOF");
}

// --- Save -------------------------------------------------------------------------------

TEST_F(DietTest, SaveWithoutACodeOpensTheListAndSavesNothing) {
  startLog();
  // This admission has no diet, so the code box is empty when save is clicked.
  openDiet(kNoDiet, [&](frmPostDiet& w) {
    pickFromList(QStringLiteral("REG"));
    save(w);
    // The save opened the list and took the pick, but stopped there: the window stays open,
    // nothing was sent and no validation was asked.
    EXPECT_EQ(w.txtDietCode->text(), "REG");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(sent(QStringLiteral("STATION..")).isEmpty());
    EXPECT_FALSE(script().modalWindows().contains(QStringLiteral("frmTransaction_UserValidation")));
    w.Command1(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  // The diet stays null and no order row exists.
  EXPECT_TRUE(stored(QStringLiteral("DietID"), kNoDiet).isNull());
  EXPECT_EQ(dietOrders(kNoDiet), 0);
}

TEST_F(DietTest, AValidationGivenUpOrAUserWithoutTheRightWritesNothing) {
  startLog();
  openDiet(kPatient, [&](frmPostDiet& w) {
    pickFromList(QStringLiteral("DM"));
    w.cmdSearchDiet->click();
    // Escape on the validation: the save ends silently, window and pick unchanged.
    giveUpValidation();
    save(w);
    // Nobody validated: no message, the window as it was.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtDietCode->text(), "DM");

    // User 3001 passes the validation but lacks the right, so the refusal text from
    // core::Refusal::PostNewDiet is shown.
    validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
    script().expectMessage(core::Refusal::PostNewDiet, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
    EXPECT_TRUE(w.isVisible());
    // One validation per save: both saves asked, and both left the window open.
    EXPECT_EQ(script().modalWindows().count(QStringLiteral("frmTransaction_UserValidation")), 2);
    w.Command1(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(sent(QStringLiteral("STATION..Nurse_AppendDiet")).isEmpty());
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Save_Station_Logs")).isEmpty());
  EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "SOF");
  EXPECT_EQ(dietOrders(kPatient), 0);
  EXPECT_EQ(logLines(kPatient), 0);
}

TEST_F(DietTest, SavePostsTheDietAndItsLogInOneTransaction) {
  startLog();
  const QString soft = catalogueRemarks(QStringLiteral("SOF"));
  // The HOM remarks as inserted in SetUp; the pick copies them into the remarks box.
  const QString remarks = QStringLiteral("Patient's own soup allowed");
  QString adiet;
  openDiet(kPatient, [&](frmPostDiet& w) {
    pickFromList(QStringLiteral("HOM"));
    w.cmdSearchDiet->click();
    w.chkExtraMeal->setChecked(true);
    validateAsNurse();
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    // Queued answers first, then the log cleared, so the writes below are the save's alone.
    clearLog();
    save(w);
    // The ticked box becomes "Y", the last argument of Nurse_AppendDiet.
    EXPECT_EQ(w.ExtraMealFlag, "Y");
    // Read inside the callback: the chart's diet box already shows the new diet's name when the
    // window closes.
    adiet = forms::Form<frmFinal>::instance().txtAdiet->text();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(forms::Form<frmPostDiet>::isLoaded());
  EXPECT_EQ(adiet, "HOME-COOKED DIET");

  // The remarks go to the diet with backquotes and to the log as typed.
  QStringList writes;
  for (const QString& s : statements())
    if (s.contains(QLatin1String("TRANSACTION")) || s.trimmed().startsWith(QLatin1String("STATION.."))) writes << s;
  // The order matters: both writes sit between BEGIN and COMMIT. The diet call turns the
  // apostrophe into a backquote; the log doubles it inside its quoted literal. The order time is
  // the fixed server clock in the server's format.
  EXPECT_EQ(writes, (QStringList{"BEGIN TRANSACTION",
                                 "STATION..Nurse_AppendDiet '900101','900001','HOM','05/04/2026 10:15:20 AM',"
                                 "'Patient`s own soup allowed','" +
                                     nurseName() + "','Y'",
                                 " STATION..sp_Save_Station_Logs '900101','OLDDIET:SOFT DIET OLDREMARKS:" + soft +
                                     " NEWDIET:HOME-COOKED DIET NEWREMARKS:Patient''s own soup allowed','1001','RR'",
                                 "COMMIT TRANSACTION"}));

  // What the server now holds.
  EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "HOM");
  // The backquote is what the server keeps in the diet row.
  EXPECT_EQ(stored(QStringLiteral("DietRemarks"), kPatient).toString(), "Patient`s own soup allowed");
  auto order = conn->Execute(
      QStringLiteral("SELECT HospNum, DietID, OrderDate, OrderedBy, ExtraMeal FROM STATION..tbNurseDietOrder "
                     "WHERE IDNum = ?"),
      {kPatient});
  ASSERT_FALSE(order->Eof());
  EXPECT_EQ(order->Fields(0).Value().toString(), "900001");
  EXPECT_EQ(order->Fields(1).Value().toString(), "HOM");
  // The fixed clock makes the order time exactly kServerNow.
  EXPECT_EQ(order->Fields(2).Value().toDateTime(), dischargetest::kServerNow);
  EXPECT_EQ(order->Fields(3).Value().toString(), nurseName());
  EXPECT_EQ(order->Fields(4).Value().toString(), "Y");
  auto log = conn->Execute(
      QStringLiteral("SELECT LogText, UserID, StationID FROM STATION..tbNurseStationLogs WHERE IDNum = ?"), {kPatient});
  ASSERT_FALSE(log->Eof());
  // The log keeps the apostrophe: doubling was only the quoting of the literal.
  EXPECT_EQ(log->Fields(0).Value().toString(),
            "OLDDIET:SOFT DIET OLDREMARKS:" + soft + " NEWDIET:HOME-COOKED DIET NEWREMARKS:" + remarks);
  EXPECT_EQ(log->Fields(1).Value().toString(), "1001");
  EXPECT_EQ(log->Fields(2).Value().toString(), "RR");
}

TEST_F(DietTest, SavingAtOnceRepostsTheStoredDietWithoutAnExtraMeal) {
  startLog();
  const QString soft = catalogueRemarks(QStringLiteral("SOF"));
  QString adiet = QStringLiteral("unset");
  openDiet(kPatient, [&](frmPostDiet& w) {
    // Only the remarks change; the code stays SOF from the load.
    w.txtRemarks->setPlainText(QStringLiteral("Half portions"));
    validateAsNurse();
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
    adiet = forms::Form<frmFinal>::instance().txtAdiet->text();
  });
  EXPECT_TRUE(script().verifyDone());
  // SOF reposted with the typed remarks and an empty extra meal flag, as the box was never ticked.
  EXPECT_EQ(sent(QStringLiteral("STATION..Nurse_AppendDiet")),
            QStringList{"STATION..Nurse_AppendDiet '900101','900001','SOF','05/04/2026 10:15:20 AM','Half portions','" +
                        nurseName() + "',''"});
  // NEWDIET is empty because the new diet box is; the log names the diet by that box's text, not
  // by the code.
  EXPECT_EQ(sent(QStringLiteral("STATION..sp_Save_Station_Logs")),
            QStringList{" STATION..sp_Save_Station_Logs '900101','OLDDIET:SOFT DIET OLDREMARKS:" + soft +
                        " NEWDIET: NEWREMARKS:Half portions','1001','RR'"});
  // The chart's diet is the new diet's name, here none, until the chart reads it again.
  EXPECT_EQ(adiet, QString());
  EXPECT_EQ(stored(QStringLiteral("DietRemarks"), kPatient).toString(), "Half portions");
  // An unticked extra meal is stored as an empty string.
  EXPECT_EQ(
      value(QStringLiteral("SELECT ExtraMeal FROM STATION..tbNurseDietOrder WHERE IDNum = ?"), {kPatient}).toString(),
      "");
}

TEST_F(DietTest, AFailingLogLeavesTheDietAsItWasAndTheWindowReadyForARetry) {
  // Makes the log's insert fail with this text; the checks below show the diet written before it
  // in the same save did not persist either.
  failAfter("INSERT", "STATION.tbNurseStationLogs", "disk full while writing the log");
  openDiet(kPatient, [&](frmPostDiet& w) {
    pickFromList(QStringLiteral("DM"));
    w.cmdSearchDiet->click();
    validateAsNurse();
    save(w);
    // The report carries the server's own text and the line asking to notify IT.
    EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full while writing the log")))
        << reportedError.toStdString();
    EXPECT_TRUE(reportedError.contains(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(levelWhenReported, 0);
    // The window keeps the pick, and the chart still shows the old diet.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtNewDiet->text(), "DIABETIC DIET");
    EXPECT_EQ(w.txtDietCode->text(), "DM");
    EXPECT_EQ(forms::Form<frmFinal>::instance().txtAdiet->text(), "SOFT DIET");
    EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "SOF");
    EXPECT_EQ(dietOrders(kPatient), 0);
    EXPECT_EQ(logLines(kPatient), 0);

    // The server well again, the same window saves.
    serverWell();
    validateAsNurse();
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
  });
  EXPECT_TRUE(script().verifyDone());
  // Exactly one order and one log line: the failed attempt left neither.
  EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "DM");
  EXPECT_EQ(dietOrders(kPatient), 1);
  EXPECT_EQ(logLines(kPatient), 1);
}

// --- Another workstation's diet ---------------------------------------------------------

// The chart's header was read when the chart opened; the window shows the
// diet as it is stored when it opens, and the save reads it again after the
// validation: a diet ordered at another workstation meanwhile is named, not
// posted over, and becomes the old diet of the next save.
TEST_F(DietTest, TheOldDietIsTheStoredOneAndADietOrderedMeanwhileIsNamedNotPostedOver) {
  // The chart reads its header here, before the other workstation's order below.
  frmFinal& chart = open(kPatient);
  ASSERT_EQ(chart.txtAdiet->text(), "SOFT DIET");
  // Ordered elsewhere after the chart opened here.
  exec(QStringLiteral("STATION..Nurse_AppendDiet '900101','900001','REG','05/04/2026 09:00:00 AM','Regular portions',"
                      "'AQUINO, ROSARIO',''"));
  const QString diabetic = catalogueRemarks(QStringLiteral("DM"));
  // The refusal names who ordered the stored diet and when, and the diet now ordered, read at save
  // time after the validation.
  const QString refusal = QStringLiteral(
      "The patient's diet was changed at another workstation by REYES, MARIBEL on 05/04/2026 10:15:20 AM since it was "
      "opened here. LOW SALT, LOW FAT DIET is now ordered. Nothing was saved: Old Diet now shows the diet as it is "
      "stored, and your new diet and remarks are still in their boxes. Save again to post them over it.");
  script().onModal(QStringLiteral("frmPostDiet"), [&](QWidget& window) {
    auto& w = static_cast<frmPostDiet&>(window);
    // The window reads the stored diet when it opens, so the order placed after the chart opened
    // is the old diet.
    EXPECT_EQ(w.txtOldDiet->text(), "REGULAR DIET");
    EXPECT_EQ(w.txtDietCode->text(), "REG");
    EXPECT_EQ(w.OldRemarks, "Regular portions");
    pickFromList(QStringLiteral("DM"));
    w.cmdSearchDiet->click();
    // Ordered elsewhere again while the nurse validates.
    validateWhileAnotherWorkstationWrites(
        QStringLiteral("1001"), QStringLiteral("nurse"),
        QStringLiteral("STATION..Nurse_AppendDiet '900101','900001','LSL','05/04/2026 10:15:20 AM','Low salt',"
                       "'REYES, MARIBEL',''"));
    script().expectMessage(refusal, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
    EXPECT_TRUE(w.isVisible());
    // The other workstation's order stands, two orders exist, and no log line was written since
    // nothing was saved.
    EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "LSL");
    EXPECT_EQ(dietOrders(kPatient), 2);
    EXPECT_EQ(logLines(kPatient), 0);
    // Old diet and OldRemarks now show the stored order; the nurse's pick and remarks are kept for
    // the next save.
    EXPECT_EQ(w.txtOldDiet->text(), "LOW SALT, LOW FAT DIET");
    EXPECT_EQ(w.OldRemarks, "Low salt");
    EXPECT_EQ(w.txtNewDiet->text(), "DIABETIC DIET");
    EXPECT_EQ(w.txtDietCode->text(), "DM");
    EXPECT_EQ(w.txtRemarks->toPlainText(), diabetic);

    // Saved again, it posts over the diet it now shows, and logs that one as the old diet.
    validateAsNurse();
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
  });
  // Button 3 on the chart opens the diet window, running the callback queued above.
  chart::cmdNextPatient_Click(chart, 3);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "DM");
  // The second save logged the diet ordered meanwhile as the old diet.
  EXPECT_EQ(value(QStringLiteral("SELECT LogText FROM STATION..tbNurseStationLogs WHERE IDNum = ?"), {kPatient})
                .toString(),
            "OLDDIET:LOW SALT, LOW FAT DIET OLDREMARKS:Low salt NEWDIET:DIABETIC DIET NEWREMARKS:" + diabetic);
}

// A diet order keeps its validated user by name, "LAST, FIRST MIDDLE"; the
// refusal names him as every refusal names a user: "LAST, FIRST (code)".
TEST_F(DietTest, WhoOrderedADietMeanwhileIsNamedAsEveryRefusalNamesAUser) {
  frmFinal& chart = open(kPatient);
  // The name the other workstation's validation records for its user.
  const QString validated = core::CheckUserAccess(QStringLiteral("2001"), QStringLiteral("super")).name;
  ASSERT_EQ(validated.simplified(), "AQUINO, ROSARIO LOPEZ");
  // Here the user appears as "LAST, FIRST (code)", so the refusal must match the stored full name
  // back to a user code.
  const QString refusal = QStringLiteral(
      "The patient's diet was changed at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 10:15:20 AM "
      "since it was opened here. LOW SALT, LOW FAT DIET is now ordered. Nothing was saved: Old Diet now shows the "
      "diet as it is stored, and your new diet and remarks are still in their boxes. Save again to post them over "
      "it.");
  script().onModal(QStringLiteral("frmPostDiet"), [&](QWidget& window) {
    auto& w = static_cast<frmPostDiet&>(window);
    pickFromList(QStringLiteral("DM"));
    w.cmdSearchDiet->click();
    // The other workstation posts through the same procedure, with the validated name as orderer.
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"), [&](ado::Connection& other) {
      other.Execute(
          ado::ProcCall(QStringLiteral("STATION..Nurse_AppendDiet"),
                        {kPatient, QStringLiteral("900001"), QStringLiteral("LSL"),
                         QStringLiteral("05/04/2026 10:15:20 AM"), QStringLiteral("Low salt"), validated, QString()}));
    });
    script().expectMessage(refusal, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
    // A refused save leaves the window open, so Cancel closes it.
    w.Command1(1)->click();
  });
  chart::cmdNextPatient_Click(chart, 3);
  EXPECT_TRUE(script().verifyDone());
}

// Posting the old diet again with new remarks, refused because the diet was
// changed meanwhile: the next save posts the diet now stored, not the one
// the window showed first.
TEST_F(DietTest, AfterARefusalTheStoredDietPostedAgainIsTheOneNowOrdered) {
  openDiet(kPatient, [&](frmPostDiet& w) {
    // Only the remarks change from the loaded SOF diet.
    ASSERT_EQ(w.txtDietCode->text(), "SOF");
    w.txtRemarks->setPlainText(QStringLiteral("Half portions"));
    // This write changes the diet row directly, with no diet order.
    validateWhileAnotherWorkstationWrites(
        QStringLiteral("1001"), QStringLiteral("nurse"),
        QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'REG', DietRemarks = 'Regular portions' "
                       "WHERE IDNum = '900101'"));
    // With no order behind the change the message names no user, unlike the refusals above.
    script().expectMessageContaining(QStringLiteral("The patient's diet was changed at another workstation since it "
                                                    "was opened here. REGULAR DIET is now ordered."),
                                     QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
    // The code follows the stored diet; the typed remarks stay.
    EXPECT_EQ(w.txtOldDiet->text(), "REGULAR DIET");
    EXPECT_EQ(w.txtDietCode->text(), "REG");
    EXPECT_EQ(w.txtRemarks->toPlainText(), "Half portions");
    validateAsNurse();
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(stored(QStringLiteral("DietID"), kPatient).toString(), "REG");
  EXPECT_EQ(stored(QStringLiteral("DietRemarks"), kPatient).toString(), "Half portions");
  // REG with its remarks as the old diet; NEWDIET empty because the new diet box was never filled.
  EXPECT_EQ(value(QStringLiteral("SELECT LogText FROM STATION..tbNurseStationLogs WHERE IDNum = ?"), {kPatient})
                .toString(),
            "OLDDIET:REGULAR DIET OLDREMARKS:Regular portions NEWDIET: NEWREMARKS:Half portions");
}

// --- The chart --------------------------------------------------------------------------

TEST_F(DietTest, TheChartsButtonOpensTheWindowAndReadsTheNewDietAfterwards) {
  frmFinal& chart = open(kNoDiet);
  EXPECT_EQ(chart.txtAdiet->text(), QString());
  script().onModal(QStringLiteral("frmPostDiet"), [&](QWidget& window) {
    auto& w = static_cast<frmPostDiet&>(window);
    // The window keeps the chart it was opened from.
    EXPECT_EQ(w.Chart, &chart);
    pickFromList(QStringLiteral("REG"));
    // The first save has no code and only opens the list for the pick; the second one validates
    // and posts.
    save(w);
    validateAsNurse();
    script().expectMessage(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    save(w);
  });
  chart::cmdNextPatient_Click(chart, 3);
  EXPECT_TRUE(script().verifyDone());
  // The chart's diet box shows the new diet once the window has closed.
  EXPECT_EQ(chart.txtAdiet->text(), "REGULAR DIET");
  EXPECT_EQ(stored(QStringLiteral("DietID"), kNoDiet).toString(), "REG");

  // Opened again, the window starts from the new diet.
  script().onModal(QStringLiteral("frmPostDiet"), [&](QWidget& window) {
    auto& w = static_cast<frmPostDiet&>(window);
    EXPECT_EQ(w.txtOldDiet->text(), "REGULAR DIET");
    EXPECT_EQ(w.txtDietCode->text(), "REG");
    // Each open starts with an empty new diet box, whatever the last save posted.
    EXPECT_TRUE(w.txtNewDiet->text().isEmpty());
    w.Command1(1)->click();
  });
  chart::cmdNextPatient_Click(chart, 3);
  EXPECT_TRUE(script().verifyDone());
}

}  // namespace
}  // namespace diet_test

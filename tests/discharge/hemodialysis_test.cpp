// The hemodialysis notification: the patient's header and class, the
// defaults, the dialyzer search and pick, the doctor searches, the save with
// its nineteen values and the refusal while one is pending, the request list
// with its revocation, failures reported with the window kept open, and the
// chart's action entry 8 that opens it.

#include <QGroupBox>
#include <QScreen>
#include <QTableView>

#include "chart/actions.h"
#include "chartwindows_fixture.h"
#include "discharge/frmNotificationforHemodialysis.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/widgets.h"
#include "support/chosenlines.h"
#include "support/workstation.h"

namespace hemodialysis_test {
namespace {

using dischargetest::ChartWindowsTest;
using dischargetest::kOtherPatient;
using dischargetest::kPatient;
using dischargetest::kServerNow;
using forms::vbNo;
using forms::vbOK;
using forms::vbOKOnly;
using forms::vbQuestion;
using forms::vbYes;

using Window = frmNotificationforHemodialysis;

// The demo admissions: a pay patient, a service patient (with a pending
// notification) and one without a class.
const QString kServicePatient = kOtherPatient;
// The demo admission whose class is empty.
const QString kNoClass = QStringLiteral("900105");
// The message shown after a successful save.
const QString kSaved = QStringLiteral("Data Successfully Saved!");

// A fixture that opens the notification window from the chart or on a bare admission, and reads
// the hemodialysis tables.
class HemodialysisTest : public ChartWindowsTest {
 protected:
  void openNotification(const QString& id, const std::function<void(Window&)>& use) {
    // Opens through the chart's action entry for this window, on the chart of admission `id`.
    openFromChart<Window>(id, chart::windows::frmNotificationforHemodialysis, use);
  }
  // The window on an admission number of no chart.
  void openOn(const QString& id, const QString& hospNum, const std::function<void(Window&)>& use) {
    // Sets the admission and hospital numbers straight on the form, registers `use` before the
    // modal show, and unloads the form afterwards.
    Window& w = forms::Form<Window>::instance();
    w.IDNum = id;
    w.HospNum = hospNum;
    script().onModal(QStringLiteral("frmNotificationforHemodialysis"),
                     [use](QWidget& window) { use(static_cast<Window&>(window)); });
    forms::ShowModal(w);
    forms::Form<Window>::unload();
  }

  // Text of column `col` in every data row, with the fixed header rows skipped.
  static QStringList column(const controls::FlexGrid& grid, int col) {
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) out << grid.TextMatrix(r, col);
    return out;
  }
  // The first data row whose cell in `col` equals `text`, or -1 when there is none.
  static int rowOf(const controls::FlexGrid& grid, int col, const QString& text) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      if (grid.TextMatrix(r, col) == text) return r;
    return -1;
  }
  // Types key by key and presses Return, as a nurse would, so the box's own key handling starts
  // the search.
  static void typeAndEnter(QLineEdit* box, const QString& text) {
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  // Builds the doctor's name as "Last, First" from trimmed parts, the form the boxes are expected
  // to show.
  QString doctorName(const QString& code) {
    return value(QStringLiteral("SELECT trim(LastName) || ', ' || trim(FirstName) FROM BUILD_FILE..tbCoDoctor "
                                "WHERE DoctorID = ?"),
                 {code})
        .toString();
  }
  // Counts every request row of the admission, whatever its status.
  int requests(const QString& id) {
    return value(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ?"), {id})
        .toInt();
  }
  // The number of the admission's pending request, which is the row whose recordstatus is null or
  // empty; it is empty when none is pending.
  QString pendingNumber(const QString& id) {
    return value(QStringLiteral("SELECT RequestNum FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ? "
                                "AND ifnull(recordstatus,'') = ''"),
                 {id})
        .toString();
  }
};

// --- Load -------------------------------------------------------------------------------

TEST_F(HemodialysisTest, TheHeaderShowsTheAdmissionAndItsClassification) {
  // The statement log records what the window sends, so the class query can be checked.
  startLog();
  struct Case {
    const char* what;
    QString id;
    bool viaChart;
    bool dropClassRow;  // the admission has no row of flags and class
    QString classification;
  };
  // An empty class reads as "S-ervice Patient", like a service patient. A missing class row and an
  // unknown admission show nothing.
  const Case cases[] = {
      {"a pay patient", kPatient, true, false, QStringLiteral("P-ay Patient")},
      {"a service patient", kServicePatient, true, false, QStringLiteral("S-ervice Patient")},
      {"an empty class", kNoClass, true, false, QStringLiteral("S-ervice Patient")},
      {"no class row", kServicePatient, true, true, QString()},
      {"an admission nobody knows", QStringLiteral("999999"), false, false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Deleting the class row of the service admission is harmless to the earlier case, which has
    // already run.
    if (c.dropClassRow) exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {c.id});
    // The expected header is read from the same tables the window uses.
    auto patient = conn->Execute(
        QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName, M.BirthDate, M.Sex, R.StationID, P.RoomID, "
                       "H.ADMDiagnosis FROM PATIENT_DATA..tbPatient P "
                       "INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                       "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                       "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum WHERE P.IDNum = ?"),
        {c.id});
    // Nine empty strings; an unknown admission leaves them all empty except the classification.
    QStringList expected(9);
    QString diagnosis;
    if (!patient->Eof()) {
      auto f = [&](int i) { return patient->Fields(i).Value(); };
      // Index 4 (age) is filled in later from the window's search. Sex "M" gives MALE and any
      // other value gives FEMALE. Index 8 is set from the case.
      expected = {f(0).toString().trimmed(),
                  f(1).toString().trimmed(),
                  f(2).toString().trimmed(),
                  f(3).toDateTime().toString(QStringLiteral("MM/dd/yyyy")),
                  QString(),
                  f(4).toString() == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"),
                  f(5).toString(),
                  f(6).toString(),
                  QString()};
      diagnosis = f(7).toString();
    }
    expected[8] = c.classification;
    auto check = [&](Window& w) {
      EXPECT_EQ(w.windowTitle(), "Notification for Hemodialysis");
      EXPECT_EQ(w.lblInfo(0)->text(), "Lastname");
      EXPECT_EQ(w.lblInfo(8)->text(), "Classification");
      // The age is only known once the window has run the shared patient search, so it is taken
      // inside the handler.
      if (!patient->Eof()) expected[4] = core::SharedPatientSearch().Admission.Age;
      QStringList shown;
      for (int i = 0; i < 9; ++i) shown << w.lblData(i)->text();
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(w.txtDiagnosis->toPlainText(), diagnosis);
      // cmdOption(1) closes the window and ends each handler in this file.
      w.cmdOption(1)->click();
    };
    clearLog();
    // An admission that no chart shows is opened directly, with a hospital number of no patient.
    if (c.viaChart)
      openNotification(c.id, check);
    else
      openOn(c.id, QStringLiteral("999998"), check);
    // Each opening sends the class query exactly once, with the admission number inlined in
    // quotes.
    EXPECT_EQ(sent(QStringLiteral("select isnull(patientclass")),
              QStringList{"select isnull(patientclass,'') as PatientClass from PATIENT_DATA..tbPatient2 where "
                          "idnum ='" +
                          c.id + "'"});
  }
  // Fails if any scripted message or modal window was left unused.
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(HemodialysisTest, TheWindowOpensCompactWithItsDefaults) {
  startLog();
  openNotification(kPatient, [&](Window& w) {
    EXPECT_EQ(w.IDNum, kPatient);
    EXPECT_EQ(w.HospNum, "900001");
    // The treatment date starts today and cannot be set earlier than today.
    EXPECT_EQ(w.dtpHemo(0)->Value().date(), kServerNow.date());
    EXPECT_EQ(w.dtpHemo(0)->MinDate().date(), kServerNow.date());
    // The treatment time is one hour after the server clock: 10:15:20 gives 11:15:20.
    EXPECT_EQ(w.dtpHemo(1)->Value().time(), QTime(11, 15, 20));
    EXPECT_TRUE(w.optAccessType(0)->isChecked());
    EXPECT_EQ(w.optAccessType(0)->text(), "AVF");
    EXPECT_EQ(w.optAccessType(5)->text(), "SC");
    EXPECT_TRUE(w.optDialysate(0)->isChecked());
    EXPECT_EQ(w.optDialysate(4)->text(), "KCL");
    EXPECT_TRUE(w.optTransaction(0)->isChecked());
    EXPECT_FALSE(w.optTransaction(1)->isChecked());
    // The "&&" in a caption shows as a single ampersand.
    EXPECT_EQ(w.cmdOption(0)->text(), "Save && Send Notification to Hemo");
    EXPECT_EQ(w.cmdList->text(), "List of Request Entered");
    // Picture6, the code boxes and the request list all start hidden.
    EXPECT_FALSE(w.Picture6->isVisible());
    EXPECT_FALSE(w.txtDialyzer(1)->isVisible());
    EXPECT_FALSE(w.txtConsultant(1)->isVisible());
    EXPECT_FALSE(w.txtResident(1)->isVisible());
    EXPECT_FALSE(w.ListShown());
    EXPECT_FALSE(w.fraList->isVisible());
    EXPECT_TRUE(testsupport::StandsCentred(w));
    // Every dialyzer is loaded, in the order of their descriptions.
    const int all = value(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoDialyzer")).toInt();
    // One header row plus one row for each dialyzer.
    EXPECT_EQ(w.mshflexDialyzer->Rows(), all + 1);
    EXPECT_EQ(w.mshflexDialyzer->TextMatrix(1, 2), "ELISIO-17H");
    w.cmdOption(1)->click();
  });
  // The empty box searches with pattern '%', which matches every description.
  EXPECT_EQ(sent(QStringLiteral("Select DialyzerID")),
            QStringList{"Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer  where description "
                        "like '%' ESCAPE '\\'  Order by Description"});
  // Opening the window calls none of the unit's procedures.
  EXPECT_TRUE(sent(QStringLiteral("HEMODIALYSIS..sp_")).isEmpty());

  // Late in the evening the treatment time passes midnight; the date stays today.
  engine::Clock::set(QDateTime(kServerNow.date(), QTime(23, 30, 0)));
  openNotification(kPatient, [&](Window& w) {
    EXPECT_EQ(w.dtpHemo(0)->Value().date(), kServerNow.date());
    EXPECT_EQ(w.dtpHemo(1)->Value().time(), QTime(0, 30, 0));
    w.cmdOption(1)->click();
  });
}

// --- Dialyzer and doctors ---------------------------------------------------------------

TEST_F(HemodialysisTest, TheDialyzerTextMatchesTheStartOfADescriptionAsTyped) {
  startLog();
  // The descriptions hold '_', '%' and '[' so the tests can check that typed text is matched
  // literally, not as LIKE wildcards.
  exec(
      QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description) VALUES "
                     "('T1', 'F_X TRIAL 100% FLUX'), ('T2', '[NEW] HF 20'), ('T3', 'HIGH FX 90')"));
  openNotification(kPatient, [&](Window& w) {
    struct Case {
      const char* typed;
      QStringList codes;
    };
    // The cases show the rules: "fx 8" matches regardless of case; "F_" matches only T1 because
    // '_' is escaped; "FX" does not match "HIGH FX 90", because only the start of a description
    // counts.
    const Case cases[] = {
        {"FX", {"FX60", "FX80"}},   {"fx 8", {"FX80"}}, {"F_", {"T1"}},
        {"F_X TRIAL 100%", {"T1"}}, {"[NEW]", {"T2"}},  {"CLASSIX", {}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      clearLog();
      typeAndEnter(w.txtDialyzer(0), QString::fromLatin1(c.typed));
      EXPECT_TRUE(w.Picture6->isVisible());
      EXPECT_EQ(column(*w.mshflexDialyzer, 1), c.codes);
      // Each Enter sends exactly one search.
      EXPECT_EQ(sent(QStringLiteral("Select DialyzerID")).size(), 1);
    }

    // A pick by click or Enter fills the description and code and hides the list.
    typeAndEnter(w.txtDialyzer(0), QStringLiteral("POLY"));
    // Row 2 is the second POLY match in description order, POLYFLUX 17L.
    w.mshflexDialyzer->setRow(2);
    Q_EMIT w.mshflexDialyzer->Click();
    EXPECT_EQ(w.txtDialyzer(0)->text(), "POLYFLUX 17L");
    EXPECT_EQ(w.txtDialyzer(1)->text(), "PF17L");
    EXPECT_FALSE(w.Picture6->isVisible());
    // The button searches from the box as it stands: the picked description.
    w.cmdDialyzer->click();
    EXPECT_TRUE(w.Picture6->isVisible());
    EXPECT_EQ(column(*w.mshflexDialyzer, 2), QStringList{"POLYFLUX 17L"});
    w.txtDialyzer(0)->clear();
    w.cmdDialyzer->click();
    w.mshflexDialyzer->setRow(rowOf(*w.mshflexDialyzer, 2, QStringLiteral("POLYFLUX 14L")));
    // Enter on the grid picks the current row, just as a click does.
    int enter = forms::vbKeyReturn;
    Q_EMIT w.mshflexDialyzer->KeyPress(enter);
    EXPECT_EQ(w.txtDialyzer(0)->text(), "POLYFLUX 14L");
    EXPECT_EQ(w.txtDialyzer(1)->text(), "PF14L");
    EXPECT_FALSE(w.Picture6->isVisible());

    // The list hides itself once the nurse goes elsewhere.
    w.cmdDialyzer->click();
    ASSERT_TRUE(w.Picture6->isVisible());
    // The window is made active so that focus changes deliver the focus events that hide the list.
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.mshflexDialyzer->setFocus();
    EXPECT_TRUE(w.Picture6->isVisible());
    w.txtDuration->setFocus();
    // Leaving the list hides it but keeps the code already picked.
    EXPECT_FALSE(w.Picture6->isVisible());
    EXPECT_EQ(w.txtDialyzer(1)->text(), "PF14L");
    w.cmdOption(1)->click();
  });
}

TEST_F(HemodialysisTest, TheDoctorsArePickedFromTheDoctorList) {
  openNotification(kPatient, [&](Window& w) {
    // A doctor's code is taken at once.
    typeAndEnter(w.txtConsultant(0), QStringLiteral("D0001"));
    EXPECT_EQ(w.txtConsultant(1)->text(), "D0001");
    EXPECT_EQ(w.txtConsultant(0)->text(), doctorName(QStringLiteral("D0001")));

    // The button lists from what the box holds; the nurse picks.
    QString typed = QStringLiteral("unset");
    // Scripts the doctor list to return D0002 and to record the filter it received. The resident
    // box is empty, so the filter is an empty string.
    pickFromList(QStringLiteral("D0002"), &typed);
    w.cmdResident->click();
    EXPECT_EQ(typed, QString());
    EXPECT_EQ(w.txtResident(1)->text(), "D0002");
    EXPECT_EQ(w.txtResident(0)->text(), doctorName(QStringLiteral("D0002")));

    // Closing the list leaves the boxes as they were.
    pickFromList({});
    w.cmdConsultant->click();
    EXPECT_EQ(w.txtConsultant(1)->text(), "D0001");
    // Typing the first two letters of a name opens the list. Closing it keeps the earlier code and
    // leaves the letters as typed.
    const QString start = doctorName(QStringLiteral("D0002")).left(2);
    pickFromList({});
    typeAndEnter(w.txtResident(0), start);
    EXPECT_EQ(w.txtResident(1)->text(), "D0002");
    EXPECT_EQ(w.txtResident(0)->text(), start);
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
}

// --- Save -------------------------------------------------------------------------------

TEST_F(HemodialysisTest, SaveSendsTheNineteenValuesAndTheUnitHoldsThemPending) {
  startLog();
  // No request may be pending, or the save would be refused.
  ASSERT_TRUE(pendingNumber(kPatient).isEmpty());
  const int before = requests(kPatient);
  openNotification(kPatient, [&](Window& w) {
    // Only the date of the first picker and the time of the second are used, which gives
    // '05/05/2026 07:30:00 AM'.
    w.dtpHemo(0)->setValue(QDateTime(kServerNow.date().addDays(1), QTime(0, 0)));
    w.dtpHemo(1)->setValue(QDateTime(QDate::currentDate(), QTime(7, 30, 0)));
    w.txtDuration->setText(QStringLiteral("4 HRS"));
    // The chosen option's index is sent as a digit: access 3, dialysate 2, transaction 1.
    w.optAccessType(3)->setChecked(true);
    w.optDialysate(2)->setChecked(true);
    w.optTransaction(1)->setChecked(true);
    w.txtDiagnosis->setPlainText(QStringLiteral("CHRONIC KIDNEY DISEASE"));
    w.txtHeparin->setText(QStringLiteral("1000 U"));
    w.txtPS->setText(QStringLiteral("25 MG"));
    // The apostrophes come back doubled in the statement sent.
    w.txtOthers->setPlainText(QStringLiteral("Dr. O'Neil's orders"));
    script().expectMessage(kSaved, QStringLiteral("Message"), 0, vbOK);
    clearLog();
    w.cmdOption(0)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  // After a successful save the window is unloaded.
  EXPECT_FALSE(forms::Form<Window>::isLoaded());
  // Options as digits; no dialyzer or doctor chosen: empty codes.
  EXPECT_EQ(sent(QStringLiteral("HEMODIALYSIS..sp_Save")),
            QStringList{"HEMODIALYSIS..sp_Save_Hemodialysis_Request '900001','900101','05/04/2026 10:15:20 AM',"
                        "'RR','RR-01','P','05/05/2026 07:30:00 AM','4 HRS','3','','','',"
                        "'CHRONIC KIDNEY DISEASE','2','1000 U','Dr. O''Neil''s orders','25 MG','1','I'"});
  EXPECT_EQ(script().messages().last().style, vbOKOnly);
  EXPECT_EQ(requests(kPatient), before + 1);
  auto row = conn->Execute(
      QStringLiteral("SELECT HospNum, StationID, RoomID, PatientClass, HemoDate, Duration, AccessType, DialyzerID, "
                     "ConsultantID, Dialysate, Others, TransType, PatientType, Transdate "
                     "FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ? AND ifnull(recordstatus,'') = ''"),
      {kPatient});
  ASSERT_FALSE(row->Eof());
  QStringList held;
  // The first 13 columns are read as text; the treatment date is then reformatted to the minute.
  for (int i = 0; i < 13; ++i) held << row->Fields(i).Value().toString();
  held[4] = row->Fields(4).Value().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  EXPECT_EQ(held, (QStringList{"900001", "RR", "RR-01", "P", "2026-05-05 07:30", "4 HRS", "3", "", "", "2",
                               "Dr. O'Neil's orders", "1", "I"}));
  // Transdate is stamped with the server clock.
  EXPECT_EQ(row->Fields(13).Value().toDateTime(), kServerNow);
}

TEST_F(HemodialysisTest, TheClassSentIsTheClassificationsFirstLetter) {
  // All requests are cleared first, so no pending one blocks the saves.
  exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemo_Communication"));
  // Without its class row, the pay admission sends an empty class.
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {kPatient});
  struct Case {
    QString id;
    const char* sent;
  };
  // The service admission and the admission with an empty class both send "S", the first letter of
  // "S-ervice Patient".
  const Case cases[] = {{kServicePatient, "S"}, {kNoClass, "S"}, {kPatient, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    openNotification(c.id, [&](Window& w) {
      w.txtDialyzer(1)->setText(QStringLiteral("FX60"));
      script().expectMessage(kSaved, QStringLiteral("Message"), 0, vbOK);
      w.cmdOption(0)->click();
    });
    EXPECT_EQ(
        value(QStringLiteral("SELECT PatientClass FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ?"), {c.id})
            .toString(),
        QString::fromLatin1(c.sent));
  }
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(HemodialysisTest, APendingNotificationRefusesASecond) {
  startLog();
  // A fixed Transdate makes the text of the refusal message predictable.
  exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET Transdate = '2026-05-04 08:05:09' "
                      "WHERE idnum = ? AND ifnull(recordstatus,'') = ''"),
       {kServicePatient});
  const int before = requests(kServicePatient);
  ASSERT_FALSE(pendingNumber(kServicePatient).isEmpty());
  openNotification(kServicePatient, [&](Window& w) {
    // The time is shown as M/d/yyyy h:mm:ss AM/PM, followed by two spaces before "and".
    script().expectMessage(
        QStringLiteral("A Notification is already been sent to HEMODIALYSIS at 5/4/2026 8:05:09 AM  and it is "
                       "Pending...."),
        QStringLiteral("Message "), 0, vbOK);
    clearLog();
    w.cmdOption(0)->click();
    // After the refusal the window stays open. Only the pending check was sent; no save was made.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(sent(QStringLiteral("Select * from")),
              QStringList{"Select * from  HEMODIALYSIS..tbHemo_Communication where idnum ='900103' and "
                          "isnull(recordstatus,'') =''"});
    EXPECT_TRUE(sent(QStringLiteral("HEMODIALYSIS..sp_Save")).isEmpty());
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(requests(kServicePatient), before);

  // The unit keeps to one pending notification by itself too.
  try {
    // Calling the save procedure directly also fails with an "already pending" error, so the
    // database keeps the rule even without the window.
    conn->Execute(QStringLiteral(
        "HEMODIALYSIS..sp_Save_Hemodialysis_Request '900003','900103','05/04/2026 10:15:20 AM','RR','RR-03','S',"
        "'05/05/2026 07:30:00 AM','4 HRS','0','','','','','0','','','','0','I'"));
    ADD_FAILURE() << "a second pending notification was taken";
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.Description().contains(QStringLiteral("already pending"))) << e.Description().toStdString();
  }
  EXPECT_EQ(requests(kServicePatient), before);
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(HemodialysisTest, AFailingSaveIsReportedAndTheWindowStays) {
  // The insert into the request table fails with this text until serverWell() is called.
  failAfter("INSERT", "HEMODIALYSIS.tbHemo_Communication", "the unit server is out of space");
  openNotification(kPatient, [&](Window& w) {
    w.txtDuration->setText(QStringLiteral("3 HRS"));
    w.cmdOption(0)->click();
    EXPECT_TRUE(reportedError.contains(QStringLiteral("the unit server is out of space")))
        << reportedError.toStdString();
    EXPECT_TRUE(w.isVisible());
    // What the nurse typed is still there after the failure.
    EXPECT_EQ(w.txtDuration->text(), "3 HRS");
    serverWell();
    w.cmdOption(1)->click();
  });
  // The failed save left no pending request.
  EXPECT_TRUE(pendingNumber(kPatient).isEmpty());
}

// --- The request list -------------------------------------------------------------------

TEST_F(HemodialysisTest, TheListButtonShowsAndHidesTheStationsRequests) {
  startLog();
  // A request of station 3F, which must not appear in station RR's list.
  exec(
      QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, idnum, Transdate, StationID, "
                     "recordstatus) VALUES ('900002', '900102', '2026-05-04 09:00:00', '3F', '')"));
  const int station =
      value(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE StationID = 'RR'")).toInt();
  ASSERT_EQ(station, 3);
  openNotification(kPatient, [&](Window& w) {
    const int compact = w.height();
    clearLog();
    w.cmdList->click();
    EXPECT_TRUE(w.ListShown());
    EXPECT_TRUE(w.fraList->isVisible());
    EXPECT_EQ(w.fraList->title(), "List of Notification for Hemodialysis");
    // The list is read through the procedure with the window's station.
    EXPECT_EQ(sent(QStringLiteral("HEMODIALYSIS..")), QStringList{"HEMODIALYSIS..sp_Get_Hemodialysis_Request 'RR'"});
    const controls::FlexGrid& grid = *w.mshflexLsitHemodialysis;
    EXPECT_EQ(grid.Cols(), 11);
    EXPECT_EQ(grid.Rows(), station + 1);
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_EQ(grid.ColWidth(3), 2500);
    // The rows come as returned: the pending request first, then the processed one, then the
    // revoked one.
    EXPECT_EQ(column(grid, 1), (QStringList{"900103", "900101", "900101"}));
    EXPECT_EQ(column(grid, 10), (QStringList{"Pending", "Processed", "Revoked"}));
    EXPECT_EQ(grid.TextMatrix(1, 2), pendingNumber(kServicePatient));
    QApplication::processEvents();
    // The window grows to show the list.
    EXPECT_GT(w.height(), compact);
    // Taller, it still stands centred.
    EXPECT_TRUE(testsupport::StandsCentred(w));

    // The second press returns to the compact layout without reading the list again.
    clearLog();
    w.cmdList->click();
    EXPECT_FALSE(w.ListShown());
    EXPECT_FALSE(w.fraList->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::StandsCentred(w));
    // Hiding the list sends no statements.
    EXPECT_TRUE(statements().isEmpty());
    w.cmdOption(1)->click();
  });
}

TEST_F(HemodialysisTest, ADoubleClickRevokesAPendingRequestAfterTheNurseConfirms) {
  startLog();
  const QString number = pendingNumber(kServicePatient);
  ASSERT_FALSE(number.isEmpty());
  openNotification(kPatient, [&](Window& w) {
    w.cmdList->click();
    controls::FlexGrid& grid = *w.mshflexLsitHemodialysis;
    grid.setRow(rowOf(grid, 2, number));
    const QString ask = QStringLiteral("Are you sure you want to revoke this request?");

    // No: nothing is sent.
    script().expectMessage(ask, QStringLiteral("Message"), vbQuestion, vbNo);
    clearLog();
    Q_EMIT grid.DblClick();
    EXPECT_TRUE(statements().isEmpty());

    // Yes: revoked, and the list read again.
    script().expectMessage(ask, QStringLiteral("Message"), vbQuestion, vbYes);
    script().expectMessage(QStringLiteral("Request Successfully Revoked!"), forms::AppTitle(), 0, vbOK);
    Q_EMIT grid.DblClick();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(sent(QStringLiteral("HEMODIALYSIS..")),
              (QStringList{"HEMODIALYSIS..sp_Revoke_Hemodialysis_Request '" + number + "'",
                           "HEMODIALYSIS..sp_Get_Hemodialysis_Request 'RR'"}));
    EXPECT_EQ(grid.TextMatrix(rowOf(grid, 2, number), 10), "Revoked");

    // A request the unit has taken cannot be revoked: the nurse is told so, the window stays.
    const int processed = rowOf(grid, 10, QStringLiteral("Processed"));
    ASSERT_GT(processed, 0);
    grid.setRow(processed);
    const QVariant taken =
        value(QStringLiteral("SELECT UpdatedOn FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
              {grid.TextMatrix(processed, 2).toInt()});
    script().expectMessage(ask, QStringLiteral("Message"), vbQuestion, vbYes);
    script().expectMessage(QStringLiteral("The hemodialysis unit already processed this notification on %1; it can "
                                          "no longer be revoked.")
                               .arg(forms::Format(taken, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"))),
                           QStringLiteral("Notification"), forms::vbInformation, vbOK);
    Q_EMIT grid.DblClick();
    EXPECT_TRUE(w.isVisible());
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
  // A revoked request has recordstatus "R", so it no longer counts as pending.
  EXPECT_EQ(value(QStringLiteral("SELECT recordstatus FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
                  {number.toInt()})
                .toString(),
            "R");
  // Revoked, the admission may be sent a new one.
  EXPECT_TRUE(pendingNumber(kServicePatient).isEmpty());
}

// The list showed the notification pending; another workstation revokes it,
// the unit takes it, or it is removed, while this revocation begins its own
// transaction: nothing is written, the nurse reads what happened in plain
// words, and the list shows it as it now stands.
TEST_F(HemodialysisTest, ANotificationOvertakenMeanwhileIsToldAndTheListShowsItAsItNowStands) {
  const QString number = pendingNumber(kServicePatient);
  ASSERT_FALSE(number.isEmpty());
  struct Case {
    const char* what;
    const char* write;   // on the notification's number
    const char* status;  // what the list then shows; "": no longer listed
    const char* told;
  };
  const Case cases[] = {
      {"revoked at another workstation", "HEMODIALYSIS..sp_Revoke_Hemodialysis_Request '%1'", "Revoked",
       "This notification was already revoked at another workstation on 05/04/2026 10:15:20 AM."},
      {"taken by the unit",
       "UPDATE HEMODIALYSIS..tbHemo_Communication SET recordstatus = 'P', UpdatedOn = '2026-05-04 10:05:00' "
       "WHERE RequestNum = %1",
       "Processed",
       "The hemodialysis unit already processed this notification on 05/04/2026 10:05:00 AM; it can no longer be "
       "revoked."},
      {"removed", "DELETE FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = %1", "",
       "This notification is no longer on the server; there is nothing left to revoke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The request is made pending again before each case, so every case starts from the same
    // state.
    exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET recordstatus = '', UpdatedOn = NULL "
                        "WHERE RequestNum = ?"),
         {number.toInt()});
    openNotification(kPatient, [&](Window& w) {
      w.cmdList->click();
      controls::FlexGrid& grid = *w.mshflexLsitHemodialysis;
      grid.setRow(rowOf(grid, 2, number));
      ASSERT_EQ(grid.TextMatrix(grid.Row(), 10), "Pending");
      const QString write = QString::fromLatin1(c.write).arg(number);
      // The other workstation makes its write while this revocation is running; finish() waits for
      // it to complete.
      testsupport::OtherWorkstation other(*station, [write](ado::Connection& o) { o.Execute(write); });
      script().expectMessage(QStringLiteral("Are you sure you want to revoke this request?"), QStringLiteral("Message"),
                             vbQuestion, vbYes);
      script().expectMessage(QString::fromLatin1(c.told), QStringLiteral("Notification"), forms::vbInformation, vbOK);
      Q_EMIT grid.DblClick();
      other.finish();
      EXPECT_TRUE(script().verifyDone());
      const int row = rowOf(grid, 2, number);
      // A row that is gone is compared as an empty status, which is what the "removed" case
      // expects.
      EXPECT_EQ(row > 0 ? grid.TextMatrix(row, 10) : QString(), QString::fromLatin1(c.status));
      EXPECT_TRUE(w.isVisible());
      w.cmdOption(1)->click();
    });
  }
}

TEST_F(HemodialysisTest, AnEmptyListIsOneBlankRowThatCannotBeRevoked) {
  startLog();
  // With no requests at all, the list holds only one blank row.
  exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemo_Communication"));
  openNotification(kPatient, [&](Window& w) {
    w.cmdList->click();
    controls::FlexGrid& grid = *w.mshflexLsitHemodialysis;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 2), QString());
    // The grid is disabled, and double-clicking its blank row sends nothing.
    EXPECT_FALSE(grid.isEnabled());
    grid.setRow(1);
    clearLog();
    Q_EMIT grid.DblClick();
    EXPECT_TRUE(statements().isEmpty());
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(script().verifyDone());
}

// --- The chart --------------------------------------------------------------------------

TEST_F(HemodialysisTest, ActionEntryEightOpensTheWindowOnTheChartsPatientWithoutAButton) {
  // The chart has no button for entry 8, but calling the entry opens the window.
  frmFinal& chart = open(kNoClass);
  EXPECT_EQ(chart.findChild<QWidget*>(QStringLiteral("cmdNextPatient_8")), nullptr);
  script().onModal(QStringLiteral("frmNotificationforHemodialysis"), [&](QWidget& window) {
    auto& w = static_cast<Window&>(window);
    // The window takes the admission and hospital numbers from the chart's boxes.
    EXPECT_EQ(w.IDNum, chart.txtId->text());
    EXPECT_EQ(w.HospNum, chart.txtPno->text());
    EXPECT_EQ(w.lblData(7)->text(), "RR-05");
    w.cmdOption(1)->click();
  });
  chart::cmdNextPatient_Click(chart, 8);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(forms::Form<Window>::isLoaded());
}

// A double-click revokes the request under the pointer; one below the last
// request revokes none, whatever row the program made current.
TEST_F(HemodialysisTest, ADoubleClickRevokesTheRequestUnderThePointerOnly) {
  startLog();
  const QString number = pendingNumber(kServicePatient);
  ASSERT_FALSE(number.isEmpty());
  openNotification(kPatient, [&](Window& w) {
    w.cmdList->click();
    controls::FlexGrid& grid = *w.mshflexLsitHemodialysis;
    QTableView* view = grid.view();
    // The centre of row r's cell in column 2, mapped to the view's viewport coordinates.
    auto at = [&](int r) { return view->viewport()->mapFrom(&grid, grid.cellRect(r, 2).center()); };
    clearLog();
    // A double-click near the bottom of the viewport lands below the last row and asks nothing.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(at(1).x(), view->viewport()->height() - 2));
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(statements().isEmpty());

    // The request under the pointer, though the program made another row current.
    const int hers = rowOf(grid, 2, number);
    ASSERT_GT(grid.Rows(), 2);
    // Another row is made current so the test can show the revocation follows the pointer, not the
    // current row.
    grid.setRow(hers == 1 ? 2 : 1);
    script().expectMessage(QStringLiteral("Are you sure you want to revoke this request?"), QStringLiteral("Message"),
                           vbQuestion, vbYes);
    script().expectMessage(QStringLiteral("Request Successfully Revoked!"), forms::AppTitle(), 0, vbOK);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(hers));
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(sent(QStringLiteral("HEMODIALYSIS..sp_Revoke")),
              QStringList{"HEMODIALYSIS..sp_Revoke_Hemodialysis_Request '" + number + "'"});
    w.cmdOption(1)->click();
  });
  EXPECT_TRUE(pendingNumber(kServicePatient).isEmpty());
}

// The arrow keys choose the request they leave her on, also where they cannot
// move, and only that request shows as chosen; listed, none does although
// the first row is current.
TEST_F(HemodialysisTest, TheArrowKeysChooseARequestThatAloneShowsAsChosen) {
  openNotification(kPatient, [&](Window& w) {
    w.cmdList->click();
    controls::FlexGrid& grid = *w.mshflexLsitHemodialysis;
    ASSERT_GT(grid.Rows(), 2);
    // Right after listing, no row shows as chosen.
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{});
    // Up cannot move from row 1, but it still chooses row 1.
    QTest::keyClick(grid.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{1});
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{2});
    w.cmdOption(1)->click();
  });
}

}  // namespace
}  // namespace hemodialysis_test

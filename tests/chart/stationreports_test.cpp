// The station's reports beside the request status lists: each report type of
// the list (its right and refusal, its date dialog, the call that prepares its
// data, its template, the values in order, the caption and the group tree), a
// type the list does not know, a failing preparation, and the two
// pending-request pictures. The new templates are rendered from known rows
// and kept in tests/chart/ref/ (regenerate with RRS_UPDATE_REFERENCE=1 and
// read the difference; RRS_REPORT_PDF_DIR=<folder> writes their PDFs too).

#include "chart/stationreports.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <optional>

#include "chart_fixture.h"
#include "core/frmReport.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/forms/msgbox.h"
#include "platform/report/report.h"
#include "platform/report/reportview.h"
#include "support/chosenlines.h"
#include "support/reference.h"

namespace stationreports_test {
namespace {

namespace g = modGlobals;
using charttest::ChartTest;
using forms::vbInformation;
using forms::vbOK;

// The range every date dialog is answered with.
const QDate kFrom(2024, 4, 20);
const QDate kTo(2024, 5, 9);
// The time engine::Clock returns in the report-type test, twenty minutes past midnight, so one
// hour earlier falls on the day before.
const QDateTime kServerNow(QDate(2024, 5, 10), QTime(0, 20));
// The values the hospital globals hold; the listed reports expect them among their parameters.
const QString kHospital = QStringLiteral("SAINT ELSEWHERE GENERAL HOSPITAL");
const QString kAddress = QStringLiteral("100 Riverside Avenue, Port Mira");

class StationReportsTest : public ChartTest {
 protected:
  void TearDown() override {
    // Forms a test left loaded are unloaded and flushed before the base teardown, so no report
    // window reaches the next test.
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    ChartTest::TearDown();
  }

  QList<core::ReportWindow*> viewers() {
    // Each loaded form that is a core::ReportWindow, found through qobject_cast, whether shown or
    // not.
    QList<core::ReportWindow*> out;
    for (QWidget* w : forms::LoadedForms())
      if (auto* v = qobject_cast<core::ReportWindow*>(w)) out << v;
    return out;
  }

  // Double-clicks the list's row of `type`; a type the demo list lacks is written into the first row.
  void openType(frmFinal& chart, const QString& type) {
    controls::FlexGrid& list = *chart.mshflexReports;
    int row = -1;
    // The search stops at the first row whose trimmed column 1 equals the type.
    for (int r = 1; r < list.Rows() && row < 0; ++r)
      if (list.TextMatrix(r, 1).trimmed() == type) row = r;
    // A type the list lacks overwrites row 1's type, so an unknown type goes through the same
    // double-click path as a listed one.
    if (row < 0) {
      row = 1;
      list.setTextMatrix(row, 1, type);
    }
    list.setRow(row);
    Q_EMIT list.DblClick();
  }

  void answerDates(const QString& caption, std::optional<std::pair<QDate, QDate>> dates) {
    // The dialog is modal, so its handler is registered before the double click that opens it; the
    // handler also checks the dialog's caption.
    script().onModal(QStringLiteral("frmReport"), [caption, dates](QWidget& w) {
      auto& f = static_cast<frmReport&>(w);
      EXPECT_EQ(f.windowTitle(), caption);
      if (!dates) {
        // With no dates, the dialog is cancelled through cmdOption[1].
        f.cmdOption[1]->click();
        return;
      }
      f.dtpFrom->setValue(dates->first);
      f.dtpTo->setValue(dates->second);
      // cmdOption[0] accepts the dates set just before.
      f.cmdOption[0]->click();
    });
  }

  void setRights(const QString& employee, const QString& rights) {
    // The old rights row is deleted first, so only `rights` applies after the insert.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
         {employee, rights});
  }
};

// A left click on `w` as the mouse gives it: a press and a release over it.
void click(QWidget* w) {
  // The centre of the widget in its own coordinates; it is also mapped to the screen for the
  // event's global position.
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The press carries LeftButton among the buttons held and the release carries none, as Qt
    // reports a real release.
    QMouseEvent e(type, at, global, Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event at once, so the click has been handled when click returns.
    QApplication::sendEvent(w, &e);
  }
}

// One type in the report list and what opening it must produce.
struct ListedReport {
  // The text of the list's column 1 that selects this report.
  const char* type;
  QString dateCaption;  // empty: no date dialog
  QString preparing;    // the call sent before the report opens; empty: none
  QString file;         // under the program folder
  // The parameter values, compared with the report's parameter fields in order.
  QVariantList values;
  QString caption;
  // Whether the viewer shows its group tree.
  bool groupTree;
};

// Types 0 to 9 as the demo list holds them: types 1 and 2 prepare data with a call, and types 3, 8
// and 9 ask for dates first.
std::vector<ListedReport> listedReports() {
  const QString rr = QStringLiteral("RR");
  const QString income = QStringLiteral("Enter Report Date for Income Report");
  return {
      {"0", {}, {}, QStringLiteral("Reports/Diet_List.Rpt"),
       {rr, kHospital, kAddress, QStringLiteral("RECOVERY ROOM - Diet List")}, QStringLiteral("Diet List"), false},
      {"1", {}, QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation '2024/05/10','RR'"),
       QStringLiteral("Reports/CensusByStation_WJD.rpt"), {QDate(2024, 5, 10)},
       QStringLiteral("Census Report by Station"), false},
      {"2", {}, QStringLiteral("STATION..Nurse_dischargeList 'RR','05/10/2024'"),
       QStringLiteral("Reports/NurseDischargeReport.rpt"), {QStringLiteral("RECOVERY ROOM"), kHospital, kAddress},
       QStringLiteral("Discharged List"), false},
      {"3", QStringLiteral("ENTER Report Date"), {}, QStringLiteral("Reports/List_Of_Proccess_Request_AllPatient.rpt"),
       {kFrom, kTo, rr, QStringLiteral("RECOVERY ROOM")}, QStringLiteral("List of Request and Orders"), true},
      {"4", {}, {}, QStringLiteral("Reports/Posted Medicines.RPT"), {QStringLiteral("900101"), true}, QString(),
       false},
      {"5", {}, {}, QStringLiteral("Reports/Posted Supplies.RPT"), {QStringLiteral("900101"), true}, QString(), false},
      {"6", {}, {}, QStringLiteral("Reports/List_Of_Proccess_Request_New.rpt"), {QStringLiteral("900101"), rr},
       QStringLiteral("List of Processed Request"), false},
      {"7", {}, {}, QStringLiteral("Reports/PatientDischargeNoticeStatus.RPT"), {rr},
       QStringLiteral("Patient Discharge Notice Status"), false},
      {"8", income, {}, QStringLiteral("Reports/Nurse_Station_Income_Detailed.RPT"), {kFrom, kTo, rr, true},
       QStringLiteral("Income Report (Detailed)"), false},
      {"9", income, {}, QStringLiteral("Reports/Nurse_Station_Income_Summary.RPT"), {kFrom, kTo, rr, true},
       QStringLiteral("Income Report (Summary)"), false},
  };
}

TEST_F(StationReportsTest, EachTypeOpensItsTemplateWithItsValuesInOrder) {
  startLog();
  g::IsShowAmount = true;
  frmFinal& chart = open(QStringLiteral("900101"));
  for (const ListedReport& c : listedReports()) {
    SCOPED_TRACE(c.type);
    // The clock is set again for each type, because a report may read it.
    engine::Clock::set(kServerNow);
    // g::ServerDateTime is set one hour behind the clock, on the previous day; the census and
    // discharge calls must still carry kServerNow's day, which shows the time is read again before
    // they are sent.
    g::ServerDateTime = kServerNow.addSecs(-3600);  // read last the evening before
    g::IsShowAmount = true;
    clearLog();
    // A type with a date dialog gets its answer queued before the double click.
    if (!c.dateCaption.isEmpty()) answerDates(c.dateCaption, std::pair{kFrom, kTo});
    openType(chart, QString::fromLatin1(c.type));
    EXPECT_TRUE(script().verifyDone());
    // No message may appear for a listed type.
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().value(0).text.toStdString();
    const auto shown = viewers();
    ASSERT_EQ(shown.size(), 1);
    const report::ReportPtr r = shown[0]->report();
    // The report's path may use backslashes, so both sides are turned into clean forward-slash
    // paths before they are compared.
    EXPECT_EQ(QDir::cleanPath(QString(r->path()).replace(QLatin1Char('\\'), QLatin1Char('/'))),
              QDir::cleanPath(testsupport::SourceDir() + QLatin1Char('/') + c.file));
    EXPECT_EQ(shown[0]->windowTitle(), c.caption);
    EXPECT_EQ(shown[0]->CRViewer1->groupTreeVisible(), c.groupTree);
    const auto& fields = r->ParameterFields();
    // The parameter count is checked first, so the loop below never reads past either list.
    ASSERT_EQ(fields.size(), c.values.size());
    for (int i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(fields[i].value, c.values[i]) << "value " << i << " (" << fields[i].name.toStdString() << ")";
    if (!c.preparing.isEmpty()) {
      // The server time read again, then the data prepared, then the report read.
      const QStringList log = statements();
      const qsizetype call = log.indexOf(c.preparing);
      // indexOf finds the call only as written exactly, and a position of at least 1 makes sure a
      // statement comes before it.
      ASSERT_GE(call, 1) << log.join('\n').toStdString();
      EXPECT_EQ(log[call - 1], "select GETDATE() AS Tdate");
      // The report's first table is read after the preparing call.
      EXPECT_GT(log.indexOf(r->statement(r->tables().value(0))), call);
    }
    // Unloading each viewer keeps viewers() at one for the next type.
    forms::Unload(shown[0]);
    forms::FlushUnloaded();
  }
}

// By her keys: Tab into the list frames a report; Enter on it, not chosen,
// chooses it (drawn chosen) and opens nothing; Down chooses the next; Enter
// on the report she chose opens it, as her double-click does.
TEST_F(StationReportsTest, EnterOnTheReportSheChoseOpensIt) {
  frmFinal& chart = open(QStringLiteral("900101"));
  chart.show();
  chart.activateWindow();
  // The window must be active for the key clicks to reach the focused widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
  chart.tabSSTab1->setCurrentIndex(1);
  controls::FlexGrid& list = *chart.mshflexReports;
  // From the list of assessments, the list before it, by Tab.
  chart.mshflexList->view()->setFocus(Qt::TabFocusReason);
  // Each key goes to whichever widget has focus at that moment.
  const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list.view());
  ASSERT_GE(list.Rows(), 3);
  // After Tab, the current row is framed but no row is chosen.
  EXPECT_EQ(testsupport::FramedRows(list), QList<int>{list.Row()});
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
  // Enter on a row not yet chosen only chooses that row.
  key(Qt::Key_Return);
  EXPECT_TRUE(viewers().isEmpty()) << "opened a report not drawn chosen";
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
  // Down to a report that opens without asking anything.
  int row = 1;
  // Moves down until the next row holds type 0, 1 or 2, which open without a date dialog; the Down
  // after the loop lands on that row.
  while (row + 1 < list.Rows() && !QStringList{"0", "1", "2"}.contains(list.TextMatrix(row + 1, 1).trimmed())) {
    key(Qt::Key_Down);
    ++row;
  }
  key(Qt::Key_Down);
  ++row;
  ASSERT_EQ(list.Row(), row);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{row});
  EXPECT_TRUE(viewers().isEmpty());
  // Column 3 holds the report's name, which the viewer's title must equal.
  const QString name = list.TextMatrix(row, 3).trimmed();
  key(Qt::Key_Return);
  const auto shown = viewers();
  ASSERT_EQ(shown.size(), 1) << "Enter on " << name.toStdString() << ", drawn chosen, opened nothing";
  EXPECT_EQ(shown[0]->windowTitle(), name);
}

TEST_F(StationReportsTest, PostedItemsFollowTheChartsPatientAndItsAmountSetting) {
  // Both patients are opened in turn, 900101 with amounts shown and 900105 without.
  for (const auto& [admission, showAmount] :
       {std::pair{QStringLiteral("900101"), true}, std::pair{QStringLiteral("900105"), false}}) {
    SCOPED_TRACE(admission.toStdString());
    frmFinal& chart = open(admission);
    // IsShowAmount is set after the chart opens, so the value passed is the one in force when the
    // type is opened.
    g::IsShowAmount = showAmount;
    openType(chart, QStringLiteral("5"));
    ASSERT_EQ(viewers().size(), 1);
    const auto& fields = viewers()[0]->report()->ParameterFields();
    // Type 5 passes the chart's admission first and then the amount setting.
    EXPECT_EQ(fields[0].value, admission);
    EXPECT_EQ(fields[1].value, showAmount);
    // The forms are unloaded so that the next patient's viewers() count starts at zero.
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
}

TEST_F(StationReportsTest, AnUnknownTypeACancelledDialogAndARefusedRightOpenNothing) {
  startLog();
  startLog();
  frmFinal& chart = open(QStringLiteral("900101"));
  clearLog();
  // "10", "A" and an empty type are not in the list; each opens nothing and shows no message.
  for (const char* type : {"10", "A", ""}) {
    SCOPED_TRACE(type);
    openType(chart, QString::fromLatin1(type));
    EXPECT_TRUE(script().messages().isEmpty());
  }
  // Cancelling type 3's date dialog opens nothing.
  answerDates(QStringLiteral("ENTER Report Date"), std::nullopt);
  openType(chart, QStringLiteral("3"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(script().messages().isEmpty());

  // Rights "1|" lack the income report rights, and the login that follows makes them apply.
  setRights(QStringLiteral("3001"), QStringLiteral("1|"));
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  // The refusal, and no date dialog after it.
  script().expectMessage(QStringLiteral("Sorry you don't have access right to view Detailed Income Report!"),
                         QStringLiteral("Message"), vbInformation, vbOK);
  // Each refusal comes instead of the date dialog; no date answer is scripted, so a dialog would
  // go unhandled.
  openType(chart, QStringLiteral("8"));
  script().expectMessage(QStringLiteral("Sorry you don't have access right to view Summary Income Report!"),
                         QStringLiteral("Message"), vbInformation, vbOK);
  openType(chart, QStringLiteral("9"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(viewers().isEmpty());
  // g::CurrentReport stays empty when nothing opened.
  EXPECT_FALSE(g::CurrentReport);
  // No statement containing "Report" was sent in any of these cases.
  EXPECT_TRUE(statements().filter(QStringLiteral("Report")).isEmpty()) << statements().join('\n').toStdString();
}

TEST_F(StationReportsTest, AFailingPreparationOpensNoReport) {
  frmFinal& chart = open(QStringLiteral("900101"));
  // The census refuses a station it does not know.
  g::StationCode = QStringLiteral("ZZ");
  // The server's refusal text reaches the nurse as a "Notification".
  script().expectMessage(QStringLiteral("There is no station ZZ.\n\nPlease notify your IT department."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  openType(chart, QStringLiteral("1"));
  EXPECT_TRUE(script().verifyDone());
  // A failed preparation leaves neither a viewer nor a current report.
  EXPECT_TRUE(viewers().isEmpty());
  EXPECT_FALSE(g::CurrentReport);
}

TEST_F(StationReportsTest, PendingRequestPicturesOpenThisStationOrAll) {
  frmFinal& chart = open(QStringLiteral("900101"));
  EXPECT_EQ(chart.imgPendingRequest[0]->toolTip(), "View All Pending Request in current Station");
  EXPECT_EQ(chart.imgPendingRequest[1]->toolTip(), "View All Pending Request in All Station");
  EXPECT_EQ(chart.lblPendingRequest[0]->text(), "Pending Requests Current Station");
  EXPECT_EQ(chart.lblPendingRequest[1]->text(), "Pending Requests All Station");
  chart.tabSSTab1->setCurrentIndex(1);
  chart.show();
  // The labels do nothing.
  for (int i = 0; i < 2; ++i) click(chart.lblPendingRequest[i]);
  EXPECT_TRUE(viewers().isEmpty());

  struct Case {
    int index;
    QString station;
    QString caption;
  };
  // Picture 0 passes the station code and picture 1 an empty string meaning every station; both
  // open the same template.
  for (const Case& c : {Case{0, QStringLiteral("RR"), QStringLiteral("List of All Pending Requests By Station")},
                        Case{1, QString(), QStringLiteral("List of All Pending Requests By All Station")}}) {
    SCOPED_TRACE(c.index);
    click(chart.imgPendingRequest[c.index]);
    ASSERT_EQ(viewers().size(), 1);
    const report::ReportPtr r = viewers()[0]->report();
    EXPECT_TRUE(r->path().endsWith(QStringLiteral("List_Of_All_PendingRequest_ByAll_Station.Rpt")));
    EXPECT_EQ(viewers()[0]->windowTitle(), c.caption);
    EXPECT_FALSE(viewers()[0]->CRViewer1->groupTreeVisible());
    ASSERT_EQ(r->ParameterFields().size(), 1);
    EXPECT_EQ(r->ParameterFields()[0].value.toString(), c.station);
    // Every pending request of the demo station, and of the others only for all stations.
    const ado::ResultSetPtr rows = r->data(QStringLiteral("requests"));
    ASSERT_TRUE(rows);
    QSet<QString> stations;
    for (int i = 0; i < rows->rowCount; ++i) stations << rows->at(i, 0).toString();
    EXPECT_TRUE(stations.contains(QStringLiteral("RR")));
    // Station 3F's requests appear only when every station is asked for.
    EXPECT_EQ(stations.contains(QStringLiteral("3F")), c.index == 1);
    forms::Unload(viewers()[0]);
    forms::FlushUnloaded();
  }
}

// --- The new templates from known rows -----------------------------------------------------

// A station of the tests' own ("QA"): two patients, a nurse, requests in
// every state across two days, and stock card lines of both locations.
class KnownRowsTest : public StationReportsTest {
 protected:
  void SetUp() override {
    StationReportsTest::SetUp();
    // The clock and g::ServerDateTime are fixed, so date-based rows and headers render the same on
    // each run.
    engine::Clock::set(QDateTime(QDate(2024, 5, 10), QTime(16, 20)));
    g::ServerDateTime = engine::Clock::now();
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Description, Status) VALUES "
                        "('QA', 'QUALITY RECOVERY WARD', 'A'), ('QB', 'QUALITY SURGICAL WARD', 'A')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
                        "('Q0001', 'BAUTISTA', 'RAMON', 'SY', 'M'), ('Q0002', 'O''NEIL', 'KATHLEEN', 'REYES', 'F')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, AdmissionDate) VALUES "
                        "('Q101', 'Q0001', 'QA-01', '2024-05-07 08:00:00'), "
                        "('Q102', 'Q0002', 'QA-02', '2024-05-09 07:30:00')"));
    // The nurse whose ID each inserted request and stock line carries as UserID.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, MiddleName, StationID, "
                        "Status) VALUES ('Q901', 'SORIANO', 'BEA', 'L', 'QA', 'A')"));
    // Number, admission, hospital number, department, item, description, requested, station, STAT, status,
    // processed, processed by, resulted.
    const char* const lines[][13] = {
        {"QR01", "Q101", "Q0001", "LB", "CBC", "COMPLETE BLOOD COUNT", "2024-05-08 09:30:00", "QA", "Y", "X",
         "2024-05-08 09:50:00", "RMT A. REYES", "2024-05-08 11:00:00"},
        {"QR02", "Q101", "Q0001", "XR", "CXPA", "CHEST PA", "2024-05-08 09:30:00", "QA", "N", "X",
         "2024-05-08 10:15:00", "RT B. LUNA", nullptr},
        {"QR03", "Q101", "Q0001", "LB", "K", "POTASSIUM", "2024-05-09 14:00:00", "QA", "Y", nullptr, nullptr, nullptr,
         nullptr},
        {"QR04", "Q101", "Q0001", "US", "WAB", "WHOLE ABDOMEN ULTRASOUND", "2024-05-09 15:00:00", "QA", "N", "R",
         nullptr, nullptr, nullptr},
        {"QR05", "Q102", "Q0002", "LB", "FBS", "FASTING BLOOD SUGAR", "2024-05-09 07:45:00", "QA", "N", nullptr,
         nullptr, nullptr, nullptr},
        {"QR06", "Q102", "Q0002", "XR", "ABSU", "ABDOMEN SUPINE AND UPRIGHT", "2024-05-09 08:00:00", "QB", "N",
         nullptr, nullptr, nullptr, nullptr},
        {"QR07", "Q102", "Q0002", "LB", "CREA", "CREATININE", "2024-04-30 08:00:00", "QA", "N", "X",
         "2024-04-30 09:00:00", "RMT A. REYES", nullptr},
    };
    // Turns a table cell into a string value, or into a null QVariant for nullptr; so QR03, for
    // example, is inserted with no status, process or result.
    auto v = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    for (const auto& l : lines)
      exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, HospNum, RevenueID, "
                          "ItemID, Description, Quantity, RequestDate, StationID, Stat, RecordStatus, ProcessDate, "
                          "ProcessBy, ResultDate, UserID, Remarks) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, "
                          "'Q901', '')"),
           {v(l[0]), v(l[1]), v(l[2]), v(l[3]), v(l[4]), v(l[5]), v(l[6]), v(l[7]), v(l[8]), v(l[9]), v(l[10]),
            v(l[11]), v(l[12])});
    // Slip, item, location, quantity, amount, posted, kind.
    const char* const cards[][7] = {
        {"PH9001", "000101", "20", "2", "76", "2024-05-08 10:00:00", ""},
        {"PH9002", "000101", "20", "-1", "-38", "2024-05-09 08:00:00", "C"},
        {"CS9001", "000508", "21", "3", "114", "2024-05-08 10:05:00", ""},
    };
    // Quantity and amount are bound as numbers and an empty kind is stored as null; PH9002 is a
    // negative line, -1 at -38.
    for (const auto& k : cards)
      exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                          "Amount, TransDate, TransType, UserID) VALUES (?, 'Q101', ?, ?, ?, ?, ?, ?, 'Q901')"),
           {v(k[0]), v(k[1]), v(k[2]), QString::fromLatin1(k[3]).toDouble(), QString::fromLatin1(k[4]).toDouble(),
            v(k[5]), QString::fromLatin1(k[6]).isEmpty() ? QVariant() : v(k[6])});
    // The hospital name and address are set for the templates that print them.
    g::HospitalName = kHospital;
    g::HospitalAddress = kAddress;
  }

  report::ReportPtr render(const QString& file, const QVariantList& values) {
    // The path is built with backslashes under the program folder, the same way the chart builds
    // it.
    g::OpenReport(g::ProgramFolder() + QStringLiteral("\\Reports\\") + file, values);
    report::ReportPtr r = g::CurrentReport;
    // A fixed print time keeps the rendered text equal to the stored reference.
    r->setPrintTime(QDateTime(QDate(2024, 5, 10), QTime(16, 25)));
    r->run(*conn);
    // CurrentReport is cleared so that later code finds no report open.
    g::CurrentReport.reset();
    return r;
  }
};

TEST_F(KnownRowsTest, NewTemplatesRenderTheirRows) {
  struct Case {
    const char* file;
    QVariantList values;
    const char* reference;
  };
  const Case cases[] = {
      {"List_Of_Proccess_Request_AllPatient.rpt",
       {QStringLiteral("05/01/2024"), QStringLiteral("05/09/2024"), QStringLiteral("QA"),
        QStringLiteral("QUALITY RECOVERY WARD")},
       "requests_of_station.txt"},
      {"Posted Medicines.RPT", {QStringLiteral("Q101"), true}, "posted_medicines.txt"},
      {"Posted Medicines.RPT", {QStringLiteral("Q101"), false}, "posted_medicines_no_amounts.txt"},
      {"Posted Supplies.RPT", {QStringLiteral("Q101"), true}, "posted_supplies.txt"},
      {"List_Of_Proccess_Request_New.rpt", {QStringLiteral("Q101"), QStringLiteral("QA")}, "processed_requests.txt"},
      {"List_Of_All_PendingRequest_ByAll_Station.Rpt", {QStringLiteral("QA")}, "pending_of_station.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    report::ReportPtr r = render(QString::fromLatin1(c.file), c.values);
    // CheckReference compares the rendered report with the stored file; the environment variable
    // named at the top of the file rewrites that file.
    testsupport::CheckReference(*r, QStringLiteral("tests/chart/ref/") + QString::fromLatin1(c.reference));
  }
  // Every station: the known rows of both stations, besides the demo station's.
  report::ReportPtr all = render(QStringLiteral("List_Of_All_PendingRequest_ByAll_Station.Rpt"), {QString()});
  const QString text = all->renderText();
  for (const char* expected : {"QUALITY RECOVERY WARD (QA)", "QUALITY SURGICAL WARD (QB)", "FASTING BLOOD SUGAR",
                               "ABDOMEN SUPINE AND UPRIGHT", "RECOVERY ROOM (RR)"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
}

TEST_F(StationReportsTest, NewTemplatesShowTheDemoStation) {
  g::IsShowAmount = true;
  // When the variable is set, each demo report is also written as a PDF into that folder.
  const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
  struct Case {
    const char* file;
    QVariantList values;
  };
  // The date range covers the 30 days up to the clock's date.
  const QDate today = engine::Clock::now().date();
  const Case cases[] = {
      {"List_Of_Proccess_Request_AllPatient.rpt",
       {today.addDays(-30), today, QStringLiteral("RR"), QStringLiteral("RECOVERY ROOM")}},
      {"Posted Medicines.RPT", {QStringLiteral("900101"), true}},
      {"Posted Supplies.RPT", {QStringLiteral("900105"), true}},
      {"List_Of_Proccess_Request_New.rpt", {QStringLiteral("900101"), QStringLiteral("RR")}},
      {"List_Of_All_PendingRequest_ByAll_Station.Rpt", {QString()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Opens the report the way the chart does, then runs it directly on the connection without a
    // viewer.
    g::OpenReport(g::ProgramFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(c.file), c.values);
    report::ReportPtr r = g::CurrentReport;
    r->run(*conn);
    g::CurrentReport.reset();
    const ado::ResultSetPtr rows = r->data(r->tables().value(0));
    ASSERT_TRUE(rows);
    // Each template must find at least one demo row.
    EXPECT_GT(rows->rowCount, 0);
    // The PDF is named "demo_" followed by the template's base name.
    if (!pdfDir.isEmpty())
      r->renderPdf(QDir(pdfDir).filePath(QStringLiteral("demo_") + QFileInfo(QString::fromLatin1(c.file)).completeBaseName() + ".pdf"));
  }
}

}  // namespace
}  // namespace stationreports_test

// The main window's menus and toolbar menus on a demo station with a nurse
// logged in: every station report item (its right and refusal, its date
// dialog, the call that prepares its data, its template, the values in order
// and the viewer), the other items, the patient items as the patient list
// switches them, and the templates rendered from known rows.
//
// The text renderings of the census, the detailed income report and the
// patient's ledger are kept in tests/shell/ref/. After an intended change of a
// template or of the engine's layout, regenerate them with
//   RRS_UPDATE_REFERENCE=1 <build>/tests/shell/mainmenus_test
// and read the difference before committing it. With RRS_REPORT_PDF_DIR set,
// the same tests also write the three reports there as PDF files, and every
// template as the demo station fills it, to look at (pdftoppm -png -r 60
// <file>.pdf <prefix>).

#include "shell/mainmenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/frmReport.h"
#include "core/frmReportViewer.h"
#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/validation.h"
#include "platform/controls/bars.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/engine/engine.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "platform/security/encryption.h"
#include "shell/frmSearch.h"
#include "shell/mdiOrMenu.h"
#include "support/reportpages.h"
#include "support/windows.h"

namespace {

namespace g = modGlobals;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbOK;

// The caption every expected message box in these tests carries, kept in one place so each
// expectation names the same title.
const QString kNotification = QStringLiteral("Notification");

// Viewer windows open now, in the order they were loaded.
QList<core::ReportWindow*> openViewers() {
  // Filters forms::LoadedForms down to the report viewers, skipping every other loaded form; an
  // empty list means no report item opened a viewer.
  QList<core::ReportWindow*> out;
  for (QWidget* w : forms::LoadedForms())
    if (auto* v = qobject_cast<core::ReportWindow*>(w)) out << v;
  return out;
}

// Each test starts from the logged-in station the base fixture gives. It adds a scratch program
// folder holding copies of the templates and a scratch print folder, plus helpers that build the
// wired main window, find its items and script the dialogs those items open.
class MainMenusTest : public testsupport::LoggedInTest {
 protected:
  // The base SetUp runs first so the connection and log-in exist before anything here uses them.
  void SetUp() override {
    LoggedInTest::SetUp();
    // Both scratch folders are checked before use, because the copies and the print settings below
    // point into them.
    ASSERT_TRUE(program_.isValid());
    ASSERT_TRUE(prints_.isValid());
    // The program folder as it is installed: the templates in Reports, the
    // census template beside the program as well.
    const QDir source(testsupport::SourceDir() + QStringLiteral("/Reports"));
    // The Reports folder is made before copying, since QFile::copy does not create a missing
    // target folder and every copy would then fail its assertion.
    QDir(program_.path()).mkdir(QStringLiteral("Reports"));
    // Every file of the source Reports folder is copied. An ASSERT inside the loop ends SetUp at
    // the first copy that fails, so no test runs with only some of the templates.
    for (const QString& f : source.entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(source.filePath(f), program_.filePath(QStringLiteral("Reports/") + f)));
    // A second copy of the census template goes straight into the program folder. The census item
    // looks for it there and not under Reports, as
    // CensusLooksForItsTemplateDirectlyInTheProgramFolder shows by removing it.
    ASSERT_TRUE(QFile::copy(source.filePath(QStringLiteral("CensusByStation_WJD.rpt")),
                            program_.filePath(QStringLiteral("CensusByStation_WJD.rpt"))));
    // Report items resolve their template paths under this folder; TearDown sets it back to an
    // empty string.
    g::SetProgramFolder(program_.path());
    // Both variables stay set only for the test and are unset in TearDown, so they do not carry
    // over into other suites run in the same process.
    qputenv("RRS_PRINTER", "pdf");
    qputenv("RRS_PRINT_DIR", prints_.path().toLocal8Bit());
    // A report left current, or window openers set by an earlier test, would change which items
    // are enabled and what they open. ItemsOfWindowsNotBuiltYetStayDisabledUntilTheirOpenerIsSet
    // depends on no opener being set.
    g::CurrentReport.reset();
    forms::ClearOpeners();
    // Seeds the server time from the engine clock, which a test may fix and TearDown resets.
    g::ServerDateTime = engine::Clock::now();
  }

  // Runs the fixture's own cleanup first (report, openers, main window, folder, environment), then
  // the base TearDown, then clears the MDI area and main window pointers and resets the clock.
  void TearDown() override {
    // Clears the shared report and the openers, mirroring SetUp, so nothing a test left behind
    // reaches the next one.
    g::CurrentReport.reset();
    forms::ClearOpeners();
    // Unloads the window only if it is still loaded, because some tests unload it themselves. The
    // flush that follows lets the unloaded forms actually go before the base teardown.
    if (forms::Form<mdiOrMenu>::isLoaded()) forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    // Empties the program folder again, so no later code resolves templates inside a scratch
    // folder that is about to be removed.
    g::SetProgramFolder(QString());
    qunsetenv("RRS_PRINTER");
    // The print variables set in SetUp are removed, so later suites in the same process start
    // without them.
    qunsetenv("RRS_PRINT_DIR");
    LoggedInTest::TearDown();
    // These pointers are cleared only after the base TearDown, so that cleanup still finds the
    // area and window while it runs.
    forms::SetMdiArea(nullptr);
    forms::SetMainWindow(nullptr);
    // Comes last, so any test that fixed the time with engine::Clock::set leaves the real clock to
    // the next test.
    engine::Clock::reset();
  }

  // The main window with its menus wired, as the program builds it.
  mdiOrMenu& main() {
    // item and reportMenuEntry both go through here. Every lookup therefore runs WireMainMenus on
    // the current instance again and shows the window if it is hidden.
    mdiOrMenu& w = forms::Form<mdiOrMenu>::instance();
    shell::WireMainMenus(w);
    if (!w.isVisible()) w.show();
    return w;
  }
  QAction* item(const char* name) {
    // Actions are found by object name among the window's children, such as "mnuAudit".
    QAction* a = main().findChild<QAction*>(QString::fromLatin1(name));
    // A missing action records a non-fatal failure that names it, and null is returned.
    EXPECT_TRUE(a) << name;
    return a;
  }
  // An entry of the toolbar's report menu by key.
  QAction* reportMenuEntry(const QString& key) {
    // The toolbar's "Report" button carries a drop-down menu. Its entries are told apart by object
    // name, which is the toolbar key such as "Census" or "Diet".
    QMenu* menu = main().Toolbar1->Buttons(QStringLiteral("Report"))->menu();
    for (QAction* a : menu->actions())
      if (a->objectName() == key) return a;
    // Reached only when no entry of that menu has the key; the failure names the key and null is
    // returned.
    ADD_FAILURE() << "no report menu entry " << key.toStdString();
    return nullptr;
  }

  // The report date dialog as the nurse works it: checks its caption, then
  // picks the dates (View) or gives up (Close).
  void answerDates(const QString& caption, std::optional<std::pair<QDate, QDate>> dates) {
    // Registers a handler for the next modal frmReport, which the script runs when that dialog is
    // shown. The caption is checked first, for example "Enter Report Date for PACU Stay Logbook"
    // when the station label is PACU.
    script().onModal(QStringLiteral("frmReport"), [caption, dates](QWidget& w) {
      auto& f = static_cast<frmReport&>(w);
      EXPECT_EQ(f.windowTitle(), caption);
      if (!dates) {
        // Passing std::nullopt presses cmdOption[1], the Close button, so the item must give up
        // without asking the server for anything.
        f.cmdOption[1]->click();
        return;
      }
      // Both dates are set before View is pressed, because the item reads them from the pickers
      // once the dialog returns.
      f.dtpFrom->setValue(dates->first);
      f.dtpTo->setValue(dates->second);
      f.cmdOption[0]->click();
    });
  }

  // The one viewer a report item opened.
  core::ReportWindow* theViewer() {
    // Expects exactly one viewer. It returns the one loaded last, or null when none is open, so
    // callers ASSERT on the result before using it.
    const auto viewers = openViewers();
    EXPECT_EQ(viewers.size(), 1);
    return viewers.isEmpty() ? nullptr : viewers.last();
  }

  // Builds the text of the station's error notice: the description, a blank line, then the notify
  // sentence. For "There is no station ZZ." that gives the description followed by "\n\nPlease
  // notify your IT department.".
  void expectErrorReport(const QString& description) {
    script().expectMessage(description + QStringLiteral("\n\nPlease notify your IT department."), kNotification,
                           vbInformation, vbOK);
  }

  // The values are passed with the statement for its ? placeholders, in order.
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // Deletes first, then inserts, so the employee has exactly one rights row. The rights are a
  // bar-separated list such as "1|18|21|".
  void setRights(const QString& employee, const QString& rights) {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
         {employee, rights});
  }

  // Both folders are removed when the fixture is destroyed, after TearDown has pointed the program
  // folder away from them.
  QTemporaryDir program_;
  QTemporaryDir prints_;
};

// The current patient as the patient list leaves it, with blanks the items trim.
void chooseDemoPatient() {
  // The trailing blank here and the leading blank in HospNum are kept on purpose: the ledger
  // values expect "900101" and "900001", so an item that did not trim would fail.
  g::IDNum = QStringLiteral("900101 ");
  g::HospNum = QStringLiteral(" 900001");
  g::PatientName = QStringLiteral("DELA CRUZ, JUAN SANTOS");
  g::PatientAddress = QStringLiteral("12 Mabini Street, Port Mira");
  g::AccountNum = QStringLiteral("900001");
  g::Guarantor = QStringLiteral("PERSONAL");
  g::AdmissionDate = QStringLiteral("05/08/2024 08:00:00 AM");
  // No discharge date: the patient is still admitted.
  g::DischargeDate = QString();
  g::RoomID = QStringLiteral("RR-01");
}

// --- The report items -----------------------------------------------------------------------

struct ReportItem {
  // The object name of the menu-bar action for this report.
  const char* name;
  const char* toolbarKey;                // the five items the menu bar hides run from the toolbar's report menu
  QString dateCaption;                   // empty: no date dialog
  QString preparing;                     // the call sent before the report opens; empty: none
  QString file;                          // the template opened, under the program folder
  std::function<QVariantList()> values;  // the values as the template holds them, in order
  // The window title the viewer must show; an empty value means the viewer's title stays empty.
  QString caption;
  // Whether the viewer shows its group tree; only mnuRS expects it.
  bool groupTree;
};

// The dates the date dialog is answered with; they come first in the values of Audit, Detailed,
// Summary and the stay logbook.
const QDate kFrom(2024, 4, 20);
const QDate kTo(2024, 5, 9);
// 00:20 on 10 May. The census call's '2024/05/10' and the discharge call's '05/10/2024' come from
// this time. The test sets the stored server time an hour earlier, 23:20 on the 9th, so a stale
// read would give the 9th instead.
const QDateTime kServerNow(QDate(2024, 5, 10), QTime(0, 20));

// The values are functions, so each one is built only after its item has run. The ledger's
// admission date is then read from the connection at check time.
std::vector<ReportItem> reportItems() {
  // The header values the templates are expected to hold on the demo station, shared by most items
  // below.
  const QString hospital = QStringLiteral("SAINT ELSEWHERE GENERAL HOSPITAL");
  const QString address = QStringLiteral("100 Riverside Avenue, Port Mira");
  return {
      {"mnuAudit", "Audit", QStringLiteral("Enter Report Date for Audit Report"), QString(),
       QStringLiteral("Reports/Audit_report.RPT"),
       [=] {
         // For Audit, the dates come before the header values.
         return QVariantList{kFrom, kTo, hospital, address, QStringLiteral("ICU AUDIT REPORT")};
       },
       QString(), false},
      {"mnuMonthly", "Month", QStringLiteral("Enter Report Date for Monthly Report"), QString(),
       QStringLiteral("Reports/Monthly_Report.RPT"),
       [=] {
         // For Monthly, the order is reversed: the header first, then the dates. Each value is
         // compared by position, so the order matters.
         return QVariantList{hospital, address, QStringLiteral("MONTHLY ICU REPORT"), kFrom, kTo};
       },
       QString(), false},
      {"mnuDiet", "Diet", QString(), QString(), QStringLiteral("Reports/Diet_List.Rpt"),
       [=] {
         // The Diet List takes the station label first, then the header.
         return QVariantList{QStringLiteral("RR"), hospital, address, QStringLiteral("RECOVERY ROOM - Diet List")};
       },
       QStringLiteral("Diet List"), false},
      {"mnuCensus", "Census", QString(), QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation '2024/05/10','RR'"),
       QStringLiteral("CensusByStation_WJD.rpt"), [] { return QVariantList{QDate(2024, 5, 10)}; },
       QStringLiteral("Census Report by Station"), false},
      {"mnuDischarge", "Discharge", QString(), QStringLiteral("STATION..Nurse_dischargeList 'RR','05/10/2024'"),
       QStringLiteral("Reports/NurseDischargeReport.rpt"),
       [=] {
         // The discharge list takes the station's name written out, "RECOVERY ROOM", and not the
         // label "RR".
         return QVariantList{QStringLiteral("RECOVERY ROOM"), hospital, address};
       },
       QStringLiteral("Discharged List"), false},
      {"mnuDetailed", nullptr, QStringLiteral("Enter Report Date for Income Report"), QString(),
       QStringLiteral("Reports/Nurse_Station_Income_Detailed.RPT"),
       [] {
         // Detailed and Summary expect the same four values; only their template and caption
         // differ.
         return QVariantList{kFrom, kTo, QStringLiteral("RR"), true};
       },
       QStringLiteral("Income Report (Detailed)"), false},
      {"mnuSummary", nullptr, QStringLiteral("Enter Report Date for Income Report"), QString(),
       QStringLiteral("Reports/Nurse_Station_Income_Summary.RPT"),
       [] {
         return QVariantList{kFrom, kTo, QStringLiteral("RR"), true};
       },
       QStringLiteral("Income Report (Summary)"), false},
      // The patient of the chosen numbers, read whole from the server (his
      // admission as the demo station dates it), whatever the shared values say.
      {"mnuLedger", nullptr, QString(), QString(), QStringLiteral("Reports/Patient_Ledger.RPT"),
       [=] {
         // Read when values() runs and passed through forms::VbText, so it compares equal to the
         // text form the ledger gave its field. chooseDemoPatient's AdmissionDate string plays no
         // part.
         const QDateTime admitted = g::Conn()
                                        .Execute(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbPatient "
                                                                "WHERE IDNum = '900101'"))
                                        ->Fields(0)
                                        .Value()
                                        .toDateTime();
         // Sixteen values, the same count PatientItemsFollowThePatientList asserts. The address
         // carries ", RIVERSIDE" on top of what chooseDemoPatient set, and both numbers appear
         // trimmed.
         return QVariantList{hospital,
                             address,
                             QString(),
                             QStringLiteral("PATIENT'S NURSERY LEDGER"),
                             QStringLiteral("DELA CRUZ, JUAN SANTOS"),
                             QStringLiteral("12 Mabini Street, Port Mira, RIVERSIDE"),
                             QStringLiteral("900001"),
                             QStringLiteral("PERSONAL"),
                             QStringLiteral("900101"),
                             QStringLiteral("900001"),
                             forms::VbText(admitted),
                             QString(),
                             QStringLiteral("RR-01"),
                             QStringLiteral("900001"),
                             QStringLiteral("900101"),
                             QStringLiteral("NIC")};
       },
       QString(), false},
      {"mnuStayLogbook", nullptr, QStringLiteral("Enter Report Date for RR Stay Logbook"), QString(),
       QStringLiteral("Reports/RRStayLogbook.RPT"),
       [] {
         // The stay logbook takes only the two dates.
         return QVariantList{kFrom, kTo};
       },
       QStringLiteral("RR Stay Logbook"), false},
      {"mnuDischargeNoticeStatus", nullptr, QString(), QString(),
       QStringLiteral("Reports/PatientDischargeNoticeStatus.RPT"), [] { return QVariantList{QStringLiteral("RR")}; },
       QStringLiteral("Patient Discharge Notice Status"), false},
      {"mnuRS", nullptr, QString(), QString(), QStringLiteral("Reports/List_of_RequestOrders.Rpt"),
       [] { return QVariantList{QStringLiteral("900101")}; }, QString(), true},
  };
}

// Each item runs with the station label, the patient and the window set up again, then every form
// is unloaded, so no item sees what the previous one left.
TEST_F(MainMenusTest, EachReportItemOpensItsTemplateWithItsValuesInOrder) {
  startLog();
  for (const ReportItem& c : reportItems()) {
    SCOPED_TRACE(c.name);
    // The clock is fixed anew on every pass, because the ledger's values() and the prepared items'
    // checks both read the server as of kServerNow.
    engine::Clock::set(kServerNow);
    // The server time as last read: the evening before.
    g::ServerDateTime = kServerNow.addSecs(-3600);
    g::StationLabel = QStringLiteral("RR");
    chooseDemoPatient();
    // The window is built after the patient is chosen. Ledger and RS start disabled (see
    // ItemsOfWindowsNotBuiltYet...), so they are enabled by hand here.
    main();
    item("mnuLedger")->setEnabled(true);  // as choosing the patient in the list does
    item("mnuRS")->setEnabled(true);
    // Clears the statement log, so statements() afterwards holds only what the item itself sent.
    clearLog();
    // Only items with a date caption get an answered date dialog; the others are expected to open
    // none.
    if (!c.dateCaption.isEmpty()) answerDates(c.dateCaption, std::pair{kFrom, kTo});

    // The five items with a toolbar key are hidden and disabled on the menu bar and are reached
    // through the toolbar's report menu instead.
    if (c.toolbarKey) {
      // Not reachable from the menu bar.
      EXPECT_FALSE(item(c.name)->isVisible());
      EXPECT_FALSE(item(c.name)->isEnabled());
      reportMenuEntry(QString::fromLatin1(c.toolbarKey))->trigger();
    } else {
      // ASSERT rather than EXPECT: triggering a hidden or disabled action would prove nothing
      // about the item.
      ASSERT_TRUE(item(c.name)->isVisible());
      ASSERT_TRUE(item(c.name)->isEnabled());
      item(c.name)->trigger();
    }

    EXPECT_TRUE(script().verifyDone());
    // Any message box shown would mean the item failed or refused; its text is printed to explain
    // the failure.
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().value(0).text.toStdString();
    core::ReportWindow* viewer = theViewer();
    ASSERT_TRUE(viewer);
    const report::ReportPtr r = viewer->report();
    ASSERT_TRUE(r);
    // Backslashes are turned into slashes and both sides cleaned, so a template path written with
    // Windows separators compares equal to the scratch folder's path.
    EXPECT_EQ(QDir::cleanPath(QString(r->path()).replace(QLatin1Char('\\'), QLatin1Char('/'))),
              QDir::cleanPath(program_.filePath(c.file)));
    EXPECT_EQ(viewer->windowTitle(), c.caption);
    EXPECT_EQ(viewer->CRViewer1->groupTreeVisible(), c.groupTree);
    const QVariantList values = c.values();
    const auto& fields = r->ParameterFields();
    // The count is asserted first, so the loop's index is valid for both lists.
    ASSERT_EQ(fields.size(), values.size()) << "the template holds a field for every value";
    for (int i = 0; i < values.size(); ++i) {
      // hasValue is checked apart from the value, so a field left unset is told apart from one set
      // to a null value.
      EXPECT_TRUE(fields[i].hasValue) << "value " << i;
      EXPECT_EQ(fields[i].value, values[i]) << "value " << i << " (" << fields[i].name.toStdString() << ")";
    }

    const QStringList log = statements();
    if (!c.preparing.isEmpty()) {
      // The server time is read again, then the data prepared, then the report read.
      const qsizetype call = log.indexOf(c.preparing);
      ASSERT_GE(call, 1) << log.join('\n').toStdString();
      // The statement right before the preparing call must be the time query. This proves the time
      // was read again just before preparing, which is why the call carries the 10th rather than
      // the 9th of the stale value.
      EXPECT_EQ(log[call - 1], "select GETDATE() AS Tdate");
      // The report's first table is read after the preparing call, so it sees the data that call
      // made. If it was never read, indexOf gives -1 and fails this check.
      EXPECT_GT(log.indexOf(r->statement(r->tables().value(0))), call);
      // The fresh read stored the clock's 00:20 on the 10th back into the shared server time.
      EXPECT_EQ(g::ServerDateTime, kServerNow);
    }
    // Unloading and flushing here keeps theViewer's count of exactly one true for the next item.
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
}

// "View Reports" has no action of its own: pressed on its face, not only on
// its arrow, it opens its menu of reports.
TEST_F(MainMenusTest, ViewReportsOpensItsMenuWhenPressed) {
  // The button's face has no action; its menu holds the five toolbar reports.
  QToolButton* button = main().Toolbar1->Buttons(QStringLiteral("Report"));
  QStringList shown;
  // A zero timer queued before the press fires while the popup is on show during the press. It
  // records the entries and closes the menu so the press returns. If no popup is active it does
  // nothing, leaving shown empty, and the comparison fails.
  QTimer::singleShot(0, &main(), [&shown] {
    // The menu on show, as the nurse sees it; then she closes it unused.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) shown << a->text();
    menu->close();
  });
  // On the face, clear of where an arrow would be.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(button->width() / 4, button->height() / 2));
  // Events are processed between press and release, as a real click would let them be.
  QApplication::processEvents();
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() / 4, button->height() / 2));
  // The same five reports, in the toolbar's order, that carry a toolbar key in reportItems.
  EXPECT_EQ(shown,
            (QStringList{QStringLiteral("Audit Report"), QStringLiteral("Monthly Report"), QStringLiteral("Diet List"),
                         QStringLiteral("Census Report"), QStringLiteral("Discharges For the Day")}));
  EXPECT_TRUE(openViewers().isEmpty()) << "the press itself runs no report";
}

// Covers every item with a date dialog (Audit, Monthly, Detailed, Summary, stay logbook). Closing
// the dialog must leave no viewer, no message and no current report.
TEST_F(MainMenusTest, ACancelledDateDialogPrintsNothing) {
  for (const ReportItem& c : reportItems()) {
    if (c.dateCaption.isEmpty()) continue;
    SCOPED_TRACE(c.name);
    // The label must be RR, because the stay logbook's expected caption in reportItems is written
    // for RR.
    g::StationLabel = QStringLiteral("RR");
    main();
    answerDates(c.dateCaption, std::nullopt);
    if (c.toolbarKey)
      reportMenuEntry(QString::fromLatin1(c.toolbarKey))->trigger();
    else
      item(c.name)->trigger();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_TRUE(openViewers().isEmpty());
    EXPECT_FALSE(g::CurrentReport);
  }
}

TEST_F(MainMenusTest, StayLogbookIsNamedAfterTheStationLabel) {
  // The label is part of both the dialog's caption and the viewer's title, e.g. PACU gives "PACU
  // Stay Logbook".
  g::StationLabel = QStringLiteral("PACU");
  main();
  answerDates(QStringLiteral("Enter Report Date for PACU Stay Logbook"), std::pair{kFrom, kTo});
  item("mnuStayLogbook")->trigger();
  ASSERT_TRUE(theViewer());
  EXPECT_EQ(theViewer()->windowTitle(), "PACU Stay Logbook");
}

// Right 18 grants the detailed income report and right 21 the summary. A nurse without the right
// gets a refusal and no date dialog.
TEST_F(MainMenusTest, IncomeReportsNeedTheirOwnRightOfTheLoggedInNurse) {
  struct Case {
    const char* rights;
    bool detailed;
    bool summary;
  };
  // Four cases: no rights, "21|" (summary only), "18|" (detailed only), "1|18|21|" (both).
  const Case cases[] = {{"", false, false}, {"21|", false, true}, {"18|", true, false}, {"1|18|21|", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("rights ") + c.rights);
    // The rights are written before the log-in, so logging in as 3001 happens with the case's
    // rights already in place.
    setRights(QStringLiteral("3001"), QString::fromLatin1(c.rights));
    loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
    main();
    for (const auto& [name, allowed, refusal] :
         {std::tuple{"mnuDetailed", c.detailed,
                     QStringLiteral("Sorry you don't have access right to view Detailed Income Report.")},
          std::tuple{"mnuSummary", c.summary,
                     QStringLiteral("Sorry, you don't have access right to view Summary Income Report.")}}) {
      SCOPED_TRACE(name);
      if (allowed)
        answerDates(QStringLiteral("Enter Report Date for Income Report"), std::pair{kFrom, kTo});
      else
        script().expectMessage(refusal, kNotification, vbInformation, vbOK);  // and no date dialog
      item(name)->trigger();
      EXPECT_TRUE(script().verifyDone());
      EXPECT_EQ(openViewers().size(), allowed ? 1 : 0);
      // Forms are unloaded and the script is reset between items, so the second item's
      // expectations start empty.
      forms::UnloadAllForms();
      forms::FlushUnloaded();
      script().reset();
    }
  }
}

// With the copy beside the program removed and the Reports copy still present, the census must
// fail rather than fall back to Reports.
TEST_F(MainMenusTest, CensusLooksForItsTemplateDirectlyInTheProgramFolder) {
  ASSERT_TRUE(QFile::remove(program_.filePath(QStringLiteral("CensusByStation_WJD.rpt"))));
  ASSERT_TRUE(QFile::exists(program_.filePath(QStringLiteral("Reports/CensusByStation_WJD.rpt"))));
  main();
  script().expectMessageContaining(QStringLiteral("\n\nPlease notify your IT department."), kNotification,
                                   vbInformation, vbOK);
  reportMenuEntry(QStringLiteral("Census"))->trigger();
  // value(0) gives an empty message when none was shown, so the check fails instead of indexing
  // past the end.
  EXPECT_TRUE(script().messages().value(0).text.contains(QStringLiteral("CensusByStation_WJD.rpt")));
  EXPECT_TRUE(openViewers().isEmpty());
}

TEST_F(MainMenusTest, AFailedPreparationOpensNoReport) {
  // No station row has the code ZZ, so the census preparation fails. Its error notice is the only
  // message, and nothing opens.
  g::StationCode = QStringLiteral("ZZ");
  main();
  expectErrorReport(QStringLiteral("There is no station ZZ."));
  reportMenuEntry(QStringLiteral("Census"))->trigger();
  EXPECT_TRUE(openViewers().isEmpty());
  EXPECT_FALSE(g::CurrentReport);
}

// --- The other items -------------------------------------------------------------------------

TEST_F(MainMenusTest, ItemsOfWindowsNotBuiltYetStayDisabledUntilTheirOpenerIsSet) {
  // These five items open windows whose openers are set through forms::Set. The first round sets
  // no openers; the second sets do-nothing ones, and the items must then be enabled.
  const char* const later[] = {"mnuChargeSlip", "mnuStayEntry", "mnuChange", "mnuCancel", "mnuRecvbles"};
  for (bool built : {false, true}) {
    SCOPED_TRACE(built ? "built" : "not built");
    if (built) {
      using namespace core::mainwindows;
      forms::Set(frmChargeSlipVerification, [] {});
      forms::Set(frmRRStay, [](const QString&, const QString&) {});
      forms::Set(frmMaintainedRoom, [] {});
      forms::Set(frmCancelMaintainedRoom, [] {});
      forms::Set(frmRecievable, [] {});
    }
    main();
    // Each item's enabled state must equal whether its opener was set.
    for (const char* name : later) EXPECT_EQ(item(name)->isEnabled(), built) << name;
    // The rest as the window opens.
    for (const char* name : {"mnuOpen", "mnuUser", "mnuDetailed", "mnuSummary", "mnuStayLogbook",
                             "mnuDischargeNoticeStatus", "mnuExitApps", "mnuListDischargeNotice"})
      EXPECT_TRUE(item(name)->isEnabled()) << name;
    // The patient items stay disabled until a patient is chosen in the list.
    for (const char* name : {"mnuLedger", "mnuInfo", "mnuRS"}) EXPECT_FALSE(item(name)->isEnabled()) << name;
    // Unloading and flushing makes the second round's main() work on a new window instead of the
    // first round's.
    forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
  }
}

// Charge slip setting asks for a user validation in posting mode. Only a validated user holding
// right 20 opens the window; the logged-in nurse lacks it.
TEST_F(MainMenusTest, ChargeSlipSettingNeedsRight20OfTheValidatedUser) {
  struct Case {
    const char* name;
    const char* user;  // null: the nurse gives up
    const char* code;
    bool opens;
  };
  const Case cases[] = {
      {"supervisor", "2001", "super", true},
      {"the logged-in nurse, without right 20", "1001", "nurse", false},
      {"cancelled", nullptr, nullptr, false},
  };
  int opened = 0;
  // The opener only counts how often the window would open, reset per case.
  forms::Set(core::mainwindows::frmChargeSlipVerification, [&opened] { ++opened; });
  main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened = 0;
    // The supervisor's id is left in the shared value before every case. A refused or cancelled
    // validation must still open nothing, so the item cannot be going by this leftover.
    g::ValidatedUserID = QStringLiteral("2001");  // left from an earlier validation
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&c](QWidget& w) {
      auto& v = static_cast<frmTransaction_UserValidation&>(w);
      // 0 is the posting mode of the validation dialog; 1 is the cancellation mode, as the
      // screenshot program uses them.
      EXPECT_EQ(v.PostOrCancel(), 0);
      if (!c.user) {
        v.close();  // the close box: the dialog's reject
        return;
      }
      v.txtUserID->setText(QString::fromLatin1(c.user));
      v.txtAccessCode->setText(QString::fromLatin1(c.code));
      v.cmdOK->click();
    });
    // The refusal is expected for both the refused nurse and the cancelled validation.
    if (!c.opens)
      script().expectMessage(QStringLiteral("Sorry, you don't have access right for Charge Slip Setting."),
                             kNotification, vbInformation, vbOK);
    item("mnuChargeSlip")->trigger();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    script().reset();
  }
}

// The rights editor opens when the first or the second code check passes; two failures, or a
// cancel followed by a failure, open nothing.
TEST_F(MainMenusTest, UserSettingsOpenTheRightsEditorWhenEitherCheckSucceeds) {
  struct Case {
    const char* name;
    std::vector<const char*> codes;  // typed at each check; null: the nurse cancels
    bool opens;
  };
  const Case cases[] = {
      {"first check", {"super"}, true},
      {"second check", {"wrong", "super"}, true},
      {"both refused", {"wrong", "wrong"}, false},
      {"cancelled, then refused", {nullptr, "wrong"}, false},
  };
  // The logged-in user is the supervisor, whose code "super" passes the check.
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));
  main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.codes.size(); ++i) {
      const char* code = c.codes[i];
      // One handler is registered per check, in order, so the second access dialog gets the second
      // code.
      script().onModal(QStringLiteral("frmUserSettingsAccess"), [code](QWidget& w) {
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
        if (!code) {
          w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
          return;
        }
        box->setText(QString::fromLatin1(code));
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
      });
      // Every first check that is followed by a second, even a cancelled one, is expected to show
      // "Invalid Password" before the second dialog. The last check's failure shows no message.
      if (i == 0 && c.codes.size() > 1)
        script().expectMessage(QStringLiteral("Invalid Password"), kNotification, vbCritical, vbOK);
    }
    // Set only when the scripted editor was actually shown.
    bool editor = false;
    if (c.opens) {
      script().onModal(QStringLiteral("frmUserRights"), [&editor](QWidget& w) {
        editor = true;
        w.close();
      });
    }
    item("mnuUser")->trigger();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(editor, c.opens);
    script().reset();
    forms::FlushUnloaded();
  }
}

TEST_F(MainMenusTest, UserSettingsRefuseACodeOutsideTheCodePageWhereItIsTyped) {
  startLog();
  startLog();
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));
  main();
  // The log is cleared after the log-in, so the statement counts below see only the item's calls.
  clearLog();
  // The refusal is the encryption module's own message, shown under the window's caption "User
  // Settings" with an exclamation icon.
  script().expectMessage(modEncryption::UnusableCodeMessage(), QStringLiteral("User Settings"), vbExclamation, vbOK);
  script().onModal(QStringLiteral("frmUserSettingsAccess"), [](QWidget& w) {
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
    // The letters fall outside the code page the code is kept in, so the dialog refuses them
    // before asking the server.
    box->setText(QStringLiteral("ключ"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // Refused where it was typed: the window stays, the box emptied for the code again.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(box->text().isEmpty());
    box->setText(QStringLiteral("super"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  bool editor = false;
  script().onModal(QStringLiteral("frmUserRights"), [&editor](QWidget& w) {
    editor = true;
    w.close();
  });
  // The editor handler just closes it, so no rights are saved.
  item("mnuUser")->trigger();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(editor) << "the code typed again opens the editor";
  // Only the code typed again was checked; the refused one never left.
  EXPECT_EQ(statements().filter(QStringLiteral("sp_Check_User_Department_Access")).size(), 1);
  EXPECT_TRUE(statements().filter(QStringLiteral("spNurse_SaveUserRights")).isEmpty());
}

// Stay entry opens only with a patient chosen. The opener gets the admission number and a heading
// built from the patient's name.
TEST_F(MainMenusTest, StayEntryNeedsAChosenPatient) {
  QStringList opened;
  forms::Set(core::mainwindows::frmRRStay,
             [&opened](const QString& id, const QString& heading) { opened << id << heading; });
  main();
  // Blanks alone count as no patient, because the item trims the number before testing it.
  g::IDNum = QStringLiteral("   ");
  script().expectMessage(QStringLiteral("Please select a patient."), kNotification, vbInformation, vbOK);
  item("mnuStayEntry")->trigger();
  EXPECT_TRUE(opened.isEmpty());

  g::IDNum = QStringLiteral("900101");
  g::PatientName = QStringLiteral("DELA CRUZ, JUAN SANTOS");
  item("mnuStayEntry")->trigger();
  // Example: "900101" and "DELA CRUZ, JUAN SANTOS" give the heading "Stay Time - DELA CRUZ, JUAN
  // SANTOS".
  EXPECT_EQ(opened, (QStringList{QStringLiteral("900101"), QStringLiteral("Stay Time - DELA CRUZ, JUAN SANTOS")}));
}

// Nurse 3001 lacks right 13 and nurse 1001 holds it. Either way the item turns AllowReportPrint
// back on; only an allowed nurse opens the window and loses the patient items.
TEST_F(MainMenusTest, ReceivableUpdateNeedsRight13AndTakesThePatientItemsAway) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "right 13" : "no right 13");
    if (!allowed) loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
    if (allowed) loginAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    int opened = 0;
    forms::Set(core::mainwindows::frmRecievable, [&opened] { ++opened; });
    main();
    // The patient items are enabled as if a patient had been chosen, so their switching off can be
    // seen.
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) item(name)->setEnabled(true);
    // Cleared before the trigger, so the check after it proves the item itself set it.
    g::AllowReportPrint = false;
    if (!allowed)
      script().expectMessage(QStringLiteral("Sorry, you don't have access right for Receivable Entry."), kNotification,
                             vbInformation, vbOK);
    item("mnuRecvbles")->trigger();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(g::AllowReportPrint);
    EXPECT_EQ(opened, allowed ? 1 : 0);
    // A refused nurse keeps the patient items; an allowed one has them disabled.
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) EXPECT_EQ(item(name)->isEnabled(), !allowed) << name;
    forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    script().reset();
  }
}

// Each item calls its own opener once, in the order triggered.
TEST_F(MainMenusTest, MaintainedRoomItemsOpenTheirWindows) {
  QStringList opened;
  forms::Set(core::mainwindows::frmMaintainedRoom, [&opened] { opened << QStringLiteral("change"); });
  forms::Set(core::mainwindows::frmCancelMaintainedRoom, [&opened] { opened << QStringLiteral("cancel"); });
  main();
  item("mnuChange")->trigger();
  item("mnuCancel")->trigger();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("change"), QStringLiteral("cancel")}));
}

TEST_F(MainMenusTest, PersonalInfoShowsThePatientModally) {
  main();
  // The item starts disabled until a patient is chosen.
  item("mnuInfo")->setEnabled(true);  // as choosing a patient in the list does
  bool shown = false;
  script().onModal(QStringLiteral("frmInfo"), [&shown](QWidget& w) {
    shown = true;
    w.close();
  });
  item("mnuInfo")->trigger();
  EXPECT_TRUE(shown);
}

// --- The patient items as the patient list switches them ------------------------------------

TEST_F(MainMenusTest, PatientItemsFollowThePatientList) {
  // Reads the five patient items' enabled states into a map, so one comparison reports every item
  // that differs.
  auto states = [this] {
    std::map<std::string, bool> s;
    for (const char* name : {"mnuInquiry", "mnuInfo", "mnuRS", "mnuLedger", "mnuMaintained"})
      s[name] = item(name)->isEnabled();
    return s;
  };
  auto expected = [](bool inquiry, bool info, bool rs, bool ledger, bool maintained) {
    return std::map<std::string, bool>{{"mnuInquiry", inquiry},
                                       {"mnuInfo", info},
                                       {"mnuRS", rs},
                                       {"mnuLedger", ledger},
                                       {"mnuMaintained", maintained}};
  };
  // The list searches through a shared component on the test's connection. The chart opener does
  // nothing, so clicking a patient opens no chart.
  modGlobals::PatientSearch = std::make_shared<PatientSearchComponent>();
  modGlobals::PatientSearch->InitConnection(conn);
  forms::Set(frmSearch::ChartOpener, [](chart::ChartTab) {});
  mdiOrMenu& w = main();
  // A fixed size gives the list room to show the row that is clicked.
  w.resize(1280, 800);
  // Before any patient is chosen, only Inquiry is enabled.
  EXPECT_EQ(states(), expected(true, false, false, false, false));

  item("mnuOpen")->trigger();
  frmSearch& list = forms::Form<frmSearch>::instance();
  QApplication::processEvents();
  controls::FlexGrid& grid = *list.mshflexList;
  // Row 0 is the header. Column 2 holds the admission number; the last matching row is kept, and
  // ASSERT_GT makes sure one was found.
  int row = -1;
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, 2) == QLatin1String("900101")) row = r;
  ASSERT_GT(row, 0);
  grid.ensureVisible(row, 1);
  QApplication::processEvents();
  // The cell's centre is in grid coordinates and is mapped into the viewport, which is the widget
  // that takes the click.
  QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                    grid.view()->viewport()->mapFrom(&grid, grid.cellRect(row, 1).center()));
  ASSERT_EQ(g::IDNum.trimmed(), "900101");
  // The demo patient keeps a maintained room.
  EXPECT_EQ(states(), expected(true, true, true, true, true));

  // The ledger of the patient chosen, with the values the list left.
  item("mnuLedger")->trigger();
  core::ReportWindow* viewer = theViewer();
  ASSERT_TRUE(viewer);
  const auto& fields = viewer->report()->ParameterFields();
  ASSERT_EQ(fields.size(), 16);
  // Fields 4 to 9 must equal what the list left in the shared values: name, address, account,
  // guarantor, number, and the hospital number trimmed.
  const QVariantList fromList{g::PatientName, g::PatientAddress,        g::AccountNum,
                              g::Guarantor,   QStringLiteral("900101"), g::HospNum.trimmed()};
  for (int i = 0; i < fromList.size(); ++i) EXPECT_EQ(fields[4 + i].value, fromList[i]) << "value " << 4 + i;
  EXPECT_GT(viewer->report()->data(QStringLiteral("ledger"))->rowCount, 0);
  forms::Unload(viewer);

  // A new search takes the chosen patient away.
  list.txtSearch(2)->setText(QStringLiteral("900102"));
  list.Command1->click();
  EXPECT_EQ(states(), expected(false, true, false, false, true));

  // Closing the list turns every patient item off.
  forms::Form<frmSearch>::unload();
  forms::FlushUnloaded();
  EXPECT_EQ(states(), expected(false, false, false, false, false));
  // Reset so later tests find no chart opener set.
  forms::Set(frmSearch::ChartOpener, nullptr);
}

// --- The templates ---------------------------------------------------------------------------

// Every template shows rows of the demo station, opened as its menu item opens it.
TEST_F(MainMenusTest, EveryTemplateShowsTheDemoStationsRows) {
  // The clock is not fixed here, so the dated reports cover the thirty days up to today by the
  // engine clock.
  const QDate today = engine::Clock::now().date();
  struct Case {
    const char* name;
    const char* toolbarKey;
    bool dates;
    // The name of the report's data block whose rows are checked.
    const char* detail;
  };
  const Case cases[] = {
      {"mnuDiet", "Diet", false, "patients"},
      {"mnuCensus", "Census", false, "census"},
      {"mnuDischarge", "Discharge", false, "discharges"},
      {"mnuDetailed", nullptr, true, "lines"},
      {"mnuSummary", nullptr, true, "departments"},
      {"mnuLedger", nullptr, false, "ledger"},
      {"mnuStayLogbook", nullptr, true, "stays"},
      {"mnuDischargeNoticeStatus", nullptr, false, "notices"},
      {"mnuRS", nullptr, false, "requests"},
  };
  g::StationLabel = QStringLiteral("RR");
  chooseDemoPatient();
  main();
  // Enabled by hand because the patient was set directly rather than chosen in the list.
  for (const char* name : {"mnuLedger", "mnuRS"}) item(name)->setEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dates) {
      script().onModal(QStringLiteral("frmReport"), [today](QWidget& w) {
        auto& f = static_cast<frmReport&>(w);
        f.dtpFrom->setValue(today.addDays(-30));
        f.dtpTo->setValue(today);
        f.cmdOption[0]->click();
      });
    }
    if (c.toolbarKey)
      reportMenuEntry(QString::fromLatin1(c.toolbarKey))->trigger();
    else
      item(c.name)->trigger();
    EXPECT_TRUE(script().verifyDone());
    core::ReportWindow* viewer = theViewer();
    ASSERT_TRUE(viewer);
    // The named block, e.g. "census", must exist and hold at least one row.
    const ado::ResultSetPtr rows = viewer->report()->data(QString::fromLatin1(c.detail));
    ASSERT_TRUE(rows);
    EXPECT_GT(rows->rowCount, 0);
    EXPECT_GE(viewer->CRViewer1->pageCount(), 1);
    // Only with RRS_REPORT_PDF_DIR set; each file is named demo_ followed by the item's name, e.g.
    // demo_mnuCensus.pdf.
    const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
    if (!pdfDir.isEmpty())
      viewer->report()->renderPdf(
          QDir(pdfDir).filePath(QStringLiteral("demo_") + QString::fromLatin1(c.name) + ".pdf"));
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
}

// A station of the tests' own ("QA"), so that no demo row reaches the
// reference reports: three rooms, four patients, a nurse of the station and
// one of another, and the bill lines they posted.
class KnownStationTest : public MainMenusTest {
 protected:
  // The clock is fixed at 16:20 on 10 May. Three rooms of 4, 1 and 2 beds give the census its 7
  // beds.
  void SetUp() override {
    MainMenusTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2024, 5, 10), QTime(16, 20)));
    g::ServerDateTime = engine::Clock::now();
    g::StationCode = QStringLiteral("QA");
    g::StationName = QStringLiteral("QUALITY RECOVERY WARD");
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Description, Status) "
                       "VALUES ('QA', 'QUALITY RECOVERY WARD', 'A')"));
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, Description) VALUES "
                       "('Q1', 'RECOVERY WARD'), ('Q2', 'PRIVATE RECOVERY')"));
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, Status) VALUES "
        "('QA-01', 'Q1', 'QA', 1200, 4, 0, 'A'), ('QA-02', 'Q2', 'QA', 3500, 1, 0, 'A'), "
        "('QA-03', 'Q1', 'QA', 1200, 2, 0, 'A')"));
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES "
                       "('QD1', 'VILLAREAL', 'ANTONIO', 'C', 'A'), ('QD2', 'DE LEON', 'MARISSA', '', 'A')"));
    // Columns: hospital number, last, first and middle name, sex, birth date.
    const char* const patients[][6] = {
        {"Q0001", "BAUTISTA", "RAMON", "SY", "M", "1958-02-11 00:00:00"},
        {"Q0002", "CRUZ", "ELENA", "MARQUEZ", "F", "1990-07-30 00:00:00"},
        {"Q0003", "O'NEIL", "KATHLEEN", "REYES", "F", "1979-05-10 00:00:00"},
        {"Q0004", "DIZON", "PAOLO", "", "M", "2004-12-01 00:00:00"},
    };
    for (const auto& p : patients)
      exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                          "BirthDate) VALUES (?, ?, ?, ?, ?, ?)"),
           {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2]), QString::fromLatin1(p[3]),
            QString::fromLatin1(p[4]), QString::fromLatin1(p[5])});
    // Admission, hospital number, room, admitted, discharged, doctor, diagnosis.
    const char* const stays[][7] = {
        {"Q101", "Q0001", "QA-01", "2024-05-07 08:00:00", nullptr, "QD1", "CHOLELITHIASIS"},
        {"Q102", "Q0002", "QA-02", "2024-05-10 07:30:00", nullptr, "QD2", "ACUTE APPENDICITIS"},
        {"Q103", "Q0003", "QA-01", "2024-05-08 22:00:00", "2024-05-10 11:15:00", "QD1", "UTERINE MYOMA"},
        {"Q104", "Q0004", "QA-03", "2024-05-09 13:00:00", nullptr, nullptr, "FRACTURE, RIGHT RADIUS"},
        {"Q105", "Q0001", "QA-03", "2024-04-01 08:00:00", "2024-04-05 10:00:00", "QD2", "INGUINAL HERNIA"},
    };
    // A null pointer becomes a null QVariant, so the missing discharge and the missing doctor are
    // stored as NULL.
    auto v = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    for (const auto& s : stays) {
      exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, AdmissionDate, "
                          "DischargeDate, AttendingDr1) VALUES (?, ?, ?, ?, ?, ?)"),
           {v(s[0]), v(s[1]), v(s[2]), v(s[3]), v(s[4]), v(s[5])});
      // Each stay also gets a history row carrying its admitting diagnosis.
      exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis) VALUES (?, ?)"),
           {v(s[0]), v(s[6])});
    }
    // Q901 belongs to QA and Q902 to another station. Income reports count only the station's
    // nurse, so Q902's laboratory line is left out there.
    exec(
        QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, MiddleName, StationID, "
                       "Status) VALUES ('Q901', 'SORIANO', 'BEA', 'L', 'QA', 'A'), "
                       "('Q902', 'TOLENTINO', 'JOEL', '', '3F', 'A')"));
    // Admission, slip, department, item, description, quantity, amount, posted, user.
    const char* const lines[][9] = {
        {"Q101", "C9001R", "RR", "RR01", "RECOVERY ROOM USE, FIRST 4 HOURS", "1", "2500", "2024-05-07 10:00:00",
         "Q901"},
        {"Q101", "C9001R", "PH", "MED0042", "CEFUROXIME 750 MG VIAL", "3", "1065", "2024-05-07 10:05:00", "Q901"},
        {"Q101", "C9004R", "PH", "MED0042", "CEFUROXIME 750 MG VIAL (RETURNED)", "-1", "-355", "2024-05-08 09:00:00",
         "Q901"},
        {"Q101", "C9005R", "LB", "0012", "COMPLETE BLOOD COUNT", "1", "350", "2024-05-08 09:30:00", "Q902"},
        {"Q103", "C9002R", "CS", "SUP0120", "IV CANNULA G18", "2", "190", "2024-05-09 07:00:00", "Q901"},
        {"Q103", "C9002R", "RR", "RR01", "RECOVERY ROOM USE, FIRST 4 HOURS", "1", "2500", "2024-05-09 07:00:00",
         "Q901"},
        {"Q104", "C9003R", "CS", "SUP0033", "SURGICAL GLOVES, STERILE", "6", "270", "2024-05-09 15:45:00", "Q901"},
        {"Q104", "C9006R", "RR", "RR02", "RECOVERY ROOM USE, EXCESS HOUR", "2", "800", "2024-05-10 08:00:00", "Q901"},
        {"Q105", "C9000R", "RR", "RR01", "RECOVERY ROOM USE, FIRST 4 HOURS", "1", "2500", "2024-04-01 10:00:00",
         "Q901"},
    };
    // Quantity and amount are stored as numbers; a returned item has negative values, e.g. -1 and
    // -355.
    for (const auto& l : lines)
      exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, "
                          "Quantity, Amount, TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {v(l[0]), v(l[1]), v(l[2]), v(l[3]), v(l[4]), QString::fromLatin1(l[5]).toDouble(),
            QString::fromLatin1(l[6]).toDouble(), v(l[7]), v(l[8])});
    // The window is built last, after the station and its rows exist.
    main();
  }

  // The report in the viewer a menu item opened, laid out at a fixed time.
  report::ReportPtr shownReport() {
    core::ReportWindow* viewer = theViewer();
    if (!viewer) return nullptr;
    report::ReportPtr r = viewer->report();
    // A fixed print time keeps the rendered text the same on every run, so it can match the stored
    // reference.
    r->setPrintTime(QDateTime(QDate(2024, 5, 10), QTime(16, 25)));
    return r;
  }

  // Renders the report as text. With RRS_UPDATE_REFERENCE set it writes that text as the new
  // reference and skips the test; otherwise it compares the text with the stored file.
  void checkReference(report::Report& r, const QString& file) {
    const QString text = r.renderText();
    const QString refPath = testsupport::SourceDir() + QStringLiteral("/tests/shell/ref/") + file;
    const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
    // The PDF takes the reference's base name, e.g. CensusByStation_WJD.txt gives
    // CensusByStation_WJD.pdf.
    if (!pdfDir.isEmpty()) r.renderPdf(QDir(pdfDir).filePath(QFileInfo(file).completeBaseName() + ".pdf"));
    if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
      QFile out(refPath);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(text.toUtf8());
      // The test is marked skipped, so a run that only rewrites references is not taken for a
      // passing comparison.
      GTEST_SKIP() << "reference written: " << refPath.toStdString();
    }
    QFile ref(refPath);
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
    // Compared as std::string, so a mismatch prints both texts in full.
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
  }

  // The detail rows of a report as field -> values, for checking numbers.
  static QVariantList column(const report::Report& r, const QString& block, const QString& field) {
    // Collects one column of a data block, row by row, in the report's order.
    QVariantList out;
    const ado::ResultSetPtr rows = r.data(block);
    const int col = rows->names.indexOf(field);
    for (int i = 0; i < rows->rowCount; ++i) out << rows->at(i, col);
    return out;
  }
};

// Q101, Q103 and Q104 were in at midnight (StartCensus 3). Q102 came (1) and Q103 left (1), so
// EndCensus is 3 - 1 + 1 = 3. Q105 left in April and is absent.
TEST_F(KnownStationTest, CensusMatchesItsReferenceText) {
  reportMenuEntry(QStringLiteral("Census"))->trigger();
  report::ReportPtr r = shownReport();
  ASSERT_TRUE(r);
  // Midnight: Q101 and Q103 in; during the day Q102 came and Q103 left; Q104 came the day before.
  EXPECT_EQ(
      column(*r, QStringLiteral("census"), QStringLiteral("IDNum")),
      (QVariantList{QStringLiteral("Q101"), QStringLiteral("Q103"), QStringLiteral("Q102"), QStringLiteral("Q104")}));
  EXPECT_EQ(column(*r, QStringLiteral("census"), QStringLiteral("Status")),
            (QVariantList{QStringLiteral("IN HOUSE"), QStringLiteral("DISCHARGED"), QStringLiteral("ADMITTED"),
                          QStringLiteral("IN HOUSE")}));
  const QVariantList counts{column(*r, QStringLiteral("census"), QStringLiteral("StartCensus")).value(0),
                            column(*r, QStringLiteral("census"), QStringLiteral("Admissions")).value(0),
                            column(*r, QStringLiteral("census"), QStringLiteral("Discharges")).value(0),
                            column(*r, QStringLiteral("census"), QStringLiteral("EndCensus")).value(0),
                            column(*r, QStringLiteral("census"), QStringLiteral("Beds")).value(0)};
  EXPECT_EQ(counts, (QVariantList{3, 1, 1, 3, 7}));
  checkReference(*r, QStringLiteral("CensusByStation_WJD.txt"));
}

// The census for the 10th is prepared twice, then the 9th once. The 10th keeps its 4 rows rather
// than 8, and preparing the 9th (Q101, Q103 and Q104 in, 3 rows) leaves the 10th untouched.
TEST_F(KnownStationTest, PreparingACensusAgainReplacesTheStationsDayOnly) {
  for (int run = 0; run < 2; ++run) {
    reportMenuEntry(QStringLiteral("Census"))->trigger();
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
  conn->Execute(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation '2024/05/09','QA'"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbAdmCensus WHERE StationID = 'QA' "
                                  "AND CensusDate = '05/10/2024'"))
                .toInt(),
            4);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbAdmCensus WHERE StationID = 'QA' "
                                  "AND CensusDate = '05/09/2024'"))
                .toInt(),
            3);
}

// The 7th to the 9th: six of Q901's lines, ordered by department (CS, then PH, then RR) and by
// slip within each.
TEST_F(KnownStationTest, DetailedIncomeMatchesItsReferenceText) {
  g::IsShowAmount = true;
  answerDates(QStringLiteral("Enter Report Date for Income Report"), std::pair{QDate(2024, 5, 7), QDate(2024, 5, 9)});
  item("mnuDetailed")->trigger();
  report::ReportPtr r = shownReport();
  ASSERT_TRUE(r);
  // Posted by the station's nurse in the period: not the other station's
  // line, not the line of April, not the line of the 10th.
  EXPECT_EQ(column(*r, QStringLiteral("lines"), QStringLiteral("RefNum")),
            (QVariantList{QStringLiteral("C9002R"), QStringLiteral("C9003R"), QStringLiteral("C9001R"),
                          QStringLiteral("C9004R"), QStringLiteral("C9001R"), QStringLiteral("C9002R")}));
  checkReference(*r, QStringLiteral("Nurse_Station_Income_Detailed.txt"));
}

// A department's total prints on the page of its department's last line, and
// the grand total with it: professional fees posted one more at a time, so
// that the page breaks before every total in turn, the report opened from
// the menu each time and read page by page.
TEST_F(KnownStationTest, DetailedIncomeKeepsEachTotalOnThePageOfItsLastLine) {
  g::IsShowAmount = true;
  const QRegularExpression line(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} "));
  const QRegularExpression total(QStringLiteral("^(Total |GRAND TOTAL)"));
  int carried = 0;  // pages opened by a department's last line with its total under it
  // Each pass adds one professional fee on the 8th, a minute later than the last and on its own
  // slip, e.g. C9507R for the seventh.
  for (int fees = 1; fees <= 48; ++fees) {
    SCOPED_TRACE(testing::Message() << fees << " professional fees");
    exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, "
                        "Quantity, Amount, TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("Q101"), QStringLiteral("C95%1R").arg(fees, 2, 10, QLatin1Char('0')), QStringLiteral("PF"),
          QStringLiteral("D0001"), QStringLiteral("PROFESSIONAL FEE, RECOVERY ROOM VISIT"), 1.0, 1500.0,
          QDateTime(QDate(2024, 5, 8), QTime(10, 0)).addSecs(60 * fees), QStringLiteral("Q901")});
    answerDates(QStringLiteral("Enter Report Date for Income Report"),
                std::pair{QDate(2024, 5, 7), QDate(2024, 5, 9)});
    item("mnuDetailed")->trigger();
    report::ReportPtr r = shownReport();
    ASSERT_TRUE(r);
    const QString text = r->renderText();
    // The helper's return value is added to carried, which must end above zero.
    carried += testsupport::ExpectEachTotalUnderALine(testsupport::TextPages(text), line, total);
    // The multiline option lets ^ match at every line start. The six known lines plus one per fee
    // must each print exactly once, e.g. 13 after seven fees.
    EXPECT_EQ(text.count(QRegularExpression(line.pattern(), QRegularExpression::MultilineOption)), 6 + fees)
        << "every line printed once";
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
  EXPECT_GT(carried, 0) << "no page break fell before a total";
}

TEST_F(KnownStationTest, IncomeAmountsStayHiddenWhenTheHospitalDoesNotShowThem) {
  // Both income reports are checked with amounts turned off.
  g::IsShowAmount = false;
  for (const char* name : {"mnuDetailed", "mnuSummary"}) {
    SCOPED_TRACE(name);
    answerDates(QStringLiteral("Enter Report Date for Income Report"), std::pair{QDate(2024, 5, 7), QDate(2024, 5, 9)});
    item(name)->trigger();
    report::ReportPtr r = shownReport();
    ASSERT_TRUE(r);
    const ado::ResultSetPtr rows = r->data(r->tables().value(0));
    ASSERT_GT(rows->rowCount, 0);
    for (const char* field : {"Amount", "Charges", "Credits", "Net"}) {
      const int col = rows->names.indexOf(QString::fromLatin1(field));
      // Columns are checked only where the report has them: the detailed report holds Amount, the
      // summary Charges, Credits and Net.
      if (col < 0) continue;
      for (int i = 0; i < rows->rowCount; ++i) EXPECT_TRUE(rows->at(i, col).isNull()) << field << " row " << i;
    }
    const QString text = r->renderText();
    // No amount, and no total that would read as nothing earned.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]\\.[0-9][0-9]\\b")))) << text.toStdString();
    // The department name still prints even with the amounts hidden.
    EXPECT_TRUE(text.contains(QStringLiteral("RECOVERY ROOM")));
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
}

// The 7th to the 10th brings in C9006R, while Q902's laboratory line stays out. RR: 2500 + 2500 +
// 800 = 5800; CS: 190 + 270 = 460; PH: 1065 charged, 355 credited, net 710; total net 6970.
TEST_F(KnownStationTest, SummaryIncomeTotalsEachDepartment) {
  g::IsShowAmount = true;
  answerDates(QStringLiteral("Enter Report Date for Income Report"), std::pair{QDate(2024, 5, 7), QDate(2024, 5, 10)});
  item("mnuSummary")->trigger();
  report::ReportPtr r = shownReport();
  ASSERT_TRUE(r);
  // The last line is the whole period's.
  EXPECT_EQ(column(*r, QStringLiteral("departments"), QStringLiteral("Department")),
            (QVariantList{QStringLiteral("CENTRAL SUPPLY"), QStringLiteral("PHARMACY"), QStringLiteral("RECOVERY ROOM"),
                          QStringLiteral("TOTAL")}));
  EXPECT_EQ(column(*r, QStringLiteral("departments"), QStringLiteral("Lines")), (QVariantList{2, 2, 3, 7}));
  // Distinct patients: CS has Q103 and Q104; PH has Q101; RR has Q101, Q103 and Q104. The total
  // counts three, not six.
  EXPECT_EQ(column(*r, QStringLiteral("departments"), QStringLiteral("Patients")), (QVariantList{2, 1, 3, 3}));
  EXPECT_EQ(column(*r, QStringLiteral("departments"), QStringLiteral("Charges")),
            (QVariantList{460.0, 1065.0, 5800.0, 7325.0}));
  EXPECT_EQ(column(*r, QStringLiteral("departments"), QStringLiteral("Credits")),
            (QVariantList{0.0, 355.0, 0.0, 355.0}));
  EXPECT_EQ(column(*r, QStringLiteral("departments"), QStringLiteral("Net")),
            (QVariantList{460.0, 710.0, 5800.0, 6970.0}));
}

TEST_F(KnownStationTest, LedgerMatchesItsReferenceText) {
  // The patient chosen; the ledger reads the rest of him for his numbers.
  exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Street = '21 Luna Road', City = 'San Isidro' "
                     "WHERE HospNum = 'Q0001'"));
  // The patient is set directly, and the ledger item is enabled as choosing him would do.
  g::IDNum = QStringLiteral("Q101");
  g::HospNum = QStringLiteral("Q0001");
  item("mnuLedger")->setEnabled(true);
  item("mnuLedger")->trigger();
  report::ReportPtr r = shownReport();
  ASSERT_TRUE(r);
  // The running balance over Q101's lines from every station: 2500, +1065 = 3565, -355 = 3210,
  // +350 = 3560.
  EXPECT_EQ(column(*r, QStringLiteral("ledger"), QStringLiteral("Balance")),
            (QVariantList{2500.0, 3565.0, 3210.0, 3560.0}));
  checkReference(*r, QStringLiteral("Patient_Ledger.txt"));
}

TEST_F(KnownStationTest, DischargesOfTheDayAreTheStationsOwn) {
  // The other station discharged someone today too.
  const QVariant ward =
      scalar(QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P INNER JOIN "
                            "BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                            "WHERE R.StationID = '3F' ORDER BY P.IDNum"));
  ASSERT_FALSE(ward.isNull());
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = '2024-05-10 09:00:00' WHERE IDNum = ?"),
       {ward});
  // The other station's list is prepared first, so QA's report must still hold only its own
  // discharge.
  conn->Execute(QStringLiteral("STATION..Nurse_dischargeList '3F','05/10/2024'"));
  reportMenuEntry(QStringLiteral("Discharge"))->trigger();
  report::ReportPtr r = shownReport();
  ASSERT_TRUE(r);
  // Only Q103 left QA on the 10th, at 11:15.
  EXPECT_EQ(column(*r, QStringLiteral("discharges"), QStringLiteral("IDNum")), QVariantList{QStringLiteral("Q103")});
  EXPECT_TRUE(r->renderText().contains(QStringLiteral("DISCHARGED PATIENTS - QUALITY RECOVERY WARD")));
  EXPECT_TRUE(r->renderText().contains(QStringLiteral("05/10/2024")));
}

TEST_F(KnownStationTest, StayLogbookLeavesCorrectedAndResetStaysOut) {
  const char* const stays[][6] = {
      // admission, entry, exit, previous, cancelled, user
      {"Q101", "2024-05-07 09:00:00", "2024-05-07 12:10:00", "0", nullptr, "Q901"},
      {"Q102", "2024-05-10 08:00:00", nullptr, "0", nullptr, "Q901"},
      {"Q103", "2024-05-08 23:00:00", "2024-05-09 02:00:00", "1", nullptr, "Q901"},  // corrected
      {"Q103", "2024-05-08 23:30:00", "2024-05-09 02:00:00", "0", nullptr, "Q901"},
      {"Q104", "2024-05-09 14:00:00", nullptr, "0", "2024-05-09 15:00:00", "Q901"},  // reset
  };
  // The exit user is written only for a stay with an exit time; Q102's row has none.
  auto v = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
  for (const auto& s : stays)
    exec(QStringLiteral("INSERT INTO STATION..tbRRStay (IDnum, EntryDateTime, ExitDateTime, Previous, CancelDateTime, "
                        "EntryUser, ExitUser) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {v(s[0]), v(s[1]), v(s[2]), QString::fromLatin1(s[3]).toInt(), v(s[4]), v(s[5]), s[2] ? v(s[5]) : QVariant()});
  g::StationLabel = QStringLiteral("RR");
  answerDates(QStringLiteral("Enter Report Date for RR Stay Logbook"),
              std::pair{QDate(2024, 5, 7), QDate(2024, 5, 10)});
  item("mnuStayLogbook")->trigger();
  report::ReportPtr r = shownReport();
  ASSERT_TRUE(r);
  // The demo station's own stays of those days are old; only these lie in 2024.
  EXPECT_EQ(column(*r, QStringLiteral("stays"), QStringLiteral("IDNum")),
            (QVariantList{QStringLiteral("Q101"), QStringLiteral("Q103"), QStringLiteral("Q102")}));
  // 09:00 to 12:10 is 3 h 10 min. Q103's kept entry, 23:30 to 02:00, is 2 h 30 min. Q102 has no
  // exit and so no duration.
  EXPECT_EQ(column(*r, QStringLiteral("stays"), QStringLiteral("Duration")),
            (QVariantList{QStringLiteral("3 h 10 min"), QStringLiteral("2 h 30 min"), QString()}));
  // The third row is Q102, still without an exit.
  EXPECT_EQ(column(*r, QStringLiteral("stays"), QStringLiteral("ExitUser")).value(2), "STILL IN THE ROOM");
}

}  // namespace

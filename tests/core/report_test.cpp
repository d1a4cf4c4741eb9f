// The report routines (open, sub-report, show), the two viewers, the report
// date dialog and the station's audit and monthly census templates on an
// embedded station.
//
// The templates' text renderings are kept in tests/core/ref/. After an intended
// change of a template or of the engine's layout, regenerate them with
//   RRS_UPDATE_REFERENCE=1 <build>/tests/core/core_report_test
// and read the difference before committing it. With RRS_REPORT_PDF_DIR set,
// the same test also writes both reports as PDF files there, to look at
// (pdftoppm -png -r 60 <file>.pdf <prefix>).

#include "core/report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>

#include "components/usersession.h"
#include "core/frmReport.h"
#include "core/frmReportMedicationsheet.h"
#include "core/frmReportViewer.h"
#include "core/modGlobals.h"
#include "platform/controls/pickers.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "support/windows.h"

using testsupport::LoggedInTest;
namespace g = modGlobals;

namespace {

// Tests the report layer against an embedded station database, driving it in the order the
// application uses. The global OpenReport fills g::CurrentReport, OpenSubReport works on that same
// report, and ShowReport hands it to a viewer, a modal medication sheet or the printer. ReportTest
// points the program folder at the source tree and routes every print to PDF files in a temporary
// folder. ReportDateTest fixes the server date for the report date dialog, and StationReportsTest
// loads known stays and checks the audit and census output row by row and against reference texts.
// kPdfSaved is the leading text of the notice shown once a PDF is written, matched as a prefix.
const char* const kPdfSaved = "The report was saved as a PDF file:";

// Joins with backslashes under the Reports folder; since SetUp sets the program folder to the
// source tree, this finds the station's real templates there.
QString reportPath(const QString& file) { return g::ProgramFolder() + QStringLiteral("\\Reports\\") + file; }

// Viewer windows open now, in the order they were loaded.
QList<core::ReportWindow*> openViewers() {
  QList<core::ReportWindow*> out;
  // Filters every loaded form by class, so other forms open at the same time are not counted as
  // viewers.
  for (QWidget* w : forms::LoadedForms())
    if (auto* v = qobject_cast<core::ReportWindow*>(w)) out << v;
  return out;
}

// Shared fixture: each test starts with no current report and with printing redirected to PDF
// files in prints_, which is also where fiveFieldTemplate writes its template.
class ReportTest : public LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    // Every path below, including the print folder handed to the engine, depends on the temporary
    // folder having been created.
    ASSERT_TRUE(prints_.isValid());
    g::SetProgramFolder(testsupport::SourceDir());
    // These two variables make every print a PDF file inside prints_, so printedFiles can count
    // what a test printed.
    qputenv("RRS_PRINTER", "pdf");
    qputenv("RRS_PRINT_DIR", prints_.path().toLocal8Bit());
    // A report left in the global by an earlier test would otherwise make ShowReport or
    // OpenSubReport act on it.
    g::CurrentReport.reset();
  }
  void TearDown() override {
    g::CurrentReport.reset();
    g::SetProgramFolder(QString());
    qunsetenv("RRS_PRINTER");
    qunsetenv("RRS_PRINT_DIR");
    LoggedInTest::TearDown();
    // Deleting the main window also deletes its MDI area; the forms module's pointer to it is
    // cleared next so later tests without a main window see none. Deleting nullptr does nothing
    // when mdiArea was never called.
    delete mainWindow_;
    forms::SetMdiArea(nullptr);
  }

  // The main window's MDI area, as the shell sets it.
  QMdiArea* mdiArea() {
    // Created lazily: tests that never call this run without a main window, and their viewers
    // become top-level windows instead of MDI children.
    if (!mainWindow_) {
      mainWindow_ = new QMainWindow;
      auto* area = new QMdiArea(mainWindow_);
      mainWindow_->setCentralWidget(area);
      mainWindow_->resize(1000, 800);
      mainWindow_->show();
      forms::SetMdiArea(area);
    }
    return forms::MdiArea();
  }

  // Returns bare file names, not paths; join them with prints_.filePath. Only *.pdf counts, so the
  // .RPT written by fiveFieldTemplate into the same folder is ignored.
  QStringList printedFiles() const { return QDir(prints_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

  // A template of five parameter fields of every kind, with a sub-report of two.
  QString fiveFieldTemplate() {
    // Written into the temporary folder, so the file goes with the fixture; Truncate lets a test
    // write it again over the same name.
    const QString path = prints_.filePath(QStringLiteral("Five.RPT"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The five main fields are text, number, date, flag and text, in that order. Data set second
    // reads only the fifth field, which shows what an unset field turns into. The Remarks
    // sub-report has two text fields of its own, which are not counted among the main report's
    // fields.
    f.write(R"([report]
detail = first

[parameters]
Ward = text
Count = number
Since = date
Paid = flag
Note = text

[data first]
query = SELECT {?Ward} AS Ward, {?Count} AS Count
[data second]
query = SELECT {?Note} AS Note

[columns]
column = Ward | Ward | 10
column = Count | Count | 6 | right | integer

[subreport Remarks]
[parameters]
Nurse = text
Shift = text
[data remarks]
query = SELECT {?Nurse} AS Nurse, {?Shift} AS Shift
[columns]
column = Nurse | Nurse | 10
[end subreport]
)");
    // The QFile closes as this scope ends, so the template is complete on disk before the caller
    // opens it.
    return path;
  }

  QMainWindow* mainWindow_ = nullptr;
  QTemporaryDir prints_;
};

// --- OpenReport, OpenSubReport -------------------------------------------------------

TEST_F(ReportTest, ParameterValuesFillTheFieldsInOrderUpToTheLastValue) {
  startLog();
  // expectSet is how many leading fields must have a value after opening with these values.
  struct Case {
    const char* name;
    QVariantList values;
    int expectSet;
  };
  // Values fill the fields by position and the surplus is ignored: with seven values, only the
  // first five are used. An empty list leaves all five unset.
  const Case cases[] = {
      {"upper bound -1", {}, 0},
      {"three values for five fields", {QStringLiteral("RR"), 12, QStringLiteral("05/04/2024")}, 3},
      {"seven values for five fields",
       {QStringLiteral("RR"), 12, QStringLiteral("05/04/2024"), true, QStringLiteral("night"), QStringLiteral("x"), 9},
       5},
  };
  // One template serves every case; each OpenReport replaces g::CurrentReport.
  const QString path = fiveFieldTemplate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the statement log so the check below sees only what this case's OpenReport ran.
    clearLog();
    g::OpenReport(path, c.values);
    ASSERT_TRUE(g::CurrentReport);
    const auto& fields = g::CurrentReport->ParameterFields();
    ASSERT_EQ(fields.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fields[i].hasValue, i < c.expectSet) << "field " << i;
    if (c.expectSet >= 3) {
      EXPECT_EQ(fields[0].value.toString(), "RR");
      EXPECT_EQ(fields[1].value.toLongLong(), 12);
      // The date value is given as month-first text and must come back as that QDate, so text is
      // converted by the field's kind.
      EXPECT_EQ(fields[2].value.toDate(), QDate(2024, 5, 4));
    }
    if (c.expectSet == 5) EXPECT_EQ(fields[4].value.toString(), "night");
    // A field without a value reaches the server as NULL.
    if (c.expectSet == 3) EXPECT_EQ(g::CurrentReport->statement("second"), "SELECT NULL AS Note");
    // Opening reads nothing yet.
    EXPECT_TRUE(statements().isEmpty());
  }
}

// The session's server, database, user and password are set before opening, so every table's logon
// info can be compared with them.
TEST_F(ReportTest, OpeningGivesTheHospitalTextsAndEveryTableTheSessionsLogOn) {
  startLog();
  session->ServerName = QStringLiteral("HISDB01");
  session->Database = QStringLiteral("STATION");
  session->UserID = QStringLiteral("rrstation");
  session->ServerPassword = QStringLiteral("s3cr3t'pw");
  g::OpenReport(fiveFieldTemplate(), {QStringLiteral("RR")});
  // The sub-report is named in lower case and given three values for two fields; the values read
  // back below through the capitalised name show that both the lookup and the surplus value are
  // handled.
  g::OpenSubReport(QStringLiteral("remarks"), {QStringLiteral("1001"), QStringLiteral("AM"), QStringLiteral("extra")});

  report::Report& r = *g::CurrentReport;
  EXPECT_EQ(r.text(QStringLiteral("HospitalName")), g::HospitalName);
  EXPECT_EQ(r.text(QStringLiteral("HospitalAddress")), g::HospitalAddress);
  EXPECT_FALSE(g::HospitalName.isEmpty());
  report::Report& sub = r.OpenSubreport(QStringLiteral("Remarks"));
  // Only the main report gets the hospital name and address texts.
  EXPECT_TRUE(sub.text(QStringLiteral("HospitalName")).isEmpty()) << "sub-reports get no hospital texts";
  EXPECT_EQ(sub.ParameterFields()[0].value.toString(), "1001");
  EXPECT_EQ(sub.ParameterFields()[1].value.toString(), "AM");

  // Both the main report and its sub-report must carry the session's logon on each of their
  // tables.
  for (report::Report* rep : {&r, &sub}) {
    for (const QString& table : rep->tables()) {
      const report::LogOnInfo info = rep->logOnInfo(table);
      EXPECT_TRUE(info.isSet) << table.toStdString();
      EXPECT_EQ(info.server, "HISDB01");
      EXPECT_EQ(info.database, "STATION");
      EXPECT_EQ(info.user, "rrstation");
      EXPECT_EQ(info.password, "s3cr3t'pw");
    }
  }
  // Reading the data on the embedded server sends the password nowhere.
  r.run(*conn);
  EXPECT_FALSE(statements().isEmpty());
  for (const QString& s : statements()) EXPECT_FALSE(s.contains(QStringLiteral("s3cr3t"))) << s.toStdString();
}

TEST_F(ReportTest, FailuresReachTheCallerAsTypedErrors) {
  // Runs f and returns the kind of any report::Error it throws, or nullopt when nothing is thrown;
  // other exception types pass through uncaught.
  auto kindOf = [](const std::function<void()>& f) -> std::optional<report::ErrorKind> {
    try {
      f();
    } catch (const report::Error& e) {
      return e.kind();
    }
    return std::nullopt;
  };
  const QString five = fiveFieldTemplate();
  // SetUp reset the current report, so showing has no template to work on.
  EXPECT_EQ(kindOf([] { g::ShowReport(false, QString(), false, false); }), report::ErrorKind::MissingTemplate);
  // A sub-report needs a main report to be open; with none, this is reported as a missing template
  // too.
  EXPECT_EQ(kindOf([] { g::OpenSubReport(QStringLiteral("Remarks"), {}); }), report::ErrorKind::MissingTemplate);
  EXPECT_EQ(kindOf([] { g::OpenReport(reportPath(QStringLiteral("No_Such_Report.RPT")), {}); }),
            report::ErrorKind::MissingTemplate);
  // The second field is a number, so non-numeric text fails the conversion with a parameter-value
  // error.
  EXPECT_EQ(kindOf([&] {
              g::OpenReport(five, {QStringLiteral("RR"), QStringLiteral("twelve")});
            }),
            report::ErrorKind::ParameterValue);
  // With a report open, an unknown sub-report name gives its own error kind rather than a missing
  // template.
  g::OpenReport(five, {});
  EXPECT_EQ(kindOf([] { g::OpenSubReport(QStringLiteral("HospitalBill"), {}); }), report::ErrorKind::MissingSubreport);
  // None of the failed calls may leave a viewer behind.
  EXPECT_TRUE(openViewers().isEmpty());
}

// --- ShowReport -------------------------------------------------------------------------

TEST_F(ReportTest, DirectPrintPrintsAndOpensNoWindowWhateverMedicationSheetSays) {
  startLog();
  // Both values of the medication-sheet flag must print directly and open nothing.
  for (bool medicationSheet : {false, true}) {
    SCOPED_TRACE(medicationSheet ? "medication sheet" : "viewer");
    // Empties the print folder so each pass sees exactly the one PDF it wrote.
    for (const QString& f : printedFiles()) QFile::remove(prints_.filePath(f));
    g::AllowReportPrint = false;  // direct printing is not the viewer's button
    g::OpenReport(reportPath(QStringLiteral("Monthly_Report.RPT")),
                  {g::HospitalName, g::HospitalAddress, QStringLiteral("MONTHLY ICU REPORT"),
                   QStringLiteral("05/01/2024"), QStringLiteral("05/03/2024")});
    // Registered before the call because the notice box is shown inside ShowReport; the script
    // answers it with OK.
    script().expectMessageContaining(QString::fromLatin1(kPdfSaved), QStringLiteral("Notification"),
                                     forms::vbInformation, forms::vbOK);
    // The third argument asks for direct printing; the fourth is the medication-sheet flag.
    g::ShowReport(false, QStringLiteral("Census"), true, medicationSheet);

    // A direct print releases the report once it is printed.
    EXPECT_FALSE(g::CurrentReport);
    EXPECT_TRUE(openViewers().isEmpty());
    EXPECT_TRUE(script().modalWindows().isEmpty());
    const QStringList files = printedFiles();
    ASSERT_EQ(files.size(), 1);
    QFile pdf(prints_.filePath(files[0]));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    // The nurse is told which file it is.
    EXPECT_TRUE(script().messages().last().text.endsWith(QFileInfo(pdf).absoluteFilePath()));
    // The two dates and the station's ID reach the stored procedure as quoted text, in the order
    // shown.
    EXPECT_TRUE(statements().join('\n').contains(
        QStringLiteral("STATION..Nurse_MonthlyReport '05/01/2024', '05/03/2024', 'RR'")));
  }
}

// The first ShowReport hides the group tree and the second shows it with a title, so the two
// viewers can be told apart below.
TEST_F(ReportTest, EachReportGetsItsOwnViewerAndClosingOneLeavesTheOther) {
  QMdiArea* area = mdiArea();
  g::AllowReportPrint = true;
  g::OpenReport(reportPath(QStringLiteral("Audit_report.RPT")),
                {QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024"), g::HospitalName, g::HospitalAddress,
                 QStringLiteral("ICU AUDIT REPORT")});
  // Holding the shared pointer keeps each report alive and lets the viewers be matched to it after
  // g::CurrentReport has moved on.
  const report::ReportPtr audit = g::CurrentReport;
  g::ShowReport(false, QStringLiteral(""), false, false);
  g::OpenReport(reportPath(QStringLiteral("Monthly_Report.RPT")),
                {g::HospitalName, g::HospitalAddress, QStringLiteral("MONTHLY ICU REPORT"),
                 QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024")});
  const report::ReportPtr monthly = g::CurrentReport;
  g::ShowReport(true, QStringLiteral("Monthly"), false, false);

  const QList<core::ReportWindow*> viewers = openViewers();
  ASSERT_EQ(viewers.size(), 2);
  ASSERT_EQ(area->subWindowList().size(), 2);
  for (core::ReportWindow* v : viewers) {
    EXPECT_EQ(v->objectName(), "frmReportViewer");
    auto* frame = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    ASSERT_TRUE(frame) << "a child of the main window";
    EXPECT_EQ(frame->mdiArea(), area);
    // Maximised: the one in front fills the area, and so does the other when the nurse brings it forward.
    area->setActiveSubWindow(frame);
    EXPECT_TRUE(frame->isMaximized()) << v->windowTitle().toStdString();
    // At 125 per cent, or less where the page's width would not be in sight at that.
    EXPECT_LE(v->CRViewer1->zoom(), 125);
    auto* page = v->CRViewer1->findChild<QScrollArea*>(QStringLiteral("scrollPage"));
    ASSERT_TRUE(page);
    // The rendered page must fit the viewport's width, which is why the zoom may drop below 125.
    EXPECT_LE(page->widget()->width(), page->viewport()->width());
    EXPECT_GE(v->CRViewer1->pageCount(), 1);
  }
  // openViewers keeps load order, so index 0 is the audit and index 1 the monthly report.
  EXPECT_EQ(viewers[0]->CRViewer1->report(), audit);
  EXPECT_EQ(viewers[1]->CRViewer1->report(), monthly);
  EXPECT_EQ(viewers[1]->windowTitle(), "Monthly");
  EXPECT_FALSE(viewers[0]->CRViewer1->groupTreeVisible());
  EXPECT_TRUE(viewers[1]->CRViewer1->groupTreeVisible());

  // QPointer becomes null if the second viewer is deleted along with the first, which
  // ASSERT_TRUE(second) would then catch.
  QPointer<core::ReportWindow> second = viewers[1];
  ASSERT_TRUE(forms::Unload(viewers[0]));
  // Unload only marks the form; FlushUnloaded actually deletes it, and only after that is the
  // report release checked.
  forms::FlushUnloaded();
  // g::CurrentReport holds the monthly report here, yet closing the audit viewer clears it; the
  // monthly report survives through the local pointer and the second viewer.
  EXPECT_FALSE(g::CurrentReport) << "closing a viewer releases the current report";
  ASSERT_TRUE(second);
  EXPECT_EQ(openViewers().size(), 1);
  EXPECT_EQ(area->subWindowList().size(), 1);
  EXPECT_EQ(second->CRViewer1->report(), monthly);
  EXPECT_EQ(second->CRViewer1->pageCount(), monthly->pageCount());
  // Going to the last page and finding a page image shows the surviving viewer still renders after
  // the other was closed.
  second->CRViewer1->lastPage();
  EXPECT_FALSE(second->findChild<QLabel*>(QStringLiteral("lblPageImage"))->pixmap().isNull());
}

TEST_F(ReportTest, ViewerPrintButtonFollowsAllowReportPrintAndTheGroupTreeIsShownWhenAsked) {
  struct Case {
    bool allowPrint;
    bool groupTree;
  };
  // All four combinations of the print permission and the group-tree argument; no main window
  // exists in this test.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "AllowReportPrint " << c.allowPrint << ", group tree " << c.groupTree);
    g::AllowReportPrint = c.allowPrint;
    g::OpenReport(reportPath(QStringLiteral("Monthly_Report.RPT")),
                  {g::HospitalName, g::HospitalAddress, QStringLiteral("MONTHLY ICU REPORT"),
                   QStringLiteral("04/01/2024"), QStringLiteral("05/31/2024")});
    g::ShowReport(c.groupTree, QStringLiteral("Monthly"), false, false);
    const auto viewers = openViewers();
    ASSERT_EQ(viewers.size(), 1);
    core::ReportWindow* v = viewers[0];
    // No main window: a top-level window of its own, still maximised.
    EXPECT_TRUE(v->isWindow());
    EXPECT_TRUE(v->isMaximized());
    EXPECT_TRUE(v->isVisible());
    // The viewer's print button is enabled exactly when AllowReportPrint is set at the time
    // ShowReport runs.
    EXPECT_EQ(v->findChild<QPushButton*>(QStringLiteral("btnPrint"))->isEnabled(), c.allowPrint);
    EXPECT_EQ(v->CRViewer1->groupTreeVisible(), c.groupTree);
    auto* tree = v->findChild<QWidget*>(QStringLiteral("treeGroups"));
    EXPECT_EQ(tree->isVisible(), c.groupTree);
    EXPECT_EQ(tree->isEnabled(), c.groupTree);
    // Each case closes its viewer so the next case finds exactly one.
    forms::Unload(v);
    forms::FlushUnloaded();
  }
}

TEST_F(ReportTest, ViewerPrintButtonWritesThePdfAndTellsWhere) {
  g::AllowReportPrint = true;
  g::OpenReport(reportPath(QStringLiteral("Audit_report.RPT")),
                {QStringLiteral("05/01/2024"), QStringLiteral("05/31/2024"), g::HospitalName, g::HospitalAddress,
                 QStringLiteral("ICU AUDIT REPORT")});
  g::ShowReport(false, QString(), false, false);
  script().expectMessageContaining(QString::fromLatin1(kPdfSaved), QStringLiteral("Notification"), forms::vbInformation,
                                   forms::vbOK);
  // Clicking print writes the PDF and shows the notice registered above.
  openViewers().at(0)->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
  const QStringList files = printedFiles();
  ASSERT_EQ(files.size(), 1);
  // The PDF is named after the template's base name followed by an underscore and a suffix.
  EXPECT_TRUE(files[0].startsWith(QStringLiteral("Audit_report_")));
  EXPECT_EQ(script().messages().last().text, core::PrintedToFileMessage(prints_.filePath(files[0])));
  EXPECT_EQ(openViewers().size(), 1) << "printing leaves the viewer open";
}

TEST_F(ReportTest, MedicationSheetIsModalTopLevelAtFullSizeAndAlwaysPrints) {
  // Creates the main window so the check that the sheet still has no parent is meaningful.
  mdiArea();  // even with a main window it is not a child of it
  g::AllowReportPrint = false;
  g::OpenReport(reportPath(QStringLiteral("Monthly_Report.RPT")),
                {g::HospitalName, g::HospitalAddress, QStringLiteral("MONTHLY ICU REPORT"),
                 QStringLiteral("05/01/2024"), QStringLiteral("05/02/2024")});
  const report::ReportPtr opened = g::CurrentReport;
  bool ran = false;
  // The handler runs while ShowReport is blocked in the modal sheet; closing the sheet inside it
  // lets ShowReport return.
  script().onModal(QStringLiteral("frmReportMedicationsheet"), [&](QWidget& w) {
    ran = true;
    // As large as the screen once the window system has maximised it.
    QApplication::processEvents();
    auto& v = static_cast<frmReportMedicationsheet&>(w);
    EXPECT_TRUE(v.isWindow());
    EXPECT_EQ(v.parentWidget(), nullptr);
    EXPECT_TRUE(v.isMaximized());
    EXPECT_EQ(v.windowTitle(), "Medication Sheet");
    // At 100 per cent, or less where the page's width would not be in sight at that on the window's screen.
    EXPECT_LE(v.CRViewer1->zoom(), 100);
    auto* page = v.CRViewer1->findChild<QScrollArea*>(QStringLiteral("scrollPage"));
    ASSERT_TRUE(page);
    EXPECT_LE(page->widget()->width(), page->viewport()->width());
    // Together with the check above, the zoom stays between 90 and 100 per cent.
    EXPECT_GE(v.CRViewer1->zoom(), 90);
    // Printing is enabled here even though AllowReportPrint was cleared above.
    EXPECT_TRUE(v.CRViewer1->printEnabled());
    EXPECT_FALSE(v.CRViewer1->groupTreeVisible());
    EXPECT_EQ(v.CRViewer1->report(), opened);
    // A fixed-size dialog without a minimise button.
    EXPECT_TRUE(v.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(v.windowFlags() & Qt::WindowMinimizeButtonHint);
    v.close();
  });
  g::ShowReport(false, QStringLiteral("Medication Sheet"), false, true);
  EXPECT_TRUE(ran);
  // The closed sheet is deleted here, after which the report must be released and no viewer
  // remain.
  forms::FlushUnloaded();
  EXPECT_FALSE(g::CurrentReport);
  EXPECT_TRUE(openViewers().isEmpty());
}

// --- frmReport --------------------------------------------------------------------------

class ReportDateTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // Fixes the server date so the dialog's default and maximum dates do not depend on the day the
    // test runs.
    g::ServerDateTime = QDateTime(QDate(2024, 5, 4), QTime(14, 30));
  }
  // Shows the dialog as a report item does; `nurse` works it while it is open.
  void pickDates(const std::function<void(frmReport&)>& nurse) {
    // Loads the dialog; its default title is checked before it is replaced with the one a report
    // item sets.
    auto& f = forms::Form<frmReport>::instance();
    EXPECT_EQ(f.windowTitle(), "ENTER Report Date");
    f.setWindowTitle(QStringLiteral("Enter Report Date for Audit Report"));
    // Registered before ShowModal because the handler must run while the dialog is modal.
    script().onModal(QStringLiteral("frmReport"), [&](QWidget& w) { nurse(static_cast<frmReport&>(w)); });
    forms::ShowModal(f);
    // Deletes the closed dialog so each opening starts from a newly loaded form.
    forms::FlushUnloaded();
  }
};

TEST_F(ReportDateTest, ViewAndCloseGiveDatesOrNone) {
  const QDate today(2024, 5, 4);
  struct Case {
    const char* name;
    QDate from, to;
    // 0 and 1 index cmdOption, so the View and Close buttons are clicked directly.
    int button;  // 0 "&View", 1 "&Close", 2 Esc, 3 the close box
    bool invalid;
    bool expectDates;
  };
  // Equal dates are accepted; a From later than To shows "Invalid dates." and keeps the dialog
  // open; every way of closing the dialog leaves both dates empty.
  const Case cases[] = {
      {"a range", today.addDays(-30), today, 0, false, true},
      {"equal dates", today.addDays(-2), today.addDays(-2), 0, false, true},
      {"from after to", today, today.addDays(-1), 0, true, false},
      {"close", today.addDays(-3), today, 1, false, false},
      {"Esc", today.addDays(-3), today, 2, false, false},
      {"the close box", today.addDays(-3), today, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Non-empty values that the dialog must clear as it loads, checked first thing in the handler.
    g::ReportDateFrom = QStringLiteral("stale");
    g::ReportDateTo = QStringLiteral("stale");
    // The message box is expected only in the invalid case, where View is refused.
    if (c.invalid)
      script().expectMessage(QStringLiteral("Invalid dates."), QStringLiteral("Notification"), forms::vbInformation,
                             forms::vbOK);
    pickDates([&](frmReport& f) {
      EXPECT_TRUE(g::ReportDateFrom.isEmpty()) << "emptied as the dialog loads";
      f.dtpFrom->setValue(c.from);
      f.dtpTo->setValue(c.to);
      if (c.button == 2) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
      } else if (c.button == 3) {
        f.close();
      } else {
        f.cmdOption[c.button]->click();
      }
      if (c.invalid) {
        EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
        EXPECT_TRUE(g::ReportDateFrom.isEmpty());
        EXPECT_TRUE(g::ReportDateTo.isEmpty());
        // The invalid case has to close the dialog itself, otherwise ShowModal would never return.
        f.cmdOption[1]->click();
      }
    });
    EXPECT_FALSE(forms::Form<frmReport>::isLoaded()) << "no state kept between openings";
    if (c.expectDates) {
      // Dates accepted with View come back as ShortDateText of the chosen dates.
      EXPECT_EQ(g::ReportDateFrom, core::ShortDateText(c.from));
      EXPECT_EQ(g::ReportDateTo, core::ShortDateText(c.to));
    } else {
      EXPECT_TRUE(g::ReportDateFrom.isEmpty());
      EXPECT_TRUE(g::ReportDateTo.isEmpty());
    }
  }
}

TEST_F(ReportDateTest, NoDateAfterTheServerDateCanBeChosen) {
  struct Case {
    const char* name;
    QDateTime serverDateTime;  // as last read; invalid: not read yet
    QDate expected;
  };
  // Used only when no server date has been read, in which case the dialog reads the date through
  // this clock.
  engine::Clock::set(QDateTime(QDate(2024, 6, 9), QTime(9, 0)));
  const Case cases[] = {
      {"as last read", QDateTime(QDate(2024, 5, 4), QTime(23, 59)), QDate(2024, 5, 4)},
      {"read from the server when never read", QDateTime(), QDate(2024, 6, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An invalid QDateTime makes the dialog read the date anew instead of using the stored one.
    g::ServerDateTime = c.serverDateTime;
    pickDates([&](frmReport& f) {
      for (controls::DatePicker* p : {f.dtpFrom, f.dtpTo}) {
        EXPECT_EQ(p->Value().date(), c.expected);
        EXPECT_EQ(p->MaxDate().date(), c.expected);
        // A value five days past the maximum is clamped back to the maximum.
        p->setValue(c.expected.addDays(5));
        EXPECT_EQ(p->Value().date(), c.expected);
      }
      f.cmdOption[0]->click();
    });
    // Clicking View passes the capped date on as the To date.
    EXPECT_EQ(g::ReportDateTo, core::ShortDateText(c.expected));
  }
}

TEST_F(ReportDateTest, TheDialogsDatesReachTheReportAsTheDatesChosen) {
  pickDates([](frmReport& f) {
    f.dtpFrom->setValue(QDate(2024, 4, 7));
    f.dtpTo->setValue(QDate(2024, 5, 3));
    f.cmdOption[0]->click();
  });
  // The dialog's text dates go in as the first two parameters of the audit, in the order a report
  // item uses.
  g::OpenReport(
      reportPath(QStringLiteral("Audit_report.RPT")),
      {g::ReportDateFrom, g::ReportDateTo, g::HospitalName, g::HospitalAddress, QStringLiteral("ICU AUDIT REPORT")});
  EXPECT_EQ(g::CurrentReport->parameter(QStringLiteral("DateFrom")).value.toDate(), QDate(2024, 4, 7));
  EXPECT_EQ(g::CurrentReport->parameter(QStringLiteral("DateTo")).value.toDate(), QDate(2024, 5, 3));
  // The dates reach the stored procedure as month-first text, followed by the station's ID.
  EXPECT_EQ(g::CurrentReport->statement(QStringLiteral("stays")),
            "STATION..Nurse_AuditReport '04/07/2024', '05/03/2024', 'RR'");
}

TEST(ReportDates, ShortDateTextKeepsTheFullYear) {
  // Dates in two centuries; a two-digit year would not contain the four digits searched for.
  for (const QDate d : {QDate(2024, 5, 4), QDate(1999, 12, 31), QDate(2031, 1, 9)}) {
    const QString text = core::ShortDateText(d);
    EXPECT_TRUE(text.contains(QString::number(d.year()))) << text.toStdString();
  }
}

// --- The station's templates ------------------------------------------------------------

class StationReportsTest : public ReportTest {
 protected:
  // The station's rooms emptied of admissions, then a known set of stays in
  // three recovery-room beds and one ward bed.
  void knownStays() {
    // Clears only the admissions in this station's rooms, so counts below depend on the known
    // stays alone.
    conn->Execute(
        QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE RoomID IN "
                       "(SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE StationID = 'RR')"));
    conn->Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, Description) VALUES "
                       "('T1', 'RECOVERY WARD'), ('T2', 'PRIVATE RECOVERY')"));
    // RR-92 has a fractional rate, so charges are checked with decimals; 3F-91 belongs to another
    // station and must never appear in the station's reports.
    conn->Execute(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, Status) VALUES "
        "('RR-91', 'T1', 'RR', 1200, 4, 0, 'A'), ('RR-92', 'T2', 'RR', 3500.5, 1, 0, 'A'), "
        "('RR-93', 'T1', 'RR', 1200, 2, 0, 'A'), ('3F-91', 'T1', '3F', 900, 2, 0, 'A')"));
    conn->Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES "
                       "('TD1', 'VILLAREAL', 'ANTONIO', 'C', 'A'), ('TD2', 'DE LEON', 'MARISSA', '', 'A')"));
    // One name contains an apostrophe; the parameterised insert below carries it through without
    // quoting.
    const char* const patients[][4] = {
        {"T0001", "BAUTISTA", "RAMON", "SY"},   {"T0002", "CRUZ", "ELENA", "MARQUEZ"},
        {"T0003", "DIZON", "PAOLO", ""},        {"T0004", "O'NEIL", "KATHLEEN", "REYES"},
        {"T0005", "ESPIRITU", "JOSE", "LUNA"},  {"T0006", "FERRER", "LIZA", "GO"},
        {"T0007", "GATCHALIAN", "MARK", "UY"},  {"T0008", "HERRERA", "NINA", "PE"},
        {"T0009", "IGNACIO", "ROSA", "VALDEZ"},
    };
    for (const auto& p : patients)
      conn->Execute(
          QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                         "VALUES (?, ?, ?, ?)"),
          {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2]), QString::fromLatin1(p[3])});
    // Admission, hospital number, room, admitted, discharged, billed, doctor.
    const char* const stays[][7] = {
        {"T101", "T0001", "RR-91", "2024-04-15 08:00:00", "2024-04-22 10:00:00", "2024-04-22 09:00:00", "TD1"},
        {"T102", "T0002", "RR-91", "2024-04-25 14:00:00", nullptr, nullptr, "TD2"},
        {"T103", "T0003", "RR-92", "2024-05-02 07:00:00", "2024-05-02 18:00:00", nullptr, "TD1"},
        {"T104", "T0004", "RR-92", "2024-04-30 22:00:00", "2024-05-06 09:00:00", "2024-05-06 08:00:00", "TD2"},
        {"T105", "T0005", "RR-93", "2024-05-09 11:00:00", nullptr, "2024-05-10 09:00:00", nullptr},
        {"T106", "T0006", "RR-93", "2024-05-11 08:00:00", nullptr, nullptr, "TD1"},                // after
        {"T107", "T0007", "RR-91", "2024-04-10 08:00:00", "2024-04-19 16:00:00", nullptr, "TD1"},  // before
        {"T108", "T0008", "3F-91", "2024-04-28 08:00:00", nullptr, nullptr, "TD2"},                // a ward
        {"T109", "T0009", "RR-93", "2024-04-18 08:00:00", "2024-04-20 09:00:00", nullptr, "TD2"},  // leaves on day 1
    };
    // Turns nullptr into a null QVariant, which the insert stores as NULL.
    auto v = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    for (const auto& s : stays)
      conn->Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, AdmissionDate, "
                                   "DischargeDate, BillingDate, AttendingDr1) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {v(s[0]), v(s[1]), v(s[2]), v(s[3]), v(s[4]), v(s[5]), v(s[6])});
  }

  // The two report items as the main window runs them, for 04/20/2024 to 05/10/2024.
  report::ReportPtr openAudit(const QString& from = QStringLiteral("04/20/2024"),
                              const QString& to = QStringLiteral("05/10/2024")) {
    g::OpenReport(reportPath(QStringLiteral("Audit_report.RPT")),
                  {from, to, g::HospitalName, g::HospitalAddress, QStringLiteral("ICU AUDIT REPORT")});
    return g::CurrentReport;
  }
  report::ReportPtr openMonthly(const QString& from = QStringLiteral("04/20/2024"),
                                const QString& to = QStringLiteral("05/10/2024")) {
    g::OpenReport(reportPath(QStringLiteral("Monthly_Report.RPT")),
                  {g::HospitalName, g::HospitalAddress, QStringLiteral("MONTHLY ICU REPORT"), from, to});
    return g::CurrentReport;
  }

  void checkReference(report::Report& r, const QString& file) {
    // Fixes the print time so the printed date and time in the rendered text match the reference.
    r.setPrintTime(QDateTime(QDate(2024, 5, 11), QTime(7, 45)));
    const QString text = r.renderText();
    const QString refPath = testsupport::SourceDir() + QStringLiteral("/tests/core/ref/") + file;
    const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
    if (!pdfDir.isEmpty()) r.renderPdf(QDir(pdfDir).filePath(QFileInfo(file).completeBaseName() + ".pdf"));
    // In update mode the text is written as the new reference and the test is skipped, so
    // comparing is left to reading the difference.
    if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
      QFile out(refPath);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(text.toUtf8());
      GTEST_SKIP() << "reference written: " << refPath.toStdString();
    }
    QFile ref(refPath);
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
    // Compared as std::string so a failure prints both texts in full.
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
  }

  // Numbers in a text line, in order.
  static QList<double> numbers(const QString& line) {
    QList<double> out;
    // Takes numbers with optional sign, thousands commas and decimals, but not those joined to
    // letters, slashes, colons or hyphens. Dates, times and room names such as RR-91 are therefore
    // left out; "21,600.50" becomes 21600.5.
    static const QRegularExpression re(QStringLiteral("(?<![\\w/:-])-?[0-9][0-9,]*(\\.[0-9]+)?(?![\\w/:])"));
    for (auto it = re.globalMatch(line); it.hasNext();) out << it.next().captured(0).remove(',').toDouble();
    return out;
  }
};

TEST_F(StationReportsTest, AuditMatchesItsReferenceText) {
  knownStays();
  auto r = openAudit();
  r->run(*conn);
  checkReference(*r, QStringLiteral("Audit_report.txt"));
}

TEST_F(StationReportsTest, MonthlyMatchesItsReferenceText) {
  knownStays();
  auto r = openMonthly();
  r->run(*conn);
  checkReference(*r, QStringLiteral("Monthly_Report.txt"));
}

TEST_F(StationReportsTest, AuditCountsTheRoomDaysOfThePeriodForTheStationsPatientsOnly) {
  startLog();
  knownStays();
  openAudit();
  g::CurrentReport->run(*conn);
  // The period's dates and the station's ID reach the audit procedure in that order.
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..Nurse_AuditReport '04/20/2024', '05/10/2024', 'RR'")));
  const ado::ResultSetPtr rows = g::CurrentReport->data(QStringLiteral("stays"));
  ASSERT_TRUE(rows);
  struct Expect {
    const char* status;
    int days;
    double charges;
  };
  // Admitted the day before the period and still there: both ends count; a
  // same-day stay is one day; leaving on the first day leaves none to charge.
  const std::map<QString, Expect> expected = {
      {"T101", {"DISCHARGED", 2, 2400}},  {"T102", {"ADMITTED", 16, 19200}}, {"T103", {"DISCHARGED", 1, 3500.5}},
      {"T104", {"DISCHARGED", 6, 21003}}, {"T105", {"BILLED", 2, 2400}},     {"T109", {"DISCHARGED", 0, 0}},
  };
  std::map<QString, Expect> got;
  const int id = rows->names.indexOf(QStringLiteral("IDNum"));
  // Collects the rows by admission ID first, so the size check catches missing or extra admissions
  // before any values are compared.
  for (int i = 0; i < rows->rowCount; ++i)
    got[rows->at(i, id).toString()] = {nullptr, rows->at(i, rows->names.indexOf("Days")).toInt(),
                                       rows->at(i, rows->names.indexOf("RoomCharges")).toDouble()};
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < rows->rowCount; ++i) {
    const QString adm = rows->at(i, id).toString();
    ASSERT_TRUE(expected.count(adm)) << adm.toStdString();
    const Expect& e = expected.at(adm);
    EXPECT_EQ(rows->at(i, rows->names.indexOf("Status")).toString(), e.status) << adm.toStdString();
    EXPECT_EQ(got[adm].days, e.days) << adm.toStdString();
    EXPECT_DOUBLE_EQ(got[adm].charges, e.charges) << adm.toStdString();
  }

  // The printed totals are the sums of the rows, room by room and overall.
  const QStringList lines = g::CurrentReport->renderText().split('\n');
  std::map<QString, QList<double>> totals;
  for (const QString& l : lines) {
    // Group 1 is the whole label and group 2 the room for a room total; the grand total has no
    // room and is stored under "ALL".
    static const QRegularExpression total(QStringLiteral("^(Total room (\\S+)|GRAND TOTAL)\\s"));
    const auto m = total.match(l);
    if (!m.hasMatch()) continue;
    const QString key = m.captured(2).isEmpty() ? QStringLiteral("ALL") : m.captured(2);
    // Skips the label so the room name in it is not read as a number.
    QList<double> n = numbers(l.mid(m.capturedLength(1)));
    totals[key] = n;
  }
  // Each list is stays, days, charges. RR-91 is T101 and T102: 2 + 16 = 18 days and 2400 + 19200 =
  // 21600.
  EXPECT_EQ(totals["RR-91"], (QList<double>{2, 18, 21600}));
  // RR-92 is T103 and T104: 1 + 6 = 7 days and 3500.5 + 21003 = 24503.5.
  EXPECT_EQ(totals["RR-92"], (QList<double>{2, 7, 24503.5}));
  EXPECT_EQ(totals["RR-93"], (QList<double>{2, 2, 2400}));
  // The six stays add up to 18 + 7 + 2 = 27 days and 21600 + 24503.5 + 2400 = 48503.5.
  EXPECT_EQ(totals["ALL"], (QList<double>{6, 27, 48503.5}));
  EXPECT_EQ(totals.count("3F-91"), 0u) << "a ward's rooms are not the station's";
}

TEST_F(StationReportsTest, MonthlyCensusBalancesEveryDayAndAgreesWithTheAudit) {
  knownStays();
  openMonthly();
  g::CurrentReport->run(*conn);
  const ado::ResultSetPtr days = g::CurrentReport->data(QStringLiteral("days"));
  // One row per calendar day of the period.
  ASSERT_EQ(days->rowCount, 21);  // 04/20 to 05/10, both ends
  auto col = [&](const char* n) { return days->names.indexOf(QString::fromLatin1(n)); };
  int totalDays = 0, previousEnd = -1;
  std::map<QString, int> admittedByMonth;
  for (int i = 0; i < days->rowCount; ++i) {
    const int start = days->at(i, col("StartCensus")).toInt();
    const int end = days->at(i, col("EndCensus")).toInt();
    SCOPED_TRACE(days->at(i, col("Day")).toDate().toString(Qt::ISODate).toStdString());
    // Each day must balance: its end census is its start plus admissions minus discharges, and the
    // next day starts where this one ended.
    EXPECT_EQ(end, start + days->at(i, col("Admissions")).toInt() - days->at(i, col("Discharges")).toInt());
    if (previousEnd >= 0) EXPECT_EQ(start, previousEnd);
    previousEnd = end;
    totalDays += days->at(i, col("PatientDays")).toInt();
    // Admissions are tallied by the row's month label, to compare with the printed month totals
    // below.
    admittedByMonth[days->at(i, col("MonthName")).toString()] += days->at(i, col("Admissions")).toInt();
  }
  EXPECT_EQ(days->at(0, col("StartCensus")).toInt(), 2);  // T101 and T109 from before the period
  // The census's patient days equal the audit's room days for the same stays and period.
  EXPECT_EQ(totalDays, 27) << "the same room days as the audit of the period";
  EXPECT_EQ(admittedByMonth["APRIL 2024"], 2);
  EXPECT_EQ(admittedByMonth["MAY 2024"], 2);

  const QString text = g::CurrentReport->renderText();
  const QStringList lines = text.split('\n');
  QStringList groups;
  for (const QString& l : lines) {
    if (l.trimmed() == "APRIL 2024" || l.trimmed() == "MAY 2024") groups << l.trimmed();
    // The offsets 16, 14 and 11 are the lengths of each label, so the year is not read as a
    // number. Each list is admissions, discharges, patient days; the month days 9 and 18 add up to
    // the 27 of the grand total.
    if (l.startsWith("Total APRIL 2024")) EXPECT_EQ(numbers(l.mid(16)), (QList<double>{2, 2, 9})) << l.toStdString();
    if (l.startsWith("Total MAY 2024")) EXPECT_EQ(numbers(l.mid(14)), (QList<double>{2, 2, 18})) << l.toStdString();
    // Four admissions and four discharges leave the census where it started: 2 + 4 - 4 = 2, namely
    // T102 and T105.
    if (l.startsWith("GRAND TOTAL")) EXPECT_EQ(numbers(l.mid(11)), (QList<double>{4, 4, 27})) << l.toStdString();
  }
  EXPECT_EQ(groups, (QStringList{"APRIL 2024", "MAY 2024"})) << "months in date order";
}

TEST_F(StationReportsTest, DemoStationShowsItsLastTenWeeksInTheViewer) {
  // As the report menu runs it on the demo station: date dialog, open, viewer.
  modGlobals::GetServerDate();
  const QDate today = g::ServerDateTime.date();
  // A period of seventy days ending on the server's date, given as ShortDateText like the dialog's
  // dates.
  const QDate first = today.addDays(-70);
  const QString from = core::ShortDateText(first);
  const QString to = core::ShortDateText(today);
  g::AllowReportPrint = true;
  for (const QString& file : {QStringLiteral("Audit_report.RPT"), QStringLiteral("Monthly_Report.RPT")}) {
    SCOPED_TRACE(file.toStdString());
    if (file.startsWith("Audit"))
      openAudit(from, to);
    else
      openMonthly(from, to);
    const report::ReportPtr r = g::CurrentReport;
    // No main window exists here, so each ShowReport opens a top-level viewer that stays open.
    g::ShowReport(false, QString(), false, false);
    const QString text = r->renderText();
    const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
    if (!pdfDir.isEmpty()) r->renderPdf(QDir(pdfDir).filePath("demo_" + QFileInfo(file).completeBaseName() + ".pdf"));
    EXPECT_TRUE(text.contains(g::HospitalName));
    EXPECT_TRUE(
        text.contains("RECOVERY ROOM - from " + first.toString("MM/dd/yyyy") + " to " + today.toString("MM/dd/yyyy")));
    const QString grand = text.split('\n').filter(QRegularExpression("^GRAND TOTAL")).value(0);
    const QList<double> n = numbers(grand.mid(11));
    ASSERT_FALSE(n.isEmpty()) << grand.toStdString();
    // The last number of the grand total is the charges for the audit and the patient days for the
    // census; either must be above zero.
    EXPECT_GT(n.last(), 0) << "the demo station has room days in its last weeks: " << grand.toStdString();
  }
  // Neither viewer was closed, so both remain loaded at the end.
  EXPECT_EQ(openViewers().size(), 2);
}

}  // namespace

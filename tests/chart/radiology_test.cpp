// The chart's radiology pages (X-ray, ultrasound, CT): the loaders, the row
// clicks, the buttons and the print of a result through RadioResult.Rpt, on
// results that each test states itself.
//
// The reference rendering of the print is tests/chart/ref/RadioResult.txt;
// RRS_UPDATE_REFERENCE=1 rewrites it and RRS_REPORT_PDF_DIR=<folder> also
// writes the PDF of each section's print there.

#include "chart/results/radiology.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "chart_fixture.h"
#include "components/nurseresults.h"
#include "core/frmReportViewer.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "support/reference.h"

namespace radiology_test {
namespace {

using chart::CTPage;
using chart::RadiologyPage;
using chart::UltrasoundPage;
using chart::XrayPage;
using charttest::ChartTest;
using controls::FlexGrid;

// Exercises the chart's three radiology result pages against the test database: each test inserts
// its own rows into the result tables through add(), opens an admission's chart, then drives
// chart::LoadRadiologyResults, row clicks and the Refresh, Exit and View buttons. It checks the
// logged statements, grid cells, value labels, interpretation box and View's state.
// RadiologyTest's SetUp fixes the clock and empties the three tables, so every expectation rests
// only on the test's own rows. A page must be loaded before its rows are clicked, because click()
// only moves the row of whatever grid the loader laid out. RadiologyPrintTest adds fixed header
// texts and reads back the print rows and viewers that View produces.
const QString kAdmission = QStringLiteral("900101");

// Indexed by page in add(), so the page values must stay 0, 1 and 2 in the order X-ray,
// ultrasound, CT; values() and the reference list rely on the same order.
const char* const kTables[3] = {"RADIOLOGY..tbXRResult", "RADIOLOGY..tbUlResult", "RADIOLOGY..tbCTResult"};

// A report as the section keeps it.
QString rtf(const QString& findings, const QString& impression) {
  // The arguments go in unescaped, so RTF control words inside them take effect: a "\\par" inside
  // the findings becomes another paragraph. The grid later flattens this text to "FINDINGS: a
  // IMPRESSION: b", while the box keeps the bold headings and paragraph breaks.
  return QStringLiteral(
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 "
             "\\b FINDINGS:\\b0\\par %1\\par\\par\\b IMPRESSION:\\b0\\par %2\\par}")
      .arg(findings, impression);
}

// One row for add(). Brace initialisation fills request, exam, trans, result, radiologist and
// interpretation in declaration order, and every later field keeps its default unless a test sets
// it.
struct Result {
  QString request;
  QString exam;
  QString trans;    // "yyyy-MM-dd hh:mm:ss"
  // A Null result date is listed before every dated result, because the loader sorts nulls first.
  QVariant result;  // "yyyy-MM-dd hh:mm:ss"; Null: not yet
  // R0001 resolves to a doctor with a middle name and R0002 to one without, which is why the tests
  // expect "LAST , FIRST MIDDLE" for the first and a trailing blank for the second.
  QVariant radiologist = QStringLiteral("R0001");
  QVariant interpretation;
  // Unreleased rows are left out of the loader's list, and the print turns them away when View is
  // pressed.
  bool released = true;
  QVariant radCode = QStringLiteral("RAD-011");
  QVariant remarks = QStringLiteral("");
  QVariant film = QStringLiteral("XR-26-00001");
  QVariant control = QStringLiteral("C-0001");
  // Goes to the Radiologist2 column; the print passes it on as its own field after the user ID.
  QVariant coReader = QVariant();
};

class RadiologyTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // A fixed clock keeps every time-dependent value in a run the same.
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
    // Emptying the tables first keeps rows left by earlier tests out of the grids and the print.
    for (const char* t : kTables) exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  }

  // The column list and the parameter list must stay in the same order. HospNum is looked up from
  // the patient table by admission, so an admission missing there stores a null HospNum. ExamID is
  // always 'X', and Released is written as 1 or 0.
  void add(RadiologyPage page, const Result& r, const QString& admission = kAdmission) {
    exec(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, ResultDate, "
                        "RadiologistID, Released, Interpretation, XrayNum, ControlNum, Remarks, RadCode, Radiologist2) "
                        "VALUES (?, ?, (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?), 'X', ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(QLatin1String(kTables[page])),
         {r.request, admission, admission, r.exam, r.trans, r.result, r.radiologist, r.released ? 1 : 0,
          r.interpretation, r.film, r.control, r.remarks, r.radCode, r.coReader});
  }
  // Two x-ray results of the admission, the later one first in the table.
  void seedXray() {
    // XR2 goes in first so that a grid listing XR1 first shows ordering by date, not by insertion.
    add(XrayPage, {"XR2", "ABDOMEN SUPINE AND UPRIGHT", "2026-05-04 09:00:00", "2026-05-04 13:15:00",
                   QStringLiteral("R0002"), rtf("No free air.", "Non-specific bowel gas pattern.")});
    add(XrayPage, {"XR1", "CHEST PA", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0001"),
                   rtf("Both lung fields are clear.", "Normal chest.")});
  }

  // The log is cleared after opening, so the statements a test checks are only those issued after
  // the chart is up.
  frmFinal& chart(const QString& admission = kAdmission) {
    frmFinal& f = open(admission);
    clearLog();
    return f;
  }
  FlexGrid& grid(RadiologyPage page) {
    frmFinal& f = chartWindow();
    // Any page other than X-ray and ultrasound maps to the CT widgets; button() and box() pick the
    // same way.
    return *(page == XrayPage ? f.mshflexXray : page == UltrasoundPage ? f.mshflexUltra : f.mshflexCT);
  }
  QTextEdit& box(RadiologyPage page) {
    frmFinal& f = chartWindow();
    return *(page == XrayPage ? f.txtXrayInterp : page == UltrasoundPage ? f.txtUltraInterp : f.txtCTInterp);
  }
  QPushButton* button(RadiologyPage page, int index) {
    frmFinal& f = chartWindow();
    // Index 0 is Refresh, 1 Exit and 2 View, as the button tests use them; the CT page's array is
    // cmdCtexit.
    return (page == XrayPage ? f.cmdResultX : page == UltrasoundPage ? f.cmdResultU : f.cmdCtexit)[index];
  }
  void click(RadiologyPage page, int row) {
    // Row 0 is the heading, so data rows start at 1; setting the row before emitting Click matches
    // the order of a real click.
    grid(page).setRow(row);
    Q_EMIT grid(page).Click();
  }
  // lblXrayInfo holds the labels of all three pages, so an element number selects both the page
  // and the field.
  QString label(int element) { return chartWindow().lblXrayInfo[element]->text(); }
  // The value labels of a page in the order request, trans. date, result date, exam, films, doctor.
  QStringList values(RadiologyPage page) {
    // Element numbers of each page's value labels; the ultrasound and CT labels run in descending
    // order for the same field order.
    static const int kValues[3][6] = {{6, 7, 8, 9, 10, 11}, {17, 16, 15, 14, 13, 12}, {29, 28, 27, 26, 25, 24}};
    QStringList out;
    for (int e : kValues[page]) out << label(e);
    return out;
  }
  static QStringList row(const FlexGrid& g, int r) {
    QStringList out;
    // Column 0 is the fixed column and is skipped, so a 9-column grid yields 8 cells.
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  void setRights(const QString& rights) {
    // Rights are a '|'-separated list for employee 1001, the user whose ID appears in the print
    // rows; the button tests toggle print permission by including or leaving out 16.
    exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '1001'"),
         {rights});
  }
};

// "<" left-aligns each heading, and the leading " |" leaves the fixed column's heading blank. The
// blanks padding each heading stay part of the cell text, as the row-0 check shows.
const QString kFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation");

// --- Loaders --------------------------------------------------------------------------------

TEST_F(RadiologyTest, EachLoaderLaysItsGridOutAndListsTheAdmissionsResultsOldestFirst) {
  // Statements are recorded from here on, so the loader's calls can be compared one by one.
  startLog();
  struct Case {
    RadiologyPage page;
    const char* kind;
  } cases[] = {{XrayPage, "1"}, {UltrasoundPage, "2"}, {CTPage, "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The later exam is inserted before the earlier one, so the expected row order can only come
    // from the dates.
    add(c.page, {"R2", "LATER EXAM", "2026-05-04 09:00:00", "2026-05-04 13:15:00", QStringLiteral("R0002"),
                 rtf("Second.", "Its impression.")});
    add(c.page, {"R1", "EARLIER EXAM", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0001"),
                 QStringLiteral("Plain text.")});
    // Another admission's, and an unreleased one, are not listed.
    add(c.page, {"R9", "OTHER PATIENT", "2026-05-03 08:00:00", "2026-05-03 09:00:00"}, QStringLiteral("900105"));
    add(c.page, {"R3", "NOT READ YET", "2026-05-04 10:00:00", "2026-05-04 11:00:00", QStringLiteral("R0001"),
                 QVariant(), false});
  }
  frmFinal& f = chart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    clearLog();
    // Each load issues exactly one stored-procedure call, with page kind 1, 2 or 3 for X-ray,
    // ultrasound and CT.
    chart::LoadRadiologyResults(f, c.page);
    EXPECT_EQ(
        statements(),
        QStringList{QStringLiteral("RADIOLOGY..Nurse_RadiologyResults '900101','%1'").arg(QLatin1String(c.kind))});
    FlexGrid& g = grid(c.page);
    ASSERT_EQ(g.Cols(), 9);
    // Three rows: the heading plus the two released results of this admission.
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FormatString(), kFormat);
    QList<int> widths;
    for (int col = 0; col < 9; ++col) widths << g.ColWidth(col);
    // The fixed column is 1 wide, so it is effectively hidden.
    EXPECT_EQ(widths, (QList<int>{1, 1001, 3001, 2001, 2001, 1501, 1501, 1501, 1501}));
    EXPECT_EQ(g.ColAlignment(2), controls::flexAlignLeftCenter);
    EXPECT_EQ(row(g, 0),
              (QStringList{"Trans. No ", "Exam. Name               ", "Trans. Date        ", "Result Date       ",
                           "DR. Lastname ", "DR. Firstname ", "DR. Middlename ", "Interpretation"}));
    // The X-ray loader fills the middle name as the others do; a doctor without one shows an empty cell.
    EXPECT_EQ(row(g, 1), (QStringList{"R1", "EARLIER EXAM", "05/03/2026 08:00 AM", "05/03/2026 10:30 AM", "VILLAR",
                                      "RICARDO", "MANALO", "Plain text."}));
    // The RTF report appears flattened onto one line, and the doctor without a middle name leaves
    // that cell empty.
    EXPECT_EQ(row(g, 2), (QStringList{"R2", "LATER EXAM", "05/04/2026 09:00 AM", "05/04/2026 01:15 PM", "D'ANGELO",
                                      "MARISSA", "", "FINDINGS: Second. IMPRESSION: Its impression."}));
  }
}

TEST_F(RadiologyTest, NullFieldsAreEmptyCellsAndAnEmptyRequestNumberHidesNoResult) {
  // An empty request number and a null doctor still yield a row: the number cell and the doctor
  // cells are simply blank.
  add(XrayPage, {"", "NUMBERLESS", "2026-05-03 08:00:00", "2026-05-03 09:00:00", QVariant(), QVariant()});
  add(XrayPage, {"XR5", "CHEST PA", "2026-05-03 10:00:00", QVariant(), QStringLiteral("R0001"), QVariant()});
  // A doctor code with no match blanks the doctor cells but keeps the row and its interpretation.
  add(XrayPage, {"XR6", "PELVIS AP", "2026-05-04 10:00:00", "2026-05-04 11:00:00", QStringLiteral("NOSUCH"),
                 rtf("Intact.", "No fracture.")});
  frmFinal& f = chart();
  chart::LoadRadiologyResults(f, XrayPage);
  FlexGrid& g = grid(XrayPage);
  // All three rows are listed: the heading plus three results, none dropped for its empty or
  // unknown fields.
  ASSERT_EQ(g.Rows(), 4);
  // Nulls sort first: the result without a result date comes first.
  EXPECT_EQ(row(g, 1), (QStringList{"XR5", "CHEST PA", "05/03/2026 10:00 AM", "", "VILLAR", "RICARDO", "MANALO", ""}));
  // After the undated result, the rows follow result date, so NUMBERLESS precedes the later PELVIS
  // AP.
  EXPECT_EQ(row(g, 2), (QStringList{"", "NUMBERLESS", "05/03/2026 08:00 AM", "05/03/2026 09:00 AM", "", "", "", ""}));
  EXPECT_EQ(row(g, 3), (QStringList{"XR6", "PELVIS AP", "05/04/2026 10:00 AM", "05/04/2026 11:00 AM", "", "", "",
                                    "FINDINGS: Intact. IMPRESSION: No fracture."}));
}

TEST_F(RadiologyTest, ALongReportShowsItsOpeningInTheGridAndWhollyInTheBox) {
  QString findings;
  // Adds numbered sentences until the text reaches at least 2000 characters, well past the preview
  // length.
  for (int i = 1; findings.size() < 2000; ++i) findings += QStringLiteral("Sentence %1 of the findings. ").arg(i);
  findings = findings.trimmed();
  add(CTPage, {"CT7", "CT SCAN, WHOLE ABDOMEN", "2026-05-03 08:00:00", "2026-05-03 09:00:00", QStringLiteral("R0001"),
               rtf(findings, "Long.")});
  // A report exactly kInterpretationPreview characters long tests the boundary where no cut is
  // made.
  add(CTPage, {"CT8", "CT SCAN, HEAD", "2026-05-04 08:00:00", "2026-05-04 09:00:00", QStringLiteral("R0001"),
               QString(chart::kInterpretationPreview, QLatin1Char('x'))});
  frmFinal& f = chart();
  chart::LoadRadiologyResults(f, CTPage);
  const QString words = QStringLiteral("FINDINGS: ") + findings + QStringLiteral(" IMPRESSION: Long.");
  const QString cell = grid(CTPage).TextMatrix(1, 8);
  // The cell holds the first kInterpretationPreview characters of the flattened text, trimmed of a
  // trailing blank, followed by a single ellipsis character.
  EXPECT_EQ(cell, words.left(chart::kInterpretationPreview).trimmed() + QChar(0x2026));
  // A report of exactly the preview's length shows whole.
  EXPECT_EQ(grid(CTPage).TextMatrix(2, 8), QString(chart::kInterpretationPreview, QLatin1Char('x')));
  // The click reads the full interpretation from the table, so the box shows all of it, not the
  // grid's cut text.
  click(CTPage, 1);
  EXPECT_TRUE(box(CTPage).toPlainText().contains(findings));
  EXPECT_TRUE(box(CTPage).toPlainText().endsWith(QStringLiteral("Long.")));
}

TEST_F(RadiologyTest, WithoutResultsAPageShowsTheHeadingAndOneBlankRow) {
  seedXray();
  // Admission 900103 has no radiology rows; the X-ray rows seeded for 900101 must not appear for
  // it.
  frmFinal& f = chart(QStringLiteral("900103"));
  for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) {
    SCOPED_TRACE(page);
    chart::LoadRadiologyResults(f, page);
    FlexGrid& g = grid(page);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.FormatString(), kFormat);
    // The single blank row still has all eight visible cells, each empty.
    EXPECT_EQ(row(g, 1), QStringList(8, QString()));
  }
  // A second load of a page that had results leaves no row of the first behind.
  f.txtId->setText(kAdmission);
  chart::LoadRadiologyResults(f, XrayPage);
  EXPECT_EQ(grid(XrayPage).Rows(), 3);
  f.txtId->setText(QStringLiteral("900103"));
  chart::LoadRadiologyResults(f, XrayPage);
  // Heading plus blank row only: the earlier result rows are cleared, not overwritten in part.
  EXPECT_EQ(grid(XrayPage).Rows(), 2);
  EXPECT_EQ(grid(XrayPage).TextMatrix(1, 1), "");
}

TEST_F(RadiologyTest, TheXrayLoaderEmptiesEveryPagesValuesAndItsBoxTheOthersOnlyTheirBox) {
  seedXray();
  add(UltrasoundPage, {"US1", "PELVIC ULTRASOUND", "2026-05-03 08:00:00", "2026-05-03 09:00:00",
                       QStringLiteral("R0002"), rtf("Normal uterus.", "Normal pelvic ultrasound.")});
  add(CTPage, {"CT1", "CT SCAN, HEAD (PLAIN)", "2026-05-03 08:00:00", "2026-05-03 09:00:00", QStringLiteral("R0003"),
               rtf("No bleed.", "Normal head.")});
  frmFinal& f = chart();
  // Every page is loaded and its first row clicked, so each page's labels and box hold values
  // before the loaders are compared.
  for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) {
    chart::LoadRadiologyResults(f, page);
    click(page, 1);
  }
  ASSERT_EQ(values(UltrasoundPage).value(0), "US1");
  ASSERT_FALSE(box(UltrasoundPage).toPlainText().isEmpty());

  // The ultrasound and CT loaders touch nothing but their own grid and box.
  chart::LoadRadiologyResults(f, UltrasoundPage);
  EXPECT_TRUE(box(UltrasoundPage).toPlainText().isEmpty());
  EXPECT_EQ(values(UltrasoundPage).value(0), "US1");
  EXPECT_EQ(values(XrayPage).value(0), "XR1");
  EXPECT_FALSE(box(CTPage).toPlainText().isEmpty());
  chart::LoadRadiologyResults(f, CTPage);
  EXPECT_TRUE(box(CTPage).toPlainText().isEmpty());
  EXPECT_EQ(values(CTPage).value(0), "CT1");

  // The boxes are filled again so the Refresh below can show which of them it leaves alone.
  click(UltrasoundPage, 1);
  click(CTPage, 1);
  // Refresh of the X-ray page: the value labels of all three pages go, the other boxes stay.
  f.cmdResultX[0]->click();
  for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) EXPECT_EQ(values(page), QStringList(6, QString()));
  EXPECT_TRUE(box(XrayPage).toPlainText().isEmpty());
  EXPECT_FALSE(box(UltrasoundPage).toPlainText().isEmpty());
  EXPECT_FALSE(box(CTPage).toPlainText().isEmpty());
}

TEST_F(RadiologyTest, TheResultsTabLoadsTheXrayPageOnceAndThePagesOnTheirFirstVisit) {
  startLog();
  seedXray();
  frmFinal& f = chart();
  // Index 2 of the outer tab is the results tab; entering it loads the X-ray page once.
  f.tabSSTab1->setCurrentIndex(2);
  EXPECT_EQ(grid(XrayPage).Rows(), 3);
  EXPECT_EQ(statements().filter(QStringLiteral("Nurse_RadiologyResults")),
            QStringList{QStringLiteral("RADIOLOGY..Nurse_RadiologyResults '900101','1'")});
  // On the inner tab, index 2 triggers the CT load and index 1 the ultrasound load; later visits
  // and leaving and re-entering the outer tab add no further calls.
  f.tabSSTab2->setCurrentIndex(2);
  f.tabSSTab2->setCurrentIndex(1);
  f.tabSSTab2->setCurrentIndex(2);
  f.tabSSTab1->setCurrentIndex(0);
  f.tabSSTab1->setCurrentIndex(2);
  EXPECT_EQ(statements().filter(QStringLiteral("Nurse_RadiologyResults")),
            (QStringList{QStringLiteral("RADIOLOGY..Nurse_RadiologyResults '900101','1'"),
                         QStringLiteral("RADIOLOGY..Nurse_RadiologyResults '900101','3'"),
                         QStringLiteral("RADIOLOGY..Nurse_RadiologyResults '900101','2'")}));
}

// --- Row clicks -----------------------------------------------------------------------------

TEST_F(RadiologyTest, AClickShowsTheParticularsAndTheFormattedInterpretationOfEachPage) {
  startLog();
  struct Case {
    RadiologyPage page;
    // The expected text differs per page, down to the alias and the double blank in the ultrasound
    // statement, so each is compared exactly.
    const char* statement;
  } cases[] = {
      {XrayPage, "Select Interpretation From Radiology..tbXRResult Where Requestnum ='R1'"},
      {UltrasoundPage, "Select U.Interpretation From Radiology..tbUlResult U  Where U.Requestnum ='R1'"},
      {CTPage, "Select Interpretation From Radiology..tbCTResult Where Requestnum ='R1'"},
  };
  for (const Case& c : cases) {
    add(c.page, {"R1", "THE EXAM", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0001"),
                 rtf("Both lung fields are clear.", "Normal chest.")});
    add(c.page, {"R2", "NO MIDDLE NAME", "2026-05-04 08:00:00", "2026-05-04 10:30:00", QStringLiteral("R0002"),
                 QStringLiteral("Plain report, not rich text.")});
  }
  frmFinal& f = chart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    chart::LoadRadiologyResults(f, c.page);
    // Right after a load no row is chosen, so View starts disabled.
    EXPECT_FALSE(button(c.page, 2)->isEnabled());
    clearLog();
    click(c.page, 1);
    EXPECT_EQ(statements(), QStringList{QString::fromLatin1(c.statement)});
    // The films label stays empty because the click does not fill it, and the doctor label is
    // built as "LAST , FIRST MIDDLE".
    EXPECT_EQ(values(c.page), (QStringList{"R1", "05/03/2026 08:00 AM", "05/03/2026 10:30 AM", "THE EXAM", "",
                                           "VILLAR , RICARDO MANALO"}));
    QTextDocument& doc = *box(c.page).document();
    EXPECT_EQ(doc.toPlainText(), "FINDINGS:\nBoth lung fields are clear.\n\nIMPRESSION:\nNormal chest.");
    QTextCursor heading(doc.firstBlock());
    // Position 1 is inside the "FINDINGS:" heading, whose text must be bold.
    heading.setPosition(1);
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    QTextCursor body(doc.findBlockByNumber(1));
    // One character into the second block, the findings text, where the bold must have ended.
    body.setPosition(body.block().position() + 1);
    EXPECT_NE(body.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(button(c.page, 2)->isEnabled());

    // A doctor without a middle name: last name, " , ", first name and a trailing blank.
    click(c.page, 2);
    EXPECT_EQ(values(c.page).value(5), "D'ANGELO , MARISSA ");
    EXPECT_EQ(box(c.page).toPlainText(), "Plain report, not rich text.");
  }
}

TEST_F(RadiologyTest, AResultWithoutAStoredInterpretationStillEnablesViewAndTheRequestNumberIsTrimmed) {
  startLog();
  seedXray();
  frmFinal& f = chart();
  chart::LoadRadiologyResults(f, XrayPage);
  click(XrayPage, 1);
  ASSERT_FALSE(box(XrayPage).toPlainText().isEmpty());
  // The grid's cell with blanks around the number; the result row gone from the table.
  grid(XrayPage).setTextMatrix(2, 1, QStringLiteral("  XR9  "));
  clearLog();
  click(XrayPage, 2);
  EXPECT_EQ(statements(),
            QStringList{QStringLiteral("Select Interpretation From Radiology..tbXRResult Where Requestnum ='XR9'")});
  EXPECT_EQ(values(XrayPage).value(0), "  XR9  ");
  // No row is found, so the box stays empty; View is enabled all the same, since a row was chosen.
  EXPECT_TRUE(box(XrayPage).toPlainText().isEmpty());
  EXPECT_TRUE(button(XrayPage, 2)->isEnabled());
}

TEST_F(RadiologyTest, TheBlankRowOfAPageWithoutResultsEmptiesEverythingAndDisablesView) {
  startLog();
  seedXray();
  frmFinal& f = chart();
  chart::LoadRadiologyResults(f, XrayPage);
  // Choosing a real row turns View on; the reload that follows must turn it off again.
  click(XrayPage, 2);
  ASSERT_TRUE(button(XrayPage, 2)->isEnabled());
  f.txtId->setText(QStringLiteral("900103"));
  chart::LoadRadiologyResults(f, XrayPage);
  // The examination she chose is not in the list as it is now read: View waits for her next choice.
  EXPECT_FALSE(button(XrayPage, 2)->isEnabled());
  clearLog();
  // Clicking the blank row issues no query and leaves every label, the box and View cleared.
  click(XrayPage, 1);
  EXPECT_TRUE(statements().isEmpty());
  EXPECT_EQ(values(XrayPage), QStringList(6, QString()));
  EXPECT_TRUE(box(XrayPage).toPlainText().isEmpty());
  EXPECT_FALSE(button(XrayPage, 2)->isEnabled());
}

TEST_F(RadiologyTest, AFailingClickIsReportedKeepingTheLabelsWrittenAndViewAsItWas) {
  seedXray();
  frmFinal& f = chart();
  chart::LoadRadiologyResults(f, XrayPage);
  // The raw SQLite handle is used to rename the X-ray table, so the click's interpretation query
  // fails while the loaded grid stays as it was.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "ALTER TABLE \"RADIOLOGY.tbXRResult\" RENAME TO \"RADIOLOGY.tbXRResultAway\"", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  QString reported;
  // The hook captures the failure message instead of showing it.
  script().setFailureHook([&](const QString& failure) { reported = failure; });
  click(XrayPage, 1);
  EXPECT_TRUE(reported.contains(QStringLiteral("Please notify your IT department."))) << reported.toStdString();
  // Labels written from the grid before the query remain, while the box stays empty and View
  // remains off.
  EXPECT_EQ(values(XrayPage).value(0), "XR1");
  EXPECT_EQ(values(XrayPage).value(5), "VILLAR , RICARDO MANALO");
  EXPECT_TRUE(box(XrayPage).toPlainText().isEmpty());
  EXPECT_FALSE(button(XrayPage, 2)->isEnabled());
  // Clearing the hook keeps later tests from having their failures captured here.
  script().setFailureHook({});
}

// --- Buttons ----------------------------------------------------------------------------------

TEST_F(RadiologyTest, EveryPressSetsThePrintRightFromRightSixteen) {
  seedXray();
  // An admission without results: View has nothing to print.
  frmFinal& f = chart(QStringLiteral("900103"));
  // Loading every page for an admission without results leaves nothing chosen, so any View press
  // has nothing to print.
  for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) chart::LoadRadiologyResults(f, page);
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    setRights(right ? QStringLiteral("1|10|16|") : QStringLiteral("1|10|"));
    for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) {
      SCOPED_TRACE(page);
      // Refresh.
      modGlobals::AllowReportPrint = !right;
      button(page, 0)->click();
      EXPECT_EQ(modGlobals::AllowReportPrint, right);
      // Exit, answered "No".
      modGlobals::AllowReportPrint = !right;
      // The scripted answer No keeps the chart open, so the loop can go on pressing buttons.
      script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                             forms::vbQuestion, forms::vbNo);
      button(page, 1)->click();
      EXPECT_TRUE(script().verifyDone());
      EXPECT_EQ(modGlobals::AllowReportPrint, right);
      // View.
      modGlobals::AllowReportPrint = !right;
      // View is enabled by hand; with nothing chosen, pressing it must switch it off again.
      button(page, 2)->setEnabled(true);
      button(page, 2)->click();
      EXPECT_EQ(modGlobals::AllowReportPrint, right);
      EXPECT_FALSE(button(page, 2)->isEnabled());
    }
  }
  EXPECT_TRUE(forms::Form<frmFinal>::isLoaded());
  // The viewer of a print offers printing by the right.
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    setRights(right ? QStringLiteral("1|10|16|") : QStringLiteral("1|10|"));
    // Earlier viewers are closed so the search below finds only the one this press opens.
    closeViewers();
    f.txtId->setText(kAdmission);
    chart::LoadRadiologyResults(f, XrayPage);
    click(XrayPage, 1);
    f.cmdResultX[2]->click();
    core::ReportWindow* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible()) viewer = v;
    ASSERT_NE(viewer, nullptr);
    // The viewer's print button follows the print right read on the press.
    EXPECT_EQ(viewer->CRViewer1->printEnabled(), right);
  }
}

TEST_F(RadiologyTest, RefreshReloadsAndReportsAFailingLoadKeepingTheRowsWritten) {
  startLog();
  seedXray();
  frmFinal& f = chart();
  f.cmdResultX[0]->click();
  EXPECT_EQ(grid(XrayPage).Rows(), 3);
  // A row added after the first Refresh must show up on the next one.
  add(XrayPage, {"XR3", "KNEE AP AND LATERAL", "2026-05-04 14:00:00", "2026-05-04 14:30:00"});
  clearLog();
  f.cmdResultX[0]->click();
  // Exactly one load call per press.
  EXPECT_EQ(statements().filter(QStringLiteral("Nurse_RadiologyResults")).size(), 1);
  EXPECT_EQ(grid(XrayPage).Rows(), 4);
  EXPECT_EQ(grid(XrayPage).TextMatrix(3, 1), "XR3");

  // A terminated results component fails the load: the nurse is told, the grid is laid out and empty.
  modGlobals::NurseResults->Class_Terminate();
  script().expectMessage(
      QStringLiteral("The results component has been terminated.\n\nPlease notify your IT department."),
      QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  f.cmdCtexit[0]->click();
  EXPECT_TRUE(script().verifyDone());
  // The failed load still lays out the grid, with its heading and one blank row.
  EXPECT_EQ(grid(CTPage).Rows(), 2);
  // Dropping the terminated component lets later tests create a fresh one.
  modGlobals::NurseResults.reset();
}

TEST_F(RadiologyTest, ExitLeavesTheChartThroughTheBackButtonOnce) {
  frmFinal& f = chart();
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbYes);
  // Answering Yes closes the chart; the check after it shows the chart was unloaded by this one
  // press.
  f.cmdCtexit[1]->click();
  EXPECT_TRUE(script().verifyDone());
  // Unloads are carried out here, so isLoaded reflects the closed chart.
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<frmFinal>::isLoaded());
}

// --- Printing ---------------------------------------------------------------------------------

class RadiologyPrintTest : public RadiologyTest {
 protected:
  void SetUp() override {
    RadiologyTest::SetUp();
  }
  // The chart of the admission with known header texts (the hospital's set
  // once the chart is open: opening it reads the station's settings).
  frmFinal& header(const QString& admission = kAdmission) {
    frmFinal& f = chart(admission);
    // The blanks around the name and address test trimming: the report parameters carry them
    // trimmed.
    modGlobals::HospitalName = QStringLiteral("  SAINT CATHERINE'S MEDICAL CENTER ");
    modGlobals::HospitalAddress = QStringLiteral(" 1 Hospital Road, Port Mira ");
    modGlobals::PatientAddress = QStringLiteral("12 Mabini Street, Port Mira");
    f.txtPatient->setText(QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    f.txtPno->setText(QStringLiteral("900001"));
    f.txtDoctor2->setText(QStringLiteral("DR. PEDRO REYES"));
    f.txtStatus->setText(QStringLiteral("MARRIED"));
    f.txtAge->setText(QStringLiteral("65"));
    f.txtSex->setText(QStringLiteral("M"));
    f.txtRoom->setText(QStringLiteral("RR-01"));
    return f;
  }
  // Only visible report windows count, so a closed viewer that still exists is not counted.
  QList<core::ReportWindow*> viewers() {
    QList<core::ReportWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible()) found << v;
    return found;
  }
  // Reads all 24 print columns of one user and admission in a fixed order; a null becomes
  // "<null>", and the fields are joined by '|' so that a split index equals the column position.
  QStringList printRows(const QString& user = QStringLiteral("1001"), const QString& admission = kAdmission) {
    auto rs = conn->Execute(QStringLiteral("SELECT PatientName, HospNum, Doctor, ExamName, CivilStatus, Age, Sex, "
                                           "AdmNum, XrayNum, RoomID, TransDate, Interpretation, Radiologist, Address, "
                                           "TelNum, FilmNum, ControlNum, UserID, Radiologist2, Remarks, Addendum, "
                                           "RadCode, Radiologist3, Radiologist4 FROM RADIOLOGY..tbRadioResult "
                                           "WHERE UserID = ? AND AdmNum = ?"),
                            {user, admission});
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList r;
      for (int i = 0; i < 24; ++i)
        r << (rs->Fields(i).Value().isNull() ? QStringLiteral("<null>") : rs->Fields(i).toString());
      out << r.join(QLatin1Char('|'));
    }
    return out;
  }
  // The phone number comes from the table, so the expected print follows whatever hospital row the
  // database holds.
  QString phone() { return text(QStringLiteral("SELECT PhoneNum FROM PATIENT_DATA..tbHospitalInfo")); }
};

TEST_F(RadiologyPrintTest, ViewPrintsTheRowOfEachSectionWithItsStatementsValuesAndCaption) {
  startLog();
  struct Case {
    RadiologyPage page;
    // The print's section numbers are X-ray 1, CT 2 and ultrasound 3, unlike the loader's kinds,
    // in which CT is 3 and ultrasound 2.
    int section;
    const char* title;
    const char* caption;
  } cases[] = {{XrayPage, 1, "X-RAY SECTION", "Xray Result"},
               {UltrasoundPage, 3, "ULTRASOUND SECTION", "ULTRASOUND Result"},
               {CTPage, 2, "C.T. SCAN SECTION", "CTSCAN Result"}};
  const QString report = rtf("Both lung fields are clear.", "Normal chest.");
  for (const Case& c : cases) {
    Result r{"P1", "THE EXAM", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0001"), report};
    r.remarks = QStringLiteral("Compared with the old film.");
    r.coReader = QStringLiteral("DR. ALBERTO R. SISON");
    add(c.page, r);
  }
  // Another user's print row of the admission, and this user's of another admission, stay.
  exec(
      QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES "
                     "('2001', '900101', 'THEIRS'), ('1001', '900105', 'OTHER ADMISSION'), "
                     "('1001', '900101', 'OLD PRINT')"));
  frmFinal& f = header();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    closeViewers();
    chart::LoadRadiologyResults(f, c.page);
    click(c.page, 1);
    clearLog();
    button(c.page, 2)->click();

    // The 24 values as the print call writes them: the report is quoted with ado::Quote, the
    // doctor is "LAST, FIRST MIDDLE" without the label's blank before the comma, and the addendum
    // appears as "''" after a blank.
    const QString values =
        QStringLiteral(
            "'DELA CRUZ, JUAN SANTOS','900001','DR. PEDRO REYES','THE EXAM','MARRIED','65','M','900101',"
            "'XR-26-00001','RR-01','05/03/2026 08:00 AM',") +
        ado::Quote(report) + QStringLiteral(",'VILLAR, RICARDO MANALO','12 Mabini Street, Port Mira',") +
        ado::Quote(phone()) +
        QStringLiteral(
            ",'XR-26-00001','C-0001','1001','DR. ALBERTO R. SISON','Compared with the old film.', '', "
            "'RAD-011','',''");
    const QStringList log = statements();
    // The order is fixed: the rights are read first, then the result is fetched, then the delete
    // and insert run in one transaction.
    ASSERT_GE(log.size(), 6) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], "SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = '1001'");
    EXPECT_EQ(log[1], QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults 'P1',%1").arg(c.section));
    EXPECT_EQ(log[2], "BEGIN TRANSACTION");
    EXPECT_EQ(log[3], "DELETE RADIOLOGY..tbRadioResult WHERE UserID = '1001' and AdmNum = '900101';");
    EXPECT_EQ(log[4], QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint ") + values);
    EXPECT_EQ(log[5], "COMMIT TRANSACTION");

    // The one row of the user and admission, as the chart handed it over.
    EXPECT_EQ(printRows(), (QStringList{QStringList{"DELA CRUZ, JUAN SANTOS",
                                                    "900001",
                                                    "DR. PEDRO REYES",
                                                    "THE EXAM",
                                                    "MARRIED",
                                                    "65",
                                                    "M",
                                                    "900101",
                                                    "XR-26-00001",
                                                    "RR-01",
                                                    "05/03/2026 08:00 AM",
                                                    report,
                                                    "VILLAR, RICARDO MANALO",
                                                    "12 Mabini Street, Port Mira",
                                                    phone(),
                                                    "XR-26-00001",
                                                    "C-0001",
                                                    "1001",
                                                    "DR. ALBERTO R. SISON",
                                                    "Compared with the old film.",
                                                    "",
                                                    "RAD-011",
                                                    "",
                                                    ""}
                                            .join('|')}));
    // The other user's row and this user's row for the other admission are still there.
    EXPECT_EQ(printRows(QStringLiteral("2001")).size(), 1);
    EXPECT_EQ(printRows(QStringLiteral("1001"), QStringLiteral("900105")).size(), 1);

    // The template, its five values and the modeless viewer with its caption.
    const auto shown = viewers();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->windowTitle(), QLatin1String(c.caption));
    EXPECT_FALSE(shown[0]->isModal());
    EXPECT_FALSE(shown[0]->CRViewer1->groupTreeVisible());
    // The report has five parameters: section title, trimmed hospital name, trimmed address, user
    // and admission.
    const report::ReportPtr rpt = shown[0]->report();
    EXPECT_TRUE(rpt->path().endsWith(QLatin1String("RadioResult.Rpt"))) << rpt->path().toStdString();
    QStringList params;
    for (const report::ParameterField& p : rpt->ParameterFields()) params << p.value.toString();
    EXPECT_EQ(params, (QStringList{QLatin1String(c.title), "SAINT CATHERINE'S MEDICAL CENTER",
                                   "1 Hospital Road, Port Mira", "1001", "900101"}));
    const QString printed = rpt->renderText();
    EXPECT_TRUE(printed.contains(QLatin1String(c.title)));
    EXPECT_TRUE(printed.contains(QStringLiteral("\nBoth lung fields are clear.\n")));
    // The printed text keeps paragraph breaks as line breaks and shows no raw RTF control words.
    EXPECT_FALSE(printed.contains(QStringLiteral("\\par")));
    // The result printed stays hers: View stays on for it.
    EXPECT_TRUE(button(c.page, 2)->isEnabled());
  }
}

TEST_F(RadiologyPrintTest, ThePrintedResultMatchesTheReferenceAndEachSectionGivesAPdf) {
  // The embedded "\\par" makes the X-ray findings span two paragraphs in the printed reference.
  add(XrayPage, {"P1", "CHEST PA", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0001"),
                 rtf("Both lung fields are clear. No infiltrates, masses or effusion are seen. The heart is not "
                     "enlarged; the cardiothoracic ratio is 0.48. The aorta is unremarkable.\\par The diaphragms and "
                     "costophrenic sulci are intact. The visualized bones are intact.",
                     "Normal chest.")});
  add(UltrasoundPage, {"P2", "PELVIC ULTRASOUND", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0002"),
                       rtf("The uterus is anteverted.", "Normal pelvic ultrasound.")});
  add(CTPage, {"P3", "CT SCAN, HEAD (PLAIN)", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0003"),
               rtf("No intracranial hemorrhage.", "No acute intracranial abnormality.")});
  frmFinal& f = header();
  // One reference per section (RRS_REPORT_PDF_DIR gives their PDFs).
  const char* const references[3] = {"tests/chart/ref/RadioResult_Xray.txt",
                                     "tests/chart/ref/RadioResult_Ultrasound.txt",
                                     "tests/chart/ref/RadioResult_CT.txt"};
  for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) {
    SCOPED_TRACE(references[page]);
    closeViewers();
    chart::LoadRadiologyResults(f, page);
    click(page, 1);
    button(page, 2)->click();
    const auto shown = viewers();
    ASSERT_EQ(shown.size(), 1);
    const report::ReportPtr r = shown[0]->report();
    // A fixed print time keeps the rendered text identical from run to run.
    r->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(15, 5)));
    testsupport::CheckReference(*r, QLatin1String(references[page]));
  }
}

TEST_F(RadiologyPrintTest, ViewFollowsClicksAndPrintsTheChosenResultAgainWithoutAnotherClick) {
  seedXray();
  frmFinal& f = header();
  QPushButton* view = f.cmdResultX[2];
  // View is off before any load and after one, until a row is chosen.
  EXPECT_FALSE(view->isEnabled());
  chart::LoadRadiologyResults(f, XrayPage);
  EXPECT_FALSE(view->isEnabled());
  click(XrayPage, 1);
  EXPECT_TRUE(view->isEnabled());
  // Reloading keeps the choice, because the chosen row is still in the list as read again.
  chart::LoadRadiologyResults(f, XrayPage);
  EXPECT_TRUE(view->isEnabled());
  view->click();
  EXPECT_TRUE(view->isEnabled());
  EXPECT_EQ(viewers().size(), 1);
  // The line printed is still hers and shown so: View prints it again.
  EXPECT_TRUE(controls::ChosenRow::Of(grid(XrayPage))->Holds());
  view->click();
  // A second press opens another viewer, but the delete before each insert keeps one print row.
  EXPECT_EQ(viewers().size(), 2);
  EXPECT_EQ(printRows().size(), 1);
  EXPECT_TRUE(printRows()[0].contains(QStringLiteral("|CHEST PA|")));
  // Choosing another row replaces the printed row with that exam.
  click(XrayPage, 2);
  view->click();
  EXPECT_EQ(viewers().size(), 3);
  EXPECT_EQ(printRows().size(), 1);
  EXPECT_TRUE(printRows()[0].contains(QStringLiteral("|ABDOMEN SUPINE AND UPRIGHT|")));
  // A disabled View prints nothing.
  f.txtId->setText(QStringLiteral("900103"));
  chart::LoadRadiologyResults(f, XrayPage);
  EXPECT_FALSE(view->isEnabled());
  // A disabled button ignores click(), so no viewer is added.
  view->click();
  EXPECT_EQ(viewers().size(), 3);
}

// A View that prints nothing (the result taken back before she pressed it)
// ends her choice: View goes off and the line no longer shows chosen, until
// she chooses a line again.
TEST_F(RadiologyPrintTest, ARequestWithoutAReleasedResultPrintsNothingAndTurnsViewOff) {
  startLog();
  seedXray();
  exec(
      QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES ('1001', '900101', "
                     "'OLD PRINT')"));
  frmFinal& f = header();
  chart::LoadRadiologyResults(f, XrayPage);
  click(XrayPage, 1);
  // The result is withdrawn after it was chosen, so the press finds no released result.
  exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET Released = 0 WHERE Requestnum = 'XR1'"));
  clearLog();
  f.cmdResultX[2]->click();
  const QStringList log = statements();
  // Only the rights read and the fetch run; no transaction starts, so OLD PRINT survives.
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[1], "STATION..sp_Nurse_Get_RadiologyResults 'XR1',1");
  EXPECT_EQ(printRows().size(), 1);
  EXPECT_TRUE(printRows()[0].contains(QStringLiteral("OLD PRINT")));
  EXPECT_TRUE(viewers().isEmpty());
  EXPECT_FALSE(f.cmdResultX[2]->isEnabled());
  EXPECT_FALSE(controls::ChosenRow::Of(grid(XrayPage))->Holds());
  // Released again and chosen again: View prints it and stays on.
  exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET Released = 1 WHERE Requestnum = 'XR1'"));
  click(XrayPage, 1);
  ASSERT_TRUE(f.cmdResultX[2]->isEnabled());
  f.cmdResultX[2]->click();
  EXPECT_EQ(viewers().size(), 1);
  EXPECT_TRUE(f.cmdResultX[2]->isEnabled());
  EXPECT_TRUE(controls::ChosenRow::Of(grid(XrayPage))->Holds());
}

TEST_F(RadiologyPrintTest, AMissingRadiologistCodeAndOtherNullFieldsPrintEmpty) {
  startLog();
  // A null interpretation, radiologist code, film, control number and remarks must all go to the
  // print call as ''.
  Result r{"P1", "CHEST PA", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0001"), QVariant()};
  r.radCode = QVariant();
  r.film = QVariant();
  r.control = QVariant();
  r.remarks = QVariant();
  add(CTPage, r);
  frmFinal& f = header();
  chart::LoadRadiologyResults(f, CTPage);
  click(CTPage, 1);
  clearLog();
  f.cmdCtexit[2]->click();
  const QStringList calls = statements().filter(QStringLiteral("SPRADIO_ResultPrint"));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(
      calls[0].startsWith(QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint 'DELA CRUZ, JUAN SANTOS','900001',"
                                         "'DR. PEDRO REYES','CHEST PA','MARRIED','65','M','900101','','RR-01',"
                                         "'05/03/2026 08:00 AM','','VILLAR, RICARDO MANALO',")))
      << calls[0].toStdString();
  // Remarks, addendum and the trailing doctor fields also reach the call as empty literals.
  EXPECT_TRUE(calls[0].endsWith(QStringLiteral(",'','','1001','','', '', '','',''"))) << calls[0].toStdString();
  ASSERT_EQ(printRows().size(), 1);
  // Field 21 is RadCode, stored empty rather than null.
  EXPECT_EQ(printRows()[0].section(QLatin1Char('|'), 21, 21), "");
  EXPECT_EQ(viewers().size(), 1);
  EXPECT_TRUE(f.cmdCtexit[2]->isEnabled());
}

TEST_F(RadiologyPrintTest, AFailureAfterTheDeleteLeavesTheOldPrintRowsAndSaysSo) {
  startLog();
  seedXray();
  exec(
      QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES ('1001', '900101', "
                     "'OLD PRINT')"));
  frmFinal& f = header();
  chart::LoadRadiologyResults(f, XrayPage);
  click(XrayPage, 1);
  // The INSERT into the print table fails after the DELETE has run inside the transaction.
  failAfter("INSERT", "RADIOLOGY.tbRadioResult", "disk full while printing");
  clearLog();
  f.cmdResultX[2]->click();
  EXPECT_TRUE(reportedError.contains(QLatin1String("disk full while printing"))) << reportedError.toStdString();
  EXPECT_TRUE(reportedError.contains(QLatin1String("Please notify your IT department.")));
  // The error is shown only after the rollback, with no transaction open.
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(statements().last(), "ROLLBACK TRANSACTION");
  // From here the server behaves normally again.
  serverWell();
  EXPECT_EQ(printRows().size(), 1);
  EXPECT_TRUE(printRows()[0].contains(QStringLiteral("OLD PRINT")));
  EXPECT_TRUE(viewers().isEmpty());
  // View stays on, so the same choice can be printed again without another click.
  EXPECT_TRUE(f.cmdResultX[2]->isEnabled());

  // Once the server is well the same press prints.
  f.cmdResultX[2]->click();
  EXPECT_EQ(printRows().size(), 1);
  EXPECT_TRUE(printRows()[0].contains(QStringLiteral("|CHEST PA|")));
  EXPECT_EQ(viewers().size(), 1);
}

TEST_F(RadiologyPrintTest, ApostrophesReachTheServerAsTyped) {
  const QString report = QStringLiteral(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\fs20 The patient's \\'93old\\'94 film; caf\\'e9 -- O'Brien's "
      "note.\\par}");
  // Apostrophes in the request number and exam name must reach the server intact through the
  // quoted call.
  Result r{"P'1", "O'NEIL'S VIEW", "2026-05-03 08:00:00", "2026-05-03 10:30:00", QStringLiteral("R0002"), report};
  r.remarks = QStringLiteral("Patient's own request; \"urgent\"");
  add(XrayPage, r, QStringLiteral("900105"));
  frmFinal& f = header(QStringLiteral("900105"));
  f.txtPatient->setText(QStringLiteral("O'BRIEN, PATRICK MENDOZA"));
  chart::LoadRadiologyResults(f, XrayPage);
  click(XrayPage, 1);
  // RTF hex escapes are decoded in the box to curly quotes and an accented e.
  EXPECT_EQ(box(XrayPage).toPlainText(),
            QStringLiteral("The patient's \u201cold\u201d film; caf\u00e9 -- O'Brien's note."));
  f.cmdResultX[2]->click();
  const QStringList rows = printRows(QStringLiteral("1001"), QStringLiteral("900105"));
  ASSERT_EQ(rows.size(), 1);
  const QStringList fields = rows[0].split(QLatin1Char('|'));
  EXPECT_EQ(fields[0], "O'BRIEN, PATRICK MENDOZA");
  EXPECT_EQ(fields[3], "O'NEIL'S VIEW");
  // The report is stored unchanged, escapes included; only the displayed and printed text is
  // decoded.
  EXPECT_EQ(fields[11], report);
  // The print's doctor field for R0002 keeps the trailing blank left by the missing middle name.
  EXPECT_EQ(fields[12], "D'ANGELO, MARISSA ");
  EXPECT_EQ(fields[19], "Patient's own request; \"urgent\"");
  ASSERT_EQ(viewers().size(), 1);
  const QString printed = viewers()[0]->report()->renderText();
  EXPECT_TRUE(printed.contains(QStringLiteral("The patient's \u201cold\u201d film; caf\u00e9 -- O'Brien's note.")))
      << printed.toStdString();
}

}  // namespace

}  // namespace radiology_test

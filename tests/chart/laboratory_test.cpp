// The chart's laboratory page: the table of results by exam and day
// (clsLaboratoryTabularFormat) on small record sets and on the server's
// procedures, the list coloured by section, the view buttons with the result
// viewer, the toggle, Refresh and Exit, and the graph of an exam.
//
// The graph's reference rendering is tests/chart/ref/LabGraph.txt;
// RRS_UPDATE_REFERENCE=1 rewrites it and RRS_REPORT_PDF_DIR=<folder> also
// writes its PDF there.

#include "chart/results/laboratory.h"

#include <sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "chart/results/clsLaboratoryTabularFormat.h"
#include "chart_fixture.h"
#include "components/labresultviewer.h"
#include "components/usersession.h"
#include "core/frmReportViewer.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "support/chosenlines.h"
#include "support/reference.h"

namespace laboratory_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

// --- The table on record sets -------------------------------------------------------------

ado::ResultSetPtr rows(const QStringList& names, const QVector<QVariantList>& values) {
  // Cells are stored flat, row after row, so each row of values must have exactly one value per
  // name or later rows shift across columns; every column is typed adVarChar whatever the QVariant
  // holds, and rowCount counts the rows appended.
  auto rs = std::make_shared<ado::ResultSet>();
  rs->names = names;
  rs->types.fill(ado::adVarChar, names.size());
  for (const QVariantList& r : values) {
    for (const QVariant& v : r) rs->cells << v;
    ++rs->rowCount;
  }
  return rs;
}

// Noon-free helper: day(3) is 3 May 2026 at 08:00, and day(1, 0) is midnight of the first, the
// form the cases use for a range's start.
QDateTime day(int d, int hour = 8) { return QDateTime(QDate(2026, 5, d), QTime(hour, 0)); }

// One result in the column order fill hands to the results record set: Section, Exam, NormalValue,
// LabExamID, Resultdate, result.
struct Line {
  QVariant section, exam, normal, code, resulted, result;
};

// Every row of the grid as its cells joined by "|".
QStringList cells(const FlexGrid& g) {
  // Row 0, the header, is included, so each expected list starts with the header row.
  QStringList out;
  for (int r = 0; r < g.Rows(); ++r) {
    QStringList row;
    for (int c = 0; c < g.Cols(); ++c) row << g.TextMatrix(r, c);
    out << row.join('|');
  }
  return out;
}
// A width of 0 is how the table hides a column, as for a day without results or the code column.
QList<int> widths(const FlexGrid& g) {
  QList<int> out;
  for (int c = 0; c < g.Cols(); ++c) out << g.ColWidth(c);
  return out;
}

// The day range record set carries maxcol, the number of day columns, and StartDate, the first
// day; {3, day(1, 0)} gives the headers 05/01/26, 05/02/26 and 05/03/26.
void fill(FlexGrid& grid, const QVector<QVariantList>& range, const QVector<Line>& lines) {
  QVector<QVariantList> values;
  for (const Line& l : lines) values << QVariantList{l.section, l.exam, l.normal, l.code, l.resulted, l.result};
  ado::Recordset dayRange(rows({"maxcol", "StartDate"}, range));
  ado::Recordset results(rows({"Section", "Exam", "NormalValue", "LabExamID", "Resultdate", "result"}, values));
  clsLaboratoryTabularFormat::Fill(grid, dayRange, results);
}

// The fixed part of row 0; after it come one header per day and a last, blank header over the code
// column.
const QString kHead = clsLaboratoryTabularFormat::kExaminationHeader + "|NORMAL VALUES";

// First case: three days make columns 2 to 4 and code column 5; day 2 has no result so its width
// is 0, as is the code column's. Section rows are trimmed, exam rows get one leading blank,
// results are trimmed (" 104 " shows as 104), and three potassium results of one day join as "4.1,
// 3.6, 3.9". Second case: an exam repeated after another exam, or under a new section, gets its
// own row. Third: nulls show as blanks, a result on day 9 of a two-day range and one without a
// date are dropped.
TEST(LabTable, LaysOutSectionsExamsAndDaysCellByCell) {
  const QVariant none;
  struct Case {
    const char* name;
    QVector<QVariantList> range;
    QVector<Line> lines;
    QStringList cells;
    QList<int> widths;
  } cases[] = {
      {"sections, days, a gap, repeated and split exams",
       {{3, day(1, 0)}},
       {{"HEMATOLOGY", "HEMOGLOBIN", "120 - 160", "LT11", day(1), "132"},
        {"HEMATOLOGY", "HEMOGLOBIN", " 120 - 160 ", "LT11", day(3), " 104 "},
        {"HEMATOLOGY", "WBC COUNT", "5.0 - 10.0", "LT13", day(1), "9.8"},
        {" BLOOD CHEMISTRY ", "POTASSIUM", "3.5 - 5.1", "LT32", day(1, 7), "4.1"},
        {"BLOOD CHEMISTRY", "POTASSIUM", "3.5 - 5.1", "LT32", day(1, 20), "3.6"},
        {"BLOOD CHEMISTRY", "POTASSIUM", "3.5 - 5.1", "LT32", day(1, 22), "3.9"}},
       {kHead + "|05/01/26|05/02/26|05/03/26|", "HEMATOLOGY|||||", " HEMOGLOBIN|120 - 160|132||104|LT11",
        " WBC COUNT|5.0 - 10.0|9.8|||LT13", "BLOOD CHEMISTRY|||||", " POTASSIUM|3.5 - 5.1|4.1, 3.6, 3.9|||LT32"},
       {3500, 2000, 800, 0, 800, 0}},
      {"an exam named as the last one of the section before, an exam not consecutive",
       {{1, day(2, 0)}},
       {{"CLINICAL MICROSCOPY", "GLUCOSE", "NEGATIVE", "LT46", day(2), "NEGATIVE"},
        {"BLOOD CHEMISTRY", "GLUCOSE", "3.9 - 6.1", "LB50", day(2), "6.8"},
        {"BLOOD CHEMISTRY", "SODIUM", "135 - 145", "LT31", day(2), "139"},
        {"BLOOD CHEMISTRY", "GLUCOSE", "3.9 - 6.1", "LB50", day(2, 18), "5.9"}},
       {kHead + "|05/02/26|", "CLINICAL MICROSCOPY|||", " GLUCOSE|NEGATIVE|NEGATIVE|LT46", "BLOOD CHEMISTRY|||",
        " GLUCOSE|3.9 - 6.1|6.8|LB50", " SODIUM|135 - 145|139|LT31", " GLUCOSE|3.9 - 6.1|5.9|LB50"},
       {3500, 2000, 800, 0}},
      {"nulls, a result outside the days",
       {{2, day(1, 0)}},
       {{none, "ORGANISM", none, none, day(1), none},
        {none, "ORGANISM", none, none, day(2), "E. COLI"},
        {"SEROLOGY", none, "NON-REACTIVE", "LB80", day(9), "NON-REACTIVE"},
        {"SEROLOGY", none, "NON-REACTIVE", "LB80", none, "REACTIVE"}},
       {kHead + "|05/01/26|05/02/26|", "||||", " ORGANISM|||E. COLI|", "SEROLOGY||||", " |NON-REACTIVE|||LB80"},
       {3500, 2000, 0, 800, 0}},
      {"a Null day range and start",
       {{none, none}},
       {{"HEMATOLOGY", "HEMOGLOBIN", "120 - 160", "LT11", day(1), "132"}},
       {kHead + "|", "HEMATOLOGY||", " HEMOGLOBIN|120 - 160|LT11"},
       {3500, 2000, 0}},
      {"no day range",
       {},
       {{"HEMATOLOGY", "HEMOGLOBIN", "120 - 160", "LT11", day(1), "132"},
        {"SEROLOGY", "HBSAG", "NON-REACTIVE", "LB80", day(1), "NON-REACTIVE"}},
       {kHead + "|", "HEMATOLOGY||", " HEMOGLOBIN|120 - 160|LT11", "SEROLOGY||", " HBSAG|NON-REACTIVE|LB80"},
       {3500, 2000, 0}},
      {"a start that shows as 01/01/00",
       {{2, QDateTime(QDate(2000, 1, 1), QTime(0, 0))}},
       {{"HEMATOLOGY", "HEMOGLOBIN", "120 - 160", "LT11", QDateTime(QDate(2000, 1, 1), QTime(8, 0)), "132"}},
       {kHead + "|||", "HEMATOLOGY||||", " HEMOGLOBIN|120 - 160|||LT11"},
       {3500, 2000, 0, 0, 0}},
      {"no results",
       {{2, day(1, 0)}},
       {},
       {"||||", "||||", "||||"},
       {3500, 2000, 0, 0, 0}},
  };
  // The grid starts larger than any case needs and holds OLD in its last cell, so each case also
  // shows that Fill resizes the grid and leaves nothing from before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlexGrid grid;
    // What a previous admission left.
    grid.setCols(9);
    grid.setRows(12);
    grid.setTextMatrix(11, 8, QStringLiteral("OLD"));
    fill(grid, c.range, c.lines);
    EXPECT_EQ(cells(grid), c.cells);
    EXPECT_EQ(widths(grid), c.widths);
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    // The light red background appears once any result is laid out; with no results a fresh grid
    // keeps the palette's base colour.
    EXPECT_EQ(grid.BackColor(), c.lines.isEmpty() ? QApplication::palette().color(QPalette::Base)
                                                  : clsLaboratoryTabularFormat::kLightRed);
  }
}

// A second Fill without range or results does not reset the colours set by the first one.
TEST(LabTable, WithoutResultsTheBackgroundStaysAsItWas) {
  FlexGrid grid;
  fill(grid, {{1, day(1, 0)}}, {{"HEMATOLOGY", "HEMOGLOBIN", "120 - 160", "LT11", day(1), "132"}});
  ASSERT_EQ(grid.cellBackColor(2, 2), clsLaboratoryTabularFormat::kLightRed);
  fill(grid, {}, {});
  EXPECT_EQ(grid.BackColor(), clsLaboratoryTabularFormat::kLightRed);
  // Cell (1, 2) is a data cell of the now empty table, so it still shows the colour from the first
  // fill.
  EXPECT_EQ(grid.cellBackColor(1, 2), clsLaboratoryTabularFormat::kLightRed);
  // The fixed columns keep their own colour.
  EXPECT_NE(grid.cellBackColor(1, 0), clsLaboratoryTabularFormat::kLightRed);
}

// Names are matched after trimming and with case kept, so "  HEMATOLOGY " is coloured and
// "Hematology" is not; MICBIOLOGY is the spelling that gets a colour, and a name without one
// yields an invalid QColor.
TEST(LabSectionColors, TheEightSectionsByTheirExactTrimmedName) {
  struct Case {
    const char* name;
    QColor color;
  } cases[] = {
      {"BLOOD CHEMISTRY", QColor(255, 192, 192)},
      {"HEMATOLOGY", QColor(255, 128, 128)},
      {"SEROLOGY", QColor(255, 128, 0)},
      {"HISTOPATHOLOGY", QColor(255, 255, 128)},
      {"MICBIOLOGY", QColor(128, 255, 128)},
      {"BLOOD BANK", QColor(128, 255, 255)},
      {"VIROLOGY", QColor(128, 128, 255)},
      {"CLINICAL MICROSCOPY", QColor(255, 128, 255)},
      {"  HEMATOLOGY ", QColor(255, 128, 128)},
      {"Hematology", QColor()},
      {"MICROBIOLOGY", QColor()},
      {"BLOOD CHEMISTR", QColor()},
      {"PARASITOLOGY", QColor()},
      {"", QColor()},
  };
  for (const Case& c : cases) EXPECT_EQ(chart::LabSectionColor(QLatin1String(c.name)), c.color) << c.name;
}

// --- The page on the server -----------------------------------------------------------------

const QString kAdmission = QStringLiteral("900101");

// The viewer as the chart leaves it when it shows a result.
class RecordingViewer : public LabResultViewerComponent {
 public:
  // Instead of showing anything, each call records the fields the chart set on the viewer, one
  // list per call in a fixed order, so a test can compare what each view button handed over.
  void Show_Results() override {
    shown << QStringList{CSnumber,       REQUESTNUM,    AutoPrint ? "true" : "false",
                         QString::number(ViewMode),
                         sqlconnection ? "connection" : "none",
                         HospitalNumber, IDNumber,      RoomNumber,
                         PatientName,    Age,           Sex,
                         Status,         UserID,        StationID};
  }
  QList<QStringList> shown;
};

// Each test starts with empty result tables, four sections whose names miss the coloured ones by
// case, a blank or a letter, and the recording viewer installed as the chart's lab result viewer.
class LaboratoryTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    exec(QStringLiteral("DELETE FROM LABORATORY..tbLabResult"));
    exec(QStringLiteral("DELETE FROM LABORATORY..tbLabResultLine"));
    // Sections that differ from the coloured ones by a letter, a case or blanks.
    exec(QStringLiteral("INSERT INTO LABORATORY..tbLabSection (SectionCode, SectionName) VALUES "
                        "('X1', 'Hematology'), ('X2', 'HEMATOLOGY '), ('X3', ' SEROLOGY'), ('X4', 'MICROBIOLOGY')"));
    viewer = std::make_shared<RecordingViewer>();
    modGlobals::LabResultViewer = viewer;
  }

  // A released result of one line.
  void add(const QString& request, const QString& section, const QString& exam, const QString& slip,
           const QDateTime& resulted, const QString& test, const QString& result, const QString& normal,
           const QVariant& code = QVariant(), const QString& admission = kAdmission, bool released = true) {
    // The header row takes the patient's HospNum from the admission, LabExamID "LB" plus the
    // request (R01 gives LBR01) and a request time one hour before the result.
    exec(QStringLiteral("INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, ExamName, "
                        "SectionCode, Reference, RequestDate, ResultDate, Released) VALUES "
                        "(?, ?, (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?), ?, ?, ?, ?, ?, ?, ?)"),
         {request, admission, admission, QStringLiteral("LB") + request, exam, section, slip, resulted.addSecs(-3600),
          resulted, released ? 1 : 0});
    // ResultValue is filled only when the result parses as a number: "4.1" does, "NON-REACTIVE"
    // gives Null.
    bool number = false;
    const double value = result.toDouble(&number);
    // A normal value of "3.5 - 5.1" splits into low 3.5 and high 5.1; an empty one yields a single
    // part, so both bounds stay Null.
    const QStringList range = normal.split(QStringLiteral(" - "));
    exec(QStringLiteral("INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, LabExamID, Test, Result, "
                        "ResultValue, Unit, NormalValue, NormalLow, NormalHigh, Flag) "
                        "VALUES (?, 1, ?, ?, ?, ?, 'mmol/L', ?, ?, ?, '')"),
         {request, code, test, result, number ? QVariant(value) : QVariant(), normal,
          range.size() == 2 ? QVariant(range[0].toDouble()) : QVariant(),
          range.size() == 2 ? QVariant(range[1].toDouble()) : QVariant()});
  }

  // Results of every coloured section, the near misses and one other section, over three days.
  void seed() {
    // R01 to R09 cover the coloured sections, with a second potassium result two days later; R10
    // to R13 use the near-miss sections and R14 one without a colour. Every result falls on day 1
    // or day 3, leaving day 2 empty. Only the potassium lines carry a line code (LT32); the others
    // show the header's LB code in the table.
    add("R01", "HE", "COMPLETE BLOOD COUNT", "S1", day(1, 8), "HEMOGLOBIN", "132", "120 - 160");
    add("R02", "BC", "SERUM POTASSIUM", "S1", day(1, 9), "POTASSIUM", "4.1", "3.5 - 5.1", "LT32");
    add("R03", "BC", "SERUM POTASSIUM", "S2", day(3, 9), "POTASSIUM", "3.3", "3.5 - 5.1", "LT32");
    add("R04", "SE", "HBSAG", "S2", day(3, 10), "HBSAG", "NON-REACTIVE", "");
    add("R05", "HP", "SURGICAL PATHOLOGY", "S2", day(3, 11), "GALLBLADDER", "CHOLECYSTITIS", "");
    add("R06", "MB", "CULTURE", "S3", day(3, 12), "ORGANISM", "E. COLI", "");
    add("R07", "BB", "BLOOD TYPING", "S3", day(3, 13), "ABO GROUP", "A", "");
    add("R08", "VI", "DENGUE NS1", "S3", day(3, 14), "NS1", "NEGATIVE", "");
    add("R09", "CM", "URINALYSIS", "S3", day(3, 15), "PH", "6.0", "4.6 - 8.0");
    add("R10", "X1", "CBC", "S4", day(3, 16), "HCT", "0.40", "0.37 - 0.47");
    add("R11", "X2", "CBC", "S4", day(3, 17), "WBC", "9.8", "5 - 10");
    add("R12", "X3", "CRP", "S4", day(3, 18), "CRP", "48", "0 - 5");
    add("R13", "X4", "CULTURE", "S4", day(3, 19), "ORGANISM", "NONE", "");
    add("R14", "PA", "FECALYSIS", "S4", day(3, 20), "OVA", "NONE SEEN", "");
    // Not this admission's, not released.
    add("R20", "HE", "CBC", "S9", day(3, 8), "HEMOGLOBIN", "99", "120 - 160", QVariant(), "900104");
    add("R21", "HE", "CBC", "S9", day(3, 8), "HEMOGLOBIN", "98", "120 - 160", QVariant(), kAdmission, false);
  }

  // The log is cleared after the outer tab changes, so it holds only what opening the laboratory
  // page, inner tab 3, runs.
  frmFinal& labPage(const QString& admission = kAdmission) {
    frmFinal& f = open(admission);
    f.tabSSTab1->setCurrentIndex(2);
    clearLog();
    f.tabSSTab2->setCurrentIndex(3);
    return f;
  }
  // The seeded results' page, and the table as Enter on View Tabular Format shows it.
  FlexGrid& tableByKeys() {
    seed();
    frmFinal& f = labPage();
    f.activateWindow();
    f.cmdTabular->setFocus();
    QTest::keyClick(f.cmdTabular, Qt::Key_Return);
    FlexGrid& table = *f.mshflexLabTabular;
    EXPECT_TRUE(table.isVisible());
    return table;
  }
  // The views follow the line a Click picked, not merely the current row, so the click signal is
  // emitted after setting the row.
  void clickLine(frmFinal& f, int row) {
    f.mshflexLab->setRow(row);
    Q_EMIT f.mshflexLab->Click();
  }
  void clickTableRow(frmFinal& f, int row) {
    f.mshflexLabTabular->setRow(row);
    Q_EMIT f.mshflexLabTabular->Click();
  }
  // Both view buttons are expected to be enabled and disabled together; one result stands for
  // both.
  bool viewsEnabled(frmFinal& f) {
    EXPECT_EQ(f.cmdLabView[0]->isEnabled(), f.cmdLabView[1]->isEnabled());
    return f.cmdLabView[0]->isEnabled();
  }
  // Only visible report windows count, so a viewer that was created but not shown does not pass as
  // opened.
  QList<core::ReportWindow*> viewers() {
    QList<core::ReportWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible()) found << v;
    return found;
  }

  std::shared_ptr<RecordingViewer> viewer;
};

// Opening the page runs exactly these three procedures, in this order, each with the quoted
// admission.
TEST_F(LaboratoryTest, TheFirstVisitListsEveryResultColouredBySectionAndBuildsTheTable) {
  startLog();
  seed();
  frmFinal& f = labPage();
  EXPECT_EQ(statements(),
            (QStringList{"LABORATORY..Nurse_LaboratoryResults '900101'",
                         "STATION..sp_Nurse_GetPatient_LabResult_MaxCol '900101'",
                         "STATION..sp_Nurse_GetPatient_LabResult_NormalValues '900101'"}));
  FlexGrid& list = *f.mshflexLab;
  EXPECT_EQ(list.FormatString(), QStringLiteral(" |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name        "
                                                "       |<Section Name             |<Reference"));
  EXPECT_EQ(widths(list), (QList<int>{1, 1001, 2001, 1001, 4001, 2001, 1001}));
  // A header row plus R01 to R14; R20 and R21 are left out.
  ASSERT_EQ(list.Rows(), 15);
  EXPECT_TRUE(list.isEnabled());
  EXPECT_EQ(cells(list).value(1), "|R01|5/1/2026 8:00:00 AM|LBR01|COMPLETE BLOOD COUNT|HEMATOLOGY|S1");
  EXPECT_EQ(cells(list).value(14), "|R14|5/3/2026 8:00:00 PM|LBR14|FECALYSIS|PARASITOLOGY|S4");
  // Every data cell of a line in its section's colour, blanks around the name or not; a name
  // that differs by case or a letter, and any other section, keep the grid's.
  const QColor plain = QApplication::palette().color(QPalette::Base);
  for (int r = 1; r < list.Rows(); ++r) {
    const QString section = list.TextMatrix(r, 5);
    // Rows 1 to 9 are R01 to R09; of the near misses only those equal to a coloured name after
    // trimming are coloured, while Hematology, MICROBIOLOGY and PARASITOLOGY stay plain.
    const bool coloured = r <= 9 || section == QLatin1String("HEMATOLOGY ") || section == QLatin1String(" SEROLOGY");
    const QColor expected = coloured ? chart::LabSectionColor(section) : plain;
    SCOPED_TRACE(section.toStdString());
    EXPECT_TRUE(expected.isValid());
    for (int c = 1; c < list.Cols(); ++c) EXPECT_EQ(list.cellBackColor(r, c), expected) << c;
    // Column 0 is the fixed column and never takes the section colour.
    EXPECT_NE(list.cellBackColor(r, 0), expected);
  }

  // The table: three days, the empty middle one hidden; potassium over two days.
  FlexGrid& table = *f.mshflexLabTabular;
  EXPECT_EQ(cells(table).value(0), kHead + "|05/01/26|05/02/26|05/03/26|");
  EXPECT_EQ(widths(table), (QList<int>{3500, 2000, 800, 0, 800, 0}));
  EXPECT_TRUE(cells(table).contains("BLOOD CHEMISTRY|||||"));
  // Potassium's results sit under days 1 and 3 with day 2 blank; hemoglobin's line has no code, so
  // the table shows its LBR01.
  EXPECT_TRUE(cells(table).contains(" POTASSIUM|3.5 - 5.1|4.1||3.3|LT32"));
  EXPECT_TRUE(cells(table).contains(" HEMOGLOBIN|120 - 160|132|||LBR01"));
  EXPECT_TRUE(f.cmdTabular->isEnabled());
  EXPECT_FALSE(viewsEnabled(f));
  // The table is built on the first visit but stays hidden behind the list until toggled.
  EXPECT_FALSE(table.isVisibleTo(&f));
  EXPECT_TRUE(list.isVisibleTo(&f));

  // A second visit of the page does not load it again.
  clearLog();
  f.tabSSTab2->setCurrentIndex(0);
  f.tabSSTab2->setCurrentIndex(3);
  // Coming back to the page runs no further result procedure; the page loads once per chart.
  EXPECT_TRUE(statements().filter("LabResult").isEmpty());
}

// Admission 900103 has no seeded results: the list keeps one blank, disabled row, the table stays
// empty, and clicking the blank line picks no reference.
TEST_F(LaboratoryTest, AnAdmissionWithoutResultsHasOneBlankDisabledLineAndNoTable) {
  seed();
  frmFinal& f = labPage(QStringLiteral("900103"));
  EXPECT_EQ(f.mshflexLab->Rows(), 2);
  EXPECT_EQ(cells(*f.mshflexLab).value(1), "||||||");
  EXPECT_FALSE(f.mshflexLab->isEnabled());
  EXPECT_EQ(cells(*f.mshflexLabTabular), (QStringList{"||", "||", "||"}));
  EXPECT_FALSE(f.cmdTabular->isEnabled());
  clickLine(f, 1);
  EXPECT_FALSE(viewsEnabled(f));
  EXPECT_TRUE(f.SelectedLabReference.isEmpty());
}

// Row 3 is R03, reference S2. The first view button hands over the request number with automatic
// printing; the second hands over no request number and no automatic printing. The room is handed
// over trimmed, the status empty, and the employee code of the session.
TEST_F(LaboratoryTest, EachViewButtonHandsTheViewerTheClickedLineAndThePatient) {
  seed();
  frmFinal& f = labPage();
  f.txtRoom->setText(QStringLiteral(" RR-01 "));
  clickLine(f, 3);
  EXPECT_EQ(f.SelectedLabReference, "S2");
  ASSERT_TRUE(viewsEnabled(f));
  // Another current row without a click does not change the line the views show.
  f.mshflexLab->setRow(1);
  f.cmdLabView[0]->click();
  f.cmdLabView[1]->click();
  ASSERT_EQ(viewer->shown.size(), 2);
  const QString employee = modGlobals::UserSession->EmployeeCode;
  const QStringList patient = {f.txtPno->text().trimmed(), "900101", "RR-01", f.txtPatient->text(),
                               f.txtAge->text(), f.txtSex->text(), "", employee, "RR"};
  EXPECT_FALSE(f.txtPatient->text().isEmpty());
  EXPECT_EQ(viewer->shown[0], QStringList({"S2", "R03", "true", "0", "connection"}) + patient);
  EXPECT_EQ(viewer->shown[1], QStringList({"S2", "", "false", "0", "connection"}) + patient);
  EXPECT_EQ(viewer->sqlconnection, modGlobals::ConnPtr());
}

// The views start disabled, and toggling to the table and back does not enable them without a
// clicked line; once one is clicked, each return to the list enables them again.
TEST_F(LaboratoryTest, TheViewButtonsFollowTheClickedLineThroughLoadsTogglesAndRefresh) {
  startLog();
  seed();
  frmFinal& f = labPage();
  EXPECT_FALSE(viewsEnabled(f));
  // The toggle back to the list enables them only once a line was clicked.
  f.cmdTabular->click();
  EXPECT_EQ(f.cmdTabular->text(), "View Complete List");
  EXPECT_TRUE(f.mshflexLabTabular->isVisibleTo(&f));
  EXPECT_FALSE(f.mshflexLab->isVisibleTo(&f));
  f.cmdTabular->click();
  EXPECT_EQ(f.cmdTabular->text(), "View Tabular Format");
  EXPECT_FALSE(viewsEnabled(f));
  // With the views disabled a click reaches nothing, so the viewer records nothing.
  f.cmdLabView[0]->click();
  EXPECT_TRUE(viewer->shown.isEmpty());

  clickLine(f, 2);
  EXPECT_TRUE(viewsEnabled(f));
  f.cmdTabular->click();
  EXPECT_FALSE(viewsEnabled(f));
  f.cmdTabular->click();
  EXPECT_TRUE(viewsEnabled(f));
  f.cmdLabView[0]->click();
  ASSERT_EQ(viewer->shown.size(), 1);
  // Row 2 is R02: reference S1, request R02.
  EXPECT_EQ(viewer->shown[0].mid(0, 2), (QStringList{"S1", "R02"}));

  // Refresh while the table shows keeps it, leaves the views disabled and forgets the line, not its slip.
  f.cmdTabular->click();
  clearLog();
  f.cmdExitResultL[1]->click();
  // Refresh runs three statements again, and the table stays shown with its button still offering
  // the list.
  EXPECT_EQ(statements().size(), 3);
  EXPECT_TRUE(f.mshflexLabTabular->isVisibleTo(&f));
  EXPECT_EQ(f.cmdTabular->text(), "View Complete List");
  f.cmdTabular->click();
  EXPECT_FALSE(viewsEnabled(f));
  // Refresh forgets the clicked line, so the views stay disabled, but the chosen reference S1 is
  // kept.
  EXPECT_EQ(f.SelectedLabReference, "S1");
  // Refresh on the list shows new results and disables the views.
  add("R30", "HE", "CBC", "S5", day(4, 8), "HEMOGLOBIN", "110", "120 - 160");
  clickLine(f, 1);
  f.cmdExitResultL[1]->click();
  // R30 adds a sixteenth row and a fourth day, so the table's header now reaches 05/04/26.
  EXPECT_EQ(f.mshflexLab->Rows(), 16);
  EXPECT_FALSE(viewsEnabled(f));
  EXPECT_EQ(cells(*f.mshflexLabTabular).value(0), kHead + "|05/01/26|05/02/26|05/03/26|05/04/26|");
}

TEST_F(LaboratoryTest, ExitRunsTheChartsBackButton) {
  seed();
  frmFinal& f = labPage();
  // Answering No to the confirmation keeps the chart open.
  script().expectMessage("Do you want to close the current window?", "Confirmation", forms::vbNo);
  f.cmdExitResultL[0]->click();
  script().verifyDone();
  EXPECT_TRUE(f.isVisible() || forms::Form<frmFinal>::loaded());
}

// Only exam rows with normal values offer a graph; section rows and HBSAG, which has none, ask
// nothing.
TEST_F(LaboratoryTest, AGraphIsOfferedOnExamRowsOnlyAndOpensModelessForTheRowsExam) {
  seed();
  frmFinal& f = labPage();
  f.cmdTabular->click();
  FlexGrid& table = *f.mshflexLabTabular;
  const int section = int(cells(table).indexOf("BLOOD CHEMISTRY|||||"));
  ASSERT_GT(section, 0);
  ASSERT_EQ(table.TextMatrix(section + 1, 0), " POTASSIUM");
  // A section row, and an exam without normal values, offer nothing.
  clickTableRow(f, section);
  const int hbsag = int(cells(table).indexOf(" HBSAG||||NON-REACTIVE|LBR04"));
  ASSERT_GT(hbsag, 0);
  clickTableRow(f, hbsag);
  EXPECT_EQ(script().pendingMessages(), 0);
  EXPECT_TRUE(viewers().isEmpty());

  script().expectMessage("View Graph?", "Confirmation", forms::vbNo);
  clickTableRow(f, section + 1);
  script().verifyDone();
  EXPECT_TRUE(viewers().isEmpty());

  // The id is given with blanks to show that the graph's procedure gets it trimmed, together with
  // the row's code LT32.
  f.txtId->setText(QStringLiteral(" 900101 "));
  script().expectMessage("View Graph?", "Confirmation", forms::vbYes);
  clickTableRow(f, section + 1);
  script().verifyDone();
  const auto shown = viewers();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(shown[0]->isModal());
  EXPECT_TRUE(shown[0]->windowTitle().isEmpty());
  EXPECT_FALSE(shown[0]->CRViewer1->groupTreeVisible());
  const report::ReportPtr rpt = shown[0]->report();
  EXPECT_TRUE(rpt->path().endsWith("LaboratoryResult_InTabularFormat_Graph.rpt")) << rpt->path().toStdString();
  EXPECT_EQ(rpt->statement("results"), "STATION..sp_Nurse_GetPatient_LabResult_Graph '900101', 'LT32'");
  // A fixed print time keeps the rendering equal to the stored reference.
  rpt->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
  testsupport::CheckReference(*rpt, QStringLiteral("tests/chart/ref/LabGraph.txt"));
}

// By her keys alone: Enter on View Tabular Format shows the table, the
// arrows take her along its lines (the line she is on drawn chosen), Enter
// on a section's line asks nothing, and Enter on a result asks for its graph.
TEST_F(LaboratoryTest, EnterOnAChosenResultOfTheTableAsksForItsGraph) {
  // After reaching the section row by arrows only its line is drawn chosen, and Enter there asks
  // nothing; one row down, the arrow itself asks nothing, and Enter asks for the graph.
  FlexGrid& table = tableByKeys();
  ASSERT_TRUE(table.isVisible());
  const int section = int(cells(table).indexOf("BLOOD CHEMISTRY|||||"));
  ASSERT_GT(section, 0);
  ASSERT_EQ(table.TextMatrix(section + 1, 0), " POTASSIUM");
  QTableView* view = table.view();
  view->setFocus(Qt::TabFocusReason);
  while (table.Row() < section) QTest::keyClick(view, Qt::Key_Down);
  while (table.Row() > section) QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(table), QList<int>{section});
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(script().messages().isEmpty()) << "a section's line has no graph";

  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(table.Row(), section + 1);
  EXPECT_EQ(testsupport::HighlightedRows(table), QList<int>{section + 1});
  EXPECT_TRUE(script().messages().isEmpty()) << "the arrows only choose";
  script().expectMessage("View Graph?", "Confirmation", forms::vbQuestion, forms::vbNo);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(viewers().isEmpty());
  EXPECT_EQ(testsupport::HighlightedRows(table), QList<int>{section + 1});
}

// By her keys alone, the table read along an exam's line: from a result,
// End takes her to its latest day on show (the day without results and the
// exam's key passed over), Home to its first day (not onto the exam's name),
// her line kept and drawn chosen; Ctrl+End and Ctrl+Home take her to the
// table's last and first line, her day kept.
TEST_F(LaboratoryTest, EndAndHomeGoAlongAnExamsLineOfDaysAndCtrlWithThemToTheLastAndFirstLine) {
  // Column 2 is day 1, column 3 the empty, zero-width day 2, column 4 day 3 and column 5 the
  // zero-width code; End and Home skip the hidden ones and never reach columns 0 and 1.
  FlexGrid& table = tableByKeys();
  ASSERT_TRUE(table.isVisible());
  ASSERT_EQ(widths(table), (QList<int>{3500, 2000, 800, 0, 800, 0}));
  QTableView* view = table.view();
  view->setFocus(Qt::TabFocusReason);
  const int last = table.Rows() - 1;
  ASSERT_GT(last, 3);
  // Down onto potassium's results, of the first day and the last.
  const int result = int(cells(table).indexOf(" POTASSIUM|3.5 - 5.1|4.1||3.3|LT32"));
  ASSERT_GT(result, 1);
  ASSERT_LT(result, last);
  ASSERT_LT(table.Row(), result);
  while (table.Row() < result) QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(table.Row(), result);

  struct Step {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row, col;
  };
  // Ctrl+End keeps the day it was on (4, then 2 after Home), and Ctrl+Home lands on row 1, the
  // first line below the header.
  const Step steps[] = {
      {"End", Qt::Key_End, {}, result, 4},         {"Home", Qt::Key_Home, {}, result, 2},
      {"End", Qt::Key_End, {}, result, 4},         {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, last, 4},
      {"Home", Qt::Key_Home, {}, last, 2},         {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 2},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, last, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    QTest::keyClick(view, s.key, s.modifiers);
    EXPECT_EQ(table.Row(), s.row);
    EXPECT_EQ(table.Col(), s.col);
    // The header of the landed column confirms the day: 05/01/26 for column 2, 05/03/26 for column
    // 4.
    EXPECT_EQ(table.TextMatrix(0, table.Col()), s.col == 2 ? "05/01/26" : "05/03/26");
    EXPECT_EQ(testsupport::HighlightedRows(table), QList<int>{s.row});
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex()))) << "her cell in sight";
  }
  EXPECT_TRUE(script().messages().isEmpty()) << "her keys only move";
}

// An empty program folder leaves the graph template unfound; the failure hook takes the report so
// the test can check the message instead of failing on it.
TEST_F(LaboratoryTest, AMissingGraphTemplateAndAFailingProcedureAreReported) {
  seed();
  frmFinal& f = labPage();
  f.cmdTabular->click();
  const int potassium = int(cells(*f.mshflexLabTabular).indexOf(" POTASSIUM|3.5 - 5.1|4.1||3.3|LT32"));
  ASSERT_GT(potassium, 0);
  QTemporaryDir empty;
  modGlobals::SetProgramFolder(empty.path());
  QString reported;
  script().setFailureHook([&](const QString& failure) { reported = failure; });
  script().expectMessage("View Graph?", "Confirmation", forms::vbYes);
  clickTableRow(f, potassium);
  EXPECT_TRUE(reported.contains("LaboratoryResult_InTabularFormat_Graph.rpt")) << reported.toStdString();
  EXPECT_TRUE(viewers().isEmpty());

  // The table's procedure failing on Refresh: reported, the list loaded before it stays.
  reported.clear();
  // Renaming the section table under the embedded database makes the procedures that read it fail
  // on Refresh.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "ALTER TABLE \"LABORATORY.tbLabSection\" RENAME TO \"LABORATORY.tbLabSectionAway\"", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  f.cmdExitResultL[1]->click();
  EXPECT_TRUE(reported.contains("Please notify your IT department.")) << reported.toStdString();
  EXPECT_FALSE(viewsEnabled(f));
  // Clearing the hook lets any later failure fail the test again.
  script().setFailureHook({});
}

}  // namespace
}  // namespace laboratory_test

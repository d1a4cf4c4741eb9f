// The chart's heart-station page: the loader, the row click and double-click,
// and View, which prints a result by its form letter (a package prints each
// of its examinations), on results each test states itself.

#include "chart/results/heartstation.h"

#include <sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chart_fixture.h"
#include "core/frmReportViewer.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"

namespace heartstation_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

// Admission whose chart every test opens; add() files results under it unless told otherwise.
const QString kAdmission = QStringLiteral("900101");

// One heart-station result as add() inserts it. The form and package are variants so a test can
// pass a null; an empty package leaves the result outside any package. Trans, result and
// cardiologist default to fixed values that the expected dates and labels below rely on.
struct Heart {
  QString request;
  QString name;
  QVariant form;
  QVariant package = QVariant();
  QVariant trans = QStringLiteral("2026-05-03 08:00:00");
  QVariant result = QStringLiteral("2026-05-03 10:30:00");
  QVariant cardiologist = QStringLiteral("DR. ELENA M. CASTRO");
};

class HeartStationTest : public ChartTest {
 protected:
  // Empties the result tables and both copy tables so each test sees only the results it adds. It
  // also clears the client name, because the renal-artery template depends on it.
  void SetUp() override {
    ChartTest::SetUp();
    for (const char* t : {"RADIOLOGY..tbHSResult", "RADIOLOGY..tbResultLine", "RADIOLOGY..tbHSECG",
                          "RADIOLOGY..tbHSPulmo", "RADIOLOGY..tbHSECGCopy", "RADIOLOGY..tbHSPulmoCopy"})
      exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    modGlobals::ClientName.clear();
  }
  // Inserts a released result whose HospNum is looked up from the patient by admission, so the
  // admission is bound twice. The attending doctor and texts are fixed, so every row shows DR.
  // PEDRO REYES. The bindings follow the placeholders in order.
  void add(const Heart& h, const QString& admission = kAdmission) {
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbHSResult (Requestnum, IDNum, HospNum, ExamName, TransDate, "
                        "ResultDate, FormType, PackageNum, AttendingDoctor, Cardiologist, Released, Findings, "
                        "Impression) VALUES (?, ?, (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?), ?, "
                        "?, ?, ?, ?, 'DR. PEDRO REYES', ?, 1, 'Normal study.', 'Normal.')"),
         {h.request, admission, admission, h.name, h.trans, h.result, h.form, h.package, h.cardiologist});
  }
  // Opens the chart, then overwrites the header texts and address globals so printed values and
  // copied readings are known. The log is cleared last, so statements made while opening are not
  // counted.
  frmFinal& chart() {
    frmFinal& f = open(kAdmission);
    modGlobals::HospitalAddress = QStringLiteral("1 Hospital Road, Port Mira");
    modGlobals::PatientCompleteAddress = QStringLiteral("12 Mabini Street, Port Mira");
    f.txtPatient->setText(QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    f.txtAge->setText(QStringLiteral("65"));
    f.txtSex->setText(QStringLiteral("M"));
    f.txtRoom->setText(QStringLiteral("RR-01"));
    clearLog();
    return f;
  }
  // Both controls come from the chart window open at the time; chart() must have opened it.
  FlexGrid& grid() { return *chartWindow().mshflexHeart; }
  // View is the third button of the cmdExitResultE array; [1] refreshes the list and [0] leaves
  // the chart.
  QPushButton* view() { return chartWindow().cmdExitResultE[2]; }
  // The row is set before Click is emitted because the handler reads the grid's current row.
  void click(int row) {
    grid().setRow(row);
    Q_EMIT grid().Click();
  }
  // Detail labels 6 to 11 a click fills: request number, trans date, result date, exam name,
  // attending doctor, cardiologist.
  QStringList labels() {
    QStringList out;
    for (int i = 6; i <= 11; ++i) out << chartWindow().lblHEart[i]->text();
    return out;
  }
  // Skips column 0, the narrow unheaded one, so a row of a 9-column grid gives 8 cells.
  static QStringList row(const FlexGrid& g, int r) {
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  QStringList viewers() { return shownReports(); }
  // Renames through the SQLite handle directly, below the connection. The dotted names are quoted
  // as whole table names. Both ASSERTs end only this helper on failure.
  void renameTable(const char* from, const char* to) {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    const QByteArray sql = QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"")
                               .arg(QLatin1String(from), QLatin1String(to))
                               .toUtf8();
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
};

// --- Loader ------------------------------------------------------------------------------------

TEST_F(HeartStationTest, TheLoaderLaysTheGridOutWithItsUnheadedColumnAndListsTheResults) {
  // Logging is started before any insert, but chart() clears the log, so only the loader's
  // statement remains.
  startLog();
  // Inserted out of order: the grid still lists HS1 before HS2 and HS3.
  add({"HS2", "CAROTID DUPLEX SCAN", "C", {}, "2026-05-04 08:00:00", "2026-05-04 09:00:00"});
  // A null cardiologist shows as an empty cell.
  add({"HS1", "2D ECHO", "A", {}, "2026-05-03 08:00:00", "2026-05-03 10:30:00", QVariant()});
  add({"HS3", "PACKAGE", "", {}, "2026-05-04 10:00:00", "2026-05-04 12:00:00"});
  // A package's examination is printed through it, never listed; another admission's is not listed.
  add({"HS4", "ECG (PACKAGE)", "I", QStringLiteral("HS3")});
  add({"HS9", "OTHER PATIENT", "I"}, QStringLiteral("900105"));
  frmFinal& f = chart();
  for (int i = 6; i <= 11; ++i) f.lblHEart[i]->setText(QStringLiteral("old"));
  // The id is passed to the procedure with its blanks, untrimmed.
  f.txtId->setText(QStringLiteral(" 900101 "));
  f.Get_HeartResults();
  EXPECT_EQ(statements(), QStringList{QStringLiteral("STATION..Nurse_GetHrt ' 900101 '")});
  FlexGrid& g = grid();
  // Eight headed columns plus the trailing bar of the format string make 9; column 8 has an empty
  // heading.
  ASSERT_EQ(g.Cols(), 9);
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.FormatString(),
            " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM |<ATTN. DOCTOR   "
            "          |<CARDIOLOGIST             |");
  QList<int> widths;
  for (int c = 0; c < 8; ++c) widths << g.ColWidth(c);
  // Column 0 is 1 wide; the others are each 1 above a round width.
  EXPECT_EQ(widths, (QList<int>{1, 1001, 3001, 2001, 2001, 1001, 4001, 4001}));
  EXPECT_EQ(g.TextMatrix(0, 8), "");
  EXPECT_TRUE(g.isEnabled());
  EXPECT_EQ(row(g, 1), (QStringList{"HS1", "2D ECHO", "5/3/2026 8:00:00 AM", "5/3/2026 10:30:00 AM", "A",
                                    "DR. PEDRO REYES", "", ""}));
  EXPECT_EQ(row(g, 2).mid(0, 2), (QStringList{"HS2", "CAROTID DUPLEX SCAN"}));
  EXPECT_EQ(row(g, 3).mid(0, 5), (QStringList{"HS3", "PACKAGE", "5/4/2026 10:00:00 AM", "5/4/2026 12:00:00 PM", ""}));
  // The loader clears the six labels that were set to "old".
  EXPECT_EQ(labels(), QStringList(6, QString()));
}

// A result with an empty request number is still listed, and it does not hide the row after it.
TEST_F(HeartStationTest, WithoutResultsTheGridIsBlankAndCannotBeClickedAndAFirstResultWithoutItsKeyHidesNone) {
  add({"", "NUMBERLESS", "B", {}, "2026-05-03 08:00:00", "2026-05-03 09:00:00"});
  add({"HS2", "ECG 12 LEADS", "I", {}, "2026-05-04 08:00:00", "2026-05-04 09:00:00"});
  frmFinal& f = chart();
  f.Get_HeartResults();
  ASSERT_EQ(grid().Rows(), 3);
  EXPECT_EQ(grid().TextMatrix(1, 2), "NUMBERLESS");
  EXPECT_EQ(grid().TextMatrix(2, 1), "HS2");
  click(2);
  ASSERT_TRUE(view()->isEnabled());
  // Refresh of an admission without results: the old rows go, View waits for a click.
  f.txtId->setText(QStringLiteral("900103"));
  // Refresh reloads for the id now typed. With no results one blank row remains, the grid is
  // disabled, and View goes off again.
  f.cmdExitResultE[1]->click();
  EXPECT_EQ(grid().Rows(), 2);
  // The blank row holds eight empty cells.
  EXPECT_EQ(row(grid(), 1), QStringList(8, QString()));
  EXPECT_FALSE(grid().isEnabled());
  EXPECT_FALSE(view()->isEnabled());
  EXPECT_EQ(labels(), QStringList(6, QString()));
}

// --- Row click and double-click ----------------------------------------------------------------

TEST_F(HeartStationTest, AClickShowsTheRowsCellsAsTheyStandAndEnablesView) {
  add({"HS1", "2D ECHO", "A"});
  add({"HS2", "ECG 12 LEADS", "I", {}, "2026-05-04 08:00:00", "2026-05-04 09:00:00", QVariant()});
  frmFinal& f = chart();
  f.Get_HeartResults();
  EXPECT_FALSE(view()->isEnabled());
  // A cell edited with blanks is copied to its label untrimmed.
  grid().setTextMatrix(1, 6, QStringLiteral(" DR. PEDRO REYES "));
  click(1);
  EXPECT_EQ(labels(), (QStringList{"HS1", "5/3/2026 8:00:00 AM", "5/3/2026 10:30:00 AM", "2D ECHO",
                                   " DR. PEDRO REYES ", "DR. ELENA M. CASTRO"}));
  EXPECT_TRUE(view()->isEnabled());
  click(2);
  EXPECT_EQ(labels(), (QStringList{"HS2", "5/4/2026 8:00:00 AM", "5/4/2026 9:00:00 AM", "ECG 12 LEADS",
                                   "DR. PEDRO REYES", ""}));
}

// The code in column 8 decides the double-click. Only "E" or "R", after trimming and matching
// case, makes it search and copy readings.
TEST_F(HeartStationTest, ADoubleClickCopiesTheReadingsOfAnECGOrPulmonaryCodeAndDoesNothingOtherwise) {
  startLog();
  add({"HS1", "ECG 12 LEADS", "I"});
  // The ECG readings for HS1, with a null bp.
  exec(QStringLiteral("INSERT INTO RADIOLOGY..tbHSECG (Requestnum, rhythm, atrial, ventric, pwave, pr_inter, qrs, "
                      "st_seg, twave, qt_inter, interpret, ExamTime, ResidentID, bp, WT) VALUES ('HS1', 'Sinus', '78', "
                      "'78', 'Normal', '0.16', '0.08', 'Isoelectric', 'Upright', '0.38', 'Normal ECG', '08:40 AM', "
                      "'DR. J. SANTOS', NULL, '68')"));
  exec(QStringLiteral("INSERT INTO RADIOLOGY..tbHSPulmo (Requestnum, Transtime, Height, result) VALUES "
                      "('HS1', '09:15 AM', '165', 'O''Neil normal')"));
  frmFinal& f = chart();
  f.Get_HeartResults();
  click(1);
  // As loaded, column 8 is empty: nothing is asked.
  clearLog();
  Q_EMIT grid().DblClick();
  EXPECT_TRUE(statements().isEmpty());
  // A wrong letter, lower case and a longer code each do nothing.
  for (const char* code : {"X", "e", "D11"}) {
    grid().setTextMatrix(1, 8, QLatin1String(code));
    Q_EMIT grid().DblClick();
  }
  EXPECT_TRUE(statements().isEmpty());

  // " E " is trimmed to E. The ECG copy then sends each reading with a trailing blank, the null bp
  // as ' ', and the patient fields from the chart header.
  grid().setTextMatrix(1, 8, QStringLiteral(" E "));
  Q_EMIT grid().DblClick();
  EXPECT_EQ(statements(),
            (QStringList{
                "sp_hrtsearchresult 'E','HS1'",
                "Nurse_addecg_rep 'Sinus ', '78 ','78 ','Normal ','0.16 ','0.08 ','Isoelectric ','Upright ','0.38 ',"
                "'Normal ECG ','DELA CRUZ, JUAN SANTOS', '900101','65','5/3/2026 10:30:00 AM','08:40 AM ','RR-01',"
                "'DR. PEDRO REYES','DR. ELENA M. CASTRO','DR. J. SANTOS ',' ','68 '"}));
  // The copy is stored.
  EXPECT_EQ(text(QStringLiteral("SELECT PatientName || '|' || interpret || '|' || bp || '|' || Cardiologist "
                                "FROM RADIOLOGY..tbHSECGCopy")),
            "DELA CRUZ, JUAN SANTOS|Normal ECG | |DR. ELENA M. CASTRO");

  clearLog();
  grid().setTextMatrix(1, 8, QStringLiteral("R"));
  Q_EMIT grid().DblClick();
  // The pulmonary copy doubles the quote in O'Neil and leaves one field empty.
  EXPECT_EQ(statements(), (QStringList{"sp_hrtsearchresult 'R','HS1'",
                                       "Nurse_addpulmo_rep 'DELA CRUZ, JUAN SANTOS',  '65','','RR-01',  'M',"
                                       "'DR. PEDRO REYES','09:15 AM ','165 ',  '5/3/2026 10:30:00 AM',"
                                       "'O''Neil normal ','DR. ELENA M. CASTRO','900101'"}));
  // Extra stays empty.
  EXPECT_EQ(text(QStringLiteral("SELECT result || '|' || Extra || '|' || IDNum FROM RADIOLOGY..tbHSPulmoCopy")),
            "O'Neil normal ||900101");

  // A request without readings: the search alone.
  exec(QStringLiteral("DELETE FROM RADIOLOGY..tbHSECG"));
  clearLog();
  grid().setTextMatrix(1, 8, QStringLiteral("E"));
  Q_EMIT grid().DblClick();
  EXPECT_EQ(statements(), QStringList{"sp_hrtsearchresult 'E','HS1'"});
  EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbHSECGCopy")), "1");
}

// --- View --------------------------------------------------------------------------------------

TEST_F(HeartStationTest, ViewPrintsEachFormLetterThroughItsTemplatesCaptionsAndValues) {
  startLog();
  add({"HS1", "THE EXAM", "A"});
  frmFinal& f = chart();
  // The values the adult echo report receives: addresses and header texts from chart(), the
  // request twice, and empty fields between them.
  const QString echo = QStringLiteral(
      "1 Hospital Road, Port Mira,HS1,DELA CRUZ, JUAN SANTOS,12 Mabini Street, Port Mira,65,M,DR. PEDRO REYES,,,,,"
      "RR-01,,,HS1");
  // Each form letter with the reports it opens as "template | caption | values". C and F share the
  // carotid pair, and H and M share the transcranial one. " G " matches after trimming; "N", lower
  // case and two letters open nothing.
  struct Case {
    const char* letter;
    QStringList shown;
  } cases[] = {
      {"A", {"Exam_2DEcho_Adult.rpt | Echocardiographic Report | " + echo}},
      {"B", {"AbdominalAorta2.rpt | Abdominal Aorta Examination | HS1"}},
      {"C", {"Carotid.rpt | Carotid Examination | HS1", "Carotid2.rpt | Carotid Examination | HS1"}},
      {"D", {"ArterialLower.rpt | Arterial Lower Evaluation | HS1", "ArterialLower2.rpt | Arterial Duplex Scan | HS1"}},
      {"E", {"ArterialUpper.rpt | Arterial Evaluation | HS1", "ArterialUpper2.rpt | Arterial Duplex Scan | HS1"}},
      {"F", {"Carotid.rpt | Carotid Examination | HS1", "Carotid2.rpt | Carotid Examination | HS1"}},
      {" G ", {"RenalArtery.rpt | Renal Artery Duplex Scan | HS1"}},
      {"H", {"Transcranial.rpt | Transcranial Ultrasonography | HS1"}},
      {"I", {"ResultECG.rpt | ECG Examination | HS1"}},
      {"J", {"Exam_Hemodynamic.rpt | Hemodynamic Cardiovascular Laboratory | "
             "HS1,DELA CRUZ, JUAN SANTOS,DR. PEDRO REYES,DR. ELENA M. CASTRO"}},
      {"K", {"VenousUpper.rpt | Venous Upper Examination | HS1"}},
      {"L", {"VenousLower.rpt | VenousLower | HS1"}},
      {"M", {"Transcranial.rpt | Transcranial Ultrasonography | HS1"}},
      {"N", {}},
      {"a", {}},
      {"AB", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // Each case starts without viewers and with a freshly loaded grid, since a no-form case leaves
    // View off.
    closeViewers();
    f.Get_HeartResults();
    grid().setTextMatrix(1, 5, QLatin1String(c.letter));
    // The request is set with blanks; the printed value HS1 shows it is trimmed.
    grid().setTextMatrix(1, 1, QStringLiteral(" HS1 "));
    click(1);
    clearLog();
    view()->click();
    EXPECT_EQ(viewers(), c.shown);
    // The result printed stays hers: View stays on for it. A letter of no
    // form prints nothing: her choice ends and View goes off.
    EXPECT_EQ(view()->isEnabled(), !c.shown.isEmpty());
    // The chosen row is kept exactly when something was printed.
    EXPECT_EQ(controls::ChosenRow::Of(grid())->Holds(), !c.shown.isEmpty());
    // Two templates: the evaluation (the heading alone) opens before the values page.
    if (c.shown.size() == 2)
      EXPECT_EQ(statements().filter(QStringLiteral("Nurse_Result")),
                (QStringList{"STATION..Nurse_ResultReportHeading 'HS', 'HS1'",
                             "STATION..Nurse_ResultReportHeading 'HS', 'HS1'", "STATION..Nurse_ResultLines 'HS', 'HS1'"}));
  }
}

TEST_F(HeartStationTest, RenalArteryForTheOneClientDependsOnTheFirstRowsCodeAndThePackageAlwaysPrintsTheCommonOne) {
  // Asks for a form directly by letter, single or package print, client and first row's code;
  // "none" stands for no form.
  const auto form = [](const char* letter, bool single, const char* client, const char* code) {
    auto f = chart::HeartFormOf(QLatin1String(letter), single, QLatin1String(client), QLatin1String(code));
    return f ? f->templates.join(QLatin1Char(',')) : QStringLiteral("none");
  };
  // For G with the client VORN, printed singly, the template is RenalArtery1 unless the code is
  // exactly D11. " D11", lower-case "vorn", another client or a package print all give the common
  // RenalArtery.
  EXPECT_EQ(form("G", true, "VORN", ""), "RenalArtery1.rpt");
  EXPECT_EQ(form("G", true, "VORN", "D11"), "RenalArtery.rpt");
  EXPECT_EQ(form("G", true, "VORN", " D11"), "RenalArtery1.rpt");
  EXPECT_EQ(form("G", true, "vorn", ""), "RenalArtery.rpt");
  EXPECT_EQ(form("G", true, "OTHER", ""), "RenalArtery.rpt");
  EXPECT_EQ(form("G", false, "VORN", ""), "RenalArtery.rpt");
  // A lower-case letter finds no form.
  EXPECT_EQ(form("g", true, "VORN", ""), "none");

  add({"HS1", "RENAL ARTERY DUPLEX SCAN", "G"});
  add({"HS2", "PACKAGE", "", {}, "2026-05-04 08:00:00", "2026-05-04 09:00:00"});
  add({"HS3", "RENAL ARTERY (PACKAGE)", "G", QStringLiteral("HS2")});
  frmFinal& f = chart();
  // The client is set after chart() and before the load, so the loader and View see it.
  modGlobals::ClientName = QStringLiteral("VORN");
  f.Get_HeartResults();
  click(1);
  view()->click();
  EXPECT_EQ(viewers(), QStringList{"RenalArtery1.rpt | Renal Artery Duplex Scan | HS1"});
  closeViewers();
  // Row 1 gets D11 while row 2, the package, is chosen; the package prints its examination HS3
  // with the common template.
  grid().setTextMatrix(1, 8, QStringLiteral("D11"));
  click(2);
  view()->click();
  EXPECT_EQ(viewers(), QStringList{"RenalArtery.rpt | Renal Artery Duplex Scan | HS3"});
  closeViewers();
  // Row 1's code counts whichever row is printed.
  click(1);
  view()->click();
  EXPECT_EQ(viewers(), QStringList{"RenalArtery.rpt | Renal Artery Duplex Scan | HS1"});
}

// The package's unknown form Z and its null form are skipped. The empty package HS7 has no
// examinations.
TEST_F(HeartStationTest, APackagePrintsItsExaminationsInOrderSkippingUnknownFormsWithTheSingleEchoValues) {
  startLog();
  add({"HS1", "PRE-OPERATIVE PACKAGE", ""});
  add({"HS2", "ECG", "I", QStringLiteral("HS1")});
  add({"HS3", "2D ECHO", "A", QStringLiteral("HS1")});
  add({"HS4", "UNKNOWN", "Z", QStringLiteral("HS1")});
  add({"HS5", "NO FORM", QVariant(), QStringLiteral("HS1")});
  add({"HS6", "HEMODYNAMICS", "J", QStringLiteral("HS1")});
  add({"HS7", "EMPTY PACKAGE", "", {}, "2026-05-04 08:00:00", "2026-05-04 09:00:00"});
  frmFinal& f = chart();
  f.Get_HeartResults();
  click(1);
  clearLog();
  view()->click();
  // The first statement asks the package's examinations by admission and package request.
  EXPECT_EQ(statements().value(0), "STATION..sp_Nurse_HS_Result_PackageExams '900101','HS1'");
  EXPECT_EQ(viewers(),
            (QStringList{"Exam_2DEcho_Adult.rpt | Echocardiographic Report | 1 Hospital Road, Port Mira,HS3,DELA CRUZ, "
                         "JUAN SANTOS,12 Mabini Street, Port Mira,65,M,DR. PEDRO REYES,,,,,RR-01,,,HS3",
                         "Exam_Hemodynamic.rpt | Hemodynamic Cardiovascular Laboratory | HS6,DELA CRUZ, JUAN "
                         "SANTOS,DR. PEDRO REYES,DR. ELENA M. CASTRO",
                         "ResultECG.rpt | ECG Examination | HS2"}));
  // Printed in the package's order: each report reads its result's heading.
  EXPECT_EQ(statements().filter(QStringLiteral("Nurse_ResultReportHeading")),
            (QStringList{"STATION..Nurse_ResultReportHeading 'HS', 'HS2'",
                         "STATION..Nurse_ResultReportHeading 'HS', 'HS3'",
                         "STATION..Nurse_ResultReportHeading 'HS', 'HS6'"}));
  // After a package prints, View stays on.
  EXPECT_TRUE(view()->isEnabled());
  // A package without examinations prints nothing: View goes off until she chooses a line again.
  closeViewers();
  // Row 2 is the empty package HS7.
  click(2);
  view()->click();
  EXPECT_TRUE(viewers().isEmpty());
  EXPECT_FALSE(view()->isEnabled());
  EXPECT_FALSE(controls::ChosenRow::Of(grid())->Holds());
  click(1);
  EXPECT_TRUE(view()->isEnabled());
}

// A failure ends the package at the examination that failed. A failing single print reports the
// failure and still leaves View enabled.
TEST_F(HeartStationTest, AnErrorEndsThePackageThereAndTheSinglePrintKeepsViewEnabled) {
  add({"HS1", "PACKAGE", ""});
  add({"HS2", "CAROTID", "C", QStringLiteral("HS1")});
  add({"HS3", "ECG", "I", QStringLiteral("HS1")});
  add({"HS4", "AORTA", "B", {}, "2026-05-04 08:00:00", "2026-05-04 09:00:00"});
  frmFinal& f = chart();
  f.Get_HeartResults();
  // The measured values cannot be read: the carotid's evaluation prints, its velocities fail.
  renameTable("RADIOLOGY.tbResultLine", "RADIOLOGY.tbResultLineAway");
  QStringList reported;
  // Collects each failure text instead of showing it.
  script().setFailureHook([&](const QString& failure) { reported << failure; });
  click(1);
  view()->click();
  // One failure: the carotid's values. HS3's ECG after it is not printed.
  ASSERT_EQ(reported.size(), 1);
  EXPECT_TRUE(reported[0].contains(QStringLiteral("Please notify your IT department."))) << reported[0].toStdString();
  EXPECT_EQ(viewers(), QStringList{"Carotid.rpt | Carotid Examination | HS2"});
  EXPECT_TRUE(view()->isEnabled());

  closeViewers();
  // Row 2 is the aorta HS4, printed singly; it fails too.
  click(2);
  view()->click();
  EXPECT_EQ(reported.size(), 2);
  EXPECT_TRUE(viewers().isEmpty());
  EXPECT_TRUE(view()->isEnabled());
  script().setFailureHook({});
  // Puts the table back under its own name.
  renameTable("RADIOLOGY.tbResultLineAway", "RADIOLOGY.tbResultLine");
}

TEST_F(HeartStationTest, ExitLeavesTheChartThroughTheBackButton) {
  frmFinal& f = chart();
  // The confirmation is answered No, so the chart stays loaded.
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbNo);
  f.cmdExitResultE[0]->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(forms::Form<frmFinal>::isLoaded());
}

}  // namespace
}  // namespace heartstation_test

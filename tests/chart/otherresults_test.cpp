// The chart's rehabilitation medicine, nuclear medicine, pulmonary and
// neurology pages: their loaders, row clicks, buttons and prints; and every
// printed result of the heart, pulmonary and neurology pages rendered from
// the demo station's results.
//
// RRS_REPORT_PDF_DIR=<folder> writes each rendered template's PDF there.

#include "chart/results/otherresults.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "chart/results/heartstation.h"
#include "chart_fixture.h"
#include "platform/controls/textarea.h"
#include "core/frmReportViewer.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"

namespace otherresults_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

// The in-patient admission every chart in this file opens.
const QString kAdmission = QStringLiteral("900101");

class OtherResultsTest : public ChartTest {
 protected:
  // Empties all four result tables, so each test sees only the rows it adds.
  void SetUp() override {
    ChartTest::SetUp();
    for (const char* t : {"RADIOLOGY..tbPTResult", "RADIOLOGY..tbNUResult", "RADIOLOGY..tbPAResult",
                          "RADIOLOGY..tbNEResult"})
      exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  }
  // Inserts a released result with a fixed transaction time and a default result time. The
  // FormType column and its value are added only for tbPAResult.
  void addRead(const char* table, const QString& request, const QString& exam, const QVariant& doctor,
               const QVariant& interpretation, const QVariant& form = QVariant(),
               const QString& result = QStringLiteral("2026-05-03 10:30:00")) {
    // Compared with the bare table name; callers pass names without the database prefix.
    const bool pulmonary = QLatin1String(table) == QLatin1String("tbPAResult");
    exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (Requestnum, IDNum, HospNum, ExamName, TransDate, ResultDate, "
                        "DoctorID, Released, Interpretation%2) VALUES (?, '900101', 'H', ?, '2026-05-03 08:00:00', ?, ?, "
                        "1, ?%3)")
             .arg(QLatin1String(table), pulmonary ? QStringLiteral(", FormType") : QString(),
                  pulmonary ? QStringLiteral(", ?") : QString()),
         QVariantList{request, exam, result, doctor, interpretation} +
             (pulmonary ? QVariantList{form} : QVariantList{}));
  }
  // Inserts an EEG exam for the admission with the given file number, section and request.
  void addNeuro(const QString& file, const QString& section, const QString& request = QStringLiteral("NE1")) {
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbNEResult (FileNum, Requestnum, IDNum, HospNum, ExamCode, ExamName, "
                        "RequestDate, ChargeSlip, Section) VALUES (?, ?, '900101', 'H', 'EEG', 'ELECTROENCEPHALOGRAPHY', "
                        "'2026-05-03 08:00:00', 'CS-1', ?)"),
         {file, request, section});
  }
  // Opens the admission and clears the log, so statements run while opening do not count.
  frmFinal& chart() {
    frmFinal& f = open(kAdmission);
    clearLog();
    return f;
  }
  // Skips column 0, the fixed leading column, and returns columns 1 up to the last.
  static QStringList row(const FlexGrid& g, int r) {
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  // Moves the current row and emits Click, as a user's row click would.
  static void click(FlexGrid& g, int r) {
    g.setRow(r);
    Q_EMIT g.Click();
  }
  // Labels 5 through 9 are the five value labels that a row click fills.
  static QStringList values(const forms::ControlArray<QLabel>& labels) {
    QStringList out;
    for (int i = 5; i <= 9; ++i) out << labels[i]->text();
    return out;
  }
  // Each shown report reads as "file | title | parameter values joined by commas".
  QStringList viewers() { return shownReports(); }
  // Only report windows still visible count, so a closed viewer is not seen.
  QList<core::ReportWindow*> viewerWindows() {
    QList<core::ReportWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible()) out << v;
    return out;
  }
};

// --- Loaders -----------------------------------------------------------------------------------

TEST_F(OtherResultsTest, EachLoaderLaysItsGridOutCallsItsProcedureAndFillsItsRows) {
  startLog();
  exec(QStringLiteral("INSERT INTO RADIOLOGY..tbPTResult (RefNum, Requestnum, IDNum, ExamName, ResultDate, Result, "
                      "InitialEvaluation, Endorsement) VALUES ('PT1', 'RQ1', '900101', 'PT EVALUATION', "
                      "'2026-05-03 10:30:00', 'Walked 15 m.', NULL, 'Walk twice a day.')"));
  addRead("tbNUResult", "NU1", "THYROID SCAN", QStringLiteral("R0001"), QStringLiteral("Normal scan."));
  addRead("tbPAResult", "PA1", "ABG", QStringLiteral("R0002"), QStringLiteral("Respiratory acidosis."),
          QStringLiteral("A"));
  addNeuro(QStringLiteral("EEG-1"), QStringLiteral("A"));
  frmFinal& f = chart();
  // load is a member loader or null for the free loaders. The other fields give the one statement
  // expected, the column count, the format string, every column width, and the first data row from
  // column 1 on.
  struct Case {
    void (frmFinal::*load)();
    FlexGrid* grid;
    const char* call;
    int cols;
    const char* format;
    QList<int> widths;
    QStringList first;
  } cases[] = {
      {&frmFinal::Get_PTResults, f.mshflexPT, "STATION..Nurse_GetPT '900101'", 8,
       " |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION |<ENDORSEMENT ",
       {1, 1001, 1001, 2501, 1201, 2001, 2001, 2001},
       {"PT1", "RQ1", "PT EVALUATION", "5/3/2026 10:30:00 AM", "Walked 15 m.", "", "Walk twice a day."}},
      {&frmFinal::Get_NuclearResults, f.mshflexNuclear, "STATION..Nurse_GetNuclear '900101'", 9,
       " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. "
       "Firstname |<DR. Middlename |<Interpretation",
       {1, 1001, 3001, 2001, 2001, 1501, 1501, 1501, 1501},
       {"NU1", "THYROID SCAN", "5/3/2026 8:00:00 AM", "5/3/2026 10:30:00 AM", "VILLAR", "RICARDO", "MANALO",
        "Normal scan."}},
      {nullptr, f.mshflexPulmo, "STATION..Nurse_GetPulmo '900101'", 10,
       " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. "
       "Firstname |<DR. Middlename |<Interpretation",
       {1, 1001, 3001, 2001, 2001, 1501, 1501, 1501, 1501, 0},
       {"PA1", "ABG", "5/3/2026 8:00:00 AM", "5/3/2026 10:30:00 AM", "D'ANGELO", "MARISSA", "",
        "Respiratory acidosis.", ""}},
      {nullptr, f.mshflexNeuro, "STATION..Nurse_GetNeuro '900101'", 8,
       " |<Exam. No  |<Exam. Name               |<Trans. Date        |<Charge Slip|<Request No.|<Section|<File Number",
       {1, 1001, 3001, 2001, 1001, 1001, 1001, 1001},
       {"EEG", "ELECTROENCEPHALOGRAPHY", "5/3/2026 8:00:00 AM", "CS-1", "NE1", "A", "EEG-1"}},
  };
  // With printing off, the pulmonary form type column is left blank, as the expected first row
  // shows.
  setFlag(QStringLiteral("EnablePulmoResultPrint"), false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    clearLog();
    // A null member pointer dispatches by grid to the pulmonary or the neurology free loader.
    if (c.load)
      (f.*c.load)();
    else if (c.grid == f.mshflexPulmo)
      chart::LoadPulmonaryResults(f);
    else
      chart::LoadNeurologyResults(f);
    // Each loader runs exactly one statement.
    EXPECT_EQ(statements(), QStringList{QLatin1String(c.call)});
    ASSERT_EQ(c.grid->Cols(), c.cols);
    // The heading row plus the one result.
    ASSERT_EQ(c.grid->Rows(), 2);
    EXPECT_EQ(c.grid->FormatString(), QLatin1String(c.format));
    QList<int> widths;
    for (int col = 0; col < c.cols; ++col) widths << c.grid->ColWidth(col);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(row(*c.grid, 1), c.first);
    EXPECT_TRUE(c.grid->isEnabled());
  }
  // The form type only while results may be printed.
  setFlag(QStringLiteral("EnablePulmoResultPrint"), true);
  chart::LoadPulmonaryResults(f);
  EXPECT_EQ(f.mshflexPulmo->TextMatrix(1, 9), "A");
  EXPECT_EQ(f.mshflexPulmo->ColWidth(9), 0);
}

TEST_F(OtherResultsTest, WithoutResultsEachGridIsBlankAndDisabledAndNeurologyViewIsDisabled) {
  // The first nuclear result has an empty request number and an earlier result time.
  addRead("tbNUResult", "", "NUMBERLESS", QVariant(), QVariant(), QVariant(), QStringLiteral("2026-05-02 10:00:00"));
  addRead("tbNUResult", "NU2", "BONE SCAN", QVariant(), QStringLiteral("Degenerative."));
  frmFinal& f = chart();
  f.Get_NuclearResults();
  // A first result without its number keeps its own row.
  ASSERT_EQ(f.mshflexNuclear->Rows(), 3);
  EXPECT_EQ(row(*f.mshflexNuclear, 1).mid(0, 2), (QStringList{"", "NUMBERLESS"}));
  EXPECT_EQ(row(*f.mshflexNuclear, 2).value(0), "NU2");

  // An admission with no results. View is enabled first, to show that the neurology load disables
  // it.
  f.txtId->setText(QStringLiteral("900103"));
  f.cmdNeuro[1]->setEnabled(true);
  f.Get_PTResults();
  f.Get_NuclearResults();
  chart::LoadPulmonaryResults(f);
  chart::LoadNeurologyResults(f);
  for (FlexGrid* g : {f.mshflexPT, f.mshflexNuclear, f.mshflexPulmo, f.mshflexNeuro}) {
    SCOPED_TRACE(g->objectName().toStdString());
    // No results still leave one blank data row, and the grid is disabled.
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    EXPECT_FALSE(g->isEnabled());
  }
  EXPECT_FALSE(f.cmdNeuro[1]->isEnabled());
}

// --- Clicks ------------------------------------------------------------------------------------

TEST_F(OtherResultsTest, TherapyNuclearAndPulmonaryClicksShowTheRowAndNeurologyEnablesView) {
  // Two therapy results; the second's NULL endorsement must show as empty.
  exec(QStringLiteral("INSERT INTO RADIOLOGY..tbPTResult (RefNum, Requestnum, IDNum, ExamName, ResultDate, Result, "
                      "InitialEvaluation, Endorsement) VALUES ('PT1', 'RQ1', '900101', 'PT', '2026-05-03 10:30:00', "
                      "'R1', 'E1', 'N1'), ('PT2', 'RQ2', '900101', 'PT', '2026-05-04 10:30:00', 'R2', 'E2', NULL)"));
  addRead("tbNUResult", "NU1", "THYROID SCAN", QStringLiteral("R0001"), QStringLiteral("Normal scan."));
  addRead("tbPAResult", "PA1", "SPIROMETRY", QStringLiteral("R0002"), QStringLiteral("Obstruction."),
          QStringLiteral("B"));
  addRead("tbPAResult", "PA2", "ABG", QStringLiteral("NOSUCH"), QStringLiteral("Acidosis."), QStringLiteral("A"),
          QStringLiteral("2026-05-04 10:30:00"));
  addNeuro(QStringLiteral("EEG-1"), QStringLiteral("A"));
  frmFinal& f = chart();
  f.Get_PTResults();
  click(*f.mshflexPT, 1);
  EXPECT_EQ((QStringList{f.txtPT[0]->text(), f.txtPT[1]->text(), f.txtPT[2]->text()}),
            (QStringList{"R1", "E1", "N1"}));
  click(*f.mshflexPT, 2);
  EXPECT_EQ((QStringList{f.txtPT[0]->text(), f.txtPT[1]->text(), f.txtPT[2]->text()}),
            (QStringList{"R2", "E2", ""}));

  f.Get_NuclearResults();
  click(*f.mshflexNuclear, 1);
  // The doctor's name appears as "last , first middle", with the spaces around the comma kept.
  EXPECT_EQ(values(f.lblNuclearInfo), (QStringList{"NU1", "5/3/2026 8:00:00 AM", "5/3/2026 10:30:00 AM",
                                                   "THYROID SCAN", "VILLAR , RICARDO MANALO"}));
  EXPECT_EQ(f.txtNucInterp->toPlainText(), "Normal scan.");
  // A grid of its heading row alone: everything blank.
  f.mshflexNuclear->setRows(1);
  click(*f.mshflexNuclear, 0);
  EXPECT_EQ(values(f.lblNuclearInfo), QStringList(5, QString()));
  EXPECT_TRUE(f.txtNucInterp->toPlainText().isEmpty());

  chart::LoadPulmonaryResults(f);
  click(*f.mshflexPulmo, 1);
  EXPECT_EQ(values(f.lblPulmoInfo), (QStringList{"PA1", "5/3/2026 8:00:00 AM", "5/3/2026 10:30:00 AM", "SPIROMETRY",
                                                 "D'ANGELO , MARISSA "}));
  EXPECT_EQ(f.txtPulmoInterpretation->toPlainText(), "Obstruction.");
  click(*f.mshflexPulmo, 2);
  // An unknown doctor ID leaves every name part empty, giving " ,  ".
  EXPECT_EQ(values(f.lblPulmoInfo).value(4), " ,  ");
  // A load blanks what a click showed.
  chart::LoadPulmonaryResults(f);
  EXPECT_EQ(values(f.lblPulmoInfo), QStringList(5, QString()));
  EXPECT_TRUE(f.txtPulmoInterpretation->toPlainText().isEmpty());

  // After a load View starts disabled, and a row click enables it. A reload that finds results
  // leaves it enabled.
  chart::LoadNeurologyResults(f);
  EXPECT_FALSE(f.cmdNeuro[1]->isEnabled());
  click(*f.mshflexNeuro, 1);
  EXPECT_TRUE(f.cmdNeuro[1]->isEnabled());
  chart::LoadNeurologyResults(f);
  EXPECT_TRUE(f.cmdNeuro[1]->isEnabled());
}

// --- Buttons and prints ------------------------------------------------------------------------

TEST_F(OtherResultsTest, NeurologyViewPrintsTheEEGOrTheEMGAndNerveConductionWithItsSubReports) {
  // The padded section " A " still prints the EEG report, so the section is trimmed. Sections B
  // and empty print the EMG/NCV report.
  addNeuro(QStringLiteral("EEG-1"), QStringLiteral(" A "), QStringLiteral("NE1"));
  addNeuro(QStringLiteral("EMG-1"), QStringLiteral("B"), QStringLiteral("NE2"));
  addNeuro(QStringLiteral("EMG-2"), QString(), QStringLiteral("NE3"));
  frmFinal& f = chart();
  // The padded patient number reaches the sub-reports trimmed.
  f.txtPno->setText(QStringLiteral(" 900001 "));
  f.cmdNeuro[0]->click();
  ASSERT_EQ(f.mshflexNeuro->Rows(), 4);
  struct Case {
    int row;
    QString shown;
    QString subValues;
  } cases[] = {{1, "EEGReport.Rpt | Neurology Results Viewing | EEG-1", ""},
               {2, "EMG-NCVReport.Rpt | Neurology Results Viewing | EMG-1", "EMG-1,900001"},
               {3, "EMG-NCVReport.Rpt | Neurology Results Viewing | EMG-2", "EMG-2,900001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Closes earlier viewers, so each case sees only its own report.
    closeViewers();
    click(*f.mshflexNeuro, c.row);
    f.cmdNeuro[1]->click();
    EXPECT_EQ(viewers(), QStringList{c.shown});
    EXPECT_TRUE(f.cmdNeuro[1]->isEnabled());
    const auto shown = viewerWindows();
    ASSERT_EQ(shown.size(), 1);
    // The EEG report has no sub-reports to check.
    if (c.subValues.isEmpty()) continue;
    // Both sub-reports receive the file number and the trimmed patient number.
    for (const char* sub : {"NCVDataReport", "EMGDataReport"}) {
      QStringList values;
      for (const report::ParameterField& p : shown[0]->report()->OpenSubreport(QLatin1String(sub)).ParameterFields())
        values << p.value.toString();
      EXPECT_EQ(values.join(QLatin1Char(',')), c.subValues) << sub;
    }
  }
}

TEST_F(OtherResultsTest, PulmonaryViewPrintsOnlyTheFormTypeAAndNuclearRefreshReloads) {
  startLog();
  addRead("tbPAResult", "PA1", "ABG", QStringLiteral("R0002"), QStringLiteral("Acidosis."), QStringLiteral("A"));
  addRead("tbPAResult", "PA2", "ABG", QStringLiteral("R0002"), QStringLiteral("Acidosis."), QStringLiteral("A "),
          QStringLiteral("2026-05-04 10:30:00"));
  addRead("tbPAResult", "PA3", "SPIROMETRY", QStringLiteral("R0002"), QStringLiteral("Normal."), QStringLiteral("B"),
          QStringLiteral("2026-05-05 10:30:00"));
  setFlag(QStringLiteral("EnablePulmoResultPrint"), true);
  frmFinal& f = chart();
  // Padded globals; the expected parameter values show both trimmed.
  modGlobals::HospNum = QStringLiteral(" 900001 ");
  modGlobals::HospitalAddress = QStringLiteral(" 1 Hospital Road ");
  f.cmdPulmo[0]->click();
  ASSERT_EQ(f.mshflexPulmo->Rows(), 4);
  click(*f.mshflexPulmo, 1);
  f.cmdPulmo[2]->click();
  EXPECT_EQ(viewers(), QStringList{"ABGResult.Rpt | ABG RESULT | PA1,900001,1 Hospital Road"});
  // Only row 1 prints; rows 2 and 3 open no viewer.
  for (int r : {2, 3}) {
    closeViewers();
    click(*f.mshflexPulmo, r);
    f.cmdPulmo[2]->click();
    EXPECT_TRUE(viewers().isEmpty()) << r;
  }
  // With the setting off no row holds a form type: View prints nothing.
  setFlag(QStringLiteral("EnablePulmoResultPrint"), false);
  f.cmdPulmo[0]->click();
  click(*f.mshflexPulmo, 1);
  f.cmdPulmo[2]->click();
  EXPECT_TRUE(viewers().isEmpty());

  addRead("tbNUResult", "NU1", "THYROID SCAN", QStringLiteral("R0001"), QStringLiteral("Normal scan."));
  clearLog();
  // The nuclear refresh button reruns its loader: one statement and the new row.
  f.cmdNuclear[0]->click();
  EXPECT_EQ(statements(), QStringList{"STATION..Nurse_GetNuclear '900101'"});
  EXPECT_EQ(f.mshflexNuclear->TextMatrix(1, 1), "NU1");
}

TEST_F(OtherResultsTest, AFailingRefreshIsReportedByThePulmonaryAndNeurologyButtons) {
  frmFinal& f = chart();
  // Both result tables are dropped, so each refresh statement fails.
  exec(QStringLiteral("DROP TABLE RADIOLOGY..tbNEResult"));
  exec(QStringLiteral("DROP TABLE RADIOLOGY..tbPAResult"));
  QStringList reported;
  // Failures are collected by the hook while it is set; it is reset afterwards.
  script().setFailureHook([&](const QString& failure) { reported << failure; });
  f.cmdNeuro[0]->click();
  f.cmdPulmo[0]->click();
  script().setFailureHook({});
  // One report per button.
  ASSERT_EQ(reported.size(), 2);
  for (const QString& r : reported)
    EXPECT_TRUE(r.contains(QStringLiteral("Please notify your IT department."))) << r.toStdString();
}

// --- Every template from the demo station ------------------------------------------------------

// The demo station's results, as a new data folder has them.
class DemoTemplatesTest : public OtherResultsTest {
 protected:
  // Calls ChartTest::SetUp directly, skipping the parent's deletes, so the demo rows stay in
  // place.
  void SetUp() override { ChartTest::SetUp(); }
};

TEST_F(DemoTemplatesTest, EveryTemplateRendersTheDemoResults) {
  frmFinal& f = chart();
  // The patient number is the admission's hospital number, read from the data.
  f.txtPno->setText(text(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101'")));
  // Where the PDFs are written when the variable is set; otherwise a temporary folder removed at
  // scope end.
  const QString pdfFolder = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
  QTemporaryDir temp;
  // Each case gives a template file, its parameter values in order, and a text the rendered report
  // must contain.
  struct Case {
    const char* file;
    QVariantList values;
    const char* expected;
  } cases[] = {
      {"Exam_2DEcho_Adult.rpt",
       {"1 Hospital Road", "HS260201", "DELA CRUZ, JUAN", "12 Mabini St.", "65", "M", "DR. PEDRO REYES", "", "", "",
        "", "RR-01", "", "", "HS260201"},
       "Ejection fraction (Teichholz)"},
      {"AbdominalAorta2.rpt", {"HS260202"}, "CAROTID DUPLEX SCAN"},
      {"Carotid.rpt", {"HS260202"}, "Mild carotid atherosclerosis"},
      {"Carotid2.rpt", {"HS260202"}, "Internal carotid, peak systolic"},
      {"ArterialLower.rpt", {"HS260207"}, "Triphasic waveforms"},
      {"ArterialLower2.rpt", {"HS260207"}, "Ankle-brachial index"},
      {"ArterialUpper.rpt", {"HS260207"}, "ARTERIAL EVALUATION"},
      {"ArterialUpper2.rpt", {"HS260207"}, "Popliteal, peak systolic"},
      {"RenalArtery.rpt", {"HS260210"}, "Resistive index"},
      {"RenalArtery1.rpt", {"HS260210"}, "No renal artery stenosis."},
      {"Transcranial.rpt", {"HS260201"}, "TRANSCRANIAL ULTRASONOGRAPHY"},
      {"ResultECG.rpt", {"HS260203"}, "PR interval"},
      {"Exam_Hemodynamic.rpt", {"HS260204", "DELA CRUZ, JUAN", "DR. PEDRO REYES", "DR. ELENA M. CASTRO"},
       "Pulmonary capillary wedge"},
      {"VenousUpper.rpt", {"HS260209"}, "VENOUS UPPER EXAMINATION"},
      {"VenousLower.rpt", {"HS260209"}, "No deep vein thrombosis"},
      {"EEGReport.Rpt", {"EEG-26-0088"}, "Normal awake EEG."},
      {"EMG-NCVReport.Rpt", {"EMG-26-0041"}, "Abductor pollicis brevis"},
      {"ABGResult.Rpt", {"PA260401", "900001", "1 Hospital Road"}, "pCO2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The path is built under the program folder with backslashes, and the opened report becomes
    // CurrentReport.
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\") + QLatin1String(c.file),
                           c.values);
    // The EMG/NCV template needs both sub-reports given the file and patient number before it
    // runs.
    if (QLatin1String(c.file) == QLatin1String("EMG-NCVReport.Rpt")) {
      const QVariantList sub{QStringLiteral("EMG-26-0041"), f.txtPno->text().trimmed()};
      modGlobals::OpenSubReport(QStringLiteral("NCVDataReport"), sub);
      modGlobals::OpenSubReport(QStringLiteral("EMGDataReport"), sub);
    }
    report::ReportPtr r = modGlobals::CurrentReport;
    ASSERT_TRUE(r);
    // Running against the connection fills the report with the demo data before rendering.
    r->run(*conn);
    const QString printed = r->renderText();
    EXPECT_TRUE(printed.contains(QLatin1String(c.expected))) << printed.toStdString();
    // The PDF is named after the file up to its first dot, e.g. "EMG-NCVReport.Rpt" becomes
    // "EMG-NCVReport.pdf".
    const QString pdf = (pdfFolder.isEmpty() ? temp.path() : pdfFolder) + QLatin1Char('/') +
                        QString::fromLatin1(c.file).section(QLatin1Char('.'), 0, 0) + QStringLiteral(".pdf");
    r->renderPdf(pdf);
    // More than 1000 bytes serves as the sign that the PDF has content.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
  }
  // The EMG/NCV sub-reports print the lines of the file and patient.
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\EMG-NCVReport.Rpt"),
                         {QStringLiteral("EMG-26-0041")});
  // The NCV sub-report is given a patient who has no lines, while the EMG one gets the real
  // patient.
  modGlobals::OpenSubReport(QStringLiteral("NCVDataReport"), {QStringLiteral("EMG-26-0041"), QStringLiteral("NOBODY")});
  modGlobals::OpenSubReport(QStringLiteral("EMGDataReport"),
                            {QStringLiteral("EMG-26-0041"), f.txtPno->text().trimmed()});
  modGlobals::CurrentReport->run(*conn);
  const QString printed = modGlobals::CurrentReport->renderText();
  // A nerve line from the NCV data is absent, because its patient did not match.
  EXPECT_FALSE(printed.contains(QStringLiteral("Right median")));
  EXPECT_TRUE(printed.contains(QStringLiteral("Biceps brachii")));
}

}  // namespace
}  // namespace otherresults_test

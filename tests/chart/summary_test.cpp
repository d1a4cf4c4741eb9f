// The chart's clinical summary tab: the admissions list, the personal
// information, Print's state, the printed summary and the summary document
// written run by run, on the demo station's patients and on rows each test
// states itself. RRS_REPORT_PDF_DIR=<folder> also writes the printed summary
// of an earlier admission there as a PDF.

#include "chart/profile/summary.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "chart_fixture.h"
#include "components/confinement.h"
#include "components/confinementresults.h"
#include "core/frmReportViewer.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "support/chosenlines.h"
#include "support/focusdrawn.h"

namespace summary_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

// --- Text routines -----------------------------------------------------------------------

TEST(PadText, PadsTrimsOrKeepsTheValue) {
  // Each case gives the text, the width to pad to, the alignment code and the result. "Rx Date" is
  // 7 characters, so width 14 adds 7 blanks; "  Male " trims to "Male" (4) and gets 6 blanks to
  // reach 10. A text that is not shorter than the width once trimmed comes back exactly as given.
  struct Case {
    QString text;
    int width;
    int alignment;
    QString expected;
  } cases[] = {
      {"Rx Date", 14, 1, "Rx Date       "},
      {"  Male ", 10, 1, "Male      "},
      {"5/4/2026 9:45:00 AM", 14, 1, "5/4/2026 9:45:00 AM"},  // longer: whole
      {"ABCDEFGHIJ", 10, 1, "ABCDEFGHIJ"},                    // equal: as given
      {" ABCDEFGHIJ ", 10, 1, " ABCDEFGHIJ "},                // not shorter once trimmed: as given, untrimmed
      {"", 3, 1, "   "},
      {QString(), 4, 1, "    "},  // a Null member reads as empty text
      {"Male", 10, 2, ""},        // only alignment 1 is known
      {"Male", 10, 0, ""},
  };
  // SCOPED_TRACE tags any failure with the case's text, so a failing row of the table can be told
  // from the others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(chart::PadText(c.text, c.width, c.alignment), c.expected);
  }
}

// The blanks are (80 - length) / 2, halves going to the even neighbour and negatives to zero: 1
// gives 39.5, then 40; 3 gives 38.5, then 38; 25 gives 27.5, then 28; 27 gives 26.5, then 26.
TEST(CentredText, CentresOnEightyColumnsHalvesToEven) {
  struct Case {
    int length;
    int blanks;
  } cases[] = {
      {0, 40}, {1, 40},  // 39.5 goes to 40
      {3, 38},           // 38.5 goes to 38
      {25, 28}, {27, 26}, {26, 27}, {80, 0},
      {81, 0},  // -0.5 goes to 0
      {83, 0},  // never a negative count
      {200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(chart::CentringBlanks(c.length), c.blanks);
    const QString text(c.length, QLatin1Char('X'));
    // CentredText drops the two leading blanks and the trailing one before it counts the length.
    // Its result is the computed blanks plus the bare text, with nothing after it.
    EXPECT_EQ(chart::CentredText(QStringLiteral("  ") + text + QStringLiteral(" ")),
              QString(c.blanks, QLatin1Char(' ')) + text);
  }
}

// Whether a font is shown with blanks and letters of one width.
bool showsFixedPitch(const QFont& font) {
  // The font reports fixedPitch, and a blank, an 'i' and a 'W' must all advance by the same
  // amount. A substituted face can carry the flag while being drawn proportionally, so the flag
  // alone is not enough.
  const QFontMetricsF metrics(font);
  const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
  return QFontInfo(font).fixedPitch() && metrics.horizontalAdvance(QLatin1Char('i')) == blank &&
         metrics.horizontalAdvance(QLatin1Char('W')) == blank;
}

// Whatever face is asked for, whether proportional, missing or an empty name, FixedPitchFace must
// return one that really draws at a fixed pitch on this machine.
TEST(FixedPitchFace, AFaceShownProportionalOrMissingGivesWayToAFixedOne) {
  // DejaVu Sans is installed and proportional; the font configuration may
  // stand a proportional face in for one that is missing.
  ASSERT_FALSE(showsFixedPitch(QFont(QStringLiteral("DejaVu Sans"))));
  // The empty name and "No Such Face" check the fallback when nothing usable is named.
  for (const char* preferred : {"DejaVu Sans", "Courier New", "No Such Face", ""}) {
    SCOPED_TRACE(preferred);
    const QString face = chart::FixedPitchFace(QString::fromLatin1(preferred));
    EXPECT_TRUE(showsFixedPitch(QFont(face))) << face.toStdString();
  }
  // A face that already draws at a fixed pitch is returned by its own name, unchanged.
  EXPECT_EQ(chart::FixedPitchFace(QStringLiteral("DejaVu Sans Mono")), "DejaVu Sans Mono");
  // The summary's face is whatever replaces Courier New here, so the expectations below go through
  // SummaryFixedFace rather than naming a face.
  EXPECT_EQ(chart::SummaryFixedFace(), chart::FixedPitchFace(QStringLiteral("Courier New")));
}

// --- The document as runs ------------------------------------------------------------------

struct TextRun {
  // One stretch of text written in one look. The look is its font family, its point size as a
  // whole number, its colour and whether it is bold.
  QString text;
  QString face;
  int size;
  QColor color;
  bool bold;
  // sameLook ignores the text. merged uses it to join neighbours, and operator== adds the text on
  // top of it.
  bool sameLook(const TextRun& o) const { return face == o.face && size == o.size && color == o.color && bold == o.bold; }
  bool operator==(const TextRun& o) const { return text == o.text && sameLook(o); }
};

// GoogleTest calls PrintTo when a comparison fails. Newlines are written as \n so that each run
// shows on a single line of the failure message.
void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "\"" << QString(r.text).replace('\n', "\\n").toStdString() << "\" | " << r.face.toStdString() << " | "
      << r.size << " | " << r.color.name().toStdString() << " | " << (r.bold ? "on" : "off");
}

// Runs that look alike and follow each other read as one, as they do in the box.
QVector<TextRun> merged(const QVector<TextRun>& runs) {
  // Written runs end in CRLF, while the box gives "\n" at each block break. Turning CRLF into "\n"
  // on both sides lets the expected runs match what the box holds.
  QVector<TextRun> out;
  for (TextRun r : runs) {
    r.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Empty runs are dropped so they cannot split two neighbours of the same look. For example,
    // "A", "" and "\n" in one look become a single run "A\n".
    if (r.text.isEmpty()) continue;
    if (!out.isEmpty() && out.last().sameLook(r))
      out.last().text += r.text;
    else
      out << r;
  }
  return out;
}

// What the box holds, run by run: each line break with the look it was
// written in (the block's own format), each fragment with its own.
QVector<TextRun> boxRuns(const QTextEdit& box) {
  // The lambda reads the first font family, truncates the point size to int, and counts any weight
  // of Bold or heavier as bold.
  QVector<TextRun> runs;
  auto look = [](const QTextCharFormat& f, const QString& text) {
    return TextRun{text, f.fontFamilies().toStringList().value(0), int(f.fontPointSize()), f.foreground().color(),
               f.fontWeight() >= QFont::Bold};
  };
  bool first = true;
  for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
    // The break before each block after the first takes that block's own char format. This is the
    // format the break was written in, so a line ending carries the look of the text that wrote
    // it.
    if (!first) runs << look(b.charFormat(), QStringLiteral("\n"));
    first = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) runs << look(it.fragment().charFormat(), it.fragment().text());
  }
  // Merging makes the comparison independent of how QTextDocument happens to split the text into
  // fragments.
  return merged(runs);
}

// kBlue and kBlack are the two colours the summary writes in. kCRLF is the line ending it writes
// with.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QString kCRLF = QStringLiteral("\r\n");
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
// Shorthands for building expected runs: sp(n) gives n blanks, and arial fixes the face to Arial.
TextRun arial(const QString& t, int size, const QColor& c, bool b) { return {t, QStringLiteral("Arial"), size, c, b}; }
// Courier New, or the fixed-pitch face shown in its place.
TextRun courier(const QString& t, int size, const QColor& c, bool b = false) {
  // Using SummaryFixedFace makes the expected face follow the substitution made on this machine.
  return {t, chart::SummaryFixedFace(), size, c, b};
}

class SummaryTest : public ChartTest {
 protected:
  // Tab index 6 is the clinical summary tab. The first switch to it loads the admissions list, as
  // the tests below show.
  frmFinal& summaryOf(const QString& admission) {
    frmFinal& f = open(admission);
    f.tabSSTab1->setCurrentIndex(6);
    return f;
  }
  // The admissions grid. Row 0 is its heading.
  FlexGrid& list() { return *chartWindow().mshflexClin; }
  QStringList column(int c) {
    QStringList out;
    // Reads from row 1 so that the heading is left out.
    for (int r = 1; r < list().Rows(); ++r) out << list().TextMatrix(r, c);
    return out;
  }
  // Labels in lblClinHEad 0 to 8 and 10 are captions; the tests read values from 9 and from 12 to
  // 18.
  QString value(int label) { return chartWindow().lblClinHEad[label]->text(); }
  void pick(int row) {
    // Sets the row first and then emits Click, as a mouse click on that row would.
    list().setRow(row);
    Q_EMIT list().Click();
  }
  QList<core::ReportWindow*> viewers() {
    QList<core::ReportWindow*> found;
    // Only visible ReportWindow top-level widgets count, so a closed viewer that is still alive is
    // not found.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible()) found << v;
    return found;
  }
  QString stored(const QString& sql, const QVariantList& values) {
    // Returns the first field of the first row as VB text, for comparing labels with what the
    // database holds.
    return forms::VbText(conn->Execute(sql, values)->Fields(0).Value());
  }
};

// Checks the tab's static layout before anything is picked: Print starts disabled and SummaryIDNum
// starts empty.
TEST_F(SummaryTest, TheTabIsLaidOutWithPrintDisabled) {
  frmFinal& f = open(QStringLiteral("900101"));
  const QStringList captions = {"PERSONAL INFORMATION", "ADDRESS :",     "BIRTH PLACE :", "NATIONALITY :", "RELIGION :",
                                "CIVIL STATUS :",       "SPOUSE :",      "FATHER :",      "MOTHER :"};
  // Captions 0 to 8 in order; label 10 is the tab's title.
  for (int i = 0; i < captions.size(); ++i) EXPECT_EQ(f.lblClinHEad[i]->text(), captions[i]);
  EXPECT_EQ(f.lblClinHEad[10]->text(), "Clinical Summary");
  EXPECT_EQ(f.lblClinHEad[9]->parentWidget(), f.Frame1);
  EXPECT_EQ(f.mshflexClin->parentWidget(), f.Frame4);
  EXPECT_FALSE(f.Image1->pixmap().isNull());
  EXPECT_EQ(f.cmdClinicalOption[0]->text(), "Refresh");
  EXPECT_EQ(f.cmdClinicalOption[1]->text(), "Print");
  EXPECT_EQ(f.cmdClinical[0]->text(), "&View");
  EXPECT_EQ(f.cmdClinical[1]->text(), "Exit");
  EXPECT_FALSE(f.cmdClinicalOption[1]->isEnabled());
  EXPECT_TRUE(f.cmdClinical[0]->isEnabled());
  // One row, left to right: Print, Refresh, View, Exit.
  f.tabSSTab1->setCurrentIndex(6);
  // The form must be shown at a real size and its events processed before the buttons' x and y are
  // meaningful.
  f.resize(1500, 900);
  f.show();
  QApplication::processEvents();
  const int xs[] = {f.cmdClinicalOption[1]->x(), f.cmdClinicalOption[0]->x(), f.cmdClinical[0]->x(),
                    f.cmdClinical[1]->x()};
  // Sorted x positions put Print, Refresh, View and Exit in that order from left to right. The
  // equal y on the next line puts them on one row.
  EXPECT_TRUE(std::is_sorted(std::begin(xs), std::end(xs)));
  EXPECT_EQ(f.cmdClinical[0]->y(), f.cmdClinicalOption[1]->y());
  EXPECT_EQ(f.SummaryIDNum, "");
}

TEST_F(SummaryTest, TheFirstVisitListsTheAdmissionsAndVisitsNewestFirst) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  // The flag is cleared once the first visit has loaded the list.
  EXPECT_FALSE(modGlobals::ResultTabFirstVisitSummary);
  EXPECT_EQ(list().Cols(), 5);
  EXPECT_EQ(list().FormatString(),
            " |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.");
  // Column 0 is one unit wide and has a blank heading, so it does not show.
  EXPECT_EQ(list().ColWidth(0), 1);
  EXPECT_EQ((QList<int>{list().ColWidth(1), list().ColWidth(2), list().ColWidth(3), list().ColWidth(4)}),
            (QList<int>{2500, 4000, 4000, 1000}));
  // Three admissions and the out-patient visit of patient 900001, each in a row of its own.
  EXPECT_EQ(column(1), (QStringList{"900101", "900203B", "890907", "880314"}));
  EXPECT_EQ(column(4), (QStringList{"RR-01", "ER/OPD", "RR-02", "RR-03"}));
  // Compared with the stored text, so the test does not depend on how dates are formatted.
  const QString admitted = stored(
      QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '890907'"), {});
  EXPECT_EQ(list().TextMatrix(3, 2), admitted);
  // The current admission has no discharge date, so its cell stays empty; the earlier admission's
  // does not.
  EXPECT_EQ(list().TextMatrix(1, 3), "");  // still admitted
  EXPECT_FALSE(list().TextMatrix(3, 3).isEmpty());
  EXPECT_TRUE(list().isEnabled());
  EXPECT_TRUE(f.cmdClinical[0]->isEnabled());
  EXPECT_EQ(f.ProgressBarMeter->value(), 100);
  // Leaving and coming back does not load it again.
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '880314'"));
  f.tabSSTab1->setCurrentIndex(0);
  f.tabSSTab1->setCurrentIndex(6);
  EXPECT_EQ(list().Rows(), 5);
  // Refresh does.
  f.cmdClinicalOption[0]->click();
  EXPECT_EQ(column(1), (QStringList{"900101", "900203B", "890907"}));
}

TEST_F(SummaryTest, StaysBegunAfterTheChartsAdmissionAreLeftOut) {
  // Seen from the visit of 30 days ago: the visit itself and the two earlier
  // admissions, whatever admission the search component held before (here an
  // earlier one; it could be another patient's).
  selectPatient(QStringLiteral("900203B"));
  // The search component is pointed at an earlier admission before the chart opens. The list must
  // still be bounded by the chart's own visit, 900203B.
  core::SharedPatientSearch().ValidateAdmission(QStringLiteral("880314"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& f = chartWindow();
  // Runs the timer handler and then the load by hand, in the order the chart would.
  f.Timer1_Timer();
  chart::LoadClinicalSummary(f);
  // 900101 is later than the visit and is left out; the visit and the two admissions before it
  // stay, newest first.
  EXPECT_EQ(column(1), (QStringList{"900203B", "890907", "880314"}));
  // From an in-patient chart the admission's own date counts.
  forms::Form<frmFinal>::unload();
  summaryOf(QStringLiteral("890907"));
  EXPECT_EQ(column(1), (QStringList{"890907", "880314"}));
  // An empty date leaves none out.
  ado::RecordsetPtr all = chart::ConfinementOf().GetConfinementPeriod(modGlobals::Conn().ConnectionString,
                                                                      QStringLiteral("900001"), QDateTime());
  EXPECT_EQ(all->RecordCount(), 4);
  EXPECT_EQ(all->Fields(QStringLiteral("Admision No.")).Value().toString(), "900101");
}

TEST_F(SummaryTest, OneAdmissionNoneAndAnAdmissionWithoutNumber) {
  frmFinal& f = summaryOf(QStringLiteral("900104"));
  EXPECT_EQ(column(1), (QStringList{"900104"}));
  EXPECT_EQ(column(4), (QStringList{"RR-04"}));

  // A record whose number came back empty keeps its row; the next has its own.
  exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, RoomID) "
                      "VALUES ('', '900004', '2020-01-02 08:00:00', NULL)"));
  exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, RoomID) "
                      "VALUES ('700001', '900004', '2019-01-02 08:00:00', NULL)"));
  f.cmdClinicalOption[0]->click();
  // Rows stay in date order, so the empty-numbered 2020 record sits between 900104 and the 2019
  // one.
  EXPECT_EQ(column(1), (QStringList{"900104", "", "700001"}));
  EXPECT_EQ(column(4), (QStringList{"RR-04", "", ""}));

  // None: the heading and one blank row, the list and View disabled, the personal information filled.
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE HospNum = '900004'"));
  f.cmdClinicalOption[0]->click();
  // Two rows means the heading plus that one blank row.
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_EQ(list().FormatString(),
            " |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.");
  EXPECT_EQ(column(1), (QStringList{""}));
  EXPECT_FALSE(list().isEnabled());
  EXPECT_FALSE(f.cmdClinical[0]->isEnabled());
  // The personal information is filled from the patient record even when there are no admissions.
  EXPECT_EQ(value(9), "9 Del Pilar Street, Port Mira, RIVERSIDE");
}

TEST_F(SummaryTest, PersonalInformationOfAnInPatientAndOfAnOutPatient) {
  // Spouse and father are set and mother is NULL. The test below expects the NULL to show as an
  // empty label.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET SpouseName = 'MARIA DELA CRUZ', FatherName = 'JOSE DELA "
                      "CRUZ', MotherName = NULL WHERE HospNum = '900001'"));
  summaryOf(QStringLiteral("900101"));
  // The address label is street, city and province joined by ", ".
  EXPECT_EQ(value(9), stored(QStringLiteral("SELECT Street || ', ' || City || ', ' || Province "
                                            "FROM PATIENT_DATA..tbMaster WHERE HospNum = '900001'"),
                             {}));
  EXPECT_EQ(value(12), "Port Mira");
  EXPECT_FALSE(value(13).isEmpty());
  EXPECT_FALSE(value(14).isEmpty());
  // Civil status shows the description from the lookup table, not the 'M' code.
  EXPECT_EQ(value(15), stored(QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoCivilStatus "
                                             "WHERE CivilStatusID = 'M'"),
                              {}));
  EXPECT_EQ(value(16), "MARIA DELA CRUZ");
  EXPECT_EQ(value(17), "JOSE DELA CRUZ");
  EXPECT_EQ(value(18), "");

  forms::Form<frmFinal>::unload();
  summaryOf(QStringLiteral("900202B"));
  EXPECT_EQ(value(9), "5 Aguinaldo Street, Port Mira, RIVERSIDE");
  EXPECT_EQ(column(1), (QStringList{"900202B"}));
  EXPECT_EQ(column(4), (QStringList{"ER/OPD"}));
}

TEST_F(SummaryTest, PrintFollowsPicksRefreshesAndPrints) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  QPushButton* print = f.cmdClinicalOption[1];
  // Print stays disabled until a row is picked.
  EXPECT_FALSE(print->isEnabled());
  pick(3);
  EXPECT_TRUE(print->isEnabled());
  // Picking row 3 makes its admission the one Print will use.
  EXPECT_EQ(f.SummaryIDNum, "890907");
  f.cmdClinicalOption[0]->click();  // Refresh
  // Refresh disables Print again but keeps the last picked admission in SummaryIDNum.
  EXPECT_FALSE(print->isEnabled());
  EXPECT_EQ(f.SummaryIDNum, "890907");
  pick(4);
  EXPECT_TRUE(print->isEnabled());
  print->click();
  // Printed, the admission stays hers: Print prints it again.
  EXPECT_TRUE(print->isEnabled());
  // After printing, the picked row stays highlighted and Print stays enabled, so a second click
  // prints the same admission.
  EXPECT_EQ(testsupport::HighlightedRows(list()), QList<int>{4});
  ASSERT_EQ(viewers().size(), 1);
  // The report's first parameter is the admission number of the picked row.
  EXPECT_EQ(viewers()[0]->report()->ParameterFields()[0].value.toString(), "880314");
  closeViewers();
  print->click();
  ASSERT_EQ(viewers().size(), 1);
  EXPECT_EQ(viewers()[0]->report()->ParameterFields()[0].value.toString(), "880314");

  // A print that fails is told and leaves Print as it was.
  closeViewers();
  pick(2);
  // Pointing the program folder at a missing path makes the report file impossible to find.
  modGlobals::SetProgramFolder(QStringLiteral("/nonexistent"));
  // The scripted message box must mention the report file. It is answered with OK.
  script().expectMessageContaining(QStringLiteral("Clinical_Summary.RPT"), QStringLiteral("Notification"),
                                   forms::vbOK);
  print->click();
  EXPECT_TRUE(script().verifyDone());
  // The failed print leaves Print enabled and opens no viewer.
  EXPECT_TRUE(print->isEnabled());
  EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(SummaryTest, PrintAndViewClinicalSummaryShowTheReport) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  pick(4);
  f.cmdClinicalOption[1]->click();
  auto shown = viewers();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->windowTitle(), "Clinical Summary");
  EXPECT_FALSE(shown[0]->isModal());
  EXPECT_FALSE(shown[0]->CRViewer1->groupTreeVisible());
  report::ReportPtr rpt = shown[0]->report();
  // The report is looked up under the program folder's Reports directory.
  EXPECT_TRUE(rpt->path().endsWith(QLatin1String("Reports/Clinical_Summary.RPT"))) << rpt->path().toStdString();
  QStringList params;
  for (const report::ParameterField& p : rpt->ParameterFields()) params << p.value.toString();
  // The parameters are the admission number followed by the hospital address.
  EXPECT_EQ(params, (QStringList{"880314", modGlobals::HospitalAddress}));
  const QString printed = rpt->renderText();
  for (const char* part :
       {"SAINT ELSEWHERE GENERAL HOSPITAL", "Admission Number: 880314", "URETEROLITHIASIS, RIGHT", "Medications",
        "TORADOL 30 MG/ML AMPULE", "30 MG IV EVERY 8 HOURS", "Xray Examinations", "KUB PLAIN FILM",
        "Right ureteral calculus at the level of L3-L4.", "Ultrasound Examinations", "CT-Scan Examinations",
        "Obstructing 7 mm right proximal ureteral calculus."})
    EXPECT_TRUE(printed.contains(QLatin1String(part))) << part << "\n" << printed.toStdString();
  // RTF control words such as \par must not leak into the printed text.
  EXPECT_FALSE(printed.contains(QLatin1String("\\par")));
  // The printed text holds only the chosen admission's data; PNEUMONIA belongs to 890907.
  EXPECT_FALSE(printed.contains(QLatin1String("PNEUMONIA")));  // another admission's
  // RRS_REPORT_PDF_DIR=<folder> writes the print as a PDF there, to look at.
  if (const QString folder = qEnvironmentVariable("RRS_REPORT_PDF_DIR"); !folder.isEmpty())
    rpt->renderPdf(folder + QStringLiteral("/Clinical_Summary_880314.pdf"));

  // View Clinical Summary: the chart's own admission, whatever is picked; no button changes.
  closeViewers();
  // Row 3 is picked before switching to tab 5. View Clinical Summary must ignore the pick and
  // still show 900101.
  pick(3);
  f.tabSSTab1->setCurrentIndex(5);
  f.cmdViewSummary->click();
  shown = viewers();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->windowTitle(), "Clinical Summary");
  EXPECT_EQ(shown[0]->report()->ParameterFields()[0].value.toString(), "900101");
  // That button changes neither Print's state nor SummaryIDNum.
  EXPECT_TRUE(f.cmdClinicalOption[1]->isEnabled());
  EXPECT_EQ(f.SummaryIDNum, "890907");
}

// Her keys in the list of admissions: the arrows choose one (drawn chosen),
// and Enter shows its summary as View does; Enter where she has chosen none
// only chooses the line her keys are on and shows nothing. Tab takes her on
// into the summary, its caret on show, and on to Print.
TEST_F(SummaryTest, EnterOnTheChosenAdmissionShowsItsSummaryAsViewDoes) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  // The window must be active for focus and key events to reach the list.
  f.activateWindow();
  QTableView* view = list().view();
  view->setFocus(Qt::TabFocusReason);
  // Enter with no admission chosen only highlights row 1 and leaves the box empty.
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(f.rtbClinical->toPlainText().isEmpty()) << "no admission chosen";
  EXPECT_EQ(testsupport::HighlightedRows(list()), QList<int>{1});
  // Two presses of Down move the chosen line from row 1 to row 3.
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(testsupport::HighlightedRows(list()), QList<int>{3});
  QTest::keyClick(view, Qt::Key_Return);
  const QString byEnter = f.rtbClinical->toPlainText();
  EXPECT_TRUE(byEnter.contains(QStringLiteral("Admission Number"))) << byEnter.toStdString();
  EXPECT_EQ(testsupport::HighlightedRows(list()), QList<int>{3});
  // Showing the summary leaves the focus on the list.
  EXPECT_EQ(QApplication::focusWidget(), view);
  // On to the summary to read it, its caret showing where her keys are, and on to Print.
  QTest::keyClick(view, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), f.rtbClinical);
  // The summary box must draw its focus, so the caret is visible once Tab reaches it.
  EXPECT_TRUE(testsupport::DrawsItsFocus(*f.rtbClinical));
  QTest::keyClick(f.rtbClinical, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.cmdClinicalOption[1]);
  // Clearing the box and clicking View must rebuild exactly the text that Enter gave.
  f.rtbClinical->clear();
  f.cmdClinical[0]->click();
  EXPECT_EQ(f.rtbClinical->toPlainText(), byEnter);
}

// --- The summary document --------------------------------------------------------------------

class SummaryDocumentTest : public SummaryTest {
 protected:
  // Admission 900104 (ANA VILLANUEVA SANTOS) with a medicine requested and
  // issued, one issued without a date, an X-ray result and a CT result with
  // an empty interpretation; no ultrasound.
  void stateRows() {
    // Item 000105 is issued with quantity 3 and a date. The expected document lists only this
    // dated issue.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                        "TransDate, TransType) VALUES ('PH1', '900104', '000105', '20', 3, '2026-04-02 09:15:00', '')"));
    // Item 000101 is issued with a NULL TransDate. No medicine line is expected for it.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                        "TransDate, TransType) VALUES ('PH2', '900104', '000101', '20', 2, NULL, '')"));
    // The nurse request supplies the dosage that is shown beside 000105.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, Dosage, "
                        "RequestDate) VALUES ('RQ1', '900104', 'PH', '000105', '50 MG IV EVERY 6 HOURS', "
                        "'2026-04-02 08:00:00')"));
    // The X-ray interpretation is stored as RTF. It is expected as plain "IMPRESSION:" and "Normal
    // chest." on two lines.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, HospNum, ExamName, TransDate, "
                        "ResultDate, Released, Interpretation) VALUES ('X1', '900104', '900004', 'CHEST PA', "
                        "'2026-04-02 08:00:00', '2026-04-02 10:30:00', 1, "
                        "'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b IMPRESSION:\\b0\\par Normal chest.\\par}')"));
    // The CT result has an empty interpretation. It is expected to leave only blank lines under
    // its heading line.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbCTResult (Requestnum, IDNum, HospNum, ExamName, TransDate, "
                        "ResultDate, Released, Interpretation) VALUES ('C1', '900104', '900004', 'CT SCAN, HEAD', "
                        "'2026-04-03 08:00:00', '2026-04-03 09:00:00', 1, '')"));
  }

  // The demo hospital: a name of 32 characters (24 blanks) and an address of
  // 31 (40 less 15.5 goes to the even 24).
  QVector<TextRun> headerRuns() {
    // The name is 32 characters, so (80 - 32) / 2 gives 24 blanks.
    EXPECT_EQ(modGlobals::HospitalName, "SAINT ELSEWHERE GENERAL HOSPITAL");
    EXPECT_EQ(modGlobals::HospitalAddress, "100 Riverside Avenue, Port Mira");
    return {arial(kCRLF, 14, kBlue, false),
            courier(sp(24) + "SAINT ELSEWHERE GENERAL HOSPITAL" + kCRLF, 10, kBlack),
            courier(sp(24) + "100 Riverside Avenue, Port Mira" + kCRLF, 10, kBlack),
            {sp(62) + "Clinical Summary" + kCRLF, "Monotype Corsiva", 14, kBlue, false},
            arial(kCRLF, 14, kBlue, false)};
  }
};

TEST_F(SummaryDocumentTest, AnInPatientAdmissionRunByRun) {
  // startLog records the statements sent, so the medicines call can be checked at the end.
  startLog();
  stateRows();
  frmFinal& f = summaryOf(QStringLiteral("900104"));
  f.cmdClinical[0]->click();
  const PatientSearchComponent& search = core::SharedPatientSearch();
  // These values are read back from the search component after View, so the expectations follow
  // whatever it loaded for 900104.
  const QString birth = forms::VbText(search.Admission.Patient.BirthDate);
  const QString civil = search.Admission.Patient.CivilStatus.Description;
  const QString age = search.Admission.Age;
  const QString attending = search.Admission.AttendingDoctor1.CompleteName;
  const QString admitting = search.Admission.AdmittingDoctor.CompleteName;
  ASSERT_FALSE(attending.isEmpty());

  QVector<TextRun> expected = headerRuns();
  // In the particulars, labels are written in blue and values in black, both in the fixed face at
  // size 10.
  auto label = [](const QString& t) { return courier(t, 10, kBlue); };
  auto value = [](const QString& t) { return courier(t, 10, kBlack); };
  // The name values take 16 characters, a blank plus 15. Age and civil status are padded to 10, so
  // the third column starts at one place on every line.
  expected << label("Lastname   :") << value(" SANTOS         ") << label(" Age         :")
           << value(" " + chart::PadText(age, 10, 1)) << label(" Admission Number :") << value(" 900104" + kCRLF);
  expected << label("Firstname  :") << value(" ANA            ") << label(" Sex         :") << value(" Female    ")
           << label(" Hospital Number  :") << value(" 900004" + kCRLF);
  expected << label("Middlename :") << value(" VILLANUEVA     ") << label(" Civil Status:")
           << value(" " + chart::PadText(civil, 10, 1)) << label(" Room/Ward Number :") << value(" RR-04" + kCRLF);
  expected << label("Birthdate  :") << value(" " + birth + kCRLF);
  // A rule of 57 underscores in black Arial ends the particulars.
  expected << arial(QString(57, '_') + kCRLF, 14, kBlack, false) << arial(kCRLF, 14, kBlue, false);
  const QString in = forms::Format(list().TextMatrix(1, 2), QStringLiteral("mm/dd/yyyy"));
  const QString out = forms::Format(list().TextMatrix(1, 3), QStringLiteral("mm/dd/yyyy"));
  // A ten-character date shows that the mm/dd/yyyy format applied.
  ASSERT_EQ(in.size(), 10);
  const std::pair<const char*, QString> stay[] = {
      {"Date Admitted        :", in},          {"Date Discharged      :", out},
      {"Attending Physician  :", attending},   {"Admitting Doctor     :", admitting},
      {"Admitting Diagnosis  :", "UTERINE MYOMA"}, {"Chief Complaints     :", "ABDOMINAL PAIN"},
      {"Final Diagnosis      :", "UTERINE MYOMA"},
  };
  // Each stay caption is bold blue in the fixed face. Its value follows in Arial 8 after five
  // blanks.
  for (const auto& [caption, v] : stay)
    expected << courier(caption, 10, kBlue, true) << arial(sp(5) + v + kCRLF, 8, kBlack, false);
  expected << arial(kCRLF, 14, kBlue, true);
  // The heading and the rows share their column widths. "Rx Date" plus 7 blanks and 3 more gives
  // 24, and "04/02/2026 09:15 AM" plus 2 and 3 gives 24, so the brand name starts at column 24 on
  // both. The name takes 45 plus 5, and the dosage 25 plus 5.
  expected << arial("Medications :" + kCRLF, 10, kBlue, true)
           << courier(sp(7) + "Rx Date       " + sp(3) + "Brand Name" + sp(35) + sp(5) + "Dosage" + sp(19) + sp(5) +
                          "Qty  ",
                      8, kBlack)
           << arial(kCRLF, 10, kBlue, true)
           << courier("04/02/2026 09:15 AM" + sp(2) + sp(3) + chart::PadText("DOLOTRAM 50 MG/ML AMPULE", 45, 1) +
                          sp(5) + chart::PadText("50 MG IV EVERY 6 HOURS", 25, 1) + sp(5) + "3    " + sp(2) + kCRLF,
                      8, kBlack)
           << arial(kCRLF, 14, kBlue, true);
  // The exam line gives the name and the result date in the default date text, with its seconds.
  expected << arial("Xray Examinations :" + kCRLF, 10, kBlue, true)
           << arial(sp(10) + "CHEST PA 4/2/2026 10:30:00 AM" + kCRLF, 8, kBlue, false)
           << arial("IMPRESSION:\nNormal chest." + kCRLF, 8, kBlack, false) << arial(kCRLF, 8, kBlack, false);
  expected << arial(kCRLF, 14, kBlue, true);  // the X-ray section's close
  expected << arial(kCRLF, 14, kBlue, true);  // the ultrasound section's, without records
  // The CT section has its heading and exam line; the empty interpretation leaves two blank runs.
  expected << arial("CT-Scan Examinations :" + kCRLF, 10, kBlue, true)
           << arial(sp(10) + "CT SCAN, HEAD 4/3/2026 9:00:00 AM" + kCRLF, 8, kBlue, false)
           << arial(kCRLF, 8, kBlack, false) << arial(kCRLF, 8, kBlack, false);
  // Both sides are merged, so only the text and the look of each run are compared.
  EXPECT_EQ(boxRuns(*f.rtbClinical), merged(expected));

  // The fixed-width face carries its hint; the statement before the medicines went out.
  QTextCursor at(f.rtbClinical->document());
  // QTextCursor::charFormat reads the character before the cursor, so the +1 makes it read the "L"
  // of Lastname.
  at.setPosition(f.rtbClinical->toPlainText().indexOf(QLatin1String("Lastname")) + 1);
  EXPECT_TRUE(at.charFormat().fontFixedPitch());
  // The medicines come from the STATION..Nurse_GetPostedMedicines call, which the log must show
  // with the admission number.
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..Nurse_GetPostedMedicines '900104'")));

  // A second View gives the same document.
  const QString first = f.rtbClinical->toHtml();
  f.cmdClinical[0]->click();
  EXPECT_EQ(f.rtbClinical->toHtml(), first);
}

// Where the character at `index` of a block starts, in the document's pixels.
qreal xAt(const QTextBlock& block, int index) {
  // The call matters only for its side effect. It forces the block to be laid out, since an unlaid
  // block has no lines to measure.
  block.document()->documentLayout()->blockBoundingRect(block);  // laid out
  const QTextLayout* layout = block.layout();
  // The block's position plus the x of the cursor within its line gives a position in document
  // coordinates.
  return layout->position().x() + layout->lineForTextPosition(index).cursorToX(index);
}

TEST_F(SummaryDocumentTest, EveryPaddedLineIsInTheFixedPitchFaceAndTheMedicinesLineUpUnderTheirHeadings) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  pick(4);  // 880314: six medicines, dated on days and at hours of one and two digits
  f.cmdClinical[0]->click();
  QTextDocument& doc = *f.rtbClinical->document();
  // Lines are trimmed before matching because centred lines start with blanks. A line that is not
  // found records a failure and returns an invalid block.
  auto blockStarting = [&](const QString& start) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      if (b.text().trimmed().startsWith(start)) return b;
    ADD_FAILURE() << "no line starts with " << start.toStdString();
    return QTextBlock();
  };

  // The medicines as the results component gives them, and their lines.
  const QTextBlock heading = blockStarting(QStringLiteral("Rx Date"));
  ASSERT_TRUE(heading.isValid());
  QList<QTextBlock> rows;
  // The medicine rows run from the line after the heading up to the first empty line.
  for (QTextBlock b = heading.next(); b.isValid() && !b.text().isEmpty(); b = b.next()) rows << b;
  // Kind "1" returns the records the medicine lines are built from, in the same order, so they can
  // be walked side by side.
  ado::RecordsetPtr medicines = chart::ConfinementResultsOf().GetConfinementResults(
      modGlobals::Conn().ConnectionString, QStringLiteral("880314"), QStringLiteral("1"));
  ASSERT_EQ(rows.size(), medicines->RecordCount());
  // At least four rows make the alignment checks below meaningful across several dates.
  ASSERT_GE(rows.size(), 4);

  // Every line padded to columns or centred by blanks is in one fixed-pitch face.
  QList<QTextBlock> padded = {blockStarting(modGlobals::HospitalName),
                              blockStarting(modGlobals::HospitalAddress),
                              blockStarting(QStringLiteral("Lastname")),
                              blockStarting(QStringLiteral("Firstname")),
                              blockStarting(QStringLiteral("Middlename")),
                              blockStarting(QStringLiteral("Birthdate")),
                              heading};
  padded << rows;
  for (const QTextBlock& b : padded) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat look = it.fragment().charFormat();
      SCOPED_TRACE(it.fragment().text().toStdString());
      // Each fragment must use exactly the one family, and that face must really draw at a fixed
      // pitch.
      EXPECT_EQ(look.fontFamilies().toStringList(), QStringList{chart::SummaryFixedFace()});
      EXPECT_TRUE(showsFixedPitch(look.font()));
    }
  }

  // Each medicine's name, dosage and quantity start where their headings do;
  // "Rx Date" stands over the date.
  const QString text = heading.text();
  const qreal rxDate = xAt(heading, int(text.indexOf(QLatin1String("Rx Date"))));
  const qreal brand = xAt(heading, int(text.indexOf(QLatin1String("Brand Name"))));
  const qreal dosage = xAt(heading, int(text.indexOf(QLatin1String("Dosage"))));
  const qreal qty = xAt(heading, int(text.indexOf(QLatin1String("Qty"))));
  QSet<int> dateLengths;
  for (const QTextBlock& row : rows) {
    const QString line = row.text();
    SCOPED_TRACE(line.toStdString());
    // The dates' plain text differs in length, for example days and hours of one and two digits.
    // Lining up therefore depends on the padding.
    dateLengths << int(forms::VbText(medicines->Fields(QStringLiteral("Transdate")).Value()).size());
    const QString date =
        forms::Format(medicines->Fields(QStringLiteral("Transdate")).Value(), QStringLiteral("mm/dd/yyyy hh:mm AM/PM"));
    ASSERT_TRUE(line.startsWith(date));
    EXPECT_LE(xAt(row, 0), rxDate);
    // The formatted date must reach at least the end of "Rx Date", which is seven characters from
    // where the heading starts.
    EXPECT_GE(xAt(row, int(date.size())), xAt(heading, int(text.indexOf(QLatin1String("Rx Date")) + 7)));
    auto value = [&](const char* field) { return forms::VbText(medicines->Fields(QLatin1String(field)).Value()); };
    const QString drug = value("Drug Name"), dose = value("Dosage");
    const int name = int(line.indexOf(drug));
    ASSERT_GT(name, 0);
    int end = name + int(drug.size());
    // A medicine without a dosage has no dosage column to check, so the quantity is then searched
    // for right after the name.
    if (!dose.isEmpty()) {
      const int given = int(line.indexOf(dose, end));
      ASSERT_GT(given, name);
      // A tolerance of half a pixel allows for rounding in the layout.
      EXPECT_NEAR(xAt(row, given), dosage, 0.5);
      end = given + int(dose.size());
    }
    const int count = int(line.indexOf(value("Quantity"), end));
    ASSERT_GT(count, name);
    EXPECT_NEAR(xAt(row, name), brand, 0.5);
    EXPECT_NEAR(xAt(row, count), qty, 0.5);
    // Moves to the next record, keeping the records in step with the rows.
    medicines->MoveNext();
  }
  EXPECT_GE(dateLengths.size(), 2);  // the rows' dates as plain text differ in length

  // The particulars' second and third columns start at one place on each line.
  const QTextBlock lines[] = {blockStarting(QStringLiteral("Lastname")), blockStarting(QStringLiteral("Firstname")),
                              blockStarting(QStringLiteral("Middlename"))};
  const char* second[] = {"Age ", "Sex ", "Civil Status:"};
  const char* third[] = {"Admission Number", "Hospital Number", "Room/Ward Number"};
  // Firstname and Middlename are compared with the Lastname line, which is used as the reference.
  for (int i = 1; i < 3; ++i) {
    EXPECT_NEAR(xAt(lines[i], int(lines[i].text().indexOf(QLatin1String(second[i])))),
                xAt(lines[0], int(lines[0].text().indexOf(QLatin1String(second[0])))), 0.5);
    EXPECT_NEAR(xAt(lines[i], int(lines[i].text().indexOf(QLatin1String(third[i])))),
                xAt(lines[0], int(lines[0].text().indexOf(QLatin1String(third[0])))), 0.5);
  }
}

TEST_F(SummaryDocumentTest, AnOutPatientVisitAndAnAdmissionNotFound) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  // Row 2 is the out-patient visit 900203B.
  pick(2);  // the visit 900203B
  f.cmdClinical[0]->click();
  const QString text = f.rtbClinical->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Admission Number : 900203B\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Room/Ward Number : ER/OPD\n")));
  // A visit with no admitting doctor or diagnosis still prints the caption, followed only by its
  // five blanks.
  EXPECT_TRUE(text.contains(QStringLiteral("Admitting Doctor     :     \n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Admitting Diagnosis  :     \n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Chief Complaints     :     PRE-OPERATIVE WORK-UP\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Lastname   : DELA CRUZ")));
  // The patient search component is back on the chart's admission.
  EXPECT_EQ(core::SharedPatientSearch().Admission.IDNumber, "900101");

  // An admission the look-up cannot find: the heading and the sections only.
  list().setTextMatrix(2, 1, QStringLiteral("123456"));
  pick(2);
  f.cmdClinical[0]->click();
  QVector<TextRun> expected = headerRuns();
  // Only the header and the closing runs of the sections follow; no particulars or stay lines
  // appear.
  expected << arial(kCRLF, 10, kBlue, true) << arial(kCRLF, 14, kBlue, true)  // medicines, none
           << arial(kCRLF, 14, kBlue, true) << arial(kCRLF, 14, kBlue, true);  // X-ray, ultrasound
  EXPECT_EQ(boxRuns(*f.rtbClinical), merged(expected));
}

TEST_F(SummaryDocumentTest, AnEarlierAdmissionShowsItsOwnStayAndTheChartKeepsItsAdmission) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  pick(3);  // 890907
  f.cmdClinical[0]->click();
  const QString text = f.rtbClinical->toPlainText();
  // The earlier admission's own number, diagnosis, medicine and X-ray finding are shown.
  EXPECT_TRUE(text.contains(QStringLiteral("Admission Number : 890907\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK, RESOLVED")));
  EXPECT_TRUE(text.contains(QStringLiteral("ZINACEF 750 MG VIAL")));
  EXPECT_TRUE(text.contains(QStringLiteral("Right lower lobe pneumonia with a small parapneumonic effusion.")));
  EXPECT_FALSE(text.contains(QStringLiteral("\\par")));
  // A diagnosis of 880314 must not appear in 890907's summary.
  EXPECT_FALSE(text.contains(QStringLiteral("URETEROLITHIASIS")));
  EXPECT_EQ(core::SharedPatientSearch().Admission.IDNumber, "900101");
}

TEST_F(SummaryDocumentTest, AnOutPatientChartGetsItsOwnVisitBackAfterAView) {
  frmFinal& f = summaryOf(QStringLiteral("900203B"));
  ASSERT_EQ(column(1), (QStringList{"900203B", "890907", "880314"}));
  pick(2);
  f.cmdClinical[0]->click();
  const PatientSearchComponent& search = core::SharedPatientSearch();
  // For an out-patient chart, the out-patient class must get its own visit back after the view.
  EXPECT_EQ(search.PatientClass.clsOutPatient.IDNumber, "900203B");
  EXPECT_TRUE(f.rtbClinical->toPlainText().contains(QStringLiteral("Admission Number : 890907")));
}

TEST_F(SummaryDocumentTest, AFailingViewIsToldAndTheChartKeepsItsAdmission) {
  frmFinal& f = summaryOf(QStringLiteral("900101"));
  pick(3);
  // Terminating the results component makes the next View fail with the message scripted below.
  chart::ConfinementResultsOf().Class_Terminate();
  script().expectMessageContaining(QStringLiteral("The confinement results component has been terminated."),
                                   QStringLiteral("Notification"), forms::vbOK);
  f.cmdClinical[0]->click();
  EXPECT_TRUE(script().verifyDone());
  // Even after the failure, the search component is back on 900101.
  EXPECT_EQ(core::SharedPatientSearch().Admission.IDNumber, "900101");
  // The tab stays usable.
  modGlobals::ConfinementResults.reset();
  f.cmdClinical[0]->click();
  EXPECT_TRUE(f.rtbClinical->toPlainText().contains(QStringLiteral("CT-Scan Examinations :")));
}

TEST_F(SummaryTest, TheComponentsRefuseAnUnknownKind) {
  open(QStringLiteral("900101"));
  // Kind "5" is refused with an ado::Error.
  EXPECT_THROW(chart::ConfinementResultsOf().GetConfinementResults(modGlobals::Conn().ConnectionString,
                                                                    QStringLiteral("900101"), QStringLiteral("5")),
               ado::Error);
  // Kind "4" returns the CT examinations; 880314 has exactly one.
  ado::RecordsetPtr ct = chart::ConfinementResultsOf().GetConfinementResults(
      modGlobals::Conn().ConnectionString, QStringLiteral("880314"), QStringLiteral("4"));
  ASSERT_EQ(ct->RecordCount(), 1);
  EXPECT_EQ(ct->Fields(QStringLiteral("Examination")).Value().toString(), "CT STONOGRAM (PLAIN)");
}

}  // namespace
}  // namespace summary_test

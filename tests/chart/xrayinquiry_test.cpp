// The radiology examination inquiry window (frmXray) per inquiry type, and the
// main window's three openers of it.

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "chart/results/frmXray.h"
#include "chart_fixture.h"
#include "platform/controls/flexgrid.h"
#include "shell/mdiOrMenu.h"

namespace xrayinquiry_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

// Fixture that empties the X-ray, ultrasound and CT result tables, seeds a fixed set of released
// results, and makes patient 900001 the current patient before each test.
class XrayInquiryTest : public ChartTest {
 protected:
  // Each table is emptied before seeding, so every test starts from the same rows whatever earlier
  // tests inserted.
  void SetUp() override {
    ChartTest::SetUp();
    for (const char* t : {"RADIOLOGY..tbXRResult", "RADIOLOGY..tbUlResult", "RADIOLOGY..tbCTResult"})
      exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Two admissions of patient 900001 (900101 and an older one), one of patient 900005.
    exec(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate) VALUES "
                       "('800101', '900001', '2025-01-10 08:00:00')"));
    // X1 is stored as rich text; the first test expects only its plain words, "FINDINGS: No
    // fracture.", in the grid.
    add("RADIOLOGY..tbXRResult", "X1", "800101", "900001", "SKULL AP AND LATERAL", "2025-01-10 09:00:00",
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b FINDINGS:\\b0\\par No fracture.\\par}");
    add("RADIOLOGY..tbXRResult", "X2", "900101", "900001", "CHEST PA", "2026-05-03 10:30:00", "Clear lungs.");
    // X3 belongs to patient 900005, so the X-ray list for 900001 must not include it; only X2 and
    // X1 are expected.
    add("RADIOLOGY..tbXRResult", "X3", "900105", "900005", "ANKLE AP", "2026-05-03 11:30:00", "Fracture.");
    add("RADIOLOGY..tbUlResult", "U1", "900101", "900001", "WHOLE ABDOMEN ULTRASOUND", "2026-05-02 10:00:00",
        "Post-cholecystectomy state.");
    add("RADIOLOGY..tbCTResult", "C1", "900101", "900001", "CT SCAN, HEAD (PLAIN)", "2026-05-01 10:00:00", "No bleed.");
    // load() queries for this patient; tests that need another patient overwrite it before calling
    // load().
    modGlobals::HospNum = QStringLiteral("900001");
  }
  // ResultDate gets the same value as TransDate, and every row is released with radiologist R0001.
  // Row values are bound as parameters, while the table name is formatted into the text.
  void add(const char* table, const char* request, const char* admission, const char* patient, const char* exam,
           const char* resulted, const char* interpretation) {
    exec(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamName, TransDate, ResultDate, RadiologistID, "
                        "Released, Interpretation) VALUES (?, ?, ?, ?, ?, ?, 'R0001', 1, ?)")
             .arg(QLatin1String(table)),
         {QLatin1String(request), QLatin1String(admission), QLatin1String(patient), QLatin1String(exam),
          QLatin1String(resulted), QLatin1String(resulted), QLatin1String(interpretation)});
  }
  // Sets the inquiry type before instance() because the window picks its query from it while
  // loading. Unloading and flushing first make instance() build a new window that runs that query
  // again, and clearing the log leaves statements() holding only this load's queries.
  frmXray& load(const QString& type) {
    modGlobals::InquiryType = type;
    forms::Form<frmXray>::unload();
    forms::FlushUnloaded();
    clearLog();
    return forms::Form<frmXray>::instance();
  }
  // Starts at row 1 to skip the header row. A grid with only its header gives an empty list.
  static QStringList column(const FlexGrid& g, int c) {
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, c);
    return out;
  }
  // The row must be set before Click is emitted, because the handler shows the interpretation of
  // the current row.
  void click(frmXray& w, int row) {
    w.mshflexXray->setRow(row);
    Q_EMIT w.mshflexXray->Click();
  }
};

// X2 (2026) comes before X1 (2025), so X1 is row 2, which the checks after the loop read.
TEST_F(XrayInquiryTest, EachTypeListsThePatientsReleasedExaminationsNewestFirst) {
  startLog();
  struct Case {
    const char* type;
    const char* statement;
    QStringList requests;
  } cases[] = {
      {"XR", "Nurse_GetXray '900001'", {"X2", "X1"}},
      {"US", "Nurse_GetUltra '900001'", {"U1"}},
      {"CT", "Nurse_GetCT '900001'", {"C1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    frmXray& w = load(QLatin1String(c.type));
    EXPECT_EQ(statements(), QStringList{QLatin1String(c.statement)});
    FlexGrid& g = *w.mshflexXray;
    EXPECT_EQ(g.Cols(), 9);
    EXPECT_EQ(column(g, 1), c.requests);
    EXPECT_EQ(g.TextMatrix(0, 1), "TRANS. NO");
    EXPECT_EQ(g.TextMatrix(0, 8), "Interpretation");
    QList<int> widths;
    for (int col = 0; col < 9; ++col) widths << g.ColWidth(col);
    // Column 0 is 1 wide, so it is effectively hidden.
    EXPECT_EQ(widths, (QList<int>{1, 1001, 3001, 2001, 2001, 1501, 1501, 1501, 1501}));
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
    EXPECT_EQ(w.fraXrayList->title(), "List of Examinations with Results");
    EXPECT_EQ(w.fraXray->title(), "INTERPRETATIONS");
  }
  // The words of a rich-text report, never its codes.
  frmXray& w = load(QStringLiteral("XR"));
  EXPECT_EQ(w.mshflexXray->TextMatrix(2, 8), "FINDINGS: No fracture.");
  EXPECT_EQ(w.mshflexXray->TextMatrix(2, 2), "SKULL AP AND LATERAL");
  EXPECT_EQ(w.mshflexXray->TextMatrix(2, 5), "VILLAR");
}

// Clicking row 2 (X1) and then row 1 (X2) shows that each click replaces the text instead of
// adding to it.
TEST_F(XrayInquiryTest, AClickShowsTheInterpretationAndEnablesPrintWhichStaysEnabled) {
  startLog();
  frmXray& w = load(QStringLiteral("XR"));
  click(w, 2);
  EXPECT_EQ(w.txtXrayInterp->toPlainText(), "FINDINGS: No fracture.");
  EXPECT_TRUE(w.cmdOption[0]->isEnabled());
  click(w, 1);
  EXPECT_EQ(w.txtXrayInterp->toPlainText(), "Clear lungs.");
  // "&Print" does nothing; "&Exit" unloads.
  clearLog();
  w.cmdOption[0]->click();
  EXPECT_TRUE(statements().isEmpty());
  EXPECT_TRUE(forms::Form<frmXray>::isLoaded());
  EXPECT_TRUE(w.cmdOption[0]->isEnabled());
  w.cmdOption[1]->click();
  EXPECT_FALSE(forms::Form<frmXray>::isLoaded());
}

// Patient 900003 has no seeded rows, so the grid keeps only its header row, and clicking row 0
// leaves Print disabled.
TEST_F(XrayInquiryTest, APatientWithoutExaminationsGetsAnEmptyListAndAClickDoesNothing) {
  startLog();
  modGlobals::HospNum = QStringLiteral("900003");
  frmXray& w = load(QStringLiteral("CT"));
  EXPECT_EQ(statements(), QStringList{QStringLiteral("Nurse_GetCT '900003'")});
  EXPECT_EQ(w.mshflexXray->Rows(), 1);
  click(w, 0);
  EXPECT_TRUE(w.txtXrayInterp->toPlainText().isEmpty());
  EXPECT_FALSE(w.cmdOption[0]->isEnabled());
}

// The type match is case-sensitive, so "xr" is treated like an unknown type. The grid keeps one
// blank data row, and a click on it still clears leftover text and enables Print.
TEST_F(XrayInquiryTest, AnotherTypeRunsNothingAndKeepsTwoBlankRows) {
  startLog();
  for (const char* type : {"", "xr", "LB"}) {
    SCOPED_TRACE(type);
    frmXray& w = load(QLatin1String(type));
    EXPECT_TRUE(statements().isEmpty());
    EXPECT_EQ(w.mshflexXray->Rows(), 2);
    EXPECT_EQ(w.mshflexXray->Cols(), 9);
    EXPECT_EQ(w.mshflexXray->TextMatrix(1, 8), "");
    w.txtXrayInterp->setPlainText(QStringLiteral("left over"));
    click(w, 1);
    EXPECT_TRUE(w.txtXrayInterp->toPlainText().isEmpty());
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
  }
}

// The apostrophe is doubled inside the quoted literal, so the patient number reaches the procedure
// as one string.
TEST_F(XrayInquiryTest, APatientNumberWithAnApostropheStaysData) {
  startLog();
  modGlobals::HospNum = QStringLiteral("9000'01");
  load(QStringLiteral("US"));
  EXPECT_EQ(statements(), QStringList{QStringLiteral("Nurse_GetUltra '9000''01'")});
}

// The modal hook runs while the window is shown. Clicking Exit inside the hook ends the modal
// call, so the opener returns and the window is already unloaded.
TEST_F(XrayInquiryTest, TheMainWindowsOpenersSetTheTypeAndCaptionAndShowItModally) {
  struct Case {
    void (mdiOrMenu::*opener)();
    const char* type;
    const char* caption;
    const char* first;
  } cases[] = {
      {&mdiOrMenu::mnuXrayInquiry_Click, "XR", "Xray Examination Inquiry", "X2"},
      {&mdiOrMenu::mnuUltrasoundInquiry_Click, "US", "Ultrasound Examination Inquiry", "U1"},
      {&mdiOrMenu::mnuCTInquiry_Click, "CT", "Ct-Scan Examination Inquiry", "C1"},
  };
  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    bool shown = false;
    script().onModal(QStringLiteral("frmXray"), [&](QWidget& window) {
      auto& w = static_cast<frmXray&>(window);
      shown = true;
      EXPECT_EQ(modGlobals::InquiryType, QLatin1String(c.type));
      EXPECT_EQ(w.windowTitle(), QLatin1String(c.caption));
      EXPECT_EQ(w.parentWidget(), nullptr);
      EXPECT_EQ(w.mshflexXray->TextMatrix(1, 1), QLatin1String(c.first));
      w.cmdOption[1]->click();
    });
    (main.*c.opener)();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(forms::Form<frmXray>::isLoaded());
  }
  forms::Form<mdiOrMenu>::unload();
}

}  // namespace

}  // namespace xrayinquiry_test

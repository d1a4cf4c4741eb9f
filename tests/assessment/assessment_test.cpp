// The cash and clinical assessment windows opened from the chart: what the
// opener hands over, the two grid layouts, the row routines, the status
// lists, the frame's buttons.

#include <QLineEdit>
#include <QPushButton>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "charges/charges_fixture.h"

namespace assessment_test {
namespace {

using charges::ChargeEntryGrid;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;

const QString kCash = QStringLiteral("900103");       // on cash basis for the recovery room
const QString kOutPatient = QStringLiteral("300001B");  // an out-patient visit
// The exact question the cash window asks before it unloads with lines in its grid; the message
// script compares text, title, icon and answer, so tests that pass this constant depend on its
// wording.
const QString kLeave = QStringLiteral("Are you sure to leave Cash Assessment?");

// Fixture for the two assessment windows on top of the charge fixture: it opens charts, scripts
// message boxes and gives direct access to the windows' grids.
class AssessmentTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    // Runs on every test after the base setup, so the chart's openers can load both window types.
    assessment::RegisterWindows();
  }

  template <class W>
  W* loaded() {
    // Yields the instance of W currently loaded, or null once it has been unloaded and flushed;
    // the tests compare these pointers to tell whether an opener kept a window or replaced it.
    return forms::Form<W>::loaded();
  }
  frmCashAssessment& openCash(const QString& admission) {
    // The cash window is opened through the chart of the admission and then fetched as the loaded
    // instance, not taken from the opener.
    chart::OpenCashAssessment(open(admission));
    frmCashAssessment* w = loaded<frmCashAssessment>();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  frmAssessmentClinical& openClinical(const QString& admission) {
    // The clinical window is reached through the chart's next-patient handler, called with the
    // argument 10.
    chart::cmdNextPatient_Click(open(admission), 10);
    frmAssessmentClinical* w = loaded<frmAssessmentClinical>();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  static QStringList column(controls::FlexGrid& g, int c) {
    QStringList cells;
    // Row 0 is the header and is skipped, so a grid with Rows() == 3 yields two cells.
    for (int r = 1; r < g.Rows(); ++r) cells << g.TextMatrix(r, c);
    return cells;
  }
  // A complete line written straight into the cells of `row`.
  static void fill(ChargeEntryGrid& e, int row, const QString& dept, const QString& code, const QString& price) {
    e.SetCell(row, col::Dept, dept);
    e.SetCell(row, col::Code, code);
    // The description is derived from the code, so each line filled with a different code also
    // reads differently.
    e.SetCell(row, col::Description, QStringLiteral("ITEM ") + code);
    e.SetCell(row, col::Quantity, QStringLiteral("1"));
    e.SetCell(row, col::UnitPrice, price);
    // The amount is the price because the quantity written is always 1.
    e.SetCell(row, col::Amount, price);
  }
};

TEST_F(AssessmentTest, TheOpenersHandOverTheAdmissionAndShowTheWindows) {
  modGlobals::Guarantor = QStringLiteral("PERSONAL");
  frmCashAssessment& cash = openCash(kCash);
  EXPECT_TRUE(cash.isVisible());
  EXPECT_EQ(cash.windowTitle(), QStringLiteral("Cash Assessment Entry"));
  EXPECT_EQ(cash.lblDeptCode->text(), QStringLiteral("RR"));
  EXPECT_EQ(cash.txtId->text(), kCash);
  // The department list of the window must hold at least one entry once the cash window is shown.
  EXPECT_GT(cash.lvwDepartments->ListItemCount(), 0);
  EXPECT_EQ(cash.Patient.IDNum, kCash);
  EXPECT_EQ(cash.fraList->title(), QStringLiteral("List of Cash Assessment Entered"));
  modGlobals::Guarantor = QStringLiteral("SOMEONE ELSE");
  // The window's patient record is not tied to the global: changing the global after opening
  // leaves the window's guarantor as it was.
  EXPECT_NE(cash.Patient.Guarantor, QStringLiteral("SOMEONE ELSE"));

  // Both windows can be open together for the same admission.
  frmAssessmentClinical& clinical = openClinical(kCash);
  EXPECT_TRUE(clinical.isVisible());
  EXPECT_EQ(clinical.windowTitle(), QStringLiteral("Assessment Entry For Clinical Department"));
  EXPECT_EQ(clinical.fraList->title(), QStringLiteral("List of Charges Entered"));
  EXPECT_EQ(clinical.txtId->text(), kCash);
  // The clinical window opens with its CDF button disabled.
  EXPECT_FALSE(clinical.cmdCDF->isEnabled());
}

TEST_F(AssessmentTest, AnotherAdmissionUnloadsTheWindowAfterTheCashQuestion) {
  frmCashAssessment* first = &openCash(kCash);
  first->Entry().SetCell(1, col::Dept, QStringLiteral("RR"));
  // No keeps the first window loaded and still showing the first admission.
  script().expectMessage(kLeave, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  chart::OpenCashAssessment(open(kOutPatient));
  EXPECT_EQ(loaded<frmCashAssessment>(), first);
  EXPECT_EQ(first->txtId->text(), kCash);

  script().expectMessage(kLeave, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  chart::OpenCashAssessment(open(kOutPatient));
  // Unloading only completes at the flush, so loaded() is read after it to get the window opened
  // for the new admission.
  forms::FlushUnloaded();
  frmCashAssessment* second = loaded<frmCashAssessment>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->txtId->text(), kOutPatient);
  EXPECT_EQ(second->Patient.IDNum, kOutPatient);
  // The replacement window starts with an empty grid.
  EXPECT_FALSE(second->HasEntries());

  // The clinical window asks its own question before its lines go.
  frmAssessmentClinical& clinical = openClinical(kCash);
  clinical.Entry().SetCell(1, col::Dept, QStringLiteral("LB"));
  script().expectMessage(QStringLiteral("Are you sure to leave Clinical Assessment?"), QStringLiteral("Confirmation"),
                         vbQuestion, vbYes);
  chart::cmdNextPatient_Click(open(kOutPatient), 10);
  forms::FlushUnloaded();
  EXPECT_EQ(loaded<frmAssessmentClinical>()->txtId->text(), kOutPatient);
  EXPECT_FALSE(loaded<frmAssessmentClinical>()->HasEntries());
}

TEST_F(AssessmentTest, BothLayoutsWithAmountsShownAndHidden) {
  for (bool shown : {true, false}) {
    // The windows are unloaded and flushed on each pass so they are built again and lay out their
    // grids under the new amounts setting.
    showAmounts(shown);
    forms::Form<frmCashAssessment>::unload();
    forms::Form<frmAssessmentClinical>::unload();
    forms::FlushUnloaded();
    frmCashAssessment& cash = openCash(kCash);
    frmAssessmentClinical& clinical = openClinical(kCash);
    for (assessment::AssessmentFrame* w : {static_cast<assessment::AssessmentFrame*>(&cash),
                                           static_cast<assessment::AssessmentFrame*>(&clinical)}) {
      controls::FlexGrid& g = *w->mshflexEntry;
      // The clinical entry grid has two more columns than the cash one (17 against 15).
      EXPECT_EQ(g.Cols(), w == &cash ? 15 : 17);
      EXPECT_EQ(g.Rows(), 2);
      // Row numbers are written with a leading space, so the first line reads " 1".
      EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral(" 1"));
      EXPECT_EQ(g.ColWidth(col::Quantity), 1000);
      EXPECT_EQ(g.ColWidth(col::Description), 4000);
      // Price and amount columns are hidden by a width of 0 when amounts are not shown.
      EXPECT_EQ(g.ColWidth(col::UnitPrice), shown ? 1000 : 0);
      EXPECT_EQ(g.ColWidth(col::Amount), shown ? 1000 : 0);
      // Columns 7 to 10 are kept at width 1, and every column from 11 to the end at width 0.
      for (int c = 7; c <= 10; ++c) EXPECT_EQ(g.ColWidth(c), 1) << c;
      for (int c = 11; c < g.Cols(); ++c) EXPECT_EQ(g.ColWidth(c), 0) << c;
      EXPECT_EQ(g.Row(), 1);
      EXPECT_EQ(g.Col(), col::Dept);
      // The list and the "no assessment" message are never both active: either the list is enabled
      // or the message is shown, not both.
      EXPECT_FALSE(w->mshflexList->isEnabled() && w->txtMessage->isVisible());
      // List column 5 follows the same amounts setting as the entry grid.
      EXPECT_EQ(w->mshflexList->ColWidth(5), shown ? 3000 : 0);
    }
    EXPECT_EQ(cash.lblMessage->text(), QStringLiteral("Enter Department Code."));
    EXPECT_EQ(clinical.lblMessage->text(),
              QStringLiteral("Type the Department Code.(See Department Codes for the list)"));
    // The clinical list has 13 columns, one more than the cash list, with its column 12 at width
    // 4000.
    EXPECT_EQ(clinical.mshflexList->Cols(), 13);
    EXPECT_EQ(clinical.mshflexList->ColWidth(12), 4000);
  }
}

TEST_F(AssessmentTest, EditableCellsByDepartmentAndSetting) {
  struct Case {
    bool editAmount;
    const char* dept;
    int column;
    bool editable;
  };
  // Code is editable only once a department is set; description never; unit price only for MD or
  // when amounts may be edited; amount not even then; quantity always.
  const Case cases[] = {
      {false, "RR", col::Code, true},      {false, "", col::Code, false},      {false, "RR", col::Description, false},
      {false, "RR", col::UnitPrice, false}, {false, "MD", col::UnitPrice, true}, {true, "RR", col::UnitPrice, true},
      {false, "RR", col::Amount, false},   {true, "MD", col::Amount, false},   {false, "RR", col::Quantity, true},
  };
  for (const Case& k : cases) {
    // The second argument of showAmounts decides whether amounts may be edited, and the window is
    // rebuilt after each change.
    showAmounts(true, k.editAmount);
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
    ChargeEntryGrid& e = openCash(kCash).Entry();
    // The department is written first because whether a cell is editable depends on it.
    e.SetCell(1, col::Dept, QString::fromLatin1(k.dept));
    e.SetCell(1, col::Description, QStringLiteral("SOMETHING"));
    EXPECT_EQ(e.IsEditableCell(1, k.column), k.editable) << k.dept << " " << k.column << " " << k.editAmount;
  }
}

TEST_F(AssessmentTest, TheCapOnLines) {
  for (int cap : {0, 2}) {
    // A cap of 0 means no limit: three lines leave Rows() at 5, header plus four numbered rows,
    // the fourth empty; with a cap of 2 the grid stops at Rows() == 3 and no empty row is added.
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AssessmentMaxItems = ?"), {cap});
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
    frmCashAssessment& w = openCash(kCash);
    ChargeEntryGrid& e = w.Entry();
    for (int line = 1; line <= 3; ++line) {
      // Always the last row, which is the empty line left by the previous LeaveCell; under the cap
      // of 2 the third pass writes into row 2 again instead of a new row.
      const int row = w.mshflexEntry->Rows() - 1;
      fill(e, row, QStringLiteral("RR"), QStringLiteral("RR0%1").arg(line), QStringLiteral("100"));
      w.mshflexEntry->setCurrentCell(row, col::Quantity);
      // Leaving the quantity cell of a complete line is what appends the next empty line.
      e.LeaveCell();
    }
    if (cap == 0) {
      EXPECT_EQ(w.mshflexEntry->Rows(), 5);
      EXPECT_EQ(column(*w.mshflexEntry, 0), (QStringList{" 1", " 2", " 3", " 4"}));
    } else {
      EXPECT_EQ(w.mshflexEntry->Rows(), 3) << "two lines at most";
    }
  }
}

TEST_F(AssessmentTest, CompleteRowCashAndClinical) {
  frmCashAssessment& cash = openCash(kCash);
  frmAssessmentClinical& clinical = openClinical(kCash);
  struct Case {
    const char* price;
    bool cash;
    bool clinical;
  };
  // A price of "100" completes the line in both windows; "0" and a lone space complete only a
  // clinical line; an empty price completes neither.
  const Case cases[] = {{"100", true, true}, {"0", false, true}, {" ", false, true}, {"", false, false}};
  for (const Case& k : cases) {
    fill(cash.Entry(), 1, QStringLiteral("RR"), QStringLiteral("RR01"), QString::fromLatin1(k.price));
    fill(clinical.Entry(), 1, QStringLiteral("LB"), QStringLiteral("CBC"), QString::fromLatin1(k.price));
    // Both grids hold the same price in row 1, so any difference between the two results comes
    // from the window's own rule.
    EXPECT_EQ(cash.Entry().CompleteRow(1), k.cash) << k.price;
    EXPECT_EQ(clinical.Entry().CompleteRow(1), k.clinical) << k.price;
  }
  // A specimen code in column 15 makes no package line of a clinical line.
  clinical.Entry().SetCell(1, assessment::clinical_col::Specimen, QStringLiteral("BLD"));
  // The specimen cell was just written, and the clinical line it sits on is not then treated as a
  // package line.
  EXPECT_FALSE(clinical.Entry().IsPackageRow(1));
}

TEST_F(AssessmentTest, RowRoutines) {
  frmCashAssessment& w = openCash(kCash);
  ChargeEntryGrid& e = w.Entry();
  controls::FlexGrid& g = *w.mshflexEntry;
  fill(e, 1, QStringLiteral("RR"), QStringLiteral("RR01"), QStringLiteral("100"));
  // AddRow on a complete line appends an empty one; two complete lines bring Rows() to 4.
  e.AddRow(1);
  fill(e, 2, QStringLiteral("CS"), QStringLiteral("CS01"), QStringLiteral("100"));
  e.AddRow(2);
  EXPECT_EQ(g.Rows(), 4);
  // An incomplete last line blocks adding.
  e.AddRow(1);
  EXPECT_EQ(g.Rows(), 4);

  // Check_Department: exact, untrimmed, never blank.
  EXPECT_TRUE(e.Check_Department(QStringLiteral("RR")));
  EXPECT_FALSE(e.Check_Department(QStringLiteral("rr")));
  EXPECT_FALSE(e.Check_Department(QStringLiteral(" RR")));
  EXPECT_FALSE(e.Check_Department(QStringLiteral("   ")));

  // Check_Code: another line of the same department, never the last line.
  e.SetCell(3, col::Dept, QStringLiteral("RR"));
  g.setCurrentCell(3, col::Code);
  EXPECT_TRUE(e.Check_Code(QStringLiteral(" RR01 ")));
  EXPECT_FALSE(e.Check_Code(QStringLiteral("CS01"))) << "another department";
  e.SetCell(3, col::Code, QStringLiteral("RR09"));
  g.setCurrentCell(1, col::Code);
  // RR09 exists only on the last line, which the search skips.
  EXPECT_FALSE(e.Check_Code(QStringLiteral("RR09"))) << "on the last line";

  // QualifiedRow: blanks are nothing.
  EXPECT_TRUE(e.QualifiedRow(1));
  e.SetCell(3, col::Dept, QStringLiteral(" "));
  e.SetCell(3, col::Code, QString());
  EXPECT_FALSE(e.QualifiedRow(3));
}

TEST_F(AssessmentTest, F3OnTheFirstAMiddleAndTheLastLine) {
  frmCashAssessment& w = openCash(kCash);
  ChargeEntryGrid& e = w.Entry();
  controls::FlexGrid& g = *w.mshflexEntry;
  // Three complete lines plus the empty one give Rows() == 5.
  for (int r = 1; r <= 3; ++r) {
    fill(e, r, QStringLiteral("RR"), QStringLiteral("RR0%1").arg(r), QStringLiteral("100"));
    e.AddRow(r);
  }
  ASSERT_EQ(g.Rows(), 5);
  g.setCurrentCell(2, col::Dept);
  forms::SendKeys(QStringLiteral("{F3}"), w.txtEntry);
  EXPECT_EQ(column(g, 0), (QStringList{" 1", " 3", " 4"}));
  EXPECT_EQ(column(g, col::Code), (QStringList{"RR01", "RR03", ""}));
  g.setCurrentCell(3, col::Dept);
  forms::SendKeys(QStringLiteral("{F3}"), w.txtEntry);
  // F3 on the empty last line removes that row as well, leaving only the two filled lines.
  EXPECT_EQ(column(g, col::Code), (QStringList{"RR01", "RR03"}));
  // Leaving the complete last line adds an empty one behind it again.
  g.setCurrentCell(1, col::Dept);
  forms::SendKeys(QStringLiteral("{F3}"), w.txtEntry);
  EXPECT_EQ(column(g, 0).first(), QString()) << "line 1 emptied, its number too";
  EXPECT_EQ(column(g, col::Code), (QStringList{"", "RR03", ""}));
}

TEST_F(AssessmentTest, IgnoreLeavesOneEmptyLineInBothWindows) {
  frmCashAssessment& cash = openCash(kCash);
  frmAssessmentClinical& clinical = openClinical(kCash);
  for (assessment::AssessmentFrame* w : {static_cast<assessment::AssessmentFrame*>(&cash),
                                         static_cast<assessment::AssessmentFrame*>(&clinical)}) {
    for (int r = 1; r <= 3; ++r) {
      fill(w->Entry(), r, QStringLiteral("RR"), QStringLiteral("RR0%1").arg(r), QStringLiteral("100"));
      w->Entry().AddRow(r);
    }
    // Ignore (Command1(1)) clears every line in either window and leaves one empty, unnumbered
    // row.
    w->Command1(1)->click();
    EXPECT_EQ(w->mshflexEntry->Rows(), 2);
    EXPECT_FALSE(w->HasEntries());
    EXPECT_EQ(w->mshflexEntry->TextMatrix(1, 0), QString());
  }
}

TEST_F(AssessmentTest, DeleteWithEachWindowsTexts) {
  frmCashAssessment& cash = openCash(kCash);
  frmAssessmentClinical& clinical = openClinical(kCash);
  struct Texts {
    assessment::AssessmentFrame* w;
    const char* empty;
    const char* question;
    const char* title;
  };
  const Texts texts[] = {
      {&cash, "Row cannot be deleted because there are no entries yet.", "Are you sure to delete the request?",
       "MESSAGE"},
      {&clinical, "Row can not be deleted because there are no entries yet.", "Are you sure to delete this item?",
       "Confirmation"}};
  for (const Texts& t : texts) {
    ChargeEntryGrid& e = t.w->Entry();
    controls::FlexGrid& g = *t.w->mshflexEntry;
    script().expectMessage(QString::fromLatin1(t.empty), QStringLiteral("Notification"), forms::vbInformation,
                           forms::vbOK);
    t.w->Command1(4)->click();
    for (int r = 1; r <= 2; ++r) {
      fill(e, r, QStringLiteral("RR"), QStringLiteral("RR0%1").arg(r), QStringLiteral("100"));
      e.AddRow(r);
    }
    g.setCurrentCell(1, col::Dept);
    script().expectMessage(QString::fromLatin1(t.question), QString::fromLatin1(t.title), vbQuestion, vbNo);
    t.w->Command1(4)->click();
    // No to the delete question keeps both lines and the empty row.
    EXPECT_EQ(g.Rows(), 4);
    g.setCurrentCell(1, col::Dept);
    script().expectMessage(QString::fromLatin1(t.question), QString::fromLatin1(t.title), vbQuestion, vbYes);
    t.w->Command1(4)->click();
    // After the deletion the remaining lines are renumbered without the leading space, unlike the
    // numbers the grid writes when it adds a line.
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2"})) << "renumbered without the blank";
    EXPECT_EQ(column(g, col::Code), (QStringList{"RR02", ""}));
    // The in-cell editor is hidden after a deletion.
    EXPECT_FALSE(t.w->txtEntry->isVisible());
  }
}

TEST_F(AssessmentTest, StatusListsWithOpenGivenAndRevokedLinesAndWithNone) {
  startLog();
  frmCashAssessment& cash = openCash(kCash);
  controls::FlexGrid& list = *cash.mshflexList;
  EXPECT_TRUE(list.isEnabled());
  EXPECT_FALSE(cash.txtMessage->isVisible());
  EXPECT_EQ(list.Cols(), 12);
  // The cash list for this admission shows four lines, two of them under the same number; column
  // 11 holds each line's status.
  EXPECT_EQ(column(list, 6), (QStringList{"RR5004", "RR5004", "RR5005", "RR5006"}));
  EXPECT_EQ(column(list, 11), (QStringList{"Given", "Given", "REVOKED", "Pending"}));
  EXPECT_EQ(list.TextMatrix(1, 7), QStringLiteral("RR"));
  EXPECT_EQ(list.Row(), 1);
  // The Revoke button is visible within the cash window when it has listed lines.
  EXPECT_TRUE(cash.cmdOption(1)->isVisibleTo(&cash));
  EXPECT_TRUE(scalar(QStringLiteral("SELECT AssessNum FROM STATION..tbRRChargeSlip")).toInt() > 5008);

  // Clinical lines stay off the cash list, cash lines off the clinical one.
  frmAssessmentClinical& clinical = openClinical(kCash);
  // The cash lines of this admission are not shown by the clinical window, which disables its list
  // and shows its message instead.
  EXPECT_FALSE(clinical.mshflexList->isEnabled());
  EXPECT_TRUE(clinical.txtMessage->isVisibleTo(&clinical));
  EXPECT_EQ(clinical.txtMessage->text(), QStringLiteral("No Assessment Entered"));

  frmAssessmentClinical& other = openClinical(QStringLiteral("900101"));
  EXPECT_TRUE(other.mshflexList->isEnabled());
  EXPECT_EQ(column(*other.mshflexList, 11), (QStringList{"Given", "Pending", "REVOKED"}));
  EXPECT_EQ(other.mshflexList->TextMatrix(1, 12), QStringLiteral("Pre-operative clearance"));
  const QStringList log = statements().filter(QStringLiteral("sp_Nurse_Clinical_AssessmentStatus"));
  ASSERT_FALSE(log.isEmpty());
  // The last status call names the admission and the station RR as its arguments.
  EXPECT_TRUE(log.last().contains(QStringLiteral("'900101','RR'"))) << log.last().toStdString();

  // Refresh reads the server again.
  exec(QStringLiteral("DELETE FROM STATION..tbRRAssessment WHERE IDNum = ?"), {kCash});
  cash.Command1(3)->click();
  EXPECT_FALSE(list.isEnabled());
  EXPECT_TRUE(cash.txtMessage->isVisibleTo(&cash));
}

TEST_F(AssessmentTest, TheListClickArmsReprintBySetting) {
  for (bool print : {true, false}) {
    setHospital(QStringLiteral("IsPrintChargeSlip"), print ? 1 : 0);
    frmCashAssessment& w = openCash(kCash);
    // Reprint and Revoke stay disabled until a list row is clicked.
    EXPECT_FALSE(w.cmdOption(0)->isEnabled());
    EXPECT_FALSE(w.cmdOption(1)->isEnabled());
    Q_EMIT w.mshflexList->Click();
    // The click enables Reprint only where the hospital prints charge slips; Revoke comes on
    // either way.
    EXPECT_EQ(w.cmdOption(0)->isEnabled(), print);
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(AssessmentTest, BothExits) {
  frmCashAssessment& cash = openCash(kCash);
  script().expectMessage(kLeave, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  // Exit (Command1(2)) asks the same leave question as the openers; No keeps the window loaded
  // through the flush.
  cash.Command1(2)->click();
  forms::FlushUnloaded();
  ASSERT_NE(loaded<frmCashAssessment>(), nullptr);
  script().expectMessage(kLeave, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  cash.Command1(2)->click();
  forms::FlushUnloaded();
  EXPECT_EQ(loaded<frmCashAssessment>(), nullptr);

  // The clinical window asks only while lines would go with it.
  const QString leaveClinical = QStringLiteral("Are you sure to leave Clinical Assessment?");
  frmAssessmentClinical& clinical = openClinical(kCash);
  clinical.Entry().SetCell(1, col::Dept, QStringLiteral("LB"));
  script().expectMessage(leaveClinical, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  clinical.Command1(2)->click();
  forms::FlushUnloaded();
  ASSERT_NE(loaded<frmAssessmentClinical>(), nullptr) << "No keeps the window and its line";
  EXPECT_EQ(clinical.mshflexEntry->TextMatrix(1, col::Dept), QStringLiteral("LB"));
  script().expectMessage(leaveClinical, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  clinical.Command1(2)->click();
  forms::FlushUnloaded();
  EXPECT_EQ(loaded<frmAssessmentClinical>(), nullptr);

  frmAssessmentClinical& empty = openClinical(kCash);
  ASSERT_FALSE(empty.HasEntries());
  // With an empty grid the clinical window unloads at once; any message would fail the script,
  // since none is expected.
  empty.Command1(2)->click();
  forms::FlushUnloaded();
  EXPECT_EQ(loaded<frmAssessmentClinical>(), nullptr) << "no question without lines";
}

}  // namespace
}  // namespace assessment_test

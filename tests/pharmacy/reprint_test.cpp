// The request form reprint: the admission's transactions of one department
// and the items of the one clicked, the selection message, a cancelled
// validation, and the duplicate copy of the transaction on screen.

#include "core/frmReportMedicationsheet.h"
#include "pharmacy/frmRequestReprint.h"
#include "pharmacy_fixture.h"
#include "platform/report/reportview.h"
#include "support/chosenlines.h"

#include <QDir>
#include <QGroupBox>
#include <QTableView>
#include <QTest>

namespace reprint_test {
namespace {

using pharmacytest::PharmacyTest;

// Fixture for the reprint window: it opens the window over a patient chart, reads grid rows,
// clicks a transaction the way the window's own handler sees it, and captures the modal report the
// Reprint button raises.
class ReprintTest : public PharmacyTest {
 protected:
  // The reprint window is loaded against the chart that the base fixture opened, so it is unloaded
  // before the base teardown runs.
  void TearDown() override {
    forms::Form<frmRequestReprint>::unload();
    PharmacyTest::TearDown();
  }
  // RevenueID is set before Load because the department decides which transactions Load lists. The
  // log is cleared afterwards, so statement checks see only what follows the opening.
  frmRequestReprint& openReprint(const QString& revenue, const QString& admission = QStringLiteral("900102")) {
    chartWindow = &open(admission);
    frmRequestReprint& w = forms::Form<frmRequestReprint>::instance();
    w.RevenueID = revenue;
    // Load builds the transaction list from the chart window, which the duplicate's patient values
    // are later compared against.
    w.Load(*chartWindow);
    w.show();
    clearLog();
    return w;
  }
  // Dereferences without a check, so call it only while a reprint window is loaded, that is, after
  // openReprint.
  frmRequestReprint& w() { return *forms::Form<frmRequestReprint>::loaded(); }
  // Starts at column 1 because column 0 of both grids has width 0. For the five-column list this
  // gives date, nurse, count and transaction, and the tests drop the date with mid(1).
  static QStringList rowOf(const controls::FlexGrid& g, int r) {
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  // Setting the current cell alone loads no items, so the click handler is called explicitly.
  // Moving the cell without this does not change what is printed.
  void click(int row) {
    w().mshPerTransaction->setCurrentCell(row, 1);
    w().mshPerTransaction_Click();
  }
  // The duplicate as the report window shows it: its caption and values.
  void captureForm(QString& caption, QVariantList& values) {
    // Registered before the print click because the report window is modal. Closing it is what
    // lets the click return.
    script().onModal(QStringLiteral("frmReportMedicationsheet"), [&caption, &values](QWidget& widget) {
      auto& v = static_cast<frmReportMedicationsheet&>(widget);
      caption = v.windowTitle();
      auto report = v.CRViewer1->report();
      // Parameters are collected in report order; the test checks them by index, 0 to 12.
      for (const auto& p : report->ParameterFields()) values << p.value;
      // Rendering to a file makes the report actually use the captured parameters, not just hold
      // them.
      report->renderPdf(QDir::temp().filePath(QStringLiteral("PHCSRequestDuplicate.pdf")));
      v.close();
    });
  }
};

TEST_F(ReprintTest, BothListsInEachDepartment) {
  startLog();
  frmRequestReprint& r = openReprint(QStringLiteral("PH"));
  EXPECT_EQ(r.windowTitle(), QStringLiteral("REQUEST FORM REPRINTING"));
  EXPECT_EQ(r.fraPerTransaction->title(), QStringLiteral("List of Requests (per transaction)"));
  EXPECT_EQ(r.fraDetailed->title(), QStringLiteral("Detailed list"));
  EXPECT_EQ(r.cmdPrint->text(), QStringLiteral("&Reprint"));
  EXPECT_EQ(r.cmdClose->text(), QStringLiteral("&Close"));
  const controls::FlexGrid& list = *r.mshPerTransaction;
  // One header row plus the two PH transactions of admission 900102.
  ASSERT_EQ(list.Rows(), 3);
  ASSERT_EQ(list.Cols(), 5);
  // Columns 0 and 4 are hidden; column 4 holds the transaction number that rowOf still returns
  // last.
  const int listWidths[] = {0, 4000, 4000, 1200, 0};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(list.ColWidth(c), listWidths[c]) << c;
  EXPECT_EQ(list.TextMatrix(0, 1).trimmed(), QStringLiteral("Date/Time Requested"));
  // Newest first, with the nurse who requested and the number of items.
  EXPECT_EQ(rowOf(list, 1).mid(1), (QStringList{"AQUINO, ROSARIO LOPEZ", "1", "TDEMO0002"}));
  EXPECT_EQ(rowOf(list, 2).mid(1), (QStringList{"NAVARRO, CLARISSA DIAZ", "2", "TDEMO0001"}));
  EXPECT_TRUE(list.TextMatrix(1, 1).contains(QLatin1Char('/')));
  const controls::FlexGrid& details = *r.mshDetailed;
  // Before any click the item grid holds a single blank data row, not zero rows.
  EXPECT_EQ(details.Rows(), 2);
  EXPECT_EQ(details.TextMatrix(1, 1), QString());
  // Row 2 is the older transaction, TDEMO0001, with its two items.
  click(2);
  ASSERT_EQ(details.Rows(), 3);
  EXPECT_EQ(rowOf(details, 1), (QStringList{"000101", "BIOGESIC 500 MG TABLET", "TID", "9", "AFTER MEALS"}));
  EXPECT_EQ(rowOf(details, 2), (QStringList{"000104", "TORADOL 30 MG/ML AMPULE", "Q8H", "3", ""}));
  const int phWidths[] = {0, 1000, 5000, 1300, 1500, 2000};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(details.ColWidth(c), phWidths[c]) << c;
  // The load's own list query was cleared by openReprint, so the only call logged is the item
  // query for TDEMO0001.
  EXPECT_EQ(statements().filter(QStringLiteral("GetRequestByRevenueID")),
            QStringList{QStringLiteral("STATION..GetRequestByRevenueID 'PH','900102', 0,'TDEMO0001'")});
  forms::Form<frmRequestReprint>::unload();

  frmRequestReprint& s = openReprint(QStringLiteral("CS"));
  ASSERT_EQ(s.mshPerTransaction->Rows(), 3);
  EXPECT_EQ(s.mshPerTransaction->TextMatrix(1, 4), QStringLiteral("TDEMO0004"));
  EXPECT_EQ(s.mshPerTransaction->TextMatrix(2, 3), QStringLiteral("3"));
  click(2);
  EXPECT_EQ(s.mshDetailed->Rows(), 4);
  // For CS the third item column has width 0, which is why the SURGICAL GLOVES row carries an
  // empty string in that place.
  EXPECT_EQ(s.mshDetailed->ColWidth(3), 0);
  EXPECT_EQ(rowOf(*s.mshDetailed, 3), (QStringList{"000508", "SURGICAL GLOVES STERILE, SIZE 7.5", "", "4", "FOR DRESSING"}));
}

TEST_F(ReprintTest, NothingToReprintUntilATransactionIsShown) {
  startLog();
  // An admission without requests: an empty list, and the selection message.
  frmRequestReprint& r = openReprint(QStringLiteral("CS"), QStringLiteral("900103"));
  // With no requests the list still shows one blank data row.
  EXPECT_EQ(r.mshPerTransaction->Rows(), 2);
  EXPECT_EQ(r.mshPerTransaction->TextMatrix(1, 1), QString());
  // The message is scripted before the click because the box is modal.
  expect(QStringLiteral("Please select request transaction to reprint."), forms::vbInformation);
  r.cmdPrint->click();
  // A click on the empty row shows nothing either.
  click(1);
  expect(QStringLiteral("Please select request transaction to reprint."), forms::vbInformation);
  r.cmdPrint->click();
  script().verifyDone();
  // A click on the blank row sends no item query for this admission.
  EXPECT_TRUE(statements().filter(QStringLiteral("GetRequestByRevenueID 'CS','900103', 0")).isEmpty());
  forms::Form<frmRequestReprint>::unload();

  // A transaction whose lines are gone empties the items shown before.
  frmRequestReprint& p = openReprint(QStringLiteral("PH"));
  click(1);
  EXPECT_EQ(p.mshDetailed->TextMatrix(1, 1), QStringLiteral("000108"));
  // Removes the item lines of TDEMO0001, which sits in row 2 of the PH list.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE TransNum = 'TDEMO0001'"));
  click(2);
  EXPECT_EQ(p.mshDetailed->TextMatrix(1, 1), QString());
  // After the emptied transaction nothing counts as shown, so Reprint falls back to the selection
  // message.
  EXPECT_EQ(p.ShownTransaction(), QString());
  expect(QStringLiteral("Please select request transaction to reprint."), forms::vbInformation);
  p.cmdPrint->click();
  script().verifyDone();
}

TEST_F(ReprintTest, ACancelledValidationPrintsNothing) {
  startLog();
  frmRequestReprint& r = openReprint(QStringLiteral("PH"));
  click(2);
  clearLog();
  // An empty validation result stands for the nurse cancelling the validation prompt.
  validatedBy(QString());
  r.cmdPrint->click();
  script().verifyDone();
  EXPECT_EQ(r.mshDetailed->TextMatrix(1, 1), QStringLiteral("000101"));
  EXPECT_EQ(r.mshPerTransaction->Rows(), 3);
  // Unlike a completed print, a cancelled one does not re-read the list, and the items stay on
  // screen.
  EXPECT_TRUE(statements().filter(QStringLiteral("GetRequestByRevenueID")).isEmpty());
}

TEST_F(ReprintTest, TheDuplicateIsTheTransactionOnScreen) {
  startLog();
  struct Case {
    const char* revenue;
    int clicked;
    const char* transaction;
    const char* caption;
  };
  for (const Case& c : {Case{"PH", 2, "TDEMO0001", "PHARMACY REQUEST FORM"},
                        Case{"CS", 2, "TDEMO0003", "CENTRAL SUPPLIES REQUEST FORM"}}) {
    SCOPED_TRACE(c.revenue);
    frmRequestReprint& r = openReprint(QString::fromLatin1(c.revenue));
    click(c.clicked);
    // The list's current row moved without a click: the items on screen are still printed.
    r.mshPerTransaction->setCurrentCell(1, 1);
    clearLog();
    // Validation as user 1001; this id reappears as parameter 10 of the duplicate.
    validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
    QString caption;
    QVariantList values;
    captureForm(caption, values);
    r.cmdPrint->click();
    script().verifyDone();
    EXPECT_EQ(caption, QString::fromLatin1(c.caption));
    // Thirteen parameters; index 11 is checked only as true.
    ASSERT_EQ(values.size(), 13);
    EXPECT_EQ(values[0].toString(), QStringLiteral("DUPLICATE COPY"));
    EXPECT_EQ(values[1].toString(), chartWindow->txtPatient->text());
    EXPECT_EQ(values[2].toString(), chartWindow->txtPno->text());
    EXPECT_EQ(values[3].toString(), chartWindow->txtAge->text() + QLatin1Char('/') + chartWindow->txtSex->text());
    EXPECT_EQ(values[4].toString(), QString());
    EXPECT_EQ(values[5].toString(), chartWindow->txtPxAccount->text());
    EXPECT_EQ(values[6].toString(), chartWindow->txtRoom->text());
    EXPECT_EQ(values[7].toString(), modGlobals::ValidatedUserName);
    EXPECT_EQ(values[8].toString(), QString::fromLatin1(c.revenue));
    EXPECT_EQ(values[9].toString(), QStringLiteral("900102"));
    EXPECT_EQ(values[10].toString(), QStringLiteral("1001"));
    EXPECT_TRUE(values[11].toBool());
    EXPECT_EQ(values[12].toString(), QString::fromLatin1(c.transaction));
    // The list is read again and no items are shown until the next click.
    EXPECT_EQ(statements().filter(QStringLiteral("GetRequestByRevenueID")).size(), 1);
    EXPECT_EQ(r.mshPerTransaction->Rows(), 3);
    EXPECT_EQ(r.mshDetailed->TextMatrix(1, 1), QString());
    forms::Form<frmRequestReprint>::unload();
  }
}

TEST_F(ReprintTest, TheMenuOpensItOnItsDepartment) {
  frmFinal& chart = open(QStringLiteral("900102"));
  QString title;
  int rows = 0;
  // The window opens modally from the menu entry, so it is inspected and closed inside the
  // handler.
  script().onModal(QStringLiteral("frmRequestReprint"), [&](QWidget& widget) {
    auto& r = static_cast<frmRequestReprint&>(widget);
    title = r.windowTitle();
    rows = r.mshPerTransaction->Rows();
    r.cmdClose->click();
  });
  // CS is passed as the department, giving the two CS transactions of 900102 counted below.
  ASSERT_TRUE(forms::Open(pharmacy::windows::frmRequestReprint, chart, QStringLiteral("CS")));
  script().verifyDone();
  EXPECT_EQ(title, QStringLiteral("REQUEST FORM REPRINTING"));
  EXPECT_EQ(rows, 3);
  // Closing through the Close button leaves no loaded instance behind.
  EXPECT_FALSE(forms::Form<frmRequestReprint>::isLoaded());
}

// The arrow keys choose the transaction they leave her on as a click does,
// also where they cannot move: its items show, and it alone shows as chosen;
// opened, the list shows none, and her keys move from the first, framed as
// current (Up there chooses it).
TEST_F(ReprintTest, TheArrowKeysChooseATransactionAsAClickDoes) {
  frmRequestReprint& r = openReprint(QStringLiteral("PH"));
  controls::FlexGrid& list = *r.mshPerTransaction;
  ASSERT_EQ(list.Rows(), 3);
  // Right after opening no row is highlighted, even though the first row is current.
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
  QTest::keyClick(list.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
  EXPECT_EQ(r.ShownTransaction(), QStringLiteral("TDEMO0002"));
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
  EXPECT_EQ(r.ShownTransaction(), QStringLiteral("TDEMO0001"));
  EXPECT_EQ(r.mshDetailed->TextMatrix(2, 1), QStringLiteral("000104"));
  // At the last row Down cannot move. It still chooses row 2, which stays the only row
  // highlighted.
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
  QTest::keyClick(list.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
  EXPECT_EQ(r.ShownTransaction(), QStringLiteral("TDEMO0002"));
}

}  // namespace
}  // namespace reprint_test

// The list of posted medicines and supplies: totals, the header, the Reprint
// CM button and its reprint (print lines rebuilt whole or not at all), supply
// mode, the tool tip and the selection colours; the returns window opens it.
#include <sqlite3.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/frmReportMedicationsheet.h"
#include "core/report.h"
#include "core/validation.h"
#include "pharmacy/frmListPosted.h"
#include "pharmacy/register.h"
#include "platform/engine/engine.h"
#include "platform/report/reportview.h"
#include "returns_fixture.h"
#include "support/base.h"
#include "support/chosenlines.h"

namespace posted_list_test {
namespace {

using returnstest::ReturnsTest;
const QString kAdmission = QStringLiteral("900101");

class PostedListTest : public ReturnsTest {
 protected:
  void SetUp() override {
    ReturnsTest::SetUp();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
  }
  void TearDown() override {
    modGlobals::SetProgramFolder(QString());
    ReturnsTest::TearDown();
  }
  frmListPosted& list(bool csr, const QString& id) {
    frmListPosted& w = forms::Form<frmListPosted>::instance();
    w.setIsCSRMode(csr);
    w.IDNum = id;
    w.Form_Load();
    w.show();
    return w;
  }
  int rowOfKind(frmListPosted& w, const QString& kind) {
    for (int r = 1; r < w.flexMSHList->Rows(); ++r)
      if (w.flexMSHList->TextMatrix(r, 5) == kind) return r;
    return -1;
  }
  void expectSlip(QString* text, const QString& caption = QStringLiteral("Reprint Credit Memo Slip")) {
    script().onModal(QStringLiteral("frmReportMedicationsheet"), [text, caption](QWidget& w) {
      auto& v = static_cast<frmReportMedicationsheet&>(w);
      EXPECT_EQ(v.windowTitle(), caption);
      if (text) *text = v.CRViewer1->report()->renderText();
      v.close();
    });
  }
  int count(const QString& sql) { return scalar(sql).toInt(); }
};

TEST(PostedTotals, KindsAmountsAndTheTotal) {
  struct Row {
    const char *kind, *amount;
  };
  struct Case {
    std::vector<Row> rows;
    double posted, returned, adjusted, total;
  };
  const Case cases[] = {
      {{{"ISSUED", "1,250.50"}, {"issued", "100"}, {" Issued ", "0.25"}}, 1350.75, 0, 0, 1350.75},
      {{{"ADJUSTED", "40"}, {"adjusted", "2"}}, 0, 0, 42, -42},
      {{{"Returned", "1,000.00"}, {"RETURNED", "5"}, {"", "1"}, {"OTHER", "abc"}}, 0, 1006, 0, -1006},
      {{{"ISSUED", "300"}, {"Returned", "250"}, {"ADJUSTED", "100"}}, 300, 250, 100, -50},
  };
  for (const Case& c : cases) {
    pharmacy::PostedTotals t;
    for (const Row& r : c.rows) pharmacy::AddPostedRow(t, QString::fromLatin1(r.kind), QString::fromLatin1(r.amount));
    EXPECT_DOUBLE_EQ(t.Posted, c.posted);
    EXPECT_DOUBLE_EQ(t.Returned, c.returned);
    EXPECT_DOUBLE_EQ(t.Adjusted, c.adjusted);
    EXPECT_DOUBLE_EQ(t.Total(), c.total);
  }
}

TEST_F(PostedListTest, ListsTheAdmissionsMedicinesWithTotals) {
  frmListPosted& w = list(false, QStringLiteral(" 900101 "));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("List of Posted Medicines"));
  EXPECT_EQ(w.fraList->title(), QStringLiteral("List of Posted Medicines"));
  EXPECT_EQ(w.lblPatInfo(7)->text(), QStringLiteral(" 900101"));
  EXPECT_EQ(w.lblPatInfo(1)->text(), QStringLiteral(" ") + modGlobals::PatientRecord->PatientName);
  EXPECT_EQ(w.lblPatInfo(4)->text(), QStringLiteral(" %1 - %2").arg(modGlobals::PatientRecord->RoomNumber,
                                                                    modGlobals::PatientRecord->Room));
  EXPECT_EQ(w.txtFind->text(), QStringLiteral(" 900101"));
  // Six issues and two returns of the pharmacy.
  EXPECT_EQ(w.flexMSHList->Rows(), 9);
  EXPECT_EQ(w.lblTotalPosted->text(), QStringLiteral("3,514.00"));
  EXPECT_EQ(w.lblTotalReturn->text(), QStringLiteral("790.00"));
  EXPECT_EQ(w.lblAdjusted->text(), QStringLiteral("0.00"));
  EXPECT_EQ(w.lblTotal->text(), QStringLiteral("2,724.00"));
  EXPECT_FALSE(w.cmdPrint->isEnabled());
  EXPECT_FALSE(w.chkSenior->isVisibleTo(&w));
  EXPECT_FALSE(w.txtFind->isVisibleTo(&w));
  EXPECT_FALSE(w.cdmPrintPosted->isVisibleTo(&w));
  EXPECT_EQ(w.cmdPrint->toolTip(), QStringLiteral("Print Charge Slip/Credit Memo"));
  EXPECT_EQ(w.flexMSHList->BackColorSel(), forms::VbColor(forms::vbInfoBackground));

  // Reprint CM follows the exact kind "Returned".
  const int returned = rowOfKind(w, QStringLiteral("Returned"));
  ASSERT_GT(returned, 0);
  w.flexMSHList->setCurrentCell(returned, 1);
  w.flexMSHList_Click();
  EXPECT_TRUE(w.cmdPrint->isEnabled());
  EXPECT_EQ(w.flexMSHList->BackColorSel(), forms::VbColor(forms::vbInfoBackground));
  w.flexMSHList->setCurrentCell(rowOfKind(w, QStringLiteral("ISSUED")), 1);
  w.flexMSHList_Click();
  EXPECT_FALSE(w.cmdPrint->isEnabled());
  w.flexMSHList->setTextMatrix(returned, 5, QStringLiteral("RETURNED"));
  w.flexMSHList->setCurrentCell(returned, 1);
  w.flexMSHList_Click();
  EXPECT_FALSE(w.cmdPrint->isEnabled());
  w.SetSelectionColors(w.flexMSHList, false);
  EXPECT_EQ(w.flexMSHList->BackColorSel(), forms::VbColor(forms::vbWindowBackground));
  EXPECT_EQ(w.flexMSHList->ForeColorSel(), forms::VbColor(forms::vbWindowText));

  // The note of the row under the mouse is the tool tip.
  QWidget* viewport = w.flexMSHList->view()->viewport();
  const QRect cell = w.flexMSHList->cellRect(returned, 1);
  const QPoint at = viewport->mapFrom(w.flexMSHList, cell.center());
  QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QHelpEvent tip(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &tip);
  EXPECT_EQ(viewport->toolTip(), w.flexMSHList->TextMatrix(returned, 13));
  EXPECT_TRUE(viewport->toolTip().startsWith(QStringLiteral("Returned from charge slip PH260101")));
}

TEST_F(PostedListTest, ReprintRebuildsThePrintLinesAndPrintsThem) {
  startLog();
  frmListPosted& w = list(false, kAdmission);
  conn->Execute(QStringLiteral("INSERT INTO BILLING..tbBillAdjustInfo (IDNum, Refnum, Remarks) VALUES "
                               "('900101', 'CM000100', 'DISCONTINUED BY DOCTOR')"));
  const int returned = rowOfKind(w, QStringLiteral("Returned"));
  w.flexMSHList->setCurrentCell(returned, 1);
  w.flexMSHList_Click();
  clearLog();
  QString slip;
  expectSlip(&slip);
  w.cmdPrint->click();
  EXPECT_TRUE(w.cmdPrint->isEnabled());
  const QStringList log = statements();
  EXPECT_EQ(log.value(0), QStringLiteral("Select Isnull(Remarks,'') As Remarks From BILLING..tbBillAdjustInfo Where "
                                         "Refnum = 'CM000100';"));
  EXPECT_EQ(log.value(1), QStringLiteral("Inventory.dbo.Pharma_GetCMPrint '900101','CM000100'"));
  const QString employee = modGlobals::UserSession->EmployeeCode;
  // The erase and the appends in one transaction, the absolute quantity, the slip and 0 issued.
  EXPECT_EQ(log.value(2), QStringLiteral("BEGIN TRANSACTION"));
  EXPECT_EQ(log.value(3), QStringLiteral("Inventory.dbo.Pharma_EraseCM '%1','900101','CM000100'").arg(employee));
  EXPECT_EQ(log.value(5), QStringLiteral("Inventory.dbo.Pharma_AppendCM '%1','CM000100','CEFUROXIME 750 MG VIAL "
                                         "(ZINACEF) (INJECTABLE)',1,420,'PH260101',0,'900101'")
                              .arg(employee));
  EXPECT_EQ(log.value(8), QStringLiteral("COMMIT TRANSACTION"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvCMPrint WHERE RefNum = 'CM000100' AND "
                                 "IDNum = '900101' AND UserID = '%1' AND Quantity > 0")
                      .arg(employee)),
            2);
  EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM INVENTORY..tbInvCMPrint WHERE ChargeSlip = 'PH260101' "
                                  "ORDER BY LineNo"))
                .toString(),
            QStringLiteral("CEFUROXIME 750 MG VIAL (ZINACEF) (INJECTABLE)"));
  EXPECT_TRUE(slip.contains(QStringLiteral("CEFUROXIME 750 MG VIAL (ZINACEF) (INJECTABLE)"))) << slip.toStdString();
  EXPECT_TRUE(slip.contains(QStringLiteral("DISCONTINUED BY DOCTOR")));
  EXPECT_TRUE(slip.contains(QStringLiteral("CM000100")));

  // A second reprint replaces the lines rather than adding to them.
  expectSlip(nullptr);
  w.cmdPrint->click();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvCMPrint WHERE RefNum = 'CM000100'")), 2);

  // A memo without lines of this admission prints nothing and says nothing.
  w.ReprintSlip(kAdmission, QStringLiteral("CM999999"), 1);
  // An item no longer kept at the pharmacy stops the reprint: the old lines stay, nothing prints.
  conn->Execute(QStringLiteral("DELETE FROM INVENTORY..tbInvStock WHERE ItemID = '000104' AND LocationID = '20'"));
  script().expectMessageContaining(QStringLiteral("000104"), QStringLiteral("Notification"), forms::vbOK);
  w.cmdPrint->click();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvCMPrint WHERE RefNum = 'CM000100'")), 2);
  EXPECT_TRUE(w.cmdPrint->isEnabled());
}

// The server refuses a print line: the rebuild is rolled back before the
// nurse reads why, so no box stands on screen while the station's write lock
// is held (the fixture fails a dialog shown inside a transaction). The memo
// keeps its earlier lines, nothing prints, and Reprint CM may be tried again.
TEST_F(PostedListTest, AFailingPrintLineIsRolledBackBeforeTheNurseIsTold) {
  frmListPosted& w = list(false, kAdmission);
  w.flexMSHList->setCurrentCell(rowOfKind(w, QStringLiteral("Returned")), 1);
  w.flexMSHList_Click();
  expectSlip(nullptr);
  w.cmdPrint->click();
  const QString lines = QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvCMPrint WHERE RefNum = 'CM000100'");
  ASSERT_EQ(count(lines), 2);
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  auto sqlite = [backend](const char* sql) {
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
  };
  sqlite(
      "CREATE TEMP TRIGGER cmPrintFails BEFORE INSERT ON \"INVENTORY.tbInvCMPrint\" "
      "BEGIN SELECT RAISE(FAIL, 'disk full while printing'); END");
  script().expectMessageContaining(QStringLiteral("disk full while printing"), QString(), forms::vbOK);
  w.cmdPrint->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(conn->TransactionLevel(), 0);
  EXPECT_EQ(count(lines), 2);
  EXPECT_TRUE(w.cmdPrint->isEnabled());
  sqlite("DROP TRIGGER temp.cmPrintFails");
}

TEST_F(PostedListTest, UnknownAdmissionAndSupplyMode) {
  script().expectMessage(QStringLiteral("Patient number not found."), QStringLiteral("Notification"),
                         forms::vbInformation, forms::vbOK);
  frmListPosted& w = list(false, QStringLiteral("999999"));
  EXPECT_EQ(w.flexMSHList->Rows(), 2);
  EXPECT_EQ(w.flexMSHList->TextMatrix(1, 0), QString());
  EXPECT_EQ(w.lblPatInfo(7)->text(), QString());
  forms::Form<frmListPosted>::unload();
  forms::FlushUnloaded();

  frmListPosted& s = list(true, kAdmission);
  EXPECT_EQ(s.windowTitle(), QStringLiteral("List of Posted Supplies"));
  EXPECT_EQ(s.flexMSHList->TextMatrix(0, 3), QStringLiteral("Supply Name"));
  // Six issues and the revoked catheter.
  EXPECT_EQ(s.flexMSHList->Rows(), 8);
  EXPECT_EQ(s.lblAdjusted->text(), QStringLiteral("150.00"));
  EXPECT_FALSE(s.lblTotal->text().isEmpty());
}

TEST_F(PostedListTest, PrintListAndDrugProfile) {
  frmListPosted& w = list(false, kAdmission);
  QString text;
  expectSlip(&text, QStringLiteral("List of Posted Medicines"));
  w.cdmPrintPosted_Click();
  EXPECT_TRUE(text.contains(QStringLiteral("3,514.00"))) << text.toStdString();
  expectSlip(&text, QStringLiteral("Drug Profile"));
  w.cmdDrugProfile_Click();
  EXPECT_TRUE(text.contains(QStringLiteral("ZINACEF 750 MG VIAL"))) << text.toStdString();
  expectSlip(&text, QStringLiteral("Reprint Adjustment Slip"));
  w.ReprintSlip(kAdmission, QStringLiteral("CM000100"), 2);
  EXPECT_TRUE(text.contains(QStringLiteral("ADJUSTMENT SLIP"))) << text.toStdString();
}

TEST_F(PostedListTest, TheReturnsWindowOpensItAndEscClosesIt) {
  pharmacy::RegisterWindows();
  frmReturn& r = open(true, kAdmission);
  QString title;
  script().onModal(QStringLiteral("frmListPosted"), [&](QWidget& w) {
    title = w.windowTitle();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(static_cast<frmListPosted&>(w).flexMSHList->view(), &esc);
  });
  r.cmdPosted->click();
  EXPECT_EQ(title, QStringLiteral("List of Posted Supplies"));
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<frmListPosted>::isLoaded());
  forms::Set(pharmacy::windows::frmListPosted, nullptr);
}

// Reprint CM reprints the memo of the row she chose, never of a row the
// list's reading made current: the window read again (opened again without
// being closed) waits for her next choice.
TEST_F(PostedListTest, ReprintCMWaitsForARowSheChoseInTheListAsItIsReadNow) {
  startLog();
  frmListPosted& w = list(false, kAdmission);
  const int returned = rowOfKind(w, QStringLiteral("Returned"));
  ASSERT_GT(returned, 1);
  QTableView* view = w.flexMSHList->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->viewport()->mapFrom(w.flexMSHList, w.flexMSHList->cellRect(returned, 1).center()));
  ASSERT_TRUE(w.cmdPrint->isEnabled());
  // A click below the last row chooses nothing: her row stands.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    QPoint(view->viewport()->width() / 2, view->viewport()->height() - 2));
  EXPECT_EQ(w.flexMSHList->Row(), returned);
  EXPECT_TRUE(w.cmdPrint->isEnabled());

  list(false, kAdmission);
  EXPECT_EQ(w.flexMSHList->Row(), 1);
  EXPECT_FALSE(w.cmdPrint->isEnabled());
  clearLog();
  w.cmdPrint_Click();
  EXPECT_EQ(statements(), QStringList());
}

// The arrow keys choose the row they leave her on as a click does: Reprint CM
// comes on for a returned line and that line alone shows as chosen; opened,
// the list shows none, and her keys move from the first row, framed as
// current (Up there chooses it).
TEST_F(PostedListTest, TheArrowKeysChooseARowAsAClickDoes) {
  frmListPosted& w = list(false, kAdmission);
  controls::FlexGrid& grid = *w.flexMSHList;
  const int returned = rowOfKind(w, QStringLiteral("Returned"));
  ASSERT_GT(returned, 1);
  EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{});
  QTest::keyClick(grid.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{1});
  for (int r = 1; r < returned; ++r) QTest::keyClick(grid.view(), Qt::Key_Down);
  EXPECT_EQ(grid.Row(), returned);
  EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{returned});
  EXPECT_TRUE(w.cmdPrint->isEnabled());
  QTest::keyClick(grid.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{returned - 1});
  EXPECT_FALSE(w.cmdPrint->isEnabled()) << "not a returned line";
  list(false, kAdmission);
  EXPECT_EQ(testsupport::HighlightedRows(grid), QList<int>{});
}

}  // namespace
}  // namespace posted_list_test

namespace posted_list_pdfs {
namespace {

using returnstest::ReturnsTest;

// The slips as PDFs: after a posting, after a reprint, and the list, the
// profile and the adjustment slip. Kept in RRS_PDF_DIR when it is set (to look
// at), else in a folder of the test's own.
TEST_F(ReturnsTest, SlipsAndListsRenderAsPdf) {
  QTemporaryDir temp;
  const QString folder = qEnvironmentVariableIsSet("RRS_PDF_DIR") ? qEnvironmentVariable("RRS_PDF_DIR") : temp.path();
  modGlobals::SetProgramFolder(testsupport::SourceDir());
  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::PatientType = QStringLiteral("I");
  modGlobals::IsAllowSupervisorCodeForCancellationOfCharges = false;
  modGlobals::IsAllowEntryOfReasonForCancellation = false;
  auto savePdf = [&](const QString& name) {
    script().onModal(QStringLiteral("frmReportMedicationsheet"), [=](QWidget& w) {
      auto& v = static_cast<frmReportMedicationsheet&>(w);
      v.CRViewer1->report()->renderPdf(folder + QLatin1Char('/') + name);
      v.close();
    });
  };
  frmReturn& r = open(false, QStringLiteral("900101"));
  enterRow(r, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("2"));
  enterRow(r, QStringLiteral("000113"), QStringLiteral("PH260118"), QStringLiteral("1"));
  script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& w) {
    auto& v = static_cast<frmTransaction_UserValidation&>(w);
    v.txtUserID->setText(QStringLiteral("1001"));
    v.txtAccessCode->setText(QStringLiteral("nurse"));
    v.txtRemarks->setPlainText(QStringLiteral("DOCTOR'S ORDER CHANGED"));
    v.cmdOK->click();
  });
  savePdf(QStringLiteral("CMSlip-posted.pdf"));
  r.cmdPrintSave->click();

  frmListPosted& w = forms::Form<frmListPosted>::instance();
  w.IDNum = QStringLiteral("900101");
  w.Form_Load();
  savePdf(QStringLiteral("CMSlip-reprint.pdf"));
  w.ReprintSlip(QStringLiteral("900101"), QStringLiteral("CM000101"), 1);
  savePdf(QStringLiteral("PostedByIndividual.pdf"));
  w.cdmPrintPosted_Click();
  savePdf(QStringLiteral("DrugProfile.pdf"));
  w.cmdDrugProfile_Click();
  savePdf(QStringLiteral("AdjustSlip_2.pdf"));
  w.ReprintSlip(QStringLiteral("900101"), QStringLiteral("CM000100"), 2);
  for (const char* name :
       {"CMSlip-posted.pdf", "CMSlip-reprint.pdf", "PostedByIndividual.pdf", "DrugProfile.pdf", "AdjustSlip_2.pdf"})
    EXPECT_GT(QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).size(), 1000) << name;
  modGlobals::SetProgramFolder(QString());
}

}  // namespace
}  // namespace posted_list_pdfs

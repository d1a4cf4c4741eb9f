// The chart's lists whose lines the nurse views or prints (the results of
// each department, the clinical summary's confinements): on every one the
// arrow keys choose the line they leave her on as a click does, also where
// they cannot move, and the line's button comes on; only her line shows as
// chosen, and a list as it is read shows none.

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>

#include "chart_fixture.h"
#include "platform/controls/flexgrid.h"
#include "support/chosenlines.h"

namespace resultlists_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;

const QString kAdmission = QStringLiteral("900101");

class ResultListsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    for (const char* table :
         {"RADIOLOGY..tbXRResult", "RADIOLOGY..tbUlResult", "RADIOLOGY..tbCTResult", "LABORATORY..tbLabResult",
          "LABORATORY..tbLabResultLine", "RADIOLOGY..tbHSResult", "RADIOLOGY..tbNEResult"})
      exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Two released results of the admission on each list.
    for (const char* table : {"RADIOLOGY..tbXRResult", "RADIOLOGY..tbUlResult", "RADIOLOGY..tbCTResult"})
      for (int n : {1, 2})
        exec(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, ResultDate, "
                            "RadiologistID, Released, Interpretation) VALUES (?, ?, (SELECT HospNum FROM "
                            "PATIENT_DATA..tbPatient WHERE IDNum = ?), 'X', ?, ?, ?, 'R0001', 1, 'Normal.')")
                 .arg(QLatin1String(table)),
             {QStringLiteral("R%1").arg(n), kAdmission, kAdmission, QStringLiteral("EXAM %1").arg(n), day(n, 8),
              day(n, 10)});
    for (int n : {1, 2}) {
      exec(QStringLiteral("INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, ExamName, "
                          "SectionCode, Reference, RequestDate, ResultDate, Released) VALUES (?, ?, (SELECT HospNum "
                          "FROM PATIENT_DATA..tbPatient WHERE IDNum = ?), 'LB1', 'COMPLETE BLOOD COUNT', 'HE', ?, ?, "
                          "?, 1)"),
           {QStringLiteral("L%1").arg(n), kAdmission, kAdmission, QStringLiteral("S%1").arg(n), day(n, 7), day(n, 8)});
      exec(QStringLiteral("INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, LabExamID, Test, Result, "
                          "Unit, NormalValue, Flag) VALUES (?, 1, NULL, 'HEMOGLOBIN', '132', 'g/L', '120 - 160', '')"),
           {QStringLiteral("L%1").arg(n)});
      exec(QStringLiteral("INSERT INTO RADIOLOGY..tbHSResult (Requestnum, IDNum, HospNum, ExamName, TransDate, "
                          "ResultDate, FormType, AttendingDoctor, Cardiologist, Released) VALUES (?, ?, (SELECT "
                          "HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?), '2D ECHO', ?, ?, 'A', 'DR. PEDRO "
                          "REYES', 'DR. ELENA M. CASTRO', 1)"),
           {QStringLiteral("HS%1").arg(n), kAdmission, kAdmission, day(n, 8), day(n, 10)});
      exec(QStringLiteral("INSERT INTO RADIOLOGY..tbNEResult (FileNum, Requestnum, IDNum, HospNum, ExamCode, "
                          "ExamName, RequestDate, ChargeSlip, Section) VALUES (?, ?, ?, 'H', 'EEG', "
                          "'ELECTROENCEPHALOGRAPHY', ?, 'CS-1', 'A')"),
           {QStringLiteral("EEG-%1").arg(n), QStringLiteral("NE%1").arg(n), kAdmission, day(n, 8)});
    }
  }
  static QString day(int n, int hour) {
    return QDateTime(QDate(2026, 5, 2 + n), QTime(hour, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
};

TEST_F(ResultListsTest, TheArrowKeysChooseALineAsAClickDoesOnEveryList) {
  frmFinal& f = open(kAdmission);
  struct Case {
    const char* list;
    int tab, page;  // the chart's tab and, on the results tab, the department's page
    FlexGrid* frmFinal::*grid;
    std::function<QPushButton*()> button;  // what a click turns on
    std::function<void()> read = {};       // where the page's visit does not read the list
  };
  const Case cases[] = {
      {"x-ray", 2, 0, &frmFinal::mshflexXray, [&f] { return f.cmdResultX[2]; }},
      {"ultrasound", 2, 1, &frmFinal::mshflexUltra, [&f] { return f.cmdResultU[2]; }},
      {"CT scan", 2, 2, &frmFinal::mshflexCT, [&f] { return f.cmdCtexit[2]; }},
      {"laboratory", 2, 3, &frmFinal::mshflexLab, [&f] { return f.cmdLabView[0]; }},
      {"heart station", 2, 4, &frmFinal::mshflexHeart, [&f] { return f.cmdExitResultE[2]; }},
      {"neurology", 2, 8, &frmFinal::mshflexNeuro, [&f] { return f.cmdNeuro[1]; }, [&f] { f.cmdNeuro[0]->click(); }},
      {"clinical summary", 6, -1, &frmFinal::mshflexClin, [&f] { return f.cmdClinicalOption[1]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    f.tabSSTab1->setCurrentIndex(c.tab);
    if (c.page >= 0) f.tabSSTab2->setCurrentIndex(c.page);
    if (c.read) c.read();
    FlexGrid& list = *(f.*c.grid);
    ASSERT_TRUE(list.isVisible());
    ASSERT_GE(list.Rows(), 3);
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{}) << "read, nothing chosen";
    EXPECT_FALSE(c.button()->isEnabled());

    // Her keys move from the first line, framed as current: Down takes her
    // past it, Up back to it.
    QTest::keyClick(list.view(), Qt::Key_Down);
    EXPECT_EQ(list.Row(), 2);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
    EXPECT_TRUE(c.button()->isEnabled());
    QTest::keyClick(list.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
    EXPECT_TRUE(c.button()->isEnabled());
  }
  // What a click shows follows the keys too: the x-ray chosen last is the one described.
  f.tabSSTab1->setCurrentIndex(2);
  f.tabSSTab2->setCurrentIndex(0);
  QTest::keyClick(f.mshflexXray->view(), Qt::Key_Up);
  EXPECT_EQ(f.lblXrayInfo[9]->text(), f.mshflexXray->TextMatrix(f.mshflexXray->Row(), 2));
}

}  // namespace
}  // namespace resultlists_test

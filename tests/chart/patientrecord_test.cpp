// The chart's patient as it was read: the chart opens with the focus where
// the nurse starts work, no key reaches the header, and what prints the
// patient's name (the laboratory request form, the vital signs sheet) and
// what the chart hands its work windows take the name read from his record,
// whatever a header box shows.

#include <QApplication>
#include <QFrame>
#include <QPushButton>

#include "chart/actions.h"
#include "core/modGlobals.h"
#include "orderentry_fixture.h"
#include "platform/forms/keys.h"
#include "requests/chartdialogs.h"

namespace patientrecord_test {
namespace {

const QString kAdmission = QStringLiteral("900101");

class PatientRecordTest : public charttest::OrderEntryTest {
 protected:
  // The name as the patient's record holds it, composed as the header shows it.
  QString recordName() {
    return text(QStringLiteral("SELECT rtrim(LastName) || ', ' || rtrim(FirstName) || ' ' || rtrim(ifnull(MiddleName, "
                               "'')) FROM PATIENT_DATA..tbMaster WHERE HospNum = (SELECT HospNum FROM "
                               "PATIENT_DATA..tbPatient WHERE IDNum = ?)"),
                {kAdmission});
  }
  // The one report shown, whose values hold `name` as a value of their own.
  ::testing::AssertionResult printed(const QString& name) {
    const QStringList shown = shownReports();
    closeViewers();
    if (shown.size() != 1) return ::testing::AssertionFailure() << shown.size() << " reports shown";
    if (!(shown[0] + QLatin1Char(',')).contains(QLatin1Char(',') + name + QLatin1Char(',')))
      return ::testing::AssertionFailure() << shown[0].toStdString();
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PatientRecordTest, TheChartOpensOnItsFirstTaskAndTheHeaderTakesNoKey) {
  frmFinal& f = open(kAdmission);
  const QString name = recordName();
  ASSERT_EQ(f.txtPatient->text(), name);
  QWidget* focus = f.focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(f.tabSSTab1->currentWidget()->isAncestorOf(focus)) << focus->objectName().toStdString();
  EXPECT_FALSE(f.fraHeader->isAncestorOf(focus)) << focus->objectName().toStdString();

  // A stray key where the focus is, and one typed after a click into the name.
  forms::SendKeys(QStringLiteral("X"), focus);
  f.txtPatient->setFocus(Qt::MouseFocusReason);
  forms::SendKeys(QStringLiteral("{END}X"), f.txtPatient);
  EXPECT_EQ(f.txtPatient->text(), name);
  EXPECT_EQ(f.PatientName, name);
}

TEST_F(PatientRecordTest, WhatPrintsTheNameTakesTheOneReadNotTheBoxes) {
  frmFinal& f = open(kAdmission);
  const QString name = recordName();
  ASSERT_EQ(f.PatientName, name);
  // Whatever a box came to show, the forms print the patient as read.
  f.txtPatient->setText(name + QStringLiteral("X"));

  // The laboratory request form of a save.
  forms::Set(chart::windows::frmRequestingDoctor, [](frmFinal&, const chart::HandOver&) {
    modGlobals::RequestingDoctorCode = QStringLiteral("D01");
    modGlobals::RequestingDoctorName = QStringLiteral("DR. REYES");
  });
  exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {kAdmission});
  const int row = charttest::NextBasketRow(*f.mshflexOrders);
  const QStringList cells{"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350.00", "HEMA", "N"};
  for (int c = 0; c < cells.size(); ++c) f.mshflexOrders->setTextMatrix(row, c + 1, cells[c]);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSave->click();
  ASSERT_TRUE(script().verifyDone());
  EXPECT_TRUE(printed(name)) << "the laboratory request form";
  EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"),
                 {kAdmission}),
            QStringLiteral("1"));

  // The vital signs sheet.
  f.tabSSTab1->setCurrentIndex(3);
  f.cmdPrintVitalSigns->setEnabled(true);
  f.cmdPrintVitalSigns->click();
  EXPECT_TRUE(printed(name)) << "the vital signs sheet";

  // What the chart hands Post Charges and the assessments.
  const QList<QPair<QString, QString>> header = chart::ChartHeaderTexts(f);
  ASSERT_FALSE(header.isEmpty());
  EXPECT_EQ(header[0], (QPair<QString, QString>{QStringLiteral("txtPatient"), name}));
}

}  // namespace
}  // namespace patientrecord_test

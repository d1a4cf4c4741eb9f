// The chart's post-charges action opening the charge window: what it hands
// over, the patient the window keeps, a second opening for the same and for
// another admission.

#include "charges_fixture.h"

namespace opener_test {
namespace {

using chargetest::ChargeTest;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;

const QString kLeave = QStringLiteral("Are you sure to leave Post Charges?");

class OpenerTest : public ChargeTest {
 protected:
  // The post-charges action of the chart as it stands (the chart of `admission` opened first when given).
  void postCharges(const QString& admission = QString()) {
    frmFinal& f = admission.isEmpty() ? chartWindow() : open(admission);
    chart::PostCharges(f);
  }
};

TEST_F(OpenerTest, TheChartFillsTheWindowAndShowsItModeless) {
  modGlobals::Membership = QStringLiteral("ME");
  modGlobals::ADMType = QStringLiteral("S");
  frmFinal& chart = open(QStringLiteral("900105"));
  modGlobals::Membership = QStringLiteral("ME");
  modGlobals::ADMType = QStringLiteral("S");
  modGlobals::Guarantor = QStringLiteral("PERSONAL/MEDIGUARD HMO");
  chart::PostCharges(chart);
  frmCharge* w = forms::Form<frmCharge>::loaded();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("POST CHARGES"));
  EXPECT_EQ(w->lblDeptCode->text(), QStringLiteral("RR"));
  for (const auto& [name, text] : chart::ChartHeaderTexts(chart))
    EXPECT_EQ(w->findChild<QLineEdit*>(name)->text(), text) << name.toStdString();
  EXPECT_EQ(w->txtId->text(), QStringLiteral("900105"));

  QStringList codes;
  for (int i = 0; i < w->lvwDepartments->ListItemCount(); ++i) codes << w->lvwDepartments->Text(i);
  EXPECT_EQ(codes,
            (QStringList{"RR", "PH", "CS", "OX", "MD", "OR", "LB", "XR", "US", "CT", "HS", "PT", "PA", "NU", "AU"}));
  EXPECT_EQ(w->lvwDepartments->SubItem(1, 1), QStringLiteral("PHARMACY"));
  EXPECT_EQ(w->lvwDepartments->ColumnHeaderText(0), QStringLiteral("Code"));
  EXPECT_EQ(w->lvwDepartments->ColumnHeaderText(1), QStringLiteral("Department"));

  // What the window sends and prints about the patient is taken now.
  EXPECT_EQ(w->Patient.IDNum, QStringLiteral("900105"));
  EXPECT_EQ(w->Patient.PatientType, QStringLiteral("I"));
  EXPECT_EQ(w->Patient.Membership, QStringLiteral("ME"));
  EXPECT_EQ(w->Patient.ADMType, QStringLiteral("S"));
  EXPECT_EQ(w->Patient.Guarantor, QStringLiteral("PERSONAL/MEDIGUARD HMO"));
  EXPECT_EQ(w->Patient.RoomID, QStringLiteral("RR-05"));
  modGlobals::PatientType = QStringLiteral("O");
  modGlobals::Guarantor = QStringLiteral("SOMEONE ELSE");
  EXPECT_EQ(w->Patient.PatientType, QStringLiteral("I"));
  EXPECT_EQ(w->Patient.Guarantor, QStringLiteral("PERSONAL/MEDIGUARD HMO"));

  // The button row serves from the start; the posted list waits for its own work.
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(w->Command1(i)->isEnabled()) << i;
  EXPECT_EQ(w->Command1(1)->text(), QStringLiteral("&View RR Packages"));
  EXPECT_EQ(w->txtMessage->text(), QStringLiteral("No Charges Entered"));
  EXPECT_FALSE(w->mshflexPackageItems->isVisible());
}

TEST_F(OpenerTest, OpenedAgainForTheSameAdmissionTheLinesStay) {
  frmCharge& w = openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR01"));
  postCharges();
  EXPECT_EQ(forms::Form<frmCharge>::loaded(), &w);
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR01"));
  EXPECT_EQ(w.lvwDepartments->ListItemCount(), 15) << "the departments are not doubled";
}

TEST_F(OpenerTest, AnotherAdmissionAsksBeforeLinesEnteredAreLeft) {
  frmCharge* first = &openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR01"));

  // No: the window stays as it is, for its own patient, and nothing else opens.
  script().expectMessage(kLeave, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  postCharges(QStringLiteral("900105"));
  EXPECT_EQ(forms::Form<frmCharge>::loaded(), first);
  EXPECT_EQ(first->txtId->text(), QStringLiteral("900101"));
  EXPECT_EQ(first->Patient.IDNum, QStringLiteral("900101"));
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR01"));

  // Yes: a fresh window for the other admission.
  script().expectMessage(kLeave, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  postCharges(QStringLiteral("900105"));
  forms::FlushUnloaded();
  frmCharge* second = forms::Form<frmCharge>::loaded();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->txtId->text(), QStringLiteral("900105"));
  EXPECT_EQ(second->Patient.RoomID, QStringLiteral("RR-05"));
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_TRUE(rowEmpty(1));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));

  // Nothing entered: no question.
  postCharges(QStringLiteral("900101"));
  forms::FlushUnloaded();
  EXPECT_EQ(forms::Form<frmCharge>::loaded()->txtId->text(), QStringLiteral("900101"));
}

TEST_F(OpenerTest, EachLoadReadsTheSettingsAgain) {
  showAmounts(true);
  openCharge(QStringLiteral("900101"));
  EXPECT_EQ(grid().ColWidth(col::UnitPrice), 1000);
  forms::Form<frmCharge>::unload();
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 0"));
  EXPECT_TRUE(modGlobals::IsShowAmount) << "not reloaded yet";
  postCharges();
  EXPECT_FALSE(modGlobals::IsShowAmount);
  EXPECT_EQ(grid().ColWidth(col::UnitPrice), 0);
}

}  // namespace
}  // namespace opener_test

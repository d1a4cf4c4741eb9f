// The departments the clinical assessment window lists for an admission:
// those on cash basis for the stay and those that opened a charged admission
// for assessment; every one without validation.

#include "assessment/frmAssessmentClinical.h"
#include "assessment/register.h"
#include "charges/charges_fixture.h"
#include "platform/controls/listview.h"

namespace clinicaldepartments_test {
namespace {

class ClinicalDepartmentsTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    assessment::RegisterWindows();
  }
  QStringList listed(const QString& admission, bool withoutValidation) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowClinicalAssessmentWithoutValidation = ?"),
         {withoutValidation ? 1 : 0});
    modGlobals::IsAllowClinicalAssessmentWithoutValidation = withoutValidation;
    chart::cmdNextPatient_Click(open(admission), 10);
    frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
    EXPECT_NE(w, nullptr);
    QStringList codes;
    if (!w) return codes;
    for (int r = 0; r < w->lvwDepartments->ListItemCount(); ++r) codes << w->lvwDepartments->Text(r);
    forms::Form<frmAssessmentClinical>::unload();
    forms::FlushUnloaded();
    return codes;
  }
};

TEST_F(ClinicalDepartmentsTest, AChargedAdmissionListsTheDepartmentsThatOpenedItForAssessment) {
  const QStringList every{"LB", "XR", "US", "CT", "PT", "HS", "PA", "NU", "AU"};
  struct Case {
    const char* admission;
    bool without;
    QStringList codes;
  } cases[] = {
      {"900101", false, {"PT", "HS", "PA"}},  // charged; opened by three departments
      {"900101", true, every},
      {"900103", false, {"LB", "XR", "NU"}},  // on cash basis for these
      {"900105", false, {}},                  // charged, opened by none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.admission)).arg(c.without).toStdString());
    EXPECT_EQ(listed(QLatin1String(c.admission), c.without), c.codes);
  }

  // A department that opened 900103 as well is listed once.
  exec(
      QStringLiteral("INSERT INTO STATION..tbNurseClinicalAssessValidation (IDNum, RevenueID) VALUES "
                     "('900103', 'LB'), ('900103', 'HS')"));
  EXPECT_EQ(listed(QStringLiteral("900103"), false), (QStringList{"LB", "XR", "HS", "NU"}));
}

}  // namespace
}  // namespace clinicaldepartments_test

// The chart's patient profile tab on a station of 5,000 admissions more than
// the demo's, each with a nurse profile and its patient's allergies: entering
// the tab (the right test and the page's load, painted); and a save (the
// validation answered, the three statements in their transaction, the notice
// answered) to the refreshed header. Each the median of its runs, held to a
// nurse's budget: a page opened, a save.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/profile.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/validation.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace {

constexpr int kAdmissions = 5000;
constexpr int kProfileTab = 5;

struct Station : benchsupport::LoggedInStation {
  QStringList admissions;

  Station() : LoggedInStation(benchsupport::LargeStation(46, kAdmissions, 200)) {
    ado::Connection& conn = *session->sqlconnection;
    // Every admission with a profile and every patient with allergies, as a busy station has them.
    conn.Execute(QStringLiteral(
        "INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1, PH2, FH1, PSH1, BriefHistory, PEskin, PEthorax, "
        "PEabdomen, Others, UserID, TransDate) "
        "SELECT HospNum, IDNum, '1', '12', '4', '1', 'Pain of two days', 'Warm, dry', 'Clear breath sounds', "
        "'Soft, tender', '', '1001', GETDATE() FROM PATIENT_DATA..tbPatient "
        "WHERE IDNum NOT IN (SELECT IDNum FROM STATION..tbNurseProfile)"));
    conn.Execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, AllergyID4, "
        "AllergyID5, Others) SELECT HospNum, 'F2', 'M1', '', '', '', 'Adhesive tape' FROM PATIENT_DATA..tbMaster "
        "WHERE HospNum NOT IN (SELECT Hospnum FROM PATIENT_DATA..tbMasterAllergies)"));
    auto rs = conn.Execute(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum >= '500001' "
                                          "ORDER BY IDNum"));
    for (; !rs->Eof(); rs->MoveNext()) admissions << rs->Fields(0).Value().toString();
  }

  frmFinal& chart(const QString& admission) { return benchsupport::OpenInPatientChart(*session, admission); }
};

double& loadMs() {
  static double ms = 0;
  return ms;
}
double& saveMs() {
  static double ms = 0;
  return ms;
}

void BM_ProfileTabEnter(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(station.admissions.value(kAdmissions / 2));
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.tabSSTab1->setCurrentIndex(0);
    QApplication::processEvents();
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    f.tabSSTab1->setCurrentIndex(kProfileTab);
    QApplication::processEvents();  // painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
  }
  if (!f.chkAllergy[1]->isChecked() || f.txtSkin->text() != QStringLiteral("Warm, dry"))
    state.SkipWithError("the page does not show the admission's profile");
  loadMs() = benchsupport::Median(total);
}
BENCHMARK(BM_ProfileTabEnter)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ProfileSaveToRefreshedHeader(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(station.admissions.value(kAdmissions / 3));
  f.tabSSTab1->setCurrentIndex(kProfileTab);
  QApplication::processEvents();
  auto& script = forms::Script::instance();
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.cmdUpdate->click();
    f.txtSkin->setText(QStringLiteral("Warm, dry; reading %1").arg(runs));
    f.txtADMDiagnosis->setText(QStringLiteral("DIAGNOSIS %1").arg(runs));
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(QStringLiteral("1001"));
      d.txtAccessCode->setText(QStringLiteral("nurse"));
      d.cmdOK->click();
    });
    script.expectMessage(QStringLiteral("Patient Profile Successfully Updated!"), QStringLiteral("Message"),
                         forms::vbInformation, forms::vbOK);
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    f.cmdSaveprofile->click();
    QApplication::processEvents();  // the refreshed header painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
  }
  if (f.txtADMDiagnosis->text() != QStringLiteral("DIAGNOSIS %1").arg(runs - 1) || f.cmdSaveprofile->isEnabled())
    state.SkipWithError("a save did not reach the header");
  saveMs() = benchsupport::Median(total);
}
BENCHMARK(BM_ProfileSaveToRefreshedHeader)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (loadMs() > 0)
      // The chart's page she clicked to.
      benchsupport::PrintBudget(loadMs(), benchsupport::kWindowBudget,
                                "profile tab entered on a station of %d admissions", kAdmissions);
    // Her Save, after which she looks at the header.
    if (saveMs() > 0)
      benchsupport::PrintBudget(saveMs(), benchsupport::kSaveBudget, "profile save to the refreshed header");
  });
}

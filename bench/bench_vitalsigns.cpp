// The chart's vital-signs tab on a station of 300,000 readings (600
// admissions of 500 readings each): the tab's load for one admission (the
// boxes emptied, the readings read through the request component and the list
// filled and painted); and a save (the validation answered, the server's
// time, the reading written in its transaction) to the refilled list on
// screen. Each the median of its runs, held to a nurse's budget: a page
// opened, a save. Each makes its own station and chart
// (in the main window, as the program opens it) and lets them go; run one
// after the other, the second may raise the program's peak memory by less
// than 2 MB over the first's: what the first left behind would show there.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench_chart_support.h"
#include "bench_verdict.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/vitalsigns.h"
#include "chart/requeststatus.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "server/generator.h"
#include "server/server.h"

namespace {

constexpr int kAdmissions = 600;
constexpr int kPerAdmission = 500;

struct Station {
  QTemporaryDir dir;
  std::shared_ptr<UserSessionComponent> session = std::make_shared<UserSessionComponent>();
  QStringList admissions;

  Station() {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    {
      auto conn = engine::OpenEmbedded(dir.path());
      server::GeneratorOptions g;
      g.seed = 44;
      g.admissions = kAdmissions;
      g.outpatients = 20;
      g.firstHospitalNumber = 400001;
      g.firstAdmission = 500001;
      g.firstOutPatient = 600001;
      g.firstEmployee = 7001;
      g.dischargedShare = 0;
      g.vitalSignsPerAdmission = kPerAdmission;
      admissions = server::GenerateStation(*conn, g).admissions;
    }
    LoginServer server;
    server.kind = LoginServer::Embedded;
    server.dataFolder = dir.path();
    session->settingsFile = dir.path() + QStringLiteral("/login.ini");
    QString message;
    if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), server, &message))
      std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
    modGlobals::UserSession = session;
    modGlobals::StationCode = QStringLiteral("RR");
    modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
    modGlobals::LoadSettings();
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::NurseRequest.reset();
    modGlobals::UserSession.reset();
    modGlobals::PatientSearch.reset();
  }

  // The chart of an admission, on screen on its vital-signs tab.
  frmFinal& chart(const QString& admission) {
    frmFinal& f = benchsupport::OpenInPatientChart(*session, admission);
    f.tabSSTab1->setCurrentIndex(3);
    QApplication::processEvents();
    return f;
  }
};

// The program's peak memory so far, in MB.
double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

// The peak after each benchmark, in the order they ran.
std::vector<std::pair<const char*, double>>& peaks() {
  static std::vector<std::pair<const char*, double>> p;
  return p;
}

double& loadMs() {
  static double ms = 0;
  return ms;
}
double& saveMs() {
  static double ms = 0;
  return ms;
}

void BM_VitalSignsTabLoad(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(station.admissions.value(kAdmissions / 2));
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f.Get_VitalSigns();
    QApplication::processEvents();  // painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
  }
  const int rows = f.mshflexProcessed[chart::VitalSignsList]->Rows() - 1;
  if (rows != kPerAdmission) state.SkipWithError("the list does not hold the admission's readings");
  state.counters["rows"] = rows;
  loadMs() = benchsupport::Median(total);
  peaks().emplace_back("the tab load", PeakMb());
}
BENCHMARK(BM_VitalSignsTabLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_VitalSignSaveToRefilledList(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(station.admissions.value(kAdmissions / 3));
  auto& script = forms::Script::instance();
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.txtBloodPressure[0]->setText(QStringLiteral("120"));
    f.txtBloodPressure[1]->setText(QStringLiteral("80"));
    f.txtTemperature->setText(QStringLiteral("37.2"));
    f.txtRespiratoryrate->setText(QStringLiteral("18"));
    f.txtPulserate->setText(QStringLiteral("84"));
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(QStringLiteral("1001"));
      d.txtAccessCode->setText(QStringLiteral("nurse"));
      d.cmdOK->click();
    });
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    f.cmdSaveVitalSign->click();
    QApplication::processEvents();  // the refilled list painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
  }
  const int rows = f.mshflexProcessed[chart::VitalSignsList]->Rows() - 1;
  if (rows != kPerAdmission + runs) state.SkipWithError("a save did not reach the list");
  state.counters["rows"] = rows;
  saveMs() = benchsupport::Median(total);
  peaks().emplace_back("the save", PeakMb());
}
BENCHMARK(BM_VitalSignSaveToRefilledList)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::UseStationLook();
  auto& script = forms::Script::instance();
  script.setActive(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The charts open in the main window, as the program opens them: each
  // painted in the one image the main window keeps. A chart shown as a
  // window of its own is painted in an image of its own (5.7 MB), which the
  // second chart cannot make where the first's was once its own first
  // blocks took part of that place, and the peak rises by as much.
  QMdiArea mainWindowArea;
  mainWindowArea.show();
  forms::SetMdiArea(&mainWindowArea);
  benchsupport::RunBenchmarks();
  if (loadMs() > 0)
    // The chart's page she clicked to, whose list she reads.
    benchsupport::PrintBudget(loadMs(), benchsupport::kWindowBudget, "vital-signs tab load, %d readings of %d",
                              kPerAdmission, kAdmissions * kPerAdmission);
  // Her Save, after which she reads the refilled list.
  if (saveMs() > 0)
    benchsupport::PrintBudget(saveMs(), benchsupport::kSaveBudget, "vital-sign save to the refilled list");
  if (peaks().size() == 2) {
    const double rise = peaks()[1].second - peaks()[0].second;
    std::printf("peak memory after %s %.1f MB, after %s %.1f MB: %.1f MB more: %s\n", peaks()[0].first,
                peaks()[0].second, peaks()[1].first, peaks()[1].second, rise,
                benchsupport::Verdict(rise < 2, "within 2 MB", "OVER 2 MB"));
  }
  return benchsupport::ExitStatus();
}

// Opening the chart from the patient list on a station of 5,000 admissions
// more than the demo's: from the double-click on a patient's row to the chart
// on screen with its header filled (the chart's load, the opener, the header
// timer and the header load with its look-ups, painted). Target: under 200 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "chart/frmFinal.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "server/generator.h"
#include "server/server.h"
#include "shell/frmSearch.h"

namespace {

constexpr int kAdmissions = 5000;

struct Station {
  QTemporaryDir dir;
  std::shared_ptr<UserSessionComponent> session = std::make_shared<UserSessionComponent>();

  Station() {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    {
      auto conn = engine::OpenEmbedded(dir.path());
      server::GeneratorOptions g;
      g.seed = 11;
      g.admissions = kAdmissions;
      g.outpatients = 500;
      g.firstHospitalNumber = 400001;
      g.firstAdmission = 500001;
      g.firstOutPatient = 600001;
      g.firstEmployee = 7001;
      server::GenerateStation(*conn, g);
    }
    LoginServer server;
    server.kind = LoginServer::Embedded;
    server.dataFolder = dir.path();
    session->settingsFile = dir.path() + QStringLiteral("/login.ini");
    QString message;
    if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), server, &message))
      std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
    session->sqlconnection->log().enabled = false;
    modGlobals::UserSession = session;
    modGlobals::StationCode = QStringLiteral("RR");
    modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
    modGlobals::LoadSettings();
  }
};

double& openSeconds() {
  static double s = 0;
  return s;
}

void BM_OpenChartFromPatientList(benchmark::State& state) {
  Station station;
  frmSearch& list = forms::Form<frmSearch>::instance();
  list.resize(1280, 800);
  list.show();
  QApplication::processEvents();
  controls::FlexGrid& grid = *list.mshflexList;
  const int rows = grid.Rows() - 1;
  if (rows < 1) {
    state.SkipWithError("the patient list is empty");
    return;
  }
  double seconds = 0;
  int opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A different patient each time, spread over the list.
    grid.setRow(1 + (opened * 37) % rows);
    Q_EMIT grid.Click();
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    Q_EMIT grid.DblClick();
    frmFinal* chart = forms::Form<frmFinal>::loaded();
    while (chart && (chart->Timer1->isActive() || chart->txtPatient->text().isEmpty()))
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();  // paint the header
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++opened;

    state.PauseTiming();
    if (!chart || chart->txtId->text() != grid.TextMatrix(grid.Row(), 2)) state.SkipWithError("the chart did not open");
    forms::Form<frmFinal>::unload();
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  openSeconds() = seconds / double(opened);
  state.counters["list_rows"] = rows;
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_OpenChartFromPatientList)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Nothing here should ask the nurse anything; a message would be a fault.
  forms::Script::instance().setActive(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (openSeconds() > 0) {
    std::printf("chart opened from the patient list: %.2f ms on average: %s\n", openSeconds() * 1e3,
                openSeconds() < 0.200 ? "within 200 ms" : "OVER 200 ms");
  }
  return 0;
}

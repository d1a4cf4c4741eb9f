// Opening the chart from the patient list on a station of 5,000 admissions
// more than the demo's: from the double-click on a patient's row to the chart
// on screen with its header filled (the chart's load, the opener, the header
// timer and the header load with its look-ups, painted; the load rebuilds the
// order entry with its eleven lists). Target: under 40 ms (the median of the
// opens); a miss ends the benchmark in error. The header's catalogues are
// read and measured at the first opening only: under callgrind an opening
// costs about 156 M instructions (the first one 31 M more), where measuring
// them at every opening cost 186 M. The target is an absolute time, so a
// slower machine of the kind has less room than a quiet one of 2026-12-15,
// which opened it in 35 to 41 ms at 186 M.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "requests/register.h"
#include "server/generator.h"
#include "server/server.h"
#include "shell/frmSearch.h"

namespace {

constexpr int kAdmissions = 5000;

// The demo and 5,000 admissions more.
struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(11, kAdmissions, 500)) {}
};

constexpr double kTarget = 0.040;

double& openSeconds() {
  static double s = 0;
  return s;
}

// The timed part: the double-click to the header painted. A function of its
// own, so that a profiler can count it alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedChartOpen*' build/bench/bench_chart
[[gnu::noinline]] frmFinal* timedChartOpen(controls::FlexGrid& grid) {
  Q_EMIT grid.DblClick();
  frmFinal* chart = forms::Form<frmFinal>::loaded();
  while (chart && (chart->Timer1->isActive() || chart->txtPatient->text().isEmpty()))
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  QApplication::processEvents();  // paint the header
  return chart;
}

void BM_OpenChartFromPatientList(benchmark::State& state) {
  Station station;
  // As the program starts: the chart fills the department pick lists too.
  requests::RegisterWindows();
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
  std::vector<double> seconds;
  int opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A different patient each time, spread over the list. The list shows
    // the click (and its return to the front) before the nurse double-clicks.
    grid.setRow(1 + (opened * 37) % rows);
    Q_EMIT grid.Click();
    // Twice: what the first round of events asks for (the list painted again
    // on its return to the front, and for the click) comes in the next.
    QApplication::processEvents();
    QApplication::processEvents();
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    frmFinal* chart = timedChartOpen(grid);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    ++opened;

    state.PauseTiming();
    if (!chart || chart->txtId->text() != grid.TextMatrix(grid.Row(), 2)) state.SkipWithError("the chart did not open");
    forms::Form<frmFinal>::unload();
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  openSeconds() = benchsupport::Median(seconds);
  state.counters["list_rows"] = rows;
  state.counters["median_ms"] = openSeconds() * 1e3;
  benchsupport::Target(state, openSeconds() < kTarget,
                       benchsupport::Milliseconds("chart opened (median)", openSeconds(), kTarget));
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_OpenChartFromPatientList)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  benchsupport::UseProgramTimeZone();
  return benchsupport::Run(argc, argv, [] {
    if (openSeconds() <= 0) return;
    std::printf("chart opened from the patient list: %.2f ms (median): %s\n", openSeconds() * 1e3,
                benchsupport::Verdict(openSeconds() < kTarget, "within 40 ms", "OVER 40 ms"));
  });
}

// Opening the chart from the patient list on a station of 5,000 admissions
// more than the demo's: from the double-click on a patient's row to the chart
// on screen with its header filled (the chart's load, the opener, the header
// timer and the header load with its look-ups, painted; the load rebuilds the
// order entry with its eleven lists).
//
// The target is a ratio, as the prints' are: each opening, in processor time,
// against the same window built plainly right after it (the first opened
// chart copied as plain Qt widgets, bench_plain_copy.h), so that a slower or
// a busier machine slows both. The median of the 40 turns' ratios stays
// within 1.55 times; a miss fails the program. The opening by the clock is
// printed for information: over some 35 runs on one machine (2026-12-15, load
// 1 to 5 of 8 cores) the same build measured it at 35 to 53 ms, where the
// ratio stayed at 1.41 to 1.51, the machine's state moving it more than a run
// does; the target lies between that and the slowed build below.
//
// What it stands on, under callgrind (the timed part only, the 40 openings'
// total over 40): the build before the header's catalogues were measured at
// every opening (50d7f05) 155.5 M instructions an opening; this build
// 155.9 M, of which the first opening's reading and measuring the catalogues
// (31 M, once) makes 0.8 M: 155.1 M an opening after it. The same build
// measuring the catalogues at every opening again, as the chart did for a
// while (185.7 M, +19 %), costs about a tenth more time (the measuring runs
// fast for its instructions): 1.57 to 1.62 times in 20 runs, and fails.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <optional>

#include "bench_plain_copy.h"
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

constexpr double kTargetRatio = 1.55;

struct Figures {
  double wallMs = 0;   // the opening by the clock (the median)
  double openMs = 0;   // the opening in processor time (the median)
  double plainMs = 0;  // the same window built plainly, in processor time (the median)
  double ratio = 0;    // the median of the turns' opening against its plain window
  int turns = 0;
};

Figures& figures() {
  static Figures f;
  return f;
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
  // Each turn: the chart opened, then the same window built plainly, so that
  // a busier moment of the machine slows both.
  std::vector<double> seconds, ratios, openMs, plainMs;
  std::optional<benchsupport::PlainWindow> plain;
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
    const double c0 = benchsupport::ThreadMs();
    frmFinal* chart = timedChartOpen(grid);
    openMs.push_back(benchsupport::ThreadMs() - c0);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    ++opened;

    state.PauseTiming();
    if (!chart || chart->txtId->text() != grid.TextMatrix(grid.Row(), 2)) state.SkipWithError("the chart did not open");
    if (chart && !plain) plain = benchsupport::PlainWindow::of(*chart);
    if (plain) {
      const double p0 = benchsupport::ThreadMs();
      std::unique_ptr<QWidget> copy = plain->show();
      plainMs.push_back(benchsupport::ThreadMs() - p0);
      ratios.push_back(openMs.back() / plainMs.back());
      copy.reset();
      QApplication::processEvents();
    }
    // The plain window made and gone while the chart is open: the chart
    // closing then hands the front back to her list, as she finds it at her
    // next double-click.
    forms::Form<frmFinal>::unload();
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  Figures& f = figures();
  f.wallMs = benchsupport::Median(seconds) * 1e3;
  f.openMs = benchsupport::Median(openMs);
  f.plainMs = benchsupport::Median(plainMs);
  f.ratio = benchsupport::Median(ratios);
  f.turns = int(ratios.size());
  state.counters["list_rows"] = rows;
  state.counters["plain_widgets"] = plain ? plain->widgets() : 0;
  state.counters["median_ms"] = f.wallMs;
  state.counters["ratio"] = f.ratio;
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_OpenChartFromPatientList)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  benchsupport::UseProgramTimeZone();
  return benchsupport::Run(argc, argv, [] {
    const Figures& f = figures();
    if (f.turns == 0) return;
    std::printf("chart opened from the patient list: %.2f ms by the clock (median; for information)\n", f.wallMs);
    std::printf(
        "chart opened: %.2f ms of processor time, %.2f times the same window built plainly (%.2f ms), "
        "the median of %d turns: %s\n",
        f.openMs, f.ratio, f.plainMs, f.turns, benchsupport::RatioVerdict(f.ratio, kTargetRatio).c_str());
  });
}

// The chart's order entry rebuilt from catalogues of 1,000 exams per
// department more than the demo's: Form_Initialize with the reports list and
// its icons, the basket, the profile list and the eleven lists (the chart's
// four and the seven pick lists, loaded hidden): part of the chart's opening,
// the median of its runs held to a nurse's budget for a window opened.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/orderentry.h"
#include "platform/controls/checklist.h"
#include "platform/forms/forms.h"
#include "requests/register.h"

namespace {

constexpr int kExamsPerDepartment = 1000;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(options()) {}
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(23, 200, 40);
    g.catalogueItems = kExamsPerDepartment;
    return g;
  }
};

double& runSeconds() {
  static double s = 0;
  return s;
}

void BM_FormInitialize(benchmark::State& state) {
  Station station;
  requests::RegisterWindows();
  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::HospNum = QStringLiteral("900001");
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  QApplication::processEvents();
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    chart.Form_Initialize();
    QApplication::processEvents();  // the visible lists painted
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  runSeconds() = benchsupport::Median(seconds);
  int items = 0;
  for (const char* name : {"lstListLaboratory", "lstListXray", "lstListUltra", "lstListOthers", "lstListPT",
                           "lstListCT", "lstListRTS", "lstListAudio", "lstListHS", "lstListNuclear", "lstListNeuro"}) {
    if (controls::CheckList* list = chart::ExamList(chart, QString::fromLatin1(name))) items += list->ListCount();
  }
  state.counters["list_items"] = items;
  if (items < 7 * kExamsPerDepartment) state.SkipWithError("the lists were not filled");
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_FormInitialize)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (runSeconds() <= 0) return;
    // The chart she opened waits for it.
    benchsupport::PrintBudget(runSeconds() * 1e3, benchsupport::kWindowBudget, "order entry initialised");
  });
}

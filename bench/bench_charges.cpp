// The Post Charges window on a station whose catalogues hold 20,000 records
// each: from the chart's opener to the grid ready for the first department
// (the window made, the settings read, the grid laid out, the hand-over
// applied, shown), and a service line entered by its exact code, from Enter
// to the line priced, each the median of its runs held to a nurse's budget: a
// window opened, a key's answer. And a long
// shift's 15,000 such lines in one window: the last thousand Enters no
// slower than 1.5 times the first thousand.

#include <QLineEdit>
#include <chrono>
#include <vector>

#include "bench_entry_support.h"
#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "charges/frmCharge.h"
#include "chart/actions.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

namespace {

constexpr int kItems = 20000;

struct Station : benchsupport::EntryStation {
  chart::HandOver handOver;

  Station() : EntryStation(26, kItems), handOver(benchsupport::DemoPostChargesHandOver()) {}
};

Station& station() {
  static Station s;
  return s;
}

double& openSeconds() {
  static double s = 0;
  return s;
}
double& lineSeconds() {
  static double s = 0;
  return s;
}

void BM_OpenerToGridReady(benchmark::State& state) {
  Station& s = station();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    charges::OpenCharge(s.handOver);
    frmCharge* w = forms::Form<frmCharge>::loaded();
    QApplication::processEvents();  // lay out and paint what is on show
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!w || !w->txtEntry->isVisible() || w->mshflexEntry->Col() != charges::col::Dept) ++wrong;
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
  if (wrong) state.SkipWithError("the grid was not ready for the department");
  openSeconds() = benchsupport::Median(seconds);
}

void BM_ServiceLineByExactCode(benchmark::State& state) {
  Station& s = station();
  charges::OpenCharge(s.handOver);
  frmCharge& w = *forms::Form<frmCharge>::loaded();
  charges::ChargeEntryGrid& entry = w.Entry();
  lineSeconds() = benchsupport::TimeServiceLine(state, entry, s, kItems, QStringLiteral("250"));
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
}

// A long shift in one window: kShiftEnters service lines entered one after
// the other, each Enter as above and the window's events delivered after it,
// as the program's event loop delivers them between keys. What one Enter
// leaves behind must not make the next slower: the middle Enter of the last
// thousand against that of the first thousand, each timed by the processor
// time it took (on a machine busy with other work, the time on the clock
// moves by more than the target's room over the run). Measured 0.94 to 1.08
// times on a busy machine of this kind; 1.5 leaves room for its noise.
constexpr int kShiftEnters = 15000;
constexpr int kShiftBlock = 1000;
constexpr double kShiftGrowth = 1.5;

double& shiftGrowth() {
  static double g = 0;
  return g;
}

void BM_ServiceLinesOfALongShift(benchmark::State& state) {
  Station& s = station();
  charges::OpenCharge(s.handOver);
  frmCharge& w = *forms::Form<frmCharge>::loaded();
  charges::ChargeEntryGrid& entry = w.Entry();
  for (auto _ : state) {
    std::vector<double> seconds;
    seconds.reserve(kShiftEnters);
    int wrong = 0;
    for (int k = 0; k < kShiftEnters; ++k) {
      bool priced = false;
      seconds.push_back(benchsupport::EnterServiceLine(entry, QStringLiteral("250"), priced, true));
      if (!priced) ++wrong;
      QApplication::processEvents();
    }
    if (wrong) state.SkipWithError("a line was not priced");
    const double first = benchsupport::Median({seconds.begin(), seconds.begin() + kShiftBlock});
    const double last = benchsupport::Median({seconds.end() - kShiftBlock, seconds.end()});
    shiftGrowth() = last / first;
    state.counters["first_ms"] = first * 1e3;
    state.counters["last_ms"] = last * 1e3;
    state.counters["growth"] = shiftGrowth();
  }
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_OpenerToGridReady)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ServiceLineByExactCode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ServiceLinesOfALongShift)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    // She chose Post Charges on the chart and waits for the grid to type in.
    if (openSeconds() > 0)
      benchsupport::PrintBudget(openSeconds() * 1e3, benchsupport::kWindowBudget,
                                "Post Charges from the opener to the grid ready");
    // Her Enter on a code, whose price she reads before the next line.
    if (lineSeconds() > 0)
      benchsupport::PrintBudget(lineSeconds() * 1e3, benchsupport::kKeyBudget,
                                "a service line by exact code among %d, Enter to priced", station().otherRevenue);
    if (shiftGrowth() > 0)
      std::printf("the last %d of %d service lines against the first, Enter to priced: %.2f times: %s\n", kShiftBlock,
                  kShiftEnters, shiftGrowth(), benchsupport::RatioVerdict(shiftGrowth(), kShiftGrowth).c_str());
  });
}

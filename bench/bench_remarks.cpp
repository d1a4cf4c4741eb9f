// The remarks dialog for a laboratory exam with several specimens, on a
// station of 5,000 admissions: from the caller's first touch to the dialog on
// screen with its specimen picker filled (the window made, the admission's
// tags read, the specimen looked up and listed, the window laid out and
// painted). The median of its runs, held to a nurse's budget for a click's
// answer.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "requests/frmRemarks.h"

namespace {

constexpr int kAdmissions = 5000;

double& shownSeconds() {
  static double s = 0;
  return s;
}

void BM_RemarksLabSpecimens(benchmark::State& state) {
  benchsupport::LoggedInStation station(benchsupport::LargeStation(23, kAdmissions, 200));
  const QString admission =
      QString::number(benchsupport::LargeStation(23, kAdmissions, 200).firstAdmission + kAdmissions / 2);
  std::vector<double> seconds;
  int shown = 0, offered = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frmRemarks& r = forms::Form<frmRemarks>::instance();
    r.AdmissionNumber = admission;
    r.ExamID = QStringLiteral("GSTN");
    r.DeptID = QStringLiteral("LB");
    r.show();
    QApplication::processEvents();  // lay out and paint
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    ++shown;
    state.PauseTiming();
    offered = r.mshflexSpecimen->Rows() - 1;
    if (!r.Picture1->isVisible() || offered < 2) state.SkipWithError("the specimen picker is not on show");
    r.Cancel();
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  shownSeconds() = benchsupport::Median(seconds);
  state.counters["specimens"] = offered;
}
BENCHMARK(BM_RemarksLabSpecimens)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (shownSeconds() <= 0) return;
    // Her pick of the exam; the dialog is the answer she waits for to go on.
    benchsupport::PrintBudget(shownSeconds() * 1e3, benchsupport::kKeyBudget,
                              "remarks dialog with the specimen picker, %d admissions", kAdmissions);
  });
}

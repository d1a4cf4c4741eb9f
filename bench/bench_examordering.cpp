// One laboratory pick from the chart's list, from the click to the basket row
// (the remarks dialog answered by the script): the right, the stay, the
// clearance, the pending and processed-today checks, the profile list and
// the price, on a station of 5,000 admissions and 100,000 request lines.
// The median of its runs, held to a nurse's budget for a click's answer.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "core/examitems.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "requests/frmRemarks.h"
#include "requests/register.h"
#include "server/generator_requests.h"

namespace {

constexpr int kAdmissions = 5000;
constexpr int kRequestLines = 100000;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(41, kAdmissions, 200)) {
    ado::Connection& conn = *session->sqlconnection;
    written = benchsupport::AddRequestLines(conn, 41, kRequestLines);
  }
  int written = 0;
};

double& pickSeconds() {
  static double s = 0;
  return s;
}

int itemOf(controls::CheckList& list, const QString& code) {
  for (int i = 0; i < list.ListCount(); ++i)
    if (core::ExamItemOf(list, i).Code == code) return i;
  return -1;
}

void BM_LaboratoryPick(benchmark::State& state) {
  Station station;
  requests::RegisterWindows();
  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::HospNum = QStringLiteral("900001");
  modGlobals::PatientType = QStringLiteral("I");
  modGlobals::RoomClassID = QStringLiteral("B");
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  QApplication::processEvents();
  controls::CheckList& list = *chart.lstListLaboratory;
  const int cbc = itemOf(list, QStringLiteral("CBC"));
  if (cbc < 0) {
    state.SkipWithError("no CBC on the laboratory list");
    return;
  }
  forms::Script& script = forms::Script::instance();
  std::vector<double> seconds;
  for (auto _ : state) {
    script.onModal(QStringLiteral("frmRemarks"), [](QWidget& w) { static_cast<frmRemarks&>(w).Command1_Click(); });
    const auto t0 = std::chrono::steady_clock::now();
    list.clickItem(cbc);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (chart.mshflexOrders->TextMatrix(1, 2) != QLatin1String("CBC")) {
      state.SkipWithError("the pick wrote no basket row");
      break;
    }
    list.clickItem(cbc);  // unchecked again: the row goes
    forms::FlushUnloaded();
  }
  pickSeconds() = benchsupport::Median(seconds);
  state.counters["request_lines"] = station.written;
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_LaboratoryPick)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (pickSeconds() <= 0) return;
    // Her click on an exam, whose basket row she looks for.
    benchsupport::PrintBudget(pickSeconds() * 1e3, benchsupport::kKeyBudget, "laboratory pick");
  });
}

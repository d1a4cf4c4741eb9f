// One pick from a department pick list (CT scan), from the check to the
// basket row (the remarks dialog answered by the script): the pending and
// processed-today checks, the basket look-up and the price, with 1,000 exams
// in each department's catalogue and 100,000 request lines. The median of its
// runs, held to a nurse's budget for a click's answer.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/orderentry.h"
#include "core/examitems.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "requests/exampicklists.h"
#include "requests/frmRemarks.h"
#include "requests/register.h"
#include "server/generator_requests.h"

namespace {

constexpr int kAdmissions = 5000;
constexpr int kExamsPerDepartment = 1000;
constexpr int kRequestLines = 100000;

server::GeneratorOptions options() {
  server::GeneratorOptions g = benchsupport::LargeStation(43, kAdmissions, 200);
  g.catalogueItems = kExamsPerDepartment;
  return g;
}

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(options()) {
    ado::Connection& conn = *session->sqlconnection;
    written = benchsupport::AddRequestLines(conn, 43, kRequestLines);
  }
  int written = 0;
};

double& pickSeconds() {
  static double s = 0;
  return s;
}

void BM_PickListPick(benchmark::State& state) {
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
  auto* ct = static_cast<ExamPickList*>(chart::PickListWindow(QStringLiteral("frmCTfile")));
  controls::CheckList& list = *ct->list();
  int exam = -1;
  for (int i = 0; i < list.ListCount() && exam < 0; ++i)
    if (core::ExamItemOf(list, i).Code == QLatin1String("CTHP")) exam = i;
  if (exam < 0) {
    state.SkipWithError("no CTHP on the CT pick list");
    return;
  }
  forms::Script& script = forms::Script::instance();
  std::vector<double> seconds;
  for (auto _ : state) {
    script.onModal(QStringLiteral("frmRemarks"), [](QWidget& w) {
      auto& r = static_cast<frmRemarks&>(w);
      r.txtReason->setText(QStringLiteral("post-operative check"));
      r.Command1_Click();
    });
    const auto t0 = std::chrono::steady_clock::now();
    list.clickItem(exam);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (chart.mshflexOrders->TextMatrix(1, 2) != QLatin1String("CTHP")) {
      state.SkipWithError("the pick wrote no basket row");
      break;
    }
    list.clickItem(exam);  // unchecked again: the row goes
    forms::FlushUnloaded();
  }
  pickSeconds() = benchsupport::Median(seconds);
  state.counters["request_lines"] = station.written;
  state.counters["ct_exams"] = list.ListCount();
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_PickListPick)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (pickSeconds() <= 0) return;
    // Her click on an exam, whose basket row she looks for.
    benchsupport::PrintBudget(pickSeconds() * 1e3, benchsupport::kKeyBudget, "pick-list pick");
  });
}

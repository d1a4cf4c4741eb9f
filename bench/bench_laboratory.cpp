// The chart's laboratory page on a station of 500,000 laboratory results
// (250 admissions of 2,000 each over 30 days, besides the demo's): the
// page's load for one admission (the list read, filled and coloured, the
// table built from its two procedures, both painted), held to a nurse's
// budget for a page opened; and the graph of one exam to the report viewer on
// screen (the template opened, its data run and laid out with the graph), to
// her budget for a report shown, each the median of its runs; and the graph
// on show laid out and its page drawn (PageFigures::ms, for information)
// within 25 times its texts drawn plainly (PageFigures::plainMs: the graph is most of
// the page; the engine that set text at 100 pixels to the point drew it at the same cost).

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <chrono>
#include <cstdio>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/results/laboratory.h"
#include "components/patientsearch.h"
#include "core/frmReportViewer.h"
#include "core/lookups_account.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kAdmissions = 250;
constexpr int kPerAdmission = 2000;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(options()) { modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR)); }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::NurseResults.reset();
    modGlobals::LabTabularFormat.reset();
    modGlobals::SetProgramFolder(QString());
  }
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(41, kAdmissions, 10);
    g.dischargedShare = 0;
    g.labResultsPerAdmission = kPerAdmission;
    g.labResultDays = 30;
    return g;
  }
  static QString admission() { return QStringLiteral("%1").arg(500001 + kAdmissions / 2); }

  // The chart of the admission on screen, on its laboratory page.
  frmFinal& chart() {
    frmFinal& f = benchsupport::OpenInPatientChart(*session, admission());
    f.tabSSTab1->setCurrentIndex(2);
    f.tabSSTab2->setCurrentIndex(3);
    QApplication::processEvents();
    return f;
  }
};

double& loadMs() {
  static double ms = 0;
  return ms;
}
double& graphMs() {
  static double ms = 0;
  return ms;
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LaboratoryPageLoad(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart();
  std::vector<double> total;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    chart::LoadLabResults(f);
    QApplication::processEvents();  // painted
    total.push_back(since(t0));
  }
  const int lines = f.mshflexLab->Rows() - 1;
  if (lines != kPerAdmission) state.SkipWithError("the list does not hold the admission's results");
  if (f.mshflexLabTabular->Cols() < 30) state.SkipWithError("the table lacks its days");
  state.counters["lines"] = lines;
  state.counters["tableRows"] = f.mshflexLabTabular->Rows();
  loadMs() = benchsupport::Median(total);
}
BENCHMARK(BM_LaboratoryPageLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GraphToTheViewer(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart();
  std::vector<double> total;
  for (auto _ : state) {
    state.PauseTiming();
    for (QWidget* w : forms::LoadedForms())
      if (qobject_cast<core::ReportWindow*>(w)) forms::Unload(w);
    forms::FlushUnloaded();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    // What a Yes to "View Graph?" on the potassium row does.
    modGlobals::OpenReport(
        modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\LaboratoryResult_InTabularFormat_Graph.rpt"),
        {f.txtId->text().trimmed(), QStringLiteral("LT0032")});
    modGlobals::ShowReport(false, QString(), false, false);
    QApplication::processEvents();  // the viewer on screen
    total.push_back(since(t0));
    if (!benchsupport::ShownReportWindow()) state.SkipWithError("no viewer came up");
  }
  graphMs() = benchsupport::Median(total);
  benchsupport::KeepPage("the laboratory graph", benchsupport::ShownReportWindow());
}
BENCHMARK(BM_GraphToTheViewer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (loadMs() > 0)
      // The chart's page she clicked to, whose list she reads.
      benchsupport::PrintBudget(loadMs(), benchsupport::kWindowBudget, "laboratory page load, %d results of %d",
                                kPerAdmission, kAdmissions * kPerAdmission);
    // A report she asked for with a Yes.
    if (graphMs() > 0) benchsupport::PrintBudget(graphMs(), benchsupport::kReportBudget, "graph to the viewer");
    benchsupport::PrintPage("the laboratory graph", 25);
  });
}

// The chart's X-ray page on a station of 200,000 x-ray results (200
// admissions of 1,000 each, besides the demo's): the page's load for one
// admission (the results read through the results component and the grid
// filled and painted); a click on a result whose interpretation is 30 KB of
// rich text to the formatted text on screen; and View to the result in the
// report viewer (the print fields read, the print row written in its
// transaction, the template opened, run and laid out, the viewer on screen).
// Each the median of its runs, held to a nurse's budget: a page opened, a
// click's answer, a report shown. And the result on show laid out and its
// page drawn (PageFigures::ms, for information) within 2.2 times its texts
// drawn plainly (PageFigures::plainMs; the engine that set text at 100
// pixels to the point took 2.5 to 3.3 times).

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/results/radiology.h"
#include "components/patientsearch.h"
#include "core/frmReportViewer.h"
#include "core/lookups_account.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kAdmissions = 200;
constexpr int kPerAdmission = 1000;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(options()) {
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    // One result of the measured admission carries a long report: 30 KB of rich text.
    QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    for (int i = 0; rtf.size() < 30 * 1024; ++i)
      rtf += QStringLiteral(
                 "\\b Finding %1:\\b0  The lung fields are clear; no infiltrate, mass or effusion is seen "
                 "and the patient\\rquote s heart is not enlarged.\\par ")
                 .arg(i + 1);
    rtf += QLatin1Char('}');
    session->sqlconnection->Execute(
        QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET Interpretation = ? WHERE IDNum = ? AND Requestnum = "
                       "(SELECT max(Requestnum) FROM RADIOLOGY..tbXRResult WHERE IDNum = ?)"),
        {rtf, admission(), admission()});
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::NurseResults.reset();
    modGlobals::SetProgramFolder(QString());
  }
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(40, kAdmissions, 10);
    g.dischargedShare = 0;
    g.xrayResultsPerAdmission = kPerAdmission;
    return g;
  }
  static QString admission() { return QStringLiteral("%1").arg(500001 + kAdmissions / 2); }

  // The chart of the admission on screen, on its results tab with the X-ray page filled.
  frmFinal& chart() {
    frmFinal& f = benchsupport::OpenInPatientChart(*session, admission());
    f.tabSSTab1->setCurrentIndex(2);
    chart::LoadRadiologyResults(f, chart::XrayPage);
    QApplication::processEvents();
    return f;
  }
};

double& fillMs() {
  static double ms = 0;
  return ms;
}
double& clickMs() {
  static double ms = 0;
  return ms;
}
double& viewMs() {
  static double ms = 0;
  return ms;
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_XrayPageLoad(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart();
  std::vector<double> total;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    chart::LoadRadiologyResults(f, chart::XrayPage);
    QApplication::processEvents();  // painted
    total.push_back(since(t0));
  }
  const int rows = f.mshflexXray->Rows() - 1;
  if (rows != kPerAdmission) state.SkipWithError("the grid does not hold the admission's results");
  state.counters["rows"] = rows;
  fillMs() = benchsupport::Median(total);
}
BENCHMARK(BM_XrayPageLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ClickShowingALongInterpretation(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart();
  controls::FlexGrid& grid = *f.mshflexXray;
  const QString longRequest =
      station.session->sqlconnection
          ->Execute(QStringLiteral("SELECT max(Requestnum) AS R FROM RADIOLOGY..tbXRResult WHERE IDNum = ?"),
                    {Station::admission()})
          ->value(QStringLiteral("R"))
          .toString();
  int longRow = -1;
  for (int r = 1; r < grid.Rows() && longRow < 0; ++r)
    if (grid.TextMatrix(r, 1) == longRequest) longRow = r;
  if (longRow < 0) {
    state.SkipWithError("no result with a long interpretation");
    return;
  }
  std::vector<double> total;
  for (auto _ : state) {
    state.PauseTiming();
    grid.setRow(1);
    chart::RadiologyRowClick(f, chart::XrayPage);
    QApplication::processEvents();
    grid.setRow(longRow);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    Q_EMIT grid.Click();
    QApplication::processEvents();  // the formatted text on screen
    total.push_back(since(t0));
  }
  if (f.txtXrayInterp->document()->characterCount() < 20000) state.SkipWithError("the report did not show");
  state.counters["chars"] = f.txtXrayInterp->document()->characterCount();
  clickMs() = benchsupport::Median(total);
}
BENCHMARK(BM_ClickShowingALongInterpretation)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ViewToTheViewer(benchmark::State& state) {
  Station station;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    frmFinal& chart = station.chart();
    chart.mshflexXray->setRow(ms.size() % 2 ? 1 : chart.mshflexXray->Rows() - 1);
    chart::RadiologyRowClick(chart, chart::XrayPage);
    QApplication::processEvents();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    chart.cmdResultX[2]->click();
    QApplication::processEvents();  // the viewer on screen
    ms.push_back(since(t0));
    if (!benchsupport::ShownReportWindow()) state.SkipWithError("no viewer came up");
  }
  viewMs() = benchsupport::Median(ms);
  benchsupport::KeepPage("the x-ray result", benchsupport::ShownReportWindow());
}
BENCHMARK(BM_ViewToTheViewer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (fillMs() > 0)
      // The chart's page she clicked to, whose list she reads.
      benchsupport::PrintBudget(fillMs(), benchsupport::kWindowBudget, "X-ray page load, %d results of %d",
                                kPerAdmission, kAdmissions * kPerAdmission);
    // Her click on a result, whose reading she looks for.
    if (clickMs() > 0)
      benchsupport::PrintBudget(clickMs(), benchsupport::kKeyBudget, "click showing a 30 KB interpretation");
    // The report she asked for with View.
    if (viewMs() > 0) benchsupport::PrintBudget(viewMs(), benchsupport::kReportBudget, "View to the viewer");
    benchsupport::PrintPage("the x-ray result", 2.2);
  });
}

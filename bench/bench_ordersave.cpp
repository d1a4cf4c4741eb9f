// The chart's save of a basket of 20 laboratory rows with laboratory direct
// charging on: the request lines, STAT rows, the charge sequence, the commit
// and the laboratory request form (rows written, report opened), on a station
// of 5,000 admissions and 100,000 request lines: the median of its runs, held
// to a nurse's budget for a save; and the form on show laid out and its page
// drawn (PageFigures::ms, for information) within 2.5 times its texts drawn
// plainly (PageFigures::plainMs; the engine that set text at 100 pixels to the
// point took 3.1 to 3.7 times).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/ordersave.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "server/generator_requests.h"

namespace {

constexpr int kAdmissions = 5000;
constexpr int kRequestLines = 100000;
constexpr int kRows = 20;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(43, kAdmissions, 200)) {
    ado::Connection& conn = *session->sqlconnection;
    written = benchsupport::AddRequestLines(conn, 43, kRequestLines);
    exams = conn.Execute(QStringLiteral("SELECT TOP 20 LabexamID, Description, ifnull(SectionCode, '') FROM "
                                        "BUILD_FILE..tbCoLabExam ORDER BY LabexamID"));
  }
  int written = 0;
  ado::RecordsetPtr exams;
};

double& saveSeconds() {
  static double s = 0;
  return s;
}

void fillBasket(frmFinal& chart, ado::Recordset& exams) {
  controls::FlexGrid& basket = *chart.mshflexOrders;
  basket.setRows(1 + kRows);
  exams.MoveFirst();
  for (int r = 1; r <= kRows; ++r, exams.MoveNext()) {
    if (exams.Eof()) exams.MoveFirst();
    const QStringList cells{QStringLiteral("LB"), exams.Fields(0).Value().toString(),
                            exams.Fields(1).Value().toString(), QStringLiteral("1"), QStringLiteral("350.00"),
                            exams.Fields(2).Value().toString(), r % 4 ? QStringLiteral("N") : QStringLiteral("Y")};
    for (int c = 0; c < cells.size(); ++c) basket.setTextMatrix(r, c + 1, cells[c]);
    basket.setTextMatrix(r, 15, QStringLiteral("0"));
  }
}

void BM_SaveTwentyLaboratoryRows(benchmark::State& state) {
  Station station;
  modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::HospNum = QStringLiteral("900001");
  modGlobals::PatientType = QStringLiteral("I");
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  QApplication::processEvents();
  modGlobals::IsLBDirectCharging = true;
  modGlobals::ValidatedUserID = QStringLiteral("1001");
  modGlobals::RequestingDoctorCode = QStringLiteral("D01");
  modGlobals::RequestingDoctorName = QStringLiteral("DR. SANTOS");
  std::vector<double> seconds;
  for (auto _ : state) {
    fillBasket(chart, *station.exams);
    const auto t0 = std::chrono::steady_clock::now();
    const chart::SaveOutcome outcome = chart::SaveStatRequests(chart);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (outcome != chart::SaveOutcome::Saved) {
      state.SkipWithError("the save failed");
      break;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmReportViewer")) {
        benchsupport::KeepPage("the laboratory request form", w);
        delete w;
      }
  }
  saveSeconds() = benchsupport::Median(seconds);
  state.counters["request_lines"] = station.written;
  chart.Form_Initialize();  // the basket sent: closing the chart asks nothing
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK(BM_SaveTwentyLaboratoryRows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (saveSeconds() > 0)
      // Her Save, after which she waits for the request form.
      benchsupport::PrintBudget(saveSeconds() * 1e3, benchsupport::kSaveBudget, "save of 20 laboratory rows");
    benchsupport::PrintPage("the laboratory request form", 2.5);
  });
}

// The pending requests of all stations (the chart's second pending-request
// picture) on a station of 100,000 request lines, 10,000 of them pending,
// spread over 300 admissions and six stations: from the click to the report
// viewer on screen (the template opened, its data read and laid out in
// groups by station and patient), the median of its runs held to a nurse's
// budget for a report shown; and the pages' layout alone at most 0.6 times the report's data read alone, both timed on
// the shown report in each run (the medians compared), so that a cost the
// layout takes on for every row (such as shaping the texts of its growing
// columns again and again) stands out whatever the machine.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/stationreports.h"
#include "core/frmReportViewer.h"
#include "core/report.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kAdmissions = 300;
constexpr int kLines = 100000;
constexpr int kPending = 10000;
constexpr double kLayoutToRead = 0.6;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(43, kAdmissions, 10)) {
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    addRequestLines();
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::SetProgramFolder(QString());
  }

  // Every tenth line is still pending; the others processed or revoked.
  void addRequestLines() {
    ado::Connection& conn = *session->sqlconnection;
    const char* const stations[] = {"RR", "3F", "4F", "ICU", "ER", "OR"};
    const char* const depts[][3] = {{"LB", "CBC", "COMPLETE BLOOD COUNT"},
                                    {"XR", "CXPA", "CHEST PA"},
                                    {"US", "WAB", "WHOLE ABDOMEN ULTRASOUND"},
                                    {"LB", "K", "POTASSIUM"}};
    ado::Transaction t(conn);
    const QDateTime start(QDate(2024, 1, 1), QTime(6, 0));
    for (int i = 0; i < kLines; ++i) {
      const bool pending = i % (kLines / kPending) == 0;
      const auto& d = depts[i % 4];
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                  "RevenueID, ItemID, Description, Quantity, RequestDate, UserID, StationID, Stat, "
                                  "RecordStatus, ProcessDate, ProcessBy) SELECT ?, HospNum, IDNum, ?, ?, ?, 1, ?, "
                                  "'1001', ?, ?, ?, ?, ? FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                   {QStringLiteral("BR%1").arg(i, 7, 10, QLatin1Char('0')), QString::fromLatin1(d[0]),
                    QString::fromLatin1(d[1]), QString::fromLatin1(d[2]), start.addSecs(i * 300LL),
                    QString::fromLatin1(stations[(i / 7) % 6]), i % 3 == 0 ? QStringLiteral("Y") : QStringLiteral("N"),
                    pending ? QVariant() : QVariant(i % 50 == 1 ? QStringLiteral("R") : QStringLiteral("X")),
                    pending ? QVariant() : QVariant(start.addSecs(i * 300LL + 1800)),
                    pending ? QVariant() : QVariant(QStringLiteral("DEPT")),
                    QString::number(500001 + (i * 7) % kAdmissions)});
    }
    t.Commit();
  }
};

double& viewerMs() {
  static double ms = 0;
  return ms;
}
struct Parts {
  double readMs = 0;
  double layoutMs = 0;
};
Parts& parts() {
  static Parts p;
  return p;
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_AllStationsPendingToTheViewer(benchmark::State& state) {
  Station station;
  frmFinal& chart = benchsupport::OpenInPatientChart(*station.session, QStringLiteral("500001"));
  std::vector<double> total;
  int rows = 0;
  std::vector<double> reads, layouts;
  for (auto _ : state) {
    state.PauseTiming();
    for (QWidget* w : forms::LoadedForms())
      if (qobject_cast<core::ReportWindow*>(w)) forms::Unload(w);
    forms::FlushUnloaded();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    chart::imgPendingRequest_Click(chart, 1);
    QApplication::processEvents();  // the viewer on screen
    total.push_back(msSince(t0));
    core::ReportWindow* shown = nullptr;
    for (QWidget* w : forms::LoadedForms())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible() && v->isLoaded()) shown = v;
    if (!shown) {
      state.SkipWithError("no viewer came up");
      break;
    }
    rows = shown->report()->data(QStringLiteral("requests"))->rowCount;
    // The shown report's two parts again, apart: its data read, then its pages laid out.
    state.PauseTiming();
    report::Report& r = *shown->report();
    auto t1 = std::chrono::steady_clock::now();
    r.run(*station.session->sqlconnection);
    reads.push_back(msSince(t1));
    r.invalidate();
    t1 = std::chrono::steady_clock::now();
    r.pageCount();
    layouts.push_back(msSince(t1));
    state.ResumeTiming();
  }
  if (rows < kPending) state.SkipWithError("the report lacks pending requests");
  state.counters["pending"] = rows;
  viewerMs() = benchsupport::Median(total);
  parts() = Parts{benchsupport::Median(reads), benchsupport::Median(layouts)};
  state.counters["read_ms"] = parts().readMs;
  state.counters["layout_ms"] = parts().layoutMs;
}
BENCHMARK(BM_AllStationsPendingToTheViewer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (viewerMs() > 0)
      // A report she asked for with a click.
      benchsupport::PrintBudget(viewerMs(), benchsupport::kReportBudget,
                                "pending requests of all stations to the viewer, %d of %d lines", kPending, kLines);
    if (parts().readMs > 0) {
      const double ratio = parts().layoutMs / parts().readMs;
      std::printf("its pages laid out in %.2f ms, %.2f times its data read of %.2f ms (medians): %s\n",
                  parts().layoutMs, ratio, parts().readMs, benchsupport::RatioVerdict(ratio, kLayoutToRead).c_str());
    }
  });
}

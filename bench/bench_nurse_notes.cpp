// The chart's nurse's notes tab on a station of 300,000 notes (300
// admissions of 1,000 notes each): the tab's load for one admission (the
// server's time, the list laid out, read and filled, painted), target under
// 60 ms; and a click that shows a note (read by its number, shown in the
// page's fields, painted), target under 10 ms. A quiet machine of the
// project's kind (2026-12-15) measures 6.7 to 8.0 ms for the click, most of
// it painting the chart; the targets are absolute times, so a slower machine
// of the kind has less room than that.

#include <QApplication>
#include <QTabWidget>
#include <chrono>
#include <cstdio>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/profile/notes.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kAdmissions = 300;
constexpr int kPerAdmission = 1000;

server::GeneratorOptions notesStation() {
  server::GeneratorOptions g = benchsupport::LargeStation(43, kAdmissions, 20);
  g.dischargedShare = 0;
  g.nurseNotesPerAdmission = kPerAdmission;
  return g;
}

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(notesStation()) {}
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }

  // The n-th generated admission with notes.
  QString admission(int n) {
    return session->sqlconnection
        ->Execute(QStringLiteral("SELECT IDNum FROM STATION..tbNurseNotes WHERE IDNum >= '5' GROUP BY IDNum "
                                 "ORDER BY IDNum LIMIT 1 OFFSET ?"),
                  {n})
        ->value(QStringLiteral("IDNum"))
        .toString();
  }

  // The chart of an admission, on screen on its notes tab, on "Past Notes".
  frmFinal& chart(int n) {
    frmFinal& f = benchsupport::OpenInPatientChart(*session, admission(n));
    f.tabSSTab1->setCurrentIndex(4);
    f.SSNotebookNotes->setCurrentIndex(1);
    QApplication::processEvents();
    return f;
  }
};

double& loadMs() {
  static double ms = 0;
  return ms;
}
double& clickMs() {
  static double ms = 0;
  return ms;
}

void BM_NurseNotesTabLoad(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(kAdmissions / 2);
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    chart::LoadNurseNotes(f);
    QApplication::processEvents();  // painted
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  const int rows = f.mshflexPrevNotes->Rows() - 1;
  if (rows != kPerAdmission) state.SkipWithError("the list does not hold the admission's notes");
  state.counters["rows"] = rows;
  loadMs() = total / runs;
}
BENCHMARK(BM_NurseNotesTabLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NurseNoteClick(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(kAdmissions / 3);
  controls::FlexGrid& list = *f.mshflexPrevNotes;
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    // As a mouse click: the current row moves, then the click.
    const auto t0 = std::chrono::steady_clock::now();
    list.setRow(1 + (runs * 37) % (list.Rows() - 1));
    Q_EMIT list.Click();
    QApplication::processEvents();  // the note shown
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  if (f.txtPrevNotes->text().isEmpty()) state.SkipWithError("no note was shown");
  clickMs() = total / runs;
}
BENCHMARK(BM_NurseNoteClick)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (loadMs() > 0)
      std::printf("nurse's notes tab load, %d notes of %d: %.2f ms on average: %s\n", kPerAdmission,
                  kAdmissions * kPerAdmission, loadMs(),
                  benchsupport::Verdict(loadMs() < 60, "within 60 ms", "OVER 60 ms"));
    if (clickMs() > 0)
      std::printf("a click showing a note: %.2f ms on average: %s\n", clickMs(),
                  benchsupport::Verdict(clickMs() < 10, "within 10 ms", "OVER 10 ms"));
  });
}

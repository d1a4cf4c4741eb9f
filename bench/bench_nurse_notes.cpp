// The chart's nurse's notes tab on a station of 300,000 notes (300
// admissions of 1,000 notes each): the tab's load for one admission (the
// server's time, the list laid out, read and filled, painted), the median of
// its runs held to a nurse's budget for a page opened; and a click that shows
// a note (read by its number, shown in the page's fields, painted).
//
// The click is mostly painting the chart, a few milliseconds that a busier
// moment of the machine stretches by half: by the clock the same build
// measured 6.8 to 10.2 ms from run to run. Its target is a ratio, as the
// chart's opening has: each click, in processor time, against the same
// window painted again plainly right after it (the chart on its notes page
// copied once as plain Qt widgets, bench_plain_copy.h), within 1.22 times.
// Ten runs on 2026-12-15 (load 3 to 5 of 8 cores): 1.09 to 1.14. A build
// that paints the whole chart again at each click runs at 1.56 and fails; one
// that reads the note twice (+7 % instructions, nearly none of it painting)
// stays at 1.13, under what a time can tell.
//
// The clicks are not alike (a long note, a row that scrolls the list in
// sight: 2 to 15 ms), so a run is a round of the same kRoundClicks rows, each
// click followed by its plain turn, and the figures are the medians of the
// rounds on each side.

#include <QApplication>
#include <QTabWidget>
#include <chrono>
#include <cstdio>
#include <numeric>

#include "bench_chart_support.h"
#include "bench_plain_copy.h"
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

// The clicks against the same window painted again plainly (bench_plain_copy.h).
struct ClickFigures {
  double wallMs = 0;   // a click by the clock (Median)
  double ms = 0;       // a click in processor time (the median round over its clicks)
  double plainMs = 0;  // the plain window painted again in processor time (likewise)
  double ratio = 0;    // ms against plainMs
  int turns = 0;
};
ClickFigures& clickFigures() {
  static ClickFigures c;
  return c;
}
constexpr double kClickRatio = 1.22;
constexpr int kRoundClicks = 20;
constexpr int kClicks = 10 * kRoundClicks;  // ten rounds

void BM_NurseNotesTabLoad(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(kAdmissions / 2);
  std::vector<double> total;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    chart::LoadNurseNotes(f);
    QApplication::processEvents();  // painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const int rows = f.mshflexPrevNotes->Rows() - 1;
  if (rows != kPerAdmission) state.SkipWithError("the list does not hold the admission's notes");
  state.counters["rows"] = rows;
  loadMs() = benchsupport::Median(total);
}
BENCHMARK(BM_NurseNotesTabLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

// The timed part of a click: a function of its own, so that a profiler can count it alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedNoteClick*' build/bench/bench_nurse_notes
[[gnu::noinline]] void timedNoteClick(controls::FlexGrid& list, int row) {
  // As a mouse click: the current row moves, then the click.
  list.setRow(row);
  Q_EMIT list.Click();
  QApplication::processEvents();  // the note shown
}

void BM_NurseNoteClick(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(kAdmissions / 3);
  controls::FlexGrid& list = *f.mshflexPrevNotes;
  // The yardstick: the chart as it stands on its notes page, built plainly
  // once, painted whole again at each turn after the click.
  const benchsupport::PlainWindow plain = benchsupport::PlainWindow::of(f);
  const std::unique_ptr<QWidget> copy = plain.show();
  // Her clicks land in the chart in front, as they do.
  f.activateWindow();
  QApplication::processEvents();
  ClickFigures& c = clickFigures();
  std::vector<double> clickMs, plainMs;
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = benchsupport::ThreadMs();
    timedNoteClick(list, 1 + (runs % kRoundClicks * 37) % (list.Rows() - 1));
    clickMs.push_back(benchsupport::ThreadMs() - c0);
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;

    state.PauseTiming();
    const double p0 = benchsupport::ThreadMs();
    benchsupport::PlainWindow::paintAgain(*copy);
    plainMs.push_back(benchsupport::ThreadMs() - p0);
    state.ResumeTiming();
  }
  if (f.txtPrevNotes->text().isEmpty()) state.SkipWithError("no note was shown");
  if (QApplication::activeWindow() != &f) state.SkipWithError("the clicks did not land in the chart in front");
  c.wallMs = benchsupport::Median(total);
  // Each side's rounds, a round the sum of its turns.
  const auto rounds = [](const std::vector<double>& turns) {
    std::vector<double> sums;
    for (size_t i = 0; i + kRoundClicks <= turns.size(); i += kRoundClicks)
      sums.push_back(std::accumulate(turns.begin() + qsizetype(i), turns.begin() + qsizetype(i + kRoundClicks), 0.0));
    return sums;
  };
  c.ms = benchsupport::Median(rounds(clickMs)) / kRoundClicks;
  c.plainMs = benchsupport::Median(rounds(plainMs)) / kRoundClicks;
  c.ratio = c.ms / c.plainMs;
  c.turns = int(clickMs.size());
  state.counters["ratio"] = c.ratio;
}
BENCHMARK(BM_NurseNoteClick)->Unit(benchmark::kMillisecond)->Iterations(kClicks);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (loadMs() > 0)
      // The chart's page she clicked to, whose list she reads.
      benchsupport::PrintBudget(loadMs(), benchsupport::kWindowBudget, "nurse's notes tab load, %d notes of %d",
                                kPerAdmission, kAdmissions * kPerAdmission);
    if (const ClickFigures& c = clickFigures(); c.turns > 0) {
      std::printf("a click showing a note: %.2f ms by the clock, the median (for information)\n", c.wallMs);
      std::printf(
          "a click showing a note: %.2f ms of processor time, %.2f times the same window painted again "
          "plainly (%.2f ms), the medians of rounds of %d turns: %s\n",
          c.ms, c.ratio, c.plainMs, kRoundClicks, benchsupport::RatioVerdict(c.ratio, kClickRatio).c_str());
    }
  });
}

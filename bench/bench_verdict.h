#pragma once
// How a benchmark program tells scripts/bench that it failed: its exit status
// is 1 when a benchmark reported an error (state.SkipWithError), when its
// summary missed a target, or when something measured showed a message box or
// modal window that the script was not told of. Every program runs its
// benchmarks through RunBenchmarks(), prints each target's verdict through
// RatioVerdict() or PrintBudget() and returns ExitStatus().
//
//   benchsupport::RunBenchmarks();
//   std::printf("...: %.2f times: %s\n", ratio, benchsupport::RatioVerdict(ratio, 1.5).c_str());
//   benchsupport::PrintBudget(ms, benchsupport::kWindowBudget, "the list of %d patients opened", rows);
//   return benchsupport::ExitStatus();
//
// What a target judges is what the station adds to its work: a ratio to a
// plain form of the same work measured in the same run, in turns, which a
// slower or busier processor slows as much. A limit in milliseconds is only
// ever a nurse's budget (Budget): how long she waits for something on a ward
// laptop before the wait is one she notices.

#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/notices.h"
#include "platform/forms/script.h"

namespace benchsupport {

struct Faults {
  int errors = 0;    // benchmark runs that reported an error
  int misses = 0;    // targets missed
  int messages = 0;  // messages or windows that nothing measured should show
};

inline Faults& faults() {
  static Faults f;
  return f;
}

// The report is the figures: the platform's notices of itself are left out
// from the program's start (every benchmark program includes this header),
// and anything else Qt says is printed as Qt prints it.
inline const bool kPlatformNoticesLeftOut = [] {
  static QtMessageHandler printed = nullptr;
  printed = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!forms::IsPlatformNotice(context, message)) printed(type, context, message);
  });
  return true;
}();

// The verdict on one target, as the summary prints it; a miss fails the program.
inline const char* Verdict(bool met, const char* within, const char* over) {
  if (!met) ++faults().misses;
  return met ? within : over;
}

// The verdict on a figure held within `target` times its yardstick:
// "within 1.5 times" or "OVER 1.5 times"; a miss fails the program.
inline std::string RatioVerdict(double ratio, double target) {
  char text[40];
  std::snprintf(text, sizeof text, "%s %g times", Verdict(ratio < target, "within", "OVER"), target);
  return text;
}

// The middle of per-run figures: on a machine shared with other work a few
// runs are slowed by it, and the median is not moved by them.
inline double Median(std::vector<double> figures) {
  if (figures.empty()) return 0;
  const auto middle = figures.begin() + figures.size() / 2;
  std::nth_element(figures.begin(), middle, figures.end());
  return *middle;
}

// The milliseconds of processor time the calling thread has had.
inline double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A nurse's budget: the milliseconds she waits for something before she
// notices the wait, whatever the machine; `waitsFor` names it in the verdict.
struct Budget {
  double ms;
  const char* waitsFor;
};

// Her key's or click's answer (a code priced on Enter, a pick, a line shown):
// under a tenth of a second the screen answers as her hand moves; past it she
// sees the screen lag behind her typing.
inline constexpr Budget kKeyBudget{100, "a key's or click's answer"};
// A window, a chart's page or a list opened on her click: she has looked to
// where it comes, and sees it come; past about a sixth of a second she waits
// for it.
inline constexpr Budget kWindowBudget{150, "a window or list opened"};
// A save to what it shows after (a slip on show, a list refilled): she has
// finished and waits to go on; past half a second she wonders whether it took.
inline constexpr Budget kSaveBudget{500, "a save"};
// A report shown or printed: she expects a report to take a moment; past two
// seconds she looks away from the screen to wait.
inline constexpr Budget kReportBudget{2000, "a report shown or printed"};
// The station started, from her start to its main window: she starts it once
// a shift and expects a moment; past two seconds she wonders whether it
// started, and starts it again.
inline constexpr Budget kStartBudget{2000, "the station started"};

// The verdict on `ms` held to `budget`: "within 150 ms, a nurse's budget for a
// window or list opened", or "OVER ..."; a miss fails the program.
inline std::string BudgetVerdict(double ms, const Budget& budget) {
  char text[120];
  std::snprintf(text, sizeof text, "%s %g ms, a nurse's budget for %s", Verdict(ms < budget.ms, "within", "OVER"),
                budget.ms, budget.waitsFor);
  return text;
}

// The summary's line of a figure held to a nurse's budget, `what` formatted
// as printf formats it: "<what>: 12.34 ms, the median of its runs: within
// 150 ms, a nurse's budget for a window or list opened".
[[gnu::format(printf, 3, 4)]] inline void PrintBudget(double ms, const Budget& budget, const char* what, ...) {
  std::va_list args;
  va_start(args, what);
  std::vprintf(what, args);
  va_end(args);
  std::printf(": %.2f ms, the median of its runs: %s\n", ms, BudgetVerdict(ms, budget).c_str());
}

// Passes every run on to the display the command line chose (console, JSON or
// CSV) and counts the runs that reported an error.
class ErrorCountingReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (failed(run)) ++faults().errors;
    display_->ReportRuns(runs);
  }
  void Finalize() override { display_->Finalize(); }

 private:
  // The library says so in error_occurred up to 1.7 and in skipped from 1.8 on.
  static bool failed(const auto& run) {
    if constexpr (requires { run.error_occurred; }) {
      return run.error_occurred;
    } else {
      using Skipped = std::remove_cvref_t<decltype(run.skipped)>;
      return run.skipped == Skipped::SkippedWithError;
    }
  }
  benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
};

// Runs the benchmarks the command line names (after benchmark::Initialize),
// in the time zone setting the program gives itself: without TZ every local
// date-time costs a look-up of the zone file, which the station never pays;
// and with memory kept as the program keeps it, so that no figure pays for
// pages another gave back.
inline void RunBenchmarks() {
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  forms::KeepFreedMemory();
  forms::Script::instance().setFailureHook([](const QString& failure) {
    ++faults().messages;
    std::fprintf(stderr, "unexpected: %s\n", qPrintable(failure));
  });
  ErrorCountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

// 0, or 1 after an error, a missed target or an unexpected message, with a
// line on stderr saying which.
inline int ExitStatus() {
  const Faults& f = faults();
  if (f.errors == 0 && f.misses == 0 && f.messages == 0) return 0;
  std::fflush(stdout);  // after the summary, also when both go to one file
  std::fprintf(stderr, "FAILED: %d benchmark error(s), %d target(s) missed, %d unexpected message(s)\n", f.errors,
               f.misses, f.messages);
  return 1;
}

}  // namespace benchsupport

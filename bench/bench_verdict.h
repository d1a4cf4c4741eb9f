#pragma once
// How a benchmark program tells scripts/bench that it failed: its exit status
// is 1 when a benchmark reported an error (state.SkipWithError), when its
// summary missed a target, or when something measured showed a message box or
// modal window that the script was not told of. Every program runs its
// benchmarks through RunBenchmarks(), prints each target's verdict through
// Verdict() and returns ExitStatus().
//
//   benchsupport::RunBenchmarks();
//   std::printf("...: %.2f ms: %s\n", ms, benchsupport::Verdict(ms < 100, "within 100 ms", "OVER 100 ms"));
//   return benchsupport::ExitStatus();

#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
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

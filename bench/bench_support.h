#pragma once
// What the benchmark programs share: a large generated station with the demo
// nurse logged in as the main window leaves it, and their main().

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_verdict.h"
#include "components/usersession.h"
#include "core/frmReportViewer.h"
#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "platform/report/reportview.h"
#include "server/generator.h"
#include "server/generator_requests.h"
#include "server/server.h"

namespace benchsupport {

// The generator's options for a large station whose numbers lie clear of the demo's.
inline server::GeneratorOptions LargeStation(quint32 seed, int admissions, int outpatients) {
  server::GeneratorOptions g;
  g.seed = seed;
  g.admissions = admissions;
  g.outpatients = outpatients;
  g.firstHospitalNumber = 400001;
  g.firstAdmission = 500001;
  g.firstOutPatient = 600001;
  g.firstEmployee = 7001;
  return g;
}

// A data folder with the demo station and `options` generated on it, and the
// nurse "1001" logged in (settings loaded, station RR), as the program logs her in.
struct LoggedInStation {
  QTemporaryDir dir;
  std::shared_ptr<UserSessionComponent> session = std::make_shared<UserSessionComponent>();

  explicit LoggedInStation(const server::GeneratorOptions& options) {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    {
      auto conn = engine::OpenEmbedded(dir.path());
      server::GenerateStation(*conn, options);
    }
    LoginServer server;
    server.kind = LoginServer::Embedded;
    server.dataFolder = dir.path();
    session->settingsFile = dir.path() + QStringLiteral("/login.ini");
    QString message;
    if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), server, &message))
      std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
    modGlobals::UserSession = session;
    modGlobals::StationCode = QStringLiteral("RR");
    modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
    modGlobals::LoadSettings();
  }
  ~LoggedInStation() {
    modGlobals::PatientSearch.reset();
    modGlobals::UserSession.reset();
  }
};

// Request lines spread over every in-patient stay of the station, `lines`
// of them from `seed`; returns how many were written.
inline int AddRequestLines(ado::Connection& conn, quint32 seed, int lines) {
  QStringList stays;
  auto rs = conn.Execute(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient"));
  for (; !rs->Eof(); rs->MoveNext()) stays << rs->Fields(0).Value().toString();
  server::RequestLineOptions options;
  options.seed = seed;
  options.lines = lines;
  return server::GenerateRequestLines(conn, stays, options);
}

// The median seconds of each timed benchmark's runs by name, for the summary.
inline std::map<std::string, double>& medians() {
  static std::map<std::string, double> m;
  return m;
}

// The benchmark's iterations, each running `between` untimed (when given) and
// then `body(run)` timed; the median of the runs goes to medians()[name].
template <class Body>
void timed(benchmark::State& state, const char* name, Body body, const std::function<void()>& between = {}) {
  std::vector<double> seconds;
  for (auto _ : state) {
    if (between) between();
    const auto t0 = std::chrono::steady_clock::now();
    body(int(seconds.size()));
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  medians()[name] = Median(seconds);
}

// The summary's lines of the timed() benchmarks that ran, each by its name
// against its nurse's budget.
inline void PrintBudgets(const std::vector<std::pair<const char*, Budget>>& budgets) {
  for (const auto& [name, budget] : budgets)
    if (const auto it = medians().find(name); it != medians().end()) PrintBudget(it->second * 1e3, budget, "%s", name);
}

// The report window on show with its report laid out, or nullptr.
inline core::ReportWindow* ShownReportWindow() {
  for (QWidget* w : forms::LoadedForms())
    if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible() && v->isLoaded()) return v;
  return nullptr;
}

// What a benchmark saw of the first report window of each print on show, by
// the name of what it prints, in milliseconds of processor time, which other
// work on the machine does not stretch as it does the clock's (each the
// median of its runs):
// - ms: the print of a slip or form on show, which most of its
//   save or View waits for: the viewer's report laid out again and the page
//   on show drawn as the viewer draws it. Text measured once stays known, as
//   it does in the program.
// - plainMs: the same page as any engine must at least draw it:
//   its texts, line under line as the text rendering gives them, drawn in one
//   plain font on a page of its size at the viewer's resolution, with nothing
//   laid out or measured. The figure of the machine the page is held against:
//   a ratio to it stands the same on a slower machine, and the two are taken
//   in turns, so a busier moment slows both.
struct PageFigures {
  double ms = 0;
  double plainMs = 0;
  double ratio() const { return plainMs > 0 ? ms / plainMs : 0; }
};

inline PageFigures MeasurePage(core::ReportWindow& window, int runs = 21) {
  report::ReportView& view = *window.CRViewer1;
  const report::ReportPtr r = view.report();
  const double dpi = view.logicalDpiX() * view.zoom() / 100.0;
  const QStringList pages =
      r->renderText().split(QRegularExpression(QStringLiteral("^==== page \\d+ of \\d+ ====\\n"),
                                               QRegularExpression::MultilineOption),
                            Qt::SkipEmptyParts);
  const QStringList lines = pages.value(view.currentPage()).split(QLatin1Char('\n'));
  const QSizeF pt = r->pageSizePoints();
  QImage plain(QSize(int(std::ceil(pt.width() * dpi / 72.0)), int(std::ceil(pt.height() * dpi / 72.0))),
               QImage::Format_RGB32);
  const int dpm = int(std::lround(dpi / 0.0254));
  plain.setDotsPerMeterX(dpm);
  plain.setDotsPerMeterY(dpm);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  std::vector<double> ms, plainMs;
  for (int i = 0; i < runs; ++i) {
    double t0 = ThreadMs();
    r->invalidate();
    benchmark::DoNotOptimize(r->pageImage(view.currentPage(), dpi));
    ms.push_back(ThreadMs() - t0);

    t0 = ThreadMs();
    plain.fill(Qt::white);
    QPainter p(&plain);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    const int step = p.fontMetrics().lineSpacing();
    int y = step;
    for (const QString& line : lines) {
      p.drawText(QPoint(0, y), line);
      y += step;
    }
    p.end();
    plainMs.push_back(ThreadMs() - t0);
  }
  return {Median(ms), Median(plainMs)};
}

inline std::map<std::string, PageFigures>& pages() {
  static std::map<std::string, PageFigures> m;
  return m;
}
// Measures `viewer`'s page (a report window, else nothing) when the first of `name` is on show.
inline void KeepPage(const char* name, QWidget* viewer) {
  auto* window = qobject_cast<core::ReportWindow*>(viewer);
  if (window && pages().count(name) == 0) pages()[name] = MeasurePage(*window);
}
// The summary's lines of pages()[name], when it was measured: its processor
// time, for information (a slower processor takes longer over any page), and
// its ratio to the same page's texts drawn plainly in the same runs, which the
// engine's own work (laying the page out, measuring its texts, drawing them at
// the paper's widths) must keep within `targetRatio` times:
// "the charge slip laid out and its page drawn as the viewer shows it: 0.84 ms of processor time (for information)"
// "the charge slip: 1.30 times its texts drawn plainly (0.65 ms): within 2.2 times".
inline void PrintPage(const char* name, double targetRatio) {
  const auto it = pages().find(name);
  if (it == pages().end()) return;
  std::printf("%s laid out and its page drawn as the viewer shows it: %.2f ms of processor time (for information)\n",
              name, it->second.ms);
  std::printf("%s: %.2f times its texts drawn plainly (%.2f ms): %s\n", name, it->second.ratio(), it->second.plainMs,
              RatioVerdict(it->second.ratio(), targetRatio).c_str());
}

// Holds a benchmark to its target: when `met` is false the benchmark ends in
// error (state.SkipWithError) with `message`, which gives the figure and the
// target, so a miss stands out in the report instead of being a number to read.
inline bool Target(benchmark::State& state, bool met, const std::string& message) {
  if (!met) state.SkipWithError(message.c_str());
  return met;
}

// The time zone named as the program names it at its start (see app/main.cpp):
// without it every local date-time read or shown costs a look at the zone
// file, which the nurse's program does not pay.
inline void UseProgramTimeZone() {
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
}

// Runs the benchmarks named on the command line on the offscreen platform
// (where no platform is named), with every message box a fault, then prints
// `summary`; returns ExitStatus().
inline int Run(int argc, char** argv, const std::function<void()>& summary) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::UseStationLook();
  // Nothing measured should ask the nurse anything; a message would be a fault.
  forms::Script::instance().setActive(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RunBenchmarks();
  if (summary) summary();
  return ExitStatus();
}

}  // namespace benchsupport

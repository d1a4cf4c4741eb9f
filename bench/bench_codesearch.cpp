// The code search on catalogues of 20,000 items: a search by an exact code
// (no window), and a search whose list of 5,000 candidates opens filled
// (queried, the rows made, the window laid out and painted).
// Each the median of its runs, held to a nurse's budget: the exact code is
// what her Enter on a code waits for, the list one she opened.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench_verdict.h"
#include "components/codesearch.h"
#include "platform/engine/engine.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "server/generator_catalogues.h"
#include "server/server.h"

namespace {

constexpr int kItems = 20000;

struct Station {
  QTemporaryDir dir;
  engine::Registry registry;
  ado::ConnectionPtr conn;
  CodeSearchComponent search;

  Station() {
    server::InstallWithoutDemo(registry);
    engine::EnsureDataFolder(dir.path(), &registry);
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry;
    conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
    ado::Transaction t(*conn);
    server::GenerateCatalogues(*conn, {7, kItems});
    t.Commit();
    search.Initialize_Classes();
    search.Connection = conn;
  }
};

Station& station() {
  static Station s;
  return s;
}

double& exactSeconds() {
  static double s = 0;
  return s;
}
double& listSeconds() {
  static double s = 0;
  return s;
}
int& listRows() {
  static int n = 0;
  return n;
}

void BM_ExactCode(benchmark::State& state) {
  Station& s = station();
  int i = 0;
  std::vector<double> seconds;
  for (auto _ : state) {
    // Codes of the generated laboratory exams, spread over the catalogue; every
    // fortieth (n % 40 == 3) is inactive.
    int n = (i++ * 7919) % kItems;
    if (n % 40 == 3) ++n;
    const QString code = QString::number(n, 36).toUpper().rightJustified(4, QLatin1Char('0'));
    const auto t0 = std::chrono::steady_clock::now();
    const bool found = s.search.SearchListing(code, codesearch::LabExams);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!found) state.SkipWithError("a code was not found");
  }
  exactSeconds() = benchsupport::Median(seconds);
}

void BM_ListOf5000(benchmark::State& state) {
  Station& s = station();
  auto& script = forms::Script::instance();
  script.setActive(true);
  const QString leading = QString::fromLatin1(server::GeneratedLeadingWords()[0]);
  std::vector<double> seconds;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point shown;
    script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
      w.show();
      QApplication::processEvents();  // lay out and paint what is on show
      shown = std::chrono::steady_clock::now();
      listRows() = w.findChild<QTableView*>(QStringLiteral("grdList"))->model()->rowCount();
      static_cast<QDialog&>(w).reject();
    });
    const auto t0 = std::chrono::steady_clock::now();
    s.search.SearchListing(leading, codesearch::LabExams);
    seconds.push_back(std::chrono::duration<double>(shown - t0).count());
  }
  listSeconds() = benchsupport::Median(seconds);
  state.counters["rows"] = listRows();
  script.reset();
}

BENCHMARK(BM_ExactCode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ListOf5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::UseStationLook();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  if (exactSeconds() > 0)
    benchsupport::PrintBudget(exactSeconds() * 1e3, benchsupport::kKeyBudget, "exact code in a catalogue of %d",
                              kItems);
  if (listSeconds() > 0)
    benchsupport::PrintBudget(listSeconds() * 1e3, benchsupport::kWindowBudget, "list of %d candidates opened filled",
                              listRows());
  return benchsupport::ExitStatus();
}

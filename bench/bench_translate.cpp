// Translating statements with long chains of one operator ("1+1+...", text
// joined with +, conditions joined with AND or OR) into SQLite. Target: a
// chain of 200,000 terms in under 1 s; a run over it is reported as an error.
//
// And the chain of 200,000 conditions or-ed run whole on the embedded server
// (a SELECT of a three-row table, read, translated, prepared and stepped),
// each run a statement not seen before. Target: under 2.5 s at worst. SQLite
// walks a condition's subtree at every OR it writes code for, so the time
// stands mostly on the shape the translation gives the chain. On a quiet
// machine of the project's kind (2026-12-15), runs at worst took 1.12-1.56 s
// (0.6-0.75 s of it SQLite's preparing); the build of cdf8e27, whose groups
// made one long run, took 1.94-3.07 s there, 2.0 s of it preparing. The
// target leaves a machine of the kind 60 % slower than that one its room.
//
// And the first statement after another program changed one table of the
// demo station (131 tables, 12 views): a column added to the nurses' notes
// while this program holds every table's columns, then a statement that
// compares a date with a column (so its translation asks what every column
// name is) reads the schema again, is translated and runs. Target: the median
// under 8 ms. Counted by callgrind (--toggle-collect='*afterChange*'), each
// such statement costs 29.6 million instructions, 21 million of them SQLite
// parsing its schema anew; the build before the columns of unchanged tables
// were kept read every table's and view's columns again, 58.5 million. On a
// machine of the kind busy with other builds the medians were 5.3-6.7 ms and,
// for that build, 11.0-11.5 ms.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "bench_support.h"
#include "platform/engine/engine.h"
#include "server/server.h"

namespace {

constexpr int kTerms = 200000;
constexpr double kTargetSeconds = 1.0;
constexpr double kRunTargetSeconds = 2.5;

struct Chain {
  const char* name;
  const char* head;  // before the chain
  const char* term;
  const char* op;
};

const Chain kChains[] = {
    {"numbers added", "SELECT ", "1", "+"},
    {"texts joined", "SELECT ", "'a'", "+"},
    {"numbers multiplied", "SELECT ", "2", "*"},
    {"conditions and-ed", "SELECT 1 WHERE ", "1 = 1", " AND "},
    {"conditions or-ed", "SELECT 1 WHERE ", "1 = 0", " OR "},
};

QString chainText(const Chain& c) {
  const QString term = QString::fromUtf8(c.term);
  const QString op = QString::fromUtf8(c.op);
  QString text = QString::fromUtf8(c.head);
  text.reserve(text.size() + kTerms * (term.size() + op.size()));
  for (int i = 0; i < kTerms; ++i) {
    if (i) text += op;
    text += term;
  }
  return text;
}

// The slowest translation of each chain, in seconds.
std::map<int, double>& slowest() {
  // Never destroyed: the summary reads it while the program ends.
  static auto* s = new std::map<int, double>;
  return *s;
}

void BM_TranslateChain(benchmark::State& state) {
  const int which = int(state.range(0));
  const Chain& c = kChains[which];
  const QString text = chainText(c);
  state.SetLabel(c.name);
  double worst = 0;
  qsizetype length = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const engine::Translation t = engine::Translate(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, seconds);
    length = t.sql.size();
    benchmark::DoNotOptimize(t.sql.constData());
  }
  slowest()[which] = worst;
  state.counters["terms"] = kTerms;
  state.counters["sql_chars"] = double(length);
  if (length < kTerms) state.SkipWithError("the translation is shorter than the chain");
  if (worst >= kTargetSeconds) state.SkipWithError("a chain of 200,000 terms took 1 s or more to translate");
}
BENCHMARK(BM_TranslateChain)->DenseRange(0, int(std::size(kChains)) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The chain of conditions or-ed, run whole on the embedded server: read, translated, prepared by SQLite and its rows found.
double& orRunSeconds() {
  static double s = 0;
  return s;
}

void BM_RunOrChain(benchmark::State& state) {
  engine::Registry registry;
  engine::Session::Options o;
  o.registry = &registry;
  ado::Connection conn(std::make_unique<engine::EmbeddedBackend>(o));
  conn.Execute(QStringLiteral("CREATE TABLE STATION..tbX (ID INT, Name VARCHAR(20))"));
  conn.Execute(QStringLiteral("INSERT INTO STATION..tbX (ID, Name) VALUES (1, 'alpha'), (2, 'beta'), (3, 'gamma')"));
  QString chain;
  for (int i = 0; i < kTerms - 2; ++i) chain += QStringLiteral("ID = 9 OR ");
  chain += QStringLiteral("ID = 3");
  double worst = 0;
  int run = 0;
  for (auto _ : state) {
    // A statement of its own each time, so that none is found translated and prepared already.
    const QString text = QStringLiteral("SELECT Name FROM STATION..tbX WHERE ID = %1 OR ").arg(-++run) + chain;
    const auto t0 = std::chrono::steady_clock::now();
    const ado::RecordsetPtr rs = conn.Execute(text);
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (rs->Fields(0).Value().toString() != QLatin1String("gamma")) state.SkipWithError("the chain found the wrong row");
  }
  orRunSeconds() = worst;
  if (worst >= kRunTargetSeconds) state.SkipWithError("a chain of 200,000 conditions took 2.5 s or more to run");
}
BENCHMARK(BM_RunOrChain)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first statement after another program's schema change, run whole.
constexpr double kAfterChangeTargetSeconds = 0.008;

double& afterChangeSeconds() {
  static double s = 0;
  return s;
}

[[gnu::noinline]] qint64 afterChange(ado::Connection& conn, const QString& statement) {
  const ado::RecordsetPtr rs = conn.Execute(statement);
  return rs->Fields(0).Value().toLongLong();
}

void BM_AfterAnotherProgramsChange(benchmark::State& state) {
  static const bool installed = [] {
    server::Install(engine::Registry::global());
    return true;
  }();
  (void)installed;
  QTemporaryDir dir;
  engine::EnsureDataFolder(dir.path());
  const ado::ConnectionPtr here = engine::OpenEmbedded(dir.path());
  const ado::ConnectionPtr other = engine::OpenEmbedded(dir.path());
  const QString statement =
      QStringLiteral("SELECT count(*) FROM STATION..tbNurseNotes WHERE Transdate >= '05/13/2014'");
  here->Execute(statement);  // every table's columns held
  std::vector<double> runs;
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    other->Execute(QStringLiteral("ALTER TABLE STATION..tbNurseNotes ADD Added%1 INT").arg(++added));
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(afterChange(*here, statement));
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  afterChangeSeconds() = benchsupport::Median(runs);
  state.counters["median_ms"] = afterChangeSeconds() * 1e3;
  benchsupport::Target(state, afterChangeSeconds() < kAfterChangeTargetSeconds,
                       benchsupport::Milliseconds("the first statement after another program's change",
                                                  afterChangeSeconds(), kAfterChangeTargetSeconds));
}
BENCHMARK(BM_AfterAnotherProgramsChange)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    for (const auto& [which, seconds] : slowest())
      std::printf("%s, %d terms: %.3f s at worst: %s\n", kChains[which].name, kTerms, seconds,
                  seconds < kTargetSeconds ? "within 1 s" : "OVER 1 s");
    std::printf("conditions or-ed, %d terms, run: %.3f s at worst: %s\n", kTerms, orRunSeconds(),
                benchsupport::Verdict(orRunSeconds() < kRunTargetSeconds, "within 2.5 s", "OVER 2.5 s"));
    std::printf("the first statement after another program's change: %.2f ms: %s\n", afterChangeSeconds() * 1e3,
                benchsupport::Verdict(afterChangeSeconds() < kAfterChangeTargetSeconds, "within its target",
                                      "OVER its target"));
  });
}

// Translating statements with long chains of one operator ("1+1+...", text
// joined with +, conditions joined with AND or OR) into SQLite, and running
// them. A chain of 200,000 terms is judged against the same chain's work in
// ten chains of 20,000, timed in turns in processor time: what the station
// adds to a longer chain must grow with its length, not faster. A translation
// whose cost grew with the square of the chain would take some ten times its
// tenths, and more; one that grows with the length stays near one where its
// work stays in the processor's caches, as the numbers' chains do (0.93 to
// 1.04), and goes above it where the whole chain's text and tree outgrow them
// and a tenth's do not: the conditions' and the texts' chains took 1.5 to 3.8
// times (2026-12-16, a machine of the kind busy with other builds, load 6 to
// 9 of 8 processors), the most when the others' work filled the caches.
// Target: the whole within kGrowthRatio times its tenths (the medians of the
// turns); and a chain too short in its translation is an error.
//
// And the chain of 200,000 conditions or-ed run whole on the embedded server
// (a SELECT of a three-row table, read, translated, prepared and stepped),
// each run a statement not seen before, against ten such statements of
// 20,000 in turns, within kRunGrowthRatio (1.47 to 1.57 times on that busy
// machine). SQLite walks a condition's
// subtree at every OR it writes code for, so the time stands mostly on the
// shape the translation gives the chain: the build of cdf8e27, whose groups
// made one long run, took 1.94-3.07 s for the whole where this one takes
// 1.12-1.56 s (a quiet machine of the project's kind, 2026-12-15), the cost of
// its one long run growing faster than its length.
//
// And the first statement after another program changed one table of the
// demo station (131 tables, 12 views): a column added to the nurses' notes
// while this program holds every table's columns, then a statement that
// compares a date with a column (so its translation asks what every column
// name is) reads the schema again, is translated and runs; against the same
// statement in SQLite's own words with one prepared statement on its own
// connection to the same file, which after the change must parse its schema
// anew too, in turns. Counted by callgrind (--toggle-collect='*afterChange*'),
// each such statement costs 29.6 million instructions, 21 million of them
// SQLite parsing its schema anew; the build before the columns of unchanged
// tables were kept read every table's and view's columns again, 58.5 million,
// some twice the time. Target: the median within kAfterChangeRatio times the
// prepared statement's (1.38 to 1.44 times on that busy machine).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
constexpr int kTenths = 10;
constexpr double kGrowthRatio = 5;
constexpr double kRunGrowthRatio = 2;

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

QString chainText(const Chain& c, int terms) {
  const QString term = QString::fromUtf8(c.term);
  const QString op = QString::fromUtf8(c.op);
  QString text = QString::fromUtf8(c.head);
  text.reserve(text.size() + terms * (term.size() + op.size()));
  for (int i = 0; i < terms; ++i) {
    if (i) text += op;
    text += term;
  }
  return text;
}

// The whole chain against its tenths, each side the median of its turns in
// milliseconds of processor time, by chain (kChains; the or-ed chain's run
// under kRun).
struct Growth {
  double wholeMs = 0;
  double tenthsMs = 0;
  double ratio() const { return tenthsMs > 0 ? wholeMs / tenthsMs : 0; }
};
constexpr int kRun = -1;
std::map<int, Growth>& growth() {
  // Never destroyed: the summary reads it while the program ends.
  static auto* g = new std::map<int, Growth>;
  return *g;
}

// Runs `whole` and then `tenths` in each iteration, timed apart, and keeps their medians under `which`.
template <class Whole, class Tenths>
void inTurns(benchmark::State& state, int which, Whole whole, Tenths tenths) {
  std::vector<double> wholeMs, tenthsMs;
  for (auto _ : state) {
    double t0 = benchsupport::ThreadMs();
    whole();
    wholeMs.push_back(benchsupport::ThreadMs() - t0);
    t0 = benchsupport::ThreadMs();
    tenths();
    tenthsMs.push_back(benchsupport::ThreadMs() - t0);
  }
  Growth& g = growth()[which];
  g = {benchsupport::Median(wholeMs), benchsupport::Median(tenthsMs)};
  state.counters["whole_ms"] = g.wholeMs;
  state.counters["tenths_ms"] = g.tenthsMs;
  state.counters["ratio"] = g.ratio();
}

void BM_TranslateChain(benchmark::State& state) {
  const int which = int(state.range(0));
  const Chain& c = kChains[which];
  const QString text = chainText(c, kTerms);
  const QString tenth = chainText(c, kTerms / kTenths);
  state.SetLabel(c.name);
  qsizetype length = 0;
  inTurns(
      state, which,
      [&] {
        const engine::Translation t = engine::Translate(text);
        length = t.sql.size();
        benchmark::DoNotOptimize(t.sql.constData());
      },
      [&] {
        for (int i = 0; i < kTenths; ++i) benchmark::DoNotOptimize(engine::Translate(tenth).sql.constData());
      });
  state.counters["terms"] = kTerms;
  state.counters["sql_chars"] = double(length);
  if (length < kTerms) state.SkipWithError("the translation is shorter than the chain");
}
BENCHMARK(BM_TranslateChain)->DenseRange(0, int(std::size(kChains)) - 1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The chain of conditions or-ed, run whole on the embedded server (read, translated, prepared by SQLite and its
// rows found), against ten of a tenth its length.
void BM_RunOrChain(benchmark::State& state) {
  engine::Registry registry;
  engine::Session::Options o;
  o.registry = &registry;
  ado::Connection conn(std::make_unique<engine::EmbeddedBackend>(o));
  conn.Execute(QStringLiteral("CREATE TABLE STATION..tbX (ID INT, Name VARCHAR(20))"));
  conn.Execute(QStringLiteral("INSERT INTO STATION..tbX (ID, Name) VALUES (1, 'alpha'), (2, 'beta'), (3, 'gamma')"));
  const auto chainOf = [](int terms) {
    QString chain;
    for (int i = 0; i < terms - 2; ++i) chain += QStringLiteral("ID = 9 OR ");
    return chain + QStringLiteral("ID = 3");
  };
  const QString chain = chainOf(kTerms), tenth = chainOf(kTerms / kTenths);
  int run = 0, wrong = 0;
  // A statement of its own each time, so that none is found translated and prepared already.
  const auto runOnce = [&](const QString& conditions) {
    const QString text = QStringLiteral("SELECT Name FROM STATION..tbX WHERE ID = %1 OR ").arg(-++run) + conditions;
    const ado::RecordsetPtr rs = conn.Execute(text);
    if (rs->Fields(0).Value().toString() != QLatin1String("gamma")) ++wrong;
  };
  inTurns(
      state, kRun, [&] { runOnce(chain); },
      [&] {
        for (int i = 0; i < kTenths; ++i) runOnce(tenth);
      });
  if (wrong) state.SkipWithError("the chain found the wrong row");
}
BENCHMARK(BM_RunOrChain)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first statement after another program's schema change, run whole,
// against the same statement prepared once on a plain SQLite connection.
constexpr double kAfterChangeRatio = 2;

struct AfterChange {
  double ms = 0;
  double plainMs = 0;
  double ratio() const { return plainMs > 0 ? ms / plainMs : 0; }
};
AfterChange& afterChangeFigures() {
  static AfterChange f;
  return f;
}

[[gnu::noinline]] qint64 afterChange(ado::Connection& conn, const QString& statement) {
  const ado::RecordsetPtr rs = conn.Execute(statement);
  return rs->Fields(0).Value().toLongLong();
}

// The plain form: the prepared statement stepped again, which SQLite prepares
// anew, its schema parsed again, when it finds the file's schema changed.
[[gnu::noinline]] qint64 plainAfterChange(sqlite3_stmt* statement) {
  const qint64 count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_reset(statement);
  return count;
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
  sqlite3* plain = nullptr;
  sqlite3_stmt* plainStatement = nullptr;
  sqlite3_open_v2(engine::DataFile(dir.path()).toUtf8().constData(), &plain,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  engine::RegisterServerFunctions(plain);
  const QByteArray plainText =
      QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Transdate >= ?1")
          .arg(engine::StoredTableName(QStringLiteral("STATION"), QStringLiteral("tbNurseNotes")))
          .toUtf8();
  if (sqlite3_prepare_v2(plain, plainText.constData(), -1, &plainStatement, nullptr) != SQLITE_OK)
    state.SkipWithError(sqlite3_errmsg(plain));
  const QByteArray since = engine::StoreDateTime(QDateTime(QDate(2014, 5, 13), QTime(0, 0))).toUtf8();
  sqlite3_bind_text(plainStatement, 1, since.constData(), int(since.size()), SQLITE_STATIC);
  std::vector<double> ms, plainMs;
  int added = 0, wrong = 0;
  for (auto _ : state) {
    state.PauseTiming();
    other->Execute(QStringLiteral("ALTER TABLE STATION..tbNurseNotes ADD Added%1 INT").arg(++added));
    state.ResumeTiming();
    // Each side reads the changed schema first in every other turn, so that neither is always the one to
    // find the file's changed pages.
    qint64 ours = 0, theirs = 0;
    const auto timeOurs = [&] {
      const double t0 = benchsupport::ThreadMs();
      ours = afterChange(*here, statement);
      ms.push_back(benchsupport::ThreadMs() - t0);
    };
    const auto timePlain = [&] {
      const double t0 = benchsupport::ThreadMs();
      theirs = plainAfterChange(plainStatement);
      plainMs.push_back(benchsupport::ThreadMs() - t0);
    };
    if (added % 2) {
      timeOurs();
      timePlain();
    } else {
      timePlain();
      timeOurs();
    }
    if (ours != theirs) ++wrong;
  }
  sqlite3_finalize(plainStatement);
  sqlite3_close_v2(plain);
  if (wrong) state.SkipWithError("the two forms counted different rows");
  AfterChange& f = afterChangeFigures();
  f = {benchsupport::Median(ms), benchsupport::Median(plainMs)};
  state.counters["median_ms"] = f.ms;
  state.counters["plain_ms"] = f.plainMs;
  state.counters["ratio"] = f.ratio();
}
BENCHMARK(BM_AfterAnotherProgramsChange)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    for (const auto& [which, g] : growth())
      std::printf(
          "%s, %d terms%s: %.1f ms of processor time, %.2f times ten of %d terms (%.1f ms), medians in "
          "turns: %s\n",
          kChains[which == kRun ? 4 : which].name, kTerms, which == kRun ? ", run" : "", g.wholeMs, g.ratio(),
          kTerms / kTenths, g.tenthsMs,
          benchsupport::RatioVerdict(g.ratio(), which == kRun ? kRunGrowthRatio : kGrowthRatio).c_str());
    if (const AfterChange& f = afterChangeFigures(); f.plainMs > 0)
      std::printf(
          "the first statement after another program's change: %.2f ms of processor time, %.2f times the "
          "prepared statement's (%.2f ms), medians in turns: %s\n",
          f.ms, f.ratio(), f.plainMs, benchsupport::RatioVerdict(f.ratio(), kAfterChangeRatio).c_str());
  });
}

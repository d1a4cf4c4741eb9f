// What the embedded server's checks of numbers cost the statements the program
// sends most: each statement through ado::Connection on the embedded server,
// beside raw SQLite running the same statements (in SQLite's own words, with
// its own operators) on the same schema in the same run. The table has five
// number columns (ID INTEGER PRIMARY KEY, Qty INT, Price MONEY, Rate REAL,
// Amount MONEY); both sides run in memory, so the figures are the work of the
// statements and not of the disk, and write in transactions of their own.
//
//   quoted INSERT      5,000 INSERTs, each with its values quoted into the text
//                      (as the program writes them: every text prepared anew)
//   bound INSERT       50,000 INSERTs of one text with five '?' values
//   one-row UPDATE     5,000 UPDATEs of one row with arithmetic, quoted
//   100,000-row UPDATE one UPDATE of 100,000 rows without arithmetic
//   SELECT             300,000 rows of "Qty * Price + Amount - Rate"
//   SUM                SUM(Qty * Price + Amount - Rate) over 300,000 rows
//
// Raw and engine take turns in each iteration, so both meet the same load of
// the machine, and their medians are compared. Target: each statement at most
// its ratio to the raw figure (kFigures); a miss ends the benchmark in error.
// Every timed run is a function of its own, so a profiler can count one alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*engineSum*'
// with --benchmark_filter=BM_Statement/5/).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <QVariant>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "bench_support.h"
#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kRows = 300000;           // the table read and updated
constexpr int kUpdated = 100000;        // rows of the large UPDATE
constexpr int kStatements = 5000;       // single-row statements per run
// Bound INSERTs per run: raw SQLite writes 5,000 of them in about 3 ms, a
// time slice or two, so that one run's ratio stood on when the machine's
// other work took the processor from one side. Over 50,000 (about 30 ms, as
// long as the other statements' raw runs) it is steady under load.
constexpr int kBoundRows = 50000;
constexpr int kFirstWritten = 1000000;  // IDs of the rows the INSERTs write

const char kColumns[] = "(ID INTEGER PRIMARY KEY, Qty INT, Price MONEY, Rate REAL, Amount MONEY)";

// The rows of the table: whole and fractional amounts, as a station holds them.
const char kFill[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
    "INSERT INTO %1 (ID, Qty, Price, Rate, Amount) "
    "SELECT i, i % 50 + 1, (i % 1000) * 1.25, (i % 7) * 0.5, i % 5000 FROM n";

enum Statement { QuotedInsert, BoundInsert, RowUpdate, LargeUpdate, Select, Sum, kStatementCount };

struct Figure {
  const char* name;
  double target;  // engine / raw, at most
};
// What the targets stand on: the medians of five runs of each build side by
// side, in turns, on a quiet machine of the project's kind (2026-12-15):
//
//   statement            today  before the checks  per-row triggers  target
//                                  (e20bbdd)          (bb5bcbc)
//   quoted INSERT         2.38       2.68               3.66            3.3
//   bound INSERT          1.80       4.61               5.88            2.6
//   one-row UPDATE        4.19       4.01               5.85            5.5
//   100,000-row UPDATE    1.01       1.00               3.40            1.3
//   SELECT                1.20       1.23               1.68            1.45
//   SUM                   1.26       1.26               1.91            1.55
//
// Such a ratio moves by about 20 % from one machine of the kind to another;
// each target lies about that far above today's slowest run (quoted INSERT
// 2.48, bound 1.86, one-row UPDATE 4.29, SELECT 1.24, SUM 1.26), and below
// what the per-row triggers cost on this machine and on the one that measured
// them highest (4.02, 5.14, 7.48, 3.56, 1.78 and 2.22), so that build fails
// every one. The bound INSERT's target also fails every build that rendered
// a statement's values for a log that was off (4.6 to 5.3 times).
//
// Two targets were measured again, five runs of each build, on the quiet
// machine and under the load of other builds beside them. The per-row
// triggers' best quiet run was 5.58 for the one-row UPDATE and 1.57 for the
// SELECT, and under load each of them met its target of then (5.2 and 1.5)
// once in five runs; today's build ran 4.11 and 1.19 quiet, and 5.30 and 1.25
// at worst under load. The SELECT's target lies between the two builds, under
// load as well: 1.45, above today's worst under load and below the trigger
// build's best quiet run. The one-row UPDATE's ratio cannot tell the two
// builds apart under load, where today's worst (5.30) lies past the trigger
// build's best: its target, 5.5, is set for today's build, above its worst
// under load, and still below the trigger build's best quiet run. Under load
// the bound INSERT and the 100,000-row UPDATE tell the builds apart (their
// ratios lie three times apart), and the one-row UPDATE only guards this
// statement against growing dearer.
//
// The bound INSERT was timed over 5,000 rows when the figures above were
// measured; its raw side took about 3 ms, and under load one run in eight of
// two builds of the same instructions missed 2.6. Timed over 50,000 rows
// since (2026-12-15), its ratio is what it was quiet (1.8 to 1.9), and 5.2
// to 5.4 with the statement log on, which renders every value as the builds
// before 9125cd2 did for a log that was off. Thirty runs of each, in turns,
// beside other builds and tests (load 9 to 16 on eight processors) and with
// busy loops on four, six or eight more: over 5,000 rows 1.40-3.34,
// 1.26-4.41 and 1.26-3.97 (11 of 90 past 2.6); over 50,000 rows 1.66-2.50,
// 1.12-3.03 and 1.27-2.18 (2 of 90, in the runs of six, where the other
// statements missed their targets too: one run in ten each of the one-row
// UPDATE and the SELECT).
//
// Since statements of one shape share a translation and a prepared statement
// (their literals bound to it), a quoted statement costs about what a bound
// one does: the quoted INSERT ran at 0.8 to 1.0 times raw SQLite and the
// one-row UPDATE at 0.5 to 0.6 (raw SQLite prepares every text anew), at load
// 20 to 65 on eight processors. Their targets are 2 and 3 times raw.
const Figure kFigures[kStatementCount] = {
    {"quoted INSERT", 2.0},      {"bound INSERT", 2.6}, {"one-row UPDATE", 3.0},
    {"100,000-row UPDATE", 1.3}, {"SELECT", 1.45},      {"SUM", 1.55},
};

QVariantList boundValues(int id) {
  return {id, id % 40 + 1, 12.5 + (id % 300) * 0.25, (id % 9) * 0.125, id % 700 + 0.75};
}

// The same values quoted into an INSERT's text, as the program quotes them.
QString insertValues(int id) {
  QStringList literals;
  for (const QVariant& v : boundValues(id)) literals << ado::Literal(v);
  return QLatin1Char('(') + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The one-row UPDATE of the row whose ID `id` names (a number or a '?').
QString rowUpdateText(const QString& table, const QString& id) {
  return QStringLiteral("UPDATE %1 SET Qty = Qty + 1, Amount = Price * Qty - 0.5 WHERE ID = %2").arg(table, id);
}

// The same statements, as each side writes them: the table's name differs.
QString statementText(Statement s, const QString& table, int id = 0) {
  switch (s) {
    case QuotedInsert:
      return QStringLiteral("INSERT INTO %1 (ID, Qty, Price, Rate, Amount) VALUES ").arg(table) + insertValues(id);
    case BoundInsert:
      return QStringLiteral("INSERT INTO %1 (ID, Qty, Price, Rate, Amount) VALUES (?, ?, ?, ?, ?)").arg(table);
    case RowUpdate:
      return rowUpdateText(table, QString::number(id));
    case LargeUpdate:
      return QStringLiteral("UPDATE %1 SET Amount = Price, Rate = 0.25 WHERE ID <= %2").arg(table).arg(kUpdated);
    case Select:
      return QStringLiteral("SELECT ID, Qty * Price + Amount - Rate AS Net FROM %1").arg(table);
    case Sum:
      return QStringLiteral("SELECT SUM(Qty * Price + Amount - Rate) AS Net FROM %1").arg(table);
    case kStatementCount:
      break;
  }
  return {};
}

struct Station {
  engine::Registry registry;
  ado::ConnectionPtr conn;
  sqlite3* raw = nullptr;

  Station() {
    registry.addSchema("STATION", QStringLiteral("CREATE TABLE tbFigures ") + kColumns);
    registry.addSchema("STATION", QStringLiteral("CREATE TABLE tbWritten ") + kColumns);
    engine::Session::Options o;
    o.registry = &registry;  // no data folder: in memory
    conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
    conn->log().enabled = false;
    sqlite3* engineDb = static_cast<engine::EmbeddedBackend*>(conn->backend())->session().handle();
    exec(engineDb, QString::fromLatin1(kFill).arg(QStringLiteral("\"STATION.tbFigures\"")));

    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    exec(raw, QStringLiteral("CREATE TABLE tbFigures ") + kColumns);
    exec(raw, QStringLiteral("CREATE TABLE tbWritten ") + kColumns);
    exec(raw, QString::fromLatin1(kFill).arg(QStringLiteral("tbFigures")));
  }
  ~Station() { sqlite3_close_v2(raw); }

  static void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
      std::fprintf(stderr, "%s: %s\n", qPrintable(sql), error ? error : "");
    sqlite3_free(error);
  }
};

Station& station() {
  static Station s;
  return s;
}

const QString kEngineTable = QStringLiteral("STATION..tbFigures");
const QString kEngineWritten = QStringLiteral("STATION..tbWritten");
const QString kRawTable = QStringLiteral("tbFigures");
const QString kRawWritten = QStringLiteral("tbWritten");

// --- Raw SQLite ------------------------------------------------------------------

void rawStep(sqlite3* db, const QString& sql) {
  const QByteArray u = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
  sqlite3_step(st);
  sqlite3_finalize(st);
}

void bindRaw(sqlite3_stmt* st, const QVariantList& values) {
  for (int k = 0; k < values.size(); ++k) {
    if (values[k].typeId() == QMetaType::Int)
      sqlite3_bind_int64(st, k + 1, values[k].toLongLong());
    else
      sqlite3_bind_double(st, k + 1, values[k].toDouble());
  }
}

// A cell as a record set holds it: the statements read numbers only.
QVariant rawCell(sqlite3_stmt* st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return int(sqlite3_column_int64(st, c));
    default:
      return sqlite3_column_double(st, c);
  }
}

// Every cell of the rows into `cells`; the rows read.
int readRaw(sqlite3_stmt* st, std::vector<QVariant>& cells) {
  const int nc = sqlite3_column_count(st);
  int rows = 0;
  for (; sqlite3_step(st) == SQLITE_ROW; ++rows) {
    for (int c = 0; c < nc; ++c) cells.push_back(rawCell(st, c));
  }
  return rows;
}

// One prepared statement, bound and stepped once per row: what SQLite itself
// does for a statement run again and again with other values.
void rawBoundRows(sqlite3* db, const QString& sql, int rows, const std::function<void(sqlite3_stmt*, int)>& bind) {
  rawStep(db, QStringLiteral("BEGIN"));
  sqlite3_stmt* st = nullptr;
  const QByteArray u = sql.toUtf8();
  sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
  for (int k = 0; k < rows; ++k) {
    bind(st, k);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  rawStep(db, QStringLiteral("COMMIT"));
}

// The first `rows` rows of `values`, bound to the INSERT's five markers.
[[gnu::noinline]] void rawBoundInsert(sqlite3* db, const std::vector<QVariantList>& values, int rows) {
  rawBoundRows(db, statementText(BoundInsert, kRawWritten), rows,
               [&values](sqlite3_stmt* st, int k) { bindRaw(st, values[size_t(k)]); });
}

// The one-row UPDATE with its row's ID bound.
[[gnu::noinline]] void rawBoundUpdate(sqlite3* db) {
  rawBoundRows(db, rowUpdateText(kRawWritten, QStringLiteral("?")), kStatements,
               [](sqlite3_stmt* st, int k) { sqlite3_bind_int64(st, 1, kFirstWritten + k); });
}

[[gnu::noinline]] void rawLargeUpdate(sqlite3* db) {
  rawStep(db, QStringLiteral("BEGIN"));
  rawStep(db, statementText(LargeUpdate, kRawTable));
  rawStep(db, QStringLiteral("COMMIT"));
}

[[gnu::noinline]] int rawRead(sqlite3* db, Statement s) {
  const QByteArray u = statementText(s, kRawTable).toUtf8();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
  std::vector<QVariant> cells;
  cells.reserve(s == Select ? size_t(kRows) * 2 : 1);
  const int rows = readRaw(st, cells);
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(cells.data());
  return rows;
}

// --- The embedded server ---------------------------------------------------------

[[gnu::noinline]] void engineQuoted(ado::Connection& conn, const std::vector<QString>& texts) {
  ado::Transaction t(conn);
  for (const QString& text : texts) conn.Execute(text);
  t.Commit();
}

// The first `rows` rows of `values`, bound to the INSERT's five markers.
[[gnu::noinline]] void engineBoundInsert(ado::Connection& conn, const std::vector<QVariantList>& values, int rows) {
  ado::Transaction t(conn);
  const QString sql = statementText(BoundInsert, kEngineWritten);
  for (int k = 0; k < rows; ++k) conn.Execute(sql, values[size_t(k)]);
  t.Commit();
}

[[gnu::noinline]] void engineLargeUpdate(ado::Connection& conn) {
  ado::Transaction t(conn);
  conn.Execute(statementText(LargeUpdate, kEngineTable));
  t.Commit();
}

[[gnu::noinline]] int engineSelect(ado::Connection& conn) {
  auto rs = conn.Execute(statementText(Select, kEngineTable));
  return rs->RecordCount();
}

[[gnu::noinline]] int engineSum(ado::Connection& conn) {
  auto rs = conn.Execute(statementText(Sum, kEngineTable));
  return rs->RecordCount();
}

// --- The runs --------------------------------------------------------------------

// The medians of the last run of each statement, raw and engine, in seconds.
std::map<int, std::pair<double, double>>& medians() {
  // Never destroyed: the summary reads it while the program ends.
  static auto* m = new std::map<int, std::pair<double, double>>;
  return *m;
}

template <class F>
double seconds(const F& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// What the runs are given, made once before them: the texts of the quoted
// statements, their numbers written in as the program quotes them, and the
// rows of values bound. Each side is timed on what it does with the
// statements it is given; writing the quoted INSERT's numbers as text (a
// third of what the engine does with the text) is the caller's work, and the
// floor writes none.
struct Inputs {
  std::vector<QString> inserts, updates;  // kStatements each
  std::vector<QVariantList> values;       // kBoundRows rows, from kFirstWritten on
};

const Inputs& inputs() {
  static const Inputs made = [] {
    Inputs in;
    for (int k = 0; k < kStatements; ++k) {
      in.inserts.push_back(statementText(QuotedInsert, kEngineWritten, kFirstWritten + k));
      in.updates.push_back(statementText(RowUpdate, kEngineWritten, kFirstWritten + k));
    }
    for (int k = 0; k < kBoundRows; ++k) in.values.push_back(boundValues(kFirstWritten + k));
    return in;
  }();
  return made;
}

// What each statement needs before a run (untimed), and the run of each side.
struct Runs {
  std::function<void()> before;
  std::function<void()> raw, engine;
};

Runs runsOf(Statement s) {
  Station& st = station();
  ado::Connection& conn = *st.conn;
  sqlite3* raw = st.raw;
  const Inputs& in = inputs();
  // The rows the single-row statements write or update, on both sides.
  const auto emptyWritten = [&conn, raw] {
    conn.Execute(QStringLiteral("DELETE FROM STATION..tbWritten"));
    Station::exec(raw, QStringLiteral("DELETE FROM tbWritten"));
  };
  const auto fillWritten = [&conn, raw, &in, emptyWritten] {
    emptyWritten();
    engineBoundInsert(conn, in.values, kStatements);
    rawBoundInsert(raw, in.values, kStatements);
  };
  switch (s) {
    case QuotedInsert:
      return {emptyWritten, [raw, &in] { rawBoundInsert(raw, in.values, kStatements); },
              [&conn, &in] { engineQuoted(conn, in.inserts); }};
    case BoundInsert:
      return {emptyWritten, [raw, &in] { rawBoundInsert(raw, in.values, kBoundRows); },
              [&conn, &in] { engineBoundInsert(conn, in.values, kBoundRows); }};
    case RowUpdate:
      return {fillWritten, [raw] { rawBoundUpdate(raw); }, [&conn, &in] { engineQuoted(conn, in.updates); }};
    case LargeUpdate:
      return {{}, [raw] { rawLargeUpdate(raw); }, [&conn] { engineLargeUpdate(conn); }};
    case Select:
      return {{},
              [raw] { benchmark::DoNotOptimize(rawRead(raw, Select)); },
              [&conn] {
                if (engineSelect(conn) != kRows) std::fprintf(stderr, "the SELECT missed rows\n");
              }};
    case Sum:
      return {{},
              [raw] { benchmark::DoNotOptimize(rawRead(raw, Sum)); },
              [&conn] { benchmark::DoNotOptimize(engineSum(conn)); }};
    case kStatementCount:
      break;
  }
  return {};
}

void BM_Statement(benchmark::State& state) {
  const auto s = Statement(state.range(0));
  state.SetLabel(kFigures[s].name);
  const Runs runs = runsOf(s);
  std::vector<double> raw, engine;
  for (auto _ : state) {
    state.PauseTiming();
    if (runs.before) runs.before();
    raw.push_back(seconds(runs.raw));
    if (runs.before) runs.before();
    state.ResumeTiming();
    engine.push_back(seconds(runs.engine));
  }
  const double r = benchsupport::Median(raw), e = benchsupport::Median(engine);
  medians()[s] = {r, e};
  const double ratio = e / r;
  state.counters["raw_ms"] = r * 1e3;
  state.counters["engine_ms"] = e * 1e3;
  state.counters["x_raw"] = ratio;
  char message[160];
  std::snprintf(message, sizeof message, "%s: %.2f ms, %.2f times raw SQLite's %.2f ms: target %.2f", kFigures[s].name,
                e * 1e3, ratio, r * 1e3, kFigures[s].target);
  benchsupport::Target(state, ratio <= kFigures[s].target, message);
}
BENCHMARK(BM_Statement)->DenseRange(0, kStatementCount - 1)->Unit(benchmark::kMillisecond)->Iterations(15);

void PrintSummary() {
  for (const auto& [s, figures] : medians()) {
    const double ratio = figures.second / figures.first;
    std::printf("%-20s %9.2f ms, raw SQLite %8.2f ms: %.2f times: %s\n", kFigures[s].name, figures.second * 1e3,
                figures.first * 1e3, ratio,
                benchsupport::Verdict(ratio <= kFigures[s].target, "within its target", "OVER its target"));
  }
}

}  // namespace

int main(int argc, char** argv) { return benchsupport::Run(argc, argv, PrintSummary); }

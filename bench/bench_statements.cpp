// What the embedded server costs the statements the program sends most,
// against the floor: raw SQLite running the same statements (in SQLite's own
// words, with its own operators) on the same schema in the same run, each
// with one prepared statement bound per row, which is what SQLite itself can
// do. The table has five number columns (ID INTEGER PRIMARY KEY, Qty INT,
// Price MONEY, Rate REAL, Amount MONEY); both sides run in memory, so the
// figures are the work of the statements and not of the disk, and write in
// transactions of their own.
//
//   statement          the engine runs                     the floor runs
//   quoted INSERT      5,000 INSERTs, each with its values  the INSERT with five '?',
//                      quoted into its text, as the         bound with the same values
//                      program writes them                  5,000 times
//   bound INSERT       50,000 INSERTs of one text with      the same, 50,000 times
//                      five '?' values
//   one-row UPDATE     5,000 UPDATEs of one row with        the UPDATE with its ID a '?',
//                      arithmetic, its ID quoted            bound 5,000 times
//   100,000-row UPDATE one UPDATE of 100,000 rows without arithmetic
//   SELECT             300,000 rows of "Qty * Price + Amount - Rate", into a record set
//                      (the floor: into QVariants as a record set holds them)
//   SUM                SUM(Qty * Price + Amount - Rate) over 300,000 rows
//
// The texts and values are made before the runs: each side is timed on what
// it does with the statements it is given, not on writing them.
//
// Floor and engine take turns in each iteration, so both meet the same load
// of the machine, and their medians are compared. Target: each statement at
// most its ratio to the floor (kFigures); a miss ends the benchmark in error.
// Every timed run is a function of its own, so a profiler can count one alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*engineSum(*'
// with --benchmark_filter=BM_Statement/5/). The floor's are raw*, named up to
// their closing parenthesis ('*::rawBoundUpdate(sqlite3*)',
// '*::rawBoundInsert(sqlite3*, std::vector<*, int)', '*::rawRead(*Statement)'):
// a pattern that also names the lambda inside one toggles the count off
// while the lambda runs.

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
  double target;  // engine / floor, at most
};
// What the targets stand on (2026-12-16): the instructions each statement
// costs (callgrind, per statement, per row for the SELECT and the SUM; the
// floor's beside them, and the ratio) and the medians (ranges) of ten runs
// of each build side by side, in turns, on a quiet machine (load 1 on eight
// processors, the benchmark's own):
//
//   statement     floor   before (445dae9)                now                            target
//                 instr.  instr.  ratio  time              instr.  ratio  time
//   quoted INSERT  5.6 k  12.5 k  2.24   2.26 (2.22-2.69)  12.4 k  2.22   2.15 (2.05-2.58)    4
//   bound INSERT   5.7 k   6.1 k  1.07   1.15 (1.12-1.20)   6.1 k  1.07   1.11 (0.81-1.17)    1.4
//   one-row UPD.   5.5 k  12.3 k  2.26   2.31 (2.22-2.48)  12.3 k  2.24   2.19 (2.06-2.49)    3
//   100,000 rows   168 M          1.01   1.01 (1.01-1.03)          1.01   1.01 (1.00-1.02)    1.3
//   SELECT         1,648   1,816  1.10   1.07 (1.03-1.09)   1,735  1.05   1.00 (0.97-1.28)    1.15
//   SUM            1,083   1,149  1.06   1.10 (1.08-1.12)   1,127  1.04   1.05 (0.97-1.09)    1.15
//
// Ten runs of each while the machine built other programs (load 3 to 4)
// gave the SELECT 1.04 (1.01-1.10) and 1.00 (0.97-1.04), the SUM 1.08
// (1.06-1.10) and 1.06 (1.02-1.06).
//
// Where the engine's instructions go now, beyond SQLite's own work: a quoted
// statement is read once for its shape and literals (the quoted INSERT's
// 6.6 k, its five decimals read as SQLite reads them; the UPDATE's 4.9 k),
// then runs as the shape's prepared statement with the literals bound, as
// the floor does; the bound INSERT spends 0.4 k binding and checking its
// five numbers and 0.6 k in ado and the session. A SELECT or SUM of
// arithmetic calls rrs_calc once per row, about 260 instructions with the
// calls it makes of SQLite's, where SQLite's own three operators take 170.
// The SELECT makes each row's cells where they stand, a number cell with
// its type named (session.cpp, readRows): fewer instructions a cell than
// the floor's QVariants made by Qt's constructors and moved into place.
//
// A statement's time lies further from its floor than its instructions do:
// the engine's path through ado, the translation cache and its checks is
// code and calls of its own beside SQLite's. rrs_calc's time is mostly its
// calls of SQLite's functions (each value's type and value, the result):
// its operators, read once per statement (functions.cpp, calcPlan), cost
// the SUM about 8 % of its time when they were read for every row. The
// engine makes those calls, ten a row for the SUM, and the record set's
// reading its own straight through each function's address, without the
// jump through the procedure linkage table (the engine's CMakeLists.txt).
const Figure kFigures[kStatementCount] = {
    {"quoted INSERT", 4.0},      {"bound INSERT", 1.4}, {"one-row UPDATE", 3.0},
    {"100,000-row UPDATE", 1.3}, {"SELECT", 1.15},      {"SUM", 1.15},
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

// The medians of the last run of each statement, the floor's and the engine's, in seconds.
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
  state.counters["floor_ms"] = r * 1e3;
  state.counters["engine_ms"] = e * 1e3;
  state.counters["x_floor"] = ratio;
  char message[160];
  std::snprintf(message, sizeof message, "%s: %.2f ms, %.2f times the floor's %.2f ms: target %.2f", kFigures[s].name,
                e * 1e3, ratio, r * 1e3, kFigures[s].target);
  benchsupport::Target(state, ratio <= kFigures[s].target, message);
}
BENCHMARK(BM_Statement)->DenseRange(0, kStatementCount - 1)->Unit(benchmark::kMillisecond)->Iterations(15);

void PrintSummary() {
  for (const auto& [s, figures] : medians()) {
    const double ratio = figures.second / figures.first;
    std::printf("%-20s %9.2f ms, floor %8.2f ms: %.2f times: %s\n", kFigures[s].name, figures.second * 1e3,
                figures.first * 1e3, ratio,
                benchsupport::Verdict(ratio <= kFigures[s].target, "within its target", "OVER its target"));
  }
}

}  // namespace

int main(int argc, char** argv) { return benchsupport::Run(argc, argv, PrintSummary); }

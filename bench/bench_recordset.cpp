// Opening a record set through ado on the embedded server against reading the
// same rows through the SQLite C API into QVariants (the same value
// conversions: numbers, text, flags, date-times), the two in turns. Target:
// ado within 1.5 times the raw read at 10,000 and 100,000 rows (the medians).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench_verdict.h"
#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kRows = 100000;

struct Station {
  QTemporaryDir dir;
  engine::Registry registry;
  ado::ConnectionPtr conn;
  sqlite3* raw = nullptr;
  sqlite3_stmt* rawSelect = nullptr;

  Station() {
    registry.addSchema("STATION",
                       "CREATE TABLE tbBench (id INTEGER PRIMARY KEY, Code VARCHAR(10), Name VARCHAR(60), Qty INTEGER, "
                       "Price MONEY, Active BIT, Stamp DATETIME, Remark TEXT)");
    engine::EnsureDataFolder(dir.path(), &registry);
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry;
    conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
    ado::Transaction t(*conn);
    const QDateTime base(QDate(2014, 1, 1), QTime(8, 0));
    for (int i = 1; i <= kRows; ++i) {
      conn->Execute("INSERT INTO STATION..tbBench (id, Code, Name, Qty, Price, Active, Stamp, Remark) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {i, QStringLiteral("C%1").arg(i % 997), QStringLiteral("Item number %1 of the catalogue").arg(i),
                     i % 50, 12.5 + (i % 300) * 0.25, i % 3 != 0, base.addSecs(qint64(i) * 37),
                     i % 4 == 0 ? QVariant() : QVariant(QStringLiteral("remark %1").arg(i % 11))});
    }
    t.Commit();

    const QByteArray file = engine::DataFile(dir.path()).toUtf8();
    sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    engine::RegisterServerFunctions(raw);
    sqlite3_prepare_v2(raw, "select * from \"STATION.tbBench\" where id <= ?1", -1, &rawSelect, nullptr);
  }
  ~Station() {
    sqlite3_finalize(rawSelect);
    sqlite3_close_v2(raw);
  }
};

Station& station() {
  static Station s;
  return s;
}

// Seconds per iteration of the last run of each benchmark, by (ado?, rows).
constexpr double kTargetRatio = 1.5;

std::map<std::pair<bool, int>, double>& timings() {
  // Never destroyed: the summary reads it while the program ends.
  static auto* t = new std::map<std::pair<bool, int>, double>;
  return *t;
}

QDateTime parseStamp(const char* s, int n) {
  if (n != 19) return {};
  auto num = [s](int at, int len) {
    int v = 0;
    for (int i = 0; i < len; ++i) v = v * 10 + (s[at + i] - '0');
    return v;
  };
  return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
}

// The raw read: every column into a QVariant, converted by its declared type.
void readRaw(sqlite3_stmt* st, int upTo, std::vector<QVariant>& cells) {
  sqlite3_bind_int(st, 1, upTo);
  const int nc = sqlite3_column_count(st);
  std::vector<int> kind(static_cast<size_t>(nc));  // 0 plain, 1 flag, 2 date-time
  for (int c = 0; c < nc; ++c) {
    const char* d = sqlite3_column_decltype(st, c);
    kind[size_t(c)] = !d ? 0 : (qstrcmp(d, "BIT") == 0 ? 1 : (qstrcmp(d, "DATETIME") == 0 ? 2 : 0));
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < nc; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
          cells.emplace_back();
          break;
        case SQLITE_INTEGER:
          if (kind[size_t(c)] == 1)
            cells.emplace_back(sqlite3_column_int64(st, c) != 0);
          else
            cells.emplace_back(int(sqlite3_column_int64(st, c)));
          break;
        case SQLITE_FLOAT:
          cells.emplace_back(sqlite3_column_double(st, c));
          break;
        default: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          const int n = sqlite3_column_bytes(st, c);
          if (kind[size_t(c)] == 2)
            cells.emplace_back(parseStamp(p, n));
          else
            cells.emplace_back(QString::fromUtf8(p, n));
        }
      }
    }
  }
  sqlite3_reset(st);
}

// The raw read and ado's, in turns in each iteration, so that both meet the
// same load of the machine; their medians are compared.
void BM_AdoAgainstRaw(benchmark::State& state) {
  Station& s = station();
  const int n = int(state.range(0));
  const QString sql = QStringLiteral("select * from STATION..tbBench where id <= %1").arg(n);
  std::vector<double> raw, ado;
  int turn = 0;
  for (auto _ : state) {
    // Each side goes first in every other turn, so that neither always finds the other's memory given back.
    const auto readRawTimed = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      std::vector<QVariant> cells;
      cells.reserve(size_t(n) * 8);
      readRaw(s.rawSelect, n, cells);
      benchmark::DoNotOptimize(cells.data());
      raw.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    };
    const auto readAdoTimed = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      ado::Recordset rs;
      rs.Open(sql, s.conn);
      benchmark::DoNotOptimize(rs.RecordCount());
      ado.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      if (rs.RecordCount() != n) state.SkipWithError("wrong row count");
    };
    if (turn++ % 2) {
      readAdoTimed();
      readRawTimed();
    } else {
      readRawTimed();
      readAdoTimed();
    }
  }
  timings()[{false, n}] = benchsupport::Median(raw);
  timings()[{true, n}] = benchsupport::Median(ado);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["x_raw"] = timings()[{true, n}] / timings()[{false, n}];
}
BENCHMARK(BM_AdoAgainstRaw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// A turn of 100,000 rows takes a second: a fixed count of them, for a median.
BENCHMARK(BM_AdoAgainstRaw)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(7);

// After the benchmark table: each size's ratio, and the verdict where it has a target.
void PrintSummary() {
  for (int n : {1000, 10000, 100000}) {
    const auto a = timings().find({true, n});
    const auto r = timings().find({false, n});
    if (a == timings().end() || r == timings().end() || r->second <= 0) continue;
    const double ratio = a->second / r->second;
    std::printf("ado / raw at %6d rows: %.2f (%.2f ms / %.2f ms, medians in turns)%s%s\n", n, ratio, a->second * 1e3,
                r->second * 1e3, n >= 10000 ? ": " : "",
                n >= 10000 ? benchsupport::RatioVerdict(ratio, kTargetRatio).c_str() : "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RunBenchmarks();
  PrintSummary();
  return benchsupport::ExitStatus();
}

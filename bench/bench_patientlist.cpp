// The patient list of a station of 5,000 admissions: the nurse's "Refresh"
// (the list procedure through ado, the grid bound, every row coloured, the
// first row entered and the window painted) against reading the same rows
// with the same query straight through the SQLite C API into QVariants.
// Target: at most 1.45 times the raw read, both timed in turns in one run (the
// medians compared); a miss ends the benchmark in error. It stands on a quiet
// machine of the project's kind (2026-12-15), where the refresh measures 1.19
// to 1.21 times the raw read (1.19 to 1.23 at cdf8e27; 1.23 to 1.24 at
// f8c4aa5, before the sorter and the grid's painting were made cheaper), and
// leaves the 20 % by which such a ratio moves from one machine of the kind to
// another.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "server/generator.h"
#include "server/server.h"
#include "server/topics/patient_list.h"
#include "shell/frmSearch.h"

namespace {

constexpr int kAdmissions = 5000;
constexpr double kTargetRatio = 1.45;

struct Station {
  QTemporaryDir dir;
  engine::Registry registry;
  ado::ConnectionPtr conn;
  QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
  sqlite3* raw = nullptr;
  sqlite3_stmt* rawList = nullptr;
  QVariantList rawValues;
  int rows = 0;

  Station() {
    server::InstallWithoutDemo(registry);
    engine::EnsureDataFolder(dir.path(), &registry);
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry;
    conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
    engine::Clock::set(now);
    server::GeneratorOptions g;
    g.seed = 7;
    g.admissions = kAdmissions;
    g.outpatients = 500;
    g.now = now;
    server::GenerateStation(*conn, g);

    // The same query, in SQLite's own words, on a plain connection.
    const QString query =
        server::PatientListQuery(QStringLiteral("A"), {}, {}, {}, server::PatientListDischargeCutoff(now), rawValues);
    // The engine's date function only normalises the bound date text, which
    // is bound here already in the stored form.
    const QByteArray sql =
        engine::Translate(query).sql.replace(QStringLiteral("rrs_dt("), QStringLiteral("(")).toUtf8();
    const QByteArray station = engine::DataFile(dir.path()).toUtf8();
    sqlite3_open_v2(station.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // The server's collation and functions, which the stored schema and the statement name.
    engine::RegisterServerFunctions(raw);
    if (sqlite3_prepare_v2(raw, sql.constData(), -1, &rawList, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "raw query: %s\n%s\n", sqlite3_errmsg(raw), sql.constData());
  }
  ~Station() {
    sqlite3_finalize(rawList);
    sqlite3_close_v2(raw);
    engine::Clock::reset();
  }
};

Station& station() {
  static Station s;
  return s;
}

double& rawSeconds() {
  static double s = 0;
  return s;
}
double& listSeconds() {
  static double s = 0;
  return s;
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

// Every column into a QVariant, date-times parsed by the column's declared type.
int readRaw(Station& s, std::vector<QVariant>& cells) {
  sqlite3_stmt* st = s.rawList;
  for (int i = 0; i < s.rawValues.size(); ++i) {
    const QByteArray v = s.rawValues[i].typeId() == QMetaType::QDateTime
                             ? engine::StoreDateTime(s.rawValues[i].toDateTime()).toUtf8()
                             : s.rawValues[i].toString().toUtf8();
    sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
  }
  const int nc = sqlite3_column_count(st);
  std::vector<bool> date(size_t(nc), false);
  for (int c = 0; c < nc; ++c) {
    const char* d = sqlite3_column_decltype(st, c);
    date[size_t(c)] = d && qstrcmp(d, "DATETIME") == 0;
  }
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < nc; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
          cells.emplace_back();
          break;
        case SQLITE_INTEGER:
          cells.emplace_back(int(sqlite3_column_int64(st, c)));
          break;
        case SQLITE_FLOAT:
          cells.emplace_back(sqlite3_column_double(st, c));
          break;
        default: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          const int n = sqlite3_column_bytes(st, c);
          if (date[size_t(c)])
            cells.emplace_back(parseStamp(p, n));
          else
            cells.emplace_back(QString::fromUtf8(p, n));
        }
      }
    }
  }
  sqlite3_reset(st);
  return rows;
}

// One raw read of the list's rows, timed.
double timedRawRead(Station& s) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<QVariant> cells;
  cells.reserve(size_t(kAdmissions) * 8);
  s.rows = readRaw(s, cells);
  benchmark::DoNotOptimize(cells.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RawQuery(benchmark::State& state) {
  Station& s = station();
  for (auto _ : state) timedRawRead(s);
  state.counters["rows"] = s.rows;
}

// The timed refresh, a function of its own so that a profiler can count it
// alone (--collect-atstart=no --toggle-collect='*timedListRefresh*'; the raw read is
// timedRawRead).
[[gnu::noinline]] void timedListRefresh(frmSearch& w) {
  w.Command2->click();
  QApplication::processEvents();  // lay out and paint what is on show
}

// The raw read and the refresh in turns, so that both meet the same load of
// the machine; their medians are compared.
void BM_RefreshPatientList(benchmark::State& state) {
  Station& s = station();
  auto session = std::make_shared<UserSessionComponent>();
  session->sqlconnection = s.conn;
  modGlobals::UserSession = session;
  frmSearch& w = forms::Form<frmSearch>::instance();
  w.resize(1280, 800);
  w.show();
  QApplication::processEvents();
  std::vector<double> raw, list;
  for (auto _ : state) {
    state.PauseTiming();
    raw.push_back(timedRawRead(s));
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    timedListRefresh(w);
    list.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (w.mshflexList->Rows() - 1 != s.rows) state.SkipWithError("the list and the raw read differ");
  }
  rawSeconds() = benchsupport::Median(raw);
  listSeconds() = benchsupport::Median(list);
  const double ratio = listSeconds() / rawSeconds();
  state.counters["rows"] = w.mshflexList->Rows() - 1;
  state.counters["raw_ms"] = rawSeconds() * 1e3;
  state.counters["list_ms"] = listSeconds() * 1e3;
  state.counters["x_raw"] = ratio;
  char message[160];
  std::snprintf(message, sizeof message, "list refreshed in %.2f ms, %.2f times the raw read of %.2f ms: target %.2f",
                listSeconds() * 1e3, ratio, rawSeconds() * 1e3, kTargetRatio);
  benchsupport::Target(state, ratio <= kTargetRatio, message);
  forms::Form<frmSearch>::unload();
  forms::FlushUnloaded();
  modGlobals::Reset();
}

BENCHMARK(BM_RawQuery)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RefreshPatientList)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  benchsupport::UseProgramTimeZone();
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::UseStationLook();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  if (rawSeconds() > 0 && listSeconds() > 0) {
    const double ratio = listSeconds() / rawSeconds();
    std::printf("patient list of %d rows: %.2f ms (raw read %.2f ms, medians), %.2f times the raw read: %s\n",
                station().rows, listSeconds() * 1e3, rawSeconds() * 1e3, ratio,
                benchsupport::Verdict(ratio <= kTargetRatio, "within 1.45 times", "OVER 1.45 times"));
  }
  return benchsupport::ExitStatus();
}

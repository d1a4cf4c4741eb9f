// Whether a charge slip number is already a reference (RefNumExists), on a
// station with 300,000 bill and stock-card lines: a number in use, a number
// found only among the stock cards, and a free one (the case a posting meets
// while it draws its slip). Each against the same look-up in SQLite's own
// words with one prepared statement, its number bound, on the same data file,
// the two in turns: the station's look-up goes through ado, a quoted text
// and a record set, and must keep to what the index makes of it (a scan of
// the 300,000 lines costs hundreds of times the prepared look-up). Target: the
// medians, at worst over the three kinds, within kTargetRatio.

#include <sqlite3.h>

#include <chrono>

#include "bench_support.h"
#include "core/lookups_charge.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kLines = 300000;
constexpr int kFirstSlip = 200001;

struct Station : benchsupport::LoggedInStation {
  int lastSlip = kFirstSlip;
  qlonglong lines = 0;  // bill and stock-card lines on the station
  const QString stockCardOnly = QStringLiteral("C9999991R");

  sqlite3* raw = nullptr;
  sqlite3_stmt* rawLookUp = nullptr;  // the plain form: the three tables' Refnum, bound

  Station() : LoggedInStation(options()) {
    measure(modGlobals::Conn());
    const QByteArray file = engine::DataFile(dir.path()).toUtf8();
    sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    engine::RegisterServerFunctions(raw);
    const auto table = [](const char* db, const char* name) {
      return QStringLiteral("\"%1\"").arg(engine::StoredTableName(QString::fromLatin1(db), QString::fromLatin1(name)));
    };
    const QByteArray sql = QStringLiteral(
                               "SELECT Refnum FROM %1 WHERE Refnum = ?1 UNION ALL SELECT Refnum FROM %2 "
                               "WHERE Refnum = ?1 UNION ALL SELECT Refnum FROM %3 WHERE Refnum = ?1")
                               .arg(table("BILLING", "tbBillDailyBill"), table("BILLING", "tbBillOPDailyOut"),
                                    table("INVENTORY", "tbInvStockcard"))
                               .toUtf8();
    if (sqlite3_prepare_v2(raw, sql.constData(), -1, &rawLookUp, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "the plain look-up: %s\n", sqlite3_errmsg(raw));
  }
  ~Station() {
    sqlite3_finalize(rawLookUp);
    sqlite3_close_v2(raw);
  }

  // The plain form of RefNumExists: the first row of the prepared statement.
  bool rawExists(const QString& number) const {
    const QByteArray text = number.toUtf8();
    sqlite3_bind_text(rawLookUp, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(rawLookUp) == SQLITE_ROW;
    sqlite3_reset(rawLookUp);
    return found;
  }

  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(17, 2000, 600);
    g.chargeLines = kLines;
    g.firstChargeSlip = kFirstSlip;
    return g;
  }
  void measure(ado::Connection& conn) {
    // The highest slip in use, compared as a number: the generated slips need
    // not all begin with the first one's digit.
    auto last =
        conn.Execute(QStringLiteral("SELECT max(CAST(substr(R, 2, length(R) - 2) AS INTEGER)) FROM ("
                                    "SELECT RefNum AS R FROM BILLING..tbBillDailyBill WHERE RefNum LIKE 'C%R' "
                                    "UNION ALL SELECT RefNum FROM BILLING..tbBillOPDailyOut WHERE RefNum LIKE 'C%R' "
                                    "UNION ALL SELECT Refnum FROM INVENTORY..tbInvStockcard WHERE Refnum LIKE 'C%R')"));
    lastSlip = last->Fields(0).Value().toInt();
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity) "
                                "VALUES (?, '500001', 'SUP0033', '21', 1)"),
                 {stockCardOnly});
    auto count = conn.Execute(QStringLiteral(
        "SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + (SELECT count(*) FROM BILLING..tbBillOPDailyOut) "
        "+ (SELECT count(*) FROM INVENTORY..tbInvStockcard)"));
    lines = count->Fields(0).Value().toLongLong();
  }
};

Station& station() {
  static Station s;
  return s;
}

// At most this many times the prepared look-up (see the figures at the summary).
constexpr double kTargetRatio = 3;

double& worstRatio() {
  static double r = 0;
  return r;
}

// Kind 0: numbers in use, spread over the range; 1: the stock-card-only number; 2: free numbers past the last.
void BM_RefNumExists(benchmark::State& state) {
  Station& s = station();
  const int kind = int(state.range(0));
  int i = 0;
  int wrong = 0;
  std::vector<double> raw, ours;
  for (auto _ : state) {
    QString number;
    if (kind == 0)
      number = QStringLiteral("C%1R").arg(kFirstSlip + (i * 7919) % (s.lastSlip - kFirstSlip + 1));
    else if (kind == 1)
      number = s.stockCardOnly;
    else
      number = QStringLiteral("C%1R").arg(s.lastSlip + 1 + i);
    auto t0 = std::chrono::steady_clock::now();
    const bool rawUsed = s.rawExists(number);
    raw.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    t0 = std::chrono::steady_clock::now();
    const bool used = core::RefNumExists(number);
    ours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (used != (kind != 2) || rawUsed != used) ++wrong;
    ++i;
  }
  if (wrong) state.SkipWithError("a look-up gave the wrong answer");
  if (s.lines < kLines) state.SkipWithError("the station holds fewer lines than asked for");
  const double ratio = benchsupport::Median(ours) / benchsupport::Median(raw);
  worstRatio() = std::max(worstRatio(), ratio);
  state.counters["lines"] = double(s.lines);
  state.counters["station_us"] = benchsupport::Median(ours) * 1e6;
  state.counters["plain_us"] = benchsupport::Median(raw) * 1e6;
  state.counters["ratio"] = ratio;
}
BENCHMARK(BM_RefNumExists)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (worstRatio() <= 0) return;
    std::printf(
        "charge slip number look-up on %d lines, at worst of three kinds: %.2f times the prepared look-up "
        "(medians in turns): %s\n",
        kLines, worstRatio(), benchsupport::RatioVerdict(worstRatio(), kTargetRatio).c_str());
  });
}

// Whether a charge slip number is already a reference (RefNumExists), on a
// station with 300,000 bill and stock-card lines: a number in use, a number
// found only among the stock cards, and a free one (the case a posting meets
// while it draws its slip). Target: under 2 ms a look-up.

#include <chrono>

#include "bench_support.h"
#include "core/lookups_charge.h"

namespace {

constexpr int kLines = 300000;
constexpr int kFirstSlip = 200001;

struct Station : benchsupport::LoggedInStation {
  int lastSlip = kFirstSlip;
  qlonglong lines = 0;  // bill and stock-card lines on the station
  const QString stockCardOnly = QStringLiteral("C9999991R");

  Station() : LoggedInStation(options()) { measure(modGlobals::Conn()); }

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

double& worstMeanMs() {
  static double ms = 0;
  return ms;
}

// Kind 0: numbers in use, spread over the range; 1: the stock-card-only number; 2: free numbers past the last.
void BM_RefNumExists(benchmark::State& state) {
  Station& s = station();
  const int kind = int(state.range(0));
  int i = 0;
  int wrong = 0;
  double seconds = 0;
  for (auto _ : state) {
    QString number;
    if (kind == 0)
      number = QStringLiteral("C%1R").arg(kFirstSlip + (i * 7919) % (s.lastSlip - kFirstSlip + 1));
    else if (kind == 1)
      number = s.stockCardOnly;
    else
      number = QStringLiteral("C%1R").arg(s.lastSlip + 1 + i);
    const auto t0 = std::chrono::steady_clock::now();
    const bool used = core::RefNumExists(number);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (used != (kind != 2)) ++wrong;
    ++i;
  }
  if (wrong) state.SkipWithError("a look-up gave the wrong answer");
  if (s.lines < kLines) state.SkipWithError("the station holds fewer lines than asked for");
  const double meanMs = seconds / double(i) * 1e3;
  worstMeanMs() = std::max(worstMeanMs(), meanMs);
  state.counters["lines"] = double(s.lines);
}
BENCHMARK(BM_RefNumExists)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (worstMeanMs() <= 0) return;
    std::printf("charge slip number look-up on %d lines: %.3f ms at worst on average: %s\n", kLines, worstMeanMs(),
                benchsupport::Verdict(worstMeanMs() < 2.0, "within 2 ms", "OVER 2 ms"));
  });
}

// Whether a charge slip number is already a reference (RefNumExists), on a
// station with 300,000 bill and stock-card lines: a number in use, a number
// found only among the stock cards, and a free one (the case a posting meets
// while it draws its slip). Target: under 2 ms a look-up.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "components/usersession.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/script.h"
#include "server/generator.h"
#include "server/server.h"

namespace {

constexpr int kLines = 300000;
constexpr int kFirstSlip = 200001;

struct Station {
  QTemporaryDir dir;
  std::shared_ptr<UserSessionComponent> session = std::make_shared<UserSessionComponent>();
  int lastSlip = kFirstSlip;
  qlonglong lines = 0;  // bill and stock-card lines on the station
  QString stockCardOnly;

  Station() {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    {
      auto conn = engine::OpenEmbedded(dir.path());
      server::GeneratorOptions g;
      g.seed = 17;
      g.admissions = 2000;
      g.outpatients = 600;
      g.firstHospitalNumber = 400001;
      g.firstAdmission = 500001;
      g.firstOutPatient = 600001;
      g.firstEmployee = 7001;
      g.chargeLines = kLines;
      g.firstChargeSlip = kFirstSlip;
      server::GenerateStation(*conn, g);
      auto last = conn->Execute(
          QStringLiteral("SELECT max(R) FROM (SELECT RefNum AS R FROM BILLING..tbBillDailyBill WHERE RefNum LIKE 'C2%' "
                         "UNION ALL SELECT RefNum FROM BILLING..tbBillOPDailyOut WHERE RefNum LIKE 'C2%')"));
      lastSlip = last->Fields(0).Value().toString().mid(1).chopped(1).toInt();
      conn->Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity) "
                                   "VALUES ('C9999991R', '500001', 'SUP0033', '21', 1)"));
      stockCardOnly = QStringLiteral("C9999991R");
      auto count = conn->Execute(QStringLiteral(
          "SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + (SELECT count(*) FROM BILLING..tbBillOPDailyOut) "
          "+ (SELECT count(*) FROM INVENTORY..tbInvStockcard)"));
      lines = count->Fields(0).Value().toLongLong();
    }
    LoginServer server;
    server.kind = LoginServer::Embedded;
    server.dataFolder = dir.path();
    session->settingsFile = dir.path() + QStringLiteral("/login.ini");
    QString message;
    if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), server, &message))
      std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
    session->sqlconnection->log().enabled = false;
    modGlobals::UserSession = session;
  }
  ~Station() { modGlobals::UserSession.reset(); }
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
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::Script::instance().setActive(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (worstMeanMs() > 0) {
    std::printf("charge slip number look-up on %d lines: %.3f ms at worst on average: %s\n", kLines, worstMeanMs(),
                worstMeanMs() < 2.0 ? "within 2 ms" : "OVER 2 ms");
  }
  return 0;
}

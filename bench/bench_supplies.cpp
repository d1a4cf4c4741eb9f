// The supply request window and the request form reprint on a station of
// 20,000 items: Enter on a typed supply code to the priced row with the
// stock check on, the reprint window opened on an admission with 500 supply
// request transactions, and the transcription status list of 500 lines on
// screen. Each the median of its runs, held to a nurse's budget: a key's
// answer, a window opened, a list opened.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_entry_support.h"
#include "chart/frmFinal.h"
#include "bench_chart_support.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmRequestReprint.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kItems = 20000;
constexpr int kTransactions = 500;
constexpr int kTranscriptionLines = 500;
namespace col = pharmacy::cscol;

struct Station : benchsupport::LoggedInStation {
  frmFinal* chart = nullptr;
  QStringList codes;  // active supplies in stock at the central supply, as the nurse types them

  Station() : LoggedInStation(options()) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    codes = benchsupport::StockedItemCodes(*conn, QStringLiteral("21"));
    // Two lines per transaction, one transaction an hour back.
    const QDateTime now = engine::Clock::now();
    // Two request lines go in for each of the 500 transactions, and both lines share the TransNum
    // TBENCH<t>. Transaction t is dated t + 1 hours back, so t = 0 is an hour old and t = 499 is
    // 500 hours old. The reprint check below expects one row per transaction, not one per line.
    for (int t = 0; t < kTransactions; ++t)
      for (int line = 0; line < 2; ++line)
        conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, "
                                     "ItemID, Description, Quantity, Amount, RequestDate, UserID, TransNum, "
                                     "RecordStatus) VALUES (?, '900101', 'CS', ?, ?, 2, 24, ?, '1001', ?, 'X')"),
                      {QStringLiteral("BENCH%1-%2").arg(t).arg(line), codes.value(line), QStringLiteral("SUPPLY"),
                       engine::StoreDateTime(now.addSecs(-3600LL * (t + 1))), QStringLiteral("TBENCH%1").arg(t)});
    // Items cycle through the stocked codes; the max of 1 keeps the modulo defined when no code
    // was found. Four lines share an AssessmentNum, giving 125 of them. The lines split in thirds:
    // l = 4 gets OrderNum OR4, l = 5 gets RecordStatus R, and l = 3 gets neither.
    for (int l = 0; l < kTranscriptionLines; ++l)
      conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseTranscription (IDNum, ItemID, Description, Amount, "
                                   "Quantity, AssessmentNum, OrderNum, RecordStatus) VALUES ('900101', ?, 'MEDICINE', "
                                   "120, 2, ?, ?, ?)"),
                    {codes.value(l % std::max<qsizetype>(1, codes.size())), QStringLiteral("AS%1").arg(l / 4),
                     l % 3 == 1 ? QVariant(QStringLiteral("OR%1").arg(l)) : QVariant(),
                     l % 3 == 2 ? QVariant(QStringLiteral("R")) : QVariant()});
    // This setting is written to every tbHospitalInfo row before the lookup components and the
    // chart are made.
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 1"));
    benchsupport::MakeLookUpComponents(conn);
    // The chart is opened on 900101, the admission every inserted line belongs to.
    chart = &benchsupport::OpenInPatientChart(*session, QStringLiteral("900101"));
  }
  // Forms are unloaded and flushed before the connections are withdrawn and the globals reset. All
  // of this runs before the base destructor drops the patient search and the session.
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
    modGlobals::Reset();
  }
  // The generator is given seed 35, 2000 admissions and 200 outpatients, with the item count
  // raised to 20,000.
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(35, 2000, 200);
    g.items = kItems;
    return g;
  }
};

// Built once, on the first call, and then shared by all three benchmarks. Each of them calls this
// before its timed loop, so the generation and login fall outside every timing.
Station& station() {
  static Station s;
  return s;
}

double& enterSeconds() {
  static double s = 0;
  return s;
}
double& statusSeconds() {
  static double s = 0;
  return s;
}
double& reprintSeconds() {
  static double s = 0;
  return s;
}

// The returned figure is in seconds, because main multiplies it by 1e3. The factory loads the
// window against the shared chart and shows it on each call.
void BM_EnterTypedSupplyCode(benchmark::State& state) {
  Station& s = station();
  enterSeconds() = benchsupport::TimeTypedCode<frmCSREntry>(
      state, s.codes,
      [&s]() -> frmCSREntry& {
        frmCSREntry& w = forms::Form<frmCSREntry>::instance();
        w.Load(*s.chart);
        w.show();
        return w;
      },
      col::Amount);
  state.counters["supplies_in_stock"] = double(s.codes.size());
}
BENCHMARK(BM_EnterTypedSupplyCode)->Unit(benchmark::kMillisecond)->Iterations(30);

// Timing covers making, loading, showing and painting the window. The unload after t0's span is
// excluded from the recorded seconds.
void BM_OpenReprintWith500Transactions(benchmark::State& state) {
  Station& s = station();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frmRequestReprint& w = forms::Form<frmRequestReprint>::instance();
    // This is set before Load, so that only the CS lines inserted above are matched.
    w.RevenueID = QStringLiteral("CS");
    w.Load(*s.chart);
    w.show();
    QApplication::processEvents();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    // Rows include the header row, so 500 transactions mean 501. A miss is counted and reported
    // once at the end, so every iteration still runs.
    if (w.mshPerTransaction->Rows() != kTransactions + 1) ++wrong;
    // Unloading and flushing make the next instance() a new form, so each run loads from scratch.
    forms::Form<frmRequestReprint>::unload();
    forms::FlushUnloaded();
  }
  if (wrong) state.SkipWithError("the transactions were not all listed");
  reprintSeconds() = benchsupport::Median(seconds);
}
BENCHMARK(BM_OpenReprintWith500Transactions)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StatusListOf500Lines(benchmark::State& state) {
  // This call is made only to have the shared station built before timing starts.
  station();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frmTranscriptionStatus& w = forms::Form<frmTranscriptionStatus>::instance();
    w.Load(QStringLiteral("900101"));
    w.show();
    QApplication::processEvents();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    // There is one row per transcription line plus the header, so 501 rows are expected.
    if (w.MSHFlexAssess->Rows() != kTranscriptionLines + 1) ++wrong;
    forms::Form<frmTranscriptionStatus>::unload();
    forms::FlushUnloaded();
  }
  if (wrong) state.SkipWithError("the lines were not all listed");
  statusSeconds() = benchsupport::Median(seconds);
}
BENCHMARK(BM_StatusListOf500Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// Each figure is kept in seconds and passed in milliseconds against its budget: a key's answer, a
// window opened, a list opened.
int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    // Her Enter on a code, whose priced row she reads; a window and a list
    // she opened.
    benchsupport::PrintBudget(enterSeconds() * 1e3, benchsupport::kKeyBudget, "Enter on a typed supply code");
    benchsupport::PrintBudget(reprintSeconds() * 1e3, benchsupport::kWindowBudget,
                              "reprint window with 500 transactions");
    benchsupport::PrintBudget(statusSeconds() * 1e3, benchsupport::kWindowBudget,
                              "transcription status list of 500 lines");
  });
}

// The receivable window's list of posted late charges on a station with
// 300,000 bill and stock card lines: Get_Charges for a patient with 2,000
// posted lines, from the query to the list painted. Target: under 100 ms.

#include <QApplication>
#include <chrono>

#include "bench_entry_support.h"
#include "bench_support.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "receivables/frmRecievable.h"

namespace {

constexpr int kLines = 300000;
constexpr int kPostedOnOne = 2000;
// The first generated admission takes kPostedOnOne lines.
const QString kBusyAdmission = QStringLiteral("500001");

struct Station : benchsupport::LoggedInStation {
  qlonglong lines = 0;

  Station() : LoggedInStation(options()) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    benchsupport::MakeLookUpComponents(conn);
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1"));
    modGlobals::LoadSettings();
    lines = conn->Execute(QStringLiteral("SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + (SELECT count(*) "
                                         "FROM BILLING..tbBillOPDailyOut) + (SELECT count(*) FROM "
                                         "INVENTORY..tbInvStockcard)"))
                ->Fields(0)
                .Value()
                .toLongLong();
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
  }

  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(31, 2000, 600);
    g.chargeLines = kLines;
    g.firstChargeSlip = 200001;
    g.chargeLinesOfFirstAdmission = kPostedOnOne;
    return g;
  }
};

double& listSeconds() {
  static double s = 0;
  return s;
}
int& listedLines() {
  static int n = 0;
  return n;
}

void BM_LateChargesOfABusyPatient(benchmark::State& state) {
  static Station s;
  frmRecievable& w = forms::Form<frmRecievable>::instance();
  w.resize(1400, 900);
  w.show();
  // The header as a pick of the patient loads it.
  modGlobals::RecvIDNum = kBusyAdmission;
  modGlobals::RecvHospNum = QStringLiteral("-");
  if (!w.LoadPatientInfo()) state.SkipWithError("the patient was not found");
  QApplication::processEvents();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Get_Charges();
    QApplication::processEvents();  // paint the list
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  listedLines() = w.mshflexList->Rows() - 1;
  if (listedLines() < kPostedOnOne) state.SkipWithError("the list does not hold every posted line");
  state.counters["listed"] = listedLines();
  state.counters["lines on the station"] = double(s.lines);
  listSeconds() = seconds / double(state.iterations());
  forms::Form<frmRecievable>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_LateChargesOfABusyPatient)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (listSeconds() > 0)
      std::printf("Get_Charges of a receivable patient with %d posted lines: %.2f ms: %s\n", listedLines(),
                  listSeconds() * 1e3, listSeconds() < 0.100 ? "within 100 ms" : "OVER 100 ms");
  });
}

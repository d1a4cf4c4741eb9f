// The administered-medicines window for a patient with 200 medicine requests,
// each posted by the pharmacy, and 2,000 administrations, on a station of
// 2,000 admissions: the window opened (the list refreshed and read, the grids
// laid out and painted), held to a nurse's budget for a window opened; a
// medicine chosen (its postings, the posting's inventory lines and its
// administrations read and shown), to her budget for a click's answer. Each
// the median of its runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "../tests/pharmacy/medicinelist_standin.h"
#include "bench_support.h"
#include "pharmacy/frmAdministeredMeds.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kRequests = 200;
constexpr int kAdministrations = 2000;
const QString kAdmission = QStringLiteral("900101");

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(47, 2000, 100)) {
    ado::Connection& conn = *session->sqlconnection;
    const QDateTime start = QDateTime::currentDateTime().addDays(-10);
    ado::Transaction t(conn);
    // The demo patient's own medicines make way, so that the list holds the bench's 200.
    conn.Execute(QStringLiteral("DELETE FROM STATION..tbNurseAdministeredMedicines WHERE IDNum = ?"), {kAdmission});
    conn.Execute(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = ?"), {kAdmission});
    for (int i = 0; i < kRequests; ++i) {
      const QString request = QStringLiteral("BA%1").arg(i + 1, 8, 10, QLatin1Char('0'));
      const QString item = QStringLiteral("0001%1").arg(1 + i % 17, 2, 10, QLatin1Char('0'));
      const QDateTime when = start.addSecs(qint64(i) * 3600);
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, "
                                  "DrugName, Dosage, QtyRequested, QtyAdministered, QtyFromPatient) "
                                  "SELECT ?, ?, ItemID, DrugName, '1 TAB', 20, 10, 0 FROM INVENTORY..tbInvMaster "
                                  "WHERE ItemID = ?"),
                   {request, kAdmission, item});
      conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                                  "Amount, TransDate, UserID, RevenueID, TransType, RequestNum) "
                                  "VALUES (?, ?, ?, '20', 20, 100, ?, '1001', 'PH', '', ?)"),
                   {QStringLiteral("PB%1").arg(i), kAdmission, item, engine::StoreDateTime(when), request});
      for (int k = 0; k < kAdministrations / kRequests; ++k)
        conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseAdministeredMedicines (IDNum, DrugID, Requestnum, "
                                    "Quantity, AdministeredOn, EnteredOn, AdministeredBy, UserID) "
                                    "VALUES (?, ?, ?, 1, ?, ?, '1001', '1001')"),
                     {kAdmission, item, request, engine::StoreDateTime(when.addSecs(600 * (k + 1))),
                      engine::StoreDateTime(when.addSecs(600 * (k + 1) + 60))});
    }
    t.Commit();
  }
};

double& openSeconds() {
  static double s = 0;
  return s;
}
double& chooseSeconds() {
  static double s = 0;
  return s;
}

void BM_AdministeredMeds(benchmark::State& state) {
  Station station;
  pharmacytest::EnsureMedicineListRefresh();
  std::vector<double> opened, chosen;
  int listed = 0, details = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frmAdministeredMeds& w = forms::Form<frmAdministeredMeds>::instance();
    w.AdmissionNumber = kAdmission;
    w.DateAdmitted = QDate::currentDate().addDays(-20);
    w.show();
    QApplication::processEvents();  // laid out and painted
    const auto t1 = std::chrono::steady_clock::now();
    w.mshflexList->setCurrentCell(kRequests / 2, 1);
    w.mshflexList_Click();
    QApplication::processEvents();
    const auto t2 = std::chrono::steady_clock::now();
    opened.push_back(std::chrono::duration<double>(t1 - t0).count());
    chosen.push_back(std::chrono::duration<double>(t2 - t1).count());
    listed = w.mshflexList->Rows() - 1;
    details = w.mshflexDetails->Rows() - 1;
    if (listed != kRequests || w.mshflexMeds->TextMatrix(1, 1).isEmpty() || details < 1) {
      state.SkipWithError("the window did not show the patient's medicines");
      break;
    }
    state.PauseTiming();
    forms::Form<frmAdministeredMeds>::unload();
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  openSeconds() = benchsupport::Median(opened);
  chooseSeconds() = benchsupport::Median(chosen);
  state.counters["requests"] = listed;
  state.counters["details"] = details;
  modGlobals::Reset();
}
BENCHMARK(BM_AdministeredMeds)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (openSeconds() <= 0) return;
    // She opened it from the chart and looks for the list.
    benchsupport::PrintBudget(openSeconds() * 1e3, benchsupport::kWindowBudget,
                              "administered medicines, %d requests and %d administrations, opened", kRequests,
                              kAdministrations);
    // A click on a medicine, whose details she reads at once.
    benchsupport::PrintBudget(chooseSeconds() * 1e3, benchsupport::kKeyBudget, "a medicine chosen");
  });
}

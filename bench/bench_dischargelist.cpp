// The list of patients ready for discharge with 300 patients ready on a
// station of 5,000 admissions: from the main window's opener (the discharge
// button and "genie") to the list on screen (the window loaded, the ready
// patients read, their dates formatted, the list laid out and painted).
// The median of its runs, held to a nurse's budget for a list opened.

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "core/mainwindows.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/windows.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kReady = 300;

double& listSeconds() {
  static double s = 0;
  return s;
}

void BM_ShowDischargeList(benchmark::State& state) {
  benchsupport::LoggedInStation station(benchsupport::LargeStation(29, 5000, 100));
  {
    // The first 300 admissions are still in the house, in the recovery room's
    // rooms, and billing has printed their processing sheets: they are ready
    // for discharge, among the other 4,700 stays.
    ado::Connection& conn = *station.session->sqlconnection;
    conn.Execute(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    conn.Execute(
        QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = NULL, "
                       "RoomID = (SELECT MIN(RoomID) FROM BUILD_FILE..tbCoRoom WHERE StationID = 'RR') "
                       "WHERE IDNum IN (SELECT IDNum FROM PATIENT_DATA..tbPatient ORDER BY IDNum LIMIT 300)"));
    conn.Execute(QStringLiteral(
        "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, BillUpTo, "
        "StationID) SELECT P.IDNum, 'P', P.AdmissionDate, P.AdmissionDate, P.AdmissionDate, 'RR' "
        "FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
        "WHERE R.StationID = 'RR' AND P.DischargeDate IS NULL ORDER BY P.IDNum LIMIT 300"));
  }
  discharge::RegisterWindows();
  forms::Script& script = forms::Script::instance();

  std::vector<double> seconds;
  int listed = 0, opened = 0;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point shown;
    script.onModal(QStringLiteral("frmDischargeComm"), [&](QWidget& w) {
      QApplication::processEvents();  // lay out and paint the list
      shown = std::chrono::steady_clock::now();
      auto& list = static_cast<frmDischargeComm&>(w);
      listed = list.mshFlexDcrList->Rows() - 1;
      forms::Unload(&list);
    });
    const auto t0 = std::chrono::steady_clock::now();
    forms::Open(core::mainwindows::frmDischargeComm);
    seconds.push_back(std::chrono::duration<double>(shown - t0).count());
    ++opened;
    state.PauseTiming();
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  if (listed != kReady) {
    std::fprintf(stderr, "listed %d of %d\n", listed, kReady);
    state.SkipWithError("the list does not show every patient ready for discharge");
  }
  listSeconds() = benchsupport::Median(seconds);
  state.counters["ready"] = listed;
}
BENCHMARK(BM_ShowDischargeList)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (listSeconds() <= 0) return;
    // She asked for the list from the main window and reads it.
    benchsupport::PrintBudget(listSeconds() * 1e3, benchsupport::kWindowBudget,
                              "discharge list of %d patients ready on 5,000 admissions", kReady);
  });
}

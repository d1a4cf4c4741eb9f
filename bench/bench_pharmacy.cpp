// The medicine request window on a station of 20,000 items and 100,000
// request lines: the window opened on the chart, Enter on a typed code to the
// priced row with every item check on (pending, processed today, doses not
// administered, stock, tags), and the save of 20 rows under the STAT
// cash-basis bypass, each line with its read-back and audit line, to the
// request form's data. Each the median of its runs, held to a nurse's budget:
// a window opened, a key's answer, a save.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_chart_support.h"
#include "bench_entry_support.h"
#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "core/report.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/requestentrygrid.h"
#include "pharmacy/requestlines.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

namespace {

constexpr int kItems = 20000;
constexpr int kRequestLines = 100000;
constexpr int kRows = 20;
namespace col = pharmacy::phcol;

struct Station : benchsupport::LoggedInStation {
  int written = 0;
  frmFinal* chart = nullptr;
  QStringList codes;  // active medicines in stock at the pharmacy, as the nurse types them

  Station() : LoggedInStation(options()) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    written = benchsupport::AddRequestLines(*conn, 33, kRequestLines);
    codes = benchsupport::StockedItemCodes(*conn, QStringLiteral("20"));
    // Every item check on.
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 1, HighAlert = 1"));
    conn->Execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ValidateUnusedMedClearance = 1"));
    benchsupport::MakeLookUpComponents(conn);
    modGlobals::DrugListByMode = std::make_shared<DrugListComponent>();
    modGlobals::DrugListByMode->InitConnection(conn->ConnectionString);
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    chart = &benchsupport::OpenInPatientChart(*session, QStringLiteral("900101"));
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
    modGlobals::Reset();
  }
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(33, 2000, 200);
    g.items = kItems;
    return g;
  }
};

Station& station() {
  static Station s;
  return s;
}

double& openSeconds() {
  static double s = 0;
  return s;
}
double& enterSeconds() {
  static double s = 0;
  return s;
}
double& saveSeconds() {
  static double s = 0;
  return s;
}

frmPHEntry& openEntry(Station& s) {
  frmPHEntry& w = forms::Form<frmPHEntry>::instance();
  w.Load(*s.chart);
  w.show();
  return w;
}

void closeEntry() {
  forms::Form<frmPHEntry>::unload();
  forms::FlushUnloaded();
}

void BM_OpenRequestWindow(benchmark::State& state) {
  Station& s = station();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frmPHEntry& w = openEntry(s);
    QApplication::processEvents();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!w.txtEntry->isVisible() || w.mshflexEntry->Col() != col::Code) ++wrong;
    closeEntry();
  }
  if (wrong) state.SkipWithError("the grid was not ready for a code");
  openSeconds() = benchsupport::Median(seconds);
}
BENCHMARK(BM_OpenRequestWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EnterTypedCode(benchmark::State& state) {
  Station& s = station();
  enterSeconds() = benchsupport::TimeTypedCode<frmPHEntry>(
      state, s.codes, [&s]() -> frmPHEntry& { return openEntry(s); }, col::Amount);
  state.counters["items_in_stock"] = double(s.codes.size());
}
BENCHMARK(BM_EnterTypedCode)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SaveTwentyRowsUnderTheBypass(benchmark::State& state) {
  Station& s = station();
  modGlobals::ValidatedUserID = QStringLiteral("1001");
  modGlobals::ValidatedUserName = QStringLiteral("NAVARRO, CLARISSA");
  modGlobals::SupervisorUserID = QStringLiteral("2001");
  modGlobals::ValidationRemarks = QStringLiteral("Allowed ");
  modGlobals::RequestingDoctorCode = QStringLiteral("D0002");
  modGlobals::RequestingDoctorName = QStringLiteral("SANTOS, MARIA");
  std::vector<double> seconds;
  int batch = 0;
  for (auto _ : state) {
    QList<pharmacy::RequestRow> rows;
    for (int r = 0; r < kRows; ++r) {
      pharmacy::RequestRow row;
      row.code = s.codes.value((batch * kRows + r) % std::max<qsizetype>(1, s.codes.size()));
      row.description = QStringLiteral("ITEM ") + row.code;
      row.dosage = QStringLiteral("TID");
      row.quantity = QStringLiteral("3");
      row.amount = QStringLiteral("150");
      row.generic = QStringLiteral("0");
      row.stat = QStringLiteral("Y");
      rows << row;
    }
    ++batch;
    const auto t0 = std::chrono::steady_clock::now();
    if (!pharmacy::WriteRequestLines(*s.chart, QStringLiteral("PH"), rows, true, [&s] {
          return chart::MedicineRequestCashBasis(*s.chart, chart::MedicineRequestWay::PharmacyMenu);
        })) {
      state.SkipWithError("the save failed");
      break;
    }
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\PHCSRequest.RPT"),
                           {QStringLiteral("ORIGINAL COPY"), s.chart->txtPatient->text(), s.chart->txtPno->text(),
                            QString(), QString(), QString(), QString(), modGlobals::ValidatedUserName,
                            QStringLiteral("PH"), s.chart->txtId->text(), modGlobals::ValidatedUserID, false,
                            QString()});
    modGlobals::CurrentReport->run(modGlobals::Conn());
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    modGlobals::CurrentReport.reset();
  }
  state.counters["request_lines"] = s.written;
  saveSeconds() = benchsupport::Median(seconds);
}
BENCHMARK(BM_SaveTwentyRowsUnderTheBypass)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    // The window she opened on the chart; her Enter on a code, whose priced
    // row she reads; her Save, after which she waits for the form.
    benchsupport::PrintBudget(openSeconds() * 1e3, benchsupport::kWindowBudget, "request window open");
    benchsupport::PrintBudget(enterSeconds() * 1e3, benchsupport::kKeyBudget, "Enter on a typed code");
    benchsupport::PrintBudget(saveSeconds() * 1e3, benchsupport::kSaveBudget, "save of 20 rows under the bypass");
  });
}

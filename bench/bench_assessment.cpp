// The cash assessment window on a station whose catalogues hold 20,000
// services and 20,000 items: from the chart's opener to the grid ready for the
// first department, with 500 assessment lines of the admission listed (the
// window made, the settings read, the grid laid out, the hand-over applied,
// shown, the status list loaded); and a line whose code is typed whole, a
// service and a medicine, from Enter to the line priced. Each the median of
// its runs, held to a nurse's budget: a window opened, a key's answer.

#include <QLineEdit>
#include <chrono>

#include "../tests/charges/charge_components.h"
#include "assessment/assessmentframe.h"
#include "assessment/frmCashAssessment.h"
#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

namespace {

constexpr int kListed = 500;
constexpr int kCatalogue = 20000;
const QString kAdmission = QStringLiteral("900103");  // on cash basis for the recovery room

struct Station : benchsupport::LoggedInStation {
  chart::HandOver handOver;
  int services = 0;
  int items = 0;

  Station() : LoggedInStation(options()) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    // The components as the main window makes them (the charge tests' maker).
    chargetest::MakeChargeComponents(conn);
    core::SharedPatientSearch().ValidateAdmission(kAdmission);
    services =
        conn->Execute(QStringLiteral("SELECT count(*) FROM BUILD_FILE..TBCOOTHERREVENUE"))->Fields(0).Value().toInt();
    items = conn->Execute(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvMaster"))->Fields(0).Value().toInt();
    modGlobals::IDNum = kAdmission;
    modGlobals::PatientType = QStringLiteral("I");

    // The admission's assessments: 500 lines, 100 assessments of five lines.
    conn->Execute(QStringLiteral("DELETE FROM STATION..tbRRAssessment WHERE IDNum = ?"), {kAdmission});
    {
      ado::Transaction t(*conn);
      const QDateTime start = engine::Clock::now().addDays(-30);
      for (int i = 0; i < kListed; ++i) {
        conn->Execute(
            QStringLiteral("INSERT INTO STATION..tbRRAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, "
                           "Description, Quantity, AssessNum, Amount, UserID, RevenueID, StationID, Clinical, "
                           "AssessmentStatus) VALUES ('900003', ?, '', ?, ?, ?, 1, ?, ?, '1001', 'RR', 'RR', 0, ?)"),
            {kAdmission, engine::StoreDateTime(start.addSecs(60LL * i)),
             QStringLiteral("RR%1").arg(i % 90 + 1, 2, 10, QLatin1Char('0')),
             QStringLiteral("RECOVERY ROOM SERVICE %1").arg(i), QStringLiteral("RR%1").arg(6000 + i / 5), 100.0 + i,
             i % 3 == 0 ? QStringLiteral("Given") : QString()});
      }
      t.Commit();
    }

    handOver.modal = false;
    handOver.caption = QStringLiteral("Cash Assessment Entry");
    handOver.deptCode = QStringLiteral("RR");
    handOver.departments = chart::ReadDepartments(QStringLiteral("STATION..sp_RR_ChargingCodes"));
    handOver.header = {{QStringLiteral("txtPatient"), QStringLiteral("GARCIA, PEDRO")},
                       {QStringLiteral("txtId"), kAdmission},
                       {QStringLiteral("txtPno"), QStringLiteral("900003")},
                       {QStringLiteral("txtRoom"), QStringLiteral("RR-03")}};
  }
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(48, 400, 100);
    g.catalogueItems = kCatalogue;
    g.items = kCatalogue;
    return g;
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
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
double& lineSeconds() {
  static double s = 0;
  return s;
}

void BM_CashOpenerToGridReady(benchmark::State& state) {
  Station& s = station();
  std::vector<double> seconds;
  int wrong = 0;
  int listed = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    assessment::OpenCashAssessment(s.handOver);
    frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
    QApplication::processEvents();  // lay out and paint what is on show
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!w || !w->txtEntry->isVisible() || w->mshflexEntry->Col() != charges::col::Dept) ++wrong;
    listed = w ? w->mshflexList->Rows() - 1 : 0;
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
  }
  if (wrong) state.SkipWithError("the grid was not ready for the department");
  if (listed != kListed) state.SkipWithError("the status list does not hold the admission's lines");
  state.counters["listed"] = listed;
  openSeconds() = benchsupport::Median(seconds);
}

// Alternately a service ("RR03") and a medicine ("101") typed whole, each on line 1.
void BM_LineByWholeCode(benchmark::State& state) {
  Station& s = station();
  assessment::OpenCashAssessment(s.handOver);
  frmCashAssessment& w = *forms::Form<frmCashAssessment>::loaded();
  charges::ChargeEntryGrid& entry = w.Entry();
  const std::pair<QString, QString> lines[] = {{QStringLiteral("RR"), QStringLiteral("RR03")},
                                               {QStringLiteral("PH"), QStringLiteral("101")}};
  std::vector<double> seconds;
  int wrong = 0;
  long run = 0;
  for (auto _ : state) {
    const auto& [dept, code] = lines[run++ % 2];
    entry.SetCell(1, charges::col::Dept, dept);
    w.mshflexEntry->setCurrentCell(1, charges::col::Code);
    w.txtEntry->setText(code);
    const auto t0 = std::chrono::steady_clock::now();
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (entry.Number(1, charges::col::UnitPrice) <= 0) ++wrong;
    entry.RestartLine(1);
  }
  if (wrong) state.SkipWithError("a line was not priced");
  if (s.services < kCatalogue || s.items < kCatalogue) state.SkipWithError("the catalogues are smaller than asked for");
  state.counters["services"] = s.services;
  state.counters["items"] = s.items;
  lineSeconds() = benchsupport::Median(seconds);
  forms::Form<frmCashAssessment>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_CashOpenerToGridReady)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LineByWholeCode)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    // She chose cash assessment on the chart and waits for the grid to type in.
    if (openSeconds() > 0)
      benchsupport::PrintBudget(openSeconds() * 1e3, benchsupport::kWindowBudget,
                                "Cash assessment from the opener to the grid ready, %d lines listed", kListed);
    // Her Enter on a code, whose price she reads before the next line.
    if (lineSeconds() > 0)
      benchsupport::PrintBudget(lineSeconds() * 1e3, benchsupport::kKeyBudget,
                                "a line by its whole code among %d services and %d items, Enter to priced",
                                station().services, station().items);
  });
}

// The cash assessment window on a station whose catalogues hold 20,000
// services and 20,000 items: from the chart's opener to the grid ready for the
// first department, with 500 assessment lines of the admission listed (the
// window made, the settings read, the grid laid out, the hand-over applied,
// shown, the status list loaded). Target: under 150 ms.

#include <QLineEdit>
#include <chrono>

#include "assessment/assessmentframe.h"
#include "assessment/frmCashAssessment.h"
#include "bench_support.h"
#include "charges/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/windows.h"
#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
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
    components::PublishConnection(conn);
    modGlobals::DrugData = std::make_shared<DrugComponent>();
    modGlobals::DrugData->InitConnect(conn->ConnectionString);
    modGlobals::SupplyList = std::make_shared<DrugListComponent>();
    modGlobals::SupplyList->InitConnection(conn->ConnectionString);
    modGlobals::SupplyList->DrugsORCSR = false;
    modGlobals::CodeSearch = std::make_shared<CodeSearchComponent>();
    modGlobals::CodeSearch->Initialize_Classes();
    modGlobals::CodeSearch->Connection = conn;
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
            {kAdmission, engine::StoreDateTime(start.addSecs(60LL * i)), QStringLiteral("RR%1").arg(i % 90 + 1, 2, 10, QLatin1Char('0')),
             QStringLiteral("RECOVERY ROOM SERVICE %1").arg(i), QStringLiteral("RR%1").arg(6000 + i / 5),
             100.0 + i, i % 3 == 0 ? QStringLiteral("Given") : QString()});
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

void BM_CashOpenerToGridReady(benchmark::State& state) {
  Station& s = station();
  double seconds = 0;
  int wrong = 0;
  int listed = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    assessment::OpenCashAssessment(s.handOver);
    frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
    QApplication::processEvents();  // lay out and paint what is on show
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!w || !w->txtEntry->isVisible() || w->mshflexEntry->Col() != charges::col::Dept) ++wrong;
    listed = w ? w->mshflexList->Rows() - 1 : 0;
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
  }
  if (wrong) state.SkipWithError("the grid was not ready for the department");
  if (listed != kListed) state.SkipWithError("the status list does not hold the admission's lines");
  state.counters["listed"] = listed;
  openSeconds() = seconds / double(state.iterations());
}

BENCHMARK(BM_CashOpenerToGridReady)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (openSeconds() > 0)
      std::printf("Cash assessment from the opener to the grid ready, %d lines listed: %.2f ms: %s\n", kListed,
                  openSeconds() * 1e3, openSeconds() < 0.150 ? "within 150 ms" : "OVER 150 ms");
  });
}

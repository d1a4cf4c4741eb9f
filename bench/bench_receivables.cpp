// The receivable search on a station of 20,000 admissions: a last-name
// search that finds 500 discharged patients (some billed, some on cash
// basis), the rows read, every row coloured (a cash-basis question to the
// server for each row without a billing date) and the window painted: the
// median of its runs, held to a nurse's budget for a list opened.
//
// The receivable window's entry grid on a station whose catalogues hold
// 20,000 records each: a service line entered by its exact code for a picked
// discharged patient, from Enter to the line priced: the median of its runs,
// held to her budget for a key's answer.

#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "bench_entry_support.h"
#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "components/connected.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "server/generator.h"
#include "server/server.h"

namespace {

constexpr int kAdmissions = 20000;
constexpr int kFound = 500;

struct Station {
  QTemporaryDir dir;
  engine::Registry registry;
  ado::ConnectionPtr conn;
  QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

  Station() {
    server::InstallWithoutDemo(registry);
    engine::EnsureDataFolder(dir.path(), &registry);
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry;
    conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
    engine::Clock::set(now);
    server::GeneratorOptions g;
    g.seed = 11;
    g.admissions = kAdmissions - kFound;
    g.outpatients = 2000;
    g.now = now;
    server::GenerateStation(*conn, g);

    // The patients the search finds: discharged, a fifth of them billed, a third on cash basis.
    ado::Transaction t(*conn);
    for (int i = 0; i < kFound; ++i) {
      const QString hosp = QStringLiteral("8%1").arg(i, 5, 10, QLatin1Char('0'));
      const QString id = QStringLiteral("7%1").arg(i, 5, 10, QLatin1Char('0'));
      const QString admitted = engine::StoreDateTime(now.addDays(-10 - i % 20));
      const QString discharged = engine::StoreDateTime(now.addDays(-2 - i % 7));
      conn->Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                   "VALUES (?, ?, ?, 'M')"),
                    {hosp, QStringLiteral("ZQUIST%1").arg(i % 37), QStringLiteral("PATIENT %1").arg(i)});
      conn->Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                                   "BillingDate, AccountNum, RoomID) VALUES (?, ?, ?, ?, ?, ?, 'RR-01')"),
                    {id, hosp, admitted, discharged, i % 5 == 0 ? QVariant(discharged) : QVariant(), hosp});
      conn->Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, "
                                   "OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR) "
                                   "VALUES (?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, ?)"),
                    {id, i % 3 == 0 ? 0 : 1});
    }
    t.Commit();
  }
  ~Station() { engine::Clock::reset(); }
};

Station& station() {
  static Station s;
  return s;
}

double& searchSeconds() {
  static double s = 0;
  return s;
}

void BM_ReceivableSearch(benchmark::State& state) {
  Station& s = station();
  auto session = std::make_shared<UserSessionComponent>();
  session->sqlconnection = s.conn;
  modGlobals::UserSession = session;
  frmSearchRecievable& w = forms::Form<frmSearchRecievable>::instance();
  w.show();
  w.txtSearch(0)->setText(QStringLiteral("ZQUIST"));
  QApplication::processEvents();
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Command1->click();
    QApplication::processEvents();  // lay out and paint what is on show
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (w.mshflexList->Rows() - 1 != kFound) state.SkipWithError("the search did not find the 500 patients");
  }
  searchSeconds() = benchsupport::Median(seconds);
  state.counters["rows"] = w.mshflexList->Rows() - 1;
  forms::Form<frmSearchRecievable>::unload();
  forms::FlushUnloaded();
  modGlobals::Reset();
}

BENCHMARK(BM_ReceivableSearch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

constexpr int kItems = 20000;

benchsupport::EntryStation& entryStation() {
  static benchsupport::EntryStation s(27, kItems);
  return s;
}

double& lineSeconds() {
  static double s = 0;
  return s;
}

// The receivable window with the demo patient 900511 picked through its search.
frmRecievable& windowWithPatient() {
  receivables::OpenRecievable();
  frmRecievable& w = *forms::Form<frmRecievable>::loaded();
  forms::Script::instance().onModal(QStringLiteral("frmSearchRecievable"), [](QWidget& dialog) {
    frmSearchRecievable& search = forms::Form<frmSearchRecievable>::instance();
    search.txtSearch(0)->setText(QStringLiteral("ZAMORA"));
    search.SearchPatients();
    for (int r = 1; r < search.mshflexList->Rows(); ++r) {
      if (search.mshflexList->TextMatrix(r, 2) != QLatin1String("900511")) continue;
      search.mshflexList->setRow(r);
      search.PickPatient();
    }
    dialog.hide();
  });
  w.Command1(3)->click();
  return w;
}

void BM_ReceivableServiceLineByExactCode(benchmark::State& state) {
  benchsupport::EntryStation& s = entryStation();
  frmRecievable& w = windowWithPatient();
  charges::ChargeEntryGrid& entry = w.Entry();
  if (w.txtId->text() != QLatin1String("900511")) state.SkipWithError("the patient was not picked");
  lineSeconds() = benchsupport::TimeServiceLine(state, entry, s, kItems);
  forms::Form<frmRecievable>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_ReceivableServiceLineByExactCode)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (searchSeconds() > 0)
      // The list her search fills, which she reads.
      benchsupport::PrintBudget(searchSeconds() * 1e3, benchsupport::kWindowBudget,
                                "receivable search of %d patients among %d admissions", kFound, kAdmissions);
    // Her Enter on a code, whose price she reads before the next line.
    if (lineSeconds() > 0)
      benchsupport::PrintBudget(lineSeconds() * 1e3, benchsupport::kKeyBudget,
                                "a receivable service line by exact code among %d, Enter to priced",
                                entryStation().otherRevenue);
  });
}

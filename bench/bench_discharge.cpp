// The discharge notice list with 500 notices waiting: from the main window's
// "List Discharge Notices" to the list on screen with every row (the notice
// count stopped, the window loaded, the notices read and listed, painted).
// The median of its runs, held to a nurse's budget for a list opened.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench_verdict.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/windows.h"
#include "platform/controls/listview.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "server/generator.h"
#include "server/generator_discharge.h"
#include "server/server.h"
#include "shell/mdiOrMenu.h"

namespace {

// The generator is asked for this many notices; the check in the loop compares the rows listed
// against `station.notices`, the count the generator reports, while the printed budget line names
// this constant.
constexpr int kNotices = 500;

// Built inside the benchmark rather than kept static, so the temporary folder and the session go
// away when the benchmark returns.
struct Station {
  QTemporaryDir dir;
  std::shared_ptr<UserSessionComponent> session = std::make_shared<UserSessionComponent>();
  int notices = 0;

  // The station is generated through a connection of its own that is closed at the end of the
  // inner block, before the nurse logs in through the embedded server on the same folder.
  Station() {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    {
      auto conn = engine::OpenEmbedded(dir.path());
      server::GeneratorOptions g;
      g.seed = 17;
      g.admissions = 900;
      g.outpatients = 50;
      g.firstHospitalNumber = 400001;
      g.firstAdmission = 500001;
      g.firstOutPatient = 600001;
      g.firstEmployee = 7001;
      server::GenerateStation(*conn, g);
      // The notice table is emptied first so that the list can hold only the generated notices.
      conn->Execute(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
      server::DischargeNoticeOptions n;
      n.notices = kNotices;
      notices = server::GenerateDischargeNotices(*conn, n);
    }
    // A failed login is only reported on stderr; the run goes on, and the row check in the loop is
    // what then fails it.
    LoginServer server;
    server.kind = LoginServer::Embedded;
    server.dataFolder = dir.path();
    session->settingsFile = dir.path() + QStringLiteral("/login.ini");
    QString message;
    if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), server, &message))
      std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
    modGlobals::UserSession = session;
    // The station code is set before `LoadSettings`, which runs after the session is published.
    modGlobals::StationCode = QStringLiteral("RR");
    modGlobals::LoadSettings();
  }
};

// Kept outside the benchmark so that `main` can print the budget after `RunBenchmarks` returns; it
// stays 0 when the benchmark did not run.
double& listSeconds() {
  static double s = 0;
  return s;
}

void BM_ListDischargeNotices(benchmark::State& state) {
  Station station;
  discharge::RegisterWindows();
  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  main.resize(1280, 800);
  main.show();
  QApplication::processEvents();
  QAction* item = main.findChild<QAction*>(QStringLiteral("mnuListDischargeNotice"));
  forms::Script& script = forms::Script::instance();

  std::vector<double> seconds;
  int listed = 0, opened = 0;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point shown;
    // The handler is registered again each turn, before the menu item is triggered; it runs once
    // the window is shown modally. Clicking Close ends the modal window, which lets `trigger`
    // return.
    script.onModal(QStringLiteral("frmDischargeNotice"), [&](QWidget& w) {
      QApplication::processEvents();  // lay out and paint the list
      shown = std::chrono::steady_clock::now();
      auto& list = static_cast<frmDischargeNotice&>(w);
      listed = list.lvwRequest->ListItemCount();
      list.cmdClose->click();
    });
    const auto t0 = std::chrono::steady_clock::now();
    item->trigger();
    // Only the time up to the painted list counts, not the closing.
    seconds.push_back(std::chrono::duration<double>(shown - t0).count());
    ++opened;
    state.PauseTiming();
    // The closed window is deleted outside the timing, so each turn loads a new one.
    forms::FlushUnloaded();
    if (listed != station.notices) state.SkipWithError("the list does not show every notice");
    state.ResumeTiming();
  }
  listSeconds() = benchsupport::Median(seconds);
  state.counters["notices"] = listed;
  forms::Form<mdiOrMenu>::unload();
  forms::FlushUnloaded();
  modGlobals::UserSession.reset();
}
BENCHMARK(BM_ListDischargeNotices)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::UseStationLook();
  // The script is switched on before any benchmark runs, so the `onModal` handlers are used when
  // the windows open.
  forms::Script::instance().setActive(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RunBenchmarks();
  if (listSeconds() > 0) {
    // She asked for the list from the main window and reads it.
    benchsupport::PrintBudget(listSeconds() * 1e3, benchsupport::kWindowBudget, "discharge notice list of %d notices",
                              kNotices);
  }
  return benchsupport::ExitStatus();
}

// The chart's nurse's notes tab on a station of 300,000 notes (300
// admissions of 1,000 notes each): the tab's load for one admission (the
// server's time, the list laid out, read and filled, painted), target under
// 60 ms; and a click that shows a note (read by its number, shown in the
// page's fields, painted), target under 10 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench_chart_support.h"
#include "chart/frmFinal.h"
#include "chart/profile/notes.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "server/generator.h"
#include "server/server.h"

namespace {

constexpr int kAdmissions = 300;
constexpr int kPerAdmission = 1000;

struct Station {
  QTemporaryDir dir;
  std::shared_ptr<UserSessionComponent> session = std::make_shared<UserSessionComponent>();
  QStringList admissions;

  Station() {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    {
      auto conn = engine::OpenEmbedded(dir.path());
      server::GeneratorOptions g;
      g.seed = 43;
      g.admissions = kAdmissions;
      g.outpatients = 20;
      g.firstHospitalNumber = 400001;
      g.firstAdmission = 500001;
      g.firstOutPatient = 600001;
      g.firstEmployee = 7001;
      g.dischargedShare = 0;
      g.nurseNotesPerAdmission = kPerAdmission;
      admissions = server::GenerateStation(*conn, g).admissions;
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
    modGlobals::StationCode = QStringLiteral("RR");
    modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
    modGlobals::LoadSettings();
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::UserSession.reset();
    modGlobals::PatientSearch.reset();
  }

  // The chart of an admission, on screen on its notes tab, on "Past Notes".
  frmFinal& chart(const QString& admission) {
    frmFinal& f = benchsupport::OpenInPatientChart(*session, admission);
    f.tabSSTab1->setCurrentIndex(4);
    f.SSNotebookNotes->setCurrentIndex(1);
    QApplication::processEvents();
    return f;
  }
};

double& loadMs() {
  static double ms = 0;
  return ms;
}
double& clickMs() {
  static double ms = 0;
  return ms;
}

void BM_NurseNotesTabLoad(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(station.admissions.value(kAdmissions / 2));
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    chart::LoadNurseNotes(f);
    QApplication::processEvents();  // painted
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  const int rows = f.mshflexPrevNotes->Rows() - 1;
  if (rows != kPerAdmission) state.SkipWithError("the list does not hold the admission's notes");
  state.counters["rows"] = rows;
  loadMs() = total / runs;
}
BENCHMARK(BM_NurseNotesTabLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NurseNoteClick(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart(station.admissions.value(kAdmissions / 3));
  controls::FlexGrid& list = *f.mshflexPrevNotes;
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    // As a mouse click: the current row moves, then the click.
    const auto t0 = std::chrono::steady_clock::now();
    list.setRow(1 + (runs * 37) % (list.Rows() - 1));
    Q_EMIT list.Click();
    QApplication::processEvents();  // the note shown
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  if (f.txtPrevNotes->text().isEmpty()) state.SkipWithError("no note was shown");
  clickMs() = total / runs;
}
BENCHMARK(BM_NurseNoteClick)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  auto& script = forms::Script::instance();
  script.setActive(true);
  script.setFailureHook([](const QString& failure) { std::fprintf(stderr, "unexpected: %s\n", qPrintable(failure)); });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (loadMs() > 0)
    std::printf("nurse's notes tab load, %d notes of %d: %.2f ms on average: %s\n", kPerAdmission,
                kAdmissions * kPerAdmission, loadMs(), loadMs() < 60 ? "within 60 ms" : "OVER 60 ms");
  if (clickMs() > 0)
    std::printf("a click showing a note: %.2f ms on average: %s\n", clickMs(),
                clickMs() < 10 ? "within 10 ms" : "OVER 10 ms");
  return 0;
}

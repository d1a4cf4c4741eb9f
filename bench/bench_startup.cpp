// How long the station takes from process start to the main window on show,
// after a scripted log-in, on a station of 5,000 admissions. Each iteration
// starts this program again as a child that runs the real start-up (login,
// settings, components, main window) and says when the window is up; the
// time is the parent's, from starting the child to that word. The median of
// the runs is held to a nurse's budget for the station started.
//
//   bench_startup                      the benchmark
//   bench_startup --start-up <folder>  the child (what each iteration runs)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "platform/forms/widgets.h"
#include "server/generator.h"
#include "server/server.h"
#include "shell/mdiOrMenu.h"

namespace {

QString g_self;
QString g_folder;

// The child: the program's start-up with the login answered by the script.
int startUp(const QString& folder, QElapsedTimer& sinceStart) {
  server::Install(engine::Registry::global());
  StartOptions o;
  o.programFolder = QStringLiteral(RRS_SOURCE_DIR "/assets/mainwindow");
  o.characterFolder = QStringLiteral(RRS_SOURCE_DIR "/assets/characters");
  o.dataFolder = folder;
  o.loginSettingsFile = QDir(folder).filePath(QStringLiteral("login.ini"));
  o.instanceLockFile = QDir(folder).filePath(QStringLiteral("rrstation.lock"));
  mdiOrMenu::SetStartOptions(o);
  forms::Script::instance().onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QStringLiteral("1001"));
    w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(QStringLiteral("nurse"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  mdiOrMenu& w = forms::Form<mdiOrMenu>::instance();
  if (!w.Form_Load()) return 2;
  // Shown as the program shows it.
  forms::MaximizeOnScreen(w);
  w.show();
  while (!w.windowHandle() || !w.windowHandle()->isExposed()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  std::printf("shown %lld\n", static_cast<long long>(sinceStart.elapsed()));
  std::fflush(stdout);
  // Only the start-up is measured; the program's end is not.
  std::_Exit(0);
}

double& startedMs() {
  static double ms = 0;
  return ms;
}

void BM_StartupToMainWindow(benchmark::State& state) {
  qint64 inProcess = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(g_self, {QStringLiteral("--start-up"), g_folder});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(10000)) out += child.readAllStandardOutput();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    child.waitForFinished(10000);
    if (!out.startsWith("shown ")) {
      state.SkipWithError("the child did not show the main window");
      return;
    }
    inProcess += out.mid(6).trimmed().toLongLong();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1e3);
  }
  startedMs() = benchsupport::Median(ms);
  state.counters["in_process_ms"] = benchmark::Counter(double(inProcess), benchmark::Counter::kAvgIterations);
  state.counters["admissions"] = 5000;
}
BENCHMARK(BM_StartupToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  if (argc == 3 && QByteArray(argv[1]) == "--start-up") {
    QApplication app(argc, argv);
    forms::UseStationLook();
    return startUp(QString::fromLocal8Bit(argv[2]), sinceStart);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  forms::UseStationLook();
  g_self = QCoreApplication::applicationFilePath();

  // The station: the demo rows and 5,000 generated admissions besides.
  server::Install(engine::Registry::global());
  QTemporaryDir dir;
  g_folder = dir.path();
  engine::EnsureDataFolder(g_folder);
  {
    ado::ConnectionPtr conn = engine::OpenEmbedded(g_folder);
    server::GenerateStation(*conn, benchsupport::LargeStation(8, 5000, 1000));
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RunBenchmarks();
  // She starts the station at the start of her shift and waits for its window.
  if (startedMs() > 0)
    benchsupport::PrintBudget(startedMs(), benchsupport::kStartBudget,
                              "the station started to its main window on 5,000 admissions");
  return benchsupport::ExitStatus();
}

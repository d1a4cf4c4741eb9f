// The vital-signs tab with a day of readings (a reading every 15 minutes on
// 900101), the height and weight window over the chart, and the printed sheet
// of those readings, for looking at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/chart/vitalsigns_screenshot /tmp/vitals
// writes /tmp/vitals-tab.png, /tmp/vitals-htwt.png and /tmp/vitals-sheet.pdf.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/frmHtWt.h"
#include "chart/windows.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "platform/report/reportview.h"
#include "server/generator.h"
#include "server/server.h"
#include "support/base.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vitals");
  QTemporaryDir temp;
  server::Install(engine::Registry::global());
  engine::EnsureDataFolder(temp.path());
  {
    auto conn = engine::OpenEmbedded(temp.path());
    conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns WHERE IDNum = '900101'"));
    server::GeneratorOptions day;
    day.vitalSignsPerAdmission = 96;
    server::GenerateVitalSigns(*conn, {QStringLiteral("900101")}, day);
  }
  auto session = std::make_shared<UserSessionComponent>();
  LoginServer login;
  login.kind = LoginServer::Embedded;
  login.dataFolder = temp.path();
  session->settingsFile = temp.filePath(QStringLiteral("login.ini"));
  QString message;
  if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), login, &message)) {
    std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
    return 1;
  }
  modGlobals::UserSession = session;
  modGlobals::StationCode = QStringLiteral("RR");
  modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
  modGlobals::LoadSettings();
  modGlobals::SetProgramFolder(testsupport::SourceDir());
  chart::RegisterHeightAndWeightWindow();

  auto& script = forms::Script::instance();
  script.setActive(true);
  script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });

  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::HospNum = QStringLiteral("900001");
  modGlobals::PatientType = QStringLiteral("I");
  core::SharedPatientSearch().ValidatePatient(modGlobals::HospNum);
  core::SharedPatientSearch().ValidateAdmission(modGlobals::IDNum);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  // The chart as the main window's work area holds it on a 1600x1000 screen.
  chart.setGeometry(QRect(0, 0, 1600, 920));
  chart.show();
  chart.activateWindow();
  chart.tabSSTab1->setCurrentIndex(3);
  chart.txtBloodPressure[0]->setText(QStringLiteral("120"));
  chart.txtBloodPressure[1]->setText(QStringLiteral("80"));
  chart.txtTemperature->setText(QStringLiteral("37.2"));
  QApplication::processEvents();
  int failures = 0;
  auto save = [&failures](const QPixmap& shot, const QString& file) {
    const bool ok = shot.save(file, "png");
    std::printf("%s %s\n", ok ? "saved" : "could not save", qPrintable(file));
    if (!ok) ++failures;
  };
  save(chart.grab(), out + QStringLiteral("-tab.png"));

  script.onModal(QStringLiteral("frmHtWt"), [&](QWidget& w) {
    auto& window = static_cast<frmHtWt&>(w);
    window.adjustSize();
    window.move(600, 300);
    QApplication::processEvents();
    save(window.grab(), out + QStringLiteral("-htwt.png"));
    window.cmdOption[1]->click();
  });
  chart::Open(chart, QStringLiteral("frmHtWt"));

  chart.cmdPrintVitalSigns->click();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() != QLatin1String("frmReportViewer")) continue;
    if (auto* view = w->findChild<report::ReportView*>()) {
      const QString pdf = out + QStringLiteral("-sheet.pdf");
      view->report()->renderPdf(pdf);
      std::printf("saved %s\n", qPrintable(pdf));
    }
  }
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::NurseRequest.reset();
  modGlobals::UserSession.reset();
  modGlobals::PatientSearch.reset();
  return failures;
}

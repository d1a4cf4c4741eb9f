#pragma once
// What the chart's screenshot tools share: a station of their own in a
// temporary folder, the demo nurse logged in on it, the chart of 900101 opened
// as the patient list opens it, and the pictures saved and named on the way.

#include <QApplication>
#include <QPixmap>
#include <QRect>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "platform/report/reportview.h"
#include "server/server.h"
#include "support/base.h"

namespace chartshot {

class Station {
 public:
  // The demo station, with what `prepare` changes in it before the login.
  explicit Station(const std::function<void(ado::Connection&)>& prepare = {}) {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(temp_.path());
    if (prepare) prepare(*engine::OpenEmbedded(temp_.path()));
    auto session = std::make_shared<UserSessionComponent>();
    LoginServer login;
    login.kind = LoginServer::Embedded;
    login.dataFolder = temp_.path();
    session->settingsFile = temp_.filePath(QStringLiteral("login.ini"));
    QString message;
    if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), login, &message)) {
      std::fprintf(stderr, "login failed: %s\n", qPrintable(message));
      return;
    }
    modGlobals::UserSession = session;
    modGlobals::StationCode = QStringLiteral("RR");
    modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
    modGlobals::LoadSettings();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
    auto& script = forms::Script::instance();
    script.setActive(true);
    script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });
    loggedIn_ = true;
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::NurseRequest.reset();
    modGlobals::UserSession.reset();
    modGlobals::PatientSearch.reset();
  }

  bool loggedIn() const { return loggedIn_; }

  // The chart of 900101 on its first tab, shown at `geometry` (the main
  // window's work area on the screen the pictures are for).
  frmFinal& openChart(const QRect& geometry) {
    modGlobals::IDNum = QStringLiteral("900101");
    modGlobals::HospNum = QStringLiteral("900001");
    modGlobals::PatientType = QStringLiteral("I");
    modGlobals::ResultTabFirstVisitSummary = true;
    core::SharedPatientSearch().ValidatePatient(modGlobals::HospNum);
    core::SharedPatientSearch().ValidateAdmission(modGlobals::IDNum);
    chart::OpenChart(chart::ChartTab::SendRequests);
    frmFinal& chart = forms::Form<frmFinal>::instance();
    chart.Timer1_Timer();
    chart.setGeometry(geometry);
    chart.show();
    chart.activateWindow();
    QApplication::processEvents();
    return chart;
  }

  // Saves a picture and says so; the failures are counted for the tool's exit code.
  void save(const QPixmap& shot, const QString& file) {
    const bool ok = shot.save(file, "png");
    std::printf("%s %s\n", ok ? "saved" : "could not save", qPrintable(file));
    if (!ok) ++failures_;
  }
  // Saves the report the viewers show as a PDF, and closes them.
  void savePrinted(const QString& file) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("frmReportViewer")) continue;
      if (auto* view = w->findChild<report::ReportView*>()) {
        view->report()->renderPdf(file);
        std::printf("saved %s\n", qPrintable(file));
      }
      w->close();
    }
  }
  int failures() const { return failures_; }

 private:
  QTemporaryDir temp_;
  bool loggedIn_ = false;
  int failures_ = 0;
};

}  // namespace chartshot

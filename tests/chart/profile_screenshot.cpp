// The clinical summary of an earlier admission of 900101 (its medicines and
// results) and the nurse's notes tab just loaded and after a click on a note,
// for looking at:
//   xvfb-run -a -s "-screen 0 1366x768x24" build/tests/chart/profile_screenshot /tmp/profile
// writes /tmp/profile-summary.png, /tmp/profile-summary-medicines.png, /tmp/profile-notes-loaded.png,
// /tmp/profile-notes-clicked.png and the printed summary /tmp/profile-summary.pdf.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdio>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "platform/report/reportview.h"
#include "server/server.h"
#include "support/base.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/profile");
  QTemporaryDir temp;
  server::Install(engine::Registry::global());
  engine::EnsureDataFolder(temp.path());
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

  auto& script = forms::Script::instance();
  script.setActive(true);
  script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });

  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::HospNum = QStringLiteral("900001");
  modGlobals::PatientType = QStringLiteral("I");
  modGlobals::ResultTabFirstVisitSummary = true;
  core::SharedPatientSearch().ValidatePatient(modGlobals::HospNum);
  core::SharedPatientSearch().ValidateAdmission(modGlobals::IDNum);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  // The chart as the main window's work area holds it on a 1366x768 screen.
  chart.setGeometry(QRect(0, 0, 1366, 690));
  chart.show();
  chart.activateWindow();
  int failures = 0;
  auto save = [&failures](const QPixmap& shot, const QString& file) {
    const bool ok = shot.save(file, "png");
    std::printf("%s %s\n", ok ? "saved" : "could not save", qPrintable(file));
    if (!ok) ++failures;
  };

  // The summary of 880314, the admission with medicines and every kind of result.
  chart.tabSSTab1->setCurrentIndex(6);
  controls::FlexGrid& admissions = *chart.mshflexClin;
  for (int r = 1; r < admissions.Rows(); ++r)
    if (admissions.TextMatrix(r, 1) == QLatin1String("880314")) admissions.setRow(r);
  Q_EMIT admissions.Click();
  chart.cmdClinical[0]->click();
  QApplication::processEvents();
  save(chart.grab(), out + QStringLiteral("-summary.png"));
  // Scrolled down to the medicines.
  QTextEdit& box = *chart.rtbClinical;
  box.find(QStringLiteral("Medications :"));
  QTextCursor at = box.textCursor();
  at.clearSelection();
  box.setTextCursor(at);
  box.verticalScrollBar()->setValue(box.cursorRect().top() + box.verticalScrollBar()->value() - 20);
  QApplication::processEvents();
  save(chart.grab(), out + QStringLiteral("-summary-medicines.png"));
  chart.cmdClinicalOption[1]->click();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() != QLatin1String("frmReportViewer")) continue;
    if (auto* view = w->findChild<report::ReportView*>()) {
      const QString pdf = out + QStringLiteral("-summary.pdf");
      view->report()->renderPdf(pdf);
      std::printf("saved %s\n", qPrintable(pdf));
    }
    w->close();
  }

  // The notes: as the tab loads them, then with the second note clicked.
  chart.tabSSTab1->setCurrentIndex(4);
  chart.SSNotebookNotes->setCurrentIndex(1);
  QApplication::processEvents();
  save(chart.grab(), out + QStringLiteral("-notes-loaded.png"));
  chart.mshflexPrevNotes->setRow(2);
  Q_EMIT chart.mshflexPrevNotes->Click();
  QApplication::processEvents();
  save(chart.grab(), out + QStringLiteral("-notes-clicked.png"));

  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::NurseRequest.reset();
  modGlobals::UserSession.reset();
  modGlobals::PatientSearch.reset();
  return failures;
}

// The recovery-room station: the main window logs the nurse in and runs the
// program; the embedded server's objects are installed first so that the
// login can open (or create) the data folder.

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "assessment/register.h"
#include "charges/register.h"
#include "chart/profile/frmHtWt.h"
#include "components/labresultviewer.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "discharge/windows.h"
#include "pharmacy/register.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "platform/forms/openers.h"
#include "platform/forms/widgets.h"
#include "receivables/register.h"
#include "requests/register.h"
#include "server/server.h"
#include "shell/mdiOrMenu.h"

int main(int argc, char** argv) {
  // Without TZ every local date-time the server returns costs a look-up of the
  // zone file; naming the system's zone once keeps record sets fast.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  forms::KeepFreedMemory();
  QApplication app(argc, argv);
  forms::UseStationLook();
  QCoreApplication::setOrganizationName(QStringLiteral("rrstation"));
  QCoreApplication::setApplicationName(QStringLiteral("rrstation"));
  QCoreApplication::setApplicationVersion(shell::ProgramVersion());
  forms::SetAppTitle(QStringLiteral("Recovery Room Station"));
  // The character windows stay up on their own; the program ends with the main window.
  QApplication::setQuitOnLastWindowClosed(false);

  server::Install(engine::Registry::global());
  requests::RegisterWindows();
  charges::RegisterWindows();
  pharmacy::RegisterWindows();
  assessment::RegisterWindows();
  receivables::RegisterWindows();
  discharge::RegisterWindows();
  chart::RegisterHeightAndWeightWindow();
  // The laboratory result viewer asks the program whether a user may print and prints through its report routines.
  forms::Set(labresultviewer::HasUserRight,
             [](const QString& right, const QString& employee) { return core::HasUserRight(right, employee); });
  forms::Set(labresultviewer::PrintReport, [](const QString& file, const QVariantList& values) {
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\") + file, values);
    modGlobals::ShowReport(false, QString(), true, false);
  });

  StartOptions options;
  options.programFolder = QCoreApplication::applicationDirPath();
  options.dataFolder = server::DefaultDataFolder();
  options.dataFolderNamed = !server::NamedDataFolder().isEmpty();
  // One copy per workstation user: the lock sits beside the default data folder.
  options.instanceLockFile = shell::InstanceLockFile(options.dataFolder);
  mdiOrMenu::SetStartOptions(options);

  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  if (!main.Form_Load()) return 1;
  QObject::connect(&main, &QObject::destroyed, &app, &QCoreApplication::quit);
  forms::MaximizeOnScreen(main);
  main.show();
  return app.exec();
}

#include "server/server.h"

#include "server/topics.h"

#include <QDir>
#include <QStandardPaths>

namespace server {

namespace {
constexpr int kSchemaVersion = 2;
}  // namespace

void Install(engine::Registry& registry) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Raised whenever a table, procedure or demo row below changes: a data folder
  // of another version is rebuilt with the demo station.
  registry.version = kSchemaVersion;
  InstallFoundation(registry);
  InstallPatients(registry);
  InstallSettings(registry);
  InstallPatientList(registry);
  InstallStationReports(registry);
  InstallChart(registry);
  InstallDischargeWatch(registry);
  InstallRequests(registry);
  InstallStationMenuReports(registry);
}

QString DefaultDataFolder() {
  const QByteArray env = qgetenv("RRS_DATA_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/rrstation/data");
}

}  // namespace server

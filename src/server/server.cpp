#include "server/server.h"

#include "server/schema.h"
#include "server/topics/topics.h"

// RRS_SERVER_SOURCE_DIGEST: a digest of every source file of server/, made by the build.
#include <QDir>
#include <QStandardPaths>

#include "server_source_digest.h"

namespace server {

void Database::table(const char* ddl, std::initializer_list<const char*> indexes, const Where& where) const {
  registry_.addSchema(name_, QString::fromUtf8(ddl), where);
  for (const char* index : indexes) registry_.addSchema(name_, QString::fromUtf8(index), where);
}

void Database::view(const char* name, const char* select, const Where& where) const {
  registry_.addView(name_, QString::fromLatin1(name), QString::fromUtf8(select), where);
}

void DeclareSchema(engine::Registry& registry) {
  DeclareStationSchema(registry);
  DeclarePatientDataSchema(registry);
  DeclareBillingSchema(registry);
  DeclareInventorySchema(registry);
  DeclareBuildFileSchema(registry);
  DeclareLaboratorySchema(registry);
  DeclareRadiologySchema(registry);
  DeclareScheduleSchema(registry);
  DeclareHemodialysisSchema(registry);
}

namespace {

void install(engine::Registry& registry, bool demoRows) {
  // Declared already (the program and the tests install once per process).
  if (!registry.origin(QStringLiteral("STATION"), QStringLiteral("tbNurseSetup")).isEmpty()) return;
  DeclareSchema(registry);
  // Demo rows are written in the order of topics.inc.
  const Topic topics[] = {
#define RRS_TOPIC(name) name(),
#include "server/topics/topics.inc"
#undef RRS_TOPIC
  };
  for (const Topic& topic : topics) {
    for (const NamedProcedure& p : topic.procedures)
      registry.addProcedure(Latin1(p.database), Latin1(p.name), p.run, topic.where);
    // Demo rows are code: the digest of server/'s sources stands for what they are made of.
    if (demoRows && topic.demo) registry.addDemo(topic.demo, QStringLiteral(RRS_SERVER_SOURCE_DIGEST));
  }
  registry.version = registry.digest();
}

}  // namespace

void Install(engine::Registry& registry) { install(registry, true); }

void InstallWithoutDemo(engine::Registry& registry) { install(registry, false); }

QString NamedDataFolder() { return QString::fromLocal8Bit(qgetenv("RRS_DATA_DIR")); }

QString DefaultDataFolder() {
  const QString named = NamedDataFolder();
  if (!named.isEmpty()) return named;
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/rrstation/data");
}

}  // namespace server

// What server/ declares into the registry: each table, view and procedure
// once, in the file that owns it, and a version that follows the declarations.

#include "server/server.h"

#include <QTemporaryDir>

#include "platform/engine/engine.h"
#include "support/base.h"

namespace {

void nothing(engine::ProcContext&) {}

TEST(ServerDeclarations, ASecondDeclarationIsRefusedNamingTheFileThatOwnsTheFirst) {
  engine::Registry r;
  server::Install(r);
  struct Case {
    const char* what;
    std::function<void()> declare;
    const char* owner;
  };
  const Case cases[] = {
      {"a table of STATION",
       [&r] { r.addSchema("STATION", "CREATE TABLE tbNurseNotes (TransNum INTEGER, Notes TEXT)"); },
       "src/server/station/schema.cpp:"},
      {"a table of BUILD_FILE, other case",
       [&r] { r.addSchema("build_file", "CREATE TABLE TBCOLABEXAM (LabexamID TEXT)"); },
       "src/server/build_file/schema.cpp:"},
      {"a view", [&r] { r.addView("STATION", "LaboratoryExams", "SELECT 1 AS Code"); },
       "src/server/station/schema.cpp:"},
      {"a procedure of a topic", [&r] { r.addProcedure("STATION", "sp_Nurse_Revoke_Request", nothing); },
       "src/server/topics/requests.cpp:"},
      {"a procedure of another database", [&r] { r.addProcedure("BILLING", "sp_RR_PatientLedger", nothing); },
       "src/server/topics/station_menu_reports.cpp:"},
  };
  for (const Case& c : cases) {
    try {
      c.declare();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const engine::DuplicateDeclaration& e) {
      EXPECT_TRUE(e.first().startsWith(QString::fromLatin1(c.owner))) << c.what << ": " << e.first().toStdString();
      EXPECT_TRUE(e.second().startsWith(QStringLiteral("tests/server/server_test.cpp:"))) << c.what;
    }
  }
}

TEST(ServerDeclarations, InstallingTwiceLeavesTheRegistryAsItIsAndTheVersionIsTheDigest) {
  engine::Registry r;
  server::Install(r);
  const auto tables = r.schema().size();
  const auto demos = r.demos().size();
  EXPECT_GT(tables, 60);
  EXPECT_GT(demos, 0u);
  EXPECT_EQ(r.version, r.digest());
  EXPECT_NO_THROW(server::Install(r));
  EXPECT_EQ(r.schema().size(), tables);
  EXPECT_EQ(r.demos().size(), demos);

  // Without the demo rows: the same tables and procedures, another version,
  // so a folder made one way is never taken for the other.
  engine::Registry bare;
  server::InstallWithoutDemo(bare);
  EXPECT_EQ(bare.schema().size(), tables);
  EXPECT_TRUE(bare.demos().empty());
  EXPECT_FALSE(bare.origin("STATION", "sp_Get_OR_PatientList").isEmpty());
  EXPECT_NE(bare.version, r.version);
}

// Every table and index is made, and every view reads, on an empty station.
TEST(ServerDeclarations, TheSchemaOfEveryDatabaseIsMadeAndEveryViewReads) {
  engine::Registry r;
  server::InstallWithoutDemo(r);
  QTemporaryDir dir;
  ASSERT_TRUE(engine::EnsureDataFolder(dir.path(), &r).created);
  engine::Session::Options o;
  o.dataFolder = dir.path();
  o.registry = &r;
  ado::Connection conn(std::make_unique<engine::EmbeddedBackend>(o));
  QSet<QString> databases;
  for (const auto& [db, ddl] : r.schema()) databases.insert(db);
  EXPECT_EQ(databases.size(), engine::DatabaseNames().size());
  for (const engine::Registry::View& v : r.views()) {
    auto rs = conn.Execute(v.db + QStringLiteral("..") + v.name);
    EXPECT_TRUE(rs->Eof()) << v.name.toStdString();
  }
  auto stays = conn.Execute(QStringLiteral("SELECT COUNT(*) FROM STATION..tbRRStay"));
  EXPECT_EQ(stays->Fields(0).Value().toInt(), 0);
}

}  // namespace

// The registry of what the embedded server holds: every object declared once,
// and a digest that follows every declaration.

#include <functional>

#include "platform/engine/engine.h"
#include "support/base.h"

namespace {

// A procedure body that does nothing, so these declarations differ only in their database, their
// name and the place they are made.
void nothing(engine::ProcContext&) {}

// The place of a declaration as the registry names it: this file and a line.
QString here(int line) { return QStringLiteral("tests/platform/engine/registry_test.cpp:%1").arg(line); }

// Each case declares tbNotes in STATION, then one more object under the same name. The error gives
// the kind and name as the second declaration spells them, with the database in upper case, and
// gives the first place exactly.
TEST(Registry, RefusesATableIndexOrViewDeclaredTwiceNamingBoth) {
  struct Case {
    const char* what;
    std::function<void(engine::Registry&)> second;
    const char* object;
  };
  const Case cases[] = {
      {"same table", [](engine::Registry& r) { r.addSchema("STATION", "CREATE TABLE tbNotes (Note TEXT)"); },
       "The table or index STATION..tbNotes"},
      {"other case, IF NOT EXISTS",
       [](engine::Registry& r) { r.addSchema("station", "CREATE TABLE IF NOT EXISTS TBNOTES (Other TEXT)"); },
       "The table or index STATION..TBNOTES"},
      {"an index of the table's name",
       [](engine::Registry& r) { r.addSchema("STATION", "CREATE INDEX tbNotes ON tbOther (Note)"); },
       "The table or index STATION..tbNotes"},
      {"a view of the table's name", [](engine::Registry& r) { r.addView("STATION", "tbnotes", "SELECT 1 AS One"); },
       "The view STATION..tbnotes"},
  };
  for (const Case& c : cases) {
    engine::Registry r;
    // The registry records the line of the addSchema call just below as the first declaration's
    // place. Moving that call off the next line breaks the expected text.
    const int firstLine = __LINE__ + 1;
    r.addSchema("STATION", "CREATE TABLE tbNotes (Note TEXT)");
    try {
      c.second(r);
      // Reached only if the second declaration did not throw.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const engine::DuplicateDeclaration& e) {
      EXPECT_EQ(e.object(), QString::fromLatin1(c.object)) << c.what;
      EXPECT_EQ(e.first(), here(firstLine)) << c.what;
      // Only the file is checked for the second place, because that declaration is made inside the
      // lambda of the case table.
      EXPECT_TRUE(e.second().startsWith(QStringLiteral("tests/platform/engine/registry_test.cpp:"))) << c.what;
      EXPECT_EQ(e.Description(),
                QStringLiteral("%1 is declared twice: at %2 and at %3.").arg(e.object(), e.first(), e.second()));
    }
    // Checked whether or not the throw happened: a refused declaration still leaves the one table.
    EXPECT_EQ(r.schema().size(), 1) << c.what;
  }
}

// Names are scoped by database, and procedures do not clash with tables. For example, a procedure
// tbNotes in STATION is accepted beside the table of that name.
TEST(Registry, TheSameNameInAnotherDatabaseIsAnotherObject) {
  engine::Registry r;
  r.addSchema("STATION", "CREATE TABLE tbNotes (Note TEXT)");
  EXPECT_NO_THROW(r.addSchema("BILLING", "CREATE TABLE tbNotes (Note TEXT)"));
  EXPECT_NO_THROW(r.addProcedure("STATION", "tbNotes", nothing));
  EXPECT_NO_THROW(r.addProcedure("BILLING", "sp_Notes", nothing));
  EXPECT_NO_THROW(r.addProcedure("STATION", "sp_Notes", nothing));
  EXPECT_EQ(r.schema().size(), 2);
}

// Database and procedure names match ignoring case, so "Station".."SP_NURSE_CHECK_REQUEST"
// collides with the first declaration.
TEST(Registry, RefusesAProcedureDeclaredTwiceAndKeepsTheFirst) {
  engine::Registry r;
  bool firstRan = false;
  const int firstLine = __LINE__ + 1;
  r.addProcedure("STATION", "sp_Nurse_Check_Request", [&firstRan](engine::ProcContext&) { firstRan = true; });
  // Adding 2 steps past the try line to the addProcedure call inside it.
  const int secondLine = __LINE__ + 2;
  try {
    r.addProcedure("Station", "SP_NURSE_CHECK_REQUEST", nothing);
    ADD_FAILURE() << "accepted";
  } catch (const engine::DuplicateDeclaration& e) {
    EXPECT_EQ(e.object(), QStringLiteral("The procedure STATION..SP_NURSE_CHECK_REQUEST"));
    EXPECT_EQ(e.first(), here(firstLine));
    EXPECT_EQ(e.second(), here(secondLine));
  }
  // origin also matches ignoring case, and it still reports the first declaration's place.
  EXPECT_EQ(r.origin("station", "sp_nurse_check_request"), here(firstLine));
  // The call still reaches the first declaration.
  engine::Session::Options o;
  o.registry = &r;
  engine::Session s(o);
  std::vector<ado::Parameter> params;
  // The call uses the first spelling and no parameters; firstRan shows that the body kept is the
  // first one.
  s.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Request"), params);
  EXPECT_TRUE(firstRan);
}

// A statement that makes neither a table nor an index is refused with ado::Error, and nothing is
// kept.
TEST(Registry, RefusesASchemaStatementThatMakesNoTableOrIndex) {
  engine::Registry r;
  EXPECT_THROW(r.addSchema("STATION", "INSERT INTO tbNotes VALUES ('x')"), ado::Error);
  EXPECT_TRUE(r.schema().isEmpty());
}

// What a registry of the digest test declares; each case changes one part.
struct Declarations {
  // These defaults give the base digest; each Change below alters exactly one of them.
  const char* tableDatabase = "STATION";
  const char* table = "CREATE TABLE tbNotes (Note TEXT, Shift TEXT)";
  const char* view = "SELECT Note FROM STATION..tbNotes";
  QStringList procedures = {QStringLiteral("sp_Notes")};
  QStringList demoRevisions = {QStringLiteral("rev-1")};
};

// Builds a fresh registry from d, with the same fixed index and view around it, so equal
// Declarations give registries that differ in nothing.
int digestOf(const Declarations& d) {
  engine::Registry r;
  r.addSchema(d.tableDatabase, d.table);
  r.addSchema("STATION", "CREATE INDEX ixNotesShift ON tbNotes (Shift)");
  r.addView("STATION", "NoteView", d.view);
  for (const QString& p : d.procedures) r.addProcedure("STATION", p, nothing);
  // Each revision adds one demo whose body does nothing, so only the revision text and the number
  // of demos vary.
  for (const QString& revision : d.demoRevisions) r.addDemo([](ado::Connection&) {}, revision);
  return r.digest();
}

// The digest is the version of a data folder: any change to a declaration
// must change it, and the same declarations must give the same number.
TEST(Registry, DigestFollowsEveryDeclaration) {
  // The digest is computed twice, in two registries, to show that equal declarations give the same
  // number.
  const int base = digestOf({});
  EXPECT_EQ(digestOf({}), base);
  EXPECT_GE(base, 0);

  struct Change {
    const char* what;
    std::function<void(Declarations&)> change;
  };
  const Change changes[] = {
      {"a column added",
       [](Declarations& d) { d.table = "CREATE TABLE tbNotes (Note TEXT, Shift TEXT, Author TEXT)"; }},
      {"the table in another database", [](Declarations& d) { d.tableDatabase = "BILLING"; }},
      {"the view's select", [](Declarations& d) { d.view = "SELECT Note, Shift FROM STATION..tbNotes"; }},
      {"a procedure added", [](Declarations& d) { d.procedures << QStringLiteral("sp_Notes_Count"); }},
      {"a procedure renamed", [](Declarations& d) { d.procedures = {QStringLiteral("sp_Note")}; }},
      {"the demo rows' revision", [](Declarations& d) { d.demoRevisions = {QStringLiteral("rev-2")}; }},
      {"no demo rows", [](Declarations& d) { d.demoRevisions.clear(); }},
  };
  // Each change starts from the defaults, so its digest differs from the base in that one part
  // alone. For example, "no demo rows" drops the only addDemo call.
  for (const Change& c : changes) {
    Declarations d;
    c.change(d);
    EXPECT_NE(digestOf(d), base) << c.what;
  }
}

TEST(Registry, ClearForgetsWhatWasDeclared) {
  engine::Registry r;
  r.addSchema("STATION", "CREATE TABLE tbNotes (Note TEXT)");
  r.addProcedure("STATION", "sp_Notes", nothing);
  // version is set from the digest before clear, yet it is expected to read 1 afterwards.
  r.version = r.digest();
  r.clear();
  EXPECT_EQ(r.version, 1);
  // After clear, no place is remembered and both names can be declared again without a duplicate
  // error.
  EXPECT_TRUE(r.origin("STATION", "tbNotes").isEmpty());
  EXPECT_NO_THROW(r.addSchema("STATION", "CREATE TABLE tbNotes (Note TEXT)"));
  EXPECT_NO_THROW(r.addProcedure("STATION", "sp_Notes", nothing));
}

}  // namespace

// Transactions that fail where they end: at a procedure's own commit, at the
// caller's commit, by the server's hand, or inside an outer transaction.
// Afterwards nothing of them remains, no transaction is left open, and the
// next write is saved.

#include <sqlite3.h>

#include <functional>

#include "platform/engine/fixture.h"

using enginetest::query;

namespace {

engine::Registry& registry() {
  static engine::Registry* r = [] {
    auto* reg = new engine::Registry;
    reg->addSchema("STATION", "CREATE TABLE tbParent (ID INTEGER PRIMARY KEY)");
    reg->addSchema("STATION",
                   "CREATE TABLE tbChild (ID INTEGER, ParentID INTEGER REFERENCES tbParent (ID) DEFERRABLE INITIALLY "
                   "DEFERRED)");
    reg->addSchema("PATIENT_DATA", "CREATE TABLE tbLog (Note TEXT UNIQUE)");
    // Writes in two databases; the child's parent does not exist, which the
    // server finds only when the call commits.
    reg->addProcedure("STATION", "sp_AddOrphan", [](engine::ProcContext& c) {
      c.exec("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('orphan')");
      c.exec("INSERT INTO STATION..tbChild (ID, ParentID) VALUES (1, 99)");
    });
    reg->addProcedure("STATION", "sp_AddLog", [](engine::ProcContext& c) {
      c.exec("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES (?)", {c.value(0)});
    });
    reg->addDemo([](ado::Connection& conn) { conn.Execute("INSERT INTO STATION..tbParent (ID) VALUES (1)"); });
    return reg;
  }();
  return *r;
}

class Transactions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    engine::EnsureDataFolder(dir.path(), &registry());
    conn = open();
    enginetest::engineQuery(*conn, "PRAGMA foreign_keys = ON");
  }
  ado::ConnectionPtr open() const {
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry();
    return std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
  }
  engine::Session& session() const { return static_cast<engine::EmbeddedBackend*>(conn->backend())->session(); }
  // What another program reads.
  QString seen(const QString& sql) const { return query(*open(), sql); }
  // After a failure: no transaction, and the next write is saved for everyone.
  void nextWriteIsSaved(const QString& note) {
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(conn->TransactionLevel(), 0);
    conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES (?)", {note});
    EXPECT_EQ(seen(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbLog WHERE Note = %1").arg(ado::Quote(note))),
              "1");
    // And a transaction can begin again.
    ado::Transaction t(*conn);
    t.Commit();
  }
  QTemporaryDir dir;
  ado::ConnectionPtr conn;
};

TEST_F(Transactions, AProcedureFailingAtItsCommitLeavesNothingOpen) {
  try {
    conn->Execute("STATION..sp_AddOrphan");
    FAIL() << "the orphan was committed";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Constraint) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("FOREIGN KEY")) << e.message().toStdString();
    EXPECT_EQ(e.statement(), "STATION..sp_AddOrphan");
  }
  EXPECT_EQ(seen("SELECT count(*) FROM STATION..tbChild"), "0");
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog"), "0");
  nextWriteIsSaved("after the foreign key");

  // A commit refused by a hook (as a full disk would refuse it).
  sqlite3_commit_hook(
      session().handle(), [](void*) { return 1; }, nullptr);
  EXPECT_THROW(conn->Execute("STATION..sp_AddLog 'hooked'"), ado::Error);
  sqlite3_commit_hook(session().handle(), nullptr, nullptr);
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog WHERE Note = 'hooked'"), "0");
  nextWriteIsSaved("after the hook");
}

TEST_F(Transactions, ACallersCommitThatFailsLeavesNothingOpen) {
  conn->BeginTrans();
  conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('in the transaction')");
  conn->Execute("INSERT INTO STATION..tbChild (ID, ParentID) VALUES (2, 98)");
  EXPECT_THROW(conn->CommitTrans(), ado::Error);
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog"), "0");
  nextWriteIsSaved("after the commit");
}

// The server ends a transaction on its own (SQLite does after a full disk):
// the connection says so, runs nothing more inside it, and its commit reports
// that nothing was saved.
TEST_F(Transactions, ATransactionTheServerEndedIsReported) {
  ado::Transaction t(*conn);
  conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('lost')");
  ASSERT_EQ(sqlite3_exec(session().handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('not run')");
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.message().contains("The server ended the transaction")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("the statement was not run")) << e.message().toStdString();
  }
  EXPECT_FALSE(conn->TransactionAborted().isEmpty());
  try {
    conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('refused')");
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.message().contains("this statement was not run")) << e.message().toStdString();
  }
  try {
    t.Commit();
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.message().startsWith("The transaction cannot be committed: it was rolled back"))
        << e.message().toStdString();
  }
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog"), "0");
  nextWriteIsSaved("after the server's rollback");
}

// A transaction opened behind the connection's back (not through BeginTrans)
// is rolled back rather than joined.
TEST_F(Transactions, ATransactionTheConnectionDidNotBeginIsNotJoined) {
  ASSERT_EQ(sqlite3_exec(session().handle(), "BEGIN; INSERT INTO \"PATIENT_DATA.tbLog\" VALUES ('stray')", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  try {
    conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('joined')");
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.message().contains("did not begin was open; it was rolled back")) << e.message().toStdString();
  }
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog"), "0");
  nextWriteIsSaved("after the stray");
}

// An inner guard that fails rolls the whole transaction back; the outer one
// runs nothing more and its Commit says that nothing was saved.
TEST_F(Transactions, AnInnerGuardThatFailsLeavesTheOuterOneReportingClearly) {
  {
    ado::Transaction outer(*conn);
    conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('outer')");
    try {
      ado::Transaction inner(*conn);
      conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('outer')");  // duplicate: fails
      inner.Commit();
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::Constraint);
    }
    EXPECT_EQ(conn->TransactionLevel(), 1);
    EXPECT_THROW(conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('after the inner one')"), ado::Error);
    try {
      outer.Commit();
      FAIL();
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.message(),
                "The transaction cannot be committed: it was rolled back (an inner part of it failed), and nothing "
                "written in it was saved.");
    }
  }
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog"), "0");
  nextWriteIsSaved("after the inner guard");
  // Nested guards that succeed commit once, at the outer level.
  {
    ado::Transaction outer(*conn);
    {
      ado::Transaction inner(*conn);
      conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('nested')");
      inner.Commit();
    }
    EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog WHERE Note = 'nested'"), "0");
    outer.Commit();
  }
  EXPECT_EQ(seen("SELECT count(*) FROM PATIENT_DATA..tbLog WHERE Note = 'nested'"), "1");
}

// The data mark tells a window whether what it read still stands: the same
// mark while nothing is committed, by this connection or another program on
// the same station; another after any commit of either; none inside a
// transaction or on a closed connection, and never one connection's mark for
// another's.
TEST_F(Transactions, TheDataMarkMovesWithEveryCommitOfAnyConnection) {
  ado::ConnectionPtr other = open();
  QByteArray mark = conn->DataMark();
  ASSERT_FALSE(mark.isEmpty());
  const struct {
    const char* what;
    std::function<void()> run;
    bool moves;
  } steps[] = {
      {"a read of this connection", [&] { query(*conn, "SELECT count(*) FROM PATIENT_DATA..tbLog"); }, false},
      {"a read of another program", [&] { query(*other, "SELECT count(*) FROM PATIENT_DATA..tbLog"); }, false},
      {"a write of this connection", [&] { conn->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('a')"); },
       true},
      {"a write of another program", [&] { other->Execute("INSERT INTO PATIENT_DATA..tbLog (Note) VALUES ('b')"); },
       true},
      {"a procedure of another program", [&] { other->Execute("STATION..sp_AddLog 'c'"); }, true},
      {"a transaction of another program committed",
       [&] {
         ado::Transaction t(*other);
         other->Execute("INSERT INTO STATION..tbParent (ID) VALUES (2)");
         t.Commit();
       },
       true},
      {"nothing", [] {}, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    const QByteArray now = conn->DataMark();
    ASSERT_FALSE(now.isEmpty());
    EXPECT_EQ(now != mark, step.moves);
    mark = now;
  }
  EXPECT_NE(other->DataMark(), mark) << "another connection's mark";
  {
    ado::Transaction t(*conn);
    EXPECT_TRUE(conn->DataMark().isEmpty()) << "inside a transaction";
  }
  EXPECT_FALSE(conn->DataMark().isEmpty());
  conn->Close();
  EXPECT_TRUE(conn->DataMark().isEmpty()) << "closed";

  // A station in memory: its own commits move its mark.
  ado::ConnectionPtr memory = enginetest::memoryConnection();
  const QByteArray before = memory->DataMark();
  ASSERT_FALSE(before.isEmpty());
  EXPECT_EQ(memory->DataMark(), before);
  memory->Execute("CREATE TABLE STATION..tbMarks (ID INTEGER)");
  memory->Execute("INSERT INTO STATION..tbMarks (ID) VALUES (1)");
  EXPECT_NE(memory->DataMark(), before);
}

}  // namespace

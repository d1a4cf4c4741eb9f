// Data folders on disk: creation and rebuilding, transactions across the
// database files, and two program instances on one folder.

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>
#include <functional>
#include <thread>

#include "platform/engine/fixture.h"
#include "support/support.h"

using enginetest::query;

namespace {

// Every file of a folder with a digest of its content, to show that nothing
// in it changed (the lock beside the data file aside).
QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    if (name == QLatin1String("server.lock")) continue;
    QFile f(QDir(folder).filePath(name));
    if (f.open(QIODevice::ReadOnly))
      files.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
  }
  return files;
}

// Runs SQL on a file directly, as another tool would.
void raw(const QString& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
  engine::RegisterServerFunctions(db);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
  sqlite3_free(err);
  sqlite3_close(db);
}

// A folder of the earlier layout: one file per database, each holding a row;
// STATION.db with the station marker of version 1.
void writeOlderLayout(const QString& folder, bool demo) {
  for (const QString& db : engine::DatabaseNames())
    raw(QDir(folder).filePath(db + ".db"), "CREATE TABLE tbData (x); INSERT INTO tbData VALUES (1)");
  raw(QDir(folder).filePath("STATION.db"),
      demo ? "CREATE TABLE _meta (version INTEGER, demo INTEGER, created TEXT); INSERT INTO _meta VALUES (1, 1, '')"
           : "CREATE TABLE _meta (version INTEGER, demo INTEGER, created TEXT); INSERT INTO _meta VALUES (1, 0, '')");
}

// The message of a refused folder ("" when it was taken).
QString refusal(const QString& folder, const engine::Registry& reg = enginetest::registry()) {
  try {
    engine::EnsureDataFolder(folder, &reg);
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Connection) << e.message().toStdString();
    return e.message();
  }
  return {};
}

engine::Registry newerRegistry() {
  engine::Registry newer = enginetest::registry();
  newer.version = 2;
  newer.addSchema("STATION", "CREATE TABLE tbAddedLater (Code TEXT)");
  return newer;
}

class Folder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path() const { return dir.path(); }
  QTemporaryDir dir;
};

TEST_F(Folder, FirstStartCreatesTheStationOnce) {
  const engine::DataFolderStatus first = engine::EnsureDataFolder(path(), &enginetest::registry());
  EXPECT_TRUE(first.created);
  EXPECT_FALSE(first.rebuilt);
  EXPECT_EQ(first.message, QStringLiteral("Created the demo station in %1.").arg(QDir::cleanPath(path())));
  EXPECT_TRUE(QFile::exists(engine::DataFile(path())));
  // Closed and checkpointed: no write-ahead log is left to copy around.
  EXPECT_FALSE(QFile::exists(engine::DataFile(path()) + "-wal") && QFile(engine::DataFile(path()) + "-wal").size() > 0);

  const engine::DataFolderStatus again = engine::EnsureDataFolder(path(), &enginetest::registry());
  EXPECT_FALSE(again.created);
  EXPECT_TRUE(again.message.isEmpty());
  auto conn = enginetest::folderConnection(path());
  EXPECT_EQ(query(*conn, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
  EXPECT_EQ(query(*conn, "SELECT version, demo FROM STATION.._meta"), "1|1");
}

TEST_F(Folder, AnOlderVersionIsRebuiltAndSaysSo) {
  engine::EnsureDataFolder(path(), &enginetest::registry());
  {
    auto conn = enginetest::folderConnection(path());
    conn->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 5000");
  }
  const engine::Registry newer = newerRegistry();
  const engine::DataFolderStatus st = engine::EnsureDataFolder(path(), &newer);
  EXPECT_TRUE(st.rebuilt);
  EXPECT_EQ(st.version, 2);
  EXPECT_EQ(st.message, QStringLiteral("The data folder %1 was made by another version of the program and has been "
                                       "rebuilt with the demo station.")
                            .arg(QDir::cleanPath(path())));
  engine::Session::Options o;
  o.dataFolder = path();
  o.registry = &newer;
  auto conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
  EXPECT_EQ(query(*conn, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
  EXPECT_EQ(query(*conn, "SELECT count(*) FROM STATION..tbAddedLater"), "0");
  EXPECT_EQ(query(*conn, "SELECT version FROM STATION.._meta"), "2");
}

// A folder whose data does not fit is refused with what is wrong, and every
// file stays as it was.
TEST_F(Folder, AFolderHoldingOtherDataIsRefusedAndKept) {
  const QString folder = QDir::cleanPath(path());
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    const char* says;
  } const cases[] = {
      {"earlier layout without STATION.db",
       [](const QString& f) {
         writeOlderLayout(f, true);
         QFile::remove(QDir(f).filePath("STATION.db"));
       },
       "STATION.db is missing, empty or holds no station marker"},
      {"earlier layout with STATION.db emptied",
       [](const QString& f) {
         writeOlderLayout(f, true);
         QFile file(QDir(f).filePath("STATION.db"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
       },
       "STATION.db is missing, empty or holds no station marker"},
      {"earlier layout that is no demo station", [](const QString& f) { writeOlderLayout(f, false); },
       "is no demo station"},
      {"a data file that is no database",
       [](const QString& f) {
         QFile file(engine::DataFile(f));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(QByteArray(4096, 'x'));
       },
       "cannot be read (file is not a database)"},
      {"a data file with tables but no station marker",
       [](const QString& f) {
         raw(engine::DataFile(f), "CREATE TABLE tbSomethingElse (x); INSERT INTO tbSomethingElse VALUES (1)");
       },
       "holds tables but no station marker"},
      {"a station without one database's tables",
       [](const QString& f) {
         engine::EnsureDataFolder(f, &enginetest::registry());
         raw(engine::DataFile(f), "DROP TABLE \"BILLING.tbBillDailyBill\"; DROP TABLE \"BILLING.tbBillOPDailyOut\"");
       },
       "is damaged: its station lacks BILLING..tbBillDailyBill, BILLING..tbBillOPDailyOut"},
      {"another version's station that is no demo station",
       [](const QString& f) {
         engine::EnsureDataFolder(f, &enginetest::registry());
         raw(engine::DataFile(f), "UPDATE \"STATION._meta\" SET demo = 0, version = 7");
       },
       "made by another version of the program (schema 7, this program 1) that is no demo station"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    c.make(folder);
    const QMap<QString, QByteArray> before = snapshot(folder);
    const QString message = refusal(folder);
    EXPECT_TRUE(message.contains(folder)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
    EXPECT_EQ(snapshot(folder), before);
    // Opening it for work is refused the same way.
    EXPECT_THROW(enginetest::folderConnection(folder), ado::Error);
    EXPECT_EQ(snapshot(folder), before);
  }
}

// The earlier layout's demo station is rebuilt, and says so.
TEST_F(Folder, TheEarlierLayoutsDemoStationIsRebuilt) {
  writeOlderLayout(path(), true);
  const engine::DataFolderStatus st = engine::EnsureDataFolder(path(), &enginetest::registry());
  EXPECT_TRUE(st.rebuilt);
  EXPECT_TRUE(st.message.contains("made by another version of the program and has been rebuilt"))
      << st.message.toStdString();
  EXPECT_EQ(QDir(path()).entryList({"*.db*"}, QDir::Files), QStringList{"server.db"});
  auto conn = enginetest::folderConnection(path());
  EXPECT_EQ(query(*conn, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
}

// A first start stopped before the station was made leaves no tables, and
// the next start makes it.
TEST_F(Folder, AnUnfinishedFirstStartIsMadeAfresh) {
  {
    QFile file(engine::DataFile(path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const engine::DataFolderStatus st = engine::EnsureDataFolder(path(), &enginetest::registry());
  EXPECT_TRUE(st.created);
  EXPECT_FALSE(st.rebuilt);
  auto conn = enginetest::folderConnection(path());
  EXPECT_EQ(query(*conn, "SELECT version FROM STATION.._meta"), "1");
}

// A first start that finds another program giving the new data file its
// header (holding the file's write lock, which makes SQLite refuse this one
// at once rather than wait) waits for it, and takes the folder's lock only
// once the file has its header: a lock beside an empty data file is what a
// folder that lost its file looks like, and every later start refuses it.
TEST_F(Folder, AFirstStartWaitsForAnotherGivingTheDataFileItsHeader) {
  const QString data = engine::DataFile(path()), lock = QDir(path()).filePath("server.lock");
  {
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(data).constData(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  bool lockBesideEmptyFile = false;
  std::thread writing([&] {
    QThread::msleep(300);
    lockBesideEmptyFile = QFile::exists(lock) && QFileInfo(data).size() == 0;
    sqlite3_exec(other, "COMMIT; PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  QString refused;
  engine::DataFolderStatus st;
  try {
    st = engine::EnsureDataFolder(path(), &enginetest::registry());
  } catch (const ado::Error& e) {
    refused = e.message();
  }
  writing.join();
  EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
  EXPECT_FALSE(lockBesideEmptyFile);
  EXPECT_TRUE(st.created);
  EXPECT_EQ(query(*enginetest::folderConnection(path()), "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
}

// Every entry of a folder, the lock and sub-folders included, with a digest
// of each file and the time it was last written: to show that nothing was
// made or changed in it.
QMap<QString, QByteArray> everyEntry(const QString& folder) {
  QMap<QString, QByteArray> entries;
  for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFile f(e.filePath());
    entries.insert(e.fileName(), e.isDir() ? QByteArray("folder")
                                 : f.open(QIODevice::ReadOnly)
                                     ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex() +
                                           " written " + e.lastModified().toString(Qt::ISODateWithMs).toLatin1()
                                     : QByteArray("unreadable"));
  }
  return entries;
}

// What a program killed while it had the folder open leaves: the data file
// as it was before its last write (`write`), which only its log holds, and
// the log's index.
void killedWhileWriting(const QString& folder, const char* write) {
  const QString data = engine::DataFile(folder), wal = data + "-wal", shm = data + "-shm";
  {
    auto running = enginetest::folderConnection(folder);
    ASSERT_TRUE(QFile::copy(data, data + ".kept"));
    running->Execute(write);
    for (const QString& file : {wal, shm}) {
      ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
      ASSERT_TRUE(QFile::copy(file, file + ".kept"));
    }
  }  // closed, it folds the log into the file: undone below
  for (const QString& file : {data, wal, shm}) {
    QFile::remove(file);
    ASSERT_TRUE(QFile::rename(file + ".kept", file));
  }
}

// A folder that held a station and lost its data file (deleted, or emptied)
// is refused: a station made afresh in its place would take the nurse's work
// as if nothing were lost. The message names the file and how to start
// afresh, and nothing is made in the folder.
TEST_F(Folder, AUsedFolderThatLostItsDataFileIsRefusedAndKept) {
  const QString folder = QDir::cleanPath(path());
  const QString lock = QStringLiteral("server.lock"), wal = QStringLiteral("server.db-wal"),
                shm = QStringLiteral("server.db-shm");
  struct Case {
    const char* name;
    bool emptied;      // the data file is there with 0 bytes (else it is gone)
    QStringList left;  // what stays of the files beside it
  } const cases[] = {
      {"deleted, the lock left", false, {lock}},    {"deleted, the lock, log and index left", false, {lock, wal, shm}},
      {"deleted, only the log left", false, {wal}}, {"deleted, only the log's index left", false, {shm}},
      {"emptied, the lock left", true, {lock}},     {"emptied, only the log left", true, {wal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    {
      auto running = enginetest::folderConnection(folder);
      running->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 5000");
      // What a program leaves when it is killed: the log and its index beside the file.
      for (const QString& name : {wal, shm}) {
        ASSERT_TRUE(QFile::exists(QDir(folder).filePath(name))) << name.toStdString();
        QFile::copy(QDir(folder).filePath(name), QDir(folder).filePath(name + ".kept"));
      }
    }
    for (const QString& name : {wal, shm}) {
      QFile::remove(QDir(folder).filePath(name));
      if (c.left.contains(name)) QFile::rename(QDir(folder).filePath(name + ".kept"), QDir(folder).filePath(name));
      QFile::remove(QDir(folder).filePath(name + ".kept"));
    }
    if (!c.left.contains(lock)) ASSERT_TRUE(QFile::remove(QDir(folder).filePath(lock)));
    QFile data(engine::DataFile(folder));
    ASSERT_TRUE(c.emptied ? data.resize(0) : data.remove());

    const QMap<QString, QByteArray> before = everyEntry(folder);
    const QString message = refusal(folder);
    EXPECT_TRUE(message.contains(engine::DataFile(folder) + (c.emptied ? " is empty" : " is missing")))
        << message.toStdString();
    for (const QString& name : c.left) EXPECT_TRUE(message.contains(name)) << message.toStdString();
    EXPECT_TRUE(
        message.contains("To start afresh with the demo station, close the program and delete the folder " + folder))
        << message.toStdString();
    EXPECT_EQ(everyEntry(folder), before);
    EXPECT_THROW(enginetest::folderConnection(folder), ado::Error);
    EXPECT_EQ(everyEntry(folder), before);
  }
  // Deleted as the message says, the folder is new again.
  QDir(folder).removeRecursively();
  EXPECT_EQ(query(*enginetest::folderConnection(folder), "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
}

// A folder refused for what its data file holds is left exactly as it was
// found, as the message says: no log or index made beside a damaged file,
// none rewritten beside one a killed program left, no lock beside one that
// had none.
TEST_F(Folder, ARefusedFolderIsLeftExactlyAsFound) {
  const QString folder = QDir::cleanPath(path());
  const auto cutShort = [](const QString& f) {
    QFile data(engine::DataFile(f));
    ASSERT_TRUE(data.resize(data.size() / 2));
  };
  struct Case {
    const char* name;
    std::function<void(const QString&)> spoil;  // on a folder holding a station, closed
    bool keepLock;
    const char* says;
  } const cases[] = {
      {"a data file cut short", cutShort, true, "cannot be read (database disk image is malformed)"},
      {"a data file cut short, no lock beside it",
       [](const QString& f) {
         QFile data(engine::DataFile(f));
         ASSERT_TRUE(data.resize(data.size() / 3));
       },
       false, "cannot be read"},
      {"a station lacking a table, no lock beside it",
       [](const QString& f) { raw(engine::DataFile(f), "DROP TABLE \"BILLING.tbBillDailyBill\""); }, false,
       "is damaged: its station lacks BILLING..tbBillDailyBill"},
      {"another version's station that is no demo station, no lock beside it",
       [](const QString& f) { raw(engine::DataFile(f), "UPDATE \"STATION._meta\" SET demo = 0, version = 7"); }, false,
       "that is no demo station"},
      {"a data file cut short beside the log and index of a killed program",
       [&](const QString& f) {
         killedWhileWriting(f, "UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 5000");
         cutShort(f);
       },
       true, "cannot be read"},
      {"the same, no lock beside it",
       [&](const QString& f) {
         killedWhileWriting(f, "UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 5000");
         cutShort(f);
       },
       false, "cannot be read"},
      // What the killed program wrote is read from its log: the file alone still holds a demo station.
      {"another version's station that is no demo station, written by a killed program",
       [](const QString& f) { killedWhileWriting(f, "UPDATE STATION.._meta SET demo = 0, version = 7"); }, true,
       "that is no demo station"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    engine::EnsureDataFolder(folder, &enginetest::registry());
    c.spoil(folder);
    if (!c.keepLock) ASSERT_TRUE(QFile::remove(QDir(folder).filePath("server.lock")));
    const QMap<QString, QByteArray> before = everyEntry(folder);
    const QString message = refusal(folder);
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
    EXPECT_TRUE(message.contains("Nothing in the folder was changed")) << message.toStdString();
    EXPECT_EQ(everyEntry(folder), before);
    EXPECT_THROW(enginetest::folderConnection(folder), ado::Error);
    EXPECT_EQ(everyEntry(folder), before);
  }
}

// A killed program's last transaction, in the log it left, is read when the
// folder is looked at, and the station opens with it.
TEST_F(Folder, AKilledProgramsLastTransactionIsThere) {
  engine::EnsureDataFolder(path(), &enginetest::registry());
  killedWhileWriting(path(), "UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 5000");
  EXPECT_EQ(query(*enginetest::folderConnection(path()), "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "5000");
}

// A folder that does not exist yet is made, with the demo station (an empty
// one is FirstStartCreatesTheStationOnce).
TEST_F(Folder, AnAbsentFolderIsMadeWithTheDemoStation) {
  const QString folder = QDir(path()).filePath("absent/data");
  EXPECT_TRUE(engine::EnsureDataFolder(folder, &enginetest::registry()).created);
  EXPECT_EQ(query(*enginetest::folderConnection(folder), "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
}

// No rebuild while a program has the folder open, however the folder is spelled.
TEST_F(Folder, NoRebuildWhileAnotherProgramHasTheFolderOpen) {
  auto running = enginetest::folderConnection(path());
  running->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 5000");
  const engine::Registry newer = newerRegistry();
  for (const QString& spelled : {path(), path() + "/", path() + "/../" + QFileInfo(path()).fileName()}) {
    const QString message = refusal(spelled, newer);
    EXPECT_TRUE(message.contains("another program has it open")) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::cleanPath(path()))) << message.toStdString();
  }
  EXPECT_EQ(query(*running, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "5000");
  running.reset();
  const engine::DataFolderStatus st = engine::EnsureDataFolder(path() + "/", &newer);
  EXPECT_TRUE(st.rebuilt);
}

// A transaction that fails halfway leaves nothing in any database.
TEST_F(Folder, FailedTransactionLeavesNothingBehind) {
  auto conn = enginetest::folderConnection(path());
  const QString before = query(*conn, "SELECT count(*) FROM STATION..tbRRChargePrint") + "/" +
                         query(*conn, "SELECT count(*) FROM PATIENT_DATA..tbPatient2") + "/" +
                         query(*conn, "SELECT count(*) FROM INVENTORY..tbInvStockcard");
  auto writeHalf = [&] {
    conn->Execute("INSERT INTO STATION..tbRRChargePrint (SlipNo, Line) VALUES (7, 'x')");
    conn->Execute("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum) VALUES ('NEW')");
    conn->Execute("UPDATE INVENTORY..tbInvStockcard SET PackageID = 'P'");
    conn->Execute("INSERT INTO STATION..tbX (ID, Name) VALUES (9, 'alpha')");  // duplicate name: fails
  };
  {
    ado::Transaction t(*conn);
    EXPECT_THROW(writeHalf(), ado::Error);
  }  // the guard rolls back
  conn->BeginTrans();
  try {
    writeHalf();
    conn->CommitTrans();
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Constraint);
    conn->RollbackTrans();
  }
  // A procedure failing inside an open transaction takes its own writes with it.
  conn->BeginTrans();
  conn->Execute("INSERT INTO STATION..tbRRChargePrint (SlipNo, Line) VALUES (8, 'kept')");
  EXPECT_THROW(conn->Execute("STATION..sp_WriteThenFail"), ado::Error);
  conn->CommitTrans();
  EXPECT_EQ(query(*conn, "SELECT SlipNo FROM STATION..tbRRChargePrint WHERE SlipNo >= 1000 OR SlipNo < 10"), "1000;8");
  conn->Execute("DELETE STATION..tbRRChargePrint WHERE SlipNo = 8");

  auto other = enginetest::folderConnection(path());
  const QString after = query(*other, "SELECT count(*) FROM STATION..tbRRChargePrint") + "/" +
                        query(*other, "SELECT count(*) FROM PATIENT_DATA..tbPatient2") + "/" +
                        query(*other, "SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE PackageID IS NULL");
  EXPECT_EQ(after, before);
}

TEST_F(Folder, CommittedTransactionReachesEveryDatabase) {
  auto conn = enginetest::folderConnection(path());
  {
    ado::Transaction t(*conn);
    conn->Execute("INSERT INTO STATION..tbRRChargePrint (SlipNo, Line) VALUES (7, 'x')");
    conn->Execute("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum) VALUES ('NEW')");
    t.Commit();
  }
  auto other = enginetest::folderConnection(path());
  EXPECT_EQ(query(*other, "SELECT Line FROM STATION..tbRRChargePrint WHERE SlipNo = 7"), "x");
  EXPECT_EQ(query(*other, "SELECT IDNum FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'NEW'"), "NEW");
}

// One instance writes inside a transaction; another reads the data as it was,
// without waiting and without error.
TEST_F(Folder, ReaderSeesTheOldDataWhileAnotherWrites) {
  auto writer = enginetest::folderConnection(path());
  auto reader = enginetest::folderConnection(path(), 1);
  writer->BeginTrans();
  writer->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 2000");
  writer->Execute("INSERT INTO BILLING..tbBillDailyBill VALUES ('R9', 1)");
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(query(*reader, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
  EXPECT_EQ(query(*reader, "SELECT count(*) FROM BILLING..tbBillDailyBill"), "2");
  EXPECT_LT(timer.elapsed(), 500);
  // A program starting meanwhile opens the folder and reads as well.
  auto late = enginetest::folderConnection(path(), 1);
  EXPECT_EQ(query(*late, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1001");
  writer->CommitTrans();
  EXPECT_EQ(query(*reader, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "2000");
  EXPECT_EQ(query(*reader, "SELECT count(*) FROM BILLING..tbBillDailyBill"), "3");
}

// Two writers: the second gets a clear busy error once its time-out is over,
// not a hang and not a corrupted file; afterwards it can write.
TEST_F(Folder, SecondWriterGetsBusyWithinItsTimeout) {
  auto first = enginetest::folderConnection(path());
  auto second = enginetest::folderConnection(path(), 1);
  first->BeginTrans();
  first->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 3000");
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { second->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 4000"); },
           [&] { second->BeginTrans(); },
           [&] { second->Execute("STATION..sp_WriteThenFail"); }}) {
    QElapsedTimer timer;
    timer.start();
    try {
      attempt();
      FAIL() << "the second writer was not stopped";
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::Busy) << e.message().toStdString();
      EXPECT_TRUE(e.message().startsWith("The database is busy")) << e.message().toStdString();
    }
    EXPECT_GE(timer.elapsed(), 800);
    EXPECT_LT(timer.elapsed(), 5000);
  }
  EXPECT_EQ(second->TransactionLevel(), 0);
  first->CommitTrans();
  second->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = ChargeSlip + 1");
  EXPECT_EQ(query(*first, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "3001");
  EXPECT_EQ(enginetest::engineQuery(*second, "PRAGMA integrity_check"), "ok");
}

// The begin hook runs before the write lock is taken: a transaction another
// connection holds can still end from it, and the new one then begins without
// waiting. Unset, nothing runs.
TEST_F(Folder, TheBeginHookRunsBeforeTheWriteLockIsTaken) {
  auto first = enginetest::folderConnection(path());
  auto second = enginetest::folderConnection(path(), 1);
  first->BeginTrans();
  first->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 3000");
  int calls = 0;
  engine::SetBeginHook([&] {
    ++calls;
    if (first->TransactionLevel() > 0) first->CommitTrans();
  });
  second->BeginTrans();
  second->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = ChargeSlip + 1");
  second->CommitTrans();
  engine::SetBeginHook({});
  second->BeginTrans();
  second->RollbackTrans();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(query(*first, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "3001");
}

// The program's own connection: the embedded server over the real schema.
class ProgramStation : public testsupport::StationTest {};

TEST_F(ProgramStation, OpenEmbeddedNamesItsFolder) {
  EXPECT_EQ(conn->ConnectionString,
            QStringLiteral("Provider=Embedded;Data Source=%1;Initial Catalog=STATION").arg(station->folder()));
  EXPECT_EQ(conn->backend()->databaseName(), "STATION");
  engine::Clock::set(QDateTime(QDate(2014, 5, 13), QTime(10, 30)));
  EXPECT_EQ(scalar("select GETDATE() AS Tdate").toDateTime(), QDateTime(QDate(2014, 5, 13), QTime(10, 30)));
  auto other = station->connect("PATIENT_DATA");
  EXPECT_EQ(other->backend()->databaseName(), "PATIENT_DATA");
}

}  // namespace

// Workstations logging in to one data folder at the same moment, each a
// program of its own (login_helper, built beside this test program): two
// first starts on a new folder, one of them killed while it makes the
// station, and a damaged folder that both are refused.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "platform/engine/engine.h"
#include "server/server.h"
#include "support/support.h"

namespace firststart {

QString helper() { return QCoreApplication::applicationDirPath() + QStringLiteral("/login_helper"); }

// A workstation logging in to `folder`, in one of login_helper's modes
// ("hold", "stall") or as a plain login.
std::unique_ptr<QProcess> login(const QString& folder, const char* mode = nullptr) {
  auto p = std::make_unique<QProcess>();
  p->setProcessChannelMode(QProcess::MergedChannels);
  QStringList args{folder};
  if (mode) args << QString::fromLatin1(mode);
  p->start(helper(), args);
  EXPECT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
  return p;
}

// Waits for a login to print `line`: false when it ended, or a minute
// passed, without printing it.
bool saw(QProcess& p, const QByteArray& line) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    while (p.canReadLine()) {
      if (p.readLine().trimmed() == line) return true;
    }
    if (waited.elapsed() > 60000) return false;
    if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning && !p.canReadLine()) return false;
  }
}

// What a login printed once it ended; a login that does not end is killed.
QString ended(QProcess& p) {
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(10000);
    ADD_FAILURE() << "a login did not end within a minute";
  }
  return QString::fromLocal8Bit(p.readAll());
}

void expectLoggedIn(QProcess& p) {
  const QString out = ended(p);
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("logged in"))) << out.toStdString();
}

// The demo station's charge slip counter in `folder`, which each login
// raises by one; the station checked whole on the way.
qint64 chargeSlip(const QString& folder) {
  auto conn = engine::OpenEmbedded(folder);
  const qint64 slip =
      conn->Execute(QStringLiteral("SELECT ChargeSlip FROM STATION..tbRRChargeSlip"))->Fields(0).Value().toLongLong();
  sqlite3* db = static_cast<engine::EmbeddedBackend*>(conn->backend())->session().handle();
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  return slip;
}

// How many logins reached the station in `folder`.
qint64 loginsCounted(const QString& folder) {
  static const qint64 demo = chargeSlip(testsupport::Station().folder());
  return chargeSlip(folder) - demo;
}

// Whether a program holds the folder's lock (server.lock), asked as another program would.
bool lockHeld(const QString& folder) {
  const int fd =
      ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("server.lock"))).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// Every entry of a folder with a digest of its content.
QMap<QString, QByteArray> entries(const QString& folder) {
  QMap<QString, QByteArray> found;
  for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFile f(e.filePath());
    found.insert(e.fileName(), e.isDir() ? QByteArray("folder")
                               : f.open(QIODevice::ReadOnly)
                                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                   : QByteArray("unreadable"));
  }
  return found;
}

class FirstStarts : public ::testing::Test {
 protected:
  void SetUp() override { server::Install(engine::Registry::global()); }
};

// Two nurses log in to a new, empty folder within a fraction of a second of
// each other: one program makes the demo station, the other waits for it and
// opens it. Neither is told the folder is damaged, and both logins land on
// the one station (no second station is made over the first).
TEST_F(FirstStarts, TwoLoginsTogetherOnANewFolderBothOpenOneStation) {
  for (const int gapMs : {0, 40, 100, 180}) {
    SCOPED_TRACE(QStringLiteral("second login %1 ms after the first").arg(gapMs).toStdString());
    QTemporaryDir folder;
    auto first = login(folder.path());
    QThread::msleep(gapMs);
    auto second = login(folder.path());
    expectLoggedIn(*first);
    expectLoggedIn(*second);
    EXPECT_EQ(loginsCounted(folder.path()), 2);
  }
}

// A program killed while it makes the station (its tables and demo rows
// written, uncommitted), with another program waiting for it or none: the
// programs that come after make the station and log in, and while one of
// them is logged in it holds the folder's lock.
TEST_F(FirstStarts, AFirstStartKilledWhileMakingTheStationLeavesAFolderTheNextLoginsOpen) {
  for (const bool otherWaiting : {true, false}) {
    SCOPED_TRACE(otherWaiting ? "another login waiting" : "killed alone, then two logins");
    QTemporaryDir folder;
    auto maker = login(folder.path(), "stall");
    ASSERT_TRUE(saw(*maker, "making")) << maker->readAll().toStdString();
    std::unique_ptr<QProcess> other;
    if (otherWaiting) {
      other = login(folder.path());
      // It finds the station being made, and begins the transaction that
      // waits for the maker's.
      ASSERT_TRUE(saw(*other, "begin")) << other->readAll().toStdString();
      QThread::msleep(50);
    }
    maker->kill();
    maker->waitForFinished(10000);
    // The next logins: one of them stays logged in, holding the folder's lock.
    std::unique_ptr<QProcess> held;
    if (other) {
      expectLoggedIn(*other);
      held = login(folder.path(), "hold");
    } else {
      held = login(folder.path(), "hold");
      auto beside = login(folder.path());
      expectLoggedIn(*beside);
    }
    ASSERT_TRUE(saw(*held, "logged in")) << held->readAll().toStdString();
    EXPECT_TRUE(lockHeld(folder.path()));
    held->closeWriteChannel();
    ended(*held);
    EXPECT_EQ(held->exitCode(), 0);
    EXPECT_FALSE(lockHeld(folder.path()));
    EXPECT_EQ(loginsCounted(folder.path()), 2);
  }
}

// A folder that really is damaged is refused to two programs starting on it
// together, and stays as it was.
TEST_F(FirstStarts, ADamagedFolderIsRefusedToTwoLoginsTogetherAndKept) {
  testsupport::Station station;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(engine::DataFile(station.folder())).constData(), &db), SQLITE_OK);
  engine::RegisterServerFunctions(db);
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE \"BILLING.tbBillDailyBill\"", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const QMap<QString, QByteArray> before = entries(station.folder());
  auto first = login(station.folder());
  auto second = login(station.folder());
  for (QProcess* p : {first.get(), second.get()}) {
    const QString out = ended(*p);
    EXPECT_EQ(p->exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("is damaged: its station lacks BILLING..tbBillDailyBill")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Nothing in the folder was changed"))) << out.toStdString();
  }
  EXPECT_EQ(entries(station.folder()), before);
}

}  // namespace firststart

#include "support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include "platform/engine/engine.h"
#include "server/server.h"

namespace testsupport {

namespace {

// CTest starts a process for each suite, so the template is shared through
// a folder of the build (RRS_TEST_STATION_CACHE): made by the first process
// that needs it, once for each schema version and each ten minutes
// of the clock (demo rows are dated from the moment they are written), and
// never opened by the database afterwards, only copied.
QString sharedTemplate(const QString& root) {
  const QDateTime now = QDateTime::currentDateTime();
  const QString name = QStringLiteral("station-%1-%2%3")
                           .arg(engine::Registry::global().version)
                           .arg(now.toString(QStringLiteral("yyyyMMdd-HH")))
                           .arg(now.time().minute() / 10);
  QDir dir(root);
  if (!dir.mkpath(QStringLiteral("."))) return {};
  const QString path = dir.filePath(name);
  if (QFileInfo(path).isDir()) return path;
  // Made aside and renamed into place whole; when another test was quicker,
  // its folder is kept and this one removed.
  QTemporaryDir work(dir.filePath(name + QStringLiteral("-XXXXXX")));
  if (!work.isValid()) return {};
  engine::EnsureDataFolder(work.path());
  if (QDir().rename(work.path(), path)) work.setAutoRemove(false);
  // Templates of earlier runs go after two hours.
  for (const QFileInfo& old : dir.entryInfoList({QStringLiteral("station-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (old.lastModified().secsTo(now) > 2 * 3600) QDir(old.filePath()).removeRecursively();
  }
  return QFileInfo(path).isDir() ? path : QString();
}

// Made once per test program (or shared, above); every Station copies it. A
// program's own template is removed when the program ends (each station's
// folder goes with its test).
const QString& templateFolder() {
  static std::unique_ptr<QTemporaryDir> dir;
  static QString path;
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  if (path.isEmpty()) {
    server::Install(engine::Registry::global());
    const QString shared = qEnvironmentVariable("RRS_TEST_STATION_CACHE");
    if (!shared.isEmpty()) path = sharedTemplate(shared);
  }
  if (path.isEmpty()) {
    dir = std::make_unique<QTemporaryDir>();
    engine::EnsureDataFolder(dir->path());
    path = dir->path();
  }
  return path;
}

}  // namespace

Station::Station() {
  const QDir from(templateFolder());
  for (const QString& name : from.entryList(QDir::Files)) {
    if (name.endsWith(QStringLiteral("-wal")) || name.endsWith(QStringLiteral("-shm"))) continue;
    QFile::copy(from.filePath(name), QDir(dir_.path()).filePath(name));
  }
}

ado::ConnectionPtr Station::connect(const QString& defaultDatabase) const {
  return engine::OpenEmbedded(dir_.path(), defaultDatabase);
}

void StationTest::SetUp() {
  engine::Clock::reset();
  station = std::make_unique<Station>();
  conn = station->connect();
}

void StationTest::TearDown() {
  conn.reset();
  station.reset();
  engine::Clock::reset();
  // A test that stopped before turning it off again leaves the next one's logs as the program has them.
  ado::StatementLog::onWhenMade = false;
}

QVariant StationTest::scalar(const QString& sql) {
  auto rs = conn->Execute(sql);
  if (rs->State() != ado::adStateOpen || rs->Eof()) return {};
  return rs->Fields(0).Value();
}

}  // namespace testsupport

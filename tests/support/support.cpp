#include "support.h"

#include "platform/engine/engine.h"
#include "server/server.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace testsupport {

namespace {

// Made once per test program; every Station copies it. Removed when the
// program ends (each station's own folder goes with its test).
const QString& templateFolder() {
  static std::unique_ptr<QTemporaryDir> dir;
  static QString path;
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  if (!dir) {
    server::Install(engine::Registry::global());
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
}

QVariant StationTest::scalar(const QString& sql) {
  auto rs = conn->Execute(sql);
  if (rs->State() != ado::adStateOpen || rs->Eof()) return {};
  return rs->Fields(0).Value();
}

}  // namespace testsupport

#include "support.h"

#include "platform/engine/engine.h"
#include "platform/report/report.h"
#include "server/server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace testsupport {

namespace {

// Made once per test program; every Station copies it.
const QString& templateFolder() {
  static QTemporaryDir* dir = nullptr;
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  if (!dir) {
    server::Install(engine::Registry::global());
    dir = new QTemporaryDir();
    engine::EnsureDataFolder(dir->path());
  }
  static const QString path = dir->path();
  return path;
}

}  // namespace

QString SourceDir() { return QStringLiteral(RRS_SOURCE_DIR); }

void CheckReference(report::Report& report, const QString& referenceFile) {
  const QString text = report.renderText();
  const QString refPath = SourceDir() + QLatin1Char('/') + referenceFile;
  const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
  if (!pdfDir.isEmpty()) report.renderPdf(QDir(pdfDir).filePath(QFileInfo(refPath).completeBaseName() + ".pdf"));
  if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
    QFile out(refPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    GTEST_SKIP() << "reference written: " << refPath.toStdString();
  }
  QFile ref(refPath);
  ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
  EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
}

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

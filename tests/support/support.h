#pragma once
// Shared fixtures: a fresh embedded station per test, built by copying a
// template folder that is made once per test program.

#include "platform/ado/ado.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace report {
class Report;
}

namespace testsupport {

// A data folder holding the schema and the demo station, private to one test.
class Station {
 public:
  Station();
  QString folder() const { return dir_.path(); }
  // A new connection on this station (as another program instance would open it).
  ado::ConnectionPtr connect(const QString& defaultDatabase = QStringLiteral("STATION")) const;

 private:
  QTemporaryDir dir_;
};

// The folder of the project's sources (for Reports/ and reference files).
QString SourceDir();

// Expects the report's text rendering to be the reference file (a path below
// SourceDir()). With RRS_UPDATE_REFERENCE set it rewrites the file and skips the
// test instead; with RRS_REPORT_PDF_DIR=<folder> it also writes the PDF there.
void CheckReference(report::Report& report, const QString& referenceFile);

// Every test that touches the server: a fresh station, a connection to it,
// the server clock back on real time.
class StationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QVariant scalar(const QString& sql);  // first field of the first row; Null when none
  std::unique_ptr<Station> station;
  ado::ConnectionPtr conn;
};

}  // namespace testsupport

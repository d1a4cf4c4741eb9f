#pragma once
// The station layer of the test fixtures: a fresh embedded station per test,
// built by copying a template folder that is made once per test program and
// removed when the program ends.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/ado/ado.h"
#include "support/base.h"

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

#pragma once
// The session layer of the test fixtures: a station with a nurse logged in,
// the shared state as the main window leaves it after start-up.

#include "components/usersession.h"
#include "support.h"

namespace testsupport {

class SessionTest : public StationTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Logs another demo user in instead (e.g. "3001"/"guest", the user without rights); a
  // statement log the test started goes on over the new connection.
  void loginAs(const QString& userId, const QString& code);
  // The statement log of the shared connection: the station keeps none, so a
  // test that reads it starts it where what it reads begins (startLog()), and
  // reads it from then, or from the last clearLog(), on. Read when not
  // started, it fails the test: an empty log would pass any check that
  // something was not sent.
  void startLog();
  QStringList statements() const;
  void clearLog();
  std::shared_ptr<UserSessionComponent> session;
};

}  // namespace testsupport

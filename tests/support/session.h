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
  // Logs another demo user in instead (e.g. "3001"/"guest", the user without rights).
  void loginAs(const QString& userId, const QString& code);
  // The statement log of the shared connection, from the last clearLog() on.
  QStringList statements() const;
  void clearLog();
  std::shared_ptr<UserSessionComponent> session;
};

}  // namespace testsupport

#pragma once
// A station with a nurse logged in: the shared state as the main window leaves
// it after start-up, the scripted interaction ready, every window unloaded at the end.

#include "support.h"

#include "components/usersession.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"

namespace testsupport {

class LoggedInTest : public StationTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Logs another demo user in instead (e.g. "3001"/"guest", the user without rights).
  void loginAs(const QString& userId, const QString& code);
  forms::Script& script() { return forms::Script::instance(); }
  // The statement log of the shared connection, from the last clearLog() on.
  QStringList statements() const;
  void clearLog();
  std::shared_ptr<UserSessionComponent> session;
};

}  // namespace testsupport

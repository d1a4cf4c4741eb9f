#pragma once
// The windows layer of the test fixtures: a logged-in station whose windows
// are driven through the scripted interaction (message boxes and modal
// windows answered by the script), every window unloaded at the end.

#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"
#include "session.h"

namespace testsupport {

class LoggedInTest : public SessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  forms::Script& script() { return forms::Script::instance(); }
};

}  // namespace testsupport

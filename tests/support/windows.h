#pragma once
// The windows layer of the test fixtures: a logged-in station whose windows
// are driven through the scripted interaction (message boxes and modal
// windows answered by the script), every window unloaded at the end.

#include <functional>

#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"
#include "session.h"

namespace testsupport {

class LoggedInTest : public SessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  forms::Script& script() { return forms::Script::instance(); }
  // The nurse types `user` and `code` into the next user validation and
  // presses OK; while she types, another workstation runs `write` on a
  // connection of its own: its change lands between what the window read
  // and the save that follows the validation.
  void validateWhileAnotherWorkstationWrites(const QString& user, const QString& code,
                                             std::function<void(ado::Connection&)> write);
  void validateWhileAnotherWorkstationWrites(const QString& user, const QString& code, const QString& write);
  // The code search's list, opened on its whole catalogue because nothing
  // begins with what the nurse typed, says so in `notice`; she closes it.
  void closeCodeSearchListSaying(const QString& notice);
};

}  // namespace testsupport

#pragma once
// Another workstation saving on the test's station at the same moment as the
// window a test drives, for the saves that draw a number from a counter.

#include <functional>
#include <memory>
#include <thread>

#include "platform/ado/ado.h"
#include "support/support.h"

namespace testsupport {

// On a thread and a connection of its own, the other workstation begins a
// transaction, runs `write` in it (draws a number and writes under it) and
// holds the transaction open; the constructor returns once `write` has run.
// The next transaction that a connection of the test begins (the save the test
// drives) lets it commit, through the engine's begin hook, while that save
// waits for the write lock: no pause, no guess at how long a save takes.
//
// finish() waits for the commit. It fails the test unless a transaction of
// the test began while the other workstation's was open, and the other
// workstation's writing and commit went through; so a save that never
// overlapped the other one fails instead of passing by chance. The destructor
// finishes a workstation the test did not.
//
// The thread holds no QObject (a connection is none), and what fails on it
// is told by finish(), on the test's thread, as a failure of the running test.
class OtherWorkstation {
 public:
  using Write = std::function<void(ado::Connection&)>;
  OtherWorkstation(const Station& station, Write write);
  ~OtherWorkstation();
  OtherWorkstation(const OtherWorkstation&) = delete;
  OtherWorkstation& operator=(const OtherWorkstation&) = delete;

  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::thread thread_;
};

}  // namespace testsupport

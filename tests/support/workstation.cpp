#include "support/workstation.h"

#include <condition_variable>
#include <exception>
#include <mutex>

#include "platform/engine/engine.h"

namespace testsupport {

struct OtherWorkstation::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;     // written, the transaction open
  bool released = false;    // may commit
  bool overlapped = false;  // a transaction of the test began while this one was held
  bool committed = false;
  bool ended = false;  // the thread has nothing more to do
  QString error;
};

OtherWorkstation::OtherWorkstation(const Station& station, Write write) : state_(std::make_unique<State>()) {
  State* s = state_.get();
  thread_ = std::thread([s, &station, write = std::move(write)] {
    const auto set = [s](const std::function<void()>& change) {
      {
        std::lock_guard lock(s->mutex);
        change();
      }
      s->changed.notify_all();
    };
    try {
      ado::ConnectionPtr conn = station.connect();
      ado::Transaction transaction(*conn);
      write(*conn);
      set([s] { s->holding = true; });
      {
        std::unique_lock lock(s->mutex);
        s->changed.wait(lock, [s] { return s->released; });
      }
      transaction.Commit();
      set([s] {
        s->holding = false;
        s->committed = true;
      });
    } catch (const std::exception& e) {
      const QString message = QString::fromStdString(e.what());
      set([s, message] { s->error = message; });
    }
    set([s] {
      s->holding = false;
      s->ended = true;
    });
  });
  {
    std::unique_lock lock(s->mutex);
    s->changed.wait(lock, [s] { return s->holding || s->ended; });
  }
  // Set once the other workstation holds its transaction, so that only the
  // test's own transactions reach it, all on the test's thread.
  engine::SetBeginHook([s] {
    {
      std::lock_guard lock(s->mutex);
      if (s->released) return;
      s->overlapped = s->holding;
      s->released = true;
    }
    s->changed.notify_all();
  });
}

OtherWorkstation::~OtherWorkstation() { finish(); }

void OtherWorkstation::finish() {
  if (!thread_.joinable()) return;
  engine::SetBeginHook({});
  State* s = state_.get();
  {
    std::lock_guard lock(s->mutex);
    s->released = true;
  }
  s->changed.notify_all();
  thread_.join();
  EXPECT_EQ(s->error, QString()) << "the other workstation failed";
  if (s->error.isEmpty()) {
    EXPECT_TRUE(s->committed) << "the other workstation did not commit";
    EXPECT_TRUE(s->overlapped) << "the saves did not overlap: no transaction of the test began while the other "
                                  "workstation's was open";
  }
}

}  // namespace testsupport

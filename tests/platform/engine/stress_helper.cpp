// The other program of the stress tests. It makes the station ("create"),
// writes postings in explicit transactions across three databases ("write"),
// or calls the posting procedure outside any transaction ("post"), the given
// number of times or until it is killed. "ready" on its output tells that it
// has the folder open (a writer: and its first posting stands). Exit 3 means
// the server reported busy.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/engine/stress_registry.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s create|write|post <folder> [count]\n", argv[0]);
    return 2;
  }
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const long long count = argc > 3 ? std::atoll(argv[3]) : 0;
  try {
    if (mode == QLatin1String("create")) {
      engine::EnsureDataFolder(folder, &stress::registry());
      return 0;
    }
    auto conn = stress::connect(folder);
    auto ready = [] {
      std::printf("ready\n");
      std::fflush(stdout);
    };
    // A writer is ready once its first posting stands, so that a kill always
    // falls among postings however slow the machine.
    if (mode != QLatin1String("write")) ready();
    const QString filler(2000, QLatin1Char('x'));
    for (long long i = 0; i < count; ++i) {
      if (i == 1 && mode == QLatin1String("write")) ready();
      if (mode == QLatin1String("write")) {
        ado::Transaction t(*conn);
        auto rs = conn->Execute("SELECT Counter FROM PATIENT_DATA..tbStressCounter WHERE ID = 1");
        const qint64 next = rs->Fields(0).Value().toLongLong() + 1;
        conn->Execute("UPDATE PATIENT_DATA..tbStressCounter SET Counter = ? WHERE ID = 1", {next});
        conn->Execute("INSERT INTO STATION..tbStressSlip (Seq, Filler) VALUES (?, ?)", {next, filler});
        conn->Execute("INSERT INTO BILLING..tbStressLine (Seq, Amount, Filler) VALUES (?, 1, ?)", {next, filler});
        t.Commit();
      } else if (mode == QLatin1String("post")) {
        conn->Execute("STATION..sp_StressPost ?", {filler});
      } else {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
      }
      // A pause between postings, as a nurse's program has: a writer that
      // takes the lock again at once can keep the other one out past the busy
      // time-out on a loaded machine.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return 0;
  } catch (const ado::Error& e) {
    const bool busy = e.kind() == ado::ErrorKind::Busy;
    std::fprintf(stderr, "%s: %s\n", busy ? "BUSY" : "ERROR", e.message().toLocal8Bit().constData());
    return busy ? 3 : 1;
  }
}

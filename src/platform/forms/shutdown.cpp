/*
 * Holds the main window in a QPointer, so ShuttingDown is true only while that object exists after
 * BeginShutdown. OnTimer records each timer and checks ShuttingDown at every tick. BeginShutdown
 * stops every recorded timer that still exists.
 */
#include "platform/forms/shutdown.h"

#include <QPointer>
#include <QTimer>
#include <vector>

#include "platform/forms/trap.h"

namespace forms {

namespace {

// The QPointer turns null when the object is destroyed, which makes ShuttingDown false again.
QPointer<QObject>& shutdownBy() {
  static QPointer<QObject> by;
  return by;
}

// The timers wired through OnTimer, while they last.
std::vector<QPointer<QTimer>>& wired() {
  static std::vector<QPointer<QTimer>> timers;
  return timers;
}

}  // namespace

void BeginShutdown(QObject& by) {
  shutdownBy() = &by;
  // Destroyed timers are dropped first, because stopping through a null pointer would dereference
  // it.
  std::erase_if(wired(), [](const QPointer<QTimer>& t) { return t.isNull(); });
  for (const QPointer<QTimer>& t : wired()) t->stop();
}

bool ShuttingDown() { return !shutdownBy().isNull(); }

void OnTimer(QTimer* timer, const QObject* context, std::function<void()> handler) {
  std::erase_if(wired(), [](const QPointer<QTimer>& t) { return t.isNull(); });
  wired().emplace_back(timer);
  // A timer started again after the shutdown is stopped at its next tick. The connection ends when
  // `context` is destroyed.
  QObject::connect(timer, &QTimer::timeout, context, [timer, handler = std::move(handler)] {
    if (ShuttingDown()) {
      timer->stop();
      return;
    }
    Trapped(handler);
  });
}

}  // namespace forms

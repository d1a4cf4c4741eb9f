#include "platform/forms/appwatch.h"

#include <QApplication>
#include <QPointer>
#include <QVarLengthArray>
#include <bitset>
#include <vector>

namespace forms::detail {

namespace appwatch_cpp {
namespace {

// The toolkit's own events are numbered below QEvent::User.
constexpr int kTypes = QEvent::User;

class ApplicationWatch : public QObject {
 public:
  // One for the application; made again with an application made again.
  static ApplicationWatch& instance() {
    static QPointer<ApplicationWatch> watch;
    if (!watch) {
      watch = new ApplicationWatch(qApp);
      qApp->installEventFilter(watch);
    }
    return *watch;
  }

  void add(QObject* watcher, std::initializer_list<QEvent::Type> types) {
    std::erase_if(watchers_, [](const Watcher& w) { return !w.watcher; });
    Watcher w{watcher, {}};
    for (QEvent::Type t : types)
      if (int(t) >= 0 && int(t) < kTypes) w.types.set(std::size_t(t));
    watchers_.insert(watchers_.begin(), std::move(w));
    heard_.reset();
    for (const Watcher& each : watchers_) heard_ |= each.types;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Most events are none of theirs: they pass at the cost of this test.
    const int type = event->type();
    return type >= 0 && type < kTypes && heard_[std::size_t(type)] && hear(watched, event);
  }

 private:
  using QObject::QObject;

  [[gnu::noinline]] bool hear(QObject* watched, QEvent* event) {
    const auto type = std::size_t(event->type());
    // The watchers as they stand now: one may add another as it acts (a
    // key pressing a button that shows the first window).
    QVarLengthArray<QPointer<QObject>, 8> hearing;
    for (const Watcher& w : watchers_)
      if (w.watcher && w.types[type]) hearing.append(w.watcher);
    for (const QPointer<QObject>& w : hearing)
      if (w && w->eventFilter(watched, event)) return true;
    return false;
  }

  struct Watcher {
    QPointer<QObject> watcher;
    std::bitset<kTypes> types;
  };
  std::vector<Watcher> watchers_;  // the last added first
  std::bitset<kTypes> heard_;      // the types any of them acts on
};

}  // namespace
}  // namespace appwatch_cpp

void WatchApplication(QObject* watcher, std::initializer_list<QEvent::Type> types) {
  if (qApp && watcher) appwatch_cpp::ApplicationWatch::instance().add(watcher, types);
}

}  // namespace forms::detail

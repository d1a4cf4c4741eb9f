#include "platform/forms/handoff.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/forms/activation.h"
#include "platform/forms/appwatch.h"
#include "platform/forms/shutdown.h"

namespace forms {

namespace handoff_cpp {
namespace {

// The control that gets the focus when `control` is given it (a list's inner view for the list).
QWidget* receiver(QWidget* control) {
  QWidget* w = control;
  for (int guard = 0; w && w->focusProxy() && guard < 16; ++guard) w = w->focusProxy();
  return w;
}

bool takesFocus(QWidget* control, const QWidget* form) {
  QWidget* c = receiver(control);
  return c && form && (c == form || form->isAncestorOf(c)) && c->isVisible() && c->isEnabled() &&
         (c->focusPolicy() & Qt::TabFocus);
}

// A button does something of its own at Space or Enter (opens a window, asks to close one).
bool isButton(const QWidget* control) { return qobject_cast<const QAbstractButton*>(control) != nullptr; }

class HandOffs : public QObject {
 public:
  static HandOffs& instance() {
    static HandOffs* h = new HandOffs();
    return *h;
  }

  // A control turned off or hidden while it held the focus, and where the
  // toolkit put the focus then.
  struct Pending {
    QPointer<QWidget> old;
    QPointer<QWidget> toolkits;
    bool wasNull = false;
    // The control she had opened a window from, given the focus back as it closed (activation.h).
    QPointer<QWidget> handedBack;
  };

  void name(QWidget* from, QWidget* to) {
    if (!from) return;
    if (!named_.contains(from))
      connect(from, &QObject::destroyed, this, [this](QObject* gone) { named_.remove(gone); });
    named_.insert(from, to);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
          watch(static_cast<QWidget*>(watched)->windowHandle());
        [[fallthrough]];
      case QEvent::EnabledChange:
        if (waiting_.to && (watched == waiting_.to || watched == receiver(waiting_.to))) completeWaiting();
        break;
      // She acts: the control she goes to is hers to choose.
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
        if (waiting_.to) waiting_ = {};
        break;
      default:
        break;
    }
    return false;
  }

 private:
  HandOffs() {
    if (!qApp) return;
    // The events eventFilter acts on.
    detail::WatchApplication(this, {QEvent::Show, QEvent::EnabledChange, QEvent::KeyPress, QEvent::MouseButtonPress});
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) watch(top->windowHandle());
  }

  // Every window's focus, also while it is not the active window: the
  // toolkit moves it on there without a word to the application.
  void watch(QWindow* window) {
    if (!window || watched_.contains(window)) return;
    watched_.insert(window, qobject_cast<QWidget*>(window->focusObject()));
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
      watched_.remove(gone);
      pending_.remove(gone);
    });
    connect(window, &QWindow::focusObjectChanged, this, [this, window](QObject* now) { moved(window, now); });
  }

  void moved(QWindow* window, QObject* nowObject) {
    QWidget* now = qobject_cast<QWidget*>(nowObject);
    const QPointer<QWidget> old = watched_.value(window);
    watched_.insert(window, now);
    // The toolkit passing the focus of a hidden control on through the
    // control around it (the entry box's grid) to the next along: all of it
    // is where the toolkit put it.
    if (const auto p = pending_.value(window); p && old && old == p->toolkits && p->old && old->isAncestorOf(p->old)) {
      p->toolkits = now;
      p->wasNull = now == nullptr;
      return;
    }
    if (!old || old == now || ShuttingDown() || (old->isEnabled() && old->isVisible())) return;
    QWidget* form = detail::FormOf(old);
    if (!form || !form->isVisible()) return;
    auto p = std::make_shared<Pending>(Pending{old, now, now == nullptr, detail::HandedBack(form)});
    pending_.insert(window, p);
    // Once the program is done with what turned the control off: it may turn
    // it on again, or put the focus where it wants it.
    QTimer::singleShot(0, this, [this, window = QPointer<QWindow>(window), p, form = QPointer<QWidget>(form)] {
      if (window && pending_.value(window) == p) pending_.remove(window);
      if (form && (p->toolkits || p->wasNull)) handOff(*p, form);
    });
  }

  // The window names where its focus goes: the nearest `from` around `control`.
  QWidget* namedFor(QWidget* control, QWidget* form) const {
    for (QWidget* w = control; w; w = w == form ? nullptr : w->parentWidget()) {
      const auto it = named_.constFind(w);
      if (it != named_.constEnd()) return it.value();
    }
    return nullptr;
  }

  void handOff(const Pending& p, QWidget* form) {
    const QPointer<QWidget>& old = p.old;
    QWidget* toolkits = p.toolkits;
    if (!form->isVisible()) return;
    QWidget* top = form->window();
    // The program has put the focus elsewhere meanwhile.
    if (top->focusWidget() != (toolkits == top ? nullptr : toolkits)) return;
    if (old && takesFocus(old, form)) {
      give(old);
      return;
    }
    QWidget* named = old ? namedFor(old, form) : nullptr;
    if (named && takesFocus(named, form)) {
      give(named);
      return;
    }
    // The program took the focus from the control she had opened a window
    // from, once the window was gone, and turned off or hid where it took
    // it: she is back where the window left her.
    if (p.handedBack && p.handedBack != old && takesFocus(p.handedBack, form)) {
      give(p.handedBack);
      return;
    }
    QWidget* to = nullptr;
    if (QWidget* before = old ? detail::UsedBefore(old) : nullptr; takesFocus(before, form) && !isButton(before))
      to = before;
    const bool toolkitsInForm = toolkits && form->isAncestorOf(toolkits);
    if (!to && toolkitsInForm && !isButton(toolkits)) to = toolkits;
    if (!to && old) to = along(old, form);
    if (!to && toolkitsInForm) to = toolkits;
    if (!to) {
      detail::FocusInside(form);
      to = top->focusWidget();
    } else if (to != toolkits) {
      give(to);
    }
    // The control the window named takes it as soon as it can.
    if (named) waiting_ = {named, form, to};
  }

  // The nearest control after `control` along its window's tab order that is
  // no button, else the nearest before it.
  static QWidget* along(QWidget* control, QWidget* form) {
    for (const bool next : {true, false}) {
      int guard = 0;
      for (QWidget* w = next ? control->nextInFocusChain() : control->previousInFocusChain();
           w && w != control && guard < 10000; w = next ? w->nextInFocusChain() : w->previousInFocusChain(), ++guard)
        if (takesFocus(w, form) && !isButton(w) && receiver(w) == w) return w;
    }
    return nullptr;
  }

  static void give(QWidget* control) { control->setFocus(Qt::OtherFocusReason); }

  void completeWaiting() {
    if (!waiting_.to || !waiting_.form || !waiting_.form->isVisible()) {
      waiting_ = {};
      return;
    }
    if (!takesFocus(waiting_.to, waiting_.form)) return;
    // Unless she or the program has moved the focus on since.
    if (waiting_.form->window()->focusWidget() == receiver(waiting_.parked)) give(waiting_.to);
    waiting_ = {};
  }

  QHash<QObject*, QPointer<QWidget>> named_;
  QHash<QObject*, QPointer<QWidget>> watched_;
  // The hand-off waiting for the program to be done, by window.
  QHash<QObject*, std::shared_ptr<Pending>> pending_;
  struct Waiting {
    QPointer<QWidget> to;
    QPointer<QWidget> form;
    QPointer<QWidget> parked;
  } waiting_;
};

}  // namespace
}  // namespace handoff_cpp

void HandFocusTo(QWidget* from, QWidget* to) { handoff_cpp::HandOffs::instance().name(from, to); }

namespace detail {

void WatchHandOffs() { handoff_cpp::HandOffs::instance(); }

}  // namespace detail

}  // namespace forms

#include "platform/forms/activation.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/shutdown.h"

namespace forms {

namespace activation_cpp {
namespace {

class ActivationWatch : public QObject {
 public:
  ActivationWatch(QWidget* window, std::function<void()> activated)
      : QObject(window), window_(window), activated_(std::move(activated)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The program going home: no window is the nurse's to come back to.
    if (watched != window_ || ShuttingDown()) return false;
    if (event->type() == QEvent::Show) {
      watchFrame();
      activated_();
    } else if (event->type() == QEvent::WindowActivate && window_->isWindow()) {
      activated_();
    }
    return false;
  }

 private:
  // Inside the main window the window is activated through its MDI frame, which it gets when first shown there.
  void watchFrame() {
    auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    if (!frame || frame == frame_ || !frame->mdiArea()) return;
    frame_ = frame;
    connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
      if (active && active == frame_ && !ShuttingDown()) activated_();
    });
  }

  QWidget* window_;
  std::function<void()> activated_;
  QPointer<QMdiSubWindow> frame_;
};

}  // namespace
}  // namespace activation_cpp

void OnActivation(QWidget* window, std::function<void()> activated) {
  new activation_cpp::ActivationWatch(window, std::move(activated));
}

// --- Where the nurse returns ------------------------------------------------------------

namespace activation_cpp {
namespace {

QMdiSubWindow* frameOf(const QWidget* window) {
  auto* frame = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
  return frame && frame->widget() == window && frame->mdiArea() ? frame : nullptr;
}

// A window a nurse works in: not a tool window, a pop-up or a tip.
bool isWorkWindow(const QWidget* window) {
  const Qt::WindowType type = window->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

bool takesFocus(const QWidget* control, const QWidget* window) {
  return control && (control == window || window->isAncestorOf(control)) && control->isVisible() &&
         control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
}

// The window `control` stands in: the window inside an MDI frame, else its top-level window.
QWidget* formOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (w->isWindow() || frameOf(w)) return w;
  return nullptr;
}

// The control of `window` that has the focus, or had it last while the window was active.
QWidget* focusedControl(QWidget* window) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == window || window->isAncestorOf(focus))) return focus;
  return window->focusWidget();
}

// The control of `window` that gets the focus back: the one that had it, else the first in the tab order.
QWidget* focusTarget(QWidget* window) {
  if (QWidget* last = window->focusWidget(); takesFocus(last, window)) return last;
  int guard = 0;
  for (QWidget* c = window->nextInFocusChain(); c && c != window && guard < 10000; c = c->nextInFocusChain(), ++guard)
    if (takesFocus(c, window)) return c;
  return window->focusPolicy() != Qt::NoFocus ? window : nullptr;
}

// Where the focus goes back to in a window: the first of these controls that still takes it.
using Controls = std::array<QPointer<QWidget>, 3>;

// Makes `window` active with the focus on one of `controls` (activation.h, Activate).
void activate(QWidget* window, const Controls& controls);

// Who opened which window, and the windows ShowModal holds open.
class Openers : public QObject {
 public:
  static Openers& instance() {
    static Openers* o = new Openers();
    return *o;
  }
  Openers() {
    // Without an application (first asked for as the program goes down, after it) there is nothing to watch.
    if (!qApp) return;
    // A window going with none after it (a message box closed, a dialog
    // hidden) says nothing of where the nurse is: the request stands until
    // the window system names the window that is active now.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
      if (!focus) return;
      requested = nullptr;
      rememberWorking(QApplication::activeWindow());
    });
    // Windows the program shows modally without ShowModal (the message box,
    // the platform's print and file dialogs) return to their opener as well;
    // the controls she uses are known wherever she uses them.
    qApp->installEventFilter(&unlisted_);
  }

  // The top-level window the program last asked to activate, until the window
  // system reports an activation: the program may show a window and close it,
  // or open another from it, before the window system has told.
  QPointer<QWidget> requested;

  // The active top-level window as far as the program has asked for it and
  // the window system has told; nullptr while none is.
  QWidget* activeWindow() const { return requested ? requested.data() : QApplication::activeWindow(); }

  // The top-level window the nurse worked in last (one shown through forms.h,
  // or the main window), while it is on screen: where she still is while no
  // window is active, between a window closing and the next one's activation.
  QWidget* lastWorking() const {
    QWidget* w = working_.data();
    return w && w->isVisible() && !w->isMinimized() ? w : nullptr;
  }

  // Also when it is the active window already: the window system may not have
  // heard yet of the window that is closing, and would activate none after it.
  void raiseAndActivate(QWidget* top) {
    top->raise();
    top->activateWindow();
    requested = top;
    rememberWorking(top);
  }

  void rememberWorking(QWidget* top) {
    if (top && (top == MainWindow() || find(top)) && isWorkWindow(top)) working_ = top;
  }

  void remember(QWidget* window, bool modal) {
    handedBack_ = {};
    Entry& e = entry(window);
    QWidget* opener = ActiveForm();
    // Shown again from within itself: it keeps the opener it had.
    if (opener && opener != window && !window->isAncestorOf(opener)) {
      e.openerKey = opener;
      e.opener = opener;
      e.controls = returnControls(opener);
    }
    if (modal) {
      e.modal = true;
      modals_.push_back(window);
    }
  }

  void modalDone(QWidget* window) {
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
      if (*it == window) {
        modals_.erase(std::next(it).base());
        break;
      }
    }
    if (Entry* e = find(window)) e->modal = false;
  }

  QWidget* innermostModal() const {
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
      if (*it && (*it)->isVisible()) return *it;
    return nullptr;
  }

  // Where the nurse goes back to as `window` closes: its opener, and the
  // control of it she opened the window from.
  struct Return {
    QWidget* window = nullptr;
    Controls controls;
  };

  Return returnOf(QWidget* window) {
    auto of = [](const Entry* e) { return e ? Return{e->opener.data(), e->controls} : Return{}; };
    Return to = of(find(window));
    for (int guard = 0; to.window && !to.window->isVisible() && guard < 64; ++guard) to = of(find(to.window));
    return to.window && to.window != window && to.window->isVisible() ? to : Return{};
  }

  // The nurse acts (a key, a click): the control she acts on is the one that
  // has the focus, or the one she pressed by its letter.
  void noteUse(QWidget* control) {
    handedBack_ = {};
    QWidget* form = formOf(control);
    if (!form) return;
    std::erase_if(used_, [](const Used& u) { return u.form.isNull(); });
    auto it = std::find_if(used_.begin(), used_.end(), [form](const Used& u) { return u.form == form; });
    if (it == used_.end()) {
      used_.push_back({form, control, nullptr});
    } else if (it->last != control) {
      it->before = it->last;
      it->last = control;
    }
  }

  // Where the focus goes back to in `opener` when a window opened from it now
  // closes, taken as the window is shown: showing it may move the opener's
  // focus on (the MDI area restoring a maximised child to bring this one
  // forward maximised hides it for a moment, and the focus goes on to its
  // next control). The control she opened it from, or where the program has
  // put the focus since she acted (the edit box after a posting). Her control
  // that has lost the focus by being disabled or hidden (a save's button
  // while it runs) had it only moved on: it gets it back once it takes it
  // again; a button still disabled then (a print that wants a new pick
  // first) hands it to the control she used before it (the list she picked
  // from).
  Controls returnControls(QWidget* opener) const {
    QWidget* focused = focusedControl(opener);
    auto in = [opener](QWidget* w) { return w && opener->isAncestorOf(w) ? w : nullptr; };
    const auto it = std::find_if(used_.begin(), used_.end(), [opener](const Used& u) { return u.form == opener; });
    QWidget* last = it == used_.end() ? nullptr : in(it->last);
    QWidget* before = it == used_.end() ? nullptr : in(it->before);
    if (!last || last == focused) return {focused, before, nullptr};
    if (!takesFocus(last, opener)) return {last, before, focused};
    return {focused, nullptr, nullptr};
  }

  QWidget* openerOf(QWidget* window) { return returnOf(window).window; }

  // The control she acted on last in `form`.
  QWidget* lastUsed(QWidget* form) const {
    const auto it = std::find_if(used_.begin(), used_.end(), [form](const Used& u) { return u.form == form; });
    return it != used_.end() ? it->last.data() : nullptr;
  }

  QWidget* usedBefore(QWidget* control) const {
    QWidget* form = formOf(control);
    const auto it = std::find_if(used_.begin(), used_.end(), [form](const Used& u) { return u.form == form; });
    return it != used_.end() && it->last == control ? it->before.data() : nullptr;
  }

  // The control of `form` that got the focus back as a window she opened
  // from it closed, while she has not acted since; nullptr otherwise.
  QWidget* handedBack(QWidget* form) const {
    return form && handedBack_.form == form ? handedBack_.control.data() : nullptr;
  }

  bool returning = true;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide || event->spontaneous() || !returning) return false;
    Entry* e = find(watched);
    if (!e || !e->window || !wasCurrent(*e)) return false;
    // Before the MDI area brings its next child forward, or the window system its next window.
    const Return back = returnOf(e->window);
    QWidget* to = back.window;
    if (!to) return false;
    activate(to, back.controls);
    // Only the control she opened the window from: where the focus went
    // back to another (hers turned off meanwhile) it has no claim to stay.
    if (QWidget* got = focusedControl(to); got && got == lastUsed(to)) handedBack_ = {to, got};
    // An MDI child that goes has the MDI area bring its next child forward
    // (maximized, when it was), whichever that is: the patient list, say,
    // and the main window becomes the active window again. Once that is done,
    // the main window's child is again the one the window of its own was
    // opened over (the chart behind the clinical assessment after its slip),
    // and the window of its own is made active once more, unless another
    // has been since.
    if (frameOf(e->window) && !frameOf(to)) {
      QTimer::singleShot(
          0, this,
          [this, window = QPointer<QWidget>(to), controls = back.controls,
           behind = QPointer<QWidget>(childBehind(to))] {
            if (QMdiSubWindow* frame = frameOf(behind); frame && frame->isVisible() && !frame->isMinimized())
              frame->mdiArea()->setActiveSubWindow(frame);
            QWidget* active = activeWindow();
            if (window && window->isVisible() && !innermostModal() && (requested == window || active == MainWindow()))
              activate(window, controls);
          });
    }
    return false;
  }

 private:
  // The child of the main window that `window` (a window of its own) was
  // opened over: the first of its openers that stands in the MDI area.
  QWidget* childBehind(QWidget* window) {
    QWidget* w = openerOf(window);
    for (int guard = 0; w && guard < 64; ++guard, w = openerOf(w))
      if (frameOf(w)) return w;
    return nullptr;
  }

  struct Entry {
    QWidget* key;
    QPointer<QWidget> window;
    // The opener's address stays to tell who opened whom after the opener is gone.
    QWidget* openerKey = nullptr;
    QPointer<QWidget> opener;
    // The controls of the opener the focus goes back to (returnControls).
    Controls controls;
    bool modal = false;
  };

  Entry* find(const QObject* window) {
    for (Entry& e : entries_)
      if (e.key == window) return &e;
    return nullptr;
  }

  // Sees every window shown: a modal top-level one shown other than through
  // ShowModal gets as its opener the window the nurse is in. And sees her
  // keys and clicks, to know the controls she acts on.
  class Unlisted : public QObject {
   public:
    explicit Unlisted(Openers& openers) : openers_(openers) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
          openers_.noteUse(QApplication::focusWidget());
          return false;
        case QEvent::Show:
          break;
        default:
          return false;
      }
      if (!watched->isWidgetType()) return false;
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow() && window->isModal() && isWorkWindow(window) && !openers_.find(window))
        openers_.remember(window, true);
      return false;
    }

   private:
    Openers& openers_;
  };

  Entry& entry(QWidget* window) {
    if (Entry* e = find(window)) return *e;
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this](QObject* o) { forget(o); });
    entries_.push_back(Entry{window, window, nullptr, nullptr, {}, false});
    return entries_.back();
  }

  // The windows it opened return to its own opener from now on.
  void forget(QObject* window) {
    const Entry* gone = find(window);
    if (!gone) return;
    const Entry was = *gone;
    for (Entry& e : entries_) {
      if (e.openerKey != window) continue;
      e.openerKey = was.openerKey;
      e.opener = was.opener;
      e.controls = was.controls;
    }
    std::erase_if(entries_, [window](const Entry& e) { return e.key == window; });
    std::erase_if(modals_, [](const QPointer<QWidget>& m) { return m.isNull(); });
  }

  // The nurse was in the window as it went: a modal window always; an MDI
  // child that is the main window's active child, hidden by itself (not with
  // the main window around it, nor minimised); a top-level window that is
  // active (or nothing is, as before the window system has told).
  bool wasCurrent(const Entry& e) const {
    if (e.modal) return true;
    QWidget* active = activeWindow();
    if (QMdiSubWindow* frame = frameOf(e.window)) {
      return frame->mdiArea()->activeSubWindow() == frame && frame->isVisible() && !frame->isMinimized() &&
             frame->window()->isVisible() && (!active || active == frame->window());
    }
    return e.window->isWindow() && !e.window->isMinimized() && (!active || active == e.window);
  }

  // The last two controls she acted on in a window.
  struct Used {
    QPointer<QWidget> form;
    QPointer<QWidget> last;
    QPointer<QWidget> before;
  };

  std::vector<Entry> entries_;
  std::vector<QPointer<QWidget>> modals_;
  std::vector<Used> used_;
  // The last hand-back: the window returned to and the control of it that got the focus.
  struct HandedBack {
    QPointer<QWidget> form;
    QPointer<QWidget> control;
  } handedBack_;
  QPointer<QWidget> working_;
  Unlisted unlisted_{*this};
};

void activate(QWidget* window, const Controls& controls) {
  if (!window) return;
  Openers& openers = Openers::instance();
  if (QMdiSubWindow* frame = frameOf(window)) {
    frame->mdiArea()->setActiveSubWindow(frame);
    openers.raiseAndActivate(frame->window());
  } else {
    openers.raiseAndActivate(window);
  }
  // The control she opened the window from, where it still takes the focus;
  // an MDI frame brought forward gives it to the one it had last, which may be
  // one the focus was only moved on to meanwhile.
  const auto control = std::find_if(controls.begin(), controls.end(),
                                    [window](const QPointer<QWidget>& c) { return takesFocus(c, window); });
  if (control == controls.end())
    detail::FocusInside(window);
  else if (QApplication::focusWidget() != *control)
    (*control)->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace
}  // namespace activation_cpp

QWidget* ActiveForm() {
  activation_cpp::Openers& openers = activation_cpp::Openers::instance();
  if (QWidget* modal = openers.innermostModal()) return modal;
  QMdiArea* area = MdiArea();
  QWidget* main = area ? area->window() : MainWindow();
  QWidget* active = openers.activeWindow();
  // No window active (one has just gone and the next has not been told of):
  // she is still in the window she worked in, not in the main window's child.
  if (!active || !active->isVisible()) active = openers.lastWorking();
  if (active && active != main && activation_cpp::isWorkWindow(active)) return active;
  if (area && (!active || active == main)) {
    if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->widget() && sub->isVisible()) return sub->widget();
  }
  return main && main->isVisible() ? main : nullptr;
}

QWidget* Opener(QWidget* window) { return activation_cpp::Openers::instance().openerOf(window); }

void Activate(QWidget* window) { activation_cpp::activate(window, {}); }

namespace detail {

void RememberOpener(QWidget* window, bool modal) {
  if (window) activation_cpp::Openers::instance().remember(window, modal);
}

void ModalDone(QWidget* window) { activation_cpp::Openers::instance().modalDone(window); }

void SetReturning(bool on) { activation_cpp::Openers::instance().returning = on; }

void ActivationRequested(QWidget* window) {
  activation_cpp::Openers& openers = activation_cpp::Openers::instance();
  openers.requested = window;
  openers.rememberWorking(window);
}

void ShownInMainWindow(QWidget* window) {
  activation_cpp::Openers& openers = activation_cpp::Openers::instance();
  // Shown from a window of its own (the clinical assessment's slip), the main
  // window comes forward with it; a modal window open keeps the front.
  QWidget* main = window->window();
  if (!openers.innermostModal() && main->isVisible() && openers.activeWindow() != main) openers.raiseAndActivate(main);
  FocusInside(window);
}

void FocusInside(QWidget* window) {
  QWidget* now = QApplication::focusWidget();
  if (now && (now == window || window->isAncestorOf(now))) return;
  if (QWidget* to = activation_cpp::focusTarget(window)) to->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* FormOf(QWidget* control) { return activation_cpp::formOf(control); }

QMdiSubWindow* FrameOf(const QWidget* window) { return activation_cpp::frameOf(window); }

QWidget* UsedBefore(QWidget* control) { return activation_cpp::Openers::instance().usedBefore(control); }

QWidget* HandedBack(QWidget* form) { return activation_cpp::Openers::instance().handedBack(form); }

void NoteUse(QWidget* control) {
  if (control) activation_cpp::Openers::instance().noteUse(control);
}

}  // namespace detail

}  // namespace forms

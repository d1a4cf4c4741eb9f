#include "platform/forms/switching.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <vector>

#include "platform/forms/activation.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/shutdown.h"

namespace forms {

namespace switching_cpp {
namespace {

constexpr char kWatched[] = "rrsSwitchingWatched";
constexpr char kMaximisedBefore[] = "rrsMaximisedBeforeMinimised";
constexpr char kHidden[] = "rrsHiddenInFrame";

QMdiSubWindow* frameOf(const QWidget* window) { return detail::FrameOf(window); }

// The window inside an MDI frame that `control` stands in; nullptr outside the MDI area.
QWidget* childOf(QWidget* control) {
  QWidget* window = detail::FormOf(control);
  return frameOf(window) ? window : nullptr;
}

// The control she left in each window inside the main window, and what
// brings the nurse there when she goes from one window to another.
class Switching : public QObject {
 public:
  static Switching& instance() {
    static Switching* s = new Switching();
    return *s;
  }

  void watch(QMdiSubWindow* frame) {
    if (frame->property(kWatched).toBool()) return;
    frame->setProperty(kWatched, true);
    // Ahead of the MDI area's own keys (a main window made again makes a new
    // area, whose keys would come first): Ctrl let go is seen before the
    // area switches on it.
    if (area_ != frame->mdiArea()) {
      area_ = frame->mdiArea();
      qApp->installEventFilter(this);
    }
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this, frame = QPointer<QMdiSubWindow>(frame)](Qt::WindowStates was, Qt::WindowStates now) {
              if (!frame) return;
              // The size it comes back in: the one it had last.
              if (!(now & Qt::WindowMinimized)) {
                frame->setProperty(kMaximisedBefore, bool(now & Qt::WindowMaximized));
                // Restored or maximised: the frame hid its window meanwhile,
                // which moved her focus on (to Save); it goes back where she
                // left it as the size began to change.
                if (!(was & Qt::WindowMinimized) && frame->widget() && frame->mdiArea()->activeSubWindow() == frame)
                  focusWhereSheLeft(frame->widget(), resizing_);
                return;
              }
              if (was & Qt::WindowMinimized) return;
              frame->setProperty(kMaximisedBefore, bool(was & Qt::WindowMaximized));
              // Once the MDI area is done minimising it (it keeps the icon active).
              QTimer::singleShot(0, this, [this, frame, left = left_] { leaveMinimised(frame, left); });
            });
  }

  // Where she left each window, as it stands now (before a window is brought forward).
  struct Left {
    QPointer<QWidget> window;
    QPointer<QWidget> control;
  };
  std::vector<Left> left() const { return left_; }

  // The focus on the control she left in `window`, as `left` tells it: the
  // MDI area bringing a window forward moves its focus on (Ctrl+Tab: to the
  // control after it), or where it hid the window meanwhile, left it on
  // another.
  static void focusWhereSheLeft(QWidget* window, const std::vector<Left>& left) {
    const auto it = std::find_if(left.begin(), left.end(), [window](const Left& l) { return l.window == window; });
    QWidget* control = it == left.end() ? nullptr : it->control.data();
    if (control && window->isAncestorOf(control) && control->isVisible() && control->isEnabled() &&
        (control->focusPolicy() & Qt::TabFocus) && QApplication::focusWidget() != control)
      control->setFocus(Qt::ActiveWindowFocusReason);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    // A size asked of a frame (its title bar's buttons, showNormal,
    // showMaximized): where she is in each window before the frame hides
    // its window to take the new size.
    if (event->type() == QEvent::WindowStateChange && qobject_cast<QMdiSubWindow*>(watched) &&
        watched->property(kWatched).toBool() && !static_cast<QWindowStateChangeEvent*>(event)->isOverride()) {
      resizing_ = left_;
      return false;
    }
    // Hidden (minimised, or by the MDI area as another comes forward
    // maximised) with the focus in it: that control is where she left it.
    // Once: hiding the frame hides the window, then the frame hides the
    // window itself, by which time the focus has moved on.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      if (event->spontaneous() || !frameOf(window)) return false;
      const bool hiddenAlready = window->property(kHidden).toBool();
      window->setProperty(kHidden, event->type() == QEvent::Hide);
      QWidget* focus = QApplication::focusWidget();
      if (event->type() == QEvent::Hide && !hiddenAlready && focus && window->isAncestorOf(focus))
        remember(window, focus);
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    QMdiArea* area = MdiArea();
    if (!area || !area->isAncestorOf(receiver)) return false;
    // The MDI area goes to the window it picked as Ctrl is let go.
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Control) {
      // Once: the key climbs from the control to its parents.
      if (switching_) return false;
      switching_ = true;
      QTimer::singleShot(0, this,
                         [this, area = QPointer<QMdiArea>(area),
                          before = QPointer<QMdiSubWindow>(area->activeSubWindow()), left = left_] {
                           switching_ = false;
                           QMdiSubWindow* now = area ? area->activeSubWindow() : nullptr;
                           if (now && now != before && now->widget()) focusWhereSheLeft(now->widget(), left);
                         });
      return false;
    }
    // Ctrl+F6 is the platform's other key for Ctrl+Tab, which the MDI area takes.
    if (key->key() != Qt::Key_F6 || !IsWindowSwitchKey(*key)) return false;
    const bool back = key->modifiers() & Qt::ShiftModifier;
    QKeyEvent tab(key->type(), back ? Qt::Key_Backtab : Qt::Key_Tab, key->modifiers(), QString(), key->isAutoRepeat());
    QCoreApplication::sendEvent(receiver, &tab);
    return true;
  }

 private:
  Switching() {
    if (!qApp) return;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focused(now); });
  }

  // The focus on a control of a window inside the main window. Not where
  // the MDI area moves it as it hides the window (the control is not on show).
  void focused(QWidget* control) {
    QWidget* window = childOf(control);
    QMdiSubWindow* frame = frameOf(window);
    if (frame && control->isVisible() && !frame->isMinimized()) remember(window, control);
  }

  void remember(QWidget* window, QWidget* control) {
    std::erase_if(left_, [window](const Left& l) { return !l.window || l.window == window; });
    left_.push_back({window, control});
  }

  // She minimised the window she worked in: the window behind it comes
  // forward, as the platform's MDI area brings it.
  void leaveMinimised(const QPointer<QMdiSubWindow>& frame, const std::vector<Left>& left) {
    if (!frame || !frame->isMinimized() || ShuttingDown()) return;
    QMdiArea* area = frame->mdiArea();
    // Not when she is elsewhere by now: a dialog, or a window of its own the program has shown meanwhile.
    QWidget* at = ActiveForm();
    if (!area || area->activeSubWindow() != frame || QApplication::activeModalWidget() || !at ||
        at->window() != frame->window())
      return;
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    const auto behind = std::find_if(history.crbegin(), history.crend(), [&frame](QMdiSubWindow* w) {
      return w != frame && w->widget() && w->isVisible() && !w->isMinimized();
    });
    if (behind == history.crend()) return;
    Activate((*behind)->widget());
    focusWhereSheLeft((*behind)->widget(), left);
  }

  std::vector<Left> left_;
  std::vector<Left> resizing_;  // left_ as a frame was last asked for another size
  QPointer<QMdiArea> area_;
  bool switching_ = false;
};

// Once the frame is done bringing `window` back (restoring it, it gives the
// focus to a control of its own choice; maximised at once as it restores,
// it comes back in its normal size): maximised again when `maximised`, and
// the focus on the control she left there as `left` tells it.
void settleBack(QWidget* window, bool maximised, const std::vector<Switching::Left>& left) {
  QTimer::singleShot(0, window, [window, maximised, left] {
    QMdiSubWindow* frame = frameOf(window);
    if (!frame || !frame->isVisible() || frame->isMinimized()) return;
    if (maximised) frame->showMaximized();
    if (frame->mdiArea()->activeSubWindow() == frame) Switching::focusWhereSheLeft(window, left);
  });
}

// A minimised frame restored, maximised again when it was.
void restoreMinimised(QMdiSubWindow* frame) {
  if (!frame || !frame->isMinimized() || !frame->widget()) return;
  const bool maximised = frame->property(kMaximisedBefore).toBool();
  const auto left = Switching::instance().left();
  frame->showNormal();
  settleBack(frame->widget(), maximised, left);
}

}  // namespace
}  // namespace switching_cpp

void BringBack(QWidget* window) {
  if (!window) return;
  QMdiSubWindow* frame = switching_cpp::frameOf(window);
  const bool minimised = frame && frame->isMinimized();
  const auto left = switching_cpp::Switching::instance().left();
  switching_cpp::restoreMinimised(frame);
  Activate(window);
  if (frame && !minimised) switching_cpp::settleBack(window, false, left);
}

namespace detail {

void WatchSwitching(QMdiSubWindow* frame) {
  if (frame) switching_cpp::Switching::instance().watch(frame);
}

ShowingAgain::ShowingAgain(QMdiSubWindow* frame) {
  if (!frame || !frame->isVisible() || !frame->widget()) return;
  if (frame->isMinimized()) {
    switching_cpp::restoreMinimised(frame);
    return;
  }
  window_ = frame->widget();
  for (const switching_cpp::Switching::Left& l : switching_cpp::Switching::instance().left())
    if (l.window == window_) control_ = l.control;
}

void ShowingAgain::focusWhereSheLeft() const {
  if (window_ && control_) switching_cpp::Switching::focusWhereSheLeft(window_, {{window_, control_}});
}

}  // namespace detail

}  // namespace forms

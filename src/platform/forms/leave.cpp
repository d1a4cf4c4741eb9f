#include "platform/forms/leave.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "platform/forms/trap.h"

namespace forms {

namespace leave_cpp {
namespace {

const char* const kWayOut = "wayOut";

// Tab, Shift+Tab, a click, an access key: the nurse moving the focus herself.
// A window closing or another coming over it moves the focus with the
// activation; the program's own setFocus gives no reason of hers.
bool ByTheNurse(const QEvent* event) {
  switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      return false;
  }
}

class LeaveCheck : public QObject {
 public:
  LeaveCheck(QWidget* box, QObject* context, std::function<bool()> check)
      : QObject(box), box_(box), context_(context), check_(std::move(check)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!box_ || !context_) return false;
    if (watched == box_ && event->type() == QEvent::Hide) {
      // The box put away (its window closed): a check put off goes with it.
      putOff(nullptr);
      return false;
    }
    if (event->type() != QEvent::FocusOut || running_ || !ByTheNurse(event)) return false;
    if (watched != box_ && watched != wayOut_) return false;
    // Where the focus is going, as the window holds it. A message box the
    // check shows takes the application's focus; under a window manager the
    // window gets it back only later, when it is made active again, and then
    // gives it to its own focus widget. So the window's, not the
    // application's, tells whether the check sent the focus elsewhere itself
    // (to the box it wants filled), which is obeyed.
    const QPointer<QWidget> going = box_->window()->focusWidget();
    if (going == box_) {
      // Back in the box from a way out: it is checked when she leaves it again.
      putOff(nullptr);
      return false;
    }
    if (going && IsWayOut(going)) {
      // Leaving the window: nothing to check, unless she goes on from there.
      putOff(going);
      return false;
    }
    putOff(nullptr);
    if (passes(going)) return false;
    // The box never lost the focus for good: its own focus-out handling
    // (dropping the selection, hiding its cursor) must not run after it has
    // the focus back. A way out left for another control keeps its own.
    return watched == box_;
  }

 private:
  // Runs the check for the focus going to `going`; false when it failed and
  // the box has the focus back.
  bool passes(const QPointer<QWidget>& going) {
    running_ = true;
    bool passed = false;
    Trapped([&] { passed = check_(); });
    running_ = false;
    if (passed || !box_ || !box_->isEnabled() || !box_->isVisible()) return true;
    const QWidget* now = box_->window()->focusWidget();
    if (now != going && now != box_) return true;
    // At once in an active window, else when the window is active again.
    box_->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box_.data())) line->selectAll();
    return false;
  }

  // The way out the box was left for, watched until the focus leaves it: the
  // check waits there. None: no check waits.
  void putOff(QWidget* wayOut) {
    if (wayOut_ == wayOut) return;
    if (wayOut_) wayOut_->removeEventFilter(this);
    wayOut_ = wayOut;
    if (wayOut_) wayOut_->installEventFilter(this);
  }

  QPointer<QWidget> box_;
  QPointer<QObject> context_;
  std::function<bool()> check_;
  QPointer<QWidget> wayOut_;
  bool running_ = false;
};

}  // namespace
}  // namespace leave_cpp

void OnLeave(QWidget* box, QObject* context, std::function<bool()> check) {
  new leave_cpp::LeaveCheck(box, context, std::move(check));
}

void WayOut(QWidget* control) { control->setProperty(leave_cpp::kWayOut, true); }

bool IsWayOut(const QWidget* control) { return control && control->property(leave_cpp::kWayOut).toBool(); }

}  // namespace forms

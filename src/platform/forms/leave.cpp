#include "platform/forms/leave.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "platform/forms/trap.h"

namespace forms {

namespace leave_cpp {
namespace {

class LeaveCheck : public QObject {
 public:
  LeaveCheck(QWidget* box, QObject* context, std::function<bool()> check)
      : QObject(box), box_(box), context_(context), check_(std::move(check)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::FocusOut || running_ || !context_) return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::MouseFocusReason:
      case Qt::ShortcutFocusReason:
        break;
      default:
        return false;
    }
    // Where the focus is going, as the window holds it. A message box the
    // check shows takes the application's focus; under a window manager the
    // window gets it back only later, when it is made active again, and then
    // gives it to its own focus widget. So the window's, not the
    // application's, tells whether the check sent the focus elsewhere itself
    // (to the box it wants filled), which is obeyed.
    QWidget* const window = box_->window();
    const QPointer<QWidget> going = window->focusWidget();
    running_ = true;
    bool passed = false;
    Trapped([&] { passed = check_(); });
    running_ = false;
    if (passed || !box_ || !box_->isEnabled() || !box_->isVisible()) return false;
    const QWidget* now = box_->window()->focusWidget();
    if (now != going && now != box_) return false;
    // At once in an active window, else when the window is active again.
    box_->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box_.data())) line->selectAll();
    // The box never lost the focus for good: its own focus-out handling
    // (dropping the selection, hiding its cursor) must not run after it has
    // the focus back.
    return true;
  }

 private:
  QPointer<QWidget> box_;
  QPointer<QObject> context_;
  std::function<bool()> check_;
  bool running_ = false;
};

}  // namespace
}  // namespace leave_cpp

void OnLeave(QWidget* box, QObject* context, std::function<bool()> check) {
  new leave_cpp::LeaveCheck(box, context, std::move(check));
}

}  // namespace forms

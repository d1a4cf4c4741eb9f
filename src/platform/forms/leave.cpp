#include "platform/forms/leave.h"

#include <QApplication>
#include <QFocusEvent>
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
    // Where the focus is going; a check that sends it elsewhere itself (to the box it wants filled) is obeyed.
    const QPointer<QWidget> going = QApplication::focusWidget();
    running_ = true;
    bool passed = false;
    Trapped([&] { passed = check_(); });
    running_ = false;
    if (!passed && box_ && box_->isEnabled() && box_->isVisible() && QApplication::focusWidget() == going)
      box_->setFocus();
    return false;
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

#include "platform/forms/activation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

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
    if (watched != window_) return false;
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
      if (active && active == frame_) activated_();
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

}  // namespace forms

#pragma once
// Labels and pictures that act as buttons: the mouse on a watched control as
// the events MouseDown, MouseUp, Click (a release over the control) and
// MouseMove, each handler trapped and given the control's index. Watched with
// the keys too, the control is also a stop of Tab: Enter or Space on it is a
// click, and the focus coming to it is a mouse moving over it (so it shows as
// the hovered one does). A control shows hovered only while the mouse is on
// it or it has the focus: when the mouse leaves one, or the focus does, the
// control that keeps the focus shows hovered again (MouseMove with its
// index), or none does (onRest).
//
//   auto* mouse = new forms::LabelMouse(this);
//   mouse->onClick = [this](int Index) { lblExit_Click(Index); };
//   mouse->onMove = [this](int Index) { lblExit_MouseMove(Index); };
//   mouse->onRest = [this] { lblExit_MouseMove(-1); };   // no picture lit
//   mouse->watch(lblExit(0), 0);

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/forms/trap.h"

namespace forms {

class LabelMouse : public QObject {
 public:
  explicit LabelMouse(QObject* parent) : QObject(parent) {}

  std::function<void(int)> onDown, onUp, onClick, onMove;
  // Neither the mouse nor the focus is on a watched control any more.
  std::function<void()> onRest;

  // Watches `control` as element `index`; a moving mouse is heard without a
  // button pressed too.
  void watch(QWidget* control, int index) {
    indexes_[control] = index;
    control->installEventFilter(this);
    if (onMove) control->setMouseTracking(true);
  }
  void watchWithKeys(QWidget* control, int index) {
    watch(control, index);
    control->setFocusPolicy(Qt::StrongFocus);
    keyed_[control] = true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto it = indexes_.find(watched);
    if (it == indexes_.end()) return false;
    const int index = it->second;
    auto run = [index](const std::function<void(int)>& handler) {
      if (handler) forms::Trapped([&] { handler(index); });
    };
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        run(onDown);
        return true;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        const bool over = static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        run(onUp);
        if (over) run(onClick);
        return true;
      }
      case QEvent::MouseMove:
        run(onMove);
        return false;
      case QEvent::FocusIn:
        if (keyed_.count(watched)) run(onMove);
        return false;
      case QEvent::FocusOut:
        if (keyed_.count(watched)) settle();
        return false;
      case QEvent::Leave:
        settle();
        return false;
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!keyed_.count(watched) || !press || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        run(onClick);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The mouse or the focus left a watched control: unless the mouse is on
  // another (which shows itself hovered as it moves), the one with the
  // focus shows hovered, or none.
  void settle() {
    for (const auto& [control, index] : indexes_)
      if (static_cast<QWidget*>(control)->underMouse()) return;
    for (const auto& [control, keyed] : keyed_) {
      if (!static_cast<QWidget*>(control)->hasFocus()) continue;
      if (onMove) forms::Trapped([&] { onMove(indexes_.at(control)); });
      return;
    }
    if (onRest) forms::Trapped([&] { onRest(); });
  }

  std::map<QObject*, int> indexes_;
  std::map<QObject*, bool> keyed_;
};

}  // namespace forms

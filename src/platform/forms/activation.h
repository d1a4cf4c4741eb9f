#pragma once
// What a window does each time the nurse comes back to it (its Activate
// handler): run when the window is shown and whenever it becomes the active
// window again, a top-level window by its own activation, an MDI child by its
// frame's activation in the MDI area.
//
//   forms::OnActivation(this, [this] { Form_Activate(); });
//
// The handler is called as it stands: a handler that may fail traps its own errors.

#include <functional>

class QWidget;

namespace forms {

void OnActivation(QWidget* window, std::function<void()> activated);

}  // namespace forms

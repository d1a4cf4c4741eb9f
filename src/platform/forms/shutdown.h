#pragma once
// The program going home. The main window begins the shutdown before it lets
// go of anything:
//
//   forms::BeginShutdown(*this);
//
// From then on, for as long as that window lasts, every timer wired through
// OnTimer is stopped and runs its handler no more (a tick already due, or the
// timer started again, does nothing), and no window's activation handler
// (activation.h) runs: the windows go one by one, and none is the nurse's to
// come back to. So no timer reaches the server once the shutdown has let go
// of the connection, and none opens a window or shows a box meanwhile.
//
// Every timer that reaches the server, opens a window or shows a box is wired so:
//
//   forms::OnTimer(Timer1, this, [this] { Timer1_Timer(); });   // trapped, as forms::On runs a handler

#include <functional>

class QObject;
class QTimer;

namespace forms {

// `by` (the main window) begins the shutdown; it is over when `by` is gone.
void BeginShutdown(QObject& by);
bool ShuttingDown();

// Runs `handler` (trapped) at each tick of `timer`, in `context`, until the shutdown begins.
void OnTimer(QTimer* timer, const QObject* context, std::function<void()> handler);

}  // namespace forms

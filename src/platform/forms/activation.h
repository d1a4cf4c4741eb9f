#pragma once
// What a window does each time the nurse comes back to it (its Activate
// handler): run when the window is shown and whenever it becomes the active
// window again, a top-level window by its own activation, an MDI child by its
// frame's activation in the MDI area.
//
//   forms::OnActivation(this, [this] { Form_Activate(); });
//
// The handler is called as it stands: a handler that may fail traps its own errors.
// None is called once the program's shutdown has begun (shutdown.h).
//
// And where she comes back to. Every window shown through forms.h
// (ShowMdiChild, ShowModeless, ShowModal) remembers the window she was working
// in when it was shown: its opener. When she closes it (Esc, its close box,
// its own button), or it closes or hides itself while she is in it, the
// opener becomes the active window again: the chart after Post Charges, Post
// Charges after the slip's viewer. The focus goes back to the control she
// opened it from (Print Vital Signs, the list of station reports she
// double-clicked; a button she clicked, pressed with Enter or by its letter),
// or to where the program put the focus before the window showed (the edit
// box after a posting). Her control that had lost the focus
// only by being disabled or hidden meanwhile (a save's button while the save
// runs) gets it back once it takes it again; one still disabled (a print that
// wants a new pick first) hands it to the control she used before it in that
// window (the list she picked from), else to where the focus was as the
// window showed. The control she opened it from keeps it while the program
// puts her window right after the window: a control it gives the focus to
// and then hides or turns off before she acts again (the entry box laid over
// the grid's last line after the package list, hidden again) hands it back
// to hers (handoff.h). An opener that is gone or hidden by then hands on to
// its own opener, with the control she opened that one from.
// A window of its own opened from a child of the main window (the clinical
// assessment from the chart) keeps that child as the main window's active
// child behind it, whatever its own windows do there: its slip, shown in the
// main window and closed, leaves the chart behind it, not the patient list.
// A window closed while she works elsewhere (the program unloading it, the
// shutdown) leaves the active window as it is, and a minimised one returns nothing.
// A modal window the program shows other than through ShowModal (a message
// box, the platform's print dialog) returns to where it was opened the same
// way, and while no window is active, between one window going and the next
// one's activation, she is still in the window she worked in last.

#include <functional>

class QMdiSubWindow;
class QWidget;

namespace forms {

void OnActivation(QWidget* window, std::function<void()> activated);

// The window the nurse works in: the innermost window shown by ShowModal, else
// the active top-level window, else the main window's active MDI child, else
// the main window. The window inside an MDI frame, not the frame.
QWidget* ActiveForm();
// The window `window` returns to as it closes (following gone or hidden openers on); nullptr for none.
QWidget* Opener(QWidget* window);
// Makes `window` the active window with the focus in it (on the control that
// last had it, else on the first that takes it): an MDI child as the main
// window's active child, a top-level window by itself.
void Activate(QWidget* window);

namespace detail {
// For forms.cpp: `window` is being shown (modal: by ShowModal); its opener is the active form now.
void RememberOpener(QWidget* window, bool modal);
// For forms.cpp: ShowModal's window has returned.
void ModalDone(QWidget* window);
// While false (UnloadAllForms) closing windows return nowhere.
void SetReturning(bool on);
// For forms.cpp: the top-level `window` was asked to become the active window.
void ActivationRequested(QWidget* window);
// For forms.cpp: the MDI child `window` was shown: the main window comes
// forward with it (unless a modal window is open), the focus goes inside it.
void ShownInMainWindow(QWidget* window);
// Gives `window` the focus unless a control of it has it already: the control
// that last had it, else the first in the tab order that takes it.
void FocusInside(QWidget* window);
// For handoff.cpp, switching.cpp and accesskeys.cpp: the window `control`
// stands in (the window inside an MDI frame, else its top-level window).
QWidget* FormOf(QWidget* control);
// For switching.cpp: the MDI frame that holds `window`; nullptr for a window outside the MDI area.
QMdiSubWindow* FrameOf(const QWidget* window);
// For accesskeys.cpp: she used `control` (a button she pressed, a tab strip
// she turned, by its letter), as she uses the control she clicks or types a
// key in.
void NoteUse(QWidget* control);
// For handoff.cpp: the control she acted on before `control` in its window,
// while `control` is the one she acted on last there; nullptr otherwise.
QWidget* UsedBefore(QWidget* control);
// For handoff.cpp: the control of the window `form` that got the focus back
// as a window she had opened from it closed, while she has not acted since
// (a key, a click) nor opened another window; nullptr otherwise.
QWidget* HandedBack(QWidget* form);
}  // namespace detail

}  // namespace forms

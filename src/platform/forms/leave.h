#pragma once
// The check a box runs when the nurse moves the focus away from it: Tab or
// Shift+Tab, a click on another control of the window, an access key. A
// check that fails keeps the focus in the box (a line edit's text selected,
// so what she types next replaces it), also when a message box of the check
// took the window's activation and the window manager gives it back only
// after the check; a check that moves the focus to another box itself is
// obeyed.
//
//   forms::OnLeave(txtCode, this, [this] { return CheckDoctorCode(); });
//   forms::WayOut(cmdCancel);
//
// The check is for where she is going next, inside the window. A box left
// for one of the window's ways out (its Cancel, Close or Exit button, marked
// with WayOut) is not checked: she is leaving the window, and what the box
// holds goes with it. Should she go on from the way out to another control of
// the window instead, the box's check runs then, as if she had left the box
// for that control; back in the box, it runs when she leaves the box again.
//
// A window that closes (its close box, Esc, close(), Unload) takes the focus
// with its activation, as does another window (a message box, a picker) that
// comes over it; moves the program makes itself (setFocus) are no leaving
// either. None of these runs a check. An error in the check is reported as a
// handler's error is (trap.h), and the focus stays.

#include <QObject>
#include <functional>

class QWidget;

namespace forms {

void OnLeave(QWidget* box, QObject* context, std::function<bool()> check);

// Marks `control` as a way out of its window: leaving a box for it runs no check.
void WayOut(QWidget* control);
bool IsWayOut(const QWidget* control);

}  // namespace forms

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
//
// Moves the program makes itself (setFocus) and the window losing the focus
// to another window (a message box, a picker) run nothing. An error in the
// check is reported as a handler's error is (trap.h), and the focus stays.

#include <QObject>
#include <functional>

class QWidget;

namespace forms {

void OnLeave(QWidget* box, QObject* context, std::function<bool()> check);

}  // namespace forms

#pragma once
// The discharge windows the main window opens: the notice list and the
// clearance of the chosen notice (the main window's notice openers), and the
// stay log (its "Patient Stay Entry" item). The program's start calls
// RegisterWindows() before the main window loads; a test calls it too.

#include <QString>

#include "shell/dischargewindows.h"

namespace discharge {

// Supplies the openers of shell::DischargeWindows() and shell::MenuWindows().RRStay.
void RegisterWindows();

// The openers themselves: each shows its window modally and unloads it after.
shell::DischargeNoticeChoice ShowDischargeNotice();
void ShowClearPatient(const QString& idNum);
void ShowRRStay(const QString& idNum, const QString& heading);

}  // namespace discharge

#pragma once
// The discharge windows the main window opens: the notice list and the
// clearance of the chosen notice (the main window's notice openers), the list
// of patients ready for discharge (its discharge button and "genie"), the
// stay log (its "Patient Stay Entry" item) and the maintained rooms (its
// "Maintained Room" menu); and the windows the chart opens for its patient:
// the discharge order, the room transfer, the diet change and the
// hemodialysis notification. The program's start calls RegisterWindows()
// before the main window loads; a test calls it too.

#include <QString>

#include "core/mainwindows.h"

namespace discharge {

// Sets the main window's keys of these windows (core/mainwindows.h) and the
// chart's of frmHBPS, frmDischargeMenu, frmPostDiet and
// frmNotificationforHemodialysis (chart/windows.h).
void RegisterWindows();

// The openers themselves: each shows its window modally and unloads it after.
core::DischargeNoticeChoice ShowDischargeNotice();
void ShowClearPatient(const QString& idNum);
void ShowRRStay(const QString& idNum, const QString& heading);
void ShowDischargeComm();

}  // namespace discharge

#pragma once
// What the main window's menu items and toolbar menus do: the station reports
// (each collects its values from the shared state, asks for a date range where
// it needs one, prepares its data on the server where it must, then opens its
// template and shows it in the report viewer), the charge slip setting, the
// user settings, the patient inquiries, the receivable update and the
// maintained-room changes.
//
//   shell::WireMainMenus(mainWindow);   // once, after the menus and toolbar exist
//
// The items are found by objectName, so any main window that carries them
// (mdiOrMenu, or a test's own) can be wired.

#include <QString>
#include <functional>

class QMainWindow;

namespace shell {

// The windows of other subsystems that menu items open are opened through
// their keys in core/mainwindows.h. An item whose key is not set when the main
// window is wired stays on the menu, disabled.

// Connects every menu item and toolbar menu entry that the main window carries
// to its handler below and disables the items whose window is not built yet.
// A second call on the same window changes nothing.
void WireMainMenus(QMainWindow& main);

// The handlers, as the menu items and the toolbar's report menu run them. None
// lets an error out: a failure is reported through ShowErrorMessage.
namespace menus {

void mnuAudit_Click();
void mnuMonthly_Click();
void mnuDiet_Click();
void mnuCensus_Click();
void mnuDischarge_Click();
void mnuDetailed_Click();
void mnuSummary_Click();
void mnuLedger_Click();
void mnuStayLogbook_Click();
void mnuDischargeNoticeStatus_Click();
void mnuRS_Click();

void mnuChargeSlip_Click();
void mnuUser_Click();
void mnuStayEntry_Click();
void mnuInfo_Click();
// Disables the main window's patient items before the receivable window opens.
void mnuRecvbles_Click(QMainWindow& main);
void mnuChange_Click();
void mnuCancel_Click();

}  // namespace menus

}  // namespace shell

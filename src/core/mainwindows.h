#pragma once
// The windows of the features that the main window (shell/mdiOrMenu) opens
// from its menus, its discharge watch and its notice list, and what a feature
// asks of the main window in return. The main window sits above the features
// and no feature includes it, so the keys of the program's opener registry
// (platform/forms/openers.h) that the two share are declared here, below
// both. The feature that builds a window sets its key at start-up, from its
// own RegisterWindows:
//
//   forms::Set(core::mainwindows::frmRecievable, &OpenRecievable);
//
// and the main window opens it:
//
//   forms::Open(core::mainwindows::frmRecievable);   // not set: nothing opens
//
// A menu item whose key is not set stays on the menu, disabled (IsSet).

#include <QString>

#include "platform/forms/openers.h"

namespace core {

// What the discharge-notice list hands back when it closes.
struct DischargeNoticeChoice {
  bool Valid = false;  // a notice was chosen with "&Select"
  QString IDNum;       // its admission number; empty otherwise
};

namespace mainwindows {

// frmChargeSlipVerification, modal ("Charge Slip Setting", after validation and right 20).
inline constexpr forms::OpenerKey<void()> frmChargeSlipVerification{"frmChargeSlipVerification"};
// frmRRStay, modal, given the admission number and its heading ("Stay Time - " & the patient's name).
inline constexpr forms::OpenerKey<void(const QString& IDNum, const QString& heading)> frmRRStay{"frmRRStay"};
// frmMaintainedRoom and frmCancelMaintainedRoom, modal.
inline constexpr forms::OpenerKey<void()> frmMaintainedRoom{"frmMaintainedRoom"};
inline constexpr forms::OpenerKey<void()> frmCancelMaintainedRoom{"frmCancelMaintainedRoom"};
// frmRecievable, modeless.
inline constexpr forms::OpenerKey<void()> frmRecievable{"frmRecievable"};

// The list of patients ready for discharge (modal): the discharge button and the "genie".
inline constexpr forms::OpenerKey<void()> frmDischargeComm{"frmDischargeComm"};
// The discharge-notice list (modal). Not set: no notice was chosen.
inline constexpr forms::OpenerKey<DischargeNoticeChoice()> frmDischargeNotice{"frmDischargeNotice"};
// The clearance of the notice of admission `idNum` (modal).
inline constexpr forms::OpenerKey<void(const QString& idNum)> frmClearPatient{"frmClearPatient"};

// Set by the main window while it is loaded: its count of discharge notices,
// stopped while the notice list is open, runs again (the list's unload).
inline constexpr forms::OpenerKey<void()> ResumeNoticeCount{"mdiOrMenu.ResumeNoticeCount"};

}  // namespace mainwindows
}  // namespace core

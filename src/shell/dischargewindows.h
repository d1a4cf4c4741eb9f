#pragma once
// The discharge windows that the main window's discharge watch and notice list
// open. They belong to the discharge subsystem, which supplies them at start-up
// through DischargeWindows(); until then (or for one it leaves empty) these
// openers open nothing (see dischargewindows_open.cpp).

#include <QString>
#include <functional>

namespace shell {

// The list of patients ready for discharge (modal).
void ShowDischargeComm();

// What the discharge-notice list hands back when it closes.
struct DischargeNoticeChoice {
  bool Valid = false;  // a notice was chosen with "&Select"
  QString IDNum;       // its admission number; empty otherwise
};
// The discharge-notice list (modal).
DischargeNoticeChoice ShowDischargeNotice();

// The clearance of the notice of admission `idNum` (modal).
void ShowClearPatient(const QString& idNum);

// The windows behind the openers above, set by the subsystem that builds them.
struct DischargeWindowOpeners {
  std::function<void()> DischargeComm;
  std::function<DischargeNoticeChoice()> DischargeNotice;
  std::function<void(const QString& idNum)> ClearPatient;
};
DischargeWindowOpeners& DischargeWindows();

}  // namespace shell

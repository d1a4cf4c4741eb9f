#pragma once
// The discharge windows that the main window's discharge watch and notice list
// open. They belong to the discharge subsystem; until its windows are built
// these openers open nothing (see dischargewindows_open.cpp).

#include <QString>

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

}  // namespace shell

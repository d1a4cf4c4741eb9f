#include "shell/dischargewindows.h"

namespace shell {

// The discharge subsystem sets these at start-up. While one is not set its
// window does not open: the notice list then reports that no notice was chosen.

DischargeWindowOpeners& DischargeWindows() {
  static DischargeWindowOpeners openers;
  return openers;
}

void ShowDischargeComm() {
  if (DischargeWindows().DischargeComm) DischargeWindows().DischargeComm();
}

DischargeNoticeChoice ShowDischargeNotice() {
  return DischargeWindows().DischargeNotice ? DischargeWindows().DischargeNotice() : DischargeNoticeChoice{};
}

void ShowClearPatient(const QString& idNum) {
  if (DischargeWindows().ClearPatient) DischargeWindows().ClearPatient(idNum);
}

}  // namespace shell

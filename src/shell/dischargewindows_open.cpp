#include "shell/dischargewindows.h"

namespace shell {

// Replaced by the discharge subsystem's own openers once frmDischargeComm,
// frmDischargeNotice and frmClearPatient are built. Until then nothing opens:
// the notice list reports that no notice was chosen.

void ShowDischargeComm() {}

DischargeNoticeChoice ShowDischargeNotice() { return {}; }

void ShowClearPatient(const QString& /*idNum*/) {}

}  // namespace shell

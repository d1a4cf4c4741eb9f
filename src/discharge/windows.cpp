#include "discharge/windows.h"

#include <QLabel>

#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/frmRRStay.h"
#include "platform/forms/forms.h"
#include "shell/mainmenus.h"

namespace discharge {

void RegisterWindows() {
  shell::DischargeWindowOpeners& openers = shell::DischargeWindows();
  openers.DischargeNotice = &ShowDischargeNotice;
  openers.ClearPatient = &ShowClearPatient;
  shell::MenuWindows().RRStay = &ShowRRStay;
}

shell::DischargeNoticeChoice ShowDischargeNotice() {
  forms::ShowModal(forms::Form<frmDischargeNotice>::instance());
  forms::Form<frmDischargeNotice>::unload();
  return {frmDischargeNotice::Valid(), frmDischargeNotice::IDNum()};
}

void ShowClearPatient(const QString& idNum) {
  frmClearPatient& clearance = forms::Form<frmClearPatient>::instance();
  clearance.IDNum = idNum;
  forms::ShowModal(clearance);
  forms::Form<frmClearPatient>::unload();
}

void ShowRRStay(const QString& idNum, const QString& heading) {
  frmRRStay& stay = forms::Form<frmRRStay>::instance();
  stay.IDNum = idNum;
  stay.lblHeading(0)->setText(heading);
  forms::ShowModal(stay);
  forms::Form<frmRRStay>::unload();
}

}  // namespace discharge

#include "discharge/windows.h"

#include <QLabel>
#include <QPointer>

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
  frmDischargeNotice& list = forms::Form<frmDischargeNotice>::instance();
  QPointer<frmDischargeNotice> shown(&list);
  forms::ShowModal(list);
  // The close box unloads the list at once: no choice was made then.
  shell::DischargeNoticeChoice choice;
  if (shown) {
    choice.Valid = shown->Valid();
    choice.IDNum = shown->IDNum();
  }
  forms::Form<frmDischargeNotice>::unload();
  return choice;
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

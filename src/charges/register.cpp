#include "charges/register.h"

#include "charges/frmCharge.h"
#include "charges/frmChargeSlipVerification.h"
#include "chart/windows.h"
#include "core/mainwindows.h"
#include "platform/forms/forms.h"

namespace charges {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  forms::Set(chart::windows::frmCharge, [](frmFinal&, const chart::HandOver& handOver) { OpenCharge(handOver); });
  // Each opening starts afresh from the stored counter.
  forms::Set(core::mainwindows::frmChargeSlipVerification, [] {
    forms::ShowModal(forms::Form<frmChargeSlipVerification>::instance());
    forms::Form<frmChargeSlipVerification>::unload();
  });
}

}  // namespace charges

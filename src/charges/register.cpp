#include "charges/register.h"

#include "charges/frmCharge.h"
#include "charges/frmChargeSlipVerification.h"
#include "chart/windows.h"
#include "platform/forms/forms.h"
#include "shell/mainmenus.h"

namespace charges {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  chart::SetOpener(QStringLiteral("frmCharge"),
                   [](frmFinal&, const chart::HandOver& handOver) { OpenCharge(handOver); });
  // Each opening starts afresh from the stored counter.
  shell::MenuWindows().ChargeSlipVerification = [] {
    forms::ShowModal(forms::Form<frmChargeSlipVerification>::instance());
    forms::Form<frmChargeSlipVerification>::unload();
  };
}

}  // namespace charges

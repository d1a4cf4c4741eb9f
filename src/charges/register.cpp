#include "charges/register.h"

#include "charges/frmCharge.h"
#include "chart/windows.h"

namespace charges {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  chart::SetOpener(QStringLiteral("frmCharge"),
                   [](frmFinal&, const chart::HandOver& handOver) { OpenCharge(handOver); });
}

}  // namespace charges

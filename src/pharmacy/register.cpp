#include "pharmacy/register.h"

#include "chart/windows.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/forms/forms.h"

namespace pharmacy {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  // F6: the medicine request window, never under the bypass.
  chart::SetOpener(QStringLiteral("frmPHEntry"), [](frmFinal& chart) { OpenPHEntry(chart); });
  // Buttons 1 and 2: the pharmacy and supplies menu on the department handed over.
  chart::SetOpener(QStringLiteral("frmPharmacyRequest"), [](frmFinal& chart, const chart::HandOver& h) {
    frmPharmacyRequest& w = forms::Form<frmPharmacyRequest>::instance();
    w.SetRevenue(h.revenue);
    w.Load(chart);
    forms::ShowModal(w);
    forms::Form<frmPharmacyRequest>::unload();
  });
}

}  // namespace pharmacy

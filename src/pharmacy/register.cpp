#include "pharmacy/register.h"

#include "pharmacy/frmListPosted.h"
#include "pharmacy/frmReturn.h"
#include <QLineEdit>

#include "chart/frmFinal.h"
#include "chart/windows.h"
#include "pharmacy/frmAdministeredMeds.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"

namespace pharmacy {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  SetListPostedOpener(&ShowListPosted);
  chart::SetOpener(QStringLiteral("frmAdministeredMeds"), [](frmFinal& chart) {
    frmAdministeredMeds& meds = forms::Form<frmAdministeredMeds>::instance();
    meds.AdmissionNumber = chart.txtId->text();
    meds.DateAdmitted = forms::ToDateTime(chart.txtDateAdmitted->text()).date();
    forms::ShowModal(meds);
    forms::Form<frmAdministeredMeds>::unload();
  });
}

}  // namespace pharmacy

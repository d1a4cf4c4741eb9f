#include "pharmacy/register.h"

#include "pharmacy/frmListPosted.h"
#include "pharmacy/frmReturn.h"
#include <QLineEdit>

#include "chart/frmFinal.h"
#include "chart/windows.h"
#include "pharmacy/frmAdministeredMeds.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmRequestReprint.h"
#include "pharmacy/frmTranscription.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"

namespace pharmacy {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  SetListPostedOpener(&ShowListPosted);
  // The menu's returns button: the returns window on the chart's admission.
  PharmacyMenuWindows().Return = [](frmFinal&, bool isCSRMode, const QString& patientId, int) {
    ShowReturns(isCSRMode, patientId);
  };
  chart::SetOpener(QStringLiteral("frmAdministeredMeds"), [](frmFinal& chart) {
    frmAdministeredMeds& meds = forms::Form<frmAdministeredMeds>::instance();
    meds.AdmissionNumber = chart.txtId->text();
    meds.DateAdmitted = forms::ToDateTime(chart.txtDateAdmitted->text()).date();
    forms::ShowModal(meds);
    forms::Form<frmAdministeredMeds>::unload();
  });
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
  // The chart's CSR (F7, the supplies menu): the supply request window.
  chart::SetOpener(QStringLiteral("frmCSREntry"), [](frmFinal& chart) { OpenCSREntry(chart); });
  PharmacyMenuWindows().RequestReprint = &OpenRequestReprint;
  // Button 0 of the menu (out of sight in normal use): the transcription notes.
  PharmacyMenuWindows().Transcription = &OpenTranscription;
}

}  // namespace pharmacy

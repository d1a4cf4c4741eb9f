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
  forms::Set(windows::frmListPosted, &ShowListPosted);
  // The menu's returns button: the returns window on the chart's admission.
  forms::Set(windows::frmReturn,
             [](frmFinal&, bool isCSRMode, const QString& patientId, int) { ShowReturns(isCSRMode, patientId); });
  forms::Set(chart::windows::frmAdministeredMeds, [](frmFinal& chart, const chart::HandOver&) {
    frmAdministeredMeds& meds = forms::Form<frmAdministeredMeds>::instance();
    meds.AdmissionNumber = chart.txtId->text();
    meds.DateAdmitted = forms::ToDateTime(chart.txtDateAdmitted->text()).date();
    forms::ShowModal(meds);
    forms::Form<frmAdministeredMeds>::unload();
  });
  // F6: the medicine request window, never under the bypass.
  forms::Set(chart::windows::frmPHEntry,
             [](frmFinal& chart, const chart::HandOver&) { OpenPHEntry(chart, chart::MedicineRequestWay::ChartKey); });
  // Buttons 1 and 2: the pharmacy and supplies menu on the department handed over.
  forms::Set(chart::windows::frmPharmacyRequest, [](frmFinal& chart, const chart::HandOver& h) {
    frmPharmacyRequest& w = forms::Form<frmPharmacyRequest>::instance();
    w.SetRevenue(h.revenue);
    w.Load(chart);
    forms::ShowModal(w);
    forms::Form<frmPharmacyRequest>::unload();
  });
  // The chart's CSR (F7, the supplies menu): the supply request window.
  forms::Set(chart::windows::frmCSREntry, [](frmFinal& chart, const chart::HandOver&) { OpenCSREntry(chart); });
  forms::Set(windows::frmRequestReprint, &OpenRequestReprint);
  // Button 0 of the menu (out of sight in normal use): the transcription notes.
  forms::Set(windows::frmTranscription, &OpenTranscription);
}

}  // namespace pharmacy

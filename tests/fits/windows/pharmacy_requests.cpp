// The medicine request window with three rows entered (amounts shown) and
// with none, the high-alert banner it shows for a tagged item, and the
// pharmacy and supplies menu in both departments.
#include <QLabel>
#include <QLineEdit>

#include "charges/charge_components.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "fits/fits.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/register.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

namespace fits_pharmacy_requests {
namespace {

// The body matches fits_pharmacy::PharmacyChart. The AtEnd cleanup clears the openers and
// withdraws the connections that the two calls above set up.
frmFinal& chartOf(fits::Session& session, const QString& admission) {
  chargetest::MakeChargeComponents(modGlobals::ConnPtr());
  pharmacy::RegisterWindows();
  session.AtEnd([] {
    forms::ClearOpeners();
    components::WithdrawConnections();
  });
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return chart;
}

// Puts `text` in the entry box and sends Enter to it, so each value is committed as if typed.
void enter(frmPHEntry& w, const QString& text) {
  w.txtEntry->setText(text);
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
}

frmPHEntry* threeRows(fits::Session& session) {
  // IsShowAmount = 1 makes the amounts show. HighAlert = 0 is the opposite of frmPHEntry_banner's
  // setting. The update runs before the chart and window load.
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1, HighAlert = 0"));
  frmFinal& chart = chartOf(session, QStringLiteral("900105"));
  frmPHEntry& w = forms::Form<frmPHEntry>::instance();
  w.Load(chart);
  // Each row is four values entered one after another. The third row's last value is empty, so the
  // box is cleared and Enter is still sent.
  const char* rows[][4] = {{"113", "TID", "3", "DRIP AT 30 GTTS/MIN"}, {"103", "Q8H", "3", "AFTER SKIN TEST"},
                           {"101", "QID", "4", ""}};
  for (const auto& r : rows) {
    for (const char* text : r) enter(w, QString::fromLatin1(text));
    // After each row's four values, "N" is entered before the next row begins. The three rows take
    // fifteen Enters in all.
    enter(w, QStringLiteral("N"));
  }
  return &w;
}

}  // namespace
}  // namespace fits_pharmacy_requests

using namespace fits_pharmacy_requests;

// Admission 900105 with three rows entered.
FITS_WINDOW(frmPHEntry) { return threeRows(session); }

// Opened, nothing entered yet.
FITS_STATE(frmPHEntry_Empty) {
  // Admission 900104, with no values entered after Load.
  frmFinal& chart = chartOf(session, QStringLiteral("900104"));
  frmPHEntry& w = forms::Form<frmPHEntry>::instance();
  w.Load(chart);
  return &w;
}

FITS_WINDOW(frmPHEntry_banner) {
  // HighAlert = 1 is set before the chart opens. IsShowAmount keeps whatever value the database
  // already holds.
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET HighAlert = 1"));
  frmFinal& chart = chartOf(session, QStringLiteral("900105"));
  frmPHEntry& w = forms::Form<frmPHEntry>::instance();
  w.Load(chart);
  // Entering item 106 is expected to open the frmMessage window, which is what this fit returns.
  return session.Modal(QStringLiteral("frmMessage"), [&w] { enter(w, QStringLiteral("106")); });
}

FITS_WINDOW(frmPharmacyRequest_PH) {
  // PrintPHCSRequest is set to 1 here and to 0 in frmPharmacyRequest_CS.
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET PrintPHCSRequest = 1"));
  frmFinal& chart = chartOf(session, QStringLiteral("900101"));
  frmPharmacyRequest& w = forms::Form<frmPharmacyRequest>::instance();
  // The revenue code is set before Load.
  w.SetRevenue(QStringLiteral("PH"));
  w.Load(chart);
  return &w;
}

FITS_WINDOW(frmPharmacyRequest_CS) {
  // Same admission as the PH window, with the print setting off and revenue CS.
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET PrintPHCSRequest = 0"));
  frmFinal& chart = chartOf(session, QStringLiteral("900101"));
  frmPharmacyRequest& w = forms::Form<frmPharmacyRequest>::instance();
  w.SetRevenue(QStringLiteral("CS"));
  w.Load(chart);
  return &w;
}

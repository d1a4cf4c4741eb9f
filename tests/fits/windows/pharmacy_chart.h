#pragma once
// The chart a pharmacy window opens over in the text-fits check: the demo
// patient selected, the chart on its request tab, the pharmacy's openers
// registered, and the components withdrawn at the end.
#include "charges/charge_components.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "pharmacy/register.h"
#include "platform/forms/forms.h"

namespace fits_pharmacy {

inline frmFinal& PharmacyChart(fits::Session& session, const QString& admission) {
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

}  // namespace fits_pharmacy

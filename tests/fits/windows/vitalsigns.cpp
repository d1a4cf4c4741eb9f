// The chart's vital-signs tab with the readings of an admission listed, and
// the height and weight window over the chart of an admission whose height
// and weight were taken.
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/frmHtWt.h"
#include "chart/windows.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

namespace vitalsigns_fits {

frmFinal& chartOf(fits::Session& session, const QString& admission) {
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return chart;
}

}  // namespace vitalsigns_fits

FITS_WINDOW(frmFinal_VitalSigns) {
  frmFinal& chart = vitalsigns_fits::chartOf(session, QStringLiteral("900101"));
  // Reached as a nurse reaches it, so the tab loads its list.
  chart.tabSSTab1->setCurrentIndex(3);
  return &chart;
}

FITS_WINDOW(frmHtWt) {
  frmFinal& chart = vitalsigns_fits::chartOf(session, QStringLiteral("900102"));
  chart::RegisterHeightAndWeightWindow();
  session.AtEnd([] { forms::Set(chart::windows::frmHtWt, nullptr); });
  return session.Modal(QStringLiteral("frmHtWt"),
                       [&chart] { forms::Open(chart::windows::frmHtWt, chart, chart::HandOver{}); });
}

// The chart after its header load: of an in-patient with requests in every
// state and clinical assessments, and of one without assessments, over whose
// empty list "No Assessment Entered" shows.
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

namespace {
QWidget* openChart(fits::Session& session, const QString& admission) {
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return &chart;
}
}  // namespace

FITS_WINDOW(frmFinal) { return openChart(session, QStringLiteral("900101")); }

FITS_WINDOW(frmFinal_NoAssessments) { return openChart(session, QStringLiteral("900102")); }

// The chart of an in-patient with requests in every state, after its header load.
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmFinal) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return &chart;
}

// A patient without clinical assessments: "No Assessment Entered" over the list.
FITS_WINDOW(frmFinal_NoAssessments) {
  session.SelectPatient(QStringLiteral("900102"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return &chart;
}

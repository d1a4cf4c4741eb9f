// The chart's patient profile of an in-patient with allergies, histories and
// findings, opened for editing (both pages of its notebook are checked), and
// the missing information window over that chart.
#include <QPushButton>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/frmCheckData.h"
#include "chart/profile/profile.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

namespace profile_fits {
namespace {
frmFinal& openProfile(fits::Session& session) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart::LoadPatientProfile(chart);
  return chart;
}
}  // namespace
}  // namespace profile_fits

FITS_WINDOW(frmFinal_ProfileEditing) {
  frmFinal& chart = profile_fits::openProfile(session);
  chart.cmdUpdate->click();
  return &chart;
}

FITS_WINDOW(frmCheckData) {
  frmFinal& chart = profile_fits::openProfile(session);
  auto& window = forms::Form<frmCheckData>::instance();
  window.Form_Load(chart);
  return &window;
}

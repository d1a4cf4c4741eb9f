// The chart's clinical summary tab with the summary of an earlier admission
// (the patient's three admissions and visit listed), and the printed summary
// in the report viewer.
#include "chart/profile/summary.h"

#include <QPushButton>
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace summary_fits {
namespace {
frmFinal& summaryChart(fits::Session& session) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart.tabSSTab1->setCurrentIndex(6);
  chart.mshflexClin->setRow(3);
  chart::ClinicalRowClick(chart);
  chart::BuildClinicalSummary(chart);
  return chart;
}
}  // namespace
}  // namespace summary_fits

FITS_WINDOW(frmFinal_ClinicalSummary) { return &summary_fits::summaryChart(session); }

FITS_WINDOW(frmReportViewer_ClinicalSummary) {
  frmFinal& chart = summary_fits::summaryChart(session);
  chart.cmdClinicalOption[1]->click();
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

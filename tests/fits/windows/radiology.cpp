// The chart's radiology pages with a result clicked on each (the particulars
// beside the interpretation), the print of a result in the report viewer, and
// the examination inquiry window with an examination clicked.
#include "chart/results/radiology.h"

#include <QPushButton>
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/results/frmXray.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace radiology_fits {
namespace {

frmFinal& radiologyChart(fits::Session& session) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart.tabSSTab1->setCurrentIndex(2);
  for (chart::RadiologyPage page : {chart::XrayPage, chart::UltrasoundPage, chart::CTPage}) {
    chart::LoadRadiologyResults(chart, page);
    controls::FlexGrid* grid = page == chart::XrayPage         ? chart.mshflexXray
                               : page == chart::UltrasoundPage ? chart.mshflexUltra
                                                               : chart.mshflexCT;
    grid->setRow(grid->Rows() - 1);
    chart::RadiologyRowClick(chart, page);
  }
  return chart;
}

}  // namespace
}  // namespace radiology_fits

using radiology_fits::radiologyChart;

FITS_WINDOW(frmFinal_RadiologyResults) { return &radiologyChart(session); }

FITS_WINDOW(frmReportViewer_RadioResult) {
  frmFinal& chart = radiologyChart(session);
  chart.cmdResultX[2]->click();
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

FITS_WINDOW(frmXray) {
  session.SelectPatient(QStringLiteral("900101"));
  modGlobals::InquiryType = QStringLiteral("XR");
  frmXray& w = forms::Form<frmXray>::instance();
  w.setWindowTitle(QStringLiteral("Xray Examination Inquiry"));
  w.mshflexXray->setRow(1);
  w.mshflexXray_Click();
  return &w;
}

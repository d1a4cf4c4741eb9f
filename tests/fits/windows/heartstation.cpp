// The chart's heart-station page with a result clicked, the pulmonary page
// (laid out for printing when the setting is on) and the three pages the
// chart keeps hidden (rehabilitation medicine, nuclear medicine, neurology),
// each shown here with a row clicked; and the two viewers of one View.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/results/heartstation.h"
#include "chart/results/otherresults.h"
#include "core/frmReportViewer.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace heartstation_fits {
namespace {

// The chart of admission 900101 on its results tab, on the department page `tab`.
frmFinal& resultsChart(fits::Session& session, int tab) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart.tabSSTab1->setCurrentIndex(2);
  chart.tabSSTab2->setTabVisible(tab, true);
  chart.tabSSTab2->setCurrentIndex(tab);
  return chart;
}

void clickRow(controls::FlexGrid& grid, int row) {
  grid.setRow(row);
  Q_EMIT grid.Click();
}

}  // namespace
}  // namespace heartstation_fits

using heartstation_fits::clickRow;
using heartstation_fits::resultsChart;

FITS_WINDOW(frmFinal_HeartStation) {
  frmFinal& chart = resultsChart(session, 4);
  chart.Get_HeartResults();
  clickRow(*chart.mshflexHeart, 1);
  return &chart;
}

FITS_WINDOW(frmFinal_Therapy) {
  frmFinal& chart = resultsChart(session, 5);
  chart.Get_PTResults();
  clickRow(*chart.mshflexPT, 1);
  return &chart;
}

FITS_WINDOW(frmFinal_Nuclear) {
  frmFinal& chart = resultsChart(session, 6);
  chart.Get_NuclearResults();
  clickRow(*chart.mshflexNuclear, 2);
  return &chart;
}

FITS_WINDOW(frmFinal_Pulmonary) {
  frmFinal& chart = resultsChart(session, 7);
  chart::LoadPulmonaryResults(chart);
  clickRow(*chart.mshflexPulmo, 1);
  return &chart;
}

FITS_WINDOW(frmFinal_Neurology) {
  frmFinal& chart = resultsChart(session, 8);
  chart::LoadNeurologyResults(chart);
  clickRow(*chart.mshflexNeuro, 2);
  return &chart;
}

// View of a carotid scan: its evaluation and its velocities, each in a viewer.
// The viewers are the main window's children in the order they opened.
QWidget* carotidViewer(fits::Session& session, int which) {
  frmFinal& chart = resultsChart(session, 4);
  chart.Get_HeartResults();
  clickRow(*chart.mshflexHeart, 2);
  chart.cmdExitResultE[2]->click();
  QList<QWidget*> shown;
  for (auto* viewer : session.MainWindow()->findChildren<core::ReportWindow*>())
    if (viewer->windowTitle() == QLatin1String("Carotid Examination")) shown << viewer;
  return shown.value(which);
}

FITS_WINDOW(frmReportViewer_CarotidEvaluation) { return carotidViewer(session, 0); }
FITS_WINDOW(frmReportViewer_CarotidVelocities) { return carotidViewer(session, 1); }

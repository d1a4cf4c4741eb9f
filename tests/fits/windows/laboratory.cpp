// The chart's laboratory page on the demo admission: the list coloured by
// section with a line clicked, the table by exam and day, the result viewer
// opened from a line, and the graph of potassium in the report viewer.
#include "chart/results/laboratory.h"

#include <QPushButton>
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"

namespace laboratory_fits {
namespace {

frmFinal& laboratoryChart(fits::Session& session) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart.tabSSTab1->setCurrentIndex(2);
  chart.tabSSTab2->setCurrentIndex(3);
  chart.mshflexLab->setRow(2);
  chart::LabListClick(chart);
  return chart;
}

// The table's first row of the exam named.
int tableRow(frmFinal& chart, const QString& exam) {
  for (int r = 1; r < chart.mshflexLabTabular->Rows(); ++r)
    if (chart.mshflexLabTabular->TextMatrix(r, 0) == QLatin1Char(' ') + exam) return r;
  return 1;
}

}  // namespace
}  // namespace laboratory_fits

using laboratory_fits::laboratoryChart;

FITS_WINDOW(frmFinal_LaboratoryList) { return &laboratoryChart(session); }

FITS_WINDOW(frmFinal_LaboratoryTable) {
  frmFinal& chart = laboratoryChart(session);
  chart.cmdTabular->click();
  return &chart;
}

FITS_WINDOW(frmLabResultViewer_FromChart) {
  frmFinal& chart = laboratoryChart(session);
  return session.Modal(QStringLiteral("frmLabResultViewer"), [&chart] { chart::LabViewClick(chart, 1); });
}

FITS_WINDOW(frmReportViewer_LabGraph) {
  frmFinal& chart = laboratoryChart(session);
  chart.cmdTabular->click();
  forms::Script::instance().expectMessage(QStringLiteral("View Graph?"), QStringLiteral("Confirmation"), forms::vbYes);
  chart.mshflexLabTabular->setRow(laboratory_fits::tableRow(chart, QStringLiteral("POTASSIUM")));
  chart::LabTabularClick(chart);
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

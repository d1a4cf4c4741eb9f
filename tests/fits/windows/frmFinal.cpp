// The chart after its header load: of an in-patient with requests in every
// state and clinical assessments, and of one without assessments, over whose
// empty list "No Assessment Entered" shows; and of a patient with nothing on
// his chart, every page loaded.
#include "chart/frmFinal.h"

#include <QTabWidget>
#include <functional>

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

// The chart of a patient with nothing on it: every page, nested ones too,
// loaded as her click on its tab loads it, each list empty.
FITS_STATE(frmFinal_Empty) {
  auto* chart = static_cast<frmFinal*>(openChart(session, QStringLiteral("900104")));
  chart->show();
  std::function<void(QTabWidget&)> load = [&load](QTabWidget& tabs) {
    for (int i = tabs.count() - 1; i >= 0; --i) {
      if (!tabs.isTabEnabled(i) || !tabs.isTabVisible(i)) continue;
      tabs.setCurrentIndex(i);
      fits::Settle();
      for (QTabWidget* inner : tabs.widget(i)->findChildren<QTabWidget*>()) load(*inner);
    }
  };
  load(*chart->tabSSTab1);
  return chart;
}

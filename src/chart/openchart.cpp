#include "chart/openchart.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "chart/frmFinal.h"
#include "core/modGlobals.h"
#include "platform/forms/forms.h"

namespace chart {

namespace {
int tabIndex(ChartTab tab) {
  switch (tab) {
    case ChartTab::ViewResults:
      return 2;
    case ChartTab::ClinicalSummary:
      return 6;
    case ChartTab::SendRequests:
    default:
      return 0;
  }
}
}  // namespace

void OpenChart(ChartTab tab) {
  // A chart still open for another patient closes first, so its header and
  // basket never meet the new patient's numbers; unsent requests are asked about.
  bool reopened = false;
  if (frmFinal* open = forms::Form<frmFinal>::loaded()) {
    const bool samePatient = open->txtId->text().trimmed() == modGlobals::IDNum.trimmed() &&
                             open->txtPno->text().trimmed() == modGlobals::HospNum.trimmed();
    if (samePatient) {
      reopened = true;
    } else if (open->HasUnsentRequests()) {
      open->cmdExit_Click();
      if (forms::Form<frmFinal>::loaded() == open) return;
    } else if (!forms::Form<frmFinal>::unload()) {
      return;
    }
  }

  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.txtPno->setText(modGlobals::HospNum);
  chart.txtId->setText(modGlobals::IDNum);
  // The same patient again: the header is read afresh.
  if (reopened) chart.Timer1->start();
  chart.tabSSTab1->setCurrentIndex(tabIndex(tab));
  forms::ShowMdiChild(&chart);
  // Where she starts work, not in the header, which only shows the patient.
  chart.FocusFirstTask();
}

}  // namespace chart

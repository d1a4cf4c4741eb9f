/*
 * Hands the chart to the remarks dialog and the typed request window and registers their openers
 * with the chart. Each opener fills the dialog's single instance from the hand-over and then shows
 * it modally. The closures keep only a guarded pointer to the chart, so a chart that has closed in
 * the meantime is never touched.
 */
#include "requests/chartdialogs.h"

#include <QLineEdit>
#include <QPointer>

#include <QLabel>
#include <QPushButton>

#include "chart/frmFinal.h"
#include "chart/windows.h"
#include "core/lookups_account.h"
#include "platform/forms/forms.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "chart/frmRequestingDoctor.h"

namespace requests {

void HandChart(frmRemarks& remarks, frmFinal& chart) {
  // The admission is copied now, so the remarks keep it even if the chart's box changes or the
  // chart goes away.
  const QString admission = chart.txtId->text();
  remarks.AdmissionNumber = admission;
  QPointer<frmFinal> hook(&chart);
  remarks.ReloadPatientTags = [hook, admission] {
    if (hook) {
      hook->GetPatientTags();
      return;
    }
    // With the chart gone, the tags are still read for the copied admission, and the caption they
    // fill is dropped.
    QString caption;
    core::GetPatientTags(admission, caption);
  };
}

void RegisterChartDialogs() {
  forms::Set(chart::windows::frmRemarks, [](frmFinal& chart, const chart::HandOver& h) {
    frmRemarks& r = forms::Form<frmRemarks>::instance();
    HandChart(r, chart);
    // Only the laboratory gets the exam ID; any other department has its second specimen label and
    // specimen button disabled.
    if (h.department == QLatin1String("LB")) {
      r.ExamID = h.examId;
    } else {
      r.lblSpecimen[1]->setEnabled(false);
      r.cmdSpecimen->setEnabled(false);
    }
    r.DeptID = h.department;
    forms::ShowModal(r);
  });
  // The saves of the chart's basket and of the medicine and supply requests
  // ask who requested them; the answer comes back in RequestingDoctorCode and
  // RequestingDoctorName, both empty when the dialog was closed without one.
  forms::Set(chart::windows::frmRequestingDoctor,
             [](frmFinal&, const chart::HandOver&) { forms::ShowModal(forms::Form<frmRequestingDoctor>::instance()); });
}

void RegisterRequestWindow() {
  forms::Set(chart::windows::frmRequest, [](frmFinal& chart, const chart::HandOver& h) {
    frmRequest& w = forms::Form<frmRequest>::instance();
    w.setWindowTitle(h.caption);
    w.txtDept->setText(h.department);
    w.setDepartment(h.department);
    HandRequestWindow(w, chart);
    forms::ShowModal(w);
  });
}

void HandRequestWindow(frmRequest& window, frmFinal& chart) {
  window.OrderBasket = chart.mshflexOrders;
  window.ChartProfileList = chart.mshflexProfileList;
  window.LaboratoryList = chart.lstListLaboratory;
  window.AdmissionNumber = chart.txtId->text();
  QPointer<frmFinal> hook(&chart);
  window.PrepareRemarks = [hook](frmRemarks& remarks) {
    // A chart closed since the hand-over leaves the remarks dialog as it was.
    if (hook) HandChart(remarks, *hook);
  };
}

}  // namespace requests

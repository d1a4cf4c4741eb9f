#include "requests/chartdialogs.h"

#include <QLineEdit>
#include <QPointer>

#include "chart/frmFinal.h"
#include "core/lookups_account.h"
#include "requests/frmRemarks.h"

namespace requests {

void HandChart(frmRemarks& remarks, frmFinal& chart) {
  const QString admission = chart.txtId->text();
  remarks.AdmissionNumber = admission;
  QPointer<frmFinal> hook(&chart);
  remarks.ReloadPatientTags = [hook, admission] {
    if (hook) {
      hook->GetPatientTags();
      return;
    }
    QString caption;
    core::GetPatientTags(admission, caption);
  };
}

}  // namespace requests

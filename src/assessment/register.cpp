#include "assessment/register.h"

#include "assessment/assessmentframe.h"
#include "chart/windows.h"

namespace assessment {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  chart::SetOpener(QStringLiteral("frmCashAssessment"),
                   [](frmFinal&, const chart::HandOver& handOver) { OpenCashAssessment(handOver); });
  chart::SetOpener(QStringLiteral("frmAssessmentClinical"),
                   [](frmFinal&, const chart::HandOver& handOver) { OpenClinicalAssessment(handOver); });
}

}  // namespace assessment

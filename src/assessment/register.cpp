#include "assessment/register.h"

#include "assessment/assessmentframe.h"
#include "chart/windows.h"

namespace assessment {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  forms::Set(chart::windows::frmCashAssessment,
             [](frmFinal&, const chart::HandOver& handOver) { OpenCashAssessment(handOver); });
  forms::Set(chart::windows::frmAssessmentClinical,
             [](frmFinal&, const chart::HandOver& handOver) { OpenClinicalAssessment(handOver); });
}

}  // namespace assessment

// The view-results tab (tabSSTab2): radiology, laboratory, heart station,
// rehabilitation, nuclear, pulmonary and neurology results. The shell calls each
// loader on the first visit of its page (modGlobals::ResultTabFirstVisit...).

#include "chart/frmFinal.h"
#include "chart/results/laboratory.h"
#include "chart/results/radiology.h"

void frmFinal::LoadXrayResults() { chart::LoadRadiologyResults(*this, chart::XrayPage); }
void frmFinal::LoadUltrasoundResults() { chart::LoadRadiologyResults(*this, chart::UltrasoundPage); }
void frmFinal::LoadCTResults() { chart::LoadRadiologyResults(*this, chart::CTPage); }
void frmFinal::LoadLabResults() { chart::LoadLabResults(*this); }
void frmFinal::Get_HeartResults() {}
void frmFinal::Get_PTResults() {}
void frmFinal::Get_NuclearResults() {}
void frmFinal::LoadPulmonaryResults() {}

// The view-results tab (tabSSTab2): radiology, laboratory, heart station,
// rehabilitation, nuclear, pulmonary and neurology results. The shell calls each
// loader on the first visit of its page (modGlobals::ResultTabFirstVisit...).

#include "chart/frmFinal.h"
#include "chart/results/heartstation.h"
#include "chart/results/laboratory.h"
#include "chart/results/otherresults.h"
#include "chart/results/radiology.h"

void frmFinal::LoadXrayResults() { chart::LoadRadiologyResults(*this, chart::XrayPage); }
void frmFinal::LoadUltrasoundResults() { chart::LoadRadiologyResults(*this, chart::UltrasoundPage); }
void frmFinal::LoadCTResults() { chart::LoadRadiologyResults(*this, chart::CTPage); }
void frmFinal::LoadLabResults() { chart::LoadLabResults(*this); }
void frmFinal::Get_HeartResults() { chart::LoadHeartResults(*this); }
void frmFinal::Get_PTResults() { chart::LoadTherapyResults(*this); }
void frmFinal::Get_NuclearResults() { chart::LoadNuclearResults(*this); }
void frmFinal::LoadPulmonaryResults() { chart::LoadPulmonaryResults(*this); }
void frmFinal::LoadNeurologyResults() { chart::LoadNeurologyResults(*this); }

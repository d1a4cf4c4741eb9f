// The view-results tab (tabSSTab2): radiology, laboratory, heart station,
// rehabilitation, nuclear, pulmonary and neurology results. The shell calls each
// loader on the first visit of its page (modGlobals::ResultTabFirstVisit...).

#include "chart/frmFinal.h"

void frmFinal::LoadXrayResults() {}
void frmFinal::LoadUltrasoundResults() {}
void frmFinal::LoadCTResults() {}
void frmFinal::LoadLabResults() {}
void frmFinal::Get_HeartResults() {}
void frmFinal::Get_PTResults() {}
void frmFinal::Get_NuclearResults() {}
void frmFinal::LoadPulmonaryResults() {}

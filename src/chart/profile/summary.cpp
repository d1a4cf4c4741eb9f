// The clinical summary tab. The shell loads it on the tab's first visit.

#include "chart/frmFinal.h"

void frmFinal::LoadClinicalSummary() {}

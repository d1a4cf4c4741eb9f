// The vital-signs tab: entry, the list (mshflexProcessed(3)) and printing.
// The shell loads it on every visit of the tab.

#include "chart/frmFinal.h"

void frmFinal::Get_VitalSigns() {}

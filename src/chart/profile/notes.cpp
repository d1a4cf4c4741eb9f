// The nurse's notes tab: the entry and the past notes. The shell loads it on
// every visit of the tab.

#include "chart/frmFinal.h"

void frmFinal::LoadNurseNotes() {}

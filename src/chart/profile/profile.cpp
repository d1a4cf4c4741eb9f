// The patient profile tab and its save. The shell loads it on every visit of
// the tab (after the right test).

#include "chart/frmFinal.h"

void frmFinal::LoadPatientProfile() {}

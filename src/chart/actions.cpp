// The action buttons on the chart's right (cmdNextPatient) and their gates,
// shared with F6, F7 and the pharmacy and supplies menu (CSR). The work windows
// they open belong to other subsystems: they are reached through
// chart/windows.h, never included here.

#include "chart/frmFinal.h"

void frmFinal::cmdNextPatient_Click(int /*index*/) {}
void frmFinal::PharmacyRequest() {}
void frmFinal::CSR() {}

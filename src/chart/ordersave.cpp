// Saving and sending the order basket's requests ("&Save" on the send-requests
// tab, and the unsent-requests question when the chart closes).

#include "chart/frmFinal.h"

void frmFinal::cmdSave_Click() {}

// The operating-room schedule tab. The shell loads the rooms and empties the
// entry on every visit of the tab (after the right test).

#include "chart/frmFinal.h"

void frmFinal::LoadORRooms() {}
void frmFinal::ResetScheduleEntry() {}

#pragma once
// The windows of this library that other libraries open (the receivable (late charge) window of discharged patients)
// are reached through the keys of the opener registry that this sets: the
// chart's (chart/windows.h) and the main window's (core/mainwindows.h). The program calls this once at start, before
// the main window loads; a test calls it when it opens these windows from the chart.

namespace receivables {

void RegisterWindows();

}  // namespace receivables

#pragma once
// The windows of this library that other libraries open (medicine and supply requests, transcription notes,
// administered medicines, returns and the posted-items list) are reached through the keys of the opener registry that
// this sets: the chart's (chart/windows.h) and the main window's (core/mainwindows.h). The program calls this once at
// start, before the main window loads; a test calls it when it opens these windows from the chart.

namespace pharmacy {

void RegisterWindows();

}  // namespace pharmacy

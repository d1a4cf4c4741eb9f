#pragma once
// The windows of this library that other libraries open (the charge window and its grid engine, the package, oxygen and
// doctor's fee pickers, the charge slip setting and the CDF figures) are reached through the keys of the opener
// registry that this sets: the chart's (chart/windows.h) and the main window's (core/mainwindows.h). The program calls
// this once at start, before the main window loads; a test calls it when it opens these windows from the chart.

namespace charges {

void RegisterWindows();

}  // namespace charges

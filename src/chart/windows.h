#pragma once
// The windows of other subsystems that the chart opens: the work windows of
// the action buttons (charges, pharmacy and supplies, assessments, diet,
// discharge, height and weight), the department pick lists, the remarks and
// requesting-doctor dialogs, the result viewers. Those windows read and fill
// the chart, so their libraries depend on the chart and the chart cannot
// include them. Instead each subsystem registers an opener for each of its
// windows at start-up, from a file of its own:
//
//   // charges/chartwindows.cpp
//   void charges::RegisterChartWindows() {
//     chart::SetOpener(QStringLiteral("frmCharge"), [](frmFinal& chart) {
//       frmCharge& w = forms::Form<frmCharge>::instance();
//       ...   // what the chart hands the window: its header, department list, caption
//       forms::ShowMdiChild(&w);
//     });
//   }
//
// The program's start (app/main.cpp) calls each subsystem's Register function
// before the main window loads; a test calls the ones it needs. The chart's
// code opens the window by its class name:
//
//   if (!chart::Open(*this, QStringLiteral("frmCharge"))) return;   // not built yet: nothing opens
//
// An opener runs on the window thread; a modal one returns when its window
// has closed, so the chart's follow-up (a reload, a refresh) comes after it.

#include <QString>
#include <QStringList>

#include <functional>

class frmFinal;

namespace chart {

using WindowOpener = std::function<void(frmFinal& chart)>;

// Registers (or, with an empty opener, forgets) the opener of `window`, a
// window class name such as "frmCharge". A second registration replaces the first.
void SetOpener(const QString& window, WindowOpener opener);
bool HasOpener(const QString& window);
// Runs the opener of `window` on `chart`. False, and nothing happens, while no
// opener is registered. Errors of the opener reach the caller.
bool Open(frmFinal& chart, const QString& window);
// The windows that have an opener, by name (tests, diagnostics).
QStringList OpenerNames();
// Forgets every opener (tests).
void ClearOpeners();

}  // namespace chart

#pragma once
// How other windows open the chart of the current patient.

#include <QString>

namespace chart {

// Which tab the chart opens on.
enum class ChartTab { SendRequests, ViewResults, ClinicalSummary };

// Writes the current patient into the chart and shows it (one instance).
void OpenChart(ChartTab tab);

}  // namespace chart

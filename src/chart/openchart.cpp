#include "chart/openchart.h"

namespace chart {

// Replaced by the chart window's own opener once the chart is built.
void OpenChart(ChartTab) {}

}  // namespace chart

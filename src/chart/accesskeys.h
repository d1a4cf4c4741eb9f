#pragma once
// The chart's access keys (Alt and a letter) acting once each. Where letters
// are shared, a tab of the chart's tab strips gives way: to a button shown on
// the page she is on (Alt+S on "Send Requests" saves), to a menu of the main
// window around the chart (Alt+F opens File), and an outer strip's tab to a
// tab of the strip shown inside it (which keeps the letter while its tab is
// shown: pressed again, the letter leaves her there). Letters shared otherwise (two buttons, a button and a
// menu) keep the platform's rule: each press moves the focus to the next one.
//
//   chart::ShareAccessKeys(*this);   // once the window's controls are built

class QWidget;

namespace chart {

void ShareAccessKeys(QWidget& window);

}  // namespace chart

#pragma once
// What the request dialogs take from the chart that opens them. The dialogs
// themselves know nothing of the chart: a caller in this library hands it
// over here.

class frmFinal;
class frmRemarks;
class frmRequest;

namespace requests {

// The remarks dialog works on the chart's admission (its txtId as it stands
// now), and the tags it stores go back into the chart's caption through the
// chart's own GetPatientTags.
void HandChart(frmRemarks& remarks, frmFinal& chart);

// Registers the opener of the remarks dialog with the chart
// (chart::windows::frmRemarks): a fresh dialog on the chart's admission,
// set up for the hand-over's department and laboratory exam, shown modally.
void RegisterChartDialogs();

// The typed request window reads and fills the chart through these: its
// basket, profile list, laboratory list and admission, and the remarks
// dialog set up for the chart.
void HandRequestWindow(frmRequest& window, frmFinal& chart);

// Registers the opener of the typed request window (chart::windows::frmRequest):
// a fresh window with the hand-over's caption, then txtDept, then Department,
// what HandRequestWindow hands it, shown modally.
void RegisterRequestWindow();

}  // namespace requests

#pragma once
// The station's reports beside the request status lists: a double-click on a
// row of the reports list (mshflexReports) opens the report of the row's type,
// and the two pending-request pictures open the pending requests of this
// station or of all stations. Every report is shown in a viewer of its own.
//
// Report types (column 1 of the list, trimmed; any other text opens nothing):
//   "0" diet list, "1" census of the day and "2" discharges of the day (both
//   prepared on the server first, for the server's date read again), "3" the
//   station's requests of a period (date dialog, group tree), "4" and "5" the
//   medicines and supplies posted to the chart's admission, "6" the
//   admission's processed requests, "7" the discharge notices' status, "8"
//   and "9" the detailed and summary income (rights "18" and "21", then the
//   date dialog).

class frmFinal;

namespace chart {

// The double-click on mshflexReports, or Enter on the report she chose (drawn
// chosen): the report of the current row's type.
// A refused right says so; a cancelled date dialog opens nothing; any error
// (a failing preparation, a missing template) is reported here and opens
// nothing.
void mshflexReports_DblClick(frmFinal& chart);

// A click on imgPendingRequest(index): index 0 the pending requests of this
// station, any other of all stations. Errors are reported here.
void imgPendingRequest_Click(frmFinal& chart, int index);

// Connects the list's double-click, its choice (a click, her keys) and Enter,
// and the two pictures' clicks, and gives the
// pictures their tooltips and the labels beside them their texts (the labels
// react to nothing). Connecting a chart twice does nothing more.
void WireStationReports(frmFinal& chart);

}  // namespace chart

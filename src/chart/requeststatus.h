#pragma once
// The chart's request status tab: the lists of the admission's requests by
// what became of them (processed, pending, revoked), the clinical departments'
// assessments, and the revocation of a pending request by a double-click.

#include <QString>

class frmFinal;
class NurseRequestComponent;

namespace controls {
class FlexGrid;
}

namespace chart {

// Indexes of mshflexProcessed.
enum RequestList { ProcessedList = 0, PendingList = 1, RevokedList = 2, VitalSignsList = 3 };

// The component the chart asks for its request lists and readings
// (modGlobals::NurseRequest). The main window makes it at start-up; a chart
// opened without one (a test, a window opened on its own) makes it on the
// program's connection.
NurseRequestComponent& RequestComponent();

// Reloads the three request lists and the assessment list from the server,
// reading the admission number from txtId for each. Afterwards row 1,
// column 1 of the pending list is non-empty exactly when the admission has
// pending requests (with a description). An empty list is disabled, a list
// with rows enabled. Errors reach the caller.
void Get_CanPenProc(frmFinal& chart);

// The clinical departments' assessment list (mshflexList) of the admission;
// "No Assessment Entered" shows over it when there is none. Errors reach the caller.
void LoadAssessmentList(frmFinal& chart);

// A double-click on mshflexProcessed(index): on the pending list the
// revocation of the request double-clicked (the one under the pointer,
// whatever row a reload left current; none on the heading or below the last
// request); on any list a reload.
// Errors are reported here (a revocation's transaction is rolled back first).
// A request no longer pending when the revocation's transaction reads it
// (processed or revoked at another workstation while the nurse answered) is
// left as it is; she is told what happened and the lists are reloaded. So is
// a request whose revocation would credit its direct charge when billing has
// closed the account meanwhile (Post Charges' reversal refuses the same
// credit): the request stays pending and the bill as it was.
void mshflexProcessed_DblClick(frmFinal& chart, int index);

// "Refresh" (0) reloads the lists; "&Exit" (1) is the chart's back button.
// A failing reload is reported here.
void cmdView_Click(frmFinal& chart, int index);

// Connects the four lists' double-clicks to mshflexProcessed_DblClick, and
// Enter or Delete on the pending request she chose to it as well; keeps the
// request the nurse chose in the pending list (a click, her arrow keys, Enter
// or Space on the request framed; by its number) across its reloads, the only
// one shown as chosen. The
// chart's own wiring serves cmdView (Refresh reloads through
// frmFinal::Get_CanPenProc, Exit runs the back button), so they are not
// connected again here. Connecting a chart twice does nothing more.
void WireRequestStatus(frmFinal& chart);

// The layout a load gives a request list before filling it: 2 rows, 12
// columns (13 for the pending list, whose last column holds the request
// number), the widths in twips and the headings. Widths follow the list's
// designed width: W / 13 and W / 5 for the narrow and the names' columns.
void PrepareRequestList(controls::FlexGrid& list, int index);
// What an empty processed or revoked list shows: six headed columns and one blank row.
void EmptyRequestListLayout(controls::FlexGrid& list);

}  // namespace chart

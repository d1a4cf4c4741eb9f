#pragma once
// Ordering exams from the chart's laboratory, x-ray and ultrasound lists, and
// the three buttons beside them that open the typed request window.
//
// A click that checks an exam runs the gate: the right to request exams, the
// department's clearance, the closed account and the cash basis (read from
// the chart's own stay, chart/stay.h), the same exam still pending, processed
// today (repeat?), already in the basket, and for the laboratory the profile
// rules (core/lookups_request.h). Then the remarks dialog (through the
// chart's opener "frmRemarks") completes the pick, the exam is priced for the
// patient's room class and its row goes into the basket (orderentry.h).
// A click that unchecks an exam takes its row out again.
//
// The check mark and the basket row stay in step on every path: a refused or
// failed pick, and Esc in the remarks dialog, take the mark off again; a
// refused unchecking puts it back, the row being still in the basket. A
// laboratory profile whose pick is abandoned after its members were added to
// the profile list is forgotten there again (core::RemoveProfileRows). A
// failing server call is reported (ShowErrorMessage) and ends the click as a
// refusal.

#include <QString>
#include <QVariant>

class frmFinal;

namespace controls {
class FlexGrid;
}

namespace chart {

// The AMOUNT of a basket row from the price's Amount: a number that is not
// negative after one blank (" 350", " 125.5", " 0"), a negative one as it
// is ("-20"); empty for Null.
QString ExamAmountText(const QVariant& amount);

// The basket row a new exam takes: row 1 while its DEPT is blank, else a row
// appended at the end.
int NewBasketRow(controls::FlexGrid& basket);

// The clicks on the three lists (on the current item, its check mark as the
// click left it). Errors are handled inside: reported, the mark put right.
void lstListLaboratory_Click(frmFinal& chart);
void lstListXray_Click(frmFinal& chart);
void lstListUltra_Click(frmFinal& chart);

// The three buttons: the right, the closed account (its own message), the
// clearance, a final discharge notice (while NoRequestingAfterFinalNotice is
// on) and, for an in-patient, the cash basis; then the typed request window
// through the chart's opener "frmRequest" (caption, then department), modal.
// Errors reach the caller.
void cmdLabMore_Click(frmFinal& chart);
void cmdXrayMore_Click(frmFinal& chart);
void cmdUltraMore_Click(frmFinal& chart);

// Connects the three lists' clicks and the three buttons.
void WireExamOrdering(frmFinal& chart);

}  // namespace chart

#pragma once
// The three radiology pages of the chart's view-results tab (X-ray,
// ultrasound, CT): each lists the admission's released results of its
// section, shows the clicked result's particulars and interpretation, and
// prints it through Reports/RadioResult.Rpt.
//
//   chart::WireRadiology(chart);                            // once, from the chart's wiring
//   chart::LoadRadiologyResults(chart, chart::XrayPage);    // a page's first visit, or Refresh

#include <QString>

class QGridLayout;
class QWidget;
class frmFinal;
class NurseResultsComponent;

namespace chart {

enum RadiologyPage { XrayPage = 0, UltrasoundPage = 1, CTPage = 2 };

// Characters of an interpretation the grids show (then "…"); the whole one
// shows in the page's box when its row is clicked.
constexpr int kInterpretationPreview = 300;

// The component the chart asks for its result lists (modGlobals::NurseResults).
// The main window makes it at start-up; a chart opened without one (a test, a
// window opened on its own) makes it on the program's connection.
NurseResultsComponent& ResultsComponent();

// Fills the page's grid with the results of the admission in txtId, in the
// order the results component gives them: the grid is laid out anew (nine
// columns, the heading row, one row per result, a blank row 1 without any),
// the page's interpretation box is emptied and, for the X-ray page, the value
// labels of all three pages. The labels and boxes of the other pages keep
// their state; the examination she chose is found again in the page's grid
// and stays hers, or, gone, the page's View goes off (the other pages' View
// keep their state). Errors reach the caller; the rows
// written before one stay.
void LoadRadiologyResults(frmFinal& chart, RadiologyPage page);

// A click on a row of the page's grid, or the arrow keys leaving her on it,
// makes it her choice (controls::ChosenRow; none on the heading or below the
// last row): its particulars in the page's value
// labels (request, dates, exam, the doctor as "last , first middle") and its
// interpretation, read from the section's result table, in the page's box
// with its formatting; View is enabled. On the blank row of a page without
// results the labels and box are emptied and View disabled. Errors reach the
// caller with the labels written so far and View as it was.
void RadiologyRowClick(frmFinal& chart, RadiologyPage page);

// A press of the page's buttons: every press first sets AllowReportPrint from
// right "16"; then "Refresh" (0) reloads the page, "Exit" (1) runs the chart's
// back button and "View" (2) prints the current row (PrintRadiologyResult).
// Errors are reported here (ShowErrorMessage).
void RadiologyButtonClick(frmFinal& chart, RadiologyPage page, int index);

// The print of the current row: the result's print fields read from the
// server by its request number and the section's print code; then, in one
// transaction, the user's print rows of the admission replaced by this
// result's; then RadioResult.Rpt in a modeless viewer. The line she chose
// and printed stays hers and View stays on: a second View prints the same
// result. A View that prints nothing (a request without a released result)
// ends her choice and View goes off, as does one on a row that was not her
// choice (View pressed by the program).
// Errors reach the caller: a failing write leaves the old print rows, and View
// keeps its state.
void PrintRadiologyResult(frmFinal& chart, RadiologyPage page);

// The page's six captions and six value labels (elements of lblXrayInfo),
// each value beside its caption, laid out in `into` from row 0.
void AddRadiologyDetails(frmFinal& chart, RadiologyPage page, QWidget* parent, QGridLayout* into);

// Connects the three grids' clicks and button arrays to the handlers above
// (trapped). Connecting a chart twice does nothing more.
void WireRadiology(frmFinal& chart);

}  // namespace chart

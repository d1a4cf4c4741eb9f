#pragma once
// The laboratory page of the chart's view-results tab: the admission's result
// lines as a list coloured by section, or as a table by exam and day
// (clsLaboratoryTabularFormat); a line opens in the laboratory result viewer,
// for its exam or its whole charge slip, and an exam row of the table offers a
// graph of that exam over the admission
// (Reports/LaboratoryResult_InTabularFormat_Graph.rpt).
//
//   chart::WireLaboratory(chart);   // once, from the chart's wiring
//   chart::LoadLabResults(chart);   // the page's first visit, or Refresh

#include <QColor>
#include <QString>

class frmFinal;

namespace chart {

// The background of a list line by its section: the trimmed name compared
// exactly ("BLOOD CHEMISTRY" 255,192,192, "HEMATOLOGY" 255,128,128, "SEROLOGY"
// 255,128,0, "HISTOPATHOLOGY" 255,255,128, "MICBIOLOGY" 128,255,128, "BLOOD
// BANK" 128,255,255, "VIROLOGY" 128,128,255, "CLINICAL MICROSCOPY"
// 255,128,255); an invalid colour (the grid's own) for any other name.
QColor LabSectionColor(const QString& sectionName);

// Loads both views of the admission in txtId: the view buttons are disabled
// and no line is selected or shown as chosen; the list is laid out anew (7
// columns, one row per result, a blank row 1 and disabled without any) and
// coloured by section;
// the table is rebuilt through modGlobals::LabTabularFormat (made on first
// use); "View Tabular Format" is enabled when the table holds an exam (row 2).
// Whichever view shows keeps showing. Errors reach the caller.
void LoadLabResults(frmFinal& chart);

// A click on a list line, or the arrow keys leaving her on it, selects it as
// her choice (controls::ChosenRow; none on the heading or below the last
// line): its charge slip becomes SelectedLabReference, its request number
// SelectedLabRequest, and both view buttons are enabled (the blank row of an
// empty list selects nothing).
void LabListClick(frmFinal& chart);

// "View Result Per Exam" (0) or "View Result Per ChargeSlip" (1): the result
// viewer (modGlobals::LabResultViewer, made on first use) gets the selected
// line's slip, its request number (index 0; empty for 1), AutoPrint (index
// 0), the connection, the patient's header values, the user and the
// station's own code, then shows the result. Nothing without a selected line.
void LabViewClick(frmFinal& chart, int index);

// The toggle between the list and the table, with its caption: the table
// disables the view buttons, the list enables them while a line is selected.
void LabTabularToggle(frmFinal& chart);

// A click on a row of the table: on an exam row with normal values, "View
// Graph?"; on Yes the graph of the row's exam over the admission in a
// modeless viewer.
void LabTabularClick(frmFinal& chart);

// Connects the page's grids and buttons (errors reported through
// ShowErrorMessage): "Exit" runs the chart's back button, "Refresh" reloads.
// Connecting a chart twice does nothing more.
void WireLaboratory(frmFinal& chart);

}  // namespace chart

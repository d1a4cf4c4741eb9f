#pragma once
// The rehabilitation medicine, nuclear medicine, pulmonary and neurology pages
// of the chart's view-results tab: each lists the admission's results of its
// section (the heart page's result-grid load, LoadDepartmentGrid), shows the
// clicked result, and the pulmonary and neurology pages print it.
//
//   chart::LayOutOtherResultPages(chart);  // once, when the results tab is built
//   chart::WireOtherResults(chart);        // once, from the chart's wiring

class frmFinal;

namespace chart {

// Get_PTResults: mshflexPT from STATION..Nurse_GetPT; txtPT(0) to (2) blanked.
void LoadTherapyResults(frmFinal& chart);
// Get_NuclearResults: mshflexNuclear from STATION..Nurse_GetNuclear;
// lblNuclearInfo(5) to (9) and txtNucInterp blanked.
void LoadNuclearResults(frmFinal& chart);
// LoadPulmonaryResults: mshflexPulmo from STATION..Nurse_GetPulmo, its column
// 9 (no heading, no width) the form type only while EnablePulmoResultPrint
// is on; lblPulmoInfo(5) to (9) and txtPulmoInterpretation blanked.
void LoadPulmonaryResults(frmFinal& chart);
// LoadNeurologyResults: mshflexNeuro from STATION..Nurse_GetNeuro; without
// results View (cmdNeuro(1)) is disabled, otherwise it keeps its state.
void LoadNeurologyResults(frmFinal& chart);

// Row clicks. Therapy: the row's result, initial evaluation and endorsement
// in txtPT(0) to (2). Nuclear and pulmonary: the labels and interpretation
// box blanked, then (unless the grid holds its heading row alone) the row's
// number, dates, exam, the doctor as "last , first middle" and the
// interpretation. Neurology: the row is her choice (a click, or the arrow
// keys leaving her on it; controls::ChosenRow) and View enabled.
void TherapyRowClick(frmFinal& chart);
void NuclearRowClick(frmFinal& chart);
void PulmonaryRowClick(frmFinal& chart);
void NeurologyRowClick(frmFinal& chart);

// Prints. Neurology: the selected result by its file number (column 7):
// EEGReport.Rpt for section "A", otherwise EMG-NCVReport.Rpt with its nerve
// conduction and EMG sub-reports (the file number and the hospital number);
// View stays enabled. Pulmonary: ABGResult.Rpt for the form type "A" (exactly),
// nothing for any other. Errors reach the caller.
void PrintNeurologyResult(frmFinal& chart);
void PrintPulmonaryResult(frmFinal& chart);

// Button presses ("Exit" is the chart's own): nuclear "Refresh" (0);
// pulmonary "Refresh" (0) and "View" (2); neurology "Refresh" (0) and "View"
// (1). Errors are reported here.
void NuclearButtonClick(frmFinal& chart, int index);
void PulmonaryButtonClick(frmFinal& chart, int index);
void NeurologyButtonClick(frmFinal& chart, int index);

// The pages' headings, particulars and boxes around the grids the chart made.
void LayOutOtherResultPages(frmFinal& chart);
// Connects the grids' clicks and the buttons. Connecting twice does nothing more.
void WireOtherResults(frmFinal& chart);

}  // namespace chart

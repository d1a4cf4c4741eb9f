#pragma once
// The heart-station page of the chart's view-results tab: the admission's
// heart-station results, the clicked result's particulars, and its printed
// report chosen by the result's form letter (a package prints each of its
// examinations). Also the result-grid load the other department pages share.
//
//   chart::LayOutHeartPage(chart);  // once, when the results tab is built
//   chart::WireHeartStation(chart); // once, from the chart's wiring
//   chart::LoadHeartResults(chart); // first visit of the page, or Refresh

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "chart/results/resultgrid.h"

class QGridLayout;
class QLabel;
class QWidget;
class frmFinal;

namespace forms {
template <class T>
class ControlArray;
}

namespace chart {

// The result-grid load of a department page: the grid laid out anew
// (PrepareResultGrid), `call` opened forward-only on the program's
// connection and its records filled in (FillResultGrid). Without records the
// grid keeps its heading row and one blank row and is disabled, so that it
// cannot be clicked; with records it is enabled. Returns whether there were
// records. A `format` replaces the columns' own FormatString (the widths are
// set again after it). Where the nurse chooses the result a button acts on
// (controls::ChosenRow), her line is found again or her choice ends
// (RefillResultGrid). Errors reach the caller with the rows written so far.
bool LoadDepartmentGrid(controls::FlexGrid& grid, const QVector<ResultColumn>& columns, const QString& call,
                        const QString& format = QString());

// Captions and bordered value labels of a page's selected result, laid out
// in `into` as pairs (caption, value) on `rows` rows. `pairs` holds the
// caption's element, its text and its value's element.
struct InfoPair {
  int caption;
  const char* text;
  int value;
};
void AddInfoLabels(forms::ControlArray<QLabel>& labels, QWidget* parent, QGridLayout* into,
                   std::initializer_list<InfoPair> pairs, int rows);

// Get_HeartResults: mshflexHeart laid out (eight columns and the unheaded
// column 8 that no record fills) and filled from STATION..Nurse_GetHrt with
// the admission in txtId; the value labels lblHEart(6) to (11) are blanked.
// View keeps its state.
void LoadHeartResults(frmFinal& chart);

// A click on a heart-station row (or the arrow keys leaving her on it): the
// row is her choice (controls::ChosenRow), its request number, dates, exam
// and doctors in lblHEart(6) to (11) as the cells hold them; View enabled.
// None on the heading or below the last row.
void HeartRowClick(frmFinal& chart);

// A double-click on a heart-station row: with "E" (an ECG) or "R" (a
// pulmonary reading) in column 8 the readings of the row's request
// (sp_hrtsearchresult) are copied for their report with the chart's
// particulars (Nurse_addecg_rep, Nurse_addpulmo_rep); any other code does
// nothing. Errors are reported here.
void HeartDoubleClick(frmFinal& chart);

// What prints a heart-station form letter: its templates in order, each with
// its viewer's caption, and the values they take.
struct HeartForm {
  enum Values { Key, Echo, Hemodynamic };
  QStringList templates;
  QStringList captions;
  Values values = Key;
};
// The form of a letter (compared exactly: "A" to "M"; nothing for any other
// text). "G" prints RenalArtery.rpt, except in a single print for the client
// "VORN", which prints RenalArtery1.rpt unless `firstRowCode` (column 8 of
// row 1) is "D11".
std::optional<HeartForm> HeartFormOf(const QString& letter, bool single, const QString& clientName,
                                     const QString& firstRowCode);

// View: the result of the selected row printed by its form letter, each
// template in a modeless viewer of its own; a row without a letter is a
// package (PrintHeartPackage). The line she chose and printed stays hers and
// View stays on: a second View prints it again. A View that prints nothing
// (a letter of no form, a package without examinations), or one on a row not
// of her choice, ends with View off. Errors of the single print reach the
// caller with View as it was.
void PrintHeartResult(frmFinal& chart);

// Prints every examination of the package `RequestNum` of admission `IDNum`
// (STATION..sp_Nurse_HS_Result_PackageExams) by its form letter; an
// examination of no known form is skipped. An error ends the package print
// there and is reported here. The number of templates shown.
int PrintHeartPackage(frmFinal& chart, const QString& IDNum, const QString& RequestNum);

// A press of cmdExitResultE: "Refresh" (1) reloads, ends her choice and
// disables View, "View" (2) prints; errors are reported here. "Exit" (0) is
// the chart's own.
void HeartButtonClick(frmFinal& chart, int index);

// The page's frame of particulars above the list and its heading.
void LayOutHeartPage(frmFinal& chart);
// Connects the grid's click and double-click and the Refresh and View
// buttons. Connecting a chart twice does nothing more.
void WireHeartStation(frmFinal& chart);

}  // namespace chart

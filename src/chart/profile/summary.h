#pragma once
// The chart's clinical summary tab: the patient's personal information, the
// list of the patient's admissions and out-patient visits, and the summary
// of the one picked (hospital heading, particulars, the stay, the medicines
// issued, the x-ray, ultrasound and CT results with their interpretations),
// written run by run into a rich-text box for reading on screen. Print shows
// Reports/Clinical_Summary.RPT of the picked admission in the report viewer;
// "View Clinical Summary" on the profile tab shows it for the chart's own.
//
//   chart::WireClinicalSummary(chart);   // once, from the chart's wiring
//   chart::LoadClinicalSummary(chart);   // the tab's first visit, or Refresh

#include <QColor>
#include <QString>

class ConfinementComponent;
class ConfinementResultsComponent;
class QWidget;
class frmFinal;

namespace chart {

// --- Text of the summary -----------------------------------------------------------

// The value left-aligned in a field of `width` characters: blanks around it
// removed and blanks added up to the width. A value as long as the width or
// longer comes back as it was given, neither trimmed nor cut. Only alignment 1
// is known; any other gives the empty text.
QString PadText(const QString& text, int width, int alignment);

// The blanks that centre a text of `length` characters on a line of 80: 40
// less half the length, halves going to the even number; never fewer than 0
// (a text longer than the line starts at its beginning).
int CentringBlanks(int length);
// The trimmed text after its centring blanks.
QString CentredText(const QString& text);

// The summary's colours and faces.
inline const QColor kSummaryBlue{0, 0, 255};
inline const QColor kSummaryBlack{0, 0, 0};
inline const QString kArial = QStringLiteral("Arial");
inline const QString kCourier = QStringLiteral("Courier New");
inline const QString kCorsiva = QStringLiteral("Monotype Corsiva");

// The face the summary's columns are shown in: `preferred` where it is shown
// in a fixed-pitch font, otherwise the system's fixed-width font, otherwise
// the first fixed-pitch family installed. A face that is not installed may be
// stood in for by a proportional one, whose blanks and letters differ in width.
QString FixedPitchFace(const QString& preferred);
// FixedPitchFace(kCourier), chosen once: every padded run of the summary (the
// hospital's heading, the particulars, the medicines) is shown in it.
const QString& SummaryFixedFace();

// Appends one run to the chart's rtbClinical: `text` (a line break is CR LF)
// in that face, size in points, colour and emphasis (bold), at the insertion
// point; with `prepend` the run goes before what is selected instead of after
// it. The fixed-width face kCourier is shown in SummaryFixedFace(), so the
// columns line up where Courier New is not installed.
void AddChartText(frmFinal& chart, const QString& text, int fontSize, const QString& fontName, const QColor& color,
                  bool emphasis, bool prepend = false);

// --- The components -----------------------------------------------------------------

// The components the tab asks (modGlobals::Confinement, ConfinementResults).
// The main window makes them at start-up; a chart opened without them (a test,
// a window opened on its own) makes them on the program's connection.
ConfinementComponent& ConfinementOf();
ConfinementResultsComponent& ConfinementResultsOf();

// --- The tab ------------------------------------------------------------------------

// Builds the tab's page: the personal information (Frame1, lblClinHEad), the
// picture (Image1), the admission list (Frame4, mshflexClin), the summary box
// under its heading (lblClinHEad(10), rtbClinical) and the buttons "Print"
// (cmdClinicalOption(1), disabled), "Refresh" (cmdClinicalOption(0)), "&View"
// (cmdClinical(0)) and "Exit" (cmdClinical(1)) in one row.
QWidget* BuildSummaryPage(frmFinal& chart);

// Loads the tab: the summary box emptied; the personal information of the
// chart's patient (out-patient or in-patient by txtId) refreshed from the
// server; the admission list laid out anew and filled, one row per admission
// or visit of the patient begun by the chart's admission date, newest first
// (a blank row 1 without any). The list and View are enabled when there is a
// row, disabled otherwise. The list shows no row chosen: her choice ends and
// Print goes off; SummaryIDNum keeps its value. Errors reach the caller.
void LoadClinicalSummary(frmFinal& chart);

// A click on the list (or the arrow keys leaving her on a row): the row is her
// choice (controls::ChosenRow), its admission becomes SummaryIDNum and Print
// is enabled. None on the heading or below the last row.
void ClinicalRowClick(frmFinal& chart);

// The summary of the admission in the list's current row, written into
// rtbClinical from scratch. An admission not found gives the heading and the
// result sections only. Afterwards (also when it fails) the patient search
// component is back on the chart's own admission, or for an out-patient chart
// on its own visit. Errors reach the caller.
void BuildClinicalSummary(frmFinal& chart);

// Reports/Clinical_Summary.RPT of that admission in a modeless viewer
// captioned "Clinical Summary", with the hospital's address. Errors reach the caller.
void ShowClinicalSummaryReport(const QString& admission);

// The tab's buttons: Refresh (0) reloads and disables Print; Print (1) shows
// the report of SummaryIDNum, disables Print and ends her choice of the row.
// Errors are reported here (ShowErrorMessage); Print then keeps its state.
void ClinicalOptionClick(frmFinal& chart, int index);

// Connects the list's click, the buttons "Print", "Refresh", "&View" and the
// profile tab's cmdViewSummary (trapped). The chart connects "Exit" itself.
void WireClinicalSummary(frmFinal& chart);

}  // namespace chart

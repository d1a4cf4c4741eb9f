#pragma once
// The chart's vital-signs tab: one reading typed into five boxes (blood
// pressure as systolic over diastolic, temperature, respiratory rate, pulse
// rate), each value checked against a plausible range when the nurse presses
// Enter in its box, saved under the validated user with the server's time;
// the admission's readings listed below (mshflexProcessed(3)) and printed as
// "Vital Signs.rpt".

#include <QString>

class QLineEdit;
class frmFinal;

namespace controls {
class FlexGrid;
}

namespace chart {

// The template of the printed readings, under the program folder.
inline const QString kVitalSignsReport = QStringLiteral("\\Reports\\Vital Signs.rpt");

// The entry boxes in their tab order.
enum class VitalBox { Systolic, Diastolic, Temperature, RespiratoryRate, PulseRate };

// The chart's box for one value.
QLineEdit* VitalSignBox(frmFinal& chart, VitalBox box);

// A box's number as the range check reads it: the leading digits and decimal
// point after any leading blanks ("36.5" 36.5, "120/80" 120, "1.2.3" 1.2);
// 0 when there are none (an empty box).
double VitalValue(const QString& text);

// Whether a filled box holds a number the record may keep (a vital sign, a
// height or a weight): digits with at most one decimal point among or after
// them, blanks around ("37.5", "120", " 98", "37."); a second point, a slash,
// a point alone or any other character is not one.
bool IsVitalNumber(const QString& text);

// The refusal of a box whose text is not a number, naming the box.
QString NotANumberMessage(VitalBox box);

// The question a value outside its box's plausible range asks; an empty text
// when the value is within the range (the bounds themselves pass).
struct RangeQuestion {
  QString text;
  QString title;
  bool asks() const { return !text.isEmpty(); }
};
RangeQuestion OutOfRangeQuestion(VitalBox box, double value);

// Whether a systolic value over a diastolic one cannot be a reading (the
// systolic is below it; equal values pass).
bool SystolicBelowDiastolic(double systolic, double diastolic);

// The keys the numeric boxes take (vital signs, height and weight): Backspace,
// "." "/" and the digits, and code 0. Tab (9) also passes, so the focus still
// moves on; anything else is to be discarded. Enter is not among them.
bool NumericEntryKey(int KeyAscii);

// The list's layout before a load fills it: 7 columns, 2 rows, the headings
// and widths (column 0 one twip; column k that plus its base).
void PrepareVitalSignsList(controls::FlexGrid& list);

// Empties the boxes and reloads the list from the request component's
// readings (kind "4") of the admission in txtId, one row per reading in the
// order given; "Print &Vital Signs" is enabled when there is one. Errors
// reach the caller (frmFinal::Get_VitalSigns reports them).
void Get_VitalSigns(frmFinal& chart);

// Key press in a box: the numeric filter, and on Enter the box's range check
// with its question ("No" keeps the nurse in the entry), then a Tab to the
// next box when it passes.
void VitalSignKeyPress(frmFinal& chart, VitalBox box, int& KeyAscii);

// Saves the reading: both required boxes; every filled box a number (else
// refused, her keys left in it); every value outside its range that she did
// not confirm on Enter asked with its box's question ("No" leaves her in the
// box, nothing saved); the user validation once, the server's time,
// STATION..Nurse_UpdateVitalSigns in a transaction, then the boxes emptied
// and the list reloaded. A failing save is rolled back and reported; the
// boxes keep what was typed.
void cmdSaveVitalSign_Click(frmFinal& chart);
// Shows the readings' report with the eight header values, captioned "Vital Signs".
void cmdPrintVitalSigns_Click(frmFinal& chart);
// 0 "&Exit": the chart's back button; any other "&Refresh": reloads the tab.
void cmdVitalExit_Click(frmFinal& chart, int index);

// Connects the boxes' keys and the tab's buttons (once, from the chart's wiring).
void WireVitalSigns(frmFinal& chart);

}  // namespace chart

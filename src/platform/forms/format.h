#pragma once
// Values as text, the way the windows show them: the runtime's Format function
// (named formats such as "Long Date" and "Short Date", user formats such as
// "mm/dd/yyyy hh:mm:ss AM/PM", "h:00:00 AM/PM", "#,##0.00", "#####.##") and the
// plain conversion of a value to text. Dates and names are those of the US
// desktop the program was written for.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace forms {

// `value` formatted by `format`. An empty format gives VbText(value); a value
// that does not fit the format (text that is no date for a date format, no
// number for a number format) comes back as its own text; Null gives "".
//
// Date and time formats: d dd ddd dddd, m mm mmm mmmm (m after h, or before s,
// is minutes), yy yyyy, h hh, n nn, s ss, AM/PM am/pm A/P a/p, w, q, "/" and
// ":", "quoted" or \escaped literals. Named: "General Date", "Long Date",
// "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
// Number formats: 0 (digit), # (digit when needed), "." (always shown when in
// the format), "," (thousands), %, literal prefix and suffix, up to four
// sections "positive;negative;zero;null". Named: "General Number", "Currency",
// "Fixed", "Standard", "Percent", "Yes/No", "True/False", "On/Off".
// Halves round away from zero on the value's decimal digits (2.675 -> 2.68).
QString Format(const QVariant& value, const QString& format = QString());

// A value as the runtime turns it into text: dates "m/d/yyyy", times
// "h:mm:ss AM/PM" (both when the value has both), numbers without grouping,
// flags "True"/"False", Null "".
QString VbText(const QVariant& value);

// VbText(value) without a string of its own, where the value gives it so: a
// text's own characters (valid while `value` lives), a date-time's written
// into `buf` (valid while `buf` lives). Empty for a value that needs VbText.
struct VbTextBuffer {
  char16_t chars[24];
};
std::optional<QStringView> VbTextView(const QVariant& value, VbTextBuffer& buf);

// Whether VbText(value) is empty or white space, found without writing a date
// (a date is always written with its digits).
bool VbTextIsBlank(const QVariant& value);

// The characters of a date-time's text, known without writing it: where
// VbTextDateTimeInPlaces(dt), VbText(dt) takes each of its characters from a
// different one of kVbDateTimePlaces, one of those the place lists (the
// longest, "12/31/2026 12:59:59 PM", takes one from each). A list measuring
// thousands of dates bounds their widths so.
extern const QStringView kVbDateTimePlaces[22];
bool VbTextDateTimeInPlaces(const QDateTime& dt);

// A date-time read from a value: QDateTime/QDate/QTime, a date serial number
// (days since 12/30/1899), or text as the program writes dates ("m/d/yyyy",
// "mm/dd/yyyy hh:mm:ss AM/PM", ISO, "hh:mm:ss AM/PM", "Long Date"). A time
// alone falls on 12/30/1899. Invalid when the value is no date.
QDateTime ToDateTime(const QVariant& value);
bool IsDate(const QVariant& value);

// A number read from text as the runtime's Val reads it: the leading decimal
// number after any blanks (a sign, digits with at most one point, an exponent);
// 0 when the text does not begin with one. "" and "abc" read 0, " 12.5kg"
// 12.5, "1/2" 1, "1,500" 1 (a caller that takes thousands commas removes them).
double Val(const QString& text);

}  // namespace forms

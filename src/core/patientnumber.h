#pragma once
// Which kind of stay an admission number names. Every gate and look-up that
// tells an out-patient from an in-patient asks this one question.

#include <QString>

namespace core {

// An admission number whose last character (blanks aside, either case) is "B"
// is an out-patient (OPD or emergency) registration.
inline bool IsOutPatientNumber(const QString& admissionNumber) {
  return admissionNumber.trimmed().endsWith(QLatin1Char('B'), Qt::CaseInsensitive);
}

}  // namespace core

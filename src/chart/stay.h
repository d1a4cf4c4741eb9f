#pragma once
// The chart's stay as the patient search component holds it, read again for a
// gate: the admission, or for an out-patient number (core::IsOutPatientNumber
// of txtId) the visit. A record the component holds for another number is
// replaced by the chart's own first, so a gate never reads an admission left
// from an earlier patient.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

class frmFinal;

namespace chart {

struct Stay {
  QDateTime AdmissionDate;
  QDateTime BillingDate;  // invalid while the account is open
  QVariant OkeyPH, OkeyCS;
  bool IsBilled() const { return BillingDate.isValid(); }
  // The cash-basis flag of a department code ("LB", "PT", "PA", ...) as the
  // server holds it (Null included); Null for a code without a flag.
  QVariant OkeyFlag(const QString& departmentCode) const { return flags.value(departmentCode.trimmed().toUpper()); }
  QHash<QString, QVariant> flags;
};

// Reads the chart's stay from the server. Errors reach the caller.
Stay RefreshStay(const frmFinal& chart);

}  // namespace chart

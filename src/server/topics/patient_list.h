#pragma once
// The station's patient list and the maintained rooms, as the embedded server
// answers them.

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "platform/engine/engine.h"

namespace server {

// The list procedure's query (the server's dialect) for in-patients ("A") or
// out-patients (any other letter), narrowed by the criteria that are not
// empty (already trimmed); `values` gets what its '?' markers stand for.
// Patients discharged before `dischargedSince` are left out.
QString PatientListQuery(const QString& letter, const QString& lastName, const QString& hospitalNumber,
                         const QString& admissionNumber, const QDateTime& dischargedSince, QVariantList& values);

// Patients discharged on or after this instant still show in the list: the
// start of the day before `now`, so a nurse finishes yesterday's charting.
QDateTime PatientListDischargeCutoff(const QDateTime& now);

// The list's cash-basis flag of the stay flags under `alias` (an expression
// giving '1' when a department is on cash basis, else '0').
QString PatientListCashBasisFlag(const QString& alias);

}  // namespace server

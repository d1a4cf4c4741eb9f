#pragma once
// The statement of account (the patient's ledger by department) that F11 of
// the chart shows.

#include <QString>
#include <QVariantList>

#include "chart/header_rules.h"

namespace chart {

// The template, under the program folder (modGlobals::ProgramFolder).
inline const QString kStatementOfAccountReport =
    QStringLiteral("\\Reports\\StatementOfAccountPatientsLedgerByDepartment.RPT");

// Opens the statement with its 17 values, gives the sub-reports "HospitalBill"
// and "MedicalFee" the admission number and shows it in a report viewer
// captioned "Statement Of Accounts" (no group tree; the print button by
// AllowReportPrint). Report and data errors reach the caller.
void ShowStatementOfAccount(const QVariantList& values, const QString& admissionNumber);

}  // namespace chart

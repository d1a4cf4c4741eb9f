/*
 * Opens the statement template from the program folder with the caller's values, gives each of its
 * two sub-reports the admission number, then shows the viewer.
 */
#include "chart/statement.h"

#include "core/report.h"

namespace chart {

void ShowStatementOfAccount(const QVariantList& values, const QString& admissionNumber) {
  modGlobals::OpenReport(modGlobals::ProgramFolder() + kStatementOfAccountReport, values);
  modGlobals::OpenSubReport(QStringLiteral("HospitalBill"), {admissionNumber});
  modGlobals::OpenSubReport(QStringLiteral("MedicalFee"), {admissionNumber});
  modGlobals::ShowReport(false, QStringLiteral("Statement Of Accounts"), false, false);
}

}  // namespace chart

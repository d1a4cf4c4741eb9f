/*
 * Builds a Stay from the record the shared patient search holds for the chart's number: the
 * out-patient visit or the admission, reopened first when it belongs to another number or its
 * refresh fails.
 */
#include "chart/stay.h"

#include <QLineEdit>

#include "chart/frmFinal.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/patientnumber.h"

namespace chart {

namespace stay {
namespace {

// Department codes copied into Stay::flags; a code not listed reads as Null through OkeyFlag.
const char* const kFlagDepartments[] = {"LB", "XR", "US", "PH", "CS", "CT", "PT", "HS", "PA", "NU", "AU", "RR"};

template <class Record>
Stay stayOf(const Record& record) {
  // flags starts empty and is filled by the loop below.
  Stay s{record.AdmissionDate, record.BillingDate, record.OkeyPH, record.OkeyCS, {}};
  for (const char* dept : kFlagDepartments) {
    const QString code = QString::fromLatin1(dept);
    s.flags.insert(code, record.OkeyFlag(code));
  }
  return s;
}

}  // namespace
}  // namespace stay

Stay RefreshStay(const frmFinal& chart) {
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString id = chart.txtId->text().trimmed();
  auto same = [&id](const QString& held) { return held.compare(id, Qt::CaseInsensitive) == 0; };
  if (core::IsOutPatientNumber(id)) {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    // Reopened by number when it is another patient's or Refresh returns false; the stay is read
    // from the visit either way.
    if (!same(visit.IDNumber) || !visit.Refresh()) visit.OpenOutPatient(id, chart.txtPno->text());
    return stay::stayOf(visit);
  }
  patientsearch::AdmissionRecord& admission = search.Admission;
  if (!same(admission.IDNumber) || !admission.Refresh()) search.ValidateAdmission(id);
  return stay::stayOf(admission);
}

}  // namespace chart

/*
 * Fills a PatientStay through the patient search component. It first validates the patient master
 * by trimmed hospital number for the name and address. It then validates either the admission
 * (in-patient) or the out-patient visit for room, dates and account. The component keeps what it
 * validated, so callers can read it afterwards. A failed stay lookup returns early with found
 * false, keeping any name already read.
 */
#include "core/patientstay.h"

#include "components/patientsearch.h"
#include "platform/forms/format.h"

namespace core {

namespace patientstay {
namespace {

// An unset date becomes an empty string rather than the formatted text of an invalid value.
QString DateText(const QDateTime& when) { return when.isValid() ? forms::VbText(when) : QString(); }

}  // namespace
}  // namespace patientstay

PatientStay ReadPatientStay(PatientSearchComponent& search, const QString& hospNum, const QString& idNum,
                            bool inPatient) {
  using patientstay::DateText;
  PatientStay stay;
  if (search.ValidatePatient(hospNum.trimmed())) {
    const patientsearch::PatientRecord& master = search.PatientMaster;
    stay.nameFound = true;
    stay.patientName = master.Lastname.trimmed() + QStringLiteral(", ") + master.FirstName.trimmed() +
                       QLatin1Char(' ') + master.MiddleName.trimmed();
    stay.patientAddress = master.Address.CompleteAddress;
  }
  patientsearch::AccountInfo account;
  if (inPatient) {
    // Returns with found still false; the name fields stay as read above.
    if (!search.ValidateAdmission(idNum)) return stay;
    const patientsearch::AdmissionRecord& a = search.Admission;
    stay.roomClassID = a.Room.RoomClassID;
    stay.roomID = a.Room.RoomID;
    stay.admissionDate = DateText(a.AdmissionDate);
    stay.dischargeDate = DateText(a.DischargeDate);
    account = a.Account;
  } else {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    // A visit that cannot be opened ends the lookup the same way, with found false.
    if (!visit.OpenOutPatient(idNum, hospNum)) return stay;
    stay.roomClassID = QStringLiteral("A");
    stay.roomID = QStringLiteral("OPD");
    stay.admissionDate = DateText(visit.AdmissionDate);
    stay.dischargeDate = DateText(visit.DischargeDate);
    account = visit.Account;
  }
  stay.found = true;
  // A blank account number falls back to the trimmed hospital number; e.g. a blank account with
  // hospNum " 123 " gives "123".
  stay.accountNum = account.AccountNumber.trimmed().isEmpty() ? hospNum.trimmed() : account.AccountNumber.trimmed();
  // An account equal to the trimmed hospital number, whether it fell back or was stored that way,
  // counts as personal and shows "PERSONAL" instead of the account's company.
  stay.company = stay.accountNum == hospNum.trimmed() ? QStringLiteral("PERSONAL") : account.Company;
  return stay;
}

}  // namespace core

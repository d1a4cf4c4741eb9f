#pragma once
// Questions about the current patient's admission that the chart and the work
// windows ask before a nurse may act (closed account, discharge notice,
// cleared department, cash basis of the recovery room, own medicines), the
// chart's banner tags and the guarantor text of its header.
//
// Each runs its statements on the program's connection; only CheckAccountClosed
// shows a message. A failing statement reaches the caller (GetPatientAccount
// alone swallows errors and returns what it has).

#include <QString>

class PatientSearchComponent;

namespace core {

// The program's patient search component, made on the program's connection
// when nobody made it yet.
PatientSearchComponent& SharedPatientSearch();

// True when billing has closed the current patient's account (the admission's,
// or for a PatientType other than "I" the out-patient visit's, billing date is
// set); tells the nurse so.
bool CheckAccountClosed();
// True when the admission has a discharge notice in status "F" or "P".
bool CheckDischargeNotice(const QString& IDNum);
// True when that department has cleared the patient (a clearance with a date).
bool CheckClearedDepartment(const QString& IDNum, const QString& DeptCode);
// True when the recovery room's charges are on cash basis: OkeyRR is 0 or Null.
// False when the flag is set, and for an admission without a flags row.
bool GetOKeyRR(const QString& IDNum);
// True when the patient uses own medicines.
bool GetPatientsMed(const QString& IDNum);
bool IsSeniorCitizen(const QString& IDNum);
// The admission's package name ("" when none): from the in-patient flags when
// PatientClass (trimmed) is "I", else from the out-patient visit.
QString GetPatientRecord(const QString& IDNum, const QString& PatientClass);

// The chart's banner. Reads the tags of the admission (transplant, dialysis,
// executive package, VIP, senior citizen, admission package) and, when the
// admission has a flags row, sets TransplantID, DialysisID, TransplantStatus and
// DialysisStatus and turns `caption` into the caption with the tags; the
// caller passes the banner's base text, so the tags are never repeated.
// False (nothing changed) when there is no flags row.
bool GetPatientTags(const QString& admissionNumber, QString& caption);
// Stores TransplantID and DialysisID for the admission.
void UpdateOtherInfo(const QString& admissionNumber);

// The guarantor text of an admission: "PERSONAL", a company name, or both
// joined by "/" when the admission has a second guarantor. Never throws.
QString GetPatientAccount(const QString& IDNum);

// The rate class of an out-patient registration ("A" personal cash); "" when none.
QString GetOPDClassification(const QString& IDNum);

}  // namespace core

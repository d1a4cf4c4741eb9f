/*
 * Runs the confinement-period procedure on the connection that the connection string names and
 * returns its recordset, set client-side and static; calls after Class_Terminate throw instead.
 */
#include "components/confinement.h"

ado::RecordsetPtr ConfinementComponent::GetConfinementPeriod(const QString& ConnectionString,
                                                             const QString& HospitalNumber,
                                                             const QDateTime& AdmissionDate) {
  // Checked before looking up a connection, since Class_Terminate has already released the
  // component's own.
  if (Terminated)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The confinement component has been terminated."));
  const ado::ConnectionPtr conn = ConnectionFor(ConnectionString, QStringLiteral("confinement component"));
  // An invalid admission date is bound as Null rather than as a date.
  ado::RecordsetPtr rs = conn->Execute(
      ado::ProcCall(QStringLiteral("PATIENT_DATA..Nurse_ConfinementPeriods"),
                    {HospitalNumber.trimmed(), AdmissionDate.isValid() ? QVariant(AdmissionDate) : QVariant()}));
  rs->CursorLocation = ado::adUseClient;
  rs->CursorType = ado::adOpenStatic;
  return rs;
}

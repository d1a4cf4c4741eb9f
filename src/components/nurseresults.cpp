/*
 * Lists an admission's released radiology or laboratory results by kind, through one stored
 * procedure per department, as a client-side static recordset.
 */
#include "components/nurseresults.h"

ado::RecordsetPtr NurseResultsComponent::GetResults(const QString& ConnectionString, const QString& IDNum,
                                                    const QString& Kind) {
  // Refused before any connection is looked for.
  if (Terminated)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The results component has been terminated."));
  const ado::ConnectionPtr conn = ConnectionFor(ConnectionString, QStringLiteral("results component"));
  const QString kind = Kind.trimmed();
  QString call;
  // Kinds 1 to 3 share the radiology procedure, which receives the trimmed kind; kind 4 passes
  // only the admission.
  if (kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("3"))
    call = ado::ProcCall(QStringLiteral("RADIOLOGY..Nurse_RadiologyResults"), {IDNum.trimmed(), kind});
  else if (kind == QLatin1String("4"))
    call = ado::ProcCall(QStringLiteral("LABORATORY..Nurse_LaboratoryResults"), {IDNum.trimmed()});
  else
    throw ado::Error(ado::ErrorKind::General, QStringLiteral("There is no result list of kind \"%1\".").arg(Kind));
  ado::RecordsetPtr rs = conn->Execute(call);
  rs->CursorLocation = ado::adUseClient;
  rs->CursorType = ado::adOpenStatic;
  return rs;
}

/*
 * Asks the server for one admission's confinement results of one kind on the program's connection.
 * It refuses to work once the component has been terminated. It checks the kind before any
 * statement is sent, and it switches the answer to a static client-side cursor so the caller can
 * move through it freely.
 */
#include "components/confinementresults.h"

ado::RecordsetPtr ConfinementResultsComponent::GetConfinementResults(const QString& ConnectionString,
                                                                     const QString& AdmissionNumber,
                                                                     const QString& Kind) {
  if (Terminated)
    throw ado::Error(ado::ErrorKind::Connection,
                     QStringLiteral("The confinement results component has been terminated."));
  const ado::ConnectionPtr conn = ConnectionFor(ConnectionString, QStringLiteral("confinement results component"));
  const QString kind = Kind.trimmed();
  // Blanks around the kind are ignored (" 3" counts as kind "3"), but the error message quotes the
  // kind exactly as it was given.
  if (kind != QLatin1String("1") && kind != QLatin1String("2") && kind != QLatin1String("3") &&
      kind != QLatin1String("4"))
    throw ado::Error(ado::ErrorKind::General, QStringLiteral("There are no confinement results of kind \"%1\".").arg(Kind));
  ado::RecordsetPtr rs =
      conn->Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_ConfinementResults"), {AdmissionNumber.trimmed(), kind}));
  rs->CursorLocation = ado::adUseClient;
  rs->CursorType = ado::adOpenStatic;
  return rs;
}

/*
 * Lists an admission's nurse requests of one kind from STATION..tbNurseCommunicationFile, or its
 * vital-sign readings. listedFields builds the eleven shared columns, swapping the last five for
 * the revocation when the kind is revoked; GetRequests picks the record status and the columns by
 * kind, binds the admission number as the one parameter and hands back a client-side static
 * recordset.
 */
#include "components/nurserequest.h"

namespace {

// The eleven fields every kind lists, in the order the chart's lists show them.
// REQUESTED BY is the sending nurse's name (the stored ID for an unknown user).
QString listedFields(bool revoked) {
  // The requesting nurse's name comes from a subquery; ISNULL falls back to the stored UserID when
  // no nurse user has that employee ID.
  const QString requestedBy = QStringLiteral(
      "ISNULL((SELECT U.LastName + ', ' + U.FirstName FROM STATION..tbNurseUsers U WHERE U.EmployeeID = R.UserID), "
      "R.UserID) AS [REQUESTED BY], ");
  // For a revoked request the "processing" that ended it is the revocation:
  // when, by whom (the revoking user's name) and why.
  const QString acted =
      revoked ? QStringLiteral(
                    "R.RevokeDate AS [PROCESS DATE/TIME], "
                    "ISNULL((SELECT U.LastName + ', ' + U.FirstName FROM STATION..tbNurseUsers U "
                    "WHERE U.EmployeeID = R.RevokeBy), R.RevokeBy) AS [PROCESSED BY], "
                    "NULL AS [RESULT DATE/TIME], NULL AS [RESULT BY], R.RevokeRemarks AS [REMARKS]")
              : QStringLiteral(
                    "R.ProcessDate AS [PROCESS DATE/TIME], R.ProcessBy AS [PROCESSED BY], "
                    "R.ResultDate AS [RESULT DATE/TIME], R.ResultBy AS [RESULT BY], R.Remarks AS [REMARKS]");
  return QStringLiteral(
             "R.Description AS [ITEM DESCRIPTION], R.Quantity AS [QTY], R.RevenueID AS [DEPT], "
             "R.RequestDate AS [REQUEST DATE/TIME], R.ItemID AS [CODE], ") +
         requestedBy + acted;
}

}  // namespace

ado::RecordsetPtr NurseRequestComponent::GetRequests(const QString& ConnectionString, const QString& IDNum,
                                                     const QString& Kind) {
  // Checked before any connection is looked for, so a terminated component fails even for a valid
  // kind.
  if (Terminated)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The request list component has been terminated."));
  const ado::ConnectionPtr conn = ConnectionFor(ConnectionString, QStringLiteral("request list component"));

  // The kind is trimmed, so " 2" still lists pending requests; the error below quotes the kind as
  // it was passed.
  const QString kind = Kind.trimmed();
  // Read whole, as every kind is.
  auto whole = [](ado::RecordsetPtr rs) {
    rs->CursorLocation = ado::adUseClient;
    rs->CursorType = ado::adOpenStatic;
    return rs;
  };
  // Vital signs skip both the status filter and the field list.
  if (kind == QLatin1String("4"))
    return whole(conn->Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_GetVitalSigns"), {IDNum.trimmed()})));
  QString fields;
  QString status;
  if (kind == QLatin1String("1")) {
    fields = listedFields(false);
    // A Null status is turned into an empty one, so status X means processed, empty or Null means
    // pending, and R means revoked.
    status = QStringLiteral("ISNULL(R.RecordStatus,'') = 'X'");
  } else if (kind == QLatin1String("2")) {
    fields = listedFields(false) + QStringLiteral(", R.Requestnum AS [REQUESTNUM]");
    status = QStringLiteral("ISNULL(R.RecordStatus,'') = ''");
  } else if (kind == QLatin1String("3")) {
    fields = listedFields(true);
    status = QStringLiteral("ISNULL(R.RecordStatus,'') = 'R'");
  } else {
    throw ado::Error(ado::ErrorKind::General, QStringLiteral("There is no request list of kind \"%1\".").arg(Kind));
  }
  // Only the admission number is a parameter; the fields and status are fixed texts chosen above.
  // Requests made at the same time are ordered by request number.
  return whole(conn->Execute(QStringLiteral("SELECT ") + fields +
                                 QStringLiteral(" FROM STATION..tbNurseCommunicationFile R "
                                                "WHERE R.IDNum = ? AND ") +
                                 status + QStringLiteral(" ORDER BY R.RequestDate, R.Requestnum"),
                             {IDNum.trimmed()}));
}

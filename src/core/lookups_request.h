#pragma once
// The look-ups the order-entry windows make about requests already sent.

#include <QString>

namespace controls {
class FlexGrid;
}

namespace core {

// True when the request may not be revoked, after telling the nurse why: it
// was already revoked (by whom and when), the department has processed it (by
// whom and when), or it was requested from another station. False, without a
// message, for an active request of this station and for an unknown number.
// A failing query reaches the caller.
bool CheckRequestRevoke(const QString& RequestNum);

// Forgets a laboratory profile that left the order: every row of the profile
// list (columns 1 ExamID, 2 ExamName, 3 ProfileID, 4 ProfileName) whose
// ProfileID, trimmed, is ProfileID, trimmed. The list keeps row 1: when that
// row is the only one it is blanked instead. An empty list (two rows, ExamID
// of row 1 blank) and the code of an ordinary exam change nothing, so a caller
// passes the code of every laboratory row it removes. Shows nothing; never
// touches the order itself.
void RemoveProfileRows(const QString& ProfileID, controls::FlexGrid& ProfileGrid);

}  // namespace core

#pragma once
// The look-ups the order-entry windows make about requests already sent.

#include <QString>

namespace core {

// True when the request may not be revoked, after telling the nurse why: it
// was already revoked (by whom and when), the department has processed it (by
// whom and when), or it was requested from another station. False, without a
// message, for an active request of this station and for an unknown number.
// A failing query reaches the caller.
bool CheckRequestRevoke(const QString& RequestNum);

}  // namespace core

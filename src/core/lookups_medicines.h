#pragma once
// The look-ups about medicines already requested for an admission.

#include <QString>

namespace core {

// True when the admission still has unused doses of the item: what was
// requested (revoked requests aside) less what was administered or received
// from the patient (STATION..Check_NotAdministeredMeds with the admission,
// the item and `Mode`, whose Unused is above 0). A failing check is shown
// (ShowErrorMessage) and gives false, with `failed` set when given: callers
// that must not let an item pass on a failed check test it.
bool Check_NotAdministeredMeds(const QString& IDNum, const QString& ItemID, int Mode, bool* failed = nullptr);

}  // namespace core

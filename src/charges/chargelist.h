#pragma once
// The charges already posted to the admission of the "Post Charges" window
// ("List of Charges Entered"): the list, a slip's reprint and the revocation
// of a posted line.
//
// The list is reloaded on every activation of the window, by Refresh, after a
// save and after a revocation. A click on a line enables Reprint (only where
// slips are printed) and Revoke. Reprint refills the slip's print lines and
// prints it as a reprinted copy by the logged-in user.
//
// A revocation refuses, in order, and writes nothing: a package line where
// package items may not be excluded, a line whose net amount is already 0, No
// to the question, a validation given up, a validated user without right
// "22", and (where the hospital asks for it) no supervisor's approval in
// addition. The reason typed at the validation is the one recorded. A service
// line is reversed on the bill; a medicine or supply line by a negative stock
// card line and its bill adjustment, both or neither. A failure rolls the
// reversal back before it is reported, and the line stays as it was.

#include <QString>

class frmCharge;

namespace controls {
class FlexGrid;
}

namespace charges {

// The list's columns.
namespace listcol {
enum : int {
  Dept = 1,
  Code = 2,
  Description = 3,
  Quantity = 4,
  Amount = 5,
  Slip = 6,
  Date = 7,
  Location = 9,
  Package = 10,
};
}  // namespace listcol

// The heading row of the posted charges list.
inline const QString kListFormat =
    QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #");

// Sets the list's eight columns for a list `width` twips wide, the amount
// column shown or hidden.
void SetChargeListWidths(controls::FlexGrid& list, int width, bool showAmount);

// Reloads the list from the server (Get_Charges). Errors reach the caller.
void LoadChargeList(frmCharge& window);
// A click on the list: Reprint by IsPrintChargeSlip, Revoke enabled.
void ChargeListClicked(frmCharge& window);
// Reprints the slip of the list's current line (cmdOption(0)).
void ReprintChargeSlip(frmCharge& window);
// Revokes the list's current line; true when it was revoked.
bool RevokeCharge(frmCharge& window);

}  // namespace charges

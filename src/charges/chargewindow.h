#pragma once
// The "Post Charges" window (frmCharge) on the charge-entry engine: its
// button row and save (chargeentry/chargeposting.h), the slip print of its
// patient (chargeentry/chargeslipprint.h) and the list of what was posted to
// its admission (chargeentry/chargelist.h), each with this window's controls
// and texts.

#include <QVariantList>

class frmCharge;

namespace charges {

struct ChargeSlipPrint;
struct SlipPatient;

// The handler of Command1(Index); another index does nothing.
void Command1_Click(frmCharge& window, int Index);
// The save (Command1(0)); true when the lines were posted.
bool SaveCharges(frmCharge& window);

// The slip patient of the charge window.
SlipPatient SlipPatientOf(const frmCharge& window);
// The 16 report values of a slip of the window's patient.
QVariantList ChargeSlipValues(const frmCharge& window, const ChargeSlipPrint& print);
// Prints a slip of the window's patient (chargeentry/chargeslipprint.h).
void PrintChargeSlip(const frmCharge& window, const ChargeSlipPrint& print);

// Reloads the posted list from the server (Get_Charges). Errors reach the caller.
void LoadChargeList(frmCharge& window);
// A click on the list: the line is the nurse's choice; Reprint by IsPrintChargeSlip, Revoke enabled.
void ChargeListClicked(frmCharge& window);
// Reprints the slip of her chosen line (cmdOption(0)).
void ReprintChargeSlip(frmCharge& window);
// Revokes her chosen line (Revoke, Enter in the list); true when it was revoked.
bool RevokeCharge(frmCharge& window);

}  // namespace charges

#pragma once
// The button row of the "Post Charges" window (Command1: Save, View RR
// Packages, Close, Refresh, Delete, Ignore All), above all the save.
//
// The save refuses, in order: a grid of one line, a line with a description
// and no quantity, a grid without descriptions, lines begun but not complete
// (named); then asks the nurse to verify and validates the user, who must
// hold right "3" (else the nurse may try again or give up). The posting is
// one transaction: the slip number drawn from the counter (used numbers
// skipped), each complete line (medicines and supplies to the stock card,
// services to the bill), the slip's print lines, oxygen readings, approved
// prices and the package items left out. A failure rolls it all back before
// it is reported; the grid keeps its lines and a retry draws again. After
// the commit the grid starts afresh and the slip prints; a print failure is
// reported as such and the posting stands.

#include <QString>

class frmCharge;

namespace ado {
class Connection;
}

namespace charges {

// The handler of Command1(Index); another index does nothing.
void Command1_Click(frmCharge& window, int Index);

// The save (Command1(0)); true when the lines were posted.
bool SaveCharges(frmCharge& window);

class ChargeEntryGrid;

// The oxygen readings of line `row` recorded under `number` (a charge slip or
// an assessment) for admission `idNum`, when the line is of "OX" and was
// charged by a reading (its flag above 0); inside the caller's transaction.
void SaveOxygenReading(ado::Connection& conn, const ChargeEntryGrid& entry, int row, const QString& idNum,
                       const QString& number, const QString& user);

}  // namespace charges

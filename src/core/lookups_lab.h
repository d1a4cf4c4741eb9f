#pragma once
// What the order-entry windows ask about a laboratory exam being picked: the
// specimen it is taken from, and whether it is ordered routine or STAT.
//
// Both run one read on the program's connection and trap nothing: a failing
// statement reaches the caller's error trap.

#include <QString>

#include "platform/forms/vb.h"

class QRadioButton;

namespace core {

// The specimen of a laboratory exam (its code trimmed before it is sent).
// One specimen: its description, its code in `Code` and SpecimenCode. None:
// "None", with "0" in both. Several: empty text in all three, for the nurse
// to pick one. ManySpecimens tells the last case apart.
QString GetLabSpecimen(const QString& LabExamID, QString& Code);

// Routine or STAT by default for a laboratory exam, on a window's option pair
// (element 0 "Routine", element 1 "Stat"); a selection that changes the
// choice runs the window's own handler through the option's toggled signal. The exam's flag "Y" selects Stat and
// disables Routine; "N" selects Routine and disables Stat; any other flag
// enables both and selects Stat on a Saturday or after 17:00:00 by the
// server's clock, else Routine. An unknown exam changes nothing. The code is
// sent as given (not trimmed).
void SetLabStatOption(const QString& LabExamID, const forms::ControlArray<QRadioButton>& Option1);

}  // namespace core

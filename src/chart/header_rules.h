#pragma once
// The rules of the chart's header, apart from the window so they can be
// checked one by one.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/patientnumber.h"

namespace chart {

// The chart asks the one out-patient test the look-ups ask.
using core::IsOutPatientNumber;

// "LASTNAME, FIRSTNAME MIDDLENAME": each part without trailing blanks; a patient
// without a middle name keeps the blank after the first name.
QString PatientNameText(const QString& lastName, const QString& firstName, const QString& middleName);

// The insurance label of an in-patient: one blank, then the membership text, or
// "NON-PHIC" when there is none (blanks only count as none).
QString InPatientPhicLabel(const QString& membership);
// The insurance label of an out-patient from the patient master's flag: "NON-PHIC"
// for "0" and for a patient without a flag on record, else "WITH-PHIC".
QString OutPatientPhicLabel(const QString& philhealthFlag);

// A department's cash-basis flag of the admission as the request lists read it:
// only a flag that is set and false puts the department on cash basis; Null does not.
bool FlagOnCashBasis(const QVariant& flag);

// The account name printed on the statement of account: "PERSONAL" when the
// account is the patient's own (its number is the hospital number), else the
// guarantor company.
QString StatementAccountName(const QString& hospitalNumber, const QString& accountNumber, const QString& company);

// The values the station's catalogues can put in the header's boxes, read
// from the catalogues as they stand: each box is made as wide as the widest
// of its own (frmFinal::buildHeader), so a catalogue's longest reads whole.
struct HeaderCatalogues {
  QStringList diets;     // the diet catalogue's names
  QStringList statuses;  // the civil statuses
  QStringList rooms;     // the rooms, and an out-patient's "ER/OPD"
  QStringList accounts;  // the guarantor companies, and "PERSONAL"
};
HeaderCatalogues ReadHeaderCatalogues();

}  // namespace chart

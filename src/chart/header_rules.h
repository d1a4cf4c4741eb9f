#pragma once
// The rules of the chart's header, apart from the window so they can be
// checked one by one.

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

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

// How wide, in pixels of `box`'s font, the widest value of each catalogue
// draws: each header box that shows a catalogue's value is made as wide as
// the widest of them (frmFinal::buildHeader), so that its longest reads whole
// and the header stands the same for every patient. An account is measured
// with the "/" that joins it to a second guarantor. -1 for a catalogue that
// could not be read (a table missing or unreadable): that box takes the
// width of the text it shows.
struct HeaderWidths {
  int diet = -1;
  int status = -1;
  int room = -1;
  int account = -1;
};
// The catalogues are read and measured at the first chart, and read again only
// when the station's data has changed since (ado::Connection::DataMark: any
// commit, by this station or another workstation); what they hold is then
// measured again only where it differs from what was measured, or in another
// font. A catalogue that could not be read is tried again at the next chart.
HeaderWidths HeaderCatalogueWidths(const QWidget& box);

}  // namespace chart

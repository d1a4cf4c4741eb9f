#pragma once
// What the two reprint windows of the laboratory request form share: the
// user's form rows replaced by the rows of the requests read again, and the
// report's values around its patient heading.

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "chart/ordersave.h"

namespace ado {
class Recordset;
}

namespace requests {

// What the rows written leave for the print.
struct FormRowsWritten {
  QString firstType;    // the STAT mark ("Y") of the first request
  QString lastSection;  // the section of the last request written
};

// For an open record set of requests: nothing when it is empty. Otherwise
// sets TransplantStatus and DialysisStatus from the first record's trimmed
// TRANSPLANT and DIALYSIS, then, in one transaction, removes `user`'s form
// rows and writes one row per record (rowOf gives it, with the first
// record's Type). A failure rolls back whole, the user's earlier rows kept,
// and reaches the caller.
std::optional<FormRowsWritten> ReplaceFormRows(
    ado::Recordset& rs, const QString& user, const QString& sectionField,
    const std::function<chart::FormRow(ado::Recordset& rs, const QString& firstType)>& rowOf);

// The patient heading and the rest of the form that the reprints give
// LabRequestForm.RPT.
struct FormHeading {
  QString hospNum, idNum, patient, age, sex, room, reference, stat, doctorName, user, section;
};
// The eighteen values in the template's order; the hospital's address and
// phone, the admission's accommodation and the transplant and dialysis texts
// from the shared state, the patient's type from the admission number.
QVariantList LabFormValues(const FormHeading& h);

// A field of the current record as text, as the runtime writes it (a date
// "m/d/yyyy h:mm:ss AM/PM"; a null field gives an empty text).
QString FieldText(ado::Recordset& rs, const char* name);

}  // namespace requests

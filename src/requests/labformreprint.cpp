/*
 * Carries out the shared reprint steps: ReplaceFormRows takes the type and the two statuses from
 * the first record before it clears and rewrites the user's rows, and LabFormValues builds the
 * report's values from the heading and the shared globals.
 */
#include "requests/labformreprint.h"

#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/forms/format.h"

namespace requests {

QString FieldText(ado::Recordset& rs, const char* name) {
  return forms::VbText(rs.Fields(QString::fromLatin1(name)).Value());
}

std::optional<FormRowsWritten> ReplaceFormRows(
    ado::Recordset& rs, const QString& user, const QString& sectionField,
    const std::function<chart::FormRow(ado::Recordset& rs, const QString& firstType)>& rowOf) {
  // An empty set returns here, before the shared statuses or the user's rows are touched.
  if (rs.Eof()) return std::nullopt;
  FormRowsWritten written;
  written.firstType = FieldText(rs, "Type");
  modGlobals::TransplantStatus =
      chart::TransplantStatusOf(FieldText(rs, "TRANSPLANT").trimmed(), modGlobals::TransplantStatus);
  modGlobals::DialysisStatus = chart::DialysisStatusOf(FieldText(rs, "DIALYSIS").trimmed(), modGlobals::DialysisStatus);
  ado::Connection& conn = modGlobals::Conn();
  // Opened after the first record is read, so the clean-up and every insert fall inside it and
  // commit together.
  ado::Transaction transaction(conn);
  conn.Execute(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm ") + ado::Quote(user));
  for (; !rs.Eof(); rs.MoveNext()) {
    conn.Execute(chart::SaveRequestFormCall(rowOf(rs, written.firstType)));
    // Overwritten on each pass, so it ends holding the last record's section.
    written.lastSection = forms::VbText(rs.Fields(sectionField).Value());
  }
  transaction.Commit();
  return written;
}

QVariantList LabFormValues(const FormHeading& h) {
  return {modGlobals::HospitalAddress,
          modGlobals::PhoneNum,
          h.hospNum,
          h.idNum,
          h.patient,
          h.age,
          h.sex,
          h.room,
          core::SharedPatientSearch().Admission.Room.Accomodation.Description,
          h.reference,
          QString(),
          chart::StatWord(h.stat),
          modGlobals::TransplantStatus,
          modGlobals::DialysisStatus,
          h.doctorName,
          chart::PatientTypeWord(h.idNum),
          h.user,
          h.section};
}

}  // namespace requests

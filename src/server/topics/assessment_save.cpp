// The saving of assessments: one line of a cash (10 values) or clinical (14
// values) assessment, the print lines of one assessment number for its slip,
// and the revocation of an open line.

#include "server/generator_catalogues.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_assessment_save {
namespace {

QVariant Now() { return engine::StoreDateTime(engine::Clock::now()); }

QString FirstText(engine::ProcContext& c, const QString& sql, const QVariantList& values) {
  auto rows = c.query(sql, values);
  return rows->rowCount == 0 ? QString() : rows->at(0, 0).toString().trimmed();
}

// What the catalogues call an item of a department: the department's other
// revenue, its exam table, the inventory's medicines and supplies, or the
// doctor of a doctor's line; the code itself when none knows it.
QString DescriptionOf(engine::ProcContext& c, const QString& dept, const QString& code) {
  if (dept == QLatin1String("MD")) {
    auto rows = c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor "
                                       "WHERE DoctorID = ?"),
                        {code});
    if (rows->rowCount > 0) return DoctorName(rows->at(0, 0), rows->at(0, 1), rows->at(0, 2));
  }
  QString found = FirstText(c,
                            QStringLiteral("SELECT OTHERREVENUE FROM BUILD_FILE..TBCOOTHERREVENUE "
                                           "WHERE OTHERREVENUEID = ? ORDER BY (RevenueID = ?) DESC LIMIT 1"),
                            {code, dept});
  if (found.isEmpty())
    if (const ExamTable* t = ExamTableOf(dept))
      found = FirstText(c,
                        QStringLiteral("SELECT Description FROM %1 WHERE %2 = ?")
                            .arg(QString::fromLatin1(t->table), QString::fromLatin1(t->code)),
                        {code});
  if (found.isEmpty())
    found = FirstText(c,
                      QStringLiteral("SELECT trim(ifnull(DrugName, '') || ' ' || ifnull(Description, '')) "
                                     "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                      {code});
  return found.isEmpty() ? code : found;
}

// One line of an assessment, open, of the station "RR": hospital number,
// admission, patient name, date-time, item, quantity, assessment number,
// amount, user, department; a clinical line adds the requesting doctor's
// code and name, the line's remarks and its specimen.
void assessmentEntry(engine::ProcContext& c) {
  const QString admission = c.text(1).trimmed();
  const QString number = c.text(6).trimmed();
  if (admission.isEmpty()) c.raise(QStringLiteral("An assessment line needs its admission."));
  if (number.isEmpty()) c.raise(QStringLiteral("An assessment line needs its assessment number."));
  const QDateTime when = DateTimeArg(c, 3, "assessment date");
  const QString dept = c.text(9).trimmed();
  const QString item = c.text(4).trimmed();
  const bool clinical = c.args.size() >= 14;
  auto optional = [&](int i) { return clinical ? QVariant(c.text(i)) : QVariant(); };
  c.exec(
      QStringLiteral("INSERT INTO STATION..tbRRAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, "
                     "Description, Quantity, AssessNum, Amount, UserID, RevenueID, DoctorID, DoctorName, "
                     "Remarks, SpecimenID, StationID, Clinical, AssessmentStatus) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RR', ?, '')"),
      {c.text(0).trimmed(), admission, c.text(2), engine::StoreDateTime(when), item, DescriptionOf(c, dept, item),
       c.real(5), number, c.money(7), c.text(8).trimmed(), dept, clinical ? QVariant(c.text(10).trimmed()) : QVariant(),
       optional(11), optional(12), clinical ? QVariant(c.text(13).trimmed()) : QVariant(), clinical ? 1 : 0});
}

// The print lines of one assessment number: its lines not revoked, in the
// order entered. The lines of other numbers stay.
void printAssessment(engine::ProcContext& c) {
  const QString number = c.text(0).trimmed();
  if (number.isEmpty()) c.raise(QStringLiteral("A print needs its assessment number."));
  c.exec(QStringLiteral("DELETE FROM STATION..tbRRAssessPrint WHERE AssessNum = ?"), {number});
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRAssessPrint (AssessNum, IDNum, ItemID, Description, Quantity, "
                        "Amount, RevenueID) SELECT AssessNum, IDNum, ItemID, Description, Quantity, Amount, RevenueID "
                        "FROM STATION..tbRRAssessment WHERE AssessNum = ? "
                        "AND ifnull(AssessmentStatus, '') <> 'REVOKED' ORDER BY LineID"),
         {number});
}

// Revokes an open assessment line: admission, line, user, reason. A line of
// another admission, or one given or revoked meanwhile, is refused unchanged.
void revokeAssessment(engine::ProcContext& c) {
  const QString admission = c.text(0).trimmed();
  const int line = c.integer(1);
  auto rows = c.query(QStringLiteral("SELECT IDNum, ifnull(AssessmentStatus, '') FROM STATION..tbRRAssessment "
                                     "WHERE LineID = ?"),
                      {line});
  if (rows->rowCount == 0 || rows->at(0, 0).toString().trimmed() != admission)
    c.raise(QStringLiteral("This assessment line is not one of admission %1.").arg(admission));
  const QString status = rows->at(0, 1).toString().trimmed();
  if (!status.isEmpty())
    c.raise(QStringLiteral("This assessment line is no longer open (%1): it was not revoked.").arg(status));
  c.exec(QStringLiteral("UPDATE STATION..tbRRAssessment SET AssessmentStatus = 'REVOKED', RevokeBy = ?, "
                        "RevokeRemarks = ?, RevokeDate = ? WHERE LineID = ? AND ifnull(AssessmentStatus, '') = ''"),
         {c.text(2).trimmed(), c.text(3), Now(), line});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_RR_AssessmentEntry", assessmentEntry},
    {"STATION", "sp_RR_PrintAssessment", printAssessment},
    {"STATION", "sp_Nurse_Revoke_Assessment", revokeAssessment},
};

}  // namespace
}  // namespace topic_assessment_save

Topic AssessmentSaveTopic() { return TopicOf(topic_assessment_save::kProcedures, nullptr); }

}  // namespace server

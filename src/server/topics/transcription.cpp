// The transcription notes: the lines a nurse transcribed for the pharmacy,
// each under the assessment number of its save, their status (pending,
// processed under a pharmacy order "OR...", or "REVOKED") and the revocation
// of the pending ones. Demo rows: the assessment counter, and on 900103 a
// pending, a processed and a revoked line.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_transcription {
namespace {

QVariant textOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}

// The 20 values of one line: hospital and admission numbers, patient type,
// code, amount, quantity, dosage, a blank, time, department, doctor, a
// blank, user, remarks, description, station, STAT, generic flag,
// assessment number, room.
void saveTranscriptionNote(engine::ProcContext& c) {
  const QString id = RequireStay(c, c.text(1).trimmed());
  const QDateTime when = DateTimeArg(c, 8, "transcription time");
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseTranscription (HospNum, IDNum, PatientType, ItemID, Amount, "
                        "Quantity, Dosage, TransDate, RevenueID, DoctorID, UserID, Remarks, Description, StationID, "
                        "Stat, GenericFlag, AssessmentNum, RoomID) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {textOrNull(c.text(0)), id, textOrNull(c.text(2)), c.text(3).trimmed(), c.money(4), c.real(5),
          textOrNull(c.text(6)), engine::StoreDateTime(when), textOrNull(c.text(9)), textOrNull(c.text(10)),
          textOrNull(c.text(12)), textOrNull(c.text(13)), textOrNull(c.text(14)), textOrNull(c.text(15)),
          textOrNull(c.text(16)), textOrNull(c.text(17)), textOrNull(c.text(18)), textOrNull(c.text(19))});
}

// Admission: its lines in the order transcribed, with the patient's name and a status.
void transcriptionStatus(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  auto name = c.query(QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName FROM PATIENT_DATA..tbPatient P "
                                     "INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum WHERE P.IDNum = ?"),
                      {id});
  const QString patient = name->rowCount ? PersonName(name->at(0, 0), name->at(0, 1), name->at(0, 2)) : QString();
  auto rows = c.query(QStringLiteral("SELECT TranscriptionNum, ItemID, Description, AssessmentNum, Amount, OrderNum, "
                                     "RecordStatus FROM STATION..tbNurseTranscription WHERE IDNum = ? "
                                     "ORDER BY TranscriptionNum"),
                      {id});
  auto out = NewRows({QStringLiteral("TRANSNUM"), QStringLiteral("PATIENT NAME"), QStringLiteral("CODE"),
                      QStringLiteral("DESCRIPTION"), QStringLiteral("ASSESS #"), QStringLiteral("AMOUNT"),
                      QStringLiteral("STATUS")},
                     {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDouble,
                      ado::adVarChar});
  for (int r = 0; r < rows->rowCount; ++r) {
    const QString order = rows->at(r, 5).toString().trimmed();
    QString status = QStringLiteral("PENDING");
    if (rows->at(r, 6).toString().trimmed() == QLatin1String("R"))
      status = QStringLiteral("REVOKED");
    else if (!order.isEmpty())
      status = order;
    AddRow(*out, {rows->at(r, 0).toString(), patient, rows->at(r, 1), rows->at(r, 2), rows->at(r, 3),
                  rows->at(r, 4).toDouble(), status});
  }
  c.returnRows(out);
}

// Admission, code, assessment number: its pending lines of that code revoked;
// a processed or revoked line stays as it is.
void revokeTranscriptionNotes(engine::ProcContext& c) {
  c.exec(QStringLiteral("UPDATE STATION..tbNurseTranscription SET RecordStatus = 'R', RevokeDate = ? "
                        "WHERE IDNum = ? AND ItemID = ? AND ifnull(AssessmentNum, '') = ? "
                        "AND ifnull(RecordStatus, '') = '' AND ifnull(OrderNum, '') = ''"),
         {engine::StoreDateTime(engine::Clock::now()), c.text(0).trimmed(), c.text(1).trimmed(),
          c.text(2).trimmed()});
}

void demo(ado::Connection& conn) {
  conn.Execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum) VALUES (1004)"));
  const QDateTime now = engine::Clock::now();
  // Named by the drug name alone, as the transcription entry names an item.
  const struct {
    const char* item;
    const char* name;
    const char* dosage;
    double quantity, price;
    const char* assessment;
    const char* order;
    const char* status;
    int hoursAgo;
  } lines[] = {{"000101", "BIOGESIC", "TID", 3, 6.5, "AS1001", "OR00000045", "", 30},
               {"000104", "TORADOL", "Q8H", 3, 185, "AS1002", "", "R", 20},
               {"000103", "ZINACEF", "Q8H", 3, 420, "AS1003", "", "", 2},
               {"000108", "LOSEC", "OD", 1, 58, "AS1003", "", "", 2}};
  for (const auto& l : lines)
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseTranscription (HospNum, IDNum, PatientType, ItemID, "
                                "Amount, Quantity, Dosage, TransDate, RevenueID, DoctorID, UserID, Description, "
                                "StationID, Stat, GenericFlag, AssessmentNum, RoomID, OrderNum, RecordStatus) "
                                "VALUES ('900003', '900103', 'I', ?, ?, ?, ?, ?, 'PH', 'D0003', '1001', ?, 'RR', 'Y', "
                                "'0', ?, 'RR-03', ?, ?)"),
                 {Latin1(l.item), l.quantity * l.price, l.quantity, Latin1(l.dosage),
                  engine::StoreDateTime(now.addSecs(-3600LL * l.hoursAgo)), Latin1(l.name), Latin1(l.assessment),
                  *l.order ? QVariant(Latin1(l.order)) : QVariant(), *l.status ? QVariant(Latin1(l.status)) : QVariant()});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Nurse_SaveTranscriptionNote", saveTranscriptionNote},
    {"STATION", "sp_Nurse_TranscriptionStatus", transcriptionStatus},
    {"STATION", "sp_Nurse_RevokeTranscriptionNotes", revokeTranscriptionNotes},
};

}  // namespace
}  // namespace topic_transcription

Topic TranscriptionTopic() { return TopicOf(topic_transcription::kProcedures, topic_transcription::demo); }

}  // namespace server

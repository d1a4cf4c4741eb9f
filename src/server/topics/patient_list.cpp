// The station's patient list and the maintained rooms: the list procedure,
// the maintained-room check, and the demo rows that give the list a patient
// both billed and on cash basis and a few maintained rooms.

#include "server/topics/patient_list.h"

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_patient_list {
namespace {

// The cash-basis flags of an admission or visit with the department each one
// stands for in the list's cash-basis text.
struct CashFlag {
  const char* column;
  const char* department;
};
const CashFlag kCashFlags[] = {
    {"OkeyLab", "LABORATORY"},      {"OkeyXray", "X-RAY"},        {"OkeyUltra", "ULTRASOUND"},
    {"OkeyPH", "PHARMACY"},         {"OkeyCS", "CENTRAL SUPPLY"}, {"OkeyCT", "CT-SCAN"},
    {"OkeyPT", "PHYSICAL THERAPY"}, {"OkeyHS", "HEART STATION"},  {"OkeyRTS", "RESPIRATORY THERAPY"},
    {"OkeyNU", "NUCLEAR MEDICINE"}, {"OkeyAU", "AUDIOMETRY"},     {"OkeyRR", "RECOVERY ROOM"},
};

// A flag that is false, 0 or null puts the department on cash basis, as the
// patient search component reads it for the chart's gates.
QString cashBasisFlag(const QString& alias) {
  QStringList terms;
  for (const CashFlag& f : kCashFlags)
    terms << QStringLiteral("ifnull(%1.%2,0) = 0").arg(alias, QLatin1String(f.column));
  return QStringLiteral("CASE WHEN %1 THEN '1' ELSE '0' END").arg(terms.join(QStringLiteral(" OR ")));
}

// The departments on cash basis, each followed by ", "; the list drops the
// last separator when it shows the text.
QString cashBasisText(const QString& alias) {
  QStringList parts;
  for (const CashFlag& f : kCashFlags) {
    parts << QStringLiteral("CASE WHEN ifnull(%1.%2,0) = 0 THEN '%3, ' ELSE '' END")
                 .arg(alias, QLatin1String(f.column), QLatin1String(f.department));
  }
  return parts.join(QStringLiteral(" || "));
}

// The station's in-patients ("A") or out-patients ("O"): hospital number,
// admission number, name, admission, discharge and billing date-times, the
// cash-basis flag and text; at most one criterion is expected, each one
// given narrows the list.
void patientList(engine::ProcContext& c) {
  QVariantList values;
  const QString sql = PatientListQuery(c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(),
                                       c.text(3).trimmed(), PatientListDischargeCutoff(engine::Clock::now()), values);
  c.returnQuery(sql, values);
}

// A row (the kept room, its station and rate) while the admission keeps a maintained room.
void checkMaintainedRoom(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT TOP 1 OldRoomID, Station, RoomRate FROM STATION..tbNurseMaintainedRoom "
                               "WHERE IDNum = ? AND ifnull(Status,'') = '' ORDER BY TransDate DESC"),
                {c.text(0).trimmed()});
}

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  auto stamp = [&now](int daysAgo, int hour) {
    QDateTime t(now.date().addDays(-daysAgo), QTime(hour, 0));
    if (t > now) t = now.addSecs(-900);
    return engine::StoreDateTime(t);
  };

  // A patient billed while on cash basis for the recovery room and the
  // laboratory: the list shows him as billed.
  auto bed =
      conn.Execute(QStringLiteral("SELECT TOP 1 RoomID FROM BUILD_FILE..tbCoRoom WHERE StationID = 'RR' "
                                  "ORDER BY CASE WHEN ifnull(Occupied,0) < ifnull(Beds,1) THEN 0 ELSE 1 END, RoomID"));
  if (!bed->Eof()) {
    const QString room = bed->value(QStringLiteral("RoomID")).toString();
    conn.Execute(QStringLiteral(
                     "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                     "CivilStatusID, BirthDate, BirthPlace, NationalityID, ReligionID, BloodType, Street, Barangay, "
                     "City, Province, ZipCode, AccountNum, SeniorCitizen, CreatedOn) "
                     "VALUES ('900011', 'VILLAREAL', 'CARMEN', 'DIZON', 'F', 'M', '1958-03-21 00:00:00', 'Port Mira', "
                     "'FIL', 'RC', 'A+', '21 Burgos Street', '', 'Port Mira', 'RIVERSIDE', '4100', '900011', 1, ?)"),
                 {stamp(300, 9)});
    conn.Execute(QStringLiteral(
                     "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, "
                     "AccountNum, AccountNumII, RoomID, HowAdmittedID, AdmittingDr, AttendingDr1, AttendingDr2, "
                     "PharmaSeniorDiscounted, LateCharges) "
                     "VALUES ('900111', '900011', ?, NULL, ?, '900011', '', ?, 'OR', 'D0001', 'D0002', '', 0, 0)"),
                 {stamp(3, 7), stamp(0, 10), room});
    conn.Execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, "
        "OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR, PatientsMed, transplantID, dialysisID, VIP, DietID, PatientClass) "
        "VALUES ('900111', 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, '0', '0', 0, 'NPO', 'P')"));
    conn.Execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, AdmittingImpression, "
        "FinalDiagnosis, Procedures, Height, Weight) "
        "VALUES ('900111', 'CATARACT, LEFT EYE', 'BLURRED VISION', 'CATARACT, LEFT EYE', '', '', 158, 55)"));
    conn.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = ifnull(Occupied,0) + 1 WHERE RoomID = ?"),
                 {room});
  }

  // Maintained rooms: two patients keep the ward room they came from; a
  // third one's was revoked.
  auto ward = conn.Execute(QStringLiteral(
      "SELECT TOP 2 RoomID, StationID, RoomRate FROM BUILD_FILE..tbCoRoom WHERE StationID <> 'RR' ORDER BY RoomID"));
  const char* const keeping[] = {"900101", "900103"};
  for (const char* id : keeping) {
    if (ward->Eof()) break;
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseMaintainedRoom (IDNum, OldRoomID, Station, RoomRate, Status, "
                       "UserID, TransDate) VALUES (?, ?, ?, ?, NULL, '1001', ?)"),
        {QString::fromLatin1(id), ward->value(QStringLiteral("RoomID")), ward->value(QStringLiteral("StationID")),
         ward->value(QStringLiteral("RoomRate")), stamp(1, 9)});
    ward->MoveNext();
  }
  conn.Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseMaintainedRoom (IDNum, OldRoomID, Station, RoomRate, Status, UserID, "
                     "TransDate, UpdatedBy, UpdatedOn) "
                     "SELECT TOP 1 '900102', RoomID, StationID, RoomRate, 'C', '1001', ?, '2001', ? "
                     "FROM BUILD_FILE..tbCoRoom WHERE StationID <> 'RR' ORDER BY RoomID DESC"),
      {stamp(4, 9), stamp(2, 9)});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Get_OR_PatientList", patientList},
    {"STATION", "sp_Nurse_Check_Maintained_Room", checkMaintainedRoom},
};

}  // namespace
}  // namespace topic_patient_list

QString PatientListCashBasisFlag(const QString& alias) { return topic_patient_list::cashBasisFlag(alias); }

QDateTime PatientListDischargeCutoff(const QDateTime& now) { return QDateTime(now.date().addDays(-1), QTime(0, 0)); }

QString PatientListQuery(const QString& letter, const QString& lastName, const QString& hospitalNumber,
                         const QString& admissionNumber, const QDateTime& dischargedSince, QVariantList& values) {
  const bool inPatients = letter.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
  const QString stays = inPatients ? QStringLiteral(
                                         "PATIENT_DATA..tbPatient S "
                                         "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 F ON F.IDNum = S.IDNum")
                                   : QStringLiteral("PATIENT_DATA..tbOutPatient S");
  const QString flags = inPatients ? QStringLiteral("F") : QStringLiteral("S");
  QString sql = QStringLiteral(
                    "SELECT S.HospNum, S.IDNum, "
                    "ifnull(M.LastName,'') || ', ' || ifnull(M.FirstName,'') || ' ' || ifnull(M.MiddleName,'') "
                    "AS PatientName, S.AdmissionDate, S.DischargeDate, S.BillingDate, %1 AS CashBasis, "
                    "%2 AS CashBasisText "
                    "FROM %3 LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
                    "WHERE (S.DischargeDate IS NULL OR S.DischargeDate >= ?)")
                    .arg(topic_patient_list::cashBasisFlag(flags), topic_patient_list::cashBasisText(flags), stays);
  values = {dischargedSince};
  if (!lastName.isEmpty()) {
    // A range on the name itself (not LIKE), so every typed character is
    // plain data and the name index serves it.
    sql += QStringLiteral(" AND M.LastName >= ? AND M.LastName < ?");
    values << lastName << lastName + QChar(0xFFFF);
  }
  if (!hospitalNumber.isEmpty()) {
    sql += QStringLiteral(" AND S.HospNum = ?");
    values << hospitalNumber;
  }
  if (!admissionNumber.isEmpty()) {
    sql += QStringLiteral(" AND S.IDNum = ?");
    values << admissionNumber;
  }
  sql += QStringLiteral(" ORDER BY M.LastName, M.FirstName, M.MiddleName, S.AdmissionDate DESC");
  return sql;
}

Topic PatientListTopic() { return TopicOf(topic_patient_list::kProcedures, topic_patient_list::demo); }

}  // namespace server

// The receivable update: the search of discharged patients who may still take
// late charges, their cash-basis check, and demo patients in every state the
// search tells apart (may take late charges, billed, invoiced, on cash basis,
// personal or company account, no birth date, a diet, an apostrophe in the name).

#include "server/topics/receivables.h"

#include "server/topic.h"
#include "server/topics/patient_list.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_receivables {
namespace {

bool InPatients(const QString& letter) { return letter.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0; }

// The search's query (the server's dialect) for in-patients ("A") or
// out-patients (any other letter); `values` gets what its '?' markers stand for.
QString ReceivableSearchQuery(const QString& letter, const QString& lastName, const QString& hospitalNumber,
                              const QString& admissionNumber, QVariantList& values) {
  const QString stays =
      InPatients(letter) ? QStringLiteral("PATIENT_DATA..tbPatient S") : QStringLiteral("PATIENT_DATA..tbOutPatient S");
  QString sql = QStringLiteral(
                    "SELECT S.HospNum AS [Hospital #], S.IDNum AS [Admission #], "
                    "ifnull(M.LastName,'') || ', ' || ifnull(M.FirstName,'') || ' ' || ifnull(M.MiddleName,'') "
                    "AS [Patient Name], S.AdmissionDate AS [Admission Date], S.DischargeDate AS [Discharged Date], "
                    "S.BillingDate AS [Billing Date] "
                    "FROM %1 INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
                    "WHERE S.DischargeDate IS NOT NULL")
                    .arg(stays);
  values.clear();
  if (!lastName.isEmpty()) {
    // A range on the name itself (not LIKE): every typed character, '%', '_'
    // and '[' too, is plain data, and the name index serves it.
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
  sql += QStringLiteral(" ORDER BY M.LastName, M.FirstName, M.MiddleName, S.DischargeDate DESC");
  return sql;
}

// Discharged in-patients ("A") or ended out-patient visits ("O") narrowed by
// the criteria given (last name as a prefix, hospital or admission number
// whole), with their admission, discharge and billing date-times. Billed and
// invoiced ones are listed too: the list shows them, the pick refuses the
// invoiced ones.
void receivablePatients(engine::ProcContext& c) {
  QVariantList values;
  const QString sql =
      ReceivableSearchQuery(c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), values);
  c.returnQuery(sql, values);
}

// A row when the admission ("I") or out-patient visit (any other type) has a
// department on cash basis, read as the patient list reads its flags; an
// admission without a flags row counts as on cash basis there too.
void patientOnCashBasis(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const bool inPatient = c.text(1).trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
  const QString stays = inPatient ? QStringLiteral("PATIENT_DATA..tbPatient S LEFT OUTER JOIN "
                                                   "PATIENT_DATA..tbPatient2 F ON F.IDNum = S.IDNum")
                                  : QStringLiteral("PATIENT_DATA..tbOutPatient S");
  c.returnQuery(QStringLiteral("SELECT S.IDNum FROM %1 WHERE S.IDNum = ? AND %2 = '1'")
                    .arg(stays, PatientListCashBasisFlag(inPatient ? QStringLiteral("F") : QStringLiteral("S"))),
                {id});
}

const ReceivableDemoPatient kPatients[] = {
    {"900501", "ZAMORA", "BENITO", "RAMOS", "M", "1956-07-09", "O+"},
    {"900502", "ZAMORA", "LOURDES", "ABAD", "F", "1963-12-01", "B+"},
    {"900503", "ZAMORA", "ERNESTO", "CRUZ", "M", "1970-03-15", "A+"},
    {"900504", "ZAMORANO", "TERESITA", "YAP", "F", "1981-05-27", "AB-"},
    {"900505", "ZAMBRANO", "RODRIGO", "", "M", nullptr, ""},
    {"900506", "D'ANGELO", "MARIA", "PAZ", "F", "1990-08-19", "O-"},
    {"900507", "ZALDIVAR", "NOEL", "DIZON", "M", "1985-02-02", "B-"},
};

const ReceivableDemoStay kAdmissions[] = {
    // May take late charges: personal account, a diet and a membership.
    {"900511", "900501", 6, 2, -1, false, "900501", false, "SOF", "ME", "S", "CHRONIC CHOLECYSTITIS"},
    // Billed; receivables still accept late charges on it.
    {"900512", "900502", 9, 4, 3, true, "C0001", false, "REG", "DP", "M", "PNEUMONIA"},
    // Billed and invoiced: the pick refuses it.
    {"900513", "900503", 12, 8, 7, false, "900503", false, nullptr, nullptr, nullptr, "CATARACT, RIGHT EYE"},
    // On cash basis, not billed.
    {"900514", "900504", 4, 1, -1, false, "900504", true, "CLD", nullptr, nullptr, "URETERAL STONE, LEFT"},
    // A company account and no birth date on record.
    {"900515", "900505", 5, 2, -1, false, "C0002", false, nullptr, "MS", "S", "LIPOMA, BACK"},
    // An apostrophe in the name.
    {"900516", "900506", 3, 1, -1, false, "900506", false, "LSL", nullptr, nullptr, "ACUTE APPENDICITIS"},
};
const ReceivableDemoStay kVisits[] = {
    // May take late charges.
    {"900521B", "900501", 20, 20, -1, false, "900501", false, nullptr, nullptr, nullptr, "WOUND DRESSING"},
    // On cash basis.
    {"900522B", "900507", 2, 2, -1, false, "900507", true, nullptr, nullptr, nullptr, "EXCISION OF CYST"},
    // Billed and invoiced.
    {"900523B", "900504", 15, 15, 14, false, "900504", false, nullptr, nullptr, nullptr, "FOLLOW-UP CHECK"},
};

void demo(ado::Connection& conn) {
  // The ward rooms the discharged patients lay in; any room when the station has no other.
  auto rooms =
      conn.Execute(QStringLiteral("SELECT TOP 3 RoomID FROM BUILD_FILE..tbCoRoom "
                                  "ORDER BY CASE WHEN StationID = 'RR' THEN 1 ELSE 0 END, RoomID"));
  QStringList wards;
  for (; !rooms->Eof(); rooms->MoveNext()) wards << rooms->value(QStringLiteral("RoomID")).toString();
  if (wards.isEmpty()) wards << QStringLiteral("RR-01");

  WriteReceivableDemo(conn, kPatients, kAdmissions, wards, kVisits);
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Get_Recievable_NUPatient", receivablePatients},
    {"STATION", "sp_Nurse_Check_Patient_If_CashBasis", patientOnCashBasis},
};

}  // namespace
}  // namespace topic_receivables

void WriteReceivableDemo(ado::Connection& conn, std::span<const ReceivableDemoPatient> patients,
                         std::span<const ReceivableDemoStay> admissions, const QStringList& rooms,
                         std::span<const ReceivableDemoStay> visits) {
  const QDateTime now = engine::Clock::now();
  auto at = [&now](int daysAgo, int hour) {
    QDateTime t(now.date().addDays(-daysAgo), QTime(hour, 0));
    if (t > now) t = now.addSecs(-1800);
    return engine::StoreDateTime(t);
  };
  auto text = [](const char* s) { return s ? QVariant(Latin1(s)) : QVariant(); };

  for (const ReceivableDemoPatient& p : patients) {
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                "CivilStatusID, BirthDate, BirthPlace, NationalityID, ReligionID, BloodType, Street, "
                                "Barangay, City, Province, ZipCode, AccountNum, SeniorCitizen, CreatedOn) "
                                "VALUES (?, ?, ?, ?, ?, 'M', ?, 'Port Mira', 'FIL', 'RC', ?, '8 Maharlika Road', '', "
                                "'Port Mira', 'RIVERSIDE', '4100', ?, 0, ?)"),
                 {Latin1(p.hospNum), Latin1(p.last), Latin1(p.first), Latin1(p.middle), Latin1(p.sex),
                  p.birth ? QVariant(Latin1(p.birth) + QStringLiteral(" 00:00:00")) : QVariant(), Latin1(p.blood),
                  Latin1(p.hospNum), at(500, 9)});
  }

  int i = 0;
  for (const ReceivableDemoStay& s : admissions) {
    const int flag = s.cashBasis ? 0 : 1;
    conn.Execute(QStringLiteral(
                     "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, "
                     "AccountNum, AccountNumII, RoomID, HowAdmittedID, AdmittingDr, AttendingDr1, AttendingDr2, "
                     "ResultID, DispositionID, DischargedBy, PharmaSeniorDiscounted, LateCharges) "
                     "VALUES (?, ?, ?, ?, ?, ?, '', ?, 'ER', 'D0001', 'D0002', 'D0003', '1', '1', '1001', 0, ?)"),
                 {Latin1(s.id), Latin1(s.hospNum), at(s.admittedDaysAgo, 8), at(s.dischargedDaysAgo, 15),
                  s.billedDaysAgo < 0 ? QVariant() : QVariant(at(s.billedDaysAgo, 11)), Latin1(s.account),
                  rooms[i++ % rooms.size()], s.lateCharges ? 1 : 0});
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, "
                                "OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR, PatientsMed, "
                                "transplantID, dialysisID, VIP, DietID, PatientClass) "
                                "VALUES (?, ?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, ?, 0, '0', '0', 0, ?, 'P')"),
                 {Latin1(s.id), flag, flag, text(s.diet)});
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                                "AdmittingImpression, FinalDiagnosis, Procedures, Height, Weight) "
                                "VALUES (?, ?, '', ?, ?, '', 160, 60)"),
                 {Latin1(s.id), Latin1(s.diagnosis), Latin1(s.diagnosis), Latin1(s.diagnosis)});
    if (s.membership) {
      conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientMembership (IDNum, MembershipID, ADMTypeID) "
                                  "VALUES (?, ?, ?)"),
                   {Latin1(s.id), Latin1(s.membership), Latin1(s.admType)});
    }
  }

  for (const ReceivableDemoStay& s : visits) {
    const int flag = s.cashBasis ? 0 : 1;
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                                "BillingDate, AccountNum, AccountNumII, Doctor1, Doctor2, Doctor3, HowAdmittedID, "
                                "ChiefComplaint, Diagnosis1, PatientType, RateType, LateCharges, OkeyLab, OkeyXray, "
                                "OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR) "
                                "VALUES (?, ?, ?, ?, ?, ?, '', 'D0004', 'D0005', '', 'WI', ?, '', 'O', ?, ?, "
                                "?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, ?)"),
                 {Latin1(s.id), Latin1(s.hospNum), at(s.admittedDaysAgo, 9), at(s.dischargedDaysAgo, 13),
                  s.billedDaysAgo < 0 ? QVariant() : QVariant(at(s.billedDaysAgo, 16)), Latin1(s.account),
                  Latin1(s.diagnosis), Latin1(s.rateType), s.lateCharges ? 1 : 0, flag, flag});
  }
}

Topic ReceivablesTopic() { return TopicOf(topic_receivables::kProcedures, topic_receivables::demo); }

}  // namespace server

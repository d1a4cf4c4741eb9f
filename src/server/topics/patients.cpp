// Patients, admissions, out-patient visits, rooms, doctors, guarantor companies
// and the station's nurse users, with the procedures that check a login and
// discharge an admission.

#include <iterator>

#include "platform/security/encryption.h"
#include "server/generator.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_patients {
namespace {

// A row with the user's name and station ("ALL" for a user of every station)
// when the user is active, the scrambled code is the stored one and the user
// may work in the department; no row otherwise.
void checkUserDepartmentAccess(engine::ProcContext& c) {
  // The employee ID, the access code and the department code are bound in that order, each
  // trimmed. The code is compared exactly as given, so it must arrive in the stored form that
  // ScrambleForStorage produces for the demo users. A null Status counts as active. EXISTS keeps a
  // user with several department rows to a single row.
  c.returnQuery(QStringLiteral("SELECT U.EmployeeID, U.LastName AS Lastname, U.FirstName, U.MiddleName, "
                               "U.Initial, U.Position, U.StationID AS Station "
                               "FROM STATION..tbNurseUsers U "
                               "WHERE U.EmployeeID = ? AND U.AccessCode = ? AND ifnull(U.Status,'A') = 'A' "
                               "AND EXISTS (SELECT 1 FROM STATION..tbNurseUserDepartment D "
                               "WHERE D.EmployeeID = U.EmployeeID AND D.DeptCode = ?)"),
                {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed()});
}

// Discharges an admission (or closes an out-patient visit): discharge
// date-time, result, disposition, the user and the doctor are recorded and
// the room is released. One row: Discharged 1, or 0 with the reason.
void dischargePatient(engine::ProcContext& c) {
  // Arguments by position: 0 admission number, 1 discharge date-time, 2 result, 3 disposition, 4
  // discharging user, 6 discharge doctor.
  const QString id = c.text(0).trimmed();
  // Every path ends in exactly one call of this helper, so the caller always gets one row:
  // Discharged 1 or 0, with the reason as Message.
  auto answer = [&c](bool done, const QString& why) {
    c.returnQuery(QStringLiteral("SELECT ? AS Discharged, ? AS Message"), {done ? 1 : 0, why});
  };
  bool ok = false;
  const QDateTime when = engine::ParseServerDateTime(c.text(1).trimmed(), &ok);
  // An empty admission number is reported before a bad date, even though the date is parsed first.
  if (id.isEmpty()) return answer(false, QStringLiteral("No admission number was given."));
  if (!ok || !when.isValid()) return answer(false, QStringLiteral("The discharge date is not a date."));
  // IsOutPatientNumber alone decides whether the visit table or the admission table is read and
  // updated.
  const bool outPatient = IsOutPatientNumber(id);
  const QString table =
      outPatient ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
  // The visit table is queried with a literal NULL in place of RoomID, so the room stays in column
  // 2 for both tables.
  const QString roomColumn = outPatient ? QStringLiteral("NULL") : QStringLiteral("RoomID");
  // Table and column names come only from the fixed literals above; the admission number is the
  // only bound value.
  auto row = c.query(QStringLiteral("SELECT AdmissionDate, DischargeDate, %1 AS RoomID FROM %2 WHERE IDNum = ?")
                         .arg(roomColumn, table),
                     {id});
  if (!row || row->rowCount == 0) return answer(false, QStringLiteral("The admission does not exist."));
  // Column 1 is DischargeDate: a stay that already has one is refused, so a second call cannot
  // discharge it again or release its room twice.
  if (!row->at(0, 1).isNull()) return answer(false, QStringLiteral("The patient is already discharged."));
  const QDateTime admitted = row->at(0, 0).toDateTime();
  // A stay with no valid admission date skips the order check.
  if (admitted.isValid() && when < admitted)
    return answer(false, QStringLiteral("The discharge date is before the admission date."));
  // A discharge up to 60 seconds after the server clock is still accepted; anything later is
  // refused.
  if (when > engine::Clock::now().addSecs(60))
    return answer(false, QStringLiteral("The discharge date is later than the server time."));
  const QString stamp = engine::StoreDateTime(when);
  if (outPatient) {
    // A visit only gets its discharge date; the result, disposition, user and doctor arguments are
    // not written for it.
    c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET DischargeDate = ? WHERE IDNum = ?"), {stamp, id});
  } else {
    c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = ?, ResultID = ?, DispositionID = ?, "
                          "DischargedBy = ?, DischargeDr = ? WHERE IDNum = ?"),
           {stamp, c.text(2).trimmed(), c.text(3).trimmed(), c.text(4).trimmed(), c.text(6).trimmed(), id});
    // A null RoomID converts to an empty string, so an admission without a room releases nothing.
    const QString room = row->at(0, 2).toString();
    if (!room.isEmpty()) {
      // The decrement stops at zero, so Occupied never goes negative even if the count was already
      // off.
      c.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = CASE WHEN ifnull(Occupied,0) > 0 "
                            "THEN Occupied - 1 ELSE 0 END WHERE RoomID = ?"),
             {room});
    }
  }
  // On success the Message column is an empty string.
  answer(true, QString());
}

// A second hospital number may have no tbPatient row; a visit and an admission
// of one patient are kept under the same hospital number.
struct HandPatient {
  const char* hospNum;
  const char* last;
  const char* first;
  const char* middle;
  const char* sex;
  const char* civil;
  const char* birth;  // yyyy-MM-dd
  const char* blood;
  const char* street;
  const char* city;
  // The pointer is tested, not the text, so "0" still writes a tbMaster2 row.
  const char* philhealth;  // null pointer: no row
};

// 900003 has no Philhealth value, so it gets no tbMaster2 row.
const HandPatient kHandPatients[] = {
    {"900001", "DELA CRUZ", "JUAN", "SANTOS", "M", "M", "1961-04-12", "O+", "12 Mabini Street", "Port Mira", "1"},
    {"900002", "REYES", "MARIA LOURDES", "BAUTISTA", "F", "S", "1988-09-30", "A+", "4 Rizal Avenue", "Port Mira", "0"},
    {"900003", "GARCIA", "PEDRO", "", "M", "W", "1949-01-05", "B-", "77 Luna Road", "San Isidro", nullptr},
    {"900004", "SANTOS", "ANA", "VILLANUEVA", "F", "M", "1975-06-18", "AB+", "9 Del Pilar Street", "Port Mira", "1"},
    {"900005", "O'BRIEN", "PATRICK", "MENDOZA", "M", "S", "1992-11-02", "O-", "3 Bonifacio Street", "San Isidro", "0"},
    {"900006", "LIM", "GRACE", "TAN", "F", "S", "2001-02-14", "A-", "18 Quezon Boulevard", "Port Mira", "0"},
    {"900007", "TAN", "ROBERTO", "CHUA", "M", "M", "1968-08-08", "B+", "5 Aguinaldo Street", "Port Mira", "1"},
    {"900008", "ESPIRITU", "CARMELA", "MANALO", "F", "M", "1983-07-21", "A+", "27 Burgos Street", "Santa Lucia", "1"},
};

// handWrittenRows pairs these entries with its users by index, so the order and the count here
// must match that array.
const QList<DemoUser> kDemoUsers = {
    {"1001", "nurse", "recovery room nurse with the everyday rights"},
    {"2001", "super", "supervisor (right 29)"},
    {"3001", "guest", "recovery room user without rights"},
    {"4001", "ward", "ward nurse without access to the recovery room"},
};

// This runs after GenerateStation. It inserts, in order, master records, admissions with their
// flags and history, visits, and the nurse users with their departments.
void handWrittenRows(ado::Connection& conn, const QDateTime& now) {
  // A time of day some days back; today's times that lie ahead fall back to a
  // little before now, so nothing is admitted or billed in the future.
  auto at = [&now](int daysAgo, int hour) {
    QDateTime t(now.date().addDays(-daysAgo), QTime(hour, 0));
    // The offset depends on the hour, which keeps today's stamps in order. With a 10:00 now,
    // admission hour 8 gives 40 minutes back, billing hour 11 gives 20 minutes back, and discharge
    // hour 15 gives 10 minutes back.
    if (t > now) t = now.addSecs(-600 * (hour % 5 + 1));
    return engine::StoreDateTime(t);
  };
  for (const HandPatient& p : kHandPatients) {
    // The city doubles as birthplace, and the hospital number as account number. The birth date
    // strings are yyyy-MM-dd, so comparing them with "1966" marks anyone born before 1966 as a
    // senior citizen.
    conn.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                       "CivilStatusID, BirthDate, BirthPlace, NationalityID, ReligionID, BloodType, Street, Barangay, "
                       "City, Province, ZipCode, AccountNum, SeniorCitizen, CreatedOn) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'FIL', 'RC', ?, ?, '', ?, 'RIVERSIDE', '4100', ?, ?, ?)"),
        {QString::fromLatin1(p.hospNum), QString::fromLatin1(p.last), QString::fromLatin1(p.first),
         QString::fromLatin1(p.middle), QString::fromLatin1(p.sex), QString::fromLatin1(p.civil),
         QString::fromLatin1(p.birth) + QStringLiteral(" 00:00:00"), QString::fromLatin1(p.city),
         QString::fromLatin1(p.blood), QString::fromLatin1(p.street), QString::fromLatin1(p.city),
         QString::fromLatin1(p.hospNum), QString::fromLatin1(p.birth) < QStringLiteral("1966") ? 1 : 0, at(400, 9)});
    if (p.philhealth) {
      conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (Hospnum, Philhealth) VALUES (?, ?)"),
                   {QString::fromLatin1(p.hospNum), QString::fromLatin1(p.philhealth)});
    }
  }

  // Day counts are passed to at(), so 0 means today and is clamped to before now.
  struct HandAdmission {
    const char* id;
    const char* hospNum;
    int admittedDaysAgo;
    const char* room;
    const char* account;
    const char* accountII;
    int dischargedDaysAgo;  // -1: still admitted
    int billedDaysAgo;      // -1: account open
    // Okey flags in the order Lab, Xray, Ultra, PH, CS, CT, PT, HS, RTS, NU, AU, RR: 1, 0 or -1 (null)
    int okey[12];
    const char* diagnosis;
  };
  // The rooms RR-01 to RR-05 are the ones demo() reserves from the generator. 900102 is billed but
  // not discharged, and 900104 was discharged yesterday. 900103 mixes 0 and null flags, and either
  // one puts a department on cash basis.
  const HandAdmission admissions[] = {
      {"900101",
       "900001",
       2,
       "RR-01",
       "900001",
       "",
       -1,
       -1,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       "ACUTE APPENDICITIS"},
      {"900102",
       "900002",
       5,
       "RR-02",
       "C0001",
       "900002",
       -1,
       0,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       "CHOLELITHIASIS"},
      {"900103",
       "900003",
       1,
       "RR-03",
       "900003",
       "",
       -1,
       -1,
       {0, -1, 1, 0, 1, 1, 1, 1, 1, -1, 1, 0},
       "FRACTURE, LEFT FEMUR"},
      {"900104", "900004", 6, "RR-04", "C0002", "", 1, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "UTERINE MYOMA"},
      {"900105",
       "900005",
       0,
       "RR-05",
       "900005",
       "C0003",
       -1,
       -1,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       "INGUINAL HERNIA, RIGHT"},
  };
  for (const HandAdmission& a : admissions) {
    const QString id = QString::fromLatin1(a.id);
    conn.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                       "BillingDate, AccountNum, AccountNumII, RoomID, HowAdmittedID, AdmittingDr, AttendingDr1, "
                       "AttendingDr2, ResultID, DispositionID, DischargedBy, PharmaSeniorDiscounted, LateCharges) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'ER', 'D0001', 'D0002', 'D0003', ?, ?, ?, 0, 0)"),
        {id, QString::fromLatin1(a.hospNum), at(a.admittedDaysAgo, 8),
         a.dischargedDaysAgo < 0 ? QVariant() : QVariant(at(a.dischargedDaysAgo, 15)),
         a.billedDaysAgo < 0 ? QVariant() : QVariant(at(a.billedDaysAgo, 11)), QString::fromLatin1(a.account),
         QString::fromLatin1(a.accountII), QString::fromLatin1(a.room),
         a.dischargedDaysAgo < 0 ? QVariant() : QVariant(QStringLiteral("1")),
         a.dischargedDaysAgo < 0 ? QVariant() : QVariant(QStringLiteral("1")),
         a.dischargedDaysAgo < 0 ? QVariant() : QVariant(QStringLiteral("1001"))});
    // The admission number comes first, followed by the twelve flags in the column order of the
    // insert. A -1 becomes a null QVariant.
    QVariantList flags{id};
    for (int f : a.okey) flags << (f < 0 ? QVariant() : QVariant(f));
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, "
                                "OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR, PatientsMed, "
                                "transplantID, dialysisID, VIP, DietID, PatientClass) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '0', '0', 0, 'NPO', 'P')"),
                 flags);
    // The final diagnosis is filled only for discharged stays.
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                                "AdmittingImpression, FinalDiagnosis, Procedures, Height, Weight) "
                                "VALUES (?, ?, 'ABDOMINAL PAIN', ?, ?, '', 165, 62)"),
                 {id, QString::fromLatin1(a.diagnosis), QString::fromLatin1(a.diagnosis),
                  a.dischargedDaysAgo < 0 ? QString() : QString::fromLatin1(a.diagnosis)});
    // Only open admissions take a bed, which matches the decrement in dischargePatient.
    if (a.dischargedDaysAgo < 0) {
      conn.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = ifnull(Occupied,0) + 1 "
                                  "WHERE RoomID = ?"),
                   {QString::fromLatin1(a.room)});
    }
  }

  // The first attending doctor, whom the requesting-doctor dialog proposes:
  // catalogue doctors, and on 900105 a code the catalogue no longer has.
  const char* const attending[][2] = {
      {"900102", "D0004"}, {"900103", "D0003"}, {"900104", "D0001"}, {"900105", "DX01"}};
  // This replaces the D0002 written by the insert; 900101 keeps D0002.
  for (const auto& [id, doctor] : attending) {
    conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = ? WHERE IDNum = ?"),
                 {QString::fromLatin1(doctor), QString::fromLatin1(id)});
  }

  struct HandVisit {
    const char* id;
    const char* hospNum;
    int daysAgo;
    const char* type;  // "O" out-patient department, "E" emergency room
    // As in the admissions, -1 leaves the visit open and unbilled.
    int dischargedDaysAgo;
    int billedDaysAgo;
    const char* account;   // nullptr: the patient's own
    const char* rateType;  // "A" personal (cash): the chart closes the department lists
    const char* complaint;
  };
  const HandVisit visits[] = {
      {"900201B", "900006", 0, "O", -1, -1, nullptr, "A", "FOLLOW-UP AFTER MINOR SURGERY"},
      {"900202B", "900007", 1, "E", -1, 0, nullptr, "A", "LACERATED WOUND, RIGHT HAND"},
      {"900203B", "900001", 30, "O", 30, 30, nullptr, "A", "PRE-OPERATIVE WORK-UP"},
      // A day-surgery case whose HMO pays: she may be sent for exams.
      {"900204B", "900008", 0, "O", -1, -1, "C0001", "H", "BREAST LUMP, FOR EXCISION BIOPSY"},
  };
  for (const HandVisit& v : visits) {
    // With a paying account, AccountNum is that account and AccountNumII the patient's own number;
    // otherwise AccountNum is the patient's number and AccountNumII is empty. Type "E" is admitted
    // as ER and any other as WI, and every visit starts with all twelve flags set to 1.
    conn.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                       "BillingDate, AccountNum, AccountNumII, Doctor1, Doctor2, Doctor3, HowAdmittedID, "
                       "ChiefComplaint, Diagnosis1, PatientType, RateType, LateCharges, OkeyLab, OkeyXray, "
                       "OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 'D0004', 'D0005', '', ?, ?, '', ?, ?, 0, "
                       "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"),
        {QString::fromLatin1(v.id), QString::fromLatin1(v.hospNum), at(v.daysAgo, 10),
         v.dischargedDaysAgo < 0 ? QVariant() : QVariant(at(v.dischargedDaysAgo, 14)),
         v.billedDaysAgo < 0 ? QVariant() : QVariant(at(v.billedDaysAgo, 13)),
         QString::fromLatin1(v.account ? v.account : v.hospNum), v.account ? QString::fromLatin1(v.hospNum) : QString(),
         QString::fromLatin1(v.type) == QLatin1String("E") ? QStringLiteral("ER") : QStringLiteral("WI"),
         QString::fromLatin1(v.complaint), QString::fromLatin1(v.type), QString::fromLatin1(v.rateType)});
  }

  struct HandUser {
    const char* id;
    const char* last;
    const char* first;
    const char* middle;
    const char* initial;
    const char* position;
    const char* station;
    const char* departments;  // separated by '|'
  };
  // 4001 belongs only to 3F, so the recovery-room departments PACU and RR refuse that user.
  const HandUser users[] = {
      {"1001", "NAVARRO", "CLARISSA", "DIAZ", "CDN", "STAFF NURSE", "RR", "PACU|RR"},
      {"2001", "AQUINO", "ROSARIO", "LOPEZ", "RLA", "NURSE SUPERVISOR", "RR", "PACU|RR|3F"},
      {"3001", "FLORES", "DANILO", "", "DF", "NURSING AIDE", "RR", "PACU"},
      {"4001", "MERCADO", "LIZA", "RAMOS", "LRM", "STAFF NURSE", "3F", "3F"},
  };
  // Index i takes the access code from kDemoUsers[i], so both arrays list the same users in the
  // same order.
  for (int i = 0; i < int(std::size(users)); ++i) {
    const HandUser& u = users[i];
    // Only the scrambled form is stored, which is the form checkUserDepartmentAccess compares
    // against.
    const QString code = modEncryption::ScrambleForStorage(QString::fromLatin1(kDemoUsers[i].accessCode));
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, MiddleName, "
                       "Initial, Position, StationID, AccessCode, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
        {QString::fromLatin1(u.id), QString::fromLatin1(u.last), QString::fromLatin1(u.first),
         QString::fromLatin1(u.middle), QString::fromLatin1(u.initial), QString::fromLatin1(u.position),
         QString::fromLatin1(u.station), code});
    // Each '|'-separated code becomes its own department row.
    for (const QString& dept : QString::fromLatin1(u.departments).split(QLatin1Char('|'))) {
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserDepartment (EmployeeID, DeptCode) VALUES (?, ?)"),
                   {QString::fromLatin1(u.id), dept});
    }
  }
}

// The generated station is written first and the hand-written rows are added on top of it.
void demo(ado::Connection& conn) {
  GeneratorOptions options;
  // A fixed seed is passed to the generator.
  options.seed = 20260101;
  options.admissions = 60;
  options.outpatients = 24;
  options.users = 6;
  // The hand-written admissions below lie in these beds.
  options.reservedRooms = {QStringLiteral("RR-01"), QStringLiteral("RR-02"), QStringLiteral("RR-03"),
                           QStringLiteral("RR-04"), QStringLiteral("RR-05")};
  // One instant is shared by the generator and the hand-written rows, so their relative days and
  // hours agree.
  const QDateTime now = engine::Clock::now();
  options.now = now;
  GenerateStation(conn, options);
  handWrittenRows(conn, now);
}

// Each entry gives the database, the procedure name and the handler that answers it.
const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Check_User_Department_Access", checkUserDepartmentAccess},
    {"PATIENT_DATA", "sp_Adm_DischargePatient", dischargePatient},
};

}  // namespace
}  // namespace topic_patients

// The topic bundles both procedures with demo as its seeding step.
Topic PatientsTopic() { return TopicOf(topic_patients::kProcedures, topic_patients::demo); }

// This returns a reference to the static list, so callers see the same access codes that were
// scrambled into tbNurseUsers.
const QList<DemoUser>& DemoUsers() { return topic_patients::kDemoUsers; }

}  // namespace server

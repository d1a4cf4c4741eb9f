/*
 * Loads patients, admissions, out-patient visits and rooms from the server into plain records that
 * the search component exposes. PatientSearchComponent owns one Context holding the connection,
 * and its constructor hands that same Context to PatientMaster, Admission and the out-patient
 * record, so InitConnection reaches all three at once. Each load trims its number, asks
 * Context::db for the open connection, runs one statement and, on no match, clears the record to
 * its defaults while keeping the Context. Admissions and visits then load their doctors in one
 * more statement and their patient through PatientRecord::LoadPatient.
 */
#include "components/patientsearch.h"

#include <QStringList>

#include "components/roompicker.h"

namespace patientsearch {

// Shared through a shared_ptr by every record of one search component; InitConnection sets both
// fields.
struct Context {
  ado::ConnectionPtr conn;
  QString mtsServer;

  // Every load goes through here, so a null or closed connection becomes an ado::Error before any
  // statement runs.
  ado::Connection& db() const {
    if (!conn || conn->State() != ado::adStateOpen)
      throw ado::Error(ado::ErrorKind::Connection,
                       QStringLiteral("The patient search component has no open connection."));
    return *conn;
  }
};

namespace {

// A column by name, as untrimmed text.
QString text(const ado::RecordsetPtr& rs, const char* name) { return rs->value(QString::fromLatin1(name)).toString(); }

// Null is tested first, so a missing Height or Weight reads as empty whatever toString would make
// of it.
QString numberText(const QVariant& v) {
  if (v.isNull()) return {};
  return v.toString();
}

// Whole years from birth to `at`: the difference in years, less one when the birthday has not yet
// come in the year of `at`; 30 years apart by year but a month short of the birthday gives 29. An
// invalid date gives an empty text, and a birth after `at` gives 0, never a negative age.
QString yearsBetween(const QDateTime& birth, const QDateTime& at) {
  if (!birth.isValid() || !at.isValid()) return {};
  const QDate b = birth.date();
  const QDate a = at.date();
  int years = a.year() - b.year();
  if (a.month() < b.month() || (a.month() == b.month() && a.day() < b.day())) --years;
  return QString::number(std::max(years, 0));
}

// Trims each part and drops the empty ones before joining, so a missing part leaves no doubled or
// leading separator: "A", "" and "B" joined with ", " give "A, B".
QString joinNonEmpty(const QStringList& parts, const QString& separator) {
  QStringList kept;
  for (const QString& p : parts) {
    const QString t = p.trimmed();
    if (!t.isEmpty()) kept << t;
  }
  return kept.join(separator);
}

// Gives "LAST, FIRST MIDDLE"; without a last name only "FIRST MIDDLE", without first and middle
// names only "LAST", so no stray comma appears.
QString fullName(const QString& last, const QString& first, const QString& middle) {
  const QString l = last.trimmed();
  const QString rest = joinNonEmpty({first, middle}, QStringLiteral(" "));
  if (l.isEmpty()) return rest;
  if (rest.isEmpty()) return l;
  return l + QStringLiteral(", ") + rest;
}

// A visit is told from an admission only by its number ending in B, in either case; callers trim
// first so a trailing blank cannot hide the B.
bool isOutPatientNumber(const QString& trimmedId) { return trimmedId.endsWith(QLatin1Char('B'), Qt::CaseInsensitive); }

// Doctors of a stay in one round trip; unknown codes keep only their code.
QVector<DoctorInfo> loadDoctors(ado::Connection& db, const QStringList& codes) {
  // One slot per code in the caller's order, so the result always has as many entries as codes;
  // the callers below read exactly three.
  QVector<DoctorInfo> out(codes.size());
  QStringList wanted;
  QVariantList params;
  for (int i = 0; i < codes.size(); ++i) {
    out[i].Code = codes[i].trimmed();
    // Codes are deduplicated ignoring case so the IN list names each doctor once; an empty code
    // gets no parameter and keeps an empty DoctorInfo.
    if (!out[i].Code.isEmpty() && !wanted.contains(out[i].Code, Qt::CaseInsensitive)) {
      wanted << out[i].Code;
      params << out[i].Code;
    }
  }
  // No code at all: no statement is sent.
  if (wanted.isEmpty()) return out;
  QStringList marks;
  // One placeholder per distinct code, so the codes travel as parameters: two codes give IN (?,?).
  for (int i = 0; i < wanted.size(); ++i) marks << QStringLiteral("?");
  auto rs = db.Execute(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName, Specialization "
                                      "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN (%1)")
                           .arg(marks.join(QLatin1Char(','))),
                       params);
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString id = text(rs, "DoctorID").trimmed();
    // Every slot with the matching code is filled, so a doctor named both admitting and attending
    // fills both from one row; a code with no row keeps only its Code.
    for (DoctorInfo& d : out) {
      if (d.Code.compare(id, Qt::CaseInsensitive) != 0) continue;
      d.LastName = text(rs, "LastName");
      d.FirstName = text(rs, "FirstName");
      d.MiddleName = text(rs, "MiddleName");
      d.Specialization = text(rs, "Specialization");
      d.CompleteName = fullName(d.LastName, d.FirstName, d.MiddleName);
    }
  }
  return out;
}

// The flag of each department code, in one table for admissions and visits.
struct FlagName {
  const char* dept;
  const char* column;
};
// Pairs each department code with its flag column. The order must match the fields array in
// flagOf, which picks a field by the same index: the fifth code here selects the fifth field
// there.
const FlagName kFlags[] = {{"LB", "OkeyLab"}, {"XR", "OkeyXray"}, {"US", "OkeyUltra"}, {"PH", "OkeyPH"},
                           {"CS", "OkeyCS"},  {"CT", "OkeyCT"},   {"PT", "OkeyPT"},    {"HS", "OkeyHS"},
                           {"PA", "OkeyRTS"}, {"NU", "OkeyNU"},   {"AU", "OkeyAU"},    {"RR", "OkeyRR"}};

template <class Record>
QVariant* flagOf(Record& r, const QString& deptCode) {
  // The code is trimmed and upper-cased, so " lb " finds the first entry; a code not in kFlags
  // gives nullptr, which OkeyFlag and OnCashBasis turn into Null and false.
  const QString d = deptCode.trimmed().toUpper();
  QVariant* fields[] = {&r.OkeyLab, &r.OkeyXray, &r.OkeyUltra, &r.OkeyPH, &r.OkeyCS, &r.OkeyCT,
                        &r.OkeyPT,  &r.OkeyHS,   &r.OkeyRTS,   &r.OkeyNU, &r.OkeyAU, &r.OkeyRR};
  for (int i = 0; i < int(std::size(kFlags)); ++i) {
    if (d == QLatin1String(kFlags[i].dept)) return fields[i];
  }
  return nullptr;
}

template <class Record>
void readFlags(Record& r, const ado::RecordsetPtr& rs) {
  // flagOf cannot return nullptr here, since every code it is asked for comes from kFlags itself;
  // the statement must have selected flagColumns for these reads.
  for (const FlagName& f : kFlags) *flagOf(r, QString::fromLatin1(f.dept)) = rs->value(QString::fromLatin1(f.column));
}

QString flagColumns(const QString& alias) {
  QStringList cols;
  // Every flag column under one alias for the SELECT: alias "O" gives "O.OkeyLab, O.OkeyXray" and
  // so on, keeping the statements in step with readFlags.
  for (const FlagName& f : kFlags) cols << alias + QLatin1Char('.') + QString::fromLatin1(f.column);
  return cols.join(QStringLiteral(", "));
}

}  // namespace

// A Null flag counts as not set before ado::ToBool sees it.
bool IsOkey(const QVariant& flag) { return !flag.isNull() && ado::ToBool(flag); }

// Servers of the suite keep "no date" as null or as their zero date (1900-01-01).
QDateTime DateOf(const QVariant& v) {
  // Null or invalid: no date.
  if (v.isNull() || !v.isValid()) return {};
  QDateTime t;
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      t = v.toDateTime();
      break;
    case QMetaType::QDate:
      t = QDateTime(v.toDate(), QTime(0, 0));
      break;
    default: {
      // Text is tried against four layouts in turn; an empty text or "0" is no date, and the last,
      // date-only layout sets the time to midnight.
      const QString s = v.toString().trimmed();
      if (s.isEmpty() || s == QLatin1String("0")) return {};
      t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
      if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
      if (!t.isValid()) t = QDateTime::fromString(s, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
      if (!t.isValid()) t = QDateTime(QDate::fromString(s, QStringLiteral("MM/dd/yyyy")), QTime(0, 0));
    }
  }
  // A date in 1900 or earlier is taken as the zero date and returned invalid, so callers test
  // isValid() and never compare against a sentinel.
  if (!t.isValid() || t.date().year() <= 1900) return {};
  return t;
}

// --- PatientRecord -------------------------------------------------------------

void PatientRecord::clear() {
  // Every field is reset by assigning a default record, but the Context is copied out first and
  // put back, since the default has none and the record would lose its connection.
  auto ctx = ctx_;
  *this = PatientRecord();
  ctx_ = ctx;
}

bool PatientRecord::LoadPatient(const QString& hospitalNumber) {
  const QString hosp = hospitalNumber.trimmed();
  if (!ctx_) Context().db();  // reports the missing connection
  ado::Connection& db = ctx_->db();
  // The connection is checked before this test, so a missing connection throws even for an empty
  // number; a blank number clears the record and returns false.
  if (hosp.isEmpty()) {
    clear();
    return false;
  }
  // GETDATE() comes back as ServerNow, so Age is figured against the server's clock rather than
  // the station's.
  auto rs = db.Execute(
      QStringLiteral(
          "SELECT M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.CivilStatusID, "
          "CS.Description AS CivilStatus, M.BirthDate, M.BirthPlace, M.NationalityID, N.Description AS Nationality, "
          "M.ReligionID, R.Description AS Religion, M.BloodType, M.Street, M.Barangay, M.City, M.Province, "
          "M.ZipCode, M.SpouseName, M.FatherName, M.MotherName, M.AccountNum, C.COMPANY AS Company, "
          "M.SeniorCitizen, M2.Philhealth, GETDATE() AS ServerNow "
          "FROM PATIENT_DATA..tbMaster M "
          "LEFT OUTER JOIN PATIENT_DATA..tbMaster2 M2 ON M2.Hospnum = M.HospNum "
          "LEFT OUTER JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID "
          "LEFT OUTER JOIN BUILD_FILE..tbCoNationality N ON N.NationalityID = M.NationalityID "
          "LEFT OUTER JOIN BUILD_FILE..tbCoReligion R ON R.ReligionID = M.ReligionID "
          "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = M.AccountNum "
          "WHERE M.HospNum = ?"),
      {hosp});
  // No patient of that number: cleared, false.
  if (rs->Eof()) {
    clear();
    return false;
  }
  // Cleared only once the row is in hand, so a statement that throws leaves the earlier patient
  // loaded.
  clear();
  HospitalNumber = text(rs, "HospNum");
  Lastname = text(rs, "LastName");
  FirstName = text(rs, "FirstName");
  MiddleName = text(rs, "MiddleName");
  Sex = text(rs, "Sex");
  CivilStatus = {text(rs, "CivilStatusID"), text(rs, "CivilStatus")};
  BirthDate = DateOf(rs->value(QStringLiteral("BirthDate")));
  Age = yearsBetween(BirthDate, DateOf(rs->value(QStringLiteral("ServerNow"))));
  BirthPlace = text(rs, "BirthPlace");
  Nationality = {text(rs, "NationalityID"), text(rs, "Nationality")};
  Religion = {text(rs, "ReligionID"), text(rs, "Religion")};
  BloodType = text(rs, "BloodType");
  Address.Street = text(rs, "Street");
  Address.Barangay = text(rs, "Barangay");
  Address.City = text(rs, "City");
  Address.Province = text(rs, "Province");
  Address.ZipCode = text(rs, "ZipCode");
  // ZipCode is not part of CompleteAddress.
  Address.CompleteAddress =
      joinNonEmpty({Address.Street, Address.Barangay, Address.City, Address.Province}, QStringLiteral(", "));
  Account.AccountNumber = text(rs, "AccountNum");
  Account.Company = text(rs, "Company");
  Philhealth = text(rs, "Philhealth");
  SeniorCitizen = ado::ToBool(rs->value(QStringLiteral("SeniorCitizen")));
  Spouse.SpouseName = text(rs, "SpouseName");
  Father.FatherName = text(rs, "FatherName");
  Mother.MotherName = text(rs, "MotherName");
  return true;
}

bool PatientRecord::Refresh() {
  // With IsLoaded() false it returns false without reading; otherwise it rereads by the stored
  // hospital number.
  if (!IsLoaded()) return false;
  return LoadPatient(HospitalNumber);
}

// --- AdmissionRecord -------------------------------------------------------------

void AdmissionRecord::setContext(const std::shared_ptr<Context>& ctx) {
  // The patient shares the admission's Context, so one InitConnection reaches both.
  ctx_ = ctx;
  Patient.setContext(ctx);
}

void AdmissionRecord::clear() {
  // The same keep-the-Context reset as PatientRecord::clear, and the Context is also handed back
  // to Patient, whose own was reset with the rest.
  auto ctx = ctx_;
  *this = AdmissionRecord();
  setContext(ctx);
}

QVariant AdmissionRecord::OkeyFlag(const QString& departmentCode) const {
  // const_cast only lets flagOf, which takes a mutable record, find the field; the flag is
  // returned by value and nothing is written. An unknown department gives a Null QVariant.
  auto* f = flagOf(const_cast<AdmissionRecord&>(*this), departmentCode);
  return f ? *f : QVariant();
}

bool AdmissionRecord::OnCashBasis(const QString& departmentCode) const {
  // An unknown department is false without patientsearch::OnCashBasis being asked.
  auto* f = flagOf(const_cast<AdmissionRecord&>(*this), departmentCode);
  return f && patientsearch::OnCashBasis(*f);
}

bool AdmissionRecord::Open(const QString& idNumber) { return load(idNumber); }

bool AdmissionRecord::Refresh() {
  if (!IsLoaded()) return false;
  return load(IDNumber);
}

bool AdmissionRecord::load(const QString& idNumber) {
  const QString id = idNumber.trimmed();
  if (!ctx_) Context().db();  // reports the missing connection
  ado::Connection& db = ctx_->db();
  if (id.isEmpty()) {
    clear();
    return false;
  }
  // The number's ending picks tbPatient, with room, diet and history, or tbOutPatient for a visit.
  const bool visit = isOutPatientNumber(id);
  ado::RecordsetPtr rs;
  if (!visit) {
    rs = db.Execute(
        QStringLiteral(
            "SELECT P.IDNum, P.HospNum, P.AdmissionDate, P.DischargeDate, P.BillingDate, "
            "P.AccountNum, C1.COMPANY AS Company, P.AccountNumII, C2.COMPANY AS Company2, "
            "P.RoomID, RM.RoomClassID, RM.RoomRate, RM.StationID, ST.Description AS StationName, "
            "RC.Description AS Accomodation, RM.Beds, RM.Occupied, P.HowAdmittedID, HA.Description AS HowAdmitted, "
            "P.AdmittingDr, P.AttendingDr1, P.AttendingDr2, %1, P2.DietID, DT.Diet, P2.PackageID, "
            "H.ADMDiagnosis, H.ChiefComplaint, H.AdmittingImpression, H.BriefHistory, H.PhysicalExamination, "
            "H.FinalDiagnosis, H.Procedures, H.Height, H.Weight "
            "FROM PATIENT_DATA..tbPatient P "
            "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum "
            "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
            "LEFT OUTER JOIN BUILD_FILE..tbCoRoom RM ON RM.RoomID = P.RoomID "
            "LEFT OUTER JOIN BUILD_FILE..tbCoStation ST ON ST.StationID = RM.StationID "
            "LEFT OUTER JOIN BUILD_FILE..tbCoRoomClass RC ON RC.RoomClassID = RM.RoomClassID "
            "LEFT OUTER JOIN BUILD_FILE..tbCoHowAdmitted HA ON HA.HowAdmittedID = P.HowAdmittedID "
            "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C1 ON C1.ACCOUNTNUM = P.AccountNum "
            "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C2 ON C2.ACCOUNTNUM = P.AccountNumII "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDiet DT ON DT.DietID = P2.DietID "
            "WHERE P.IDNum = ?")
            .arg(flagColumns(QStringLiteral("P2"))),
        {id});
  } else {
    // The visit statement renames its columns to the admission's names (Doctor1 as both
    // AdmittingDr and AttendingDr1, Diagnosis1 as ADMDiagnosis) so the common reads below serve
    // both.
    rs = db.Execute(
        QStringLiteral(
            "SELECT O.IDNum, O.HospNum, O.AdmissionDate, O.DischargeDate, O.BillingDate, "
            "O.AccountNum, C1.COMPANY AS Company, O.AccountNumII, C2.COMPANY AS Company2, "
            "O.HowAdmittedID, HA.Description AS HowAdmitted, O.Doctor1 AS AdmittingDr, O.Doctor1 AS AttendingDr1, "
            "O.Doctor2 AS AttendingDr2, %1, O.PackageID, O.Diagnosis1 AS ADMDiagnosis, O.ChiefComplaint "
            "FROM PATIENT_DATA..tbOutPatient O "
            "LEFT OUTER JOIN BUILD_FILE..tbCoHowAdmitted HA ON HA.HowAdmittedID = O.HowAdmittedID "
            "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C1 ON C1.ACCOUNTNUM = O.AccountNum "
            "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C2 ON C2.ACCOUNTNUM = O.AccountNumII "
            "WHERE O.IDNum = ?")
            .arg(flagColumns(QStringLiteral("O"))),
        {id});
  }
  if (rs->Eof()) {
    clear();
    return false;
  }
  clear();
  // Set after clear(), which would otherwise reset it.
  outPatient_ = visit;
  IDNumber = text(rs, "IDNum");
  HospitalNumber = text(rs, "HospNum");
  AdmissionDate = DateOf(rs->value(QStringLiteral("AdmissionDate")));
  DischargeDate = DateOf(rs->value(QStringLiteral("DischargeDate")));
  BillingDate = DateOf(rs->value(QStringLiteral("BillingDate")));
  Account = {text(rs, "AccountNum"), text(rs, "Company")};
  Account2 = {text(rs, "AccountNumII"), text(rs, "Company2")};
  // Room, diet and full history exist only for an admission.
  if (!visit) {
    Room.RoomID = text(rs, "RoomID");
    Room.RoomClassID = text(rs, "RoomClassID");
    Room.RoomRate = rs->value(QStringLiteral("RoomRate")).toDouble();
    Room.Station = {text(rs, "StationID"), text(rs, "StationName")};
    Room.Accomodation = {Room.RoomClassID, text(rs, "Accomodation")};
    Room.Beds = rs->value(QStringLiteral("Beds")).toInt();
    Room.Occupied = rs->value(QStringLiteral("Occupied")).toInt();
    DietID = text(rs, "DietID");
    Diet = text(rs, "Diet");
    History.ChiefComplaint = text(rs, "ChiefComplaint");
    History.AdmittingImpression = text(rs, "AdmittingImpression");
    History.BriefHistory = text(rs, "BriefHistory");
    History.PhysicalExamination = text(rs, "PhysicalExamination");
    History.FinalDiagnosis = text(rs, "FinalDiagnosis");
    History.Procedures = text(rs, "Procedures");
    History.Height = numberText(rs->value(QStringLiteral("Height")));
    History.Weight = numberText(rs->value(QStringLiteral("Weight")));
  } else {
    // A visit has one diagnosis, so it fills both FinalDiagnosis and, below, AdmittingDiagnosis.
    History.ChiefComplaint = text(rs, "ChiefComplaint");
    History.FinalDiagnosis = text(rs, "ADMDiagnosis");
  }
  History.AdmittingDiagnosis = text(rs, "ADMDiagnosis");
  HowAdmitted = {text(rs, "HowAdmittedID"), text(rs, "HowAdmitted")};
  PackageID = text(rs, "PackageID");
  readFlags(*this, rs);

  // Three codes in, three doctors out, in the same order.
  const auto doctors = loadDoctors(db, {text(rs, "AdmittingDr"), text(rs, "AttendingDr1"), text(rs, "AttendingDr2")});
  AdmittingDoctor = doctors[0];
  AttendingDoctor1 = doctors[1];
  AttendingDoctor2 = doctors[2];

  // The result is not checked: a missing master row leaves Patient cleared, its BirthDate invalid
  // and so Age empty.
  Patient.LoadPatient(HospitalNumber);
  // Age here is at admission, unlike Patient.Age, which is at the server's current time.
  Age = yearsBetween(Patient.BirthDate, AdmissionDate);
  return true;
}

bool AdmissionRecord::DischargePatient(const QString& idNumber, const QString& dischargeDateTime,
                                       const QString& resultCode, const QString& dispositionCode,
                                       const QString& userCode, const QString& room, const QString& attendingDoctorCode,
                                       QString* refusal) {
  if (!ctx_) Context().db();
  ado::Connection& db = ctx_->db();
  bool done = false;
  // Cleared first so a stale message is never returned with a later outcome.
  if (refusal) refusal->clear();
  {
    // The procedure runs inside a transaction that is committed after its answer is read, whether
    // it discharged or refused.
    ado::Transaction transaction(db);
    auto rs = db.Execute(ado::ProcCall(
        QStringLiteral("PATIENT_DATA..sp_Adm_DischargePatient"),
        {idNumber.trimmed(), dischargeDateTime, resultCode, dispositionCode, userCode, room, attendingDoctorCode}));
    // An answer needs an open recordset with a row; without one the result is not done and no
    // refusal text is given.
    const bool answered = rs->State() == ado::adStateOpen && !rs->Eof();
    done = answered && IsOkey(rs->value(QStringLiteral("Discharged")));
    // The refusal text is taken only when the procedure answered but did not discharge.
    if (!done && answered && refusal) *refusal = rs->value(QStringLiteral("Message")).toString().trimmed();
    transaction.Commit();
  }
  // Only a loaded record of the same number, case ignored, is reread so it shows the discharge; a
  // record of another stay is left as it is.
  if (done && IsLoaded() && IDNumber.compare(idNumber.trimmed(), Qt::CaseInsensitive) == 0) Refresh();
  return done;
}

// --- OutPatientRecord ------------------------------------------------------------

void OutPatientRecord::setContext(const std::shared_ptr<Context>& ctx) {
  ctx_ = ctx;
  Patient.setContext(ctx);
}

void OutPatientRecord::clear() {
  auto ctx = ctx_;
  *this = OutPatientRecord();
  // Keeps the Context across the reset and hands it back to Patient, as AdmissionRecord::clear
  // does.
  setContext(ctx);
}

QVariant OutPatientRecord::OkeyFlag(const QString& departmentCode) const {
  auto* f = flagOf(const_cast<OutPatientRecord&>(*this), departmentCode);
  return f ? *f : QVariant();
}

bool OutPatientRecord::OnCashBasis(const QString& departmentCode) const {
  auto* f = flagOf(const_cast<OutPatientRecord&>(*this), departmentCode);
  return f && patientsearch::OnCashBasis(*f);
}

bool OutPatientRecord::OpenOutPatient(const QString& idNumber, const QString& hospitalNumber) {
  return load(idNumber, hospitalNumber);
}

bool OutPatientRecord::Refresh() {
  if (!IsLoaded()) return false;
  return load(IDNumber, HospitalNumber);
}

bool OutPatientRecord::load(const QString& idNumber, const QString& hospitalNumber) {
  // The same missing-connection error as the admission's load, raised even when the numbers are
  // empty.
  if (!ctx_) Context().db();
  ado::Connection& db = ctx_->db();
  const QString id = idNumber.trimmed();
  const QString hosp = hospitalNumber.trimmed();
  // A visit belongs to one patient: both numbers must match.
  if (id.isEmpty() || hosp.isEmpty()) {
    clear();
    return false;
  }
  // Both trimmed numbers are bound, so a visit number of another patient finds nothing.
  auto rs =
      db.Execute(QStringLiteral("SELECT O.IDNum, O.HospNum, O.AdmissionDate, O.DischargeDate, O.BillingDate, "
                                "O.AccountNum, C1.COMPANY AS Company, O.AccountNumII, C2.COMPANY AS Company2, "
                                "O.Doctor1, O.Doctor2, O.Doctor3, O.HowAdmittedID, HA.Description AS HowAdmitted, "
                                "O.ChiefComplaint, O.Diagnosis1, O.PatientType, O.RateType, %1 "
                                "FROM PATIENT_DATA..tbOutPatient O "
                                "LEFT OUTER JOIN BUILD_FILE..tbCoHowAdmitted HA ON HA.HowAdmittedID = O.HowAdmittedID "
                                "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C1 ON C1.ACCOUNTNUM = O.AccountNum "
                                "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C2 ON C2.ACCOUNTNUM = O.AccountNumII "
                                "WHERE O.IDNum = ? AND O.HospNum = ?")
                     .arg(flagColumns(QStringLiteral("O"))),
                 {id, hosp});
  // No visit for that pair: cleared, false.
  if (rs->Eof()) {
    clear();
    return false;
  }
  clear();
  IDNumber = text(rs, "IDNum");
  HospitalNumber = text(rs, "HospNum");
  AdmissionDate = DateOf(rs->value(QStringLiteral("AdmissionDate")));
  DischargeDate = DateOf(rs->value(QStringLiteral("DischargeDate")));
  BillingDate = DateOf(rs->value(QStringLiteral("BillingDate")));
  Account = {text(rs, "AccountNum"), text(rs, "Company")};
  Account2 = {text(rs, "AccountNumII"), text(rs, "Company2")};
  OPDHistory.ChiefComplaint = text(rs, "ChiefComplaint");
  OPDHistory.HowAdmitted = {text(rs, "HowAdmittedID"), text(rs, "HowAdmitted")};
  // Diagnosis1 has a description only; its code is left empty.
  OPDHistory.Diagnosis1 = {QString(), text(rs, "Diagnosis1")};
  PatientType = text(rs, "PatientType");
  RateType = text(rs, "RateType");
  readFlags(*this, rs);
  // Three codes in, three doctors out, in the same order.
  const auto doctors = loadDoctors(db, {text(rs, "Doctor1"), text(rs, "Doctor2"), text(rs, "Doctor3")});
  Doctor1 = doctors[0];
  Doctor2 = doctors[1];
  Doctor3 = doctors[2];
  // The patient's result is not checked, and no Age is figured for a visit.
  Patient.LoadPatient(HospitalNumber);
  return true;
}

// --- Rooms ---------------------------------------------------------------------

namespace {
// Statements of the components travel unchanged to an ODBC server, so they are
// written in the server's dialect, which the embedded server translates.
const char* const kRoomSelect =
    "SELECT RM.RoomID, RM.RoomClassID, RC.Description AS Accomodation, RM.StationID, ST.Description AS StationName, "
    "RM.RoomRate, RM.Beds, RM.Occupied "
    "FROM BUILD_FILE..tbCoRoom RM "
    "LEFT OUTER JOIN BUILD_FILE..tbCoStation ST ON ST.StationID = RM.StationID "
    "LEFT OUTER JOIN BUILD_FILE..tbCoRoomClass RC ON RC.RoomClassID = RM.RoomClassID ";
}  // namespace

QList<RoomChoice> ListRooms(ado::Connection& conn) {
  // Only rooms whose Status is A, or missing through ISNULL, are offered, grouped by station and
  // then room number.
  auto rs = conn.Execute(QString::fromLatin1(kRoomSelect) +
                         QStringLiteral("WHERE ISNULL(RM.Status,'A') = 'A' ORDER BY RM.StationID, RM.RoomID"));
  QList<RoomChoice> rooms;
  for (; !rs->Eof(); rs->MoveNext()) {
    RoomChoice r;
    r.RoomID = text(rs, "RoomID");
    r.RoomClassID = text(rs, "RoomClassID");
    r.Accomodation = text(rs, "Accomodation");
    r.Station = text(rs, "StationID");
    r.StationName = text(rs, "StationName");
    r.RoomRate = rs->value(QStringLiteral("RoomRate")).toDouble();
    r.Beds = rs->value(QStringLiteral("Beds")).toInt();
    r.Occupied = rs->value(QStringLiteral("Occupied")).toInt();
    rooms << r;
  }
  return rooms;
}

RoomInfo FindRoom(ado::Connection& conn, const QString& roomId, bool* found) {
  RoomInfo room;
  *found = false;
  const QString id = roomId.trimmed();
  // An empty id returns an empty RoomInfo without any statement.
  if (id.isEmpty()) return room;
  // kRoomSelect ends in a space, so the WHERE clause joins it cleanly.
  auto rs = conn.Execute(QString::fromLatin1(kRoomSelect) + QStringLiteral("WHERE RM.RoomID = ?"), {id});
  if (rs->Eof()) return room;
  *found = true;
  room.RoomID = text(rs, "RoomID");
  room.RoomClassID = text(rs, "RoomClassID");
  room.RoomRate = rs->value(QStringLiteral("RoomRate")).toDouble();
  room.Station = {text(rs, "StationID"), text(rs, "StationName")};
  room.Accomodation = {room.RoomClassID, text(rs, "Accomodation")};
  room.Beds = rs->value(QStringLiteral("Beds")).toInt();
  room.Occupied = rs->value(QStringLiteral("Occupied")).toInt();
  return room;
}

}  // namespace patientsearch

// --- PatientSearchComponent ----------------------------------------------------------

PatientSearchComponent::PatientSearchComponent() : ctx_(std::make_shared<patientsearch::Context>()) {
  // All three records hold this one Context, so InitConnection, which only changes what is inside
  // it, reaches each of them.
  PatientMaster.setContext(ctx_);
  Admission.setContext(ctx_);
  PatientClass.clsOutPatient.setContext(ctx_);
}

void PatientSearchComponent::InitConnection(const ado::ConnectionPtr& connection, const QString& MTSServerName) {
  // The connection is stored, not tested; a closed one is reported by the first load that needs
  // it.
  ctx_->conn = connection;
  ctx_->mtsServer = MTSServerName;
}

const ado::ConnectionPtr& PatientSearchComponent::connection() const { return ctx_->conn; }

QString PatientSearchComponent::MTSServerName() const { return ctx_->mtsServer; }

bool PatientSearchComponent::ValidatePatient(const QString& hospitalNumber) {
  // Called for its check alone: a missing connection throws here before the load.
  ctx_->db();
  return PatientMaster.LoadPatient(hospitalNumber);
}

bool PatientSearchComponent::ValidateAdmission(const QString& idNumber) { return Admission.Open(idNumber); }

bool PatientSearchComponent::ValidateRoom(const QString& roomId) {
  ado::Connection& db = ctx_->db();
  QString id = roomId.trimmed();
  if (id.isEmpty()) {
    // An empty room number opens the picker on the active rooms; an empty choice resets Room and
    // returns false.
    RoomPickerWindow picker(patientsearch::ListRooms(db), parentWindow);
    id = picker.choose();
    if (id.isEmpty()) {
      Room = patientsearch::RoomInfo();
      return false;
    }
  }
  bool found = false;
  // Room is replaced even when the id is not found, then with an empty RoomInfo.
  Room = patientsearch::FindRoom(db, id, &found);
  return found;
}

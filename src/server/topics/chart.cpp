// What the chart reads besides the admission itself: insurance membership and
// admission type, packages, senior-citizen and other tags, diets, department
// clearances, discharge notices, the out-patient rate class, and the patient's
// ledger behind the statement of account.

#include "server/generator_catalogues.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_chart {
namespace {

// Membership and admission type of an admission; never Null, no row when
// the admission has no membership on record.
void admissionTypeMembership(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT ifnull(M.Description, ifnull(P.MembershipID,'')) AS Membership, "
                               "ifnull(T.Description, ifnull(P.ADMTypeID,'')) AS ADMType "
                               "FROM PATIENT_DATA..tbPatientMembership P "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoPhicMembership M "
                               "ON M.MembershipID = P.MembershipID "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoAdmType T ON T.ADMTypeID = P.ADMTypeID "
                               "WHERE P.IDNum = ?"),
                {c.text(0).trimmed()});
}

// The clearance row of one department for an admission.
void clearedDepartment(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT ClearDate, ClearedBy, Remarks "
                               "FROM STATION..tbNurseDepartmentClearance "
                               "WHERE IDNum = ? AND DeptCode = ?"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// A row when the patient of the admission (or out-patient visit) is a senior citizen.
void seniorCitizen(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString stay =
      IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
  c.returnQuery(QStringLiteral("SELECT S.IDNum, M.HospNum FROM %1 S "
                               "INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
                               "WHERE S.IDNum = ? AND ifnull(M.SeniorCitizen,0) = 1")
                    .arg(stay),
                {id});
}

// Stores the transplant and dialysis tags of an admission. A stay without a
// flags row (an out-patient visit) gets one, so the tags are kept.
void updateOtherInfo(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("An admission number is required."));
  const QString transplant = c.text(1).trimmed();
  const QString dialysis = c.text(2).trimmed();
  const qint64 changed =
      c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET transplantID = ?, dialysisID = ? WHERE IDNum = ?"),
             {transplant, dialysis, id});
  if (changed > 0) return;
  const QString stay = RequireStay(c, id);
  c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID, PatientClass) "
                        "VALUES (?, ?, ?, ?)"),
         {stay, transplant, dialysis, c.text(3).trimmed()});
}

// The rate class of an out-patient registration ("A" personal cash, "H" HMO rate).
void opdClassification(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT ifnull(RateType,'') AS RateType, PatientType "
                               "FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"),
                {c.text(0).trimmed()});
}

// The statement of account: hospital charges by department, the lines
// behind them, and the doctors' professional fees.
void statementLedger(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  c.returnQuery(QStringLiteral("SELECT B.RevenueID, ifnull(R.ItemName, B.RevenueID) AS DepartmentName, "
                               "sum(CASE WHEN B.Amount > 0 THEN B.Amount ELSE 0 END) AS Charges, "
                               "sum(CASE WHEN B.Amount < 0 THEN -B.Amount ELSE 0 END) AS Credits, "
                               "sum(B.Amount) AS Balance "
                               "FROM %1 B LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.revenueid = B.RevenueID "
                               "WHERE B.IDNum = ? AND ifnull(B.DoctorID,'') = '' "
                               "GROUP BY B.RevenueID, R.ItemName ORDER BY DepartmentName")
                    .arg(BillTable(id)),
                {id});
}

void statementHospitalBill(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  c.returnQuery(QStringLiteral("SELECT ifnull(R.ItemName, B.RevenueID) AS DepartmentName, B.TransDate, B.RefNum, "
                               "B.Description, B.Quantity, B.Amount "
                               "FROM %1 B LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.revenueid = B.RevenueID "
                               "WHERE B.IDNum = ? AND ifnull(B.DoctorID,'') = '' "
                               "ORDER BY DepartmentName, B.TransDate, B.RefNum")
                    .arg(BillTable(id)),
                {id});
}

void statementMedicalFee(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  c.returnQuery(QStringLiteral("SELECT B.TransDate, B.RefNum, "
                               "CASE WHEN D.DoctorID IS NULL THEN B.DoctorID "
                               "ELSE D.LastName || ', ' || D.FirstName || ' ' || ifnull(D.MiddleName,'') END "
                               "AS DoctorName, B.Description, B.Amount "
                               "FROM %1 B LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = B.DoctorID "
                               "WHERE B.IDNum = ? AND ifnull(B.DoctorID,'') <> '' "
                               "ORDER BY B.TransDate, DoctorName")
                    .arg(BillTable(id)),
                {id});
}

struct Code {
  const char* id;
  const char* text;
};

const Code kMemberships[] = {
    {"ME", "MEMBER - EMPLOYED"}, {"MS", "MEMBER - SELF-EMPLOYED"}, {"DP", "DEPENDENT"}, {"IN", "INDIGENT"},
    {"OF", "OVERSEAS WORKER"},   {"LM", "LIFETIME MEMBER"},        {"BL", "  "}};
const Code kAdmTypes[] = {{"S", "SURGICAL"}, {"M", "MEDICAL"}, {"O", "OBSTETRICS"}, {"P", "PEDIATRICS"}};
const Code kAdmPackages[] = {{"APP01", "APPENDECTOMY PACKAGE"},
                             {"CHO01", "LAPAROSCOPIC CHOLECYSTECTOMY PACKAGE"},
                             {"CS01", "CESAREAN SECTION PACKAGE"},
                             {"HRN01", "HERNIORRHAPHY PACKAGE"}};
const Code kExecPackages[] = {{"EXE01", "EXECUTIVE CHECK-UP, BASIC"}, {"EXE02", "EXECUTIVE CHECK-UP, COMPREHENSIVE"}};
const Code kRevenues[] = {
    {"RR", "RECOVERY ROOM"},    {"OR", "OPERATING ROOM"},   {"LB", "LABORATORY"}, {"XR", "X-RAY"},
    {"US", "ULTRASOUND"},       {"CT", "CT-SCAN"},          {"PH", "PHARMACY"},   {"CS", "CENTRAL SUPPLY"},
    {"HS", "HEART STATION"},    {"PT", "PHYSICAL THERAPY"}, {"PA", "PULMONARY"},  {"NU", "NUCLEAR MEDICINE"},
    {"NE", "NEUROLOGY"},        {"AU", "AUDIOMETRY"},       {"MI", "MRI"},        {"DT", "DIETARY"},
    {"WC", "CENTRE FOR WOMEN"}, {"PF", "PROFESSIONAL FEE"}};

void demo(ado::Connection& conn) {
  auto codes = [&conn](const QString& table, const QString& key, const QString& text, const auto& rows) {
    for (const Code& c : rows)
      conn.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, text),
                   {Latin1(c.id), Latin1(c.text)});
  };
  codes(QStringLiteral("BUILD_FILE..tbCoPhicMembership"), QStringLiteral("MembershipID"), QStringLiteral("Description"),
        kMemberships);
  codes(QStringLiteral("BUILD_FILE..tbCoAdmType"), QStringLiteral("ADMTypeID"), QStringLiteral("Description"),
        kAdmTypes);
  codes(QStringLiteral("BUILD_FILE..tbCoADmPackage"), QStringLiteral("PackageID"), QStringLiteral("Package"),
        kAdmPackages);
  codes(QStringLiteral("BUILD_FILE..tbExecPackageCode"), QStringLiteral("PackageID"), QStringLiteral("Description"),
        kExecPackages);
  for (const Code& c : kRevenues) {
    auto rs =
        conn.Execute(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode WHERE revenueid = ?"), {Latin1(c.id)});
    if (!rs->Eof()) continue;
    const QString location = QString::fromLatin1(c.id) == QLatin1String("PH")   ? QStringLiteral("20")
                             : QString::fromLatin1(c.id) == QLatin1String("CS") ? QStringLiteral("21")
                                                                                : QString();
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (revenueid, ItemName, locationid) "
                                "VALUES (?, ?, ?)"),
                 {Latin1(c.id), Latin1(c.text), location});
  }

  // Membership of the generated admissions: the insured patients' stays, most
  // of them surgical. The hand-written admissions follow below.
  {
    auto insured =
        conn.Execute(QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P "
                                    "INNER JOIN PATIENT_DATA..tbMaster2 M2 ON M2.Hospnum = P.HospNum "
                                    "WHERE M2.Philhealth = '1' AND P.IDNum NOT LIKE '9001%' ORDER BY P.IDNum"));
    const char* const members[] = {"ME", "DP", "MS", "IN"};
    for (int i = 0; !insured->Eof(); insured->MoveNext(), ++i) {
      conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientMembership (IDNum, MembershipID, ADMTypeID) "
                                  "VALUES (?, ?, ?)"),
                   {insured->value(QStringLiteral("IDNum")), Latin1(members[i % 4]),
                    i % 5 == 0 ? QStringLiteral("M") : QStringLiteral("S")});
    }
  }

  // The hand-written admissions: one of each kind of banner and insurance label.
  struct Hand {
    const char* id;
    const char* membership;  // null: no membership on record
    const char* admType;
    const char* package;  // admission or executive package
    int vip;
    const char* transplant;
    const char* dialysis;
    const char* diet;
  };
  const Hand hand[] = {
      {"900101", "ME", "S", "APP01", 0, "0", "0", "SOF"},        {"900102", "DP", "S", "CHO01", 0, "1", "2", "CLD"},
      {"900103", nullptr, nullptr, nullptr, 1, "0", "1", "NPO"}, {"900104", "BL", "O", nullptr, 0, "0", "0", "REG"},
      {"900105", "IN", "S", "EXE01", 0, "0", "0", "LSL"},
  };
  for (const Hand& h : hand) {
    if (h.membership) {
      conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientMembership (IDNum, MembershipID, ADMTypeID) "
                                  "VALUES (?, ?, ?)"),
                   {Latin1(h.id), Latin1(h.membership), Latin1(h.admType)});
    }
    conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PackageID = ?, VIP = ?, transplantID = ?, "
                                "dialysisID = ?, DietID = ? WHERE IDNum = ?"),
                 {h.package ? QVariant(Latin1(h.package)) : QVariant(), h.vip, Latin1(h.transplant), Latin1(h.dialysis),
                  Latin1(h.diet), Latin1(h.id)});
  }

  // The discharged admission has been cleared by the pharmacy and central
  // supply; the laboratory began its clearance but has not given it.
  conn.Execute(QStringLiteral(
      "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy, Remarks) "
      "SELECT IDNum, 'PH', DischargeDate, '1001', 'CLEARED' FROM PATIENT_DATA..tbPatient WHERE IDNum = '900104' "
      "UNION ALL SELECT IDNum, 'CS', DischargeDate, '1001', 'CLEARED' FROM PATIENT_DATA..tbPatient "
      "WHERE IDNum = '900104' "
      "UNION ALL SELECT IDNum, 'LB', NULL, NULL, 'PENDING RESULT' FROM PATIENT_DATA..tbPatient "
      "WHERE IDNum = '900104'"));

  // Bill lines of the hand-written stays: (days after admission, department, item, description, qty, amount, doctor).
  // Medicines and supplies under their catalogue codes, named and priced as
  // the catalogue (topics/drugs.cpp, written after these) has them; services
  // and exams as their catalogues (topics/catalogues.cpp) name them, at the
  // class A price there (amount 0), priced for the stay's rate class, all on
  // the day of admission: whether one was done today, as the order gates ask,
  // does not hang on the hour the station was made.
  struct Line {
    int day;
    const char* dept;
    const char* item;
    const char* description;
    double quantity;
    double amount;
    const char* doctor;
    double priceA = 0;
  };
  const Line lines[] = {
      {0, "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 0, nullptr, 1500},
      {0, "OR", "OR11", "EXPLORATORY LAPAROTOMY", 1, 0, nullptr, 20000},
      {0, "LB", "CBC", "COMPLETE BLOOD COUNT", 1, 0, nullptr, 350},
      {0, "LB", "UA", "URINALYSIS", 1, 0, nullptr, 120},
      {0, "XR", "CXPA", "CHEST PA", 1, 0, nullptr, 450},
      {0, "PH", "000109", "CEFAZOLIN 1 G VIAL", 3, 435, nullptr},
      {1, "PH", "000114", "PLAIN NSS 0.9% 500 ML BOTTLE", 2, 240, nullptr},
      {1, "PH", "000109", "CEFAZOLIN 1 G VIAL (RETURNED)", -1, -145, nullptr},
      {0, "CS", "000502", "IV CANNULA G20 PINK", 2, 190, nullptr},
      {0, "CS", "000508", "SURGICAL GLOVES STERILE, SIZE 7.5", 6, 228, nullptr},
      {0, "US", "WAB", "WHOLE ABDOMEN ULTRASOUND", 1, 0, nullptr, 1800},
      {0, "PF", "PF01", "SURGEON'S FEE", 1, 25000, "D0002"},
      {0, "PF", "PF02", "ANESTHESIOLOGIST'S FEE", 1, 9000, "D0003"},
      {1, "PF", "PF03", "ATTENDING PHYSICIAN'S VISIT", 1, 1500, "D0001"},
  };
  auto stays = conn.Execute(
      QStringLiteral("SELECT IDNum, AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum LIKE '9001%' "
                     "UNION ALL SELECT IDNum, AdmissionDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum LIKE '9002%' "
                     "ORDER BY IDNum"));
  int slip = 5001;
  for (; !stays->Eof(); stays->MoveNext()) {
    const QString id = stays->value(QStringLiteral("IDNum")).toString();
    const QDateTime admitted = stays->value(QStringLiteral("AdmissionDate")).toDateTime();
    const bool visit = IsOutPatientNumber(id);
    const QString letter = RateLetterOf(conn, id);
    int n = 0;
    for (const Line& l : lines) {
      ++n;
      // Visits carry a few lines only (a urinalysis and the doctors' fees, so
      // a blood count may be ordered today without a question); stays a
      // little different from one another.
      if (visit && QString::fromLatin1(l.item) != QLatin1String("UA") &&
          QString::fromLatin1(l.dept) != QLatin1String("PF"))
        continue;
      if (id.endsWith(QLatin1Char('3')) && n % 3 == 0) continue;
      QDateTime when = admitted.addDays(l.day).addSecs(3600 * (n % 5 + 1));
      if (when > engine::Clock::now()) when = admitted.addSecs(60 * n);
      conn.Execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                  "TransDate, DoctorID, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1001')")
                       .arg(BillTable(id)),
                   {id, QStringLiteral("C%1R").arg(slip++), Latin1(l.dept), Latin1(l.item), Latin1(l.description),
                    l.quantity, l.priceA > 0 ? l.quantity * ClassPrice(l.priceA, letter) : l.amount,
                    engine::StoreDateTime(when), l.doctor ? QVariant(Latin1(l.doctor)) : QVariant()});
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Get_Patient_ADMTypeMembership", admissionTypeMembership},
    {"STATION", "sp_Nurse_Check_ClearedDepartment", clearedDepartment},
    {"STATION", "sp_Nurse_Check_Patient_IsSeniorCitizen", seniorCitizen},
    {"STATION", "sp_Nurse_Update_OtherInfo", updateOtherInfo},
    {"PATIENT_DATA", "sp_Get_OPD_Classification", opdClassification},
    {"BILLING", "sp_RR_StatementOfAccount_Ledger", statementLedger},
    {"BILLING", "sp_RR_StatementOfAccount_HospitalBill", statementHospitalBill},
    {"BILLING", "sp_RR_StatementOfAccount_MedicalFee", statementMedicalFee},
};

}  // namespace
}  // namespace topic_chart

Topic ChartTopic() { return TopicOf(topic_chart::kProcedures, topic_chart::demo); }

}  // namespace server

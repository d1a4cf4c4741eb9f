// The clinical summary of the chart: a patient's admissions and out-patient
// visits (the confinement component), what one of them holds for the summary
// (the medicines issued to it, its released x-ray, ultrasound and CT results
// as plain text) and the row of particulars that Reports/Clinical_Summary.RPT
// heads the printed summary with.
// Demo rows: two earlier stays of patient 900001 (besides the current 900101
// and the visit 900203B), each with medicines and results of every section;
// 900104 stays the patient with one admission and no results.

#include "platform/text/rtf.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_clinical_summary {
namespace {

// The room given to every out-patient visit: bound as a parameter into the visit half of the
// confinement query, and written as a literal into the visit branch of the particulars.
const QString kRoomOfVisit = QStringLiteral("ER/OPD");

// The admissions and out-patient visits of a hospital number, newest first,
// leaving out those begun after the date given (an empty date leaves none
// out): "Admision No.", "Admision Date/Time", "Discharged Date/Time" and
// "Room" (an out-patient visit's is "ER/OPD").
void confinementPeriods(engine::ProcContext& c) {
  const QString hospital = c.text(0).trimmed();
  const QString until = c.text(1).trimmed();
  QString stored;
  // An empty date leaves stored empty, and then the query's "? = ''" test passes every row.
  // Otherwise the date is put in the same StoreDateTime form that demo writes AdmissionDate in,
  // for the "<=" test.
  if (!until.isEmpty()) stored = engine::StoreDateTime(DateTimeArg(c, 1, "admission date"));
  // Parameters in order: hospital number, the visit room, hospital number again, then the stored
  // date twice. The visit half puts the bound room where the admission half has RoomID. Equal
  // admission times fall back to IDNum descending, so the order is fixed.
  const auto rows = c.query(QStringLiteral("SELECT IDNum, AdmissionDate, DischargeDate, RoomID FROM ("
                                           "SELECT IDNum, AdmissionDate, DischargeDate, RoomID "
                                           "FROM PATIENT_DATA..tbPatient WHERE HospNum = ? "
                                           "UNION ALL SELECT IDNum, AdmissionDate, DischargeDate, ? "
                                           "FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ?) S "
                                           "WHERE ? = '' OR S.AdmissionDate <= ? "
                                           "ORDER BY S.AdmissionDate DESC, S.IDNum DESC"),
                            {hospital, kRoomOfVisit, hospital, stored, stored});
  auto out = NewRows({QStringLiteral("Admision No."), QStringLiteral("Admision Date/Time"),
                      QStringLiteral("Discharged Date/Time"), QStringLiteral("Room")},
                     {ado::adVarChar, ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adVarChar});
  for (int r = 0; r < rows->rowCount; ++r) {
    // Turns a date cell into a QVariant. A cell that does not convert, such as the Null
    // DischargeDate of a stay not yet discharged, becomes a null QVariant rather than an invalid
    // QDateTime.
    auto when = [&](int col) {
      const QDateTime d = rows->at(r, col).toDateTime();
      return d.isValid() ? QVariant(d) : QVariant();
    };
    // The admission number and room are passed on as read; only the two date columns go through
    // when.
    AddRow(*out, {rows->at(r, 0), when(1), when(2), rows->at(r, 3)});
  }
  c.returnRows(out);
}

// The medicines issued to an admission, oldest first: what the drug
// component lists as issued (INVENTORY..Drug_IssuedItems at the pharmacy,
// returns and reversals taken off), each with the dosage of the latest
// request of that medicine made by the time it was issued (else of its
// first request; Null without one).
ado::ResultSetPtr issuedMedicines(engine::ProcContext& c, const QString& admission) {
  // Location "20" is the locationid the chart demo gives the PH revenue code and the one this
  // file's demo writes on its stock card rows. The loop below reads column 0 as the item, 1 as the
  // name shown, 3 as the issue time and 4 as the quantity.
  const auto issued =
      c.query(ado::ProcCall(QStringLiteral("INVENTORY..Drug_IssuedItems"), {admission, QStringLiteral("20"), {}}));
  // Only pharmacy requests with a dosage and a RecordStatus other than 'R' count. Ordering by
  // RequestDate puts each item's list in time order, which the latest-before-issue scan below
  // depends on.
  const auto requests = c.query(QStringLiteral("SELECT ItemID, Dosage, RequestDate FROM STATION..tbNurseCommunicationFile "
                                               "WHERE IDNum = ? AND RevenueID = 'PH' AND ifnull(Dosage, '') <> '' "
                                               "AND ifnull(RecordStatus, '') <> 'R' ORDER BY RequestDate"),
                                {admission});
  // Item ids are trimmed and upper-cased here and at the lookup, so " 000109" and "000109" meet.
  QHash<QString, QVector<QPair<QDateTime, QString>>> dosages;
  for (int r = 0; r < requests->rowCount; ++r)
    dosages[requests->at(r, 0).toString().trimmed().toUpper()].append(
        {requests->at(r, 2).toDateTime(), requests->at(r, 1).toString()});
  auto out = NewRows({QStringLiteral("Transdate"), QStringLiteral("Drug Name"), QStringLiteral("Dosage"),
                      QStringLiteral("Quantity")},
                     {ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar, ado::adDouble});
  // Four cells per issued row, one for each output column.
  out->cells.reserve(qsizetype(issued->rowCount) * 4);
  for (int r = 0; r < issued->rowCount; ++r) {
    const QDateTime when = issued->at(r, 3).toDateTime();
    QVariant dosage;
    const auto it = dosages.constFind(issued->at(r, 0).toString().trimmed().toUpper());
    if (it != dosages.cend()) {
      // The first request's dosage is the fallback for an issue made before any request, or one
      // with no valid time.
      dosage = it->first().second;
      // The list is in time order, so each request made at or before the issue overwrites the last
      // and the latest one wins. Example: "A" at 08:00 and "B" at 14:00, issued at 10:00: the
      // dosage is "A". Issued at 07:00: no request qualifies and the fallback "A" stays.
      for (const auto& [requested, text] : *it)
        if (when.isValid() && requested.isValid() && requested <= when) dosage = text;
    }
    // An item with no request on record keeps a null dosage.
    AddRow(*out, {when.isValid() ? QVariant(when) : QVariant(), issued->at(r, 1), dosage, issued->at(r, 4)});
  }
  return out;
}

// The released results of one section of an admission, oldest first:
// "Examination", "Exam. Date" (when resulted) and "Interpretation" as its
// words, paragraph under paragraph, without the codes it is kept in.
ado::ResultSetPtr sectionResults(engine::ProcContext& c, const QString& table, const QString& admission) {
  // The table name is spliced in; confinementResults passes only the three RADIOLOGY result
  // tables. Only released rows are read, with equal result times ordered by TransDate, then
  // Requestnum.
  const auto rows = c.query(QStringLiteral("SELECT ExamName, ResultDate, Interpretation FROM %1 "
                                           "WHERE IDNum = ? AND Released = 1 "
                                           "ORDER BY ResultDate, TransDate, Requestnum")
                                .arg(table),
                            {admission});
  auto out = NewRows({QStringLiteral("Examination"), QStringLiteral("Exam. Date"), QStringLiteral("Interpretation")},
                     {ado::adVarChar, ado::adDBTimeStamp, ado::adLongVarChar});
  out->cells.reserve(qsizetype(rows->rowCount) * 3);
  for (int r = 0; r < rows->rowCount; ++r) {
    const QVariant stored = rows->at(r, 2);
    const QDateTime when = rows->at(r, 1).toDateTime();
    // The interpretation is stored as RTF (demo writes it with InterpretationRtf) and is returned
    // as plain text. A Null interpretation stays Null, not an empty string.
    AddRow(*out, {rows->at(r, 0), when.isValid() ? QVariant(when) : QVariant(),
                  stored.isNull() ? QVariant() : QVariant(text::RtfToText(stored.toString()))});
  }
  return out;
}

// What an admission holds for its summary by kind: 1 medicines, 2 x-ray,
// 3 ultrasound, 4 CT results. Any other kind is refused.
void confinementResults(engine::ProcContext& c) {
  const QString admission = c.text(0).trimmed();
  const int kind = c.integer(1);
  // Any kind but 1 to 4 raises; for example kind 5 gives "There are no confinement results of kind
  // 5."
  if (kind == 1)
    c.returnRows(issuedMedicines(c, admission));
  else if (kind == 2)
    c.returnRows(sectionResults(c, QStringLiteral("RADIOLOGY..tbXRResult"), admission));
  else if (kind == 3)
    c.returnRows(sectionResults(c, QStringLiteral("RADIOLOGY..tbUlResult"), admission));
  else if (kind == 4)
    c.returnRows(sectionResults(c, QStringLiteral("RADIOLOGY..tbCTResult"), admission));
  else
    c.raise(QStringLiteral("There are no confinement results of kind %1.").arg(kind));
}

// The medicines issued to an admission, as kind 1 above. The chart's
// summary calls it before it reads the medicines and uses nothing of it.
void postedMedicines(engine::ProcContext& c) { c.returnRows(issuedMedicines(c, c.text(0).trimmed())); }

// The particulars that head the printed summary of an admission or visit:
// the patient, the stay's dates, doctors and diagnoses. No row when there
// is no such admission or visit.
void summaryParticulars(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  // Patient columns shared by both branches. The fragment ends in ", " so the next one follows it
  // directly. Any Sex other than 'M', Null included, reads 'Female'. City and province are joined
  // with ", " only when not empty.
  const QString patient = QStringLiteral(
      "M.LastName, M.FirstName, M.MiddleName, CASE WHEN M.Sex = 'M' THEN 'Male' ELSE 'Female' END AS Sex, "
      "CS.Description AS CivilStatus, M.BirthDate, "
      "ltrim(ifnull(M.Street, '') || CASE WHEN ifnull(M.City, '') = '' THEN '' ELSE ', ' || M.City END "
      "|| CASE WHEN ifnull(M.Province, '') = '' THEN '' ELSE ', ' || M.Province END) AS Address, ");
  // %1 is the doctor alias and %2 the column name. With a left join, a doctor id that matches no
  // tbCoDoctor row gives Null, not a partly built name.
  const QString doctor = QStringLiteral(
      "CASE WHEN %1.DoctorID IS NULL THEN NULL ELSE ltrim(%1.LastName || ', ' || ifnull(%1.FirstName, '') || ' ' "
      "|| ifnull(%1.MiddleName, '')) END AS %2");
  QString sql;
  // Visits are read from tbOutPatient. They have no admitting doctor or diagnosis, so those
  // columns are Null constants, giving both branches the same column names in the same order.
  if (IsOutPatientNumber(id)) {
    // The visit room is written into the SQL as a literal here, where the confinement query binds
    // it instead.
    sql = QStringLiteral("SELECT O.IDNum AS IDNumber, O.HospNum AS HospitalNumber, ") + patient +
          QStringLiteral("O.AdmissionDate, O.DischargeDate, '%1' AS Room, ").arg(kRoomOfVisit) +
          doctor.arg(QStringLiteral("D1"), QStringLiteral("AttendingPhysician")) +
          QStringLiteral(", NULL AS AdmittingDoctor, NULL AS AdmittingDiagnosis, O.ChiefComplaint, "
                         "O.Diagnosis1 AS FinalDiagnosis "
                         "FROM PATIENT_DATA..tbOutPatient O "
                         "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum "
                         "LEFT OUTER JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID "
                         "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = O.Doctor1 "
                         "WHERE O.IDNum = ?");
  } else {
    // tbPatientHistory is left-joined, so an admission without a history row is still returned,
    // with Null diagnoses and complaint.
    sql = QStringLiteral("SELECT P.IDNum AS IDNumber, P.HospNum AS HospitalNumber, ") + patient +
          QStringLiteral("P.AdmissionDate, P.DischargeDate, P.RoomID AS Room, ") +
          doctor.arg(QStringLiteral("D1"), QStringLiteral("AttendingPhysician")) + QStringLiteral(", ") +
          doctor.arg(QStringLiteral("D2"), QStringLiteral("AdmittingDoctor")) +
          QStringLiteral(", H.ADMDiagnosis AS AdmittingDiagnosis, H.ChiefComplaint, H.FinalDiagnosis "
                         "FROM PATIENT_DATA..tbPatient P "
                         "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                         "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
                         "LEFT OUTER JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID "
                         "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
                         "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AdmittingDr "
                         "WHERE P.IDNum = ?");
  }
  auto rows = c.query(sql, {id});
  // The age at the admission, as the chart's header gives it.
  const int birth = int(rows->names.indexOf(QStringLiteral("BirthDate")));
  // Columns are looked up by name because the select list is assembled from fragments. Both
  // branches carry BirthDate and AdmissionDate, so neither lookup misses.
  const int admitted = int(rows->names.indexOf(QStringLiteral("AdmissionDate")));
  // The same columns and types as the query, with Age added as text.
  auto out = NewRows(rows->names + QStringList{QStringLiteral("Age")},
                     rows->types + QVector<ado::DataTypeEnum>{ado::adVarChar});
  for (int r = 0; r < rows->rowCount; ++r) {
    QVariantList values;
    for (int col = 0; col < rows->columnCount(); ++col) values << rows->at(r, col);
    // The age is taken on the admission's date, not today's. A null age stays Null; any other
    // value is returned as its string.
    const QVariant age = AgeOn(rows->at(r, birth), rows->at(r, admitted).toDateTime().date());
    values << (age.isNull() ? QVariant() : QVariant(age.toString()));
    AddRow(*out, values);
  }
  c.returnRows(out);
}

// --- Demo rows --------------------------------------------------------------------

struct DemoStay {
  // The admission number written to tbPatient, tbPatient2 and tbPatientHistory, and the key into
  // demo's admitted map.
  const char* id;
  // Admitted this many days before today at 09:30, then discharged days later at 14:00. Example:
  // 880314 enters 420 days ago and leaves 415 days ago.
  int admittedDaysAgo;
  int days;
  const char* room;
  const char* admittingDoctor;
  const char* attendingDoctor;
  const char* complaint;
  const char* admittingDiagnosis;
  const char* finalDiagnosis;
};

// Two earlier stays of JUAN DELA CRUZ (900001), both discharged.
const DemoStay kStays[] = {
    {"880314", 420, 5, "RR-03", "D0001", "D0002", "RIGHT FLANK PAIN, HEMATURIA", "URETEROLITHIASIS, RIGHT",
     "URETEROLITHIASIS, RIGHT, S/P URETEROSCOPIC LITHOTRIPSY"},
    {"890907", 160, 4, "RR-02", "D0003", "D0001", "CHEST PAIN, SHORTNESS OF BREATH",
     "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK", "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK, RESOLVED"},
};

struct DemoMedicine {
  const char* stay;
  const char* item;
  // For the null entry (000108 of 880314), demo writes the stock card row but no request, so
  // issuedMedicines gives that line a Null dosage. The 000108 of 890907 has its own request, but
  // requests are matched within one admission only.
  const char* dosage;  // of the request; nullptr: issued without one
  double quantity;
  // Example: 30 hours after a 09:30 admission is 15:30 the next day. The request is dated half an
  // hour before the issue.
  int hoursIn;  // after admission
};

// Each stay must be one of kStays; demo times every row from that stay's admission.
const DemoMedicine kMedicines[] = {
    {"880314", "000104", "30 MG IV EVERY 8 HOURS", 6, 2},   {"880314", "000106", "4 MG IV AS NEEDED", 2, 3},
    {"880314", "000114", "1 L OVER 8 HOURS", 3, 3},         {"880314", "000101", "500 MG EVERY 4 HOURS PRN", 12, 30},
    {"880314", "000109", "1 G IV 30 MINUTES PRE-OP", 1, 50}, {"880314", "000108", nullptr, 4, 70},
    {"890907", "000103", "750 MG IV EVERY 8 HOURS", 9, 1},  {"890907", "000101", "500 MG EVERY 4 HOURS PRN", 10, 4},
    {"890907", "000113", "1 L OVER 10 HOURS", 2, 4},        {"890907", "000108", "20 MG ONCE A DAY", 4, 26},
    {"890907", "000116", "625 MG EVERY 12 HOURS", 8, 80},
};

struct DemoExam {
  const char* stay;
  const char* table;
  const char* request;
  const char* exam;
  const char* name;
  // The result time; TransDate is written two hours before it.
  int hoursIn;  // resulted, after admission
  const char* radiologist;
  // Lines split by "\n" are the paragraphs of the findings; findings and impression are written
  // together with InterpretationRtf.
  const char* findings;
  const char* impression;
};

const DemoExam kExams[] = {
    {"880314", "RADIOLOGY..tbXRResult", "XR250311", "KUB", "KUB PLAIN FILM", 3, "R0001",
     "A 7 mm calcific density projects over the right ureter at the level of L3-L4.\n"
     "The renal outlines are preserved. The bowel gas pattern is non-obstructive. The visualized bones are intact.",
     "Right ureteral calculus at the level of L3-L4."},
    {"880314", "RADIOLOGY..tbXRResult", "XR250318", "CXPA", "CHEST PA", 40, "R0001",
     "Both lung fields are clear. The heart is not enlarged. The costophrenic sulci are sharp.",
     "Normal pre-operative chest."},
    {"880314", "RADIOLOGY..tbUlResult", "US250312", "KUBU", "KUB ULTRASOUND", 6, "R0002",
     "The right kidney measures 11.2 cm with moderate hydronephrosis; the proximal ureter is dilated to 9 mm.\n"
     "The left kidney measures 10.9 cm with normal echopattern, no hydronephrosis and no stone.\n"
     "The urinary bladder is adequately distended with smooth walls.",
     "Moderate right hydroureteronephrosis, consistent with an obstructing distal stone."},
    {"880314", "RADIOLOGY..tbCTResult", "CT250313", "CTSU", "CT STONOGRAM (PLAIN)", 9, "R0003",
     "A 7 x 5 mm calculus lies in the right proximal ureter with upstream moderate hydroureteronephrosis and "
     "perinephric fat stranding.\n"
     "No other calculi are seen in either kidney. The bladder is unremarkable.",
     "Obstructing 7 mm right proximal ureteral calculus."},
    {"890907", "RADIOLOGY..tbXRResult", "XR250903", "CXPA", "CHEST PA", 2, "R0001",
     "There is a patchy airspace opacity in the right lower lobe with air bronchograms.\n"
     "The heart is not enlarged. There is blunting of the right costophrenic sulcus.",
     "Right lower lobe pneumonia with a small parapneumonic effusion."},
    {"890907", "RADIOLOGY..tbXRResult", "XR250910", "CXPA", "CHEST PA (FOLLOW-UP)", 84, "R0002",
     "Interval clearing of the right lower lobe opacity. The right costophrenic sulcus is now sharp.",
     "Resolving right lower lobe pneumonia."},
    {"890907", "RADIOLOGY..tbUlResult", "US250905", "CHSU", "CHEST ULTRASOUND, RIGHT", 20, "R0002",
     "A small anechoic pleural effusion is seen at the right base, estimated at 150 ml, without septations.\n"
     "No pleural thickening. The underlying lung shows consolidation.",
     "Small simple right pleural effusion; not enough for tapping."},
    {"890907", "RADIOLOGY..tbCTResult", "CT250906", "CTCH", "CT SCAN, CHEST WITH CONTRAST", 30, "R0003",
     "Consolidation of the right lower lobe with air bronchograms. No cavitation or abscess.\n"
     "Small right pleural effusion. No pulmonary embolus in the main and lobar arteries.\n"
     "No enlarged mediastinal lymph nodes.",
     "Right lower lobe pneumonia with a small effusion. No pulmonary embolism."},
};

void demo(ado::Connection& conn) {
  const QString patient = QStringLiteral("900001");
  // The rows hang on patient 900001; without that master row demo writes nothing.
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {patient})) return;
  const QDateTime now = engine::Clock::now();
  // Admission times by stay, used to time the medicines and exams below.
  QHash<QString, QDateTime> admitted;
  for (const DemoStay& s : kStays) {
    const QString id = Latin1(s.id);
    const QDateTime in(now.date().addDays(-s.admittedDaysAgo), QTime(9, 30));
    const QDateTime out(in.date().addDays(s.days), QTime(14, 0));
    admitted.insert(id, in);
    // The patient's hospital number also serves as AccountNum. The billing date falls three hours
    // before discharge.
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                                "BillingDate, AccountNum, AccountNumII, RoomID, HowAdmittedID, AdmittingDr, "
                                "AttendingDr1, AttendingDr2, ResultID, DispositionID, DischargedBy, "
                                "PharmaSeniorDiscounted, LateCharges) "
                                "VALUES (?, ?, ?, ?, ?, ?, '', ?, 'ER', ?, ?, '', '1', '1', '1001', 0, 0)"),
                 {id, patient, engine::StoreDateTime(in), engine::StoreDateTime(out),
                  engine::StoreDateTime(out.addSecs(-3 * 3600)), patient, Latin1(s.room), Latin1(s.admittingDoctor),
                  Latin1(s.attendingDoctor)});
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, "
                                "OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR, PatientsMed, "
                                "transplantID, dialysisID, VIP, DietID, PatientClass) "
                                "VALUES (?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, '0', '0', 0, 'NPO', 'P')"),
                 {id});
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                                "AdmittingImpression, FinalDiagnosis, Procedures, Height, Weight) "
                                "VALUES (?, ?, ?, ?, ?, '', 165, 64)"),
                 {id, Latin1(s.admittingDiagnosis), Latin1(s.complaint), Latin1(s.admittingDiagnosis),
                  Latin1(s.finalDiagnosis)});
  }

  // One counter runs through all medicines, not one per stay. The first slip is "PH" + "0314" +
  // "01" = "PH031401", and the first medicine of 890907 gets "PH090707".
  int request = 0;
  for (const DemoMedicine& m : kMedicines) {
    const QString id = Latin1(m.stay);
    const QDateTime issued = admitted.value(id).addSecs(3600LL * m.hoursIn);
    const QString slip = QStringLiteral("PH%1").arg(id.right(4) + QString::number(++request).rightJustified(2, '0'));
    // The selling price of the item; the stock card amount is the quantity times this price.
    const QVariant price = conn.Execute(QStringLiteral("SELECT SellingPriceIn FROM INVENTORY..tbInvMaster "
                                                       "WHERE ItemID = ?"),
                                        {Latin1(m.item)})
                               ->Fields(0)
                               .Value();
    // Location '20' and revenue 'PH' are the pair issuedMedicines asks Drug_IssuedItems for.
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                                "Amount, TransDate, HospNum, QtyIssued, UserID, RoomID, RevenueID, TransType, "
                                "PatientType, Encoder) VALUES (?, ?, ?, '20', ?, ?, ?, ?, 0, '1001', '', 'PH', '', "
                                "'I', '1001')"),
                 {slip, id, Latin1(m.item), m.quantity, m.quantity * price.toDouble(), engine::StoreDateTime(issued),
                  patient});
    // Medicines without a dosage get the stock card row only.
    if (!m.dosage) continue;
    // The request number repeats the slip with "RQ" in place of "PH". Its date, 30 minutes before
    // the issue, passes the requested <= when test, and RecordStatus 'X' passes the "<> 'R'"
    // filter.
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                "PatientType, RevenueID, ItemID, Description, Quantity, Amount, Dosage, RequestDate, "
                                "DoctorID, DoctorName, UserID, Remarks, StationID, Stat, RecordStatus, ProcessDate, "
                                "ProcessBy) "
                                "SELECT ?, ?, ?, 'I', 'PH', ItemID, DrugName || ' ' || Description, ?, 0, ?, ?, "
                                "'D0002', '', '1001', '', 'RR', 'N', 'X', ?, 'PHARMACY' "
                                "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                 {QStringLiteral("RQ%1").arg(slip.mid(2)), patient, id, m.quantity, Latin1(m.dosage),
                  engine::StoreDateTime(issued.addSecs(-1800)), engine::StoreDateTime(issued), Latin1(m.item)});
  }

  for (const DemoExam& e : kExams) {
    const QString id = Latin1(e.stay);
    const QDateTime resulted = admitted.value(id).addSecs(3600LL * e.hoursIn);
    // Released = 1 makes these rows visible to sectionResults. XrayNum is the request number with
    // its first two characters replaced, so "XR250311" becomes "F-250311".
    conn.Execute(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, ResultDate, "
                                "RadiologistID, Released, Interpretation, XrayNum, ControlNum, Remarks, RadCode) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, '', '', '')")
                     .arg(Latin1(e.table)),
                 {Latin1(e.request), id, patient, Latin1(e.exam), Latin1(e.name),
                  engine::StoreDateTime(resulted.addSecs(-2 * 3600)), engine::StoreDateTime(resulted),
                  Latin1(e.radiologist), InterpretationRtf(Latin1(e.findings), Latin1(e.impression)),
                  Latin1(e.request).replace(0, 2, QStringLiteral("F-"))});
  }
}

// Each entry pairs a database and procedure name with its handler; ClinicalSummaryTopic hands the
// list and demo to TopicOf.
const NamedProcedure kProcedures[] = {
    {"PATIENT_DATA", "Nurse_ConfinementPeriods", confinementPeriods},
    {"STATION", "Nurse_ConfinementResults", confinementResults},
    {"STATION", "Nurse_GetPostedMedicines", postedMedicines},
    {"STATION", "Nurse_ClinicalSummary", summaryParticulars},
};

}  // namespace
}  // namespace topic_clinical_summary

Topic ClinicalSummaryTopic() {
  return TopicOf(topic_clinical_summary::kProcedures, topic_clinical_summary::demo);
}

}  // namespace server

// What the chart asks while a nurse picks an exam from a department list:
// whether the same exam is still pending or was processed today, the member
// exams of a laboratory profile and the price of an exam for a room class;
// the demo station's profiles, an x-ray procedure of closed quantity and
// requests pending and processed today.

#include "server/generator_catalogues.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_exam_ordering {
namespace {

// The admission's requests of that exam of that department that the
// department has not acted on yet, the oldest first: RequestDate.
void pendingExam(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT Requestnum, RequestDate AS Requestdate FROM STATION..tbNurseCommunicationFile "
                               "WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND ifnull(RecordStatus,'') = '' "
                               "ORDER BY RequestDate, Requestnum"),
                {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed()});
}

// The member exams of a laboratory profile in their order: ExamID, ExamName,
// ProfileID, ProfileName. No row: the code is an ordinary exam.
void profileMembers(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT M.LabexamID AS ExamID, E.Description AS ExamName, M.ProfileID, "
                               "P.Description AS ProfileName FROM BUILD_FILE..tbCoLabProfile M "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoLabExam E ON E.LabexamID = M.LabexamID "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoLabExam P ON P.LabexamID = M.ProfileID "
                               "WHERE M.ProfileID = ? ORDER BY ifnull(M.Sequence,0), M.LabexamID"),
                {c.text(0).trimmed()});
}

// The price of an exam of a department (first value) for a room class
// (second value, its letter): the department table's rate of that letter, as
// Amount. No row for an unknown department, exam or class, nor when the exam
// has no rate for the class.
void examAmount(engine::ProcContext& c) {
  const ExamTable* table = ExamTableOf(c.text(0));
  const QString letter = c.text(1).trimmed().toUpper();
  const bool known = table && letter.size() == 1 && letter[0] >= QLatin1Char('A') &&
                     letter[0].unicode() < u'A' + table->rates;
  if (!known) {
    c.returnRows(NewRows({QStringLiteral("Amount")}, {ado::adCurrency}));
    return;
  }
  c.returnQuery(QStringLiteral("SELECT Rate%1 AS Amount FROM %2 WHERE %3 = ? AND Rate%1 IS NOT NULL")
                    .arg(letter, QString::fromLatin1(table->table), QString::fromLatin1(table->code)),
                {c.text(2).trimmed()});
}

// --- Demo rows -----------------------------------------------------------------------

struct DemoProfile {
  const char* code;
  const char* description;
  const char* section;
  const char* stat;
  double priceA;
  const char* members;  // separated by '|', in their order
};

// ELEC and RFT share sodium and potassium.
const DemoProfile kProfiles[] = {
    {"ELEC", "ELECTROLYTES (NA, K, CL)", "CHEM", "", 650, "NA|K|CL"},
    {"RFT", "RENAL FUNCTION TEST", "CHEM", "N", 900, "BUN|CREA|NA|K"},
    {"LFT", "LIVER FUNCTION TEST", "CHEM", "", 950, "SGPT|SGOT|ALB"},
    {"COAG", "COAGULATION PROFILE", "HE", "Y", 1100, "PT|APTT|PLT"},
};

struct DemoRequest {
  const char* number;
  const char* admission;
  const char* dept;
  const char* code;
  const char* description;
  double amount;
  bool processed;  // today, by the clock; else pending
};

// Priced as the catalogue prices them for class B, the class of 900105's room.
const DemoRequest kRequests[] = {
    {"RQ000151", "900105", "LB", "CBC", "COMPLETE BLOOD COUNT", 315, true},
    {"RQ000152", "900105", "XR", "CXAP", "CHEST AP (PORTABLE)", 495, true},
    {"RQ000153", "900105", "LB", "CREA", "CREATININE", 160, false},
    {"RQ000154", "900105", "US", "KUBU", "KUB ULTRASOUND", 990, false},
};

void demo(ado::Connection& conn) {
  const ExamTable* lab = ExamTableOf(QStringLiteral("LB"));
  for (const DemoProfile& p : kProfiles) {
    QStringList rates;
    for (int r = 0; r < lab->rates; ++r) rates << QStringLiteral("Rate") + QChar(u'A' + r);
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabexamID, Description, SectionCode, Status, "
                                "Common, stat, Isprocedure, Openquantity, MaxQty, %1) "
                                "VALUES (?, ?, ?, 'A', 'Y', ?, 0, 0, 1, %2)")
                     .arg(rates.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(lab->rates).chopped(2)),
                 QVariantList{Latin1(p.code), Latin1(p.description), Latin1(p.section), Latin1(p.stat)} +
                     RatesFrom(p.priceA, lab->rates));
    int sequence = 0;
    for (const QString& member : Latin1(p.members).split(QLatin1Char('|'))) {
      conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, LabexamID, Sequence) "
                                  "VALUES (?, ?, ?)"),
                   {Latin1(p.code), member, ++sequence});
    }
  }
  // A procedure whose quantity is not open: one per request, whatever its MaxQty.
  conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayexamID, Description, Status, Common, "
                              "Isprocedure, Openquantity, MaxQty, RateA, RateB, RateC, RateD, RateE, RateF) "
                              "VALUES ('FLUO', 'FLUOROSCOPY, PER 15 MINUTES', 'A', 'N', 1, 0, 4, ?, ?, ?, ?, ?, ?)"),
               RatesFrom(1200, 6));

  const QDateTime now = engine::Clock::now();
  // Processed within the last hour, but never before today's midnight.
  const QDateTime processedAt = std::max(now.addSecs(-3600), QDateTime(now.date(), QTime(0, 0)));
  for (const DemoRequest& q : kRequests) {
    const QVariant patient = HospitalNumberOf(conn, Latin1(q.admission));
    if (patient.isNull()) continue;
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                "PatientType, RevenueID, ItemID, Description, Quantity, Amount, RequestDate, UserID, "
                                "StationID, Stat, RecordStatus, ProcessDate, ProcessBy) "
                                "VALUES (?, ?, ?, 'I', ?, ?, ?, 1, ?, ?, '1001', 'RR', 'N', ?, ?, ?)"),
                 {Latin1(q.number), patient, Latin1(q.admission), Latin1(q.dept), Latin1(q.code),
                  Latin1(q.description), q.amount, engine::StoreDateTime(now.addSecs(-3 * 3600)),
                  q.processed ? QVariant(QStringLiteral("X")) : QVariant(),
                  q.processed ? QVariant(engine::StoreDateTime(processedAt)) : QVariant(),
                  q.processed ? QVariant(QStringLiteral("RMT L. CRUZ")) : QVariant()});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_CheckExamStatus", pendingExam},
    {"STATION", "sp_Nurse_Get_ProfileList", profileMembers},
    {"STATION", "Nurse_GetExamAmount", examAmount},
};

}  // namespace
}  // namespace topic_exam_ordering

Topic ExamOrderingTopic() { return TopicOf(topic_exam_ordering::kProcedures, topic_exam_ordering::demo); }

}  // namespace server

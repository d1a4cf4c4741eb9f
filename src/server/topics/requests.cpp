// The request lines that the station sends to the clinical departments and
// what became of them (pending, processed with results, revoked), the check
// and the revocation of one request, and the clinical departments'
// assessment lines of an admission.

#include <algorithm>
#include <optional>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_requests {
namespace {

// A station user's name as the lists show it; the stored ID when the user is unknown.
QString userName(const QString& column) {
  return QStringLiteral(
             "ifnull((SELECT U.LastName || ', ' || U.FirstName FROM STATION..tbNurseUsers U "
             "WHERE U.EmployeeID = %1), %1)")
      .arg(column);
}

// What revoking the request would credit of the charge its department wrote
// at its save (its ChargeSlip): the request's own amount and quantity, no
// more than the bill line still holds. The billing office, or any other
// credit of the line, may have given part or all of it back already; a
// revocation never credits it a second time. None when the request was not
// charged directly or nothing of its charge is left. A line the bill lacks is
// left for CreditBillLine to refuse.
std::optional<BillCredit> directChargeCredit(engine::ProcContext& c, const QString& number) {
  auto row = c.query(QStringLiteral("SELECT IDNum, RevenueID, ItemID, ifnull(Amount, 0), ifnull(Quantity, 0), "
                                    "ifnull(ChargeSlip, '') FROM STATION..tbNurseCommunicationFile "
                                    "WHERE Requestnum = ?"),
                     {number});
  if (!row || row->rowCount == 0) return std::nullopt;
  // Who credits it, when and why are the revocation's to give.
  BillCredit credit;
  credit.stay = row->at(0, 0).toString().trimmed();
  credit.slip = row->at(0, 5).toString().trimmed();
  credit.dept = row->at(0, 1).toString().trimmed();
  credit.item = row->at(0, 2).toString().trimmed();
  credit.amount = row->at(0, 3).toDouble();
  credit.quantity = row->at(0, 4).toDouble();
  if (credit.slip.isEmpty()) return std::nullopt;
  const BilledLine left = BillLineLeft(c, credit);
  if (!left.posted) return credit;
  if (left.Spent()) return std::nullopt;
  credit.amount = std::max(0.0, std::min(credit.amount, left.amount));
  credit.quantity = std::max(0.0, std::min(credit.quantity, left.quantity));
  return credit;
}

// One request by its number: where it was sent from and what became of it,
// its admission, and whether revoking it would write a credit on the
// admission's bill (CreditDue 1). No row when the number is unknown.
void checkRequest(engine::ProcContext& c) {
  const QString number = c.text(0).trimmed();
  const bool creditDue = directChargeCredit(c, number).has_value();
  c.returnQuery(QStringLiteral("SELECT R.Requestnum, R.StationID, ifnull(R.RecordStatus,'') AS RecordStatus, "
                               "CASE WHEN R.RevokeBy IS NULL THEN NULL ELSE %1 END AS RevokeBy, R.RevokeDate, "
                               "R.ProcessBy, R.ProcessDate, R.Description, R.IDNum, ? AS CreditDue "
                               "FROM STATION..tbNurseCommunicationFile R WHERE R.Requestnum = ?")
                    .arg(userName(QStringLiteral("R.RevokeBy"))),
                {creditDue ? 1 : 0, number});
}

// Revokes a pending request: status "R", the validated user, the server
// time and the reason as given. A request that is no longer pending (the
// department processed it, or it was revoked meanwhile) is refused, so a
// revocation never reports success for a request it did not change. A
// request whose department charged it directly at its save (its ChargeSlip)
// takes its charge back with it: the bill's credit of that line, as a posted
// charge's reversal writes it, so that the patient owes nothing for a request
// nobody will carry out; what was credited of it already is not credited
// again. A charge the bill no longer holds refuses the revocation, which then
// leaves nothing written. Whether the account is still open for the credit is
// the caller's to ask, inside the same transaction (CreditDue of the check).
void revokeRequest(engine::ProcContext& c) {
  const QString number = c.text(0).trimmed();
  const QString user = c.text(1).trimmed();
  if (number.isEmpty()) c.raise(QStringLiteral("No request number was given."));
  if (user.isEmpty()) c.raise(QStringLiteral("The user who revokes the request was not given."));
  auto row = c.query(QStringLiteral("SELECT ifnull(RecordStatus,'') FROM STATION..tbNurseCommunicationFile "
                                    "WHERE Requestnum = ?"),
                     {number});
  if (!row || row->rowCount == 0) c.raise(QStringLiteral("Request %1 does not exist.").arg(number));
  const QString status = row->at(0, 0).toString().trimmed().toUpper();
  if (status == QLatin1String("R")) c.raise(QStringLiteral("Request %1 has already been revoked.").arg(number));
  if (!status.isEmpty())
    c.raise(QStringLiteral("Request %1 has already been processed and cannot be revoked.").arg(number));
  const QDateTime now = engine::Clock::now();
  const QString reason = c.value(2).isNull() ? QString() : c.text(2);
  c.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R', RevokeBy = ?, "
                        "RevokeDate = ?, RevokeRemarks = ? WHERE Requestnum = ? AND ifnull(RecordStatus,'') = ''"),
         {user, engine::StoreDateTime(now), reason, number});
  std::optional<BillCredit> credit = directChargeCredit(c, number);
  if (!credit) return;
  credit->stay = RequireStay(c, credit->stay);
  credit->when = now;
  credit->user = user;
  credit->remarks = reason;
  CreditBillLine(c, *credit);
}

// The clinical departments' assessment lines of an admission (of one
// station when a second value is given), in the order entered. The
// fields fill the status lists' columns 1 to 12 by position: the line key,
// item code, department code, quantity, amount, assessment number,
// requesting doctor, description, date-time, user, status, remarks.
void clinicalAssessmentStatus(engine::ProcContext& c) {
  const QString station = c.text(1).trimmed();
  c.returnQuery(QStringLiteral("SELECT A.LineID AS [LINE #], A.ItemID AS [CODE], A.RevenueID AS [DEPT], "
                               "A.Quantity AS [QTY], A.Amount AS [AMOUNT], A.AssessNum AS [ASSESSMENT #], "
                               "A.DoctorName AS [REQUESTING DOCTOR], A.Description AS [ITEM DESCRIPTION], "
                               "A.AssessDate AS [DATE/TIME], %1 AS [ENTERED BY], "
                               "CASE WHEN ifnull(A.AssessmentStatus,'') = '' THEN 'Pending' "
                               "ELSE A.AssessmentStatus END AS [STATUS], A.Remarks AS [REMARKS] "
                               "FROM STATION..tbRRAssessment A "
                               "WHERE A.IDNum = ? AND A.Clinical = 1 AND (? = '' OR A.StationID = ?) "
                               "ORDER BY A.AssessDate, A.LineID")
                    .arg(userName(QStringLiteral("A.UserID"))),
                {c.text(0).trimmed(), station, station});
}

// The demo admissions' requests, one of each fate for several departments.
// Hours are counted back from now.
struct DemoRequest {
  const char* number;
  const char* admission;
  const char* dept;
  const char* code;
  const char* description;
  double amount;
  int requestedHoursAgo;
  const char* user;
  const char* station;
  const char* stat;
  const char* remarks;
  const char* status;  // "", "X" or "R"
  int actedHoursAgo;   // processed or revoked
  const char* actedBy;
  int resultHoursAgo;  // -1: no result yet
  const char* resultBy;
  const char* revokeReason;
};

// Priced as the catalogue prices the exams for the stay's rate class (the
// class of the room: A for 900101, B for 900102 and 900105).
const DemoRequest kDemoRequests[] = {
    {"RQ000101", "900101", "LB", "CBC", "COMPLETE BLOOD COUNT", 350, 30, "1001", "RR", "N", "Pre-operative", "X", 29,
     "RMT L. CRUZ", 27, "DR. M. SALAZAR", ""},
    {"RQ000102", "900101", "XR", "CXPA", "CHEST PA", 450, 28, "1001", "RR", "N", "", "X", 26, "RT J. DOMINGO", 20,
     "DR. R. VILLAR", ""},
    {"RQ000103", "900101", "HS", "ECG", "ECG 12 LEADS", 500, 10, "2001", "RR", "N", "", "X", 8, "T. BERNARDO", -1, "",
     ""},
    {"RQ000104", "900101", "LB", "PT", "PROTHROMBIN TIME", 420, 9, "1001", "RR", "N", "", "R", 8, "1001", -1, "",
     "Duplicate request"},
    {"RQ000105", "900101", "CT", "CTWA", "CT SCAN, WHOLE ABDOMEN", 8500, 7, "2001", "RR", "N", "", "R", 6, "2001", -1,
     "", "Doctor cancelled the order"},
    {"RQ000106", "900101", "LB", "K", "POTASSIUM", 250, 3, "1001", "RR", "Y", "Post-operative check", "", 0, "", -1, "",
     ""},
    {"RQ000107", "900101", "US", "WAB", "WHOLE ABDOMEN ULTRASOUND", 1800, 2, "1001", "RR", "N", "", "", 0, "", -1, "",
     ""},
    {"RQ000108", "900101", "XR", "ABSU", "ABDOMEN SUPINE AND UPRIGHT", 650, 1, "4001", "3F", "N",
     "Requested from the ward", "", 0, "", -1, "", ""},
    {"RQ000109", "900105", "LB", "UA", "URINALYSIS", 110, 5, "1001", "RR", "N", "", "", 0, "", -1, "", ""},
    {"RQ000110", "900105", "XR", "CXPA", "CHEST PA", 405, 6, "2001", "RR", "N", "", "X", 4, "RT J. DOMINGO", 2,
     "DR. R. VILLAR", ""},
    {"RQ000111", "900102", "LB", "FBS", "FASTING BLOOD SUGAR", 135, 50, "1001", "RR", "N", "", "X", 48, "RMT L. CRUZ",
     46, "DR. M. SALAZAR", ""},
};

struct DemoAssessment {
  const char* admission;
  const char* assessNum;
  const char* dept;
  const char* code;
  const char* description;
  double amount;
  int hoursAgo;
  const char* doctor;
  const char* remarks;
  const char* status;  // "", "Given", "REVOKED"
};

const DemoAssessment kDemoAssessments[] = {
    {"900101", "RR5001", "HS", "ECG", "ECG 12 LEADS", 500, 12, "DR. PEDRO REYES", "Pre-operative clearance", "Given"},
    {"900101", "RR5002", "PT", "CPT", "CHEST PHYSIOTHERAPY", 400, 4, "DR. PEDRO REYES", "Twice a day", ""},
    {"900101", "RR5002", "PA", "ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1200, 4, "DR. PEDRO REYES", "", "REVOKED"},
    {"900105", "RR5003", "HS", "ECG", "ECG 12 LEADS", 450, 3, "DR. ANA LIM", "", ""},
};

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  auto hoursAgo = [&now](int hours) { return engine::StoreDateTime(now.addSecs(-3600LL * hours)); };
  for (const DemoRequest& q : kDemoRequests) {
    const QString admission = Latin1(q.admission);
    const QVariant patient = HospitalNumberOf(conn, admission);
    if (patient.isNull()) continue;
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbNurseCommunicationFile WHERE Requestnum = ?"),
               {Latin1(q.number)}))
      continue;
    const QString status = Latin1(q.status);
    const bool processed = status == QLatin1String("X");
    const bool revoked = status == QLatin1String("R");
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                       "PatientType, RevenueID, ItemID, Description, Quantity, Amount, RequestDate, "
                       "DoctorID, DoctorName, UserID, Remarks, StationID, Stat, RecordStatus, ProcessDate, "
                       "ProcessBy, ResultDate, ResultBy, RevokeDate, RevokeBy, RevokeRemarks) "
                       "VALUES (?, ?, ?, 'I', ?, ?, ?, 1, ?, ?, 'D0002', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Latin1(q.number),
         patient,
         admission,
         Latin1(q.dept),
         Latin1(q.code),
         Latin1(q.description),
         q.amount,
         hoursAgo(q.requestedHoursAgo),
         Latin1(q.user),
         Latin1(q.remarks),
         Latin1(q.station),
         Latin1(q.stat),
         status.isEmpty() ? QVariant() : QVariant(status),
         processed ? QVariant(hoursAgo(q.actedHoursAgo)) : QVariant(),
         processed ? QVariant(Latin1(q.actedBy)) : QVariant(),
         q.resultHoursAgo < 0 ? QVariant() : QVariant(hoursAgo(q.resultHoursAgo)),
         q.resultHoursAgo < 0 ? QVariant() : QVariant(Latin1(q.resultBy)),
         revoked ? QVariant(hoursAgo(q.actedHoursAgo)) : QVariant(),
         revoked ? QVariant(Latin1(q.actedBy)) : QVariant(),
         revoked ? QVariant(Latin1(q.revokeReason)) : QVariant()});
  }
  for (const DemoAssessment& a : kDemoAssessments) {
    const QString admission = Latin1(a.admission);
    const QVariant patient = HospitalNumberOf(conn, admission);
    if (patient.isNull()) continue;
    const bool revoked = QString::fromLatin1(a.status) == QLatin1String("REVOKED");
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRAssessment (HospNum, IDNum, AssessDate, ItemID, "
                                "Description, Quantity, AssessNum, Amount, UserID, RevenueID, DoctorName, Remarks, "
                                "StationID, Clinical, AssessmentStatus, RevokeDate, RevokeBy, RevokeRemarks) "
                                "VALUES (?, ?, ?, ?, ?, 1, ?, ?, '1001', ?, ?, ?, 'RR', 1, ?, ?, ?, ?)"),
                 {patient, admission, hoursAgo(a.hoursAgo), Latin1(a.code), Latin1(a.description), Latin1(a.assessNum),
                  a.amount, Latin1(a.dept), Latin1(a.doctor), Latin1(a.remarks), Latin1(a.status),
                  revoked ? QVariant(hoursAgo(a.hoursAgo - 1)) : QVariant(),
                  revoked ? QVariant(QStringLiteral("2001")) : QVariant(),
                  revoked ? QVariant(QStringLiteral("Ordered by mistake")) : QVariant()});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Nurse_Check_Request", checkRequest},
    {"STATION", "sp_Nurse_Revoke_Request", revokeRequest},
    {"STATION", "sp_Nurse_Clinical_AssessmentStatus", clinicalAssessmentStatus},
};

}  // namespace
}  // namespace topic_requests

Topic RequestsTopic() { return TopicOf(topic_requests::kProcedures, topic_requests::demo); }

}  // namespace server

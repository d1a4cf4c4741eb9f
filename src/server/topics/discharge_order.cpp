// The discharge order the station sends to billing: its reading, its sending
// (status "F") and its revocation while billing has not printed the
// processing sheet, with the demo orders of the chart patients.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_discharge_order {
namespace {

// The states in which billing holds the order (the processing sheet printed
// "P" or forwarded "Y", or "R"): neither a new send nor a revocation may
// change it any more.
bool HeldByBilling(const QString& status) {
  const QString s = status.trimmed().toUpper();
  return s == QLatin1String("P") || s == QLatin1String("R") || s == QLatin1String("Y");
}

// The admission's discharge order, or no row.
void checkOrder(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT RECORDSTATUS AS RecordStatus, OrderedDate, BillUpTo, OperationDate, "
                               "Procedures, FinalDiagnosis, MedicalFees, Remarks, Noticedate "
                               "FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"),
                {c.text(0).trimmed()});
}

// The status of the admission's order; Null when there is none.
QVariant OrderStatus(engine::ProcContext& c, const QString& id) {
  const auto row = c.query(
      QStringLiteral("SELECT ifnull(RECORDSTATUS,'') FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id});
  return row->rowCount == 0 ? QVariant() : row->at(0, 0);
}

// 'admission','user','notice time','ordered','bill up to','operation',
// 'diagnosis','procedure','medical fees','remarks','status','patient',
// 'patient type','station': stores the admission's order, replacing the
// earlier one, unless billing holds it already or a request of the stay is
// still pending at a department. Without a procedure the patient had no
// operation: the operation date is not kept.
void sendOrder(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("No admission number was given for the discharge order."));
  RequireStay(c, id);
  if (HasPendingRequests(c, id))
    c.raise(QStringLiteral("Admission %1 still has requests pending at the departments; its discharge order cannot "
                           "be sent until they are processed or revoked.")
                .arg(id));
  const QVariant status = OrderStatus(c, id);
  if (!status.isNull() && HeldByBilling(status.toString()))
    c.raise(QStringLiteral("Billing has already processed the discharge order of admission %1 (status %2); it can "
                           "no longer be sent.")
                .arg(id, status.toString().trimmed()));
  const QString user = c.text(1).trimmed();
  const QDateTime noticed = DateTimeArg(c, 2, "notice time");
  const QDateTime ordered = DateTimeArg(c, 3, "ordered date");
  const QDateTime billUpTo = DateTimeArg(c, 4, "bill up to date");
  const QString procedure = c.text(7);
  const QVariant operation =
      procedure.trimmed().isEmpty() ? QVariant() : QVariant(engine::StoreDateTime(DateTimeArg(c, 5, "operation date")));
  const auto name =
      c.query(QStringLiteral("SELECT ifnull(LastName,'') || ', ' || ifnull(FirstName,'') FROM STATION..tbNurseUsers "
                             "WHERE EmployeeID = ?"),
              {user});
  const QVariant nurse = name->rowCount == 0 ? QVariant() : name->at(0, 0);
  const QVariantList order{c.text(10).trimmed(),
                           engine::StoreDateTime(noticed),
                           engine::StoreDateTime(ordered),
                           engine::StoreDateTime(billUpTo),
                           operation,
                           procedure,
                           c.text(6),
                           c.text(8),
                           c.text(9),
                           nurse,
                           c.text(11),
                           c.text(12).trimmed(),
                           c.text(13).trimmed(),
                           user};
  if (status.isNull()) {
    c.exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (RECORDSTATUS, Noticedate, OrderedDate, "
                          "BillUpTo, OperationDate, Procedures, FinalDiagnosis, MedicalFees, Remarks, DischargeNurse, "
                          "PatientName, PatientType, StationID, OrderedBy, IDNUM) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           QVariantList(order) << id);
  } else {
    c.exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = ?, Noticedate = ?, "
                          "OrderedDate = ?, BillUpTo = ?, OperationDate = ?, Procedures = ?, FinalDiagnosis = ?, "
                          "MedicalFees = ?, Remarks = ?, DischargeNurse = ?, PatientName = ?, PatientType = ?, "
                          "StationID = ?, OrderedBy = ? WHERE IDNUM = ?"),
           QVariantList(order) << id);
  }
}

// 'admission','user','reason': the station takes its order back before
// billing printed it. The order moves to billing's revocations with who,
// why and when, so the next opening finds none.
void revokeOrder(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QVariant status = OrderStatus(c, id);
  if (status.isNull()) c.raise(QStringLiteral("There is no discharge order of admission %1 to revoke.").arg(id));
  if (HeldByBilling(status.toString()))
    c.raise(QStringLiteral("Billing has already processed the discharge order of admission %1 (status %2); it can "
                           "no longer be revoked.")
                .arg(id, status.toString().trimmed()));
  c.exec(QStringLiteral("INSERT INTO BILLING..tbBillRevokedDischargeOrder (IDNUM, RECORDSTATUS, Noticedate, "
                        "OrderedDate, BillUpTo, OperationDate, Procedures, FinalDiagnosis, MedicalFees, Remarks, "
                        "OrderedBy, DischargeNurse, PatientName, PatientType, StationID, RevokedBy, RevokeReason, "
                        "RevokedOn) "
                        "SELECT IDNUM, RECORDSTATUS, Noticedate, OrderedDate, BillUpTo, OperationDate, Procedures, "
                        "FinalDiagnosis, MedicalFees, Remarks, OrderedBy, DischargeNurse, PatientName, PatientType, "
                        "StationID, ?, ?, ? FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"),
         {c.text(1).trimmed(), c.text(2), engine::StoreDateTime(engine::Clock::now()), id});
  c.exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id});
}

// --- Demo rows --------------------------------------------------------------------------

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  auto stamp = [](const QDateTime& t) { return QVariant(engine::StoreDateTime(t)); };

  // Orders in every state on generated patients of the recovery room: sent
  // with and without an operation, a billing state "R", one "Y" whose
  // processing sheet went to billing, and two patients billing has made
  // ready for discharge, one with a final diagnosis in his history. Each
  // patient was admitted before his operation and his order, and each bill
  // is good up to noon tomorrow.
  auto open = conn.Execute(
      QStringLiteral("SELECT P.IDNum, M.LastName || ', ' || M.FirstName AS Name FROM PATIENT_DATA..tbPatient P "
                     "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                     "INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                     "WHERE R.StationID = 'RR' AND P.DischargeDate IS NULL AND P.BillingDate IS NULL "
                     "AND P.IDNum NOT LIKE '9001%' AND P.AdmissionDate <= ? "
                     "AND NOT EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum) "
                     "ORDER BY P.AdmissionDate DESC, P.IDNum"),
      {engine::StoreDateTime(now.addSecs(-30 * 3600))});
  struct Order {
    const char* status;
    bool operation;
    const char* diagnosis;
    const char* fees;
    const char* remarks;
    const char* history;  // the final diagnosis kept in the history; null: none
  };
  const Order orders[] = {
      {"F", true, "ACUTE APPENDICITIS, S/P APPENDECTOMY", "DR. SANTOS                          5000.00",
       "Wound dressing daily.", nullptr},
      {"F", false, "GASTROENTERITIS", "", "For home medication.", nullptr},
      {"R", false, "PNEUMONIA", "DR. REYES                           3500.00", "", nullptr},
      {"Y", false, "UTERINE MYOMA", "", "Processing sheet forwarded.", nullptr},
      {"P", true, "CHOLECYSTITIS, S/P CHOLECYSTECTOMY", "DR. CRUZ                            12000.00",
       "May go home after lunch.", "CHOLECYSTITIS, S/P LAPAROSCOPIC CHOLECYSTECTOMY"},
      {"P", false, "URINARY TRACT INFECTION", "", "", ""},
  };
  for (const Order& o : orders) {
    if (open->Eof()) break;
    const QString id = open->value(QStringLiteral("IDNum")).toString();
    const QString name = open->value(QStringLiteral("Name")).toString();
    open->MoveNext();
    const QDateTime ordered = now.addSecs(-5 * 3600);
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                       "BillUpTo, OperationDate, Procedures, FinalDiagnosis, MedicalFees, Remarks, DischargeNurse, "
                       "PatientName, PatientType, StationID, OrderedBy) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'NAVARRO, CLARISSA', ?, 'I', 'RR', '1001')"),
        {id, Latin1(o.status), stamp(ordered.addSecs(300)), stamp(ordered),
         stamp(QDateTime(now.date().addDays(1), QTime(12, 0))), o.operation ? stamp(now.addDays(-1)) : QVariant(),
         o.operation ? QVariant(QStringLiteral("EXPLORATORY LAPAROTOMY")) : QVariant(QString()), Latin1(o.diagnosis),
         Latin1(o.fees), Latin1(o.remarks), name});
    if (o.history) {
      conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = ? WHERE IDNum = ?"),
                   {Latin1(o.history), id});
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_CheckDcrNotice", checkOrder},
    {"STATION", "Nurse_SendDcrNotice", sendOrder},
    {"BILLING", "sp_Billing_RevokeHBPS", revokeOrder},
};

}  // namespace
}  // namespace topic_discharge_order

Topic DischargeOrderTopic() { return TopicOf(topic_discharge_order::kProcedures, topic_discharge_order::demo); }

}  // namespace server

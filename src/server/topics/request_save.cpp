// What the chart's save of its order basket asks of the server: one request
// line per exam with a new request number, the user's STAT laboratory and
// department-charging work rows, the supervisor's bypass audit line, the
// direct charges of the requests just saved (laboratory, x-ray, ultrasound,
// CT, heart station), the room-move test, and the laboratory request form's
// rows. Demo rows: none (the counters start themselves).

#include <algorithm>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_request_save {
namespace {

// The next number of a counter of tbNurse_RequestCounter; the counter starts
// at 1 the first time it is drawn.
qlonglong nextNumber(engine::ProcContext& c, const QString& counter) {
  if (c.exec(QStringLiteral("UPDATE STATION..tbNurse_RequestCounter SET LastNumber = LastNumber + 1 "
                            "WHERE CounterID = ?"),
             {counter}) == 0)
    c.exec(QStringLiteral("INSERT INTO STATION..tbNurse_RequestCounter (CounterID, LastNumber) VALUES (?, 1)"),
           {counter});
  auto rows = c.query(QStringLiteral("SELECT LastNumber FROM STATION..tbNurse_RequestCounter WHERE CounterID = ?"),
                      {counter});
  return rows->at(0, 0).toLongLong();
}

QVariant textOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}

// A date column that holds a date: the server's zero date (1/1/1900) holds none.
bool holdsDate(const QVariant& v) {
  if (v.isNull()) return false;
  const QDateTime t = v.toDateTime();
  if (t.isValid()) return t.date().year() > 1900;
  const QString text = v.toString().trimmed();
  return !text.isEmpty() && !text.startsWith(QLatin1String("1900-01-01"));
}

// What the station's windows refuse before they write a request, asked again
// here so that no other program can add one: the stay billed, the
// department of the request having cleared the patient, and (where the
// hospital forbids requests after it) a final discharge order sent. One
// statement, as it runs for every line.
void requireRequestsOpen(engine::ProcContext& c, const QString& id, const QString& dept) {
  auto state = c.query(
      QStringLiteral("SELECT (SELECT BillingDate FROM %1 WHERE IDNum = ?) AS BillingDate, "
                     "(SELECT ClearDate FROM STATION..tbNurseDepartmentClearance WHERE IDNum = ? AND DeptCode = ?) "
                     "AS ClearDate, "
                     "(SELECT count(*) FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = ? AND N.RECORDSTATUS "
                     "IN ('F', 'P') AND EXISTS (SELECT 1 FROM STATION..tbNursing_Settings S WHERE "
                     "ifnull(S.NoRequestingAfterFinalNotice, 0) <> 0)) AS FinalNotice")
          .arg(StayTable(id)),
      {id, id, dept, id});
  if (holdsDate(state->at(0, 0)))
    c.raise(QStringLiteral("The account of admission %1 is closed: no request can be added.").arg(id));
  if (holdsDate(state->at(0, 1)))
    c.raise(QStringLiteral("Department %1 has cleared admission %2: no request can be added.").arg(dept, id));
  if (state->at(0, 2).toInt() > 0)
    c.raise(QStringLiteral("A final discharge order was sent for admission %1: no request can be added.").arg(id));
}

// One request line, pending (empty status) under a new number, and the
// user's charging work row for it. Two forms: the chart's 25 values (code,
// amount, quantity, a blank, section, time, department, doctor, a blank,
// user, remarks, description, station, STAT, "0", specimen, transplant,
// dialysis, AM pick-up, doctor's name, portable, reason after the hospital
// and admission numbers and the patient type), and the medicine and supply
// requests' 23 (a dosage in place of the blank and no section, no AM
// pick-up, portable or reason). Refused on a stay closed to requests.
void appendNurseLogBook(engine::ProcContext& c) {
  const bool chart = c.args.size() >= 25;
  const QString id = RequireStay(c, c.text(1).trimmed());
  const QDateTime when = DateTimeArg(c, 8, "request time");
  const QString user = c.text(12).trimmed();
  const QString dept = c.text(9).trimmed().toUpper();
  requireRequestsOpen(c, id, dept);
  const QString item = c.text(3).trimmed();
  const QString description = c.text(14).trimmed();
  const double quantity = c.real(5);
  const double amount = c.money(4);
  const QString number = QStringLiteral("NR%1").arg(nextNumber(c, QStringLiteral("REQUEST")), 8, 10, QLatin1Char('0'));
  const QString stored = engine::StoreDateTime(when);
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, PatientType, "
                        "RevenueID, ItemID, Description, Quantity, Amount, Dosage, SectionID, RequestDate, DoctorID, "
                        "DoctorName, UserID, Remarks, StationID, Stat, SpecimenID, TransplantID, DialysisID, AMPickUp, "
                        "Portable, Reason, RecordStatus) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"),
         {number,
          textOrNull(c.text(0)),
          id,
          textOrNull(c.text(2)),
          dept,
          item,
          description,
          quantity,
          amount,
          textOrNull(c.text(6)),
          chart ? textOrNull(c.text(7)) : QVariant(),
          stored,
          textOrNull(c.text(10)),
          textOrNull(c.text(22)),
          user,
          textOrNull(c.text(13)),
          textOrNull(c.text(15)),
          textOrNull(c.text(16)),
          chart ? textOrNull(c.text(18)) : QVariant(),
          chart ? textOrNull(c.text(19)) : QVariant(),
          chart ? textOrNull(c.text(20)) : QVariant(),
          chart ? c.flag(21) : false,
          chart ? c.flag(23) : false,
          chart ? textOrNull(c.text(24)) : QVariant()});
  // The lines of one save (same admission, department, user and time) share
  // one transaction number of their own; a medicine line keeps its generic flag.
  auto same = c.query(QStringLiteral("SELECT TOP 1 TransNum FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                                     "AND RevenueID = ? AND UserID = ? AND RequestDate = ? AND TransNum IS NOT NULL"),
                      {id, dept, user, stored});
  const QString transaction =
      same->rowCount ? same->at(0, 0).toString()
                     : QStringLiteral("T%1").arg(nextNumber(c, QStringLiteral("TRANSACTION")), 8, 10, QLatin1Char('0'));
  c.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET TransNum = ?, GenericFlag = ? WHERE Requestnum = ?"),
         {transaction, chart ? QVariant() : textOrNull(c.text(17)), number});
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurse_DepartmentCharging (UserID, IDNum, RevenueID, ItemID, "
                        "Description, Quantity, Amount, Requestnum, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {user, id, dept, item, description, quantity, amount, number, stored});
}

// The STAT record of a laboratory exam the user just requested: code,
// specimen, section, user, STAT mark, station, time. It belongs to the
// user's newest laboratory request line of that exam that has no record yet.
void saveStatRequest(engine::ProcContext& c) {
  const QString user = c.text(3).trimmed();
  const QString exam = c.text(0).trimmed();
  auto line = c.query(QStringLiteral("SELECT TOP 1 D.Requestnum, D.IDNum FROM STATION..tbNurse_DepartmentCharging D "
                                     "WHERE D.UserID = ? AND D.RevenueID = 'LB' AND D.ItemID = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM STATION..tbNurse_StatRequest S WHERE S.Requestnum = D.Requestnum) "
                                     "ORDER BY D.Requestnum DESC"),
                      {user, exam});
  if (line->rowCount == 0) c.raise(QStringLiteral("No laboratory request of %1 was written for %2.").arg(exam, user));
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurse_StatRequest (UserID, ExamID, SpecimenID, SectionID, Stat, "
                        "StationID, TransDate, IDNum, Requestnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {user, exam, textOrNull(c.text(1)), textOrNull(c.text(2)), c.text(4).trimmed(), textOrNull(c.text(5)),
          engine::StoreDateTime(DateTimeArg(c, 6, "request time")), line->at(0, 1), line->at(0, 0)});
}

// A credit (a negative amount or quantity) under one of the stay's charge
// slips gives back no more of an item than the slip charged of it, less what
// came back from it on a return and what earlier credits under the slip gave
// back: a line revoked at two stations at once is credited once. A reference
// the stay has no charges under (a request or credit memo number) is no
// slip, and is left as it is.
void refuseCreditBeyondSlip(engine::ProcContext& c, const QString& stay, const QString& slip, const QString& item,
                            double amount, double quantity) {
  if ((amount >= 0 && quantity >= 0) || stay.isEmpty() || slip.isEmpty()) return;
  const QString charges = QStringLiteral(
                              "SELECT ItemID AS Item, Amount, Quantity FROM %1 "
                              "WHERE IDNum = ? AND RefNum = ? AND ifnull(TransType, '') = '' "
                              "UNION ALL SELECT ItemId, Amount, Quantity FROM INVENTORY..tbInvStockcard "
                              "WHERE IDNum = ? AND Refnum = ? AND ifnull(TransType, '') = ''")
                              .arg(BillTable(stay));
  const auto charged = c.query(QStringLiteral("SELECT count(*), ifnull(sum(CASE WHEN Item = ? THEN Amount END), 0), "
                                              "ifnull(sum(CASE WHEN Item = ? THEN Quantity END), 0) FROM (") +
                                   charges + QLatin1Char(')'),
                               {item, item, stay, slip, stay, slip});
  if (charged->at(0, 0).toLongLong() == 0) return;
  const auto credited = c.query(
      QStringLiteral("SELECT ifnull(-sum(min(ifnull(Amount, 0), 0)), 0), ifnull(-sum(min(ifnull(Quantity, 0), 0)), 0) "
                     "FROM (SELECT Amount, Quantity FROM BILLING..tbBillAdjustInfo "
                     "WHERE IDNum = ? AND Refnum = ? AND ItemID = ? "
                     "UNION ALL SELECT Amount, Quantity FROM INVENTORY..tbInvStockcard "
                     "WHERE IDNum = ? AND Refnum = ? AND ItemId = ? AND TransType = 'C')"),
      {stay, slip, item, stay, slip, item});
  const double amountLeft = charged->at(0, 1).toDouble() - credited->at(0, 0).toDouble();
  const double quantityLeft = charged->at(0, 2).toDouble() - credited->at(0, 1).toDouble();
  if (-std::min(amount, 0.0) > amountLeft + 0.005 || -std::min(quantity, 0.0) > quantityLeft + 1e-9)
    c.raise(QStringLiteral("Item %1 on charge slip %2: only %3 (%4 of the quantity) remain to be credited.")
                .arg(item, slip, QString::number(std::max(amountLeft, 0.0), 'f', 2),
                     QString::number(std::max(quantityLeft, 0.0), 'g', 12)));
}

// An adjustment audit line: admission, department, item, amount, supervisor,
// quantity, reference, remarks, stamped with the server's time.
void appendBillAdjustInfo(engine::ProcContext& c) {
  refuseCreditBeyondSlip(c, c.text(0).trimmed(), c.text(6).trimmed(), c.text(2).trimmed(), c.money(3), c.real(5));
  c.exec(QStringLiteral("INSERT INTO BILLING..tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, SupervisorID, "
                        "Quantity, Refnum, Remarks, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(), c.money(3), c.text(4).trimmed(), c.real(5),
          c.text(6).trimmed(), c.text(7), engine::StoreDateTime(engine::Clock::now())});
}

// Admission, user, request number, flag. Without the flag: REQUESTNUM, the
// first of the laboratory requests the user just wrote for the admission.
// With "X": ReferenceNum, the reference the laboratory charge of that
// request was billed under (empty while not charged).
void requestNumReferenceNum(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString user = c.text(1).trimmed();
  if (c.text(3).trimmed().compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) {
    c.returnQuery(QStringLiteral("SELECT Requestnum AS REQUESTNUM, ifnull(RefNum, '') AS ReferenceNum "
                                 "FROM STATION..tbNurse_DepartmentCharging "
                                 "WHERE UserID = ? AND IDNum = ? AND Requestnum = ?"),
                  {user, id, c.text(2).trimmed()});
    return;
  }
  c.returnQuery(QStringLiteral("SELECT TOP 1 Requestnum AS REQUESTNUM, ifnull(RefNum, '') AS ReferenceNum "
                               "FROM STATION..tbNurse_DepartmentCharging "
                               "WHERE UserID = ? AND IDNum = ? AND RevenueID = 'LB' ORDER BY Requestnum"),
                {user, id});
}

// Time, station: the request lines of that save for the ward's print.
void printToWard(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT C.Requestnum, C.IDNum, C.RevenueID, C.ItemID, C.Description, C.Stat "
                               "FROM STATION..tbNurse_DepartmentCharging D "
                               "INNER JOIN STATION..tbNurseCommunicationFile C ON C.Requestnum = D.Requestnum "
                               "WHERE D.TransDate = ? AND C.StationID = ? ORDER BY C.Requestnum"),
                {engine::StoreDateTime(DateTimeArg(c, 0, "request time")), c.text(1).trimmed()});
}

// Bills the department's request lines of the admission just saved that are
// still pending and not yet charged (the user's own when a user is given),
// all under one new reference, and marks their work rows with it.
void chargeDepartment(engine::ProcContext& c, const QString& dept, const QString& id, const QString& user) {
  const QString stay = RequireStay(c, id);
  QString where = QStringLiteral("D.IDNum = ? AND D.RevenueID = ? AND D.RefNum IS NULL AND EXISTS (SELECT 1 FROM "
                                 "STATION..tbNurseCommunicationFile C WHERE C.Requestnum = D.Requestnum AND "
                                 "ifnull(C.RecordStatus, '') = '')");
  QVariantList values{stay, dept};
  if (!user.isEmpty()) {
    where += QStringLiteral(" AND D.UserID = ?");
    values << user;
  }
  auto lines = c.query(QStringLiteral("SELECT D.Requestnum, D.ItemID, D.Description, D.Quantity, D.Amount, D.UserID "
                                      "FROM STATION..tbNurse_DepartmentCharging D WHERE ") +
                           where + QStringLiteral(" ORDER BY D.Requestnum"),
                       values);
  if (lines->rowCount == 0) return;
  const QString reference =
      QStringLiteral("DC%1").arg(nextNumber(c, QStringLiteral("DIRECTCHARGE")), 8, 10, QLatin1Char('0'));
  const QString now = engine::StoreDateTime(engine::Clock::now());
  for (int r = 0; r < lines->rowCount; ++r) {
    c.exec(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                          "TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(BillTable(stay)),
           {stay, reference, dept, lines->at(r, 1), lines->at(r, 2), lines->at(r, 3), lines->at(r, 4), now,
            lines->at(r, 5)});
    c.exec(QStringLiteral("UPDATE STATION..tbNurse_DepartmentCharging SET RefNum = ? WHERE Requestnum = ?"),
           {reference, lines->at(r, 0)});
    c.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET ChargeSlip = ? WHERE Requestnum = ?"),
           {reference, lines->at(r, 0)});
  }
}

void labCharging(engine::ProcContext& c) { chargeDepartment(c, QStringLiteral("LB"), c.text(0).trimmed(), {}); }
template <const char* Dept>
void departmentCharging(engine::ProcContext& c) {
  chargeDepartment(c, QString::fromLatin1(Dept), c.text(0).trimmed(), c.text(1).trimmed());
}
constexpr char kXR[] = "XR";
constexpr char kUS[] = "US";
constexpr char kCT[] = "CT";
constexpr char kHS[] = "HS";

// Admission, hospital number, room as the chart shows them: a row (the
// admission's room and its station) only when the admission is in another room.
void checkPatientRoom(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT P.RoomID, ifnull(R.StationID, '') AS StationID FROM PATIENT_DATA..tbPatient P "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                               "WHERE P.IDNum = ? AND ifnull(P.RoomID, '') <> '' AND P.RoomID <> ?"),
                {c.text(0).trimmed(), c.text(2).trimmed()});
}

// Admission, user, reference: the laboratory requests the user's last save
// wrote for the admission (its STAT work rows), only those charged under the
// reference when one is given.
void labStatRequests(engine::ProcContext& c) {
  const QString reference = c.text(2).trimmed();
  c.returnQuery(QStringLiteral("SELECT S.SectionID, S.Stat, S.ExamID, S.SpecimenID, S.Requestnum AS REQUESTNUM "
                               "FROM STATION..tbNurse_StatRequest S "
                               "LEFT OUTER JOIN STATION..tbNurse_DepartmentCharging D ON D.Requestnum = S.Requestnum "
                               "WHERE S.UserID = ? AND S.IDNum = ? AND (? = '' OR D.RefNum = ?) "
                               "ORDER BY S.Requestnum"),
                {c.text(1).trimmed(), c.text(0).trimmed(), reference, reference});
}

void cleanUpRequestForm(engine::ProcContext& c) {
  c.exec(QStringLiteral("DELETE FROM LABORATORY..tbLabRequestForm WHERE UserID = ?"), {c.text(0).trimmed()});
}

// Source, exam, specimen, user, section, nurse, STAT mark, account, request
// number, doctor, time, encoder.
void saveRequestForm(engine::ProcContext& c) {
  c.exec(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (Source, ExamID, SpecimenID, UserID, SectionID, "
                        "NurseID, Stat, AccountNum, Requestnum, DoctorID, RequestDate, EncodedBy) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), c.text(4).trimmed(),
          c.text(5).trimmed(), c.text(6).trimmed(), c.text(7).trimmed(), c.text(8).trimmed(), c.text(9).trimmed(),
          engine::StoreDateTime(DateTimeArg(c, 10, "request time")), c.text(11).trimmed()});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_AppendNurseLogBook", appendNurseLogBook},
    {"STATION", "sp_Nurse_SaveStatRequest", saveStatRequest},
    {"STATION", "sp_Nurse_Append_tbBillAdjustInfo", appendBillAdjustInfo},
    {"STATION", "sp_Nurse_Get_RequestNum_ReferenceNum", requestNumReferenceNum},
    {"STATION", "spNurse_PrintToWard", printToWard},
    {"LABORATORY", "Lab_NurseCharging2", labCharging},
    {"STATION", "sp_Nurse_Save_XRCharging", departmentCharging<kXR>},
    {"STATION", "sp_Nurse_Save_USCharging", departmentCharging<kUS>},
    {"STATION", "sp_Nurse_Save_CTCharging", departmentCharging<kCT>},
    {"STATION", "sp_Nurse_Save_HSCharging", departmentCharging<kHS>},
    {"STATION", "Nurse_CheckPatientRoom", checkPatientRoom},
    {"STATION", "sp_Nurse__GetLabStatRequest_RequestNumber", labStatRequests},
    {"LABORATORY", "Lab_CleanUp_tbLabRequestForm", cleanUpRequestForm},
    {"LABORATORY", "Lab_SaveRequestForm", saveRequestForm},
};

}  // namespace
}  // namespace topic_request_save

Topic RequestSaveTopic() { return TopicOf(topic_request_save::kProcedures, nullptr); }

}  // namespace server

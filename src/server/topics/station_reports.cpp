// The data of the station's own reports on the main window's report menu: the
// room-day audit of the patients who lay in the station's rooms during a period,
// and the day-by-day census of a period. Both read the admissions as they
// stand; a patient counts for the room his admission names now.
//
// Also the data of the chart's reports list: the station's requests of a
// period, an admission's processed requests, the pending requests of one
// station or all, and the medicines and supplies posted to an admission.

#include <QLocale>
#include <algorithm>
#include <vector>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_station_reports {
namespace {

// One admission that lay in a room of the station at some time of the period.
struct Stay {
  QString id;
  QString hospNum;
  QString patient;
  QString roomId;
  QString roomClass;
  double roomRate = 0;
  QDateTime admitted;
  QDateTime discharged;  // invalid: still admitted
  QDateTime billed;
  QString doctor;
};

struct Period {
  QDate from;
  QDate to;  // inclusive
};

// The period of a report call: two dates, the station. A missing or unreadable
// date is refused rather than read as an open end.
Period periodOf(engine::ProcContext& c) {
  bool okFrom = false;
  bool okTo = false;
  const QDateTime from = engine::ParseServerDateTime(c.text(0).trimmed(), &okFrom);
  const QDateTime to = engine::ParseServerDateTime(c.text(1).trimmed(), &okTo);
  if (!okFrom || !from.isValid() || !okTo || !to.isValid())
    c.raise(QStringLiteral("The report period needs two dates (from '%1' to '%2').").arg(c.text(0), c.text(1)));
  return Period{from.date(), to.date()};
}

std::vector<Stay> staysOf(engine::ProcContext& c, const QString& station, const Period& p) {
  std::vector<Stay> out;
  if (p.from > p.to) return out;
  const auto rows = c.query(
      QStringLiteral("SELECT P.IDNum, P.HospNum, P.AdmissionDate, P.DischargeDate, P.BillingDate, P.RoomID, "
                     "R.RoomRate, C.Description AS RoomClass, M.LastName, M.FirstName, M.MiddleName, "
                     "D.LastName AS DrLast, D.FirstName AS DrFirst, D.MiddleName AS DrMiddle "
                     "FROM PATIENT_DATA..tbPatient P "
                     "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoRoomClass C ON C.RoomClassID = R.RoomClassID "
                     "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                     "WHERE R.StationID = ? AND P.AdmissionDate < ? "
                     "AND (P.DischargeDate IS NULL OR P.DischargeDate >= ?) "
                     "ORDER BY P.RoomID, P.AdmissionDate, P.IDNum"),
      {station, engine::StoreDateTime(p.to.addDays(1).startOfDay()), engine::StoreDateTime(p.from.startOfDay())});
  for (int r = 0; r < rows->rowCount; ++r) {
    Stay s;
    s.id = rows->at(r, 0).toString();
    s.hospNum = rows->at(r, 1).toString();
    s.admitted = rows->at(r, 2).toDateTime();
    s.discharged = rows->at(r, 3).isNull() ? QDateTime() : rows->at(r, 3).toDateTime();
    s.billed = rows->at(r, 4).isNull() ? QDateTime() : rows->at(r, 4).toDateTime();
    s.roomId = rows->at(r, 5).toString();
    s.roomRate = rows->at(r, 6).toDouble();
    s.roomClass = rows->at(r, 7).toString();
    s.patient = PersonName(rows->at(r, 8), rows->at(r, 9), rows->at(r, 10));
    if (!rows->at(r, 11).isNull())
      s.doctor = QStringLiteral("DR. ") + PersonName(rows->at(r, 11), rows->at(r, 12), rows->at(r, 13));
    if (!s.admitted.isValid()) continue;  // an admission without a date cannot be placed in the period
    out.push_back(s);
  }
  return out;
}

// A room day is charged for every date from the admission up to the day before
// the discharge; a stay that begins and ends on one date is one day.
bool chargedOn(const Stay& s, const QDate& d) {
  const QDate in = s.admitted.date();
  if (d < in) return false;
  if (!s.discharged.isValid()) return true;
  const QDate out = s.discharged.date();
  return d < out || (d == in && out == in);
}

bool inHouseAtEndOf(const Stay& s, const QDate& d) {
  return s.admitted.date() <= d && (!s.discharged.isValid() || s.discharged.date() > d);
}

// STATION..Nurse_AuditReport 'from', 'to', 'station': one row per admission
// that lay in a room of the station during the period, by room, with the
// room days of the period and what they come to at the room's rate.
void auditReport(engine::ProcContext& c) {
  const Period p = periodOf(c);
  const QString station = c.text(2).trimmed();
  auto rs = NewRows(
      {QStringLiteral("RoomID"), QStringLiteral("RoomClass"), QStringLiteral("RoomRate"), QStringLiteral("IDNum"),
       QStringLiteral("HospNum"), QStringLiteral("PatientName"), QStringLiteral("AdmissionDate"),
       QStringLiteral("DischargeDate"), QStringLiteral("Doctor"), QStringLiteral("Status"), QStringLiteral("Days"),
       QStringLiteral("RoomCharges")},
      {ado::adVarChar, ado::adVarChar, ado::adCurrency, ado::adVarChar, ado::adVarChar, ado::adVarChar,
       ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar, ado::adInteger, ado::adCurrency});
  for (const Stay& s : staysOf(c, station, p)) {
    qlonglong days = 0;
    for (QDate d = std::max(p.from, s.admitted.date()); d <= p.to; d = d.addDays(1)) {
      if (s.discharged.isValid() && d > s.discharged.date()) break;
      if (chargedOn(s, d)) ++days;
    }
    const QString status = s.discharged.isValid() ? QStringLiteral("DISCHARGED")
                           : s.billed.isValid()   ? QStringLiteral("BILLED")
                                                  : QStringLiteral("ADMITTED");
    AddRow(*rs, {s.roomId, s.roomClass, s.roomRate, s.id, s.hospNum, s.patient, s.admitted,
                 s.discharged.isValid() ? QVariant(s.discharged) : QVariant(), s.doctor, status, days,
                 double(days) * s.roomRate});
  }
  c.returnRows(rs);
}

// STATION..Nurse_MonthlyReport 'from', 'to', 'station': one row per date of
// the period with the patients in the station's rooms at its start, those
// admitted and discharged on it, those left at its end and the room days it
// counts; the month of each date for grouping.
void monthlyReport(engine::ProcContext& c) {
  const Period p = periodOf(c);
  const QString station = c.text(2).trimmed();
  auto rs = NewRows({QStringLiteral("Month"), QStringLiteral("MonthName"), QStringLiteral("Day"),
                     QStringLiteral("Weekday"), QStringLiteral("StartCensus"), QStringLiteral("Admissions"),
                     QStringLiteral("Discharges"), QStringLiteral("EndCensus"), QStringLiteral("PatientDays")},
                    {ado::adVarChar, ado::adVarChar, ado::adDate, ado::adVarChar, ado::adInteger, ado::adInteger,
                     ado::adInteger, ado::adInteger, ado::adInteger});
  const std::vector<Stay> stays = staysOf(c, station, p);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  for (QDate d = p.from; d.isValid() && d <= p.to; d = d.addDays(1)) {
    qlonglong start = 0, admitted = 0, discharged = 0, end = 0, days = 0;
    for (const Stay& s : stays) {
      if (inHouseAtEndOf(s, d.addDays(-1))) ++start;
      if (s.admitted.date() == d) ++admitted;
      if (s.discharged.isValid() && s.discharged.date() == d) ++discharged;
      if (inHouseAtEndOf(s, d)) ++end;
      if (chargedOn(s, d)) ++days;
    }
    AddRow(*rs, {d.toString(QStringLiteral("yyyy-MM")), english.toString(d, QStringLiteral("MMMM yyyy")).toUpper(), d,
                 english.toString(d, QStringLiteral("ddd")), start, admitted, discharged, end, days});
  }
  c.returnRows(rs);
}

// --- The chart's reports list --------------------------------------------------------

// What became of a request line so far.
QString requestState(const QVariant& recordStatus, const QVariant& resultDate) {
  const QString s = recordStatus.toString().trimmed().toUpper();
  if (s == QLatin1String("R")) return QStringLiteral("REVOKED");
  if (s == QLatin1String("X")) return resultDate.isNull() ? QStringLiteral("PROCESSED") : QStringLiteral("RESULTED");
  return QStringLiteral("PENDING");
}

// The request lines `where` picks (over F, the request line, and S, its
// admission), one row each with its station, patient, department, the nurse
// who sent it by name and what became of it, ordered by `order`.
void returnRequestLines(engine::ProcContext& c, const QString& where, const QVariantList& values, const QString& order) {
  const auto rows = c.query(
      QStringLiteral("SELECT F.StationID, ifnull(ST.Description, F.StationID), F.IDNum, F.HospNum, M.LastName, "
                     "M.FirstName, M.MiddleName, S.RoomID, F.RevenueID, ifnull(RC.ItemName, F.RevenueID), "
                     "F.Requestnum, F.RequestDate, F.ItemID, F.Description, F.Quantity, U.LastName, U.FirstName, "
                     "U.MiddleName, F.UserID, F.RecordStatus, F.ProcessDate, F.ProcessBy, F.ResultDate, F.ResultBy, "
                     "ifnull(nullif(F.RevokeRemarks, ''), F.Remarks), F.Stat "
                     "FROM STATION..tbNurseCommunicationFile F "
                     "LEFT OUTER JOIN PATIENT_DATA..tbPatient S ON S.IDNum = F.IDNum "
                     "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = F.HospNum "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoStation ST ON ST.StationID = F.StationID "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode RC ON RC.revenueid = F.RevenueID "
                     "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = F.UserID WHERE ") +
          where + QStringLiteral(" ORDER BY ") + order,
      values);
  auto rs = NewRows(
      {QStringLiteral("StationID"), QStringLiteral("Station"), QStringLiteral("IDNum"), QStringLiteral("HospNum"),
       QStringLiteral("PatientName"), QStringLiteral("RoomID"), QStringLiteral("RevenueID"),
       QStringLiteral("Department"), QStringLiteral("RequestNum"), QStringLiteral("RequestDate"),
       QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Quantity"),
       QStringLiteral("RequestedBy"), QStringLiteral("Status"), QStringLiteral("ProcessDate"),
       QStringLiteral("ProcessBy"), QStringLiteral("ResultDate"), QStringLiteral("ResultBy"),
       QStringLiteral("Remarks"), QStringLiteral("Priority"), QStringLiteral("Patient")},
      {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar,
       ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar,
       ado::adDouble, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adVarChar, ado::adDBTimeStamp,
       ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar});
  for (int r = 0; r < rows->rowCount; ++r) {
    auto v = [&](int col) { return rows->at(r, col); };
    QString patient = PersonName(v(4), v(5), v(6));
    if (patient.isEmpty()) patient = v(3).toString();
    QString nurse = PersonName(v(15), v(16), v(17));
    if (nurse.isEmpty()) nurse = v(18).toString();
    const bool stat = v(25).toString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    AddRow(*rs, {v(0), v(1), v(2), v(3), patient, v(7), v(8), v(9), v(10), v(11), v(12), v(13), v(14), nurse,
                 requestState(v(19), v(22)), v(20), v(21), v(22), v(23), v(24),
                 stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
                 patient + QStringLiteral(" (") + v(2).toString() + QLatin1Char(')')});
  }
  c.returnRows(rs);
}

// STATION..Nurse_StationRequestsReport 'from','to','station': every request
// the station sent during the period, by patient, in the order sent.
void stationRequests(engine::ProcContext& c) {
  const Period p = periodOf(c);
  returnRequestLines(c, QStringLiteral("F.StationID = ? AND F.RequestDate >= ? AND F.RequestDate < ?"),
                     {StationArg(c, 2), StartOf(p.from), StartOf(p.to.addDays(1))},
                     QStringLiteral("5, 6, 7, F.IDNum, F.RequestDate, F.Requestnum"));
}

// STATION..Nurse_ProcessedRequestsReport 'admission','station': the
// admission's requests from the station that their department has processed,
// by department, in the order processed.
void processedRequests(engine::ProcContext& c) {
  returnRequestLines(c, QStringLiteral("F.IDNum = ? AND F.StationID = ? AND ifnull(F.RecordStatus, '') = 'X'"),
                     {RequireStay(c, c.text(0).trimmed()), StationArg(c, 1)},
                     QStringLiteral("10, F.ProcessDate, F.Requestnum"));
}

// STATION..Nurse_PendingRequestsReport 'station': the requests no department
// has acted on yet, of one station or, for an empty station, of all, by
// station and patient, oldest first.
void pendingRequests(engine::ProcContext& c) {
  const QString station = c.text(0).trimmed();
  returnRequestLines(c, QStringLiteral("ifnull(F.RecordStatus, '') = '' AND (? = '' OR F.StationID = ?)"),
                     {station, station}, QStringLiteral("2, 5, 6, 7, F.IDNum, F.RequestDate, F.Requestnum"));
}

// STATION..Nurse_PostedItemsReport 'admission','location',showAmount: the
// admission's stock card lines at the location ("20" medicines, "21"
// supplies) in the order posted: issues, returns and revoked issues, signed,
// with the total on every row as text. Amounts are Null (and the total empty)
// when the hospital does not show them to nurses.
void postedItems(engine::ProcContext& c) {
  const QString id = RequireStay(c, c.text(0).trimmed());
  const bool showAmount = c.flag(2);
  const auto rows = c.query(
      QStringLiteral("SELECT K.TransDate, K.Refnum, K.ItemId, M.DrugName, M.Description, ifnull(K.TransType, ''), "
                     "ifnull(K.Quantity, 0), ifnull(K.Amount, 0), U.LastName, U.FirstName, U.MiddleName, K.UserID "
                     "FROM INVENTORY..tbInvStockcard K "
                     "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = K.ItemId "
                     "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = K.UserID "
                     "WHERE K.IDNum = ? AND K.LocationID = ? ORDER BY K.TransDate, K.SequenceNumber"),
      {id, c.text(1).trimmed()});
  double total = 0;
  for (int r = 0; r < rows->rowCount; ++r) total += rows->at(r, 7).toDouble();
  const QString totalText =
      showAmount ? QLocale(QLocale::English, QLocale::UnitedStates).toString(total, 'f', 2) : QString();
  auto rs = NewRows({QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("ItemID"),
                     QStringLiteral("ItemName"), QStringLiteral("Kind"), QStringLiteral("Quantity"),
                     QStringLiteral("Amount"), QStringLiteral("PostedBy"), QStringLiteral("TotalAmount")},
                    {ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar,
                     ado::adDouble, ado::adCurrency, ado::adVarChar, ado::adVarChar});
  for (int r = 0; r < rows->rowCount; ++r) {
    auto v = [&](int col) { return rows->at(r, col); };
    const QString kind = v(5).toString().trimmed().toUpper();
    QString name = (v(3).toString().trimmed() + QLatin1Char(' ') + v(4).toString().trimmed()).trimmed();
    if (name.isEmpty()) name = v(2).toString();
    QString postedBy = PersonName(v(8), v(9), v(10));
    if (postedBy.isEmpty()) postedBy = v(11).toString();
    AddRow(*rs, {v(0), v(1), v(2), name,
                 kind == QLatin1String("C")   ? QStringLiteral("RETURNED")
                 : kind == QLatin1String("D") ? QStringLiteral("REVOKED")
                                              : QStringLiteral("ISSUED"),
                 v(6), showAmount ? v(7) : QVariant(), postedBy, totalText});
  }
  c.returnRows(rs);
}

// The recovery room's past turnover: short stays of the last two months in the
// beds the hand-written admissions leave free, all discharged before today, so
// the census and audit of any recent period show patients coming and going
// without changing who is in the house now.
void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  QStringList patients;
  for (auto rs = conn.Execute(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster "
                                             "WHERE HospNum NOT LIKE '9%' ORDER BY HospNum"));
       !rs->Eof(); rs->MoveNext())
    patients << rs->value(QStringLiteral("HospNum")).toString();
  QStringList beds;
  for (auto rs = conn.Execute(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE StationID = 'RR' "
                                             "AND RoomID NOT IN ('RR-01','RR-02','RR-03','RR-04','RR-05') "
                                             "ORDER BY RoomID"));
       !rs->Eof(); rs->MoveNext())
    beds << rs->value(QStringLiteral("RoomID")).toString();
  if (patients.isEmpty() || beds.isEmpty()) return;

  // A fixed sequence, so every demo station holds the same stays relative to its day.
  quint32 seed = 7919;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % quint32(below));
  };
  const int stays = 36;
  for (int i = 0; i < stays; ++i) {
    const int daysAgo = 60 - (i * 58) / stays;  // from two months back to a few days ago
    const QDateTime in(now.date().addDays(-daysAgo), QTime(7 + next(9), 15 * next(4)));
    QDateTime out = in.addSecs(qint64(3 + next(44)) * 3600);  // three hours to two days
    const QDateTime lastNight(now.date().addDays(-1), QTime(20, 0));
    if (out > lastNight) out = lastNight;
    const QString id = QString::number(860001 + i);
    const QString doctor = QStringLiteral("D%1").arg(1 + next(8), 4, 10, QLatin1Char('0'));
    // The patient drawn, or the next who was out of the hospital all that time.
    const int drawn = next(int(patients.size()));
    QString patient = patients[drawn];
    for (int k = 0; k < int(patients.size()); ++k) {
      const QString& candidate = patients[(drawn + k) % patients.size()];
      if (!HasRow(conn,
                  QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE HospNum = ? AND AdmissionDate < ? "
                                 "AND (DischargeDate IS NULL OR DischargeDate > ?) "
                                 "UNION ALL SELECT 1 FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? "
                                 "AND AdmissionDate < ? AND (DischargeDate IS NULL OR DischargeDate > ?)"),
                  {candidate, engine::StoreDateTime(out), engine::StoreDateTime(in), candidate,
                   engine::StoreDateTime(out), engine::StoreDateTime(in)})) {
        patient = candidate;
        break;
      }
    }
    conn.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                       "BillingDate, AccountNum, AccountNumII, RoomID, HowAdmittedID, AdmittingDr, AttendingDr1, "
                       "AttendingDr2, ResultID, DispositionID, DischargedBy, DischargeDr, PharmaSeniorDiscounted, "
                       "LateCharges) VALUES (?, ?, ?, ?, ?, ?, '', ?, 'ER', ?, ?, NULL, '1', '1', '1001', ?, 0, 0)"),
        {id, patient, engine::StoreDateTime(in), engine::StoreDateTime(out), engine::StoreDateTime(out.addSecs(-1800)),
         patient, beds[i % beds.size()], doctor, doctor, doctor});
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, "
                                "OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR, PatientsMed, "
                                "transplantID, dialysisID, VIP, DietID, PatientClass) "
                                "VALUES (?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, '0', '0', 0, 'NPO', 'P')"),
                 {id});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_AuditReport", auditReport},
    {"STATION", "Nurse_MonthlyReport", monthlyReport},
    {"STATION", "Nurse_StationRequestsReport", stationRequests},
    {"STATION", "Nurse_ProcessedRequestsReport", processedRequests},
    {"STATION", "Nurse_PendingRequestsReport", pendingRequests},
    {"STATION", "Nurse_PostedItemsReport", postedItems},
};

}  // namespace
}  // namespace topic_station_reports

Topic StationReportsTopic() { return TopicOf(topic_station_reports::kProcedures, topic_station_reports::demo); }

}  // namespace server

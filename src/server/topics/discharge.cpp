// What the recovery room asks the server of the discharge notices that reach
// it (the list, one notice with its patient, the clearance) and the demo
// notices and stays of the recovery room. The stays themselves are read and
// written by the stay window in plain SQL on STATION..tbRRStay.

#include <algorithm>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_discharge {
namespace {

// A notice waits for the recovery room once the discharge order went to
// billing ("F") or billing printed its processing sheet ("P"); a preliminary
// order ("S") is no notice yet. The main window's notice count reads the
// uncleared ones of the same notices.
const QString kNoticeStatus = QStringLiteral("RECORDSTATUS IN ('F', 'P')");

// The notices of admissions not yet discharged, cleared or not, the newest
// first (a notice without a time last), with the patient's name and room.
void loadNotices(engine::ProcContext& c) {
  const auto rows =
      c.query(QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName, N.PatientName, P.RoomID, N.IDNUM, "
                             "N.DischargeNurse, N.Noticedate, N.ClearDate "
                             "FROM STATION..TBNURSEDISCHARGENOTICE N "
                             "INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                             "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                             "WHERE ") +
              kNoticeStatus +
              QStringLiteral(" AND P.DischargeDate IS NULL "
                             "ORDER BY CASE WHEN N.Noticedate IS NULL THEN 1 ELSE 0 END, N.Noticedate DESC, N.IDNUM"));
  auto rs =
      NewRows({QStringLiteral("PatientName"), QStringLiteral("RoomID"), QStringLiteral("IDNum"),
               QStringLiteral("DischargeNurse"), QStringLiteral("Noticedate"), QStringLiteral("ClearDate")},
              {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adDBTimeStamp});
  for (int i = 0; i < rows->rowCount; ++i) {
    QString name = PersonName(rows->at(i, 0), rows->at(i, 1), rows->at(i, 2));
    // A patient without a master row still shows the name the order was sent with.
    const QVariant shown = name.isEmpty() ? rows->at(i, 3) : QVariant(name);
    AddRow(*rs, {shown, rows->at(i, 4), rows->at(i, 5), rows->at(i, 6), rows->at(i, 7), rows->at(i, 8)});
  }
  c.returnRows(rs);
}

// One notice with its patient's hospital data; no row when the admission has
// no notice waiting for the recovery room.
void loadNoticePatient(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const auto rows =
      c.query(QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName, P.HospNum, N.IDNUM, P.AdmissionDate, "
                             "D.LastName, D.FirstName, D.MiddleName, P.RoomID, N.Noticedate, N.OrderedDate, "
                             "N.DischargeNurse, N.Remarks, N.UserID, N.ClearDate, N.ClearRemarks "
                             "FROM STATION..TBNURSEDISCHARGENOTICE N "
                             "INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                             "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                             "WHERE N.IDNUM = ? AND ") +
                  kNoticeStatus,
              {id});
  auto rs = NewRows({QStringLiteral("Lastname"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                     QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("AdmDate"),
                     QStringLiteral("Doctor"), QStringLiteral("RoomID"), QStringLiteral("Noticedate"),
                     QStringLiteral("OrderedDate"), QStringLiteral("DischargeNurse"), QStringLiteral("Remarks"),
                     QStringLiteral("UserID"), QStringLiteral("ClearDate"), QStringLiteral("ClearRemarks")},
                    {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp,
                     ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adVarChar,
                     ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adVarChar});
  for (int i = 0; i < rows->rowCount; ++i) {
    const QString doctor = DoctorName(rows->at(i, 6), rows->at(i, 7), rows->at(i, 8));
    AddRow(*rs, {rows->at(i, 0), rows->at(i, 1), rows->at(i, 2), rows->at(i, 3), rows->at(i, 4), rows->at(i, 5),
                 doctor.isEmpty() ? QVariant() : QVariant(doctor), rows->at(i, 9), rows->at(i, 10), rows->at(i, 11),
                 rows->at(i, 12), rows->at(i, 13), rows->at(i, 14), rows->at(i, 15), rows->at(i, 16)});
  }
  c.returnRows(rs);
}

// 'admission','user','remarks': the recovery room clears the patient of the
// notice. One statement decides, so two workstations clearing the same notice
// cannot both succeed: the second is told who cleared it first.
void clearForDischarge(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString user = c.text(1).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("No admission number was given for the clearance."));
  const qint64 cleared = c.exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE "
                                               "SET UserID = ?, ClearDate = ?, ClearRemarks = ? "
                                               "WHERE IDNUM = ? AND ClearDate IS NULL AND ") +
                                    kNoticeStatus,
                                {user, engine::StoreDateTime(engine::Clock::now()), c.text(2), id});
  if (cleared > 0) return;
  const auto before = c.query(
      QStringLiteral("SELECT N.UserID, N.ClearDate FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = ? AND ") +
          kNoticeStatus,
      {id});
  if (before->rowCount == 0) c.raise(QStringLiteral("There is no discharge notice for admission %1.").arg(id));
  c.raise(QStringLiteral("The discharge notice of admission %1 was already cleared by %2 on %3.")
              .arg(id, before->at(0, 0).toString(),
                   before->at(0, 1).toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))));
}

// --- Demo rows --------------------------------------------------------------------------

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  auto stamp = [](const QDateTime& t) { return engine::StoreDateTime(t); };

  // Three more notices for the recovery room: an order just sent to billing
  // whose notice time did not come with it, one sent this morning, and one
  // billing processed, its bill good up to noon tomorrow, that the recovery
  // room cleared an hour ago.
  {
    auto open = conn.Execute(
        QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P "
                       "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                       "WHERE R.StationID = 'RR' AND P.DischargeDate IS NULL AND P.IDNum NOT LIKE '9001%' "
                       "AND NOT EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum) "
                       "ORDER BY P.AdmissionDate"));
    struct Notice {
      const char* status;
      int hoursAgo;  // -1: no notice time
      const char* nurse;
      const char* remarks;
      bool cleared;
    };
    const Notice notices[] = {
        {"F", -1, "REYES, MARIBEL", "Home medicines explained to the relatives.", false},
        {"F", 4, "NAVARRO, CLARISSA", "Wound dressing to be changed before leaving.", false},
        {"P", 6, "SANTOS, ELENA", "Follow-up at the clinic in one week.", true},
    };
    for (const Notice& n : notices) {
      if (open->Eof()) break;
      const QString id = open->value(QStringLiteral("IDNum")).toString();
      open->MoveNext();
      const QVariant noticed = n.hoursAgo < 0 ? QVariant() : QVariant(stamp(now.addSecs(-3600 * n.hoursAgo)));
      conn.Execute(
          QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                         "BillUpTo, Remarks, DischargeNurse, UserID, ClearDate, ClearRemarks, StationID) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RR')"),
          {id, Latin1(n.status), noticed, stamp(now.addSecs(-3600 * (std::max(n.hoursAgo, 0) + 1))),
           n.cleared ? QVariant(stamp(QDateTime(now.date().addDays(1), QTime(12, 0)))) : QVariant(), Latin1(n.remarks),
           Latin1(n.nurse), n.cleared ? QVariant(QStringLiteral("2001")) : QVariant(),
           n.cleared ? QVariant(stamp(now.addSecs(-3600))) : QVariant(),
           n.cleared ? QVariant(QStringLiteral("Cleared, no pending charges.")) : QVariant()});
    }
  }

  // One stay of the recovery room was reset and entered anew: every row of
  // the admission in force is cancelled by the charge nurse, then the entry
  // written again (the other demo stays are current, with and without exit,
  // and one is superseded).
  auto reset = conn.Execute(
      QStringLiteral("SELECT S.IDnum, S.EntryDateTime FROM STATION..tbRRStay S "
                     "WHERE S.CancelDateTime IS NULL AND ifnull(S.Previous,0) = 0 AND S.ExitDateTime IS NULL "
                     "ORDER BY S.EntryDateTime"));
  if (reset->Eof()) return;
  const QString id = reset->value(QStringLiteral("IDnum")).toString();
  const QDateTime entry = reset->value(QStringLiteral("EntryDateTime")).toDateTime();
  const QDateTime cancelled = entry.addSecs(20 * 60) < now ? entry.addSecs(20 * 60) : now;
  conn.Execute(QStringLiteral("UPDATE STATION..tbRRStay SET Transdate = ?, CancelDateTime = ?, CancelUser = '2001' "
                              "WHERE IDnum = ? AND CancelDateTime IS NULL"),
               {stamp(cancelled), stamp(cancelled), id});
  conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRStay (IDnum, EntryDateTime, ExitDateTime, EntryUser, "
                              "Hostname, Previous, Transdate) VALUES (?, ?, NULL, '2001', 'RR-PC2', 0, ?)"),
               {id, stamp(entry), stamp(cancelled)});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "spRR_LoadDischargeNotice", loadNotices},
    {"STATION", "spRR_LoadDischargeNoticePatient", loadNoticePatient},
    {"STATION", "spRR_ClearPatientForDischarge", clearForDischarge},
};

}  // namespace
}  // namespace topic_discharge

Topic DischargeTopic() { return TopicOf(topic_discharge::kProcedures, topic_discharge::demo); }

}  // namespace server

// What the main window's watches ask the server: the station's patients ready
// for discharge, the number of discharge notices waiting for the recovery
// room, and the station's next charge slip number.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_discharge_watch {
namespace {

// The station's patients ready for discharge: billing has printed the
// processing sheet of their discharge order and they are still admitted.
// The bill runs up to "Good Up To"; the earliest comes first, since the
// watch reads the first row. The fields are in the order the discharge
// list binds them to its columns 1 to 8.
void patientsForDischarge(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT P.IDNum AS IDNum, P.HospNum AS HospNum, "
                               "M.LastName || ', ' || M.FirstName || ' ' || ifnull(M.MiddleName,'') "
                               "AS [Patient Name], "
                               "N.Noticedate AS [Notice Date], N.BillUpTo AS [Good Up To], "
                               "P.AdmissionDate AS AdmissionDate, P.RoomID AS RoomID, "
                               "P.AttendingDr1 AS AttendingDr "
                               "FROM STATION..TBNURSEDISCHARGENOTICE N "
                               "JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                               "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                               "JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                               "WHERE N.RECORDSTATUS = 'P' AND P.DischargeDate IS NULL AND R.StationID = ? "
                               "ORDER BY N.BillUpTo, P.IDNum"),
                {c.text(0).trimmed()});
}

// How many discharge notices wait for the recovery room to clear the patient.
void dischargeNoticeCount(engine::ProcContext& c) {
  c.returnQuery(
      QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..TBNURSEDISCHARGENOTICE N "
                     "JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                     "WHERE N.RECORDSTATUS IN ('F', 'P') AND N.ClearDate IS NULL AND P.DischargeDate IS NULL"));
}

void demo(ado::Connection& conn) {
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbRRChargeSlip")))
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRChargeSlip (Chargeslip, AssessNum) VALUES (100245, 5001)"));

  // The billed demo patient is ready to go home: billing printed the
  // processing sheet this morning, with a bill good up to noon tomorrow, and
  // the recovery room has not cleared the notice, so the discharge button
  // blinks and "merlin" has a notice to tell; "genie" announces once the bill
  // has run out and the patient is still there.
  const QString id = QStringLiteral("900102");
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND DischargeDate IS NULL"),
              {id}) ||
      HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id}))
    return;
  const QDateTime now = engine::Clock::now();
  conn.Execute(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, "
                              "OrderedDate, BillUpTo, FinalDiagnosis, MedicalFees, Remarks, DischargeNurse) "
                              "VALUES (?, 'P', ?, ?, ?, 'CHOLELITHIASIS', '', 'May go home after the last dose.', "
                              "'SANTOS, ELENA')"),
               {id, engine::StoreDateTime(now.addSecs(-3 * 3600)), engine::StoreDateTime(now.addSecs(-3 * 3600)),
                engine::StoreDateTime(QDateTime(now.date().addDays(1), QTime(12, 0)))});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Nurse_Get_Patient_ForDischarge", patientsForDischarge},
    {"STATION", "spRR_LoadDischargeNoticeCount", dischargeNoticeCount},
};

}  // namespace
}  // namespace topic_discharge_watch

Topic DischargeWatchTopic() { return TopicOf(topic_discharge_watch::kProcedures, topic_discharge_watch::demo); }

}  // namespace server

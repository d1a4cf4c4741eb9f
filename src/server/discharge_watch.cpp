// What the main window's watches ask the server: the station's patients ready
// for discharge, the number of discharge notices waiting for the recovery
// room, and the station's next charge slip number.

#include "server/topics.h"

namespace server {

namespace {

void schema(engine::Registry& r) {
  const QString station = QStringLiteral("STATION");
  // The station's counters: the next charge slip and the next assessment
  // number. One row for the whole database; the posting windows read it
  // through an updatable record set. Other areas draw from it too, so it is
  // made only when nobody made it before.
  r.addSchema(station,
              QStringLiteral("CREATE TABLE IF NOT EXISTS tbRRChargeSlip (Chargeslip INTEGER, AssessNum INTEGER)"));
  // The discharge order (notice) of an admission: "S" saved as preliminary,
  // "F" final order sent, "P" processing sheet printed by billing; ClearDate
  // stays Null until the recovery room clears the patient. The chart reads and
  // writes it too and declares it the same way; whichever comes first makes it.
  r.addSchema(station, QStringLiteral(R"(
    CREATE TABLE IF NOT EXISTS TBNURSEDISCHARGENOTICE (
      IDNUM TEXT COLLATE NOCASE PRIMARY KEY, RECORDSTATUS TEXT COLLATE NOCASE,
      Noticedate DATETIME, OrderedDate DATETIME, BillUpTo DATETIME, OperationDate DATETIME,
      Procedures TEXT COLLATE NOCASE, FinalDiagnosis TEXT COLLATE NOCASE, MedicalFees TEXT COLLATE NOCASE,
      Remarks TEXT COLLATE NOCASE, DischargeNurse TEXT COLLATE NOCASE, UserID TEXT COLLATE NOCASE,
      ClearDate DATETIME, ClearRemarks TEXT COLLATE NOCASE, PatientName TEXT COLLATE NOCASE,
      PatientType TEXT COLLATE NOCASE, StationID TEXT COLLATE NOCASE))"));
}

void procedures(engine::Registry& r) {
  // The station's patients ready for discharge: billing has printed the
  // processing sheet of their discharge order and they are still admitted.
  // The bill runs up to "Good Up To"; the earliest comes first, since the
  // watch reads the first row. The fields are in the order the discharge
  // list binds them to its columns 1 to 8.
  r.addProcedure(
      QStringLiteral("STATION"), QStringLiteral("sp_Nurse_Get_Patient_ForDischarge"), [](engine::ProcContext& c) {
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
      });
  // How many discharge notices wait for the recovery room to clear the patient.
  r.addProcedure(
      QStringLiteral("STATION"), QStringLiteral("spRR_LoadDischargeNoticeCount"), [](engine::ProcContext& c) {
        c.returnQuery(
            QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..TBNURSEDISCHARGENOTICE N "
                           "JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                           "WHERE N.RECORDSTATUS IN ('F', 'P') AND N.ClearDate IS NULL AND P.DischargeDate IS NULL"));
      });
}

bool hasRow(ado::Connection& conn, const QString& sql, const QVariantList& values = {}) {
  ado::RecordsetPtr rs = conn.Execute(sql, values);
  return rs->State() == ado::adStateOpen && !rs->Eof();
}

void demo(ado::Connection& conn) {
  if (!hasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbRRChargeSlip")))
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRChargeSlip (Chargeslip, AssessNum) VALUES (100245, 5001)"));

  // The billed demo patient is ready to go home: billing printed the
  // processing sheet, the bill ran out three quarters of an hour ago and the
  // recovery room has not cleared the notice, so the discharge button blinks,
  // "genie" announces and "merlin" has a notice to tell.
  const QString id = QStringLiteral("900102");
  if (!hasRow(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND DischargeDate IS NULL"),
              {id}) ||
      hasRow(conn, QStringLiteral("SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id}))
    return;
  const QDateTime now = engine::Clock::now();
  conn.Execute(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, "
                              "OrderedDate, BillUpTo, FinalDiagnosis, MedicalFees, Remarks, DischargeNurse) "
                              "VALUES (?, 'P', ?, ?, ?, 'CHOLELITHIASIS', '', 'May go home after the last dose.', "
                              "'SANTOS, ELENA')"),
               {id, engine::StoreDateTime(now.addSecs(-3 * 3600)), engine::StoreDateTime(now.addSecs(-3 * 3600)),
                engine::StoreDateTime(now.addSecs(-45 * 60))});
}

}  // namespace

void InstallDischargeWatch(engine::Registry& registry) {
  schema(registry);
  procedures(registry);
  registry.addDemo(demo);
}

}  // namespace server

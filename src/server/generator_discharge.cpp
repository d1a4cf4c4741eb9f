/*
 * Writes nurse discharge notices for open admissions, those with no DischargeDate and no notice
 * yet, in IDNum order, up to options.notices of them. It commits them together at the end. Every
 * field of the n-th notice follows a fixed pattern of n, with no random draws, so a given station
 * and the same options give the same notices.
 */
#include "server/generator_discharge.h"

#include "platform/engine/engine.h"

namespace server {

int GenerateDischargeNotices(ado::Connection& conn, const DischargeNoticeOptions& options) {
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  auto open = conn.Execute(
      QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P WHERE P.DischargeDate IS NULL "
                     "AND NOT EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum) "
                     "ORDER BY P.IDNum"));
  const char* const nurses[] = {"SANTOS, ELENA", "NAVARRO, CLARISSA", "REYES, MARIBEL", "LIM, ANTONIO"};
  ado::Transaction t(conn);
  int written = 0;
  // written both counts notices and moves the recordset on; the loop stops at the last open
  // admission or at options.notices, and zero or negative notices writes none.
  for (; !open->Eof() && written < options.notices; open->MoveNext(), ++written) {
    const int n = written + 1;
    // Notices go back in time seven minutes apart: the first 5 minutes before now, the second 12,
    // the third 19.
    const QDateTime noticed = now.addSecs(-60 * (5 + 7 * written));
    // With the default clearedEvery of 4, notices 4, 8, 12 and so on are cleared; 0 turns it off.
    const bool cleared = options.clearedEvery > 0 && n % options.clearedEvery == 0;
    const bool untimed = options.untimedEvery > 0 && n % options.untimedEvery == 0;
    // Odd n get status F and no BillUpTo, even n get P and a BillUpTo half an hour after the
    // notice; OrderedDate is ten minutes before the notice. Cleared notices carry user 1001, a
    // ClearDate five minutes after the notice and a remark, others leave these null. Nurses rotate
    // through the four names.
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                       "BillUpTo, Remarks, DischargeNurse, UserID, ClearDate, ClearRemarks, StationID) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RR')"),
        {open->value(QStringLiteral("IDNum")), n % 2 ? QStringLiteral("F") : QStringLiteral("P"),
         untimed ? QVariant() : QVariant(engine::StoreDateTime(noticed)), engine::StoreDateTime(noticed.addSecs(-600)),
         n % 2 ? QVariant() : QVariant(engine::StoreDateTime(noticed.addSecs(1800))), QStringLiteral("For discharge."),
         QString::fromLatin1(nurses[written % 4]), cleared ? QVariant(QStringLiteral("1001")) : QVariant(),
         cleared ? QVariant(engine::StoreDateTime(noticed.addSecs(300))) : QVariant(),
         cleared ? QVariant(QStringLiteral("Cleared.")) : QVariant()});
  }
  t.Commit();
  return written;
}

}  // namespace server

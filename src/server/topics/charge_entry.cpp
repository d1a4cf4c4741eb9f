// What the charge window's item entry needs of the demo station besides the
// catalogues and look-ups of the other topics: the exam departments and the
// operating room among the departments the recovery room charges to, with
// their AR codes; a service whose rates are all 0; a doctor whose fees are
// all inactive; and a holding-area room of a class no rate is set for.

#include <iterator>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_charge_entry {
namespace {

void demo(ado::Connection& conn) {
  // Departments charged from the recovery room, after those it has already.
  const char* const departments[] = {"OR", "LB", "XR", "US", "CT", "HS", "PT", "PA", "NU", "AU"};
  auto last = conn.Execute(QStringLiteral("SELECT ifnull(max(SortOrder), 0) FROM STATION..tbRRChargingCode"));
  int order = last->Fields(0).Value().toInt();
  for (const char* d : departments) {
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbRRChargingCode WHERE RevenueID = ?"), {Latin1(d)}))
      continue;
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRChargingCode (RevenueID, SortOrder) VALUES (?, ?)"),
                 {Latin1(d), ++order});
  }
  // AR codes of the departments that have none yet, for charges, revocations and receivables.
  const char* const arRevenues[] = {"OR", "NE", "MI", "MR", "WC", "DT"};
  for (int r = 0; r < int(std::size(arRevenues)); ++r) {
    for (int kind = 1; kind <= 3; ++kind) {
      if (HasRow(conn,
                 QStringLiteral("SELECT 1 FROM STATION..tbNurseARCodes WHERE RevenueID = ? AND Category = 'NIC' "
                                "AND Kind = ?"),
                 {Latin1(arRevenues[r]), QString::number(kind)}))
        continue;
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseARCodes (RevenueID, Category, Kind, ARCode) "
                                  "VALUES (?, 'NIC', ?, ?)"),
                   {Latin1(arRevenues[r]), QString::number(kind), QStringLiteral("1%1-1%2").arg(r + 40).arg(kind)});
    }
  }

  // A recovery-room service given free of charge: every rate is 0.
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, "
                     "Status, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) "
                     "VALUES ('RR90', 'COURTESY RECOVERY ROOM OBSERVATION', 'RR', 'A', 0, 0, 0, 0, 0, 0, 0, 0)"));

  // A doctor whose fees were all withdrawn.
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Amount, Status) "
                     "VALUES ('D0005', 'PROFESSIONAL FEE, RECOVERY ROOM VISIT (OLD RATE)', 1200, 0), "
                     "('D0005', 'ANESTHESIA FOLLOW-UP (OLD RATE)', 1600, 0)"));

  // The operating room's holding area: its class has no rate letter.
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, Description) "
                     "VALUES ('X', 'HOLDING AREA, NOT RATED')"));
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, "
                     "Occupied, Status) VALUES ('OR-H1', 'X', 'OR', 0, 2, 0, 'A')"));
}

}  // namespace
}  // namespace topic_charge_entry

Topic ChargeEntryTopic() { return TopicOf({}, topic_charge_entry::demo); }

}  // namespace server

// Discharged patients of the receivable update with late charges already
// posted by the station (services, oxygen, a medicine and a supply, one line
// already cancelled), and one discharged patient without any whose account was
// billed but still takes late charges, as does the visit.

#include "server/topic.h"
#include "server/topics/receivables.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_receivable_posting {
namespace {

const ReceivableDemoPatient kPatients[] = {
    {"900551", "XAVIER", "HERMINIA", "CRUZ", "F", "1970-03-15", "B+"},
    {"900552", "XAVIER", "IGNACIO", "PADILLA", "M", "1962-12-02", "O+"},
    {"900553", "XIMENEZ", "JOSEFINA", "LIM", "F", "1985-05-21", "A+"},
};

const ReceivableDemoStay kAdmissions[] = {
    {"900551", "900551", 6, 2, -1, false, "900551", false, "REG", nullptr, nullptr, "CHOLECYSTITIS"},
    {"900552", "900552", 5, 1, 1, true, "900552", false, "SOF", nullptr, nullptr, "ACUTE APPENDICITIS"},
};

const ReceivableDemoStay kVisits[] = {
    {"900556B", "900553", 2, 1, 1, true, "900553", false, nullptr, nullptr, nullptr, "CYST EXCISION", "C"},
};

struct Posted {
  const char* stay;
  const char* slip;
  const char* dept;
  const char* item;
  const char* description;  // services
  const char* location;     // medicines and supplies
  double quantity, amount;
  int hoursAgo;
  bool cancelled;
};

// Slips below the station's counter; 900552 has none. Services named and
// priced as the catalogue has them for class A, 900551's room and a visit's
// rate; the oxygen by the pressure its tank lost.
const Posted kPosted[] = {
    {"900551", "C100150R", "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", nullptr, 1, 1500, 40, false},
    {"900551", "C100150R", "OX", "OX01", "OXYGEN, LARGE TANK, PER PSI", nullptr, 225, 450, 40, false},
    {"900551", "C100150R", "PH", "000106", nullptr, "20", 1, 365, 40, false},
    {"900551", "C100151R", "CS", "000502", nullptr, "21", 2, 190, 30, false},
    {"900551", "C100151R", "RR", "RR04", "PULSE OXIMETER, PER HOUR", nullptr, 4, 600, 30, true},
    {"900556B", "C100152R", "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", nullptr, 1, 1500, 20, false},
    {"900556B", "C100152R", "PH", "000101", nullptr, "20", 2, 13, 20, false},
};

void demo(ado::Connection& conn) {
  auto rs = conn.Execute(QStringLiteral("SELECT TOP 1 RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomClassID = 'A' "
                                        "ORDER BY CASE WHEN StationID = 'RR' THEN 1 ELSE 0 END, RoomID"));
  const QStringList rooms{rs->Eof() ? QStringLiteral("RR-01") : rs->value(QStringLiteral("RoomID")).toString()};
  WriteReceivableDemo(conn, kPatients, kAdmissions, rooms, kVisits);

  const QDateTime now = engine::Clock::now();
  auto at = [&now](int hoursAgo) { return engine::StoreDateTime(now.addSecs(-3600 * qint64(hoursAgo))); };
  for (const Posted& p : kPosted) {
    const QString stay = Latin1(p.stay);
    if (!p.location) {
      const QString insert = QStringLiteral(
                                 "INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                 "TransDate, UserID, TransType, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                 .arg(BillTable(stay));
      const QVariantList line{stay, Latin1(p.slip), Latin1(p.dept), Latin1(p.item), Latin1(p.description)};
      conn.Execute(insert, line + QVariantList{p.quantity, p.amount, at(p.hoursAgo), QStringLiteral("1001"),
                                               QVariant(), QVariant()});
      if (p.cancelled)
        conn.Execute(insert, line + QVariantList{-p.quantity, -p.amount, at(p.hoursAgo - 2), QStringLiteral("2001"),
                                                 QStringLiteral("C"), QStringLiteral("NOT DONE")});
      continue;
    }
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, RevenueID, "
                                "Quantity, Amount, TransDate, UserID, QtyIssued) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001', 0)"),
                 {Latin1(p.slip), stay, Latin1(p.item), Latin1(p.location), Latin1(p.dept), p.quantity, p.amount,
                  at(p.hoursAgo)});
  }
}

}  // namespace
}  // namespace topic_receivable_posting

Topic ReceivablePostingTopic() { return TopicOf({}, topic_receivable_posting::demo); }

}  // namespace server

// What the charge window's posting writes besides the stock cards: the bill
// line of a service under its charge slip, the slip's print lines (and their
// refill for a reprint), an oxygen tank's reading, a price approved by a
// supervisor and the package items a posting left out.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_charge_posting {
namespace {

QVariant Now() { return engine::StoreDateTime(engine::Clock::now()); }

// A bill line of a service: hospital number, admission, item, amount,
// quantity, date, department, (status), user, description, patient type,
// (kind), room, station, (blank), slip, AR code, (empty), package. The line
// goes to the out-patient bill for a visit number ("B"), and on the slip's
// print lines: the window writes print lines for medicines only, yet the
// slip printed after the save lists every line posted under it.
void appendCharging(engine::ProcContext& c) {
  const QString admission = RequireStay(c, c.text(1).trimmed());
  const QString slip = c.text(15).trimmed();
  if (slip.isEmpty()) c.raise(QStringLiteral("A charge needs its charge slip number."));
  const QDateTime when = DateTimeArg(c, 5, "charge date");
  const QString package = c.text(18).trimmed();
  c.exec(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, "
                        "UserID, PackageID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(BillTable(admission)),
         {admission, slip, c.text(6).trimmed(), c.text(2).trimmed(), c.text(9), c.real(4), c.money(3),
          engine::StoreDateTime(when), c.text(8).trimmed(), package.isEmpty() ? QVariant() : QVariant(package)});
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRChargePrint (ChargeSlip, ItemID, Amount, Quantity, RevenueID, "
                        "Description) VALUES (?, ?, ?, ?, ?, ?)"),
         {slip, c.text(2).trimmed(), c.money(3), c.real(4), c.text(6).trimmed(), c.text(9)});
}

// One print line of a slip: item, amount, quantity, department, description, slip.
void saveChargePrint(engine::ProcContext& c) {
  const QString slip = c.text(5).trimmed();
  if (slip.isEmpty()) c.raise(QStringLiteral("A print line needs its charge slip number."));
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRChargePrint (ChargeSlip, ItemID, Amount, Quantity, RevenueID, "
                        "Description) VALUES (?, ?, ?, ?, ?, ?)"),
         {slip, c.text(0).trimmed(), c.money(1), c.real(2), c.text(3).trimmed(), c.text(4)});
}

// The reading of the tank an oxygen line was charged by: admission, slip,
// item, initial and last reading, quantity, amount, tank, user, station.
// The newest reading of an item and tank is the tank's state.
void saveOxygen(engine::ProcContext& c) {
  const QString tank = c.text(7).trimmed();
  if (tank.isEmpty()) c.raise(QStringLiteral("An oxygen reading needs its tank."));
  c.exec(QStringLiteral("INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {c.text(2).trimmed(), tank, Now(), c.real(3), c.real(4)});
}

// A unit price changed with a supervisor's approval: admission, department,
// item, supervisor, slip, remarks, item rate, unit price, user.
void saveSupervisorTransaction(engine::ProcContext& c) {
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRSupervisorTransaction (IDNum, RevenueID, ItemID, SupervisorID, "
                        "ChargeSlip, Remarks, ItemRate, UnitPrice, UserID, TransDate) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), c.text(4).trimmed(),
          c.text(5), c.money(6), c.money(7), c.text(8).trimmed(), Now()});
}

// A package item left out of a posting: admission, location, department,
// item, quantity, unit price, amount, user, slip.
void savePackageItemUnused(engine::ProcContext& c) {
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRPackageItemUnused (IDNum, LocationID, RevenueID, ItemID, "
                        "Quantity, UnitPrice, Amount, UserID, ChargeSlip, TransDate) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed(), c.real(4), c.money(5),
          c.money(6), c.text(7).trimmed(), c.text(8).trimmed(), Now()});
}

// Refills the print lines of one slip from what was posted under it: the
// bill lines of services (in- and out-patient) and the issues of the stock
// card, reversals left out. The lines of a package print as one line per
// package (its description, quantity 1, the sum of its lines).
void reprintChargeSlip(engine::ProcContext& c) {
  const QString slip = c.text(0).trimmed();
  if (slip.isEmpty()) c.raise(QStringLiteral("A reprint needs its charge slip number."));
  c.exec(QStringLiteral("DELETE FROM STATION..tbRRChargePrint WHERE ChargeSlip = ?"), {slip});
  const QString posted = QStringLiteral(
      "SELECT RefNum, ItemID, Amount, Quantity, RevenueID, Description, PackageID, 0 AS Source, rowid AS Seq "
      "FROM BILLING..tbBillDailyBill WHERE RefNum = ? AND ifnull(TransType, '') = '' "
      "UNION ALL SELECT RefNum, ItemID, Amount, Quantity, RevenueID, Description, PackageID, 1, rowid "
      "FROM BILLING..tbBillOPDailyOut WHERE RefNum = ? AND ifnull(TransType, '') = '' "
      "UNION ALL SELECT S.Refnum, S.ItemId, S.Amount, S.Quantity, S.RevenueID, "
      "trim(ifnull(M.DrugName, '') || ' ' || ifnull(M.Description, '')), S.PackageID, 2, S.SequenceNumber "
      "FROM INVENTORY..tbInvStockcard S LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemId "
      "WHERE S.Refnum = ? AND ifnull(S.TransType, '') = ''");
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRChargePrint (ChargeSlip, ItemID, Amount, Quantity, RevenueID, "
                        "Description) SELECT RefNum, ItemID, Amount, Quantity, RevenueID, Description FROM (") +
             posted + QStringLiteral(") WHERE ifnull(PackageID, '') = '' ORDER BY Source, Seq"),
         {slip, slip, slip});
  c.exec(QStringLiteral("INSERT INTO STATION..tbRRChargePrint (ChargeSlip, ItemID, Amount, Quantity, RevenueID, "
                        "Description) SELECT L.RefNum, L.PackageID, sum(L.Amount), 1, 'PKG', "
                        "coalesce(P.Description, L.PackageID) FROM (") +
             posted +
             QStringLiteral(") L LEFT JOIN STATION..tbRRPackage P ON P.PackageID = L.PackageID "
                            "WHERE ifnull(L.PackageID, '') <> '' GROUP BY L.RefNum, L.PackageID "
                            "ORDER BY min(L.Source * 1000000000 + L.Seq)"),
         {slip, slip, slip});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_AppendCharging", appendCharging},
    {"STATION", "sp_RR_SaveChargePrint", saveChargePrint},
    {"STATION", "sp_Save_Oxygen_Monitoring", saveOxygen},
    {"STATION", "sp_Save_Supervisor_Transaction", saveSupervisorTransaction},
    {"STATION", "sp_Save_PackageItems_Unused", savePackageItemUnused},
    {"STATION", "sp_RR_ReprintChargeSlip", reprintChargeSlip},
};

}  // namespace
}  // namespace topic_charge_posting

Topic ChargePostingTopic() { return TopicOf(topic_charge_posting::kProcedures, nullptr); }

}  // namespace server

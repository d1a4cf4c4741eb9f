// The charges the station posted to a stay, as the Post Charges and receivable
// windows list them: the bill lines of services and the stock card lines of
// medicines and supplies under the station's charge slips, a line's net amount
// before it is revoked, and the reversal of a service line. Demo stays with
// posted, package and revoked lines.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_charge_list {
namespace {

// The station's charge slips are "C", its counter, "R"; references of other
// kinds on the same bills (direct charges, credit memos) are not its postings.
const QString kStationSlip = QStringLiteral("C%R");

// The lines of one stay as the list shows them, each posting and each
// reversal a line of its own (a reversal negative). Ten fields: department,
// item, description, quantity, amount, slip, date, user, location (stock card
// lines only), package; then the order keys.
QString PostedLines(const QString& bill) {
  return QStringLiteral(
             "SELECT B.RevenueID AS Dept, B.ItemID AS Item, ifnull(B.Description, '') AS Description, "
             "B.Quantity AS Quantity, B.Amount AS Amount, B.RefNum AS ChargeSlip, B.TransDate AS TransDate, "
             "ifnull(B.UserID, '') AS UserID, '' AS Location, ifnull(B.PackageID, '') AS Package, "
             "0 AS Source, B.rowid AS Seq FROM %1 B WHERE B.IDNum = ? AND B.RefNum LIKE ? "
             "UNION ALL "
             "SELECT S.RevenueID, S.ItemId, trim(ifnull(M.DrugName, '') || ' ' || ifnull(M.Description, '')), "
             "S.Quantity, S.Amount, S.Refnum, "
             "S.TransDate, ifnull(S.UserID, ''), S.LocationID, ifnull(S.PackageID, ''), 1, S.SequenceNumber "
             "FROM INVENTORY..tbInvStockcard S LEFT JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemId "
             "WHERE S.IDNum = ? AND S.Refnum LIKE ? AND ifnull(S.TransType, '') IN ('', 'D')")
      .arg(bill);
}

// Hospital number, stay, station: the station's postings to the stay, oldest first.
void listCharges(engine::ProcContext& c) {
  const QString stay = c.text(1).trimmed();
  StationArg(c, 2);
  c.returnQuery(QStringLiteral("SELECT Dept AS \"Dept.\", Item AS \"Item. #\", Description AS \"Item   Description\", "
                               "Quantity AS QTY, Amount, ChargeSlip AS \"ChargeSlip #\", TransDate AS \"Date\", "
                               "UserID AS \"Posted By\", Location, Package FROM (") +
                    PostedLines(BillTable(stay)) + QStringLiteral(") ORDER BY TransDate, Source, Seq"),
                {stay, kStationSlip, stay, kStationSlip});
}

// The net of one posted line of a stay (item, slip, department): its postings
// and reversals together, in the bill or on the stock card. No row when the
// stay has no such line.
ado::ResultSetPtr netOfLine(engine::ProcContext& c, const QString& stay, const QString& item, const QString& slip,
                            const QString& dept) {
  return c.query(QStringLiteral("SELECT sum(Amount) AS Amount, sum(Quantity) AS Quantity FROM (") +
                     PostedLines(BillTable(stay)) +
                     QStringLiteral(") WHERE Item = ? AND ChargeSlip = ? AND Dept = ? HAVING count(*) > 0"),
                 {stay, kStationSlip, stay, kStationSlip, item, slip, dept});
}

// Stay, item, slip, department: the line's net Amount (0 or less once revoked).
void verifyCharge(engine::ProcContext& c) {
  c.returnRows(netOfLine(c, c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed(), c.text(3).trimmed()));
}

// Reverses a posted service line: hospital number, stay, item, amount,
// quantity, date, department, user, class, ("C"), room, slip, AR code,
// supervisor, reason. The reversal is the bill's credit of the line: a line of
// its own under the slip, the amount and quantity negated, dated as given,
// with who revoked it, who approved and why; the line then nets to 0. A line
// already revoked, or one the stay's bill does not have, is refused.
void updateCharging(engine::ProcContext& c) {
  const QString stay = RequireStay(c, c.text(1).trimmed());
  if (c.text(9).trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
    c.raise(QStringLiteral("A posted charge can only be revoked (\"C\"), not changed to '%1'.").arg(c.text(9)));
  CreditBillLine(c, {.stay = stay,
                     .slip = c.text(11).trimmed(),
                     .dept = c.text(6).trimmed(),
                     .item = c.text(2).trimmed(),
                     .amount = c.money(3),
                     .quantity = c.real(4),
                     .when = DateTimeArg(c, 5, "revocation date"),
                     .user = c.text(7).trimmed(),
                     .supervisor = c.text(13).trimmed(),
                     .remarks = c.text(14)});
}

// --- Demo rows --------------------------------------------------------------------

// An in-patient and an out-patient with postings of every kind: services, a
// medicine and a supply, a package's medicines, a service and a medicine
// already revoked. Slips below the station's counter.
void demoPostings(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  auto at = [&now](int hoursAgo) { return engine::StoreDateTime(now.addSecs(-3600 * qint64(hoursAgo))); };
  struct Service {
    const char* stay;
    const char* slip;
    const char* dept;
    const char* item;
    const char* description;
    double quantity, amount;
    int hoursAgo;
    const char* package;
    bool revoked;
  };
  // Named and priced as the catalogue has the codes, for the stay's rate
  // class: 900105 lies in a room of class B, a visit is priced as class A.
  const Service services[] = {
      {"900105", "C100101R", "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 1350, 30, "", false},
      {"900105", "C100101R", "OX", "OX03", "OXYGEN BY NASAL CANNULA, PER HOUR", 2, 270, 30, "", true},
      {"900105", "C100103R", "RR", "RR04", "PULSE OXIMETER, PER HOUR", 4, 540, 6, "", false},
      {"900201B", "C100104R", "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 1500, 4, "", false},
  };
  for (const Service& s : services) {
    const QString stay = Latin1(s.stay);
    const QString bill = BillTable(stay);
    conn.Execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                "TransDate, UserID, PackageID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001', ?)")
                     .arg(bill),
                 {stay, Latin1(s.slip), Latin1(s.dept), Latin1(s.item), Latin1(s.description), s.quantity, s.amount,
                  at(s.hoursAgo), Latin1(s.package)});
    if (s.revoked)
      conn.Execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                  "TransDate, UserID, TransType, SupervisorID, Remarks) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2001', 'C', '', 'CHARGED TWICE')")
                       .arg(bill),
                   {stay, Latin1(s.slip), Latin1(s.dept), Latin1(s.item), Latin1(s.description), -s.quantity, -s.amount,
                    at(s.hoursAgo - 2)});
  }
  struct Issue {
    const char* stay;
    const char* slip;
    const char* revenue;
    const char* item;
    const char* location;
    double quantity, amount;
    int hoursAgo;
    const char* package;
    bool revoked;
  };
  const Issue issues[] = {
      {"900105", "C100101R", "PH", "000106", "20", 1, 365, 30, "", false},
      {"900105", "C100101R", "CS", "000502", "21", 2, 190, 30, "", false},
      {"900105", "C100102R", "PH", "000101", "20", 2, 13, 20, "RRP01", false},
      {"900105", "C100102R", "PH", "000106", "20", 1, 365, 20, "RRP01", false},
      {"900105", "C100103R", "PH", "000104", "20", 2, 370, 6, "", true},
      {"900201B", "C100104R", "PH", "000101", "20", 4, 26, 4, "", false},
  };
  for (const Issue& s : issues) {
    const QVariantList line{Latin1(s.slip), Latin1(s.stay), Latin1(s.item), Latin1(s.location), Latin1(s.revenue)};
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, RevenueID, "
                                "Quantity, Amount, TransDate, PackageID, UserID, QtyIssued) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1001', 0)"),
                 line + QVariantList{s.quantity, s.amount, at(s.hoursAgo), Latin1(s.package)});
    if (s.revoked)
      conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, "
                                  "RevenueID, Quantity, Amount, TransDate, UserID, TransType, QtyIssued) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2001', 'D', 0)"),
                   line + QVariantList{-s.quantity, -s.amount, at(s.hoursAgo - 1)});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "List_All_RRCharges", listCharges},
    {"STATION", "sp_VerifyRR_Charges", verifyCharge},
    {"STATION", "Nurse_UpdateCharging", updateCharging},
};

}  // namespace
}  // namespace topic_charge_list

Topic ChargeListTopic() { return TopicOf(topic_charge_list::kProcedures, topic_charge_list::demoPostings); }

}  // namespace server

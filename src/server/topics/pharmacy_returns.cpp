// The returns of medicines and supplies: the unit amount of an issue, the
// credit memo print lines (erased and appended by user, admission and memo;
// read back with the memo's items), and the notice of a return that the
// pharmacy or the central supply reads.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_pharmacy_returns {
namespace {

// The unit amount an item was issued at on a charge slip: what its issue
// lines there cost over what they issued. No row for a slip that did not
// issue the item.
void getActualAmount(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT SUM(K.Amount) / SUM(K.Quantity) AS Amount "
                               "FROM INVENTORY..tbInvStockcard K "
                               "WHERE K.Refnum = ? AND K.ItemId = ? AND ifnull(K.TransType, '') = '' "
                               "GROUP BY K.Refnum, K.ItemId HAVING SUM(K.Quantity) > 0"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// Erases the credit memo print lines of a user, admission and memo.
void eraseCM(engine::ProcContext& c) {
  c.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvCMPrint WHERE UserID = ? AND IDNum = ? AND RefNum = ?"),
         {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed()});
}

// Appends one print line: user, memo, description, quantity, amount, charge
// slip, quantity issued, admission.
void appendCM(engine::ProcContext& c) {
  if (c.text(1).trimmed().isEmpty()) c.raise(QStringLiteral("A credit memo print line needs the memo number."));
  c.exec(QStringLiteral("INSERT INTO INVENTORY..tbInvCMPrint (UserID, RefNum, Description, Quantity, Amount, "
                        "ChargeSlip, QtyIssued, IDNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2), c.real(3), c.money(4), c.text(5).trimmed(), c.integer(6),
          c.text(7).trimmed()});
}

// The items of a posted credit memo, from its stock card lines: the item,
// the quantity as kept (negative), the amount given back, the charge slip
// of the issue (REFNUM), who posted it (DispenserName) and who encoded it.
void getCMPrint(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT K.ItemId AS ItemID, K.Quantity, abs(K.Amount) AS Amount, K.Refnum AS REFNUM, "
                               "ifnull(U.LastName + ', ' + U.FirstName, ifnull(K.UserID, '')) AS DispenserName, "
                               "ifnull(E.LastName + ', ' + E.FirstName, ifnull(K.Encoder, '')) AS Encoder "
                               "FROM INVENTORY..tbInvStockcard K "
                               "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = K.UserID "
                               "LEFT OUTER JOIN STATION..tbNurseUsers E ON E.EmployeeID = K.Encoder "
                               "WHERE K.IDNum = ? AND K.CreditMemoNum = ? AND K.TransType = 'C' "
                               "ORDER BY K.SequenceNumber"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// The lines CMSlip.rpt prints: the memo's print lines that the user (a
// reprint) wrote, else its stock card lines as posted.
void cmSlipLines(engine::ProcContext& c) {
  const QString admission = c.text(0).trimmed();
  const QString memo = c.text(1).trimmed();
  const QString user = c.text(2).trimmed();
  if (c.query(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvCMPrint WHERE IDNum = ? AND RefNum = ? AND UserID = ?"),
              {admission, memo, user})
          ->rowCount > 0) {
    return c.returnQuery(QStringLiteral("SELECT ChargeSlip, Description, Quantity, Amount FROM INVENTORY..tbInvCMPrint "
                                        "WHERE IDNum = ? AND RefNum = ? AND UserID = ? ORDER BY LineNo"),
                         {admission, memo, user});
  }
  c.returnQuery(QStringLiteral("SELECT K.Refnum AS ChargeSlip, "
                               "ltrim(rtrim(ifnull(M.DrugName, '') + ' ' + ifnull(M.Description, ''))) AS Description, "
                               "abs(K.Quantity) AS Quantity, abs(K.Amount) AS Amount "
                               "FROM INVENTORY..tbInvStockcard K "
                               "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = K.ItemId "
                               "WHERE K.IDNum = ? AND K.CreditMemoNum = ? AND K.TransType = 'C' "
                               "ORDER BY K.SequenceNumber"),
                {admission, memo});
}

// The notice of one returned item to the pharmacy ("PC") or the central
// supply ("CC"): hospital number, admission, code, item, quantity issued,
// quantity returned, amount, charge slip, credit memo, remarks, user, station.
void saveCreditMemoNotice(engine::ProcContext& c) {
  const QString admission = c.text(1).trimmed();
  if (admission.isEmpty()) c.raise(QStringLiteral("A return notice needs the admission number."));
  const QString code = c.text(2).trimmed().toUpper();
  if (code != QLatin1String("PC") && code != QLatin1String("CC"))
    c.raise(QStringLiteral("There is no return to '%1'.").arg(code));
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseCreditMemoNotice (HospNum, IDNum, RevenueID, ItemID, QtyIssued, "
                        "QtyReturned, Amount, ChargeSlip, CreditMemoNum, Remarks, UserID, StationID, NoticeDate) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), admission, code, c.text(3).trimmed(), c.real(4), c.real(5), c.money(6),
          c.text(7).trimmed(), c.text(8).trimmed(), c.text(9), c.text(10).trimmed(), c.text(11).trimmed(),
          engine::StoreDateTime(engine::Clock::now())});
}

// The log-book lines of the demo issues, one per item and charge slip, under
// the code its return carries ("PC" pharmacy, "CC" central supply).
void demo(ado::Connection& conn) {
  conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (StationID, IDNum, RevenueID, ItemID, ReferenceNum) "
                              "SELECT DISTINCT '', IDNum, CASE WHEN LocationID = '21' THEN 'CC' ELSE 'PC' END, "
                              "ItemId, Refnum FROM INVENTORY..tbInvStockcard WHERE ifnull(TransType, '') = ''"));
}

const NamedProcedure kProcedures[] = {
    {"INVENTORY", "Pharma_GetActualAmount", getActualAmount},
    {"INVENTORY", "Pharma_EraseCM", eraseCM},
    {"INVENTORY", "Pharma_AppendCM", appendCM},
    {"INVENTORY", "Pharma_GetCMPrint", getCMPrint},
    {"INVENTORY", "Pharma_CMSlipLines", cmSlipLines},
    {"STATION", "sp_Nurse_Save_CreditMemo_CommunicationFile", saveCreditMemoNotice},
};

}  // namespace
}  // namespace topic_pharmacy_returns

Topic PharmacyReturnsTopic() { return TopicOf(topic_pharmacy_returns::kProcedures, topic_pharmacy_returns::demo); }

}  // namespace server

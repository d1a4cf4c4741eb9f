// What the CDF figures read from billing: the transaction rows of an
// admission (its bill lines, its stock card lines that no bill line already
// carries, and its adjustments that no stock card line already carries),
// classed by revenue code, stock location and billing's own classes; and
// the CDF a patient has used.

#include <iterator>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_charge_cdf {
namespace {

// The transaction rows of the admission `id` in the fields the figures read.
void transactionsOf(engine::ProcContext& c, const QString& id) {
  const QString bill = BillTable(id);
  c.returnQuery(
      QStringLiteral(
          "SELECT T.RevenueID, T.ItemID, T.LocationID, ifnull(K.hemorequest, 0) AS hemorequest, "
          "CASE WHEN K.DrCr IS NOT NULL THEN K.DrCr WHEN ifnull(T.DoctorID,'') <> '' THEN 'P' ELSE '' END AS DrCr, "
          "ifnull(K.LGRP, '') AS LGRP, T.Amount FROM ("
          " SELECT B.RefNum AS Refnum, B.RevenueID, B.ItemID, '' AS LocationID, B.DoctorID, B.Amount, B.TransDate "
          " FROM %1 B WHERE B.IDNum = ?"
          " UNION ALL"
          " SELECT S.Refnum, ifnull(S.RevenueID, CASE S.LocationID WHEN '20' THEN 'PH' WHEN '21' THEN 'CS' END), "
          " S.ItemId, S.LocationID, NULL, S.Amount, S.TransDate FROM INVENTORY..tbInvStockcard S WHERE S.IDNum = ?"
          " AND NOT EXISTS (SELECT 1 FROM %1 B WHERE B.IDNum = ? AND B.RefNum = S.Refnum AND B.ItemID = S.ItemId)"
          " UNION ALL"
          " SELECT A.Refnum, A.RevenueID, A.ItemID, '', NULL, A.Amount, A.TransDate FROM BILLING..tbBillAdjustInfo A"
          " WHERE A.IDNum = ? AND A.Amount IS NOT NULL AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard S"
          " WHERE S.IDNum = ? AND S.Refnum = A.Refnum AND S.ItemId = A.ItemID)"
          ") T LEFT OUTER JOIN BILLING..tbBillLineClass K ON K.Refnum = T.Refnum AND K.ItemID = T.ItemID "
          "ORDER BY T.TransDate")
          .arg(bill),
      {id, id, id, id, id});
}

// An in-patient admission: its number first, the second value empty.
void admissionTransactions(engine::ProcContext& c) { transactionsOf(c, c.text(0).trimmed()); }

// An out-patient registration: the first value empty, its number second.
void registrationTransactions(engine::ProcContext& c) { transactionsOf(c, c.text(1).trimmed()); }

// The CDF the patient has used: one row, Amount (Null when none).
void utilizedCDF(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT sum(Amount) AS Amount FROM BILLING..tbParsCDFUtilized WHERE hospnum = ?"),
                {c.text(0).trimmed()});
}

// Patients with a CDF: 900001 (admission 900101) with a balance; 900002
// (900102) whose CDF is used up; 900006 (visit 900201B) with two entries and
// a balance. The others have none.
void demo(ado::Connection& conn) {
  auto cdf = [&](const char* hospnum, double amount) {
    conn.Execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES (?, ?)"),
                 {Latin1(hospnum), amount});
  };
  auto used = [&](const char* hospnum, const char* id, double amount) {
    conn.Execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, IDNum, Amount, TransDate) "
                                "VALUES (?, ?, ?, ?)"),
                 {Latin1(hospnum), Latin1(id), amount, engine::StoreDateTime(engine::Clock::now().addDays(-1))});
  };
  auto line = [&](const char* id, const char* ref, const char* revenue, const char* item, const char* text,
                  double amount) {
    const QString admission = Latin1(id);
    conn.Execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                "TransDate, UserID) VALUES (?, ?, ?, ?, ?, 1, ?, ?, '1001')")
                     .arg(BillTable(admission)),
                 {admission, Latin1(ref), Latin1(revenue), Latin1(item), Latin1(text), amount,
                  engine::StoreDateTime(engine::Clock::now().addDays(-1))});
  };
  cdf("900001", 20000);
  used("900001", "900101", 5000);
  // A deposit and the CDF already applied to the bill.
  line("900101", "OR100231", "PY", "PY", "PARTIAL PAYMENT", -3000);
  line("900101", "CP100017", "CP", "CP", "CDF APPLIED", -2500);

  cdf("900002", 7500);
  used("900002", "900102", 7500);

  cdf("900006", 3000);
  cdf("900006", 2000);
  line("900201B", "OR200114", "PY", "PY", "PAYMENT", -500);
}

const NamedProcedure kProcedures[] = {
    {"BILLING", "sp_billing_search_for_patient_transactions_Kidney", admissionTransactions},
    {"BILLING", "sp_billing_search_for_patient_transactions_Kidney_Consolidated", registrationTransactions},
    {"BILLING", "sp_Pars_Get_UtilizedCDF", utilizedCDF},
};

}  // namespace
}  // namespace topic_charge_cdf

Topic ChargeCdfTopic() { return TopicOf(topic_charge_cdf::kProcedures, topic_charge_cdf::demo); }

}  // namespace server

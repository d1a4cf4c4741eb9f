// What the medicine request entry asks of the server besides the request
// lines themselves: the doses of an item requested and not yet used, the
// refresh of the admission's medicine list from its pharmacy requests, the
// company price of an item and its high-alert and refrigerated tags. Demo
// rows: company prices, tagged items, a pending pharmacy request, one
// processed today and doses requested but not all given.

#include <QDateTime>
#include <algorithm>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_pharmacy_requests {
namespace {

// Admission, item, mode: Unused, what was requested of the item (revoked
// requests aside) less what was administered or received from the patient.
void notAdministeredMeds(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString item = c.text(1).trimmed();
  auto requested = c.query(QStringLiteral("SELECT ifnull(SUM(Quantity), 0) FROM STATION..tbNurseCommunicationFile "
                                          "WHERE IDNum = ? AND RevenueID = 'PH' AND ItemID = ? "
                                          "AND ifnull(RecordStatus, '') <> 'R'"),
                           {id, item});
  auto used = c.query(QStringLiteral("SELECT ifnull(SUM(ifnull(M.QtyAdministered, 0) + ifnull(M.QtyFromPatient, 0)), 0) "
                                     "FROM STATION..tbNursePatientMedicines M "
                                     "INNER JOIN STATION..tbNurseCommunicationFile C ON C.Requestnum = M.Requestnum "
                                     "WHERE M.IDNum = ? AND M.DrugID = ? AND ifnull(C.RecordStatus, '') <> 'R'"),
                      {id, item});
  auto out = NewRows({QStringLiteral("IDNum"), QStringLiteral("ItemID"), QStringLiteral("Unused")},
                     {ado::adVarChar, ado::adVarChar, ado::adDouble});
  AddRow(*out, {id, item, requested->at(0, 0).toDouble() - used->at(0, 0).toDouble()});
  c.returnRows(out);
}

// Admission: its pharmacy request lines not yet in the medicine list join it
// (revoked ones never do), nothing given yet.
void insertMedicines(engine::ProcContext& c) {
  c.exec(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, DrugName, Dosage, "
                        "QtyRequested, QtyAdministered, QtyFromPatient, OrderDate, UserID, UpdatedOn) "
                        "SELECT C.Requestnum, C.IDNum, C.ItemID, C.Description, C.Dosage, C.Quantity, 0, 0, "
                        "C.RequestDate, C.UserID, ? FROM STATION..tbNurseCommunicationFile C "
                        "WHERE C.IDNum = ? AND C.RevenueID = 'PH' AND ifnull(C.RecordStatus, '') <> 'R' "
                        "AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientMedicines M "
                        "WHERE M.Requestnum = C.Requestnum)"),
         {engine::StoreDateTime(engine::Clock::now()), c.text(0).trimmed()});
}

// Item, location: CompanyPrice, the item's company price there; no row when it has none.
void companyPrice(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT TOP 1 ItemID, LocationID, CompanyPrice FROM INVENTORY..tbInvCompanyPrice "
                               "WHERE ItemKey = ? AND LocationID = ? "
                               "ORDER BY CASE WHEN ItemID = ? THEN 0 ELSE 1 END"),
                {ItemCodeKey(c.text(0)), c.text(1).trimmed(), c.text(0).trimmed()});
}

// Item: HighAlert and Refrigerated; no row for an item without tags.
void highAlertRefrigerated(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT TOP 1 ItemID, HighAlert, Refrigerated FROM INVENTORY..tbInvItemTag "
                               "WHERE ItemKey = ? ORDER BY CASE WHEN ItemID = ? THEN 0 ELSE 1 END"),
                {ItemCodeKey(c.text(0)), c.text(0).trimmed()});
}

void demo(ado::Connection& conn) {
  // Company prices at the pharmacy (900102 is charged to a company).
  const struct {
    const char* item;
    double price;
  } prices[] = {{"000101", 5.25}, {"000103", 380}, {"000106", 330}, {"000111", 80}};
  for (const auto& p : prices)
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) "
                                "VALUES (?, '20', ?)"),
                 {Latin1(p.item), p.price});
  const struct {
    const char* item;
    int highAlert, refrigerated;
  } tags[] = {{"000110", 1, 0}, {"000105", 1, 0}, {"000103", 0, 1}, {"000106", 1, 1}};
  for (const auto& t : tags)
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvItemTag (ItemID, HighAlert, Refrigerated) VALUES (?, ?, ?)"),
                 {Latin1(t.item), t.highAlert, t.refrigerated});

  // On 900105: TORADOL still pending, PLASIL processed today, LOSEC (3
  // requested two days ago, 1 given) with doses not yet given; what was
  // processed the pharmacy issued. Each named as the request entry names
  // it, with strength and form.
  const QDateTime now = engine::Clock::now();
  const struct {
    const char* number;
    const char* item;
    const char* dosage;
    double quantity, price;
    int hoursAgo;
    const char* status;
    bool today;  // processed today, also in the small hours
    const char* slip;  // the pharmacy's issue of a processed request
  } lines[] = {{"PHDEMO0001", "000104", "Q8H", 3, 185, 3, "", false, nullptr},
               {"PHDEMO0002", "000107", "TID", 3, 42, 5, "X", true, "PH260141"},
               {"PHDEMO0003", "000108", "OD", 3, 58, 48, "X", false, "PH260107"}};
  for (const auto& l : lines) {
    const QDateTime when = now.addSecs(-3600LL * l.hoursAgo);
    const bool processed = QString::fromLatin1(l.status) == QLatin1String("X");
    // An hour after the request, but never before today's midnight when it was processed today.
    QDateTime processedAt = now.addSecs(-3600LL * (l.hoursAgo - 1));
    if (l.today) processedAt = std::max(processedAt, QDateTime(now.date(), QTime(0, 0)));
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, PatientType, "
                                "RevenueID, ItemID, Description, Quantity, Amount, Dosage, RequestDate, DoctorID, "
                                "DoctorName, UserID, Remarks, StationID, Stat, GenericFlag, TransNum, RecordStatus, "
                                "ProcessDate, ProcessBy) "
                                "VALUES (?, '900005', '900105', 'I', 'PH', ?, ?, ?, ?, ?, ?, 'D0002', '', '1001', '', "
                                "'RR', 'N', '0', ?, ?, ?, ?)"),
                 {Latin1(l.number), Latin1(l.item), ItemDescription(conn, Latin1(l.item)), l.quantity,
                  l.quantity * l.price,
                  Latin1(l.dosage), engine::StoreDateTime(when), Latin1(l.number),
                  processed ? QVariant(QStringLiteral("X")) : QVariant(),
                  processed ? QVariant(engine::StoreDateTime(processedAt)) : QVariant(),
                  processed ? QVariant(QStringLiteral("PHARMACIST")) : QVariant()});
    if (l.slip) IssueRequest(conn, Latin1(l.number), Latin1(l.slip), processedAt);
  }
  conn.Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, DrugName, "
                              "Dosage, QtyRequested, QtyAdministered, QtyFromPatient, OrderDate, UserID, UpdatedOn) "
                              "VALUES ('PHDEMO0003', '900105', '000108', ?, 'OD', 3, 1, 0, ?, '1001', ?)"),
               {ItemDescription(conn, QStringLiteral("000108")), engine::StoreDateTime(now.addSecs(-3600LL * 48)),
                engine::StoreDateTime(now.addSecs(-3600LL * 24))});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Check_NotAdministeredMeds", notAdministeredMeds},
    {"STATION", "sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines", insertMedicines},
    {"INVENTORY", "sp_Get_CompanyPrice", companyPrice},
    {"INVENTORY", "CheckHAlertRefrigerated", highAlertRefrigerated},
};

}  // namespace
}  // namespace topic_pharmacy_requests

Topic PharmacyRequestsTopic() {
  return TopicOf(topic_pharmacy_requests::kProcedures, topic_pharmacy_requests::demo);
}

}  // namespace server

// The request transactions of an admission as the request form reprint lists
// them: the lines of one medicine or supply save share a transaction number
// (given by Nurse_AppendNurseLogBook), listed newest first with the nurse who
// requested them, and the items of one transaction. Demo rows: medicine and
// supply transactions of 900102, processed days ago.

#include <QLocale>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_pharmacy_supplies {
namespace {

// Revenue ("PH" or "CS"), admission, mode, transaction: mode 1 the
// admission's transactions (time requested, nurse, items, number), mode 0
// the items of one (code, description, frequency, quantity, remarks).
void requestsByRevenue(engine::ProcContext& c) {
  const QString revenue = c.text(0).trimmed().toUpper();
  const QString id = c.text(1).trimmed();
  if (c.integer(2) == 1) {
    auto rows = c.query(QStringLiteral(
                            "SELECT C.TransNum, MIN(C.RequestDate), C.UserID, COUNT(*), U.LastName, U.FirstName, "
                            "U.MiddleName FROM STATION..tbNurseCommunicationFile C "
                            "LEFT JOIN STATION..tbNurseUsers U ON U.EmployeeID = C.UserID "
                            "WHERE C.IDNum = ? AND C.RevenueID = ? AND C.TransNum IS NOT NULL "
                            "GROUP BY C.TransNum, C.UserID, U.LastName, U.FirstName, U.MiddleName "
                            "ORDER BY MIN(C.RequestDate) DESC, C.TransNum DESC"),
                        {id, revenue});
    auto out = NewRows({QStringLiteral("Date/Time Requested"), QStringLiteral("Requesting Nurse"),
                        QStringLiteral("No. of Items"), QStringLiteral("TransNum")},
                       {ado::adVarChar, ado::adVarChar, ado::adInteger, ado::adVarChar});
    for (int r = 0; r < rows->rowCount; ++r) {
      const QDateTime when = engine::ParseServerDateTime(rows->at(r, 1).toString());
      QString nurse = rows->at(r, 4).isNull() ? rows->at(r, 2).toString()
                                              : PersonName(rows->at(r, 4), rows->at(r, 5), rows->at(r, 6));
      AddRow(*out, {QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")), nurse,
                    rows->at(r, 3).toInt(), rows->at(r, 0)});
    }
    c.returnRows(out);
    return;
  }
  c.returnQuery(QStringLiteral("SELECT C.ItemID AS Code, C.Description, ifnull(C.Dosage, '') AS Frequency, "
                               "C.Quantity, ifnull(C.Remarks, '') AS Remarks "
                               "FROM STATION..tbNurseCommunicationFile C "
                               "WHERE C.IDNum = ? AND C.RevenueID = ? AND C.TransNum = ? ORDER BY C.Requestnum"),
                {id, revenue, c.text(3).trimmed()});
}

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  const struct {
    const char* number;
    const char* transaction;
    const char* revenue;
    const char* item;  // named as the catalogue names it, with strength and form or size
    const char* dosage;
    double quantity, price;
    int hoursAgo;
    const char* user;
    const char* remarks;
  } lines[] = {{"RFDEMO0001", "TDEMO0001", "PH", "000101", "TID", 9, 6.5, 96, "1001", "AFTER MEALS"},
               {"RFDEMO0002", "TDEMO0001", "PH", "000104", "Q8H", 3, 185, 96, "1001", ""},
               {"RFDEMO0003", "TDEMO0002", "PH", "000108", "OD", 2, 58, 70, "2001", ""},
               {"RFDEMO0004", "TDEMO0003", "CS", "000501", "", 10, 12, 95, "1001", ""},
               {"RFDEMO0005", "TDEMO0003", "CS", "000503", "", 5, 45, 95, "1001", ""},
               {"RFDEMO0006", "TDEMO0003", "CS", "000508", "", 4, 38, 95, "1001", "FOR DRESSING"},
               {"RFDEMO0007", "TDEMO0004", "CS", "000502", "", 2, 95, 50, "2001", ""}};
  for (const auto& l : lines) {
    const QDateTime when = now.addSecs(-3600LL * l.hoursAgo);
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, PatientType, "
                                "RevenueID, ItemID, Description, Quantity, Amount, Dosage, RequestDate, DoctorID, "
                                "DoctorName, UserID, Remarks, StationID, Stat, GenericFlag, TransNum, RecordStatus, "
                                "ProcessDate, ProcessBy) "
                                "VALUES (?, '900002', '900102', 'I', ?, ?, ?, ?, ?, ?, ?, 'D0001', '', ?, ?, "
                                "'RR', 'N', '0', ?, 'X', ?, 'PHARMACIST')"),
                 {Latin1(l.number), Latin1(l.revenue), Latin1(l.item), ItemDescription(conn, Latin1(l.item)), l.quantity,
                  l.quantity * l.price, Latin1(l.dosage).isEmpty() ? QVariant() : QVariant(Latin1(l.dosage)),
                  engine::StoreDateTime(when), Latin1(l.user), Latin1(l.remarks), Latin1(l.transaction),
                  engine::StoreDateTime(when.addSecs(3600))});
    // What the pharmacy processed it issued, one slip for each request transaction.
    if (QLatin1String(l.revenue) == QLatin1String("PH"))
      IssueRequest(conn, Latin1(l.number), QStringLiteral("PH2602%1").arg(QString::fromLatin1(l.transaction).right(2)),
                   when.addSecs(3600));
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "GetRequestByRevenueID", requestsByRevenue},
};

}  // namespace
}  // namespace topic_pharmacy_supplies

Topic PharmacySuppliesTopic() {
  return TopicOf(topic_pharmacy_supplies::kProcedures, topic_pharmacy_supplies::demo);
}

}  // namespace server

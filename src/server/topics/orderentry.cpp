// What the chart's order entry reads besides the catalogue views of
// station/schema.cpp: the station's report list and the departments the
// station requests from.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_orderentry {
namespace {

struct DemoReport {
  const char* type;
  const char* name;
  int status;  // 1 listed
};

// The chart shows them by name; its icons go by position, so the names sort
// as the pictures run (census, diet, discharge, income, ..., notices), and
// the tenth report has none.
const DemoReport kReports[] = {
    {"1", "Census Report by Station", 1},
    {"0", "Diet List", 1},
    {"2", "Discharged List", 1},
    {"8", "Income Report (Detailed)", 1},
    {"9", "Income Report (Summary)", 1},
    {"4", "Medicines Posted to Patient", 1},
    {"6", "Orders Processed for Patient", 1},
    {"5", "Posted Supplies", 1},
    {"7", "Status of Discharge Notices", 1},
    {"3", "Summary of Requests and Orders", 1},
    {"1", "Census Report (Old Form)", 0},
};

void demo(ado::Connection& conn) {
  for (const DemoReport& r : kReports) {
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurse_ReportList (ReportType, ReportName, RecordStatus) "
                                "VALUES (?, ?, ?)"),
                 {Latin1(r.type), Latin1(r.name), r.status});
  }
  // The second magnetic resonance department, whose exams are typed under its own name.
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRevenueCode WHERE revenueid = 'MR'")))
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (revenueid, ItemName) VALUES (?, ?)"),
                 {QStringLiteral("MR"), QStringLiteral("MAGNETIC RESONANCE IMAGING")});
}

}  // namespace
}  // namespace topic_orderentry

Topic OrderEntryTopic() { return TopicOf({}, topic_orderentry::demo); }

}  // namespace server

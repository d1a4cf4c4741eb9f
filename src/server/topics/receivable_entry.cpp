// What the receivable window's item entry prices for: discharged patients who
// may still take late charges, one in a room of each room class the station
// has, one covered by an HMO, and two out-patient visits, of rate type "H" and
// of another type. The catalogues, rates, fees and oxygen tanks the lines take
// are the charge window's.

#include "server/topic.h"
#include "server/topics/receivables.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_receivable_entry {
namespace {

const ReceivableDemoPatient kPatients[] = {
    {"900531", "YBANEZ", "AMPARO", "LIM", "F", "1972-04-11", "A+"},
    {"900532", "YBANEZ", "BERNARDO", "SY", "M", "1968-09-23", "O+"},
    {"900533", "YULO", "CARIDAD", "DE LEON", "F", "1988-01-30", "B+"},
    {"900534", "YULO", "DIOSDADO", "REYES", "M", "1959-06-05", "O-"},
    {"900535", "YSMAEL", "ESPERANZA", "GO", "F", "1979-11-17", "AB+"},
    {"900536", "YSMAEL", "FLORENTINO", "UY", "M", "1966-02-14", "A-"},
    {"900537", "YAMBAO", "GLORIA", "TAN", "F", "1993-07-08", "O+"},
};

// The room classes, in the order the admissions below take them.
const char* const kClasses[] = {"A", "B", "C", "D", "E"};

const ReceivableDemoStay kAdmissions[] = {
    {"900531", "900531", 5, 2, -1, false, "900531", false, "REG", nullptr, nullptr, "INGUINAL HERNIA, RIGHT"},
    {"900532", "900532", 6, 2, -1, false, "900532", false, "SOF", nullptr, nullptr, "GALLSTONES"},
    {"900533", "900533", 4, 1, -1, false, "900533", false, nullptr, nullptr, nullptr, "FRACTURE, LEFT RADIUS"},
    {"900534", "900534", 8, 3, -1, false, "900534", false, "DM", nullptr, nullptr, "BENIGN PROSTATIC HYPERPLASIA"},
    {"900535", "900535", 9, 2, -1, false, "900535", false, "CLD", nullptr, nullptr, "THYROID NODULE"},
    // Covered by an HMO (company C0001), in a room of class B.
    {"900536", "900536", 5, 1, -1, false, "C0001", false, "REG", nullptr, nullptr, "LAPAROSCOPIC APPENDECTOMY"},
};

const ReceivableDemoStay kVisits[] = {
    {"900541B", "900537", 3, 3, -1, false, "900537", false, nullptr, nullptr, nullptr, "EXCISION OF LIPOMA", "H"},
    // The patient of 900531, back for his wound the day after he went home.
    {"900542B", "900531", 1, 1, -1, false, "900531", false, nullptr, nullptr, nullptr, "WOUND DRESSING", "C"},
};

void demo(ado::Connection& conn) {
  // A room of each class, the wards' before the recovery room's; a class the
  // station has no room of takes the first room of class A.
  QStringList rooms;
  for (const char* cls : kClasses) {
    auto rs = conn.Execute(QStringLiteral("SELECT TOP 1 RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomClassID = ? "
                                          "ORDER BY CASE WHEN StationID = 'RR' THEN 1 ELSE 0 END, RoomID"),
                           {Latin1(cls)});
    rooms << (rs->Eof() ? QString() : rs->value(QStringLiteral("RoomID")).toString());
  }
  for (QString& room : rooms)
    if (room.isEmpty()) room = rooms.first().isEmpty() ? QStringLiteral("RR-01") : rooms.first();
  rooms << rooms[1];  // the HMO patient's
  WriteReceivableDemo(conn, kPatients, kAdmissions, rooms, kVisits);
}

}  // namespace
}  // namespace topic_receivable_entry

Topic ReceivableEntryTopic() { return TopicOf({}, topic_receivable_entry::demo); }

}  // namespace server

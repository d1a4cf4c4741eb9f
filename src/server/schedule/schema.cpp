// The SCHEDULE database: the operating room's day grid.

#include "server/schema.h"

namespace server {

void DeclareScheduleSchema(engine::Registry& registry) {
  const Database db(registry, "SCHEDULE");

  // The OR day grid: its start (a time of day), length and increment, in
  // minutes; one row, which may be absent.
  db.table(R"(
    CREATE TABLE tbORApplication (
      StartTime DATETIME, DayLength INTEGER, ScheduleIncrement INTEGER))");

  // The operating rooms, listed by SortOrder; Status "A" active.
  db.table(R"(
    CREATE TABLE tbORRoom (
      RoomID TEXT PRIMARY KEY, RoomName TEXT NOT NULL, SortOrder INTEGER, Status TEXT DEFAULT 'A'))");

  // A case booked in an operating room: its start, length in minutes, the
  // text the day view shows and its category (Null: none).
  db.table(R"(
    CREATE TABLE tbORSchedule (
      ScheduleID INTEGER PRIMARY KEY AUTOINCREMENT, RoomID TEXT NOT NULL, StartTime DATETIME NOT NULL,
      Length INTEGER NOT NULL, Description TEXT NOT NULL, CategoryName TEXT))",
           {"CREATE INDEX ixORScheduleStart ON tbORSchedule (StartTime)"});

  // A station's request for an operation slot: when, for whom, what and by
  // whom, as the request sends them; its status ("Pending" until the operating
  // room confirms it, or "Revoked"), when it was made, who revoked it and when.
  db.table(R"(
    CREATE TABLE tbORScheduleRequest (
      RequestNum INTEGER PRIMARY KEY AUTOINCREMENT, OperationDate DATETIME NOT NULL, Summary TEXT,
      IDNum TEXT NOT NULL, HospNum TEXT, RequestedBy TEXT NOT NULL, ProcedureID TEXT, ProcedureName TEXT,
      SurgeonID TEXT, AnesthesiologistID TEXT, StationID TEXT NOT NULL, Remarks TEXT,
      Status TEXT NOT NULL DEFAULT 'Pending', RequestDate DATETIME NOT NULL, ConfirmedBy TEXT, ConfirmedOn DATETIME,
      RevokedBy TEXT, RevokedOn DATETIME))",
           {"CREATE INDEX ixORScheduleRequestStation ON tbORScheduleRequest (StationID, RequestDate)"});
}

}  // namespace server

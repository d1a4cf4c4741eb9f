// The SCHEDULE database: the operating room's day grid.

#include "server/schema.h"

namespace server {

void DeclareScheduleSchema(engine::Registry& registry) {
  const Database db(registry, "SCHEDULE");

  // The OR day grid: its start, length and increment; one row, which may be absent.
  db.table(R"(
    CREATE TABLE tbORApplication (
      StartTime DATETIME, DayLength INTEGER, ScheduleIncrement INTEGER))");
}

}  // namespace server

// The HEMODIALYSIS database: the dialyzer catalogue and the notifications sent
// to the unit. One block per table, in the order of their names.

#include "server/schema.h"

namespace server {

void DeclareHemodialysisSchema(engine::Registry& registry) {
  const Database db(registry, "HEMODIALYSIS");

  // Notifications sent to the unit, several per admission, at most one
  // pending (an empty recordstatus).
  db.table(R"(
    CREATE TABLE tbHemo_Communication (
      idnum TEXT NOT NULL, recordstatus TEXT, Transdate DATETIME))",
           {"CREATE INDEX ixHemo_CommunicationAdmission ON tbHemo_Communication (idnum)"});

  // The dialyzer catalogue, searched by the start of its description.
  db.table(R"(
    CREATE TABLE tbHemoDialyzer (
      DialyzerID TEXT PRIMARY KEY, Description TEXT))",
           {"CREATE INDEX ixHemoDialyzerDescription ON tbHemoDialyzer (Description)"});
}

}  // namespace server

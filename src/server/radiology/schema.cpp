// The RADIOLOGY database: the interpretations of x-ray, ultrasound and CT
// requests and the result print rows. One block per table, in the order of
// their names.

#include "server/schema.h"

namespace server {

void DeclareRadiologySchema(engine::Registry& registry) {
  const Database db(registry, "RADIOLOGY");

  // CT interpretations (rich text), one per request.
  db.table(R"(
    CREATE TABLE tbCTResult (
      Requestnum TEXT PRIMARY KEY, Interpretation TEXT))");

  // The print rows of a user's result print for an admission.
  db.table(R"(
    CREATE TABLE tbRadioResult (
      UserID TEXT NOT NULL, AdmNum TEXT NOT NULL))",
           {"CREATE INDEX ixRadioResultUser ON tbRadioResult (UserID, AdmNum)"});

  // Ultrasound interpretations (rich text), one per request.
  db.table(R"(
    CREATE TABLE tbUlResult (
      Requestnum TEXT PRIMARY KEY, Interpretation TEXT))");

  // X-ray interpretations (rich text), one per request.
  db.table(R"(
    CREATE TABLE tbXRResult (
      Requestnum TEXT PRIMARY KEY, Interpretation TEXT))");
}

}  // namespace server

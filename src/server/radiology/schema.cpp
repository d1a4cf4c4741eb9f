// The RADIOLOGY database: the x-ray, ultrasound and CT results with their
// interpretations, and the result print rows. One block per table, in the order of
// their names.

#include "server/schema.h"

namespace server {

void DeclareRadiologySchema(engine::Registry& registry) {
  const Database db(registry, "RADIOLOGY");

  // CT results, one per request: the admission and patient, the exam as the
  // section recorded it, when requested (TransDate) and resulted, the
  // radiologist (BUILD_FILE..tbCoDoctor) and the interpretation (rich text).
  // The station sees a result once the section has released it.
  db.table(R"(
    CREATE TABLE tbCTResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, RadiologistID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT))",
           {"CREATE INDEX ixCTResultAdmission ON tbCTResult (IDNum, ResultDate)",
            "CREATE INDEX ixCTResultPatient ON tbCTResult (HospNum)"});

  // The print rows of a user's result print for an admission.
  db.table(R"(
    CREATE TABLE tbRadioResult (
      UserID TEXT NOT NULL, AdmNum TEXT NOT NULL))",
           {"CREATE INDEX ixRadioResultUser ON tbRadioResult (UserID, AdmNum)"});

  // Ultrasound results, one per request, as the CT results (the doctor is the sonologist).
  db.table(R"(
    CREATE TABLE tbUlResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, RadiologistID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT))",
           {"CREATE INDEX ixUlResultAdmission ON tbUlResult (IDNum, ResultDate)",
            "CREATE INDEX ixUlResultPatient ON tbUlResult (HospNum)"});

  // X-ray results, one per request, as the CT results.
  db.table(R"(
    CREATE TABLE tbXRResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, RadiologistID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT))",
           {"CREATE INDEX ixXRResultAdmission ON tbXRResult (IDNum, ResultDate)",
            "CREATE INDEX ixXRResultPatient ON tbXRResult (HospNum)"});
}

}  // namespace server

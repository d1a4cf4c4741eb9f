// The LABORATORY database: the laboratory request form's print rows, the
// results with their lines, and the laboratory's sections. One block per
// table, in the order of their names.

#include "server/schema.h"

namespace server {

void DeclareLaboratorySchema(engine::Registry& registry) {
  const Database db(registry, "LABORATORY");

  // The lines of one user's last laboratory request form: source "NS", the
  // exam, specimen and section, the user and nurse, STAT mark, account,
  // request number, requesting doctor and time.
  db.table(R"(
    CREATE TABLE tbLabRequestForm (
      Source TEXT, ExamID TEXT, SpecimenID TEXT, UserID TEXT, SectionID TEXT, NurseID TEXT, Stat TEXT,
      AccountNum TEXT, Requestnum TEXT, DoctorID TEXT, RequestDate DATETIME, EncodedBy TEXT))",
           {"CREATE INDEX ixLabRequestFormUser ON tbLabRequestForm (UserID, Requestnum)"});

  // Laboratory results, one per request: the admission and patient, the exam
  // and its section as the laboratory recorded them, the charge slip of the
  // request (Reference), when requested and resulted, who performed and who
  // signed it. The station sees a result once the laboratory has released it.
  db.table(R"(
    CREATE TABLE tbLabResult (
      RequestNum TEXT PRIMARY KEY, IDNum TEXT NOT NULL, HospNum TEXT, LabExamID TEXT, ExamName TEXT,
      SectionCode TEXT, Reference TEXT, RequestDate DATETIME, ResultDate DATETIME,
      Released BIT NOT NULL DEFAULT 0, MedTech TEXT, Pathologist TEXT, Remarks TEXT))",
           {"CREATE INDEX ixLabResultAdmission ON tbLabResult (IDNum, ResultDate)",
            "CREATE INDEX ixLabResultReference ON tbLabResult (Reference)"});

  // The lines of a laboratory result in the order printed: the test, its
  // result and unit, the normal values and a flag ("H" high, "L" low). A
  // line names the exam it measures (LabExamID: a test of a panel has its
  // own code; none: the result's exam), and keeps the result as a number
  // (ResultValue, Null when it is not one) and the normal range as low and
  // high beside their texts, for the graph of an exam over an admission.
  db.table(R"(
    CREATE TABLE tbLabResultLine (
      RequestNum TEXT NOT NULL, LineNo INTEGER NOT NULL, Test TEXT, Result TEXT, Unit TEXT,
      NormalValue TEXT, Flag TEXT, LabExamID TEXT, ResultValue REAL, NormalLow REAL, NormalHigh REAL,
      PRIMARY KEY (RequestNum, LineNo)))");

  // The laboratory's sections ("HEMATOLOGY", "BLOOD CHEMISTRY", ...).
  db.table(R"(
    CREATE TABLE tbLabSection (
      SectionCode TEXT PRIMARY KEY, SectionName TEXT))");
}

}  // namespace server

// The LABORATORY database: the laboratory request form's print rows.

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
}

}  // namespace server

// The HEMODIALYSIS database: the dialyzer catalogue and the notifications sent
// to the unit. One block per table, in the order of their names.

#include "server/schema.h"

namespace server {

void DeclareHemodialysisSchema(engine::Registry& registry) {
  const Database db(registry, "HEMODIALYSIS");

  // Notifications sent to the unit, several per admission, at most one
  // pending. RequestNum is the key a revocation names. recordstatus: empty
  // while pending, "P" processed by the unit, "R" revoked by the station
  // (UpdatedOn). StationID and RoomID: the patient's ward and room when it was
  // sent; Transdate: when it was sent; HemoDate: the treatment's date and time.
  // AccessType (0 AVF, 1 AVS, 2 FC, 3 GRAFT, 4 JC, 5 SC), Dialysate (0 Na,
  // 1 K, 2 Glucose, 3 Ca, 4 KCL) and TransType (0 cash, 1 charge) hold the
  // index of the nurse's choice; PatientClass "P" pay or "S" service;
  // PatientType "I" sent from an in-patient's chart.
  db.table(R"(
    CREATE TABLE tbHemo_Communication (
      RequestNum INTEGER PRIMARY KEY AUTOINCREMENT,
      HospNum TEXT, idnum TEXT NOT NULL, Transdate DATETIME,
      StationID TEXT, RoomID TEXT, PatientClass TEXT, HemoDate DATETIME,
      Duration TEXT, AccessType TEXT, DialyzerID TEXT, ConsultantID TEXT,
      ResidentID TEXT, Diagnosis TEXT, Dialysate TEXT, Heparin TEXT,
      Others TEXT, ProtamineSulfate TEXT, TransType TEXT, PatientType TEXT,
      recordstatus TEXT, UpdatedOn DATETIME))",
           {"CREATE INDEX ixHemo_CommunicationAdmission ON tbHemo_Communication (idnum)",
            "CREATE INDEX ixHemo_CommunicationStation ON tbHemo_Communication (StationID)"});

  // The dialyzer catalogue, searched by the start of its description.
  db.table(R"(
    CREATE TABLE tbHemoDialyzer (
      DialyzerID TEXT PRIMARY KEY, Description TEXT))",
           {"CREATE INDEX ixHemoDialyzerDescription ON tbHemoDialyzer (Description)"});
}

}  // namespace server

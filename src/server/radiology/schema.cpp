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
  // The station sees a result once the section has released it. What the
  // result print adds: the film number (XrayNum) and the section's control
  // number, its remarks, the reading radiologist's code (RadCode, missing on
  // results read before codes were kept) and up to three further
  // radiologists who read the exam with him, as their names print.
  db.table(R"(
    CREATE TABLE tbCTResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, RadiologistID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT, XrayNum TEXT, ControlNum TEXT, Remarks TEXT, RadCode TEXT,
      Radiologist2 TEXT, Radiologist3 TEXT, Radiologist4 TEXT))",
           {"CREATE INDEX ixCTResultAdmission ON tbCTResult (IDNum, ResultDate)",
            "CREATE INDEX ixCTResultPatient ON tbCTResult (HospNum)"});

  // The rows a user's result print reads (Reports/RadioResult.Rpt): one set
  // per printing user (UserID, the employee code) and admission (AdmNum),
  // replaced by every print. The values as the chart hands them over: the
  // patient's particulars from the chart header, the exam and its dates, the
  // film and control numbers, the interpretation as it is kept (rich text),
  // the radiologists, the remarks. Addendum is a place the chart sends empty.
  db.table(R"(
    CREATE TABLE tbRadioResult (
      UserID TEXT NOT NULL, AdmNum TEXT NOT NULL, PatientName TEXT, HospNum TEXT, Doctor TEXT,
      ExamName TEXT, CivilStatus TEXT, Age TEXT, Sex TEXT, XrayNum TEXT, RoomID TEXT, TransDate TEXT,
      Interpretation TEXT, Radiologist TEXT, Address TEXT, TelNum TEXT, FilmNum TEXT, ControlNum TEXT,
      Radiologist2 TEXT, Remarks TEXT, Addendum TEXT, RadCode TEXT, Radiologist3 TEXT, Radiologist4 TEXT,
      PrintedOn DATETIME))",
           {"CREATE INDEX ixRadioResultUser ON tbRadioResult (UserID, AdmNum)"});

  // Ultrasound results, one per request, as the CT results (the doctor is the sonologist).
  db.table(R"(
    CREATE TABLE tbUlResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, RadiologistID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT, XrayNum TEXT, ControlNum TEXT, Remarks TEXT, RadCode TEXT,
      Radiologist2 TEXT, Radiologist3 TEXT, Radiologist4 TEXT))",
           {"CREATE INDEX ixUlResultAdmission ON tbUlResult (IDNum, ResultDate)",
            "CREATE INDEX ixUlResultPatient ON tbUlResult (HospNum)"});

  // X-ray results, one per request, as the CT results.
  db.table(R"(
    CREATE TABLE tbXRResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, RadiologistID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT, XrayNum TEXT, ControlNum TEXT, Remarks TEXT, RadCode TEXT,
      Radiologist2 TEXT, Radiologist3 TEXT, Radiologist4 TEXT))",
           {"CREATE INDEX ixXRResultAdmission ON tbXRResult (IDNum, ResultDate)",
            "CREATE INDEX ixXRResultPatient ON tbXRResult (HospNum)"});
}

}  // namespace server

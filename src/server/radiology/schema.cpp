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

  // The readings of an ECG (tbHSResult), as the heart station records them:
  // rhythm, atrial and ventricular rates, P wave, PR interval, QRS, ST
  // segment, T wave, QT interval, the interpretation, the time of the
  // tracing, the reading resident, blood pressure and weight.
  db.table(R"(
    CREATE TABLE tbHSECG (
      Requestnum TEXT PRIMARY KEY, rhythm TEXT, atrial TEXT, ventric TEXT, pwave TEXT, pr_inter TEXT,
      qrs TEXT, st_seg TEXT, twave TEXT, qt_inter TEXT, interpret TEXT, ExamTime TEXT, ResidentID TEXT,
      bp TEXT, WT TEXT))");

  // An ECG copied by the chart for its report (Nurse_addecg_rep): the
  // readings with the patient's particulars and doctors as the chart showed them.
  db.table(R"(
    CREATE TABLE tbHSECGCopy (
      CopyNum INTEGER PRIMARY KEY AUTOINCREMENT, rhythm TEXT, atrial TEXT, ventric TEXT, pwave TEXT,
      pr_inter TEXT, qrs TEXT, st_seg TEXT, twave TEXT, qt_inter TEXT, interpret TEXT, PatientName TEXT,
      IDNum TEXT, Age TEXT, ResultDate TEXT, ExamTime TEXT, RoomID TEXT, AttendingDoctor TEXT,
      Cardiologist TEXT, ResidentID TEXT, bp TEXT, WT TEXT, CopiedOn DATETIME))");

  // The pulmonary readings a heart-station request can carry: when taken,
  // the patient's height and the result.
  db.table(R"(
    CREATE TABLE tbHSPulmo (
      Requestnum TEXT PRIMARY KEY, Transtime TEXT, Height TEXT, result TEXT))");

  // A pulmonary reading copied by the chart for its report (Nurse_addpulmo_rep).
  db.table(R"(
    CREATE TABLE tbHSPulmoCopy (
      CopyNum INTEGER PRIMARY KEY AUTOINCREMENT, PatientName TEXT, Age TEXT, Extra TEXT, RoomID TEXT,
      Sex TEXT, AttendingDoctor TEXT, Transtime TEXT, Height TEXT, ResultDate TEXT, result TEXT,
      Cardiologist TEXT, IDNum TEXT, CopiedOn DATETIME))");

  // Heart-station results, one per request: the admission and patient, the
  // exam, when requested (TransDate) and resulted, the form letter ("A" to
  // "M") that chooses the printed report, the attending doctor and the
  // cardiologist as their names print, the findings and the impression. A
  // package is a row without a form letter; its examinations are rows of
  // their own that name it in PackageNum and are listed only through it. The
  // station sees a result once the section has released it.
  db.table(R"(
    CREATE TABLE tbHSResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, FormType TEXT COLLATE BINARY, PackageNum TEXT,
      AttendingDoctor TEXT, Cardiologist TEXT, Released BIT NOT NULL DEFAULT 0,
      Findings TEXT, Impression TEXT))",
           {"CREATE INDEX ixHSResultAdmission ON tbHSResult (IDNum, ResultDate)",
            "CREATE INDEX ixHSResultPackage ON tbHSResult (PackageNum)"});

  // Needle EMG lines of a neurology result (its file number and patient),
  // one muscle each: side, insertional activity, fibrillations, positive
  // sharp waves, motor unit amplitude and duration, recruitment.
  db.table(R"(
    CREATE TABLE tbNEEMG (
      FileNum TEXT NOT NULL, HospNum TEXT, LineNo INTEGER NOT NULL, Muscle TEXT, Side TEXT,
      Insertional TEXT, Fibrillations TEXT, PositiveWaves TEXT, Amplitude TEXT, Duration TEXT,
      Recruitment TEXT, PRIMARY KEY (FileNum, LineNo)))");

  // Nerve conduction lines of a neurology result (its file number and
  // patient), one nerve and stimulation site each: motor or sensory, the
  // latency (ms), amplitude and conduction velocity (m/s) with its lower limit.
  db.table(R"(
    CREATE TABLE tbNENCV (
      FileNum TEXT NOT NULL, HospNum TEXT, LineNo INTEGER NOT NULL, Nerve TEXT, Kind TEXT, Site TEXT,
      Latency TEXT, Amplitude TEXT, Velocity TEXT, NormalVelocity TEXT, PRIMARY KEY (FileNum, LineNo)))");

  // Neurology results, one per file number: the request it answers with its
  // exam, date and charge slip, the section ("A" EEG, "B" EMG/NCV), the
  // neurologist, findings and impression.
  db.table(R"(
    CREATE TABLE tbNEResult (
      FileNum TEXT PRIMARY KEY, Requestnum TEXT, IDNum TEXT, HospNum TEXT, ExamCode TEXT, ExamName TEXT,
      RequestDate DATETIME, ChargeSlip TEXT, Section TEXT, Neurologist TEXT, ResultDate DATETIME,
      Findings TEXT, Impression TEXT))",
           {"CREATE INDEX ixNEResultAdmission ON tbNEResult (IDNum, RequestDate)"});

  // Nuclear medicine results, one per request: the exam, when requested and
  // resulted, the reading doctor (BUILD_FILE..tbCoDoctor) and the interpretation.
  db.table(R"(
    CREATE TABLE tbNUResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, DoctorID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT))",
           {"CREATE INDEX ixNUResultAdmission ON tbNUResult (IDNum, ResultDate)"});

  // Pulmonary results, as the nuclear medicine results, with the form of the
  // printed result (FormType "A": an arterial blood gas, printed from its
  // values in RADIOLOGY..tbResultLine).
  db.table(R"(
    CREATE TABLE tbPAResult (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, HospNum TEXT, ExamID TEXT, ExamName TEXT,
      TransDate DATETIME, ResultDate DATETIME, DoctorID TEXT, Released BIT NOT NULL DEFAULT 0,
      Interpretation TEXT, FormType TEXT COLLATE BINARY))",
           {"CREATE INDEX ixPAResultAdmission ON tbPAResult (IDNum, ResultDate)"});

  // Rehabilitation medicine (physical therapy) results, one per reference
  // number: the request, the exam, when resulted, the result, the initial
  // evaluation and the therapist's endorsement.
  db.table(R"(
    CREATE TABLE tbPTResult (
      RefNum TEXT PRIMARY KEY, Requestnum TEXT, IDNum TEXT, HospNum TEXT, ExamName TEXT,
      ResultDate DATETIME, Result TEXT, InitialEvaluation TEXT, Endorsement TEXT))",
           {"CREATE INDEX ixPTResultAdmission ON tbPTResult (IDNum, ResultDate)"});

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

  // The measured values of a heart-station or pulmonary result (Department
  // "HS" or "PA", its request number), in the order they print: the section
  // of the report they stand in, the item, value, unit and normal range.
  db.table(R"(
    CREATE TABLE tbResultLine (
      Department TEXT NOT NULL, Requestnum TEXT NOT NULL, LineNo INTEGER NOT NULL, Section TEXT,
      Item TEXT, Value TEXT, Unit TEXT, NormalRange TEXT, PRIMARY KEY (Department, Requestnum, LineNo)))");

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

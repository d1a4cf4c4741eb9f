// The STATION database: the nursing station's own tables (users and rights,
// settings, requests, assessments, discharge notices, stays, notes, profiles,
// print and work tables) and the exam catalogues the chart reads by name.
// One block per table, in the order of their names; views last.

#include "server/schema.h"

namespace server {

void DeclareStationSchema(engine::Registry& registry) {
  const Database db(registry, "STATION");

  // A user's department-charging work rows, cleared at the start of each save:
  // one per request line the save wrote, with what its direct charge bills.
  // RefNum is the reference of the bill lines once charged (never charged twice).
  db.table(R"(
    CREATE TABLE tbNurse_DepartmentCharging (
      UserID TEXT, IDNum TEXT, RevenueID TEXT, ItemID TEXT, Description TEXT, Quantity REAL, Amount MONEY,
      Requestnum TEXT, TransDate DATETIME, RefNum TEXT))",
           {"CREATE INDEX ixNurse_DepartmentChargingUser ON tbNurse_DepartmentCharging (UserID)",
            "CREATE INDEX ixNurse_DepartmentChargingAdmission ON tbNurse_DepartmentCharging (IDNum, RevenueID)"});

  // The station's report catalogue: ReportType "0" to "9" decides which
  // template a double-click opens; RecordStatus 1 lists the report.
  db.table(R"(
    CREATE TABLE tbNurse_ReportList (
      ReportType TEXT, ReportName TEXT, RecordStatus INTEGER))");

  // The last number drawn of each of the station's counters: "REQUEST" the
  // request lines, "DIRECTCHARGE" the references of the requests' direct charges.
  db.table(R"(
    CREATE TABLE tbNurse_RequestCounter (
      CounterID TEXT PRIMARY KEY, LastNumber INTEGER NOT NULL))");

  // A user's STAT laboratory request rows, written one per exam and cleared
  // at the start of each save; each names the request line it belongs to.
  db.table(R"(
    CREATE TABLE tbNurse_StatRequest (
      UserID TEXT, ExamID TEXT, SpecimenID TEXT, SectionID TEXT, Stat TEXT, StationID TEXT,
      TransDate DATETIME, IDNum TEXT, Requestnum TEXT))",
           {"CREATE INDEX ixNurse_StatRequestUser ON tbNurse_StatRequest (UserID)"});

  // One administration of a requested medicine: how much of request
  // Requestnum was given at AdministeredOn by AdministeredBy (the validated
  // user), entered at EnteredOn by UserID. The request's running total is
  // tbNursePatientMedicines.QtyAdministered.
  db.table(R"(
    CREATE TABLE tbNurseAdministeredMedicines (
      TransNum INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT NOT NULL, DrugID TEXT, Requestnum TEXT NOT NULL,
      Quantity REAL NOT NULL, AdministeredOn DATETIME, EnteredOn DATETIME, AdministeredBy TEXT, UserID TEXT))",
           {"CREATE INDEX ixNurseAdministeredMedicinesRequest ON tbNurseAdministeredMedicines (Requestnum)",
            "CREATE INDEX ixNurseAdministeredMedicinesAdmission ON tbNurseAdministeredMedicines (IDNum, DrugID)"});

  // Accounts-receivable codes of the revenue codes, by category ("NIC" the
  // station's charges, "ICU", "ERM" cash assessments) and kind ("1" charge,
  // "2" revocation, "3" receivable update).
  db.table(R"(
    CREATE TABLE tbNurseARCodes (
      RevenueID TEXT NOT NULL, Category TEXT NOT NULL, Kind TEXT NOT NULL, ARCode TEXT,
      PRIMARY KEY (RevenueID, Category, Kind)))");

  // A clinical department that opened an admission charged to its account for
  // clinical assessment: under validation the department is then listed for
  // the admission although its charges are not on cash basis.
  db.table(R"(
    CREATE TABLE tbNurseClinicalAssessValidation (
      IDNum TEXT NOT NULL, RevenueID TEXT NOT NULL, ValidatedBy TEXT, ValidatedOn DATETIME,
      PRIMARY KEY (IDNum, RevenueID)))");

  // The clinical departments a clinical assessment may be entered for, in
  // the order the assessment window lists them.
  db.table(R"(
    CREATE TABLE tbNurseClinicalDepartment (
      RevenueID TEXT PRIMARY KEY, SortOrder INTEGER))");

  // Standard remarks offered when something is cancelled, by category (10: cancellations).
  db.table(R"(
    CREATE TABLE tbNurseCMRemarks (
      RemarksID TEXT PRIMARY KEY, Category INTEGER, Remarks TEXT))");

  // One row per request line. RecordStatus is empty (or Null) while the
  // department has not acted, "X" once it processed the request and "R" when
  // the station revoked it. The department writes ProcessDate/ProcessBy and,
  // once the result is released, ResultDate/ResultBy (names as the department
  // signs them); a revocation writes RevokeDate, RevokeBy (the employee ID of
  // the validated user) and the reason. UserID is the nurse who sent it.
  // ChargeSlip: the reference the request's direct charge was billed under.
  db.table(R"(
    CREATE TABLE tbNurseCommunicationFile (
      Requestnum TEXT PRIMARY KEY,
      HospNum TEXT, IDNum TEXT NOT NULL, PatientType TEXT,
      RevenueID TEXT, ItemID TEXT, Description TEXT,
      Quantity REAL, Amount MONEY, Dosage TEXT, SectionID TEXT,
      RequestDate DATETIME, DoctorID TEXT, DoctorName TEXT,
      UserID TEXT, Remarks TEXT, StationID TEXT,
      Stat TEXT, SpecimenID TEXT, TransplantID TEXT,
      DialysisID TEXT, AMPickUp BIT, Portable BIT, Reason TEXT,
      GenericFlag TEXT, TransNum TEXT,
      RecordStatus TEXT,
      ChargeSlip TEXT,
      ProcessDate DATETIME, ProcessBy TEXT, ResultDate DATETIME, ResultBy TEXT,
      RevokeDate DATETIME, RevokeBy TEXT, RevokeRemarks TEXT))",
           {"CREATE INDEX ixNurseCommunicationFileAdmission ON tbNurseCommunicationFile (IDNum, RevenueID, ItemID)"});

  // The notice of a return to the pharmacy ("PC") or the central supply
  // ("CC"): one row per item given back under a credit memo, from the station
  // and the validated user; the department posts it (PostedDate) when the
  // station does not post returns itself.
  db.table(R"(
    CREATE TABLE tbNurseCreditMemoNotice (
      NoticeID INTEGER PRIMARY KEY AUTOINCREMENT, HospNum TEXT, IDNum TEXT NOT NULL, RevenueID TEXT,
      ItemID TEXT, QtyIssued REAL, QtyReturned REAL, Amount MONEY, ChargeSlip TEXT, CreditMemoNum TEXT,
      Remarks TEXT, UserID TEXT, StationID TEXT, NoticeDate DATETIME, PostedDate DATETIME))",
           {"CREATE INDEX ixNurseCreditMemoNoticeMemo ON tbNurseCreditMemoNotice (CreditMemoNum)"});

  // A department that has cleared the patient for discharge; an empty
  // ClearDate is a clearance begun but not given.
  db.table(R"(
    CREATE TABLE tbNurseDepartmentClearance (
      IDNum TEXT, DeptCode TEXT, ClearDate DATETIME,
      ClearedBy TEXT, Remarks TEXT, PRIMARY KEY (IDNum, DeptCode)))");

  // The diet orders of an admission, one line per posted diet: the diet and
  // its remarks, when it was ordered (the client's server time), by whom (the
  // validated user's name) and whether an extra meal goes with it ("Y" or
  // empty). The admission's current diet is tbPatient2's.
  db.table(R"(
    CREATE TABLE tbNurseDietOrder (
      OrderNum INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT NOT NULL, HospNum TEXT,
      DietID TEXT, DietRemarks TEXT, OrderDate DATETIME, OrderedBy TEXT,
      ExtraMeal TEXT, TransDate DATETIME))",
           {"CREATE INDEX ixNurseDietOrderAdmission ON tbNurseDietOrder (IDNum, OrderNum)"});

  // The day's discharges of a station, as last prepared.
  db.table(R"(
    CREATE TABLE tbNurseDischargeList (
      StationID TEXT NOT NULL, ListDate DATETIME NOT NULL, IDNum TEXT,
      HospNum TEXT, PatientName TEXT, RoomID TEXT,
      AdmissionDate DATETIME, DischargeDate DATETIME, DaysIn INTEGER, Doctor TEXT,
      Diagnosis TEXT, DischargedBy TEXT))");

  // The day each station's discharge list was prepared for.
  db.table(R"(
    CREATE TABLE tbNurseDischargeListRun (
      StationID TEXT PRIMARY KEY, ListDate DATETIME, PreparedOn DATETIME, Discharges INTEGER))");

  // The discharge order (notice) of an admission: "S" saved as preliminary,
  // "F" final order sent, "P" processing sheet printed by billing, "R" and "Y"
  // billing's own states, in which the station may neither send nor revoke.
  // An "F" or "P" notice waits for the recovery room: ClearDate stays Null
  // until it clears the patient, then UserID and ClearRemarks say who cleared
  // and why. OrderedBy is the user who sent the order (DischargeNurse his
  // name); OperationDate is Null when the patient had no operation.
  db.table(R"(
    CREATE TABLE TBNURSEDISCHARGENOTICE (
      IDNUM TEXT PRIMARY KEY, RECORDSTATUS TEXT,
      Noticedate DATETIME, OrderedDate DATETIME, BillUpTo DATETIME, OperationDate DATETIME,
      Procedures TEXT, FinalDiagnosis TEXT, MedicalFees TEXT,
      Remarks TEXT, DischargeNurse TEXT, UserID TEXT,
      ClearDate DATETIME, ClearRemarks TEXT, PatientName TEXT,
      PatientType TEXT, StationID TEXT, OrderedBy TEXT))");

  // The log-book lines of issued items; a return credit (RevenueID "PC" or
  // "CC") is found by the charge slip of the issue (ReferenceNum).
  db.table(R"(
    CREATE TABLE tbNurseLogBook (
      StationID TEXT, IDNum TEXT, RevenueID TEXT, ItemID TEXT, ReferenceNum TEXT))",
           {"CREATE INDEX ixNurseLogBookIssue ON tbNurseLogBook (IDNum, RevenueID, ItemID, ReferenceNum)"});

  // A patient staying in the recovery room may keep the room he came from.
  // Status: empty while the room is kept, "R" released by a room transfer,
  // "C" revoked by a nurse, with who and when (UpdatedBy, UpdatedOn). A
  // change keeps the room it replaced (PreviousRoomID). At most one kept row
  // per admission.
  db.table(R"(
    CREATE TABLE tbNurseMaintainedRoom (
      IDNum TEXT NOT NULL, OldRoomID TEXT, Station TEXT,
      RoomRate MONEY, Status TEXT, UserID TEXT, TransDate DATETIME,
      UpdatedBy TEXT, UpdatedOn DATETIME, PreviousRoomID TEXT))",
           {"CREATE INDEX ixNurseMaintainedRoomIDNum ON tbNurseMaintainedRoom (IDNum)"});

  // The nurses' notes of an admission (IDNum), written at a station: the
  // note's date and time, its shift ("6AM-2PM", "2PM-10PM", "10PM-6AM") and
  // text under its author (UserID), who alone may correct it. TransNum is
  // given by the server. Listed by admission, newest first.
  db.table(R"(
    CREATE TABLE tbNurseNotes (
      TransNum INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT, StationID TEXT, UserID TEXT,
      Transdate DATETIME, Dayshift TEXT, Notes TEXT))",
           {"CREATE INDEX ixNurseNotesAdmission ON tbNurseNotes (IDNum, Transdate)"});

  // The medicines requested for an admission, one row per request line, with
  // what was administered and what the patient brought.
  db.table(R"(
    CREATE TABLE tbNursePatientMedicines (
      Requestnum TEXT PRIMARY KEY, IDNum TEXT, DrugID TEXT, DrugName TEXT, Dosage TEXT,
      QtyRequested REAL, QtyAdministered REAL, QtyFromPatient REAL, OrderDate DATETIME,
      UserID TEXT, UpdatedOn DATETIME))",
           {"CREATE INDEX ixNursePatientMedicinesAdmission ON tbNursePatientMedicines (IDNum)"});

  // The nursing profile of an admission: past, family and personal history
  // codes ("1".."18", "1".."8", "1".."3" as the chart's boxes), the brief
  // history, the physical examination, other family history (Others), and
  // the employee and time of the last save (UserID, TransDate).
  db.table(R"(
    CREATE TABLE tbNurseProfile (
      Hospnum TEXT NOT NULL, IDNum TEXT NOT NULL,
      PH1 TEXT, PH2 TEXT, PH3 TEXT, PH4 TEXT, FH1 TEXT, FH2 TEXT, FH3 TEXT, FH4 TEXT,
      PSH1 TEXT, PSH2 TEXT, PSH3 TEXT, BriefHistory TEXT,
      PEskin TEXT, PEheadneck TEXT, PEthorax TEXT, PEabdomen TEXT, PEextremeties TEXT,
      PElympnodes TEXT, PEgenitalia TEXT, PErectal TEXT, PEneurological TEXT, PEOthers TEXT,
      Others TEXT, UserID TEXT, TransDate DATETIME, PRIMARY KEY (Hospnum, IDNum)))");

  // The bill items that are remote-control charges (the television remote
  // lent with the room): a stay whose lines of these items do not net to 0
  // may not be sent its discharge order.
  db.table(R"(
    CREATE TABLE tbNurseRemoteControlItem (
      RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, Description TEXT, PRIMARY KEY (RevenueID, ItemID)))");

  // The station's setup flags: a row whose value is exactly "1" turns its
  // flag on. Field names are compared with their case by the client; the
  // server keeps them as typed.
  db.table(R"(
    CREATE TABLE tbNurseSetup (
      Field TEXT COLLATE BINARY, value TEXT COLLATE BINARY))");

  // The station's log of changes made at its terminals: the admission, what
  // changed as text, the validated user, the station and the server's time.
  db.table(R"(
    CREATE TABLE tbNurseStationLogs (
      LogNum INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT, LogText TEXT,
      UserID TEXT, StationID TEXT, LogDate DATETIME))",
           {"CREATE INDEX ixNurseStationLogsAdmission ON tbNurseStationLogs (IDNum, LogNum)"});

  // The medication orders a nurse transcribed for the pharmacy: one line per
  // item under the assessment number of its save, as entered, with the
  // pharmacy's order number once processed (OrderNum) or revoked (RecordStatus "R").
  db.table(R"(
    CREATE TABLE tbNurseTranscription (
      TranscriptionNum INTEGER PRIMARY KEY AUTOINCREMENT, HospNum TEXT, IDNum TEXT NOT NULL,
      PatientType TEXT, ItemID TEXT, Amount MONEY, Quantity REAL, Dosage TEXT, TransDate DATETIME,
      RevenueID TEXT, DoctorID TEXT, UserID TEXT, Remarks TEXT, Description TEXT, StationID TEXT,
      Stat TEXT, GenericFlag TEXT, AssessmentNum TEXT, RoomID TEXT,
      OrderNum TEXT, RecordStatus TEXT, RevokeDate DATETIME))",
           {"CREATE INDEX ixNurseTranscriptionAdmission ON tbNurseTranscription (IDNum, ItemID, AssessmentNum)"});

  // The departments a user may sign in to ("PACU" for the recovery room).
  db.table(R"(
    CREATE TABLE tbNurseUserDepartment (
      EmployeeID TEXT, DeptCode TEXT, PRIMARY KEY (EmployeeID, DeptCode)))");

  // A user's rights: codes each followed by "|" ("1|3|22|"); no row, no rights.
  db.table(R"(
    CREATE TABLE tbNurseUserRights (
      EmployeeID TEXT PRIMARY KEY, EmployeeRights TEXT COLLATE BINARY,
      UpdatedBy TEXT, UpdatedOn DATETIME))");

  // Nurse users. The access code is stored only scrambled and compared exactly.
  db.table(R"(
    CREATE TABLE tbNurseUsers (
      EmployeeID TEXT PRIMARY KEY, LastName TEXT, FirstName TEXT,
      MiddleName TEXT, Initial TEXT, Position TEXT,
      StationID TEXT, AccessCode TEXT COLLATE BINARY, Status TEXT))");

  // The catalogue of rights; Status "A" is offered in the rights editor.
  db.table(R"(
    CREATE TABLE tbNurseUserSettings (
      ItemID TEXT PRIMARY KEY, Description TEXT, Status TEXT))");

  // One vital-sign reading of an admission: when it was taken (the server's
  // time at the save), the values as the nurse typed them (blood pressure as
  // "systolic/diastolic") and the validated user who recorded it. Listed
  // oldest first.
  db.table(R"(
    CREATE TABLE tbNurseVitalSigns (
      TransNum INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT NOT NULL, ReadingDate DATETIME,
      BloodPressure TEXT, Temperature TEXT, PulseRate TEXT, RespiratoryRate TEXT, UserID TEXT))",
           {"CREATE INDEX ixNurseVitalSignsAdmission ON tbNurseVitalSigns (IDNum, ReadingDate, TransNum)"});

  // The nursing settings: one row, only the first is read.
  db.table(R"(
    CREATE TABLE tbNursing_Settings (
      AssessmentMaxItems SMALLINT, NoRequestingAfterFinalNotice BIT, ValidateUnusedMedClearance BIT,
      PrintPHCSRequest BIT, PHQtyBaseFrequency BIT, AppendDrugDescCharge BIT, RRNoPreprinted BIT))");

  // The assessment lines of an admission: the recovery room's own (cash)
  // assessments and those entered for the clinical departments (Clinical 1,
  // with the requesting doctor, the line's remarks and specimen). Lines with
  // one AssessNum belong to one assessment slip. AssessmentStatus is empty
  // while open, "Given" once the cashier processed it, "REVOKED" after a
  // revocation.
  db.table(R"(
    CREATE TABLE tbRRAssessment (
      LineID INTEGER PRIMARY KEY AUTOINCREMENT,
      HospNum TEXT, IDNum TEXT NOT NULL, PatientName TEXT,
      AssessDate DATETIME, ItemID TEXT, Description TEXT, Quantity REAL,
      AssessNum TEXT, Amount MONEY, UserID TEXT, RevenueID TEXT,
      DoctorID TEXT, DoctorName TEXT, Remarks TEXT,
      SpecimenID TEXT, StationID TEXT, Clinical BIT,
      AssessmentStatus TEXT, RevokeDate DATETIME, RevokeBy TEXT,
      RevokeRemarks TEXT))",
           {"CREATE INDEX ixRRAssessmentAdmission ON tbRRAssessment (IDNum)"});

  // The print lines of assessment slips, kept by number: a save or reprint
  // replaces only its own number's lines.
  db.table(R"(
    CREATE TABLE tbRRAssessPrint (
      AssessNum TEXT, IDNum TEXT, ItemID TEXT, Description TEXT, Quantity REAL, Amount MONEY,
      RevenueID TEXT))");

  // The print lines of the charge slips being printed, keyed by slip: a
  // posting writes its slip's lines, a reprint refills one slip's lines from
  // its bill and stock card lines; neither touches another slip's.
  db.table(R"(
    CREATE TABLE tbRRChargePrint (
      ChargeSlip TEXT, ItemID TEXT, Amount MONEY, Quantity REAL, RevenueID TEXT, Description TEXT))",
           {"CREATE INDEX ixRRChargePrintSlip ON tbRRChargePrint (ChargeSlip)"});

  // The station's packages (PackageSet 13: the recovery room's), each
  // charged whole through the package picker; its gross is the sum of its items.
  db.table(R"(
    CREATE TABLE tbRRPackage (
      PackageID TEXT PRIMARY KEY, Description TEXT, PackageSet INTEGER NOT NULL DEFAULT 13))");

  // The items of a package in the picker's order: what is charged under
  // which revenue code, the quantity and the amount of the line.
  db.table(R"(
    CREATE TABLE tbRRPackageItem (
      PackageID TEXT NOT NULL, SortOrder INTEGER NOT NULL, RevenueID TEXT, ItemID TEXT, Description TEXT,
      Quantity REAL, Amount MONEY, PRIMARY KEY (PackageID, SortOrder)))");

  // The items of a package that a posting left out (not charged), with the
  // slip of the posting and the user who validated it.
  db.table(R"(
    CREATE TABLE tbRRPackageItemUnused (
      LineID INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT, LocationID TEXT, RevenueID TEXT, ItemID TEXT,
      Quantity REAL, UnitPrice MONEY, Amount MONEY, UserID TEXT, ChargeSlip TEXT, TransDate DATETIME))",
           {"CREATE INDEX ixRRPackageItemUnusedSlip ON tbRRPackageItemUnused (ChargeSlip)"});

  // Unit prices changed on a posted charge line under a supervisor's
  // approval: the line's rate and the price charged, who approved and who posted.
  db.table(R"(
    CREATE TABLE tbRRSupervisorTransaction (
      TransID INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT, RevenueID TEXT, ItemID TEXT, SupervisorID TEXT,
      ChargeSlip TEXT, Remarks TEXT, ItemRate MONEY, UnitPrice MONEY, UserID TEXT, TransDate DATETIME))",
           {"CREATE INDEX ixRRSupervisorTransactionSlip ON tbRRSupervisorTransaction (ChargeSlip)"});

  // The station's counters: the next charge slip ("C" + n + "R") and the
  // next assessment number ("RR" + n). One row for the whole database; the
  // posting windows read it through an updatable record set.
  db.table(R"(
    CREATE TABLE tbRRChargeSlip (
      Chargeslip INTEGER, AssessNum INTEGER))");

  // The departments the recovery room charges to (post charges, cash
  // assessment), in the order the windows list them.
  db.table(R"(
    CREATE TABLE tbRRChargingCode (
      RevenueID TEXT PRIMARY KEY, SortOrder INTEGER))");

  // The recovery-room stay log: entry and exit of each stay. A correction
  // writes a new row and marks the old one Previous = 1; a reset sets
  // CancelDateTime. An admission's current stay is its row with neither.
  db.table(R"(
    CREATE TABLE tbRRStay (
      IDnum TEXT NOT NULL, EntryDateTime DATETIME, ExitDateTime DATETIME,
      EntryUser TEXT, ExitUser TEXT, Hostname TEXT,
      Previous INTEGER, Transdate DATETIME, CancelDateTime DATETIME, CancelUser TEXT))",
           {"CREATE INDEX ixRRStayIDnum ON tbRRStay (IDnum)"});

  // --- Catalogues the chart opens by name ---------------------------------------

  // The department pick lists' catalogues: every exam with its state; the
  // chart lists the active ones.
  db.view("AudioExams", R"(
    SELECT Description, AudioExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoAudioExam)");

  db.view("CTExams", R"(
    SELECT Description, CTExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoCTExam)");

  db.view("HSExams", R"(
    SELECT Description, HSExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoHSExam)");

  db.view("LaboratoryExams", R"(
    SELECT Description, LabexamID AS Code, SectionCode AS sectioncode, Status, Common
    FROM BUILD_FILE..tbCoLabExam)");

  db.view("NeuroExams", R"(
    SELECT Description, NeuroExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoNeuroExam)");

  db.view("NuclearExams", R"(
    SELECT Description, NuclearExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoNuclearExam)");

  // The departments the station requests from other than the laboratory,
  // x-ray and ultrasound: those with a pick list of their own (PT, CT, PA, AU,
  // NU, NE, HS) and those whose exams are typed (MI, WC, MR).
  db.view("OtherExams", R"(
    SELECT ItemName, revenueid AS RevenueID
    FROM BUILD_FILE..tbCoRevenueCode
    WHERE revenueid IN ('PT', 'CT', 'PA', 'AU', 'NU', 'NE', 'MI', 'WC', 'HS', 'MR'))");

  db.view("PTExams", R"(
    SELECT Description, PTExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoPTExam)");

  db.view("RTSExams", R"(
    SELECT Description, RTSExamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoRTSExam)");

  db.view("UltraExams", R"(
    SELECT Description, UltraexamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoultraExam)");

  db.view("XrayExams", R"(
    SELECT Description, XrayexamID AS Code, Status, Common
    FROM BUILD_FILE..tbCoXrayExam)");
}

}  // namespace server

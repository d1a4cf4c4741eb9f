// The PATIENT_DATA database: the patient master, admissions and out-patient
// visits with their flags and history, the hospital's settings row and the
// census work table. One block per table, in the order of their names.

#include "server/schema.h"

namespace server {

void DeclarePatientDataSchema(engine::Registry& registry) {
  const Database db(registry, "PATIENT_DATA");

  // The census of one station on one day, as last prepared: one row per
  // admission that lay in the station's rooms on that day, with the station's
  // counts of the day repeated on each row for the report's heading.
  db.table(R"(
    CREATE TABLE tbAdmCensus (
      CensusDate DATETIME NOT NULL, StationID TEXT NOT NULL, StationName TEXT,
      RoomID TEXT, RoomClass TEXT, IDNum TEXT,
      HospNum TEXT, PatientName TEXT, Sex TEXT, Age INTEGER,
      AdmissionDate DATETIME, DischargeDate DATETIME, DaysIn INTEGER, Doctor TEXT,
      Diagnosis TEXT, Status TEXT,
      Beds INTEGER, StartCensus INTEGER, Admissions INTEGER, Discharges INTEGER, EndCensus INTEGER,
      PreparedOn DATETIME))",
           {"CREATE INDEX ixAdmCensusDate ON tbAdmCensus (CensusDate, StationID)"});

  // The hospital's settings: one row, only the first is read.
  db.table(R"(
    CREATE TABLE tbHospitalInfo (
      Company TEXT, Address1 TEXT, Bygeneric BIT, MTSServerName TEXT,
      IsNursePrint BIT, PhoneNum TEXT, clientname TEXT,
      IsLBDirectCharging BIT, IsXRDirectCharging BIT, IsUSDirectCharging BIT, IsCTDirectCharging BIT,
      IsHSDirectCharging BIT, IsShowAmount BIT, IsPrintChargeSlip BIT,
      IsAllowSupervisorCodeForCancellationOfCharges BIT, IsAllowClinicalAssessmentWithoutValidation BIT,
      IsAllowEntryOfReasonForCancellation BIT, IsAllowByPassClinicalDepartmentCashBasis BIT,
      PSIOxygenComputationType SMALLINT, isstat BIT, isAllowEditAmount BIT, blnRequireRadioReason BIT,
      AllowZeroOnHand BIT, isCompanyPrice BIT, HighAlert BIT, IsAllowPostReturnMedicinesInRR BIT,
      OPDPAssword TEXT COLLATE BINARY))");

  // The patient master: one row per hospital number.
  db.table(R"(
    CREATE TABLE tbMaster (
      HospNum TEXT PRIMARY KEY,
      LastName TEXT, FirstName TEXT, MiddleName TEXT,
      Sex TEXT, CivilStatusID TEXT, BirthDate DATETIME,
      BirthPlace TEXT, NationalityID TEXT, ReligionID TEXT,
      BloodType TEXT,
      Street TEXT, Barangay TEXT, City TEXT,
      Province TEXT, ZipCode TEXT,
      SpouseName TEXT, FatherName TEXT, MotherName TEXT,
      AccountNum TEXT, SeniorCitizen BIT, CreatedOn DATETIME))",
           {"CREATE INDEX ixMasterName ON tbMaster (LastName, FirstName)"});

  // Insurance membership ("0" or null = none).
  db.table(R"(
    CREATE TABLE tbMaster2 (
      Hospnum TEXT PRIMARY KEY, Philhealth TEXT))");

  // A patient's allergies: codes "F1"-"F7", "M1"-"M3", "O1", "O2" and free text.
  db.table(R"(
    CREATE TABLE tbMasterAllergies (
      Hospnum TEXT PRIMARY KEY, AllergyID1 TEXT, AllergyID2 TEXT, AllergyID3 TEXT, AllergyID4 TEXT,
      AllergyID5 TEXT, Others TEXT))");

  // Out-patient (OPD and emergency) visits; their numbers end in "B". A visit
  // carries its own cash-basis flags, read the same way as an admission's.
  db.table(R"(
    CREATE TABLE tbOutPatient (
      IDNum TEXT PRIMARY KEY, HospNum TEXT NOT NULL,
      AdmissionDate DATETIME, DischargeDate DATETIME, BillingDate DATETIME,
      AccountNum TEXT, AccountNumII TEXT,
      Doctor1 TEXT, Doctor2 TEXT, Doctor3 TEXT,
      HowAdmittedID TEXT, ChiefComplaint TEXT, Diagnosis1 TEXT,
      PatientType TEXT, RateType TEXT, PackageID TEXT,
      LateCharges BIT,
      OkeyLab BIT, OkeyXray BIT, OkeyUltra BIT, OkeyPH BIT, OkeyCS BIT, OkeyCT BIT, OkeyPT BIT,
      OkeyHS BIT, OkeyRTS BIT, OkeyNU BIT, OkeyAU BIT, OkeyRR BIT))",
           {"CREATE INDEX ixOutPatientHospNum ON tbOutPatient (HospNum)"});

  // In-patient admissions: stay, room, doctors, accounts and billing state.
  db.table(R"(
    CREATE TABLE tbPatient (
      IDNum TEXT PRIMARY KEY, HospNum TEXT NOT NULL,
      AdmissionDate DATETIME, DischargeDate DATETIME, BillingDate DATETIME,
      AccountNum TEXT, AccountNumII TEXT,
      RoomID TEXT, HowAdmittedID TEXT,
      AdmittingDr TEXT, AttendingDr1 TEXT, AttendingDr2 TEXT,
      ResultID TEXT, DispositionID TEXT, DischargedBy TEXT,
      DischargeDr TEXT, PharmaSeniorDiscounted BIT, LateCharges BIT))",
           {"CREATE INDEX ixPatientHospNum ON tbPatient (HospNum)"});

  // The admission's flags. An Okey flag that is false, 0 or null puts that
  // department's charges on cash basis.
  db.table(R"(
    CREATE TABLE tbPatient2 (
      IDNum TEXT PRIMARY KEY,
      OkeyLab BIT, OkeyXray BIT, OkeyUltra BIT, OkeyPH BIT, OkeyCS BIT, OkeyCT BIT, OkeyPT BIT,
      OkeyHS BIT, OkeyRTS BIT, OkeyNU BIT, OkeyAU BIT, OkeyRR BIT,
      PatientsMed BIT, PackageID TEXT, transplantID TEXT,
      dialysisID TEXT, VIP BIT, DietID TEXT, DietRemarks TEXT,
      PatientClass TEXT))");

  // The admission's history: diagnoses, complaint, examination, height and
  // weight. Height (cm) and weight (kg) are kept as the nurse typed them
  // ("55.50" shows back as "55.50"); empty or Null when not taken.
  db.table(R"(
    CREATE TABLE tbPatientHistory (
      IDNum TEXT PRIMARY KEY,
      ADMDiagnosis TEXT, ChiefComplaint TEXT,
      AdmittingImpression TEXT, BriefHistory TEXT,
      PhysicalExamination TEXT, FinalDiagnosis TEXT,
      Procedures TEXT, Height TEXT, Weight TEXT))");

  // Insurance membership and admission type of an in-patient admission.
  db.table(R"(
    CREATE TABLE tbPatientMembership (
      IDNum TEXT PRIMARY KEY, MembershipID TEXT, ADMTypeID TEXT))");

  // The room transfers of an admission: from which room to which, when, at
  // what rate (half the room's for an additional bed), by whom.
  db.table(R"(
    CREATE TABLE tbPatientRoomTransfer (
      TransferID INTEGER PRIMARY KEY AUTOINCREMENT, IDNum TEXT NOT NULL,
      OldRoomID TEXT, NewRoomID TEXT, TransferDate DATETIME, RoomRate MONEY,
      AdditionalBed BIT, TransferFlag TEXT, UserID TEXT, TransDate DATETIME))",
           {"CREATE INDEX ixPatientRoomTransferIDNum ON tbPatientRoomTransfer (IDNum)"});
}

}  // namespace server

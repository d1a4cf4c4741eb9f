// The BILLING database: the patients' bill lines, the adjustment audit, the
// CDF entries and the transcription assessment counter. One block per table,
// in the order of their names.

#include "server/schema.h"

namespace server {

void DeclareBillingSchema(engine::Registry& registry) {
  const Database db(registry, "BILLING");

  // The next transcription assessment number ("AS" + n): one counter row,
  // read and written back through an updatable record set.
  db.table(R"(
    CREATE TABLE tbAssessmentNum (
      AssessmentNum INTEGER))");

  // Bill adjustments: a supervisor's bypass or a cancellation, with the
  // reference it concerns (a request, a charge slip or a credit memo number).
  db.table(R"(
    CREATE TABLE tbBillAdjustInfo (
      IDNum TEXT, RevenueID TEXT, ItemID TEXT, Amount MONEY, SupervisorID TEXT, Quantity REAL,
      Refnum TEXT, Remarks TEXT, TransDate DATETIME))",
           {"CREATE INDEX ixBillAdjustInfoRefnum ON tbBillAdjustInfo (Refnum)"});

  // One line per charge (positive) or credit (negative) of an admission; a
  // line with a DoctorID is a doctor's professional fee.
  db.table(R"(
    CREATE TABLE tbBillDailyBill (
      IDNum TEXT, RefNum TEXT, RevenueID TEXT,
      ItemID TEXT, Description TEXT, Quantity REAL, Amount MONEY,
      PackageID TEXT, TransType TEXT, SupervisorID TEXT, Remarks TEXT,
      TransDate DATETIME, DoctorID TEXT, UserID TEXT))",
           {"CREATE INDEX ixtbBillDailyBillIDNum ON tbBillDailyBill (IDNum)",
            "CREATE INDEX ixtbBillDailyBillRefNum ON tbBillDailyBill (RefNum)"});

  // How billing classes a bill or stock card line beyond its revenue code,
  // by its reference and item: a hemodialysis request (hemorequest 1), a
  // professional fee credit or debit (DrCr "P"), a ledger group (LGRP "D").
  // A line without a row is none of these.
  db.table(R"(
    CREATE TABLE tbBillLineClass (
      Refnum TEXT NOT NULL, ItemID TEXT NOT NULL, hemorequest INTEGER, DrCr TEXT, LGRP TEXT,
      PRIMARY KEY (Refnum, ItemID)))");

  // The same for out-patient visits.
  db.table(R"(
    CREATE TABLE tbBillOPDailyOut (
      IDNum TEXT, RefNum TEXT, RevenueID TEXT,
      ItemID TEXT, Description TEXT, Quantity REAL, Amount MONEY,
      PackageID TEXT, TransType TEXT, SupervisorID TEXT, Remarks TEXT,
      TransDate DATETIME, DoctorID TEXT, UserID TEXT))",
           {"CREATE INDEX ixtbBillOPDailyOutIDNum ON tbBillOPDailyOut (IDNum)",
            "CREATE INDEX ixtbBillOPDailyOutRefNum ON tbBillOPDailyOut (RefNum)"});

  // Discharge orders the station revoked before billing printed the
  // processing sheet: the order as it stood, who revoked it, why and when.
  db.table(R"(
    CREATE TABLE tbBillRevokedDischargeOrder (
      RevokeID INTEGER PRIMARY KEY AUTOINCREMENT, IDNUM TEXT NOT NULL, RECORDSTATUS TEXT,
      Noticedate DATETIME, OrderedDate DATETIME, BillUpTo DATETIME, OperationDate DATETIME,
      Procedures TEXT, FinalDiagnosis TEXT, MedicalFees TEXT, Remarks TEXT,
      OrderedBy TEXT, DischargeNurse TEXT, PatientName TEXT, PatientType TEXT, StationID TEXT,
      RevokedBy TEXT, RevokeReason TEXT, RevokedOn DATETIME))",
           {"CREATE INDEX ixBillRevokedDischargeOrderIDNum ON tbBillRevokedDischargeOrder (IDNUM)"});

  // CDF entries of a patient; several rows are summed.
  db.table(R"(
    CREATE TABLE tbParsCDFTransaction (
      hospnum TEXT, Amount MONEY))",
           {"CREATE INDEX ixParsCDFTransactionHospnum ON tbParsCDFTransaction (hospnum)"});

  // The CDF a patient has used, one row per use (summed).
  db.table(R"(
    CREATE TABLE tbParsCDFUtilized (
      hospnum TEXT, IDNum TEXT, Amount MONEY, TransDate DATETIME))",
           {"CREATE INDEX ixParsCDFUtilizedHospnum ON tbParsCDFUtilized (hospnum)"});
}

}  // namespace server

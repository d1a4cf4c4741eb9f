// The patient and account look-ups the chart and the work windows ask.

#include "chart_fixture.h"
#include "platform/forms/msgbox.h"

namespace {

using charttest::ChartTest;
using forms::vbExclamation;
using forms::vbOK;

class LookupsTest : public ChartTest {};

// Each case leaves at most one notice row for 900101 and expects a block only for status F or P;
// no row, S and R all answer false. The padded " 900101 " comes back trimmed inside the logged
// query, so the look-up trims the ID before it quotes it.
TEST_F(LookupsTest, DischargeNoticeCountsFinalAndProcessedOrdersOnly) {
  startLog();
  const struct {
    const char* status;  // null: no notice
    bool blocks;
  } cases[] = {{nullptr, false}, {"S", false}, {"F", true}, {"P", true}, {"R", false}};
  for (const auto& c : cases) {
    // The table is emptied on every pass so a row from an earlier case cannot answer for a later
    // one.
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    if (c.status)
      exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', ?)"),
           {QString::fromLatin1(c.status)});
    clearLog();
    EXPECT_EQ(core::CheckDischargeNotice(QStringLiteral(" 900101 ")), c.blocks) << (c.status ? c.status : "none");
    // value(0) gives an empty string when nothing was logged, so a look-up that sent no SQL fails
    // this comparison instead of indexing past the end.
    EXPECT_EQ(statements().value(0), QStringLiteral("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = "
                                                    "'900101' AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') "));
  }
}

// The procedure gets the trimmed ID and the department code, each quoted; PH and CS are cleared
// for 900104, while LB and XR are not.
TEST_F(LookupsTest, ClearedDepartmentNeedsAClearanceDate) {
  startLog();
  // The demo's discharged admission: cleared by the pharmacy, the laboratory's clearance begun only.
  const struct {
    const char* dept;
    bool cleared;
  } cases[] = {{"PH", true}, {"CS", true}, {"LB", false}, {"XR", false}};
  for (const auto& c : cases) {
    // Clearing the log first makes statements().value(0) the statement of this call alone.
    clearLog();
    EXPECT_EQ(core::CheckClearedDepartment(QStringLiteral("900104 "), QString::fromLatin1(c.dept)), c.cleared)
        << c.dept;
    EXPECT_EQ(
        statements().value(0),
        QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment '900104','%1'").arg(QString::fromLatin1(c.dept)));
  }
  // A clearance row whose ClearDate is empty must still read as not cleared, so a row for the
  // department is not enough by itself.
  exec(
      QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate) VALUES "
                     "('900101', 'RR', '')"));
  EXPECT_FALSE(core::CheckClearedDepartment(QStringLiteral("900101"), QStringLiteral("RR")));
}

// The flag is read through Isnull(OkeyRR,0), so NULL reads as 0: 1 gives false, and both 0 and
// NULL give true.
TEST_F(LookupsTest, RecoveryRoomCashBasisIsTheUnsetFlag) {
  startLog();
  const struct {
    QVariant okeyRR;
    bool cashBasis;
  } cases[] = {{1, false}, {0, true}, {QVariant(), true}};
  for (const auto& c : cases) {
    // A default QVariant binds SQL NULL, which is the third case.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyRR = ? WHERE IDNum = '900101'"), {c.okeyRR});
    clearLog();
    EXPECT_EQ(core::GetOKeyRR(QStringLiteral(" 900101")), c.cashBasis) << c.okeyRR.toString().toStdString();
    EXPECT_EQ(statements().value(0),
              QStringLiteral("Select Isnull(OkeyRR,0) as OKeyRR from Patient_data..tbPatient2 where IDNum ='900101'"));
  }
  // An unknown ID has no row at all and answers false, unlike a row whose flag is unset.
  EXPECT_FALSE(core::GetOKeyRR(QStringLiteral("NO-SUCH")));
}

TEST_F(LookupsTest, OwnMedicinesAndSeniorCitizen) {
  startLog();
  // Only 900102 gets PatientsMed = 1. 900101 and an ID with no row both answer false.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PatientsMed = 1 WHERE IDNum = '900102'"));
  EXPECT_TRUE(core::GetPatientsMed(QStringLiteral("900102")));
  EXPECT_FALSE(core::GetPatientsMed(QStringLiteral("900101")));
  EXPECT_FALSE(core::GetPatientsMed(QStringLiteral("NO-SUCH")));
  // Born 1961 and 1949 (senior citizens) against 1988; an out-patient visit of a senior too.
  EXPECT_TRUE(core::IsSeniorCitizen(QStringLiteral("900101")));
  EXPECT_TRUE(core::IsSeniorCitizen(QStringLiteral("900103")));
  EXPECT_FALSE(core::IsSeniorCitizen(QStringLiteral("900102")));
  EXPECT_TRUE(core::IsSeniorCitizen(QStringLiteral("900203B")));
  clearLog();
  // The padded ID is trimmed before it reaches the senior-citizen procedure, as the logged call
  // shows.
  core::IsSeniorCitizen(QStringLiteral(" 900101 "));
  EXPECT_EQ(statements().value(0), QStringLiteral("Station..sp_Nurse_Check_Patient_IsSeniorCitizen '900101'"));
}

TEST_F(LookupsTest, PackageComesFromTheAdmissionOrTheVisit) {
  startLog();
  // Giving the visit 900201B the package CS01 gives the "O" branch a package name to join.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PackageID = 'CS01' WHERE IDNum = '900201B'"));
  EXPECT_EQ(core::GetPatientRecord(QStringLiteral("900101"), QStringLiteral("I")),
            QStringLiteral("APPENDECTOMY PACKAGE"));
  EXPECT_EQ(core::GetPatientRecord(QStringLiteral("900103"), QStringLiteral("I")), QString());
  EXPECT_EQ(core::GetPatientRecord(QStringLiteral("900201B"), QStringLiteral("O")),
            QStringLiteral("CESAREAN SECTION PACKAGE"));
  // An executive package is no admission package.
  EXPECT_EQ(core::GetPatientRecord(QStringLiteral("900105"), QStringLiteral("I")), QString());
  // An unknown ID answers an empty string rather than failing, even when the type is passed
  // padded.
  EXPECT_EQ(core::GetPatientRecord(QStringLiteral("NO-SUCH"), QStringLiteral(" I ")), QString());
  clearLog();
  // For "O" the visit row is left-joined to the package table on PackageID, so a visit with no
  // matching package still returns its row with Package as ''.
  core::GetPatientRecord(QStringLiteral(" 900201B "), QStringLiteral("O"));
  EXPECT_EQ(statements().value(0),
            QStringLiteral("Select A.*,Isnull(B.Package,'') AS Package from "
                           "Patient_data..tbOutPatient A Left Outer Join Build_file..tbCoADmPackage "
                           "B On A.PackageID = B.PackageID Where A.IDnum ='900201B'"));
}

// GetPatientTags appends to the caption it is given. A VIP adds ten blanks and the VIP text, and a
// senior adds the senior text. An admission package appends "Executive Package Type : <name>"
// right after the base text, while the executive package EXE01 takes the base text's place. Each
// case calls twice with a fresh base caption and expects the same result.
TEST_F(LookupsTest, TagsBuildTheCaptionFromItsBaseText) {
  // Ten blanks come before the VIP text, so a VIP caption is the base text, the blanks, then the
  // parenthesised tag.
  const QString vip = QString(10, QLatin1Char(' ')) + QStringLiteral("( Patient is Tag As VIP PATIENT )");
  const QString senior = QStringLiteral(" ( Patient is Senior Citizen )");
  struct Case {
    const char* name;
    const char* package;  // tbPatient2.PackageID
    int vip;
    const char* hospNum;  // the patient (900001 and 900003 are senior citizens)
    QString caption;
  };
  const Case cases[] = {
      {"nothing", nullptr, 0, "900002", QStringLiteral("Clinical Procedure")},
      {"vip", nullptr, 1, "900002", QStringLiteral("Clinical Procedure") + vip},
      {"senior", nullptr, 0, "900001", QStringLiteral("Clinical Procedure") + senior},
      {"admission package", "APP01", 0, "900002",
       QStringLiteral("Clinical ProcedureExecutive Package Type : APPENDECTOMY PACKAGE")},
      {"executive package, vip and senior", "EXE01", 1, "900001",
       QStringLiteral("Executive Package Type : EXECUTIVE CHECK-UP, BASIC") + vip + senior},
  };
  for (const Case& c : cases) {
    // The flags row of 900102 is rewritten for each case, with transplantID '1' and dialysisID '2'
    // every time, so the globals checked after the loop come from the last call.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PackageID = ?, VIP = ?, transplantID = '1', "
                        "dialysisID = '2' WHERE IDNum = '900102'"),
         {c.package ? QVariant(QString::fromLatin1(c.package)) : QVariant(), c.vip});
    // Which senior tag shows follows the HospNum the admission carries, so changing it turns the
    // senior tag on and off without touching any birth date.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET HospNum = ? WHERE IDNum = '900102'"),
         {QString::fromLatin1(c.hospNum)});
    for (int call = 0; call < 2; ++call) {
      QString caption = QStringLiteral("Clinical Procedure");
      ASSERT_TRUE(core::GetPatientTags(QStringLiteral("900102"), caption));
      EXPECT_EQ(caption, c.caption) << c.name << " call " << call;
    }
  }
  // The flags row's codes are copied into the globals, and 1 and 2 are mapped to the status texts
  // "Transplant" and "Post-Dialysis".
  EXPECT_EQ(modGlobals::TransplantID, QStringLiteral("1"));
  EXPECT_EQ(modGlobals::DialysisID, QStringLiteral("2"));
  EXPECT_EQ(modGlobals::TransplantStatus, QStringLiteral("Transplant"));
  EXPECT_EQ(modGlobals::DialysisStatus, QStringLiteral("Post-Dialysis"));
}

TEST_F(LookupsTest, TagStatusesOutsideTheCodesKeepTheirTextAndNoRowChangesNothing) {
  // The statuses are set beforehand to show which ones the call overwrites: code 7 leaves
  // "Transplant" as it was, while a NULL dialysisID becomes "0" with status "None".
  modGlobals::TransplantStatus = QStringLiteral("Transplant");
  modGlobals::DialysisStatus = QStringLiteral("Pre-Dialysis");
  exec(QStringLiteral(
      "UPDATE PATIENT_DATA..tbPatient2 SET transplantID = '7', dialysisID = NULL WHERE IDNum = '900101'"));
  QString caption = QStringLiteral("Base");
  ASSERT_TRUE(core::GetPatientTags(QStringLiteral("900101"), caption));
  EXPECT_EQ(modGlobals::TransplantID, QStringLiteral("7"));
  EXPECT_EQ(modGlobals::TransplantStatus, QStringLiteral("Transplant"));
  EXPECT_EQ(modGlobals::DialysisID, QStringLiteral("0"));
  EXPECT_EQ(modGlobals::DialysisStatus, QStringLiteral("None"));

  // A visit has no flags row.
  modGlobals::TransplantID = QStringLiteral("x");
  caption = QStringLiteral("Base");
  // A false return leaves both the caption and the globals alone; the marker "x" set on
  // TransplantID proves that nothing was copied.
  EXPECT_FALSE(core::GetPatientTags(QStringLiteral("900201B"), caption));
  EXPECT_EQ(caption, QStringLiteral("Base"));
  EXPECT_EQ(modGlobals::TransplantID, QStringLiteral("x"));
}

TEST_F(LookupsTest, OtherInfoIsStoredForAdmissionsAndVisits) {
  startLog();
  // UpdateOtherInfo sends the current global IDs, so they are set before the log is cleared. For
  // an admission the call ends with type 'I'.
  modGlobals::TransplantID = QStringLiteral("1");
  modGlobals::DialysisID = QStringLiteral("2");
  clearLog();
  core::UpdateOtherInfo(QStringLiteral("900101"));
  EXPECT_EQ(statements().value(0), QStringLiteral("STATION..sp_Nurse_Update_OtherInfo '900101','1','2','I'"));
  EXPECT_EQ(
      text(QStringLiteral("SELECT transplantID || dialysisID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '900101'")),
      QStringLiteral("12"));
  // After the call for the visit, its tbPatient2 row holds the same IDs as the admission's does.
  core::UpdateOtherInfo(QStringLiteral("900201B"));
  EXPECT_EQ(
      text(QStringLiteral("SELECT transplantID || dialysisID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '900201B'")),
      QStringLiteral("12"));
  // An ID known neither as an admission nor as a visit makes the call throw ado::Error rather than
  // return quietly.
  EXPECT_THROW(core::UpdateOtherInfo(QStringLiteral("NO-SUCH")), ado::Error);
}

TEST_F(LookupsTest, GuarantorTextNamesBothAccounts) {
  startLog();
  // TC1 is made a known company account, so it resolves to a company name while "UNKNOWN" resolves
  // to nothing.
  exec(QStringLiteral("INSERT INTO BUILD_FILE..TBCOCOMPANY (ACCOUNTNUM, COMPANY) VALUES ('TC1', 'ACME CORP.')"));
  const struct {
    const char* account;
    const char* accountII;
    const char* text;
  } cases[] = {
      {"900001", "", "PERSONAL"},
      {"900001", nullptr, "PERSONAL"},
      {"TC1", "", "ACME CORP."},
      {"TC1", "900001", "ACME CORP./PERSONAL"},
      {"900001", "TC1", "PERSONAL/ACME CORP."},
      {"UNKNOWN", "", ""},
      {"UNKNOWN", "TC1", "/ACME CORP."},
  };
  // The first account gives the text before the slash and the second the text after it. An empty
  // or NULL second account adds no slash, but an unresolved first one still leaves the slash in
  // place, as the last case ("/" followed by the company) shows.
  for (const auto& c : cases) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ?, AccountNumII = ? WHERE IDNum = '900101'"),
         {QString::fromLatin1(c.account), c.accountII ? QVariant(QString::fromLatin1(c.accountII)) : QVariant()});
    EXPECT_EQ(core::GetPatientAccount(QStringLiteral("900101")), QString::fromLatin1(c.text)) << c.account;
  }
  EXPECT_EQ(core::GetPatientAccount(QStringLiteral("NO-SUCH")), QString());
  // Typed text stays data.
  EXPECT_EQ(core::GetPatientAccount(QStringLiteral("9' OR '1'='1")), QString());
  clearLog();
  core::GetPatientAccount(QStringLiteral("900101"));
  // One query is sent per account column, the first account before AccountNumII, and each is
  // joined to the company table on its own column.
  ASSERT_EQ(statements().size(), 2);
  EXPECT_EQ(statements()[0],
            QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, "
                           "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  LEFT "
                           "OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where "
                           "Idnum = '900101'"));
  EXPECT_EQ(statements()[1],
            QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNumII,'') as AccountNum, "
                           "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  LEFT "
                           "OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUMII  Where "
                           "Idnum = '900101'"));
}

TEST_F(LookupsTest, ClosedAccountIsToldAndAnsweredByPatientType) {
  const QString closed = QStringLiteral(
      "The patient's account has already been closed. \n\nIf you have transactions to make, please notify the Billing "
      "staff immediately for further instructions.");
  // 900102 is billed, 900101 open; the visit 900202B is billed, 900201B open.
  selectPatient(QStringLiteral("900102"));
  // A billed patient gets the exclamation notification before true is returned; an open account
  // answers false with no message.
  script().expectMessage(closed, QStringLiteral("Notification"), vbExclamation, vbOK);
  EXPECT_TRUE(core::CheckAccountClosed());
  selectPatient(QStringLiteral("900101"));
  EXPECT_FALSE(core::CheckAccountClosed());
  // Billing closes the open account while the chart is open.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE() WHERE IDNum = '900101'"));
  script().expectMessage(closed, QStringLiteral("Notification"), vbExclamation, vbOK);
  EXPECT_TRUE(core::CheckAccountClosed());
  selectPatient(QStringLiteral("900202B"));
  script().expectMessage(closed, QStringLiteral("Notification"), vbExclamation, vbOK);
  // The billed visit 900202B is told the same way as an admission, and the open visit 900201B
  // answers false.
  EXPECT_TRUE(core::CheckAccountClosed());
  selectPatient(QStringLiteral("900201B"));
  EXPECT_FALSE(core::CheckAccountClosed());
}

TEST_F(LookupsTest, OutPatientClassification) {
  // The rate type of 900202B is changed to H so the answer is seen to come from the visit's row.
  // An admission ID has no out-patient row and gives an empty string.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'H' WHERE IDNum = '900202B'"));
  EXPECT_EQ(core::GetOPDClassification(QStringLiteral(" 900201B ")), QStringLiteral("A"));
  EXPECT_EQ(core::GetOPDClassification(QStringLiteral("900202B")), QStringLiteral("H"));
  EXPECT_EQ(core::GetOPDClassification(QStringLiteral("900101")), QString());
}

}  // namespace

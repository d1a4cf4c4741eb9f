// Hospital and nursing settings, station setup flags, cancellation remarks and
// the nurses' rights: the search of users, the remarks and the rights' save.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_settings {
namespace {

// Keeps every ticked code findable by readers that take each code as followed by "|".
QString normaliseRights(const QString& text) {
  QStringList codes;
  for (const QString& piece : text.split(QLatin1Char('|'))) {
    const QString code = piece.trimmed();
    if (!code.isEmpty() && !codes.contains(code)) codes << code;
  }
  return codes.isEmpty() ? QString() : codes.join(QLatin1Char('|')) + QLatin1Char('|');
}

// Nurse users of a station whose code or name starts with (or contains) the text.
void searchNurseUsers(engine::ProcContext& c) {
  // What the nurse typed is data: '%' and '_' in it match themselves.
  const QString like = ado::LikeContains(c.text(1).trimmed());
  c.returnQuery(
      QStringLiteral("SELECT EmployeeID AS [Employee Code], "
                     "LastName || ', ' || FirstName || ' ' || ifnull(MiddleName,'') AS [Employee Name], "
                     "ifnull(Position,'') AS Position "
                     "FROM STATION..tbNurseUsers "
                     "WHERE ifnull(Status,'A') = 'A' AND (EmployeeID LIKE ? ESCAPE '\\' OR LastName LIKE ? ESCAPE '\\' "
                     "OR FirstName LIKE ? ESCAPE '\\' OR (LastName || ', ' || FirstName) LIKE ? ESCAPE '\\') "
                     "ORDER BY LastName, FirstName"),
      {like, like, like, like});
}

// The standard remarks of a category: code and text.
void cancellationRemarks(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT RemarksID AS Code, Remarks FROM STATION..tbNurseCMRemarks "
                               "WHERE Category = ? ORDER BY RemarksID"),
                {c.integer(0)});
}

// Stores a user's rights in the form the readers take, with the author and time.
void saveUserRights(engine::ProcContext& c) {
  const QString employee = c.text(0).trimmed();
  if (employee.isEmpty()) c.raise(QStringLiteral("An employee ID is required."));
  c.exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn) "
                        "VALUES (?, ?, ?, GETDATE())"),
         {employee, normaliseRights(c.text(1)), c.text(2)});
}

struct Right {
  const char* code;
  const char* description;
};
const Right kRights[] = {
    {"1", "Request exams, medicines and supplies"},
    {"2", "Cancel requested exams"},
    {"3", "Post charges"},
    {"4", "Discharge patients"},
    {"5", "Room transfer"},
    {"6", "Post new diet, send clearance or discharge order"},
    {"9", "Assessment entry"},
    {"10", "View results"},
    {"11", "Update patient profile"},
    {"12", "Schedule operation"},
    {"13", "Receivable update"},
    {"16", "Print results"},
    {"17", "Print statement of account"},
    {"18", "Detailed income report"},
    {"19", "View statement of account"},
    {"20", "Charge slip setting"},
    {"21", "Summary income report"},
    {"22", "Revoke posted charges and assessments"},
    {"29", "Supervisory rights"},
};

void demo(ado::Connection& conn) {
  conn.Execute(QStringLiteral(
      "INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, Bygeneric, MTSServerName, IsNursePrint, PhoneNum, "
      "clientname, IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging, "
      "IsShowAmount, IsPrintChargeSlip, IsAllowSupervisorCodeForCancellationOfCharges, "
      "IsAllowClinicalAssessmentWithoutValidation, IsAllowEntryOfReasonForCancellation, "
      "IsAllowByPassClinicalDepartmentCashBasis, PSIOxygenComputationType, isstat, isAllowEditAmount, "
      "blnRequireRadioReason, AllowZeroOnHand, isCompanyPrice, HighAlert, IsAllowPostReturnMedicinesInRR, OPDPAssword) "
      "VALUES ('SAINT ELSEWHERE GENERAL HOSPITAL', '100 Riverside Avenue, Port Mira', 0, 'APPSERVER', 1, "
      "'(02) 555-0100', 'SEGH', 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 'admin-pacu')"));
  // The catalogue keeps a medicine's strength and form in its description
  // (TORADOL, 30 MG/ML AMPULE): requests append it to the drug name.
  conn.Execute(QStringLiteral(
      "INSERT INTO STATION..tbNursing_Settings (AssessmentMaxItems, NoRequestingAfterFinalNotice, "
      "ValidateUnusedMedClearance, PrintPHCSRequest, PHQtyBaseFrequency, AppendDrugDescCharge, RRNoPreprinted) "
      "VALUES (20, 1, 0, 1, 0, 1, 1)"));
  const char* flags[][2] = {
      {"RRChangeNamePACU", "0"},
      {"RRHideORScheduleTab", "0"},
      {"DisableLBCancellation", "0"},
      {"RRHMORateByRoomClass", "0"},
      {"EnableRRHMORate", "1"},
      {"RRDisableDcrOrder", "0"},
      {"NurseHideCSPHRequestAmt", "0"},
      {"RRNoDefaultDosage", "0"},
      {"ClinAssessRequireDx", "1"},
      {"HidePackageItemPrice", "0"},
      {"OnlyShowPackageCSlip", "0"},
      {"DontMixPackages", "1"},
      {"NoDirectReturnSupplies", "0"},
      {"RRSupplyRateBasePType", "1"},
      {"NoPackageItemExclude", "0"},
      {"RRAllowRequestPersonalPx", "0"},
      {"InventoryRoomClassRate", "0"},
      {"DisablePackageIfNotTagged", "0"},
      {"RRAllowPostChargeCashBasisPx", "0"},
      {"EnablePulmoResultPrint", "1"},
      {"RRSupervisorEditAmountPostCharge", "1"},
  };
  for (const auto& f : flags) {
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"),
                 {QString::fromLatin1(f[0]), QString::fromLatin1(f[1])});
  }
  for (const Right& right : kRights) {
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseUserSettings (ItemID, Description, Status) VALUES (?, ?, 'A')"),
        {QString::fromLatin1(right.code), QString::fromLatin1(right.description)});
  }
  // The demo users' rights: the nurse holds the everyday ones, the supervisor
  // all of them, the guest none.
  const char* rights[][2] = {
      {"1001", "1|2|3|4|5|6|9|10|11|12|13|16|17|18|19|21|"},
      {"2001", "1|2|3|4|5|6|9|10|11|12|13|16|17|18|19|20|21|22|29|"},
  };
  for (const auto& r : rights) {
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, "
                                "UpdatedOn) VALUES (?, ?, 'SETUP', GETDATE())"),
                 {QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
  }
  const char* remarks[] = {"Wrong patient",       "Duplicate request",
                           "Ordered by mistake",  "Doctor cancelled the order",
                           "Patient transferred", "Patient refused"};
  int n = 0;
  for (const char* r : remarks) {
    conn.Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseCMRemarks (RemarksID, Category, Remarks) VALUES (?, 10, ?)"),
        {QStringLiteral("CM%1").arg(++n, 2, 10, QLatin1Char('0')), QString::fromLatin1(r)});
  }
  conn.Execute(QStringLiteral(
      "INSERT INTO STATION..tbNurseCMRemarks (RemarksID, Category, Remarks) VALUES ('RT01', 20, 'Returned unused')"));
  // A retired right stays in the catalogue but is not offered.
  conn.Execute(QStringLiteral(
      "INSERT INTO STATION..tbNurseUserSettings (ItemID, Description, Status) VALUES ('7', 'Old census entry', 'I')"));
}

const NamedProcedure kProcedures[] = {
    {"STATION", "spNurse_SearchNurseUsers", searchNurseUsers},
    {"STATION", "sp_Nurse_Get_CMRemarks", cancellationRemarks},
    {"STATION", "spNurse_SaveUserRights", saveUserRights},
};

}  // namespace
}  // namespace topic_settings

Topic SettingsTopic() { return TopicOf(topic_settings::kProcedures, topic_settings::demo); }

}  // namespace server

/*
 * Names the right codes, as strings compared whole against an employee's rights text, and the
 * fixed refusal messages the windows show. It also declares the checks that read and split a
 * rights text.
 */
#pragma once
// User rights: the codes the system tests and their refusal texts.

#include <QString>
#include <QStringList>

namespace core {

// Right codes the windows test (UserRightCode).
namespace UserRightCode {
// Codes are compared as whole trimmed pieces, so "1" never matches inside "10" or "16".
inline const QString RequestExams = QStringLiteral("1");
inline const QString CancelRequests = QStringLiteral("2");
inline const QString PostCharges = QStringLiteral("3");
inline const QString Discharge = QStringLiteral("4");
inline const QString RoomTransfer = QStringLiteral("5");
inline const QString DietAndDischargeOrder = QStringLiteral("6");
// No names are given here for codes 7 and 8.
inline const QString AssessmentEntry = QStringLiteral("9");
inline const QString ViewResults = QStringLiteral("10");
inline const QString UpdateProfile = QStringLiteral("11");
inline const QString ScheduleOperation = QStringLiteral("12");
inline const QString ReceivableUpdate = QStringLiteral("13");
// No names are given here for codes 14 and 15.
inline const QString PrintResults = QStringLiteral("16");
inline const QString PrintStatementOfAccount = QStringLiteral("17");
inline const QString DetailedIncomeReport = QStringLiteral("18");
inline const QString ViewStatementOfAccount = QStringLiteral("19");
// HasUserRight treats this code apart: a blank employee is not replaced by the logged-in one.
inline const QString ChargeSlipSetting = QStringLiteral("20");
inline const QString SummaryIncomeReport = QStringLiteral("21");
inline const QString RevokeCharges = QStringLiteral("22");
// No names are given here for codes 23 to 28.
inline const QString Supervisory = QStringLiteral("29");
}  // namespace UserRightCode

// The refusal texts of the windows, by what they refuse; the windows show these as they stand.
namespace Refusal {
inline const QString RequestLaboratoryExams = QStringLiteral("Sorry, you don't have access right to Request Laboratory Exams!");
// A general text, with no comma after "Sorry", beside the texts for single departments.
inline const QString RequestExams = QStringLiteral("Sorry you don't have access right to Request Exams!");
// Differs from RequestUltrasoundExams only in the missing comma and the closing period; the Dot
// suffix marks the variant that ends with a period.
inline const QString RequestUltrasoundExamsDot = QStringLiteral("Sorry you don't have access right to Request Ultrasound Exams.");
inline const QString RequestUltrasoundExams = QStringLiteral("Sorry, you don't have access right to Request Ultrasound Exams!");
inline const QString RequestXrayExams = QStringLiteral("Sorry, you don't have access right to Request Xray Exams!");
// Lower-case "request medicines" ending in "!", against RequestMedicines' capitals and closing
// period.
inline const QString RequestMedicinesLower = QStringLiteral("Sorry, you don't have access right to request medicines!");
inline const QString RequestCentralSupplies = QStringLiteral("Sorry, you don't have access right to Request Central Supplies!");
inline const QString RequestMedicines = QStringLiteral("Sorry, you don't have access right to Request Medicines.");
// Worded "request from Central Supplies", with a period, unlike RequestCentralSupplies.
inline const QString RequestFromCentralSupplies = QStringLiteral("Sorry, you don't have access right to request from Central Supplies.");
inline const QString CancelRequestedExams = QStringLiteral("Sorry, you don't have access right to Cancel Requested Exams!");
inline const QString PostCharges = QStringLiteral("Sorry, you don't have access right to Post Charges!");
// Lower-case "discharge patients"; both discharge texts begin "You have no user rights" rather
// than "Sorry".
inline const QString DischargePatientsLower = QStringLiteral("You have no user rights to discharge patients.");
inline const QString DischargePatients = QStringLiteral("You have no user rights to Discharge Patients.");
inline const QString DischargeAndTransfer = QStringLiteral("Sorry, you don't have access right to Discharge and Transfer Room of Patient!");
inline const QString PostNewDiet = QStringLiteral("Sorry, you don't have access right to Post New Diet!");
inline const QString SendClearanceOrder = QStringLiteral("Sorry, you don't have access right to Send Clearance/Discharge Order!");
inline const QString AssessmentEntry = QStringLiteral("Sorry, you don't have access right for Assessment Entry!");
inline const QString ViewResults = QStringLiteral("Sorry, you don't have access right to View Results!");
inline const QString UpdateProfile = QStringLiteral("Sorry, you don't have access right to Update Patient Profile!");
inline const QString ScheduleOperation = QStringLiteral("Sorry, you don't have access right to Schedule Operation!");
inline const QString ReceivableEntry = QStringLiteral("Sorry, you don't have access right for Receivable Entry.");
// This text and DetailedIncome differ only in the closing mark, period or "!".
inline const QString DetailedIncomeDot = QStringLiteral("Sorry you don't have access right to view Detailed Income Report.");
inline const QString DetailedIncome = QStringLiteral("Sorry you don't have access right to view Detailed Income Report!");
inline const QString ViewStatementOfAccount = QStringLiteral("Sorry, you don't have access right to View Statement Of Account!");
inline const QString ChargeSlipSetting = QStringLiteral("Sorry, you don't have access right for Charge Slip Setting.");
// Has a comma after "Sorry" and a period; SummaryIncome has no comma and ends in "!".
inline const QString SummaryIncomeDot = QStringLiteral("Sorry, you don't have access right to view Summary Income Report.");
inline const QString SummaryIncome = QStringLiteral("Sorry you don't have access right to view Summary Income Report!");
inline const QString RevokeCharges = QStringLiteral("Sorry, you don't have access right to revoke charges!");
// Worded "Cancel Charge(s)", a separate text from RevokeCharges.
inline const QString CancelCharges = QStringLiteral("Sorry you don't have access right to Cancel Charge(s)!");
// This text and RevokeAssessments differ in capitals, "(s)" and the closing mark.
inline const QString RevokeAssessmentsDot = QStringLiteral("Sorry, you don't have access right to revoke assessments.");
inline const QString RevokeAssessments = QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)!");
// Worded "supervisory rights", unlike the "access right" texts above.
inline const QString Supervisory = QStringLiteral("Sorry, you don't have supervisory rights.");
}  // namespace Refusal

// True when the employee holds the right. The employee is the trimmed EmployeeID
// when given (always for code "20"), else the logged-in employee.
bool HasUserRight(const QString& rightCode, const QString& employeeID);

// Whether a rights text ("1|3|22|") holds a code: whole codes, each followed by "|".
bool RightsTextHolds(const QString& rightsText, const QString& rightCode);

// The codes of a rights text, in order (the piece after the last "|" is not a code).
QStringList RightsTextCodes(const QString& rightsText);

}  // namespace core

#pragma once
// The three routines every printing window goes through, over the report being
// prepared (CurrentReport):
//
//   QVariantList params{ReportDateFrom, ReportDateTo, HospitalName, HospitalAddress, "ICU AUDIT REPORT"};
//   OpenReport(ProgramFolder() + "\\Reports\\Audit_report.RPT", params);
//   ShowReport(false, "", false, false);
//
// None of them traps an error: a missing template, a value that does not fit
// its field or a data failure reaches the calling window's handler as a
// report::Error (or ado::Error), which shows it through ShowErrorMessage.

#include <QDate>
#include <QString>
#include <QVariantList>

#include "core/modGlobals.h"
#include "platform/report/report.h"

namespace modGlobals {

// CurrentReport (modGlobals.h) is the report opened last; set by OpenReport,
// taken by a viewer as it loads, released by a viewer's unload, after direct
// printing and by Reset.

// The program folder that report paths start from ("\Reports\..." after it):
// the folder of the program unless set (tests point it at the source tree).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);  // empty: back to the program's folder

// Opens the template at ReportPath as CurrentReport, gives it the hospital name
// and address as its two report-level texts, logs each of its tables on with
// the login component's credentials and hands it Params in the order of its
// parameter fields: values beyond its fields are ignored, fields beyond the
// values get none, and an empty list leaves every field alone.
void OpenReport(const QString& ReportPath, const QVariantList& Params);
// The same log-on and parameter steps for the named sub-report of CurrentReport
// (the hospital texts are not set on sub-reports).
void OpenSubReport(const QString& SubreportName, const QVariantList& Params);
// Reads CurrentReport's data, then prints it at once without a dialog
// (DirectPrint; no window opens, CurrentReport is released), shows it in a new
// modal medication-sheet viewer (MedicationSheet; returns when it is closed) or
// in a new modeless viewer of its own (returns at once).
void ShowReport(bool ShowGroupTree, const QString& Caption, bool DirectPrint, bool MedicationSheet);

}  // namespace modGlobals

namespace core {

// A date as the date dialog hands it on: the workstation's short date format,
// always with the full year (a two-digit year would be read back in the wrong century).
QString ShortDateText(const QDate& date);

// What the nurse is told when a report went to a PDF file instead of a printer.
QString PrintedToFileMessage(const QString& path);
// Tells the nurse where a printed report went when it is a file; nothing for a printer.
void TellPrintOutcome(const report::PrintOutcome& outcome);

}  // namespace core

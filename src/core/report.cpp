/*
 * Prepares and shows reports over the shared CurrentReport. OpenReport opens a template and sets
 * its hospital texts, table log-ons and parameters. OpenSubReport repeats the log-on and parameter
 * steps on a sub-report. ShowReport reads the data on the program's connection, then either prints
 * directly or hands the report to a new viewer window. OpenSubReport and ShowReport need
 * OpenReport first and throw a MissingTemplate error without it. Errors are not caught, except
 * that a viewer that fails while loading is deleted before the error goes on.
 */
#include "core/report.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>

#include "components/usersession.h"
#include "core/frmReportMedicationsheet.h"
#include "core/frmReportViewer.h"
#include "core/modGlobals.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/widgets.h"

namespace modGlobals {

namespace {

QString& programFolderSetting() {
  // Empty means unset, so ProgramFolder falls back to the executable's folder.
  static QString folder;
  return folder;
}

// Step 4 of opening: every table of `r` gets the login component's log-on. The
// embedded server ignores it (its tables are read on the program's connection);
// the values are held for a server reached through ODBC and never written out.
void logOnTables(report::Report& r) {
  QString server, database, user, password;
  // With no session, every log-on value stays an empty string.
  if (UserSession) {
    server = UserSession->ServerName;
    database = UserSession->Database;
    user = UserSession->UserID;
    password = UserSession->ServerPassword;
  }
  r.setLogOnInfo(server, database, user, password);
}

// Step 5: values in field order; with no values (upper bound below 0) the fields are left alone.
void giveParameters(report::Report& r, const QVariantList& params) {
  const qsizetype upperBound = params.size() - 1;
  if (upperBound < 0) return;
  r.setParameters(params);
}

// Guards the steps that need an opened report; `what` completes the message, e.g. "No report has
// been opened to show.".
report::Report& requireCurrent(const char* what) {
  if (!CurrentReport)
    throw report::Error(report::ErrorKind::MissingTemplate,
                        QStringLiteral("No report has been opened to %1.").arg(QString::fromLatin1(what)));
  return *CurrentReport;
}

}  // namespace

QString ProgramFolder() {
  const QString& set = programFolderSetting();
  return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void SetProgramFolder(const QString& folder) { programFolderSetting() = folder; }

void OpenReport(const QString& ReportPath, const QVariantList& Params) {
  // Replaces whatever report was opened before.
  CurrentReport = report::Report::open(ReportPath);
  report::Report& r = *CurrentReport;
  r.setText(0, HospitalName);
  r.setText(1, HospitalAddress);
  logOnTables(r);
  giveParameters(r, Params);
}

void OpenSubReport(const QString& SubreportName, const QVariantList& Params) {
  report::Report& sub = requireCurrent("take a sub-report").OpenSubreport(SubreportName);
  logOnTables(sub);
  giveParameters(sub, Params);
}

void ShowReport(bool ShowGroupTree, const QString& Caption, bool DirectPrint, bool MedicationSheet) {
  report::Report& r = requireCurrent("show");
  // Data is read before either path, so a data failure throws before any window is made.
  r.run(Conn());

  if (DirectPrint) {
    const report::PrintOutcome outcome = r.PrintOut();
    // No viewer takes the report after direct printing, so it is released here.
    CurrentReport.reset();
    core::TellPrintOutcome(outcome);
    return;
  }

  core::ReportWindow* window = nullptr;
  if (MedicationSheet) {
    window = new frmReportMedicationsheet();
  } else {
    window = new frmReportViewer();
  }
  // Becomes null if the window is destroyed while it is shown modally, so Unload is never called
  // on a deleted window.
  QPointer<core::ReportWindow> guard(window);
  try {
    window->ShowGroupTree = ShowGroupTree;
    window->setWindowTitle(Caption);
    window->DirectPrint = false;
    window->Load();
  } catch (...) {
    // The window has not been shown yet; deleting it keeps a failed Load from leaving a stray
    // window before the error reaches the caller.
    delete window;
    throw;
  }

  if (MedicationSheet) {
    forms::MaximizeOnScreen(*window);
    forms::ShowModal(*window);
    // Done with once the call returns, even when it was only hidden.
    if (guard) forms::Unload(guard);
    return;
  }

  forms::ShowMdiChild(window);
  // Inside an MDI area the frame is maximized; otherwise the window itself is.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    frame->showMaximized();
  } else {
    window->showMaximized();
  }
}

}  // namespace modGlobals

namespace core {

QString ShortDateText(const QDate& date) {
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  // E.g. a system format "M/d/yy" becomes "M/d/yyyy"; a format that already has "yyyy" is left
  // alone.
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return QLocale::system().toString(date, format);
}

QString PrintedToFileMessage(const QString& path) {
  return QStringLiteral("The report was saved as a PDF file:\n%1").arg(path);
}

void TellPrintOutcome(const report::PrintOutcome& outcome) {
  // Output sent to a printer needs no message.
  if (outcome.target != report::PrintOutcome::File) return;
  forms::MsgBox(PrintedToFileMessage(outcome.where), forms::vbInformation, QStringLiteral("Notification"));
}

}  // namespace core

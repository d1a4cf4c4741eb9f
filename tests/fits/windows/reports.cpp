// The report date dialog under the longest caption the menus give it, and the
// report viewer with a station report.
#include "core/frmReport.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmReport) {
  auto& w = forms::Form<frmReport>::instance();
  w.setWindowTitle(QStringLiteral("Enter Report Date for PACU Stay Logbook"));
  return &w;
}

FITS_WINDOW(frmReportViewer) {
  modGlobals::ReportDateFrom = QStringLiteral("01/01/2020");
  modGlobals::ReportDateTo = QStringLiteral("12/31/2030");
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("/Reports/Audit_report.RPT"),
                         {modGlobals::ReportDateFrom, modGlobals::ReportDateTo, modGlobals::HospitalName,
                          modGlobals::HospitalAddress, QStringLiteral("RECOVERY ROOM AUDIT REPORT")});
  modGlobals::ShowReport(false, QStringLiteral("Audit Report"), false, false);
  // An MDI child of the main window, maximized in it.
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

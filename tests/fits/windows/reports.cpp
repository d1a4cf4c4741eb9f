// The report date dialog under the longest caption the menus give it, and the
// report viewer with a station report, and the medication sheet's viewer.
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

// The medication sheet's own viewer (a pharmacy request form printed on
// saving a request), a window of its own shown maximised.
FITS_WINDOW(frmReportMedicationsheet) {
  return session.Modal(QStringLiteral("frmReportMedicationsheet"), [] {
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("/Reports/PHCSRequest.RPT"),
                           {QStringLiteral("ORIGINAL COPY"), QStringLiteral("GARCIA, PEDRO"), QStringLiteral("900003"),
                            QStringLiteral("77/M"), QString(), QStringLiteral("PERSONAL"), QStringLiteral("RR-03"),
                            QStringLiteral("NAVARRO, CLARISSA DIAZ"), QStringLiteral("PH"), QStringLiteral("900103"),
                            QStringLiteral("1001"), false, QString()});
    modGlobals::ShowReport(false, QStringLiteral("Pharmacy Request Form"), false, true);
  });
}

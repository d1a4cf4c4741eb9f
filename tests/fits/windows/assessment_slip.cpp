// The assessment slip in the report viewer, as the nurse reads it after a
// save: a demo assessment with a clinical remark text.
#include <QLineEdit>

#include "assessment/assessmentsave.h"
#include "assessment/frmCashAssessment.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"

FITS_WINDOW(Assessment_Slip) {
  // The window the slip is printed from, filled as its opener fills it.
  auto& w = forms::Form<frmCashAssessment>::instance();
  const char* const header[][2] = {{"txtPatient", "GARCIA, PEDRO"}, {"txtPno", "900003"},  {"txtId", "900103"},
                                   {"txtRoom", "RR-03"},            {"txtAge", "52"},       {"txtSex", "M"},
                                   {"txtDoctor2", "DE LEON, ELENA FLORES"}};
  for (const auto& [name, text] : header)
    w.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
  w.TakePatient();
  modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_PrintAssessment"), {QStringLiteral("RR5004")}));
  assessment::PrintAssessmentSlip(
      w, {QStringLiteral("RR5004"), modGlobals::ServerDateTime, QStringLiteral("1001"),
          QStringLiteral("NAVARRO, CLARISSA DIAZ"), false,
          QStringLiteral("FOR LB: fasting since midnight, FOR XR: , FOR HS: bedside, patient on oxygen")});
  forms::Form<frmCashAssessment>::unload();
  forms::FlushUnloaded();
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

// The transcription notes with three rows entered, and their status list with
// pending, processed and revoked lines.
#include <QLineEdit>

#include "charges/charge_components.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "fits/windows/pharmacy_chart.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "pharmacy/register.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

FITS_WINDOW(frmTranscription) {
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Bygeneric = 0"));
  frmFinal& chart = fits_pharmacy::PharmacyChart(session, QStringLiteral("900103"));
  frmTranscription& w = forms::Form<frmTranscription>::instance();
  w.Load(chart);
  const char* rows[][4] = {{"103", "Q8H", "3", "AFTER SKIN TEST"}, {"101", "TID", "9", "FOR FEVER"}, {"108", "OD", "1", ""}};
  for (const auto& r : rows)
    for (const char* text : r) {
      w.txtEntry->setText(QString::fromLatin1(text));
      forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
    }
  return &w;
}

FITS_WINDOW(frmTranscriptionStatus) {
  fits_pharmacy::PharmacyChart(session, QStringLiteral("900103"));
  frmTranscriptionStatus& w = forms::Form<frmTranscriptionStatus>::instance();
  w.Load(QStringLiteral("900103"));
  return &w;
}

// The transcription notes with three rows entered and with none, and their
// status list with pending, processed and revoked lines and with none.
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

namespace fits_transcription {
namespace {

frmTranscription& notes(fits::Session& session, const QString& admission) {
  frmFinal& chart = fits_pharmacy::PharmacyChart(session, admission);
  frmTranscription& w = forms::Form<frmTranscription>::instance();
  w.Load(chart);
  return w;
}

frmTranscriptionStatus& status(fits::Session& session, const QString& admission) {
  fits_pharmacy::PharmacyChart(session, admission);
  frmTranscriptionStatus& w = forms::Form<frmTranscriptionStatus>::instance();
  w.Load(admission);
  return w;
}

}  // namespace
}  // namespace fits_transcription

FITS_WINDOW(frmTranscription) {
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Bygeneric = 0"));
  frmTranscription& w = fits_transcription::notes(session, QStringLiteral("900103"));
  const char* rows[][4] = {{"103", "Q8H", "3", "AFTER SKIN TEST"}, {"101", "TID", "9", "FOR FEVER"}, {"108", "OD", "1", ""}};
  for (const auto& r : rows)
    for (const char* text : r) {
      w.txtEntry->setText(QString::fromLatin1(text));
      forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
    }
  return &w;
}

FITS_WINDOW(frmTranscriptionStatus) { return &fits_transcription::status(session, QStringLiteral("900103")); }

// Opened, nothing entered yet; and the status list of an admission without transcriptions.
FITS_STATE(frmTranscription_Empty) { return &fits_transcription::notes(session, QStringLiteral("900104")); }

FITS_STATE(frmTranscriptionStatus_Empty) { return &fits_transcription::status(session, QStringLiteral("900104")); }

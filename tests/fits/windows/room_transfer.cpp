// The chart's room transfer for a patient going back to his maintained room,
// and the main window's change and revocation of that maintained room.
#include <QLineEdit>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "core/modGlobals.h"
#include "discharge/frmCancelMaintainedRoom.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmMaintainedRoom.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmDischargeMenu) {
  session.SelectPatient(QStringLiteral("900103"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  frmDischargeMenu& transfer = forms::Form<frmDischargeMenu>::instance();
  transfer.Chart = &chart;
  transfer.txtAdmDate->setText(QStringLiteral("05/02/2026"));
  transfer.txtADMTime->setText(QStringLiteral("08:00:00 AM"));
  return &transfer;
}

// The patient list leaves the chosen patient's name for the header.
static void SelectWithName(fits::Session& session) {
  session.SelectPatient(QStringLiteral("900103"));
  modGlobals::PatientName = session.Text(QStringLiteral(
      "SELECT M.LastName || ', ' || M.FirstName || ' ' || ifnull(M.MiddleName,'') FROM PATIENT_DATA..tbPatient P "
      "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum WHERE P.IDNum = '900103'"));
}

FITS_WINDOW(frmMaintainedRoom) {
  SelectWithName(session);
  return &forms::Form<frmMaintainedRoom>::instance();
}

FITS_WINDOW(frmCancelMaintainedRoom) {
  SelectWithName(session);
  return &forms::Form<frmCancelMaintainedRoom>::instance();
}

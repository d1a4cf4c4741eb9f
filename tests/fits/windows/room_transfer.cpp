// The chart's room transfer for a patient going back to his maintained room,
// and the main window's change and revocation of that maintained room.
#include <QLineEdit>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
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

FITS_WINDOW(frmMaintainedRoom) {
  session.SelectPatient(QStringLiteral("900103"));
  return &forms::Form<frmMaintainedRoom>::instance();
}

FITS_WINDOW(frmCancelMaintainedRoom) {
  session.SelectPatient(QStringLiteral("900103"));
  return &forms::Form<frmCancelMaintainedRoom>::instance();
}

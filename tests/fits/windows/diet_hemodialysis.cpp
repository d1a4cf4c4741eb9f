// "Post New Diet" from the chart of a patient with a long diet picked, and
// "Notification for Hemodialysis" for a patient with a long name: compact,
// with its dialyzer pick list open, and with the station's request list,
// full and empty.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "discharge/frmNotificationforHemodialysis.h"
#include "discharge/frmPostDiet.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

namespace diet_hemodialysis_fits {
namespace {

// The name update uses a bound admission number and runs before SelectPatient, so the chart header
// loads the long names. It opens the SendRequests tab and runs the timer handler once directly.
frmFinal& openChart(fits::Session& session, const QString& admission) {
  session.Exec(
      QStringLiteral(
          "UPDATE PATIENT_DATA..tbMaster SET LastName = 'VILLAFRANCA-DE LOS SANTOS', FirstName = 'MARIA CONCEPCION', "
          "MiddleName = 'BUENAVENTURA' WHERE HospNum = (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?)"),
      {admission});
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return chart;
}

// Opens admission 900103's chart and copies its txtId and txtPno into the notification's IDNum and
// HospNum. The window is not shown here, so each caller shows it when it needs to.
frmNotificationforHemodialysis& openNotification(fits::Session& session) {
  frmFinal& chart = openChart(session, QStringLiteral("900103"));
  frmNotificationforHemodialysis& w = forms::Form<frmNotificationforHemodialysis>::instance();
  w.IDNum = chart.txtId->text();
  w.HospNum = chart.txtPno->text();
  return w;
}

}  // namespace
}  // namespace diet_hemodialysis_fits

FITS_WINDOW(frmPostDiet) {
  frmFinal& chart = diet_hemodialysis_fits::openChart(session, QStringLiteral("900101"));
  frmPostDiet& diet = forms::Form<frmPostDiet>::instance();
  // The chart pointer is set before show.
  diet.Chart = &chart;
  diet.show();
  fits::Settle();
  // The boxes are filled only after show and Settle, as a nurse would type into the opened window.
  diet.txtNewDiet->setText(QStringLiteral("LOW SALT, LOW FAT DIET"));
  diet.txtDietCode->setText(QStringLiteral("LSL"));
  diet.txtRemarks->setPlainText(QStringLiteral("2 g sodium; no fatty or fried food"));
  diet.chkExtraMeal->setChecked(true);
  return &diet;
}

// The base state: the window is returned without being shown.
FITS_WINDOW(frmNotificationforHemodialysis) { return &diet_hemodialysis_fits::openNotification(session); }

FITS_WINDOW(frmNotificationforHemodialysis_Dialyzers) {
  frmNotificationforHemodialysis& w = diet_hemodialysis_fits::openNotification(session);
  // The window is shown and settled before the button handler runs.
  w.show();
  fits::Settle();
  w.cmdDialyzer_Click();
  return &w;
}

FITS_WINDOW(frmNotificationforHemodialysis_List) {
  frmNotificationforHemodialysis& w = diet_hemodialysis_fits::openNotification(session);
  w.show();
  fits::Settle();
  w.cmdList_Click();
  return &w;
}

// No request on the station's list.
FITS_STATE(frmNotificationforHemodialysis_List_Empty) {
  // Removes every row of tbHemo_Communication, not only this patient's, so the list opens with
  // nothing on it.
  session.Exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemo_Communication"));
  frmNotificationforHemodialysis& w = diet_hemodialysis_fits::openNotification(session);
  w.show();
  fits::Settle();
  w.cmdList_Click();
  return &w;
}

// "Discharge Order" from the chart: a new order, and a sent one with its
// operation, whose notice date the status bar shows; the discharge list with
// a patient picked, so its discharge page shows the admission, and with no
// patient to discharge.
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmHBPS.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace discharge_order_fits {
namespace {
// The server's time `hours` hours from now, as the server stores it.
QVariant At(double hours) {
  return QDateTime::currentDateTime().addSecs(qint64(hours * 3600)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QWidget* openOrder(fits::Session& session, const QString& admission) {
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  frmHBPS& order = forms::Form<frmHBPS>::instance();
  order.Chart = &chart;
  return &order;
}
}  // namespace
}  // namespace discharge_order_fits

FITS_WINDOW(frmHBPS_New) { return discharge_order_fits::openOrder(session, QStringLiteral("900101")); }

FITS_WINDOW(frmHBPS_Saved) {
  session.Exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"));
  session.Exec(
      QStringLiteral(
          "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, BillUpTo, "
          "OperationDate, Procedures, FinalDiagnosis, MedicalFees, Remarks, StationID) VALUES ('900101', 'F', "
          "?, ?, ?, ?, "
          "'EXPLORATORY LAPAROTOMY WITH APPENDECTOMY', 'ACUTE APPENDICITIS, PERFORATED, WITH LOCALIZED PERITONITIS', "
          "'DR. SANTOS                          5000.00', 'WOUND DRESSING DAILY; FOLLOW-UP AFTER ONE WEEK', 'RR')"),
      {discharge_order_fits::At(-1), discharge_order_fits::At(-2), discharge_order_fits::At(0),
       discharge_order_fits::At(-24)});
  return discharge_order_fits::openOrder(session, QStringLiteral("900101"));
}

FITS_WINDOW(frmDischargeComm) { return &forms::Form<frmDischargeComm>::instance(); }

// No patient to discharge.
FITS_STATE(frmDischargeComm_Empty) {
  session.Exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
  return &forms::Form<frmDischargeComm>::instance();
}

FITS_WINDOW(frmDischargeComm_Picked) {
  session.Exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"));
  session.Exec(
      QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                     "BillUpTo) VALUES ('900101', 'P', ?, ?, ?)"),
      {discharge_order_fits::At(-1), discharge_order_fits::At(-2), discharge_order_fits::At(0)});
  session.Exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'ACUTE APPENDICITIS, "
                     "S/P APPENDECTOMY' WHERE IDNum = '900101'"));
  frmDischargeComm& list = forms::Form<frmDischargeComm>::instance();
  list.show();
  fits::Settle();
  for (int r = 1; r < list.mshFlexDcrList->Rows(); ++r) {
    if (list.mshFlexDcrList->TextMatrix(r, 1).trimmed() != QLatin1String("900101")) continue;
    list.mshFlexDcrList->setRow(r);
    list.mshFlexDcrList_DblClick();
  }
  return &list;
}

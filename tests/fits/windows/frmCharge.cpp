// The Post Charges window as the chart's post-charges action opens it: empty,
// and with a medicine, a doctor's fee picked from the fee picker and a
// service entered; the fee picker listing a doctor's fees; the charges posted
// to an admission listed below the grid, and the slip of one of them reprinted;
// and for an admission with no charge posted, "No Charges Entered" over the list.
#include "charges/frmCharge.h"

#include <QLineEdit>

#include "charges/charge_components.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargeslipprint.h"
#include "chargeentry/frmDoctorsFee.h"
#include "charges/register.h"
#include "charges/chargewindow.h"
#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"

namespace fits_frmcharge {
namespace {

// The components the charge window looks items up with, as the main window makes them.
void components(fits::Session& session) {
  chargetest::MakeChargeComponents(modGlobals::ConnPtr());
  session.AtEnd([] {
    forms::ClearOpeners();
    components::WithdrawConnections();
  });
}

frmCharge* openCharge(fits::Session& session, const QString& admission) {
  components(session);
  charges::RegisterWindows();
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart::PostCharges(chart);
  return forms::Form<frmCharge>::loaded();
}

void enter(frmCharge& w, const QString& text) {
  w.txtEntry->setText(text);
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
}

// A quantity, answered as an ordinary (not Stat/Holiday) charge.
void quantity(fits::Session& session, frmCharge& w, const QString& text) {
  session.script().expectMessage(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), forms::vbNo);
  enter(w, text);
}

}  // namespace

FITS_WINDOW(frmCharge) { return openCharge(session, QStringLiteral("900101")); }

// An admission with no charge posted yet: the list's "No Charges Entered".
FITS_STATE(frmCharge_Empty) {
  session.Exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = '900101' AND RefNum LIKE 'C%R'"));
  session.Exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE IDNum = '900101' AND Refnum LIKE 'C%R'"));
  return openCharge(session, QStringLiteral("900101"));
}

FITS_WINDOW(frmCharge_Lines) {
  frmCharge* w = openCharge(session, QStringLiteral("900105"));
  if (!w) return nullptr;
  w->show();
  enter(*w, QStringLiteral("PH"));
  enter(*w, QStringLiteral("106"));
  quantity(session, *w, QStringLiteral("1"));
  enter(*w, QStringLiteral("MD"));
  session.script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& fee) {
    auto& picker = static_cast<frmDoctorsFee&>(fee);
    picker.mshFlexDoctorsFee->setRow(1);
    picker.mshFlexDoctorsFee_DblClick();
  });
  enter(*w, QStringLiteral("D0001"));
  quantity(session, *w, QStringLiteral("1"));
  enter(*w, QStringLiteral("RR"));
  enter(*w, QStringLiteral("RR03"));
  quantity(session, *w, QStringLiteral("1"));
  return w;
}

FITS_WINDOW(frmCharge_Posted) {
  frmCharge* w = openCharge(session, QStringLiteral("900105"));
  if (w) w->Get_Charges();
  return w;
}

FITS_WINDOW(frmCharge_SlipViewer) {
  frmCharge* w = openCharge(session, QStringLiteral("900105"));
  if (!w) return nullptr;
  modGlobals::RRNoPreprinted = true;
  session.Exec(QStringLiteral("STATION..sp_RR_ReprintChargeSlip 'C100101R'"));
  charges::PrintChargeSlip(*w, {QStringLiteral("C100101R"), modGlobals::ServerDateTime,
                                modGlobals::UserSession->EmployeeCode, modGlobals::UserSession->EmployeeName, true});
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

FITS_WINDOW(frmDoctorsFee) {
  frmDoctorsFee& fee = forms::Form<frmDoctorsFee>::instance();
  fee.DoctorCode = QStringLiteral("D0001");
  fee.DoctorName =
      session.Text(QStringLiteral("SELECT LastName || ', ' || FirstName FROM BUILD_FILE..tbCoDoctor "
                                  "WHERE DoctorID = 'D0001'"));
  fee.LoadDoctorFees();
  return &fee;
}

}  // namespace fits_frmcharge

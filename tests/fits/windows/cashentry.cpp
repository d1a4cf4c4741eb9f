// The cash assessment window with lines entered through its grid as the
// nurse enters them: a medicine, a doctor's fee picked from the fee picker,
// a service and an oxygen line read by pressure.
#include <QLineEdit>

#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "charges/charge_components.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/frmPSIReading.h"
#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"

namespace fits_cashentry {
namespace {

// Types the text into the entry box and sends Enter to that box, so the window's own Enter
// handling takes the entry just as a typed one would.
void enter(frmCashAssessment& w, const QString& text) {
  w.txtEntry->setText(text);
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
}

// A quantity, answered as an ordinary (not Stat/Holiday) charge.
void quantity(fits::Session& session, frmCashAssessment& w, const QString& text) {
  // The Stat/Holiday question is expected only while modGlobals::IsStat is set, and it is answered
  // No. The expectation is registered before the Enter, so it is already in place when that Enter
  // brings up the question.
  if (modGlobals::IsStat)
    session.script().expectMessage(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), forms::vbNo);
  enter(w, text);
}

}  // namespace

FITS_WINDOW(frmCashAssessment_Lines) {
  chargetest::MakeChargeComponents(modGlobals::ConnPtr());
  assessment::RegisterWindows();
  // Runs when the session ends: it clears the form openers and withdraws the connections that
  // MakeChargeComponents set up.
  session.AtEnd([] {
    forms::ClearOpeners();
    components::WithdrawConnections();
  });
  session.SelectPatient(QStringLiteral("900103"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  // Calls the chart's timer handler once by hand instead of waiting for the timer to fire.
  chart.Timer1_Timer();
  chart::OpenCashAssessment(chart);
  frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
  // If the cash assessment window did not load, the fixture returns nothing.
  if (!w) return nullptr;
  // Each line is a department code, then an item code, then a quantity. Here that is PH, item 106
  // and quantity 2.
  enter(*w, QStringLiteral("PH"));
  enter(*w, QStringLiteral("106"));
  quantity(session, *w, QStringLiteral("2"));
  enter(*w, QStringLiteral("MD"));
  // The fee picker opens modally while D0001 is being entered, so its handler is registered first.
  // The handler selects grid row 1 and double-clicks it to pick that fee.
  session.script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& fee) {
    auto& picker = static_cast<frmDoctorsFee&>(fee);
    picker.mshFlexDoctorsFee->setRow(1);
    picker.mshFlexDoctorsFee_DblClick();
  });
  enter(*w, QStringLiteral("D0001"));
  quantity(session, *w, QStringLiteral("1"));
  enter(*w, QStringLiteral("RR"));
  enter(*w, QStringLiteral("RR01"));
  quantity(session, *w, QStringLiteral("1"));
  enter(*w, QStringLiteral("OX"));
  enter(*w, QStringLiteral("OX03"));
  // The Yes answer and the PSI dialog handler are both set up before the quantity below is
  // entered.
  session.script().expectMessage(QStringLiteral("Is this a PSI Oxygen?"), QStringLiteral("Confirmation"), forms::vbYes);
  // Sets tank 1004 and confirms it with Enter. It then sets an initial reading of 2000 and a last
  // reading of 1750, and leaves the dialog through lblExit_Click(1).
  session.script().onModal(QStringLiteral("frmPSIReading"), [](QWidget& dialog) {
    auto& psi = static_cast<frmPSIReading&>(dialog);
    psi.txtTank->setText(QStringLiteral("1004"));
    forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
    psi.txtInitialReading->setText(QStringLiteral("2000"));
    psi.txtLastReading->setText(QStringLiteral("1750"));
    psi.lblExit_Click(1);
  });
  quantity(session, *w, QStringLiteral("1"));
  return w;
}

}  // namespace fits_cashentry

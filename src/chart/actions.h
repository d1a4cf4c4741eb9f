#pragma once
// The chart's action menu: the buttons cmdNextPatient on the chart's right and
// the gates behind them, shared with the keys F6 to F9 and with the pharmacy
// and supplies menu (CSR). A gate tests the nurse's right and the patient's
// state (department already cleared, account closed, cash basis, pending
// requests, remote-control charges), tells the nurse why it refuses, or hands
// the work window of another subsystem what it needs and opens it through its
// registered opener (windows.h). A window whose opener is not registered yet
// opens nothing, and the follow-up that comes after it (a reload, a refresh)
// is left out too.
//
// Out-patient charts: every gate tells an out-patient from an in-patient by
// the chart's admission number (core::IsOutPatientNumber), and where it reads
// the stay (billing date, cash-basis flags, admission date) it reads the
// chart's own visit, never an admission left from an earlier patient.
//
// Errors of the server or of an opener reach the caller: the button and key
// handlers report them and the chart stays as it was.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include "chart/windows.h"
#include "core/savegates.h"

class frmFinal;

namespace chart {

// The action of button `index`: 0 height and weight, 1 pharmacy, 2 central
// supply, 3 diet, 4 discharge and room transfer, 5 post charges, 6 send
// clearance (discharge order), 7 cash assessment, 8 hemodialysis notification
// (no button carries it), 9 administered medicines, 10 clinical assessment.
// No other index does anything.
void cmdNextPatient_Click(frmFinal& chart, int index);

// The gates that serve more than one button or key. None tests a right: the
// caller has (F6, F7 and the pharmacy and supplies menu test right "1",
// buttons 5 and 7 rights "3" and "9").
void PharmacyRequest(frmFinal& chart);     // F6: the pharmacy request entry
void CSR(frmFinal& chart);                 // F7, the pharmacy and supplies menu: the supply request entry
void PostCharges(frmFinal& chart);         // button 5: the charge window
void OpenCashAssessment(frmFinal& chart);  // button 7: the cash assessment window

// F8: the discharge and room-transfer window, with the stay's admission date
// and time; needs right "4" or "5", as button 4 does.
void DischargeMenuKey(frmFinal& chart);
// F9: button 6's gate and follow-up; nothing while the button is disabled
// (the setting DisableDcrOrder).
void DischargeOrderKey(frmFinal& chart);

// The 16 header texts the charge and assessment windows receive, by box name,
// in the order they are copied; the name is the one read (PatientName).
QList<QPair<QString, QString>> ChartHeaderTexts(const frmFinal& chart);

// The rows of a department procedure (fields RevenueID and ItemName), in the
// order the server returns them.
QVector<Department> ReadDepartments(const QString& procedureCall);

// The name of the admission's current diet; "" when the admission has no flags
// row or no diet.
QString ReadDietName(const QString& admission);

// Whether the supply request may be entered: an in-patient by the stay's
// central-supply flag alone (set: yes; false, 0 or Null: cash basis); an
// out-patient unless the visit is classed "A" (OPD cash), or in any case when
// the station lets personal patients request.
bool SupplyRequestAllowed(bool outPatient, const QVariant& okeyCS, const QString& opdClassification,
                          bool allowPersonal);

// Billing's cash basis as the windows that put charges or requests on the
// patient's account meet it, read from the server now. The chart asks it
// before it opens the window; the window's save asks the same again inside
// its transaction (core::RequireNoCashBasis), so the two never disagree.
//
// Post Charges: the recovery room's cash basis, which no setting lifts; then
// an out-patient visit of OPD class "A", unless AllowPostChargeCashBasisPx.
core::CashBasis PostChargesCashBasis(const QString& admission);
// How the medicine request was reached: the chart's F6 lets it through for a
// patient on the pharmacy's cash basis where RRAllowRequestPersonalPx is set;
// the pharmacy menu does not (a supervisor may approve the STAT bypass there,
// which the save does not ask again: its lines are the bypass's audit).
enum class MedicineRequestWay { ChartKey, PharmacyMenu };
core::CashBasis MedicineRequestCashBasis(const frmFinal& chart, MedicineRequestWay way);
// The supply request, by SupplyRequestAllowed: the central supply's cash
// basis of an in-patient, or an out-patient visit tagged OPD Cash.
core::CashBasis SupplyRequestCashBasis(const frmFinal& chart);

// What keeps the discharge order from going to billing, as the server holds
// the stay now: a request still pending at a department, then remote-control
// charges not yet credited. The chart's Send Clearance asks it before the
// order opens; the order's Send again inside its transaction.
enum class DischargeOrderBar { None, PendingRequests, RemoteControlCharges };
DischargeOrderBar DischargeOrderBarOf(const QString& admission);

}  // namespace chart

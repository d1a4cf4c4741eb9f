// The action buttons on the chart's right (cmdNextPatient) and their gates,
// shared with F6 to F9 and the pharmacy and supplies menu (CSR). The work
// windows they open belong to other subsystems: they are reached through
// chart/windows.h, never included here.

#include "chart/actions.h"

#include <QLineEdit>
#include <QPushButton>

#include "chart/frmFinal.h"
#include "chart/requeststatus.h"
#include "chart/stay.h"
#include "components/nurserequest.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "core/rights.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace chart {

namespace {

// Titles of the message boxes; kBillingAdvice ends the three departmental clearance texts below.
const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
const QString kBillingAdvice =
    QStringLiteral("If you have requests to make, notify the Billing staff immediately for further instructions.");

// The texts of the gates, as the nurse reads them.
namespace text {
const QString ClearedByPharmacy =
    QStringLiteral("Patient is already cleared by (Pharmacy Department). ") + kBillingAdvice;
const QString ClearedByCentralSupply =
    QStringLiteral("Patient is already cleared by (Central Supply Department). ") + kBillingAdvice;
const QString ClearedByDietary =
    QStringLiteral("Patient is already cleared by (Dietary Department). ") + kBillingAdvice;
const QString OwnMedicines = QStringLiteral("Records indicate that this Patient is under patients medicine.");
const QString PendingRequests =
    QStringLiteral("You can`t send discharge order at this time.There are still pending requests.");
const QString RemoteControlCharges = QStringLiteral("Records indicate that the Patient has Remote Control Charges! ") +
                                     QStringLiteral("\n") +
                                     QStringLiteral(
                                         "Please credit first the remote control charge before sending "
                                         "Discharge Order.");
const QString ClearedByRecoveryRoom = QStringLiteral(
    "Patient is already cleared. If you have charges to make, notify the Billing staff immediately for further "
    "instructions.");
const QString AccountClosed = QStringLiteral(
    "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
    "immediately for further instructions.");
const QString RecoveryRoomCashBasis = QStringLiteral(
    "The patient's account has been placed under cash basis for ( Recovery Room Charges ) by the Billing Officer. "
    "Please advice the patient/watcher to see the Billing staff immediately for further instructions.");
const QString OpdCash = QStringLiteral(
    "The patient's OPD registration is tag as OPD Cash. Please use the Cash Assessment Entry option to enter "
    "charges.");
const QString PharmacyCashBasis = QStringLiteral(
    "The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing Officer. "
    "Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
const QString CentralSupplyCashBasis = QStringLiteral(
    "The patient's account has been placed under cash basis for ( Central Supply Charges ) by the Billing Officer. "
    "Please advice the patient/watcher to see the Billing staff immediately for further instructions");
const QString NotOnCashBasis = QStringLiteral("The patient's account has not been placed under cash basis ") +
                               QStringLiteral("\n") +
                               QStringLiteral(
                                   " for ( Recovery Room Charges ). Please use the Post Charges Option to "
                                   "enter charges.");
}  // namespace text

// MsgBox's answer is dropped: every gate message only informs, and the caller then stops or goes
// on by its own test.
void tell(const QString& message, int icon, const QString& title) { forms::MsgBox(message, icon, title); }

bool hasRight(const QString& code) { return core::HasUserRight(code, QString()); }

// True with the right; without it the refusal is shown.
bool rightOrRefuse(const QString& code, const QString& refusal) {
  // In each gate the right comes before any server check, so a nurse without it sees only the
  // refusal.
  if (hasRight(code)) return true;
  tell(refusal, forms::vbInformation, kNotification);
  return false;
}

QString admissionNumber(const frmFinal& chart) { return chart.txtId->text(); }
// Out-patient is decided from the form of the admission number alone, by core::IsOutPatientNumber.
bool outPatientChart(const frmFinal& chart) { return core::IsOutPatientNumber(admissionNumber(chart)); }

// A default hand-over: entryWindow sets modal false itself, and every other opener here keeps
// these defaults.
HandOver modal() { return HandOver{}; }

// The charge and assessment windows: modeless, with the departments, the
// station code and the chart's header.
HandOver entryWindow(const frmFinal& chart, const QString& departmentCall, const QString& caption) {
  HandOver h;
  h.modal = false;
  h.caption = caption;
  // Departments are read at each opening, so the window lists what the procedure returns now.
  h.departments = ReadDepartments(departmentCall);
  h.deptCode = modGlobals::StationCode;
  h.header = ChartHeaderTexts(chart);
  return h;
}

// Opens the pharmacy and supplies menu on one department, then reloads the request lists.
void pharmacyMenu(frmFinal& chart, const QString& revenue) {
  HandOver h = modal();
  h.revenue = revenue;
  if (forms::Open(windows::frmPharmacyRequest, chart, h)) chart.Get_CanPenProc();
}

// The request entry of the pharmacy or the central supply, then the request lists again.
void requestEntry(frmFinal& chart, const ChartWindow& window) {
  if (forms::Open(window, chart, modal())) chart.Get_CanPenProc();
}

void heightAndWeight(frmFinal& chart) {
  // RefreshStay runs for what it updates on the chart; the Stay it returns is not used here.
  if (forms::Open(windows::frmHtWt, chart, modal())) RefreshStay(chart);
}

void pharmacy(frmFinal& chart) {
  if (!rightOrRefuse(core::UserRightCode::RequestExams, core::Refusal::RequestMedicinesLower)) return;
  // On this path the closed account is checked before the cleared department, so that gate stops
  // her first when both hold.
  if (core::CheckAccountClosed()) return;
  if (core::CheckClearedDepartment(admissionNumber(chart), QStringLiteral("PH"))) {
    tell(text::ClearedByPharmacy, forms::vbInformation, kNotification);
    return;
  }
  // The pharmacy still serves a patient with own medicines; the nurse is told.
  if (core::GetPatientsMed(admissionNumber(chart))) tell(text::OwnMedicines, forms::vbInformation, kNotification);
  // The pharmacy menu gets only the revenue code, on an otherwise default hand-over.
  pharmacyMenu(chart, QStringLiteral("PH"));
}

void centralSupply(frmFinal& chart) {
  if (!rightOrRefuse(core::UserRightCode::RequestExams, core::Refusal::RequestCentralSupplies)) return;
  if (core::CheckClearedDepartment(admissionNumber(chart), QStringLiteral("CS"))) {
    tell(text::ClearedByCentralSupply, forms::vbInformation, kMessage);
    return;
  }
  pharmacyMenu(chart, QStringLiteral("CS"));
}

void changeDiet(frmFinal& chart) {
  if (!rightOrRefuse(core::UserRightCode::DietAndDischargeOrder, core::Refusal::PostNewDiet)) return;
  if (core::CheckClearedDepartment(admissionNumber(chart), QStringLiteral("DT"))) {
    tell(text::ClearedByDietary, forms::vbInformation, kMessage);
    return;
  }
  // The diet box is refreshed from the server only when the diet window returns true.
  if (forms::Open(windows::frmPostDiet, chart, modal())) chart.txtAdiet->setText(ReadDietName(admissionNumber(chart)));
}

bool mayDischargeOrTransfer() {
  // Either right opens the discharge menu.
  return hasRight(core::UserRightCode::RoomTransfer) || hasRight(core::UserRightCode::Discharge);
}

void dischargeMenu(frmFinal& chart) {
  if (!mayDischargeOrTransfer()) {
    tell(core::Refusal::DischargeAndTransfer, forms::vbInformation, kNotification);
    return;
  }
  forms::Open(windows::frmDischargeMenu, chart, modal());
}

void postChargesButton(frmFinal& chart) {
  if (!rightOrRefuse(core::UserRightCode::PostCharges, core::Refusal::PostCharges)) return;
  // The button checks the PostCharges right here; PostCharges itself checks no right.
  PostCharges(chart);
}

void sendClearance(frmFinal& chart) {
  if (!rightOrRefuse(core::UserRightCode::DietAndDischargeOrder, core::Refusal::SendClearanceOrder)) return;
  // The lists show the nurse the requests the gate finds pending.
  chart.Get_CanPenProc();
  // DischargeOrderBarOf tests pending requests before remote control charges, so when both hold
  // only the pending message shows. None goes on to the discharge window.
  switch (DischargeOrderBarOf(admissionNumber(chart))) {
    case DischargeOrderBar::PendingRequests:
      tell(text::PendingRequests, forms::vbInformation, kNotification);
      return;
    case DischargeOrderBar::RemoteControlCharges:
      tell(text::RemoteControlCharges, forms::vbInformation, kMessage);
      return;
    case DischargeOrderBar::None:
      break;
  }
  if (forms::Open(windows::frmHBPS, chart, modal())) RefreshStay(chart);
}

void cashAssessmentButton(frmFinal& chart) {
  if (!rightOrRefuse(core::UserRightCode::AssessmentEntry, core::Refusal::AssessmentEntry)) return;
  // OpenCashAssessment itself checks no right.
  OpenCashAssessment(chart);
}

void clinicalAssessment(frmFinal& chart) {
  const QString call =
      ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"),
                    {admissionNumber(chart).trimmed(), modGlobals::IsAllowClinicalAssessmentWithoutValidation ? 1 : 0});
  // The caption is left empty for the clinical assessment.
  forms::Open(windows::frmAssessmentClinical, chart, entryWindow(chart, call, QString()));
}

}  // namespace

// Index is the cmdNextPatient button: 0 height and weight, 1 pharmacy, 2 central supply, 3 diet, 4
// discharge menu, 5 post charges, 6 clearance, 7 cash assessment, 9 administered medicines, 10
// clinical assessment. Indices outside 0 to 10 do nothing.
void cmdNextPatient_Click(frmFinal& chart, int index) {
  switch (index) {
    case 0:
      heightAndWeight(chart);
      break;
    case 1:
      pharmacy(chart);
      break;
    case 2:
      centralSupply(chart);
      break;
    case 3:
      changeDiet(chart);
      break;
    case 4:
      dischargeMenu(chart);
      break;
    case 5:
      postChargesButton(chart);
      break;
    case 6:
      sendClearance(chart);
      break;
    case 7:
      cashAssessmentButton(chart);
      break;
    case 8:
      // No button carries this entry: the hemodialysis notification opens only from here.
      forms::Open(windows::frmNotificationforHemodialysis, chart, modal());
      break;
    case 9:
      forms::Open(windows::frmAdministeredMeds, chart, modal());
      break;
    case 10:
      clinicalAssessment(chart);
      break;
    default:
      break;
  }
}

void PharmacyRequest(frmFinal& chart) {
  // Here the closed account is judged from the refreshed stay's IsBilled, not by
  // core::CheckAccountClosed as in the button's pharmacy path.
  const Stay stay = RefreshStay(chart);
  if (stay.IsBilled()) {
    tell(text::AccountClosed, forms::vbExclamation, kNotification);
    return;
  }
  // ChartKey lets the RRAllowRequestPersonalPx setting lift the pharmacy cash basis, so with that
  // setting on, the entry window always opens for an unbilled stay.
  if (MedicineRequestCashBasis(chart, MedicineRequestWay::ChartKey) == core::CashBasis::None) {
    requestEntry(chart, windows::frmPHEntry);
    return;
  }
  tell(text::PharmacyCashBasis, forms::vbExclamation, kNotification);
}

void CSR(frmFinal& chart) {
  if (core::CheckAccountClosed()) return;
  if (core::CheckClearedDepartment(admissionNumber(chart), QStringLiteral("CS"))) {
    tell(text::ClearedByCentralSupply, forms::vbInformation, kNotification);
    return;
  }
  // Example: an out-patient classified "A" with RRAllowRequestPersonalPx off gets OpdCash, and an
  // in-patient without OkeyCS gets CentralSupply.
  if (SupplyRequestCashBasis(chart) == core::CashBasis::None) {
    requestEntry(chart, windows::frmCSREntry);
    return;
  }
  // An out-patient visit tagged OPD Cash is told the central supply's words too.
  tell(text::CentralSupplyCashBasis, forms::vbExclamation, kNotification);
}

void PostCharges(frmFinal& chart) {
  const Stay stay = RefreshStay(chart);
  // Set before the gates, so a refused attempt also leaves AllowReportPrint true.
  modGlobals::AllowReportPrint = true;
  const QString id = admissionNumber(chart);
  // The gates run in this order: recovery room cleared, account billed, then the cash basis. The
  // first that holds is the only message shown.
  if (core::CheckClearedDepartment(id, QStringLiteral("RR"))) {
    tell(text::ClearedByRecoveryRoom, forms::vbInformation, kMessage);
    return;
  }
  if (stay.IsBilled()) {
    tell(text::AccountClosed, forms::vbExclamation, kMessage);
    return;
  }
  switch (PostChargesCashBasis(id)) {
    case core::CashBasis::None:
      break;
    case core::CashBasis::OpdCash:
      tell(text::OpdCash, forms::vbExclamation, kNotification);
      return;
    // RecoveryRoom and any other value take the recovery room message.
    default:
      tell(text::RecoveryRoomCashBasis, forms::vbExclamation, kMessage);
      return;
  }
  // frmCharge's opener, registered in charges/register.cpp, ends in charges::OpenCharge with this
  // hand-over.
  forms::Open(windows::frmCharge, chart,
              entryWindow(chart, QStringLiteral("STATION..sp_RR_ChargingCodes"), QStringLiteral("POST CHARGES")));
}

void OpenCashAssessment(frmFinal& chart) {
  modGlobals::AllowReportPrint = true;
  const QString id = admissionNumber(chart);
  // Out-patients always pass. An in-patient passes only when GetOKeyRR holds, the same test that
  // makes PostChargesCashBasis refuse Post Charges with RecoveryRoom.
  if (!core::IsOutPatientNumber(id) && !core::GetOKeyRR(id)) {
    tell(text::NotOnCashBasis, forms::vbExclamation | forms::vbOKOnly, kMessage);
    return;
  }
  forms::Open(
      windows::frmCashAssessment, chart,
      entryWindow(chart, QStringLiteral("STATION..sp_RR_ChargingCodes"), QStringLiteral("Cash Assessment Entry")));
}

void DischargeMenuKey(frmFinal& chart) {
  if (!mayDischargeOrTransfer()) {
    tell(core::Refusal::DischargeAndTransfer, forms::vbInformation, kNotification);
    return;
  }
  const Stay stay = RefreshStay(chart);
  HandOver h = modal();
  // An invalid admission date leaves both fields at their defaults.
  if (stay.AdmissionDate.isValid()) {
    h.admissionDate = forms::Format(stay.AdmissionDate, QStringLiteral("mm/dd/yyyy"));
    h.admissionTime = forms::Format(stay.AdmissionDate, QStringLiteral("hh:mm:ss AM/PM"));
  }
  forms::Open(windows::frmDischargeMenu, chart, h);
}

void DischargeOrderKey(frmFinal& chart) {
  // On the key path the DisableDcrOrder setting and the state of button 6 are obeyed, then the
  // same gate as the button runs.
  if (modGlobals::SettingOn(&core::clsSettings::DisableDcrOrder) || !chart.cmdNextPatient[6]->isEnabled()) return;
  sendClearance(chart);
}

QList<QPair<QString, QString>> ChartHeaderTexts(const frmFinal& chart) {
  // Each box's objectName is the key; OpenCharge, for one, looks up "txtId".
  const QLineEdit* const boxes[] = {
      chart.txtPatient,      chart.txtDoctor1,        chart.txtDoctor2, chart.txtDoctor3,  chart.txtId,  chart.txtPno,
      chart.txtDateAdmitted, chart.txtDateDischarged, chart.txtDob,     chart.txtRoom,     chart.txtAge, chart.txtSex,
      chart.txtBloodType,    chart.txtStatus,         chart.txtAdiet,   chart.txtDiagnosis};
  QList<QPair<QString, QString>> texts;
  for (const QLineEdit* box : boxes)
    texts.append({box->objectName(), box == chart.txtPatient ? chart.PatientName : box->text()});
  return texts;
}

QVector<Department> ReadDepartments(const QString& procedureCall) {
  ado::Recordset rs;
  // The procedure call is opened as a forward-only, read-only query. Each row becomes a RevenueID
  // and ItemName pair, and no rows give an empty list.
  rs.Open(procedureCall, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  QVector<Department> rows;
  for (; !rs.Eof(); rs.MoveNext())
    rows.append(
        {forms::VbText(rs.value(QStringLiteral("RevenueID"))), forms::VbText(rs.value(QStringLiteral("ItemName")))});
  rs.Close();
  return rows;
}

QString ReadDietName(const QString& admission) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                         "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = "
                         "tbCoDiet.DietID where tbpatient2.Idnum = ") +
              ado::Quote(admission),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // No row for the admission gives an empty name, which then clears the diet box.
  const QString diet = rs.Eof() ? QString() : forms::VbText(rs.value(QStringLiteral("Diet")));
  rs.Close();
  return diet;
}

bool SupplyRequestAllowed(bool outPatient, const QVariant& okeyCS, const QString& opdClassification,
                          bool allowPersonal) {
  // In-patients follow OkeyCS alone. Out-patients pass unless classified "A", and "A" passes only
  // with allowPersonal: (true, _, "A", false) is refused, (true, _, "B", false) is allowed.
  if (!outPatient) return patientsearch::IsOkey(okeyCS);
  return opdClassification != QLatin1String("A") || allowPersonal;
}

core::CashBasis PostChargesCashBasis(const QString& admission) {
  // Cash basis of the recovery room is the billing officer's word: no setting lifts it.
  if (core::GetOKeyRR(admission)) return core::CashBasis::RecoveryRoom;
  // Example: an out-patient classified "A" gets OpdCash with AllowPostChargeCashBasisPx off and
  // None with it on; an in-patient without GetOKeyRR is always None.
  if (core::IsOutPatientNumber(admission) && core::GetOPDClassification(admission.trimmed()) == QLatin1String("A") &&
      !modGlobals::SettingOn(&core::clsSettings::AllowPostChargeCashBasisPx))
    return core::CashBasis::OpdCash;
  return core::CashBasis::None;
}

core::CashBasis MedicineRequestCashBasis(const frmFinal& chart, MedicineRequestWay way) {
  // Only the chart-key way is lifted by the setting; any other way always asks OkeyPH from a
  // freshly refreshed stay.
  if (way == MedicineRequestWay::ChartKey && modGlobals::SettingOn(&core::clsSettings::RRAllowRequestPersonalPx))
    return core::CashBasis::None;
  return patientsearch::IsOkey(RefreshStay(chart).OkeyPH) ? core::CashBasis::None : core::CashBasis::Pharmacy;
}

core::CashBasis SupplyRequestCashBasis(const frmFinal& chart) {
  // Both are read whatever the kind of stay.
  const Stay stay = RefreshStay(chart);
  const QString classification = core::GetOPDClassification(admissionNumber(chart).trimmed());
  const bool outPatient = outPatientChart(chart);
  if (SupplyRequestAllowed(outPatient, stay.OkeyCS, classification,
                           modGlobals::SettingOn(&core::clsSettings::RRAllowRequestPersonalPx)))
    return core::CashBasis::None;
  // An out-patient refused here is reported as OpdCash, an in-patient as CentralSupply.
  return outPatient ? core::CashBasis::OpdCash : core::CashBasis::CentralSupply;
}

DischargeOrderBar DischargeOrderBarOf(const QString& admission) {
  // Trimmed once; both checks use the trimmed number.
  const QString id = admission.trimmed();
  ado::RecordsetPtr pending =
      RequestComponent().GetRequests(modGlobals::Conn().ConnectionString, id, QStringLiteral("2"));
  // Any record the request component returns for this admission with "2" counts as pending; the
  // recordset is closed before the remote control check.
  const bool anyPending = pending->RecordCount() > 0;
  pending->Close();
  if (anyPending) return DischargeOrderBar::PendingRequests;
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("Station..sp_Check_RemoteControl_Charges"), {id}), modGlobals::Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  // Only the first row's Amount counts; no row, or an amount of zero or less, means no remote
  // control charges.
  const bool charged = !rs.Eof() && rs.value(QStringLiteral("Amount")).toDouble() > 0;
  rs.Close();
  return charged ? DischargeOrderBar::RemoteControlCharges : DischargeOrderBar::None;
}

}  // namespace chart

// The chart's handlers forward to the chart namespace, where the gates live.
void frmFinal::cmdNextPatient_Click(int index) { chart::cmdNextPatient_Click(*this, index); }
void frmFinal::PharmacyRequest() { chart::PharmacyRequest(*this); }
void frmFinal::CSR() { chart::CSR(*this); }

/*
 * Adapts the Post Charges window (frmCharge) to the shared routines for posting, deleting lines,
 * revoking charges and keeping the charge list. For each call it builds a PostingWindow,
 * PostingRules, RevocationRules or PostedChargesView from the window's controls, with this
 * window's own wording and settings. Several members are lambdas that capture the window by
 * reference. The shared code calls them back to reset or reload the window, read the room, set the
 * admission class or check that the bill is still open. Because of those captures, these structs
 * must not outlive the call they are built for. The public functions only forward to the shared
 * versions.
 */
#include "charges/chargewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chargeentry/chargelist.h"
#include "chargeentry/chargeposting.h"
#include "chargeentry/chargeslipprint.h"
#include "charges/frmCharge.h"
#include "chart/actions.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/savegates.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace charges {

namespace chargewindow {
namespace {

using forms::MsgBox;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// The chart's gates of a bill that is final, as the account stands inside the
// save's transaction: the recovery room cleared the patient, billing closed the account.
void RequireBillOpen(const frmCharge& w, const core::Underway& underway) {
  // The area code "RR" and its name go to the cleared check, and the underway value names the
  // action in any refusal.
  core::RequireNotCleared(w.txtId->text(), QStringLiteral("RR"), QStringLiteral("Recovery Room"), underway);
  core::RequireAccountOpen(w.txtId->text(), underway);
}

PostingWindow PostingWindowOf(frmCharge& w) {
  // The shared builder fills the common fields from the window and its package grid; the lines
  // below replace this window's own.
  PostingWindow posting = charges::PostingWindowOf(w, w.mshflexPackageItems);
  posting.patientType = w.Patient.PatientType;
  posting.chargingStation = w.lblDeptCode->text();
  posting.slipPatient = [&w] { return SlipPatientOf(w); };
  // Resetting reruns Form_Load, and reloading runs Get_Charges, the same call as Refresh.
  posting.reset = [&w] { w.Form_Load(); };
  posting.reload = [&w] { w.Get_Charges(); };
  // The chart's gates of Post Charges, as the account stands when the lines are posted.
  posting.stillOpen = [&w] {
    const QString charges = QStringLiteral("charges");
    RequireBillOpen(w, charges);
    // A cash-basis account is refused as well, in the same check run at posting time.
    core::RequireNoCashBasis(chart::PostChargesCashBasis(w.txtId->text()), charges);
  };
  return posting;
}

PostingRules PostingRulesOf() {
  PostingRules rules;
  // The two blank-save texts differ only in "first", one for each of the two refusals.
  rules.blankGrid = QStringLiteral("Can't save a blank data. Please enter charges.");
  rules.blankGridTitle = kNotification;
  rules.blankData = QStringLiteral("Can't save a blank data. Please enter charges first.");
  rules.right = core::UserRightCode::PostCharges;
  rules.noRight = core::Refusal::PostCharges;
  rules.noRightTitle = kNotification;
  rules.givenUp = QStringLiteral("Selected charges will not be saved! \r\nAre you sure you want to save these charges?");
  rules.givenUpTitle = kConfirmation;
  rules.deleteTitle = kNotification;
  rules.deleteQuestionTitle = kConfirmation;
  return rules;
}

// The room of the window's own admission, as the patient search component reads it.
QString AdmissionRoom(const frmCharge& w) {
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString admission = w.txtId->text().trimmed();
  if (search.Admission.IDNumber.trimmed().compare(admission, Qt::CaseInsensitive) != 0)
    search.ValidateAdmission(admission);
  return search.Admission.Room.RoomID;
}

RevocationRules RevocationRulesOf(frmCharge& w) {
  RevocationRules rules;
  rules.refusalTitle = kNotification;
  rules.questionTitle = kConfirmation;
  rules.zeroAmount = QStringLiteral("Can't cancel this charge. The Total Amount is already Zero!");
  // %1 in the revocation texts is filled in with the line's description.
  rules.confirm = QStringLiteral("Are you sure you want to revoke %1?");
  rules.validationGivenUp = QStringLiteral("Selected charge was not revoked! \r\nAre you sure you want to revoke %1?");
  rules.noRight = core::Refusal::RevokeCharges;
  rules.supervisorGivenUp =
      QStringLiteral("Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this charge?");
  // Read once, when the rules are built, not at the moment of each revocation.
  rules.packageItemsStay = modGlobals::Settings && modGlobals::Settings->NoPackageItemExclude();
  rules.arCategory = QStringLiteral("NIC");
  rules.patientClass = [&w] {
    // Sets the window's AdmissionClass as a side effect. An admission ending in "B" is class "O",
    // and any other is "I".
    w.AdmissionClass = w.txtId->text().endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
    return w.AdmissionClass;
  };
  rules.reversalRoom = [&w] { return AdmissionRoom(w); };
  // A credit on a bill that is final is refused as a posting on it is.
  rules.stillOpen = [&w] { RequireBillOpen(w, core::Revoking(QStringLiteral("the charge"))); };
  return rules;
}

PostedChargesView PostedChargesOf(frmCharge& w) {
  // Aggregate order must follow PostedChargesView's members: list, message, patient number,
  // admission, room, Reprint, Revoke, chosen line.
  return {w.mshflexList, w.txtMessage, w.txtPno, w.txtId, w.txtRoom, w.cmdOption(0), w.cmdOption(1), w.chosenLine};
}

}  // namespace
}  // namespace chargewindow

void Command1_Click(frmCharge& w, int Index) {
  using namespace chargewindow;
  // Indexes 0 to 5 are Save, View Packages, Close, Refresh, Delete and Ignore All.
  switch (Index) {
    case 0:
      SaveCharges(w);
      break;
    case 1:
      ViewPackages(PostingWindowOf(w), PostingRulesOf());
      break;
    case 2:
      // Closing unloads the single frmCharge instance only after Yes.
      if (MsgBox(QStringLiteral("Are you sure to leave Post Charges?"), forms::vbYesNo | forms::vbQuestion,
                 kConfirmation) == forms::vbYes)
        forms::Form<frmCharge>::unload();
      break;
    case 3:
      w.Get_Charges();
      break;
    case 4:
      DeleteLine(PostingWindowOf(w), PostingRulesOf());
      break;
    // Ignore All empties the entry grid only after Yes; posted charges are untouched.
    case 5:
      if (MsgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"),
                 forms::vbYesNo | forms::vbQuestion, kConfirmation) == forms::vbYes)
        w.InitEntryGrid();
      break;
    default:
      break;
  }
}

bool SaveCharges(frmCharge& w) {
  return SaveCharges(chargewindow::PostingWindowOf(w), chargewindow::PostingRulesOf());
}

SlipPatient SlipPatientOf(const frmCharge& w) {
  // Age, sex, room and doctor come from the window's boxes as shown; the rest come from the loaded
  // Patient record.
  return {w.Patient.Name,       w.Patient.HospNum,   w.txtAge->text(),  w.txtSex->text(),
          w.Patient.Membership, w.Patient.Guarantor, w.txtRoom->text(), w.Patient.IDNum,
          w.txtDoctor2->text(), w.Patient.ADMType};
}

QVariantList ChargeSlipValues(const frmCharge& w, const ChargeSlipPrint& p) {
  return ChargeSlipValues(SlipPatientOf(w), p);
}

void PrintChargeSlip(const frmCharge& window, const ChargeSlipPrint& print) {
  PrintChargeSlip(SlipPatientOf(window), print);
}

void LoadChargeList(frmCharge& w) { LoadChargeList(chargewindow::PostedChargesOf(w)); }

void ChargeListClicked(frmCharge& w) { ChargeListClicked(chargewindow::PostedChargesOf(w)); }

void ReprintChargeSlip(frmCharge& w) { ReprintChargeSlip(chargewindow::PostedChargesOf(w), SlipPatientOf(w), QString()); }

bool RevokeCharge(frmCharge& w) {
  return RevokeCharge(chargewindow::PostedChargesOf(w), chargewindow::RevocationRulesOf(w));
}

}  // namespace charges

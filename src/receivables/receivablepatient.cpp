#include "receivables/receivablepatient.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"

namespace receivables {

namespace receivablepatient {
namespace {

QString DateText(const QDateTime& when) { return when.isValid() ? forms::VbText(when) : QString(); }

}  // namespace
}  // namespace receivablepatient

PickedStay ReadPickedStay(PatientSearchComponent& search, const QString& hospNum, const QString& idNum,
                          bool inPatient) {
  using receivablepatient::DateText;
  PickedStay stay;
  if (search.ValidatePatient(hospNum.trimmed())) {
    const patientsearch::PatientRecord& master = search.PatientMaster;
    stay.nameFound = true;
    stay.patientName = master.Lastname.trimmed() + QStringLiteral(", ") + master.FirstName.trimmed() +
                       QLatin1Char(' ') + master.MiddleName.trimmed();
    stay.patientAddress = master.Address.CompleteAddress;
  }
  patientsearch::AccountInfo account;
  if (inPatient) {
    if (!search.ValidateAdmission(idNum)) return stay;
    const patientsearch::AdmissionRecord& a = search.Admission;
    stay.roomClassID = a.Room.RoomClassID;
    stay.roomID = a.Room.RoomID;
    stay.admissionDate = DateText(a.AdmissionDate);
    stay.dischargeDate = DateText(a.DischargeDate);
    account = a.Account;
  } else {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    if (!visit.OpenOutPatient(idNum, hospNum)) return stay;
    stay.roomClassID = QStringLiteral("A");
    stay.roomID = QStringLiteral("OPD");
    stay.admissionDate = DateText(visit.AdmissionDate);
    stay.dischargeDate = DateText(visit.DischargeDate);
    account = visit.Account;
  }
  stay.found = true;
  stay.accountNum = account.AccountNumber.trimmed().isEmpty() ? hospNum.trimmed() : account.AccountNumber.trimmed();
  stay.company = stay.accountNum == hospNum.trimmed() ? QStringLiteral("PERSONAL") : account.Company;
  return stay;
}

void RestoreChartPatient() {
  using namespace modGlobals;
  PickedStay stay;
  if (!IDNum.trimmed().isEmpty())
    stay = ReadPickedStay(core::SharedPatientSearch(), HospNum, IDNum, !core::IsOutPatientNumber(IDNum));
  if (!stay.found) stay = PickedStay{};
  PatientName = stay.patientName;
  PatientAddress = stay.patientAddress;
  PatientCompleteAddress = stay.patientAddress;
  RoomClassID = stay.roomClassID;
  RoomID = stay.roomID;
  AccountNum = stay.accountNum;
  AdmissionDate = stay.admissionDate;
  DischargeDate = stay.dischargeDate;
}

void EnableMainMenu(const char* name, bool on) {
  QWidget* main = forms::MainWindow();
  if (!main) return;
  const QString n = QString::fromLatin1(name);
  if (auto* action = main->findChild<QAction*>(n))
    action->setEnabled(on);
  else if (auto* menu = main->findChild<QMenu*>(n))
    menu->menuAction()->setEnabled(on);
}

}  // namespace receivables

/*
 * Gives the shared current-patient values back to the chart's patient after the receivable search
 * has overwritten them, and switches items of the main window's menus by name.
 */
#include "receivables/receivablepatient.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "core/patientstay.h"
#include "platform/forms/forms.h"

namespace receivables {

void RestoreChartPatient() {
  using namespace modGlobals;
  core::PatientStay stay;
  if (!IDNum.trimmed().isEmpty())
    stay = core::ReadPatientStay(core::SharedPatientSearch(), HospNum, IDNum, !core::IsOutPatientNumber(IDNum));
  // A stay the server did not find becomes an empty one, so every value below is emptied rather
  // than left as the search wrote it.
  if (!stay.found) stay = core::PatientStay{};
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
  // The name is looked up first as an action, then as a menu whose own action is switched; no main
  // window or no match does nothing.
  if (auto* action = main->findChild<QAction*>(n))
    action->setEnabled(on);
  else if (auto* menu = main->findChild<QMenu*>(n))
    menu->menuAction()->setEnabled(on);
}

}  // namespace receivables

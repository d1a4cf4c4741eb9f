/*
 * Reads the open chart's stay back through the shared patient search component, and holds the
 * small helpers the discharge, room and diet windows share. The helpers are the employee code of
 * the session, the code search component made on first need, sized multi-line boxes, an
 * upper-casing key filter and the server's date-time text.
 */
#include "discharge/shared.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "chart/frmFinal.h"
#include "components/codesearch.h"
#include "components/keypress.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "discharge/stayrules.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/widgets.h"

namespace discharge {

// The chart's id picks the path: an outpatient number goes through the visit record, any other id
// through the admission record. Each path first refreshes the record the component already holds,
// but only when its IDNumber is the chart's id. Only when that fails does it open the stay by
// number, so reading the same patient again refreshes instead of searching. Only the admission
// path fills FinalDiagnosis and Procedures.
ChartStay ReadChartStay(const frmFinal& chart) {
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString id = chart.txtId->text().trimmed();
  // Held ids compare to the chart's trimmed id ignoring case, so a held id that differs only in
  // letter case counts as the same stay.
  auto same = [&id](const QString& held) { return held.compare(id, Qt::CaseInsensitive) == 0; };
  ChartStay stay;
  stay.outPatient = core::IsOutPatientNumber(id);
  if (stay.outPatient) {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    stay.found = same(visit.IDNumber) && visit.Refresh();
    // Opening a visit also takes the chart's patient number, trimmed; the admission path opens by
    // id alone.
    if (!stay.found) stay.found = visit.OpenOutPatient(id, chart.txtPno->text().trimmed());
    if (stay.found) {
      stay.AdmissionDate = visit.AdmissionDate;
      stay.BillingDate = visit.BillingDate;
    }
    return stay;
  }
  patientsearch::AdmissionRecord& admission = search.Admission;
  stay.found = same(admission.IDNumber) && admission.Refresh();
  if (!stay.found) stay.found = search.ValidateAdmission(id);
  if (stay.found) {
    stay.AdmissionDate = admission.AdmissionDate;
    stay.BillingDate = admission.BillingDate;
    stay.FinalDiagnosis = admission.History.FinalDiagnosis;
    stay.Procedures = admission.History.Procedures;
  }
  return stay;
}

QString EmployeeCode() {
  const UserSessionComponent* user = modGlobals::UserSession.get();
  return user ? user->EmployeeCode : QString();
}

CodeSearchComponent& Codes() {
  // The component is made once and stored in the program-wide pointer, so every later call returns
  // that same object.
  if (!modGlobals::CodeSearch) modGlobals::CodeSearch = std::make_shared<CodeSearchComponent>();
  CodeSearchComponent& codes = *modGlobals::CodeSearch;
  // The classes are set up, and the connection is filled, only when missing, so repeated calls do
  // not set them up again.
  if (!codes.ClassesReady()) codes.Initialize_Classes();
  if (!codes.Connection) codes.Connection = modGlobals::ConnPtr();
  return codes;
}

QPlainTextEdit* TextArea(QWidget* parent, const QString& name, int lines) {
  auto* box = forms::Make<controls::TextArea>(parent, name);
  box->setFixedHeight(box->heightForLines(lines));
  return box;
}

void UpperCaseKeys(QWidget* box) {
  QObject::connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, box, [](int& KeyAscii) {
    KeyPressComponent local;
    // With no program-wide key filter, a local one does the upper-casing; KeyAscii is replaced in
    // place, so the box gets the upper-cased key.
    const KeyPressComponent& filter = modGlobals::KeyFilter ? *modGlobals::KeyFilter : local;
    KeyAscii = filter.AllUppers(KeyAscii);
  });
}

// Only the calendar date of `date` and the time of day of `time` are used; the rest of each value
// is ignored.
QString DateTimeText(const QDateTime& date, const QDateTime& time) {
  return StayDateTimeText(date.date(), time.time());
}

}  // namespace discharge

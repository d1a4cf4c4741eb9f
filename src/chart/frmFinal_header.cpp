// The chart's header: filled from the patient search component's admission
// (or out-patient visit) and three statements of its own, followed by the
// request status lists, the caption tags and the department request
// availability.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/header_rules.h"
#include "chart/profile/frmHtWt.h"
#include "chart/profile/profile.h"
#include "components/patientsearch.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "platform/controls/checklist.h"
#include "platform/forms/format.h"

namespace {

// A Null field reads as an empty string, so callers treat a database Null and an empty value the
// same.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A date-time of the component as the shared variables keep it ("" for none).
QString dateText(const QDateTime& when) { return when.isValid() ? forms::VbText(when) : QString(); }

// An invalid date-time gives empty text, so a visit with no discharge leaves its box blank rather
// than showing a formatted invalid date.
QString formatted(const QDateTime& when, const QString& format) {
  return when.isValid() ? forms::Format(when, format) : QString();
}

// Keeps only the date part, for the birth-date box; an invalid value gives "".
QString dateOnly(const QDateTime& when) { return when.isValid() ? forms::VbText(when.date()) : QString(); }

// The first row's field of a read-only statement; found false when no row came back.
QVariant firstField(const QString& sql, const QString& field, bool* found) {
  // Only the first row is read, on a forward-only read-only cursor, and the value is taken out
  // before the recordset is closed.
  ado::Recordset rs;
  rs.Open(sql, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  *found = !rs.Eof();
  const QVariant value = *found ? rs.value(field) : QVariant();
  rs.Close();
  return value;
}

}  // namespace

// The shared membership, admission type and PHIC status, the PHIC label and the two stored records
// are emptied first. If the look-up below fails, they show nothing rather than the previous
// patient's values.
void frmFinal::LoadChartHeader() {
  PatientSearchComponent& search = core::SharedPatientSearch();
  modGlobals::Membership.clear();
  modGlobals::ADMType.clear();
  modGlobals::PhicStatus.clear();
  lblPhilhealth[1]->setText(QStringLiteral(" "));
  AdmissionTextsRecord = {};
  HeightWeightRecord = {};

  // An id that is not an out-patient number takes the admission path. EnableDepartmentRequests
  // makes its own test, on a trailing 'B'.
  if (!chart::IsOutPatientNumber(txtId->text())) {
    // When validation fails, the header boxes keep their earlier text and only the emptied values
    // above change; the lists, tags and requests below still reload.
    if (search.ValidateAdmission(txtId->text())) {
      patientsearch::AdmissionRecord& admission = search.Admission;
      admission.Refresh();
      const patientsearch::PatientRecord& patient = admission.Patient;
      // The name is composed once here; later prints and saves read PatientName, not the box.
      PatientName = chart::PatientNameText(patient.Lastname, patient.FirstName, patient.MiddleName);
      txtPatient->setText(PatientName);
      txtSex->setText(patient.Sex);
      txtStatus->setText(patient.CivilStatus.Description);
      txtDob->setText(dateOnly(patient.BirthDate));

      txtDiagnosis->setText(admission.History.AdmittingDiagnosis);
      // The same admitting diagnosis fills both the header box and the profile tab's box.
      txtADMDiagnosis->setText(admission.History.AdmittingDiagnosis);
      txtChiefComplaints->setText(admission.History.ChiefComplaint);
      chart::ShowAdmissionTexts(*this, admission.History.AdmittingDiagnosis, admission.History.ChiefComplaint);
      txtImpression->setText(admission.History.AdmittingImpression);
      txtHt->setText(admission.History.Height);
      txtWt->setText(admission.History.Weight);
      // Holds the height and weight as shown, so the height and weight window's save can tell
      // whether the server still holds them.
      HeightWeightRecord =
          chart::HeightAndWeightShown(txtId->text(), admission.History.Height, admission.History.Weight);

      // The shared dates are kept as text, empty when the component's value is invalid.
      modGlobals::AdmissionDate = dateText(admission.AdmissionDate);
      modGlobals::DischargeDate = dateText(admission.DischargeDate);
      txtAge->setText(admission.Age);
      txtRoom->setText(admission.Room.RoomID);
      modGlobals::RoomClassID = admission.Room.RoomClassID;
      modGlobals::RoomRate = forms::VbText(admission.Room.RoomRate);

      const QString dateTime = QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM");
      txtDateAdmitted->setText(formatted(admission.AdmissionDate, dateTime));
      txtDateDischarged->setText(formatted(admission.DischargeDate, dateTime));

      txtMannerOfAdmission->setText(admission.HowAdmitted.Description);
      modGlobals::AttendingDoctor1Code = admission.AttendingDoctor1.Code;
      txtDoctor2->setText(admission.AttendingDoctor1.CompleteName);
      txtDoctor3->setText(admission.AttendingDoctor2.CompleteName);
      txtDoctor1->setText(admission.AdmittingDoctor.CompleteName);

      // The master record is looked up by txtPno. If it is not found, the blood type and account
      // boxes keep their earlier text.
      if (search.PatientMaster.LoadPatient(txtPno->text())) {
        modGlobals::PatientCompleteAddress = search.PatientMaster.Address.CompleteAddress;
        txtBloodType->setText(search.PatientMaster.BloodType);
        txtPxAccount->setText(core::GetPatientAccount(txtId->text()));
      }

      txtAdiet->setText(chart::ReadDietName(txtId->text()));

      {
        ado::Recordset rs;
        // The procedure gets the trimmed id. With no row, the three shared values stay empty from
        // the start of the load.
        rs.Open(ado::ProcCall(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"), {txtId->text().trimmed()}),
                modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (!rs.Eof()) {
          // A Null membership or admission type reads as none.
          modGlobals::Membership = textOf(rs.value(QStringLiteral("Membership")));
          modGlobals::ADMType = textOf(rs.value(QStringLiteral("ADMType")));
          // On the admission path the PHIC status is the membership itself. The out-patient path
          // takes it from the master's Philhealth column instead.
          modGlobals::PhicStatus = modGlobals::Membership;
        }
        rs.Close();
      }
      // Set even when the procedure returned no row, from the empty status.
      lblPhilhealth[1]->setText(chart::InPatientPhicLabel(modGlobals::PhicStatus));
    }
  } else {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    if (visit.OpenOutPatient(txtId->text(), txtPno->text())) {
      visit.Refresh();
      // An out-patient visit gets the fixed room class "A", room "OPD" and no rate, while the
      // header's room box shows "ER/OPD".
      modGlobals::RoomClassID = QStringLiteral("A");
      modGlobals::AdmissionDate = dateText(visit.AdmissionDate);
      modGlobals::DischargeDate = dateText(visit.DischargeDate);
      modGlobals::RoomID = QStringLiteral("OPD");
      modGlobals::RoomRate.clear();

      // Patient details are filled only when the patient loads; the visit's history and dates
      // below are filled either way.
      if (visit.Patient.LoadPatient(txtPno->text())) {
        const patientsearch::PatientRecord& patient = visit.Patient;
        PatientName = chart::PatientNameText(patient.Lastname, patient.FirstName, patient.MiddleName);
        txtPatient->setText(PatientName);
        txtSex->setText(patient.Sex);
        txtStatus->setText(patient.CivilStatus.Description);
        txtDob->setText(dateOnly(patient.BirthDate));
        txtAge->setText(patient.Age);
        txtRoom->setText(QStringLiteral("ER/OPD"));
        // The account box takes the shared guarantor text as it stands, with no look-up by id.
        txtPxAccount->setText(modGlobals::Guarantor);
        modGlobals::AttendingDoctor1Code = visit.Doctor1.Code;
        txtDoctor2->setText(visit.Doctor2.CompleteName);
        txtDoctor3->setText(visit.Doctor3.CompleteName);
        txtDoctor1->setText(visit.Doctor1.CompleteName);
      }
      txtChiefComplaints->setText(visit.OPDHistory.ChiefComplaint);
      txtMannerOfAdmission->setText(visit.OPDHistory.HowAdmitted.Description);

      const QString dateFormat = QStringLiteral("mm/dd/yyyy");
      txtDateAdmitted->setText(formatted(visit.AdmissionDate, dateFormat));
      txtDateDischarged->setText(formatted(visit.DischargeDate, dateFormat));

      bool found = false;
      // Isnull turns a Null flag into '0'. When no master row exists, found stays false and the
      // status stays empty.
      const QVariant flag = firstField(
          QStringLiteral("Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = ") +
              ado::Quote(txtPno->text().trimmed()),
          QStringLiteral("Philhealth"), &found);
      if (found) modGlobals::PhicStatus = textOf(flag);
      lblPhilhealth[1]->setText(chart::OutPatientPhicLabel(modGlobals::PhicStatus));
    }
  }

  // Runs after every box is filled, so each box is widened to its final text.
  fitHeaderToTexts();

  {
    // The meter is on show while the lists reload, and goes however the reload ends.
    pctMeter->move((width() - pctMeter->width()) / 2, (height() - pctMeter->height()) / 2);
    pctMeter->raise();
    pctMeter->show();
    // The destructor hides the meter when the block is left, whether Get_CanPenProc returns or
    // throws.
    struct HideMeter {
      QWidget* meter;
      ~HideMeter() { meter->hide(); }
    } hideMeter{pctMeter};
    Get_CanPenProc();
  }
  // The tags are read after the header, by the id now in txtId.
  GetPatientTags();
  EnableDepartmentRequests();
}

void frmFinal::GetPatientTags() {
  // Each call starts from the base caption, so repeated loads do not stack tags. The caption
  // changes only when the tag look-up returns true.
  QString caption = captionBase_;
  if (core::GetPatientTags(txtId->text(), caption)) setCaption(caption);
}

// With the clinical-assessment setting on, only button 10 is enabled and the function returns at
// once. The department lists and lstListOthers keep whatever state they had.
void frmFinal::EnableDepartmentRequests() {
  if (modGlobals::IsAllowClinicalAssessmentWithoutValidation) {
    cmdNextPatient[10]->setEnabled(true);
    return;
  }
  cmdNextPatient[10]->setEnabled(false);
  PatientSearchComponent& search = core::SharedPatientSearch();
  // A missing settings object counts as not allowing requests for personal patients.
  const bool allowPersonal = modGlobals::Settings && modGlobals::Settings->RRAllowRequestPersonalPx();
  // Personal cash means OPD classification "A" while the setting disallows personal patients. The
  // classification is looked up on each call.
  auto personalCash = [&] {
    return core::GetOPDClassification(txtId->text().trimmed()) == QLatin1String("A") && !allowPersonal;
  };

  if (!txtId->text().trimmed().endsWith(QLatin1Char('B'))) {
    patientsearch::AdmissionRecord& admission = search.Admission;
    admission.Refresh();
    // A department's pair follows its flag; any department on cash basis
    // opens the clinical (cash) assessment.
    const std::pair<const QVariant*, std::vector<QWidget*>> departments[] = {
        {&admission.OkeyLab, {lstListLaboratory, cmdLabMore}},
        {&admission.OkeyXray, {lstListXray, cmdXrayMore}},
        {&admission.OkeyUltra, {lstListUltra, cmdUltraMore}},
        {&admission.OkeyPH, {cmdNextPatient[1]}},
        {&admission.OkeyCS, {cmdNextPatient[2]}},
        {&admission.OkeyCT, {}},
        {&admission.OkeyPT, {}},
        {&admission.OkeyHS, {}},
        {&admission.OkeyRTS, {}},
        {&admission.OkeyNU, {}},
    };
    // Button 10 was disabled above and is enabled by any department on cash basis. Departments
    // with no controls only affect button 10.
    for (const auto& [flag, controls] : departments) {
      const bool cash = chart::FlagOnCashBasis(*flag);
      for (QWidget* w : controls) w->setEnabled(!cash);
      if (cash) cmdNextPatient[10]->setEnabled(true);
    }
  } else {
    search.PatientClass.clsOutPatient.Refresh();
    // For out-patients a single classification test governs all eight controls and button 10
    // together.
    const bool cash = personalCash();
    for (QWidget* w : std::initializer_list<QWidget*>{lstListLaboratory, cmdLabMore, lstListXray, cmdXrayMore,
                                                      lstListUltra, cmdUltraMore, cmdNextPatient[1], cmdNextPatient[2]})
      w->setEnabled(!cash);
    cmdNextPatient[10]->setEnabled(cash);
  }
  // On both paths the "others" list follows the personal-cash test alone, which runs its look-up
  // again here.
  lstListOthers->setEnabled(!personalCash());
}

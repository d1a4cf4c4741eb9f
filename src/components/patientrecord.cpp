/*
 * Fills the pharmacy header of one admission or visit through a private PatientSearchComponent,
 * which shares this component's connection once InitConnect succeeds.
 */
#include "components/patientrecord.h"

#include "components/patientsearch.h"

PatientRecordComponent::PatientRecordComponent() : search_(std::make_unique<PatientSearchComponent>()) {}

PatientRecordComponent::~PatientRecordComponent() = default;

bool PatientRecordComponent::InitConnect(const QString& ConnectionString) {
  if (!ConnectTo(ConnectionString)) return false;
  // The search gets the same connection; a failed ConnectTo returns false and leaves the search
  // without one.
  search_->InitConnection(connection_);
  return true;
}

void PatientRecordComponent::clear() {
  HospitalNumber.clear();
  AdmissionNumber.clear();
  PatientName.clear();
  Doctor.clear();
  RoomNumber.clear();
  Room.clear();
  StationID.clear();
  Station.clear();
  Age.clear();
  Sex.clear();
}

bool PatientRecordComponent::LoadInfo(const QString& AdmissionNumber) {
  // Emptied before anything can throw or fail, so no earlier patient survives a failed call.
  clear();
  RequireConnection(QStringLiteral("patient record component"));
  if (!search_->ValidateAdmission(AdmissionNumber)) return false;
  const patientsearch::AdmissionRecord& a = search_->Admission;
  const patientsearch::PatientRecord& p = a.Patient;
  HospitalNumber = a.HospitalNumber;
  this->AdmissionNumber = a.IDNumber;
  PatientName = p.Lastname;
  // Trimmed so a missing middle name leaves no trailing blank: LAST with FIRST gives "LAST,
  // FIRST".
  const QString given = (p.FirstName + QLatin1Char(' ') + p.MiddleName).trimmed();
  if (!given.isEmpty()) PatientName += QStringLiteral(", ") + given;
  // Doctor stays empty when the attending doctor has no name.
  if (!a.AttendingDoctor1.CompleteName.isEmpty()) Doctor = QStringLiteral("DR. ") + a.AttendingDoctor1.CompleteName;
  Age = a.Age;
  Sex = p.Sex;
  if (a.IsOutPatient()) {
    // A visit has no room: it is seen in the out-patient department or the emergency room.
    patientsearch::OutPatientRecord& visit = search_->PatientClass.clsOutPatient;
    // The visit is reopened through the search's out-patient record; one that fails to open, or
    // any type but E, reads as out-patient.
    const bool emergency = visit.OpenOutPatient(a.IDNumber, a.HospitalNumber) &&
                           visit.PatientType.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
    RoomNumber = QStringLiteral("OPD");
    Room = emergency ? QStringLiteral("EMERGENCY") : QStringLiteral("OUT-PATIENT");
    StationID = emergency ? QStringLiteral("ER") : QStringLiteral("OPD");
    Station = emergency ? QStringLiteral("EMERGENCY ROOM") : QStringLiteral("OUT-PATIENT DEPARTMENT");
  } else {
    RoomNumber = a.Room.RoomID;
    Room = a.Room.Accomodation.Description;
    StationID = a.Room.Station.Code;
    Station = a.Room.Station.Description;
  }
  return true;
}

#pragma once
// The patient search component of the suite: it finds a patient, an in-patient
// admission, an out-patient visit or a room on the server and holds the one
// last asked for, with the values the windows read from it.
//
// Dates that the suite answers with 0 when there is none (discharge, billing,
// birth) are QDateTime values that are invalid when there is none.
//
// Cash-basis flags: an admission's Okey<Dept> flag that is false, 0 or null puts
// that department on cash basis. The flags are kept as the server holds them
// (QVariant, null included); IsOkey()/OnCashBasis() apply the rule so every
// caller reads a null flag the same way.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/ado/ado.h"

class QWidget;

namespace patientsearch {

// True only for a set flag; false, 0 and null all mean "on cash basis".
bool IsOkey(const QVariant& flag);
inline bool OnCashBasis(const QVariant& flag) { return !IsOkey(flag); }

// A date as the suite answers it: invalid when there is none (Null, an empty
// text, 0 or the server's zero date, 1/1/1900). The records below read
// their dates so (a billing date that is valid: the account is billed).
QDateTime DateOf(const QVariant& value);

struct Context;  // the connection every object of the component reads through

// A code with its description (civil status, manner of admission, ...).
struct Lookup {
  QString Code;
  QString Description;
};

struct DoctorInfo {
  QString Code;
  QString LastName, FirstName, MiddleName;
  QString CompleteName;  // "LASTNAME, FIRSTNAME MIDDLENAME"; empty when no doctor
  QString Specialization;
};

struct AddressInfo {
  QString Street, Barangay, City, Province, ZipCode;
  QString CompleteAddress;  // the parts that are given, joined by ", "
};

struct AccountInfo {
  QString AccountNumber;  // the hospital number for a personal account
  QString Company;        // the guarantor company's name; empty for a personal account
};

struct StationInfo {
  QString Code;
  QString Description;
  operator QString() const { return Code; }  // read as a plain value: the station code
};

struct RoomInfo {
  QString RoomID;
  QString RoomClassID;
  double RoomRate = 0;
  StationInfo Station;
  Lookup Accomodation;  // the room class's description
  int Beds = 0;
  int Occupied = 0;
  // Read as a plain value a room gives its room number.
  QString Text() const { return RoomID; }
  operator QString() const { return Text(); }
};

struct HistoryInfo {
  QString AdmittingDiagnosis, ChiefComplaint, AdmittingImpression, BriefHistory, PhysicalExamination;
  QString FinalDiagnosis, Procedures;
  QString Height, Weight;  // as the server holds them; empty when not taken
};

struct OPDHistoryInfo {
  QString ChiefComplaint;
  Lookup HowAdmitted;
  Lookup Diagnosis1;
};

struct NameOnly {
  QString Name;
};

// The patient master of one hospital number.
class PatientRecord {
 public:
  // Loads the patient; false (and the record emptied) when the number is unknown.
  bool LoadPatient(const QString& hospitalNumber);
  // Re-reads the loaded patient from the server.
  bool Refresh();
  bool IsLoaded() const { return !HospitalNumber.isEmpty(); }

  QString HospitalNumber;
  QString Lastname, FirstName, MiddleName;
  QString Sex;  // "M" or "F"
  Lookup CivilStatus;
  QDateTime BirthDate;  // invalid when unknown
  QString Age;          // whole years at the server's date; empty without a birth date
  QString BirthPlace;
  Lookup Nationality, Religion;
  QString BloodType;
  AddressInfo Address;
  AccountInfo Account;
  QString Philhealth;  // insurance membership: "0" or empty means none
  bool SeniorCitizen = false;
  struct {
    QString SpouseName;
  } Spouse;
  struct {
    QString FatherName;
  } Father;
  struct {
    QString MotherName;
  } Mother;

  // The component hands every object its connection.
  void setContext(const std::shared_ptr<Context>& ctx) { ctx_ = ctx; }

 private:
  void clear();
  std::shared_ptr<Context> ctx_;
};

// The current in-patient admission. An out-patient number (ending in "B") is
// answered from the visit, so a caller never reads another patient's values.
class AdmissionRecord {
 public:
  // Re-reads the current admission from the server, so billing state and the
  // flags are current; false when there is none (any more).
  bool Refresh();
  // Discharges an admission on the server: the discharge date-time (text
  // "mm/dd/yyyy hh:mm:ss AM/PM"), result and disposition codes, the user, the
  // room and the attending doctor are recorded and the room is released. True
  // when the server discharged it; false when it refused (unknown or already
  // discharged admission, a date that is not a date or lies before the
  // admission). The current admission is re-read afterwards when it is the
  // one discharged. On a refusal `refusal`, when given, receives the server's
  // words for it ("" when it gave none).
  bool DischargePatient(const QString& idNumber, const QString& dischargeDateTime, const QString& resultCode,
                        const QString& dispositionCode, const QString& userCode, const QString& room,
                        const QString& attendingDoctorCode, QString* refusal = nullptr);
  bool IsLoaded() const { return !IDNumber.isEmpty(); }
  bool IsOutPatient() const { return outPatient_; }
  bool IsBilled() const { return BillingDate.isValid(); }
  bool IsDischarged() const { return DischargeDate.isValid(); }

  // The flag of a department code ("LB", "XR", "US", "PH", "CS", "CT", "PT",
  // "HS", "PA", "NU", "AU", "RR"); null for a code without a flag.
  QVariant OkeyFlag(const QString& departmentCode) const;
  // The cash-basis rule on that flag; a department without a flag is not on cash basis.
  bool OnCashBasis(const QString& departmentCode) const;

  QString IDNumber;
  QString HospitalNumber;
  QDateTime AdmissionDate;
  QDateTime DischargeDate;  // invalid while admitted
  QDateTime BillingDate;    // invalid while the account is open
  QString Age;              // whole years at admission
  RoomInfo Room;
  Lookup HowAdmitted;
  DoctorInfo AdmittingDoctor, AttendingDoctor1, AttendingDoctor2;
  AccountInfo Account;   // first guarantor
  AccountInfo Account2;  // second guarantor (AccountNumII); empty when none
  PatientRecord Patient;
  HistoryInfo History;
  QVariant OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR;
  QString DietID, Diet, PackageID;

  void setContext(const std::shared_ptr<Context>& ctx);
  // Makes that admission (or out-patient visit) the current one; what
  // ValidateAdmission does.
  bool Open(const QString& idNumber);

 private:
  bool load(const QString& idNumber);
  void clear();
  std::shared_ptr<Context> ctx_;
  bool outPatient_ = false;
};

// The current out-patient (OPD or emergency) visit.
class OutPatientRecord {
 public:
  // Opens the visit of that number belonging to that hospital number.
  bool OpenOutPatient(const QString& idNumber, const QString& hospitalNumber);
  bool Refresh();
  bool IsLoaded() const { return !IDNumber.isEmpty(); }
  bool IsBilled() const { return BillingDate.isValid(); }

  QVariant OkeyFlag(const QString& departmentCode) const;
  bool OnCashBasis(const QString& departmentCode) const;

  QString IDNumber;
  QString HospitalNumber;
  QDateTime AdmissionDate;  // the visit's date and time
  QDateTime DischargeDate;  // invalid while the visit is open
  QDateTime BillingDate;    // invalid while the account is open
  AccountInfo Account;
  AccountInfo Account2;
  DoctorInfo Doctor1, Doctor2, Doctor3;
  OPDHistoryInfo OPDHistory;
  QString PatientType;  // "O" out-patient department, "E" emergency room
  QString RateType;     // "A" personal (cash), "H" HMO rate, ...
  // The visit's patient; loaded with the visit and again by Patient.LoadPatient.
  PatientRecord Patient;
  QVariant OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR;

  void setContext(const std::shared_ptr<Context>& ctx);

 private:
  bool load(const QString& idNumber, const QString& hospitalNumber);
  void clear();
  std::shared_ptr<Context> ctx_;
};

struct PatientClassObject {
  OutPatientRecord clsOutPatient;
};

// The rooms a user may choose from when a room is asked for without a number.
struct RoomChoice {
  QString RoomID, RoomClassID, Accomodation, Station, StationName;
  double RoomRate = 0;
  int Beds = 0, Occupied = 0;
};
QList<RoomChoice> ListRooms(ado::Connection& conn);
RoomInfo FindRoom(ado::Connection& conn, const QString& roomId, bool* found);

}  // namespace patientsearch

class PatientSearchComponent {
 public:
  PatientSearchComponent();
  PatientSearchComponent(const PatientSearchComponent&) = delete;
  PatientSearchComponent& operator=(const PatientSearchComponent&) = delete;

  // The connection every look-up runs on; the server name is kept for the record.
  void InitConnection(const ado::ConnectionPtr& connection, const QString& MTSServerName = {});
  const ado::ConnectionPtr& connection() const;
  QString MTSServerName() const;

  // Each look-up ignores blanks around the number it is given. On false the
  // object it fills is emptied, so no caller reads the previous patient.
  bool ValidatePatient(const QString& hospitalNumber);
  bool ValidateAdmission(const QString& idNumber);
  // An empty text lets the user choose a room from a list; true then carries the chosen room.
  bool ValidateRoom(const QString& roomId);

  patientsearch::PatientRecord PatientMaster;
  patientsearch::AdmissionRecord Admission;
  patientsearch::PatientClassObject PatientClass;
  patientsearch::RoomInfo Room;

  // The window the room list is shown over.
  QWidget* parentWindow = nullptr;

 private:
  std::shared_ptr<patientsearch::Context> ctx_;
};

#pragma once
// The state every window shares: components, station identity, server clock,
// the current patient, values passed between order-entry windows, dialog
// results and the settings read from the server. One window thread reads and
// writes these directly.

#include "platform/ado/ado.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QProgressBar;
class UserSessionComponent;
class PatientSearchComponent;
class KeyPressComponent;
class DrugListComponent;
class DrugComponent;
class CodeSearchComponent;
class IcdCodeSearchComponent;
class LabResultViewerComponent;
class NurseRequestComponent;
class NurseResultsComponent;
class ConfinementResultsComponent;
class ConfinementComponent;
class ChargeSlipListComponent;
class IssuedMedicinesComponent;
class PatientRecordComponent;

namespace core {
class clsSettings;
}

namespace modGlobals {

// --- Components ------------------------------------------------------------
extern std::shared_ptr<UserSessionComponent> UserSession;
extern std::shared_ptr<PatientSearchComponent> PatientSearch;
extern std::shared_ptr<KeyPressComponent> KeyFilter;
extern std::shared_ptr<KeyPressComponent> KeyFilter2;
// Created and connected by the main window at start-up, released at its unload.
extern std::shared_ptr<DrugListComponent> DrugListByMode;  // a GenericDrugListComponent when Bygeneric
extern std::shared_ptr<DrugListComponent> SupplyList;
extern std::shared_ptr<DrugComponent> DrugData;
extern std::shared_ptr<CodeSearchComponent> CodeSearch;
extern std::shared_ptr<IcdCodeSearchComponent> IcdSearch;
extern std::shared_ptr<LabResultViewerComponent> LabResultViewer;
extern std::shared_ptr<NurseRequestComponent> NurseRequest;
extern std::shared_ptr<NurseResultsComponent> NurseResults;
extern std::shared_ptr<ConfinementResultsComponent> ConfinementResults;
extern std::shared_ptr<ConfinementComponent> Confinement;
extern std::shared_ptr<ChargeSlipListComponent> ChargeSlipList;
extern std::shared_ptr<IssuedMedicinesComponent> IssuedMedicines;
extern std::shared_ptr<PatientRecordComponent> PatientRecord;
extern bool ComponentsReady;
extern bool GenieLoaded;
extern std::shared_ptr<core::clsSettings> Settings;

// The program's one connection (UserSession's); throws ado::Error when there is none.
ado::Connection& Conn();
ado::ConnectionPtr ConnPtr();

// --- Station identity and clock --------------------------------------------
extern QString StationCode;
extern QString StationName;
extern QString StationLabel;
extern QDateTime ServerDateTime;
extern bool AllowReportPrint;

// --- Settings (LoadSettings) --------------------------------------------------
extern QString HospitalName;
extern QString HospitalAddress;
extern bool Bygeneric;
extern QString MTSServerName;
extern bool IsNursePrint;
extern QString PhoneNum;
extern QString ClientName;
extern bool IsLBDirectCharging;
extern bool IsXRDirectCharging;
extern bool IsUSDirectCharging;
extern bool IsCTDirectCharging;
extern bool IsHSDirectCharging;
extern bool IsShowAmount;
extern bool IsPrintChargeSlip;
extern bool IsAllowSupervisorCodeForCancellationOfCharges;
extern bool IsAllowClinicalAssessmentWithoutValidation;
extern bool IsAllowEntryOfReasonForCancellation;
extern bool IsAllowByPassClinicalDepartmentCashBasis;
extern qint16 PSIOxygenComputationType;
extern bool IsStat;
extern bool IsAllowEditAmount;
extern bool RequireRadioReason;
extern bool AllowZeroOnHand;
extern bool IsCompanyPrice;
extern bool HighAlert;
extern bool IsAllowPostReturnMedicinesInRR;
extern qint16 AssessmentMaxItems;
extern bool NoRequestingAfterFinalNotice;
extern bool ValidateUnusedMedClearance;
extern bool PrintPHCSRequest;
extern bool PHQtyBaseFrequency;
extern bool AppendDrugDescCharge;
extern bool RRNoPreprinted;

// --- Current patient --------------------------------------------------------
extern QString HospNum;
extern QString IDNum;
extern QString PatientType;
extern QString RoomClassID;
extern QString RoomID;
extern QString RoomRate;
extern QString PatientName;
extern QString PatientAddress;
extern QString PatientCompleteAddress;
extern QString AccountNum;
extern QString Guarantor;
extern QString AdmissionDate;
extern QString DischargeDate;
extern qint16 PatientListRow;
extern qint16 ListRow;

// --- Chart context ----------------------------------------------------------
extern bool ResultTabFirstVisitXray;
extern bool ResultTabFirstVisitUltrasound;
extern bool ResultTabFirstVisitCT;
extern bool ResultTabFirstVisitLab;
extern bool ResultTabFirstVisitHeart;
extern bool ResultTabFirstVisitPT;
extern bool ResultTabFirstVisitNuclear;
extern bool ResultTabFirstVisitPulmonary;
extern bool ResultTabFirstVisitNeuro;
extern bool ResultTabFirstVisitSummary;
extern QString AttendingDoctor1Code;
extern QString Membership;
extern QString ADMType;
extern QString PhicStatus;
extern QString TransplantStatus;
extern QString DialysisStatus;
extern QString ExamMessageHead;
extern QString ExamMessageTail;
extern QString InquiryType;

// --- Order-entry values -----------------------------------------------------
extern QString ExamAmount;
extern ado::RecordsetPtr rsExamAmount;
extern QString RequestStat;
extern QString RequestRemarks;
extern QString RequestReason;
extern bool RequestAMPickUp;
extern bool RequestPortable;
extern bool RemarksCancelled;
extern QString RemarksDeptCode;
extern QString SpecimenCode;
extern bool ManySpecimens;
extern QString TransplantID;
extern QString DialysisID;
extern QString StatRequestReferenceNum;
extern QString RequestNum;
extern QString RequestingDoctorCode;
extern QString RequestingDoctorName;

// --- Dialog results and validation ------------------------------------------
extern QString ValidatedUserID;
extern QString ValidatedUserName;
extern QString ValidationRemarks;
extern QString SupervisorUserID;
extern bool StatBypassCashBasis;
extern bool MessageChoice;
extern QString ReportDateFrom;
extern QString ReportDateTo;
extern QString SelectedUserCode;
extern QString SelectedUserName;

// --- Charge engine, receivables and discharge -------------------------------
extern bool ChargeSlipReady;
extern QString InventoryLocationID;
extern qint16 PSIConsumed;
extern QString StatHoliday;
extern QString ClinAssessRemarks;
extern QString ClinAssessSpecimen;
extern QString RecvHospNum;
extern QString RecvIDNum;
extern QString RecvCompany;
extern QString RecvMembership;
extern QString RecvADMType;
extern bool TransferFlag;
extern double NewRoomRate;

// --- Shared functions ---------------------------------------------------------
void LoadSettings();
void GetServerDate();
QString CheckNull(const QVariant& value);
void UnloadAllForms();
void SetProgressRange(QProgressBar* bar, qint16 first, qint16 last);
bool IsDigits(const QString& text);
// The one error report of the system; `description` is the current error's text.
void ShowErrorMessage(const QString& description);
void ShowErrorMessage(const std::exception& error);

// No current patient: every variable that describes one is emptied together.
void ClearCurrentPatient();

// Every variable back to its value before first set (tests call it before each test).
void Reset();

}  // namespace modGlobals

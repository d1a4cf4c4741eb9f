#pragma once
// The state every window shares: components, station identity, server clock,
// the current patient, values passed between order-entry windows, dialog
// results and the settings read from the server. One window thread reads and
// writes these directly.
//
// The variables are grouped, one struct per group, with their starting values
// written once, in the struct. Each variable keeps its own name in this
// namespace (modGlobals::HospNum is a reference into modGlobals::currentPatient),
// so windows read and write them as before, and a group starts afresh by
// assignment (currentPatient = {}). Reset() does that for every group.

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
class clsLaboratoryTabularFormat;

namespace core {
class clsSettings;
}

namespace report {
class Report;
}

namespace modGlobals {

// The suite's components and the objects of this program that the shared state holds. None
// before the main window creates them; Reset releases every one.
struct SharedComponents {
  std::shared_ptr<UserSessionComponent> UserSession;
  std::shared_ptr<PatientSearchComponent> PatientSearch;
  std::shared_ptr<KeyPressComponent> KeyFilter;
  std::shared_ptr<KeyPressComponent> KeyFilter2;
  // Created and connected by the main window at start-up, released at its unload.
  std::shared_ptr<DrugListComponent> DrugListByMode;  // a GenericDrugListComponent when Bygeneric
  std::shared_ptr<DrugListComponent> SupplyList;
  std::shared_ptr<DrugComponent> DrugData;
  std::shared_ptr<CodeSearchComponent> CodeSearch;
  std::shared_ptr<IcdCodeSearchComponent> IcdSearch;
  std::shared_ptr<LabResultViewerComponent> LabResultViewer;
  std::shared_ptr<NurseRequestComponent> NurseRequest;
  std::shared_ptr<NurseResultsComponent> NurseResults;
  std::shared_ptr<ConfinementResultsComponent> ConfinementResults;
  std::shared_ptr<ConfinementComponent> Confinement;
  std::shared_ptr<ChargeSlipListComponent> ChargeSlipList;
  std::shared_ptr<IssuedMedicinesComponent> IssuedMedicines;
  std::shared_ptr<PatientRecordComponent> PatientRecord;
  bool ComponentsReady = false;
  bool GenieLoaded = false;
  std::shared_ptr<core::clsSettings> Settings;
  // The report OpenReport prepared last (report.h).
  std::shared_ptr<report::Report> CurrentReport;
  // The chart's laboratory table (chart/results/clsLaboratoryTabularFormat.h), made on first use.
  std::shared_ptr<clsLaboratoryTabularFormat> LabTabularFormat;
};

// Station identity and the server clock.
struct StationIdentity {
  QString StationCode;
  QString StationName;
  QString StationLabel;
  QDateTime ServerDateTime;
  bool AllowReportPrint = false;
};

// The values LoadSettings reads from the server.
struct LoadedSettings {
  QString HospitalName;
  QString HospitalAddress;
  bool Bygeneric = false;
  QString MTSServerName;
  bool IsNursePrint = false;
  QString PhoneNum;
  QString ClientName;
  bool IsLBDirectCharging = false;
  bool IsXRDirectCharging = false;
  bool IsUSDirectCharging = false;
  bool IsCTDirectCharging = false;
  bool IsHSDirectCharging = false;
  bool IsShowAmount = false;
  bool IsPrintChargeSlip = false;
  bool IsAllowSupervisorCodeForCancellationOfCharges = false;
  bool IsAllowClinicalAssessmentWithoutValidation = false;
  bool IsAllowEntryOfReasonForCancellation = false;
  bool IsAllowByPassClinicalDepartmentCashBasis = false;
  qint16 PSIOxygenComputationType = 0;
  bool IsStat = false;
  bool IsAllowEditAmount = false;
  bool RequireRadioReason = false;
  bool AllowZeroOnHand = false;
  bool IsCompanyPrice = false;
  bool HighAlert = false;
  bool IsAllowPostReturnMedicinesInRR = false;
  qint16 AssessmentMaxItems = 0;
  bool NoRequestingAfterFinalNotice = false;
  bool ValidateUnusedMedClearance = false;
  bool PrintPHCSRequest = false;
  bool PHQtyBaseFrequency = false;
  bool AppendDrugDescCharge = false;
  bool RRNoPreprinted = false;
};

// The patient chosen in the patient list (or the receivable search); ClearCurrentPatient empties it.
struct CurrentPatient {
  QString HospNum;
  QString IDNum;
  QString PatientType;
  QString RoomClassID;
  QString RoomID;
  QString RoomRate;
  QString PatientName;
  QString PatientAddress;
  QString PatientCompleteAddress;
  QString AccountNum;
  QString Guarantor;
  QString AdmissionDate;
  QString DischargeDate;
  qint16 PatientListRow = 0;
  qint16 ListRow = 0;
};

// What the chart and the windows opened from it share about the chart's patient.
struct ChartContext {
  bool ResultTabFirstVisitXray = false;
  bool ResultTabFirstVisitUltrasound = false;
  bool ResultTabFirstVisitCT = false;
  bool ResultTabFirstVisitLab = false;
  bool ResultTabFirstVisitHeart = false;
  bool ResultTabFirstVisitPT = false;
  bool ResultTabFirstVisitNuclear = false;
  bool ResultTabFirstVisitPulmonary = false;
  bool ResultTabFirstVisitNeuro = false;
  bool ResultTabFirstVisitSummary = false;
  QString AttendingDoctor1Code;
  QString Membership;
  QString ADMType;
  QString PhicStatus;
  QString TransplantStatus;
  QString DialysisStatus;
  QString ExamMessageHead;
  QString ExamMessageTail;
  QString InquiryType;
};

// Values the order-entry windows hand to the window that opened them.
struct OrderEntry {
  QString ExamAmount;
  ado::RecordsetPtr rsExamAmount;
  QString RequestStat;
  QString RequestRemarks;
  QString RequestReason;
  bool RequestAMPickUp = false;
  bool RequestPortable = false;
  bool RemarksCancelled = false;
  QString RemarksDeptCode;
  QString SpecimenCode;
  bool ManySpecimens = false;
  QString TransplantID;
  QString DialysisID;
  QString StatRequestReferenceNum;
  QString RequestNum;
  QString RequestingDoctorCode;
  QString RequestingDoctorName;
};

// What the dialogs leave for their callers, and who validated an action.
struct DialogResults {
  QString ValidatedUserID;
  QString ValidatedUserName;
  QString ValidationRemarks;
  QString SupervisorUserID;
  bool StatBypassCashBasis = false;
  bool MessageChoice = false;
  QString ReportDateFrom;
  QString ReportDateTo;
  QString SelectedUserCode;
  QString SelectedUserName;
};

// The charge engine's, the receivables' and the discharge windows' values.
struct ChargeDischarge {
  bool ChargeSlipReady = false;
  QString InventoryLocationID;
  qint16 PSIConsumed = 0;
  QString StatHoliday;
  QString ClinAssessRemarks;
  QString ClinAssessSpecimen;
  QString RecvHospNum;
  QString RecvIDNum;
  QString RecvCompany;
  QString RecvMembership;
  QString RecvADMType;
  bool TransferFlag = false;
  double NewRoomRate = 0;
};

// The one instance of each group.
inline SharedComponents sharedComponents;
inline StationIdentity stationIdentity;
inline LoadedSettings loadedSettings;
inline CurrentPatient currentPatient;
inline ChartContext chartContext;
inline OrderEntry orderEntry;
inline DialogResults dialogResults;
inline ChargeDischarge chargeDischarge;

// Each variable under its own name: a reference into its group.

// Components: sharedComponents.
inline std::shared_ptr<UserSessionComponent>& UserSession = sharedComponents.UserSession;
inline std::shared_ptr<PatientSearchComponent>& PatientSearch = sharedComponents.PatientSearch;
inline std::shared_ptr<KeyPressComponent>& KeyFilter = sharedComponents.KeyFilter;
inline std::shared_ptr<KeyPressComponent>& KeyFilter2 = sharedComponents.KeyFilter2;
inline std::shared_ptr<DrugListComponent>& DrugListByMode = sharedComponents.DrugListByMode;
inline std::shared_ptr<DrugListComponent>& SupplyList = sharedComponents.SupplyList;
inline std::shared_ptr<DrugComponent>& DrugData = sharedComponents.DrugData;
inline std::shared_ptr<CodeSearchComponent>& CodeSearch = sharedComponents.CodeSearch;
inline std::shared_ptr<IcdCodeSearchComponent>& IcdSearch = sharedComponents.IcdSearch;
inline std::shared_ptr<LabResultViewerComponent>& LabResultViewer = sharedComponents.LabResultViewer;
inline std::shared_ptr<NurseRequestComponent>& NurseRequest = sharedComponents.NurseRequest;
inline std::shared_ptr<NurseResultsComponent>& NurseResults = sharedComponents.NurseResults;
inline std::shared_ptr<ConfinementResultsComponent>& ConfinementResults = sharedComponents.ConfinementResults;
inline std::shared_ptr<ConfinementComponent>& Confinement = sharedComponents.Confinement;
inline std::shared_ptr<ChargeSlipListComponent>& ChargeSlipList = sharedComponents.ChargeSlipList;
inline std::shared_ptr<IssuedMedicinesComponent>& IssuedMedicines = sharedComponents.IssuedMedicines;
inline std::shared_ptr<PatientRecordComponent>& PatientRecord = sharedComponents.PatientRecord;
inline bool& ComponentsReady = sharedComponents.ComponentsReady;
inline bool& GenieLoaded = sharedComponents.GenieLoaded;
inline std::shared_ptr<core::clsSettings>& Settings = sharedComponents.Settings;
inline std::shared_ptr<report::Report>& CurrentReport = sharedComponents.CurrentReport;
inline std::shared_ptr<clsLaboratoryTabularFormat>& LabTabularFormat = sharedComponents.LabTabularFormat;

// Station identity and clock: stationIdentity.
inline QString& StationCode = stationIdentity.StationCode;
inline QString& StationName = stationIdentity.StationName;
inline QString& StationLabel = stationIdentity.StationLabel;
inline QDateTime& ServerDateTime = stationIdentity.ServerDateTime;
inline bool& AllowReportPrint = stationIdentity.AllowReportPrint;

// Settings: loadedSettings.
inline QString& HospitalName = loadedSettings.HospitalName;
inline QString& HospitalAddress = loadedSettings.HospitalAddress;
inline bool& Bygeneric = loadedSettings.Bygeneric;
inline QString& MTSServerName = loadedSettings.MTSServerName;
inline bool& IsNursePrint = loadedSettings.IsNursePrint;
inline QString& PhoneNum = loadedSettings.PhoneNum;
inline QString& ClientName = loadedSettings.ClientName;
inline bool& IsLBDirectCharging = loadedSettings.IsLBDirectCharging;
inline bool& IsXRDirectCharging = loadedSettings.IsXRDirectCharging;
inline bool& IsUSDirectCharging = loadedSettings.IsUSDirectCharging;
inline bool& IsCTDirectCharging = loadedSettings.IsCTDirectCharging;
inline bool& IsHSDirectCharging = loadedSettings.IsHSDirectCharging;
inline bool& IsShowAmount = loadedSettings.IsShowAmount;
inline bool& IsPrintChargeSlip = loadedSettings.IsPrintChargeSlip;
inline bool& IsAllowSupervisorCodeForCancellationOfCharges =
    loadedSettings.IsAllowSupervisorCodeForCancellationOfCharges;
inline bool& IsAllowClinicalAssessmentWithoutValidation = loadedSettings.IsAllowClinicalAssessmentWithoutValidation;
inline bool& IsAllowEntryOfReasonForCancellation = loadedSettings.IsAllowEntryOfReasonForCancellation;
inline bool& IsAllowByPassClinicalDepartmentCashBasis = loadedSettings.IsAllowByPassClinicalDepartmentCashBasis;
inline qint16& PSIOxygenComputationType = loadedSettings.PSIOxygenComputationType;
inline bool& IsStat = loadedSettings.IsStat;
inline bool& IsAllowEditAmount = loadedSettings.IsAllowEditAmount;
inline bool& RequireRadioReason = loadedSettings.RequireRadioReason;
inline bool& AllowZeroOnHand = loadedSettings.AllowZeroOnHand;
inline bool& IsCompanyPrice = loadedSettings.IsCompanyPrice;
inline bool& HighAlert = loadedSettings.HighAlert;
inline bool& IsAllowPostReturnMedicinesInRR = loadedSettings.IsAllowPostReturnMedicinesInRR;
inline qint16& AssessmentMaxItems = loadedSettings.AssessmentMaxItems;
inline bool& NoRequestingAfterFinalNotice = loadedSettings.NoRequestingAfterFinalNotice;
inline bool& ValidateUnusedMedClearance = loadedSettings.ValidateUnusedMedClearance;
inline bool& PrintPHCSRequest = loadedSettings.PrintPHCSRequest;
inline bool& PHQtyBaseFrequency = loadedSettings.PHQtyBaseFrequency;
inline bool& AppendDrugDescCharge = loadedSettings.AppendDrugDescCharge;
inline bool& RRNoPreprinted = loadedSettings.RRNoPreprinted;

// Current patient: currentPatient.
inline QString& HospNum = currentPatient.HospNum;
inline QString& IDNum = currentPatient.IDNum;
inline QString& PatientType = currentPatient.PatientType;
inline QString& RoomClassID = currentPatient.RoomClassID;
inline QString& RoomID = currentPatient.RoomID;
inline QString& RoomRate = currentPatient.RoomRate;
inline QString& PatientName = currentPatient.PatientName;
inline QString& PatientAddress = currentPatient.PatientAddress;
inline QString& PatientCompleteAddress = currentPatient.PatientCompleteAddress;
inline QString& AccountNum = currentPatient.AccountNum;
inline QString& Guarantor = currentPatient.Guarantor;
inline QString& AdmissionDate = currentPatient.AdmissionDate;
inline QString& DischargeDate = currentPatient.DischargeDate;
inline qint16& PatientListRow = currentPatient.PatientListRow;
inline qint16& ListRow = currentPatient.ListRow;

// Chart context: chartContext.
inline bool& ResultTabFirstVisitXray = chartContext.ResultTabFirstVisitXray;
inline bool& ResultTabFirstVisitUltrasound = chartContext.ResultTabFirstVisitUltrasound;
inline bool& ResultTabFirstVisitCT = chartContext.ResultTabFirstVisitCT;
inline bool& ResultTabFirstVisitLab = chartContext.ResultTabFirstVisitLab;
inline bool& ResultTabFirstVisitHeart = chartContext.ResultTabFirstVisitHeart;
inline bool& ResultTabFirstVisitPT = chartContext.ResultTabFirstVisitPT;
inline bool& ResultTabFirstVisitNuclear = chartContext.ResultTabFirstVisitNuclear;
inline bool& ResultTabFirstVisitPulmonary = chartContext.ResultTabFirstVisitPulmonary;
inline bool& ResultTabFirstVisitNeuro = chartContext.ResultTabFirstVisitNeuro;
inline bool& ResultTabFirstVisitSummary = chartContext.ResultTabFirstVisitSummary;
inline QString& AttendingDoctor1Code = chartContext.AttendingDoctor1Code;
inline QString& Membership = chartContext.Membership;
inline QString& ADMType = chartContext.ADMType;
inline QString& PhicStatus = chartContext.PhicStatus;
inline QString& TransplantStatus = chartContext.TransplantStatus;
inline QString& DialysisStatus = chartContext.DialysisStatus;
inline QString& ExamMessageHead = chartContext.ExamMessageHead;
inline QString& ExamMessageTail = chartContext.ExamMessageTail;
inline QString& InquiryType = chartContext.InquiryType;

// Order-entry values: orderEntry.
inline QString& ExamAmount = orderEntry.ExamAmount;
inline ado::RecordsetPtr& rsExamAmount = orderEntry.rsExamAmount;
inline QString& RequestStat = orderEntry.RequestStat;
inline QString& RequestRemarks = orderEntry.RequestRemarks;
inline QString& RequestReason = orderEntry.RequestReason;
inline bool& RequestAMPickUp = orderEntry.RequestAMPickUp;
inline bool& RequestPortable = orderEntry.RequestPortable;
inline bool& RemarksCancelled = orderEntry.RemarksCancelled;
inline QString& RemarksDeptCode = orderEntry.RemarksDeptCode;
inline QString& SpecimenCode = orderEntry.SpecimenCode;
inline bool& ManySpecimens = orderEntry.ManySpecimens;
inline QString& TransplantID = orderEntry.TransplantID;
inline QString& DialysisID = orderEntry.DialysisID;
inline QString& StatRequestReferenceNum = orderEntry.StatRequestReferenceNum;
inline QString& RequestNum = orderEntry.RequestNum;
inline QString& RequestingDoctorCode = orderEntry.RequestingDoctorCode;
inline QString& RequestingDoctorName = orderEntry.RequestingDoctorName;

// Dialog results and validation: dialogResults.
inline QString& ValidatedUserID = dialogResults.ValidatedUserID;
inline QString& ValidatedUserName = dialogResults.ValidatedUserName;
inline QString& ValidationRemarks = dialogResults.ValidationRemarks;
inline QString& SupervisorUserID = dialogResults.SupervisorUserID;
inline bool& StatBypassCashBasis = dialogResults.StatBypassCashBasis;
inline bool& MessageChoice = dialogResults.MessageChoice;
inline QString& ReportDateFrom = dialogResults.ReportDateFrom;
inline QString& ReportDateTo = dialogResults.ReportDateTo;
inline QString& SelectedUserCode = dialogResults.SelectedUserCode;
inline QString& SelectedUserName = dialogResults.SelectedUserName;

// Charge engine, receivables and discharge: chargeDischarge.
inline bool& ChargeSlipReady = chargeDischarge.ChargeSlipReady;
inline QString& InventoryLocationID = chargeDischarge.InventoryLocationID;
inline qint16& PSIConsumed = chargeDischarge.PSIConsumed;
inline QString& StatHoliday = chargeDischarge.StatHoliday;
inline QString& ClinAssessRemarks = chargeDischarge.ClinAssessRemarks;
inline QString& ClinAssessSpecimen = chargeDischarge.ClinAssessSpecimen;
inline QString& RecvHospNum = chargeDischarge.RecvHospNum;
inline QString& RecvIDNum = chargeDischarge.RecvIDNum;
inline QString& RecvCompany = chargeDischarge.RecvCompany;
inline QString& RecvMembership = chargeDischarge.RecvMembership;
inline QString& RecvADMType = chargeDischarge.RecvADMType;
inline bool& TransferFlag = chargeDischarge.TransferFlag;
inline double& NewRoomRate = chargeDischarge.NewRoomRate;

// The program's one connection (UserSession's); throws ado::Error when there is none.
ado::Connection& Conn();
ado::ConnectionPtr ConnPtr();

// --- Shared functions ---------------------------------------------------------
void LoadSettings();
// A flag of the settings object; false while no settings are loaded.
bool SettingOn(bool (core::clsSettings::*flag)() const);
void GetServerDate();
QString CheckNull(const QVariant& value);
void UnloadAllForms();
void SetProgressRange(QProgressBar* bar, qint16 first, qint16 last);
bool IsDigits(const QString& text);
// The one error report of the system; `description` is the current error's text.
void ShowErrorMessage(const QString& description);
void ShowErrorMessage(const std::exception& error);

// The credit memo print lines (the lines CMSlip.rpt prints of a memo), by
// user, admission and memo number. Pharma_AppendCM cuts the description to
// 90 characters. A failing line reaches the caller, which rebuilds the lines
// in a transaction: it is rolled back before the nurse reads why, so no
// message stands on screen while the station's write lock is held.
void Pharma_EraseCM(const QString& ID, const QString& IDNum, const QString& RefNum);
bool CreditMemoExists(const QString& CreditMemoNum);
void Pharma_AppendCM(const QString& UserID, const QString& RefNum, const QString& Description, double Quantity,
                     double Amount, const QString& ChargeSlip, int QtyIssued, const QString& IDNum);

// No current patient: every variable that describes one is emptied together.
void ClearCurrentPatient();

// Every group back to its value before first set, the components (and the
// connection they hold) released with it: what a test starts from and ends with.
void Reset();

}  // namespace modGlobals

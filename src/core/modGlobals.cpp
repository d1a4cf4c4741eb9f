#include "core/modGlobals.h"

#include "components/usersession.h"
#include "core/clsSettings.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

#include <QProgressBar>

#include <variant>

namespace modGlobals {

std::shared_ptr<UserSessionComponent> UserSession;
std::shared_ptr<PatientSearchComponent> PatientSearch;
std::shared_ptr<KeyPressComponent> KeyFilter;
std::shared_ptr<KeyPressComponent> KeyFilter2;
std::shared_ptr<DrugListComponent> DrugListByMode;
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

QString StationCode;
QString StationName;
QString StationLabel;
QDateTime ServerDateTime;
bool AllowReportPrint = false;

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

namespace {
// Every trapped handler of the windows (forms::On, forms::Trapped) reports
// through the system's one error report; the forms layer cannot name it itself.
[[maybe_unused]] const bool kErrorReportInstalled = [] {
  forms::SetErrorReport([](const std::exception& e) { ShowErrorMessage(e); });
  return true;
}();
}  // namespace

ado::ConnectionPtr ConnPtr() {
  if (!UserSession || !UserSession->sqlconnection)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The program is not connected to the server."));
  return UserSession->sqlconnection;
}

ado::Connection& Conn() { return *ConnPtr(); }

namespace {

// One settings column: where it goes, as what, and whether LoadSettings clears it first.
struct SettingColumn {
  const char* column;
  std::variant<QString*, bool*, qint16*> target;
  bool cleared;
};

const SettingColumn kHospitalColumns[] = {
    {"Company", &HospitalName, false},
    {"Address1", &HospitalAddress, false},
    {"Bygeneric", &Bygeneric, false},
    {"MTSServerName", &MTSServerName, false},
    {"IsNursePrint", &IsNursePrint, true},
    {"PhoneNum", &PhoneNum, false},
    {"clientname", &ClientName, false},
    {"IsLBDirectCharging", &IsLBDirectCharging, false},
    {"IsXRDirectCharging", &IsXRDirectCharging, false},
    {"IsUSDirectCharging", &IsUSDirectCharging, false},
    {"IsCTDirectCharging", &IsCTDirectCharging, false},
    {"IsHSDirectCharging", &IsHSDirectCharging, false},
    {"IsShowAmount", &IsShowAmount, true},
    {"IsPrintChargeSlip", &IsPrintChargeSlip, false},
    {"IsAllowSupervisorCodeForCancellationOfCharges", &IsAllowSupervisorCodeForCancellationOfCharges, true},
    {"IsAllowClinicalAssessmentWithoutValidation", &IsAllowClinicalAssessmentWithoutValidation, true},
    {"IsAllowEntryOfReasonForCancellation", &IsAllowEntryOfReasonForCancellation, true},
    {"IsAllowByPassClinicalDepartmentCashBasis", &IsAllowByPassClinicalDepartmentCashBasis, true},
    {"PSIOxygenComputationType", &PSIOxygenComputationType, true},
    {"isstat", &IsStat, true},
    {"isAllowEditAmount", &IsAllowEditAmount, true},
    {"blnRequireRadioReason", &RequireRadioReason, true},
    {"AllowZeroOnHand", &AllowZeroOnHand, true},
    {"isCompanyPrice", &IsCompanyPrice, true},
    {"HighAlert", &HighAlert, true},
    {"IsAllowPostReturnMedicinesInRR", &IsAllowPostReturnMedicinesInRR, true},
};

const SettingColumn kNursingColumns[] = {
    {"AssessmentMaxItems", &AssessmentMaxItems, true},
    {"NoRequestingAfterFinalNotice", &NoRequestingAfterFinalNotice, true},
    {"ValidateUnusedMedClearance", &ValidateUnusedMedClearance, true},
    {"PrintPHCSRequest", &PrintPHCSRequest, true},
    {"PHQtyBaseFrequency", &PHQtyBaseFrequency, true},
    {"AppendDrugDescCharge", &AppendDrugDescCharge, true},
    {"RRNoPreprinted", &RRNoPreprinted, true},
};

void clear(const SettingColumn& c) {
  if (!c.cleared) return;
  if (auto* b = std::get_if<bool*>(&c.target)) **b = false;
  if (auto* n = std::get_if<qint16*>(&c.target)) **n = 0;
}

// A Null or absent column leaves its variable as it is; a value that cannot be
// converted is skipped like a failed statement.
void assign(const SettingColumn& c, ado::Recordset& rs) {
  const int i = rs.fieldIndex(QString::fromLatin1(c.column));
  if (i < 0) return;
  const QVariant v = rs.Fields(i).Value();
  if (v.isNull()) return;
  if (auto* s = std::get_if<QString*>(&c.target)) {
    **s = v.toString();
  } else if (auto* b = std::get_if<bool*>(&c.target)) {
    **b = ado::ToBool(v);
  } else if (auto* n = std::get_if<qint16*>(&c.target)) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d >= -32768 && d <= 32767) **n = qint16(d);
  }
}

template <size_t N>
void loadFirstRow(const QString& sql, const SettingColumn (&columns)[N]) {
  ado::Recordset rs;
  try {
    rs.Open(sql, Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
  } catch (const ado::Error&) {
    return;
  }
  if (rs.Eof()) return;
  for (const SettingColumn& c : columns) {
    try {
      assign(c, rs);
    } catch (const ado::Error&) {
    }
  }
}

}  // namespace

void LoadSettings() {
  for (const SettingColumn& c : kHospitalColumns) clear(c);
  for (const SettingColumn& c : kNursingColumns) clear(c);
  loadFirstRow(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"), kHospitalColumns);
  loadFirstRow(QStringLiteral("Select * from STATION..tbNursing_Settings"), kNursingColumns);
  if (!Settings) Settings = std::make_shared<core::clsSettings>();
  try {
    Settings->LoadParameters();
  } catch (const ado::Error&) {
    // The flags already set stay; LoadSettings reports nothing.
  }
}

void GetServerDate() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select GETDATE() AS Tdate"), Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (!rs.Eof()) {
    const QVariant v = rs.Fields(QStringLiteral("Tdate")).Value();
    ServerDateTime = v.toDateTime();
  }
  rs.Close();
}

QString CheckNull(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QStringLiteral(" ");
  return value.toString();
}

void UnloadAllForms() { forms::UnloadAllForms(); }

void SetProgressRange(QProgressBar* bar, qint16 first, qint16 last) {
  if (!bar || last == 0) return;
  bar->setMinimum(0);
  bar->setMaximum(last - first + 1);
}

bool IsDigits(const QString& text) {
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

void ShowErrorMessage(const QString& description) {
  forms::MsgBox(description + QStringLiteral("\n\nPlease notify your IT department."), forms::vbInformation,
                QStringLiteral("Notification"));
}

void ShowErrorMessage(const std::exception& error) {
  if (const auto* e = dynamic_cast<const ado::Error*>(&error)) {
    ShowErrorMessage(e->Description());
  } else {
    // The platform's errors carry their text as UTF-8.
    ShowErrorMessage(QString::fromUtf8(error.what()));
  }
}

void ClearCurrentPatient() {
  HospNum.clear();
  IDNum.clear();
  PatientType.clear();
  RoomClassID.clear();
  RoomID.clear();
  RoomRate.clear();
  PatientName.clear();
  PatientAddress.clear();
  PatientCompleteAddress.clear();
  AccountNum.clear();
  Guarantor.clear();
  AdmissionDate.clear();
  DischargeDate.clear();
  PatientListRow = 0;
  ListRow = 0;
}

void Reset() {
  // The components and the connection belong to the fixture or the main window; the rest starts afresh.
  ComponentsReady = false;
  GenieLoaded = false;
  Settings.reset();
  StationCode.clear();
  StationName.clear();
  StationLabel.clear();
  ServerDateTime = QDateTime();
  AllowReportPrint = false;

  HospitalName.clear();
  HospitalAddress.clear();
  Bygeneric = false;
  MTSServerName.clear();
  PhoneNum.clear();
  ClientName.clear();
  IsLBDirectCharging = IsXRDirectCharging = IsUSDirectCharging = IsCTDirectCharging = IsHSDirectCharging = false;
  IsPrintChargeSlip = false;
  for (const SettingColumn& c : kHospitalColumns) {
    if (auto* b = std::get_if<bool*>(&c.target)) **b = false;
    if (auto* n = std::get_if<qint16*>(&c.target)) **n = 0;
  }
  for (const SettingColumn& c : kNursingColumns) clear(c);

  ClearCurrentPatient();

  ResultTabFirstVisitXray = ResultTabFirstVisitUltrasound = ResultTabFirstVisitCT = ResultTabFirstVisitLab = false;
  ResultTabFirstVisitHeart = ResultTabFirstVisitPT = ResultTabFirstVisitNuclear = false;
  ResultTabFirstVisitPulmonary = ResultTabFirstVisitNeuro = ResultTabFirstVisitSummary = false;
  AttendingDoctor1Code.clear();
  Membership.clear();
  ADMType.clear();
  PhicStatus.clear();
  TransplantStatus.clear();
  DialysisStatus.clear();
  ExamMessageHead.clear();
  ExamMessageTail.clear();
  InquiryType.clear();

  ExamAmount.clear();
  rsExamAmount.reset();
  RequestStat.clear();
  RequestRemarks.clear();
  RequestReason.clear();
  RequestAMPickUp = RequestPortable = RemarksCancelled = false;
  RemarksDeptCode.clear();
  SpecimenCode.clear();
  ManySpecimens = false;
  TransplantID.clear();
  DialysisID.clear();
  StatRequestReferenceNum.clear();
  RequestNum.clear();
  RequestingDoctorCode.clear();
  RequestingDoctorName.clear();

  ValidatedUserID.clear();
  ValidatedUserName.clear();
  ValidationRemarks.clear();
  SupervisorUserID.clear();
  StatBypassCashBasis = false;
  MessageChoice = false;
  ReportDateFrom.clear();
  ReportDateTo.clear();
  SelectedUserCode.clear();
  SelectedUserName.clear();

  ChargeSlipReady = false;
  InventoryLocationID.clear();
  PSIConsumed = 0;
  StatHoliday.clear();
  ClinAssessRemarks.clear();
  ClinAssessSpecimen.clear();
  RecvHospNum.clear();
  RecvIDNum.clear();
  RecvCompany.clear();
  RecvMembership.clear();
  RecvADMType.clear();
  TransferFlag = false;
  NewRoomRate = 0;
}

}  // namespace modGlobals

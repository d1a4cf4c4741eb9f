/*
 * Implements the shared functions of modGlobals.h: the connection accessors, loading the settings,
 * the error report, resetting the groups and the credit-memo procedure calls. LoadSettings first
 * clears the flagged settings of both tables. It then copies the first row of each server table,
 * column by column, through the SettingColumn tables, and lastly loads the clsSettings parameters.
 * Failures in these steps are swallowed, so a missing table or column leaves its values as they
 * were. ShowErrorMessage is installed as the forms layer's error report when this file's statics
 * are initialized.
 */
#include "core/modGlobals.h"

#include "components/connected.h"
#include "components/usersession.h"
#include "core/clsSettings.h"
#include "core/meanwhile.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

#include <QProgressBar>

#include <variant>

namespace modGlobals {

namespace {
// Every trapped handler of the windows (forms::On, forms::Trapped) reports
// through the system's one error report; the forms layer cannot name it itself.
[[maybe_unused]] const bool kErrorReportInstalled = [] {
  // The lambda runs once, when this file's namespace-scope constant is initialized.
  forms::SetErrorReport([](const std::exception& e) { ShowErrorMessage(e); });
  return true;
}();
}  // namespace

ado::ConnectionPtr ConnPtr() {
  // A missing session and a session without a connection both throw this error, so no caller of
  // Conn() dereferences a null pointer.
  if (!UserSession || !UserSession->sqlconnection)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The program is not connected to the server."));
  return UserSession->sqlconnection;
}

ado::Connection& Conn() { return *ConnPtr(); }

namespace {

// One settings column: where it goes, as what, and whether LoadSettings clears it first.
struct SettingColumn {
  const char* column;
  // The variant's alternative decides how assign converts the column and how clear resets it.
  std::variant<QString*, bool*, qint16*> target;
  // Only bool and qint16 targets are reset when this is true; a string target is never cleared.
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

// A string target falls through both checks and keeps its value.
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
    // The value is truncated toward zero: 2.7 stores 2. Anything outside -32768..32767, such as
    // 40000, or any text that is not a number, leaves the variable unchanged.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d >= -32768 && d <= 32767) **n = qint16(d);
  }
}

template <size_t N>
void loadFirstRow(const QString& sql, const SettingColumn (&columns)[N]) {
  ado::Recordset rs;
  // A table that cannot be opened leaves its variables at whatever the earlier clear left.
  try {
    rs.Open(sql, Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
  } catch (const ado::Error&) {
    return;
  }
  if (rs.Eof()) return;
  for (const SettingColumn& c : columns) {
    // Each column is tried separately, so one failing conversion does not stop the columns after
    // it.
    try {
      assign(c, rs);
    } catch (const ado::Error&) {
    }
  }
}

}  // namespace

// Calls the given member function on the settings object; it is false while Settings is null.
bool SettingOn(bool (core::clsSettings::*flag)() const) { return Settings && (Settings.get()->*flag)(); }

void LoadSettings() {
  // Both tables are cleared before either is read. A table that fails to open therefore leaves its
  // flags false or zero rather than keeping values from an earlier load.
  for (const SettingColumn& c : kHospitalColumns) clear(c);
  for (const SettingColumn& c : kNursingColumns) clear(c);
  loadFirstRow(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"), kHospitalColumns);
  loadFirstRow(QStringLiteral("Select * from STATION..tbNursing_Settings"), kNursingColumns);
  // The settings object is made only once and is reloaded in place on later calls.
  if (!Settings) Settings = std::make_shared<core::clsSettings>();
  try {
    Settings->LoadParameters();
  } catch (const ado::Error&) {
    // The flags already set stay; LoadSettings reports nothing.
  }
}

// With no row, ServerDateTime keeps its old value. A failing open reaches the caller.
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
  // Null or invalid gives a single space, not an empty string, so a caller testing for emptiness
  // sees text.
  if (value.isNull() || !value.isValid()) return QStringLiteral(" ");
  return value.toString();
}

void UnloadAllForms() { forms::UnloadAllForms(); }

void SetProgressRange(QProgressBar* bar, qint16 first, qint16 last) {
  // A null bar, or last of 0, leaves the bar as it is. The maximum is the inclusive count from
  // first to last: first 5 and last 10 gives 6.
  if (!bar || last == 0) return;
  bar->setMinimum(0);
  bar->setMaximum(last - first + 1);
}

// Empty text is true. Only ASCII 0 to 9 pass, so a sign, a point or a blank makes it false.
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
  // ChangedMeanwhile is tested first, so it is shown without the request to notify the IT
  // department.
  if (const auto* change = dynamic_cast<const core::ChangedMeanwhile*>(&error)) {
    // Not a fault: what another workstation did, said as it is.
    core::TellChangedMeanwhile(*change);
  } else if (const auto* e = dynamic_cast<const ado::Error*>(&error)) {
    // An ado::Error shows its Description rather than what().
    ShowErrorMessage(e->Description());
  } else {
    // The platform's errors carry their text as UTF-8.
    ShowErrorMessage(QString::fromUtf8(error.what()));
  }
}

void ClearCurrentPatient() { currentPatient = {}; }

// Each group is assigned its default-constructed value.
void Reset() {
  sharedComponents = {};
  // A component's connection may have been published for the others to find.
  components::WithdrawConnections();
  // The connections are withdrawn only after the components are released.
  stationIdentity = {};
  loadedSettings = {};
  currentPatient = {};
  chartContext = {};
  orderEntry = {};
  dialogResults = {};
  chargeDischarge = {};
}

namespace {
ado::Parameter creditMemoText(const ado::Command& cmd, const char* name, const QString& value, long size) {
  // The value is cut to the parameter's declared length: a 12-character reference sends its first
  // 10.
  return cmd.CreateParameter(QString::fromLatin1(name), ado::adVarChar, ado::adParamInput, size, value.left(size));
}
}  // namespace

// Runs the procedure with three 10-character text parameters; a failure reaches the caller.
void Pharma_EraseCM(const QString& ID, const QString& IDNum, const QString& RefNum) {
  ado::Command cmd;
  cmd.ActiveConnection = ConnPtr();
  cmd.CommandText = QStringLiteral("Inventory.dbo.Pharma_EraseCM");
  cmd.CommandType = ado::adCmdStoredProc;
  cmd.Append(creditMemoText(cmd, "@strID", ID, 10));
  cmd.Append(creditMemoText(cmd, "@strIdNum", IDNum, 10));
  cmd.Append(creditMemoText(cmd, "@strRefNum", RefNum, 10));
  cmd.Execute();
}

bool CreditMemoExists(const QString& CreditMemoNum) {
  ado::Recordset rs;
  // A client-side cursor makes RecordCount the actual number of rows, so exists is true for one or
  // more matching lines.
  rs.CursorLocation = ado::adUseClient;
  rs.Open(QStringLiteral("Select IdNum from INVENTORY..tbInvStockCard Where CreditMemoNum = ") +
              ado::Quote(CreditMemoNum.trimmed()),
          ConnPtr(), ado::adOpenDynamic, ado::adLockReadOnly);
  const bool exists = rs.RecordCount() > 0;
  rs.Close();
  return exists;
}

void Pharma_AppendCM(const QString& UserID, const QString& RefNum, const QString& Description, double Quantity,
                     double Amount, const QString& ChargeSlip, int QtyIssued, const QString& IDNum) {
  ado::Command cmd;
  cmd.ActiveConnection = ConnPtr();
  cmd.CommandText = QStringLiteral("Inventory.dbo.Pharma_AppendCM");
  cmd.CommandType = ado::adCmdStoredProc;
  cmd.Append(creditMemoText(cmd, "@strUserID", UserID, 10));
  cmd.Append(creditMemoText(cmd, "@strRefNum", RefNum, 10));
  cmd.Append(creditMemoText(cmd, "@strDescription", Description, 90));
  // Quantity is sent as a double and Amount as currency. The parameters are appended in the order
  // the procedure is called with.
  cmd.Append(cmd.CreateParameter(QStringLiteral("@intQuantity"), ado::adDouble, ado::adParamInput, 0, Quantity));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@monQuantity"), ado::adCurrency, ado::adParamInput, 0, Amount));
  cmd.Append(creditMemoText(cmd, "@strChargeSlip", ChargeSlip, 10));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@intQtyIssued"), ado::adInteger, ado::adParamInput, 0, QtyIssued));
  cmd.Append(creditMemoText(cmd, "@strIdNum", IDNum, 10));
  cmd.Execute();
}

}  // namespace modGlobals

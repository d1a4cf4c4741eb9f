/*
 * Answers the nursing windows' questions about a patient's account from the server: whether it is
 * billed, whether it has a discharge notice, whether a department has cleared it, the OkeyRR and
 * PatientsMed flags, senior citizen status, the executive package, the guarantors and the
 * outpatient rate type. Most lookups run one read-only query through Query, which closes its
 * record set when it goes out of scope, and give false or empty when no row comes back.
 * GetPatientTags also stores the transplant and dialysis ids and statuses in modGlobals, and
 * UpdateOtherInfo sends those ids back to the server.
 */
#include "core/lookups_account.h"

#include "components/patientsearch.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/forms/msgbox.h"

namespace core {

namespace {

// A read-only record set of the program's connection, closed when it goes.
struct Query {
  // The forward-only default is enough for the single pass each lookup makes.
  explicit Query(const QString& sql, ado::CursorTypeEnum cursor = ado::adOpenForwardOnly) {
    rs.Open(sql, modGlobals::Conn(), cursor, ado::adLockReadOnly);
  }
  ~Query() {
    // The state check keeps a set that never opened from being closed.
    if (rs.State() == ado::adStateOpen) rs.Close();
  }
  bool any() const { return !rs.Eof(); }
  QVariant field(const QString& name) const { return rs.value(name); }
  ado::Recordset rs;
};

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A date field that holds a date: not Null, not empty, not the server's zero date (1/1/1900).
bool holdsDate(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return false;
  // Any date in 1900 or earlier counts as no date, so the server's 1/1/1900 reads as empty.
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().isValid() && v.toDateTime().date().year() > 1900;
  if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() && v.toDate().year() > 1900;
  // Any other type, such as text, counts as a date when it is not blank.
  return !v.toString().trimmed().isEmpty();
}

}  // namespace

PatientSearchComponent& SharedPatientSearch() {
  // The component is created on first use and kept in modGlobals, so every later caller shares it
  // and its connection.
  if (!modGlobals::PatientSearch) {
    auto search = std::make_shared<PatientSearchComponent>();
    search->InitConnection(modGlobals::ConnPtr(), modGlobals::MTSServerName);
    modGlobals::PatientSearch = search;
  }
  return *modGlobals::PatientSearch;
}

bool CheckAccountClosed() {
  PatientSearchComponent& search = SharedPatientSearch();
  bool closed = false;
  // Any patient type other than "I", empty included, is checked as an outpatient.
  if (modGlobals::PatientType != QLatin1String("I")) {
    search.PatientClass.clsOutPatient.Refresh();
    closed = search.PatientClass.clsOutPatient.IsBilled();
  } else {
    search.Admission.Refresh();
    closed = search.Admission.IsBilled();
  }
  if (closed) {
    forms::MsgBox(QStringLiteral("The patient's account has already been closed. ") + QStringLiteral("\n\n") +
                      QStringLiteral("If you have transactions to make, please notify the Billing staff") +
                      QStringLiteral(" immediately for further instructions."),
                  forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Notification"));
  }
  return closed;
}

bool CheckDischargeNotice(const QString& IDNum) {
  // Only a notice with status F or P counts. A notice with any other status is treated as none.
  Query q(QStringLiteral("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ") +
          ado::Quote(IDNum.trimmed()) + QStringLiteral(" AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') "));
  return q.any();
}

bool CheckClearedDepartment(const QString& IDNum, const QString& DeptCode) {
  Query q(
      ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"), {IDNum.trimmed(), DeptCode.trimmed()}),
      ado::adOpenDynamic);
  // No row, or a ClearDate that is null, blank or in 1900 or earlier, means the department has not
  // cleared the patient.
  if (!q.any()) return false;
  return holdsDate(q.field(QStringLiteral("ClearDate")));
}

bool GetOKeyRR(const QString& IDNum) {
  Query q(QStringLiteral("Select Isnull(OkeyRR,0) as OKeyRR from Patient_data..tbPatient2 where IDNum =") +
          ado::Quote(IDNum.trimmed()));
  if (!q.any()) return false;
  // The result is the inverse of OkeyRR: a null OkeyRR reads as 0 and gives true, while a missing
  // patient row gives false.
  return !ado::ToBool(q.field(QStringLiteral("okeyRR")));
}

bool GetPatientsMed(const QString& IDNum) {
  Query q(QStringLiteral("Select Isnull(PatientsMed,0) as PatientsMed from Patient_data..tbPatient2 where IDNum =") +
          ado::Quote(IDNum.trimmed()));
  if (!q.any()) return false;
  // Isnull turns a null PatientsMed into 0, which gives false, as does a missing row.
  return ado::ToBool(q.field(QStringLiteral("PatientsMed")));
}

bool IsSeniorCitizen(const QString& IDNum) {
  Query q(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Check_Patient_IsSeniorCitizen"), {IDNum.trimmed()}));
  // Any row from the procedure means yes. Its columns are never read.
  return q.any();
}

QString GetPatientRecord(const QString& IDNum, const QString& PatientClass) {
  // Only class "I" reads the inpatient table. Any other class, empty included, reads tbOutPatient.
  const QString table = PatientClass.trimmed() == QLatin1String("I") ? QStringLiteral("Patient_data..tbPatient2")
                                                                     : QStringLiteral("Patient_data..tbOutPatient");
  Query q(QStringLiteral("Select A.*,Isnull(B.Package,'') AS Package from ") + table +
          QStringLiteral(" A Left Outer Join Build_file..tbCoADmPackage B On A.PackageID = B.PackageID "
                         "Where A.IDnum =") +
          ado::Quote(IDNum.trimmed()));
  // A missing patient row and an empty package both give an empty result.
  if (!q.any()) return QString();
  return textOf(q.field(QStringLiteral("Package")));
}

bool GetPatientTags(const QString& admissionNumber, QString& caption) {
  QString transplant, dialysis, executive;
  bool vip = false;
  {
    Query q(
        QStringLiteral("select isnull(A.transplantID,'0') as transplantID,isnull(A.dialysisID,'0') as dialysisID, ") +
        QStringLiteral(" isnull(B.Description,'') As Package, IsNull(A.VIP,0) As VIP  ") +
        QStringLiteral(" from PATIENT_DATA..tbPatient2 A ") +
        QStringLiteral(" LEFT OUTER JOIN build_file..tbExecPackageCode B On A.PackageId = B.PackageID ") +
        QStringLiteral(" Where A.idnum = ") + ado::Quote(admissionNumber));
    // When there is no admission row, nothing is stored in modGlobals and caption is left as it
    // was passed in.
    if (!q.any()) return false;
    transplant = textOf(q.field(QStringLiteral("transplantID")));
    dialysis = textOf(q.field(QStringLiteral("dialysisID")));
    executive = textOf(q.field(QStringLiteral("Package")));
    vip = ado::ToBool(q.field(QStringLiteral("VIP")));
  }
  // The ids are stored before the statuses are worked out, so UpdateOtherInfo sends the values
  // read here.
  modGlobals::TransplantID = transplant;
  modGlobals::DialysisID = dialysis;

  // caption is replaced only when a package is found. Otherwise the caller's text stays and the
  // notes are appended to it.
  if (!executive.trimmed().isEmpty()) caption = QStringLiteral(" Executive Package Type : ") + executive.trimmed();
  if (vip)
    caption = caption.trimmed() + QString(10, QLatin1Char(' ')) + QStringLiteral("( Patient is Tag As VIP PATIENT )");
  if (IsSeniorCitizen(admissionNumber)) caption = caption.trimmed() + QStringLiteral(" ( Patient is Senior Citizen )");

  const bool outPatient = IsOutPatientNumber(admissionNumber);
  // The record table is chosen by the form of the number, not by PatientType.
  const QString package = GetPatientRecord(admissionNumber, outPatient ? QStringLiteral("O") : QStringLiteral("I"));
  caption = caption.trimmed();
  // The package from the record is appended straight after the trimmed caption, without a
  // separating blank.
  if (!package.trimmed().isEmpty()) caption += QStringLiteral("Executive Package Type : ") + package;

  const QString t = modGlobals::TransplantID.trimmed();
  // An id other than "0" or "1" leaves TransplantStatus at whatever it held before.
  if (t == QLatin1String("0"))
    modGlobals::TransplantStatus = QStringLiteral("Non_Transplant");
  else if (t == QLatin1String("1"))
    modGlobals::TransplantStatus = QStringLiteral("Transplant");
  const QString d = modGlobals::DialysisID.trimmed();
  // An id other than "0", "1" or "2" leaves DialysisStatus unchanged.
  if (d == QLatin1String("0"))
    modGlobals::DialysisStatus = QStringLiteral("None");
  else if (d == QLatin1String("1"))
    modGlobals::DialysisStatus = QStringLiteral("Pre-Dialysis");
  else if (d == QLatin1String("2"))
    modGlobals::DialysisStatus = QStringLiteral("Post-Dialysis");
  return true;
}

void UpdateOtherInfo(const QString& admissionNumber) {
  // Sends the ids modGlobals holds, as GetPatientTags last set them. The fourth argument is always
  // "I".
  modGlobals::Conn().Execute(
      ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"),
                    {admissionNumber, modGlobals::TransplantID, modGlobals::DialysisID, QStringLiteral("I")}));
}

QString GetPatientAccount(const QString& IDNum) {
  QString result;
  // Each guarantor is read on its own: a failure of one leaves what the other gave.
  auto read = [&IDNum](const QString& selectText, const QString& joinText, QString* hosp, QString* account,
                       QString* company) {
    try {
      ado::Recordset rs;
      rs.CursorLocation = ado::adUseClient;
      rs.Open(selectText + QStringLiteral(" From PATIENT_DATA..tbpatient P ") + joinText +
                  QStringLiteral(" Where Idnum = ") + ado::Quote(IDNum),
              modGlobals::Conn(), ado::adOpenDynamic, ado::adLockOptimistic);
      const bool found = !rs.Eof();
      if (found) {
        *hosp = textOf(rs.value(QStringLiteral("HospNum")));
        *account = textOf(rs.value(QStringLiteral("AccountNum")));
        *company = textOf(rs.value(QStringLiteral("CompanyName")));
      }
      rs.Close();
      return found;
    } catch (const std::exception&) {
      return false;
    }
  };
  QString hosp, account, company;
  // For the first guarantor, an account number equal to the hospital number reads as "PERSONAL".
  // Otherwise the company name is used, which is empty when no company matches.
  if (read(QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, "
                          "ISNULL(C.COMPANY,'') as CompanyName "),
           QStringLiteral(" LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM "), &hosp,
           &account, &company))
    result = account == hosp ? QStringLiteral("PERSONAL") : company;
  if (read(QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNumII,'') as AccountNum, "
                          "ISNULL(C.COMPANY,'') as CompanyName "),
           QStringLiteral(" LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUMII "), &hosp,
           &account, &company)) {
    // The second guarantor is added after a slash: "PERSONAL" when its account equals the hospital
    // number, the company when an account is set, and nothing otherwise. Example: ACME first and a
    // personal second gives "ACME/PERSONAL".
    if (account == hosp)
      result += QStringLiteral("/") + QStringLiteral("PERSONAL");
    else if (!account.trimmed().isEmpty())
      result += QStringLiteral("/") + company;
  }
  return result;
}

QString GetOPDClassification(const QString& IDNum) {
  Query q(ado::ProcCall(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), {IDNum.trimmed()}));
  // The result is the RateType of the first row. No row gives empty.
  if (!q.any()) return QString();
  return textOf(q.field(QStringLiteral("RateType")));
}

}  // namespace core

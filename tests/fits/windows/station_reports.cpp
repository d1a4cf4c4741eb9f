// Every report in Reports/ the station prints (its lists and census, the
// income reports, ledgers, slips, request forms and memos, the chart's sheets
// and the departments' result forms), in the viewer, with the longest values
// the station draws today in the fields that hold them, so that a field
// printed shortened (or run into its neighbour on a line) fails the text-fits
// check:
//   - names of 45 characters (patients, doctors, the nurses who post);
//   - admission numbers as the windows' headers hold them, ten digits and the
//     out-patient's letter;
//   - reference and slip numbers of ten characters: the request, direct-charge
//     and return numbers are a two-letter prefix and eight digits
//     (server/topics/request_save.cpp), longer than a charge slip's "C", six
//     digits and "R" (tbRRChargeSlip) or a credit memo's "CM" and six;
//   - amounts of 9,999,999.99 (and so totals of up to ten of them).
// Each report runs its own data on the demo station first; its first ten rows
// (or one row, where it gives none) then take those values, and the report is
// shown with them as the program shows it.
#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

#include "core/modGlobals.h"
#include "core/report.h"
#include "fits/fits.h"
#include "platform/report/report.h"

namespace station_reports_fits {
namespace {

const QString kName = QStringLiteral("MANGUBAT-MONTEMAYOR, MARIA WILHELMINA MAGDAWA");
const QString kLastName = QStringLiteral("MANGUBAT-MONTEMAYOR");
const QString kFirstName = QStringLiteral("MARIA WILHELMINA");
const QString kMiddleName = QStringLiteral("MAGDAWA");
const QString kAdmission = QStringLiteral("9000000000B");
const QString kReference = QStringLiteral("DC99999999");
constexpr double kAmount = 9999999.99;

// The fields and parameters that hold the longest values, by name (case ignored).
const char* const kNames[] = {
    "PatientName", "Patient",        "Doctor",       "DoctorName",     "AttendingDoctor", "AttendingPhysician",
    "PostedBy",    "PostedByLine",   "RequestedBy",  "ReceivedBy",     "EncodedBy",       "DispensedBy",
    "AssessedBy",  "AssessedByLine", "DischargedBy", "DischargeNurse", "StatusBy",        "EntryUser",
    "ExitUser",    "EnteredBy",      "GivenBy",      "PreparedBy",     "AdmittingDoctor"};
const char* const kAdmissions[] = {"IDNum", "AdmissionNo", "AdmNum", "IDNumber", "AdmNo"};
const char* const kReferences[] = {"RefNum",     "ChargeSlip", "ReferenceNum", "RequestNum",   "TransNum",
                                   "CreditMemo", "SlipNo",     "AssessNum",    "CreditMemoNum"};
const char* const kAmounts[] = {"Amount",          "Charges",       "Credits",     "Net",         "Debit",
                                "Credit",          "Balance",       "RoomCharges", "RoomRate",    "TotalAmount",
                                "DepartmentTotal", "GrandTotal",    "BalanceDue",  "TotalPosted", "TotalReturned",
                                "TotalDiscount",   "TotalAdjusted", "UnitPrice"};

template <size_t N>
bool named(const char* const (&names)[N], const QString& name) {
  for (const char* n : names)
    if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The longest value of the field `name`, of the kind `like` is (text or
// number); none for another field, nor for a number that no amount is (a
// note's running number).
std::optional<QVariant> Longest(const QString& name, const QVariant& like) {
  const bool text = like.isNull() || like.typeId() == QMetaType::QString;
  if (named(kAmounts, name)) {
    if (text && !like.isNull()) return QStringLiteral("9,999,999.99");
    return kAmount;
  }
  if (!text) return std::nullopt;
  if (named(kNames, name)) return kName;
  if (name.compare(QLatin1String("LastName"), Qt::CaseInsensitive) == 0) return kLastName;
  if (name.compare(QLatin1String("FirstName"), Qt::CaseInsensitive) == 0) return kFirstName;
  if (name.compare(QLatin1String("MiddleName"), Qt::CaseInsensitive) == 0) return kMiddleName;
  if (named(kAdmissions, name)) return kAdmission;
  if (named(kReferences, name)) return kReference;
  return std::nullopt;
}

// What the windows give the other texts beside them, at their longest, so
// that a long name or number is seen beside them on its line.
const std::pair<const char*, const char*> kBeside[] = {
    {"TransDate", "12/31/2026 12:59:59 PM"},
    {"PrintDate", "12/31/2026 12:59:59 PM"},
    {"AssessDate", "12/31/2026 12:59:59 PM"},
    {"AgeSex", "100 / F"},
    {"Membership", "MEMBER - EMPLOYED"},
    {"Guarantor", "PACIFIC HEALTH CARE (HMO)/PERSONAL"},
    {"RoomID", "ER/OPD"},
    {"Room", "ER/OPD"},
    {"ADMType", "OUT-PATIENT"},
    {"CopyLabel", "REPRINTED COPY"},
    {"HospNum", "100001"},
    {"Age", "100"},
    {"Sex", "F"},
    {"PatientType", "OUT-PATIENT"},
};

// The first ten rows of a block as it gave them (one empty row when none),
// their fields of the longest kinds set to the longest values.
ado::ResultSetPtr Stretched(const ado::ResultSetPtr& rows) {
  constexpr int kRows = 10;
  auto out = std::make_shared<ado::ResultSet>(rows ? *rows : ado::ResultSet{});
  if (out->rowCount > kRows) {
    out->rowCount = kRows;
    out->cells.resize(kRows * out->columnCount());
  }
  if (out->rowCount == 0) {
    out->rowCount = 1;
    out->cells = QVector<QVariant>(out->columnCount());
  }
  for (int r = 0; r < out->rowCount; ++r)
    for (int c = 0; c < out->columnCount(); ++c)
      if (const auto value = Longest(out->names[c], out->at(r, c))) out->at(r, c) = *value;
  return out;
}

void StretchData(report::Report& r) {
  for (const QString& block : r.tables()) r.setData(block, Stretched(r.data(block)));
  for (const QString& sub : r.subreportNames()) StretchData(r.OpenSubreport(sub));
}

void StretchParameters(report::Report& r) {
  for (const auto& [name, text] : kBeside)
    for (const report::ParameterField& f : r.ParameterFields())
      if (f.type == report::ParameterType::Text && f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        r.setParameter(f.name, QString::fromLatin1(text));
  for (const report::ParameterField& f : r.ParameterFields())
    if (f.type != report::ParameterType::Date && f.type != report::ParameterType::DateTime)
      if (const auto value = Longest(f.name, f.type == report::ParameterType::Number ? QVariant(0.0) : QVariant()))
        r.setParameter(f.name, *value);
  for (const QString& sub : r.subreportNames()) StretchParameters(r.OpenSubreport(sub));
}

// What the data of a report is read with: dates around the demo station's
// weeks, the recovery room, the demo in-patient with postings; `more` for a
// report's own.
void ReadWith(fits::Session& session, report::Report& r,
              const std::function<void(fits::Session&, report::Report&)>& more) {
  const QDate today = QDate::currentDate();
  for (const report::ParameterField& f : r.ParameterFields()) {
    const QString& n = f.name;
    if (f.type == report::ParameterType::Date || f.type == report::ParameterType::DateTime) {
      const bool end = n.contains(QLatin1String("To"), Qt::CaseSensitive);
      r.setParameter(n, end ? QVariant(today.addDays(1)) : QVariant(today.addDays(-70)));
    } else if (f.type == report::ParameterType::Flag) {
      r.setParameter(n, true);
    } else if (n.compare(QLatin1String("StationCode"), Qt::CaseInsensitive) == 0) {
      r.setParameter(n, QStringLiteral("RR"));
    } else if (n.compare(QLatin1String("StationName"), Qt::CaseInsensitive) == 0 ||
               n.compare(QLatin1String("Station"), Qt::CaseInsensitive) == 0) {
      r.setParameter(n, QStringLiteral("RECOVERY ROOM"));
    } else if (n.compare(QLatin1String("HospitalName"), Qt::CaseInsensitive) == 0) {
      r.setParameter(n, modGlobals::HospitalName);
    } else if (n.compare(QLatin1String("HospitalAddress"), Qt::CaseInsensitive) == 0) {
      r.setParameter(n, modGlobals::HospitalAddress);
    } else if (named(kAdmissions, n) || n.compare(QLatin1String("LedgerIDNum"), Qt::CaseInsensitive) == 0) {
      r.setParameter(n, QStringLiteral("900101"));
    }
  }
  if (more) more(session, r);
}

struct StationReport {
  const char* name;  // for the failure messages
  const char* file;  // under the program folder
  std::function<void(fits::Session&, report::Report&)> more = {};
};

QWidget* View(fits::Session& session, const StationReport& s) {
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QLatin1Char('/') + QLatin1String(s.file), {});
  report::Report& r = *modGlobals::CurrentReport;
  ReadWith(session, r, s.more);
  r.run(modGlobals::Conn());
  StretchData(r);
  StretchParameters(r);
  modGlobals::ShowReport(false, QLatin1String(s.name), false, false);
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}

const StationReport kReports[] = {
    {"report_Census", "Reports/CensusByStation_WJD.rpt"},
    {"report_Discharges", "Reports/NurseDischargeReport.rpt"},
    {"report_DischargeNotices", "Reports/PatientDischargeNoticeStatus.RPT"},
    {"report_IncomeDetailed", "Reports/Nurse_Station_Income_Detailed.RPT"},
    {"report_IncomeSummary", "Reports/Nurse_Station_Income_Summary.RPT"},
    {"report_Ledger", "Reports/Patient_Ledger.RPT"},
    {"report_StatementOfAccount", "Reports/StatementOfAccountPatientsLedgerByDepartment.RPT"},
    {"report_ChargeSlip", "Reports/Charge_Slip_New.RPT"},
    {"report_ChargeSlipBlankForm", "Reports/Charge_Slip_BlankForm.RPT"},
    {"report_AssessmentSlip", "Reports/Assessment_Slip_BlankForm.rpt"},
    {"report_AdjustmentSlip", "AdjustSlip_2.rpt"},
    {"report_CreditMemo", "Reports/CMSlip.rpt"},
    {"report_LabRequestForm", "Reports/LabRequestForm.RPT",
     [](fits::Session& session, report::Report& r) {
       r.setParameter(QStringLiteral("UserID"),
                      session.Text(QStringLiteral("SELECT UserID FROM LABORATORY..tbLabRequestForm LIMIT 1")));
     }},
    {"report_PharmacyRequestForm", "Reports/PHCSRequest.RPT",
     [](fits::Session& session, report::Report& r) {
       r.setParameter(QStringLiteral("TransNum"),
                      session.Text(QStringLiteral("SELECT TransNum FROM STATION..tbNurseCommunicationFile WHERE "
                                                  "RevenueID = 'PH' AND ifnull(TransNum, '') <> '' LIMIT 1")));
     }},
    {"report_Audit", "Reports/Audit_report.RPT"},
    {"report_Monthly", "Reports/Monthly_Report.RPT"},
    {"report_StayLogbook", "Reports/RRStayLogbook.RPT"},
    {"report_DietList", "Reports/Diet_List.Rpt"},
    {"report_RequestOrders", "Reports/List_of_RequestOrders.Rpt"},
    {"report_PendingRequests", "Reports/List_Of_All_PendingRequest_ByAll_Station.Rpt"},
    {"report_ProcessedRequestsAll", "Reports/List_Of_Proccess_Request_AllPatient.rpt"},
    {"report_ProcessedRequests", "Reports/List_Of_Proccess_Request_New.rpt"},
    {"report_PostedMedicines", "Reports/Posted Medicines.RPT"},
    {"report_PostedSupplies", "Reports/Posted Supplies.RPT"},
    {"report_PostedByIndividual", "Reports/PostedByIndividual.rpt"},
    {"report_DrugProfile", "Reports/DrugProfile.rpt"},
    {"report_MedicationSheet", "Reports/Medication_Sheet.rpt"},
    {"report_VitalSigns", "Reports/Vital Signs.rpt"},
    {"report_NursesNotes", "Reports/NursesNotes.rpt"},
    {"report_ClinicalSummary", "Reports/Clinical_Summary.RPT"},
    {"report_LabResult", "Reports/LabResult.rpt"},
    {"report_LaboratoryResultInTabularFormatGraph", "Reports/LaboratoryResult_InTabularFormat_Graph.rpt"},
    {"report_RadioResult", "Reports/RadioResult.Rpt"},
    {"report_ABGResult", "Reports/ABGResult.Rpt"},
    {"report_AbdominalAorta2", "Reports/AbdominalAorta2.rpt"},
    {"report_ArterialLower", "Reports/ArterialLower.rpt"},
    {"report_ArterialLower2", "Reports/ArterialLower2.rpt"},
    {"report_ArterialUpper", "Reports/ArterialUpper.rpt"},
    {"report_ArterialUpper2", "Reports/ArterialUpper2.rpt"},
    {"report_Carotid", "Reports/Carotid.rpt"},
    {"report_Carotid2", "Reports/Carotid2.rpt"},
    {"report_EEGReport", "Reports/EEGReport.Rpt"},
    {"report_EMGNCVReport", "Reports/EMG-NCVReport.Rpt"},
    {"report_Exam2DEchoAdult", "Reports/Exam_2DEcho_Adult.rpt"},
    {"report_ExamHemodynamic", "Reports/Exam_Hemodynamic.rpt"},
    {"report_RenalArtery", "Reports/RenalArtery.rpt"},
    {"report_RenalArtery1", "Reports/RenalArtery1.rpt"},
    {"report_ResultECG", "Reports/ResultECG.rpt"},
    {"report_Transcranial", "Reports/Transcranial.rpt"},
    {"report_VenousLower", "Reports/VenousLower.rpt"},
    {"report_VenousUpper", "Reports/VenousUpper.rpt"},
};

[[maybe_unused]] const bool kRegistered = [] {
  for (const StationReport& s : kReports)
    fits::Registration(
        s.name, [&s](fits::Session& session) { return View(session, s); }, fits::Shows::Content);
  return true;
}();

}  // namespace
}  // namespace station_reports_fits

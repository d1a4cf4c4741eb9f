// Every form and report the station prints, on a station whose rows hold the
// longest names, numbers and figures the station can hold: no name, reference
// number, remark or figure prints cut. A text runs on to a second line of its
// row; a figure or a number stands in a column wide enough for it.
//
// The longest values, held by every row of the tables the reports read:
//   - names of 45 characters, of patients, nurses and doctors;
//   - the longest names of the demo catalogues: exams, medicines, supplies,
//     specimens and dosages ("ACTIVATED PARTIAL THROMBOPLASTIN TIME",
//     "DISPOSABLE SYRINGE 3 CC WITH NEEDLE G23");
//   - request numbers of ten characters, as the server makes them ("NR" and
//     eight digits) and as the demo holds them ("PHDEMO0001");
//   - remarks as long as the remarks dialog takes them (100 characters), and
//     the pharmacy grid's (30);
//   - quantities of 99,999 and amounts of 99,999,999.99, of either sign: the
//     most every quantity and amount cell takes (charges::kMostQuantity and
//     kMostAmount: Post Charges, the assessments, the receivables, the
//     transcription's requests; the returns window's box takes five digits,
//     the pharmacy grid's three), on the print lines of the slips and memos
//     and on the demo patient's bill; a slip of ten such lines totals
//     999,999,999.90.
// Each report is opened as the window that prints it opens it, with the
// longest texts the windows give its other parameters, and is checked from
// its layout (cutTexts): no text shortened, none running into another.
//
// To look at them: RRS_REPORT_PDF_DIR=<folder> <build>/tests/core/core_tests
// --gtest_filter='PrintedWhole*' writes each report as a PDF there
// (pdftoppm -png -r 60 <file>.pdf <prefix>).

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <functional>

#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/report/report.h"
#include "support/windows.h"

using testsupport::LoggedInTest;
namespace g = modGlobals;

namespace printedwhole {
namespace {

const QString kLastName = QStringLiteral("MANGUBAT-MONTEMAYOR");
const QString kFirstName = QStringLiteral("MARIA WILHELMINA");
const QString kMiddleName = QStringLiteral("MAGDAWA");
const QString kName = kLastName + QStringLiteral(", ") + kFirstName + QLatin1Char(' ') + kMiddleName;
const QString kRemarks = QStringLiteral(
    "FOR POST-OP PAIN, GIVE WHEN THE PAIN SCORE IS ABOVE 4; HOLD IF THE RESPIRATORY RATE IS BELOW 12 A MINUTE");
const QString kGridRemarks = QStringLiteral("FOR POST-OP PAIN, AFTER MEALS.");
constexpr double kQuantity = 99999;
constexpr double kAmount = 99999999.99;
// The admission most of the station's demo rows belong to, and the one whose
// requests carry the demo's widest request numbers (PHDEMO0001).
const char* const kAdmission = "900101";
const char* const kRequestsPatient = "900105";

// What the windows give a report's other text parameters, at their longest.
const std::pair<const char*, const char*> kBeside[] = {
    {"TransDate", "12/31/2026 12:59:59 PM"},
    {"PrintDate", "12/31/2026 12:59:59 PM"},
    {"AssessDate", "12/31/2026 12:59:59 PM"},
    {"DateAdmitted", "12/31/2026 12:59:59 PM"},
    {"DateDischarged", "12/31/2026 12:59:59 PM"},
    {"AdmissionDate", "12/31/2026 12:59:59 PM"},
    {"DischargeDate", "12/31/2026 12:59:59 PM"},
    {"AgeSex", "100 / F"},
    {"Age", "100"},
    {"Sex", "F"},
    {"Membership", "MEMBER - EMPLOYED"},
    {"Guarantor", "PACIFIC HEALTH CARE (HMO)/PERSONAL"},
    {"Account", "PACIFIC HEALTH CARE (HMO)/PERSONAL"},
    {"RoomID", "ER/OPD"},
    {"Room", "ER/OPD"},
    {"Accommodation", "PRIVATE"},
    {"ADMType", "OUT-PATIENT"},
    {"PatientType", "OUT-PATIENT"},
    {"CopyLabel", "REPRINTED COPY"},
    {"StatMark", "ROUTINE"},
    {"UserID", "1001"},
    {"ReferenceNum", "DC00000001"},
    {"TransplantStatus", "Non_Transplant"},
    {"DialysisStatus", "Post-Dialysis"},
    {"PhoneNum", "(02) 555-0100 LOCAL 1234"},
    {"HospNum", "900001"},
    {"Section", "HEMATOLOGY"},
};

// The parameters that name a person.
const char* const kPersons[] = {"PatientName", "Patient",     "Doctor",       "DoctorName",    "RequestedBy",
                                "ReceivedBy",  "EncodedBy",   "DispensedBy",  "AssessedBy",    "PostedBy",
                                "PreparedBy",  "AccountName", "PostedByLine", "AssessedByLine"};

bool named(const QString& name, const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; }

struct Printed {
  const char* what;                 // for the failure messages
  const char* file;                 // under the program folder
  const char* admission = nullptr;  // the admission it prints (its parameters that name one)
  // One more parameter that picks its rows (a slip's number, ...), and its
  // value, stating the rows it picks where the station holds none.
  const char* pick = nullptr;
  std::function<QVariant(class PrintedWholeTest&)> value = {};
};

class PrintedWholeTest : public LoggedInTest {
 public:
  void SetUp() override {
    LoggedInTest::SetUp();
    g::SetProgramFolder(testsupport::SourceDir());
    g::CurrentReport.reset();
  }
  void TearDown() override {
    g::CurrentReport.reset();
    g::SetProgramFolder(QString());
    LoggedInTest::TearDown();
  }

  QVariant first(const QString& select, const QVariantList& values = {}) {
    auto rs = conn->Execute(select, values);
    return rs->Eof() ? QVariant() : rs->Fields(0);
  }
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // The longest text of the first column over the rows a statement selects.
  QString longest(const QString& select) {
    QString out;
    for (auto rs = conn->Execute(select); !rs->Eof(); rs->MoveNext()) {
      const QString v = rs->Fields(0).toString().trimmed();
      if (v.size() > out.size()) out = v;
    }
    return out;
  }

  // Every row of the tables the reports read holds the longest value of its kind.
  void holdTheLongest() {
    for (const char* table : {"PATIENT_DATA..tbMaster", "STATION..tbNurseUsers", "BUILD_FILE..tbCoDoctor"})
      exec(QStringLiteral("UPDATE %1 SET LastName = ?, FirstName = ?, MiddleName = ?").arg(QLatin1String(table)),
           {kLastName, kFirstName, kMiddleName});

    // Every exam, medicine, supply, specimen and section under the longest name of its catalogue.
    QHash<QString, QString> names;  // by department
    for (const auto& [dept, catalogue] :
         {std::pair{"LB", "BUILD_FILE..tbCoLabExam"}, std::pair{"XR", "BUILD_FILE..tbCoXrayExam"},
          std::pair{"US", "BUILD_FILE..tbCoUltraExam"}}) {
      const QString name = longest(QStringLiteral("SELECT Description FROM %1").arg(QLatin1String(catalogue)));
      exec(QStringLiteral("UPDATE %1 SET Description = ?").arg(QLatin1String(catalogue)), {name});
      names.insert(QLatin1String(dept), name);
    }
    for (const auto& [dept, type] : {std::pair{"PH", "M"}, std::pair{"CS", "S"}}) {
      auto rs = conn->Execute(QStringLiteral("SELECT DrugName, Description FROM INVENTORY..tbInvMaster "
                                             "WHERE ItemType = ? ORDER BY length(ifnull(DrugName, '') || ' ' || "
                                             "ifnull(Description, '')) DESC"),
                              {QLatin1String(type)});
      exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET DrugName = ?, Description = ? WHERE ItemType = ?"),
           {rs->Fields(0), rs->Fields(1), QLatin1String(type)});
      names.insert(QLatin1String(dept), rs->Fields(0).toString() + QLatin1Char(' ') + rs->Fields(1).toString());
    }
    QString anyName;
    for (const QString& name : names)
      if (name.size() > anyName.size()) anyName = name;
    exec(QStringLiteral("UPDATE BUILD_FILE..tbCoSpecimen SET Description = ?"),
         {longest(QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoSpecimen"))});
    exec(QStringLiteral("UPDATE LABORATORY..tbLabSection SET SectionName = ?"),
         {longest(QStringLiteral("SELECT SectionName FROM LABORATORY..tbLabSection"))});
    const QString dosage = longest(QStringLiteral("SELECT DosageID FROM BUILD_FILE..tbCoDosage"));
    // A line's description: the longest name of its department's catalogue.
    const QString description = QStringLiteral(
        "CASE RevenueID WHEN 'LB' THEN ? WHEN 'XR' THEN ? WHEN 'US' THEN ? WHEN 'PH' THEN ? WHEN 'CS' THEN ? "
        "ELSE ? END");
    const QVariantList descriptions{names[QStringLiteral("LB")], names[QStringLiteral("XR")],
                                    names[QStringLiteral("US")], names[QStringLiteral("PH")],
                                    names[QStringLiteral("CS")], anyName};
    const QString signedQuantity = QStringLiteral("CASE WHEN Quantity < 0 THEN -? ELSE ? END");

    // Requests: quantities, amounts, remarks (the pharmacy grid's for medicines and supplies) and dosages.
    exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Description = %1, Quantity = ?, Amount = ?, "
                        "DoctorName = ?, Remarks = CASE WHEN RevenueID IN ('PH', 'CS') THEN ? ELSE ? END, "
                        "Dosage = CASE WHEN ifnull(Dosage, '') = '' THEN Dosage ELSE ? END")
             .arg(description),
         descriptions +
             QVariantList{kQuantity, kAmount, QStringLiteral("DR. ") + kName, kGridRemarks, kRemarks, dosage});
    // The laboratory request form of the nurse's last save, its rows as the chart writes them.
    exec(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (Source, ExamID, SpecimenID, UserID, SectionID, "
                        "Stat, Requestnum, RequestDate) SELECT 'NS', F.ItemID, (SELECT min(SpecimenID) FROM "
                        "BUILD_FILE..tbCoSpecimen), '1001', E.SectionCode, F.Stat, F.Requestnum, F.RequestDate "
                        "FROM STATION..tbNurseCommunicationFile F "
                        "INNER JOIN BUILD_FILE..tbCoLabExam E ON E.LabexamID = F.ItemID "
                        "WHERE F.IDNum = ? AND F.RevenueID = 'LB'"),
         {kAdmission});
    // Bill lines and the print lines of the slips and memos.
    for (const char* table : {"BILLING..tbBillDailyBill", "BILLING..tbBillOPDailyOut", "STATION..tbRRChargePrint",
                              "STATION..tbRRAssessPrint"})
      exec(QStringLiteral("UPDATE %1 SET Description = %2, Quantity = %3")
               .arg(QLatin1String(table), description, signedQuantity),
           descriptions + QVariantList{kQuantity, kQuantity});
    exec(QStringLiteral("UPDATE INVENTORY..tbInvCMPrint SET Description = ?, Quantity = %1").arg(signedQuantity),
         {names[QStringLiteral("PH")], kQuantity, kQuantity});
    exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Quantity = %1").arg(signedQuantity),
         {kQuantity, kQuantity});
    // The demo patient's bill: amounts at their largest (its totals and balances
    // run to 16 of them), under reference numbers of the direct charges' form.
    for (const char* table : {"BILLING..tbBillDailyBill", "INVENTORY..tbInvStockcard", "INVENTORY..tbInvCMPrint"})
      exec(QStringLiteral("UPDATE %1 SET Amount = CASE WHEN Amount < 0 THEN -? ELSE ? END WHERE IDNum = ?")
               .arg(QLatin1String(table)),
           {kAmount, kAmount, kAdmission});
    exec(QStringLiteral("UPDATE BILLING..tbBillDailyBill SET RefNum = 'DC' || substr('0000000' || rowid, -8) "
                        "WHERE IDNum = ?"),
         {kAdmission});
    // Medicines given: the longest medicine, dosages and quantities.
    exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET DrugName = ?, Dosage = ?, QtyRequested = ?, "
                        "QtyAdministered = ?, QtyFromPatient = ?"),
         {names[QStringLiteral("PH")], dosage, kQuantity, kQuantity, kQuantity});
    exec(QStringLiteral("UPDATE STATION..tbNurseAdministeredMedicines SET Quantity = ?"), {kQuantity});
  }

  // A slip of ten print lines of the longest item in `table`, under the
  // longest number of its kind; its number.
  QString slip(const QString& table, const QString& key) {
    const QString number =
        key == QLatin1String("AssessNum") ? QStringLiteral("RR99999999") : QStringLiteral("C9999999R");
    const QString item = longest(QStringLiteral("SELECT DrugName || ' ' || Description FROM INVENTORY..tbInvMaster"));
    exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {number});
    for (int i = 0; i < 10; ++i)
      exec(QStringLiteral("INSERT INTO %1 (%2, ItemID, Description, Quantity, Amount, RevenueID) "
                          "VALUES (?, '000511P', ?, ?, ?, 'CS')")
               .arg(table, key),
           {number, item, kQuantity, kAmount});
    return number;
  }

  // Opens the report as a window does, its parameters picked or at their longest.
  report::Report& open(const Printed& p) {
    QHash<QString, QVariant> picks;
    if (p.admission)
      for (const char* name : {"IDNum", "AdmissionNo", "AdmNum", "IDNumber", "LedgerIDNum", "AdmNo"})
        picks.insert(QLatin1String(name), QLatin1String(p.admission));
    if (p.pick) picks.insert(QLatin1String(p.pick), p.value(*this));
    g::OpenReport(g::ProgramFolder() + QLatin1Char('/') + QLatin1String(p.file), {});
    fill(*g::CurrentReport, picks);
    return *g::CurrentReport;
  }

  // Every parameter of a report and its sub-reports: picked, or the longest of its kind.
  void fill(report::Report& r, const QHash<QString, QVariant>& picks) {
    const QDate today = QDate::currentDate();
    for (const report::ParameterField& f : r.ParameterFields()) {
      const QString& n = f.name;
      const auto pick = std::find_if(picks.keyValueBegin(), picks.keyValueEnd(),
                                     [&](const auto& kv) { return named(n, qPrintable(kv.first)); });
      if (pick != picks.keyValueEnd()) {
        r.setParameter(n, pick->second);
      } else if (f.type == report::ParameterType::Date || f.type == report::ParameterType::DateTime) {
        r.setParameter(n, n.contains(QLatin1String("To")) ? today.addDays(1) : today.addDays(-70));
      } else if (f.type == report::ParameterType::Flag) {
        r.setParameter(n, true);
      } else if (f.type == report::ParameterType::Number) {
        r.setParameter(n, kAmount);
      } else if (named(n, "StationCode")) {
        r.setParameter(n, QStringLiteral("RR"));
      } else if (named(n, "StationName") || named(n, "Station")) {
        r.setParameter(n, QStringLiteral("RECOVERY ROOM"));
      } else if (named(n, "HospitalName")) {
        r.setParameter(n, g::HospitalName);
      } else if (named(n, "HospitalAddress")) {
        r.setParameter(n, g::HospitalAddress);
      } else if (named(n, "Remarks")) {
        r.setParameter(n, kRemarks);
      } else if (std::any_of(std::begin(kPersons), std::end(kPersons), [&](const char* p) { return named(n, p); })) {
        r.setParameter(n, kName);
      } else {
        for (const auto& [name, text] : kBeside)
          if (named(n, name)) r.setParameter(n, QString::fromLatin1(text));
      }
    }
    for (const QString& sub : r.subreportNames()) fill(r.OpenSubreport(sub), picks);
  }
};

QVariant chargeSlip(PrintedWholeTest& t) {
  return t.slip(QStringLiteral("STATION..tbRRChargePrint"), QStringLiteral("ChargeSlip"));
}
QVariant transaction(PrintedWholeTest& t, const char* dept) {
  return t.first(QStringLiteral("SELECT max(TransNum) FROM STATION..tbNurseCommunicationFile WHERE RevenueID = ?"),
                 {QLatin1String(dept)});
}

const Printed kPrinted[] = {
    // The request forms.
    {"laboratory request form", "Reports/LabRequestForm.RPT", kAdmission},
    {"pharmacy request form", "Reports/PHCSRequest.RPT", kAdmission, "TransNum",
     [](PrintedWholeTest& t) { return transaction(t, "PH"); }},
    {"central supply request form", "Reports/PHCSRequest.RPT", kAdmission, "TransNum",
     [](PrintedWholeTest& t) { return transaction(t, "CS"); }},
    // The slips and memos.
    {"charge slip on the pre-printed form", "Reports/Charge_Slip_New.RPT", kAdmission, "ChargeSlip", chargeSlip},
    {"charge slip on blank paper", "Reports/Charge_Slip_BlankForm.RPT", kAdmission, "ChargeSlip", chargeSlip},
    {"assessment slip", "Reports/Assessment_Slip_BlankForm.rpt", kAdmission, "AssessNum",
     [](PrintedWholeTest& t) {
       return t.slip(QStringLiteral("STATION..tbRRAssessPrint"), QStringLiteral("AssessNum"));
     }},
    {"credit memo", "Reports/CMSlip.rpt", kAdmission, "CreditMemo",
     [](PrintedWholeTest& t) {
       return t.first(
           QStringLiteral("SELECT CreditMemoNum FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND TransType = 'C'"),
           {kAdmission});
     }},
    {"adjustment slip", "AdjustSlip_2.rpt", kAdmission, "SlipNo",
     [](PrintedWholeTest& t) {
       // An adjustment of the admission's medicines, as the returns window posts it.
       t.exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                             "Amount, TransDate, CreditMemoNum, UserID, RevenueID, TransType) "
                             "SELECT Refnum, IDNum, ItemId, LocationID, -Quantity, -Amount, TransDate, 'AS999999', "
                             "UserID, RevenueID, 'D' FROM INVENTORY..tbInvStockcard "
                             "WHERE IDNum = ? AND ifnull(TransType, '') = '' AND LocationID = '20'"),
              {kAdmission});
       return QStringLiteral("AS999999");
     }},
    {"medication sheet", "Reports/Medication_Sheet.rpt", nullptr, "IDNum",
     [](PrintedWholeTest& t) {
       return t.first(QStringLiteral("SELECT IDNum FROM STATION..tbNurseAdministeredMedicines"));
     }},
    {"list of posted medicines", "Reports/PostedByIndividual.rpt", kAdmission},
    {"drug profile", "Reports/DrugProfile.rpt", kAdmission},
    // The main window's reports.
    {"audit report", "Reports/Audit_report.RPT"},
    {"monthly report", "Reports/Monthly_Report.RPT"},
    {"diet list", "Reports/Diet_List.Rpt"},
    {"census", "Reports/CensusByStation_WJD.rpt", nullptr, "CensusDate",
     [](PrintedWholeTest& t) {
       t.exec(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation '%1','RR'")
                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))));
       return QVariant(QDate::currentDate());
     }},
    {"discharged list", "Reports/NurseDischargeReport.rpt", nullptr, "StationName",
     [](PrintedWholeTest& t) {
       // Yesterday's: the demo's last stays ended then.
       t.exec(QStringLiteral("STATION..Nurse_dischargeList 'RR','%1'")
                  .arg(QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"))));
       return QVariant(QStringLiteral("RECOVERY ROOM"));
     }},
    {"income report (detailed)", "Reports/Nurse_Station_Income_Detailed.RPT"},
    {"income report (summary)", "Reports/Nurse_Station_Income_Summary.RPT"},
    {"patient's ledger", "Reports/Patient_Ledger.RPT", kAdmission},
    {"stay logbook", "Reports/RRStayLogbook.RPT"},
    {"status of discharge notices", "Reports/PatientDischargeNoticeStatus.RPT"},
    {"request status", "Reports/List_of_RequestOrders.Rpt", kRequestsPatient},
    // The chart's reports.
    {"summary of requests and orders", "Reports/List_Of_Proccess_Request_AllPatient.rpt"},
    {"medicines posted to patient", "Reports/Posted Medicines.RPT", kAdmission},
    {"posted supplies", "Reports/Posted Supplies.RPT", kAdmission},
    {"orders processed for patient", "Reports/List_Of_Proccess_Request_New.rpt", kRequestsPatient},
    {"pending requests of the station", "Reports/List_Of_All_PendingRequest_ByAll_Station.Rpt"},
    {"pending requests of all stations", "Reports/List_Of_All_PendingRequest_ByAll_Station.Rpt", nullptr, "StationCode",
     [](PrintedWholeTest&) { return QVariant(QString()); }},
    {"statement of account", "Reports/StatementOfAccountPatientsLedgerByDepartment.RPT", kAdmission},
    {"vital signs", "Reports/Vital Signs.rpt", kAdmission},
    {"nurse's notes", "Reports/NursesNotes.rpt", kAdmission, "TransNum",
     [](PrintedWholeTest& t) {
       return t.first(QStringLiteral("SELECT TransNum FROM STATION..tbNurseNotes WHERE IDNum = ?"), {kAdmission});
     }},
    {"clinical summary", "Reports/Clinical_Summary.RPT", kAdmission},
};

TEST_F(PrintedWholeTest, NoNameNumberRemarkOrFigurePrintsCut) {
  holdTheLongest();
  const QString pdfs = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
  QStringList cut;
  for (const Printed& p : kPrinted) {
    report::Report& r = open(p);
    r.run(g::Conn());
    // The report prints the station's rows: each block of its data holds some.
    for (const QString& block : r.tables())
      EXPECT_GT(r.data(block) ? r.data(block)->rowCount : 0, 0) << p.what << ", " << block.toStdString();
    if (!pdfs.isEmpty())
      r.renderPdf(QDir(pdfs).filePath(
          QString::fromLatin1(p.what).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")) +
          QStringLiteral(".pdf")));
    // Each text once, without its page: a long column repeats it on every row.
    for (QString c : r.cutTexts()) {
      c = QStringLiteral("%1: %2").arg(QLatin1String(p.what), c.section(QStringLiteral(": "), 1));
      if (!cut.contains(c)) cut << c;
    }
  }
  EXPECT_EQ(cut, QStringList());
}

}  // namespace
}  // namespace printedwhole

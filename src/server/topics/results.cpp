// The released laboratory results of an admission as the chart lists them,
// with their lines for the result viewer and its print (the radiology's are
// in radiology.cpp). Demo rows: results for the demo admissions, one not yet
// released.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_results {
namespace {

// The released laboratory results of an admission, oldest first: request
// number, result date, exam code and name, section and the request's charge slip.
void laboratoryResults(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT R.RequestNum AS REQUESTNUM, R.ResultDate AS Resultdate, "
                               "R.LabExamID AS LabExamID, R.ExamName AS LabExam, S.SectionName AS SectionName, "
                               "R.Reference AS Reference "
                               "FROM LABORATORY..tbLabResult R "
                               "LEFT OUTER JOIN LABORATORY..tbLabSection S ON S.SectionCode = R.SectionCode "
                               "WHERE R.IDNum = ? AND R.Released = 1 ORDER BY R.ResultDate, R.RequestNum"),
                {c.text(0).trimmed()});
}

// The lines of an admission's released laboratory results: of one request
// when a request number is given, else of every request on the charge slip
// given. One row per line (a result without lines gives one row with empty
// line fields), by result date, request and line.
void laboratoryResultLines(engine::ProcContext& c) {
  const QString request = c.text(1).trimmed();
  const QString slip = c.text(2).trimmed();
  c.returnQuery(QStringLiteral("SELECT R.RequestNum, R.LabExamID, R.ExamName, S.SectionName, R.Reference, "
                               "R.RequestDate, R.ResultDate, R.MedTech, R.Pathologist, R.Remarks, "
                               "L.LineNo, L.Test, L.Result, L.Unit, L.NormalValue, L.Flag "
                               "FROM LABORATORY..tbLabResult R "
                               "LEFT OUTER JOIN LABORATORY..tbLabSection S ON S.SectionCode = R.SectionCode "
                               "LEFT OUTER JOIN LABORATORY..tbLabResultLine L ON L.RequestNum = R.RequestNum "
                               "WHERE R.IDNum = ? AND R.Released = 1 AND "
                               "((? <> '' AND R.RequestNum = ?) OR (? = '' AND ? <> '' AND R.Reference = ?)) "
                               "ORDER BY R.ResultDate, R.RequestNum, L.LineNo"),
                {c.text(0).trimmed(), request, request, request, slip, slip});
}

// --- Demo rows --------------------------------------------------------------------

struct DemoSection {
  const char* code;
  const char* name;
};

const DemoSection kSections[] = {
    {"BC", "BLOOD CHEMISTRY"}, {"HE", "HEMATOLOGY"}, {"SE", "SEROLOGY"}, {"HP", "HISTOPATHOLOGY"},
    {"MB", "MICBIOLOGY"},      {"BB", "BLOOD BANK"}, {"VI", "VIROLOGY"}, {"CM", "CLINICAL MICROSCOPY"},
    // The section of the exam catalogue's chemistry exams.
    {"CHEM", "CHEMISTRY"},
};

struct DemoLine {
  const char* test;
  const char* result;
  const char* unit;
  const char* normal;
  const char* flag;
};

struct DemoLabResult {
  const char* request;
  const char* admission;
  const char* exam;
  const char* name;
  const char* section;
  const char* slip;
  int requestedHoursAgo;
  int resultHoursAgo;
  bool released;
  QVector<DemoLine> lines;
};

const char* const kMedTech = "RMT L. CRUZ";
const char* const kPathologist = "DR. M. SALAZAR";

const QVector<DemoLabResult>& demoLabResults() {
  static const QVector<DemoLabResult> results = {
      {"RQ000101",
       "900101",
       "LB0001",
       "COMPLETE BLOOD COUNT",
       "HE",
       "L260101",
       30,
       27,
       true,
       {{"HEMOGLOBIN", "128", "g/L", "120 - 160", ""},
        {"HEMATOCRIT", "0.39", "L/L", "0.37 - 0.47", ""},
        {"WBC COUNT", "12.4", "x10^9/L", "5.0 - 10.0", "H"},
        {"SEGMENTERS", "0.78", "", "0.50 - 0.70", "H"},
        {"LYMPHOCYTES", "0.18", "", "0.20 - 0.40", "L"},
        {"PLATELET COUNT", "245", "x10^9/L", "150 - 400", ""}}},
      {"LB260102",
       "900101",
       "LB0031",
       "SERUM POTASSIUM",
       "BC",
       "L260101",
       30,
       26,
       true,
       {{"POTASSIUM", "3.4", "mmol/L", "3.5 - 5.1", "L"}}},
      {"LB260103",
       "900101",
       "LB0050",
       "FASTING BLOOD SUGAR",
       "BC",
       "L260101",
       30,
       26,
       true,
       {{"GLUCOSE (FASTING)", "5.2", "mmol/L", "3.9 - 6.1", ""}}},
      {"LB260104",
       "900101",
       "LB0040",
       "URINALYSIS",
       "CM",
       "L260107",
       14,
       11,
       true,
       {{"COLOR", "YELLOW", "", "", ""},
        {"TRANSPARENCY", "CLEAR", "", "", ""},
        {"PH", "6.0", "", "4.6 - 8.0", ""},
        {"SPECIFIC GRAVITY", "1.020", "", "1.005 - 1.030", ""},
        {"PUS CELLS", "2 - 4", "/hpf", "0 - 5", ""},
        {"RED CELLS", "0 - 1", "/hpf", "0 - 2", ""}}},
      {"LB260105",
       "900101",
       "LB0070",
       "BLOOD TYPING",
       "BB",
       "L260107",
       14,
       12,
       true,
       {{"ABO GROUP", "O", "", "", ""}, {"RH TYPE", "POSITIVE", "", "", ""}}},
      {"LB260106",
       "900101",
       "LB0090",
       "CULTURE AND SENSITIVITY",
       "MB",
       "L260112",
       6,
       1,
       false,
       {{"ORGANISM", "FOR FINAL READING", "", "", ""}}},
      {"RQ000111",
       "900102",
       "LB0050",
       "FASTING BLOOD SUGAR",
       "BC",
       "L260115",
       50,
       46,
       true,
       {{"GLUCOSE (FASTING)", "7.8", "mmol/L", "3.9 - 6.1", "H"}}},
  };
  return results;
}

void demo(ado::Connection& conn) {
  for (const DemoSection& s : kSections) {
    conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabSection (SectionCode, SectionName) VALUES (?, ?)"),
                 {Latin1(s.code), Latin1(s.name)});
  }
  const QDateTime now = engine::Clock::now();
  auto hoursAgo = [&now](int hours) { return engine::StoreDateTime(now.addSecs(-3600LL * hours)); };
  for (const DemoLabResult& r : demoLabResults()) {
    const QVariant patient = HospitalNumberOf(conn, Latin1(r.admission));
    if (patient.isNull()) continue;
    conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, "
                                "ExamName, SectionCode, Reference, RequestDate, ResultDate, Released, MedTech, "
                                "Pathologist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Latin1(r.request), Latin1(r.admission), patient, Latin1(r.exam), Latin1(r.name), Latin1(r.section),
                  Latin1(r.slip), hoursAgo(r.requestedHoursAgo), hoursAgo(r.resultHoursAgo), r.released ? 1 : 0,
                  Latin1(kMedTech), Latin1(kPathologist)});
    int lineNo = 0;
    for (const DemoLine& l : r.lines) {
      // The result as a number and the normal range as its edges, as the
      // laboratory keeps them beside their texts for the exam's graph.
      auto number = [](const QString& text) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
      };
      const QStringList range = Latin1(l.normal).split(QStringLiteral(" - "));
      QVariant low, high;
      if (range.size() == 2) {
        low = number(range[0]);
        high = number(range[1]);
        if (low.isNull() || high.isNull()) low = high = QVariant();
      }
      conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, Test, Result, "
                                  "ResultValue, Unit, NormalValue, NormalLow, NormalHigh, Flag) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Latin1(r.request), ++lineNo, Latin1(l.test), Latin1(l.result), number(Latin1(l.result)),
                    Latin1(l.unit), Latin1(l.normal), low, high, Latin1(l.flag)});
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"LABORATORY", "Nurse_LaboratoryResults", laboratoryResults},
    {"LABORATORY", "Lab_ResultLines", laboratoryResultLines},
};

}  // namespace
}  // namespace topic_results

Topic ResultsTopic() { return TopicOf(topic_results::kProcedures, topic_results::demo); }

}  // namespace server

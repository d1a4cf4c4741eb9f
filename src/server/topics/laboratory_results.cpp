// The laboratory results of an admission as the chart's table and graph read
// them: the day range of the results, every result line by section, exam and
// day, and one exam's results over the admission for its graph. Demo rows: a
// recovery-room admission's laboratory work over four days (blood counts,
// chemistry, urinalysis, serology, a culture with sensitivities, blood typing,
// histopathology, virology, parasitology), a shorter one, and none for 900103.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_laboratory_results {
namespace {

// The released result lines of an admission, joined to their result and
// section. Each line names the exam it measures (a test of a panel has its
// own code; a line without one measures its request's exam).
const char* const kReleasedLines =
    "FROM LABORATORY..tbLabResult R "
    "INNER JOIN LABORATORY..tbLabResultLine L ON L.RequestNum = R.RequestNum "
    "LEFT OUTER JOIN LABORATORY..tbLabSection S ON S.SectionCode = R.SectionCode "
    "WHERE R.IDNum = ? AND R.Released = 1 AND R.ResultDate IS NOT NULL";

// How many days the admission's results span, first and last inclusive
// (maxcol), and the first day (StartDate, at midnight). No row when the
// admission has no released result line.
void dayRange(engine::ProcContext& c) {
  const QString admission = c.text(0).trimmed();
  auto edge = [&](const char* order) {
    auto rows = c.query(QStringLiteral("SELECT TOP 1 R.ResultDate ") + Latin1(kReleasedLines) +
                            QStringLiteral(" ORDER BY R.ResultDate ") + Latin1(order),
                        {admission});
    return rows->rowCount > 0 ? rows->at(0, 0).toDateTime() : QDateTime();
  };
  auto out = std::make_shared<ado::ResultSet>();
  out->names = {QStringLiteral("maxcol"), QStringLiteral("StartDate")};
  out->types = {ado::adInteger, ado::adDBTimeStamp};
  const QDateTime first = edge("ASC");
  const QDateTime last = edge("DESC");
  if (first.isValid() && last.isValid()) {
    out->cells = {int(first.date().daysTo(last.date())) + 1, QDateTime(first.date(), QTime(0, 0))};
    out->rowCount = 1;
  }
  c.returnRows(out);
}

// Every released result line of an admission for the table: the section, the
// exam (the test's name), its normal values, its code, when resulted and the
// result as text. The lines of one section come together, and within it the
// lines of one exam (by its place on the result form), by day.
void normalValues(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT S.SectionName AS Section, L.Test AS Exam, L.NormalValue AS NormalValue, "
                               "ISNULL(L.LabExamID, R.LabExamID) AS LabExamID, R.ResultDate AS Resultdate, "
                               "L.Result AS result ") +
                    Latin1(kReleasedLines) +
                    // A test keeps the place of its first line in its exam, so that exams whose
                    // forms changed between requests still give one row per test.
                    QStringLiteral(" ORDER BY S.SectionName, R.ExamName, "
                                   "MIN(L.LineNo) OVER (PARTITION BY S.SectionName, R.ExamName, L.Test), L.Test, "
                                   "R.ResultDate, R.RequestNum"),
                {c.text(0).trimmed()});
}

// One exam's released results over an admission, oldest first, for its
// graph: the patient and exam, the result as text and as a number (Null when
// it is not one), the unit, the normal range as text and as low and high, the
// flag, the request and its charge slip, and who did and signed it.
void examResults(engine::ProcContext& c) {
  c.returnQuery(
      QStringLiteral("SELECT R.IDNum, R.HospNum, "
                     "ISNULL(P.LastName, '') + ', ' + ISNULL(P.FirstName, '') + ' ' + ISNULL(P.MiddleName, '') "
                     "AS PatientName, "
                     "ISNULL(L.LabExamID, R.LabExamID) AS LabExamID, L.Test AS Exam, R.ExamName AS Panel, "
                     "S.SectionName AS Section, R.ResultDate, L.Result, L.ResultValue, L.Unit, L.NormalValue, "
                     "L.NormalLow, L.NormalHigh, L.Flag, R.RequestNum, R.Reference, R.MedTech, R.Pathologist ") +
          Latin1(kReleasedLines).replace(QStringLiteral("WHERE"),
                                         QStringLiteral("LEFT OUTER JOIN PATIENT_DATA..tbMaster P "
                                                        "ON P.HospNum = R.HospNum WHERE")) +
          QStringLiteral(" AND ISNULL(L.LabExamID, R.LabExamID) = ? ORDER BY R.ResultDate, R.RequestNum, L.LineNo"),
      {c.text(0).trimmed(), c.text(1).trimmed()});
}

// --- Demo rows --------------------------------------------------------------------

struct DemoLine {
  const char* code;  // the exam the line measures
  const char* test;
  const char* result;
  const char* unit;
  const char* normal;
  double low, high;  // the normal range; low > high: none
  const char* flag;
};

struct DemoResult {
  const char* request;
  const char* admission;
  const char* exam;
  const char* name;
  const char* section;
  const char* slip;
  int daysAgo;  // the result's day; the result at `time` on it
  const char* time;
  bool released;
  QVector<DemoLine> lines;
};

// No normal range: a low above its high (the lines write 0 for the high).
constexpr double kNoRange = 1;

// The blood count and the electrolytes as the laboratory prints them.
// "L" below the range, "H" above it.
const char* flag(const char* value, double low, double high) {
  const double v = QString::fromLatin1(value).toDouble();
  return v < low ? "L" : v > high ? "H" : "";
}

QVector<DemoLine> bloodCount(const char* hgb, const char* hct, const char* wbc, const char* plt) {
  return {{"LT0011", "HEMOGLOBIN", hgb, "g/L", "120 - 160", 120, 160, flag(hgb, 120, 160)},
          {"LT0012", "HEMATOCRIT", hct, "L/L", "0.37 - 0.47", 0.37, 0.47, flag(hct, 0.37, 0.47)},
          {"LT0013", "WBC COUNT", wbc, "x10^9/L", "5.0 - 10.0", 5, 10, flag(wbc, 5, 10)},
          {"LT0014", "PLATELET COUNT", plt, "x10^9/L", "150 - 400", 150, 400, flag(plt, 150, 400)}};
}
QVector<DemoLine> electrolytes(const char* sodium, const char* potassium) {
  return {{"LT0031", "SODIUM", sodium, "mmol/L", "135 - 145", 135, 145, flag(sodium, 135, 145)},
          {"LT0032", "POTASSIUM", potassium, "mmol/L", "3.5 - 5.1", 3.5, 5.1, flag(potassium, 3.5, 5.1)}};
}

const QVector<DemoResult>& demoResults() {
  static const QVector<DemoResult> results = {
      // Three days before: the pre-operative work-up.
      {"LR260201", "900101", "LB0001", "COMPLETE BLOOD COUNT", "HE", "L260201", 3, "06:40", true,
       bloodCount("132", "0.40", "9.8", "260")},
      {"LR260202", "900101", "LB0035", "SERUM ELECTROLYTES", "BC", "L260201", 3, "07:10", true,
       electrolytes("139", "4.1")},
      {"LR260203", "900101", "LB0033", "SERUM CREATININE", "BC", "L260201", 3, "07:10", true,
       {{"LB0033", "CREATININE", "88", "umol/L", "53 - 115", 53, 115, ""}}},
      {"LR260204", "900101", "LB0071", "BLOOD TYPING", "BB", "L260202", 3, "08:00", true,
       {{"LT0071", "ABO GROUP", "A", "", "", kNoRange, 0, ""},
        {"LT0072", "RH TYPE", "POSITIVE", "", "", kNoRange, 0, ""}}},
      {"LR260205", "900101", "LB0080", "HBSAG SCREENING", "SE", "L260202", 3, "09:30", true,
       {{"LB0080", "HBSAG", "NON-REACTIVE", "", "NON-REACTIVE", kNoRange, 0, ""}}},
      // Two days before: the day of the operation; potassium twice.
      {"LR260211", "900101", "LB0001", "COMPLETE BLOOD COUNT", "HE", "L260211", 2, "14:20", true,
       bloodCount("104", "0.32", "14.2", "198")},
      {"LR260212", "900101", "LB0035", "SERUM ELECTROLYTES", "BC", "L260211", 2, "14:30", true,
       electrolytes("136", "3.3")},
      {"LR260213", "900101", "LB0034", "SERUM POTASSIUM", "BC", "L260212", 2, "20:15", true,
       {{"LT0032", "POTASSIUM", "3.6", "mmol/L", "3.5 - 5.1", 3.5, 5.1, ""}}},
      {"LR260214", "900101", "LB0040", "URINALYSIS", "CM", "L260211", 2, "15:00", true,
       {{"LT0041", "COLOR", "YELLOW", "", "", kNoRange, 0, ""},
        {"LT0042", "PH", "6.0", "", "4.6 - 8.0", 4.6, 8.0, ""},
        {"LT0043", "SPECIFIC GRAVITY", "1.020", "", "1.005 - 1.030", 1.005, 1.030, ""},
        {"LT0044", "PROTEIN", "NEGATIVE", "", "NEGATIVE", kNoRange, 0, ""},
        {"LT0045", "PUS CELLS", "2 - 4", "/hpf", "0 - 5", 0, 5, ""}}},
      {"LR260215", "900101", "LB0082", "C-REACTIVE PROTEIN", "SE", "L260211", 2, "16:00", true,
       {{"LB0082", "CRP", "48", "mg/L", "0 - 5", 0, 5, "H"}}},
      {"LR260216", "900101", "LB0060", "SURGICAL PATHOLOGY", "HP", "L260213", 2, "17:45", true,
       {{"LB0060", "GALLBLADDER", "CHRONIC CHOLECYSTITIS WITH CHOLELITHIASIS", "", "", kNoRange, 0, ""}}},
      // The day before.
      {"LR260221", "900101", "LB0001", "COMPLETE BLOOD COUNT", "HE", "L260221", 1, "06:30", true,
       bloodCount("110", "0.34", "11.0", "215")},
      {"LR260222", "900101", "LB0035", "SERUM ELECTROLYTES", "BC", "L260221", 1, "06:45", true,
       electrolytes("138", "3.9")},
      {"LR260223", "900101", "LB0090", "CULTURE AND SENSITIVITY", "MB", "L260222", 1, "11:00", true,
       {{"LT0091", "ORGANISM", "ESCHERICHIA COLI", "", "", kNoRange, 0, ""},
        {"LT0092", "AMPICILLIN", "RESISTANT", "", "", kNoRange, 0, "R"},
        {"LT0093", "CIPROFLOXACIN", "SENSITIVE", "", "", kNoRange, 0, ""},
        {"LT0094", "CEFTRIAXONE", "SENSITIVE", "", "", kNoRange, 0, ""}}},
      {"LR260224", "900101", "LB0085", "DENGUE NS1 ANTIGEN", "VI", "L260222", 1, "12:30", true,
       {{"LB0085", "DENGUE NS1", "NEGATIVE", "", "NEGATIVE", kNoRange, 0, ""}}},
      {"LR260225", "900101", "LB0095", "FECALYSIS", "PA", "L260222", 1, "13:10", true,
       {{"LT0095", "OVA OR PARASITE", "NONE SEEN", "", "NONE SEEN", kNoRange, 0, ""}}},
      // Today: fasting sugar; a second culture not yet released.
      {"LR260231", "900101", "LB0050", "FASTING BLOOD SUGAR", "BC", "L260231", 0, "06:00", true,
       {{"LB0050", "GLUCOSE (FASTING)", "6.8", "mmol/L", "3.9 - 6.1", 3.9, 6.1, "H"}}},
      {"LR260232", "900101", "LB0090", "CULTURE AND SENSITIVITY", "MB", "L260231", 0, "06:30", false,
       {{"LT0091", "ORGANISM", "FOR FINAL READING", "", "", kNoRange, 0, ""}}},
      // Another recovery-room patient.
      {"LR260241", "900104", "LB0001", "COMPLETE BLOOD COUNT", "HE", "L260241", 1, "09:00", true,
       bloodCount("118", "0.36", "7.5", "310")},
      {"LR260242", "900104", "LB0050", "FASTING BLOOD SUGAR", "BC", "L260241", 0, "06:10", true,
       {{"LB0050", "GLUCOSE (FASTING)", "5.0", "mmol/L", "3.9 - 6.1", 3.9, 6.1, ""}}},
  };
  return results;
}

void demo(ado::Connection& conn) {
  // A section whose results the chart's list leaves uncoloured.
  conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabSection (SectionCode, SectionName) VALUES (?, ?)"),
               {QStringLiteral("PA"), QStringLiteral("PARASITOLOGY")});
  const QDate today = engine::Clock::now().date();
  for (const DemoResult& r : demoResults()) {
    const QVariant patient = HospitalNumberOf(conn, Latin1(r.admission));
    if (patient.isNull()) continue;
    const QDateTime resulted(today.addDays(-r.daysAgo), QTime::fromString(Latin1(r.time), QStringLiteral("hh:mm")));
    conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, "
                                "ExamName, SectionCode, Reference, RequestDate, ResultDate, Released, MedTech, "
                                "Pathologist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Latin1(r.request), Latin1(r.admission), patient, Latin1(r.exam), Latin1(r.name), Latin1(r.section),
                  Latin1(r.slip), engine::StoreDateTime(resulted.addSecs(-3 * 3600)), engine::StoreDateTime(resulted),
                  r.released ? 1 : 0, QStringLiteral("RMT L. CRUZ"), QStringLiteral("DR. M. SALAZAR")});
    int lineNo = 0;
    for (const DemoLine& l : r.lines) {
      bool number = false;
      const double value = Latin1(l.result).toDouble(&number);
      const bool ranged = l.low <= l.high;
      conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, LabExamID, Test, "
                                  "Result, ResultValue, Unit, NormalValue, NormalLow, NormalHigh, Flag) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Latin1(r.request), ++lineNo, Latin1(l.code), Latin1(l.test), Latin1(l.result),
                    number ? QVariant(value) : QVariant(), Latin1(l.unit), Latin1(l.normal),
                    ranged ? QVariant(l.low) : QVariant(), ranged ? QVariant(l.high) : QVariant(), Latin1(l.flag)});
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Nurse_GetPatient_LabResult_MaxCol", dayRange},
    {"STATION", "sp_Nurse_GetPatient_LabResult_NormalValues", normalValues},
    {"STATION", "sp_Nurse_GetPatient_LabResult_Graph", examResults},
};

}  // namespace
}  // namespace topic_laboratory_results

Topic LaboratoryResultsTopic() {
  return TopicOf(topic_laboratory_results::kProcedures, topic_laboratory_results::demo);
}

}  // namespace server

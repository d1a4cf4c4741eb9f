// The released results of an admission as the chart lists them: x-ray,
// ultrasound and CT results of the radiology, and the laboratory's results
// with their lines for the result viewer and its print. Demo rows: results of
// each kind for the demo admissions, one laboratory result not yet released.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_results {
namespace {

// A character of the Windows code page that RTF's \ansi text is written in
// (it differs from Latin-1 only between 0x80 and 0x9F).
QChar ansiChar(int code) {
  static const char16_t k80to9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return code >= 0x80 && code <= 0x9F ? QChar(k80to9F[code - 0x80]) : QChar(char16_t(code));
}

// The text of an interpretation kept as rich text (RTF): paragraphs become
// blanks, the font, colour and style tables and other hidden groups are
// dropped, escaped characters are kept. Text that is not RTF comes back as it is.
QString plainTextOfRtf(const QString& rtf) {
  if (!rtf.startsWith(QLatin1String("{\\rtf"))) return rtf.simplified();
  static const QStringList hidden = {
      QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
      QStringLiteral("pict"),    QStringLiteral("header"),   QStringLiteral("footer"),     QStringLiteral("generator")};
  QString out;
  QVector<bool> skipping{false};  // one entry per open group
  const qsizetype n = rtf.size();
  qsizetype i = 0;
  int skipAfterUnicode = 0;
  while (i < n) {
    const QChar ch = rtf[i];
    if (ch == QLatin1Char('{')) {
      skipping.push_back(skipping.back());
      ++i;
      continue;
    }
    if (ch == QLatin1Char('}')) {
      if (skipping.size() > 1) skipping.pop_back();
      ++i;
      continue;
    }
    if (ch == QLatin1Char('\\') && i + 1 < n) {
      const QChar next = rtf[i + 1];
      if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
        if (!skipping.back()) out += next;
        i += 2;
        continue;
      }
      if (next == QLatin1Char('*')) {
        skipping.back() = true;
        i += 2;
        continue;
      }
      if (next == QLatin1Char('\'') && i + 3 < n) {
        bool ok = false;
        const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
        if (ok && !skipping.back()) out += ansiChar(code);
        i += 4;
        continue;
      }
      qsizetype j = i + 1;
      while (j < n && rtf[j].isLetter()) ++j;
      const QString word = rtf.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) ++k;
      while (k < n && rtf[k].isDigit()) ++k;
      const QString parameter = rtf.mid(j, k - j);
      if (k < n && rtf[k] == QLatin1Char(' ')) ++k;
      i = word.isEmpty() ? i + 2 : k;
      if (hidden.contains(word)) skipping.back() = true;
      if (skipping.back()) continue;
      if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("tab")) {
        out += QLatin1Char(' ');
      } else if (word == QLatin1String("u")) {
        int code = parameter.toInt();
        if (code < 0) code += 65536;
        out += QChar(char16_t(code));
        skipAfterUnicode = 1;
      }
      continue;
    }
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
      ++i;
      continue;
    }
    if (skipAfterUnicode > 0) {
      --skipAfterUnicode;
      ++i;
      continue;
    }
    if (!skipping.back()) out += ch;
    ++i;
  }
  return out.simplified();
}

// "05/04/2026 09:45 AM": a result's date-time as the radiology lists give it.
QVariant listedDate(const QVariant& stored) {
  const QDateTime when = stored.toDateTime();
  return when.isValid() ? QVariant(when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))) : QVariant();
}

// The released results of an admission in one radiology section ("1" x-ray,
// "2" ultrasound, "3" CT), oldest first: the request number, the exam, when
// requested and resulted, the radiologist's names and the interpretation as
// plain text.
void radiologyResults(engine::ProcContext& c) {
  const QString kind = c.text(1).trimmed();
  QString table;
  if (kind == QLatin1String("1"))
    table = QStringLiteral("RADIOLOGY..tbXRResult");
  else if (kind == QLatin1String("2"))
    table = QStringLiteral("RADIOLOGY..tbUlResult");
  else if (kind == QLatin1String("3"))
    table = QStringLiteral("RADIOLOGY..tbCTResult");
  else
    c.raise(QStringLiteral("There are no radiology results of kind '%1'.").arg(kind));
  const auto rows = c.query(QStringLiteral("SELECT R.Requestnum, R.ExamName, R.TransDate, R.ResultDate, D.LastName, "
                                           "D.FirstName, D.MiddleName, R.Interpretation FROM %1 R "
                                           "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.RadiologistID "
                                           "WHERE R.IDNum = ? AND R.Released = 1 "
                                           "ORDER BY R.ResultDate, R.TransDate, R.Requestnum")
                                .arg(table),
                            {c.text(0).trimmed()});
  auto out = NewRows({QStringLiteral("TRANS. NO"), QStringLiteral("EXAM. NAME"), QStringLiteral("TRANS. DATE"),
                      QStringLiteral("RESULT DATE"), QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
                      QStringLiteral("Dr. MiddleName"), QStringLiteral("Interpretation")},
                     QVector<ado::DataTypeEnum>(8, ado::adVarChar));
  for (int r = 0; r < rows->rowCount; ++r) {
    const QVariant interpretation = rows->at(r, 7);
    AddRow(*out, {rows->at(r, 0), rows->at(r, 1), listedDate(rows->at(r, 2)), listedDate(rows->at(r, 3)),
                  rows->at(r, 4), rows->at(r, 5), rows->at(r, 6),
                  interpretation.isNull() ? QVariant() : QVariant(plainTextOfRtf(interpretation.toString()))});
  }
  c.returnRows(out);
}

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
    {"MB", "MICROBIOLOGY"},    {"BB", "BLOOD BANK"}, {"VI", "VIROLOGY"}, {"CM", "CLINICAL MICROSCOPY"},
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

struct DemoRadiology {
  const char* table;
  const char* request;
  const char* admission;
  const char* exam;
  const char* name;
  int requestedHoursAgo;
  int resultHoursAgo;
  const char* radiologist;
  bool released;
  const char* interpretation;  // RTF
};

const DemoRadiology kRadiology[] = {
    {"RADIOLOGY..tbXRResult", "RQ000102", "900101", "XR0010", "CHEST PA", 28, 20, "D0003", true,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 CHEST PA\\par Both lung fields are clear. The heart is "
     "not enlarged. The diaphragms and sulci are intact.\\par IMPRESSION: Normal chest.\\par}"},
    {"RADIOLOGY..tbXRResult", "XR260201", "900101", "XR0012", "ABDOMEN SUPINE AND UPRIGHT", 9, 5, "D0003", true,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 No air-fluid levels. No free air under the "
     "diaphragm.\\par IMPRESSION: Non-specific bowel gas pattern.\\par}"},
    {"RADIOLOGY..tbXRResult", "RQ000110", "900105", "XR0010", "CHEST PA", 6, 2, "D0003", true,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Minimal haziness, right lower lung field.\\par "
     "IMPRESSION: Consider early pneumonia, right.\\par}"},
    {"RADIOLOGY..tbUlResult", "US260301", "900101", "US0005", "WHOLE ABDOMEN ULTRASOUND", 26, 22, "D0004", true,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 The liver is normal in size with homogeneous "
     "echopattern. The gallbladder is contracted.\\par IMPRESSION: Post-cholecystectomy state.\\par}"},
    {"RADIOLOGY..tbUlResult", "US260302", "900101", "US0009", "PELVIC ULTRASOUND", 3, 1, "D0004", false,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 For reading.\\par}"},
    {"RADIOLOGY..tbCTResult", "CT260401", "900101", "CT0003", "CT SCAN, WHOLE ABDOMEN", 40, 34, "D0005", true,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 No intra-abdominal collection. Surgical clips in the "
     "gallbladder fossa.\\par IMPRESSION: Unremarkable post-operative abdomen.\\par}"},
};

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
      conn.Execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, Test, Result, Unit, "
                                  "NormalValue, Flag) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {Latin1(r.request), ++lineNo, Latin1(l.test), Latin1(l.result), Latin1(l.unit), Latin1(l.normal),
                    Latin1(l.flag)});
    }
  }
  for (const DemoRadiology& r : kRadiology) {
    const QVariant patient = HospitalNumberOf(conn, Latin1(r.admission));
    if (patient.isNull()) continue;
    conn.Execute(
        QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, ResultDate, "
                       "RadiologistID, Released, Interpretation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(Latin1(r.table)),
        {Latin1(r.request), Latin1(r.admission), patient, Latin1(r.exam), Latin1(r.name), hoursAgo(r.requestedHoursAgo),
         hoursAgo(r.resultHoursAgo), Latin1(r.radiologist), r.released ? 1 : 0, Latin1(r.interpretation)});
  }
}

const NamedProcedure kProcedures[] = {
    {"RADIOLOGY", "Nurse_RadiologyResults", radiologyResults},
    {"LABORATORY", "Nurse_LaboratoryResults", laboratoryResults},
    {"LABORATORY", "Lab_ResultLines", laboratoryResultLines},
};

}  // namespace
}  // namespace topic_results

Topic ResultsTopic() { return TopicOf(topic_results::kProcedures, topic_results::demo); }

}  // namespace server

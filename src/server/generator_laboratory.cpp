// Laboratory results for generated stations: on each admission, results of
// single tests (of the blood count and the chemistry panel) over a number of
// days, each with its exam code, result as text and number, and normal range.

#include <QRandomGenerator>

#include "server/generator.h"

namespace server {

namespace generator_laboratory {
namespace {

// One test with its normal range from low to high and its unit.
struct Test {
  const char* code;
  const char* name;
  double low, high;
  const char* unit;
};
// A panel's exam code, name and section code, with exactly five tests.
struct Panel {
  const char* code;
  const char* name;
  const char* section;
  Test tests[5];
};

// Requests alternate between these two panels.
const Panel kPanels[] = {
    {"LB0001",
     "COMPLETE BLOOD COUNT",
     "HE",
     {{"LT0011", "HEMOGLOBIN", 120, 160, "g/L"},
      {"LT0012", "HEMATOCRIT", 0.37, 0.47, "L/L"},
      {"LT0013", "WBC COUNT", 5, 10, "x10^9/L"},
      {"LT0014", "PLATELET COUNT", 150, 400, "x10^9/L"},
      {"LT0015", "SEGMENTERS", 0.5, 0.7, ""}}},
    {"LB0035",
     "CHEMISTRY PANEL",
     "BC",
     {{"LT0031", "SODIUM", 135, 145, "mmol/L"},
      {"LT0032", "POTASSIUM", 3.5, 5.1, "mmol/L"},
      {"LB0033", "CREATININE", 53, 115, "umol/L"},
      {"LT0034", "BUN", 2.5, 7.1, "mmol/L"},
      {"LB0050", "GLUCOSE", 3.9, 6.1, "mmol/L"}}},
};

}  // namespace
}  // namespace generator_laboratory

void GenerateLaboratoryResults(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options) {
  using namespace generator_laboratory;
  const int perAdmission = options.labResultsPerAdmission;
  if (perAdmission <= 0 || admissions.isEmpty()) return;
  QRandomGenerator rnd(options.seed ^ 0x4c414230u);
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  // labResultDays below 1 counts as one day.
  const int days = std::max(1, options.labResultDays);
  const int requests = perAdmission;
  const QString result = QStringLiteral(
      "INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, ExamName, SectionCode, Reference, "
      "RequestDate, ResultDate, Released, MedTech, Pathologist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
  const QString line = QStringLiteral(
      "INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, LabExamID, Test, Result, ResultValue, Unit, "
      "NormalValue, NormalLow, NormalHigh, Flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Numbers count across all admissions, so each request of a run gets its own number: request 1
  // is "LG00000001".
  int request = 0;
  for (const QString& admission : admissions) {
    ado::RecordsetPtr stay =
        conn.Execute(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {admission});
    // Admissions with no patient row are skipped and use up no request numbers.
    if (stay->Eof()) continue;
    const QVariant patient = stay->Fields(0).Value();
    for (int i = 0; i < requests; ++i) {
      const Panel& p = kPanels[i % 2];
      // Even i take the blood count and odd i the chemistry panel, and each pair moves on one
      // test: i 0 and 1 take the first test of each, i 8 and 9 the fifth, then the cycle repeats.
      const int t = (i / 2) % 5;
      // Spread over the days, the last one today.
      const QDateTime resulted =
          now.addDays(-(days - 1) + qint64(i) * days / requests).addSecs(-3600 - rnd.bounded(3600));
      const QString number = QStringLiteral("LG%1").arg(++request, 8, 10, QLatin1Char('0'));
      // The reference groups request numbers by four, so requests 4 to 7 share "LS0000001"; the
      // request date is two hours before the result.
      conn.Execute(result, {number, admission, patient, QLatin1String(p.code), QLatin1String(p.name),
                            QLatin1String(p.section), QStringLiteral("LS%1").arg(request / 4, 7, 10, QLatin1Char('0')),
                            engine::StoreDateTime(resulted.addSecs(-7200)), engine::StoreDateTime(resulted),
                            QStringLiteral("RMT L. CRUZ"), QStringLiteral("DR. M. SALAZAR")});
      {
        const Test& test = p.tests[t];
        // bounded(140) - 20 runs from -20 to 119, placing the value from 20% of the range below
        // low to 19% above high, so some results are flagged: sodium with a draw of 0 is 133,
        // flagged L.
        const double value = test.low + (test.high - test.low) * (rnd.bounded(140) - 20) / 100.0;
        // Ranges below 1, such as hematocrit's, get two decimals and the rest one; ResultValue is
        // that rounded text read back as a number.
        const QString text = QString::number(value, 'f', test.high < 1 ? 2 : 1);
        // NormalValue prints the bounds as given, for example "120 - 160" or "0.37 - 0.47"; each
        // request gets a single line, numbered 1.
        conn.Execute(line, {number, 1, QLatin1String(test.code), QLatin1String(test.name), text, text.toDouble(),
                            QLatin1String(test.unit),
                            QStringLiteral("%1 - %2").arg(test.low).arg(test.high), test.low, test.high,
                            value < test.low ? QStringLiteral("L") : value > test.high ? QStringLiteral("H") : QString()});
      }
    }
  }
}

}  // namespace server

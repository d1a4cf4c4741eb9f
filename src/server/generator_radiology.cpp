// X-ray results for generated stations: released films of common exams on
// each admission, a few hours between request and result, read by the
// generated doctors, each with a short interpretation in rich text.

#include <QRandomGenerator>

#include "server/generator.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace generator_radiology {
namespace {

// One catalogue entry: code and name fill ExamID and ExamName, and findings and impression fill
// the interpretation text.
struct Exam {
  const char* code;
  const char* name;
  const char* findings;
  const char* impression;
};

// The exams are drawn uniformly; the same index picks an entry here and its prepared text in
// texts.
const Exam kExams[] = {
    {"CXPA", "CHEST PA", "Both lung fields are clear. The heart is not enlarged. The sulci are intact.",
     "Normal chest."},
    {"CXAP", "CHEST AP (PORTABLE)",
     "Haziness in the right lower lung field. The tip of the central line is at the "
     "cavoatrial junction.",
     "Right basal atelectasis or early pneumonia; line in place."},
    {"ABSU", "ABDOMEN SUPINE AND UPRIGHT", "No air-fluid levels. No free air under the diaphragm.",
     "Non-specific bowel gas pattern."},
    {"PELV", "PELVIS AP", "The pelvic ring is intact. Both hip joints are preserved.", "No fracture."},
    {"KNEE", "KNEE AP AND LATERAL", "Mild narrowing of the medial joint space with small osteophytes.",
     "Mild osteoarthritis."},
};

// Wraps findings and impression in an RTF document with bold FINDINGS and IMPRESSION headings,
// both filled in one arg call.
QString interpretation(const Exam& e) {
  return QStringLiteral(
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 "
             "\\b FINDINGS:\\b0\\par %1\\par\\par\\b IMPRESSION:\\b0\\par %2\\par}")
      .arg(QString::fromLatin1(e.findings), QString::fromLatin1(e.impression));
}

}  // namespace
}  // namespace generator_radiology

void GenerateRadiologyResults(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options) {
  using namespace generator_radiology;
  const int perAdmission = options.xrayResultsPerAdmission;
  if (perAdmission <= 0 || admissions.isEmpty()) return;
  // XOR with a fixed constant gives this generator its own stream while sharing options.seed with
  // the other generators.
  QRandomGenerator rnd(options.seed ^ 0x52414449u);
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  QStringList texts;
  // Built once per call, in kExams order, so texts[e] matches kExams[e].
  for (const Exam& e : kExams) texts << interpretation(e);
  const QString sql = QStringLiteral(
      "INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, ResultDate, "
      "RadiologistID, Released, Interpretation, XrayNum, ControlNum, Remarks, RadCode) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, '', ?)");
  // Counts across all admissions, so XrayNum and ControlNum do not repeat within a call; e.g. with
  // three films each, the second admission's first film is "XR-G-000004".
  int film = 0;
  for (const QString& admission : admissions) {
    ado::RecordsetPtr stay =
        conn.Execute(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {admission});
    // An admission with no tbPatient row is skipped; it uses no film numbers and no random draws.
    if (stay->Eof()) continue;
    const QVariant patient = stay->Fields(0).Value();
    for (int i = 0; i < perAdmission; ++i) {
      const int e = int(rnd.bounded(int(std::size(kExams))));
      // Film i lies (perAdmission - i) six-hour steps before now, less up to an hour. For example,
      // with 3 films they lie about 18, 12 and 6 hours back. The result is dated three hours after
      // the request, so it is always at least three hours before now.
      const QDateTime requested = now.addSecs(-3600LL * 6 * (perAdmission - i) - rnd.bounded(3600));
      ++film;
      // Request numbers restart at 0001 for each admission ("XG<admission>-0001"). The radiologist
      // is one of "D0001" to "D0005".
      conn.Execute(sql, {QStringLiteral("XG%1-%2").arg(admission).arg(i + 1, 4, 10, QLatin1Char('0')), admission,
                         patient, QString::fromLatin1(kExams[e].code), QString::fromLatin1(kExams[e].name),
                         engine::StoreDateTime(requested), engine::StoreDateTime(requested.addSecs(3600 * 3)),
                         QStringLiteral("D%1").arg(1 + rnd.bounded(5), 4, 10, QLatin1Char('0')), texts[e],
                         QStringLiteral("XR-G-%1").arg(film, 6, 10, QLatin1Char('0')),
                         QStringLiteral("C-G-%1").arg(film, 6, 10, QLatin1Char('0')), QStringLiteral("RAD-011")});
    }
  }
}

}  // namespace server

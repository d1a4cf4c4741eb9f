/*
 * Writes synthetic request lines into the station's nurse communication file. exams gathers the
 * active laboratory, x-ray and ultrasound catalogue entries with their RateA price.
 * GenerateRequestLines then draws, for each line, a stay, an exam, a request time within thirty
 * days of now and a fate, and inserts every line inside one transaction that is committed at the
 * end. All draws come from a generator seeded by options.seed.
 */
#include "server/generator_requests.h"

#include <QRandomGenerator>
#include <QVector>

#include "platform/engine/engine.h"

namespace server {

namespace generator_requests {
namespace {

// One catalogue exam, tagged with the department of the table it came from; amount stays a
// QVariant, so a Null RateA reaches Amount as Null.
struct Exam {
  QString dept;
  QString code;
  QString description;
  QVariant amount;
};

// Reads the tables in the order LB, XR, US; if all three have no active rows the vector is empty,
// and the caller then writes nothing.
QVector<Exam> exams(ado::Connection& conn) {
  QVector<Exam> out;
  const struct {
    const char* dept;
    const char* sql;
  } sources[] = {
      {"LB", "SELECT LabexamID, Description, RateA FROM BUILD_FILE..tbCoLabExam WHERE Status = 'A'"},
      {"XR", "SELECT XrayexamID, Description, RateA FROM BUILD_FILE..tbCoXrayExam WHERE Status = 'A'"},
      {"US", "SELECT UltraexamID, Description, RateA FROM BUILD_FILE..tbCoultraExam WHERE Status = 'A'"},
  };
  for (const auto& s : sources) {
    auto rs = conn.Execute(QString::fromLatin1(s.sql));
    for (; !rs->Eof(); rs->MoveNext())
      out.push_back({QString::fromLatin1(s.dept), rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                     rs->Fields(2).Value()});
  }
  return out;
}

}  // namespace
}  // namespace generator_requests

int GenerateRequestLines(ado::Connection& conn, const QStringList& stays, const RequestLineOptions& options) {
  // Zero or negative lines, or no stays, return 0 before the catalogue is queried.
  if (options.lines <= 0 || stays.isEmpty()) return 0;
  const QVector<generator_requests::Exam> exams = generator_requests::exams(conn);
  if (exams.isEmpty()) return 0;
  QRandomGenerator rnd(options.seed ^ 0x52455155u);
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  const QString sql = QStringLiteral(
      "INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, PatientType, RevenueID, ItemID, "
      "Description, Quantity, Amount, RequestDate, UserID, StationID, Stat, RecordStatus, ProcessDate, ProcessBy, "
      "RevokeDate, RevokeBy) VALUES (?, NULL, ?, ?, ?, ?, ?, 1, ?, ?, '1001', 'RR', ?, ?, ?, ?, ?, ?)");
  ado::Transaction t(conn);
  for (int i = 0; i < options.lines; ++i) {
    // Uniform draw with repeats, so one stay can get many lines and another none.
    const QString& stay = stays[int(rnd.bounded(qsizetype(stays.size())))];
    const generator_requests::Exam& e = exams[int(rnd.bounded(qsizetype(exams.size())))];
    const QDateTime requested = now.addSecs(-qint64(rnd.bounded(30 * 24 * 3600)));
    // Processing or revocation happens between one second and just under six hours after the
    // request.
    const QString acted = engine::StoreDateTime(requested.addSecs(qint64(rnd.bounded(1, 6 * 3600))));
    // Most are done with; a few still wait, a few were revoked.
    const int fate = int(rnd.bounded(20));
    const bool pending = fate == 0;
    const bool revoked = fate == 1;
    const bool processed = !pending && !revoked;
    // Request numbers are zero-padded to eight digits, e.g. firstNumber 1 and i 0 give
    // "G00000001". Stays ending in "B" are out-patient ("O"), all others "I". About one in ten
    // lines is STAT. RecordStatus is Null while pending, "R" when revoked and "X" when processed.
    // The process and revoke columns are filled only for their own fate.
    conn.Execute(sql, {QStringLiteral("G%1").arg(options.firstNumber + i, 8, 10, QLatin1Char('0')), stay,
                       stay.endsWith(QLatin1Char('B'), Qt::CaseInsensitive) ? QStringLiteral("O") : QStringLiteral("I"),
                       e.dept, e.code, e.description, e.amount, engine::StoreDateTime(requested),
                       rnd.bounded(10) == 0 ? QStringLiteral("Y") : QStringLiteral("N"),
                       pending ? QVariant() : QVariant(revoked ? QStringLiteral("R") : QStringLiteral("X")),
                       processed ? QVariant(acted) : QVariant(), processed ? QVariant(QStringLiteral("RMT")) : QVariant(),
                       revoked ? QVariant(acted) : QVariant(), revoked ? QVariant(QStringLiteral("1001")) : QVariant()});
  }
  // Nothing is committed until every insert has run; the return value is options.lines, one insert
  // per iteration.
  t.Commit();
  return options.lines;
}

}  // namespace server

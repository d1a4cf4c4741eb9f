// The demo station's rows for the department pick lists (audiometry, CT
// scan, heart station, nuclear medicine, physical therapy, pulmonary,
// neurology): an inactive audiometry exam beside the other catalogues' own,
// in every department an exam that class C has no rate for (CT angiography
// among the CT scans), and requests of these departments pending and
// processed today on a demo admission. The procedures the pick lists call
// are the chart's (exam_ordering.cpp).

#include "server/generator_catalogues.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_exam_picklists {
namespace {

struct DemoExam {
  const char* dept;
  const char* code;
  const char* description;
  double priceA;
  const char* status;  // "A" active, "I" inactive
  bool rateC;          // false: class C has no rate for it
};

const DemoExam kExams[] = {
    {"AU", "ABR", "AUDITORY BRAINSTEM RESPONSE, NEWBORN", 2500, "I", true},
    {"AU", "ACRF", "ACOUSTIC REFLEX TESTING", 650, "A", false},
    {"HS", "PCM", "POST-OPERATIVE CARDIAC MONITORING", 550, "A", false},
    {"NU", "GIBS", "GASTROINTESTINAL BLEEDING SCAN", 9500, "A", false},
    {"PT", "PTPO", "POST-OPERATIVE MOBILIZATION", 450, "A", false},
    {"PA", "OXT", "OXYGEN THERAPY, PER HOUR", 150, "A", false},
    {"NE", "NEPO", "NEUROLOGICAL ASSESSMENT, POST-OPERATIVE", 1500, "A", false},
};

struct DemoRequest {
  const char* number;
  const char* dept;
  const char* code;
  const char* description;
  double amount;
  bool processed;  // today, by the clock; else pending
};

// On admission 900105, beside the chart's own demo requests; priced as the
// catalogue prices them for class B, the class of his room.
const char* const kAdmission = "900105";
const DemoRequest kRequests[] = {
    {"RQ000171", "CT", "CTCH", "CT SCAN, CHEST", 5850, false},
    {"RQ000172", "HS", "ECG", "ECG 12 LEADS", 450, true},
    {"RQ000173", "PA", "ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1080, false},
    {"RQ000174", "NE", "EEG", "ELECTROENCEPHALOGRAPHY", 2700, true},
    {"RQ000175", "AU", "PTA", "PURE TONE AUDIOMETRY", 720, false},
};

void demo(ado::Connection& conn) {
  for (const DemoExam& e : kExams) {
    const ExamTable* table = ExamTableOf(Latin1(e.dept));
    QStringList rates;
    for (int r = 0; r < table->rates; ++r) rates << QStringLiteral("Rate") + QChar(u'A' + r);
    QVariantList values{Latin1(e.code), Latin1(e.description), Latin1(e.status)};
    QVariantList prices = RatesFrom(e.priceA, table->rates);
    if (!e.rateC) prices[2] = QVariant();
    conn.Execute(QStringLiteral("INSERT INTO %1 (%2, Description, Status, Common, %3) VALUES (?, ?, ?, 'N', %4)")
                     .arg(Latin1(table->table), Latin1(table->code), rates.join(QStringLiteral(", ")),
                          QStringLiteral("?, ").repeated(table->rates).chopped(2)),
                 values + prices);
  }
  // The CT scan list keeps its exams: one of them loses its class C rate.
  conn.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoCTExam SET RateC = NULL WHERE CTExamID = 'CTAN'"));

  const QVariant patient = HospitalNumberOf(conn, Latin1(kAdmission));
  if (patient.isNull()) return;
  const QDateTime now = engine::Clock::now();
  // Processed within the last hour, but never before today's midnight.
  const QDateTime processedAt = std::max(now.addSecs(-3600), QDateTime(now.date(), QTime(0, 0)));
  for (const DemoRequest& q : kRequests) {
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                "PatientType, RevenueID, ItemID, Description, Quantity, Amount, RequestDate, UserID, "
                                "StationID, Stat, RecordStatus, ProcessDate, ProcessBy) "
                                "VALUES (?, ?, ?, 'I', ?, ?, ?, 1, ?, ?, '1001', 'RR', 'N', ?, ?, ?)"),
                 {Latin1(q.number), patient, Latin1(kAdmission), Latin1(q.dept), Latin1(q.code),
                  Latin1(q.description), q.amount, engine::StoreDateTime(now.addSecs(-4 * 3600)),
                  q.processed ? QVariant(QStringLiteral("X")) : QVariant(),
                  q.processed ? QVariant(engine::StoreDateTime(processedAt)) : QVariant(),
                  q.processed ? QVariant(QStringLiteral("L. SANTOS")) : QVariant()});
  }
}

}  // namespace
}  // namespace topic_exam_picklists

Topic ExamPickListsTopic() { return TopicOf({}, topic_exam_picklists::demo); }

}  // namespace server

// The vital signs the recovery room records for an admission (one row per
// reading, listed oldest first for the chart's list and the printed sheet) and
// the height and weight kept on the admission's history.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_vitalsigns {
namespace {

// Appends one reading: admission, the time it was taken ("mm/dd/yyyy
// hh:mm:ss AM/PM"), blood pressure, temperature, pulse rate, respiratory rate
// and the user who took it. The values are kept as sent, so whatever the nurse
// typed is what the list shows; the admission, the time and the user are
// required, so no reading is ever stored that the list could not place.
void updateVitalSigns(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("No admission number was given for the vital signs."));
  const QString when = c.text(1).trimmed();
  bool ok = false;
  const QDateTime taken = engine::ParseServerDateTime(when, &ok);
  if (when.isEmpty() || !ok) c.raise(QStringLiteral("The time of the vital signs is not a date ('%1').").arg(when));
  const QString user = c.text(6).trimmed();
  if (user.isEmpty()) c.raise(QStringLiteral("The user who took the vital signs was not given."));
  const QString stay = RequireStay(c, id);
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDNum, ReadingDate, BloodPressure, Temperature, "
                        "PulseRate, RespiratoryRate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {stay, engine::StoreDateTime(taken), c.text(2), c.text(3), c.text(4), c.text(5), user});
}

// The readings of an admission, oldest first (two taken at one time in the
// order they were saved), with the six fields the chart's list and the
// printed sheet show: the time as a date-time, the texts as stored and the
// user ID of the encoder.
void vitalSignsOfAdmission(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT ReadingDate AS [DATE / TIME], BloodPressure AS [BLOOD PRESSURE], "
                               "Temperature AS [Temperature], RespiratoryRate AS [RESPIRATORY RATE], "
                               "PulseRate AS [PULSE RATE], UserID AS [Encoder] "
                               "FROM STATION..tbNurseVitalSigns WHERE IDNum = ? ORDER BY ReadingDate, TransNum"),
                {c.text(0).trimmed()});
}

// Stores the height and weight of an admission on its history row (made when
// the admission has none yet), as the texts sent: the chart header reads them
// back from there.
void saveHeightAndWeight(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("No admission number was given for the height and weight."));
  const QString stay = RequireStay(c, id);
  const QString height = c.text(1);
  const QString weight = c.text(2);
  const qint64 changed =
      c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = ?, Weight = ? WHERE IDNum = ?"),
             {height, weight, stay});
  if (changed > 0) return;
  c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, Height, Weight) VALUES (?, ?, ?)"),
         {stay, height, weight});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_UpdateVitalSigns", updateVitalSigns},
    {"STATION", "Nurse_GetVitalSigns", vitalSignsOfAdmission},
    {"STATION", "sp_Nurse_Save_Patient_HTWT", saveHeightAndWeight},
};

// A reading of a demo course: minutes before now, the four values as typed,
// the nurse who took it.
struct DemoReading {
  int minutesAgo;
  const char* bloodPressure;
  const char* temperature;
  const char* pulse;
  const char* respiration;
  const char* user;
};

struct DemoCourse {
  const char* admission;
  std::initializer_list<DemoReading> readings;
};

// Recovery-room courses, a reading every 15 minutes: 900101 came out of
// surgery cold and fast and settled within two hours; 900105 is in recovery
// now, hypertensive and febrile; 900103 has a short course. 900102 has none.
const DemoCourse kDemoCourses[] = {
    {"900101",
     {{1560, "150/95", "35.8", "118", "24", "1001"},
      {1545, "145/90", "36.0", "112", "22", "1001"},
      {1530, "138/88", "36.3", "104", "20", "2001"},
      {1515, "132/84", "36.5", "98", "20", "2001"},
      {1500, "128/82", "36.7", "92", "18", "1001"},
      {1485, "124/80", "36.9", "88", "18", "1001"},
      {1470, "120/78", "37.0", "84", "18", "2001"},
      {1455, "122/78", "37.1", "82", "16", "2001"},
      {1440, "118/76", "37.2", "80", "16", "1001"}}},
    {"900105",
     {{60, "210/120", "38.2", "108", "22", "1001"},
      {45, "190/110", "38.0", "104", "20", "1001"},
      {30, "170/100", "37.8", "100", "20", "2001"},
      {15, "160/95", "37.6", "96", "18", "2001"}}},
    {"900103",
     {{200, "110/70", "36.8", "76", "16", "1001"},
      {185, "112/72", "37.0", "74", "16", "1001"},
      {170, "114/74", "37.1", "72", "16", "1001"}}},
};

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  // Readings fall on the quarter hours, as the nurses take them.
  const QDateTime quarter(now.date(), QTime(now.time().hour(), now.time().minute() / 15 * 15));
  for (const DemoCourse& course : kDemoCourses) {
    const QString admission = Latin1(course.admission);
    if (!HasRow(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {admission})) continue;
    for (const DemoReading& r : course.readings) {
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDNum, ReadingDate, BloodPressure, "
                                  "Temperature, PulseRate, RespiratoryRate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {admission, engine::StoreDateTime(quarter.addSecs(-60LL * r.minutesAgo)), Latin1(r.bloodPressure),
                    Latin1(r.temperature), Latin1(r.pulse), Latin1(r.respiration), Latin1(r.user)});
    }
  }
  // Heights and weights as typed on some admissions; none taken on others.
  const struct {
    const char* admission;
    const char* height;
    const char* weight;
  } measures[] = {{"900102", "158.5", "55.50"}, {"900103", nullptr, nullptr}, {"900105", nullptr, nullptr}};
  for (const auto& m : measures) {
    conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = ?, Weight = ? WHERE IDNum = ?"),
                 {m.height ? QVariant(Latin1(m.height)) : QVariant(),
                  m.weight ? QVariant(Latin1(m.weight)) : QVariant(), Latin1(m.admission)});
  }
}

}  // namespace
}  // namespace topic_vitalsigns

Topic VitalSignsTopic() { return TopicOf(topic_vitalsigns::kProcedures, topic_vitalsigns::demo); }

}  // namespace server

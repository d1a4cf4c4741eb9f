// Vital-sign readings for generated stations: a recovery-room course on each
// admission, a reading every 15 minutes up to the station's "now", values
// scattered around normal with now and then one outside the plausible range.

#include <QRandomGenerator>

#include "server/generator.h"

namespace server {

void GenerateVitalSigns(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options) {
  const int perAdmission = options.vitalSignsPerAdmission;
  if (perAdmission <= 0 || admissions.isEmpty()) return;
  QRandomGenerator rnd(options.seed ^ 0x56495441u);
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  const QDateTime last(now.date(), QTime(now.time().hour(), now.time().minute() / 15 * 15));
  const QString users[] = {QStringLiteral("1001"), QStringLiteral("2001")};
  const QString sql = QStringLiteral(
      "INSERT INTO STATION..tbNurseVitalSigns (IDNum, ReadingDate, BloodPressure, Temperature, PulseRate, "
      "RespiratoryRate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (const QString& admission : admissions) {
    for (int i = perAdmission - 1; i >= 0; --i) {
      const bool outside = rnd.bounded(20) == 0;
      const int systolic = outside ? int(rnd.bounded(201, 230)) : int(rnd.bounded(95, 160));
      const int diastolic = systolic * 2 / 3 - int(rnd.bounded(0, 10));
      const QString temperature = QString::number(35.8 + rnd.bounded(30) / 10.0, 'f', 1);
      conn.Execute(
          sql, {admission, engine::StoreDateTime(last.addSecs(-900LL * i)),
                QStringLiteral("%1/%2").arg(systolic).arg(diastolic), temperature,
                QString::number(rnd.bounded(56, 118)), QString::number(rnd.bounded(12, 26)), users[rnd.bounded(2)]});
    }
  }
}

}  // namespace server

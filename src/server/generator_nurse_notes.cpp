// Nurses' notes for generated stations: one note a shift on each admission,
// back from the day before the station's "now", by the demo nurses in turn, some short and
// some of several paragraphs.

#include <QRandomGenerator>

#include "server/generator.h"

namespace server {

void GenerateNurseNotes(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options) {
  const int perAdmission = options.nurseNotesPerAdmission;
  if (perAdmission <= 0 || admissions.isEmpty()) return;
  QRandomGenerator rnd(options.seed ^ 0x4e4f5445u);
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  const QString users[] = {QStringLiteral("1001"), QStringLiteral("2001")};
  // Each shift's name and the hour its note is written at.
  const struct {
    const char* name;
    int hour;
  } shifts[] = {{"10PM-6AM", 3}, {"6AM-2PM", 10}, {"2PM-10PM", 18}};
  const QString sentences[] = {
      QStringLiteral("Awake and oriented; dressing dry and intact."),
      QStringLiteral("IVF infusing well; no swelling at the site."),
      QStringLiteral("Complained of pain at the incision site; analgesic given as ordered."),
      QStringLiteral("Vital signs taken and recorded; within normal limits."),
      QStringLiteral("Encouraged deep breathing and coughing exercises."),
      QStringLiteral("Voided freely; intake and output monitored."),
  };
  const QString sql = QStringLiteral(
      "INSERT INTO STATION..tbNurseNotes (IDNum, StationID, UserID, Transdate, Dayshift, Notes) "
      "VALUES (?, 'RR', ?, ?, ?, ?)");
  for (const QString& admission : admissions) {
    for (int i = perAdmission - 1; i >= 0; --i) {
      // Note i lies i shifts back from yesterday's last, so none is ahead of now.
      const QDate day = now.date().addDays(-1 - i / 3);
      const auto& shift = shifts[2 - i % 3];
      const QDateTime when(day, QTime(shift.hour, int(rnd.bounded(60))));
      QStringList paragraphs;
      const int count = rnd.bounded(8) == 0 ? 4 : 1;
      for (int p = 0; p < count; ++p) {
        QStringList words;
        for (int s = 0, n = 1 + int(rnd.bounded(3)); s < n; ++s) words << sentences[rnd.bounded(int(std::size(sentences)))];
        paragraphs << words.join(QLatin1Char(' '));
      }
      conn.Execute(sql, {admission, users[rnd.bounded(2)], engine::StoreDateTime(when),
                         QString::fromLatin1(shift.name), paragraphs.join(QLatin1Char('\n'))});
    }
  }
}

}  // namespace server

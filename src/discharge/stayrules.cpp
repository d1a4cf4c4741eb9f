/*
 * Keeps the stay log's date rules apart from its window: refusing an exit that is not after the
 * entry, proposing an exit time, and writing the server's date-time text.
 */
#include "discharge/stayrules.h"

#include <QDateTime>

#include "platform/forms/format.h"

namespace discharge {

bool ExitNotAfterEntry(const QDate& entryDate, const QTime& entryTime, const QDate& exitDate, const QTime& exitTime) {
  // The dates decide first; the times of day are compared only when both dates are the same.
  if (entryDate > exitDate) return true;
  if (entryDate < exitDate) return false;
  // The 24-hour texts compare as the times do, to the second.
  const QString format = QStringLiteral("HH:mm:ss");
  return exitTime.toString(format) <= entryTime.toString(format);
}

QTime DefaultExitTime(const QTime& serverTime) { return serverTime.addSecs(60); }

QString StayDateTimeText(const QDate& date, const QTime& time) {
  // The time is rebuilt from hour, minute and second, so any milliseconds are dropped before
  // formatting.
  return forms::Format(QDateTime(date, QTime(time.hour(), time.minute(), time.second())),
                       QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
}

}  // namespace discharge

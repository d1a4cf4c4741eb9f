#pragma once
// The rules of the recovery-room stay log that do not need its window: when an
// exit is refused, the exit the window proposes, and the date-time text the
// server is sent.

#include <QDate>
#include <QString>
#include <QTime>

namespace discharge {

// True when the exit is not later than the entry: a later entry date, or the
// same date with an exit time of day not after the entry's. Times count to the
// second, so equal times are refused.
bool ExitNotAfterEntry(const QDate& entryDate, const QTime& entryTime, const QDate& exitDate, const QTime& exitTime);

// The exit time the window proposes: the server's time of day plus one minute,
// going round midnight (11:59:30 PM gives 12:00:30 AM) while the date stays.
QTime DefaultExitTime(const QTime& serverTime);

// A date picker's date and a time picker's time of day as the server is sent
// them: "MM/DD/YYYY hh:mm:ss AM/PM", whatever the workstation's own forms.
QString StayDateTimeText(const QDate& date, const QTime& time);

}  // namespace discharge

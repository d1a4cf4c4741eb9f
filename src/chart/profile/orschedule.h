#pragma once
// The chart's operating-room schedule tab: the day's cases of every operating
// room in a day view (Schedule1), the day chosen in the month view of the
// current month (MonthView1), a request for an operation slot for the chart's
// patient (date within the coming week, starting hour, procedure, surgeon,
// anaesthesiologist, remarks) saved under a validated user holding right "12",
// a panel with a case's details, and the station's list of requests.

#include <QDate>
#include <QDateTime>
#include <QString>

class frmFinal;

namespace chart {

// --- Rules -------------------------------------------------------------------------

// The month check of a day clicked in the month view: the month of `shown`
// against the server's, year and month together.
enum class MonthCheck { LastMonth, ThisMonth, NextMonth };
MonthCheck CheckScheduleMonth(const QDate& shown, const QDate& server);

// The 23 starting hours of the list: "1:00:00 AM" to "11:00:00 PM" without midnight.
QStringList StartingHours();
// A starting hour as the box shows it: the hour of `moment`, "h:00:00 AM/PM".
QString StartingHourOf(const QDateTime& moment);
// The start a new request offers at the server's time `server`: the first
// whole hour after it (to the second), which the save takes; in the last hour
// of the day, midnight of the next.
QDateTime FirstStartAfter(const QDateTime& server);

// The operation's date and hour as the request sends it: "mm/dd/yyyy " and the hour's text.
QString OperationDateTimeText(const QDate& date, const QString& startingHour);
// The operation's moment from the date and the hour's text; invalid when the text is no time of day.
QDateTime OperationMoment(const QDate& date, const QString& startingHour);

// The request's summary: "Patient Name :<patient> Procedure :<procedure> Surgeon:<surgeon>
// Anesthesiologist :<anaesthesiologist> ", no blank after the colons.
QString RequestSummary(const QString& patient, const QString& procedure, const QString& surgeon,
                       const QString& anesthesiologist);

// A doctor as the look-up fills the name box: "LAST, FIRST", each part trimmed.
QString DoctorLookupName(const QString& lastName, const QString& firstName);

// --- The tab ----------------------------------------------------------------------

// The rooms and the time grid of the day view (SCHEDULE..sp_List_ORRooms and
// the first row of SCHEDULE..tbORApplication; without that row the grid stays
// as it was). A failure is reported here; the rooms added so far stay.
void LoadORRooms(frmFinal& chart);
// The day view's cases of the day the month view shows. Errors reach the caller.
void LoadORSchedule(frmFinal& chart);
// Back to a new request from the server's time, read now: the date picker
// from the server's day to six days after, on the day of the first start the
// save takes (FirstStartAfter) with that hour as the starting time, the
// remarks, the day's cases reloaded and the look-up boxes emptied. Errors
// reach the caller.
void ResetScheduleEntry(frmFinal& chart);

// A day clicked in the month view: another month is refused (the view goes
// back to the server's day and nothing else changes); this month's day is shown.
void MonthView1_DateClick(frmFinal& chart);
// A click in the day view: a case fills the panel and shows it; an empty place
// is handed back to the view.
void Schedule1_SelectionChange(frmFinal& chart, int& value);

// The look-ups: procedure (other revenue of the operating room), surgeon, anaesthesiologist.
void LookUpProcedure(frmFinal& chart);
// index 0 surgeon, 1 anaesthesiologist; true when a doctor was picked.
bool LookUpDoctor(frmFinal& chart, int which);
// Keys typed in the name boxes: capitals in the doctors' names, Enter runs the
// look-up (and goes on to the next box when a doctor was picked).
void ProcedureKeyPress(frmFinal& chart, int& KeyAscii);
void DoctorKeyPress(frmFinal& chart, int which, int& KeyAscii);

// The request's save, checked in this order: the operating room's clearance,
// procedure and surgeon given, the operation after the server's time now, the
// user validation by a user holding right "12" (a time refused leaves her in
// the starting time to mend it); then
// SCHEDULE..sp_Save_RequestORSchedule in a transaction, the notice and a
// reset. A failure is rolled back and reported and the fields keep what was typed.
void SaveScheduleRequest(frmFinal& chart);

// 0 save, 1 the chart's back button, 2 hides the panel, 3 hides the panel and
// shows the list of requests entered.
void cmdSaveSchedule_Click(frmFinal& chart, int index);

// Connects the tab's controls (once, from the chart's wiring).
void WireORSchedule(frmFinal& chart);

}  // namespace chart

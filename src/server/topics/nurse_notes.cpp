// The nurses' notes of an admission: one free-text note per row, written for a
// date, a time and a shift under the validated user, listed newest first on
// the chart's notes tab and corrected there by their author.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_nurse_notes {
namespace {

// The notes of an admission, newest first (two of one time, the later saved
// first): the five columns the chart's list shows in their order, the date and
// time of the note, its shift, the author's name (the user ID when the author
// is no longer among the users), the author's user ID and the note's number.
void notesOfAdmission(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT N.Transdate AS [Date / Time], N.Dayshift AS [Day Shift], "
                               "ifnull(U.LastName || ', ' || U.FirstName, N.UserID) AS [Entered By], "
                               "N.UserID AS [User ID], N.TransNum AS [TransNum] "
                               "FROM STATION..tbNurseNotes N "
                               "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = N.UserID "
                               "WHERE N.IDNum = ? ORDER BY N.Transdate DESC, N.TransNum DESC"),
                {c.text(0).trimmed()});
}

// Appends a note: the admission, the note's date and time ("mm/dd/yyyy
// hh:mm:ss AM/PM"), its text, its shift, the author's user ID and the station.
// The text is kept as sent; the admission, the time, the author and the
// station are required, so no note is stored that the list could not place
// or its author could not correct.
void saveNote(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("No admission number was given for the nurse's note."));
  const QString stay = RequireStay(c, id);
  const QDateTime when = DateTimeArg(c, 1, "time of the nurse's note");
  const QString user = c.text(4).trimmed();
  if (user.isEmpty()) c.raise(QStringLiteral("The author of the nurse's note was not given."));
  const QString station = StationArg(c, 5);
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, StationID, UserID, Transdate, Dayshift, Notes) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
         {stay, station, user, engine::StoreDateTime(when), c.text(3), c.text(2)});
}

// Rewrites a note's shift, date and time and text: the shift, the date and
// time ("mm/dd/yyyy hh:mm:ss AM/PM"), the text and the note's number. A number
// that names no note is refused, so a correction never goes nowhere unseen.
void updateNote(engine::ProcContext& c) {
  const QDateTime when = DateTimeArg(c, 1, "time of the nurse's note");
  bool given = false;
  const int transNum = c.integer(3, &given);
  if (!given) c.raise(QStringLiteral("The number of the nurse's note was not given."));
  const qint64 changed =
      c.exec(QStringLiteral("UPDATE STATION..tbNurseNotes SET Dayshift = ?, Transdate = ?, Notes = ? "
                            "WHERE TransNum = ?"),
             {c.text(0), engine::StoreDateTime(when), c.text(2), transNum});
  if (changed == 0) c.raise(QStringLiteral("The nurse's note %1 does not exist.").arg(transNum));
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_GetNotes", notesOfAdmission},
    {"STATION", "Nurse_SaveNursingNotes", saveNote},
    {"STATION", "sp_Nurse_Update_NurseNotes_New", updateNote},
};

// A demo note: days before today, the hour and minute it was written for,
// the shift, the author and the text.
struct DemoNote {
  int daysAgo;
  int hour;
  int minute;
  const char* shift;
  const char* user;
  const char* text;
};

struct DemoNotes {
  const char* admission;
  std::initializer_list<DemoNote> notes;
};

// 900101 has two days of notes over all three shifts by both nurses, one of
// them long and one holding a backquote (an apostrophe as the chart stores
// it); 900105 and 900103 a few each; 900102 none.
const DemoNotes kDemoNotes[] = {
    {"900101",
     {{2, 9, 15, "6AM-2PM", "1001",
       "Received from the operating room at 9:10 AM after appendectomy under spinal anaesthesia. Awake, "
       "oriented, drowsy at times. Dressing at the right lower quadrant dry and intact.\n"
       "IVF of D5LR 1 L running at 30 gtts/min, infusing well at the left metacarpal vein. Foley catheter "
       "to urine bag draining clear yellow urine.\n"
       "Complained of pain at the incision site, score 6/10. Ketorolac 30 mg IV given as ordered; pain "
       "score 3/10 after 30 minutes.\n"
       "Vital signs taken every 15 minutes and recorded. Kept on NPO until bowel sounds return. "
       "Side rails up, call light within reach. Will continue to monitor."},
      {2, 16, 40, "2PM-10PM", "2001", "Ambulated to the bathroom with assistance. Tolerated sips of water."},
      {2, 23, 30, "10PM-6AM", "1001", "Slept at intervals. No complaints of pain. Dressing dry."},
      {1, 3, 5, "10PM-6AM", "2001", "Patient`s wife at bedside. Reminded on deep breathing exercises."},
      {1, 10, 0, "6AM-2PM", "1001", "Bowel sounds present. Started on clear liquids as ordered."},
      {1, 18, 20, "2PM-10PM", "2001", "Afebrile. Voided 300 mL after the Foley catheter was removed."},
      {0, 7, 45, "6AM-2PM", "1001", "For transfer back to the ward once cleared by the anaesthesiologist."}}},
    {"900105",
     {{0, 1, 10, "10PM-6AM", "2001", "Arrived from the operating room shivering; warm blankets applied."},
      {0, 2, 0, "10PM-6AM", "1001", "BP 190/110; the anaesthesiologist informed, observed closely."}}},
    {"900103",
     {{1, 14, 0, "6AM-2PM", "1001", "Left leg in a posterior splint; toes warm, capillary refill under 2 s."},
      {0, 21, 30, "2PM-10PM", "2001", "Pain controlled with the PCA pump. Leg elevated on two pillows."}}},
};

void demo(ado::Connection& conn) {
  const QDate today = engine::Clock::now().date();
  const QDateTime now = engine::Clock::now();
  for (const DemoNotes& admission : kDemoNotes) {
    const QString id = Latin1(admission.admission);
    if (!HasRow(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id})) continue;
    for (const DemoNote& n : admission.notes) {
      QDateTime when(today.addDays(-n.daysAgo), QTime(n.hour, n.minute));
      // A note is never written for a time still to come.
      if (when > now) when = now.addSecs(-600);
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, StationID, UserID, Transdate, "
                                  "Dayshift, Notes) VALUES (?, 'RR', ?, ?, ?, ?)"),
                   {id, Latin1(n.user), engine::StoreDateTime(when), Latin1(n.shift), Latin1(n.text)});
    }
  }
}

}  // namespace
}  // namespace topic_nurse_notes

Topic NurseNotesTopic() { return TopicOf(topic_nurse_notes::kProcedures, topic_nurse_notes::demo); }

}  // namespace server

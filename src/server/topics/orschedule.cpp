// The operating rooms' schedule (database SCHEDULE): the rooms, the day grid,
// the cases booked for a day, and the stations' requests for an operation
// slot with what became of them.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_orschedule {
namespace {

// The active rooms in their order, under the heading the schedule reads.
void listRooms(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT RoomName AS [Room Name] FROM SCHEDULE..tbORRoom "
                               "WHERE ifnull(Status, 'A') = 'A' ORDER BY SortOrder, RoomName"));
}

// The cases of one day ("mm/dd/yyyy", blanks around it allowed) in every
// active room: the room's name, the start, the length in minutes, the text
// and the category (Null when none), by room and start.
void casesOfDay(engine::ProcContext& c) {
  const QDate day = DateArg(c, 0, "schedule day");
  c.returnQuery(QStringLiteral("SELECT R.RoomName AS RoomName, S.StartTime AS StartTime, S.Length AS Length, "
                               "S.Description AS Description, S.CategoryName AS CategoryName "
                               "FROM SCHEDULE..tbORSchedule S JOIN SCHEDULE..tbORRoom R ON R.RoomID = S.RoomID "
                               "WHERE S.StartTime >= ? AND S.StartTime < ? AND ifnull(R.Status, 'A') = 'A' "
                               "ORDER BY R.SortOrder, S.StartTime"),
                {StartOf(day), StartOf(day.addDays(1))});
}

// The server's date and time.
void transactionDate(engine::ProcContext& c) { c.returnQuery(QStringLiteral("SELECT GETDATE() AS Tdate")); }

bool exists(engine::ProcContext& c, const QString& sql, const QString& value) {
  auto rows = c.query(sql, {value});
  return rows && rows->rowCount > 0;
}

// A station's request for an operation slot, pending until the operating room
// confirms it. The values in order: the operation's date and hour, the
// request's summary, the operation's date and hour again, the admission, the
// user who validated the request, the procedure's code, the surgeon's, the
// anaesthesiologist's (may be empty), the hospital number, the station, the
// remarks, fourteen values the station sends empty, and the procedure's name.
void saveRequest(engine::ProcContext& c) {
  bool ok = false;
  const QString when = c.text(0).trimmed();
  const QDateTime operation = engine::ParseServerDateTime(when, &ok);
  if (when.isEmpty() || !ok) c.raise(QStringLiteral("The time of the operation is not a date ('%1').").arg(when));
  const QString stay = RequireStay(c, c.text(3).trimmed());
  const QString user = c.text(4).trimmed();
  if (user.isEmpty()) c.raise(QStringLiteral("The user who requested the operation was not given."));
  const QString procedure = c.text(5).trimmed();
  if (!exists(c,
              QStringLiteral("SELECT 1 FROM BUILD_FILE..TBCOOTHERREVENUE WHERE OTHERREVENUEID = ? "
                             "AND RevenueID = 'OR'"),
              procedure))
    c.raise(QStringLiteral("The procedure '%1' is not one of the operating room's.").arg(procedure));
  const QString doctor = QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?");
  const QString surgeon = c.text(6).trimmed();
  if (!exists(c, doctor, surgeon)) c.raise(QStringLiteral("The surgeon '%1' is not a doctor.").arg(surgeon));
  const QString anesthesiologist = c.text(7).trimmed();
  if (!anesthesiologist.isEmpty() && !exists(c, doctor, anesthesiologist))
    c.raise(QStringLiteral("The anesthesiologist '%1' is not a doctor.").arg(anesthesiologist));
  const QString station = StationArg(c, 9);
  c.exec(QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleRequest (OperationDate, Summary, IDNum, HospNum, "
                        "RequestedBy, ProcedureID, ProcedureName, SurgeonID, AnesthesiologistID, StationID, Remarks, "
                        "Status, RequestDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Pending', ?)"),
         {engine::StoreDateTime(operation), c.text(1), stay, c.text(8).trimmed(), user, procedure, c.text(25), surgeon,
          anesthesiologist, station, c.text(10), engine::StoreDateTime(engine::Clock::now())});
}

QString doctorName(ado::ResultSet& rows, int row, int lastColumn) {
  return PersonName(rows.at(row, lastColumn), rows.at(row, lastColumn + 1), rows.at(row, lastColumn + 2));
}

// A station's requests, newest first: the patient, the procedure, the surgeon,
// the anaesthesiologist, the operation's time, the request's number and
// admission (which name it to a revoke), its status and the remarks.
void requestsOfStation(engine::ProcContext& c) {
  const QString station = StationArg(c, 0);
  auto found = c.query(
      QStringLiteral("SELECT P.LastName, P.FirstName, P.MiddleName, R.ProcedureName, "
                     "S.LastName, S.FirstName, S.MiddleName, A.LastName, A.FirstName, A.MiddleName, "
                     "R.OperationDate, R.RequestNum, R.IDNum, R.Status, R.Remarks "
                     "FROM SCHEDULE..tbORScheduleRequest R "
                     "LEFT JOIN PATIENT_DATA..tbMaster P ON P.HospNum = R.HospNum "
                     "LEFT JOIN BUILD_FILE..tbCoDoctor S ON S.DoctorID = R.SurgeonID "
                     "LEFT JOIN BUILD_FILE..tbCoDoctor A ON A.DoctorID = R.AnesthesiologistID "
                     "WHERE R.StationID = ? ORDER BY R.RequestDate DESC, R.RequestNum DESC"),
      {station});
  auto rows = NewRows({QStringLiteral("Patient Name"), QStringLiteral("Procedure"), QStringLiteral("Surgeon"),
                       QStringLiteral("Anesthesiologist"), QStringLiteral("Operation Time"),
                       QStringLiteral("Request No."), QStringLiteral("Admission No."), QStringLiteral("Status"),
                       QStringLiteral("Remarks")},
                      {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp,
                       ado::adInteger, ado::adVarChar, ado::adVarChar, ado::adVarChar});
  for (int r = 0; found && r < found->rowCount; ++r) {
    AddRow(*rows, {doctorName(*found, r, 0), found->at(r, 3), doctorName(*found, r, 4), doctorName(*found, r, 7),
                   found->at(r, 10), found->at(r, 11), found->at(r, 12), found->at(r, 13), found->at(r, 14)});
  }
  c.returnRows(rows);
}

// Revokes a request, named by its number and admission, under the employee
// given; a request the operating room confirmed, or one revoked already, is
// refused.
void revokeRequest(engine::ProcContext& c) {
  bool given = false;
  const int number = c.integer(0, &given);
  const QString admission = c.text(1).trimmed();
  if (!given) c.raise(QStringLiteral("The request number was not given."));
  const QString employee = c.text(2).trimmed();
  if (employee.isEmpty()) c.raise(QStringLiteral("The employee who revokes the request was not given."));
  auto found = c.query(QStringLiteral("SELECT trim(ifnull(Status, '')) FROM SCHEDULE..tbORScheduleRequest "
                                      "WHERE RequestNum = ? AND IDNum = ?"),
                       {number, admission});
  if (!found || found->rowCount == 0)
    c.raise(QStringLiteral("The request %1 of admission %2 does not exist.").arg(number).arg(admission));
  const QString status = found->at(0, 0).toString();
  if (status.compare(QLatin1String("Confirmed"), Qt::CaseInsensitive) == 0)
    c.raise(QStringLiteral("The request %1 was confirmed by the operating room and can no longer be revoked.")
                .arg(number));
  if (status.compare(QLatin1String("Revoked"), Qt::CaseInsensitive) == 0)
    c.raise(QStringLiteral("The request %1 is already revoked.").arg(number));
  c.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = 'Revoked', RevokedBy = ?, RevokedOn = ? "
                        "WHERE RequestNum = ?"),
         {employee, engine::StoreDateTime(engine::Clock::now()), number});
}

const NamedProcedure kProcedures[] = {
    {"SCHEDULE", "sp_List_ORRooms", listRooms},
    {"SCHEDULE", "sp_Get_ORSCHEDULE", casesOfDay},
    {"SCHEDULE", "sp_Get_TransactionDate", transactionDate},
    {"SCHEDULE", "sp_Save_RequestORSchedule", saveRequest},
    {"SCHEDULE", "sp_ListORSchedule_Request", requestsOfStation},
    {"SCHEDULE", "sp_Revoke_ORSchedule_Request", revokeRequest},
};

const char* const kDemoRooms[][2] = {
    {"OR1", "MAJOR OR 1"}, {"OR2", "MAJOR OR 2"}, {"OR3", "MINOR OR"}, {"OR4", "OB-GYN OR"}};

// A day's cases, by hour and minute, length, room, procedure and category.
struct DemoCase {
  int hour, minute, length;
  int room;
  const char* description;
  const char* category;  // nullptr: none
};
const DemoCase kDemoDay[] = {
    {7, 30, 90, 0, "APPENDECTOMY - DR. SANTOS", "Elective"},
    {9, 30, 150, 0, "OPEN CHOLECYSTECTOMY - DR. REYES", "Elective"},
    {13, 0, 60, 0, "HERNIORRHAPHY - DR. SANTOS", "Elective"},
    {8, 0, 180, 1, "LAPAROSCOPIC CHOLECYSTECTOMY - DR. CRUZ", "Elective"},
    {11, 30, 45, 1, "EXPLORATORY LAPAROTOMY - DR. REYES", "Emergency"},
    {8, 30, 30, 2, "EXCISION OF SEBACEOUS CYST", "Minor"},
    {10, 0, 30, 2, "INCISION AND DRAINAGE", nullptr},
    {14, 0, 60, 2, "WOUND DEBRIDEMENT", "Minor"},
    {7, 0, 120, 3, "CESAREAN SECTION - DR. VILLANUEVA", "Urgent"},
    {10, 0, 180, 3, "TOTAL ABDOMINAL HYSTERECTOMY", "Elective"},
};

void demo(ado::Connection& conn) {
  int order = 0;
  for (const auto& room : kDemoRooms) {
    conn.Execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) "
                                "VALUES (?, ?, ?, 'A')"),
                 {Latin1(room[0]), Latin1(room[1]), ++order});
  }
  conn.Execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) "
                              "VALUES (?, 720, 30)"),
               {engine::StoreDateTime(QDateTime(QDate(1899, 12, 30), QTime(7, 0)))});

  // Two weeks of cases around today; each day leaves out a different case,
  // Sundays have only the emergencies.
  const QDate today = engine::Clock::now().date();
  for (int offset = -7; offset <= 7; ++offset) {
    const QDate day = today.addDays(offset);
    int n = 0;
    for (const DemoCase& k : kDemoDay) {
      ++n;
      if ((n + offset + 14) % 5 == 0) continue;
      if (day.dayOfWeek() == Qt::Sunday && (!k.category || QLatin1String(k.category) != QLatin1String("Emergency")))
        continue;
      conn.Execute(QStringLiteral("INSERT INTO SCHEDULE..tbORSchedule (RoomID, StartTime, Length, Description, "
                                  "CategoryName) VALUES (?, ?, ?, ?, ?)"),
                   {Latin1(kDemoRooms[k.room][0]), engine::StoreDateTime(QDateTime(day, QTime(k.hour, k.minute))),
                    k.length, Latin1(k.description), k.category ? QVariant(Latin1(k.category)) : QVariant()});
    }
  }

  // Requests of this station in every state, and one of another station.
  const QDateTime now = engine::Clock::now();
  const struct {
    int daysAhead, hour;
    const char* admission;
    const char* hospitalNumber;
    const char* procedure;
    const char* procedureName;
    const char* surgeon;
    const char* anesthesiologist;
    const char* station;
    const char* status;
    int requestedHoursAgo;
    const char* remarks;
  } requests[] = {
      {1, 9, "900101", "900001", "OR01", "APPENDECTOMY", "D0001", "D0003", "RR", "Pending", 3, "NPO since midnight"},
      {2, 13, "900105", "900005", "OR04", "HERNIORRHAPHY", "D0002", "", "RR", "Pending", 2, ""},
      {1, 8, "900102", "900002", "OR03", "LAPAROSCOPIC CHOLECYSTECTOMY", "D0002", "D0003", "RR", "Confirmed", 20,
       "Cleared by cardiology"},
      {3, 10, "900103", "900003", "OR01", "APPENDECTOMY", "D0001", "D0003", "RR", "Revoked", 30,
       "Wrong procedure requested"},
      {2, 15, "900104", "900004", "OR05", "TOTAL ABDOMINAL HYSTERECTOMY", "D0002", "D0003", "3F", "Pending", 5, ""},
  };
  for (const auto& r : requests) {
    const QDateTime operation(now.date().addDays(r.daysAhead), QTime(r.hour, 0));
    const QString summary = QStringLiteral("Patient Name :") + Latin1(r.hospitalNumber) +
                            QStringLiteral(" Procedure :") + Latin1(r.procedureName);
    const bool revoked = QLatin1String(r.status) == QLatin1String("Revoked");
    const bool confirmed = QLatin1String(r.status) == QLatin1String("Confirmed");
    const QString requested = engine::StoreDateTime(now.addSecs(-3600LL * r.requestedHoursAgo));
    conn.Execute(
        QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleRequest (OperationDate, Summary, IDNum, HospNum, "
                       "RequestedBy, ProcedureID, ProcedureName, SurgeonID, AnesthesiologistID, StationID, Remarks, "
                       "Status, RequestDate, ConfirmedBy, ConfirmedOn, RevokedBy, RevokedOn) "
                       "VALUES (?, ?, ?, ?, '1001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {engine::StoreDateTime(operation), summary, Latin1(r.admission), Latin1(r.hospitalNumber), Latin1(r.procedure),
         Latin1(r.procedureName), Latin1(r.surgeon), Latin1(r.anesthesiologist), Latin1(r.station), Latin1(r.remarks),
         Latin1(r.status), requested, confirmed ? QVariant(QStringLiteral("OR-NURSE")) : QVariant(),
         confirmed ? QVariant(requested) : QVariant(), revoked ? QVariant(QStringLiteral("2001")) : QVariant(),
         revoked ? QVariant(requested) : QVariant()});
  }
}

}  // namespace
}  // namespace topic_orschedule

Topic ORScheduleTopic() { return TopicOf(topic_orschedule::kProcedures, topic_orschedule::demo); }

}  // namespace server

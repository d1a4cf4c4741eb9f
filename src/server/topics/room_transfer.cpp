// Moving an admission to another room and the room it keeps meanwhile (its
// maintained room): the transfer with its history, the change and the end
// of a maintained room; demo rooms with rates in cents and a transfer to an
// additional bed.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_room_transfer {
namespace {

// The kept maintained-room row of an admission: a row while it keeps one.
const QString kKept = QStringLiteral("IDNum = ? AND ifnull(Status,'') = ''");

// The room `id` of the catalogue, refused when there is none: its station and rate.
ado::ResultSetPtr RequireRoom(engine::ProcContext& c, const QString& id) {
  const auto room =
      c.query(QStringLiteral("SELECT RoomID, StationID, RoomRate FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {id});
  if (room->rowCount == 0) c.raise(QStringLiteral("The room %1 does not exist.").arg(id));
  return room;
}

// 'admission','room','date and time',user,rate,'flag': the admission moves
// to the room at that time and rate. Both rooms' beds follow and the move is
// kept in the admission's transfer history; a rate below the room's own is an
// additional bed. Refused into a room whose beds are all taken (but on an
// additional bed), and into another station's room while a request of the
// admission waits at a department.
void roomTransfer(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString roomId = c.text(1).trimmed();
  const auto stay =
      c.query(QStringLiteral("SELECT RoomID, DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id});
  if (stay->rowCount == 0) c.raise(QStringLiteral("The admission %1 does not exist.").arg(id));
  if (!stay->at(0, 1).isNull())
    c.raise(QStringLiteral("The patient of admission %1 is already discharged; he cannot be transferred.").arg(id));
  const auto room = RequireRoom(c, roomId);
  const QDateTime when = DateTimeArg(c, 2, "transfer time");
  bool numeric = false;
  const double rate = c.money(4, &numeric);
  if (!numeric || rate < 0) c.raise(QStringLiteral("The room rate is not an amount ('%1').").arg(c.text(4)));
  const QString oldRoom = stay->at(0, 0).toString();
  const QString newRoom = room->at(0, 0).toString();
  const bool additionalBed = rate < room->at(0, 2).toDouble();
  if (oldRoom.compare(newRoom, Qt::CaseInsensitive) != 0) {
    const auto beds =
        c.query(QStringLiteral("SELECT ifnull(Beds,0), ifnull(Occupied,0) FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"),
                {newRoom});
    const int total = beds->at(0, 0).toInt();
    if (!additionalBed && total > 0 && beds->at(0, 1).toInt() >= total)
      c.raise(QStringLiteral("Room %1 has no free bed.").arg(newRoom));
    const auto stations =
        c.query(QStringLiteral("SELECT ifnull(StationID,'') FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {oldRoom});
    const QString from = stations->rowCount == 0 ? QString() : stations->at(0, 0).toString().trimmed();
    if (from.compare(room->at(0, 1).toString().trimmed(), Qt::CaseInsensitive) != 0 && HasPendingRequests(c, id))
      c.raise(QStringLiteral("The patient of admission %1 still has requests pending at the departments; he cannot "
                             "be transferred to another station.")
                  .arg(id));
  }
  c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"), {newRoom, id});
  if (oldRoom.compare(newRoom, Qt::CaseInsensitive) != 0) {
    c.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = CASE WHEN ifnull(Occupied,0) > 0 "
                          "THEN Occupied - 1 ELSE 0 END WHERE RoomID = ?"),
           {oldRoom});
    c.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = ifnull(Occupied,0) + 1 WHERE RoomID = ?"),
           {newRoom});
  }
  c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientRoomTransfer (IDNum, OldRoomID, NewRoomID, TransferDate, "
                        "RoomRate, AdditionalBed, TransferFlag, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, oldRoom, newRoom, engine::StoreDateTime(when), rate, additionalBed ? 1 : 0, c.text(5).trimmed(),
          c.text(3).trimmed(), engine::StoreDateTime(engine::Clock::now())});
}

// 'admission','user','status': the admission no longer keeps its maintained
// room: "R" released by a room transfer, "C" revoked. Refused when it keeps none.
void endMaintainedRoom(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString status = c.text(2).trimmed().toUpper();
  if (status != QLatin1String("R") && status != QLatin1String("C"))
    c.raise(QStringLiteral("A maintained room ends released ('R') or revoked ('C'), not '%1'.").arg(c.text(2)));
  const qint64 ended =
      c.exec(QStringLiteral("UPDATE STATION..tbNurseMaintainedRoom SET Status = ?, UpdatedBy = ?, UpdatedOn = ? "
                            "WHERE ") +
                 kKept,
             {status, c.text(1).trimmed(), engine::StoreDateTime(engine::Clock::now()), id});
  if (ended == 0) c.raise(QStringLiteral("The admission %1 keeps no maintained room.").arg(id));
}

// 'admission','room','station',rate,'user','old room': the admission keeps
// another room from now on; the room it replaces stays with the change.
void changeMaintainedRoom(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const auto room = RequireRoom(c, c.text(1).trimmed());
  bool numeric = false;
  const double rate = c.money(3, &numeric);
  if (!numeric || rate < 0) c.raise(QStringLiteral("The room rate is not an amount ('%1').").arg(c.text(3)));
  const QString station = c.text(2).trimmed();
  const qint64 changed =
      c.exec(QStringLiteral("UPDATE STATION..tbNurseMaintainedRoom SET PreviousRoomID = OldRoomID, OldRoomID = ?, "
                            "Station = ?, RoomRate = ?, UpdatedBy = ?, UpdatedOn = ? WHERE ") +
                 kKept,
             {room->at(0, 0), station.isEmpty() ? room->at(0, 1) : QVariant(station), rate, c.text(4).trimmed(),
              engine::StoreDateTime(engine::Clock::now()), id});
  if (changed == 0) c.raise(QStringLiteral("The admission %1 keeps no maintained room.").arg(id));
}

// --- Demo rows --------------------------------------------------------------------------

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  // Rooms whose rates run to the cent, in the recovery room and the wards;
  // the recovery room's has a second bed.
  struct Room {
    const char* id;
    const char* roomClass;
    const char* station;
    double rate;
    int beds;
  };
  const Room rooms[] = {
      {"RR-20", "B", "RR", 2250.50, 2}, {"3F-50", "A", "3F", 1850.50, 1}, {"ICU-50", "E", "ICU", 8250.75, 1}};
  for (const Room& r : rooms) {
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {Latin1(r.id)})) continue;
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, "
                                "Occupied, Status) VALUES (?, ?, ?, ?, ?, 0, 'A')"),
                 {Latin1(r.id), Latin1(r.roomClass), Latin1(r.station), r.rate, r.beds});
  }
  // The second maintained room is the ward room with cents.
  conn.Execute(
      QStringLiteral("UPDATE STATION..tbNurseMaintainedRoom SET OldRoomID = '3F-50', Station = '3F', "
                     "RoomRate = 1850.50 WHERE IDNum = '900103' AND ifnull(Status,'') = ''"));
  // A patient came to the recovery room yesterday on an additional bed, at half the rate.
  auto moved =
      conn.Execute(QStringLiteral("SELECT TOP 1 P.IDNum, P.RoomID, R.RoomRate FROM PATIENT_DATA..tbPatient P "
                                  "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                                  "WHERE R.StationID = 'RR' AND P.DischargeDate IS NULL AND P.IDNum NOT LIKE '9001%' "
                                  "ORDER BY P.IDNum"));
  if (moved->Eof()) return;
  const QDateTime when = now.addDays(-1);
  conn.Execute(
      QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientRoomTransfer (IDNum, OldRoomID, NewRoomID, "
                     "TransferDate, RoomRate, AdditionalBed, TransferFlag, UserID, TransDate) "
                     "VALUES (?, '3F-50', ?, ?, ?, 1, '1', '1001', ?)"),
      {moved->value(QStringLiteral("IDNum")), moved->value(QStringLiteral("RoomID")), engine::StoreDateTime(when),
       moved->value(QStringLiteral("RoomRate")).toDouble() / 2, engine::StoreDateTime(when)});
}

const NamedProcedure kProcedures[] = {
    {"PATIENT_DATA", "sp_Adm_RoomTransfer", roomTransfer},
    {"STATION", "sp_Nurse_Update_Maintained_Room", endMaintainedRoom},
    {"STATION", "sp_Nurse_Change_Maintained_Room", changeMaintainedRoom},
};

}  // namespace
}  // namespace topic_room_transfer

Topic RoomTransferTopic() { return TopicOf(topic_room_transfer::kProcedures, topic_room_transfer::demo); }

}  // namespace server

// The diet posted for an admission, with the station's log of the change, and
// the notifications the station sends to the hemodialysis unit: their save
// (at most one pending per admission), the station's list and the revocation;
// demo dialyzers, notifications in every state, stored diet remarks and the
// patients' classes.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_diet_hemodialysis {
namespace {

// --- Diet -----------------------------------------------------------------------------

// 'admission','hospital number','diet','ordered at','remarks','ordered by','extra meal':
// the admission's current diet becomes this one (tbPatient2, made when the
// admission has no row yet) and the order is kept as a diet order line.
void appendDiet(engine::ProcContext& c) {
  const QString id = RequireStay(c, c.text(0).trimmed());
  const QString diet = c.text(2).trimmed();
  if (diet.isEmpty()) c.raise(QStringLiteral("A diet code is required."));
  const auto known = c.query(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {diet});
  if (known->rowCount == 0) c.raise(QStringLiteral("The diet %1 does not exist.").arg(diet));
  const QString code = known->at(0, 0).toString();
  const QDateTime ordered = DateTimeArg(c, 3, "order date");
  const QString remarks = c.text(4);
  const QString extra = c.text(6).trimmed().toUpper();
  if (!extra.isEmpty() && extra != QLatin1String("Y"))
    c.raise(QStringLiteral("The extra meal flag is \"Y\" or empty, not '%1'.").arg(c.text(6)));

  const qint64 updated =
      c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ?, DietRemarks = ? WHERE IDNum = ?"),
             {code, remarks, id});
  if (updated == 0) {
    c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) VALUES (?, ?, ?)"),
           {id, code, remarks});
  }
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseDietOrder (IDNum, HospNum, DietID, DietRemarks, OrderDate, "
                        "OrderedBy, ExtraMeal, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, c.text(1).trimmed(), code, remarks, engine::StoreDateTime(ordered), c.text(5).trimmed(), extra,
          engine::StoreDateTime(engine::Clock::now())});
}

// 'admission','text','user','station': one line of the station's log, at the server's time.
void saveStationLog(engine::ProcContext& c) {
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseStationLogs (IDNum, LogText, UserID, StationID, LogDate) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {c.text(0).trimmed(), c.text(1), c.text(2).trimmed(), c.text(3).trimmed(),
          engine::StoreDateTime(engine::Clock::now())});
}

// --- Hemodialysis ---------------------------------------------------------------------

const QString kPending = QStringLiteral("ifnull(recordstatus,'') = ''");

// The captions of the vascular access types by the index the station sends.
const char* const kAccessTypes[] = {"AVF", "AVS", "FC", "GRAFT", "JC", "SC"};

// An index the station sends for one of its option groups: an integer below
// `count`, or empty when no option was chosen.
QString IndexArg(engine::ProcContext& c, int i, int count, const char* what) {
  if (c.text(i).trimmed().isEmpty()) return {};
  const int index = c.integer(i);
  if (index < 0 || index >= count)
    c.raise(QStringLiteral("The %1 '%2' is not one of the choices.").arg(Latin1(what), c.text(i)));
  return QString::number(index);
}

// Nineteen values: hospital number, admission, sent at, ward, room, class
// ("P", "S" or empty), treatment date and time, duration, access type index,
// dialyzer, consultant, resident, diagnosis, dialysate index, heparin,
// others, protamine sulfate, transaction type ("0" cash, "1" charge) and the
// patient type ("I"). The notification is kept pending for the unit; a
// second one is refused while the admission has one pending.
void saveRequest(engine::ProcContext& c) {
  const QString id = RequireStay(c, c.text(1).trimmed());
  if (c.query(QStringLiteral("SELECT 1 FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ? AND ") + kPending, {id})
          ->rowCount > 0)
    c.raise(QStringLiteral("A notification of admission %1 is already pending at the hemodialysis unit.").arg(id));
  const QDateTime sent = DateTimeArg(c, 2, "date sent");
  const QDateTime treatment = DateTimeArg(c, 6, "hemodialysis date");
  const QString access = IndexArg(c, 8, 6, "type of access");
  const QString dialysate = IndexArg(c, 13, 5, "dialysate");
  const QString transaction = IndexArg(c, 17, 2, "transaction type");
  c.exec(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, idnum, Transdate, StationID, RoomID, "
                        "PatientClass, HemoDate, Duration, AccessType, DialyzerID, ConsultantID, ResidentID, "
                        "Diagnosis, Dialysate, Heparin, Others, ProtamineSulfate, TransType, PatientType, "
                        "recordstatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
         {c.text(0).trimmed(), id, engine::StoreDateTime(sent), c.text(3).trimmed(), c.text(4).trimmed(),
          c.text(5).trimmed(), engine::StoreDateTime(treatment), c.text(7), access, c.text(9).trimmed(),
          c.text(10).trimmed(), c.text(11).trimmed(), c.text(12), dialysate, c.text(14), c.text(15), c.text(16),
          transaction, c.text(18).trimmed()});
}

QString Shown(const QVariant& at) {
  return at.isNull() ? QString() : at.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

// 'station': the notifications sent from the station's rooms, newest first:
// admission, request number (what a revocation names), patient, dialyzer,
// consultant, room, access type, treatment date, date sent and state.
void stationRequests(engine::ProcContext& c) {
  const QString station = StationArg(c, 0);
  const auto found =
      c.query(QStringLiteral("SELECT H.idnum, H.RequestNum, M.LastName, M.FirstName, M.MiddleName, "
                             "ifnull(Z.Description, ifnull(H.DialyzerID,'')), D.LastName, D.FirstName, D.MiddleName, "
                             "H.RoomID, H.AccessType, H.HemoDate, H.Transdate, ifnull(H.recordstatus,'') "
                             "FROM HEMODIALYSIS..tbHemo_Communication H "
                             "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = H.HospNum "
                             "LEFT OUTER JOIN HEMODIALYSIS..tbHemoDialyzer Z ON Z.DialyzerID = H.DialyzerID "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = H.ConsultantID "
                             "WHERE H.StationID = ? ORDER BY H.Transdate DESC, H.RequestNum DESC"),
              {station});
  auto rows =
      NewRows({QStringLiteral("Adm. No."), QStringLiteral("Request No."), QStringLiteral("Patient"),
               QStringLiteral("Dialyzer"), QStringLiteral("Consultant"), QStringLiteral("Room"),
               QStringLiteral("Access"), QStringLiteral("Scheduled"), QStringLiteral("Sent"), QStringLiteral("Status")},
              QVector<ado::DataTypeEnum>(10, ado::adVarChar));
  for (int r = 0; r < found->rowCount; ++r) {
    bool indexed = false;
    const int access = found->at(r, 10).toString().toInt(&indexed);
    const QString status = found->at(r, 13).toString().trimmed().toUpper();
    AddRow(*rows, {found->at(r, 0).toString(), found->at(r, 1).toString(),
                   PersonName(found->at(r, 2), found->at(r, 3), found->at(r, 4)), found->at(r, 5).toString(),
                   DoctorName(found->at(r, 6), found->at(r, 7), found->at(r, 8)), found->at(r, 9).toString(),
                   indexed && access >= 0 && access < 6 ? Latin1(kAccessTypes[access]) : QString(),
                   Shown(found->at(r, 11)), Shown(found->at(r, 12)),
                   status.isEmpty()               ? QStringLiteral("Pending")
                   : status == QLatin1String("R") ? QStringLiteral("Revoked")
                                                  : QStringLiteral("Processed")});
  }
  c.returnRows(rows);
}

// 'request number': the pending notification is revoked. Refused when there
// is no such notification or the unit has it already (or it was revoked).
void revokeRequest(engine::ProcContext& c) {
  bool given = false;
  const int number = c.integer(0, &given);
  const auto found =
      given ? c.query(QStringLiteral("SELECT ifnull(recordstatus,'') FROM HEMODIALYSIS..tbHemo_Communication "
                                     "WHERE RequestNum = ?"),
                      {number})
            : ado::ResultSetPtr();
  if (!found || found->rowCount == 0)
    c.raise(
        QStringLiteral("The hemodialysis request %1 does not exist.").arg(given ? QString::number(number) : QString()));
  if (!found->at(0, 0).toString().trimmed().isEmpty())
    c.raise(QStringLiteral("The hemodialysis request %1 is no longer pending; it cannot be revoked.").arg(number));
  c.exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemo_Communication SET recordstatus = 'R', UpdatedOn = ? "
                        "WHERE RequestNum = ? AND ") +
             kPending,
         {engine::StoreDateTime(engine::Clock::now()), number});
}

// --- Demo rows --------------------------------------------------------------------------

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  const char* const dialyzers[][2] = {
      {"FX60", "FX 60 CLASSIX"}, {"FX80", "FX 80 CLASSIX"}, {"PF14L", "POLYFLUX 14L"},      {"PF17L", "POLYFLUX 17L"},
      {"REX15", "REXEED-15S"},   {"ELI17", "ELISIO-17H"},   {"F6HPS", "F6 HPS (LOW FLUX)"}, {"SF150", "SUREFLUX 150E"},
  };
  for (const auto& d : dialyzers) {
    conn.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description) VALUES (?, ?)"),
                 {Latin1(d[0]), Latin1(d[1])});
  }

  // The diet the first patient keeps comes with the catalogue's remarks; the
  // last has no diet yet. Pay, service and unclassified patients.
  auto kept =
      conn.Execute(QStringLiteral("SELECT D.Remarks FROM PATIENT_DATA..tbPatient2 P "
                                  "INNER JOIN BUILD_FILE..tbCoDiet D ON D.DietID = P.DietID "
                                  "WHERE P.IDNum = '900101'"));
  if (!kept->Eof()) {
    conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietRemarks = ? WHERE IDNum = '900101'"),
                 {kept->Fields(0).Value()});
  }
  conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PatientClass = 'S' WHERE IDNum = '900103'"));
  conn.Execute(
      QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = NULL, DietRemarks = NULL, "
                     "PatientClass = '' WHERE IDNum = '900105'"));

  // Notifications: the first patient's last one processed and an earlier one
  // revoked; the third patient's still pending.
  struct Request {
    const char* id;
    int sentHoursAgo;
    int treatmentInHours;
    const char* access;
    const char* dialyzer;
    const char* consultant;
    const char* status;
  };
  const Request requests[] = {
      {"900101", 30, -20, "0", "FX60", "D0001", "R"},
      {"900101", 20, -4, "2", "PF14L", "D0002", "P"},
      {"900103", 2, 22, "3", "REX15", "D0003", ""},
  };
  for (const Request& r : requests) {
    auto stay = conn.Execute(
        QStringLiteral("SELECT P.HospNum, P.RoomID, ifnull(R.StationID,''), ifnull(P2.PatientClass,''), "
                       "ifnull(H.ADMDiagnosis,'') FROM PATIENT_DATA..tbPatient P "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                       "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum "
                       "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum WHERE P.IDNum = ?"),
        {Latin1(r.id)});
    if (stay->Eof()) continue;
    const QString cls = stay->Fields(3).Value().toString().trimmed();
    conn.Execute(
        QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, idnum, Transdate, StationID, RoomID, "
                       "PatientClass, HemoDate, Duration, AccessType, DialyzerID, ConsultantID, ResidentID, "
                       "Diagnosis, Dialysate, Heparin, Others, ProtamineSulfate, TransType, PatientType, "
                       "recordstatus, UpdatedOn) VALUES (?, ?, ?, ?, ?, ?, ?, '4 HOURS', ?, ?, ?, 'D0004', ?, '0', "
                       "'2,000 UNITS BOLUS', 'MONITOR BP EVERY 30 MINUTES', '', '1', 'I', ?, ?)"),
        {stay->Fields(0).Value(), Latin1(r.id), engine::StoreDateTime(now.addSecs(-3600LL * r.sentHoursAgo)),
         stay->Fields(2).Value(), stay->Fields(1).Value(), cls == QLatin1String("P") ? cls : QStringLiteral("S"),
         engine::StoreDateTime(now.addSecs(3600LL * r.treatmentInHours)), Latin1(r.access), Latin1(r.dialyzer),
         Latin1(r.consultant), stay->Fields(4).Value(), Latin1(r.status),
         *r.status ? QVariant(engine::StoreDateTime(now.addSecs(-3600LL * (r.sentHoursAgo - 1)))) : QVariant()});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_AppendDiet", appendDiet},
    {"STATION", "sp_Save_Station_Logs", saveStationLog},
    {"HEMODIALYSIS", "sp_Save_Hemodialysis_Request", saveRequest},
    {"HEMODIALYSIS", "sp_Get_Hemodialysis_Request", stationRequests},
    {"HEMODIALYSIS", "sp_Revoke_Hemodialysis_Request", revokeRequest},
};

}  // namespace
}  // namespace topic_diet_hemodialysis

Topic DietHemodialysisTopic() { return TopicOf(topic_diet_hemodialysis::kProcedures, topic_diet_hemodialysis::demo); }

}  // namespace server

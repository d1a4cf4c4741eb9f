// The data behind the station reports of the main window's menus: the diet
// list, the census of a day, the day's discharges, the station's income
// (detailed and summary), the patient's ledger, the recovery-room stay
// logbook, the status of the discharge notices and the patient's requests.
//
// The census and the discharge list are prepared first by a procedure that
// writes work rows for one station and one day; their templates then read
// those rows. Every other report reads its rows from a procedure at once.

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <vector>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_station_menu_reports {
namespace {

// --- Shared pieces ------------------------------------------------------------------

// "2 h 05 min" from two date-times; empty while the second is unknown.
QString durationText(const QDateTime& from, const QDateTime& to) {
  // An invalid or missing time on either side, or an exit before the entry, yields an empty text,
  // so the duration column stays blank.
  if (!from.isValid() || !to.isValid() || to < from) return {};
  // Whole minutes, truncated: 10:00:00 to 12:05:59 is 7559 seconds, so 125 minutes.
  const qint64 minutes = from.secsTo(to) / 60;
  // Hours are not padded and minutes are padded to two digits, so 125 minutes prints as "2 h 05
  // min" and 600 minutes as "10 h 00 min".
  return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// --- Census ---------------------------------------------------------------------------

// What the census counts of one admission on one day.
struct CensusStay {
  // Compared by calendar date only, so the time of day never moves a stay from one day to another.
  QDateTime admitted;
  // Set from a Null DischargeDate; each test below treats it as "not yet discharged".
  QDateTime discharged;  // invalid: still admitted
  // Admitted on an earlier day and not discharged before the day, so a patient discharged on the
  // day still counts at its start. For example, admitted on the 3rd and discharged on the 5th: for
  // the 5th this is true, and dischargedOn is also true.
  bool inHouseAtStart(const QDate& d) const {
    return admitted.date() < d && (!discharged.isValid() || discharged.date() >= d);
  }
  // Mutually exclusive with inHouseAtStart for any stay admitted on or before the day.
  bool admittedOn(const QDate& d) const { return admitted.date() == d; }
  bool dischargedOn(const QDate& d) const { return discharged.isValid() && discharged.date() == d; }
  // Admitted on or before the day and not discharged on it or earlier. For the rows prepareCensus
  // reads, exactly one of inHouseAtStart and admittedOn holds, and exactly one of dischargedOn and
  // inHouseAtEnd. So start + admissions − discharges = end census.
  bool inHouseAtEnd(const QDate& d) const {
    return admitted.date() <= d && (!discharged.isValid() || discharged.date() > d);
  }
};

// The combined case must be tested first; otherwise a same-day admission and discharge would be
// reported only as "ADMITTED".
QString censusStatus(const CensusStay& s, const QDate& d) {
  if (s.admittedOn(d) && s.dischargedOn(d)) return QStringLiteral("ADMITTED AND DISCHARGED");
  if (s.admittedOn(d)) return QStringLiteral("ADMITTED");
  if (s.dischargedOn(d)) return QStringLiteral("DISCHARGED");
  return QStringLiteral("IN HOUSE");
}

// PATIENT_DATA..sp_Adm_CensusByStation 'yyyy/mm/dd','station': the census of
// the station's rooms on that day replaces the one prepared before for the
// same day and station. A patient counts for the room his admission names now.
void prepareCensus(engine::ProcContext& c) {
  // Argument 0 is the day and argument 1 the station; the discharge list takes them in the other
  // order.
  const QDate day = DateArg(c, 0, "census date");
  const QString station = StationArg(c, 1);
  // The day is the half-open range [dayStart, nextDayStart), so a stay ending exactly at midnight
  // belongs to the next day.
  const QString dayStart = StartOf(day);
  const QString nextDayStart = StartOf(day.addDays(1));

  auto stationRow =
      c.query(QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoStation WHERE StationID = ?"), {station});
  // The station's description is checked before the old census is deleted, so an unknown station
  // goes through c.raise before any rows are removed.
  if (stationRow->rowCount == 0) c.raise(QStringLiteral("There is no station %1.").arg(station));
  const QString stationName = stationRow->at(0, 0).toString();
  // Rooms with no Status count as active, and missing bed counts add 0. A station without active
  // rooms gives 0 rather than Null, and the same total is written on every row.
  auto beds = c.query(QStringLiteral("SELECT ifnull(sum(ifnull(Beds,0)),0) FROM BUILD_FILE..tbCoRoom "
                                     "WHERE StationID = ? AND ifnull(Status,'A') = 'A'"),
                      {station});

  // Only stays that overlap the day are read: admitted before the next day starts and discharged,
  // if at all, on or after the day's start. The inner join on the room leaves out admissions whose
  // RoomID has no room record.
  const auto rows = c.query(
      QStringLiteral("SELECT P.IDNum, P.HospNum, P.RoomID, C.Description, M.LastName, M.FirstName, M.MiddleName, "
                     "M.Sex, M.BirthDate, P.AdmissionDate, P.DischargeDate, D.LastName, D.FirstName, D.MiddleName, "
                     "H.ADMDiagnosis "
                     "FROM PATIENT_DATA..tbPatient P "
                     "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoRoomClass C ON C.RoomClassID = R.RoomClassID "
                     "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                     "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
                     "WHERE R.StationID = ? AND P.AdmissionDate < ? "
                     "AND (P.DischargeDate IS NULL OR P.DischargeDate >= ?) "
                     "ORDER BY P.RoomID, P.AdmissionDate, P.IDNum"),
      {station, nextDayStart, dayStart});

  // Station-wide counts for the day; they are copied onto every census row rather than stored
  // once.
  qlonglong start = 0, admitted = 0, discharged = 0, end = 0;
  std::vector<CensusStay> stays;
  for (int i = 0; i < rows->rowCount; ++i) {
    // A Null DischargeDate becomes an invalid date-time, which CensusStay reads as still admitted.
    CensusStay s{rows->at(i, 9).toDateTime(), rows->at(i, 10).isNull() ? QDateTime() : rows->at(i, 10).toDateTime()};
    if (s.inHouseAtStart(day)) ++start;
    if (s.admittedOn(day)) ++admitted;
    if (s.dischargedOn(day)) ++discharged;
    if (s.inHouseAtEnd(day)) ++end;
    // Kept in the same order as the query rows, so stays[i] matches row i in the insert loop
    // below.
    stays.push_back(s);
  }

  // The earlier census of this day and station is removed even when the query found nobody, so an
  // empty day leaves no stale rows.
  c.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmCensus WHERE CensusDate = ? AND StationID = ?"),
         {dayStart, station});
  // One preparation time is taken for the whole run, so every row of this census carries the same
  // PreparedOn.
  const QString prepared = engine::StoreDateTime(engine::Clock::now());
  for (int i = 0; i < rows->rowCount; ++i) {
    // DaysIn counts both the admission day and the census day. Admitted on the 3rd, the census of
    // the 5th gives 2 + 1 = 3; admitted on the census day gives 1.
    const CensusStay& s = stays[size_t(i)];
    c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmCensus (CensusDate, StationID, StationName, RoomID, "
                          "RoomClass, IDNum, HospNum, PatientName, Sex, Age, AdmissionDate, DischargeDate, DaysIn, "
                          "Doctor, Diagnosis, Status, Beds, StartCensus, Admissions, Discharges, EndCensus, "
                          "PreparedOn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {dayStart,
            station,
            stationName,
            rows->at(i, 2),
            rows->at(i, 3),
            rows->at(i, 0),
            rows->at(i, 1),
            PersonName(rows->at(i, 4), rows->at(i, 5), rows->at(i, 6)),
            rows->at(i, 7),
            AgeOn(rows->at(i, 8), day),
            rows->at(i, 9),
            rows->at(i, 10),
            s.admitted.date().daysTo(day) + 1,
            DoctorName(rows->at(i, 11), rows->at(i, 12), rows->at(i, 13)),
            rows->at(i, 14),
            censusStatus(s, day),
            beds->at(0, 0),
            start,
            admitted,
            discharged,
            end,
            prepared});
  }
}

// --- Discharges for the day -------------------------------------------------------------

// STATION..Nurse_dischargeList 'station','MM/DD/YYYY': the admissions of the
// station's rooms discharged on that day replace the station's list prepared
// before.
void prepareDischargeList(engine::ProcContext& c) {
  // The station comes first here and the date second, the reverse of prepareCensus.
  const QString station = StationArg(c, 0);
  const QDate day = DateArg(c, 1, "discharge date");
  // The doctor is the discharging doctor, or the first attending doctor when that field is Null or
  // empty. The range [day, next day) keeps only discharges on that day.
  const auto rows = c.query(
      QStringLiteral("SELECT P.IDNum, P.HospNum, M.LastName, M.FirstName, M.MiddleName, P.RoomID, P.AdmissionDate, "
                     "P.DischargeDate, D.LastName, D.FirstName, D.MiddleName, H.FinalDiagnosis, H.ADMDiagnosis, "
                     "U.LastName, U.FirstName, U.MiddleName, P.DischargedBy "
                     "FROM PATIENT_DATA..tbPatient P "
                     "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                     "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D "
                     "ON D.DoctorID = ifnull(nullif(P.DischargeDr,''), P.AttendingDr1) "
                     "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
                     "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = P.DischargedBy "
                     "WHERE R.StationID = ? AND P.DischargeDate >= ? AND P.DischargeDate < ? "
                     "ORDER BY P.DischargeDate, P.IDNum"),
      {station, StartOf(day), StartOf(day.addDays(1))});

  // Every earlier list of the station is deleted whatever its date, so each station keeps a single
  // list: the last one prepared.
  c.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeList WHERE StationID = ?"), {station});
  for (int i = 0; i < rows->rowCount; ++i) {
    const QDateTime admitted = rows->at(i, 6).toDateTime();
    // The final diagnosis is used unless it is blank after trimming; then the admission diagnosis
    // is used.
    const QString diagnosis =
        rows->at(i, 11).toString().trimmed().isEmpty() ? rows->at(i, 12).toString() : rows->at(i, 11).toString();
    QString by = PersonName(rows->at(i, 13), rows->at(i, 14), rows->at(i, 15));
    // When the discharging user has no nurse-user record, the stored user ID is printed instead of
    // a name.
    if (by.isEmpty()) by = rows->at(i, 16).toString();
    // DaysIn here is the number of days between admission and discharge, at least 1, with no +1:
    // admitted on the 3rd and discharged on the 5th gives 2, and the same day gives 1. It is Null
    // when the admission date is unreadable.
    c.exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeList (StationID, ListDate, IDNum, HospNum, "
                          "PatientName, RoomID, AdmissionDate, DischargeDate, DaysIn, Doctor, Diagnosis, "
                          "DischargedBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {station, StartOf(day), rows->at(i, 0), rows->at(i, 1),
            PersonName(rows->at(i, 2), rows->at(i, 3), rows->at(i, 4)), rows->at(i, 5), rows->at(i, 6), rows->at(i, 7),
            admitted.isValid() ? QVariant(std::max<qint64>(1, admitted.date().daysTo(day))) : QVariant(),
            DoctorName(rows->at(i, 8), rows->at(i, 9), rows->at(i, 10)), diagnosis, by});
  }
  // The run row is replaced as well. It keeps the date, the preparation time and the count,
  // including a count of 0, for the template to read.
  c.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeListRun WHERE StationID = ?"), {station});
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeListRun (StationID, ListDate, PreparedOn, Discharges) "
                        "VALUES (?, ?, ?, ?)"),
         {station, StartOf(day), engine::StoreDateTime(engine::Clock::now()), rows->rowCount});
}

// --- Diet list ------------------------------------------------------------------------

// STATION..Nurse_DietList 'station': the patients now in the station's rooms
// with the diet ordered for each.
void dietList(engine::ProcContext& c) {
  // Only current patients are listed: those whose admission has no discharge date, in rooms of
  // this station.
  const QString station = StationArg(c, 0);
  // The diet shown is the diet's description, or the bare DietID when the catalogue has no such
  // diet, or an empty text when none was ordered.
  const auto rows =
      c.query(QStringLiteral("SELECT P.RoomID, P.IDNum, P.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, "
                             "M.BirthDate, ifnull(T.Diet, ifnull(P2.DietID,'')), ifnull(P2.DietRemarks,''), "
                             "ifnull(H.ADMDiagnosis,''), D.LastName, D.FirstName, D.MiddleName "
                             "FROM PATIENT_DATA..tbPatient P "
                             "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                             "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                             "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoDiet T ON T.DietID = P2.DietID "
                             "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                             "WHERE R.StationID = ? AND P.DischargeDate IS NULL "
                             "ORDER BY P.RoomID, M.LastName, M.FirstName, P.IDNum"),
              {station});
  // Age is the only integer column; every other column is text.
  auto rs =
      NewRows({QStringLiteral("RoomID"), QStringLiteral("IDNum"), QStringLiteral("HospNum"),
               QStringLiteral("PatientName"), QStringLiteral("Sex"), QStringLiteral("Age"), QStringLiteral("Diet"),
               QStringLiteral("DietRemarks"), QStringLiteral("Diagnosis"), QStringLiteral("Doctor")},
              {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adInteger,
               ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar});
  // Ages are taken on the server clock's date, so the same patient can show a different age on
  // another day.
  const QDate today = engine::Clock::now().date();
  for (int i = 0; i < rows->rowCount; ++i) {
    AddRow(*rs,
           {rows->at(i, 0), rows->at(i, 1), rows->at(i, 2), PersonName(rows->at(i, 3), rows->at(i, 4), rows->at(i, 5)),
            rows->at(i, 6), AgeOn(rows->at(i, 7), today), rows->at(i, 8), rows->at(i, 9), rows->at(i, 10),
            DoctorName(rows->at(i, 11), rows->at(i, 12), rows->at(i, 13))});
  }
  c.returnRows(rs);
}

// --- Income ---------------------------------------------------------------------------

// The bill lines (in-patient and out-patient) that the station's nurses
// posted in a period: a station's income is what its own users charged.
// Amounts are Null when the hospital does not show them to nurses.
struct IncomeLine {
  // The fields are filled from the query columns in incomeLines; quantity and amount are 0 when
  // the bill line has them Null.
  QDateTime when;
  QString refNum, id, patient, revenueId, department, itemId, description, postedBy;
  double quantity = 0;
  double amount = 0;
};

std::vector<IncomeLine> incomeLines(engine::ProcContext& c, const QDate& from, const QDate& to,
                                    const QString& station) {
  // A reversed period (from after to) returns no lines without querying.
  std::vector<IncomeLine> out;
  if (from > to) return out;
  // %1 is the bill table and %2 the table of stays it belongs to. The inner join on nurse users
  // keeps only lines posted by users who are nurse users, and the station is the posting user's
  // StationID, not the patient's room.
  const QString select = QStringLiteral(
      "SELECT B.TransDate, B.RefNum, B.IDNum, M.LastName, M.FirstName, M.MiddleName, B.RevenueID, "
      "ifnull(RC.ItemName, B.RevenueID), B.ItemID, B.Description, ifnull(B.Quantity,0), ifnull(B.Amount,0), "
      "U.LastName, U.FirstName, U.MiddleName "
      "FROM %1 B "
      "INNER JOIN STATION..tbNurseUsers U ON U.EmployeeID = B.UserID "
      "LEFT OUTER JOIN %2 S ON S.IDNum = B.IDNum "
      "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
      "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode RC ON RC.revenueid = B.RevenueID "
      "WHERE U.StationID = ? AND B.TransDate >= ? AND B.TransDate < ?");
  // One set of values serves both queries; the period is [from, to + 1 day), so all of the last
  // day is included.
  const QVariantList values{station, StartOf(from), StartOf(to.addDays(1))};
  // In-patient bill lines are read first, then out-patient ones, and both go into the same vector
  // before sorting.
  for (const auto& [bill, stay] :
       {std::pair{QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("PATIENT_DATA..tbPatient")},
        std::pair{QStringLiteral("BILLING..tbBillOPDailyOut"), QStringLiteral("PATIENT_DATA..tbOutPatient")}}) {
    const auto rows = c.query(select.arg(bill, stay), values);
    for (int i = 0; i < rows->rowCount; ++i) {
      IncomeLine l;
      l.when = rows->at(i, 0).toDateTime();
      l.refNum = rows->at(i, 1).toString();
      l.id = rows->at(i, 2).toString();
      l.patient = PersonName(rows->at(i, 3), rows->at(i, 4), rows->at(i, 5));
      l.revenueId = rows->at(i, 6).toString();
      l.department = rows->at(i, 7).toString();
      l.itemId = rows->at(i, 8).toString();
      l.description = rows->at(i, 9).toString();
      l.quantity = rows->at(i, 10).toDouble();
      l.amount = rows->at(i, 11).toDouble();
      l.postedBy = PersonName(rows->at(i, 12), rows->at(i, 13), rows->at(i, 14));
      out.push_back(l);
    }
  }
  // The sort is case-insensitive on department, then by time, then by reference number. Lines
  // whose departments differ only in case sit together, which lets the grouping loops in both
  // income reports treat them as one department.
  std::stable_sort(out.begin(), out.end(), [](const IncomeLine& a, const IncomeLine& b) {
    const int dept = QString::compare(a.department, b.department, Qt::CaseInsensitive);
    if (dept != 0) return dept < 0;
    if (a.when != b.when) return a.when < b.when;
    return a.refNum < b.refNum;
  });
  return out;
}

// When amounts are hidden the cell is Null, not 0, so a report cannot show a false zero.
QVariant shown(bool showAmount, double amount) { return showAmount ? QVariant(amount) : QVariant(); }

// An amount as the income reports print their totals; empty when not shown.
QString amountText(bool showAmount, double amount) {
  // A fixed US English locale keeps the text the same on any server: 12345.5 prints as
  // "12,345.50".
  return showAmount ? QLocale(QLocale::English, QLocale::UnitedStates).toString(amount, 'f', 2) : QString();
}

// STATION..Nurse_StationIncomeDetailed 'from','to','station',showAmount: one
// row per bill line, by department. Each row also carries its department's
// and the whole period's line count and total as text, so that a hidden
// amount leaves its totals blank instead of printing a sum of nothing.
void incomeDetailed(engine::ProcContext& c) {
  const QDate from = DateArg(c, 0, "first date");
  const QDate to = DateArg(c, 1, "last date");
  const QString station = StationArg(c, 2);
  // Argument 3 decides whether amounts are shown at all; counts are shown either way.
  const bool showAmount = c.flag(3);
  auto rs = NewRows({QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("IDNum"),
                     QStringLiteral("PatientName"), QStringLiteral("RevenueID"), QStringLiteral("Department"),
                     QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                     QStringLiteral("Amount"), QStringLiteral("PostedBy"), QStringLiteral("DepartmentLines"),
                     QStringLiteral("DepartmentTotal"), QStringLiteral("GrandLines"), QStringLiteral("GrandTotal")},
                    {ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar,
                     ado::adVarChar, ado::adVarChar, ado::adDouble, ado::adCurrency, ado::adVarChar, ado::adInteger,
                     ado::adVarChar, ado::adInteger, ado::adVarChar});
  const std::vector<IncomeLine> lines = incomeLines(c, from, to, station);
  // The grand total is added up before grouping, so even the first department's rows already carry
  // it.
  double grand = 0;
  for (const IncomeLine& l : lines) grand += l.amount;
  // i marks the first line of a department and j walks past its last line. For example, Lab 100,
  // Lab −20 and X-ray 50 give two Lab rows with 2 lines and "80.00", and one X-ray row with 1 line
  // and "50.00"; all three rows carry 3 lines and "130.00".
  for (size_t i = 0; i < lines.size();) {
    size_t j = i;
    double total = 0;
    while (j < lines.size() && lines[j].department.compare(lines[i].department, Qt::CaseInsensitive) == 0)
      total += lines[j++].amount;
    for (size_t k = i; k < j; ++k) {
      const IncomeLine& l = lines[k];
      AddRow(*rs, {l.when, l.refNum, l.id, l.patient, l.revenueId, l.department, l.itemId, l.description, l.quantity,
                   shown(showAmount, l.amount), l.postedBy, qlonglong(j - i), amountText(showAmount, total),
                   qlonglong(lines.size()), amountText(showAmount, grand)});
    }
    // Jumping straight to the next department keeps the loop linear. When there are no lines, no
    // row is added at all.
    i = j;
  }
  c.returnRows(rs);
}

// STATION..Nurse_StationIncomeSummary 'from','to','station',showAmount: one
// row per department with its lines, patients, charges, credits and net, and
// a last row "TOTAL" for the whole period (amounts Null when not shown).
void incomeSummary(engine::ProcContext& c) {
  const QDate from = DateArg(c, 0, "first date");
  const QDate to = DateArg(c, 1, "last date");
  const QString station = StationArg(c, 2);
  const bool showAmount = c.flag(3);
  auto rs =
      NewRows({QStringLiteral("RevenueID"), QStringLiteral("Department"), QStringLiteral("Lines"),
               QStringLiteral("Patients"), QStringLiteral("Charges"), QStringLiteral("Credits"), QStringLiteral("Net")},
              {ado::adVarChar, ado::adVarChar, ado::adInteger, ado::adInteger, ado::adCurrency, ado::adCurrency,
               ado::adCurrency});
  // Each department's totals come from one pass over the sorted lines, using the same grouping as
  // incomeDetailed.
  const std::vector<IncomeLine> lines = incomeLines(c, from, to, station);
  double allCharges = 0, allCredits = 0;
  QSet<QString> allPatients;
  for (size_t i = 0; i < lines.size();) {
    size_t j = i;
    double charges = 0, credits = 0;
    QSet<QString> patients;
    while (j < lines.size() && lines[j].department.compare(lines[i].department, Qt::CaseInsensitive) == 0) {
      // A zero or positive amount is a charge; a negative amount is a credit, stored as a positive
      // number. For example, 100 and −20 give charges 100, credits 20 and net 80.
      if (lines[j].amount >= 0)
        charges += lines[j].amount;
      else
        credits -= lines[j].amount;
      // Patients are counted by upper-cased IDNum, so an admission with several lines in a
      // department counts once.
      patients.insert(lines[j].id.toUpper());
      ++j;
    }
    // The RevenueID and department printed are those of the group's first line.
    AddRow(*rs, {lines[i].revenueId, lines[i].department, qlonglong(j - i), qlonglong(patients.size()),
                 shown(showAmount, charges), shown(showAmount, credits), shown(showAmount, charges - credits)});
    allCharges += charges;
    allCredits += credits;
    // The union keeps a patient seen in two departments from being counted twice in the TOTAL row.
    allPatients.unite(patients);
    i = j;
  }
  // The TOTAL row is always added, even for an empty period, where it shows 0 lines and 0
  // patients.
  AddRow(*rs,
         {QString(), QStringLiteral("TOTAL"), qlonglong(lines.size()), qlonglong(allPatients.size()),
          shown(showAmount, allCharges), shown(showAmount, allCredits), shown(showAmount, allCharges - allCredits)});
  c.returnRows(rs);
}

// --- Patient's ledger -------------------------------------------------------------------

// BILLING..sp_RR_PatientLedger 'admission': the admission's bill lines in the
// order they were posted, charges and credits apart, with the balance after
// each and, on every row, the balance due after the last.
void patientLedger(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  // An empty admission number goes through c.raise before any table is chosen.
  if (id.isEmpty()) c.raise(QStringLiteral("An admission number is required."));
  // The bill table is chosen by BillTable from the admission number and spliced into the query
  // through arg; only the IDNum is bound as a parameter.
  const QString table = BillTable(id);
  const auto rows =
      c.query(QStringLiteral("SELECT B.TransDate, B.RefNum, ifnull(RC.ItemName, B.RevenueID), B.Description, "
                             "ifnull(B.Quantity,0), ifnull(B.Amount,0), D.LastName, D.FirstName, D.MiddleName "
                             "FROM %1 B "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode RC ON RC.revenueid = B.RevenueID "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = B.DoctorID "
                             "WHERE B.IDNum = ? ORDER BY B.TransDate, B.RefNum")
                  .arg(table),
              {id});
  auto rs = NewRows({QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("Department"),
                     QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Debit"),
                     QStringLiteral("Credit"), QStringLiteral("Balance"), QStringLiteral("BalanceDue")},
                    {ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDouble, ado::adCurrency,
                     ado::adCurrency, ado::adCurrency, ado::adCurrency});
  // The balance due is summed in a first pass so that every row, even the first, can carry the
  // final figure.
  double due = 0;
  for (int i = 0; i < rows->rowCount; ++i) due += rows->at(i, 5).toDouble();
  // Running balance: amounts 500, −200 and 100 give balances of 500, 300 and 400, and 400 due on
  // all three rows.
  double balance = 0;
  for (int i = 0; i < rows->rowCount; ++i) {
    const double amount = rows->at(i, 5).toDouble();
    balance += amount;
    QString description = rows->at(i, 3).toString();
    const QString doctor = DoctorName(rows->at(i, 6), rows->at(i, 7), rows->at(i, 8));
    // The doctor's name is appended to the description after " - " when the line names a known
    // doctor.
    if (!doctor.isEmpty()) description += QStringLiteral(" - ") + doctor;
    // A zero amount goes in Debit as 0 and leaves Credit Null; a negative amount shows as a
    // positive Credit.
    AddRow(*rs,
           {rows->at(i, 0), rows->at(i, 1), rows->at(i, 2), description, rows->at(i, 4),
            amount >= 0 ? QVariant(amount) : QVariant(), amount < 0 ? QVariant(-amount) : QVariant(), balance, due});
  }
  c.returnRows(rs);
}

// --- Stay logbook -----------------------------------------------------------------------

// STATION..Nurse_RRStayLogbook 'from','to': the stays in force (neither
// superseded nor reset) that began in the period, in the order they began.
void stayLogbook(engine::ProcContext& c) {
  const QDate from = DateArg(c, 0, "first date");
  const QDate to = DateArg(c, 1, "last date");
  auto rs = NewRows(
      {QStringLiteral("EntryDate"), QStringLiteral("EntryDateTime"), QStringLiteral("ExitDateTime"),
       QStringLiteral("Duration"), QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
       QStringLiteral("RoomID"), QStringLiteral("EntryUser"), QStringLiteral("ExitUser")},
      {ado::adDate, ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar, ado::adVarChar,
       ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar});
  // A reversed period returns the empty columns without querying, so the template still gets a
  // rowset.
  if (from <= to) {
    // Cancelled stays and rows marked Previous, which are superseded entries, are left out. Rows
    // with a Null Previous count as in force.
    const auto rows =
        c.query(QStringLiteral("SELECT S.EntryDateTime, S.ExitDateTime, S.IDnum, P.HospNum, M.LastName, M.FirstName, "
                               "M.MiddleName, P.RoomID, S.EntryUser, EU.LastName, EU.FirstName, EU.MiddleName, "
                               "S.ExitUser, XU.LastName, XU.FirstName, XU.MiddleName "
                               "FROM STATION..tbRRStay S "
                               "LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = S.IDnum "
                               "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                               "LEFT OUTER JOIN STATION..tbNurseUsers EU ON EU.EmployeeID = S.EntryUser "
                               "LEFT OUTER JOIN STATION..tbNurseUsers XU ON XU.EmployeeID = S.ExitUser "
                               "WHERE S.CancelDateTime IS NULL AND ifnull(S.Previous,0) = 0 "
                               "AND S.EntryDateTime >= ? AND S.EntryDateTime < ? "
                               "ORDER BY S.EntryDateTime, S.IDnum"),
                {StartOf(from), StartOf(to.addDays(1))});
    for (int i = 0; i < rows->rowCount; ++i) {
      const QDateTime entry = rows->at(i, 0).toDateTime();
      // A Null exit becomes an invalid date-time, which makes the duration blank and the exit user
      // "STILL IN THE ROOM".
      const QDateTime exit = rows->at(i, 1).isNull() ? QDateTime() : rows->at(i, 1).toDateTime();
      QString entryUser = PersonName(rows->at(i, 9), rows->at(i, 10), rows->at(i, 11));
      // A user ID with no nurse-user record is printed as the raw ID.
      if (entryUser.isEmpty()) entryUser = rows->at(i, 8).toString();
      QString exitUser = PersonName(rows->at(i, 13), rows->at(i, 14), rows->at(i, 15));
      if (exitUser.isEmpty()) exitUser = rows->at(i, 12).toString();
      // EntryDate is the entry's date alone, a separate column so the logbook can group by day;
      // the exit column passes the stored value through, Null included.
      AddRow(*rs, {entry.date(), entry, rows->at(i, 1), durationText(entry, exit), rows->at(i, 2), rows->at(i, 3),
                   PersonName(rows->at(i, 4), rows->at(i, 5), rows->at(i, 6)), rows->at(i, 7), entryUser,
                   exit.isValid() ? exitUser : QStringLiteral("STILL IN THE ROOM")});
    }
  }
  c.returnRows(rs);
}

// --- Discharge notice status -------------------------------------------------------------

QString noticeStatus(const QString& recordStatus, bool cleared) {
  // A clear date overrides any record status.
  if (cleared) return QStringLiteral("CLEARED FOR DISCHARGE");
  // Codes are trimmed and upper-cased, so " p " reads as "PROCESSED BY BILLING". Unknown codes are
  // shown as they are after that.
  const QString s = recordStatus.trimmed().toUpper();
  if (s == QLatin1String("S")) return QStringLiteral("PRELIMINARY ORDER SAVED");
  if (s == QLatin1String("F")) return QStringLiteral("FINAL ORDER SENT TO BILLING");
  if (s == QLatin1String("P")) return QStringLiteral("PROCESSED BY BILLING");
  return s.isEmpty() ? QStringLiteral("NO STATUS") : s;
}

// STATION..Nurse_DischargeNoticeStatus 'station': the discharge notices of the
// patients still in the station's rooms, with what has become of each.
void dischargeNoticeStatus(engine::ProcContext& c) {
  const QString station = StationArg(c, 0);
  // The inner joins keep only notices whose admission exists, has a room of this station and is
  // not yet discharged; notices of discharged patients drop out.
  const auto rows = c.query(
      QStringLiteral("SELECT P.RoomID, N.IDNUM, P.HospNum, M.LastName, M.FirstName, M.MiddleName, N.RECORDSTATUS, "
                     "N.Noticedate, N.BillUpTo, N.ClearDate, N.DischargeNurse, N.Remarks "
                     "FROM STATION..TBNURSEDISCHARGENOTICE N "
                     "INNER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                     "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                     "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                     "WHERE R.StationID = ? AND P.DischargeDate IS NULL "
                     "ORDER BY P.RoomID, N.IDNUM"),
      {station});
  auto rs = NewRows(
      {QStringLiteral("RoomID"), QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
       QStringLiteral("Status"), QStringLiteral("NoticeDate"), QStringLiteral("BillUpTo"), QStringLiteral("ClearDate"),
       QStringLiteral("DischargeNurse"), QStringLiteral("Remarks")},
      {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp,
       ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar});
  for (int i = 0; i < rows->rowCount; ++i) {
    AddRow(*rs,
           {rows->at(i, 0), rows->at(i, 1), rows->at(i, 2), PersonName(rows->at(i, 3), rows->at(i, 4), rows->at(i, 5)),
            noticeStatus(rows->at(i, 6).toString(), !rows->at(i, 9).isNull()), rows->at(i, 7), rows->at(i, 8),
            rows->at(i, 9), rows->at(i, 10), rows->at(i, 11)});
  }
  c.returnRows(rs);
}

// --- Requests of a patient ------------------------------------------------------------------

QString requestStatus(const QString& recordStatus, bool resulted) {
  // Any code other than R or X, an empty one included, reads as PENDING.
  const QString s = recordStatus.trimmed().toUpper();
  if (s == QLatin1String("R")) return QStringLiteral("REVOKED");
  // A processed request counts as resulted once it has a ResultDate.
  if (s == QLatin1String("X")) return resulted ? QStringLiteral("RESULTED") : QStringLiteral("PROCESSED");
  return QStringLiteral("PENDING");
}

// STATION..Nurse_RequestOrderList 'admission': the admission's request lines
// by department, each with its state and who requested, processed or revoked it.
void requestOrders(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("An admission number is required."));
  // ORDER BY 2 sorts by the department's name, or by the RevenueID when the code has no item name.
  // Remarks prefer the revoke remarks unless they are Null or empty.
  const auto rows = c.query(
      QStringLiteral("SELECT F.RevenueID, ifnull(RC.ItemName, F.RevenueID), F.Requestnum, F.RequestDate, F.ItemID, "
                     "F.Description, F.Quantity, U.LastName, U.FirstName, U.MiddleName, F.UserID, F.RecordStatus, "
                     "F.ProcessDate, F.ProcessBy, F.ResultDate, F.RevokeDate, F.RevokeBy, "
                     "ifnull(nullif(F.RevokeRemarks,''), F.Remarks), RU.LastName, RU.FirstName, RU.MiddleName "
                     "FROM STATION..tbNurseCommunicationFile F "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode RC ON RC.revenueid = F.RevenueID "
                     "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = F.UserID "
                     "LEFT OUTER JOIN STATION..tbNurseUsers RU ON RU.EmployeeID = F.RevokeBy "
                     "WHERE F.IDNum = ? ORDER BY 2, F.RequestDate, F.Requestnum"),
      {id});
  auto rs =
      NewRows({QStringLiteral("RevenueID"), QStringLiteral("Department"), QStringLiteral("RequestNum"),
               QStringLiteral("RequestDate"), QStringLiteral("ItemID"), QStringLiteral("Description"),
               QStringLiteral("Quantity"), QStringLiteral("RequestedBy"), QStringLiteral("Status"),
               QStringLiteral("StatusDate"), QStringLiteral("StatusBy"), QStringLiteral("Remarks")},
              {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar,
               ado::adDouble, ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adVarChar, ado::adVarChar});
  for (int i = 0; i < rows->rowCount; ++i) {
    // The status text chosen here also picks which date and user go into StatusDate and StatusBy
    // below.
    const QString status = requestStatus(rows->at(i, 11).toString(), !rows->at(i, 14).isNull());
    QString requestedBy = PersonName(rows->at(i, 7), rows->at(i, 8), rows->at(i, 9));
    // The requester's raw UserID is the fallback when that user has no nurse-user record.
    if (requestedBy.isEmpty()) requestedBy = rows->at(i, 10).toString();
    QVariant when, by;
    // PENDING matches no branch, so its StatusDate and StatusBy stay Null.
    if (status == QLatin1String("REVOKED")) {
      // Revoked by a nurse of the suite: shown by name, as the requester is.
      const QString revoker = PersonName(rows->at(i, 18), rows->at(i, 19), rows->at(i, 20));
      // The revoker's name is preferred, with the raw RevokeBy as the fallback.
      when = rows->at(i, 15);
      by = revoker.isEmpty() ? rows->at(i, 16) : QVariant(revoker);
    } else if (status == QLatin1String("RESULTED")) {
      // A resulted request shows its result date but ProcessBy as the user, because no result user
      // is read.
      when = rows->at(i, 14);
      by = rows->at(i, 13);
    } else if (status == QLatin1String("PROCESSED")) {
      when = rows->at(i, 12);
      by = rows->at(i, 13);
    }
    AddRow(*rs, {rows->at(i, 0), rows->at(i, 1), rows->at(i, 2), rows->at(i, 3), rows->at(i, 4), rows->at(i, 5),
                 rows->at(i, 6), requestedBy, status, when, by, rows->at(i, 17)});
  }
  c.returnRows(rs);
}

// --- Demo rows --------------------------------------------------------------------------

void demo(ado::Connection& conn) {
  // Every demo time is relative to the engine clock, so the rows are recent whenever the demo is
  // built.
  const QDateTime now = engine::Clock::now();
  auto stamp = [](const QDateTime& t) { return engine::StoreDateTime(t); };

  // A stay in the recovery room for each admission of its beds: it begins an
  // hour after admission and ends a few hours later, unless that lies ahead.
  // The latest admissions are still in the room.
  {
    // Every admission ever placed in a room of station RR, discharged or not, in IDNum order.
    auto stays =
        conn.Execute(QStringLiteral("SELECT P.IDNum, P.AdmissionDate, P.DischargeDate FROM PATIENT_DATA..tbPatient P "
                                    "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                                    "WHERE R.StationID = 'RR' ORDER BY P.IDNum"));
    int n = 0;
    // n counts every admission read, skipped ones included, because continue still runs MoveNext
    // and ++n.
    for (; !stays->Eof(); stays->MoveNext(), ++n) {
      const QString id = stays->value(QStringLiteral("IDNum")).toString();
      // Admissions that already have a stay are skipped, so running the demo again adds no
      // duplicates.
      if (HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbRRStay WHERE IDnum = ?"), {id})) continue;
      const QDateTime admitted = stays->value(QStringLiteral("AdmissionDate")).toDateTime();
      if (!admitted.isValid()) continue;
      QDateTime entry = admitted.addSecs(3600);
      // An entry that would lie in the future is moved back to the admission time.
      if (entry > now) entry = admitted;
      // The stay lasts 2 to 5 hours plus up to 59 minutes, depending on n. For n = 1 it is 3 h 07
      // min; for n = 5 it is 3 h 35 min.
      QDateTime exit = entry.addSecs(3600 * (2 + n % 4) + 60 * (n * 7 % 60));
      // An exit that would lie in the future is dropped, which leaves the patient still in the
      // room.
      if (exit > now) exit = QDateTime();
      // Every third admission (n = 2, 5, 8 and so on) is entered by user 2001; all the others by
      // 1001.
      const QString nurse = n % 3 == 2 ? QStringLiteral("2001") : QStringLiteral("1001");
      // One stay was first written with a wrong entry and corrected.
      if (n == 1) {
        // The superseded row has Previous = 1 and an entry half an hour earlier, so the logbook
        // query, which skips Previous rows, never shows it.
        conn.Execute(
            QStringLiteral("INSERT INTO STATION..tbRRStay (IDnum, EntryDateTime, ExitDateTime, EntryUser, "
                           "ExitUser, Hostname, Previous, Transdate) VALUES (?, ?, NULL, ?, NULL, 'RR-PC1', 1, ?)"),
            {id, stamp(entry.addSecs(-1800)), nurse, stamp(entry)});
      }
      // Transdate is the exit time when there is one, otherwise the entry time.
      conn.Execute(
          QStringLiteral("INSERT INTO STATION..tbRRStay (IDnum, EntryDateTime, ExitDateTime, EntryUser, "
                         "ExitUser, Hostname, Previous, Transdate) VALUES (?, ?, ?, ?, ?, 'RR-PC1', 0, ?)"),
          {id, stamp(entry), exit.isValid() ? QVariant(stamp(exit)) : QVariant(), nurse,
           exit.isValid() ? QVariant(QStringLiteral("1001")) : QVariant(), stamp(exit.isValid() ? exit : entry)});
    }
  }

  // Two more patients of the recovery room have a preliminary discharge
  // order saved (which neither blocks requests nor waits for billing).
  {
    // Open RR admissions with no discharge notice yet, oldest first. IDNums starting with 9001 are
    // left out.
    auto open = conn.Execute(
        QStringLiteral("SELECT P.IDNum FROM PATIENT_DATA..tbPatient P "
                       "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                       "WHERE R.StationID = 'RR' AND P.DischargeDate IS NULL AND P.IDNum NOT LIKE '9001%' "
                       "AND NOT EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum) "
                       "ORDER BY P.AdmissionDate"));
    // The two notices are dated 5 and then 8 hours ago; hours grows by 3 after each insert.
    int hours = 5;
    // At most two notices are written, and fewer when fewer open admissions are found.
    for (int k = 0; k < 2 && !open->Eof(); ++k, open->MoveNext(), hours += 3) {
      conn.Execute(
          QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, "
                         "OrderedDate, Remarks, DischargeNurse, UserID, StationID) "
                         "VALUES (?, 'S', ?, ?, 'For discharge once cleared by the surgeon.', "
                         "'NAVARRO, CLARISSA', '1001', 'RR')"),
          {open->value(QStringLiteral("IDNum")), stamp(now.addSecs(-3600 * hours)), stamp(now.addSecs(-3600 * hours))});
    }
  }

  // One patient of the recovery room went home today, so the day's
  // discharge list has someone on it: the generated admission that was
  // discharged last, of a patient not in the hospital again since, is moved
  // to earlier today.
  const QDateTime midnight = now.date().startOfDay();
  // This runs only when no RR admission has been discharged since midnight, so a repeated demo
  // does not move a second patient.
  if (!HasRow(conn,
              QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient P INNER JOIN BUILD_FILE..tbCoRoom R "
                             "ON R.RoomID = P.RoomID WHERE R.StationID = 'RR' AND P.DischargeDate >= ?"),
              {stamp(midnight)})) {
    // The candidate is the most recently discharged RR admission whose patient has no other
    // admission or out-patient visit still open or ending after this admission began. Moving its
    // discharge date then cannot overlap another stay.
    auto last = conn.Execute(
        QStringLiteral("SELECT P.IDNum, P.AdmissionDate FROM PATIENT_DATA..tbPatient P "
                       "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                       "WHERE R.StationID = 'RR' AND P.DischargeDate IS NOT NULL AND P.IDNum NOT LIKE '9001%' "
                       "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient A WHERE A.HospNum = P.HospNum "
                       "AND A.IDNum <> P.IDNum AND (A.DischargeDate IS NULL OR A.DischargeDate >= P.AdmissionDate)) "
                       "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient V WHERE V.HospNum = P.HospNum "
                       "AND (V.DischargeDate IS NULL OR V.DischargeDate >= P.AdmissionDate)) "
                       "ORDER BY P.DischargeDate DESC"));
    if (!last->Eof()) {
      // Half an hour ago, but never before today's midnight, so the discharge always falls on
      // today.
      QDateTime out = now.addSecs(-1800);
      if (out < midnight) out = midnight;
      // The move is made only when the new discharge comes after the admission.
      if (out > last->value(QStringLiteral("AdmissionDate")).toDateTime()) {
        // A billing date that is set is moved to a minute before the new discharge; a Null one
        // stays Null.
        conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = ?, "
                                    "BillingDate = CASE WHEN BillingDate IS NULL THEN NULL ELSE ? END WHERE IDNum = ?"),
                     {stamp(out), stamp(out.addSecs(-60)), last->value(QStringLiteral("IDNum"))});
      }
    }
  }
}

// Each entry names the database and procedure a caller asks for, and the function that answers it.
const NamedProcedure kProcedures[] = {
    {"PATIENT_DATA", "sp_Adm_CensusByStation", prepareCensus},
    {"STATION", "Nurse_dischargeList", prepareDischargeList},
    {"STATION", "Nurse_DietList", dietList},
    {"STATION", "Nurse_StationIncomeDetailed", incomeDetailed},
    {"STATION", "Nurse_StationIncomeSummary", incomeSummary},
    {"BILLING", "sp_RR_PatientLedger", patientLedger},
    {"STATION", "Nurse_RRStayLogbook", stayLogbook},
    {"STATION", "Nurse_DischargeNoticeStatus", dischargeNoticeStatus},
    {"STATION", "Nurse_RequestOrderList", requestOrders},
};

}  // namespace
}  // namespace topic_station_menu_reports

Topic StationMenuReportsTopic() {
  // TopicOf pairs these procedures with the demo rows that seed them.
  return TopicOf(topic_station_menu_reports::kProcedures, topic_station_menu_reports::demo);
}

}  // namespace server

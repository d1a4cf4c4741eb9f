// The medicines administered to an admission: its medicine requests with what
// was given and what the patient brought, the pharmacy's postings of a drug
// by request, the administrations of a request, the save of one
// administration and the update of a request's two facts (quantity from the
// patient, the doctor's order date). One posting's inventory details are the
// drug component's Drug_ListPostedDrugs (topics/drugs.cpp). Demo rows: a
// patient with several medicines, postings and administrations.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_administered_meds {
namespace {

// "LAST, FIRST" of a station user, or the code itself when the user is not one of the station's.
QString userName(const char* column) {
  return QStringLiteral(
             "ifnull((SELECT U.LastName || ', ' || U.FirstName FROM STATION..tbNurseUsers U "
             "WHERE U.EmployeeID = %1), ifnull(%1, ''))")
      .arg(QLatin1String(column));
}

// A quantity argument: a number, or the call is refused.
double quantityArg(engine::ProcContext& c, int i, const char* what) {
  bool ok = false;
  const double q = c.real(i, &ok);
  if (!ok) c.raise(QStringLiteral("The %1 is not a number ('%2').").arg(QLatin1String(what), c.text(i)));
  return q;
}

// The admission's medicine requests: code, name, dosage, requested,
// administered, request number, from the patient, the doctor's order date.
void patientMedicines(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT DrugID AS Code, DrugName AS Description, ifnull(Dosage,'') AS Dosage, "
                               "ifnull(QtyRequested,0) AS Qty, ifnull(QtyAdministered,0) AS Administered, "
                               "Requestnum, ifnull(QtyFromPatient,0) AS FromPatient, OrderDate "
                               "FROM STATION..tbNursePatientMedicines WHERE IDNum = ? ORDER BY Requestnum"),
                {c.text(0).trimmed()});
}

// The pharmacy's postings of a drug to the admission, each with its request:
// date, drug name (with strength and form, as the station names items),
// drug code, quantity, administered of the request, request number.
void postingsOfDrug(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT S.TransDate AS [Trans. Date], "
                               "ifnull(trim(M.DrugName || ' ' || ifnull(M.Description, '')), S.ItemId) "
                               "AS [Drug Name], "
                               "S.ItemId AS [Drug Code], S.Quantity AS Qty, "
                               "ifnull(P.QtyAdministered,0) AS Administered, S.RequestNum AS Requestnum "
                               "FROM INVENTORY..tbInvStockcard S "
                               "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemId "
                               "LEFT OUTER JOIN STATION..tbNursePatientMedicines P ON P.Requestnum = S.RequestNum "
                               "WHERE S.IDNum = ? AND S.ItemId = ? AND ifnull(S.RequestNum,'') <> '' "
                               "ORDER BY S.TransDate, S.SequenceNumber"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// The administrations of one request: entered, administered, by whom,
// quantity, who entered it.
void administrationsOfRequest(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT EnteredOn AS [Date/Time Entered], AdministeredOn AS [Date/Time Administered], "
                               "%1 AS [Administered By], Quantity AS Qty, %2 AS [Entered By] "
                               "FROM STATION..tbNurseAdministeredMedicines "
                               "WHERE IDNum = ? AND DrugID = ? AND Requestnum = ? ORDER BY AdministeredOn, TransNum")
                    .arg(userName("AdministeredBy"), userName("UserID")),
                {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed()});
}

// Records one administration. Refused when the quantity is not above 0 or
// more than remains of the request as the server holds it (requested, less
// what the patient brought, less what was given), so two stations giving the
// last dose at once cannot both record it.
void saveAdministration(engine::ProcContext& c) {
  const QString admission = c.text(0).trimmed();
  const QString drug = c.text(1).trimmed();
  const double quantity = quantityArg(c, 2, "quantity");
  const QString request = c.text(3).trimmed();
  const QDateTime given = DateTimeArg(c, 4, "time administered");
  const QString by = c.text(5).trimmed();
  const QString user = c.text(6).trimmed();
  if (by.isEmpty()) c.raise(QStringLiteral("The user who administered the medicine is required."));
  if (quantity <= 0) c.raise(QStringLiteral("The quantity administered must be more than 0."));
  auto rs = c.query(QStringLiteral("SELECT ifnull(QtyRequested,0) - ifnull(QtyFromPatient,0) - "
                                   "ifnull(QtyAdministered,0) AS Remaining FROM STATION..tbNursePatientMedicines "
                                   "WHERE Requestnum = ? AND IDNum = ? AND DrugID = ?"),
                    {request, admission, drug});
  if (rs->rowCount == 0)
    c.raise(QStringLiteral("The medicine request %1 of admission %2 does not exist.").arg(request, admission));
  const double remaining = rs->at(0, 0).toDouble();
  if (quantity > remaining + 1e-9)
    c.raise(QStringLiteral("Only %1 of request %2 remains to be administered.")
                .arg(QString::number(std::max(0.0, remaining), 'g', 12), request));
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseAdministeredMedicines (IDNum, DrugID, Requestnum, Quantity, "
                        "AdministeredOn, EnteredOn, AdministeredBy, UserID) VALUES (?, ?, ?, ?, ?, GETDATE(), ?, ?)"),
         {admission, drug, request, quantity, engine::StoreDateTime(given), by, user});
  c.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET QtyAdministered = ifnull(QtyAdministered,0) + ? "
                        "WHERE Requestnum = ?"),
         {quantity, request});
}

// Stores what the patient brought of a request and the doctor's order date
// (Null: none), with the user and the time.
void updatePatientMedicine(engine::ProcContext& c) {
  const QString request = c.text(0).trimmed();
  const double fromPatient = quantityArg(c, 1, "quantity from the patient");
  const QVariant ordered = c.value(2).isNull() || c.text(2).trimmed().isEmpty()
                               ? QVariant()
                               : QVariant(engine::StoreDateTime(DateTimeArg(c, 2, "order date")));
  if (fromPatient < 0) c.raise(QStringLiteral("The quantity from the patient cannot be below 0."));
  if (c.query(QStringLiteral("SELECT 1 FROM STATION..tbNursePatientMedicines WHERE Requestnum = ?"), {request})
          ->rowCount == 0)
    c.raise(QStringLiteral("The medicine request %1 does not exist.").arg(request));
  c.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET QtyFromPatient = ?, OrderDate = ?, UserID = ?, "
                        "UpdatedOn = GETDATE() WHERE Requestnum = ?"),
         {fromPatient, ordered, c.text(3).trimmed(), request});
}

// --- Demo rows ------------------------------------------------------------------

struct DemoMedicine {
  const char* request;
  const char* item;  // named as the catalogue names it, with strength and form
  const char* dosage;
  double requested, fromPatient;
  int hoursAgo;         // requested this long before now
  int orderedHoursAgo;  // the doctor's order; -1: none entered
  double posted;        // issued by the pharmacy; 0: not posted yet
  QList<double> given;  // administrations, an hour apart after the posting
};

// Admission 900102: four medicines, one with a quantity from the patient and
// an order date, one not yet posted by the pharmacy.
const char* const kAdmission = "900102";
const DemoMedicine kMedicines[] = {
    {"AM00000001", "000104", "30 MG IV Q8H", 3, 0, 20, -1, 3, {1, 1}},
    {"AM00000002", "000106", "4 MG IV PRN", 4, 1, 19, 20, 3, {1}},
    {"AM00000003", "000109", "1 G IV Q8H", 3, 0, 18, -1, 3, {1, 1, 1}},
    {"AM00000004", "000111", "50 MG IV ONCE", 1, 0, 2, -1, 0, {}},
};

void demo(ado::Connection& conn) {
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {Latin1(kAdmission)}))
    return;
  const QVariant hospNum = HospitalNumberOf(conn, Latin1(kAdmission));
  const QDateTime now = engine::Clock::now();
  auto at = [&now](double hoursAgo) { return engine::StoreDateTime(now.addSecs(qint64(-hoursAgo * 3600))); };
  for (const DemoMedicine& m : kMedicines) {
    const QString name = ItemDescription(conn, Latin1(m.item));
    double administered = 0;
    for (double q : m.given) administered += q;
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                "PatientType, RevenueID, ItemID, Description, Quantity, Dosage, RequestDate, UserID, "
                                "StationID, RecordStatus, ProcessDate) VALUES (?, ?, ?, 'I', 'PH', ?, ?, ?, ?, ?, "
                                "'1001', 'RR', ?, ?)"),
                 {Latin1(m.request), hospNum, Latin1(kAdmission), Latin1(m.item), name, m.requested, Latin1(m.dosage),
                  at(m.hoursAgo), m.posted > 0 ? QVariant(QStringLiteral("X")) : QVariant(),
                  m.posted > 0 ? QVariant(at(m.hoursAgo - 0.5)) : QVariant()});
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, DrugName, "
                                "Dosage, QtyRequested, QtyAdministered, QtyFromPatient, OrderDate, UserID, UpdatedOn) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1001', ?)"),
                 {Latin1(m.request), Latin1(kAdmission), Latin1(m.item), name, Latin1(m.dosage), m.requested,
                  administered, m.fromPatient, m.orderedHoursAgo >= 0 ? QVariant(at(m.orderedHoursAgo)) : QVariant(),
                  at(m.hoursAgo)});
    if (m.posted > 0)
      conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                                  "Amount, TransDate, HospNum, UserID, RevenueID, TransType, PatientType, RequestNum) "
                                  "SELECT ?, ?, ItemID, '20', ?, ? * ifnull(SellingPriceIn,0), ?, ?, 'PH01', 'PH', '', "
                                  "'I', ? FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                   {QStringLiteral("PS") + Latin1(m.request).right(6), Latin1(kAdmission), m.posted, m.posted,
                    at(m.hoursAgo - 0.5), hospNum, Latin1(m.request), Latin1(m.item)});
    double hours = m.hoursAgo - 1;
    for (double q : m.given) {
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseAdministeredMedicines (IDNum, DrugID, Requestnum, "
                                  "Quantity, AdministeredOn, EnteredOn, AdministeredBy, UserID) "
                                  "VALUES (?, ?, ?, ?, ?, ?, '1001', '1001')"),
                   {Latin1(kAdmission), Latin1(m.item), Latin1(m.request), q, at(hours), at(hours - 0.1)});
      hours -= 6;
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Nurse_GetPatientMedicines", patientMedicines},
    {"STATION", "sp_Nurse_Get_Patient_Administered_Medicines_PerItem", postingsOfDrug},
    {"STATION", "sp_Nurse_Get_AdministeredMeds_Details", administrationsOfRequest},
    {"STATION", "sp_Nurse_Save_Patient_AdministeredMedicines", saveAdministration},
    {"STATION", "sp_Nurse_Update_PatientMedicines", updatePatientMedicine},
};

}  // namespace
}  // namespace topic_administered_meds

Topic AdministeredMedsTopic() { return TopicOf(topic_administered_meds::kProcedures, topic_administered_meds::demo); }

}  // namespace server

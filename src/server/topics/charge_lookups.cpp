// What the chart's action buttons and the charge-entry windows look up: the
// departments the station charges and assesses, remote-control charges,
// accounts-receivable codes, room classes, doctors' and HMO rates, the late
// charges a discharged stay still takes, stock on hand, and whether an item
// was processed or posted today.

#include <iterator>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_charge_lookups {
namespace {

// The departments the recovery room charges to, with their names, in the windows' order.
void chargingCodes(engine::ProcContext& c) {
  c.returnQuery(
      QStringLiteral("SELECT C.RevenueID, ifnull(R.ItemName, C.RevenueID) AS ItemName "
                     "FROM STATION..tbRRChargingCode C "
                     "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.revenueid = C.RevenueID "
                     "ORDER BY C.SortOrder, C.RevenueID"));
}

// A clinical department and the stay's flag that puts it on cash basis.
struct ClinicalFlag {
  const char* revenue;
  const char* flag;
};
const ClinicalFlag kClinicalFlags[] = {{"LB", "OkeyLab"}, {"XR", "OkeyXray"}, {"US", "OkeyUltra"},
                                       {"CT", "OkeyCT"},  {"PT", "OkeyPT"},   {"HS", "OkeyHS"},
                                       {"PA", "OkeyRTS"}, {"NU", "OkeyNU"},   {"AU", "OkeyAU"}};

// The clinical departments a clinical assessment may be entered for. With the
// second value 1 (assessment without validation) every one of them; with 0
// those the stay's charges are on cash basis for (flag false, 0 or Null), and
// every one for an out-patient visit classed "A" (OPD cash), those that opened
// the admission for assessment (tbNurseClinicalAssessValidation), and a
// department without a flag always. No row for an unknown stay unless every
// department is asked for.
void clinicalDepartments(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const bool every = c.integer(1) == 1;
  const QString all = QStringLiteral(
      "SELECT D.RevenueID, ifnull(R.ItemName, D.RevenueID) AS ItemName "
      "FROM STATION..tbNurseClinicalDepartment D "
      "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.revenueid = D.RevenueID ");
  const QString order = QStringLiteral(" ORDER BY D.SortOrder, D.RevenueID");
  if (every) return c.returnQuery(all + order);

  const bool visit = IsOutPatientNumber(id);
  QStringList flags;
  for (const ClinicalFlag& f : kClinicalFlags) flags << Latin1(f.flag);
  auto stay = c.query(QStringLiteral("SELECT %1%2 FROM %3 WHERE IDNum = ?")
                          .arg(flags.join(QStringLiteral(", ")),
                               visit ? QStringLiteral(", ifnull(RateType,'') AS RateType") : QString(),
                               visit ? StayTable(id) : QStringLiteral("PATIENT_DATA..tbPatient2")),
                      {id});
  QStringList open;
  if (stay && stay->rowCount > 0) {
    const bool opdCash = visit && stay->at(0, flags.size()).toString() == QLatin1String("A");
    for (int i = 0; i < flags.size(); ++i) {
      const QVariant v = stay->at(0, i);
      if (opdCash || v.isNull() || !v.toBool()) open << Latin1(kClinicalFlags[i].revenue);
    }
  }
  if (!stay || stay->rowCount == 0) return c.returnQuery(all + QStringLiteral("WHERE 1 = 0"));
  // Departments that opened the admission for assessment besides.
  if (auto opened = c.query(QStringLiteral("SELECT RevenueID FROM STATION..tbNurseClinicalAssessValidation "
                                           "WHERE IDNum = ?"),
                            {id}))
    for (int r = 0; r < opened->rowCount; ++r) open << opened->at(r, 0).toString();
  // A department without a flag of its own is open to every stay.
  QStringList marks;
  QStringList flagged;
  QVariantList values;
  for (const QString& r : open) {
    marks << QStringLiteral("?");
    values << r;
  }
  for (const ClinicalFlag& f : kClinicalFlags) {
    flagged << QStringLiteral("?");
    values << Latin1(f.revenue);
  }
  c.returnQuery(all +
                    QStringLiteral("WHERE D.RevenueID IN (%1) OR D.RevenueID NOT IN (%2)")
                        .arg(marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QLatin1Char(',')),
                             flagged.join(QLatin1Char(','))) +
                    order,
                values);
}

// The stay's remote-control charges net of their credits: one row (Amount)
// when the stay has any such line, none otherwise.
void remoteControlCharges(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  c.returnQuery(QStringLiteral("SELECT sum(B.Amount) AS Amount FROM %1 B "
                               "INNER JOIN STATION..tbNurseRemoteControlItem I "
                               "ON I.RevenueID = B.RevenueID AND I.ItemID = B.ItemID "
                               "WHERE B.IDNum = ? HAVING count(*) > 0")
                    .arg(BillTable(id)),
                {id});
}

// The accounts-receivable code of a revenue code for a category and kind.
void arCodes(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT ARCode FROM STATION..tbNurseARCodes "
                               "WHERE RevenueID = ? AND Category = ? AND Kind = ?"),
                {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed()});
}

// The rate class of a room, as the room catalogue holds it.
void roomClassification(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {c.text(0).trimmed()});
}

// Whether late charges may still be posted on a stay: it is discharged and
// its account is not invoiced: billing has not billed it yet, or billed it and
// receivables opened it for late charges (LateCharges). No row for an unknown stay.
void receivableUpdate(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  c.returnQuery(QStringLiteral("SELECT IDNum, CASE WHEN DischargeDate IS NOT NULL AND (BillingDate IS NULL "
                               "OR ifnull(LateCharges,0) <> 0) THEN 1 ELSE 0 END AS IsReceivableUpdate "
                               "FROM %1 WHERE IDNum = ?")
                    .arg(StayTable(id)),
                {id});
}

// A doctor's rate for a rate class.
void doctorsRate(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT Amount FROM BUILD_FILE..tbCoDoctorRate WHERE DoctorID = ? AND RateClass = ?"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// Whether the patient of a stay is covered by an HMO: Class "P" when a
// guarantor of the stay is an HMO company, "C" for another company, "" for a
// personal account. No row for an unknown stay.
void checkIfHmo(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  c.returnQuery(QStringLiteral("SELECT S.IDNum, CASE "
                               "WHEN C1.CompanyType = 'H' OR C2.CompanyType = 'H' THEN 'P' "
                               "WHEN C1.ACCOUNTNUM IS NOT NULL OR C2.ACCOUNTNUM IS NOT NULL THEN 'C' "
                               "ELSE '' END AS Class FROM %1 S "
                               "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C1 ON C1.ACCOUNTNUM = S.AccountNum "
                               "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C2 ON C2.ACCOUNTNUM = S.AccountNumII "
                               "WHERE S.IDNum = ?")
                    .arg(StayTable(id)),
                {id});
}

// What the HMO pays for an item of a department at a rate class.
void hmoRateByClass(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT HMORate FROM BUILD_FILE..tbCoHMORate "
                               "WHERE RevenueID = ? AND ItemID = ? AND RoomClassID = ?"),
                {c.text(0).trimmed(), c.text(1).trimmed(), c.text(2).trimmed()});
}

// The stock on hand of an item (first value) at a location (second value).
void drugInvent(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT ItemID, LocationID, OnHand FROM INVENTORY..tbInvStock "
                               "WHERE ItemID = ? AND LocationID = ?"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// When the item of a department was processed for the stay today (a request
// line the department processed) or posted today (a charge line), by the
// server's clock; the latest first, no row when neither.
void examPostedToday(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString item = c.text(1).trimmed();
  const QString dept = c.text(2).trimmed();
  const QDate today = engine::Clock::now().date();
  const QString from = StartOf(today);
  const QString to = StartOf(today.addDays(1));
  c.returnQuery(QStringLiteral("SELECT ProcessDate FROM ("
                               "SELECT ProcessDate FROM STATION..tbNurseCommunicationFile "
                               "WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RecordStatus = 'X' "
                               "AND ProcessDate >= ? AND ProcessDate < ? "
                               "UNION ALL SELECT TransDate AS ProcessDate FROM %1 "
                               "WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND Quantity > 0 "
                               "AND TransDate >= ? AND TransDate < ?) ORDER BY ProcessDate DESC")
                    .arg(BillTable(id)),
                {id, item, dept, from, to, id, item, dept, from, to});
}

// --- Demo rows ----------------------------------------------------------------

struct Named {
  const char* id;
  const char* name;
};

void addIfMissing(ado::Connection& conn, const QString& table, const QString& keyColumn, const QString& key,
                  const QString& insert, const QVariantList& values) {
  if (HasRow(conn, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key})) return;
  conn.Execute(insert, values);
}

void demo(ado::Connection& conn) {
  // Oxygen and doctors' fees are charged by the station too. Neither keeps
  // stock: oxygen is charged by the catalogue of other revenue.
  const Named revenues[] = {{"OX", "OXYGEN"}, {"MD", "DOCTORS FEE"}};
  for (const Named& r : revenues) {
    addIfMissing(conn, QStringLiteral("BUILD_FILE..tbCoRevenueCode"), QStringLiteral("revenueid"), Latin1(r.id),
                 QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (revenueid, ItemName, locationid) "
                                "VALUES (?, ?, NULL)"),
                 {Latin1(r.id), Latin1(r.name)});
  }
  const char* const charging[] = {"RR", "PH", "CS", "OX", "MD"};
  for (int i = 0; i < int(std::size(charging)); ++i)
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRChargingCode (RevenueID, SortOrder) VALUES (?, ?)"),
                 {Latin1(charging[i]), i + 1});
  for (int i = 0; i < int(std::size(kClinicalFlags)); ++i)
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseClinicalDepartment (RevenueID, SortOrder) VALUES (?, ?)"),
                 {Latin1(kClinicalFlags[i].revenue), i + 1});

  // AR codes: a ledger account per revenue code, one digit each for the
  // category and the kind.
  const char* const arRevenues[] = {"RR", "PH", "CS", "OX", "MD", "LB", "XR", "US", "CT", "HS", "PT", "PA", "NU", "AU"};
  const char* const categories[] = {"NIC", "ICU", "ERM"};
  for (int r = 0; r < int(std::size(arRevenues)); ++r)
    for (int k = 0; k < int(std::size(categories)); ++k)
      for (int kind = 1; kind <= 3; ++kind)
        conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseARCodes (RevenueID, Category, Kind, ARCode) "
                                    "VALUES (?, ?, ?, ?)"),
                     {Latin1(arRevenues[r]), Latin1(categories[k]), QString::number(kind),
                      QStringLiteral("1%1-%2%3").arg(r + 10).arg(k + 1).arg(kind)});

  // Stock locations and packages.
  const Named locations[] = {{"20", "P"}, {"21", "C"}};
  for (const Named& l : locations)
    addIfMissing(conn, QStringLiteral("INVENTORY..tbInvLocation"), QStringLiteral("LocationID"), Latin1(l.id),
                 QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES (?, ?)"),
                 {Latin1(l.id), Latin1(l.name)});
  struct Package {
    const char* id;
    const char* description;
    double rates[5];  // A to E
  };
  const Package packages[] = {{"RRKIT01P", "RECOVERY ROOM BASIC KIT", {1200, 1100, 1000, 950, 900}},
                              {"RRKIT02P", "RECOVERY ROOM EXTENDED KIT", {2500, 2300, 2150, 2000, 1850.5}},
                              {"OXY01P", "OXYGEN THERAPY PACKAGE", {800, 750, 700, 650, 600}}};
  for (const Package& p : packages) {
    QVariantList values{Latin1(p.id), Latin1(p.description)};
    for (double rate : p.rates) values << rate;
    addIfMissing(conn, QStringLiteral("INVENTORY..tbInvPackage"), QStringLiteral("packageid"), Latin1(p.id),
                 QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (packageid, Description, RateA, RateB, RateC, "
                                "RateD, RateE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 values);
  }
  // The stock on hand of the catalogue's items is the drug topic's.

  // Doctors' fees to pick from, their rates by class, and what HMOs pay.
  struct Fee {
    const char* doctor;
    const char* description;
    double amount;
    int status;
  };
  const Fee fees[] = {{"D0001", "PROFESSIONAL FEE, RECOVERY ROOM VISIT", 1500, 1},
                      {"D0001", "PROFESSIONAL FEE, EXTENDED MONITORING", 2500, 1},
                      {"D0002", "ANESTHESIA FOLLOW-UP", 2000, 1},
                      {"D0002", "PAIN MANAGEMENT (DISCONTINUED)", 1800, 0},
                      {"D0003", "COURTESY VISIT", 0, 1}};
  for (const Fee& f : fees)
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Amount, Status) "
                                "VALUES (?, ?, ?, ?)"),
                 {Latin1(f.doctor), Latin1(f.description), f.amount, f.status});
  const char* const classes[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (const char* doctor : {"D0001", "D0002", "D0004"})
    for (int k = 0; k < int(std::size(classes)); ++k)
      conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) "
                                  "VALUES (?, ?, ?)"),
                   {Latin1(doctor), Latin1(classes[k]), 3000 - 250 * k});
  struct HmoItem {
    const char* revenue;
    const char* item;
    double rateA;
  };
  const HmoItem hmoItems[] = {{"RR", "RR01", 2200}, {"LB", "CBC", 300}, {"LB", "UA", 120}, {"XR", "CXPA", 420}};
  for (const HmoItem& h : hmoItems)
    for (int k = 0; k < 5; ++k)
      conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoHMORate (RevenueID, ItemID, RoomClassID, HMORate) "
                                  "VALUES (?, ?, ?, ?)"),
                   {Latin1(h.revenue), Latin1(h.item), Latin1(classes[k]), h.rateA * (1 - 0.05 * k)});

  // Remote controls lent with the rooms: 900103 still has one, 900105 gave
  // its back (charge and credit).
  conn.Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseRemoteControlItem (RevenueID, ItemID, Description) "
                     "VALUES ('RR', 'RC01', 'TELEVISION REMOTE CONTROL')"));
  auto bill = [&conn](const QString& id, const QString& refNum, const QString& revenue, const QString& item,
                      const QString& description, double quantity, double amount) {
    auto stay = conn.Execute(QStringLiteral("SELECT AdmissionDate FROM %1 WHERE IDNum = ?").arg(StayTable(id)), {id});
    if (stay->Eof()) return;
    QDateTime when = stay->value(QStringLiteral("AdmissionDate")).toDateTime().addSecs(3600);
    if (when > engine::Clock::now()) when = engine::Clock::now().addSecs(-60);
    conn.Execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                "TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001')")
                     .arg(BillTable(id)),
                 {id, refNum, revenue, item, description, quantity, amount, engine::StoreDateTime(when)});
  };
  bill(QStringLiteral("900103"), QStringLiteral("C4901R"), QStringLiteral("RR"), QStringLiteral("RC01"),
       QStringLiteral("TELEVISION REMOTE CONTROL"), 1, 500);
  bill(QStringLiteral("900105"), QStringLiteral("C4902R"), QStringLiteral("RR"), QStringLiteral("RC01"),
       QStringLiteral("TELEVISION REMOTE CONTROL"), 1, 500);
  bill(QStringLiteral("900105"), QStringLiteral("C4903R"), QStringLiteral("RR"), QStringLiteral("RC01"),
       QStringLiteral("TELEVISION REMOTE CONTROL (RETURNED)"), -1, -500);

  // The next charge slip numbers are taken already, one in each table a
  // reference lives in, so drawing a slip skips three.
  auto counter = conn.Execute(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip"));
  if (counter->Eof()) return;
  const qlonglong next = counter->value(QStringLiteral("Chargeslip")).toLongLong();
  auto slip = [next](int offset) { return QStringLiteral("C%1R").arg(next + offset); };
  // Named and priced as the catalogue has them: 900105 lies in a room of class B, a visit is priced as class A.
  bill(QStringLiteral("900105"), slip(0), QStringLiteral("RR"), QStringLiteral("RR01"),
       QStringLiteral("RECOVERY ROOM FEE, FIRST 2 HOURS"), 1, 1350);
  bill(QStringLiteral("900201B"), slip(1), QStringLiteral("LB"), QStringLiteral("UA"), QStringLiteral("URINALYSIS"), 1,
       120);
  conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                              "Amount, TransDate) VALUES (?, '900105', '000508', '21', 2, 76, ?)"),
               {slip(2), engine::StoreDateTime(engine::Clock::now().addSecs(-120))});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_RR_ChargingCodes", chargingCodes},
    {"STATION", "sp_Nurse_Get_Assess_ClinicalDeparment", clinicalDepartments},
    {"STATION", "sp_Check_RemoteControl_Charges", remoteControlCharges},
    {"STATION", "sp_Get_ARCodes", arCodes},
    {"STATION", "sp_Nurse_Get_RoomClassification", roomClassification},
    {"PATIENT_DATA", "sp_Check_Patient_For_ReceivableUpdate", receivableUpdate},
    {"STATION", "sp_Nurse_Get_Doctors_Rate", doctorsRate},
    {"RADIOLOGY", "Radiology_CheckIfHMO", checkIfHmo},
    {"STATION", "Nurse_GetHMORateByClass", hmoRateByClass},
    {"INVENTORY", "Drug_Invent", drugInvent},
    {"STATION", "Nurse_CheckExam_Posted", examPostedToday},
};

}  // namespace
}  // namespace topic_charge_lookups

Topic ChargeLookupsTopic() { return TopicOf(topic_charge_lookups::kProcedures, topic_charge_lookups::demo); }

}  // namespace server

// What the charge entry's pickers read: the recovery room's packages and
// their items (the package picker), and the oxygen tanks' recorded readings
// (the oxygen reading dialog's look-up).

#include <iterator>
#include <utility>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_charge_packages {
namespace {

// The stock location of the departments that keep stock; "" for a service.
const char* const kLocationOf = "CASE upper(I.RevenueID) WHEN 'PH' THEN '20' WHEN 'CS' THEN '21' ELSE '' END";

// The packages of a set (13: the recovery room's): code, description, gross.
void packages(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT P.PackageID, P.Description, "
                               "(SELECT ifnull(sum(I.Amount), 0) FROM STATION..tbRRPackageItem I "
                               "WHERE I.PackageID = P.PackageID) AS Gross "
                               "FROM STATION..tbRRPackage P WHERE P.PackageSet = ? ORDER BY P.PackageID"),
                {c.integer(0)});
}

// The items of a package of a set, in order: the picture column (empty),
// code, revenue code, description, quantity, amount, stock location, and
// the item's first state ("1": taken).
void packageItems(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT '' AS Picture, I.ItemID, I.RevenueID, I.Description, I.Quantity, "
                               "I.Amount, %1 AS LocationID, '1' AS PackageItemState "
                               "FROM STATION..tbRRPackageItem I "
                               "INNER JOIN STATION..tbRRPackage P ON P.PackageID = I.PackageID "
                               "WHERE I.PackageID = ? AND P.PackageSet = ? ORDER BY I.SortOrder")
                    .arg(Latin1(kLocationOf)),
                {c.text(0).trimmed(), c.integer(1)});
}

struct DemoItem {
  const char* revenue;
  const char* item;
  const char* description;
  double quantity;
  double amount;  // the line's: quantity times the unit price
};
struct DemoPackage {
  const char* id;
  const char* description;
  std::initializer_list<DemoItem> items;
};

// Medicines, supplies and services (named and priced, for class A, as their
// catalogues have them); MORPHINE and the nasal cannula have no stock left;
// one package has no items yet.
const DemoPackage kPackages[] = {
    {"RRP01",
     "MINOR SURGERY RECOVERY",
     {{"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 1500},
      {"PH", "000104", "TORADOL 30 MG/ML AMPULE", 2, 370},
      {"PH", "000107", "PLASIL 10 MG/2 ML AMPULE", 1, 42},
      {"CS", "000501", "DISPOSABLE SYRINGE 3 CC WITH NEEDLE G23", 3, 36},
      {"CS", "000503", "GAUZE PAD 4 X 4 STERILE, 10S", 2, 90}}},
    {"RRP02",
     "MAJOR SURGERY RECOVERY",
     {{"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 1500},
      {"RR", "RR04", "PULSE OXIMETER, PER HOUR", 4, 600},
      {"PH", "000110", "MORPHINE 10 MG/ML AMPULE", 2, 460},
      {"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", 1, 365},
      {"PH", "000113", "LACTATED RINGER'S 1 L BOTTLE", 2, 330},
      {"CS", "000502", "IV CANNULA G20 PINK", 1, 95},
      {"CS", "000505", "FOLEY CATHETER FR 16, 2-WAY", 1, 150},
      {"CS", "000506", "URINE BAG 2000 ML", 1, 65}}},
    {"RRP03",
     "OXYGEN THERAPY",
     {{"OX", "OX03", "OXYGEN BY NASAL CANNULA, PER HOUR", 3, 450},
      {"CS", "000507", "NASAL CANNULA ADULT", 1, 70},
      {"CS", "000508", "SURGICAL GLOVES STERILE, SIZE 7.5", 3, 250}}},
    {"RRP04", "PAIN MANAGEMENT (TO BE DEFINED)", {}},
};

// One recorded reading of a tank, `hoursAgo` hours back.
struct DemoReading {
  const char* item;
  const char* tank;
  int hoursAgo;
  double initial, last;
};

// Tank 1001 continues from 1500; 1002 is used up; 1003 was recorded with a
// negative difference; 2001 is a small tank (OX02) that tank look-ups of the
// large tank's item do not find. Tank 1004 has never been read.
const DemoReading kReadings[] = {
    {"OX01", "1001", 30, 2200, 1900}, {"OX01", "1001", 6, 1900, 1500}, {"OX01", "1002", 12, 800, 0},
    {"OX01", "1003", 20, 900, 1200},  {"OX02", "2001", 8, 1000, 700},
};

void demo(ado::Connection& conn) {
  // Oxygen by the tank is priced per PSI: a few pesos, the same for every
  // room class (the catalogue's prices, rounded to 5, would make it free).
  for (const auto& [item, price] : {std::pair{"OX01", 2.0}, std::pair{"OX02", 3.0}})
    conn.Execute(QStringLiteral("UPDATE BUILD_FILE..TBCOOTHERREVENUE SET RateA = ?, RateB = ?, RateC = ?, "
                                "RateD = ?, RateE = ?, RateF = ?, RateG = ?, RateH = ? WHERE OTHERREVENUEID = ?"),
                 {price, price, price, price, price, price, price, price, Latin1(item)});
  for (const DemoPackage& p : kPackages) {
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRPackage (PackageID, Description, PackageSet) "
                                "VALUES (?, ?, 13)"),
                 {Latin1(p.id), Latin1(p.description)});
    int order = 0;
    for (const DemoItem& i : p.items)
      conn.Execute(
          QStringLiteral("INSERT INTO STATION..tbRRPackageItem (PackageID, SortOrder, RevenueID, ItemID, "
                         "Description, Quantity, Amount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
          {Latin1(p.id), ++order, Latin1(i.revenue), Latin1(i.item), Latin1(i.description), i.quantity, i.amount});
  }
  for (const DemoReading& r : kReadings)
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {Latin1(r.item), Latin1(r.tank),
                  engine::StoreDateTime(engine::Clock::now().addSecs(-3600 * r.hoursAgo)), r.initial, r.last});
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Get_AdmPackages", packages},
    {"STATION", "sp_Get_ADMPackage_Items", packageItems},
};

}  // namespace
}  // namespace topic_charge_packages

Topic ChargePackagesTopic() { return TopicOf(topic_charge_packages::kProcedures, topic_charge_packages::demo); }

}  // namespace server

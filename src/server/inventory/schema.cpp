// The INVENTORY database: stock movements, package rates, locations and the
// oxygen tank readings. One block per table, in the order of their names.

#include "server/schema.h"

namespace server {

void DeclareInventorySchema(engine::Registry& registry) {
  const Database db(registry, "INVENTORY");

  // Oxygen tank readings (PSI); the newest row of an item and tank is the
  // tank's state, a last reading of 0 or less an empty tank.
  db.table(R"(
    CREATE TABLE tbCSROxygen (
      ItemID TEXT, TankNum TEXT, TransDate DATETIME, InitialR REAL, LastR REAL))",
           {"CREATE INDEX ixCSROxygenTank ON tbCSROxygen (ItemID, TankNum, TransDate)"});

  // Inventory locations: "20" pharmacy, "21" central supply; InventoryType
  // "C" is central supply, anything else the pharmacy.
  db.table(R"(
    CREATE TABLE tbInvLocation (
      LocationID TEXT PRIMARY KEY, InventoryType TEXT))");

  // Package prices by rate class A to E (classes F to H have none); a Null
  // rate is a class the package is not sold to.
  db.table(R"(
    CREATE TABLE tbInvPackage (
      packageid TEXT PRIMARY KEY, Description TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY))");

  // Stock on hand of an item at a location ("20" pharmacy, "21" central
  // supply). The drug component's stock cards move it; INVENTORY..Drug_Invent
  // and the component's Invent.StockOnHand read it.
  db.table(R"(
    CREATE TABLE tbInvStock (
      ItemID TEXT NOT NULL, LocationID TEXT NOT NULL, OnHand REAL NOT NULL DEFAULT 0,
      PRIMARY KEY (ItemID, LocationID)))");

  // Stock movements, one per item posted or returned; reversals carry a
  // negative quantity and amount. Refnum is the charge slip.
  db.table(R"(
    CREATE TABLE tbInvStockcard (
      SequenceNumber INTEGER PRIMARY KEY AUTOINCREMENT, Refnum TEXT, IDNum TEXT, ItemId TEXT,
      LocationID TEXT, Quantity REAL, Amount MONEY, TransDate DATETIME, PackageID TEXT,
      CreditMemoNum TEXT, Remarks TEXT))",
           {"CREATE INDEX ixInvStockcardRefnum ON tbInvStockcard (Refnum)",
            "CREATE INDEX ixInvStockcardAdmission ON tbInvStockcard (IDNum, ItemId)",
            "CREATE INDEX ixInvStockcardCreditMemo ON tbInvStockcard (CreditMemoNum)"});
}

}  // namespace server

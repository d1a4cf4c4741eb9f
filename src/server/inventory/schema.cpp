// The INVENTORY database: the item catalogue with its generics and
// classifications, stock on hand and stock movements, the credit memo and
// adjustment slip counters, package rates, locations and the oxygen tank
// readings. One block per table, in the order of their names.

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

  // Item classifications ("I" injectables among them); a reprinted credit
  // memo names the classification of an "I" item after its description.
  db.table(R"(
    CREATE TABLE tbInvClassification (
      ClassificationID TEXT PRIMARY KEY, Classification TEXT))");

  // The print lines of a credit memo (what CMSlip.rpt lists), written by a
  // reprint per user, admission and memo; Quantity is what came back.
  db.table(R"(
    CREATE TABLE tbInvCMPrint (
      LineNo INTEGER PRIMARY KEY AUTOINCREMENT, UserID TEXT, RefNum TEXT, Description TEXT,
      Quantity REAL, Amount MONEY, ChargeSlip TEXT, QtyIssued INTEGER, IDNum TEXT))",
           {"CREATE INDEX ixInvCMPrintMemo ON tbInvCMPrint (IDNum, RefNum, UserID)"});

  // The price a company-account admission pays for an item at a location
  // (keyed by the item's code as stored; ItemKey without leading zeros).
  db.table(R"(
    CREATE TABLE tbInvCompanyPrice (
      ItemID TEXT, LocationID TEXT, CompanyPrice MONEY,
      ItemKey TEXT GENERATED ALWAYS AS (ltrim(trim(ItemID), '0')) VIRTUAL,
      PRIMARY KEY (ItemID, LocationID)))",
           {"CREATE INDEX ixInvCompanyPriceKey ON tbInvCompanyPrice (ItemKey, LocationID)"});

  // Generic names. A generic is ordered by its own code where the hospital
  // picks medicines by generic name (found as item codes are, GenericKey);
  // brand items name their generic.
  db.table(R"(
    CREATE TABLE tbInvGeneric (
      GenericID TEXT PRIMARY KEY,
      GenericKey TEXT GENERATED ALWAYS AS (ltrim(trim(GenericID), '0')) VIRTUAL,
      GenericName TEXT, ClassificationID TEXT, Inactive BIT))",
           {"CREATE INDEX ixInvGenericKey ON tbInvGeneric (GenericKey)",
            "CREATE INDEX ixInvGenericName ON tbInvGeneric (GenericName)"});

  // The handling tags of an item that the request entry warns of: high
  // alert, refrigerated, or both.
  db.table(R"(
    CREATE TABLE tbInvItemTag (
      ItemID TEXT PRIMARY KEY, HighAlert BIT NOT NULL DEFAULT 0, Refrigerated BIT NOT NULL DEFAULT 0,
      ItemKey TEXT GENERATED ALWAYS AS (ltrim(trim(ItemID), '0')) VIRTUAL))",
           {"CREATE INDEX ixInvItemTagKey ON tbInvItemTag (ItemKey)"});

  // Inventory locations: "20" pharmacy, "21" central supply; InventoryType
  // "C" is central supply, anything else the pharmacy.
  db.table(R"(
    CREATE TABLE tbInvLocation (
      LocationID TEXT PRIMARY KEY, InventoryType TEXT))");

  // The item catalogue: medicines (ItemType "M") and supplies ("S"). Codes
  // are typed as numbers, so an item is found by its code without leading
  // zeros (ItemKey) and without regard to case. SellingPriceIn is the
  // in-patient price, SellingPriceOut the out-patient one; RateA to RateH
  // price the item by the patient's room class where the station asks for it
  // (a class without a rate keeps SellingPriceIn).
  db.table(R"(
    CREATE TABLE tbInvMaster (
      ItemID TEXT PRIMARY KEY,
      ItemKey TEXT GENERATED ALWAYS AS (ltrim(trim(ItemID), '0')) VIRTUAL,
      DrugName TEXT, Description TEXT, GenericID TEXT, ClassificationID TEXT,
      ItemType TEXT NOT NULL DEFAULT 'M', Inactive BIT NOT NULL DEFAULT 0,
      SellingPriceIn MONEY, SellingPriceOut MONEY,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY,
      RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixInvMasterKey ON tbInvMaster (ItemKey)",
            "CREATE INDEX ixInvMasterGeneric ON tbInvMaster (GenericID)"});

  // Package prices by rate class A to E (classes F to H have none); a Null
  // rate is a class the package is not sold to.
  db.table(R"(
    CREATE TABLE tbInvPackage (
      packageid TEXT PRIMARY KEY, Description TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY))");

  // The credit memo and adjustment slip counters: one row, each column the
  // number the next memo or slip takes. A number is drawn on the caller's
  // connection, so a posting that rolls back gives its number back.
  db.table(R"(
    CREATE TABLE tbInvSlipCounter (
      CreditMemo INTEGER NOT NULL, AdjustmentSlip INTEGER NOT NULL))");

  // Stock on hand of an item at a location ("20" pharmacy, "21" central
  // supply). The drug component's stock cards move it; INVENTORY..Drug_Invent
  // and the component's Invent.StockOnHand read it.
  db.table(R"(
    CREATE TABLE tbInvStock (
      ItemID TEXT NOT NULL, LocationID TEXT NOT NULL, OnHand REAL NOT NULL DEFAULT 0,
      PRIMARY KEY (ItemID, LocationID)))");

  // Stock movements, one per call of the drug component's AppendStockCard.
  // Quantity and Amount are what reached the patient: an issue is positive;
  // a reversal ("D") and a return ("C") are negative, so the sum over a
  // charge slip (Refnum) and item is what the patient may still return.
  // TransType is empty for an issue; a return carries its credit memo
  // (CreditMemoNum) and the quantity issued on the slip (QtyIssued). UserID
  // issued the line, Encoder typed it.
  // RequestNum: the station's medicine request a pharmacy issue fills.
  db.table(R"(
    CREATE TABLE tbInvStockcard (
      SequenceNumber INTEGER PRIMARY KEY AUTOINCREMENT, Refnum TEXT, IDNum TEXT, ItemId TEXT,
      RequestNum TEXT,
      LocationID TEXT, Quantity REAL, Amount MONEY, TransDate DATETIME, PackageID TEXT,
      CreditMemoNum TEXT, Remarks TEXT, HospNum TEXT, QtyIssued REAL, UserID TEXT, DoctorName TEXT,
      RoomID TEXT, RevenueID TEXT, TransType TEXT, PatientType TEXT, Encoder TEXT))",
           {"CREATE INDEX ixInvStockcardRefnum ON tbInvStockcard (Refnum)",
            "CREATE INDEX ixInvStockcardAdmission ON tbInvStockcard (IDNum, ItemId)",
            "CREATE INDEX ixInvStockcardRequest ON tbInvStockcard (RequestNum)",
            "CREATE INDEX ixInvStockcardCreditMemo ON tbInvStockcard (CreditMemoNum)"});
}

}  // namespace server

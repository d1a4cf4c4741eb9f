/*
 * Tests the drug data component through the inventory fixture's drug member, connection and
 * helpers; charge and giveBack build stock-card value lists (admission, item, slip, quantity,
 * amount, location, then a type or credit memo). SearchDrug is checked in its code, location and
 * admission forms, including room-class prices. AppendStockCard is checked for the signed rows it
 * writes, the stock on hand it moves, the rows it refuses, the AllowZeroOnHand rule and its
 * joining of the caller's transaction with the credit memo number. QuantityIssued, the posted
 * lists and calls without a connection close the file.
 */
#include "components/drugdata.h"

#include "components/inventory_fixture.h"

namespace {

using inventorytest::InventoryTest;
using DrugDataTest = InventoryTest;

TEST_F(DrugDataTest, SearchDrugInItsThreeFormsByATable) {
  // One search case: a label, the three inputs, and the expected hit, stored code, inactive flag,
  // stock and both prices.
  struct Case {
    const char* what;
    QString code, location, admission;
    bool found;
    QString stored;
    bool inactive;
    double stock, priceIn, priceOut;
  };
  // The base item 070001 has 50 at location 20, price in 10 and out 9. Codes are padded with
  // leading zeros, trimmed and upper-cased to match. Admission T7001 is room class D, so price in
  // becomes 14 while price out stays 9. T7003B, an out-patient, is class A and gets 11. Admission
  // T7002 is outside A to H and keeps 10. AB0701 has no class rate and keeps 1250.5. The supply
  // 070003 searched by code alone shows 0 stock but its prices 45 and 42.
  const Case cases[] = {
      {"code alone: any location, the pharmacy's stock", "070001", "", "", true, "070001", false, 50, 10, 9},
      {"leading zeros left out", "70001", "20", "", true, "070001", false, 50, 10, 9},
      {"more zeros and blanks", " 0070001 ", "20", "", true, "070001", false, 50, 10, 9},
      {"letters in another case", "ab0701", "20", "", true, "AB0701", false, 12, 1250.5, 1200},
      {"inactive item is found and says so", "070002", "20", "", true, "070002", true, 5, 4, 3.5},
      {"no stock left", "070004", "20", "", true, "070004", false, 0, 20, 19},
      {"kept at the other location only", "070003", "20", "", false, "", false, 0, 0, 0},
      {"at its own location", "070003", "21", "", true, "070003", false, 30, 45, 42},
      {"a supply by code alone: no pharmacy stock", "070003", "", "", true, "070003", false, 0, 45, 42},
      {"unknown code", "999999", "20", "", false, "", false, 0, 0, 0},
      {"empty code", "", "20", "", false, "", false, 0, 0, 0},
      {"zeros only", "000", "20", "", false, "", false, 0, 0, 0},
      {"room class D takes RateD", "070001", "20", "T7001", true, "070001", false, 50, 14, 9},
      {"the caption's leading blank does not matter", "070001", "20", " T7001", true, "070001", false, 50, 14, 9},
      {"a class outside A to H keeps the price", "070001", "20", "T7002", true, "070001", false, 50, 10, 9},
      {"an out-patient is class A", "070001", "20", "T7003B", true, "070001", false, 50, 11, 9},
      {"a class without a rate keeps the price", "AB0701", "20", "T7001", true, "AB0701", false, 12, 1250.5, 1200},
      {"an unknown admission keeps the price", "070001", "20", "NOSUCH", true, "070001", false, 50, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's item must not show through a miss.
    ASSERT_TRUE(drug.Drug.SearchDrug(QStringLiteral("070001")));
    // Picks the overload by which inputs the case fills: code only, code and location, or code,
    // location, an empty third argument and the admission.
    const bool found = c.admission.isEmpty() ? (c.location.isEmpty() ? drug.Drug.SearchDrug(c.code)
                                                                     : drug.Drug.SearchDrug(c.code, c.location))
                                             : drug.Drug.SearchDrug(c.code, c.location, {}, c.admission);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(drug.Drug.DrugCode, c.stored);
    EXPECT_EQ(drug.Drug.Status, c.inactive);
    EXPECT_DOUBLE_EQ(drug.Drug.Invent.StockOnHand, c.stock);
    EXPECT_DOUBLE_EQ(drug.Drug.Invent.SellingPriceIn, c.priceIn);
    EXPECT_DOUBLE_EQ(drug.Drug.Invent.SellingPriceOut, c.priceOut);
    // On a miss, the case table already expects an empty code, zero stock and zero prices; these
    // also require the descriptive fields to be cleared.
    if (!c.found) {
      EXPECT_TRUE(drug.Drug.DrugName.isEmpty());
      EXPECT_TRUE(drug.Drug.Description.isEmpty());
      EXPECT_TRUE(drug.Drug.GenericName.isEmpty());
      EXPECT_TRUE(drug.Drug.Classification.ClassificationCode.isEmpty());
    }
  }
}

TEST_F(DrugDataTest, FoundItemDescribesItselfAndTypedTextStaysData) {
  // The log records the statements sent; clearing it just before the hostile search leaves only
  // that call's statement to compare.
  startLog();
  ASSERT_TRUE(drug.Drug.SearchDrug(QStringLiteral("AB0701"), QStringLiteral("20")));
  EXPECT_EQ(drug.Drug.DrugName, QStringLiteral("LETTERCODE"));
  EXPECT_EQ(drug.Drug.Description, QStringLiteral("1 G VIAL"));
  EXPECT_EQ(drug.Drug.GenericName, QStringLiteral("TESTOMYCIN"));
  EXPECT_EQ(drug.Drug.Classification.ClassificationCode, QStringLiteral("I"));
  EXPECT_EQ(drug.Drug.Classification.Classification, QStringLiteral("INJECTABLE"));

  clearLog();
  EXPECT_FALSE(
      drug.Drug.SearchDrug(QStringLiteral("07'; DELETE FROM INVENTORY..tbInvMaster; --"), QStringLiteral("20")));
  // The typed text arrives as one quoted argument with its quote doubled, so the delete stays
  // inside the code string; the count below shows all four 07 items still there.
  EXPECT_EQ(statements(), QStringList{QStringLiteral("INVENTORY..Drug_SearchDrug '07''; DELETE FROM "
                                                     "INVENTORY..tbInvMaster; --','20',''")});
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvMaster WHERE ItemID LIKE '07%'")).toInt(), 4);
}

TEST_F(DrugDataTest, GenericSearchFindsGenericsOnlyAndEmptiesOnAMiss) {
  // A generic code is found; the same call with a brand item's code misses and clears both fields.
  ASSERT_TRUE(drug.Drug.Generic.Search(QStringLiteral("0970001")));
  EXPECT_EQ(drug.Drug.Generic.GenericName, QStringLiteral("TESTAMINOPHEN"));
  EXPECT_EQ(drug.Drug.Generic.ClassificationName, QStringLiteral("TABLETS AND CAPSULES"));
  EXPECT_FALSE(drug.Drug.Generic.Search(QStringLiteral("070001")));  // a brand item is no generic
  EXPECT_TRUE(drug.Drug.Generic.GenericName.isEmpty());
  EXPECT_TRUE(drug.Drug.Generic.ClassificationName.isEmpty());
  EXPECT_FALSE(drug.Drug.Generic.Search(QString()));
}

TEST_F(DrugDataTest, EachKindMovesTheStockAndIsKeptWithItsSign) {
  // Issuing 6 of 070001 at location 20 takes stock from 50 to 44; the type D reversal with -6 and
  // -60 restores 50.
  drug.Drug.AppendStockCard(
      charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 6, 60, QStringLiteral("20")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), 44);
  // A reversal of the charge: the quantity comes back.
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), -6, -60,
                                   QStringLiteral("20"), QStringLiteral("D")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), 50);
  // A supply issued where it had no stock row goes below nothing rather than being lost.
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070003"), QStringLiteral("C1002R"), 4, 180,
                                   QStringLiteral("20")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070003"), QStringLiteral("20")), -4);
  // 070003 has 30 at location 21, so issuing 10 leaves 20, and the return of 3 below brings it to
  // 23.
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070003"), QStringLiteral("C1003R"), 10, 450,
                                   QStringLiteral("21")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070003"), QStringLiteral("21")), 20);
  // The return of 3 (28 values): back to location 12.
  drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070003"), QStringLiteral("C1003R"), 3, 10,
                                     135, QStringLiteral("21"), QStringLiteral("CM000101")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070003"), QStringLiteral("21")), 23);

  // ifnull turns a missing TransType or CreditMemoNum into an empty string, and SequenceNumber
  // keeps rows in write order.
  auto rs = conn->Execute(QStringLiteral(
      "SELECT HospNum, IDNum, ItemId, TransDate, Refnum, Quantity, QtyIssued, Amount, UserID, DoctorName, LocationID, "
      "RoomID, RevenueID, ifnull(TransType,'') AS TransType, PatientType, ifnull(CreditMemoNum,'') AS CreditMemoNum, "
      "Encoder FROM INVENTORY..tbInvStockcard WHERE IDNum = 'T7001' ORDER BY SequenceNumber"));
  QStringList rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList row;
    for (int f = 0; f < rs->FieldCount(); ++f) {
      const QVariant v = rs->Fields(f).Value();
      // Date-times are formatted explicitly so each row joins into a fixed string.
      row << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                 : v.toString());
    }
    rows << row.join(QLatin1Char('|'));
  }
  // Charges keep their sign, QtyIssued 0 and user 1001, with revenue PH at location 20 and CS at
  // 21. The return is stored negative (-3, -135) with QtyIssued 10, type C, revenue CC, its credit
  // memo, doctor, user 2001 and its own time.
  EXPECT_EQ(rows, (QStringList{
                      "T90001|T7001|070001|2026-05-04 10:15:00|C1001R|6|0|60|1001||20|T-D1|PH||I||1001",
                      "T90001|T7001|070001|2026-05-04 10:15:00|C1001R|-6|0|-60|1001||20|T-D1|PH|D|I||1001",
                      "T90001|T7001|070003|2026-05-04 10:15:00|C1002R|4|0|180|1001||20|T-D1|PH||I||1001",
                      "T90001|T7001|070003|2026-05-04 10:15:00|C1003R|10|0|450|1001||21|T-D1|CS||I||1001",
                      "T90001|T7001|070003|2026-05-04 11:00:00|C1003R|-3|10|-135|2001|DR. REYES|21|T-D1|CC|C||"
                      "CM000101|2001",
                  }));
}

TEST_F(DrugDataTest, AppendStockCardRefusesWhatItCannotWriteAndLeavesNothing) {
  const double before = onHand(QStringLiteral("070001"), QStringLiteral("20"));
  // Four bad rows are tried: one value short, an unknown type X, a date that is not a date (index
  // 3), and an empty location. Each must throw. Afterwards there must be no T7001 row, no change
  // in stock and no open transaction.
  QVariantList tooFew =
      charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 1, 10, QStringLiteral("20"));
  tooFew.removeLast();
  EXPECT_THROW(drug.Drug.AppendStockCard(tooFew), ado::Error);
  EXPECT_THROW(
      drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 1,
                                       10, QStringLiteral("20"), QStringLiteral("X"))),
      ado::Error);
  QVariantList noDate =
      charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 1, 10, QStringLiteral("20"));
  noDate[3] = QStringLiteral("today");
  EXPECT_THROW(drug.Drug.AppendStockCard(noDate), ado::Error);
  EXPECT_THROW(drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"),
                                                QStringLiteral("C1001R"), 1, 10, QString())),
               ado::Error);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = 'T7001'")).toInt(), 0);
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), before);
  EXPECT_EQ(conn->TransactionLevel(), 0);
}

// Where the hospital compares stock on hand, no issue takes more than the
// location holds as the server reads it at that moment, whoever sends it.
TEST_F(DrugDataTest, UnderAllowZeroOnHandAnIssueBeyondTheStockIsRefused) {
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 1"));
  const QString stockcard = QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = 'T7001'");
  // The last units go.
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 50, 500,
                                   QStringLiteral("20")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), 0);
  // One more does not, nor an item the location keeps no stock of.
  try {
    drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1002R"), 1, 10,
                                     QStringLiteral("20")));
    ADD_FAILURE() << "an issue beyond the stock was written";
  } catch (const ado::Error& e) {
    // The refusal must name the item, the location, the stock on hand and the quantity asked.
    EXPECT_TRUE(
        e.Description().contains(QLatin1String("Item 070001 at location 20: only 0 on hand, 1 cannot be issued.")))
        << e.Description().toStdString();
  }
  // 070003 has no stock row at location 20; it went to -4 without the setting, but here it is
  // refused.
  EXPECT_THROW(drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070003"),
                                                QStringLiteral("C1002R"), 1, 45, QStringLiteral("20"))),
               ado::Error);
  // Only the first issue was written; both refusals left nothing.
  EXPECT_EQ(scalar(stockcard).toInt(), 1);
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), 0);
  // A reversal and a return bring stock back whatever the setting.
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), -6, -60,
                                   QStringLiteral("20"), QStringLiteral("D")));
  drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 4, 44,
                                     40, QStringLiteral("20"), QStringLiteral("CM000101")));
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), 10);
  EXPECT_EQ(scalar(stockcard).toInt(), 3);
}

TEST_F(DrugDataTest, StockCardAndCreditMemoJoinTheCallersTransaction) {
  // Starting numbers of the fixture's data.
  EXPECT_EQ(drug.Drug.Chargeslip.CurrentCreditMemo(), QStringLiteral("CM000101"));
  EXPECT_EQ(drug.Drug.Chargeslip.CurrentAdjustmentSlip(), QStringLiteral("AS000051"));
  {
    // The scope ends without Commit, so the test expects the memo increment, both stock rows and
    // their stock changes all to be undone.
    ado::Transaction t(*conn);
    drug.Drug.Chargeslip.UpdateCreditMemo();
    EXPECT_EQ(drug.Drug.Chargeslip.CurrentCreditMemo(), QStringLiteral("CM000102"));
    // An issue and a return of part of it.
    drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 2, 20,
                                     QStringLiteral("20")));
    drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 1,
                                       2, 10, QStringLiteral("20"), QStringLiteral("CM000101")));
    // A later statement of the posting fails: the whole posting goes.
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO INVENTORY..tbNoSuchTable VALUES (1)")), ado::Error);
  }
  EXPECT_EQ(drug.Drug.Chargeslip.CurrentCreditMemo(), QStringLiteral("CM000101"));
  EXPECT_EQ(
      scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM000101'")).toInt(),
      0);
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("070001"), QStringLiteral("20")), 50);

  {
    ado::Transaction t(*conn);
    drug.Drug.Chargeslip.UpdateCreditMemo();
    // Committed, the memo increment stays at CM000102.
    t.Commit();
  }
  EXPECT_EQ(drug.Drug.Chargeslip.CurrentCreditMemo(), QStringLiteral("CM000102"));
  // Another workstation sees the committed number.
  auto other = station->connect();
  components::PublishConnection(other);
  DrugComponent second;
  ASSERT_TRUE(second.InitConnect(other->ConnectionString));
  EXPECT_EQ(second.Drug.Chargeslip.CurrentCreditMemo(), QStringLiteral("CM000102"));
}

TEST_F(DrugDataTest, ReturnableQuantitiesAfterAPartialReturnAndAReversal) {
  // 5 issued on C1001R, 3 on C1002R; 2 of the first returned, the second slip reversed whole.
  drug.Drug.AppendStockCard(
      charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 5, 50, QStringLiteral("20")));
  drug.Drug.AppendStockCard(
      charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1002R"), 3, 30, QStringLiteral("20")));
  // Returnable quantity is the net issued: 5+3=8, less the return of 2 gives 6, less the reversal
  // of 3 gives 3, less two returns of 1.5 gives 0.
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("T7001"), QStringLiteral("070001")), 8);
  drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 2, 5,
                                     20, QStringLiteral("20"), QStringLiteral("CM000101")));
  // The admission number is trimmed before matching.
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral(" T7001 "), QStringLiteral("070001")), 6);
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1002R"), -3, -30,
                                   QStringLiteral("20"), QStringLiteral("D")));
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("T7001"), QStringLiteral("070001")), 3);
  // The rest of the first slip comes back in halves.
  drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 1.5,
                                     5, 15, QStringLiteral("20"), QStringLiteral("CM000102")));
  drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 1.5,
                                     5, 15, QStringLiteral("20"), QStringLiteral("CM000103")));
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("T7001"), QStringLiteral("070001")), 0);
  // An admission with no issues, or an empty item code, yields 0 rather than an error.
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("T7002"), QStringLiteral("070001")), 0);
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("T7001"), QString()), 0);
}

TEST_F(DrugDataTest, PostedListsShowIssuesReturnsAndAdjustmentsByPosition) {
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("AB0701"), QStringLiteral("C1001R"), 3,
                                   3751.5, QStringLiteral("20")));
  drug.Drug.AppendStockCard(
      charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 2, 20, QStringLiteral("20")));
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), -2, -20,
                                   QStringLiteral("20"), QStringLiteral("D")));
  drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("AB0701"), QStringLiteral("C1001R"), 1, 3,
                                     1250.5, QStringLiteral("20"), QStringLiteral("CM000101")));
  exec(
      QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Remarks = 'PATIENT DISCHARGED' "
                     "WHERE CreditMemoNum = 'CM000101'"));
  drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070003"), QStringLiteral("C1002R"), 4, 180,
                                   QStringLiteral("21")));

  // The second argument 2 chooses the listing; 1 is expected to throw. The result has 14 columns
  // read by position, on a client-side cursor.
  ado::RecordsetPtr medicines = drug.Drug.ListPostedDrugs(QStringLiteral("T7001"), 2);
  ASSERT_EQ(medicines->FieldCount(), 14);
  EXPECT_EQ(medicines->CursorLocation, ado::adUseClient);
  EXPECT_EQ(medicines->fieldName(3), QStringLiteral("Drug Name"));
  EXPECT_EQ(medicines->fieldName(4), QStringLiteral("Drug Code"));
  QStringList rows;
  for (; !medicines->Eof(); medicines->MoveNext()) {
    QStringList row;
    // Skips columns 0 and 9 to 11 and reads these ten by position.
    for (int f : {1, 2, 3, 4, 5, 6, 7, 8, 12, 13}) row << medicines->Fields(f).toString();
    rows << row.join(QLatin1Char('|'));
  }
  // Amounts show thousands separators and two decimals (3751.5 becomes 3,751.50). The reversal
  // lists as ADJUSTED with a positive 2 and a remark naming the slip. The return lists under its
  // credit memo as Returned, with a remark built from the slip, the memo and the row's Remarks.
  // The 070003 issue at location 21 is absent here.
  EXPECT_EQ(rows, (QStringList{
                      "C1001R|NAVARRO, CLARISSA|LETTERCODE|AB0701|ISSUED|3|3,751.50|NAVARRO, CLARISSA|C1001R|",
                      "C1001R|NAVARRO, CLARISSA|TESTADOL|070001|ISSUED|2|20.00|NAVARRO, CLARISSA|C1001R|",
                      "C1001R|NAVARRO, CLARISSA|TESTADOL|070001|ADJUSTED|2|20.00|NAVARRO, CLARISSA|C1001R|"
                      "Charge on slip C1001R revoked",
                      "CM000101|AQUINO, ROSARIO|LETTERCODE|AB0701|Returned|1|1,250.50|AQUINO, ROSARIO|C1001R|"
                      "Returned from charge slip C1001R on credit memo CM000101: PATIENT DISCHARGED",
                  }));

  // The supply issued at location 21 appears only in this list, with its amount 180.00.
  ado::RecordsetPtr supplies = drug.Drug.ListPostedCSR(QStringLiteral("T7001"), 2);
  EXPECT_EQ(supplies->fieldName(3), QStringLiteral("Supply Name"));
  ASSERT_EQ(supplies->RecordCount(), 1);
  EXPECT_EQ(supplies->Fields(4).toString(), QStringLiteral("070003"));
  EXPECT_EQ(supplies->Fields(7).toString(), QStringLiteral("180.00"));

  EXPECT_EQ(drug.Drug.ListPostedDrugs(QStringLiteral("T7002"), 2)->RecordCount(), 0);
  EXPECT_THROW(drug.Drug.ListPostedDrugs(QStringLiteral("T7001"), 1), ado::Error);
}

TEST_F(DrugDataTest, WithoutAConnectionEveryMemberIsATypedError) {
  // InitConnect returns false on an unknown connection, and every member called later must throw
  // ado::Error.
  DrugComponent loose;
  EXPECT_FALSE(loose.InitConnect(QStringLiteral("no such connection")));
  EXPECT_THROW(loose.Drug.SearchDrug(QStringLiteral("070001")), ado::Error);
  EXPECT_THROW(loose.Drug.Chargeslip.CurrentCreditMemo(), ado::Error);
  EXPECT_THROW(loose.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"),
                                                 QStringLiteral("C1001R"), 1, 10, QStringLiteral("20"))),
               ado::Error);
}

}  // namespace

// What the demo station and the generator give the drug and result components.
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/nurseresults.h"
#include "server/generator.h"
#include "support/support.h"

namespace {

// The demo station, with its connection published to the components and a drug component connected
// by the same connection string.
class InventoryDemoTest : public testsupport::StationTest {
 protected:
  // Publishing comes first, so the drug component is connected only once the connection has been
  // published.
  void SetUp() override {
    StationTest::SetUp();
    components::PublishConnection(conn);
    drug.InitConnect(conn->ConnectionString);
  }
  // Connections are withdrawn before the base teardown takes the station down.
  void TearDown() override {
    components::WithdrawConnections();
    StationTest::TearDown();
  }
  DrugComponent drug;
};

TEST_F(InventoryDemoTest, DemoStationHoldsItemsIssuesAndResultsOfEachKind) {
  // Generics, classifications with injectables, medicines and supplies with stock at both locations.
  ASSERT_TRUE(drug.Drug.SearchDrug(QStringLiteral("103"), QStringLiteral("20")));
  // Item 103 at location 20 carries its generic and its classification, looked up in the same
  // SearchDrug call.
  EXPECT_EQ(drug.Drug.GenericName, QStringLiteral("CEFUROXIME"));
  EXPECT_EQ(drug.Drug.Classification.ClassificationCode, QStringLiteral("I"));
  EXPECT_GT(drug.Drug.Invent.StockOnHand, 0);
  // Location 21 also has stock, so both locations are covered.
  ASSERT_TRUE(drug.Drug.SearchDrug(QStringLiteral("501"), QStringLiteral("21")));
  EXPECT_GT(drug.Drug.Invent.StockOnHand, 0);
  EXPECT_TRUE(drug.Drug.SearchDrug(QStringLiteral("113"), QStringLiteral("21")));
  EXPECT_TRUE(drug.Drug.Generic.Search(QStringLiteral("60001")));
  // Exactly two catalogue items are marked inactive in the demo data.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvMaster WHERE Inactive = 1")).toInt(), 2);

  // Issues on several slips at both locations, one slip partly returned, a supply revoked.
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("900101"), QStringLiteral("000103")), 2);
  // Quantities are per admission and item code: 000103 counts 2 and 000104 counts 4.
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("900101"), QStringLiteral("000104")), 4);
  // 000505 counts zero issued, unlike the two codes above.
  EXPECT_DOUBLE_EQ(drug.Drug.QuantityIssued(QStringLiteral("900101"), QStringLiteral("000505")), 0);
  QStringList kinds;
  // Column 5 of each posted row holds its kind; the 2 passed here is the same for both lists.
  for (auto rs = drug.Drug.ListPostedDrugs(QStringLiteral("900101"), 2); !rs->Eof(); rs->MoveNext())
    kinds << rs->Fields(5).toString();
  // Kinds are compared exactly, so the mixed-case "Returned" and the upper-case "ISSUED" must
  // appear as written.
  EXPECT_EQ(kinds.count(QStringLiteral("Returned")), 2);
  EXPECT_TRUE(kinds.contains(QStringLiteral("ISSUED")));
  kinds.clear();
  for (auto rs = drug.Drug.ListPostedCSR(QStringLiteral("900101"), 2); !rs->Eof(); rs->MoveNext())
    kinds << rs->Fields(5).toString();
  EXPECT_EQ(kinds.count(QStringLiteral("ADJUSTED")), 1);
  // A credit memo exists once the demo returns have been posted.
  EXPECT_FALSE(drug.Drug.Chargeslip.CurrentCreditMemo().isEmpty());

  NurseResultsComponent results;
  ASSERT_TRUE(results.InitConnection(conn->ConnectionString));
  // Result kinds "1" to "4" each return at least one record for admission 900101.
  for (const char* kind : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(kind);
    EXPECT_GT(
        results.GetResults(conn->ConnectionString, QStringLiteral("900101"), QString::fromLatin1(kind))->RecordCount(),
        0);
  }
}

// The generator's inventory, made twice from one seed on two demo stations.
TEST_F(InventoryDemoTest, GeneratorMakesTheAskedItemsAndLinesTheSameForOneSeed) {
  server::GeneratorOptions o;
  // A fixed seed and a fixed "now" should make two runs write the same rows; the test checks that
  // below.
  o.seed = 5;
  o.admissions = 30;
  o.outpatients = 6;
  o.firstHospitalNumber = 700001;
  o.firstAdmission = 710001;
  o.firstOutPatient = 720001;
  o.firstEmployee = 9001;
  o.now = QDateTime(QDate(2026, 5, 4), QTime(8, 0));
  o.items = 80;
  o.stockCardLines = 600;
  // Only the generator's lines (Refnum beginning with PG or CG), in SequenceNumber order, each row
  // joined into one "|"-separated string, so two stations compare row by row.
  auto dump = [](ado::Connection& c) {
    QStringList rows;
    for (auto rs = c.Execute(QStringLiteral("SELECT IDNum, ItemId, Refnum, Quantity, Amount, LocationID, "
                                            "ifnull(TransType,''), ifnull(CreditMemoNum,'') FROM "
                                            "INVENTORY..tbInvStockcard WHERE Refnum LIKE 'PG%' OR Refnum LIKE 'CG%' "
                                            "ORDER BY SequenceNumber"));
         !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Fields(i).toString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  };
  const server::GeneratedStation made = server::GenerateStation(*conn, o);
  // The generator makes exactly the asked 80 items and 600 stock card lines.
  EXPECT_EQ(made.items.size(), 80);
  const QStringList first = dump(*conn);
  EXPECT_EQ(first.size(), 600);
  // Every line names a catalogue item; returns and reversals are negative; both locations are used.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard K WHERE K.Refnum LIKE '_G%' AND "
                                  "NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvMaster M WHERE M.ItemID = K.ItemId)"))
                .toInt(),
            0);
  // In LIKE, '_G%' matches any single character before G, so both PG and CG lines are checked:
  // every line with a TransType must have a negative quantity.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE Refnum LIKE '_G%' AND "
                                  "TransType IS NOT NULL AND Quantity >= 0"))
                .toInt(),
            0);
  // At least one line is of type C.
  EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE Refnum LIKE '_G%' AND "
                                  "TransType = 'C'"))
                .toInt(),
            0);
  // More than one LocationID, so both locations are used.
  EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(DISTINCT LocationID) FROM INVENTORY..tbInvStockcard "
                                  "WHERE Refnum LIKE '_G%'"))
                .toInt(),
            1);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvGeneric WHERE GenericID LIKE '8%'")).toInt(),
            8);

  // A second station made from scratch; the same options must give the very same rows, in order.
  testsupport::Station second;
  auto other = second.connect();
  server::GenerateStation(*other, o);
  EXPECT_EQ(dump(*other), first);
}

}  // namespace

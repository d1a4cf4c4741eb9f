// The save of the charge window: its refusals in order, the validation loop
// and right "3", the posting under one drawn slip number (used numbers
// skipped) with what the server then holds, a failure that leaves nothing,
// the other buttons, and the values of the charge slip print.

#include <QPushButton>
#include <QTest>
#include <functional>

#include "chargeentry/chargeposting.h"
#include "chargeentry/chargeslipprint.h"
#include "chargeentry/frmListPackage.h"
#include "charges_fixture.h"
#include "charges/chargewindow.h"
#include "core/lookups_charge.h"
#include "core/report.h"
#include "core/validation.h"
#include "support/reference.h"
#include "support/workstation.h"

namespace posting_test {
namespace {

using chargetest::ChargeTest;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;

// Caption shared by the refusal and information boxes that the save and the grid cells show.
const QString kNotification = QStringLiteral("Notification");
// The last question of every save, asked only once all line checks pass. confirmAs answers Yes to
// go on to validation. A No, as in the refusals test, ends the save with nothing written and the
// lines kept.
const QString kVerify = QStringLiteral(
    "Please verify that the item(s) entered are true and correct. Especially the Department Code and the Item Code "
    "of the Procedure/Item.\n\rDo you want to proceed in saving this charge(s)?");
// Asked after validation is given up or refused. Yes goes back to validation; No ends the save,
// which writes nothing and keeps the grid as it was.
const QString kNotSaved =
    QStringLiteral("Selected charges will not be saved! \r\nAre you sure you want to save these charges?");

// One entry line given as text, in the grid's column order from Dept to Location, followed by the
// Flag and Package cells. A flag holding a user code such as "2001" marks a supervisor line; on
// oxygen lines the flag is "0" or "1".
struct Line {
  const char* dept;
  const char* code;
  const char* description;
  const char* quantity;
  const char* price;
  const char* amount;
  // The last three fields default to empty, so a six-value brace list leaves them blank. {"OX",
  // "OX01", ..., "", "1"} sets location "" and flag "1" and leaves package blank.
  const char* location = "";
  const char* flag = "";
  const char* package = "";
};

// Every posting case starts from the same state: the slip counter at 123, printing off, and the
// charge window open for admission 900101.
class PostingTest : public ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    // With the counter at 123 and no earlier references, the first save posts under C123R and
    // leaves 124. The later checks of 123, 124 and 125 all count from here.
    exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 123"));
    // Stock card lines count as used references. The pattern matches C123R, C124R and the other
    // slips these cases draw, so earlier runs do not make those numbers look taken.
    exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE Refnum LIKE 'C12%R'"));
    // Off, so a save shows no print question unless a case turns printing on again.
    setHospital(QStringLiteral("IsPrintChargeSlip"), 0);
    // The window that window(), grid() and entry() reach in every case below.
    openCharge(QStringLiteral("900101"));
  }

  // The lines as the steps leave them, then one empty line for the next entry.
  void fill(std::initializer_list<Line> lines) {
    // fill rebuilds the whole grid, so calling it again in the same case replaces the earlier
    // lines. It does not add to them.
    controls::FlexGrid& g = grid();
    // Puts the grid back in its starting state before the row count is set. Rows are lines + 2:
    // row 0, one row per line from 1, and one empty row at the end. Two lines give 4 rows.
    entry().InitEntryGrid();
    g.setRows(int(lines.size()) + 2);
    // Line numbers start at 1, matching TextMatrix(1, ...) as the first entry row.
    int r = 0;
    for (const Line& l : lines) {
      ++r;
      g.setTextMatrix(r, col::Number, QString::number(r));
      // cells[c - 1] works only while col::Dept is 1 and the seven columns through col::Location
      // are consecutive. Renumbering those columns would shift every cell.
      const char* cells[] = {l.dept, l.code, l.description, l.quantity, l.price, l.amount, l.location};
      for (int c = col::Dept; c <= col::Location; ++c) entry().SetCell(r, c, QString::fromUtf8(cells[c - 1]));
      // The rate is set to the entered price, so rate and unit price agree on every filled line.
      entry().SetCell(r, col::ItemRate, QString::fromUtf8(l.price));
      entry().SetCell(r, col::Flag, QString::fromUtf8(l.flag));
      entry().SetCell(r, col::Package, QString::fromUtf8(l.package));
    }
    // Numbers the trailing empty row. fill({}) leaves only row 1, numbered "1", in a two-row grid.
    g.setTextMatrix(r + 1, col::Number, QString::number(r + 1));
  }
  // Command1(0) is the save button. Any answers and validation for it must be queued before the
  // click.
  void save() { window().Command1(0)->click(); }
  // The statements of the posting procedures, in order, by name.
  QStringList posted() {
    QStringList out;
    for (const QString& s : statements()) {
      for (const char* name : {"Nurse_AppendCharging", "sp_RR_SaveChargePrint", "sp_Save_Oxygen_Monitoring",
                               "sp_Save_Supervisor_Transaction", "sp_RR_ReprintChargeSlip", "Delete  STATION",
                               "Update INVENTORY..tbInvStockcard", "Drug_AppendStockCard"})
        if (s.contains(QLatin1String(name))) out << QString::fromLatin1(name);
    }
    return out;
  }
  // Returns a single SQL value. Callers convert it with toInt or toString.
  QVariant count(const QString& sql) { return scalar(sql); }
  // Queues Yes to the verify question, then validation as the given user and code. The user given
  // here is the one the bill and supervisor rows record.
  void confirmAs(const QString& user, const QString& code) {
    expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
    validateAs(user, code);
  }
};

TEST_F(PostingTest, RefusalsComeInOrderAndWriteNothing) {
  // Logging starts here so posted() can show that no refusal sent any posting procedure.
  startLog();
  // No line holding entries, one line or several: blank.
  for (int rows : {2, 4}) {
    fill({});
    // Overrides the two rows fill({}) left, adding empty rows that hold no entries.
    grid().setRows(rows);
    expect(QStringLiteral("Can't save a blank data. Please enter charges."), kNotification, vbExclamation);
    save();
  }

  // A description without a quantity stops at that line.
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "100", "100"}, {"PH", "101", "BIOGESIC 500MG", "", "", ""}});
  expect(QStringLiteral("Please enter quantity to request for BIOGESIC 500MG."), kNotification, vbInformation);
  save();
  // The editing box is not left showing after this refusal.
  EXPECT_FALSE(box().isVisible());

  // Lines without descriptions.
  fill({{"RR", "", "", "", "", ""}});
  // Differs from the first blank message only in its ending, "first". Lines with a department but
  // no description lead here.
  expect(QStringLiteral("Can't save a blank data. Please enter charges first."), kNotification, vbExclamation);
  save();

  // Lines begun but not complete are named before the question.
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "100", "100"},
        {"RR", "RR04", "MONITORING", "1", "0", "0"},
        {"PH", "101", "BIOGESIC 500MG", "2", "", ""}});
  expect(QStringLiteral("These lines are not complete: line 2 (MONITORING), line 3 (BIOGESIC 500MG)"), kNotification,
         vbExclamation);
  save();

  // No at the question.
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "100", "100"}});
  // Every check passes and only the verify question is refused.
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbNo);
  save();

  EXPECT_EQ(posted(), QStringList());
  EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 123);
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR03"));
}

// She types the quantity key by key. The slips and reports print a quantity
// of up to 99,999 whole: 99,999,999 (an amount of 24,999,999,750.00 at
// RR03's 250), 100,000 or twenty nines are more, and the cell says the most
// it takes. 1/2 (half, on an oxygen line charged without a reading) is no
// number the quantity column takes: the cell refuses it in the words of a
// quantity of 0. No Stat/Holiday question follows a refusal, the line keeps
// what it held, and the save writes the lines as they stood: 99,999 of RR03.
TEST_F(PostingTest, AQuantityTheSaveOrThePaperCannotHoldIsRefusedAtTheCell) {
  // The cell uses this zero-quantity wording for text it cannot read as a number, as "1/2" shows
  // below.
  const QString kZero = QStringLiteral("Quantity should be greater than zero(0)!");
  const QString kMost = QStringLiteral("Quantity should be > 0 and <= 99999!");
  const QString kConfirmation = QStringLiteral("Confirmation");
  // With isstat on, an accepted quantity brings the Stat/Holiday question. A refused one must not
  // bring it.
  setHospital(QStringLiteral("isstat"), 1);
  // Sends the keys to the editing box one by one, then Return to commit them.
  auto typed = [this](const char* keys) {
    QTest::keyClicks(&box(), QString::fromLatin1(keys));
    QTest::keyClick(&box(), Qt::Key_Return);
  };
  // Department, then item. The line then gets quantity 1, unit price 250 and amount 250, and the
  // cursor sits on the quantity cell.
  enter(QStringLiteral("RR"));
  enter(QStringLiteral("RR03"));
  const QString price = grid().TextMatrix(1, col::UnitPrice);
  ASSERT_EQ(price, QStringLiteral("250"));
  // All four inputs are above the 99,999 limit, whether by one digit or by many. Each must bring
  // only the "at most" message.
  for (const char* keys : {"99999999", "100000", "99999999999999999999", "922337203685478"}) {
    SCOPED_TRACE(keys);
    expect(kMost, kNotification, vbInformation);
    typed(keys);
    // Only the one refusal was shown: no Stat question was left queued and unanswered.
    EXPECT_TRUE(script().verifyDone());
    // The line keeps quantity 1 and amount 250, the cursor stays on the quantity cell, and the box
    // shows "1" again.
    EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("1"));
    EXPECT_EQ(grid().TextMatrix(1, col::Amount), price);
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    EXPECT_EQ(box().text(), QStringLiteral("1"));
  }
  expect(QStringLiteral("Is it Stat/Holiday?"), kConfirmation, vbQuestion, vbNo);
  typed("99999");
  ASSERT_EQ(at(), std::make_pair(2, int(col::Dept)));
  // 99,999 × 250 = 24,999,750, written without separators or decimals.
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("24999750"));

  enter(QStringLiteral("OX"));
  enter(QStringLiteral("OX01"));
  const QString oxygenPrice = grid().TextMatrix(2, col::UnitPrice);
  // For OX01 the PSI Oxygen question comes before the quantity is checked. The refusal of "1/2"
  // follows it.
  expect(QStringLiteral("Is this a PSI Oxygen?"), kConfirmation, vbQuestion, vbNo);
  expect(kZero, kNotification, vbInformation);
  typed("1/2");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(grid().TextMatrix(2, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(2, col::Amount), oxygenPrice);
  EXPECT_EQ(at(), std::make_pair(2, int(col::Quantity)));

  // The save is reached by a confirmAs followed by a click.
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_TRUE(script().verifyDone());
  // Bill lines in insert order. Quantity is stored as a real, hence "99999.0". OX01 kept quantity
  // 1 at its unit price.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(ItemID || ':' || Quantity || ':' || Amount, '|') FROM "
                                 "(SELECT * FROM BILLING..tbBillDailyBill WHERE RefNum = 'C123R' ORDER BY rowid)"))
                .toString(),
            QStringLiteral("RR03:99999.0:24999750|OX01:1.0:%1").arg(oxygenPrice));
}

TEST_F(PostingTest, AOneItemPackagePickedIntoTheEmptyGridIsSaved) {
  startLog();
  // A package of one item, RR03 at 150, which the picker below chooses.
  exec(
      QStringLiteral("INSERT INTO STATION..tbRRPackage (PackageID, Description, PackageSet) VALUES "
                     "('RRP09', 'RECOVERY ROOM USE ONLY', 13)"));
  exec(
      QStringLiteral("INSERT INTO STATION..tbRRPackageItem (PackageID, SortOrder, RevenueID, ItemID, Description, "
                     "Quantity, Amount) VALUES ('RRP09', 1, 'RR', 'RR03', 'RECOVERY ROOM USE', 1, 150)"));
  // Both flags off: the picker opens without a tagged package, and the package line posts as an
  // ordinary line.
  setFlag(QStringLiteral("DisablePackageIfNotTagged"), false);
  setFlag(QStringLiteral("OnlyShowPackageCSlip"), false);
  script().onModal(QStringLiteral("frmListPackage"), [](QWidget& w) {
    auto& picker = static_cast<frmListPackage&>(w);
    for (int r = 1; r < picker.mshflexPackage->Rows(); ++r)
      if (picker.mshflexPackage->TextMatrix(r, 1) == QLatin1String("RRP09")) {
        picker.mshflexPackage->setCurrentCell(r, 1);
        Q_EMIT picker.mshflexPackage->Click();
      }
    picker.cmdOption_Click(1);
  });
  // Command1(1) is the View RR Packages button.
  window().Command1(1)->click();
  // The package's one item sits in line 1 and no line follows it.
  ASSERT_EQ(grid().Rows(), 2);
  EXPECT_EQ(row(1).mid(0, 6), (QStringList{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}));
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_TRUE(script().verifyDone());
  // For this one service line, only the delete and one Nurse_AppendCharging appear among the
  // tracked names.
  EXPECT_EQ(posted(), (QStringList{"Delete  STATION", "Nurse_AppendCharging"}));
  // The bill line carries the package ID next to the item and the package price 150.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(ItemID || ':' || Amount || ':' || PackageID, '|') FROM "
                                 "BILLING..tbBillDailyBill WHERE RefNum = 'C123R'"))
                .toString(),
            QStringLiteral("RR03:150:RRP09"));
  // After a save the grid is back to one empty line.
  EXPECT_TRUE(rowEmpty(1));
}

TEST_F(PostingTest, ValidationLoopAndRightThree) {
  startLog();
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "100", "100"}});
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  // Validation is given up, so kNotSaved is asked. Yes returns to validation, where user 3001
  // lacks the right. After the refusal, kNotSaved is asked again, and No ends the save.
  giveUpValidation();
  expect(kNotSaved, QStringLiteral("Confirmation"), vbInformation, vbYes);
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  expect(QStringLiteral("Sorry, you don't have access right to Post Charges!"), kNotification, vbExclamation);
  expect(kNotSaved, QStringLiteral("Confirmation"), vbInformation, vbNo);
  save();
  // The loop ended without posting, and the entered line stayed.
  EXPECT_EQ(posted(), QStringList());
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR03"));

  // Given up, then validated by a user who holds the right: posted by that user.
  expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
  // The same loop, now ending with user 1001, who holds the right. The bill records that validated
  // user as UserID.
  giveUpValidation();
  expect(kNotSaved, QStringLiteral("Confirmation"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_EQ(count(QStringLiteral("SELECT UserID FROM BILLING..tbBillDailyBill WHERE RefNum = 'C123R'")).toString(),
            QStringLiteral("1001"));
}

TEST_F(PostingTest, PostsEveryKindOfLineUnderOneFreeNumber) {
  startLog();
  // C123R already carries a posting: the save skips it.
  exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES "
                      "('OTHER', 'C123R', 'X', 1)"));
  // A print row of another slip. The delete that opens the posting must leave it in place.
  exec(QStringLiteral("INSERT INTO STATION..tbRRChargePrint (ChargeSlip, ItemID) VALUES ('C099R', 'KEPT')"));
  // With isAllowEditAmount on, OX01's amount of 25 is posted as entered, not as 250 × 2 = 500.
  setHospital(QStringLiteral("isAllowEditAmount"), 1);
  // One line of each kind: a service with a supervisor flag, two medicines at location 20 (the
  // first in package RRP01), an emptied line, oxygen with readings, and oxygen with a supervisor.
  fill({{"RR", "RR03", "PATIENT'S RECOVERY ROOM USE", "1", "150", "150", "", "2001"},
        {"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20", "", "RRP01"},
        {"RR", "RR04", "", "", "", ""},
        {"PH", "106", "ZOFRAN 4MG", "1", "48", "48", "20"},
        {"OX", "OX01", "OXYGEN", "250", "2", "25", "", "1"},
        {"OX", "OX02", "OXYGEN (FLOW)", "1", "3", "3", "", "0"}});
  entry().SetCell(3, col::Dept, QString());
  entry().SetCell(3, col::Code, QString());
  // The readings, 1000 to 750, and tank 1004 for OX01 end up in tbCSROxygen.
  entry().SetCell(5, col::InitialReading, QStringLiteral("1000"));
  entry().SetCell(5, col::LastReading, QStringLiteral("750"));
  entry().SetCell(5, col::Tank, QStringLiteral("1004"));
  // The supervisor for OX02, which is posted with a supervisor transaction after its charge.
  entry().SetOxygenSupervisor(6, QStringLiteral("2001"));
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();

  // One delete first, then each line in grid order. Services post through Nurse_AppendCharging.
  // Medicines post to the stock card with a print row each. Oxygen with readings adds oxygen
  // monitoring; flagged lines add a supervisor transaction.
  EXPECT_EQ(posted(), (QStringList{"Delete  STATION",
                                   "Nurse_AppendCharging",
                                   "sp_Save_Supervisor_Transaction",
                                   "Drug_AppendStockCard",
                                   "Update INVENTORY..tbInvStockcard",
                                   "sp_RR_SaveChargePrint",
                                   "Drug_AppendStockCard",
                                   "Update INVENTORY..tbInvStockcard",
                                   "sp_RR_SaveChargePrint",
                                   "Nurse_AppendCharging",
                                   "sp_Save_Oxygen_Monitoring",
                                   "Nurse_AppendCharging",
                                   "sp_Save_Supervisor_Transaction"}));
  // C124R drawn from 124 after 123 was skipped, so the counter stands at the next number, 125.
  EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 125);
  // Only services and oxygen reach the bill, in line order. The apostrophe in the edited
  // description is kept.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(ItemID || ':' || Description || ':' || Amount, '|') FROM "
                                 "(SELECT * FROM BILLING..tbBillDailyBill WHERE RefNum = 'C124R' ORDER BY rowid)"))
                .toString(),
            QStringLiteral("RR03:PATIENT'S RECOVERY ROOM USE:150|OX01:OXYGEN:25|OX02:OXYGEN (FLOW):3"));
  // The medicines go to the stock card instead. 106 has an empty package ID, not NULL, since
  // ifnull would have given '-'.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(ItemId || ':' || Quantity || ':' || ifnull(PackageID, '-'), "
                                 "'|') FROM (SELECT * FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C124R' "
                                 "ORDER BY SequenceNumber)"))
                .toString(),
            QStringLiteral("101:2.0:RRP01|106:1.0:"));
  // The C099R row stays, and each of the five posted lines has one print row under C124R, in line
  // order.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(ChargeSlip || ':' || ItemID, '|') FROM "
                                 "(SELECT * FROM STATION..tbRRChargePrint ORDER BY rowid)"))
                .toString(),
            QStringLiteral("C099R:KEPT|C124R:RR03|C124R:101|C124R:106|C124R:OX01|C124R:OX02"));
  // The latest oxygen record for OX01 holds the tank and both readings as reals.
  EXPECT_EQ(count(QStringLiteral("SELECT TankNum || ':' || InitialR || ':' || LastR FROM INVENTORY..tbCSROxygen "
                                 "WHERE ItemID = 'OX01' ORDER BY TransDate DESC LIMIT 1"))
                .toString(),
            QStringLiteral("1004:1000.0:750.0"));
  // Two supervisor rows, for RR03 and OX02, each with supervisor 2001, the slip and the validated
  // user 1001.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(IDNum || ':' || ItemID || ':' || SupervisorID || ':' || "
                                 "ChargeSlip || ':' || UserID, '|') FROM (SELECT * FROM "
                                 "STATION..tbRRSupervisorTransaction ORDER BY TransID)"))
                .toString(),
            QStringLiteral("900101:RR03:2001:C124R:1001|900101:OX02:2001:C124R:1001"));
  // The grid starts afresh; the save may be used again.
  EXPECT_EQ(grid().Rows(), 2);
  // After the save the grid is reset and the save button is enabled again. ChargeSlipReady is
  // false, as no slip is waiting to print.
  EXPECT_TRUE(rowEmpty(1));
  EXPECT_TRUE(window().Command1(0)->isEnabled());
  EXPECT_FALSE(modGlobals::ChargeSlipReady);
}

TEST_F(PostingTest, PackageLinesPrintAsOnePackageUnderOnlyShowPackageCSlip) {
  startLog();
  // Package lines are collapsed on the slip's print rows.
  setFlag(QStringLiteral("OnlyShowPackageCSlip"), true);
  fill({{"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20", "", "RRP01"},
        {"PH", "106", "ZOFRAN 4MG", "1", "48", "48", "20", "", "RRP01"},
        {"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}});
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  const QStringList order = posted();
  // No per-line print procedure runs. A single reprint procedure comes last and writes the slip's
  // rows.
  EXPECT_EQ(order.count(QStringLiteral("sp_RR_SaveChargePrint")), 0);
  EXPECT_EQ(order.last(), QStringLiteral("sp_RR_ReprintChargeSlip"));
  // RR03 keeps its own row. The two RRP01 lines become one RRP01 row, quantity 1 and amount 10 +
  // 48 = 58, written after RR03 although they came first in the grid.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(ItemID || ':' || Quantity || ':' || Amount, '|') FROM "
                                 "(SELECT * FROM STATION..tbRRChargePrint WHERE ChargeSlip = 'C123R' ORDER BY rowid)"))
                .toString(),
            QStringLiteral("RR03:1.0:150|RRP01:1.0:58"));
}

TEST_F(PostingTest, PackageItemsLeftOutAreRecordedOnlyWithAPackageCharged) {
  startLog();
  // The hidden package grid as a picker would leave it: the items of the package not charged.
  auto leftOut = [this] {
    controls::FlexGrid& items = *window().mshflexPackageItems;
    items.Clear();
    items.setCols(16);
    items.setRows(3);
    const char* rows[2][7] = {{"PH", "106", "ZOFRAN 4MG", " 2 ", "48", "96", "20"},
                              {"CS", "SUP01", "IV CANNULA G18", "1", "95", "95", " 21"}};
    for (int r = 1; r <= 2; ++r)
      for (int c = col::Dept; c <= col::Location; ++c)
        items.setTextMatrix(r, c, QString::fromUtf8(rows[r - 1][c - 1]));
  };
  // Every left-out record, in LineID order, with all the fields the save writes.
  auto unused = [this] {
    return count(QStringLiteral("SELECT group_concat(IDNum || ':' || LocationID || ':' || RevenueID || ':' || ItemID "
                                "|| ':' || Quantity || ':' || UnitPrice || ':' || Amount || ':' || UserID || ':' || "
                                "ChargeSlip, '|') FROM (SELECT * FROM STATION..tbRRPackageItemUnused ORDER BY LineID)"))
        .toString();
  };
  // Starts from an empty table, so the counts below cover only these saves.
  exec(QStringLiteral("DELETE FROM STATION..tbRRPackageItemUnused"));

  // No package line among the lines posted: nothing is recorded.
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}});
  leftOut();
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // Left-out items are ignored when no posted line belongs to a package.
  EXPECT_EQ(unused(), QString());

  // A package charged: one record per item left out, under the slip.
  fill({{"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20", "", "RRP01"},
        {"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}});
  leftOut();
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  // The second save of this case, so it posts under C124R. C123R went to the first.
  save();
  EXPECT_EQ(posted().last(), QStringLiteral("Nurse_AppendCharging"));
  // One record per left-out item, under slip C124R and user 1001, with the padding removed.
  EXPECT_EQ(unused(), QStringLiteral("900101:20:PH:106:2.0:48:96:1001:C124R|900101:21:CS:SUP01:1.0:95:95:1001:C124R"));

  // An empty package grid records nothing.
  fill({{"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20", "", "RRP01"}});
  // An empty package grid, with only header and one empty row, adds nothing: the count stays at
  // the two earlier records.
  window().mshflexPackageItems->Clear();
  window().mshflexPackageItems->setRows(2);
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM STATION..tbRRPackageItemUnused")).toInt(), 2);
}

TEST_F(PostingTest, AFailureOnALaterLineLeavesNothingAndARetryPostsOnce) {
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"},
        {"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20"},
        {"RR", "RR04", "MONITORING", "1", "80", "80"}});
  // An insert into the print table fails with "disk full" once statements are running. Earlier
  // lines of the posting have already been sent by then.
  failAfter("INSERT", "STATION.tbRRChargePrint", "disk full");
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // The server's text reaches the message. The recorded level at the moment of reporting is 0.
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0);
  // Lets statements through again before the database is checked.
  serverWell();
  // All of the posting is gone: the counter is still 123, and no bill or stock card line remains
  // from the earlier lines.
  EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 123);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill")).toInt(), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C123R'")).toInt(),
            0);
  // The lines stay for another try, the save button is enabled again, and no slip is marked ready.
  EXPECT_EQ(grid().TextMatrix(3, col::Code), QStringLiteral("RR04"));
  EXPECT_TRUE(window().Command1(0)->isEnabled());
  EXPECT_FALSE(modGlobals::ChargeSlipReady);

  // The retry posts exactly once, under the same C123R: two bill lines (RR03, RR04), one stock
  // card line (101), and the counter at 124.
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C123R'")).toInt(), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C123R'")).toInt(),
            1);
  EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 124);
}

// Another workstation draws C123R and is still posting under it when this
// window saves: the save waits for it, draws the next number and both stand.
TEST_F(PostingTest, TwoWorkstationsSavingAtOnceGetDifferentNumbers) {
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}});
  // The other connection moves the counter from 123 to 124 and bills C123R. Its work is still open
  // when this window saves.
  testsupport::OtherWorkstation other(*station, [](ado::Connection& c) {
    c.Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = Chargeslip + 1"));
    c.Execute(
        QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES "
                       "('900101', 'C123R', 'RR04', 80)"));
  });
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // Ends the other workstation's work only after this save was started.
  other.finish();
  // Bill rows in insert order: the other station's C123R first, then this window's line under
  // C124R, drawn from 124.
  EXPECT_EQ(count(QStringLiteral("SELECT group_concat(RefNum || ':' || ItemID, '|') FROM (SELECT * FROM "
                                 "BILLING..tbBillDailyBill ORDER BY rowid)"))
                .toString(),
            QStringLiteral("C123R:RR04|C124R:RR03"));
  // Each of the two postings advanced the counter by one: 123 → 124 → 125.
  EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 125);
}

// The number the main window shows as the next charge slip is the one the
// next save's slip gets, numbers that already carry postings passed over; after
// the save it shows the one after.
TEST_F(PostingTest, TheNextSlipNumberShownIsTheOneTheSaveGets) {
  QStringList shown;
  // Gathers every number the main window is told to show, in order.
  core::SetNextChargeSlipDisplay([&shown](const QString& number) { shown << number; });
  // C123R and C124R are references already (a bill, a stock card); C126R too.
  exec(
      QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES "
                     "('OTHER', 'C123R', 'X', 1)"));
  exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (IDNum, ItemId, Refnum) VALUES ('OTHER', 'X', 'C124R')"));
  exec(
      QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, RefNum, ItemID, Amount) VALUES "
                     "('OTHER', 'C126R', 'X', 1)"));
  // 123 and 124 are used, so 125 is shown. Only reading it leaves the counter at 123.
  core::GetNextChargeSlip();
  EXPECT_EQ(shown, QStringList{QStringLiteral("125")});
  EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 123) << "only read";

  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}});
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  // Cleared before `shown` goes out of scope, because the callback holds a reference to it.
  core::SetNextChargeSlipDisplay({});
  // The save drew the number that was shown, C125R.
  EXPECT_EQ(count(QStringLiteral("SELECT RefNum FROM BILLING..tbBillDailyBill WHERE IDNum = '900101'")).toString(),
            QStringLiteral("C125R"));
  // After the save, 126 is passed over because the out-patient table uses it, so 127 is shown
  // next.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("125"), QStringLiteral("127")}));
}

TEST_F(PostingTest, NoCounterRowRefusesTheSave) {
  // Without a counter row no number can be drawn. The save refuses before writing anything.
  exec(QStringLiteral("DELETE FROM STATION..tbRRChargeSlip"));
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}});
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expect(QStringLiteral("No charge slip number can be drawn: the station has no charge slip counter. Nothing was "
                        "saved."),
         kNotification, vbExclamation);
  save();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill")).toInt(), 0);
  // Nothing billed, and the line is kept.
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR03"));
}

TEST_F(PostingTest, TheOtherButtons) {
  const QString kConfirmation = QStringLiteral("Confirmation");
  // Delete: nothing entered, then a line removed and the lines renumbered.
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}, {"RR", "RR04", "MONITORING", "1", "80", "80"}});
  // Row 3 is the trailing empty row, so Delete (Command1(4)) has nothing to remove there.
  grid().setRow(3);
  expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), kNotification, vbInformation);
  window().Command1(4)->click();
  grid().setRow(1);
  expect(QStringLiteral("Are you sure to delete the request?"), kConfirmation, vbQuestion, vbYes);
  window().Command1(4)->click();
  EXPECT_EQ(grid().Rows(), 3);
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR04"));
  EXPECT_EQ(grid().TextMatrix(1, col::Number), QStringLiteral("1"));
  EXPECT_EQ(grid().TextMatrix(2, col::Number), QStringLiteral("2"));

  // Package lines may not be excluded under NoPackageItemExclude.
  setFlag(QStringLiteral("NoPackageItemExclude"), true);
  entry().SetCell(1, col::Package, QStringLiteral("RRP01"));
  grid().setRow(1);
  expect(QStringLiteral("Sorry, you are not allowed to exclude package items.\r\n\r\nIf you want to clear the grid, "
                        "please use Ignore All button."),
         kNotification, vbInformation);
  window().Command1(4)->click();
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR04"));

  // Ignore All: No keeps, Yes empties.
  expect(QStringLiteral("Entered data will be cleared. Do you want to continue?"), kConfirmation, vbQuestion, vbNo);
  window().Command1(5)->click();
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR04"));
  expect(QStringLiteral("Entered data will be cleared. Do you want to continue?"), kConfirmation, vbQuestion, vbYes);
  window().Command1(5)->click();
  EXPECT_TRUE(rowEmpty(1));

  // View RR Packages refused for an in-patient without a tagged package.
  setFlag(QStringLiteral("DisablePackageIfNotTagged"), true);
  window().Patient.PatientType = QStringLiteral("I");
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PackageID = NULL WHERE IDNum = '900101'"));
  expect(QStringLiteral("Sorry, no package was tagged for this patient.\r\n\r\nPlease call the Admitting Department."),
         kNotification, vbInformation);
  window().Command1(1)->click();

  // Close: No stays, Yes unloads.
  expect(QStringLiteral("Are you sure to leave Post Charges?"), kConfirmation, vbQuestion, vbNo);
  window().Command1(2)->click();
  EXPECT_NE(forms::Form<frmCharge>::loaded(), nullptr);
  expect(QStringLiteral("Are you sure to leave Post Charges?"), kConfirmation, vbQuestion, vbYes);
  window().Command1(2)->click();
  EXPECT_EQ(forms::Form<frmCharge>::loaded(), nullptr);
}

TEST_F(PostingTest, PrintValuesAndTemplate) {
  frmCharge& w = window();
  // Padded age and sex are trimmed and joined as "age / sex", giving "45 / M".
  w.txtAge->setText(QStringLiteral(" 45 "));
  w.txtSex->setText(QStringLiteral("M "));
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
  struct Case {
    bool reprint;
    const char* user;
    const char* name;
    const char* copy;
  };
  // The first user code has a trailing space. v[13] must show it trimmed, as "(1001) ".
  for (const Case& c : {Case{false, "1001 ", "NAVARRO, CLARISSA", "ORIGINAL COPY"},
                        Case{true, "2001", "AQUINO, ROSARIO", "REPRINTED COPY"}}) {
    const QVariantList v = charges::ChargeSlipValues(
        w, {QStringLiteral("C124R"), when, QString::fromLatin1(c.user), QString::fromLatin1(c.name), c.reprint});
    // The print takes exactly 16 values. Only the checked positions are fixed here.
    ASSERT_EQ(v.size(), 16);
    EXPECT_EQ(v[0].toString(), QStringLiteral("C124R"));
    EXPECT_EQ(v[3].toString(), QStringLiteral("45 / M"));
    EXPECT_EQ(v[7].toString(), w.txtId->text());
    // Both time values use a 12-hour clock with AM/PM, so 14:07:09 prints as 02:07:09 PM.
    EXPECT_EQ(v[8].toString(), QStringLiteral("03/05/2024 02:07:09 PM"));
    EXPECT_EQ(v[9], v[8]);
    EXPECT_EQ(v[12].toString(), QString::fromLatin1(c.name));
    EXPECT_EQ(v[13].toString(), QStringLiteral("(%1) %2").arg(QString::fromLatin1(c.user).trimmed(),
                                                                 QString::fromLatin1(c.name)));
    // The name appears at v[12] and again at v[14]. v[15] says "ORIGINAL COPY" or "REPRINTED
    // COPY", following the reprint flag.
    EXPECT_EQ(v[14], v[12]);
    EXPECT_EQ(v[15].toString(), QString::fromLatin1(c.copy));
  }
  // With RRNoPreprinted on, the blank form is chosen without any question.
  modGlobals::RRNoPreprinted = true;
  EXPECT_TRUE(charges::ChargeSlipTemplate(false).endsWith(QStringLiteral("\\Reports\\Charge_Slip_BlankForm.RPT")));
  modGlobals::RRNoPreprinted = false;
  // Otherwise the question decides: Yes picks the pre-printed template and No the blank one. A
  // reprint asks with "Re-print" in front.
  expect(QStringLiteral("Print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), QStringLiteral("Message"),
         vbInformation, vbYes);
  EXPECT_TRUE(charges::ChargeSlipTemplate(false).endsWith(QStringLiteral("\\Reports\\Charge_Slip_New.RPT")));
  expect(QStringLiteral("Re-print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), QStringLiteral("Message"),
         vbInformation, vbNo);
  EXPECT_TRUE(charges::ChargeSlipTemplate(true).endsWith(QStringLiteral("\\Reports\\Charge_Slip_BlankForm.RPT")));
}

TEST_F(PostingTest, TheSaveShowsTheSlipOfTheValidatedUser) {
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // The setting is cleared in the table as well, so the save asks which form to use.
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 0"));
  fill({{"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20"}});
  // The slip shows the validated user 2001, not the session's user.
  confirmAs(QStringLiteral("2001"), QStringLiteral("super"));
  expect(QStringLiteral("Print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), QStringLiteral("Message"),
         vbInformation, vbNo);
  save();
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  // Blank form, because the answer was No. The shown line begins with the template, the caption
  // and the slip number, and ends with the copy label.
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Charge_Slip_BlankForm.RPT | Print ChargeSlip | C123R,")))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("(2001) ")));
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral(",ORIGINAL COPY")));
  // The viewer is closed so later cases start with no report window open.
  closeViewers();
}

TEST_F(PostingTest, BothTemplatesPrintTheSlipsLines) {
  startLog();
  // Written again with RRS_UPDATE_REFERENCE=1; RRS_REPORT_PDF_DIR=<folder> renders both to PDF.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(14, 6, 30)));
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 0"));
  frmCharge& w = window();
  w.txtAge->setText(QStringLiteral("45"));
  w.txtSex->setText(QStringLiteral("M"));
  fill({{"RR", "RR03", "PATIENT'S RECOVERY ROOM USE", "1", "2500", "2500"},
        {"PH", "101", "BIOGESIC 500MG", "2", "5", "10", "20"},
        {"OX", "OX01", "OXYGEN", "2", "150", "300", "", "0"}});
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  expect(QStringLiteral("Print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), QStringLiteral("Message"),
         vbInformation, vbYes);
  save();
  // Counts the visible report windows and pins each one's print time before comparing it with the
  // reference. Exactly one viewer must be open, and it is closed afterwards.
  auto check = [this](const QString& reference) {
    int viewers = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* v = qobject_cast<core::ReportWindow*>(top);
      if (!v || !v->isVisible()) continue;
      ++viewers;
      v->report()->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(14, 7)));
      testsupport::CheckReference(*v->report(), reference);
    }
    EXPECT_EQ(viewers, 1);
    closeViewers();
  };
  // The slip just posted, on the pre-printed form: every line of it, services and medicines.
  check(QStringLiteral("tests/charges/ref/Charge_Slip_New.txt"));

  // Reprinted on blank paper.
  expect(QStringLiteral("Re-print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), QStringLiteral("Message"),
         vbInformation, vbNo);
  // Reprints the same slip with the reprint flag set. The No answer above picks the blank form.
  charges::PrintChargeSlip(w, {QStringLiteral("C123R"), modGlobals::ServerDateTime, QStringLiteral("1001"),
                               modGlobals::UserSession->EmployeeName, true});
  check(QStringLiteral("tests/charges/ref/Charge_Slip_BlankForm.txt"));
  // Puts the real clock back for the cases that follow.
  engine::Clock::reset();
}

// The nurse types her code while another workstation (billing, the recovery
// room's clearance, the pharmacy) writes on a connection of its own.
class PostingMeanwhileTest : public PostingTest {
 protected:
  // Yes to the verify question, then validation while `elsewhere` runs on another connection. That
  // write is in place when the posting begins.
  void confirmWhile(const std::function<void(ado::Connection&)>& elsewhere) {
    expect(kVerify, QStringLiteral("Important Message"), vbInformation, vbYes);
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"), elsewhere);
  }
  // On-hand stock of the item at location 20, the location the medicine lines use.
  int onHand(const char* item) {
    return count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '%1' AND LocationID = '20'")
                     .arg(QLatin1String(item)))
        .toInt();
  }
  // Nothing of this window's posting: no bill line, no stock card line, the counter untouched, the lines kept.
  void nothingPosted(const char* medicine) {
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '900101'")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C123R'")).toInt(),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 123);
    EXPECT_EQ(grid().TextMatrix(2, col::Code), QString::fromLatin1(medicine));
    EXPECT_TRUE(window().Command1(0)->isEnabled());
    // The window is left ready for another try, with save enabled and no slip marked ready.
    EXPECT_FALSE(modGlobals::ChargeSlipReady);
    // The posted list was read again after the refusal.
    EXPECT_FALSE(statements().filter(QStringLiteral("List_All_RRCharges")).isEmpty());
  }
};

TEST_F(PostingMeanwhileTest, AnAccountClosedWhileTheNurseValidatesRefusesThePostingByName) {
  startLog();
  struct Case {
    const char* what;
    const char* write;
    const char* message;
  };
  const Case cases[] = {
      {"billing sets the billing date",
       "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 10:00:00' WHERE IDNum = '900101'",
       "Billing closed the patient's account while these charges were being entered. Nothing was saved."},
      {"the recovery room clears the patient",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
       "VALUES ('900101', 'RR', '2026-05-04 10:00:00', '2001')",
       "The patient was cleared by the Recovery Room Department while these charges were being entered. Nothing was "
       "saved."},
  };
  // Stock before the loop. Neither refused save may change it.
  const int zofran = onHand("000106");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both kinds of closure are undone each round, so the first case's write does not trigger the
    // second case's refusal.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '900101'"));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
    // A service and a medicine, entered while the account was open.
    fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}, {"PH", "000106", "ZOFRAN", "1", "365", "365", "20"}});
    // The closing write runs during validation, after every check made at entry time.
    confirmWhile([&c](ado::Connection& other) { other.Execute(QString::fromLatin1(c.write)); });
    expect(QString::fromLatin1(c.message), kNotification, vbInformation);
    // Clears the log so the List_All_RRCharges check sees only what this save did.
    clearLog();
    save();
    EXPECT_TRUE(script().verifyDone());
    nothingPosted("000106");
    // The refusal comes before the medicine is issued, so on-hand stock is unchanged.
    EXPECT_EQ(onHand("000106"), zofran);
  }
}

TEST_F(PostingMeanwhileTest, UnderAllowZeroOnHandTheLastUnitsIssuedElsewhereRefuseTheLine) {
  startLog();
  // With AllowZeroOnHand on, stock may be charged down to 0 but not below it.
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = 2 WHERE ItemID = '000106' AND LocationID = '20'"));
  fill({{"RR", "RR03", "RECOVERY ROOM USE", "1", "150", "150"}, {"PH", "000106", "ZOFRAN", "2", "365", "730", "20"}});
  // Another workstation's posting issues one of the two ampules while the nurse types her code.
  confirmWhile([](ado::Connection& other) {
    // The stock card line another charge window sends, by position.
    QVariantList issue(26);
    // The call takes 26 parameters by position. at() writes position n into slot n - 1, and slots
    // left unset stay as empty QVariants.
    auto at = [&issue](int position, const QVariant& value) { issue[position - 1] = value; };
    at(1, QStringLiteral("900002"));
    at(2, QStringLiteral("900102"));
    at(3, QStringLiteral("000106"));
    at(4, QStringLiteral("05/04/2026 10:00:00 AM"));
    at(5, QStringLiteral("C900R"));
    at(6, 1);
    at(8, 365);
    at(9, QStringLiteral("2001"));
    at(12, QStringLiteral("20"));
    at(16, QStringLiteral("PH"));
    at(22, QStringLiteral("I"));
    // Issues one unit on the other connection, leaving one on hand.
    other.Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"), issue));
  });
  // The refusal names the line, the quantity left and the quantity charged.
  expect(QStringLiteral("Stock is not enough for ZOFRAN on line 2: 1 left now, 2 charged. It may have been issued at "
                        "another workstation while these charges were being entered. Nothing was saved."),
         kNotification, vbInformation);
  clearLog();
  save();
  EXPECT_TRUE(script().verifyDone());
  nothingPosted("000106");
  // The other station's issue took stock from 2 to 1. The refused save issued nothing.
  EXPECT_EQ(onHand("000106"), 1);

  // What is left can be charged: the last ampule goes, and no more.
  entry().SetCell(2, col::Quantity, QStringLiteral("1"));
  entry().SetCell(2, col::Amount, QStringLiteral("365"));
  confirmAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C123R'")).toInt(), 1);
  // One stock card line under C123R brings stock to 0, which AllowZeroOnHand allows.
  EXPECT_EQ(onHand("000106"), 0);
}

}  // namespace
}  // namespace posting_test

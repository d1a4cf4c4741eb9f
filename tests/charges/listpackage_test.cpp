// The package picker: the packages listed, a package chosen with its items
// and their stock, items left out and taken back, the refusals of "Accept "
// and the rows it writes into the caller's entry grid.

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "chargeentry/frmListPackage.h"
#include "charges_fixture.h"
#include "support/chosenlines.h"

namespace listpackage_test {
namespace {

using forms::vbCritical;
using forms::vbInformation;
namespace col = charges::col;

// Title expected on the picker's refusals and stock warnings; "No Items To Select." is expected
// with an empty title instead.
const QString kNotification = QStringLiteral("Notification");
// Pure red, compared with cell fore colours to tell the chosen package and left-out items from the
// rest.
const QColor kRed(0xFF, 0, 0);

// Every test starts with AllowZeroOnHand at 0 and the three package flags off, so a flag a test
// turns on affects only what follows within that test.
class ListPackageTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    setFlag(QStringLiteral("DontMixPackages"), false);
    setFlag(QStringLiteral("NoPackageItemExclude"), false);
    setFlag(QStringLiteral("HidePackageItemPrice"), false);
  }
  // The picker as the charge window shows it, over its entry grid.
  frmListPackage& picker() {
    // Each call binds the picker to the charge window's entry grid and package-items grid, then
    // shows it; tests call it again after the picker has hidden itself.
    frmListPackage& p = forms::Form<frmListPackage>::instance();
    p.setSourceGrid(window().mshflexEntry);
    p.setPackageGrid(window().mshflexPackageItems);
    p.show();
    return p;
  }
  void choose(frmListPackage& p, const QString& code) {
    // Row 0 is the header, so the scan starts at 1 and matches the code in column 1; emitting
    // Click stands in for a user's click, and an unknown code fails the test without stopping it.
    for (int r = 1; r < p.mshflexPackage->Rows(); ++r)
      if (p.mshflexPackage->TextMatrix(r, 1) == code) {
        p.mshflexPackage->setCurrentCell(r, 1);
        Q_EMIT p.mshflexPackage->Click();
        return;
      }
    ADD_FAILURE() << "no package " << code.toStdString();
  }
  void clickItem(frmListPackage& p, int r) {
    // Column 2 is made current before Click is emitted, so the picker reacts to item row r as to a
    // click on it.
    p.mshflexPackageItems->setCurrentCell(r, 2);
    Q_EMIT p.mshflexPackageItems->Click();
  }
  // Matches a whole logged statement exactly, not a part of one.
  bool sent(const QString& text) { return statements().contains(text); }
  // A click of the left button on a picture.
  static void clickPicture(QWidget* picture) {
    const QPointF at(2, 2);
    // The press carries the left button as both the button and the buttons held; the release
    // reports none held, as a real release does.
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &release);
  }
  // Column 8 of the items grid holds each item's state, compared with charges::kItemIncluded and
  // kItemLeftOut.
  QString state(frmListPackage& p, int r) { return p.mshflexPackageItems->TextMatrix(r, 8); }
  QStringList entryRow(int r) {
    QStringList cells;
    // Reads cells 0 to col::Package inclusive; the 16-string lists compared below therefore put
    // col::Package at column 15.
    for (int c = 0; c <= col::Package; ++c) cells << grid().TextMatrix(r, c);
    return cells;
  }
};

TEST_F(ListPackageTest, WithoutPackagesTheListIsDisabledAndAcceptNeverEnabled) {
  startLog();
  exec(QStringLiteral("DELETE FROM STATION..tbRRPackage"));
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  // With no packages the list still keeps its header and one blank row, so Rows() is 2 and row 1
  // has no code.
  EXPECT_EQ(p.mshflexPackage->Rows(), 2);
  EXPECT_EQ(p.mshflexPackage->TextMatrix(1, 1), QString());
  EXPECT_FALSE(p.mshflexPackage->isEnabled());
  EXPECT_FALSE(p.cmdOption(1)->isEnabled());
  // The package list is still read even when it comes back empty.
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Get_AdmPackages 13")));
}

TEST_F(ListPackageTest, AChosenPackageShowsItsItemsInRedBoldAndAPackageWithoutItemsCannotBeAccepted) {
  startLog();
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  EXPECT_FALSE(p.cmdOption(1)->isEnabled());
  // Header plus four packages; Accept stays off until a package with items is chosen.
  EXPECT_EQ(p.mshflexPackage->Rows(), 5);
  choose(p, QStringLiteral("RRP01"));
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Get_ADMPackage_Items 'RRP01',13")));
  EXPECT_EQ(p.lblInfo(1)->text(), QStringLiteral("MINOR SURGERY RECOVERY"));
  EXPECT_EQ(p.lblInfo(2)->text(), QStringLiteral("Gross: 2038"));
  // Header plus the five items of RRP01.
  EXPECT_EQ(p.mshflexPackageItems->Rows(), 6);
  EXPECT_TRUE(p.cmdOption(1)->isEnabled());
  // Only row 1, the chosen RRP01, is red and bold in column 2; every other row, header included,
  // is neither.
  for (int r = 0; r < p.mshflexPackage->Rows(); ++r) {
    EXPECT_EQ(p.mshflexPackage->cellForeColor(r, 2) == kRed, r == 1) << r;
    EXPECT_EQ(p.mshflexPackage->cellFontBold(r, 2), r == 1) << r;
  }
  EXPECT_TRUE(p.mshflexPackage->Redraw());
  EXPECT_TRUE(p.mshflexPackageItems->Redraw());
  // Each item row carries a picture in column 1, the one a click swaps when the item is left out.
  EXPECT_FALSE(p.mshflexPackageItems->cellPicture(1, 1).isNull());

  choose(p, QStringLiteral("RRP04"));
  EXPECT_FALSE(p.mshflexPackageItems->isEnabled());
  EXPECT_FALSE(p.cmdOption(1)->isEnabled());
  EXPECT_EQ(p.mshflexPackage->cellForeColor(1, 2) == kRed, false) << "only the chosen package is marked";
  // The message must be queued before the click that raises it; a click on the empty, disabled
  // items grid still answers with it.
  script().expectMessage(QStringLiteral("No Items To Select."), QString(), vbInformation, forms::vbOK);
  clickItem(p, 1);
}

TEST_F(ListPackageTest, ItemsWithoutStockAreLeftOutUnderAllowZeroOnHand) {
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  choose(p, QStringLiteral("RRP02"));
  // With AllowZeroOnHand at 0 the item in row 3 is kept although it has no stock.
  EXPECT_EQ(state(p, 3), charges::kItemIncluded) << "no stock look-up without the setting";

  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  script().expectMessage(
      QStringLiteral("There is no stock left for MORPHINE 10 MG/ML AMPULE. The item will not be included in the "
                     "request."),
      kNotification, vbCritical, forms::vbOK);
  // Choosing RRP02 again reads its items afresh, and with the setting on the stockless item is
  // warned of and left out at once.
  choose(p, QStringLiteral("RRP02"));
  EXPECT_EQ(state(p, 3), charges::kItemLeftOut);
  EXPECT_EQ(p.mshflexPackageItems->cellForeColor(3, 4), kRed);
  clickItem(p, 3);
  EXPECT_EQ(state(p, 3), charges::kItemLeftOut) << "an item without stock cannot be taken in";
  for (int r : {1, 2, 4}) EXPECT_EQ(state(p, r), charges::kItemIncluded) << "services and stocked items stay";
  // Fails unless the queued stock warning was actually shown.
  EXPECT_TRUE(script().verifyDone());

  // Accept writes the other seven.
  p.cmdOption_Click(1);
  EXPECT_FALSE(p.isVisible());
  // Header plus seven rows; no row carries code 000110.
  EXPECT_EQ(grid().Rows(), 8);
  for (int r = 1; r < grid().Rows(); ++r) EXPECT_NE(grid().TextMatrix(r, col::Code), QStringLiteral("000110"));
}

TEST_F(ListPackageTest, ItemsToggleOutAndInUnlessNoPackageItemExclude) {
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  choose(p, QStringLiteral("RRP03"));
  clickItem(p, 2);
  // A click on an included item leaves it out, paints column 4 red and swaps its picture.
  EXPECT_EQ(state(p, 2), charges::kItemLeftOut);
  EXPECT_EQ(p.mshflexPackageItems->cellForeColor(2, 4), kRed);
  const QPixmap out = p.mshflexPackageItems->cellPicture(2, 1);
  clickItem(p, 2);
  EXPECT_EQ(state(p, 2), charges::kItemIncluded);
  EXPECT_NE(p.mshflexPackageItems->cellForeColor(2, 4), kRed);
  // Taken back in, the item's picture differs from the one shown while it was left out.
  EXPECT_NE(p.mshflexPackageItems->cellPicture(2, 1).cacheKey(), out.cacheKey());
  // Row 2 was back in, so clicking rows 1 to 3 leaves all three out.
  for (int r : {1, 2, 3}) clickItem(p, r);
  EXPECT_TRUE(p.NoItemSelected());
  script().expectMessage(QStringLiteral("Please select package items."), kNotification, vbCritical, forms::vbOK);
  // Accept with nothing selected refuses, keeps the picker open and writes no qualified line.
  p.cmdOption_Click(1);
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(entry().QualifiedRow(1) == false);

  setFlag(QStringLiteral("NoPackageItemExclude"), true);
  setFlag(QStringLiteral("HidePackageItemPrice"), true);
  // Choosing RRP03 again reads its items afresh, so all three are included again.
  choose(p, QStringLiteral("RRP03"));
  // HidePackageItemPrice gives columns 1 and 6 a width of 0.
  EXPECT_EQ(p.mshflexPackageItems->ColWidth(1), 0);
  EXPECT_EQ(p.mshflexPackageItems->ColWidth(6), 0);
  // Under NoPackageItemExclude a click leaves the item as it is.
  clickItem(p, 1);
  EXPECT_EQ(state(p, 1), charges::kItemIncluded);
  p.cmdOption_Click(1);
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("450")) << "the amount is copied all the same";
}

TEST_F(ListPackageTest, AcceptFillsAnEmptyFirstLineThenAppendsPricedPackageRows) {
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  EXPECT_EQ(p.PackageGrid(), window().mshflexPackageItems);
  choose(p, QStringLiteral("RRP03"));
  p.cmdOption_Click(1);
  EXPECT_FALSE(p.isVisible());
  ASSERT_EQ(grid().Rows(), 4);
  // Row 1 is the first entry line filled in, not a new one; its amount of 450 is quantity 3 times
  // unit price 150.
  EXPECT_EQ(entryRow(1), QStringList({" 1", "OX", "OX03", "OXYGEN BY NASAL CANNULA, PER HOUR", "3", "150", "450", "",
                                      "", "", "150", "", "", "", "", "RRP03"}));
  EXPECT_EQ(entryRow(2), QStringList({" 2", "CS", "000507", "NASAL CANNULA ADULT", "1", "70", "70", "21", "", "", "70",
                                      "", "", "", "", "RRP03"}));
  EXPECT_EQ(entryRow(3)[0], QStringLiteral(" 3"));
  // Row 3 has amount 250 and quantity 3, so its unit price is 250 / 3 written with 15 significant
  // digits, 83.3333333333333, also stored in col::PackageAmount.
  EXPECT_EQ(entryRow(3)[col::UnitPrice], QStringLiteral("83.3333333333333"));
  EXPECT_EQ(entryRow(3)[col::PackageAmount], QStringLiteral("83.3333333333333"));
  EXPECT_EQ(entryRow(3)[col::Amount], QStringLiteral("250"));
  EXPECT_EQ(charges::PackageUnitPrice(250, 3), QStringLiteral("83.3333333333333"));

  // The same package again, whatever DontMixPackages says.
  for (bool dontMix : {false, true}) {
    setFlag(QStringLiteral("DontMixPackages"), dontMix);
    frmListPackage& again = picker();
    choose(again, QStringLiteral("RRP03"));
    script().expectMessage(QStringLiteral("Package was previously added to the list of charges."), kNotification,
                           vbInformation, forms::vbOK);
    // Accept refuses a package already on the slip and the picker stays open, so it is hidden
    // before the next pass.
    again.cmdOption_Click(1);
    EXPECT_TRUE(again.isVisible());
    again.hide();
  }
  // Another package while line 1 is a package's.
  frmListPackage& other = picker();
  choose(other, QStringLiteral("RRP01"));
  // The loop's last pass left DontMixPackages on, which is why this refusal appears.
  script().expectMessage(QStringLiteral("Please don't mix two or more packages in a single chargeslip."), kNotification,
                         vbInformation, forms::vbOK);
  other.cmdOption_Click(1);
  EXPECT_EQ(grid().Rows(), 4);
  setFlag(QStringLiteral("DontMixPackages"), false);
  other.cmdOption_Click(1);
  // With the flag off Accept appends RRP01's five rows to the four, the last at row 8 numbered "
  // 8" with a leading space.
  EXPECT_EQ(grid().Rows(), 9);
  EXPECT_EQ(grid().TextMatrix(8, col::Package), QStringLiteral("RRP01"));
  EXPECT_EQ(grid().TextMatrix(8, col::Number), QStringLiteral(" 8"));
}

TEST_F(ListPackageTest, AnOrdinaryFirstLineRefusesPackagesOnlyUnderDontMixPackages) {
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  enter(QStringLiteral("1"));
  // Rows before any package is added; the first package row is expected at this index.
  const int rows = grid().Rows();
  setFlag(QStringLiteral("DontMixPackages"), true);
  frmListPackage& p = picker();
  choose(p, QStringLiteral("RRP01"));
  script().expectMessage(QStringLiteral("Please don't mix non-package and package items."), kNotification,
                         vbInformation, forms::vbOK);
  p.cmdOption_Click(1);
  EXPECT_EQ(grid().Rows(), rows);
  setFlag(QStringLiteral("DontMixPackages"), false);
  p.cmdOption_Click(1);
  // The refusal wrote nothing; with the flag off the five RRP01 rows follow the ordinary line,
  // which stays in row 1.
  EXPECT_EQ(grid().Rows(), rows + 5);
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR03"));
  EXPECT_EQ(grid().TextMatrix(rows, col::Code), QStringLiteral("RR01"));
}

TEST_F(ListPackageTest, CloseAndTheLegendPicturesWriteNothing) {
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  choose(p, QStringLiteral("RRP01"));
  // Option 0 closes the picker without writing.
  p.cmdOption_Click(0);
  EXPECT_FALSE(p.isVisible());
  for (int i : {0, 1, 2}) {
    frmListPackage& again = picker();
    choose(again, QStringLiteral("RRP01"));
    // Each of the three legend pictures also closes the picker on a left click.
    clickPicture(again.imgLegend(i));
    EXPECT_FALSE(again.isVisible()) << i;
  }
  // Row 1 is unqualified and the grid holds only the header and the blank line, so neither Close
  // nor a legend picture wrote anything.
  EXPECT_FALSE(entry().QualifiedRow(1));
  EXPECT_EQ(grid().Rows(), 2);
}

// The arrow keys choose the package they leave her on as a click does, also
// where they cannot move: its items show, "Accept " comes on, and it alone
// shows as chosen; opened, the list shows none.
TEST_F(ListPackageTest, TheArrowKeysChooseAPackageAsAClickDoes) {
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  controls::FlexGrid& list = *p.mshflexPackage;
  // Opened, the list highlights no row and Accept is off.
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
  EXPECT_FALSE(p.cmdOption(1)->isEnabled());
  QTest::keyClick(list.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
  EXPECT_EQ(p.lblInfo(1)->text(), QStringLiteral("MINOR SURGERY RECOVERY"));
  EXPECT_TRUE(p.cmdOption(1)->isEnabled());
  QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
  // The label shows the name in column 2 of the row the key chose.
  EXPECT_EQ(p.lblInfo(1)->text(), list.TextMatrix(2, 2));
}

// A key that leaves her on the package she chose reads nothing anew: the
// item she left out stays out, and Accept charges the others alone. A key
// to another package chooses it.
TEST_F(ListPackageTest, AKeyThatLeavesHerOnHerPackageKeepsTheItemSheLeftOut) {
  startLog();
  openCharge(QStringLiteral("900101"));
  frmListPackage& p = picker();
  controls::FlexGrid& list = *p.mshflexPackage;
  int rrp02 = 0;
  for (int r = 1; r < list.Rows(); ++r)
    if (list.TextMatrix(r, 1) == QStringLiteral("RRP02")) rrp02 = r;
  // RRP02 sits off both ends of the list, so staying on its row after a key is not because there
  // was no row to move to.
  ASSERT_GT(rrp02, 1);
  ASSERT_LT(rrp02, list.Rows() - 1);
  testsupport::ClickCell(list, rrp02, 2);
  controls::FlexGrid& items = *p.mshflexPackageItems;
  ASSERT_GT(items.Rows(), 2);
  // Column 2 of the items grid holds the item code, compared below with the entry grid's Code
  // column.
  const QString leftOut = items.TextMatrix(2, 2);
  testsupport::ClickCell(items, 2, 4);
  ASSERT_EQ(state(p, 2), charges::kItemLeftOut);
  // Clearing the log first means the check after the keys sees only statements the keys caused.
  clearLog();
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
    SCOPED_TRACE(QTest::toString(key));
    QTest::keyClick(list.view(), key);
    EXPECT_EQ(list.Row(), rrp02);
    EXPECT_EQ(state(p, 2), charges::kItemLeftOut);
  }
  EXPECT_EQ(statements(), QStringList()) << "the items are not read again";
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{rrp02});

  // The real button is clicked here, not cmdOption_Click as in the other tests.
  p.cmdOption(1)->click();
  ASSERT_FALSE(p.isVisible());
  for (int r = 1; r < grid().Rows(); ++r) EXPECT_NE(grid().TextMatrix(r, col::Code), leftOut) << r;
  // Row 1 holding a code shows the other items were written.
  EXPECT_NE(grid().TextMatrix(1, col::Code), QString()) << "the other items are charged";
}

}  // namespace
}  // namespace listpackage_test

// The charge-entry grid as the charge window drives it: layout, prompts, which
// cell takes the box under which settings, the package rules, keys, F3, the
// rows added and the duplicate check, the package colours.

#include <QTest>

#include "charges_fixture.h"
#include "core/clsSettings.h"
#include "platform/forms/vb.h"

namespace entrygrid_test {
namespace {

using chargetest::ChargeTest;
using forms::vbInformation;
namespace col = charges::col;

// fill writes a finished line straight into the grid without running the entry steps, and click
// imitates a mouse click on a cell. Together they let each test set up lines quickly and then
// drive only the behaviour it checks.
class EntryGridTest : public ChargeTest {
 protected:
  // A complete service line written straight into row `r` (the steps are tested elsewhere).
  void fill(int r, const QString& dept, const QString& code, const QString& price = QStringLiteral("100"),
            const QString& package = QString()) {
    while (grid().Rows() <= r) grid().AddItem(QString());
    // The cells go to columns 1 to 6 in order: department, code, description, quantity 1, unit
    // price, amount. Amount equals price because the quantity is 1.
    const QStringList cells{dept, code, QStringLiteral("ITEM ") + code, QStringLiteral("1"), price, price};
    for (int c = 0; c < cells.size(); ++c) grid().setTextMatrix(r, c + 1, cells[c]);
    // The line number follows the row index, as the grid numbers its lines.
    grid().setTextMatrix(r, col::Number, QString::number(r));
    // The item step sets the item rate as it prices the line.
    grid().setTextMatrix(r, col::ItemRate, price);
    // An empty package code marks an ordinary line; a non-empty one, such as "RRKIT01P", marks a
    // package line.
    grid().setTextMatrix(r, col::Package, package);
  }
  void click(int r, int c) {
    // The current cell is moved first, so the Click handler sees the new cell, as it would after a
    // real mouse click.
    grid().setCurrentCell(r, c);
    Q_EMIT grid().Click();
  }
};

TEST_F(EntryGridTest, ANewGridHasOneNumberedLineAndTheBoxOnItsDepartment) {
  // Both settings are tried, and each pass opens a new window so the widths come from the setting
  // of that pass.
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "amounts shown" : "amounts hidden");
    showAmounts(shown);
    openCharge(QStringLiteral("900101"));
    EXPECT_EQ(grid().Rows(), 2);
    // There are 16 columns, counting the number column 0.
    EXPECT_EQ(grid().Cols(), 16);
    EXPECT_EQ(grid().TextMatrix(1, 0), QStringLiteral("1"));
    QStringList headings;
    // The headings are taken from row 0 up to Amount and trimmed, since the grid pads them.
    for (int c = 0; c <= col::Amount; ++c) headings << grid().TextMatrix(0, c).trimmed();
    EXPECT_EQ(headings,
              (QStringList{"#", "Dept.Code", "Item Code", "Item   Description", "Quantity", "Unit Price", "Amount"}));
    const int description = grid().ColWidth(col::Description);
    EXPECT_EQ(description, 4000);
    EXPECT_EQ(grid().ColWidth(col::Quantity), 1000);
    const int number = grid().ColWidth(col::Number);
    EXPECT_GT(number, 50);
    // The department and code widths are derived from the number column's width. For example, a
    // number column of 400 gives 400*2-300 = 500.
    EXPECT_EQ(grid().ColWidth(col::Dept), number * 2 - 300);
    EXPECT_EQ(grid().ColWidth(col::Code), number * 2 - 300);
    EXPECT_EQ(grid().ColWidth(col::UnitPrice), shown ? 1000 : 0);
    EXPECT_EQ(grid().ColWidth(col::Amount), shown ? 1000 : 0);
    // The columns from Location to PackageAmount are kept at width 1 and those from Flag to
    // Package at 0; either way the user does not see them.
    for (int c = col::Location; c <= col::PackageAmount; ++c) EXPECT_EQ(grid().ColWidth(c), 1) << c;
    for (int c = col::Flag; c <= col::Package; ++c) EXPECT_EQ(grid().ColWidth(c), 0) << c;
    EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
    EXPECT_EQ(prompt(), QStringLiteral("Enter Department Code."));
    // The department box takes at most three characters.
    EXPECT_EQ(box().maxLength(), 3);
    EXPECT_FALSE(window().cmdOption(0)->isEnabled());
    EXPECT_FALSE(window().cmdOption(1)->isEnabled());
    EXPECT_FALSE(modGlobals::ChargeSlipReady);
    // Unloading and then flushing destroys the window, so the next openCharge builds a fresh one
    // with the new settings.
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(EntryGridTest, WhichCellsTakeTheBoxByLineAndSettings) {
  struct Case {
    bool shown, editable;
    const char* dept;
    bool described;
    int column;
    bool takes;
  };
  // Read from the cases: Code needs a department and Quantity needs a description. UnitPrice takes
  // the box only with amounts shown and either an MD line or editing enabled. Amount, Description,
  // Location, Package and Number never take it.
  const Case cases[] = {
      {true, false, "", false, col::Dept, true},        {true, false, "", false, col::Code, false},
      {true, false, "RR", false, col::Code, true},      {true, false, "RR", false, col::Quantity, false},
      {true, false, "RR", true, col::Quantity, true},   {true, false, "RR", true, col::Description, false},
      {true, false, "RR", true, col::UnitPrice, false}, {true, false, "MD", true, col::UnitPrice, true},
      {true, false, "MD", true, col::Amount, false},    {true, true, "RR", true, col::UnitPrice, true},
      {false, true, "RR", true, col::UnitPrice, false}, {false, false, "MD", true, col::UnitPrice, false},
      {true, true, "RR", true, col::Amount, false},     {true, true, "RR", true, col::Location, false},
      {true, true, "RR", true, col::Package, false},    {true, true, "RR", true, col::Number, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("amounts %1, edit %2, dept '%3', described %4, column %5")
                     .arg(c.shown)
                     .arg(c.editable)
                     .arg(QLatin1String(c.dept))
                     .arg(c.described)
                     .arg(c.column)
                     .toStdString());
    showAmounts(c.shown, c.editable);
    openCharge(QStringLiteral("900101"));
    grid().setTextMatrix(1, col::Dept, QLatin1String(c.dept));
    if (c.described) grid().setTextMatrix(1, col::Description, QStringLiteral("SOMETHING"));
    click(1, c.column);
    EXPECT_EQ(box().isVisible(), c.takes);
    // IsEditableCell must agree with whether the click actually showed the box.
    EXPECT_EQ(entry().IsEditableCell(1, c.column), c.takes);
    // ExcemptCol for UnitPrice depends only on MD or the edit setting, not on whether amounts are
    // shown. So the case with amounts hidden and editing on has the column not exempt, and yet it
    // takes no box.
    EXPECT_EQ(entry().ExcemptCol(col::UnitPrice), !(QLatin1String(c.dept) == QLatin1String("MD") || c.editable));
    EXPECT_TRUE(entry().ExcemptCol(col::Description));
    EXPECT_TRUE(entry().ExcemptCol(col::Amount));
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(EntryGridTest, EachColumnPromptsForItsValue) {
  showAmounts(true, true);
  openCharge(QStringLiteral("900101"));
  // Amounts shown and editable make UnitPrice one of the prompting columns.
  fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
  const std::pair<int, const char*> prompts[] = {
      {col::Code, "Enter the Service Code or First letters of Service Name then Press the <Enter> Key"},
      {col::Quantity, "Enter quantity to charge."},
      {col::UnitPrice, "Enter unit price."},
      {col::Dept, "Enter Department Code."}};
  // Dept is last in the list on purpose, so the prompt left over for the Description check below
  // is the department's prompt.
  for (const auto& [column, text] : prompts) {
    click(1, column);
    EXPECT_EQ(prompt(), QLatin1String(text)) << column;
    EXPECT_EQ(box().text(), grid().TextMatrix(1, column));
    // The whole text is selected, so typing replaces the cell's value rather than appending to it.
    EXPECT_EQ(box().selectedText(), box().text()) << "the cell's text is selected";
  }
  click(1, col::Description);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(prompt(), QStringLiteral("Enter Department Code.")) << "a cell without the box leaves the prompt";
}

TEST_F(EntryGridTest, PackageRowsFollowTheSettings) {
  struct Case {
    bool noExclude, dontMix;
    int packageRow;
    bool ordinaryTakes, packageTakes;
  };
  const Case cases[] = {
      {false, false, 1, true, true}, {true, false, 1, true, false}, {false, true, 1, false, false},
      {false, true, 2, true, true},  {true, true, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("NoPackageItemExclude %1, DontMixPackages %2, package on line %3")
                     .arg(c.noExclude)
                     .arg(c.dontMix)
                     .arg(c.packageRow)
                     .toStdString());
    setFlag(QStringLiteral("NoPackageItemExclude"), c.noExclude);
    setFlag(QStringLiteral("DontMixPackages"), c.dontMix);
    openCharge(QStringLiteral("900101"));
    // The ordinary line is whichever of rows 1 and 2 the package line does not use.
    const int ordinary = c.packageRow == 1 ? 2 : 1;
    fill(c.packageRow, QStringLiteral("CS"), QStringLiteral("000501"), QStringLiteral("12"),
         QStringLiteral("RRKIT01P"));
    fill(ordinary, QStringLiteral("RR"), QStringLiteral("RR01"));
    click(ordinary, col::Quantity);
    EXPECT_EQ(box().isVisible(), c.ordinaryTakes);
    click(c.packageRow, col::Dept);
    EXPECT_EQ(box().isVisible(), c.packageTakes);
    // IsPackageRow follows the package code that fill writes, not the department or the item.
    EXPECT_TRUE(entry().IsPackageRow(c.packageRow));
    EXPECT_FALSE(entry().IsPackageRow(ordinary));
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(EntryGridTest, F3EmptiesTheFirstLineAndRemovesAnyOther) {
  openCharge(QStringLiteral("900101"));
  fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
  click(1, col::Code);
  ASSERT_EQ(grid().Rows(), 3) << "leaving the complete line added the next";
  key(QStringLiteral("{F3}"));
  EXPECT_EQ(grid().Rows(), 3);
  EXPECT_TRUE(rowEmpty(1));
  EXPECT_EQ(grid().TextMatrix(1, 0), QStringLiteral("1"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));

  // Three lines entered and the fourth, empty one waiting, as the grid stands after entries.
  for (int r = 1; r <= 3; ++r) fill(r, QStringLiteral("RR"), QStringLiteral("RR0%1").arg(r));
  grid().AddItem(QString());
  grid().setTextMatrix(4, 0, QStringLiteral("4"));
  ASSERT_EQ(grid().Rows(), 5);
  click(3, col::Quantity);
  // F3 reaches the grid from any control of the window.
  forms::SendKeys(QStringLiteral("{F3}"), window().txtPatient);
  ASSERT_EQ(grid().Rows(), 4);
  EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("RR02"));
  EXPECT_TRUE(rowEmpty(3));
  EXPECT_EQ(grid().TextMatrix(3, 0), QStringLiteral("4")) << "the lines below keep their numbers";
  EXPECT_EQ(at(), std::make_pair(3, int(col::Dept))) << "the box goes to the last line";
}

// F3 is the window's key as the plain key only: with Ctrl or Shift held it
// leaves the lines as they are.
TEST_F(EntryGridTest, F3WithCtrlOrShiftLeavesTheLines) {
  openCharge(QStringLiteral("900101"));
  fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
  click(1, col::Code);
  for (const Qt::KeyboardModifiers held :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    QTest::keyClick(&box(), Qt::Key_F3, held);
    EXPECT_FALSE(rowEmpty(1));
  }
  QTest::keyClick(&box(), Qt::Key_F3);
  EXPECT_TRUE(rowEmpty(1));
}

TEST_F(EntryGridTest, OnlyACompleteLineAddsTheNextAndOnlyOnceTheLastIsComplete) {
  openCharge(QStringLiteral("900101"));
  // A unit price of "0" is written, so this line starts out incomplete.
  fill(1, QStringLiteral("RR"), QStringLiteral("RR01"), QStringLiteral("0"));
  // CompleteRow needs a non-zero unit price and a non-empty amount.
  EXPECT_FALSE(entry().CompleteRow(1)) << "a unit price of 0";
  // AddRow on an incomplete line adds nothing.
  entry().AddRow(1);
  EXPECT_EQ(grid().Rows(), 2);
  grid().setTextMatrix(1, col::UnitPrice, QStringLiteral("100"));
  grid().setTextMatrix(1, col::Amount, QString());
  EXPECT_FALSE(entry().CompleteRow(1)) << "no amount";
  grid().setTextMatrix(1, col::Amount, QStringLiteral("100"));
  EXPECT_TRUE(entry().CompleteRow(1));
  entry().AddRow(1);
  ASSERT_EQ(grid().Rows(), 3);
  EXPECT_EQ(grid().TextMatrix(2, 0), QStringLiteral("2"));
  // AddRow adds a line only when the last line is not empty, so a second call changes nothing.
  entry().AddRow(1);
  EXPECT_EQ(grid().Rows(), 3) << "the last line is still empty";

  // Leaving a cell of a complete line adds the next line as well.
  fill(2, QStringLiteral("RR"), QStringLiteral("RR02"));
  click(2, col::Quantity);
  click(1, col::Quantity);
  EXPECT_EQ(grid().Rows(), 4);
  EXPECT_TRUE(rowEmpty(3));
  EXPECT_TRUE(entry().QualifiedRow(2));
  // QualifiedRow treats a row with text in Tank as qualified even though its other cells are
  // empty; spaces alone do not count.
  grid().setTextMatrix(3, col::Tank, QStringLiteral(" "));
  EXPECT_FALSE(entry().QualifiedRow(3)) << "blanks are nothing";
  grid().setTextMatrix(3, col::Tank, QStringLiteral("7"));
  EXPECT_TRUE(entry().QualifiedRow(3));
}

TEST_F(EntryGridTest, CheckCodeFindsAnEarlierLineOfTheSameDepartmentButNotTheLast) {
  openCharge(QStringLiteral("900101"));
  fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
  fill(2, QStringLiteral("OR"), QStringLiteral("OR01"));
  fill(3, QStringLiteral("RR"), QStringLiteral("RR02"));
  fill(4, QStringLiteral("RR"), QStringLiteral("RR03"), QString());  // the last line, being entered
  // The current line is 3, so Check_Code searches for department RR, taken from that line.
  grid().setCurrentCell(3, col::Code);
  ASSERT_EQ(grid().Rows(), 5);
  EXPECT_TRUE(entry().Check_Code(QStringLiteral("RR01")));
  EXPECT_TRUE(entry().Check_Code(QStringLiteral(" RR01 ")));
  EXPECT_FALSE(entry().Check_Code(QStringLiteral("OR01"))) << "another department";
  EXPECT_FALSE(entry().Check_Code(QStringLiteral("RR02"))) << "the current line itself";
  // Row 4 is the last row (Rows() - 1), and the search leaves it out.
  EXPECT_FALSE(entry().Check_Code(QStringLiteral("RR03"))) << "the last line";
  EXPECT_FALSE(entry().Check_Code(QStringLiteral("RR09")));
  grid().setCurrentCell(4, col::Code);
  EXPECT_TRUE(entry().Check_Code(QStringLiteral("RR02")));

  // Check_Department compares the text exactly as listed: no trimming and no change of case.
  EXPECT_TRUE(entry().Check_Department(QStringLiteral("RR")));
  EXPECT_TRUE(entry().Check_Department(QStringLiteral("MD")));
  EXPECT_FALSE(entry().Check_Department(QStringLiteral("rr"))) << "exactly as listed";
  EXPECT_FALSE(entry().Check_Department(QStringLiteral(" RR")));
  EXPECT_FALSE(entry().Check_Department(QStringLiteral("  ")));
  EXPECT_FALSE(entry().Check_Department(QStringLiteral("ZZ")));
}

TEST_F(EntryGridTest, PackageLinesAreLightRedAndTheirPricesHiddenWhenSet) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "prices hidden" : "prices shown");
    setFlag(QStringLiteral("HidePackageItemPrice"), hide);
    setFlag(QStringLiteral("DontMixPackages"), false);
    openCharge(QStringLiteral("900101"));
    fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
    fill(2, QStringLiteral("CS"), QStringLiteral("000501"), QStringLiteral("12"), QStringLiteral("RRKIT01P"));
    // fill bypasses the entry steps, so the colouring is applied by hand here.
    entry().ApplyPackagePriceVisibility();
    // This is the light red of the test's name, which package lines take as their background.
    const QColor red(0xFF, 0xC0, 0xC0);
    for (int c = col::Dept; c <= col::Package; ++c) {
      EXPECT_EQ(grid().cellBackColor(2, c), red) << c;
      EXPECT_NE(grid().cellBackColor(1, c), red) << c;
    }
    // Hiding paints the text in the background colour, so the prices become invisible while
    // staying in the cells.
    EXPECT_EQ(grid().cellForeColor(2, col::UnitPrice) == red, hide);
    EXPECT_EQ(grid().cellForeColor(2, col::Amount) == red, hide);
    EXPECT_NE(grid().cellForeColor(2, col::Description), red);
    EXPECT_NE(grid().cellForeColor(1, col::UnitPrice), red);
    EXPECT_EQ(grid().TextMatrix(2, col::UnitPrice), QStringLiteral("12")) << "the price stays in the grid";
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(EntryGridTest, KeysTypeCapitalsAndNumbersAndMoveTheBox) {
  showAmounts(true, true);
  openCharge(QStringLiteral("900101"));
  box().clear();
  // Letters typed into the department box come out as capitals.
  key(QStringLiteral("rr"));
  EXPECT_EQ(box().text(), QStringLiteral("RR"));
  fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
  fill(2, QStringLiteral("OR"), QStringLiteral("OR01"));
  click(1, col::Quantity);
  box().clear();
  key(QStringLiteral("a1.5/2x"));
  // The quantity box keeps only digits, '.' and '/'.
  EXPECT_EQ(box().text(), QStringLiteral("1.5/2")) << "letters have no effect on the quantity";
  box().setText(QStringLiteral("1"));

  // Up and Down move the box to the same column of the neighbouring line.
  press(Qt::Key_Down);
  EXPECT_EQ(at(), std::make_pair(2, int(col::Quantity)));
  press(Qt::Key_Up);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  press(Qt::Key_Up);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << "the first line is the top";
  click(2, col::Quantity);
  press(Qt::Key_Down);
  EXPECT_EQ(grid().Row(), 3);
  EXPECT_EQ(at(), std::make_pair(-1, -1)) << "the quantity of a line without an item takes no box";
  click(1, col::Quantity);
  // Home steps one editable column to the left on each press, ending at Dept.
  press(Qt::Key_Home);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  press(Qt::Key_Home);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
  press(Qt::Key_Home);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
  // End steps one editable column to the right on each press, skipping Description.
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << "the description is passed over";
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice))) << "no editable column to the right: End stays";
}

TEST_F(EntryGridTest, EnterMovesAlongTheLineAsFarAsTheSettingsLetIt) {
  struct Case {
    bool shown, editable;
    std::vector<int> columns;  // where the box goes after each Enter from the quantity
  };
  // Without UnitPrice editable, Enter on the quantity finishes the line and goes to the next
  // line's department. With it editable, Enter stops at the price first.
  const Case cases[] = {
      {false, false, {col::Dept}},
      {true, false, {col::Dept}},
      {true, true, {col::UnitPrice, col::Dept}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("amounts %1, edit %2").arg(c.shown).arg(c.editable).toStdString());
    showAmounts(c.shown, c.editable);
    openCharge(QStringLiteral("900101"));
    fill(1, QStringLiteral("RR"), QStringLiteral("RR01"));
    click(1, col::Quantity);
    for (int column : c.columns) {
      key(QStringLiteral("{ENTER}"));
      const int expectedRow = column == col::Dept ? 2 : 1;
      EXPECT_EQ(at(), std::make_pair(expectedRow, column));
    }
    EXPECT_EQ(grid().Rows(), 3) << "the complete line added the next";
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }

  // The unit price of a doctor's line while it may not be edited otherwise:
  // nothing editable lies to its right, so Enter finishes the line.
  showAmounts(true, false);
  openCharge(QStringLiteral("900101"));
  fill(1, QStringLiteral("MD"), QStringLiteral("D0001"));
  click(1, col::UnitPrice);
  ASSERT_TRUE(box().isVisible());
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  key(QStringLiteral("{ENTER}"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
}

TEST_F(EntryGridTest, TheWindowDropsTheApostrophe) {
  openCharge(QStringLiteral("900101"));
  box().clear();
  // The apostrophe is dropped on input and the letters are kept, so "R'R" becomes "RR".
  key(QStringLiteral("R'R"));
  EXPECT_EQ(box().text(), QStringLiteral("RR"));
}

}  // namespace
}  // namespace entrygrid_test

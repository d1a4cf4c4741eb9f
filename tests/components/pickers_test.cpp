// The item pickers and the issued-items lists: what each list offers, picks
// and cancels, and what a pick leaves in the component.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/druglist.h"
#include "components/inventory_fixture.h"
#include "components/issuedmedicines.h"
#include "components/picklist.h"
#include "platform/controls/flexgrid.h"

namespace {

using inventorytest::InventoryTest;

// The rows a pick list shows, each as its cells joined by "|".
QStringList shownRows(QWidget& w) {
  // Rows and columns both start at 1, so row 0 and column 0 of the grid never appear in the
  // result; a grid with only row 0 gives an empty list, which is what the empty-list tests compare
  // against.
  auto& list = static_cast<components::frmPickList&>(w);
  QStringList rows;
  for (int r = 1; r < list.grdList->Rows(); ++r) {
    QStringList cells;
    for (int c = 1; c < list.grdList->Cols(); ++c) cells << list.grdList->TextMatrix(r, c);
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The form is driven as a user would drive it: the current cell moves to the given row, then the
// grid's DblClick signal is emitted, so whatever the form connected to it runs and makes the pick.
void pickRow(QWidget& w, int row) {
  auto& list = static_cast<components::frmPickList&>(w);
  list.grdList->setCurrentCell(row, 1);
  Q_EMIT list.grdList->DblClick();
}

// Each test gets four components over the fixture's connection. `supplies` is never given a
// connection of its own; only its DrugsORCSR flag is cleared, which switches it from medicines to
// supplies.
class PickerTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    drugs.InitConnection(conn->ConnectionString);
    generics.InitConnection(conn->ConnectionString);
    supplies.DrugsORCSR = false;  // the second list, on the first one's connection
    issued.InitConnection(conn->ConnectionString);
  }
  DrugListComponent drugs;
  GenericDrugListComponent generics;
  DrugListComponent supplies;
  IssuedMedicinesComponent issued;
};

// A search box handed to ShowList seeds the list's search text; the picked row's first cell comes
// back as the result, and a cancel gives an empty string.
TEST_F(PickerTest, DrugListNarrowsByTheBoxsLettersAndGivesThePickedCode) {
  QLineEdit box;
  box.setText(QStringLiteral("testadol"));
  QStringList shown;
  QString caption;
  // The handler runs while the modal form is open inside ShowList; everything it needs to report
  // is captured by reference, so `caption` and `shown` are only checked after ShowList returns.
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    caption = w.windowTitle();
    auto& list = static_cast<components::frmPickList&>(w);
    EXPECT_EQ(list.txtSearch->text(), QStringLiteral("testadol"));
    shown = shownRows(w);
    pickRow(w, 1);
  });
  EXPECT_EQ(drugs.ShowList(&box, false), QStringLiteral("070001"));
  EXPECT_EQ(caption, QStringLiteral("List of Medicines"));
  // The inactive OLDADOL is left out; the supply list's items too.
  EXPECT_EQ(shown, QStringList{QStringLiteral("070001|TESTADOL|500 MG TABLET|TESTAMINOPHEN|50")});

  // The nurse types other letters in the list, then cancels: nothing is picked.
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    auto& list = static_cast<components::frmPickList&>(w);
    // Changing the search text inside the open list narrows the rows again, without reopening the
    // form.
    list.txtSearch->setText(QStringLiteral("VIAL"));
    shown = shownRows(w);
    list.cmdCancel->click();
  });
  EXPECT_EQ(drugs.ShowList(&box, false), QString());
  EXPECT_TRUE(shown.contains(QStringLiteral("AB0701|LETTERCODE|1 G VIAL|TESTOMYCIN|12")));
  // The check is made on the joined row, so "VIAL" may match in any cell, not only the name.
  for (const QString& row : shown) EXPECT_TRUE(row.contains(QStringLiteral("VIAL"))) << row.toStdString();
}

// The typed letters must match literally: `%`, `_` and brackets are not pattern characters, and an
// apostrophe does not break the query.
TEST_F(PickerTest, TypedWildcardsAreLettersAndApostrophesStayData) {
  // `''` inside the SQL literal stores a single apostrophe, so the third item's name is RINGER'S
  // [LR].
  exec(
      QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, DrugName, Description, ItemType, Inactive, "
                     "SellingPriceIn, SellingPriceOut) VALUES ('070010', 'D5 0.3% NACL', '500 ML', 'M', 0, 90, 85), "
                     "('070011', 'D5 03 NACL', '1 L', 'M', 0, 95, 90), "
                     "('070012', 'RINGER''S [LR]', '1 L', 'M', 0, 150, 140)"));
  // Stock is put at location "20", the location the cases below pass, so all three items can be
  // offered there.
  exec(
      QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) VALUES ('070010', '20', 3), "
                     "('070011', '20', 4), ('070012', '20', 5)"));
  struct Case {
    QString letters;
    QStringList codes;
  };
  // Each case would give a different answer if its letters were read as a pattern. "3%" as a
  // wildcard would also match 070011 ("D5 03 NACL"), but only 070010 holds the literal "3%".
  // "D5_0" with `_` as any character would match both D5 items, but none holds an underscore, so
  // the list is empty. "[LR]" as a bracketed set would match any L or R, which also catches
  // "NACL"; only 070012 holds the brackets. "ringer's" matches despite its lower case and
  // apostrophe.
  const Case cases[] = {
      {QStringLiteral("3%"), {QStringLiteral("070010")}},
      {QStringLiteral("D5_0"), {}},
      {QStringLiteral("[LR]"), {QStringLiteral("070012")}},
      {QStringLiteral("ringer's"), {QStringLiteral("070012")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters.toStdString());
    QStringList shown;
    script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
      shown = shownRows(w);
      static_cast<components::frmPickList&>(w).cmdCancel->click();
    });
    // This overload takes the letters as a string, the inactive flag and a location. Its result is
    // ignored because the handler cancels.
    drugs.ShowList(c.letters, false, QStringLiteral("20"));
    QStringList codes;
    // The tests' own items (the demo catalogue may hold others with those letters).
    for (const QString& row : shown)
      if (row.startsWith(QLatin1String("07"))) codes << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(codes, c.codes);
  }
}

// The supply list is limited to the stock of the given location. In the generic list the generic's
// own row comes first.
TEST_F(PickerTest, SupplyListOffersTheLocationsItemsAndTheGenericListTheGenerics) {
  QStringList shown;
  QString caption;
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    caption = w.windowTitle();
    shown = shownRows(w);
    pickRow(w, 1);
  });
  EXPECT_EQ(supplies.ShowList(QStringLiteral("test gauze"), false, QStringLiteral("21")), QStringLiteral("070003"));
  EXPECT_EQ(caption, QStringLiteral("List of Supplies"));
  // The empty fourth cell is the generic name, which the gauze does not have.
  EXPECT_EQ(shown, QStringList{QStringLiteral("070003|TEST GAUZE|4 X 4 STERILE||30")});

  // The pharmacy's list does not hold the gauze; the inactive item shows only when asked for.
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    shown = shownRows(w);
    static_cast<components::frmPickList&>(w).cmdCancel->click();
  });
  // Location "20" has no gauze, so the list opens with no rows and the call gives "".
  EXPECT_EQ(supplies.ShowList(QStringLiteral("test gauze"), false, QStringLiteral("20")), QString());
  EXPECT_TRUE(shown.isEmpty());
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    shown = shownRows(w);
    static_cast<components::frmPickList&>(w).cmdCancel->click();
  });
  // With true as the second argument the inactive OLDADOL is offered, while the first test shows
  // it is left out when the flag is false.
  drugs.ShowList(QStringLiteral("oldadol"), true);
  EXPECT_EQ(shown, QStringList{QStringLiteral("070002|OLDADOL|250 MG TABLET|TESTAMINOPHEN|5")});

  // By generic name: the generic first, then the brands that name it.
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    caption = w.windowTitle();
    shown = shownRows(w);
    pickRow(w, 1);
  });
  EXPECT_EQ(generics.ShowList(QStringLiteral("testamino"), false), QStringLiteral("970001"));
  EXPECT_EQ(caption, QStringLiteral("List of Medicines by Generic Name"));
  // The generic's row shows "(GENERIC)" where a brand shows its description, and an empty last
  // cell where a brand shows its number.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("970001|TESTAMINOPHEN|(GENERIC)|TESTAMINOPHEN|"),
                                QStringLiteral("070001|TESTADOL|500 MG TABLET|TESTAMINOPHEN|50")}));
}

class IssuedListTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // Two medicine slips and a supply slip; part of the first slip came back, the
    // second slip's TESTADOL was revoked, all of the supply came back.
    drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 5, 50,
                                     QStringLiteral("20")));
    drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("AB0701"), QStringLiteral("C1001R"), 2,
                                     2501, QStringLiteral("20")));
    // The first two charges come before the clock moves on. Those expected rows show 10:15 AM,
    // while the later entries have their time field (index 3) set to 02:30 PM.
    engine::Clock::advance(3600);
    QVariantList later = charge(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1002R"), 3, 30,
                                QStringLiteral("20"));
    later[3] = QStringLiteral("05/04/2026 02:30:00 PM");
    drug.Drug.AppendStockCard(later);
    // The same C1002R entry is appended again with indices 5 and 7 negated, mirroring the 3 and 30
    // given to `charge`, and index 18 set to "D". This is the revoked TESTADOL, which nets that
    // slip's TESTADOL to zero.
    later[5] = -3;
    later[7] = -30;
    later[18] = QStringLiteral("D");
    drug.Drug.AppendStockCard(later);
    later = charge(QStringLiteral("T7001"), QStringLiteral("070004"), QStringLiteral("C1002R"), 1, 20,
                   QStringLiteral("20"));
    later[3] = QStringLiteral("05/04/2026 02:30:00 PM");
    drug.Drug.AppendStockCard(later);
    // Two of the five TESTADOL on C1001R come back, so the expected list shows 5 − 2 = 3 still
    // returnable.
    drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070001"), QStringLiteral("C1001R"), 2,
                                       5, 20, QStringLiteral("20"), QStringLiteral("CM000101")));
    drug.Drug.AppendStockCard(charge(QStringLiteral("T7001"), QStringLiteral("070003"), QStringLiteral("C1003R"), 2, 90,
                                     QStringLiteral("21")));
    // Both supplies charged on C1003R come back, which leaves nothing returnable at location 21.
    drug.Drug.AppendStockCard(giveBack(QStringLiteral("T7001"), QStringLiteral("070003"), QStringLiteral("C1003R"), 2,
                                       2, 90, QStringLiteral("21"), QStringLiteral("CM000102")));
  }
};

// Row 2 is AB0701. The pick also stores that row's slip and quantity in Chargeslip and
// IssuedQuantity, which later picks overwrite.
TEST_F(IssuedListTest, ListByItemsShowsWhatMayStillBeReturnedAndAPickSetsSlipAndQuantity) {
  QStringList shown;
  QString caption;
  script().onModal(QStringLiteral("frmIssuedMedicines"), [&](QWidget& w) {
    caption = w.windowTitle();
    shown = shownRows(w);
    pickRow(w, 2);
  });
  EXPECT_EQ(issued.ListIssuedbyDrugs(QStringLiteral("T7001"), QStringLiteral("List of Issued Medicines")),
            QStringLiteral("AB0701"));
  EXPECT_EQ(caption, QStringLiteral("List of Issued Medicines"));
  // Rows keep slip order. C1002R's TESTADOL is absent because its charge and revocation cancel
  // out.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("070001|TESTADOL 500 MG TABLET|C1001R|05/04/2026 10:15 AM|3"),
                                QStringLiteral("AB0701|LETTERCODE 1 G VIAL|C1001R|05/04/2026 10:15 AM|2"),
                                QStringLiteral("070004|EMPTYCILLIN 500 MG CAPSULE|C1002R|05/04/2026 02:30 PM|1")}));
  EXPECT_EQ(issued.Chargeslip, QStringLiteral("C1001R"));
  EXPECT_DOUBLE_EQ(issued.IssuedQuantity, 2);

  // A cancel gives "" and keeps the last pick.
  script().onModal(QStringLiteral("frmIssuedMedicines"),
                   [](QWidget& w) { static_cast<components::frmPickList&>(w).cmdCancel->click(); });
  EXPECT_EQ(issued.ListIssuedbyDrugs(QStringLiteral("T7001"), QStringLiteral("List of Issued Medicines")), QString());
  EXPECT_EQ(issued.Chargeslip, QStringLiteral("C1001R"));
  EXPECT_DOUBLE_EQ(issued.IssuedQuantity, 2);

  // Supplies: the only one came back whole, so the list is empty and nothing can be picked.
  issued.DrugsORCSR = false;
  script().onModal(QStringLiteral("frmIssuedMedicines"), [&](QWidget& w) {
    shown = shownRows(w);
    auto& list = static_cast<components::frmPickList&>(w);
    EXPECT_FALSE(list.cmdOK->isEnabled());
    // Clicking a disabled QPushButton does nothing, so the OK click picks nothing and only the
    // cancel closes the form.
    list.cmdOK->click();
    list.cmdCancel->click();
  });
  EXPECT_EQ(issued.ListIssuedbyDrugs(QStringLiteral("T7001"), QStringLiteral("List of Issued Supplies")), QString());
  EXPECT_TRUE(shown.isEmpty());
}

// The label's text, with the leading space dropped, heads the list. The slip argument is also
// trimmed, so " C1002R " limits the list to that slip.
TEST_F(IssuedListTest, ListOfOneSlipIsHeadedByTheLabelAndPickedByEnter) {
  QLabel name(QStringLiteral(" DELA PAZ, ROSALINDA CRUZ"));
  QStringList shown;
  QString heading;
  script().onModal(QStringLiteral("frmIssuedMedicines"), [&](QWidget& w) {
    auto& list = static_cast<components::frmPickList&>(w);
    // The heading only counts if it would be visible on the form; a hidden label gives "".
    heading = list.lblHeading->isVisibleTo(&w) ? list.lblHeading->text() : QString();
    shown = shownRows(w);
    list.grdList->setCurrentCell(1, 1);
    int key = Qt::Key_Return;
    // Return on the current row picks it, as the double-click does in the other tests.
    Q_EMIT list.grdList->KeyPress(key);
  });
  EXPECT_EQ(issued.ShowList(QStringLiteral("T7001"), QStringLiteral(" C1002R "), &name), QStringLiteral("070004"));
  EXPECT_EQ(heading, QStringLiteral("DELA PAZ, ROSALINDA CRUZ"));
  // The revoked TESTADOL of that slip is not listed.
  EXPECT_EQ(shown, QStringList{QStringLiteral("070004|EMPTYCILLIN 500 MG CAPSULE|C1002R|05/04/2026 02:30 PM|1")});
  EXPECT_EQ(issued.Chargeslip, QStringLiteral("C1002R"));
  EXPECT_DOUBLE_EQ(issued.IssuedQuantity, 1);

  // Esc on the next list: nothing picked, the last pick kept.
  script().onModal(QStringLiteral("frmIssuedMedicines"), [](QWidget& w) {
    // Escape is sent to the form itself rather than to one of its buttons, and it closes the list
    // with no pick.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
  });
  // A miss or cancel leaves Chargeslip and IssuedQuantity at the previous pick's values.
  EXPECT_EQ(issued.ShowList(QStringLiteral("T7001"), QStringLiteral("C1001R"), &name), QString());
  EXPECT_EQ(issued.Chargeslip, QStringLiteral("C1002R"));
  EXPECT_DOUBLE_EQ(issued.IssuedQuantity, 1);
}

}  // namespace

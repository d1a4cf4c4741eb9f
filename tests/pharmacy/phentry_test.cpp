// The medicine request window as the nurse fills it: the grid's layout, the
// keys, the box and the prompt line as the cell changes, every look-up variant of the code
// column, the item checks and their refusals, the prices, the dosage and
// quantity rules with their stock checks, STAT, deletion and a second opening.

#include <sqlite3.h>

#include "components/codesearchlist.h"
#include "pharmacy_fixture.h"
#include "platform/engine/engine.h"

namespace phentry_test {
namespace {

using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using pharmacytest::PharmacyTest;
namespace col = pharmacy::phcol;

// The opening prompt, compared word for word, so any change to the window's wording must be made
// here as well.
const QString kStartPrompt = QStringLiteral("Type Item Code or first four(4) letters of Item Name then press <Enter>.");

// Adds only typeRow to the shared pharmacy fixture. The window, grid, box, cursor position and
// message script used below all come from that fixture.
class PHEntryTest : public PharmacyTest {
 protected:
  // A complete row typed the nurse's way: code, dosage, quantity, then Enter to the end.
  void typeRow(const QString& code, const QString& dosage = QStringLiteral("TID"),
               const QString& quantity = QStringLiteral("3")) {
    // The code moves the box to Dosage, and the dosage fills in its frequency as a default
    // quantity. The typed quantity then replaces it. The row is left at Remarks, so callers follow
    // with an empty Enter for the remarks and N for STAT.
    enter(code);
    enter(dosage);
    enter(quantity);
  }
};

TEST_F(PHEntryTest, TheGridIsLaidOutWithTheAmountShownOrHidden) {
  struct Case {
    int showAmount;
    bool hideFlag;
    int width;
  };
  // Only the first case shows the amount: IsShowAmount on and the hide flag off give width 800.
  // Turning either setting around gives width 0, so the column stays in the grid but is hidden.
  for (const Case& c : {Case{1, false, 800}, Case{0, false, 0}, Case{1, true, 0}}) {
    // The width alone labels the trace, so the two hidden cases share the label 0.
    SCOPED_TRACE(c.width);
    setHospital(QStringLiteral("IsShowAmount"), c.showAmount);
    setFlag(QStringLiteral("NurseHideCSPHRequestAmt"), c.hideFlag);
    frmPHEntry& w = openEntry();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pharmacy Request Entry"));
    EXPECT_EQ(grid().Cols(), 10);
    EXPECT_EQ(grid().Rows(), 2);
    QStringList headings;
    // Headings are trimmed so that padding in the captions does not matter. The two blank headings
    // belong to the width-1 columns.
    for (int k = 0; k < 10; ++k) headings << grid().TextMatrix(0, k).trimmed();
    EXPECT_EQ(headings, (QStringList{"#", "Code", "Item Description", "Dosage", "Quantity", "Amount", "Remarks", "",
                                     "", "STAT"}));
    // The two columns of width 1 hold values the nurse does not read. In the next test these are
    // "0" and the unit price 6.5 for BIOGESIC.
    const int widths[] = {0, 800, 4900, 800, 1000, c.width, 2200, 1, 1, 600};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(grid().ColWidth(k), widths[k]) << k;
    EXPECT_EQ(grid().TextMatrix(1, 0), QStringLiteral("1"));
    // at() gives (row, column) of the box, which starts on row 1's code cell.
    EXPECT_EQ(at(), std::make_pair(1, 1));
    EXPECT_EQ(box().maxLength(), 8) << "the catalogue's codes typed whole";
    EXPECT_EQ(w.lblMessage->text(), kStartPrompt);
    EXPECT_EQ(w.cmdMedOption[0]->text(), QStringLiteral("&Save"));
    // Unloading between cases makes the next openEntry build a new window that reads the changed
    // settings.
    forms::Form<frmPHEntry>::unload();
  }
}

TEST_F(PHEntryTest, ATypedCodeIsFilledPricedAndTheRowMovesOnToItsEnd) {
  openEntry();
  // "101" is found and shown padded to six digits, "000101". Before any dosage the amount already
  // equals the unit price 6.5, and STAT defaults to N.
  enter(QStringLiteral("101"));
  EXPECT_EQ(row(1), (QStringList{"000101", "BIOGESIC", "", "", "6.5", "", "0", "6.5", "N"}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dosage)));
  // Text in the box without Enter is enough to show the dosage prompt.
  box().setText(QStringLiteral("T"));
  EXPECT_EQ(window().lblMessage->text(),
            QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>."));
  // TID's frequency 3 becomes the quantity, and the amount is 3 × 6.5 = 19.5.
  enter(QStringLiteral("TID"));
  // The dosage's frequency is the quantity and prices the row.
  EXPECT_EQ(row(1).mid(2, 3), (QStringList{"TID", "3", "19.5"}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  // The typed quantity replaces the default: 4 × 6.5 = 26.
  enter(QStringLiteral("4"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("26"));
  // A complete row adds the next, numbered 2.
  EXPECT_EQ(grid().Rows(), 3);
  EXPECT_EQ(grid().TextMatrix(2, 0), QStringLiteral("2"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Remarks)));
  enter(QStringLiteral("AFTER MEALS"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Stat)));
  // The STAT cell opens with its default N already in the box.
  EXPECT_EQ(box().text(), QStringLiteral("N"));
  enter(QStringLiteral("Y"));
  EXPECT_EQ(grid().TextMatrix(1, col::Stat), QStringLiteral("Y"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Code)));
}

// On opening the box lies over row 1's code cell as it is drawn once the
// window is on screen, within the cell's borders, not over them.
TEST_F(PHEntryTest, TheBoxOpensWithinTheCodeCellsBorders) {
  frmPHEntry& w = openEntry();
  // Lets the pending layout events run, so the cell rectangle and the box geometry are final
  // before they are compared.
  QCoreApplication::processEvents();
  ASSERT_TRUE(box().isVisible());
  const QRect cell = grid().cellRect(1, col::Code);
  ASSERT_FALSE(cell.isNull());
  // The box's top-left corner is mapped into grid coordinates and compared with the cell rectangle
  // exactly, size included.
  EXPECT_EQ(QRect(box().mapTo(&grid(), QPoint()), box().size()), cell);
  EXPECT_EQ(w.focusWidget(), &box());
}

// The prompt follows the column the box is in, whichever way it came there
// and whatever text the box brings.
TEST_F(PHEntryTest, ThePromptFollowsTheColumnTheBoxIsIn) {
  const QString quantity = QStringLiteral("Type Quantity to request then Press <Enter>.");
  const QString remarks = QStringLiteral("Type additional remarks and then press <Enter>.");
  const QString stat = QStringLiteral("Type Y if the medicine is STAT and N if it is Routine and then press <Enter>.");
  const QString dosage = QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
  frmPHEntry& w = openEntry();
  enter(QStringLiteral("101"));
  EXPECT_EQ(w.lblMessage->text(), dosage);
  enter(QStringLiteral("TID"));
  EXPECT_EQ(w.lblMessage->text(), quantity);
  enter(QStringLiteral("4"));
  ASSERT_EQ(at(), std::make_pair(1, int(col::Remarks)));
  EXPECT_EQ(w.lblMessage->text(), remarks);
  // In this grid Home steps the box one column left, from Remarks to Quantity, and End steps one
  // column right.
  press(Qt::Key_Home);
  ASSERT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(w.lblMessage->text(), quantity);
  press(Qt::Key_End);
  EXPECT_EQ(w.lblMessage->text(), remarks);
  // Empty remarks are accepted and move the box on to STAT.
  enter(QString());
  ASSERT_EQ(at(), std::make_pair(1, int(col::Stat)));
  EXPECT_EQ(w.lblMessage->text(), stat);
  // Down to the new row's code, and up again to the STAT of row 1.
  enter(QStringLiteral("N"));
  ASSERT_EQ(at(), std::make_pair(2, int(col::Code)));
  // Moving the cell in code bypasses the keys, so EnterCell is called directly. The prompt must
  // still follow the column it lands on.
  grid().setCurrentCell(1, col::Remarks);
  entry().EnterCell();
  EXPECT_EQ(w.lblMessage->text(), remarks);
}

TEST_F(PHEntryTest, UnderTheBypassTheStatColumnIsSkippedAndRemarksEndTheRow) {
  // The global flag is set before opening because the window reads it at load. STAT is then preset
  // to Y, and Enter in Remarks finishes the row.
  modGlobals::StatBypassCashBasis = true;
  openEntry();
  typeRow(QStringLiteral("101"));
  EXPECT_EQ(grid().TextMatrix(1, col::Stat), QStringLiteral("Y"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Remarks)));
  enter(QStringLiteral("NOW"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Code)));
  // End from the remarks does not reach the STAT column.
  press(Qt::Key_Up);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  // End steps Code → Dosage → Quantity → Remarks and then stops there, never reaching STAT.
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dosage)));
  press(Qt::Key_End);
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Remarks)));
  press(Qt::Key_End);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Remarks)));
  press(Qt::Key_Home);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  // Down keeps the column; no box right of the code while the row has no item.
  press(Qt::Key_Down);
  EXPECT_EQ(std::make_pair(grid().Row(), grid().Col()), std::make_pair(2, int(col::Quantity)));
  EXPECT_FALSE(box().isVisible());
  // Down on the last row leaves the row unchanged.
  press(Qt::Key_Down);
  EXPECT_EQ(grid().Row(), 2);
}

TEST_F(PHEntryTest, ZeroZeroMovesOnWithoutALookUpAndLettersOpenThePicker) {
  startLog();
  openEntry();
  // "00" moves on without any look-up. The code cell stays empty, the picker is not asked, and no
  // Drug_SearchDrug statement is logged.
  enter(QStringLiteral("00"));
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QString());
  EXPECT_TRUE(picker->asked.isEmpty());
  EXPECT_EQ(statements().filter(QStringLiteral("Drug_SearchDrug")).size(), 0);
  grid().setCurrentCell(1, col::Code);
  // Letters with nothing picked leave the row as it was.
  picker->answer.clear();
  // Letters go to the picker exactly as typed. With nothing chosen, all nine cells stay empty and
  // the box stays in Code.
  enter(QStringLiteral("BIOG"));
  EXPECT_EQ(picker->asked, QStringList{QStringLiteral("BIOG")});
  EXPECT_EQ(row(1), QStringList(9, QString()));
  EXPECT_EQ(grid().Col(), int(col::Code));
}

TEST_F(PHEntryTest, TheSixVariantsOfTheCodeColumn) {
  // The stock checks run under AllowZeroOnHand = 1. WithoutTheStockSettingNoStockIsChecked shows
  // that without it no stock is checked.
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  struct Case {
    const char* name;
    bool byGeneric;
    const char* typed;   // "" picks
    const char* picked;  // the picker's answer
    QStringList cells;   // columns 1 to 9, or empty when refused with `message`
    const char* message;
  };
  // A generic keeps its code unpadded, costs 0 and carries "1" in the seventh column. A brand in
  // generic mode gets PRN and quantity 1 filled in. A brand in brand mode leaves dosage and
  // quantity blank with "0".
  const Case cases[] = {
      {"typed generic", true, "60003", "", {"60003", "", "", "", "0", "", "1", "0", "N"}, ""},
      {"typed brand in generic mode", true, "112", "", {"000112", "HEMOSTAN", "PRN", "1", "128", "", "", "128", "N"}, ""},
      {"typed brand", false, "112", "", {"000112", "HEMOSTAN", "", "", "128", "", "0", "128", "N"}, ""},
      {"picked generic", true, "TRAM", "60002", {"60002", "", "", "", "0", "", "1", "0", "N"}, ""},
      {"picked brand in generic mode", true, "DOLO", "000105",
       {"000105", "DOLOTRAM", "PRN", "1", "96", "", "", "96", "N"}, ""},
      {"picked brand", false, "DOLO", "000117", {"000117", "DOLOTRAM", "", "", "24", "", "0", "24", "N"}, ""},
      {"typed unknown", false, "4711", "", {}, "Code does not exist!"},
      {"typed unknown in generic mode", true, "4711", "", {}, "Code does not exist!"},
      {"picked unknown", false, "ZZZ", "4711", {}, "Code does not exist."},
      {"picked unknown in generic mode", true, "ZZZ", "4711", {}, "Code does not exist!"},
  };
  // No pending request of these on the chosen admission.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setHospital(QStringLiteral("Bygeneric"), c.byGeneric ? 1 : 0);
    openEntry(QStringLiteral("900105"));
    picker->answer = QString::fromLatin1(c.picked);
    // The exact text is compared. The picked-unknown case in brand mode ends with a period, and
    // the other unknown cases end with "!".
    if (*c.message) expect(QString::fromLatin1(c.message), vbInformation);
    enter(QString::fromLatin1(c.typed));
    // A refused code leaves the code cell empty and the box in the Code column.
    if (c.cells.isEmpty()) {
      EXPECT_EQ(grid().TextMatrix(1, col::Code), QString());
      EXPECT_EQ(at().second, int(col::Code));
    } else {
      QStringList cells = row(1);
      // The generic's description names its classification.
      if (c.cells[1].isEmpty()) {
        EXPECT_TRUE(cells[1].contains(QLatin1Char('('))) << cells[1].toStdString();
        cells[1].clear();
      }
      EXPECT_EQ(cells, c.cells);
    }
    // Fails if any expected message was never shown.
    script().verifyDone();
    forms::Form<frmPHEntry>::unload();
  }
}

TEST_F(PHEntryTest, EachRefusedItemIsToldAndItsRowDroppedOnAMiddleAndOnTheLastRow) {
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  // Set for the whole table of cases. The 108 case expects the doses-not-given refusal with it on.
  setNursing(QStringLiteral("ValidateUnusedMedClearance"), 1);
  struct Case {
    const char* name;
    const char* code;
    QString message;
    int icon;
    int answer;
  };
  // "twice" reuses 113, already on row 1. The pending and processed-today messages are matched by
  // substring below, so their message and icon fields go unused. The processed-today question is
  // answered No.
  const Case cases[] = {
      {"inactive", "116", QStringLiteral("Item is inactive. Please check build file of items."), vbExclamation,
       forms::vbOK},
      {"twice", "113", QStringLiteral("Can't request the same medicine! Please check previous requests."),
       vbInformation, forms::vbOK},
      {"pending", "104", QString(), 0, forms::vbOK},
      {"processed today", "107", QString(), vbCritical, forms::vbNo},
      {"doses not given", "108",
       QStringLiteral("Please administer previously requested medicines before requesting again. \r\n"
                      "Please check list of medicines for this patient."),
       vbInformation, forms::vbOK},
      {"no stock", "110", QStringLiteral("There is no stock left for MORPHINE. The system can't process the specified item."),
       vbCritical, forms::vbOK},
  };
  // With middle false the refused code is typed into the blank last row, which is cleared and
  // kept. With middle true, rows 2 and 3 hold 101 and 103, and row 2 is retyped. That row is
  // dropped, so 103 moves up to row 2 and the count falls by one.
  for (bool middle : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (middle ? " (middle row)" : " (last row)"));
      openEntry(QStringLiteral("900105"));
      typeRow(QStringLiteral("113"));  // LACTATED RINGER'S, complete: row 2 appended
      enter(QString());
      enter(QStringLiteral("N"));  // STAT: on to row 2
      if (middle) {
        for (const char* code : {"101", "103"}) {
          typeRow(QString::fromLatin1(code));
          enter(QString());
          enter(QStringLiteral("N"));
        }
        // Sends the box back to row 2, the 101 row, so the refused code replaces an item that is
        // already complete.
        grid().setCurrentCell(2, col::Code);
      }
      ASSERT_EQ(at(), std::make_pair(2, int(col::Code)));
      const int rowsBefore = grid().Rows();
      if (QString::fromLatin1(c.name) == QLatin1String("pending"))
        script().expectMessageContaining(QStringLiteral("and it is Pending"), QString(), forms::vbOK);
      else if (QString::fromLatin1(c.name) == QLatin1String("processed today"))
        script().expectMessageContaining(QStringLiteral("PROCCESSED TODAY"), QString(), vbCritical, forms::vbNo);
      else
        expect(c.message, c.icon, c.answer);
      enter(QString::fromLatin1(c.code));
      script().verifyDone();
      EXPECT_EQ(grid().Rows(), middle ? rowsBefore - 1 : rowsBefore);
      const int last = grid().Rows() - 1;
      // After either kind of refusal the grid ends in one blank row with the box on its code cell.
      EXPECT_EQ(row(last), QStringList(9, QString()));
      EXPECT_EQ(at(), std::make_pair(last, int(col::Code)));
      EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("000113"));
      if (middle) EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("000103"));
      forms::Form<frmPHEntry>::unload();
    }
  }
}

TEST_F(PHEntryTest, TheSameCodeOnItsOwnRowIsNotADuplicate) {
  openEntry();
  // The code is retyped on the same row without a dosage or quantity. It is not refused as a
  // duplicate, and no row is appended.
  enter(QStringLiteral("101"));
  grid().setCurrentCell(1, col::Code);
  enter(QStringLiteral("101"));
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("000101"));
  EXPECT_EQ(grid().Rows(), 2);
}

TEST_F(PHEntryTest, TaggedItemsShowTheirBanner) {
  setHospital(QStringLiteral("HighAlert"), 1);
  struct Case {
    const char* code;
    const char* banner;
  };
  // 105 is tagged high alert, 103 refrigerated and 106 both. 101 has no tag, so no handler is set
  // for it and `shown` must stay empty.
  for (const Case& c : {Case{"105", "ITEM IS TAGGED AS HIGH ALERT!"}, Case{"103", "ITEM IS TAGGED AS REFRIGERATED!"},
                        Case{"106", "ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!"}, Case{"101", ""}}) {
    SCOPED_TRACE(c.code);
    openEntry(QStringLiteral("900105"));
    QString shown, ok;
    bool yesHidden = false;
    if (*c.banner)
      script().onModal(QStringLiteral("frmMessage"), [&](QWidget& w) {
        auto& m = static_cast<frmMessage&>(w);
        shown = m.lblMessage->text();
        // The banner reuses a message box with its first button hidden and the second reading OK.
        // The handler clicks that second button.
        yesHidden = m.cmdOption[0]->isHidden();
        ok = m.cmdOption[1]->text();
        m.cmdOption[1]->click();
      });
    enter(QString::fromLatin1(c.code));
    script().verifyDone();
    EXPECT_EQ(shown, QString::fromLatin1(c.banner));
    if (*c.banner) {
      EXPECT_TRUE(yesHidden);
      EXPECT_EQ(ok, QStringLiteral("OK"));
    }
    // The item stays.
    EXPECT_FALSE(grid().TextMatrix(1, col::Description).isEmpty());
    forms::Form<frmPHEntry>::unload();
  }
}

TEST(RequestPriceRule, CompanyPricesAndTheOutPatientPrice) {
  struct Case {
    const char* name;
    bool isCompanyPrice, companyAccount;
    std::optional<double> company;
    bool typed, rateBase;
    const char* admission;
    double price;
  };
  const Case cases[] = {
      {"company account with a price row", true, true, 80, true, false, "900102", 80},
      {"company account without a price row", true, true, std::nullopt, true, false, "900102", 100},
      {"company prices but a personal account", true, false, std::nullopt, true, true, "900201B", 100},
      {"out-patient price for a typed code", false, false, std::nullopt, true, true, "900201B", 90},
      {"in-patient number", false, false, std::nullopt, true, true, "900101", 100},
      {"picked code", false, false, std::nullopt, false, true, "900201B", 100},
      {"setting off", false, false, std::nullopt, true, false, "900201B", 100},
  };
  // With in-price 100 and out-price 90, the company price of 80 is used only when company prices
  // are on, the account is a company's and a price row exists. The out-price of 90 needs company
  // pricing off, a typed code, the rate-base flag and the visit number 900201B. Changing any one
  // of these gives 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pharmacy::PriceCase p;
    p.isCompanyPrice = c.isCompanyPrice;
    p.companyAccount = c.companyAccount;
    p.companyPrice = c.company;
    p.typed = c.typed;
    p.supplyRateBasePType = c.rateBase;
    p.admission = QString::fromLatin1(c.admission);
    p.priceIn = 100;
    p.priceOut = 90;
    EXPECT_EQ(pharmacy::RequestPrice(p), c.price);
  }
}

TEST_F(PHEntryTest, ACompanyAccountPaysItsCompanyPriceAndAnItemWithoutOneItsOwn) {
  startLog();
  setHospital(QStringLiteral("isCompanyPrice"), 1);
  // No earlier pharmacy request of the admission stands in the way.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '900102' AND RevenueID = 'PH'"));
  openEntry(QStringLiteral("900102"));
  enter(QStringLiteral("111"));  // BENADRYL: company price 80
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("80"));
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), QStringLiteral("80"));
  // The log shows the company price fetched for the padded code at location '20'.
  EXPECT_TRUE(statements().contains(QStringLiteral("Inventory..sp_Get_CompanyPrice '000111','20'")));
  // The window keeps the last company price it found.
  EXPECT_EQ(window().LastCompanyPrice, 80);
  enter(QStringLiteral("TID"));
  enter(QStringLiteral("1"));
  enter(QString());
  enter(QStringLiteral("N"));
  // HEMOSTAN has no company price row, so it falls back to its own 128.
  enter(QStringLiteral("112"));  // HEMOSTAN: no company price row
  EXPECT_EQ(grid().TextMatrix(2, col::Amount), QStringLiteral("128"));
  forms::Form<frmPHEntry>::unload();
  // A personal account pays the selling price.
  openEntry(QStringLiteral("900101"));
  enter(QStringLiteral("111"));
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("88"));
}

TEST_F(PHEntryTest, AnOutPatientVisitPaysTheOutPatientPriceForATypedCode) {
  setFlag(QStringLiteral("RRSupplyRateBasePType"), true);
  openEntry(QStringLiteral("900201B"));
  enter(QStringLiteral("101"));
  // The out-patient price of 5.75 replaces the 6.5 seen on in-patient rows.
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("5.75"));
}

TEST_F(PHEntryTest, QuantityRulesAndTheStockOfTheRowsOwnItem) {
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  // ZOFRAN's stock at location 20 is set to 48 before the window reads it.
  exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = 48 WHERE ItemID = '000106' AND LocationID = '20'"));
  openEntry(QStringLiteral("900105"));
  enter(QStringLiteral("106"));  // ZOFRAN, 48 in stock
  // OD gives the default quantity 1, which the refused entries below leave standing.
  enter(QStringLiteral("OD"));
  struct Case {
    const char* typed;
    QString message;
    const char* kept;
  };
  // 0 and 1.5 are refused and leave the previous 1. Asking for 49 of 48 is refused and empties the
  // quantity. In every case the box is cleared and stays on Quantity.
  const Case cases[] = {
      {"0", QStringLiteral("Quantity should be greater than zero(0)!"), "1"},
      {"1.5", QStringLiteral("You are only allowed to enter whole number for quantity."), "1"},
      {"49", QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 48"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    grid().setCurrentCell(1, col::Quantity);
    expect(c.message, vbInformation);
    enter(QString::fromLatin1(c.typed));
    script().verifyDone();
    EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QString::fromLatin1(c.kept));
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    EXPECT_EQ(box().text(), QString());
  }
  enter(QStringLiteral("48"));
  // 48 × 365 = 17520, where 365 is ZOFRAN's unit price.
  EXPECT_EQ(grid().TextMatrix(1, col::Amount), QStringLiteral("17520"));
  // A later item looked up does not lend its stock to the earlier row.
  enter(QString());
  enter(QStringLiteral("N"));
  // BIOGESIC goes on row 2. The quantity retyped on row 1 below is still checked against ZOFRAN's
  // 48, not BIOGESIC's 850.
  enter(QStringLiteral("101"));  // BIOGESIC, 850 in stock
  grid().setCurrentCell(1, col::Quantity);
  expect(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 48"), vbInformation);
  enter(QStringLiteral("100"));
  script().verifyDone();
  // A dosage whose frequency exceeds the stock is refused as well.
  openEntry(QStringLiteral("900105"));
  // The stock drops to 2 only after the window is open, so the new figure is read when the item is
  // looked up.
  exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = 2 WHERE ItemID = '000106' AND LocationID = '20'"));
  enter(QStringLiteral("106"));
  expect(QStringLiteral("There is no enough stock left for ZOFRAN. Remaining stock is 2. The system can't process "
                        "the specified item."),
         vbCritical);
  // TID's frequency 3 exceeds the 2 in stock. Dosage and quantity stay blank, the amount stays the
  // unit price 365, and the box stays in Dosage.
  enter(QStringLiteral("TID"));
  script().verifyDone();
  EXPECT_EQ(row(1).mid(2, 3), (QStringList{"", "", "365"}));
  EXPECT_EQ(grid().Col(), int(col::Dosage));
}

// A dosage code nothing begins with is told in the column's own words alone:
// no list comes first, so the Enter that dismisses the message takes no
// dosage. Letters that begin a dosage's name still bring the list to choose from.
TEST_F(PHEntryTest, AWrongDosageCodeIsToldAloneAndTakesNoDosage) {
  openEntry();
  enter(QStringLiteral("101"));
  // kEnter dismisses the message with the Enter key. That Enter must not be taken as a dosage
  // entry.
  expect(QStringLiteral("Dosage code does not exist!"), vbInformation, forms::Script::kEnter);
  enter(QStringLiteral("ZZZ"));
  EXPECT_TRUE(script().verifyDone());
  // No list window is left open behind the message.
  EXPECT_EQ(script().modalWindows(), QStringList());
  EXPECT_EQ(row(1).mid(2, 3), (QStringList{"", "", "6.5"}));
  EXPECT_EQ(grid().Col(), int(col::Dosage));
  // Enter in the search box takes the list's current entry. "TW" yields BID, 2 × 6.5 = 13.
  script().onModal(QStringLiteral("frmCodeSearchList"), [](QWidget& w) {
    forms::SendKeys(QStringLiteral("{ENTER}"), static_cast<frmCodeSearchList&>(w).txtSearch);
  });
  enter(QStringLiteral("TW"));
  EXPECT_EQ(row(1).mid(2, 3), (QStringList{"BID", "2", "13"}));
}

// Enter in an empty dosage brings every dosage, none of them hers: a reflex
// Enter over the list takes none, and the list waits. Closed, the dosage is
// still missing, and the column says so in its own words.
TEST_F(PHEntryTest, EnterOverEveryDosageTakesNoDosage) {
  openEntry();
  enter(QStringLiteral("101"));
  bool open = false;
  // The first Enter must leave the list open, recorded in `open`. Esc then closes it with nothing
  // taken, and the does-not-exist message follows.
  script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    auto& list = static_cast<frmCodeSearchList&>(w);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("List of Dosages"));
    forms::SendKeys(QStringLiteral("{ENTER}"), list.txtSearch);
    open = list.isVisible();
    forms::SendKeys(QStringLiteral("{ESC}"), list.txtSearch);
  });
  expect(QStringLiteral("Dosage code does not exist!"), vbInformation);
  enter(QString());
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(open) << "Enter took a dosage she never chose";
  EXPECT_EQ(row(1).mid(2, 3), (QStringList{"", "", "6.5"}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dosage)));
}

TEST_F(PHEntryTest, WithoutTheStockSettingNoStockIsChecked) {
  openEntry(QStringLiteral("900105"));
  enter(QStringLiteral("110"));  // MORPHINE: none in stock
  enter(QStringLiteral("OD"));
  // Without the stock setting, 500 of MORPHINE is accepted although none is in stock.
  enter(QStringLiteral("500"));
  EXPECT_EQ(grid().TextMatrix(1, col::Quantity), QStringLiteral("500"));
}

TEST_F(PHEntryTest, TheQuantityFromTheFrequencyWhenItCannotBeTyped) {
  // Under PHQtyBaseFrequency the quantity comes only from the dosage. QID gives 4 × 6.5 = 26, and
  // the box skips Quantity to land on Remarks.
  setNursing(QStringLiteral("PHQtyBaseFrequency"), 1);
  openEntry();
  enter(QStringLiteral("101"));
  enter(QStringLiteral("QID"));
  EXPECT_EQ(row(1).mid(2, 3), (QStringList{"QID", "4", "26"}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Remarks)));
}

TEST_F(PHEntryTest, StatTakesOnlyYOrN) {
  openEntry();
  typeRow(QStringLiteral("101"));
  enter(QString());
  expect(QStringLiteral("Invalid entry! Please enter <Y> STAT and <N> Non STAT."), vbInformation);
  // "X" is refused. The cell keeps its N and the box stays on STAT.
  enter(QStringLiteral("X"));
  script().verifyDone();
  EXPECT_EQ(grid().TextMatrix(1, col::Stat), QStringLiteral("N"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Stat)));
  // A lowercase y is accepted and stored as typed.
  enter(QStringLiteral("y"));
  EXPECT_EQ(grid().TextMatrix(1, col::Stat), QStringLiteral("y"));
}

TEST_F(PHEntryTest, TypedAndPastedTextLosesItsApostrophesAndNumbersTheirLetters) {
  openEntry();
  enter(QStringLiteral("101"));
  enter(QStringLiteral("TID"));
  box().setText(QString());
  // insert() is a change made in code, which QLineEdit does not report through textEdited. The
  // signal is emitted by hand to run the window's filter.
  box().insert(QStringLiteral("1a2"));
  Q_EMIT box().textEdited(box().text());
  // In the quantity column letters are dropped: "1a2" becomes "12".
  EXPECT_EQ(box().text(), QStringLiteral("12"));
  enter(box().text());
  box().insert(QStringLiteral("o'clock"));
  Q_EMIT box().textEdited(box().text());
  // In the remarks the apostrophe is dropped and the text is upper-cased.
  EXPECT_EQ(box().text(), QStringLiteral("OCLOCK"));
}

TEST_F(PHEntryTest, DeleteAsksThenRemovesAndRenumbers) {
  openEntry(QStringLiteral("900105"));
  for (const char* code : {"101", "103", "112"}) {
    typeRow(QString::fromLatin1(code));
    enter(QString());
    enter(QStringLiteral("N"));
  }
  // Three items, the heading row and the blank last row make 5 rows.
  ASSERT_EQ(grid().Rows(), 5);
  grid().setCurrentCell(4, col::Code);
  // Asking to delete the blank last row is refused with a message.
  expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation);
  window().cmdMedOption[2]->click();
  grid().setCurrentCell(2, col::Code);
  expect(QStringLiteral("Are you sure to delete ZINACEF?"), forms::vbQuestion, forms::vbNo,
         QStringLiteral("Confirmation"));
  // F3 in the box asks the same question as the delete button. Answering No keeps all 5 rows.
  forms::SendKeys(QStringLiteral("{F3}"), &box());
  EXPECT_EQ(grid().Rows(), 5);
  expect(QStringLiteral("Are you sure to delete ZINACEF?"), forms::vbQuestion, forms::vbYes,
         QStringLiteral("Confirmation"));
  window().cmdMedOption[2]->click();
  script().verifyDone();
  ASSERT_EQ(grid().Rows(), 4);
  // Removing ZINACEF moves HEMOSTAN up to row 2, renumbers column 0 as 1 to 3, leaves RowCounter
  // at 3 and hides the box.
  EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("000112"));
  for (int r = 1; r < 4; ++r) EXPECT_EQ(grid().TextMatrix(r, 0), QString::number(r));
  EXPECT_EQ(entry().RowCounter, 3);
  EXPECT_FALSE(box().isVisible());
}

// Renames a table of the embedded server under the window's feet (a server that fails).
void renameTable(ado::Connection& conn, const char* from, const char* to) {
  // Only the embedded backend exposes a SQLite handle, and the assertion stops the test on any
  // other.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn.backend());
  ASSERT_NE(backend, nullptr);
  // The embedded tables carry the database name and a dot within the table name, so the whole name
  // is quoted.
  const QByteArray sql = QByteArray("ALTER TABLE \"") + from + "\" RENAME TO \"" + to + "\"";
  ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST_F(PHEntryTest, AServerErrorWhileACellIsEnteredIsShownAndTheRowsStay) {
  setHospital(QStringLiteral("HighAlert"), 1);
  openEntry(QStringLiteral("900105"));
  typeRow(QStringLiteral("101"));
  enter(QString());
  enter(QStringLiteral("N"));
  // With HighAlert on, the look-up of 113's tags now fails on the missing table.
  renameTable(*conn, "INVENTORY.tbInvItemTag", "INVENTORY.tbInvItemTagGone");
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, forms::vbOK);
  enter(QStringLiteral("113"));
  script().verifyDone();
  // The error is shown, but row 1 is untouched and 113 still fills row 2.
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("000101"));
  EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("000113"));
  EXPECT_EQ(grid().Row(), 2);
}

TEST_F(PHEntryTest, AMedicineListThatCannotBeRefreshedRefusesTheItem) {
  startLog();
  setNursing(QStringLiteral("ValidateUnusedMedClearance"), 1);
  openEntry(QStringLiteral("900105"));
  // The medicine list refresh that runs when a code is entered now fails.
  renameTable(*conn, "STATION.tbNursePatientMedicines", "STATION.tbNursePatientMedicinesGone");
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, forms::vbOK);
  enter(QStringLiteral("101"));
  script().verifyDone();
  // The failed refresh refuses the item: row 1 stays empty. The log still shows the refresh
  // procedure called for 900105.
  EXPECT_EQ(row(1), QStringList(9, QString()));
  EXPECT_TRUE(statements().contains(
      QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines '900105';")));
}

TEST_F(PHEntryTest, AWindowOpenedAgainStartsEmpty) {
  openEntry();
  typeRow(QStringLiteral("101"));
  // Unloading discards the typed row, so the next openEntry must build everything again.
  forms::Form<frmPHEntry>::unload();
  openEntry();
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_EQ(row(1), QStringList(9, QString()));
  // The counter is reset along with the grid, back to one blank row with the box on its code cell.
  EXPECT_EQ(entry().RowCounter, 1);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
}

}  // namespace
}  // namespace phentry_test

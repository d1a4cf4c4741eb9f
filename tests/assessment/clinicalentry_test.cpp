// The clinical assessment's entry grid as the nurse types into it: the
// department, the arrows, quantities of oxygen, laboratory and other lines,
// Stat/Holiday, prices and amounts, the move, and the rules behind them.

#include <QTest>

#include "clinical_fixture.h"
#include "components/picklist.h"

namespace clinicalentry_test {
namespace {

using clinicaltest::ClinicalTest;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;
namespace ccol = assessment::clinical_col;

// Titles and questions that the scripted message expectations compare against exactly, so each
// must match the window's wording character for character.
const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kStat = QStringLiteral("Is it Stat/Holiday?");
const QString kPSI = QStringLiteral("Is this a PSI Oxygen?");

// --- The rules ----------------------------------------------------------------------------------

TEST(ClinicalRules, StatAmountsThroughTheirDecimalText) {
  struct Case {
    double quantity, price;
    const char* amount;
  };
  // Each Stat amount is quantity times price times 1.3, written as decimal text with no rounding
  // to the cent: 2 × 100 = 200 gives 260, and 3 × 33.33 = 99.99 gives 129.987. A zero quantity or
  // price gives 0.
  const Case cases[] = {{2, 100, "260"}, {3, 33.33, "129.987"}, {1, 0, "0"}, {0, 100, "0"}, {5, 12.5, "81.25"}};
  for (const Case& c : cases)
    EXPECT_EQ(assessment::StatAmount(c.quantity, c.price), QLatin1String(c.amount)) << c.quantity << " x " << c.price;
  // The surcharge applied to an amount already made: 25 × 1.3 = 32.5 and 80 × 1.3 = 104.
  EXPECT_EQ(assessment::StatOnAmount(25), QStringLiteral("32.5"));
  EXPECT_EQ(assessment::StatOnAmount(80), QStringLiteral("104"));
}

TEST(ClinicalRules, OxygenByReadingPer100PSI) {
  struct Case {
    int consumed;
    const char* price;
    const char* quantity;
    const char* amount;
  };
  // Above 100 PSI the amount is consumed / 100 × price, so 250 at 80 gives 200. At 100 or below it
  // is one price, as written: 50 and 100 give 80, and 99 at "80.50" keeps "80.50". An empty price
  // reads 0. The quantity text carries a leading space, and a reading of 0 leaves it empty.
  const Case cases[] = {{250, "80", " 250", "200"}, {50, "80", " 50", "80"},       {0, "80", "", "80"},
                        {100, "80", " 100", "80"},  {99, "80.50", " 99", "80.50"}, {150, "", " 150", "0"}};
  for (const Case& c : cases) {
    const assessment::OxygenReading r = assessment::OxygenByReading(c.consumed, QLatin1String(c.price));
    EXPECT_EQ(r.quantity, QLatin1String(c.quantity)) << c.consumed;
    EXPECT_EQ(r.amount, QLatin1String(c.amount)) << c.consumed;
  }
}

TEST(ClinicalRules, TheAmountNeverBelowQuantityTimesPriceToTheCent) {
  using E = assessment::AmountEntry;
  struct Case {
    const char* typed;
    const char* quantity;
    const char* price;
    E::Outcome outcome;
    const char* amount;
    const char* newPrice;  // nullptr: the price stays
  };
  // The minimum is quantity × price compared to the cent. 99.999 rounds to 100 and passes, while
  // 99.99 falls short and the amount reverts to 100. When the price is 0 or empty, the price is
  // rederived as amount / quantity (50 / 2 = 25), but only when there is a quantity.
  const Case cases[] = {
      {"99.999", "1", "100", E::Accepted, "99.999", nullptr},  // to the cent it reads 100
      {"99.99", "1", "100", E::BelowMinimum, "100", nullptr},
      {"150", "2", "75", E::Accepted, "150", nullptr},
      {"50", "2", "0", E::Accepted, "50", "25"},
      {"50", "2", "", E::Accepted, "50", "25"},
      {"50", "", "", E::Accepted, "50", nullptr},  // no quantity: nothing divides by it
      {"0", "1", "100", E::NotPositive, "", nullptr},
      {"", "1", "100", E::NotPositive, "", nullptr},
      {"-5", "1", "0", E::NotPositive, "", nullptr},
      // Past what the money column holds, as the cell would write it, or
      // what the paper prints: past the most.
      {"1E20", "1", "100", E::PastMost, "", nullptr},
      {"922337203685478", "1", "100", E::PastMost, "", nullptr},
      {"100000000", "1", "100", E::PastMost, "", nullptr},
      {"99999999.99", "1", "100", E::Accepted, "99999999.99", nullptr},
  };
  // A refused amount leaves the amount empty. The price field is present only where the case names
  // a new price.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const E e = assessment::EnterAmount(QLatin1String(c.typed), QLatin1String(c.quantity), QLatin1String(c.price));
    EXPECT_EQ(e.outcome, c.outcome);
    EXPECT_EQ(e.amount, QLatin1String(c.amount));
    EXPECT_EQ(e.price.has_value(), c.newPrice != nullptr);
    if (c.newPrice && e.price) EXPECT_EQ(*e.price, QLatin1String(c.newPrice));
  }
}

// Any text that is not wholly a number, including empty text and "12kg", reads 0. A leading space
// is accepted.
TEST(ClinicalRules, StrictNumbersReadZeroWhenTheCellHoldsNone) {
  EXPECT_EQ(assessment::StrictNumber(QStringLiteral(" 250")), 250);
  EXPECT_EQ(assessment::StrictNumber(QStringLiteral("12.5")), 12.5);
  EXPECT_EQ(assessment::StrictNumber(QString()), 0);
  EXPECT_EQ(assessment::StrictNumber(QStringLiteral("12kg")), 0);
}

TEST(ClinicalRules, RateLettersAndCatalogues) {
  // The admission 300001B reads A whatever class is passed. Other admissions take the room class
  // letter, and an empty class gives an empty letter.
  EXPECT_EQ(assessment::RateLetter(QStringLiteral("300001B"), QStringLiteral("C")), QStringLiteral("A"));
  EXPECT_EQ(assessment::RateLetter(QStringLiteral("900101"), QStringLiteral("C")), QStringLiteral("C"));
  EXPECT_EQ(assessment::RateLetter(QStringLiteral("900101"), QString()), QString());
  struct Case {
    const char* dept;
    assessment::ClinicalCatalogue::Source source;
    int kind;
    const char* duplicate;
  };
  using C = assessment::ClinicalCatalogue;
  // Every exam department maps to its own search kind and shares one duplicate message. Pharmacy's
  // message ends in "!" where supply's ends in ".". AU and OX have no catalogue and no message.
  const Case cases[] = {
      {"LB", C::Exam, codesearch::LabExams, "Can't charge the same exam."},
      {"XR", C::Exam, codesearch::XrayExams, "Can't charge the same exam."},
      {"US", C::Exam, codesearch::UltrasoundExams, "Can't charge the same exam."},
      {"CT", C::Exam, codesearch::CTExams, "Can't charge the same exam."},
      {"HS", C::Exam, codesearch::HSExams, "Can't charge the same exam."},
      {"NU", C::Exam, codesearch::NuclearExams, "Can't charge the same exam."},
      {"PT", C::Exam, codesearch::PTExams, "Can't charge the same exam."},
      {"PA", C::Exam, codesearch::RTSExams, "Can't charge the same exam."},
      {"PH", C::Pharmacy, 0, "Can't charge the same item!"},
      {"CS", C::Supply, 0, "Can't charge the same item."},
      {"AU", C::None, 0, ""},
      {"OX", C::None, 0, ""},
  };
  for (const Case& c : cases) {
    const C found = assessment::CatalogueOf(QLatin1String(c.dept));
    EXPECT_EQ(found.source, c.source) << c.dept;
    EXPECT_EQ(found.kind, c.kind) << c.dept;
    EXPECT_EQ(found.duplicateMessage, QLatin1String(c.duplicate)) << c.dept;
  }
}

TEST(ClinicalRules, RemarksKeepNoApostropheAndNoLineBreak) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Remarks are trimmed and apostrophes become backticks. Each CR and each LF becomes one space,
  // so CR LF leaves two spaces. Blank-only text becomes empty.
  const Case cases[] = {{"  patient's fasting  ", "patient`s fasting"},
                        {"NPO\r\nsince 6", "NPO  since 6"},
                        {"one\ntwo\rthree", "one two three"},
                        {"   ", ""}};
  for (const Case& c : cases) EXPECT_EQ(assessment::ClinicalRemarksText(QLatin1String(c.typed)), QLatin1String(c.kept));
}

// --- Department --------------------------------------------------------------------------------

TEST_F(ClinicalTest, TheDepartmentMustBeListedAndAChangeAsksBeforeTheLineGoes) {
  // Opening the window puts the box on row 1's department column.
  openClinical();
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
  expect(QStringLiteral("Department code does not exist. Please refer to the list of department codes."),
         QStringLiteral("Notification!"), vbInformation);
  // An unknown code leaves the cell empty and keeps the box on the department.
  enter(QStringLiteral("ZZ"));
  EXPECT_EQ(cell(1, col::Dept), QString());
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));

  // A valid department moves the box to the code column and shows the code prompt in the message
  // label.
  enter(QStringLiteral("LB"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  EXPECT_EQ(window().lblMessage->text(),
            QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key."));
  // The remarks handler is registered before the exam is entered, because picking the exam opens
  // the remarks dialog. The dialog's text then lands in the Remarks column.
  remarksOk(QStringLiteral("FASTING"));
  enter(QStringLiteral("CBC"));
  ASSERT_EQ(cell(1, col::Description), QStringLiteral("COMPLETE BLOOD COUNT"));
  ASSERT_EQ(cell(1, ccol::Remarks), QStringLiteral("FASTING"));

  // The same department again asks nothing and keeps the line.
  go(1, col::Dept);
  enter(QStringLiteral("LB"));
  EXPECT_EQ(cell(1, col::Code), QStringLiteral("CBC"));

  // The confirmation names the description of the line that a different department would clear.
  const QString question =
      QStringLiteral("This will remove COMPLETE BLOOD COUNT.\r\n\r\nAre you sure you want to continue?");
  go(1, col::Dept);
  // Answering No restores the old department in both the cell and the box, and keeps the box on
  // the department column.
  expect(question, kConfirmation, vbQuestion, vbNo);
  enter(QStringLiteral("XR"));
  EXPECT_EQ(cell(1, col::Dept), QStringLiteral("LB"));
  EXPECT_EQ(cell(1, col::Code), QStringLiteral("CBC"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept))) << "No keeps her on the department";
  EXPECT_EQ(box().text(), QStringLiteral("LB"));

  go(1, col::Dept);
  // Answering Yes clears every column of the line through column 16 except the new department,
  // then moves to the code column.
  expect(question, kConfirmation, vbQuestion, vbYes);
  enter(QStringLiteral("XR"));
  EXPECT_EQ(cells(1, col::Dept, 16), (QStringList{"XR", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
}

// --- The arrows ---------------------------------------------------------------------------------

TEST_F(ClinicalTest, UpAndDownRefuseALineTheColumnCannotBeEnteredOn) {
  struct Case {
    bool editAmount;
    int column;
    const char* targetDept;
    const char* targetDescription;
    bool moves;
  };
  // Down is refused when the target row's cell in the current column cannot be entered. The code
  // column needs a department there. The quantity column needs a description. The price column
  // needs editable amounts or an MD (doctor's) line. The department column is always enterable.
  const Case cases[] = {
      {false, col::Code, "LB", "", true},          {false, col::Code, "", "", false},
      {false, col::Quantity, "LB", "", false},     {false, col::Quantity, "LB", "CBC", true},
      {false, col::UnitPrice, "LB", "CBC", false}, {false, col::UnitPrice, "MD", "DOC", true},
      {true, col::UnitPrice, "LB", "CBC", true},   {false, col::Dept, "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " to " << c.targetDept << "/" << c.targetDescription
                                    << (c.editAmount ? " editable" : ""));
    showAmounts(true, c.editAmount);
    openClinical();
    // Row 1 is a complete MD line, so it is enterable in every column the cases start from.
    fill(1, QStringLiteral("MD"), QStringLiteral("D0001"), QStringLiteral("1"), QStringLiteral("500"));
    // Row 2 holds only the department and description under test.
    entry().AddRow(1);
    entry().SetCell(2, col::Dept, QLatin1String(c.targetDept));
    entry().SetCell(2, col::Description, QLatin1String(c.targetDescription));
    go(1, c.column);
    press(Qt::Key_Down);
    EXPECT_EQ(grid().Row(), c.moves ? 2 : 1);
    // And back up under the same rule, from row 2 to row 1 (always enterable).
    if (c.moves) {
      press(Qt::Key_Up);
      EXPECT_EQ(grid().Row(), 1);
    }
  }
  // Up on row 1 and Down on the last row stay.
  openClinical();
  press(Qt::Key_Up);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
  press(Qt::Key_Down);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
}

// --- Quantities ----------------------------------------------------------------------------------

// She types key by key. On an oxygen line answered No any quantity goes,
// but "1/2" is no number the save writes: it is refused in the cell's words
// for 0. 99,999,999 is more than the assessment slip prints: the cell says
// the most it takes. A price whose amount is past what the slip prints is
// told the most price the line takes. The line keeps what it held.
TEST_F(ClinicalTest, ANumberTheSaveCannotWriteIsRefusedAtTheCell) {
  // Editable amounts are switched on here so the price column can be entered.
  showAmounts(true, true);
  openClinical();
  // The text is sent key by key through the box and then Return, rather than set all at once as
  // enter() does.
  auto keys = [this](const char* typed) {
    QTest::keyClicks(&box(), QString::fromLatin1(typed));
    QTest::keyClick(&box(), Qt::Key_Return);
  };
  fill(1, QStringLiteral("OX"), QStringLiteral("OX03"), QStringLiteral("1"), QStringLiteral("80"));
  go(1, col::Quantity);
  // Answering No to the PSI question lets the quantity be typed. "1/2" is then refused with the
  // zero-quantity wording.
  expect(kPSI, kConfirmation, vbQuestion, vbNo);
  expect(QStringLiteral("Quantity should be greater than zero(0)!"), kNotification, vbInformation);
  keys("1/2");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cells(1, col::Quantity, col::Amount), (QStringList{"1", "80", "80"}));

  fill(2, QStringLiteral("RR"), QStringLiteral("RR03"), QStringLiteral("1"), QStringLiteral("250"));
  go(2, col::Quantity);
  // This line's quantity bound is 99999, so 99999999 is refused before anything is written.
  expect(QStringLiteral("Quantity should be > 0 and <= 99999!"), kNotification, vbInformation);
  keys("99999999");
  EXPECT_TRUE(script().verifyDone());
  go(2, col::UnitPrice);
  // The price bound is the most amount divided by the quantity. With quantity 1 that is
  // 99999999.99, which 400000000 exceeds.
  expect(QStringLiteral("Unit Price should be > 0 and <= 99999999.99!"), kNotification, vbInformation);
  keys("400000000");  // an amount of 400,000,000.00
  EXPECT_TRUE(script().verifyDone());
  // After the refusals the line is unchanged, and the box is back on the price showing the old
  // 250.
  EXPECT_EQ(cells(2, col::Quantity, col::Amount), (QStringList{"1", "250", "250"}));
  EXPECT_EQ(at(), std::make_pair(2, int(col::UnitPrice)));
  EXPECT_EQ(box().text(), QStringLiteral("250"));
  // A line of 1,000 takes at most 99,999.99 a unit; a price of 0 keeps its own words.
  go(2, col::Quantity);
  // With quantity 1000 the price bound becomes 99999999.99 / 1000 = 99999.99, so 100001 is
  // refused.
  keys("1000");
  go(2, col::UnitPrice);
  expect(QStringLiteral("Unit Price should be > 0 and <= 99999.99!"), kNotification, vbInformation);
  keys("100001");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cells(2, col::Quantity, col::Amount), (QStringList{"1000", "250", "250000"}));
  // A zero price uses the quantity-worded zero message, not the bound message.
  expect(QStringLiteral("Quantity should be greater than zero(0)."), kNotification, vbInformation);
  keys("0");
  EXPECT_TRUE(script().verifyDone());
  keys("99999.99");
  // The accepted price gives 1000 × 99999.99 = 99999990.
  EXPECT_EQ(cells(2, col::Quantity, col::Amount), (QStringList{"1000", "99999.99", "99999990"}));
}

TEST_F(ClinicalTest, OxygenQuantitiesByReadingOrAsTyped) {
  struct Case {
    const char* name;
    int answer;    // to "Is this a PSI Oxygen?"
    int consumed;  // -1: the reading is closed without one
    int stat;      // 0: IsStat off; else the answer
    const char* quantity;
    const char* amount;
    const char* flag;
    bool complete;
  };
  // Typed quantities give 3 × 80 = 240, or 312 with Stat. A reading of 250 gives 200, or 260 with
  // Stat. A closed reading leaves the quantity empty and the amount at one price (80, or 104 with
  // Stat); its flag is 0 and the line is incomplete.
  const Case cases[] = {
      {"typed", vbNo, 0, 0, "3", "240", "0", true},
      {"typed, stat", vbNo, 0, vbYes, "3", "312", "0", true},
      {"reading above 100", vbYes, 250, 0, " 250", "200", "1", true},
      {"reading below 100", vbYes, 50, 0, " 50", "80", "1", true},
      {"reading, stat", vbYes, 250, vbYes, " 250", "260", "1", true},
      {"reading, no stat", vbYes, 250, vbNo, " 250", "200", "1", true},
      {"cancelled", vbYes, -1, 0, "", "80", "0", false},
      {"cancelled, stat", vbYes, -1, vbYes, "", "104", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The isstat setting decides whether the Stat/Holiday question is asked at all.
    setHospital(QStringLiteral("isstat"), c.stat ? 1 : 0);
    openClinical();
    fill(1, QStringLiteral("OX"), QStringLiteral("OX03"), QString(), QStringLiteral("80"));
    go(1, col::Quantity);
    script().expectMessage(kPSI, kConfirmation, vbQuestion, c.answer);
    if (c.answer == vbYes) {
      script().onModal(QStringLiteral("frmPSIReading"), [&c, this](QWidget& w) {
        auto& psi = static_cast<frmPSIReading&>(w);
        EXPECT_EQ(psi.Code, QStringLiteral("OX03"));
        EXPECT_EQ(psi.SelectedRow, 1);
        // The flag is already 1 while the reading dialog is open, before any reading is taken.
        EXPECT_EQ(cell(1, col::Flag), QStringLiteral("1"));
        if (c.consumed < 0) {
          psi.lblExit_Click(0);  // Close: no reading
        } else {
          // The consumed reading is handed to the dialog through the global before its accept
          // action runs.
          modGlobals::PSIConsumed = qint16(c.consumed);
          psi.imgLegend_Click();
        }
      });
    }
    // The Stat question comes after the PSI question and its dialog, so it is queued second.
    if (c.stat) script().expectMessage(kStat, kConfirmation, vbQuestion, c.stat);
    // When the reading is taken, the typed 3 is ignored.
    enter(QStringLiteral("3"));
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(cell(1, col::Quantity), QLatin1String(c.quantity));
    EXPECT_EQ(cell(1, col::Amount), QLatin1String(c.amount));
    EXPECT_EQ(cell(1, col::Flag), QLatin1String(c.flag));
    EXPECT_EQ(entry().CompleteRow(1), c.complete);

    // Enter in the price or the amount of an oxygen line keeps what the reading made.
    const QString amount = cell(1, col::Amount);
    // Both steps report success yet leave the oxygen line's price and its reading-made amount
    // unchanged.
    EXPECT_TRUE(window().Steps().UnitPriceStep(1, QStringLiteral("999")));
    EXPECT_TRUE(window().Steps().AmountStep(1, QStringLiteral("999")));
    EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("80"));
    EXPECT_EQ(cell(1, col::Amount), amount);
  }
}

TEST_F(ClinicalTest, AnOxygenReadingTakenInItsDialogStaysWithTheLine) {
  openClinical();
  fill(1, QStringLiteral("OX"), QStringLiteral("OX01"), QString(), QStringLiteral("80"));
  go(1, col::Quantity);
  script().expectMessage(kPSI, kConfirmation, vbQuestion, vbYes);
  // The tank is entered with Enter first. The readings 1000 to 750 make a consumption of 250.
  script().onModal(QStringLiteral("frmPSIReading"), [](QWidget& w) {
    auto& psi = static_cast<frmPSIReading&>(w);
    psi.txtTank->setText(QStringLiteral("1004"));
    forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
    psi.txtInitialReading->setText(QStringLiteral("1000"));
    psi.txtLastReading->setText(QStringLiteral("750"));
    psi.lblExit_Click(1);
  });
  enter(QStringLiteral("1"));
  // The Flag through Tank columns hold the flag, the initial reading, the last reading and the
  // tank.
  EXPECT_EQ(cells(1, col::Quantity, col::Amount), (QStringList{" 250", "80", "200"}));
  EXPECT_EQ(cells(1, col::Flag, col::Tank), (QStringList{"1", "1000", "750", "1004"}));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
}

TEST_F(ClinicalTest, LaboratoryQuantitiesWithinTheExamsMostAndWhole) {
  // Logging is started so that the statements sent can be checked at the end.
  startLog();
  struct Case {
    const char* exam;  // CBC: one only; CBG: up to 6
    const char* typed;
    const char* message;  // nullptr: accepted
  };
  // The bound message carries two spaces before the exam's most quantity. A fraction is refused
  // before the bound is checked.
  const Case cases[] = {
      {"CBC", "1", nullptr},
      {"CBC", "2", "Quantity should be > 0 and <=  1!"},
      {"CBC", "0", "Quantity should be > 0 and <=  1!"},
      {"CBG", "6", nullptr},
      {"CBG", "7", "Quantity should be > 0 and <=  6!"},
      {"CBG", "2.5", "You are only allowed to enter whole number for quantity."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exam << " " << c.typed);
    openClinical();
    fill(1, QStringLiteral("LB"), QLatin1String(c.exam), QStringLiteral("1"), QStringLiteral("100"));
    go(1, col::Quantity);
    if (c.message) expect(QLatin1String(c.message), kNotification, vbInformation);
    enter(QLatin1String(c.typed));
    // On refusal, both the box and the cell keep the earlier 1.
    if (c.message) {
      EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << "the box back on the quantity";
      EXPECT_EQ(box().text(), QStringLiteral("1"));
      EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
    } else {
      EXPECT_EQ(cell(1, col::Quantity), QLatin1String(c.typed));
      EXPECT_EQ(cell(1, col::Amount), charges::NumberText(100 * forms::Val(QLatin1String(c.typed))));
      // With the fixture's fixed prices, an accepted quantity wraps straight to the next row.
      EXPECT_EQ(at(), std::make_pair(2, int(col::Dept))) << "the quantity is the line's last column";
    }
  }
  // At least one statement sent while logging names CBG.
  EXPECT_TRUE(sent(QStringLiteral("CBG")));
}

TEST_F(ClinicalTest, OtherQuantitiesAreWholeAboveZeroAndWithinTheLinesOwnStock) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // An empty quantity reads as zero and gets the same message.
  const Case cases[] = {{"0", "Quantity should be greater than zero(0)!"},
                        {"", "Quantity should be greater than zero(0)!"},
                        {"2.5", "You are only allowed to enter whole number for quantity."}};
  for (const Case& c : cases) {
    openClinical();
    fill(1, QStringLiteral("AU"), QStringLiteral("AU91"), QStringLiteral("1"), QStringLiteral("500"));
    go(1, col::Quantity);
    expect(QLatin1String(c.message), kNotification, vbInformation);
    enter(QLatin1String(c.typed));
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << c.typed;
    EXPECT_EQ(box().text(), QStringLiteral("1")) << c.typed;
    EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  }

  // Stock: the first line's own item bounds its quantity after another item was looked up.
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  // Item 000101 at location 20 has only 5 on hand.
  exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = 5 WHERE ItemID = '000101' AND LocationID = '20'"));
  openClinical();
  enter(QStringLiteral("PH"));
  // Codes 101 and then 104 are looked up, so the component last holds 104. The stock check for row
  // 1 must still use row 1's own item.
  enter(QStringLiteral("101"));
  enter(QStringLiteral("2"));
  ASSERT_EQ(at(), std::make_pair(2, int(col::Dept)));
  enter(QStringLiteral("PH"));
  enter(QStringLiteral("104"));  // a medicine with plenty in stock is now the component's item
  go(1, col::Quantity);
  expect(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 5"), kNotification,
         vbInformation);
  // Too much stock clears the cell and the box, unlike the other refusals, which keep the old
  // value.
  enter(QStringLiteral("6"));
  EXPECT_EQ(cell(1, col::Quantity), QString());
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(box().text(), QString());
  enter(QStringLiteral("5"));
  // 5 units of row 1's item give 32.5.
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("32.5"));

  // Without AllowZeroOnHand no stock is asked.
  setHospital(QStringLiteral("AllowZeroOnHand"), 0);
  go(1, col::Quantity);
  enter(QStringLiteral("60"));
  // With AllowZeroOnHand off, a quantity beyond the 5 on hand passes.
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("60"));
}

TEST_F(ClinicalTest, StatHolidayBelongsToItsLine) {
  setHospital(QStringLiteral("isstat"), 1);
  showAmounts(true, true);
  openClinical();
  fill(1, QStringLiteral("AU"), QStringLiteral("AU91"), QStringLiteral("1"), QStringLiteral("100"));
  entry().AddRow(1);
  fill(2, QStringLiteral("AU"), QStringLiteral("PTA"), QStringLiteral("1"), QStringLiteral("33.33"));
  go(1, col::Quantity);
  script().expectMessage(kStat, kConfirmation, vbQuestion, vbYes);
  enter(QStringLiteral("2"));
  // Answering Yes on 2 × 100 gives 260. The price cell keeps 100, the line's Stat column reads Y,
  // and the global StatHoliday is Y.
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("260"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("100"));
  EXPECT_EQ(cell(1, ccol::Stat), QStringLiteral("Y"));
  EXPECT_EQ(modGlobals::StatHoliday, QStringLiteral("Y"));

  go(2, col::Quantity);
  script().expectMessage(kStat, kConfirmation, vbQuestion, vbNo);
  enter(QStringLiteral("3"));
  // Answering No on row 2 gives the plain 3 × 33.33 = 99.99.
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("99.99"));

  // A price typed on the Stat line is kept and its amount stays 130 %; the other line's is its own.
  go(1, col::UnitPrice);
  enter(QStringLiteral("50"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("50"));
  // A new price on the Stat line is kept unchanged, and the amount is recomputed at 130 %: 2 × 50
  // × 1.3 = 130.
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("130"));
  go(2, col::UnitPrice);
  enter(QStringLiteral("40"));
  // Row 2 stays non-Stat: 3 × 40 = 120.
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("120"));

  // Yes on 3 at 33.33.
  entry().SetCell(2, col::UnitPrice, QStringLiteral("33.33"));
  go(2, col::Quantity);
  script().expectMessage(kStat, kConfirmation, vbQuestion, vbYes);
  enter(QStringLiteral("3"));
  // Stat is asked again on each quantity entry, so row 2 can become Stat later: 99.99 × 1.3 =
  // 129.987.
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("129.987"));
  EXPECT_EQ(cell(2, ccol::Stat), QStringLiteral("Y"));
}

// --- Unit price and amount -------------------------------------------------------------------------

TEST_F(ClinicalTest, UnitPriceAndAmountColumns) {
  showAmounts(true, true);
  openClinical();
  fill(1, QStringLiteral("AU"), QStringLiteral("AU91"), QStringLiteral("2"), QStringLiteral("500"));
  go(1, col::UnitPrice);
  ASSERT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  // A zero price is refused with the quantity-worded message, and the price stays 500.
  expect(QStringLiteral("Quantity should be greater than zero(0)."), kNotification, vbInformation);
  enter(QStringLiteral("0"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("500"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  enter(QStringLiteral("450"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("450"));
  // 2 × 450 = 900. With editable amounts the price is the last column entered, so the box wraps to
  // the next row.
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("900"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept))) << "the unit price is the line's last column";

  // The amount column (never under the box by itself): Enter there through its step.
  assessment::ClinicalEntry& steps = window().Steps();
  expect(QStringLiteral("Amount should be greater than zero(0)!"), kNotification, vbInformation);
  // The amount step returns false on every refusal.
  EXPECT_FALSE(steps.AmountStep(1, QStringLiteral("0")));
  // Past what the slip prints: told the most amount; the line keeps its amount.
  expect(QStringLiteral("Amount should be > 0 and <= 99999999.99!"), kNotification, vbInformation);
  EXPECT_FALSE(steps.AmountStep(1, QStringLiteral("150000000")));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("900"));
  EXPECT_TRUE(script().verifyDone());
  expect(QStringLiteral("Total amount should be greater than or equal to QTY * Unit Price!"), kNotification,
         vbInformation);
  // 899.99 is a cent below 2 × 450. Both the cell and the box show 900 again.
  EXPECT_FALSE(steps.AmountStep(1, QStringLiteral("899.99")));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("900"));
  EXPECT_EQ(box().text(), QStringLiteral("900"));
  // A larger amount is accepted without touching the price.
  EXPECT_TRUE(steps.AmountStep(1, QStringLiteral("1000")));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("1000"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("450"));
  entry().SetCell(1, col::UnitPrice, QStringLiteral("0"));
  // With the price at 0, the price is rederived from the amount: 50 / 2 = 25.
  EXPECT_TRUE(steps.AmountStep(1, QStringLiteral("50")));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("25"));
}

// --- The move ----------------------------------------------------------------------------------------

TEST_F(ClinicalTest, TheMoveByDepartmentAndSettingAndTheCapOnLines) {
  // Fixed prices wrap after the quantity. Editable amounts go on to the price first.
  for (bool editable : {false, true}) {
    SCOPED_TRACE(editable ? "IsAllowEditAmount" : "fixed prices");
    showAmounts(true, editable);
    openClinical();
    fill(1, QStringLiteral("AU"), QStringLiteral("AU91"), QStringLiteral("1"), QStringLiteral("500"));
    go(1, col::Quantity);
    enter(QStringLiteral("2"));
    if (editable) {
      EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
      enter(QStringLiteral("500"));
    }
    EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
    // The new row's number cell is written with a leading space.
    EXPECT_EQ(cell(2, col::Number), QStringLiteral(" 2"));
  }
  // A doctor's line goes on to its fee whatever the setting, and wraps after it.
  showAmounts(true, false);
  openClinical();
  // An MD line goes to its fee after the quantity even with fixed prices, and its amount follows
  // the typed fee.
  fill(1, QStringLiteral("MD"), QStringLiteral("D0001"), QStringLiteral("1"), QStringLiteral("0"));
  go(1, col::Quantity);
  enter(QStringLiteral("1"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  enter(QStringLiteral("1500"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("1500"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));

  // AssessmentMaxItems 3: the third complete line adds no fourth.
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AssessmentMaxItems = 3"));
  openClinical();
  // Each completed line normally adds a row. With AssessmentMaxItems at 3, the grid stops at the
  // header row plus three lines.
  for (int r = 1; r <= 3; ++r) {
    fill(r, QStringLiteral("AU"), QStringLiteral("AU9%1").arg(r), QStringLiteral("1"), QStringLiteral("500"));
    go(r, col::Quantity);
    enter(QStringLiteral("1"));
  }
  EXPECT_EQ(grid().Rows(), 4);
}

}  // namespace
}  // namespace clinicalentry_test

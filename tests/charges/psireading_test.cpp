// The oxygen reading dialog: the tank look-up for both kinds of client, the
// checks of Enter in the readings and of Save, what Save, Close and the exit
// picture leave in the row and in PSIConsumed, and the keys it takes.

#include <QLabel>
#include <QLineEdit>

#include "chargeentry/frmPSIReading.h"
#include "charges_fixture.h"

namespace psireading_test {
namespace {

using forms::vbCritical;
using forms::vbInformation;
namespace col = charges::col;

// The caption every message box of this dialog carries in these tests.
const QString kNotification = QStringLiteral("Notification");

// Each test drives the single dialog against one data row of a small grid, so anything the dialog
// writes, or leaves alone, can be read straight back from row 2 and from PSIConsumed.
class PSIReadingTest : public chargetest::ChargeTest {
 protected:
  // Row 1 is the fixed row and row 2 the one the dialog edits. Flag through Tank hold "keep" and
  // Flag then holds "1", so a write of any of these cells shows as a changed value.
  void SetUp() override {
    ChargeTest::SetUp();
    grid_ = new controls::FlexGrid;
    grid_->setCols(16);
    grid_->setRows(3);
    grid_->setFixedRows(1);
    // The Flag cell is filled here too and then overwritten by the next line, so this order has to
    // stay.
    for (int c = col::Flag; c <= col::Tank; ++c) grid_->setTextMatrix(2, c, QStringLiteral("keep"));
    grid_->setTextMatrix(2, col::Flag, QStringLiteral("1"));
    // The tests expect 77 back wherever the dialog must leave the consumption alone, and a
    // different number wherever it writes one.
    modGlobals::PSIConsumed = 77;
    // SEGH is the client for every test that does not set its own; the look-up cases switch
    // between SEGH and KDL.
    modGlobals::ClientName = QStringLiteral("SEGH");
  }
  // The dialog holds a plain pointer to grid_, so it is unloaded and flushed before the grid is
  // deleted.
  void TearDown() override {
    forms::Form<frmPSIReading>::unload();
    forms::FlushUnloaded();
    delete grid_;
    ChargeTest::TearDown();
  }
  // instance() returns the same form on every call, so the fields are set again before each
  // show(). Code defaults to OX01, and the dialog works on row 2.
  frmPSIReading& dialog(const char* code = "OX01") {
    frmPSIReading& psi = forms::Form<frmPSIReading>::instance();
    psi.Code = QString::fromLatin1(code);
    psi.Description = QStringLiteral("OXYGEN");
    psi.Grid = grid_;
    psi.SelectedRow = 2;
    psi.show();
    return psi;
  }
  // The text is set whole, and only the Enter key goes through the form's key handling, so the
  // box's check of Enter runs once per call.
  void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    forms::SendKeys(QStringLiteral("{ENTER}"), box);
  }
  // The cells Flag through Tank of row 2, in column order: flag, initial reading, last reading,
  // tank, as the saved row {"1", "1500", "0", "1004"} shows.
  QStringList row() {
    QStringList cells;
    for (int c = col::Flag; c <= col::Tank; ++c) cells << grid_->TextMatrix(2, c);
    return cells;
  }
  controls::FlexGrid* grid_ = nullptr;
};

// A snapshot of which reading boxes can be typed in and whether the tank box is locked, to compare
// against a case in one step.
struct Opened {
  bool initialOpen, lastOpen, tankLocked;
  const char* initial;
};
// A box counts as open only when it is both enabled and not read-only. `initial` is static so that
// the pointer returned stays valid after the call, but the next call overwrites it.
Opened stateOf(const frmPSIReading& psi) {
  static QByteArray initial;
  initial = psi.txtInitialReading->text().toLatin1();
  return {psi.txtInitialReading->isEnabled() && !psi.txtInitialReading->isReadOnly(),
          psi.txtLastReading->isEnabled() && !psi.txtLastReading->isReadOnly(), psi.txtTank->isReadOnly(),
          initial.constData()};
}

// Under SEGH every tank leaves the tank locked and opens the last reading; a recorded tank also
// fills the initial reading (1500) and keeps it closed. Under KDL a used-up tank or another item's
// tank is refused with a message, and only the used-up tank is cleared.
TEST_F(PSIReadingTest, TheTankLookUpOpensTheReadingsByTheTanksLastState) {
  struct Case {
    const char* client;
    const char* tank;
    const char* message;  // nullptr: none
    bool initialOpen, lastOpen, tankLocked;
    const char* initial;
    const char* tankAfter;
  };
  const Case cases[] = {
      {"SEGH", "1004", nullptr, true, true, true, "", "1004"},       // never read
      {"SEGH", "1001", nullptr, false, true, true, "1500", "1001"},  // continues
      {"SEGH", "1002", nullptr, true, true, true, "", "1002"},       // used up
      {"SEGH", "1003", nullptr, true, true, true, "", "1003"},       // negative difference
      {"SEGH", "2001", nullptr, true, true, true, "", "2001"},       // another item's tank: never read here
      {"KDL", "1001", nullptr, false, true, true, "1500", "1001"},
      {"KDL", "1002", "This Tank # is already consumed. Please enter a new Tank #.", false, false, false, "", ""},
      {"KDL", "2001",
       "This tank number is for OXYGEN, SMALL TANK, PER PSI. Please make sure the right tank is entered and the "
       "corresponding measurement is correct.",
       false, false, false, "", "2001"},
  };
  // The client changes before dialog() shows the form again, so each case starts from a fresh
  // showing under its own client.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client << " tank " << c.tank);
    modGlobals::ClientName = QString::fromLatin1(c.client);
    frmPSIReading& psi = dialog();
    EXPECT_TRUE(psi.txtInitialReading->isReadOnly()) << "each showing starts locked";
    // The message is queued before Enter is sent, because it appears while the tank is being
    // looked up.
    if (c.message) script().expectMessage(QString::fromLatin1(c.message), kNotification, vbInformation, forms::vbOK);
    type(psi.txtTank, QString::fromLatin1(c.tank));
    const Opened o = stateOf(psi);
    EXPECT_EQ(o.initialOpen, c.initialOpen);
    EXPECT_EQ(o.lastOpen, c.lastOpen);
    EXPECT_EQ(o.tankLocked, c.tankLocked);
    EXPECT_EQ(psi.txtInitialReading->text(), QString::fromLatin1(c.initial));
    EXPECT_EQ(psi.txtTank->text(), QString::fromLatin1(c.tankAfter));
    EXPECT_EQ(row(), QStringList({"1", "keep", "keep", "keep"})) << "the look-up writes nothing";
    // Hiding ends this showing, so the next case's dialog() shows the form anew.
    psi.hide();
  }
  // Passes only when every queued message was shown.
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(PSIReadingTest, AnEmptyTankIsAskedForAndAFailingLookUpIsReported) {
  frmPSIReading& psi = dialog();
  script().expectMessage(QStringLiteral("Please enter Tank #."), kNotification, vbInformation, forms::vbOK);
  // Enter on an empty tank asks for one and leaves the readings locked.
  type(psi.txtTank, QString());
  EXPECT_TRUE(psi.txtInitialReading->isReadOnly());

  // Once the table is gone the look-up fails: the error names the table, the dialog stays open
  // with the readings locked, and neither the row nor PSIConsumed changes.
  exec(QStringLiteral("DROP TABLE INVENTORY..tbCSROxygen"));
  script().expectMessageContaining(QStringLiteral("tbCSROxygen"), QString(), forms::vbOK);
  type(psi.txtTank, QStringLiteral("1001"));
  EXPECT_TRUE(psi.isVisible());
  EXPECT_TRUE(psi.txtInitialReading->isReadOnly());
  EXPECT_EQ(row(), QStringList({"1", "keep", "keep", "keep"}));
  EXPECT_EQ(modGlobals::PSIConsumed, 77);
}

// Enter in a reading box checks it against the other box; after a refusal the box's text is
// selected so the next typing replaces it.
TEST_F(PSIReadingTest, EnterInTheReadingsChecksThemAndShowsTheConsumption) {
  frmPSIReading& psi = dialog();
  type(psi.txtTank, QStringLiteral("1004"));
  script().expectMessage(QStringLiteral("INVALID Initial Reading! It should be > 0"), kNotification, vbCritical,
                         forms::vbOK);
  type(psi.txtInitialReading, QStringLiteral("0"));
  psi.txtLastReading->setText(QStringLiteral("900"));
  script().expectMessage(QStringLiteral("INVALID Initial Reading! It should be > Last Reading"), kNotification,
                         vbCritical, forms::vbOK);
  type(psi.txtInitialReading, QStringLiteral("800"));
  EXPECT_EQ(psi.txtInitialReading->selectedText(), QStringLiteral("800"));
  // Enter in the initial reading refuses only a value below the last reading, so 900 against 900
  // passes here, while Save refuses the same pair.
  type(psi.txtInitialReading, QStringLiteral("900"));  // equal passes here
  script().expectMessage(QStringLiteral("INVALID Last Reading! It should be < Initial Reading"), kNotification,
                         vbCritical, forms::vbOK);
  // Enter in the last reading does refuse the equal value, and the consumed label then stays
  // empty.
  type(psi.txtLastReading, QStringLiteral("900"));
  EXPECT_EQ(psi.lblConsumed->text(), QString());
  psi.txtInitialReading->setText(QStringLiteral("1500.5"));
  // 1500.5 - 1200 is shown as 300.5, not rounded.
  type(psi.txtLastReading, QStringLiteral("1200"));
  EXPECT_EQ(psi.lblConsumed->text(), QStringLiteral("300.5"));
  EXPECT_TRUE(script().verifyDone());
}

// lblExit_Click(1) is Save. Each refusal keeps the dialog open and writes neither the row nor
// PSIConsumed; the tank 1004 opened both readings.
TEST_F(PSIReadingTest, SaveChecksTheTankAndBothReadingsThenWritesTheRow) {
  frmPSIReading& psi = dialog();
  type(psi.txtTank, QStringLiteral("1004"));
  struct Case {
    const char* initial;
    const char* last;
    const char* message;
  };
  // An empty last reading is refused, while "0" is allowed. 40000 - 1 = 39999 goes past the 32,767
  // limit.
  const Case refusals[] = {
      {"0", "0", "INVALID Initial Reading! It should be greater than zero(0)"},
      {"800", "900", "INVALID Initial Reading! It should be greater than the Last Reading"},
      {"800", "", "INVALID Last Reading! It should be greater than zero or equal to zero(0)."},
      {"800", "800", "INVALID Last Reading! It should be less than the Initial Reading"},
      {"40000", "1", "INVALID Last Reading! The consumption may not be more than 32,767 PSI."},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.message);
    psi.txtInitialReading->setText(QString::fromLatin1(c.initial));
    psi.txtLastReading->setText(QString::fromLatin1(c.last));
    script().expectMessage(QString::fromLatin1(c.message), kNotification, vbCritical, forms::vbOK);
    psi.lblExit_Click(1);
    EXPECT_TRUE(psi.isVisible());
    EXPECT_EQ(row(), QStringList({"1", "keep", "keep", "keep"}));
    EXPECT_EQ(modGlobals::PSIConsumed, 77);
  }
  // 1500 - 0 = 1500 is taken: the dialog hides, the row gets flag 1, both readings and the tank,
  // and PSIConsumed becomes 1500.
  psi.txtInitialReading->setText(QStringLiteral("1500"));
  psi.txtLastReading->setText(QStringLiteral("0"));
  psi.lblExit_Click(1);
  EXPECT_FALSE(psi.isVisible());
  EXPECT_EQ(row(), QStringList({"1", "1500", "0", "1004"}));
  EXPECT_EQ(modGlobals::PSIConsumed, 1500);
}

// Tank 1001 fills the initial reading with its recorded 1500, so only the last reading is typed:
// 1500 - 1199.5 = 300.5.
TEST_F(PSIReadingTest, ATankContinuingKeepsItsRecordedNumberAndTheConsumptionRoundsHalfToEven) {
  frmPSIReading& psi = dialog();
  type(psi.txtTank, QStringLiteral("1001"));
  type(psi.txtLastReading, QStringLiteral("1199.5"));
  psi.lblExit_Click(1);
  EXPECT_EQ(row(), QStringList({"1", "1500", "1199.5", "1001"}));
  EXPECT_EQ(modGlobals::PSIConsumed, 300) << "300.5 goes to the even 300";

  // A half goes to the nearest even number (0.5 to 0, 2.5 to 2, 301.5 to 302); other fractions
  // round as usual, so 2.6 goes to 3.
  const std::pair<double, double> cases[] = {{300.5, 300}, {301.5, 302}, {0.5, 0}, {2.5, 2}, {2.6, 3}, {7, 7}};
  for (const auto& [consumed, rounded] : cases) EXPECT_EQ(charges::RoundedConsumption(consumed), rounded) << consumed;
}

// The exit picture hides the dialog and changes nothing. Close (lblExit_Click(0)) sets the flag to
// "0", empties the three reading cells and sets PSIConsumed to 0.
TEST_F(PSIReadingTest, CloseClearsTheReadingAndTheExitPictureChangesNothing) {
  frmPSIReading& psi = dialog();
  psi.imgLegend_Click();
  EXPECT_FALSE(psi.isVisible());
  EXPECT_EQ(row(), QStringList({"1", "keep", "keep", "keep"}));
  EXPECT_EQ(modGlobals::PSIConsumed, 77);

  // dialog() shows the same form again, so `psi` still refers to it.
  dialog();
  psi.lblExit_Click(0);
  EXPECT_FALSE(psi.isVisible());
  EXPECT_EQ(row(), QStringList({"0", "", "", ""}));
  EXPECT_EQ(modGlobals::PSIConsumed, 0);
}

// KDL refuses the used-up tank 1002 and empties the tank box. Save then asks for a tank, unlocks
// the tank box, puts focus on it and stays open.
TEST_F(PSIReadingTest, AfterAUsedUpTankSaveAsksForTheTank) {
  modGlobals::ClientName = QStringLiteral("KDL");
  frmPSIReading& psi = dialog();
  script().expectMessageContaining(QStringLiteral("already consumed"), kNotification, forms::vbOK);
  type(psi.txtTank, QStringLiteral("1002"));
  script().expectMessage(QStringLiteral("Please enter Tank #."), kNotification, vbInformation, forms::vbOK);
  psi.lblExit_Click(1);
  EXPECT_EQ(psi.focusWidget(), psi.txtTank);
  EXPECT_FALSE(psi.txtTank->isReadOnly());
  EXPECT_TRUE(psi.isVisible());
}

// Keys are typed one at a time through the box's key filter: the letter, the space, the minus sign
// and the apostrophe are dropped, so "1a -0'0/4." leaves "100/4.". The code and description labels
// are shown with a leading space.
TEST_F(PSIReadingTest, TheBoxesTakeDigitsPointAndSlashOnly) {
  frmPSIReading& psi = dialog();
  psi.txtTank->setFocus();
  forms::SendKeys(QStringLiteral("1a -0'0/4."), psi.txtTank);
  EXPECT_EQ(psi.txtTank->text(), QStringLiteral("100/4."));
  EXPECT_EQ(psi.lblCode->text(), QStringLiteral(" OX01"));
  EXPECT_EQ(psi.lblDescription->text(), QStringLiteral(" OXYGEN"));
}

}  // namespace
}  // namespace psireading_test

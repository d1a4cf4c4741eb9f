// The charge slip setting: the counter shown at each activation, the first
// free number set from what the nurse types, the keys of the box, Save,
// Close and the exit picture, and the main menu's item that opens it.

#include <QLabel>
#include <QLineEdit>

#include "charges/frmChargeSlipVerification.h"
#include "charges_fixture.h"
#include "core/mainwindows.h"
#include "core/validation.h"
#include "shell/mainmenus.h"

namespace chargeslip_test {
namespace {

using forms::vbInformation;

// Title of every message the window shows; the available-number message is kAvailable followed by
// the number the box ends up showing.
const QString kMessage = QStringLiteral("Message");
const QString kAvailable = QStringLiteral("Available Charge Slip Number : ");

// Each test starts from a counter of 100 and no stock-card reference of the charge-slip form
// "C…R", so only the numbers a test marks with used() count as taken.
class ChargeSlipTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    // References are taken by bill lines and stock cards; none by the numbers the tests type unless they say so.
    exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE Refnum LIKE 'C%R'"));
    setCounter(100);
  }
  void TearDown() override {
    // The form is unloaded and then flushed so the next test's dialog() builds a fresh instance
    // instead of reusing this one's state.
    forms::Form<frmChargeSlipVerification>::unload();
    forms::FlushUnloaded();
    ChargeTest::TearDown();
  }
  void setCounter(int n) { exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = ?"), {n}); }
  qlonglong counter() { return scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toLongLong(); }
  // A daily-bill line with this reference makes its number taken: for a typed "120", marking
  // "C120R" sends the search on to 121.
  void used(const QString& refnum) {
    exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Amount) "
                        "VALUES ('900105', ?, 'RR', 'RR01', 1)"),
         {refnum});
  }
  // Form_Activate is called directly because the counter is read on activation; clearing the log
  // afterwards leaves only the statements of what the test does next.
  frmChargeSlipVerification& dialog() {
    auto& w = forms::Form<frmChargeSlipVerification>::instance();
    w.show();
    w.Form_Activate();
    clearLog();
    return w;
  }
  // The UPDATEs are picked case-insensitively; each taken number adds one before the final counter
  // write.
  QStringList counterWrites() {
    QStringList writes;
    for (const QString& s : statements())
      if (s.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)) writes << s;
    return writes;
  }
};

TEST_F(ChargeSlipTest, EachActivationShowsTheStoredCounterAndTheStation) {
  modGlobals::StationCode = QStringLiteral("RR");
  modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
  auto& w = dialog();
  EXPECT_EQ(w.txtChargeSlip->text(), QStringLiteral("100"));
  EXPECT_EQ(w.lblStation(0)->text(), QStringLiteral("RR"));
  EXPECT_EQ(w.lblStation(1)->text(), QStringLiteral("RECOVERY ROOM"));
  EXPECT_FALSE(w.imgSearch->isEnabled());
  // Text typed but not saved is thrown away when the window is activated again.
  w.txtChargeSlip->setText(QStringLiteral("555"));
  setCounter(246);  // a posting drew slips meanwhile
  w.Form_Activate();
  EXPECT_EQ(w.txtChargeSlip->text(), QStringLiteral("246"));
}

// The reference checked is "C" + the typed text + "R", so "0012" checks "C0012R" and "7/2" checks
// "C7/2R". When the typed number is free, the box keeps the text as typed ("0012", "1.5") while
// the counter stores its whole value (12, 1). When the number is taken, both show the next free
// number.
TEST_F(ChargeSlipTest, SetNextChargeSlipTakesTheFirstFreeNumberFromWhatWasTyped) {
  startLog();
  struct Case {
    const char* typed;
    std::vector<const char*> used;
    qlonglong counter;
    const char* shown;  // in the box and the message
    std::vector<const char*> writes;
  };
  // Trace for "120" with C120R and C121R taken: two UPDATEs while stepping past them, then the
  // counter is set to 122 and 122 is shown.
  const Case cases[] = {
      {"5000", {}, 5000, "5000", {"Update Station..tbRRChargeSlip Set ChargeSlip =5000;"}},
      {"120",
       {"C120R", "C121R"},
       122,
       "122",
       {"UPDATE", "UPDATE", "Update Station..tbRRChargeSlip Set ChargeSlip =122;"}},
      {"0012", {}, 12, "0012", {"Update Station..tbRRChargeSlip Set ChargeSlip =12;"}},
      {"0012", {"C0012R"}, 13, "13", {"UPDATE", "Update Station..tbRRChargeSlip Set ChargeSlip =13;"}},
      {"", {}, 0, "", {"Update Station..tbRRChargeSlip Set ChargeSlip =0;"}},
      {"1.5", {}, 1, "1.5", {"Update Station..tbRRChargeSlip Set ChargeSlip =1;"}},
      {"7/2", {"C7/2R"}, 8, "8", {"UPDATE", "Update Station..tbRRChargeSlip Set ChargeSlip =8;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\"");
    // Each case clears the bill lines, so numbers one case marks as taken never carry into the
    // next.
    exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill"));
    for (const char* u : c.used) used(QString::fromLatin1(u));
    auto& w = dialog();
    w.txtChargeSlip->setText(QString::fromLatin1(c.typed));
    script().expectMessage(kAvailable + QString::fromLatin1(c.shown), kMessage, vbInformation, forms::vbOK);
    EXPECT_TRUE(w.SetNextChargeSlip());
    EXPECT_EQ(counter(), c.counter);
    EXPECT_EQ(w.txtChargeSlip->text(), QString::fromLatin1(c.shown));
    const QStringList writes = counterWrites();
    // The count is asserted first, so the loop below never indexes past c.writes.
    ASSERT_EQ(writes.size(), int(c.writes.size()));
    for (int i = 0; i < writes.size(); ++i)
      EXPECT_TRUE(writes[i].startsWith(QString::fromLatin1(c.writes[i]))) << writes[i].toStdString();
    EXPECT_TRUE(script().verifyDone());
  }
}

// lblExit_Click(1) is Save: it writes the counter and hides the window. lblExit_Click(0) and
// imgLegend_Click close without writing. Enter saves and keeps the window open.
TEST_F(ChargeSlipTest, EnterAndSaveSetTheCounterCloseAndTheExitPictureDoNot) {
  auto& w = dialog();
  w.txtChargeSlip->setFocus();
  w.txtChargeSlip->setText(QStringLiteral("300"));
  // The letter and the space are dropped, leaving the digits already in the box.
  forms::SendKeys(QStringLiteral("A "), w.txtChargeSlip);
  EXPECT_EQ(w.txtChargeSlip->text(), QStringLiteral("300")) << "a stray key is dropped";
  EXPECT_EQ(counter(), 100) << "and sets nothing";
  script().expectMessage(kAvailable + QStringLiteral("300"), kMessage, vbInformation, forms::vbOK);
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtChargeSlip);
  EXPECT_EQ(counter(), 300);
  EXPECT_TRUE(w.isVisible());

  w.txtChargeSlip->setText(QStringLiteral("400"));
  w.lblExit_Click(0);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(counter(), 300);
  auto& again = dialog();
  EXPECT_EQ(again.txtChargeSlip->text(), QStringLiteral("300"));
  again.txtChargeSlip->setText(QStringLiteral("400"));
  again.imgLegend_Click();
  EXPECT_EQ(counter(), 300);

  auto& third = dialog();
  third.txtChargeSlip->setText(QStringLiteral("450"));
  script().expectMessage(kAvailable + QStringLiteral("450"), kMessage, vbInformation, forms::vbOK);
  third.lblExit_Click(1);
  EXPECT_FALSE(third.isVisible());
  EXPECT_EQ(counter(), 450);
}

// Without a counter row, both a taken number (10, marked C10R) and a free one (11) get the same
// warning. The window stays open and no row is created.
TEST_F(ChargeSlipTest, WithoutACounterRowTheWindowSaysSoAndWritesNothing) {
  exec(QStringLiteral("DELETE FROM STATION..tbRRChargeSlip"));
  used(QStringLiteral("C10R"));
  auto& w = dialog();
  for (const char* typed : {"10", "11"}) {
    w.txtChargeSlip->setText(QString::fromLatin1(typed));
    script().expectMessage(QStringLiteral("The station has no charge slip counter. Nothing was changed."), kMessage,
                           forms::vbExclamation, forms::vbOK);
    w.lblExit_Click(1);
    EXPECT_TRUE(w.isVisible()) << typed;
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM STATION..tbRRChargeSlip")).toInt(), 0);
}

TEST_F(ChargeSlipTest, TheMenuItemOpensTheWindowForAUserWithTheRight) {
  ASSERT_TRUE(forms::IsSet(core::mainwindows::frmChargeSlipVerification)) << "the item is enabled";
  struct Case {
    const char* user;
    const char* code;
    bool opens;
  };
  // The "super" user gets through validation and sees the window with the counter of 100. The
  // "nurse" user is refused with the access message.
  for (const Case& c : {Case{"2001", "super", true}, Case{"1001", "nurse", false}}) {
    SCOPED_TRACE(c.user);
    // Handlers are queued before the menu click, because each modal window blocks until its
    // handler closes it.
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&c](QWidget& w) {
      auto& v = static_cast<frmTransaction_UserValidation&>(w);
      v.txtUserID->setText(QString::fromLatin1(c.user));
      v.txtAccessCode->setText(QString::fromLatin1(c.code));
      v.cmdOK->click();
    });
    int shown = 0;
    if (c.opens)
      script().onModal(QStringLiteral("frmChargeSlipVerification"), [&shown](QWidget& w) {
        ++shown;
        auto& slip = static_cast<frmChargeSlipVerification&>(w);
        EXPECT_EQ(slip.txtChargeSlip->text(), QStringLiteral("100"));
        // Close (index 0) ends the modal window without touching the counter.
        slip.lblExit_Click(0);
      });
    else
      script().expectMessage(QStringLiteral("Sorry, you don't have access right for Charge Slip Setting."),
                             QStringLiteral("Notification"), vbInformation, forms::vbOK);
    shell::menus::mnuChargeSlip_Click();
    EXPECT_EQ(shown, c.opens ? 1 : 0);
    // Checked on each pass, so one case's unused expectations can't leak into the next.
    EXPECT_TRUE(script().verifyDone());
  }
}

}  // namespace
}  // namespace chargeslip_test

// The receivable window's entry grid as the nurse types into it: the columns
// that take the box by the settings and the departments accepted, the
// prompts, the department, quantity, oxygen, unit price and amount steps, the
// row routines, and the item look-up with its prices for the header patient.

#include <QKeyEvent>
#include <QTest>
#include <set>
#include <vector>

#include "charges/charge_components.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/frmPSIReading.h"
#include "charges/register.h"
#include "components/connected.h"
#include "components/picklist.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/listview.h"
#include "platform/forms/msgbox.h"
#include "receivables/entrysteps.h"
#include "receivables_fixture.h"

namespace entry_test {
namespace {

using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
using receivabletest::ReceivableTest;
namespace g = modGlobals;
namespace col = charges::col;

const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
const QString kZeroPrice = QStringLiteral(
    "Record(s) indicate that the amount of the item is zero! \r\nPlease contact EDP for further assistance.");
const QString kNoFees =
    QStringLiteral("No Record(s) found in the Doctor's Fee table! \r\nPlease contact EDP for further assistance.");

class EntryTest : public ReceivableTest {
 protected:
  void SetUp() override {
    ReceivableTest::SetUp();
    ASSERT_TRUE(chargetest::MakeChargeComponents(conn));
    charges::RegisterWindows();
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    setHospital(QStringLiteral("PSIOxygenComputationType"), 0);
    showAmounts(true, true);
  }
  void TearDown() override {
    components::WithdrawConnections();
    ReceivableTest::TearDown();
  }

  void setHospital(const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
    g::LoadSettings();
  }
  void showAmounts(bool shown, bool editable) {
    setHospital(QStringLiteral("IsShowAmount"), shown ? 1 : 0);
    setHospital(QStringLiteral("isAllowEditAmount"), editable ? 1 : 0);
  }
  // A room of the class (made when the catalogue has none).
  QString roomOfClass(const QString& roomClass) {
    QString room = text(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomClassID = ? ORDER BY RoomID"),
                        {roomClass});
    if (room.isEmpty()) {
      room = QStringLiteral("T-") + roomClass;
      exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, "
                          "Occupied, Status) VALUES (?, ?, 'RR', 0, 1, 0, 'A')"),
           {room, roomClass});
    }
    return room;
  }
  // The receivable window with a patient picked: 900511 in a room of the class, or a visit.
  frmRecievable& openFor(const QString& admission = QStringLiteral("900511"), const QString& roomClass = QStringLiteral("A")) {
    if (!admission.endsWith(QLatin1Char('B')))
      exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"),
           {roomOfClass(roomClass), admission});
    return openAsAdmitted(admission);
  }
  // The receivable window with a demo patient picked as he lies, in his own room.
  frmRecievable& openAsAdmitted(const QString& admission) {
    open();
    window().show();
    pickIntoWindow(admission);
    EXPECT_EQ(window().txtId->text(), admission);
    clearLog();
    return window();
  }
  void setFlag(const QString& field, bool on) {
    exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = ?"),
         {on ? QStringLiteral("1") : QStringLiteral("0"), field});
    g::LoadSettings();
  }
  void closeWindow() {
    forms::Unload(&window());
    forms::FlushUnloaded();
  }
  charges::ChargeEntryGrid& entry() { return window().Entry(); }
  controls::FlexGrid& grid() { return *window().mshflexEntry; }
  controls::GridEditor& box() { return *window().txtEntry; }
  QString prompt() { return window().lblMessage->text(); }
  QString cell(int r, int c) { return grid().TextMatrix(r, c); }

  void enter(const QString& typed) {
    box().setText(typed);
    forms::SendKeys(QStringLiteral("{ENTER}"), &box());
  }
  void press(Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&box(), &down);
  }
  void line(const QString& dept, const QString& item) {
    enter(dept);
    enter(item);
  }
  // A doctor's line, the first fee of his list picked: an "MD" line before
  // any other department, its price open to her.
  void doctorAtHisFirstFee(const QString& doctor) {
    enter(QStringLiteral("MD"));
    script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& w) {
      auto& fee = static_cast<frmDoctorsFee&>(w);
      fee.mshFlexDoctorsFee->setRow(1);
      fee.mshFlexDoctorsFee_DblClick();
    });
    enter(doctor);
  }
  // Keys typed into the box one by one, then Enter.
  void keys(const char* typed) {
    QTest::keyClicks(&box(), QString::fromLatin1(typed));
    QTest::keyClick(&box(), Qt::Key_Return);
  }
  void expect(const QString& message, const QString& title, int icon, int answer = forms::vbOK) {
    script().expectMessage(message, title, icon, answer);
  }
  QStringList row(int r) {
    QStringList cells;
    for (int c = col::Dept; c <= col::ItemRate; ++c) cells << cell(r, c);
    return cells;
  }
  // The cell made current from elsewhere, as a click does: the box goes over it.
  void go(int r, int c) {
    grid().setCurrentCell(r, c == col::Dept ? col::Code : col::Dept);
    grid().setCurrentCell(r, c);
  }
  std::pair<int, int> at() {
    if (!box().isVisible()) return {-1, -1};
    return {grid().Row(), grid().Col()};
  }
  QString rate(const QString& code, const QString& letter) {
    return forms::VbText(conn->Execute(QStringLiteral("SELECT Rate%1 FROM BUILD_FILE..TBCOOTHERREVENUE "
                                                      "WHERE OTHERREVENUEID = ?")
                                           .arg(letter),
                                       {code})
                             ->Fields(0)
                             .Value());
  }
  static QStringList cells(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
  }
};

// --- The box, the prompts and the excepted columns --------------------------------------------

TEST_F(EntryTest, AFreshWindowLaysTheBoxOverEveryColumnUntilADepartmentIsAccepted) {
  openFor();
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
  EXPECT_EQ(prompt(), QStringLiteral("Type the Charging Code..(See Department Codes for the list)"));
  EXPECT_EQ(cell(1, col::Number), QStringLiteral(" 1"));
  for (int c : {col::Description, col::UnitPrice, col::Amount}) {
    grid().setCurrentCell(1, c);
    EXPECT_EQ(at(), std::make_pair(1, c)) << c;
  }
  // Enter over the description keeps the cell and moves on.
  go(1, col::Description);
  enter(QStringLiteral("TYPED"));
  EXPECT_EQ(cell(1, col::Description), QString());
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(prompt(), QStringLiteral("Type how many quantity to charge..."));
  EXPECT_FALSE(entry().ExcemptCol(col::Description));
  EXPECT_TRUE(entry().ExcemptCol(0));
}

TEST_F(EntryTest, TheExceptedColumnsFollowTheLastDepartmentAcceptedAndTheSettings) {
  struct Case {
    bool editable;
    std::vector<const char*> departments;  // accepted in this order, each on its own try
    std::set<int> excepted;
  };
  const Case cases[] = {
      {true, {"MD"}, {0, 3, 5}},
      {true, {"RR"}, {0, 3, 5}},
      {false, {"RR"}, {0, 3, 5, 6}},
      {false, {"MD"}, {0, 3, 6}},
      {false, {"RR", "MD"}, {0, 3, 5, 6}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.departments.front()) + (k.editable ? " editable" : " locked"));
    showAmounts(true, k.editable);
    openFor();
    for (const char* d : k.departments) {
      go(1, col::Dept);
      enter(QLatin1String(d));
    }
    for (int c = 0; c <= col::Amount; ++c) EXPECT_EQ(entry().ExcemptCol(c), k.excepted.count(c) == 1) << c;
    forms::Unload(&window());
    forms::FlushUnloaded();
  }
}

TEST_F(EntryTest, TheDepartmentStep) {
  openFor();
  expect(QStringLiteral("Department code does not exist."), kNotification, vbInformation);
  enter(QStringLiteral("ZZ"));
  EXPECT_EQ(cell(1, col::Dept), QStringLiteral("ZZ")) << "the typed code stays";
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));

  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  ASSERT_EQ(cell(1, col::Description), QStringLiteral("CARDIAC MONITOR, PER HOUR"));
  const QString question =
      QStringLiteral("This will remove CARDIAC MONITOR, PER HOUR.\r\n\r\nAre you sure you want to continue?");
  go(1, col::Dept);
  expect(question, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  enter(QStringLiteral("OX"));
  EXPECT_EQ(cell(1, col::Dept), QStringLiteral("RR"));
  EXPECT_EQ(cell(1, col::Code), QStringLiteral("RR03"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept))) << "No keeps her on the department";
  EXPECT_EQ(box().text(), QStringLiteral("RR"));

  go(1, col::Dept);
  enter(QStringLiteral("RR"));  // the same code asks nothing
  EXPECT_EQ(cell(1, col::Code), QStringLiteral("RR03"));

  go(1, col::Dept);
  expect(question, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  enter(QStringLiteral("OX"));
  EXPECT_EQ(row(1), cells({"OX", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
}

// --- Quantity, unit price, amount ------------------------------------------------------------

TEST_F(EntryTest, QuantitiesAreWholeNumbersAboveZero) {
  openFor();
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  ASSERT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  const std::pair<const char*, const char*> refused[] = {
      {"0", "Quantity should be greater than zero(0)!"},
      {"", "Quantity should be greater than zero(0)!"},
      {"2.5", "You are only allowed to enter whole number for quantity."}};
  for (const auto& [typed, message] : refused) {
    SCOPED_TRACE(typed);
    go(1, col::Quantity);
    expect(QLatin1String(message), kNotification, vbInformation);
    enter(QLatin1String(typed));
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << "the box back on the quantity";
    EXPECT_EQ(box().text(), QStringLiteral("1"));
    EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  }
  go(1, col::Quantity);
  enter(QStringLiteral("3"));
  const QString price = cell(1, col::UnitPrice);
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("3"));
  EXPECT_EQ(cell(1, col::Amount), charges::NumberText(3 * price.toDouble()));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Amount))) << "the unit price is excepted; the amount is last";
  EXPECT_EQ(prompt(), QStringLiteral("Type the total amount to charge....."));
}

TEST_F(EntryTest, TheAmountIsAtLeastQuantityTimesPriceToTwoDecimals) {
  openFor();
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  entry().SetCell(1, col::UnitPrice, QStringLiteral("100"));
  struct Case {
    const char* typed;
    const char* message;  // "" when accepted
    const char* amount;
  };
  const Case cases[] = {
      {"0", "Amount should be greater than zero(0)!", "100"},
      {"99.99", "Total Amount should be greater than or equal to QTY * Unit Price!", "100"},
      {"99.994", "Total Amount should be greater than or equal to QTY * Unit Price!", "100"},
      // Taken to the cent: what the cell shows is what the bill gets.
      {"99.999", "", "100"},
      {"99.995", "", "100"},
      {"150.125", "", "150.13"},
      {"150", "", "150"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    entry().SetCell(1, col::Amount, QStringLiteral("100"));
    go(1, col::Amount);
    if (*k.message) expect(QLatin1String(k.message), kNotification, vbInformation);
    enter(QLatin1String(k.typed));
    EXPECT_EQ(cell(1, col::Amount), QLatin1String(k.amount));
  }
  // A line priced 0 takes its unit price from the amount.
  entry().SetCell(1, col::UnitPrice, QStringLiteral("0"));
  entry().SetCell(1, col::Quantity, QStringLiteral("2"));
  go(1, col::Amount);
  enter(QStringLiteral("50"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("50"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("25"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept))) << "a complete line adds the next";
  EXPECT_EQ(cell(2, col::Number), QStringLiteral(" 2"));
}

TEST(ReceivableAmountRule, TypedAmountsAreTakenToTheCentHalvesAwayFromZero) {
  struct Cents {
    double amount, cents;
  };
  const Cents rounded[] = {
      {499.999, 500},    {499.995, 500},
      {499.994, 499.99}, {2.675, 2.68},
      {1.005, 1.01},     {0.125, 0.13},
      {0.004, 0},        {150, 150},
      {37.5, 37.5},      {-2.675, -2.68},
      {-0.125, -0.13},   {-499.999, -500},
      {-0.004, 0},       {1234567.885, 1234567.89},
  };
  for (const Cents& c : rounded) EXPECT_EQ(receivables::ToCents(c.amount), c.cents) << c.amount;

  using receivables::TypedAmount;
  struct Case {
    const char* typed;
    double quantity, unitPrice;
    TypedAmount::Outcome outcome;
    double amount;
  };
  const Case cases[] = {
      {"499.999", 1, 500, TypedAmount::Taken, 500},
      {"499.995", 1, 500, TypedAmount::Taken, 500},
      {"499.994", 1, 500, TypedAmount::BelowLeast, 500},
      // The least amount is compared to the cent too: 3 × 11.111 is 33.33.
      {"33.33", 3, 11.111, TypedAmount::Taken, 33.33},
      {"33.325", 3, 11.111, TypedAmount::Taken, 33.33},
      {"33.324", 3, 11.111, TypedAmount::BelowLeast, 33.333},
      // A line priced 0 takes any amount above 0.
      {"12.345", 2, 0, TypedAmount::Taken, 12.35},
      {"0.004", 1, 0, TypedAmount::BelowLeast, 0},
      {"0", 1, 100, TypedAmount::NotAboveZero, 0},
      {"", 1, 100, TypedAmount::NotAboveZero, 0},
      // The column takes no negative amount.
      {"-499.999", 1, 0, TypedAmount::NotAboveZero, 0},
      {" 120.505 PHP", 1, 100, TypedAmount::Taken, 120.51},
      // Past what the money column holds, as the cell would write it, or
      // what the paper prints: past the most.
      {"1E20", 1, 100, TypedAmount::PastMost, 0},
      {"922337203685478", 1, 100, TypedAmount::PastMost, 0},
      {"100000000", 1, 100, TypedAmount::PastMost, 0},
      {"150000000", 100, 0, TypedAmount::PastMost, 0},
      {"99999999.99", 1, 100, TypedAmount::Taken, 99999999.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedAmount taken = receivables::TakeTypedAmount(QLatin1String(c.typed), c.quantity, c.unitPrice);
    EXPECT_EQ(taken.outcome, c.outcome);
    EXPECT_DOUBLE_EQ(taken.amount, c.amount);
  }
}

TEST_F(EntryTest, TheUnitPriceNeverGoesBelowTheLookedUpPrice) {
  showAmounts(true, false);
  openFor();
  doctorAtHisFirstFee(QStringLiteral("D0001"));
  ASSERT_EQ(cell(1, col::ItemRate), QStringLiteral("2500"));
  go(1, col::UnitPrice);
  expect(QStringLiteral("Unit Price should be greater >= 2500"), kNotification, vbInformation);
  enter(QStringLiteral("2499"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("2500"));
  EXPECT_EQ(box().text(), QStringLiteral("2500"));
  enter(QStringLiteral("2500"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("2500"));
}

// She types key by key. A line of 100 takes a unit price of up to
// 999,999.99, an amount of up to 99,999,999.99 (what the slip prints): more
// is told that most, and the line keeps its price and amount, the box open
// again on what the cell holds. A price below the look-up's and an amount of
// 0 or below the line's keep their own words; the most itself is taken.
TEST_F(EntryTest, APriceOrAmountPastWhatTheLineHoldsIsToldTheMost) {
  // A doctor's line, its price open to her: 100 of his fee of 2,500.
  showAmounts(true, false);
  openFor();
  doctorAtHisFirstFee(QStringLiteral("D0001"));
  ASSERT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  keys("100");
  ASSERT_EQ(cell(1, col::Amount), QStringLiteral("250000"));
  go(1, col::UnitPrice);
  expect(QStringLiteral("Unit Price should be > 0 and <= 999999.99!"), kNotification, vbInformation);
  keys("2000000");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("2500"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("250000"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  EXPECT_EQ(box().text(), QStringLiteral("2500"));
  expect(QStringLiteral("Unit Price should be greater >= 2500"), kNotification, vbInformation);
  keys("1");
  EXPECT_TRUE(script().verifyDone());
  keys("999999.99");
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("999999.99"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("99999999"));
  closeWindow();

  // A line of 100 at 250, its amount open to her.
  showAmounts(true, true);
  openFor();
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  keys("100");
  ASSERT_EQ(at(), std::make_pair(1, int(col::Amount)));
  const QString amount = cell(1, col::Amount);
  ASSERT_EQ(amount, charges::NumberText(100 * cell(1, col::UnitPrice).toDouble()));
  expect(QStringLiteral("Amount should be > 0 and <= 99999999.99!"), kNotification, vbInformation);
  keys("150000000");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(1, col::Amount), amount);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Amount)));
  EXPECT_EQ(box().text(), amount);
  expect(QStringLiteral("Amount should be greater than zero(0)!"), kNotification, vbInformation);
  keys("0");
  EXPECT_TRUE(script().verifyDone());
  keys("99999999.99");
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("99999999.99"));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
}

TEST_F(EntryTest, OxygenIsChargedByItsReadingOrAsTyped) {
  struct Case {
    int type;
    int answer;           // to "Is this a PSI Oxygen?"
    const char* initial;  // null: the reading dialog cancelled
    const char* last;
    const char* quantity;
    const char* amount;
    const char* flag;
  };
  // Unit price 80 (set on the line): by 100 PSI, one unit below 100, per PSI by type 1.
  const Case cases[] = {
      {0, vbYes, "1250", "1000", " 250", "200", "1"}, {0, vbYes, "1050", "1000", " 50", "80", "1"},
      {0, vbYes, nullptr, nullptr, "1", "80", "0"},   {1, vbYes, "1010", "1000", " 10", "800", "1"},
      {0, vbNo, nullptr, nullptr, "0", "0", "0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.type) + (k.initial ? k.initial : "-"));
    setHospital(QStringLiteral("PSIOxygenComputationType"), k.type);
    openFor();
    line(QStringLiteral("OX"), QStringLiteral("OX01"));
    entry().SetCell(1, col::UnitPrice, QStringLiteral("80"));
    expect(QStringLiteral("Is this a PSI Oxygen?"), kMessage, vbQuestion, k.answer);
    if (k.answer == vbYes) {
      const char* initial = k.initial;
      const char* last = k.last;
      script().onModal(QStringLiteral("frmPSIReading"), [initial, last](QWidget& w) {
        auto& psi = static_cast<frmPSIReading&>(w);
        if (!initial) {
          psi.lblExit_Click(0);
          return;
        }
        psi.txtTank->setText(QStringLiteral("1004"));
        forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
        psi.txtInitialReading->setText(QLatin1String(initial));
        psi.txtLastReading->setText(QLatin1String(last));
        psi.lblExit_Click(1);
      });
    }
    enter(QStringLiteral("0"));
    EXPECT_EQ(cell(1, col::Quantity), QLatin1String(k.quantity));
    EXPECT_EQ(cell(1, col::Amount), QLatin1String(k.amount));
    EXPECT_EQ(cell(1, col::Flag), QLatin1String(k.flag));
    if (k.initial) EXPECT_EQ(cell(1, col::Tank), QStringLiteral("1004"));
    forms::Unload(&window());
    forms::FlushUnloaded();
  }
}

// She types key by key. On an oxygen line answered No any quantity goes,
// but "1/2" is no number the save writes: it is refused in the words of a
// quantity of 0. 99,999,999 on any line is more than the paper prints: the
// cell says the most it takes. The line keeps what it held.
TEST_F(EntryTest, AQuantityTheSaveCannotWriteIsRefusedAtTheCell) {
  openFor();
  const QString kZero = QStringLiteral("Quantity should be greater than zero(0)!");
  line(QStringLiteral("OX"), QStringLiteral("OX01"));
  const QString amount = cell(1, col::Amount);
  expect(QStringLiteral("Is this a PSI Oxygen?"), kMessage, vbQuestion, vbNo);
  expect(kZero, kNotification, vbInformation);
  keys("1/2");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(cell(1, col::Amount), amount);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << "the box back on the quantity";
  go(1, col::Quantity);
  expect(QStringLiteral("Is this a PSI Oxygen?"), kMessage, vbQuestion, vbNo);
  keys("0.5");
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("0.5"));

  forms::Unload(&window());
  forms::FlushUnloaded();
  openFor();
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  const QString price = cell(1, col::UnitPrice);
  // More than the paper prints: the cell says the most it takes.
  expect(QStringLiteral("Quantity should be > 0 and <= 99999!"), kNotification, vbInformation);
  keys("99999999");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(cell(1, col::Amount), price);
}

// --- Rows ---------------------------------------------------------------------------------------

TEST_F(EntryTest, LinesAreAddedNumberedAndDeletedWithoutRenumbering) {
  openFor();
  for (const char* code : {"RR01", "RR02", "RR03", "RR04", "RR05"}) {
    line(QStringLiteral("RR"), QLatin1String(code));
    forms::SendKeys(QStringLiteral("{ENTER}"), &box());  // quantity 1
    forms::SendKeys(QStringLiteral("{ENTER}"), &box());  // amount as priced
  }
  ASSERT_EQ(grid().Rows(), 7);
  EXPECT_EQ(cell(6, col::Number), QStringLiteral(" 6"));
  // A PSI quantity with its leading blank completes a line; a zero price does not.
  entry().SetCell(2, col::Quantity, QStringLiteral(" 250"));
  EXPECT_TRUE(entry().CompleteRow(2));
  // Duplicates: same department only, never against the last row or itself.
  go(1, col::Code);
  EXPECT_TRUE(entry().Check_Code(QStringLiteral("RR03 ")));
  EXPECT_FALSE(entry().Check_Code(QStringLiteral("RR01")));
  EXPECT_FALSE(entry().Check_Code(QString()));

  go(3, col::Dept);
  forms::SendKeys(QStringLiteral("{F3}"), &box());
  ASSERT_EQ(grid().Rows(), 6);
  EXPECT_EQ(cell(3, col::Number), QStringLiteral(" 4"));
  EXPECT_EQ(cell(4, col::Number), QStringLiteral(" 5"));
  EXPECT_EQ(at(), std::make_pair(5, int(col::Dept)));
  line(QStringLiteral("RR"), QStringLiteral("RR06"));
  forms::SendKeys(QStringLiteral("{ENTER}{ENTER}"), &box());
  EXPECT_EQ(cell(6, col::Number), QStringLiteral(" 6"));

  go(1, col::Code);
  forms::SendKeys(QStringLiteral("{F3}"), &box());
  EXPECT_FALSE(entry().QualifiedRow(1)) << "line 1 is emptied, not removed";
  EXPECT_EQ(cell(1, col::Number), QStringLiteral(" 1"));
  entry().SetCell(1, col::Dept, QStringLiteral("RR"));
  EXPECT_TRUE(entry().QualifiedRow(1));
}

// --- Items --------------------------------------------------------------------------------------

TEST_F(EntryTest, MedicinesTypedRefusedAndPricedForOutPatients) {
  startLog();
  openFor();
  line(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cell(1, col::Code), QStringLiteral("000101"));
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(cell(1, col::UnitPrice), charges::NumberText(g::DrugData->Drug.Invent.SellingPriceIn));
  EXPECT_FALSE(cell(1, col::Location).isEmpty());
  EXPECT_EQ(cell(1, col::ItemRate), cell(1, col::UnitPrice));
  EXPECT_TRUE(statements().join('\n').contains(QStringLiteral("'PH','NIC','3'")));
  forms::SendKeys(QStringLiteral("{ENTER}{ENTER}"), &box());
  ASSERT_EQ(at(), std::make_pair(2, int(col::Dept)));

  expect(QStringLiteral("Can't charge the same Medicine/Supply!"), kNotification, vbInformation);
  line(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cell(2, col::Description), QString());
  expect(QStringLiteral("Code does not exist!"), kNotification, vbInformation);
  enter(QStringLiteral("999999"));

  // The same code under another department's line would be no duplicate; an
  // out-patient number takes the out-patient price.
  forms::Unload(&window());
  forms::FlushUnloaded();
  openFor(QStringLiteral("900521B"));
  line(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cell(1, col::UnitPrice), charges::NumberText(g::DrugData->Drug.Invent.SellingPriceOut));
  EXPECT_NE(g::DrugData->Drug.Invent.SellingPriceOut, g::DrugData->Drug.Invent.SellingPriceIn);
}

TEST_F(EntryTest, ServicesArePricedByTheHeaderPatientsRoomClass) {
  for (const char* letter : {"A", "C", "E"}) {
    SCOPED_TRACE(letter);
    openFor(QStringLiteral("900511"), QLatin1String(letter));
    line(QStringLiteral("RR"), QStringLiteral("RR03"));
    const QString price = rate(QStringLiteral("RR03"), QLatin1String(letter));
    EXPECT_EQ(row(1), cells({"RR", "RR03", "CARDIAC MONITOR, PER HOUR", "1", qPrintable(price), qPrintable(price), "",
                             qPrintable(cell(1, col::ARCode)), qPrintable(price)}));
    expect(QStringLiteral("Can't charge the same service!"), kNotification, vbInformation);
    forms::SendKeys(QStringLiteral("{ENTER}{ENTER}"), &box());
    line(QStringLiteral("RR"), QStringLiteral("RR03"));
    forms::Unload(&window());
    forms::FlushUnloaded();
  }
  // A class without a rate letter: told, no price; with amounts hidden the line goes.
  openFor(QStringLiteral("900511"), QStringLiteral("X"));
  expect(QStringLiteral("No rate set for room class X."), kNotification, vbInformation);
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  EXPECT_EQ(cell(1, col::UnitPrice), QString());
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  forms::Unload(&window());
  forms::FlushUnloaded();
  showAmounts(false, false);
  openFor(QStringLiteral("900511"), QStringLiteral("X"));
  expect(QStringLiteral("No rate set for room class X."), kNotification, vbInformation);
  expect(kZeroPrice, kMessage, vbCritical);
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  EXPECT_FALSE(entry().QualifiedRow(1));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
}

TEST_F(EntryTest, DoctorsFeesByRateOrPickedFee) {
  openFor(QStringLiteral("900511"), QStringLiteral("B"));
  line(QStringLiteral("MD"), QStringLiteral("D0004"));  // no fee list: his class B rate
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("2750"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("2750"));
  EXPECT_EQ(cell(1, col::ItemRate), QStringLiteral("2750"));
  forms::SendKeys(QStringLiteral("{ENTER}"), &box());
  forms::SendKeys(QStringLiteral("{ENTER}"), &box());
  // The same doctor again is not refused; the picker closed gives 0.
  enter(QStringLiteral("MD"));
  script().onModal(QStringLiteral("frmDoctorsFee"),
                   [](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), &w); });
  enter(QStringLiteral("D0001"));
  EXPECT_EQ(cell(2, col::UnitPrice), QStringLiteral("0"));
  EXPECT_EQ(cell(2, col::Code), QStringLiteral("D0001"));

  // Amounts hidden: always the picker; a doctor without fees empties the line.
  forms::Unload(&window());
  forms::FlushUnloaded();
  showAmounts(false, false);
  openFor();
  expect(kNoFees, kMessage, vbCritical);
  line(QStringLiteral("MD"), QStringLiteral("D0004"));
  EXPECT_FALSE(entry().QualifiedRow(1));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
}

TEST_F(EntryTest, AFailingLookUpIsReportedAndLeavesTheLine) {
  openFor();
  line(QStringLiteral("RR"), QStringLiteral("RR03"));
  const QStringList before = row(1);
  // The code search gone: the step fails, is reported, and the line keeps its cells.
  const auto search = g::CodeSearch;
  g::CodeSearch.reset();
  go(1, col::Code);
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), kNotification, vbInformation,
                                   forms::vbOK);
  enter(QStringLiteral("RR04"));
  g::CodeSearch = search;
  EXPECT_EQ(row(1), before);
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  // A unit price that is no number fails the quantity; an empty one reads 0.
  entry().SetCell(1, col::UnitPrice, QStringLiteral("ABC"));
  go(1, col::Quantity);
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), kNotification, vbInformation,
                                   forms::vbOK);
  enter(QStringLiteral("2"));
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  entry().SetCell(1, col::UnitPrice, QString());
  go(1, col::Quantity);
  enter(QStringLiteral("2"));
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("2"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("0"));
}

TEST_F(EntryTest, ServicesArePricedByRoomClassHmoAndTheClientsOutPatientRule) {
  struct Case {
    const char* admission;
    const char* roomClass;  // the header's
    bool enableHmo, hmoByRoom;
    const char* client;
    const char* letter;  // the rate the line takes; "HMO": what the HMO pays for class B
  };
  const Case cases[] = {
      {"900531", "A", true, false, "SEGH", "A"},
      {"900532", "B", true, false, "SEGH", "B"},
      {"900533", "C", true, false, "SEGH", "C"},
      {"900534", "D", true, false, "SEGH", "D"},
      {"900535", "E", true, false, "SEGH", "E"},
      {"900536", "B", false, false, "SEGH", "B"},   // an HMO patient while HMO rates are off
      {"900536", "B", true, false, "SEGH", "H"},    // ... at rate H
      {"900536", "B", true, true, "SEGH", "HMO"},   // ... at the HMO's rate for his class
      {"900536", "B", true, false, "ORVAN", "H"},   // ORVAN's rule is the out-patients' only
      {"900541B", "A", true, false, "SEGH", "A"},   // out-patients at class A
      {"900541B", "A", true, false, "ORVAN", "H"},  // ORVAN: an OPD rate type H takes H
      {"900542B", "A", true, false, "ORVAN", "A"},  // ... any other type A
      {"900531", "A", true, true, "ORVAN", "A"},
  };
  const QString hmo =
      text(QStringLiteral("SELECT HMORate FROM BUILD_FILE..tbCoHMORate "
                          "WHERE RevenueID = 'RR' AND ItemID = 'RR01' AND RoomClassID = 'B'"));
  ASSERT_FALSE(hmo.isEmpty());
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.admission) + " HMO " + std::to_string(k.enableHmo) + "/" + std::to_string(k.hmoByRoom) +
                 " " + k.client);
    setFlag(QStringLiteral("EnableRRHMORate"), k.enableHmo);
    setFlag(QStringLiteral("RRHMORateByRoomClass"), k.hmoByRoom);
    setHospital(QStringLiteral("clientname"), QLatin1String(k.client));
    openAsAdmitted(QLatin1String(k.admission));
    EXPECT_EQ(g::RoomClassID, QLatin1String(k.roomClass));
    line(QStringLiteral("RR"), QStringLiteral("RR01"));
    const QString price = qstrcmp(k.letter, "HMO") == 0 ? hmo : rate(QStringLiteral("RR01"), QLatin1String(k.letter));
    ASSERT_FALSE(price.isEmpty());
    EXPECT_EQ(cell(1, col::UnitPrice), price);
    EXPECT_EQ(cell(1, col::Amount), price);
    EXPECT_EQ(cell(1, col::ItemRate), price);
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    closeWindow();
  }
  // The prices of the letters differ, so each case shows the letter it took.
  QStringList prices;
  for (const char* letter : {"A", "B", "C", "D", "E", "H"})
    prices << rate(QStringLiteral("RR01"), QLatin1String(letter));
  prices << hmo;
  EXPECT_EQ(QSet<QString>(prices.begin(), prices.end()).size(), prices.size()) << prices.join(',').toStdString();
}

TEST_F(EntryTest, LettersOrZeroOpenTheSupplyPickerAndWhatItReturnsIsLookedUp) {
  openFor();
  enter(QStringLiteral("PH"));
  auto pickFirst = [](const char* letters) {
    return [letters](QWidget& w) {
      auto& list = static_cast<components::frmPickList&>(w);
      EXPECT_EQ(list.txtSearch->text(), QLatin1String(letters));
      ASSERT_GT(list.grdList->Rows(), 1);
      EXPECT_EQ(list.grdList->TextMatrix(1, 2), QStringLiteral("ZOFRAN"));
      list.grdList->setRow(1);
      list.cmdOK->click();
    };
  };
  script().onModal(QStringLiteral("frmDrugList"), pickFirst("ZOF"));
  enter(QStringLiteral("ZOF"));
  const QString arCode =
      text(QStringLiteral("SELECT ARCode FROM STATION..tbNurseARCodes "
                          "WHERE RevenueID = 'PH' AND Category = 'NIC' AND Kind = '3'"));
  EXPECT_EQ(row(1), cells({"PH", "000106", "ZOFRAN", "1", "365", "365", "20", qPrintable(arCode), "365"}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  forms::SendKeys(QStringLiteral("{ENTER}{ENTER}"), &box());
  ASSERT_EQ(at(), std::make_pair(2, int(col::Dept)));

  // The same item picked again: told with a full stop, the line's description emptied.
  enter(QStringLiteral("PH"));
  entry().SetCell(2, col::Description, QStringLiteral("EARLIER"));
  script().onModal(QStringLiteral("frmDrugList"), pickFirst("ZOFR"));
  expect(QStringLiteral("Can't charge the same Medicine/Supply."), kNotification, vbInformation);
  enter(QStringLiteral("ZOFR"));
  EXPECT_EQ(cell(2, col::Description), QString());
  EXPECT_EQ(cell(2, col::Code), QString());
  EXPECT_EQ(at(), std::make_pair(2, int(col::Code)));

  // The picker closed without a pick: the empty text is looked up and not found.
  script().onModal(QStringLiteral("frmDrugList"),
                   [](QWidget& w) { static_cast<components::frmPickList&>(w).cmdCancel->click(); });
  expect(QStringLiteral("Code does not exist."), kNotification, vbInformation);
  enter(QStringLiteral("0"));
  EXPECT_EQ(row(2), cells({"PH", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Code)));
  EXPECT_TRUE(script().verifyDone());
}

TEST_F(EntryTest, InactiveAndOutOfStockItemsByAllowZeroOnHand) {
  struct Case {
    const char* typed;
    bool allowZeroOnHand;
    const char* message;  // nullptr: accepted
    const char* title;
    int icon;
  };
  const Case cases[] = {
      {"116", false, "Record is inactive. Please check build file of items.", "Message", vbExclamation},
      {"110", true, "MORPHINE has no stocks left. The system can't process the specified item.", "Notification",
       vbCritical},
      {"110", false, nullptr, nullptr, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.typed) + (k.allowZeroOnHand ? " AllowZeroOnHand" : ""));
    setHospital(QStringLiteral("AllowZeroOnHand"), k.allowZeroOnHand ? 1 : 0);
    openFor();
    enter(QStringLiteral("PH"));
    if (k.message) expect(QLatin1String(k.message), QLatin1String(k.title), k.icon);
    enter(QLatin1String(k.typed));
    if (k.message) {
      EXPECT_EQ(row(1), cells({"PH", "", "", "", "", "", "", "", ""}));
      EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
    } else {
      // Without the stock rule an item without stock is charged, any quantity.
      EXPECT_EQ(cell(1, col::Description), QStringLiteral("MORPHINE"));
      enter(QStringLiteral("5"));
      EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("5"));
    }
    EXPECT_TRUE(script().verifyDone());
    closeWindow();
  }
}

TEST_F(EntryTest, TheBoxLiesOverTheCellItEditsWithTwelveLines) {
  openFor();
  for (int r = 1; r <= 12; ++r) {
    for (int c : {int(col::Dept), int(col::Code), int(col::Description), int(col::Quantity), int(col::UnitPrice),
                  int(col::Amount), int(col::ItemRate)})
      entry().SetCell(r, c, c == col::Dept ? QStringLiteral("MD") : QStringLiteral("1%1").arg(r));
    entry().AddRow(r);
  }
  ASSERT_EQ(grid().Rows(), 14);
  for (int r : {1, 9, 10, 11, 12, 13}) {
    for (int c : {int(col::Dept), int(col::Quantity)}) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      go(r, c);
      ASSERT_EQ(at(), std::make_pair(r, c));
      const QRect cellRect = grid().cellRect(r, c);
      ASSERT_FALSE(cellRect.isNull()) << "the cell is on show";
      EXPECT_EQ(QRect(box().mapTo(&grid(), QPoint(0, 0)), box().size()), cellRect);
    }
  }
}

}  // namespace
}  // namespace entry_test

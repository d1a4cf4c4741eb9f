// Enter in the cash assessment's grid: the department, medicine and supply
// lines, doctors' fees and services with their prices, the zero-price check,
// the quantity with its refusals, oxygen by pressure reading, Stat/Holiday and
// the edited unit price, as the nurse meets them.

#include "assessment/cashentry.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/frmPSIReading.h"
#include "charges/charges_fixture.h"
#include "components/codesearchlist.h"
#include "components/picklist.h"

namespace cashentry_test {
namespace {

using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;

const QString kCash = QStringLiteral("900103");    // an in-patient on cash basis for the recovery room
const QString kVisit = QStringLiteral("300001B");  // an out-patient visit, its room "ER/OPD"
const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kZeroPrice = QStringLiteral(
    "Record(s) indicate that the amount of the item is zero! \r\nPlease contact EDP for further assistance.");
const QString kZero = QStringLiteral("Quantity should be greater than Zero(0).");
const QString kWhole = QStringLiteral("You are only allowed to enter whole number for quantity.");

// --- The pricing rules -------------------------------------------------------------------

TEST(CashRules, TheServiceRateClassAndTheItemPrice) {
  int asked = 0;
  auto roomClass = [&asked](const QString& room) {
    ++asked;
    return room == QLatin1String("RR-03") ? QStringLiteral("C") : QString();
  };
  EXPECT_EQ(assessment::CashServiceRateClass(QStringLiteral("ER/OPD"), roomClass), QStringLiteral("A"));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(assessment::CashServiceRateClass(QStringLiteral("RR-03"), roomClass), QStringLiteral("C"));
  EXPECT_EQ(assessment::CashServiceRateClass(QStringLiteral("er/opd"), roomClass), QString()) << "exactly ER/OPD";

  struct Case {
    const char* code;
    const char* dept;
    const char* type;
    const char* client;
    const char* price;
  } cases[] = {
      {"000101", "PH", "I", "SEGH", "6.5"},   // in-patient: the in-patient price
      {"000101", "PH", "O", "SEGH", "5.75"},  // anyone else: the out-patient price
      {"000101", "PH", "", "SEGH", "5.75"},
      {"000101", "PH", "I", "ORVAN", "5.75"},   // ORVAN's pharmacy: the out-patient price
      {"000501", "CS", "I", "ORVAN", "6.5"},    // ... the pharmacy's only
      {"000511P", "CS", "I", "SEGH", " 310"},   // a package: its rate as the look-up gives it
      {"000511P", "PH", "I", "ORVAN", "5.75"},  // ORVAN's pharmacy before the package
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.code, c.dept, c.type, c.client).toStdString());
    bool packageAsked = false;
    const assessment::CashItemFacts facts{QLatin1String(c.code), QLatin1String(c.dept),  6.5, 5.75,
                                          QLatin1String(c.type), QLatin1String(c.client)};
    EXPECT_EQ(assessment::CashItemPrice(facts,
                                        [&] {
                                          packageAsked = true;
                                          return QStringLiteral(" 310");
                                        }),
              QLatin1String(c.price));
    EXPECT_EQ(packageAsked, QByteArray(c.price) == " 310");
  }
}

// --- The window ----------------------------------------------------------------------------

class CashEntryTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    assessment::RegisterWindows();
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    setHospital(QStringLiteral("PSIOxygenComputationType"), 2);
    // Rooms of a class "D" and of a class "F" (packages are rated "A" to "E").
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, "
                       "Status) VALUES ('RR-D1', 'D', 'RR', 6500, 1, 0, 'A'), ('RR-F1', 'F', 'RR', 4000, 1, 0, 'A')"));
  }

  frmCashAssessment& openCash(const QString& admission) {
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
    chart::OpenCashAssessment(open(admission));
    frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
    EXPECT_NE(w, nullptr);
    clearLog();
    return *w;
  }
  void moveTo(const QString& admission, const QString& room) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"), {room, admission});
  }
  frmCashAssessment& cash() { return *forms::Form<frmCashAssessment>::loaded(); }
  charges::ChargeEntryGrid& cashEntry() { return cash().Entry(); }
  controls::FlexGrid& cashGrid() { return *cash().mshflexEntry; }
  controls::GridEditor& cashBox() { return *cash().txtEntry; }

  void type(const QString& text) {
    cashBox().setText(text);
    forms::SendKeys(QStringLiteral("{ENTER}"), &cashBox());
  }
  void typeLine(const QString& dept, const QString& item) {
    type(dept);
    type(item);
  }
  // Where the box waits: (row, column), or (-1, -1) when it is hidden.
  std::pair<int, int> where() {
    if (!cashBox().isVisible()) return {-1, -1};
    return {cashGrid().Row(), cashGrid().Col()};
  }
  // Columns 1 to 8 of a line.
  QStringList cells(int r) {
    QStringList out;
    for (int c = col::Dept; c <= col::ARCode; ++c) out << cashGrid().TextMatrix(r, c);
    return out;
  }
  static QStringList list(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
  }
  QString cell(int r, int c) { return cashGrid().TextMatrix(r, c); }
  void goTo(int r, int c) {
    cashGrid().setCurrentCell(r, c);
    cashEntry().EnterCell();
  }
  void tell(const QString& text, const QString& title, int icon, int answer = forms::vbOK) {
    script().expectMessage(text, title, icon, answer);
  }
  void statQuestion(int answer) { tell(QStringLiteral("Is it Stat/Holiday?"), kConfirmation, vbQuestion, answer); }
  void psiQuestion(int answer) { tell(QStringLiteral("Is this a PSI Oxygen?"), kConfirmation, vbQuestion, answer); }
  // The oxygen reading dialog, answered with a tank never read and two readings.
  void readings(const char* initial, const char* last) {
    script().onModal(QStringLiteral("frmPSIReading"), [initial, last](QWidget& w) {
      auto& psi = static_cast<frmPSIReading&>(w);
      psi.txtTank->setText(QStringLiteral("1004"));
      forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
      psi.txtInitialReading->setText(QString::fromLatin1(initial));
      psi.txtLastReading->setText(QString::fromLatin1(last));
      psi.lblExit_Click(1);
    });
  }
  // What the zero-price check leaves of line `row`: with amounts shown the
  // line as given (columns 1 to 8), not complete, the box on its quantity;
  // with amounts hidden the line started again, the box empty on its department.
  void expectZeroPriced(int row, bool shown, const QStringList& line) {
    if (shown) {
      EXPECT_EQ(cells(row), line);
      EXPECT_FALSE(cashEntry().CompleteRow(row));
      EXPECT_EQ(where(), std::make_pair(row, int(col::Quantity)));
    } else {
      EXPECT_FALSE(cashEntry().QualifiedRow(row));
      EXPECT_EQ(where(), std::make_pair(row, int(col::Dept)));
      EXPECT_EQ(cashBox().text(), QString());
    }
  }
  static void pick(QWidget& w, const QString& code) {
    auto& picker = static_cast<components::frmPickList&>(w);
    for (int r = 1; r < picker.grdList->Rows(); ++r)
      if (picker.grdList->TextMatrix(r, 1) == code) picker.grdList->setRow(r);
    picker.cmdOK->click();
  }
};

// --- Department ------------------------------------------------------------------------------

TEST_F(CashEntryTest, TheDepartmentMustBeListedAndAChangeAsksBeforeTheLineGoes) {
  openCash(kCash);
  const QString unknown =
      QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
  tell(unknown, QStringLiteral("Notification!"), vbInformation);
  type(QStringLiteral("ZZ"));
  EXPECT_EQ(cell(1, col::Dept), QString());
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dept)));

  type(QStringLiteral(" PH"));
  EXPECT_EQ(cell(1, col::Dept), QStringLiteral("PH")) << "kept without its blank";
  type(QStringLiteral("101"));
  // The same department again: nothing asked, the line stays.
  goTo(1, col::Dept);
  type(QStringLiteral("PH"));
  EXPECT_EQ(cell(1, col::Description), QStringLiteral("BIOGESIC"));

  // Another unknown code puts the old one back.
  goTo(1, col::Dept);
  tell(unknown, QStringLiteral("Notification!"), vbInformation);
  type(QStringLiteral("QQ"));
  EXPECT_EQ(cell(1, col::Dept), QStringLiteral("PH"));

  const QString question = QStringLiteral("This will remove BIOGESIC.\r\n\r\nAre you sure you want to continue?");
  tell(question, kConfirmation, vbQuestion, vbNo);
  type(QStringLiteral("CS"));
  EXPECT_EQ(cells(1), list({"PH", "000101", "BIOGESIC", "1", "6.5", "6.5", "20", "111-31"}));
  // No keeps her on the department, the box over it with the code put back.
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dept)));
  EXPECT_EQ(cashBox().text(), QStringLiteral("PH"));

  goTo(1, col::Dept);
  tell(question, kConfirmation, vbQuestion, vbYes);
  type(QStringLiteral("CS"));
  EXPECT_EQ(cells(1), list({"CS", "", "", "", "", "", "", ""}));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
}

// --- Medicines and supplies ----------------------------------------------------------------------

TEST_F(CashEntryTest, AMedicineTypedOrPickedIsPricedForTheAdmission) {
  startLog();
  openCash(kCash);
  typeLine(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cells(1), list({"PH", "000101", "BIOGESIC", "1", "6.5", "6.5", "20", "111-31"}));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..sp_Get_ARCodes 'PH','ERM','1'")));
  EXPECT_FALSE(statements().join(QLatin1Char('\n')).contains(QStringLiteral("Nurse_CheckExam_Posted")))
      << "an assessment is no posting";

  type(QStringLiteral("1"));
  QString shown;
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    shown = static_cast<components::frmPickList&>(w).txtSearch->text();
    pick(w, QStringLiteral("000106"));
  });
  typeLine(QStringLiteral("PH"), QStringLiteral("ZOF"));
  EXPECT_EQ(shown, QStringLiteral("ZOF"));
  EXPECT_EQ(cells(2), list({"PH", "000106", "ZOFRAN", "1", "365", "365", "20", "111-31"}));

  // The out-patient visit pays the out-patient price.
  openCash(kVisit);
  typeLine(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("5.75"));
}

TEST_F(CashEntryTest, UnknownInactiveOutOfStockAndRepeatedItemsAreRefused) {
  struct Case {
    const char* dept;
    const char* typed;
    bool allowZeroOnHand;
    const char* message;  // nullptr: accepted
    const char* title;
    int icon;
  } cases[] = {
      {"PH", "999999", false, "Code does not exist.", "Notification", vbInformation},
      {"PH", "501", false, "Code does not exist.", "Notification", vbInformation},  // kept at the supply only
      {"PH", "116", false, "Record is inactive. Please check build file of items.", "Message", vbExclamation},
      {"PH", "110", true, "MORPHINE has no stocks left. The system can't process the specified item.", "Notification",
       vbCritical},
      {"PH", "110", false, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 AllowZeroOnHand %2").arg(QLatin1String(c.typed)).arg(c.allowZeroOnHand).toStdString());
    setHospital(QStringLiteral("AllowZeroOnHand"), c.allowZeroOnHand ? 1 : 0);
    openCash(kCash);
    type(QLatin1String(c.dept));
    if (c.message) tell(QString::fromUtf8(c.message), QLatin1String(c.title), c.icon);
    type(QLatin1String(c.typed));
    if (c.message) {
      EXPECT_EQ(cell(1, col::Description), QString());
      EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
    } else {
      EXPECT_EQ(cell(1, col::Description), QStringLiteral("MORPHINE"));
    }
    EXPECT_TRUE(script().verifyDone());
  }

  // Picked, then made inactive before it is looked up: the picker's own words.
  setHospital(QStringLiteral("AllowZeroOnHand"), 0);
  openCash(kCash);
  type(QStringLiteral("PH"));
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Inactive = 1 WHERE ItemID = '000106'"));
    pick(w, QStringLiteral("000106"));
  });
  tell(QStringLiteral("Record is inactive. Please enter an active item."), kNotification, vbExclamation);
  type(QStringLiteral("ZOF"));
  EXPECT_EQ(cell(1, col::Description), QString());

  // The same medicine twice under one department; under another it is another line.
  openCash(kCash);
  typeLine(QStringLiteral("PH"), QStringLiteral("113"));
  type(QStringLiteral("1"));
  typeLine(QStringLiteral("PH"), QStringLiteral("104"));
  type(QStringLiteral("1"));
  goTo(2, col::Code);
  tell(QStringLiteral("Can't charge the same Medicine/Supply."), kNotification, vbInformation);
  type(QStringLiteral("113"));
  EXPECT_EQ(cell(2, col::Description), QString());
  goTo(3, col::Dept);
  typeLine(QStringLiteral("CS"), QStringLiteral("113"));
  EXPECT_EQ(cell(3, col::Description), QStringLiteral("LACTATED RINGER'S"));
}

TEST_F(CashEntryTest, PackagesClientsAndRoomClassRates) {
  startLog();
  // A package supply for a class inside "A" to "E": its rate as the look-up gives it.
  moveTo(kCash, QStringLiteral("RR-D1"));
  openCash(kCash);
  typeLine(QStringLiteral("CS"), QStringLiteral("511P"));
  EXPECT_EQ(cells(1), list({"CS", "000511P", "IV STARTER KIT", "1", " 300", "300", "21", "112-31"}));

  // Outside: no rate; shown amounts wait for one, hidden ones start again.
  moveTo(kCash, QStringLiteral("RR-F1"));
  openCash(kCash);
  typeLine(QStringLiteral("CS"), QStringLiteral("511P"));
  EXPECT_EQ(cells(1), list({"CS", "000511P", "IV STARTER KIT", "1", "", "0", "21", "112-31"}));
  EXPECT_FALSE(cashEntry().CompleteRow(1));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  showAmounts(false);
  openCash(kCash);
  tell(kZeroPrice, QStringLiteral("Message"), vbCritical);
  typeLine(QStringLiteral("CS"), QStringLiteral("511P"));
  EXPECT_FALSE(cashEntry().QualifiedRow(1));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dept)));
  showAmounts(true);

  // ORVAN's pharmacy charges the in-patient the out-patient price; its supplies are as ever.
  moveTo(kCash, QStringLiteral("RR-03"));
  setHospital(QStringLiteral("clientname"), QStringLiteral("ORVAN"));
  openCash(kCash);
  typeLine(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("5.75"));
  type(QStringLiteral("1"));
  typeLine(QStringLiteral("CS"), QStringLiteral("501"));
  EXPECT_EQ(cell(2, col::UnitPrice), QStringLiteral("12"));
  setHospital(QStringLiteral("clientname"), QStringLiteral("SEGH"));

  // Under InventoryRoomClassRate the drug component prices by the patient's class.
  setFlag(QStringLiteral("InventoryRoomClassRate"), true);
  moveTo(kCash, QStringLiteral("RR-D1"));
  openCash(kCash);
  typeLine(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("7.5")) << "BIOGESIC's rate for class D";
  EXPECT_TRUE(statements().contains(QStringLiteral("INVENTORY..Drug_SearchDrug '101','20','900103'")))
      << statements().join(QLatin1Char('\n')).toStdString();
}

// --- Doctors' fees -----------------------------------------------------------------------------------

TEST_F(CashEntryTest, DoctorsAreChargedTheirRateOrTheFeePicked) {
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'C' WHERE IDNum = ?"), {kVisit});
  const std::pair<QString, const char*> rated[] = {
      {kCash, "2250"},   // room RR-D1, class D
      {kVisit, "2500"},  // the visit's classification C
  };
  moveTo(kCash, QStringLiteral("RR-D1"));
  for (const auto& [admission, rate] : rated) {
    SCOPED_TRACE(admission.toStdString());
    openCash(admission);
    typeLine(QStringLiteral("MD"), QStringLiteral("D0004"));
    const QString name = cell(1, col::Description);
    EXPECT_TRUE(name.contains(QStringLiteral(", ")));
    EXPECT_EQ(cells(1), list({"MD", "D0004", qPrintable(name), "1", rate, rate, "", ""}));
    EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  }

  // A doctor with fees: the fee picked (closed without a pick: ADoctorsFeeListClosedWithoutAPick...).
  openCash(kCash);
  type(QStringLiteral("MD"));
  script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& w) {
    auto& fee = static_cast<frmDoctorsFee&>(w);
    fee.mshFlexDoctorsFee->setRow(1);
    fee.mshFlexDoctorsFee_DblClick();
  });
  type(QStringLiteral("D0001"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("2500"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("2500"));

  // No active fee, amounts hidden: told, and the line starts again.
  showAmounts(false);
  openCash(kCash);
  type(QStringLiteral("MD"));
  tell(QStringLiteral("No Record(s) found in the Doctor's Fee table! \r\nPlease contact EDP for further assistance."),
       QStringLiteral("Message"), vbCritical);
  type(QStringLiteral("D0005"));
  EXPECT_FALSE(cashEntry().QualifiedRow(1));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dept)));

  // A search closed without a choice changes nothing.
  showAmounts(true);
  openCash(kCash);
  type(QStringLiteral("MD"));
  script().onModal(QStringLiteral("frmCodeSearchList"),
                   [](QWidget& w) { static_cast<frmCodeSearchList&>(w).cmdClose->click(); });
  type(text(QStringLiteral("SELECT LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D0004'")).left(3));
  EXPECT_EQ(cells(1), list({"MD", "", "", "", "", "", "", ""}));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
}

// She closes a doctor's fee list without picking a fee, by Esc or Close: his
// fee is 0, never the fee picked on the line before. With amounts hidden the
// zero-price check tells her and the line starts again; with amounts shown
// the doctor stays on the line at 0, not complete, and the box moves on.
TEST_F(CashEntryTest, ADoctorsFeeListClosedWithoutAPickIsAFeeOfZero) {
  struct Case {
    const char* name;
    bool shown;
    bool escape;  // else the Close button
  };
  const Case cases[] = {
      {"amounts shown, Esc", true, true},
      {"amounts shown, Close", true, false},
      {"amounts hidden, Esc", false, true},
      {"amounts hidden, Close", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showAmounts(c.shown);
    openCash(kCash);
    // A fee picked on the line before.
    type(QStringLiteral("MD"));
    script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& w) {
      QTest::keyClick(static_cast<frmDoctorsFee&>(w).mshFlexDoctorsFee->view(), Qt::Key_Return);
    });
    type(QStringLiteral("D0001"));
    ASSERT_EQ(cell(1, col::UnitPrice), QStringLiteral("2500"));
    type(QStringLiteral("1"));

    type(QStringLiteral("MD"));
    script().onModal(QStringLiteral("frmDoctorsFee"), [&c](QWidget& w) {
      if (c.escape)
        QTest::keyClick(&w, Qt::Key_Escape);
      else
        QTest::mouseClick(static_cast<frmDoctorsFee&>(w).cmdClose, Qt::LeftButton);
    });
    if (!c.shown) tell(kZeroPrice, QStringLiteral("Message"), vbCritical);
    type(QStringLiteral("D0001"));
    EXPECT_TRUE(script().verifyDone());
    const QString name = cell(2, col::Description);
    if (c.shown) EXPECT_TRUE(name.contains(QStringLiteral(", ")));
    expectZeroPriced(2, c.shown, list({"MD", "D0001", qPrintable(name), "1", "0", "0", "", ""}));
    EXPECT_EQ(cells(1).mid(3, 3), list({"1", "2500", "2500"}));
  }
}

// --- Services ----------------------------------------------------------------------------------------

TEST_F(CashEntryTest, ServicesArePricedByTheRoomsClass) {
  struct Case {
    QString admission;
    const char* room;  // nullptr: a visit, "ER/OPD"
    const char* dept;
    const char* code;
    const char* price;  // "": no rate for the class
    const char* ar;
  } cases[] = {
      {kVisit, nullptr, "RR", "RR01", "1500", "110-31"},  // "ER/OPD": rate A
      {kCash, "RR-D1", "OX", "OX05", "150", "113-31"},
      {kCash, "RR-F1", "OX", "OX05", "", "113-31"},       // rated "A" to "E" only
      {kCash, "OR-H1", "RR", "RR01", "", "110-31"},       // a class outside "A" to "H"
      {kCash, "RR-F1", "OR", "OR04", nullptr, "140-31"},  // the operating room's cash AR code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 %2 %3").arg(c.admission, QLatin1String(c.room ? c.room : ""), c.code).toStdString());
    if (c.room) moveTo(c.admission, QLatin1String(c.room));
    openCash(c.admission);
    // A price of an earlier item on the line never stays.
    cashGrid().setTextMatrix(1, col::UnitPrice, QStringLiteral("999"));
    typeLine(QLatin1String(c.dept), QLatin1String(c.code));
    EXPECT_EQ(cell(1, col::Code), QLatin1String(c.code));
    EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
    if (c.price) {
      EXPECT_EQ(cell(1, col::UnitPrice), QLatin1String(c.price));
      EXPECT_EQ(cell(1, col::Amount), QLatin1String(c.price));
    } else {
      EXPECT_NE(cell(1, col::UnitPrice), QStringLiteral("999"));
    }
    EXPECT_EQ(cell(1, col::Location), QString());
    EXPECT_EQ(cell(1, col::ARCode), QLatin1String(c.ar));
    EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
    EXPECT_TRUE(script().verifyDone());
  }

  // The same service twice; a search closed without a choice.
  moveTo(kCash, QStringLiteral("RR-03"));
  openCash(kCash);
  typeLine(QStringLiteral("RR"), QStringLiteral("RR01"));
  type(QStringLiteral("1"));
  typeLine(QStringLiteral("RR"), QStringLiteral("RR02"));
  type(QStringLiteral("1"));
  goTo(2, col::Code);
  tell(QStringLiteral("Can't charge the same service."), kNotification, vbInformation);
  type(QStringLiteral("RR01"));
  EXPECT_EQ(cell(2, col::Code), QStringLiteral("RR02")) << "the line is left as it was";
  goTo(3, col::Dept);
  type(QStringLiteral("RR"));
  script().onModal(QStringLiteral("frmCodeSearchList"),
                   [](QWidget& w) { static_cast<frmCodeSearchList&>(w).cmdClose->click(); });
  type(QStringLiteral("RECOVERY"));
  EXPECT_EQ(cells(3), list({"RR", "", "", "", "", "", "", ""}));
}

// On the out-patient's visit the laboratory's codes are not LB's services:
// the nurse is told so over the section's whole list, and either closes it
// (the line is left as it was, nothing more is said) or picks from it.
TEST_F(CashEntryTest, AServiceNothingBeginsWithIsToldOverTheSectionsWholeList) {
  const int items = text(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..TBCOOTHERREVENUE WHERE RevenueID = 'LB' "
                                        "AND Status = 'A'"))
                        .toInt();
  ASSERT_GT(items, 0);
  openCash(QStringLiteral("900201B"));
  type(QStringLiteral("LB"));
  for (const char* typed : {"CBC", "UA", "URIN"}) {
    SCOPED_TRACE(typed);
    closeCodeSearchListSaying(QStringLiteral("No item of LB begins with \"%1\". Every item of the list is shown below.")
                                  .arg(QLatin1String(typed)));
    type(QLatin1String(typed));
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(script().messages().isEmpty()) << "a closed list is the end of it";
    EXPECT_EQ(cells(1), list({"LB", "", "", "", "", "", "", ""}));
    EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
  }
  QString picked;
  script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    auto& shown = static_cast<frmCodeSearchList&>(w);
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("List of Other Revenue Items (LB)"));
    EXPECT_EQ(shown.grdList->model()->rowCount(), items);
    picked = shown.grdList->model()->index(0, 0).data().toString();
    forms::SendKeys(QStringLiteral("{DOWN}"), shown.txtSearch);
    shown.cmdSelect->click();
  });
  type(QStringLiteral("CBC"));
  EXPECT_FALSE(picked.isEmpty());
  EXPECT_EQ(cell(1, col::Code), picked);
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
}

// The out-patient's "CBC" under LB, or Enter in the empty item code, then a
// reflex Enter over the whole list: no row of it is hers, so nothing is taken
// and the list waits for her.
TEST_F(CashEntryTest, EnterOverTheWholeListChargesNothingSheDidNotChoose) {
  for (const QString& code : {QStringLiteral("CBC"), QString()}) {
    SCOPED_TRACE(code.isEmpty() ? "an empty code" : "a code nothing begins with");
    openCash(QStringLiteral("900201B"));
    type(QStringLiteral("LB"));
    bool open = false;
    script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
      auto& shown = static_cast<frmCodeSearchList&>(w);
      forms::SendKeys(QStringLiteral("{ENTER}"), shown.txtSearch);
      open = shown.isVisible();
      forms::SendKeys(QStringLiteral("{ESC}"), shown.txtSearch);
    });
    type(code);
    EXPECT_TRUE(open) << "Enter took a row she never chose";
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(cells(1), list({"LB", "", "", "", "", "", "", ""}));
    EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
  }
}

TEST_F(CashEntryTest, AZeroPriceIsRefusedOnlyWhileAmountsAreHidden) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "amounts shown" : "amounts hidden");
    showAmounts(shown);
    openCash(kCash);
    if (!shown) tell(kZeroPrice, QStringLiteral("Message"), vbCritical);
    typeLine(QStringLiteral("RR"), QStringLiteral("RR90"));
    expectZeroPriced(1, shown, list({"RR", "RR90", "COURTESY RECOVERY ROOM OBSERVATION", "1", "0", "0", "", "110-31"}));
  }
}

// --- Quantity -------------------------------------------------------------------------------------------

TEST_F(CashEntryTest, QuantitiesAreWholeNumbersAboveZeroWithinTheLinesOwnStock) {
  openCash(kVisit);
  typeLine(QStringLiteral("RR"), QStringLiteral("RR01"));
  tell(kZero, kNotification, vbInformation);
  type(QStringLiteral("0"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(cashBox().text(), QStringLiteral("1")) << "the box back on the cell's quantity";
  tell(kZero, kNotification, vbInformation);
  type(QString());
  tell(kWhole, kNotification, vbInformation);
  type(QStringLiteral("1.5"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(cashBox().text(), QStringLiteral("1")) << "the box back on the cell's quantity";
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  goTo(1, col::Quantity);
  type(QStringLiteral("3"));
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("3"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("4500"));
  EXPECT_EQ(where(), std::make_pair(2, int(col::Dept)));

  // Stock under AllowZeroOnHand: the line's own item, whatever was looked up last.
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  openCash(kCash);
  typeLine(QStringLiteral("PH"), QStringLiteral("101"));  // 850 on hand
  type(QStringLiteral("1"));
  typeLine(QStringLiteral("PH"), QStringLiteral("104"));  // less than 100 on hand
  goTo(1, col::Quantity);
  type(QStringLiteral("100"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("650"));
  const QString stock =
      text(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '000104' AND LocationID = '20'"));
  ASSERT_LT(stock.toInt(), 100);
  goTo(2, col::Quantity);
  tell(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + stock, kNotification,
       vbInformation);
  type(QStringLiteral("100"));
  EXPECT_EQ(cell(2, col::Quantity), QString());
  EXPECT_EQ(where(), std::make_pair(2, int(col::Quantity)));
  EXPECT_EQ(cashBox().text(), QString());

  // Without the setting any quantity passes.
  setHospital(QStringLiteral("AllowZeroOnHand"), 0);
  type(QStringLiteral("100"));
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("18500"));
}

TEST_F(CashEntryTest, OxygenByReadingAndStat) {
  struct Case {
    int computation;
    bool psi;             // the answer to "Is this a PSI Oxygen?"
    const char* initial;  // nullptr: the dialog left without a reading
    const char* last;
    int stat;  // 0: IsStat off; else the answer
    const char* quantity;
    const char* amount;
    const char* flag;
  } cases[] = {
      {2, true, "2000", "1750", 0, " 250", "375", "1"},        // per 100 PSI: 2.5 × 150
      {2, true, "2000", "1940", 0, " 60", "150", "1"},         // below 100: one unit
      {1, true, "2000", "1750", 0, " 250", "37500", "1"},      // by the PSI: 250 × 150
      {2, true, "2000", "1750", vbYes, " 250", "487.5", "1"},  // Stat on the amount the reading gave
      {2, true, "2000", "1750", vbNo, " 250", "375", "1"},
      {2, true, nullptr, nullptr, 0, "1", "150", "0"},   // left without a reading
      {2, false, nullptr, nullptr, 0, "2", "300", "0"},  // answered No: the typed quantity
      {2, false, nullptr, nullptr, vbYes, "2", "390", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("type %1 psi %2 %3-%4 stat %5")
                     .arg(c.computation)
                     .arg(c.psi)
                     .arg(QLatin1String(c.initial ? c.initial : ""), QLatin1String(c.last ? c.last : ""))
                     .arg(c.stat)
                     .toStdString());
    setHospital(QStringLiteral("PSIOxygenComputationType"), c.computation);
    setHospital(QStringLiteral("isstat"), c.stat ? 1 : 0);
    openCash(kVisit);
    typeLine(QStringLiteral("OX"), QStringLiteral("OX03"));
    ASSERT_EQ(cell(1, col::UnitPrice), QStringLiteral("150"));
    psiQuestion(c.psi ? vbYes : vbNo);
    if (c.psi && c.initial)
      readings(c.initial, c.last);
    else if (c.psi)
      script().onModal(QStringLiteral("frmPSIReading"),
                       [](QWidget& w) { static_cast<frmPSIReading&>(w).lblExit_Click(0); });
    if (c.stat) statQuestion(c.stat);
    type(QStringLiteral("2"));
    EXPECT_EQ(cell(1, col::Quantity), QLatin1String(c.quantity));
    EXPECT_EQ(cell(1, col::Amount), QLatin1String(c.amount));
    EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("150"));
    EXPECT_EQ(cell(1, col::Flag), QLatin1String(c.flag));
    if (c.psi && c.initial) {
      EXPECT_EQ(cell(1, col::InitialReading), QLatin1String(c.initial));
      EXPECT_EQ(cell(1, col::LastReading), QLatin1String(c.last));
      EXPECT_EQ(cell(1, col::Tank), QStringLiteral("1004"));
    } else {
      EXPECT_EQ(cell(1, col::InitialReading), QString());
    }
    if (c.stat) EXPECT_EQ(modGlobals::StatHoliday, c.stat == vbYes ? QStringLiteral("Y") : QStringLiteral("N"));
    EXPECT_TRUE(script().verifyDone());
  }
}

// She types key by key. On an oxygen line answered No any quantity goes,
// but "1/2" is no number the save writes: it is refused in the cell's words
// for 0. 99,999,999 on any line is more than the assessment slip prints: the
// cell says the most it takes. A unit price whose amount is past what the
// slip prints is told the most price the line takes. The line keeps what it held.
TEST_F(CashEntryTest, ANumberTheSaveCannotWriteIsRefusedAtTheCell) {
  showAmounts(true, true);
  openCash(kVisit);
  auto keys = [this](const char* typed) {
    QTest::keyClicks(&cashBox(), QString::fromLatin1(typed));
    QTest::keyClick(&cashBox(), Qt::Key_Return);
  };
  typeLine(QStringLiteral("OX"), QStringLiteral("OX03"));  // 150
  psiQuestion(vbNo);
  tell(kZero, kNotification, vbInformation);
  keys("1/2");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("150"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  psiQuestion(vbNo);
  keys("0.5");
  EXPECT_EQ(cell(1, col::Quantity), QStringLiteral("0.5"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("75"));
  QTest::keyClick(&cashBox(), Qt::Key_Return);  // an oxygen line's price stays

  typeLine(QStringLiteral("RR"), QStringLiteral("RR04"));  // 150
  tell(QStringLiteral("Quantity should be > 0 and <= 99999!"), kNotification, vbInformation);
  keys("99999999");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(2, col::Quantity), QStringLiteral("1"));
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("150"));
  keys("2");
  ASSERT_EQ(where(), std::make_pair(2, int(col::UnitPrice)));
  // Over the price, which the box holds selected: an amount of 100,000,002.00
  // is past what the slip prints, and the cell says the most price of a line of 2.
  tell(QStringLiteral("Unit Price should be > 0 and <= 49999999.99!"), kNotification, vbInformation);
  keys("50000001");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(2, col::UnitPrice), QStringLiteral("150"));
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("300"));
  EXPECT_EQ(where(), std::make_pair(2, int(col::UnitPrice)));
  EXPECT_EQ(cashBox().text(), QStringLiteral("150"));
  // A price of 0 keeps its own words; the most is taken.
  tell(QStringLiteral("Quantity should be greater than zero(0)."), kNotification, vbInformation);
  keys("0");
  EXPECT_TRUE(script().verifyDone());
  keys("49999999.99");
  EXPECT_EQ(cell(2, col::UnitPrice), QStringLiteral("49999999.99"));
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("99999999.98"));
  EXPECT_EQ(where(), std::make_pair(3, int(col::Dept)));
}

TEST_F(CashEntryTest, StatPutsThirtyPercentOnTheLineAndEditedPricesKeepIt) {
  setHospital(QStringLiteral("isstat"), 1);
  showAmounts(true, true);
  openCash(kVisit);
  typeLine(QStringLiteral("RR"), QStringLiteral("RR04"));  // 150 at rate A
  statQuestion(vbYes);
  type(QStringLiteral("2"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("390"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("150"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::UnitPrice)));
  // The price edited on that line keeps the surcharge; a price of 0 is refused.
  tell(QStringLiteral("Quantity should be greater than zero(0)."), kNotification, vbInformation);
  type(QStringLiteral("0"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("150"));
  // The most a Stat/Holiday line of 2 takes: its amount with the 30 % within what the slip prints.
  tell(QStringLiteral("Unit Price should be > 0 and <= 38461538.45!"), kNotification, vbInformation);
  type(QStringLiteral("38461538.46"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("150"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("390"));
  type(QStringLiteral("100"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("100"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("260"));
  EXPECT_EQ(where(), std::make_pair(2, int(col::Dept)));

  // Answered No: quantity × price, and an edit charges no surcharge either.
  typeLine(QStringLiteral("RR"), QStringLiteral("RR03"));  // 250
  statQuestion(vbNo);
  type(QStringLiteral("2"));
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("500"));
  type(QStringLiteral("200"));
  EXPECT_EQ(cell(2, col::Amount), QStringLiteral("400"));

  // An oxygen line keeps its price whatever is typed, even after a line that was not read.
  typeLine(QStringLiteral("OX"), QStringLiteral("OX03"));
  psiQuestion(vbNo);
  statQuestion(vbNo);
  type(QStringLiteral("2"));
  type(QStringLiteral("999"));
  EXPECT_EQ(cell(3, col::UnitPrice), QStringLiteral("150"));
  EXPECT_EQ(cell(3, col::Amount), QStringLiteral("300"));
  // The flag is the line's: the next line's price is taken.
  typeLine(QStringLiteral("RR"), QStringLiteral("RR02"));
  statQuestion(vbNo);
  type(QStringLiteral("1"));
  type(QStringLiteral("450"));
  EXPECT_EQ(cell(4, col::UnitPrice), QStringLiteral("450"));
  EXPECT_EQ(cell(4, col::Amount), QStringLiteral("450"));
}

TEST_F(CashEntryTest, ADoctorsFeeMayBeEditedWithoutTheSetting) {
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'A' WHERE IDNum = ?"), {kVisit});
  openCash(kVisit);
  typeLine(QStringLiteral("MD"), QStringLiteral("D0004"));
  type(QStringLiteral("1"));
  goTo(1, col::UnitPrice);
  ASSERT_EQ(where(), std::make_pair(1, int(col::UnitPrice)));
  type(QStringLiteral("3500"));
  EXPECT_EQ(cell(1, col::UnitPrice), QStringLiteral("3500"));
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("3500"));
  // Another line's price is not open without the setting.
  typeLine(QStringLiteral("RR"), QStringLiteral("RR01"));
  cashGrid().setCurrentCell(2, col::UnitPrice);
  cashEntry().EnterCell();
  EXPECT_EQ(where(), std::make_pair(-1, -1));
}

// --- The arrows ------------------------------------------------------------------------------

TEST_F(CashEntryTest, UpAndDownRefuseALineTheColumnCannotBeEnteredOn) {
  // The box waits on a doctor's line, where every column it takes is open; the
  // other line holds what the case gives it. Neither line is complete, so no
  // line is added as the box moves. A refused move leaves
  // the box over its cell with what was typed; a move made puts it over the
  // other line's cell with that cell's text.
  struct Case {
    const char* name;
    bool editAmount;
    int from;  // the doctor's line (1 or 2); the other is the other
    int column;
    const char* key;
    const char* otherDept;
    const char* otherDescription;
    bool moves;
  };
  const Case cases[] = {
      {"Up on line 1", false, 1, col::Quantity, "{UP}", "PH", "BIOGESIC", false},
      {"Down on the last line", false, 2, col::Quantity, "{DOWN}", "PH", "BIOGESIC", false},
      {"unit price into a line not MD", false, 2, col::UnitPrice, "{UP}", "PH", "BIOGESIC", false},
      {"item code into a line without department", false, 1, col::Code, "{DOWN}", "", "", false},
      {"quantity into a line without item", false, 2, col::Quantity, "{UP}", "PH", "", false},
      {"quantity into a line with its item", false, 2, col::Quantity, "{UP}", "PH", "BIOGESIC", true},
      {"unit price into another doctor's line", false, 1, col::UnitPrice, "{DOWN}", "MD", "DR. SANTOS", true},
      {"unit price under IsAllowEditAmount", true, 2, col::UnitPrice, "{UP}", "PH", "BIOGESIC", true},
      {"department into an empty line", false, 1, col::Dept, "{DOWN}", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showAmounts(true, c.editAmount);
    openCash(kCash);
    cashGrid().setRows(3);
    const int other = 3 - c.from;
    const QStringList doctor = {"MD", "D0001", "DR. REYES", "1", "500", ""};
    const QStringList line = {
        QString::fromUtf8(c.otherDept), "000101", QString::fromUtf8(c.otherDescription), "2", "7", ""};
    for (int i = 0; i < doctor.size(); ++i) {
      cashEntry().SetCell(c.from, col::Dept + i, doctor[i]);
      cashEntry().SetCell(other, col::Dept + i, line[i]);
    }
    goTo(c.from, c.column);
    ASSERT_EQ(where(), std::make_pair(c.from, c.column));
    forms::SendKeys(QStringLiteral("9"), &cashBox());
    const QString typed = cashBox().text();
    ASSERT_FALSE(typed.isEmpty());

    forms::SendKeys(QString::fromLatin1(c.key), &cashBox());
    const int row = c.moves ? other : c.from;
    EXPECT_EQ(where(), std::make_pair(row, c.column));
    EXPECT_EQ(QRect(cashBox().mapTo(&cashGrid(), QPoint(0, 0)), cashBox().size()), cashGrid().cellRect(row, c.column))
        << "the box lies over its cell";
    EXPECT_EQ(cashBox().text(), c.moves ? cell(other, c.column) : typed);
    EXPECT_EQ(cell(c.from, c.column), doctor[c.column - col::Dept]) << "an arrow stores nothing";
  }
}

TEST_F(CashEntryTest, AFailingLookUpIsReportedAndTheLineKeepsWhatWasWritten) {
  openCash(kCash);
  type(QStringLiteral("RR"));
  modGlobals::CodeSearch.reset();
  script().expectMessageContaining(QStringLiteral("code search component is not loaded"), kNotification, vbInformation,
                                   forms::vbOK);
  type(QStringLiteral("RR01"));
  EXPECT_EQ(cells(1), list({"RR", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(cash().isVisible());
}

}  // namespace
}  // namespace cashentry_test

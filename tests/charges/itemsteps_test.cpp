// Enter on the department and the item code of the charge window: the
// department check, medicine and supply lines, doctor's fee lines and service
// lines with their prices, refusals and messages, as the nurse meets them.

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "chargeentry/frmDoctorsFee.h"
#include "charges_fixture.h"
#include "components/codesearchlist.h"
#include "components/picklist.h"

namespace itemsteps_test {
namespace {

using chargetest::ChargeTest;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;
namespace col = charges::col;

// These are the caption and texts that several tests expect in message boxes.
const QString kNotification = QStringLiteral("Notification");
const QString kZeroPrice = QStringLiteral(
    "Record(s) indicate that the amount of the item is zero. \r\nPlease contact EDP for further assistance.");
const QString kNoFees =
    QStringLiteral("No Record(s) found in the Doctor's Fee table! \r\nPlease contact EDP for further assistance.");

class ItemStepsTest : public ChargeTest {
 protected:
  // Five minutes ago, or midnight when that was yesterday: still today.
  static QString postedAt() {
    const QDateTime now = engine::Clock::now();
    return engine::StoreDateTime(std::max(now.addSecs(-300), QDateTime(now.date(), QTime(0, 0))));
  }
  // A bill line of the admission posted now, so the item counts as posted today.
  void postedNow(const QString& admission, const QString& dept, const QString& item) {
    // An admission ending in 'B' goes to the out-patient table and any other to the in-patient
    // daily bill. The row's quantity, amount, reference and user are fixed values.
    exec(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, "
                        "UserID) VALUES (?, 'C77R', ?, ?, 'X', 1, 10, ?, '1001')")
             .arg(admission.endsWith(QLatin1Char('B')) ? QStringLiteral("BILLING..tbBillOPDailyOut")
                                                       : QStringLiteral("BILLING..tbBillDailyBill")),
         {admission, dept, item, postedAt()});
  }
  void moveTo(const QString& admission, const QString& room) {
    // Moving the patient changes the room, and with it the room class that prices depend on.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"), {room, admission});
  }
  // An out-patient visit the charge window opens for (not an OPD cash visit).
  void rateType(const QString& visit, const QString& type) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = ? WHERE IDNum = ?"), {type, visit});
  }
  // Picks row `r` (from 1) of the item picker.
  static void pickItem(QWidget& w, int r) {
    // Row 0 of the picker is its heading, so r counts the items from 1.
    auto& list = static_cast<components::frmPickList&>(w);
    list.grdList->setRow(r);
    list.cmdOK->click();
  }
  QStringList cells(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
  }
  bool sent(const QString& fragment) {
    // Each logged statement is searched for the fragment, so a partial statement is enough to
    // match.
    for (const QString& s : statements())
      if (s.contains(fragment)) return true;
    return false;
  }
};

// --- Department --------------------------------------------------------------------

TEST_F(ItemStepsTest, TheDepartmentMustBeListedAndAChangeAsksBeforeTheLineGoes) {
  openCharge(QStringLiteral("900101"));
  expect(QStringLiteral("Department code does not exist! Please refer to the list of department codes."),
         QStringLiteral("Notification!"), vbInformation);
  // ZZ is not a listed department. After the message the cell goes back to its earlier value,
  // which is empty here, and the box stays on Dept.
  enter(QStringLiteral("ZZ"));
  EXPECT_EQ(grid().TextMatrix(1, col::Dept), QString()) << "the previous value is back";
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));

  enter(QStringLiteral("RR"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  EXPECT_EQ(prompt(),
            QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key"));
  enter(QStringLiteral("RR03"));
  ASSERT_EQ(grid().TextMatrix(1, col::Description), QStringLiteral("CARDIAC MONITOR, PER HOUR"));

  // Another department: No keeps the line and puts the old department back.
  grid().setCurrentCell(1, col::Dept);
  // The question names the description of the line that would be emptied.
  const QString question =
      QStringLiteral("This will remove CARDIAC MONITOR, PER HOUR.\r\n\r\nAre you sure you want to continue?");
  expect(question, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  // OR differs from the line's RR, so the confirmation is asked before anything changes.
  enter(QStringLiteral("OR"));
  EXPECT_EQ(grid().TextMatrix(1, col::Dept), QStringLiteral("RR"));
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR03"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept))) << "No keeps her on the department";
  EXPECT_EQ(box().text(), QStringLiteral("RR"));

  // The same department again asks nothing.
  grid().setCurrentCell(1, col::Code);
  // The department cell is entered again from the code cell before RR is typed once more.
  grid().setCurrentCell(1, col::Dept);
  enter(QStringLiteral("RR"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("RR03"));

  // Yes empties the rest of the line and goes on to the item.
  grid().setCurrentCell(1, col::Dept);
  expect(question, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  enter(QStringLiteral("OR"));
  // The row shows nine cells. Only the new department is left, and the code, price and every other
  // cell are emptied.
  EXPECT_EQ(row(1), cells({"OR", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
}

// --- Medicines and supplies --------------------------------------------------------------

TEST_F(ItemStepsTest, AMedicineTypedByCodeIsPricedFromTheItemCatalogue) {
  startLog();
  openCharge(QStringLiteral("900101"));
  // The typed "101" is padded to the six-digit code "000101".
  line(QStringLiteral("PH"), QStringLiteral("101"));
  // The seventh cell "20" matches the stock location the catalogue query below uses for PH, and
  // the last cell equals the unit price.
  EXPECT_EQ(row(1), cells({"PH", "000101", "BIOGESIC", "1", "6.5", "6.5", "20", "111-11", "6.5"}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  EXPECT_EQ(prompt(), QStringLiteral("Enter quantity to charge."));
  EXPECT_TRUE(sent(QStringLiteral("STATION..Nurse_CheckExam_Posted '900101','000101','PH'")));
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Get_ARCodes 'PH','NIC','1'")));
  // A numeric code finds the item directly, so the picker is never shown.
  EXPECT_FALSE(script().modalWindows().contains(QStringLiteral("frmDrugList")));

  // A supply of the central supply, on the next line.
  key(QStringLiteral("{ENTER}"));
  line(QStringLiteral("CS"), QStringLiteral("501"));
  EXPECT_EQ(row(2), cells({"CS", "000501", "DISPOSABLE SYRINGE", "1", "12", "12", "21", "112-11", "12"}));
}

TEST_F(ItemStepsTest, LettersOrZeroOpenTheSupplyPickerOverTheDepartmentsItems) {
  openCharge(QStringLiteral("900101"));
  enter(QStringLiteral("PH"));
  QStringList shown;
  script().onModal(QStringLiteral("frmDrugList"), [&](QWidget& w) {
    auto& list = static_cast<components::frmPickList&>(w);
    // The letters typed are passed to the picker as its search text.
    EXPECT_EQ(list.txtSearch->text(), QStringLiteral("ZOF"));
    for (int r = 1; r < list.grdList->Rows(); ++r) shown << list.grdList->TextMatrix(r, 2);
    pickItem(w, 1);
  });
  enter(QStringLiteral("ZOF"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("ZOFRAN")});
  EXPECT_EQ(row(1), cells({"PH", "000106", "ZOFRAN", "1", "365", "365", "20", "111-11", "365"}));

  // Nothing picked: the line stays as it was, without a word.
  key(QStringLiteral("{ENTER}"));
  enter(QStringLiteral("PH"));
  script().onModal(QStringLiteral("frmDrugList"),
                   [](QWidget& w) { static_cast<components::frmPickList&>(w).cmdCancel->click(); });
  // A "0" opens the picker too. Cancelling it leaves only the department on the line and empties
  // the box.
  enter(QStringLiteral("0"));
  EXPECT_EQ(row(2), cells({"PH", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Code)));
  EXPECT_EQ(box().text(), QString());
}

TEST_F(ItemStepsTest, UnknownInactiveAndOutOfStockItemsAreRefused) {
  struct Case {
    const char* typed;
    bool allowZeroOnHand;
    const char* message;  // nullptr: accepted
    int icon;
  };
  const Case cases[] = {
      {"999999", false, "Code does not exist!", vbInformation},
      {"501", false, "Code does not exist!", vbInformation},  // a supply, not kept at the pharmacy
      {"116", false, "Record is inactive. Please check build file of items.", vbExclamation},
      {"110", true, "MORPHINE has no stocks left. The system can't process the specified item.", vbCritical},
      {"110", false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1, AllowZeroOnHand %2").arg(QLatin1String(c.typed)).arg(c.allowZeroOnHand).toStdString());
    // In these cases MORPHINE is refused for lack of stock when AllowZeroOnHand is 1 and accepted
    // when it is 0.
    setHospital(QStringLiteral("AllowZeroOnHand"), c.allowZeroOnHand ? 1 : 0);
    openCharge(QStringLiteral("900101"));
    enter(QStringLiteral("PH"));
    if (c.message) expect(QString::fromUtf8(c.message), kNotification, c.icon);
    enter(QString::fromLatin1(c.typed));
    if (c.message) {
      EXPECT_EQ(row(1), cells({"PH", "", "", "", "", "", "", "", ""}));
      EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
    } else {
      EXPECT_EQ(grid().TextMatrix(1, col::Description), QStringLiteral("MORPHINE"));
    }
    // verifyDone confirms that each expected message was actually shown.
    EXPECT_TRUE(script().verifyDone());
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(ItemStepsTest, AnItemPostedTodayIsChargedAgainOnlyWhenTheNurseRepeatsIt) {
  postedNow(QStringLiteral("900101"), QStringLiteral("PH"), QStringLiteral("000101"));
  openCharge(QStringLiteral("900101"));
  enter(QStringLiteral("PH"));
  // The message is matched by its start because it goes on with the time of posting.
  script().expectMessageContaining(QStringLiteral("This Item has been POSTED TODAY AT "), QStringLiteral("Message "),
                                   vbCritical, vbNo);
  enter(QStringLiteral("101"));
  EXPECT_EQ(grid().TextMatrix(1, col::Description), QString());
  // Answering No leaves the padded code in the box and prices nothing.
  EXPECT_EQ(box().text(), QStringLiteral("000101"));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));

  // The same message ends with the question, and Yes lets the item be charged again.
  script().expectMessageContaining(QStringLiteral("Do you wish to REPEAT it ?"), QStringLiteral("Message "), vbCritical,
                                   vbYes);
  enter(QStringLiteral("101"));
  EXPECT_EQ(grid().TextMatrix(1, col::Description), QStringLiteral("BIOGESIC"));
}

TEST_F(ItemStepsTest, TheSameMedicineTwiceIsRefusedAndTheLinesDescriptionEmptied) {
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("PH"), QStringLiteral("101"));
  key(QStringLiteral("{ENTER}"));
  line(QStringLiteral("PH"), QStringLiteral("104"));
  key(QStringLiteral("{ENTER}"));
  ASSERT_EQ(grid().Rows(), 4);
  // The second line is changed to the first one's medicine.
  grid().setCurrentCell(2, col::Code);
  expect(QStringLiteral("Can't charge the same Medicine/Supply!"), kNotification, vbInformation);
  enter(QStringLiteral("101"));
  EXPECT_EQ(grid().TextMatrix(2, col::Description), QString());
  // The refused code is not written; the line keeps 000104 but loses its description.
  EXPECT_EQ(grid().TextMatrix(2, col::Code), QStringLiteral("000104"));
  // The same item of another department is another charge.
  grid().setCurrentCell(3, col::Dept);
  line(QStringLiteral("CS"), QStringLiteral("113"));
  key(QStringLiteral("{ENTER}"));
  ASSERT_EQ(at(), std::make_pair(4, int(col::Dept)));
  line(QStringLiteral("PH"), QStringLiteral("113"));
  EXPECT_EQ(grid().TextMatrix(4, col::Description), QStringLiteral("LACTATED RINGER'S"));
}

TEST_F(ItemStepsTest, OutPatientsPayTheOutPatientPriceWhereTheSettingSaysSo) {
  // The visit is given rate type C so the charge window opens for it.
  rateType(QStringLiteral("900201B"), QStringLiteral("C"));
  for (bool byType : {true, false}) {
    SCOPED_TRACE(byType ? "SupplyRateBasePType" : "one price");
    setFlag(QStringLiteral("RRSupplyRateBasePType"), byType);
    for (const char* admission : {"900201B", "900101"}) {
      openCharge(QLatin1String(admission));
      line(QStringLiteral("PH"), QStringLiteral("101"));
      // The out-patient price applies only with the setting on and only to the 'B' visit; the
      // in-patient 900101 always pays 6.5.
      const bool out = byType && QLatin1String(admission) == QLatin1String("900201B");
      EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), out ? QStringLiteral("5.75") : QStringLiteral("6.5"))
          << admission;
      // The item rate follows whichever price was applied.
      EXPECT_EQ(grid().TextMatrix(1, col::ItemRate), grid().TextMatrix(1, col::UnitPrice));
      forms::Form<frmCharge>::unload();
      forms::FlushUnloaded();
    }
  }
}

TEST_F(ItemStepsTest, UnderInventoryRoomClassRateTheItemIsPricedByThePatientsRoomClass) {
  startLog();
  setFlag(QStringLiteral("InventoryRoomClassRate"), true);
  // A room of class D is added so that the patient can be moved into it.
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, "
                     "Status) VALUES ('RR-D1', 'D', 'RR', 6500, 1, 0, 'A')"));
  moveTo(QStringLiteral("900101"), QStringLiteral("RR-D1"));
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("PH"), QStringLiteral("101"));
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), QStringLiteral("7.5")) << "BIOGESIC's rate for class D";
  // The drug search passes the typed code, the PH location and the admission, which gives the
  // room-class price for D.
  EXPECT_TRUE(sent(QStringLiteral("INVENTORY..Drug_SearchDrug '101','20','900101'")));
}

// --- Doctors' fees ----------------------------------------------------------------------

// Every code of the catalogues a line takes its item from is typed whole into
// the item code cell: the longest code of each, key by key, finds its item
// (a medicine of the pharmacy, a supply of the central supply, the package
// item among them, a service, a doctor without a fee list of his own).
TEST_F(ItemStepsTest, TheLongestCodeOfEveryCatalogueIsTypedWhole) {
  // Keeps the first of the longest codes, because only a strictly longer code replaces the one
  // kept and the rows arrive ordered by code.
  auto longest = [this](const QString& sql) {
    QString best;
    for (const auto rs = conn->Execute(sql); !rs->Eof(); rs->MoveNext()) {
      const QString code = rs->Fields(0).Value().toString();
      if (code.size() > best.size()) best = code;
    }
    return best;
  };
  // Selects the active items with stock at the given location, where 20 is PH and 21 is CS.
  const QString stocked = QStringLiteral(
      "SELECT M.ItemID FROM INVENTORY..tbInvMaster M INNER JOIN INVENTORY..tbInvStock S ON S.ItemID = M.ItemID "
      "WHERE S.LocationID = '%1' AND M.Inactive = 0 ORDER BY M.ItemID");
  const std::pair<const char*, QString> cases[] = {
      {"PH", longest(stocked.arg(QStringLiteral("20")))},
      {"CS", longest(stocked.arg(QStringLiteral("21")))},
      {"RR", longest(QStringLiteral("SELECT OTHERREVENUEID FROM BUILD_FILE..TBCOOTHERREVENUE WHERE RevenueID = 'RR' "
                                    "ORDER BY OTHERREVENUEID"))},
      {"MD", longest(QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor D WHERE NOT EXISTS (SELECT 1 FROM "
                                    "BUILD_FILE..tbCoDoctorBill B WHERE B.DoctorID = D.DoctorID) ORDER BY DoctorID"))},
  };
  // Guards the case: the CS code must reach seven characters, so this test exercises the box's
  // length limit.
  EXPECT_GE(cases[1].second.size(), 7) << "the central supply keeps a package item of seven characters";
  for (const auto& [dept, code] : cases) {
    SCOPED_TRACE(testing::Message() << dept << " " << code.toStdString());
    openCharge(QStringLiteral("900101"));
    enter(QLatin1String(dept));
    // Typing key by key passes every character through the box's filters and length limit, and the
    // whole code must survive that.
    QTest::keyClicks(&box(), code);
    EXPECT_EQ(box().text(), code);
    QTest::keyClick(&box(), Qt::Key_Return);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(grid().TextMatrix(1, col::Code), code);
    EXPECT_FALSE(grid().TextMatrix(1, col::Description).isEmpty());
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(ItemStepsTest, ADoctorWithoutFeesOfHisOwnIsChargedHisRateForThePatientsClass) {
  startLog();
  rateType(QStringLiteral("900201B"), QStringLiteral("C"));
  const std::pair<const char*, const char*> cases[] = {
      {"900101", "3000"},   // room RR-01, class A
      {"900105", "2750"},   // room RR-05, class B
      {"900201B", "2500"},  // the visit's classification C
  };
  for (const auto& [admission, rate] : cases) {
    SCOPED_TRACE(admission);
    openCharge(QLatin1String(admission));
    line(QStringLiteral("MD"), QStringLiteral("D0004"));
    const QString name = grid().TextMatrix(1, col::Description);
    EXPECT_TRUE(name.contains(QStringLiteral(", "))) << name.toStdString();
    // Doctor lines carry no location and no account code, and their item rate equals the price.
    EXPECT_EQ(row(1), cells({"MD", "D0004", qPrintable(name), "1", rate, rate, "", "", rate}));
    EXPECT_FALSE(script().modalWindows().contains(QStringLiteral("frmDoctorsFee")));
    // The posted-today check is never sent for a doctor's line.
    EXPECT_FALSE(sent(QStringLiteral("Nurse_CheckExam_Posted"))) << "a doctor may be charged twice";
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(ItemStepsTest, ADoctorWithFeesIsChargedTheFeePicked) {
  openCharge(QStringLiteral("900101"));
  enter(QStringLiteral("MD"));
  script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& w) {
    // "PROFESSIONAL FEE, EXTENDED MONITORING" comes before "... RECOVERY ROOM VISIT".
    auto& fee = static_cast<frmDoctorsFee&>(w);
    // Row 1 is the first fee in description order.
    fee.mshFlexDoctorsFee->setRow(1);
    fee.mshFlexDoctorsFee_DblClick();
  });
  enter(QStringLiteral("D0001"));
  const QString name = grid().TextMatrix(1, col::Description);
  EXPECT_EQ(row(1), cells({"MD", "D0001", qPrintable(name), "1", "2500", "2500", "", "", "2500"}));
  // The picker was given the doctor's name and code as they were written on the line.
  EXPECT_EQ(forms::Form<frmDoctorsFee>::instance().DoctorName, name);
  EXPECT_EQ(forms::Form<frmDoctorsFee>::instance().DoctorCode, QStringLiteral("D0001"));

  // The same doctor again on the next line; the picker closed without a pick
  // starts that line again rather than carry the earlier fee.
  key(QStringLiteral("{ENTER}"));
  enter(QStringLiteral("MD"));
  // Esc closes the picker without a pick, so the line is emptied rather than filled from the fee
  // kept earlier.
  script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), &w); });
  enter(QStringLiteral("D0001"));
  EXPECT_TRUE(rowEmpty(2));
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
  // The line was emptied even though SelectedDoctorFee still holds the 2500 from the first pick.
  EXPECT_EQ(forms::Form<frmDoctorsFee>::instance().SelectedDoctorFee, 2500) << "the last pick is kept";
}

TEST_F(ItemStepsTest, ADoctorWithNoFeeToPickStartsTheLineAgain) {
  // Amounts hidden: even a doctor without fees goes to the picker, which has nothing.
  showAmounts(false);
  // D0005 has only inactive fees and D0003 a fee of 0, so neither leaves anything to pick.
  for (const char* doctor : {"D0005", "D0003"}) {  // inactive fees only; a fee of 0
    SCOPED_TRACE(doctor);
    openCharge(QStringLiteral("900101"));
    enter(QStringLiteral("MD"));
    // With amounts hidden, either doctor leads to the no-fees message and the line starts again at
    // Dept.
    expect(kNoFees, QStringLiteral("Message"), vbCritical);
    enter(QLatin1String(doctor));
    EXPECT_TRUE(rowEmpty(1));
    EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
    EXPECT_EQ(box().text(), QString());
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
  // With amounts shown the one without fees is charged his rate; he has none for the class: a zero
  // price that leaves the line incomplete.
  showAmounts(true);
  openCharge(QStringLiteral("900101"));
  // With amounts shown, D0005 is treated as a doctor without fees and charged his class rate, of
  // which he has none, so the price is 0.
  line(QStringLiteral("MD"), QStringLiteral("D0005"));
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), QStringLiteral("0"));
  EXPECT_FALSE(entry().CompleteRow(1));
}

TEST_F(ItemStepsTest, ADoctorFoundByNameIsPickedFromTheCodeSearch) {
  openCharge(QStringLiteral("900101"));
  enter(QStringLiteral("MD"));
  // The doctor's last name is read from the database so that the search text matches whatever the
  // fixture holds.
  const QString last = text(QStringLiteral("SELECT LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D0004'"));
  script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    auto& list = static_cast<frmCodeSearchList&>(w);
    QAbstractItemModel* m = list.grdList->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      // The list row whose first column is D0004 is selected before Select is pressed.
      if (m->index(r, 0).data().toString() == QLatin1String("D0004")) list.grdList->setCurrentIndex(m->index(r, 0));
    }
    list.cmdSelect->click();
  });
  // The first three letters, typed in lower case, open the code search rather than a direct
  // lookup. Choosing D0004 prices his class A rate of 3000.
  enter(last.left(3).toLower());
  EXPECT_EQ(grid().TextMatrix(1, col::Code), QStringLiteral("D0004"));
  EXPECT_EQ(grid().TextMatrix(1, col::UnitPrice), QStringLiteral("3000"));

  // Closed without a choice: nothing changes.
  key(QStringLiteral("{ENTER}"));
  enter(QStringLiteral("MD"));
  script().onModal(QStringLiteral("frmCodeSearchList"),
                   [](QWidget& w) { static_cast<frmCodeSearchList&>(w).cmdClose->click(); });
  enter(last.left(3));
  EXPECT_EQ(row(2), cells({"MD", "", "", "", "", "", "", "", ""}));
}

// --- Services ---------------------------------------------------------------------------

TEST_F(ItemStepsTest, AServiceIsPricedByThePatientsRateClass) {
  rateType(QStringLiteral("900201B"), QStringLiteral("C"));
  struct Case {
    const char* admission;
    const char* room;  // nullptr: as admitted
    bool enableHmo, hmoByRoom;
    const char* client;
    const char* rateType;  // the out-patient's, nullptr: as it is
    const char* price;     // RR01: A 1500, B 1350, C 1200, H 1800; HMO by class B 2090
  };
  const Case cases[] = {
      {"900101", nullptr, true, false, "SEGH", nullptr, "1500"},   // class A, no HMO
      {"900101", "RR-03", true, false, "SEGH", nullptr, "1200"},   // class C
      {"900105", nullptr, false, false, "SEGH", nullptr, "1350"},  // an HMO patient in a class B room
      {"900105", nullptr, true, false, "SEGH", nullptr, "1800"},   // ... at rate H
      {"900105", nullptr, true, true, "SEGH", nullptr, "2090"},    // ... at the HMO's rate for class B
      {"900201B", nullptr, true, false, "SEGH", nullptr, "1500"},  // out-patients at rate A
      {"900201B", nullptr, true, false, "ORVAN", "H", "1800"},     // ORVAN: the OPD rate type H
      {"900201B", nullptr, true, false, "ORVAN", "C", "1500"},     // ORVAN: any other type is A
      {"900105", nullptr, true, false, "ORVAN", nullptr, "1800"},  // ORVAN's rule is the out-patients'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 HMO %3/%4 %5 %6")
                     .arg(QLatin1String(c.admission), QLatin1String(c.room ? c.room : ""))
                     .arg(c.enableHmo)
                     .arg(c.hmoByRoom)
                     .arg(QLatin1String(c.client), QLatin1String(c.rateType ? c.rateType : ""))
                     .toStdString());
    // The HMO settings and the client name are set again in every case, so no case depends on the
    // one before it.
    setFlag(QStringLiteral("EnableRRHMORate"), c.enableHmo);
    setFlag(QStringLiteral("RRHMORateByRoomClass"), c.hmoByRoom);
    setHospital(QStringLiteral("clientname"), QLatin1String(c.client));
    // Only the case with a room moves the patient; the same case moves him back afterwards.
    if (c.room) moveTo(QLatin1String(c.admission), QLatin1String(c.room));
    // The rate type is overwritten only for the ORVAN cases; it stays in effect for the later
    // cases as well.
    if (c.rateType) rateType(QLatin1String(c.admission), QLatin1String(c.rateType));
    openCharge(QLatin1String(c.admission));
    line(QStringLiteral("RR"), QStringLiteral("RR01"));
    EXPECT_EQ(row(1),
              cells({"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", "1", c.price, c.price, "", "110-11", c.price}));
    EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
    // The patient is put back into RR-01, the room he was admitted to, so later cases price him as
    // admitted.
    if (c.room) moveTo(QLatin1String(c.admission), QStringLiteral("RR-01"));
  }
}

TEST_F(ItemStepsTest, ARoomClassWithoutARateIsToldAndLeavesNoPrice) {
  // OR-H1 has a room class for which RR01 has no rate.
  moveTo(QStringLiteral("900101"), QStringLiteral("OR-H1"));
  openCharge(QStringLiteral("900101"));
  // A line priced first under another item: the new item leaves none of its price.
  grid().setTextMatrix(1, col::UnitPrice, QStringLiteral("999"));
  expect(QStringLiteral("No rate set for room class X."), kNotification, vbInformation);
  line(QStringLiteral("RR"), QStringLiteral("RR01"));
  EXPECT_EQ(row(1), cells({"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", "1", "", "", "", "110-11", ""}));
  EXPECT_FALSE(entry().CompleteRow(1));
  // With amounts shown the line keeps the item without a price, and the step moves on to the
  // quantity.
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity))) << "with amounts shown the step goes on";

  // Amounts hidden: the line has no price, is told so and starts again.
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
  showAmounts(false);
  openCharge(QStringLiteral("900101"));
  expect(QStringLiteral("No rate set for room class X."), kNotification, vbInformation);
  // With amounts hidden a second message follows for the zero price, and the line is emptied.
  expect(kZeroPrice, QStringLiteral("Message"), vbCritical);
  line(QStringLiteral("RR"), QStringLiteral("RR01"));
  EXPECT_TRUE(rowEmpty(1));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
}

TEST_F(ItemStepsTest, AServiceWithoutChargeIsRefusedOnlyWhileAmountsAreHidden) {
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR90"));
  // RR90 has a price of 0, so the line is kept but stays incomplete while amounts are shown.
  EXPECT_EQ(row(1), cells({"RR", "RR90", "COURTESY RECOVERY ROOM OBSERVATION", "1", "0", "0", "", "110-11", "0"}));
  EXPECT_FALSE(entry().CompleteRow(1));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();

  showAmounts(false);
  openCharge(QStringLiteral("900101"));
  // With amounts hidden the zero price is refused and the line starts again at Dept.
  expect(kZeroPrice, QStringLiteral("Message"), vbCritical);
  line(QStringLiteral("RR"), QStringLiteral("RR90"));
  EXPECT_TRUE(rowEmpty(1));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Dept)));
}

TEST_F(ItemStepsTest, TheSameServiceTwiceOrPostedTodayIsRefused) {
  startLog();
  postedNow(QStringLiteral("900101"), QStringLiteral("OR"), QStringLiteral("OR04"));
  openCharge(QStringLiteral("900101"));
  line(QStringLiteral("RR"), QStringLiteral("RR01"));
  key(QStringLiteral("{ENTER}"));
  line(QStringLiteral("RR"), QStringLiteral("RR02"));
  key(QStringLiteral("{ENTER}"));
  grid().setCurrentCell(2, col::Code);
  expect(QStringLiteral("Can't charge the same Service!"), kNotification, vbInformation);
  enter(QStringLiteral("RR01"));
  EXPECT_EQ(row(2), cells({"RR", "RR02", "RECOVERY ROOM FEE, SUCCEEDING HOUR", "1", "500", "500", "", "110-11", "500"}))
      << "the line is left as it was";

  grid().setCurrentCell(3, col::Dept);
  enter(QStringLiteral("OR"));
  script().expectMessageContaining(QStringLiteral("POSTED TODAY"), QStringLiteral("Message "), vbCritical, vbNo);
  // The code is typed in lower case, yet the posted check is sent with "OR04", so the code is put
  // in capitals before the check.
  enter(QStringLiteral("or04"));
  EXPECT_EQ(row(3), cells({"OR", "", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(sent(QStringLiteral("STATION..Nurse_CheckExam_Posted '900101','OR04','OR'")));
}

TEST_F(ItemStepsTest, AServiceOfAnotherDepartmentIsNotFound) {
  openCharge(QStringLiteral("900101"));
  enter(QStringLiteral("OR"));
  // The code search opens with the given text and is closed by the fixture helper without a
  // choice.
  closeCodeSearchListSaying(
      QStringLiteral("No item of OR begins with \"RR01\". Every item of the list is shown below."));
  enter(QStringLiteral("RR01"));  // the recovery room's, not the operating room's: nothing found
  EXPECT_EQ(row(1), cells({"OR", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
}

TEST_F(ItemStepsTest, AnErrorInAStepIsReportedAndTheLineKeepsWhatTheStepWrote) {
  openCharge(QStringLiteral("900101"));
  enter(QStringLiteral("RR"));
  // Removing the code search makes the item step fail partway through. The failure is reported in
  // a message containing "code search", and the line keeps only its department.
  modGlobals::CodeSearch.reset();
  script().expectMessageContaining(QStringLiteral("code search"), kNotification, vbInformation, vbOK);
  enter(QStringLiteral("RR01"));
  EXPECT_EQ(row(1), cells({"RR", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
}

}  // namespace
}  // namespace itemsteps_test

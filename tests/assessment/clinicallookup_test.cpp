// Enter on the item code of the clinical assessment: stock items, doctors,
// each department's other revenue and catalogue, the rate letter, the
// refusals, and the remarks dialog asked for every priced service or exam.

#include "clinical_fixture.h"
#include "components/picklist.h"

namespace clinicallookup_test {
namespace {

using clinicaltest::ClinicalTest;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbYes;
namespace col = charges::col;
namespace ccol = assessment::clinical_col;

// Google Test cases drive the clinical assessment grid through the ClinicalTest fixture. Each case
// opens the form with openClinical and queues the message boxes it expects with expect. It
// registers handlers for modal dialogs with onModal or remarksOk, types cells with enter, and then
// checks cell text and the cursor from at(). Expectations and handlers are registered before the
// enter that raises them, and script().verifyDone() is asserted afterwards. Database rows and
// hospital settings are changed with exec, setHospital and setFlag before the form opens, so the
// lookup reads them.
const QString kNotification = QStringLiteral("Notification");
const QString kZeroPrice = QStringLiteral(
    "Record(s) indicate that the amount of the item is zero. \r\nPlease contact EDP for further assistance.");
// Raised only for x-ray exams in these cases; the answer decides whether 100 is added to the rate.
const QString kPortable = QStringLiteral("Use Portable Machine?");

// Helpers for the lookup cases: stock locations, picking rows from the drug picker, entering a
// line, and checking a refused line.
class ClinicalLookupTest : public ClinicalTest {
 protected:
  // Pharmacy and central supply without a stock location: their own catalogue rule.
  void withoutStockLocation() {
    // With no stock location, PH and CS stop using the located picker and fall under the rule
    // tested in PharmacyAndSupplyWithoutALocationByTheirOwnRule.
    exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET locationid = NULL WHERE revenueid IN ('PH','CS')"));
  }
  // The widget must be the pick list, since the cast is unchecked; the chosen row is selected and
  // confirmed with OK.
  static void pick(QWidget& w, int r) {
    auto& list = static_cast<components::frmPickList&>(w);
    list.grdList->setRow(r);
    list.cmdOK->click();
  }
  static void pickCode(QWidget& w, const QString& code) {
    auto& list = static_cast<components::frmPickList&>(w);
    // Scanning starts at row 1 and compares the trimmed column 1, which holds the item code.
    for (int r = 1; r < list.grdList->Rows(); ++r) {
      if (list.grdList->TextMatrix(r, 1).trimmed() == code) {
        pick(w, r);
        return;
      }
    }
    // If no row matches, the failure is recorded without stopping the test, and Cancel closes the
    // modal so entry can go on.
    ADD_FAILURE() << "not listed: " << code.toStdString();
    list.cmdCancel->click();
  }
  // Department and item of the current line.
  void line(const QString& dept, const QString& item) {
    // The first enter commits the department and moves the cursor to the Code column, where the
    // second is typed.
    enter(dept);
    enter(item);
  }
  void emptied(int r) {
    // A refused item leaves the row unqualified and sends the cursor back to the Dept column of
    // the same row.
    EXPECT_FALSE(entry().QualifiedRow(r));
    EXPECT_EQ(at(), std::make_pair(r, int(col::Dept)));
  }
};

TEST_F(ClinicalLookupTest, EachDepartmentsCatalogueByTheRateLetter) {
  struct Case {
    const char* dept;
    const char* code;
    const char* table;
    const char* key;
    const char* description;
  };
  // Each row names the catalogue table and key column that rate() reads, so the expected price
  // comes from the same rate letter the form uses.
  const Case cases[] = {
      {"LB", "CBC", "tbCoLabExam", "LabexamID", "COMPLETE BLOOD COUNT"},
      {"XR", "CXPA", "tbCoXrayExam", "XrayexamID", "CHEST PA"},
      {"US", "WAB", "tbCoultraExam", "UltraexamID", "WHOLE ABDOMEN ULTRASOUND"},
      {"CT", "CTHP", "tbCoCTExam", "CTExamID", "CT SCAN, HEAD (PLAIN)"},
      {"HS", "2DE", "tbCoHSExam", "HSExamID", "2D ECHOCARDIOGRAPHY"},
      {"NU", "BSCN", "tbCoNuclearExam", "NuclearExamID", "BONE SCAN, WHOLE BODY"},
      {"PT", "PTEV", "tbCoPTExam", "PTExamID", "PHYSICAL THERAPY EVALUATION"},
      {"PA", "ABG", "tbCoRTSExam", "RTSExamID", "ARTERIAL BLOOD GAS ANALYSIS"},
      // No catalogue of its own: its other revenue.
      {"AU", "AU91", "TBCOOTHERREVENUE", "OTHERREVENUEID", "EAR MOLD IMPRESSION"},
      // A code both a laboratory service and a laboratory exam is the service.
      {"LB", "HGT", "TBCOOTHERREVENUE", "OTHERREVENUEID", "HEMOGLUCOSE TEST, BEDSIDE"},
  };
  for (const char* admission : {"900101", "300001B"}) {
    // The admission ending in B is the out-patient one, priced at letter A; the other is priced at
    // letter B.
    const bool outPatient = QLatin1String(admission).endsWith(QLatin1Char('B'));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << admission << " " << c.dept << " " << c.code);
      openClinical(QLatin1String(admission));
      // Every priced exam or service raises the remarks dialog, so it is answered before the line
      // is typed.
      remarksOk();
      // Answering No keeps the x-ray price at its plain rate.
      if (QLatin1String(c.dept) == QLatin1String("XR"))
        expect(kPortable, QStringLiteral("Message"), vbInformation, vbNo);
      line(QLatin1String(c.dept), QLatin1String(c.code));
      EXPECT_TRUE(script().verifyDone());
      const QString price = rate(QLatin1String(c.table), QLatin1String(c.key), QLatin1String(c.code),
                                 outPatient ? QStringLiteral("A") : QStringLiteral("B"));
      // Eight cells from Dept to ARCode: quantity 1, unit price and amount equal, and the last two
      // left blank.
      EXPECT_EQ(cells(1, col::Dept, col::ARCode),
                (QStringList{QLatin1String(c.dept), QLatin1String(c.code), QLatin1String(c.description), "1", price,
                             price, "", ""}));
      EXPECT_EQ(seenDept, QLatin1String(c.dept));
      EXPECT_EQ(seenExam, QLatin1String(c.code));
      // A priced code moves the cursor on to Quantity.
      EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
    }
  }
}

TEST_F(ClinicalLookupTest, ThePortableMachineAddsItsHundred) {
  openClinical();
  remarksOk();
  expect(kPortable, QStringLiteral("Message"), vbInformation, vbYes);
  line(QStringLiteral("XR"), QStringLiteral("CXPA"));
  // Answering Yes adds 100 to the class B rate. For example, a rate of 350 shows as 450.
  EXPECT_EQ(cell(1, col::UnitPrice),
            charges::NumberText(rate(QStringLiteral("tbCoXrayExam"), QStringLiteral("XrayexamID"),
                                     QStringLiteral("CXPA"), QStringLiteral("B"))
                                    .toDouble() +
                                100));
  // Quantity is 1, so the amount equals the raised price.
  EXPECT_EQ(cell(1, col::Amount), cell(1, col::UnitPrice));
}

TEST_F(ClinicalLookupTest, ALetterWithoutARateEmptiesTheLine) {
  struct Case {
    const char* room;
    const char* dept;
    const char* code;
    int portable;  // 0: not asked
  };
  // Class G: the laboratory and x-ray rate only A to F; class X chooses no rate at all.
  // XSPV is rated for classes A and B only: the portable machine adds nothing to no rate.
  const Case cases[] = {{"RR-G9", "LB", "CBC", 0},
                        {"RR-G9", "XR", "CXPA", vbYes},
                        {"RR-C9", "XR", "XSPV", vbYes},
                        {"OR-H1", "AU", "AU91", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room << " " << c.code);
    openClinical();
    // The room text is set before the line, so the rate letter comes from that room.
    window().txtRoom->setText(QLatin1String(c.room));
    remarksOk();
    // Only the x-ray cases ask about the portable machine before the zero price is refused.
    if (c.portable) expect(kPortable, QStringLiteral("Message"), vbInformation, c.portable);
    expect(kZeroPrice, QStringLiteral("Message"), vbCritical);
    line(QLatin1String(c.dept), QLatin1String(c.code));
    EXPECT_TRUE(script().verifyDone());
    emptied(1);
  }
}

TEST_F(ClinicalLookupTest, TheSameItemTwiceInADepartmentIsRefusedWithItsKindsMessage) {
  struct Case {
    const char* dept;
    const char* code;
    const char* message;
    bool remarks;
  };
  const Case cases[] = {{"LB", "CBC", "Can't charge the same exam.", true},
                        {"AU", "AU91", "Can't charge the same service.", true},
                        {"PH", "101", "Can't charge the same medicine/supply.", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    openClinical();
    // A stock item such as PH 101 raises no remarks dialog, so none is answered.
    if (c.remarks) remarksOk();
    line(QLatin1String(c.dept), QLatin1String(c.code));
    // The quantity ends row 1, and the cursor must reach row 2 before the repeat is tried.
    enter(QStringLiteral("1"));
    ASSERT_EQ(at(), std::make_pair(2, int(col::Dept)));
    enter(QLatin1String(c.dept));
    expect(QLatin1String(c.message), kNotification, vbInformation);
    enter(QLatin1String(c.code));
    // The repeated code is refused in place: the cursor stays on Code, and neither description nor
    // price is filled.
    EXPECT_EQ(at(), std::make_pair(2, int(col::Code)));
    EXPECT_EQ(cell(2, col::Description), QString());
    EXPECT_EQ(cell(2, col::UnitPrice), QString());
  }
}

TEST_F(ClinicalLookupTest, DoctorsWaitForTheirFee) {
  openClinical();
  enter(QStringLiteral("MD"));
  enter(QStringLiteral("D0001"));
  const QString last =
      scalar(QStringLiteral("SELECT LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D0001'")).toString();
  const QString first =
      scalar(QStringLiteral("SELECT FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D0001'")).toString();
  // The description is "Last, First" from the trimmed doctor names. Quantity is blank and the fee
  // starts at 0.
  EXPECT_EQ(cells(1, col::Dept, col::Amount),
            (QStringList{"MD", "D0001", last.trimmed() + ", " + first.trimmed(), "", "0", ""}));
  EXPECT_FALSE(script().modalWindows().contains(QStringLiteral("frmClinicalAssessmentRemarks")));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  enter(QStringLiteral("1"));
  ASSERT_EQ(at(), std::make_pair(1, int(col::UnitPrice)));
  // A fee of 0 raises this notification; the following 1500 is then taken as the fee, and the
  // amount is 1 × 1500.
  expect(QStringLiteral("Quantity should be greater than zero(0)."), kNotification, vbInformation);
  enter(QStringLiteral("0"));
  enter(QStringLiteral("1500"));
  EXPECT_EQ(cells(1, col::Quantity, col::Amount), (QStringList{"1", "1500", "1500"}));
  // A complete doctor line moves the cursor to the next row's department.
  EXPECT_EQ(at(), std::make_pair(2, int(col::Dept)));
}

TEST_F(ClinicalLookupTest, StockItemsTypedOrPickedAndTheirRefusals) {
  openClinical();
  line(QStringLiteral("PH"), QStringLiteral("101"));
  // Code 101 is shown padded to six digits. The amount stays 0 until a quantity is entered, and
  // the item comes from location 20.
  EXPECT_EQ(cells(1, col::Dept, col::ARCode), (QStringList{"PH", "000101", "BIOGESIC", "1", "6.5", "0", "20", ""}));
  EXPECT_EQ(at(), std::make_pair(1, int(col::Quantity)));
  EXPECT_TRUE(script().modalWindows().isEmpty()) << "no remarks for a stock item";
  enter(QStringLiteral("2"));
  // 2 × 6.5 gives 13.
  EXPECT_EQ(cell(1, col::Amount), QStringLiteral("13"));

  // Letters open the picker over the department's location.
  enter(QStringLiteral("PH"));
  // The handler is registered before the letters are typed; it picks the first row, ZOFRAN at 365.
  script().onModal(QStringLiteral("frmDrugList"), [](QWidget& w) { pick(w, 1); });
  enter(QStringLiteral("ZOF"));
  EXPECT_EQ(cells(2, col::Dept, col::Location), (QStringList{"PH", "000106", "ZOFRAN", "1", "365", "0", "20"}));

  struct Case {
    const char* typed;
    bool allowZeroOnHand;
    const char* message;
    const char* title;
    int icon;
  };
  const Case cases[] = {
      {"999999", false, "Code does not exist.", "Notification", vbInformation},
      {"116", false, "Record is inactive. Please check build file of items.", "Message", vbExclamation},
      {"110", true, "MORPHINE has no stocks left. The system can't process the specified item.", "Notification",
       vbCritical}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Even with zero on-hand allowed, MORPHINE is still refused because it has no stock left.
    setHospital(QStringLiteral("AllowZeroOnHand"), c.allowZeroOnHand ? 1 : 0);
    openClinical();
    enter(QStringLiteral("PH"));
    expect(QLatin1String(c.message), QLatin1String(c.title), c.icon);
    enter(QLatin1String(c.typed));
    EXPECT_EQ(cell(1, col::Description), QString());
    EXPECT_EQ(at(), std::make_pair(1, int(col::Code)));
  }
}

TEST_F(ClinicalLookupTest, StockItemPricesPackageOutPatientAndClientRules) {
  // A package kept at the pharmacy.
  exec(
      QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, DrugName, Description, ItemType, Inactive, "
                     "SellingPriceIn, SellingPriceOut) VALUES ('RRKIT01P', 'RECOVERY ROOM BASIC KIT', 'KIT', 'S', 0, "
                     "1, 1)"));
  exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) VALUES ('RRKIT01P', '20', 50)"));
  struct Case {
    const char* admission;
    const char* code;
    const char* roomClass;
    bool byPatientType;
    const char* client;
    const char* price;  // nullptr: refused for its zero price
  };
  // The kit costs 1100 in class B, is refused in class G, and costs its selling price of 1 for
  // client ORVAN. Item 101 costs 5.75 either when priced by type for the out-patient admission or
  // for ORVAN; it costs 6.5 otherwise.
  const Case cases[] = {
      {"900101", "RRKIT01P", "B", false, "", "1100"},   {"900101", "RRKIT01P", "G", false, "", nullptr},
      {"900101", "RRKIT01P", "B", false, "ORVAN", "1"}, {"900201B", "101", "B", true, "", "5.75"},
      {"900201B", "101", "B", false, "", "6.5"},        {"900101", "101", "B", true, "", "6.5"},
      {"900101", "101", "B", false, "ORVAN", "5.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.admission << " " << c.code << " " << c.roomClass << " " << c.client);
    // When set, supply prices follow the patient type instead of the room class.
    setFlag(QStringLiteral("RRSupplyRateBasePType"), c.byPatientType);
    openClinical(QLatin1String(c.admission));
    // The globals are set after the form opens and before the code is typed, so the lookup reads
    // these values.
    modGlobals::RoomClassID = QLatin1String(c.roomClass);
    modGlobals::ClientName = QLatin1String(c.client);
    enter(QStringLiteral("PH"));
    if (!c.price) expect(kZeroPrice, QStringLiteral("Message"), vbCritical);
    const QString code = QLatin1String(c.code);
    // Codes ending in P are the package, reached through the picker by typing part of its name.
    if (code.endsWith(QLatin1Char('P'))) {
      // Letters: the package is picked by its name.
      script().onModal(QStringLiteral("frmDrugList"), [code](QWidget& w) { pickCode(w, code); });
      enter(QStringLiteral("RECOVERY"));
    } else {
      enter(code);
    }
    EXPECT_TRUE(script().verifyDone());
    if (c.price)
      EXPECT_EQ(cell(1, col::UnitPrice).trimmed(), QLatin1String(c.price));
    else
      emptied(1);
  }
}

TEST_F(ClinicalLookupTest, PharmacyAndSupplyWithoutALocationByTheirOwnRule) {
  withoutStockLocation();
  openClinical();
  remarksOk(QStringLiteral("AFTER MEALS"));
  line(QStringLiteral("PH"), QStringLiteral("000101"));
  // Without a location, the amount equals the unit price at once, the Location cell is blank, and
  // the remarks dialog fills the Remarks column.
  EXPECT_EQ(cells(1, col::Dept, col::Location), (QStringList{"PH", "000101", "BIOGESIC", "1", "6.5", "6.5", ""}));
  EXPECT_EQ(cell(1, ccol::Remarks), QStringLiteral("AFTER MEALS"));
  EXPECT_EQ(seenDept, QStringLiteral("PH"));
  EXPECT_FALSE(script().modalWindows().contains(QStringLiteral("frmDrugList")));
  enter(QStringLiteral("1"));

  // Central supply: the picker over location 21 first.
  enter(QStringLiteral("CS"));
  script().onModal(QStringLiteral("frmDrugList"), [](QWidget& w) {
    // The picker opens with the typed letters already in its search box.
    EXPECT_EQ(static_cast<components::frmPickList&>(w).txtSearch->text(), QStringLiteral("DISP"));
    pick(w, 1);
  });
  remarksOk();
  enter(QStringLiteral("DISP"));
  EXPECT_EQ(cell(2, col::Dept), QStringLiteral("CS"));
  EXPECT_FALSE(cell(2, col::Description).isEmpty());
  EXPECT_EQ(cell(2, col::Quantity), QStringLiteral("1"));
  // The picked supply code is kept so that the same item can be picked again below.
  const QString supply = cell(2, col::Code);
  enter(QStringLiteral("1"));

  struct Case {
    const char* dept;
    const char* typed;
    const char* message;
    const char* title;
    int icon;
  };
  const Case cases[] = {
      {"PH", "999999", "Code does not exist.", "Notification", vbInformation},
      {"PH", "000116", "Record is inactive. Please check build file of items.", "Message", vbExclamation},
      {"PH", "000101", "Can't charge the same item!", "Notification", vbInformation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A refusal leaves the cursor on the code, so each case goes back to row 3's department first.
    go(3, col::Dept);
    enter(QLatin1String(c.dept));
    expect(QLatin1String(c.message), QLatin1String(c.title), c.icon);
    enter(QLatin1String(c.typed));
    EXPECT_EQ(cell(3, col::Description), QString());
  }
  go(3, col::Dept);
  enter(QStringLiteral("CS"));
  script().onModal(QStringLiteral("frmDrugList"), [&supply](QWidget& w) { pickCode(w, supply); });
  // Picking the same supply again is refused with its own wording, ending in a full stop rather
  // than the exclamation mark used for PH.
  expect(QStringLiteral("Can't charge the same item."), kNotification, vbInformation);
  enter(QStringLiteral("DISP"));
  EXPECT_EQ(cell(3, col::Description), QString());
}

TEST_F(ClinicalLookupTest, ADepartmentWithoutCatalogueGoesStraightToTheRemarks) {
  openClinical();
  enter(QStringLiteral("AU"));
  // The department's other revenue is its only catalogue: the nurse is told that nothing begins with her text.
  closeCodeSearchListSaying(
      QStringLiteral("No item of AU begins with \"ZZZ\". Every item of the list is shown below."));
  remarksOk();
  // An unknown AU code still reaches the remarks dialog, and it is then refused for its zero
  // price.
  expect(kZeroPrice, QStringLiteral("Message"), vbCritical);
  enter(QStringLiteral("ZZZ"));
  EXPECT_EQ(seenExam, QStringLiteral("ZZZ"));
  EXPECT_EQ(seenDept, QStringLiteral("AU"));
  emptied(1);

  // A department code the list does not hold only moves on.
  entry().SetCell(1, col::Dept, QStringLiteral("ZZ"));
  go(1, col::Code);
  enter(QStringLiteral("CBC"));
  EXPECT_EQ(cell(1, col::Description), QString());
  // Only the zero-price message from above has been shown, so the unknown department refused
  // nothing and told nothing.
  EXPECT_TRUE(script().messages().size() == 1) << "nothing told but the zero price above";
}

TEST_F(ClinicalLookupTest, TheLaboratoryLinesSpecimenAndRemarksComeFromTheDialog) {
  // Logging starts before the form opens, so sent() can find the specimen query.
  startLog();
  openClinical();
  enter(QStringLiteral("LB"));
  script().onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [](QWidget& w) {
    auto& r = static_cast<frmClinicalAssessmentRemarks&>(w);
    ASSERT_TRUE(r.Picture1->isVisible());
    // Row 2 of the specimen grid is clicked, and its code PL is expected in the Specimen column.
    r.mshflexSpecimen->setRow(2);
    r.mshflexSpecimen_Click();
    r.txtRemarks->setText(QStringLiteral("patient's\nfasting"));
    r.cmdOption->click();
  });
  enter(QStringLiteral("RBS"));
  EXPECT_EQ(cell(1, ccol::Specimen), QStringLiteral("PL"));
  // The newline is stored as a space and the apostrophe as a backtick.
  EXPECT_EQ(cell(1, ccol::Remarks), QStringLiteral("patient`s fasting"));
  EXPECT_TRUE(sent(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen 'RBS'")));
}

}  // namespace
}  // namespace clinicallookup_test

// The charge-entry look-ups: what each sends, what it answers for a row, for
// no row and for Null fields, and which of them report or swallow a failure.

#include "core/lookups_charge.h"

#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "shell/mdiOrMenu.h"
#include "support/windows.h"

#include <QLabel>

namespace {

using forms::vbCritical;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// Runs against the logged-in demo station; the statement log, scalar and the message script come
// from the base fixture.
class ChargeLookupsTest : public testsupport::LoggedInTest {
 protected:
  // Runs SQL on the test's own connection; values fill the '?' markers in order.
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
  // The statements sent by `call`, and nothing else.
  template <class Call>
  QStringList sentBy(Call call) {
    // Clearing first means the list returned holds only what call sent, not the setup statements
    // before it.
    clearLog();
    call();
    return statements();
  }
  // The next statement fails as a lost connection would.
  void loseTheConnection() { conn->Close(); }
  void expectReported() {
    // The report a failing look-up shows: a message containing the IT-department line, titled
    // Notification, answered OK.
    script().expectMessageContaining(QStringLiteral("Please notify your IT department."),
                                     QStringLiteral("Notification"), vbInformation, vbOK);
  }
};

// The class letter picks among RateA to RateE after trimming, so " C " reads RateC; lowercase "c"
// and letters past E give an empty string. Numbers come back with a leading blank unless negative
// (" 100", "-20"), and a Null rate as an empty string.
TEST_F(ChargeLookupsTest, PackageRateByClassAsTheRateColumnsShowIt) {
  startLog();
  exec(
      QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (packageid, RateA, RateB, RateC, RateD, RateE) "
                     "VALUES ('PK1', 100, 0, 150, -20, NULL)"));
  struct Case {
    const char* cls;
    const char* rate;
  };
  const Case cases[] = {{"A", " 100"}, {" C ", " 150"}, {"B", " 0"}, {"D", "-20"}, {"E", ""},
                        {"F", ""},     {"G", ""},       {"H", ""},   {"c", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(core::GetPackageRate(QStringLiteral(" PK1 "), QString::fromLatin1(c.cls)), QString::fromLatin1(c.rate))
        << c.cls;
  // An unknown package answers empty, like a Null rate.
  EXPECT_EQ(core::GetPackageRate(QStringLiteral("NONE"), QStringLiteral("A")), QString());
  // The package id is trimmed into the statement; RRKIT02P is a demo package whose RateE is
  // 1850.5.
  EXPECT_EQ(sentBy([] { core::GetPackageRate(QStringLiteral(" RRKIT02P "), QStringLiteral("E")); }),
            QStringList{"Select * from INVENTORY..tbInvPackage where packageid ='RRKIT02P'"});
  EXPECT_EQ(core::GetPackageRate(QStringLiteral("RRKIT02P"), QStringLiteral("E")), QStringLiteral(" 1850.5"));
}

// The class comes back upper-cased, so 'c' reads "C", and the room id is trimmed into the
// procedure call.
TEST_F(ChargeLookupsTest, RoomClassComesInCapitals) {
  startLog();
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('LC-1', 'c', 'RR'), "
                     "('NC-1', NULL, 'RR')"));
  EXPECT_EQ(sentBy([] { EXPECT_EQ(core::GetRoomClassification(QStringLiteral(" LC-1 ")), QStringLiteral("C")); }),
            QStringList{"STATION..sp_Nurse_Get_RoomClassification 'LC-1'"});
  // A Null class and a missing room both read empty.
  EXPECT_EQ(core::GetRoomClassification(QStringLiteral("NC-1")), QString());
  EXPECT_EQ(core::GetRoomClassification(QStringLiteral("NO-ROOM")), QString());
}

TEST_F(ChargeLookupsTest, CodesAndTypesByTheirKeys) {
  startLog();
  exec(
      QStringLiteral("INSERT INTO STATION..tbNurseARCodes (RevenueID, Category, Kind, ARCode) "
                     "VALUES ('XX', 'NIC', '1', '1200-11'), ('XX', 'NIC', '2', NULL)"));
  // All three keys are trimmed into the procedure's arguments.
  EXPECT_EQ(sentBy([] { EXPECT_EQ(core::GetARCode(" XX ", " NIC ", " 1 "), QStringLiteral("1200-11")); }),
            QStringList{"STATION..sp_Get_ARCodes 'XX','NIC','1'"});
  EXPECT_EQ(core::GetARCode("XX", "NIC", "2"), QString()) << "a Null code";
  EXPECT_EQ(core::GetARCode("XX", "ERM", "1"), QString()) << "no row";
  // The demo data holds PH codes, so a non-empty answer shows real rows are read.
  EXPECT_FALSE(core::GetARCode("PH", "ERM", "1").isEmpty()) << "the demo's codes";

  // The Isnull in the statement turns a Null type into an empty string; location 21 is a demo row
  // of type C.
  EXPECT_EQ(sentBy([] { EXPECT_EQ(core::GetInventoryType(QStringLiteral(" 21 ")), QStringLiteral("C")); }),
            QStringList{"Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where "
                        "LocationID ='21'"});
  exec(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('30', NULL)"));
  EXPECT_EQ(core::GetInventoryType(QStringLiteral("30")), QString());
  EXPECT_EQ(core::GetInventoryType(QStringLiteral("99")), QString());
}

TEST_F(ChargeLookupsTest, DoctorsRateAndBills) {
  startLog();
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorRate (DoctorID, RateClass, Amount) VALUES ('DX', 'B', 1750.5), "
                     "('DX', 'C', NULL)"));
  // Both keys are trimmed; a Null amount and a missing class both answer 0.
  EXPECT_EQ(sentBy([] { EXPECT_EQ(core::GetDoctorsRate(" DX ", " B "), 1750.5); }),
            QStringList{"STATION..sp_Nurse_Get_Doctors_Rate 'DX','B'"});
  EXPECT_EQ(core::GetDoctorsRate("DX", "C"), 0);
  EXPECT_EQ(core::GetDoctorsRate("DX", "H"), 0);

  struct Case {
    const char* doctor;
    double amount;
    int status;
    bool has;
  };
  // Only DA counts: a bill needs Status 1 and an amount above zero, so DB's zero amount, DC's
  // status 0 and DD's negative amount each answer false.
  const Case cases[] = {{"DA", 500, 1, true}, {"DB", 0, 1, false}, {"DC", 500, 0, false}, {"DD", -5, 1, false}};
  for (const Case& c : cases) {
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Amount, Status) "
                        "VALUES (?, 'FEE', ?, ?)"),
         {QString::fromLatin1(c.doctor), c.amount, c.status});
    EXPECT_EQ(core::HasDoctorBills(QString::fromLatin1(c.doctor)), c.has) << c.doctor;
  }
  EXPECT_EQ(sentBy([] { core::HasDoctorBills(QStringLiteral(" DA ")); }),
            QStringList{"Select * from BUILD_FILE..tbCoDoctorBill Where DoctorID ='DA' and Status = 1 and Amount >0"});
}

// A slip number is used if any of the three tables carries it as a reference; the argument is
// trimmed, and "c3r" is found as well as "C3R".
TEST_F(ChargeLookupsTest, ASlipNumberFoundInAnyOneReferenceTableIsUsed) {
  startLog();
  exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, Amount) VALUES ('900101', 'C1R', 1)"));
  exec(QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, RefNum, Amount) VALUES ('900201B', 'C2R', 1)"));
  exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId) VALUES ('C3R', '900101', 'X')"));
  const struct {
    const char* number;
    bool used;
  } cases[] = {{"C1R", true}, {"C2R", true}, {" C3R ", true}, {"C4R", false}, {"c3r", true}};
  for (const auto& c : cases) EXPECT_EQ(core::RefNumExists(QString::fromLatin1(c.number)), c.used) << c.number;
  // One statement joins the three tables with Union All, so one round trip answers for all of
  // them.
  EXPECT_EQ(sentBy([] { core::RefNumExists(QStringLiteral(" C3R ")); }),
            QStringList{"Select Refnum From BILLING..tbBillDailyBill Where Refnum = 'C3R' Union All  Select Refnum "
                        "From BILLING..tbBillOPDailyOut Where Refnum = 'C3R' Union All  Select Refnum From "
                        "INVENTORY..tbInvStockcard Where Refnum = 'C3R'"});
  // The demo's next three slip numbers are taken, one in each table.
  const int next = scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt();
  // Numbers run as "C<n>R": the counter's number and the two after it are taken, the third after
  // is free.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(core::RefNumExists(QStringLiteral("C%1R").arg(next + i))) << i;
  EXPECT_FALSE(core::RefNumExists(QStringLiteral("C%1R").arg(next + 3)));
}

TEST_F(ChargeLookupsTest, NextChargeSlipShowsInTheMainWindowsLabelWithoutChangingTheCounter) {
  startLog();
  QStringList shown;
  core::SetNextChargeSlipDisplay([&shown](const QString& number) { shown << number; });
  exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 100987"));
  // GetNextChargeSlip reads the counter first and hands the number to the display callback; the
  // counter in the table stays as it was.
  const QStringList sent = sentBy([] { core::GetNextChargeSlip(); });
  ASSERT_FALSE(sent.isEmpty());
  EXPECT_EQ(sent.first(), QStringLiteral("Select * from STATION..tbRRChargeSlip"));
  EXPECT_EQ(shown, QStringList{"100987"});
  EXPECT_EQ(scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), 100987);

  // A Null counter shows an empty text.
  exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = NULL"));
  core::GetNextChargeSlip();
  EXPECT_EQ(shown.last(), QString());
  // With no counter row the callback is never called.
  exec(QStringLiteral("DELETE FROM STATION..tbRRChargeSlip"));
  core::GetNextChargeSlip();
  EXPECT_EQ(shown.size(), 2) << "no counter row: the label keeps its number";

  // An empty callback stands for no main window; the call must still finish quietly.
  core::SetNextChargeSlipDisplay({});
  exec(QStringLiteral("INSERT INTO STATION..tbRRChargeSlip (Chargeslip) VALUES (5)"));
  core::GetNextChargeSlip();  // no main window: shown nowhere, and no failure
  EXPECT_EQ(shown.size(), 2);
}

// The number shown is the one the next slip gets: where the counter's number
// (and those after it) already carry postings, as the demo station's next
// three do, the first free one after them; the counter stays as it is.
TEST_F(ChargeLookupsTest, NextChargeSlipIsTheFirstNumberNoPostingCarries) {
  QStringList shown;
  core::SetNextChargeSlipDisplay([&shown](const QString& number) { shown << number; });
  // The demo counter's number and the next two carry postings, so counter + 3 is what is shown.
  const int counter = scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt();
  core::GetNextChargeSlip();
  EXPECT_EQ(shown, QStringList{QString::number(counter + 3)});
  EXPECT_EQ(scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip")).toInt(), counter);
  core::SetNextChargeSlipDisplay({});

  struct Case {
    const char* counter;
    const char* next;
  };
  // Inputs are trimmed; a number nobody has posted, an empty string and one that is not a bare
  // number ("C5R") come back unchanged.
  const Case cases[] = {{"100987", "100987"}, {" 5 ", "5"}, {"", ""}, {"C5R", "C5R"}};
  for (const Case& c : cases)
    EXPECT_EQ(core::NextFreeChargeSlip(QLatin1String(c.counter)), QLatin1String(c.next)) << c.counter;
  // Starting at the counter or one past it both skip to counter + 3, the first number no posting
  // carries.
  EXPECT_EQ(core::NextFreeChargeSlip(QString::number(counter)), QString::number(counter + 3));
  EXPECT_EQ(core::NextFreeChargeSlip(QString::number(counter + 1)), QString::number(counter + 3));
}

TEST_F(ChargeLookupsTest, TheMainWindowShowsTheNextSlipWhileItExists) {
  // Uses the real main window: its second slip label takes the counter's number, replacing the
  // stale one set before.
  exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 100321"));
  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  main.lblCS[1]->setText(QStringLiteral("100320"));
  core::GetNextChargeSlip();
  EXPECT_EQ(main.lblCS[1]->text(), QStringLiteral("100321"));
  // Unloading and flushing destroys the window, so the later call has no label to write to.
  forms::Form<mdiOrMenu>::unload();
  forms::FlushUnloaded();
  modGlobals::UserSession = session;  // the main window's unload let the connection go
  exec(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 100322"));
  core::GetNextChargeSlip();  // the window is gone: nothing to show it in, and no fault
}

TEST_F(ChargeLookupsTest, RevenueLocationBecomesTheInventoryLocationOnlyWhenThereIsOne) {
  startLog();
  // A marker value shows whether the look-up overwrote the global.
  modGlobals::InventoryLocationID = QStringLiteral("KEPT");
  // Code RR has no location, so the Isnull gives an empty string, the answer is false and the
  // global is kept.
  EXPECT_EQ(sentBy([] { EXPECT_FALSE(core::GetRevenueLocation(QStringLiteral(" RR "))); }),
            QStringList{"Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode where "
                        "revenueid = 'RR'"});
  EXPECT_EQ(modGlobals::InventoryLocationID, QStringLiteral("KEPT")) << "a code without a location";
  EXPECT_FALSE(core::GetRevenueLocation(QStringLiteral("NO SUCH CODE")));
  EXPECT_EQ(modGlobals::InventoryLocationID, QStringLiteral("KEPT"));
  // CS and PH carry locations 21 and 20 in the demo; each true answer overwrites the global.
  EXPECT_TRUE(core::GetRevenueLocation(QStringLiteral("CS")));
  EXPECT_EQ(modGlobals::InventoryLocationID, QStringLiteral("21"));
  EXPECT_TRUE(core::GetRevenueLocation(QStringLiteral("PH")));
  EXPECT_EQ(modGlobals::InventoryLocationID, QStringLiteral("20"));
}

TEST_F(ChargeLookupsTest, DrugOnHandTakesTheItemFirstAndTheLocationSecond) {
  startLog();
  // The item is the first argument and the location the second; swapping them, or an unknown item,
  // finds no stock and answers 0.
  EXPECT_EQ(sentBy([] { EXPECT_EQ(core::GetDrugOnHand(QStringLiteral("000510"), QStringLiteral("21")), 70); }),
            QStringList{"INVENTORY..Drug_Invent '000510','21'"});
  EXPECT_EQ(core::GetDrugOnHand(QStringLiteral("000510"), QStringLiteral("20")), 0);
  EXPECT_EQ(core::GetDrugOnHand(QStringLiteral("21"), QStringLiteral("000510")), 0) << "the other order finds nothing";
  EXPECT_EQ(core::GetDrugOnHand(QStringLiteral("000105"), QStringLiteral("20")), 120);
  EXPECT_EQ(core::GetDrugOnHand(QStringLiteral("NONE"), QStringLiteral("20")), 0);
  // Unlike most look-ups here, the arguments go out with their blanks.
  EXPECT_EQ(sentBy([] { core::GetDrugOnHand(QStringLiteral(" 000105"), QStringLiteral("20 ")); }),
            QStringList{"INVENTORY..Drug_Invent ' 000105','20 '"})
      << "sent as given";
}

// The HMO check runs first and ends the look-up when it says no. For an admission the room's class
// is looked up ('b' becomes B); for the outpatient visit 900201B no room is read and class A is
// used. A missing room gives no class and no rate request, so 0.
TEST_F(ChargeLookupsTest, HmoRateByTheRoomsClassOrClassAForAVisitAndNothingForOthers) {
  startLog();
  // 900105's second guarantor is an HMO; 900101 pays personally.
  exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('HM-1', 'b', 'RR')"));
  // Moving the visit to account C0002 makes its HMO check answer yes, as the expected statements
  // show.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'C0002' WHERE IDNum = '900201B'"));
  struct Case {
    const char* id;
    const char* room;
    double rate;
    QStringList sent;
  };
  const Case cases[] = {
      {"900105",
       "HM-1",
       2090,
       {"RADIOLOGY..Radiology_CheckIfHMO '900105'", "STATION..sp_Nurse_Get_RoomClassification 'HM-1'",
        "Station..Nurse_GetHMORateByClass 'RR','RR01','B'"}},
      {"900201B",
       "HM-1",
       2200,
       {"RADIOLOGY..Radiology_CheckIfHMO '900201B'", "Station..Nurse_GetHMORateByClass 'RR','RR01','A'"}},
      {"900101", "HM-1", 0, {"RADIOLOGY..Radiology_CheckIfHMO '900101'"}},
      {"900105",
       "NO-ROOM",
       0,
       {"RADIOLOGY..Radiology_CheckIfHMO '900105'", "STATION..sp_Nurse_Get_RoomClassification 'NO-ROOM'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // -1 marks a rate the call never set.
    double rate = -1;
    EXPECT_EQ(sentBy([&] {
                rate = core::GetHMORateByClass(QString::fromLatin1(c.id), QString::fromLatin1(c.room),
                                               QStringLiteral("RR"), QStringLiteral("RR01"));
              }),
              c.sent);
    EXPECT_DOUBLE_EQ(rate, c.rate);
  }
  // An item with no HMO rate answers 0.
  EXPECT_EQ(core::GetHMORateByClass("900105", "HM-1", "RR", "NOT PRICED"), 0);
  // The patient id is trimmed; a stay that does not exist answers false.
  EXPECT_TRUE(core::CheckRadiologyHMO(QStringLiteral(" 900105 ")));
  EXPECT_FALSE(core::CheckRadiologyHMO(QStringLiteral("900101")));
  EXPECT_FALSE(core::CheckRadiologyHMO(QStringLiteral("NO-STAY")));
}

TEST_F(ChargeLookupsTest, OutPatientRateTypeHAndPackagesAndLateCharges) {
  startLog();
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'H' WHERE IDNum = '900201B'"));
  // True only for an outpatient whose RateType is H; 900202B and the inpatient 900101 answer
  // false.
  EXPECT_EQ(sentBy([] { EXPECT_TRUE(core::IsOPDRateTypeH(QStringLiteral("900201B "))); }),
            QStringList{"Patient_data..sp_Get_OPD_Classification '900201B '"})
      << "sent untrimmed";
  EXPECT_FALSE(core::IsOPDRateTypeH(QStringLiteral("900202B")));
  EXPECT_FALSE(core::IsOPDRateTypeH(QStringLiteral("900101")));

  // HasPackage trims the id and asks for a non-empty PackageId; 900101 has one, 900103 none.
  EXPECT_EQ(
      sentBy([] { EXPECT_TRUE(core::HasPackage(QStringLiteral(" 900101 "))); }),
      QStringList{"SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = '900101' and isnull(PackageId,'') <> ''"});
  EXPECT_FALSE(core::HasPackage(QStringLiteral("900103")));

  // Late charges: a discharged stay whose account billing has not closed.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = GETDATE() WHERE IDNum = '900103'"));
  // Only 900103, discharged just above, is open for late charges; the others and an unknown id are
  // not.
  const struct {
    const char* id;
    bool open;
  } stays[] = {{"900103", true}, {"900101", false}, {"900104", false}, {"NO-STAY", false}};
  for (const auto& s : stays) EXPECT_EQ(core::CheckReceivableUpdate(QString::fromLatin1(s.id)), s.open) << s.id;
  EXPECT_EQ(sentBy([] { core::CheckReceivableUpdate(QStringLiteral(" 900103 ")); }),
            QStringList{"PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate '900103'"});
}

TEST_F(ChargeLookupsTest, AnItemPostedTodayAsksWhetherToRepeatIt) {
  startLog();
  // The clock is fixed so "today" is the day of the first posting below and not of the one the day
  // before.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
  const QString question = QStringLiteral(
      "This Item has been POSTED TODAY AT 5/4/2026 10:30:00 AM! Do you wish to "
      "REPEAT it ?");
  exec(
      QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                     "TransDate) VALUES ('900101', 'C9R', 'CS', 'SUP0120', 1, 95, '2026-05-04 10:30:00'), "
                     "('900101', 'C8R', 'CS', 'SUP0033', 1, 45, '2026-05-03 10:30:00')"));
  // Answering No means not to repeat, so the call returns true and the item counts as posted;
  // answering Yes returns false.
  script().expectMessage(question, QStringLiteral("Message "), vbCritical, vbNo);
  EXPECT_EQ(sentBy([] { EXPECT_TRUE(core::CheckItemPosted(" 900101 ", " SUP0120 ", " CS ")); }),
            QStringList{"STATION..Nurse_CheckExam_Posted '900101','SUP0120','CS'"});
  script().expectMessage(question, QStringLiteral("Message "), vbCritical, vbYes);
  EXPECT_FALSE(core::CheckItemPosted("900101", "SUP0120", "CS")) << "repeated on purpose";
  // Neither of these asks a question, since the script holds no message for them.
  EXPECT_FALSE(core::CheckItemPosted("900101", "SUP0033", "CS")) << "posted yesterday";
  EXPECT_FALSE(core::CheckItemPosted("900101", "SUP0120", "PH")) << "another department";

  // Processed by the department today counts too.
  exec(
      QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                     "RecordStatus, ProcessDate) VALUES ('TX9', '900101', 'LB', '0012', 'X', '2026-05-04 08:05:00')"));
  // A communication-file row processed today counts too, and the question quotes its ProcessDate's
  // time.
  script().expectMessage(QStringLiteral("This Item has been POSTED TODAY AT 5/4/2026 8:05:00 AM! Do you wish to "
                                        "REPEAT it ?"),
                         QStringLiteral("Message "), vbCritical, vbNo);
  EXPECT_TRUE(core::CheckItemPosted("900101", "0012", "LB"));
  // Puts the clock back for later tests; the EXPECT checks above do not end the test early, so
  // this line still runs when they fail.
  engine::Clock::reset();
}

// Once the connection is closed, GetRevenueLocation, IsOPDRateTypeH and CheckRadiologyHMO each
// show the report and answer false. GetHMORateByClass and HasPackage answer quietly, and the other
// five throw ado::Error.
TEST_F(ChargeLookupsTest, ThreeReportTheirFailureTwoSwallowItTheRestPassItOn) {
  modGlobals::InventoryLocationID = QStringLiteral("KEPT");
  loseTheConnection();
  expectReported();
  EXPECT_FALSE(core::GetRevenueLocation(QStringLiteral("PH")));
  // A failed look-up leaves the global location as it was.
  EXPECT_EQ(modGlobals::InventoryLocationID, QStringLiteral("KEPT"));
  expectReported();
  EXPECT_FALSE(core::IsOPDRateTypeH(QStringLiteral("900201B")));
  expectReported();
  EXPECT_FALSE(core::CheckRadiologyHMO(QStringLiteral("900105")));
  // The HMO check inside reports; the rate itself says nothing more.
  expectReported();
  EXPECT_EQ(core::GetHMORateByClass("900105", "RR-01", "RR", "RR01"), 0);
  // No report is scripted here: HasPackage swallows the failure and answers false.
  EXPECT_FALSE(core::HasPackage(QStringLiteral("900101")));
  // Every scripted report was shown, and nothing else was.
  EXPECT_TRUE(script().verifyDone());

  EXPECT_THROW(core::GetARCode("PH", "NIC", "1"), ado::Error);
  EXPECT_THROW(core::GetPackageRate("RRKIT01P", "A"), ado::Error);
  EXPECT_THROW(core::RefNumExists("C1R"), ado::Error);
  EXPECT_THROW(core::GetDrugOnHand("000105", "20"), ado::Error);
  EXPECT_THROW(core::CheckItemPosted("900101", "0012", "LB"), ado::Error);
  // Four reports in all: the throwing look-ups add no message of their own.
  EXPECT_TRUE(script().messages().size() == 4);
}

}  // namespace

/*
 * Tests the patient search component: finding patients, admissions and out-patient visits, the
 * values loaded for each, refreshing them, the per-department cash-basis flags, room validation
 * with its picker dialog, and discharge. Each test starts from scripted forms reset and a seed of
 * T-numbered lookup rows, patients, admissions, histories, flags and visits, after which the
 * component is connected. Dialogs opened by the component are answered by handlers registered with
 * Script::onModal, and TearDown calls verifyDone before resetting the script. A test without the
 * fixture checks that an unconnected component raises ado::Error.
 */
#include "components/patientsearch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/engine/engine.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"
#include "support/support.h"

namespace {

using forms::Script;

// Every test states its own patients, stays, rooms and doctors (numbers
// starting with "T"), so the demo station may change without touching them.
class PatientSearchTest : public testsupport::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // Reset before seeding, so no handler left from an earlier test answers this test's dialogs.
    Script::instance().reset();
    seed();
    search.InitConnection(conn, QStringLiteral("APPSERVER"));
  }
  void TearDown() override {
    // Runs before reset, so it sees the handlers this test registered.
    Script::instance().verifyDone();
    Script::instance().reset();
    StationTest::TearDown();
  }

  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // TR-01 has both of its two beds occupied, TR-02 and TR-03 are free, and TR-09 has status 'I',
  // which the room list does not offer.
  void seed() {
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoStation (StationID, Description, Status) VALUES ('TS', 'TEST STATION', 'A')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, Description) VALUES ('T', 'TEST SUITE')"));
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, Status) "
        "VALUES ('TR-01', 'T', 'TS', 2750.5, 2, 2, 'A'), ('TR-02', 'T', 'TS', 1000, 1, 0, 'A'), "
        "('TR-03', 'T', 'TS', 1200, 1, 0, 'A'), ('TR-09', 'T', 'TS', 900, 1, 0, 'I')"));
    // TD02 has an empty middle name, which CompleteName drops ("BALTAZAR, NENITA").
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization, Status) "
        "VALUES ('TD01', 'ILAGAN', 'ROMEO', 'LUNA', 'SURGERY', 'A'), "
        "('TD02', 'BALTAZAR', 'NENITA', '', 'ANESTHESIOLOGY', 'A'), "
        "('TD03', 'CORPUZ', 'ALFREDO', 'SY', 'INTERNAL MEDICINE', 'A')"));
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..TBCOCOMPANY (ACCOUNTNUM, COMPANY, CompanyType) "
                       "VALUES ('TC01', 'TEST GUARANTOR INC.', 'C')"));
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoHowAdmitted (HowAdmittedID, Description) VALUES ('TA', 'TEST ARRIVAL')"));
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) VALUES ('TW', 'TEST WIDOWER')"));
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('TDI', 'TEST DIET')"));

    // The positional values are HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,
    // BloodType, Street, City and AccountNum; barangay is always empty and province always
    // RIVERSIDE.
    const QString master = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, CivilStatusID, BirthDate, "
        "BloodType, Street, Barangay, City, Province, AccountNum) VALUES (?, ?, ?, ?, ?, 'TW', ?, ?, ?, '', ?, "
        "'RIVERSIDE', ?)");
    exec(master, {"T0001", "MAGSAYSAY", "RUFINO", "ABAD", "M", "1960-04-12 00:00:00", "O+", "12 Mabini Street",
                  "Port Mira", "T0001"});
    // O'HARA carries a quote through binding; this patient's account is the company TC01.
    exec(master, {"T0002", "O'HARA", "LOURDES", "", "F", "1990-10-30 00:00:00", "A-", "", "San Isidro", "TC01"});
    // T0003 has no birth date, so its admission gets an empty Age.
    exec(master, {"T0003", "PADILLA", "ERNESTO", "CRUZ", "M", QVariant(), "", "", "", "T0003"});
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (Hospnum, Philhealth) VALUES ('T0001', '1')"));

    // Every admission arrives by TA, is admitted by TD01 and attended first by TD02; the second
    // attending doctor is bound per row.
    const QString admission = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, AccountNum, "
        "AccountNumII, RoomID, HowAdmittedID, AdmittingDr, AttendingDr1, AttendingDr2) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'TA', 'TD01', 'TD02', ?)");
    // T1001: open, unbilled, with TD03 as second attending doctor.
    exec(admission, {"T1001", "T0001", "2026-03-01 08:15:00", QVariant(), QVariant(), "T0001", "", "TR-01", "TD03"});
    // T1002: company account TC01, second account T0002, billed, and no second attending doctor.
    exec(admission,
         {"T1002", "T0002", "2026-02-20 10:00:00", QVariant(), "2026-02-25 16:00:00", "TC01", "T0002", "TR-01", ""});
    // T1003: already discharged.
    exec(admission, {"T1003", "T0003", "2026-01-10 09:00:00", "2026-01-15 11:00:00", "2026-01-15 10:00:00", "T0003", "",
                     "TR-02", ""});
    // T1001 has every flag set and a diet. T1002 has OkeyLab, OkeyPH and OkeyRR at 0 and OkeyXray
    // Null. T1003 has no row at all, which puts it on cash basis everywhere.
    exec(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, "
                       "OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR, DietID) "
                       "VALUES ('T1001', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'TDI'), "
                       "('T1002', 0, NULL, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, NULL)"));
    // T1002 has no history row; T1001's FinalDiagnosis is Null, and T1003's Height and Weight are
    // Null.
    exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
        "AdmittingImpression, FinalDiagnosis, Procedures, Height, Weight) "
        "VALUES ('T1001', 'ACUTE APPENDICITIS', 'ABDOMINAL PAIN', 'R/O APPENDICITIS', NULL, "
        "'APPENDECTOMY', 165, 62.5), "
        "('T1003', 'CHOLELITHIASIS', 'RUQ PAIN', '', 'CHOLELITHIASIS, S/P CHOLECYSTECTOMY', '', NULL, NULL)"));

    const QString visit = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, "
        "AccountNum, "
        "Doctor1, Doctor2, Doctor3, HowAdmittedID, ChiefComplaint, Diagnosis1, PatientType, RateType, OkeyLab) "
        "VALUES (?, ?, ?, NULL, ?, ?, 'TD03', ?, '', 'TA', ?, 'LACERATION', 'E', 'A', ?)");
    // T2001B belongs to T0003: unbilled, second doctor TD01, OkeyLab 1.
    exec(visit, {"T2001B", "T0003", "2026-03-02 09:30:00", QVariant(), "T0003", "TD01", "CUT ON THE RIGHT HAND", 1});
    // T2002B belongs to T0002: billed, on TC01, with a Null OkeyLab.
    exec(visit, {"T2002B", "T0002", "2026-03-01 14:00:00", "2026-03-01 15:00:00", "TC01", "", "FEVER", QVariant()});
  }

  PatientSearchComponent search;
};

// Each case checks both the return value and IsLoaded of the object the lookup fills, so a miss
// must also leave nothing loaded.
TEST_F(PatientSearchTest, FindsWhatExistsAndRefusesWhatDoesNot) {
  enum Kind { Patient, Admission, OutPatient };
  struct Case {
    Kind kind;
    const char* number;
    const char* hospNum;  // out-patient visits: the patient's number
    bool found;
  } cases[] = {
      {Patient, "T0001", "", true},
      {Patient, "  t0002 ", "", true},
      {Patient, "T0099", "", false},
      {Patient, "", "", false},
      {Patient, "T0001' OR '1'='1", "", false},
      {Admission, "T1001", "", true},
      {Admission, "T1001  ", "", true},
      {Admission, "T1003", "", true},  // discharged admissions are still found
      {Admission, "T1099", "", false},
      {Admission, "", "", false},
      {Admission, "T10'01", "", false},
      {Admission, "T2001B", "", true},  // a visit number answers from the visit
      {OutPatient, "T2001B", "T0003", true},
      {OutPatient, "t2001b ", " T0003", true},
      {OutPatient, "T2002B", "T0002", true},
      {OutPatient, "T2001B", "T0002", false},  // another patient's visit
      {OutPatient, "T2001B", "", false},
      {OutPatient, "T1001", "T0001", false},  // an admission is not a visit
      {OutPatient, "T2099B", "T0003", false},
  };
  for (const Case& c : cases) {
    const QString number = QString::fromLatin1(c.number);
    bool found = false;
    switch (c.kind) {
      case Patient:
        found = search.ValidatePatient(number);
        EXPECT_EQ(search.PatientMaster.IsLoaded(), c.found) << c.number;
        break;
      case Admission:
        found = search.ValidateAdmission(number);
        EXPECT_EQ(search.Admission.IsLoaded(), c.found) << c.number;
        break;
      case OutPatient:
        // A visit is found only when its number and the patient's number both match; padding and
        // case in either are ignored.
        found = search.PatientClass.clsOutPatient.OpenOutPatient(number, QString::fromLatin1(c.hospNum));
        EXPECT_EQ(search.PatientClass.clsOutPatient.IsLoaded(), c.found) << c.number;
        break;
    }
    EXPECT_EQ(found, c.found) << c.number << " / " << c.hospNum;
  }
}

TEST_F(PatientSearchTest, AdmissionValuesForTheChartAndThePatientList) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1001")));
  const auto& a = search.Admission;
  EXPECT_EQ(a.IDNumber, QStringLiteral("T1001"));
  EXPECT_EQ(a.HospitalNumber, QStringLiteral("T0001"));
  EXPECT_FALSE(a.IsOutPatient());
  EXPECT_EQ(a.AdmissionDate, QDateTime(QDate(2026, 3, 1), QTime(8, 15)));
  EXPECT_FALSE(a.DischargeDate.isValid());
  EXPECT_FALSE(a.BillingDate.isValid());
  EXPECT_EQ(a.Room.RoomID, QStringLiteral("TR-01"));
  // Converting a Room to QString yields its RoomID, and converting a Station yields its station
  // ID.
  EXPECT_EQ(QString(a.Room), QStringLiteral("TR-01"));
  EXPECT_EQ(a.Room.RoomClassID, QStringLiteral("T"));
  EXPECT_EQ(a.Room.Accomodation.Description, QStringLiteral("TEST SUITE"));
  EXPECT_EQ(QString(a.Room.Station), QStringLiteral("TS"));
  EXPECT_EQ(a.Room.Station.Description, QStringLiteral("TEST STATION"));
  EXPECT_DOUBLE_EQ(a.Room.RoomRate, 2750.5);
  EXPECT_EQ(a.Account.AccountNumber, QStringLiteral("T0001"));
  // A patient's own account carries no company name.
  EXPECT_TRUE(a.Account.Company.isEmpty());
  EXPECT_EQ(a.HowAdmitted.Description, QStringLiteral("TEST ARRIVAL"));
  EXPECT_EQ(a.AdmittingDoctor.Code, QStringLiteral("TD01"));
  // CompleteName is "LAST, FIRST MIDDLE".
  EXPECT_EQ(a.AdmittingDoctor.CompleteName, QStringLiteral("ILAGAN, ROMEO LUNA"));
  EXPECT_EQ(a.AttendingDoctor1.CompleteName, QStringLiteral("BALTAZAR, NENITA"));
  EXPECT_EQ(a.AttendingDoctor2.Code, QStringLiteral("TD03"));
  EXPECT_EQ(a.Patient.Lastname, QStringLiteral("MAGSAYSAY"));
  EXPECT_EQ(a.Patient.FirstName, QStringLiteral("RUFINO"));
  EXPECT_EQ(a.Patient.MiddleName, QStringLiteral("ABAD"));
  EXPECT_EQ(a.Patient.Sex, QStringLiteral("M"));
  EXPECT_EQ(a.Patient.CivilStatus.Description, QStringLiteral("TEST WIDOWER"));
  EXPECT_EQ(a.Patient.BirthDate, QDateTime(QDate(1960, 4, 12), QTime(0, 0)));
  // Age is counted at the admission date: 2026 - 1960 = 66, less one because 1 March falls before
  // 12 April, giving "65".
  EXPECT_EQ(a.Age, QStringLiteral("65"));  // the birthday of 2026 is after the admission
  EXPECT_EQ(a.History.AdmittingDiagnosis, QStringLiteral("ACUTE APPENDICITIS"));
  EXPECT_EQ(a.History.ChiefComplaint, QStringLiteral("ABDOMINAL PAIN"));
  EXPECT_EQ(a.History.AdmittingImpression, QStringLiteral("R/O APPENDICITIS"));
  EXPECT_TRUE(a.History.FinalDiagnosis.isEmpty());
  // Height and weight are read as text: 165 gives "165" and 62.5 gives "62.5".
  EXPECT_EQ(a.History.Height, QStringLiteral("165"));
  EXPECT_EQ(a.History.Weight, QStringLiteral("62.5"));
  EXPECT_EQ(a.Diet, QStringLiteral("TEST DIET"));

  ASSERT_TRUE(search.ValidatePatient(QStringLiteral("T0001")));
  const auto& p = search.PatientMaster;
  // The empty barangay is left out of CompleteAddress instead of leaving an empty part between
  // commas.
  EXPECT_EQ(p.Address.CompleteAddress, QStringLiteral("12 Mabini Street, Port Mira, RIVERSIDE"));
  EXPECT_EQ(p.BloodType, QStringLiteral("O+"));
  EXPECT_EQ(p.Account.AccountNumber, QStringLiteral("T0001"));
  EXPECT_EQ(p.Philhealth, QStringLiteral("1"));

  // A company account names its guarantor; a second guarantor is read too.
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1002")));
  EXPECT_EQ(search.Admission.Account.AccountNumber, QStringLiteral("TC01"));
  EXPECT_EQ(search.Admission.Account.Company, QStringLiteral("TEST GUARANTOR INC."));
  EXPECT_EQ(search.Admission.Account2.AccountNumber, QStringLiteral("T0002"));
  EXPECT_EQ(search.Admission.BillingDate, QDateTime(QDate(2026, 2, 25), QTime(16, 0)));
  EXPECT_EQ(search.Admission.Patient.Lastname, QStringLiteral("O'HARA"));
  EXPECT_TRUE(search.Admission.AttendingDoctor2.CompleteName.isEmpty());
  EXPECT_TRUE(search.Admission.History.AdmittingDiagnosis.isEmpty());  // no history row

  // Without a birth date there is no age; a discharged stay shows its discharge.
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1003")));
  EXPECT_FALSE(search.Admission.Patient.BirthDate.isValid());
  EXPECT_TRUE(search.Admission.Age.isEmpty());
  EXPECT_EQ(search.Admission.DischargeDate, QDateTime(QDate(2026, 1, 15), QTime(11, 0)));
  EXPECT_EQ(search.Admission.History.FinalDiagnosis, QStringLiteral("CHOLELITHIASIS, S/P CHOLECYSTECTOMY"));
  EXPECT_TRUE(search.Admission.History.Height.isEmpty());
}

TEST_F(PatientSearchTest, OutPatientVisitValues) {
  auto& v = search.PatientClass.clsOutPatient;
  ASSERT_TRUE(v.OpenOutPatient(QStringLiteral("T2001B"), QStringLiteral("T0003")));
  EXPECT_EQ(v.IDNumber, QStringLiteral("T2001B"));
  EXPECT_EQ(v.AdmissionDate, QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
  EXPECT_FALSE(v.IsBilled());
  EXPECT_FALSE(v.DischargeDate.isValid());
  EXPECT_EQ(v.Doctor1.CompleteName, QStringLiteral("CORPUZ, ALFREDO SY"));
  EXPECT_EQ(v.Doctor2.Code, QStringLiteral("TD01"));
  EXPECT_TRUE(v.Doctor3.Code.isEmpty());
  EXPECT_TRUE(v.Doctor3.CompleteName.isEmpty());
  EXPECT_EQ(v.OPDHistory.ChiefComplaint, QStringLiteral("CUT ON THE RIGHT HAND"));
  EXPECT_EQ(v.OPDHistory.HowAdmitted.Description, QStringLiteral("TEST ARRIVAL"));
  EXPECT_EQ(v.OPDHistory.Diagnosis1.Description, QStringLiteral("LACERATION"));
  EXPECT_EQ(v.Account.AccountNumber, QStringLiteral("T0003"));
  EXPECT_EQ(v.Patient.Lastname, QStringLiteral("PADILLA"));
  EXPECT_FALSE(v.OnCashBasis(QStringLiteral("LB")));
  // LoadPatient replaces the visit's patient with another one, here T0002, without changing the
  // visit itself.
  ASSERT_TRUE(v.Patient.LoadPatient(QStringLiteral("T0002")));
  EXPECT_EQ(v.Patient.HospitalNumber, QStringLiteral("T0002"));
  EXPECT_EQ(v.Patient.CivilStatus.Description, QStringLiteral("TEST WIDOWER"));
  EXPECT_EQ(v.Patient.Account.AccountNumber, QStringLiteral("TC01"));
  EXPECT_FALSE(v.Patient.Age.isEmpty());

  ASSERT_TRUE(v.OpenOutPatient(QStringLiteral("T2002B"), QStringLiteral("T0002")));
  EXPECT_EQ(v.BillingDate, QDateTime(QDate(2026, 3, 1), QTime(15, 0)));
  EXPECT_EQ(v.Account.Company, QStringLiteral("TEST GUARANTOR INC."));
  // T2002B's OkeyLab is Null, which counts as cash basis for LB.
  EXPECT_TRUE(v.OnCashBasis(QStringLiteral("LB")));  // a null flag
}

TEST_F(PatientSearchTest, RefreshSeesWhatAnotherStationWrote) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1001")));
  ASSERT_TRUE(search.PatientClass.clsOutPatient.OpenOutPatient(QStringLiteral("T2001B"), QStringLiteral("T0003")));
  EXPECT_FALSE(search.Admission.IsBilled());
  EXPECT_FALSE(search.PatientClass.clsOutPatient.IsBilled());

  // A second connection to the station stands in for another workstation writing the same rows.
  auto billing = station->connect();
  billing->Execute(
      QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-05 10:30:00' "
                     "WHERE IDNum = 'T1001'"));
  billing->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = 'T1001'"));
  billing->Execute(
      QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-03-05 11:00:00' "
                     "WHERE IDNum = 'T2001B'"));

  // Until refreshed the component still answers what it read.
  EXPECT_FALSE(search.Admission.IsBilled());
  ASSERT_TRUE(search.Admission.Refresh());
  EXPECT_EQ(search.Admission.BillingDate, QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
  EXPECT_TRUE(search.Admission.OnCashBasis(QStringLiteral("LB")));
  ASSERT_TRUE(search.PatientClass.clsOutPatient.Refresh());
  EXPECT_EQ(search.PatientClass.clsOutPatient.BillingDate, QDateTime(QDate(2026, 3, 5), QTime(11, 0)));

  // An admission that vanished refreshes to nothing rather than stale values.
  billing->Execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = 'T1001'"));
  EXPECT_FALSE(search.Admission.Refresh());
  EXPECT_FALSE(search.Admission.IsLoaded());
}

// IsOkey is true for true, any non-zero number including -1, and the text "1"; it is false for
// false, 0, "0" and Null. OnCashBasis is its negation, whether called directly or through an
// admission.
TEST_F(PatientSearchTest, CashBasisFlagsFollowOneRule) {
  struct Case {
    QVariant flag;
    bool okey;
  } cases[] = {
      {QVariant(true), true},
      {QVariant(false), false},
      {QVariant(1), true},
      {QVariant(0), false},
      {QVariant(), false},
      {QVariant(-1), true},
      {QVariant(QStringLiteral("1")), true},
      {QVariant(QStringLiteral("0")), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(patientsearch::IsOkey(c.flag), c.okey) << c.flag.toString().toStdString();
    EXPECT_EQ(patientsearch::OnCashBasis(c.flag), !c.okey);
  }

  // The same values stored on the server and read back through the admission.
  struct Stored {
    const char* literal;
    bool cashBasis;
  } stored[] = {{"1", false}, {"0", true}, {"NULL", true}};
  for (const Stored& s : stored) {
    // The same %1 goes into both columns, so XR and AU must agree for each stored value.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyXray = %1, OkeyAU = %1 WHERE IDNum = 'T1001'")
             .arg(QString::fromLatin1(s.literal)));
    ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1001")));
    EXPECT_EQ(search.Admission.OnCashBasis(QStringLiteral("XR")), s.cashBasis) << s.literal;
    EXPECT_EQ(search.Admission.OnCashBasis(QStringLiteral("AU")), s.cashBasis) << s.literal;
    EXPECT_EQ(patientsearch::OnCashBasis(search.Admission.OkeyAU), s.cashBasis) << s.literal;
    // A stored NULL stays a null QVariant in OkeyXray instead of being turned into 0 on load.
    EXPECT_EQ(search.Admission.OkeyXray.isNull(), QString::fromLatin1(s.literal) == QLatin1String("NULL"));
  }

  // Laboratory 0, x-ray null, pharmacy 0, recovery room 0; the rest set.
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1002")));
  const auto& a = search.Admission;
  for (const char* dept : {"LB", "XR", "PH", "RR"}) EXPECT_TRUE(a.OnCashBasis(QString::fromLatin1(dept))) << dept;
  for (const char* dept : {"US", "CS", "CT", "PT", "HS", "PA", "NU", "AU"})
    EXPECT_FALSE(a.OnCashBasis(QString::fromLatin1(dept))) << dept;
  // A department code with no flag is not on cash basis, while an admission with no flags row is
  // on cash basis for every department.
  EXPECT_FALSE(a.OnCashBasis(QStringLiteral("ZZ")));  // a department without a flag
  // An admission without a flags row is on cash basis everywhere.
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1003")));
  EXPECT_TRUE(search.Admission.OnCashBasis(QStringLiteral("LB")));
}

TEST_F(PatientSearchTest, ValidateRoomTypedAndChosen) {
  // Padding around the room number is ignored.
  ASSERT_TRUE(search.ValidateRoom(QStringLiteral(" TR-02 ")));
  EXPECT_EQ(search.Room.RoomID, QStringLiteral("TR-02"));
  EXPECT_EQ(QString(search.Room.Station), QStringLiteral("TS"));
  EXPECT_EQ(search.Room.Station.Description, QStringLiteral("TEST STATION"));
  EXPECT_DOUBLE_EQ(search.Room.RoomRate, 1000);
  // An unknown room fails and clears the Room that was loaded before.
  EXPECT_FALSE(search.ValidateRoom(QStringLiteral("NO-SUCH-ROOM")));
  EXPECT_TRUE(search.Room.RoomID.isEmpty());

  // A room changed on the server is read as it now stands.
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomRate = 4321.5 WHERE RoomID = 'TR-02'"));
  // Each call reads the room again, so the new rate is seen without any refresh.
  ASSERT_TRUE(search.ValidateRoom(QStringLiteral("TR-02")));
  EXPECT_DOUBLE_EQ(search.Room.RoomRate, 4321.5);

  auto& s = Script::instance();
  // An empty room number opens frmRoomList; this handler answers it when ValidateRoom is called
  // below.
  s.onModal(QStringLiteral("frmRoomList"), [](QWidget& w) {
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("grdRooms"));
    ASSERT_TRUE(grid);
    // Rooms out of use are not offered.
    EXPECT_TRUE(grid->findItems(QStringLiteral("TR-09"), Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(grid->findItems(QStringLiteral("TR-01"), Qt::MatchExactly).isEmpty());
    // Typing into the search box moves the current row to the first matching room.
    w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("TR-03"));
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("TR-03"));
    // Tab leaves the list for OK, the room chosen as it was.
    grid->setFocus();
    forms::SendKeys(QStringLiteral("{TAB}"), grid);
    EXPECT_EQ(w.focusWidget(), w.findChild<QPushButton*>(QStringLiteral("cmdOK")));
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("TR-03"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  // ValidateRoom returns the room picked with OK.
  ASSERT_TRUE(search.ValidateRoom(QString()));
  EXPECT_EQ(search.Room.RoomID, QStringLiteral("TR-03"));

  // Cancel makes ValidateRoom fail and leaves no room loaded; blank text "  " opens the list just
  // as an empty string does.
  s.onModal(QStringLiteral("frmRoomList"),
            [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(search.ValidateRoom(QStringLiteral("  ")));
  EXPECT_TRUE(search.Room.RoomID.isEmpty());
}

// In the list of rooms narrowed by her text, End takes her to the last room
// shown and Home to the first, passing over the rooms her text hid; OK takes
// the room she sees chosen.
TEST_F(PatientSearchTest, EndAndHomeInTheRoomsTakeTheLastAndTheFirstRoomShown) {
  QStringList seen;
  Script::instance().onModal(QStringLiteral("frmRoomList"), [&seen](QWidget& w) {
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("grdRooms"));
    ASSERT_TRUE(grid);
    // "TR-0" matches TR-01, TR-02 and TR-03; TR-09 is not offered at all.
    w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("TR-0"));
    grid->setFocus();
    // Yields the current room only when its row is both selected and visible, so a current row
    // that is not drawn as chosen shows up in seen as a marker instead.
    const auto chosen = [grid] {
      const int row = grid->currentRow();
      const bool drawn = grid->selectionModel()->isRowSelected(row, QModelIndex()) && !grid->isRowHidden(row);
      return drawn ? grid->item(row, 0)->text() : QStringLiteral("(not drawn chosen)");
    };
    for (const char* keys : {"{END}", "{HOME}", "{END}"}) {
      forms::SendKeys(QString::fromLatin1(keys), grid);
      seen << chosen();
    }
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  // OK is pressed after the last End, so TR-03 must be the room taken.
  ASSERT_TRUE(search.ValidateRoom(QString()));
  EXPECT_EQ(seen, QStringList({QStringLiteral("TR-03"), QStringLiteral("TR-01"), QStringLiteral("TR-03")}));
  EXPECT_EQ(search.Room.RoomID, QStringLiteral("TR-03"));
}

TEST_F(PatientSearchTest, DischargePatientChangesTheServer) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1001")));
  const QString when = QStringLiteral("03/01/2026 02:45:00 PM");
  // The arguments are the admission, the discharge time as "MM/dd/yyyy hh:mm:ss AP" text,
  // ResultID, DispositionID, DischargedBy, the room and the discharging doctor.
  EXPECT_TRUE(search.Admission.DischargePatient(QStringLiteral("T1001"), when, QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("2001"), QStringLiteral("TR-01"),
                                                QStringLiteral("TD02")));
  // The current admission shows the discharge at once.
  EXPECT_EQ(search.Admission.DischargeDate, QDateTime(QDate(2026, 3, 1), QTime(14, 45)));
  auto row =
      conn->Execute(QStringLiteral("SELECT DischargeDate, ResultID, DispositionID, DischargedBy, DischargeDr "
                                   "FROM PATIENT_DATA..tbPatient WHERE IDNum = 'T1001'"));
  ASSERT_FALSE(row->Eof());
  EXPECT_EQ(row->value(QStringLiteral("DischargeDate")).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(14, 45)));
  EXPECT_EQ(row->value(QStringLiteral("ResultID")).toString(), QStringLiteral("1"));
  EXPECT_EQ(row->value(QStringLiteral("DispositionID")).toString(), QStringLiteral("2"));
  EXPECT_EQ(row->value(QStringLiteral("DischargedBy")).toString(), QStringLiteral("2001"));
  EXPECT_EQ(row->value(QStringLiteral("DischargeDr")).toString(), QStringLiteral("TD02"));
  // The bed is released.
  EXPECT_EQ(scalar(QStringLiteral("SELECT Occupied FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'TR-01'")).toInt(), 1);

  // What the server refuses leaves everything as it was; the caller may have its words.
  struct Refused {
    const char* id;
    QString date;
    const char* words;
  } refused[] = {
      {"T1001", when, "The patient is already discharged."},
      {"T1099", when, "The admission does not exist."},
      {"T1002", QStringLiteral("13/45/2026 99:00:00 AM"), "The discharge date is not a date."},
      {"T1002", QStringLiteral("01/01/2026 08:00:00 AM"), "The discharge date is before the admission date."},
      {"T1002", engine::Clock::now().addDays(2).toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
       "The discharge date is later than the server time."},
      {"", when, "No admission number was given."},
  };
  for (const Refused& r : refused) {
    QString words = QStringLiteral("left over");
    EXPECT_FALSE(search.Admission.DischargePatient(QString::fromLatin1(r.id), r.date, QStringLiteral("1"),
                                                   QStringLiteral("1"), QStringLiteral("1001"), QString(), QString(),
                                                   &words))
        << r.id << " " << r.date.toStdString();
    EXPECT_EQ(words, QString::fromLatin1(r.words)) << r.id << " " << r.date.toStdString();
  }
  // None of the refused calls touched T1002, and the room count stays at 1.
  EXPECT_TRUE(
      scalar(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = 'T1002'")).isNull());
  EXPECT_EQ(scalar(QStringLiteral("SELECT Occupied FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'TR-01'")).toInt(), 1);
  // Discharging another admission leaves the current one as it is.
  EXPECT_EQ(search.Admission.IDNumber, QStringLiteral("T1001"));
}

// A failed lookup clears everything loaded before, including the nested patient and room, and
// Refresh then has nothing to read.
TEST_F(PatientSearchTest, AFailedLookUpLeavesNoStalePatient) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("T1001")));
  ASSERT_TRUE(search.ValidatePatient(QStringLiteral("T0001")));
  EXPECT_FALSE(search.ValidateAdmission(QStringLiteral("000000")));
  EXPECT_FALSE(search.ValidatePatient(QStringLiteral("000000")));
  EXPECT_TRUE(search.Admission.IDNumber.isEmpty());
  EXPECT_TRUE(search.Admission.Patient.Lastname.isEmpty());
  EXPECT_TRUE(search.Admission.Room.RoomID.isEmpty());
  EXPECT_TRUE(search.PatientMaster.Lastname.isEmpty());
  EXPECT_FALSE(search.Admission.Refresh());
  // The objects still reach the server afterwards.
  EXPECT_TRUE(search.ValidateAdmission(QStringLiteral("T1002")));
}

// Built without InitConnection, every lookup raises ado::Error rather than returning false.
TEST(PatientSearchWithoutConnection, IsAnErrorNotAMissingPatient) {
  PatientSearchComponent search;
  EXPECT_THROW(search.ValidatePatient(QStringLiteral("900001")), ado::Error);
  EXPECT_THROW(search.ValidateAdmission(QStringLiteral("900101")), ado::Error);
  EXPECT_THROW(search.PatientClass.clsOutPatient.OpenOutPatient(QStringLiteral("900201B"), QStringLiteral("900006")),
               ado::Error);
}

}  // namespace

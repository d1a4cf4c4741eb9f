#include "components/patientsearch.h"
#include "platform/engine/engine.h"
#include "platform/forms/script.h"
#include "support/support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using forms::Script;

class PatientSearchTest : public testsupport::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    Script::instance().reset();
    search.InitConnection(conn, QStringLiteral("APPSERVER"));
  }
  void TearDown() override {
    Script::instance().verifyDone();
    Script::instance().reset();
    StationTest::TearDown();
  }
  PatientSearchComponent search;
};

TEST_F(PatientSearchTest, FindsWhatExistsAndRefusesWhatDoesNot) {
  enum Kind { Patient, Admission, OutPatient };
  struct Case {
    Kind kind;
    const char* number;
    const char* hospNum;  // out-patient visits: the patient's number
    bool found;
  } cases[] = {
      {Patient, "900001", "", true},
      {Patient, "  900005 ", "", true},
      {Patient, "900099", "", false},
      {Patient, "", "", false},
      {Patient, "900001' OR '1'='1", "", false},
      {Admission, "900101", "", true},
      {Admission, "900101  ", "", true},
      {Admission, "900104", "", true},   // discharged admissions are still found
      {Admission, "900199", "", false},
      {Admission, "", "", false},
      {Admission, "9001'01", "", false},
      {Admission, "900201B", "", true},  // a visit number answers from the visit
      {OutPatient, "900201B", "900006", true},
      {OutPatient, "900201b ", " 900006", true},
      {OutPatient, "900202B", "900007", true},
      {OutPatient, "900201B", "900007", false},  // another patient's visit
      {OutPatient, "900201B", "", false},
      {OutPatient, "900101", "900001", false},   // an admission is not a visit
      {OutPatient, "900299B", "900006", false},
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
        found = search.PatientClass.clsOutPatient.OpenOutPatient(number, QString::fromLatin1(c.hospNum));
        EXPECT_EQ(search.PatientClass.clsOutPatient.IsLoaded(), c.found) << c.number;
        break;
    }
    EXPECT_EQ(found, c.found) << c.number << " / " << c.hospNum;
  }
}

TEST_F(PatientSearchTest, AdmissionValuesForTheChartAndThePatientList) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900101")));
  const auto& a = search.Admission;
  EXPECT_EQ(a.IDNumber, QStringLiteral("900101"));
  EXPECT_EQ(a.HospitalNumber, QStringLiteral("900001"));
  EXPECT_FALSE(a.IsOutPatient());
  EXPECT_TRUE(a.AdmissionDate.isValid());
  EXPECT_FALSE(a.DischargeDate.isValid());
  EXPECT_FALSE(a.BillingDate.isValid());
  EXPECT_EQ(a.Room.RoomID, QStringLiteral("RR-01"));
  EXPECT_EQ(QString(a.Room), QStringLiteral("RR-01"));
  EXPECT_EQ(a.Room.RoomClassID, QStringLiteral("A"));
  EXPECT_EQ(a.Room.Accomodation.Description, QStringLiteral("PRIVATE"));
  EXPECT_EQ(a.Room.Station.Code, QStringLiteral("RR"));
  EXPECT_EQ(QString(a.Room.Station), QStringLiteral("RR"));
  EXPECT_EQ(a.Room.Station.Description, QStringLiteral("RECOVERY ROOM"));
  EXPECT_GT(a.Room.RoomRate, 0);
  EXPECT_EQ(a.Account.AccountNumber, QStringLiteral("900001"));
  EXPECT_EQ(a.HowAdmitted.Description, QStringLiteral("EMERGENCY ROOM"));
  for (const auto* d : {&a.AdmittingDoctor, &a.AttendingDoctor1, &a.AttendingDoctor2}) {
    EXPECT_FALSE(d->Code.isEmpty());
    EXPECT_TRUE(d->CompleteName.startsWith(d->LastName + QStringLiteral(", "))) << d->CompleteName.toStdString();
  }
  EXPECT_EQ(a.AdmittingDoctor.Code, QStringLiteral("D0001"));
  EXPECT_EQ(a.Patient.Lastname, QStringLiteral("DELA CRUZ"));
  EXPECT_EQ(a.Patient.FirstName, QStringLiteral("JUAN"));
  EXPECT_EQ(a.Patient.Sex, QStringLiteral("M"));
  EXPECT_EQ(a.Patient.CivilStatus.Description, QStringLiteral("MARRIED"));
  EXPECT_EQ(a.Patient.BirthDate.date(), QDate(1961, 4, 12));
  const QDate admitted = a.AdmissionDate.date();
  const int age = admitted.year() - 1961 - ((admitted.month() < 4 || (admitted.month() == 4 && admitted.day() < 12)) ? 1 : 0);
  EXPECT_EQ(a.Age, QString::number(age));
  EXPECT_EQ(a.History.AdmittingDiagnosis, QStringLiteral("ACUTE APPENDICITIS"));
  EXPECT_EQ(a.History.ChiefComplaint, QStringLiteral("ABDOMINAL PAIN"));
  EXPECT_EQ(a.History.Height, QStringLiteral("165"));
  EXPECT_EQ(a.Diet, QStringLiteral("NOTHING PER ORAL"));

  ASSERT_TRUE(search.ValidatePatient(QStringLiteral("900001")));
  const auto& p = search.PatientMaster;
  EXPECT_EQ(p.Address.CompleteAddress, QStringLiteral("12 Mabini Street, Port Mira, RIVERSIDE"));
  EXPECT_EQ(p.BloodType, QStringLiteral("O+"));
  EXPECT_EQ(p.Account.AccountNumber, QStringLiteral("900001"));
  EXPECT_EQ(p.Philhealth, QStringLiteral("1"));

  // A company account names its guarantor.
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900102")));
  EXPECT_EQ(search.Admission.Account.AccountNumber, QStringLiteral("C0001"));
  EXPECT_FALSE(search.Admission.Account.Company.isEmpty());
  EXPECT_TRUE(search.Admission.IsBilled());

  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900104")));
  EXPECT_TRUE(search.Admission.DischargeDate.isValid());
  EXPECT_EQ(search.Admission.History.FinalDiagnosis, QStringLiteral("UTERINE MYOMA"));
}

TEST_F(PatientSearchTest, OutPatientVisitValues) {
  auto& v = search.PatientClass.clsOutPatient;
  ASSERT_TRUE(v.OpenOutPatient(QStringLiteral("900202B"), QStringLiteral("900007")));
  EXPECT_EQ(v.IDNumber, QStringLiteral("900202B"));
  EXPECT_TRUE(v.IsBilled());
  EXPECT_FALSE(v.DischargeDate.isValid());
  EXPECT_EQ(v.Doctor1.Code, QStringLiteral("D0004"));
  EXPECT_FALSE(v.Doctor1.CompleteName.isEmpty());
  EXPECT_TRUE(v.Doctor3.Code.isEmpty());
  EXPECT_TRUE(v.Doctor3.CompleteName.isEmpty());
  EXPECT_EQ(v.OPDHistory.ChiefComplaint, QStringLiteral("LACERATED WOUND, RIGHT HAND"));
  EXPECT_EQ(v.OPDHistory.HowAdmitted.Description, QStringLiteral("EMERGENCY ROOM"));
  EXPECT_EQ(v.Account.AccountNumber, QStringLiteral("900007"));
  EXPECT_EQ(v.Patient.Lastname, QStringLiteral("TAN"));
  ASSERT_TRUE(v.Patient.LoadPatient(QStringLiteral("900007")));
  EXPECT_EQ(v.Patient.CivilStatus.Description, QStringLiteral("MARRIED"));
  EXPECT_FALSE(v.Patient.Age.isEmpty());
  EXPECT_EQ(v.Patient.HospitalNumber, QStringLiteral("900007"));
}

TEST_F(PatientSearchTest, RefreshSeesWhatAnotherStationWrote) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900101")));
  ASSERT_TRUE(search.PatientClass.clsOutPatient.OpenOutPatient(QStringLiteral("900201B"), QStringLiteral("900006")));
  EXPECT_FALSE(search.Admission.IsBilled());
  EXPECT_FALSE(search.PatientClass.clsOutPatient.IsBilled());

  auto billing = station->connect();
  billing->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-01-05 10:30:00' "
                                  "WHERE IDNum = '900101'"));
  billing->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = '900101'"));
  billing->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-01-05 11:00:00' "
                                  "WHERE IDNum = '900201B'"));

  // Until refreshed the component still answers what it read.
  EXPECT_FALSE(search.Admission.IsBilled());
  ASSERT_TRUE(search.Admission.Refresh());
  EXPECT_EQ(search.Admission.BillingDate, QDateTime(QDate(2026, 1, 5), QTime(10, 30)));
  EXPECT_TRUE(search.Admission.OnCashBasis(QStringLiteral("LB")));
  ASSERT_TRUE(search.PatientClass.clsOutPatient.Refresh());
  EXPECT_EQ(search.PatientClass.clsOutPatient.BillingDate, QDateTime(QDate(2026, 1, 5), QTime(11, 0)));

  // An admission that vanished refreshes to nothing rather than stale values.
  billing->Execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101'"));
  EXPECT_FALSE(search.Admission.Refresh());
  EXPECT_FALSE(search.Admission.IsLoaded());
}

TEST_F(PatientSearchTest, CashBasisFlagsFollowOneRule) {
  struct Case {
    QVariant flag;
    bool okey;
  } cases[] = {
      {QVariant(true), true}, {QVariant(false), false}, {QVariant(1), true}, {QVariant(0), false},
      {QVariant(), false},    {QVariant(-1), true},     {QVariant(QStringLiteral("1")), true},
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
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyXray = %1, OkeyAU = %1 WHERE IDNum = '900101'")
                      .arg(QString::fromLatin1(s.literal)));
    ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900101")));
    EXPECT_EQ(search.Admission.OnCashBasis(QStringLiteral("XR")), s.cashBasis) << s.literal;
    EXPECT_EQ(search.Admission.OnCashBasis(QStringLiteral("AU")), s.cashBasis) << s.literal;
    EXPECT_EQ(patientsearch::OnCashBasis(search.Admission.OkeyAU), s.cashBasis) << s.literal;
    EXPECT_EQ(search.Admission.OkeyXray.isNull(), QString::fromLatin1(s.literal) == QLatin1String("NULL"));
  }

  // The demo's cash-basis admission: laboratory 0, x-ray null, pharmacy 0, recovery room 0.
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900103")));
  const auto& a = search.Admission;
  EXPECT_TRUE(a.OnCashBasis(QStringLiteral("LB")));
  EXPECT_TRUE(a.OnCashBasis(QStringLiteral("XR")));
  EXPECT_TRUE(a.OnCashBasis(QStringLiteral("PH")));
  EXPECT_TRUE(a.OnCashBasis(QStringLiteral("RR")));
  EXPECT_FALSE(a.OnCashBasis(QStringLiteral("US")));
  EXPECT_FALSE(a.OnCashBasis(QStringLiteral("CS")));
  EXPECT_FALSE(a.OnCashBasis(QStringLiteral("ZZ")));  // a department without a flag
}

TEST_F(PatientSearchTest, ValidateRoomTypedAndChosen) {
  ASSERT_TRUE(search.ValidateRoom(QStringLiteral(" RR-02 ")));
  EXPECT_EQ(search.Room.RoomID, QStringLiteral("RR-02"));
  EXPECT_EQ(search.Room.Station.Code, QStringLiteral("RR"));
  EXPECT_EQ(search.Room.Station.Description, QStringLiteral("RECOVERY ROOM"));
  EXPECT_DOUBLE_EQ(search.Room.RoomRate, scalar(QStringLiteral("SELECT RoomRate FROM BUILD_FILE..tbCoRoom "
                                                               "WHERE RoomID = 'RR-02'")).toDouble());
  EXPECT_FALSE(search.ValidateRoom(QStringLiteral("NO-SUCH-ROOM")));
  EXPECT_TRUE(search.Room.RoomID.isEmpty());

  // A room changed on the server is read as it now stands.
  conn->Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomRate = 4321.5 WHERE RoomID = 'RR-02'"));
  ASSERT_TRUE(search.ValidateRoom(QStringLiteral("RR-02")));
  EXPECT_DOUBLE_EQ(search.Room.RoomRate, 4321.5);

  auto& s = Script::instance();
  s.onModal(QStringLiteral("frmRoomList"), [](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("RR-03"));
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("grdRooms"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("RR-03"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  ASSERT_TRUE(search.ValidateRoom(QString()));
  EXPECT_EQ(search.Room.RoomID, QStringLiteral("RR-03"));

  s.onModal(QStringLiteral("frmRoomList"),
            [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(search.ValidateRoom(QStringLiteral("  ")));
  EXPECT_TRUE(search.Room.RoomID.isEmpty());
}

TEST_F(PatientSearchTest, DischargePatientChangesTheServer) {
  const int occupiedBefore =
      scalar(QStringLiteral("SELECT Occupied FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'RR-01'")).toInt();
  ASSERT_GT(occupiedBefore, 0);
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900101")));
  const QDateTime admitted = search.Admission.AdmissionDate;
  const QDateTime when = admitted.addSecs(3600) < engine::Clock::now() ? admitted.addSecs(3600) : admitted;
  const QString text = when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));

  EXPECT_TRUE(search.Admission.DischargePatient(QStringLiteral("900101"), text, QStringLiteral("1"),
                                                QStringLiteral("2"), QStringLiteral("2001"), QStringLiteral("RR-01"),
                                                QStringLiteral("D0002")));
  // The current admission shows the discharge at once.
  EXPECT_EQ(search.Admission.DischargeDate, when);
  auto row = conn->Execute(QStringLiteral("SELECT DischargeDate, ResultID, DispositionID, DischargedBy, DischargeDr "
                                          "FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101'"));
  ASSERT_FALSE(row->Eof());
  EXPECT_EQ(row->value(QStringLiteral("DischargeDate")).toDateTime(), when);
  EXPECT_EQ(row->value(QStringLiteral("ResultID")).toString(), QStringLiteral("1"));
  EXPECT_EQ(row->value(QStringLiteral("DispositionID")).toString(), QStringLiteral("2"));
  EXPECT_EQ(row->value(QStringLiteral("DischargedBy")).toString(), QStringLiteral("2001"));
  EXPECT_EQ(row->value(QStringLiteral("DischargeDr")).toString(), QStringLiteral("D0002"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT Occupied FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'RR-01'")).toInt(),
            occupiedBefore - 1);

  // What the server refuses leaves everything as it was.
  struct Refused {
    const char* id;
    QString date;
  } refused[] = {
      {"900101", text},                                             // already discharged
      {"900199", text},                                             // no such admission
      {"900105", QStringLiteral("13/45/2026 99:00:00 AM")},         // not a date
      {"900105", QStringLiteral("01/01/1990 08:00:00 AM")},         // before the admission
      {"900105", engine::Clock::now().addDays(2).toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))},  // ahead
      {"", text},
  };
  for (const Refused& r : refused) {
    EXPECT_FALSE(search.Admission.DischargePatient(QString::fromLatin1(r.id), r.date, QStringLiteral("1"),
                                                   QStringLiteral("1"), QStringLiteral("1001"), QString(), QString()))
        << r.id << " " << r.date.toStdString();
  }
  EXPECT_TRUE(scalar(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '900105'"))
                  .isNull());
  EXPECT_EQ(scalar(QStringLiteral("SELECT Occupied FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'RR-01'")).toInt(),
            occupiedBefore - 1);
}

TEST_F(PatientSearchTest, AFailedLookUpLeavesNoStalePatient) {
  ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("900101")));
  ASSERT_TRUE(search.ValidatePatient(QStringLiteral("900001")));
  EXPECT_FALSE(search.ValidateAdmission(QStringLiteral("000000")));
  EXPECT_FALSE(search.ValidatePatient(QStringLiteral("000000")));
  EXPECT_TRUE(search.Admission.IDNumber.isEmpty());
  EXPECT_TRUE(search.Admission.Patient.Lastname.isEmpty());
  EXPECT_TRUE(search.PatientMaster.Lastname.isEmpty());
  EXPECT_FALSE(search.Admission.Refresh());
  // The objects still reach the server afterwards.
  EXPECT_TRUE(search.ValidateAdmission(QStringLiteral("900102")));
}

TEST(PatientSearchWithoutConnection, IsAnErrorNotAMissingPatient) {
  PatientSearchComponent search;
  EXPECT_THROW(search.ValidatePatient(QStringLiteral("900001")), ado::Error);
  EXPECT_THROW(search.ValidateAdmission(QStringLiteral("900101")), ado::Error);
  EXPECT_THROW(search.PatientClass.clsOutPatient.OpenOutPatient(QStringLiteral("900201B"), QStringLiteral("900006")),
               ado::Error);
}

}  // namespace

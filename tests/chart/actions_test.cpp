// The chart's action buttons and keys: the rights they ask, the gates in their
// order with each refusal's text, icon and title, what a passing gate hands
// the work window's opener, and what the chart does after the window closed.

#include "chart/actions.h"

#include <QLabel>
#include <QTreeWidget>

#include "chart/windows.h"
#include "chart_fixture.h"
#include "core/rights.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"

namespace {

using charttest::ChartTest;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbOK;

const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");

const chart::ChartWindow* const kWindows[] = {&chart::windows::frmHtWt,
                                              &chart::windows::frmPharmacyRequest,
                                              &chart::windows::frmPHEntry,
                                              &chart::windows::frmCSREntry,
                                              &chart::windows::frmPostDiet,
                                              &chart::windows::frmDischargeMenu,
                                              &chart::windows::frmCharge,
                                              &chart::windows::frmHBPS,
                                              &chart::windows::frmCashAssessment,
                                              &chart::windows::frmAdministeredMeds,
                                              &chart::windows::frmAssessmentClinical};

const QString kAccountClosedForRequests = QStringLiteral(
    "The patient's account has already been closed. \n\nIf you have transactions to make, please "
    "notify the Billing staff immediately for further instructions.");
const QString kAccountClosedForCharges = QStringLiteral(
    "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
    "immediately for further instructions.");
const QString kClearedCS = QStringLiteral(
    "Patient is already cleared by (Central Supply Department). If you have requests to make, notify the Billing "
    "staff immediately for further instructions.");

// What a registered opener saw.
struct Opened {
  QString window;
  chart::HandOver handOver;
  QString admission;
  qsizetype logAt = 0;  // statements sent before the window opened
};

class ActionsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // No request of the demo is pending for the charts these tests open.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE ifnull(RecordStatus,'') = ''"));
    for (const chart::ChartWindow* w : kWindows) {
      const QString name = QString::fromLatin1(w->name());
      forms::Set(*w, [this, name](frmFinal& c, const chart::HandOver& h) {
        opened.push_back({name, h, c.txtId->text(), statements().size()});
        if (whileOpen) whileOpen(name);
      });
    }
  }
  void TearDown() override {
    forms::ClearOpeners();
    ChartTest::TearDown();
  }

  void grantOnly(const QString& rights) {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('3001', ?)"),
         {rights});
  }
  void loginAsGuest() { loginAs(QStringLiteral("3001"), QStringLiteral("guest")); }

  void click(int index) { chartWindow().cmdNextPatient[index]->click(); }
  void key(const char* keys) { forms::SendKeys(QString::fromLatin1(keys), chartWindow().txtDiagnosis); }

  void expect(const QString& text, int icon, const QString& title) { script().expectMessage(text, title, icon, vbOK); }

  QStringList openedWindows() const {
    QStringList names;
    for (const Opened& o : opened) names << o.window;
    return names;
  }
  // Whether the request status lists were reloaded after the window opened.
  bool reloadedAfter(const Opened& o) const {
    const QStringList log = statements();
    for (qsizetype i = o.logAt; i < log.size(); ++i)
      if (log[i].startsWith(QLatin1String("STATION..sp_Nurse_Clinical_AssessmentStatus"))) return true;
    return false;
  }

  void setFlagOf(const QString& id, const QString& column, const QVariant& value) {
    const QString table = core::IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                                       : QStringLiteral("PATIENT_DATA..tbPatient2");
    exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDNum = ?").arg(table, column), {value, id});
  }
  void clearedBy(const QString& id, const QString& dept) {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                        "VALUES (?, ?, GETDATE(), '1001')"),
         {id, dept});
  }
  void closeAccount(const QString& id) {
    const QString table = core::IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                                       : QStringLiteral("PATIENT_DATA..tbPatient");
    exec(QStringLiteral("UPDATE %1 SET BillingDate = GETDATE() WHERE IDNum = ?").arg(table), {id});
  }
  void addPending(const QString& id) {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                        "Description, Quantity, RequestDate, UserID, StationID) "
                        "VALUES ('TP9', ?, 'LB', '0012', 'COMPLETE BLOOD COUNT', 1, GETDATE(), '1001', 'RR')"),
         {id});
  }

  // The charging departments as the server lists them.
  QVector<chart::Department> chargingDepartments() {
    QVector<chart::Department> rows;
    for (auto rs = conn->Execute(QStringLiteral("STATION..sp_RR_ChargingCodes")); !rs->Eof(); rs->MoveNext())
      rows.append(
          {rs->value(QStringLiteral("RevenueID")).toString(), rs->value(QStringLiteral("ItemName")).toString()});
    return rows;
  }

  std::vector<Opened> opened;
  std::function<void(const QString&)> whileOpen;
};

// --- Rights -----------------------------------------------------------------------

TEST_F(ActionsTest, EachButtonAndKeyAsksItsRightFirst) {
  startLog();
  struct Case {
    const char* what;  // "B<n>" a button, else keys
    const char* rights;
    QString refusal;  // empty: the window opens
    const char* window;
  };
  const Case cases[] = {
      {"B1", "", core::Refusal::RequestMedicinesLower, nullptr},
      {"B1", "1|", {}, "frmPharmacyRequest"},
      {"B2", "", core::Refusal::RequestCentralSupplies, nullptr},
      {"B2", "1|", {}, "frmPharmacyRequest"},
      {"B3", "", core::Refusal::PostNewDiet, nullptr},
      {"B3", "6|", {}, "frmPostDiet"},
      {"B4", "", core::Refusal::DischargeAndTransfer, nullptr},
      {"B4", "4|", {}, "frmDischargeMenu"},
      {"B4", "5|", {}, "frmDischargeMenu"},
      {"B5", "", core::Refusal::PostCharges, nullptr},
      {"B5", "3|", {}, "frmCharge"},
      {"B6", "", core::Refusal::SendClearanceOrder, nullptr},
      {"B6", "6|", {}, "frmHBPS"},
      {"B7", "", core::Refusal::AssessmentEntry, nullptr},
      {"B7", "9|", {}, "frmCashAssessment"},
      {"B0", "", {}, "frmHtWt"},
      {"B9", "", {}, "frmAdministeredMeds"},
      {"B10", "", {}, "frmAssessmentClinical"},
      {"{F6}", "", core::Refusal::RequestMedicines, nullptr},
      {"{F6}", "1|", {}, "frmPHEntry"},
      {"{F7}", "", core::Refusal::RequestFromCentralSupplies, nullptr},
      {"{F7}", "1|", {}, "frmCSREntry"},
      {"{F8}", "", core::Refusal::DischargeAndTransfer, nullptr},
      {"{F8}", "4|", {}, "frmDischargeMenu"},
      {"{F8}", "5|", {}, "frmDischargeMenu"},
      {"{F9}", "", core::Refusal::SendClearanceOrder, nullptr},
      {"{F9}", "6|", {}, "frmHBPS"},
  };
  grantOnly(QString());
  loginAsGuest();
  // An out-patient visit at the HMO rate passes every gate behind the rights;
  // the clinical assessment button is enabled by the setting.
  setFlagOf(QStringLiteral("900201B"), QStringLiteral("RateType"), QStringLiteral("H"));
  // On the server: opening the chart reads the settings again.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowClinicalAssessmentWithoutValidation = 1"));
  open(QStringLiteral("900201B"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " with rights '" + c.rights + "'");
    grantOnly(QString::fromLatin1(c.rights));
    opened.clear();
    script().reset();
    if (!c.refusal.isEmpty()) expect(c.refusal, vbInformation, kNotification);
    const QString what = QString::fromLatin1(c.what);
    if (what.startsWith(QLatin1Char('B')))
      click(what.mid(1).toInt());
    else
      key(c.what);
    EXPECT_EQ(openedWindows(), c.window ? QStringList{QString::fromLatin1(c.window)} : QStringList());
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(script().messages().size(), c.refusal.isEmpty() ? 0 : 1);
  }
}

// --- Pharmacy and central supply ---------------------------------------------------

TEST_F(ActionsTest, PharmacyButtonRefusesAClosedOrClearedAccountAndNamesOwnMedicines) {
  startLog();
  const QString clearedPH = QStringLiteral(
      "Patient is already cleared by (Pharmacy Department). If you have requests to make, notify the Billing staff "
      "immediately for further instructions.");
  const QString own = QStringLiteral("Records indicate that this Patient is under patients medicine.");
  struct Case {
    const char* name;
    std::function<void()> state;
    QString message;
    int icon;
    QString title;
    bool opens;
  };
  const Case cases[] = {
      {"open account", [] {}, {}, 0, {}, true},
      {"closed account", [this] { closeAccount(QStringLiteral("900101")); }, kAccountClosedForRequests, vbExclamation,
       kNotification, false},
      {"cleared by the pharmacy", [this] { clearedBy(QStringLiteral("900101"), QStringLiteral("PH")); }, clearedPH,
       vbInformation, kNotification, false},
      {"own medicines", [this] { setFlagOf(QStringLiteral("900101"), QStringLiteral("PatientsMed"), 1); }, own,
       vbInformation, kNotification, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '900101'"));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
    setFlagOf(QStringLiteral("900101"), QStringLiteral("PatientsMed"), 0);
    c.state();
    open(QStringLiteral("900101"));
    opened.clear();
    clearLog();
    if (!c.message.isEmpty()) expect(c.message, c.icon, c.title);
    click(1);
    EXPECT_TRUE(script().verifyDone());
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
    if (!c.opens) continue;
    EXPECT_EQ(opened[0].window, QStringLiteral("frmPharmacyRequest"));
    EXPECT_EQ(opened[0].handOver.revenue, QStringLiteral("PH"));
    EXPECT_TRUE(opened[0].handOver.modal);
    EXPECT_TRUE(reloadedAfter(opened[0])) << "the request lists are reloaded when the menu closes";
  }
}

TEST_F(ActionsTest, CentralSupplyButtonTestsTheClearanceOnlyAndOpensTheMenuOnSupplies) {
  startLog();
  // A closed account is no reason here.
  open(QStringLiteral("900102"));
  click(2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].window, QStringLiteral("frmPharmacyRequest"));
  EXPECT_EQ(opened[0].handOver.revenue, QStringLiteral("CS"));
  EXPECT_TRUE(reloadedAfter(opened[0]));

  clearedBy(QStringLiteral("900102"), QStringLiteral("CS"));
  opened.clear();
  expect(kClearedCS, vbInformation, kMessage);
  click(2);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ActionsTest, PharmacyKeyGoesByTheStaysOwnFlagAndTheStationsSetting) {
  startLog();
  const QString cash = QStringLiteral(
      "The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing Officer. "
      "Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
  struct Case {
    const char* id;
    QVariant okeyPH;
    bool personal;  // RRAllowRequestPersonalPx
    bool closed;
    QString message;
  };
  const Case cases[] = {
      {"900101", 1, false, false, {}},
      {"900101", 0, false, false, cash},
      {"900101", QVariant(), false, false, cash},
      {"900101", 0, true, false, {}},
      {"900101", 1, true, true, kAccountClosedForCharges},
      {"900201B", 1, false, false, {}},
      {"900201B", 0, false, false, cash},
      {"900201B", 0, true, false, {}},
  };
  for (const Case& c : cases) {
    const QString id = QString::fromLatin1(c.id);
    SCOPED_TRACE(QStringLiteral("%1 OkeyPH %2 personal %3 closed %4")
                     .arg(id, c.okeyPH.toString())
                     .arg(c.personal)
                     .arg(c.closed)
                     .toStdString());
    setFlagOf(id, QStringLiteral("OkeyPH"), c.okeyPH);
    if (c.closed) closeAccount(id);
    setFlag(QStringLiteral("RRAllowRequestPersonalPx"), c.personal);
    open(id);
    opened.clear();
    if (!c.message.isEmpty()) expect(c.message, vbExclamation, kNotification);
    key("{F6}");
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(openedWindows(), c.message.isEmpty() ? QStringList{QStringLiteral("frmPHEntry")} : QStringList());
    if (!opened.empty()) EXPECT_TRUE(reloadedAfter(opened[0]));
  }
}

TEST_F(ActionsTest, AnOutPatientChartReadsItsVisitNeverAnAdmissionLeftFromAnEarlierPatient) {
  startLog();
  // The component still holds 900102, whose account is closed; the visit's is open.
  open(QStringLiteral("900102"));
  open(QStringLiteral("900201B"));
  ASSERT_EQ(core::SharedPatientSearch().Admission.IDNumber, QStringLiteral("900102"));
  key("{F6}");
  EXPECT_EQ(openedWindows(), QStringList{QStringLiteral("frmPHEntry")});

  // And the other way round: the visit is closed, the admission left behind is open.
  closeAccount(QStringLiteral("900201B"));
  open(QStringLiteral("900101"));
  open(QStringLiteral("900201B"));
  opened.clear();
  expect(kAccountClosedForCharges, vbExclamation, kNotification);
  key("{F6}");
  EXPECT_TRUE(opened.empty());
}

TEST_F(ActionsTest, SupplyRequestDecidesByTheFlagForInPatientsAndTheClassForOutPatients) {
  startLog();
  const QString cash = QStringLiteral(
      "The patient's account has been placed under cash basis for ( Central Supply Charges ) by the Billing "
      "Officer. Please advice the patient/watcher to see the Billing staff immediately for further instructions");
  struct Case {
    const char* id;
    QVariant okeyCS;
    const char* rateType;  // the visit's class
    bool personal;
    bool opens;
  };
  const Case cases[] = {
      {"900101", 1, "A", false, true},   {"900101", 0, "A", true, false},   {"900101", QVariant(), "", true, false},
      {"900201B", 0, "A", false, false}, {"900201B", 1, "A", false, false}, {"900201B", 0, "A", true, true},
      {"900201B", 0, "H", false, true},  {"900201B", 0, "", false, true},
  };
  for (const Case& c : cases) {
    const QString id = QString::fromLatin1(c.id);
    SCOPED_TRACE(QStringLiteral("%1 OkeyCS %2 class %3 personal %4")
                     .arg(id, c.okeyCS.toString(), QString::fromLatin1(c.rateType))
                     .arg(c.personal)
                     .toStdString());
    setFlagOf(id, QStringLiteral("OkeyCS"), c.okeyCS);
    if (core::IsOutPatientNumber(id)) setFlagOf(id, QStringLiteral("RateType"), QString::fromLatin1(c.rateType));
    setFlag(QStringLiteral("RRAllowRequestPersonalPx"), c.personal);
    open(id);
    opened.clear();
    clearLog();
    if (!c.opens) expect(cash, vbExclamation, kNotification);
    chartWindow().CSR();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(openedWindows(), c.opens ? QStringList{QStringLiteral("frmCSREntry")} : QStringList());
    // The out-patient class is asked whatever the kind of stay.
    EXPECT_TRUE(statements().contains(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification '%1'").arg(id)));
  }
  // Pure rule, the corners the table above does not reach.
  EXPECT_TRUE(chart::SupplyRequestAllowed(false, true, QStringLiteral("A"), false));
  EXPECT_FALSE(chart::SupplyRequestAllowed(false, QVariant(), QString(), true));
  EXPECT_TRUE(chart::SupplyRequestAllowed(true, QVariant(), QStringLiteral("a"), false));
}

TEST_F(ActionsTest, SupplyRequestRefusesAClosedOrClearedAccountFirst) {
  open(QStringLiteral("900102"));
  expect(kAccountClosedForRequests, vbExclamation, kNotification);
  key("{F7}");
  clearedBy(QStringLiteral("900101"), QStringLiteral("CS"));
  open(QStringLiteral("900101"));
  expect(kClearedCS, vbInformation, kNotification);
  key("{F7}");
  EXPECT_TRUE(opened.empty());
}

// --- Diet, discharge --------------------------------------------------------------

TEST_F(ActionsTest, DietButtonReadsTheNewDietAfterTheWindowCloses) {
  startLog();
  open(QStringLiteral("900101"));
  EXPECT_EQ(chartWindow().txtAdiet->text(), QStringLiteral("SOFT DIET"));
  whileOpen = [this](const QString&) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'NPO' WHERE IDNum = '900101'"));
  };
  clearLog();
  click(3);
  EXPECT_EQ(chartWindow().txtAdiet->text(), QStringLiteral("NOTHING PER ORAL"));
  EXPECT_EQ(statements().last(),
            "SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT OUTER JOIN "
            "BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where tbpatient2.Idnum = "
            "'900101'");
  whileOpen = [this](const QString&) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = NULL WHERE IDNum = '900101'"));
  };
  click(3);
  EXPECT_EQ(chartWindow().txtAdiet->text(), QString());

  clearedBy(QStringLiteral("900101"), QStringLiteral("DT"));
  opened.clear();
  expect(QStringLiteral("Patient is already cleared by (Dietary Department). If you have requests to make, notify "
                        "the Billing staff immediately for further instructions."),
         vbInformation, kMessage);
  click(3);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ActionsTest, DischargeMenuFromF8GetsTheStaysAdmissionDateAndTimeFromButton4Nothing) {
  startLog();
  exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = '2026-03-07 14:05:09' WHERE IDNum = "
                     "'900101'"));
  exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AdmissionDate = '2026-03-09 08:30:00' WHERE IDNum = "
                     "'900201B'"));
  open(QStringLiteral("900101"));
  key("{F8}");
  click(4);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].handOver.admissionDate, QStringLiteral("03/07/2026"));
  EXPECT_EQ(opened[0].handOver.admissionTime, QStringLiteral("02:05:09 PM"));
  EXPECT_TRUE(opened[0].handOver.modal);
  EXPECT_TRUE(opened[1].handOver.admissionDate.isEmpty());
  EXPECT_TRUE(opened[1].handOver.admissionTime.isEmpty());

  // An out-patient chart hands over its visit's date, not the admission's.
  open(QStringLiteral("900201B"));
  opened.clear();
  key("{F8}");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].handOver.admissionDate, QStringLiteral("03/09/2026"));
  EXPECT_EQ(opened[0].handOver.admissionTime, QStringLiteral("08:30:00 AM"));
}

TEST_F(ActionsTest, SendClearanceRefusesPendingRequestsAndUncreditedRemoteControls) {
  startLog();
  const QString pending =
      QStringLiteral("You can`t send discharge order at this time.There are still pending requests.");
  const QString remote = QStringLiteral(
      "Records indicate that the Patient has Remote Control Charges! \nPlease credit first the remote control charge "
      "before sending Discharge Order.");
  struct Case {
    const char* id;
    bool pending;
    QString message;
    QString title;
  };
  // 900103 still has its remote control; 900105 returned it (charge and credit net to 0).
  const Case cases[] = {
      {"900101", false, {}, {}},
      {"900101", true, pending, kNotification},
      {"900103", false, remote, kMessage},
      {"900105", false, {}, {}},
  };
  for (const Case& c : cases) {
    const QString id = QString::fromLatin1(c.id);
    SCOPED_TRACE(id.toStdString() + (c.pending ? " pending" : ""));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE Requestnum = 'TP9'"));
    open(id);
    // Sent after the chart loaded its lists: only the gate's own reload sees it.
    if (c.pending) addPending(id);
    opened.clear();
    clearLog();
    if (!c.message.isEmpty()) expect(c.message, vbInformation, c.title);
    click(6);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(openedWindows(), c.message.isEmpty() ? QStringList{QStringLiteral("frmHBPS")} : QStringList());
    if (c.pending) continue;
    EXPECT_TRUE(statements().contains(QStringLiteral("Station..sp_Check_RemoteControl_Charges '%1'").arg(id)));
  }
}

TEST_F(ActionsTest, F9RunsTheSendClearanceGateAndNothingWhileTheButtonIsDisabled) {
  startLog();
  open(QStringLiteral("900103"));
  expect(QStringLiteral("Records indicate that the Patient has Remote Control Charges! \nPlease credit first the "
                        "remote control charge before sending Discharge Order."),
         vbInformation, kMessage);
  key("{F9}");
  EXPECT_TRUE(opened.empty());

  setFlag(QStringLiteral("RRDisableDcrOrder"), true);
  open(QStringLiteral("900101"));
  chartWindow().Form_Activate();
  EXPECT_FALSE(chartWindow().cmdNextPatient[6]->isEnabled());
  clearLog();
  key("{F9}");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(statements().isEmpty()) << statements().join(QLatin1Char('\n')).toStdString();

  setFlag(QStringLiteral("RRDisableDcrOrder"), false);
  chartWindow().Form_Activate();
  key("{F9}");
  EXPECT_EQ(openedWindows(), QStringList{QStringLiteral("frmHBPS")});
}

// --- Post charges -------------------------------------------------------------------

TEST_F(ActionsTest, PostChargesRefusesInItsOrderAndHandsTheChargeWindowItsDepartmentsAndHeader) {
  startLog();
  const QString clearedRR = QStringLiteral(
      "Patient is already cleared. If you have charges to make, notify the Billing staff immediately for further "
      "instructions.");
  const QString rrCash = QStringLiteral(
      "The patient's account has been placed under cash basis for ( Recovery Room Charges ) by the Billing Officer. "
      "Please advice the patient/watcher to see the Billing staff immediately for further instructions.");
  const QString opdCash = QStringLiteral(
      "The patient's OPD registration is tag as OPD Cash. Please use the Cash Assessment Entry option to enter "
      "charges.");
  struct Case {
    const char* name;
    const char* id;
    bool cleared, closed;
    QVariant okeyRR;
    const char* rateType;  // out-patients
    bool allowCashBasis;   // AllowPostChargeCashBasisPx
    QString message;
    int icon;
    QString title;
  };
  const Case cases[] = {
      {"open in-patient", "900101", false, false, 1, "", false, {}, 0, {}},
      {"cleared before closed", "900101", true, true, 0, "", false, clearedRR, vbInformation, kMessage},
      {"closed before cash", "900101", false, true, 0, "", false, kAccountClosedForCharges, vbExclamation, kMessage},
      {"recovery room on cash basis", "900101", false, false, 0, "", false, rrCash, vbExclamation, kMessage},
      {"the setting does not lift it", "900101", false, false, QVariant(), "", true, rrCash, vbExclamation, kMessage},
      {"OPD cash", "900201B", false, false, 1, "A", false, opdCash, vbExclamation, kNotification},
      {"OPD cash with the setting", "900201B", false, false, 1, "A", true, {}, 0, {}},
      {"OPD charge", "900201B", false, false, 1, "H", false, {}, 0, {}},
      {"closed visit", "900201B", false, true, 1, "H", false, kAccountClosedForCharges, vbExclamation, kMessage},
  };
  const QVector<chart::Department> departments = chargingDepartments();
  ASSERT_FALSE(departments.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = QString::fromLatin1(c.id);
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = ?"), {id});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = ?"), {id});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = NULL, RateType = ? WHERE IDNum = ?"),
         {QString::fromLatin1(c.rateType), id});
    if (!core::IsOutPatientNumber(id)) setFlagOf(id, QStringLiteral("OkeyRR"), c.okeyRR);
    if (c.cleared) clearedBy(id, QStringLiteral("RR"));
    if (c.closed) closeAccount(id);
    setFlag(QStringLiteral("RRAllowPostChargeCashBasisPx"), c.allowCashBasis);
    open(id);
    opened.clear();
    modGlobals::AllowReportPrint = false;
    if (!c.message.isEmpty()) expect(c.message, c.icon, c.title);
    click(5);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(modGlobals::AllowReportPrint) << "set before any test";
    if (!c.message.isEmpty()) {
      EXPECT_TRUE(opened.empty());
      continue;
    }
    ASSERT_EQ(opened.size(), 1u);
    const chart::HandOver& h = opened[0].handOver;
    EXPECT_EQ(opened[0].window, QStringLiteral("frmCharge"));
    EXPECT_FALSE(h.modal);
    EXPECT_EQ(h.caption, QStringLiteral("POST CHARGES"));
    EXPECT_EQ(h.deptCode, QStringLiteral("RR"));
    ASSERT_TRUE(h.departments.has_value());
    EXPECT_EQ(*h.departments, departments);
    EXPECT_EQ(h.header, chart::ChartHeaderTexts(chartWindow()));
  }
}

TEST_F(ActionsTest, TheHeaderHandedOverIsTheChartsSixteenBoxesInOrder) {
  frmFinal& f = open(QStringLiteral("900101"));
  const QList<QPair<QString, QString>> header = chart::ChartHeaderTexts(f);
  QStringList names;
  for (const auto& [name, text] : header) {
    names << name;
    EXPECT_EQ(text, f.findChild<QLineEdit*>(name)->text()) << name.toStdString();
  }
  EXPECT_EQ(names, (QStringList{"txtPatient", "txtDoctor1", "txtDoctor2", "txtDoctor3", "txtId", "txtPno",
                                "txtDateAdmitted", "txtDateDischarged", "txtDob", "txtRoom", "txtAge", "txtSex",
                                "txtBloodType", "txtStatus", "txtAdiet", "txtDiagnosis"}));
  EXPECT_EQ(header[4].second, QStringLiteral("900101"));
  EXPECT_FALSE(header[0].second.isEmpty());
}

// --- Assessments ---------------------------------------------------------------------

TEST_F(ActionsTest, CashAssessmentOpensForCashBasisAndOutPatientsOnly) {
  startLog();
  const QString notCash = QStringLiteral(
      "The patient's account has not been placed under cash basis \n for ( Recovery Room Charges ). Please use the "
      "Post Charges Option to enter charges.");
  struct Case {
    const char* id;   // as the chart shows it
    QVariant okeyRR;  // in-patients
    bool opens;
  };
  const Case cases[] = {
      {"900101", 1, false}, {"900101", 0, true},  {"900101", QVariant(), true},
      {"900201B", 1, true}, {"900201b", 1, true}, {"900201B ", 1, true},
  };
  for (const Case& c : cases) {
    const QString id = QString::fromLatin1(c.id);
    SCOPED_TRACE("'" + id.toStdString() + "' OkeyRR " + c.okeyRR.toString().toStdString());
    if (!core::IsOutPatientNumber(id)) setFlagOf(id, QStringLiteral("OkeyRR"), c.okeyRR);
    open(id.trimmed().toUpper());
    chartWindow().txtId->setText(id);
    opened.clear();
    modGlobals::AllowReportPrint = false;
    if (!c.opens) expect(notCash, vbExclamation, kMessage);
    click(7);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(modGlobals::AllowReportPrint);
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
    if (!c.opens) continue;
    const chart::HandOver& h = opened[0].handOver;
    EXPECT_EQ(opened[0].window, QStringLiteral("frmCashAssessment"));
    EXPECT_FALSE(h.modal);
    EXPECT_EQ(h.caption, QStringLiteral("Cash Assessment Entry"));
    EXPECT_EQ(h.deptCode, QStringLiteral("RR"));
    EXPECT_EQ(*h.departments, chargingDepartments());
    EXPECT_EQ(h.header, chart::ChartHeaderTexts(chartWindow()));
  }
}

TEST_F(ActionsTest, ClinicalAssessmentAsksForTheDepartmentsWithTheValidationSetting) {
  startLog();
  // 900103's laboratory and pulmonary-related flags put those departments on cash basis.
  for (bool without : {false, true}) {
    SCOPED_TRACE(without ? "without validation" : "with validation");
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowClinicalAssessmentWithoutValidation = %1")
             .arg(without ? 1 : 0));
    modGlobals::IsAllowClinicalAssessmentWithoutValidation = without;  // the chart may be open already
    open(QStringLiteral("900103"));
    opened.clear();
    clearLog();
    click(10);
    const QString call =
        QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment '900103',%1").arg(without ? 1 : 0);
    EXPECT_TRUE(statements().contains(call)) << statements().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(opened.size(), 1u);
    const chart::HandOver& h = opened[0].handOver;
    EXPECT_EQ(opened[0].window, QStringLiteral("frmAssessmentClinical"));
    EXPECT_FALSE(h.modal);
    EXPECT_TRUE(h.caption.isEmpty()) << "the window keeps its caption";
    EXPECT_EQ(h.deptCode, QStringLiteral("RR"));
    EXPECT_EQ(h.header, chart::ChartHeaderTexts(chartWindow()));
    QStringList codes;
    for (const chart::Department& d : *h.departments) codes << d.RevenueID;
    if (without)
      EXPECT_EQ(codes, (QStringList{"LB", "XR", "US", "CT", "PT", "HS", "PA", "NU", "AU", "PH", "CS", "OX", "MD"}));
    else
      EXPECT_EQ(codes, (QStringList{"LB", "XR", "NU", "PH", "CS", "OX", "MD"}))
          << "the departments on cash basis (0 or Null), and those without a flag";
  }
}

// --- What openers do with a hand-over -------------------------------------------------

TEST_F(ActionsTest, ASecondClickFillsTheDepartmentListAfreshAndCopiesTheHeaderAgain) {
  // A stand-in of the charge window with the controls the hand-over fills.
  QWidget window;
  auto* list = new QTreeWidget(&window);
  list->setObjectName(QStringLiteral("lvwDepartments"));
  list->setColumnCount(2);
  auto* code = new QLabel(&window);
  code->setObjectName(QStringLiteral("lblDeptCode"));
  for (const auto& [name, text] : chart::ChartHeaderTexts(open(QStringLiteral("900101")))) {
    auto* box = new QLineEdit(&window);
    box->setObjectName(name);
  }
  forms::Set(chart::windows::frmCharge,
             [&window](frmFinal&, const chart::HandOver& h) { chart::ApplyHandOver(window, h); });
  click(5);
  click(5);
  const QVector<chart::Department> departments = chargingDepartments();
  ASSERT_EQ(list->topLevelItemCount(), departments.size());
  for (int i = 0; i < departments.size(); ++i) {
    EXPECT_EQ(list->topLevelItem(i)->text(0), departments[i].RevenueID);
    EXPECT_EQ(list->topLevelItem(i)->text(1), departments[i].ItemName);
  }
  EXPECT_EQ(window.windowTitle(), QStringLiteral("POST CHARGES"));
  EXPECT_EQ(code->text(), QStringLiteral("RR"));
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("txtPatient"))->text(), chartWindow().txtPatient->text());

  // Another patient's chart: the boxes follow it.
  open(QStringLiteral("900105"));
  click(5);
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("txtId"))->text(), QStringLiteral("900105"));
  EXPECT_EQ(list->topLevelItemCount(), departments.size());
}

TEST_F(ActionsTest, FollowUpsComeAfterTheWindowAndNotWithoutOne) {
  startLog();
  open(QStringLiteral("900101"));
  // The height and weight window refreshes the stay after it closes.
  clearLog();
  click(0);
  ASSERT_EQ(opened.size(), 1u);
  const QStringList afterHtWt = statements().mid(opened[0].logAt);
  EXPECT_TRUE(std::any_of(afterHtWt.begin(), afterHtWt.end(), [](const QString& s) {
    return s.contains(QLatin1String("WHERE P.IDNum = '900101'"));
  })) << afterHtWt.join(QLatin1Char('\n')).toStdString();

  // Nothing registered: nothing opens, nothing is asked, and nothing comes after.
  forms::ClearOpeners();
  for (int index : {0, 1, 2, 3, 4, 5, 6, 9, 10}) click(index);
  EXPECT_TRUE(script().messages().isEmpty());
  clearLog();
  click(1);
  const QStringList log = statements();
  EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const QString& s) {
    return s.startsWith(QLatin1String("STATION..sp_Nurse_Clinical_AssessmentStatus"));
  })) << "no reload without the pharmacy menu";
}

TEST_F(ActionsTest, AnOpenersErrorIsReportedAndTheChartGoesOn) {
  startLog();
  open(QStringLiteral("900101"));
  forms::Set(chart::windows::frmCharge, [](frmFinal&, const chart::HandOver&) {
    throw ado::Error(ado::ErrorKind::Server, QStringLiteral("The charge window could not load."));
  });
  expect(QStringLiteral("The charge window could not load.\n\nPlease notify your IT department."), vbInformation,
         kNotification);
  click(5);
  EXPECT_TRUE(script().verifyDone());
  click(9);
  EXPECT_EQ(openedWindows(), QStringList{QStringLiteral("frmAdministeredMeds")});
}

}  // namespace

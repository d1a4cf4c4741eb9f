// Shared state: the settings loader, the station setup flags, the server clock
// and the small shared functions.

#include "components/connected.h"
#include "components/keypress.h"
#include "core/clsSettings.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/engine/engine.h"
#include "platform/forms/trap.h"
#include "support/session.h"
#include "support/windows.h"

#include <QProgressBar>

using testsupport::LoggedInTest;
namespace g = modGlobals;

namespace {

class SettingsTest : public LoggedInTest {
 protected:
  // The shared connection is used, so these changes are seen by the loader under test.
  void exec(const QString& sql) { conn->Execute(sql); }
  void setFlag(const QString& field, const QVariant& value) {
    // Every setup row is deleted first, so the flag under test comes from this one row alone.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup"));
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {field, value});
  }
};

TEST_F(SettingsTest, LoadSettingsFillsEveryVariableFromTheDemoRows) {
  g::LoadSettings();
  EXPECT_EQ(g::HospitalName, "SAINT ELSEWHERE GENERAL HOSPITAL");
  EXPECT_EQ(g::HospitalAddress, "100 Riverside Avenue, Port Mira");
  EXPECT_FALSE(g::Bygeneric);
  EXPECT_EQ(g::MTSServerName, "APPSERVER");
  EXPECT_TRUE(g::IsNursePrint);
  EXPECT_EQ(g::PhoneNum, "(02) 555-0100");
  EXPECT_EQ(g::ClientName, "SEGH");
  EXPECT_TRUE(g::IsLBDirectCharging && g::IsXRDirectCharging && g::IsUSDirectCharging && g::IsCTDirectCharging &&
              g::IsHSDirectCharging);
  EXPECT_TRUE(g::IsShowAmount);
  EXPECT_TRUE(g::IsPrintChargeSlip);
  EXPECT_TRUE(g::IsAllowSupervisorCodeForCancellationOfCharges);
  EXPECT_FALSE(g::IsAllowClinicalAssessmentWithoutValidation);
  EXPECT_TRUE(g::IsAllowEntryOfReasonForCancellation);
  EXPECT_TRUE(g::IsAllowByPassClinicalDepartmentCashBasis);
  EXPECT_EQ(g::PSIOxygenComputationType, 1);
  EXPECT_TRUE(g::IsStat);
  EXPECT_FALSE(g::IsAllowEditAmount);
  EXPECT_TRUE(g::RequireRadioReason);
  EXPECT_FALSE(g::AllowZeroOnHand);
  EXPECT_FALSE(g::IsCompanyPrice);
  EXPECT_TRUE(g::HighAlert);
  EXPECT_TRUE(g::IsAllowPostReturnMedicinesInRR);
  EXPECT_EQ(g::AssessmentMaxItems, 20);
  EXPECT_TRUE(g::NoRequestingAfterFinalNotice);
  EXPECT_FALSE(g::ValidateUnusedMedClearance);
  EXPECT_TRUE(g::PrintPHCSRequest);
  EXPECT_FALSE(g::PHQtyBaseFrequency);
  EXPECT_TRUE(g::AppendDrugDescCharge);
  EXPECT_TRUE(g::RRNoPreprinted);
  // Settings is created by LoadSettings, so it is checked before its flags are read.
  ASSERT_TRUE(g::Settings);
  EXPECT_TRUE(g::Settings->EnableRRHMORate());
  EXPECT_FALSE(g::Settings->ChangeNamePACU());
  // With ChangeNamePACU off, the station label stays "RR".
  EXPECT_EQ(g::StationLabel, "RR");
}

TEST_F(SettingsTest, NullColumnsKeepOrClearAsTheirKindSays) {
  g::LoadSettings();
  // Each NULL column stands for one kind of variable. Some keep their old value, some are cleared
  // before loading, and some end at zero.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = NULL, IsShowAmount = NULL, "
                      "PSIOxygenComputationType = NULL, Bygeneric = NULL"));
  // This is set by hand so the test can show that a NULL leaves the variable as it was.
  g::Bygeneric = true;
  g::LoadSettings();
  EXPECT_EQ(g::HospitalName, "SAINT ELSEWHERE GENERAL HOSPITAL");  // not cleared: keeps the earlier value
  // IsShowAmount is reset before the read and a NULL does not set it, so it ends false.
  EXPECT_FALSE(g::IsShowAmount);                                   // cleared first, then left
  EXPECT_EQ(g::PSIOxygenComputationType, 0);
  EXPECT_TRUE(g::Bygeneric);  // not cleared, Null leaves it

  // Reset also clears UserSession, so the fixture's session is put back before loading again.
  g::Reset();
  g::UserSession = session;
  g::LoadSettings();
  // After Reset there is no earlier value to keep, so a NULL company gives empty text.
  EXPECT_EQ(g::HospitalName, "");  // first run: the empty text
}

TEST_F(SettingsTest, EmptyNursingSettingsAndASecondHospitalRow) {
  exec(QStringLiteral("DELETE FROM STATION..tbNursing_Settings"));
  exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, IsShowAmount) VALUES ('SECOND', 0)"));
  // These hold nonzero values beforehand, to show that an empty settings table resets them.
  g::AssessmentMaxItems = 7;
  g::RRNoPreprinted = true;
  g::LoadSettings();
  EXPECT_EQ(g::AssessmentMaxItems, 0);
  EXPECT_FALSE(g::RRNoPreprinted);
  // The first hospital row is used, so the second row's company and IsShowAmount are ignored.
  EXPECT_EQ(g::HospitalName, "SAINT ELSEWHERE GENERAL HOSPITAL");
  EXPECT_TRUE(g::IsShowAmount);
}

TEST_F(SettingsTest, AMissingTableSkipsItsColumnsAndTheRestStillLoads) {
  // Dropping one table must not stop the columns of the other tables from loading.
  exec(QStringLiteral("DROP TABLE STATION.tbNursing_Settings"));
  g::LoadSettings();
  EXPECT_EQ(g::HospitalName, "SAINT ELSEWHERE GENERAL HOSPITAL");
  // The dropped table's value falls back to zero.
  EXPECT_EQ(g::AssessmentMaxItems, 0);
  // A flag from the setup table still loads.
  EXPECT_TRUE(g::Settings->EnableRRHMORate());
}

TEST_F(SettingsTest, SetupFlagIsOnOnlyForExactlyOne) {
  struct Case {
    const char* field;
    QVariant value;
    bool on;
    const char* label;
  } cases[] = {
      {"RRChangeNamePACU", QStringLiteral("1"), true, "PACU"},
      {"RRChangeNamePACU", QStringLiteral(" 1"), false, "RR"},
      {"RRChangeNamePACU", QStringLiteral("1 "), false, "RR"},
      {"RRChangeNamePACU", QStringLiteral(""), false, "RR"},
      {"RRChangeNamePACU", QVariant(), false, "RR"},
      {"RRChangeNamePACU", QStringLiteral("0"), false, "RR"},
      {"RRChangeNamePACU", QStringLiteral("Y"), false, "RR"},
      {"rrchangenamepacu", QStringLiteral("1"), false, "RR"},
  };
  for (const Case& c : cases) {
    setFlag(QString::fromLatin1(c.field), c.value);
    g::LoadSettings();
    EXPECT_EQ(g::Settings->ChangeNamePACU(), c.on) << c.field << " = " << c.value.toString().toStdString();
    EXPECT_EQ(g::StationLabel, QString::fromLatin1(c.label)) << c.field;
  }
}

TEST_F(SettingsTest, EachFlagFollowsItsOwnField) {
  using Getter = bool (core::clsSettings::*)() const;
  // The getters must be listed in the same order as kFields, because index i pairs field i with
  // getter i.
  const Getter getters[core::clsSettings::kFlagCount] = {
      &core::clsSettings::ChangeNamePACU,         &core::clsSettings::HideORScheduleTab,
      &core::clsSettings::DisableLBCancellation,  &core::clsSettings::RRHMORateByRoomClass,
      &core::clsSettings::EnableRRHMORate,        &core::clsSettings::DisableDcrOrder,
      &core::clsSettings::HideCSPHRequestAmt,     &core::clsSettings::NoDefaultDosage,
      &core::clsSettings::ClinAssessRequireDx,    &core::clsSettings::HidePackageItemPrice,
      &core::clsSettings::OnlyShowPackageCSlip,   &core::clsSettings::DontMixPackages,
      &core::clsSettings::NoDirectReturnSupplies, &core::clsSettings::SupplyRateBasePType,
      &core::clsSettings::NoPackageItemExclude,   &core::clsSettings::RRAllowRequestPersonalPx,
      &core::clsSettings::InventoryRoomClassRate, &core::clsSettings::DisablePackageIfNotTagged,
      &core::clsSettings::AllowPostChargeCashBasisPx, &core::clsSettings::EnablePulmoResultPrint,
      &core::clsSettings::SupervisorEditAmountPostCharge,
  };
  // Each pass turns on one field alone and expects only its own getter to read true, so no two
  // flags share a field.
  for (int i = 0; i < core::clsSettings::kFlagCount; ++i) {
    setFlag(QString::fromLatin1(core::clsSettings::kFields[i]), QStringLiteral("1"));
    g::LoadSettings();
    for (int j = 0; j < core::clsSettings::kFlagCount; ++j) {
      EXPECT_EQ(((*g::Settings).*getters[j])(), i == j) << core::clsSettings::kFields[i] << " -> flag " << j;
    }
  }
}

TEST_F(SettingsTest, NoSetupRowsAndRepeatedRows) {
  exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup"));
  g::LoadSettings();
  for (auto f : {&core::clsSettings::EnableRRHMORate, &core::clsSettings::ChangeNamePACU})
    EXPECT_FALSE(((*g::Settings).*f)());
  EXPECT_EQ(g::StationLabel, "RR");
  // Any row with "1" turns the flag on; no row turns it off again.
  conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES "
                               "('EnableRRHMORate','1'), ('EnableRRHMORate','0')"));
  g::LoadSettings();
  EXPECT_TRUE(g::Settings->EnableRRHMORate());
}

TEST_F(SettingsTest, ServerDateFollowsTheServerClock) {
  startLog();
  const QDateTime t(QDate(2026, 12, 13), QTime(10, 20, 30));
  // The server clock is the engine's controlled clock, so GetServerDate reads exactly the time set
  // here.
  engine::Clock::set(t);
  g::GetServerDate();
  EXPECT_EQ(g::ServerDateTime, t);
  // Advancing 90 seconds shows that each call reads the clock again rather than reusing the last
  // value.
  engine::Clock::advance(90);
  g::GetServerDate();
  EXPECT_EQ(g::ServerDateTime, t.addSecs(90));
  EXPECT_EQ(statements().last(), "select GETDATE() AS Tdate");
}

TEST(SharedFunctions, CheckNullIsDigitsAndProgressRange) {
  // A null value becomes a single blank, and any other value becomes its text.
  EXPECT_EQ(g::CheckNull(QVariant()), " ");
  EXPECT_EQ(g::CheckNull(QVariant(42)), "42");
  EXPECT_EQ(g::CheckNull(QStringLiteral("x")), "x");

  const struct {
    const char* text;
    bool digits;
  } cases[] = {{"", true}, {"0123", true}, {"12a", false}, {"1.5", false}, {" 1", false}, {"-1", false}};
  for (const auto& c : cases) EXPECT_EQ(g::IsDigits(QString::fromLatin1(c.text)), c.digits) << c.text;

  QProgressBar bar;
  bar.setRange(3, 9);
  // With a maximum of 0 the bar keeps its earlier range, 3 to 9.
  g::SetProgressRange(&bar, 1, 0);
  EXPECT_EQ(bar.minimum(), 3);
  EXPECT_EQ(bar.maximum(), 9);
  // A maximum of 25 sets the range to 0 through 25.
  g::SetProgressRange(&bar, 1, 25);
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 25);
}

TEST_F(SettingsTest, ErrorMessageAndResetLeaveNothingBehind) {
  // The message is the error text, a blank line and then the notice.
  script().expectMessage(QStringLiteral("Lost the server\n\nPlease notify your IT department."),
                         QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  g::ShowErrorMessage(QStringLiteral("Lost the server"));

  g::IDNum = QStringLiteral("X1");
  g::ValidatedUserID = QStringLiteral("1001");
  g::PatientListRow = 4;
  g::IsShowAmount = true;
  g::ResultTabFirstVisitLab = true;
  g::NewRoomRate = 12.5;
  // Reset clears each kind of shared variable set above: text, numbers, flags and the settings
  // object.
  g::Reset();
  EXPECT_TRUE(g::IDNum.isEmpty());
  EXPECT_TRUE(g::ValidatedUserID.isEmpty());
  EXPECT_EQ(g::PatientListRow, 0);
  EXPECT_FALSE(g::IsShowAmount);
  EXPECT_FALSE(g::ResultTabFirstVisitLab);
  EXPECT_EQ(g::NewRoomRate, 0);
  EXPECT_FALSE(g::Settings);
}

TEST_F(SettingsTest, EveryTrappedHandlerReportsThroughTheSystemsErrorReport) {
  // A server's error and a plain error read alike: the text, then the notice.
  script().expectMessage(QStringLiteral("Invalid column name 'X'.\n\nPlease notify your IT department."),
                         QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  script().expectMessage(QStringLiteral("Température perdue\n\nPlease notify your IT department."),
                         QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  // Trapped returns false when the call it wraps throws, after reporting the error.
  EXPECT_FALSE(forms::Trapped([] {
    throw ado::Error(ado::ErrorKind::Server, QStringLiteral("Invalid column name 'X'."), QStringLiteral("SELECT X"));
  }));
  // The accented text goes out as UTF-8 through std::runtime_error and comes back unchanged in the
  // message.
  forms::Trapped([] { throw std::runtime_error(QStringLiteral("Température perdue").toStdString()); });
}

TEST_F(SettingsTest, ResetReleasesWhatTheSharedStateHoldsAndStartsEveryGroupAfresh) {
  g::KeyFilter = std::make_shared<KeyPressComponent>();
  // Weak pointers watch the shared objects without holding them, so they expire only if Reset
  // dropped the last owner.
  const std::weak_ptr<KeyPressComponent> filter = g::KeyFilter;
  g::OpenReport(testsupport::SourceDir() + QStringLiteral("/Reports/Audit_report.RPT"), {});
  const std::weak_ptr<report::Report> prepared = g::CurrentReport;
  ASSERT_FALSE(prepared.expired());
  const std::weak_ptr<UserSessionComponent> login = g::UserSession;
  components::PublishConnection(conn);
  g::ComponentsReady = true;
  g::StationCode = QStringLiteral("RR");
  g::ServerDateTime = QDateTime::currentDateTime();
  g::HospitalName = QStringLiteral("X");
  g::ExamAmount = QStringLiteral("125.00");
  g::rsExamAmount = conn->Execute(QStringLiteral("SELECT 1 AS Amount"));
  g::ReportDateFrom = QStringLiteral("05/01/2026");
  g::RecvHospNum = QStringLiteral("H1");
  g::TransferFlag = true;
  g::InquiryType = QStringLiteral("CT");

  g::Reset();
  // The key filter and the prepared report had no owner but the shared state, so Reset freed them.
  EXPECT_TRUE(filter.expired());
  EXPECT_TRUE(prepared.expired());
  EXPECT_FALSE(g::UserSession);
  // The fixture's own session pointer keeps the login alive, though the shared one is cleared.
  EXPECT_FALSE(login.expired());  // the fixture still holds its own
  // Reset also removes the published connection from the lookup.
  EXPECT_FALSE(components::FindConnection(conn->ConnectionString));
  EXPECT_FALSE(g::ComponentsReady);
  EXPECT_TRUE(g::StationCode.isEmpty());
  EXPECT_FALSE(g::ServerDateTime.isValid());
  EXPECT_TRUE(g::HospitalName.isEmpty());
  EXPECT_TRUE(g::ExamAmount.isEmpty());
  EXPECT_FALSE(g::rsExamAmount);
  EXPECT_TRUE(g::ReportDateFrom.isEmpty());
  EXPECT_TRUE(g::RecvHospNum.isEmpty());
  EXPECT_FALSE(g::TransferFlag);
  EXPECT_TRUE(g::InquiryType.isEmpty());
  // The names are the groups' members: a write through one is seen through the other.
  g::HospNum = QStringLiteral("H000123");
  // HospNum and the current patient's HospNum are the same storage, so writing one changes the
  // other.
  EXPECT_EQ(g::currentPatient.HospNum, QStringLiteral("H000123"));
  g::ClearCurrentPatient();
  // Clearing the current patient clears the shared name along with it.
  EXPECT_TRUE(g::HospNum.isEmpty());
}

}  // namespace

// A record as a window loaded it, checked inside a save's transaction after
// another workstation wrote: when the save goes on, and what the nurse is told
// when it does not.

#include "core/storedrecord.h"

#include "core/meanwhile.h"
#include "platform/ado/ado.h"
#include "platform/engine/engine.h"
#include "support/windows.h"

namespace storedrecord_test {
namespace {

using testsupport::LoggedInTest;

const QString kRights = QStringLiteral(
    "SELECT EmployeeRights, UpdatedBy, UpdatedOn FROM STATION..tbNurseUserRights "
    "WHERE EmployeeID = ?");

class StoredRecordTest : public LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 7, 9)));
  }
  static core::StoredRecord::Source rightsOf(const QString& employee) {
    return {.select = kRights,
            .values = {employee},
            .changedBy = QStringLiteral("UpdatedBy"),
            .changedOn = QStringLiteral("UpdatedOn")};
  }
  // The check inside a transaction, as a save makes it: the message it throws, "" when none.
  QString check(const core::StoredRecord& record) {
    ado::Transaction transaction(*conn);
    try {
      record.CheckUnchanged(*conn, QStringLiteral("The list of rights of this user"), QStringLiteral("Then."));
    } catch (const core::ChangedMeanwhile& change) {
      return change.message();
    }
    return {};
  }
};

TEST_F(StoredRecordTest, AChangeIsToldByWhatWhoAndWhenOnlyWhereTheComparedValuesDiffer) {
  const QString since = QStringLiteral(" since it was opened here. Then.");
  const QString subject = QStringLiteral("The list of rights of this user was ");
  const struct {
    const char* what;
    const char* employee;
    bool loadRightsOnly;  // the load read EmployeeRights alone
    const char* other;    // the other workstation's write; "" none
    QString told;
  } cases[] = {
      {"nothing written", "3001", false, "", QString()},
      {"the same rights saved again, the load read the rights alone", "3001", true,
       "UPDATE STATION..tbNurseUserRights SET UpdatedBy = '2001', UpdatedOn = GETDATE() WHERE EmployeeID = '3001'",
       QString()},
      {"the same rights saved again, the load read who and when too", "3001", false,
       "UPDATE STATION..tbNurseUserRights SET UpdatedBy = '2001', UpdatedOn = GETDATE() WHERE EmployeeID = '3001'",
       subject + "changed at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 03:07:09 PM" + since},
      {"other rights by a listed user", "3001", true,
       "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '1|', UpdatedBy = '2001', UpdatedOn = GETDATE() "
       "WHERE EmployeeID = '3001'",
       subject + "changed at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 03:07:09 PM" + since},
      {"a blank more, by a code no user has, no time", "3001", true,
       "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '1|10| ', UpdatedBy = '7777' WHERE EmployeeID = '3001'",
       subject + "changed at another workstation by 7777" + since},
      {"the row deleted", "3001", true, "DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'",
       subject + "removed at another workstation" + since},
      {"none at load, then saved", "4001", true,
       "INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn) "
       "VALUES ('4001', '1|', '2001', GETDATE())",
       subject + "entered at another workstation by AQUINO, ROSARIO (2001) on 05/04/2026 03:07:09 PM" + since},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID IN ('3001', '4001')"));
    conn->Execute(
        QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) "
                       "VALUES ('3001', '1|10|')"));
    const QString employee = QString::fromLatin1(c.employee);
    ado::RecordsetPtr loaded =
        c.loadRightsOnly
            ? conn->Execute(
                  QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ") +
                  ado::Quote(employee))
            : conn->Execute(kRights, {employee});
    const core::StoredRecord record = core::StoredRecord::Loaded(rightsOf(employee), *loaded);
    if (*c.other) station->connect()->Execute(QString::fromLatin1(c.other));
    EXPECT_EQ(check(record), c.told);
  }
}

TEST_F(StoredRecordTest, ValuesShownAreComparedAsTheyStandAndARecordNeverLoadedIsNotChecked) {
  conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
  conn->Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('3001', '1|10|')"));
  const QStringList columns{QStringLiteral("EmployeeRights")};
  EXPECT_EQ(check(core::StoredRecord::Shown(rightsOf(QStringLiteral("3001")), columns, {QStringLiteral("1|10|")})),
            QString());
  EXPECT_EQ(check(core::StoredRecord::Shown(rightsOf(QStringLiteral("3001")), columns, {QStringLiteral("1|10")})),
            QStringLiteral("The list of rights of this user was changed at another workstation since it was opened "
                           "here. Then."));
  // A record read now stands as the check finds it.
  EXPECT_EQ(check(core::StoredRecord::Read(*conn, rightsOf(QStringLiteral("3001")))), QString());

  clearLog();
  EXPECT_EQ(check(core::StoredRecord()), QString());
  EXPECT_EQ(statements(), (QStringList{"BEGIN TRANSACTION", "ROLLBACK TRANSACTION"}));
}

}  // namespace
}  // namespace storedrecord_test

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

// The select a check runs again: the rights plus the columns that say who last wrote them and
// when, for the one employee bound to the placeholder. The loads in the first test that read who
// and when run this same text.
const QString kRights = QStringLiteral(
    "SELECT EmployeeRights, UpdatedBy, UpdatedOn FROM STATION..tbNurseUserRights "
    "WHERE EmployeeID = ?");

// Each test starts logged in, with the engine's clock held at one moment; that moment, 05/04/2026
// 03:07:09 PM, is the time the expected messages give for rows written with GETDATE().
class StoredRecordTest : public LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 7, 9)));
  }
  // A Source pairs the select and its bound value with the names of the columns the message takes
  // the writer and the time from.
  static core::StoredRecord::Source rightsOf(const QString& employee) {
    return {.select = kRights,
            .values = {employee},
            .changedBy = QStringLiteral("UpdatedBy"),
            .changedOn = QStringLiteral("UpdatedOn")};
  }
  // The check inside a transaction, as a save makes it: the message it throws, "" when none.
  QString check(const core::StoredRecord& record) {
    // The check runs inside a transaction that is never committed; the last test's log shows it
    // ending as BEGIN TRANSACTION then ROLLBACK TRANSACTION.
    ado::Transaction transaction(*conn);
    try {
      // The two strings frame the message, as the expected texts show: subject, then ' was ...
      // since it was opened here. ', then 'Then.'
      record.CheckUnchanged(*conn, QStringLiteral("The list of rights of this user"), QStringLiteral("Then."));
    } catch (const core::ChangedMeanwhile& change) {
      // Only a ChangedMeanwhile becomes a message; any other exception still fails the test.
      return change.message();
    }
    return {};
  }
};

TEST_F(StoredRecordTest, AChangeIsToldByWhatWhoAndWhenOnlyWhereTheComparedValuesDiffer) {
  const QString since = QStringLiteral(" since it was opened here. Then.");
  const QString subject = QStringLiteral("The list of rights of this user was ");
  // In each case the same rights saved again count as a change only when the load also read
  // UpdatedBy and UpdatedOn, because those are the only values the other write alters.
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
    // Every case starts from the same rows: employee 3001 with rights '1|10|' and no writer or
    // time, and no row for 4001, so the last case loads a record that is absent.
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
    // As the cases show, a record loaded from the rights-only select is compared on EmployeeRights
    // alone, and a record loaded where no row exists counts the later insert as 'entered'.
    const core::StoredRecord record = core::StoredRecord::Loaded(rightsOf(employee), *loaded);
    // The other write goes through a fresh connection, outside the transaction the check opens. An
    // empty string's first character is the terminator, so the 'nothing written' case skips this.
    if (*c.other) station->connect()->Execute(QString::fromLatin1(c.other));
    EXPECT_EQ(check(record), c.told);
  }
}

// Every refusal names the user who wrote one way, whether the record keeps
// his employee code or his name as a validation records it.
TEST_F(StoredRecordTest, AUserIsNamedOneWayByHisCodeOrByHisName) {
  const QDateTime when(QDate(2026, 5, 4), QTime(10, 15, 20));
  // The expected text gives the moment as month/day/year on a 12-hour clock, so 10:15:20 becomes
  // 10:15:20 AM.
  const QString on = QStringLiteral(" on 05/04/2026 10:15:20 AM");
  const struct {
    const char* who;
    const char* told;
  } cases[] = {
      {"2001", " by AQUINO, ROSARIO (2001)"},
      {"AQUINO, ROSARIO LOPEZ", " by AQUINO, ROSARIO (2001)"},  // as a validation records him
      {" aquino,  rosario ", " by AQUINO, ROSARIO (2001)"},     // as lists show him
      {"FLORES, DANILO ", " by FLORES, DANILO (3001)"},         // a user without a middle name
      {"7777", " by 7777"},                                     // no user of that code
      {"REYES, MARIBEL", " by REYES, MARIBEL"},                 // nor of that name
      {"AQUINO, ROSARIO LOPEZ JR", " by AQUINO, ROSARIO LOPEZ JR"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const QString told = QString::fromLatin1(c.told) + on;
    EXPECT_EQ(core::ByWhomAndWhen(*conn, QString::fromLatin1(c.who), when), told);
  }
  // With a null time the ' on ...' part is left out and only the user is named.
  EXPECT_EQ(core::ByWhomAndWhen(*conn, QStringLiteral("2001"), QDateTime()),
            QStringLiteral(" by AQUINO, ROSARIO (2001)"));
  // A name two users share names neither.
  conn->Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, MiddleName, Status) "
                     "VALUES ('9901', 'AQUINO', 'ROSARIO', 'CRUZ', 'A')"));
  // Once two users share the last and first name, the short form matches both and no code is
  // added, while the full name with the middle name CRUZ still picks out 9901.
  EXPECT_EQ(core::ByWhomAndWhen(*conn, QStringLiteral("AQUINO, ROSARIO"), when), " by AQUINO, ROSARIO" + on);
  EXPECT_EQ(core::ByWhomAndWhen(*conn, QStringLiteral("AQUINO, ROSARIO CRUZ"), when),
            " by AQUINO, ROSARIO (9901)" + on);
}

TEST_F(StoredRecordTest, ValuesShownAreComparedAsTheyStandAndARecordNeverLoadedIsNotChecked) {
  startLog();
  conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
  conn->Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('3001', '1|10|')"));
  const QStringList columns{QStringLiteral("EmployeeRights")};
  // Shown builds a record from values as a window displays them, so the same text as the stored
  // rights passes.
  EXPECT_EQ(check(core::StoredRecord::Shown(rightsOf(QStringLiteral("3001")), columns, {QStringLiteral("1|10|")})),
            QString());
  // '1|10' against the stored '1|10|' differs. The row has no UpdatedBy, so the message says 'was
  // changed' with no writer and no time.
  EXPECT_EQ(check(core::StoredRecord::Shown(rightsOf(QStringLiteral("3001")), columns, {QStringLiteral("1|10")})),
            QStringLiteral("The list of rights of this user was changed at another workstation since it was opened "
                           "here. Then."));
  // A record read now stands as the check finds it.
  EXPECT_EQ(check(core::StoredRecord::Read(*conn, rightsOf(QStringLiteral("3001")))), QString());

  // The log is cleared so that only the empty record's check is counted: a default StoredRecord
  // sends no select, only the transaction's begin and rollback.
  clearLog();
  EXPECT_EQ(check(core::StoredRecord()), QString());
  EXPECT_EQ(statements(), (QStringList{"BEGIN TRANSACTION", "ROLLBACK TRANSACTION"}));
}

}  // namespace
}  // namespace storedrecord_test

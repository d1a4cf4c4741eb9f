// The request line's own refusals: whatever program sends it, the server
// adds no request to a stay that billing has closed, to a department that
// has cleared the patient, or (where the hospital forbids it) after a final
// discharge order.

#include "platform/ado/ado.h"
#include "support/support.h"

namespace requestgates_test {
namespace {

// Fixture for the request gates: it counts the request lines one fixed request writes and sends
// that request, so each case can compare the count before and after.
class RequestGatesTest : public testsupport::StationTest {
 protected:
  void exec(const QString& sql) { conn->Execute(sql); }
  // Counts only rows for admission 900101, item 000101 and user 1001, the same values request()
  // sends, so each accepted request raises the count by exactly one.
  int lines() {
    return scalar(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '900101' AND "
                                 "ItemID = '000101' AND UserID = '1001'"))
        .toInt();
  }
  // A medicine or supply request line of the admission, as the request windows send it.
  void request(const QString& revenue) {
    // Every value is fixed except the department, so a case varies only the stay's state and where
    // the line goes. A refusal surfaces as the ado::Error the cases catch.
    conn->Execute(
        ado::ProcCall(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), {QStringLiteral("900001"),
                                                                            QStringLiteral("900101"),
                                                                            QStringLiteral("I"),
                                                                            QStringLiteral("000101"),
                                                                            QStringLiteral("19.5"),
                                                                            QStringLiteral("3"),
                                                                            QStringLiteral("TID"),
                                                                            QStringLiteral(" "),
                                                                            QStringLiteral("05/04/2026 02:05:09 PM"),
                                                                            revenue,
                                                                            QString(),
                                                                            QStringLiteral(" "),
                                                                            QStringLiteral("1001"),
                                                                            QString(),
                                                                            QStringLiteral("BIOGESIC"),
                                                                            QStringLiteral("RR"),
                                                                            QStringLiteral("N"),
                                                                            QStringLiteral("0"),
                                                                            QStringLiteral("0"),
                                                                            QStringLiteral("0"),
                                                                            QStringLiteral("0"),
                                                                            0,
                                                                            QString()}));
  }
};

TEST_F(RequestGatesTest, ALineOnAStayClosedToRequestsIsRefusedAndLeavesNothing) {
  // One stay state and the outcome expected for a request sent to one department.
  struct Case {
    const char* what;
    const char* state;    // the stay as billing and the departments left it
    const char* revenue;  // the department of the request
    const char* refusal;  // empty: the line is written
  };
  // Each refusing case is paired with a near miss that must still write. A billing date of
  // 1900-01-01 is no billing. A clearance from CS does not stop a PH request, and neither does a
  // clearance row without its date. A discharge notice with status R is not a final order.
  const Case cases[] = {
      {"an open stay", "", "PH", ""},
      {"billed", "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 10:00:00' WHERE IDNum = '900101'", "PH",
       "The account of admission 900101 is closed: no request can be added."},
      {"the zero date is no billing date",
       "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '1900-01-01 00:00:00' WHERE IDNum = '900101'", "PH", ""},
      {"cleared by the pharmacy",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate) VALUES ('900101', 'PH', "
       "'2026-05-04 10:00:00')",
       "PH", "Department PH has cleared admission 900101: no request can be added."},
      {"another department's clearance",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate) VALUES ('900101', 'CS', "
       "'2026-05-04 10:00:00')",
       "PH", ""},
      {"a clearance row without its date",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode) VALUES ('900101', 'PH')", "PH", ""},
      {"a final discharge order where the hospital forbids requests after it",
       "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', 'F')", "CS",
       "A final discharge order was sent for admission 900101: no request can be added."},
      {"a discharge notice not yet final",
       "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', 'R')", "CS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an open stay with the hospital's rule on: no billing date, no
    // clearance and no discharge notice for 900101. Without this reset, the billing date set by
    // the "billed" case would still refuse the next case, which expects its line written.
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NoRequestingAfterFinalNotice = 1"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '900101'"));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"));
    // An empty state statement leaves the open stay as the reset made it.
    if (*c.state) exec(QString::fromLatin1(c.state));
    // Counted after the state is set, so the comparison measures only what the request itself did.
    const int before = lines();
    if (*c.refusal) {
      // A refused call must throw; reaching the next line means the server wrote the request.
      try {
        request(QString::fromLatin1(c.revenue));
        ADD_FAILURE() << "the line was written";
      } catch (const ado::Error& e) {
        // The check is containment, not equality, so the server may put more text around the
        // refusal.
        EXPECT_TRUE(e.Description().contains(QLatin1String(c.refusal))) << e.Description().toStdString();
      }
      // Nothing of a refused request may remain: the count must be unchanged.
      EXPECT_EQ(lines(), before);
    } else {
      request(QString::fromLatin1(c.revenue));
      // An accepted request adds exactly one line: no more, and not a silent skip.
      EXPECT_EQ(lines(), before + 1);
    }
  }
  // Without the hospital's rule a final discharge order does not stop the line.
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NoRequestingAfterFinalNotice = 0"));
  // Any earlier notice is cleared first, so the only notice for 900101 is the final one inserted
  // next.
  exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '900101'"));
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', 'F')"));
  const int before = lines();
  // CS is the department the final-order case refused, so this shows that the setting alone
  // decides that gate.
  request(QStringLiteral("CS"));
  EXPECT_EQ(lines(), before + 1);
}

}  // namespace
}  // namespace requestgates_test

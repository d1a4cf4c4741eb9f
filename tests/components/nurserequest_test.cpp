/*
 * Tests the nurse request component and the server procedures around nurse requests, revocations,
 * clinical assessment status and vital signs. GetRequests lists one admission's lines by kind: "1"
 * processed, "2" pending (with the request number added), "3" revoked, "4" the vital-sign
 * readings. The fixture fixes the engine clock, publishes the station connection so the component
 * can find it by its connection string, and adds two nurse users whose IDs the lists show as
 * names. RequestProceduresTest adds helpers that read back a request's revocation columns and turn
 * a server error into its message text.
 */
#include "components/nurserequest.h"

#include "platform/engine/engine.h"
#include "support/support.h"

namespace {

// The request lines are stated by each test on a test admission of its own
// (numbers starting with "T"), so the demo requests may change freely.
class NurseRequestTest : public testsupport::StationTest {
 protected:
  // The clock set here is the server's notion of now, which the revoke procedure stamps into
  // RevokeDate; tests that check a stamp reset it first.
  void SetUp() override {
    StationTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
    // GetRequests looks its connection up by connection string among the published ones; a string
    // with no published match raises a Connection error.
    components::PublishConnection(conn);
    // T100 and T200 are the users the lists render as "LAST, FIRST"; a sender missing from this
    // table is shown by the stored ID instead.
    exec(
        QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, StationID, Status) "
                       "VALUES ('T100', 'ESPIRITU', 'MARIBEL', 'RR', 'A'), ('T200', 'GONZAGA', 'LEO', 'RR', 'A')"));
  }
  void TearDown() override {
    // Withdrawn before the base teardown, the reverse of the order SetUp publishes in.
    components::WithdrawConnections();
    StationTest::TearDown();
  }
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // Aggregate initialisation follows member order, so remarks come after the seven QVariants and a
  // line with remarks must spell out those seven as empty braces; station defaults to "RR".
  struct Line {
    QString number, admission, dept, code, description;
    QString requested;  // "yyyy-MM-dd hh:mm:ss"
    QString user, status;
    QVariant processDate, processBy, resultDate, resultBy, revokeDate, revokeBy, revokeRemarks;
    QString remarks;
    QString station = QStringLiteral("RR");
  };
  // Quantity is a literal 2 in the SQL, which is why every listed QTY is "2". A null status
  // QString is bound as Null and an empty one as empty text, so tests can seed both forms of
  // pending.
  void add(const Line& l) {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                        "Description, Quantity, RequestDate, UserID, Remarks, StationID, RecordStatus, ProcessDate, "
                        "ProcessBy, ResultDate, ResultBy, RevokeDate, RevokeBy, RevokeRemarks) "
                        "VALUES (?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {l.number, l.admission, l.dept, l.code, l.description, l.requested, l.user, l.remarks, l.station,
          l.status.isNull() ? QVariant() : QVariant(l.status), l.processDate, l.processBy, l.resultDate, l.resultBy,
          l.revokeDate, l.revokeBy, l.revokeRemarks});
  }
  // One of each fate on T5001, added newest first so the order shown is the server's,
  // and a pending line of another admission that no list of T5001 may show.
  void seedEveryState() {
    // TQ06: pending with an empty, non-null status, sent by T200, with remarks "Portable".
    add({"TQ06",
         "T5001",
         "XR",
         "XR10",
         "CHEST PA",
         "2026-05-04 12:00:00",
         "T200",
         "",
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         "Portable"});
    // TQ05: pending with a Null status, since QString() is null, unlike the "" above.
    add({"TQ05", "T5001", "LB", "LB31", "SERUM POTASSIUM", "2026-05-04 11:00:00", "T100", QString()});
    // TQ04: revoked ("R") at 10:30 by T200 with a reason; kind "3" shows these in the PROCESS and
    // REMARKS columns.
    add({"TQ04",
         "T5001",
         "CT",
         "CT03",
         "CT SCAN",
         "2026-05-04 10:00:00",
         "T100",
         "R",
         {},
         {},
         {},
         {},
         "2026-05-04 10:30:00",
         "T200",
         "Doctor's order cancelled"});
    // TQ03: processed ("X") but without a result, sent by "GONE", a user missing from
    // tbNurseUsers.
    add({"TQ03", "T5001", "HS", "HS02", "ECG 12 LEADS", "2026-05-04 09:00:00", "GONE", "X", "2026-05-04 09:20:00",
         "T. BERNARDO"});
    // TQ02: processed with a result; the oldest T5001 line, so it heads the kind "1" list.
    add({"TQ02",
         "T5001",
         "LB",
         "LB01",
         "COMPLETE BLOOD COUNT",
         "2026-05-04 08:00:00",
         "T100",
         "X",
         "2026-05-04 08:10:00",
         "RMT L. CRUZ",
         "2026-05-04 09:45:00",
         "DR. M. SALAZAR",
         {},
         {},
         {},
         "Fasting"});
    // TQ01 belongs to T5002 and is pending; it must not appear in any list asked for T5001.
    add({"TQ01", "T5002", "LB", "LB01", "COMPLETE BLOOD COUNT", "2026-05-04 07:00:00", "T100", ""});
  }
  // The record set as text rows: field values by VbText-like rendering (Null as "<null>").
  static QList<QStringList> rows(ado::Recordset& rs) {
    QList<QStringList> out;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList row;
      for (int f = 0; f < rs.FieldCount(); ++f) {
        const QVariant v = rs.Fields(f).Value();
        row << (v.isNull()                           ? QStringLiteral("<null>")
                : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                                     : v.toString());
      }
      out << row;
    }
    return out;
  }
  NurseRequestComponent requests;
};

// The eleven columns shared by kinds "1" to "3"; kind "2" appends REQUESTNUM after them.
const QStringList kListed = {"ITEM DESCRIPTION",  "QTY",          "DEPT",
                             "REQUEST DATE/TIME", "CODE",         "REQUESTED BY",
                             "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                             "RESULT BY",         "REMARKS"};

// Lines were seeded newest first, so oldest-first output shows the ordering comes from the query:
// kind "1" gives TQ02 (08:00) then TQ03 (09:00), and kind "2" gives TQ05 (11:00) then TQ06
// (12:00).
TEST_F(NurseRequestTest, EachKindListsTheAdmissionsRequestsInOneStateOldestFirst) {
  seedEveryState();
  struct Case {
    const char* kind;
    QStringList fields;
    QList<QStringList> rows;
  };
  const Case cases[] = {
      {"1",
       kListed,
       {{"COMPLETE BLOOD COUNT", "2", "LB", "2026-05-04 08:00", "LB01", "ESPIRITU, MARIBEL", "2026-05-04 08:10",
         "RMT L. CRUZ", "2026-05-04 09:45", "DR. M. SALAZAR", "Fasting"},
        // A sender the station no longer knows is shown by the stored ID.
        {"ECG 12 LEADS", "2", "HS", "2026-05-04 09:00", "HS02", "GONE", "2026-05-04 09:20", "T. BERNARDO", "<null>",
         "<null>", ""}}},
      {"2",
       kListed + QStringList{"REQUESTNUM"},
       // An empty status is as pending as a Null one.
       {{"SERUM POTASSIUM", "2", "LB", "2026-05-04 11:00", "LB31", "ESPIRITU, MARIBEL", "<null>", "<null>", "<null>",
         "<null>", "", "TQ05"},
        {"CHEST PA", "2", "XR", "2026-05-04 12:00", "XR10", "GONZAGA, LEO", "<null>", "<null>", "<null>", "<null>",
         "Portable", "TQ06"}}},
      {"3",
       kListed,
       // The revocation: when, who (by name) and why.
       {{"CT SCAN", "2", "CT", "2026-05-04 10:00", "CT03", "ESPIRITU, MARIBEL", "2026-05-04 10:30", "GONZAGA, LEO",
         "<null>", "<null>", "Doctor's order cancelled"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The padded " T5001 " still finds T5001's lines, so the admission number is matched without
    // its surrounding spaces.
    ado::RecordsetPtr rs = requests.GetRequests(conn->ConnectionString, QStringLiteral(" T5001 "), c.kind);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    QStringList names;
    for (int f = 0; f < rs->FieldCount(); ++f) names << rs->fieldName(f);
    EXPECT_EQ(names, c.fields);
    // A client-side cursor is what gives RecordCount a real count before the rows are walked.
    EXPECT_EQ(rs->CursorLocation, ado::adUseClient);
    EXPECT_EQ(rs->RecordCount(), c.rows.size());
    EXPECT_EQ(rows(*rs), c.rows);
    rs->Close();
  }
}

// Field names are matched regardless of case: "Request Date/Time" reads the REQUEST DATE/TIME
// column. AbsolutePosition counts from 1.
TEST_F(NurseRequestTest, RecordSetKnowsItsCountAndPositionAndReadsFieldsByNameInAnyCase) {
  seedEveryState();
  ado::RecordsetPtr rs = requests.GetRequests(conn->ConnectionString, QStringLiteral("T5001"), QStringLiteral("1"));
  ASSERT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_EQ(rs->value(QStringLiteral("Request Date/Time")).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
  EXPECT_EQ(rs->value(QStringLiteral("Remarks")).toString(), "Fasting");
  rs->MoveNext();
  EXPECT_EQ(rs->AbsolutePosition(), 2);
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
}

// The three IDs are an unknown admission, text containing quotes and a null string; each must
// yield an open, empty list for every kind.
TEST_F(NurseRequestTest, AnAdmissionWithoutRequestsGivesEmptyListsAndTypedTextStaysData) {
  seedEveryState();
  // The quoted text matches no admission, so it is taken as one literal admission number rather
  // than widening the selection.
  for (const QString& id : {QStringLiteral("T5003"), QStringLiteral("T5001' OR '1'='1"), QString()}) {
    for (const char* kind : {"1", "2", "3"}) {
      ado::RecordsetPtr rs = requests.GetRequests(conn->ConnectionString, id, kind);
      EXPECT_TRUE(rs->Eof()) << id.toStdString() << " kind " << kind;
      EXPECT_EQ(rs->RecordCount(), 0);
    }
  }
}

// Covers the three ways GetRequests refuses: an unknown connection string, an unlisted kind, and
// use after Class_Terminate.
TEST_F(NurseRequestTest, RefusesWithoutItsConnectionAfterTerminationAndForOtherKinds) {
  seedEveryState();
  try {
    requests.GetRequests(QStringLiteral("Provider=Embedded;Data Source=/nowhere"), QStringLiteral("T5001"), "2");
    ADD_FAILURE() << "a connection string of no open connection was accepted";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Connection);
  }
  // Kinds beyond the four it lists are refused.
  EXPECT_THROW(requests.GetRequests(conn->ConnectionString, QStringLiteral("T5001"), "5"), ado::Error);
  EXPECT_THROW(requests.GetRequests(conn->ConnectionString, QStringLiteral("T5001"), ""), ado::Error);

  // A component connected on its own keeps working after the program withdraws its connections.
  ASSERT_TRUE(requests.InitConnection(conn->ConnectionString));
  components::WithdrawConnections();
  // The two pending T5001 lines, TQ05 and TQ06, are counted through the component's own
  // connection.
  EXPECT_EQ(requests.GetRequests(conn->ConnectionString, QStringLiteral("T5001"), "2")->RecordCount(), 2);
  requests.Class_Terminate();
  components::PublishConnection(conn);
  // After Class_Terminate, republishing the connection does not bring the component back.
  EXPECT_THROW(requests.GetRequests(conn->ConnectionString, QStringLiteral("T5001"), "2"), ado::Error);
}

// --- The server's side of a revocation -------------------------------------------

class RequestProceduresTest : public NurseRequestTest {
 protected:
  // ifnull maps Null to '<null>' so a Null column is told apart from empty text; datetimes are
  // rendered to the second. An unknown request gives an empty list.
  QStringList requestRow(const QString& number) {
    ado::RecordsetPtr rs =
        conn->Execute(QStringLiteral("SELECT ifnull(RecordStatus,'<null>'), ifnull(RevokeBy,'<null>'), "
                                     "ifnull(RevokeDate,'<null>'), ifnull(RevokeRemarks,'<null>') "
                                     "FROM STATION..tbNurseCommunicationFile WHERE Requestnum = ?"),
                      {number});
    if (rs->Eof()) return {};
    QStringList out;
    for (int f = 0; f < rs->FieldCount(); ++f) {
      const QVariant v = rs->Fields(f).Value();
      out << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                 : v.toString());
    }
    return out;
  }
  // Returns the server's message when Execute throws and an empty string when it succeeds, so an
  // empty result means the call was accepted.
  QString serverError(const QString& sql) {
    try {
      conn->Execute(sql);
    } catch (const ado::Error& e) {
      return e.message();
    }
    return {};
  }
};

TEST_F(RequestProceduresTest, CheckRequestTellsStationStateAndWhoActed) {
  seedEveryState();
  // The padded ' TQ04 ' still finds TQ04. RevokeBy comes back as the user's name, though the line
  // stores the ID T200.
  ado::RecordsetPtr rs = conn->Execute(QStringLiteral("STATION..sp_Nurse_Check_Request ' TQ04 '"));
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->value(QStringLiteral("StationID")).toString(), "RR");
  EXPECT_EQ(rs->value(QStringLiteral("RecordStatus")).toString(), "R");
  EXPECT_EQ(rs->value(QStringLiteral("RevokeBy")).toString(), "GONZAGA, LEO");
  EXPECT_EQ(rs->value(QStringLiteral("RevokeDate")).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(10, 30)));

  // ProcessBy is free text stored as it stands ("RMT L. CRUZ"), and a line that was never revoked
  // has a Null RevokeBy.
  rs = conn->Execute(QStringLiteral("STATION..sp_Nurse_Check_Request 'TQ02'"));
  EXPECT_EQ(rs->value(QStringLiteral("RecordStatus")).toString(), "X");
  EXPECT_EQ(rs->value(QStringLiteral("ProcessBy")).toString(), "RMT L. CRUZ");
  EXPECT_TRUE(rs->value(QStringLiteral("RevokeBy")).isNull());

  EXPECT_EQ(conn->Execute(QStringLiteral("STATION..sp_Nurse_Check_Request 'TQ05'"))->value("RecordStatus").toString(),
            "");
  // An unknown request number gives an empty result rather than an error.
  EXPECT_TRUE(conn->Execute(QStringLiteral("STATION..sp_Nurse_Check_Request 'NOSUCH'"))->Eof());
}

TEST_F(RequestProceduresTest, RevokeMarksAPendingRequestWithUserTimeAndReasonAsGiven) {
  seedEveryState();
  // Fixed to the second, so the exact RevokeDate can be checked.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 42, 7)));
  // Passed through ProcCall, so the quotes, the semicolon and "--" arrive as one parameter and are
  // stored verbatim; the padded number still picks TQ05.
  conn->Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                              {QStringLiteral(" TQ05 "), QStringLiteral("T200"),
                               QStringLiteral("Patient's doctor said: \"not today\"; -- stop")}));
  // RevokeBy holds the user ID as given, not the name the check procedure shows.
  EXPECT_EQ(requestRow(QStringLiteral("TQ05")),
            (QStringList{"R", "T200", "2026-05-04 15:42:07", "Patient's doctor said: \"not today\"; -- stop"}));
  // Only that request changed.
  EXPECT_EQ(requestRow(QStringLiteral("TQ06")), (QStringList{"", "<null>", "<null>", "<null>"}));
}

// Each call is refused with its own message; the rows are read before and after to show a refusal
// writes nothing.
TEST_F(RequestProceduresTest, RevokeRefusesWhatIsNotPendingAndChangesNothing) {
  seedEveryState();
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {"STATION..sp_Nurse_Revoke_Request 'TQ02','T100','late'",
       "Request TQ02 has already been processed and cannot "
       "be revoked."},
      {"STATION..sp_Nurse_Revoke_Request 'TQ04','T100','again'", "Request TQ04 has already been revoked."},
      {"STATION..sp_Nurse_Revoke_Request 'NOSUCH','T100','x'", "Request NOSUCH does not exist."},
      {"STATION..sp_Nurse_Revoke_Request 'TQ05','','x'", "The user who revokes the request was not given."},
      {"STATION..sp_Nurse_Revoke_Request '','T100','x'", "No request number was given."},
  };
  const QStringList before2 = requestRow(QStringLiteral("TQ02"));
  const QStringList before4 = requestRow(QStringLiteral("TQ04"));
  const QStringList before5 = requestRow(QStringLiteral("TQ05"));
  for (const Case& c : cases) EXPECT_EQ(serverError(QString::fromLatin1(c.call)), QString::fromLatin1(c.message));
  EXPECT_EQ(requestRow(QStringLiteral("TQ02")), before2);
  EXPECT_EQ(requestRow(QStringLiteral("TQ04")), before4);
  EXPECT_EQ(requestRow(QStringLiteral("TQ05")), before5);
}

TEST_F(RequestProceduresTest, ClinicalAssessmentStatusListsTheAdmissionsClinicalLinesByPosition) {
  const QString line = QStringLiteral(
      "INSERT INTO STATION..tbRRAssessment (IDNum, AssessDate, ItemID, Description, Quantity, AssessNum, Amount, "
      "UserID, RevenueID, DoctorName, Remarks, StationID, Clinical, AssessmentStatus) "
      "VALUES (?, ?, ?, ?, 1, ?, ?, 'T100', ?, 'DR. X', ?, ?, ?, ?)");
  // The positional values are IDNum, AssessDate, ItemID, Description, AssessNum, Amount,
  // RevenueID, Remarks, StationID, Clinical and AssessmentStatus.
  exec(line, {"T5001", "2026-05-04 09:00:00", "PT01", "CHEST PHYSIOTHERAPY", "RR9", 800, "PT", "bid", "RR", 1, ""});
  exec(line, {"T5001", "2026-05-04 08:00:00", "HS02", "ECG 12 LEADS", "RR8", 500, "HS", "", "RR", 1, "Given"});
  // A clinical line of station 3F, which the station-filtered call must leave out.
  exec(line, {"T5001", "2026-05-04 10:00:00", "LB60", "ARTERIAL BLOOD GAS", "RR9", 1500, "LB", "", "3F", 1, "REVOKED"});
  // The recovery room's own cash assessment is no clinical line.
  exec(line, {"T5001", "2026-05-04 07:00:00", "RR01", "RECOVERY ROOM FEE", "RR7", 2000, "RR", "", "RR", 0, ""});
  // Another admission's clinical line, which the T5001 list must not show.
  exec(line, {"T5002", "2026-05-04 07:30:00", "HS02", "ECG 12 LEADS", "RR6", 500, "HS", "", "RR", 1, ""});

  ado::RecordsetPtr rs = conn->Execute(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus 'T5001'"));
  ASSERT_EQ(rs->FieldCount(), 12);
  QStringList names;
  for (int f = 0; f < rs->FieldCount(); ++f) names << rs->fieldName(f);
  EXPECT_EQ(names, (QStringList{"LINE #", "CODE", "DEPT", "QTY", "AMOUNT", "ASSESSMENT #", "REQUESTING DOCTOR",
                                "ITEM DESCRIPTION", "DATE/TIME", "ENTERED BY", "STATUS", "REMARKS"}));
  QStringList seen;
  // Columns 2, 7, 9 and 10 are DEPT, ITEM DESCRIPTION, ENTERED BY and STATUS by the header order
  // checked above.
  for (; !rs->Eof(); rs->MoveNext())
    seen << rs->Fields(2).toString() + QLatin1Char(' ') + rs->Fields(7).toString() + QLatin1Char(' ') +
                rs->Fields(9).toString() + QLatin1Char(' ') + rs->Fields(10).toString();
  // Ordered by assessment time (08:00, 09:00, 10:00). The empty AssessmentStatus of the
  // physiotherapy line is shown as "Pending", and T100 is shown by name.
  EXPECT_EQ(seen, (QStringList{"HS ECG 12 LEADS ESPIRITU, MARIBEL Given",
                               "PT CHEST PHYSIOTHERAPY ESPIRITU, MARIBEL "
                               "Pending",
                               "LB ARTERIAL BLOOD GAS ESPIRITU, MARIBEL REVOKED"}));
  // With a station, only that station's lines.
  EXPECT_EQ(conn->Execute(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus 'T5001','RR'"))->RecordCount(),
            2);
  EXPECT_EQ(conn->Execute(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus 'T5009'"))->RecordCount(), 0);
}

// --- Kind "4": the vital-sign readings ----------------------------------------------------

TEST_F(NurseRequestTest, KindFourListsTheAdmissionsReadingsOldestFirstWithTheSixFields) {
  // Temperature, pulse and respiratory rate are fixed at 37.1, 88 and 18, so the rows differ only
  // in time, blood pressure and user.
  auto reading = [this](const QString& id, const QVariant& when, const char* bp, const char* user) {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDNum, ReadingDate, BloodPressure, Temperature, "
                        "PulseRate, RespiratoryRate, UserID) VALUES (?, ?, ?, '37.1', '88', '18', ?)"),
         {id, when, QString::fromLatin1(bp), QString::fromLatin1(user)});
  };
  // An incomplete blood pressure "120/" is saved and listed as stored.
  reading(QStringLiteral("T5001"), QStringLiteral("2026-05-04 14:30:00"), "120/", "T200");
  reading(QStringLiteral("T5002"), QStringLiteral("2026-05-04 14:10:00"), "210/120", "T100");
  reading(QStringLiteral("T5001"), QStringLiteral("2026-05-04 14:00:00"), "150/95", "T100");
  // Two at one time keep the order they were saved in.
  reading(QStringLiteral("T5001"), QStringLiteral("2026-05-04 14:00:00"), "148/92", "T200");

  ado::RecordsetPtr rs = requests.GetRequests(conn->ConnectionString, QStringLiteral(" T5001 "), "4");
  QStringList names;
  for (int f = 0; f < rs->FieldCount(); ++f) names << rs->fieldName(f);
  EXPECT_EQ(names,
            (QStringList{"DATE / TIME", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE", "PULSE RATE", "Encoder"}));
  EXPECT_EQ(rs->CursorLocation, ado::adUseClient);
  EXPECT_EQ(rs->RecordCount(), 3);
  // The lower-case name reads the column, and the value arrives typed as a QDateTime rather than
  // text.
  EXPECT_EQ(rs->value(QStringLiteral("date / time")).typeId(), QMetaType::QDateTime);
  // Respiratory rate (18) comes before pulse (88) in the field order, and Encoder shows the user
  // ID rather than a name. The two 14:00 readings keep insertion order, and the T5002 reading is
  // left out.
  EXPECT_EQ(rows(*rs), (QList<QStringList>{{"2026-05-04 14:00", "150/95", "37.1", "18", "88", "T100"},
                                           {"2026-05-04 14:00", "148/92", "37.1", "18", "88", "T200"},
                                           {"2026-05-04 14:30", "120/", "37.1", "18", "88", "T200"}}));

  // Without readings, and never another admission's, whatever is typed.
  for (const QString& id : {QStringLiteral("T5003"), QStringLiteral("T5001' OR '1'='1"), QString()}) {
    ado::RecordsetPtr none = requests.GetRequests(conn->ConnectionString, id, "4");
    EXPECT_EQ(none->State(), ado::adStateOpen) << id.toStdString();
    EXPECT_TRUE(none->Eof()) << id.toStdString();
  }
}

// The demo station holds requests in every state, for several departments.
TEST_F(NurseRequestTest, DemoStationHoldsRequestsInEveryStateForSeveralDepartments) {
  // Counts distinct RevenueID values, so each check asks for at least two departments holding a
  // line in that state.
  auto count = [this](const QString& where) {
    return scalar(QStringLiteral("SELECT COUNT(DISTINCT RevenueID) FROM STATION..tbNurseCommunicationFile WHERE ") +
                  where)
        .toInt();
  };
  // Pending covers both a Null and an empty RecordStatus.
  EXPECT_GE(count(QStringLiteral("ifnull(RecordStatus,'') = ''")), 2);
  EXPECT_GE(count(QStringLiteral("RecordStatus = 'X' AND ResultDate IS NOT NULL")), 2);
  EXPECT_GE(count(QStringLiteral("RecordStatus = 'R'")), 2);
  // The demo admission 900101 has at least one line in each of the three request lists.
  for (const char* kind : {"1", "2", "3"})
    EXPECT_GT(requests.GetRequests(conn->ConnectionString, QStringLiteral("900101"), kind)->RecordCount(), 0) << kind;
}

// The demo station's recovery-room courses: readings every 15 minutes, each
// blood pressure complete, values outside the plausible ranges, an
// admission without any; heights and weights on some admissions only.
TEST_F(NurseRequestTest, DemoStationHoldsVitalSignCoursesAndSomeHeightsAndWeights) {
  // Walks the demo readings of 900101 in list order, comparing each time with the one before it.
  ado::RecordsetPtr rs = requests.GetRequests(conn->ConnectionString, QStringLiteral("900101"), "4");
  ASSERT_GE(rs->RecordCount(), 6);
  QDateTime previous;
  bool noDiastolic = false, outside = false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QDateTime at = rs->value(QStringLiteral("DATE / TIME")).toDateTime();
    // Consecutive readings must be exactly 900 seconds apart.
    if (previous.isValid()) EXPECT_EQ(previous.secsTo(at), 15 * 60);
    previous = at;
    const QString bp = rs->value(QStringLiteral("BLOOD PRESSURE")).toString();
    noDiastolic |= bp.endsWith(QLatin1Char('/'));
    // Sets outside when any reading has a temperature below 37 or a pulse above 110.
    outside |= rs->value(QStringLiteral("Temperature")).toDouble() < 37 ||
               rs->value(QStringLiteral("PULSE RATE")).toDouble() > 110;
  }
  EXPECT_FALSE(noDiastolic);
  EXPECT_TRUE(outside);
  // 900102 has no readings, yet its weight is stored as the text "55.50".
  EXPECT_EQ(requests.GetRequests(conn->ConnectionString, QStringLiteral("900102"), "4")->RecordCount(), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT Weight FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '900102'")),
            QStringLiteral("55.50"));
  EXPECT_TRUE(
      scalar(QStringLiteral("SELECT Height FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '900105'")).isNull());
}

}  // namespace

namespace {

// The save of a reading refuses what the list could not place; a good one is appended as sent.
TEST_F(RequestProceduresTest, ReadingNeedsAKnownAdmissionATimeAndAUser) {
  // Each case pairs a procedure call with the exact server message it must raise; the last two are
  // for the height-and-weight save.
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"STATION..Nurse_UpdateVitalSigns '','05/04/2026 03:00:00 PM','120/80','37','80','18','1001'",
       "No admission number was given for the vital signs."},
      {"STATION..Nurse_UpdateVitalSigns '900101','','120/80','37','80','18','1001'",
       "The time of the vital signs is not a date ('')."},
      {"STATION..Nurse_UpdateVitalSigns '900101','soon','120/80','37','80','18','1001'",
       "The time of the vital signs is not a date ('soon')."},
      {"STATION..Nurse_UpdateVitalSigns '900101','05/04/2026 03:00:00 PM','120/80','37','80','18',''",
       "The user who took the vital signs was not given."},
      {"STATION..Nurse_UpdateVitalSigns 'T9999','05/04/2026 03:00:00 PM','120/80','37','80','18','1001'",
       "The admission T9999 does not exist."},
      {"STATION..sp_Nurse_Save_Patient_HTWT '','160','55'", "No admission number was given for the height and weight."},
      {"STATION..sp_Nurse_Save_Patient_HTWT 'T9999','160','55'", "The admission T9999 does not exist."},
  };
  // Row count taken before the refused calls, to show none of them appended a reading.
  const QVariant before = scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseVitalSigns"));
  for (const auto& c : cases) EXPECT_EQ(serverError(QString::fromLatin1(c.call)), c.error) << c.call;
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseVitalSigns")), before);
  // The refused height-and-weight call for T9999 created no history row either.
  EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = 'T9999'")).isNull());

  // An out-patient visit takes readings too; the number is stored as the server holds it.
  const QString visit = scalar(QStringLiteral("SELECT MIN(IDNum) FROM PATIENT_DATA..tbOutPatient")).toString();
  ASSERT_FALSE(visit.isEmpty());
  // An empty message means the save succeeded; the date text is given as MM/dd/yyyy with AM/PM.
  EXPECT_EQ(serverError(QStringLiteral("STATION..Nurse_UpdateVitalSigns '%1','05/04/2026 03:00:00 PM','120/80','37',"
                                       "'80','18','1001'")
                            .arg(visit.toLower())),
            "");
  // The time given as 03:00 PM is stored as 15:00:00, and the saved IDNum is the visit number in
  // the server's own case, not the lower-case text sent.
  EXPECT_EQ(scalar(QStringLiteral("SELECT IDNum FROM STATION..tbNurseVitalSigns WHERE ReadingDate = "
                                  "'2026-05-04 15:00:00'")),
            visit);
}

}  // namespace

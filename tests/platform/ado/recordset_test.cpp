// The data-access API over the embedded server: record-set navigation, fields,
// writing a row back, typed procedure calls and the statement log.

#include "platform/engine/fixture.h"

using enginetest::query;

namespace {

const char kNoCurrent[] = "Either BOF or EOF is True";

// Parameterised by the number of rows the query selects. The test expects tbX to hold IDs from 1
// upward, so that `ID <= n` selects exactly n rows.
class Navigation : public ::testing::TestWithParam<int> {};

// BOF/EOF/RecordCount/AbsolutePosition along a walk through 0, 1 and n rows.
TEST_P(Navigation, WalksLikeAClientCursor) {
  const int n = GetParam();
  auto conn = enginetest::memoryConnection();
  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  // With n = 3 the query selects IDs 1, 2 and 3. The walk then expects positions 1, 2 and 3, and
  // -1 once it is past the end.
  rs.Open(QStringLiteral("SELECT ID FROM STATION..tbX WHERE ID <= %1 ORDER BY ID").arg(n), conn, ado::adOpenStatic);
  EXPECT_EQ(rs.RecordCount(), n);
  // An empty set starts at both BOF and EOF with no position (-1). Any other set starts on its
  // first row, at position 1.
  EXPECT_EQ(rs.Eof(), n == 0);
  EXPECT_EQ(rs.Bof(), n == 0);
  EXPECT_EQ(rs.AbsolutePosition(), n == 0 ? -1 : 1);
  QList<int> seen;
  while (!rs.Eof()) {
    // Positions are 1-based: each row's position equals the number of rows already read plus one,
    // checked before MoveNext.
    EXPECT_EQ(rs.AbsolutePosition(), seen.size() + 1);
    // The lower-case "id" still finds the column ID.
    seen << rs.Fields("id").Value().toInt();
    rs.MoveNext();
  }
  EXPECT_EQ(seen.size(), n);
  // Past the last row the position is -1 again, the same value as before the first row.
  EXPECT_EQ(rs.AbsolutePosition(), -1);
  // A further MoveNext at EOF must throw NoCurrentRecord rather than stay put.
  try {
    rs.MoveNext();
    FAIL() << "moved past EOF";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::NoCurrentRecord);
  }
  // With no current row, reading a field throws too.
  EXPECT_THROW(rs.Fields("ID").Value(), ado::Error);
  // MoveLast leaves an empty set at EOF and takes any other set to row n.
  rs.MoveLast();
  EXPECT_EQ(rs.Eof(), n == 0);
  if (n > 0) {
    EXPECT_EQ(rs.Fields(0).Value().toInt(), n);
    EXPECT_EQ(rs.AbsolutePosition(), n);
  }
  rs.MoveFirst();
  // Stepping back from the first row sets BOF. On an empty set these two moves are expected not to
  // throw, unlike MoveNext at EOF.
  rs.MovePrevious();
  EXPECT_TRUE(rs.Bof());
  EXPECT_EQ(rs.AbsolutePosition(), -1);
  if (n > 0) {
    // From BOF, one MoveNext lands on the first row.
    rs.MoveNext();
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);
    // The setter is 1-based like the getter, so n jumps to the last row.
    rs.setAbsolutePosition(n);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), n);
  }
  rs.Close();
  EXPECT_EQ(rs.State(), ado::adStateClosed);
  // Once the set is closed, even Eof throws.
  EXPECT_THROW(rs.Eof(), ado::Error);
}

// Covers an empty set, a single row and several rows.
INSTANTIATE_TEST_SUITE_P(Rows, Navigation, ::testing::Values(0, 1, 3));

TEST(Fields, ByNameInAnyCaseAndByIndex) {
  auto conn = enginetest::memoryConnection();
  auto rs = conn->Execute("Select * from STATION..tbX where ID = 1");
  EXPECT_EQ(rs->FieldCount(), 6);
  EXPECT_EQ(rs->Fields("NAME").Value(), QVariant(QStringLiteral("alpha")));
  // Lookup ignores case, but Name gives the column's own spelling.
  EXPECT_EQ(rs->Fields("name").Name(), "Name");
  // The name holds a space; the log writes it as [Report Name].
  EXPECT_EQ(rs->Fields("report name").Value(), QVariant(QStringLiteral("R one")));
  EXPECT_EQ(rs->Fields(2).Name(), "Amount");
  EXPECT_EQ(rs->Fields(2).Type(), ado::adCurrency);
  EXPECT_DOUBLE_EQ(rs->Fields(2).Value().toDouble(), 10.5);
  EXPECT_EQ(rs->Fields("Flag").Type(), ado::adBoolean);
  EXPECT_TRUE(ado::ToBool(rs->Fields("Flag").Value()));
  EXPECT_EQ(rs->Fields("Stamp").Type(), ado::adDBTimeStamp);
  // A prefix of a real name, such as "Nam" of "Name", is no match. The error names what was asked
  // for.
  for (const QString& bad : {QStringLiteral("Nope"), QStringLiteral("Nam")}) {
    try {
      rs->Fields(bad);
      FAIL() << bad.toStdString();
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::NotFound);
      EXPECT_TRUE(e.message().contains(bad));
    }
  }
  // Six columns, so 6 is one past the last index.
  EXPECT_THROW(rs->Fields(6), ado::Error);
  EXPECT_THROW(rs->Fields(-1), ado::Error);
  // value() differs from Fields(): an unknown name gives a null QVariant instead of throwing.
  EXPECT_TRUE(rs->value("Nope").isNull());
  auto nulls = conn->Execute("Select * from STATION..tbX where ID = 2");
  EXPECT_TRUE(nulls->Fields("Stamp").isNull());
  EXPECT_TRUE(nulls->Fields("Report Name").Value().isNull());
}

// Each test gets a fresh in-memory connection. open() uses a dynamic cursor with optimistic
// locking, the set-up these tests write through.
class Update : public ::testing::Test {
 protected:
  ado::ConnectionPtr conn = enginetest::memoryConnection();
  ado::Recordset open(const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, conn, ado::adOpenDynamic, ado::adLockOptimistic);
    return rs;
  }
};

// The charge-slip counter: read, assign + 1, Update.
TEST_F(Update, WritesBackTheCounter) {
  ado::Recordset rs = open("Select * from STATION..tbRRChargeSlip");
  // The fixture's counter reads 1001; after + 1 the table and the set both hold 1002.
  const int slip = rs.Fields("Chargeslip").Value().toInt();
  rs.Fields("Chargeslip") = slip + 1;
  rs.Update();
  EXPECT_EQ(query(*conn, "Select ChargeSlip from STATION..tbRRChargeSlip"), "1002");
  // After Update the set shows the written value, not the value as read.
  EXPECT_EQ(rs.Fields("ChargeSlip").Value().toInt(), 1002);
}

TEST_F(Update, WritesExactlyThatRow) {
  conn->log().enabled = true;
  const QString before = query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID");
  ado::Recordset rs = open("Select * from STATION..tbX");
  // The set's second row, beta: Stamp and Report Name are Null.
  rs.MoveNext();  // beta: Null date-time and Null bracketed column
  rs.Fields("Amount") = 7.25;
  rs.Fields("Report Name") = QStringLiteral("R two");
  rs.Fields("Stamp") = QDateTime(QDate(2014, 5, 13), QTime(9, 0));
  // One Update sends all three changes as a single statement.
  rs.Update();
  const QString sent = conn->log().entries().last();
  QString expected = before;
  // Rows render as ID|Name|Amount|Flag|Stamp|Report Name, with Null shown as NULL.
  expected.replace("2|beta|0|false|NULL|NULL", "2|beta|7.25|false|2014-05-13 09:00:00|R two");
  // Proves the pattern matched, so expected really differs from before.
  EXPECT_NE(expected, before);
  EXPECT_EQ(query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID"), expected);
  // SET follows the table's column order, not the order of assignment. WHERE names every column
  // with its value as read, using IS NULL for Nulls because = NULL matches nothing. The date goes
  // out as month/day/year with AM/PM.
  EXPECT_EQ(sent, "UPDATE TOP (1) STATION..tbX SET Amount = 7.25, Stamp = '05/13/2014 09:00:00 AM', "
                  "[Report Name] = 'R two' WHERE ID = 2 AND Name = 'beta' AND Amount = 0 AND Flag = 0 AND "
                  "Stamp IS NULL AND [Report Name] IS NULL");
}

// Rows that look alike in every column the set read: the first one only is written.
TEST_F(Update, IdenticalRowsOnlyTheFirst) {
  // Both twins read as T|1, so the WHERE built from the values matches both rows. TOP (1) lets
  // only the first of them change.
  ado::Recordset rs = open("Select * from STATION..tbTwins");
  rs.Fields("Qty") = 5;
  rs.Update();
  EXPECT_EQ(query(*conn, "SELECT Code, Qty FROM STATION..tbTwins ORDER BY rowid"), "T|5;T|1;U|2");
  // The second twin still reads T|1, which now matches only the row left unchanged.
  rs.MoveNext();
  rs.Fields("Qty") = 6;
  rs.Update();
  EXPECT_EQ(query(*conn, "SELECT Code, Qty FROM STATION..tbTwins ORDER BY rowid"), "T|5;T|6;U|2");
}

TEST_F(Update, RefusesWhatItCannotWriteBack) {
  {
    // Diet comes from the outer-joined table, so Update refuses the change.
    ado::Recordset rs = open("Select A.IDNum, B.Diet from PATIENT_DATA..tbPatient2 A Left Outer Join "
                             "BUILD_FILE..tbCoDiet B On A.DietID = B.DietID");
    rs.Fields("Diet") = QStringLiteral("Liquid");
    try {
      rs.Update();
      FAIL();
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.message().startsWith("Insufficient base table information")) << e.message().toStdString();
    }
  }
  {
    ado::Recordset rs;
    // Opened with no lock type, the set is read-only: the assignment itself throws, before any
    // Update.
    rs.Open("Select * from STATION..tbRRChargeSlip", conn);  // read-only
    EXPECT_THROW(rs.Fields("ChargeSlip") = 5, ado::Error);
  }
  {
    // Changed by someone else since it was read: refused, the values as read come back.
    ado::Recordset rs = open("Select * from STATION..tbRRChargeSlip");
    // The row changes after it was read, so a WHERE holding 1001 finds nothing.
    conn->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 1500");
    rs.Fields("ChargeSlip") = 1002;
    try {
      rs.Update();
      FAIL();
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.message().startsWith("Row cannot be located for updating")) << e.message().toStdString();
    }
    // After the refusal the pending 1002 is dropped and the value as read comes back.
    EXPECT_EQ(rs.Fields("ChargeSlip").Value().toInt(), 1001);
    EXPECT_EQ(query(*conn, "Select ChargeSlip from STATION..tbRRChargeSlip"), "1500");
  }
  // The refused join wrote nothing into tbCoDiet.
  EXPECT_EQ(query(*conn, "SELECT Diet FROM BUILD_FILE..tbCoDiet"), "Soft diet");
}

TEST(Command, TypedParametersAndAnOutputValue) {
  auto conn = enginetest::memoryConnection();
  conn->log().enabled = true;
  ado::Command cmd;
  cmd.ActiveConnection = conn;
  cmd.CommandText = QStringLiteral("INVENTORY..Drug_Double");
  cmd.CommandType = ado::adCmdStoredProc;
  // The arguments are name, type, direction, size and value; size is 0 for integers, while the
  // varchar below gives 20.
  cmd.Append(cmd.CreateParameter("@qty", ado::adInteger, ado::adParamInput, 0, 21));
  cmd.Append(cmd.CreateParameter("@doubled", ado::adInteger, ado::adParamOutput));
  auto rs = cmd.Execute();
  // Lookup by name ignores case. After Execute the output slot holds 21 doubled, 42.
  EXPECT_EQ(cmd.Parameters("@DOUBLED").Value.toInt(), 42);
  EXPECT_EQ(cmd.Parameters(0).Value.toInt(), 21);
  EXPECT_EQ(rs->Fields("Seen").Value().toInt(), 21);
  // The procedure name is followed by its values joined with commas; the output slot shows as
  // NULL.
  EXPECT_EQ(conn->log().entries().last(), "INVENTORY..Drug_Double 21,NULL");

  // The same Command is reused with new text.
  cmd.CommandText = QStringLiteral("INVENTORY..NoSuchProcedure");
  try {
    cmd.Execute();
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::NotFound);
    EXPECT_EQ(e.message(), "Could not find stored procedure 'INVENTORY..NoSuchProcedure'.");
  }
  // A text command binds its parameters to the '?' markers.
  ado::Command text;
  text.ActiveConnection = conn;
  text.CommandText = QStringLiteral("SELECT Name FROM STATION..tbX WHERE ID = ? OR Name = ? ORDER BY ID");
  text.Append(text.CreateParameter("id", ado::adInteger, ado::adParamInput, 0, 1));
  text.Append(text.CreateParameter("name", ado::adVarChar, ado::adParamInput, 20, QStringLiteral("GAMMA")));
  // ID = 1 selects alpha; the expected result shows 'GAMMA' also matching the row gamma.
  EXPECT_EQ(enginetest::render(text.Execute()->data()), "alpha;gamma");
}

// Kept only once turned on: a connection as the program makes it keeps none.
TEST(StatementLog, EveryTextInOrderWithItsValues) {
  auto conn = enginetest::memoryConnection();
  conn->Execute("SELECT 2");
  conn->Execute("SELECT ?", {3});
  // The log is off by default, and statements run while it is off leave no entry.
  EXPECT_FALSE(conn->log().enabled);
  EXPECT_EQ(conn->log().entries(), QStringList());
  conn->log().enabled = true;
  conn->Execute("SELECT 1");
  // The values are written into the text, and the apostrophe in the string is doubled.
  conn->Execute("SELECT Name FROM STATION..tbX WHERE ID = ? AND Name <> ?", {2, QStringLiteral("it's")});
  conn->BeginTrans();
  // ProcCall builds the call text itself, so Execute gets no values here.
  conn->Execute(ado::ProcCall("STATION..sp_Echo", {QStringLiteral("a"), 3}));
  conn->RollbackTrans();
  EXPECT_EQ(conn->log().entries(),
            (QStringList{"SELECT 1", "SELECT Name FROM STATION..tbX WHERE ID = 2 AND Name <> 'it''s'",
                         "BEGIN TRANSACTION", "STATION..sp_Echo 'a',3", "ROLLBACK TRANSACTION"}));
}

// An access code never shows in the log or in an error, also when quoting
// doubled an apostrophe in it.
TEST(StatementLog, SecretsAreMasked) {
  auto conn = enginetest::memoryConnection();
  conn->log().enabled = true;
  const QString code = QStringLiteral("Pa'ss9");
  // The check for "ss9" covers the part after the apostrophe. It would show if only the undoubled
  // form 'Pa'ss9' were masked rather than the quoted 'Pa''ss9'.
  conn->log().addSecret(code);
  conn->Execute(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbHospitalInfo WHERE OPDPAssword = %1")
                    .arg(ado::Quote(code)));
  // A bound value is masked like a literal.
  conn->Execute("SELECT count(*) FROM PATIENT_DATA..tbHospitalInfo WHERE OPDPAssword = ?", {code});
  try {
    conn->Execute(QStringLiteral("SELECT Nope FROM PATIENT_DATA..tbHospitalInfo WHERE OPDPAssword = %1")
                      .arg(ado::Quote(code)));
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_FALSE(e.message().contains("ss9")) << e.message().toStdString();
    // The failing statement is masked both in the message and in the text the error carries.
    EXPECT_FALSE(e.statement().contains("ss9")) << e.statement().toStdString();
    EXPECT_TRUE(e.message().contains("*****"));
  }
  for (const QString& entry : conn->log().entries()) {
    EXPECT_FALSE(entry.contains("ss9")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("OPDPAssword = '*****'")) << entry.toStdString();
  }
  conn->log().removeSecret(code);
  // Once the code is removed, new entries show the literal as written.
  conn->Execute(QStringLiteral("SELECT %1").arg(ado::Quote(code)));
  EXPECT_EQ(conn->log().entries().last(), "SELECT 'Pa''ss9'");
  conn->log().enabled = false;
  conn->Execute("SELECT 2");
  // Three masked entries plus the unmasked one make 4; the SELECT 2 sent with the log off adds
  // none.
  EXPECT_EQ(conn->log().entries().size(), 4);
}

TEST(StatementLog, KeepsTheMostRecentStatementsOnly) {
  ado::StatementLog log;
  log.enabled = true;
  // Five more statements than the log may keep.
  const int total = ado::StatementLog::kMaxEntries + 5;
  for (int i = 0; i < total; ++i) log.add(QString::number(i));
  // The oldest entries give way; the two newest stay in order.
  EXPECT_LE(log.entries().size(), ado::StatementLog::kMaxEntries);
  EXPECT_EQ(log.entries().last(), QString::number(total - 1));
  EXPECT_EQ(log.entries().at(log.entries().size() - 2), QString::number(total - 2));
}

// Large values do not make the log grow without bound: it is bounded in
// characters as well as in statements, and a very long statement is kept in part.
TEST(StatementLog, BoundedInCharactersToo) {
  ado::StatementLog log;
  log.enabled = true;
  const QString megabyte(1024 * 1024, QLatin1Char('v'));
  // A thousand statements of about a megabyte each.
  for (int i = 0; i < 1000; ++i) log.add(QStringLiteral("INSERT INTO t VALUES (%1, '%2')").arg(i).arg(megabyte));
  EXPECT_LE(log.characters(), ado::StatementLog::kMaxChars);
  qsizetype total = 0;
  for (const QString& e : log.entries()) {
    // Each entry is cut to kMaxEntryChars plus a short tail that ends with " more characters)".
    EXPECT_LE(e.size(), ado::StatementLog::kMaxEntryChars + 64);
    total += e.size();
  }
  // characters() must equal the sum of the kept entries' lengths, also after cutting and dropping.
  EXPECT_EQ(total, log.characters());
  EXPECT_TRUE(log.entries().last().startsWith("INSERT INTO t VALUES (999, 'vvv"));
  EXPECT_TRUE(log.entries().last().endsWith(QStringLiteral(" more characters)")));
  // A short entry after long ones is kept whole.
  log.add(QStringLiteral("SELECT 1"));
  EXPECT_EQ(log.entries().last(), "SELECT 1");
  log.clear();
  EXPECT_EQ(log.characters(), 0);
}

// A window's trap catches the data layer's errors with the reports' and the characters'.
TEST(Connection, ItsErrorIsAPlatformError) {
  auto conn = enginetest::memoryConnection();
  try {
    conn->Execute("SELECT Nope FROM STATION..tbX");
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_TRUE(e.Description().contains("no such column")) << e.Description().toStdString();
  }
}

TEST(Connection, ClosedRefusesWork) {
  auto conn = enginetest::memoryConnection();
  EXPECT_EQ(conn->State(), ado::adStateOpen);
  conn->Close();
  EXPECT_EQ(conn->State(), ado::adStateClosed);
  try {
    // A closed connection refuses work with the Connection kind.
    conn->Execute("SELECT 1");
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Connection);
  }
}

}  // namespace

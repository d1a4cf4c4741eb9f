// What the engine refuses (naming the statement), and typed values that stay data.

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/engine/fixture.h"

using enginetest::query;

namespace {

struct Bad {
  const char* sql;
  ado::ErrorKind kind;
  const char* says;  // part of the message besides the statement
};

const Bad kBad[] = {
    {"SELECT * FROM STATION..tbX WHERE Name = 'abc", ado::ErrorKind::Syntax, "unclosed quotation mark"},
    {"SELECT (1 FROM STATION..tbX", ado::ErrorKind::Syntax, "near 'FROM'"},
    {"SELECT 1 FROM STATION..tbX WHERE (ID = 1", ado::ErrorKind::Syntax, "end of the statement"},
    {"SELECT [Name FROM STATION..tbX", ado::ErrorKind::Syntax, "unclosed bracket"},
    {"SELECT * INTO #copy FROM STATION..tbX", ado::ErrorKind::Syntax, "temporary tables"},
    {"DECLARE @n int", ado::ErrorKind::Syntax, "variables"},
    {"SELECT TOP 10 PERCENT * FROM STATION..tbX", ado::ErrorKind::Syntax, "PERCENT"},
    {"SELECT * FROM SRV.STATION.dbo.tbX", ado::ErrorKind::Syntax, "other servers"},
    {"SELECT * FROM STATION.owner.tbX", ado::ErrorKind::Syntax, "unknown owner"},
    {"SELECT 1; DELETE STATION..tbX", ado::ErrorKind::Syntax, "one statement"},
    {"SELECT CONVERT(varchar(10), GETDATE(), 999)", ado::ErrorKind::Syntax, "999"},
    {"SELECT CONVERT(xml, 'a')", ado::ErrorKind::Syntax, "xml"},
    {"SELECT DATEPART(fortnight, GETDATE())", ado::ErrorKind::Syntax, "fortnight"},
    {"SELECT * FROM STATION..tbNoSuchTable", ado::ErrorKind::Syntax, "no such table"},
    {"SELECT NoSuchColumn FROM STATION..tbX", ado::ErrorKind::Syntax, "no such column"},
    {"SELECT NOSUCHFUNCTION(1)", ado::ErrorKind::Syntax, "no such function"},
    {"SELEC * FROM STATION..tbX", ado::ErrorKind::Syntax, "syntax error"},
    {"STATION..sp_NoSuch 'a',1", ado::ErrorKind::NotFound, "Could not find stored procedure 'STATION..sp_NoSuch'."},
    {"exec STATION..sp_NoSuch", ado::ErrorKind::NotFound, "Could not find stored procedure 'STATION..sp_NoSuch'."},
    {"STATION..NothingByThisName", ado::ErrorKind::NotFound, "Could not find stored procedure"},
    {"exec STATION..sp_Echo 'a' 'b'", ado::ErrorKind::Syntax, "',' expected"},
    {"INSERT INTO STATION..tbX (ID, Name) VALUES (1, 'dup')", ado::ErrorKind::Constraint, "UNIQUE"},
    {"SELECT Name + ID FROM STATION..tbX", ado::ErrorKind::Conversion,
     "Conversion failed when converting the varchar value 'alpha' to data type int."},
    {"ATTACH DATABASE '/tmp/other.db' AS OTHER", ado::ErrorKind::NotPermitted, "ATTACH is not permitted"},
    {"SELECT * FROM NOSUCHDB..tbX", ado::ErrorKind::Syntax, "database 'NOSUCHDB' does not exist"},
    {"BEGIN TRANSACTION", ado::ErrorKind::Syntax, "BeginTrans"},
    {"SELECT Name FROM STATION..tbX WHERE Name = 'a' COLLATE Greek_Weird", ado::ErrorKind::Syntax,
     "the collation 'Greek_Weird' is not supported"},
    // What the server refuses when the statement runs, with its own words.
    {"SELECT 1 / 0", ado::ErrorKind::Arithmetic, "Divide by zero error encountered."},
    {"SELECT ID % 0 FROM STATION..tbX", ado::ErrorKind::Arithmetic, "Divide by zero error encountered."},
    {"SELECT CONVERT(int, 'abc')", ado::ErrorKind::Conversion,
     "Conversion failed when converting the varchar value 'abc' to data type int."},
    {"SELECT CAST('7.5' AS int)", ado::ErrorKind::Conversion, "to data type int."},
    {"SELECT CONVERT(int, '99999999999')", ado::ErrorKind::Conversion, "overflowed an int column"},
    {"SELECT CONVERT(smallint, 40000)", ado::ErrorKind::Arithmetic, "data type smallint."},
    {"SELECT CONVERT(float, 'x')", ado::ErrorKind::Conversion, "Error converting data type varchar to float."},
    {"SELECT DATEADD(year, 4294967297, GETDATE())", ado::ErrorKind::Arithmetic, "data type int."},
    {"SELECT DATEADD(year, 9000, GETDATE())", ado::ErrorKind::Arithmetic, "caused an overflow"},
    {"SELECT DATEADD(hour, 2000000000, GETDATE())", ado::ErrorKind::Arithmetic, "caused an overflow"},
    {"SELECT DATEADD(quarter, -2000000000, GETDATE())", ado::ErrorKind::Arithmetic, "caused an overflow"},
    {"SELECT DATEDIFF(millisecond, '2000-01-01', '2014-01-01')", ado::ErrorKind::Arithmetic,
     "The datediff function resulted in an overflow."},
    {"SELECT CAST(3000000 AS datetime)", ado::ErrorKind::Arithmetic, "data type datetime."},
    {"SELECT GETDATE() + 1e300", ado::ErrorKind::Arithmetic, "data type datetime."},
    {"SELECT STR(1, 2000000000)", ado::ErrorKind::General, "STR"},
    {"SELECT CONVERT(char(9000), 'x')", ado::ErrorKind::Syntax, "exceeds the maximum allowed (8000)"},
    {"SELECT CONVERT(money, GETDATE())", ado::ErrorKind::Syntax, "converting a date-time to 'money' is not supported"},
    {"SELECT GETDATE() + 'soon'", ado::ErrorKind::Conversion, "Conversion failed"},
    {"SELECT 'Qty: ' + 5", ado::ErrorKind::Conversion,
     "Conversion failed when converting the varchar value 'Qty: ' to data type int."},
    {"SELECT ISNULL(Qty, '') FROM STATION..tbTwins, STATION..tbQtyText", ado::ErrorKind::Syntax,
     "ISNULL of the column 'qty'"},
    // No number the server keeps is infinite: written out, or in a text the statement adds.
    {"SELECT 1e999", ado::ErrorKind::Conversion,
     "The floating point value '1e999' is out of the range of computer representation (8 bytes)"},
    {"INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (9, 'nine', -1E+999)", ado::ErrorKind::Conversion,
     "The floating point value '1E+999'"},
    {"SELECT Amount * 1"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     "0000000000"
     " FROM STATION..tbX",
     ado::ErrorKind::Conversion, "is out of the range of computer representation"},
    {"STATION..sp_Echo 'A1', 1e999", ado::ErrorKind::Conversion, "The floating point value '1e999'"},
    {"SELECT 'inf' + 1", ado::ErrorKind::Conversion,
     "Conversion failed when converting the varchar value 'inf' to data type int."},
    {"SELECT 2 + ' NaN'", ado::ErrorKind::Conversion,
     "Conversion failed when converting the varchar value ' NaN' to data type int."},
};

TEST(Refused, StatementsTheEngineDoesNotUnderstandNameThemselves) {
  auto conn = enginetest::memoryConnection();
  for (const Bad& b : kBad) {
    const QString sql = QString::fromUtf8(b.sql);
    try {
      conn->Execute(sql);
      ADD_FAILURE() << "ran: " << b.sql;
    } catch (const ado::Error& e) {
      EXPECT_EQ(int(e.kind()), int(b.kind)) << b.sql << " -> " << e.message().toStdString();
      // The server's own "Could not find stored procedure 'name'." names the call.
      if (b.kind != ado::ErrorKind::NotFound)
        EXPECT_TRUE(e.message().contains(sql.trimmed())) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.says))) << e.message().toStdString();
      EXPECT_EQ(e.statement(), sql);
    }
  }
}

// A statement nested beyond all reason is refused by name, not a crash.
TEST(Refused, DeepStatementsNameThemselves) {
  auto conn = enginetest::memoryConnection();
  const QString parens = QStringLiteral("SELECT ") + QString(1860, QLatin1Char('(')) + QStringLiteral("1") +
                         QString(1860, QLatin1Char(')'));
  const QString nots =
      QStringLiteral("SELECT 1 WHERE ") + QStringLiteral("NOT ").repeated(5000) + QStringLiteral("1 = 1");
  const QString signs = QStringLiteral("SELECT ") + QStringLiteral("- ").repeated(5000) + QStringLiteral("1");
  const QString selects =
      QStringLiteral("SELECT * FROM (").repeated(500) + QStringLiteral("SELECT 1") + QString(500, QLatin1Char(')'));
  for (const QString& sql : {parens, nots, signs, selects}) {
    try {
      conn->Execute(sql);
      ADD_FAILURE() << "ran: " << sql.left(40).toStdString();
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::Syntax) << e.message().left(200).toStdString();
      EXPECT_TRUE(e.message().contains("nests too deeply")) << e.message().left(200).toStdString();
    }
  }
  // Nesting a statement of the program would use is fine.
  EXPECT_EQ(query(*conn, QStringLiteral("SELECT ") + QString(40, QLatin1Char('(')) + QStringLiteral("1") +
                             QString(40, QLatin1Char(')'))),
            "1");
}

// Statements that would change how the server keeps its data (a program's
// crash safety, its locks, the schema's own table, other files) are refused
// by name on every path a program or report sends text by, however they are
// written; the engine's own set-up stands.
TEST(Refused, StatementsThatChangeHowTheDataIsKept) {
  QTemporaryDir dir;
  const QString copy = QDir(dir.path()).filePath("copy.db");
  const QString other = QDir(dir.path()).filePath("other.db");
  auto conn = enginetest::folderConnection(QDir(dir.path()).filePath("data"));
  struct Case {
    QString sql;
    const char* named;
  } const cases[] = {
      {"PRAGMA synchronous = OFF", "PRAGMA synchronous"},
      {"pragma journal_mode=DELETE", "PRAGMA journal_mode"},
      {"  \n\t PRAGMA locking_mode = EXCLUSIVE", "PRAGMA locking_mode"},
      {"/* set-up */ Pragma writable_schema = 1", "PRAGMA writable_schema"},
      {"-- quicker\nPRAGMA main.synchronous = 0;", "PRAGMA main.synchronous"},
      {"PRAGMA [foreign_keys] = OFF", "PRAGMA foreign_keys"},
      {"PRAGMA integrity_check", "PRAGMA integrity_check"},
      {"EXPLAIN PRAGMA synchronous = OFF", "PRAGMA synchronous"},
      {"SELECT 1; PRAGMA synchronous = OFF", "PRAGMA synchronous"},
      {"PRAGMA journal_mode = OFF; SELECT 1", "PRAGMA journal_mode"},
      {"ATTACH DATABASE " + ado::Quote(other) + " AS OTHER", "ATTACH"},
      {"attach " + ado::Quote(other) + " as other", "ATTACH"},
      {"DETACH DATABASE main", "DETACH"},
      {"VACUUM INTO " + ado::Quote(copy), "VACUUM INTO"},
      {"vacuum main into " + ado::Quote(copy), "VACUUM INTO"},
  };
  const auto refused = [](const QString& sql, const char* named, const std::function<void()>& send) {
    try {
      send();
      ADD_FAILURE() << "ran: " << sql.toStdString();
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::NotPermitted) << e.message().toStdString();
      EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(named) + " is not permitted")) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(sql.trimmed())) << e.message().toStdString();
      EXPECT_EQ(e.statement(), sql);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    refused(c.sql, c.named, [&] { conn->Execute(c.sql); });
    refused(c.sql, c.named, [&] { conn->Execute(c.sql, QVariantList{}); });
    refused(c.sql, c.named, [&] {
      ado::Recordset rs;
      rs.Open(c.sql, conn, ado::adOpenStatic);
    });
    refused(c.sql, c.named, [&] {
      ado::Command cmd;
      cmd.ActiveConnection = conn;
      cmd.CommandText = c.sql;
      cmd.Execute();
    });
  }
  // Inside a transaction the refusal leaves it standing.
  conn->BeginTrans();
  conn->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 1002");
  refused("PRAGMA synchronous = OFF", "PRAGMA synchronous", [&] { conn->Execute("PRAGMA synchronous = OFF"); });
  conn->CommitTrans();
  EXPECT_EQ(query(*conn, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1002");
  // What the engine set when it opened the file stands, and nothing was copied or attached.
  EXPECT_EQ(enginetest::engineQuery(*conn, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(enginetest::engineQuery(*conn, "PRAGMA synchronous"), "2");  // FULL
  EXPECT_EQ(enginetest::engineQuery(*conn, "PRAGMA locking_mode"), "normal");
  EXPECT_EQ(enginetest::engineQuery(*conn, "PRAGMA writable_schema"), "0");
  EXPECT_EQ(
      enginetest::engineQuery(*conn, "SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')"),
      "0");
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(QFile::exists(other));
  // Words that only look alike are no such statements.
  EXPECT_EQ(query(*conn, "SELECT 'PRAGMA synchronous = OFF' AS [pragma]"), "PRAGMA synchronous = OFF");
}

// Plain VACUUM rebuilds the data file in place and keeps every row; only
// VACUUM INTO, which writes a copy elsewhere, is refused.
TEST(Refused, PlainVacuumRuns) {
  QTemporaryDir dir;
  auto conn = enginetest::folderConnection(QDir(dir.path()).filePath("data"));
  conn->Execute("DELETE FROM STATION..tbX WHERE ID = 2");
  const QString before = query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID");
  for (const char* sql : {"VACUUM", "vacuum;", "VACUUM main"}) {
    SCOPED_TRACE(sql);
    EXPECT_NO_THROW(conn->Execute(sql));
    EXPECT_EQ(query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID"), before);
  }
  EXPECT_EQ(enginetest::engineQuery(*conn, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(
      enginetest::engineQuery(*conn, "SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')"),
      "0");
  // The connection goes on working, in transactions too.
  ado::Transaction t(*conn);
  conn->Execute("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = 1002");
  t.Commit();
  EXPECT_EQ(query(*conn, "SELECT ChargeSlip FROM STATION..tbRRChargeSlip"), "1002");
}

TEST(Refused, ProcedureErrorsCarryTheServersMessage) {
  auto conn = enginetest::memoryConnection();
  try {
    conn->Execute("STATION..sp_WriteThenFail 1");
    FAIL();
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Server);
    EXPECT_EQ(e.message(), "The slip cannot be printed.");
    EXPECT_EQ(e.statement(), "STATION..sp_WriteThenFail 1");
  }
  // Its writes in two databases went with it.
  EXPECT_EQ(query(*conn, "SELECT count(*) FROM STATION..tbRRChargePrint WHERE SlipNo = 99"), "0");
  EXPECT_EQ(query(*conn, "SELECT count(*) FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'HALF'"), "0");
}

// Every row of every table, to see that nothing else changed.
QString everything(ado::Connection& conn) {
  QStringList out;
  for (const char* t : {"STATION..tbX", "STATION..tbRemarks", "STATION..tbRRChargeSlip", "STATION..tbRRChargePrint",
                        "STATION..tbNurse_StatRequest", "PATIENT_DATA..tbPatient2", "PATIENT_DATA..tbHospitalInfo",
                        "BUILD_FILE..tbCoLabExam", "BILLING..tbBillDailyBill"}) {
    out << QString::fromUtf8(t) + QLatin1Char('=') + query(conn, QStringLiteral("SELECT * FROM %1").arg(QString::fromUtf8(t)));
  }
  return out.join(QLatin1Char('\n'));
}

const char* const kHostile[] = {
    "O'Brien",
    "it''s",
    "'; DELETE STATION..tbX; --",
    "x' OR '1'='1",
    "\"quoted\" [bracketed]",
    "semi;colon -- comment /* open",
    "?",
    "' + GETDATE() + '",
    "05/13/2014",
    "back\\slash\nnew line\ttab",
    "",
};

TEST(TypedValues, StayDataThroughQuoting) {
  auto conn = enginetest::memoryConnection();
  const QString before = everything(*conn);
  int code = 0;
  for (const char* h : kHostile) {
    const QString value = QString::fromUtf8(h);
    const QString id = QStringLiteral("H%1").arg(++code);
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbRemarks (Code, Remarks, Category) VALUES (%1, %2, 99)")
                      .arg(ado::Quote(id), ado::Quote(value)));
    auto rs = conn->Execute(QStringLiteral("SELECT Remarks FROM STATION..tbRemarks WHERE Remarks = %1 AND Code = %2")
                                .arg(ado::Quote(value), ado::Quote(id)));
    ASSERT_FALSE(rs->Eof()) << h;
    EXPECT_EQ(rs->Fields("Remarks").Value().toString(), value) << h;
    // Through a procedure call as text, too.
    auto echo = conn->Execute(ado::ProcCall(QStringLiteral("STATION..sp_Echo"), {value, 5}));
    EXPECT_EQ(echo->Fields(0).Value().toString(), value + QStringLiteral(":QString")) << h;
  }
  conn->Execute("DELETE STATION..tbRemarks WHERE Category = 99");
  EXPECT_EQ(everything(*conn), before);
}

TEST(TypedValues, StayDataThroughParameters) {
  auto conn = enginetest::memoryConnection();
  const QString before = everything(*conn);
  for (const char* h : kHostile) {
    const QString value = QString::fromUtf8(h);
    conn->Execute("INSERT INTO STATION..tbRemarks (Code, Remarks, Category) VALUES ('P', ?, 98)", {value});
    EXPECT_EQ(enginetest::render(
                  conn->Execute("SELECT Remarks FROM STATION..tbRemarks WHERE Category = 98 AND Remarks = ?", {value})
                      ->data()),
              value.isEmpty() ? QString() : value)
        << h;
    EXPECT_EQ(enginetest::render(conn->Execute("STATION..sp_Echo ?", {value})->data()), value + ":QString") << h;
    conn->Execute("DELETE STATION..tbRemarks WHERE Category = 98");
  }
  EXPECT_EQ(everything(*conn), before);
}

TEST(Translation, KindsOfText) {
  using K = engine::Translation;
  struct T {
    const char* text;
    K::Kind kind;
    const char* db;
    const char* name;
    int args;
  } const cases[] = {
      {"STATION..spRR_LoadDischargeNoticeCount ", K::BareName, "STATION", "spRR_LoadDischargeNoticeCount", 0},
      {"exec STATION..spRR_LoadDischargeNoticeCount", K::ProcedureCall, "STATION", "spRR_LoadDischargeNoticeCount", 0},
      {"EXECUTE sp_x 1", K::ProcedureCall, "", "sp_x", 1},
      {"Patient_data..sp_Get_OPD_Classification 'A1'", K::ProcedureCall, "Patient_data", "sp_Get_OPD_Classification",
       1},
      {"[STATION]..[sp x] 'a', -1.5", K::ProcedureCall, "STATION", "sp x", 2},
      {"STATION..LaboratoryExams", K::BareName, "STATION", "LaboratoryExams", 0},
      {"SELECT 1", K::Sql, "", "", 0},
      {"Delete STATION..tbRRChargePrint", K::Sql, "", "", 0},
  };
  for (const T& c : cases) {
    engine::Translation t;
    try {
      t = engine::Translate(QString::fromUtf8(c.text));
    } catch (const ado::Error&) {
      ADD_FAILURE() << c.text;
      continue;
    }
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.database, QString::fromUtf8(c.db)) << c.text;
    EXPECT_EQ(t.name, QString::fromUtf8(c.name)) << c.text;
    EXPECT_EQ(t.args.size(), c.args) << c.text;
  }
  const engine::Translation t = engine::Translate("STATION..sp_x 'it''s', -3, 2.5, NULL, ?");
  EXPECT_EQ(t.args.value(0), QVariant(QStringLiteral("it's")));
  EXPECT_EQ(t.args.value(1), QVariant(-3));
  EXPECT_EQ(t.args.value(2), QVariant(2.5));
  EXPECT_TRUE(t.args.value(3).isNull());
  EXPECT_EQ(t.argMarkers, (QVector<int>{-1, -1, -1, -1, 0}));
  // A name with more after it than values is no call, and no statement either.
  try {
    engine::Translate("tbX where 1 = 1");
    ADD_FAILURE() << "translated: tbX where 1 = 1";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Syntax) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("near 'tbX'")) << e.message().toStdString();
  }
}

}  // namespace

// Numbers stay numbers, as on the server: a number column takes only finite
// numbers, whatever statement or procedure writes it and however the value
// comes (written in the statement, bound as text, computed), and arithmetic
// that leaves the range of a number is an error, read or written.

#include <QDir>
#include <QTemporaryDir>
#include <limits>

#include "platform/engine/fixture.h"
#include "support/support.h"

using enginetest::query;

namespace {

// The number columns of tbNumbers: FLOAT, REAL, MONEY, NUMERIC, INT, INTEGER, BIT.
const char* const kNumberColumns[] = {"F", "R", "M", "N", "I", "G", "B"};

QString everyNumber(ado::Connection& conn) { return query(conn, "SELECT * FROM STATION..tbNumbers ORDER BY ID"); }

// The error kind of a statement that must fail; "taken" when it did not.
QString failure(ado::Connection& conn, const QString& sql, const QVariantList& values = {}) {
  try {
    conn.Execute(sql, values);
  } catch (const ado::Error& e) {
    switch (e.kind()) {
      case ado::ErrorKind::Conversion:
        return QStringLiteral("conversion");
      case ado::ErrorKind::Arithmetic:
        return QStringLiteral("arithmetic");
      default:
        return QStringLiteral("other: ") + e.message();
    }
  }
  return QStringLiteral("taken");
}

struct Value {
  const char* name;
  QString sql;          // what the statement writes
  QVariantList values;  // bound to its markers
  const char* kind;     // the error: "conversion" or "arithmetic"
};

std::vector<Value> valuesThatAreNoNumber() {
  const QString nines(400, QLatin1Char('9'));
  const double big = 1e308;
  return {
      // Written in the statement's text.
      {"'-1e999'", "'-1e999'", {}, "conversion"},
      {"'1e999'", "'1e999'", {}, "conversion"},
      {"400 nines as text", "'" + nines + "'", {}, "conversion"},
      {"'1.8e308'", "'1.8e308'", {}, "conversion"},
      {"'inf'", "'inf'", {}, "conversion"},
      {"'nan'", "'nan'", {}, "conversion"},
      {"'Infinity'", "'Infinity'", {}, "conversion"},
      {"' -INF '", "' -INF '", {}, "conversion"},
      {"400 nines written out", nines, {}, "conversion"},
      // Bound as text.
      {"'1e999' bound", "?", {QStringLiteral("1e999")}, "conversion"},
      {"400 nines bound", "?", {nines}, "conversion"},
      {"'-1.8e308' bound", "?", {QStringLiteral("-1.8e308")}, "conversion"},
      {"'NaN' bound", "?", {QStringLiteral("NaN")}, "conversion"},
      {"'-Infinity' bound", "?", {QStringLiteral("-Infinity")}, "conversion"},
      {"'1e999' bound into arithmetic", "Big * ?", {QStringLiteral("1e999")}, "conversion"},
      // Computed past the range, or outside a function's domain.
      {"1e308 * 10", "1e308 * 10", {}, "arithmetic"},
      {"1e308 + 1e308", "1e308 + 1e308", {}, "arithmetic"},
      {"-1e308 - 1e308", "-1e308 - 1e308", {}, "arithmetic"},
      {"a column plus 1e308 bound", "Big + ?", {big}, "arithmetic"},
      {"1e308 bound times a column", "? * Big", {big}, "arithmetic"},
      {"1e308 / 1e-308", "1e308 / 1e-308", {}, "arithmetic"},
      {"POWER(10.0, 400)", "POWER(10.0, 400)", {}, "arithmetic"},
      {"EXP(1000)", "EXP(1000)", {}, "arithmetic"},
      {"a SUM past the range",
       "(SELECT SUM(v) FROM (SELECT Big AS v FROM STATION..tbNumbers UNION ALL SELECT Big FROM STATION..tbNumbers))",
       {},
       "arithmetic"},
      {"an integer product past the range", "9223372036854775807 * 2", {}, "arithmetic"},
      {"SQRT(-1)", "SQRT(-1)", {}, "arithmetic"},
      {"LOG(0)", "LOG(0)", {}, "arithmetic"},
      {"a product, then nothing of it", "1e308 * 10 - 1e308 * 10", {}, "arithmetic"},
  };
}

// Every number column, written by UPDATE and by INSERT ... SELECT, refuses each value
// with the server's kind of error, and the table is left as it was.
TEST(NumberColumns, TakeNothingButFiniteNumbersAndKeepTheRowAsItWas) {
  auto conn = enginetest::memoryConnection();
  const QString before = everyNumber(*conn);
  for (const Value& v : valuesThatAreNoNumber()) {
    for (const char* column : kNumberColumns) {
      SCOPED_TRACE(std::string(v.name) + " into " + column);
      const QString update = QStringLiteral("UPDATE STATION..tbNumbers SET %1 = %2 WHERE ID = 1").arg(column, v.sql);
      EXPECT_EQ(failure(*conn, update, v.values), v.kind);
      const QString insert =
          QStringLiteral("INSERT INTO STATION..tbNumbers (ID, %1) SELECT 2, %2 FROM STATION..tbNumbers WHERE ID = 1")
              .arg(column, v.sql);
      EXPECT_EQ(failure(*conn, insert, v.values), v.kind);
      EXPECT_EQ(everyNumber(*conn), before);
    }
  }
  // Inside a transaction the statement fails alone, and the transaction stays open.
  conn->BeginTrans();
  conn->Execute("UPDATE STATION..tbNumbers SET I = 7 WHERE ID = 1");
  EXPECT_EQ(failure(*conn, "UPDATE STATION..tbNumbers SET F = 1, M = '1e999' WHERE ID = 1"), "conversion");
  EXPECT_EQ(query(*conn, "SELECT F, M, I FROM STATION..tbNumbers WHERE ID = 1"), "1.5|3.25|7");
  conn->RollbackTrans();
  EXPECT_EQ(everyNumber(*conn), before);
}

// Finite numbers are taken as they come: the largest a float holds, numbers
// written as text, and arithmetic within the range.
TEST(NumberColumns, FiniteNumbersAreTaken) {
  auto conn = enginetest::memoryConnection();
  conn->Execute(
      "UPDATE STATION..tbNumbers SET F = 1.7e308, R = '-1.7e308', M = ?, N = Big / 1e306, I = 6 * 7, "
      "G = 2 - 5, B = 0 WHERE ID = 1",
      {QStringLiteral(" 12.5 ")});
  EXPECT_EQ(everyNumber(*conn), "1|1.7e+308|-1.7e+308|12.5|100|42|-3|false|1e+308");
}

// A procedure's statements pass the same check: what it stores is refused
// with nothing of the call kept.
TEST(NumberColumns, AProceduresWritesAreCheckedAlike) {
  auto conn = enginetest::memoryConnection();
  const QString before = everyNumber(*conn);
  for (const char* column : kNumberColumns) {
    for (const char* text : {"1e999", "-inf", "NaN", "Infinity"}) {
      SCOPED_TRACE(std::string(column) + " " + text);
      EXPECT_EQ(failure(*conn, ado::ProcCall("STATION..sp_StoreNumber", {column, text})), "conversion");
      EXPECT_EQ(failure(*conn, "STATION..sp_StoreNumber ?, ?", {column, text}), "conversion");
      EXPECT_EQ(everyNumber(*conn), before);
    }
  }
  conn->Execute(ado::ProcCall("STATION..sp_StoreNumber", {"M", "2.75"}));
  EXPECT_EQ(query(*conn, "SELECT M FROM STATION..tbNumbers"), "2.75");
}

// A statement that computes a number past the range fails as the server's
// does, rather than answering infinity (or Null for what is no number).
TEST(NumberColumns, ReadsThatLeaveTheRangeFail) {
  auto conn = enginetest::memoryConnection();
  struct Case {
    const char* sql;
    const char* answer;  // the value, or the error's kind
  } const cases[] = {
      {"SELECT 1e308 * 10", "arithmetic"},
      {"SELECT Big * 10 FROM STATION..tbNumbers", "arithmetic"},
      {"SELECT Big + Big - Big FROM STATION..tbNumbers", "arithmetic"},
      {"SELECT SUM(Big) FROM STATION..tbNumbers, STATION..tbTwins", "arithmetic"},
      {"SELECT AVG(Big * 2) FROM STATION..tbNumbers", "arithmetic"},
      {"SELECT count(*) FROM STATION..tbNumbers WHERE Big * 10 > 0", "arithmetic"},
      {"SELECT POWER(2.0, 2000)", "arithmetic"},
      {"SELECT SQRT(-4)", "arithmetic"},
      {"SELECT LOG(-1)", "arithmetic"},
      {"SELECT LOG10(0)", "arithmetic"},
      {"SELECT LOG(8, 1)", "arithmetic"},
      {"SELECT 9223372036854775807 + 1", "arithmetic"},
      {"SELECT 5 / 0", "arithmetic"},
      {"SELECT 1 + 'inf'", "conversion"},
      {"SELECT 2 * 'x'", "conversion"},
      // Within the range, the server's values.
      {"SELECT SUM(Big) / 2 FROM STATION..tbNumbers", "5e+307"},
      {"SELECT SQRT(16), SQUARE(3), POWER(2, 10), EXP(0), LOG10(1000), LOG(8, 2)", "4|9|1024|1|3|3"},
      {"SELECT ROUND(LOG(EXP(2)), 12)", "2"},
      {"SELECT 7 * 6 - 2, 7 / 2, 7 % 4, 7.0 / 2, '' + 1 - 1", "40|3|3|3.5|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    QString answer;
    try {
      answer = query(*conn, c.sql);
    } catch (const ado::Error& e) {
      answer = e.kind() == ado::ErrorKind::Arithmetic   ? QStringLiteral("arithmetic")
               : e.kind() == ado::ErrorKind::Conversion ? QStringLiteral("conversion")
                                                        : e.message();
    }
    EXPECT_EQ(answer, c.answer);
  }
}

// A station made by an earlier build of the program, whose number columns
// had no check, gets the check when the program opens it.
TEST(NumberColumns, AStationOfAnEarlierBuildIsCheckedOnceOpened) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  engine::EnsureDataFolder(dir.path(), &enginetest::registry());
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(engine::DataFile(dir.path())).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'rrs_num_%'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    QStringList triggers;
    while (sqlite3_step(st) == SQLITE_ROW)
      triggers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    EXPECT_FALSE(triggers.isEmpty());
    for (const QString& t : triggers) {
      const QByteArray drop = "DROP TRIGGER \"" + t.toUtf8() + "\"";
      ASSERT_EQ(sqlite3_exec(db, drop.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
  }
  auto conn = enginetest::folderConnection(dir.path());
  const QString before = everyNumber(*conn);
  EXPECT_EQ(failure(*conn, "UPDATE STATION..tbNumbers SET M = '1e999'"), "conversion");
  EXPECT_EQ(failure(*conn, "INSERT INTO STATION..tbNumbers (ID, F) VALUES (2, 'inf')"), "conversion");
  EXPECT_EQ(everyNumber(*conn), before);
}

}  // namespace

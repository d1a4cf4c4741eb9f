// Values on their way into SQL: a number that is not finite has no literal,
// and is refused wherever it would reach the server, never written as 0.

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/fixture.h"

using enginetest::query;

namespace {

// The conversion error a value that is not finite gives; the statement it
// names ("" where none was being sent).
QString refusedAsNotFinite(const std::function<void()>& send) {
  try {
    send();
    ADD_FAILURE() << "not refused";
  } catch (const ado::Error& e) {
    EXPECT_EQ(e.kind(), ado::ErrorKind::Conversion) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("is not finite, so it cannot be sent to the server")) << e.message().toStdString();
    return e.statement();
  }
  return {};
}

// With the statement log on or off: off, no value is rendered, and the values
// are checked all the same.
TEST(Quoting, ANumberThatIsNotFiniteIsAConversionError) {
  for (const bool logged : {true, false}) {
    SCOPED_TRACE(logged ? "log on" : "log off");
    auto conn = enginetest::memoryConnection();
    conn->log().enabled = logged;
    const QString before = query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID");
    const double inf = std::numeric_limits<double>::infinity();
    const QVariant values[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf,
                               std::numeric_limits<float>::infinity()};
    for (const QVariant& v : values) {
      SCOPED_TRACE(v.toString().toStdString());
      EXPECT_EQ(refusedAsNotFinite([&] { ado::Literal(v); }), "");
      EXPECT_EQ(refusedAsNotFinite([&] { ado::Number(v.toDouble()); }), "");
      EXPECT_EQ(refusedAsNotFinite([&] { ado::ProcCall(QStringLiteral("STATION..sp_Echo"), {1, v}); }), "");
      // Past the markers a value is sent all the same.
      EXPECT_EQ(refusedAsNotFinite([&] { conn->Execute(QStringLiteral("SELECT ?"), {1, v}); }), "SELECT ?");
      // Bound, it stops before the server too (SQLite would keep NaN as Null).
      const QString insert = QStringLiteral("INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (9, 'nine', ?)");
      EXPECT_EQ(refusedAsNotFinite([&] { conn->Execute(insert, {v}); }), insert);
      EXPECT_EQ(refusedAsNotFinite([&] {
                  ado::Command cmd;
                  cmd.ActiveConnection = conn;
                  cmd.CommandText = QStringLiteral("STATION..sp_Echo");
                  cmd.CommandType = ado::adCmdStoredProc;
                  cmd.Append(cmd.CreateParameter("@amount", ado::adDouble, ado::adParamInput, 0, v));
                  cmd.Execute();
                }),
                "STATION..sp_Echo");
      // An amount written back through a record set.
      ado::Recordset rs;
      rs.Open(QStringLiteral("SELECT * FROM STATION..tbX WHERE ID = 1"), conn, ado::adOpenDynamic,
              ado::adLockOptimistic);
      rs.Fields("Amount") = v;
      EXPECT_TRUE(refusedAsNotFinite([&] { rs.Update(); }).startsWith("UPDATE TOP (1) STATION..tbX SET Amount = ?"));
    }
    EXPECT_EQ(query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID"), before);
    for (const QString& entry : conn->log().entries()) EXPECT_FALSE(entry.contains("nine")) << entry.toStdString();
    // Finite numbers are sent as ever.
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (9, 'nine', ?)"), {2.5});
    if (logged)
      EXPECT_EQ(conn->log().entries().last(), "INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (9, 'nine', 2.5)");
    else
      EXPECT_TRUE(conn->log().entries().isEmpty()) << conn->log().entries().join("\n").toStdString();
    EXPECT_EQ(query(*conn, "SELECT Amount FROM STATION..tbX WHERE ID = 9"), "2.5");
  }
  // Finite numbers are written as ever, the largest too.
  EXPECT_EQ(ado::Literal(2.5), "2.5");
  EXPECT_EQ(ado::Literal(-0.125f), "-0.125");
  EXPECT_EQ(ado::Number(std::numeric_limits<double>::max()), "1.79769313486232e+308");
}

// A '?' after an apostrophe in a comment or in a bracketed or quoted name is
// a marker all the same: its value is written into the log and checked there
// like any other. A '?' inside a comment or a name is none.
TEST(Quoting, MarkersAfterCommentsAndNamesAreValues) {
  auto conn = enginetest::memoryConnection();
  conn->log().enabled = true;
  const double inf = std::numeric_limits<double>::infinity();
  const QString before = query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID");
  struct Case {
    QString sql, logged;  // the statement, and its log entry with the values 7.25 and 3
  } const cases[] = {
      {"UPDATE STATION..tbX /* the nurse's amount */ SET Amount = ? WHERE ID = ?",
       "UPDATE STATION..tbX /* the nurse's amount */ SET Amount = 7.25 WHERE ID = 3"},
      {"UPDATE STATION..tbX -- the nurse's amount\nSET Amount = ? WHERE ID = ?",
       "UPDATE STATION..tbX -- the nurse's amount\nSET Amount = 7.25 WHERE ID = 3"},
      {"UPDATE STATION..tbX SET Amount = (SELECT v FROM (SELECT 1 AS [nurse's], ? AS v) AS t) WHERE ID = ?",
       "UPDATE STATION..tbX SET Amount = (SELECT v FROM (SELECT 1 AS [nurse's], 7.25 AS v) AS t) WHERE ID = 3"},
      {"UPDATE STATION..tbX SET Amount = (SELECT v FROM (SELECT 1 AS \"nurse's\", ? AS v) AS t) WHERE ID = ?",
       "UPDATE STATION..tbX SET Amount = (SELECT v FROM (SELECT 1 AS \"nurse's\", 7.25 AS v) AS t) WHERE ID = 3"},
      {"UPDATE STATION..tbX SET Amount = (SELECT v FROM (SELECT 1 AS [it's]]?], ? AS v) AS t) WHERE ID = ?",
       "UPDATE STATION..tbX SET Amount = (SELECT v FROM (SELECT 1 AS [it's]]?], 7.25 AS v) AS t) WHERE ID = 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    for (const QVariant& v : {QVariant(inf), QVariant(-inf), QVariant(std::numeric_limits<double>::quiet_NaN())})
      EXPECT_EQ(refusedAsNotFinite([&] { conn->Execute(c.sql, {v, 3}); }), c.sql);
    EXPECT_EQ(query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID"), before);
    conn->Execute(c.sql, {7.25, 3});
    EXPECT_EQ(conn->log().entries().last(), c.logged);
    EXPECT_EQ(query(*conn, "SELECT Amount FROM STATION..tbX WHERE ID = 3"), "7.25");
    conn->Execute("UPDATE STATION..tbX SET Amount = 2.25 WHERE ID = 3");
  }
  // Question marks in comments and names stand for nothing.
  EXPECT_EQ(enginetest::render(conn->Execute("SELECT ? AS [why?], /* or? */ ? AS \"how?\" -- really?", {1, 2})->data()),
            "1|2");
  EXPECT_EQ(conn->log().entries().last(), "SELECT 1 AS [why?], /* or? */ 2 AS \"how?\" -- really?");
}

// Where the engine binds a value itself, a number that is not finite is
// refused too: SQLite would keep infinity as it is, and NaN as Null.
TEST(Quoting, TheEngineBindsNoNumberThatIsNotFinite) {
  auto conn = enginetest::memoryConnection();
  const QString insert = QStringLiteral("INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (9, 'nine', ?)");
  for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    try {
      conn->backend()->execute(insert, {v});
      ADD_FAILURE() << "bound " << v;
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::Conversion) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("is not finite")) << e.message().toStdString();
      EXPECT_EQ(e.statement(), insert);
    }
  }
  EXPECT_EQ(query(*conn, "SELECT count(*) FROM STATION..tbX WHERE ID = 9"), "0");
  conn->backend()->execute(insert, {1.5});
  EXPECT_EQ(query(*conn, "SELECT Amount FROM STATION..tbX WHERE ID = 9"), "1.5");
}

}  // namespace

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

TEST(Quoting, ANumberThatIsNotFiniteIsAConversionError) {
  auto conn = enginetest::memoryConnection();
  const QString before = query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID");
  const double inf = std::numeric_limits<double>::infinity();
  const QVariant values[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf,
                             std::numeric_limits<float>::infinity()};
  for (const QVariant& v : values) {
    SCOPED_TRACE(v.toString().toStdString());
    EXPECT_EQ(refusedAsNotFinite([&] { ado::Literal(v); }), "");
    EXPECT_EQ(refusedAsNotFinite([&] { ado::Number(v.toDouble()); }), "");
    EXPECT_EQ(refusedAsNotFinite([&] { ado::ProcCall(QStringLiteral("STATION..sp_Echo"), {1, v}); }), "");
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
    rs.Open(QStringLiteral("SELECT * FROM STATION..tbX WHERE ID = 1"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.Fields("Amount") = v;
    EXPECT_TRUE(refusedAsNotFinite([&] { rs.Update(); }).startsWith("UPDATE TOP (1) STATION..tbX SET Amount = ?"));
  }
  EXPECT_EQ(query(*conn, "SELECT * FROM STATION..tbX ORDER BY ID"), before);
  for (const QString& entry : conn->log().entries()) EXPECT_FALSE(entry.contains("nine")) << entry.toStdString();
  // Finite numbers are written as ever, the largest too.
  EXPECT_EQ(ado::Literal(2.5), "2.5");
  EXPECT_EQ(ado::Literal(-0.125f), "-0.125");
  EXPECT_EQ(ado::Number(std::numeric_limits<double>::max()), "1.79769313486232e+308");
}

}  // namespace

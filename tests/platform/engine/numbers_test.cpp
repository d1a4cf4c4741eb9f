// Numbers stay numbers, as on the server: a number column takes only finite
// numbers, whatever statement or procedure writes it and however the value
// comes (written in the statement, bound as text, computed), and arithmetic
// that leaves the range of a number is an error, read or written.

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "platform/engine/fixture.h"
#include "support/support.h"

using enginetest::query;

namespace {

// The number columns of tbNumbers: FLOAT, REAL, MONEY, NUMERIC, INT, INTEGER, BIT.
const char* const kNumberColumns[] = {"F", "R", "M", "N", "I", "G", "B"};

QString everyNumber(ado::Connection& conn) { return query(conn, "SELECT * FROM STATION..tbNumbers ORDER BY ID"); }

// The rows of both tables of numbers.
QString everyRow(ado::Connection& conn) {
  return everyNumber(conn) + " / " + query(conn, "SELECT * FROM STATION..tbRanges ORDER BY ID");
}

// The error of a statement that must fail, as its kind and the server's
// message without the statement it names ("arithmetic: Arithmetic overflow
// ..."); "taken" when it ran.
QString refusal(ado::Connection& conn, const QString& sql, const QVariantList& values = {}) {
  try {
    conn.Execute(sql, values);
  } catch (const ado::Error& e) {
    const QString message = e.message().section(QStringLiteral(" in the statement: "), 0, 0);
    switch (e.kind()) {
      case ado::ErrorKind::Arithmetic:
        return QStringLiteral("arithmetic: ") + message;
      case ado::ErrorKind::Conversion:
        return QStringLiteral("conversion: ") + message;
      case ado::ErrorKind::NotPermitted:
        return QStringLiteral("not permitted: ") + message;
      case ado::ErrorKind::Syntax:
        return QStringLiteral("syntax: ") + message;
      default:
        return QStringLiteral("other: ") + message;
    }
  }
  return QStringLiteral("taken");
}

// A number written in a statement as a value bound to a '?': a whole one as
// such, any other as a double.
QVariant boundNumber(const QString& written) {
  bool whole = false;
  const qlonglong n = written.toLongLong(&whole);
  return whole ? QVariant(n) : QVariant(written.toDouble());
}

// The table of the fixture that holds a column ("tbNumbers" or "tbRanges").
QString tableOf(const QString& column) {
  return QStringList{"S", "T", "L", "SM", "D"}.contains(column) ? QStringLiteral("tbRanges")
                                                                : QStringLiteral("tbNumbers");
}

// Every way a value reaches a column: a statement writing into column %2 of
// row 1 (or a new row 9) of table %1 the value %3, as SQL text or, where the
// route binds it, a '?' with the value bound.
struct Route {
  const char* name;
  const char* sql;
  bool bound;

  QPair<QString, QVariantList> send(const QString& column, const QString& value, const QVariant& boundValue) const {
    const QString text = QString::fromLatin1(sql)
                             .replace("%1", tableOf(column))
                             .replace("%2", column)
                             .replace("%3", bound ? QStringLiteral("?") : value);
    return qMakePair(text, bound ? QVariantList{boundValue} : QVariantList{});
  }
  bool inserts() const { return QByteArrayView(sql).startsWith("INSERT"); }
};

const Route kRoutes[] = {
    {"UPDATE with the value written", "UPDATE STATION..%1 SET %2 = %3 WHERE ID = 1", false},
    {"UPDATE with the value bound", "UPDATE STATION..%1 SET %2 = %3 WHERE ID = 1", true},
    {"INSERT ... VALUES", "INSERT INTO STATION..%1 (ID, %2) VALUES (9, %3)", false},
    {"INSERT ... SELECT", "INSERT INTO STATION..%1 (ID, %2) SELECT 9, %3", false},
    {"INSERT ... SELECT with the value bound", "INSERT INTO STATION..%1 (ID, %2) SELECT 9, %3", true},
    {"computed when the statement runs", "UPDATE STATION..%1 SET %2 = CASE WHEN ID = 1 THEN %3 END WHERE ID = 1",
     false},
    {"by a procedure", "STATION..sp_StoreNumber '%2', %3", true},
};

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

// A value of a number's type that is null (as a record set's Null read into
// an int, or a QVariant made of its type alone) is bound as Null, into a
// number column and into any other, by an INSERT and an UPDATE: never as the
// zero it holds.
TEST(NumberColumns, ANullOfANumbersTypeIsBoundAsNull) {
  auto conn = enginetest::memoryConnection();
  const QVariant nulls[] = {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
                            QVariant(QMetaType::fromType<double>())};
  const char* const columns[] = {"Tiny", "Whole", "Big", "Flag", "Cash", "Amount", "Fine", "Ratio"};
  for (const QVariant& null : nulls) {
    SCOPED_TRACE(null.typeName());
    ASSERT_TRUE(null.isNull());
    for (const char* column : columns) {
      SCOPED_TRACE(column);
      conn->Execute(QStringLiteral("UPDATE STATION..tbNt SET %1 = 1 WHERE k = 'r'").arg(column));
      conn->Execute(QStringLiteral("UPDATE STATION..tbNt SET %1 = ? WHERE k = 'r'").arg(column), {null});
      EXPECT_EQ(query(*conn, QStringLiteral("SELECT count(*) FROM STATION..tbNt WHERE k = 'r' AND %1 IS NULL")
                                 .arg(column)),
                "1");
      conn->Execute(QStringLiteral("INSERT INTO STATION..tbNt (k, %1) VALUES ('n', ?)").arg(column), {null});
      EXPECT_EQ(query(*conn, QStringLiteral("SELECT count(*) FROM STATION..tbNt WHERE k = 'n' AND %1 IS NULL")
                                 .arg(column)),
                "1");
      conn->Execute("DELETE FROM STATION..tbNt WHERE k = 'n'");
    }
    conn->Execute("UPDATE STATION..tbX SET Name = ? WHERE ID = 1", {null});
    EXPECT_EQ(query(*conn, "SELECT count(*) FROM STATION..tbX WHERE ID = 1 AND Name IS NULL"), "1");
  }
}

// Money holds ten-thousandths: a float bound into a money column a hair off
// a whole number of them (its ten-thousandths come out whole only once
// rounded) is stored as that number, as the same digits written into the
// statement are; a float column keeps it as it is.
TEST(NumberColumns, ABoundFloatIsStoredInMoneyAsItsTenThousandths) {
  auto conn = enginetest::memoryConnection();
  const double offByAHair = 6776.043699999999;
  ASSERT_NE(offByAHair, 6776.0437);
  ASSERT_EQ(offByAHair * 1e4, 67760437.0);
  conn->Execute("UPDATE STATION..tbNt SET Cash = ?, Ratio = ? WHERE k = 'r'", {offByAHair, offByAHair});
  conn->Execute("INSERT INTO STATION..tbNt (k, Cash, Ratio) VALUES ('b', ?, ?)", {offByAHair, offByAHair});
  conn->Execute("INSERT INTO STATION..tbNt (k, Cash, Ratio) VALUES ('w', 6776.043699999999, 6776.043699999999)");
  EXPECT_EQ(query(*conn, "SELECT k, Cash, Ratio FROM STATION..tbNt ORDER BY k"),
            "b|6776.0437|6776.043699999999;r|6776.0437|6776.043699999999;w|6776.0437|6776.043699999999");
}

// One level of the server's operators is worked from left to right: after
// arithmetic that gave a float, a bitwise operator takes the whole part, as
// SQLite's does, and adds nothing.
TEST(NumberColumns, ABitwiseOperatorAfterFloatArithmeticTakesTheWholePart) {
  auto conn = enginetest::memoryConnection();
  EXPECT_EQ(query(*conn, "SELECT 1.5 + 2 & 3 AS a, 1.5 + 2 | 4 AS b, 7 - 0.5 & 4 AS c"), "3|7|4");
  conn->Execute("INSERT INTO STATION..tbNt (k, Ratio) VALUES ('p', 2.75)");
  EXPECT_EQ(query(*conn, "SELECT Ratio * 2 & 7 AS a, Ratio * 2 | 8 AS b FROM STATION..tbNt WHERE k = 'p'"), "5|13");
}

// Arithmetic over many rows of a table answers every row as the operators
// say, on the first run of the statement and on the next, however many
// operators a chain holds; an overflow, a division by zero or a Null met in
// a late row is the same answer as in an early one. (A call of arithmetic
// reads its operators once for all the rows of a statement after the first
// few dozen: a wrong reading shows from there on.)
TEST(NumberColumns, ArithmeticOverManyRowsAnswersEveryRow) {
  auto conn = enginetest::memoryConnection();
  constexpr int kRows = 100;
  {
    ado::Transaction t(*conn);
    for (int i = 0; i < kRows; ++i) {
      // Cash is money of quarters, stored whole where it is whole; Ratio
      // is a float, a Null in row 70.
      conn->Execute("INSERT INTO STATION..tbNt (k, Whole, Big, Cash, Ratio, Small) VALUES (?, ?, ?, ?, ?, ?)",
                    {QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')), i + 1, qlonglong(3) * i, i * 0.25,
                     i == 70 ? QVariant() : QVariant(i * 0.5), i % 7});
    }
    t.Commit();
  }
  const auto number = [](double v) { return QVariant(v).toString(); };
  struct Case {
    const char* expression;
    std::function<QString(int)> row;  // the answer of row i
  } const cases[] = {
      {"Whole * 2 + Cash - 1", [&](int i) { return number(2.0 * (i + 1) + 0.25 * i - 1); }},
      {"Big - Whole + Small", [&](int i) { return number(3.0 * i - (i + 1) + i % 7); }},
      {"Ratio / 4 * Whole - Cash",
       [&](int i) { return i == 70 ? QStringLiteral("NULL") : number(0.5 * i / 4 * (i + 1) - 0.25 * i); }},
      {"Whole % 7 * Small - Big", [&](int i) { return number(double((i + 1) % 7 * (i % 7) - 3 * i)); }},
      {"Ratio * 4 / Whole", [&](int i) { return i == 70 ? QStringLiteral("NULL") : number(0.5 * i * 4 / (i + 1)); }},
      {"Whole * 2 + Ratio", [&](int i) { return i == 70 ? QStringLiteral("NULL") : number(2.0 * (i + 1) + 0.5 * i); }},
      // More operators than a call reads once.
      {"Whole + 1 - 2 + 3 - 4 + 5 - 6 + 7 - Small", [&](int i) { return number(double(i + 1 + 4 - i % 7)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    QStringList rows;
    for (int i = 0; i < kRows; ++i) rows << c.row(i);
    const QString sql = QStringLiteral("SELECT %1 FROM STATION..tbNt WHERE k LIKE 'p%' ORDER BY k").arg(c.expression);
    EXPECT_EQ(query(*conn, sql), rows.join(QLatin1Char(';')));
    EXPECT_EQ(query(*conn, sql), rows.join(QLatin1Char(';')));  // run again
  }
  // An int past its range in row 79 (Whole 80), a division by zero in row 89.
  const QString overflow = "arithmetic: Arithmetic overflow error converting expression to data type int.";
  const char* const late[] = {"SELECT Whole * 26843546 FROM STATION..tbNt WHERE k LIKE 'p%' ORDER BY k",
                              "SELECT Cash / (Whole - 90) FROM STATION..tbNt WHERE k LIKE 'p%' ORDER BY k"};
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(refusal(*conn, late[0]), overflow);
    EXPECT_EQ(refusal(*conn, late[1]), "arithmetic: Divide by zero error encountered.");
  }
  EXPECT_EQ(query(*conn, "SELECT max(Whole * 26843546) FROM STATION..tbNt WHERE k LIKE 'p%' AND Whole < 80"),
            QString::number(26843546LL * 79));
  // Written into a column: a float into a smallint loses its fraction.
  conn->Execute("UPDATE STATION..tbNt SET Small = Whole * 3 - Cash WHERE k LIKE 'p%'");
  QStringList written;
  for (int i = 0; i < kRows; ++i) written << QString::number(int(3.0 * (i + 1) - 0.25 * i));
  EXPECT_EQ(query(*conn, "SELECT Small FROM STATION..tbNt WHERE k LIKE 'p%' ORDER BY k"), written.join(QLatin1Char(';')));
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

// A number past what its column's kind holds is the server's arithmetic
// overflow, however it is written and whoever writes it, and nothing of the
// statement is kept; the largest and smallest each kind holds are kept as
// they are.
TEST(NumberColumns, PastTheirKindsRangeIsTheServersOverflow) {
  auto conn = enginetest::memoryConnection();
  const QString before = everyRow(*conn);
  struct Past {
    const char* column;
    const char* value;
    const char* type;  // as the server's message names it
  } const past[] = {
      {"M", "1e15", "money"},
      {"M", "922337203685478", "money"},
      {"M", "-922337203685478", "money"},
      {"M", "922337203685477.7", "money"},
      {"I", "2147483648", "int"},
      {"I", "-2147483649", "int"},
      {"G", "2147483648", "int"},
      {"S", "32768", "smallint"},
      {"S", "-32769", "smallint"},
      {"T", "256", "tinyint"},
      {"T", "-1", "tinyint"},
      {"L", "9223372036854775808", "bigint"},
      {"L", "-1e19", "bigint"},
      {"SM", "214748.3648", "smallmoney"},
      {"SM", "-214748.3649", "smallmoney"},
      {"N", "10000000000", "numeric"},
      {"N", "9999999999.999", "numeric"},
      {"D", "1000", "numeric"},
      {"D", "-1000", "numeric"},
  };
  for (const Past& p : past) {
    for (const Route& r : kRoutes) {
      SCOPED_TRACE(std::string(p.value) + " into " + p.column + ", " + r.name);
      const auto [sql, values] = r.send(p.column, p.value, boundNumber(p.value));
      EXPECT_EQ(refusal(*conn, sql, values),
                QStringLiteral("arithmetic: Arithmetic overflow error converting expression to data type %1.")
                    .arg(QLatin1String(p.type)));
      EXPECT_EQ(everyRow(*conn), before);
    }
  }
  // A record set's row written back.
  for (const char* value : {"1000000000000000", "abc"}) {
    SCOPED_TRACE(std::string(value) + " into M, a record set's Update");
    ado::Recordset rs;
    rs.Open("SELECT ID, M FROM STATION..tbNumbers", conn, ado::adOpenStatic, ado::adLockOptimistic);
    rs.Fields("M") = QString::fromLatin1(value);
    try {
      rs.Update();
      ADD_FAILURE() << "taken";
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), value[0] == 'a' ? ado::ErrorKind::Conversion : ado::ErrorKind::Arithmetic)
          << e.message().toStdString();
    }
    EXPECT_EQ(everyRow(*conn), before);
  }
  // The ends of each range, kept exactly.
  struct Kept {
    const char* column;
    const char* value;
    const char* reads;
  } const kept[] = {
      {"M", "922337203685477", "922337203685477"},
      {"M", "-922337203685477", "-922337203685477"},
      {"I", "2147483647", "2147483647"},
      {"I", "-2147483648", "-2147483648"},
      {"S", "-32768", "-32768"},
      {"T", "0", "0"},
      {"L", "9223372036854775807", "9223372036854775807"},
      {"SM", "-214748.3648", "-214748.3648"},
      {"N", "9999999999.99", "9999999999.99"},
      {"D", "-999.99", "-999.99"},
      {"F", "1.5e308", "1.5e+308"},
  };
  for (const Kept& k : kept) {
    for (const Route& r : kRoutes) {
      if (r.inserts()) continue;
      SCOPED_TRACE(std::string(k.value) + " into " + k.column + ", " + r.name);
      const auto [sql, values] = r.send(k.column, k.value, boundNumber(k.value));
      EXPECT_EQ(refusal(*conn, sql, values), "taken");
      EXPECT_EQ(query(*conn, QStringLiteral("SELECT %1 FROM STATION..%2").arg(k.column, tableOf(k.column))), k.reads);
    }
  }
}

// Two ints make an int on the server, and one past its range is the same
// overflow; a number written past an int is a numeric, and a bigint stays one.
TEST(NumberColumns, ArithmeticOfIntsStaysAnInt) {
  auto conn = enginetest::memoryConnection();
  const QString overflow = "arithmetic: Arithmetic overflow error converting expression to data type int.";
  struct Case {
    const char* sql;
    QString answer;
  } const cases[] = {
      {"SELECT 2147483647 + 1", overflow},
      {"SELECT -2147483647 - 2", overflow},
      {"SELECT 46341 * 46341", overflow},
      {"SELECT I * 1000000000 FROM STATION..tbNumbers", overflow},
      {"SELECT 1 + I + 2147483647 FROM STATION..tbNumbers", overflow},
      {"SELECT S * S * T FROM STATION..tbRanges", overflow},
      {"SELECT -2147483647 - 1", "-2147483648"},
      {"SELECT 2147483648 + 1", "2147483649"},
      {"SELECT 2147483647 + 1.0", "2147483648"},
      {"SELECT L - 1 FROM STATION..tbRanges", "9223372036854775806"},
      {"SELECT CONVERT(bigint, 2147483647) + 1", "2147483648"},
      {"SELECT S * S FROM STATION..tbRanges", "1073676289"},
      {"SELECT G + I + 2147483636 FROM STATION..tbNumbers", "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString refused = refusal(*conn, c.sql);
    EXPECT_EQ(refused == "taken" ? query(*conn, c.sql) : refused, c.answer);
  }
  const QString before = everyRow(*conn);
  EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET G = G + 1, I = I + 2147483647"), overflow);
  EXPECT_EQ(everyRow(*conn), before);
}

// A text written into a number column is the number it names, converted as
// the server converts it to the column's kind (a blank is 0, but no
// numeric); a text that names none is the server's conversion error, and
// nothing of the statement is kept.
TEST(NumberColumns, TextIsTheNumberItNamesOrTheServersConversionError) {
  auto conn = enginetest::memoryConnection();
  const auto notInt = [](const char* text, const char* type = "int") {
    return QStringLiteral("conversion: Conversion failed when converting the varchar value '%1' to data type %2.")
        .arg(QLatin1String(text), QLatin1String(type));
  };
  struct Case {
    const char* column;
    const char* text;
    QString result;  // as it reads back, or the refusal
  };
  std::vector<Case> cases;
  for (const char* text : {"abc", "12abc", "1 2", "-0x1p1025"}) {
    cases.push_back(
        {"M", text, "conversion: Cannot convert a char value to money. The char value has incorrect syntax."});
    cases.push_back({"F", text, "conversion: Error converting data type varchar to float."});
    cases.push_back({"R", text, "conversion: Error converting data type varchar to float."});
    cases.push_back({"N", text, "conversion: Error converting data type varchar to numeric."});
    cases.push_back({"I", text, notInt(text)});
    cases.push_back({"T", text, notInt(text, "tinyint")});
    cases.push_back({"B", text, notInt(text, "bit")});
  }
  for (const char* column : {"M", "F", "N", "SM", "D"}) cases.push_back({column, " 12.50 ", "12.5"});
  cases.push_back({"M", " 1250.50 ", "1250.5"});
  cases.push_back({"M", "1,250.50", "1250.5"});
  cases.push_back({"I", " 1250 ", "1250"});
  cases.push_back({"L", "-12", "-12"});
  cases.push_back({"I", " 1250.50 ", notInt(" 1250.50 ")});
  cases.push_back(
      {"I", "3000000000", "conversion: The conversion of the varchar value '3000000000' overflowed an int column."});
  cases.push_back({"M", "100000000000000000000",
                   "arithmetic: Arithmetic overflow error converting expression to data type money."});
  // Money and numerics take digits only.
  cases.push_back(
      {"M", "1e20", "conversion: Cannot convert a char value to money. The char value has incorrect syntax."});
  for (const char* column : {"I", "F", "M", "T"}) cases.push_back({column, "", "0"});
  cases.push_back({"N", "", "conversion: Error converting data type varchar to numeric."});
  cases.push_back({"D", " ", "conversion: Error converting data type varchar to numeric."});
  for (const Case& c : cases) {
    const QString column = QString::fromLatin1(c.column);
    for (const Route& r : kRoutes) {
      SCOPED_TRACE("'" + std::string(c.text) + "' into " + c.column + ", " + r.name);
      const auto [sql, values] = r.send(column, ado::Quote(QString::fromLatin1(c.text)), QString::fromLatin1(c.text));
      const QString before = everyRow(*conn);
      const QString refused = refusal(*conn, sql, values);
      if (c.result.contains(':')) {
        EXPECT_EQ(refused, c.result);
        EXPECT_EQ(everyRow(*conn), before);
        continue;
      }
      EXPECT_EQ(refused, "taken");
      // Stored as a number, not as the text.
      const QString read = QStringLiteral("SELECT %1, typeof(%1) FROM STATION..%2 WHERE ID = %3")
                               .arg(column, tableOf(column), r.inserts() ? "9" : "1");
      const QString row = query(*conn, read);
      EXPECT_EQ(row.section('|', 0, 0), c.result);
      EXPECT_NE(row.section('|', 1, 1), "text");
      conn->Execute(QStringLiteral("DELETE FROM STATION..%1 WHERE ID = 9").arg(tableOf(column)));
    }
  }
}

// Text in arithmetic with a number is converted to that number's kind, as
// the server converts it: a text holding a date is no number of any kind,
// and the error names the kind.
TEST(NumberColumns, TextInArithmeticIsConvertedToTheNumbersKind) {
  auto conn = enginetest::memoryConnection();
  struct Case {
    const char* sql;
    const char* answer;
  } const cases[] = {
      {"SELECT '2014-05-13' + 1",
       "conversion: Conversion failed when converting the varchar value '2014-05-13' to "
       "data type int."},
      {"SELECT '2014-05-13' - 1",
       "conversion: Conversion failed when converting the varchar value '2014-05-13' to "
       "data type int."},
      {"SELECT 1 + '05/13/2014'",
       "conversion: Conversion failed when converting the varchar value '05/13/2014' to "
       "data type int."},
      {"SELECT '' + 1.5", "conversion: Error converting data type varchar to numeric."},
      {"SELECT 'abc' * 2.5", "conversion: Error converting data type varchar to numeric."},
      {"SELECT 'abc' + F FROM STATION..tbNumbers", "conversion: Error converting data type varchar to float."},
      {"SELECT 2e0 - 'abc'", "conversion: Error converting data type varchar to float."},
      {"SELECT M - 'abc' FROM STATION..tbNumbers",
       "conversion: Cannot convert a char value to money. The char value has incorrect syntax."},
      {"SELECT 'abc' + I FROM STATION..tbNumbers",
       "conversion: Conversion failed when converting the varchar value 'abc' to data type int."},
      {"SELECT '2.5' + 1", "conversion: Conversion failed when converting the varchar value '2.5' to data type int."},
      // Texts that are numbers of the kind.
      {"SELECT '2.5' + 1.0", "3.5"},
      {"SELECT ' 7 ' + 1", "8"},
      {"SELECT '' + 1", "1"},
      {"SELECT '1,250.50' + M FROM STATION..tbNumbers", "1253.75"},
      {"SELECT '1e3' * F FROM STATION..tbNumbers", "1500"},
      // A date-time adds days.
      {"SELECT CONVERT(datetime, '2014-05-13') + 1", "2014-05-14 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString refused = refusal(*conn, c.sql);
    EXPECT_EQ(refused == "taken" ? query(*conn, c.sql) : refused, c.answer);
  }
}

// The checks follow the schema as it stands: a column added, a table made
// again under a name that was dropped or renamed away, a table made by a
// later statement, and each column is checked as what it is now.
TEST(NumberColumns, ChecksFollowTheSchema) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto conn = enginetest::folderConnection(dir.path());
  const QString intPast = "arithmetic: Arithmetic overflow error converting expression to data type int.";
  const QString tinyPast = "arithmetic: Arithmetic overflow error converting expression to data type tinyint.";
  const QString moneyPast = "arithmetic: Arithmetic overflow error converting expression to data type money.";
  // A column added, then after the program starts again.
  conn->Execute("ALTER TABLE STATION..tbNumbers ADD Extra INT");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start ? "started again" : "as added");
    EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET Extra = 2147483648"), intPast);
    EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET Extra = ?", {QStringLiteral("abc")}),
              "conversion: Conversion failed when converting the varchar value 'abc' to data type int.");
    EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET Extra = ' 12 '"), "taken");
    EXPECT_EQ(query(*conn, "SELECT Extra, typeof(Extra) FROM STATION..tbNumbers"), "12|integer");
    conn.reset();
    conn = enginetest::folderConnection(dir.path());
  }
  // A table made, dropped and made again with other kinds; one renamed and made again.
  conn->Execute("CREATE TABLE STATION..tbAgain (ID INTEGER PRIMARY KEY, V TINYINT)");
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbAgain VALUES (1, 300)"), tinyPast);
  conn->Execute("DROP TABLE STATION..tbAgain");
  conn->Execute("CREATE TABLE STATION..tbAgain (ID INTEGER PRIMARY KEY, V MONEY)");
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbAgain VALUES (1, 300)"), "taken");
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbAgain VALUES (2, 1e15)"), moneyPast);
  conn->Execute("ALTER TABLE STATION..tbAgain RENAME TO tbMoved");
  conn->Execute("CREATE TABLE STATION..tbAgain (ID INTEGER PRIMARY KEY, V TINYINT)");
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbAgain SELECT * FROM STATION..tbMoved"), tinyPast);
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbMoved (ID, V) VALUES (2, 1e15)"), moneyPast);
  EXPECT_EQ(query(*conn, "SELECT count(*) FROM STATION..tbAgain"), "0");
  // A default is a value written into its column.
  EXPECT_EQ(refusal(*conn, "CREATE TABLE STATION..tbDefaults (ID INTEGER PRIMARY KEY, V MONEY DEFAULT 1e20)"),
            moneyPast);
  EXPECT_EQ(refusal(*conn, "CREATE TABLE STATION..tbDefaults (ID INTEGER PRIMARY KEY, V MONEY DEFAULT (1e308 * 10))"),
            "taken");
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbDefaults (ID) VALUES (1)"),
            "arithmetic: Arithmetic overflow error converting expression to data type float.");
  EXPECT_EQ(refusal(*conn, "ALTER TABLE STATION..tbAgain ADD W INT DEFAULT 3000000000"), intPast);
  EXPECT_EQ(refusal(*conn, "ALTER TABLE STATION..tbAgain ADD W SMALLINT DEFAULT '12'"), "taken");
  conn->Execute("INSERT INTO STATION..tbAgain (ID, V) VALUES (1, 2)");
  EXPECT_EQ(query(*conn, "SELECT W, typeof(W) FROM STATION..tbAgain"), "12|integer");
  // A later build that adds a number column to the station, while no program has it open.
  conn.reset();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(engine::DataFile(dir.path())).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE \"STATION.tbX\" ADD COLUMN Later SMALLINT", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  conn = enginetest::folderConnection(dir.path());
  EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbX SET Later = 40000"),
            "arithmetic: Arithmetic overflow error converting expression to data type smallint.");
}

// Another program changes the schema while this one has the station open (a
// later build adds its columns when it opens the station; a table is made
// again): what this program writes next is checked by the columns as they
// stand now, whether its statement's text ran here before the change or not,
// on its own or as the first statement of a transaction.
TEST(NumberColumns, ChecksFollowAnotherProgramsSchemaChange) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto here = enginetest::folderConnection(dir.path());
  auto other = enginetest::folderConnection(dir.path());
  const QString tinyPast = "arithmetic: Arithmetic overflow error converting expression to data type tinyint.";
  const QString notMoney = "conversion: Cannot convert a char value to money. The char value has incorrect syntax.";
  // A statement on table %t, and what becomes of it.
  struct Write {
    const char* sql;
    QVariantList values;
    QString outcome;
  };
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "each write in a transaction of its own" : "each write on its own");
    const auto on = [&](const char* table, const char* sql) {
      return QString::fromLatin1(sql).replace("%t",
                                              QStringLiteral("STATION..%1%2").arg(table, inTransaction ? "2" : "1"));
    };
    const auto write = [&](const char* table, const Write& w, const QString& outcome) {
      SCOPED_TRACE(w.sql);
      if (inTransaction) here->BeginTrans();
      const QString written = refusal(*here, on(table, w.sql), w.values);
      if (inTransaction) {
        if (written == "taken")
          here->CommitTrans();
        else
          here->RollbackTrans();
      }
      EXPECT_EQ(written, outcome);
    };
    const auto change = [&](const char* table, std::initializer_list<const char*> statements) {
      for (const char* sql : statements) other->Execute(on(table, sql));
    };

    // Columns added to a table this program has written.
    change("tbAdded", {"CREATE TABLE %t (Code TEXT, Qty INT)"});
    write("tbAdded", {"INSERT INTO %t (Code, Qty) VALUES ('a', 1)"}, "taken");
    change("tbAdded", {"ALTER TABLE %t ADD t TINYINT", "ALTER TABLE %t ADD m MONEY"});
    for (const Write& w : std::vector<Write>{
             // First: the translation reads another table's columns, and with them the schema as it is now.
             {"UPDATE %t SET t = (SELECT MAX(Category) FROM STATION..tbRemarks) + 289", {}, tinyPast},
             {"UPDATE %t SET t = 300", {}, tinyPast},
             {"UPDATE %t SET t = ?", {300}, tinyPast},
             {"INSERT INTO %t (Code, t) VALUES ('b', 300)", {}, tinyPast},
             {"INSERT INTO %t (Code, t) SELECT 'b', 300", {}, tinyPast},
             {"UPDATE %t SET m = '1e999'", {}, notMoney},
             {"UPDATE %t SET m = ?", {QStringLiteral("1e999")}, notMoney},
             {"UPDATE %t SET t = 255, m = '12.50'", {}, "taken"},
         })
      write("tbAdded", w, w.outcome);
    EXPECT_EQ(query(*here, on("tbAdded", "SELECT Code, Qty, t, m FROM %t")), "a|1|255|12.5");

    // A table dropped and made again, narrower or wider: the texts this
    // program ran before stand for other columns now.
    const Write again[] = {
        {"INSERT INTO %t (Code, V) VALUES (?, ?)", {QStringLiteral("a"), 300}},
        {"UPDATE %t SET V = 300"},
        {"UPDATE %t SET V = V + 100"},
    };
    change("tbNarrower", {"CREATE TABLE %t (Code TEXT, V INT)"});
    for (const Write& w : again) write("tbNarrower", w, "taken");
    change("tbNarrower",
           {"DROP TABLE %t", "CREATE TABLE %t (Code TEXT, V TINYINT)", "INSERT INTO %t (Code, V) VALUES ('b', 200)"});
    for (const Write& w : again) write("tbNarrower", w, tinyPast);
    write("tbNarrower", {"INSERT INTO %t (Code, V) VALUES ('c', 300)"}, tinyPast);
    EXPECT_EQ(query(*here, on("tbNarrower", "SELECT Code, V FROM %t")), "b|200");

    change("tbWider", {"CREATE TABLE %t (Code TEXT, V TINYINT)", "INSERT INTO %t (Code, V) VALUES ('b', 200)"});
    for (const Write& w : again) write("tbWider", w, tinyPast);
    change("tbWider", {"DROP TABLE %t", "CREATE TABLE %t (Code TEXT, V INT)"});
    for (const Write& w : again) write("tbWider", w, "taken");
    EXPECT_EQ(query(*here, on("tbWider", "SELECT Code, V FROM %t")), "a|400");
  }

  // A column this program added in a transaction it rolled back, and the
  // same column added by another program after it, of another kind.
  here->BeginTrans();
  here->Execute("ALTER TABLE STATION..tbAdded1 ADD w TINYINT");
  here->Execute("UPDATE STATION..tbAdded1 SET w = 200");
  here->RollbackTrans();
  other->Execute("ALTER TABLE STATION..tbAdded1 ADD w MONEY");
  EXPECT_EQ(refusal(*here, "UPDATE STATION..tbAdded1 SET w = 300"), "taken");
  EXPECT_EQ(refusal(*here, "UPDATE STATION..tbAdded1 SET w = 1e15"),
            "arithmetic: Arithmetic overflow error converting expression to data type money.");
}

// Another program adds a column to a table whose columns this one holds, and
// the next statement writes it, translated from the columns held alone:
// SQLite, finding no such column in the schema it holds, reads the schema
// again as it prepares the text. The statement is translated again on the
// columns as they stand before it runs, so the column's check holds (a
// TINYINT never holds 300), on its own or in a transaction.
TEST(NumberColumns, AColumnAnotherProgramAddedIsCheckedByTheFirstStatementWritingIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto here = enginetest::folderConnection(dir.path());
  auto other = enginetest::folderConnection(dir.path());
  const QString tinyPast = "arithmetic: Arithmetic overflow error converting expression to data type tinyint.";
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
    const QString table = inTransaction ? "STATION..tbHeld2" : "STATION..tbHeld1";
    other->Execute("CREATE TABLE " + table + " (Code TEXT, Qty INT)");
    EXPECT_EQ(refusal(*here, "INSERT INTO " + table + " (Code, Qty) VALUES ('a', 1)"), "taken");
    // Every table's columns held.
    here->Execute("SELECT count(*) FROM STATION..tbRRStay WHERE EntryDateTime > '05/13/2014'");
    other->Execute("ALTER TABLE " + table + " ADD t TINYINT");
    if (inTransaction) here->BeginTrans();
    EXPECT_EQ(refusal(*here, "UPDATE " + table + " SET t = 300"), tinyPast);
    EXPECT_EQ(refusal(*here, "UPDATE " + table + " SET t = 255"), "taken");
    if (inTransaction) here->CommitTrans();
    EXPECT_EQ(query(*here, "SELECT Code, Qty, t FROM " + table), "a|1|255");
  }
}

// The tables and views whose columns a connection reads from SQLite
// (pragma_table_xinfo) while `run` runs, by their names in lower case,
// sorted; a name read twice is there twice.
QStringList columnReads(ado::Connection& conn, const std::function<void()>& run) {
  sqlite3* db = static_cast<engine::EmbeddedBackend*>(conn.backend())->session().handle();
  QStringList reads;
  sqlite3_trace_v2(
      db, SQLITE_TRACE_STMT,
      [](unsigned, void* out, void* statement, void* text) {
        if (!QByteArrayView(static_cast<const char*>(text)).contains("pragma_table_xinfo")) return 0;
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static const QRegularExpression read(QStringLiteral("pragma_table_xinfo\\('([^']*)', 'main'\\)"));
        const QRegularExpressionMatch m = read.match(QString::fromUtf8(expanded));
        static_cast<QStringList*>(out)->append(m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("?"));
        sqlite3_free(expanded);
        return 0;
      },
      &reads);
  run();
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  reads.sort();
  return reads;
}

// After another program changed the schema, this one reads again the
// columns of what the change made, dropped or altered, and of the views over
// it, and keeps the columns of every other table: a station of a hundred
// tables and more is not read whole again for one column added to one. What
// it writes next is checked by the columns as they stand.
TEST(NumberColumns, AnotherProgramsSchemaChangeHasOnlyWhatItChangedReadAgain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto here = enginetest::folderConnection(dir.path());
  auto other = enginetest::folderConnection(dir.path());
  // What this program does between the changes: writes into two tables,
  // reads a view, and compares a date with a column, which asks what every
  // table's and view's columns are.
  const auto work = [&here] {
    here->Execute("UPDATE STATION..tbNumbers SET M = 2 WHERE ID = 1");
    here->Execute("UPDATE STATION..tbRanges SET S = 1 WHERE ID = 1");
    here->Execute("SELECT Description, Code FROM STATION..LaboratoryExams");
    here->Execute("SELECT count(*) FROM STATION..tbRRStay WHERE EntryDateTime > '05/13/2014'");
  };
  work();
  EXPECT_EQ(columnReads(*here, work), QStringList{}) << "nothing changed";
  struct Change {
    const char* name;
    QStringList statements;  // run by the other program
    QStringList readAgain;   // by this one, in lower case
    const char* check;       // what this one writes next, and its refusal
    const char* refusal;
  };
  const Change changes[] = {
      {"a column added",
       {"ALTER TABLE STATION..tbRanges ADD Extra MONEY"},
       {"station.tbranges"},
       "UPDATE STATION..tbRanges SET Extra = '1e3'",
       "conversion: Cannot convert a char value to money. The char value has incorrect syntax."},
      {"an index made", {"CREATE INDEX ixNumbersM ON STATION..tbNumbers (M)"}, {}, nullptr, nullptr},
      {"a table made",
       {"CREATE TABLE STATION..tbMade (ID INTEGER PRIMARY KEY, V TINYINT)"},
       {"station.tbmade"},
       "INSERT INTO STATION..tbMade (ID, V) VALUES (1, 300)",
       "arithmetic: Arithmetic overflow error converting expression to data type tinyint."},
      {"a table made again",
       {"DROP TABLE STATION..tbTwins", "CREATE TABLE STATION..tbTwins (Code TEXT, Qty TINYINT)"},
       {"station.tbtwins"},
       "INSERT INTO STATION..tbTwins (Code, Qty) VALUES ('T', 300)",
       "arithmetic: Arithmetic overflow error converting expression to data type tinyint."},
      {"a table renamed",
       {"ALTER TABLE STATION..tbMade RENAME TO tbRenamed"},
       {"station.tbrenamed"},
       "INSERT INTO STATION..tbRenamed (ID, V) VALUES (2, 300)",
       "arithmetic: Arithmetic overflow error converting expression to data type tinyint."},
      {"a table a view reads altered",
       {"ALTER TABLE BUILD_FILE..tbCoLabExam ADD Price MONEY"},
       {"build_file.tbcolabexam", "rrs_view_station_laboratoryexams"},
       "UPDATE BUILD_FILE..tbCoLabExam SET Price = '1e3'",
       "conversion: Cannot convert a char value to money. The char value has incorrect syntax."},
      {"a table dropped", {"DROP TABLE STATION..tbRenamed"}, {}, nullptr, nullptr},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    for (const QString& sql : c.statements) other->Execute(sql);
    EXPECT_EQ(columnReads(*here, work), c.readAgain);
    if (c.check) EXPECT_EQ(refusal(*here, QString::fromLatin1(c.check)), QString::fromLatin1(c.refusal));
  }
  EXPECT_NE(refusal(*here, "SELECT * FROM STATION..tbRenamed"), "taken");
}

// A view is made from the kinds of the columns it reads (x + y adds two ints
// and joins two texts). When another program makes its table again with
// other kinds, the view is made again with the table, as are the views over
// it, so they answer as the table and a view of the columns alone answer:
// in the program that made the change, in this one, and in this one also
// after it first met the change in a transaction it rolled back (which took
// back what the transaction made again).
TEST(NumberColumns, AViewIsMadeAgainWithATableAnotherProgramMadeAgain) {
  engine::Registry registry;
  registry.addSchema("STATION", "CREATE TABLE tbV (x INT, y INT)");
  registry.addView("STATION", "vwS", "SELECT x + y AS s FROM STATION..tbV");
  registry.addView("STATION", "vwTwice", "SELECT s + s AS ss FROM STATION..vwS");
  registry.addView("STATION", "vwPlain", "SELECT x, y FROM STATION..tbV");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  engine::EnsureDataFolder(dir.path(), &registry);
  const auto open = [&] {
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry;
    return std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
  };
  const auto here = open();
  const auto other = open();
  // The views over the table, the table itself, and the view of its columns alone.
  const auto answers = [](ado::Connection& conn) {
    return query(conn, "SELECT s FROM STATION..vwS") + " " + query(conn, "SELECT ss FROM STATION..vwTwice") + " " +
           query(conn, "SELECT x + y FROM STATION..tbV") + " " + query(conn, "SELECT x + y FROM STATION..vwPlain");
  };
  const auto makeAgain = [&](const char* kind, const char* values) {
    other->Execute("DROP TABLE STATION..tbV");
    other->Execute(QStringLiteral("CREATE TABLE STATION..tbV (x %1, y %1)").arg(QLatin1String(kind)));
    other->Execute(QStringLiteral("INSERT INTO STATION..tbV (x, y) VALUES %1").arg(QLatin1String(values)));
  };
  other->Execute("INSERT INTO STATION..tbV (x, y) VALUES (1, 2)");
  EXPECT_EQ(answers(*here), "3 6 3 3");
  makeAgain("VARCHAR(10)", "('1', '2')");
  EXPECT_EQ(answers(*other), "12 1212 12 12");
  here->BeginTrans();
  EXPECT_EQ(answers(*here), "12 1212 12 12");
  here->RollbackTrans();
  EXPECT_EQ(answers(*here), "12 1212 12 12");
  EXPECT_EQ(query(*here, "SELECT count(*) FROM STATION..vwS WHERE s = '12'"), "1");

  makeAgain("INT", "(1, 2)");
  EXPECT_EQ(answers(*here), "3 6 3 3");
  EXPECT_EQ(answers(*other), "3 6 3 3");
}

// A computed column computes with the server's checked arithmetic and holds
// only what its kind holds: a row whose computed value would hold more is
// not written (PERSISTED or not), and a column added to rows that stand
// fails as it is read. What the server's dialect has no words for is
// refused by name.
TEST(NumberColumns, ComputedColumnsHoldWhatTheirKindHolds) {
  auto conn = enginetest::memoryConnection();
  conn->Execute(
      "CREATE TABLE STATION..tbComputed (ID INTEGER PRIMARY KEY, A FLOAT, B AS (A * 10), Q INT, R AS (Q * 1000), "
      "C MONEY, D AS (C * 1000) PERSISTED)");
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbComputed (ID, A, Q, C) VALUES (1, 1.5, 7, 2.5)"), "taken");
  EXPECT_EQ(query(*conn, "SELECT B, R, D FROM STATION..tbComputed"), "15|7000|2500");
  const QString before = query(*conn, "SELECT * FROM STATION..tbComputed");
  const struct {
    const char* sql;
    const char* type;
  } past[] = {
      {"INSERT INTO STATION..tbComputed (ID, C) VALUES (2, 922337203685477)", "money"},
      {"UPDATE STATION..tbComputed SET C = 922337203685477", "money"},
      {"UPDATE STATION..tbComputed SET A = 1e308", "float"},
      {"INSERT INTO STATION..tbComputed (ID, A) VALUES (2, -1e308)", "float"},
      {"UPDATE STATION..tbComputed SET Q = 3000000", "int"},
  };
  for (const auto& p : past) {
    SCOPED_TRACE(p.sql);
    EXPECT_EQ(
        refusal(*conn, p.sql),
        QStringLiteral("arithmetic: Arithmetic overflow error converting expression to data type %1.").arg(p.type));
    EXPECT_EQ(query(*conn, "SELECT * FROM STATION..tbComputed"), before);
  }
  // Added to a row that stands: its value is the server's error as it is read.
  conn->Execute("ALTER TABLE STATION..tbComputed ADD E AS (A * 1e308 * 10)");
  EXPECT_EQ(refusal(*conn, "SELECT E FROM STATION..tbComputed"),
            "arithmetic: Arithmetic overflow error converting expression to data type float.");
  EXPECT_EQ(query(*conn, "SELECT ID, D FROM STATION..tbComputed"), "1|2500");
  // What the server has no words for.
  const struct {
    const char* sql;
    const char* says;
  } refused[] = {
      {"CREATE TABLE STATION..tbCopy AS SELECT 1e308 * 10 AS V", "CREATE TABLE ... AS SELECT is not supported"},
      {"CREATE TABLE STATION..tbCopy (A FLOAT, B FLOAT GENERATED ALWAYS AS (A * 10) STORED)", "'GENERATED'"},
      {"CREATE TABLE STATION..tbCopy (A FLOAT, B AS (A * 10) STORED)", "'STORED'"},
      {"CREATE TEMP TABLE tbCopy (V FLOAT)", "temporary tables"},
      {"CREATE VIEW STATION..vCopy AS SELECT 1e308 * 10 AS V", "CREATE VIEW statements are not supported"},
      {"REPLACE INTO STATION..tbComputed (ID, A) VALUES (1, 'inf')", "REPLACE statements are not supported"},
      // A type's length is a number, never text passed on as SQL.
      {"CREATE TABLE STATION..tbCopy (A NUMERIC('1), B FLOAT DEFAULT (1e308 * 10'))", "a length expected"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.sql);
    const QString refusedWith = refusal(*conn, r.sql);
    EXPECT_TRUE(refusedWith.startsWith("syntax: ")) << refusedWith.toStdString();
    EXPECT_TRUE(refusedWith.contains(r.says)) << refusedWith.toStdString();
  }
  EXPECT_EQ(refusal(*conn, "SELECT count(*) FROM STATION..tbCopy"), "syntax: no such table: STATION.tbCopy");
}

// No statement removes what the engine keeps: its triggers are neither
// dropped nor joined by one of a statement's (NotPermitted, as a PRAGMA is);
// TOTAL is checked as SUM is; a blob is no number.
TEST(NumberColumns, NoStatementRemovesTheChecks) {
  auto conn = enginetest::memoryConnection();
  const QString trigger = enginetest::engineQuery(
      *conn,
      "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'STATION.tbX' COLLATE NOCASE LIMIT 1");
  ASSERT_FALSE(trigger.isEmpty());
  const struct {
    QString sql;
    const char* named;
  } refused[] = {
      {"DROP TRIGGER \"" + trigger + "\"", "DROP TRIGGER"},
      {"drop trigger if exists [" + trigger + "]", "DROP TRIGGER"},
      {"CREATE TRIGGER tbX_inf AFTER INSERT ON STATION..tbNumbers BEGIN UPDATE STATION..tbNumbers SET F = 'inf'; END",
       "CREATE TRIGGER"},
      {"create temp trigger t AFTER INSERT ON tbNumbers BEGIN SELECT 1; END", "CREATE TRIGGER"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.sql.toStdString());
    const QString refusedWith = refusal(*conn, r.sql);
    EXPECT_TRUE(refusedWith.startsWith(QStringLiteral("not permitted: %1 is not permitted").arg(r.named)))
        << refusedWith.toStdString();
  }
  // The date-time trigger still keeps the stored form.
  conn->Execute("UPDATE STATION..tbX SET Stamp = '5/13/2014 10:30:00 AM' WHERE ID = 2");
  EXPECT_EQ(enginetest::engineQuery(*conn, "SELECT Stamp FROM \"STATION.tbX\" WHERE ID = 2"), "2014-05-13 10:30:00");
  EXPECT_EQ(refusal(*conn, "SELECT TOTAL(Big) FROM STATION..tbNumbers, STATION..tbTwins"),
            "arithmetic: Arithmetic overflow error converting expression to data type float.");
  EXPECT_EQ(query(*conn, "SELECT TOTAL(F) FROM STATION..tbNumbers"), "1.5");
  const QString before = everyRow(*conn);
  const QString blob =
      "conversion: Implicit conversion from data type varbinary to %1 is not allowed. Use the "
      "CONVERT function to run this query.";
  EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET F = ?", {QByteArray("\x01\x02")}), blob.arg("float"));
  EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbNumbers (ID, M) VALUES (2, ?)", {QByteArray("x")}),
            blob.arg("money"));
  EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbRanges SET S = randomblob(4)"), blob.arg("smallint"));
  EXPECT_EQ(everyRow(*conn), before);
}

// A station that an earlier build of the program opened holds the per-row
// triggers that build checked number columns with: they go when the program
// opens it (calling a function that is no more, they would fail every
// write), and what a statement writes is checked all the same.
TEST(NumberColumns, AStationOfAnEarlierBuildLosesItsNumberTriggersAndIsChecked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  engine::EnsureDataFolder(dir.path(), &enginetest::registry());
  const auto raw = [&](const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(engine::DataFile(dir.path())).constData(), &db), SQLITE_OK);
    QStringList rows;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(
                  db, sql,
                  [](void* out, int, char** values, char**) {
                    static_cast<QStringList*>(out)->append(QString::fromUtf8(values[0] ? values[0] : "NULL"));
                    return 0;
                  },
                  &rows, &error),
              SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return rows.join(';');
  };
  raw("CREATE TRIGGER \"rrs_num_STATION.tbNumbers_ins\" AFTER INSERT ON \"STATION.tbNumbers\" FOR EACH ROW "
      "BEGIN SELECT rrs_stored_numbers('55', NEW.M, NEW.F); END; "
      "CREATE TRIGGER \"rrs_num_STATION.tbNumbers_upd\" AFTER UPDATE OF M, F ON \"STATION.tbNumbers\" FOR EACH "
      "ROW BEGIN SELECT rrs_stored_numbers('55', NEW.M, NEW.F); END");
  {
    auto conn = enginetest::folderConnection(dir.path());
    const QString before = everyRow(*conn);
    EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET M = '1e999'"),
              "conversion: Cannot convert a char value to money. The char value has incorrect syntax.");
    EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbNumbers (ID, F) VALUES (2, 'inf')"),
              "conversion: Error converting data type varchar to float.");
    EXPECT_EQ(everyRow(*conn), before);
    EXPECT_EQ(refusal(*conn, "UPDATE STATION..tbNumbers SET M = 12.5, F = 2"), "taken");
    EXPECT_EQ(refusal(*conn, "INSERT INTO STATION..tbNumbers (ID, M) VALUES (2, 7)"), "taken");
  }
  EXPECT_EQ(raw("SELECT count(*) FROM sqlite_master WHERE name LIKE 'rrs_num%'"), "0");
  // The date-time triggers stand.
  EXPECT_NE(raw("SELECT count(*) FROM sqlite_master WHERE name LIKE 'rrs_dt%'"), "0");
}

// A value written into a number column is converted and checked by the kind
// of the column written, whatever its source and whichever route writes it,
// as the server converts it: an integer kind drops a fraction and then
// checks its range, money and numerics round to their scale (half away from
// zero), a bit is 1 for any number but 0, and a text is digits to money and
// numerics (no exponent). The range is decided on the number's digits: the
// edge is kept (as the nearest double within the range where a double holds
// fewer digits), one past it is the overflow, and nothing of a refused
// statement is kept. A number SQLite reads before it is written (from a
// derived or WITH table, a CASE) is a double, and the double's own value
// decides.
TEST(NumberColumns, EveryRouteConvertsAndChecksByTheColumnWritten) {
  auto conn = enginetest::memoryConnection();
  struct WriteRoute {
    const char* name;
    const char* sql;  // %1 the column, %2 the value ('?' where it is bound); none: a record set's row
    bool bound;
    const char* key;  // the row written
    // SQLite reads the value before it is written (a derived or WITH table,
    // a CASE): a number written in digits comes as a double.
    bool readBySqlite;
  };
  const WriteRoute routes[] = {
      {"INSERT ... VALUES", "INSERT INTO STATION..tbNt (k, %1) VALUES ('w', %2)", false, "w", false},
      {"INSERT ... VALUES, bound", "INSERT INTO STATION..tbNt (k, %1) VALUES ('w', %2)", true, "w", false},
      {"INSERT OR REPLACE", "INSERT OR REPLACE INTO STATION..tbNt (k, %1) VALUES ('r', %2)", false, "r", false},
      {"UPDATE", "UPDATE STATION..tbNt SET %1 = %2 WHERE k = 'r'", false, "r", false},
      {"UPDATE, bound", "UPDATE STATION..tbNt SET %1 = %2 WHERE k = 'r'", true, "r", false},
      {"UPDATE ... FROM a derived table", "UPDATE STATION..tbNt SET %1 = v.%1 FROM (SELECT %2 AS %1) v WHERE k = 'r'",
       false, "r", true},
      {"computed as the statement runs", "UPDATE STATION..tbNt SET %1 = CASE WHEN k = 'r' THEN %2 END WHERE k = 'r'",
       false, "r", true},
      {"INSERT ... SELECT", "INSERT INTO STATION..tbNt (k, %1) SELECT 'w', %2", false, "w", false},
      {"INSERT ... SELECT, bound", "INSERT INTO STATION..tbNt (k, %1) SELECT 'w', %2", true, "w", false},
      {"INSERT ... SELECT from a derived table",
       "INSERT INTO STATION..tbNt (k, %1) SELECT 'w', %1 FROM (SELECT %2 AS %1) x", false, "w", true},
      {"INSERT ... SELECT from a UNION",
       "INSERT INTO STATION..tbNt (k, %1) SELECT 'w', %1 FROM (SELECT %2 AS %1 UNION ALL SELECT NULL WHERE 1 = 0) x",
       false, "w", true},
      {"INSERT ... SELECT from a WITH table",
       "WITH w AS (SELECT %2 AS %1) INSERT INTO STATION..tbNt (k, %1) SELECT 'w', %1 FROM w", false, "w", true},
      {"INSERT ... SELECT from a WITH table named like a station table",
       "WITH tbNt AS (SELECT %2 AS %1) INSERT INTO STATION..tbNt (k, %1) SELECT 'w', %1 FROM tbNt", false, "w", true},
      {"a record set's row written", nullptr, true, "r", false},
      {"by a procedure", "STATION..sp_StoreNumber '%1', %2", true, "r", false},
  };
  const QString past = QStringLiteral("arithmetic: Arithmetic overflow error converting expression to data type %1.");
  const QString noMoney =
      QStringLiteral("conversion: Cannot convert a char value to money. The char value has incorrect syntax.");
  struct Case {
    const char* column;
    const char* value;  // as a statement writes it
    QVariant bound;     // as it is bound, set in a record set or handed to a procedure
    QString result;     // as it reads back, or the refusal
    QString asDouble;   // where SQLite reads it first, when that differs
  };
  const Case cases[] = {
      // Whatever the source, the column written decides.
      {"Tiny", "300", 300, past.arg("tinyint")},
      {"Whole", "3000000000", 3000000000LL, past.arg("int")},
      {"Big", "1e20", 1e20, past.arg("bigint")},
      {"Cash", "'1e999'", QStringLiteral("1e999"), noMoney},
      {"Whole", "'abc'", QStringLiteral("abc"),
       "conversion: Conversion failed when converting the varchar value 'abc' to data type int."},
      // Exact at the edges: one past is the overflow, the edge is kept.
      {"Cash", "922337203685477.5808", QStringLiteral("922337203685477.5808"), past.arg("money")},
      {"Cash", "-922337203685477.5809", QStringLiteral("-922337203685477.5809"), past.arg("money")},
      {"Cash", "922337203685477.5807", QStringLiteral("922337203685477.5807"), "922337203685477.5", past.arg("money")},
      {"Cash", "-922337203685477.5808", QStringLiteral("-922337203685477.5808"), "-922337203685477.5",
       past.arg("money")},
      {"Amount", "9999999999999999.99", QStringLiteral("9999999999999999.99"), "9999999999999998", past.arg("numeric")},
      {"Units", "999999999999999999", QStringLiteral("999999999999999999"), "999999999999999999"},
      {"Big", "-9223372036854775808.0", -0x1p63, "-9223372036854775808"},
      {"Fine", "1.005", QStringLiteral("1.005"), "1.01", "1"},
      // Converted as the server converts a number into the column's kind.
      {"Flag", "2", 2, "1"},
      {"Flag", "-1", -1, "1"},
      {"Flag", "0.5", 0.5, "1"},
      {"Tiny", "-0.5", -0.5, "0"},
      {"Tiny", "255.9", 255.9, "255"},
      {"Whole", "12.5", 12.5, "12"},
      {"Small", "-12.9", -12.9, "-12"},
      {"Big", "12.5", 12.5, "12"},
      {"Fine", "123.456", 123.456, "123.46"},
      {"Cash", "1.23456", 1.23456, "1.2346"},
      {"Petty", "-1.23455", QStringLiteral("-1.23455"), "-1.2346"},
      {"Cash", "'1e3'", QStringLiteral("1e3"), noMoney},
      {"Amount", "'1e3'", QStringLiteral("1e3"), "conversion: Error converting data type varchar to numeric."},
  };
  const auto attempt = [](const std::function<void()>& write) {
    try {
      write();
    } catch (const ado::Error& e) {
      const QString message = e.message().section(QStringLiteral(" in the statement: "), 0, 0);
      return (e.kind() == ado::ErrorKind::Arithmetic   ? QStringLiteral("arithmetic: ")
              : e.kind() == ado::ErrorKind::Conversion ? QStringLiteral("conversion: ")
                                                       : QStringLiteral("other: ")) +
             message;
    }
    return QStringLiteral("taken");
  };
  const auto everyRow = [&conn] { return query(*conn, "SELECT * FROM STATION..tbNt ORDER BY k"); };
  for (const Case& c : cases) {
    const QString column = QString::fromLatin1(c.column);
    for (const WriteRoute& r : routes) {
      SCOPED_TRACE(std::string(c.value) + " into " + c.column + ", " + r.name);
      conn->Execute("DELETE FROM STATION..tbNt");
      conn->Execute("INSERT INTO STATION..tbNt (k) VALUES ('r')");
      const QString before = everyRow();
      const QString refused = attempt([&] {
        if (!r.sql) {
          ado::Recordset rs;
          rs.Open("SELECT k, " + column + " FROM STATION..tbNt WHERE k = 'r'", conn, ado::adOpenStatic,
                  ado::adLockOptimistic);
          rs.Fields(column) = c.bound;
          rs.Update();
          return;
        }
        const QString sql =
            QString::fromLatin1(r.sql).arg(column, r.bound ? QStringLiteral("?") : QString::fromLatin1(c.value));
        conn->Execute(sql, r.bound ? QVariantList{c.bound} : QVariantList{});
      });
      const QString expected = r.readBySqlite && !c.asDouble.isEmpty() ? c.asDouble : c.result;
      if (expected.contains(QLatin1String(": "))) {
        EXPECT_EQ(refused, expected);
        EXPECT_EQ(everyRow(), before);
        continue;
      }
      EXPECT_EQ(refused, "taken");
      EXPECT_EQ(query(*conn, QStringLiteral("SELECT %1 + 0 FROM STATION..tbNt WHERE k = '%2'").arg(column, r.key)),
                expected);
    }
  }
  // A float takes what a number in a text may be.
  EXPECT_EQ(attempt([&] { conn->Execute("UPDATE STATION..tbNt SET Ratio = '1e3' WHERE k = 'r'"); }), "taken");
  EXPECT_EQ(query(*conn, "SELECT Ratio FROM STATION..tbNt WHERE k = 'r'"), "1000");
}

// A procedure's number value is converted to its parameter's kind as the
// server converts a value to a parameter, by the rules a number column of that
// kind converts a value written into it: a text the column refuses ('1e3' as
// money or a numeric, '1,000' as a float) is refused in the column's words,
// and what the column takes is the number the procedure reads, rounded to the
// kind's scale. Each case through the column (written and bound) and through
// the procedure (written and bound) comes out the same.
TEST(NumberColumns, AProcedureReadsANumberAsAColumnOfItsKindTakesIt) {
  auto conn = enginetest::memoryConnection();
  const QString noMoney = "conversion: Cannot convert a char value to money. The char value has incorrect syntax.";
  const QString noNumeric = "conversion: Error converting data type varchar to numeric.";
  const QString noFloat = "conversion: Error converting data type varchar to float.";
  const QString past = "arithmetic: Arithmetic overflow error converting expression to data type %1.";
  const auto noInt = [](const char* text) {
    return QStringLiteral("conversion: Conversion failed when converting the varchar value '%1' to data type int.")
        .arg(QLatin1String(text));
  };
  struct Case {
    const char* column;  // of tbNt
    const char* text;
    QString result;  // as it reads back, or the refusal
  };
  const Case cases[] = {
      // Money: digits, blanks around them, thousands separators and a currency sign; no exponent.
      {"Cash", "1e3", noMoney},
      {"Cash", " 12.5 ", "12.5"},
      {"Cash", "1,000", "1000"},
      {"Cash", "$5", "5"},
      {"Cash", "0x1A", noMoney},
      {"Cash", "inf", noMoney},
      {"Cash", "nan", noMoney},
      {"Cash", "", "0"},
      {"Cash", "1.23455", "1.2346"},
      // Money's edges, kept as the next double inside; one past them the overflow.
      {"Cash", "922337203685477.5807", "922337203685477.5"},
      {"Cash", "922337203685477.5808", past.arg("money")},
      {"Cash", "-922337203685477.5808", "-922337203685477.5"},
      {"Cash", "-922337203685477.5809", past.arg("money")},
      {"Petty", "214748.3647", "214748.3647"},
      {"Petty", "214748.3648", past.arg("smallmoney")},
      // A numeric rounds to its scale; its precision is its range.
      {"Fine", "1.005", "1.01"},
      {"Fine", "-123.456", "-123.46"},
      {"Fine", "999.994", "999.99"},
      {"Fine", "999.995", past.arg("numeric")},
      {"Fine", "1e3", noNumeric},
      {"Amount", "1,000", noNumeric},
      {"Amount", "$5", noNumeric},
      {"Amount", "", noNumeric},
      {"Units", "12.5", "13"},
      // A float takes an exponent, and nothing but a finite number.
      {"Ratio", "1e3", "1000"},
      {"Ratio", " 12.5 ", "12.5"},
      {"Ratio", "1,000", noFloat},
      {"Ratio", "$5", noFloat},
      {"Ratio", "0x1A", noFloat},
      {"Ratio", "inf", noFloat},
      {"Ratio", "nan", noFloat},
      {"Ratio", "1e999", noFloat},
      // The integer kinds take whole numbers only.
      {"Whole", " 12 ", "12"},
      {"Whole", "12.5", noInt("12.5")},
      {"Whole", "1e3", noInt("1e3")},
      {"Whole", "1,000", noInt("1,000")},
      {"Tiny", "256", "conversion: The conversion of the varchar value '256' overflowed an tinyint column."},
      {"Flag", "2", "1"},
  };
  struct Route {
    const char* name;
    std::function<QPair<QString, QVariantList>(const QString& column, const QString& text)> send;
  };
  const Route routes[] = {
      {"into the column, written",
       [](const QString& column, const QString& text) {
         return qMakePair(
             QStringLiteral("UPDATE STATION..tbNt SET %1 = %2 WHERE k = 'r'").arg(column, ado::Quote(text)),
             QVariantList{});
       }},
      {"into the column, bound",
       [](const QString& column, const QString& text) {
         return qMakePair(QStringLiteral("UPDATE STATION..tbNt SET %1 = ? WHERE k = 'r'").arg(column),
                          QVariantList{text});
       }},
      {"by the procedure, written",
       [](const QString& column, const QString& text) {
         return qMakePair(ado::ProcCall("STATION..sp_ReadNumber", {column, text}), QVariantList{});
       }},
      {"by the procedure, bound",
       [](const QString& column, const QString& text) {
         return qMakePair(QStringLiteral("STATION..sp_ReadNumber ?, ?"), QVariantList{column, text});
       }},
  };
  for (const Case& c : cases) {
    const QString column = QString::fromLatin1(c.column);
    for (const Route& r : routes) {
      SCOPED_TRACE("'" + std::string(c.text) + "' as " + c.column + ", " + r.name);
      conn->Execute("DELETE FROM STATION..tbNt");
      conn->Execute("INSERT INTO STATION..tbNt (k) VALUES ('r')");
      const auto [sql, values] = r.send(column, QString::fromLatin1(c.text));
      const QString refused = refusal(*conn, sql, values);
      if (c.result.contains(QLatin1String(": "))) {
        EXPECT_EQ(refused, c.result);
        EXPECT_EQ(query(*conn, QStringLiteral("SELECT %1 FROM STATION..tbNt").arg(column)), "NULL");
        continue;
      }
      EXPECT_EQ(refused, "taken");
      EXPECT_EQ(query(*conn, QStringLiteral("SELECT %1 + 0 FROM STATION..tbNt WHERE k = 'r'").arg(column)), c.result);
    }
  }
}

}  // namespace

/*
 * Runs ado-style statements and procedure calls over an ODBC driver manager. OdbcBackend::Connect
 * allocates the environment and connection handles, connects through the wide entry point, then
 * probes whether non-ASCII text survives, which decides whether later calls use the wide or the
 * narrow entry points. Each execute or callProcedure opens a Statement that frees its handle on
 * every way out, binds QVariant values through Bound buffers kept in a deque, and then collect
 * walks every result, building ResultSets cell by cell with readCell. Failures become ado::Error,
 * whose kind comes from the first non-warning SQLSTATE and whose message joins the driver's texts.
 * begin, commit and rollback switch autocommit and record it in Handles::manualCommit, which the
 * Handles destructor uses to roll back an open transaction before it disconnects.
 */
#include "platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QRegularExpression>
#include <algorithm>
#include <deque>
#include <limits>
#include <optional>

#include "platform/odbc/connection_string.h"

namespace odbc {

// QString's UTF-16 code units are handed to the wide entry points as they are.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use a 2-byte SQLWCHAR");

namespace {

using ado::Error;
using ado::ErrorKind;

// ADO's codes for the types the shared enum does not list.
constexpr auto adDBTime = static_cast<ado::DataTypeEnum>(134);
constexpr auto adVarBinary = static_cast<ado::DataTypeEnum>(204);

// Above this many characters a text is sent as long text; at or below it the
// declared size stays the same for every call, so a server can reuse its plan.
constexpr SQLULEN kShortTextChars = 4000;
// Room given to an output text parameter whose size is not declared; fill takes the larger of this
// and the input's length, so a 10-character input with size 0 gets 4000 characters plus a
// terminator.
constexpr long kDefaultOutputChars = 4000;
// The same default for binary output parameters, counted in bytes.
constexpr long kDefaultOutputBytes = 8000;

// How a value travels between QVariant and an ODBC buffer.
enum class Kind { Text, Int16, Int32, Int64, Double, Bit, Date, Time, Timestamp, Binary };

// Hands the QString's own UTF-16 buffer to the driver; the const_cast fits only text that the
// driver reads, and the string must outlive the call.
SQLWCHAR* wptr(const QString& s) { return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(s.utf16())); }

// `chars` counts UTF-16 code units, not bytes.
QString fromWide(const SQLWCHAR* p, qsizetype chars) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), chars);
}

// A name or message the driver manager widened for a narrow driver can come
// with its length counted in the narrow bytes; the terminator is what holds.
QString fromWideTerminated(const SQLWCHAR* p, qsizetype chars) {
  // Stops at the first NUL within the first `chars` units, or at `chars` if there is none; a
  // reported length of 20 with a NUL at 7 gives 7 characters.
  const qsizetype end = std::find(p, p + chars, SQLWCHAR(0)) - p;
  return fromWide(p, end);
}

// One diagnostic record: the five-character SQLSTATE and the driver's message.
struct Diag {
  QString state;
  QString text;
};

// Reads records 1 through 63 and stops at the first call that does not succeed, which includes
// SQL_NO_DATA after the last record; a null handle gives an empty list. `wide` picks the entry
// point that matches how the connection talks.
QVector<Diag> diagnostics(SQLSMALLINT type, SQLHANDLE handle, bool wide) {
  QVector<Diag> out;
  if (!handle) return out;
  for (SQLSMALLINT rec = 1; rec < 64; ++rec) {
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    Diag d;
    if (wide) {
      // Five SQLSTATE characters plus the terminator.
      SQLWCHAR state[6] = {};
      std::vector<SQLWCHAR> msg(1024);
      SQLRETURN rc = SQLGetDiagRecW(type, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
      // A cut message reports its full length in `len`; the buffer grows to len + 1 and the same
      // record is read again, so a length of 1500 against 1024 units of room becomes a buffer of
      // 1501.
      if (rc == SQL_SUCCESS_WITH_INFO && len >= SQLSMALLINT(msg.size())) {
        msg.resize(size_t(len) + 1);
        rc = SQLGetDiagRecW(type, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
      }
      if (!SQL_SUCCEEDED(rc)) break;
      d.state = fromWide(state, 5);
      // The length is clamped to the buffer minus its terminator in case the second read was cut
      // as well.
      d.text = fromWideTerminated(msg.data(), std::min<qsizetype>(len, qsizetype(msg.size()) - 1));
    } else {
      SQLCHAR state[6] = {};
      std::vector<SQLCHAR> msg(2048);
      SQLRETURN rc = SQLGetDiagRec(type, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
      if (rc == SQL_SUCCESS_WITH_INFO && len >= SQLSMALLINT(msg.size())) {
        msg.resize(size_t(len) + 1);
        rc = SQLGetDiagRec(type, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
      }
      if (!SQL_SUCCEEDED(rc)) break;
      // SQLSTATE is ASCII, so Latin-1 decodes it exactly; the narrow message is taken as UTF-8.
      d.state = QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
      d.text = QString::fromUtf8(reinterpret_cast<const char*>(msg.data()),
                                 std::min<qsizetype>(len, qsizetype(msg.size()) - 1));
    }
    out.append(d);
  }
  return out;
}

// What a caller can act on, from the SQLSTATE of the first real error.
ErrorKind kindOf(const QVector<Diag>& diags) {
  // Class 01 records are warnings and are skipped; the first other record alone decides, so
  // [01000, 23000] gives Constraint. Classes 08, 28 and IM are connection, authorization and
  // driver-manager failures.
  for (const Diag& d : diags) {
    const QString& s = d.state;
    if (s.startsWith(QLatin1String("01"))) continue;  // warnings ride along with errors
    if (s.startsWith(QLatin1String("08")) || s.startsWith(QLatin1String("28")) || s.startsWith(QLatin1String("IM")))
      return ErrorKind::Connection;
    if (s.startsWith(QLatin1String("23"))) return ErrorKind::Constraint;
    // 40001 is a serialization failure and HYT00 and HYT01 are timeouts: states where trying again
    // can succeed.
    if (s == QLatin1String("40001") || s == QLatin1String("HYT00") || s == QLatin1String("HYT01"))
      return ErrorKind::Busy;
    if (s.startsWith(QLatin1String("42")) || s == QLatin1String("37000")) return ErrorKind::Syntax;
    return ErrorKind::General;
  }
  // Reached only when every record was a warning, or there were none.
  return ErrorKind::General;
}

// Joins every non-empty message, warnings included, one per line; the call's name shows up only
// when the driver gave no text at all.
QString messageOf(const QVector<Diag>& diags, const char* call) {
  QStringList texts;
  for (const Diag& d : diags) {
    if (!d.text.isEmpty()) texts << d.text;
  }
  if (texts.isEmpty())
    return QStringLiteral("The ODBC call %1 failed and the driver gave no reason.").arg(QLatin1String(call));
  return texts.join(QLatin1Char('\n'));
}

// The procedure name is put into the call text unquoted, so it must match this pattern:
// "dbo.GetOrders" and "Sales..[Monthly Report]" pass, while anything holding ';', a quote or a
// bare space fails.
bool isIdentifierPath(const QString& name) {
  // Plain or bracketed parts joined by '.' or '..' (DB..proc); nothing else
  // may reach the call text.
  static const QRegularExpression re(
      QStringLiteral(R"(^(?:[A-Za-z_@#][\w@#$]*|\[[\w @#$-]+\])(?:\.{1,2}(?:[A-Za-z_@#][\w@#$]*|\[[\w @#$-]+\]))*$)"));
  return re.match(name).hasMatch();
}

// One parameter's buffer, bound for the length of one execution.
struct Bound {
  // Selects which of `v`, `text` and `bytes` holds the value, and so what data() and capacity()
  // return.
  Kind kind = Kind::Text;
  // The direction passed to SQLBindParameter; callProcedure changes it for output parameters.
  SQLSMALLINT io = SQL_PARAM_INPUT;
  SQLSMALLINT cType = SQL_C_WCHAR;
  SQLSMALLINT sqlType = SQL_WVARCHAR;
  // The declared column size sent to the driver, in characters for text and bytes for binary.
  SQLULEN columnSize = 0;
  SQLSMALLINT digits = 0;
  // On input, the value's length in bytes or SQL_NULL_DATA; after execution the driver writes an
  // output value's length here, which valueOf reads.
  SQLLEN ind = 0;
  // Storage for every fixed-size kind; data() points here for all kinds other than Text and
  // Binary.
  union {
    SQLSMALLINT i16;
    SQLINTEGER i32;
    SQLBIGINT i64;
    SQLDOUBLE f64;
    SQLCHAR bit;
    SQL_DATE_STRUCT date;
    SQL_TIME_STRUCT time;
    SQL_TIMESTAMP_STRUCT ts;
  } v{};
  std::vector<SQLWCHAR> text;  // with room for a terminator
  QByteArray bytes;

  // The pointer the driver keeps from SQLBindParameter until the statement ends, so a Bound must
  // not move or change kind after it is bound.
  SQLPOINTER data() {
    switch (kind) {
      case Kind::Text:
        return text.data();
      case Kind::Binary:
        return bytes.data();
      default:
        return &v;
    }
  }
  // Buffer length in bytes. For text it includes the terminator slot, so a room of 4000 characters
  // gives 4001 × 2 = 8002 bytes.
  SQLLEN capacity() const {
    switch (kind) {
      case Kind::Text:
        return SQLLEN(text.size() * sizeof(SQLWCHAR));
      case Kind::Binary:
        return SQLLEN(bytes.size());
      case Kind::Int16:
        return sizeof(SQLSMALLINT);
      case Kind::Int32:
        return sizeof(SQLINTEGER);
      case Kind::Int64:
        return sizeof(SQLBIGINT);
      case Kind::Double:
        return sizeof(SQLDOUBLE);
      case Kind::Bit:
        return sizeof(SQLCHAR);
      case Kind::Date:
        return sizeof(SQL_DATE_STRUCT);
      case Kind::Time:
        return sizeof(SQL_TIME_STRUCT);
      case Kind::Timestamp:
        return sizeof(SQL_TIMESTAMP_STRUCT);
    }
    return 0;
  }
};

// Chooses how an untyped value travels. UInt goes to Int64 because its range exceeds a 32-bit
// signed integer; any type not listed, QString included, is sent as text through toString.
Kind kindOfVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return Kind::Bit;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return Kind::Int32;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return Kind::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
      return Kind::Double;
    case QMetaType::QDateTime:
      return Kind::Timestamp;
    case QMetaType::QDate:
      return Kind::Date;
    case QMetaType::QTime:
      return Kind::Time;
    case QMetaType::QByteArray:
      return Kind::Binary;
    default:
      return Kind::Text;
  }
}

// The declared ADO type wins. adEmpty, or any type not listed, falls to the direction and then to
// the value's own type.
Kind kindOfParameter(const ado::Parameter& p) {
  switch (p.Type) {
    case ado::adSmallInt:
      return Kind::Int16;
    case ado::adInteger:
      return Kind::Int32;
    case ado::adBigInt:
      return Kind::Int64;
    case ado::adDouble:
    case ado::adCurrency:
    case ado::adNumeric:
      return Kind::Double;
    case ado::adBoolean:
      return Kind::Bit;
    case ado::adDate:
    case ado::adDBTimeStamp:
      return Kind::Timestamp;
    case ado::adChar:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar:
      return Kind::Text;
    case ado::adEmpty:
      break;
  }
  // A return value without a declared type is bound as a 32-bit integer.
  if (p.Direction == ado::adParamReturnValue) return Kind::Int32;
  return kindOfVariant(p.Value);
}

// Reports a value that cannot be converted, naming the parameter by its name or its position.
[[noreturn]] void badValue(const QString& name, const QVariant& value, const char* what) {
  throw Error(ErrorKind::General, QStringLiteral("The value '%1' given for parameter %2 is not %3.")
                                      .arg(value.toString(), name, QLatin1String(what)));
}

// Fills `b` for `value` as `kind`. `outputSize` is the declared size of an
// output parameter (0: none given); input-only parameters pass -1.
void fill(Bound& b, Kind kind, const QVariant& value, long outputSize, const QString& name) {
  b.kind = kind;
  // Input-only parameters pass -1, so any value of 0 or more marks an output and gets room for
  // what comes back.
  const bool output = outputSize >= 0;
  // An invalid and a null QVariant both bind as SQL NULL; `null` is applied to the indicator at
  // the end.
  bool null = value.isNull() || !value.isValid();
  bool ok = true;
  switch (kind) {
    case Kind::Text: {
      const QString s = null ? QString() : value.toString();
      const SQLULEN chars = SQLULEN(s.size());
      SQLULEN room = chars;
      // Output buffers get at least the declared size or the default: "abc" with size 0 gets 4000
      // characters; an 80-character input with size 50 keeps 80.
      if (output) room = std::max<SQLULEN>(chars, outputSize > 0 ? SQLULEN(outputSize) : kDefaultOutputChars);
      b.text.assign(s.utf16(), s.utf16() + s.size());
      // One extra zero unit leaves room for a terminator; `ind` carries the real length.
      b.text.resize(room + 1, 0);
      b.cType = SQL_C_WCHAR;
      // Texts up to 4000 characters are declared as WVARCHAR(4000) whatever their length, so "a"
      // and a 3000-character text declare the same size; longer rooms go as WLONGVARCHAR sized to
      // the room.
      b.sqlType = room > kShortTextChars ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      b.columnSize = room > kShortTextChars ? room : kShortTextChars;
      // Length in bytes: 5 characters give 10.
      b.ind = SQLLEN(chars * sizeof(SQLWCHAR));
      break;
    }
    case Kind::Binary: {
      b.bytes = null ? QByteArray() : value.toByteArray();
      const qsizetype len = b.bytes.size();
      // Output binary buffers are sized like text, with 8000 bytes by default.
      if (output) b.bytes.resize(std::max<qsizetype>(len, outputSize > 0 ? outputSize : kDefaultOutputBytes));
      // An empty value still gets a one-byte buffer, while `ind` keeps its length of 0.
      if (b.bytes.isEmpty()) b.bytes.resize(1);
      b.cType = SQL_C_BINARY;
      // Above 8000 bytes the type becomes LONGVARBINARY.
      b.sqlType = b.bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
      b.columnSize = SQLULEN(std::max<qsizetype>(b.bytes.size(), 1));
      b.ind = SQLLEN(len);
      break;
    }
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: {
      qlonglong n = 0;
      if (!null) {
        // toLongLong refuses text such as "12.0"; only for strings, the value is read again as a
        // double and kept if it is whole, so "12.0" gives 12 and "12.5" is refused.
        n = value.toLongLong(&ok);
        if (!ok && value.typeId() == QMetaType::QString) {
          // Typed text such as "12.0" still names a whole number.
          const double d = value.toString().trimmed().toDouble(&ok);
          ok = ok && d == qlonglong(d);
          n = qlonglong(d);
        }
        if (!ok) badValue(name, value, "a whole number");
      }
      // Values outside the target width are refused rather than cut: 40000 for a small integer
      // throws.
      if (kind == Kind::Int16) {
        if (n < std::numeric_limits<SQLSMALLINT>::min() || n > std::numeric_limits<SQLSMALLINT>::max())
          badValue(name, value, "within the range of a small integer");
        b.v.i16 = SQLSMALLINT(n);
        b.cType = SQL_C_SSHORT;
        b.sqlType = SQL_SMALLINT;
        b.columnSize = 5;
      } else if (kind == Kind::Int32) {
        if (n < std::numeric_limits<SQLINTEGER>::min() || n > std::numeric_limits<SQLINTEGER>::max())
          badValue(name, value, "within the range of an integer");
        b.v.i32 = SQLINTEGER(n);
        b.cType = SQL_C_SLONG;
        b.sqlType = SQL_INTEGER;
        b.columnSize = 10;
      } else {
        // Every qlonglong fits a SQLBIGINT, so no range check is needed here.
        b.v.i64 = SQLBIGINT(n);
        b.cType = SQL_C_SBIGINT;
        b.sqlType = SQL_BIGINT;
        b.columnSize = 19;
      }
      b.ind = 0;
      break;
    }
    case Kind::Double:
      // A null binds 0.0; the indicator set at the end makes it NULL.
      b.v.f64 = null ? 0.0 : value.toDouble(&ok);
      if (!ok) badValue(name, value, "a number");
      b.cType = SQL_C_DOUBLE;
      b.sqlType = SQL_DOUBLE;
      b.columnSize = 15;
      b.ind = 0;
      break;
    case Kind::Bit:
      // ado::ToBool decides whether a value counts as true; a null becomes 0 and is then sent as
      // NULL.
      b.v.bit = (!null && ado::ToBool(value)) ? 1 : 0;
      b.cType = SQL_C_BIT;
      b.sqlType = SQL_BIT;
      b.columnSize = 1;
      b.ind = 0;
      break;
    case Kind::Date: {
      const QDate d = null ? QDate() : value.toDate();
      // An empty date is no date: it goes as Null.
      if (!d.isValid()) null = true;
      // When the date is invalid its fields are ignored, since `ind` becomes SQL_NULL_DATA at the
      // end.
      b.v.date = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
      b.cType = SQL_C_TYPE_DATE;
      b.sqlType = SQL_TYPE_DATE;
      b.columnSize = 10;
      b.ind = 0;
      break;
    }
    case Kind::Time: {
      const QTime t = null ? QTime() : value.toTime();
      if (!t.isValid()) null = true;
      b.v.time = {SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second())};
      b.cType = SQL_C_TYPE_TIME;
      b.sqlType = SQL_TYPE_TIME;
      b.columnSize = 8;
      b.ind = 0;
      break;
    }
    case Kind::Timestamp: {
      QDateTime dt;
      // A QDate given for a timestamp becomes the start of that day.
      if (!null) dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
      if (!dt.isValid()) null = true;
      const QDate d = dt.date();
      const QTime t = dt.time();
      // ODBC fractions are nanoseconds, so 250 ms becomes 250,000,000; max() keeps an invalid
      // time's negative milliseconds from wrapping.
      b.v.ts = {SQLSMALLINT(d.year()),
                SQLUSMALLINT(d.month()),
                SQLUSMALLINT(d.day()),
                SQLUSMALLINT(t.hour()),
                SQLUSMALLINT(t.minute()),
                SQLUSMALLINT(t.second()),
                SQLUINTEGER(std::max(t.msec(), 0)) * 1000000u};
      b.cType = SQL_C_TYPE_TIMESTAMP;
      b.sqlType = SQL_TYPE_TIMESTAMP;
      // 23 characters is "yyyy-mm-dd hh:mm:ss.fff", with 3 fractional digits as declared below.
      b.columnSize = 23;
      b.digits = 3;
      b.ind = 0;
      break;
    }
  }
  // Applied last so every branch can fill its buffer first; the driver then ignores the buffer.
  if (null) b.ind = SQL_NULL_DATA;
}

// Reads an output parameter back after execution; a NULL gives an invalid QVariant.
QVariant valueOf(const Bound& b) {
  if (b.ind == SQL_NULL_DATA) return {};
  switch (b.kind) {
    case Kind::Text: {
      const qsizetype room = qsizetype(b.text.size()) - 1;
      // `ind` holds bytes, so 20 gives 10 characters, clamped to the room: 20000 with a room of
      // 4000 gives 4000. With SQL_NO_TOTAL the text runs to the first terminator.
      qsizetype chars = b.ind == SQL_NO_TOTAL ? room : qsizetype(b.ind / SQLLEN(sizeof(SQLWCHAR)));
      chars = std::clamp<qsizetype>(chars, 0, room);
      if (b.ind == SQL_NO_TOTAL) chars = std::find(b.text.begin(), b.text.begin() + room, 0) - b.text.begin();
      return fromWide(b.text.data(), chars);
    }
    case Kind::Binary:
      // left() returns the whole buffer when `ind` is larger than it, and SQL_NO_TOTAL keeps the
      // whole buffer.
      return b.bytes.left(b.ind == SQL_NO_TOTAL ? b.bytes.size() : qsizetype(b.ind));
    case Kind::Int16:
      return int(b.v.i16);
    case Kind::Int32:
      return int(b.v.i32);
    case Kind::Int64:
      return qlonglong(b.v.i64);
    case Kind::Double:
      return double(b.v.f64);
    case Kind::Bit:
      return b.v.bit != 0;
    case Kind::Date:
      return QDate(b.v.date.year, b.v.date.month, b.v.date.day);
    case Kind::Time:
      return QTime(b.v.time.hour, b.v.time.minute, b.v.time.second);
    case Kind::Timestamp:
      return QDateTime(QDate(b.v.ts.year, b.v.ts.month, b.v.ts.day),
                       QTime(b.v.ts.hour, b.v.ts.minute, b.v.ts.second, int(b.v.ts.fraction / 1000000u)));
  }
  return {};
}

// How a result column is read.
struct Column {
  // `kind` decides how readCell fetches the column; `type` is what the ResultSet reports.
  Kind kind = Kind::Text;
  ado::DataTypeEnum type = ado::adVarChar;
};

// Maps the driver's described type to a read path and an ado type; size and digits matter only for
// DECIMAL and NUMERIC.
Column columnFor(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits) {
  switch (sqlType) {
    case SQL_CHAR:
      return {Kind::Text, ado::adChar};
    case SQL_VARCHAR:
      return {Kind::Text, ado::adVarChar};
    case SQL_WCHAR:
    case SQL_WVARCHAR:
      return {Kind::Text, ado::adVarWChar};
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      return {Kind::Text, ado::adLongVarChar};
    case SQL_TINYINT:
    case SQL_SMALLINT:
      // Small integers are read through the 32-bit path, which fetches them as 64-bit and narrows
      // them.
      return {Kind::Int32, ado::adSmallInt};
    case SQL_INTEGER:
      return {Kind::Int32, ado::adInteger};
    case SQL_BIGINT:
      return {Kind::Int64, ado::adBigInt};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return {Kind::Double, ado::adDouble};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      // Whole-number decimals (identity keys, counters) come back exact.
      if (digits == 0 && size > 0 && size <= 18) return {Kind::Int64, ado::adNumeric};
      return {Kind::Double, ado::adNumeric};
    case SQL_BIT:
      return {Kind::Bit, ado::adBoolean};
    case SQL_TYPE_DATE:
    case SQL_DATE:
      return {Kind::Date, ado::adDate};
    case SQL_TYPE_TIME:
    case SQL_TIME:
      return {Kind::Time, adDBTime};
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
      return {Kind::Timestamp, ado::adDBTimeStamp};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return {Kind::Binary, adVarBinary};
    default:
      // Any type not listed is read as text, converted by the driver.
      return {Kind::Text, ado::adVarChar};
  }
}

}  // namespace

// Connection state shared by the backend and every Statement built from it.
struct OdbcBackend::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  // Set once by Connect from wideTextSurvives; false sends statement text, names and messages
  // through the narrow entry points as UTF-8.
  bool wide = true;
  // True between begin and a finished commit or rollback, while autocommit is off.
  bool manualCommit = false;
  // Seconds applied to each new statement; setTimeout keeps it at 0 or above.
  int timeout = 30;

  // Rolls back, disconnects, then frees the connection handle before the environment handle that
  // owns it.
  ~Handles() {
    if (connected) {
      // An unfinished transaction is never committed by closing.
      if (manualCommit) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
      SQLDisconnect(dbc);
    }
    if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }

  // Used while building errors, so any exception from info is dropped and an empty name is
  // returned.
  QString database() const {
    try {
      return info(SQL_DATABASE_NAME);
    } catch (...) {
      return {};
    }
  }

  // Diagnostics are read first: the SQLGetInfo call behind database() works on the connection
  // handle and would replace its records.
  [[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE handle, const char* call, const QString& statement) const {
    const QVector<Diag> diags = diagnostics(type, handle, wide);
    throw Error(kindOf(diags), messageOf(diags, call), statement, database());
  }

  // Returns an empty string when the driver cannot answer. The wide call counts in bytes, so a
  // reported 600 bytes against a 512-byte buffer grows it to 301 units.
  QString info(SQLUSMALLINT what) const {
    if (wide) {
      std::vector<SQLWCHAR> buf(256);
      SQLSMALLINT len = 0;
      SQLRETURN rc = SQLGetInfoW(dbc, what, buf.data(), SQLSMALLINT(buf.size() * sizeof(SQLWCHAR)), &len);
      if (SQL_SUCCEEDED(rc) && len >= SQLSMALLINT(buf.size() * sizeof(SQLWCHAR))) {
        buf.resize(size_t(len) / sizeof(SQLWCHAR) + 1);
        rc = SQLGetInfoW(dbc, what, buf.data(), SQLSMALLINT(buf.size() * sizeof(SQLWCHAR)), &len);
      }
      if (!SQL_SUCCEEDED(rc)) return {};
      // Bytes become units, clamped below the terminator slot.
      const qsizetype chars = std::min<qsizetype>(len / qsizetype(sizeof(SQLWCHAR)), qsizetype(buf.size()) - 1);
      return fromWideTerminated(buf.data(), chars);
    }
    std::vector<SQLCHAR> buf(512);
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetInfo(dbc, what, buf.data(), SQLSMALLINT(buf.size()), &len);
    if (SQL_SUCCEEDED(rc) && len >= SQLSMALLINT(buf.size())) {
      buf.resize(size_t(len) + 1);
      rc = SQLGetInfo(dbc, what, buf.data(), SQLSMALLINT(buf.size()), &len);
    }
    if (!SQL_SUCCEEDED(rc)) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(buf.data()),
                             std::min<qsizetype>(len, qsizetype(buf.size()) - 1));
  }
};

namespace {

using Handles = OdbcBackend::Handles;

// A statement handle for one execution, freed on every path out.
class Statement {
 public:
  // When allocation fails there is no statement handle, so the error is read from the connection
  // handle.
  Statement(const Handles& h, const QString& sql) : h_(h) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &st_))) {
      st_ = SQL_NULL_HSTMT;
      h.fail(SQL_HANDLE_DBC, h.dbc, "SQLAllocHandle", sql);
    }
    // A driver that cannot limit a statement's time still runs it.
    if (h.timeout >= 0)
      SQLSetStmtAttr(st_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(h.timeout)), SQL_IS_UINTEGER);
  }
  // Runs on every way out of execute and callProcedure, including the exceptions thrown by fail().
  ~Statement() {
    if (st_) SQLFreeHandle(SQL_HANDLE_STMT, st_);
  }
  // Two copies would free the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  SQLHSTMT get() const { return st_; }
  [[noreturn]] void fail(const char* call, const QString& statement) const {
    h_.fail(SQL_HANDLE_STMT, st_, call, statement);
  }

 private:
  // A Statement must not outlive the Handles it refers to.
  const Handles& h_;
  SQLHSTMT st_ = SQL_NULL_HSTMT;
};

// The wide call counts characters; the narrow one counts the bytes of the UTF-8 text, which lives
// until the call returns.
SQLRETURN execDirect(const Handles& h, const Statement& st, const QString& sql) {
  if (h.wide) return SQLExecDirectW(st.get(), wptr(sql), SQLINTEGER(sql.size()));
  QByteArray text = sql.toUtf8();
  return SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
}

// Throws with the driver's diagnostics when preparing fails.
void prepare(const Handles& h, const Statement& st, const QString& sql) {
  SQLRETURN rc;
  if (h.wide) {
    rc = SQLPrepareW(st.get(), wptr(sql), SQLINTEGER(sql.size()));
  } else {
    QByteArray text = sql.toUtf8();
    rc = SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
  }
  if (!SQL_SUCCEEDED(rc)) st.fail("SQLPrepare", sql);
}

// The driver keeps b's buffer and &b.ind for the whole execution and for output values, so `b`
// must stay in place until collect has finished.
void bind(const Statement& st, SQLUSMALLINT number, Bound& b, const QString& sql) {
  const SQLRETURN rc = SQLBindParameter(st.get(), number, b.io, b.cType, b.sqlType, b.columnSize, b.digits, b.data(),
                                        b.capacity(), &b.ind);
  if (!SQL_SUCCEEDED(rc)) st.fail("SQLBindParameter", sql);
}

// Also returns the column's SQL type, size and digits through the pointers, which columnFor needs.
// A cut name is read again with len + 1 units of room.
QString columnName(const Handles& h, const Statement& st, SQLUSMALLINT col, SQLSMALLINT* type, SQLULEN* size,
                   SQLSMALLINT* digits, const QString& sql) {
  SQLSMALLINT len = 0;
  SQLSMALLINT nullable = 0;
  if (h.wide) {
    std::vector<SQLWCHAR> name(128);
    SQLRETURN rc =
        SQLDescribeColW(st.get(), col, name.data(), SQLSMALLINT(name.size()), &len, type, size, digits, &nullable);
    if (SQL_SUCCEEDED(rc) && len >= SQLSMALLINT(name.size())) {
      name.resize(size_t(len) + 1);
      rc = SQLDescribeColW(st.get(), col, name.data(), SQLSMALLINT(name.size()), &len, type, size, digits, &nullable);
    }
    if (!SQL_SUCCEEDED(rc)) st.fail("SQLDescribeCol", sql);
    return fromWideTerminated(name.data(), std::min<qsizetype>(len, qsizetype(name.size()) - 1));
  }
  std::vector<SQLCHAR> name(256);
  SQLRETURN rc =
      SQLDescribeCol(st.get(), col, name.data(), SQLSMALLINT(name.size()), &len, type, size, digits, &nullable);
  if (SQL_SUCCEEDED(rc) && len >= SQLSMALLINT(name.size())) {
    name.resize(size_t(len) + 1);
    rc = SQLDescribeCol(st.get(), col, name.data(), SQLSMALLINT(name.size()), &len, type, size, digits, &nullable);
  }
  if (!SQL_SUCCEEDED(rc)) st.fail("SQLDescribeCol", sql);
  return QString::fromUtf8(reinterpret_cast<const char*>(name.data()),
                           std::min<qsizetype>(len, qsizetype(name.size()) - 1));
}

// Text and binary values of any length, read piece by piece.
QVariant readLong(const Statement& st, SQLUSMALLINT col, bool text, const QString& sql) {
  // For text the driver puts a 2-byte terminator in each piece, so a full piece holds 8190 bytes
  // of data. A 10000-character text (20000 bytes) comes as 8190, 8190 and 3620 bytes.
  constexpr SQLLEN kChunk = 8192;  // bytes
  QByteArray all;
  char buf[kChunk];
  const SQLLEN terminator = text ? SQLLEN(sizeof(SQLWCHAR)) : 0;
  for (;;) {
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(st.get(), col, text ? SQL_C_WCHAR : SQL_C_BINARY, buf, kChunk, &ind);
    // SQL_NO_DATA follows a piece that filled the buffer exactly.
    if (rc == SQL_NO_DATA) break;  // the previous piece was the last
    if (!SQL_SUCCEEDED(rc)) st.fail("SQLGetData", sql);
    // A NULL shows on the first piece and gives an invalid QVariant.
    if (ind == SQL_NULL_DATA) return {};
    // SQL_NO_TOTAL means the rest's length is unknown, so the piece is taken as full and reading
    // goes on.
    const bool more = ind == SQL_NO_TOTAL || ind > kChunk - terminator;
    all.append(buf, more ? kChunk - terminator : ind);
    if (!more) break;
  }
  if (!text) return all;
  // Bytes are halved into UTF-16 units.
  return fromWide(reinterpret_cast<const SQLWCHAR*>(all.constData()), all.size() / qsizetype(sizeof(SQLWCHAR)));
}

// Reads one fixed-size value into `out`; returns false for NULL and throws when the read fails.
template <typename T>
bool readFixed(const Statement& st, SQLUSMALLINT col, SQLSMALLINT cType, T* out, const QString& sql) {
  SQLLEN ind = 0;
  const SQLRETURN rc = SQLGetData(st.get(), col, cType, out, sizeof(T), &ind);
  if (!SQL_SUCCEEDED(rc)) st.fail("SQLGetData", sql);
  return ind != SQL_NULL_DATA;
}

// Fetches one cell of the current row with SQLGetData in the form its Kind needs.
QVariant readCell(const Statement& st, SQLUSMALLINT col, Kind kind, const QString& sql) {
  switch (kind) {
    case Kind::Text:
      return readLong(st, col, true, sql);
    case Kind::Binary:
      return readLong(st, col, false, sql);
    case Kind::Int16:
    case Kind::Int32: {
      // Fetched as 64-bit and narrowed only within int's range, so 3000000000 stays a qlonglong.
      SQLBIGINT n = 0;
      if (!readFixed(st, col, SQL_C_SBIGINT, &n, sql)) return {};
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return int(n);
      return qlonglong(n);
    }
    case Kind::Int64: {
      SQLBIGINT n = 0;
      if (!readFixed(st, col, SQL_C_SBIGINT, &n, sql)) return {};
      return qlonglong(n);
    }
    case Kind::Double: {
      SQLDOUBLE d = 0;
      if (!readFixed(st, col, SQL_C_DOUBLE, &d, sql)) return {};
      return double(d);
    }
    case Kind::Bit: {
      SQLCHAR b = 0;
      if (!readFixed(st, col, SQL_C_BIT, &b, sql)) return {};
      return b != 0;
    }
    case Kind::Date: {
      SQL_DATE_STRUCT d{};
      if (!readFixed(st, col, SQL_C_TYPE_DATE, &d, sql)) return {};
      return QDate(d.year, d.month, d.day);
    }
    case Kind::Time: {
      SQL_TIME_STRUCT t{};
      if (!readFixed(st, col, SQL_C_TYPE_TIME, &t, sql)) return {};
      return QTime(t.hour, t.minute, t.second);
    }
    case Kind::Timestamp: {
      SQL_TIMESTAMP_STRUCT t{};
      if (!readFixed(st, col, SQL_C_TYPE_TIMESTAMP, &t, sql)) return {};
      // Nanoseconds become milliseconds: 123456789 gives 123.
      return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000u)));
    }
  }
  return {};
}

// Describes every column first, then fetches row by row, appending cells to one flat list, so row
// r, column c sits at r × columns + (c − 1).
ado::ResultSetPtr readSet(const Handles& h, const Statement& st, SQLSMALLINT columns, const QString& sql) {
  auto set = std::make_shared<ado::ResultSet>();
  std::vector<Kind> kinds;
  for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    set->names << columnName(h, st, c, &type, &size, &digits, sql);
    const Column column = columnFor(type, size, digits);
    set->types << column.type;
    kinds.push_back(column.kind);
  }
  for (;;) {
    const SQLRETURN rc = SQLFetch(st.get());
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) st.fail("SQLFetch", sql);
    // Columns are read in ascending order within each row.
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) set->cells.append(readCell(st, c, kinds[c - 1], sql));
    ++set->rowCount;
  }
  return set;
}

// Reads every result of an executed statement: row sets in order, and the
// counts of rows that the others changed.
ado::ExecResult collect(const Handles& h, const Statement& st, SQLRETURN rc, const QString& sql, const char* call) {
  // SQL_NO_DATA from execution is not an error: it is a change that matched no row.
  if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) st.fail(call, sql);
  ado::ExecResult result;
  for (;;) {
    if (rc == SQL_NO_DATA) {
      // A change that touched no row.
      if (result.rowsAffected < 0) result.rowsAffected = 0;
    } else {
      SQLSMALLINT columns = 0;
      if (!SQL_SUCCEEDED(SQLNumResultCols(st.get(), &columns))) st.fail("SQLNumResultCols", sql);
      // Results with columns become row sets in order; the counts of the others add up, so updates
      // of 3 and 4 rows give 7.
      if (columns > 0) {
        result.sets.push_back(readSet(h, st, columns, sql));
      } else {
        SQLLEN n = -1;
        // max() turns a negative, meaning no count seen yet, into 0 before adding.
        if (SQL_SUCCEEDED(SQLRowCount(st.get(), &n)) && n >= 0)
          result.rowsAffected = std::max<qint64>(result.rowsAffected, 0) + n;
      }
    }
    // Moves to the next result; SQL_NO_DATA means every result has been read.
    rc = SQLMoreResults(st.get());
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) st.fail("SQLMoreResults", sql);
  }
  return result;
}

// Whether the driver manager carries non-ASCII statement text to this driver
// and back unchanged. It does not when the driver only has narrow entry
// points and the process runs in a locale the manager cannot convert to.
bool wideTextSurvives(SQLHDBC dbc) {
  // Two non-ASCII characters are sent through the driver's native-SQL translation and looked for
  // in what comes back.
  const QString probe = QStringLiteral(u"SELECT '\u00e9\u4e16'");
  SQLWCHAR out[64] = {};
  SQLINTEGER len = 0;
  // 64 units of room; the reported length is clamped to 63 below the terminator.
  const SQLRETURN rc = SQLNativeSqlW(dbc, wptr(probe), SQLINTEGER(probe.size()), out, 64, &len);
  if (!SQL_SUCCEEDED(rc)) return true;  // nothing to go by: a modern driver is a wide one
  return fromWideTerminated(out, std::clamp<qsizetype>(len, 0, 63)).contains(QStringView(u"\u00e9\u4e16"));
}

}  // namespace

// Handles always exists; Connect fills it in.
OdbcBackend::OdbcBackend() : h_(std::make_unique<Handles>()) {}

OdbcBackend::~OdbcBackend() = default;

std::unique_ptr<OdbcBackend> OdbcBackend::Connect(const QString& connectionString, int timeoutSeconds) {
  // Masked first, so every error thrown below carries only the masked string and a scrubbed
  // message.
  const detail::MaskedConnectionString masked = detail::Mask(connectionString);
  std::unique_ptr<OdbcBackend> backend(new OdbcBackend);
  Handles& h = *backend->h_;
  // Builds a Connection error whose message has each password value replaced and whose statement
  // text is the masked connection string.
  auto refuse = [&](const QString& message) {
    return Error(ErrorKind::Connection, detail::Scrub(message, masked.secrets), masked.masked);
  };
  // Reset so the Handles destructor frees no handle that was never allocated.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env))) {
    h.env = SQL_NULL_HENV;
    throw refuse(QStringLiteral("The ODBC driver manager could not be started."));
  }
  // ODBC 3 behaviour must be set on the environment before a connection handle can be allocated
  // from it.
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    throw refuse(messageOf(diagnostics(SQL_HANDLE_ENV, h.env, true), "SQLSetEnvAttr"));
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc))) {
    h.dbc = SQL_NULL_HDBC;
    throw refuse(messageOf(diagnostics(SQL_HANDLE_ENV, h.env, true), "SQLAllocHandle"));
  }
  // A login timeout is set only when positive; otherwise the driver's default holds.
  if (timeoutSeconds > 0)
    SQLSetConnectAttr(h.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds)),
                      SQL_IS_UINTEGER);
  SQLSMALLINT outLen = 0;
  // NOPROMPT keeps the driver from showing any dialog; no completed connection string is asked
  // for.
  const SQLRETURN rc = SQLDriverConnectW(h.dbc, nullptr, wptr(connectionString), SQLSMALLINT(connectionString.size()),
                                         nullptr, 0, &outLen, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) throw refuse(messageOf(diagnostics(SQL_HANDLE_DBC, h.dbc, true), "SQLDriverConnect"));
  // Set only after success, so the destructor disconnects only a live connection.
  h.connected = true;
  h.wide = wideTextSurvives(h.dbc);
  return backend;
}

// Without parameters the text runs directly; with them it is prepared and each value bound by
// position from 1, typed from its QVariant and named by its number in errors.
ado::ExecResult OdbcBackend::execute(const QString& sql, const QVariantList& params) {
  const Handles& h = *h_;
  Statement st(h, sql);
  if (params.isEmpty()) return collect(h, st, execDirect(h, st, sql), sql, "SQLExecDirect");
  prepare(h, st, sql);
  // emplace_back on a deque leaves earlier elements where they are, so buffers already handed to
  // the driver stay valid.
  std::deque<Bound> bound;
  for (qsizetype i = 0; i < params.size(); ++i) {
    Bound& b = bound.emplace_back();
    fill(b, kindOfVariant(params[i]), params[i], -1, QString::number(i + 1));
    bind(st, SQLUSMALLINT(i + 1), b, sql);
  }
  return collect(h, st, SQLExecute(st.get()), sql, "SQLExecute");
}

// Builds an ODBC call escape. For parameters [input, return value, output] the text is "{? = call
// dbo.P(?,?)}" and the binding order is [1, 0, 2].
ado::ExecResult OdbcBackend::callProcedure(const QString& name, std::vector<ado::Parameter>& params) {
  const Handles& h = *h_;
  if (!isIdentifierPath(name))
    throw Error(ErrorKind::Syntax, QStringLiteral("'%1' is not a procedure name.").arg(name), name, h.database());
  // The return value, if asked for, is the call's first marker; the others
  // follow in their order.
  std::vector<size_t> order;
  std::optional<size_t> returnValue;
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].Direction != ado::adParamReturnValue) {
      order.push_back(i);
    } else if (!returnValue) {
      returnValue = i;
    } else {
      // A second return value is refused before any statement is opened.
      throw Error(ErrorKind::General, QStringLiteral("A procedure call has only one return value."), name,
                  h.database());
    }
  }
  QStringList markers(qsizetype(order.size()), QStringLiteral("?"));
  QString call =
      QStringLiteral("{") + (returnValue ? QStringLiteral("? = ") : QString()) + QStringLiteral("call ") + name +
      (order.empty() ? QString() : QStringLiteral("(") + markers.join(QLatin1Char(',')) + QStringLiteral(")")) +
      QStringLiteral("}");
  if (returnValue) order.insert(order.begin(), *returnValue);

  Statement st(h, call);
  prepare(h, st, call);
  std::deque<Bound> bound;
  for (size_t n = 0; n < order.size(); ++n) {
    const ado::Parameter& p = params[order[n]];
    Bound& b = bound.emplace_back();
    // Input-output parameters count as output too, so they get room for what comes back.
    const bool output = p.Direction != ado::adParamInput;
    switch (p.Direction) {
      case ado::adParamOutput:
      case ado::adParamReturnValue:
        b.io = SQL_PARAM_OUTPUT;
        break;
      case ado::adParamInputOutput:
        b.io = SQL_PARAM_INPUT_OUTPUT;
        break;
      // Plain inputs and any other direction value are sent as input.
      default:
        b.io = SQL_PARAM_INPUT;
        break;
    }
    // A pure output carries nothing in.
    const QVariant in = b.io == SQL_PARAM_OUTPUT ? QVariant() : p.Value;
    // A negative declared size is treated as 0, which means the default room.
    fill(b, kindOfParameter(p), in, output ? std::max(p.Size, 0L) : -1,
         p.Name.isEmpty() ? QString::number(n + 1) : p.Name);
    bind(st, SQLUSMALLINT(n + 1), b, call);
  }
  ado::ExecResult result = collect(h, st, SQLExecute(st.get()), call, "SQLExecute");
  // Output values are only final once every result has been read.
  for (size_t n = 0; n < order.size(); ++n) {
    // Only parameters that carry a value out are written back to the caller's list.
    if (bound[n].io != SQL_PARAM_INPUT) params[order[n]].Value = valueOf(bound[n]);
  }
  return result;
}

// Does nothing inside a transaction; turning autocommit off makes the next statement open one.
void OdbcBackend::begin() {
  Handles& h = *h_;
  if (h.manualCommit) return;
  const SQLRETURN rc = SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_OFF)), SQL_IS_UINTEGER);
  if (!SQL_SUCCEEDED(rc)) h.fail(SQL_HANDLE_DBC, h.dbc, "SQLSetConnectAttr", QStringLiteral("BEGIN TRANSACTION"));
  h.manualCommit = true;
}

// Does nothing when no transaction was begun.
void OdbcBackend::commit() {
  Handles& h = *h_;
  if (!h.manualCommit) return;
  const auto autocommitOn = [&] {
    return SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)),
                             SQL_IS_UINTEGER);
  };
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_COMMIT))) {
    // Read before the rollback, which would replace the connection's diagnostic records.
    const QVector<Diag> diags = diagnostics(SQL_HANDLE_DBC, h.dbc, h.wide);
    // Nothing of a failed commit may stay pending: it would otherwise be
    // committed by whatever statement comes next.
    SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK);
    // manualCommit is cleared only if autocommit was really restored; otherwise it stays true, so
    // rollback or the destructor still roll back.
    if (SQL_SUCCEEDED(autocommitOn())) h.manualCommit = false;
    throw Error(kindOf(diags), messageOf(diags, "SQLEndTran"), QStringLiteral("COMMIT TRANSACTION"), h.database());
  }
  // When the commit succeeded but autocommit could not be restored, manualCommit stays true.
  if (!SQL_SUCCEEDED(autocommitOn()))
    h.fail(SQL_HANDLE_DBC, h.dbc, "SQLSetConnectAttr", QStringLiteral("COMMIT TRANSACTION"));
  h.manualCommit = false;
}

// Does nothing when no transaction was begun.
void OdbcBackend::rollback() {
  Handles& h = *h_;
  if (!h.manualCommit) return;
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK)))
    h.fail(SQL_HANDLE_DBC, h.dbc, "SQLEndTran", QStringLiteral("ROLLBACK TRANSACTION"));
  // Only after the rollback: switching autocommit on commits what is open.
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT,
                                       reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)), SQL_IS_UINTEGER)))
    h.fail(SQL_HANDLE_DBC, h.dbc, "SQLSetConnectAttr", QStringLiteral("ROLLBACK TRANSACTION"));
  h.manualCommit = false;
}

// Negative values become 0; the change applies to statements opened afterwards, and 0 means no
// limit to ODBC.
void OdbcBackend::setTimeout(int seconds) { h_->timeout = std::max(seconds, 0); }

// Empty when the driver cannot answer.
QString OdbcBackend::serverName() const { return h_->info(SQL_SERVER_NAME); }

QString OdbcBackend::databaseName() const { return h_->info(SQL_DATABASE_NAME); }

// Tells whether statements use the wide entry points, as decided at connection time.
bool OdbcBackend::wideText() const { return h_->wide; }

namespace ODBC {

// Connects, wraps the backend in an ado::Connection, and sets its ConnectionString to the masked
// form.
ado::ConnectionPtr OpenConnection(const QString& connectionString, int timeoutSeconds) {
  auto conn = std::make_shared<ado::Connection>(OdbcBackend::Connect(connectionString, timeoutSeconds));
  conn->ConnectionString = MaskConnectionString(connectionString);
  return conn;
}

}  // namespace ODBC

}  // namespace odbc

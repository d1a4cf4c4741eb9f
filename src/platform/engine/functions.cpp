// The server's built-in functions, as SQLite functions named rrs_* that the
// translated statements call. Date-times travel as stored text
// ("yyyy-MM-dd hh:mm:ss"); every function also takes the server's other
// date texts and the server's day numbers (days since 1900-01-01).

#include <QSysInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/engine/internal.h"

namespace engine::detail {

namespace {

const char kConversionFailed[] = "Conversion failed when converting date and/or time from character string.";
const char kDateOverflow[] = "Arithmetic overflow error converting expression to data type datetime.";
const char kIntOverflow[] = "Arithmetic overflow error converting expression to data type int.";
const char kDivideByZero[] = "Divide by zero error encountered.";

void resultError(sqlite3_context* ctx, const QString& message) {
  const QByteArray u = message.toUtf8();
  sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

QString textOf(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultStored(sqlite3_context* ctx, const QDateTime& dt) { resultText(ctx, StoreDateTime(dt)); }

const QDate kBaseDay(1900, 1, 1);
// The server's date-times lie between 1753-01-01 and 9999-12-31: as day
// numbers from the base day, these.
constexpr qint64 kFirstDay = -53690;
constexpr qint64 kLastDay = 2958463;

bool inRange(const QDateTime& dt) { return dt.isValid() && dt.date().year() >= 1753 && dt.date().year() <= 9999; }

// Naive date-time arithmetic: the server has no time zones, so none of this
// may shift across a daylight-saving change.
QDateTime naive(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }
QDateTime naive(const QDateTime& local) { return naive(local.date(), local.time()); }

// A date-time argument: stored or server text, or a day number. False (with
// the error set) when the value is no date-time; *isNull for Null.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, QDateTime* out, bool* isNull) {
  *isNull = false;
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      *isNull = true;
      return false;
    case SQLITE_INTEGER: {
      const qint64 days = sqlite3_value_int64(v);
      if (days < kFirstDay || days > kLastDay) {
        sqlite3_result_error(ctx, kDateOverflow, -1);
        return false;
      }
      *out = naive(kBaseDay.addDays(days), QTime(0, 0));
      return true;
    }
    case SQLITE_FLOAT: {
      const double days = sqlite3_value_double(v);
      if (!std::isfinite(days) || days < double(kFirstDay) || days >= double(kLastDay + 1)) {
        sqlite3_result_error(ctx, kDateOverflow, -1);
        return false;
      }
      const double whole = std::floor(days);
      *out = naive(kBaseDay.addDays(qint64(whole)), QTime(0, 0)).addMSecs(qint64(std::llround((days - whole) * 86400000.0)));
      return true;
    }
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      const int n = sqlite3_value_bytes(v);
      QDateTime dt;
      if (ParseStored(p, n, &dt) || ParseDateTime(QString::fromUtf8(p, n), &dt, true)) {
        *out = naive(dt);
        return true;
      }
      if (QString::fromUtf8(p, n).trimmed().isEmpty()) {
        *out = naive(kBaseDay, QTime(0, 0));
        return true;
      }
      sqlite3_result_error(ctx, kConversionFailed, -1);
      return false;
    }
  }
}

enum Unit { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, BadUnit };

Unit unitOf(sqlite3_value* v) {
  const QString u = textOf(v).toLower();
  if (u == QLatin1String("year")) return Year;
  if (u == QLatin1String("quarter")) return Quarter;
  if (u == QLatin1String("month")) return Month;
  if (u == QLatin1String("dayofyear")) return DayOfYear;
  if (u == QLatin1String("day")) return Day;
  if (u == QLatin1String("week")) return Week;
  if (u == QLatin1String("weekday")) return Weekday;
  if (u == QLatin1String("hour")) return Hour;
  if (u == QLatin1String("minute")) return Minute;
  if (u == QLatin1String("second")) return Second;
  if (u == QLatin1String("millisecond")) return Millisecond;
  return BadUnit;
}

// Sunday = 1 ... Saturday = 7, the server's default first day of the week.
int sundayBased(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

int weekOfYear(const QDate& d) {
  const int jan1 = sundayBased(QDate(d.year(), 1, 1));
  return (d.dayOfYear() - 1 + jan1 - 1) / 7 + 1;
}

qint64 secondsOf(const QDateTime& dt) {
  return dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

qint64 msecsOf(const QDateTime& dt) {
  return dt.date().toJulianDay() * 86400000 + dt.time().msecsSinceStartOfDay();
}

qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// --- functions ---

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) { resultStored(ctx, Clock::now()); }

void fnHostName(sqlite3_context* ctx, int, sqlite3_value**) {
  static const QString host = [] {
    const QString h = QSysInfo::machineHostName();
    return h.isEmpty() ? QStringLiteral("LOCALHOST") : h.toUpper();
  }();
  resultText(ctx, host);
}

// Comparison operand: a server date text becomes the stored form; any other
// value stays as it is (a text that is no date compares as text).
void fnDt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  if (sqlite3_value_type(v) != SQLITE_TEXT) {
    sqlite3_result_value(ctx, v);
    return;
  }
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  if (LooksStored(p, n)) {
    sqlite3_result_value(ctx, v);
    return;
  }
  QDateTime dt;
  if (n <= 40 && ParseDateTime(QString::fromUtf8(p, n), &dt, false))
    resultStored(ctx, dt);
  else
    sqlite3_result_value(ctx, v);
}

// What a date-time column holds: the stored form, or Null for a text that is
// no date-time (the trigger that calls this refuses the write). A blank text is
// the server's base day, as the server stores it.
void fnDtStore(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  if (sqlite3_value_type(v) != SQLITE_TEXT) {
    sqlite3_result_value(ctx, v);
    return;
  }
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  QDateTime dt;
  if (LooksStored(p, n) && ParseStored(p, n, &dt)) {
    sqlite3_result_value(ctx, v);
    return;
  }
  const QString s = QString::fromUtf8(p, n);
  if (s.trimmed().isEmpty()) {
    resultStored(ctx, QDateTime(kBaseDay, QTime(0, 0)));
  } else if (ParseDateTime(s, &dt, true)) {
    resultStored(ctx, dt);
  } else {
    sqlite3_result_null(ctx);
  }
}

// rrs_totext(value, style, length, pad): CONVERT/CAST to a character type.
void fnToText(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  QString s;
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      sqlite3_result_null(ctx);
      return;
    case SQLITE_INTEGER:
      s = QString::number(sqlite3_value_int64(v));
      break;
    case SQLITE_FLOAT:
      s = QString::number(sqlite3_value_double(v), 'g', 15);
      break;
    default: {
      s = textOf(v);
      if (sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const int style = sqlite3_value_int(argv[1]);
        QDateTime dt;
        if (ParseStored(s, &dt) || ParseDateTime(s, &dt, true)) {
          QString styled;
          if (!FormatStyle(dt, style, &styled)) {
            sqlite3_result_error(ctx, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.")
                                          .arg(style).toUtf8().constData(), -1);
            return;
          }
          s = styled;
        }
      }
      break;
    }
  }
  const int length = sqlite3_value_int(argv[2]);
  if (length > 0 && s.size() > length) s.truncate(length);
  if (length > 0 && sqlite3_value_int(argv[3]) && s.size() < length) s = s.leftJustified(length, QLatin1Char(' '));
  resultText(ctx, s);
}

// rrs_todatetime(value, style, dateOnly): CONVERT/CAST to a date-time type.
void fnToDateTime(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  QDateTime dt;
  if (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
    const int style = sqlite3_value_int(argv[1]);
    const bool dayFirst = style == 3 || style == 103 || style == 4 || style == 104 || style == 5 || style == 105;
    const QString s = textOf(v);
    if (!ParseDateTime(s, &dt, true, dayFirst)) {
      if (!s.trimmed().isEmpty()) {
        sqlite3_result_error(ctx, kConversionFailed, -1);
        return;
      }
      dt = QDateTime(kBaseDay, QTime(0, 0));
    }
    dt = naive(dt);
  } else {
    bool isNull = false;
    if (!dateArg(ctx, v, &dt, &isNull)) {
      if (isNull) sqlite3_result_null(ctx);
      return;
    }
  }
  if (sqlite3_value_int(argv[2])) dt.setTime(QTime(0, 0));
  resultText(ctx, StoreDateTime(dt));
}

int partOf(Unit u, const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  switch (u) {
    case Year: return d.year();
    case Quarter: return (d.month() - 1) / 3 + 1;
    case Month: return d.month();
    case DayOfYear: return d.dayOfYear();
    case Day: return d.day();
    case Week: return weekOfYear(d);
    case Weekday: return sundayBased(d);
    case Hour: return t.hour();
    case Minute: return t.minute();
    case Second: return t.second();
    case Millisecond: return t.msec();
    case BadUnit: break;
  }
  return 0;
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Unit u = unitOf(argv[0]);
  if (u == BadUnit) {
    sqlite3_result_error(ctx, "Invalid date part.", -1);
    return;
  }
  QDateTime dt;
  bool isNull = false;
  if (!dateArg(ctx, argv[1], &dt, &isNull)) {
    if (isNull) sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int(ctx, partOf(u, dt));
}

void fnDateName(sqlite3_context* ctx, int, sqlite3_value** argv) {
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const Unit u = unitOf(argv[0]);
  if (u == BadUnit) {
    sqlite3_result_error(ctx, "Invalid date part.", -1);
    return;
  }
  QDateTime dt;
  bool isNull = false;
  if (!dateArg(ctx, argv[1], &dt, &isNull)) {
    if (isNull) sqlite3_result_null(ctx);
    return;
  }
  if (u == Month)
    sqlite3_result_text(ctx, months[dt.date().month() - 1], -1, SQLITE_STATIC);
  else if (u == Weekday)
    sqlite3_result_text(ctx, days[sundayBased(dt.date()) - 1], -1, SQLITE_STATIC);
  else
    resultText(ctx, QString::number(partOf(u, dt)));
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  QDateTime dt;
  bool isNull = false;
  if (!dateArg(ctx, argv[2], &dt, &isNull)) {
    if (isNull) sqlite3_result_null(ctx);
    return;
  }
  // The server takes the whole part of a fractional number, which must fit an int.
  const double amount = std::trunc(sqlite3_value_double(argv[1]));
  if (!std::isfinite(amount) || amount < double(INT_MIN) || amount > double(INT_MAX)) {
    sqlite3_result_error(ctx, kIntOverflow, -1);
    return;
  }
  const qint64 n = qint64(amount);
  // Beyond these the result leaves the server's range whatever the start;
  // they also keep Qt's arithmetic far from its own limits.
  constexpr qint64 kMaxMonths = 12 * 10000, kMaxDays = kLastDay - kFirstDay + 1;
  bool overflow = false;
  switch (unitOf(argv[0])) {
    case Year:
      overflow = n > kMaxMonths / 12 || n < -kMaxMonths / 12;
      if (!overflow) dt = dt.addYears(int(n));
      break;
    case Quarter:
    case Month: {
      const qint64 months = unitOf(argv[0]) == Quarter ? n * 3 : n;
      overflow = months > kMaxMonths || months < -kMaxMonths;
      if (!overflow) dt = dt.addMonths(int(months));
      break;
    }
    case DayOfYear:
    case Day:
    case Weekday:
    case Week: {
      const qint64 days = unitOf(argv[0]) == Week ? n * 7 : n;
      overflow = days > kMaxDays || days < -kMaxDays;
      if (!overflow) dt = dt.addDays(days);
      break;
    }
    case Hour: dt = dt.addSecs(n * 3600); break;
    case Minute: dt = dt.addSecs(n * 60); break;
    case Second: dt = dt.addSecs(n); break;
    case Millisecond: dt = dt.addMSecs(n); break;
    case BadUnit:
      sqlite3_result_error(ctx, "Invalid date part.", -1);
      return;
  }
  if (overflow || !inRange(dt)) {
    sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    return;
  }
  resultText(ctx, StoreDateTime(dt));
}

// Counts the boundaries crossed between the two date-times, as the server does
// (one day from 23:59 to 00:01).
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
  QDateTime a, b;
  bool nullA = false, nullB = false;
  if (!dateArg(ctx, argv[1], &a, &nullA)) {
    if (nullA) sqlite3_result_null(ctx);
    return;
  }
  if (!dateArg(ctx, argv[2], &b, &nullB)) {
    if (nullB) sqlite3_result_null(ctx);
    return;
  }
  const QDate da = a.date(), db = b.date();
  qint64 r = 0;
  switch (unitOf(argv[0])) {
    case Year: r = db.year() - da.year(); break;
    case Quarter:
      r = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
      break;
    case Month: r = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month()); break;
    case DayOfYear:
    case Day:
    case Weekday: r = da.daysTo(db); break;
    case Week: {
      const QDate sa = da.addDays(-(sundayBased(da) - 1));
      const QDate sb = db.addDays(-(sundayBased(db) - 1));
      r = sa.daysTo(sb) / 7;
      break;
    }
    case Hour: r = floorDiv(secondsOf(b), 3600) - floorDiv(secondsOf(a), 3600); break;
    case Minute: r = floorDiv(secondsOf(b), 60) - floorDiv(secondsOf(a), 60); break;
    case Second: r = secondsOf(b) - secondsOf(a); break;
    case Millisecond: r = msecsOf(b) - msecsOf(a); break;
    case BadUnit:
      sqlite3_result_error(ctx, "Invalid date part.", -1);
      return;
  }
  if (r > INT_MAX || r < INT_MIN) {
    sqlite3_result_error(ctx,
                         "The datediff function resulted in an overflow. The number of dateparts separating two "
                         "date/time instances is too large. Try to use datediff with a less precise datepart.",
                         -1);
    return;
  }
  sqlite3_result_int64(ctx, r);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const qint64 n = sqlite3_value_int64(argv[1]);
  if (n < 0) {
    sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
    return;
  }
  const QString s = textOf(argv[0]);
  resultText(ctx, n >= s.size() ? s : s.right(int(n)));
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const qint64 n = sqlite3_value_int64(argv[1]);
  if (n < 0) {
    sqlite3_result_error(ctx, "Invalid length parameter passed to the left function.", -1);
    return;
  }
  const QString s = textOf(argv[0]);
  resultText(ctx, n >= s.size() ? s : s.left(int(n)));
}

// CHARINDEX(needle, haystack[, start]): 1-based, 0 when absent, ignoring case.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const QString needle = textOf(argv[0]);
  const QString hay = textOf(argv[1]);
  qint64 start = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int64(argv[2]) : 1;
  if (start < 1) start = 1;
  if (needle.isEmpty() || start > hay.size()) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  sqlite3_result_int64(ctx, hay.indexOf(needle, int(start - 1), Qt::CaseInsensitive) + 1);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_int64(argv[0]) < 0) {
    sqlite3_result_null(ctx);
    return;
  }
  resultText(ctx, QString(int(qMin<qint64>(sqlite3_value_int64(argv[0]), 8000)), QLatin1Char(' ')));
}

// The longest text the server's character functions return.
constexpr int kMaxText = 8000;

void fnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL ||
      sqlite3_value_int64(argv[1]) < 0) {
    sqlite3_result_null(ctx);
    return;
  }
  // The server's result stops at 8,000 characters.
  const QString s = textOf(argv[0]);
  if (s.isEmpty()) {
    resultText(ctx, s);
    return;
  }
  const qint64 n = qMin<qint64>(sqlite3_value_int64(argv[1]), kMaxText / s.size() + 1);
  QString r = s.repeated(int(n));
  if (r.size() > kMaxText) r.truncate(kMaxText);
  resultText(ctx, r);
}

// STR(number[, length[, decimals]]): right-aligned; stars when it does not fit.
void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const qint64 length = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
  const int decimals = argc > 2 ? int(qBound<qint64>(0LL, sqlite3_value_int64(argv[2]), 16LL)) : 0;
  if (length <= 0) {
    sqlite3_result_null(ctx);
    return;
  }
  if (length > kMaxText) {
    resultError(ctx,
                QStringLiteral("The length %1 given to the STR function is larger than %2.").arg(length).arg(kMaxText));
    return;
  }
  const double value = sqlite3_value_double(argv[0]);
  if (!std::isfinite(value) || std::fabs(value) >= 1e300) {
    resultText(ctx, QString(int(length), QLatin1Char('*')));
    return;
  }
  const QString s = QString::number(value, 'f', decimals);
  resultText(ctx, s.size() > length ? QString(int(length), QLatin1Char('*'))
                                    : s.rightJustified(int(length), QLatin1Char(' ')));
}

bool numericText(const QString& text, double* out) {
  QString s = text.trimmed();
  if (s.startsWith(QLatin1Char('$'))) s.remove(0, 1);
  if (s.isEmpty()) return false;
  bool ok = false;
  const double d = s.toDouble(&ok);
  // "inf", "nan" and "1e999" are no numbers the server knows.
  if (ok && !std::isfinite(d)) ok = false;
  if (ok && out) *out = d;
  return ok;
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_int(ctx, 1); return;
    case SQLITE_NULL: sqlite3_result_int(ctx, 0); return;
    default: sqlite3_result_int(ctx, numericText(textOf(argv[0]), nullptr) ? 1 : 0);
  }
}

// LIKE with the server's character classes ("[a-c]", "[^x]"), ignoring case.

// Whether the one pattern element at `p` (a character, '_', a class or an
// escaped character) takes the character `c`; `next` is the element after it.
bool likeOne(QChar c, const QChar* p, const QChar* pe, QChar esc, const QChar** next) {
  const QChar fc = c.toCaseFolded();
  if (!esc.isNull() && *p == esc && p + 1 < pe) {
    *next = p + 2;
    return fc == p[1].toCaseFolded();
  }
  *next = p + 1;
  if (*p == QLatin1Char('_')) return true;
  if (*p == QLatin1Char('[')) {
    const QChar* q = p + 1;
    bool negate = false;
    if (q < pe && *q == QLatin1Char('^')) {
      negate = true;
      ++q;
    }
    const QChar* close = q;
    while (close < pe && *close != QLatin1Char(']')) ++close;
    if (close == pe) return fc == p->toCaseFolded();  // an unclosed bracket is a plain character
    bool hit = false;
    for (const QChar* r = q; r < close; ++r) {
      if (r + 2 < close && r[1] == QLatin1Char('-')) {
        if (fc >= r[0].toCaseFolded() && fc <= r[2].toCaseFolded()) hit = true;
        r += 2;
      } else if (r->toCaseFolded() == fc) {
        hit = true;
      }
    }
    *next = close + 1;
    return hit != negate;
  }
  return fc == p->toCaseFolded();
}

// Walks text and pattern once, going back only to the last '%': time in
// proportion to text times pattern, whatever the pattern.
bool likeMatch(const QChar* s, const QChar* se, const QChar* p, const QChar* pe, QChar esc) {
  const QChar* afterPercent = nullptr;  // the pattern after the last '%' met
  const QChar* resumeAt = nullptr;      // where that '%' stopped taking text
  // A '%' that is no escaped character.
  auto isPercent = [&](const QChar* x) {
    return *x == QLatin1Char('%') && !(!esc.isNull() && *x == esc && x + 1 < pe);
  };
  while (s < se) {
    if (p < pe && isPercent(p)) {
      while (p < pe && isPercent(p)) ++p;
      afterPercent = p;
      resumeAt = s;
      continue;
    }
    const QChar* next = nullptr;
    if (p < pe && likeOne(*s, p, pe, esc, &next)) {
      ++s;
      p = next;
      continue;
    }
    if (!afterPercent) return false;
    p = afterPercent;
    s = ++resumeAt;
  }
  while (p < pe && isPercent(p)) ++p;
  return p == pe;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const QString s = textOf(argv[0]);
  const QString p = textOf(argv[1]);
  const QString e = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? textOf(argv[2]) : QString();
  sqlite3_result_int(ctx, likeMatch(s.constData(), s.constData() + s.size(), p.constData(), p.constData() + p.size(),
                                    e.isEmpty() ? QChar() : e[0])
                              ? 1
                              : 0);
}

void fnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    default: sqlite3_result_double(ctx, std::ceil(sqlite3_value_double(argv[0])));
  }
}

void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    default: sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
  }
}

// --- Numbers -------------------------------------------------------------------

const char* numberTypeName(NumberKind k) {
  switch (k) {
    case NumberKind::None:
    case NumberKind::Int:
      return "int";
    case NumberKind::BigInt:
      return "bigint";
    case NumberKind::SmallInt:
      return "smallint";
    case NumberKind::TinyInt:
      return "tinyint";
    case NumberKind::Float:
      return "float";
    case NumberKind::Money:
      return "money";
    case NumberKind::SmallMoney:
      return "smallmoney";
    case NumberKind::Decimal:
      return "numeric";
    case NumberKind::Bit:
      return "bit";
  }
  return "int";
}

bool integerKind(NumberKind k) {
  return k == NumberKind::Int || k == NumberKind::BigInt || k == NumberKind::SmallInt || k == NumberKind::TinyInt;
}

bool fitsKind(NumberKind k, qint64 v) {
  switch (k) {
    case NumberKind::Int:
      return v >= INT_MIN && v <= INT_MAX;
    case NumberKind::SmallInt:
      return v >= -32768 && v <= 32767;
    case NumberKind::TinyInt:
      return v >= 0 && v <= 255;
    case NumberKind::Money:
      return v >= -922337203685477LL && v <= 922337203685477LL;
    case NumberKind::SmallMoney:
      return v >= -214748 && v <= 214748;
    default:
      return true;
  }
}

QString overflowMessage(NumberKind k) {
  return QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
      .arg(QLatin1String(numberTypeName(k)));
}

// A number as SQLite holds it: a whole one as an integer, any other as a double.
void resultNumber(sqlite3_context* ctx, const Number& n) {
  if (n.whole)
    sqlite3_result_int64(ctx, n.i);
  else
    sqlite3_result_double(ctx, n.d);
}

// `n` converted by CAST/CONVERT to `k` (a numeric of scale `scale`, whose
// precision the conversion does not check), as the server converts it: the
// integer kinds drop the fraction, money and numerics round to their scale,
// a bit is 1 for any number but 0; past the range is the server's overflow.
// Money, numerics and floats come as doubles.
void resultConverted(sqlite3_context* ctx, NumberKind k, int scale, Number n) {
  QString error;
  if (!NumberWritten(NumberType{k, k == NumberKind::Decimal ? 38 : 0, scale}, &n, &error)) {
    resultError(ctx, error);
    return;
  }
  switch (k) {
    case NumberKind::Float:
    case NumberKind::Money:
    case NumberKind::SmallMoney:
    case NumberKind::Decimal:
      sqlite3_result_double(ctx, n.real());
      return;
    default:
      resultNumber(ctx, n);
  }
}

bool integerText(QStringView s, qint64* out, bool* overflow) {
  qsizetype i = 0;
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
  if (i == s.size()) return false;
  for (qsizetype k = i; k < s.size(); ++k) {
    if (s[k] < QLatin1Char('0') || s[k] > QLatin1Char('9')) return false;
  }
  bool ok = false;
  *out = s.toLongLong(&ok);
  *overflow = !ok;
  return true;
}

const char kBinaryToNumber[] =
    "Implicit conversion from data type varbinary to %1 is not allowed. Use the CONVERT function to run this query.";

// rrs_tonumber(value, kind, scale): CAST/CONVERT to a number type, refusing
// a text that is no number of that type, as the server does.
void fnToNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto kind = NumberKind(sqlite3_value_int(argv[1]));
  const int scale = sqlite3_value_int(argv[2]);
  sqlite3_value* v = argv[0];
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      sqlite3_result_null(ctx);
      return;
    case SQLITE_INTEGER:
      resultConverted(ctx, kind, scale, Number{true, sqlite3_value_int64(v), 0});
      return;
    case SQLITE_FLOAT:
      resultConverted(ctx, kind, scale, Number{false, 0, sqlite3_value_double(v)});
      return;
    case SQLITE_TEXT:
      break;
    default:
      resultError(ctx, QStringLiteral("Explicit conversion from data type varbinary to %1 is not allowed.")
                           .arg(QLatin1String(numberTypeName(kind))));
      return;
  }
  Number n;
  QString error;
  // Money and numerics take the text's digits exactly.
  if (kind == NumberKind::Money || kind == NumberKind::SmallMoney || kind == NumberKind::Decimal) {
    if (!TextWritten(textOf(v), NumberType{kind, kind == NumberKind::Decimal ? 38 : 0, scale}, &n, &error)) {
      resultError(ctx, error);
      return;
    }
    sqlite3_result_double(ctx, n.real());
    return;
  }
  if (!TextToNumber(textOf(v), kind, &n, &error)) {
    resultError(ctx, error);
    return;
  }
  resultConverted(ctx, kind, scale, n);
}

// rrs_num(type, value): a value written into a number column of `type`
// (NumberCode), converted as the server converts it and refused where the
// column cannot hold it (CheckWritten). A value the conversion leaves as
// it is goes on as it came.
void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[1];
  const NumberType type = NumberTypeOfCode(sqlite3_value_int(argv[0]));
  Number n;
  QString error;
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      sqlite3_result_null(ctx);
      return;
    case SQLITE_INTEGER:
      n.i = sqlite3_value_int64(v);
      if (!NumberWritten(type, &n, &error)) break;
      if (n.whole && n.i == sqlite3_value_int64(v)) return sqlite3_result_value(ctx, v);
      return resultNumber(ctx, n);
    case SQLITE_FLOAT:
      n.whole = false;
      n.d = sqlite3_value_double(v);
      if (!NumberWritten(type, &n, &error)) break;
      if (!n.whole && n.d == sqlite3_value_double(v)) return sqlite3_result_value(ctx, v);
      return resultNumber(ctx, n);
    case SQLITE_TEXT:
      if (!TextWritten(textOf(v), type, &n, &error)) break;
      return resultNumber(ctx, n);
    default:
      error = QString::fromLatin1(kBinaryToNumber).arg(QLatin1String(numberTypeName(type.kind)));
  }
  resultError(ctx, error);
}

// --- Arithmetic ----------------------------------------------------------------
//
// The server's arithmetic operators, checked as the server checks them: no
// result is infinite or not a number (SQLite's own operators would give
// infinity, stored as it is, and Null for what is no number), an integer
// does not wrap, and a division by zero is an error.

const char kFloatOverflow[] = "Arithmetic overflow error converting expression to data type float.";
const char kInvalidFloat[] = "An invalid floating point operation occurred.";

// A value in a calculation: what SQLite hands a function, and what one returns.
struct Term {
  int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT (a blob as text) or SQLITE_NULL
  qint64 i = 0;
  double d = 0;
  QString s;

  Term() = default;
  explicit Term(sqlite3_value* v) : type(sqlite3_value_type(v)) {
    switch (type) {
      case SQLITE_NULL:
        break;
      case SQLITE_INTEGER:
        i = sqlite3_value_int64(v);
        break;
      case SQLITE_FLOAT:
        d = sqlite3_value_double(v);
        break;
      default:
        type = SQLITE_TEXT;
        s = textOf(v);
    }
  }
  bool number() const { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; }
  double real() const { return type == SQLITE_INTEGER ? double(i) : d; }
  void setInt(qint64 v) { type = SQLITE_INTEGER, i = v; }
  void setReal(double v) { type = SQLITE_FLOAT, d = v; }
  void setText(const QString& v) { type = SQLITE_TEXT, s = v; }
  void result(sqlite3_context* ctx) const {
    switch (type) {
      case SQLITE_NULL:
        sqlite3_result_null(ctx);
        break;
      case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, i);
        break;
      case SQLITE_FLOAT:
        sqlite3_result_double(ctx, d);
        break;
      default:
        resultText(ctx, s);
    }
  }
};

// A term as a number: a number as it is, a text converted to `kind` as the
// server converts it (TextToNumber). False, with the server's message, for
// a text that is no such number.
bool asNumber(const Term& v, NumberKind kind, Term* out, QString* error) {
  if (v.number()) {
    *out = v;
    return true;
  }
  Number n;
  if (!TextToNumber(v.s, kind, &n, error)) return false;
  if (n.whole)
    out->setInt(n.i);
  else
    out->setReal(n.d);
  return true;
}

// What a number of the statement is when the translation could not tell:
// what it holds (a whole number an int, or a bigint past its range; a
// fraction a float, as a bound double is on the server).
NumberKind kindOfValue(const Term& t) {
  if (t.type == SQLITE_FLOAT) return NumberKind::Float;
  if (t.type == SQLITE_INTEGER) return t.i >= INT_MIN && t.i <= INT_MAX ? NumberKind::Int : NumberKind::BigInt;
  return NumberKind::None;
}

// The kind a text side of operator `code` is converted to: the one the
// translation chose, or the number's on the other side.
NumberKind textKindOf(int code, const Term& other) {
  const auto chosen = NumberKind((code / kCalcTextKind) & 15);
  return chosen != NumberKind::None ? chosen : kindOfValue(other);
}

bool finiteInto(Term& a, double r, QString* error) {
  if (!std::isfinite(r)) {
    *error = QLatin1String(kFloatOverflow);
    return false;
  }
  a.setReal(r);
  return true;
}

// r = x op y of two whole numbers (+ - * / %), y not 0: false on an overflow,
// of SQLite's integers or, for an operator of two ints (kCalcIntResult), of
// the server's int.
bool wholeArith(int code, qint64 x, qint64 y, qint64* r) {
  bool overflow = false;
  switch (CalcOp(code & kCalcOpMask)) {
    case CalcOp::Add:
    case CalcOp::AddAny:
      overflow = __builtin_add_overflow(x, y, r);
      break;
    case CalcOp::Subtract:
    case CalcOp::SubtractAny:
      overflow = __builtin_sub_overflow(x, y, r);
      break;
    case CalcOp::Multiply:
      overflow = __builtin_mul_overflow(x, y, r);
      break;
    // The one quotient that does not fit.
    case CalcOp::Divide:
      overflow = x == LLONG_MIN && y == -1;
      if (!overflow) *r = x / y;
      break;
    case CalcOp::Modulo:
      *r = y == -1 ? 0 : x % y;
      break;
    default:
      break;
  }
  return !overflow && (!(code & kCalcIntResult) || (*r >= INT_MIN && *r <= INT_MAX));
}

// p op q of two numbers, one of them a float.
double realArith(int code, double p, double q) {
  switch (CalcOp(code & kCalcOpMask)) {
    case CalcOp::Subtract:
    case CalcOp::SubtractAny:
      return p - q;
    case CalcOp::Multiply:
      return p * q;
    case CalcOp::Divide:
      return p / q;
    case CalcOp::Modulo:
      return std::fmod(p, q);
    default:
      return p + q;
  }
}

// a = a op b for the operators of numbers (+ - * / %); a text side is
// converted first (textKindOf).
bool numeric(int code, Term& a, const Term& b, QString* error) {
  Term x, y;
  if (!asNumber(a, textKindOf(code, b), &x, error) || !asNumber(b, textKindOf(code, a), &y, error)) return false;
  const auto op = CalcOp(code & kCalcOpMask);
  if ((op == CalcOp::Divide || op == CalcOp::Modulo) && y.real() == 0) {
    *error = QLatin1String(kDivideByZero);
    return false;
  }
  if (x.type == SQLITE_INTEGER && y.type == SQLITE_INTEGER) {
    qint64 r = 0;
    if (!wholeArith(code, x.i, y.i, &r)) {
      *error = QLatin1String(kIntOverflow);
      return false;
    }
    a.setInt(r);
    return true;
  }
  return finiteInto(a, realArith(code, x.real(), y.real()), error);
}

bool dateText(const Term& t, QDateTime* dt) {
  return t.type == SQLITE_TEXT && (ParseStored(t.s, dt) || ParseDateTime(t.s, dt, false));
}

// A term as a day number from the base day: a number is days, a date-time
// (a text holding one) its day number, a blank text the base day.
bool dayNumberOf(const Term& v, double* out, QString* error) {
  if (v.number()) {
    *out = v.real();
    return true;
  }
  QDateTime dt;
  if (ParseStored(v.s, &dt) || ParseDateTime(v.s, &dt, true)) {
    *out = double(kBaseDay.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    return true;
  }
  if (v.s.trimmed().isEmpty()) {
    *out = 0;
    return true;
  }
  *error = QLatin1String(kConversionFailed);
  return false;
}

// a = a + b or a - b where either is a date-time, both counted in days from
// the base day: a date-time ("date - date" is the time between them on the
// base day, as on the server).
bool dateArith(Term& a, const Term& b, int sign, QString* error) {
  double x = 0, y = 0;
  if (!dayNumberOf(a, &x, error) || !dayNumberOf(b, &y, error)) return false;
  const double days = sign < 0 ? x - y : x + y;
  if (!std::isfinite(days) || days < double(kFirstDay) || days >= double(kLastDay + 1)) {
    *error = QLatin1String(kDateOverflow);
    return false;
  }
  const double whole = std::floor(days);
  a.setText(StoreDateTime(
      naive(kBaseDay.addDays(qint64(whole)), QTime(0, 0)).addMSecs(qint64(std::llround((days - whole) * 86400000.0)))));
  return true;
}

// rrs_daynumber(date, kind): a date-time cast to a number, its day number
// (whole days rounded for the integer types).
void fnDayNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const Term v(argv[0]);
  if (v.type == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto kind = NumberKind(sqlite3_value_int(argv[1]));
  double days = 0;
  QString error;
  if (!dayNumberOf(v, &days, &error)) {
    resultError(ctx, error);
    return;
  }
  if (integerKind(kind)) {
    resultConverted(ctx, kind, 0, Number{false, 0, std::floor(days + 0.5)});
    return;
  }
  sqlite3_result_double(ctx, days);
}

// `+` where the translator could not tell numbers from text: numbers add,
// texts join, a date-time and a number add days, and a text that holds a
// number adds to a number (as the server converts it).
bool addAny(int code, Term& a, const Term& b, QString* error) {
  if (!a.number() && !b.number()) {
    a.s += b.s;
    return true;
  }
  QDateTime dt;
  if (dateText(a.number() ? b : a, &dt)) return dateArith(a, b, 1, error);
  return numeric(code, a, b, error);
}

// A term as SQLite's || writes it.
QString joinedText(const Term& t) {
  switch (t.type) {
    case SQLITE_INTEGER:
      return QString::number(t.i);
    case SQLITE_FLOAT: {
      char buf[40];
      sqlite3_snprintf(int(sizeof buf), buf, "%!.15g", t.d);
      return QString::fromLatin1(buf);
    }
    default:
      return t.s;
  }
}

// The whole part of a number, as SQLite's & and | take it.
qint64 wholeOf(const Term& t) {
  if (t.type == SQLITE_INTEGER) return t.i;
  if (t.d <= -9.223372036854775807e18) return LLONG_MIN;
  if (t.d >= 9.223372036854775807e18) return LLONG_MAX;
  return qint64(t.d);
}

// a written into a number column of `type`: converted and checked as
// rrs_num converts and checks it.
bool written(const NumberType& type, Term& a, QString* error) {
  Number n{a.type == SQLITE_INTEGER, a.i, a.d};
  if (a.number() ? !NumberWritten(type, &n, error) : !TextWritten(a.s, type, &n, error)) return false;
  if (n.whole)
    a.setInt(n.i);
  else
    a.setReal(n.d);
  return true;
}

// a = a op b, neither Null; false with the server's message when it fails.
bool apply(int code, Term& a, const Term& b, QString* error) {
  switch (CalcOp(code & kCalcOpMask)) {
    case CalcOp::Written:
      return written(NumberTypeOfCode(int(b.i)), a, error);
    case CalcOp::Add:
    case CalcOp::Subtract:
    case CalcOp::Multiply:
    case CalcOp::Divide:
    case CalcOp::Modulo:
      return numeric(code, a, b, error);
    case CalcOp::AddAny:
      return addAny(code, a, b, error);
    case CalcOp::SubtractAny: {
      QDateTime dt;
      if (dateText(a, &dt) || dateText(b, &dt)) return dateArith(a, b, -1, error);
      return numeric(code, a, b, error);
    }
    case CalcOp::AddDays:
      return dateArith(a, b, 1, error);
    case CalcOp::SubtractDays:
      return dateArith(a, b, -1, error);
    case CalcOp::Join:
      if (a.type == SQLITE_TEXT)
        a.s += joinedText(b);
      else
        a.setText(joinedText(a) + joinedText(b));
      return true;
    case CalcOp::BitAnd:
    case CalcOp::BitOr: {
      Term x, y;
      if (!asNumber(a, NumberKind::None, &x, error) || !asNumber(b, NumberKind::None, &y, error)) return false;
      a.setInt(CalcOp(code & kCalcOpMask) == CalcOp::BitAnd ? wholeOf(x) & wholeOf(y) : wholeOf(x) | wholeOf(y));
      return true;
    }
  }
  *error = QStringLiteral("Unknown operator %1 in a calculation.").arg(code);
  return false;
}

// The operators and values of a long chain, handed in runs by rrs_operands
// to rrs_calc (as a pointer, which SQL sees as Null): a call takes at most
// 127 values, and SQLite's parser nests calls only so deep.
struct Step {
  int op;
  Term value;
};
using Steps = std::vector<Step>;
const char kSteps[] = "rrs_operands";

// Walks "operator, value" pairs and runs from argv[from]; `each` returns
// false to stop. False when a pair lacks its value.
template <class Each>
bool walkSteps(int argc, sqlite3_value** argv, int from, const Each& each) {
  for (int k = from; k < argc;) {
    if (const auto* run = static_cast<const Steps*>(sqlite3_value_pointer(argv[k], kSteps))) {
      for (const Step& step : *run) {
        if (!each(step.op, step.value)) return true;
      }
      ++k;
      continue;
    }
    if (k + 1 >= argc) return false;
    if (!each(sqlite3_value_int(argv[k]), Term(argv[k + 1]))) return true;
    k += 2;
  }
  return true;
}

void fnOperands(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* run = new Steps;
  run->reserve(size_t(argc / 2 + 1));
  const bool whole = walkSteps(argc, argv, 0, [&](int op, const Term& v) {
    run->push_back({op, v});
    return true;
  });
  if (!whole) {
    delete run;
    sqlite3_result_error(ctx, "rrs_operands: an operator without its value", -1);
    return;
  }
  sqlite3_result_pointer(ctx, run, kSteps, [](void* p) { delete static_cast<Steps*>(p); });
}

// The rest of an rrs_calc chain, from argv[k] on, with `acc` the value so
// far: worked in Terms, for any value or operator that is no plain number
// or operator of numbers (a text, a Null, a date-time's days, a run).
[[gnu::noinline]] void calcTerms(sqlite3_context* ctx, int argc, sqlite3_value** argv, int k, Term acc) {
  QString error;
  bool failed = false;
  const bool complete = walkSteps(argc, argv, k, [&](int op, const Term& v) {
    if (v.type == SQLITE_NULL) {
      acc = Term();
      return false;
    }
    if (apply(op, acc, v, &error)) return true;
    failed = true;
    return false;
  });
  if (!complete) {
    sqlite3_result_error(ctx, "rrs_calc: an operator without its value", -1);
  } else if (failed) {
    resultError(ctx, error);
  } else {
    acc.result(ctx);
  }
}

// The rest of an rrs_calc chain from argv[k] on, its value so far the
// number a plain loop of fnCalc reached (whole: i, else d).
[[gnu::noinline]] void calcTermsAfter(sqlite3_context* ctx, int argc, sqlite3_value** argv, int k, bool whole, qint64 i,
                                      double d) {
  Term acc;
  if (whole)
    acc.setInt(i);
  else
    acc.setReal(d);
  calcTerms(ctx, argc, argv, k, std::move(acc));
}

// A chain whose first value is no number.
[[gnu::noinline]] void calcTermsFromFirst(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  calcTerms(ctx, argc, argv, 1, Term(argv[0]));
}

// The value so far written into a number column of the type `code` stands
// for; false, with the error as the result, where it does not fit.
[[gnu::noinline]] bool calcWritten(sqlite3_context* ctx, sqlite3_value* code, Number* n) {
  QString error;
  if (NumberWritten(NumberTypeOfCode(sqlite3_value_int(code)), n, &error)) return true;
  resultError(ctx, error);
  return false;
}

// What a step of numbers came to in rrs_calc's loops.
enum class Stepped { Done, Failed, NotPlain };

// *d = p op q, one of them a float, as realArith and the checks of numeric
// work it; Failed with the error as the result.
[[gnu::always_inline]] inline Stepped realStep(sqlite3_context* ctx, int code, double p, double q, double* d) {
  switch (CalcOp(code & kCalcOpMask)) {
    case CalcOp::Add:
    case CalcOp::AddAny:
      *d = p + q;
      break;
    case CalcOp::Subtract:
    case CalcOp::SubtractAny:
      *d = p - q;
      break;
    case CalcOp::Multiply:
      *d = p * q;
      break;
    case CalcOp::Divide:
    case CalcOp::Modulo:
      if (q == 0) {
        sqlite3_result_error(ctx, kDivideByZero, -1);
        return Stepped::Failed;
      }
      *d = realArith(code, p, q);
      break;
    default:
      return Stepped::NotPlain;
  }
  if (std::isfinite(*d)) return Stepped::Done;
  sqlite3_result_error(ctx, kFloatOverflow, -1);
  return Stepped::Failed;
}

// The operators of an rrs_calc call, read once for all the rows of a
// statement: reading them for every row (a call each) cost a list read or
// summed about as much as the arithmetic. They are written into the
// translation, so SQLite keeps what the function attaches to the first of
// them (auxiliary data) for as long as the statement runs.
//
// What is kept is the pointer alone (no memory of its own, nothing to take
// back when the statement ends): the operators packed into its bits,
// kCalcPlanBits each, and a bit that makes it no null pointer. A chain of
// more operators than fit, or with a run of operands (rrs_operands) among
// them, keeps an empty plan and reads its operators as it goes.
using CalcPlan = quintptr;
constexpr int kCalcPlanBits = 9;
constexpr CalcPlan kCalcPlanKept = CalcPlan(1) << (sizeof(CalcPlan) * 8 - 1);
constexpr int kCalcPlanOps = int(sizeof(CalcPlan) * 8 - 1) / kCalcPlanBits;
static_assert(int(CalcOp::Written) + kCalcIntResult + kCalcTextKind * 15 < (1 << kCalcPlanBits),
              "every operator's code fits a plan");

// Keeping a plan costs SQLite an allocation each time the statement runs,
// more than a statement of one row spends reading its operators. So a call
// gets a plan only once it has run kCallsBeforePlan times without one: a
// statement of many rows gets it early in its run, one of a single row run
// again and again about every kCallsBeforePlan runs (each run starts
// without the plan of the last). A call is known by its context, which
// SQLite keeps for one call of a statement for as long as the statement
// stands; a few are followed per connection (rrs_calc's user data), each in
// the place its context's address gives it, where another call takes over
// counting from 1. Whatever is counted, a plan holds the call's operators:
// the count decides only when it is made.
constexpr quint32 kCallsBeforePlan = 32;
struct CallSites {
  struct Site {
    const sqlite3_context* ctx = nullptr;
    quint32 calls = 0;
    bool planned = false;  // a plan was kept for it since its count began
  };
  Site sites[8];

  // Whether the call of `ctx` has run often enough without a plan to keep one.
  bool wantPlan(const sqlite3_context* ctx) {
    Site& site = sites[(quintptr(ctx) / alignof(std::max_align_t)) % std::size(sites)];
    // Another call's place, or planned before and without one now (its
    // statement runs again): counted from 1.
    if (site.ctx != ctx || site.planned) {
      site = Site{ctx, 1, false};
      return false;
    }
    if (++site.calls < kCallsBeforePlan) return false;
    site.planned = true;
    return true;
  }
};

// The plan of an rrs_calc call of argc values and operators kept for none
// yet: made when the call wants one, 0 where its operators are read as it
// goes.
[[gnu::noinline]] CalcPlan makeCalcPlan(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // A run in the first operator's place changes from row to row: SQLite
  // drops what is kept on such an argument after every call.
  if (!static_cast<CallSites*>(sqlite3_user_data(ctx))->wantPlan(ctx) || sqlite3_value_type(argv[1]) != SQLITE_INTEGER)
    return 0;
  CalcPlan plan = 0;
  for (int k = 1; k < argc; k += 2) {
    const sqlite3_int64 code = sqlite3_value_type(argv[k]) == SQLITE_INTEGER ? sqlite3_value_int64(argv[k]) : -1;
    if (code < 0 || code >= (1 << kCalcPlanBits)) {
      plan = 0;  // an empty plan: read as it goes, every row
      break;
    }
    plan |= CalcPlan(code) << (kCalcPlanBits * (k / 2));
  }
  sqlite3_set_auxdata(ctx, 1, reinterpret_cast<void*>(plan | kCalcPlanKept), nullptr);
  return plan;
}

// The plan of an rrs_calc call of argc values and operators: its operators
// from the first on, kCalcPlanBits each; 0 where they are read as it goes.
[[gnu::always_inline]] inline CalcPlan calcPlan(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 3 || argc > 2 * kCalcPlanOps + 1 || argc % 2 == 0) return 0;
  if (void* kept = sqlite3_get_auxdata(ctx, 1)) return reinterpret_cast<CalcPlan>(kept) & ~kCalcPlanKept;
  return makeCalcPlan(ctx, argc, argv);
}

// The operator at *at: the plan's next (taken off it), or read.
[[gnu::always_inline]] inline int nextOp(CalcPlan* plan, sqlite3_value* const* at) {
  if (*plan == 0) return sqlite3_value_int(*at);
  const int code = int(*plan & ((CalcPlan(1) << kCalcPlanBits) - 1));
  *plan >>= kCalcPlanBits;
  return code;
}

// rrs_calc from the operator at `at` on to `end`, its value so far whole (i)
// or a float (d): calcNumbers out of the way of a caller's own loop (after a
// float written into an integer column).
void calcFrom(sqlite3_context* ctx, sqlite3_value** at, sqlite3_value** end, bool whole, qint64 i, double d,
              CalcPlan plan);

// The rest of the chain from the operator at `at` on to `end`, worked in
// Terms: calcTermsAfter of the arguments that are left.
[[gnu::always_inline]] inline void calcTermsFrom(sqlite3_context* ctx, sqlite3_value** at, sqlite3_value** end,
                                                 bool whole, qint64 i, double d) {
  calcTermsAfter(ctx, int(end - at), at, 0, whole, i, d);
}

// rrs_calc's loops of numbers from the operator at `at` on to `end`, the
// value so far whole (i) or a float (d): a loop for each, holding its one
// value in a register. From the first value or operator of any other kind
// on, the rest is worked in Terms (calcTerms).
//
// A step reads its value's type before its operator, and the loops know
// their place by one pointer and its end: less of what a step keeps across
// its calls of SQLite's is then put aside and read back at every step.
[[gnu::always_inline]] inline void calcNumbers(sqlite3_context* ctx, sqlite3_value** at, sqlite3_value** const end,
                                               bool whole, qint64 i, double d, CalcPlan plan) {
  if (!whole) goto real;
  // A whole number so far.
  for (; end - at > 1; at += 2) {
    const int type = sqlite3_value_type(at[1]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) break;
    // An operator is an int; a run of operands is a pointer, which reads as
    // Null, so as no operator (0).
    const int code = nextOp(&plan, at);
    const auto op = CalcOp(code & kCalcOpMask);
    if (op == CalcOp::Written) {
      Number n{true, i, 0};
      if (!calcWritten(ctx, at[1], &n)) return;
      if (n.whole) {
        i = n.i;
        continue;
      }
      d = n.d;
      at += 2;
      goto real;
    }
    if (type == SQLITE_FLOAT) {
      // One of them a float: on in floats.
      const Stepped s = realStep(ctx, code, double(i), sqlite3_value_double(at[1]), &d);
      if (s == Stepped::Failed) return;
      if (s == Stepped::NotPlain) break;
      at += 2;
      goto real;
    }
    const qint64 y = sqlite3_value_int64(at[1]);
    bool overflow;
    switch (op) {
      case CalcOp::Add:
      case CalcOp::AddAny:
        overflow = __builtin_add_overflow(i, y, &i);
        break;
      case CalcOp::Subtract:
      case CalcOp::SubtractAny:
        overflow = __builtin_sub_overflow(i, y, &i);
        break;
      case CalcOp::Multiply:
        overflow = __builtin_mul_overflow(i, y, &i);
        break;
      case CalcOp::Divide:
      case CalcOp::Modulo:
        if (y == 0) return sqlite3_result_error(ctx, kDivideByZero, -1);
        overflow = !wholeArith(code, i, y, &i);
        break;
      default:
        return calcTermsFrom(ctx, at, end, true, i, 0);  // no operator of numbers
    }
    // An operator of two ints gives an int on the server (wholeArith's).
    if (overflow || ((code & kCalcIntResult) && (i < INT_MIN || i > INT_MAX)))
      return sqlite3_result_error(ctx, kIntOverflow, -1);
  }
  if (at < end) return calcTermsFrom(ctx, at, end, true, i, 0);
  return sqlite3_result_int64(ctx, i);

real:
  // A float so far.
  for (; end - at > 1; at += 2) {
    const int type = sqlite3_value_type(at[1]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) break;
    const int code = nextOp(&plan, at);
    if (CalcOp(code & kCalcOpMask) == CalcOp::Written) {
      Number n{false, 0, d};
      if (!calcWritten(ctx, at[1], &n)) return;
      if (n.whole) return calcFrom(ctx, at + 2, end, true, n.i, 0, plan);
      d = n.d;
      continue;
    }
    const Stepped s = realStep(ctx, code, d, sqlite3_value_double(at[1]), &d);
    if (s == Stepped::Failed) return;
    if (s == Stepped::NotPlain) break;
  }
  if (at < end) return calcTermsFrom(ctx, at, end, false, 0, d);
  sqlite3_result_double(ctx, d);
}

[[gnu::noinline]] void calcFrom(sqlite3_context* ctx, sqlite3_value** at, sqlite3_value** end, bool whole, qint64 i,
                                double d, CalcPlan plan) {
  calcNumbers(ctx, at, end, whole, i, d, plan);
}

// rrs_calc(a, op, b, op, c, ...): the server's operators of one level (CalcOp)
// from left to right, with runs of them (rrs_operands) in place of pairs. A
// Null anywhere makes the result Null, and what failed before a Null failed
// first.
//
// Numbers and their operators, what nearly every call holds (a column of
// a list read or summed runs it for each of its rows), are worked in plain
// integers and doubles (calcNumbers), everything else out of their way.
void fnCalc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
      return calcNumbers(ctx, argv + 1, argv + argc, true, sqlite3_value_int64(argv[0]), 0, calcPlan(ctx, argc, argv));
    case SQLITE_FLOAT:
      return calcNumbers(ctx, argv + 1, argv + argc, false, 0, sqlite3_value_double(argv[0]), calcPlan(ctx, argc, argv));
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    default:
      return calcTermsFromFirst(ctx, argc, argv);
  }
}

// rrs_checked(value): a number an aggregate computed (SUM, AVG), refused when
// it went past the range of a float.
void fnChecked(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(argv[0]))) {
    sqlite3_result_error(ctx, kFloatOverflow, -1);
    return;
  }
  sqlite3_result_value(ctx, argv[0]);
}

// The number argument of a mathematical function: false, with the result set,
// for Null and for a text that holds no number.
bool mathArg(sqlite3_context* ctx, sqlite3_value* v, double* out) {
  if (sqlite3_value_type(v) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return false;
  }
  Term n;
  QString error;
  if (!asNumber(Term(v), NumberKind::Float, &n, &error)) {
    resultError(ctx, error);
    return false;
  }
  *out = n.real();
  return true;
}

// What the server says of a mathematical function's result that is no finite
// number: outside the function's domain (the square root of -1), or past the
// range of a float.
void resultMath(sqlite3_context* ctx, double r) {
  if (std::isnan(r))
    sqlite3_result_error(ctx, kInvalidFloat, -1);
  else if (std::isinf(r))
    sqlite3_result_error(ctx, kFloatOverflow, -1);
  else
    sqlite3_result_double(ctx, r);
}

void fnSqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double x = 0;
  if (mathArg(ctx, argv[0], &x)) resultMath(ctx, std::sqrt(x));
}

void fnSquare(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double x = 0;
  if (mathArg(ctx, argv[0], &x)) resultMath(ctx, x * x);
}

void fnExp(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double x = 0;
  if (mathArg(ctx, argv[0], &x)) resultMath(ctx, std::exp(x));
}

void fnPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double x = 0, y = 0;
  if (mathArg(ctx, argv[0], &x) && mathArg(ctx, argv[1], &y)) {
    // 0 to a negative power is no number at all.
    resultMath(ctx, x == 0 && y < 0 ? std::nan("") : std::pow(x, y));
  }
}

// LOG(x[, base]): the natural logarithm, as the server's LOG, or to the base given.
void fnLog(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  double x = 0, base = 0;
  if (!mathArg(ctx, argv[0], &x)) return;
  if (argc > 1 && !mathArg(ctx, argv[1], &base)) return;
  if (x <= 0 || (argc > 1 && (base <= 0 || base == 1))) {
    sqlite3_result_error(ctx, kInvalidFloat, -1);
    return;
  }
  resultMath(ctx, argc > 1 ? std::log(x) / std::log(base) : std::log(x));
}

void fnLog10(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double x = 0;
  if (!mathArg(ctx, argv[0], &x)) return;
  if (x <= 0) {
    sqlite3_result_error(ctx, kInvalidFloat, -1);
    return;
  }
  resultMath(ctx, std::log10(x));
}

int collateText(void*, int na, const void* a, int nb, const void* b) {
  return CompareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

}  // namespace

// --- Numbers written and converted -------------------------------------------

namespace {

// NumberTypeOf for a declaration in upper case, its blanks trimmed.
NumberType numberTypeOfUpper(const QByteArray& d) {
  // In this order: the first that fits.
  static const struct {
    const char* word;
    bool anywhere;  // anywhere in the type, or at its start
    NumberKind kind;
  } kinds[] = {
      {"BIT", false, NumberKind::Bit},
      {"BOOL", false, NumberKind::Bit},
      {"BIGINT", false, NumberKind::BigInt},
      {"SMALLINT", false, NumberKind::SmallInt},
      {"TINYINT", false, NumberKind::TinyInt},
      {"INT", true, NumberKind::Int},
      {"SMALLMONEY", false, NumberKind::SmallMoney},
      {"MONEY", true, NumberKind::Money},
      {"NUMERIC", false, NumberKind::Decimal},
      {"DEC", false, NumberKind::Decimal},
      {"REAL", false, NumberKind::Float},
      {"FLOAT", false, NumberKind::Float},
      {"DOUBLE", false, NumberKind::Float},
  };
  NumberType t;
  for (const auto& k : kinds) {
    if (k.anywhere ? d.contains(k.word) : d.startsWith(k.word)) {
      t.kind = k.kind;
      break;
    }
  }
  if (t.kind != NumberKind::Decimal) return t;
  // NUMERIC(p[, s]): the server's 18 and 0 where they are not given.
  t.precision = 18;
  const qsizetype open = d.indexOf('('), close = d.indexOf(')');
  if (open > 0 && close > open) {
    const QList<QByteArray> parts = d.mid(open + 1, close - open - 1).split(',');
    bool ok = false;
    const int p = parts.value(0).trimmed().toInt(&ok);
    if (ok) t.precision = qBound(1, p, 38);
    const int sc = parts.size() > 1 ? parts[1].trimmed().toInt(&ok) : 0;
    if (ok) t.scale = qBound(0, sc, t.precision);
  }
  return t;
}

}  // namespace

NumberType NumberTypeOf(QByteArrayView declared) {
  return numberTypeOfUpper(declared.toByteArray().toUpper().trimmed());
}

ColumnInfo ColumnInfoOf(QByteArrayView declared) {
  const QByteArray d = declared.toByteArray().toUpper().trimmed();
  ColumnInfo info;
  info.number = numberTypeOfUpper(d);
  switch (info.number.kind) {
    case NumberKind::Bit:
      info.type = ColumnType::Bit;
      break;
    case NumberKind::Int:
    case NumberKind::BigInt:
    case NumberKind::SmallInt:
    case NumberKind::TinyInt:
      info.type = ColumnType::Integer;
      break;
    case NumberKind::Float:
    case NumberKind::Money:
    case NumberKind::SmallMoney:
    case NumberKind::Decimal:
      info.type = ColumnType::Real;
      break;
    case NumberKind::None:
      if (d.startsWith("DATE") || d.startsWith("SMALLDATETIME") || d.startsWith("TIMESTAMP"))
        info.type = ColumnType::DateTime;
      else if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        info.type = ColumnType::Text;
      break;
  }
  return info;
}

int ScaleOf(const NumberType& type) {
  switch (type.kind) {
    case NumberKind::Money:
    case NumberKind::SmallMoney:
      return 4;
    case NumberKind::Decimal:
      return type.scale;
    default:
      return 0;
  }
}

QString DeclarationOf(const NumberType& type) {
  if (type.kind == NumberKind::Decimal) return QStringLiteral("NUMERIC(%1, %2)").arg(type.precision).arg(type.scale);
  return type.kind == NumberKind::None ? QString() : QString::fromLatin1(numberTypeName(type.kind)).toUpper();
}

namespace {

// --- Exact numbers ---
//
// Money and numerics are exact on the server: their range is decided on
// their digits, never on a double that rounds them (money's edge and the
// number one past it are the same double). A number is taken exactly as it
// comes: written in digits, as an integer, or as a double (whose value is
// exact too), then cut to its column's scale and compared with the range
// as a whole number of units of that scale.

using Wide = unsigned __int128;

// 10^0 .. 10^38: a numeric holds up to 38 digits.
constexpr std::array<Wide, 39> kPow10 = [] {
  std::array<Wide, 39> p{};
  p[0] = 1;
  for (size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();

// 10^0 .. 10^22, each exact as a double.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number at a scale: `coef` units of 10^-scale, with its sign.
struct Exact {
  bool negative = false;
  bool past = false;     // more than 38 digits: past every kind's range
  bool dropped = false;  // digits past the scale were dropped (or rounded)
  Wide coef = 0;
  int scale = 0;
};

// Digits past a column's scale: money and numerics round them half away
// from zero, the integer kinds drop them.
enum class Cut { Round, Truncate };

// The most units of its scale a kind holds, for a number of that sign.
Wide limitOf(const NumberType& t, bool negative) {
  constexpr Wide kInt = Wide(1) << 31, kBig = Wide(1) << 63;
  switch (t.kind) {
    case NumberKind::TinyInt:
      return negative ? 0 : 255;
    case NumberKind::SmallInt:
      return negative ? 32768 : 32767;
    case NumberKind::Int:
    case NumberKind::SmallMoney:
      return negative ? kInt : kInt - 1;
    case NumberKind::BigInt:
    case NumberKind::Money:
      return negative ? kBig : kBig - 1;
    case NumberKind::Decimal:
      return kPow10[size_t(qBound(1, t.precision, 38))] - 1;
    default:
      return ~Wide(0);
  }
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Whether `s` is a number in digits: [sign] digits [. [digits]] or [sign] . digits.
bool decimalDigits(QStringView s) {
  qsizetype p = 0;
  if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-'))) ++p;
  int digits = 0;
  for (; p < s.size() && isDigit(s[p]); ++p) ++digits;
  if (p < s.size() && s[p] == QLatin1Char('.')) {
    for (++p; p < s.size() && isDigit(s[p]); ++p) ++digits;
  }
  return digits > 0 && p == s.size();
}

// A number in digits (decimalDigits) at `scale`, exactly.
Exact exactOfDigits(QStringView s, int scale, Cut cut) {
  Exact x;
  x.scale = scale;
  qsizetype p = 0;
  if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-'))) x.negative = s[p++] == QLatin1Char('-');
  int significant = 0;
  const auto take = [&](int digit) {
    if (x.coef == 0 && digit == 0) return true;
    if (++significant > 38) return x.past = true, false;
    x.coef = x.coef * 10 + Wide(digit);
    return true;
  };
  for (; p < s.size() && isDigit(s[p]); ++p) {
    if (!take(s[p].unicode() - '0')) return x;
  }
  if (p < s.size() && s[p] == QLatin1Char('.')) ++p;
  for (int f = 0; f < scale; ++f) {
    const int digit = p < s.size() && isDigit(s[p]) ? s[p++].unicode() - '0' : 0;
    if (!take(digit)) return x;
  }
  // What is left are digits past the scale: the first decides the rounding.
  for (qsizetype q = p; q < s.size() && !x.dropped; ++q) x.dropped = s[q] != QLatin1Char('0');
  if (cut == Cut::Round && p < s.size() && s[p] >= QLatin1Char('5')) ++x.coef;
  return x;
}

// A whole number at `scale`.
Exact exactOfWhole(qint64 i, int scale) {
  Exact x;
  x.scale = scale;
  x.negative = i < 0;
  const Wide magnitude = i < 0 ? Wide(-(i + 1)) + 1 : Wide(i);
  if (magnitude > kPow10[size_t(38 - scale)]) {
    x.past = true;
    return x;
  }
  x.coef = magnitude * kPow10[size_t(scale)];
  return x;
}

// A finite double at `scale`, exactly: a double is a whole number of 53 bits
// times a power of two.
Exact exactOfDouble(double d, int scale, Cut cut) {
  Exact x;
  x.scale = scale;
  x.negative = d < 0;
  const double a = std::fabs(d);
  if (a == 0) return x;
  if (a >= 0x1p127) {
    x.past = true;
    return x;
  }
  // a = mantissa * 2^e
  const auto bits = std::bit_cast<quint64>(a);
  const int biased = int(bits >> 52);
  quint64 mantissa = bits & ((quint64(1) << 52) - 1);
  int e = -1074;
  if (biased > 0) {
    mantissa |= quint64(1) << 52;
    e = biased - 1075;
  }
  if (e >= 0) {
    const Wide whole = Wide(mantissa) << e;
    if (whole > kPow10[size_t(38 - scale)]) {
      x.past = true;
      return x;
    }
    x.coef = whole * kPow10[size_t(scale)];
    return x;
  }
  const int k = -e;
  if (scale > 22) {
    // mantissa * 10^scale would not fit: the double's own digits, all of
    // them (k after the point), read as digits.
    char buf[1200];
    std::snprintf(buf, sizeof buf, "%.*f", k, a);
    x = exactOfDigits(QString::fromLatin1(buf), scale, cut);
    x.negative = d < 0;
    return x;
  }
  const Wide n = Wide(mantissa) * kPow10[size_t(scale)];  // < 2^53 * 10^22 < 2^127
  if (k >= 128) {
    x.dropped = true;  // less than half a unit
    return x;
  }
  x.coef = n >> k;
  const Wide rest = n - (x.coef << k);
  x.dropped = rest != 0;
  if (cut == Cut::Round && rest >= (Wide(1) << (k - 1))) ++x.coef;
  return x;
}

QString overflowOf(const NumberType& type) {
  return overflowMessage(type.kind == NumberKind::None ? NumberKind::Float : type.kind);
}

// The exact number `x` as a column of `type` holds it: false, with the
// server's overflow, past the range. A whole number stays one; any other is
// the nearest double (`same` when it is `x` exactly), and where a double
// holds fewer digits than the number (money past 2^53 units, a numeric of
// more than 15 digits) and the nearest one lies past the range, the next
// one toward zero, so that what a column holds is always within its range.
bool exactWritten(const NumberType& type, const Exact& x, const double* same, Number* out, QString* error) {
  if (x.past || x.coef > limitOf(type, x.negative)) {
    *error = overflowOf(type);
    return false;
  }
  const Wide unit = kPow10[size_t(x.scale)];
  const Wide whole = x.scale == 0 ? x.coef : x.coef / unit;
  if (whole * unit == x.coef && whole <= (Wide(1) << 63) - (x.negative ? 0 : 1)) {
    out->whole = true;
    out->i = qint64(x.negative ? -static_cast<__int128>(whole) : static_cast<__int128>(whole));
    return true;
  }
  out->whole = false;
  if (same && !x.dropped) {
    out->d = *same;
    return true;
  }
  double r = 0;
  if (x.coef < (Wide(1) << 53) && x.scale <= 22) {
    // Both exact as doubles: one correctly rounded division.
    r = double(quint64(x.coef)) / kTens[x.scale];
  } else {
    char digits[48];
    int n = 0;
    for (Wide c = x.coef; c > 0 || n == 0; c /= 10) digits[n++] = char('0' + int(c % 10));
    char text[64];
    int t = 0;
    while (n > 0) text[t++] = digits[--n];
    std::snprintf(text + t, sizeof text - size_t(t), "e-%d", x.scale);
    r = std::strtod(text, nullptr);
  }
  if (x.negative) r = -r;
  if (x.coef >= kPow10[15]) {
    for (;;) {
      const Exact back = exactOfDouble(r, x.scale, Cut::Round);
      if (!back.past && back.coef <= limitOf(type, x.negative)) break;
      r = std::nextafter(r, 0.0);
    }
  }
  out->d = r;
  return true;
}

// Whether a whole number of a numeric's digits before the point fits it.
bool wholeFitsDecimal(const NumberType& type, qint64 i) {
  const int digits = type.precision - type.scale;
  if (digits >= 19) return true;
  const Wide magnitude = i < 0 ? Wide(-(i + 1)) + 1 : Wide(i);
  return magnitude < kPow10[size_t(qMax(0, digits))];
}

// Whether digits (decimalDigits) are more than a numeric's 38.
bool pastNumeric(QStringView s) {
  int significant = 0;
  for (const QChar c : s) {
    if (isDigit(c) && (significant > 0 || c != QLatin1Char('0')) && ++significant > 38) return true;
  }
  return false;
}

// The digits of a text written into money or a numeric, as the server reads
// them: blanks around them are no matter, money takes a currency sign and
// thousands separators; no exponent, and no more digits than a numeric's.
// A blank text is no digits (0 in money, no numeric at all). False, with
// the server's conversion error.
bool exactText(QStringView text, NumberKind kind, QString* digits, QString* error) {
  QStringView s = text.trimmed();
  if (kind == NumberKind::Decimal) {
    if (!s.isEmpty() && decimalDigits(s) && !pastNumeric(s)) {
      *digits = s.toString();
      return true;
    }
    *error = QStringLiteral("Error converting data type varchar to numeric.");
    return false;
  }
  if (s.startsWith(QLatin1Char('$'))) s = s.mid(1).trimmed();
  QString m = s.toString();
  m.remove(QLatin1Char(','));
  if (m.isEmpty() || (decimalDigits(m) && !pastNumeric(m))) {
    *digits = m;
    return true;
  }
  *error = QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax.");
  return false;
}

}  // namespace

bool TextToNumber(QStringView text, NumberKind kind, Number* out, QString* error) {
  const QStringView s = text.trimmed();
  *out = Number{};
  const QString type = QLatin1String(numberTypeName(kind));
  switch (kind) {
    case NumberKind::Int:
    case NumberKind::BigInt:
    case NumberKind::SmallInt:
    case NumberKind::TinyInt:
    case NumberKind::Bit: {
      if (s.isEmpty()) return true;
      if (kind == NumberKind::Bit) {
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return out->i = 1, true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return true;
      }
      bool overflow = false;
      if (!integerText(s, &out->i, &overflow)) {
        *error = QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                     .arg(text.toString(), type);
        return false;
      }
      if (overflow || !fitsKind(kind, out->i)) {
        *error = QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.")
                     .arg(text.toString(), type);
        return false;
      }
      if (kind == NumberKind::Bit) out->i = out->i != 0;
      return true;
    }
    case NumberKind::Money:
    case NumberKind::SmallMoney:
    case NumberKind::Decimal: {
      QString digits;
      if (!exactText(text, kind, &digits, error)) return false;
      if (digits.isEmpty()) return true;
      out->whole = false;
      out->d = digits.toDouble();
      return true;
    }
    case NumberKind::Float: {
      // A blank text is 0 as a float.
      if (s.isEmpty()) return true;
      bool ok = false;
      out->whole = false;
      out->d = s.toDouble(&ok);
      if (ok && std::isfinite(out->d)) return true;
      *error = QStringLiteral("Error converting data type varchar to %1.").arg(type);
      return false;
    }
    case NumberKind::None:
      break;
  }
  // Any number: whole where it is one.
  bool overflow = false;
  if (s.isEmpty() || (integerText(s, &out->i, &overflow) && !overflow)) return true;
  out->i = 0;
  out->whole = false;
  if (numericText(s.toString(), &out->d)) return true;
  *error =
      QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text.toString());
  return false;
}

[[gnu::noinline]] bool NumberWrittenExactly(const NumberType& type, Number* n, QString* error) {
  if (n->whole) {
    switch (type.kind) {
      case NumberKind::None:
      case NumberKind::Float:
      case NumberKind::BigInt:
        return true;
      case NumberKind::Bit:
        n->i = n->i != 0;
        return true;
      case NumberKind::Decimal:
        if (wholeFitsDecimal(type, n->i)) return true;
        return exactWritten(type, exactOfWhole(n->i, type.scale), nullptr, n, error);
      default:
        if (fitsKind(type.kind, n->i)) return true;
        *error = overflowOf(type);
        return false;
    }
  }
  const double d = n->d;
  if (!std::isfinite(d)) {
    *error = overflowOf(type);
    return false;
  }
  switch (type.kind) {
    case NumberKind::None:
    case NumberKind::Float:
      return true;
    case NumberKind::Bit:
      *n = Number{true, d != 0, 0};
      return true;
    case NumberKind::Int:
    case NumberKind::BigInt:
    case NumberKind::SmallInt:
    case NumberKind::TinyInt:
      // The fraction dropped, as a conversion to an integer drops it.
      if (std::fabs(d) < 0x1p62) {
        *n = Number{true, qint64(d), 0};
        if (fitsKind(type.kind, n->i)) return true;
        *error = overflowOf(type);
        return false;
      }
      return exactWritten(type, exactOfDouble(d, 0, Cut::Truncate), &d, n, error);
    case NumberKind::Money:
    case NumberKind::SmallMoney:
    case NumberKind::Decimal:
      break;
  }
  const int scale = type.kind == NumberKind::Decimal ? type.scale : 4;
  // What nearly every double written is (money of cents), taken without the
  // exact reckoning: d times 10^scale comes out a whole number of units
  // below 2^52, and the exact value lies within a quarter unit of it, so
  // that is the number of units it rounds to.
  if (scale <= 15) {
    const double units = d * kTens[scale];
    if (std::fabs(units) < 0x1p52 && units == double(qint64(units))) {
      bool fits = true;  // money holds every such number
      if (type.kind == NumberKind::SmallMoney) fits = units >= -0x1p31 && units < 0x1p31;
      if (type.kind == NumberKind::Decimal) fits = type.precision > 15 || std::fabs(units) < kTens[type.precision];
      if (!fits) {
        *error = overflowOf(type);
        return false;
      }
      n->d = units / kTens[scale];
      return true;
    }
  }
  return exactWritten(type, exactOfDouble(d, scale, Cut::Round), &d, n, error);
}

bool DigitsWritten(QStringView digits, const NumberType& type, Number* out, QString* error) {
  switch (type.kind) {
    case NumberKind::None:
    case NumberKind::Float: {
      bool overflow = false;
      *out = Number{};
      if (integerText(digits, &out->i, &overflow) && !overflow) return true;
      *out = Number{false, 0, digits.toDouble()};
      return NumberWritten(type, out, error);
    }
    case NumberKind::Bit: {
      *out = Number{};
      for (const QChar c : digits) out->i = out->i || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
      return true;
    }
    default: {
      const Exact x = exactOfDigits(digits, ScaleOf(type), integerKind(type.kind) ? Cut::Truncate : Cut::Round);
      if (!x.past) return exactWritten(type, x, nullptr, out, error);
      // More digits than a numeric holds: a float, as on the server.
      *out = Number{false, 0, digits.toDouble()};
      return NumberWritten(type, out, error);
    }
  }
}

bool TextWritten(QStringView text, const NumberType& type, Number* out, QString* error) {
  switch (type.kind) {
    case NumberKind::Money:
    case NumberKind::SmallMoney:
    case NumberKind::Decimal: {
      QString digits;
      if (!exactText(text, type.kind, &digits, error)) return false;
      if (digits.isEmpty()) {
        *out = Number{};
        return true;
      }
      return DigitsWritten(digits, type, out, error);
    }
    default:
      return TextToNumber(text, type.kind, out, error) && NumberWritten(type, out, error);
  }
}

bool CheckWritten(const NumberType& type, const QVariant& value, QVariant* converted, QString* error) {
  if (type.kind == NumberKind::None || value.isNull()) return true;
  Number n;
  // What the program binds most, read without a conversion.
  if (!PlainNumber(value, &n)) {
    switch (value.typeId()) {
      case QMetaType::Bool:
        n.i = value.toBool() ? 1 : 0;
        break;
      case QMetaType::UInt:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
      case QMetaType::Char:
      case QMetaType::SChar:
      case QMetaType::UChar:
        n.i = value.toLongLong();
        break;
      case QMetaType::ULong:
      case QMetaType::ULongLong:
        if (value.toULongLong() <= quint64(LLONG_MAX)) {
          n.i = value.toLongLong();
        } else {
          n.whole = false;
          n.d = value.toDouble();
        }
        break;
      case QMetaType::Float:
        n.whole = false;
        n.d = value.toDouble();
        break;
      case QMetaType::QByteArray:
        *error = QString::fromLatin1(kBinaryToNumber).arg(QLatin1String(numberTypeName(type.kind)));
        return false;
      case QMetaType::QDateTime:
      case QMetaType::QDate:
        *error = QStringLiteral(
                     "Implicit conversion from data type datetime to %1 is not allowed. Use the CONVERT function to run "
                     "this query.")
                     .arg(QLatin1String(numberTypeName(type.kind)));
        return false;
      default:
        if (!TextWritten(value.toString(), type, &n, error)) return false;
        *converted = n.whole ? QVariant(qlonglong(n.i)) : QVariant(n.d);
        return true;
    }
  }
  const Number given = n;
  if (!CheckWrittenNumber(type, &n, error)) return false;
  if (n.whole != given.whole || (n.whole ? n.i != given.i : n.d != given.d))
    *converted = n.whole ? QVariant(qlonglong(n.i)) : QVariant(n.d);
  return true;
}

}  // namespace engine::detail

namespace engine {

bool ColumnTakes(const NumberType& type, const QVariant& value, double* number, QString* error) {
  QVariant converted;
  QString message;
  // No kind shown: the server reads such a value as a float.
  const NumberType kind = type.kind == NumberKind::None ? NumberType{NumberKind::Float} : type;
  const bool taken = detail::CheckWritten(kind, value, &converted, &message);
  if (error) *error = message;
  if (number) *number = taken ? (converted.isValid() ? converted : value).toDouble() : 0;
  return taken;
}

}  // namespace engine

namespace engine::detail {

int NumberCode(const NumberType& type) { return int(type.kind) + 16 * type.precision + 1024 * type.scale; }

NumberType NumberTypeOfCode(int code) {
  return NumberType{NumberKind(code & 15), (code / 16) & 63, (code / 1024) & 63};
}

ado::ErrorKind ErrorKindOf(const QString& msg) {
  if (msg.startsWith(QLatin1String("Divide by zero")) || msg.startsWith(QLatin1String("Arithmetic overflow")) ||
      msg.contains(QLatin1String("caused an overflow")) ||
      msg.startsWith(QLatin1String("The datediff function resulted in an overflow")) ||
      msg.startsWith(QLatin1String("An invalid floating point operation")) || msg == QLatin1String("integer overflow"))
    return ado::ErrorKind::Arithmetic;
  if (msg.startsWith(QLatin1String("Conversion failed")) || msg.startsWith(QLatin1String("Error converting")) ||
      msg.startsWith(QLatin1String("Cannot convert")) || msg.startsWith(QLatin1String("The conversion of")) ||
      msg.startsWith(QLatin1String("Explicit conversion")) || msg.startsWith(QLatin1String("Implicit conversion")))
    return ado::ErrorKind::Conversion;
  return ado::ErrorKind::General;
}

int CompareText(const char* a, int na, const char* b, int nb) {
  while (na > 0 && a[na - 1] == ' ') --na;
  while (nb > 0 && b[nb - 1] == ' ') --nb;
  const int n = qMin(na, nb);
  int i = 0;
  for (; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if ((ca | cb) & 0x80) break;
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i == n) return na == nb ? 0 : (na < nb ? -1 : 1);
  // Past the plain ASCII part (i stands at a character's first byte in both):
  // Unicode case folding decides, as for the whole text.
  const int c = QString::fromUtf8(a + i, na - i).compare(QString::fromUtf8(b + i, nb - i), Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void RegisterCollation(sqlite3* db) {
  sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collateText, nullptr);
}

void RegisterFunctions(sqlite3* db) {
  struct Def {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
  };
  static const Def defs[] = {
      {"rrs_getdate", 0, fnGetDate, false},
      {"rrs_host_name", 0, fnHostName, false},
      {"rrs_dt", 1, fnDt, true},
      {"rrs_dt_store", 1, fnDtStore, true},
      {"rrs_totext", 4, fnToText, true},
      {"rrs_todatetime", 3, fnToDateTime, true},
      {"rrs_datepart", 2, fnDatePart, true},
      {"rrs_datename", 2, fnDateName, true},
      {"rrs_dateadd", 3, fnDateAdd, true},
      {"rrs_datediff", 3, fnDateDiff, true},
      {"rrs_right", 2, fnRight, true},
      {"rrs_left", 2, fnLeft, true},
      {"rrs_charindex", 2, fnCharIndex, true},
      {"rrs_charindex", 3, fnCharIndex, true},
      {"rrs_space", 1, fnSpace, true},
      {"rrs_replicate", 2, fnReplicate, true},
      {"rrs_str", 1, fnStr, true},
      {"rrs_str", 2, fnStr, true},
      {"rrs_str", 3, fnStr, true},
      {"rrs_isnumeric", 1, fnIsNumeric, true},
      {"rrs_like", 2, fnLike, true},
      {"rrs_like", 3, fnLike, true},
      {"rrs_ceiling", 1, fnCeiling, true},
      {"rrs_floor", 1, fnFloor, true},
      {"rrs_tonumber", 3, fnToNumber, true},
      {"rrs_daynumber", 2, fnDayNumber, true},
      {"rrs_operands", -1, fnOperands, true},
      {"rrs_checked", 1, fnChecked, true},
      {"rrs_sqrt", 1, fnSqrt, true},
      {"rrs_square", 1, fnSquare, true},
      {"rrs_exp", 1, fnExp, true},
      {"rrs_power", 2, fnPower, true},
      {"rrs_log", 1, fnLog, true},
      {"rrs_log", 2, fnLog, true},
      {"rrs_log10", 1, fnLog10, true},
      {"rrs_num", 2, fnNum, true},
  };
  for (const Def& d : defs) {
    int flags = SQLITE_UTF8;
    // Deterministic functions may sit in triggers and indexes and are
    // evaluated once per statement when their arguments are constant.
    if (d.deterministic) flags |= SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
  }
  // rrs_calc follows its calls on this connection (calcPlan).
  sqlite3_create_function_v2(db, "rrs_calc", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, new CallSites,
                             fnCalc, nullptr, nullptr, [](void* p) { delete static_cast<CallSites*>(p); });
  RegisterCollation(db);
}

}  // namespace engine::detail

// The server clock and the date-time texts of the server: what it accepts,
// how it stores them and how CONVERT styles print them.

#include "platform/engine/internal.h"

#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// --- Clock ---------------------------------------------------------------------

namespace {

struct ClockState {
  QMutex mutex;
  bool frozen = false;
  QDateTime fixed;
  qint64 offsetSeconds = 0;  // added to real time while not frozen
};

ClockState& clockState() {
  static ClockState state;
  return state;
}

}  // namespace

QDateTime Clock::now() {
  ClockState& s = clockState();
  QMutexLocker lock(&s.mutex);
  if (s.frozen) return s.fixed;
  QDateTime t = QDateTime::currentDateTime();
  return s.offsetSeconds ? t.addSecs(s.offsetSeconds) : t;
}

void Clock::set(const QDateTime& fixed) {
  ClockState& s = clockState();
  QMutexLocker lock(&s.mutex);
  s.frozen = true;
  s.fixed = fixed;
  s.offsetSeconds = 0;
}

void Clock::advance(qint64 seconds) {
  ClockState& s = clockState();
  QMutexLocker lock(&s.mutex);
  if (s.frozen)
    s.fixed = s.fixed.addSecs(seconds);
  else
    s.offsetSeconds += seconds;
}

void Clock::reset() {
  ClockState& s = clockState();
  QMutexLocker lock(&s.mutex);
  s.frozen = false;
  s.fixed = QDateTime();
  s.offsetSeconds = 0;
}

// --- Parsing -------------------------------------------------------------------

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Cursor {
  const QChar* p;
  const QChar* end;
  bool atEnd() const { return p >= end; }
  QChar peek() const { return p < end ? *p : QChar(); }
  void skipBlanks() {
    while (p < end && (*p == QLatin1Char(' ') || *p == QLatin1Char('\t'))) ++p;
  }
  // Reads 1..maxDigits digits; returns how many were read.
  int number(int maxDigits, int* value) {
    int n = 0, v = 0;
    while (p < end && n < maxDigits && p->isDigit() && p->unicode() < 128) {
      v = v * 10 + (p->unicode() - '0');
      ++p;
      ++n;
    }
    *value = v;
    return n;
  }
  bool take(char c) {
    if (p < end && *p == QLatin1Char(c)) {
      ++p;
      return true;
    }
    return false;
  }
};

int monthFromName(Cursor& c) {
  if (c.end - c.p < 3) return 0;
  const QString word = QString(c.p, 3);
  for (int i = 0; i < 12; ++i) {
    if (word.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) {
      c.p += 3;
      while (c.p < c.end && c.p->isLetter()) ++c.p;  // "January" as well as "Jan"
      return i + 1;
    }
  }
  return 0;
}

// "h:mm[:ss[.fff]][ ]AM|PM" or "h[ ]AM|PM"; false when the text is no time.
bool parseTime(Cursor& c, QTime* out, bool needColon) {
  int h = 0, m = 0, s = 0, ms = 0;
  if (c.number(2, &h) == 0) return false;
  bool colon = false;
  if (c.take(':')) {
    colon = true;
    if (c.number(2, &m) != 2) return false;
    if (c.take(':')) {
      if (c.number(2, &s) != 2) return false;
      if (c.take('.') || c.take(':')) {
        int digits = 0;
        int frac = 0;
        const QChar* start = c.p;
        digits = c.number(9, &frac);
        if (digits == 0) return false;
        // Only the first three digits are milliseconds.
        Cursor again{start, c.p};
        int first3 = 0;
        const int n3 = again.number(3, &first3);
        ms = n3 == 1 ? first3 * 100 : n3 == 2 ? first3 * 10 : first3;
      }
    }
  }
  c.skipBlanks();
  bool pm = false, am = false;
  if (c.end - c.p >= 2) {
    const QChar a = c.p[0].toUpper(), b = c.p[1].toUpper();
    if ((a == QLatin1Char('A') || a == QLatin1Char('P')) && b == QLatin1Char('M')) {
      am = a == QLatin1Char('A');
      pm = !am;
      c.p += 2;
    }
  }
  if (!colon && (needColon || (!am && !pm))) return false;
  if (am || pm) {
    if (h < 1 || h > 12) return false;
    if (am && h == 12) h = 0;
    if (pm && h != 12) h += 12;
  }
  if (h > 23 || m > 59 || s > 59) return false;
  *out = QTime(h, m, s, ms);
  return true;
}

bool makeDate(int y, int m, int d, QDate* out) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  if (!QDate::isValid(y, m, d)) return false;
  *out = QDate(y, m, d);
  return true;
}

// Date and time parts of a server text, without any time zone attached.
bool parseParts(const QString& text, QDate* date, QTime* time, bool loose, bool dayFirst) {
  Cursor c{text.constData(), text.constData() + text.size()};
  c.skipBlanks();
  while (c.end > c.p && (c.end[-1] == QLatin1Char(' ') || c.end[-1] == QLatin1Char('\t'))) --c.end;
  if (c.atEnd()) return false;
  QDate d;
  QTime t(0, 0);
  const QChar* start = c.p;
  int a = 0;
  const int na = c.number(8, &a);
  bool haveDate = false;
  if (na == 4 && (c.peek() == QLatin1Char('-') || c.peek() == QLatin1Char('/') ||
                  (loose && c.peek() == QLatin1Char('.')))) {
    // yyyy-mm-dd, yyyy/mm/dd
    const QChar sep = c.peek();
    ++c.p;
    int m = 0, day = 0;
    if (c.number(2, &m) == 0 || !c.take(char(sep.unicode())) || c.number(2, &day) == 0) return false;
    if (!makeDate(a, m, day, &d)) return false;
    haveDate = true;
  } else if (na >= 1 && na <= 2 &&
             (c.peek() == QLatin1Char('/') || (loose && (c.peek() == QLatin1Char('-') || c.peek() == QLatin1Char('.'))))) {
    // m/d/yyyy (d/m/yyyy for the day-first styles)
    const QChar sep = c.peek();
    ++c.p;
    int b = 0, y = 0;
    if (c.number(2, &b) == 0 || !c.take(char(sep.unicode()))) return false;
    const int ny = c.number(4, &y);
    if (ny != 4 && !(loose && ny == 2)) return false;
    if (ny == 2) y += y < 50 ? 2000 : 1900;
    if (!makeDate(y, dayFirst ? b : a, dayFirst ? a : b, &d)) return false;
    haveDate = true;
  } else if (loose && na == 8 && (c.atEnd() || c.peek() == QLatin1Char(' ') || c.peek() == QLatin1Char('T'))) {
    // yyyymmdd
    if (!makeDate(a / 10000, (a / 100) % 100, a % 100, &d)) return false;
    haveDate = true;
  } else if (loose && na == 0) {
    // "May 13 2014", "May 13, 2014"
    const int m = monthFromName(c);
    if (m == 0) return false;
    c.skipBlanks();
    int day = 0, y = 0;
    if (c.number(2, &day) == 0) return false;
    c.take(',');
    c.skipBlanks();
    if (c.number(4, &y) != 4) return false;
    if (!makeDate(y, m, day, &d)) return false;
    haveDate = true;
  } else if (loose && na >= 1 && na <= 2 && c.peek() == QLatin1Char(' ')) {
    // "13 May 2014"
    Cursor probe = c;
    probe.skipBlanks();
    const int m = monthFromName(probe);
    if (m == 0) return false;
    probe.skipBlanks();
    int y = 0;
    if (probe.number(4, &y) != 4) return false;
    if (!makeDate(y, m, a, &d)) return false;
    c = probe;
    haveDate = true;
  }
  if (!haveDate) {
    // A time alone is a time on the server's base day.
    c.p = start;
    if (!loose) return false;
    if (!parseTime(c, &t, false) || !c.atEnd()) return false;
    *date = QDate(1900, 1, 1);
    *time = t;
    return true;
  }
  if (!c.atEnd()) {
    if (*c.p == QLatin1Char('T'))
      ++c.p;
    else if (*c.p == QLatin1Char(' '))
      c.skipBlanks();
    else
      return false;
    if (!parseTime(c, &t, false) || !c.atEnd()) return false;
  }
  *date = d;
  *time = t;
  return true;
}

inline bool digit(char c) { return c >= '0' && c <= '9'; }

// The parts of the stored form "yyyy-MM-dd hh:mm:ss": year, month, day,
// hour, minute, second; false for a text of another form, or a time or
// month out of range.
struct StoredParts {
  int y, mo, d, h, mi, se;
};
bool storedParts(const char* s, int len, StoredParts* out) {
  if (!detail::LooksStored(s, len)) return false;
  auto two = [s](int i) { return (s[i] - '0') * 10 + (s[i + 1] - '0'); };
  const StoredParts p{two(0) * 100 + two(2), two(5), two(8), two(11), two(14), two(17)};
  if (p.mo < 1 || p.mo > 12 || p.d < 1 || p.d > 31 || p.h > 23 || p.mi > 59 || p.se > 59) return false;
  *out = p;
  return true;
}

// False for a day the calendar has not.
bool makeLocal(const StoredParts& p, QDateTime* out) {
  if (!QDate::isValid(p.y, p.mo, p.d)) return false;
  *out = QDateTime(QDate(p.y, p.mo, p.d), QTime(p.h, p.mi, p.se));
  return true;
}

// The local date-times of the stored form a statement's rows bring. Making
// one costs the system's conversion from the zone's wall clock (mktime),
// most of what reading a date-time cell costs; and a list read again, or
// another window's list of the same stays, brings the same ones back. Each
// one made is kept, by its parts, while the zone setting stays, and copied
// after: a copy is the same date-time as one made anew.
//
// Kept only where making it anew could give nothing else:
// - while TZ names the zone. The system takes the zone from TZ when TZ
//   changes, and from nothing else meanwhile; without TZ it reads its zone
//   file again whenever the file changes, and nothing is kept.
// - on days whose offset from UTC is the same a day either side. On a day
//   the clocks change, an hour they repeat is made as the system's last
//   conversion leaves it, and an hour they skip is no date-time: such a day's
//   times are made anew each time, as ever.
class LocalStamps {
 public:
  // `kept` tells whether the date-time was found kept.
  bool make(const char* zone, const StoredParts& p, QDateTime* out, bool* kept) {
    *kept = false;
    if (!known_ || zone_ != zone) restart(zone);
    const quint64 key = quint64(p.y) << 26 | quint64(p.mo) << 22 | quint64(p.d) << 17 | quint64(p.h) << 12 |
                        quint64(p.mi) << 6 | quint64(p.se);
    Set& set = sets_[size_t((key * 0x9E3779B97F4A7C15ull) >> 52) & (kSets - 1)];
    for (const Stamp& stamp : set.ways) {
      if (stamp.key == key) {
        *out = stamp.value;
        *kept = true;
        return true;
      }
    }
    if (!makeLocal(p, out)) return false;
    if (steadyDay(QDate(p.y, p.mo, p.d).toJulianDay())) {
      // The one kept longest makes room.
      std::move(set.ways + 1, set.ways + kWays, set.ways);
      set.ways[kWays - 1] = Stamp{key, *out};
    }
    return true;
  }

 private:
  // Sets of four, each set one line of the processor's cache: a list of
  // thousands of date-times is kept whole, and one kept no longer makes room
  // for one made without a table to clear.
  static constexpr size_t kSets = size_t(1) << 12;
  static constexpr int kWays = 4;
  static constexpr size_t kDays = 1024;
  struct Stamp {
    quint64 key = 0;  // none; a stored date-time has a month, so no key is 0
    QDateTime value;
  };
  struct alignas(64) Set {
    Stamp ways[kWays];
  };
  struct Day {
    qint64 julian = 0;  // none: no stored date-time falls on the calendar's day 0
    bool steady = false;
  };

  void restart(const char* zone) {
    zone_ = zone;
    known_ = true;
    sets_.assign(kSets, Set());
    days_.assign(kDays, Day());
  }

  bool steadyDay(qint64 julian) {
    Day& day = days_[size_t(julian) & (kDays - 1)];
    if (day.julian != julian) day = Day{julian, steadyOffset(julian)};
    return day.steady;
  }

  // Whether the zone's offset (and its daylight-saving state) is the same a
  // day before the day, at its noon and a day after it: the moments whose
  // wall-clock time falls on the day lie between the first and the last,
  // whatever the offset.
  static bool steadyOffset(qint64 julian) {
    constexpr qint64 kUnixDay0 = 2440588;  // the Julian day of 1970-01-01
    constexpr qint64 kHour = 3600;
    // The day's midnight as if its wall clock were UTC.
    const qint64 midnight = (julian - kUnixDay0) * 24 * kHour;
    const qint64 moments[] = {midnight - 26 * kHour, midnight + 12 * kHour, midnight + 50 * kHour};
    long offset = 0;
    int dst = 0;
    for (int k = 0; k < 3; ++k) {
      const auto at = std::time_t(moments[k]);
      std::tm parts{};
      if (!localtime_r(&at, &parts)) return false;
      if (k > 0 && (parts.tm_gmtoff != offset || parts.tm_isdst != dst)) return false;
      offset = parts.tm_gmtoff;
      dst = parts.tm_isdst;
    }
    return true;
  }

  bool known_ = false;
  std::string zone_;
  std::vector<Set> sets_;
  std::vector<Day> days_;
};

LocalStamps& localStamps() {
  thread_local LocalStamps stamps;
  return stamps;
}

}  // namespace

namespace detail {

bool LooksStored(const char* s, int len) {
  return len == 19 && digit(s[0]) && digit(s[1]) && digit(s[2]) && digit(s[3]) && s[4] == '-' && digit(s[5]) &&
         digit(s[6]) && s[7] == '-' && digit(s[8]) && digit(s[9]) && s[10] == ' ' && digit(s[11]) &&
         digit(s[12]) && s[13] == ':' && digit(s[14]) && digit(s[15]) && s[16] == ':' && digit(s[17]) &&
         digit(s[18]);
}

bool ParseStored(const char* s, int len, QDateTime* out) {
  StoredParts p;
  return storedParts(s, len, &p) && makeLocal(p, out);
}

StoredDateTimes::StoredDateTimes() : zone_(std::getenv("TZ")) {}

bool StoredDateTimes::parse(const char* s, int len, QDateTime* out) {
  StoredParts p;
  if (!storedParts(s, len, &p)) return false;
  if (!zone_ || !keeping_) return makeLocal(p, out);
  bool kept = false;
  if (!localStamps().make(zone_, p, out, &kept)) return false;
  // Rows whose date-times are seldom read again (a long list of moments each
  // its own) would pay for keeping each one: past its first rows, a statement
  // of which not a quarter were kept before makes the rest anew.
  constexpr int kJudgedAfter = 256;
  ++read_;
  found_ += kept ? 1 : 0;
  if (read_ >= kJudgedAfter && found_ * 4 < read_) keeping_ = false;
  return true;
}

bool ParseStored(const QString& s, QDateTime* out) {
  if (s.size() != 19) return false;
  char buf[19];
  for (int i = 0; i < 19; ++i) {
    const char16_t u = s[i].unicode();
    if (u > 127) return false;
    buf[i] = char(u);
  }
  return ParseStored(buf, 19, out);
}

bool ParseDateTime(const QString& text, QDateTime* out, bool loose, bool dayFirst) {
  QDate d;
  QTime t;
  if (!parseParts(text, &d, &t, loose, dayFirst)) return false;
  *out = QDateTime(d, t);
  return true;
}

bool FormatStyle(const QDateTime& dt, int style, QString* out) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  const int y = d.year(), mo = d.month(), day = d.day(), h = t.hour(), mi = t.minute(), s = t.second(),
            ms = t.msec();
  const int yy = y % 100;
  const char* mon = kMonths[mo - 1];
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  const char* ap = h < 12 ? "AM" : "PM";
  char buf[64];
  switch (style) {
    case 0:
    case 100:
      std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon, day, y, h12, mi, ap);
      break;
    case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", mo, day, yy); break;
    case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", mo, day, y); break;
    case 2: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy, mo, day); break;
    case 102: std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", y, mo, day); break;
    case 3: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", day, mo, yy); break;
    case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, mo, y); break;
    case 4: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", day, mo, yy); break;
    case 104: std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, mo, y); break;
    case 5: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", day, mo, yy); break;
    case 105: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", day, mo, y); break;
    case 6: std::snprintf(buf, sizeof buf, "%02d %s %02d", day, mon, yy); break;
    case 106: std::snprintf(buf, sizeof buf, "%02d %s %04d", day, mon, y); break;
    case 7: std::snprintf(buf, sizeof buf, "%s %02d, %02d", mon, day, yy); break;
    case 107: std::snprintf(buf, sizeof buf, "%s %02d, %04d", mon, day, y); break;
    case 8:
    case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, s); break;
    case 9:
    case 109:
      std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d:%02d:%03d%s", mon, day, y, h12, mi, s, ms, ap);
      break;
    case 10: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", mo, day, yy); break;
    case 110: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", mo, day, y); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, mo, day); break;
    case 111: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, mo, day); break;
    case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, mo, day); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, mo, day); break;
    case 13:
    case 113: std::snprintf(buf, sizeof buf, "%02d %s %04d %02d:%02d:%02d:%03d", day, mon, y, h, mi, s, ms); break;
    case 14:
    case 114: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", h, mi, s, ms); break;
    case 20:
    case 120: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, day, h, mi, s); break;
    case 21:
    case 25:
    case 121:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, day, h, mi, s, ms);
      break;
    case 126:
    case 127:
      if (ms)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, mo, day, h, mi, s, ms);
      else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, day, h, mi, s);
      break;
    default:
      return false;
  }
  *out = QString::fromLatin1(buf);
  return true;
}

}  // namespace detail

QDateTime ParseServerDateTime(const QString& text, bool* ok) {
  QDateTime dt;
  const bool good = detail::ParseDateTime(text, &dt, false);
  if (ok) *ok = good;
  return good ? dt : QDateTime();
}

QString StoreDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return {};
  const QDate d = dt.date();
  const QTime t = dt.time();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                t.second());
  return QString::fromLatin1(buf);
}

}  // namespace engine

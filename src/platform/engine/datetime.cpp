// The server clock and the date-time texts of the server: what it accepts,
// how it stores them and how CONVERT styles print them.

#include "platform/engine/internal.h"

#include <QMutex>

#include <cstdio>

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

}  // namespace

namespace detail {

bool LooksStored(const char* s, int len) {
  return len == 19 && digit(s[0]) && digit(s[1]) && digit(s[2]) && digit(s[3]) && s[4] == '-' && digit(s[5]) &&
         digit(s[6]) && s[7] == '-' && digit(s[8]) && digit(s[9]) && s[10] == ' ' && digit(s[11]) &&
         digit(s[12]) && s[13] == ':' && digit(s[14]) && digit(s[15]) && s[16] == ':' && digit(s[17]) &&
         digit(s[18]);
}

bool ParseStored(const char* s, int len, QDateTime* out) {
  if (!LooksStored(s, len)) return false;
  auto two = [s](int i) { return (s[i] - '0') * 10 + (s[i + 1] - '0'); };
  const int y = two(0) * 100 + two(2);
  const int mo = two(5), d = two(8), h = two(11), mi = two(14), se = two(17);
  if (!QDate::isValid(y, mo, d) || h > 23 || mi > 59 || se > 59) return false;
  *out = QDateTime(QDate(y, mo, d), QTime(h, mi, se));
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

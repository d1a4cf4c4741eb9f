/*
 * Turns the values a form holds in QVariants into the text it shows, and text back into values, in
 * US English the way the runtime's Format, its plain conversion to text and Val do. A time alone
 * sits on kZeroDate and a date alone at midnight. Numbers convert to and from a day count from
 * that date, with the time of day as its fraction. Format picks a named or custom pattern, decides
 * whether it is a date or a number pattern, and coerces the value to that kind. It then writes the
 * value through the date tokenizer or through the section splitter and digit rounder, and falls
 * back to plain text for a value it cannot coerce. VbTextView and kVbDateTimePlaces serve callers
 * that want the text without building a QString.
 */
#include "platform/forms/format.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace forms {

namespace {

// Day zero of the serial numbers and of times with no date: fromSerial(0) lands here, and
// generalDate treats a date equal to it as absent, so a time alone prints without a date.
const QDate kZeroDate(1899, 12, 30);
// The longest general date, "12/31/9999 12:00:00 PM", and room to spare.
constexpr int kDateChars = 24;
// generalDateChars takes a reference to an array of exactly kDateChars, so VbTextView can pass the
// caller's VbTextBuffer only while the two sizes agree.
static_assert(sizeof(VbTextBuffer::chars) / sizeof(char16_t) == kDateChars);

// One US English locale for all month and day names and AM/PM words, built on first use, so output
// never follows the machine's locale.
const QLocale& us() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

// Only the arithmetic types count: a bool, a string of digits or a date is not numeric here, which
// lets Format and IsDate treat them apart.
bool isNumeric(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

bool isDateType(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
}

// Text as a number, the runtime's way: blanks around it and thousands commas allowed.
bool textToNumber(const QString& text, double* out) {
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // Commas are removed wherever they stand, not only between groups of three: " 1,2,3 " reads as
  // 123.
  t.remove(QLatin1Char(','));
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (ok && out) *out = d;
  return ok;
}

// The integer part counts days, the fraction is part of a day rounded to milliseconds: 2.75 gives
// 1900-01-01 18:00. For -1.25 the floor is -2 and the fraction 0.75, giving 18:00 on 1899-12-28.
QDateTime fromSerial(double serial) {
  const double days = std::floor(serial);
  const double fraction = serial - days;
  const QDate date = kZeroDate.addDays(qint64(days));
  const int ms = int(std::lround(fraction * 86400000.0));
  return QDateTime(date, QTime(0, 0).addMSecs(ms));
}

// The inverse of fromSerial: 1900-01-01 18:00 gives 2 days plus 64800000 ms over 86400000, which
// is 2.75.
double toSerial(const QDateTime& dt) {
  const double days = double(kZeroDate.daysTo(dt.date()));
  return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// "M/d/yyyy h:mm:ss AP" in the US locale's words, written into `buf`; -1 for
// a year beyond four digits. Lists show thousands of these, so the digits are
// written here rather than through a locale format.
int generalDateChars(const QDateTime& dt, char16_t (&buf)[kDateChars]) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  // A value at kZeroDate midnight has neither part; the branch below then writes its time alone,
  // "12:00:00 AM".
  const bool hasDate = d != kZeroDate;
  const bool hasTime = t != QTime(0, 0);
  int year = 0, month = 0, day = 0;
  d.getDate(&year, &month, &day);
  // The buffer holds at most "12/31/9999 12:00:00 PM", 22 characters, so any other year returns -1
  // and generalDate falls back to locale formatting.
  if (year < 1 || year > 9999) return -1;
  int n = 0;
  // Writes v with at least `width` digits, the lowest first into tmp and then reversed into buf:
  // digits(7, 2) writes "07". Four places suffice for years up to 9999.
  auto digits = [&](int v, int width) {
    char16_t tmp[4];
    int k = 0;
    do {
      tmp[k++] = char16_t(u'0' + v % 10);
      v /= 10;
    } while (v > 0 || k < width);
    while (k > 0) buf[n++] = tmp[--k];
  };
  if (hasDate) {
    digits(month, 1);
    buf[n++] = u'/';
    digits(day, 1);
    buf[n++] = u'/';
    digits(year, 4);
  }
  if (hasTime || !hasDate) {
    if (hasDate) buf[n++] = u' ';
    const int h = t.hour();
    // Hour 0 prints as 12 (AM) and hour 13 as 1 (PM).
    digits(h % 12 == 0 ? 12 : h % 12, 1);
    buf[n++] = u':';
    digits(t.minute(), 2);
    buf[n++] = u':';
    digits(t.second(), 2);
    buf[n++] = u' ';
    buf[n++] = h < 12 ? u'A' : u'P';
    buf[n++] = u'M';
  }
  return n;
}

QString generalDate(const QDateTime& dt) {
  char16_t buf[kDateChars];
  const int n = generalDateChars(dt, buf);
  // The fast path; the fallback below makes the same date-or-time choice through the locale for
  // years the digit writer refuses.
  if (n >= 0) return QString(reinterpret_cast<const QChar*>(buf), n);
  const QDate d = dt.date();
  const QTime t = dt.time();
  const bool hasDate = d != kZeroDate;
  const bool hasTime = t != QTime(0, 0);
  const QString date = us().toString(d, QStringLiteral("M/d/yyyy"));
  const QString time = us().toString(t, QStringLiteral("h:mm:ss AP"));
  if (hasDate && hasTime) return date + QLatin1Char(' ') + time;
  return hasDate ? date : time;
}

QString generalNumber(double d) {
  // Whole numbers under 1e15 in size print with no point (3.0 gives "3"); others get 15
  // significant digits, and an exponent form is uppercased with leading exponent zeros dropped, so
  // 1e-05 gives "1E-5".
  if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qlonglong(d));
  QString s = QString::number(d, 'g', 15);
  if (s.contains(QLatin1Char('e'))) {
    // 1e+20 -> 1E+20, as the runtime writes it
    s = s.toUpper();
    static const QRegularExpression leadingZeros(QStringLiteral("E([+-])0+(\\d)"));
    s.replace(leadingZeros, QStringLiteral("E\\1\\2"));
  }
  return s;
}

// ---- dates ------------------------------------------------------------------

int twoDigitYear(int yy) { return yy < 30 ? 2000 + yy : 1900 + yy; }

QDateTime parseDateText(const QString& input) {
  // Runs of blanks collapse to one, so the split loop below sees single spaces; empty text gives
  // an invalid QDateTime.
  QString text = input.simplified();
  if (text.isEmpty()) return {};
  const QLocale& loc = us();
  // Date part forms; times are tried with and without seconds, 12- and 24-hour.
  static const char* const dateForms[] = {"M/d/yyyy",           "M-d-yyyy",     "yyyy-MM-dd", "yyyy/M/d",
                                          "dddd, MMMM d, yyyy", "MMMM d, yyyy", "d-MMM-yyyy", "d-MMM-yy"};
  static const char* const timeForms[] = {"h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm", "H:mm:ss.zzz", "h:mm:ss.zzz AP"};

  // "2024-01-05T13:00:00" and "1:00pm" in the forms the parsers know.
  static const QRegularExpression isoT(QStringLiteral("(\\d)T(\\d)"));
  // "1:00pm", "1:00 p.m." and "1:00 PM" all become "1:00 PM", the form the AP time patterns read.
  static const QRegularExpression ampm(QStringLiteral("\\s*([AaPp])\\.?[Mm]\\.?$"));
  text.replace(isoT, QStringLiteral("\\1 \\2"));
  text.replace(ampm, QStringLiteral(" \\1M"));
  // Times are matched against the uppercased text so a lowercase "am" still fits; dates are tried
  // on the text as written.
  const QString upper = text.toUpper();

  auto tryDate = [&](const QString& s) -> QDate {
    for (const char* f : dateForms) {
      const QDate d = loc.toDate(s, QString::fromLatin1(f));
      if (d.isValid()) return d;
    }
    // m/d/yy with the runtime's century window
    static const QRegularExpression shortYear(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2})$"));
    const auto m = shortYear.match(s);
    // The century window is twoDigitYear's: "1/5/29" gives 2029-01-05, "1/5/30" gives 1930-01-05.
    if (m.hasMatch()) return QDate(twoDigitYear(m.captured(3).toInt()), m.captured(1).toInt(), m.captured(2).toInt());
    return {};
  };
  auto tryTime = [&](const QString& s) -> QTime {
    for (const char* f : timeForms) {
      const QTime t = loc.toTime(s, QString::fromLatin1(f));
      if (t.isValid()) return t;
    }
    return {};
  };

  // Whole text as a date, as a time, or split at a blank into date and time.
  if (const QDate d = tryDate(text); d.isValid()) return QDateTime(d, QTime(0, 0));
  if (const QTime t = tryTime(upper); t.isValid()) return QDateTime(kZeroDate, t);
  // Each blank is tried as the split in turn, and only a valid date followed by a valid time ends
  // the loop: "January 5, 2024 1:00 PM" fails at the first two blanks and succeeds at the third.
  for (int i = upper.indexOf(QLatin1Char(' ')); i > 0; i = upper.indexOf(QLatin1Char(' '), i + 1)) {
    const QDate d = tryDate(text.left(i).trimmed());
    if (!d.isValid()) continue;
    const QTime t = tryTime(upper.mid(i + 1).trimmed());
    if (t.isValid()) return QDateTime(d, t);
  }
  return {};
}

struct DateToken {
  // Letters are stored lowercase, so "D" and "d" mean the same; 'A' and the null QChar cannot
  // clash with them.
  QChar kind;  // d m y h n s w q c t, 'A' am/pm, 0 literal
  int count = 0;
  QString text;  // literal text, or the am/pm token as written
};

// Quoted text and backslash-escaped characters become literals, and neighbouring literals merge
// into one token. The AM/PM spellings are checked before single letters so their 'A' and 'P' are
// not read as literals. A run of one letter in any case becomes one token with its length:
// "dd-mmm-yy" gives d×2, "-", m×3, "-", y×2.
std::vector<DateToken> tokenizeDate(const QString& f) {
  std::vector<DateToken> out;
  auto literal = [&](const QString& s) {
    if (!out.empty() && out.back().kind.isNull())
      out.back().text += s;
    else
      out.push_back({QChar(), 0, s});
  };
  for (int i = 0; i < f.size();) {
    const QChar c = f.at(i);
    if (c == QLatin1Char('"')) {
      const int end = f.indexOf(QLatin1Char('"'), i + 1);
      literal(f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1));
      // An unclosed quote takes the rest of the format as literal text.
      i = end < 0 ? f.size() : end + 1;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < f.size()) literal(f.mid(i + 1, 1));
      i += 2;
      continue;
    }
    const QString rest = f.mid(i);
    bool matchedAmPm = false;
    for (const char* token : {"AM/PM", "AMPM", "A/P"}) {
      const QString t = QString::fromLatin1(token);
      if (rest.startsWith(t, Qt::CaseInsensitive)) {
        out.push_back({QLatin1Char('A'), 0, rest.left(t.size())});
        i += t.size();
        matchedAmPm = true;
        break;
      }
    }
    if (matchedAmPm) continue;
    const QChar lower = c.toLower();
    if (QStringLiteral("dmyhnswqct").contains(lower)) {
      int j = i;
      while (j < f.size() && f.at(j).toLower() == lower) ++j;
      out.push_back({lower, j - i, f.mid(i, j - i)});
      i = j;
      continue;
    }
    literal(QString(c));
    ++i;
  }
  return out;
}

bool hasDateTokens(const QString& f) {
  for (const DateToken& t : tokenizeDate(f)) {
    if (t.kind.isNull()) continue;
    // A run of t counts only as "ttttt", the time token: "Total" holds no date token, so Format
    // treats it as a number pattern.
    if (t.kind == QLatin1Char('t') && t.count != 5) continue;
    return true;
  }
  return false;
}

QString pad2(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString formatDate(const QDateTime& dt, const QString& f) {
  const std::vector<DateToken> tokens = tokenizeDate(f);
  bool twelveHour = false;
  // Any am/pm token anywhere in the pattern makes every hour token 12-hour.
  for (const DateToken& t : tokens)
    if (t.kind == QLatin1Char('A')) twelveHour = true;
  const QDate date = dt.date();
  const QTime time = dt.time();
  const QLocale& loc = us();

  // The nearest non-literal token in the given direction, skipping literal text such as ":".
  auto neighbour = [&](size_t i, int step) -> QChar {
    for (long k = long(i) + step; k >= 0 && k < long(tokens.size()); k += step)
      if (!tokens[size_t(k)].kind.isNull()) return tokens[size_t(k)].kind;
    return QChar();
  };

  QString out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const DateToken& t = tokens[i];
    const char kind = t.kind.isNull() ? 0 : char(t.kind.unicode());
    switch (kind) {
      case 0:
        out += t.text;
        break;
      case 'd':
        if (t.count == 1)
          out += QString::number(date.day());
        else if (t.count == 2)
          out += pad2(date.day());
        else if (t.count == 3)
          out += loc.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (t.count == 4)
          out += loc.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else if (t.count == 5)
          out += loc.toString(date, QStringLiteral("M/d/yyyy"));
        else
          out += loc.toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
        break;
      case 'm': {
        // One or two m mean minutes when the nearest token before is an hour or the next is
        // seconds: in "h:mm" minutes, in "m/d/yyyy" the month. Three or more are always month
        // names.
        const bool minutes =
            t.count <= 2 && (neighbour(i, -1) == QLatin1Char('h') || neighbour(i, 1) == QLatin1Char('s'));
        if (minutes)
          out += t.count == 1 ? QString::number(time.minute()) : pad2(time.minute());
        else if (t.count == 1)
          out += QString::number(date.month());
        else if (t.count == 2)
          out += pad2(date.month());
        else if (t.count == 3)
          out += loc.monthName(date.month(), QLocale::ShortFormat);
        else
          out += loc.monthName(date.month(), QLocale::LongFormat);
        break;
      }
      case 'y':
        if (t.count == 1)
          out += QString::number(date.dayOfYear());
        else if (t.count == 2)
          out += pad2(date.year() % 100);
        else if (t.count == 3)
          out += pad2(date.year() % 100) + QString::number(date.dayOfYear());
        else
          out += QString::number(date.year());
        break;
      case 'h': {
        int hour = time.hour();
        if (twelveHour) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        out += t.count == 1 ? QString::number(hour) : pad2(hour);
        break;
      }
      case 'n':
        out += t.count == 1 ? QString::number(time.minute()) : pad2(time.minute());
        break;
      case 's':
        out += t.count == 1 ? QString::number(time.second()) : pad2(time.second());
        break;
      case 'w':
        if (t.count == 1)
          out += QString::number(date.dayOfWeek() % 7 + 1);
        else
          out += QString::number((date.dayOfYear() + QDate(date.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
        break;
      case 'q':
        out += QString::number((date.month() - 1) / 3 + 1);
        break;
      case 'c':
        out += generalDate(dt);
        break;
      case 't':
        if (t.count == 5)
          out += loc.toString(time, QStringLiteral("h:mm:ss AP"));
        else
          out += t.text;
        break;
      case 'A': {
        const bool pm = time.hour() >= 12;
        const QString& w = t.text;
        // The letter is taken as written, so "a/p" writes "a" or "p", and "am/pm" below writes
        // "am" or "pm"; only AMPM always writes uppercase.
        if (w.size() == 3) {  // A/P or a/p
          const QChar letter = pm ? w.at(2) : w.at(0);
          out += letter;
        } else if (w.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
          out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
        } else {
          out += pm ? w.mid(3, 2) : w.left(2);
        }
        break;
      }
      default:
        out += t.text;
    }
  }
  return out;
}

QString namedDateFormat(const QString& name) {
  static const QHash<QString, QString> named = {
      {QStringLiteral("long date"), QStringLiteral("dddd, mmmm d, yyyy")},
      {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
      {QStringLiteral("short date"), QStringLiteral("m/d/yyyy")},
      {QStringLiteral("long time"), QStringLiteral("h:nn:ss AM/PM")},
      {QStringLiteral("medium time"), QStringLiteral("hh:nn AM/PM")},
      {QStringLiteral("short time"), QStringLiteral("hh:nn")},
  };
  // Names match in any case; an unknown name gives an empty string, which every caller reads as
  // not named.
  return named.value(name.toLower());
}

// ---- numbers ----------------------------------------------------------------

// The decimal digits of |value| (15 significant), rounded half away from zero at `decimals`.
void decimalDigits(double value, int decimals, QString* integerPart, QString* fractionPart) {
  // Fifteen significant digits. For 1234.5 at 0 decimals: digits "123450000000000", exponent 3, so
  // four digits stand before the point.
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
  const int ePos = e.indexOf(QLatin1Char('e'));
  QString digits = e.left(ePos);
  digits.remove(QLatin1Char('.'));
  const int exponent = e.mid(ePos + 1).toInt();
  // value = 0.digits * 10^(exponent+1)
  const int pointAt = exponent + 1;  // digits before the decimal point
  QString all = digits;
  int point = pointAt;
  // For values below 1 zeros are put in front so the point falls after one digit: 0.05 (exponent
  // -2) gets two zeros, "00500…", with point 1.
  if (point <= 0) {
    all = QString(-point + 1, QLatin1Char('0')) + all;  // keep one leading zero
    point = 1;
  }
  // Pads with zeros so the digit that decides the rounding always exists.
  if (all.size() < point + decimals + 1) all += QString(point + decimals + 1 - all.size(), QLatin1Char('0'));
  QString kept = all.left(point + decimals);
  // Half away from zero on the magnitude: 1234.5 keeps "1234", sees '5' and carries to "1235";
  // 0.05 at one decimal keeps "00" and becomes "01".
  const bool roundUp = all.at(point + decimals).unicode() >= '5';
  if (roundUp) {
    int k = kept.size() - 1;
    while (k >= 0) {
      if (kept[k] == QLatin1Char('9')) {
        kept[k] = QLatin1Char('0');
        --k;
      } else {
        kept[k] = QChar(kept[k].unicode() + 1);
        break;
      }
    }
    // A carry past the first digit adds a digit in front: 9.96 at one decimal rounds "99" to "00",
    // then "100" with point 2, giving "10" and "0".
    if (k < 0) {
      kept.prepend(QLatin1Char('1'));
      ++point;
    }
  }
  *integerPart = kept.left(point);
  *fractionPart = kept.mid(point);
  while (integerPart->size() > 1 && integerPart->startsWith(QLatin1Char('0'))) integerPart->remove(0, 1);
  // A bare zero integer part becomes empty, so a "#" pattern shows nothing before the point;
  // formatNumberSection pads it back for each "0" placeholder.
  if (*integerPart == QLatin1String("0")) integerPart->clear();
}

// Splits at semicolons outside quotes; a backslash pair is copied whole, so "\;" stays inside its
// section. Always at least one section, empty for an empty format.
QStringList splitSections(const QString& f) {
  QStringList sections;
  QString current;
  bool quoted = false;
  for (int i = 0; i < f.size(); ++i) {
    const QChar c = f.at(i);
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (c == QLatin1Char('\\') && i + 1 < f.size()) {
      current += c;
      current += f.at(++i);
      continue;
    }
    if (c == QLatin1Char(';') && !quoted) {
      sections.append(current);
      current.clear();
      continue;
    }
    current += c;
  }
  sections.append(current);
  return sections;
}

// One pass reads the pattern: "0" and "#" before the point count integer zeros, after it they
// count decimal places, and decZeros marks the last "0" after the point. Text before the first
// placeholder is the prefix and text after the last is the suffix. "$#,##0.00" gives prefix "$",
// grouping, one integer zero and two places that must show.
QString formatNumberSection(double value, const QString& section, bool withSign) {
  QString prefix, suffix;
  int intZeros = 0, decZeros = 0, decPlaces = 0;
  bool point = false, grouping = false, percent = false, seenDigit = false;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section.at(i);
    QString literal;
    if (c == QLatin1Char('"')) {
      const int end = section.indexOf(QLatin1Char('"'), i + 1);
      literal = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      i = end < 0 ? section.size() : end;
    } else if (c == QLatin1Char('\\')) {
      literal = section.mid(i + 1, 1);
      ++i;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      seenDigit = true;
      // Clearing here drops text met between two placeholders, keeping only what follows the last
      // one.
      suffix.clear();  // text between placeholders is not kept
      if (point) {
        ++decPlaces;
        if (c == QLatin1Char('0')) decZeros = decPlaces;
      } else if (c == QLatin1Char('0')) {
        ++intZeros;
      }
      continue;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
      seenDigit = true;
      suffix.clear();
      continue;
    } else if (c == QLatin1Char(',') && seenDigit && !point) {
      grouping = true;
      continue;
    } else {
      if (c == QLatin1Char('%')) percent = true;
      literal = QString(c);
    }
    if (seenDigit)
      suffix += literal;
    else
      prefix += literal;
  }
  // 0.125 with "0.00%" is written as 12.50, and the "%" suffix follows: "12.50%".
  if (percent) value *= 100.0;

  QString integer, fraction;
  decimalDigits(value, decPlaces, &integer, &fraction);
  while (fraction.size() > decZeros && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  if (integer.size() < intZeros) integer = QString(intZeros - integer.size(), QLatin1Char('0')) + integer;
  if (grouping) {
    // Groups from the right: "1234567" becomes "1,234,567".
    for (int k = integer.size() - 3; k > 0; k -= 3) integer.insert(k, QLatin1Char(','));
  }
  const bool allZero = !(integer + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
  QString out = prefix + integer + (point ? QStringLiteral(".") : QString()) + fraction + suffix;
  // A negative that rounds to zero prints without a minus (-0.004 with "0.00" gives "0.00"), and a
  // chosen negative section has no minus added, its value already negated by formatNumber.
  if (withSign && value < 0 && !allZero) out.prepend(QLatin1Char('-'));
  return out;
}

QString formatNumber(double value, const QString& f) {
  const QStringList sections = splitSections(f);
  // The second section serves negatives and the third zero, each only when present and non-empty:
  // -5 with "$#,##0.00;($#,##0.00)" gives "($5.00)".
  if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
    return formatNumberSection(-value, sections.at(1), false);
  if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
    return formatNumberSection(value, sections.at(2), false);
  return formatNumberSection(value, sections.at(0), true);
}

QString namedNumberFormat(const QString& name) {
  static const QHash<QString, QString> named = {
      {QStringLiteral("currency"), QStringLiteral("$#,##0.00;($#,##0.00)")},
      {QStringLiteral("fixed"), QStringLiteral("0.00")},
      {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
      {QStringLiteral("percent"), QStringLiteral("0.00%")},
  };
  return named.value(name.toLower());
}

}  // namespace

QDateTime ToDateTime(const QVariant& value) {
  // Numbers become serial dates, text is parsed, and any other type (a bool among them) gives an
  // invalid QDateTime.
  if (value.isNull() || !value.isValid()) return {};
  switch (value.typeId()) {
    case QMetaType::QDateTime:
      return value.toDateTime();
    case QMetaType::QDate:
      return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
      return QDateTime(kZeroDate, value.toTime());
    default:
      break;
  }
  if (isNumeric(value)) return fromSerial(value.toDouble());
  if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
    return parseDateText(value.toString());
  return {};
}

bool IsDate(const QVariant& value) {
  // Numbers convert to dates but are never dates themselves; date types and text that parses are.
  if (isNumeric(value)) return false;
  return ToDateTime(value).isValid();
}

QString VbText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool:
      // Bools print as "True" or "False", a date alone without a time, a time alone without a
      // date.
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
      return generalDate(value.toDateTime());
    case QMetaType::QDate:
      return us().toString(value.toDate(), QStringLiteral("M/d/yyyy"));
    case QMetaType::QTime:
      return us().toString(value.toTime(), QStringLiteral("h:mm:ss AP"));
    case QMetaType::Double:
    case QMetaType::Float:
      return generalNumber(value.toDouble());
    default:
      return value.toString();
  }
}

// The text of common types with no QString built: strings, QDateTime in years 1 to 9999, int and
// long long; nullopt tells the caller to use VbText. A string's view points into the variant, the
// others into buf, so each must outlive the view.
std::optional<QStringView> VbTextView(const QVariant& value, VbTextBuffer& buf) {
  if (value.isNull() || !value.isValid()) return QStringView();
  switch (value.typeId()) {
    case QMetaType::QString:
      return QStringView(*static_cast<const QString*>(value.constData()));
    case QMetaType::QDateTime: {
      const int n = generalDateChars(*static_cast<const QDateTime*>(value.constData()), buf.chars);
      if (n < 0) return std::nullopt;
      return QStringView(buf.chars, n);
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
      // The digits from the last, as QString::number writes them.
      const qint64 v = value.typeId() == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                        : *static_cast<const qint64*>(value.constData());
      // Negating in unsigned arithmetic gives the smallest qint64 a magnitude too; its 19 digits
      // and sign fit the 24 places.
      quint64 rest = v < 0 ? 0 - quint64(v) : quint64(v);
      char16_t* end = buf.chars + std::size(buf.chars);
      char16_t* p = end;
      do {
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
      } while (rest);
      if (v < 0) *--p = u'-';
      return QStringView(p, end - p);
    }
    default:
      return std::nullopt;
  }
}

bool VbTextIsBlank(const QVariant& value) {
  // A valid QDateTime always writes digits, so it is never blank; other values are blank when
  // their text is empty or all spaces.
  if (value.metaType() == QMetaType::fromType<QDateTime>() &&
      static_cast<const QDateTime*>(value.constData())->isValid())
    return false;
  VbTextBuffer buf;
  const std::optional<QStringView> view = VbTextView(value, buf);
  const QString text = view ? QString() : VbText(value);
  const QStringView shown = view ? *view : QStringView(text);
  return std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.isSpace(); });
}

namespace {
constexpr char16_t kDigits[] = u"0123456789";
}  // namespace

// As generalDateChars writes them: month, day and hour of one or two digits.
const QStringView kVbDateTimePlaces[22] = {kDigits, kDigits, u"/",    kDigits, kDigits, u"/", kDigits, kDigits,
                                           kDigits, kDigits, u" ",    kDigits, kDigits, u":", kDigits, kDigits,
                                           u":",    kDigits, kDigits, u" ",    u"AP",   u"M"};

// True when generalDateChars will write this value: valid and dated from year 1 to 9999, compared
// as Julian days.
bool VbTextDateTimeInPlaces(const QDateTime& dt) {
  // The years generalDateChars writes (four digits at most).
  static const qint64 first = QDate(1, 1, 1).toJulianDay();
  static const qint64 last = QDate(9999, 12, 31).toJulianDay();
  if (!dt.isValid()) return false;
  const qint64 day = dt.date().toJulianDay();
  return day >= first && day <= last;
}

QString Format(const QVariant& value, const QString& format) {
  if (value.isNull() || !value.isValid()) {
    const QStringList sections = splitSections(format);
    // A null value takes the fourth section when the pattern has one, else empty text.
    if (sections.size() >= 4) return formatNumberSection(0, sections.at(3), false);
    return QString();
  }
  if (format.isEmpty()) return VbText(value);
  const QString lower = format.toLower();

  if (lower == QLatin1String("general date")) {
    const QDateTime dt = ToDateTime(value);
    return dt.isValid() ? generalDate(dt) : VbText(value);
  }
  if (lower == QLatin1String("yes/no") || lower == QLatin1String("true/false") || lower == QLatin1String("on/off")) {
    double d = 0;
    bool truth = false;
    if (value.typeId() == QMetaType::Bool)
      truth = value.toBool();
    else if (isNumeric(value) || textToNumber(value.toString(), &d))
      truth = value.toDouble() != 0;
    else
      return VbText(value);
    // The words come from the format as written: "Yes/No" with 3 gives "Yes", with 0 "No".
    const QStringList words = format.split(QLatin1Char('/'));
    return truth ? words.at(0) : words.at(1);
  }

  const QString namedDate = namedDateFormat(format);
  const QString dateFormat = namedDate.isEmpty() ? format : namedDate;
  // A named date format always formats as a date; otherwise a pattern is a date pattern only when
  // it is not a named number format, not "general number", and holds a date token.
  const bool dateFormatted =
      !namedDate.isEmpty() ||
      (namedNumberFormat(format).isEmpty() && lower != QLatin1String("general number") && hasDateTokens(format));
  if (dateFormatted) {
    QDateTime dt;
    if (isDateType(value) || isNumeric(value)) {
      dt = ToDateTime(value);
    } else {
      // Text is parsed as a date first, then read as a number and taken as a serial date.
      dt = parseDateText(value.toString());
      double serial = 0;
      if (!dt.isValid() && textToNumber(value.toString(), &serial)) dt = fromSerial(serial);
    }
    if (!dt.isValid()) return VbText(value);
    return formatDate(dt, dateFormat);
  }

  double number = 0;
  if (value.typeId() == QMetaType::Bool)
    number = value.toBool() ? -1 : 0;
  else if (isNumeric(value))
    number = value.toDouble();
  else if (isDateType(value))
    number = toSerial(ToDateTime(value));
  else if (!textToNumber(value.toString(), &number))
    return VbText(value);

  if (lower == QLatin1String("general number")) return generalNumber(number);
  const QString named = namedNumberFormat(format);
  return formatNumber(number, named.isEmpty() ? format : named);
}

// Reads the longest leading number: blanks and tabs, an optional sign, digits with one point. "
// 12.5kg" gives 12.5, "abc" and "-" give 0.
double Val(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  qsizetype digits = 0;
  while (i < n && text[i].isDigit()) ++i, ++digits;
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < n && text[i].isDigit()) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
    if (j < n && text[j].isDigit()) {
      while (j < n && text[j].isDigit()) ++j;
      i = j;
    }
  }
  bool ok = false;
  const double value = text.mid(start, i - start).toDouble(&ok);
  return ok ? value : 0;
}

}  // namespace forms

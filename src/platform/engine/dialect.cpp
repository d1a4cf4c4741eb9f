// The server's SQL dialect, as far as the program uses it, turned into SQLite.
//
// The text is split into tokens first (string literals, bracketed names and
// comments are never searched or replaced inside), then read by a small
// recursive-descent parser that knows statements, clauses and expressions,
// and written out again as SQLite. What the parser does not know is an error
// that names the statement, so nothing runs half-understood.
//
// Expression values carry a rough type (text, number, date-time, unknown) so
// that the server's overloaded `+` can become SQLite's `||` where either side
// is text, days added to a date-time, numbers added, or a run-time choice
// where the types are only known from the values. Arithmetic goes through
// rrs_calc, which checks each step as the server does (SQLite's own
// operators would give infinity where the server refuses the result).

#include "platform/engine/internal.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace engine {

namespace {

enum class T { Word, Name, Str, Num, Param, Op, End };

struct Tok {
  T type = T::End;
  QString text;  // Word, Num, Op: as written; Name: without its quotes; Str: the value
  QString up;    // Word: upper case
  int pos = 0;
  int end = 0;
  bool space = false;  // blank or comment before it
  int param = 0;       // Param: 1-based number of the marker
  int hole = -1;       // Str, Num: the literal's place among those a template takes out (-1: kept)
};

struct Fail {
  QString what;
  ado::ErrorKind kind = ado::ErrorKind::Syntax;
};

[[noreturn]] void fail(const QString& what) { throw Fail{what}; }

bool asciiLetter(char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); }
bool identStart(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return asciiLetter(u) || u == '_';
  return c.isLetter();
}
bool identChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return asciiLetter(u) || (u >= '0' && u <= '9') || u == '_' || u == '$' || u == '@' || u == '#';
  return c.isLetterOrNumber();
}

// A word in upper case: the word itself (shared) when it is so already, as
// the statements' keywords mostly are.
QString upperWord(const QString& word) {
  bool lower = false;
  for (const QChar c : word) {
    const char16_t u = c.unicode();
    if (u >= 0x80) return word.toUpper();
    lower = lower || (u >= 'a' && u <= 'z');
  }
  if (!lower) return word;
  QString up(word.size(), Qt::Uninitialized);
  QChar* out = up.data();
  for (const QChar c : word) {
    const char16_t u = c.unicode();
    *out++ = QChar(u >= 'a' && u <= 'z' ? char16_t(u - 32) : u);
  }
  return up;
}

// A number written larger than any the server keeps ("1e999") would be read
// by SQLite as infinity, and stored so.
void refuseInfinite(const QString& number) {
  // Only an exponent, or more digits than the largest number has, reach it.
  if (number.size() < 300 && !number.contains(QLatin1Char('e')) && !number.contains(QLatin1Char('E'))) return;
  if (std::isfinite(number.toDouble())) return;
  throw Fail{QStringLiteral("The floating point value '%1' is out of the range of computer representation (8 bytes)")
                 .arg(number),
             ado::ErrorKind::Conversion};
}

std::vector<Tok> lex(const QString& s) {
  std::vector<Tok> out;
  const int n = int(s.size());
  // At most a token per character and the end: a long text's tokens are
  // never moved while it is read.
  out.reserve(size_t(n) + 1);
  int i = 0;
  bool space = false;
  int params = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      space = true;
      ++i;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
      space = true;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
      if (close < 0) fail(QStringLiteral("a comment is not closed"));
      i = close + 2;
      space = true;
      continue;
    }
    Tok t;
    t.pos = i;
    t.space = space;
    space = false;
    if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n &&
                                   s[i + 1] == QLatin1Char('\'') && (out.empty() || out.back().end < i))) {
      if (c != QLatin1Char('\'')) ++i;
      ++i;
      QString v;
      qsizetype at = i;
      const bool closed = detail::ReadQuotedText(s, &at, &v);
      i = int(at);
      if (!closed) fail(QStringLiteral("unclosed quotation mark"));
      t.type = T::Str;
      t.text = v;
    } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
      ++i;
      QString v;
      bool closed = false;
      while (i < n) {
        if (s[i] == close) {
          if (i + 1 < n && s[i + 1] == close) {
            v += close;
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        v += s[i++];
      }
      if (!closed) fail(c == QLatin1Char('[') ? QStringLiteral("unclosed bracket") : QStringLiteral("unclosed double quote"));
      t.type = T::Name;
      t.text = v;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      const int start = i;
      if (c == QLatin1Char('0') && i + 1 < n && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X')))
        fail(QStringLiteral("binary values are not supported"));
      while (i < n && s[i].isDigit()) ++i;
      if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
      }
      if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        if (j < n && s[j].isDigit()) {
          i = j;
          while (i < n && s[i].isDigit()) ++i;
        }
      }
      if (i < n && identStart(s[i])) fail(QStringLiteral("near '%1'").arg(s.mid(start, i - start + 1)));
      t.type = T::Num;
      t.text = s.mid(start, i - start);
      refuseInfinite(t.text);
    } else if (identStart(c) || c == QLatin1Char('@') || c == QLatin1Char('#')) {
      const int start = i;
      ++i;
      while (i < n && identChar(s[i])) ++i;
      t.type = T::Word;
      t.text = s.mid(start, i - start);
      t.up = upperWord(t.text);
      if (c == QLatin1Char('#')) fail(QStringLiteral("temporary tables ('%1') are not supported").arg(t.text));
      if (c == QLatin1Char('@') && !t.text.startsWith(QLatin1String("@@")))
        fail(QStringLiteral("variables ('%1') are not supported").arg(t.text));
    } else if (c == QLatin1Char('?')) {
      ++i;
      t.type = T::Param;
      t.param = ++params;
      t.text = QStringLiteral("?");
    } else {
      // Each operator spelled once, two-character ones first: a token's
      // text shares its spelling, so a long text's operators cost no copies.
      static const QStringList ops = {
          QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("!<"),
          QStringLiteral("!>"), QStringLiteral("||"), QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral(","),
          QStringLiteral("."),  QStringLiteral(";"),  QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
          QStringLiteral("/"),  QStringLiteral("%"),  QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
          QStringLiteral("&"),  QStringLiteral("|"),  QStringLiteral("^"),  QStringLiteral("~"),
      };
      // The two-character ones first (the first seven).
      const QChar next = i + 1 < n ? s[i + 1] : QChar();
      qsizetype found = -1;
      for (qsizetype k = 0; k < 7 && found < 0; ++k) {
        if (ops[k][0] == c && ops[k][1] == next) found = k;
      }
      for (qsizetype k = 7; k < ops.size() && found < 0; ++k) {
        if (ops[k][0] == c) found = k;
      }
      if (found < 0) fail(QStringLiteral("unexpected character '%1'").arg(c));
      i += int(ops[found].size());
      t.type = T::Op;
      t.text = ops[found];
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  Tok end;
  end.pos = end.end = n;
  end.space = space;
  out.push_back(end);
  return out;
}

// Words that end an expression or start a clause: never a bare column name or alias.
bool reserved(const QString& up) {
  static const QSet<QString> words = {
      QStringLiteral("SELECT"),  QStringLiteral("FROM"),    QStringLiteral("WHERE"),   QStringLiteral("GROUP"),
      QStringLiteral("ORDER"),   QStringLiteral("BY"),      QStringLiteral("HAVING"),  QStringLiteral("UNION"),
      QStringLiteral("ALL"),     QStringLiteral("EXCEPT"),  QStringLiteral("INTERSECT"), QStringLiteral("JOIN"),
      QStringLiteral("INNER"),   QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),   QStringLiteral("FULL"),
      QStringLiteral("OUTER"),   QStringLiteral("CROSS"),   QStringLiteral("ON"),      QStringLiteral("AS"),
      QStringLiteral("AND"),     QStringLiteral("OR"),      QStringLiteral("NOT"),     QStringLiteral("IN"),
      QStringLiteral("IS"),      QStringLiteral("LIKE"),    QStringLiteral("BETWEEN"), QStringLiteral("CASE"),
      QStringLiteral("WHEN"),    QStringLiteral("THEN"),    QStringLiteral("ELSE"),    QStringLiteral("END"),
      QStringLiteral("INTO"),    QStringLiteral("VALUES"),  QStringLiteral("SET"),     QStringLiteral("UPDATE"),
      QStringLiteral("DELETE"),  QStringLiteral("INSERT"),  QStringLiteral("TOP"),     QStringLiteral("DISTINCT"),
      QStringLiteral("ASC"),     QStringLiteral("DESC"),    QStringLiteral("WITH"),    QStringLiteral("NULL"),
      QStringLiteral("EXISTS"),  QStringLiteral("ESCAPE"),  QStringLiteral("COLLATE"), QStringLiteral("FOR"),
      QStringLiteral("OPTION"),  QStringLiteral("APPLY"),   QStringLiteral("OVER"),    QStringLiteral("PERCENT"),
      QStringLiteral("LIMIT"),   QStringLiteral("OFFSET"),
  };
  return words.contains(up);
}

// First words of statements: a text starting with one is no procedure call.
bool statementWord(const QString& up) {
  static const QSet<QString> words = {
      QStringLiteral("SELECT"),   QStringLiteral("INSERT"),  QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),
      QStringLiteral("WITH"),     QStringLiteral("CREATE"),  QStringLiteral("DROP"),     QStringLiteral("ALTER"),
      QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"), QStringLiteral("END"),
      QStringLiteral("PRAGMA"),   QStringLiteral("VALUES"),  QStringLiteral("SET"),      QStringLiteral("DECLARE"),
      QStringLiteral("IF"),       QStringLiteral("WHILE"),   QStringLiteral("TRUNCATE"), QStringLiteral("EXPLAIN"),
      QStringLiteral("REPLACE"),  QStringLiteral("ATTACH"),  QStringLiteral("DETACH"),   QStringLiteral("VACUUM"),
      QStringLiteral("ANALYZE"),  QStringLiteral("REINDEX"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
      QStringLiteral("MERGE"),    QStringLiteral("PRINT"),   QStringLiteral("USE"),      QStringLiteral("GRANT"),
      QStringLiteral("REVOKE"),   QStringLiteral("DENY"),    QStringLiteral("RETURN"),   QStringLiteral("GOTO"),
      QStringLiteral("OPEN"),     QStringLiteral("CLOSE"),   QStringLiteral("FETCH"),    QStringLiteral("DEALLOCATE"),
      QStringLiteral("RAISERROR"), QStringLiteral("THROW"),  QStringLiteral("WAITFOR"),  QStringLiteral("BACKUP"),
      QStringLiteral("RESTORE"),  QStringLiteral("DBCC"),    QStringLiteral("CHECKPOINT"), QStringLiteral("KILL"),
      QStringLiteral("SHUTDOWN"), QStringLiteral("BULK"),    QStringLiteral("READTEXT"), QStringLiteral("WRITETEXT"),
      QStringLiteral("UPDATETEXT"), QStringLiteral("COMMIT"), QStringLiteral("SAVE"),     QStringLiteral("EXEC"),
      QStringLiteral("EXECUTE"),
  };
  return words.contains(up);
}

bool tableHint(const QString& up) {
  static const QSet<QString> hints = {
      QStringLiteral("NOLOCK"),   QStringLiteral("READUNCOMMITTED"), QStringLiteral("ROWLOCK"),
      QStringLiteral("UPDLOCK"),  QStringLiteral("HOLDLOCK"),        QStringLiteral("READPAST"),
      QStringLiteral("TABLOCK"),  QStringLiteral("TABLOCKX"),        QStringLiteral("PAGLOCK"),
      QStringLiteral("XLOCK"),    QStringLiteral("NOWAIT"),          QStringLiteral("READCOMMITTED"),
      QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"), QStringLiteral("INDEX"),
  };
  return hints.contains(up);
}

// Words that open a table's constraint in CREATE TABLE, where a column's
// definition would stand.
bool tableConstraintWord(const QString& up) {
  static const QSet<QString> words = {
      QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
      QStringLiteral("CHECK"),      QStringLiteral("FOREIGN"),
  };
  return words.contains(up);
}

// Words that end a column's type in its definition: its constraints.
bool columnConstraintWord(const QString& up) {
  static const QSet<QString> words = {
      QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("NOT"),
      QStringLiteral("NULL"),       QStringLiteral("UNIQUE"),  QStringLiteral("CHECK"),
      QStringLiteral("DEFAULT"),    QStringLiteral("COLLATE"), QStringLiteral("REFERENCES"),
      QStringLiteral("GENERATED"),  QStringLiteral("AS"),      QStringLiteral("IDENTITY"),
      QStringLiteral("STORED"),     QStringLiteral("VIRTUAL"), QStringLiteral("PERSISTED"),
  };
  return words.contains(up);
}

QString quoteText(const QString& s) { return ado::Quote(s); }

// A name in an alias position is always quoted, so its letters and case
// reach the record set exactly as written.
QString quoteAlias(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

bool isDbo(const QString& part) { return part.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0; }

enum class Ty : quint8 { Unknown, Text, Number, Date };
enum class K : quint8 { Other, Str, Num, Null, Param, Column, DateLit };

// Moved by value through every level of the descent: its members stand
// largest first, so that it packs without holes.
struct Ex {
  QString sql;
  QString str;            // K::Str: the literal's value
  QString column;         // K::Column: the column's own name, lower case
  // Written as "left <infix> right" (an operator of a chain, its left side
  // bare): the operator and how tightly SQLite binds it (Prec).
  QString infix;
  int prec = 0;
  // An operator rrs_calc applies (detail::CalcOp and its flags), its left
  // side the chain so far; the chain writes it.
  int calc = 0;
  // The number it is on the server, where the statement tells (a literal, a
  // number column, arithmetic of those, a conversion), and whether it is
  // sure to hold only what that kind holds (a column, a literal, or what
  // rrs_calc and the conversions check as they compute it): `bounded` below.
  NumberType num;
  int param = 0;  // K::Param: the marker's number
  int hole = -1;  // K::Str, K::Num: the literal taken out, written as its marker
  // Written as one rrs_calc call of this many operators, which more of a
  // chain may join (its closing parenthesis last).
  int calcPairs = 0;
  ColumnType decl = ColumnType::Unknown;  // K::Column: its declared type, when the statement's tables tell
  Ty ty = Ty::Unknown;
  K kind = K::Other;
  bool declConflict = false;  // K::Column: unqualified, and its tables declare it differently
  bool hasCollation = false;  // COLLATE given (by the statement or the translation)
  bool simple = true;         // needs no parentheses as an operand
  bool dateText = false;      // a text that may hold a date-time (CONVERT with a style, ...)
  bool wrapped = false;       // already normalised for a date comparison
  bool bounded = false;
  quint8 holeMinus = 0;  // K::Num taken out: the minus signs written before it
};

// Where a number kind stands in the server's order of precedence: an
// operator's result is of the kind of its side that stands higher.
int precedenceOf(NumberKind k) {
  switch (k) {
    case NumberKind::None:
      return 0;
    case NumberKind::Bit:
      return 1;
    case NumberKind::TinyInt:
      return 2;
    case NumberKind::SmallInt:
      return 3;
    case NumberKind::Int:
      return 4;
    case NumberKind::BigInt:
      return 5;
    case NumberKind::SmallMoney:
      return 6;
    case NumberKind::Money:
      return 7;
    case NumberKind::Decimal:
      return 8;
    case NumberKind::Float:
      return 9;
  }
  return 0;
}

bool intLike(NumberKind k) {
  return k == NumberKind::Bit || k == NumberKind::TinyInt || k == NumberKind::SmallInt || k == NumberKind::Int;
}

// How many digits a number of `t` has at most before the point, and after it.
int digitsOf(const NumberType& t) {
  switch (t.kind) {
    case NumberKind::Bit:
      return 1;
    case NumberKind::TinyInt:
      return 3;
    case NumberKind::SmallInt:
      return 5;
    case NumberKind::Int:
      return 10;
    case NumberKind::BigInt:
      return 19;
    case NumberKind::SmallMoney:
      return 6;
    case NumberKind::Money:
      return 15;
    case NumberKind::Decimal:
      return t.precision - t.scale;
    default:
      return 309;
  }
}
int decimalsOf(const NumberType& t) {
  return t.kind == NumberKind::Float || t.kind == NumberKind::None ? 309 : detail::ScaleOf(t);
}

// Whether every value of `from` is one a column of `to` holds as it is:
// within its range, and with no more decimals than it keeps.
bool holds(const NumberType& to, const NumberType& from) {
  if (from.kind == NumberKind::None) return false;
  if (to.kind == NumberKind::Float) return true;
  if (from.kind == NumberKind::Float || to.kind == NumberKind::Bit) return from.kind == to.kind;
  if (intLike(to.kind) || to.kind == NumberKind::BigInt)
    return (intLike(from.kind) || from.kind == NumberKind::BigInt) && precedenceOf(from.kind) <= precedenceOf(to.kind);
  if ((to.kind == NumberKind::Money || to.kind == NumberKind::SmallMoney) &&
      (from.kind == NumberKind::Money || from.kind == NumberKind::SmallMoney))
    return precedenceOf(from.kind) <= precedenceOf(to.kind);
  // A number of more decimals is rounded to the column's scale.
  if (decimalsOf(from) > decimalsOf(to)) return false;
  // Digits before the point that every number of them has room for: money
  // stops short of its last digit's nines.
  const int room = to.kind == NumberKind::Money ? 14 : to.kind == NumberKind::SmallMoney ? 5 : digitsOf(to);
  return digitsOf(from) <= room;
}

// What a number written in a statement is on the server: a whole number that
// fits an int is one; past it, or with a point, a numeric of its digits; with
// an exponent a float.
NumberType literalType(QStringView text) {
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) text = text.mid(1);
  qsizetype dot = -1;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar c = text[k];
    if (c == QLatin1Char('e') || c == QLatin1Char('E')) return {NumberKind::Float};
    if (c == QLatin1Char('.')) dot = k;
  }
  if (dot < 0) {
    if (text.size() < 10) return {NumberKind::Int};
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (ok && v <= INT_MAX) return {NumberKind::Int};
    return {NumberKind::Decimal, int(qBound(qsizetype(1), text.size(), qsizetype(38))), 0};
  }
  const int scale = int(qMin<qsizetype>(text.size() - dot - 1, 38));
  return {NumberKind::Decimal, int(qBound(qsizetype(qMax(1, scale)), text.size() - 1, qsizetype(38))), scale};
}

// The kind of `l op r` for the arithmetic operators: the side of higher
// precedence's, an int for two ints of any width (SQLite's integers would go
// past it where the server's int stops), None where a side is not known.
NumberType arithType(const NumberType& l, const NumberType& r) {
  if (l.kind == NumberKind::None || r.kind == NumberKind::None) return {};
  if (intLike(l.kind) && intLike(r.kind)) return {NumberKind::Int};
  const NumberType& high = precedenceOf(l.kind) >= precedenceOf(r.kind) ? l : r;
  if (high.kind == NumberKind::Decimal) return {NumberKind::Decimal, 38, qMax(l.scale, r.scale)};
  return {high.kind};
}

// The number of a literal as written ("-12", "2.50", "1e5").
detail::Number literalNumber(const QString& text) {
  detail::Number n;
  bool ok = false;
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
    n.i = text.toLongLong(&ok);
    if (ok) return n;
  }
  n.whole = false;
  n.d = text.toDouble();
  return n;
}

// Whether a literal has no more digits than a double holds exactly (15), so
// that SQLite reads it as the number it is.
bool doubleHolds(const QString& literal) {
  if (literal.size() <= 15) return true;
  int digits = 0;
  for (const QChar c : literal) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && (digits > 0 || c != QLatin1Char('0'))) ++digits;
    if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
  }
  return digits <= 15;
}

// A number as SQL text that SQLite reads back as the same number.
QString numberText(const detail::Number& n) { return n.whole ? QString::number(n.i) : QString::number(n.d, 'g', 17); }

// How tightly SQLite binds the operators that chains are written with. A left
// side whose own top operator binds at least as tightly as the operator after
// it is written bare: SQLite reads operators of one level from left to right,
// as the server does. Anything else (0: not known) is put in parentheses.
enum Prec : int { kPrecOr = 1, kPrecAnd, kPrecBit, kPrecConcat };

Ex composite(const QString& sql, Ty ty, bool simple = false) {
  Ex e;
  e.sql = sql;
  e.ty = ty;
  e.simple = simple;
  return e;
}

QString paren(const Ex& e) { return e.simple ? e.sql : QLatin1Char('(') + e.sql + QLatin1Char(')'); }

// The left side of an operator that binds as tightly as `prec`.
QString leftOf(const Ex& e, int prec) { return e.prec >= prec ? e.sql : paren(e); }

// "l op r" of a chain's operator.
Ex infixOf(const Ex& l, const QString& op, int prec, const Ex& r, Ty ty) {
  Ex e = composite(leftOf(l, prec) + QLatin1Char(' ') + op + QLatin1Char(' ') + paren(r), ty);
  e.infix = op;
  e.prec = prec;
  return e;
}

// An operator of rrs_calc (with its flags), of type `ty`.
Ex calcOf(int code, Ty ty) {
  Ex e = composite({}, ty, true);
  e.calc = code;
  return e;
}
Ex calcOf(detail::CalcOp op, Ty ty) { return calcOf(int(op), ty); }

// An arithmetic operator of rrs_calc with what the statement tells of its
// sides: two ints give an int, checked as one; a text side is converted to
// the kind of the number on the other side; the result is of the kind the
// server gives it.
Ex arith(detail::CalcOp op, const Ex& l, const Ex& r, Ty ty = Ty::Number) {
  const NumberType type = arithType(l.num, r.num);
  int code = int(op);
  if (type.kind == NumberKind::Int) code |= detail::kCalcIntResult;
  const bool knownL = l.num.kind != NumberKind::None, knownR = r.num.kind != NumberKind::None;
  if (knownL != knownR) code += detail::kCalcTextKind * int((knownL ? l : r).num.kind);
  Ex e = calcOf(code, ty);
  e.num = type;
  // rrs_calc checks an int's range, SQLite's integers' and a float's.
  e.bounded = type.kind == NumberKind::Int || type.kind == NumberKind::BigInt || type.kind == NumberKind::Float;
  return e;
}

// What rrs_calc applies in place of an operator SQLite writes (0: none).
int calcOfInfix(const QString& infix) {
  if (infix == QLatin1String("||")) return int(detail::CalcOp::Join);
  if (infix == QLatin1String("&")) return int(detail::CalcOp::BitAnd);
  if (infix == QLatin1String("|")) return int(detail::CalcOp::BitOr);
  return 0;
}

Ty common(const std::vector<Ex>& v) {
  bool allNumber = true, any = false;
  for (const Ex& e : v) {
    if (e.ty == Ty::Text) return Ty::Text;
  }
  for (const Ex& e : v) {
    if (e.ty == Ty::Date) return Ty::Date;
    if (e.kind == K::Null) continue;
    any = true;
    if (e.ty != Ty::Number) allNumber = false;
  }
  return any && allNumber ? Ty::Number : Ty::Unknown;
}

// The canonical name of a date part, or "" when it is none.
QString datePartName(const QString& raw) {
  const QString u = raw.toLower();
  if (u == QLatin1String("yy") || u == QLatin1String("yyyy") || u == QLatin1String("year")) return QStringLiteral("year");
  if (u == QLatin1String("qq") || u == QLatin1String("q") || u == QLatin1String("quarter")) return QStringLiteral("quarter");
  if (u == QLatin1String("mm") || u == QLatin1String("m") || u == QLatin1String("month")) return QStringLiteral("month");
  if (u == QLatin1String("dy") || u == QLatin1String("y") || u == QLatin1String("dayofyear")) return QStringLiteral("dayofyear");
  if (u == QLatin1String("dd") || u == QLatin1String("d") || u == QLatin1String("day")) return QStringLiteral("day");
  if (u == QLatin1String("wk") || u == QLatin1String("ww") || u == QLatin1String("week")) return QStringLiteral("week");
  if (u == QLatin1String("dw") || u == QLatin1String("w") || u == QLatin1String("weekday")) return QStringLiteral("weekday");
  if (u == QLatin1String("hh") || u == QLatin1String("hour")) return QStringLiteral("hour");
  if (u == QLatin1String("mi") || u == QLatin1String("n") || u == QLatin1String("minute")) return QStringLiteral("minute");
  if (u == QLatin1String("ss") || u == QLatin1String("s") || u == QLatin1String("second")) return QStringLiteral("second");
  if (u == QLatin1String("ms") || u == QLatin1String("millisecond")) return QStringLiteral("millisecond");
  return {};
}

QVariant numberValue(const QString& text, bool negative) {
  bool ok = false;
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E'))) {
    const qlonglong v = text.toLongLong(&ok);
    if (ok) {
      const qlonglong s = negative ? -v : v;
      if (s >= INT_MIN && s <= INT_MAX) return int(s);
      return s;
    }
  }
  const double d = text.toDouble(&ok);
  return negative ? -d : d;
}

// How deep a statement may nest (parentheses, sub-selects, NOT and signs):
// far beyond what a statement of the program needs, and far below what would
// exhaust the stack.
constexpr int kMaxDepth = 400;

const QString kCollate = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);

class Translator {
 public:
  Translator(std::vector<Tok> tokens, const TranslateContext* context) : t_(std::move(tokens)), ctx_(context) {}

  // Literals taken out (Tok::hole) are written as the markers ?(markers + 1 + hole);
  // their values still decide everything the translation decides.
  void takeOutLiterals(int markers, int count) {
    holeBase_ = markers;
    holes_.assign(size_t(count), HoleUnseen);
    holeTokens_.assign(size_t(count), -1);
    for (size_t k = 0; k < t_.size(); ++k) {
      if (t_[k].hole >= 0 && t_[k].hole < count) holeTokens_[size_t(t_[k].hole)] = int(k);
    }
  }
  // Per literal taken out: whether the translation used its value otherwise
  // than as a value it writes in its place (it stays in the template, and
  // its value decides what the template is for).
  std::vector<bool> valuesUsed() const {
    std::vector<bool> used(holes_.size());
    for (size_t k = 0; k < holes_.size(); ++k) used[k] = holes_[k] != HoleWritten;
    return used;
  }

  Translation run() {
    Translation out;
    refuseUnpermitted();
    dropTrailingSemicolons();
    if (end()) fail(QStringLiteral("the statement is empty"));
    if (procedureForm(&out)) return out;
    i_ = 0;
    scanTables();
    i_ = 0;
    out.kind = Translation::Sql;
    out.sql = statement();
    if (!end()) unexpected();
    out.boundInto = QVector<NumberType>(bound_.begin(), bound_.end());
    return out;
  }

 private:
  // What became of a literal taken out: not met as a value (a length, a
  // style, an alias: read as its token), written as its marker, or its value
  // used as it stands.
  enum HoleState : char { HoleUnseen, HoleWritten, HoleUsed };
  std::vector<char> holes_;
  // A number taken out as the statement writes it (what `sql` would be with it written in).
  QString holeText(const Ex& e) const {
    const QString& text = t_[size_t(holeTokens_[size_t(e.hole)])].text;
    return e.holeMinus > 0 ? QString(e.holeMinus, QLatin1Char('-')) + text : text;
  }
  std::vector<int> holeTokens_;  // per literal taken out: its token
  int holeBase_ = 0;
  // Inside TOP, ORDER BY, GROUP BY and a CONVERT style a literal is no value
  // the template may bind (SQLite reads a number there as a column's place).
  int bake_ = 0;
  struct Written {
    explicit Written(int& n) : n(n) { ++n; }
    ~Written() { --n; }
    Written(const Written&) = delete;
    Written& operator=(const Written&) = delete;
    int& n;
  };
  void valueUsed(int hole) const {
    if (hole >= 0) const_cast<std::vector<char>&>(holes_)[size_t(hole)] = HoleUsed;
  }
  // A literal as primary() reads it: written as its marker when it is taken out.
  void takeOut(Ex& e, const Tok& x) {
    if (x.hole < 0 || size_t(x.hole) >= holes_.size()) return;
    if (bake_ > 0) {
      holes_[size_t(x.hole)] = HoleUsed;
      return;
    }
    e.hole = x.hole;
    e.sql = QLatin1Char('?') + QString::number(holeBase_ + 1 + x.hole);
    if (holes_[size_t(x.hole)] == HoleUnseen) holes_[size_t(x.hole)] = HoleWritten;
  }

 private:
  std::vector<Tok> t_;
  size_t i_ = 0;
  const TranslateContext* ctx_;
  int depth_ = 0;
  QSet<QString> ctes_;  // names of the statement's WITH tables, lower case
  // A table a statement or SELECT reads, by the name it is known by there.
  struct Source {
    QString name;   // lower case
    QString table;  // the SQLite table or view; "" when its columns are no table's
  };
  // The tables one SELECT, UPDATE or DELETE reads, found by scanTables in
  // the order of their first words (`at`: the token), and those open while
  // the translation stands in them, innermost last (-1: none found).
  struct Scope {
    size_t at = 0;
    std::vector<Source> sources;
  };
  std::vector<Scope> scopes_;
  std::vector<int> open_;
  std::vector<NumberType> bound_;          // per '?' marker: the number column it is written into alone
  // The columns of the table a CREATE TABLE makes, by name in lower case.
  QHash<QString, ColumnInfo> newColumns_;
  // The number columns the next SELECT's items are written into, in order
  // (INSERT ... SELECT); the SELECT takes them, and its sub-selects do not.
  const std::vector<NumberType>* insertTargets_ = nullptr;
  // A '*' met in a SELECT list that has targets: its items are no columns' one by one.
  struct StarTargets {};

  // --- what a statement writes into a number column ---

  [[noreturn]] static void failValue(const QString& error) { throw Fail{error, detail::ErrorKindOf(error)}; }

  // The value `e` written into a column of `target`: a literal converted
  // and checked here, a '?' value when it is bound, a value the column holds
  // as it is (a column of a kind no wider and no finer, arithmetic that
  // checks its kind's range, Null) as it is, and anything else converted
  // and checked by rrs_num when the statement runs.
  QString written(const Ex& e, const NumberType& target) {
    if (target.kind == NumberKind::None) return e.sql;
    QString error;
    switch (e.kind) {
      case K::Null:
        return e.sql;
      case K::Num: {
        const QString text = e.hole >= 0 ? holeText(e) : e.sql;
        // Its digits tell where they can, as a rule, and SQLite reads it
        // as the number it is where a double holds its digits.
        if (holds(target, e.num) && doubleHolds(text)) return e.sql;
        // With an exponent it is a float on the server, otherwise exact.
        detail::Number n;
        bool ok = false;
        if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
          n = literalNumber(text);
          ok = detail::NumberWritten(target, &n, &error);
        } else {
          ok = detail::DigitsWritten(text, target, &n, &error);
        }
        if (!ok) failValue(error);
        valueUsed(e.hole);
        return numberText(n);
      }
      case K::Str: {
        detail::Number n;
        if (!detail::TextWritten(e.str, target, &n, &error)) failValue(error);
        valueUsed(e.hole);
        return numberText(n);
      }
      case K::Param:
        if (bound_.size() < size_t(e.param)) bound_.resize(size_t(e.param));
        bound_[size_t(e.param - 1)] = target;
        return e.sql;
      default:
        if (e.bounded && holds(target, e.num)) return e.sql;
        // One call of arithmetic checks its result as its last operator.
        if (e.calcPairs > 0 && e.sql.startsWith(QLatin1String("rrs_calc(")) && e.sql.endsWith(QLatin1Char(')')))
          return e.sql.chopped(1) +
                 QStringLiteral(", %1, %2)").arg(int(detail::CalcOp::Written)).arg(detail::NumberCode(target));
        return QStringLiteral("rrs_num(%1, %2)").arg(detail::NumberCode(target)).arg(e.sql);
    }
  }

  // What the columns `names` of the SQLite table `table` hold.
  std::vector<NumberType> numberTypes(const QString& table, const QStringList& names) const {
    std::vector<NumberType> types;
    for (const QString& name : names)
      types.push_back(ctx_ && ctx_->column ? ctx_->column(table, name).number : NumberType{});
    return types;
  }

  // Counts one level of nesting for as long as it lives.
  struct Nest {
    explicit Nest(int& depth) : d(depth) {
      if (++d > kMaxDepth) fail(QStringLiteral("the statement nests too deeply (more than %1 levels)").arg(kMaxDepth));
    }
    ~Nest() { --d; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
    int& d;
  };

  // --- token access ---
  const Tok& cur() const { return t_[i_]; }
  const Tok& at(size_t k) const { return t_[qMin(i_ + k, t_.size() - 1)]; }
  bool end() const { return cur().type == T::End; }
  bool word(const char* w, size_t k = 0) const {
    const Tok& x = at(k);
    return x.type == T::Word && x.up == QLatin1String(w);
  }
  bool op(const char* o, size_t k = 0) const {
    const Tok& x = at(k);
    return x.type == T::Op && x.text == QLatin1String(o);
  }
  bool takeOp(const char* o) {
    if (!op(o)) return false;
    ++i_;
    return true;
  }
  bool takeWord(const char* w) {
    if (!word(w)) return false;
    ++i_;
    return true;
  }
  void expectOp(const char* o) {
    if (!takeOp(o)) unexpected(QStringLiteral("'%1' expected").arg(QLatin1String(o)));
  }
  void expectWord(const char* w) {
    if (!takeWord(w)) unexpected(QStringLiteral("%1 expected").arg(QLatin1String(w)));
  }
  static QString spelled(const Tok& x) {
    switch (x.type) {
      case T::Str: return quoteText(x.text);
      case T::Name: return QLatin1Char('[') + x.text + QLatin1Char(']');
      default: return x.text;
    }
  }
  [[noreturn]] void unexpected(const QString& expected = {}) const {
    QString what = end() ? QStringLiteral("unexpected end of the statement")
                         : QStringLiteral("near '%1'").arg(spelled(cur()));
    if (!expected.isEmpty()) what += QStringLiteral(", ") + expected;
    fail(what);
  }
  bool nameTok(size_t k = 0) const {
    const Tok& x = at(k);
    return x.type == T::Name || (x.type == T::Word && !x.up.startsWith(QLatin1String("@@")));
  }
  // A word or bracketed name that may stand as an alias here.
  bool aliasAhead() const {
    const Tok& x = cur();
    return x.type == T::Name || (x.type == T::Word && !reserved(x.up) && !x.up.startsWith(QLatin1String("@@")));
  }

  // Statements that change how the server keeps its data: how the file is
  // journalled, synchronised and locked, the schema's own table, other
  // database files, copies of the file. The engine sets what it needs when it
  // opens the file; no statement of the program or a report does, wherever in
  // the text it stands (also behind EXPLAIN, which makes SQLite act on some
  // PRAGMAs while it only prepares them).
  void refuseUnpermitted() const {
    const auto isWord = [&](size_t k, const char* w) {
      return k < t_.size() && t_[k].type == T::Word && t_[k].up == QLatin1String(w);
    };
    const auto isOp = [&](size_t k, const char* o) {
      return k < t_.size() && t_[k].type == T::Op && t_[k].text == QLatin1String(o);
    };
    for (size_t k = 0; k < t_.size(); ++k) {
      if (k > 0 && !isOp(k - 1, ";")) continue;
      size_t w = k;
      if (isWord(w, "EXPLAIN")) {
        ++w;
        if (isWord(w, "QUERY") && isWord(w + 1, "PLAN")) w += 2;
      }
      QString named;
      if (isWord(w, "PRAGMA")) {
        named = QStringLiteral("PRAGMA");
        // The pragma's name, with its database when one is given.
        const auto isName = [&](size_t n) { return n < t_.size() && (t_[n].type == T::Word || t_[n].type == T::Name); };
        size_t n = w + 1;
        if (isName(n)) {
          named += QLatin1Char(' ') + t_[n].text;
          while (isOp(n + 1, ".") && isName(n + 2)) {
            named += QLatin1Char('.') + t_[n + 2].text;
            n += 2;
          }
        }
      } else if (isWord(w, "ATTACH") || isWord(w, "DETACH")) {
        named = t_[w].up;
      } else if ((isWord(w, "CREATE") &&
                  (isWord(w + 1, "TRIGGER") ||
                   ((isWord(w + 1, "TEMP") || isWord(w + 1, "TEMPORARY")) && isWord(w + 2, "TRIGGER")))) ||
                 (isWord(w, "DROP") && isWord(w + 1, "TRIGGER"))) {
        // The engine's triggers keep what the columns hold (the date-times'
        // stored form); one of a statement could write what nothing checks.
        named = t_[w].up + QStringLiteral(" TRIGGER");
      } else if (isWord(w, "VACUUM")) {
        for (size_t n = w + 1; n < t_.size() && !isOp(n, ";"); ++n) {
          if (isWord(n, "INTO")) named = QStringLiteral("VACUUM INTO");
        }
      }
      if (!named.isEmpty())
        throw Fail{QStringLiteral("%1 is not permitted: the statements of the program and its reports never change "
                                  "how the server keeps its data (PRAGMA, ATTACH, DETACH, VACUUM INTO, CREATE "
                                  "TRIGGER, DROP TRIGGER)")
                       .arg(named),
                   ado::ErrorKind::NotPermitted};
    }
  }

  void dropTrailingSemicolons() {
    // The trailing End token stays last.
    while (t_.size() >= 2 && t_[t_.size() - 2].type == T::Op && t_[t_.size() - 2].text == QLatin1String(";"))
      t_.erase(t_.end() - 2);
    for (const Tok& x : t_) {
      if (x.type == T::Op && x.text == QLatin1String(";"))
        fail(QStringLiteral("only one statement per text is supported"));
    }
  }

  // --- names ---
  struct ObjName {
    QString db, name, written;
  };

  QStringList nameParts() {
    QStringList parts;
    if (!nameTok()) unexpected(QStringLiteral("a name expected"));
    parts << cur().text;
    ++i_;
    while (op(".")) {
      ++i_;
      if (op(".")) {
        parts << QString();
        continue;
      }
      if (op("*")) {
        --i_;  // "t.*" is for the caller
        break;
      }
      if (!nameTok()) unexpected(QStringLiteral("a name expected"));
      parts << cur().text;
      ++i_;
    }
    return parts;
  }

  ObjName objectName() {
    const QStringList parts = nameParts();
    ObjName o;
    o.written = parts.join(QLatin1Char('.'));
    switch (parts.size()) {
      case 1:
        o.name = parts[0];
        break;
      case 2:
        if (parts[0].isEmpty()) fail(QStringLiteral("near '%1'").arg(o.written));
        o.db = isDbo(parts[0]) ? QString() : parts[0];
        o.name = parts[1];
        break;
      case 3:
        if (!parts[1].isEmpty() && !isDbo(parts[1]))
          fail(QStringLiteral("unknown owner '%1' in '%2'").arg(parts[1], o.written));
        o.db = parts[0];
        o.name = parts[2];
        break;
      default:
        fail(QStringLiteral("names on other servers ('%1') are not supported").arg(o.written));
    }
    if (o.name.isEmpty()) fail(QStringLiteral("near '%1'").arg(o.written));
    return o;
  }

  // The SQLite name of a table: "DB.name" for a table of one of the
  // databases; a name without a database is looked for in the default
  // database, then STATION, then the others. A WITH table, or a name no
  // database holds, stays as written (SQLite names what is missing).
  QString storedName(const ObjName& o) const {
    if (!o.db.isEmpty()) {
      const QString db = detail::CanonicalDatabase(o.db);
      if (db.isEmpty()) fail(QStringLiteral("database '%1' does not exist").arg(o.db));
      return StoredTableName(db, o.name);
    }
    if (ctes_.contains(o.name.toLower())) return o.name;
    if (ctx_ && ctx_->tableDatabase) {
      const QString db = ctx_->tableDatabase(o.name);
      if (!db.isEmpty()) return StoredTableName(db, o.name);
    }
    return o.name;
  }

  QString plainTable(const ObjName& o) const { return detail::SqlName(storedName(o)); }

  // A table target of INSERT, UPDATE and DELETE; `alias` is the name the rest
  // of the statement knows it by when the SQLite name differs.
  QString targetTable(const ObjName& o, QString* alias) const {
    const QString stored = storedName(o);
    if (alias) *alias = stored == o.name ? QString() : o.name;
    return detail::SqlName(stored);
  }

  // A table or a registered view, under the name the statement knows it by.
  // `sqliteName` receives the SQLite table or view read.
  QString tableSql(const ObjName& o, QString* implicitAlias, QString* sqliteName = nullptr) const {
    if (ctx_ && ctx_->view) {
      const QString v = ctx_->view(o.db, o.name);
      if (!v.isEmpty()) {
        if (implicitAlias) *implicitAlias = o.name;
        if (sqliteName) *sqliteName = v;
        return QStringLiteral("temp.") + detail::SqlName(v);
      }
    }
    const QString stored = storedName(o);
    if (sqliteName) *sqliteName = stored;
    if (implicitAlias && stored != o.name) *implicitAlias = o.name;
    return detail::SqlName(stored);
  }

  // Which tables each SELECT (its FROM), UPDATE (its table and FROM) and
  // DELETE of the statement reads, by the names it knows them by, so that a
  // column's declared type can be found where it is named. Read before
  // translating, since a select list names columns before its FROM names
  // their tables. A table an INSERT writes is none of them: the SELECT that
  // fills it does not see its columns.
  void scanTables() {
    if (!ctx_ || !ctx_->column) return;
    // Per parenthesis that opens a SELECT, UPDATE or DELETE (its depth): its
    // scope, and whether a ',' there stands between its tables. A statement
    // without one (INSERT ... VALUES) keeps none.
    struct Level {
      int depth = 0;
      int scope = -1;
      bool tables = false;
    };
    std::vector<Level> levels;
    int depth = 0;
    const auto here = [&]() -> Level* {
      return levels.empty() || levels.back().depth != depth ? nullptr : &levels.back();
    };
    for (size_t k = 0; k + 1 < t_.size(); ++k) {
      const Tok& x = t_[k];
      if (x.type == T::Op) {
        if (x.text == QLatin1String("(")) {
          ++depth;
        } else if (x.text == QLatin1String(")")) {
          if (here()) levels.pop_back();
          --depth;
        } else if (x.text == QLatin1String(",") && here() && here()->tables) {
          readSource(k + 1, here()->scope);
        }
        continue;
      }
      if (x.type != T::Word) continue;
      const Clause clause = clauseOf(x.up);
      if (clause == Clause::None) continue;
      if (clause == Clause::Select || clause == Clause::Target) {
        if (!here()) levels.push_back({depth});
        *here() = {depth, openScope(k), false};
      }
      Level* level = here();
      switch (clause) {
        case Clause::Tables:
          if (!level) break;
          level->tables = true;
          readSource(k + 1, level->scope);
          break;
        case Clause::Target:
          i_ = k + 1;
          if (word("TOP") && op("(", 1)) i_ = afterClosing(i_ + 1);
          if (x.up == QLatin1String("DELETE") && word("FROM")) break;  // read as a FROM next
          readSource(i_, level->scope);
          break;
        case Clause::With:
          withNames(k);
          break;
        case Clause::Other:
          if (level) level->tables = false;
          break;
        default:
          break;
      }
    }
  }

  // What a word opens for scanTables: a SELECT; a list of tables (FROM,
  // JOIN); a statement and its table (UPDATE, DELETE); WITH tables; another
  // clause, where a ',' no longer stands between tables. Most words are
  // none, told by their first letter.
  enum class Clause { None, Select, Tables, Target, With, Other };
  static Clause clauseOf(const QString& w) {
    if (w.size() < 3 || w.size() > 9) return Clause::None;
    const auto is = [&w](const char* word) { return w == QLatin1String(word); };
    switch (w.front().unicode()) {
      case 'S':
        return is("SELECT") ? Clause::Select : is("SET") ? Clause::Other : Clause::None;
      case 'F':
        return is("FROM") ? Clause::Tables : Clause::None;
      case 'J':
        return is("JOIN") ? Clause::Tables : Clause::None;
      case 'U':
        return is("UPDATE") ? Clause::Target : is("UNION") ? Clause::Other : Clause::None;
      case 'D':
        return is("DELETE") ? Clause::Target : Clause::None;
      case 'W':
        return is("WITH") ? Clause::With : is("WHERE") ? Clause::Other : Clause::None;
      case 'G':
        return is("GROUP") ? Clause::Other : Clause::None;
      case 'H':
        return is("HAVING") ? Clause::Other : Clause::None;
      case 'O':
        return is("ORDER") ? Clause::Other : Clause::None;
      case 'E':
        return is("EXCEPT") ? Clause::Other : Clause::None;
      case 'I':
        return is("INTERSECT") ? Clause::Other : Clause::None;
      case 'L':
        return is("LIMIT") ? Clause::Other : Clause::None;
      default:
        return Clause::None;
    }
  }

  // A new scope for the statement or SELECT whose first word is token `k`.
  int openScope(size_t k) {
    scopes_.push_back({k, {}});
    return int(scopes_.size() - 1);
  }

  // The token after the parenthesis opened at token `k` closes (the end,
  // when none closes it).
  size_t afterClosing(size_t k) const {
    int depth = 0;
    for (; k + 1 < t_.size(); ++k) {
      if (t_[k].type != T::Op) continue;
      if (t_[k].text == QLatin1String("(")) ++depth;
      if (t_[k].text == QLatin1String(")") && --depth == 0) return k + 1;
    }
    return t_.size() - 1;
  }

  // The names of the WITH tables after the WITH at token `k` ("WITH name
  // [(columns)] AS (...), ..."), which the statement's tables may name. A
  // WITH of table hints ("WITH (NOLOCK)") names none.
  void withNames(size_t k) {
    i_ = k + 1;
    while (nameTok() && (word("AS", 1) || op("(", 1))) {
      ctes_.insert(cur().text.toLower());
      ++i_;
      if (op("(")) i_ = afterClosing(i_);
      if (!takeWord("AS") || !op("(")) return;
      i_ = afterClosing(i_);
      if (!takeOp(",")) return;
    }
  }

  // The table at token `k` of a FROM, JOIN or UPDATE, with its alias, into
  // scope `scope`. A derived table, a WITH table, tables joined in
  // parentheses and a table the session knows no columns of are read with
  // columns of their own, which no table declares.
  void readSource(size_t k, int scope) {
    if (scope < 0) return;
    i_ = k;
    Source source;
    if (op("(")) {
      i_ = afterClosing(i_);
    } else {
      if (!nameTok() || (cur().type == T::Word && reserved(cur().up))) return;
      try {
        const ObjName o = objectName();
        source.name = o.name.toLower();
        if (!(o.db.isEmpty() && ctes_.contains(source.name))) tableSql(o, nullptr, &source.table);
        if (op("(") || (!source.table.isEmpty() && ctx_->insertColumns && ctx_->insertColumns(source.table).isEmpty()))
          source.table.clear();
        tableHints();
      } catch (const Fail&) {
        source.table.clear();
      }
    }
    if (takeWord("AS") || (aliasAhead() && cur().type != T::Str)) {
      if (nameTok() || cur().type == T::Str) source.name = cur().text.toLower();
    }
    scopes_[size_t(scope)].sources.push_back(std::move(source));
  }

  // The scope found for the statement or SELECT whose first word is token
  // `k` (-1: none), open while it is translated.
  struct InScope {
    InScope(Translator& t, size_t k) : open(t.open_) {
      const auto found =
          std::lower_bound(t.scopes_.begin(), t.scopes_.end(), k, [](const Scope& s, size_t at) { return s.at < at; });
      open.push_back(found != t.scopes_.end() && found->at == k ? int(found - t.scopes_.begin()) : -1);
    }
    InScope(Translator& t, int scope) : open(t.open_) { open.push_back(scope); }
    ~InScope() { open.pop_back(); }
    InScope(const InScope&) = delete;
    InScope& operator=(const InScope&) = delete;
    std::vector<int>& open;
  };

  // What a column named where the open scopes stand is declared as (or, in
  // a table being made, its own columns): `t.col` in the innermost scope
  // that has a table known as t; `col` in the innermost scope with a table
  // that has such a column, unless a scope on the way reads a table whose
  // columns no table declares (which may be the one). No declared type is
  // assumed where the statement does not tell which column it is: the
  // number written is then checked as it comes.
  void declareColumn(Ex& e, const QStringList& parts) const {
    const auto declare = [&e](const ColumnInfo& info) {
      e.decl = info.type;
      e.num = info.number;
      e.bounded = info.number.kind != NumberKind::None;
    };
    if (parts.size() == 1 && newColumns_.contains(parts.last().toLower())) {
      declare(newColumns_.value(parts.last().toLower()));
      return;
    }
    if (!ctx_ || !ctx_->column) return;
    const QString column = parts.last();
    if (parts.size() >= 2) {
      const QString table = parts[parts.size() - 2].toLower();
      for (auto s = open_.rbegin(); s != open_.rend(); ++s) {
        if (*s < 0) continue;
        for (const Source& source : scopes_[size_t(*s)].sources) {
          if (source.name != table) continue;
          if (!source.table.isEmpty()) declare(ctx_->column(source.table, column));
          return;
        }
      }
      return;
    }
    for (auto s = open_.rbegin(); s != open_.rend(); ++s) {
      if (*s < 0) continue;
      ColumnInfo found;
      bool any = false, numbersDiffer = false, unknown = false;
      for (const Source& source : scopes_[size_t(*s)].sources) {
        if (source.table.isEmpty()) {
          unknown = true;
          continue;
        }
        const ColumnInfo info = ctx_->column(source.table, column);
        if (info.type == ColumnType::Unknown && info.number.kind == NumberKind::None &&
            !(ctx_->hasColumn && ctx_->hasColumn(source.table, column)))
          continue;
        if (any && found.type != info.type) e.declConflict = true;
        if (any && found.number != info.number) numbersDiffer = true;
        found = info;
        any = true;
      }
      if (!any) {
        if (unknown) return;
        continue;  // a column of an outer statement's table
      }
      if (e.declConflict) return;
      // Which table's number it is, only SQLite knows: none is assumed.
      if (numbersDiffer) found.number = {};
      declare(found);
      return;
    }
  }

  QString columnOnly() {
    const QStringList parts = nameParts();
    return detail::SqlName(parts.last());
  }

  void tableHints() {
    if ((word("WITH") && op("(", 1) && at(2).type == T::Word && tableHint(at(2).up)) ||
        (op("(") && at(1).type == T::Word && tableHint(at(1).up))) {
      if (word("WITH")) ++i_;
      int depth = 0;
      do {
        if (op("(")) ++depth;
        if (op(")")) --depth;
        if (end()) unexpected();
        ++i_;
      } while (depth > 0);
    }
  }

  // --- statements ---
  QString statement() {
    if (word("SELECT") || op("(")) return selectCompound();
    if (word("WITH")) return withStatement();
    if (word("INSERT")) return insertStatement();
    if (word("UPDATE")) return updateStatement();
    if (word("DELETE")) return deleteStatement();
    if (word("TRUNCATE")) {
      ++i_;
      expectWord("TABLE");
      return QStringLiteral("DELETE FROM ") + plainTable(objectName());
    }
    return passthrough();
  }

  QString withStatement() {
    // The WITH tables' selects write nothing; the statement's own may.
    const std::vector<NumberType>* targets = std::exchange(insertTargets_, nullptr);
    expectWord("WITH");
    QStringList ctes;
    do {
      if (!nameTok()) unexpected();
      QString one = detail::SqlName(cur().text);
      ctes_.insert(cur().text.toLower());
      ++i_;
      if (takeOp("(")) {
        QStringList cols;
        do {
          cols << columnOnly();
        } while (takeOp(","));
        expectOp(")");
        one += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
      }
      expectWord("AS");
      expectOp("(");
      one += QStringLiteral(" AS (") + selectCompound() + QLatin1Char(')');
      expectOp(")");
      ctes << one;
    } while (takeOp(","));
    insertTargets_ = targets;
    QString body;
    if (word("INSERT"))
      body = insertStatement();
    else if (word("UPDATE"))
      body = updateStatement();
    else if (word("DELETE"))
      body = deleteStatement();
    else
      body = selectCompound();
    return QStringLiteral("WITH ") + ctes.join(QStringLiteral(", ")) + QLatin1Char(' ') + body;
  }

  struct Member {
    QString text;
    QString limit;
    bool paren = false;
    int scope = -1;  // its tables
  };

  // SELECT ... [UNION [ALL] | EXCEPT | INTERSECT SELECT ...] [ORDER BY ...].
  // TOP n becomes LIMIT n; a member of a compound with its own TOP is read
  // from a sub-select, since SQLite allows LIMIT only at the end.
  QString selectCompound() {
    Nest nest(depth_);
    const std::vector<NumberType>* targets = std::exchange(insertTargets_, nullptr);
    std::vector<Member> members;
    QStringList ops;
    for (;;) {
      Member m;
      if (op("(")) {
        ++i_;
        insertTargets_ = targets;
        m.text = selectCompound();
        m.paren = true;
        expectOp(")");
      } else {
        m = selectCore(targets);
      }
      members.push_back(m);
      if (takeWord("UNION")) {
        ops << (takeWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
        continue;
      }
      if (word("EXCEPT") || word("INTERSECT")) {
        ops << cur().up;
        ++i_;
        continue;
      }
      break;
    }
    QString order;
    if (takeWord("ORDER")) {
      expectWord("BY");
      // A lone SELECT's ORDER BY names the columns of its tables.
      const InScope in(*this, members.size() == 1 && !members.front().paren ? members.front().scope : -1);
      order = QStringLiteral(" ORDER BY ") + orderItems();
    }
    // SQLite's own LIMIT (procedures of server/ may write it) goes as written.
    QString limit;
    if (takeWord("LIMIT")) {
      limit = QStringLiteral(" LIMIT ") + expr().sql;
      if (takeWord("OFFSET")) limit += QStringLiteral(" OFFSET ") + expr().sql;
    }
    if (word("OFFSET") || word("FOR") || word("OPTION") || word("COMPUTE"))
      fail(QStringLiteral("'%1' is not supported").arg(cur().text));
    if (!limit.isEmpty()) {
      if (members.size() == 1 && !members.front().limit.isEmpty()) fail(QStringLiteral("TOP and LIMIT together"));
      if (members.size() == 1 && !members.front().paren) return members.front().text + order + limit;
      order += limit;
    }
    if (members.size() == 1) {
      const Member& m = members.front();
      if (m.paren) return order.isEmpty() ? m.text : QStringLiteral("SELECT * FROM (") + m.text + QLatin1Char(')') + order;
      return m.text + order + (m.limit.isEmpty() ? QString() : QStringLiteral(" LIMIT ") + m.limit);
    }
    QString out;
    for (size_t k = 0; k < members.size(); ++k) {
      const Member& m = members[k];
      if (k > 0) out += QLatin1Char(' ') + ops[int(k - 1)] + QLatin1Char(' ');
      if (m.paren || !m.limit.isEmpty())
        out += QStringLiteral("SELECT * FROM (") + m.text +
               (m.limit.isEmpty() ? QString() : QStringLiteral(" LIMIT ") + m.limit) + QLatin1Char(')');
      else
        out += m.text;
    }
    return out + order;
  }

  // `targets`: the number columns its items are written into, in order.
  Member selectCore(const std::vector<NumberType>* targets = nullptr) {
    const InScope in(*this, i_);
    expectWord("SELECT");
    QString out = QStringLiteral("SELECT");
    if (takeWord("DISTINCT"))
      out += QStringLiteral(" DISTINCT");
    else
      takeWord("ALL");
    Member m;
    if (takeWord("TOP")) {
      const Written w(bake_);
      if (takeOp("(")) {
        m.limit = expr().sql;
        expectOp(")");
      } else if (cur().type == T::Num || cur().type == T::Param) {
        m.limit = primary().sql;
      } else {
        unexpected(QStringLiteral("a number after TOP expected"));
      }
      if (word("PERCENT")) fail(QStringLiteral("TOP ... PERCENT is not supported"));
      if (word("WITH") && word("TIES", 1)) fail(QStringLiteral("TOP ... WITH TIES is not supported"));
    }
    QStringList items;
    do {
      const size_t k = size_t(items.size());
      items << (targets ? selectItem(k < targets->size() ? (*targets)[k] : NumberType{}, true) : selectItem());
    } while (takeOp(","));
    out += QLatin1Char(' ') + items.join(QStringLiteral(", "));
    if (word("INTO")) fail(QStringLiteral("SELECT ... INTO is not supported"));
    if (takeWord("FROM")) out += QStringLiteral(" FROM ") + fromList();
    if (takeWord("WHERE")) out += QStringLiteral(" WHERE ") + expr().sql;
    if (takeWord("GROUP")) {
      expectWord("BY");
      QStringList g;
      const Written w(bake_);
      do {
        g << collated(expr());
      } while (takeOp(","));
      out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (takeWord("HAVING")) out += QStringLiteral(" HAVING ") + expr().sql;
    m.text = out;
    m.scope = open_.back();
    return m;
  }

  // "t.*" or "DB..t.*" next.
  bool starItemAhead() const {
    if (!nameTok()) return false;
    size_t k = 1;
    while (op(".", k)) {
      if (op("*", k + 1)) return true;
      if (op(".", k + 1)) {
        k += 1;
      } else if (nameTok(k + 1)) {
        k += 2;
      } else {
        break;
      }
    }
    return false;
  }

  // `writing`: the item is written into a column of `target` (INSERT ... SELECT).
  QString selectItem(const NumberType& target = {}, bool writing = false) {
    if (writing && (op("*") || starItemAhead())) throw StarTargets{};
    if (takeOp("*")) return QStringLiteral("*");
    if (starItemAhead()) {
      // "t.*", "DB..t.*": the table by the name the statement knows it by.
      const QStringList parts = nameParts();
      i_ += 2;  // ". *"
      if (parts.last().isEmpty()) unexpected();
      return detail::SqlName(parts.last()) + QStringLiteral(".*");
    }
    // The server's "Alias = expression" form (a select list holds no comparisons).
    if (aliasAhead() && op("=", 1)) {
      const QString alias = cur().text;
      i_ += 2;
      const Ex e = expr();
      return (target.kind != NumberKind::None ? written(e, target) : collated(e)) + QStringLiteral(" AS ") +
             quoteAlias(alias);
    }
    Ex e = expr();
    if (target.kind != NumberKind::None) {
      const QString sql = written(e, target);
      if (sql != e.sql) e = composite(sql, Ty::Number, true);
    }
    QString alias;
    bool hasAlias = false;
    if (takeWord("AS")) {
      if (cur().type == T::Str || cur().type == T::Name || cur().type == T::Word) {
        alias = cur().text;
        ++i_;
        hasAlias = true;
      } else {
        unexpected(QStringLiteral("an alias expected"));
      }
    } else if (aliasAhead() || cur().type == T::Str) {
      alias = cur().text;
      ++i_;
      hasAlias = true;
    }
    if (hasAlias) return collated(e) + QStringLiteral(" AS ") + quoteAlias(alias);
    if (e.kind == K::Column) return e.sql;
    // The server gives a computed column without alias no name.
    return collated(e) + QStringLiteral(" AS \"\"");
  }

  QString orderItems() {
    QStringList items;
    const Written w(bake_);
    do {
      QString item = collated(expr());
      if (takeWord("ASC"))
        item += QStringLiteral(" ASC");
      else if (takeWord("DESC"))
        item += QStringLiteral(" DESC");
      items << item;
    } while (takeOp(","));
    return items.join(QStringLiteral(", "));
  }

  QString fromList() {
    Nest nest(depth_);
    QString out = tableRef();
    for (;;) {
      if (takeOp(",")) {
        out += QStringLiteral(", ") + tableRef();
        continue;
      }
      QString join;
      if (takeWord("JOIN")) {
        join = QStringLiteral("JOIN");
      } else if (word("INNER") && word("JOIN", 1)) {
        i_ += 2;
        join = QStringLiteral("JOIN");
      } else if (word("LEFT") || word("RIGHT") || word("FULL")) {
        join = cur().up + QStringLiteral(" JOIN");
        ++i_;
        takeWord("OUTER");
        expectWord("JOIN");
      } else if (word("CROSS") || word("OUTER")) {
        if (word("APPLY", 1)) fail(QStringLiteral("%1 APPLY is not supported").arg(cur().up));
        expectWord("CROSS");
        expectWord("JOIN");
        join = QStringLiteral("CROSS JOIN");
      } else {
        break;
      }
      out += QLatin1Char(' ') + join + QLatin1Char(' ') + tableRef();
      if (takeWord("ON")) out += QStringLiteral(" ON ") + expr().sql;
    }
    return out;
  }

  QString tableRef() {
    QString out;
    QString implicitAlias;
    if (takeOp("(")) {
      if (word("SELECT") || word("WITH") || op("("))
        out = QLatin1Char('(') + selectCompound() + QLatin1Char(')');
      else
        out = QLatin1Char('(') + fromList() + QLatin1Char(')');
      expectOp(")");
    } else {
      out = tableSql(objectName(), &implicitAlias);
    }
    tableHints();
    QString alias;
    if (takeWord("AS")) {
      if (!nameTok() && cur().type != T::Str) unexpected(QStringLiteral("an alias expected"));
      alias = cur().text;
      ++i_;
    } else if (aliasAhead()) {
      alias = cur().text;
      ++i_;
    }
    tableHints();
    if (!alias.isEmpty()) return out + QStringLiteral(" AS ") + detail::SqlName(alias);
    if (!implicitAlias.isEmpty()) return out + QStringLiteral(" AS ") + detail::SqlName(implicitAlias);
    return out;
  }

  QString insertStatement() {
    expectWord("INSERT");
    // SQLite's INSERT OR REPLACE / OR IGNORE, as procedures of server/ may write it.
    QString conflict;
    if (takeWord("OR")) {
      if (!word("REPLACE") && !word("IGNORE") && !word("ABORT") && !word("FAIL") && !word("ROLLBACK")) unexpected();
      conflict = QStringLiteral(" OR ") + cur().up;
      ++i_;
    }
    takeWord("INTO");
    const QString stored = storedName(objectName());
    QString out = QStringLiteral("INSERT") + conflict + QStringLiteral(" INTO ") + detail::SqlName(stored);
    // The columns written, in order: those named, or the table's own.
    QStringList names;
    if (op("(") && !word("SELECT", 1)) {
      ++i_;
      QStringList cols;
      do {
        names << nameParts().last();
        cols << detail::SqlName(names.last());
      } while (takeOp(","));
      expectOp(")");
      out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (ctx_ && ctx_->insertColumns) {
      names = ctx_->insertColumns(stored);
    }
    const std::vector<NumberType> types = numberTypes(stored, names);
    const auto typeAt = [&types](size_t k) { return k < types.size() ? types[k] : NumberType{}; };
    if (takeWord("VALUES")) {
      QStringList rows;
      do {
        expectOp("(");
        QStringList v;
        do {
          v << written(expr(), typeAt(size_t(v.size())));
        } while (takeOp(","));
        expectOp(")");
        rows << QLatin1Char('(') + v.join(QStringLiteral(", ")) + QLatin1Char(')');
      } while (takeOp(","));
      out += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
    } else if (word("SELECT") || op("(") || word("WITH")) {
      const bool numbers =
          std::any_of(types.begin(), types.end(), [](const NumberType& t) { return t.kind != NumberKind::None; });
      const size_t start = i_;
      const std::vector<NumberType> boundBefore = bound_;
      try {
        insertTargets_ = numbers ? &types : nullptr;
        out += QLatin1Char(' ') + (word("WITH") ? withStatement() : selectCompound());
      } catch (const StarTargets&) {
        // A '*' among the items: the rows are numbered into a WITH table's
        // columns, and those are checked one by one.
        i_ = start;
        bound_ = boundBefore;
        insertTargets_ = nullptr;
        const QString select = word("WITH") ? withStatement() : selectCompound();
        QStringList values, items;
        for (qsizetype k = 0; k < names.size(); ++k) {
          values << QStringLiteral("rrs_v%1").arg(k + 1);
          items << written(composite(values.last(), Ty::Unknown, true), typeAt(size_t(k)));
        }
        out += QStringLiteral(" WITH rrs_values (%1) AS (%2) SELECT %3 FROM rrs_values")
                   .arg(values.join(QStringLiteral(", ")), select, items.join(QStringLiteral(", ")));
      }
      insertTargets_ = nullptr;
    } else if (word("DEFAULT") && word("VALUES", 1)) {
      i_ += 2;
      out += QStringLiteral(" DEFAULT VALUES");
    } else if (word("EXEC") || word("EXECUTE")) {
      fail(QStringLiteral("INSERT ... EXEC is not supported"));
    } else {
      unexpected(QStringLiteral("VALUES or SELECT expected"));
    }
    return out;
  }

  QString topClause() {
    if (!takeWord("TOP")) return {};
    expectOp("(");
    const Written w(bake_);
    const QString n = expr().sql;
    expectOp(")");
    if (word("PERCENT")) fail(QStringLiteral("TOP ... PERCENT is not supported"));
    return n;
  }

  QString updateStatement() {
    const InScope in(*this, i_);
    expectWord("UPDATE");
    const QString top = topClause();
    QString alias;
    const ObjName table = objectName();
    const QString stored = storedName(table);
    QString target = targetTable(table, &alias);
    if (!alias.isEmpty()) target += QStringLiteral(" AS ") + detail::SqlName(alias);
    tableHints();
    expectWord("SET");
    QStringList sets;
    do {
      const QString column = nameParts().last();
      expectOp("=");
      sets << detail::SqlName(column) + QStringLiteral(" = ") + written(expr(), numberTypes(stored, {column}).front());
    } while (takeOp(","));
    QString from;
    if (takeWord("FROM")) from = QStringLiteral(" FROM ") + fromList();
    QString where;
    if (takeWord("WHERE")) where = expr().sql;
    QString out = QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (!top.isEmpty()) {
      if (!from.isEmpty()) fail(QStringLiteral("UPDATE TOP with FROM is not supported"));
      // "The first n" in the order the rows were written, which is also the
      // order a record set over the table reads them in.
      return out + QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + target +
             (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
             QStringLiteral(" ORDER BY rowid LIMIT ") + top + QLatin1Char(')');
    }
    return out + from + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
  }

  // DELETE [TOP (n)] [FROM] table [WHERE ...]: the server lets FROM out.
  QString deleteStatement() {
    const InScope in(*this, i_);
    expectWord("DELETE");
    const QString top = topClause();
    takeWord("FROM");
    QString alias;
    QString target = targetTable(objectName(), &alias);
    if (!alias.isEmpty()) target += QStringLiteral(" AS ") + detail::SqlName(alias);
    tableHints();
    if (word("FROM")) fail(QStringLiteral("DELETE with a second FROM is not supported"));
    QString where;
    if (takeWord("WHERE")) where = expr().sql;
    QString out = QStringLiteral("DELETE FROM ") + target;
    if (!top.isEmpty())
      return out + QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + target +
             (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
             QStringLiteral(" ORDER BY rowid LIMIT ") + top + QLatin1Char(')');
    return out + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
  }

  // Statements SQLite shares with the server that change the schema, and no
  // value: the names of the tables and indexes they make, drop or change are
  // the stored names, other names of a database ("DB..t") too; everything
  // else goes as written. CREATE TABLE and ALTER TABLE are translated
  // (tableStatement); anything else is refused by name.
  QString passthrough() {
    if (word("BEGIN") || word("COMMIT") || word("ROLLBACK") || word("SAVE") || word("SAVEPOINT") || word("RELEASE") ||
        word("END"))
      fail(
          QStringLiteral("transactions are begun and ended through the connection (BeginTrans, CommitTrans, "
                         "RollbackTrans), not by statement text"));
    if ((word("CREATE") || word("ALTER")) && word("TABLE", 1)) return tableStatement();
    if (word("CREATE") && (word("TEMP", 1) || word("TEMPORARY", 1)))
      fail(QStringLiteral("temporary tables (CREATE TEMP ...) are not supported"));
    const bool runs = (word("CREATE") && (word("INDEX", 1) || (word("UNIQUE", 1) && word("INDEX", 2)))) ||
                      (word("DROP") && (word("TABLE", 1) || word("INDEX", 1))) || word("VACUUM") || word("ANALYZE") ||
                      word("REINDEX");
    if (!runs) {
      if (cur().type != T::Word || !statementWord(cur().up)) unexpected(QStringLiteral("syntax error"));
      QString what = cur().up;
      if ((word("CREATE") || word("DROP")) && at(1).type == T::Word) what += QLatin1Char(' ') + at(1).up;
      fail(QStringLiteral("%1 statements are not supported").arg(what));
    }
    QString out = ddlHead();
    while (!end()) rawToken(out);
    return out;
  }

  // The current token as SQLite takes it (a name of a database as the
  // stored name), after a blank where one stood; moves past it.
  void rawToken(QString& out) {
    const Tok& x = cur();
    if (x.space && !out.isEmpty()) out += QLatin1Char(' ');
    if (nameTok() && op(".", 1)) {
      const QStringList parts = nameParts();
      if (parts.size() == 3 && (parts[1].isEmpty() || isDbo(parts[1]))) {
        ObjName o;
        o.db = parts[0];
        o.name = parts.last();
        out += plainTable(o);
        return;
      }
      QStringList kept;
      for (const QString& part : parts) {
        if (!part.isEmpty()) kept << detail::SqlName(part);
      }
      out += kept.join(QLatin1Char('.'));
      return;
    }
    switch (x.type) {
      case T::Str:
        out += quoteText(x.text);
        break;
      case T::Name:
        out += quoteAlias(x.text);
        break;
      case T::Param:
        out += QLatin1Char('?') + QString::number(x.param);
        break;
      default:
        out += x.text;
    }
    ++i_;
  }

  // Tokens as SQLite takes them up to the ',' or ')' that ends a column's
  // definition or constraint (not inside parentheses).
  void rawUntilDefinitionEnds(QString& out) {
    int depth = 0;
    while (!end()) {
      if (depth == 0 && (op(",") || op(")"))) return;
      if (op("(")) ++depth;
      if (op(")")) --depth;
      rawToken(out);
    }
  }

  QString defaultDatabase() const {
    return ctx_ && !ctx_->defaultDatabase.isEmpty() ? ctx_->defaultDatabase : QStringLiteral("STATION");
  }

  // The database part of a stored name ("" for a name that is no table of a database).
  static QString databaseOf(const QString& stored) {
    const int dot = int(stored.indexOf(QLatin1Char('.')));
    return dot > 0 ? detail::CanonicalDatabase(stored.left(dot)) : QString();
  }

  // The stored name of a table a statement makes: without a database, in
  // the default one.
  QString newTable(const ObjName& o) const {
    ObjName placed = o;
    if (placed.db.isEmpty() && storedName(o) == o.name && !ctes_.contains(o.name.toLower()))
      placed.db = defaultDatabase();
    return plainTable(placed);
  }

  // The head of CREATE INDEX and DROP TABLE / INDEX, with the object's
  // stored name; "" (nothing read) for any other statement. An index goes to
  // its table's database.
  QString ddlHead() {
    QStringList head;
    auto ifExists = [&](bool notExists) {
      if (word("IF") && (notExists ? (word("NOT", 1) && word("EXISTS", 2)) : word("EXISTS", 1))) {
        head << (notExists ? QStringLiteral("IF NOT EXISTS") : QStringLiteral("IF EXISTS"));
        i_ += notExists ? 3 : 2;
      }
    };
    if (takeWord("CREATE")) {
      head << QStringLiteral("CREATE");
      if (takeWord("UNIQUE")) head << QStringLiteral("UNIQUE");
      expectWord("INDEX");
      head << QStringLiteral("INDEX");
      ifExists(true);
      const ObjName index = objectName();
      expectWord("ON");
      const ObjName table = objectName();
      const QString stored = storedName(table);
      QString db = databaseOf(stored);
      if (db.isEmpty()) db = index.db.isEmpty() ? defaultDatabase() : detail::CanonicalDatabase(index.db);
      head << detail::SqlName(StoredTableName(db, index.name)) << QStringLiteral("ON") << detail::SqlName(stored);
      return head.join(QLatin1Char(' '));
    }
    if (word("DROP") && (word("TABLE", 1) || word("INDEX", 1))) {
      const bool table = word("TABLE", 1);
      head << QStringLiteral("DROP") << (table ? QStringLiteral("TABLE") : QStringLiteral("INDEX"));
      i_ += 2;
      ifExists(false);
      const ObjName o = objectName();
      if (table) {
        head << plainTable(o);
      } else {
        const QString db = o.db.isEmpty() ? defaultDatabase() : detail::CanonicalDatabase(o.db);
        if (db.isEmpty()) fail(QStringLiteral("database '%1' does not exist").arg(o.db));
        head << detail::SqlName(StoredTableName(db, o.name));
      }
      return head.join(QLatin1Char(' '));
    }
    return {};
  }

  // CREATE TABLE and ALTER TABLE, translated: what they make a column hold
  // is what writes into it hold. A number column's default is checked as a
  // value written into it; a computed column ("Total AS (Qty * Price)")
  // computes with the server's checked arithmetic and holds only what its
  // kind holds (PERSISTED: computed, and refused, as a row is written;
  // otherwise as it is read). Text columns compare as the server compares
  // them. What the server's dialect has no words for (a table made from a
  // SELECT, SQLite's GENERATED ... STORED) is refused by name.
  QString tableStatement() {
    if (takeWord("ALTER")) return alterTable();
    expectWord("CREATE");
    expectWord("TABLE");
    QString out = QStringLiteral("CREATE TABLE ");
    if (word("IF") && word("NOT", 1) && word("EXISTS", 2)) {
      i_ += 3;
      out += QStringLiteral("IF NOT EXISTS ");
    }
    out += newTable(objectName());
    if (word("AS")) fail(QStringLiteral("CREATE TABLE ... AS SELECT is not supported"));
    expectOp("(");
    // Every column's type first: a computed column may name a later one.
    newColumns_ = columnsAhead();
    QStringList parts;
    do {
      if (cur().type == T::Word && tableConstraintWord(cur().up)) {
        QString constraint;
        rawUntilDefinitionEnds(constraint);
        parts << constraint;
      } else {
        parts << columnDefinition(false);
      }
    } while (takeOp(","));
    expectOp(")");
    newColumns_.clear();
    out += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (word("AS")) fail(QStringLiteral("CREATE TABLE ... AS SELECT is not supported"));
    while (!end()) rawToken(out);  // WITHOUT ROWID
    return out;
  }

  QString alterTable() {
    expectWord("TABLE");
    const ObjName o = objectName();
    const QString stored = storedName(o);
    QString out = QStringLiteral("ALTER TABLE ") + detail::SqlName(stored);
    if (word("RENAME") && word("TO", 1)) {
      i_ += 2;
      const ObjName to = objectName();
      const QString db = databaseOf(stored);
      out += QStringLiteral(" RENAME TO ") + detail::SqlName(db.isEmpty() ? to.name : StoredTableName(db, to.name));
    } else if (takeWord("ADD")) {
      // Its computed column reads the table's columns.
      scopes_.push_back({t_.size(), {Source{o.name.toLower(), stored}}});
      const InScope in(*this, int(scopes_.size() - 1));
      takeWord("COLUMN");
      out += QStringLiteral(" ADD COLUMN ") + columnDefinition(true);
      if (op(",")) fail(QStringLiteral("ALTER TABLE ... ADD takes one column at a time"));
    } else if (cur().type == T::Word) {
      out += QLatin1Char(' ') + cur().up;
      ++i_;
    }
    while (!end()) rawToken(out);
    return out;
  }

  // The type of a column's definition, as written ("NUMERIC(12, 2)",
  // "VARCHAR(40)"); moves past it.
  QString columnType() {
    QString type;
    while (cur().type == T::Word && !columnConstraintWord(cur().up)) {
      if (!type.isEmpty()) type += QLatin1Char(' ');
      type += cur().up;
      ++i_;
      if (op("(")) {
        type += QLatin1Char('(');
        ++i_;
        // Lengths, precisions and scales: numbers (or MAX) only.
        while (!end() && !op(")")) {
          if (op(","))
            type += QStringLiteral(", ");
          else if (cur().type == T::Num || word("MAX"))
            type += cur().text;
          else
            unexpected(QStringLiteral("a length expected"));
          ++i_;
        }
        expectOp(")");
        type += QLatin1Char(')');
      }
    }
    return type;
  }

  // The declared columns of a CREATE TABLE's list ahead, by name in lower case.
  QHash<QString, ColumnInfo> columnsAhead() {
    QHash<QString, ColumnInfo> columns;
    const size_t start = i_;
    for (;;) {
      if (nameTok() && !(cur().type == T::Word && tableConstraintWord(cur().up))) {
        const QString name = cur().text.toLower();
        ++i_;
        const QByteArray type = columnType().toUtf8();
        if (!type.isEmpty()) columns.insert(name, detail::ColumnInfoOf(type));
      }
      int depth = 0;
      while (!end() && !(depth == 0 && (op(",") || op(")")))) {
        if (op("(")) ++depth;
        if (op(")")) --depth;
        ++i_;
      }
      if (!takeOp(",")) break;
    }
    i_ = start;
    return columns;
  }

  // One column's definition; `adding`: by ALTER TABLE ... ADD.
  QString columnDefinition(bool adding) {
    if (!nameTok()) unexpected(QStringLiteral("a column name expected"));
    QString out = detail::SqlName(cur().text);
    ++i_;
    const QString type = columnType();
    const NumberType number = detail::NumberTypeOf(type.toUtf8());
    const bool text = type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
                      type.contains(QLatin1String("CLOB"));
    if (!type.isEmpty()) out += QLatin1Char(' ') + type;
    bool collation = false;
    while (!end() && !op(",") && !op(")")) {
      if (word("GENERATED") || word("STORED") || word("VIRTUAL"))
        fail(QStringLiteral("'%1' is not supported (a computed column is written \"name AS (expression)\")")
                 .arg(cur().up));
      if (takeWord("AS")) {
        expectOp("(");
        const Ex e = expr();
        expectOp(")");
        const bool persisted = takeWord("PERSISTED");
        // Of the kind declared, or the one its value has on the server.
        const NumberType kind = number.kind != NumberKind::None ? number : e.num;
        if (type.isEmpty() && kind.kind != NumberKind::None) out += QLatin1Char(' ') + detail::DeclarationOf(kind);
        out += QStringLiteral(" AS (") + written(e, kind) + QLatin1Char(')') +
               (persisted ? QStringLiteral(" STORED") : QStringLiteral(" VIRTUAL"));
        continue;
      }
      if (takeWord("DEFAULT")) {
        out += QStringLiteral(" DEFAULT ") + defaultValue(number, adding);
        continue;
      }
      if (takeWord("COLLATE")) {
        if (!nameTok()) unexpected(QStringLiteral("a collation expected"));
        const QString name = cur().text;
        ++i_;
        out += QStringLiteral(" COLLATE ") + (name.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0
                                                  ? QLatin1String(kTextCollation)
                                                  : detail::SqlName(name));
        collation = true;
        continue;
      }
      if (op("(")) {
        // CHECK (...), REFERENCES t (...): as written.
        int depth = 0;
        do {
          if (op("(")) ++depth;
          if (op(")")) --depth;
          rawToken(out);
        } while (!end() && depth > 0);
        continue;
      }
      rawToken(out);
    }
    // The server compares text ignoring case and trailing blanks.
    if (text && !collation) out += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
    return out;
  }

  // A column's DEFAULT: a value written (a literal, in parentheses or not)
  // is checked into a number column here; an expression ("GETDATE()") is
  // translated, and checked as it is written. A column added to a table
  // with rows takes a written value only (SQLite's rule).
  QString defaultValue(const NumberType& number, bool adding) {
    size_t parens = 0;
    while (op("(", parens)) ++parens;
    size_t k = parens;
    if (op("-", k) || op("+", k)) ++k;
    const bool literal =
        (at(k).type == T::Num || at(k).type == T::Str || (at(k).type == T::Word && at(k).up == "NULL")) && [&] {
          for (size_t p = 1; p <= parens; ++p) {
            if (!op(")", k + p)) return false;
          }
          return true;
        }();
    if (literal) {
      i_ += parens;
      const Ex e = unary();
      i_ += parens;
      return number.kind != NumberKind::None ? written(e, number) : e.sql;
    }
    if (adding) fail(QStringLiteral("a column added to a table takes a written value as its DEFAULT"));
    const Ex e = unary();
    return QLatin1Char('(') + written(e, number) + QLatin1Char(')');
  }

  // --- procedure calls ---
  // NAME, NAME 'a','b',3, EXEC NAME ...: values are literals or '?' markers.
  bool procedureForm(Translation* out) {
    const bool exec = word("EXEC") || word("EXECUTE");
    if (exec) ++i_;
    if (!nameTok()) {
      if (exec) unexpected(QStringLiteral("a procedure name expected"));
      return false;
    }
    if (!exec && cur().type == T::Word && (statementWord(cur().up) || reserved(cur().up))) return false;
    const size_t start = i_;
    ObjName o;
    try {
      o = objectName();
    } catch (const Fail&) {
      if (exec) throw;
      return false;
    }
    QVariantList args;
    QVector<int> markers;
    if (!end()) {
      for (;;) {
        int marker = -1;
        QVariant v;
        if (cur().type == T::Str) {
          v = cur().text;
          ++i_;
        } else if (cur().type == T::Num) {
          v = numberValue(cur().text, false);
          ++i_;
        } else if ((op("-") || op("+")) && at(1).type == T::Num) {
          v = numberValue(at(1).text, op("-"));
          i_ += 2;
        } else if (word("NULL")) {
          ++i_;
        } else if (cur().type == T::Param) {
          marker = cur().param - 1;
          ++i_;
        } else {
          if (exec) unexpected(QStringLiteral("a value expected"));
          i_ = start;
          return false;
        }
        args << v;
        markers << marker;
        if (end()) break;
        if (!takeOp(",")) {
          if (exec) unexpected(QStringLiteral("',' expected"));
          i_ = start;
          return false;
        }
      }
    }
    out->database = o.db;
    out->name = o.name;
    out->written = o.written;
    out->args = args;
    out->argMarkers = markers;
    if (exec || !args.isEmpty()) {
      out->kind = Translation::ProcedureCall;
    } else {
      out->kind = Translation::BareName;
      out->sql = QStringLiteral("SELECT * FROM ") + tableSql(o, nullptr);
    }
    return true;
  }

  // --- expressions ---

  // The left side of a chain of operators of one level ("a + b + c ...").
  //
  // The chain is written without a parenthesis per operator: SQLite's parser
  // takes parentheses (and calls) nested only so deep, and a statement of a
  // hundred terms would not run.
  //
  // Operators SQLite writes as the server reads them (AND, OR, texts joined,
  // bits) are written as they stand. SQLite's expression tree is limited in
  // depth as well, so past kRun of them in a row the rest goes in
  // parenthesised groups ("a || b || ... || ((c || d ...) || (e ...)) || ..."),
  // where a group gives what the server's reading from left to right gives:
  // each of these operators is associative, and the terms keep their order.
  // A group is a tree of kFan groups of kFan ... terms, taller every kFan
  // groups (the later a group, the nearer the top of the tree it stands).
  // SQLite walks a condition's whole subtree at every AND and OR it writes
  // code for, so its work grows with the sum of the terms' depths: trees of
  // a few short runs keep that sum near the chain's length times its
  // logarithm, where one long run of groups would make it the square.
  //
  // Arithmetic (and an operator whose left side SQLite would read otherwise
  // than the server, after the first) goes into one rrs_calc call, which
  // applies the rest of the chain from left to right, the chain so far its
  // first value: "rrs_calc(a, op, b, op, c ...)". Past kCallItems operators
  // the call takes them in runs (rrs_operands) of kRunPairs, and runs of
  // kRunItems runs, as many levels as it takes: calls nest a few deep however
  // long the chain.
  //
  // An operator writes its left side once, after a few characters of its own
  // (a parenthesis, a function's name) and before the rest; those are kept
  // apart and joined once at the end. Writing the whole left side again for
  // every operator would cost time in the square of the chain's length.
  class Chain {
   public:
    explicit Chain(Ex first) : head_(std::move(first)) {}

    // Applies an operator: `combine` gives its result from its left and
    // right sides (plus(), minus(), ...): an operator of rrs_calc, or the
    // text of an operator SQLite writes, the left side first.
    template <class Combine>
    void add(const Combine& combine, const Ex& r) {
      const bool first = !grown_;
      if (first) core_ = std::move(head_.sql);
      grown_ = true;
      // The left side is the head itself, its text the hole.
      head_.sql = hole();
      Ex out = combine(head_, r);
      int op = out.calc;
      if (!op && (calling_ || (!first && !out.sql.startsWith(hole())))) op = calcOfInfix(out.infix);
      if (first) callOnly_ = op != 0;
      if (op) {
        // A first side that is one rrs_calc call (a chain of a level above:
        // "a * b + c") takes this chain's operators too, computed after its own.
        if (first && head_.calcPairs > 0 && head_.calcPairs < kMergedPairs &&
            core_.startsWith(QLatin1String("rrs_calc(")) && core_.endsWith(QLatin1Char(')'))) {
          core_.chop(1);
          calling_ = true;
          merged_ = head_.calcPairs;
          ++run_;
        }
        addOperand(op, r.sql);
      } else {
        callOnly_ = false;
        const qsizetype at = out.sql.indexOf(hole());
        const QStringView after = QStringView(out.sql).mid(at + hole().size());
        endCall();
        if (at == 0 && !out.infix.isEmpty()) {
          flat(out.infix, after);
        } else {
          closeGroup();
          for (qsizetype k = at; k-- > 0;) beforeReversed_ += out.sql[k];
          after_ += after;
          ++run_;
        }
      }
      out.sql.clear();
      head_ = std::move(out);
    }

    // The chain's result; the chain is done with.
    Ex take() {
      if (!grown_) return std::move(head_);
      // The whole chain one call of a few operators: another may join it.
      const int pairs = callOnly_ && calling_ ? int(pairs_.size()) + merged_ : 0;
      endCall();
      closeGroup();
      Ex e = std::move(head_);
      e.sql.reserve(beforeReversed_.size() + core_.size() + after_.size());
      for (qsizetype k = beforeReversed_.size(); k-- > 0;) e.sql += beforeReversed_[k];
      e.sql += core_;
      e.sql += after_;
      e.calcPairs = pairs < kMergedPairs ? pairs : 0;
      return e;
    }

   private:
    static constexpr int kRun = 200;
    // A group's terms: kFan to the power of its height, which grows by one
    // every kFan groups up to kMaxHeight (parentheses nest as deep).
    static constexpr int kFan = 8;
    static constexpr int kMaxHeight = 6;
    // SQLite takes at most 127 values in a call: a call's first value and 60
    // operators or runs, a run's 60 operators or 120 runs.
    static constexpr int kCallItems = 60;
    static constexpr int kRunPairs = 60;
    static constexpr int kRunItems = 120;
    // Operators of a call that another chain's may join (taking fewer of its own).
    static constexpr int kMergedPairs = 20;

    // Stands for the left side while an operator writes its text; no
    // operator writes it of its own, and the left side comes before the
    // right one, so its first place is the left side's.
    static const QString& hole() {
      static const QString h = QStringLiteral("\x01left\x01");
      return h;
    }

    // " op right" after a left side written bare.
    void flat(const QString& op, QStringView tail) {
      if (!group_.isEmpty()) {
        if (group_ == op) {
          groupTerm(op, tail);
          return;
        }
        closeGroup();
      }
      ++run_;
      if (run_ <= kRun) {
        after_ += tail;
        return;
      }
      group_ = op;
      groupTerms_ = 0;
      groupHeight_ = std::min(1 + groups_ / kFan, kMaxHeight);
      ++groups_;
      groupTerm(op, tail);
    }

    // The next term of the open group: " op ((right" opening the groups it
    // starts, and the groups it fills closed after it. A full group ends.
    void groupTerm(const QString& op, QStringView tail) {
      const int opens = groupsAt(groupTerms_);
      const int closes = groupsAt(++groupTerms_);
      after_ += tail.left(op.size() + 2);
      after_ += QString(opens, QLatin1Char('('));
      after_ += tail.mid(op.size() + 2);
      after_ += QString(closes, QLatin1Char(')'));
      openGroups_ += opens - closes;
      if (openGroups_ == 0) group_.clear();
    }

    // How many of the open group's levels start (or end) after `terms` of its
    // terms: a level's groups span kFan times the terms of the level below.
    int groupsAt(int terms) const {
      int levels = 0;
      for (int span = kFan; levels < groupHeight_ && terms % span == 0; span *= kFan) ++levels;
      return levels;
    }

    void closeGroup() {
      if (group_.isEmpty()) return;
      after_ += QString(openGroups_, QLatin1Char(')'));
      openGroups_ = 0;
      group_.clear();
    }

    // The next operator of the rrs_calc call, which opens with the chain so
    // far as its first value.
    void addOperand(int op, QStringView value) {
      if (!calling_) {
        closeGroup();
        ++run_;
        static const QString opening = QStringLiteral("rrs_calc(");
        for (qsizetype k = opening.size(); k-- > 0;) beforeReversed_ += opening[k];
        calling_ = true;
      }
      QString pair = QString::number(op);
      pair += QStringLiteral(", ");
      pair += value;
      pairs_.push_back(std::move(pair));
    }

    // Writes the open call's operators and closes it.
    void endCall() {
      if (!calling_) return;
      calling_ = false;
      QStringList items = std::move(pairs_);
      pairs_ = {};
      for (int per = kRunPairs; items.size() > kCallItems - merged_; per = kRunItems) {
        QStringList runs;
        for (qsizetype k = 0; k < items.size(); k += per)
          runs << QStringLiteral("rrs_operands(") + items.mid(k, per).join(QStringLiteral(", ")) + QLatin1Char(')');
        items = std::move(runs);
      }
      after_ += QStringLiteral(", ");
      after_ += items.join(QStringLiteral(", "));
      after_ += QLatin1Char(')');
      merged_ = 0;
    }

    Ex head_;                 // the result so far; once an operator is applied, without its text
    bool grown_ = false;
    QString core_;            // the text of the first side
    QString beforeReversed_;  // what each later operator writes before its left side, back to front
    QString after_;           // and after it, in order
    int run_ = 0;             // operators written after one another, a group or call counted as one
    QString group_;           // the operator that opened the group being written ("" none)
    int groupTerms_ = 0;      // terms written in it
    int groupHeight_ = 0;     // its levels of groups
    int openGroups_ = 0;      // parentheses it has open
    int groups_ = 0;          // groups opened
    bool calling_ = false;    // an rrs_calc call is open: its operators are still to be written
    QStringList pairs_;       // its operators, "op, right"
    int merged_ = 0;          // operators the first side's call brought into it
    bool callOnly_ = false;   // every operator so far went into the one call
  };

  Ex expr() {
    Nest nest(depth_);
    return orExpr();
  }

  static Ex orOf(const Ex& l, const Ex& r) { return infixOf(l, QStringLiteral("OR"), kPrecOr, r, Ty::Number); }
  static Ex andOf(const Ex& l, const Ex& r) { return infixOf(l, QStringLiteral("AND"), kPrecAnd, r, Ty::Number); }

  Ex orExpr() {
    Chain l(andExpr());
    while (takeWord("OR")) l.add(orOf, andExpr());
    return l.take();
  }

  Ex andExpr() {
    Chain l(notExpr());
    while (takeWord("AND")) l.add(andOf, notExpr());
    return l.take();
  }

  Ex notExpr() {
    Nest nest(depth_);
    if (takeWord("NOT")) {
      const Ex e = notExpr();
      return composite(QStringLiteral("NOT ") + paren(e), Ty::Number);
    }
    return predicate();
  }

  // A date text compared with something becomes the stored form.
  void dateLiteral(Ex& e) const {
    if (e.kind != K::Str) return;
    QDateTime dt;
    if (detail::ParseDateTime(e.str, &dt, false)) {
      valueUsed(e.hole);
      e.sql = quoteText(StoreDateTime(dt));
      e.ty = Ty::Date;
      e.kind = K::DateLit;
    }
  }

  // A value that only becomes a date text when the statement runs (a '?'
  // value, a CONVERT with a date style, a text compared with a date-time) is
  // normalised by rrs_dt() at run time; it leaves other texts as they are.
  static void wrapDate(Ex& x, const Ex& other) {
    if (x.wrapped) return;
    const bool param = x.kind == K::Param && other.ty != Ty::Number;
    const bool text = x.kind == K::Other && x.ty == Ty::Text && (x.dateText || other.ty == Ty::Date);
    if (param || text) {
      x.calcPairs = 0;
      x.sql = QStringLiteral("rrs_dt(") + x.sql + QLatin1Char(')');
      x.simple = true;
      x.wrapped = true;
    }
  }

  // A column the schema never declares a date-time: what it is compared with stays as typed.
  bool textColumn(const Ex& e) const {
    return e.kind == K::Column && ctx_ && ctx_->columnKind && ctx_->columnKind(e.column) == 1;
  }

  // Texts compare as the server compares them, ignoring case and trailing
  // blanks. A column brings its declared collation (a column declared BINARY
  // keeps it); a comparison between values that are no column (literals,
  // function results, '?' values) names the collation itself, since SQLite
  // would otherwise compare them byte for byte.
  static bool compareAsText(const Ex& a, const Ex& b) {
    if (a.hasCollation || b.hasCollation) return false;
    if (a.kind == K::Column || b.kind == K::Column) return false;
    if (a.kind == K::Null || b.kind == K::Null) return false;
    return !(a.ty == Ty::Number && b.ty == Ty::Number);
  }
  static void collate(Ex& e) {
    if (e.hasCollation) return;
    e.calcPairs = 0;
    e.sql = paren(e) + kCollate;
    e.simple = true;  // COLLATE binds tighter than any operator
    e.hasCollation = true;
  }
  // A value that sorts, groups or is compared later (a select item, an ORDER
  // BY or GROUP BY term) carries the server's collation unless it is a
  // column (which has its own) or a number.
  static QString collated(Ex e) {
    if (e.kind == K::Column || e.kind == K::Num || e.kind == K::Null || e.ty == Ty::Number) return e.sql;
    collate(e);
    return e.sql;
  }

  void comparePair(Ex& a, Ex& b) const {
    const bool textA = textColumn(a), textB = textColumn(b);
    if (!textB) {
      dateLiteral(a);
      wrapDate(a, b);
    }
    if (!textA) {
      dateLiteral(b);
      wrapDate(b, a);
    }
  }

  Ex predicate() {
    if (takeWord("EXISTS")) {
      expectOp("(");
      const QString q = selectCompound();
      expectOp(")");
      return composite(QStringLiteral("EXISTS (") + q + QLatin1Char(')'), Ty::Number, true);
    }
    Ex a = additive();
    for (;;) {
      const size_t save = i_;
      bool negate = false;
      if (word("NOT") && (word("BETWEEN", 1) || word("IN", 1) || word("LIKE", 1))) {
        negate = true;
        ++i_;
      }
      const QString no = negate ? QStringLiteral(" NOT") : QString();
      if (takeWord("BETWEEN")) {
        Ex lo = additive();
        expectWord("AND");
        Ex hi = additive();
        comparePair(a, lo);
        comparePair(a, hi);
        if (compareAsText(a, lo) && compareAsText(a, hi)) collate(a);
        a = composite(paren(a) + no + QStringLiteral(" BETWEEN ") + paren(lo) + QStringLiteral(" AND ") + paren(hi),
                      Ty::Number);
        continue;
      }
      if (takeWord("IN")) {
        expectOp("(");
        if (a.kind != K::Column && a.ty != Ty::Number && a.kind != K::Null) collate(a);  // keeps one given
        QString list;
        if (word("SELECT") || word("WITH")) {
          list = selectCompound();
        } else {
          QStringList items;
          do {
            Ex item = expr();
            if (a.ty != Ty::Number && !textColumn(a)) dateLiteral(item);
            items << item.sql;
          } while (takeOp(","));
          list = items.join(QStringLiteral(", "));
        }
        expectOp(")");
        a = composite(paren(a) + no + QStringLiteral(" IN (") + list + QLatin1Char(')'), Ty::Number);
        continue;
      }
      if (takeWord("LIKE")) {
        const Ex p = additive();
        QString escape;
        if (takeWord("ESCAPE")) escape = additive().sql;
        if (p.kind == K::Str && p.str.contains(QLatin1Char('['))) {
          // Character classes: SQLite's LIKE has none.
          QString call = QStringLiteral("rrs_like(") + a.sql + QStringLiteral(", ") + p.sql;
          if (!escape.isEmpty()) call += QStringLiteral(", ") + escape;
          call += QLatin1Char(')');
          a = composite(negate ? QStringLiteral("NOT ") + call : call, Ty::Number);
        } else {
          QString s = paren(a) + no + QStringLiteral(" LIKE ") + paren(p);
          if (!escape.isEmpty()) s += QStringLiteral(" ESCAPE ") + escape;
          a = composite(s, Ty::Number);
        }
        continue;
      }
      if (negate) {
        i_ = save;
        break;
      }
      if (takeWord("IS")) {
        const bool isNot = takeWord("NOT");
        if (takeWord("NULL")) {
          a = composite(paren(a) + (isNot ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")), Ty::Number);
        } else {
          // SQLite's "a IS b": equal, Nulls included.
          const Ex b = additive();
          a = composite(paren(a) + (isNot ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS ")) + paren(b), Ty::Number);
        }
        continue;
      }
      if (cur().type == T::Op) {
        QString o = cur().text;
        if (o == QLatin1String("!<")) o = QStringLiteral(">=");
        if (o == QLatin1String("!>")) o = QStringLiteral("<=");
        static const QStringList cmp = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                        QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                        QStringLiteral(">=")};
        if (cmp.contains(o)) {
          ++i_;
          if (word("ANY") || word("ALL") || word("SOME"))
            fail(QStringLiteral("comparisons with %1 are not supported").arg(cur().up));
          Ex b = additive();
          comparePair(a, b);
          if (compareAsText(a, b)) collate(a);
          a = composite(paren(a) + QLatin1Char(' ') + o + QLatin1Char(' ') + paren(b), Ty::Number);
          continue;
        }
      }
      break;
    }
    return a;
  }

  static Ex concat(const Ex& l, const Ex& r) {
    Ex e = infixOf(l, QStringLiteral("||"), kPrecConcat, r, Ty::Text);
    e.dateText = l.dateText || r.dateText || l.ty == Ty::Date || r.ty == Ty::Date;
    return e;
  }

  // The server's `+`: text joins, numbers add, a date-time and a number add
  // days (both sides counted in days from 1900-01-01); when neither side's
  // type is known the values decide.
  static Ex plus(const Ex& l, const Ex& r) {
    using detail::CalcOp;
    if (l.ty == Ty::Date || r.ty == Ty::Date) return calcOf(CalcOp::AddDays, Ty::Date);
    // A number and a text add as numbers on the server (the text converted
    // to the number's kind, or a conversion error, also for a text that
    // holds a date), never join.
    const bool numberL = isNumber(l), numberR = isNumber(r);
    if ((numberL && r.ty == Ty::Text) || (l.ty == Ty::Text && numberR)) return arith(CalcOp::Add, l, r);
    if (l.ty == Ty::Text || r.ty == Ty::Text) return concat(l, r);
    if (numberL && numberR) return arith(CalcOp::Add, l, r);
    return arith(CalcOp::AddAny, l, r, Ty::Unknown);
  }

  // A number: written as one, or a number column.
  static bool isNumber(const Ex& e) { return e.ty == Ty::Number || e.num.kind != NumberKind::None; }

  // The server's `-`: a date-time less a number or a date-time is a
  // date-time ("date - date" is the time between them on the base day, as on
  // the server); where neither side's type is known, a text holding a
  // date-time counts days as well.
  static Ex minus(const Ex& l, const Ex& r) {
    using detail::CalcOp;
    if (l.ty == Ty::Date || r.ty == Ty::Date) return calcOf(CalcOp::SubtractDays, Ty::Date);
    const auto known = [](const Ex& e) { return isNumber(e) || e.ty == Ty::Text; };
    return arith(known(l) && known(r) ? CalcOp::Subtract : CalcOp::SubtractAny, l, r);
  }

  // "l o r" for an operator SQLite writes as the server does (o binding as `prec`).
  static auto infix(const QString& o, int prec) {
    return [o, prec](const Ex& l, const Ex& r) { return infixOf(l, o, prec, r, Ty::Number); };
  }
  // An operator of numbers that rrs_calc applies.
  static auto numbers(detail::CalcOp op) {
    return [op](const Ex& l, const Ex& r) { return arith(op, l, r); };
  }

  Ex additive() {
    Chain l(multiplicative());
    for (;;) {
      if (takeOp("+")) {
        l.add(plus, multiplicative());
      } else if (takeOp("-")) {
        l.add(minus, multiplicative());
      } else if (takeOp("||")) {
        l.add(concat, multiplicative());
      } else if (op("&") || op("|")) {
        const QString o = cur().text;
        ++i_;
        l.add(infix(o, kPrecBit), multiplicative());
      } else if (op("^")) {
        fail(QStringLiteral("the '^' operator is not supported"));
      } else {
        break;
      }
    }
    return l.take();
  }

  Ex multiplicative() {
    using detail::CalcOp;
    Chain l(unary());
    for (;;) {
      // Division by zero is an error on the server, not a Null; so is a
      // product past the range of a number.
      if (takeOp("*"))
        l.add(numbers(CalcOp::Multiply), unary());
      else if (takeOp("/"))
        l.add(numbers(CalcOp::Divide), unary());
      else if (takeOp("%"))
        l.add(numbers(CalcOp::Modulo), unary());
      else
        break;
    }
    return l.take();
  }

  Ex unary() {
    Nest nest(depth_);
    if (op("-") || op("+") || op("~")) {
      const QString o = cur().text;
      ++i_;
      Ex e = unary();
      if (o == QLatin1String("+")) return e;
      if (e.kind == K::Num && o == QLatin1String("-")) {
        e.sql = QLatin1Char('-') + e.sql;
        if (e.hole >= 0) {
          // Past a few signs the number is written in for good.
          if (e.holeMinus == 8) valueUsed(e.hole);
          e.holeMinus = quint8(qMin(e.holeMinus + 1, 8));
        }
        return e;
      }
      return composite(o + paren(e), Ty::Number, true);
    }
    Ex e = primary();
    if (takeWord("COLLATE")) {
      if (!nameTok()) unexpected();
      e.calcPairs = 0;
      e.sql = paren(e) + QStringLiteral(" COLLATE ") + collationName(cur().text);
      e.simple = false;
      e.prec = 0;
      e.hasCollation = true;
      ++i_;
    }
    return e;
  }

  // A collation a statement names: the server's case-insensitive ones (and
  // SQLite's NOCASE) are the server's comparison; its case-sensitive and binary
  // ones compare exactly.
  static QString collationName(const QString& name) {
    const QString u = name.toUpper();
    if (u == QLatin1String("NOCASE") || u.contains(QLatin1String("_CI_")) || u.endsWith(QLatin1String("_CI")))
      return QLatin1String(kTextCollation);
    if (u == QLatin1String("BINARY") || u.contains(QLatin1String("_CS_")) || u.endsWith(QLatin1String("_CS")) ||
        u.contains(QLatin1String("_BIN")))
      return QStringLiteral("BINARY");
    if (u == QLatin1String("RTRIM") || u == QLatin1String(kTextCollation)) return u;
    fail(QStringLiteral("the collation '%1' is not supported").arg(name));
  }

  Ex primary() {
    const Tok& x = cur();
    switch (x.type) {
      case T::Str: {
        ++i_;
        Ex e;
        e.sql = quoteText(x.text);
        e.ty = Ty::Text;
        e.kind = K::Str;
        e.str = x.text;
        QDateTime dt;
        e.dateText = detail::ParseDateTime(x.text, &dt, false);
        takeOut(e, x);
        return e;
      }
      case T::Num: {
        ++i_;
        Ex e;
        e.sql = x.text;
        e.ty = Ty::Number;
        e.kind = K::Num;
        e.num = literalType(x.text);
        e.bounded = true;
        takeOut(e, x);
        return e;
      }
      case T::Param: {
        ++i_;
        Ex e;
        e.sql = QLatin1Char('?') + QString::number(x.param);
        e.kind = K::Param;
        e.param = x.param;
        return e;
      }
      case T::Op:
        if (takeOp("(")) {
          if (word("SELECT") || word("WITH")) {
            const QString q = selectCompound();
            expectOp(")");
            return composite(QLatin1Char('(') + q + QLatin1Char(')'), Ty::Unknown, true);
          }
          Ex e = expr();
          if (op(",")) fail(QStringLiteral("row values are not supported"));
          expectOp(")");
          e.sql = QLatin1Char('(') + e.sql + QLatin1Char(')');
          e.simple = true;
          e.calcPairs = 0;
          if (e.kind != K::Column) e.kind = K::Other;
          return e;
        }
        unexpected();
      case T::Name:
        return columnRef();
      case T::Word:
        if (x.up == QLatin1String("NULL")) {
          ++i_;
          Ex e;
          e.sql = QStringLiteral("NULL");
          e.kind = K::Null;
          return e;
        }
        if (x.up == QLatin1String("CASE")) return caseExpr();
        if (x.up == QLatin1String("CURRENT_TIMESTAMP")) {
          ++i_;
          return composite(QStringLiteral("rrs_getdate()"), Ty::Date, true);
        }
        if (x.up == QLatin1String("@@IDENTITY")) {
          ++i_;
          return composite(QStringLiteral("last_insert_rowid()"), Ty::Number, true);
        }
        if (x.up == QLatin1String("@@ROWCOUNT")) {
          ++i_;
          return composite(QStringLiteral("changes()"), Ty::Number, true);
        }
        if (x.up.startsWith(QLatin1String("@@"))) fail(QStringLiteral("'%1' is not supported").arg(x.text));
        if (op("(", 1)) return call();
        if (reserved(x.up)) unexpected();
        return columnRef();
      case T::End:
        unexpected();
    }
    unexpected();
  }

  // A column: "col", "t.col", or "DB..t.col" / "DB.dbo.t.col", where the
  // table is known by its own name in the statement (its implicit alias).
  Ex columnRef() {
    const QStringList parts = nameParts();
    if (parts.size() > 4) fail(QStringLiteral("names on other servers ('%1') are not supported").arg(parts.join('.')));
    if (parts.size() >= 2 && parts.last().isEmpty()) unexpected();
    Ex e;
    e.sql = detail::SqlName(parts.last());
    if (parts.size() >= 2) {
      const QString& table = parts[parts.size() - 2];
      if (table.isEmpty()) fail(QStringLiteral("near '%1'").arg(parts.join('.')));
      e.sql = detail::SqlName(table) + QLatin1Char('.') + e.sql;
    }
    e.kind = K::Column;
    e.column = parts.last().toLower();
    declareColumn(e, parts);
    if (e.decl == ColumnType::DateTime) e.ty = Ty::Date;
    return e;
  }

  Ex caseExpr() {
    expectWord("CASE");
    QString out = QStringLiteral("CASE");
    if (!word("WHEN")) out += QLatin1Char(' ') + collated(expr());
    std::vector<Ex> results;
    while (takeWord("WHEN")) {
      const Ex c = expr();
      expectWord("THEN");
      const Ex r = expr();
      out += QStringLiteral(" WHEN ") + c.sql + QStringLiteral(" THEN ") + r.sql;
      results.push_back(r);
    }
    if (results.empty()) unexpected(QStringLiteral("WHEN expected"));
    if (takeWord("ELSE")) {
      const Ex r = expr();
      out += QStringLiteral(" ELSE ") + r.sql;
      results.push_back(r);
    }
    expectWord("END");
    out += QStringLiteral(" END");
    Ex e = composite(out, common(results), true);
    for (const Ex& r : results) e.dateText = e.dateText || r.dateText;
    return e;
  }

  struct TypeSpec {
    QString up;
    int length = -1;  // -1: not given; 0: MAX
    int scale = -1;
  };

  TypeSpec typeSpec() {
    if (cur().type != T::Word) unexpected(QStringLiteral("a data type expected"));
    TypeSpec ts;
    ts.up = cur().up;
    ++i_;
    if (takeOp("(")) {
      if (takeWord("MAX")) {
        ts.length = 0;
      } else if (cur().type == T::Num) {
        bool ok = false;
        const qlonglong n = cur().text.toLongLong(&ok);
        ts.length = ok && n <= INT_MAX ? int(n) : INT_MAX;
        ++i_;
        if (takeOp(",")) {
          if (cur().type != T::Num) unexpected();
          ts.scale = cur().text.toInt();
          ++i_;
        }
      } else {
        unexpected(QStringLiteral("a length expected"));
      }
      expectOp(")");
    }
    return ts;
  }

  static bool knownStyle(const QString& style) {
    bool ok = false;
    const int n = style.toInt(&ok);
    if (!ok) return true;  // decided when the statement runs
    QString dummy;
    return detail::FormatStyle(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), n, &dummy);
  }

  Ex convertTo(const TypeSpec& ts, const Ex& x, const QString& style) {
    const QString& u = ts.up;
    if (u == QLatin1String("VARCHAR") || u == QLatin1String("NVARCHAR") || u == QLatin1String("CHAR") ||
        u == QLatin1String("NCHAR") || u == QLatin1String("TEXT") || u == QLatin1String("NTEXT") ||
        u == QLatin1String("SYSNAME")) {
      if (!style.isEmpty() && !knownStyle(style)) fail(QStringLiteral("%1 is not a valid style number").arg(style));
      const bool fixed = u == QLatin1String("CHAR") || u == QLatin1String("NCHAR");
      const bool national = u.startsWith(QLatin1Char('N'));
      int length = ts.length;
      if (length > (national ? 4000 : 8000))
        fail(QStringLiteral("the size (%1) given to the type '%2' exceeds the maximum allowed (%3)")
                 .arg(length)
                 .arg(ts.up.toLower())
                 .arg(national ? 4000 : 8000));
      if (u == QLatin1String("TEXT") || u == QLatin1String("NTEXT")) length = 0;
      if (length < 0) length = 30;  // the server's length when none is given
      // A date-time without a style prints in the server's default form, "May 13 2014 10:30AM".
      QString styleSql = style;
      if (styleSql.isEmpty() && x.ty == Ty::Date) styleSql = QStringLiteral("0");
      Ex e = composite(QStringLiteral("rrs_totext(%1, %2, %3, %4)")
                           .arg(x.sql, styleSql.isEmpty() ? QStringLiteral("NULL") : styleSql, QString::number(length),
                                (fixed && ts.length > 0) ? QStringLiteral("1") : QStringLiteral("0")),
                       Ty::Text, true);
      e.dateText = !style.isEmpty() || x.ty == Ty::Date || x.dateText;
      return e;
    }
    if (u == QLatin1String("DATETIME") || u == QLatin1String("SMALLDATETIME") || u == QLatin1String("DATETIME2") ||
        u == QLatin1String("DATE")) {
      return composite(QStringLiteral("rrs_todatetime(%1, %2, %3)")
                           .arg(x.sql, style.isEmpty() ? QStringLiteral("NULL") : style,
                                u == QLatin1String("DATE") ? QStringLiteral("1") : QStringLiteral("0")),
                       Ty::Date, true);
    }
    using detail::NumberKind;
    NumberKind kind;
    if (u == QLatin1String("INT") || u == QLatin1String("INTEGER"))
      kind = NumberKind::Int;
    else if (u == QLatin1String("BIGINT"))
      kind = NumberKind::BigInt;
    else if (u == QLatin1String("SMALLINT"))
      kind = NumberKind::SmallInt;
    else if (u == QLatin1String("TINYINT"))
      kind = NumberKind::TinyInt;
    else if (u == QLatin1String("BIT"))
      kind = NumberKind::Bit;
    else if (u == QLatin1String("MONEY"))
      kind = NumberKind::Money;
    else if (u == QLatin1String("SMALLMONEY"))
      kind = NumberKind::SmallMoney;
    else if (u == QLatin1String("DECIMAL") || u == QLatin1String("NUMERIC"))
      kind = NumberKind::Decimal;
    else if (u == QLatin1String("FLOAT") || u == QLatin1String("REAL"))
      kind = NumberKind::Float;
    else
      fail(QStringLiteral("conversion to '%1' is not supported").arg(ts.up.toLower()));
    const int scale = kind == NumberKind::Decimal ? qBound(0, ts.scale, 38) : 0;
    if (x.ty == Ty::Date) {
      // A date-time as a number is its day count from 1900-01-01 (a float
      // keeps the time as a fraction, an integer rounds to the nearest day).
      if (kind == NumberKind::Bit || kind == NumberKind::Money || kind == NumberKind::SmallMoney ||
          kind == NumberKind::Decimal)
        fail(QStringLiteral("converting a date-time to '%1' is not supported (FLOAT or INT is)").arg(ts.up.toLower()));
      return composite(QStringLiteral("rrs_daynumber(%1, %2)").arg(x.sql).arg(int(kind)), Ty::Number, true);
    }
    Ex e = composite(QStringLiteral("rrs_tonumber(%1, %2, %3)").arg(x.sql).arg(int(kind)).arg(scale), Ty::Number, true);
    // Of that kind, and within its range but for a numeric's precision, which
    // the conversion does not check.
    e.num = {kind, kind == NumberKind::Decimal ? 38 : 0, scale};
    e.bounded = kind != NumberKind::Decimal;
    return e;
  }

  QString datePartArg() {
    const Tok& x = cur();
    if (x.type != T::Word && x.type != T::Str) unexpected(QStringLiteral("a date part expected"));
    const QString part = datePartName(x.text);
    if (part.isEmpty()) fail(QStringLiteral("'%1' is not a recognized date part").arg(x.text));
    ++i_;
    return quoteText(part);
  }

  Ex call() {
    const QString name = cur().text;
    const QString up = cur().up;
    i_ += 2;  // name and "("
    if (up == QLatin1String("CAST")) {
      const Ex x = expr();
      expectWord("AS");
      const TypeSpec ts = typeSpec();
      expectOp(")");
      return convertTo(ts, x, {});
    }
    if (up == QLatin1String("CONVERT")) {
      const TypeSpec ts = typeSpec();
      expectOp(",");
      const Ex x = expr();
      QString style;
      if (takeOp(",")) {
        const Written w(bake_);
        style = expr().sql;
      }
      expectOp(")");
      return convertTo(ts, x, style);
    }
    if (up == QLatin1String("DATEPART") || up == QLatin1String("DATENAME") || up == QLatin1String("DATEADD") ||
        up == QLatin1String("DATEDIFF")) {
      const QString part = datePartArg();
      expectOp(",");
      const Ex a = expr();
      Ex b;
      const bool two = up == QLatin1String("DATEADD") || up == QLatin1String("DATEDIFF");
      if (two) {
        expectOp(",");
        b = expr();
      }
      expectOp(")");
      if (up == QLatin1String("DATEPART"))
        return composite(QStringLiteral("rrs_datepart(%1, %2)").arg(part, a.sql), Ty::Number, true);
      if (up == QLatin1String("DATENAME"))
        return composite(QStringLiteral("rrs_datename(%1, %2)").arg(part, a.sql), Ty::Text, true);
      if (up == QLatin1String("DATEADD"))
        return composite(QStringLiteral("rrs_dateadd(%1, %2, %3)").arg(part, a.sql, b.sql), Ty::Date, true);
      return composite(QStringLiteral("rrs_datediff(%1, %2, %3)").arg(part, a.sql, b.sql), Ty::Number, true);
    }
    std::vector<Ex> args;
    bool star = false, distinct = false;
    if (takeOp("*")) {
      star = true;
    } else if (!op(")")) {
      distinct = takeWord("DISTINCT");
      do {
        args.push_back(expr());
      } while (takeOp(","));
    }
    expectOp(")");
    Ex e = mapFunction(up, name, args, star, distinct);
    if (takeWord("OVER")) {
      expectOp("(");
      QString w;
      if (takeWord("PARTITION")) {
        expectWord("BY");
        QStringList p;
        do {
          p << expr().sql;
        } while (takeOp(","));
        w = QStringLiteral("PARTITION BY ") + p.join(QStringLiteral(", "));
      }
      if (takeWord("ORDER")) {
        expectWord("BY");
        w += (w.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("ORDER BY ") + orderItems();
      }
      expectOp(")");
      e.sql += QStringLiteral(" OVER (") + w + QLatin1Char(')');
      e.simple = false;
    }
    // A sum past the range of a float is an error on the server, not
    // infinity; SQLite's TOTAL sums as SUM does.
    if (up == QLatin1String("SUM") || up == QLatin1String("AVG") || up == QLatin1String("TOTAL")) {
      e.sql = QStringLiteral("rrs_checked(") + e.sql + QLatin1Char(')');
      e.simple = true;
    }
    return e;
  }

  // ISNULL(x, y) has the type of x, as on the server: ISNULL(intColumn, '')
  // is 0, ISNULL(dateColumn, '') the server's base day. Where the statement's
  // tables declare an unqualified column differently, which one is meant
  // decides the result: the statement must name its table.
  Ex isNull(const Ex& x, const Ex& y) {
    if (x.declConflict)
      fail(QStringLiteral("ISNULL of the column '%1', which the statement's tables declare with different types: "
                          "name its table")
               .arg(x.column));
    ColumnType t = x.decl;
    if (x.kind != K::Column)
      t = x.ty == Ty::Date ? ColumnType::DateTime : x.ty == Ty::Text ? ColumnType::Text : ColumnType::Unknown;
    struct Typed {
      ColumnType column;
      Ty ty;
      const char* type;  // what the second value is converted to
    };
    static const Typed kTyped[] = {
        {ColumnType::Integer, Ty::Number, "INT"}, {ColumnType::Bit, Ty::Number, "BIT"},
        {ColumnType::Real, Ty::Number, "FLOAT"},  {ColumnType::DateTime, Ty::Date, "DATETIME"},
        {ColumnType::Text, Ty::Text, "VARCHAR"},
    };
    Ex second = y;
    Ty ty = x.ty != Ty::Unknown && x.kind != K::Null ? x.ty : y.ty;
    for (const Typed& k : kTyped) {
      if (k.column != t) continue;
      ty = k.ty;
      // Into a text column only a number is converted; into the others any value but Null not of their type.
      const bool convert = k.ty == Ty::Text ? y.ty == Ty::Number : (y.kind != K::Null && y.ty != k.ty);
      if (convert) {
        TypeSpec ts;
        ts.up = QString::fromLatin1(k.type);
        second = convertTo(ts, y, {});
      }
    }
    Ex e =
        composite(QStringLiteral("ifnull(") + x.sql + QStringLiteral(", ") + second.sql + QLatin1Char(')'), ty, true);
    e.dateText = x.dateText || y.dateText;
    return e;
  }

  static QString joinArgs(const std::vector<Ex>& args) {
    QStringList s;
    for (const Ex& a : args) s << a.sql;
    return s.join(QStringLiteral(", "));
  }

  void needArgs(const QString& name, const std::vector<Ex>& args, size_t min, size_t max) const {
    if (args.size() < min || args.size() > max)
      fail(QStringLiteral("the %1 function takes %2 argument(s)")
               .arg(name.toUpper(), min == max ? QString::number(min) : QStringLiteral("%1 to %2").arg(min).arg(max)));
  }

  Ex mapFunction(const QString& up, const QString& name, const std::vector<Ex>& args, bool star, bool distinct) {
    auto fn = [&](const QString& sqlName, Ty ty) {
      return composite(sqlName + QLatin1Char('(') + joinArgs(args) + QLatin1Char(')'), ty, true);
    };
    if (up == QLatin1String("GETDATE") || up == QLatin1String("SYSDATETIME")) {
      needArgs(name, args, 0, 0);
      return composite(QStringLiteral("rrs_getdate()"), Ty::Date, true);
    }
    if (up == QLatin1String("HOST_NAME")) {
      needArgs(name, args, 0, 0);
      return composite(QStringLiteral("rrs_host_name()"), Ty::Text, true);
    }
    if (up == QLatin1String("ISNULL")) {
      needArgs(name, args, 2, 2);
      return isNull(args[0], args[1]);
    }
    if (up == QLatin1String("IFNULL") || up == QLatin1String("COALESCE") || up == QLatin1String("NULLIF")) {
      if (up == QLatin1String("IFNULL") || up == QLatin1String("NULLIF")) needArgs(name, args, 2, 2);
      Ex e = fn(up.toLower(), Ty::Unknown);
      for (const Ex& a : args) {
        if (e.ty == Ty::Unknown && a.kind != K::Null) e.ty = a.ty;
        e.dateText = e.dateText || a.dateText;
      }
      if (up == QLatin1String("NULLIF") && !args.empty()) e.ty = args[0].ty;
      return e;
    }
    // Functions that are one SQLite (or registered) function under another name.
    struct Renamed {
      const char* server;
      size_t minArgs, maxArgs;
      const char* sqlite;
      Ty ty;
    };
    static const Renamed kRenamed[] = {
        {"DATALENGTH", 1, 1, "length", Ty::Number},       {"SUBSTRING", 3, 3, "substr", Ty::Text},
        {"LEFT", 2, 2, "rrs_left", Ty::Text},             {"RIGHT", 2, 2, "rrs_right", Ty::Text},
        {"REPLACE", 3, 3, "replace", Ty::Text},           {"CHARINDEX", 2, 3, "rrs_charindex", Ty::Number},
        {"SPACE", 1, 1, "rrs_space", Ty::Text},           {"REPLICATE", 2, 2, "rrs_replicate", Ty::Text},
        {"STR", 1, 3, "rrs_str", Ty::Text},               {"CHAR", 1, 1, "char", Ty::Text},
        {"NCHAR", 1, 1, "char", Ty::Text},                {"ASCII", 1, 1, "unicode", Ty::Number},
        {"UNICODE", 1, 1, "unicode", Ty::Number},         {"ISNUMERIC", 1, 1, "rrs_isnumeric", Ty::Number},
        {"CEILING", 1, 1, "rrs_ceiling", Ty::Number},     {"FLOOR", 1, 1, "rrs_floor", Ty::Number},
        {"ROUND", 1, 2, "round", Ty::Number},
        // Checked as the server checks them: what is no finite number is an error.
        {"SQRT", 1, 1, "rrs_sqrt", Ty::Number},           {"SQUARE", 1, 1, "rrs_square", Ty::Number},
        {"EXP", 1, 1, "rrs_exp", Ty::Number},             {"POWER", 2, 2, "rrs_power", Ty::Number},
        {"LOG", 1, 2, "rrs_log", Ty::Number},             {"LOG10", 1, 1, "rrs_log10", Ty::Number},
    };
    for (const Renamed& r : kRenamed) {
      if (up == QLatin1String(r.server)) {
        needArgs(name, args, r.minArgs, r.maxArgs);
        return fn(QString::fromLatin1(r.sqlite), r.ty);
      }
    }
    if (up == QLatin1String("LEN")) {
      needArgs(name, args, 1, 1);
      return composite(QStringLiteral("length(rtrim(") + args[0].sql + QStringLiteral("))"), Ty::Number, true);
    }
    if (up == QLatin1String("LTRIM") || up == QLatin1String("RTRIM") || up == QLatin1String("UPPER") ||
        up == QLatin1String("LOWER") || up == QLatin1String("TRIM")) {
      needArgs(name, args, 1, 1);
      Ex e = fn(up.toLower(), Ty::Text);
      e.dateText = args[0].dateText;
      return e;
    }
    if (up == QLatin1String("YEAR") || up == QLatin1String("MONTH") || up == QLatin1String("DAY")) {
      needArgs(name, args, 1, 1);
      return composite(QStringLiteral("rrs_datepart('%1', %2)").arg(up.toLower(), args[0].sql), Ty::Number, true);
    }
    if (up == QLatin1String("SCOPE_IDENTITY")) {
      needArgs(name, args, 0, 0);
      return composite(QStringLiteral("last_insert_rowid()"), Ty::Number, true);
    }
    if (up == QLatin1String("COUNT") || up == QLatin1String("SUM") || up == QLatin1String("AVG") ||
        up == QLatin1String("MIN") || up == QLatin1String("MAX")) {
      const QString inner = star ? QStringLiteral("*") : (distinct ? QStringLiteral("DISTINCT ") : QString()) + joinArgs(args);
      Ty ty = Ty::Number;
      if ((up == QLatin1String("MIN") || up == QLatin1String("MAX")) && !args.empty()) ty = args[0].ty;
      return composite(up.toLower() + QLatin1Char('(') + inner + QLatin1Char(')'), ty, true);
    }
    if (up == QLatin1String("IIF")) {
      needArgs(name, args, 3, 3);
      return composite(QStringLiteral("iif(") + joinArgs(args) + QLatin1Char(')'),
                       common({args[1], args[2]}), true);
    }
    if (star || distinct) fail(QStringLiteral("near '%1('").arg(name));
    // Functions SQLite shares with the server (abs, sign, ...); an unknown
    // one fails when SQLite prepares the statement.
    Ty ty = Ty::Unknown;
    if (up == QLatin1String("ABS") || up == QLatin1String("SIGN")) ty = Ty::Number;
    return composite(name + QLatin1Char('(') + joinArgs(args) + QLatin1Char(')'), ty, true);
  }
};

QString syntaxMessage(const QString& what, const QString& statement) {
  return QStringLiteral("Incorrect syntax (%1) in the statement: %2").arg(what, statement.trimmed());
}

}  // namespace

Translation Translate(const QString& statement) { return Translate(statement, TranslateContext{}); }

Translation Translate(const QString& statement, const TranslateContext& context) {
  try {
    Translator tr(lex(statement), &context);
    return tr.run();
  } catch (const Fail& f) {
    if (f.kind != ado::ErrorKind::Syntax)
      throw ado::Error(f.kind, QStringLiteral("%1 in the statement: %2").arg(f.what, statement.trimmed()), statement);
    throw ado::Error(ado::ErrorKind::Syntax, syntaxMessage(f.what, statement), statement);
  }
}

namespace detail {

namespace {

// The end of the SQL text at `i` when it opens a quoted literal or name
// ('...', "...", [...]); `i` itself otherwise.
qsizetype skipQuoted(const QString& sql, qsizetype i) {
  const QChar c = sql[i];
  if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('[')) return i;
  const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
  for (++i; i < sql.size(); ++i) {
    if (sql[i] != close) continue;
    if (i + 1 < sql.size() && sql[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return i;
}

}  // namespace

NumberType LiteralType(QStringView text) { return literalType(text); }

bool ReadQuotedText(const QString& s, qsizetype* at, QString* value) {
  // Copied a run at a time: most texts hold no doubled quote, and are one run.
  const qsizetype n = s.size();
  qsizetype i = *at;
  qsizetype run = i;
  for (; i < n; ++i) {
    if (s[i] != QLatin1Char('\'')) continue;
    const bool doubled = i + 1 < n && s[i + 1] == QLatin1Char('\'');
    if (i > run) {
      if (value->isNull() && !doubled)
        *value = s.mid(run, i - run);
      else
        *value += QStringView(s).mid(run, i - run);
    }
    if (!doubled) {
      *at = i + 1;
      return true;
    }
    *value += QLatin1Char('\'');
    run = ++i + 1;
  }
  *at = i;
  return false;
}

bool TranslateTemplate(const QString& statement, const TranslateContext& context, const QVector<LiteralSpan>& literals,
                       int markers, Translation* exact, Translated* templ) {
  std::vector<Tok> tokens;
  try {
    tokens = lex(statement);
    *exact = Translator(tokens, &context).run();
  } catch (const Fail& f) {
    if (f.kind != ado::ErrorKind::Syntax)
      throw ado::Error(f.kind, QStringLiteral("%1 in the statement: %2").arg(f.what, statement.trimmed()), statement);
    throw ado::Error(ado::ErrorKind::Syntax, syntaxMessage(f.what, statement), statement);
  }
  if (exact->kind != Translation::Sql) return false;
  // The literals as the lexer read them, each a string or number token of
  // its own, and the markers the text holds.
  const int count = int(literals.size());
  int params = 0;
  int k = 0;
  std::vector<QString> written(static_cast<size_t>(count));
  for (Tok& t : tokens) {
    if (t.type == T::Param) ++params;
    if (k < count && t.pos == literals[k].pos) {
      if (t.end != literals[k].end || (t.type != T::Str && t.type != T::Num)) return false;
      written[size_t(k)] = t.type == T::Str ? quoteText(t.text) : t.text;
      t.hole = k++;
    }
  }
  if (k != count || params != markers) return false;
  Translator holed(std::move(tokens), &context);
  holed.takeOutLiterals(markers, count);
  // Whatever stops the template leaves the text to its own translation.
  try {
    templ->tr = holed.run();
  } catch (...) {
    return false;
  }
  if (templ->tr.kind != Translation::Sql || templ->tr.boundInto != exact->boundInto) return false;
  templ->valueUsed = holed.valuesUsed();
  // The template with each literal written back in its marker's place reads
  // as the text's own translation, or it is none.
  const QString& sql = templ->tr.sql;
  QString back;
  back.reserve(exact->sql.size());
  std::vector<bool> seen(static_cast<size_t>(count));
  int highest = 0, highestOwn = 0;
  qsizetype from = 0;
  for (qsizetype i = 0; i < sql.size();) {
    const qsizetype after = skipQuoted(sql, i);
    if (after != i) {
      i = after;
      continue;
    }
    if (sql[i] != QLatin1Char('?')) {
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    int n = 0;
    while (j < sql.size() && sql[j].isDigit() && n < 100000) n = n * 10 + sql[j++].digitValue();
    if (n > markers && n <= markers + count) {
      back += QStringView(sql).mid(from, i - from);
      back += written[size_t(n - markers - 1)];
      seen[size_t(n - markers - 1)] = true;
      from = j;
    } else if (n > markers + count) {
      return false;
    } else {
      highestOwn = qMax(highestOwn, n);
    }
    highest = qMax(highest, n);
    i = j;
  }
  back += QStringView(sql).mid(from);
  if (back != exact->sql || highestOwn != markers) return false;
  // A literal whose marker the template lost is one its value decided.
  for (int h = 0; h < count; ++h) {
    if (!seen[size_t(h)]) templ->valueUsed[size_t(h)] = true;
  }
  templ->markers = highest;
  return true;
}

QString SqlName(const QString& name) {
  bool plain = !name.isEmpty() && (name[0].isLetter() || name[0] == QLatin1Char('_'));
  for (QChar c : name) {
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127) {
      plain = false;
      break;
    }
  }
  if (plain) {
    // Plain: ASCII letters, digits and '_' only.
    char a[64];
    if (name.size() > qsizetype(sizeof a)) return name;  // longer than any keyword
    for (qsizetype k = 0; k < name.size(); ++k) a[k] = char(name[k].unicode());
    if (!sqlite3_keyword_check(a, int(name.size()))) return name;
  }
  return quoteAlias(name);
}

namespace {

// The server's collation for each text column: after the type of a column
// that names none, and in place of SQLite's NOCASE where one is named.
// Positions refer to the text `t` was read from.
struct Edit {
  int pos;
  int length;  // characters replaced
  QString text;
};

std::vector<Edit> textCollationEdits(const std::vector<Tok>& t) {
  std::vector<Edit> edits;
  size_t i = 0;
  while (i < t.size() && !(t[i].type == T::Op && t[i].text == QLatin1String("("))) ++i;
  if (i >= t.size()) return edits;
  ++i;
  while (i < t.size() && t[i].type != T::End) {
    // One column definition or table constraint, up to "," or ")" at this depth.
    const size_t start = i;
    int depth = 0;
    size_t stop = i;
    while (stop < t.size() && t[stop].type != T::End) {
      const Tok& x = t[stop];
      if (x.type == T::Op && x.text == QLatin1String("(")) ++depth;
      if (x.type == T::Op && x.text == QLatin1String(")")) {
        if (depth == 0) break;
        --depth;
      }
      if (depth == 0 && x.type == T::Op && x.text == QLatin1String(",")) break;
      ++stop;
    }
    const bool isConstraint = t[start].type == T::Word && tableConstraintWord(t[start].up);
    if (!isConstraint && stop > start + 1) {
      QString type;
      int typeEnd = -1;
      bool hasCollate = false;
      size_t k = start + 1;
      while (k < stop && t[k].type == T::Word && !columnConstraintWord(t[k].up)) {
        type += t[k].up + QLatin1Char(' ');
        typeEnd = t[k].end;
        ++k;
        if (k < stop && t[k].type == T::Op && t[k].text == QLatin1String("(")) {
          while (k < stop && !(t[k].type == T::Op && t[k].text == QLatin1String(")"))) ++k;
          if (k < stop) typeEnd = t[k].end, ++k;
        }
      }
      for (size_t m = start; m + 1 < stop; ++m) {
        if (t[m].type != T::Word || t[m].up != QLatin1String("COLLATE")) continue;
        hasCollate = true;
        const Tok& name = t[m + 1];
        if ((name.type == T::Word || name.type == T::Name) &&
            name.text.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
          edits.push_back({name.pos, name.end - name.pos, QLatin1String(kTextCollation)});
      }
      if (typeEnd >= 0 && !hasCollate &&
          (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
           type.contains(QLatin1String("CLOB"))))
        edits.push_back({typeEnd, 0, QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation)});
    }
    if (stop >= t.size() || t[stop].type == T::End) break;
    if (t[stop].type == T::Op && t[stop].text == QLatin1String(")")) break;
    i = stop + 1;
  }
  return edits;
}

// Applies edits at positions of the original, last first so positions stay valid.
QString applyEdits(QString text, std::vector<Edit> edits) {
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos > b.pos; });
  for (const Edit& e : edits) text.replace(e.pos, e.length, e.text);
  return text;
}

}  // namespace

QString SchemaTableName(const QString& ddl) {
  std::vector<Tok> t;
  try {
    t = lex(ddl);
  } catch (const Fail&) {
    return {};
  }
  size_t k = 0;
  auto isWord = [&](const char* w) { return k < t.size() && t[k].type == T::Word && t[k].up == QLatin1String(w); };
  if (!isWord("CREATE")) return {};
  ++k;
  if (!isWord("TABLE")) return {};
  ++k;
  if (isWord("IF")) k += 3;
  if (k >= t.size() || (t[k].type != T::Word && t[k].type != T::Name)) return {};
  return t[k].text;
}

QString SchemaDdl(const QString& db, const QString& ddl) {
  std::vector<Tok> t;
  try {
    t = lex(ddl);
  } catch (const Fail& f) {
    throw ado::Error(ado::ErrorKind::Syntax, syntaxMessage(f.what, ddl), ddl, db);
  }
  auto isWord = [&](size_t k, const char* w) { return k < t.size() && t[k].type == T::Word && t[k].up == QLatin1String(w); };
  auto refuse = [&](const char* what) {
    throw ado::Error(
        ado::ErrorKind::Syntax,
        QStringLiteral("The schema of %1 holds a statement it cannot take (%2): %3").arg(db, QLatin1String(what), ddl),
        ddl, db);
  };
  size_t k = 0;
  if (!isWord(k, "CREATE")) refuse("only CREATE TABLE and CREATE INDEX");
  ++k;
  if (isWord(k, "UNIQUE")) ++k;
  const bool table = isWord(k, "TABLE");
  if (!table && !isWord(k, "INDEX")) refuse("only CREATE TABLE and CREATE INDEX");
  ++k;
  if (isWord(k, "IF") && isWord(k + 1, "NOT") && isWord(k + 2, "EXISTS")) k += 3;
  auto plainName = [&](size_t at) {
    if (at >= t.size() || (t[at].type != T::Word && t[at].type != T::Name)) refuse("a name expected");
    if (at + 1 < t.size() && t[at + 1].type == T::Op && t[at + 1].text == QLatin1String("."))
      refuse("a name without its database");
    return at;
  };
  std::vector<Edit> edits;
  const size_t name = plainName(k);
  edits.push_back({t[name].pos, t[name].end - t[name].pos, SqlName(StoredTableName(db, t[name].text))});
  if (table) {
    for (const Edit& e : textCollationEdits(t)) edits.push_back(e);
    // A foreign key names a table of the same database.
    for (size_t r = name + 1; r + 1 < t.size(); ++r) {
      if (t[r].type == T::Word && t[r].up == QLatin1String("REFERENCES")) {
        const size_t to = plainName(r + 1);
        edits.push_back({t[to].pos, t[to].end - t[to].pos, SqlName(StoredTableName(db, t[to].text))});
      }
    }
  } else {
    if (!isWord(name + 1, "ON")) refuse("ON expected");
    const size_t on = plainName(name + 2);
    edits.push_back({t[on].pos, t[on].end - t[on].pos, SqlName(StoredTableName(db, t[on].text))});
  }
  return applyEdits(ddl, edits);
}

}  // namespace detail

}  // namespace engine

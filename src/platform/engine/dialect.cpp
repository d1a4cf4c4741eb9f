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
// is text, a number of days added to a date-time, or a run-time choice
// (rrs_add) where the types are only known from the values.

#include "platform/engine/internal.h"

#include <QSet>

#include <algorithm>
#include <climits>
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
};

struct Fail {
  QString what;
};

[[noreturn]] void fail(const QString& what) { throw Fail{what}; }

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@') ||
         c == QLatin1Char('#');
}

std::vector<Tok> lex(const QString& s) {
  std::vector<Tok> out;
  const int n = int(s.size());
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
      bool closed = false;
      while (i < n) {
        if (s[i] == QLatin1Char('\'')) {
          if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
            v += QLatin1Char('\'');
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        v += s[i++];
      }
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
    } else if (identStart(c) || c == QLatin1Char('@') || c == QLatin1Char('#')) {
      const int start = i;
      ++i;
      while (i < n && identChar(s[i])) ++i;
      t.type = T::Word;
      t.text = s.mid(start, i - start);
      t.up = t.text.toUpper();
      if (c == QLatin1Char('#')) fail(QStringLiteral("temporary tables ('%1') are not supported").arg(t.text));
      if (c == QLatin1Char('@') && !t.text.startsWith(QLatin1String("@@")))
        fail(QStringLiteral("variables ('%1') are not supported").arg(t.text));
    } else if (c == QLatin1Char('?')) {
      ++i;
      t.type = T::Param;
      t.param = ++params;
      t.text = QStringLiteral("?");
    } else {
      static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||"};
      QString op;
      if (i + 1 < n) {
        const QString pair = s.mid(i, 2);
        for (const char* p : two) {
          if (pair == QLatin1String(p)) op = pair;
        }
      }
      if (op.isEmpty()) {
        if (!QStringLiteral("(),.;+-*/%=<>&|^~").contains(c))
          fail(QStringLiteral("unexpected character '%1'").arg(c));
        op = c;
      }
      i += int(op.size());
      t.type = T::Op;
      t.text = op;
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

QString quoteText(const QString& s) { return ado::Quote(s); }

// A name in an alias position is always quoted, so its letters and case
// reach the record set exactly as written.
QString quoteAlias(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

bool isDbo(const QString& part) { return part.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0; }

enum class Ty { Unknown, Text, Number, Date };
enum class K { Other, Str, Num, Null, Param, Column, DateLit };

struct Ex {
  QString sql;
  Ty ty = Ty::Unknown;
  K kind = K::Other;
  QString str;            // K::Str: the literal's value
  QString column;         // K::Column: the column's own name, lower case
  bool simple = true;     // needs no parentheses as an operand
  bool dateText = false;  // a text that may hold a date-time (CONVERT with a style, ...)
  bool wrapped = false;   // already normalised for a date comparison
};

Ex composite(const QString& sql, Ty ty, bool simple = false) {
  Ex e;
  e.sql = sql;
  e.ty = ty;
  e.simple = simple;
  return e;
}

QString paren(const Ex& e) { return e.simple ? e.sql : QLatin1Char('(') + e.sql + QLatin1Char(')'); }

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

class Translator {
 public:
  Translator(std::vector<Tok> tokens, const TranslateContext* context) : t_(std::move(tokens)), ctx_(context) {}

  Translation run() {
    Translation out;
    dropTrailingSemicolons();
    if (end()) fail(QStringLiteral("the statement is empty"));
    if (procedureForm(&out)) return out;
    i_ = 0;
    out.kind = Translation::Sql;
    out.sql = statement();
    if (!end()) unexpected();
    return out;
  }

 private:
  std::vector<Tok> t_;
  size_t i_ = 0;
  const TranslateContext* ctx_;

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

  QString plainTable(const ObjName& o) const {
    return o.db.isEmpty() ? detail::SqlName(o.name) : detail::SqlName(o.db) + QLatin1Char('.') + detail::SqlName(o.name);
  }

  // A table or a registered view; a view also names its implicit alias.
  QString tableSql(const ObjName& o, QString* implicitAlias) const {
    if (ctx_ && ctx_->view) {
      const QString v = ctx_->view(o.db, o.name);
      if (!v.isEmpty()) {
        if (implicitAlias) *implicitAlias = o.name;
        return QStringLiteral("temp.") + detail::SqlName(v);
      }
    }
    return plainTable(o);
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
    expectWord("WITH");
    QStringList ctes;
    do {
      if (!nameTok()) unexpected();
      QString one = detail::SqlName(cur().text);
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
  };

  // SELECT ... [UNION [ALL] | EXCEPT | INTERSECT SELECT ...] [ORDER BY ...].
  // TOP n becomes LIMIT n; a member of a compound with its own TOP is read
  // from a sub-select, since SQLite allows LIMIT only at the end.
  QString selectCompound() {
    std::vector<Member> members;
    QStringList ops;
    for (;;) {
      Member m;
      if (op("(")) {
        ++i_;
        m.text = selectCompound();
        m.paren = true;
        expectOp(")");
      } else {
        m = selectCore();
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

  Member selectCore() {
    expectWord("SELECT");
    QString out = QStringLiteral("SELECT");
    if (takeWord("DISTINCT"))
      out += QStringLiteral(" DISTINCT");
    else
      takeWord("ALL");
    Member m;
    if (takeWord("TOP")) {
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
      items << selectItem();
    } while (takeOp(","));
    out += QLatin1Char(' ') + items.join(QStringLiteral(", "));
    if (word("INTO")) fail(QStringLiteral("SELECT ... INTO is not supported"));
    if (takeWord("FROM")) out += QStringLiteral(" FROM ") + fromList();
    if (takeWord("WHERE")) out += QStringLiteral(" WHERE ") + expr().sql;
    if (takeWord("GROUP")) {
      expectWord("BY");
      QStringList g;
      do {
        g << expr().sql;
      } while (takeOp(","));
      out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (takeWord("HAVING")) out += QStringLiteral(" HAVING ") + expr().sql;
    m.text = out;
    return m;
  }

  QString selectItem() {
    if (takeOp("*")) return QStringLiteral("*");
    // t.* and DB..t.*
    {
      bool star = false;
      if (nameTok()) {
        size_t k = 1;
        while (op(".", k)) {
          if (op("*", k + 1)) {
            star = true;
            break;
          }
          if (op(".", k + 1)) {
            k += 1;
          } else if (nameTok(k + 1)) {
            k += 2;
          } else {
            break;
          }
        }
      }
      if (star) {
        const QStringList parts = nameParts();
        i_ += 2;  // ". *"
        QStringList kept;
        for (int p = 0; p < parts.size(); ++p) {
          if (parts[p].isEmpty() || (isDbo(parts[p]) && p > 0)) continue;
          kept << detail::SqlName(parts[p]);
        }
        return kept.join(QLatin1Char('.')) + QStringLiteral(".*");
      }
    }
    // The server's "Alias = expression" form (a select list holds no comparisons).
    if (aliasAhead() && op("=", 1)) {
      const QString alias = cur().text;
      i_ += 2;
      return expr().sql + QStringLiteral(" AS ") + quoteAlias(alias);
    }
    const Ex e = expr();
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
    if (hasAlias) return e.sql + QStringLiteral(" AS ") + quoteAlias(alias);
    if (e.kind == K::Column) return e.sql;
    // The server gives a computed column without alias no name.
    return e.sql + QStringLiteral(" AS \"\"");
  }

  QString orderItems() {
    QStringList items;
    do {
      QString item = expr().sql;
      if (takeWord("ASC"))
        item += QStringLiteral(" ASC");
      else if (takeWord("DESC"))
        item += QStringLiteral(" DESC");
      items << item;
    } while (takeOp(","));
    return items.join(QStringLiteral(", "));
  }

  QString fromList() {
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
    QString out = QStringLiteral("INSERT") + conflict + QStringLiteral(" INTO ") + plainTable(objectName());
    if (op("(") && !word("SELECT", 1)) {
      ++i_;
      QStringList cols;
      do {
        cols << columnOnly();
      } while (takeOp(","));
      expectOp(")");
      out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (takeWord("VALUES")) {
      QStringList rows;
      do {
        expectOp("(");
        QStringList v;
        do {
          v << expr().sql;
        } while (takeOp(","));
        expectOp(")");
        rows << QLatin1Char('(') + v.join(QStringLiteral(", ")) + QLatin1Char(')');
      } while (takeOp(","));
      out += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
    } else if (word("SELECT") || op("(") || word("WITH")) {
      out += QLatin1Char(' ') + (word("WITH") ? withStatement() : selectCompound());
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
    const QString n = expr().sql;
    expectOp(")");
    if (word("PERCENT")) fail(QStringLiteral("TOP ... PERCENT is not supported"));
    return n;
  }

  QString updateStatement() {
    expectWord("UPDATE");
    const QString top = topClause();
    const QString target = plainTable(objectName());
    tableHints();
    expectWord("SET");
    QStringList sets;
    do {
      const QString col = columnOnly();
      expectOp("=");
      sets << col + QStringLiteral(" = ") + expr().sql;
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
    expectWord("DELETE");
    const QString top = topClause();
    takeWord("FROM");
    const QString target = plainTable(objectName());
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

  // Statements SQLite shares with the server (transactions, DDL): names are
  // translated, everything else goes as written.
  QString passthrough() {
    const bool createTable = word("CREATE") && (word("TABLE", 1) || ((word("TEMP", 1) || word("TEMPORARY", 1)) && word("TABLE", 2)));
    const bool transaction = word("BEGIN") || word("COMMIT") || word("ROLLBACK") || word("SAVE");
    QString out;
    while (!end()) {
      const Tok& x = cur();
      if (x.space && !out.isEmpty()) out += QLatin1Char(' ');
      if (nameTok() && op(".", 1)) {
        const QStringList parts = nameParts();
        QStringList kept;
        for (int k = 0; k < parts.size(); ++k) {
          if (parts[k].isEmpty() || (isDbo(parts[k]) && k > 0 && k + 1 < parts.size())) continue;
          kept << detail::SqlName(parts[k]);
        }
        out += kept.join(QLatin1Char('.'));
        continue;
      }
      switch (x.type) {
        case T::Str: out += quoteText(x.text); break;
        case T::Name: out += quoteAlias(x.text); break;
        case T::Param: out += QLatin1Char('?') + QString::number(x.param); break;
        case T::Word:
          if (transaction && x.up == QLatin1String("TRAN"))
            out += QStringLiteral("TRANSACTION");
          else if (transaction && x.up == QLatin1String("SAVE"))
            out += QStringLiteral("SAVEPOINT");
          else
            out += x.text;
          break;
        default: out += x.text;
      }
      ++i_;
    }
    return createTable ? detail::WithNocase(out) : out;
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
  Ex expr() { return orExpr(); }

  Ex orExpr() {
    Ex l = andExpr();
    while (takeWord("OR")) {
      const Ex r = andExpr();
      l = composite(paren(l) + QStringLiteral(" OR ") + paren(r), Ty::Number);
    }
    return l;
  }

  Ex andExpr() {
    Ex l = notExpr();
    while (takeWord("AND")) {
      const Ex r = notExpr();
      l = composite(paren(l) + QStringLiteral(" AND ") + paren(r), Ty::Number);
    }
    return l;
  }

  Ex notExpr() {
    if (takeWord("NOT")) {
      const Ex e = notExpr();
      return composite(QStringLiteral("NOT ") + paren(e), Ty::Number);
    }
    return predicate();
  }

  // A date text compared with something becomes the stored form.
  static void dateLiteral(Ex& e) {
    if (e.kind != K::Str) return;
    QDateTime dt;
    if (detail::ParseDateTime(e.str, &dt, false)) {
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
      x.sql = QStringLiteral("rrs_dt(") + x.sql + QLatin1Char(')');
      x.simple = true;
      x.wrapped = true;
    }
  }

  // A column the schema never declares a date-time: what it is compared with stays as typed.
  bool textColumn(const Ex& e) const {
    return e.kind == K::Column && ctx_ && ctx_->columnKind && ctx_->columnKind(e.column) == 1;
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
        a = composite(paren(a) + no + QStringLiteral(" BETWEEN ") + paren(lo) + QStringLiteral(" AND ") + paren(hi),
                      Ty::Number);
        continue;
      }
      if (takeWord("IN")) {
        expectOp("(");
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
          a = composite(paren(a) + QLatin1Char(' ') + o + QLatin1Char(' ') + paren(b), Ty::Number);
          continue;
        }
      }
      break;
    }
    return a;
  }

  static Ex concat(const Ex& l, const Ex& r) {
    Ex e = composite(paren(l) + QStringLiteral(" || ") + paren(r), Ty::Text);
    e.dateText = l.dateText || r.dateText || l.ty == Ty::Date || r.ty == Ty::Date;
    return e;
  }

  static Ex addDays(const Ex& date, const QString& days) {
    return composite(QStringLiteral("rrs_dateadd('day', ") + days + QStringLiteral(", ") + date.sql + QLatin1Char(')'),
                     Ty::Date, true);
  }

  // The server's `+`: text joins, numbers add, a date-time and a number add
  // days; when neither side's type is known the values decide (rrs_add).
  static Ex plus(const Ex& l, const Ex& r) {
    if (l.ty == Ty::Date && r.ty == Ty::Number) return addDays(l, r.sql);
    if (r.ty == Ty::Date && l.ty == Ty::Number) return addDays(r, l.sql);
    if ((l.ty == Ty::Text && r.ty != Ty::Date) || (r.ty == Ty::Text && l.ty != Ty::Date)) return concat(l, r);
    if (l.ty == Ty::Number && r.ty == Ty::Number)
      return composite(paren(l) + QStringLiteral(" + ") + paren(r), Ty::Number);
    return composite(QStringLiteral("rrs_add(") + l.sql + QStringLiteral(", ") + r.sql + QLatin1Char(')'), Ty::Unknown,
                     true);
  }

  static Ex minus(const Ex& l, const Ex& r) {
    if (l.ty == Ty::Date && r.ty == Ty::Date)
      fail(QStringLiteral("subtracting date-times is not supported (DATEDIFF is)"));
    if (l.ty == Ty::Date) return addDays(l, QStringLiteral("-(") + r.sql + QLatin1Char(')'));
    return composite(paren(l) + QStringLiteral(" - ") + paren(r), Ty::Number);
  }

  Ex additive() {
    Ex l = multiplicative();
    for (;;) {
      if (takeOp("+")) {
        l = plus(l, multiplicative());
      } else if (takeOp("-")) {
        l = minus(l, multiplicative());
      } else if (takeOp("||")) {
        l = concat(l, multiplicative());
      } else if (op("&") || op("|")) {
        const QString o = cur().text;
        ++i_;
        const Ex r = multiplicative();
        l = composite(paren(l) + QLatin1Char(' ') + o + QLatin1Char(' ') + paren(r), Ty::Number);
      } else if (op("^")) {
        fail(QStringLiteral("the '^' operator is not supported"));
      } else {
        break;
      }
    }
    return l;
  }

  Ex multiplicative() {
    Ex l = unary();
    while (op("*") || op("/") || op("%")) {
      const QString o = cur().text;
      ++i_;
      const Ex r = unary();
      l = composite(paren(l) + QLatin1Char(' ') + o + QLatin1Char(' ') + paren(r), Ty::Number);
    }
    return l;
  }

  Ex unary() {
    if (op("-") || op("+") || op("~")) {
      const QString o = cur().text;
      ++i_;
      Ex e = unary();
      if (o == QLatin1String("+")) return e;
      if (e.kind == K::Num && o == QLatin1String("-")) {
        e.sql = QLatin1Char('-') + e.sql;
        return e;
      }
      return composite(o + paren(e), Ty::Number, true);
    }
    Ex e = primary();
    if (takeWord("COLLATE")) {
      if (!nameTok()) unexpected();
      e.sql = paren(e) + QStringLiteral(" COLLATE ") + cur().text;
      e.simple = false;
      ++i_;
    }
    return e;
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
        return e;
      }
      case T::Num: {
        ++i_;
        Ex e;
        e.sql = x.text;
        e.ty = Ty::Number;
        e.kind = K::Num;
        return e;
      }
      case T::Param: {
        ++i_;
        Ex e;
        e.sql = QLatin1Char('?') + QString::number(x.param);
        e.kind = K::Param;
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

  Ex columnRef() {
    const QStringList parts = nameParts();
    QStringList kept;
    for (int k = 0; k < parts.size(); ++k) {
      if (parts[k].isEmpty() || (isDbo(parts[k]) && k + 1 < parts.size() && parts.size() > 2)) continue;
      kept << detail::SqlName(parts[k]);
    }
    Ex e;
    e.sql = kept.join(QLatin1Char('.'));
    e.kind = K::Column;
    e.column = parts.last().toLower();
    return e;
  }

  Ex caseExpr() {
    expectWord("CASE");
    QString out = QStringLiteral("CASE");
    if (!word("WHEN")) out += QLatin1Char(' ') + expr().sql;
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
        ts.length = cur().text.toInt();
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
      int length = ts.length;
      if (u == QLatin1String("TEXT") || u == QLatin1String("NTEXT")) length = 0;
      if (length < 0) length = 30;  // the server's length when none is given
      Ex e = composite(QStringLiteral("rrs_totext(%1, %2, %3, %4)")
                           .arg(x.sql, style.isEmpty() ? QStringLiteral("NULL") : style, QString::number(length),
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
    if (u == QLatin1String("INT") || u == QLatin1String("INTEGER") || u == QLatin1String("BIGINT") ||
        u == QLatin1String("SMALLINT") || u == QLatin1String("TINYINT"))
      return composite(QStringLiteral("CAST(%1 AS INTEGER)").arg(x.sql), Ty::Number, true);
    if (u == QLatin1String("BIT"))
      return composite(QStringLiteral("(CAST(%1 AS REAL) <> 0)").arg(x.sql), Ty::Number, true);
    if (u == QLatin1String("MONEY") || u == QLatin1String("SMALLMONEY"))
      return composite(QStringLiteral("round(CAST(%1 AS REAL), 4)").arg(x.sql), Ty::Number, true);
    if (u == QLatin1String("DECIMAL") || u == QLatin1String("NUMERIC"))
      return composite(QStringLiteral("round(CAST(%1 AS REAL), %2)").arg(x.sql).arg(qMax(0, ts.scale)), Ty::Number, true);
    if (u == QLatin1String("FLOAT") || u == QLatin1String("REAL"))
      return composite(QStringLiteral("CAST(%1 AS REAL)").arg(x.sql), Ty::Number, true);
    fail(QStringLiteral("conversion to '%1' is not supported").arg(ts.up.toLower()));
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
      if (takeOp(",")) style = expr().sql;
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
    if (up == QLatin1String("ISNULL") || up == QLatin1String("IFNULL") || up == QLatin1String("COALESCE") ||
        up == QLatin1String("NULLIF")) {
      if (up == QLatin1String("ISNULL") || up == QLatin1String("IFNULL") || up == QLatin1String("NULLIF"))
        needArgs(name, args, 2, 2);
      Ex e = fn(up == QLatin1String("ISNULL") ? QStringLiteral("ifnull") : up.toLower(), Ty::Unknown);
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
    // Functions SQLite shares with the server (abs, sign, power, sqrt, ...);
    // an unknown one fails when SQLite prepares the statement.
    Ty ty = Ty::Unknown;
    if (up == QLatin1String("ABS") || up == QLatin1String("SIGN") || up == QLatin1String("POWER") ||
        up == QLatin1String("SQRT"))
      ty = Ty::Number;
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
    throw ado::Error(ado::ErrorKind::Syntax, syntaxMessage(f.what, statement), statement);
  }
}

namespace detail {

QString SqlName(const QString& name) {
  bool plain = !name.isEmpty() && (name[0].isLetter() || name[0] == QLatin1Char('_'));
  for (QChar c : name) {
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127) {
      plain = false;
      break;
    }
  }
  if (plain) {
    const QByteArray a = name.toLatin1();
    if (!sqlite3_keyword_check(a.constData(), int(a.size()))) return name;
  }
  return quoteAlias(name);
}

namespace {

// Inserts text at positions of the original, last first so positions stay valid.
QString insertAll(QString text, std::vector<std::pair<int, QString>> inserts) {
  std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [pos, what] : inserts) text.insert(pos, what);
  return text;
}

// COLLATE NOCASE after the type of each text column that names no collation.
std::vector<std::pair<int, QString>> nocaseInserts(const std::vector<Tok>& t) {
  std::vector<std::pair<int, QString>> inserts;
  size_t i = 0;
  while (i < t.size() && !(t[i].type == T::Op && t[i].text == QLatin1String("("))) ++i;
  if (i >= t.size()) return inserts;
  ++i;
  static const QSet<QString> constraintWords = {
      QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
      QStringLiteral("CHECK"),      QStringLiteral("FOREIGN"),
  };
  static const QSet<QString> stopWords = {
      QStringLiteral("NOT"),     QStringLiteral("NULL"),      QStringLiteral("PRIMARY"),
      QStringLiteral("UNIQUE"),  QStringLiteral("CHECK"),     QStringLiteral("DEFAULT"),
      QStringLiteral("COLLATE"), QStringLiteral("REFERENCES"), QStringLiteral("CONSTRAINT"),
      QStringLiteral("GENERATED"), QStringLiteral("AS"),
  };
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
    const bool isConstraint = t[start].type == T::Word && constraintWords.contains(t[start].up);
    if (!isConstraint && stop > start + 1) {
      QString type;
      int typeEnd = -1;
      bool hasCollate = false;
      size_t k = start + 1;
      while (k < stop && t[k].type == T::Word && !stopWords.contains(t[k].up)) {
        type += t[k].up + QLatin1Char(' ');
        typeEnd = t[k].end;
        ++k;
        if (k < stop && t[k].type == T::Op && t[k].text == QLatin1String("(")) {
          while (k < stop && !(t[k].type == T::Op && t[k].text == QLatin1String(")"))) ++k;
          if (k < stop) typeEnd = t[k].end, ++k;
        }
      }
      for (size_t m = start; m < stop; ++m) {
        if (t[m].type == T::Word && t[m].up == QLatin1String("COLLATE")) hasCollate = true;
      }
      if (typeEnd >= 0 && !hasCollate &&
          (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
           type.contains(QLatin1String("CLOB"))))
        inserts.emplace_back(typeEnd, QStringLiteral(" COLLATE NOCASE"));
    }
    if (stop >= t.size() || t[stop].type == T::End) break;
    if (t[stop].type == T::Op && t[stop].text == QLatin1String(")")) break;
    i = stop + 1;
  }
  return inserts;
}

}  // namespace

QString WithNocase(const QString& createTable) {
  try {
    return insertAll(createTable, nocaseInserts(lex(createTable)));
  } catch (const Fail&) {
    return createTable;  // SQLite will say what is wrong with it
  }
}

QString SchemaDdl(const QString& db, const QString& ddl) {
  std::vector<Tok> t;
  try {
    t = lex(ddl);
  } catch (const Fail& f) {
    throw ado::Error(ado::ErrorKind::Syntax, syntaxMessage(f.what, ddl), ddl, db);
  }
  auto isWord = [&](size_t k, const char* w) { return k < t.size() && t[k].type == T::Word && t[k].up == QLatin1String(w); };
  size_t k = 0;
  if (!isWord(k, "CREATE")) return ddl;
  ++k;
  const bool unique = isWord(k, "UNIQUE");
  if (unique) ++k;
  const bool table = isWord(k, "TABLE");
  if (!table && !isWord(k, "INDEX") && !isWord(k, "VIEW") && !isWord(k, "TRIGGER")) return ddl;
  ++k;
  if (isWord(k, "IF") && isWord(k + 1, "NOT") && isWord(k + 2, "EXISTS")) k += 3;
  if (k >= t.size() || (t[k].type != T::Word && t[k].type != T::Name)) return ddl;
  // Already qualified: leave it.
  if (k + 1 < t.size() && t[k + 1].type == T::Op && t[k + 1].text == QLatin1String(".")) return ddl;
  std::vector<std::pair<int, QString>> inserts;
  inserts.emplace_back(t[k].pos, SqlName(db) + QLatin1Char('.'));
  if (table) {
    for (auto& ins : nocaseInserts(t)) inserts.push_back(ins);
  }
  return insertAll(ddl, inserts);
}

}  // namespace detail

}  // namespace engine

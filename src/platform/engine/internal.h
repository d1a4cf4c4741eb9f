#pragma once
// Pieces of the embedded server shared between its source files; nothing
// outside platform/engine includes this.

#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace engine::detail {

// The stored form "yyyy-MM-dd hh:mm:ss", checked and split without QRegularExpression:
// the read path calls this once per date-time cell.
bool ParseStored(const char* s, int len, QDateTime* out);
bool ParseStored(const QString& s, QDateTime* out);
bool LooksStored(const char* s, int len);

// ParseStored for the rows of one statement, the local date-times kept
// (datetime.cpp says when) and copied when they come again: the zone setting
// (TZ) they are made in is looked up once, not for each cell.
class StoredDateTimes {
 public:
  StoredDateTimes();
  bool parse(const char* s, int len, QDateTime* out);

 private:
  const char* zone_;
  bool keeping_ = true;
  int read_ = 0;   // date-times read so far
  int found_ = 0;  // of them, found kept
};

// Every date-time text the server accepts, in the order it tries them. `loose`
// adds the forms that only conversions take ("20140513", "May 13 2014 10:30AM",
// day-first styles when `dayFirst`).
bool ParseDateTime(const QString& text, QDateTime* out, bool loose, bool dayFirst = false);

// A date-time in one of the server's CONVERT styles; false for an unknown style.
bool FormatStyle(const QDateTime& dt, int style, QString* out);

// Registers the functions the translated dialect calls (rrs_*) on a connection.
void RegisterFunctions(sqlite3* db);

// The SQL text of a name for SQLite: quoted when SQLite would read it as a keyword
// or it is not a plain identifier.
QString SqlName(const QString& name);

// A CREATE TABLE / CREATE INDEX statement of the registry (SQLite syntax, no
// database prefix) rewritten for database `db`: the table's (and index's)
// stored names, and the server's text collation for every text column that
// names none (and in place of NOCASE), as the suite's server compares text
// ignoring case and trailing blanks.
QString SchemaDdl(const QString& db, const QString& ddl);

// The database's name as DatabaseNames() spells it; "" when it is none of them.
QString CanonicalDatabase(const QString& name);

// What CAST/CONVERT turn a value into (rrs_tonumber, rrs_daynumber), and
// what a number column holds (rrs_num).
using engine::NumberKind;

// The number a column declared `declared` holds (kind None for a column that
// holds none); and with it what kind of value the column is, the one reading
// of a declaration that the translation, the checks and the record sets share.
NumberType NumberTypeOf(QByteArrayView declared);
ColumnInfo ColumnInfoOf(QByteArrayView declared);
// How many digits after the point a number of `type` keeps: money 4, a
// numeric its scale, the integer kinds and a bit none (a float: as many as
// it has).
int ScaleOf(const NumberType& type);
// The declaration of a column holding `type` ("MONEY", "NUMERIC(12, 2)").
QString DeclarationOf(const NumberType& type);

// A number as the server's conversions give it: a whole one or a float.
struct Number {
  bool whole = true;
  qint64 i = 0;
  double d = 0;
  double real() const { return whole ? double(i) : d; }
};

// What the program binds most, an int, a bigint or a double, read from
// `v` where it lies, its type read from the value itself (typeId() is a
// call of its own); false for a value of any other type. A null one holds
// its type's zero.
inline bool PlainNumber(const QVariant& v, Number* n) {
  switch (v.data_ptr().type().id()) {
    case QMetaType::Int:
      *n = Number{true, *static_cast<const int*>(v.constData()), 0};
      return true;
    case QMetaType::LongLong:
      *n = Number{true, *static_cast<const qlonglong*>(v.constData()), 0};
      return true;
    case QMetaType::Double:
      *n = Number{false, 0, *static_cast<const double*>(v.constData())};
      return true;
    default:
      return false;
  }
}

// Text converted to a number of `kind` as the server converts it (CAST and
// CONVERT, a text in arithmetic with a number of that kind): blanks around
// it are no matter; a blank text is 0, but no numeric; whole numbers only
// for the integer kinds; digits only for money and numerics (no exponent:
// '1e3' is the conversion error naming the kind; at most a numeric's 38
// digits), and thousands separators and a currency sign for money. Kind
// None takes any number (a text in arithmetic with a value whose kind shows
// only when the statement runs). False, with the server's message, for a
// text that is no number of the kind (or too large for an integer kind).
bool TextToNumber(QStringView text, NumberKind kind, Number* out, QString* error);
// `n` as a column of `type` holds it, converted as the server converts a
// number into the column's kind: the integer kinds drop the fraction (12.5
// is 12, -0.5 is 0), money and numerics round half away from zero to their
// scale (4 for money), a bit is 1 for any number but 0, a float stays as it
// is. The range is decided after the conversion, exactly (on the number's
// digits, never on a double that rounds them): past it, or a double that is
// no finite number, is false with the server's overflow. The result is a
// whole number where it is one, otherwise the nearest double; where the
// nearest double lies past the range (money's edge: 922,337,203,685,477.5807
// is no double, and the nearest is past it), the next one toward zero.
bool NumberWritten(const NumberType& type, Number* n, QString* error);
// NumberWritten, every case.
bool NumberWrittenExactly(const NumberType& type, Number* n, QString* error);
// A number written in digits ("-12.345", a statement's numeric literal) into
// a column of `type`: NumberWritten on the digits as they stand, exact
// however many there are (more than a numeric's 38: a float).
bool DigitsWritten(QStringView digits, const NumberType& type, Number* out, QString* error);
// A text written into a column of `type`: converted as TextToNumber does
// (money and numerics exactly, on their digits), then as NumberWritten.
bool TextWritten(QStringView text, const NumberType& type, Number* out, QString* error);
// A value written into a number column of `type` (bound to a '?' that
// stands for it): Null as it is; a number or a text converted as
// NumberWritten and TextWritten do, into *converted where it changes (left
// as it is otherwise); false, with the server's message, for what the
// column cannot hold (a text that is no number, a number past the range, a
// blob, a date-time).
bool CheckWritten(const NumberType& type, const QVariant& value, QVariant* converted, QString* error);
// CheckWritten of a number (a bound int, bigint or double, as read from
// its value): *n becomes the number the column takes in its place where
// the conversion changes it, and stays as it came otherwise (a whole
// number changes only into a bit).
bool CheckWrittenNumber(const NumberType& type, Number* n, QString* error);
// The one number rrs_num takes for a type, and back.
int NumberCode(const NumberType& type);
NumberType NumberTypeOfCode(int code);
// What kind of error the server's message tells (arithmetic, conversion),
// General for any other.
ado::ErrorKind ErrorKindOf(const QString& message);

// The operators rrs_calc applies from left to right, one level of the
// server's at a time, as the translation chose them: + and - of numbers;
// + and - whose sides' types show only when the statement runs (a text
// holding a date-time counts days, other texts join or convert); days added
// to or taken from a date-time; texts joined; bits; and, last, the check of
// what the chain writes into a number column.
enum class CalcOp {
  Add = 1,
  AddAny,
  Subtract,
  SubtractAny,
  Multiply,
  Divide,
  Modulo,
  AddDays,
  SubtractDays,
  Join,
  BitAnd,
  BitOr,
  // The result so far, written into a number column of the type its value
  // stands for (NumberCode): converted and checked as rrs_num does it.
  Written
};
// What the translation adds to an operator's number (kCalcOpMask): the
// operator of two ints, whose result is an int on the server (one past the
// range is an overflow there, where SQLite's integers go on); and the kind
// a text is converted to when it meets a number (its NumberKind times
// kCalcTextKind; none: the other value's kind when the statement runs).
constexpr int kCalcOpMask = 15;
constexpr int kCalcIntResult = 16;
constexpr int kCalcTextKind = 32;

// What a number written in a statement is on the server ("12" an int,
// "12.50" a NUMERIC(4, 2), "1e5" a float).
NumberType LiteralType(QStringView text);

// A '...' literal's text, its first character at *at (after the opening
// quote), a doubled quote read as one; *at then stands after the closing
// quote. False when the text ends before it closes. An empty literal reads
// as a null text.
bool ReadQuotedText(const QString& s, qsizetype* at, QString* value);

// A statement's literal taken out of its text: where its token stands.
struct LiteralSpan {
  int pos = 0;
  int end = 0;
};
// A statement's translation with its literals taken out: each written as
// the marker ?(markers + 1 + k), where k is its place among them.
struct Translated {
  Translation tr;
  std::vector<bool> valueUsed;  // per literal: its value decided the translation (it is in the text)
  int markers = 0;              // the highest marker the template holds
};
// Translates `statement` as Translate does into *exact (throwing as Translate
// throws), and again with the string and number literals at `literals`
// taken out, into *templ. The translation reads each literal's value as it
// stands, so it decides as it does for the text; where it used a value
// otherwise than writing it in its place (a date text turned into the
// stored form, a number checked into a column, a length, a style, a TOP,
// an ordinal), that value is written into the template and marked. False
// when the text has no template: no SQL statement, a literal that is no
// token of its own, a text whose `markers` '?' markers the lexer counts
// otherwise, or a template that, the literals written back in, reads
// otherwise than the text's own translation.
bool TranslateTemplate(const QString& statement, const TranslateContext& context, const QVector<LiteralSpan>& literals,
                       int markers, Translation* exact, Translated* templ);

// The table a CREATE TABLE statement of the registry makes ("" for any other statement).
QString SchemaTableName(const QString& ddl);

// How the databases are stored in a data folder, written into its station
// marker: a folder stored otherwise is another version's.
constexpr int kStorageFormat = 2;  // one file holding the nine databases

// A lock beside the data file: every program that has the folder open holds
// it shared; a rebuild holds it alone, so no folder is rebuilt under a
// program that uses it.
class FolderLock {
 public:
  // Waits up to `waitMs` for it; null when it was not to be had in that time.
  // `make` false leaves a folder without the lock's file as it is: no program
  // has it open, and the lock returned holds nothing.
  static std::unique_ptr<FolderLock> take(const QString& folder, bool exclusive, int waitMs, bool make = true);
  ~FolderLock();
  // False for a lock that holds nothing: a folder without the lock's file
  // (`make` false), or one where no lock can be taken.
  bool holds() const { return fd_ >= 0; }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// Registers the server's text collation on a connection.
void RegisterCollation(sqlite3* db);
// Compares two texts as the server does: ignoring case and trailing blanks.
int CompareText(const char* a, int na, const char* b, int nb);

// Defined here, as every value bound or written into a number column is
// checked so: a statement run again and again with other values would pay
// a call for each (and the compiler, left to itself, makes them calls).

[[gnu::always_inline]] inline bool NumberWritten(const NumberType& type, Number* n, QString* error) {
  // What nearly every value written is, decided at once: a whole number
  // within an int's or money's range, a finite float, money of whole
  // ten-thousandths (cents) below 2^52 of them.
  if (n->whole) {
    const qint64 i = n->i;
    switch (type.kind) {
      case NumberKind::None:
      case NumberKind::Float:
      case NumberKind::BigInt:
        return true;
      case NumberKind::Int:
        if (i >= INT_MIN && i <= INT_MAX) return true;
        break;
      case NumberKind::Money:
        if (i >= -922337203685477LL && i <= 922337203685477LL) return true;
        break;
      default:
        break;
    }
  } else if (type.kind == NumberKind::Float || type.kind == NumberKind::None) {
    if (std::isfinite(n->d)) return true;
  } else if (type.kind == NumberKind::Money) {
    const double units = n->d * 1e4;
    if (std::fabs(units) < 0x1p52 && units == double(qint64(units))) {
      n->d = units / 1e4;
      return true;
    }
  }
  return NumberWrittenExactly(type, n, error);
}

[[gnu::always_inline]] inline bool CheckWrittenNumber(const NumberType& type, Number* n, QString* error) {
  if (type.kind == NumberKind::None) return true;
  // A whole number changes only into a bit (to 0 or 1).
  if (n->whole && type.kind != NumberKind::Bit) {
    Number checked = *n;
    return NumberWritten(type, &checked, error);
  }
  const Number given = *n;
  if (!NumberWritten(type, n, error)) return false;
  // The same number (0 for -0 too) is the one given.
  if (n->whole == given.whole && (n->whole ? n->i == given.i : n->d == given.d)) *n = given;
  return true;
}

}  // namespace engine::detail

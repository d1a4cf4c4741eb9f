#pragma once
// Pieces of the embedded server shared between its source files; nothing
// outside platform/engine includes this.

#include <sqlite3.h>

#include <QDateTime>
#include <QString>
#include <memory>

#include "platform/engine/engine.h"

namespace engine::detail {

// The stored form "yyyy-MM-dd hh:mm:ss", checked and split without QRegularExpression:
// the read path calls this once per date-time cell.
bool ParseStored(const char* s, int len, QDateTime* out);
bool ParseStored(const QString& s, QDateTime* out);
bool LooksStored(const char* s, int len);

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
// A CREATE TABLE of the dialect (sent through Execute) with the same collation rule.
QString WithTextCollation(const QString& createTable);

// The database's name as DatabaseNames() spells it; "" when it is none of them.
QString CanonicalDatabase(const QString& name);

// What CAST/CONVERT turn a value into (rrs_tonumber, rrs_daynumber).
enum class NumberKind { Int = 1, BigInt, SmallInt, TinyInt, Float, Money, Decimal, Bit };

// The operators rrs_calc applies from left to right, one level of the
// server's at a time, as the translation chose them: + and - of numbers;
// + and - whose sides' types show only when the statement runs (a text
// holding a date-time counts days, other texts join or convert); days added
// to or taken from a date-time; texts joined; bits.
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
  BitOr
};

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

}  // namespace engine::detail

#pragma once
// The embedded stand-in of the hospital's database server: the suite's nine
// databases in one SQLite file of a data folder (see "The data file"), the
// server's SQL dialect as far as the program uses it, and procedures written in
// C++ (registered by server/).

#include "platform/ado/ado.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <source_location>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The databases of the suite; their tables are stored as "<NAME>.<table>".
const QStringList& DatabaseNames();

// The server clock behind GETDATE(). Real time unless a test fixes or shifts it.
class Clock {
 public:
  static QDateTime now();
  static void set(const QDateTime& fixed);  // frozen at this instant
  static void advance(qint64 seconds);      // moves a frozen clock (or shifts the real one)
  static void reset();                      // back to real time
};

// What a column is declared as, as far as the translation cares.
enum class ColumnType { Unknown, Text, DateTime, Integer, Real, Bit };

// The kinds of number the server holds (what CAST/CONVERT turn a value
// into, and what a number column is declared as); None for no number.
enum class NumberKind : quint8 { None = 0, Int, BigInt, SmallInt, TinyInt, Float, Money, Decimal, Bit, SmallMoney };

// A number column's kind, with the precision and scale of a numeric/decimal
// one (18, 0 when the declaration gives none, as on the server).
struct NumberType {
  NumberKind kind = NumberKind::None;
  int precision = 0;
  int scale = 0;
  bool operator==(const NumberType&) const = default;
};

// What the translation knows of a column: its type, and the number it holds
// when it is a number column (declared INT, INTEGER, BIGINT, SMALLINT,
// TINYINT, BIT, MONEY, SMALLMONEY, NUMERIC/DECIMAL(p, s), FLOAT, REAL or
// DOUBLE).
struct ColumnInfo {
  ColumnType type = ColumnType::Unknown;
  NumberType number;
};

// Whether a number column of `type` takes `value`, converted as the server
// converts a value written into it: a number to the kind's scale and range,
// a text as it names a number of the kind (blanks around it allowed; a float
// takes an exponent, money and numerics do not, money takes thousands
// separators and a currency sign; a blank text is 0 for the kinds that read
// it so). *number is then the number the column holds (the nearest double).
// False, with the server's message in *error, for what the column refuses:
// "1/2" or "1.." in a float column, "1E+20" or 10^15 in a money one. Null is
// taken as it is (*number 0). This is the one conversion of a value into a
// number column, for the program's checks as for the procedures
// (ProcContext::number); kind None reads as a float.
bool ColumnTakes(const NumberType& type, const QVariant& value, double* number = nullptr, QString* error = nullptr);

class Session;
struct Translation;
namespace detail {
class FolderLock;
struct TableColumns;
}

// What a procedure gets: its values and a way to run SQL on the same session
// (inside the caller's transaction, if one is open).
struct ProcContext {
  Session& session;
  QVariantList args;                             // values as passed (text, numbers, Null)
  std::vector<ado::Parameter>* params = nullptr; // set for typed calls; outputs are written here
  ado::ExecResult result;                        // record sets the procedure returns

  QString text(int i) const;      // argument i as text; empty when missing or Null
  QVariant value(int i) const;    // argument i; Null when missing
  // Argument i as a parameter of `type` takes it: converted and checked as a
  // value written into a number column of that type (CheckWritten), since
  // the server converts a procedure's value to its parameter's type before
  // the procedure runs. A number as passed is converted to the kind (money
  // rounded to four places, a numeric to its scale, an integer kind without
  // the fraction); a text is the number it names as the server converts it
  // to the kind: blanks around it allowed, money takes thousands separators
  // and a currency sign, money and numerics take no exponent ('1e3' is the
  // conversion error naming the kind, where a float takes it). A text that
  // a column of the kind refuses is refused in the column's words
  // (ado::ErrorKind::Conversion), a number past the kind's range is the
  // server's overflow (Arithmetic), and a number that is no finite number
  // is the conversion error: stored, it would spoil every sum and balance it
  // enters. Missing, Null or a blank text gives 0 and *ok false (a blank is
  // no numeric: its conversion error); a number given, *ok true. The number
  // comes as the nearest double (exact but for a bigint past 2^53 and a
  // numeric of more than 15 digits). A procedure reads every number argument
  // so, stating its kind (the kind of the column it goes to); kind None
  // reads as a float.
  double number(int i, const NumberType& type, bool* ok = nullptr) const;
  // A money argument (an amount, a price, a rate).
  double money(int i, bool* ok = nullptr) const { return number(i, {NumberKind::Money}, ok); }
  // A float argument (a quantity or a reading the station keeps as REAL).
  double real(int i, bool* ok = nullptr) const { return number(i, {NumberKind::Float}, ok); }
  // An integer argument (a mode, a kind, a category, a set, the number of a
  // row): as an int parameter takes it (number() of kind Int), so a text is
  // the number it names as an int column takes it (' 1' and '+1' are 1, a
  // blank is 0) and one an int column refuses ('1.0', '1e0', '1abc', '0x1')
  // is refused in its words, one past an int's range as its overflow; never
  // a choice picked by junk. Missing or Null gives 0 and *ok false.
  int integer(int i, bool* ok = nullptr) const;
  // A flag argument: as a bit parameter takes it (number() of kind Bit):
  // any number but 0 and 'true' are true, 0, 'false', a blank, missing and
  // Null false; a text a bit column refuses is refused in its words.
  bool flag(int i) const { return number(i, {NumberKind::Bit}) != 0; }
  // Runs SQL of the server's dialect with '?' markers bound to values.
  ado::ResultSetPtr query(const QString& sql, const QVariantList& values = {});
  qint64 exec(const QString& sql, const QVariantList& values = {});
  // Adds a record set to the procedure's result.
  void returnRows(const ado::ResultSetPtr& rows);
  void returnQuery(const QString& sql, const QVariantList& values = {});
  // Fails the call with the server's message.
  [[noreturn]] void raise(const QString& message) const;
};
using Procedure = std::function<void(ProcContext&)>;

// A table, view, index or procedure declared a second time; the message names
// the object and both places that declare it.
class DuplicateDeclaration : public ado::Error {
 public:
  DuplicateDeclaration(const QString& object, const QString& first, const QString& second);
  const QString& object() const { return object_; }
  const QString& first() const { return first_; }
  const QString& second() const { return second_; }

 private:
  QString object_, first_, second_;
};

// What server/ declares: schema, views, procedures and demo rows per database.
// Each object is declared once: a second declaration of a table, index or view
// of the same database (they share one namespace there), or of a procedure,
// throws DuplicateDeclaration naming both places. A place is the file and line
// of the call, or of the call that a helper was handed as `where`.
class Registry {
 public:
  using Where = std::source_location;
  static Registry& global();

  // A CREATE TABLE/INDEX statement in SQLite syntax, without a database
  // prefix; it is created in `db`.
  void addSchema(const QString& db, const QString& ddl, const Where& where = Where::current());
  // A view that may read across databases ("STATION..LaboratoryExams" over BUILD_FILE tables).
  void addView(const QString& db, const QString& name, const QString& selectSql, const Where& where = Where::current());
  void addProcedure(const QString& db, const QString& name, Procedure fn, const Where& where = Where::current());
  // Demo rows of the station, run once when a data folder is created. The
  // revision stands for what the rows are made of (the rows are code): the
  // digest includes it, so changing it rebuilds older data folders.
  void addDemo(std::function<void(ado::Connection&)> fn, const QString& revision = {});

  struct View {
    QString db, name, select;
  };
  const QVector<QPair<QString, QString>>& schema() const { return schema_; }
  const QVector<View>& views() const { return views_; }
  const std::vector<std::function<void(ado::Connection&)>>& demos() const { return demos_; }
  // Looks a procedure up by database (empty: the default database, then STATION) and name, ignoring case.
  const Procedure* findProcedure(const QString& db, const QString& name, const QString& defaultDb) const;
  // Where a table, index, view or procedure of `db` was declared ("src/server/station/schema.cpp:40"); empty when
  // it was not.
  QString origin(const QString& db, const QString& name) const;
  // A digest of every declaration: the schema statements, the views, the procedure names and the
  // demo revisions. Any change to one of them gives another number (0 to INT_MAX).
  int digest() const;
  // The version a data folder is made at; a data folder of another version is rebuilt.
  // server/ sets it to digest() once everything is declared.
  int version = 1;
  void clear();

 private:
  void claim(const QString& key, const QString& what, const Where& where);

  QVector<QPair<QString, QString>> schema_;
  QVector<View> views_;
  QHash<QString, Procedure> procedures_;  // key: "DB.name" in lower case
  QHash<QString, QString> origins_;       // "table:DB.name" or "procedure:DB.name" in lower case -> place
  std::vector<std::function<void(ado::Connection&)>> demos_;
  QStringList demoRevisions_;
};

// One SQLite connection with the nine databases attached under their names.
class Session {
 public:
  struct Options {
    QString dataFolder;               // empty: every database in memory (tests of the dialect)
    QString defaultDatabase = QStringLiteral("STATION");
    int busyTimeoutMs = 5000;
    const Registry* registry = nullptr;  // null: Registry::global()
    // Statements of one shape (a text with its string and number literals
    // taken out) share one translation and one prepared statement, the
    // literals bound to it; off, each text is translated and prepared anew.
    // Either way every answer and every error is the same.
    bool literalTemplates = true;
  };
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one statement text. Afterwards the connection's transaction is the
  // one begin() opened, or none: a statement that leaves another one open is
  // rolled back and refused, and one the server ended is reported.
  ado::ExecResult execute(const QString& sql, const QVariantList& params);
  ado::ExecResult callProcedure(const QString& name, std::vector<ado::Parameter>& params);
  void begin();
  void commit();  // a commit that fails rolls back before it reports
  void rollback();
  bool inTransaction() const;     // SQLite's own state
  bool transactionBegun() const;  // begin() called, and the transaction still open
  void setBusyTimeout(int ms);
  // ado::Connection::DataMark: this session's own number and the data file's
  // version, which SQLite moves at every commit to the file, of this session
  // or of any other connection (seen once a read begins: the mark reads the
  // file first). Empty inside a transaction.
  QByteArray dataMark();

  const Options& options() const { return options_; }
  const Registry& registry() const;
  sqlite3* handle() const { return db_; }

  // Upkeep of a data folder (EnsureDataFolder): the station marker written
  // last when the station was made (version -1: none), whether the file holds
  // any table, which tables of the registry it lacks, making the schema and
  // demo rows in one transaction (false when another program made them
  // meanwhile), and folding the WAL file back.
  struct Marker {
    int version = -1;
    int format = 0;
    bool demo = false;
  };
  Marker marker();
  int metaVersion() { return marker().version; }
  bool hasTables() const;
  QStringList missingTables() const;  // "DB..table"
  bool createStation();
  void checkpoint();

  // What the bound texts with literals found again by their text as their
  // template hold, for the tests of its bounds: counted afresh over the
  // statement cache, and as the cache counts them as it goes; the texts
  // found as a template that no longer stands or that does not name them;
  // and the most bytes they may hold.
  struct HeldAliases {
    qsizetype texts = 0;
    qsizetype bytes = 0;
    qsizetype keptTexts = 0;
    qsizetype keptBytes = 0;
    qsizetype strays = 0;
    qsizetype bytesKept = 0;
  };
  HeldAliases heldAliases() const;
  // What the statement cache's entries (templates, and texts translated as
  // they stand) and the shapes known for their literals' values hold, for
  // the tests of their bounds: counted afresh, and as the cache counts them
  // as it goes; the keys kept in more room than their characters take; and
  // the most bytes each may hold.
  struct HeldStatements {
    qsizetype entries = 0;
    qsizetype entryBytes = 0;
    qsizetype keptEntryBytes = 0;
    qsizetype entryBytesKept = 0;
    qsizetype shapes = 0;
    qsizetype shapeBytes = 0;
    qsizetype keptShapeBytes = 0;
    qsizetype shapeBytesKept = 0;
    qsizetype looseKeys = 0;
  };
  HeldStatements heldStatements() const;
  // How many schemas the process keeps the views made for (each login onto
  // another default database or other tables makes one), for the test of
  // their bound; and the bound.
  static qsizetype ViewsMadeKept();
  static constexpr qsizetype kViewsMadeKept = 8;

 private:
  friend struct ProcContext;
  struct Entry;
  struct Cache;
  ado::ExecResult executeOne(const QString& sql, const QVariantList& params);
  ado::ExecResult executeEntry(Entry& e, const QString& sql, const QVariantList& params);
  void checkTransaction(const QString& statement, bool ran);
  [[noreturn]] void afterFailure(const ado::Error& e);
  ado::ExecResult runTranslated(const QString& original, const QString& sql, const QVariantList& params);
  Entry& entry(const QString& statement);
  void forget(Entry& e);
  sqlite3_stmt* prepare(const QString& sql, const QString& original);
  ado::ExecResult run(sqlite3_stmt* st, const QString& original, const QVariantList& params, int* rowsHint = nullptr,
                      const QVector<NumberType>* boundInto = nullptr, bool watched = true);
  ado::ExecResult runEntry(Entry& e, const QString& sql, const QString& original, const QVariantList& params);
  Entry* templateEntry(const QString& statement, const QVariantList& params, QVariantList* bound);
  void keepWithinBounds(const Entry& last);
  void forgetTemplates();
  Entry& addEntry(const QString& key, Translation tr);
  ado::ExecResult invoke(const Procedure& fn, const QVariantList& args, std::vector<ado::Parameter>* params,
                         const QString& statement);
  [[noreturn]] void raiseSqlite(const QString& statement) const;
  [[noreturn]] void failedBinding(sqlite3_stmt* st, const QString& statement) const;
  void execRaw(const QString& sql);
  void refreshSchema(bool markGuarded);
  QSet<QString> keepUnchangedColumns(const QHash<QString, QByteArray>& before, int readAt);
  QString viewStatement(const Registry::View& v);
  void remakeViews(const QSet<QString>& stale);
  QString keptViewSql(const QString& name) const;
  QSet<QString> viewsTakenBack();
  void committed();
  int readSchemaCookie();
  bool schemaStands();
  void forgetSchemaState();
  void createViews();
  bool installDateTriggers(const QString& db, const QString& table);
  void dropNumberTriggers();
  QList<QPair<QString, QString>> triggersOf(const char* prefix) const;
  void afterSchemaChange();
  bool objectExists(const QString& db, const QString& name) const;
  int columnKind(const QString& column);
  using TableColumns = detail::TableColumns;
  const TableColumns& columnsOf(const QString& table);
  const TableColumns& findColumns(const QString& table);
  ColumnInfo columnInfo(const QString& table, const QString& column);

  Options options_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Cache> cache_;
  std::unique_ptr<detail::FolderLock> folderLock_;
  bool explicit_ = false;    // begin() opened the transaction that stands
  int ownTransactions_ = 0;  // a procedure called outside a transaction runs in one of its own
  quint64 serial_ = 0;       // this session's number among the program's sessions (dataMark)
};

// A seam for the tests of two workstations saving at once, which must show
// that one save began while the other's transaction was still open; a pause
// and a hope show nothing. When set, the hook runs on the calling thread each
// time a session is about to begin a transaction (Session::begin, that is
// BeginTrans), before it waits for the write lock: a test holds another
// connection's transaction open and releases it from the hook. Off (empty) by
// default and never set by the program, so it costs a check of an empty
// function per transaction. Set and clear it only while no other thread begins
// a transaction.
void SetBeginHook(std::function<void()> hook);

// ado's view of the embedded server.
class EmbeddedBackend : public ado::Backend {
 public:
  explicit EmbeddedBackend(const Session::Options& options);
  ado::ExecResult execute(const QString& sql, const QVariantList& params) override;
  ado::ExecResult callProcedure(const QString& name, std::vector<ado::Parameter>& params) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  void setTimeout(int seconds) override;
  int transactionState() const override;
  QString serverName() const override { return QStringLiteral("(embedded)"); }
  QString databaseName() const override;
  QString rowUpdateStatement(const QString& table, const QString& assignments,
                             const QString& condition) const override;
  QByteArray dataMark() override { return session_.dataMark(); }
  Session& session() { return session_; }

 private:
  Session session_;
};

// Opens a connection on a data folder (creating it when missing).
ado::ConnectionPtr OpenEmbedded(const QString& dataFolder, const QString& defaultDatabase = QStringLiteral("STATION"));

// --- The server's dialect -----------------------------------------------------
//
// What the translation does, in short (dialect.cpp has the details):
// - `DB..name`, `DB.dbo.name` name a table of database DB (the SQLite table
//   "DB.name", known to the rest of the statement as `name`); an unqualified
//   name is found in the default database first, then STATION, then the others.
//   A registered view is read under its own name, qualified or not.
// - `NAME 'a',2,NULL` (with or without EXEC, `?` allowed as a value) calls the
//   procedure registered under NAME; a lone name is a procedure when one is
//   registered, otherwise the table or view read whole.
// - `+` joins text when either side is text (a literal, CONVERT/CAST to a
//   character type, LTRIM, UPPER, SUBSTRING, ISNULL over text, ...), adds days
//   to a date-time when the other side is a number, adds numbers when both are;
//   otherwise the values decide when the statement runs. A text and a number
//   (written, or a number column) add, subtract, multiply ... as numbers, the
//   text converted to the number's kind as the server converts it: '7' + 1 is
//   8, '2.5' + 1 and '2014-05-13' + 1 are the server's conversion error to
//   int, '' + 1.5 its "Error converting data type varchar to numeric."; the
//   error names the kind (int, numeric, float, money). Where neither side's
//   kind shows in the statement, the number's value decides it (a whole
//   number an int, a fraction a float).
// - Two ints (int, smallint, tinyint, bit, and numbers written that fit an
//   int) make an int, as on the server: one past its range is an arithmetic
//   overflow (2147483647 + 1); a number written past an int is a numeric, and
//   a bigint stays a bigint.
// - A date text ("mm/dd/yyyy[ hh:mm:ss AM/PM]", "yyyy/mm/dd", "yyyy-mm-dd[ ...]")
//   compared with something (=, <>, <, >, <=, >=, BETWEEN, IN) is the stored form,
//   unless the other side is a column the schema never declares a date-time;
//   '?' values and CONVERTs with a date style in comparisons are normalised the
//   same way when the statement runs. Elsewhere texts stay as typed.
// - A column declared DATETIME/DATE keeps the stored form whatever text is
//   written to it (a trigger converts; a text that is no date-time is refused;
//   a blank text is 1900-01-01, as on the server); a table made again under
//   a name dropped or renamed away gets its triggers too.
// - TOP n becomes LIMIT n; UPDATE/DELETE TOP (n) write the first n rows in the
//   order they were written. A computed column without alias has no name.
// - Text compares as on the server, ignoring case and trailing blanks
//   (kTextCollation): text columns of the schema without a collation (or with
//   NOCASE) get it; a comparison, ORDER BY, GROUP BY or select item whose
//   values are no column (literals, '?' values, function results) names it.
// - ISNULL(x, y) has the type of x (an integer column gives 0 for ''); CONVERT
//   and CAST of a date-time to text without a style give "May 13 2014 10:30AM";
//   date-time +/- date-time or number, and a date-time cast to FLOAT or INT,
//   count in days from 1900-01-01; to numbers, text that is no number of the
//   type is a conversion error, and / or % by zero an arithmetic error. No
//   number is infinite or not a number: "1e999" written in a statement, a
//   text such as 'inf' or 'NaN' converted or added, and such a number bound
//   to a '?' are conversion errors. Arithmetic past the range (+, -, *, /, %,
//   SUM, AVG, TOTAL, POWER, EXP, SQUARE) and what is no number (SQRT(-1),
//   LOG(0)) are arithmetic errors, read or written.
// - A number column (ColumnInfo::number) holds only what its kind holds on
//   the server, whichever statement or procedure writes it, however the
//   value comes and whatever its source. A number is converted into the
//   column's kind as the server converts it: an integer kind drops the
//   fraction (12.5 is 12, -0.5 is 0), money rounds half away from zero to
//   four places and a numeric to its scale (123.456 is 123.46 in a
//   DECIMAL(5, 2)), a bit is 1 for any number but 0; then past the range
//   (money +-922,337,203,685,477.5807, smallmoney, bigint, int, smallint,
//   tinyint 0-255, a numeric's precision; a float finite) is the server's
//   arithmetic overflow. The range is decided exactly, on the number as it
//   comes (its digits, an integer, or a double's own value), never on a
//   double that rounds it: the edge is kept, one past it is the overflow. A
//   text is the number it names, converted as the server converts it to the
//   column's kind (' 1250.50 ' is 1250.5 in a money column; a blank is 0,
//   but no numeric; money and numerics take digits, no exponent: '1e3' is
//   the conversion error naming the kind, where a float takes it), or the
//   server's conversion error ('abc', '12abc', '1 2'); a blob or a
//   date-time is no number. Nothing of the statement is kept.
//   The translation checks what a statement writes where it writes it
//   (INSERT ... VALUES and SELECT, UPDATE ... SET, a column's DEFAULT, a
//   computed column): a value written in the statement as it translates, a
//   '?' value as it is bound (Translation::boundInto), a column of a kind no
//   wider and no finer (no more decimals) and arithmetic that checks its
//   kind's range as they stand, and anything else (converted and checked)
//   by rrs_num when the statement runs. A column is what the table the
//   statement reads it from declares: a column named with its table, of the
//   table known by that name where it is named; one named alone, of the
//   table that has it among those the SELECT (UPDATE, DELETE) reads, or an
//   outer one's. A column that may be one of a derived table, a WITH table
//   or a table the session knows no columns of is no table's, and a value
//   read from it is checked as it comes. The columns' types are read again
//   whenever the schema changes, whoever changes it: this connection (a
//   column added, a table made again under a name dropped or renamed
//   away), or another program while this one stands (a later build adds
//   its columns when it opens the station), as SQLite's schema cookie
//   tells; those of a table whose definition reads as it did are kept
//   (and of a view over no table read again), so one table changed costs
//   one table read. A registered view is made again with a table it reads
//   that was made again or altered (its translation stands on the kinds of
//   the columns: x + y adds two ints and joins two texts), and so is one a
//   rollback took back to what it was. A statement translated, prepared or
//   refused on the columns as they were is translated again on the columns
//   as they are, before it reads or writes anything (also one that SQLite,
//   finding a name its schema lacks, prepared on the schema it read
//   again); so every statement's checks stand on the schema as it is when
//   the statement runs, whichever build of the program made it. A statement
//   that another program's schema changes overtake again and again is
//   refused as busy (ado::ErrorKind::Busy), not run.
// - The station keeps a number as SQLite does, a 64-bit integer or a
//   double. A whole number is kept exactly (bigint's range, a numeric of up
//   to 18 digits with none after the point); any other money or numeric
//   value is the nearest double, exact to four places only up to about
//   900,719,925,474 and to a numeric's scale only up to 15 digits. A legal
//   value whose nearest double lies past the range is kept as the next
//   double toward zero (money's edge 922,337,203,685,477.5807 as
//   922,337,203,685,477.5, a NUMERIC(18, 2)'s 9,999,999,999,999,999.99 as
//   9,999,999,999,999,998), so that a column holds what its kind holds. A
//   number that reaches the check as a double (bound as one, handed to a
//   procedure as one, or read by SQLite before it is written: a number
//   written in digits in a derived or WITH table or a CASE) is that
//   double's own value, as a float is on the server: there money's edge,
//   and a numeric's of more than 15 digits, is the same double as the
//   number one past it, past the range, and both are the overflow.
//   Record sets read money and numerics as doubles.
// - CREATE TABLE and ALTER TABLE ... ADD are translated: a number column's
//   DEFAULT is checked as a value written into it; a computed column
//   ("Total AS (Qty * Price)", PERSISTED or not) computes with the checked
//   arithmetic and holds only what its kind holds (a row whose value would
//   hold more is not written; a column added to rows that stand fails as it
//   is read); text columns compare as the server compares text.
// - A statement is translated exactly or refused by name: more than one
//   statement in a text, variables, temporary tables (#t, CREATE TEMP),
//   transaction statements (BeginTrans does those), statements nested too
//   deeply, what the server's dialect has no words for (CREATE TABLE ... AS
//   SELECT, GENERATED ... STORED) and other statements the program does not
//   use (CREATE VIEW, REPLACE, ...) are refused with an error naming the
//   text. Besides SELECT, INSERT, UPDATE, DELETE and TRUNCATE TABLE, what
//   runs is CREATE/ALTER/DROP TABLE, CREATE/DROP INDEX, VACUUM, ANALYZE and
//   REINDEX.
// - PRAGMA, ATTACH, DETACH and VACUUM INTO change how the server keeps its
//   data (journal, synchronisation, locks, other files), and CREATE TRIGGER
//   and DROP TRIGGER what keeps the columns' values (the date-time
//   triggers): anywhere in a text, also behind EXPLAIN, they are refused
//   with ado::ErrorKind::NotPermitted naming them. The session sets what it
//   needs of SQLite itself. Plain VACUUM, which rebuilds the data file in
//   place, runs.
// - A chain of operators of one level ("a + b - c ...", "a * b / c % d",
//   "a + b | c", date-time + days, AND, OR) is translated in time in
//   proportion to its length, and written so that SQLite takes it however
//   long it is (tens of thousands of terms) and prepares it in time near
//   its length, computing what the server's reading from left to right
//   computes. A chain that switches between & and | at every term is the
//   exception: past about a thousand switches SQLite refuses it as too
//   deep.

// What a statement text turned out to be.
struct Translation {
  enum Kind { Sql, ProcedureCall, BareName } kind = Sql;
  QString sql;           // SQLite text (kind Sql; kind BareName: "SELECT * FROM <name>")
  QString database;      // procedure or bare name's database ("" when not given)
  QString name;          // procedure or bare name
  QVariantList args;     // procedure values, parsed as SQL literals
  QVector<int> argMarkers;  // per value: the 0-based '?' marker it stands for, -1 for a literal
  QString written;       // the procedure or bare name as the statement spells it
  // Per '?' marker (0-based, kind Sql): the number column the value bound to
  // it is written into, as a value of its own (kind None: none, or not
  // alone). The session converts and checks such a value when it binds it.
  QVector<NumberType> boundInto;
};
// What the translation needs to know of a session: its views, tables and columns.
struct TranslateContext {
  // The SQLite name (in the temp schema) of the view `db`.`name`; "" when it is no
  // view. `db` is "" for an unqualified name.
  std::function<QString(const QString& db, const QString& name)> view;
  // What the schema declares a column name (any table, lower case) to be: 0 unknown,
  // 1 never a date-time, 2 a date-time somewhere. A date text compared with a
  // column that is never a date-time stays text.
  std::function<int(const QString& column)> columnKind;
  // The database holding the table `name` given without one: the default
  // database first, then STATION, then the others; "" when none holds it.
  std::function<QString(const QString& name)> tableDatabase;
  // What `column` of the SQLite table or view `table` (StoredTableName, or
  // a view's name in the temp schema) is declared as.
  std::function<ColumnInfo(const QString& table, const QString& column)> column;
  // Whether that table or view has a column `column` at all (a column
  // declared with no type the translation knows has none it can tell).
  std::function<bool(const QString& table, const QString& column)> hasColumn;
  // The columns an INSERT without a column list fills, in order (a computed
  // column is none of them); empty when `table` is unknown.
  std::function<QStringList(const QString& table)> insertColumns;
  // Where a table made without a database goes ("" : STATION).
  QString defaultDatabase;
};
// Throws ado::Error (kind Syntax) naming the statement when it cannot be
// translated, NotPermitted for the statements above that it never runs.
// A lone name (no values, no EXEC) is kind BareName: a procedure when one is
// registered under it, otherwise a table or view read whole.
Translation Translate(const QString& statement);
Translation Translate(const QString& statement, const TranslateContext& context);

// Date-time texts of the server: "mm/dd/yyyy[ hh:mm:ss AM/PM]", "yyyy/mm/dd", ISO.
QDateTime ParseServerDateTime(const QString& text, bool* ok = nullptr);
// How date-times are stored: "yyyy-MM-dd hh:mm:ss".
QString StoreDateTime(const QDateTime& dt);

// --- The data file ---------------------------------------------------------------
//
// The nine databases live in one SQLite file of the data folder (DataFile), each
// table under the name "<DATABASE>.<table>" (StoredTableName), so that one commit
// covers every database it touched, for writers and readers alike. The file is in
// WAL mode: readers go on while one program writes, and a killed writer leaves
// its transaction whole or absent.

// The SQLite file holding the station's databases.
QString DataFile(const QString& folder);
// The SQLite name of table `table` of database `db` ("STATION.tbX").
QString StoredTableName(const QString& db, const QString& table);
// The collation the server compares text with: ignoring case and trailing blanks.
inline constexpr char kTextCollation[] = "SERVER_CI";
// What the stored schema and translated statements need of a connection (the
// collation and the rrs_* functions), for a connection opened on the data file
// without a Session (the benchmarks' raw reads).
void RegisterServerFunctions(sqlite3* db);

// --- Data folders --------------------------------------------------------------

struct DataFolderStatus {
  bool created = false;
  bool rebuilt = false;  // another version's demo station was replaced
  int version = 0;
  QString message;        // what a person should be told, if anything
};
// Makes sure `folder` holds the nine databases at the registry's schema
// version. A folder without a station gets the schema and demo rows, made in
// one transaction whose last row is the station marker (a start stopped
// halfway leaves nothing). A folder holding the demo station of another
// version (or of the earlier one-file-per-database layout) is rebuilt, and the
// message says so; never while another program has the folder open. Anything
// else that does not fit (another version's station that is no demo, a file
// that is not this program's, a station lacking tables, a folder that has been
// used but whose data file is gone or empty) is refused with an ado::Error of
// kind Connection naming what is wrong, and the folder is left byte for byte
// as found (the file is read as it lies, or, beside a killed program's log,
// on copies of the two). A new folder, absent or empty, gets the demo station;
// a program that finds another one making it waits for that one (up to a
// minute) and opens the station it made.
DataFolderStatus EnsureDataFolder(const QString& folder, const Registry* registry = nullptr);

}  // namespace engine

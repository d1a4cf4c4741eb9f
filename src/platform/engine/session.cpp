// One SQLite connection holding the suite's nine databases, the statement and
// translation cache, procedures and transactions.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/engine/internal.h"

namespace engine {

const QStringList& DatabaseNames() {
  static const QStringList names = {
      QStringLiteral("STATION"),    QStringLiteral("PATIENT_DATA"), QStringLiteral("BILLING"),
      QStringLiteral("INVENTORY"),  QStringLiteral("BUILD_FILE"),   QStringLiteral("LABORATORY"),
      QStringLiteral("RADIOLOGY"),  QStringLiteral("SCHEDULE"),     QStringLiteral("HEMODIALYSIS"),
  };
  return names;
}

namespace {

const QString kStation = QStringLiteral("STATION");
const int kCacheSize = 512;
// Shapes whose literals' values are known to decide their translations,
// or which have no template, held at most (then forgotten with every
// template); and bound texts with literals found again by their text as
// their template (Cache::Slot aliases), held at most (then all forgotten).
constexpr qsizetype kShapesKept = 4096;
// What those texts hold at most, in bytes (Cache::heldBy), beside their
// count. Such a text holds its literals' characters twice (in the text and
// as the values it binds), so texts with a long literal written in (a note
// typed in full) held 4,096 times that: 64 MB for notes of 4,000
// characters. The program's own texts hold far less: through the whole test
// suite, every window driven on the embedded server, a session held at most
// 29 of them in 35 KB, and through every benchmark 15 in 19 KB. 1 MB keeps
// some thirty times that, so they are never forgotten for their bytes, and
// holds a stream of ever-new long texts to it. One text may take a sixteenth
// of it (a 4,000-character note's text takes 16 KB); a longer one is not
// kept (Cache::keepAlias).
constexpr qsizetype kAliasBytesKept = qsizetype(1) << 20;
constexpr qsizetype kAliasBytesEach = kAliasBytesKept / 16;
// A slot of the index with its key, a place in its template's list and a
// list of literals, beside the characters and values they hold.
constexpr qsizetype kAliasOverhead = 160;
// What the statement cache's entries (templates, and texts translated as
// they stand) hold at most, in bytes (Cache::heldBy), beside their count;
// and what the shapes known to have their literals' values decide their
// translations, or to have no template (Cache::valuesKept), hold at most
// beside theirs. A shape's key was cut out of its text keeping the text's
// whole room, so ever-new shapes each with a note of 60,000 characters
// written in held 120 KB each: 4,096 of them 490 MB among the shapes, 512 of
// them 61 MB in the templates. Keys are now kept in the room their
// characters take (Cache::tight), and both are held to their bytes. The
// program's own statements hold far less: through the whole test suite,
// every window driven on the embedded server, and through every benchmark, a
// session held at most 512 entries (their count's bound) in 2.6 MB, the
// largest 259 KB (an INSERT whose prepared statement, with the triggers it
// runs, takes 198 KB), and 202 shapes in 39 KB, the largest 2.1 KB. The
// entries may hold 32 MB, some twelve times that and more than 512 of the
// program's common INSERTs of 52 KB; the shapes 1 MB, some twenty-five
// times theirs. One entry or shape may take a sixteenth of its bound: a
// larger entry is not kept past its run (Session::runEntry), a shape with a
// larger key is translated as it stands (Session::templateEntry); the
// benchmarks' chains of 200,000 terms, each run once, hold 31 MB.
constexpr qsizetype kEntryBytesKept = qsizetype(32) << 20;
constexpr qsizetype kEntryBytesEach = kEntryBytesKept / 16;
constexpr qsizetype kShapeBytesKept = qsizetype(1) << 20;
constexpr qsizetype kShapeBytesEach = kShapeBytesKept / 16;
// A shape's slot in Cache::valuesKept with its key, beside its characters.
constexpr qsizetype kShapeOverhead = 64;

QString canonicalDb(const QString& name) { return detail::CanonicalDatabase(name); }

QString viewName(const QString& db, const QString& name) {
  return QStringLiteral("rrs_view_") + db.toUpper() + QLatin1Char('_') + name;
}

QString withStatement(const QString& message, const QString& statement) {
  return QStringLiteral("%1 in the statement: %2").arg(message, statement.trimmed());
}

// How a column's values are read, decided once per statement from its declared type.
enum class Mode : quint8 { Int, Bool, Double, DateTime, Text, Dynamic };

void planOf(const char* decl, Mode* mode, ado::DataTypeEnum* type) {
  const auto plan = [&](Mode m, ado::DataTypeEnum t) {
    *mode = m;
    *type = t;
  };
  plan(Mode::Dynamic, ado::adVarChar);
  if (!decl) return;
  const ColumnInfo column = detail::ColumnInfoOf(decl);
  switch (column.number.kind) {
    case NumberKind::Bit: return plan(Mode::Bool, ado::adBoolean);
    case NumberKind::Int: return plan(Mode::Int, ado::adInteger);
    case NumberKind::BigInt: return plan(Mode::Int, ado::adBigInt);
    case NumberKind::SmallInt:
    case NumberKind::TinyInt: return plan(Mode::Int, ado::adSmallInt);
    case NumberKind::Money:
    case NumberKind::SmallMoney: return plan(Mode::Double, ado::adCurrency);
    case NumberKind::Decimal: return plan(Mode::Double, ado::adNumeric);
    case NumberKind::Float: return plan(Mode::Double, ado::adDouble);
    case NumberKind::None: break;
  }
  if (column.type == ColumnType::DateTime) plan(Mode::DateTime, ado::adDBTimeStamp);
  if (column.type == ColumnType::Text) plan(Mode::Text, ado::adVarChar);
}

struct DeclaredTypeHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// planOf by the declared type's text: the schema's few types come back in
// every statement's columns, and reading one anew costs more than the rest
// of the plan.
void planColumn(const char* decl, Mode* mode, ado::DataTypeEnum* type) {
  if (!decl) return planOf(decl, mode, type);
  thread_local std::unordered_map<std::string, std::pair<Mode, ado::DataTypeEnum>, DeclaredTypeHash, std::equal_to<>>
      plans;
  auto known = plans.find(std::string_view(decl));
  if (known == plans.end()) {
    if (plans.size() >= 1024) plans.clear();  // types made up by statements: kept in bounds
    std::pair<Mode, ado::DataTypeEnum> plan;
    planOf(decl, &plan.first, &plan.second);
    known = plans.emplace(decl, plan).first;
  }
  *mode = known->second.first;
  *type = known->second.second;
}

// A cell of a record set made in its place in the row: the place holds the
// empty value the row was made with, which owns nothing, so it is made over
// and not destroyed first.
template <class V>
inline void put(QVariant& cell, V&& v) {
  new (&cell) QVariant(std::forward<V>(v));
}

// A number cell, its type named here: Qt's QVariant(int) and QVariant(double)
// are calls into the library, one for each cell of a large set. The value
// is the one they make, bit for bit.
template <class T>
inline void putNumber(QVariant& cell, T v) {
  QVariant::Private& d = cell.data_ptr();
  d = QVariant::Private(QMetaType::fromType<T>());
  d.set(v);
}

// A whole number as a record set holds it: an int where it fits.
inline void putInt(QVariant& cell, qint64 v) {
  if (v >= INT_MIN && v <= INT_MAX)
    putNumber(cell, int(v));
  else
    putNumber(cell, qlonglong(v));
}

inline QString textCell(sqlite3_stmt* st, int c) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
  return QString::fromUtf8(p, sqlite3_column_bytes(st, c));
}

// A short text the same as the one above it in its column (a flag, a code, a
// department) shares that one's string: a list of thousands of rows then
// makes, and later frees, one string where it would make thousands.
inline bool sameShortText(const QVariant* above, const char* p, int n) {
  constexpr int kShort = 24;
  if (!above || n == 0 || n > kShort || above->typeId() != QMetaType::QString) return false;
  const QString& s = *static_cast<const QString*>(above->constData());
  if (s.size() != n) return false;
  const QChar* u = s.constData();
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b >= 0x80 || u[i].unicode() != b) return false;
  }
  return true;
}

// A text cell; `above` is the same column's cell in the row before, or null.
inline void putText(QVariant& cell, const char* p, int n, const QVariant* above) {
  if (sameShortText(above, p, n))
    put(cell, *above);
  else
    put(cell, QString::fromUtf8(p, n));
}

// Column c of the row `st` stands on, made in `cell` (a record set's cells
// are most of what reading a large one costs). `above` is the same column's
// cell in the row before, or null.
inline void readCell(sqlite3_stmt* st, int c, Mode mode, ado::DataTypeEnum* dynamicType, const QVariant* above,
                     detail::StoredDateTimes& dates, QVariant& cell) {
  const int t = sqlite3_column_type(st, c);
  if (t == SQLITE_NULL) return;  // the empty value the cell holds
  switch (mode) {
    case Mode::Int:
      if (t == SQLITE_INTEGER) return putInt(cell, sqlite3_column_int64(st, c));
      if (t == SQLITE_FLOAT) return putNumber(cell, sqlite3_column_double(st, c));
      return put(cell, textCell(st, c));
    case Mode::Bool:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return putNumber(cell, sqlite3_column_double(st, c) != 0);
      return put(cell, textCell(st, c));
    case Mode::Double:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return putNumber(cell, sqlite3_column_double(st, c));
      return put(cell, textCell(st, c));
    case Mode::DateTime: {
      if (t != SQLITE_TEXT) {
        if (t == SQLITE_INTEGER) return putInt(cell, sqlite3_column_int64(st, c));
        return putNumber(cell, sqlite3_column_double(st, c));
      }
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      const int n = sqlite3_column_bytes(st, c);
      QDateTime dt;
      if (dates.parse(p, n, &dt)) return put(cell, dt);
      const QString s = QString::fromUtf8(p, n);
      if (detail::ParseDateTime(s, &dt, true)) return put(cell, dt);
      return put(cell, s);
    }
    case Mode::Text: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      return putText(cell, p, sqlite3_column_bytes(st, c), above);
    }
    case Mode::Dynamic:
      switch (t) {
        case SQLITE_INTEGER:
          if (*dynamicType == ado::adVarChar) *dynamicType = ado::adInteger;
          return putInt(cell, sqlite3_column_int64(st, c));
        case SQLITE_FLOAT:
          if (*dynamicType == ado::adVarChar) *dynamicType = ado::adDouble;
          return putNumber(cell, sqlite3_column_double(st, c));
        case SQLITE_TEXT: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          const int n = sqlite3_column_bytes(st, c);
          QDateTime dt;
          if (n == 19 && dates.parse(p, n, &dt)) {
            if (*dynamicType == ado::adVarChar) *dynamicType = ado::adDBTimeStamp;
            return put(cell, dt);
          }
          return putText(cell, p, n, above);
        }
        default:
          return put(cell, QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
      }
  }
}

bool bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, index) == SQLITE_OK;
  switch (v.typeId()) {
    case QMetaType::Bool:
      return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return sqlite3_bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return sqlite3_bind_null(st, index) == SQLITE_OK;
      const QByteArray u = StoreDateTime(dt).toUtf8();
      return sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      if (!d.isValid()) return sqlite3_bind_null(st, index) == SQLITE_OK;
      const QByteArray u = StoreDateTime(QDateTime(d, QTime(0, 0))).toUtf8();
      return sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
      const QByteArray u = v.toString().toUtf8();
      return sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
  }
}

}  // namespace

namespace detail {

// What a session knows of the schema its translations stand on: the column
// kinds their number checks were written for were read as the file stood at
// SQLite's schema cookie `cookie`. Any program may change the schema (a later
// build adds its columns when it opens the station, a table is made again),
// and each statement then stands on the columns as they are:
// - one prepared before the change: SQLite finds the cookie changed as the
//   statement starts and compiles it again, which the authorizer stops;
// - one prepared after a column read of this connection saw the change (so
//   SQLite's schema is the new one, the translation's the old): prepare()
//   finds the cookie changed (Session::schemaStands);
// - one refused on the columns as they were: the refusal finds it changed.
// Each is translated again on the schema as it is (Session::executeOne).
struct SchemaState {
  sqlite3* db = nullptr;
  int cookie = -1;  // -1: to be read again
  // The cookie was found the same, and since then SQLite has read the schema
  // only for the program's statements (which the authorizer watches): a read
  // of the session's own (the columns of a table) clears it.
  bool checked = false;
  // The file's data version (SQLITE_FCNTL_DATA_VERSION) then: while it stays
  // the same, no transaction of this connection has seen the file change.
  unsigned checkedVersion = 0;
  bool ownChange = false;   // this connection changed the schema in the transaction that stands
  // The cookie read before the tables' definitions that Session::refreshSchema
  // read last: a table's columns read while the cookie was this one belong to
  // those definitions. -1 once a rollback took this connection's own changes
  // (the cookie may come again with another program's).
  int tablesCookie = -1;
  bool running = false;     // one of the program's statements is running (sqlite3_step)
  bool recompiled = false;  // and SQLite compiled it again: it was stopped
  // SQLite compiles a statement again for reasons of its own too (a value
  // bound to a LIKE pattern): the cookie was found the same, so it may.
  bool recompileAllowed = false;
  // A view was made again in the transaction that stands (its temp schema
  // is the transaction's too), and one that a rollback took back is to be
  // made again (Session::remakeViews).
  bool viewsMadeInTransaction = false;
  bool viewsRolledBack = false;

  // Whether SQLite's schema is no newer than the translations'.
  bool trusted() const { return checked && !ownChange; }
  // Whether the cookie surely stands, without reading it.
  bool unchanged() const {
    unsigned version = 0;
    sqlite3_file_control(db, nullptr, SQLITE_FCNTL_DATA_VERSION, &version);  // null: the main database
    return trusted() && version == checkedVersion;
  }
};

}  // namespace detail

namespace {

using detail::SchemaState;

// Thrown where a statement would stand on a schema that is no more:
// Session::executeOne reads the schema again and runs the text anew.
struct SchemaMoved {};

// The databases are the tables of one file: nothing is attached or detached.
// VACUUM attaches a database of no file ('') to rebuild the data file in, and
// takes it away itself; statement texts that attach anything are refused
// before they reach SQLite.
int authorizeAttach(int action, const char* file) {
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH)
    return action == SQLITE_ATTACH && file && !*file ? SQLITE_OK : SQLITE_DENY;
  return SQLITE_OK;
}

// SQLite compiles a statement when it is prepared, and again while it runs
// (`running`) when the schema changed since, or for reasons of its own (a
// value bound to a LIKE pattern): unless the schema surely stands, the
// statement is stopped before it reads or writes anything, and run again
// once the cookie is read (Session::executeOne). A pragma's table
// (pragma_table_info) compiles its own statement as it runs.
int authorizer(void* state, int action, const char* file, const char*, const char*, const char*) {
  auto* schema = static_cast<SchemaState*>(state);
  if (!schema->running || action == SQLITE_PRAGMA || schema->recompileAllowed) return authorizeAttach(action, file);
  if (schema->unchanged()) return authorizeAttach(action, file);
  schema->recompiled = true;
  return SQLITE_DENY;
}

// Once the session's state is gone (the file closing).
int authorizerAlone(void*, int action, const char* file, const char*, const char*, const char*) {
  return authorizeAttach(action, file);
}

// A transaction rolled back took the schema changes this connection made in
// it: the cookie read after them may come again with another program's
// change, so it is read again before it counts; and it took the views made
// again in it.
void rolledBack(void* state) {
  auto* schema = static_cast<SchemaState*>(state);
  if (std::exchange(schema->viewsMadeInTransaction, false)) {
    // The views stand as they did before it: read again before the next statement.
    schema->viewsRolledBack = true;
    schema->cookie = -1;
    schema->checked = false;
  }
  if (!schema->ownChange) return;
  schema->ownChange = false;
  schema->cookie = -1;
  schema->tablesCookie = -1;
  schema->checked = false;
}

// VACUUM and ANALYZE compile statements of their own as they run.
bool compilesAsItRuns(const QString& sql) {
  const char16_t first = sql.isEmpty() ? 0 : sql.front().unicode() | 0x20;  // in lower case
  return (first == u'v' && sql.startsWith(QLatin1String("VACUUM"), Qt::CaseInsensitive)) ||
         (first == u'a' && sql.startsWith(QLatin1String("ANALYZE"), Qt::CaseInsensitive));
}

// A translated statement that makes, drops or alters a table, index or view:
// the session reads the schema again after it.
bool changesSchema(const QString& sql) {
  return sql.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) ||
         sql.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive) ||
         sql.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
}

// A connection of ado over a session it does not own, for the demo rows:
// their transactions nest inside the one that creates the station.
class SessionRef : public ado::Backend {
 public:
  explicit SessionRef(Session& s) : s_(s) {}
  ado::ExecResult execute(const QString& sql, const QVariantList& params) override { return s_.execute(sql, params); }
  ado::ExecResult callProcedure(const QString& name, std::vector<ado::Parameter>& params) override {
    return s_.callProcedure(name, params);
  }
  void begin() override { run("SAVEPOINT rrs_nested"); }
  void commit() override { run("RELEASE rrs_nested"); }
  void rollback() override {
    run("ROLLBACK TO rrs_nested");
    run("RELEASE rrs_nested");
  }
  void setTimeout(int) override {}
  QString serverName() const override { return QStringLiteral("(embedded)"); }
  QString databaseName() const override { return s_.options().defaultDatabase; }

 private:
  void run(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(s_.handle(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
      const QString msg = QString::fromUtf8(err ? err : "error");
      sqlite3_free(err);
      throw ado::Error(ado::ErrorKind::General, msg, QString::fromLatin1(sql));
    }
  }
  Session& s_;
};

}  // namespace

// --- Registry ------------------------------------------------------------------

namespace {

// "src/server/station/schema.cpp:40" from a compiler's file name, whatever
// folder the build ran from.
QString placeOf(const std::source_location& where) {
  QString file = QString::fromUtf8(where.file_name());
  file.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The last of the project's top folders in the path (the checkout itself may lie below a "src").
  qsizetype from = -1;
  for (const QLatin1String top : {QLatin1String("/src/"), QLatin1String("/tests/"), QLatin1String("/bench/")})
    from = std::max(from, file.lastIndexOf(top));
  if (from >= 0) file = file.mid(from + 1);
  return QStringLiteral("%1:%2").arg(file).arg(where.line());
}

// The object a CREATE TABLE / INDEX statement makes; empty when it is none.
QString createdName(const QString& ddl) {
  static const QRegularExpression re(
      QStringLiteral(R"re(^\s*CREATE\s+(?:UNIQUE\s+)?(?:TABLE|INDEX)\s+(?:IF\s+NOT\s+EXISTS\s+)?)re"
                     R"re((?:\[([^\]]+)\]|"([^"]+)"|([A-Za-z_][A-Za-z0-9_$#@]*)))re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(ddl);
  if (!m.hasMatch()) return {};
  for (int i = 1; i <= 3; ++i) {
    if (!m.captured(i).isEmpty()) return m.captured(i);
  }
  return {};
}

}  // namespace

DuplicateDeclaration::DuplicateDeclaration(const QString& object, const QString& first, const QString& second)
    : ado::Error(ado::ErrorKind::General,
                 QStringLiteral("%1 is declared twice: at %2 and at %3.").arg(object, first, second)),
      object_(object),
      first_(first),
      second_(second) {}

Registry& Registry::global() {
  static Registry registry;
  return registry;
}

void Registry::claim(const QString& key, const QString& what, const Where& where) {
  const QString place = placeOf(where);
  const auto it = origins_.constFind(key.toLower());
  if (it != origins_.constEnd()) throw DuplicateDeclaration(what, it.value(), place);
  origins_.insert(key.toLower(), place);
}

void Registry::addSchema(const QString& db, const QString& ddl, const Where& where) {
  const QString name = createdName(ddl);
  if (name.isEmpty())
    throw ado::Error(ado::ErrorKind::Syntax,
                     QStringLiteral("The schema of %1 takes CREATE TABLE and CREATE INDEX statements only (%2).")
                         .arg(db, placeOf(where)),
                     ddl, db);
  const QString object = db.toUpper() + QStringLiteral("..") + name;
  claim(QStringLiteral("table:") + object, QStringLiteral("The table or index ") + object, where);
  schema_.append({db.toUpper(), ddl});
}

void Registry::addView(const QString& db, const QString& name, const QString& selectSql, const Where& where) {
  const QString object = db.toUpper() + QStringLiteral("..") + name;
  claim(QStringLiteral("table:") + object, QStringLiteral("The view ") + object, where);
  views_.append(View{db.toUpper(), name, selectSql});
}

void Registry::addProcedure(const QString& db, const QString& name, Procedure fn, const Where& where) {
  const QString object = db.toUpper() + QStringLiteral("..") + name;
  claim(QStringLiteral("procedure:") + object, QStringLiteral("The procedure ") + object, where);
  procedures_.insert((db + QLatin1Char('.') + name).toLower(), std::move(fn));
}

void Registry::addDemo(std::function<void(ado::Connection&)> fn, const QString& revision) {
  demos_.push_back(std::move(fn));
  demoRevisions_ << revision;
}

QString Registry::origin(const QString& db, const QString& name) const {
  const QString object = db.toUpper() + QStringLiteral("..") + name;
  const QString table = origins_.value((QStringLiteral("table:") + object).toLower());
  return table.isEmpty() ? origins_.value((QStringLiteral("procedure:") + object).toLower()) : table;
}

int Registry::digest() const {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  auto add = [&hash](QChar kind, const QStringList& parts) {
    hash.addData(QString(kind).toUtf8());
    for (const QString& p : parts) {
      hash.addData(QByteArrayView("\x1f", 1));
      hash.addData(p.toUtf8());
    }
    hash.addData(QByteArrayView("\x1e", 1));
  };
  // In the order declared: tables are made, and demo rows written, in that order.
  for (const auto& [db, ddl] : schema_) add(QLatin1Char('S'), {db, ddl});
  for (const View& v : views_) add(QLatin1Char('V'), {v.db, v.name, v.select});
  QStringList names = procedures_.keys();
  names.sort();
  for (const QString& n : names) add(QLatin1Char('P'), {n});
  for (const QString& r : demoRevisions_) add(QLatin1Char('D'), {r});
  const QByteArray bytes = hash.result();
  const quint32 first = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
                        (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
  return int(first & 0x7fffffffu);
}

const Procedure* Registry::findProcedure(const QString& db, const QString& name, const QString& defaultDb) const {
  auto find = [&](const QString& d) -> const Procedure* {
    const auto it = procedures_.constFind((d + QLatin1Char('.') + name).toLower());
    return it == procedures_.constEnd() ? nullptr : &it.value();
  };
  if (!db.isEmpty()) return find(db);
  if (const Procedure* p = find(defaultDb.isEmpty() ? kStation : defaultDb)) return p;
  return find(kStation);
}

void Registry::clear() {
  schema_.clear();
  views_.clear();
  procedures_.clear();
  origins_.clear();
  demos_.clear();
  demoRevisions_.clear();
  version = 1;
}

// --- ProcContext ---------------------------------------------------------------

QString ProcContext::text(int i) const {
  const QVariant v = args.value(i);
  return v.isNull() ? QString() : v.toString();
}

QVariant ProcContext::value(int i) const { return args.value(i); }

double ProcContext::number(int i, const NumberType& type, bool* ok) const {
  if (ok) *ok = false;
  const QVariant v = args.value(i);
  if (v.isNull() || !v.isValid()) return 0;
  const auto refuse = [this](ado::ErrorKind kind, const QString& message) {
    throw ado::Error(kind, message, {}, session.options().defaultDatabase);
  };
  // As a value bound to a statement: SQLite would keep the infinity.
  if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble()))
    refuse(ado::ErrorKind::Conversion,
           QStringLiteral("The number %1 is not finite, so it cannot be stored.").arg(v.toDouble()));
  double n = 0;
  QString error;
  if (!ColumnTakes(type, v, &n, &error)) refuse(detail::ErrorKindOf(error), error);
  if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return 0;
  if (ok) *ok = true;
  return n;
}

int ProcContext::integer(int i, bool* ok) const {
  const int n = int(number(i, {NumberKind::Int}));
  if (ok) *ok = !value(i).isNull();
  return n;
}

ado::ResultSetPtr ProcContext::query(const QString& sql, const QVariantList& values) {
  ado::ExecResult r = session.execute(sql, values);
  if (r.sets.empty()) return std::make_shared<ado::ResultSet>();
  return r.sets.front();
}

qint64 ProcContext::exec(const QString& sql, const QVariantList& values) {
  return session.execute(sql, values).rowsAffected;
}

void ProcContext::returnRows(const ado::ResultSetPtr& rows) {
  result.sets.push_back(rows ? rows : std::make_shared<ado::ResultSet>());
}

void ProcContext::returnQuery(const QString& sql, const QVariantList& values) { returnRows(query(sql, values)); }

void ProcContext::raise(const QString& message) const {
  throw ado::Error(ado::ErrorKind::Server, message, {}, session.options().defaultDatabase);
}

// --- Session -------------------------------------------------------------------

struct Session::Entry {
  QString text;
  Translation tr;
  sqlite3_stmt* stmt = nullptr;
  bool busy = false;
  bool watched = true;  // stopped when SQLite compiles it again as it runs
  bool ddl = false;     // it makes, drops or alters a table, index or view
  int lastRows = 0;
  // A template (its text the shape's key): the '?' markers of the texts it
  // stands for, and the highest marker it holds (the literals' follow theirs).
  int ownMarkers = -1;
  int markers = 0;
  // A template's: the texts with '?' markers of their own that are found
  // by their text as this template (Cache::Slot).
  QStringList aliases;
  // What it holds (Cache::heldBy), and of that its prepared statement.
  qsizetype bytes = 0;
  qsizetype stmtBytes = 0;
};

namespace detail {

// The columns of a table or view as SQLite declares them; made once, then
// only read (sessions of one process may share them).
struct TableColumns {
  QHash<QString, ColumnInfo> byName;  // column name, in lower case and as declared -> what it is declared as
  QStringList inserted;               // what an INSERT without a column list fills, in order
};

// A table's columns as a session holds them, with the schema cookie they
// belong to: the tables' definitions read at that cookie declare them
// (-1: not known to).
struct HeldColumns {
  std::shared_ptr<const TableColumns> columns;
  int readAt = -1;
};

}  // namespace detail

using detail::HeldColumns;

struct Session::Cache {
  using Place = std::list<Entry>::iterator;
  // What a text is found as: its entry; or, for a text with '?' markers and
  // literals (an alias), its shape's template with the literals' values it
  // binds after the text's own markers'. Such a text comes again as it
  // stands, and its literals need not be read again on every run.
  struct Slot {
    Place entry;
    QVariantList literals;
    bool alias = false;
  };
  std::list<Entry> lru;  // most recently used first
  QHash<QString, Slot> index;
  qsizetype aliases = 0;     // alias slots in `index`
  qsizetype aliasBytes = 0;  // what they hold (heldBy)
  qsizetype entryBytes = 0;  // what the entries hold (Entry::bytes)
  qsizetype shapeBytes = 0;  // what `valuesKept` holds (shapeHeld)
  // The text found last and what it was found as (find()).
  QString lastText;
  Slot lastSlot;
  // A shape's key -> its literals whose values its translation decides on
  // (bit k: literal k), which its templates' keys hold as written;
  // kNoTemplate for a shape that has none.
  QHash<QString, quint64> valuesKept;
  QHash<QString, QSet<QString>> tables;  // database -> its table names in lower case
  QHash<QString, QString> views;         // "db.name" in lower case -> name in the temp schema
  QSet<QString> baseTables;              // "db.table" in lower case
  // "db.table" in lower case -> the table's definition when its date-time
  // triggers were made (or found needless), and whether it has any
  QHash<QString, QPair<QByteArray, bool>> guarded;
  QHash<QString, QByteArray> tableSql;   // "db.table" in lower case -> its definition
  QHash<QString, QString> viewSql;       // a view's name in the temp schema, in lower case -> its CREATE, likewise
  QHash<QString, QString> viewMade;      // the same name -> its CREATE as run
  // The same name -> its CREATE as SQLite keeps it, of a view made again
  // (what a rollback may take back).
  QHash<QString, QString> viewKept;
  QHash<QString, int> columnKinds;       // column name in lower case -> TranslateContext::columnKind
  bool columnsKnown = false;
  QByteArray tablesDigest;               // of every table's name and definition, as refreshSchema read them
  // SQLite table or view name, in lower case and as statements spell it -> its columns
  QHash<QString, HeldColumns> columns;
  QString lastColumnsOf;                      // the table columnsOf found last
  const TableColumns* lastColumns = nullptr;  // and its columns
  TranslateContext context;
  detail::SchemaState schema;
  sqlite3_stmt* cookieStmt = nullptr;  // PRAGMA main.schema_version

  ~Cache() {
    for (Entry& e : lru) sqlite3_finalize(e.stmt);
    sqlite3_finalize(cookieStmt);
  }

  // What `text` is found as, or null. The text found last is known again
  // by the place of its characters: the copy kept here shares them, and
  // shared characters never change. A program that runs one text again and
  // again with other values (a bound INSERT of many rows) then looks it up
  // once, not by reading and hashing it every time. A text that owns no
  // characters (fromRawData) is looked up every time.
  const Slot* find(const QString& text) {
    if (text.constData() == lastText.constData() && text.size() == lastText.size() && !lastText.isNull())
      return &lastSlot;
    const auto found = index.constFind(text);
    if (found == index.constEnd()) return nullptr;
    if (!text.data_ptr().isMutable()) return &found.value();  // characters it does not own
    lastText = text;
    lastSlot = found.value();
    return &lastSlot;
  }
  void insert(const QString& text, Slot slot) {
    forgetLast();
    index.insert(text, std::move(slot));
  }
  void forgetLast() {
    lastText = QString();
    lastSlot = Slot{};
  }

  // Moves an entry to the front of the cache (the most recently used).
  void touch(Place it) {
    if (it != lru.begin()) lru.splice(lru.begin(), lru, it);
  }
  // What an alias holds, in bytes: its text (the key, whose characters the
  // template's list of aliases shares), its literals' values with their
  // characters, and the slot and places in lists around them. A text's
  // characters are counted as far as it has room for, not only as far as it
  // is written.
  static qsizetype heldBy(const QString& text, const QVariantList& literals) {
    const auto chars = [](const auto& s) { return qMax(s.size(), s.capacity()); };
    qsizetype n = kAliasOverhead + chars(text) * qsizetype(sizeof(QChar)) +
                  literals.size() * qsizetype(sizeof(QVariant));
    for (const QVariant& v : literals) {
      if (v.typeId() == QMetaType::QString)
        n += chars(*static_cast<const QString*>(v.constData())) * qsizetype(sizeof(QChar));
      else if (v.typeId() == QMetaType::QByteArray)
        n += chars(*static_cast<const QByteArray*>(v.constData()));
    }
    return n;
  }
  // Finds `text` as the template `it` with `literals` bound after its own
  // values, within what the aliases may hold. A text that would fill more
  // than its share of the bytes is not kept: it is read again each time it
  // comes, as every text is after the aliases are forgotten, and it never
  // forgets the others (the statements the program sends every minute)
  // all on its own.
  void keepAlias(const QString& text, Place it, QVariantList literals) {
    const qsizetype bytes = heldBy(text, literals);
    if (bytes > kAliasBytesEach) return;
    if (aliases >= kShapesKept || aliasBytes + bytes > kAliasBytesKept) dropAliases();
    insert(text, {it, std::move(literals), true});
    it->aliases.append(text);
    ++aliases;
    aliasBytes += bytes;
  }
  // Forgets the alias `text` found as (the slot `found`), which a text's own
  // entry takes the place of. Its template's list may still name it: the
  // template forgets only its own aliases (dropAliases).
  void overAlias(QHash<QString, Slot>::const_iterator found) {
    --aliases;
    aliasBytes -= heldBy(found.key(), found->literals);
    index.erase(found);
  }

  // A text's characters, counted as far as it has room for.
  template <class S>
  static qsizetype roomOf(const S& s) {
    return qMax(s.size(), s.capacity()) * qsizetype(sizeof(typename S::value_type));
  }
  // A key to be kept in no more room than its characters take: a shape's
  // key is cut out of its whole text, whose room it keeps, and a text made
  // up piece by piece has room to grow. Copied only when it has room to
  // spare.
  static QString tight(QString key) {
    if (key.capacity() > key.size()) key.squeeze();
    return key;
  }
  // What an entry holds, in bytes: its text (the key of its slot in the
  // index, which shares its characters), its translation's texts and
  // values, its prepared statement as SQLite counts it when it is made, and
  // the entry with its slot and places in lists.
  static qsizetype heldBy(const Entry& e) {
    static constexpr qsizetype kOverhead =
        qsizetype(sizeof(Entry) + sizeof(Slot) + sizeof(QString) + 4 * sizeof(void*)) + 32;
    const Translation& tr = e.tr;
    qsizetype n = kOverhead + roomOf(e.text) + roomOf(tr.sql) + roomOf(tr.database) + roomOf(tr.name) +
                  roomOf(tr.written) + tr.args.capacity() * qsizetype(sizeof(QVariant)) +
                  tr.argMarkers.capacity() * qsizetype(sizeof(int)) +
                  tr.boundInto.capacity() * qsizetype(sizeof(NumberType)) + e.stmtBytes;
    for (const QVariant& v : tr.args) {
      if (v.typeId() == QMetaType::QString)
        n += roomOf(*static_cast<const QString*>(v.constData()));
      else if (v.typeId() == QMetaType::QByteArray)
        n += roomOf(*static_cast<const QByteArray*>(v.constData()));
    }
    return n;
  }
  // Counts `more` bytes held by the entry `e`.
  void count(Entry& e, qsizetype more) {
    e.bytes += more;
    entryBytes += more;
  }
  // What a shape held in `valuesKept` holds, in bytes; and one whose key
  // has `chars` characters, once kept (tight).
  static qsizetype shapeHeld(const QString& key) { return kShapeOverhead + roomOf(key); }
  static qsizetype shapeHeld(qsizetype chars) { return kShapeOverhead + chars * qsizetype(sizeof(QChar)); }
  // Knows that the shape `key` has its literals `kept` written into its
  // templates' keys (or has no template).
  void keepValues(const QString& key, quint64 kept) {
    if (const auto found = valuesKept.find(key); found != valuesKept.end()) {
      *found = kept;
      return;
    }
    const QString held = tight(key);
    shapeBytes += shapeHeld(held);
    valuesKept.insert(held, kept);
  }
  void forgetShapes() {
    valuesKept.clear();
    shapeBytes = 0;
  }

  // Forgets an entry, its prepared statement and the texts found as it.
  void drop(Place it) {
    forgetLast();
    entryBytes -= it->bytes;
    sqlite3_finalize(it->stmt);
    if (const auto own = index.constFind(it->text); own != index.constEnd() && !own->alias && own->entry == it)
      index.erase(own);
    dropAliases(*it);
    lru.erase(it);
  }
  void dropAliases(Entry& e) {
    if (!e.aliases.isEmpty()) forgetLast();
    for (const QString& text : std::as_const(e.aliases)) {
      const auto found = index.constFind(text);
      if (found == index.constEnd() || !found->alias || &*found->entry != &e) continue;
      aliasBytes -= heldBy(found.key(), found->literals);
      index.erase(found);
      --aliases;
    }
    e.aliases.clear();
  }
  // Forgets every alias: what a text is found as may have changed.
  void dropAliases() {
    if (aliases == 0) return;
    for (Entry& e : lru) dropAliases(e);
    aliases = 0;
    aliasBytes = 0;
  }
};

Session::Session(const Options& options) : options_(options), cache_(std::make_unique<Cache>()) {
  static std::atomic<quint64> sessions{0};
  serial_ = ++sessions;
  const QString defaultDb = canonicalDb(options_.defaultDatabase);
  if (defaultDb.isEmpty())
    throw ado::Error(ado::ErrorKind::Connection,
                     QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(options_.defaultDatabase));
  options_.defaultDatabase = defaultDb;

  const bool memory = options_.dataFolder.isEmpty();
  QString path = QStringLiteral(":memory:");
  if (!memory) {
    if (!QDir().mkpath(options_.dataFolder))
      throw ado::Error(ado::ErrorKind::Connection,
                       QStringLiteral("The data folder %1 cannot be created.").arg(options_.dataFolder));
    // Held for as long as the session stands, so that no other program
    // rebuilds the folder under it.
    folderLock_ = detail::FolderLock::take(options_.dataFolder, false, options_.busyTimeoutMs);
    if (!folderLock_)
      throw ado::Error(ado::ErrorKind::Busy,
                       QStringLiteral("The data folder %1 is being rebuilt by another program. Try again in a moment.")
                           .arg(options_.dataFolder));
    path = DataFile(options_.dataFolder);
  }
  const QByteArray file = path.toUtf8();
  if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    folderLock_.reset();
    throw ado::Error(ado::ErrorKind::Connection,
                     memory ? QStringLiteral("The embedded server cannot start: %1").arg(msg)
                            : QStringLiteral("The data file %1 cannot be opened: %2").arg(path, msg));
  }
  try {
    sqlite3_extended_result_codes(db_, 1);
    // "double quoted" is always a name, as on the suite's server.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    detail::RegisterFunctions(db_);
    cache_->schema.db = db_;
    sqlite3_set_authorizer(db_, authorizer, &cache_->schema);
    sqlite3_rollback_hook(db_, rolledBack, &cache_->schema);
    // Temporary storage stays SQLite's own (memory, spilling to a file only
    // past the page cache): held in memory whatever its size, an ORDER BY's
    // rows would each be allocated apart instead of in the sorter's own
    // blocks, and a sorted list of thousands read slower.
    if (!memory) {
      // WAL lets readers go on while one program writes, each reading one
      // snapshot of every database; FULL makes a commit reach the disk before
      // the nurse is told it was saved.
      char* err = nullptr;
      if (sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr, &err) !=
          SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
        sqlite3_free(err);
        throw ado::Error(ado::ErrorKind::Connection,
                         QStringLiteral("The data file %1 cannot be opened: %2").arg(path, msg));
      }
    }

    Cache* cache = cache_.get();
    const QString defDb = defaultDb;
    QStringList order{defaultDb};
    if (defaultDb != kStation) order << kStation;
    for (const QString& db : DatabaseNames()) {
      if (!order.contains(db)) order << db;
    }
    cache_->context.view = [cache, defDb](const QString& db, const QString& name) -> QString {
      const QString lname = name.toLower();
      if (!db.isEmpty()) return cache->views.value(db.toLower() + QLatin1Char('.') + lname);
      const QString inDefault = cache->views.value(defDb.toLower() + QLatin1Char('.') + lname);
      if (!inDefault.isEmpty()) return inDefault;
      if (cache->tables.value(defDb).contains(lname)) return {};
      return cache->views.value(QStringLiteral("station.") + lname);
    };
    cache_->context.tableDatabase = [cache, order](const QString& name) -> QString {
      const QString lname = name.toLower();
      for (const QString& db : order) {
        if (cache->tables.value(db).contains(lname)) return db;
      }
      return {};
    };
    cache_->context.columnKind = [this](const QString& column) { return columnKind(column); };
    cache_->context.column = [this](const QString& table, const QString& column) { return columnInfo(table, column); };
    cache_->context.hasColumn = [this](const QString& table, const QString& column) {
      const auto& byName = columnsOf(table).byName;
      return byName.contains(column) || byName.contains(column.toLower());
    };
    cache_->context.insertColumns = [this](const QString& table) { return columnsOf(table).inserted; };
    cache_->context.defaultDatabase = defaultDb;
    refreshSchema(true);
    createViews();
    if (memory)
      createStation();
    else
      dropNumberTriggers();
  } catch (...) {
    forgetSchemaState();
    cache_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    folderLock_.reset();
    throw;
  }
}

Session::~Session() {
  if (db_) forgetSchemaState();
  cache_.reset();  // finalizes the statements first
  if (db_) sqlite3_close_v2(db_);
  folderLock_.reset();  // only once the file is closed
}

// The callbacks point into the cache: closing the file may still roll back.
void Session::forgetSchemaState() {
  sqlite3_set_authorizer(db_, authorizerAlone, nullptr);
  sqlite3_rollback_hook(db_, nullptr, nullptr);
}

int Session::readSchemaCookie() {
  Cache& c = *cache_;
  if (!c.cookieStmt && sqlite3_prepare_v3(db_, "PRAGMA main.schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                          &c.cookieStmt, nullptr) != SQLITE_OK)
    return -1;
  const int cookie = sqlite3_step(c.cookieStmt) == SQLITE_ROW ? sqlite3_column_int(c.cookieStmt, 0) : -1;
  sqlite3_reset(c.cookieStmt);
  return cookie;
}

QByteArray Session::dataMark() {
  if (!db_ || inTransaction()) return {};
  // A read of the file: SQLite takes in what other connections committed.
  if (readSchemaCookie() < 0) return {};
  unsigned version = 0;
  if (sqlite3_file_control(db_, nullptr, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return {};
  return QByteArray::number(serial_) + ':' + QByteArray::number(version);
}

bool Session::schemaStands() {
  SchemaState& s = cache_->schema;
  if (s.unchanged()) return true;
  if (readSchemaCookie() != s.cookie || s.cookie < 0) return false;
  // Outside a transaction its own changes are committed: the cookie stands for them.
  if (!inTransaction()) s.ownChange = false;
  s.checked = true;
  s.checkedVersion = 0;
  sqlite3_file_control(db_, nullptr, SQLITE_FCNTL_DATA_VERSION, &s.checkedVersion);
  return true;
}

const Registry& Session::registry() const { return options_.registry ? *options_.registry : Registry::global(); }

namespace {

std::function<void()>& beginHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetBeginHook(std::function<void()> hook) { beginHook() = std::move(hook); }

void Session::setBusyTimeout(int ms) { sqlite3_busy_timeout(db_, ms); }

bool Session::inTransaction() const { return !sqlite3_get_autocommit(db_); }

// SQLite refused a value bound: the statement is left as it was before it
// was bound. Out of the way of the statements that run.
[[gnu::cold, gnu::noinline]] void Session::failedBinding(sqlite3_stmt* st, const QString& statement) const {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  raiseSqlite(statement);
}

void Session::raiseSqlite(const QString& statement) const {
  const int ext = sqlite3_extended_errcode(db_);
  const int rc = ext & 0xff;
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    throw ado::Error(ado::ErrorKind::Busy,
                     withStatement(QStringLiteral("The database is busy: another connection is writing to the data "
                                                  "folder and did not finish in time. Try again in a moment"),
                                   statement),
                     statement, options_.defaultDatabase);
  ado::ErrorKind kind = detail::ErrorKindOf(msg);
  if (kind == ado::ErrorKind::General && rc == SQLITE_CONSTRAINT && ext != SQLITE_CONSTRAINT_TRIGGER)
    kind = ado::ErrorKind::Constraint;
  throw ado::Error(kind, withStatement(msg, statement), statement, options_.defaultDatabase);
}

void Session::execRaw(const QString& sql) {
  char* err = nullptr;
  const QByteArray u = sql.toUtf8();
  if (sqlite3_exec(db_, u.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    sqlite3_free(err);
    raiseSqlite(sql);
  }
}

void Session::begin() {
  if (inTransaction())
    throw ado::Error(ado::ErrorKind::General, QStringLiteral("A transaction is already open on this connection."),
                     QStringLiteral("BEGIN TRANSACTION"), options_.defaultDatabase);
  if (const std::function<void()>& hook = beginHook()) hook();
  // IMMEDIATE takes the write lock now (waiting up to the busy time-out), so a
  // transaction never fails halfway because another program wrote meanwhile.
  execRaw(QStringLiteral("BEGIN IMMEDIATE"));
  explicit_ = true;
}

void Session::commit() {
  explicit_ = false;
  try {
    execRaw(QStringLiteral("COMMIT"));
  } catch (...) {
    // A commit that fails (a deferred constraint, a full disk) leaves
    // nothing open behind the caller's back.
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  committed();
}

// The views a committed transaction made again stand: no rollback takes them back.
void Session::committed() {
  cache_->schema.viewsMadeInTransaction = false;
  cache_->viewKept.clear();
}

void Session::rollback() {
  explicit_ = false;
  // SQLite may already have rolled back on its own (disk full, interrupted).
  if (inTransaction()) execRaw(QStringLiteral("ROLLBACK"));
}

bool Session::transactionBegun() const { return explicit_; }

// Before a statement (`ran` false) and after it: the transaction SQLite
// holds must be the one the connection began, or none. Otherwise a statement
// would join a transaction nobody commits, or run on its own while its
// caller believes it inside one.
void Session::checkTransaction(const QString& statement, bool ran) {
  const bool open = inTransaction();
  if (open && !explicit_ && ownTransactions_ == 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw ado::Error(ado::ErrorKind::General,
                     withStatement(ran ? QStringLiteral("The statement left a transaction open that the connection "
                                                        "did not begin; it was rolled back")
                                       : QStringLiteral("A transaction that the connection did not begin was open; it "
                                                        "was rolled back and the statement was not run"),
                                   statement),
                     statement, options_.defaultDatabase);
  }
  if (!open && explicit_) {
    explicit_ = false;
    throw ado::Error(ado::ErrorKind::General,
                     withStatement(ran ? QStringLiteral("The server ended the transaction: it was rolled back and "
                                                        "nothing written in it was saved")
                                       : QStringLiteral("The server ended the transaction: it was rolled back, nothing "
                                                        "written in it was saved, and the statement was not run"),
                                   statement),
                     statement, options_.defaultDatabase);
  }
}

void Session::refreshSchema(bool markGuarded) {
  // Read before the tables: a change landing between shows as a cookie changed.
  SchemaState& schema = cache_->schema;
  const int columnsAt = std::exchange(schema.tablesCookie, -1);
  schema.cookie = readSchemaCookie();
  schema.checked = schema.cookie >= 0;
  sqlite3_file_control(db_, nullptr, SQLITE_FCNTL_DATA_VERSION, &schema.checkedVersion);
  cache_->lastColumns = nullptr;
  QHash<QString, QByteArray> before;
  before.swap(cache_->tableSql);
  // Translations read the schema (views, column types): made again from now on.
  for (auto it = cache_->lru.begin(); it != cache_->lru.end();) {
    if (it->busy) {
      ++it;
      continue;
    }
    cache_->drop(it++);
  }
  cache_->dropAliases();
  cache_->forgetShapes();
  cache_->tables.clear();
  cache_->baseTables.clear();
  for (const QString& db : DatabaseNames()) cache_->tables[db];
  cache_->tablesDigest.clear();
  QCryptographicHash digest(QCryptographicHash::Sha1);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' ORDER BY name", -1, &st,
                         nullptr) != SQLITE_OK) {
    cache_->columns.clear();
    cache_->columnsKnown = false;
    return;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int column = 0; column < 2; ++column) {
      digest.addData(QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, column)),
                                    sqlite3_column_bytes(st, column)));
      digest.addData(QByteArrayView("\0", 1));
    }
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const int dot = int(stored.indexOf(QLatin1Char('.')));
    if (dot <= 0) continue;
    const QString db = canonicalDb(stored.left(dot));
    if (db.isEmpty()) continue;
    const QString name = stored.mid(dot + 1).toLower();
    cache_->tables[db].insert(name);
    const QString key = db.toLower() + QLatin1Char('.') + name;
    cache_->baseTables.insert(key);
    const QByteArray sql(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    cache_->tableSql.insert(key, sql);
    // Tables found at opening got their triggers when they were made.
    if (markGuarded) cache_->guarded.insert(key, {sql, true});
  }
  sqlite3_finalize(st);
  cache_->tablesDigest = digest.result();
  schema.tablesCookie = schema.cookie;
  QSet<QString> staleViews = keepUnchangedColumns(before, columnsAt);
  if (std::exchange(schema.viewsRolledBack, false)) staleViews += viewsTakenBack();
  if (!inTransaction()) committed();  // what a transaction made again stands
  if (!staleViews.isEmpty()) remakeViews(staleViews);
}

// Reading a table's columns costs SQLite a statement of its own (about a
// hundred thousand instructions): another program's change to one table
// would otherwise have the next translation read the station's hundred and
// more again. The columns of a table whose definition reads as it did
// (`before`), read while the schema was the one those definitions were read
// at (cookie `readAt`), are its columns still, SQLite's schema being nothing
// but those texts; so are a view's, unless it reads a table or view read
// again (its definition names it). Everything else is read again when asked
// for: a table made, dropped, renamed or altered, a name that was no table.
// The views over such a table, by their names in lower case, are what it gives.
QSet<QString> Session::keepUnchangedColumns(const QHash<QString, QByteArray>& before, int readAt) {
  Cache& c = *cache_;
  QHash<QString, HeldColumns> held;
  held.swap(c.columns);
  const int now = c.schema.tablesCookie;
  // Tables made, dropped or changed, by their names in lower case; then the
  // views over them.
  QSet<QString> stale;
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    const auto found = c.tableSql.constFind(it.key());
    if (found == c.tableSql.cend() || found.value() != it.value()) stale.insert(it.key());
  }
  for (auto it = c.tableSql.cbegin(); it != c.tableSql.cend(); ++it) {
    if (!before.contains(it.key())) stale.insert(it.key());
  }
  const bool tablesChanged = !stale.isEmpty();
  for (bool grew = tablesChanged; grew;) {
    grew = false;
    for (auto v = c.viewSql.cbegin(); v != c.viewSql.cend(); ++v) {
      if (stale.contains(v.key())) continue;
      const QString& definition = v.value();
      if (std::any_of(stale.cbegin(), stale.cend(),
                      [&definition](const QString& name) { return definition.contains(name); })) {
        stale.insert(v.key());
        grew = true;
      }
    }
  }
  QSet<QString> staleViews;
  for (const QString& name : std::as_const(stale)) {
    if (c.viewSql.contains(name)) staleViews.insert(name);
  }
  if (readAt < 0 || now < 0) {
    c.columnsKnown = false;
    return staleViews;
  }
  bool dropped = false;
  for (auto it = held.cbegin(); it != held.cend(); ++it) {
    const QString key = it.key().toLower();
    const bool known = c.tableSql.contains(key) || c.viewSql.contains(key);
    if (known && it->readAt == readAt && !stale.contains(key))
      c.columns.insert(it.key(), {it->columns, now});
    else
      dropped = true;
  }
  // The kinds of the column names stand on every table's columns.
  if (tablesChanged || dropped) c.columnsKnown = false;
  return staleViews;
}

namespace {

// What making the views of a session found, shared by every session of the
// process that opens the same tables with the same views and default
// database: the translation of a view reads the column types of every table
// (one pragma each), which would cost every connection's opening as much as
// the rest of it together.
struct ViewsMade {
  QStringList statements;           // CREATE TEMP VIEW ..., in order
  QHash<QString, int> columnKinds;  // the session's column kinds once they were made
  bool columnsKnown = false;
  // The columns the session had read of its tables and views then, by name
  // in lower case: declared by the same definitions, they are every such
  // session's (each reading them would cost another pragma).
  QHash<QString, std::shared_ptr<const detail::TableColumns>> columns;
};

// What the sessions made lately, the latest first, by the digest of what
// they were made from. Each login onto a schema the process has not seen (a
// data folder of other tables, tables made again) makes one more; a process
// that runs for weeks keeps the few it goes back to, not every one it met.
class ViewsMadeLately {
 public:
  std::shared_ptr<const ViewsMade> find(const QByteArray& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (qsizetype i = 0; i < made_.size(); ++i) {
      if (made_[i].first != key) continue;
      if (i > 0) made_.move(i, 0);
      return made_.front().second;
    }
    return nullptr;
  }
  void keep(const QByteArray& key, std::shared_ptr<const ViewsMade> made) {
    const std::lock_guard<std::mutex> lock(mutex_);
    made_.removeIf([&key](const auto& held) { return held.first == key; });
    made_.prepend({key, std::move(made)});
    if (made_.size() > Session::kViewsMadeKept) made_.resize(Session::kViewsMadeKept);
  }
  qsizetype size() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return made_.size();
  }

 private:
  std::mutex mutex_;
  QList<std::pair<QByteArray, std::shared_ptr<const ViewsMade>>> made_;
};

ViewsMadeLately& viewsMade() {
  static ViewsMadeLately made;
  return made;
}

}  // namespace

QString Session::viewStatement(const Registry::View& v) {
  const Translation tr = Translate(v.select, cache_->context);
  if (tr.kind != Translation::Sql)
    throw ado::Error(ado::ErrorKind::Syntax, QStringLiteral("The view %1..%2 is no SELECT.").arg(v.db, v.name),
                     v.select);
  return QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS %2").arg(detail::SqlName(viewName(v.db, v.name)), tr.sql);
}

// A view's translation stands on the kinds of the columns it reads, as they
// were when it was made (x + y adds two ints and joins two texts): a view
// over a table made again or altered, by another program or this one, is
// made again with the table as its columns are read again, and so is a view
// over such a view (after it: the registry declares a view after those it
// reads). One whose translation comes out as it was stays. One whose table
// is gone stays too, and fails as a statement on the table fails.
void Session::remakeViews(const QSet<QString>& stale) {
  for (const Registry::View& v : registry().views()) {
    const QString name = viewName(v.db, v.name);
    const QString key = name.toLower();
    if (!stale.contains(key)) continue;
    QString made;
    try {
      made = viewStatement(v);
    } catch (const ado::Error&) {
      continue;
    }
    if (made == cache_->viewMade.value(key)) continue;
    execRaw(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(detail::SqlName(name)));
    execRaw(made);
    cache_->viewSql.insert(key, made.toLower());
    cache_->viewMade.insert(key, made);
    cache_->columns.removeIf([&key](const auto& held) { return held.key().toLower() == key; });
    cache_->lastColumns = nullptr;
    // Made in a transaction, the view is the transaction's: a rollback takes
    // it back to what it was (viewsTakenBack).
    if (inTransaction()) {
      cache_->schema.viewsMadeInTransaction = true;
      cache_->viewKept.insert(key, keptViewSql(key));
    }
  }
}

// The CREATE of the view `name` (any case) as SQLite keeps it; empty when there is none.
QString Session::keptViewSql(const QString& name) const {
  sqlite3_stmt* st = nullptr;
  QString sql;
  if (sqlite3_prepare_v2(db_, "SELECT sql FROM temp.sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE", -1,
                         &st, nullptr) == SQLITE_OK) {
    const QByteArray u = name.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW)
      sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return sql;
}

// The views made again in a transaction that was rolled back, by their names
// in lower case: each stands as it did before, so what the session holds of
// it is unknown until it is made again.
QSet<QString> Session::viewsTakenBack() {
  QSet<QString> taken;
  for (auto it = cache_->viewKept.begin(); it != cache_->viewKept.end();) {
    const QString now = keptViewSql(it.key());
    if (now == it.value()) {
      ++it;
      continue;
    }
    taken.insert(it.key());
    cache_->viewSql.insert(it.key(), now.toLower());
    cache_->viewMade.remove(it.key());
    it = cache_->viewKept.erase(it);
  }
  return taken;
}

void Session::createViews() {
  const Registry& reg = registry();
  for (const Registry::View& v : reg.views())
    cache_->views.insert(v.db.toLower() + QLatin1Char('.') + v.name.toLower(), viewName(v.db, v.name));
  QCryptographicHash digest(QCryptographicHash::Sha1);
  const auto add = [&digest](const QString& part) {
    digest.addData(part.toUtf8());
    digest.addData(QByteArrayView("\0", 1));
  };
  add(options_.defaultDatabase);
  for (const Registry::View& v : reg.views()) {
    add(v.db);
    add(v.name);
    add(v.select);
  }
  digest.addData(cache_->tablesDigest);
  const QByteArray key = digest.result();
  const std::shared_ptr<const ViewsMade> made = viewsMade().find(key);
  // What each view reads, for keepUnchangedColumns.
  const auto remember = [this, &reg](const QStringList& statements) {
    for (qsizetype i = 0; i < statements.size() && i < reg.views().size(); ++i) {
      const QString key = viewName(reg.views()[i].db, reg.views()[i].name).toLower();
      cache_->viewSql.insert(key, statements[i].toLower());
      cache_->viewMade.insert(key, statements[i]);
    }
  };
  if (made) {
    for (const QString& statement : made->statements) execRaw(statement);
    remember(made->statements);
    cache_->columnKinds = made->columnKinds;
    cache_->columnsKnown = made->columnsKnown;
    for (auto it = made->columns.cbegin(); it != made->columns.cend(); ++it)
      cache_->columns.insert(it.key(), {it.value(), cache_->schema.tablesCookie});
    return;
  }
  auto making = std::make_shared<ViewsMade>();
  for (const Registry::View& v : reg.views()) {
    making->statements << viewStatement(v);
    execRaw(making->statements.back());
  }
  remember(making->statements);
  making->columnKinds = cache_->columnKinds;
  making->columnsKnown = cache_->columnsKnown;
  for (auto it = cache_->columns.cbegin(); it != cache_->columns.cend(); ++it) {
    if (it->readAt == cache_->schema.tablesCookie && it->readAt >= 0)
      making->columns.insert(it.key().toLower(), it->columns);
  }
  viewsMade().keep(key, std::move(making));
}

// What the date-time triggers of a table stand for, made with the table: a
// date-time column keeps the stored form whatever text the program writes
// ("5/13/2014 10:30:00 AM" as typed on the workstation), and refuses a text
// that is no date-time, as the server does. True when the table has such a
// column. (What a number column holds is checked where a statement writes
// it: see the dialect.)
bool Session::installDateTriggers(const QString& db, const QString& table) {
  const QString stored = StoredTableName(db, table);
  const QByteArray storedUtf8 = stored.toUtf8();
  bool rowid = true;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                           -1, &st, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(st, 1, storedUtf8.constData(), int(storedUtf8.size()), SQLITE_TRANSIENT);
    QString ddl;
    if (sqlite3_step(st) == SQLITE_ROW) ddl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    rowid = !ddl.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
  }
  QStringList dated;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1, 'main')", -1, &st, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(st, 1, storedUtf8.constData(), int(storedUtf8.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QByteArray type = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toUpper();
      if (type.startsWith("DATE") || type.startsWith("SMALLDATETIME"))
        dated << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  if (!rowid) return false;
  const QString target = detail::SqlName(stored);
  for (const QString& col : dated) {
    const QString c = detail::SqlName(col);
    const QString check = QStringLiteral(
                              "WHEN typeof(NEW.%1) = 'text' AND rrs_dt_store(NEW.%1) IS NOT NEW.%1 BEGIN "
                              "SELECT RAISE(ABORT, 'Conversion failed when converting date and/or time from character "
                              "string.') WHERE rrs_dt_store(NEW.%1) IS NULL; "
                              "UPDATE %2 SET %1 = rrs_dt_store(NEW.%1) WHERE rowid = NEW.rowid; END")
                              .arg(c, target);
    const QString base = QStringLiteral("rrs_dt_") + stored + QLatin1Char('_') + col;
    execRaw(QStringLiteral("CREATE TRIGGER IF NOT EXISTS main.%1 AFTER INSERT ON %2 FOR EACH ROW %3")
                .arg(detail::SqlName(base + QStringLiteral("_ins")), target, check));
    execRaw(QStringLiteral("CREATE TRIGGER IF NOT EXISTS main.%1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW %4")
                .arg(detail::SqlName(base + QStringLiteral("_upd")), c, target, check));
  }
  return !dated.isEmpty();
}

// The triggers of the file whose names begin with `prefix`, with their tables.
QList<QPair<QString, QString>> Session::triggersOf(const char* prefix) const {
  QList<QPair<QString, QString>> triggers;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name, tbl_name FROM main.sqlite_master WHERE type = 'trigger'", -1, &st,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      if (name.startsWith(QLatin1String(prefix)))
        triggers.append({name, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
    }
  }
  sqlite3_finalize(st);
  return triggers;
}

// After a statement changed the schema, or a station was made: every table
// has its date-time triggers, also one made again under the name of a table
// dropped or renamed (whose triggers went, or went with it). A trigger that
// a renamed table took along is made again under its new name.
void Session::afterSchemaChange() {
  refreshSchema(false);
  if (inTransaction()) cache_->schema.ownChange = true;
  QSet<QString> triggered;  // stored table names in lower case
  for (const auto& [name, table] : triggersOf("rrs_dt_")) {
    if (name.startsWith(QStringLiteral("rrs_dt_") + table + QLatin1Char('_'), Qt::CaseInsensitive))
      triggered.insert(table.toLower());
    else
      execRaw(QStringLiteral("DROP TRIGGER main.%1").arg(detail::SqlName(name)));
  }
  for (const QString& key : std::as_const(cache_->baseTables)) {
    const QByteArray sql = cache_->tableSql.value(key);
    const auto guard = cache_->guarded.constFind(key);
    if (guard != cache_->guarded.constEnd() && guard->first == sql && (!guard->second || triggered.contains(key)))
      continue;
    const int dot = int(key.indexOf(QLatin1Char('.')));
    cache_->guarded.insert(key, {sql, installDateTriggers(canonicalDb(key.left(dot)), key.mid(dot + 1))});
  }
  // Triggers made or dropped changed the cookie the translations stand on.
  if (readSchemaCookie() != cache_->schema.cookie) refreshSchema(false);
}

// A station that an earlier build of the program opened holds the per-row
// triggers that checked its number columns then (rrs_num_*): they cost every
// write, and the statements check what they write now. They go once, in
// one transaction, when a session opens the file; a file the program may
// only read keeps them (and takes no write anyway).
void Session::dropNumberTriggers() {
  const QList<QPair<QString, QString>> triggers = triggersOf("rrs_num_");
  if (triggers.isEmpty() || sqlite3_db_readonly(db_, "main") == 1) return;
  execRaw(QStringLiteral("BEGIN IMMEDIATE"));
  try {
    for (const auto& trigger : triggers)
      execRaw(QStringLiteral("DROP TRIGGER IF EXISTS main.%1").arg(detail::SqlName(trigger.first)));
    execRaw(QStringLiteral("COMMIT"));
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  refreshSchema(false);  // at the cookie after them
}

int Session::columnKind(const QString& column) {
  Cache& c = *cache_;
  if (!c.columnsKnown) {
    c.columnKinds.clear();
    auto add = [&](const QString& table) {
      const QHash<QString, ColumnInfo>& cols = columnsOf(table).byName;
      for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        int& kind = c.columnKinds[it.key()];
        kind = qMax(kind, it.value().type == ColumnType::DateTime ? 2 : 1);
      }
    };
    for (auto it = c.tables.cbegin(); it != c.tables.cend(); ++it) {
      for (const QString& table : it.value()) add(StoredTableName(it.key(), table));
    }
    for (const QString& v : std::as_const(c.views)) add(v);
    c.columnsKnown = true;
  }
  return c.columnKinds.value(column, 0);
}

const Session::TableColumns& Session::columnsOf(const QString& table) {
  // Every translation asks for the columns it writes, one by one: the table
  // asked for last first, then as the statement spells it, without folding
  // its case.
  if (cache_->lastColumns && table == cache_->lastColumnsOf) return *cache_->lastColumns;
  const TableColumns& columns = findColumns(table);
  cache_->lastColumnsOf = table;
  cache_->lastColumns = &columns;
  return columns;
}

const Session::TableColumns& Session::findColumns(const QString& table) {
  auto found = cache_->columns.constFind(table);
  if (found != cache_->columns.constEnd()) return *found->columns;
  const QString key = table.toLower();
  found = cache_->columns.constFind(key);
  if (found != cache_->columns.constEnd()) {
    const HeldColumns held = found.value();
    cache_->columns.insert(table, held);
    return *held.columns;
  }
  auto cols = std::make_shared<TableColumns>();
  sqlite3_stmt* st = nullptr;
  // Computed columns too (hidden 2 and 3), which an INSERT does not fill.
  if (sqlite3_prepare_v2(db_,
                         "SELECT name, type, hidden FROM pragma_table_xinfo(?1, 'main') UNION ALL "
                         "SELECT name, type, hidden FROM pragma_table_xinfo(?1, 'temp')",
                         -1, &st, nullptr) == SQLITE_OK) {
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      const QByteArrayView declared(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                    sqlite3_column_bytes(st, 1));
      const ColumnInfo info = detail::ColumnInfoOf(declared);
      cols->byName.insert(name.toLower(), info);
      cols->byName.insert(name, info);
      if (sqlite3_column_int(st, 2) == 0) cols->inserted << name;
    }
  }
  sqlite3_finalize(st);
  // Read as the file stands now. Where no transaction has seen it change
  // since the cookie was found the same, that is the schema the tables'
  // definitions were read at. Otherwise it may be past the cookie (and
  // SQLite's schema newer than the translations'): the cookie after the read
  // tells which definitions declare them.
  SchemaState& schema = cache_->schema;
  int readAt = schema.tablesCookie;
  if (!schema.unchanged() || schema.cookie != schema.tablesCookie) {
    readAt = readSchemaCookie();
    schema.checked = false;
  }
  cache_->columns.insert(key, {cols, readAt});
  cache_->columns.insert(table, {cols, readAt});
  return *cols;
}

ColumnInfo Session::columnInfo(const QString& table, const QString& column) {
  const QHash<QString, ColumnInfo>& byName = columnsOf(table).byName;
  const auto found = byName.constFind(column);
  return found != byName.constEnd() ? found.value() : byName.value(column.toLower());
}

Session::Marker Session::marker() {
  Marker m;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT version, demo, format FROM main.\"STATION._meta\"", -1, &st, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(st);
    return m;
  }
  if (sqlite3_step(st) == SQLITE_ROW) {
    m.version = sqlite3_column_int(st, 0);
    m.demo = sqlite3_column_int(st, 1) != 0;
    m.format = sqlite3_column_int(st, 2);
  }
  sqlite3_finalize(st);
  return m;
}

bool Session::hasTables() const {
  sqlite3_stmt* st = nullptr;
  bool any = false;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1,
                         &st, nullptr) == SQLITE_OK)
    any = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return any;
}

QStringList Session::missingTables() const {
  // Read from the file as it stands, not from the tables read when the
  // session opened: another program may have made the station since (a
  // first start that waited for it), and its tables are there.
  QSet<QString> present;  // "db.table", in lower case
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM main.sqlite_master WHERE type = 'table'", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      present.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
  }
  sqlite3_finalize(st);
  QStringList missing;
  for (const auto& [db, ddl] : registry().schema()) {
    const QString table = detail::SchemaTableName(ddl);
    if (table.isEmpty()) continue;
    const QString canonical = canonicalDb(db);
    if (!present.contains(StoredTableName(canonical, table).toLower()))
      missing << canonical + QStringLiteral("..") + table;
  }
  missing.removeDuplicates();
  return missing;
}

bool Session::createStation() {
  begin();
  try {
    if (marker().version >= 0) {
      // Another program made it meanwhile.
      rollback();
      return false;
    }
    for (const auto& [db, ddl] : registry().schema()) {
      const QString canonical = canonicalDb(db);
      if (canonical.isEmpty())
        throw ado::Error(ado::ErrorKind::Syntax, QStringLiteral("The schema names an unknown database %1.").arg(db), ddl);
      execRaw(detail::SchemaDdl(canonical, ddl));
    }
    execRaw(
        QStringLiteral("CREATE TABLE main.\"STATION._meta\" (version INTEGER, demo INTEGER, created TEXT, format "
                       "INTEGER)"));
    afterSchemaChange();
    if (!registry().demos().empty()) {
      auto conn = std::make_shared<ado::Connection>(std::make_unique<SessionRef>(*this));
      for (const auto& demo : registry().demos()) demo(*conn);
    }
    // The marker is written last: a station without it was never finished.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO main.\"STATION._meta\" (version, demo, created, format) VALUES (?1, 1, ?2, ?3)", -1,
                       &st, nullptr);
    sqlite3_bind_int(st, 1, registry().version);
    const QByteArray now = StoreDateTime(Clock::now()).toUtf8();
    sqlite3_bind_text(st, 2, now.constData(), int(now.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, detail::kStorageFormat);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) raiseSqlite(QStringLiteral("INSERT INTO STATION.._meta"));
    commit();
    return true;
  } catch (...) {
    try {
      rollback();
    } catch (...) {
    }
    refreshSchema(false);
    throw;
  }
}

void Session::checkpoint() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }

namespace {

constexpr quint64 kNoTemplate = ~quint64(0);
constexpr int kMaxLiterals = 64;

// A statement text with its string and number literals taken out: the key
// of the translation its shape shares, each literal's place and its value
// as SQLite reads it written in, and the text's own '?' markers.
struct Shape {
  QString key;
  // Most statements hold a few literals: kept in place, not allocated.
  QVarLengthArray<detail::LiteralSpan, 16> spans;
  QVarLengthArray<QVariant, 8> values;
  int markers = 0;
};

constexpr bool plainDigit(char16_t u) { return u >= '0' && u <= '9'; }
constexpr bool plainLetter(char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); }
constexpr bool plainBlank(char16_t u) { return u == ' ' || (u >= 0x09 && u <= 0x0d); }

// The characters of a name after its first (letters, digits, _ $ @ #), by
// a table: a statement is mostly names.
constexpr std::array<bool, 128> kNameChars = [] {
  std::array<bool, 128> t{};
  for (char16_t u = 0; u < 128; ++u)
    t[u] = plainLetter(u) || plainDigit(u) || u == '_' || u == '$' || u == '@' || u == '#';
  return t;
}();
bool nameChar(char16_t u) { return u < 128 && kNameChars[u]; }

// Whether the plain letters p[0..n) spell `word` (in capitals) in any case.
bool isWord(const char16_t* p, qsizetype n, std::string_view word) {
  if (n != qsizetype(word.size())) return false;
  for (qsizetype k = 0; k < n; ++k) {
    if ((p[k] & ~0x20) != word[size_t(k)]) return false;  // a letter's capital
  }
  return true;
}

// What a literal's key stands for: everything the translation may decide
// on from it. A text: whether it reads as a date-time where one is
// compared, and whether it holds a LIKE pattern's character class. A
// number: its kind on the server (an int, or a numeric of its precision
// and scale), and whether SQLite reads it as a whole number or a real.
// Numbers with an exponent or more than fifteen characters stay in the
// key as written.
QChar textCode(const QString& value) {
  QDateTime dt;
  int code = 0;
  if (detail::ParseDateTime(value, &dt, false)) code |= 1;
  if (value.contains(QLatin1Char('['))) code |= 2;
  return QChar(char16_t(0xE000 + code));
}

// A number's digits, without a sign or an exponent and at most fifteen
// characters long, as SQLite reads them where a statement writes them.
//
// A whole number is what its digits say.
qlonglong wholeAsWritten(QStringView digits) {
  qlonglong n = 0;
  for (const QChar c : digits) n = n * 10 + (c.unicode() - '0');
  return n;
}

// A decimal is its digits read as one whole number, with the zeros at the
// end of its fraction dropped, divided by ten to the power of the fraction's
// digits left in the processor's extended precision, and that quotient
// rounded to a double. Rounded twice, about one decimal in ten thousand
// comes out a unit in the last place away from the double nearest to it
// (21244.54155498 reads as 21244.541554980002, where std::from_chars and
// QString::toDouble give 21244.541554979998): what the text stores, and what
// it finds, translated anew.
double decimalAsWritten(QStringView digits) {
  // Ten to the powers a fraction of up to fifteen digits divides by: exact
  // in a long double, as in a double.
  static constexpr long double kTens[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                          1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};
  quint64 whole = 0;
  int fraction = -1;  // digits after the point; -1 before it
  for (const QChar c : digits) {
    if (c == QLatin1Char('.')) {
      fraction = 0;
      continue;
    }
    whole = whole * 10 + (c.unicode() - '0');
    if (fraction >= 0) ++fraction;
  }
  while (fraction > 0 && whole % 10 == 0) {
    whole /= 10;
    --fraction;
  }
  if (fraction <= 0) return double(whole);
  return double(static_cast<long double>(whole) / kTens[fraction]);
}

// Whether the SQLite the program runs on reads decimals as decimalAsWritten
// does: asked once, of decimals that the two roundings take off the nearest
// double and of others. Where it reads them otherwise, a decimal stays in its
// shape's key, written into the template as the text writes it.
bool decimalsReadAsWritten() {
  static const bool same = [] {
    static const char* const kDecimals[] = {
        "21244.54155498", "51772.986492",  "44.722607",      ".640403",       "2.6771414241",   "8826279.8771404",
        "133.629513867",  "081091.7407647", ".0031822501",   "944665.9114405", "36.018535396491", "1.8438388",
        "72.054589",      "3803570.0441689", "12.5",          "0.125",          "700.75",         "5.",
        "999999999999.9", ".1",             "0.000000000001", "123456.789",     "99999999.99",    "3.1415926535897"};
    QByteArray sql = "SELECT ";
    for (const char* d : kDecimals) sql.append(d).append(",");
    sql.chop(1);
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool same = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW;
    for (int k = 0; same && k < int(std::size(kDecimals)); ++k) {
      const double read = sqlite3_column_double(st, k);
      const double ours = decimalAsWritten(QString::fromLatin1(kDecimals[k]));
      same = sqlite3_column_type(st, k) == SQLITE_FLOAT && std::memcmp(&read, &ours, sizeof read) == 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return same;
  }();
  return same;
}

// The shape of a SELECT, INSERT, UPDATE or DELETE text read as the dialect's
// lexer reads it, for texts of plain ASCII outside their quotes and without
// comments; false for any other text (it is translated as it stands).
//
// Every quoted statement passes here, so the key is written in place and
// names and blanks are skipped by runs.
bool shapeOf(const QString& s, Shape* out) {
  const char16_t* d = reinterpret_cast<const char16_t*>(s.utf16());
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n && plainBlank(d[i])) ++i;
  qsizetype w = i;
  while (w < n && plainLetter(d[w])) ++w;
  const char16_t* first = d + i;
  const qsizetype firstSize = w - i;
  if (!isWord(first, firstSize, "SELECT") && !isWord(first, firstSize, "INSERT") &&
      !isWord(first, firstSize, "UPDATE") && !isWord(first, firstSize, "DELETE") && !isWord(first, firstSize, "WITH"))
    return false;
  // The key is the text with each literal replaced by one character, after
  // a character no statement starts with (no text is taken for a key): at
  // most as long as the text and that one.
  QString& key = out->key;
  key.resize(n + 1);
  char16_t* const k0 = reinterpret_cast<char16_t*>(key.data());
  char16_t* kd = k0;
  *kd++ = 0;
  qsizetype from = 0;
  bool afterBlank = true;  // no token ends right before
  // Takes the literal [start, end) out of the key; false past the most a
  // shape holds.
  const auto takeOut = [&](qsizetype start, qsizetype end, char16_t code, QVariant&& value) {
    std::copy(d + from, d + start, kd);
    kd += start - from;
    *kd++ = code;
    from = end;
    out->spans.append({int(start), int(end)});
    out->values.append(std::move(value));
    return out->spans.size() <= kMaxLiterals;
  };
  for (i = 0; i < n;) {
    const char16_t u = d[i];
    if (plainBlank(u)) {
      afterBlank = true;
      for (++i; i < n && plainBlank(d[i]);) ++i;
      continue;
    }
    const char16_t next = i + 1 < n ? d[i + 1] : 0;
    if (u >= 0x80 || u < 0x20) return false;
    if (plainLetter(u) && !((u == 'N' || u == 'n') && next == '\'' && afterBlank)) {
      for (++i; i < n && nameChar(d[i]);) ++i;
    } else if (u == '\'' || u == 'N' || u == 'n') {
      const qsizetype start = i;
      // Read through a place of its own: i stays in a register for the loop.
      qsizetype at = i + (u == '\'' ? 1 : 2);
      QString value;
      const bool read = detail::ReadQuotedText(s, &at, &value);
      i = at;
      if (!read || value.contains(QChar(0))) return false;
      if (value.isNull()) value = QStringLiteral("");  // bound as an empty text, never as Null
      const QChar code = textCode(value);
      if (!takeOut(start, i, code.unicode(), std::move(value))) return false;
    } else if ((u == '-' && next == '-') || (u == '/' && next == '*')) {
      return false;
    } else if (u == '[' || u == '"') {
      const char16_t close = u == '[' ? ']' : '"';
      bool closed = false;
      for (++i; i < n; ++i) {
        if (d[i] != close) continue;
        if (i + 1 < n && d[i + 1] == close) {
          ++i;
          continue;
        }
        closed = true;
        ++i;
        break;
      }
      if (!closed) return false;
    } else if (plainDigit(u) || (u == '.' && plainDigit(next))) {
      const qsizetype start = i;
      if (u == '0' && (next == 'x' || next == 'X')) return false;
      while (i < n && plainDigit(d[i])) ++i;
      bool dot = false;
      if (i < n && d[i] == '.') {
        dot = true;
        ++i;
        while (i < n && plainDigit(d[i])) ++i;
      }
      bool exponent = false;
      if (i < n && (d[i] == 'e' || d[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (d[j] == '+' || d[j] == '-')) ++j;
        if (j < n && plainDigit(d[j])) {
          exponent = true;
          i = j;
          while (i < n && plainDigit(d[i])) ++i;
        }
      }
      if (i < n && (plainLetter(d[i]) || d[i] == '_' || d[i] >= 0x80)) return false;
      const QStringView digits = QStringView(s).mid(start, i - start);
      if (!exponent && digits.size() <= 15) {
        QVariant value;
        if (!dot) {
          value = wholeAsWritten(digits);
        } else if (decimalsReadAsWritten()) {
          // A zero stays as it stands: SQLite reads "-0.0" as minus zero,
          // and "-?" bound to a zero as zero.
          const double d = decimalAsWritten(digits);
          if (d != 0) value = d;
        }
        if (value.isValid()) {
          const NumberType type = detail::LiteralType(digits);
          const int code = 0xE100 + (dot ? 0x800 : 0) + (type.kind == NumberKind::Int ? 0x400 : 0) +
                           qMin(type.precision, 15) * 16 + qMin(type.scale, 15);
          if (!takeOut(start, i, char16_t(code), std::move(value))) return false;
        }
      }
    } else if (u == '_' || u == '@' || u == '#') {
      for (++i; i < n && nameChar(d[i]);) ++i;
    } else {
      if (u == '?') ++out->markers;
      ++i;
    }
    afterBlank = false;
  }
  std::copy(d + from, d + n, kd);
  kd += n - from;
  key.resize(kd - k0);
  return true;
}

// The key of a shape's template whose literals `kept` are written in it.
QString templateKey(const QString& statement, const Shape& shape, quint64 kept) {
  if (kept == 0) return shape.key;
  QString key = shape.key;
  for (int k = 0; k < shape.spans.size(); ++k) {
    if (!(kept & (quint64(1) << k))) continue;
    key.append(QChar(char16_t(0xF000)));
    key.append(QStringView(statement).mid(shape.spans[k].pos, shape.spans[k].end - shape.spans[k].pos));
  }
  return key;
}

}  // namespace

Session::Entry* Session::templateEntry(const QString& statement, const QVariantList& params, QVariantList* bound) {
  if (!options_.literalTemplates) return nullptr;
  Cache& c = *cache_;
  // A text translated as it stands (one without literals, or whose shape has
  // no template), or one with markers and literals found before, is found as
  // such, without reading it again.
  if (const Cache::Slot* own = c.find(statement)) {
    const Cache::Slot& slot = *own;
    // Values short of the text's markers, or past them: its own translation tells.
    if (slot.alias && slot.entry->ownMarkers != params.size()) return nullptr;
    c.touch(slot.entry);
    *bound = params;
    if (!slot.literals.isEmpty()) bound->append(slot.literals);
    return &*slot.entry;
  }
  Shape shape;
  if (!shapeOf(statement, &shape) || shape.markers != params.size() || shape.spans.isEmpty()) return nullptr;
  quint64 kept = 0;
  if (!c.valuesKept.isEmpty()) {
    const auto found = c.valuesKept.constFind(shape.key);
    if (found != c.valuesKept.constEnd()) kept = found.value();
  }
  if (kept == kNoTemplate) return nullptr;
  const auto bind = [&](Cache::Place it) {
    Entry& e = *it;
    // The text's own values, then the literals its template binds (the
    // first of them, as many as it has markers past the text's own).
    const qsizetype count = e.markers - shape.markers;
    const qsizetype taken = count < 0 || count > shape.values.size() ? shape.values.size() : count;
    bound->clear();
    bound->reserve(params.size() + taken);
    bound->append(params);
    for (qsizetype k = 0; k < taken; ++k) bound->append(std::move(shape.values[k]));
    // A text with markers of its own comes again as it stands.
    if (shape.markers > 0) c.keepAlias(statement, it, bound->mid(params.size()));
    return &e;
  };
  QString key = templateKey(statement, shape, kept);
  const auto found = c.index.constFind(key);
  if (found != c.index.constEnd()) {
    c.touch(found->entry);
    return bind(found->entry);
  }
  // A shape whose key would fill more than its share of what the shapes
  // hold is translated as it stands, as a text whose shape has no template
  // is (it is never known, nor its template made): it never forgets the
  // others (with their templates) all on its own.
  const qsizetype shapeBytes = Cache::shapeHeld(shape.key.size());
  if (shapeBytes > kShapeBytesEach) return nullptr;
  Translation exact;
  detail::Translated templ;
  // Room for this shape among those known, in its key's characters alone.
  if (c.valuesKept.size() >= kShapesKept || c.shapeBytes + shapeBytes > kShapeBytesKept) forgetTemplates();
  if (!detail::TranslateTemplate(statement, c.context, QVector<detail::LiteralSpan>(shape.spans.begin(), shape.spans.end()),
                                 shape.markers, &exact, &templ)) {
    c.keepValues(shape.key, kNoTemplate);
    c.dropAliases();
    // The text's own translation, as entry() makes it.
    *bound = params;
    if (const auto own = c.index.constFind(statement); own != c.index.constEnd() && !own->alias) return &*own->entry;
    return &addEntry(statement, std::move(exact));
  }
  quint64 used = 0;
  for (size_t k = 0; k < templ.valueUsed.size(); ++k) {
    if (templ.valueUsed[k]) used |= quint64(1) << k;
  }
  if ((used & ~kept) != 0) {
    kept |= used;
    c.keepValues(shape.key, kept);
    c.dropAliases();
    key = templateKey(statement, shape, kept);
  }
  if (const auto again = c.index.constFind(key); again != c.index.constEnd()) return bind(again->entry);
  addEntry(key, std::move(templ.tr));
  Entry& e = c.lru.front();
  e.ownMarkers = shape.markers;
  e.markers = qMax(templ.markers, shape.markers);
  return bind(c.lru.begin());
}

Session::Entry& Session::addEntry(const QString& key, Translation tr) {
  Cache& c = *cache_;
  Entry e;
  e.text = Cache::tight(key);
  e.tr = std::move(tr);
  e.watched = !compilesAsItRuns(e.tr.sql);
  e.ddl = changesSchema(e.tr.sql);
  c.lru.push_front(std::move(e));
  Entry& added = c.lru.front();
  c.count(added, Cache::heldBy(added));
  // Over an alias of the same text (its values did not fit its template's
  // markers): the index keeps the entry's own text as its key.
  if (const auto alias = c.index.constFind(key); alias != c.index.constEnd() && alias->alias) c.overAlias(alias);
  c.insert(added.text, {c.lru.begin(), {}, false});
  // A statement's entry is held to the bounds once its statement is
  // prepared and all it holds is known (runEntry), before it runs; a
  // procedure's now.
  if (added.tr.kind != Translation::Sql) keepWithinBounds(added);
  return added;
}

Session::Entry& Session::entry(const QString& statement) {
  Cache& c = *cache_;
  const Cache::Slot* found = c.find(statement);
  if (found && !found->alias) {
    c.touch(found->entry);
    return *found->entry;
  }
  return addEntry(statement, Translate(statement, c.context));
}

// Forgets every template and what is known of the shapes' values (not a
// template that is running: its key stays unknown to any shape).
void Session::forgetTemplates() {
  Cache& c = *cache_;
  for (auto it = c.lru.begin(); it != c.lru.end();) {
    if (it->ownMarkers < 0 || it->busy) {
      ++it;
      continue;
    }
    c.drop(it++);
  }
  c.dropAliases();
  c.forgetShapes();
}

qsizetype Session::ViewsMadeKept() { return viewsMade().size(); }

Session::HeldAliases Session::heldAliases() const {
  const Cache& c = *cache_;
  HeldAliases held;
  held.keptTexts = c.aliases;
  held.keptBytes = c.aliasBytes;
  held.bytesKept = kAliasBytesKept;
  QSet<const Entry*> standing;
  for (const Entry& e : c.lru) standing.insert(&e);
  for (auto it = c.index.constBegin(); it != c.index.constEnd(); ++it) {
    if (!it->alias) continue;
    ++held.texts;
    held.bytes += Cache::heldBy(it.key(), it->literals);
    const Entry* e = &*it->entry;
    if (!standing.contains(e) || !e->aliases.contains(it.key())) ++held.strays;
  }
  return held;
}

Session::HeldStatements Session::heldStatements() const {
  const Cache& c = *cache_;
  HeldStatements held;
  held.keptEntryBytes = c.entryBytes;
  held.entryBytesKept = kEntryBytesKept;
  held.keptShapeBytes = c.shapeBytes;
  held.shapeBytesKept = kShapeBytesKept;
  const auto loose = [](const QString& key) { return key.capacity() > key.size(); };
  for (const Entry& e : c.lru) {
    ++held.entries;
    held.entryBytes += Cache::heldBy(e);
    held.looseKeys += loose(e.text);
  }
  // An entry's slot shares its text's characters.
  for (auto it = c.index.constBegin(); it != c.index.constEnd(); ++it) {
    if (!it->alias && (loose(it.key()) || it.key().constData() != it->entry->text.constData())) ++held.looseKeys;
  }
  for (auto it = c.valuesKept.constBegin(); it != c.valuesKept.constEnd(); ++it) {
    ++held.shapes;
    held.shapeBytes += Cache::shapeHeld(it.key());
    held.looseKeys += loose(it.key());
  }
  return held;
}

// Forgets the least recently used entries past the cache's size or past
// what its entries may hold, never one that is running nor `last`, the one
// used last. One that holds more than its share is forgotten after its run
// (runEntry): the others are not forgotten for it.
void Session::keepWithinBounds(const Entry& last) {
  Cache& c = *cache_;
  const bool passing = last.bytes > kEntryBytesEach;
  const size_t count = size_t(kCacheSize) + (passing ? 1 : 0);
  const qsizetype bytes = kEntryBytesKept + (passing ? last.bytes : 0);
  while (c.lru.size() > count || c.entryBytes > bytes) {
    auto it = std::prev(c.lru.end());
    while (it != c.lru.begin() && it->busy) --it;
    if (it == c.lru.begin()) return;
    c.drop(it);
  }
}

void Session::forget(Entry& e) {
  const auto found = cache_->index.constFind(e.text);
  if (found == cache_->index.constEnd() || found->alias || &*found->entry != &e) return;
  cache_->drop(found->entry);
}

sqlite3_stmt* Session::prepare(const QString& sql, const QString& original) {
  sqlite3_stmt* st = nullptr;
  const QByteArray u = sql.toUtf8();
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail) != SQLITE_OK) {
    const int rc = sqlite3_errcode(db_) & 0xff;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) raiseSqlite(original);
    throw ado::Error(ado::ErrorKind::Syntax, withStatement(msg, original), original, options_.defaultDatabase);
  }
  if (!st)
    throw ado::Error(ado::ErrorKind::Syntax, withStatement(QStringLiteral("The statement is empty"), original), original,
                     options_.defaultDatabase);
  // Translated from the columns as they stood when the session read them;
  // SQLite's schema may be a newer one, against which the statement would run
  // unstopped: a column read meanwhile saw another program's change, or
  // SQLite read the schema again as it prepared this very statement (a name
  // its schema lacks sends it to the file, and it prepares the text anew),
  // which moves the file's data version.
  if (!schemaStands()) {
    sqlite3_finalize(st);
    throw SchemaMoved{};
  }
  return st;
}

namespace {

// A value bound to a statement that the statement refuses: the statement is
// left as it was before it was bound. Out of the way of the statements that
// run.
[[noreturn, gnu::cold, gnu::noinline]] void refuseBound(sqlite3_stmt* st, ado::ErrorKind kind, const QString& message,
                                                       const QString& statement, const QString& database) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  throw ado::Error(kind, withStatement(message, statement), statement, database);
}

[[noreturn, gnu::cold, gnu::noinline]] void refuseNotFinite(sqlite3_stmt* st, double d, const QString& statement,
                                                           const QString& database) {
  refuseBound(st, ado::ErrorKind::Conversion, QStringLiteral("The number %1 is not finite, so it cannot be stored").arg(d),
              statement, database);
}

// A finite number bound into a number column of `type` that is stored as
// it stands (CheckWrittenNumber would take it unchanged), decided at once
// for what nearly every value bound is; false for the rest, which
// checkedNumber decides.
inline bool writtenAsItStands(const NumberType& type, const detail::Number& n) {
  if (n.whole) {
    switch (type.kind) {
      case NumberKind::Float:
      case NumberKind::BigInt:
        return true;
      case NumberKind::Int:
        return n.i >= INT_MIN && n.i <= INT_MAX;
      case NumberKind::Money:
        return n.i >= -922337203685477LL && n.i <= 922337203685477LL;
      default:
        return false;
    }
  }
  if (type.kind == NumberKind::Float) return true;
  if (type.kind != NumberKind::Money) return false;
  // Money of whole ten-thousandths that reads back as the same double.
  const double units = n.d * 1e4;
  return std::fabs(units) < 0x1p52 && units == double(qint64(units)) && units / 1e4 == n.d;
}

// A number bound into a number column of `type` as the server converts and
// checks it; a number it refuses is refused as refuseBound does.
[[gnu::noinline]] detail::Number checkedNumber(sqlite3_stmt* st, const NumberType& type, detail::Number n,
                                               const QString& statement, const QString& database) {
  QString error;
  if (!detail::CheckWrittenNumber(type, &n, &error)) refuseBound(st, detail::ErrorKindOf(error), error, statement, database);
  return n;
}

// The rows a statement that has columns brings, read whole into a record
// set; SQLite's last answer into *rc (SQLITE_DONE when every row was read).
[[gnu::noinline]] ado::ResultSetPtr readRows(sqlite3_stmt* st, int nc, int* rowsHint, int* rc) {
  auto rs = std::make_shared<ado::ResultSet>();
  std::vector<Mode> modes(static_cast<size_t>(nc));
  rs->names.reserve(nc);
  rs->types.resize(nc);
  for (int c = 0; c < nc; ++c) {
    rs->names.append(QString::fromUtf8(sqlite3_column_name(st, c)));
    planColumn(sqlite3_column_decltype(st, c), &modes[size_t(c)], &rs->types[c]);
  }
  QVector<ado::DataTypeEnum> dynamicTypes(nc, ado::adVarChar);
  detail::StoredDateTimes dates;
  int rows = 0;
  QVector<QVariant>& cells = rs->cells;
  // The same text tends to bring about as many rows as last time: growing a
  // large set step by step costs more than reading it.
  const qsizetype expected = qMax<qsizetype>(16, rowsHint ? *rowsHint : 0);
  cells.reserve(expected * nc);
  const Mode* const modeOf = modes.data();
  ado::DataTypeEnum* const dynamicTypeOf = dynamicTypes.data();
  while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
    // The row is made empty at once and its cells filled in place: one
    // check of the room per row, not one call per cell.
    const qsizetype at = cells.size();
    cells.resize(at + nc);
    QVariant* const row = cells.data() + at;  // found again each row: the cells move as they grow
    const QVariant* const above = rows > 0 ? row - nc : nullptr;
    for (int c = 0; c < nc; ++c)
      readCell(st, c, modeOf[c], dynamicTypeOf + c, above ? above + c : nullptr, dates, row[c]);
    ++rows;
  }
  for (int c = 0; c < nc; ++c) {
    if (modes[size_t(c)] == Mode::Dynamic) rs->types[c] = dynamicTypes[c];
  }
  rs->rowCount = rows;
  if (*rc == SQLITE_DONE && rowsHint) *rowsHint = rows;
  if (cells.capacity() > 2 * cells.size() + 4096) cells.squeeze();
  return rs;
}

}  // namespace

ado::ExecResult Session::run(sqlite3_stmt* st, const QString& original, const QVariantList& params, int* rowsHint,
                             const QVector<NumberType>* boundInto, bool watched) {
  const QString& database = options_.defaultDatabase;
  const int markers = sqlite3_bind_parameter_count(st);
  if (markers != params.size()) {
    sqlite3_reset(st);
    throw ado::Error(ado::ErrorKind::General,
                     withStatement(QStringLiteral("The statement has %1 '?' marker(s) but %2 value(s) were given")
                                       .arg(markers)
                                       .arg(params.size()),
                                   original),
                     original, database);
  }
  // A text or blob bound: SQLite holds a copy of it until the statement is
  // cleared (a number it holds in place).
  bool held = false;
  const QVariant* const values = params.constData();
  const NumberType* const intoTypes = boundInto ? boundInto->constData() : nullptr;
  const qsizetype intoCount = boundInto ? boundInto->size() : 0;
  for (int k = 0; k < markers; ++k) {
    const QVariant& v = values[k];
    // A value written into a number column as it stands: converted and
    // checked here, as the server converts and checks it.
    const NumberType* into = k < intoCount && intoTypes[k].kind != NumberKind::None ? &intoTypes[k] : nullptr;
    // What the program binds most, an int, a bigint or a double: read,
    // checked and bound as the number it is, its null flag read from the
    // value itself (isNull() is a call of its own; for these types it is
    // the flag). One that is null goes the long way.
    detail::Number n;
    if (detail::PlainNumber(v, &n) && !v.data_ptr().is_null) {
      // SQLite would store it as the infinity (or Null) no column of the server holds.
      if (!n.whole && !std::isfinite(n.d)) refuseNotFinite(st, n.d, original, database);
      if (into && !writtenAsItStands(*into, n)) n = checkedNumber(st, *into, n, original, database);
      if ((n.whole ? sqlite3_bind_int64(st, k + 1, n.i) : sqlite3_bind_double(st, k + 1, n.d)) != SQLITE_OK)
        failedBinding(st, original);
      continue;
    }
    held = true;
    if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble()))
      refuseNotFinite(st, v.toDouble(), original, database);
    QVariant converted;
    if (into) {
      QString error;
      if (!detail::CheckWritten(*into, v, &converted, &error))
        refuseBound(st, detail::ErrorKindOf(error), error, original, database);
    }
    if (!bindValue(st, k + 1, converted.isValid() ? converted : v)) failedBinding(st, original);
  }
  struct Reset {
    sqlite3_stmt* st;
    bool held;
    ~Reset() {
      sqlite3_reset(st);
      if (held) sqlite3_clear_bindings(st);
    }
  } reset{st, held};
  SchemaState& schema = cache_->schema;
  struct Running {
    SchemaState& schema;
    bool was;
    ~Running() { schema.running = was; }
  } running{schema, schema.running};
  schema.running = watched;
  schema.recompiled = false;

  ado::ExecResult result;
  const int nc = sqlite3_column_count(st);
  int rc;
  if (nc == 0) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) rc = SQLITE_DONE;
    result.rowsAffected = sqlite3_changes64(db_);
  } else {
    result.sets.push_back(readRows(st, nc, rowsHint, &rc));
    result.rowsAffected = -1;
  }
  if (rc != SQLITE_DONE) {
    if (schema.recompiled) throw SchemaMoved{};
    raiseSqlite(original);
  }
  return result;
}

ado::ExecResult Session::runEntry(Entry& e, const QString& sql, const QString& original, const QVariantList& params) {
  if (e.busy) {
    // The same text running again from inside itself: a statement of its own.
    sqlite3_stmt* st = prepare(sql, original);
    struct Finalize {
      sqlite3_stmt* st;
      ~Finalize() { sqlite3_finalize(st); }
    } fin{st};
    return run(st, original, params, nullptr, &e.tr.boundInto, e.watched);
  }
  bool made = false;
  if (!e.stmt) {
    try {
      e.stmt = prepare(sql, original);
    } catch (...) {
      // Translated against a schema SQLite does not take: translated again
      // next time (the table may be made meanwhile, and its columns checked).
      forget(e);
      throw;
    }
    e.stmtBytes = sqlite3_stmt_status(e.stmt, SQLITE_STMTSTATUS_MEMUSED, 0);
    cache_->count(e, e.stmtBytes);
    made = true;
  }
  e.busy = true;
  // An entry that holds more than its share of what the entries may hold
  // is not kept past its run: it is translated again each time it comes,
  // and never forgets the others all on its own.
  struct Release {
    Session& session;
    Entry& e;
    ~Release() {
      e.busy = false;
      if (e.bytes > kEntryBytesEach) session.forget(e);
    }
  } release{*this, e};
  if (made) keepWithinBounds(e);
  return run(e.stmt, original, params, &e.lastRows, &e.tr.boundInto, e.watched);
}

ado::ExecResult Session::runTranslated(const QString& original, const QString& sql, const QVariantList& params) {
  sqlite3_stmt* st = prepare(sql, original);
  struct Finalize {
    sqlite3_stmt* st;
    ~Finalize() { sqlite3_finalize(st); }
  } fin{st};
  return run(st, original, params);
}

ado::ExecResult Session::invoke(const Procedure& fn, const QVariantList& args, std::vector<ado::Parameter>* params,
                                const QString& statement) {
  auto withCall = [&](const ado::Error& e) {
    return e.statement().isEmpty() ? ado::Error(e.kind(), e.message(), statement, e.database()) : e;
  };
  auto asServerError = [&](const std::exception& e) {
    return ado::Error(ado::ErrorKind::Server, QString::fromLocal8Bit(e.what()), statement, options_.defaultDatabase);
  };

  if (inTransaction()) {
    // Inside a transaction (the caller's, or the procedure's that calls this
    // one): a savepoint, so the call's writes stand or fall together.
    execRaw(QStringLiteral("SAVEPOINT rrs_call"));
    auto undo = [this] {
      if (inTransaction()) sqlite3_exec(db_, "ROLLBACK TO rrs_call; RELEASE rrs_call", nullptr, nullptr, nullptr);
    };
    ProcContext ctx{*this, args, params, {}};
    try {
      fn(ctx);
      execRaw(QStringLiteral("RELEASE rrs_call"));
    } catch (const ado::Error& e) {
      undo();
      throw withCall(e);
    } catch (const std::exception& e) {
      undo();
      throw asServerError(e);
    } catch (...) {
      undo();
      throw;
    }
    return std::move(ctx.result);
  }

  // Outside a transaction the call is one of its own. It begins deferred, so
  // a procedure that only reads never waits for another program's writer;
  // one that, coming to write, finds that another program wrote since it
  // began reading is run once more from the start with the write lock taken
  // first (BEGIN IMMEDIATE waits for it within the busy time-out).
  const std::vector<ado::Parameter> given = params ? *params : std::vector<ado::Parameter>{};
  for (int attempt = 0;; ++attempt) {
    execRaw(attempt == 0 ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    ++ownTransactions_;
    struct Own {
      Session& s;
      ~Own() {
        --s.ownTransactions_;
        // Every failing path ends here with the transaction gone.
        if (s.inTransaction() && !s.explicit_) sqlite3_exec(s.db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    } own{*this};
    ProcContext ctx{*this, args, params, {}};
    try {
      fn(ctx);
      if (!inTransaction()) {
        throw ado::Error(ado::ErrorKind::General,
                         withStatement(QStringLiteral("The procedure's transaction ended before it finished; nothing "
                                                      "it wrote was saved"),
                                       statement),
                         statement, options_.defaultDatabase);
      }
      // A commit that fails (a deferred constraint, a full disk) is the call's failure.
      if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) raiseSqlite(statement);
      committed();
    } catch (const ado::Error& e) {
      if (attempt == 0 && e.kind() == ado::ErrorKind::Busy) {
        if (params) *params = given;
        continue;  // `own` has rolled back
      }
      throw withCall(e);
    } catch (const std::exception& e) {
      throw asServerError(e);
    }
    return std::move(ctx.result);
  }
}

ado::ExecResult Session::execute(const QString& sql, const QVariantList& params) {
  // Whatever a statement does, the connection's transaction is afterwards the
  // one its caller began (or none).
  checkTransaction(sql, false);
  try {
    ado::ExecResult r = executeOne(sql, params);
    checkTransaction(sql, true);
    return r;
  } catch (const ado::Error& e) {
    afterFailure(e);
  }
}

void Session::afterFailure(const ado::Error& e) {
  if (explicit_ && !inTransaction()) {
    // SQLite rolled the caller's transaction back on its own (a full disk).
    explicit_ = false;
    throw ado::Error(e.kind(),
                     e.message() + QStringLiteral(" The transaction was rolled back; nothing written in it was saved."),
                     e.statement(), e.database());
  }
  if (!explicit_ && ownTransactions_ == 0 && inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  throw e;
}

ado::ExecResult Session::executeOne(const QString& sql, const QVariantList& params) {
  // A statement that would stand on a schema that is no more was not run:
  // translated again from the schema as it stands, it runs. Another program
  // changing the schema again and again meanwhile is told as a busy station.
  constexpr int kAttempts = 4;
  SchemaState& schema = cache_->schema;
  bool recompile = false;
  for (int attempt = 1;; ++attempt) {
    Translation::Kind kind = Translation::Sql;
    struct Allowed {
      SchemaState& schema;
      ~Allowed() { schema.recompileAllowed = false; }
    } allowed{schema};
    schema.recompileAllowed = std::exchange(recompile, false);
    try {
      QVariantList bound;
      Entry* shared = templateEntry(sql, params, &bound);
      Entry& e = shared ? *shared : entry(sql);
      kind = e.tr.kind;
      return executeEntry(e, sql, shared ? bound : params);
    } catch (const SchemaMoved&) {
      if (attempt == kAttempts)
        throw ado::Error(ado::ErrorKind::Busy,
                         withStatement(QStringLiteral("Another program was changing the tables of the data folder; "
                                                      "the statement was not run. Try again in a moment"),
                                       sql),
                         sql, options_.defaultDatabase);
      if (schemaStands()) {
        recompile = true;
        continue;
      }
    } catch (const ado::Error&) {
      // A refusal stands on the columns as the translation or a bound value's
      // check read them, which another program may have changed since this
      // connection last read the file. A statement that failed wrote nothing,
      // unless its failure ended the transaction it ran in; a procedure's
      // statements are each their own.
      const bool ended = (explicit_ || ownTransactions_ > 0) && !inTransaction();
      if (attempt == kAttempts || kind != Translation::Sql || ended || readSchemaCookie() == cache_->schema.cookie)
        throw;
    }
    refreshSchema(false);
  }
}

ado::ExecResult Session::executeEntry(Entry& e, const QString& sql, const QVariantList& params) {
  switch (e.tr.kind) {
    case Translation::Sql: {
      // The entry stands while it runs (a running entry is never forgotten),
      // and its text is read only before.
      const bool ddl = e.ddl;
      ado::ExecResult r = runEntry(e, e.tr.sql, sql, params);
      if (ddl) afterSchemaChange();
      return r;
    }
    case Translation::ProcedureCall:
    case Translation::BareName: {
      const Translation tr = e.tr;  // the entry may be evicted while the procedure runs
      const Procedure* fn = registry().findProcedure(tr.database, tr.name, options_.defaultDatabase);
      if (!fn && tr.kind == Translation::BareName && objectExists(tr.database, tr.name))
        return runEntry(e, tr.sql, sql, params);
      // Not kept past its call when it holds more than its share (runEntry).
      if (e.bytes > kEntryBytesEach) forget(e);
      if (!fn)
        throw ado::Error(ado::ErrorKind::NotFound,
                         QStringLiteral("Could not find stored procedure '%1'.").arg(tr.written), sql,
                         options_.defaultDatabase);
      QVariantList args = tr.args;
      int used = 0;
      for (int k = 0; k < tr.argMarkers.size(); ++k) {
        const int m = tr.argMarkers[k];
        if (m < 0) continue;
        if (m >= params.size())
          throw ado::Error(ado::ErrorKind::General,
                           withStatement(QStringLiteral("A '?' marker has no value"), sql), sql,
                           options_.defaultDatabase);
        args[k] = params[m];
        ++used;
      }
      if (used != params.size())
        throw ado::Error(ado::ErrorKind::General,
                         withStatement(QStringLiteral("The statement has %1 '?' marker(s) but %2 value(s) were given")
                                           .arg(used)
                                           .arg(params.size()),
                                       sql),
                         sql, options_.defaultDatabase);
      return invoke(*fn, args, nullptr, sql);
    }
  }
  return {};
}

bool Session::objectExists(const QString& db, const QString& name) const {
  const QString lname = name.toLower();
  if (!cache_->context.view(db, name).isEmpty()) return true;
  if (!db.isEmpty()) {
    const QString canonical = canonicalDb(db);
    return !canonical.isEmpty() && cache_->tables.value(canonical).contains(lname);
  }
  for (const QSet<QString>& names : cache_->tables) {
    if (names.contains(lname)) return true;
  }
  return false;
}

ado::ExecResult Session::callProcedure(const QString& name, std::vector<ado::Parameter>& params) {
  const Translation tr = Translate(name, cache_->context);
  if ((tr.kind != Translation::BareName && tr.kind != Translation::ProcedureCall) || !tr.args.isEmpty())
    throw ado::Error(ado::ErrorKind::Syntax,
                     QStringLiteral("'%1' is no procedure name.").arg(name.trimmed()), name, options_.defaultDatabase);
  const Procedure* fn = registry().findProcedure(tr.database, tr.name, options_.defaultDatabase);
  if (!fn)
    throw ado::Error(ado::ErrorKind::NotFound, QStringLiteral("Could not find stored procedure '%1'.").arg(tr.written),
                     name, options_.defaultDatabase);
  QVariantList values;
  for (const ado::Parameter& p : params) {
    if (p.Direction != ado::adParamReturnValue) values << p.Value;
  }
  const QString call = ado::ProcCall(name, values);
  checkTransaction(call, false);
  try {
    ado::ExecResult r = invoke(*fn, values, &params, call);
    checkTransaction(call, true);
    return r;
  } catch (const ado::Error& e) {
    afterFailure(e);
  }
}

// --- EmbeddedBackend -----------------------------------------------------------

EmbeddedBackend::EmbeddedBackend(const Session::Options& options) : session_(options) {}

ado::ExecResult EmbeddedBackend::execute(const QString& sql, const QVariantList& params) {
  return session_.execute(sql, params);
}

ado::ExecResult EmbeddedBackend::callProcedure(const QString& name, std::vector<ado::Parameter>& params) {
  return session_.callProcedure(name, params);
}

int EmbeddedBackend::transactionState() const { return session_.transactionBegun() ? 1 : 0; }

void EmbeddedBackend::begin() { session_.begin(); }
void EmbeddedBackend::commit() { session_.commit(); }
void EmbeddedBackend::rollback() { session_.rollback(); }

void EmbeddedBackend::setTimeout(int seconds) {
  // No time-out ("wait for ever") would let a stuck writer hang the program:
  // it means the session's own time-out here.
  session_.setBusyTimeout(seconds > 0 ? int(qMin<qint64>(qint64(seconds) * 1000, INT_MAX))
                                      : session_.options().busyTimeoutMs);
}

QString EmbeddedBackend::databaseName() const { return session_.options().defaultDatabase; }

QString EmbeddedBackend::rowUpdateStatement(const QString& table, const QString& assignments,
                                            const QString& condition) const {
  // Two rows that look alike: the first one only, as the record set holds one row.
  return QStringLiteral("UPDATE TOP (1) %1 SET %2 WHERE %3").arg(table, assignments, condition);
}

}  // namespace engine

// The data folder: the file that holds the databases, the lock that tells a
// program whether others have the folder open, and the rules for making,
// rebuilding or refusing a folder at start-up.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cerrno>

#include "platform/engine/internal.h"

namespace engine {

namespace {

const QString kDataFileName = QStringLiteral("server.db");
const QString kLockFileName = QStringLiteral("server.lock");
// Where a rebuild makes the new station before it takes the old one's place.
const QString kRebuildFolder = QStringLiteral(".rebuild");

QString canonicalFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

// The files a folder of the earlier layout held: one SQLite file per database.
QStringList olderLayoutFiles(const QString& folder) {
  QStringList files;
  for (const QString& db : DatabaseNames()) {
    for (const char* suffix : {".db", ".db-wal", ".db-shm", ".db-journal"}) {
      const QString file = QDir(folder).filePath(db + QLatin1String(suffix));
      if (QFile::exists(file)) files << file;
    }
  }
  return files;
}

// What a file holds, read without a session (which would take the folder's
// lock and turn the file to WAL): its station marker (version -1: none),
// whether it holds any table, and why it cannot be read ("" when it can).
// `select` reads version, demo and format.
struct Inspection {
  Session::Marker marker;
  bool tables = false;
  QSet<QString> names;  // the file's tables, "station.tbx" (lower case)
  QString unreadable;
};

// The URI that reads a file as it lies, without its log: nothing is made
// or written beside it.
QString immutable(const QString& path) {
  return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) + QStringLiteral("?mode=ro&immutable=1");
}

Inspection inspectWith(const QString& path, const char* select, int openFlags, bool* needsWrite) {
  Inspection in;
  sqlite3* db = nullptr;
  const auto failed = [&] {
    in.unreadable = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    if (db && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_READONLY) *needsWrite = true;
  };
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, openFlags | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    failed();
    sqlite3_close_v2(db);
    return in;
  }
  sqlite3_busy_timeout(db, 2000);
  // A log replayed to read the file stays a log: folded into the file on
  // closing, it would change a folder that may yet be refused.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &st,
                         nullptr) != SQLITE_OK) {
    failed();
  } else {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      in.names.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    in.tables = !in.names.isEmpty();
    if (rc != SQLITE_DONE) failed();
  }
  sqlite3_finalize(st);
  st = nullptr;
  if (in.tables && sqlite3_prepare_v2(db, select, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    in.marker.version = sqlite3_column_int(st, 0);
    in.marker.demo = sqlite3_column_int(st, 1) != 0;
    in.marker.format = sqlite3_column_int(st, 2);
  }
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return in;
}

// How long a look at a folder waits for another program that holds its lock
// alone for a moment: one looking at the folder too, or rebuilding it.
constexpr int kLookWaitMs = 2000;
// How long a first start tries to give the data file its header.
constexpr int kHeaderWaitMs = 10000;

// `heldAlone`: the caller holds the folder's lock alone (a rebuild).
Inspection inspect(const QString& path, const char* select, bool heldAlone = false) {
  if (QFileInfo(path).size() == 0) return {};
  const QString folder = QFileInfo(path).absolutePath();
  const QString wal = path + QLatin1String("-wal");
  bool needsWrite = false;
  // Read without a session, the file is read as it lies (or beside a killed
  // program's log, on copies of the two), without SQLite's locks; a file read
  // while another program writes it, a station being made or a log being
  // folded in, reads half old and half new, and a new folder would look
  // damaged. So it is read so only while no program can write it. Every
  // program that opens the folder takes its lock first, making the lock's
  // file where it is missing, and holds it shared for as long as it has the
  // file open: the file is read as it lies while this program holds the lock
  // alone, or, in a folder without the lock's file, when there is still none
  // once the reading is done. Where programs have the folder open, the file
  // is read as they read it, beside its log, with SQLite's locks.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const auto alone = heldAlone ? nullptr : detail::FolderLock::take(folder, true, 0, false);
    if (heldAlone || alone) {
      if (!QFileInfo::exists(wal) || QFileInfo(wal).size() == 0) {
        // No log beside the file, so nothing to replay. Opened otherwise,
        // even read-only, SQLite makes a log and its index beside the file,
        // and leaves them there when the file proves damaged.
        const Inspection in = inspectWith(immutable(path), select, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &needsWrite);
        if (heldAlone || alone->holds() || !QFileInfo::exists(QDir(folder).filePath(kLockFileName))) return in;
        continue;  // a program opened the folder while it was read
      }
      // The log of a program that was killed, with its index. Read beside the
      // log, even read-only, SQLite rewrites the index; so the file is read as
      // the log leaves it on copies of the two, and the folder stays as it
      // was found. Opened for writing, the log's committed transactions are
      // replayed and the others dropped, as the next session would do.
      QTemporaryDir copies;
      const QString copy = QDir(copies.path()).filePath(QFileInfo(path).fileName());
      if (copies.isValid() && QFile::copy(path, copy) && QFile::copy(wal, copy + QLatin1String("-wal"))) {
        const Inspection in = inspectWith(copy, select, SQLITE_OPEN_READWRITE, &needsWrite);
        if (heldAlone || alone->holds() || !QFileInfo::exists(QDir(folder).filePath(kLockFileName))) return in;
        continue;
      }
      break;  // no room for the copies: read beside the log after all
    }
    // Held shared: programs have the folder open.
    if (detail::FolderLock::take(folder, false, 0, false)) break;
    // Held alone by another program, for a moment.
    if (waited.elapsed() >= kLookWaitMs) break;
    QThread::msleep(5);
  }
  // Read beside the log, as the programs that have the folder open read.
  Inspection in = inspectWith(path, select, SQLITE_OPEN_READONLY, &needsWrite);
  // Read-only, SQLite refuses a log that only a writer may recover.
  if (needsWrite) in = inspectWith(path, select, SQLITE_OPEN_READWRITE, &needsWrite);
  return in;
}

const char kSelectMarker[] = "SELECT version, demo, format FROM \"STATION._meta\"";

// What the earlier layout's STATION.db says of itself.
Session::Marker readOlderMarker(const QString& folder) {
  return inspect(QDir(folder).filePath(QStringLiteral("STATION.db")), "SELECT version, demo, 1 FROM _meta").marker;
}

[[noreturn]] void refuse(const QString& message) { throw ado::Error(ado::ErrorKind::Connection, message); }

bool removeFile(const QString& file) { return !QFile::exists(file) || QFile::remove(file); }

void removeOrRefuse(const QString& folder, const QString& file) {
  if (!removeFile(file))
    refuse(QStringLiteral("The data folder %1 is being rebuilt, but the file %2 cannot be removed.").arg(folder, file));
}

// Makes the demo station afresh in place of what the folder holds, while no
// other program has the folder open. The new station is made whole beside the
// old one first, so a rebuild that stops halfway leaves the old one as it was.
// False when another program made the station at `version` meanwhile.
bool rebuild(const QString& folder, const Session::Options& options, const QString& why) {
  const auto lock = detail::FolderLock::take(folder, true, 1000);
  if (!lock)
    refuse(QStringLiteral("The data folder %1 %2 and has to be rebuilt, but another program has it open. Close the "
                          "other program and start again; nothing in the folder was changed.")
               .arg(folder, why));
  const Registry& reg = options.registry ? *options.registry : Registry::global();
  const Session::Marker m = inspect(DataFile(folder), kSelectMarker, true).marker;
  if (m.version == reg.version && m.format == detail::kStorageFormat) return false;

  const QString fresh = QDir(folder).filePath(kRebuildFolder);
  if (QFileInfo::exists(fresh) && !QDir(fresh).removeRecursively())
    refuse(QStringLiteral("The data folder %1 cannot be rebuilt: the folder %2 cannot be emptied.").arg(folder, fresh));
  {
    Session::Options o = options;
    o.dataFolder = fresh;
    Session s(o);
    s.createStation();
    s.checkpoint();
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    removeOrRefuse(folder, DataFile(folder) + QLatin1String(suffix));
  const QString made = DataFile(fresh);
  if (::rename(QFile::encodeName(made).constData(), QFile::encodeName(DataFile(folder)).constData()) != 0)
    refuse(QStringLiteral("The data folder %1 cannot be rebuilt: %2 cannot take the place of %3 (%4).")
               .arg(folder, made, DataFile(folder), QString::fromLocal8Bit(strerror(errno))));
  for (const QString& file : olderLayoutFiles(folder)) removeOrRefuse(folder, file);
  QDir(fresh).removeRecursively();
  return true;
}

// What shows that a folder has held a station: the lock every program takes
// beside the data file, and the write-ahead log and its index, which stay
// when a program stops without closing. A first start makes the data file
// whole-headed before it takes the lock (makeDataFile), so none of these
// stands beside a missing or empty data file unless the file was lost.
QStringList signsOfUse(const QString& folder) {
  QStringList found;
  for (const QString& name :
       {kLockFileName, kDataFileName + QLatin1String("-wal"), kDataFileName + QLatin1String("-shm")}) {
    if (QFileInfo::exists(QDir(folder).filePath(name))) found << name;
  }
  return found;
}

// A used folder whose data file is gone or empty holds a station no more: a
// new one made in its place would take the nurse's postings as if nothing
// were lost. Refused before anything in the folder is made.
void refuseLostDataFile(const QString& folder) {
  const QFileInfo file(DataFile(folder));
  if (file.exists() && file.size() > 0) return;
  const QStringList signs = signsOfUse(folder);
  if (signs.isEmpty()) return;
  refuse(QStringLiteral("The data folder %1 cannot be used: its data file %2 is %3, although the folder has held a "
                        "station (%4 %5 still there). No new station is made in its place, and nothing in the folder "
                        "was changed. To start afresh with the demo station, close the program and delete the folder "
                        "%1.")
             .arg(folder, file.filePath(), file.exists() ? QStringLiteral("empty") : QStringLiteral("missing"),
                  signs.join(QStringLiteral(", ")), signs.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")));
}

// Gives a new folder its data file, with the header that marks it for the
// write-ahead log, before any program takes the folder's lock: a first start
// stopped at any point leaves no lock, or a lock beside a data file with its
// header (made afresh at the next start), never a lock beside a missing or
// empty data file, which is what a used folder that lost its file looks
// like, and every later start would refuse it. Two programs giving the file
// its header at once each read it empty and then want to write it; SQLite
// refuses one of them at once instead of letting each wait for the other. So
// this tries again until the header is there, whoever wrote it, and where it
// never is, the start is refused before any lock is taken: the refusal's
// message, empty once the file has its header.
QString makeDataFile(const QString& folder) {
  if (!QDir().mkpath(folder)) return QStringLiteral("The data folder %1 cannot be created.").arg(folder);
  QString error;
  QElapsedTimer tried;
  tried.start();
  for (;;) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(DataFile(folder)).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      if (sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
      error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    }
    sqlite3_close_v2(db);
    if (QFileInfo(DataFile(folder)).size() > 0) return {};
    if (tried.elapsed() >= kHeaderWaitMs)
      return QStringLiteral("The data file %1 cannot be made: %2.")
          .arg(DataFile(folder), error.isEmpty() ? QStringLiteral("it stays empty") : error);
    QThread::msleep(10);
  }
}

QString listed(const QStringList& items) {
  const int shown = 8;
  QString text = items.mid(0, shown).join(QStringLiteral(", "));
  if (items.size() > shown) text += QStringLiteral(" and %1 more").arg(items.size() - shown);
  return text;
}

// The registry's tables ("DB..table") that a file holding `names` lacks.
QStringList missingTables(const QSet<QString>& names, const Registry& reg) {
  QStringList missing;
  for (const auto& [db, ddl] : reg.schema()) {
    const QString table = detail::SchemaTableName(ddl);
    const QString canonical = detail::CanonicalDatabase(db);
    if (table.isEmpty() || canonical.isEmpty()) continue;
    if (!names.contains(StoredTableName(canonical, table).toLower()))
      missing << canonical + QStringLiteral("..") + table;
  }
  missing.removeDuplicates();
  return missing;
}

void refuseMissingTables(const QString& folder, const QStringList& missing) {
  if (missing.isEmpty()) return;
  refuse(QStringLiteral("The data folder %1 is damaged: its station lacks %2. Nothing in the folder was changed.")
             .arg(folder, listed(missing)));
}

void refuseOtherStation(const QString& folder, int version, int current) {
  refuse(QStringLiteral("The data folder %1 holds a station made by another version of the program (schema %2, "
                        "this program %3) that is no demo station, so it is not rebuilt. Nothing in the folder was "
                        "changed.")
             .arg(folder)
             .arg(version)
             .arg(current));
}

}  // namespace

QString DataFile(const QString& folder) { return QDir(folder).filePath(kDataFileName); }

QString StoredTableName(const QString& db, const QString& table) { return db + QLatin1Char('.') + table; }

void RegisterServerFunctions(sqlite3* db) { detail::RegisterFunctions(db); }

namespace detail {

QString CanonicalDatabase(const QString& name) {
  for (const QString& db : DatabaseNames()) {
    if (db.compare(name, Qt::CaseInsensitive) == 0) return db;
  }
  return {};
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, bool exclusive, int waitMs, bool make) {
  const QByteArray path = QFile::encodeName(QDir(folder).filePath(kLockFileName));
  int fd = make ? ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666) : -1;
  if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && !make && errno == ENOENT) return std::unique_ptr<FolderLock>(new FolderLock(-1));
  if (fd < 0) {
    // A folder where no lock can be made (read-only) cannot be rebuilt
    // either: reading it needs no lock.
    if (exclusive) return nullptr;
    return std::unique_ptr<FolderLock>(new FolderLock(-1));
  }
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
      return std::unique_ptr<FolderLock>(new FolderLock(fd));
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: as a read-only folder.
      ::close(fd);
      if (exclusive) return nullptr;
      return std::unique_ptr<FolderLock>(new FolderLock(-1));
    }
    if (waited.elapsed() >= waitMs) {
      ::close(fd);
      return nullptr;
    }
    QThread::msleep(10);
  }
}

}  // namespace detail

// --- Data folders --------------------------------------------------------------

DataFolderStatus EnsureDataFolder(const QString& folder, const Registry* registry) {
  const Registry& reg = registry ? *registry : Registry::global();
  const QString path = canonicalFolder(folder);
  DataFolderStatus status;
  status.version = reg.version;
  Session::Options options;
  options.dataFolder = path;
  options.registry = &reg;
  // A first start may wait for another program that is making the station.
  options.busyTimeoutMs = 60000;
  const QString rebuiltMessage =
      QStringLiteral(
          "The data folder %1 was made by another version of the program and has been rebuilt with the "
          "demo station.")
          .arg(path);

  if (!QFile::exists(DataFile(path))) {
    const QStringList older = olderLayoutFiles(path);
    if (!older.isEmpty()) {
      // The earlier layout, one file per database: its demo station is
      // rebuilt; anything else is left alone.
      QStringList names;
      for (const QString& f : older) names << QFileInfo(f).fileName();
      const Session::Marker m = readOlderMarker(path);
      if (m.version < 0)
        refuse(QStringLiteral("The data folder %1 holds databases of an earlier version of the program (%2) but no "
                              "finished station: STATION.db is missing, empty or holds no station marker. Nothing in "
                              "the folder was changed; move it away to start afresh.")
                   .arg(path, listed(names)));
      if (!m.demo)
        refuse(QStringLiteral("The data folder %1 holds a station of an earlier version of the program that is no demo "
                              "station, so it is not rebuilt. Nothing in the folder was changed.")
                   .arg(path));
      rebuild(path, options, QStringLiteral("was made by another version of the program"));
      status.created = status.rebuilt = true;
      status.message = rebuiltMessage;
      return status;
    }
  }

  refuseLostDataFile(path);
  if (QFileInfo(DataFile(path)).size() == 0) {
    const QString unmade = makeDataFile(path);
    if (!unmade.isEmpty()) refuse(unmade);
  }

  // A file that is not this program's is looked at before a session opens it
  // (a session turns the file to WAL).
  const Inspection found = inspect(DataFile(path), kSelectMarker);
  if (!found.unreadable.isEmpty())
    refuse(QStringLiteral("The data folder %1 cannot be used: its data file %2 cannot be read (%3). Nothing in the "
                          "folder was changed.")
               .arg(path, kDataFileName, found.unreadable));
  if (found.marker.version < 0 && found.tables)
    refuse(QStringLiteral("The data folder %1 cannot be used: its data file %2 holds tables but no station marker, "
                          "so it was not made by this program. Nothing in the folder was changed; move it away to "
                          "start afresh.")
               .arg(path, kDataFileName));

  // What the file shows of itself is refused before a session opens it: a
  // session takes the folder's lock, made beside the file when missing.
  if (found.marker.version == reg.version && found.marker.format == detail::kStorageFormat)
    refuseMissingTables(path, missingTables(found.names, reg));
  else if (found.marker.version >= 0 && !found.marker.demo)
    refuseOtherStation(path, found.marker.version, reg.version);

  Session::Marker m;
  {
    Session s(options);
    m = s.marker();
    if (m.version < 0) {
      // A station is made whole in one transaction whose last row is the
      // marker, so a file without the marker and without tables holds no
      // station yet: never made, stopped halfway (which leaves nothing), or
      // being made by another program right now. Making it waits for that
      // program's transaction (within the busy time-out) and makes nothing
      // when that program has made it.
      if (!s.hasTables()) {
        status.created = s.createStation();
        s.checkpoint();
        if (status.created) status.message = QStringLiteral("Created the demo station in %1.").arg(path);
      }
      // Asked after the tables: a station that another program finished
      // meanwhile shows its marker now. Tables without it were not made by
      // this program.
      m = s.marker();
      if (m.version < 0)
        refuse(QStringLiteral("The data folder %1 cannot be used: its data file %2 holds tables but no station marker, "
                              "so it was not made by this program. Nothing in the folder was changed; move it away to "
                              "start afresh.")
                   .arg(path, kDataFileName));
    }
    if (m.version == reg.version && m.format == detail::kStorageFormat) {
      refuseMissingTables(path, s.missingTables());
      return status;
    }
    if (!m.demo) refuseOtherStation(path, m.version, reg.version);
  }
  // The demo station of another version.
  if (rebuild(path, options, QStringLiteral("was made by another version of the program"))) {
    status.created = status.rebuilt = true;
    status.message = rebuiltMessage;
  }
  return status;
}

ado::ConnectionPtr OpenEmbedded(const QString& dataFolder, const QString& defaultDatabase) {
  const QString folder = canonicalFolder(dataFolder);
  EnsureDataFolder(folder);
  Session::Options options;
  options.dataFolder = folder;
  options.defaultDatabase = defaultDatabase;
  auto conn = std::make_shared<ado::Connection>(std::make_unique<EmbeddedBackend>(options));
  conn->ConnectionString =
      QStringLiteral("Provider=Embedded;Data Source=%1;Initial Catalog=%2").arg(dataFolder, defaultDatabase);
  return conn;
}

}  // namespace engine

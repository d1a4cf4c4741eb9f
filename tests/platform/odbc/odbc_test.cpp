// The ODBC backend against a real driver: the SQLite ODBC driver that Debian
// ships (libsqliteodbc), registered in a private odbcinst.ini so the tests
// need neither root nor the machine's own ODBC set-up.

#include "platform/odbc/odbc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <string>

namespace {

using ado::ConnectionPtr;
using ado::Error;
using ado::ErrorKind;

// Looks for the driver under each multiarch directory in /usr/lib (names matching *-linux-gnu*),
// then at two fixed paths, and returns the first file that exists, or an empty string.
QString driverLibrary() {
  QStringList candidates;
  const QDir lib(QStringLiteral("/usr/lib"));
  for (const QString& arch : lib.entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
    candidates << lib.filePath(arch + QStringLiteral("/odbc/libsqlite3odbc.so"));
  candidates << QStringLiteral("/usr/lib/odbc/libsqlite3odbc.so") << QStringLiteral("/usr/lib64/libsqlite3odbc.so");
  for (const QString& c : candidates) {
    if (QFile::exists(c)) return c;
  }
  return {};
}

// Points unixODBC at an odbcinst.ini of our own, once per test program,
// before the driver manager first reads its configuration.
bool registerDriver() {
  // The static lambda runs once per process; every later call returns its first result, whether
  // that was success or failure.
  static const bool done = [] {
    const QString library = driverLibrary();
    if (library.isEmpty()) return false;
    // The directory is static so that the ini file lasts for the whole program; a local
    // QTemporaryDir would delete it when the lambda returns.
    static QTemporaryDir dir;
    QFile ini(QDir(dir.path()).filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    // Registers the driver under the name SQLite3, which connection strings select with
    // DRIVER=SQLite3.
    ini.write(
        QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\nSetup=%1\n").arg(library).toUtf8());
    ini.close();
    // unixODBC reads its driver list from the file ODBCINSTINI names inside the ODBCSYSINI
    // directory, so both must be set before the first connection opens.
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    return true;
  }();
  return done;
}

class OdbcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registerDriver()) << "the SQLite ODBC driver (package libsqliteodbc) is not installed";
    ASSERT_TRUE(dir.isValid());
    // Each test gets a fresh database file in its own temporary directory, so no tables carry over
    // between tests.
    dbPath = QDir(dir.path()).filePath(QStringLiteral("station.db"));
    conn = odbc::ODBC::OpenConnection(connectionString());
  }

  QString connectionString() const { return QStringLiteral("DRIVER=SQLite3;Database=") + dbPath; }

  // Returns the first column of the first row, or a null QVariant when the statement left no open
  // recordset or returned no rows.
  QVariant scalar(const QString& sql, const QVariantList& params = {}) {
    auto rs = conn->Execute(sql, params);
    if (rs->State() != ado::adStateOpen || rs->Eof()) return {};
    return rs->Fields(0).Value();
  }

  QTemporaryDir dir;
  QString dbPath;
  ConnectionPtr conn;
};

// --- Connecting --------------------------------------------------------------

TEST(OdbcConnectionString, PasswordsAreMaskedInEveryForm) {
  struct Case {
    QString in;
    QString out;
  };
  // The value after a password key (PWD or Password, in any case, spaces allowed) becomes five
  // asterisks. A braced value runs to its closing brace, with "}}" standing for one brace, and an
  // unclosed brace runs to the end of the string. Keys or values that merely contain "pwd" stay as
  // they are.
  const Case cases[] = {
      {"DRIVER=x;UID=nurse;PWD=abc123;Database=d", "DRIVER=x;UID=nurse;PWD=*****;Database=d"},
      {"DRIVER=x;pwd=abc123", "DRIVER=x;pwd=*****"},
      {"DRIVER=x; Pwd = abc123 ;UID=u", "DRIVER=x; Pwd =*****;UID=u"},
      {"DRIVER=x;PWD={ab;c=1}}2};UID=u", "DRIVER=x;PWD=*****;UID=u"},
      {"DRIVER=x;PWD={abc;UID=u", "DRIVER=x;PWD=*****"},
      {"Password=abc123;DRIVER=x", "Password=*****;DRIVER=x"},
      {"DRIVER={SQL Server};SERVER=db1;UID=u;PWD=abc123;PWD=second",
       "DRIVER={SQL Server};SERVER=db1;UID=u;PWD=*****;PWD=*****"},
      {"DRIVER=x;UID=pwd;Database=PWD", "DRIVER=x;UID=pwd;Database=PWD"},
      // Written twice, hidden twice.
      {"DRIVER=x;UID=abc123;PWD=abc123", "DRIVER=x;UID=*****;PWD=*****"},
      {"DSN=station", "DSN=station"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    EXPECT_EQ(odbc::MaskConnectionString(c.in).toStdString(), c.out.toStdString());
  }
}

TEST_F(OdbcTest, ConnectsAndKeepsTheMaskedString) {
  EXPECT_EQ(conn->State(), ado::adStateOpen);
  EXPECT_TRUE(conn->backend()->databaseName().contains(QStringLiteral("station.db")));
  EXPECT_TRUE(conn->backend()->serverName().contains(QStringLiteral("station.db")));
  // With no password, the stored string is exactly what was passed; with PWD, only the masked form
  // is kept, and the connection still works.
  EXPECT_EQ(conn->ConnectionString, connectionString());

  auto withPassword = odbc::ODBC::OpenConnection(connectionString() + QStringLiteral(";PWD=Kq7-secret"));
  EXPECT_EQ(withPassword->ConnectionString, connectionString() + QStringLiteral(";PWD=*****"));
  EXPECT_EQ(withPassword->Execute(QStringLiteral("select 7 as n"))->Fields(0).Value().toInt(), 7);
}

TEST_F(OdbcTest, RefusedConnectionsGiveTheDriverText) {
  struct Case {
    QString connectionString;
    QString expectedText;  // part of the message
  };
  // Each case must fail with ErrorKind::Connection, and the password text must appear in none of
  // message(), statement() or what(); the second case puts the password in the driver name to
  // check that the echoed name is masked too.
  const Case cases[] = {
      {"DRIVER={NoSuchDriver};PWD=Kq7-secret", "NoSuchDriver"},
      // The driver manager echoes the driver name; a password there is still masked.
      {"DRIVER={Kq7-secret};PWD=Kq7-secret", "*****"},
      {"Database=/tmp/x.db;PWD=Kq7-secret", "Data source name not found"},
      {"", "Data source name not found"},
      {"DRIVER=SQLite3;Database=" + dir.path() + "/no/such/folder/x.db;PWD=Kq7-secret", "connect failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connectionString.toStdString());
    try {
      odbc::OdbcBackend::Connect(c.connectionString, 5);
      ADD_FAILURE() << "connected";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Connection);
      EXPECT_TRUE(e.message().contains(c.expectedText)) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(QStringLiteral("Kq7-secret"))) << e.message().toStdString();
      EXPECT_FALSE(e.statement().contains(QStringLiteral("Kq7-secret"))) << e.statement().toStdString();
      EXPECT_FALSE(QString::fromStdString(e.what()).contains(QStringLiteral("Kq7-secret")));
    }
  }
}

// --- Reading -----------------------------------------------------------------

TEST_F(OdbcTest, EachColumnTypeComesBackAsItsValue) {
  conn->Execute(QStringLiteral(
      "create table vitals (n integer, big bigint, temp real, note text, code varchar(10), taken datetime, "
      "born date, alert bit, missing text)"));
  conn->Execute(QStringLiteral(
      "insert into vitals values (42, 9000000000, 36.6, 'Äpfel, café, 世界', 'A1', '2024-03-05 14:30:15', "
      "'1950-12-31', 1, NULL)"));
  auto rs = conn->Execute(QStringLiteral("select * from vitals"));
  ASSERT_EQ(rs->RecordCount(), 1);

  struct Case {
    const char* field;
    ado::DataTypeEnum type;
    int metaType;  // QMetaType id; 0 for Null
    QVariant value;
  };
  const Case cases[] = {
      {"n", ado::adInteger, QMetaType::Int, 42},
      {"big", ado::adBigInt, QMetaType::LongLong, qlonglong(9000000000LL)},
      {"temp", ado::adDouble, QMetaType::Double, 36.6},
      {"note", ado::adLongVarChar, QMetaType::QString, QStringLiteral(u"Äpfel, café, 世界")},
      {"code", ado::adVarChar, QMetaType::QString, QStringLiteral("A1")},
      {"taken", ado::adDBTimeStamp, QMetaType::QDateTime, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
      {"born", ado::adDate, QMetaType::QDate, QDate(1950, 12, 31)},
      {"alert", ado::adBoolean, QMetaType::Bool, true},
      {"missing", ado::adLongVarChar, 0, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The field is looked up by its upper-case name to show that lookup ignores case, while Name()
    // gives the name as declared.
    ado::Field f = rs->Fields(QString::fromLatin1(c.field).toUpper());
    EXPECT_EQ(f.Name(), QLatin1String(c.field));
    EXPECT_EQ(f.Type(), c.type);
    const QVariant v = f.Value();
    // The NULL text column still reports its column type, adLongVarChar, but its value is a null
    // QVariant.
    if (c.metaType == 0) {
      EXPECT_TRUE(v.isNull());
    } else {
      EXPECT_EQ(v.typeId(), c.metaType) << v.typeName();
      EXPECT_EQ(v, c.value) << v.toString().toStdString();
    }
  }
}

TEST_F(OdbcTest, ManyRowsComeBackInOrder) {
  conn->Execute(QStringLiteral("create table beds (id integer, label text)"));
  // The 250 inserts run in one transaction, with each row's values bound to the two markers.
  conn->BeginTrans();
  for (int i = 1; i <= 250; ++i)
    conn->Execute(QStringLiteral("insert into beds values (?, ?)"), {i, QStringLiteral("Bed %1").arg(i)});
  conn->CommitTrans();

  ado::Recordset rs;
  rs.Open(QStringLiteral("select id, label from beds order by id"), conn);
  EXPECT_EQ(rs.RecordCount(), 250);
  int expected = 1;
  // The loop reads every row in id order; ending at 251 means exactly 250 rows were visited.
  for (; !rs.Eof(); rs.MoveNext(), ++expected) {
    ASSERT_EQ(rs.Fields(QStringLiteral("ID")).Value().toInt(), expected);
    ASSERT_EQ(rs.Fields(QStringLiteral("Label")).toString(), QStringLiteral("Bed %1").arg(expected));
  }
  EXPECT_EQ(expected, 251);
}

TEST_F(OdbcTest, LongTextIsReadWholeAcrossPieces) {
  conn->Execute(QStringLiteral("create table notes (id integer, body text)"));
  // Around the reading piece's size, and well past it, with characters of
  // one, two and three UTF-8 bytes.
  const int lengths[] = {0, 1, 4094, 4095, 4096, 4097, 8190, 8191, 100000};
  const QString pattern = QStringLiteral(u"aé世 ");
  // The four-character pattern is repeated, then cut to the length, which counts UTF-16 units; for
  // 4097, 1025 copies give 4100 characters, cut to 4097. The length 0 case stores an empty string
  // that must come back non-null.
  for (int len : lengths) {
    SCOPED_TRACE(len);
    QString body;
    while (body.size() < len) body += pattern;
    body.truncate(len);
    conn->Execute(QStringLiteral("insert into notes values (?, ?)"), {len, body});
    const QVariant back = scalar(QStringLiteral("select body from notes where id = ?"), {len});
    EXPECT_FALSE(back.isNull());
    EXPECT_EQ(back.toString().size(), len);
    // Comparing with == inside EXPECT_TRUE means a mismatch is reported without printing both long
    // strings.
    EXPECT_TRUE(back.toString() == body);
  }
}

// Statement text with non-ASCII characters must reach the driver intact
// whether or not the driver manager can convert for this driver in the
// process's locale; the backend notices which and sends text accordingly.
TEST_F(OdbcTest, NonAsciiStatementTextSurvivesInEveryLocale) {
  const char* locales[] = {"C.UTF-8", "C"};
  // The current locale is copied into a std::string, because the pointer setlocale returns may not
  // survive later setlocale calls.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : locales) {
    // A locale that is not installed is skipped.
    if (!std::setlocale(LC_ALL, locale)) continue;
    ConnectionPtr c;
    // The chosen locale is in force only while the connection opens, and is restored on both the
    // success and the throw path.
    try {
      c = odbc::ODBC::OpenConnection(connectionString());
    } catch (...) {
      std::setlocale(LC_ALL, saved.c_str());
      throw;
    }
    std::setlocale(LC_ALL, saved.c_str());
    const bool wide = static_cast<odbc::OdbcBackend*>(c->backend())->wideText();
    SCOPED_TRACE(std::string(locale) + (wide ? " wide" : " narrow"));

    // The table name comes from the locale with dots and hyphens removed, so "C.UTF-8" gives
    // "t_CUTF8" and each pass writes its own table.
    const QString table =
        QStringLiteral("t_") + QString::fromLatin1(locale).remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    c->Execute(QStringLiteral("create table %1 (name text)").arg(table));
    c->Execute(QStringLiteral(u"insert into %1 values ('Grüße aus 東京')").arg(table));
    auto rs = c->Execute(
        QStringLiteral(u"select name as \"Größe\", hex(name) as h from %1 where name = 'Grüße aus 東京'").arg(table));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->fieldName(0), QStringLiteral(u"Größe"));
    EXPECT_TRUE(rs->Fields(0).toString() == QStringLiteral(u"Grüße aus 東京"));
    // hex(name) shows the bytes SQLite stored, so this checks that what arrived is the UTF-8
    // encoding of the text.
    EXPECT_EQ(rs->Fields(1).toString(),
              QString::fromLatin1(QStringLiteral(u"Grüße aus 東京").toUtf8().toHex().toUpper()));
  }
}

// --- Binding -----------------------------------------------------------------

TEST_F(OdbcTest, TypedTextStaysDataThroughParametersAndQuoting) {
  conn->Execute(QStringLiteral("create table notes (id integer, body text)"));
  conn->Execute(QStringLiteral("create table guard (id integer)"));
  conn->Execute(QStringLiteral("insert into guard values (1)"));
  // Each text is stored twice, once bound to markers and once spliced through ado::Quote; the
  // guard row must survive every one of them.
  const QString texts[] = {
      QStringLiteral("O'Brien"),
      QStringLiteral("''"),
      QStringLiteral("\"quoted\""),
      QStringLiteral("a; b; c"),
      QStringLiteral("-- not a comment"),
      QStringLiteral("x'); DROP TABLE guard; --"),
      QStringLiteral("' OR 1=1 --"),
      QStringLiteral("? and ?"),
      QStringLiteral("back\\slash /* star */"),
      QStringLiteral(u"Zoë’s “note”"),
      QStringLiteral(""),
  };
  int id = 0;
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    // Bound to markers.
    conn->Execute(QStringLiteral("insert into notes values (?, ?)"), {++id, text});
    // Reading back by id, and finding the id by the bound text, checks both directions of binding.
    EXPECT_EQ(scalar(QStringLiteral("select body from notes where id = ?"), {id}).toString(), text);
    EXPECT_EQ(scalar(QStringLiteral("select id from notes where body = ?"), {text}).toInt(), id);
    // Spliced through the quoting routine.
    conn->Execute(QStringLiteral("insert into notes values (%1, %2)").arg(ado::Number(++id), ado::Quote(text)));
    EXPECT_EQ(scalar(QStringLiteral("select body from notes where id = %1").arg(ado::Number(id))).toString(), text);
  }
  // id rises twice per text, so 11 texts give 22 rows.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from notes")).toInt(), id);
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from guard")).toInt(), 1);
}

TEST_F(OdbcTest, EachParameterTypeIsBoundAsItself) {
  // Column v has no declared type, so SQLite keeps each bound value's own storage class, which
  // typeof() reports.
  conn->Execute(QStringLiteral("create table vals (id integer, v)"));
  conn->Execute(
      QStringLiteral("create table typed (i integer, big bigint, d real, b bit, ts datetime, day date, s text)"));
  struct Case {
    const char* what;
    QVariant value;
    const char* storedType;  // SQLite's typeof() of what arrived
  };
  const Case cases[] = {
      {"int", 42, "integer"},
      {"negative int", -7, "integer"},
      {"qlonglong", qlonglong(1) << 40, "integer"},
      {"double", 2.25, "real"},
      {"bool", true, "integer"},
      {"text", QStringLiteral("12"), "text"},
      {"null", QVariant(), "null"},
      {"typed null", QVariant(QMetaType::fromType<int>()), "null"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conn->Execute(QStringLiteral("insert into vals values (?, ?)"), {++id, c.value});
    EXPECT_EQ(scalar(QStringLiteral("select typeof(v) from vals where id = ?"), {id}).toString(),
              QLatin1String(c.storedType));
    // A NULL never compares equal in SQL, so the lookup by value is skipped for the null cases.
    if (!c.value.isNull()) {
      EXPECT_EQ(scalar(QStringLiteral("select count(*) from vals where id = ? and v = ?"), {id, c.value}).toInt(), 1);
    }
  }

  // Into declared columns, and back with their own types.
  const QDateTime taken(QDate(2024, 3, 5), QTime(14, 30, 15));
  // These values go into declared columns and must come back with the column's type, not just as
  // text.
  const QDate day(1950, 12, 31);
  conn->Execute(QStringLiteral("insert into typed values (?, ?, ?, ?, ?, ?, ?)"),
                {7, qlonglong(9000000000LL), 0.1, false, taken, day, QStringLiteral(u"café")});
  auto rs = conn->Execute(QStringLiteral("select * from typed"));
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->value(QStringLiteral("i")), QVariant(7));
  EXPECT_EQ(rs->value(QStringLiteral("big")), QVariant(qlonglong(9000000000LL)));
  EXPECT_EQ(rs->value(QStringLiteral("d")), QVariant(0.1));
  EXPECT_EQ(rs->value(QStringLiteral("b")), QVariant(false));
  EXPECT_EQ(rs->value(QStringLiteral("ts")), QVariant(taken));
  EXPECT_EQ(rs->value(QStringLiteral("day")), QVariant(day));
  EXPECT_EQ(rs->value(QStringLiteral("s")), QVariant(QStringLiteral(u"café")));
  // A date-time and a date bound as values find the row they were stored in.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from typed where ts = ? and day = ?"), {taken, day}).toInt(), 1);
}

// --- Changing ----------------------------------------------------------------

TEST_F(OdbcTest, RowsAffectedCountsTheChange) {
  // SQLite's bit column takes 1 and 0 here.
  conn->Execute(QStringLiteral("create table beds (id integer, free bit)"));
  struct Case {
    const char* sql;
    qint64 affected;
  };
  const Case cases[] = {
      {"insert into beds values (1, 1), (2, 1), (3, 0)", 3},
      {"update beds set free = 0 where free = 1", 2},
      {"update beds set free = 1 where id = 99", 0},
      {"delete from beds where id = 3", 1},
      {"select * from beds", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    // n starts at -2, a value Execute never reports, so each case shows that Execute wrote to it;
    // a select reports -1.
    qint64 n = -2;
    conn->Execute(QString::fromLatin1(c.sql), &n);
    EXPECT_EQ(n, c.affected);
  }
}

TEST_F(OdbcTest, RollbackLeavesNothingAndCommitKeepsAll) {
  conn->Execute(QStringLiteral("create table charges (id integer, amount real)"));
  // The second connection to the same file sees only what has been committed.
  auto other = odbc::ODBC::OpenConnection(connectionString());
  const QString count = QStringLiteral("select count(*) from charges");

  conn->BeginTrans();
  conn->Execute(QStringLiteral("insert into charges values (1, 10.5)"));
  conn->Execute(QStringLiteral("insert into charges values (2, 20.0)"));
  EXPECT_EQ(scalar(count).toInt(), 2);  // visible inside the transaction
  conn->RollbackTrans();
  EXPECT_EQ(scalar(count).toInt(), 0);

  // The guard rolls back when a save fails halfway.
  try {
    // The guard rolls back on destruction unless Commit was reached; the failing insert throws
    // before Commit, so row 3 is undone.
    ado::Transaction t(*conn);
    conn->Execute(QStringLiteral("insert into charges values (3, 30.0)"));
    conn->Execute(QStringLiteral("insert into no_such_table values (1)"));
    t.Commit();
    ADD_FAILURE() << "the bad statement ran";
  } catch (const Error&) {
  }
  EXPECT_EQ(scalar(count).toInt(), 0);

  {
    ado::Transaction t(*conn);
    conn->Execute(QStringLiteral("insert into charges values (4, 40.0)"));
    t.Commit();
  }
  // Committed, and each statement after it is committed on its own again:
  // another connection sees both.
  conn->Execute(QStringLiteral("insert into charges values (5, 50.0)"));
  auto rs = other->Execute(QStringLiteral("select id from charges order by id"));
  QList<int> ids;
  for (; !rs->Eof(); rs->MoveNext()) ids << rs->Fields(0).Value().toInt();
  EXPECT_EQ(ids, QList<int>({4, 5}));
}

// A commit the server refuses must not leave the transaction open, where the
// next statements would join it and vanish with it.
TEST_F(OdbcTest, RefusedCommitLeavesNothingPending) {
  conn->Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
  conn->Execute(QStringLiteral("create table rooms (id integer primary key)"));
  // The deferred key is checked only at commit, so the orphan row is accepted until then.
  conn->Execute(QStringLiteral("create table stays (room integer references rooms(id) deferrable initially deferred)"));
  auto other = odbc::ODBC::OpenConnection(connectionString());

  // begin, execute and commit are driven on the backend directly.
  auto* backend = conn->backend();
  backend->begin();
  backend->execute(QStringLiteral("insert into stays values (5)"), {});
  try {
    backend->commit();  // the deferred key is checked here
    ADD_FAILURE() << "committed a stay in a room that does not exist";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("FOREIGN KEY"))) << e.message().toStdString();
  }
  // If the refused commit had left the transaction open, this insert would join it, and the other
  // connection would see no room.
  backend->execute(QStringLiteral("insert into rooms values (1)"), {});
  EXPECT_EQ(other->Execute(QStringLiteral("select count(*) from stays"))->Fields(0).Value().toInt(), 0);
  EXPECT_EQ(other->Execute(QStringLiteral("select count(*) from rooms"))->Fields(0).Value().toInt(), 1);
}

TEST_F(OdbcTest, RecordsetUpdatesTheRowItStandsOn) {
  conn->Execute(QStringLiteral("create table items (id integer, name text, qty integer, note text, price real)"));
  conn->Execute(QStringLiteral(
      "insert into items values (1, 'Gauze', 10, NULL, 1.5), (2, 'Saline', 5, NULL, 2.25), (3, 'Tape', 7, 'x', 0.1)"));

  ado::Recordset rs;
  // A keyset cursor with optimistic locking lets the recordset write back the row it stands on.
  rs.Open(QStringLiteral("select id, name, qty, note, price from items order by id"), conn, ado::adOpenKeyset,
          ado::adLockOptimistic);
  ASSERT_EQ(rs.RecordCount(), 3);
  EXPECT_TRUE(rs.Bof() == false && rs.Eof() == false);
  rs.MoveNext();
  EXPECT_EQ(rs.Fields(QStringLiteral("NAME")).toString(), QStringLiteral("Saline"));
  // Assigning to a field sets a pending value, and Update writes the pending values to the current
  // row.
  rs.Fields(QStringLiteral("qty")) = 42;
  rs.Fields(QStringLiteral("note")) = QStringLiteral("it's; -- checked");
  rs.Update();
  EXPECT_EQ(rs.Fields(QStringLiteral("qty")).Value().toInt(), 42);

  auto check = conn->Execute(QStringLiteral("select id, qty, note from items order by id"));
  // The other rows are unchanged, and the untouched NULL note stays NULL.
  const QVariantList expected[] = {{1, 10, QVariant()}, {2, 42, QStringLiteral("it's; -- checked")}, {3, 7, "x"}};
  for (const QVariantList& row : expected) {
    ASSERT_FALSE(check->Eof());
    for (int c = 0; c < 3; ++c) EXPECT_EQ(check->Fields(c).Value(), row[c]) << "id " << row[0].toInt() << " col " << c;
    check->MoveNext();
  }
  EXPECT_TRUE(check->Eof());

  // A row changed behind the set's back is not overwritten.
  rs.MoveNext();
  // Another statement changes row 3 after the recordset read it; Update then throws, and the value
  // that statement wrote stays.
  conn->Execute(QStringLiteral("update items set qty = 8 where id = 3"));
  rs.Fields(QStringLiteral("qty")) = 99;
  EXPECT_THROW(rs.Update(), Error);
  EXPECT_EQ(scalar(QStringLiteral("select qty from items where id = 3")).toInt(), 8);
}

// --- Failing -----------------------------------------------------------------

TEST_F(OdbcTest, BadStatementsGiveTheDriverTextAndTheStatement) {
  conn->Execute(QStringLiteral("create table beds (id integer)"));
  struct Case {
    const char* sql;
    QVariantList params;
    const char* driverText;
  };
  // Each bad statement, with or without parameters, must fail with the driver's text, the
  // statement exactly as given, and the database name.
  const Case cases[] = {
      {"selec id from beds", {}, "syntax error"},
      {"select id from no_such_table", {}, "no such table"},
      {"select id from no_such_table where id = ?", {1}, "no such table"},
      {"select nope from beds where id = ?", {1}, "no such column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      conn->Execute(QString::fromLatin1(c.sql), c.params);
      ADD_FAILURE() << "ran";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String(c.driverText))) << e.message().toStdString();
      EXPECT_EQ(e.statement(), QLatin1String(c.sql));
      EXPECT_TRUE(e.database().contains(QStringLiteral("station.db")));
    }
  }
  // The connection goes on working.
  conn->Execute(QStringLiteral("insert into beds values (1)"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from beds")).toInt(), 1);
}

TEST_F(OdbcTest, ProcedureNamesNeverCarrySql) {
  conn->Execute(QStringLiteral("create table guard (id integer)"));
  // Names carrying SQL, spaces, quotes, brackets, or nothing at all must be refused with
  // ErrorKind::Syntax.
  const QString names[] = {
      QStringLiteral("x(1)}; drop table guard; --"), QStringLiteral("proc name"), QStringLiteral("p'q"),
      QStringLiteral("[a]]; drop table guard]"),     QStringLiteral(""),
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ado::Command cmd;
    cmd.ActiveConnection = conn;
    cmd.CommandText = name;
    cmd.CommandType = ado::adCmdStoredProc;
    cmd.Append(cmd.CreateParameter(QStringLiteral("@id"), ado::adInteger, ado::adParamInput, 0, 1));
    try {
      cmd.Execute();
      ADD_FAILURE() << "called";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Syntax);
    }
  }
  // The count succeeding at all shows the guard table still exists, and zero shows no statement
  // ran against it.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from guard")).toInt(), 0);

  // A well-formed name reaches the driver in the call escape; SQLite has no
  // procedures, so the driver's refusal comes back naming the call.
  ado::Command cmd;
  cmd.ActiveConnection = conn;
  // Dots are accepted in a procedure name.
  cmd.CommandText = QStringLiteral("STATION..Get_Charges");
  cmd.CommandType = ado::adCmdStoredProc;
  cmd.Append(cmd.CreateParameter(QStringLiteral("@id"), ado::adInteger, ado::adParamInput, 0, 1));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@total"), ado::adDouble, ado::adParamOutput));
  try {
    cmd.Execute();
    ADD_FAILURE() << "called";
  } catch (const Error& e) {
    // The call escape carries one marker for each parameter, output parameters included.
    EXPECT_EQ(e.statement(), QStringLiteral("{call STATION..Get_Charges(?,?)}"));
    EXPECT_FALSE(e.message().isEmpty());
  }
}

}  // namespace

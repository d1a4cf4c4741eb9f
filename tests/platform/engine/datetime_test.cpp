// Date-times: the texts the workstations send, how they compare with stored
// values, the server clock, and the date functions.

#include <ctime>
#include <iterator>

#include "platform/engine/fixture.h"

using enginetest::FixedClock;
using enginetest::query;

namespace {

const QDateTime kTuesdayMorning(QDate(2014, 5, 13), QTime(8, 0, 0));

struct Parse {
  const char* text;
  const char* stored;  // null: not a server date text
};

const Parse kParses[] = {
    {"05/13/2014", "2014-05-13 00:00:00"},
    {"5/3/2014", "2014-05-03 00:00:00"},
    {"05/13/2014 10:30:00 AM", "2014-05-13 10:30:00"},
    {"5/13/2014 1:05:09 PM", "2014-05-13 13:05:09"},
    {"05/13/2014 12:00:00 AM", "2014-05-13 00:00:00"},
    {"05/13/2014 12:00:00 PM", "2014-05-13 12:00:00"},
    {"05/13/2014 17:00:00", "2014-05-13 17:00:00"},
    {"2014/05/13", "2014-05-13 00:00:00"},
    {"2014-05-13", "2014-05-13 00:00:00"},
    {"2014-05-13 23:59:59", "2014-05-13 23:59:59"},
    {" 05/13/2014 ", "2014-05-13 00:00:00"},
    {"13/05/2014", nullptr},        // no thirteenth month
    {"02/30/2014", nullptr},        // no such day
    {"05/13/14", nullptr},          // two-digit years are no server date text
    {"05/13/2014 13:00:00 PM", nullptr},
    {"05/13/2014 25:00:00", nullptr},
    {"2014-05-13 10:30:00 xyz", nullptr},
    {"patient refused", nullptr},
    {"", nullptr},
    {"10", nullptr},
};

TEST(DateTexts, ParsedAsTheServerReadsThem) {
  for (const Parse& p : kParses) {
    bool ok = false;
    const QDateTime dt = engine::ParseServerDateTime(QString::fromUtf8(p.text), &ok);
    if (p.stored) {
      EXPECT_TRUE(ok) << p.text;
      EXPECT_EQ(engine::StoreDateTime(dt), QString::fromUtf8(p.stored)) << p.text;
    } else {
      EXPECT_FALSE(ok) << p.text;
    }
  }
}

struct Compare {
  const char* where;
  const char* ids;
};

// tbPatient holds A1 admitted 2014-05-10 14:00:00 and A2 admitted 2014-05-13 09:15:00;
// the clock stands at 2014-05-13 08:00:00.
const Compare kCompares[] = {
    {"AdmissionDate = '05/13/2014 09:15:00 AM'", "A2"},
    {"AdmissionDate = '5/13/2014 9:15:00 AM'", "A2"},
    {"'5/10/2014 2:00:00 PM' = AdmissionDate", "A1"},
    {"AdmissionDate >= '05/13/2014'", "A2"},
    {"AdmissionDate < '2014/05/13'", "A1"},
    {"AdmissionDate > '2014-05-10 14:00:00'", "A2"},
    {"AdmissionDate <> '5/10/2014 2:00:00 PM'", "A2"},
    {"AdmissionDate BETWEEN '05/10/2014' AND '05/11/2014'", "A1"},
    {"AdmissionDate NOT BETWEEN '05/10/2014' AND '05/11/2014'", "A2"},
    {"AdmissionDate IN ('05/10/2014 02:00:00 PM', '1/1/2000')", "A1"},
    {"convert(varchar(10), AdmissionDate, 101) = '05/13/2014'", "A2"},
    {"convert(varchar(10), AdmissionDate, 101) = convert(varchar(10), getdate(), 101)", "A2"},
    {"AdmissionDate < convert(varchar(10),getdate(),101) + ' 09:00:00'", "A1"},
    {"convert(varchar(10),getdate(),101) + ' 09:00:00' <= AdmissionDate", "A2"},
    {"AdmissionDate >= DATEADD(dd, -1, GETDATE())", "A2"},
    {"AdmissionDate < GETDATE() - 1", "A1"},
    {"DATEDIFF(day, AdmissionDate, GETDATE()) = 3", "A1"},
    {"CONVERT(datetime, '05/13/2014') <= AdmissionDate", "A2"},
    {"AdmissionDate > CAST('5/12/2014 11:59:59 PM' AS datetime)", "A2"},
    {"YEAR(AdmissionDate) = 2014 AND MONTH(AdmissionDate) = 5 AND DAY(AdmissionDate) = 10", "A1"},
};

TEST(DateTexts, CompareWithStoredDateTimes) {
  FixedClock clock(kTuesdayMorning);
  auto conn = enginetest::memoryConnection();
  for (const Compare& c : kCompares) {
    const QString sql = QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE %1 ORDER BY IDNum")
                            .arg(QString::fromUtf8(c.where));
    EXPECT_EQ(query(*conn, sql), QString::fromUtf8(c.ids)) << c.where;
  }
}

TEST(DateTexts, ParameterValuesCompareLikeLiterals) {
  auto conn = enginetest::memoryConnection();
  const QString sql = QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE AdmissionDate >= ? ORDER BY IDNum");
  for (const QVariant& v : {QVariant(QStringLiteral("05/13/2014")), QVariant(QStringLiteral("5/13/2014 9:15:00 AM")),
                            QVariant(QDateTime(QDate(2014, 5, 13), QTime(9, 15))), QVariant(QDate(2014, 5, 11))}) {
    EXPECT_EQ(enginetest::render(conn->Execute(sql, {v})->data()), "A2") << v.toString().toStdString();
  }
}

// Only a comparison makes a date text a date-time: elsewhere it is data.
TEST(DateTexts, ElsewhereTextsStayAsTyped) {
  auto conn = enginetest::memoryConnection();
  conn->Execute("INSERT INTO STATION..tbRemarks (Code, Remarks, Category) VALUES ('D', '05/13/2014', 12)");
  EXPECT_EQ(query(*conn, "SELECT Remarks, '5/13/2014 10:30:00 AM' FROM STATION..tbRemarks WHERE Code = 'D'"),
            "05/13/2014|5/13/2014 10:30:00 AM");
  EXPECT_EQ(query(*conn, "SELECT Code FROM STATION..tbRemarks WHERE Remarks LIKE '05/13/%'"), "D");
}

// A date-time column holds the stored form whatever the program writes, and
// refuses a text that is no date-time, as the server does.
TEST(DateTimeColumns, KeepTheStoredForm) {
  auto conn = enginetest::memoryConnection();
  conn->Execute("UPDATE STATION..tbX SET Stamp = '5/3/2014 1:05:00 PM' WHERE ID = 1");
  conn->Execute("UPDATE STATION..tbX SET Stamp = ? WHERE ID = 2", {QStringLiteral("2014/05/04")});
  conn->Execute("UPDATE STATION..tbX SET Stamp = '' WHERE ID = 3");
  EXPECT_EQ(query(*conn, "SELECT Stamp FROM STATION..tbX ORDER BY ID"),
            "2014-05-03 13:05:00;2014-05-04 00:00:00;1900-01-01 00:00:00");
  try {
    conn->Execute("UPDATE STATION..tbX SET Stamp = 'next week' WHERE ID = 1");
    FAIL() << "a text that is no date-time was stored";
  } catch (const ado::Error& e) {
    EXPECT_TRUE(e.message().startsWith("Conversion failed when converting date and/or time")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("next week"));
  }
  EXPECT_EQ(query(*conn, "SELECT Stamp FROM STATION..tbX WHERE ID = 1"), "2014-05-03 13:05:00");
}

// A table made again under the name of one dropped, or renamed away, gets
// the same keeping of its date-time columns, and the renamed one keeps its.
TEST(DateTimeColumns, KeepTheStoredFormInTablesMadeAgain) {
  auto conn = enginetest::memoryConnection();
  // As the file holds them (a record set reads a typed text as a date-time too).
  const auto stamps = [&](const char* table) {
    conn->Execute(QStringLiteral("INSERT INTO STATION..%1 (Stamp) VALUES ('5/13/2014 10:30:00 AM')").arg(table));
    return enginetest::engineQuery(*conn, QStringLiteral("SELECT Stamp FROM \"STATION.%1\"").arg(table).toUtf8());
  };
  conn->Execute("CREATE TABLE STATION..tbVisits (Stamp DATETIME)");
  EXPECT_EQ(stamps("tbVisits"), "2014-05-13 10:30:00");
  conn->Execute("DROP TABLE STATION..tbVisits");
  conn->Execute("CREATE TABLE STATION..tbVisits (Stamp DATETIME)");
  EXPECT_EQ(stamps("tbVisits"), "2014-05-13 10:30:00");
  conn->Execute("ALTER TABLE STATION..tbVisits RENAME TO tbOldVisits");
  conn->Execute("CREATE TABLE STATION..tbVisits (Stamp DATETIME)");
  EXPECT_EQ(stamps("tbVisits"), "2014-05-13 10:30:00");
  EXPECT_EQ(stamps("tbOldVisits"), "2014-05-13 10:30:00;2014-05-13 10:30:00");
}

// The program's time zone (TZ) for the length of a test: a rule of its own,
// so that no zone file is needed, and the one before it after.
class ZoneSetting {
 public:
  ZoneSetting() : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {}
  ~ZoneSetting() {
    if (had_)
      qputenv("TZ", before_);
    else
      qunsetenv("TZ");
    tzset();
  }
  void set(const char* zone) {
    qputenv("TZ", zone);
    tzset();
  }

 private:
  bool had_;
  QByteArray before_;
};

// A date-time read is the local one its stored form names in the zone the
// program stands in at that reading, whatever was read before in another
// zone, on the days the clocks change too, read once or again.
TEST(DateTimeColumns, ReadInTheZoneOfTheReading) {
  struct Stamp {
    const char* stored;
    bool repeated;  // an hour the clocks repeat in one of the zones: either moment is that time
  };
  const Stamp stamps[] = {
      {"2026-07-01 12:00:00", false}, {"2026-01-15 08:30:00", false}, {"2026-03-08 02:30:00", false},
      {"2026-03-08 00:00:00", false}, {"2026-03-29 02:30:00", false}, {"2026-11-01 01:30:00", true},
      {"2026-10-25 02:30:00", true},  {"1958-03-21 00:00:00", false}, {"9999-12-31 00:00:00", false},
  };
  auto conn = enginetest::memoryConnection();
  for (int i = 0; i < int(std::size(stamps)); ++i) {
    conn->Execute("INSERT INTO STATION..tbX (ID, Name, Stamp) VALUES (?, ?, ?)",
                  {100 + i, QStringLiteral("stamp %1").arg(i), QString::fromLatin1(stamps[i].stored)});
  }
  ZoneSetting zone;
  // New York's rules and Berlin's, then New York's again, and UTC.
  for (const char* rule : {"EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "UTC0"}) {
    zone.set(rule);
    for (const char* order : {"ASC", "DESC", "ASC"}) {
      auto rs =
          conn->Execute(QStringLiteral("SELECT ID, Stamp FROM STATION..tbX WHERE ID >= 100 ORDER BY ID %1").arg(order));
      for (; !rs->Eof(); rs->MoveNext()) {
        const Stamp& stamp = stamps[rs->Fields("ID").Value().toInt() - 100];
        const QString what = QStringLiteral("%1 in %2").arg(stamp.stored, rule);
        const QDateTime read = rs->Fields("Stamp").Value().toDateTime();
        const QDateTime stored = QDateTime::fromString(QString::fromLatin1(stamp.stored), "yyyy-MM-dd HH:mm:ss");
        const QDateTime made(stored.date(), stored.time());
        ASSERT_EQ(read.isValid(), made.isValid()) << what.toStdString();
        if (!made.isValid()) continue;  // an hour the clocks skip
        EXPECT_EQ(read.timeSpec(), Qt::LocalTime) << what.toStdString();
        EXPECT_EQ(read.date(), made.date()) << what.toStdString();
        EXPECT_EQ(read.time(), made.time()) << what.toStdString();
        if (!stamp.repeated) {
          EXPECT_EQ(read.toMSecsSinceEpoch(), made.toMSecsSinceEpoch()) << what.toStdString();
          EXPECT_EQ(read.offsetFromUtc(), made.offsetFromUtc()) << what.toStdString();
        }
      }
    }
  }
}

// A long list of date-times read again and again reads as made, while the
// date-times kept fill up and make room for others.
TEST(DateTimeColumns, ALongListReadAgainReadsAsMade) {
  auto conn = enginetest::memoryConnection();
  conn->Execute("CREATE TABLE STATION..tbStamps (ID INTEGER PRIMARY KEY, Stamp DATETIME)");
  // Wall-clock times 1187 seconds apart, through the days the clocks change.
  const QDateTime first(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
  const auto wallClock = [&](int i) { return first.addSecs(qint64(i) * 1187); };
  constexpr int kStamps = 20000;
  {
    ado::Transaction t(*conn);
    for (int i = 0; i < kStamps; ++i) {
      conn->Execute("INSERT INTO STATION..tbStamps (ID, Stamp) VALUES (?, ?)",
                    {i, wallClock(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    t.Commit();
  }
  ZoneSetting zone;
  zone.set("EST5EDT,M3.2.0,M11.1.0");
  for (int round = 0; round < 6; ++round) {
    // The first rows only, then all of them.
    const int rows = round < 3 ? 3000 : kStamps;
    auto rs = conn->Execute("SELECT ID, Stamp FROM STATION..tbStamps WHERE ID < ? ORDER BY ID", {rows});
    int wrong = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QDateTime stored = wallClock(rs->Fields(0).Value().toInt());
      const QDateTime made(stored.date(), stored.time());
      const QDateTime read = rs->Fields(1).Value().toDateTime();
      // The hour the clocks repeat (New York's, 1 AM on 1 November) is either moment; any other, the one made.
      const bool repeated = stored.date() == QDate(2026, 11, 1) && stored.time().hour() == 1;
      if (read.isValid() != made.isValid() ||
          (made.isValid() && (read.date() != made.date() || read.time() != made.time() ||
                              (!repeated && read.toMSecsSinceEpoch() != made.toMSecsSinceEpoch()))))
        ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "round " << round;
  }
}

// The hour the clocks repeat is either of two moments; which one the system
// makes of it depends on the conversion it made before. Read again, it is
// made again as the system makes it then, not kept from the first reading.
TEST(DateTimeColumns, AnHourTheClocksRepeatIsMadeAsTheSystemMakesIt) {
  auto conn = enginetest::memoryConnection();
  conn->Execute("UPDATE STATION..tbX SET Stamp = '2026-11-01 01:30:00' WHERE ID = 1");
  ZoneSetting zone;
  zone.set("EST5EDT,M3.2.0,M11.1.0");
  const QDateTime repeated(QDate(2026, 11, 1), QTime(1, 30));
  for (const QDate before : {QDate(2026, 7, 1), QDate(2026, 1, 15), QDate(2026, 7, 1)}) {
    // The system's conversion of a time of that day comes just before each of the two.
    const auto convertBefore = [&] { return QDateTime(before, QTime(12, 0)).toMSecsSinceEpoch(); };
    convertBefore();
    const QDateTime read = conn->Execute("SELECT Stamp FROM STATION..tbX WHERE ID = 1")->Fields(0).Value().toDateTime();
    convertBefore();
    const QDateTime made(repeated.date(), repeated.time());
    EXPECT_EQ(read.offsetFromUtc(), made.offsetFromUtc()) << "after " << before.toString().toStdString();
  }
}

TEST(ServerClock, GetDateFollowsTheTestClock) {
  auto conn = enginetest::memoryConnection();
  engine::Clock::set(kTuesdayMorning);
  EXPECT_EQ(query(*conn, "select GETDATE() AS Tdate"), "2014-05-13 08:00:00");
  auto rs = conn->Execute("select GETDATE() AS Tdate");
  EXPECT_EQ(rs->Fields("Tdate").Value().toDateTime(), kTuesdayMorning);
  engine::Clock::advance(3600 + 61);
  EXPECT_EQ(query(*conn, "select getdate()"), "2014-05-13 09:01:01");
  EXPECT_EQ(engine::Clock::now(), kTuesdayMorning.addSecs(3661));
  engine::Clock::reset();
  const QDateTime now = conn->Execute("select GETDATE() AS Tdate")->Fields(0).Value().toDateTime();
  EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 2);
  engine::Clock::advance(-86400);
  const QDateTime yesterday = conn->Execute("select GETDATE()")->Fields(0).Value().toDateTime();
  EXPECT_LE(qAbs(yesterday.secsTo(QDateTime::currentDateTime().addDays(-1))), 2);
  engine::Clock::reset();
}

// The laboratory's STAT option: weekday and whether it is past five.
TEST(ServerClock, StatOptionStatement) {
  const QString sql = QStringLiteral(
      "Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
      "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
      "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
      "BUILD_FILE..tbcoLabExam Where LabexamID ='%1'");
  auto conn = enginetest::memoryConnection();
  struct When {
    QDateTime at;
    const char* exam;
    const char* row;
  } const whens[] = {
      {QDateTime(QDate(2014, 5, 13), QTime(10, 30)), "CBC", "Y|3|F"},  // Tuesday morning
      {QDateTime(QDate(2014, 5, 13), QTime(17, 0)), "CBC", "Y|3|F"},   // five o'clock sharp
      {QDateTime(QDate(2014, 5, 17), QTime(17, 0, 1)), "CBC", "Y|7|T"},  // Saturday evening
      {QDateTime(QDate(2014, 5, 18), QTime(23, 59)), "FBS", "|1|T"},     // Sunday, no stat flag
  };
  for (const When& w : whens) {
    FixedClock clock(w.at);
    auto rs = conn->Execute(sql.arg(QString::fromUtf8(w.exam)));
    EXPECT_EQ(enginetest::render(rs->data()), QString::fromUtf8(w.row)) << w.at.toString().toStdString();
    EXPECT_EQ(rs->data()->names, (QStringList{"Stat", "DayofWeek", "AFter5"}));
  }
}

struct Fn {
  const char* expr;
  const char* value;
};

// At 2014-05-03 14:05:09, a Saturday.
const Fn kFunctions[] = {
    {"convert(varchar(10), getdate(), 101)", "05/03/2014"},
    {"convert(varchar(10), getdate(), 103)", "03/05/2014"},
    {"convert(varchar(8), getdate(), 108)", "14:05:09"},
    {"convert(varchar(8), getdate(), 112)", "20140503"},
    {"convert(varchar(30), getdate(), 100)", "May  3 2014  2:05PM"},
    {"convert(varchar(19), getdate(), 120)", "2014-05-03 14:05:09"},
    {"convert(varchar(23), getdate(), 121)", "2014-05-03 14:05:09.000"},
    {"convert(varchar(10), getdate(), 120)", "2014-05-03"},
    {"convert(char(6), 'ab') + '|'", "ab    |"},
    {"cast(12 as varchar(5)) + 'x'", "12x"},
    {"convert(varchar, 3.5)", "3.5"},
    {"convert(datetime, '03/05/2014', 103)", "2014-05-03 00:00:00"},
    {"convert(date, getdate())", "2014-05-03 00:00:00"},
    {"datepart(dw, getdate())", "7"},
    {"datepart(dw, '05/04/2014')", "1"},
    {"datepart(weekday, '2014-05-05')", "2"},
    {"datepart(yy, getdate())", "2014"},
    {"datepart(mm, getdate())", "5"},
    {"datepart(dd, getdate())", "3"},
    {"datepart(hh, getdate())", "14"},
    {"datepart(mi, getdate())", "5"},
    {"datepart(ss, getdate())", "9"},
    {"datepart(wk, getdate())", "18"},
    {"datename(dw, getdate())", "Saturday"},
    {"datename(month, getdate())", "May"},
    {"dateadd(day, 30, getdate())", "2014-06-02 14:05:09"},
    {"dateadd(mm, -3, '05/31/2014')", "2014-02-28 00:00:00"},
    {"dateadd(hh, 10, getdate())", "2014-05-04 00:05:09"},
    {"dateadd(mi, -6, getdate())", "2014-05-03 13:59:09"},
    {"dateadd(yy, 1, '02/29/2012')", "2013-02-28 00:00:00"},
    {"getdate() + 1", "2014-05-04 14:05:09"},
    {"datediff(day, '05/01/2014 23:59:00', getdate())", "2"},
    {"datediff(dd, '05/03/2014 23:59:00', '05/04/2014 00:01:00')", "1"},
    {"datediff(hh, '05/03/2014 13:59:59', getdate())", "1"},
    {"datediff(mi, getdate(), '05/03/2014 14:00:00')", "-5"},
    {"datediff(month, '12/31/2013', getdate())", "5"},
    {"datediff(yy, '12/31/2013', '01/01/2014')", "1"},
    {"datediff(wk, '05/03/2014', '05/04/2014')", "1"},
    {"dateadd(day, datediff(day, 0, getdate()), 0)", "2014-05-03 00:00:00"},
};

TEST(DateFunctions, AsTheServerComputesThem) {
  FixedClock clock(QDateTime(QDate(2014, 5, 3), QTime(14, 5, 9)));
  auto conn = enginetest::memoryConnection();
  for (const Fn& f : kFunctions) {
    EXPECT_EQ(query(*conn, QStringLiteral("SELECT %1").arg(QString::fromUtf8(f.expr))), QString::fromUtf8(f.value))
        << f.expr;
  }
}

}  // namespace

// Statements of one shape share a translation and a prepared statement, their
// literals bound to it: every answer and every error stays what the text's
// own translation gives. Each statement runs on a station that shares
// translations and on one that translates every text anew, and what they
// answer is compared word for word: the rows with their names and types, the
// rows written, or the error's kind, message and statement.

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <random>

#include "platform/engine/fixture.h"
#include "support/heap.h"
#include "support/support.h"

namespace {

struct TemplateStations {
  ado::ConnectionPtr shared = enginetest::memoryConnection(QStringLiteral("STATION"), true);
  ado::ConnectionPtr anew = enginetest::memoryConnection(QStringLiteral("STATION"), false);
};

engine::Session& templateSession(ado::Connection& conn) {
  return static_cast<engine::EmbeddedBackend*>(conn.backend())->session();
}

// A cell as its value reads, to the last bit: a double's shortest text
// reads back as the same double, and minus zero says so.
QString cellText(const QVariant& v) {
  if (v.typeId() == QMetaType::Double && v.toDouble() == 0 && std::signbit(v.toDouble())) return QStringLiteral("-0");
  return v.toString();
}

// What a statement answered, in full.
QString templateOutcome(ado::Connection& conn, const QString& sql, const QVariantList& values = {}) {
  try {
    const ado::ExecResult r = templateSession(conn).execute(sql, values);
    QStringList out{QStringLiteral("rows written: %1").arg(r.rowsAffected)};
    for (const ado::ResultSetPtr& rs : r.sets) {
      QStringList head;
      for (int c = 0; c < rs->columnCount(); ++c) head << QStringLiteral("%1:%2").arg(rs->names[c]).arg(rs->types[c]);
      out << head.join(QLatin1Char(','));
      for (int row = 0; row < rs->rowCount; ++row) {
        QStringList cells;
        for (int c = 0; c < rs->columnCount(); ++c) {
          const QVariant& v = rs->at(row, c);
          cells << (v.isNull() ? QStringLiteral("NULL")
                               : QStringLiteral("%1 %2").arg(QLatin1String(v.typeName()), cellText(v)));
        }
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out.join(QLatin1Char('\n'));
  } catch (const ado::Error& e) {
    return QStringLiteral("error %1: %2 [%3]").arg(int(e.kind())).arg(e.message(), e.statement());
  }
}

// Runs each statement on both stations, twice over when `again` (the first
// text of a shape makes its template, the others use it), and compares.
void bothSame(TemplateStations& s, const QStringList& statements, const QVariantList& values = {}) {
  for (const QString& sql : statements) {
    SCOPED_TRACE(sql.toStdString());
    const QString anew = templateOutcome(*s.anew, sql, values);
    EXPECT_EQ(templateOutcome(*s.shared, sql, values), anew);
  }
}

// `pattern` with %1 replaced by each value.
QStringList eachValue(const QString& pattern, const QStringList& values) {
  QStringList out;
  for (const QString& v : values) out << QString(pattern).replace(QStringLiteral("%1"), v);
  return out;
}

// Numbers and texts of every kind the translation tells apart, the edges of
// the number columns' ranges among them, in an order that lets a shape's
// first text be an ordinary one and a later one of the same kind fail.
const QStringList kTemplateValues = {
    "1",     "0",       "255",        "256",         "-1",          "-0",         "2147483647",   "2147483648",
    "-2147483648", "-2147483649", "32767", "32768", "12.5", "12.55", "123.456", "-0.5", ".5", "5.",
    "999.99", "1000.00", "922337203685477", "922337203685478", "214748.3647", "214748.3648",
    "99999999999999", "1e3", "-1e19", "1.5E+2", "NULL", "'12'", "' 1250.50 '", "'abc'", "''", "'1e3'",
    "'12abc'", "'-1'", "'2147483648'", "'$1,250.50'", "'05/13/2014'", "'2014-05-13 10:30:00'", "N'7'",
    "'it''s'", "'[a-c]%'", "'0x1'",
};

const char* const kTemplateColumns[] = {"Tiny", "Small", "Whole", "Big",    "Flag",
                                      "Cash", "Petty", "Amount", "Units", "Fine", "Ratio"};

TEST(StatementTemplates, WrittenValuesAnswerAsEachTextTranslatedAnew) {
  TemplateStations s;
  for (const char* column : kTemplateColumns) {
    for (const char* route :
         {"UPDATE STATION..tbNt SET %2 = %1 WHERE k = 'r'", "INSERT INTO STATION..tbNt (k, %2) VALUES ('n', %1)",
          "INSERT INTO STATION..tbNt (k, %2) SELECT 's', %1", "UPDATE STATION..tbNt SET %2 = %2 + %1 WHERE k = 'r'",
          "UPDATE STATION..tbNt SET %2 = CASE WHEN k = 'r' THEN %1 END WHERE k = 'r'",
          "SELECT k, %2 FROM STATION..tbNt WHERE %2 = %1 OR %2 > -%1 ORDER BY k"}) {
      QStringList texts;
      for (const QString& v : kTemplateValues) {
        texts << QString::fromLatin1(route).replace(QStringLiteral("%2"), QLatin1String(column)).replace(
            QStringLiteral("%1"), v);
        texts << QStringLiteral("DELETE FROM STATION..tbNt WHERE k <> 'r'");
      }
      texts << QStringLiteral("SELECT * FROM STATION..tbNt ORDER BY k");
      bothSame(s, texts);
    }
  }
}

TEST(StatementTemplates, ExpressionsAnswerAsEachTextTranslatedAnew) {
  TemplateStations s;
  const QStringList& values = kTemplateValues;
  for (const char* pattern : {
           "SELECT %1 + 1", "SELECT 1 + %1", "SELECT %1 + 2.5", "SELECT %1 + 'x'", "SELECT %1 * 2, %1 - 1, %1 / 3",
           "SELECT %1 % 7", "SELECT -%1", "SELECT %1 AS v", "SELECT %1, %1", "SELECT ISNULL(%1, 0)",
           "SELECT CONVERT(VARCHAR(20), %1)", "SELECT CAST(%1 AS INT)", "SELECT CAST(%1 AS MONEY)",
           "SELECT CAST(%1 AS NUMERIC(5, 2))", "SELECT CAST(%1 AS FLOAT)", "SELECT CAST(%1 AS DATETIME)",
           "SELECT DATEADD(day, 1, %1)", "SELECT %1 WHERE %1 = '05/13/2014'",
           "SELECT IDnum FROM STATION..tbRRStay WHERE EntryDateTime > %1 ORDER BY IDnum",
           "SELECT IDnum FROM STATION..tbRRStay WHERE EntryDateTime BETWEEN %1 AND '12/31/2030' ORDER BY 1",
           "SELECT IDnum FROM STATION..tbRRStay WHERE IDnum IN (%1, 'x') ORDER BY IDnum",
           "SELECT Name FROM STATION..tbX WHERE Name LIKE %1 ORDER BY Name",
           "SELECT Name FROM STATION..tbX WHERE Name > %1 ORDER BY Name",
           "SELECT CASE WHEN %1 > 2 THEN 'big' ELSE 'small' END", "SELECT LEN(%1), UPPER(%1), LTRIM(%1)",
           "SELECT SUBSTRING('abcdef', %1, 2)", "SELECT ROUND(%1, 1)", "SELECT ABS(%1)",
           "SELECT ID FROM STATION..tbX WHERE Stamp = %1 OR Stamp < %1 ORDER BY ID",
           "SELECT IDnum FROM STATION..tbRRStay WHERE IDnum = %1 OR IDnum > %1 ORDER BY IDnum",
           "SELECT Name FROM STATION..tbX WHERE Name LIKE %1 ESCAPE '!' ORDER BY Name",
           "UPDATE STATION..tbX SET Stamp = %1, Name = %1 + 'n' WHERE ID = 1", "SELECT Stamp, Name FROM STATION..tbX",
       }) {
    bothSame(s, eachValue(QString::fromLatin1(pattern), values));
  }
}

TEST(StatementTemplates, LiteralsThatAreNoValuesAnswerAsEachTextTranslatedAnew) {
  TemplateStations s;
  bothSame(s, {
              "SELECT TOP 1 ID, Name FROM STATION..tbX ORDER BY ID",
              "SELECT TOP 2 ID, Name FROM STATION..tbX ORDER BY ID",
              "SELECT TOP (1) ID FROM STATION..tbX ORDER BY 1",
              "SELECT TOP (3) ID FROM STATION..tbX ORDER BY 1",
              "SELECT ID, Name FROM STATION..tbX ORDER BY 2",
              "SELECT ID, Name FROM STATION..tbX ORDER BY 1 DESC",
              "SELECT ID, Name FROM STATION..tbX ORDER BY 2 DESC, 1",
              "SELECT Flag, COUNT(*) FROM STATION..tbX GROUP BY Flag ORDER BY 1",
              "SELECT Flag, COUNT(*) FROM STATION..tbX GROUP BY Flag ORDER BY 2",
              "SELECT CONVERT(VARCHAR(10), Stamp, 101) FROM STATION..tbX ORDER BY ID",
              "SELECT CONVERT(VARCHAR(10), Stamp, 103) FROM STATION..tbX ORDER BY ID",
              "SELECT CONVERT(VARCHAR(30), Stamp, 999) FROM STATION..tbX ORDER BY ID",
              "SELECT CAST(Name AS VARCHAR(2)) FROM STATION..tbX ORDER BY ID",
              "SELECT CAST(Name AS VARCHAR(4)) FROM STATION..tbX ORDER BY ID",
              "SELECT CONVERT(CHAR(3), Name) FROM STATION..tbX ORDER BY ID",
              "SELECT CONVERT(CHAR(6), Name) FROM STATION..tbX ORDER BY ID",
              "SELECT DATEPART('yy', Stamp) FROM STATION..tbX ORDER BY ID",
              "SELECT DATEPART('mm', Stamp) FROM STATION..tbX ORDER BY ID",
              "SELECT 1 AS 'one', 2 'two'",
              "SELECT 3 AS 'three', 4 'four'",
              "SELECT x.ID FROM STATION..tbX 'x' ORDER BY x.ID",
              "UPDATE TOP (1) STATION..tbNt SET Whole = 5",
              "DELETE TOP (1) FROM STATION..tbNt WHERE Whole = 6",
              "SELECT * FROM STATION..tbNt ORDER BY k",
          });
}

TEST(StatementTemplates, MarkersAmongLiteralsAndRefusalsAnswerAsEachTextTranslatedAnew) {
  TemplateStations s;
  for (const QVariant& v : QVariantList{5, 300, QStringLiteral("12"), QStringLiteral("abc"), 1.5, QVariant()}) {
    bothSame(s, eachValue(QStringLiteral("UPDATE STATION..tbNt SET Tiny = ?, Whole = %1 WHERE k = 'r' AND Small IS NULL"),
                 {"1", "2", "-3", "'4'", "NULL", "2147483648"}),
         {v});
    bothSame(s, eachValue(QStringLiteral("SELECT ?, %1, ? + %1"), {"1", "2", "'a'", "2.5"}), {v, v});
  }
  // Too few or too many values for the markers.
  bothSame(s, {"SELECT ?, 1", "SELECT ?, 2"}, {});
  bothSame(s, {"SELECT 1", "SELECT 2"}, {1});
  bothSame(s, {
              "SELECT 1; SELECT 2", "SELECT 3; SELECT 4", "SELECT 1 FROM #t", "SELECT @x + 1", "PRAGMA user_version",
              "SELECT 0x12", "SELECT 'a", "SELECT 1e999", "SELECT 2e999", "SELECT 12abc", "SELECT [a", "SELECT 1 -- x",
              "SELECT 2 /* y */", "SELECT * FROM STATION..tbNone WHERE a = 1",
              "SELECT * FROM STATION..tbNone WHERE a = 2", "SELECT Nope FROM STATION..tbX WHERE ID = 1",
              "INSERT INTO STATION..tbX (ID, Name) VALUES (1, 'dup')", "INSERT INTO STATION..tbX (ID, Name) VALUES (2, 'dup')",
              "SELECT 1/0", "SELECT 2/0", "SELECT 2147483647 + 1", "SELECT 2147483646 + 1",
          });
}

TEST(StatementTemplates, AShapeIsTranslatedAgainAfterTheSchemaChanges) {
  TemplateStations s;
  bothSame(s, {
              "CREATE TABLE STATION..tbShape (a INT, b VARCHAR(10))",
              "INSERT INTO STATION..tbShape (a, b) VALUES (1, 'x')",
              "SELECT a + 1, b + 'y' FROM STATION..tbShape WHERE a = 1",
              "DROP TABLE STATION..tbShape",
              "CREATE TABLE STATION..tbShape (a VARCHAR(10), b TINYINT)",
              "INSERT INTO STATION..tbShape (a, b) VALUES (2, 'x')",
              "INSERT INTO STATION..tbShape (a, b) VALUES (2, '300')",
              "INSERT INTO STATION..tbShape (a, b) VALUES (3, '30')",
              "SELECT a + 1, b + 'y' FROM STATION..tbShape WHERE a = 2",
              "SELECT a + 1, b + 'y' FROM STATION..tbShape WHERE a = 3",
          });
}

// Decimals that SQLite reads a unit in the last place away from the double
// nearest to them (it rounds twice), among others of every length: those of
// more than fifteen characters stay in their shape's key.
const QStringList kLongDecimals = {
    "21244.54155498", "51772.986492",   "8259.73241822",   "44.722607",        ".640403",         "2.6771414241",
    "8826279.8771404", ".9712032471",   "133.629513867",   "081091.7407647",   ".95993508273",    "36.018535396491",
    ".0031822501",    "944665.9114405", "104288.63707746", "1613368.379449",   "1.8438388",       "18226.5870089",
    ".574302446942",  "70017.38459917", "437358.0908872",  "113.56037903",     ".9282501725092",  "3803570.0441689",
    "21244.541554980", "72.0545890000", "12345678901234.5", "0.0000000000001", "99999999999999.", "999999999999.99",
    "1234567.89012345", "21244.5415549800", "0.1", "12.5", "5.", ".5",
};

TEST(StatementTemplates, DecimalsAnswerAsEachTextTranslatedAnew) {
  TemplateStations s;
  for (const char* pattern : {
           "SELECT %1", "SELECT -%1", "SELECT %1 * 1, %1 + 0.5", "SELECT CAST(%1 AS FLOAT)", "SELECT ROUND(%1, 20)",
           "INSERT INTO STATION..tbNumbers (F, R, M) VALUES (%1, %1, %1)",
           "SELECT ID, F, R, M FROM STATION..tbNumbers WHERE F = %1 OR R = -%1 ORDER BY ID",
           "UPDATE STATION..tbNumbers SET I = 7 WHERE F = %1",
       }) {
    bothSame(s, eachValue(QString::fromLatin1(pattern), kLongDecimals));
  }
  bothSame(s, {"SELECT * FROM STATION..tbNumbers ORDER BY ID"});
}

// A minus before a zero: SQLite writes minus zero, as the server does not
// tell apart from zero but a double does.
TEST(StatementTemplates, ZerosKeepTheirSignAsEachTextTranslatedAnew) {
  TemplateStations s;
  bothSame(s, {"SELECT 1.5", "SELECT -0.0", "SELECT -0.00", "SELECT - 0.0", "SELECT -.0", "SELECT -0.",
               "SELECT 0.0", "SELECT -0", "SELECT +0.0", "SELECT -1.5", "SELECT 2.5 * -0.0", "SELECT -0.0 * 1",
               "SELECT CAST(-0.0 AS FLOAT)", "SELECT 1 / -0.0",
               "INSERT INTO STATION..tbNumbers (ID, F, R) VALUES (9, -0.0, -0.0)",
               "SELECT ID, F, R FROM STATION..tbNumbers WHERE F = -0.0 ORDER BY ID"});
}

// Rows written by texts translated anew (every row written before statements
// shared their translations, and every text that has no template) are found
// by a text whose template binds its decimal, on the same station; and the
// other way round.
TEST(StatementTemplates, RowsWrittenByATextTranslatedAnewAreFoundThroughATemplate) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("data"));
  const ado::ConnectionPtr anew = enginetest::folderConnection(folder, 30, false);
  const ado::ConnectionPtr kept = enginetest::folderConnection(folder);
  for (int k = 0; k < kLongDecimals.size(); ++k) {
    const QString& d = kLongDecimals[k];
    SCOPED_TRACE(d.toStdString());
    templateOutcome(*anew, QStringLiteral("INSERT INTO STATION..tbNumbers (ID, F) VALUES (%1, %2)").arg(100 + k).arg(d));
    templateOutcome(*kept, QStringLiteral("INSERT INTO STATION..tbNumbers (ID, F) VALUES (%1, %2)").arg(200 + k).arg(d));
    const QString sql = QStringLiteral("SELECT ID FROM STATION..tbNumbers WHERE F = %1 ORDER BY ID").arg(d);
    const QString found = templateOutcome(*anew, sql);
    EXPECT_TRUE(found.contains(QString::number(100 + k)) && found.contains(QString::number(200 + k)))
        << found.toStdString();
    EXPECT_EQ(templateOutcome(*kept, sql), found);
    const QString update = QStringLiteral("UPDATE STATION..tbNumbers SET I = 7 WHERE F = %1").arg(d);
    EXPECT_EQ(templateOutcome(*kept, update), templateOutcome(*anew, update));
  }
}

// Decimals drawn at random: every count of digits before and after the
// point up to past what a shape takes out (most of them long, where SQLite
// reads one in some ten thousand a unit off the nearest double), with and
// without a sign or an exponent, each read on one station through its
// template and translated anew; some of them written by one and found by
// the other.
TEST(StatementTemplates, DecimalsDrawnAtRandomAnswerAsEachTextTranslatedAnew) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("data"));
  const ado::ConnectionPtr anew = enginetest::folderConnection(folder, 30, false);
  const ado::ConnectionPtr kept = enginetest::folderConnection(folder);
  std::mt19937 draw(20260512);
  const auto below = [&draw](int n) { return int(draw() % unsigned(n)); };
  constexpr int kDrawn = 100000;
  constexpr int kWritten = 2000;  // the first of them also written and found
  QStringList literals;
  for (int k = 0; k < kDrawn; ++k) {
    // Characters: up to seventeen, the point anywhere among them (or none).
    const int length = below(2) ? 1 + below(17) : 9 + below(7);
    const int point = below(8) == 0 ? -1 : below(length);
    QString d;
    for (int i = 0; i < length; ++i) d += i == point ? QChar(u'.') : QChar(char16_t(u'0' + below(10)));
    if (d == QLatin1String(".")) d = QStringLiteral("0.");
    if (below(10) == 0)
      d += QStringLiteral("%1%2%3")
               .arg(below(2) ? QLatin1Char('e') : QLatin1Char('E'))
               .arg(QLatin1String(below(2) ? "-" : below(2) ? "+" : ""))
               .arg(below(25));
    static const char* const kSigns[] = {"", "", "-", "+", "- "};
    literals << QLatin1String(kSigns[below(5)]) + d;
  }
  int mismatches = 0;
  const auto compare = [&](const QString& sql) {
    const QString fresh = templateOutcome(*anew, sql);
    const QString shared = templateOutcome(*kept, sql);
    if (shared == fresh || ++mismatches > 20) return;
    ADD_FAILURE() << sql.toStdString() << "\nthrough its template: " << shared.toStdString()
                  << "\ntranslated anew: " << fresh.toStdString();
  };
  for (const QString& literal : literals) compare(QStringLiteral("SELECT %1").arg(literal));
  // Written in turns through a template and anew, each side in one transaction.
  for (int side = 0; side < 2; ++side) {
    ado::Connection& writer = side ? *kept : *anew;
    ado::Transaction t(writer);
    for (int k = side; k < kWritten; k += 2) {
      const QString insert =
          QStringLiteral("INSERT INTO STATION..tbNumbers (ID, F) VALUES (%1, %2)").arg(1000 + k).arg(literals[k]);
      EXPECT_EQ(templateOutcome(writer, insert), QStringLiteral("rows written: 1")) << insert.toStdString();
    }
    t.Commit();
  }
  for (int k = 0; k < kWritten; ++k)
    compare(QStringLiteral("SELECT ID FROM STATION..tbNumbers WHERE F = %1 ORDER BY ID").arg(literals[k]));
  EXPECT_EQ(mismatches, 0);
}

// A bound text that also holds literals is found again by its text: what it
// binds for them, and what it answers, stay its own as its template's
// entries, the schema and the texts' values change.
TEST(StatementTemplates, BoundTextsWithLiteralsAnswerAsTranslatedAnewWhenTheyComeAgain) {
  TemplateStations s;
  const QStringList texts = {
      "INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (?, ?, 'A')",
      "INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (?, ?, 'B')",
      "INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (?, ?, 21244.54155498)",
      "UPDATE STATION..tbX SET Amount = Amount + 1 WHERE ID = ?",
      "UPDATE STATION..tbX SET Amount = Amount + 2.5, Name = Name + 'x' WHERE ID = ?",
      "SELECT ID, Name, Amount, ? FROM STATION..tbX WHERE ID = ? AND Name <> 'zz' ORDER BY ID",
  };
  const auto runAll = [&](int round) {
    for (int k = 0; k < texts.size(); ++k) {
      const QString& sql = texts[k];
      const int id = 100 + round * 10 + k;
      if (sql.startsWith(QLatin1String("INSERT")))
        bothSame(s, {sql}, {id, QStringLiteral("n%1").arg(id)});
      else if (sql.startsWith(QLatin1String("UPDATE")))
        bothSame(s, {sql}, {100 + k});
      else
        bothSame(s, {sql}, {round, 100 + k});
    }
    bothSame(s, {"SELECT * FROM STATION..tbX ORDER BY ID"});
  };
  for (int round = 0; round < 3; ++round) runAll(round);
  // Many other texts: the templates are forgotten, the least used first.
  QStringList others;
  for (int k = 0; k < 600; ++k) others << QStringLiteral("SELECT %1 AS n%1").arg(k);
  bothSame(s, others);
  for (int round = 3; round < 5; ++round) runAll(round);
  // Another kind for Amount: every text is translated again.
  bothSame(s, {"DROP TABLE STATION..tbX",
               "CREATE TABLE STATION..tbX (ID INTEGER PRIMARY KEY, Name VARCHAR(40), Amount TINYINT)"});
  for (int round = 5; round < 7; ++round) runAll(round);
  // Values short of the markers, or past them; then the right count again.
  for (const QString& sql : texts) {
    bothSame(s, {sql}, {1});
    bothSame(s, {sql}, {1, 2, 3});
  }
  runAll(7);
}

// A note of 4,000 characters as a nurse types one, its first ones `k`'s own.
QString longNote(int k) {
  return QStringLiteral("%1 ").arg(k, 6, 10, QLatin1Char('0')) + QString(3993, QLatin1Char('n'));
}

// Bound texts with literals found again by their text hold at most their
// budget of bytes, whatever their literals' length: ever-new texts, each
// with a note of 4,000 characters written in, leave what those texts hold
// within it (each found as a template that stands and names it), and the
// process no larger by more than it. Every answer and refusal stays as the
// text's own translation gives it, and the texts sent before answer as
// before after them.
TEST(StatementTemplates, BoundTextsWithLongLiteralsHoldNoMoreThanTheirBytes) {
  TemplateStations s;
  const engine::Session& kept = templateSession(*s.shared);
  const QStringList ordinary = {
      "INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (?, ?, 'A')",
      "UPDATE STATION..tbX SET Amount = Amount + 2.5, Name = Name + 'x' WHERE ID = ?",
      "SELECT ID, Name, Amount, ? FROM STATION..tbX WHERE ID = ? AND Name <> 'zz' ORDER BY ID",
  };
  const auto runOrdinary = [&](int round) {
    const int id = 100 + round;
    bothSame(s, {ordinary[0]}, {id, QStringLiteral("n%1").arg(id)});
    bothSame(s, {ordinary[1]}, {id});
    bothSame(s, {ordinary[2]}, {round, id});
  };
  runOrdinary(0);
  // A note no row takes (TransNum -1), one read beside a row, and one in a
  // row written once, then refused as its ID stands.
  const struct {
    const char* text;
    QVariantList values;
  } kLong[] = {
      {"UPDATE STATION..tbNurseNotes SET Notes = '%1' WHERE TransNum = ?", {-1}},
      {"SELECT TransNum, Dayshift FROM STATION..tbNurseNotes WHERE TransNum = ? OR Notes = '%1'", {7}},
      {"INSERT INTO STATION..tbX (ID, Name) VALUES (?, '%1')", {900}},
  };
  constexpr int kTexts = 1200;
  qsizetype most = 0;
  int strays = 0, miscounted = 0;
  for (int k = 0; k < kTexts; ++k) {
    const auto& c = kLong[k % std::size(kLong)];
    bothSame(s, {QString::fromLatin1(c.text).arg(longNote(k))}, c.values);
    const engine::Session::HeldAliases held = kept.heldAliases();
    most = qMax(most, held.bytes);
    strays += int(held.strays);
    miscounted += int(held.texts != held.keptTexts || held.bytes != held.keptBytes);
  }
  const qsizetype budget = kept.heldAliases().bytesKept;
  EXPECT_LE(most, budget) << "held at most " << most << " bytes";
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(miscounted, 0);
  runOrdinary(1);

  // The process, on the station that keeps texts alone: before the texts were
  // bounded by their bytes, these grew it by some 16 KB each (4,000
  // characters in the text and as much in its literal's value).
  const qint64 before = testsupport::HeapInUse();
  for (int k = kTexts; k < 2 * kTexts; ++k)
    templateOutcome(*s.shared, QString::fromLatin1(kLong[0].text).arg(longNote(k)), kLong[0].values);
  if (before >= 0)
    EXPECT_LE(testsupport::HeapInUse() - before, budget)
        << "the heap grew by " << testsupport::HeapInUse() - before << " bytes";
  EXPECT_LE(kept.heldAliases().bytes, budget);
  runOrdinary(2);

  // A text past its share of the bytes is not kept, and the others stay.
  const qsizetype texts = kept.heldAliases().texts;
  bothSame(s, {QString::fromLatin1(kLong[0].text).arg(QString(40000, QLatin1Char('n')))}, kLong[0].values);
  EXPECT_EQ(kept.heldAliases().texts, texts);
  runOrdinary(3);
}

// What a station's statement cache holds, checked after each text: the
// entries and the shapes within their bytes, as the cache counts them as it
// goes, their keys kept in no more room than their characters take, and no
// text found as a template that no longer stands.
struct HeldWithin {
  const engine::Session& session;
  qsizetype mostEntryBytes = 0, mostShapeBytes = 0, mostShapes = 0;
  int over = 0, miscounted = 0, loose = 0, strays = 0;

  void check() {
    const engine::Session::HeldStatements held = session.heldStatements();
    mostEntryBytes = qMax(mostEntryBytes, held.entryBytes);
    mostShapeBytes = qMax(mostShapeBytes, held.shapeBytes);
    mostShapes = qMax(mostShapes, held.shapes);
    over += int(held.entryBytes > held.entryBytesKept || held.shapeBytes > held.shapeBytesKept);
    miscounted += int(held.entryBytes != held.keptEntryBytes || held.shapeBytes != held.keptShapeBytes);
    loose += int(held.looseKeys);
    strays += int(session.heldAliases().strays);
  }
  void expectWithin(const char* station) const {
    SCOPED_TRACE(station);
    const engine::Session::HeldStatements held = session.heldStatements();
    EXPECT_EQ(over, 0) << "entries held at most " << mostEntryBytes << " bytes of " << held.entryBytesKept
                       << ", shapes " << mostShapeBytes << " of " << held.shapeBytesKept;
    EXPECT_EQ(miscounted, 0);
    EXPECT_EQ(loose, 0);
    EXPECT_EQ(strays, 0);
  }
};

// Texts of ever-new shapes (a column named anew in each), each with a note
// of 60,000 characters written in, keep what the statement cache's entries
// and the shapes it knows hold within their bytes, whatever the literal's
// length: a shape's key holds the room of its characters, not of its whole
// text; the entries (templates, and texts that have none) and the shapes are
// forgotten for their bytes as well as for their count; and the process is
// no larger by more than they may hold. Every answer and refusal stays as
// the text's own translation gives it, and the texts sent before answer as
// before after them.
TEST(StatementTemplates, EverNewShapesWithLongLiteralsHoldNoMoreThanTheirBytes) {
  TemplateStations s;
  HeldWithin kept{templateSession(*s.shared)};
  HeldWithin anew{templateSession(*s.anew)};
  const QStringList ordinary = {
      "INSERT INTO STATION..tbX (ID, Name, Amount) VALUES (?, ?, 'A')",
      "SELECT ID, Name, Amount, ? FROM STATION..tbX WHERE ID = ? AND Name <> 'zz' ORDER BY ID",
      "SELECT TOP 2 ID, Name FROM STATION..tbX WHERE Amount > 0.5 ORDER BY ID DESC",
  };
  const auto runOrdinary = [&](int round) {
    for (int k = 0; k < 3; ++k) {
      const int id = 100 + round * 3 + k;
      bothSame(s, {ordinary[0]}, {id, QStringLiteral("n%1").arg(id)});
    }
    bothSame(s, {ordinary[1]}, {round, 100});
    bothSame(s, {ordinary[2]});
  };
  runOrdinary(0);
  // Many columns: a shape whose key is long of itself.
  QStringList columns;
  for (int k = 0; k < 200; ++k) columns << QStringLiteral("Name AS v%1").arg(k);
  // A shape whose TOP decides its translation (known among the shapes), one
  // that has none, a text that is no shape (translated as it stands), one
  // with a long key, and one refused.
  const QString kinds[] = {
      "SELECT TOP 3 ID AS c%1, Name FROM STATION..tbX WHERE Name <> '%2' ORDER BY ID",
      "SELECT ID + 1 AS c%1, Name FROM STATION..tbX WHERE Name <> '%2' ORDER BY ID",
      "SELECT TOP 2 ID AS c%1, Name FROM STATION..tbX WHERE Name <> '%2' ORDER BY ID -- the note's rows",
      "SELECT TOP 1 ID AS c%1, " + columns.join(QStringLiteral(", ")) +
          " FROM STATION..tbX WHERE Name <> '%2' ORDER BY ID",
      "SELECT TOP 3 Nope AS c%1 FROM STATION..tbX WHERE Name <> '%2'",
  };
  const QString note(60000, QLatin1Char('n'));
  constexpr int kTexts = 1500;
  for (int k = 0; k < kTexts; ++k) {
    bothSame(s, {QString(kinds[k % std::size(kinds)]).arg(k).arg(note)});
    kept.check();
    anew.check();
  }
  kept.expectWithin("through templates");
  anew.expectWithin("translated anew");
  // The bounds were reached by bytes, the shapes' before their count.
  const engine::Session::HeldStatements bounds = kept.session.heldStatements();
  EXPECT_GT(kept.mostShapeBytes, bounds.shapeBytesKept / 2);
  EXPECT_LT(kept.mostShapes, 4096);
  EXPECT_GT(kept.mostEntryBytes, bounds.entryBytesKept / 2);
  EXPECT_GT(anew.mostEntryBytes, bounds.entryBytesKept / 2);
  runOrdinary(1);

  // A text whose entry would hold more than its share of the entries' bytes
  // (a note of 500,000 characters: 1 MB in the text, as much in its
  // translation, and its prepared statement) is not kept past its run, and
  // a shape whose key would hold more than its share of the shapes' bytes
  // (blanks between its columns) is translated as it stands: the others
  // stay, on both stations.
  const auto held = [](const HeldWithin& h) {
    const engine::Session::HeldStatements now = h.session.heldStatements();
    return QList<qsizetype>{now.entries, now.entryBytes, now.shapes, now.shapeBytes};
  };
  const QList<qsizetype> keptBefore = held(kept), anewBefore = held(anew);
  bothSame(s, {QString(kinds[2]).arg(kTexts).arg(QString(500000, QLatin1Char('n')))});
  EXPECT_EQ(held(kept), keptBefore);
  EXPECT_EQ(held(anew), anewBefore);
  const QString blanks(40000, QLatin1Char(' '));
  bothSame(s, {QString(kinds[0])
                   .arg(kTexts + 1)
                   .replace(QStringLiteral(", Name"), blanks + QStringLiteral(", Name"))
                   .arg(note)});
  EXPECT_EQ(held(kept).mid(2), keptBefore.mid(2));
  kept.check();
  anew.check();
  kept.expectWithin("through templates, after the texts past their share");
  runOrdinary(2);

  // The process, on a station of its own that keeps templates, as texts of
  // the first two kinds come: before their keys were kept tight, each held
  // its text's whole room (120 KB) among the shapes or in a template, and
  // these grew it by 230 MB (3,000 of the first kind alone by 395 MB, those
  // of the second by 69 MB once 512 templates were held).
  const ado::ConnectionPtr alone = enginetest::memoryConnection(QStringLiteral("STATION"), true);
  HeldWithin aloneHeld{templateSession(*alone)};
  templateOutcome(*alone, ordinary[2]);
  const qint64 before = testsupport::HeapInUse();
  for (int k = 0; k < 3000; ++k) templateOutcome(*alone, QString(kinds[k % 2]).arg(k).arg(note));
  if (before >= 0)
    EXPECT_LE(testsupport::HeapInUse() - before, bounds.entryBytesKept + bounds.shapeBytesKept)
        << "the heap grew by " << testsupport::HeapInUse() - before << " bytes";
  aloneHeld.check();
  aloneHeld.expectWithin("a station of its own");
  runOrdinary(3);
}

}  // namespace

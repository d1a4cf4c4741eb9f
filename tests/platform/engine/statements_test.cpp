// The statement forms the program sends, run on an in-memory station of the
// test registry: each returns the rows the server would.

#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <functional>
#include <iterator>

#include "platform/engine/fixture.h"

using enginetest::query;

namespace {

struct Case {
  const char* name;
  const char* sql;       // the statement under test
  const char* check;     // read afterwards instead of the statement's own rows (DML); may be null
  const char* expected;  // rows as "a|b;c|d"
};

const Case kCases[] = {
    // Procedure calls as text.
    {"unquoted number", "STATION..sp_Echo 10", nullptr, "10:int"},
    {"quoted then unquoted", "STATION..sp_Echo 'A1',1", nullptr, "A1:QString|1:int"},
    {"quoted values", "Station..sp_Echo 'A1','PACU','x y'", nullptr, "A1:QString|PACU:QString|x y:QString"},
    {"mixed values", "STATION..sp_Echo '5',0,'name',-2.5,'reason'", nullptr,
     "5:QString|0:int|name:QString|-2.5:double|reason:QString"},
    {"exec, Null and doubled apostrophe", "exec station..SP_ECHO NULL, 'it''s'", nullptr, "NULL|it's:QString"},
    {"empty text values", "STATION..sp_Echo 'A1','U1','',''", nullptr, "A1:QString|U1:QString|:QString|:QString"},
    {"no values, trailing blank", "STATION..spRR_LoadDischargeNoticeCount ", nullptr, "3"},
    {"procedure returning rows", "STATION..sp_Nurse_Get_CMRemarks 10", nullptr,
     "01|Doctor cancelled;02|Patient refused"},
    {"default database", "sp_RR_ChargingCodes", nullptr, "RR|RECOVERY ROOM"},
    {"leading blank", " STATION..sp_Echo 'x'", nullptr, "x:QString"},
    {"owner dbo", "STATION.dbo.sp_Echo 7", nullptr, "7:int"},
    // Bare names as a record-set source.
    {"bare view", "STATION..LaboratoryExams", nullptr,
     "Complete blood count|CBC|HEM|A|Y;Fasting blood sugar|FBS|CHE|A|N"},
    {"bare table", "STATION..tbRRChargeSlip", nullptr, "1001"},
    {"view in a select", "SELECT Code FROM STATION..LaboratoryExams WHERE LaboratoryExams.Common = 'Y'", nullptr,
     "CBC"},
    // Names in any letter case.
    {"mixed-case names", "Select Isnull(OkeyRR,0) as OKeyRR from Patient_data..tbpatient2 where IDNum ='a1'", nullptr,
     "1"},
    {"lower-case database", "select OPDPAssword from patient_data..tbhospitalinfo", nullptr, "Secret"},
    {"upper-case table",
     "SELECT EntryDateTime,ExitDateTime FROM STATION..TBRRSTAY WHERE IDNUM = 'A1' and "
     "ISNULL(PREVIOUS,0) = 0 and CancelDateTime is null",
     nullptr, "2014-05-13 08:00:00|NULL"},
    // T-SQL features.
    {"bracket alias and empty text",
     "Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where RecordStatus=1 Order By "
     "ReportName",
     nullptr, "0||Admissions;1||Census"},
    {"TOP 1 1",
     "SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = 'A1' AND (RECORDSTATUS = 'F' OR "
     "RECORDSTATUS = 'P') ",
     nullptr, "1"},
    {"TOP 1 1 without a row",
     "SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = 'A2' AND "
     "(RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') ",
     nullptr, ""},
    {"TOP with ORDER BY", "SELECT top 2 ReportName From STATION..tbNurse_ReportList ORDER BY ReportName DESC", nullptr,
     "Census;Archive"},
    {"TOP in a member of UNION ALL",
     "SELECT TOP 1 Refnum FROM BILLING..tbBillDailyBill UNION ALL SELECT Refnum FROM BILLING..tbBillOPDailyOut",
     nullptr, "R1;R1"},
    {"alias without AS",
     "Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum "
     "='A1' and RevenueID ='LB' and ItemID = 'CBC' and Isnull(RecordStatus,'') = ''",
     nullptr, "R-77"},
    {"count alias without AS", "Select count(*) Exams from STATION..tbNurse_StatRequest where UserID = 'U1'", nullptr,
     "2"},
    {"Union All across databases",
     "Select Refnum From BILLING..tbBillDailyBill Where Refnum = 'R1' Union All  Select Refnum From "
     "BILLING..tbBillOPDailyOut Where Refnum = 'R1' Union All  Select Refnum From INVENTORY..tbInvStockcard Where "
     "Refnum = 'R1'",
     nullptr, "R1;R1;R1"},
    {"cross-database left join",
     "SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT OUTER JOIN "
     "BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where tbpatient2.Idnum = 'A1'",
     nullptr, "Soft diet|D1"},
    {"A.* with a join",
     "Select A.*,Isnull(B.Package,'') AS Package from Patient_data..tbPatient2 A Left Outer Join "
     "Build_file..tbCoADmPackage B On A.PackageID = B.PackageID Where A.IDnum ='A1'",
     nullptr, "A1|D1|P1|true|Maternity package"},
    {"join with upper-case names",
     "Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as "
     "CompanyName  From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = "
     "P.ACCOUNTNUM  Where Idnum = 'A1'",
     nullptr, "H1|C9|ACME Corp"},
    {"CASE and trailing semicolon",
     "Select Case When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then MaxQty Else 1 End As MaxQty "
     "From BUILD_FILE..tbcoLabExam Where LabexamID = 'FBS';",
     nullptr, "1"},
    {"CASE taking the column",
     "Select Case When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then "
     "MaxQty Else 1 End As MaxQty From BUILD_FILE..tbCoLabExam Where LabexamID = 'CBC';",
     nullptr, "3"},
    {"three-part name with dbo", "SELECT Diet FROM BUILD_FILE.dbo.tbCoDiet", nullptr, "Soft diet"},
    {"LIKE ignores case",
     "Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer  where description "
     "like 'AB%'  Order by Description",
     nullptr, "AB|abacus 2"},
    {"LIKE with a character class",
     "SELECT DialyzerID FROM HEMODIALYSIS..tbHemoDialyzer WHERE Description LIKE '[a-f]%' ORDER BY DialyzerID", nullptr,
     "AB;F8"},
    {"= ignores case", "SELECT ReportName FROM STATION..tbNurse_ReportList WHERE ReportName = 'CENSUS'", nullptr,
     "Census"},
    {"sum with alias", "Select sum(Amount) as amount from BILLING..tbBillDailyBill", nullptr, "150"},
    {"+ joins text", "SELECT LabexamID + ' - ' + Description FROM BUILD_FILE..tbCoLabExam WHERE LabexamID = 'CBC'",
     nullptr, "CBC - Complete blood count"},
    {"+ adds numbers", "SELECT MaxQty + 1, MaxQty + Isprocedure FROM BUILD_FILE..tbCoLabExam WHERE LabexamID = 'CBC'",
     nullptr, "4|4"},
    {"string functions",
     "SELECT LEN('abc  '), SUBSTRING('abcdef', 2, 3), LEFT('abcdef', 2), RIGHT('abcdef', 2), LTRIM('  x'), "
     "UPPER('a') + LOWER('B'), CHARINDEX('C', 'abcd'), REPLICATE('-', 3), SPACE(2) + '|'",
     nullptr, "3|bcd|ab|ef|x|Ab|3|---|  |"},
    {"EXISTS and IN",
     "SELECT IDNum FROM PATIENT_DATA..tbPatient2 P WHERE EXISTS (SELECT 1 FROM "
     "STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS IN ('F','P'))",
     nullptr, "A1"},
    {"NOT IN with a sub-select",
     "SELECT IDNum FROM PATIENT_DATA..tbPatient2 WHERE IDNum NOT IN (SELECT IDNUM FROM "
     "STATION..TBNURSEDISCHARGENOTICE WHERE RECORDSTATUS = 'F')",
     nullptr, "A2"},
    {"Alias = expression", "SELECT Total = count(*) FROM STATION..tbNurse_StatRequest", nullptr, "3"},
    {"CAST and CONVERT to numbers", "SELECT CAST('12' AS int) + 1, CONVERT(money, '2.5') * 2, CONVERT(int, 7.9)",
     nullptr, "13|5|7"},
    // What procedures of server/ may write in SQLite's own words.
    {"SQLite LIMIT and OFFSET",
     "SELECT ReportName FROM STATION..tbNurse_ReportList ORDER BY ReportName LIMIT 1 OFFSET 1", nullptr, "Archive"},
    {"SQLite || and IS",
     "SELECT LabexamID || ':' || MaxQty FROM BUILD_FILE..tbCoLabExam WHERE stat IS NULL AND "
     "Isprocedure IS NOT 1 ORDER BY 1",
     nullptr, "FBS:5;OLD:1"},
    {"INSERT OR REPLACE", "INSERT OR REPLACE INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('D1', 'Liquid diet')",
     "SELECT DietID, Diet FROM BUILD_FILE..tbCoDiet", "D1|Liquid diet"},
    // Data changes.
    {"DELETE without FROM", "DELETE STATION..tbNurse_StatRequest Where UserID = 'U1'",
     "SELECT UserID FROM STATION..tbNurse_StatRequest", "U2"},
    {"Delete whole table, two blanks", "Delete  STATION..tbRRChargePrint",
     "SELECT count(*) FROM STATION..tbRRChargePrint", "0"},
    {"UPDATE with trailing semicolon", "Update Station..tbRRChargeSlip Set ChargeSlip =1002;",
     "Select ChargeSlip from STATION..tbRRChargeSlip", "1002"},
    {"UPDATE with leading blank", " Update Patient_Data..tbPatient  Set AccountNum = 'X'  Where IDNum ='A2';",
     "SELECT AccountNum FROM PATIENT_DATA..tbPatient ORDER BY IDNum", "C9;X"},
    {"UPDATE TOP (1)", "UPDATE TOP (1) STATION..tbTwins SET Qty = 5 WHERE Code = 'T'",
     "SELECT Qty FROM STATION..tbTwins ORDER BY rowid", "5;1;2"},
    {"INSERT of a typed date-time",
     "INSERT INTO STATION..TBRRSTAY (IDnum, EntryDateTime, ExitDateTime, EntryUser, Hostname, Previous, Transdate) "
     "VALUES ('B7','5/13/2014 10:30:00 AM',NULL,'U1',HOST_NAME(),0,getdate())",
     "SELECT EntryDateTime, ExitDateTime, Hostname <> '' FROM STATION..tbRRStay WHERE IDnum = 'b7'",
     "2014-05-13 10:30:00|NULL|1"},
    {"UPDATE of a typed date-time",
     "UPDATE STATION..TBRRSTAY SET ExitDateTime = '05/13/2014 11:45:00 PM' WHERE "
     "IDNUM = 'A1' and CancelDateTime is null and Previous = 0",
     "SELECT ExitDateTime FROM STATION..tbRRStay WHERE Previous = 0", "2014-05-13 23:45:00"},
    {"TRUNCATE TABLE", "TRUNCATE TABLE STATION..tbTwins", "SELECT count(*) FROM STATION..tbTwins", "0"},
    // Text compares as on the server: ignoring case and trailing blanks, for
    // columns, literals, '?' values and function results alike.
    {"= column with trailing blanks",
     "SELECT ReportName FROM STATION..tbNurse_ReportList WHERE ReportName = 'census  '", nullptr, "Census"},
    {"= literals with trailing blanks",
     "SELECT CASE WHEN 'H000123 ' = 'h000123' THEN 1 ELSE 0 END, "
     "CASE WHEN '' = ' ' THEN 1 ELSE 0 END, CASE WHEN 'a' = ' a' THEN 1 ELSE 0 END, "
     "CASE WHEN 'Ünal Élan ' = 'ünal élan' THEN 1 ELSE 0 END",
     nullptr, "1|1|0|1"},
    {"= function results",
     "SELECT count(*) FROM STATION..tbX WHERE UPPER(Name) = 'alpha ' OR ISNULL([Report Name], '') "
     "= 'r THREE' OR LTRIM(Name) + ' ' = 'BETA'",
     nullptr, "3"},
    {"<> and < ignore case", "SELECT count(*) FROM STATION..tbX WHERE Name <> 'ALPHA ' AND LOWER(Name) < 'GAMMA'",
     nullptr, "1"},
    {"IN over a function result", "SELECT ID FROM STATION..tbX WHERE UPPER(Name) IN ('beta ', 'x')", nullptr, "2"},
    {"BETWEEN over a function result",
     "SELECT ID FROM STATION..tbX WHERE LOWER(Name) BETWEEN 'B' AND 'BETA ' ORDER BY ID", nullptr, "2"},
    {"CASE value over a function result",
     "SELECT CASE UPPER(Name) WHEN 'alpha ' THEN 'yes' ELSE 'no' END FROM "
     "STATION..tbX WHERE ID = 1",
     nullptr, "yes"},
    {"join on text with trailing blanks",
     "SELECT P.IDNum FROM PATIENT_DATA..tbPatient2 P JOIN STATION..TBNURSEDISCHARGENOTICE N ON N.IDNUM + '  ' = "
     "P.IDNum "
     "WHERE N.RECORDSTATUS = 'f'",
     nullptr, "A1"},
    {"a column declared BINARY compares exactly",
     "SELECT count(*) FROM PATIENT_DATA..tbHospitalInfo WHERE OPDPAssword = 'secret' OR OPDPAssword = 'Secret '",
     nullptr, "0"},
    {"ORDER BY an expression ignores case",
     "SELECT Description FROM HEMODIALYSIS..tbHemoDialyzer ORDER BY Description + ''", nullptr,
     "abacus 2;Fresenius F8;Xeno"},
    {"GROUP BY ignores case and trailing blanks",
     "SELECT count(*) FROM (SELECT k FROM (SELECT 'a' AS k UNION ALL SELECT 'A ' UNION ALL SELECT 'b') x GROUP BY k) y",
     nullptr, "2"},
    // ISNULL takes its first value's type.
    {"ISNULL of an integer column", "INSERT INTO STATION..tbTwins (Code) VALUES ('N')",
     "SELECT ISNULL(Qty, ''), ISNULL(Qty, '') + 1, ISNULL(t.Qty, '7') FROM STATION..tbTwins t WHERE Code = 'N'",
     "0|1|7"},
    {"ISNULL of a date-time column", "SELECT ISNULL(Stamp, ''), ISNULL(Name, 0) FROM STATION..tbX WHERE ID = 2",
     nullptr, "1900-01-01 00:00:00|beta"},
    {"ISNULL of a text column", "SELECT ISNULL(Qty, 0) + 'x' FROM STATION..tbQtyText", nullptr, "0x"},
    // Date-times as the server converts them.
    {"CONVERT of a date-time to text without a style",
     "SELECT CONVERT(varchar, Stamp), CAST(Stamp AS varchar(30)), CONVERT(varchar(30), CAST('2014-01-02 09:05' AS "
     "datetime)), CONVERT(varchar(30), GETDATE() - GETDATE()) FROM STATION..tbX WHERE ID = 1",
     nullptr, "May 13 2014 10:30AM|May 13 2014 10:30AM|Jan  2 2014  9:05AM|Jan  1 1900 12:00AM"},
    {"date-time minus date-time",
     "SELECT Stamp - CAST('2014-05-13 08:00' AS datetime), CAST(CAST('2014-05-13 18:00' AS "
     "datetime) - CAST('2014-05-12 06:00' AS datetime) AS float) FROM STATION..tbX WHERE ID = 1",
     nullptr, "1900-01-01 02:30:00|1.5"},
    {"date-time and days", "SELECT Stamp + 1, Stamp - 0.5, 2 + Stamp FROM STATION..tbX WHERE ID = 1", nullptr,
     "2014-05-14 10:30:00|2014-05-12 22:30:00|2014-05-15 10:30:00"},
    {"days whose text holds a place marker",
     "SELECT Stamp - LEN('%1'), Stamp + LEN('%2%3') FROM STATION..tbX WHERE ID = 1", nullptr,
     "2014-05-11 10:30:00|2014-05-17 10:30:00"},
    {"date-time as a number",
     "SELECT CAST(Stamp AS float), CAST(Stamp AS int), CONVERT(int, Stamp + 0.1), "
     "CAST(CAST('2014-05-13' AS datetime) AS bigint) FROM STATION..tbX WHERE ID = 1",
     nullptr, "41770.4375|41770|41771|41770"},
    // Numbers as the server computes them.
    {"division and remainder", "SELECT 7 / 2, 7.0 / 2, 7 % 3, -7 / 2, '9' / 3", nullptr, "3|3.5|1|-3|3"},
    {"a number and a text add as numbers", "SELECT 1 + '2', '2.5' + 1.0, count(*) + '1' FROM STATION..tbTwins", nullptr,
     "3|3.5|4"},
    {"conversions to numbers",
     "SELECT CONVERT(int, ' 12 '), CONVERT(int, ''), CONVERT(bit, 'TRUE'), CONVERT(money, "
     "'$1,234.56789'), CONVERT(decimal(10,2), '2.345'), CAST(-7.9 AS int)",
     nullptr, "12|0|1|1234.5679|2.35|-7"},
    {"REPLICATE stops at 8000 characters", "SELECT LEN(REPLICATE('abc', 4611686018427387904)), LEN(REPLICATE('ab', 3))",
     nullptr, "8000|6"},
    {"LIKE with many % stays quick",
     "SELECT count(*) FROM STATION..tbX WHERE REPLICATE('a', 4000) LIKE '%a%a%a%a%a%a%a%a%a%a%a%a%b'", nullptr, "0"},
    {"LIKE with classes, escapes and %",
     "SELECT CASE WHEN 'ab%cd' LIKE 'a_!%%d' ESCAPE '!' THEN 1 ELSE 0 END, CASE WHEN 'abc' LIKE '%[b-c]' THEN 1 ELSE 0 "
     "END, CASE WHEN 'x' LIKE '[^x]' THEN 1 ELSE 0 END",
     nullptr, "1|1|0"},
    // The radiology pages' interpretations and the clearing of a user's print rows.
    {"interpretation by request", "Select Interpretation From Radiology..tbXRResult Where Requestnum ='XR1'", nullptr,
     "{\\rtf1 Clear.}"},
    {"table alias, two blanks before Where",
     "Select U.Interpretation From Radiology..tbUlResult U  Where U.Requestnum ='US1'", nullptr, "Normal liver."},
    {"interpretation without a row", "Select Interpretation From Radiology..tbCTResult Where Requestnum ='CT9'",
     nullptr, ""},
    // The notes tab's statements: the table in three spellings, the note's number unquoted.
    {"a note by its number", "Select * from station..tbNurseNotes where transnum = 7", nullptr,
     "7|A1|U1|2014-05-13 09:15:00|6AM-2PM|Patient`s wife; \"calm\""},
    {"a note's author", "Select 1 from Station..tbNurseNotes Where TransNum = 8 and UserID ='U2'", nullptr, "1"},
    {"another user is no author", "Select 1 from Station..tbNurseNotes Where TransNum = 8 and UserID ='U1'", nullptr,
     ""},
    {"a note's author ignoring case", "Select 1 from STATION..tbNurseNotes Where TransNum = 7 and UserID ='u1'",
     nullptr, "1"},
    {"DELETE of a user's print rows", "DELETE RADIOLOGY..tbRadioResult WHERE UserID = 'U1' and AdmNum = 'A1';",
     "SELECT UserID || AdmNum FROM RADIOLOGY..tbRadioResult ORDER BY 1", "U1A2;U2A1"},
    // Texts the server reads as no number, however C reads them.
    {"ISNUMERIC of infinity and not-a-number",
     "SELECT ISNUMERIC('inf'), ISNUMERIC('-Inf'), ISNUMERIC('nan'), ISNUMERIC('1e999'), ISNUMERIC(' 1e9 ')", nullptr,
     "0|0|0|0|1"},
};

class Statements : public ::testing::TestWithParam<Case> {};

TEST_P(Statements, ReturnTheServersRows) {
  const Case& c = GetParam();
  auto conn = enginetest::memoryConnection();
  if (c.check) {
    conn->Execute(QString::fromUtf8(c.sql));
    EXPECT_EQ(query(*conn, QString::fromUtf8(c.check)), QString::fromUtf8(c.expected)) << c.sql;
  } else {
    EXPECT_EQ(query(*conn, QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Statements, ::testing::ValuesIn(kCases), [](const auto& info) {
  QString n = QString::fromUtf8(info.param.name);
  for (QChar& ch : n) {
    if (!ch.isLetterOrNumber()) ch = QLatin1Char('_');
  }
  return n.toStdString();
});

// Column names come back as the statement gives them; a computed column
// without alias has none, as on the server.
TEST(StatementNames, AliasesKeptExactly) {
  auto conn = enginetest::memoryConnection();
  auto rs = conn->Execute(
      "Select ReportType,'',ReportName [Report Name], count(*) Exams, 1 AS 'AFter5', isnull(ReportName,'') "
      "From STATION..tbNurse_ReportList GROUP BY ReportType, ReportName");
  EXPECT_EQ(rs->data()->names,
            (QStringList{"ReportType", "", "Report Name", "Exams", "AFter5", ""}));
}

TEST(StatementNames, FieldTypesFollowTheColumns) {
  auto conn = enginetest::memoryConnection();
  auto rs = conn->Execute("SELECT ID, Name, Amount, Flag, Stamp, GETDATE() AS Now, 1.5 AS Half FROM STATION..tbX "
                          "WHERE ID = 1");
  const QVector<ado::DataTypeEnum> types = rs->data()->types;
  EXPECT_EQ(types, (QVector<ado::DataTypeEnum>{ado::adInteger, ado::adVarChar, ado::adCurrency, ado::adBoolean,
                                               ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adDouble}));
  EXPECT_EQ(rs->Fields("ID").Value().typeId(), QMetaType::Int);
  EXPECT_EQ(rs->Fields("Amount").Value().typeId(), QMetaType::Double);
  EXPECT_EQ(rs->Fields("Flag").Value(), QVariant(true));
  EXPECT_EQ(rs->Fields("Stamp").Value(), QVariant(QDateTime(QDate(2014, 5, 13), QTime(10, 30))));
  EXPECT_EQ(rs->Fields("Now").Value().typeId(), QMetaType::QDateTime);
}

// Each row's texts read as the server holds them, whatever the row above
// held in the same column: the same text, one of the same length, the same
// letters beyond ASCII, an empty text, a Null, a number, a long text.
TEST(StatementResults, TextsReadAsTheyStandUnderTheRowAbove) {
  auto conn = enginetest::memoryConnection();
  const QVariant rows[] = {QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("1"),
                           QStringLiteral("1"),
                           QStringLiteral("\u00c9"),
                           QStringLiteral("\u00c9"),
                           QStringLiteral("\u00c8"),
                           QString(""),
                           QString(""),
                           QVariant(),
                           QStringLiteral("CARDIO, "),
                           QStringLiteral("CARDIO, "),
                           QStringLiteral("CARDIA, "),
                           QVariant(7),
                           QStringLiteral("7"),
                           QStringLiteral("a text longer than the shortest that are shared"),
                           QStringLiteral("a text longer than the shortest that are shared")};
  QStringList values;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const QVariant& v = rows[i];
    const QString literal = !v.isValid()                   ? QStringLiteral("NULL")
                            : v.typeId() == QMetaType::Int ? v.toString()
                                                           : ado::Literal(v);
    values << QStringLiteral("SELECT %1 AS Ord, %2 AS Value").arg(i).arg(literal);
  }
  auto rs = conn->Execute(
      QStringLiteral("SELECT Value FROM (%1) T ORDER BY Ord").arg(values.join(QStringLiteral(" UNION ALL "))));
  const ado::ResultSet& set = *rs->data();
  ASSERT_EQ(set.rowCount, int(std::size(rows)));
  for (int r = 0; r < set.rowCount; ++r) {
    const QVariant& got = set.at(r, 0);
    EXPECT_EQ(got.isValid(), rows[r].isValid()) << r;
    if (!rows[r].isValid()) continue;
    EXPECT_EQ(got.typeId(), rows[r].typeId()) << r;
    EXPECT_EQ(got, rows[r]) << r;
  }
}

// A number cell of a record set is the value Qt's own constructors make of
// the number, type and bits alike (a negative zero keeps its sign), however
// its column is read: declared whole, a bit, money or a float, or computed
// and so typed by its value; a whole number that fits is an int. Each is
// read as the second row of its set, under a row of another number.
TEST(StatementResults, NumberCellsAreTheValuesQtMakes) {
  auto conn = enginetest::memoryConnection();
  struct Cell {
    const char* column;  // of tbNt; null: the value bound and read back as it came
    QVariant written;
    QVariant read;
  } const cells[] = {
      {"Whole", INT_MAX, QVariant(INT_MAX)},
      {"Whole", INT_MIN, QVariant(INT_MIN)},
      {"Big", qlonglong(INT_MAX) + 1, QVariant(qlonglong(INT_MAX) + 1)},
      {"Big", LLONG_MIN, QVariant(qlonglong(LLONG_MIN))},
      {"Big", LLONG_MAX, QVariant(qlonglong(LLONG_MAX))},
      {"Big", -5, QVariant(-5)},
      {"Flag", 1, QVariant(true)},
      {"Flag", 0, QVariant(false)},
      {"Cash", 12.5, QVariant(12.5)},
      {"Cash", 3, QVariant(3.0)},
      {"Cash", -922337203685477.5, QVariant(-922337203685477.5)},
      {"Ratio", 1e308, QVariant(1e308)},
      {"Ratio", 5e-324, QVariant(5e-324)},
      {"Ratio", -2.5, QVariant(-2.5)},
      {nullptr, -0.0, QVariant(-0.0)},
      {nullptr, 0.1, QVariant(0.1)},
      {nullptr, LLONG_MAX, QVariant(qlonglong(LLONG_MAX))},
      {nullptr, qlonglong(7), QVariant(7)},
      {nullptr, QVariant(), QVariant()},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.column ? c.column : "bound", c.written.toString()).toStdString());
    ado::RecordsetPtr rs;
    if (c.column) {
      conn->Execute(QStringLiteral("UPDATE STATION..tbNt SET %1 = ? WHERE k = 'r'").arg(c.column), {c.written});
      conn->Execute(QStringLiteral("DELETE FROM STATION..tbNt WHERE k = 'q'"));
      conn->Execute(QStringLiteral("INSERT INTO STATION..tbNt (k, %1) VALUES ('q', 1)").arg(c.column));
      rs = conn->Execute(QStringLiteral("SELECT %1 FROM STATION..tbNt WHERE k IN ('q', 'r') ORDER BY k").arg(c.column));
    } else {
      rs = conn->Execute(QStringLiteral("SELECT 1 AS v UNION ALL SELECT ?"), {c.written});
    }
    const ado::ResultSet& set = *rs->data();
    ASSERT_EQ(set.rowCount, 2);
    const QVariant& got = set.at(1, 0);
    ASSERT_EQ(got.isValid(), c.read.isValid());
    if (!c.read.isValid()) continue;
    ASSERT_EQ(got.typeId(), c.read.typeId());
    EXPECT_EQ(got, c.read);
    EXPECT_EQ(got.isNull(), c.read.isNull());
    EXPECT_EQ(std::memcmp(got.constData(), c.read.constData(), size_t(got.metaType().sizeOf())), 0);
  }
}

TEST(StatementResults, AffectedRowsAndSelects) {
  auto conn = enginetest::memoryConnection();
  qint64 n = 0;
  conn->Execute("UPDATE STATION..tbNurse_StatRequest SET ExamID = 'X' WHERE UserID = 'U1'", &n);
  EXPECT_EQ(n, 2);
  conn->Execute("SELECT * FROM STATION..tbNurse_StatRequest", &n);
  EXPECT_EQ(n, -1);
}

TEST(StatementResults, ProcedureWithSeveralRecordSets) {
  auto conn = enginetest::memoryConnection();
  auto first = conn->Execute("PATIENT_DATA..sp_Twice");
  EXPECT_EQ(enginetest::render(first->data()), "1");
  auto second = first->NextRecordset();
  ASSERT_EQ(second->State(), ado::adStateOpen);
  EXPECT_EQ(second->Fields(0).Name(), "Second");
  EXPECT_EQ(enginetest::render(second->data()), "2;3");
  EXPECT_EQ(second->NextRecordset()->State(), ado::adStateClosed);
}

// The default database decides where unqualified names and procedures are found.
TEST(StatementResults, DefaultDatabaseFirstThenStation) {
  auto conn = enginetest::memoryConnection("PATIENT_DATA");
  EXPECT_EQ(query(*conn, "SELECT IDNum FROM tbPatient2 ORDER BY IDNum"), "A1;A2");
  EXPECT_EQ(query(*conn, "SELECT ChargeSlip FROM tbRRChargeSlip"), "1001");
  EXPECT_EQ(query(*conn, "sp_Twice"), "1");
  EXPECT_EQ(query(*conn, "sp_RR_ChargingCodes"), "RR|RECOVERY ROOM");
  EXPECT_EQ(query(*conn, "LaboratoryExams").count(QLatin1Char(';')), 1);
}

// Each default database is a schema of its own to make the views for: the
// process keeps what it made for the last few, and a login onto one it let
// go of makes its views again, answering as the first time.
TEST(StatementResults, TheViewsMadeAreKeptForTheLastFewSchemas) {
  const char* databases[] = {"STATION", "PATIENT_DATA", "BUILD_FILE", "BILLING",  "INVENTORY",
                             "HEMODIALYSIS", "RADIOLOGY", "LABORATORY", "SCHEDULE"};
  static_assert(std::size(databases) > engine::Session::kViewsMadeKept);
  const QString exams = query(*enginetest::memoryConnection(), "SELECT Code FROM STATION..LaboratoryExams ORDER BY Code");
  ASSERT_FALSE(exams.isEmpty());
  for (int round = 0; round < 2; ++round) {
    for (const char* db : databases) {
      SCOPED_TRACE(db);
      auto conn = enginetest::memoryConnection(QString::fromLatin1(db));
      EXPECT_EQ(query(*conn, "SELECT Code FROM STATION..LaboratoryExams ORDER BY Code"), exams);
      EXPECT_LE(engine::Session::ViewsMadeKept(), engine::Session::kViewsMadeKept);
    }
  }
}

// A table made through Execute follows the same rules as the schema's:
// text ignores case, date-times keep the stored form.
TEST(StatementResults, TablesMadeAtRunTime) {
  auto conn = enginetest::memoryConnection();
  conn->Execute("CREATE TABLE STATION..tbNew (Code VARCHAR(10), Note TEXT COLLATE BINARY, At DATETIME)");
  conn->Execute("INSERT INTO STATION..tbNew VALUES ('abc', 'Abc', '5/13/2014 10:30:00 AM')");
  EXPECT_EQ(query(*conn, "SELECT Code, At FROM STATION..tbNew WHERE Code = 'ABC'"), "abc|2014-05-13 10:30:00");
  EXPECT_EQ(query(*conn, "SELECT count(*) FROM STATION..tbNew WHERE Note = 'abc'"), "0");
  EXPECT_EQ(query(*conn, "tbNew"), "abc|Abc|2014-05-13 10:30:00");
  conn->Execute("DROP TABLE STATION..tbNew");
  EXPECT_THROW(conn->Execute("SELECT * FROM STATION..tbNew"), ado::Error);
}

// '?' values compare as literals do: ignoring case and trailing blanks.
TEST(StatementResults, ParametersCompareAsTheServerDoes) {
  auto conn = enginetest::memoryConnection();
  EXPECT_EQ(enginetest::render(conn->Execute("SELECT CASE WHEN ? = ? THEN 1 ELSE 0 END, CASE WHEN ? < ? THEN 1 ELSE 0 "
                                             "END",
                                             {QStringLiteral("H000123 "), QStringLiteral("h000123"),
                                              QStringLiteral("a"), QStringLiteral("B")})
                                   ->data()),
            "1|1");
  EXPECT_EQ(enginetest::render(conn->Execute("SELECT ID FROM STATION..tbX WHERE Name = ? OR UPPER(Name) = ?",
                                             {QStringLiteral("ALPHA  "), QStringLiteral("gamma ")})
                                   ->data()),
            "1;3");
}

// '?' values stand anywhere a literal may, also in a procedure call.
TEST(StatementResults, ParametersBindInOrder) {
  auto conn = enginetest::memoryConnection();
  auto rs = conn->Execute("SELECT ? + ?, ? AS T, ? AS D, ? AS N", {2, 3, QStringLiteral("x"),
                                                                  QDateTime(QDate(2014, 5, 13), QTime(8, 0)), QVariant()});
  EXPECT_EQ(enginetest::render(rs->data()), "5|x|2014-05-13 08:00:00|NULL");
  EXPECT_EQ(query(*conn, "SELECT 1"), "1");
  EXPECT_EQ(enginetest::render(conn->Execute("STATION..sp_Echo ?, 'b', ?", {1.5, QStringLiteral("c")})->data()),
            "1.5:double|b:QString|c:QString");
  EXPECT_THROW(conn->Execute("SELECT ?, ?", {1}), ado::Error);
}

// One text run again and again with other values (one QString, as a
// program keeps it) answers as it did the first time: after other texts,
// after the schema changed (here or in another program) and every
// translation was made anew, after the statements kept made room for
// others; and the same string changed in place is the statement it now
// spells.
TEST(StatementResults, ATextRunAgainAnswersAsTheFirstTime) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto conn = enginetest::folderConnection(dir.path());
  auto other = enginetest::folderConnection(dir.path());
  // Characters of its own, as a program's texts have (a literal's are static).
  QString byId = QStringLiteral("SELECT Name FROM STATION..tbX WHERE ID = ") + QLatin1Char('?');
  const auto name = [&](const QString& sql, int id) { return enginetest::render(conn->Execute(sql, {id})->data()); };
  EXPECT_EQ(name(byId, 1), "alpha");
  EXPECT_EQ(name(byId, 2), "beta");
  EXPECT_EQ(query(*conn, "SELECT ID FROM STATION..tbX WHERE Name = 'gamma'"), "3");
  EXPECT_EQ(name(byId, 3), "gamma");
  // The same characters in a string of their own.
  EXPECT_EQ(name(QString::fromLatin1(byId.toLatin1()), 1), "alpha");
  EXPECT_EQ(name(byId, 2), "beta");
  // The schema changes here: every translation is made again.
  conn->Execute("CREATE TABLE STATION..tbLater (ID INTEGER)");
  EXPECT_EQ(name(byId, 1), "alpha");
  // And in another program, between two runs of the text.
  other->Execute("CREATE TABLE STATION..tbElsewhere (ID INTEGER)");
  EXPECT_EQ(name(byId, 3), "gamma");
  other->Execute("ALTER TABLE STATION..tbX ADD Later INT");
  EXPECT_EQ(name(byId, 2), "beta");
  // More texts than are kept: the first is forgotten.
  for (int k = 0; k < 600; ++k) conn->Execute(QStringLiteral("SELECT ID AS c%1 FROM STATION..tbX WHERE ID = ?").arg(k), {1});
  EXPECT_EQ(name(byId, 2), "beta");
  EXPECT_EQ(name(byId, 2), "beta");
  // Changed in place: another statement.
  byId.replace(QLatin1String("SELECT Name"), QLatin1String("SELECT Amount"));
  EXPECT_EQ(name(byId, 1), "10.5");
  byId.replace(QLatin1String("SELECT Amount"), QLatin1String("SELECT Flag"));
  EXPECT_EQ(name(byId, 1), "true");
}

}  // namespace

namespace {

// "first op term op term ..." with `terms` terms in all.
QString chainOf(const QString& first, const QString& op, const QString& term, int terms) {
  QString text = first;
  for (int i = 1; i < terms; ++i) text += op + term;
  return text;
}

// How deep parentheses nest in a text, and how deep calls of `name` do.
int nesting(const QString& sql, const QString& opening = QStringLiteral("(")) {
  int depth = 0, deepest = 0;
  QList<bool> counted;  // per open parenthesis: whether it opened `opening`
  for (qsizetype i = 0; i < sql.size(); ++i) {
    if (sql[i] == QLatin1Char('(')) {
      const bool mine = QStringView(sql).left(i + 1).endsWith(opening);
      counted << mine;
      if (mine) deepest = std::max(deepest, ++depth);
    } else if (sql[i] == QLatin1Char(')') && !counted.isEmpty()) {
      if (counted.takeLast()) --depth;
    }
  }
  return deepest;
}

// A chain of operators of one level is written without a parenthesis per
// operator (its timing is bench_translate's): chains of every kind far longer
// than any statement of the program run, to the value the server's reading
// from left to right gives.
TEST(StatementResults, ChainsOfOneOperator) {
  // Ints: 16 on each operator (Add 1, Subtract 3) checks an int's range.
  EXPECT_EQ(engine::Translate("SELECT 1 + 2 - 3 + 4").sql, "SELECT rrs_calc(1, 17, 2, 19, 3, 17, 4) AS \"\"");
  EXPECT_EQ(engine::Translate("SELECT 1 WHERE 1 = 1 AND 2 = 2 AND 3 = 3").sql,
            "SELECT 1 AS \"\" WHERE (1 = 1) AND (2 = 2) AND (3 = 3)");
  const int n = 10000;
  // Arithmetic goes into one call, its operators in runs of runs: a few levels deep however long.
  EXPECT_LE(nesting(engine::Translate("SELECT " + chainOf("1", " + ", "1", n)).sql), 3);
  // Conditions go in groups of groups, a few levels however long (and each
  // condition in its own parentheses).
  EXPECT_LE(nesting(engine::Translate("SELECT 1 WHERE " + chainOf("1 = 1", " OR ", "1 = 0", n)).sql), 7);
  EXPECT_LE(nesting(engine::Translate("SELECT 1 WHERE " + chainOf("1 = 1", " OR ", "1 = 0", 20 * n)).sql), 7);
  EXPECT_LE(nesting(engine::Translate("SELECT " + chainOf("?", "+", "?", n)).sql, "rrs_calc("), 1);

  auto conn = enginetest::memoryConnection();
  // GETDATE() read twice in one statement, a long chain apart: one time for both.
  enginetest::FixedClock clock(QDateTime(QDate(2014, 5, 13), QTime(10, 30, 15)));
  QString alternating = "SELECT 0";
  int sum = 0;
  for (int k = 1; k < n; ++k) {
    alternating += (k % 3 == 0 ? " - " : " + ") + QString::number(k);
    sum += k % 3 == 0 ? -k : k;
  }
  // Two operators of one level of the server's, of two of SQLite's, alternating.
  const auto mixed = [n](const char* first, const char* second,
                         const std::function<qint64(qint64, qint64, bool)>& apply) {
    QString sql = "SELECT 5";
    qint64 value = 5;
    for (int k = 1; k < n; ++k) {
      const int term = k % 7 + 1;
      sql += QLatin1String(k % 2 ? first : second) + QString::number(term);
      value = apply(value, term, k % 2);
    }
    return qMakePair(sql, QString::number(value));
  };
  const auto plusOr = mixed(" + ", " | ", [](qint64 v, qint64 t, bool first) { return first ? v + t : v | t; });
  const auto minusAnd = mixed(" - ", " & ", [](qint64 v, qint64 t, bool first) { return first ? v - t : v & t; });
  const auto timesModulo = mixed(" * ", " % ", [](qint64 v, qint64 t, bool first) { return first ? v * t : v % t; });
  double divided = 1e300;
  for (int k = 1; k < n; ++k) divided /= 1.001;
  const QString quotient = QVariant(divided).toString();
  const QDate day(2014, 5, 13);
  struct Case {
    QString sql;
    QString expected;
  } const cases[] = {
      {"SELECT " + chainOf("1", " + ", "1", n), QString::number(n)},
      {"SELECT " + chainOf("1000000", " - ", "1", n), QString::number(1000000 - (n - 1))},
      {alternating, QString::number(sum)},
      {"SELECT " + chainOf("1.5", " - ", "0.5", n), QString::number(1.5 - 0.5 * (n - 1))},
      {"SELECT " + chainOf("'a'", " + ", "'b'", n), "a" + QString(n - 1, QLatin1Char('b'))},
      {"SELECT " + chainOf("'a'", " || ", "'b'", n), "a" + QString(n - 1, QLatin1Char('b'))},
      {"SELECT " + chainOf("3", " * ", "1", n), "3"},
      {"SELECT " + chainOf("1", " | ", "2", n) + " | 4", "7"},
      {"SELECT " + chainOf("7", " & ", "3", n), "3"},
      {"SELECT count(*) FROM STATION..tbX WHERE " + chainOf("ID = 1", " AND ", "Name = 'alpha'", n), "1"},
      {"SELECT Name FROM STATION..tbX WHERE " + chainOf("ID = 9", " OR ", "ID = 9", n) + " OR ID = 3", "gamma"},
      {"SELECT " + chainOf("Amount", " + ", "ID", n) + " FROM STATION..tbX WHERE ID = 3", "29999.25"},
      // Division and remainder from left to right: (1000000 / 10 / 10 / 10) / 1 ..., (1000003 % 1000 % 7) % 5 ...
      {"SELECT 1000000 / 10 / 10 / 10 / " + chainOf("1", " / ", "1", n - 3), "1000"},
      {"SELECT 1000003 % 1000 % 7 % " + chainOf("5", " % ", "5", n - 2), "3"},
      {"SELECT " + chainOf("1e300", " / ", "1.001", n), quotient},
      // Days added to and taken from a date-time, one by one.
      {"SELECT " + chainOf("CONVERT(datetime, '2014-05-13')", " + ", "1", n),
       engine::StoreDateTime(QDateTime(day.addDays(n - 1), QTime(0, 0)))},
      {"SELECT " + chainOf("CONVERT(datetime, '2014-05-13')", " - ", "1", n),
       engine::StoreDateTime(QDateTime(day.addDays(-(n - 1)), QTime(0, 0)))},
      {"SELECT " + chainOf("GETDATE()", " + ", "1", n) + " - GETDATE()",
       engine::StoreDateTime(QDateTime(QDate(1900, 1, 1).addDays(n - 1), QTime(0, 0)))},
      {plusOr.first, plusOr.second},
      {minusAnd.first, minusAnd.second},
      {timesModulo.first, timesModulo.second},
      // Operators of one level of the server's, of several of SQLite's: from left to right all the same.
      {"SELECT 6 & 3 + 1", "3"},
      {"SELECT 1 + 2 & 3 + 4", "7"},
      {"SELECT 8 - 2 | 1 - 1", "6"},
      {"SELECT 'a' + 'b' + CONVERT(varchar(5), 1 + 2)", "ab3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(query(*conn, c.sql), c.expected) << c.sql.left(60).toStdString();
    EXPECT_LE(nesting(engine::Translate(c.sql).sql), 7) << c.sql.left(60).toStdString();
  }
  for (const int values : {30, n}) {
    QVariantList ones;
    for (int i = 0; i < values; ++i) ones << 1;
    EXPECT_EQ(enginetest::render(conn->Execute(chainOf("SELECT ?", "+", "?", values), ones)->data()),
              QString::number(values));
    // From left to right: texts that hold numbers add to the sum one by one (joined first, they would give 23).
    ones[values - 2] = QStringLiteral("2");
    ones.last() = QStringLiteral("3");
    EXPECT_EQ(enginetest::render(conn->Execute(chainOf("SELECT ?", "+", "?", values), ones)->data()),
              QString::number(values + 3));
    // A Null anywhere makes the sum Null; a value that does not add fails the statement.
    ones[values / 2] = QVariant();
    EXPECT_EQ(enginetest::render(conn->Execute(chainOf("SELECT ?", "+", "?", values), ones)->data()), "NULL");
    ones[values / 2] = QStringLiteral("x");
    EXPECT_THROW(conn->Execute(chainOf("SELECT ?", "+", "?", values), ones), ado::Error);
  }
}

}  // namespace

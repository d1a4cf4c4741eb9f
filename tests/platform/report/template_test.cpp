// The template reader: good templates give the parameter fields, tables and
// sub-reports they declare; bad ones give a typed error naming the line.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "helpers.h"
#include "platform/report/report.h"

using report::ErrorKind;
using report::ParameterType;
using report::Report;
using reporttest::Thrown;

namespace {

// Uses each section the reader knows, so the Full case can check them all at once. Between
// [subreport Notes] and [end subreport], section names such as [parameters] and [columns] may
// repeat, and there they belong to the sub-report. The indented lines under query continue it: the
// reader joins them with a newline and drops their leading blanks, as the expected statement in
// the Full case shows. The apostrophe after -- sits in an SQL comment, so it must not open a
// quoted string, or the placeholder on the next line would be read as quoted text.
const char* const kFull = R"(# A template using every section.
[report]
font = DejaVu Sans, 8
detail = lines

[page]
size = Letter
orientation = landscape
margins = 10 12 10 12

[parameters]
DateFrom = date
DateTo = DATETIME
Station = text
Amounts = flag
Limit = number

[texts]
Title = CHARGES

[data header]
query = SELECT StationName FROM STATION..tbStations WHERE StationCode = {?Station}

[data lines]
query = SELECT Dept, Amount
          FROM BILLING..tbCharges  -- a comment with a quote: don't
         WHERE Station = {?Station} AND Posted >= {?DateFrom}
bind = parameters

[title]
line = center bold 14 | {@HospitalName}
line = center | {@HospitalAddress}
line =
line = left | {@Title} {header.StationName} || right | {?DateFrom:date} to {?DateTo}

[page-header]
line = right italic | {{literal braces}}

[columns]
column = Dept | Department | 20
column = Amount | Amount | 14 | right | number

[group Dept]
field = Dept
sort = descending
header = bold | {Dept}
footer = Total {Dept}
total = sum Amount
total = count Dept
tree = {Dept}
new-page = no

[report-footer]
footer = bold | Grand total
total = sum Amount
line = center | *** end ***

[page-footer]
line = left | {#PrintDate} {#PrintTime} || right | Page {#Page} of {#Pages}

[subreport Notes]
place = group-footer Dept
link = Dept = Dept
[parameters]
Dept = text
[data notes]
query = SELECT Note FROM STATION..tbNotes WHERE Dept = {?Dept}
[columns]
column = Note | Note | 40
[end subreport]
)";

// One template the reader must accept: name becomes the gtest case name, text is the template
// source, and check runs the expectations on the Report it yields.
struct Good {
  const char* name;
  QString text;
  std::function<void(Report&)> check;
};

class GoodTemplate : public ::testing::TestWithParam<Good> {};

TEST_P(GoodTemplate, Reads) {
  const Good& g = GetParam();
  std::shared_ptr<Report> r;
  // FAIL() returns from the test body, so check never runs on an empty pointer when the reader
  // throws, and the error's message goes into the failure output.
  try {
    r = Report::fromText(g.text, QStringLiteral("T.RPT"));
  } catch (const report::Error& e) {
    FAIL() << e.message().toStdString();
  }
  g.check(*r);
}

// Each case's name becomes the test's name through the lambda after the values.
INSTANTIATE_TEST_SUITE_P(
    Templates, GoodTemplate,
    ::testing::Values(Good{"Empty", QString(),
                           [](Report& r) {
                             // An empty template still carries the two built-in texts,
                             // HospitalName and HospitalAddress, and lays out one page.
                             EXPECT_EQ(r.parameterCount(), 0);
                             EXPECT_TRUE(r.tables().isEmpty());
                             EXPECT_EQ(r.textNames(), (QStringList{"HospitalName", "HospitalAddress"}));
                             EXPECT_EQ(r.pageCount(), 1);
                           }},
                      Good{"Full", QString::fromUtf8(kFull),
                           [](Report& r) {
                             // ASSERT stops the case here if the count is wrong, so the loop's
                             // index into ParameterFields stays within the five declared fields.
                             ASSERT_EQ(r.parameterCount(), 5);
                             const QStringList names{"DateFrom", "DateTo", "Station", "Amounts", "Limit"};
                             // Type names are read without regard to case: the template writes
                             // DATETIME in capitals and still gets DateTime.
                             const ParameterType types[] = {ParameterType::Date, ParameterType::DateTime,
                                                            ParameterType::Text, ParameterType::Flag,
                                                            ParameterType::Number};
                             for (int i = 0; i < 5; ++i) {
                               EXPECT_EQ(r.ParameterFields()[i].name, names[i]);
                               EXPECT_EQ(r.ParameterFields()[i].type, types[i]) << i;
                               // No parameter has a value until setParameter or setParameters is
                               // called.
                               EXPECT_FALSE(r.ParameterFields()[i].hasValue);
                             }
                             // Tables take their names from the word after data in [data header]
                             // and [data lines], in template order.
                             EXPECT_EQ(r.tables(), (QStringList{"header", "lines"}));
                             EXPECT_EQ(r.textNames(), (QStringList{"HospitalName", "HospitalAddress", "Title"}));
                             // Text and sub-report names are looked up without regard to case:
                             // title finds Title, and notes finds Notes.
                             EXPECT_EQ(r.text("title"), "CHARGES");
                             EXPECT_EQ(r.subreportNames(), QStringList{"Notes"});
                             EXPECT_EQ(r.OpenSubreport("notes").parameterCount(), 1);
                             // Letter landscape.
                             EXPECT_NEAR(r.pageSizePoints().width(), 792, 1);
                             // Letter is 8.5 by 11 inches, or 612 by 792 points at 72 to the inch;
                             // landscape turns it so that the width is the longer side.
                             EXPECT_NEAR(r.pageSizePoints().height(), 612, 1);
                             // The comment's apostrophe does not swallow the placeholder after it.
                             EXPECT_EQ(
                                 r.statement("lines"),
                                 "SELECT Dept, Amount\nFROM BILLING..tbCharges  -- a comment with a quote: don't\n"
                                 "WHERE Station = ? AND Posted >= ?");
                             // The header block has no bind = parameters, so its placeholder is
                             // written into the SQL as a literal, and Station has no value yet, so
                             // it becomes NULL; the lines block binds and gets ? markers.
                             EXPECT_EQ(r.statement("header"),
                                       "SELECT StationName FROM STATION..tbStations WHERE StationCode = NULL");
                           }},
                      Good{"WindowsLineEndsAndComments",
                           QStringLiteral("; a comment\r\n[parameters]\r\nAdmissionNo = text\r\n# another\r\n\r\n"
                                          "[data main]\r\nquery = STATION..Nurse_GetNeuro {?AdmissionNo}\r\n"),
                           [](Report& r) {
                             // Lines starting with ; or # are comments, and the CR of each CRLF
                             // line end is dropped before the line is parsed.
                             ASSERT_EQ(r.parameterCount(), 1);
                             EXPECT_EQ(r.ParameterFields()[0].name, "AdmissionNo");
                             // A text parameter written into the statement is put in single
                             // quotes, giving 'A-1'.
                             r.setParameter(0, QStringLiteral("A-1"));
                             EXPECT_EQ(r.statement("main"), "STATION..Nurse_GetNeuro 'A-1'");
                           }},
                      Good{"TextsRedeclaringTheHospitalKeepTheirPlace",
                           QStringLiteral("[texts]\nHospitalAddress = Somewhere\nFooter = x\n"),
                           [](Report& r) {
                             // A redeclared built-in text keeps its place in the list and takes
                             // the new value; a new text is added after the built-in ones.
                             EXPECT_EQ(r.textNames(), (QStringList{"HospitalName", "HospitalAddress", "Footer"}));
                             EXPECT_EQ(r.text("HospitalAddress"), "Somewhere");
                           }},
                      Good{"BracketsAndQuotesInSqlAreNotPlaceholders",
                           QStringLiteral("[parameters]\nA = number\n[data main]\n"
                                          "query = SELECT [x{y}] AS \"a{b}\", '{not}' FROM t WHERE n = {?A}\n"),
                           [](Report& r) {
                             // Text inside square brackets, double quotes or single quotes stays
                             // as it is, even when it holds braces. Only {?A} is replaced, and a
                             // number goes in without quotes.
                             r.setParameter(0, 5);
                             EXPECT_EQ(r.statement("main"), "SELECT [x{y}] AS \"a{b}\", '{not}' FROM t WHERE n = 5");
                           }}),
    [](const ::testing::TestParamInfo<Good>& info) { return std::string(info.param.name); });

// One template the reader must refuse: kind is the ErrorKind expected, and message is a piece of
// text the error's message must contain.
struct Bad {
  const char* name;
  QString text;
  ErrorKind kind;
  const char* message;  // a part of the message
};

class BadTemplate : public ::testing::TestWithParam<Bad> {};

TEST_P(BadTemplate, IsATypedError) {
  const Bad& b = GetParam();
  const report::Error e = Thrown([&] { Report::fromText(b.text, QStringLiteral("T.RPT")); });
  // Kinds are compared as int, so a mismatch prints as numbers, with the full message added to the
  // failure.
  EXPECT_EQ(int(e.kind()), int(b.kind)) << e.message().toStdString();
  EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.message))) << e.message().toStdString();
}

// A minimal data block, put first where a case needs one, so that the case's own error is raised
// rather than a complaint about a missing data block.
const QString kData = QStringLiteral("[data main]\nquery = SELECT 1\n");

// A blank type is reported as UnknownParameterType naming '', not as a syntax error. A and a
// clash, so parameter names are compared without regard to case. A sub-report file must be a plain
// name beside the template, and one that is absent gives MissingTemplate. A sub-report may not
// hold sub-reports, [page] or [form]. A link needs the sub-report placed in a group footer and a
// declared parameter to receive the value.
INSTANTIATE_TEST_SUITE_P(
    Templates, BadTemplate,
    ::testing::Values(
        Bad{"UnknownParameterType", "[parameters]\nA = text\nB = currency\n", ErrorKind::UnknownParameterType,
            "T.RPT line 3: parameter 'B' has the unknown type 'currency'"},
        Bad{"EmptyParameterType", "[parameters]\nA =\n", ErrorKind::UnknownParameterType, "unknown type ''"},
        Bad{"DuplicateParameter", "[parameters]\nA = text\na = date\n", ErrorKind::Syntax, "line 3"},
        Bad{"ParameterNameWithBlank", "[parameters]\nDate From = date\n", ErrorKind::Syntax, "not a parameter name"},
        Bad{"ValueBeforeSection", "A = 1\n", ErrorKind::Syntax, "line 1"},
        Bad{"UnknownSection", "[pages]\n", ErrorKind::Syntax, "unknown section [pages]"},
        Bad{"UnknownKey", "[page]\nsize = A4\npaper = A4\n", ErrorKind::Syntax, "line 3: unknown key 'paper'"},
        Bad{"SectionTwice", "[title]\n[title]\n", ErrorKind::Syntax, "line 2"},
        Bad{"UnknownPageSize", "[page]\nsize = B7\n", ErrorKind::Syntax, "page size"},
        Bad{"MissingEquals", "[page]\nsize A4\n", ErrorKind::Syntax, "key = value"},
        Bad{"DanglingIndent", "[page]\n  size = A4\n", ErrorKind::Syntax, "continues"},
        Bad{"PlaceholderInsideQuotes", "[parameters]\nA = text\n[data main]\nquery = SELECT 1\n  WHERE x = '{?A}'\n",
            ErrorKind::Syntax, "line 5: a parameter inside quotes"},
        Bad{"UndeclaredParameterInQuery", "[data main]\nquery = SELECT {?Nope}\n", ErrorKind::Syntax,
            "undeclared parameter 'Nope'"},
        Bad{"TextInQuery", "[data main]\nquery = SELECT {@HospitalName}\n", ErrorKind::Syntax, "parameters only"},
        Bad{"BlockWithoutQuery", "[data main]\nbind = literal\n", ErrorKind::Syntax, "no query"},
        Bad{"DataBlockTwice", kData + kData, ErrorKind::Syntax, "appears twice"},
        Bad{"DetailBlockNotNamed", kData + "[data other]\nquery = SELECT 2\n[columns]\ncolumn = A | A | 10\n",
            ErrorKind::Syntax, "detail = <block>"},
        Bad{"DetailBlockUnknown", kData + "[report]\ndetail = lines\n", ErrorKind::Syntax, "no data block 'lines'"},
        Bad{"ColumnsWithoutData", "[columns]\ncolumn = A | A | 10\n", ErrorKind::Syntax, "need a [data] block"},
        Bad{"ColumnWidthNotANumber", kData + "[columns]\ncolumn = A | A | wide\n", ErrorKind::Syntax, "width"},
        Bad{"UnknownColumnFormat", kData + "[columns]\ncolumn = A | A | 10 | left | money\n", ErrorKind::Syntax,
            "unknown format 'money'"},
        Bad{"TotalOfAFieldWithoutColumn", kData + "[columns]\ncolumn = A | A | 10\n[report-footer]\ntotal = sum B\n",
            ErrorKind::Syntax, "line 6: a total is printed under its column"},
        Bad{"TotalKindUnknown", kData + "[columns]\ncolumn = A | A | 10\n[report-footer]\ntotal = avg A\n",
            ErrorKind::Syntax, "sum <field>"},
        Bad{"GroupWithoutField", kData + "[group G]\nheader = x\n", ErrorKind::Syntax, "has no field"},
        Bad{"UnclosedBrace", "[title]\nline = {@HospitalName\n", ErrorKind::Syntax, "'{' without '}'"},
        Bad{"UnknownText", "[title]\nline = {@Nope}\n", ErrorKind::Syntax, "no text 'Nope'"},
        Bad{"UnknownParameterInTitle", "[title]\nline = {?Nope}\n", ErrorKind::Syntax, "no parameter 'Nope'"},
        Bad{"UnknownPageField", "[page-footer]\nline = {#Sheet}\n", ErrorKind::Syntax, "unknown page field"},
        Bad{"UnknownFieldFormat", "[title]\nline = {X:money}\n", ErrorKind::Syntax, "unknown format"},
        Bad{"SubreportWithoutEnd", "[subreport S]\n[title]\nline = x\n", ErrorKind::Syntax, "no [end subreport]"},
        Bad{"SubreportEmpty", "[subreport S]\n[end subreport]\n", ErrorKind::Syntax, "neither a file nor sections"},
        Bad{"SubreportFileOutsideFolder", "[subreport S]\nfile = ../x.rpt\n", ErrorKind::Syntax, "plain file name"},
        Bad{"SubreportFileMissing", "[subreport S]\nfile = missing.rsub\n", ErrorKind::MissingTemplate, "missing.rsub"},
        Bad{"SubreportInSubreport", "[subreport S]\n[title]\n[subreport T]\n[end subreport]\n[end subreport]\n",
            ErrorKind::Syntax, "cannot hold sub-reports"},
        Bad{"SubreportWithPages", "[subreport S]\n[page]\nsize = A4\n[end subreport]\n", ErrorKind::Syntax,
            "belongs to the main template"},
        Bad{"SubreportInUnknownGroup", "[subreport S]\nplace = group-footer G\n[title]\n[end subreport]\n",
            ErrorKind::Syntax, "no group 'G'"},
        Bad{"LinkWithoutGroup", "[subreport S]\nlink = A = B\n[parameters]\nA = text\n[end subreport]\n",
            ErrorKind::Syntax, "place it in a group footer"},
        Bad{"LinkToUnknownParameter",
            kData + "[group G]\nfield = X\n[subreport S]\nplace = group-footer G\nlink = A = X\n[title]\n"
                    "[end subreport]\n",
            ErrorKind::Syntax, "no parameter 'A' to link"},
        Bad{"FormTextWithoutPlace", "[form]\ntext = 20 | Slip\n", ErrorKind::Syntax, "'<x mm> <y mm>"},
        Bad{"FormTextOffThePaper", "[form]\ntext = 20 -3 | Slip\n", ErrorKind::Syntax, "'<x mm> <y mm>"},
        Bad{"FormTextInSubreport", "[subreport S]\n[form]\ntext = 1 1 | x\n[end subreport]\n", ErrorKind::Syntax,
            "belongs to the main template"},
        Bad{"EndWithoutSubreport", "[end subreport]\n", ErrorKind::Syntax, "without a [subreport]"}),
    [](const ::testing::TestParamInfo<Bad>& info) { return std::string(info.param.name); });

// Opening a path that does not exist raises MissingTemplate, with the file's name in the message.
TEST(TemplateFile, MissingFileIsATypedError) {
  const report::Error e = Thrown([] { Report::open(QStringLiteral("/nonexistent/Reports/Audit_report.RPT")); });
  EXPECT_EQ(e.kind(), ErrorKind::MissingTemplate);
  EXPECT_TRUE(e.message().contains("Audit_report.RPT"));
}

// A window's trap catches the report's errors with the data layer's and the characters'.
TEST(TemplateFile, ItsErrorIsAPlatformError) {
  // The catch by platform::Error matches only if report::Error derives from it; FAIL() runs only
  // when open returns without throwing.
  try {
    Report::open(QStringLiteral("/nonexistent/Reports/Audit_report.RPT"));
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_TRUE(e.Description().contains("Audit_report.RPT"));
  }
}

TEST(TemplateFile, FoundWithBackslashesAndAnotherLetterCase) {
  // On disk the file is Reports/Diet_List.rpt; the path asked for uses backslashes and the ending
  // .Rpt, and open still finds it.
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Reports"));
  QFile f(dir.filePath("Reports/Diet_List.rpt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[parameters]\nStationCode = text\n");
  f.close();
  // As a window builds it: program folder & "\Reports\" & the name it knows.
  const auto r = Report::open(dir.path() + "\\Reports\\Diet_List.Rpt");
  // name() gives the spelling of the file found on disk, not the one asked for.
  EXPECT_EQ(r->name(), "Diet_List.rpt");
  EXPECT_EQ(r->parameterCount(), 1);
}

TEST(TemplateFile, SubreportFileBesideTheTemplate) {
  QTemporaryDir dir;
  // The sub-report file sits in the same folder as the main template, and file = names it relative
  // to that folder.
  QFile sub(dir.filePath("bill.rsub"));
  ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
  sub.write("[parameters]\nAdmissionNo = text\n[data lines]\nquery = SELECT * FROM x WHERE a = {?AdmissionNo}\n");
  sub.close();
  QFile main(dir.filePath("Statement.RPT"));
  ASSERT_TRUE(main.open(QIODevice::WriteOnly));
  // The section after a sub-report kept in a file is the main template's again.
  main.write("[subreport HospitalBill]\nfile = bill.rsub\n[title]\nline = STATEMENT OF ACCOUNT\n");
  main.close();
  const auto r = Report::open(dir.filePath("Statement.RPT"));
  // The sub-report name is matched without regard to case.
  report::Report& bill = r->OpenSubreport("HOSPITALBILL");
  // The apostrophe in the value is doubled inside the quotes, as the expected statement shows.
  bill.setParameters({QStringLiteral("O'Brien-1")});
  EXPECT_EQ(bill.statement("lines"), "SELECT * FROM x WHERE a = 'O''Brien-1'");
  // The title line after the file-based sub-report is rendered, so the [title] section went to the
  // main template.
  EXPECT_TRUE(r->renderText().contains("STATEMENT OF ACCOUNT"));
}

}  // namespace

// Parameter fields, report-level texts, log-on and sub-reports as the report
// routines use them: values in field order with an upper bound, conversion to
// the field's type, and values reaching SQL only as quoted literals.

#include "helpers.h"
#include "platform/report/report.h"

using report::ErrorKind;
using report::Report;
using reporttest::Rows;
using reporttest::Thrown;

namespace {

// Five text parameters are used both in the query and in a title line, so each value can be
// checked in the SQL and on the page.
const QString kFive = QStringLiteral(
    "[parameters]\nP1 = text\nP2 = text\nP3 = text\nP4 = text\nP5 = text\n"
    "[data main]\nquery = SELECT * FROM t WHERE a = {?P1} AND b = {?P2} AND c = {?P3} AND d = {?P4} AND e = {?P5}\n"
    "[title]\nline = [{?P1}|{?P2}|{?P3}|{?P4}|{?P5}]\n");

// One case: the values handed to setParameters and how many of the five fields should end up with
// a value.
struct Bound {
  const char* name;
  QVariantList values;
  int set;  // fields that get a value
};

class UpperBound : public ::testing::TestWithParam<Bound> {};

// Values fill fields from the first one onward. Any beyond the fifth are dropped without an error.
TEST_P(UpperBound, ValuesFillFieldsInOrderAndNoFurther) {
  const Bound& b = GetParam();
  auto r = Report::fromText(kFive);
  r->setParameters(b.values);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r->ParameterFields()[i].hasValue, i < b.set) << i;
    if (i < b.set) EXPECT_EQ(r->ParameterFields()[i].value, b.values[i]) << i;
  }
  QStringList lits;
  // Expected literals: each field that was set is quoted through ado::Quote, and each field that
  // was not set becomes NULL.
  for (int i = 0; i < 5; ++i) lits << (i < b.set ? ado::Quote(b.values[i].toString()) : QStringLiteral("NULL"));
  EXPECT_EQ(r->statement("main"),
            QStringLiteral("SELECT * FROM t WHERE a = %1 AND b = %2 AND c = %3 AND d = %4 AND e = %5")
                .arg(lits[0], lits[1], lits[2], lits[3], lits[4]));
}

// The four cases are none, partial, exact, and more than there are fields. Seven values for five
// fields keep the first five.
INSTANTIATE_TEST_SUITE_P(Parameters, UpperBound,
                         ::testing::Values(Bound{"NoValues", {}, 0}, Bound{"ThreeOfFive", {"a", "b", "c"}, 3},
                                           Bound{"AllFive", {"a", "b", "c", "d", "e"}, 5},
                                           Bound{"SevenForFive", {"a", "b", "c", "d", "e", "f", "g"}, 5}),
                         [](const ::testing::TestParamInfo<Bound>& info) { return std::string(info.param.name); });

// Indexes 0 to 4 are valid. An out-of-range index returns false, but an unknown name throws
// instead of returning false.
TEST(Parameters, SettingBeyondTheFieldsChangesNothing) {
  auto r = Report::fromText(kFive);
  EXPECT_FALSE(r->setParameter(5, "x"));
  EXPECT_FALSE(r->setParameter(-1, "x"));
  EXPECT_TRUE(r->setParameter(4, "x"));
  EXPECT_EQ(Thrown([&] { r->setParameter(QStringLiteral("P9"), "x"); }).kind(), ErrorKind::UnknownParameter);
}

TEST(Parameters, AnEmptyListLeavesEarlierValues) {
  auto r = Report::fromText(kFive);
  r->setParameter(0, "kept");
  r->setParameters({});
  // An empty list is not a reset: the earlier value stays. Lookup by name ignores case, as "p1"
  // finds P1.
  EXPECT_EQ(r->parameter("p1").value, "kept");
}

struct Conversion {
  const char* name;
  const char* type;
  QVariant value;
  const char* literal;  // nullptr: the value does not fit the type
  // What the title line should show between the angle brackets. It is empty for refused cases,
  // which never reach the render.
  const char* shown = "";
};

class Convert : public ::testing::TestWithParam<Conversion> {};

TEST_P(Convert, ToTheFieldsType) {
  const Conversion& c = GetParam();
  auto r = Report::fromText(QStringLiteral("[parameters]\nX = %1\n[data main]\nquery = SELECT {?X}\n"
                                           "[title]\nline = <{?X}>\n")
                                .arg(c.type));
  // A refused value throws ParameterValue, naming the field, and leaves the field without a value.
  if (!c.literal) {
    const report::Error e = Thrown([&] { r->setParameter(0, c.value); });
    EXPECT_EQ(e.kind(), ErrorKind::ParameterValue);
    EXPECT_TRUE(e.message().contains("'X'")) << e.message().toStdString();
    EXPECT_FALSE(r->ParameterFields()[0].hasValue);
    return;
  }
  r->setParameter(0, c.value);
  EXPECT_EQ(r->statement("main"), QStringLiteral("SELECT ") + c.literal);
  // The value is rendered between angle brackets so that an empty result, as for NULL, is checked
  // as well.
  EXPECT_TRUE(r->renderText().contains(QStringLiteral("<%1>").arg(c.shown))) << r->renderText().toStdString();
}

// Number text is trimmed and normalised, so "2.50" becomes 2.5, and an empty number becomes NULL.
// Dates in several forms come out as month/day/year with leading zeros, but a bare integer is
// refused. A datetime is shown without seconds. Flags map Y, True, true and -1 to 1 and show as
// True.
INSTANTIATE_TEST_SUITE_P(
    Parameters, Convert,
    ::testing::Values(
        Conversion{"TextStaysData", "text", "O'Brien'; DELETE FROM t --", "'O''Brien''; DELETE FROM t --'",
                   "O'Brien'; DELETE FROM t --"},
        Conversion{"TextFromNumber", "text", 12, "'12'", "12"},
        Conversion{"NumberFromText", "number", " 12 ", "12", "12"},
        Conversion{"NumberWithDecimals", "number", "2.50", "2.5", "2.5"},
        Conversion{"NumberFromDouble", "number", 1234.5, "1234.5", "1234.5"},
        Conversion{"NumberEmptyIsNull", "number", "", "NULL", ""},
        Conversion{"NumberWithSqlIsRefused", "number", "1; DELETE FROM t", nullptr},
        Conversion{"NumberFromWordIsRefused", "number", "twelve", nullptr},
        Conversion{"DateFromServerText", "date", "05/01/2024", "'05/01/2024'", "05/01/2024"},
        Conversion{"DateWithoutLeadingZeros", "date", "5/1/2024", "'05/01/2024'", "05/01/2024"},
        Conversion{"DateFromIso", "date", "2024-05-01", "'05/01/2024'", "05/01/2024"},
        Conversion{"DateFromDateTimeText", "date", "05/01/2024 10:30:00 PM", "'05/01/2024'", "05/01/2024"},
        Conversion{"DateFromQDate", "date", QDate(2024, 12, 31), "'12/31/2024'", "12/31/2024"},
        Conversion{"DateImpossible", "date", "13/45/2024", nullptr},
        Conversion{"DateFromNumberIsRefused", "date", 20240501, nullptr},
        Conversion{"DateTimeFromServerText", "datetime", "05/01/2024 10:30:00 PM", "'05/01/2024 10:30:00 PM'",
                   "05/01/2024 10:30 PM"},
        Conversion{"DateTimeFromDate", "datetime", QDate(2024, 5, 1), "'05/01/2024 12:00:00 AM'",
                   "05/01/2024 12:00 AM"},
        Conversion{"DateTimeGarbage", "datetime", "soon", nullptr}, Conversion{"FlagFromY", "flag", "Y", "1", "True"},
        Conversion{"FlagFromFalseText", "flag", "False", "0", "False"},
        Conversion{"FlagFromBool", "flag", true, "1", "True"}, Conversion{"FlagFromZero", "flag", 0, "0", "False"},
        Conversion{"FlagFromMinusOne", "flag", -1, "1", "True"},
        Conversion{"FlagFromWordIsRefused", "flag", "maybe", nullptr},
        Conversion{"NullIsNull", "text", QVariant(), "NULL", ""}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(Parameters, BoundBlocksSendMarkersAndValues) {
  auto r =
      Report::fromText(QStringLiteral("[parameters]\nName = text\nFrom = date\n"
                                      "[data main]\nbind = parameters\n"
                                      "query = SELECT * FROM t WHERE n = {?Name} AND d >= {?From} AND e = {?Name}\n"));
  r->setParameters({QStringLiteral("a'b"), QStringLiteral("05/01/2024")});
  // Every placeholder becomes a marker, including the repeated {?Name}.
  EXPECT_EQ(r->statement("main"), "SELECT * FROM t WHERE n = ? AND d >= ? AND e = ?");
  // There is one value per marker, in marker order, so Name appears twice. The date text is
  // converted to a QDate.
  EXPECT_EQ(r->boundValues("main"), (QVariantList{QStringLiteral("a'b"), QDate(2024, 5, 1), QStringLiteral("a'b")}));
}

TEST(Texts, HospitalNameAndAddressAreTheFirstTwo) {
  auto r =
      Report::fromText(QStringLiteral("[texts]\nSubtitle = default\n"
                                      "[title]\nline = {@HospitalName}\nline = {@HospitalAddress}\n"
                                      "line = {@Subtitle}\n"));
  // Texts 0 and 1 are the hospital name and address, and the declared Subtitle follows them at 2.
  // Index 3 lies beyond all three, so it returns false.
  EXPECT_TRUE(r->setText(0, QStringLiteral("ST. LUKE'S")));
  EXPECT_TRUE(r->setText(1, QStringLiteral("1 Main Street")));
  EXPECT_FALSE(r->setText(3, QStringLiteral("nowhere")));
  const QStringList lines = r->renderText().split('\n');
  ASSERT_GE(lines.size(), 4);
  // lines[0] is not checked; the title lines start at index 1.
  EXPECT_EQ(lines[1], "ST. LUKE'S");
  EXPECT_EQ(lines[2], "1 Main Street");
  EXPECT_EQ(lines[3], "default");
  // Lookup by text name ignores case.
  r->setText(QStringLiteral("subtitle"), QStringLiteral("changed"));
  EXPECT_TRUE(r->renderText().contains("changed"));
}

// The main report has two blocks and one sub-report. The sub-report has its own parameters,
// including an AdmissionNo of the same name, and a block that uses both.
const QString kWithSub = QStringLiteral(
    "[parameters]\nAdmissionNo = text\n"
    "[data head]\nquery = SELECT 1\n[data lines]\nquery = SELECT 2\n"
    "[subreport HospitalBill]\n[parameters]\nAdmissionNo = text\nKind = text\n"
    "[data bill]\nquery = SELECT * FROM b WHERE a = {?AdmissionNo} AND k = {?Kind}\n"
    "[title]\nline = Bill of {?AdmissionNo}\n[end subreport]\n");

TEST(LogOn, EveryTableOfTheReportGetsTheSameLogOn) {
  auto r = Report::fromText(kWithSub);
  // No table is logged on until setLogOnInfo is called.
  EXPECT_FALSE(r->logOnInfo("head").isSet);
  r->setLogOnInfo("SERVER1", "STATION", "nurse", "s3cret");
  for (const QString& t : r->tables()) {
    const report::LogOnInfo info = r->logOnInfo(t);
    EXPECT_TRUE(info.isSet);
    EXPECT_EQ(info.server, "SERVER1");
    EXPECT_EQ(info.database, "STATION");
    EXPECT_EQ(info.user, "nurse");
    EXPECT_EQ(info.password, "s3cret");
  }
  // A sub-report's tables are logged on when the sub-report is opened, not before.
  EXPECT_FALSE(r->OpenSubreport("HospitalBill").logOnInfo("bill").isSet);
  // An unknown table name throws rather than returning unset info.
  EXPECT_EQ(Thrown([&] { r->logOnInfo("nope"); }).kind(), ErrorKind::UnknownTable);
}

TEST(Subreports, HaveTheirOwnParameters) {
  auto r = Report::fromText(kWithSub);
  r->setParameters({QStringLiteral("MAIN-1")});
  // The sub-report name is looked up without regard to case.
  report::Report& bill = r->OpenSubreport("hospitalbill");
  // The sub-report's AdmissionNo does not take the main report's value of the same name.
  EXPECT_FALSE(bill.ParameterFields()[0].hasValue);
  bill.setParameters({QStringLiteral("ADM-7")});
  // Kind was never set, so it becomes NULL in the statement.
  EXPECT_EQ(bill.statement("bill"), "SELECT * FROM b WHERE a = 'ADM-7' AND k = NULL");
  EXPECT_EQ(r->parameter("AdmissionNo").value, "MAIN-1");
  // Setting the sub-report's value after the main report was laid out shows on the pages.
  EXPECT_TRUE(r->renderText().contains("Bill of ADM-7"));
  // A change made after a render shows up in the next render of the main report.
  bill.setParameter(0, QStringLiteral("ADM-8"));
  EXPECT_TRUE(r->renderText().contains("Bill of ADM-8"));
  EXPECT_EQ(Thrown([&] { r->OpenSubreport("MedicalFee"); }).kind(), ErrorKind::MissingSubreport);
}

}  // namespace

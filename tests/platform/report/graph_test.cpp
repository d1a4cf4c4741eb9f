// The report engine's graph: one value over a date-time, the normal band
// between two range fields, values that are no numbers listed under it. The
// reference rendering is tests/platform/report/ref/Graph.txt (regenerate it
// as render_test.cpp says); RRS_REPORT_PDF_DIR=<folder> also writes its PDF.

#include <QFile>
#include <QImage>

#include "helpers.h"
#include "platform/report/report.h"
#include "support/support.h"

using report::ErrorKind;
using report::Report;
using reporttest::Rows;
using reporttest::Thrown;

namespace graph_test {
namespace {

// Paths resolve inside the source tree, so templates and references are read from, and written
// back to, the checked-in files.
QString sourcePath(const QString& rel) {
  return testsupport::SourceDir() + QStringLiteral("/tests/platform/report/") + rel;
}

// Builds a timestamp in a fixed month and year; the minute defaults to 0.
QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 5, day), QTime(hour, minute)); }

// Column names for every graph data set. The values in each Rows row follow this order.
const QStringList kNames = {"ResultDate", "Value", "Result", "Low", "High", "Unit"};

// Potassium over four days, given out of order: twice on the 2nd, a low and
// a high one, one written as text, one not a number, one without a date, one
// without a range.
std::shared_ptr<Report> potassium() {
  auto r = Report::open(sourcePath("templates/Graph.RPT"));
  r->setParameters({QStringLiteral("POTASSIUM")});
  // A fixed print time keeps the rendered text repeatable against the reference.
  r->setPrintTime(QDateTime(QDate(2026, 5, 5), QTime(9, 0)));
  // The rows are handed over directly, so no connection or query is involved.
  r->setData("results", Rows(kNames, {
                                         {at(2, 14, 30), 3.3, "3.3", 3.5, 5.1, "mmol/L"},
                                         {at(1, 7, 10), 4.1, "4.1", 3.5, 5.1, "mmol/L"},
                                         {at(2, 20, 15), "3.6", "3.6", "3.5", "5.1", "mmol/L"},
                                         {at(3, 6, 45), QVariant(), "HEMOLYZED", 3.5, 5.1, "mmol/L"},
                                         {QVariant(), 4.0, "4.0", 3.5, 5.1, "mmol/L"},
                                         {at(4, 6, 0), 5.6, "5.6", QVariant(), QVariant(), "mmol/L"},
                                     }));
  return r;
}

TEST(ReportGraph, MatchesTheReferenceText) {
  auto r = potassium();
  // The PDF is an optional side output for inspection; the comparison below does not use it.
  if (qEnvironmentVariableIsSet("RRS_REPORT_PDF_DIR"))
    r->renderPdf(qEnvironmentVariable("RRS_REPORT_PDF_DIR") + QStringLiteral("/Graph.pdf"));
  const QString text = r->renderText();
  const QString refPath = sourcePath("ref/Graph.txt");
  // When asked to regenerate, the test writes the new reference and skips, so a regeneration run
  // never fails on the comparison.
  if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
    QFile out(refPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    GTEST_SKIP() << "reference written: " << refPath.toStdString();
  }
  QFile ref(refPath);
  ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
  // Comparing std::string values makes gtest print both texts when they differ.
  EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
}

TEST(ReportGraph, DrawsNumbersAndTextThatReadsAsOneListsTheRestAndMarksWhatLiesOutside) {
  const QString text = potassium()->renderText();
  // In time order; "3.6" read from its text; the value without a range has no band.
  const QStringList expected = {
      "[graph] POTASSIUM mmol/L over Date of result",
      "  y axis 3 to 6 by 0.5; x axis 05/01/2026 12:00 AM to 05/05/2026 12:00 AM, a tick every 1 day(s)",
      "  point 05/01/2026 07:10 AM  4.1  band 3.5 to 5.1",
      "  point 05/02/2026 02:30 PM  3.3  band 3.5 to 5.1  outside",
      "  point 05/02/2026 08:15 PM  3.6  band 3.5 to 5.1",
      "  point 05/04/2026 06:00 AM  5.6",
      "Not drawn (not a number):",
      "    05/03/2026 06:45 AM   HEMOLYZED",
      "       4.0",
  };
  EXPECT_TRUE(text.contains(expected.join('\n'))) << text.toStdString();
  // The graph stands above the column captions and the table lists every row.
  EXPECT_LT(text.indexOf("[graph]"), text.indexOf("Date and time"));
  EXPECT_TRUE(text.contains("HEMOLYZED", Qt::CaseSensitive));
  // Every one of the six rows lists its unit in the table, and the graph heading names it once
  // more.
  EXPECT_EQ(text.count("mmol/L"), 6 + 1);
}

// Each case checks the axes chosen for a data shape. For example, values 7.8 and 6.2 with a band
// of 3.9 to 6.1 give a y axis of 3 to 8 by 1, which covers the band and both points. A span within
// one day widens to a whole day with 6-hour ticks.
TEST(ReportGraph, ScalesFitOneDayAFewPointsAndNone) {
  struct Case {
    const char* name;
    ado::ResultSetPtr rows;
    const char* axes;
  } cases[] = {
      {"one day", Rows(kNames, {{at(3, 8), 7.8, "7.8", 3.9, 6.1, "mmol/L"}, {at(3, 16), 6.2, "6.2", 3.9, 6.1, ""}}),
       "  y axis 3 to 8 by 1; x axis 05/03/2026 12:00 AM to 05/04/2026 12:00 AM, a tick every 6 hours"},
      {"one value", Rows(kNames, {{at(3, 8), 128.0, "128", QVariant(), QVariant(), "g/L"}}),
       "  y axis 110 to 150 by 10; x axis 05/03/2026 12:00 AM to 05/04/2026 12:00 AM, a tick every 6 hours"},
      {"a month", Rows(kNames, {{at(1, 8), 0.4, "0.40", 0.37, 0.47, ""}, {QDateTime(QDate(2026, 5, 30), QTime(8, 0)), 0.31, "0.31", 0.37, 0.47, ""}}),
       "  y axis 0.3 to 0.5 by 0.05; x axis 05/01/2026 12:00 AM to 05/31/2026 12:00 AM, a tick every 3 day(s)"},
      {"no rows", Rows(kNames, {}),
       "  y axis 0 to 1 by 1; x axis 01/01/2000 12:00 AM to 01/02/2000 12:00 AM, a tick every 6 hours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Report::open(sourcePath("templates/Graph.RPT"));
    r->setParameters({QStringLiteral("X")});
    r->setData("results", c.rows);
    const QString text = r->renderText();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.axes) + '\n')) << text.toStdString();
    // Every row in these cases has a numeric value, so no "Not drawn" list may appear.
    EXPECT_FALSE(text.contains("Not drawn"));
    // Drawing it is as safe as listing it.
    EXPECT_FALSE(r->pageImage(0, 36).isNull());
  }
}

TEST(ReportGraph, PaintsTheBandAndAnOutsidePointInTheirColours) {
  auto r = potassium();
  // Page 0 is rendered at 72 dots per inch. The loops then count pixels that match the band colour
  // and the outside-point colour exactly.
  const QImage page = r->pageImage(0, 72);
  int band = 0, red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c == QColor(200, 235, 200)) ++band;
      if (c == QColor(210, 40, 40)) ++red;
    }
  // The thresholds are loose lower bounds, so anti-aliasing or small layout shifts do not break
  // the test.
  EXPECT_GT(band, 2000);
  EXPECT_GT(red, 4);
}

TEST(ReportGraph, ATemplateThatCannotDrawItsGraphIsRefused) {
  struct Case {
    const char* graph;
    const char* message;
  } cases[] = {
      {"x = ResultDate", "a graph needs x = <field> and y = <field>"},
      {"x = ResultDate\ny = Value\nlow = Low", "a graph's band needs both low = <field> and high = <field>"},
      {"x = ResultDate\ny = Value\ncolour = red", "unknown key 'colour' in [graph]"},
      {"x = ResultDate\ny = Value\nheight = 5", "a graph's height is 20 to 250 mm"},
      {"x = ResultDate\ny = Value\ndata = other", "no data block 'other'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graph);
    // Each case is a minimal template whose [graph] section holds only the case's lines. The fault
    // must surface while the text is parsed, as a Syntax error.
    const QString text = QStringLiteral("[data results]\nquery = SELECT 1\n[graph]\n") + QLatin1String(c.graph) + '\n';
    const report::Error e = Thrown([&] { Report::fromText(text, QStringLiteral("G.rpt")); });
    EXPECT_EQ(e.kind(), ErrorKind::Syntax);
    EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
  }
  // A field the rows lack is named when the report is laid out.
  auto r = Report::fromText(QStringLiteral("[data results]\nquery = SELECT 1\n[graph]\nx = When\ny = Value\n"));
  r->setData("results", Rows({"When"}, {{at(1, 8)}}));
  const report::Error e = Thrown([&] { r->renderText(); });
  EXPECT_EQ(e.kind(), ErrorKind::MissingField);
  EXPECT_TRUE(e.message().contains("'Value'")) << e.message().toStdString();
}

}  // namespace
}  // namespace graph_test

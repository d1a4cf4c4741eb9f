// Text blocks: paragraphs wrapped across the page's width and run on over
// pages, and the `rtf` format that reads rich text through the program's one
// reader. The reference rendering is tests/platform/report/ref/TextBlocks.txt
// (regenerate it as render_test.cpp says).

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "helpers.h"
#include "platform/report/report.h"
#include "support/support.h"

using report::ErrorKind;
using report::Report;
using reporttest::AddRow;
using reporttest::Rows;
using reporttest::Thrown;

namespace textblock_test {
namespace {

// Builds paths under tests/platform/report in the source tree, so templates and the reference file
// are read from, and written to, the sources rather than the build folder.
QString sourcePath(const QString& rel) {
  return testsupport::SourceDir() + QStringLiteral("/tests/platform/report/") + rel;
}

// Splits a rendering at its ==== page n of m ==== marks. SkipEmptyParts drops the empty piece
// before the first mark, so the list holds one entry per page.
QStringList pagesOf(const QString& text) {
  return text.split(
      QRegularExpression(QStringLiteral("^==== page \\d+ of \\d+ ====\\n"), QRegularExpression::MultilineOption),
      Qt::SkipEmptyParts);
}

// A report of the words "w001 w002 ..." in paragraphs of `words` words each.
QString numberedWords(int from, int count) {
  // Each word is w plus its number padded with zeros to three digits, so 1 gives w001 and 480
  // gives w480; the count words are joined by single blanks.
  QStringList w;
  for (int i = from; i < from + count; ++i) w << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
  return w.join(QLatin1Char(' '));
}

QString rtfOf(const QStringList& paragraphs) {
  // Wraps the paragraphs in a small RTF document with one Arial font. Each paragraph's first four
  // characters, one whole wNNN word, are set bold, and \par ends the paragraph.
  QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
  for (const QString& p : paragraphs)
    rtf += QStringLiteral("\\b ") + p.left(4) + QStringLiteral("\\b0 ") + p.mid(4) + QStringLiteral("\\par ");
  return rtf + QLatin1Char('}');
}

std::shared_ptr<Report> textBlocks() {
  // The template file gets one parameter value, X-RAY, and the print time is fixed, so each run
  // renders the same text as the reference.
  auto r = Report::open(sourcePath("templates/TextBlocks.RPT"));
  r->setParameters({QStringLiteral("X-RAY")});
  r->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
  const QString chest = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\*\\generator Riched20;}\\pard\\fs20 "
      "\\b FINDINGS:\\b0\\par Both lung fields are clear. The heart is not enlarged; the cardiothoracic ratio is "
      "0.48. The diaphragms and costophrenic sulci are intact and the visualized bones show no fracture.\\par\\par "
      "\\b IMPRESSION:\\b0\\par Normal chest, caf\\'e9-au-lait spot noted over the patient's left shoulder.\\par}");
  QStringList longReport;
  // Twelve paragraphs of forty words give w001 to w480, enough to run over several pages. The
  // three rows hold an RTF report with an escaped é, the long RTF, and plain text with a newline.
  for (int p = 0; p < 12; ++p) longReport << numberedWords(p * 40 + 1, 40);
  r->setData("results",
             Rows({"Patient", "Exam", "Report"},
                  {{QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("CHEST PA"), chest},
                   {QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("CT SCAN, WHOLE ABDOMEN"), rtfOf(longReport)},
                   {QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("KNEE AP AND LATERAL"),
                    QStringLiteral("Plain text report.\nSecond line of it.")}}));
  return r;
}

TEST(TextBlocks, MatchTheReferenceText) {
  auto r = textBlocks();
  const QString text = r->renderText();
  const QString refPath = sourcePath("ref/TextBlocks.txt");
  // Setting RRS_UPDATE_REFERENCE rewrites the reference file from this run and skips the
  // comparison; otherwise the rendering must match the file exactly.
  if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
    QFile out(refPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    GTEST_SKIP() << "reference written: " << refPath.toStdString();
  }
  QFile ref(refPath);
  ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
  EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
}

// The lines of the long report, in order, from every page.
QStringList reportLines(const QString& text) {
  // Keeps only lines that start with w and three digits, which are the lines of the long report.
  QStringList out;
  for (const QString& l : text.split('\n'))
    if (QRegularExpression(QStringLiteral("^w\\d{3}")).match(l).hasMatch()) out << l;
  return out;
}

TEST(TextBlocks, WrapAcrossTheWidthLosingNoWordAndFillingEachLine) {
  auto r = textBlocks();
  const QString text = r->renderText();
  const QStringList lines = reportLines(text);
  // Every word once, in order: "w001 w002 ... w480", with a paragraph's first word bold-faced in the RTF.
  EXPECT_EQ(lines.join(QLatin1Char(' ')), numberedWords(1, 480));
  // Paragraph breaks start new lines: the first word of each paragraph opens a line.
  for (int p = 0; p < 12; ++p)
    EXPECT_TRUE(lines.contains(QRegularExpression(QStringLiteral("w%1 .*").arg(p * 40 + 1, 3, 10, QLatin1Char('0')))))
        << p;

  // Measured as a printer sets them, no line is wider than the printable width,
  // and the next word would not have fitted on any line but a paragraph's last.
  QImage device(1, 1, QImage::Format_ARGB32);
  // Widths are measured on a 1×1 image at 47244 dots per metre, about 1200 per inch, so the result
  // does not depend on the screen; scale turns those device units back into points.
  device.setDotsPerMeterX(47244);
  device.setDotsPerMeterY(47244);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(9);
  const QFontMetricsF fm(font, &device);
  const double scale = 72.0 / device.logicalDpiX();
  // The printable width is the page width less two 15 mm margins, each 15 × 72 / 25.4 ≈ 42.5
  // points.
  const double width = r->pageSizePoints().width() - 2 * 15 * 72 / 25.4;
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].toStdString());
    EXPECT_LE(fm.horizontalAdvance(lines[i]) * scale, width);
    // A line is a paragraph's last when it is the final line, or when the next line opens a
    // paragraph. For w041, (41 − 1) % 40 is 0, so the line before it ends the first paragraph.
    const bool lastOfParagraph = i + 1 == lines.size() || lines[i + 1].startsWith(QStringLiteral("w")) &&
                                                              (lines[i + 1].mid(1, 3).toInt() - 1) % 40 == 0;
    if (lastOfParagraph) continue;
    const QString next = lines[i + 1].section(QLatin1Char(' '), 0, 0);
    // With the next line's first word added, the line must pass 97% of the width, which allows a
    // small gap between the wrapper's measure and this one.
    EXPECT_GT(fm.horizontalAdvance(lines[i] + QLatin1Char(' ') + next) * scale, width * 0.97);
  }
}

TEST(TextBlocks, RunOnOverPagesWithTheirHeadersAndFooters) {
  auto r = textBlocks();
  const QStringList pages = pagesOf(r->renderText());
  // The page marks must agree with pageCount(), and the long report must push the rendering to at
  // least three pages.
  ASSERT_EQ(pages.size(), r->pageCount());
  ASSERT_GE(pages.size(), 3);
  int pagesWithReport = 0;
  for (int p = 0; p < pages.size(); ++p) {
    const QStringList pl = pages[p].split('\n', Qt::SkipEmptyParts);
    // Every page ends with its footer's Page n of m, numbered from 1, and repeats the patient's
    // name.
    EXPECT_TRUE(pl.last().endsWith(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))) << p;
    EXPECT_TRUE(pages[p].contains(QStringLiteral("DELA CRUZ, JUAN"))) << p;
    if (!reportLines(pages[p]).isEmpty()) ++pagesWithReport;
  }
  EXPECT_GE(pagesWithReport, 2);
  // The rows' blocks follow each other: the chest report, the long one, then the plain text.
  const QString text = r->renderText();
  EXPECT_LT(text.indexOf(QStringLiteral("IMPRESSION:")), text.indexOf(QStringLiteral("w001")));
  EXPECT_LT(text.indexOf(QStringLiteral("w480")), text.indexOf(QStringLiteral("Plain text report.")));
  EXPECT_TRUE(text.contains(QStringLiteral("Plain text report.\nSecond line of it.")));
  // The report footer's block, wrapped and centred, closes the last page.
  EXPECT_TRUE(pages.last().contains(QStringLiteral("End of results: 3 examinations.")));
  // Drawing the last page as an image, with 72 as the second argument, must give a non-null image.
  EXPECT_EQ(r->pageImage(pages.size() - 1, 72).isNull(), false);
}

TEST(TextBlocks, RtfShowsWordsInBlocksAndRunsOnInLinesAndColumns) {
  auto r =
      Report::fromText(QStringLiteral("[data main]\nquery = x\n[columns]\ncolumn = R | Report | 60 | left | rtf\n"
                                      "[detail]\nline = L: {R:rtf}\ntext = {R:rtf}\n"));
  // Three rows: RTF with a bold word, two paragraphs and an escaped é; text with braces that is
  // not RTF; and a null value.
  r->setData("main", Rows({"R"}, {{QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b One\\b0\\par Two \\'e9\\par}")},
                                  {QStringLiteral("not {rtf} at all")},
                                  {QVariant()}}));
  const QStringList lines = r->renderText().split('\n');
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[1], "Report");
  EXPECT_EQ(lines[3], QStringLiteral("One Two \u00e9"));
  EXPECT_EQ(lines[4], QStringLiteral("L: One Two \u00e9"));
  EXPECT_EQ(lines[5], "One");
  EXPECT_EQ(lines[6], QStringLiteral("Two \u00e9"));
  // Text that does not start as RTF is printed as it stands, braces and all, in the cell, the line
  // and the block.
  EXPECT_EQ(lines[7], "not {rtf} at all");
  EXPECT_EQ(lines[8], "L: not {rtf} at all");
  EXPECT_EQ(lines[9], "not {rtf} at all");
  // No report: an empty cell, line and block line.
  EXPECT_EQ(lines[10], "");
  // An empty line field leaves only 'L:', with no trailing blank.
  EXPECT_EQ(lines[11], "L:");
}

TEST(TextBlocks, AWordWiderThanTheLineIsBrokenAtTheEdgeAndIndentsStay) {
  auto r =
      Report::fromText(QStringLiteral("[page]\nsize = A5\nmargins = 60\n[data main]\nquery = x\n"
                                      "[detail]\ntext = {T}\n"));
  // Two hundred capital Ms are wider than the line left on A5 by margins = 60, so the word must be
  // broken. The first paragraph's two leading blanks must survive the wrapping.
  const QString word = QString(200, QLatin1Char('M'));
  r->setData("main", Rows({"T"}, {{QStringLiteral("  indented start\n") + word + QStringLiteral(" tail")}}));
  QStringList lines = r->renderText().split('\n');
  // The page marks (a word this long runs on to a second page).
  lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("==== page ")); });
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], "  indented start");
  QString joined;
  for (int i = 1; i < lines.size(); ++i) {
    // Breaking the word leaves no empty line behind.
    EXPECT_FALSE(lines[i].isEmpty());
    joined += lines[i];
  }
  EXPECT_EQ(joined, word + QStringLiteral("tail"));
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" tail")) || lines.last() == QStringLiteral("tail"));
}

TEST(TextBlocks, TemplateMistakesAreSyntaxErrors) {
  // Each text is a mistake: || in a text block, column as a key in [detail], a field with no data
  // block, the unknown format rtff, and [detail] twice.
  const char* const bad[] = {
      "[data main]\nquery = x\n[detail]\ntext = a || b\n",
      "[data main]\nquery = x\n[detail]\ncolumn = a | b | 3\n",
      "[detail]\nline = {A}\n",
      "[data main]\nquery = x\n[detail]\nline = {A:rtff}\n",
      "[data main]\nquery = x\n[detail]\n[detail]\n",
  };
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Thrown([&] { Report::fromText(QString::fromLatin1(t)); }).kind(), ErrorKind::Syntax);
  }
}

TEST(TextBlocks, PdfHasEveryPage) {
  auto r = textBlocks();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("TextBlocks.pdf"));
  r->renderPdf(path);
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Latin-1 maps each byte to one character, so the PDF's binary streams do not upset the search.
  const QString bytes = QString::fromLatin1(pdf.readAll());
  // Counts page objects, /Type /Page not followed by s, so the /Pages tree object is left out.
  EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), r->pageCount());
}

}  // namespace

}  // namespace textblock_test

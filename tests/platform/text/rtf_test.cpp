// The one reader of the rich text the departments keep their reports in: the
// words it gives for a table of inputs, the formatting it keeps, and a
// rich-text box filled from it.

#include "platform/text/rtf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/forms/richtext.h"

namespace rtf_test {
namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// One row of the word table: the name becomes the test's name, the input is read as UTF-8, and the
// expected words are UTF-16.
struct Case {
  const char* name;
  const char* input;
  const char16_t* words;  // paragraphs joined by '\n'
};

const Case kCases[] = {
    // What a word processor writes.
    {"paragraphs, header tables skipped",
     R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1 Times;}})"
     R"({\colortbl ;\red255\green0\blue0;}{\*\generator Riched20 10.0;}\viewkind4\uc1\pard\f0\fs20 )"
     R"(\b FINDINGS:\b0\par Both lung fields are clear.\par\par\b IMPRESSION:\b0\par Normal chest.\par})",
     u"FINDINGS:\nBoth lung fields are clear.\n\nIMPRESSION:\nNormal chest."},
    {"stylesheet and info skipped",
     R"({\rtf1{\stylesheet{\s0 Normal;}{\s1 heading 1;}}{\info{\title Report}{\author X}}Text\par})", u"Text"},
    {"escaped braces and backslash", R"({\rtf1 a \{b\} c\\d\par})", u"a {b} c\\d"},
    {"code page characters", R"({\rtf1\ansi caf\'e9 \'93quoted\'94 \'80 5\'b0\par})",
     u"caf\u00e9 \u201cquoted\u201d \u20ac 5\u00b0"},
    {"unicode with its fallback skipped", R"({\rtf1\uc1 \u8217?s \u-4064?x\par})", u"\u2019s \uf020x"},
    {"unicode with two fallback characters", R"({\rtf1\uc2 a\u233\'e9eb\par})", u"a\u00e9b"},
    {"unicode fallback count restored after a group", R"({\rtf1{\uc2 \u233??}\u233?x\par})", u"\u00e9\u00e9x"},
    {"tabs and line breaks", R"({\rtf1 a\tab b\line c\par})", u"a\tb\nc"},
    {"symbols", R"({\rtf1 \lquote x\rquote  \ldblquote y\rdblquote  1\endash 2\emdash 3 \bullet\~z\par})",
     u"\u2018x\u2019 \u201cy\u201d 1\u20132\u20143 \u2022\u00a0z"},
    {"optional hyphen and non-breaking hyphen", R"({\rtf1 re\-port X\_ray\par})", u"report X-ray"},
    {"nested groups keep text in order", R"({\rtf1 a{b{\i c}d}e\par})", u"abcde"},
    {"unknown star destination skipped with its groups", R"({\rtf1 a{\*\unknown x{y}z}b\par})", u"ab"},
    {"field instruction skipped, result shown",
     R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt page 2}}\par})", u"see page 2"},
    {"picture skipped", R"({\rtf1 a{\pict\pngblip 89504e47}b\par})", u"ab"},
    {"header and footer skipped", R"({\rtf1{\header Page}{\footer Confidential}Body\par})", u"Body"},
    {"table cells and rows",
     R"({\rtf1\trowd\cellx1000\cellx2000 \intbl Exam\cell Result\cell\row)"
     R"(\trowd \intbl Hb\cell 128\cell\row After\par})",
     u"Exam\tResult\nHb\t128\nAfter"},
    {"control word delimiters", R"({\rtf1\fs20Word\b1 bold\b0 , \i0x\par})", u"Wordbold, x"},
    {"backslash newline is a paragraph", "{\\rtf1 one\\\ntwo}", u"one\ntwo"},
    {"line breaks in the source are no text", "{\\rtf1 one\r\n two\\par\r\n}", u"one two"},
    {"binary data skipped", R"({\rtf1 a\bin3 xyzb\par})", u"ab"},
    {"empty paragraphs at the end dropped", R"({\rtf1 x\par\par\par})", u"x"},
    {"leading blanks before the header", "  \n{\\rtf1 x}", u"x"},
    // Not RTF: as it is.
    {"plain text", "Both lung fields are clear.", u"Both lung fields are clear."},
    {"plain text with lines", "FINDINGS:\r\nClear.\n\nIMPRESSION: normal",
     u"FINDINGS:\r\nClear.\n\nIMPRESSION: normal"},
    {"plain text with braces", "{not rtf} \\par", u"{not rtf} \\par"},
    {"empty", "", u""},
    // Malformed: no error, the words that can be read.
    {"unclosed groups", R"({\rtf1 a{\b b)", u"ab"},
    {"too many closing braces", R"({\rtf1 a}}} b\par})", u"a b"},
    {"backslash at the end", "{\\rtf1 a\\", u"a"},
    {"broken hex escape", R"({\rtf1 a\'zz b})", u"azz b"},
    {"hex escape cut off", R"({\rtf1 a\'e)", u"ae"},
};

// Each instance of this fixture runs one row of kCases.
class Words : public ::testing::TestWithParam<Case> {};

TEST_P(Words, AreReadWithoutCodes) {
  const Case& c = GetParam();
  // The input is shown on failure, so a broken row is seen as written.
  EXPECT_EQ(text::RtfToText(QString::fromUtf8(c.input)), QString::fromUtf16(c.words)) << c.input;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "paragraphs, header tables skipped" gives "paragraphs__header_tables_skipped".
INSTANTIATE_TEST_SUITE_P(Rtf, Words, ::testing::ValuesIn(kCases), [](const auto& info) {
  QString n = QString::fromUtf8(info.param.name);
  for (QChar& ch : n)
    if (!ch.isLetterOrNumber()) ch = QLatin1Char('_');
  return n.toStdString();
});

// Blanks and line breaks may come before "{\rtf". Any other text before it, a shorter header such
// as "{\rt" or an empty string is not RTF.
TEST(Rtf, IsRtfOnlyForTheRtfHeader) {
  EXPECT_TRUE(text::IsRtf(QStringLiteral("{\\rtf1 x}")));
  EXPECT_TRUE(text::IsRtf(QStringLiteral("\r\n {\\rtf")));
  EXPECT_FALSE(text::IsRtf(QStringLiteral("{\\rt x}")));
  EXPECT_FALSE(text::IsRtf(QStringLiteral("x {\\rtf1 x}")));
  EXPECT_FALSE(text::IsRtf(QString()));
}

// \fs counts half points, so \fs20 gives 10 points and \fs28 gives 14. A closing brace brings back
// the formatting from before its group, so the blank after "{\b bold {\i both}}" is plain again.
TEST(Rtf, RunsKeepBoldItalicUnderlineAndSizeAndGroupsRestoreThem) {
  const auto paragraphs =
      text::ReadRtf(QStringLiteral("{\\rtf1\\fs20 plain {\\b bold {\\i both}} \\ul under\\ulnone  \\fs28 big\\par"
                                   "\\b on\\plain  off\\par}"));
  ASSERT_EQ(paragraphs.size(), 2);
  struct Run {
    QString text;
    bool bold, italic, underline;
    double points;
  };
  const Run first[] = {{"plain ", false, false, false, 10}, {"bold ", true, false, false, 10},
                       {"both", true, true, false, 10},     {" ", false, false, false, 10},
                       {"under", false, false, true, 10},   {" ", false, false, false, 10},
                       {"big", false, false, false, 14}};
  ASSERT_EQ(paragraphs[0].runs.size(), int(std::size(first)));
  for (int i = 0; i < paragraphs[0].runs.size(); ++i) {
    // Each failure names the index of the run it came from.
    SCOPED_TRACE(i);
    const text::RtfRun& r = paragraphs[0].runs[i];
    EXPECT_EQ(r.text, first[i].text);
    EXPECT_EQ(r.bold, first[i].bold);
    EXPECT_EQ(r.italic, first[i].italic);
    EXPECT_EQ(r.underline, first[i].underline);
    EXPECT_EQ(r.points, first[i].points);
  }
  // \plain ends bold and the size alike.
  ASSERT_EQ(paragraphs[1].runs.size(), 2);
  // The second paragraph is still bold and 14 points from the first, so \par does not reset the
  // character formatting.
  EXPECT_TRUE(paragraphs[1].runs[0].bold);
  EXPECT_EQ(paragraphs[1].runs[0].points, 14);
  EXPECT_FALSE(paragraphs[1].runs[1].bold);
  // After \plain the size reads 0, which is no size set.
  EXPECT_EQ(paragraphs[1].runs[1].points, 0);
  // In "\plain  off" the first blank ends the control word and the second is text, so the runs
  // "on" and " off" join to "on off".
  EXPECT_EQ(paragraphs[1].text(), "on off");
}

TEST(Rtf, PlainTextIsOneParagraphPerLine) {
  // CR LF and LF both end a line, and an empty line is a paragraph with no runs. The two empty
  // lines at the end give no paragraphs, so six lines make four.
  const auto paragraphs = text::ReadRtf(QStringLiteral("one\r\ntwo\n\nfour\n\n"));
  ASSERT_EQ(paragraphs.size(), 4);
  EXPECT_EQ(paragraphs[0].text(), "one");
  EXPECT_EQ(paragraphs[1].text(), "two");
  EXPECT_TRUE(paragraphs[2].runs.isEmpty());
  EXPECT_EQ(paragraphs[3].text(), "four");
  // Empty input gives no paragraph at all.
  EXPECT_TRUE(text::ReadRtf(QString()).isEmpty());
}

TEST(Rtf, ALongReportReadsWhole) {
  QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
  QString expected;
  for (int i = 0; i < 400; ++i) {
    const QString p = QStringLiteral("Paragraph %1 of the patient's report, caf\u00e9.").arg(i);
    // After \b0 one blank ends the control word and the other is kept, so each paragraph reads "N:
    // Paragraph N ...". The \'e9 escape comes back as é.
    rtf += QStringLiteral("\\b %1:\\b0  Paragraph %1 of the patient's report, caf\\'e9.\\par ").arg(i);
    expected += (i ? QStringLiteral("\n") : QString()) + QStringLiteral("%1: ").arg(i) + p;
  }
  rtf += QLatin1Char('}');
  // This keeps the input long enough for the test to read a whole long report.
  EXPECT_GT(rtf.size(), 25000);
  EXPECT_EQ(text::RtfToText(rtf), expected);
}

// --- The rich-text box ---------------------------------------------------------------

TEST(RichTextBox, ShowsTheParagraphsWithTheirFormatting) {
  // The box already holds text, so SetRichText must replace it rather than add to it.
  QTextEdit box;
  box.setPlainText(QStringLiteral("old text"));
  forms::SetRichText(box, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs20 \\b FINDINGS:\\b0\\par "
                                         "Clear \\i lungs\\i0 , \\ul normal\\ulnone  heart.\\par\\fs32 Big\\par}"));
  QTextDocument& doc = *box.document();
  EXPECT_EQ(doc.toPlainText(), "FINDINGS:\nClear lungs, normal heart.\nBig");
  ASSERT_EQ(doc.blockCount(), 3);
  // charFormat gives the format of the character before the cursor, so the cursor goes one place
  // past the offset to read the character at it.
  auto formatAt = [&doc](int block, int offset) {
    QTextCursor c(doc.findBlockByNumber(block));
    c.setPosition(c.block().position() + offset + 1);
    return c.charFormat();
  };
  EXPECT_EQ(formatAt(0, 0).fontWeight(), QFont::Bold);
  // \fs20 is 10 points, and \fs32 on the third block is 16.
  EXPECT_EQ(formatAt(0, 0).fontPointSize(), 10);
  EXPECT_NE(formatAt(1, 0).fontWeight(), QFont::Bold);
  // Offset 6 of "Clear lungs, normal heart." is the l of "lungs", and offset 13 is the n of
  // "normal".
  EXPECT_TRUE(formatAt(1, 6).fontItalic());
  EXPECT_FALSE(formatAt(1, 0).fontItalic());
  EXPECT_TRUE(formatAt(1, 13).fontUnderline());
  EXPECT_EQ(formatAt(2, 0).fontPointSize(), 16);
  // The start of the text is on show.
  EXPECT_EQ(box.textCursor().position(), 0);
}

// Text without the RTF header is shown as plain text, so HTML tags stay literal. An empty string
// leaves the document empty.
TEST(RichTextBox, TakesTextThatIsNotRtfAsItIsAndEmptiesOnNothing) {
  QTextEdit box;
  forms::SetRichText(box, QStringLiteral("<b>not html</b>\nsecond line"));
  EXPECT_EQ(box.document()->toPlainText(), "<b>not html</b>\nsecond line");
  forms::SetRichText(box, QString());
  EXPECT_TRUE(box.document()->isEmpty());
}

}  // namespace

}  // namespace rtf_test

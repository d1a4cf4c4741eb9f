#pragma once
// A report's text rendering read page by page, as a person turns the pages:
// where its totals rows stand against the lines they total.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace testsupport {

// The pages of a text rendering ("==== page N of M ====" before each), each without that line.
inline QStringList TextPages(const QString& rendering) {
  static const QRegularExpression mark(QStringLiteral("^==== page \\d+ of \\d+ ====\\n"),
                                       QRegularExpression::MultilineOption);
  return rendering.split(mark, Qt::SkipEmptyParts);
}

// Expects every page that holds a totals row (a line `total` finds) to hold a
// line it totals (one `line` finds) above it: no page opens with a total.
// Returns how many pages after the first open with a group's last line and
// its totals row right under it (rules and a row's run-on lines between), so
// a test can tell that its page breaks did fall before totals.
inline int ExpectEachTotalUnderALine(const QStringList& pages, const QRegularExpression& line,
                                     const QRegularExpression& total) {
  auto first = [](const QStringList& text, const QRegularExpression& re, qsizetype from = 0) -> qsizetype {
    for (qsizetype i = from; i < text.size(); ++i)
      if (re.match(text[i]).hasMatch()) return i;
    return -1;
  };
  int carried = 0;
  for (qsizetype p = 0; p < pages.size(); ++p) {
    const QStringList text = pages[p].split(QLatin1Char('\n'));
    const qsizetype firstTotal = first(text, total);
    if (firstTotal < 0) continue;
    const qsizetype firstLine = first(text, line);
    EXPECT_TRUE(firstLine >= 0 && firstLine < firstTotal)
        << "page " << p + 1 << " opens with \"" << text[firstTotal].toStdString() << "\"\n"
        << pages[p].toStdString();
    if (p > 0 && firstLine >= 0 && firstLine < firstTotal) {
      const qsizetype next = first(text, line, firstLine + 1);
      if (next < 0 || next > firstTotal) ++carried;
    }
  }
  return carried;
}

}  // namespace testsupport

// Format, VbText and date reading; colours, twips and control arrays.

#include "platform/forms/format.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <limits>

#include "platform/forms/vb.h"

namespace {

// Two fixed date-times for the format cases. 14:07:09 tests the PM side of the 12-hour clock, and
// 00:30 tests that midnight reads as 12 in AM/PM formats, e.g. "12:30:00 AM".
const QDateTime kAfternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
const QDateTime kMorning(QDate(2023, 11, 25), QTime(0, 30, 0));

// One Format check: the value, the format text and the exact text expected, both strings read as
// UTF-8.
struct FormatCase {
  QVariant value;
  const char* format;
  const char* expected;
};

TEST(FormatTest, DatesAndTimes) {
  // "mm" means month beside "dd" and minutes after "hh:", so "mm/dd/yyyy hh:mm:ss" gives 03 and
  // then 07 for kAfternoon. Upper-case MM/DD/YYYY reads like lower case, "nn" also gives minutes,
  // and quoted text is copied as it stands.
  const FormatCase cases[] = {
      {kAfternoon, "mm/dd/yyyy", "03/05/2024"},
      {kAfternoon, "mm/dd/yyyy hh:mm:ss AM/PM", "03/05/2024 02:07:09 PM"},
      {kMorning, "mm/dd/yyyy hh:mm:ss AM/PM", "11/25/2023 12:30:00 AM"},
      {kAfternoon, "MM/DD/YYYY hh:mm:ss AM/PM", "03/05/2024 02:07:09 PM"},
      {kAfternoon, "hh:mm:ss AM/PM", "02:07:09 PM"},
      {kAfternoon, " hh:mm:ss AM/PM", " 02:07:09 PM"},
      {kAfternoon, "h:00:00 AM/PM", "2:00:00 PM"},
      {kMorning, "h:00:00 AM/PM", "12:00:00 AM"},
      {kAfternoon, "mm/dd/yy", "03/05/24"},
      {kAfternoon, "yyyy/mm/dd", "2024/03/05"},
      {kAfternoon, "mm/dd/yyyy hh:mm:ss", "03/05/2024 14:07:09"},
      {kAfternoon, "mmmm d, yyyy", "March 5, 2024"},
      {kAfternoon, "ddd mmm dd", "Tue Mar 05"},
      {kAfternoon, "hh:nn am/pm", "02:07 pm"},
      {kAfternoon, "Long Date", "Tuesday, March 5, 2024"},
      {kAfternoon, "Short Date", "3/5/2024"},
      {kAfternoon, "Long Time", "2:07:09 PM"},
      {kAfternoon, "General Date", "3/5/2024 2:07:09 PM"},
      {QDate(2024, 3, 5), "General Date", "3/5/2024"},
      {kAfternoon, "\"Date:\" mm/dd", "Date: 03/05"},
      // Text in the program's own date forms is read back as a date.
      {QStringLiteral("3/5/2024 2:07:09 PM"), "mm/dd/yyyy", "03/05/2024"},
      {QStringLiteral("03/05/2024 02:07:09 PM"), "hh:mm:ss AM/PM", "02:07:09 PM"},
      {QStringLiteral("2024-03-05T14:07:09"), "mm/dd/yyyy hh:mm:ss AM/PM", "03/05/2024 02:07:09 PM"},
      {QStringLiteral("2:07 pm"), "hh:mm:ss AM/PM", "02:07:00 PM"},
      {QStringLiteral("October 5, 2024"), "mm/dd/yyyy", "10/05/2024"},
      // Text that is no date comes back as it is; Null gives nothing.
      {QStringLiteral("not a date"), "mm/dd/yyyy", "not a date"},
      {QVariant(), "mm/dd/yyyy", ""},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(forms::Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << c.format << " of " << c.value.toString().toStdString();
}

TEST(FormatTest, Numbers) {
  // Sections split by ';' are chosen by sign. -5 takes the second section and gives "($5.00)",
  // while 0 takes the third, the quoted "zero". Text that reads as a number is formatted after its
  // spaces are trimmed, and other text comes back unchanged.
  const FormatCase cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {1234567.891, "###,###,##0.00", "1,234,567.89"},
      {2.675, "0.00", "2.68"},  // halves round up on the decimal digits
      {-2.675, "0.00", "-2.68"},
      {2, "#####.##", "2."},   // the point is always shown
      {0.5, "####.##", ".5"},  // no leading zero
      {12.5, "###0.00", "12.50"},
      {150, "##########.##", "150."},
      {0.004, "0.00", "0.00"},
      {-0.004, "0.00", "0.00"},
      {0.25, "0%", "25%"},
      {-5, "$#,##0.00;($#,##0.00)", "($5.00)"},
      {0, "0.00;(0.00);\"zero\"", "zero"},
      {1234.5, "Standard", "1,234.50"},
      {1234.5, "Fixed", "1234.50"},
      {QStringLiteral(" 12.5 "), "0.00", "12.50"},
      {QStringLiteral("abc"), "0.00", "abc"},
      {1, "Yes/No", "Yes"},
      {0, "True/False", "False"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(forms::Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << c.format << " of " << c.value.toString().toStdString();
}

TEST(FormatTest, PlainText) {
  // Whole numbers keep every digit, the qint64 minimum included. Doubles drop a trailing .0 and
  // show 0.1 + 0.2 as 0.3, and a date-time at midnight gives its date alone.
  const std::pair<QVariant, const char*> cases[] = {
      {QVariant(), ""},
      {true, "True"},
      {42, "42"},
      {0, "0"},
      {-7, "-7"},
      {QVariant(qint64(1234567890123)), "1234567890123"},
      {QVariant(std::numeric_limits<qint64>::min()), "-9223372036854775808"},
      {150.0, "150"},
      {0.1 + 0.2, "0.3"},
      {kAfternoon, "3/5/2024 2:07:09 PM"},
      {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "3/5/2024"},
      {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "12/31/2024 11:59:59 PM"},
      {QDateTime(QDate(2024, 10, 10), QTime(12, 0, 0)), "10/10/2024 12:00:00 PM"},
      {QDateTime(QDate(2024, 1, 9), QTime(0, 0, 1)), "1/9/2024 12:00:01 AM"},
      {QDateTime(QDate(2024, 1, 9), QTime(9, 5, 0)), "1/9/2024 9:05:00 AM"},
      {QDateTime(QDate(987, 6, 7), QTime(13, 0)), "6/7/0987 1:00:00 PM"},
      // A time without a date is the time alone; the zero date with no time reads as midnight.
      {QDateTime(QDate(1899, 12, 30), QTime(14, 0)), "2:00:00 PM"},
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "12:00:00 AM"},
      {QStringLiteral("O'NEIL"), "O'NEIL"},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(forms::VbText(value), QString::fromUtf8(expected)) << value.toString().toStdString();
  // With no format text, Format gives the same text as VbText.
  EXPECT_EQ(forms::Format(kAfternoon), forms::VbText(kAfternoon));
  // A text, a date-time or a whole number gives its text without a string of its own: the same text.
  forms::VbTextBuffer buf;
  for (const auto& [value, expected] : cases) {
    const auto view = forms::VbTextView(value, buf);
    const int type = value.typeId();
    // The expectation is worked out from each value's type, so the bool and double cases, such as
    // true and 150.0, must give no view.
    EXPECT_EQ(view.has_value(), !value.isValid() || type == QMetaType::QString || type == QMetaType::QDateTime ||
                                    type == QMetaType::Int || type == QMetaType::LongLong)
        << expected;
    if (view) EXPECT_EQ(view->toString(), QString::fromUtf8(expected));
  }
  EXPECT_FALSE(forms::VbTextView(QDateTime(QDate(12026, 1, 2), QTime(3, 4)), buf)) << "a year of five digits";
}

TEST(FormatTest, DateReading) {
  // Two-digit years split between 29 and 30: "01/02/30" reads as 1930 and "01/02/29" as 2029.
  EXPECT_EQ(forms::ToDateTime(QStringLiteral("01/02/30")).date(), QDate(1930, 1, 2));
  EXPECT_EQ(forms::ToDateTime(QStringLiteral("01/02/29")).date(), QDate(2029, 1, 2));
  EXPECT_EQ(forms::ToDateTime(QStringLiteral("2:00:00 PM")), QDateTime(QDate(1899, 12, 30), QTime(14, 0)));
  // A number reads as a day count with its fraction as the time of day, so the .5 of 45000.5 is
  // noon.
  EXPECT_EQ(forms::ToDateTime(45000.5), QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
  EXPECT_TRUE(forms::IsDate(QStringLiteral("12/31/2024 11:59:59 PM")));
  // IsDate rejects a month of 13, empty text and a bare number such as 12.
  EXPECT_FALSE(forms::IsDate(QStringLiteral("13/31/2024")));
  EXPECT_FALSE(forms::IsDate(QStringLiteral("")));
  EXPECT_FALSE(forms::IsDate(12));
}

// Red is the low byte and blue the high byte. 0xFF is pure red, and 0xFEE2C5 splits into red C5,
// green E2 and blue FE, which ToVbColor packs back the same way.
TEST(VbTest, ColoursAreBlueGreenRed) {
  EXPECT_EQ(forms::VbColor(0xFF), QColor(255, 0, 0));
  EXPECT_EQ(forms::VbColor(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(forms::VbColor(0xFEE2C5), QColor(0xC5, 0xE2, 0xFE));
  EXPECT_EQ(forms::ToVbColor(QColor(0xC5, 0xE2, 0xFE)), 0xFEE2C5u);
  EXPECT_EQ(forms::VbColor(forms::vbWindowText), QApplication::palette().color(QPalette::Text));
}

TEST(VbTest, TwipsAndPixels) {
  // There are 15 twips to a pixel, rounded to the nearest: 1 twip is about 0.07 pixel and gives 0,
  // and 4001 twips is about 266.7 pixels and gives 267.
  EXPECT_EQ(forms::TwipsToPixels(1), 0);
  EXPECT_EQ(forms::TwipsToPixels(15), 1);
  EXPECT_EQ(forms::TwipsToPixels(960), 64);
  EXPECT_EQ(forms::TwipsToPixels(4001), 267);
  EXPECT_EQ(forms::PixelsToTwips(64), 960);
}

TEST(VbTest, ControlArrayNamesItsElements) {
  QWidget window;
  // Each element is named by the array's name, "_" and its index, so "cmdOption_1" finds the
  // element added at 1. UBound is the highest index added, and any index past it throws.
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};
  cmdOption.add(0, new QPushButton(QStringLiteral("Reprint"), &window));
  cmdOption.add(1, new QPushButton(QStringLiteral("Revoke"), &window));
  EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdOption_1")), cmdOption(1));
  EXPECT_EQ(cmdOption.UBound(), 1);
  EXPECT_THROW(cmdOption(2), std::out_of_range);
  QList<int> clicked;
  // onEach connects the signal of every element and passes that element's index, so clicks on 1
  // and then 0 record 1, 0.
  cmdOption.onEach(&QPushButton::clicked, &window, [&](int Index) { clicked << Index; });
  cmdOption(1)->click();
  cmdOption(0)->click();
  EXPECT_EQ(clicked, (QList<int>{1, 0}));
}

}  // namespace

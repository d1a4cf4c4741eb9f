// The grids' and check lists' own cell drawing: the same pixels as the
// style's, cell by cell, for the cells a nurse meets.

#include "platform/controls/celldelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "pixels.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/vb.h"

namespace {

using controls::CellDelegate;
using controls::CheckList;
using controls::FlexGrid;

QImage drawn(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

// The widget drawn with the view's delegate and with the style's own item drawing.
std::pair<QImage, QImage> bothDrawings(QWidget& widget, QAbstractItemView& view) {
  widget.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  QApplication::processEvents();
  const QImage own = drawn(widget);
  QAbstractItemDelegate* delegate = view.itemDelegate();
  QStyledItemDelegate style;
  view.setItemDelegate(&style);
  const QImage byStyle = drawn(widget);
  view.setItemDelegate(delegate);
  return {own, byStyle};
}

using controlstest::FirstDifference;

TEST(CellDelegateTest, GridCellsLookAsTheStyleDrawsThem) {
  FlexGrid grid;
  grid.resize(760, 300);
  grid.setRows(10);
  grid.setCols(7);
  grid.setFormatString(QStringLiteral("  |<Name|>Amount|^Code|Date|<Remarks|Narrow"));
  const int widths[] = {1, 2400, 1200, 900, 1900, 1500, 300};
  for (int c = 0; c < 7; ++c) grid.setColWidth(c, widths[c]);
  const char* const rows[][6] = {
      {"DELA CRUZ, JUAN", "1,250.00", "AB", "3/5/2024 2:07:09 PM", "short", "x"},
      {"PEÑA, JOSÉ ÑINO", "-3.5", "RR01", "12/31/2024 11:59:59 PM", "a remark too long for its column to hold", "wide"},
      {"  leading and trailing  ", "abc", "", "", "tab\tin text", "1"},
      {"", "0", "CENTRE", "1/9/2024", "W W W W W W W W W W W W W W W W W W", ""},
      {"Complete blood count                          LA  CBC1", "12", "X", "x", "Ünïcödé", "99999"},
      {"ONE\nTWO LINES", "7", "Y", "y", "two\nlines", "a"},
  };
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) grid.setTextMatrix(r + 1, c + 1, QString::fromUtf8(rows[r][c]));
  grid.setRowBackColor(2, forms::VbColor(0xFEE2C5));
  grid.setRowForeColor(3, forms::VbColor(0xFF0000));
  grid.setRowForeColor(4, forms::VbColor(0xFF));
  grid.setCellFontBold(5, 1, true);
  QPixmap picture(12, 12);
  picture.fill(Qt::darkGreen);
  grid.setCellPicture(6, 2, picture);
  grid.setTextMatrix(7, 1, QStringLiteral("the current cell"));
  grid.setTextMatrix(8, 0, QStringLiteral("fixed"));
  for (int c = 1; c < 6; ++c) grid.setTextMatrix(8, c, QStringLiteral("cell %1").arg(c));
  grid.setCellBackColor(8, 3, forms::VbColor(0xC0C0FF));
  grid.setCellForeColor(8, 4, forms::VbColor(0x008000));
  grid.setCellFontBold(8, 5, true);
  grid.setRow(7);
  grid.setFocus();

  auto [own, byStyle] = bothDrawings(grid, *grid.view());
  EXPECT_EQ(own, byStyle) << FirstDifference(own, byStyle).toStdString();

  // The same cells in the grid's other ways of showing them.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"a back colour", [&] { grid.setBackColor(forms::VbColor(0xE0FFFF)); }},
      {"rows selected",
       [&] {
         grid.setSelectionMode(controls::flexSelectionByRow);
         grid.setRowSel(9);
       }},
      {"selection colours",
       [&] {
         grid.setBackColorSel(forms::VbColor(0x800000));
         grid.setForeColorSel(forms::VbColor(0xFFFFFF));
       }},
      {"a fixed row and column more",
       [&] {
         grid.setFixedCols(2);
         grid.setFixedRows(2);
       }},
      {"no grid lines", [&] { grid.view()->setShowGrid(false); }},
      {"words wrapped", [&] { grid.view()->setWordWrap(true); }},
      {"without the focus", [&] { grid.clearFocus(); }},
      {"disabled", [&] { grid.setEnabled(false); }},
  };
  for (const auto& [way, change] : ways) {
    change();
    std::tie(own, byStyle) = bothDrawings(grid, *grid.view());
    EXPECT_EQ(own, byStyle) << way << ": " << FirstDifference(own, byStyle).toStdString();
  }
}

// The grid fills its viewport's background itself, under what its cells do
// not fill whole: the same pixels as the widget's filling it all before the
// cells are drawn, for cells of every kind, selected, scrolled, hidden,
// right to left, and with another delegate.
TEST(CellDelegateTest, GridBackgroundsLookAsWhenTheViewportIsFilledFirst) {
  FlexGrid grid;
  grid.resize(640, 300);
  grid.setRows(30);
  grid.setCols(6);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 6; ++c) grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
  grid.setColWidth(2, 0);
  grid.setColWidth(5, 300);
  grid.setRowBackColor(2, forms::VbColor(0xFEE2C5));
  grid.setCellBackColor(3, 3, forms::VbColor(0xC0C0FF));
  QPixmap picture(12, 12);
  picture.fill(Qt::darkGreen);
  grid.setCellPicture(4, 1, picture);
  grid.setCellFontBold(5, 1, true);
  grid.setRow(6);
  grid.setFocus();
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QWidget& viewport = *grid.view()->viewport();
  ASSERT_TRUE(viewport.testAttribute(Qt::WA_OpaquePaintEvent));
  QStyledItemDelegate style;
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"as made", [] {}},
      {"rows selected",
       [&] {
         grid.setSelectionMode(controls::flexSelectionByRow);
         grid.setRowSel(8);
       }},
      {"scrolled",
       [&] {
         grid.setTopRow(12);
         grid.view()->horizontalScrollBar()->setValue(30);
       }},
      {"a hidden row", [&] { grid.view()->setRowHidden(14, true); }},
      {"no grid lines", [&] { grid.view()->setShowGrid(false); }},
      {"few rows", [&] { grid.setRows(4); }},
      {"right to left", [&] { grid.setLayoutDirection(Qt::RightToLeft); }},
      {"another delegate for a column", [&] { grid.view()->setItemDelegateForColumn(3, &style); }},
  };
  for (const auto& [way, change] : ways) {
    change();
    QApplication::processEvents();
    const QImage own = drawn(grid);
    viewport.setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QImage filledFirst = drawn(grid);
    viewport.setAttribute(Qt::WA_OpaquePaintEvent, true);
    EXPECT_EQ(own, filledFirst) << way << ": " << FirstDifference(own, filledFirst).toStdString();
  }
  // A background other than a solid colour is the widget's to fill.
  QPalette palette = viewport.palette();
  palette.setBrush(QPalette::Base, QBrush(Qt::white, Qt::Dense4Pattern));
  viewport.setPalette(palette);
  EXPECT_FALSE(viewport.testAttribute(Qt::WA_OpaquePaintEvent));
}

// The station's style leaves out the row panels Fusion would not draw: an
// item view looks as in Fusion itself, its rows plain, alternate or selected.
TEST(CellDelegateTest, ItemViewRowsLookAsInTheBaseStyle) {
  for (const bool alternate : {false, true}) {
    QTableWidget table(9, 3);
    table.resize(300, 260);
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 3; ++c) table.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1 c%2").arg(r).arg(c)));
    table.setAlternatingRowColors(alternate);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.selectRow(2);
    table.setCurrentCell(5, 1);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QImage station = drawn(table);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    table.setStyle(fusion.get());
    const QImage base = drawn(table);
    table.setStyle(nullptr);
    EXPECT_EQ(station, base) << "alternate " << alternate << ": " << FirstDifference(station, base).toStdString();
  }
}

TEST(CellDelegateTest, CheckListItemsLookAsTheStyleDrawsThem) {
  for (const bool fixedPitch : {true, false}) {
    CheckList list;
    list.resize(240, 220);
    list.setFixedPitch(fixedPitch);
    for (const char* text :
         {"Complete blood count                          LA  CBC1",
          "Urinalysis                                    LA  UA",
          "X-RAY OF THE CHEST, PA AND LATERAL VIEWS IN FULL  XR  XR12", "Audiometry", "", "Pulmonary function test",
          "HOLTER MONITORING                                                                     "
          "                    HS01"})
      list.AddItem(QString::fromLatin1(text));
    list.setSelected(0, true);
    list.setSelected(3, true);
    list.setCurrentRow(2);

    auto [own, byStyle] = bothDrawings(list, list);
    EXPECT_EQ(own, byStyle) << (fixedPitch ? "fixed pitch " : "") << FirstDifference(own, byStyle).toStdString();

    list.setEnabled(false);
    std::tie(own, byStyle) = bothDrawings(list, list);
    EXPECT_EQ(own, byStyle) << "disabled: " << FirstDifference(own, byStyle).toStdString();
  }
}

// A text laid out once is drawn again from what was laid out: the same text
// in another font, width, alignment or colour is laid out for its own cell,
// and a grid drawn again, or another grid with the same texts, looks the same.
TEST(CellDelegateTest, TextsDrawnAgainLookAsTheStyleDrawsThem) {
  const QString text = QStringLiteral("SANTOS, ANA MARIA (CASH)");
  FlexGrid first;
  first.resize(640, 200);
  first.setRows(5);
  first.setCols(4);
  const int widths[] = {1, 3000, 1400, 2000};
  for (int c = 0; c < 4; ++c) first.setColWidth(c, widths[c]);
  first.setColAlignment(3, controls::flexAlignRightCenter);
  for (int r = 1; r < 5; ++r)
    for (int c = 1; c < 4; ++c) first.setTextMatrix(r, c, text);  // whole, shortened, right-aligned
  first.setCellFontBold(2, 1, true);
  first.setCellFontBold(2, 2, true);
  first.setRowForeColor(3, forms::VbColor(0xFF));
  first.setRow(4);

  auto [own, byStyle] = bothDrawings(first, *first.view());
  EXPECT_EQ(own, byStyle) << FirstDifference(own, byStyle).toStdString();
  std::tie(own, byStyle) = bothDrawings(first, *first.view());
  EXPECT_EQ(own, byStyle) << "drawn again: " << FirstDifference(own, byStyle).toStdString();

  // Another grid with the same texts in narrower columns.
  FlexGrid second;
  second.resize(640, 200);
  second.setRows(3);
  second.setCols(4);
  for (int c = 0; c < 4; ++c) second.setColWidth(c, widths[c] * 2 / 3);
  for (int r = 1; r < 3; ++r)
    for (int c = 1; c < 4; ++c) second.setTextMatrix(r, c, text);
  std::tie(own, byStyle) = bothDrawings(second, *second.view());
  EXPECT_EQ(own, byStyle) << "another grid: " << FirstDifference(own, byStyle).toStdString();
}

// A text whose ink lies inside its cell is drawn without a clip, from its
// glyphs as laid out; one that may leave it is clipped. Around the edge
// between them, in columns as wide as the text, a pixel less and a pixel
// more, left and right aligned, in bold, italic, underlined, coloured and
// selected cells, in rows of their height and rows too low for their text,
// in a bound grid's plain cells and in items drawn from their options.
TEST(CellDelegateTest, TextsAtTheirCellsEdgesLookAsTheStyleDrawsThem) {
  const QString texts[] = {QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("Wolf jaguar ƒ"),
                           QStringLiteral("12/31/2024 11:59:59 PM")};
  constexpr int kSlack[] = {-2, -1, 0, 1, 2};  // the column against the text's own width
  constexpr int kCols = 2 * int(std::size(kSlack));
  // Rows: plain, bold, coloured, selected; the same low.
  constexpr int kKinds = 4;
  for (const QString& text : texts) {
    FlexGrid grid;
    grid.resize(1200, 260);
    grid.setRows(1 + 2 * kKinds);
    grid.setCols(kCols);
    grid.setFixedCols(0);
    for (int r = 1; r <= 2 * kKinds; ++r)
      for (int c = 0; c < kCols; ++c) grid.setTextMatrix(r, c, text);
    for (int c = std::size(kSlack); c < kCols; ++c) grid.setColAlignment(c, controls::flexAlignRightCenter);
    for (const int low : {0, kKinds}) {
      for (int c = 0; c < kCols; ++c) grid.setCellFontBold(2 + low, c, true);
      grid.setRowForeColor(3 + low, forms::VbColor(0xFF));
    }
    grid.view()->verticalHeader()->setMinimumSectionSize(1);
    for (int r = 1 + kKinds; r <= 2 * kKinds; ++r) grid.view()->setRowHeight(r, 6);
    grid.setSelectionMode(controls::flexSelectionByRow);
    grid.setRow(4);
    grid.setRowSel(4);
    QTableWidget items(2 * kKinds, kCols);
    items.setItemDelegate(new CellDelegate(&items));
    items.resize(1200, 260);
    items.verticalHeader()->setMinimumSectionSize(1);
    items.setWordWrap(false);
    for (int r = 0; r < 2 * kKinds; ++r) {
      for (int c = 0; c < kCols; ++c) {
        auto* item = new QTableWidgetItem(text);
        QFont font = items.font();
        font.setBold(r % kKinds == 1);
        font.setItalic(r % kKinds == 2);
        font.setUnderline(r % kKinds == 3);
        item->setFont(font);
        if (c >= int(std::size(kSlack))) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r % kKinds == 2) item->setForeground(QColor(0, 128, 0));
        items.setItem(r, c, item);
      }
      if (r >= kKinds) items.setRowHeight(r, 6);
    }
    items.selectRow(0);
    const int margin = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &items) + 1);
    for (int c = 0; c < kCols; ++c) {
      const int slack = kSlack[c % std::size(kSlack)];
      // The cell is a pixel narrower than its column, for the grid line.
      const int fits = qCeil(QFontMetricsF(grid.font()).horizontalAdvance(text)) + margin + 1;
      grid.view()->setColumnWidth(c, fits + slack);
      items.setColumnWidth(c, qCeil(QFontMetricsF(items.font()).horizontalAdvance(text)) + margin + 1 + slack);
    }
    for (const std::pair<QWidget*, QAbstractItemView*> widget :
         {std::pair<QWidget*, QAbstractItemView*>{&grid, grid.view()}, {&items, &items}}) {
      auto [own, byStyle] = bothDrawings(*widget.first, *widget.second);
      EXPECT_EQ(own, byStyle) << text.toStdString() << " in " << widget.first->metaObject()->className() << ": "
                              << FirstDifference(own, byStyle).toStdString();
    }
  }
}

TEST(CellDelegateTest, CellsThatTheStylePlacesOtherwiseAreLeftToIt) {
  QTableView view;
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.text = QStringLiteral("text");
  option.features = QStyleOptionViewItem::HasDisplay;
  option.state = QStyle::State_Enabled;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  QStyle& style = *QApplication::style();
  const QStyle* base = &style;
  while (auto* proxy = qobject_cast<const QProxyStyle*>(base)) base = proxy->baseStyle();
  ASSERT_STREQ(base->metaObject()->className(), "QFusionStyle") << "the tests draw in the Fusion style";
  EXPECT_TRUE(CellDelegate::DrawsText(option, style));
  for (const QStyle::StateFlag state : {QStyle::State_Selected, QStyle::State_HasFocus, QStyle::State_Editing}) {
    QStyleOptionViewItem o = option;
    o.state |= state;
    EXPECT_FALSE(CellDelegate::DrawsText(o, style)) << state;
  }
  QStyleOptionViewItem picture = option;
  picture.features |= QStyleOptionViewItem::HasDecoration;
  EXPECT_FALSE(CellDelegate::DrawsText(picture, style));
  QStyleOptionViewItem centred = option;
  centred.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
  EXPECT_FALSE(CellDelegate::DrawsText(centred, style));
  QStyleOptionViewItem rightToLeft = option;
  rightToLeft.direction = Qt::RightToLeft;
  EXPECT_FALSE(CellDelegate::DrawsText(rightToLeft, style));
  QStyleOptionViewItem lines = option;
  lines.text = QStringLiteral("one") + QChar::LineSeparator + QStringLiteral("two");
  EXPECT_FALSE(CellDelegate::DrawsText(lines, style));
}

// A text's measure found without laying it out is never less than its own:
// in the station's font, plain and bold, every pair of Latin-1 characters
// laid out together is no wider than the two laid out each alone.
TEST(CellDelegateTest, TextsNeverMeasureWiderThanTheirCharactersAlone) {
  QTableView view;
  for (const bool bold : {false, true}) {
    QFont font = view.font();
    font.setBold(bold);
    const controls::CellTextWidths widths(font, view);
    ASSERT_TRUE(widths.Usable());
    QString pair(2, QLatin1Char(' '));
    int wider = 0;
    for (char16_t a = 32; a < 256; ++a) {
      if (a >= 127 && a < 160) continue;
      for (char16_t b = 32; b < 256; ++b) {
        if (b >= 127 && b < 160) continue;
        pair[0] = QChar(a);
        pair[1] = QChar(b);
        if (widths.AtMost(pair) < widths.Width(pair)) ++wider;
      }
    }
    EXPECT_EQ(wider, 0) << "bold " << bold;
    for (const QString text :
         {QStringLiteral("AVAVAV, WAY Tf.,"), QStringLiteral("03/10/2026 12:00:00 PM"), QStringLiteral("PEÑA, JOSÉ  ")})
      EXPECT_GE(widths.AtMost(text), widths.Width(text)) << text.toStdString();
    EXPECT_EQ(widths.AtMost(QStringLiteral("TAB\tBED")), -1);
    EXPECT_EQ(widths.Width(QStringLiteral("TWO\nLINES")), -1);
  }
}

// A text's characters are added up as whole 64ths where their widths are
// known so: the same bound as their widths added one by one, whether the
// characters were met before or not (a font not used before, read twice).
TEST(CellDelegateTest, TextsMeasureTheSameAddedUpEitherWay) {
  QTableView view;
  QFont font = view.font();
  font.setItalic(true);
  font.setPointSizeF(font.pointSizeF() + 0.75);
  const controls::CellTextWidths widths(font, view);
  ASSERT_TRUE(widths.Usable());
  for (int reading = 0; reading < 2; ++reading) {
    for (const QString text : {QStringLiteral("DELA CRUZ, MA. LOURDES"), QStringLiteral("03/10/2026 12:00:00 PM"),
                               QStringLiteral("PEÑA, JOSÉ  "), QStringLiteral("ÿ~ !"), QString(),
                               QStringLiteral("ŁUKASZ"), QStringLiteral("BED\t2")}) {
      std::vector<QStringView> places;
      for (qsizetype i = 0; i < text.size(); ++i) places.push_back(QStringView(text).sliced(i, 1));
      EXPECT_EQ(widths.AtMost(text), widths.AtMost(places)) << text.toStdString() << " reading " << reading;
    }
  }
}

// A text settled by its size alone is one whose characters added up come to
// no more than the limit: never one they would not settle, whatever lies
// where in it (beyond Latin-1, a tab, a control character, first or past the
// first eight), nor one a limit one pixel short would need added up.
TEST(CellDelegateTest, ATextSettledByItsSizeNeedsNoMoreThanTheLimit) {
  QTableView view;
  QFont font = view.font();
  font.setPointSizeF(font.pointSizeF() + 1.25);
  const controls::CellTextWidths widths(font, view);
  ASSERT_TRUE(widths.Usable());
  const QString plain = QStringLiteral("DELA CRUZ, MA. LOURDES ÿ~ ");
  int settled = 0;
  for (const char16_t odd :
       {u'\0', u'\t', u'\n', char16_t(0x7f), char16_t(0x85), char16_t(0x9f), char16_t(0x100), char16_t(0x645),
        char16_t(0xff0d), char16_t(0xd83d), u'W', char16_t(0xa0), char16_t(0xff)}) {
    for (qsizetype at : {0, 3, 7, 8, 15, 16, 20}) {
      QString text = plain.left(at + 1);
      text[at] = QChar(odd);
      const int atMost = widths.AtMost(text);
      for (const int limit : {0, 100, 180, 250, 400, 1000}) {
        const bool within = widths.AtMostWithin(text, limit);
        if (within) ++settled;
        EXPECT_TRUE(!within || (atMost >= 0 && atMost <= limit))
            << "character " << int(odd) << " at " << at << " limit " << limit << " at most " << atMost;
      }
    }
  }
  EXPECT_GT(settled, 0);
  EXPECT_TRUE(widths.AtMostWithin(plain, 10000));
  EXPECT_FALSE(widths.AtMostWithin(plain, widths.AtMost(plain) - 1));
}

}  // namespace

// The grid's lines, drawn as filled rectangles, against the view's own drawing
// of them with a solid pen: scrolled, with hidden rows and columns, a heading
// row and none, right to left.
TEST(CellDelegateTest, GridLinesLookAsTheViewDrawsThem) {
  for (const bool heading : {true, false}) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      FlexGrid grid;
      grid.setLayoutDirection(direction);
      grid.resize(420, 260);
      grid.setRows(40);
      grid.setCols(8);
      if (!heading) grid.setFixedRows(0);
      for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 8; ++c) grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
      grid.setColWidth(3, 0);
      grid.setColWidth(5, 2000);
      grid.setRowHeight(6, 500);
      grid.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
      grid.view()->setRowHidden(4, true);
      grid.setTopRow(9);
      grid.view()->horizontalScrollBar()->setValue(37);
      QApplication::processEvents();
      const QImage own = drawn(grid);
      grid.view()->setGridStyle(Qt::SolidLine);
      const QImage byView = drawn(grid);
      grid.view()->setGridStyle(Qt::NoPen);
      EXPECT_EQ(own, byView) << "heading " << heading << ", direction " << direction << ": "
                             << FirstDifference(own, byView).toStdString();
    }
  }
}

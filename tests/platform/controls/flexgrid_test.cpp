// The flex grid: format strings, cells at the edges, binding, current cell and events.

#include "platform/controls/flexgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "pixels.h"
#include "platform/controls/celldelegate.h"
#include "platform/controls/pictures.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/vb.h"
#include "support/painting.h"

namespace {

using controls::FlexGrid;
using controls::GridError;

const QString kPatientList = QStringLiteral(
    "  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     |<Discharged Date    "
    "|<Billing Date       ");
const QString kOrderBasket =
    QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' ')) +
    QStringLiteral("|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");
const QString kChargeEntry =
    QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ");

TEST(FormatStringTest, ParsesHeadingsAndAlignments) {
  struct Case {
    QString format;
    QStringList headings;
    QList<int> alignments;  // controls::AlignmentSettings per column
  };
  const int L = controls::flexAlignLeftCenter, C = controls::flexAlignCenterCenter, R = controls::flexAlignRightCenter,
            G = controls::flexAlignGeneral;
  const Case cases[] = {
      {kPatientList,
       {QStringLiteral("  "), QStringLiteral("Hospital #"), QStringLiteral("ADM. Num."),
        QStringLiteral(" Patient Name                    "), QStringLiteral("Admission Date     "),
        QStringLiteral("Discharged Date    "), QStringLiteral("Billing Date       ")},
       {G, L, L, L, L, L, L}},
      {kOrderBasket,
       {QStringLiteral(" "), QStringLiteral("DEPT"), QStringLiteral("CODE"),
        QStringLiteral("DESCRIPTION") + QString(38, QLatin1Char(' ')), QStringLiteral("QTY"), QStringLiteral("AMOUNT"),
        QStringLiteral("SECTION"), QStringLiteral("STAT"), QStringLiteral("REMARKS"), QStringLiteral("LIST"),
        QStringLiteral("STRING"), QStringLiteral("INDEX"), QStringLiteral("SPECIMEN"), QStringLiteral("TRANSPLANT"),
        QStringLiteral("DIALYSIS")},
       {G, L, L, L, G, L, L, G, L, G, G, G, G, G, G}},
      {kChargeEntry,
       {QStringLiteral("# "), QStringLiteral("Dept.Code"), QStringLiteral("Item Code"),
        QStringLiteral(" Item   Description    "), QStringLiteral("Quantity "), QStringLiteral("Unit Price"),
        QStringLiteral("Amount ")},
       {L, L, L, L, L, L, L}},
      {QStringLiteral("^Code|>Amount|"), {QStringLiteral("Code"), QStringLiteral("Amount"), QString()}, {C, R, G}},
      {QStringLiteral("|<ProfileID|<ProfileName"),
       {QString(), QStringLiteral("ProfileID"), QStringLiteral("ProfileName")},
       {G, L, L}},
  };
  for (const Case& c : cases) {
    const controls::ParsedFormat p = controls::ParseFormatString(c.format);
    ASSERT_EQ(p.columns.size(), c.headings.size()) << c.format.toStdString();
    EXPECT_FALSE(p.hasRowSection);
    for (int i = 0; i < p.columns.size(); ++i) {
      EXPECT_EQ(p.columns[i].heading, c.headings[i]) << c.format.toStdString() << " column " << i;
      EXPECT_EQ(p.columns[i].alignment, c.alignments[i]) << c.format.toStdString() << " column " << i;
    }
  }
}

TEST(FormatStringTest, SemicolonStartsTheRowHeadings) {
  const controls::ParsedFormat p = controls::ParseFormatString(QStringLiteral("|Name|>Sales;|Q1|Q2"));
  ASSERT_EQ(p.columns.size(), 3);
  EXPECT_TRUE(p.hasRowSection);
  EXPECT_EQ(p.rowHeadings, (QStringList{QString(), QStringLiteral("Q1"), QStringLiteral("Q2")}));

  FlexGrid grid;
  grid.setFormatString(QStringLiteral("|Name|>Sales;|Q1|Q2"));
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("Q2"));
  EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Sales"));
}

TEST(FlexGridTest, FormatStringSetsHeadingsAlignmentsAndWidthsAndKeepsExtraColumns) {
  // The order basket's layout: 2 rows and 18 columns, then the 15 headings.
  FlexGrid grid;
  grid.setRows(2);
  grid.setCols(18);
  grid.setFormatString(kOrderBasket);
  EXPECT_EQ(grid.Cols(), 18) << "columns past the headings stay";
  EXPECT_EQ(grid.FormatString(), kOrderBasket);
  EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("DEPT"));
  EXPECT_EQ(grid.TextMatrix(0, 14), QStringLiteral("DIALYSIS"));
  EXPECT_EQ(grid.TextMatrix(0, 15), QString());
  EXPECT_EQ(grid.ColAlignment(1), controls::flexAlignLeftCenter);
  EXPECT_EQ(grid.ColAlignment(4), controls::flexAlignGeneral);
  EXPECT_GT(grid.ColWidth(3), grid.ColWidth(1)) << "a column is as wide as its heading";
  EXPECT_GT(grid.ColWidth(1), 0);
  EXPECT_EQ(grid.view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DEPT"));

  // A format string with more columns than the grid has adds them.
  FlexGrid small;
  small.setCols(2);
  small.setFormatString(kChargeEntry);
  EXPECT_EQ(small.Cols(), 7);
}

// A format given again, after other formats, widths and texts, or in
// another heading font, lays the grid out as it does a grid given it afresh.
// A cell keeps the one shared copy of a picture: the same pixels made apart
// (a window opened again draws its pictures anew) come back as the picture
// kept first, which Qt's cache of pictures knows under one name; a picture
// of other pixels, size or scale keeps its own, drawn as given.
TEST(FlexGridTest, EqualPicturesMadeApartAreKeptAsOne) {
  const auto made = [](const QSize& size, const QColor& colour, qreal scale = 1) {
    QPixmap picture(size);
    picture.setDevicePixelRatio(scale);
    picture.fill(colour);
    return picture;
  };
  const struct {
    QPixmap picture;
    int sameAs;  // the row whose kept copy it shares
  } cells[] = {
      {made({12, 12}, Qt::red), 1},     {made({12, 12}, Qt::red), 1},    {made({12, 12}, Qt::blue), 3},
      {made({12, 13}, Qt::red), 4},     {made({12, 12}, Qt::red, 2), 5}, {made({12, 12}, Qt::red), 1},
      {made({300, 300}, Qt::green), 7},  // too large to keep: each its own
      {made({300, 300}, Qt::green), 8},
  };
  FlexGrid grid;
  grid.setCols(2);
  grid.setRows(int(std::size(cells)) + 1);
  for (int r = 1; r <= int(std::size(cells)); ++r) grid.setCellPicture(r, 1, cells[r - 1].picture);
  for (int r = 1; r <= int(std::size(cells)); ++r) {
    const QPixmap kept = grid.cellPicture(r, 1);
    for (int other = 1; other <= int(std::size(cells)); ++other)
      EXPECT_EQ(kept.cacheKey() == grid.cellPicture(other, 1).cacheKey(),
                cells[r - 1].sameAs == cells[other - 1].sameAs)
          << "rows " << r << " and " << other;
    EXPECT_EQ(kept.toImage(), cells[r - 1].picture.toImage()) << "row " << r;
    EXPECT_EQ(kept.devicePixelRatio(), cells[r - 1].picture.devicePixelRatio()) << "row " << r;
  }
  // A picture given before and painted over since is drawn as it is now, as
  // is the first's own copy given again (both known by name before).
  for (const int r : {1, 2}) {
    QPixmap painted = cells[r - 1].picture;
    painted.fill(Qt::yellow);
    grid.setCellPicture(r, 1, painted);
    EXPECT_EQ(grid.cellPicture(r, 1).toImage(), painted.toImage()) << "row " << r;
  }
}

// What a shared picture draws is the picture given, to the pixel and the
// scale, whether it was found by its name, by its pixels or not kept at all:
// random pictures of every size up to past the largest kept, many of them
// equal, each given, given again, and painted over and given again, past
// the count of names the shared pictures keep.
TEST(FlexGridTest, ASharedPictureDrawsWhatWasGivenWhateverFoundIt) {
  QRandomGenerator random(20261216);
  const QColor colours[] = {Qt::red, Qt::blue, QColor(0, 0, 0, 0), QColor(10, 20, 30, 128)};
  const int sides[] = {1, 2, 15, 16, 64, 200, 256, 257, 300};
  for (int n = 0; n < 1000; ++n) {
    const int side = sides[random.bounded(int(std::size(sides)))];
    QPixmap picture(side, random.bounded(2) ? side : side / 2 + 1);
    picture.setDevicePixelRatio(random.bounded(2) ? 1 : 2);
    picture.fill(colours[random.bounded(4)]);
    for (int turn = 0; turn < 3; ++turn) {
      if (turn == 2) picture.fill(colours[random.bounded(4)]);
      const QPixmap shared = controls::SharedPicture(picture);
      ASSERT_EQ(shared.toImage(), picture.toImage()) << "picture " << n << ", turn " << turn;
      ASSERT_EQ(shared.devicePixelRatio(), picture.devicePixelRatio()) << "picture " << n << ", turn " << turn;
    }
  }
}

TEST(FlexGridTest, AFormatGivenAgainLaysOutAsGivenAfresh) {
  // What the format lays out: its columns' widths and headings, and its rows' headings (a column the
  // format leaves unaligned keeps the alignment it had, as a grid given other formats before does).
  const auto layout = [](const FlexGrid& g, const QString& format) {
    const controls::ParsedFormat parsed = controls::ParseFormatString(format);
    std::vector<std::pair<int, QString>> laidOut;
    for (int c = 0; c < parsed.columns.size(); ++c) laidOut.emplace_back(g.ColWidth(c), g.TextMatrix(0, c));
    for (int r = 0; r < parsed.rowHeadings.size(); ++r) laidOut.emplace_back(-1, g.TextMatrix(r, 0));
    return laidOut;
  };
  const QString rows = QStringLiteral("|<Item|>Amount;|First row|Second, longer row");
  QFont bigger = FlexGrid().font();
  bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
  FlexGrid grid;
  for (const QString& format : {kChargeEntry, kOrderBasket, kChargeEntry, rows, rows}) {
    for (const bool big : {false, true}) {
      grid.setFont(big ? bigger : QFont());
      grid.setColWidth(1, 5);
      grid.setFormatString(format);
      FlexGrid fresh;
      if (big) fresh.setFont(bigger);
      fresh.setCols(grid.Cols());
      fresh.setRows(grid.Rows());
      fresh.setFormatString(format);
      EXPECT_EQ(layout(grid, format), layout(fresh, format)) << format.toStdString() << " big " << big;
    }
  }
}

TEST(FlexGridTest, TextMatrixAtTheEdges) {
  FlexGrid grid;
  grid.setRows(4);
  grid.setCols(3);
  grid.setTextMatrix(3, 2, QStringLiteral("last"));
  EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("last"));
  EXPECT_EQ(grid.TextMatrix(0, 0), QString());
  const std::pair<int, int> outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {100, 100}};
  for (const auto& [r, c] : outside) {
    EXPECT_THROW(grid.TextMatrix(r, c), GridError) << r << "," << c;
    EXPECT_THROW(grid.setTextMatrix(r, c, QStringLiteral("x")), GridError) << r << "," << c;
  }
  // A grid of its heading row only has no row 1.
  grid.setRows(1);
  EXPECT_THROW(grid.TextMatrix(1, 1), GridError);
  EXPECT_EQ(grid.TextMatrix(0, 1), QString());
}

TEST(FlexGridTest, SettingRowsTruncatesOrExtendsKeepingTheCells) {
  FlexGrid grid;
  grid.setCols(3);
  grid.setRows(5);
  grid.setTextMatrix(2, 1, QStringLiteral("kept"));
  grid.setTextMatrix(4, 1, QStringLiteral("cut"));
  grid.setRows(3);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("kept"));
  grid.setRows(5);
  EXPECT_EQ(grid.TextMatrix(4, 1), QString()) << "rows that come back are empty";
  EXPECT_EQ(grid.view()->model()->rowCount(), 4) << "the view shows every row after the heading";
}

TEST(FlexGridTest, AddItemSplitsAtTabsAndInsertsWhereAsked) {
  FlexGrid grid;
  grid.setCols(3);
  grid.setRows(1);  // heading only
  grid.AddItem(QStringLiteral("1\tLB\tCBC"));
  grid.AddItem(QStringLiteral("3\tXR"));
  grid.AddItem(QStringLiteral("2\tUS\tABDOMEN\textra ignored"), 2);
  ASSERT_EQ(grid.Rows(), 4);
  const QStringList firstColumn{grid.TextMatrix(1, 0), grid.TextMatrix(2, 0), grid.TextMatrix(3, 0)};
  EXPECT_EQ(firstColumn, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("ABDOMEN"));
  EXPECT_EQ(grid.TextMatrix(3, 2), QString()) << "missing parts leave cells empty";
  grid.AddItem(QStringLiteral("4"), grid.Rows());  // at the end, by index
  EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("4"));
  EXPECT_THROW(grid.AddItem(QStringLiteral("x"), grid.Rows() + 1), GridError) << "past the end";
  EXPECT_THROW(grid.AddItem(QStringLiteral("x"), 0), GridError) << "into the heading row";
  EXPECT_EQ(grid.Rows(), 5);
}

TEST(FlexGridTest, RemoveItemDeletesRowsButEmptiesTheLastDataRow) {
  FlexGrid grid;
  grid.setCols(2);
  grid.setRows(1);
  for (const char* t : {"a", "b", "c"}) grid.AddItem(QStringLiteral("\t") + QString::fromLatin1(t));
  grid.RemoveItem(2);
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("a"));
  EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("c"));
  EXPECT_THROW(grid.RemoveItem(3), GridError) << "past the end";
  EXPECT_THROW(grid.RemoveItem(0), GridError) << "the heading row";
  grid.RemoveItem(2);
  grid.setCellBackColor(1, 1, forms::VbColor(0xFF));
  // The only data row stays and is emptied.
  grid.RemoveItem(1);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 1), QString());
  EXPECT_EQ(grid.cellBackColor(1, 1), grid.palette().color(QPalette::Base));
}

ado::ResultSet patients(int count) {
  ado::ResultSet rs;
  rs.names = {QStringLiteral("HospNum"),       QStringLiteral("IDNum"),         QStringLiteral("PatientName"),
              QStringLiteral("AdmissionDate"), QStringLiteral("DischargeDate"), QStringLiteral("BillingDate"),
              QStringLiteral("CashBasis"),     QStringLiteral("CashText")};
  rs.types = QVector<ado::DataTypeEnum>(rs.names.size(), ado::adVarChar);
  rs.rowCount = count;
  rs.cells.reserve(count * rs.names.size());
  for (int i = 0; i < count; ++i) {
    rs.cells << QString::number(100000 + i) << QStringLiteral("%1A").arg(i) << QStringLiteral("PATIENT %1, JUAN").arg(i)
             << QVariant(QDateTime(QDate(2024, 1, 1 + i % 28), QTime(8, 30, 0))) << QVariant() << QVariant()
             << QVariant(i % 2) << QStringLiteral("CASH BASIS |");
  }
  return rs;
}

TEST(FlexGridTest, BindingMakesOneColumnPerFieldAfterTheFixedColumn) {
  for (int count : {0, 1, 5000}) {
    FlexGrid grid;
    grid.setCols(9);
    grid.setColWidth(7, 1);  // hidden before binding, as the patient list does
    const ado::ResultSet rs = patients(count);
    grid.setDataSource(rs);
    EXPECT_EQ(grid.Rows(), count + 1) << count;
    EXPECT_EQ(grid.Cols(), 9) << count;
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("HospNum"));
    EXPECT_EQ(grid.TextMatrix(0, 8), QStringLiteral("CashText"));
    EXPECT_EQ(grid.TextMatrix(0, 0), QString());
    EXPECT_EQ(grid.ColWidth(7), 1) << "widths set before binding stay";
    EXPECT_TRUE(grid.view()->isColumnHidden(7));
    EXPECT_EQ(grid.view()->model()->rowCount(), count);
    if (count == 0) {
      EXPECT_THROW(grid.TextMatrix(1, 1), GridError);
      continue;
    }
    const int last = count;  // grid row of the last record
    forms::VbTextBuffer buf;
    for (int c = 0; c < 9; ++c) {
      const QString viewed = grid.TextView(last, c, buf).toString();  // before the cell keeps a string
      EXPECT_EQ(viewed, grid.TextMatrix(last, c)) << "column " << c;
      EXPECT_EQ(grid.TextView(last, c, buf).toString(), viewed) << "column " << c << ", its string kept";
    }
    EXPECT_EQ(grid.TextMatrix(last, 1), QString::number(100000 + count - 1));
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("1/1/2024 8:30:00 AM"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QString()) << "Null shows empty";
    EXPECT_EQ(grid.TextMatrix(last, 7), QString::number((count - 1) % 2));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
  }
}

// A bound grid reads its texts from the record set only when they are
// asked for; rows added, removed, cut or emptied afterwards, and the record set
// changed, must leave every cell as it would be had all been read at once.
TEST(FlexGridTest, BoundTextsStayTheRecordSetsThroughLaterChanges) {
  ado::ResultSet rs = patients(6);
  FlexGrid grid;
  grid.setCols(9);
  grid.setDataSource(rs);
  rs.at(0, 0) = QStringLiteral("changed after binding");
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100000")) << "the grid keeps the values it was given";

  grid.AddItem(QStringLiteral("\tNEW"), 2);
  grid.RemoveItem(5);
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100000"));
  EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("NEW"));
  EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("100001"));
  EXPECT_EQ(grid.TextMatrix(5, 1), QStringLiteral("100004")) << "the removed row's record is gone";
  EXPECT_EQ(grid.TextMatrix(6, 4), QStringLiteral("1/6/2024 8:30:00 AM"));

  grid.setDataSource(patients(4));
  grid.setTextMatrix(2, 3, QStringLiteral("typed"));
  grid.setRows(3);
  grid.setRows(5);
  EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("typed"));
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("1A"));
  EXPECT_EQ(grid.TextMatrix(4, 1), QString()) << "a row added back is empty";
  grid.Clear();
  EXPECT_EQ(grid.TextMatrix(1, 1), QString());
  EXPECT_EQ(grid.view()->model()->data(grid.view()->model()->index(1, 2)).toString(), QString());
}

TEST(FlexGridTest, BindingAClosedRecordsetIsAnError) {
  FlexGrid grid;
  ado::Recordset closed;
  EXPECT_THROW(grid.setDataSource(closed), std::invalid_argument);
  ado::Recordset open(std::make_shared<ado::ResultSet>(patients(3)));
  grid.setDataSource(open);
  EXPECT_EQ(grid.Rows(), 4);
}

TEST(FlexGridTest, MovingTheCurrentCellRaisesLeaveEnterAndRowColChange) {
  FlexGrid grid;
  grid.setRows(5);
  grid.setCols(4);
  QStringList events;
  QObject::connect(&grid, &FlexGrid::LeaveCell,
                   [&] { events << QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()); });
  QObject::connect(&grid, &FlexGrid::EnterCell,
                   [&] { events << QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()); });
  QObject::connect(&grid, &FlexGrid::RowColChange, [&] { events << QStringLiteral("change"); });
  grid.setRow(3);
  EXPECT_EQ(events, (QStringList{QStringLiteral("leave 1,1"), QStringLiteral("enter 3,1"), QStringLiteral("change")}));
  events.clear();
  grid.setRow(3);
  EXPECT_TRUE(events.isEmpty()) << "the same row again moves nothing";
  grid.setCol(2);
  EXPECT_EQ(events.value(1), QStringLiteral("enter 3,2"));
  EXPECT_THROW(grid.setRow(5), GridError);
  EXPECT_EQ(grid.Row(), 3);
}

TEST(FlexGridTest, SettingRowCollapsesTheSelection) {
  FlexGrid grid;
  grid.setRows(6);
  grid.setCols(4);
  grid.setRow(2);
  grid.setRowSel(4);
  grid.setColSel(3);
  EXPECT_EQ(grid.RowSel(), 4);
  EXPECT_EQ(grid.view()->model()->data(grid.view()->model()->index(2, 2), Qt::BackgroundRole).value<QBrush>().color(),
            grid.SelectionDrawn())
      << "cells of the selection show the selection colour";
  grid.setRow(5);
  EXPECT_EQ(grid.RowSel(), 5);
  EXPECT_EQ(grid.ColSel(), grid.Col());
}

TEST(FlexGridTest, NursesClickMovesTheCurrentCellAndRaisesClick) {
  FlexGrid grid;
  grid.resize(400, 300);
  grid.setRows(5);
  grid.setCols(4);
  grid.show();
  int clicks = 0, doubles = 0, entered = 0;
  QObject::connect(&grid, &FlexGrid::Click, [&] { ++clicks; });
  QObject::connect(&grid, &FlexGrid::DblClick, [&] { ++doubles; });
  QObject::connect(&grid, &FlexGrid::EnterCell, [&] { ++entered; });
  QTableView* view = grid.view();
  const QPoint cell = view->visualRect(view->model()->index(2, 2)).center();  // grid row 3, column 2
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.MouseRow(), 3);
  EXPECT_EQ(grid.MouseCol(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(entered, 1);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(doubles, 1);

  // A right click tells where it was without moving the current cell.
  int button = 0;
  QObject::connect(&grid, &FlexGrid::MouseUp, [&](int Button, int, int, int) { button = Button; });
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(view->model()->index(0, 1)).center());
  EXPECT_EQ(button, controls::vbRightButton);
  EXPECT_EQ(grid.MouseRow(), 1);
  EXPECT_EQ(grid.Row(), 3);
}

// A click or double-click on no cell (below the last line, past the last
// column) falls on no line: the current cell stays and neither Click nor
// DblClick is raised, though the window hears the button go down and up.
TEST(FlexGridTest, AClickOnNoCellMovesNothingAndRaisesNoClick) {
  FlexGrid grid;
  grid.resize(400, 300);
  grid.setRows(5);
  grid.setCols(4);
  grid.show();
  grid.setCurrentCell(2, 2);
  int clicks = 0, doubles = 0, downs = 0, ups = 0;
  QObject::connect(&grid, &FlexGrid::Click, [&] { ++clicks; });
  QObject::connect(&grid, &FlexGrid::DblClick, [&] { ++doubles; });
  QObject::connect(&grid, &FlexGrid::MouseDown, [&](int, int, int, int) { ++downs; });
  QObject::connect(&grid, &FlexGrid::MouseUp, [&](int, int, int, int) { ++ups; });
  QTableView* view = grid.view();
  QWidget* viewport = view->viewport();
  const QRect lastCell = view->visualRect(view->model()->index(3, 3));
  ASSERT_LT(lastCell.bottom(), viewport->height() - 4);
  ASSERT_LT(lastCell.right(), viewport->width() - 4);
  const std::pair<const char*, QPoint> noCell[] = {
      {"below the last line", QPoint(lastCell.center().x(), viewport->height() - 2)},
      {"past the last column", QPoint(viewport->width() - 2, lastCell.center().y())},
  };
  for (const auto& [where, at] : noCell) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 0) << where;
    EXPECT_EQ(doubles, 0) << where;
    EXPECT_EQ(grid.Row(), 2) << where;
    EXPECT_EQ(grid.Col(), 2) << where;
  }
  EXPECT_EQ(downs, 2) << "one for each click";
  EXPECT_EQ(ups, 2);
  // On a cell, as ever.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, lastCell.center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grid.Row(), 4);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, lastCell.center());
  EXPECT_EQ(doubles, 1);
}

TEST(FlexGridTest, ArrowKeysMoveTheCurrentCellAndKeysReachTheWindow) {
  FlexGrid grid;
  grid.setRows(5);
  grid.setCols(4);
  grid.show();
  QList<int> downs, presses;
  QObject::connect(&grid, &FlexGrid::KeyDown, [&](int& KeyCode, int) { downs << KeyCode; });
  QObject::connect(&grid, &FlexGrid::KeyPress, [&](int& KeyAscii) {
    presses << KeyAscii;
    if (KeyAscii == 13) KeyAscii = 0;
  });
  QTest::keyClick(grid.view(), Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 2);
  QTest::keyClick(grid.view(), Qt::Key_Left);  // into the fixed column: stays
  EXPECT_EQ(grid.Col(), 1);
  QTest::keyClick(grid.view(), Qt::Key_Return);
  EXPECT_EQ(downs, (QList<int>{forms::vbKeyDown, forms::vbKeyLeft, forms::vbKeyReturn}));
  EXPECT_EQ(presses, QList<int>{13});

  // A window that hooks the grid as a control hears the same keys, first.
  int heard = 0;
  QObject::connect(forms::KeyEvents::of(&grid), &forms::KeyEvents::KeyDown, [&](int& KeyCode, int) {
    ++heard;
    KeyCode = 0;
  });
  QTest::keyClick(grid.view(), Qt::Key_Down);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(grid.Row(), 2) << "the key was kept from the grid";
}

TEST(FlexGridTest, ColoursOfCellsAndRows) {
  FlexGrid grid;
  grid.setRows(3);
  grid.setCols(4);
  const QColor lightBlue = forms::VbColor(0xFEE2C5);
  const QColor red = forms::VbColor(0xFF);
  grid.setRowBackColor(2, lightBlue);
  grid.setRowForeColor(2, red);
  EXPECT_EQ(grid.cellBackColor(2, 0), grid.palette().color(QPalette::Button)) << "fixed column untouched";
  for (int c = 1; c < 4; ++c) {
    EXPECT_EQ(grid.cellBackColor(2, c), lightBlue);
    EXPECT_EQ(grid.cellForeColor(2, c), red);
  }
  grid.setRow(1);
  grid.setCol(3);
  grid.setCellForeColor(forms::VbColor(0xFF0000));
  EXPECT_EQ(grid.cellForeColor(1, 3), QColor(0, 0, 255));
  EXPECT_EQ(grid.CellForeColor(), QColor(0, 0, 255));
  EXPECT_EQ(grid.cellForeColor(1, 2), grid.palette().color(QPalette::Text));
  auto* model = grid.view()->model();
  EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), lightBlue);
}

TEST(FlexGridTest, ZeroOrOneTwipWidthHidesAColumn) {
  FlexGrid grid;
  grid.setCols(4);
  grid.setColWidth(0, 1);
  grid.setColWidth(2, 0);
  grid.setColWidth(3, 1500);
  EXPECT_TRUE(grid.view()->isColumnHidden(0));
  EXPECT_TRUE(grid.view()->isColumnHidden(2));
  EXPECT_FALSE(grid.view()->isColumnHidden(3));
  EXPECT_EQ(grid.view()->columnWidth(3), 100);
  EXPECT_EQ(grid.ColWidth(0), 1);
  grid.setColWidth(2, -1);
  EXPECT_FALSE(grid.view()->isColumnHidden(2));
  EXPECT_EQ(grid.ColWidth(2), 960);
}

TEST(FlexGridTest, ChangesWhileRedrawIsOffShowAllAtOnce) {
  FlexGrid grid;
  grid.setCols(3);
  grid.setColWidth(2, 0);
  grid.show();
  grid.setRedraw(false);
  grid.setRows(1);
  for (int i = 0; i < 50; ++i) grid.AddItem(QStringLiteral("\t%1").arg(i));
  grid.RemoveItem(10);
  grid.setRowBackColor(3, Qt::red);
  EXPECT_EQ(grid.TextMatrix(10, 1), QStringLiteral("10")) << "the grid itself is current while not painted";
  grid.setRedraw(true);
  auto* model = grid.view()->model();
  EXPECT_EQ(model->rowCount(), 49);
  EXPECT_EQ(model->data(model->index(9, 1)).toString(), QStringLiteral("10"));
  EXPECT_TRUE(grid.view()->isColumnHidden(2)) << "widths survive the redraw";
}

// Counts the paint events of the widgets it watches.
class Paints : public QObject {
 public:
  explicit Paints(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
      counts_[w] = 0;
      w->installEventFilter(this);
    }
  }
  int operator[](QWidget* w) const { return counts_.at(w); }
  void reset() {
    for (auto& [w, n] : counts_) n = 0;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++counts_[static_cast<QWidget*>(o)];
    return false;
  }

 private:
  std::map<QWidget*, int> counts_;
};

// What the window shows (its backing store) against the window drawn afresh:
// where they first differ, empty when nothing shown is stale.
QString staleOnScreen(QWidget& window) {
  const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  return controlstest::FirstDifference(shown, fresh);
}

// A list refreshed with redrawing off paints its cells again; its scroll
// bars, heading and frame only when they end otherwise than they were, and
// what is on screen is always the list as it now stands.
TEST(FlexGridTest, ARefreshPaintsAgainOnlyWhatEndsOtherwise) {
  FlexGrid grid;
  grid.resize(320, 200);
  grid.setCols(4);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  int round = 0;
  const auto refresh = [&](int rows, const std::function<void()>& alsoWhileOff = {}) {
    ++round;
    grid.setRedraw(false);
    grid.setRows(2);
    grid.Clear();
    grid.setRows(rows + 1);
    for (int c = 0; c < 4; ++c) grid.setTextMatrix(0, c, QStringLiteral("Col %1").arg(c));
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c < 4; ++c) grid.setTextMatrix(r, c, QStringLiteral("r%1c%2 #%3").arg(r).arg(c).arg(round));
    grid.setRowBackColor(1 + round % rows, forms::VbColor(0xC0FFC0));
    if (alsoWhileOff) alsoWhileOff();
    grid.setRedraw(true);
    // Laid out, then painted, then what the layout showed painted too.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  refresh(40);
  QTableView& view = *grid.view();
  QWidget* bar = view.verticalScrollBar();
  QWidget* heading = view.horizontalHeader()->viewport();
  Paints paints{&grid, &view, view.viewport(), bar, heading};

  refresh(40);
  EXPECT_EQ(paints[view.viewport()], 1) << "new texts, new colours";
  EXPECT_EQ(paints[bar] + paints[heading] + paints[&view] + paints[&grid], 0) << "all else as it was";
  EXPECT_EQ(staleOnScreen(grid), QString());

  struct Change {
    const char* what;
    int rows;
    std::function<void()> whileOff;
    QWidget* repainted;
  };
  const Change changes[] = {
      {"fewer rows", 30, {}, bar},
      {"scrolled", 40, [&] { grid.setRow(30); }, bar},
      {"a heading", 40, [&] { grid.setTextMatrix(0, 2, QStringLiteral("Other")); }, heading},
      {"a width", 40, [&] { grid.setColWidth(2, 1500); }, heading},
      {"a bold heading", 40, [&] { grid.setCellFontBold(0, 1, true); }, heading},
      {"resized", 40, [&] { grid.resize(300, 210); }, bar},
  };
  for (const Change& change : changes) {
    refresh(40);
    paints.reset();
    refresh(change.rows, change.whileOff);
    EXPECT_GE(paints[change.repainted], 1) << change.what;
    EXPECT_EQ(staleOnScreen(grid), QString()) << change.what;
    refresh(40);
    EXPECT_EQ(staleOnScreen(grid), QString()) << change.what << ", and back";
  }
}

TEST(FlexGridTest, ClearEmptiesCellsAndKeepsTheShape) {
  FlexGrid grid;
  grid.setRows(3);
  grid.setCols(3);
  grid.setFormatString(QStringLiteral("|<A|>B"));
  grid.setTextMatrix(2, 2, QStringLiteral("x"));
  grid.setCellBackColor(2, 2, Qt::red);
  grid.setColWidth(1, 0);
  grid.Clear();
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(2, 2), QString());
  EXPECT_EQ(grid.TextMatrix(0, 1), QString());
  EXPECT_EQ(grid.cellBackColor(2, 2), grid.palette().color(QPalette::Base));
  EXPECT_EQ(grid.ColWidth(1), 0);
  EXPECT_EQ(grid.ColAlignment(2), controls::flexAlignRightCenter);
}

TEST(FlexGridTest, WithoutFixedRowsThereIsNoHeading) {
  FlexGrid grid;
  grid.setRows(3);
  grid.setFixedRows(0);
  grid.setTextMatrix(0, 1, QStringLiteral("first"));
  EXPECT_FALSE(grid.view()->horizontalHeader()->isVisibleTo(&grid));
  EXPECT_EQ(grid.view()->model()->rowCount(), 3);
  EXPECT_EQ(grid.view()->model()->data(grid.view()->model()->index(0, 1)).toString(), QStringLiteral("first"));
}

// A cell's text is measured as the view sizes the cell: plain, bold, with a
// picture, with blanks at the ends, a tab or a line break, in letters of other
// scripts, and measured again. A column is as wide as its widest text.
TEST(FlexGridTest, TextWidthIsWhatTheViewSizesTheCellTo) {
  const QString texts[] = {QStringLiteral("SANTOS, ANA MARIA"),
                           QStringLiteral("03/10/2026 12:00:00 PM"),
                           QStringLiteral("  RR-01  "),
                           QStringLiteral("AVE. WAY Tf"),
                           QStringLiteral("PEÑA, JOSÉ"),
                           QStringLiteral("DIAG\tNOTE"),
                           QStringLiteral("FIRST\nSECOND LINE"),
                           QStringLiteral("\u0645\u0631\u062d\u0628\u0627 ok"),
                           QStringLiteral("i")};
  const int count = int(std::size(texts));
  FlexGrid grid;
  grid.setCols(3);
  grid.setRows(count + 1);
  for (int r = 1; r <= count; ++r) {
    grid.setTextMatrix(r, 1, texts[r - 1]);
    grid.setTextMatrix(r, 2, texts[r - 1]);
    grid.setCellFontBold(r, 2, true);
  }
  QPixmap picture(12, 12);
  picture.fill(Qt::red);
  grid.setCellPicture(3, 1, picture);
  const QTableView& view = *grid.view();
  for (int round = 0; round < 2; ++round) {
    for (int r = 1; r <= count; ++r) {
      for (int c = 1; c <= 2; ++c) {
        const int byView = view.sizeHintForIndex(view.model()->index(r - 1, c)).width() + 1;
        EXPECT_EQ(grid.TextWidth(r, c), byView) << "row " << r << " column " << c << " round " << round;
      }
    }
  }
  // The longest text again, bold, in the column of it plain: the bold one counts.
  grid.setTextMatrix(2, 1, texts[0]);
  grid.setCellFontBold(2, 1, true);
  ASSERT_GT(grid.TextWidth(2, 1), grid.TextWidth(1, 1));
  for (int c = 1; c <= 2; ++c) {
    int widest = 0;
    for (int r = 0; r <= count; ++r) widest = std::max(widest, grid.TextWidth(r, c));
    EXPECT_EQ(grid.ColumnTextWidth(c), widest) << c;
  }
  EXPECT_EQ(grid.TextWidth(1, 0), 0);
}

// A heading is as wide as the header sizes it, whatever changed since it was
// last measured: its text, its font (the header's, or the cell's own bold
// one), the sort indicator over it, the style, the header's bounds.
TEST(FlexGridTest, HeadingWidthFollowsWhatTheHeaderSizesItBy) {
  struct WideMargins : QProxyStyle {
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
      const int size = QProxyStyle::pixelMetric(metric, option, widget);
      return metric == PM_HeaderMargin ? size + 10 : size;
    }
  };
  FlexGrid grid;
  grid.setFormatString(QStringLiteral("  |<Hospital #|<Patient Name"));
  QHeaderView& header = *grid.view()->horizontalHeader();
  int before = 0;
  const auto measured = [&](const char* after, bool wider) {
    for (int c = 1; c < grid.Cols(); ++c)
      EXPECT_EQ(grid.TextWidth(0, c), header.sectionSizeHint(c)) << after << ", column " << c;
    if (wider) EXPECT_GT(grid.TextWidth(0, 1), before) << after;
    before = grid.TextWidth(0, 1);
  };
  measured("at first", false);
  measured("again", false);
  QFont larger = header.font();
  larger.setPointSize(larger.pointSize() + 6);
  header.setFont(larger);
  measured("in a larger font", true);
  grid.setTextMatrix(0, 1, QStringLiteral("Hospital Number"));
  measured("a longer heading", true);
  // A bold heading is in the grid's font.
  QFont largest = larger;
  largest.setPointSize(larger.pointSize() + 6);
  grid.setFont(largest);
  grid.setCellFontBold(0, 1, true);
  measured("bold in the grid's font", true);
  header.setSortIndicatorShown(true);
  header.setSortIndicator(1, Qt::AscendingOrder);
  measured("sorted by it", false);
  WideMargins style;
  header.setStyle(&style);
  measured("in a style of wider margins", true);
  header.setMaximumSectionSize(before - 5);
  measured("bounded", false);
  EXPECT_EQ(grid.TextWidth(0, 1), before);
  header.setStyle(nullptr);
}

// A bound record set's column is as wide as its widest text: its values are
// measured as the texts they show (dates, texts in other scripts, with a tab
// or a line break, blanks, Null), before any of them is shown.
TEST(FlexGridTest, ABoundColumnIsAsWideAsItsWidestText) {
  const QVariant texts[] = {QStringLiteral("SANTOS, ANA"),
                            QStringLiteral("   "),
                            QVariant(),
                            QStringLiteral("PE\u00d1A, JOS\u00c9"),
                            QStringLiteral("\u0645\u0631\u062d\u0628\u0627 ok ok ok"),
                            QStringLiteral("DIAG\tNOTE"),
                            QStringLiteral("FIRST\nSECOND LINE"),
                            QStringLiteral("WWWWWWW"),
                            QStringLiteral("ZERO DATE"),
                            QStringLiteral("NO DATE")};
  const QVariant dates[] = {QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                            QDateTime(QDate(2026, 12, 28), QTime(12, 0)),
                            QVariant(),
                            QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)),
                            QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3)),
                            QVariant(1234567),
                            QDateTime(QDate(2025, 11, 11), QTime(11, 11, 11)),
                            QDateTime(QDate(2026, 2, 2), QTime(8, 0)),
                            QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                            QDateTime()};
  static_assert(std::size(texts) == std::size(dates));
  ado::ResultSet rs;
  rs.names = {QStringLiteral("Name"), QStringLiteral("When")};
  rs.types = {ado::adVarChar, ado::adDBTimeStamp};
  rs.rowCount = int(std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i) rs.cells << texts[i] << dates[i];
  for (int bold : {0, 1}) {
    FlexGrid grid;
    grid.setCols(3);
    grid.setDataSource(rs);
    if (bold) grid.setCellFontBold(3, 1, true);
    // Blank as the text read: asked before any text is formed, then after.
    for (int r = 1; r < grid.Rows(); ++r)
      for (int c = 1; c < grid.Cols(); ++c)
        EXPECT_EQ(grid.TextIsBlank(r, c), forms::VbText(rs.at(r - 1, c - 1)).trimmed().isEmpty()) << r << "," << c;
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_EQ(grid.TextIsBlank(r, c), grid.TextMatrix(r, c).trimmed().isEmpty()) << r << "," << c;
    const int columns[] = {grid.ColumnTextWidth(1), grid.ColumnTextWidth(2)};
    for (int c = 1; c <= 2; ++c) {
      int widest = 0;
      for (int r = 0; r < grid.Rows(); ++r) {
        widest = std::max(widest, grid.TextWidth(r, c));
        if (r > 0) EXPECT_EQ(grid.TextMatrix(r, c), forms::VbText(rs.at(r - 1, c - 1))) << r << "," << c;
      }
      EXPECT_EQ(columns[c - 1], widest) << "column " << c << " bold " << bold;
      EXPECT_GE(grid.ColumnTextWidthAtMost(c), widest) << "column " << c << " bold " << bold;
    }
  }
}

// A long list's columns are bounded together, record by record: what each
// column could need is what its cells give read one by one (rows holding
// cells of their own, a row drawn by a delegate of its own, bold cells and
// pictures, texts in other scripts, with a tab or a line break, blanks, Null,
// numbers, dates of any year), and never less than its texts need.
TEST(FlexGridTest, ColumnsBoundTogetherAsCellByCell) {
  ado::ResultSet rs;
  rs.names = {QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("When"), QStringLiteral("Flag")};
  rs.types = {ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adInteger};
  const QVariant names[] = {QStringLiteral("SANTOS, ANA"),
                            QStringLiteral("   "),
                            QVariant(),
                            QStringLiteral("PE\u00d1A, JOS\u00c9"),
                            QStringLiteral("\u0645\u0631\u062d\u0628\u0627 ok"),
                            QStringLiteral("DIAG\tNOTE"),
                            QStringLiteral("FIRST\nSECOND"),
                            QStringLiteral(" WWWWWWWW")};
  const QVariant dates[] = {QDateTime(QDate(2026, 12, 28), QTime(12, 59, 59)), QVariant(),
                            QDateTime(QDate(12345, 1, 1), QTime(1, 0)), QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3)),
                            QVariant(QStringLiteral("soon"))};
  constexpr int kRecords = 40;
  for (int i = 0; i < kRecords; ++i)
    rs.cells << QString::number(900000 + i * 7919) << names[i % std::size(names)] << dates[i % std::size(dates)]
             << (i % 3 ? QVariant(i * 1001) : QVariant());
  rs.rowCount = kRecords;
  const std::vector<int> cols = {0, 1, 2, 3, 4};
  QPixmap picture(30, 10);
  picture.fill(Qt::red);
  controls::CellDelegate rowDelegate;
  std::vector<int> most[2];
  for (int owned : {0, 1}) {
    FlexGrid grid;
    grid.setDataSource(rs);
    grid.setRowBackColor(4, Qt::blue);  // coloured whole: still the record's
    grid.setCellFontBold(6, 2, true);
    grid.setCellPicture(9, 1, picture);
    grid.setTextMatrix(11, 3, QStringLiteral("12/31/2026 12:59:59 PM"));
    grid.view()->setItemDelegateForRow(12, &rowDelegate);
    // The same cells, each row holding its own.
    if (owned)
      for (int r = 1; r < grid.Rows(); ++r) grid.setCellBackColor(r, 0, Qt::yellow);
    most[owned] = grid.ColumnTextWidthsAtMost(cols);
    for (int c : cols) {
      EXPECT_EQ(grid.ColumnTextWidthAtMost(c), most[owned][size_t(c)]) << "column " << c << " owned " << owned;
      EXPECT_GE(most[owned][size_t(c)], grid.ColumnTextWidth(c)) << "column " << c << " owned " << owned;
    }
    // Floors below, among and above the texts' widths: each column's the greater of its floor and its most.
    for (const int floor : {0, 30, 60, 90, 120, 200, 1000}) {
      std::vector<int> floors;
      for (int c : cols) floors.push_back(floor + 7 * c);
      const std::vector<int> floored = grid.ColumnTextWidthsAtMost(cols, floors);
      for (int c : cols)
        EXPECT_EQ(floored[size_t(c)], std::max(floors[size_t(c)], most[owned][size_t(c)]))
            << "column " << c << " owned " << owned << " floor " << floors[size_t(c)];
    }
    grid.view()->setItemDelegateForRow(12, nullptr);
  }
  EXPECT_EQ(most[0], most[1]);
}

// Dates of every shape (one or two digits of month, day and hour, morning
// and afternoon, no time, no date, a year past four digits): the most a
// column could need is never less than it needs.
TEST(FlexGridTest, ABoundColumnNeedsNoMoreThanItsMost) {
  const QVariant dates[] = {
      QDateTime(QDate(2026, 1, 1), QTime(0, 0)),          QDateTime(QDate(2026, 12, 28), QTime(12, 59, 59)),
      QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)),  QDateTime(QDate(1999, 10, 10), QTime(22, 22, 22)),
      QDateTime(QDate(12345, 11, 11), QTime(11, 11, 11)), QVariant()};
  for (int last : {4, 5}) {
    ado::ResultSet rs;
    rs.names = {QStringLiteral("When")};
    rs.types = {ado::adDBTimeStamp};
    for (int i = 0; i <= last; ++i) rs.cells << dates[i];
    rs.rowCount = int(rs.cells.size());
    FlexGrid grid;
    grid.setDataSource(rs);
    const int atMost = grid.ColumnTextWidthAtMost(1);
    EXPECT_GE(atMost, grid.ColumnTextWidth(1)) << last;
    EXPECT_LE(atMost, grid.ColumnTextWidth(1) + 40) << "close enough to settle most columns";
  }
}

// A bound list's rows hold nothing of their own until given it: whatever is
// set on them, cell by cell or row by row, reads and shows as on the same
// rows filled text by text.
TEST(FlexGridTest, BoundRowsKeepWhatIsSetOnThemAsFilledRowsDo) {
  ado::ResultSet rs;
  rs.names = {QStringLiteral("Name"), QStringLiteral("When"), QStringLiteral("Flag")};
  rs.types = {ado::adVarChar, ado::adDBTimeStamp, ado::adInteger};
  for (int i = 0; i < 6; ++i)
    rs.cells << QStringLiteral("PATIENT %1").arg(i) << QDateTime(QDate(2026, 3, i + 1), QTime(8, i)) << i % 2;
  rs.rowCount = 6;
  const QColor red(Qt::red), blue(Qt::blue), green(Qt::green);
  FlexGrid bound, filled;
  // Both colours of a row at once on the bound list, one after the other on the filled one.
  const auto rowColors = [&](FlexGrid& g, int row, const QColor& back, const QColor& fore, int from) {
    if (&g == &bound) return g.setRowColors(row, back, fore, from);
    g.setRowBackColor(row, back, from);
    g.setRowForeColor(row, fore, from);
  };
  const auto change = [&](FlexGrid& g) {
    g.setRowBackColor(1, red);
    g.setCellBackColor(1, 2, blue);
    g.setRowForeColor(2, red, 2);
    g.setRowForeColor(2, green, 1);
    g.setRowForeColor(3, blue, 1);
    g.setRowForeColor(3, QColor(), 1);
    g.setRowBackColor(4, green, 2);
    g.setTextMatrix(4, 3, QStringLiteral("0"));
    g.setRowBackColor(5, red);
    g.setCellFontBold(5, 1, true);
    g.setRowBackColor(6, blue);
    rowColors(g, 3, red, green, 1);    // still the record's
    rowColors(g, 5, green, blue, -1);  // its cells its own
    rowColors(g, 6, green, red, 2);    // made its own by a colour from another column
    g.setCols(3);                      // cut off and made again: empty, uncoloured
    g.setCols(4);
    g.setRows(6);  // likewise the last record's row
    g.setRows(7);
  };
  bound.setDataSource(rs);
  filled.setCols(4);
  filled.setRows(7);
  for (int c = 0; c < 3; ++c) filled.setTextMatrix(0, c + 1, rs.names[c]);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) filled.setTextMatrix(r + 1, c + 1, forms::VbText(rs.at(r, c)));
  change(bound);
  change(filled);
  ASSERT_EQ(bound.Rows(), filled.Rows());
  ASSERT_EQ(bound.Cols(), filled.Cols());
  const QAbstractItemModel* shownBound = bound.view()->model();
  const QAbstractItemModel* shownFilled = filled.view()->model();
  for (int r = 0; r < bound.Rows(); ++r) {
    for (int c = 0; c < bound.Cols(); ++c) {
      const std::string at = std::to_string(r) + "," + std::to_string(c);
      EXPECT_EQ(bound.TextMatrix(r, c), filled.TextMatrix(r, c)) << at;
      EXPECT_EQ(bound.cellBackColor(r, c), filled.cellBackColor(r, c)) << at;
      EXPECT_EQ(bound.cellForeColor(r, c), filled.cellForeColor(r, c)) << at;
      EXPECT_EQ(bound.cellFontBold(r, c), filled.cellFontBold(r, c)) << at;
      if (r == 0) continue;
      for (int role : {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole})
        EXPECT_EQ(shownBound->data(shownBound->index(r - 1, c), role),
                  shownFilled->data(shownFilled->index(r - 1, c), role))
            << at << " role " << role;
    }
  }
  // The only row left is emptied, not given its record again; Clear empties all.
  for (FlexGrid* g : {&bound, &filled}) {
    g->setRows(2);
    g->RemoveItem(1);
    EXPECT_EQ(g->TextMatrix(1, 1), QString());
    EXPECT_EQ(g->cellBackColor(1, 1), g->palette().color(QPalette::Base));
  }
  bound.setDataSource(rs);
  bound.setRowBackColor(2, red);
  bound.Clear();
  EXPECT_EQ(bound.TextMatrix(2, 1), QString());
  EXPECT_EQ(bound.cellBackColor(2, 1), bound.palette().color(QPalette::Base));
}

}  // namespace

// Every pixel of the viewport is painted, however the nurse scrolled the
// list: a column or a row scrolled partly past an edge is filled as the rest
// are, so no text drawn there before shows under the new one; so too with
// her line shown as chosen, rows selected, hidden rows and columns, coloured
// rows and cells, pictures and no grid lines.
TEST(FlexGridTest, EveryPixelOfTheListIsPaintedHoweverItIsScrolled) {
  FlexGrid grid;
  grid.resize(520, 260);
  grid.setRows(40);
  grid.setCols(9);
  grid.setFormatString(QStringLiteral("  |<Request|<Date|<Exam|<Radiologist|<Films|<Interpretation|<Remarks|<Code"));
  const int widths[] = {300, 1300, 2200, 2600, 2400, 700, 9000, 3000, 900};
  for (int c = 0; c < 9; ++c) grid.setColWidth(c, widths[c]);
  for (int r = 1; r < 40; ++r) {
    grid.setTextMatrix(r, 0, QString::number(r));
    grid.setTextMatrix(r, 1, QStringLiteral("XR2601%1").arg(r, 2, 10, QLatin1Char('0')));
    grid.setTextMatrix(r, 2, QStringLiteral("5/%1/2026 10:00:00 AM").arg(r % 28 + 1));
    grid.setTextMatrix(r, 3, QStringLiteral("ABDOMEN SUPINE AND UPRIGHT"));
    grid.setTextMatrix(r, 4, QStringLiteral("DR. ALBERTO R. SISON"));
    grid.setTextMatrix(r, 5, QString::number(r % 3 + 1));
    grid.setTextMatrix(r, 6,
                       QStringLiteral("FINDINGS: There are a few non-dilated loops of small bowel ... IMPRESSION"));
    grid.setTextMatrix(r, 7, r % 2 ? QStringLiteral("Compared with the pre-admission film.") : QString());
    grid.setTextMatrix(r, 8, QStringLiteral("C-%1").arg(r));
  }
  grid.setRowBackColor(3, forms::VbColor(0xFEE2C5));
  grid.setCellBackColor(5, 2, forms::VbColor(0xC0C0FF));
  grid.setCellBackColor(5, 8, forms::VbColor(0xC0C0FF));
  grid.setCellFontBold(6, 1, true);
  QPixmap picture(12, 12);
  picture.fill(Qt::darkGreen);
  grid.setCellPicture(7, 1, picture);
  grid.setCellPicture(7, 8, picture);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QTableView& view = *grid.view();
  view.setFocus();

  const std::pair<const char*, std::function<void()>> looks[] = {
      {"as made", [] {}},
      {"her line shown as chosen", [&] { grid.ShowChoice(grid.Row()); }},
      {"no line shown as chosen", [&] { grid.ShowChoice(-1); }},
      {"a back colour", [&] { grid.setBackColor(forms::VbColor(0xE0FFFF)); }},
      {"rows selected",
       [&] {
         grid.setSelectionMode(controls::flexSelectionByRow);
         grid.setRow(9);
         grid.setRowSel(12);
       }},
      {"a hidden column and row",
       [&] {
         grid.setColWidth(4, 0);
         view.setRowHidden(10, true);
       }},
      {"no grid lines", [&] { view.setShowGrid(false); }},
  };
  bool partlyLeft = false, partlyAbove = false;
  for (const auto& [look, change] : looks) {
    change();
    grid.setTopRow(1);
    view.horizontalScrollBar()->setValue(0);
    EXPECT_EQ(testsupport::UnpaintedPixels(view).toStdString(), "") << look;
    for (const testsupport::ScrollingWay& way : testsupport::ScrollingWays(view)) {
      way.scroll();
      QApplication::processEvents();
      EXPECT_EQ(testsupport::UnpaintedPixels(view).toStdString(), "") << look << ", after " << way.name.toStdString();
      partlyLeft |= view.columnViewportPosition(view.columnAt(0)) < 0;
      partlyAbove |= view.rowViewportPosition(view.rowAt(0)) < 0;
    }
  }
  EXPECT_TRUE(partlyLeft) << "a column was scrolled partly past the left edge";
  EXPECT_TRUE(partlyAbove) << "a row was scrolled partly past the top";
}

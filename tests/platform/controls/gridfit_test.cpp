// Grid columns fitted to the grid's width: they give up what they do not
// need for their texts until they fit, never less; the widths set stay.

#include "platform/controls/gridfit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/vb.h"

namespace gridfit_test {
namespace {

using controls::FlexGrid;

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The admissions of a patient: four columns of 2500, 4000, 4000 and 1000 twips.
struct Admissions {
  FlexGrid grid;
  Admissions(int width) {
    grid.setCols(4);
    grid.setRows(3);
    grid.setFormatString(QStringLiteral("<Admision No.|<Admision Date/Time|<Discharged Date/Time|<Room No."));
    const int widths[] = {2500, 4000, 4000, 1000};
    for (int c = 0; c < 4; ++c) grid.setColWidth(c, widths[c]);
    const char* rows[][4] = {{"900101", "12/12/2026 8:00:00 AM", "", "RR-01"},
                             {"900203B", "11/14/2026 10:00:00 AM", "11/14/2026 2:00:00 PM", "ER/OPD"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 4; ++c) grid.setTextMatrix(r + 1, c, QString::fromLatin1(rows[r][c]));
    grid.resize(width, 150);
    grid.show();
    controls::FitColumnsToGrid(grid);
    settle();
  }
  int shown(int c) const { return grid.view()->columnWidth(c); }
  int total() const { return grid.view()->horizontalHeader()->length(); }
  int room() const { return grid.view()->viewport()->width(); }
  // The least width that shows the column's texts.
  int least(int c) const {
    int w = 0;
    for (int r = 0; r < grid.Rows(); ++r) w = std::max(w, grid.TextWidth(r, c));
    return w;
  }
};

TEST(GridFitTest, ColumnsGiveUpWhatTheyDoNotNeedUntilTheyFit) {
  Admissions a(480);
  EXPECT_LE(a.total(), a.room());
  for (int c = 0; c < 4; ++c) {
    EXPECT_GE(a.shown(c), a.least(c)) << c;
    EXPECT_LE(a.shown(c), forms::TwipsToPixels(a.grid.ColWidth(c))) << c;
  }
  // The widths set are what the window set.
  EXPECT_EQ(a.grid.ColWidth(1), 4000);

  // Wide enough: every column as set.
  a.grid.resize(1000, 150);
  settle();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(a.shown(c), forms::TwipsToPixels(a.grid.ColWidth(c))) << c;

  // Too narrow for the texts: each as wide as its texts, and the grid scrolls.
  a.grid.resize(200, 150);
  settle();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(a.shown(c), a.least(c)) << c;
  EXPECT_GT(a.total(), a.room());
}

TEST(GridFitTest, FollowsTheTextsAndTheWidthsSet) {
  Admissions a(480);
  // A longer text widens its column and the others give way.
  a.grid.setTextMatrix(2, 3, QStringLiteral("DELIVERY ROOM ANNEX"));
  settle();
  EXPECT_GE(a.shown(3), a.least(3));
  EXPECT_LE(a.total(), a.room());
  // A hidden column stays hidden; the rest share its room.
  const int before = a.shown(2);
  a.grid.setColWidth(1, 0);
  settle();
  EXPECT_TRUE(a.grid.view()->isColumnHidden(1));
  EXPECT_GT(a.shown(2), before);
  EXPECT_LE(a.total(), a.room());
}

TEST(GridFitTest, AColumnTheNurseDragsStaysAsDragged) {
  Admissions a(480);
  QTableView* view = a.grid.view();
  // A double click on a cell, as the test library gives it (no release
  // after it), is no drag: a column hidden after it gives its room to the rest.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
  const int before = a.shown(2);
  a.grid.setColWidth(1, 0);
  settle();
  EXPECT_GT(a.shown(2), before);
  EXPECT_LE(a.total(), a.room());

  // The nurse drags the right edge of the first column 20 pixels back (the
  // columns still fit: no scroll bar comes or goes to have them fitted again).
  QHeaderView* header = view->horizontalHeader();
  const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
  const int y = header->height() / 2;
  const int dragged = a.shown(0) - 20;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  QTest::mouseMove(header->viewport(), QPoint(edge - 10, y));
  QTest::mouseMove(header->viewport(), QPoint(edge - 20, y));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 20, y));
  settle();
  EXPECT_EQ(a.shown(0), dragged);
}

// A bound list is fitted from the most its texts could need where that
// settles the widths: the widths are those of the texts measured each.
TEST(GridFitTest, ABoundListFitsAsItsTextsMeasuredEach) {
  ado::ResultSet rs;
  rs.names = {QStringLiteral("Hospital #"), QStringLiteral("Patient Name"), QStringLiteral("Admitted")};
  rs.types = {ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp};
  for (int i = 0; i < 300; ++i)
    rs.cells << QString::number(900000 + i * 37)
             << QStringLiteral("PATIENT %1, WWW").arg(QString(i % 23, QLatin1Char('M')))
             << QDateTime(QDate(2026, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60));
  rs.rowCount = 300;
  // The widths set: one column narrower than its texts, the others wider.
  const int set[] = {1, 1000, 2000, 3000};
  for (int width : {1200, 700, 150}) {
    FlexGrid grid;
    grid.setDataSource(rs);
    for (int c = 0; c < 4; ++c) grid.setColWidth(c, set[c]);
    grid.resize(width, 200);
    grid.show();
    controls::FitColumnsToGrid(grid);
    settle();
    const QTableView& view = *grid.view();
    int want = 0;
    int wanted[4] = {};
    int least[4] = {};
    for (int c = 1; c < 4; ++c) {
      least[c] = grid.ColumnTextWidth(c);
      wanted[c] = std::max(forms::TwipsToPixels(set[c]), least[c]);
      want += wanted[c];
    }
    const int room = view.viewport()->width();
    for (int c = 1; c < 4; ++c) {
      if (want <= room)
        EXPECT_EQ(view.columnWidth(c), wanted[c]) << width << " column " << c;
      else if (width == 150)
        EXPECT_EQ(view.columnWidth(c), least[c]) << width << " column " << c;
      else
        EXPECT_GE(view.columnWidth(c), least[c]) << width << " column " << c;
    }
    if (want > room && width != 150) EXPECT_LE(view.horizontalHeader()->length(), room) << width;
    // A longer text in place widens its column as it did.
    grid.setTextMatrix(5, 1, QStringLiteral("9000000000000000000"));
    settle();
    EXPECT_GE(view.columnWidth(1), grid.TextWidth(5, 1)) << width;
  }
}

}  // namespace
}  // namespace gridfit_test

// The viewer widget the report windows embed: page buttons, zoom, the print
// button's enabled state, the group tree, and printing to the print folder.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "helpers.h"
#include "platform/report/report.h"
#include "platform/report/reportview.h"

using report::Report;
using report::ReportView;
using reporttest::AddRow;
using reporttest::Rows;

namespace {

// Three groups, each on a page of its own.
std::shared_ptr<Report> threePages() {
  // Each group has new-page = yes, so wards A, B and C each start a page, and tree = lists them in
  // the group tree as Ward A, Ward B and Ward C.
  auto r = Report::fromText(
      QStringLiteral("[page]\nsize = A5\n[data main]\nquery = x\n[columns]\ncolumn = Ward | Ward | 10\ncolumn = Fee | "
                     "Fee | 10 | | number\n"
                     "[group Ward]\nfield = Ward\nnew-page = yes\nheader = Ward {Ward}\ntree = Ward {Ward}\n"
                     "[page-footer]\nline = right | Page {#Page} of {#Pages}\n"),
      QStringLiteral("Wards.RPT"));
  r->setData("main", Rows({"Ward", "Fee"}, {{"A", 1}, {"B", 2}, {"C", 3}}));
  return r;
}

// What a signal of the viewer carried, call by call.
struct Spy {
  // Each entry holds the arguments of one emission, in order, so a test reads calls[i][j].
  QList<QVariantList> calls;
  int count() const { return int(calls.size()); }
  const QVariantList& operator[](int i) const { return calls[i]; }
};

template <typename T>
T* child(QWidget& w, const char* name) {
  // findChild searches by object name; EXPECT_NE records a missing child without stopping the
  // test.
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

class ViewTest : public ::testing::Test {
 protected:
  // Every test starts with the three-page report shown at 800 by 600; show() makes the isVisible
  // checks on the group tree meaningful.
  void SetUp() override {
    view.resize(800, 600);
    view.setReport(threePages());
    view.show();
  }
  ReportView view;
};

TEST_F(ViewTest, PageButtonsWalkThePages) {
  auto* label = child<QLabel>(view, "lblPage");
  auto* first = child<QPushButton>(view, "btnFirstPage");
  auto* previous = child<QPushButton>(view, "btnPreviousPage");
  auto* next = child<QPushButton>(view, "btnNextPage");
  auto* last = child<QPushButton>(view, "btnLastPage");
  // currentPage counts from 0, while the label counts from 1.
  EXPECT_EQ(view.pageCount(), 3);
  EXPECT_EQ(label->text(), "Page 1 of 3");
  // On the first page the buttons that go back are disabled, and on the last page the ones that go
  // forward are.
  EXPECT_FALSE(previous->isEnabled());
  EXPECT_FALSE(first->isEnabled());
  next->click();
  EXPECT_EQ(view.currentPage(), 1);
  EXPECT_EQ(label->text(), "Page 2 of 3");
  EXPECT_TRUE(previous->isEnabled());
  last->click();
  EXPECT_EQ(label->text(), "Page 3 of 3");
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(last->isEnabled());
  next->click();  // nothing beyond the last page
  EXPECT_EQ(view.currentPage(), 2);
  first->click();
  EXPECT_EQ(view.currentPage(), 0);
}

TEST_F(ViewTest, ZoomScalesThePage) {
  auto* image = child<QLabel>(view, "lblPageImage");
  auto* zoom = child<QComboBox>(view, "cboZoom");
  const double dpi = view.logicalDpiX();
  const double widthPt = view.report()->pageSizePoints().width();
  for (int z : {100, 125, 50, 110}) {
    view.setZoom(z);
    EXPECT_EQ(view.zoom(), z);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("%1%").arg(z));
    // The pixmap's width is the page width in points, times dpi / 72, times the zoom. For example,
    // an A5 width near 420 points at 96 dpi and 125% gives about 700 pixels, with 2 allowed either
    // way.
    EXPECT_NEAR(image->pixmap().width(), widthPt * dpi / 72.0 * z / 100.0, 2) << z;
  }
  // A zoom chosen from the box applies.
  const int idx = zoom->findData(200);
  ASSERT_GE(idx, 0);
  // activated is the signal a user's choice sends, and the item's data, 200, becomes the zoom.
  zoom->activated(idx);
  EXPECT_EQ(view.zoom(), 200);
}

// The opening zoom, or less where the page's width would not be in sight; it
// follows the view's size until a zoom is chosen.
TEST_F(ViewTest, OpeningZoomKeepsThePagesWidthInSight) {
  auto* image = child<QLabel>(view, "lblPageImage");
  auto* scroll = child<QScrollArea>(view, "scrollPage");
  auto* zoom = child<QComboBox>(view, "cboZoom");
  view.resize(500, 600);
  // processEvents lets the resize reach the widgets before the zoom is fitted to them.
  QApplication::processEvents();
  view.setOpeningZoom(125);
  // At 500 wide the page does not fit at 125%, so setOpeningZoom takes a smaller zoom that keeps
  // the page width within the scroll area's viewport.
  EXPECT_LT(view.zoom(), 125);
  EXPECT_LE(image->width(), scroll->viewport()->width());
  EXPECT_EQ(zoom->currentText(), QStringLiteral("%1%").arg(view.zoom()));

  // Wide enough: the opening zoom itself; narrower again: less.
  view.resize(2400, 1200);
  QApplication::processEvents();
  // Until a zoom is chosen, the opening zoom is fitted again on each resize, so a wide view goes
  // back to 125.
  EXPECT_EQ(view.zoom(), 125);
  view.resize(500, 600);
  QApplication::processEvents();
  EXPECT_LT(view.zoom(), 125);
  EXPECT_LE(image->width(), scroll->viewport()->width());
  // The box keeps the usual zooms and the one on show.
  EXPECT_EQ(zoom->count(), 10);

  // A zoom chosen stays, whatever the size.
  view.setZoom(150);
  view.resize(700, 600);
  QApplication::processEvents();
  EXPECT_EQ(view.zoom(), 150);
  // Once a zoom is chosen the fitted one is gone from the box, which falls back to nine usual
  // entries, 150 among them; with a fitted zoom on show there were ten.
  EXPECT_EQ(zoom->count(), 9);
}

TEST_F(ViewTest, PrintButtonFollowsItsSetting) {
  auto* print = child<QPushButton>(view, "btnPrint");
  EXPECT_TRUE(print->isEnabled());
  view.setPrintEnabled(false);
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(view.printEnabled());
  Spy printed;
  QObject::connect(&view, &ReportView::printed, [&](bool p, const QString& w) { printed.calls.append({p, w}); });
  view.printReport();  // a disabled button prints nothing, even when called
  EXPECT_EQ(printed.count(), 0);
}

TEST_F(ViewTest, GroupTreeShownOnlyWhenAskedAndLeadsToTheGroupsPage) {
  auto* tree = child<QTreeWidget>(view, "treeGroups");
  EXPECT_FALSE(view.groupTreeVisible());
  EXPECT_FALSE(tree->isVisible());
  view.setGroupTreeVisible(true);
  EXPECT_TRUE(tree->isVisible());
  EXPECT_TRUE(tree->isEnabled());
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(2)->text(0), "Ward C");
  // itemClicked is emitted directly for the third ward, and the view turns to page index 2, where
  // that group starts.
  tree->itemClicked(tree->topLevelItem(2), 0);
  EXPECT_EQ(view.currentPage(), 2);
  view.setGroupTreeVisible(false);
  EXPECT_FALSE(tree->isVisible());
}

// Read to the foot of one page (and to its right), she turns to another: it
// shows from its top, however she turns, with a button's click, a button's
// Space or a group in the tree.
TEST_F(ViewTest, EveryPageTurnedToShowsFromItsTop) {
  auto* scroll = child<QScrollArea>(view, "scrollPage");
  auto* tree = child<QTreeWidget>(view, "treeGroups");
  view.setGroupTreeVisible(true);
  // At 300% the page is taller and wider than the view, so both scroll bars have room to move; the
  // two ASSERTs stop the test if they do not.
  view.setZoom(300);
  QApplication::processEvents();
  QScrollBar* down = scroll->verticalScrollBar();
  QScrollBar* across = scroll->horizontalScrollBar();
  ASSERT_GT(down->maximum(), 0) << "the page is not taller than the view";
  ASSERT_GT(across->maximum(), 0) << "the page is not wider than the view";
  auto button = [this](const char* name) { return child<QPushButton>(view, name); };
  auto click = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
  auto space = [](QPushButton* b) {
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
  };
  // Starting from page 0, each turn lands on a page other than the one before it: 1, 2, 1, 0, 1,
  // 0, 2, 0, then 1 through the tree.
  const struct {
    const char* way;
    std::function<void()> turn;
    int page;
  } turns[] = {
      {"> clicked", [&] { click(button("btnNextPage")); }, 1},
      {">| clicked", [&] { click(button("btnLastPage")); }, 2},
      {"< clicked", [&] { click(button("btnPreviousPage")); }, 1},
      {"|< clicked", [&] { click(button("btnFirstPage")); }, 0},
      {"Space on >", [&] { space(button("btnNextPage")); }, 1},
      {"Space on <", [&] { space(button("btnPreviousPage")); }, 0},
      {"Space on >|", [&] { space(button("btnLastPage")); }, 2},
      {"Space on |<", [&] { space(button("btnFirstPage")); }, 0},
      {"a group in the tree",
       [&] {
         // The click goes to the tree's viewport at the item's centre, as a mouse would, rather
         // than emitting itemClicked.
         const QRect item = tree->visualItemRect(tree->topLevelItem(1));
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
       },
       1},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.way);
    // Before each turn both bars are pushed to their ends, so a zero afterwards shows that the
    // turn itself scrolled back to the top left.
    down->setValue(down->maximum());
    across->setValue(across->maximum());
    t.turn();
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), t.page);
    EXPECT_EQ(down->value(), 0);
    EXPECT_EQ(across->value(), 0);
  }
}

class PrintTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The old values are kept so TearDown can put them back. The tests below expect printing with
    // RRS_PRINTER set to pdf to write a PDF into RRS_PRINT_DIR.
    oldPrinter = qgetenv("RRS_PRINTER");
    oldDir = qgetenv("RRS_PRINT_DIR");
    qputenv("RRS_PRINTER", "pdf");
    qputenv("RRS_PRINT_DIR", QFile::encodeName(dir.filePath("prints")));
  }
  void TearDown() override {
    qputenv("RRS_PRINTER", oldPrinter);
    qputenv("RRS_PRINT_DIR", oldDir);
  }
  QTemporaryDir dir;
  QByteArray oldPrinter, oldDir;
};

TEST_F(PrintTest, WithoutAPrinterThePdfGoesToThePrintFolder) {
  // PrintFolder reads RRS_PRINT_DIR, which SetUp set.
  EXPECT_EQ(report::PrintFolder(), dir.filePath("prints"));
  Spy printed;
  QObject::connect(&view, &ReportView::printed, [&](bool p, const QString& w) { printed.calls.append({p, w}); });
  child<QPushButton>(view, "btnPrint")->click();
  ASSERT_EQ(printed.count(), 1);
  // The printed signal gives false and the PDF's path when the output went to a file.
  EXPECT_FALSE(printed[0][0].toBool());
  const QString path = printed[0][1].toString();
  // File names start with the template's name without its extension, Wards from Wards.RPT,
  // followed by an underscore.
  EXPECT_TRUE(path.startsWith(dir.filePath("prints/Wards_"))) << path.toStdString();
  EXPECT_TRUE(path.endsWith(".pdf"));
  EXPECT_TRUE(QFileInfo(path).size() > 0);
  // A second print the same second gets a file of its own.
  const report::PrintOutcome again = view.report()->PrintOut();
  EXPECT_NE(again.where, path);
  EXPECT_EQ(QDir(dir.filePath("prints")).entryList(QDir::Files).size(), 2);
}

TEST_F(PrintTest, AFolderThatCannotBeMadeIsReportedNotThrown) {
  // A plain file named file makes it impossible to create file/prints as a folder.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("RRS_PRINT_DIR", QFile::encodeName(dir.filePath("file/prints")));
  Spy failed;
  QObject::connect(&view, &ReportView::printFailed, [&](const QString& m) { failed.calls.append({m}); });
  child<QPushButton>(view, "btnPrint")->click();
  ASSERT_EQ(failed.count(), 1);
  // The failure comes through printFailed, with a message naming the print folder, rather than as
  // an exception out of click().
  EXPECT_TRUE(failed[0][0].toString().contains("print folder")) << failed[0][0].toString().toStdString();
}

TEST(PrintFolder, BesideTheDataFolderUnlessSet) {
  const QByteArray oldDir = qgetenv("RRS_PRINT_DIR"), oldData = qgetenv("RRS_DATA_DIR");
  qunsetenv("RRS_PRINT_DIR");
  qputenv("RRS_DATA_DIR", "/srv/rrstation/data");
  // Without RRS_PRINT_DIR the folder is prints beside the data folder: /srv/rrstation/data gives
  // /srv/rrstation/prints.
  EXPECT_EQ(report::PrintFolder(), "/srv/rrstation/prints");
  report::SetPrintFolder("/var/prints");
  EXPECT_EQ(report::PrintFolder(), "/var/prints");
  qputenv("RRS_PRINT_DIR", "/tmp/p");
  // SetPrintFolder takes precedence over the data folder, and RRS_PRINT_DIR takes precedence over
  // SetPrintFolder.
  EXPECT_EQ(report::PrintFolder(), "/tmp/p");
  // An empty SetPrintFolder clears the setting. Both variables then go back to what they were, and
  // are unset when they were empty.
  report::SetPrintFolder({});
  qputenv("RRS_PRINT_DIR", oldDir);
  qputenv("RRS_DATA_DIR", oldData);
  if (oldDir.isEmpty()) qunsetenv("RRS_PRINT_DIR");
  if (oldData.isEmpty()) qunsetenv("RRS_DATA_DIR");
}

}  // namespace

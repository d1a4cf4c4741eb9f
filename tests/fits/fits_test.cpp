// Opens every built window on the demo station and fails on any window larger
// than the work area, control outside its window or text wider than its
// control (see fits.h; the windows register under windows/).

#include "fits/fits.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "platform/controls/flexgrid.h"

namespace {

// The windows are checked on the screen this run names (fits.h), not the
// offscreen platform's own 800x800: a window that grows as far as its screen
// allows grows as it would at the station. (Before main(), which picks the platform.)
[[maybe_unused]] const bool kScreenChosen = [] {
  fits::UseScreen();
  return true;
}();

// Whether a cut of the control (and part) named at its start was found.
bool HasCut(const QStringList& cuts, const char* start) {
  return std::any_of(cuts.begin(), cuts.end(),
                     [start](const QString& c) { return c.startsWith(QLatin1String(start)); });
}

TEST(CutTexts, WindowsAreCheckedOnTheWorkAreaOfTheScreenOfTheRun) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "on the display's own screen";
  const QSize screen = fits::ScreenSize();
  EXPECT_TRUE(screen == QSize(1366, 768) || screen == QSize(1600, 1000));
  EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(QPoint(0, 0), screen - QSize(0, 40)));
}

// The check itself, on controls made too narrow and wide enough.
TEST(CutTexts, FindsWhatIsCutAndOnlyThat) {
  QWidget window;
  window.resize(600, 400);
  auto* narrow = new QLabel(QStringLiteral("No Assessment Entered"), &window);
  narrow->setObjectName(QStringLiteral("lblNarrow"));
  narrow->setGeometry(0, 0, 60, 30);
  auto* wide = new QLabel(QStringLiteral("No Assessment Entered"), &window);
  wide->setGeometry(0, 40, 400, 30);
  auto* button = new QPushButton(QStringLiteral("Discharge Patient / Room Transfer"), &window);
  button->setObjectName(QStringLiteral("cmdNarrow"));
  button->setGeometry(0, 80, 120, 30);
  auto* tabs = new QTabWidget(&window);
  tabs->setGeometry(0, 120, 600, 200);
  tabs->addTab(new QWidget, QStringLiteral("First"));
  auto* page = new QWidget;
  auto* hidden = new QLabel(QStringLiteral("Only on the second page"), page);
  hidden->setObjectName(QStringLiteral("lblSecondPage"));
  hidden->setGeometry(0, 0, 30, 20);
  tabs->addTab(page, QStringLiteral("Second"));
  auto* grid = new controls::FlexGrid(&window);
  grid->setObjectName(QStringLiteral("grdNarrow"));
  grid->setGeometry(0, 330, 600, 60);
  grid->setCols(2);
  grid->setRows(2);
  grid->setColWidth(1, 300);
  grid->setTextMatrix(1, 1, QStringLiteral("12/13/2026 12:45:34 AM"));
  window.show();
  fits::Settle();

  const QStringList cuts = fits::CutsOnEveryPage(window);
  auto has = [&cuts](const char* start) { return HasCut(cuts, start); };
  EXPECT_TRUE(has("lblNarrow:")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(has("cmdNarrow:"));
  EXPECT_TRUE(has("lblSecondPage:"));
  EXPECT_TRUE(has("grdNarrow cell (1,1)"));
  EXPECT_EQ(cuts.size(), 4) << cuts.join(QLatin1Char('\n')).toStdString();
  // A grid that fits its cells to their texts shows the date whole.
  grid->setFitCellsToText(true);
  EXPECT_TRUE(fits::CutTexts(*grid).isEmpty());
}

// Lists that are not grids.
TEST(CutTexts, FindsCutListCellsHeadingsAndColumns) {
  QWidget window;
  window.setObjectName(QStringLiteral("frmLarge"));
  window.setWindowTitle(QStringLiteral("Notices"));
  window.resize(700, 400);
  auto* table = new QTableWidget(2, 2, &window);
  table->setObjectName(QStringLiteral("grdCodes"));
  table->setGeometry(0, 0, 600, 150);
  table->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Examination")});
  table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("LB0001")));
  table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET COUNT")));
  table->setColumnWidth(0, 120);
  table->setColumnWidth(1, 40);
  auto* tree = new QTreeWidget(&window);
  tree->setObjectName(QStringLiteral("lvwNotices"));
  tree->setRootIsDecorated(false);
  tree->setGeometry(0, 160, 300, 150);
  tree->setHeaderLabels({QStringLiteral("Patient Name"), QStringLiteral("Room")});
  new QTreeWidgetItem(tree, {QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("RR-01")});
  tree->setColumnWidth(0, 40);
  tree->setColumnWidth(1, 600);
  window.show();
  fits::Settle();

  QStringList cuts = fits::CutTexts(window);
  auto has = [&cuts](const char* start) { return HasCut(cuts, start); };
  EXPECT_TRUE(has("grdCodes cell (0,1)")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(has("grdCodes heading 1"));
  EXPECT_TRUE(has("lvwNotices cell (0,0)"));
  EXPECT_TRUE(has("lvwNotices heading 0"));
  EXPECT_TRUE(has("lvwNotices (columns)"));
  EXPECT_EQ(cuts.size(), 5) << cuts.join(QLatin1Char('\n')).toStdString();

  // Wide enough, in a window as wide as the work area allows, the same lists fit (the wide one scrolls).
  table->setColumnWidth(1, 420);
  tree->setColumnWidth(0, 160);
  tree->setColumnWidth(1, 100);
  window.resize(fits::WorkArea().width() - 2 * fits::kBorder, 400);
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

// Windows larger than the work area (with the frame the desktop gives them)
// or placed partly off it, MDI children larger than their area or partly off
// it, and controls outside their parents; content scrolled inside a scroll
// area is not outside.
TEST(CutTexts, FindsWindowsTooLargeOrOffTheWorkAreaAndControlsOutsideTheirWindow) {
  const QSize work = fits::WorkArea();
  const int widest = work.width() - 2 * fits::kBorder;
  const int tallest = work.height() - fits::kTitleBar - fits::kBorder;
  QWidget window;
  window.setObjectName(QStringLiteral("frmLarge"));
  window.setWindowTitle(QStringLiteral("Cash Assessment"));
  window.resize(widest + 1, tallest + 1);
  window.show();
  fits::Settle();
  EXPECT_EQ(fits::CutTexts(window),
            (QStringList{QStringLiteral("frmLarge (window width): \"Cash Assessment\" needs %1 px, has %2")
                             .arg(work.width() + 1)
                             .arg(work.width()),
                         QStringLiteral("frmLarge (window height): \"Cash Assessment\" needs %1 px, has %2")
                             .arg(work.height() + 1)
                             .arg(work.height())}));

  // As large as fits, placed by the program in the work area's corner; then with its title bar, or its left
  // edge, off the work area.
  window.resize(widest, tallest);
  window.move(0, 0);
  fits::Settle();
  EXPECT_TRUE(fits::CutTexts(window).isEmpty()) << fits::CutTexts(window).join(QLatin1Char('\n')).toStdString();
  for (const QPoint at : {QPoint(100, -1), QPoint(-200, 100)}) {
    window.resize(400, 300);
    window.move(at);
    fits::Settle();
    const QStringList cuts = fits::CutTexts(window);
    EXPECT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasCut(cuts, "frmLarge (off the work area)")) << cuts.join(QLatin1Char('\n')).toStdString();
  }

  // A button half outside its window, one outside its frame, and a wide form scrolled inside a scroll area.
  window.move(100, 100);
  auto* outside = new QPushButton(QStringLiteral("OK"), &window);
  outside->setObjectName(QStringLiteral("cmdOutside"));
  outside->setGeometry(350, 10, 100, 30);
  auto* frame = new QGroupBox(&window);
  frame->setObjectName(QStringLiteral("fraNarrow"));
  frame->setGeometry(0, 50, 200, 100);
  auto* inFrame = new QPushButton(QStringLiteral("OK"), frame);
  inFrame->setObjectName(QStringLiteral("cmdOutsideFrame"));
  inFrame->setGeometry(150, 80, 60, 30);
  auto* scroll = new QScrollArea(&window);
  scroll->setGeometry(0, 160, 300, 100);
  auto* wide = new QWidget;
  wide->resize(900, 80);
  auto* far = new QPushButton(QStringLiteral("OK"), wide);
  far->setGeometry(800, 10, 60, 30);
  scroll->setWidget(wide);
  for (QWidget* w : window.findChildren<QWidget*>()) w->show();
  fits::Settle();
  QStringList cuts = fits::CutTexts(window);
  EXPECT_TRUE(HasCut(cuts, "cmdOutside (outside frmLarge)")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "cmdOutsideFrame (outside fraNarrow)"));
  EXPECT_EQ(cuts.size(), 2) << cuts.join(QLatin1Char('\n')).toStdString();

  // An MDI child larger than its area, then one of a good size placed partly off it.
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.resize(800, 600);
  main.show();
  auto* child = new QWidget;
  child->setObjectName(QStringLiteral("frmChild"));
  child->setWindowTitle(QStringLiteral("Chart"));
  child->setMinimumSize(1000, 300);
  QMdiSubWindow* sub = area->addSubWindow(child);
  sub->show();
  fits::Settle();
  cuts = fits::CutTexts(*child);
  EXPECT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "frmChild (window width)")) << cuts.join(QLatin1Char('\n')).toStdString();
  child->setMinimumSize(300, 200);
  sub->resize(400, 300);
  sub->move(0, 0);
  fits::Settle();
  EXPECT_TRUE(fits::CutTexts(*child).isEmpty()) << fits::CutTexts(*child).join(QLatin1Char('\n')).toStdString();
  sub->move(500, 0);
  fits::Settle();
  cuts = fits::CutTexts(*child);
  EXPECT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "frmChild (off the MDI area)")) << cuts.join(QLatin1Char('\n')).toStdString();
}

class TextFitsTest : public fits::Session, public ::testing::WithParamInterface<fits::Entry> {};

TEST_P(TextFitsTest, EveryTextFitsItsControl) {
  QStringList cuts;
  const int shown = fits::Inspect(GetParam(), *this, [&cuts](QWidget& window) {
    for (const QString& c : fits::CutsOnEveryPage(window))
      if (!cuts.contains(c)) cuts << c;
  });
  EXPECT_GT(shown, 0) << GetParam().name.toStdString() << " did not open";
  EXPECT_TRUE(cuts.isEmpty()) << GetParam().name.toStdString() << ":\n" << cuts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitsTest, ::testing::ValuesIn(fits::Entries()),
                         [](const ::testing::TestParamInfo<fits::Entry>& info) {
                           return info.param.name.toStdString();
                         });

}  // namespace

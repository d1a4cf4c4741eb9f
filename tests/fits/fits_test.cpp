// Opens every built window on the demo station and fails on any text it shows
// wider than its control (see fits.h; the windows register under windows/).

#include "fits/fits.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "platform/controls/flexgrid.h"

namespace {

// The windows are checked on the nurses' 1600x1000 screen, not the offscreen
// platform's own 800x800: a window that grows as far as its screen allows
// grows as it would at the station. (Before main(), which picks the platform.)
[[maybe_unused]] const bool kNursesScreen = [] {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv(
        "QT_QPA_PLATFORM",
        "offscreen:configfile=" + (testsupport::SourceDir() + QStringLiteral("/tests/fits/screen.json")).toLocal8Bit());
  return true;
}();

// Whether a cut of the control (and part) named at its start was found.
bool HasCut(const QStringList& cuts, const char* start) {
  return std::any_of(cuts.begin(), cuts.end(),
                     [start](const QString& c) { return c.startsWith(QLatin1String(start)); });
}

TEST(CutTexts, WindowsAreCheckedOnTheNursesScreen) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "on the display's own screen";
  EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1600, 1000));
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

// Lists that are not grids, and windows larger than the screen.
TEST(CutTexts, FindsCutListCellsHeadingsAndColumnsAndAWindowLargerThanTheScreen) {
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
  table->setColumnWidth(1, 80);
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

  // Wide enough, in a window of the screen's width, the same lists fit; a taller window does not.
  table->setColumnWidth(1, 420);
  tree->setColumnWidth(0, 160);
  tree->setColumnWidth(1, 100);
  window.resize(1600, 1040);
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_EQ(cuts, QStringList{QStringLiteral("frmLarge (window height): \"Notices\" needs 1040 px, has 1000")});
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

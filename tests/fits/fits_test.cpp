// Opens every built window on the demo station and fails on any window larger
// than the work area (also once the nurse restores a window shown maximised),
// control outside its window or text wider than its control (see fits.h; the
// windows register under windows/).

#include "fits/fits.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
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
#include <functional>

#include "platform/controls/dayview.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/widgets.h"
#include "platform/report/report.h"
#include "platform/report/reportview.h"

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

// A main window of 800x600 around an MDI area, and in the area the window
// "frmChild" (titled "Chart") of the least size `least`, not shown yet.
struct MdiChild {
  explicit MdiChild(const QSize& least = QSize()) {
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    child->setObjectName(QStringLiteral("frmChild"));
    child->setWindowTitle(QStringLiteral("Chart"));
    if (least.isValid()) child->setMinimumSize(least);
    sub = area->addSubWindow(child);
  }
  QMainWindow main;
  QMdiArea* area = new QMdiArea(&main);
  QWidget* child = new QWidget;
  QMdiSubWindow* sub = nullptr;
};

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
  MdiChild mdi(QSize(1000, 300));
  QWidget* child = mdi.child;
  QMdiSubWindow* sub = mdi.sub;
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

// An MDI area that scrolls to a window in it past its edge, as the main
// window's does: the scroll bars are cut too, for the window out of sight
// behind them; a window whole in the area makes none.
TEST(CutTexts, FindsScrollBarsInTheMdiArea) {
  MdiChild mdi;
  mdi.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi.area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi.sub->setGeometry(0, 0, 400, 300);
  mdi.sub->show();
  fits::Settle();
  QStringList cuts = fits::CutTexts(*mdi.child);
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
  mdi.sub->setGeometry(0, 200, 400, mdi.area->viewport()->height());
  fits::Settle();
  cuts = fits::CutTexts(*mdi.child);
  EXPECT_TRUE(HasCut(cuts, "frmChild (scroll bar down the MDI area): \"Chart\""))
      << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(HasCut(cuts, "frmChild (scroll bar across the MDI area)")) << cuts.join(QLatin1Char('\n')).toStdString();
  mdi.sub->setGeometry(0, 0, mdi.area->width() + 100, 300);
  fits::Settle();
  cuts = fits::CutTexts(*mdi.child);
  EXPECT_TRUE(HasCut(cuts, "frmChild (scroll bar across the MDI area)")) << cuts.join(QLatin1Char('\n')).toStdString();
}

// A window shown maximised is checked once more as the nurse finds it when
// she restores it: where and as large as the program had it before it was
// maximised. One given the whole work area (its title bar above the screen's
// top) or placed partly off it is cut; one MaximizeOnScreen placed is not;
// and each is left maximised. An MDI child maximised in its area comes back
// to its own frame there. A window not maximised is CutTexts' business.
TEST(CutTexts, FindsWindowsOffTheWorkAreaOnceRestored) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  auto restored = [](const char* name, const std::function<void(QWidget&)>& place) {
    QWidget window;
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(QStringLiteral("Recovery Room"));
    window.resize(1024, 600);
    place(window);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.show();
    fits::Settle();
    const QStringList cuts = fits::RestoredCuts(window);
    EXPECT_TRUE(window.isMaximized()) << name;
    return cuts;
  };
  QStringList cuts = restored("frmWhole", [&area](QWidget& w) { w.setGeometry(area); });
  EXPECT_EQ(cuts,
            (QStringList{QStringLiteral("frmWhole (restored, window width): \"Recovery Room\" needs %1 px, has %2")
                             .arg(area.width() + 2 * fits::kBorder)
                             .arg(area.width()),
                         QStringLiteral("frmWhole (restored, window height): \"Recovery Room\" needs %1 px, has %2")
                             .arg(area.height() + fits::kTitleBar + fits::kBorder)
                             .arg(area.height())}));
  cuts = restored("frmAbove", [&area](QWidget& w) { w.move(area.left() + 100, area.top() - 10); });
  EXPECT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "frmAbove (restored, off the work area)")) << cuts.join(QLatin1Char('\n')).toStdString();
  cuts = restored("frmPlaced", [](QWidget& w) {
    w.resize(1024, 720);
    forms::MaximizeOnScreen(w);
  });
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
  // Too large, but not maximised: nothing to restore.
  QWidget large;
  large.setGeometry(area);
  large.show();
  fits::Settle();
  EXPECT_TRUE(fits::RestoredCuts(large).isEmpty());

  MdiChild mdi;
  QWidget* child = mdi.child;
  QMdiSubWindow* sub = mdi.sub;
  sub->setGeometry(200, 0, 700, 300);
  sub->showMaximized();
  fits::Settle();
  cuts = fits::RestoredCuts(*child);
  EXPECT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "frmChild (restored, off the MDI area)")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(sub->isMaximized());
  sub->showNormal();
  sub->setGeometry(0, 0, 700, 300);
  sub->showMaximized();
  fits::Settle();
  EXPECT_TRUE(fits::RestoredCuts(*child).isEmpty()) << fits::RestoredCuts(*child).join(QLatin1Char('\n')).toStdString();
}

// Controls that lie over one another: two buttons overlapping are cut; a
// panel floated over the window's controls for a moment (a pick list) and a
// notice over an empty list are not.
TEST(CutTexts, FindsControlsOverOneAnother) {
  QWidget window;
  window.resize(600, 300);
  auto* save = new QPushButton(QStringLiteral("Save"), &window);
  save->setObjectName(QStringLiteral("cmdSave"));
  save->setGeometry(10, 10, 100, 30);
  auto* exit = new QPushButton(QStringLiteral("Exit"), &window);
  exit->setObjectName(QStringLiteral("cmdExit"));
  exit->setGeometry(90, 10, 100, 30);
  auto* list = new QTableWidget(0, 1, &window);
  list->setObjectName(QStringLiteral("grdList"));
  list->setGeometry(10, 60, 300, 150);
  auto* notice = new QLabel(QStringLiteral("No Charges Entered"), &window);
  notice->setObjectName(QStringLiteral("lblNotice"));
  notice->setGeometry(60, 120, 150, 20);
  auto* picker = new QFrame(&window);
  picker->setObjectName(QStringLiteral("Picture1"));
  picker->setGeometry(0, 0, 250, 100);
  picker->setAutoFillBackground(true);
  picker->hide();
  window.show();
  fits::Settle();

  QStringList cuts = fits::CutTexts(window);
  EXPECT_EQ(cuts, QStringList{QStringLiteral("cmdExit (over cmdSave): 20x30 of it at 90,10")});

  // The pick list over the buttons is meant so; the notice over a list with a row is not.
  forms::FloatOver(picker);
  picker->show();
  list->setRowCount(1);
  list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("RR01")));
  exit->move(200, 10);
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_EQ(cuts, QStringList{QStringLiteral("lblNotice (over grdList): 150x20 of it at 60,120")});
}

// Lists of items: an item wider than the list (and the bar that scrolls
// across to it), and columns laid out with blanks in a type where they do not
// line up; a list that wraps its long items holds them whole.
TEST(CutTexts, FindsListItemsPastTheListsWidth) {
  QWidget window;
  window.resize(400, 300);
  auto* list = new QListWidget(&window);
  list->setObjectName(QStringLiteral("lstListXray"));
  list->setGeometry(0, 0, 160, 200);
  list->addItem(QStringLiteral("Chest pa"));
  list->addItem(QStringLiteral("Lumbosacral spine ap and lateral, with obliques"));
  list->addItem(QStringLiteral("Pelvis ap                                         XR  105"));
  window.show();
  fits::Settle();
  QStringList cuts = fits::CutTexts(window);
  auto has = [&cuts](const char* start) { return HasCut(cuts, start); };
  EXPECT_TRUE(has("lstListXray item 1:")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(has("lstListXray item 2:"));
  EXPECT_TRUE(has("lstListXray item 2 (columns of blanks)"));
  EXPECT_TRUE(has("lstListXray (scroll bar)"));
  EXPECT_EQ(cuts.size(), 4) << cuts.join(QLatin1Char('\n')).toStdString();

  // The code out of sight, the long name wrapped: whole.
  list->item(2)->setText(QStringLiteral("Pelvis ap"));
  list->setWordWrap(true);
  list->setUniformItemSizes(false);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

// A grid column past the grid's right edge where the columns would fit, each
// as wide as its texts: cut, until the grid fits its columns to its width. A
// grid whose texts need more than it has scrolls.
TEST(CutTexts, FindsGridColumnsPastTheEdgeThatWouldFit) {
  QWidget window;
  window.resize(500, 200);
  auto* grid = new controls::FlexGrid(&window);
  grid->setObjectName(QStringLiteral("mshflexClin"));
  grid->setGeometry(0, 0, 460, 150);
  grid->setCols(4);
  grid->setRows(2);
  grid->setFormatString(QStringLiteral("<Admision No.|<Admision Date/Time|<Discharged Date/Time|<Room No."));
  for (int c = 0; c < 4; ++c) grid->setColWidth(c, c == 0 ? 2500 : c == 3 ? 1000 : 4000);
  grid->setTextMatrix(1, 0, QStringLiteral("900101"));
  grid->setTextMatrix(1, 1, QStringLiteral("12/12/2026 8:00:00 AM"));
  window.show();
  fits::Settle();
  QStringList cuts = fits::CutTexts(window);
  ASSERT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(cuts[0].startsWith(QLatin1String("mshflexClin column 2 (past the edge): \"Discharged Date/Time\"")))
      << cuts[0].toStdString();

  controls::FitColumnsToGrid(*grid);
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();

  // Texts that need more than the grid has: it scrolls across, nothing is cut.
  grid->setTextMatrix(1, 2, QString(80, QLatin1Char('W')));
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

// The day view of the operating rooms: rooms that do not fit across it, and a
// case too short for its text.
TEST(CutTexts, FindsDayViewRoomsAcrossAndCasesCut) {
  QWidget window;
  window.resize(700, 500);
  auto* view = new controls::DayView(&window);
  view->setObjectName(QStringLiteral("Schedule1"));
  view->setGeometry(0, 0, 600, 480);
  const QDate day(2026, 5, 4);
  view->setDayStart(QDateTime(QDate(1899, 12, 30), QTime(7, 0)));
  view->setDayLength(720);
  view->setScheduleIncrement(30);
  for (const char* room : {"MAJOR OR 1", "MAJOR OR 2", "MINOR OR"}) view->AddRoom(QString::fromLatin1(room));
  view->AddItem(QString(), day, QStringLiteral("MAJOR OR 2"), QDateTime(day, QTime(8, 0)), 90,
                QStringLiteral("LAPAROSCOPIC CHOLECYSTECTOMY - DR. CRUZ"), QStringLiteral("Elective"));
  window.show();
  fits::Settle();
  QStringList cuts = fits::CutTexts(window);
  EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();

  // Too many rooms for the width; a five-minute case with a long text.
  for (const char* room : {"OB-GYN OR", "CYSTOSCOPY ROOM", "ENDOSCOPY SUITE"}) view->AddRoom(QString::fromLatin1(room));
  view->AddItem(QString(), day, QStringLiteral("MINOR OR"), QDateTime(day, QTime(9, 0)), 5,
                QStringLiteral("INCISION AND DRAINAGE OF A DEEP ABSCESS OF THE LEFT THIGH UNDER LOCAL ANESTHESIA"),
                QString());
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_TRUE(HasCut(cuts, "Schedule1 (rooms)")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "Schedule1 item 1 (lines)"));
  EXPECT_EQ(cuts.size(), 2) << cuts.join(QLatin1Char('\n')).toStdString();
}

// A box whose sunken frame draws two sides in the colour of its face looks cut
// open; the value box draws its border whole.
TEST(CutTexts, FindsFramesOpenOnTheirFace) {
  QWidget window;
  window.resize(300, 100);
  window.setAutoFillBackground(true);
  QPalette white = window.palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Light, Qt::white);
  window.setPalette(white);
  auto* sunken = new QLabel(QStringLiteral("RECOVERY ROOM"), &window);
  sunken->setObjectName(QStringLiteral("lblStation_1"));
  sunken->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  sunken->setGeometry(10, 10, 200, 24);
  auto* value = forms::ValueBox(new QLabel(QStringLiteral("RR"), &window));
  value->setObjectName(QStringLiteral("lblStation_0"));
  value->setGeometry(10, 50, 200, 24);
  window.show();
  fits::Settle();
  const QStringList cuts = fits::CutTexts(window);
  ASSERT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(cuts[0].startsWith(QLatin1String("lblStation_1 (frame open)"))) << cuts[0].toStdString();
}

// A report in the viewer: a number shortened on the paper, and a page wider
// than the viewer at the zoom it shows; at the opening zoom the page's width
// is in sight.
TEST(CutTexts, FindsReportTextsCutAndPagesWiderThanTheViewer) {
  auto form = report::Report::fromText(
      QStringLiteral("[report]\nfont = DejaVu Sans, 9\n[page]\nsize = A4\n[data requests]\nquery = x\n[columns]\n"
                     "column = ExamName | Examination | 60\ncolumn = Requestnum | No. | 5\n"),
      QStringLiteral("LabRequestForm.RPT"));
  auto rows = std::make_shared<ado::ResultSet>();
  rows->names = QStringList{QStringLiteral("ExamName"), QStringLiteral("Requestnum")};
  rows->types.fill(ado::adVarChar, 2);
  rows->cells << QStringLiteral("COMPLETE BLOOD COUNT") << QStringLiteral("PHDEMO0001");
  rows->rowCount = 1;
  form->setData(QStringLiteral("requests"), rows);
  QWidget window;
  window.resize(500, 400);
  auto* view = new report::ReportView(&window);
  view->setObjectName(QStringLiteral("CRViewer1"));
  view->setGeometry(0, 0, 500, 400);
  view->setZoom(125);
  view->setReport(form);
  window.show();
  fits::Settle();
  QStringList cuts = fits::CutTexts(window);
  EXPECT_TRUE(HasCut(cuts, "CRViewer1 (page width): \"LabRequestForm.RPT at 125%\""))
      << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(HasCut(cuts, "CRViewer1 (report LabRequestForm.RPT) page 1: \"PHDEMO0001\""));
  EXPECT_EQ(cuts.size(), 2) << cuts.join(QLatin1Char('\n')).toStdString();

  view->setOpeningZoom(125);
  fits::Settle();
  cuts = fits::CutTexts(window);
  EXPECT_FALSE(HasCut(cuts, "CRViewer1 (page width)")) << cuts.join(QLatin1Char('\n')).toStdString();
}

class TextFitsTest : public fits::Session, public ::testing::WithParamInterface<fits::Entry> {};

TEST_P(TextFitsTest, EveryTextFitsItsControl) {
  QStringList cuts;
  const int shown = fits::Inspect(GetParam(), *this, [&cuts](QWidget& window) {
    for (const QString& c : fits::CutsOnEveryPage(window) + fits::RestoredCuts(window))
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

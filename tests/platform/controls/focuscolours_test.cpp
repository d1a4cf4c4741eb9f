// Of the lists of one window, only the one her keys are in draws its chosen
// line in the selection colours of the focus; the others mark theirs in grey.

#include "platform/controls/focuscolours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/listview.h"

namespace focuscolours_test {
namespace {

using controls::CheckList;
using controls::FlexGrid;
using controls::ListView;

enum class Drawn { Focus, Away, Neither };

// How a chosen line is drawn: the colour a few pixels into its right half
// (the style may shade the selection colour by a step or two).
Drawn drawnAs(QWidget& list, const QRect& line) {
  QApplication::processEvents();
  const QColor c = list.grab().toImage().pixelColor(line.center() + QPoint(line.width() / 4, 0));
  const auto near = [&c](const QColor& wanted) {
    return std::abs(c.red() - wanted.red()) <= 3 && std::abs(c.green() - wanted.green()) <= 3 &&
           std::abs(c.blue() - wanted.blue()) <= 3;
  };
  if (near(QApplication::palette().color(QPalette::Highlight))) return Drawn::Focus;
  if (near(controls::AwaySelection())) return Drawn::Away;
  return Drawn::Neither;
}

TEST(FocusColoursTest, OnlyTheListHerKeysAreInDrawsItsChosenLineInTheColourOfTheFocus) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* checks = new CheckList(&window);
  auto* view = new ListView(&window);
  auto* grid = new FlexGrid(&window);
  auto* button = new QPushButton(QStringLiteral("&Save"), &window);
  for (QWidget* w : std::vector<QWidget*>{checks, view, grid, button}) layout->addWidget(w);
  for (const char* t : {"ALBUMIN", "AMYLASE", "CBC"}) checks->AddItem(QString::fromLatin1(t));
  view->AddColumnHeader(QStringLiteral("Code"), 1500);
  for (const char* t : {"RR", "PH", "CS"}) view->AddListItem(QString::fromLatin1(t));
  grid->setFormatString(QStringLiteral("<Code|<Description"));
  grid->setRows(4);
  grid->setSelectionMode(controls::flexSelectionByRow);
  for (int r = 1; r < 4; ++r) grid->setTextMatrix(r, 1, QStringLiteral("P%1").arg(r));
  window.resize(400, 600);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  checks->KeepCurrent(1);
  view->setSelectedItem(1);
  grid->setRow(2);

  const auto lineOfChecks = [&] {
    return QRect(checks->viewport()->mapTo(checks, checks->visualItemRect(checks->item(1)).topLeft()),
                 checks->visualItemRect(checks->item(1)).size());
  };
  const auto lineOfView = [&] {
    const QRect r = view->visualItemRect(view->topLevelItem(1));
    return QRect(view->viewport()->mapTo(view, r.topLeft()), r.size());
  };
  const auto lineOfGrid = [&] { return grid->cellRect(2, 1); };
  struct Case {
    const char* name;
    QWidget* focus;
    Drawn checks, view, grid;
  };
  const Case cases[] = {
      {"the check list", checks, Drawn::Focus, Drawn::Away, Drawn::Away},
      {"the list view", view, Drawn::Away, Drawn::Focus, Drawn::Away},
      {"the grid", grid->view(), Drawn::Away, Drawn::Away, Drawn::Focus},
      {"a button", button, Drawn::Away, Drawn::Away, Drawn::Away},
  };
  // The colours are the lines' own: the lists keep their palettes (a new
  // one would repaint their headers and scroll bars, and fill the style's
  // cache, at every move of her keys).
  const qint64 palettes[] = {checks->palette().cacheKey(), view->palette().cacheKey()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.focus->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), c.focus);
    EXPECT_EQ(drawnAs(*checks, lineOfChecks()), c.checks);
    EXPECT_EQ(drawnAs(*view, lineOfView()), c.view);
    EXPECT_EQ(drawnAs(*grid, lineOfGrid()), c.grid);
    EXPECT_EQ(checks->palette().cacheKey(), palettes[0]);
    EXPECT_EQ(view->palette().cacheKey(), palettes[1]);
  }

  // A dialog over the window changes nothing of what the window shows.
  checks->setFocus(Qt::TabFocusReason);
  QDialog over(&window);
  over.show();
  over.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
  EXPECT_EQ(drawnAs(*checks, lineOfChecks()), Drawn::Focus);
  EXPECT_EQ(drawnAs(*view, lineOfView()), Drawn::Away);
}

}  // namespace
}  // namespace focuscolours_test

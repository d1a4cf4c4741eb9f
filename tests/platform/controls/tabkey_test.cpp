// Tab and Shift+Tab in a window with a list, as on her desktop: they leave
// the list for the control after or before it, from the list or from a box
// laid over one of its cells (the list's edit box, or a window's own box that
// drops every key it does not take), and the current line stays where it was.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/keys.h"

namespace tabkey_test {
namespace {

// A box, a list of five lines, a button; the list's edit box made last, as
// the windows make theirs.
struct Window {
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  controls::FlexGrid* grid = new controls::FlexGrid(&window);
  QPushButton* after = new QPushButton(QStringLiteral("&Save"), &window);
  controls::GridEditor* box = nullptr;

  Window() {
    before->setObjectName(QStringLiteral("before"));
    after->setObjectName(QStringLiteral("after"));
    grid->setFormatString(QStringLiteral("<# |<Code|<Name"));
    grid->setRows(6);
    for (int r = 1; r < 6; ++r) {
      grid->setTextMatrix(r, 1, QStringLiteral("C%1").arg(r));
      grid->setTextMatrix(r, 2, QStringLiteral("NAME %1").arg(r));
    }
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    box = new controls::GridEditor(grid);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget* focus() const { return window.focusWidget(); }
  void press(Qt::Key key) {
    ASSERT_NE(focus(), nullptr);
    QTest::keyClick(focus(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  }
};

TEST(TabKeyTest, TabAndShiftTabLeaveTheListAndKeepItsLine) {
  enum From { List, ListUnderAnOpenBox, Box, OwnBox, Before, After };
  struct Case {
    const char* name;
    From from;
    Qt::Key key;
    const char* lands;  // objectName, or "list"
  } cases[] = {
      {"Tab from the list", List, Qt::Key_Tab, "after"},
      {"Shift+Tab from the list", List, Qt::Key_Backtab, "before"},
      {"Tab from the list with a box open over its line", ListUnderAnOpenBox, Qt::Key_Tab, "after"},
      {"Tab from the box over a cell", Box, Qt::Key_Tab, "after"},
      {"Shift+Tab from the box over a cell", Box, Qt::Key_Backtab, "before"},
      {"Tab from a window's own box over a cell", OwnBox, Qt::Key_Tab, "after"},
      {"Shift+Tab from a window's own box over a cell", OwnBox, Qt::Key_Backtab, "before"},
      {"Tab into the list", Before, Qt::Key_Tab, "list"},
      {"Shift+Tab into the list", After, Qt::Key_Backtab, "list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    w.grid->setCurrentCell(4, 2);
    if (c.from == Box) {
      QTest::keyClicks(w.box, QStringLiteral("typed"));
    } else if (c.from == OwnBox) {
      // A code box: its code comes from a list only, every key it is typed is dropped.
      w.box->dismiss();
      auto* own = new QLineEdit(w.grid->view()->viewport());
      own->setObjectName(QStringLiteral("own"));
      QObject::connect(forms::KeyEvents::of(own), &forms::KeyEvents::KeyPress, [](int& KeyAscii) { KeyAscii = 0; });
      own->setGeometry(w.grid->view()->viewport()->mapFrom(w.grid, w.grid->cellRect(4, 2).topLeft()).x(), 0, 60, 20);
      own->show();
      own->setFocus();
    } else {
      if (c.from != ListUnderAnOpenBox) w.box->dismiss();
      QWidget* start = c.from == Before ? static_cast<QWidget*>(w.before)
                       : c.from == After ? static_cast<QWidget*>(w.after)
                                         : w.grid->view();
      start->setFocus();
    }
    int tabsHeard = 0;
    QObject::connect(w.grid, &controls::FlexGrid::KeyDown, [&tabsHeard](int& KeyCode, int) {
      if (KeyCode == forms::vbKeyTab) ++tabsHeard;
    });
    w.press(c.key);
    QWidget* expected = QLatin1String(c.lands) == QLatin1String("list") ? static_cast<QWidget*>(w.grid->view())
                                                                        : w.window.findChild<QWidget*>(c.lands);
    EXPECT_EQ(w.focus(), expected) << "the focus is on " << (w.focus() ? w.focus()->objectName().toStdString() : "")
                                   << " " << (w.focus() ? w.focus()->metaObject()->className() : "nothing");
    EXPECT_EQ(w.grid->Row(), 4);
    EXPECT_EQ(w.grid->Col(), 2);
    EXPECT_EQ(tabsHeard, 0) << "Tab is no key of the list's";
    if (c.from == Box) {
      EXPECT_TRUE(w.box->isVisible()) << "the box stays over its cell";
      EXPECT_EQ(w.box->text(), QStringLiteral("TYPED"));
    }
  }
}

// A window whose only stop of Tab is its entry list (its buttons pressed by
// their letters alone): Tab and Shift+Tab from the box over a cell have
// nowhere else to go and leave her in the box, its caret on show, never on
// the list under it, where her keys would show nowhere and Tab would go no
// further.
TEST(TabKeyTest, TabFromTheBoxOfAWindowsOnlyListLeavesHerInTheBox) {
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
    Window w;
    w.before->setFocusPolicy(Qt::NoFocus);
    w.after->setFocusPolicy(Qt::NoFocus);
    w.grid->setCurrentCell(4, 2);
    w.box->setFocus();
    QTest::keyClicks(w.box, QStringLiteral("typed"));
    for (int press = 0; press < 2; ++press) {
      w.press(key);
      EXPECT_EQ(w.focus(), w.box) << "the focus is on " << (w.focus() ? w.focus()->metaObject()->className() : "nothing");
      EXPECT_TRUE(w.box->isVisible());
      EXPECT_EQ(w.box->text(), QStringLiteral("TYPED"));
      EXPECT_EQ(w.grid->Row(), 4);
      EXPECT_EQ(w.grid->Col(), 2);
    }
  }
}

}  // namespace
}  // namespace tabkey_test

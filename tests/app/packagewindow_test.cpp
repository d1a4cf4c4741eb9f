// The package list of Post Charges, opened and closed as the nurse does,
// over and over: each opening is as the first, and of its two lists only the
// one her keys are in draws her line in the colour of the focus.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <functional>

#include "chargeentry/frmListPackage.h"
#include "charges/chargewindow.h"
#include "mainwindow_fixture.h"
#include "platform/controls/flexgrid.h"
#include "support/chosenlines.h"

namespace packagewindow_test {
namespace {

class PackageWindowTest : public apptest::InMainWindow {
 protected:
  // Post Charges of 900101 at work, her caret in its entry box.
  frmCharge& postCharges() {
    frmFinal& chart = chartAtWork(QStringLiteral("900101"));
    QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
    frmCharge* charges = forms::Form<frmCharge>::loaded();
    EXPECT_NE(charges, nullptr);
    return charges ? *charges : forms::Form<frmCharge>::instance();
  }
  // Opens the package list by its letter and runs `inside` on it while it is on show.
  void openPackages(std::function<void(frmListPackage&)> inside) {
    script().onModal(QStringLiteral("frmListPackage"), [inside](QWidget& shown) {
      shown.activateWindow();
      settle();
      inside(static_cast<frmListPackage&>(shown));
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(script().verifyDone()) << "the package list did not open";
  }
  static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    settle();
  }
  // The line of `list` drawn in the colour of the focus, as her keys' line is drawn.
  static bool inFocusColour(controls::FlexGrid& list) { return list.SelectionDrawn() == list.BackColorSel(); }
};

// Whatever she chose or left out before, and however she closed the window,
// it opens with no package chosen, no items nor totals, Accept off and her
// keys in the list of packages.
TEST_F(PackageWindowTest, EachOpeningIsAsTheFirstHoweverItWasClosed) {
  frmCharge& charges = postCharges();
  struct Way {
    const char* name;
    std::function<void(frmListPackage&)> close;
  };
  const Way ways[] = {
      {"Close", [](frmListPackage& p) { QTest::mouseClick(p.cmdOption(0), Qt::LeftButton); }},
      {"Esc", [](frmListPackage&) { key(Qt::Key_Escape); }},
      {"the close box", [](frmListPackage& p) { p.windowHandle()->close(); }},
      {"Accept", [](frmListPackage&) {
         key(Qt::Key_Tab);
         key(Qt::Key_Tab);
         EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cmdOption_1")) << "Tab to Accept";
         key(Qt::Key_Return);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    bool opened = false;
    openPackages([&](frmListPackage& p) {
      opened = true;
      controls::FlexGrid& list = *p.mshflexPackage;
      controls::FlexGrid& items = *p.mshflexPackageItems;
      EXPECT_EQ(QApplication::focusWidget(), list.view()) << "her keys are in the list of packages";
      EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{}) << "no package chosen";
      EXPECT_EQ(list.Row(), 1);
      EXPECT_EQ(p.lblInfo(1)->text(), QString());
      EXPECT_EQ(p.lblInfo(2)->text(), QString());
      EXPECT_EQ(items.Rows(), 2);
      EXPECT_EQ(items.TextMatrix(1, 2), QString()) << "no items of an earlier package";
      EXPECT_FALSE(items.isEnabled());
      EXPECT_EQ(testsupport::HighlightedRows(items), QList<int>{});
      EXPECT_FALSE(p.cmdOption(1)->isEnabled());
      // Her walk: the second package chosen by Down, one of its items left out.
      key(Qt::Key_Down);
      EXPECT_EQ(list.TextMatrix(2, 1), QStringLiteral("RRP02"));
      EXPECT_EQ(p.lblInfo(1)->text(), list.TextMatrix(2, 2));
      EXPECT_GT(items.Rows(), 2);
      testsupport::ClickCell(items, 2, 4);
      EXPECT_EQ(items.TextMatrix(2, 8), charges::kItemLeftOut);
      testsupport::ClickCell(list, 2, 2);
      way.close(p);
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(forms::Form<frmListPackage>::isLoaded() && forms::Form<frmListPackage>::instance().isVisible());
  }
  EXPECT_EQ(charges.mshflexEntry->TextMatrix(1, charges::col::Package), QStringLiteral("RRP02"))
      << "Accept charged the package";
  leaveTheChart();
}

// At the opening neither list shows a line chosen; the package she goes to
// is drawn in the colour of the focus while the packages hold her keys, the
// line of the items grid in grey, and the other way round once Tab takes her
// keys to the items; a package without items leaves its grid empty and grey.
TEST_F(PackageWindowTest, OnlyTheListHerKeysAreInDrawsHerLineInTheColourOfTheFocus) {
  postCharges();
  openPackages([](frmListPackage& p) {
    controls::FlexGrid& list = *p.mshflexPackage;
    controls::FlexGrid& items = *p.mshflexPackageItems;
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
    EXPECT_EQ(testsupport::HighlightedRows(items), QList<int>{}) << "the empty items grid shows no line";

    key(Qt::Key_Down);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
    EXPECT_TRUE(inFocusColour(list));
    EXPECT_EQ(testsupport::HighlightedRows(items), QList<int>{1});
    EXPECT_FALSE(inFocusColour(items)) << "the items grid without her keys";

    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), items.view());
    EXPECT_EQ(testsupport::HighlightedRows(items), QList<int>{1});
    EXPECT_TRUE(inFocusColour(items));
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2}) << "her package stays chosen";
    EXPECT_FALSE(inFocusColour(list));

    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), list.view());
    int rrp04 = 0;
    for (int r = 1; r < list.Rows(); ++r)
      if (list.TextMatrix(r, 1) == QStringLiteral("RRP04")) rrp04 = r;
    ASSERT_GT(rrp04, 2);
    while (list.Row() < rrp04) key(Qt::Key_Down);
    EXPECT_EQ(p.lblInfo(1)->text(), list.TextMatrix(rrp04, 2));
    EXPECT_FALSE(items.isEnabled());
    EXPECT_EQ(testsupport::HighlightedRows(items), QList<int>{}) << "no empty line drawn chosen";
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{rrp04});
    EXPECT_TRUE(inFocusColour(list));
    key(Qt::Key_Escape);
  });
  leaveTheChart();
}

}  // namespace
}  // namespace packagewindow_test

// The department pick-list windows as the chart uses them: filled hidden by
// the chart, shown with the department entry in their box, and every way out
// (Close, Esc, the neurology window's close box) putting the entry back
// unchecked while the window, its check marks and the basket rows stay.

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "picklists_fixture.h"

namespace picklists_test {
namespace {

using controls::CheckList;
using picklisttest::PickListsTest;

TEST_F(PickListsTest, TheSevenWindowsAsDesigned) {
  const struct {
    const char* window;
    const char* caption;
    const char* list;
    const char* box;
    const char* exit;
    bool closeBox;
  } windows[] = {
      {"frmAudio", "Audiometry Examinations", "lstListAudio", "txtAUDept", "cmdAUexit", false},
      {"frmCTfile", "CT Scan Examinations", "lstListCT", "txtCtdept", "cmdCtexit", false},
      {"frmHeart", "Heart Station Examinations", "lstListHS", "txtHSDept", "cmdHSexit", false},
      {"frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "txtNUDept", "cmdNUexit", false},
      {"frmPTFile", "PTExaminations", "lstListPT", "txtPtDept", "cmdPTExit", false},
      {"frmRTfile", "Pulmonary Examinations", "lstListRTS", "txtRTdept", "cmdRTExit", false},
      {"frmNeuRoExams", "Neurology Examinations", "lstListNeuro", "txtNEDept", "cmdNEexit", true},
  };
  for (const auto& w : windows) {
    QWidget* window = chart::PickListWindow(QString::fromLatin1(w.window));
    ASSERT_NE(window, nullptr) << w.window;
    EXPECT_EQ(window->objectName(), QString::fromLatin1(w.window));
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(w.caption));
    auto* list = window->findChild<CheckList*>(QString::fromLatin1(w.list));
    ASSERT_NE(list, nullptr) << w.list;
    EXPECT_TRUE(list->Sorted());
    const QFontInfo font(list->font());
    EXPECT_TRUE(font.fixedPitch()) << w.window;
    EXPECT_DOUBLE_EQ(list->font().pointSizeF(), 9.75);
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(w.box));
    ASSERT_NE(box, nullptr) << w.box;
    EXPECT_TRUE(box->isHidden());
    auto* exit = window->findChild<QPushButton*>(QString::fromLatin1(w.exit));
    ASSERT_NE(exit, nullptr) << w.exit;
    EXPECT_EQ(exit->text(), QStringLiteral("&Close"));
    EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowCloseButtonHint), w.closeBox) << w.window;
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The window loads nothing itself: the chart fills the list.
    EXPECT_EQ(list->ListCount(), 0) << w.window;
  }
}

TEST_F(PickListsTest, CloseHidesTheListWithItsPicksAndPutsTheEntryBack) {
  frmFinal& f = open(QStringLiteral("900101"));
  openFromTheChart(f, QStringLiteral("CT"), QStringLiteral("frmCTfile"), [&](QWidget& w) {
    auto& ct = static_cast<frmCTfile&>(w);
    EXPECT_GT(ct.lstListCT->ListCount(), 0);
    pick(f, QStringLiteral("lstListCT"), 0);
    pick(f, QStringLiteral("lstListCT"), 2);
    ct.cmdCtexit->click();
  });
  EXPECT_FALSE(entryChecked);
  frmCTfile* ct = forms::Form<frmCTfile>::loaded();
  ASSERT_NE(ct, nullptr);
  EXPECT_FALSE(ct->isVisible());
  EXPECT_EQ(ct->lstListCT->SelCount(), 2);
  EXPECT_EQ(basketRows(f).size(), 2);

  // Opened again: the same picks stand.
  openFromTheChart(f, QStringLiteral("CT"), QStringLiteral("frmCTfile"), [&](QWidget& w) {
    EXPECT_EQ(static_cast<frmCTfile&>(w).lstListCT->SelCount(), 2);
    static_cast<frmCTfile&>(w).cmdCtexit->click();
  });
}

TEST_F(PickListsTest, EscAndTheCloseBoxAreTheCloseButton) {
  frmFinal& f = open(QStringLiteral("900101"));
  openFromTheChart(f, QStringLiteral("HS"), QStringLiteral("frmHeart"), [](QWidget& w) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
  });
  EXPECT_FALSE(entryChecked);
  EXPECT_TRUE(forms::Form<frmHeart>::isLoaded());
  EXPECT_FALSE(forms::Form<frmHeart>::loaded()->isVisible());

  // The program's own close unloads a window: the chart's back button does so.
  frmNeuRoExams& neuro = forms::Form<frmNeuRoExams>::instance();
  EXPECT_TRUE(forms::Unload(&neuro));
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<frmNeuRoExams>::isLoaded());
}

}  // namespace

}  // namespace picklists_test

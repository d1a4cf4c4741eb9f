// Single-instance windows, MDI children, modal showing and UnloadAllForms.

#include "platform/forms/forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/forms/script.h"

namespace {

// Cleared in SetUp. Each test window's closeEvent appends here, so a refused close still shows
// that it was tried.
QStringList g_closed;  // objectNames in the order their windows closed

// made counts constructions, so a test can tell a shared window from a new one. Its close is
// always accepted.
class frmAlpha : public QWidget {
  Q_OBJECT
 public:
  frmAlpha() { ++made; }
  static inline int made = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    g_closed << objectName();
    e->accept();
  }
};

class frmBeta : public QWidget {
  Q_OBJECT
 protected:
  void closeEvent(QCloseEvent* e) override {
    g_closed << objectName();
    e->accept();
  }
};

// Refuses to close while it holds unsaved work, as a window that asks first does.
class frmGuarded : public QWidget {
  Q_OBJECT
 public:
  // While true the close is refused. TearDown clears it before unloading, or the window would stay
  // loaded.
  bool dirty = true;

 protected:
  void closeEvent(QCloseEvent* e) override {
    g_closed << objectName();
    if (dirty)
      e->ignore();
    else
      e->accept();
  }
};

// The OK button is named cmdOK so script handlers can find it. Clicking it accepts the dialog,
// which ends ShowModal with Accepted.
class frmDialog : public QDialog {
  Q_OBJECT
 public:
  frmDialog() {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
};

// Failures reported through the script are collected in failures instead of failing at once, so
// tests can check their messages.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_closed.clear();
    auto& script = forms::Script::instance();
    script.reset();
    script.setFailureHook([this](const QString& f) { failures << f; });
  }
  // Unloads each window class a test may load, then flushes deferred deletions and clears the main
  // window and the MDI area. The failure hook is cleared because it captures this fixture.
  void TearDown() override {
    forms::Form<frmAlpha>::unload();
    forms::Form<frmBeta>::unload();
    if (auto* g = forms::Form<frmGuarded>::loaded()) {
      g->dirty = false;
      forms::Form<frmGuarded>::unload();
    }
    forms::Form<frmDialog>::unload();
    forms::FlushUnloaded();
    forms::SetMdiArea(nullptr);
    forms::SetMainWindow(nullptr);
    auto& script = forms::Script::instance();
    script.setFailureHook({});
    script.reset();
  }
  QStringList failures;
};

// made rising by exactly one shows that the second instance() call reused the window.
TEST_F(FormsTest, FirstAccessLoadsHiddenAndLaterAccessesShareIt) {
  const int before = frmAlpha::made;
  EXPECT_FALSE(forms::Form<frmAlpha>::isLoaded());
  frmAlpha& a = forms::Form<frmAlpha>::instance();
  EXPECT_TRUE(forms::Form<frmAlpha>::isLoaded());
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(&a, &forms::Form<frmAlpha>::instance());
  EXPECT_EQ(frmAlpha::made, before + 1);
  EXPECT_EQ(a.objectName(), QStringLiteral("frmAlpha")) << "the class name names a window that has no name";
}

// unload hides the window at once, but the object is destroyed only by FlushUnloaded, which the
// QPointer sees turning null.
TEST_F(FormsTest, UnloadDestroysAndTheNextAccessMakesANewWindow) {
  QPointer<frmAlpha> first = &forms::Form<frmAlpha>::instance();
  first->show();
  EXPECT_TRUE(forms::Form<frmAlpha>::unload());
  EXPECT_FALSE(forms::Form<frmAlpha>::isLoaded());
  EXPECT_FALSE(first->isVisible());
  forms::FlushUnloaded();
  EXPECT_TRUE(first.isNull());
  frmAlpha& second = forms::Form<frmAlpha>::instance();
  EXPECT_NE(&second, first.data());
}

// Closing the window directly unloads it too, after its closeEvent has run.
TEST_F(FormsTest, ClosingTheWindowUnloadsIt) {
  frmAlpha& a = forms::Form<frmAlpha>::instance();
  a.show();
  EXPECT_TRUE(a.close());
  EXPECT_FALSE(forms::Form<frmAlpha>::isLoaded());
  EXPECT_EQ(g_closed, QStringList{QStringLiteral("frmAlpha")});
}

// unload returns false when closeEvent ignores the close. The window stays loaded and visible
// until dirty is cleared.
TEST_F(FormsTest, AWindowThatRefusesToCloseStaysLoaded) {
  frmGuarded& g = forms::Form<frmGuarded>::instance();
  g.show();
  EXPECT_FALSE(forms::Form<frmGuarded>::unload());
  EXPECT_TRUE(forms::Form<frmGuarded>::isLoaded());
  EXPECT_TRUE(g.isVisible());
  g.dirty = false;
  EXPECT_TRUE(forms::Form<frmGuarded>::unload());
  EXPECT_FALSE(forms::Form<frmGuarded>::isLoaded());
}

// Loaded as Beta, Guarded, Alpha, they close in reverse order, and frmGuarded refusing does not
// stop frmBeta from closing after it.
TEST_F(FormsTest, UnloadAllFormsClosesTheLastLoadedFirstAndKeepsTheMainWindow) {
  QMainWindow main;
  forms::SetMainWindow(&main);
  forms::Form<frmBeta>::instance();
  forms::Form<frmGuarded>::instance().dirty = true;
  forms::Form<frmAlpha>::instance();
  forms::UnloadAllForms();
  EXPECT_EQ(g_closed,
            (QStringList{QStringLiteral("frmAlpha"), QStringLiteral("frmGuarded"), QStringLiteral("frmBeta")}));
  EXPECT_FALSE(forms::Form<frmAlpha>::isLoaded());
  EXPECT_FALSE(forms::Form<frmBeta>::isLoaded());
  EXPECT_TRUE(forms::Form<frmGuarded>::isLoaded()) << "a refusing window is passed over, not forced";
}

TEST_F(FormsTest, UnloadAllFormsLeavesTheMainWindowLoaded) {
  // The main window is itself a Form window of the program.
  frmBeta& main = forms::Form<frmBeta>::instance();
  // A Form window made the main window is exempt, so only frmAlpha closes.
  forms::SetMainWindow(&main);
  forms::Form<frmAlpha>::instance();
  forms::UnloadAllForms();
  EXPECT_EQ(g_closed, QStringList{QStringLiteral("frmAlpha")});
  EXPECT_TRUE(forms::Form<frmBeta>::isLoaded());
}

TEST_F(FormsTest, MdiChildSitsInTheAreaAndUnloadTakesItsFrameAlong) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.show();
  forms::SetMdiArea(area);
  // Setting the MDI area also makes its main window the program's main window.
  EXPECT_EQ(forms::MainWindow(), &main);

  frmAlpha& a = forms::Form<frmAlpha>::instance();
  forms::ShowMdiChild(&a);
  ASSERT_EQ(area->subWindowList().size(), 1);
  EXPECT_EQ(area->subWindowList().first()->widget(), &a);
  forms::ShowMdiChild(&a);  // shown again: the same frame
  EXPECT_EQ(area->subWindowList().size(), 1);

  // The frame is removed as well, but subWindowList is empty only after FlushUnloaded.
  EXPECT_TRUE(forms::Form<frmAlpha>::unload());
  EXPECT_FALSE(forms::Form<frmAlpha>::isLoaded());
  forms::FlushUnloaded();
  EXPECT_TRUE(area->subWindowList().isEmpty());
}

// The area narrows and widens under the windows in it (a strip beside it
// shown and hidden, the main window restored): each is fitted to the room the
// area has without scroll bars, down to its least size, and given back its
// own size when the room comes back. Only a window that cannot be made small
// enough leaves the area a scroll bar.
TEST_F(FormsTest, AWindowInTheAreaIsFittedToTheRoomTheAreaHasWheneverItChanges) {
  // The area shares a 1000-pixel row with a strip of fixed width, so a strip W wide leaves the
  // area 1000 - W. A 400 strip leaves 600, less than the 850 given to the window.
  QMainWindow main;
  auto* central = new QWidget(&main);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* area = new QMdiArea(central);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  row->addWidget(area, 1);
  auto* strip = new QWidget(central);
  row->addWidget(strip);
  strip->hide();
  main.setCentralWidget(central);
  main.resize(1000, 700);
  main.show();
  QApplication::processEvents();
  forms::SetMdiArea(area);

  frmAlpha& a = forms::Form<frmAlpha>::instance();
  a.setMinimumSize(400, 300);
  forms::ShowMdiChild(&a);
  QMdiSubWindow* sub = area->subWindowList().first();
  // As large as the window lays itself out.
  sub->resize(850, 500);
  const QSize own = sub->size();
  const auto scrollBars = [&] {
    QApplication::processEvents();
    return QList<bool>{area->horizontalScrollBar()->isVisible(), area->verticalScrollBar()->isVisible()};
  };
  const QList<bool> none{false, false};
  ASSERT_EQ(scrollBars(), none);

  struct Step {
    const char* what;
    int strip;     // the strip's width; 0: hidden
    int expected;  // the frame's width; 0: its own
    bool across;   // a scroll bar across the area
  };
  // An 800 strip leaves the area 200 pixels, less than the 400 minimum, so the frame stops at this
  // width and a scroll bar appears across the area.
  const int least = sub->minimumSizeHint().width();
  const Step steps[] = {
      {"a strip narrows the area below the window's width", 400, 1000 - 400, false},
      {"the strip goes: the window's own width again", 0, 0, false},
      {"an area narrower than the window's least size", 800, least, true},
      {"the strip narrower again", 300, 1000 - 300, false},
      {"and gone", 0, 0, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.strip) {
      strip->setFixedWidth(step.strip);
      strip->show();
    } else {
      strip->hide();
    }
    QApplication::processEvents();
    // An expected width of 0 means the frame's own width from before it was squeezed, 850.
    EXPECT_EQ(sub->width(), step.expected ? step.expected : own.width());
    EXPECT_EQ(sub->height(), own.height()) << "the area's height did not change";
    EXPECT_EQ(scrollBars(), (QList<bool>{step.across, false}));
    EXPECT_GE(sub->x(), 0);
    // Without a scroll bar the frame must lie wholly inside the viewport.
    if (!step.across) EXPECT_LE(sub->geometry().right(), area->viewport()->width() - 1);
  }

  // A size the window is given meanwhile is its own from then on.
  sub->resize(600, own.height());
  // Resized by hand to 600, the frame keeps 600 both when a 300 strip leaves it 700 pixels and
  // when the strip goes.
  strip->setFixedWidth(300);
  strip->show();
  QApplication::processEvents();
  EXPECT_EQ(sub->width(), 600);
  strip->hide();
  QApplication::processEvents();
  EXPECT_EQ(sub->width(), 600);
}

// The handler runs while the dialog is showing and clicks OK, which ends the modal loop with
// Accepted. verifyDone passes because the one handler was used.
TEST_F(FormsTest, ModalWindowRunsItsScriptHandlerAndReturnsTheDialogsResult) {
  auto& script = forms::Script::instance();
  bool visibleInHandler = false;
  script.onModal(QStringLiteral("frmDialog"), [&](QWidget& w) {
    visibleInHandler = w.isVisible();
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  const int result = forms::ShowModal(forms::Form<frmDialog>::instance());
  EXPECT_TRUE(visibleInHandler);
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_FALSE(forms::Form<frmDialog>::instance().isVisible());
  EXPECT_EQ(script.modalWindows(), QStringList{QStringLiteral("frmDialog")});
  EXPECT_TRUE(script.verifyDone());
  EXPECT_TRUE(failures.isEmpty());
}

// With no handler, ShowModal returns 0, reports one failure naming both the class and the window
// title, and leaves the dialog hidden.
TEST_F(FormsTest, ModalWindowWithoutAHandlerFailsNamingItAndComesBackClosed) {
  frmDialog& d = forms::Form<frmDialog>::instance();
  d.setWindowTitle(QStringLiteral("Remarks"));
  EXPECT_EQ(forms::ShowModal(d), 0);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("frmDialog")));
  EXPECT_TRUE(failures[0].contains(QStringLiteral("Remarks")));
  EXPECT_FALSE(d.isVisible());
}

// A handler that returns with the window still shown is reported as "still open", and the window
// is hidden anyway.
TEST_F(FormsTest, HandlerThatLeavesTheWindowOpenFails) {
  forms::Script::instance().onModal(QStringLiteral("frmDialog"), [](QWidget&) {});
  forms::ShowModal(forms::Form<frmDialog>::instance());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("still open")));
  EXPECT_FALSE(forms::Form<frmDialog>::instance().isVisible());
}

// Unloading from inside the handler is no failure, though the window is no longer loaded when
// ShowModal resumes.
TEST_F(FormsTest, HandlerMayUnloadTheWindowItRunsOn) {
  forms::Script::instance().onModal(QStringLiteral("frmAlpha"), [](QWidget&) { forms::Form<frmAlpha>::unload(); });
  forms::ShowModal(forms::Form<frmAlpha>::instance());
  EXPECT_TRUE(failures.isEmpty());
  EXPECT_FALSE(forms::Form<frmAlpha>::isLoaded());
}

// A handler for a window that is never shown makes verifyDone return false and report that
// window's name.
TEST_F(FormsTest, UnusedModalHandlerFailsAtVerify) {
  forms::Script::instance().onModal(QStringLiteral("frmNeverShown"), [](QWidget&) {});
  EXPECT_FALSE(forms::Script::instance().verifyDone());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("frmNeverShown")));
}

}  // namespace

#include "forms_test.moc"

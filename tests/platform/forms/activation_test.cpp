// A window's Activate handler: on show, on its own activation as a top-level
// window, and as an MDI child on its frame's activation only.

#include "platform/forms/activation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/forms/forms.h"
#include "platform/forms/script.h"

namespace activation_test {
namespace {

TEST(Activation, ATopLevelWindowOnShowAndOnItsActivation) {
  QWidget window;
  int calls = 0;
  forms::OnActivation(&window, [&] { ++calls; });
  window.show();
  EXPECT_EQ(calls, 1);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&window, &activate);
  EXPECT_EQ(calls, 2);
  QEvent other(QEvent::WindowDeactivate);
  QApplication::sendEvent(&window, &other);
  EXPECT_EQ(calls, 2);
}

TEST(Activation, AnMdiChildOnItsFrameBecomingActive) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  auto* first = new QWidget;
  auto* second = new QWidget;
  int firstCalls = 0, secondCalls = 0;
  forms::OnActivation(first, [&] { ++firstCalls; });
  forms::OnActivation(second, [&] { ++secondCalls; });
  QMdiSubWindow* firstFrame = area.addSubWindow(first);
  QMdiSubWindow* secondFrame = area.addSubWindow(second);
  firstFrame->show();
  secondFrame->show();
  const int firstShown = firstCalls;
  const int secondShown = secondCalls;
  EXPECT_GE(firstShown, 1);
  EXPECT_GE(secondShown, 1);
  area.setActiveSubWindow(firstFrame);
  area.setActiveSubWindow(secondFrame);
  area.setActiveSubWindow(firstFrame);
  EXPECT_EQ(secondCalls, secondShown + 1);
  EXPECT_GE(firstCalls, firstShown + 1);
  // Shown again later: the frame is watched once, not once per show.
  const int before = secondCalls;
  second->hide();
  second->show();
  area.setActiveSubWindow(secondFrame);
  EXPECT_EQ(secondCalls, before + 2);
}

}  // namespace
}  // namespace activation_test

// --- Where the nurse returns when a window closes ----------------------------------------

namespace returning_test {
namespace {

// A window with a box to hold the focus.
class Window : public QWidget {
 public:
  explicit Window(const QString& name) {
    setObjectName(name);
    box = new QLineEdit(this);
    box->setObjectName(name + QStringLiteral("_box"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    forms::detail::RegisterForm(this, &keepsNoPointer);
  }
  QLineEdit* box;

 private:
  static void keepsNoPointer() {}
};

// The main window with the patient list and a chart in its MDI area, the chart active.
class OpenersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Script::instance().reset();
    main.setObjectName(QStringLiteral("main"));
    main.setCentralWidget(area);
    main.resize(1000, 700);
    forms::SetMdiArea(area);
    main.show();
    main.activateWindow();
    settle();
    list = open(QStringLiteral("list"));
    chart = open(QStringLiteral("chart"));
    chart->box->setFocus();
    settle();
    ASSERT_TRUE(atWork(chart));
  }
  void TearDown() override {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    forms::SetMdiArea(nullptr);
    EXPECT_TRUE(forms::Script::instance().verifyDone());
    forms::Script::instance().reset();
  }

  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  Window* open(const QString& name) {
    auto* w = new Window(name);
    forms::ShowMdiChild(w);
    return w;
  }
  // The nurse works in `window`: it is the active window (the main window's active
  // MDI child) and holds the focus.
  ::testing::AssertionResult atWork(QWidget* window) {
    settle();
    QMdiSubWindow* sub = area->activeSubWindow();
    const bool mdi = qobject_cast<QMdiSubWindow*>(window->parentWidget()) != nullptr;
    QWidget* active = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    const bool ok = (mdi ? active == &main && sub && sub->widget() == window : active == window) && focus &&
                    window->isAncestorOf(focus);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "active window " << (active ? active->objectName().toStdString() : "none")
                                         << ", active MDI child "
                                         << (sub ? sub->widget()->objectName().toStdString() : "none") << ", focus "
                                         << (focus ? focus->objectName().toStdString() : "none");
  }

  QMainWindow main;
  QMdiArea* area = new QMdiArea;
  Window* list = nullptr;
  Window* chart = nullptr;
};

TEST_F(OpenersTest, ClosingAWindowReturnsToTheWindowThatOpenedIt) {
  // Each way a window closes, for each way it was shown.
  const struct {
    const char* name;
    std::function<void(Window&)> show;
    std::function<void(Window&)> close;
  } cases[] = {
      {"an MDI child unloaded", [](Window& w) { forms::ShowMdiChild(&w); }, [](Window& w) { forms::Unload(&w); }},
      {"an MDI child by its frame's close box", [](Window& w) { forms::ShowMdiChild(&w); },
       [](Window& w) { w.parentWidget()->close(); }},
      {"a top-level window closed", [](Window& w) { forms::ShowModeless(w); }, [](Window& w) { w.close(); }},
      {"a modal window closing itself",
       [](Window& w) {
         forms::Script::instance().onModal(QStringLiteral("work"), [](QWidget& m) { m.close(); });
         forms::ShowModal(w);
       },
       [](Window&) {}},
      {"a modal window hiding itself",
       [](Window& w) {
         forms::Script::instance().onModal(QStringLiteral("work"), [](QWidget& m) { m.hide(); });
         forms::ShowModal(w);
       },
       [](Window& w) { forms::Unload(&w); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* work = new Window(QStringLiteral("work"));
    c.show(*work);
    c.close(*work);
    EXPECT_TRUE(atWork(chart));
    forms::FlushUnloaded();
  }
}

TEST_F(OpenersTest, AWindowOpenedFromAnotherReturnsToItAndThatOneToTheChart) {
  Window* charges = open(QStringLiteral("charges"));
  charges->box->setFocus();
  Window* viewer = open(QStringLiteral("viewer"));
  ASSERT_TRUE(atWork(viewer));
  forms::Unload(viewer);
  EXPECT_TRUE(atWork(charges));
  forms::Unload(charges);
  EXPECT_TRUE(atWork(chart));
  // A modal window opened from a modal one returns to it.
  auto& script = forms::Script::instance();
  Window* menu = new Window(QStringLiteral("menu"));
  QPointer<QWidget> openerOfSheet;
  script.onModal(QStringLiteral("menu"), [&](QWidget& m) {
    auto* sheet = new Window(QStringLiteral("sheet"));
    script.onModal(QStringLiteral("sheet"), [&](QWidget& s) {
      openerOfSheet = forms::Opener(&s);
      s.close();
    });
    forms::ShowModal(*sheet);
    EXPECT_TRUE(atWork(&m));
    m.close();
  });
  forms::ShowModal(*menu);
  EXPECT_EQ(openerOfSheet, menu);
  EXPECT_TRUE(atWork(chart));
}

TEST_F(OpenersTest, AWindowWhoseOpenerWentFirstReturnsToTheOpenersOpener) {
  Window* charges = open(QStringLiteral("charges"));
  Window* viewer = open(QStringLiteral("viewer"));
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(charges->parentWidget()));
  forms::Unload(charges);
  forms::FlushUnloaded();
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(viewer->parentWidget()));
  ASSERT_TRUE(atWork(viewer));
  EXPECT_EQ(forms::Opener(viewer), chart);
  forms::Unload(viewer);
  EXPECT_TRUE(atWork(chart));
}

TEST_F(OpenersTest, AWindowClosedWhileTheNurseWorksElsewhereLeavesHerThere) {
  Window* charges = open(QStringLiteral("charges"));
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  list->box->setFocus();
  ASSERT_TRUE(atWork(list));
  forms::Unload(charges);
  EXPECT_TRUE(atWork(list));
  // Minimised, a window returns nowhere either.
  Window* notes = open(QStringLiteral("notes"));
  ASSERT_TRUE(atWork(notes));
  qobject_cast<QMdiSubWindow*>(notes->parentWidget())->showMinimized();
  EXPECT_EQ(area->activeSubWindow()->widget(), notes);
  // Shutting down, no window hands the focus on.
  auto* work = new Window(QStringLiteral("work"));
  forms::ShowModeless(*work);
  ASSERT_TRUE(atWork(work));
  forms::UnloadAllForms();
  settle();
  EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

// A window of its own over the main window (the clinical assessment): a
// message box shown over it goes with no window active after it, and the
// dialog opened next still returns to it, not to the main window's child.
TEST_F(OpenersTest, AWindowOfItsOwnGetsBackItsBoxesAndTheDialogsAfterThem) {
  auto* assessment = new Window(QStringLiteral("assessment"));
  forms::ShowModeless(*assessment);
  assessment->box->setFocus();
  ASSERT_TRUE(atWork(assessment));
  for (int box = 0; box < 2; ++box) {
    SCOPED_TRACE(box);
    {
      // Shown modally as the message box is: not through ShowModal.
      QDialog question(assessment);
      question.setModal(true);
      question.show();
      question.activateWindow();
      settle();
      ASSERT_EQ(QApplication::activeWindow(), &question);
      question.hide();
    }
    EXPECT_EQ(forms::ActiveForm(), assessment) << "no window active: she is still in the assessment";
    auto* remarks = new Window(QStringLiteral("remarks"));
    QPointer<QWidget> returnsTo;
    forms::Script::instance().onModal(QStringLiteral("remarks"), [&](QWidget& m) {
      returnsTo = forms::Opener(&m);
      m.close();
    });
    forms::ShowModal(*remarks);
    EXPECT_EQ(returnsTo, assessment);
    EXPECT_TRUE(atWork(assessment));
    forms::FlushUnloaded();
  }
}

// A window with a button that opens a window and puts its own window right
// once that one is gone: the box it lays out for her next entry, given the
// focus and hidden again (an entry box over a list's last line).
class Puts : public QWidget {
 public:
  // The box of the list, which hands the focus on through the list around it as it goes.
  class Box : public QLineEdit {
   public:
    explicit Box(QListWidget* list) : QLineEdit(list->viewport()), list_(list) { setObjectName("box"); }

   protected:
    bool focusNextPrevChild(bool next) override {
      list_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return QLineEdit::focusNextPrevChild(next);
    }

   private:
    QListWidget* list_;
  };

  Puts() {
    setObjectName(QStringLiteral("charges"));
    auto* layout = new QVBoxLayout(this);
    for (auto [control, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {entry = new QListWidget(this), "entry"},
             {save = new QPushButton(QStringLiteral("&Save"), this), "save"},
             {view = new QPushButton(QStringLiteral("&View"), this), "view"},
             {posted = new QListWidget(this), "posted"}}) {
      control->setObjectName(QString::fromLatin1(name));
      layout->addWidget(control);
    }
    box = new Box(entry);
    box->hide();
    forms::detail::RegisterForm(this, &keepsNoPointer);
  }
  QListWidget* entry;
  Box* box;
  QPushButton* save;
  QPushButton* view;
  QListWidget* posted;

 private:
  static void keepsNoPointer() {}
};

// She clicks a button that opens a window, closes it, and the program gives
// the focus to a control of her window and then hides that control or turns
// it off (the entry box laid over a list's last line and hidden again): the
// focus is back on the button, whose Enter opens the window again. Where the
// program leaves the focus on show, it stays there; where she has typed in
// the box since, the box hidden hands the focus on as ever, not to the button.
TEST_F(OpenersTest, TheButtonSheOpenedAWindowFromGetsBackTheFocusTheProgramTookAndDropped) {
  auto& script = forms::Script::instance();
  const auto boxShown = [](Puts& w) {
    w.box->show();
    w.box->setFocus();
  };
  const struct {
    const char* name;
    // What the program does once the window is gone.
    std::function<void(Puts&)> after;
    // Where the focus is then; the button when not given.
    std::function<QWidget*(Puts&)> focus = nullptr;
  } cases[] = {
      {"the box given the focus and hidden",
       [boxShown](Puts& w) {
         boxShown(w);
         w.box->hide();
       }},
      {"the box given the focus and turned off",
       [boxShown](Puts& w) {
         boxShown(w);
         w.box->setEnabled(false);
       }},
      {"the box given the focus and left on show", boxShown, [](Puts& w) -> QWidget* { return w.box; }},
  };
  const auto focusName = [] {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string("none");
  };
  // Puts's View opens a window, then `after` runs.
  const auto viewOpens = [&script](Puts* w, const std::function<void(Puts&)>& after) {
    QObject::connect(w->view, &QPushButton::clicked, w, [w, &script, after] {
      auto* packages = new Window(QStringLiteral("packages"));
      script.onModal(QStringLiteral("packages"), [](QWidget& m) { m.close(); });
      forms::ShowModal(*packages);
      forms::Unload(packages);
      after(*w);
    });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* w = new Puts;
    forms::ShowMdiChild(w);
    w->entry->setFocus();
    ASSERT_TRUE(atWork(w));
    viewOpens(w, c.after);
    QWidget* expected = c.focus ? c.focus(*w) : w->view;
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(time == 0 ? "clicked" : "Enter on it");
      if (time == 0)
        QTest::mouseClick(w->view, Qt::LeftButton);
      else
        QTest::keyClick(w->view, Qt::Key_Return);
      EXPECT_TRUE(script.verifyDone()) << "the window did not open";
      EXPECT_TRUE(atWork(w));
      EXPECT_EQ(QApplication::focusWidget(), expected) << "the focus is on " << focusName();
      w->box->setEnabled(true);
      if (expected != w->view) break;
      // Her Enter on the button, where she is.
      w->view->setFocus();
    }
    forms::Unload(w);
    forms::FlushUnloaded();
  }

  // She types in the box the program gave her, then the program hides it:
  // the box hands the focus on through its list as it goes, and the focus
  // goes on in her window to no button (Save after the list).
  SCOPED_TRACE("she types in the box, then the program hides it");
  auto* w = new Puts;
  forms::ShowMdiChild(w);
  viewOpens(w, boxShown);
  QTest::mouseClick(w->view, Qt::LeftButton);
  ASSERT_TRUE(atWork(w));
  ASSERT_EQ(QApplication::focusWidget(), w->box);
  QTest::keyClicks(w->box, QStringLiteral("RR"));
  w->box->hide();
  EXPECT_TRUE(atWork(w));
  EXPECT_EQ(qobject_cast<QAbstractButton*>(QApplication::focusWidget()), nullptr) << "the focus is on " << focusName();
  forms::Unload(w);
  forms::FlushUnloaded();
}

}  // namespace
}  // namespace returning_test

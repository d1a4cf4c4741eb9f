// A button pressed by its letter (Alt and the letter) is the control she
// used, exactly as one she clicked or pressed Enter on: every button whose
// press ends in a sign-in, a message or a viewer, pressed by its letter from
// where she works (a list she ticked in, the box she types into), leaves the
// focus where her click leaves it once the sign-in, message or viewer is done
// with, in her window: on the button, or where the window puts it for her
// next line.
//
// And the main window's menu bar in the station's own main window: a letter
// the chart carries does one thing, in the chart, on every page, and never
// lights a title of the menu bar; while the menu bar holds her keys (a menu
// closed with Esc, Alt alone) the title it holds them on is drawn active, and
// Esc gives her keys back to the control she left. A letter that titles share
// opens the first of them from her window, every time; only in the menu bar
// does it go on to the next. A title that is itself a command runs by its
// letter and leaves no title lit.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assessment/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "chart/frmRequestingDoctor.h"
#include "chart/orderentry.h"
#include "core/examitems.h"
#include "core/frmReportViewer.h"
#include "discharge/windows.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/msgbox.h"
#include "receivables/frmRecievable.h"
#include "receivables/register.h"
#include "requests/frmRemarks.h"
#include "requests/register.h"
#include "shell/frmSearch.h"
#include "shell/mainmenus.h"
#include "shell/mdiOrMenu.h"
#include "shell/patientlist.h"

namespace letters_test {
namespace {

const QString kPatient = QStringLiteral("900101");
const QString kCashPatient = QStringLiteral("900103");  // on cash basis for the recovery room

// How she presses the button.
enum class Way { Click, Letter };

class LetterTest : public apptest::InMainWindow {
 public:
  using InMainWindow::enter;
  using InMainWindow::focusOn;
  using InMainWindow::script;
  using InMainWindow::validateAs;
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

 protected:
  void SetUp() override {
    InMainWindow::SetUp();
    requests::RegisterWindows();
    // Each posting prints its charge slip, which she reads in its viewer.
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 1"));
    setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
    // Every message box stands on screen for a moment, as hers does.
    script().setShowsMessageBoxes(true);
  }

  // The window `control` stands in: the window inside an MDI frame, else its top-level window.
  static QWidget* formOf(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
      if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return nullptr;
  }

 public:
  // Presses `button` her way: a click, or its letter from where her focus is
  // (not on the button), the button then shown pressed for a moment as the
  // platform shows it.
  void pressIt(QAbstractButton* button) {
    if (way_ == Way::Click) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
    const QKeySequence letter = QKeySequence::mnemonic(button->text());
    ASSERT_FALSE(letter.isEmpty()) << button->text().toStdString() << " has no letter";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus, button) << "she presses the letter from where she works, not on the button";
    QTest::keyClick(focus, letter[0].key(), Qt::AltModifier);
    QTest::qWait(300);
  }

  // She works in the window of `control`, the focus on `control`.
  void landsOn(QWidget* control) {
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(atWork(formOf(control)));
    EXPECT_TRUE(focusOn(control));
  }

  // Closes the viewer in front with Esc, as she does.
  void closeTheViewerWithEsc() {
    core::ReportWindow* open = viewer();
    ASSERT_NE(open, nullptr) << "no viewer opened";
    ASSERT_TRUE(atWork(open));
    press(Qt::Key_Escape);
    forms::FlushUnloaded();
    settle();
    EXPECT_EQ(viewer(), nullptr) << "the viewer is still open";
  }

  Way way_ = Way::Click;
};

// One button: how she reaches it from the chart, presses it (pressIt) and
// ends what it brings, checking (landsOn) that the focus is back where her
// click leaves it.
struct Button {
  const char* name;
  std::function<void(LetterTest&, frmFinal&)> walk;
  QString admission = kPatient;
};

TEST_F(LetterTest, AButtonPressedByItsLetterLeavesTheFocusWhereHerClickDoes) {
  const Button buttons[] = {
      {"Send Requests: an exam ticked with Space in its list, Save: her sign-in, the requesting doctor, the "
       "laboratory's request form closed with Esc; Save",
       [](LetterTest& w, frmFinal& chart) {
         controls::CheckList* exams = chart::ExamList(chart, QStringLiteral("lstListLaboratory"));
         ASSERT_NE(exams, nullptr);
         // A new exam each time: the one sent before is no longer to be sent today.
         const QString code = w.way_ == Way::Click ? QStringLiteral("CBC") : QStringLiteral("ESR");
         int at = -1;
         for (int i = 0; i < exams->ListCount() && at < 0; ++i)
           if (core::ExamItemOf(*exams, i).Code == code) at = i;
         ASSERT_GE(at, 0) << code.toStdString() << " is not in the laboratory list";
         ASSERT_TRUE(w.focusOn(exams)) << "the chart opens in the list she ticks in";
         exams->setCurrentRow(at);
         w.script().onModal(QStringLiteral("frmRemarks"),
                            [](QWidget& remarks) { static_cast<frmRemarks&>(remarks).Command1_Click(); });
         QTest::keyClick(exams, Qt::Key_Space);
         ASSERT_TRUE(w.script().verifyDone());
         w.validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         // Enter at the doctor the window proposes, in the window in front.
         w.script().onModal(QStringLiteral("frmRequestingDoctor"), [](QWidget& doctor) {
           doctor.activateWindow();
           EXPECT_TRUE(QTest::qWaitForWindowActive(&doctor));
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
           if (doctor.isVisible()) static_cast<frmRequestingDoctor&>(doctor).cmdOption->click();
         });
         w.pressIt(chart.cmdSave);
         ASSERT_TRUE(w.script().verifyDone());
         w.closeTheViewerWithEsc();
         w.landsOn(chart.cmdSave);
       }},
      {"Send Requests, nothing in the basket, the caret in the laboratory list, Save: the refusal; Save",
       [](LetterTest& w, frmFinal& chart) {
         chart::ExamList(chart, QStringLiteral("lstListLaboratory"))->setFocus();
         w.script().expectMessage(QStringLiteral("No data to save."), QString(), forms::vbOK);
         w.pressIt(chart.cmdSave);
         w.landsOn(chart.cmdSave);
       }},
      {"the chart, Back to Patient list from the laboratory list: No to the question; Back to Patient list",
       [](LetterTest& w, frmFinal& chart) {
         chart::ExamList(chart, QStringLiteral("lstListLaboratory"))->setFocus();
         w.script().expectMessage(QStringLiteral("Do you want to close the current window?"),
                                  QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbNo);
         w.pressIt(chart.cmdExit);
         w.landsOn(chart.cmdExit);
       }},
      {"Request Status, a report picked in its list, Exit: No to the question; Exit",
       [](LetterTest& w, frmFinal& chart) {
         clickTab(chart.tabSSTab1, 1);
         clickCell(*chart.mshflexReports, 1, 3);
         w.script().expectMessage(QStringLiteral("Do you want to close the current window?"),
                                  QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbNo);
         w.pressIt(chart.cmdView[1]);
         w.landsOn(chart.cmdView[1]);
       }},
      {"Pharmacy, Request Entry, nothing entered, the caret in the entry, Delete: the refusal; Delete",
       [](LetterTest& w, frmFinal& chart) {
         w.script().onModal(QStringLiteral("frmPharmacyRequest"), [&w](QWidget& window) {
           auto& menu = static_cast<frmPharmacyRequest&>(window);
           w.script().onModal(QStringLiteral("frmPHEntry"), [&w](QWidget& opened) {
             auto& entry = static_cast<frmPHEntry&>(opened);
             ASSERT_TRUE(w.focusOn(entry.txtEntry));
             w.script().expectMessage(QStringLiteral("Row cannot be deleted because there are no entries yet."),
                                      QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
             w.pressIt(entry.cmdMedOption[2]);
             w.landsOn(entry.cmdMedOption[2]);
             entry.close();
           });
           LetterTest::click(menu.cmdRequest[1]);
           menu.cmdRequest[2]->click();
         });
         LetterTest::click(chart.cmdNextPatient[1]);
         ASSERT_TRUE(w.script().verifyDone());
       }},
      {"Post Charges, nothing entered, the caret in the entry, Save: the refusal; the entry, where the window "
       "puts her for her first line",
       [](LetterTest& w, frmFinal& chart) {
         LetterTest::click(chart.cmdNextPatient[5]);
         frmCharge* charges = forms::Form<frmCharge>::loaded();
         ASSERT_NE(charges, nullptr);
         ASSERT_TRUE(w.focusOn(charges->txtEntry));
         w.script().expectMessage(QStringLiteral("Can't save a blank data. Please enter charges."), QString(),
                                  forms::vbOK);
         w.pressIt(charges->Command1[0]);
         w.landsOn(charges->txtEntry);
       }},
      {"Post Charges, a line typed, Save: Yes to its question, her sign-in, the charge slip closed with Esc; the "
       "entry, where the window puts her for her next line",
       [](LetterTest& w, frmFinal& chart) {
         LetterTest::click(chart.cmdNextPatient[5]);
         frmCharge* charges = forms::Form<frmCharge>::loaded();
         ASSERT_NE(charges, nullptr);
         w.enter(QStringLiteral("RR"));
         // Posted once today already, the second time.
         if (w.way_ == Way::Letter)
           w.script().expectMessageContaining(QStringLiteral("POSTED TODAY"), QStringLiteral("Message "),
                                              forms::vbCritical, forms::vbYes);
         w.enter(QStringLiteral("RR03"));
         w.enter(QStringLiteral("1"));
         ASSERT_TRUE(w.focusOn(charges->txtEntry));
         w.script().expectMessageContaining(QStringLiteral("Please verify"), QStringLiteral("Important Message"),
                                            forms::vbInformation, forms::vbYes);
         w.validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         w.pressIt(charges->Command1[0]);
         ASSERT_TRUE(w.script().verifyDone());
         w.closeTheViewerWithEsc();
         w.landsOn(charges->txtEntry);
       }},
      {"the cash assessment, nothing entered, the caret in the entry, Save: the refusal; the entry",
       [](LetterTest& w, frmFinal& chart) {
         LetterTest::click(chart.cmdNextPatient[7]);
         frmCashAssessment* cash = forms::Form<frmCashAssessment>::loaded();
         ASSERT_NE(cash, nullptr);
         ASSERT_TRUE(w.focusOn(cash->txtEntry));
         w.script().expectMessageContaining(QStringLiteral("Can't save a blank"), QString(), forms::vbOK);
         w.pressIt(cash->Command1[0]);
         w.landsOn(cash->txtEntry);
       },
       kCashPatient},
  };
  for (const Button& b : buttons) {
    for (const Way way : {Way::Click, Way::Letter}) {
      SCOPED_TRACE(b.name);
      SCOPED_TRACE(way == Way::Click ? "clicked" : "pressed by its letter");
      way_ = way;
      frmFinal& chart = chartAtWork(b.admission);
      b.walk(*this, chart);
      leaveTheChart();
    }
  }
}

// The chart in the station's own main window, with its menu bar, every
// window its titles open registered before it is made, as the program does.
class MenuBarTest : public apptest::InStationWindow {
 protected:
  void SetUp() override {
    receivables::RegisterWindows();
    discharge::RegisterWindows();
    InStationWindow::SetUp();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
  }
  void TearDown() override {
    InStationWindow::TearDown();
    modGlobals::SetProgramFolder(QString());
  }

  QMenuBar& bar() { return *main_->menuBar(); }
  QAction* title(const char* name) {
    for (QAction* a : bar().actions())
      if (a->objectName() == QLatin1String(name)) return a;
    ADD_FAILURE() << "no " << name << " in the menu bar";
    return nullptr;
  }
  // The chart of 900101 at work on `page`, the focus in it.
  frmFinal& chartOn(int page) {
    frmFinal& chart = open(kPatient);
    chart.tabSSTab1->setCurrentIndex(page);
    settle();
    EXPECT_TRUE(chart.isAncestorOf(QApplication::focusWidget()));
    return chart;
  }
  static void letter(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTest::qWait(200);
    settle();
  }
  static void key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    settle();
  }
  // Alt pressed and let go.
  static void altAlone() {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    settle();
  }
  // A key where her keys go: the menu open, else the control with the focus.
  static void herKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::activePopupWidget();
    QTest::keyClick(to ? to : QApplication::focusWidget(), key, modifiers);
    if (modifiers & Qt::AltModifier) QTest::qWait(200);
    settle();
  }

  // Where the menu bar holds her keys: "open" and the title whose menu is
  // open, with the item lit in it; "held" and the title they are on while no
  // menu is open; "idle" while her window has them.
  std::string whereInTheBar() {
    auto name = [](const QAction* a) { return a ? a->objectName().toStdString() : std::string("nothing"); };
    for (QAction* title : bar().actions())
      if (title->menu() && title->menu()->isVisible())
        return "open " + name(title) + " at " + name(title->menu()->activeAction());
    if (QApplication::focusWidget() == &bar()) return "held " + name(bar().activeAction());
    return bar().activeAction() ? "lit " + name(bar().activeAction()) : "idle";
  }

  // The title is drawn active: most of its place in the menu bar has the colour of a chosen item.
  bool drawnActive(QAction* title) {
    const QRect place = bar().actionGeometry(title);
    const QImage drawn = bar().grab().toImage();
    const QRgb chosen = bar().palette().color(QPalette::Highlight).rgb();
    int painted = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) painted += drawn.pixel(x, y) == chosen ? 1 : 0;
    return painted * 3 > place.width() * place.height();
  }
  // The menu bar holds no key of hers and draws no title active.
  ::testing::AssertionResult menuBarIdle() {
    QWidget* focus = QApplication::focusWidget();
    for (QAction* a : bar().actions())
      if (a->isVisible() && drawnActive(a))
        return ::testing::AssertionFailure() << "the menu bar draws " << a->text().toStdString() << " active";
    if (bar().activeAction())
      return ::testing::AssertionFailure()
             << "the menu bar holds her keys on " << bar().activeAction()->text().toStdString();
    if (focus == &bar()) return ::testing::AssertionFailure() << "the menu bar has the focus";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(MenuBarTest, ALetterTheChartCarriesDoesOneThingInTheChartOnEveryPage) {
  QSignalSpy ran(&bar(), &QMenuBar::triggered);
  const struct {
    const char* name;
    int page;
    Qt::Key letter;
    int pageAfter;
    int resultsAfter;  // -1: not looked at
  } cases[] = {
      {"View Results, X-ray shown, Alt+L: Laboratory, not List Discharge Notices", 2, Qt::Key_L, 2, 3},
      {"Send Requests, Alt+L: Vital Signs", 0, Qt::Key_L, 3, -1},
      {"Nurses Notes, Alt+L: Vital Signs", 4, Qt::Key_L, 3, -1},
      {"Nurses Notes, Alt+F: Patient Profile, not File", 4, Qt::Key_F, 5, -1},
      {"Vital Signs, Alt+R: its Refresh, not Receivable Update", 3, Qt::Key_R, 3, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmFinal& chart = chartOn(c.page);
    if (c.page == 2) ASSERT_EQ(chart.tabSSTab2->currentIndex(), 0);
    letter(c.letter);
    EXPECT_EQ(chart.tabSSTab1->currentIndex(), c.pageAfter);
    if (c.resultsAfter >= 0) EXPECT_EQ(chart.tabSSTab2->currentIndex(), c.resultsAfter);
    EXPECT_TRUE(chart.isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(menuBarIdle());
    EXPECT_EQ(ran.count(), 0) << "the menu bar ran " << ran.value(0).value(0).value<QAction*>()->text().toStdString();
    ran.clear();
    // Her next keys are the chart's: Esc and Tab leave the menu bar as it is.
    key(Qt::Key_Escape);
    key(Qt::Key_Tab);
    EXPECT_TRUE(menuBarIdle());
  }
}

TEST_F(MenuBarTest, WhileTheMenuBarHoldsHerKeysItsTitleIsDrawnActiveAndEscGivesThemBack) {
  const struct {
    const char* name;
    std::function<void()> in;
    const char* heldOn;
  } ways[] = {
      {"Alt+W opens Window, Esc closes it",
       [this] {
         letter(Qt::Key_W);
         QMenu* window = main_->findChild<QMenu*>(QStringLiteral("mnuWindow"));
         ASSERT_TRUE(window && window->isVisible()) << "Window did not open";
         QTest::keyClick(window, Qt::Key_Escape);
         settle();
         EXPECT_FALSE(window->isVisible());
       },
       "mnuWindow"},
      // The File menu the chart's Alt+F gives way from: one key further.
      {"Alt alone, then F opens File, Esc closes it",
       [this] {
         altAlone();
         key(Qt::Key_F);
         QMenu* file = main_->findChild<QMenu*>(QStringLiteral("mnuFile"));
         ASSERT_TRUE(file && file->isVisible()) << "File did not open";
         QTest::keyClick(file, Qt::Key_Escape);
         settle();
         EXPECT_FALSE(file->isVisible());
       },
       "mnuFile"},
      {"Alt alone", [] { altAlone(); }, "mnuFile"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    frmFinal& chart = chartOn(4);
    ASSERT_EQ(QApplication::focusWidget(), chart.txtNotesEntry) << "the caret is not in her note";
    ASSERT_TRUE(menuBarIdle());
    way.in();
    QAction* held = title(way.heldOn);
    EXPECT_EQ(bar().activeAction(), held);
    EXPECT_EQ(QApplication::focusWidget(), &bar());
    EXPECT_TRUE(drawnActive(held)) << "the menu bar holds her keys unseen";
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), chart.txtNotesEntry) << "Esc did not give her keys back";
    EXPECT_TRUE(menuBarIdle());
  }
}

// The titles "R&eports" and "&Exit" share a letter. From her window (the
// chart of a patient on cash basis, a report viewer), Alt+E opens Reports
// every time, "Income Report (Detailed)" lit, whatever went before: Alt+E,
// Enter prints the detailed income report, never closes the program.
TEST_F(MenuBarTest, ALetterTitlesShareOpensTheFirstOfThemEveryTimeFromHerWindow) {
  QSignalSpy exits(main_->mnuExitApps, &QAction::triggered);
  const struct {
    const char* name;
    std::function<QWidget*()> inFront;
  } windows[] = {
      {"the chart of 900103", [this]() -> QWidget* { return &open(kCashPatient); }},
      {"the Patient Discharge Notice Status viewer",
       []() -> QWidget* {
         shell::menus::mnuDischargeNoticeStatus_Click();
         settle();
         QMdiSubWindow* child = forms::MdiArea()->activeSubWindow();
         return child ? qobject_cast<core::ReportWindow*>(child->widget()) : nullptr;
       }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    QWidget* window = w.inFront();
    ASSERT_NE(window, nullptr);
    settle();
    QWidget* hers = QApplication::focusWidget();
    ASSERT_TRUE(hers && window->isAncestorOf(hers)) << "she is not at work in it";
    for (int time = 1; time <= 3; ++time) {
      SCOPED_TRACE("Alt+E, time " + std::to_string(time));
      herKey(Qt::Key_E, Qt::AltModifier);
      EXPECT_EQ(whereInTheBar(), "open mnuReports at mnuDetailed");
      herKey(Qt::Key_Escape);
      EXPECT_EQ(whereInTheBar(), "held mnuReports");
      herKey(Qt::Key_Escape);
      EXPECT_EQ(QApplication::focusWidget(), hers) << "Esc did not give her keys back";
      EXPECT_TRUE(menuBarIdle());
    }
  }
  EXPECT_EQ(exits.count(), 0);
}

// While the menu bar holds her keys (a menu closed with Esc, Alt alone), the
// letter of titles that share it goes to the first of them, and pressed again
// on one of them, with or without Alt, to the next, round to the first.
TEST_F(MenuBarTest, InTheMenuBarTheLetterAgainMovesOnToTheNextTitleWithIt) {
  QSignalSpy exits(main_->mnuExitApps, &QAction::triggered);
  enum class Press { AltE, E, Alt, Esc };
  const char* const reports = "open mnuReports at mnuDetailed";
  const char* const exit = "open mnuExit at mnuExitApps";
  const struct {
    const char* name;
    std::vector<std::pair<Press, const char*>> steps;
  } walks[] = {
      {"Alt+E, Esc, then E",
       {{Press::AltE, reports},
        {Press::Esc, "held mnuReports"},
        {Press::E, exit},
        {Press::Esc, "held mnuExit"},
        {Press::E, reports},
        {Press::Esc, "held mnuReports"},
        {Press::Esc, "idle"}}},
      {"Alt alone, then E",
       {{Press::Alt, "held mnuFile"},
        {Press::E, reports},
        {Press::Esc, "held mnuReports"},
        {Press::E, exit},
        {Press::Esc, "held mnuExit"},
        {Press::Esc, "idle"}}},
      {"Alt+E, Esc, then Alt+E",
       {{Press::AltE, reports},
        {Press::Esc, "held mnuReports"},
        {Press::AltE, exit},
        {Press::Esc, "held mnuExit"},
        {Press::AltE, reports},
        {Press::Esc, "held mnuReports"},
        {Press::Esc, "idle"}}},
  };
  frmFinal& chart = open(kCashPatient);
  settle();
  QWidget* hers = QApplication::focusWidget();
  ASSERT_TRUE(hers && chart.isAncestorOf(hers)) << "she is not at work in the chart";
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.name);
    int step = 0;
    for (const auto& [press, then] : walk.steps) {
      SCOPED_TRACE("step " + std::to_string(++step));
      switch (press) {
        case Press::AltE:
          herKey(Qt::Key_E, Qt::AltModifier);
          break;
        case Press::E:
          herKey(Qt::Key_E);
          break;
        case Press::Alt:
          altAlone();
          break;
        case Press::Esc:
          herKey(Qt::Key_Escape);
          break;
      }
      EXPECT_EQ(whereInTheBar(), then);
    }
    EXPECT_EQ(QApplication::focusWidget(), hers) << "Esc did not give her keys back";
    // Out of the menu bar, the letter starts at the first title again.
    herKey(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(whereInTheBar(), reports);
    herKey(Qt::Key_Escape);
    herKey(Qt::Key_Escape);
    EXPECT_TRUE(menuBarIdle());
  }
  EXPECT_EQ(exits.count(), 0);
}

// A title that is itself a command ("&Receivable Update", "&List Discharge
// Notices") is run by its letter, in the menu bar after Alt alone or with Alt
// held from a window that shows no caption with it, and no title stays lit.
TEST_F(MenuBarTest, ACommandTitlesLetterRunsItAndLeavesNoTitleLit) {
  int noticeLists = 0;
  const std::function<QWidget*()> patientList = [] {
    shell::OpenPatientList();
    settle();
    return forms::Form<frmSearch>::loaded();
  };
  const std::function<QWidget*()> viewer = []() -> QWidget* {
    shell::menus::mnuDischargeNoticeStatus_Click();
    settle();
    QMdiSubWindow* child = forms::MdiArea()->activeSubWindow();
    return child ? qobject_cast<core::ReportWindow*>(child->widget()) : nullptr;
  };
  const struct {
    const char* name;
    std::function<QWidget*()> from;
    bool altAlone;
    Qt::Key letter;
    bool receivables;  // else the list of discharge notices
  } cases[] = {
      {"the patient list, Alt alone, then R: Receivable Update", patientList, true, Qt::Key_R, true},
      // The patient list's own Refresh takes Alt+R there.
      {"a report viewer, Alt+R: Receivable Update", viewer, false, Qt::Key_R, true},
      {"the patient list, Alt alone, then L: List Discharge Notices", patientList, true, Qt::Key_L, false},
      {"the patient list, Alt+L: List Discharge Notices", patientList, false, Qt::Key_L, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = c.from();
    ASSERT_NE(window, nullptr);
    QWidget* hers = QApplication::focusWidget();
    ASSERT_TRUE(hers && window->isAncestorOf(hers)) << "she is not at work in it";
    const int listsBefore = noticeLists;
    if (!c.receivables)
      script().onModal(QStringLiteral("frmDischargeNotice"), [&noticeLists](QWidget& shown) {
        ++noticeLists;
        shown.close();
      });
    if (c.altAlone) {
      altAlone();
      ASSERT_EQ(whereInTheBar(), "held mnuFile");
      herKey(c.letter);
    } else {
      herKey(c.letter, Qt::AltModifier);
    }
    settle();
    EXPECT_TRUE(script().verifyDone());
    if (c.receivables) {
      frmRecievable* opened = forms::Form<frmRecievable>::loaded();
      EXPECT_NE(opened, nullptr) << "Receivable Update did not open";
      QMdiSubWindow* child = forms::MdiArea()->activeSubWindow();
      EXPECT_TRUE(opened && child && child->widget() == opened) << "Receivable Update is not the window in front";
      EXPECT_TRUE(opened && opened->isAncestorOf(QApplication::focusWidget()))
          << "her keys are not in Receivable Update";
    } else {
      EXPECT_EQ(noticeLists, listsBefore + 1) << "the list of discharge notices did not open";
      EXPECT_EQ(QApplication::focusWidget(), hers) << "her keys are not back where she was";
    }
    EXPECT_EQ(whereInTheBar(), "idle");
    EXPECT_TRUE(menuBarIdle());
    script().reset();
    for (int esc = 0; esc < 2 && whereInTheBar() != "idle"; ++esc) herKey(Qt::Key_Escape);
    const QList<QWidget*> loaded = forms::LoadedForms();
    for (QWidget* w : loaded)
      if (w != main_ && w != forms::Form<frmSearch>::loaded()) forms::Unload(w);
    forms::FlushUnloaded();
    settle();
  }
}

}  // namespace
}  // namespace letters_test

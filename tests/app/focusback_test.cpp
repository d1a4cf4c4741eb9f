// Every control that opens a report viewer, a slip or a report's dialog, used
// as the nurse uses it (a click, Enter, a double-click, a key, a menu), and
// the viewer closed each way she closes one (Esc, its close box): the focus is
// back on the control she used, or where the window puts it (the edit box
// after a posting, the list she picked from when the button wants a new pick
// first), never on the next button along (Exit, whose Enter asks to close the
// window). She goes from one report to the next in one chart, as on the ward:
// after the first viewer the main window's area shows the chart maximised,
// and a viewer shown maximised over it hides it for a moment, which moves its
// focus on to its next control.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "assessment/frmCashAssessment.h"
#include "chargeentry/frmListPackage.h"
#include "charges/chargewindow.h"
#include "core/frmReport.h"
#include "core/frmReportViewer.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmAdministeredMeds.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "receivables/frmRecievable.h"
#include "shell/mainmenus.h"

namespace focusback_test {
namespace {

const QString kPatient = QStringLiteral("900101");
const QString kCashPatient = QStringLiteral("900103");  // on cash basis for the recovery room
const QString kLatePatient = QStringLiteral("900511");  // discharged, his late charges taken in Receivable Update

// One way to a report: where she goes from the chart first, what she uses,
// and where the focus is to come back.
struct Opening {
  const char* name;
  // Takes her from the chart to the control (a tab, a page, a window opened
  // from the chart) and returns it.
  std::function<QWidget*(frmFinal&)> reach;
  // Uses the control as she does (a row picked first where it wants one), the
  // first time with the mouse, the second with the keys where it answers them.
  std::function<void(frmFinal&, QWidget* control, int time)> use;
  // The control the focus comes back to; the one she used when not given.
  std::function<QWidget*(frmFinal&)> back = nullptr;
  // The patient whose chart she opens.
  QString admission = kPatient;
};

// How she closes the viewer.
enum class Closing { Esc, CloseBox };

class FocusBackTest : public apptest::InMainWindow {
 protected:
  // The window `control` stands in: the window inside an MDI frame, else its top-level window.
  static QWidget* formOf(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
      if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return nullptr;
  }

  // Closes the viewer in the main window as she does: Esc, or the close box,
  // which a maximised child shows at the right of the main window's menu bar.
  void close(core::ReportWindow* open, Closing how) {
    ASSERT_TRUE(atWork(open));
    if (how == Closing::Esc) {
      press(Qt::Key_Escape);
    } else {
      auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget());
      ASSERT_TRUE(frame && frame->isMaximized());
      QWidget* controls = main.menuBar()->cornerWidget(Qt::TopRightCorner);
      ASSERT_NE(controls, nullptr) << "no close box beside the menu bar";
      QTest::mouseClick(controls, Qt::LeftButton, {}, QPoint(controls->width() - 6, controls->height() / 2));
    }
    forms::FlushUnloaded();
    settle();
    EXPECT_FALSE(forms::LoadedForms().contains(open)) << "the viewer is still open";
  }

  // Walks each opening in turn from the chart of its patient, opened once for
  // the openings of one patient in a row, as she goes from one tab to the next.
  void walkAll(std::initializer_list<Opening> openings) {
    for (const Opening& o : openings) {
      SCOPED_TRACE(o.name);
      frmFinal* chart = forms::Form<frmFinal>::loaded();
      if (!chart || chart->txtId->text().trimmed() != o.admission) {
        backToThePatientList();
        chart = &chartAtWork(o.admission);
      }
      walk(o, *chart);
      leaveOnly({forms::Form<frmSearch>::loaded(), chart});
    }
    backToThePatientList();
  }

  // Goes to the control and opens its report twice, closing it with Esc the
  // first time and with its close box the second; each time the focus is to
  // be back where `o` says, in the window she opened it from.
  void walk(const Opening& o, frmFinal& chart) {
    QWidget* control = o.reach(chart);
    ASSERT_NE(control, nullptr);
    QWidget* window = formOf(control);
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(time == 0 ? "opened with the mouse, closed with Esc" : "opened again, closed with its close box");
      o.use(chart, control, time);
      EXPECT_TRUE(script().verifyDone());
      ASSERT_NE(viewer(), nullptr) << "no viewer opened";
      // A result printed on two forms opens two viewers, the second over the first.
      for (int guard = 0; viewer() && guard < 4; ++guard) close(viewer(), time == 0 ? Closing::Esc : Closing::CloseBox);
      EXPECT_TRUE(atWork(window));
      EXPECT_TRUE(focusOn(o.back ? o.back(chart) : control));
    }
  }

  // Unloads every window but the main window and `kept`, as a walk (or one
  // that failed half way) may have left them.
  void leaveOnly(std::initializer_list<QWidget*> kept) {
    script().reset();
    const QList<QWidget*> loaded = forms::LoadedForms();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it)
      if (*it != &main && std::find(kept.begin(), kept.end(), *it) == kept.end()) forms::Unload(*it);
    forms::FlushUnloaded();
    settle();
  }

  void backToThePatientList() {
    leaveOnly({forms::Form<frmSearch>::loaded(), forms::Form<frmFinal>::loaded()});
    if (frmFinal* chart = forms::Form<frmFinal>::loaded()) {
      script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                             forms::vbQuestion, forms::vbYes);
      chart->cmdExit->click();
      EXPECT_TRUE(script().verifyDone());
      forms::FlushUnloaded();
    }
  }

  // A click as hers, or Enter on the control that has the focus (the one she used last time).
  auto clickOrEnter() {
    return [this](frmFinal&, QWidget* control, int time) {
      if (time == 0) {
        QTest::mouseClick(control, Qt::LeftButton);
      } else {
        EXPECT_TRUE(focusOn(control)) << "before Enter";
        press(Qt::Key_Return);
      }
    };
  }
  // A row of `grid` picked with the mouse, then `control` clicked.
  static auto pickAndClick(controls::FlexGrid* frmFinal::*grid, const QString& row) {
    return [grid, row](frmFinal& chart, QWidget* control, int) {
      controls::FlexGrid& g = *(chart.*grid);
      clickCell(g, row.isEmpty() ? 1 : rowWith(g, row));
      QTest::mouseClick(control, Qt::LeftButton);
    };
  }
  // The View button of a page of View Results, the page opened.
  static auto viewOf(int page, forms::ControlArray<QPushButton> frmFinal::*buttons) {
    return [page, buttons](frmFinal& chart) -> QWidget* {
      clickTab(chart.tabSSTab1, 2);
      clickTab(chart.tabSSTab2, page);
      return (chart.*buttons)[2];
    };
  }
  // The first row of `grid` picked with the mouse and `control` clicked; the
  // second time Enter on `control` alone, the result she printed still hers:
  // the same result is printed again.
  auto pickOnce(controls::FlexGrid* frmFinal::*grid) {
    return [this, grid](frmFinal& chart, QWidget* control, int time) {
      controls::FlexGrid& g = *(chart.*grid);
      if (time == 0) {
        clickCell(g, 1);
        picked_ = g.TextMatrix(1, 1);
        QTest::mouseClick(control, Qt::LeftButton);
        return;
      }
      ASSERT_TRUE(focusOn(control)) << "before Enter";
      ASSERT_TRUE(control->isEnabled());
      EXPECT_EQ(g.Row(), 1);
      EXPECT_EQ(g.TextMatrix(g.Row(), 1), picked_);
      press(Qt::Key_Return);
    };
  }
  QString picked_;
  static auto listOf(controls::FlexGrid* frmFinal::*grid) {
    return [grid](frmFinal& chart) -> QWidget* { return (chart.*grid)->view(); };
  }
};

TEST_F(FocusBackTest, EachReportOfTheChartGivesTheFocusBackToTheControlSheOpenedItFrom) {
  // The station report of `type` in the request status tab's list, double-clicked by its name.
  auto report = [this](const QString& type, const QString& caption) {
    return [this, type, caption](frmFinal& chart, QWidget*, int) {
      controls::FlexGrid& list = *chart.mshflexReports;
      for (int r = 1; r < list.Rows(); ++r) {
        if (list.TextMatrix(r, 1).trimmed() != type) continue;
        doubleClickCell(list, r, 3);
        core::ReportWindow* v = viewer();
        EXPECT_EQ(v ? v->windowTitle() : QString(), caption);
        return;
      }
      ADD_FAILURE() << "no report of type " << type.toStdString();
    };
  };
  auto requestStatus = [](frmFinal& chart) -> QWidget* {
    clickTab(chart.tabSSTab1, 1);
    return chart.mshflexReports->view();
  };
  walkAll({
      {"Print Vital Signs",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 3);
         return chart.cmdPrintVitalSigns;
       },
       clickOrEnter()},
      {"Nurse's Notes, Past Notes, a note picked, Print",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 4);
         clickTab(chart.SSNotebookNotes, 1);
         clickCell(*chart.mshflexPrevNotes, 1);
         return chart.cmdNotesPrint;
       },
       clickOrEnter()},
      {"Clinical Summary, an admission picked, Print, then Print again by Enter",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 6);
         return chart.cmdClinicalOption[1];
       },
       pickOnce(&frmFinal::mshflexClin)},
      {"Request Status, the Diet List", requestStatus, report(QStringLiteral("0"), QStringLiteral("Diet List"))},
      {"Request Status, the Income Report (Detailed), its dates asked first", requestStatus,
       [this, report](frmFinal& chart, QWidget* control, int time) {
         script().onModal(QStringLiteral("frmReport"), [](QWidget& w) {
           QTest::mouseClick(static_cast<frmReport&>(w).cmdOption[0], Qt::LeftButton);
         });
         report(QStringLiteral("8"), QStringLiteral("Income Report (Detailed)"))(chart, control, time);
       }},
      {"Request Status, the picture of the station's pending requests",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 1);
         clickCell(*chart.mshflexReports, 1, 3);
         return chart.imgPendingRequest[0];
       },
       [](frmFinal&, QWidget* control, int) { QTest::mouseClick(control, Qt::LeftButton); },
       listOf(&frmFinal::mshflexReports)},
      {"Send Requests, Save (the laboratory's request form)",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 0);
         return chart.cmdSave;
       },
       [this](frmFinal& chart, QWidget* control, int time) {
         controls::FlexGrid& basket = *chart.mshflexOrders;
         const QStringList cells{"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350.00", "HEMA", "N", ""};
         for (int c = 0; c < cells.size(); ++c) basket.setTextMatrix(1, c + 1, cells[c]);
         basket.setTextMatrix(1, 12, QStringLiteral("BLD"));
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         clickOrEnter()(chart, control, time);
       }},
      {"View Results, X-ray, a result picked, View, then View again by Enter", viewOf(0, &frmFinal::cmdResultX),
       pickOnce(&frmFinal::mshflexXray)},
      {"View Results, Ultrasound, a result picked, View, then View again by Enter", viewOf(1, &frmFinal::cmdResultU),
       pickOnce(&frmFinal::mshflexUltra)},
      {"View Results, CT-Scan, a result picked, View, then View again by Enter", viewOf(2, &frmFinal::cmdCtexit),
       pickOnce(&frmFinal::mshflexCT)},
      {"View Results, Heart Station, a result picked, View, then View again by Enter",
       viewOf(4, &frmFinal::cmdExitResultE), pickOnce(&frmFinal::mshflexHeart)},
      {"View Results, Pulmonary, a blood gas picked, View", viewOf(7, &frmFinal::cmdPulmo),
       pickAndClick(&frmFinal::mshflexPulmo, QStringLiteral("ARTERIAL BLOOD GAS"))},
      {"the Statement of Accounts, F11 in the vital signs' first box",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 3);
         QTest::mouseClick(chart.txtBloodPressure[0], Qt::LeftButton);
         return chart.txtBloodPressure[0];
       },
       [](frmFinal&, QWidget*, int) { press(Qt::Key_F11); }},
  });
}

TEST_F(FocusBackTest, EachSlipAndReportOfTheWindowsBesideTheChartGivesTheFocusBack) {
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 1"));
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  // The station's Reports menu, as the main window has it.
  QMenu* reports = main.menuBar()->addMenu(QStringLiteral("&Reports"));
  QAction* diet = reports->addAction(QStringLiteral("&Diet List"));
  QObject::connect(diet, &QAction::triggered, [] { shell::menus::mnuDiet_Click(); });
  auto postCharges = [](frmFinal& chart) -> frmCharge& {
    if (!forms::Form<frmCharge>::isLoaded()) QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
    return *forms::Form<frmCharge>::loaded();
  };
  walkAll({
      {"Post Charges, a line typed, Save (the charge slip)",
       [postCharges](frmFinal& chart) -> QWidget* { return postCharges(chart).Command1(0); },
       [this](frmFinal&, QWidget* control, int time) {
         enter(QStringLiteral("RR"));
         if (time > 0)
           script().expectMessageContaining(QStringLiteral("POSTED TODAY"), QStringLiteral("Message "),
                                            forms::vbCritical, forms::vbYes);
         enter(QStringLiteral("RR03"));
         enter(QStringLiteral("1"));
         script().expectMessageContaining(QStringLiteral("Please verify"), QStringLiteral("Important Message"),
                                          forms::vbInformation, forms::vbYes);
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         QTest::mouseClick(control, Qt::LeftButton);
       },
       // After a posting the edit box waits for the next line.
       [](frmFinal&) -> QWidget* { return forms::Form<frmCharge>::loaded()->txtEntry; }},
      {"Post Charges, a posted charge picked, Reprint",
       [postCharges](frmFinal& chart) -> QWidget* { return postCharges(chart).cmdOption[0]; },
       [](frmFinal&, QWidget* control, int) {
         clickCell(*forms::Form<frmCharge>::loaded()->mshflexList, 1);
         QTest::mouseClick(control, Qt::LeftButton);
       }},
      {"the Reports menu from the chart, in the vital signs' first box",
       [](frmFinal& chart) -> QWidget* {
         clickTab(chart.tabSSTab1, 3);
         QTest::mouseClick(chart.txtBloodPressure[0], Qt::LeftButton);
         return chart.txtBloodPressure[0];
       },
       [this, reports, diet](frmFinal&, QWidget*, int) {
         QTest::mouseClick(main.menuBar(), Qt::LeftButton, {},
                           main.menuBar()->actionGeometry(reports->menuAction()).center());
         ASSERT_TRUE(reports->isVisible());
         QTest::mouseClick(reports, Qt::LeftButton, {}, reports->actionGeometry(diet).center());
       }},
      {"the cash assessment, a line typed, Save (the assessment slip)",
       [](frmFinal& chart) -> QWidget* {
         QTest::mouseClick(chart.cmdNextPatient[7], Qt::LeftButton);
         return forms::Form<frmCashAssessment>::loaded()->Command1(0);
       },
       [this](frmFinal&, QWidget* control, int) {
         frmCashAssessment& cash = *forms::Form<frmCashAssessment>::loaded();
         for (const char* text : {"RR", "RR01", "1"}) {
           cash.txtEntry->setText(QString::fromLatin1(text));
           forms::SendKeys(QStringLiteral("{ENTER}"), cash.txtEntry);
         }
         script().expectMessageContaining(QStringLiteral("Please verify"), QStringLiteral("Important Message"),
                                          forms::vbInformation, forms::vbYes);
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         QTest::mouseClick(control, Qt::LeftButton);
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmCashAssessment>::loaded()->txtEntry; }, kCashPatient},
  });
}

// The modal viewer over a modal window: the medication sheet of the
// administered medicines, closed with Esc and with its close box, gives the
// focus back to Print; the window closed gives it back to the chart's button.
// The date dialog of a station report, closed with Esc and with its Close
// button, gives it back to the report list.
TEST_F(FocusBackTest, TheMedicationSheetAndTheReportDatesGiveTheFocusBack) {
  frmFinal& chart = chartAtWork(kPatient);
  script().onModal(QStringLiteral("frmAdministeredMeds"), [this](QWidget& w) {
    auto& meds = static_cast<frmAdministeredMeds&>(w);
    EXPECT_TRUE(atWork(&meds));
    for (const Closing how : {Closing::Esc, Closing::CloseBox}) {
      SCOPED_TRACE(how == Closing::Esc ? "closed with Esc" : "closed with its close box");
      script().onModal(QStringLiteral("frmReportMedicationsheet"), [how](QWidget& sheet) {
        sheet.activateWindow();
        if (how == Closing::Esc)
          QTest::keyClick(sheet.focusWidget() ? sheet.focusWidget() : &sheet, Qt::Key_Escape);
        else
          sheet.windowHandle()->close();
      });
      if (how == Closing::Esc)
        QTest::mouseClick(meds.cmdPrintMedsSheet, Qt::LeftButton);
      else
        press(Qt::Key_Return);
      EXPECT_TRUE(script().verifyDone());
      EXPECT_TRUE(atWork(&meds));
      EXPECT_TRUE(focusOn(meds.cmdPrintMedsSheet));
    }
    meds.close();
  });
  QTest::mouseClick(chart.cmdNextPatient[9], Qt::LeftButton);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(atWork(&chart));
  EXPECT_TRUE(focusOn(chart.cmdNextPatient[9]));

  clickTab(chart.tabSSTab1, 1);
  controls::FlexGrid& list = *chart.mshflexReports;
  for (const Closing how : {Closing::Esc, Closing::CloseBox}) {
    SCOPED_TRACE(how == Closing::Esc ? "the dates closed with Esc" : "the dates closed with Close");
    script().onModal(QStringLiteral("frmReport"), [how](QWidget& w) {
      auto& dates = static_cast<frmReport&>(w);
      if (how == Closing::Esc)
        QTest::keyClick(dates.focusWidget() ? dates.focusWidget() : &dates, Qt::Key_Escape);
      else
        QTest::mouseClick(dates.cmdOption[1], Qt::LeftButton);
    });
    doubleClickCell(list, rowWith(list, QStringLiteral("Income Report (Detailed)")), 3);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_TRUE(atWork(&chart));
    EXPECT_TRUE(focusOn(list.view()));
  }
}

// A button that opens a window and then puts its own window right behind it:
// pressed by its letter from the box she types in, by Enter on it or by a
// click, the list closed with Esc, its close box or its Close. View RR
// Packages lays the entry box over the grid's last line and hides it again
// once the package list is gone: the focus is back on the button each time,
// not on the posted charges (whose Enter picks a line to revoke), and her
// Enter there opens the list again. View Packages of Receivable Update lays
// the box over the last line's department and leaves it there, her keys in
// it, as after any other step of the grid.
TEST_F(FocusBackTest, AButtonWhoseWindowPutsThingsRightAfterTheWindowHasTheFocusBack) {
  enum class Press { Letter, Enter, Click };
  enum class Shut { Esc, CloseBox, CloseButton };
  struct Round {
    const char* name;
    Press press;
    Shut shut;
  };
  const Round rounds[] = {
      {"by its letter from the entry box, the list closed with Esc", Press::Letter, Shut::Esc},
      {"by Enter on it, the list closed with its close box", Press::Enter, Shut::CloseBox},
      {"by a click, the list closed with its Close", Press::Click, Shut::CloseButton},
      {"by Enter on it once more, the list closed with Esc", Press::Enter, Shut::Esc},
  };
  struct Window {
    const char* name;
    // Opens the window, her caret in its entry box; returns the button.
    std::function<QPushButton*()> open;
    // The list gone, the box stands open over the last line's department.
    bool boxOverLastLine;
  };
  const Window windows[] = {
      {"Post Charges, View RR Packages",
       [this]() -> QPushButton* {
         frmFinal& chart = chartAtWork(kPatient);
         QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
         frmCharge* charges = forms::Form<frmCharge>::loaded();
         return charges ? charges->Command1(1) : nullptr;
       },
       false},
      {"Receivable Update, View Packages",
       [this]() -> QPushButton* {
         frmRecievable* late = receivableWith(kLatePatient);
         return late ? late->Command1(1) : nullptr;
       },
       true},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    QPushButton* button = w.open();
    ASSERT_NE(button, nullptr);
    QWidget* window = formOf(button);
    auto* entry = window->findChild<controls::GridEditor*>(QStringLiteral("txtEntry"));
    ASSERT_NE(entry, nullptr);
    controls::FlexGrid* grid = entry->grid();
    ASSERT_TRUE(atWork(window));
    ASSERT_TRUE(focusOn(entry)) << "the window opens with her caret in the entry box";
    for (const Round& r : rounds) {
      SCOPED_TRACE(r.name);
      script().onModal(QStringLiteral("frmListPackage"), [how = r.shut](QWidget& shown) {
        auto& picker = static_cast<frmListPackage&>(shown);
        picker.activateWindow();
        switch (how) {
          case Shut::Esc:
            QTest::keyClick(picker.focusWidget() ? picker.focusWidget() : &picker, Qt::Key_Escape);
            break;
          case Shut::CloseBox:
            picker.windowHandle()->close();
            break;
          case Shut::CloseButton:
            QTest::mouseClick(picker.cmdOption[0], Qt::LeftButton);
            break;
        }
      });
      switch (r.press) {
        case Press::Letter:
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
          QTest::qWait(300);
          break;
        case Press::Enter:
          // On the button, as she would Tab to it where the round before left her elsewhere.
          if (QApplication::focusWidget() != button) button->setFocus();
          press(Qt::Key_Return);
          break;
        case Press::Click:
          QTest::mouseClick(button, Qt::LeftButton);
          break;
      }
      EXPECT_TRUE(script().verifyDone()) << "the package list did not open";
      EXPECT_TRUE(atWork(window));
      if (w.boxOverLastLine) {
        EXPECT_TRUE(focusOn(entry)) << "her keys are in the box";
        EXPECT_TRUE(entry->isVisible()) << "the box stands over the last line";
        EXPECT_EQ(std::make_pair(grid->Row(), grid->Col()), std::make_pair(grid->Rows() - 1, 1));
      } else {
        EXPECT_TRUE(focusOn(button));
        EXPECT_TRUE(entry->isHidden()) << "the entry box stays hidden after the package list";
      }
    }
    leaveOnly({forms::Form<frmSearch>::loaded()});
  }
}

// After the package list Post Charges leaves the box hidden and her keys on
// View RR Packages. Shift+Tab takes her back to the entry grid, her cell
// framed: what she types there goes into the cell, Enter and F2 open it as it
// stands, so a charge is posted by keys after a look at the packages.
TEST_F(FocusBackTest, AfterThePackageListHerKeysOnTheEntryGridReachItsCell) {
  frmFinal& chart = chartAtWork(kPatient);
  QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
  frmCharge* charges = forms::Form<frmCharge>::loaded();
  ASSERT_NE(charges, nullptr);
  controls::GridEditor& entry = *charges->txtEntry;
  controls::FlexGrid& grid = *charges->mshflexEntry;
  QPushButton* packages = charges->Command1(1);
  ASSERT_TRUE(focusOn(&entry));
  enum class Key { Typed, Enter, F2 };
  struct Round {
    const char* name;
    Key key;
    const char* holds;  // the box over the department after her key
  };
  const Round rounds[] = {{"a code typed", Key::Typed, "RR"},
                          {"Enter", Key::Enter, "RR"},
                          {"F2", Key::F2, "RR"}};
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.name);
    script().onModal(QStringLiteral("frmListPackage"), [](QWidget& shown) {
      shown.activateWindow();
      QTest::keyClick(shown.focusWidget() ? shown.focusWidget() : &shown, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QTest::qWait(300);
    ASSERT_TRUE(script().verifyDone()) << "the package list did not open";
    ASSERT_TRUE(focusOn(packages));
    ASSERT_TRUE(entry.isHidden());
    for (int guard = 0; QApplication::focusWidget() != grid.view() && guard < 20; ++guard)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusOn(grid.view())) << "Shift+Tab never reached the entry grid";
    EXPECT_EQ(std::make_pair(grid.Row(), grid.Col()), std::make_pair(1, 1)) << "her cell is the department";
    switch (r.key) {
      case Key::Typed:
        for (Qt::Key key : {Qt::Key_R, Qt::Key_R}) press(key);
        break;
      case Key::Enter:
        press(Qt::Key_Return);
        break;
      case Key::F2:
        press(Qt::Key_F2);
        break;
    }
    EXPECT_TRUE(entry.isVisible()) << "the box opens over her cell";
    EXPECT_TRUE(focusOn(&entry));
    EXPECT_EQ(entry.text(), QString::fromLatin1(r.holds));
    EXPECT_EQ(std::make_pair(grid.Row(), grid.Col()), std::make_pair(1, 1));
    // Her Enter in the box is the department's step, which takes the code and moves on.
    press(Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("RR"));
    EXPECT_EQ(std::make_pair(grid.Row(), grid.Col()), std::make_pair(1, 2));
    EXPECT_TRUE(focusOn(&entry));
  }
  leaveOnly({forms::Form<frmSearch>::loaded()});
}

}  // namespace
}  // namespace focusback_test

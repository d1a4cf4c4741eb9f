// Each window the README's "Where to start" opens for her to type in opens
// with the focus on its first field she types into, as she reaches it by the
// buttons, keys and double-clicks the README names.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "chart/frmRequestingDoctor.h"
#include "chart/orderentry_fixture.h"
#include "core/validation.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/windows.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "receivables/frmRecievable.h"
#include "requests/frmRemarks.h"
#include "requests/register.h"
#include "receivables/frmSearchRecievable.h"
#include "receivables/register.h"
#include "shell/frmSearch.h"
#include "shell/mainmenus.h"

namespace firstfield_test {
namespace {

// A gtest fixture on the main window registers the request and receivable windows before each test
// and, after it, drops the chart's unsent picks and sets the `frmRecievable` form slot to null.
// Its one test walks a table of cases in order. Each case may first open the chart of an
// admission, then opens its window through buttons, keys and modal handlers, and checks the focus
// with `focusOn`. That check needs the window at work and the application's focus widget to be the
// named field. Between cases every window but the main window, the patient list and the chart is
// unloaded, and then the chart is closed through its exit confirmation.
class FirstFieldTest : public apptest::InMainWindow {
 protected:
  void SetUp() override {
    InMainWindow::SetUp();
    requests::RegisterWindows();
    receivables::RegisterWindows();
  }
  void TearDown() override {
    charttest::ForgetUnsentPicks();
    forms::Set(core::mainwindows::frmRecievable, nullptr);
    InMainWindow::TearDown();
  }
  // A null widget reads "nothing". An unnamed widget takes its own class name plus " in " plus the
  // name of its nearest named ancestor, so an unnamed QLineEdit inside a widget named frmSearch
  // reads "QLineEdit in frmSearch".
  static QString nameOf(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
      if (!p->objectName().isEmpty())
        name = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" in ") + p->objectName();
    return name;
  }
  // The focus is in `window`, on `field`.
  ::testing::AssertionResult focusOn(QWidget* window, QWidget* field) {
    // The window's state is checked before the focus, so its failure message is returned
    // unchanged.
    const ::testing::AssertionResult working = atWork(window);
    if (!working) return working;
    QWidget* focus = QApplication::focusWidget();
    if (focus == field) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is on " << nameOf(focus).toStdString() << ", not on "
                                         << nameOf(field).toStdString();
  }
  // The entry window a button of the chart opens, on the edit box of its first line.
  template <class Window>
  auto entryWindow(int button) {
    return [this, button](frmFinal* chart) {
      QTest::mouseClick(chart->cmdNextPatient[button], Qt::LeftButton);
      Window* w = forms::Form<Window>::loaded();
      // An ASSERT inside this void lambda only returns from the lambda, so the focus check below
      // is skipped and the case goes on to its cleanup.
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(focusOn(w, w->txtEntry));
    };
  }
  // Her double-click on a line, on its first column on show.
  static void doubleClickRow(controls::FlexGrid& grid, int row) {
    // The column starts at the first non-fixed one and skips columns 1 pixel wide or less,
    // stopping at the last column. With FixedCols 1, column 1 at width 0 and column 2 at width
    // 900, it picks column 2.
    int col = grid.FixedCols();
    while (col < grid.Cols() - 1 && grid.ColWidth(col) <= 1) ++col;
    grid.ensureVisible(row, col);
    // Events are processed after scrolling so that cellRect gives the cell where it now stands; an
    // empty rect fails the row.
    QApplication::processEvents();
    const QRect cell = grid.cellRect(row, col);
    ASSERT_FALSE(cell.isEmpty());
    // cellRect is in the grid's coordinates, while the mouse events go to the view's viewport, so
    // the centre is mapped into it.
    const QPoint at = grid.view()->viewport()->mapFrom(&grid, cell.center());
    // A plain click comes before the double-click, as a real double-click starts with one.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(FirstFieldTest, EachWindowOfTheReadmeOpensOnItsFirstFieldSheTypesInto) {
  struct Case {
    const char* name;
    QString admission;  // the chart opened first; none for a window not opened from the chart
    // Opens the window as she does and checks where the focus is.
    std::function<void(frmFinal*)> open;
  };
  // Every case reuses the one fixture, so the cleanup after each case is what keeps the next one
  // starting from the patient list.
  const Case cases[] = {
      {"the patient list, as the station starts", {},
       [this](frmFinal*) {
         frmSearch* list = forms::Form<frmSearch>::loaded();
         EXPECT_TRUE(focusOn(list, list->txtSearch(0)));
       }},
      {"Post Charges", QStringLiteral("900101"), entryWindow<frmCharge>(5)},
      {"Pharmacy, then Request Entry", QStringLiteral("900101"),
       [this](frmFinal* chart) {
         // Each modal handler is armed before the click that shows its window. The frmPHEntry
         // handler is armed from inside the menu's handler, because that window is only reached
         // while the menu is open.
         script().onModal(QStringLiteral("frmPharmacyRequest"), [this](QWidget& w) {
           auto& menu = static_cast<frmPharmacyRequest&>(w);
           script().onModal(QStringLiteral("frmPHEntry"), [this](QWidget& opened) {
             auto& entry = static_cast<frmPHEntry&>(opened);
             EXPECT_TRUE(focusOn(&entry, entry.txtEntry));
             entry.close();
           });
           QTest::mouseClick(menu.cmdRequest[1], Qt::LeftButton);
           menu.cmdRequest[2]->click();
         });
         QTest::mouseClick(chart->cmdNextPatient[1], Qt::LeftButton);
         // Checked after the click returns, since the nested handlers run while the modals are
         // open.
         EXPECT_TRUE(script().verifyDone());
       }},
      {"CASH Assessment", QStringLiteral("900103"), entryWindow<frmCashAssessment>(7)},
      {"Clinical Assessment", QStringLiteral("900103"), entryWindow<frmAssessmentClinical>(10)},
      {"the discharge list, a patient double-clicked: Discharge Patient", {},
       [this](frmFinal*) {
         script().onModal(QStringLiteral("frmDischargeComm"), [this](QWidget& w) {
           auto& list = static_cast<frmDischargeComm&>(w);
           controls::FlexGrid& grid = *list.mshFlexDcrList;
           EXPECT_TRUE(focusOn(&list, grid.view())) << "the list she picks from";
           // Row 0 is the header, so `at` stays 0 for "not found". The first row with 900102 in
           // column 1 is the one used.
           int at = 0;
           for (int r = 1; r < grid.Rows() && !at; ++r)
             if (grid.TextMatrix(r, 1) == QLatin1String("900102")) at = r;
           ASSERT_GT(at, 0) << "900102 is not on the discharge list";
           doubleClickRow(grid, at);
           ASSERT_EQ(list.PickedAdmission(), QStringLiteral("900102"));
           EXPECT_TRUE(focusOn(&list, list.txtFinalDiagnosis));
           list.close();
         });
         discharge::ShowDischargeComm();
         EXPECT_TRUE(script().verifyDone());
       }},
      {"Send Requests: an exam ticked with Space (its remarks), then Save (the validation, the requesting doctor)",
       QStringLiteral("900101"),
       [this](frmFinal* chart) {
         controls::CheckList* exams = chart::ExamList(*chart, QStringLiteral("lstListLaboratory"));
         ASSERT_NE(exams, nullptr);
         EXPECT_TRUE(focusOn(chart, exams)) << "the first list she ticks in";
         // -1 marks "not found"; the loop stops at the first item whose code is CBC.
         int cbc = -1;
         for (int i = 0; i < exams->ListCount() && cbc < 0; ++i)
           if (core::ExamItemOf(*exams, i).Code == QLatin1String("CBC")) cbc = i;
         ASSERT_GE(cbc, 0);
         // The CBC row is made current so that the Space key below ticks that exam.
         exams->setCurrentRow(cbc);
         script().onModal(QStringLiteral("frmRemarks"), [this](QWidget& w) {
           auto& remarks = static_cast<frmRemarks&>(w);
           EXPECT_TRUE(focusOn(&remarks, remarks.txtRemarks));
           remarks.Command1_Click();
         });
         QTest::keyClick(exams, Qt::Key_Space);
         EXPECT_TRUE(script().verifyDone());
         // Both dialog handlers are armed before the click on Save, which shows them during that
         // click.
         script().onModal(QStringLiteral("frmTransaction_UserValidation"), [this](QWidget& w) {
           auto& d = static_cast<frmTransaction_UserValidation&>(w);
           EXPECT_TRUE(focusOn(&d, d.txtUserID));
           d.txtUserID->setText(QStringLiteral("1001"));
           d.txtAccessCode->setText(QStringLiteral("nurse"));
           d.cmdOK->click();
         });
         script().onModal(QStringLiteral("frmRequestingDoctor"), [this](QWidget& w) {
           auto& d = static_cast<frmRequestingDoctor&>(w);
           EXPECT_TRUE(focusOn(&d, d.txtRequestingDoctor[1]));
           d.cmdOption->click();
         });
         QTest::mouseClick(chart->cmdSave, Qt::LeftButton);
         EXPECT_TRUE(script().verifyDone());
       }},
      {"Receivable Update, Search Patient (In Patient), the patient double-clicked", {},
       [this](frmFinal*) {
         shell::menus::mnuRecvbles_Click(main);
         frmRecievable* w = forms::Form<frmRecievable>::loaded();
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(focusOn(w, w->txtEntry)) << "as it opens";
         script().onModal(QStringLiteral("frmSearchRecievable"), [this](QWidget& d) {
           auto& search = static_cast<frmSearchRecievable&>(d);
           EXPECT_TRUE(focusOn(&search, search.txtSearch(0)));
           // The admission goes into the third search box; Command1 then fills the list, whose
           // first data row must hold it in column 2.
           search.txtSearch(2)->setText(QStringLiteral("900511"));
           QTest::mouseClick(search.Command1, Qt::LeftButton);
           controls::FlexGrid& found = *search.mshflexList;
           ASSERT_EQ(found.TextMatrix(1, 2), QStringLiteral("900511"));
           doubleClickRow(found, 1);
         });
         // Command1(3) shows the search dialog, and the handler above runs inside this click.
         // Afterwards the focus must come back to the entry box.
         QTest::mouseClick(w->Command1(3), Qt::LeftButton);
         EXPECT_TRUE(script().verifyDone());
         EXPECT_TRUE(focusOn(w, w->txtEntry)) << "the patient picked";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty admission gives a null chart, so the case opens from the patient list alone.
    frmFinal* chart = c.admission.isEmpty() ? nullptr : &chartAtWork(c.admission);
    c.open(chart);
    // Back to the patient list, the chart closed as she closes it.
    script().reset();
    // Only windows other than the main window, the patient list and this case's chart are
    // unloaded. FlushUnloaded completes those unloads before the chart is closed.
    for (QWidget* w : forms::LoadedForms())
      if (w != &main && w != forms::Form<frmSearch>::loaded() && w != chart) forms::Unload(w);
    forms::FlushUnloaded();
    if (chart) {
      // The confirmation is expected before Exit is clicked and answered Yes, so the chart closes
      // and no modal is left waiting.
      script().expectMessage(QStringLiteral("Do you want to close the current window?"),
                             QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbYes);
      chart->cmdExit->click();
      EXPECT_TRUE(script().verifyDone());
      forms::FlushUnloaded();
    }
    // Settling lets pending events run, so the next case starts with the windows at rest.
    settle();
  }
}

}  // namespace
}  // namespace firstfield_test

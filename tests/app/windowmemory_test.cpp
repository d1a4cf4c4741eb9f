// A window the nurse opens and closes all day long leaves nothing behind:
// after its first openings (which fill what the program keeps for good, to
// its bounds: translated statements, laid-out texts, the pictures it draws),
// the heap stays flat however often it opens again.
//
// The heap is read as the station runs: Qt's cache of pictures at its own
// bound and never emptied. What the cache holds is bounded by the pictures'
// size, and every picture the station draws is made once, so drawing a
// window again finds its pictures under the names the cache already has; a
// picture made anew at each opening would leave its name behind for good.
//
// ALongShift opens twelve windows in turn, twice round; with
// RRS_SHIFT_OPENINGS=2000 it makes that many openings, the heap printed at
// every 500th and held from the 500th on.

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "charges/chargewindow.h"
#include "discharge/frmDischargeComm.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmAdministeredMeds.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "receivables/frmRecievable.h"
#include "support/heap.h"

namespace windowmemory_test {
namespace {

class WindowMemoryTest;

// One window as she opens it and leaves it by her own way out.
struct Row {
  const char* name;
  // The patient whose chart is at work when she opens it (empty: none, the patient list at work).
  const char* chart;
  void (WindowMemoryTest::*openAndClose)(frmFinal* chart);
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class WindowMemoryTest : public apptest::InMainWindow, public ::testing::WithParamInterface<Row> {
 public:
  // Post Charges by the chart's button, left by Close and Yes.
  void postCharges(frmFinal* chart) {
    QTest::mouseClick(chart->cmdNextPatient[5], Qt::LeftButton);
    frmCharge* charges = forms::Form<frmCharge>::loaded();
    ASSERT_TRUE(drawn(charges));
    script().expectMessage(QStringLiteral("Are you sure to leave Post Charges?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, forms::vbYes);
    QTest::mouseClick(charges->Command1(2), Qt::LeftButton);
    gone<frmCharge>();
  }

  // Receivable Update from the main window, maximised, left by Exit.
  void receivableUpdate(frmFinal*) {
    receivables::OpenRecievable();
    frmRecievable* update = forms::Form<frmRecievable>::loaded();
    ASSERT_TRUE(drawn(update));
    ASSERT_TRUE(framed(update, true));
    QTest::mouseClick(update->Command1(2), Qt::LeftButton);
    gone<frmRecievable>();
  }

  // The medicines posted to him, from the chart's list of reports (a
  // double-click on its line), in the maximised viewer, left by Esc.
  void reportViewer(frmFinal* chart) {
    clickTab(chart->tabSSTab1, 1);
    controls::FlexGrid& list = *chart->mshflexReports;
    doubleClickCell(list, rowOfType(list, QStringLiteral("4")), 3);
    core::ReportWindow* open = viewer();
    ASSERT_TRUE(drawn(open));
    ASSERT_TRUE(framed(open, true));
    escapeTheViewer();
  }

  // The pharmacy menu by the chart's button, Request Entry in it, each left by Close.
  void medicineRequest(frmFinal* chart) { requestEntry<frmPHEntry>(chart, 1, "frmPHEntry"); }

  // His chart from the patient list (his line, then Enter), its Vital Signs
  // page on show, left by Exit and Yes.
  void chartPage(frmFinal*) {
    const QString admission = QStringLiteral("900101");
    frmSearch& list = *forms::Form<frmSearch>::loaded();
    controls::FlexGrid& lines = *list.mshflexList;
    // His number is typed once: the list keeps his line for her next time.
    if (!listed(lines, admission)) chooseInTheList(admission);
    clickCell(lines, rowWith(lines, admission), 2);
    press(Qt::Key_Return);
    frmFinal* chart = forms::Form<frmFinal>::loaded();
    ASSERT_NE(chart, nullptr) << "Enter opened no chart";
    ASSERT_EQ(chart->txtId->text().trimmed(), admission);
    chart->Timer1_Timer();
    clickTab(chart->tabSSTab1, 3);
    ASSERT_TRUE(drawn(chart));
    script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, forms::vbYes);
    QTest::mouseClick(chart->cmdExit, Qt::LeftButton);
    gone<frmFinal>();
  }

  // Cash Assessment by the chart's button, in a frame of its own size (not
  // maximised: its title bar and buttons drawn), left by Close and Yes.
  void cashAssessment(frmFinal* chart) {
    QTest::mouseClick(chart->cmdNextPatient[7], Qt::LeftButton);
    frmCashAssessment* cash = forms::Form<frmCashAssessment>::loaded();
    ASSERT_TRUE(drawn(cash));
    // In turn with others it takes the state the area's windows are in.
    if (!inTurn_) ASSERT_TRUE(framed(cash, false));
    script().expectMessage(QStringLiteral("Are you sure to leave Cash Assessment?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, forms::vbYes);
    QTest::mouseClick(cash->Command1(2), Qt::LeftButton);
    gone<frmCashAssessment>();
  }

  // --- Six more for a long shift. ---

  // Clinical Assessment by the chart's button, a window of its own, left by Close.
  void clinicalAssessment(frmFinal* chart) {
    QTest::mouseClick(chart->cmdNextPatient[10], Qt::LeftButton);
    frmAssessmentClinical* clinical = forms::Form<frmAssessmentClinical>::loaded();
    ASSERT_TRUE(drawn(clinical));
    QTest::mouseClick(clinical->Command1(2), Qt::LeftButton);
    gone<frmAssessmentClinical>();
  }

  // The supplies menu by the chart's button, Request Entry in it, each left by Close.
  void suppliesRequest(frmFinal* chart) { requestEntry<frmCSREntry>(chart, 2, "frmCSREntry"); }

  // The medicines given, by the chart's entry, left by Exit.
  void administeredMedicines(frmFinal* chart) {
    script().onModal(QStringLiteral("frmAdministeredMeds"), [&](QWidget& w) {
      auto& meds = static_cast<frmAdministeredMeds&>(w);
      ASSERT_TRUE(drawn(&meds));
      QTest::mouseClick(meds.cmdOption[1], Qt::LeftButton);
    });
    QTest::mouseClick(chart->cmdNextPatient[9], Qt::LeftButton);
    gone<frmAdministeredMeds>();
  }

  // The discharge list from the main window, left by its Exit.
  void dischargeList(frmFinal*) {
    script().onModal(QStringLiteral("frmDischargeComm"), [&](QWidget& w) {
      auto& list = static_cast<frmDischargeComm&>(w);
      ASSERT_TRUE(drawn(&list));
      QTest::mouseClick(list.lblExit(0), Qt::LeftButton, {}, list.lblExit(0)->rect().center());
    });
    discharge::ShowDischargeComm();
    gone<frmDischargeComm>();
  }

  // The diet list from the main window's Reports menu, in the viewer, left by Esc.
  void dietList(frmFinal*) {
    shell::menus::mnuDiet_Click();
    core::ReportWindow* open = viewer();
    ASSERT_TRUE(drawn(open));
    escapeTheViewer();
  }

  // Receivable Update with 900511 picked through Search Patient, left by Exit.
  void receivablePicked(frmFinal*) {
    frmRecievable* update = receivableWith(QStringLiteral("900511"));
    ASSERT_TRUE(drawn(update));
    QTest::mouseClick(update->Command1(2), Qt::LeftButton);
    gone<frmRecievable>();
  }

 protected:
  bool inTurn_ = false;  // the windows opened in turn, each where the last left the area

  // The heap once the windows closed are gone, as the station holds it.
  static qint64 heapNow() {
    settle();
    forms::FlushUnloaded();
    return testsupport::HeapInUse();
  }

  // Where she opens `row`'s window from: the chart of its patient at work, or the patient list.
  void standFor(const Row& row, frmFinal*& chart) {
    const QString admission = QString::fromLatin1(row.chart);
    chart = forms::Form<frmFinal>::loaded();
    if (chart && chart->txtId->text().trimmed() == admission && atWork(chart)) return;
    leaveTheChart();
    chart = nullptr;
    if (admission.isEmpty()) {
      shell::OpenPatientList();
      ASSERT_TRUE(atWork(forms::Form<frmSearch>::loaded()));
      return;
    }
    chart = &open(admission);
    ASSERT_TRUE(atWork(chart));
  }

  // One opening of `row`'s window and her way out of it, from where she opens it.
  void openAndClose(const Row& row) {
    frmFinal* chart = nullptr;
    ASSERT_NO_FATAL_FAILURE(standFor(row, chart)) << "she is not where " << row.name << " opens";
    (this->*row.openAndClose)(chart);
    ASSERT_TRUE(script().verifyDone());
    // What the script keeps of the boxes it answered is the test's, not the station's.
    script().reset();
  }

 private:
  // The window is open, the nurse at work in it, and drawn.
  ::testing::AssertionResult drawn(QWidget* window) {
    ::testing::AssertionResult working = atWork(window);
    if (!working) return working;
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
  }
  // The window stands in a frame of the main window, maximised or not.
  static ::testing::AssertionResult framed(const QWidget* window, bool maximised) {
    const auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    if (!frame) return ::testing::AssertionFailure() << "not in the main window";
    if (frame->isMaximized() != maximised)
      return ::testing::AssertionFailure() << (maximised ? "not maximised" : "maximised");
    return ::testing::AssertionSuccess();
  }
  // The menu the chart's `button` opens, Request Entry in it (the window
  // `entryName`), each left by Close.
  template <class Entry>
  void requestEntry(frmFinal* chart, int button, const char* entryName) {
    bool entered = false;
    script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget& w) {
      auto& menu = static_cast<frmPharmacyRequest&>(w);
      ASSERT_TRUE(drawn(&menu));
      script().onModal(QString::fromLatin1(entryName), [&](QWidget& opened) {
        auto& entry = static_cast<Entry&>(opened);
        entered = drawn(&entry);
        QTest::mouseClick(entry.cmdMedOption[1], Qt::LeftButton);
      });
      QTest::mouseClick(menu.cmdRequest[1], Qt::LeftButton);
      QTest::mouseClick(menu.cmdRequest[2], Qt::LeftButton);
    });
    QTest::mouseClick(chart->cmdNextPatient[button], Qt::LeftButton);
    ASSERT_TRUE(entered) << "Request Entry did not open";
    gone<Entry>();
    ASSERT_FALSE(forms::Form<frmPharmacyRequest>::isLoaded());
  }
  // Esc in the viewer she is at work in closes it.
  void escapeTheViewer() {
    press(Qt::Key_Escape);
    forms::FlushUnloaded();
    settle();
    ASSERT_EQ(viewer(), nullptr) << "Esc closed the viewer";
  }
  template <class Window>
  void gone() {
    forms::FlushUnloaded();
    settle();
    ASSERT_FALSE(forms::Form<Window>::isLoaded()) << "her way out left the window open";
  }
  static bool listed(const controls::FlexGrid& lines, const QString& admission) {
    for (int r = 1; r < lines.Rows(); ++r)
      for (int c = 0; c < lines.Cols(); ++c)
        if (lines.TextMatrix(r, c).trimmed() == admission) return true;
    return false;
  }
  static int rowOfType(const controls::FlexGrid& list, const QString& type) {
    for (int r = 1; r < list.Rows(); ++r)
      if (list.TextMatrix(r, 1).trimmed() == type) return r;
    ADD_FAILURE() << "no report of type " << type.toStdString();
    return 1;
  }
};

const Row kWindows[] = {
    {"Post Charges", "900101", &WindowMemoryTest::postCharges},
    {"Receivable Update", "", &WindowMemoryTest::receivableUpdate},
    {"the report viewer from the reports list", "900101", &WindowMemoryTest::reportViewer},
    {"the medicine request", "900101", &WindowMemoryTest::medicineRequest},
    {"a chart page", "", &WindowMemoryTest::chartPage},
    {"Cash Assessment, not maximised", "900103", &WindowMemoryTest::cashAssessment},
};

// With those, twelve windows of a shift.
const Row kMoreOfTheShift[] = {
    {"Clinical Assessment", "900103", &WindowMemoryTest::clinicalAssessment},
    {"the supplies request", "900101", &WindowMemoryTest::suppliesRequest},
    {"the medicines given", "900101", &WindowMemoryTest::administeredMedicines},
    {"the discharge list", "", &WindowMemoryTest::dischargeList},
    {"the diet list", "", &WindowMemoryTest::dietList},
    {"Receivable Update, 900511 picked", "", &WindowMemoryTest::receivablePicked},
};

// Each window, after 50 first openings, opened and left 300 times more:
// the heap within 64 KB of where it stood.
TEST_P(WindowMemoryTest, OpenedAndClosedOverAndOverKeepsTheHeapFlat) {
  if (testsupport::HeapInUse() < 0) GTEST_SKIP() << "the heap cannot be read on this platform";
  const Row& row = GetParam();
  for (int i = 0; i < 50; ++i) ASSERT_NO_FATAL_FAILURE(openAndClose(row));
  const qint64 before = heapNow();
  for (int i = 0; i < 300; ++i) ASSERT_NO_FATAL_FAILURE(openAndClose(row));
  const qint64 grown = heapNow() - before;
  std::printf("%s: %lld bytes kept over 300 openings\n", row.name, static_cast<long long>(grown));
  EXPECT_LE(grown, 64 * 1024) << "300 openings kept " << grown << " bytes";
}

// Each window a test of its own, named after it ("PostCharges").
INSTANTIATE_TEST_SUITE_P(Windows, WindowMemoryTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           std::string name;
                           bool upper = true;
                           for (const char c : std::string_view(info.param.name)) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               upper = true;
                               continue;
                             }
                             name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                             upper = false;
                           }
                           return name;
                         });

// A shift: the twelve windows in turn, each from where the one before left
// her, twice round. RRS_SHIFT_OPENINGS=2000 makes it a long shift, the heap
// printed at every 500th opening and bounded from the 500th on.
class ALongShift : public WindowMemoryTest {};

TEST_F(ALongShift, TwelveWindowsInTurn) {
  std::vector<Row> shift(std::begin(kWindows), std::end(kWindows));
  shift.insert(shift.end(), std::begin(kMoreOfTheShift), std::end(kMoreOfTheShift));
  const int asked = qEnvironmentVariableIntValue("RRS_SHIFT_OPENINGS");
  const int openings = asked > 0 ? asked : 2 * int(shift.size());
  inTurn_ = true;
  qint64 settled = -1;
  for (int i = 1; i <= openings; ++i) {
    const Row& row = shift[std::size_t(i - 1) % shift.size()];
    ASSERT_NO_FATAL_FAILURE(openAndClose(row)) << row.name << ", opening " << i;
    if (i % 500 != 0 || testsupport::HeapInUse() < 0) continue;
    const qint64 heap = heapNow();
    std::printf("%6d openings: heap %lld bytes\n", i, static_cast<long long>(heap));
    if (settled < 0) settled = heap;
    EXPECT_LE(heap - settled, 64 * 1024) << "the heap grew from the 500th opening to the " << i << "th";
  }
}

}  // namespace
}  // namespace windowmemory_test

// Her keys moving between the controls of a window, with each move drawn:
//
//   focus move    the focus from one list view to the other and back, in a
//                 window of two list views of fifteen departments, a line
//                 chosen in each; against the same moves between two plain
//                 tree views (Qt's own, which draw a line chosen in one colour
//                 wherever her keys are), taken in turns
//   Tab round     Tab from the entry box of Post Charges (900101) through
//                 every stop of the window back to the box
//
// Only the list her keys are in draws its chosen line in the colour of the
// focus; the rule must not make a move dearer than a move between lists
// without it. Targets: a focus move within 1.1 times the plain one (the
// medians of their runs, in turns); and each Tab of a round (the median
// round over its stops, by the clock) held to a nurse's budget for a key's
// answer, since she watches the focus move at each.
//
// What the targets stand on (2026-12-16), in instructions (callgrind, a move
// the mean of 800, a Tab round of 10 stops the mean of 60):
//
//                  before the rule   the rule by palettes   the rule where
//                  (8710add)         (ee9c8b4)              lines are drawn
//   focus move     11.56 M           11.99 M (+3.8 %)       11.57 M (+0.1 %)
//   Tab round      19.08 M           19.70 M (+3.2 %)       19.07 M (-0.0 %)
//
// The same move between two plain lists: 11.71 M. By the clock, in five runs,
// a move stood at 0.96 to 1.01 times the plain one and a Tab round at 6.9 to
// 8.0 ms: the target holds a move to what lists without the rule cost, with
// room for a busy machine; a Tab's budget is what she would see lag, far
// above a stop's 0.7 ms, and the round's instructions are counted above.
//
// Each timed part is a function of its own, for callgrind to count alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*moveFocus(*'
//     bench_focusmoves --benchmark_filter=BM_FocusMove
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*tabRound(*'
//     bench_focusmoves --benchmark_filter=BM_TabRound
// (per move: the count over the iterations, each of two moves; the plain
// views' moves are counted with '*movePlainFocus(*').

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_entry_support.h"
#include "bench_support.h"
#include "charges/frmCharge.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/listview.h"
#include "platform/forms/forms.h"

namespace {

constexpr double kMoveTargetRatio = 1.1;

const char* const kDepartments[][2] = {
    {"RR", "RECOVERY ROOM"}, {"PH", "PHARMACY"},  {"CS", "CENTRAL SUPPLY"}, {"OX", "OXYGEN"},
    {"MD", "DOCTORS"},       {"OR", "OPERATING"}, {"LB", "LABORATORY"},     {"XR", "X-RAY"},
    {"US", "ULTRASOUND"},    {"CT", "CT-SCAN"},   {"HS", "HEART STATION"},  {"PT", "PHYSICAL THERAPY"},
    {"PA", "PATHOLOGY"},     {"NU", "NURSING"},   {"AU", "AUDIOMETRY"},
};

// Two lists side by side in a window on show, a line chosen in each, the focus in the first.
template <class List>
struct TwoLists {
  QWidget window;
  List* lists[2];

  TwoLists() {
    auto* row = new QHBoxLayout(&window);
    for (List*& list : lists) {
      list = new List(&window);
      fill(*list);
      row->addWidget(list);
    }
    window.resize(700, 420);
    window.show();
    window.activateWindow();
    lists[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  static void fill(controls::ListView& list) {
    list.AddColumnHeader(QStringLiteral("Code"), 700);
    list.AddColumnHeader(QStringLiteral("Department"), 2600);
    for (const auto& d : kDepartments) list.setSubItem(list.AddListItem(QString::fromLatin1(d[0])), 1, d[1]);
    list.setSelectedItem(3);
  }
  static void fill(QTreeWidget& list) {
    list.setRootIsDecorated(false);
    list.setAllColumnsShowFocus(true);
    list.setUniformRowHeights(true);
    list.setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    for (const auto& d : kDepartments)
      list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(d[0]), QString::fromLatin1(d[1])}));
    list.setCurrentItem(list.topLevelItem(3));
  }
};

// The focus to the other list and back, each move drawn.
template <class List>
void moveBothWays(TwoLists<List>& two) {
  for (List* to : {two.lists[1], two.lists[0]}) {
    to->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
}
__attribute__((noinline)) void moveFocus(TwoLists<controls::ListView>& two) { moveBothWays(two); }
__attribute__((noinline)) void movePlainFocus(TwoLists<QTreeWidget>& two) { moveBothWays(two); }

double& moveRatio() {
  static double r = 0;
  return r;
}

void BM_FocusMove(benchmark::State& state) {
  TwoLists<controls::ListView> ours;
  TwoLists<QTreeWidget> plain;
  std::vector<double> oursMs, plainMs;
  for (auto _ : state) {
    ours.window.activateWindow();
    QApplication::processEvents();
    double t0 = benchsupport::ThreadMs();
    moveFocus(ours);
    oursMs.push_back(benchsupport::ThreadMs() - t0);
    plain.window.activateWindow();
    QApplication::processEvents();
    t0 = benchsupport::ThreadMs();
    movePlainFocus(plain);
    plainMs.push_back(benchsupport::ThreadMs() - t0);
  }
  const double ratio = benchsupport::Median(oursMs) / std::max(benchsupport::Median(plainMs), 1e-9);
  moveRatio() = ratio;
  state.counters["ratio"] = ratio;
  char message[120];
  std::snprintf(message, sizeof message, "a focus move: %.2f times a move between plain lists: target %g", ratio,
                kMoveTargetRatio);
  benchsupport::Target(state, ratio < kMoveTargetRatio, message);
}
BENCHMARK(BM_FocusMove)->Unit(benchmark::kMillisecond)->Iterations(400);

// Post Charges of the demo admission as the chart opens it, her keys in its entry box.
struct Station : benchsupport::EntryStation {
  Station() : EntryStation(41, 2000) {}

  frmCharge& open() {
    const chart::HandOver handOver = benchsupport::DemoPostChargesHandOver();
    charges::OpenCharge(handOver);
    frmCharge& w = *forms::Form<frmCharge>::loaded();
    w.activateWindow();
    w.txtEntry->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return w;
  }
};

// Tab from `start` until her keys are back on it; returns the stops passed.
__attribute__((noinline)) int tabRound(QWidget* start) {
  int stops = 0;
  do {
    QWidget* at = QApplication::focusWidget();
    if (!at) break;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(at, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
    QApplication::processEvents();
    ++stops;
  } while (QApplication::focusWidget() != start && stops < 60);
  return stops;
}

struct TabFigures {
  double ms = 0;  // a round by the clock (median)
  int stops = 0;
};
TabFigures& tabFigures() {
  static TabFigures f;
  return f;
}

void BM_TabRound(benchmark::State& state) {
  Station s;
  frmCharge& w = s.open();
  QWidget* start = QApplication::focusWidget();
  std::vector<double> ms;
  int stops = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    stops = tabRound(start);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (QApplication::focusWidget() != start || !w.isAncestorOf(start)) state.SkipWithError("Tab did not come round");
  tabFigures() = {benchsupport::Median(ms), stops};
  state.counters["stops"] = stops;
  state.counters["median_ms"] = tabFigures().ms;
  forms::UnloadAllForms();
  forms::FlushUnloaded();
}
BENCHMARK(BM_TabRound)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  benchsupport::UseProgramTimeZone();
  return benchsupport::Run(argc, argv, [] {
    if (moveRatio() > 0)
      std::printf("a focus move between two list views: %.2f times the same between plain lists: %s\n", moveRatio(),
                  benchsupport::RatioVerdict(moveRatio(), kMoveTargetRatio).c_str());
    if (tabFigures().stops > 0)
      // Each Tab is a key whose answer, the focus on the next stop, she watches.
      benchsupport::PrintBudget(tabFigures().ms / tabFigures().stops, benchsupport::kKeyBudget,
                                "a Tab through Post Charges (a round of %d stops over its stops)", tabFigures().stops);
  });
}

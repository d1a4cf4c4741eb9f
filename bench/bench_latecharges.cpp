// The receivable window on a station with 300,000 bill and stock card lines:
// Get_Charges for a patient with 2,000 posted lines, from the query to the
// list painted, held to a nurse's budget for a list opened; and a late-charge
// save of 30 lines, half of them medicines, from Save to the slip on show, to
// her budget for a save, each the median of its runs; the slip laid out and
// its page drawn (PageFigures::ms, for information) within 2.1 times its
// texts drawn plainly (PageFigures::plainMs; the engine that set
// text at 100 pixels to the point took 2.6 to 2.8 times).

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "bench_entry_support.h"
#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "components/connected.h"
#include "core/validation.h"
#include "platform/forms/msgbox.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "receivables/frmRecievable.h"

namespace {

constexpr int kLines = 300000;
constexpr int kPostedOnOne = 2000;
// The first generated admission takes kPostedOnOne lines.
const QString kBusyAdmission = QStringLiteral("500001");
const QString kPostedAdmission = QStringLiteral("500002");

struct Station : benchsupport::PostedChargesStation {
  Station() : PostedChargesStation(kLines, kPostedOnOne) {}
};

Station& station() {
  static Station s;
  return s;
}

// The window with the header of `admission` as a pick loads it.
frmRecievable& open(const QString& admission) {
  frmRecievable& w = forms::Form<frmRecievable>::instance();
  w.resize(1400, 900);
  w.show();
  modGlobals::RecvIDNum = admission;
  modGlobals::RecvHospNum = QStringLiteral("-");
  w.LoadPatientInfo();
  w.Command1(0)->setEnabled(true);
  QApplication::processEvents();
  return w;
}

int& listedLines() {
  static int n = 0;
  return n;
}

void BM_LateChargesOfABusyPatient(benchmark::State& state) {
  Station& s = station();
  frmRecievable& w = open(kBusyAdmission);
  if (w.txtId->text() != kBusyAdmission) state.SkipWithError("the patient was not found");
  benchsupport::timed(state, "list", [&](int) {
    w.Get_Charges();
    QApplication::processEvents();  // paint the list
  });
  listedLines() = w.mshflexList->Rows() - 1;
  if (listedLines() < kPostedOnOne) state.SkipWithError("the list does not hold every posted line");
  state.counters["listed"] = listedLines();
  state.counters["lines on the station"] = double(s.total);
  forms::Form<frmRecievable>::unload();
  forms::FlushUnloaded();
}

// Thirty complete lines as the entry steps leave them: medicines and services in turn.
void FillThirtyLines(frmRecievable& w) {
  namespace col = charges::col;
  charges::ChargeEntryGrid& e = w.Entry();
  e.InitEntryGrid();
  w.mshflexEntry->setRows(32);
  const char* medicines[] = {"000101", "000103", "000104", "000105", "000106"};
  const char* services[] = {"RR01", "RR02", "RR03", "RR04", "RR05"};
  for (int r = 1; r <= 30; ++r) {
    const bool medicine = r % 2 == 1;
    const int k = (r / 2) % 5;
    w.mshflexEntry->setTextMatrix(r, col::Number, QString::number(r));
    const std::pair<int, QString> cells[] = {
        {col::Dept, medicine ? QStringLiteral("PH") : QStringLiteral("RR")},
        {col::Code, QString::fromLatin1(medicine ? medicines[k] : services[k])},
        {col::Description, QStringLiteral("LINE %1").arg(r)},
        {col::Quantity, QStringLiteral("2")},
        {col::UnitPrice, QStringLiteral("150")},
        {col::Amount, QStringLiteral("300")},
        {col::Location, medicine ? QStringLiteral("20") : QString()},
    };
    for (const auto& [c, v] : cells) e.SetCell(r, c, v);
  }
  w.mshflexEntry->setTextMatrix(31, col::Number, QStringLiteral("31"));
}

void BM_LateChargeSaveOfThirtyLines(benchmark::State& state) {
  Station& s = station();
  frmRecievable& w = open(kPostedAdmission);
  forms::Script& script = forms::Script::instance();
  int wrong = 0;
  bool saved = false;
  auto check = [&] {
    QWidget* viewer = benchsupport::ShownReportViewer();
    if (!viewer || w.Entry().QualifiedRow(1) || script.pendingMessages() || script.pendingModals()) ++wrong;
    benchsupport::KeepPage("the late-charge slip", viewer);
    delete viewer;
    script.reset();
  };
  benchsupport::timed(
      state, "save",
      [&](int) {
        w.Command1(0)->click();
        saved = true;
      },
      [&] {
        state.PauseTiming();
        if (saved) check();
        // The header's pick again: the save's initialisation empties the receivable patient.
        modGlobals::RecvIDNum = kPostedAdmission;
        FillThirtyLines(w);
        benchsupport::AnswerSaveQuestions(script);
        state.ResumeTiming();
      });
  check();
  if (wrong) state.SkipWithError("a save did not post and print");
  state.counters["lines on the station"] = double(s.total);
  forms::Form<frmRecievable>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_LateChargeSaveOfThirtyLines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LateChargesOfABusyPatient)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    const double save = benchsupport::medians()["save"], list = benchsupport::medians()["list"];
    // Her Save, after which she waits for the slip to hand over.
    if (save > 0)
      benchsupport::PrintBudget(save * 1e3, benchsupport::kSaveBudget,
                                "a late-charge save of 30 lines, half medicines, to the slip on show, on %lld lines",
                                station().total);
    // The posted list of the patient she picked, which she reads.
    if (list > 0)
      benchsupport::PrintBudget(list * 1e3, benchsupport::kWindowBudget,
                                "Get_Charges of a receivable patient with %d posted lines", listedLines());
    benchsupport::PrintPage("the late-charge slip", 2.1);
  });
}

// The posting of the Post Charges window and its posted list on a station with
// 300,000 bill and stock card lines: a save of 30 lines, half of them
// medicines, from Save to the slip on show (question, validation, slip number,
// stock cards, bill lines, print lines, the print); and Get_Charges for an
// admission with 2,000 posted lines, also with the nurse's chosen line (the
// last) found again after the reading. Each the median of its runs, held to
// a nurse's budget: a save, a list opened; and the slip on show laid out and
// its page drawn (PageFigures::ms, for information) within 2.2 times its texts
// drawn plainly (PageFigures::plainMs; the engine that set text at 100 pixels
// to the point took 2.7 to 2.9 times).

#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <vector>

#include "bench_entry_support.h"
#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargeposting.h"
#include "charges/frmCharge.h"
#include "charges/chargewindow.h"
#include "chart/windows.h"
#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/report.h"
#include "core/validation.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace {

constexpr int kLines = 300000;
constexpr int kPostedOnOne = 2000;
// The first generated admission takes kPostedOnOne lines; the posting goes to the second.
const QString kBusyAdmission = QStringLiteral("500001");
const QString kPostedAdmission = QStringLiteral("500002");

struct Station : benchsupport::PostedChargesStation {
  Station() : PostedChargesStation(kLines, kPostedOnOne) {}

  // The window as the chart's post-charges action opens it for `admission`.
  frmCharge& open(const QString& admission) {
    core::SharedPatientSearch().ValidateAdmission(admission);
    chart::HandOver handOver;
    handOver.modal = false;
    handOver.caption = QStringLiteral("POST CHARGES");
    handOver.deptCode = QStringLiteral("RR");
    handOver.header = {{QStringLiteral("txtPatient"), QStringLiteral("DELA CRUZ, JUAN SANTOS")},
                       {QStringLiteral("txtId"), admission},
                       {QStringLiteral("txtPno"), core::SharedPatientSearch().Admission.HospitalNumber},
                       {QStringLiteral("txtRoom"), core::SharedPatientSearch().Admission.Room.RoomID}};
    charges::OpenCharge(handOver);
    frmCharge& w = *forms::Form<frmCharge>::loaded();
    w.resize(1320, 780);
    QApplication::processEvents();
    return w;
  }
};

Station& station() {
  static Station s;
  return s;
}

double& saveSeconds() {
  static double s = 0;
  return s;
}
double& listSeconds() {
  static double s = 0;
  return s;
}
int& listedLines() {
  static int n = 0;
  return n;
}
double& chosenListSeconds() {
  static double s = 0;
  return s;
}

// Thirty complete lines as the entry steps leave them: medicines and services in turn.
void FillThirtyLines(frmCharge& w) {
  namespace col = charges::col;
  charges::ChargeEntryGrid& e = w.Entry();
  e.InitEntryGrid();
  w.mshflexEntry->setRows(32);
  const char* medicines[] = {"000101", "000103", "000104", "000105", "000106"};
  const char* services[] = {"RR01", "RR02", "RR03", "RR04", "OX01"};
  for (int r = 1; r <= 30; ++r) {
    const bool medicine = r % 2 == 1;
    const int k = (r / 2) % 5;
    w.mshflexEntry->setTextMatrix(r, col::Number, QString::number(r));
    e.SetCell(r, col::Dept, medicine ? QStringLiteral("PH") : (k == 4 ? QStringLiteral("OX") : QStringLiteral("RR")));
    e.SetCell(r, col::Code, QString::fromLatin1(medicine ? medicines[k] : services[k]));
    e.SetCell(r, col::Description,
              medicine ? QStringLiteral("MEDICINE %1").arg(r) : QStringLiteral("SERVICE %1").arg(r));
    e.SetCell(r, col::Quantity, QStringLiteral("2"));
    e.SetCell(r, col::UnitPrice, QStringLiteral("150"));
    e.SetCell(r, col::Amount, QStringLiteral("300"));
    e.SetCell(r, col::ItemRate, QStringLiteral("150"));
    e.SetCell(r, col::Location, medicine ? QStringLiteral("20") : QString());
    if (!medicine && k == 4) e.SetCell(r, col::Flag, QStringLiteral("0"));
  }
  w.mshflexEntry->setTextMatrix(31, col::Number, QStringLiteral("31"));
}

void BM_SaveThirtyLines(benchmark::State& state) {
  Station& s = station();
  frmCharge& w = s.open(kPostedAdmission);
  forms::Script& script = forms::Script::instance();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillThirtyLines(w);
    benchsupport::AnswerSaveQuestions(script);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const bool saved = charges::SaveCharges(w);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    QWidget* viewer = benchsupport::ShownReportViewer();
    if (!saved || !viewer || script.pendingMessages() || script.pendingModals()) ++wrong;
    benchsupport::KeepPage("the charge slip", viewer);
    delete viewer;
    script.reset();
    state.ResumeTiming();
  }
  if (wrong) state.SkipWithError("a save did not post and print");
  state.counters["lines on the station"] = double(s.total);
  saveSeconds() = benchsupport::Median(seconds);
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
}

void BM_PostedListOfABusyAdmission(benchmark::State& state) {
  Station& s = station();
  frmCharge& w = s.open(kBusyAdmission);
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Get_Charges();
    QApplication::processEvents();  // paint the list
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  listedLines() = w.mshflexList->Rows() - 1;
  if (listedLines() < kPostedOnOne) state.SkipWithError("the list does not hold every posted line");
  state.counters["listed"] = listedLines();
  listSeconds() = benchsupport::Median(seconds);
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
}

// The list read again while the nurse has its last line chosen: the reading
// looks for her line among all the lines before it.
void BM_PostedListKeepsTheLineChosen(benchmark::State& state) {
  Station& s = station();
  frmCharge& w = s.open(kBusyAdmission);
  w.Get_Charges();
  const int last = w.mshflexList->Rows() - 1;
  w.mshflexList->setRow(last);
  charges::ChargeListClicked(w);
  std::vector<double> seconds;
  bool kept = true;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Get_Charges();
    QApplication::processEvents();  // paint the list
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    kept = kept && w.mshflexList->Row() == last && w.cmdOption(1)->isEnabled();
  }
  if (last < kPostedOnOne) state.SkipWithError("the list does not hold every posted line");
  if (!kept) state.SkipWithError("the chosen line was not kept");
  chosenListSeconds() = benchsupport::Median(seconds);
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_SaveThirtyLines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PostedListOfABusyAdmission)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PostedListKeepsTheLineChosen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    // Her Save, after which she waits for the slip to hand over.
    if (saveSeconds() > 0)
      benchsupport::PrintBudget(saveSeconds() * 1e3, benchsupport::kSaveBudget,
                                "a save of 30 lines, half medicines, to the slip on show, on %lld lines",
                                station().total);
    benchsupport::PrintPage("the charge slip", 2.2);
    // The posted list she opened on the window, and reads.
    if (listSeconds() > 0)
      benchsupport::PrintBudget(listSeconds() * 1e3, benchsupport::kWindowBudget,
                                "Get_Charges of an admission with %d posted lines", listedLines());
    if (chosenListSeconds() > 0)
      benchsupport::PrintBudget(chosenListSeconds() * 1e3, benchsupport::kWindowBudget,
                                "Get_Charges of that admission, its last line chosen and found again");
  });
}

// The clinical assessment on a station whose catalogues hold 20,000 records
// each: a laboratory exam typed whole in the item code, from Enter to the
// remarks and specimen dialog on screen (the other revenue searched first,
// then the exam catalogue, the line priced, the dialog made, its specimen
// looked up, laid out and painted). The median of its runs, held to a
// nurse's budget for a key's answer.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "assessment/assessmentframe.h"
#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmClinicalAssessmentRemarks.h"
#include "bench_entry_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/windows.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"

namespace {

constexpr int kItems = 20000;
const QString kAdmission = QStringLiteral("900101");

struct Station : benchsupport::EntryStation {
  chart::HandOver handOver;
  int labExams = 0;

  Station() : EntryStation(27, kItems) {
    modGlobals::IDNum = kAdmission;
    handOver.modal = false;
    handOver.deptCode = QStringLiteral("RR");
    handOver.departments =
        chart::ReadDepartments(QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment '900101',1"));
    handOver.header = {{QStringLiteral("txtPatient"), QStringLiteral("DELA CRUZ, JUAN SANTOS")},
                       {QStringLiteral("txtId"), kAdmission},
                       {QStringLiteral("txtPno"), QStringLiteral("900001")},
                       {QStringLiteral("txtRoom"), QStringLiteral("RR-01")}};
    labExams = modGlobals::ConnPtr()
                   ->Execute(QStringLiteral("SELECT count(*) FROM BUILD_FILE..tbCoLabExam"))
                   ->Fields(0)
                   .Value()
                   .toInt();
  }
};

double& shownSeconds() {
  static double s = 0;
  return s;
}

void BM_ExamCodeToRemarksDialog(benchmark::State& state) {
  Station s;
  assessment::OpenClinicalAssessment(s.handOver);
  frmAssessmentClinical& w = *forms::Form<frmAssessmentClinical>::loaded();
  charges::ChargeEntryGrid& entry = w.Entry();
  forms::Script& script = forms::Script::instance();
  script.setActive(true);
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    entry.SetCell(1, charges::col::Dept, QStringLiteral("LB"));
    w.mshflexEntry->setCurrentCell(1, charges::col::Code);
    w.txtEntry->setText(QStringLiteral("CBC"));
    std::chrono::steady_clock::time_point shown;
    bool onScreen = false;
    script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [&](QWidget& dialog) {
      QApplication::processEvents();  // lay out and paint
      shown = std::chrono::steady_clock::now();
      auto& r = static_cast<frmClinicalAssessmentRemarks&>(dialog);
      onScreen = r.isVisible() && r.fraSpecimen->isVisible();
      r.cmdOption->click();
    });
    const auto t0 = std::chrono::steady_clock::now();
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
    seconds.push_back(std::chrono::duration<double>(shown - t0).count());
    if (!onScreen || entry.Cell(1, assessment::clinical_col::Specimen) != QStringLiteral("WB")) ++wrong;
    state.PauseTiming();
    entry.RestartLine(1);
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  if (wrong) state.SkipWithError("the remarks dialog was not on show for the exam");
  if (s.labExams < kItems) state.SkipWithError("the catalogue is smaller than asked for");
  state.counters["exams"] = s.labExams;
  shownSeconds() = benchsupport::Median(seconds);
  forms::Form<frmAssessmentClinical>::unload();
  forms::FlushUnloaded();
}
BENCHMARK(BM_ExamCodeToRemarksDialog)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (shownSeconds() > 0)
      // Her Enter on the code: the dialog is the answer she waits for to go on.
      benchsupport::PrintBudget(shownSeconds() * 1e3, benchsupport::kKeyBudget,
                                "an exam code typed whole among %d, Enter to the remarks dialog on screen", kItems);
  });
}

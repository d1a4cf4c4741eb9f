// The chart's heart-station, therapy, nuclear, pulmonary and neurology pages
// on a station holding 200,000 results of each section (the measured
// admission has 500 of each): each page's load for the admission (the
// section's procedure read and the grid filled and painted), held to a
// nurse's budget for a page opened; and View of a heart-station package of
// five examinations to its viewers on screen (each template opened, run and
// laid out), to her budget for a report shown, each the median of its runs;
// and one result on show laid out and its page drawn (PageFigures::ms, for
// information) within 1.8 times its texts drawn plainly (PageFigures::plainMs; the engine that
// set text at 100 pixels to the point took 2.1 to 2.6 times).

#include <sqlite3.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>
#include <cstdio>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/results/heartstation.h"
#include "chart/results/otherresults.h"
#include "components/patientsearch.h"
#include "core/frmReportViewer.h"
#include "core/lookups_account.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kPerSection = 200000;
constexpr int kPerAdmission = 500;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(42, 40, 5)) {
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(session->sqlconnection->backend());
    // Rows 1 to 500 are the measured admission's; the others are spread over
    // admissions of other stations, 1,000 each.
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                          .arg(kPerSection);
    const QString admission = QStringLiteral("CASE WHEN i <= %1 THEN '%2' ELSE 'X' || (i / 1000) END")
                                  .arg(kPerAdmission)
                                  .arg(Station::admission());
    const QStringList sql{
        QStringLiteral("INSERT INTO \"RADIOLOGY.tbHSResult\" (Requestnum, IDNum, ExamName, TransDate, ResultDate, "
                       "FormType, AttendingDoctor, Cardiologist, Released, Findings, Impression) %1 "
                       "SELECT printf('HB%07d', i), %2, 'CAROTID DUPLEX SCAN', '2026-05-03 08:00:00', "
                       "'2026-05-03 10:00:00', 'B', 'DR. PEDRO REYES', 'DR. ELENA M. CASTRO', 1, 'Normal.', "
                       "'Normal.' FROM n"),
        QStringLiteral("INSERT INTO \"RADIOLOGY.tbPTResult\" (RefNum, Requestnum, IDNum, ExamName, ResultDate, Result, "
                       "InitialEvaluation, Endorsement) %1 SELECT printf('PB%07d', i), printf('PR%07d', i), %2, "
                       "'PHYSICAL THERAPY EVALUATION', '2026-05-03 10:00:00', 'Walked 15 m.', 'Deconditioning.', "
                       "'Walk twice a day.' FROM n"),
        QStringLiteral("INSERT INTO \"RADIOLOGY.tbNUResult\" (Requestnum, IDNum, ExamName, TransDate, ResultDate, "
                       "DoctorID, Released, Interpretation) %1 SELECT printf('NB%07d', i), %2, 'THYROID SCAN', "
                       "'2026-05-03 08:00:00', '2026-05-03 10:00:00', 'N0001', 1, 'Normal thyroid scan.' FROM n"),
        QStringLiteral("INSERT INTO \"RADIOLOGY.tbPAResult\" (Requestnum, IDNum, ExamName, TransDate, ResultDate, "
                       "DoctorID, Released, Interpretation, FormType) %1 SELECT printf('AB%07d', i), %2, 'ABG', "
                       "'2026-05-03 08:00:00', '2026-05-03 10:00:00', 'P0001', 1, 'Normal.', 'A' FROM n"),
        QStringLiteral("INSERT INTO \"RADIOLOGY.tbNEResult\" (FileNum, Requestnum, IDNum, ExamCode, ExamName, "
                       "RequestDate, ChargeSlip, Section) %1 SELECT printf('EB%07d', i), printf('ER%07d', i), %2, "
                       "'EEG', 'ELECTROENCEPHALOGRAPHY', '2026-05-03 08:00:00', 'CS-1', 'A' FROM n"),
        // A package of five examinations of the admission.
        QStringLiteral("INSERT INTO \"RADIOLOGY.tbHSResult\" (Requestnum, IDNum, ExamName, TransDate, ResultDate, "
                       "FormType, PackageNum, Released, Findings, Impression) VALUES "
                       "('PKG0001', '%1', 'CARDIAC PACKAGE', '2026-05-04 08:00:00', '2026-05-04 10:00:00', '', NULL, "
                       "1, '', ''), "
                       "('PKG0002', '%1', 'ECG', NULL, NULL, 'I', 'PKG0001', 1, 'Normal.', 'Normal.'), "
                       "('PKG0003', '%1', '2D ECHO', NULL, NULL, 'A', 'PKG0001', 1, 'Normal.', 'Normal.'), "
                       "('PKG0004', '%1', 'CAROTID', NULL, NULL, 'C', 'PKG0001', 1, 'Normal.', 'Normal.'), "
                       "('PKG0005', '%1', 'ARTERIAL LOWER', NULL, NULL, 'D', 'PKG0001', 1, 'Normal.', 'Normal.'), "
                       "('PKG0006', '%1', 'RENAL ARTERY', NULL, NULL, 'G', 'PKG0001', 1, 'Normal.', 'Normal.')")
            .arg(Station::admission()),
    };
    for (int i = 0; i < sql.size(); ++i) {
      // The generated rows: the row numbers and the admission by row; the package as it stands.
      const QByteArray text = (i + 1 < sql.size() ? sql[i].arg(n, admission) : sql[i]).toUtf8();
      if (sqlite3_exec(backend->session().handle(), text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(backend->session().handle()));
    }
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::SetProgramFolder(QString());
  }
  static QString admission() { return QStringLiteral("500021"); }

  frmFinal& chart() {
    frmFinal& f = benchsupport::OpenInPatientChart(*session, admission());
    f.tabSSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    return f;
  }
};

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Page {
  const char* name;
  int tab;
  void (*load)(frmFinal&);
  controls::FlexGrid* frmFinal::*grid;
};
const Page kPages[] = {
    {"heart station", 4, chart::LoadHeartResults, &frmFinal::mshflexHeart},
    {"rehabilitation", 5, chart::LoadTherapyResults, &frmFinal::mshflexPT},
    {"nuclear", 6, chart::LoadNuclearResults, &frmFinal::mshflexNuclear},
    {"pulmonary", 7, chart::LoadPulmonaryResults, &frmFinal::mshflexPulmo},
    {"neurology", 8, chart::LoadNeurologyResults, &frmFinal::mshflexNeuro},
};
double loadMs[5] = {};
double viewMs = 0;

void BM_PageLoad(benchmark::State& state) {
  const Page& page = kPages[state.range(0)];
  Station station;
  frmFinal& f = station.chart();
  f.tabSSTab2->setTabVisible(page.tab, true);
  f.tabSSTab2->setCurrentIndex(page.tab);
  std::vector<double> total;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    page.load(f);
    QApplication::processEvents();  // painted
    total.push_back(since(t0));
  }
  const int rows = (f.*page.grid)->Rows() - 1;
  // The heart page also lists the package.
  if (rows < kPerAdmission) state.SkipWithError("the grid does not hold the admission's results");
  state.counters["rows"] = rows;
  loadMs[state.range(0)] = benchsupport::Median(total);
}
BENCHMARK(BM_PageLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ViewOfAFiveExaminationPackage(benchmark::State& state) {
  Station station;
  std::vector<double> total;
  for (auto _ : state) {
    state.PauseTiming();
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    frmFinal& f = station.chart();
    f.tabSSTab2->setCurrentIndex(4);
    chart::LoadHeartResults(f);
    f.mshflexHeart->setRow(f.mshflexHeart->Rows() - 1);
    chart::HeartRowClick(f);
    QApplication::processEvents();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    f.cmdExitResultE[2]->click();
    QApplication::processEvents();  // the viewers on screen
    total.push_back(since(t0));
    int shown = 0;
    for (QWidget* w : forms::LoadedForms())
      if (auto* v = qobject_cast<core::ReportWindow*>(w); v && v->isVisible()) ++shown;
    // Five examinations: the carotid and the arterial scan print two pages each.
    if (shown != 7) state.SkipWithError("not every viewer came up");
  }
  viewMs = benchsupport::Median(total);
  benchsupport::KeepPage("a heart station result", benchsupport::ShownReportWindow());
}
BENCHMARK(BM_ViewOfAFiveExaminationPackage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    for (int i = 0; i < 5; ++i)
      if (loadMs[i] > 0)
        // The chart's page she clicked to, whose list she reads.
        benchsupport::PrintBudget(loadMs[i], benchsupport::kWindowBudget, "%s page load, %d results of %d",
                                  kPages[i].name, kPerAdmission, kPerSection);
    // The package's reports she asked for with View.
    if (viewMs > 0)
      benchsupport::PrintBudget(viewMs, benchsupport::kReportBudget, "View of a five-examination package");
    benchsupport::PrintPage("a heart station result", 1.8);
  });
}

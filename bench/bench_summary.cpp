// The chart's clinical summary tab for a patient with 40 admissions: the
// tab's first visit (the personal information read, the admissions listed
// through the confinement component and painted), held to a nurse's budget
// for a page opened; View of an admission with 300 medicines and 60
// examinations whose interpretations are 5 KB of rich text each (the whole
// document written run by run and painted), and Print to the report viewer
// (template opened, its data and sections read, laid out, the viewer on
// screen), to her budget for a report shown; each the median of its runs. And
// the summary on show laid out and its page drawn (PageFigures::ms, for
// information) within 40 times its texts drawn plainly (PageFigures::plainMs: its
// text blocks and boxes are laid out and drawn besides; the engine that set
// text at 100 pixels to the point took 196 times).

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/summary.h"
#include "components/patientsearch.h"
#include "core/frmReportViewer.h"
#include "core/lookups_account.h"
#include "core/report.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "server/topic.h"

namespace {

constexpr int kAdmissions = 40;
constexpr int kMedicines = 300;
constexpr int kExamsPerSection = 20;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(benchsupport::LargeStation(45, 100, 10)) {
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    ado::Connection& db = *session->sqlconnection;
    auto current =
        db.Execute(QStringLiteral("SELECT HospNum, AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '500050'"));
    hospital = current->value(QStringLiteral("HospNum")).toString();
    // 39 earlier admissions of the same patient, a week apart before this one:
    // the tab lists the stays up to the chart's own.
    const QDateTime admitted = current->value(QStringLiteral("AdmissionDate")).toDateTime();
    for (int i = 1; i < kAdmissions; ++i) {
      const QDateTime in = admitted.addDays(-7LL * i - 30);
      db.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, "
                                "RoomID, AdmittingDr, AttendingDr1) VALUES (?, ?, ?, ?, 'RR-01', 'D0001', 'D0002')"),
                 {QStringLiteral("8%1").arg(i, 5, 10, QLatin1Char('0')), hospital, engine::StoreDateTime(in),
                  engine::StoreDateTime(in.addDays(3))});
    }
    // The earliest carries the long summary.
    const QString big = earliest();
    const QDateTime in = admitted.addDays(-7LL * (kAdmissions - 1) - 30);
    for (int m = 0; m < kMedicines; ++m) {
      const QString item = QStringLiteral("0001%1").arg(m % 17 + 1, 2, 10, QLatin1Char('0'));
      const QDateTime when = in.addSecs(600LL * m);
      db.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                                "TransDate, TransType) VALUES (?, ?, ?, '20', 2, ?, '')"),
                 {QStringLiteral("PH%1").arg(m), big, item, engine::StoreDateTime(when)});
      db.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                                "Dosage, RequestDate) VALUES (?, ?, 'PH', ?, '1 TABLET EVERY 8 HOURS', ?)"),
                 {QStringLiteral("RQ%1").arg(m), big, item, engine::StoreDateTime(when.addSecs(-300))});
    }
    QString findings;
    while (findings.size() < 5 * 1024)
      findings += QStringLiteral("The lung fields are clear; no infiltrate, mass or effusion is seen and the heart "
                                 "is not enlarged. ");
    const QString rtf = server::InterpretationRtf(findings, QStringLiteral("Normal study."));
    const char* const tables[] = {"RADIOLOGY..tbXRResult", "RADIOLOGY..tbUlResult", "RADIOLOGY..tbCTResult"};
    int n = 0;
    for (const char* table : tables) {
      for (int e = 0; e < kExamsPerSection; ++e, ++n) {
        db.Execute(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamName, TransDate, ResultDate, "
                                  "Released, Interpretation) VALUES (?, ?, ?, 'CHEST PA', ?, ?, 1, ?)")
                       .arg(QLatin1String(table)),
                   {QStringLiteral("B%1").arg(n), big, hospital, engine::StoreDateTime(in.addSecs(3600LL * n)),
                    engine::StoreDateTime(in.addSecs(3600LL * n + 1800)), rtf});
      }
    }
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    modGlobals::Confinement.reset();
    modGlobals::ConfinementResults.reset();
    modGlobals::SetProgramFolder(QString());
  }
  QString earliest() const { return QStringLiteral("8%1").arg(kAdmissions - 1, 5, 10, QLatin1Char('0')); }

  // The chart of the current admission on screen, on the profile tab.
  frmFinal& chart() {
    modGlobals::IDNum = QStringLiteral("500050");
    modGlobals::HospNum = hospital;
    modGlobals::PatientType = QStringLiteral("I");
    modGlobals::ResultTabFirstVisitSummary = true;
    core::SharedPatientSearch().ValidatePatient(hospital);
    core::SharedPatientSearch().ValidateAdmission(modGlobals::IDNum);
    chart::OpenChart(chart::ChartTab::SendRequests);
    frmFinal& f = forms::Form<frmFinal>::instance();
    f.Timer1_Timer();
    f.resize(1500, 900);
    f.show();
    QApplication::processEvents();
    return f;
  }
  QString hospital;
};

double& visitMs() {
  static double ms = 0;
  return ms;
}
double& viewMs() {
  static double ms = 0;
  return ms;
}
double& printMs() {
  static double ms = 0;
  return ms;
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FirstVisit(benchmark::State& state) {
  Station station;
  std::vector<double> total;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    frmFinal& f = station.chart();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    f.tabSSTab1->setCurrentIndex(6);
    QApplication::processEvents();  // painted
    total.push_back(since(t0));
    rows = f.mshflexClin->Rows() - 1;
  }
  if (rows < kAdmissions) state.SkipWithError("the list does not hold the patient's admissions");
  state.counters["rows"] = rows;
  visitMs() = benchsupport::Median(total);
}
BENCHMARK(BM_FirstVisit)->Unit(benchmark::kMillisecond)->Iterations(20);

// The chart on the summary tab with the earliest admission picked.
frmFinal& picked(Station& station) {
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  frmFinal& f = station.chart();
  f.tabSSTab1->setCurrentIndex(6);
  controls::FlexGrid& grid = *f.mshflexClin;
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, 1) == station.earliest()) grid.setRow(r);
  chart::ClinicalRowClick(f);
  QApplication::processEvents();
  return f;
}

void BM_ViewOfALongAdmission(benchmark::State& state) {
  Station station;
  frmFinal& f = picked(station);
  std::vector<double> total;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f.cmdClinical[0]->click();
    QApplication::processEvents();  // the document on screen
    total.push_back(since(t0));
  }
  const int chars = f.rtbClinical->document()->characterCount();
  if (chars < 3 * kExamsPerSection * 5000) state.SkipWithError("the summary is not whole");
  state.counters["chars"] = chars;
  viewMs() = benchsupport::Median(total);
}
BENCHMARK(BM_ViewOfALongAdmission)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PrintToTheViewer(benchmark::State& state) {
  Station station;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    frmFinal& f = picked(station);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    f.cmdClinicalOption[1]->click();
    QApplication::processEvents();  // the viewer on screen
    ms.push_back(since(t0));
    if (!benchsupport::ShownReportWindow()) state.SkipWithError("no viewer came up");
  }
  printMs() = benchsupport::Median(ms);
  benchsupport::KeepPage("the clinical summary", benchsupport::ShownReportWindow());
}
BENCHMARK(BM_PrintToTheViewer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (visitMs() > 0)
      // The chart's page she clicked to, whose list she reads.
      benchsupport::PrintBudget(visitMs(), benchsupport::kWindowBudget, "clinical summary first visit, %d admissions",
                                kAdmissions);
    // The summary she asked for with View, a document of many pages to read.
    if (viewMs() > 0)
      benchsupport::PrintBudget(viewMs(), benchsupport::kReportBudget,
                                "View of %d medicines and %d examinations of 5 KB", kMedicines, 3 * kExamsPerSection);
    // The report she asked for with Print.
    if (printMs() > 0) benchsupport::PrintBudget(printMs(), benchsupport::kReportBudget, "Print to the viewer");
    benchsupport::PrintPage("the clinical summary", 40);
  });
}

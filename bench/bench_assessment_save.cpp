// The save of the cash assessment window on a station holding 300,000
// assessment lines: 30 complete lines, services and supplies, from Save to
// the assessment slip on show (question, validation, number, the lines, the
// print lines, the slip, the status list reloaded), the median of its runs
// held to a nurse's budget for a save; and the slip on show laid out and its
// page drawn (PageFigures::ms, for information) within 2.5 times its texts
// drawn plainly (PageFigures::plainMs; the engine that set text at 100 pixels
// to the point took 3.3 to 3.5 times).

#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "../tests/charges/charge_components.h"
#include "assessment/assessmentframe.h"
#include "assessment/assessmentsave.h"
#include "assessment/frmCashAssessment.h"
#include "bench_entry_support.h"
#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/report.h"
#include "core/validation.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace {

constexpr int kLines = 300000;
const QString kAdmission = QStringLiteral("900103");  // on cash basis for the recovery room

struct Station : benchsupport::LoggedInStation {
  chart::HandOver handOver;
  qlonglong lines = 0;

  Station() : LoggedInStation(benchsupport::LargeStation(51, 400, 100)) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    chargetest::MakeChargeComponents(conn);
    core::SharedPatientSearch().ValidateAdmission(kAdmission);
    modGlobals::IDNum = kAdmission;
    modGlobals::PatientType = QStringLiteral("I");
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1, IsShowAmount = 1"));
    modGlobals::LoadSettings();
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    conn->Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET AssessNum = 900001"));

    // Assessment lines of a thousand other admissions, five to a number,
    // doubled until the station holds kLines.
    {
      ado::Transaction t(*conn);
      const QDateTime start = engine::Clock::now().addDays(-400);
      for (int i = 0; i < 1000; ++i)
        conn->Execute(
            QStringLiteral("INSERT INTO STATION..tbRRAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, "
                           "Description, Quantity, AssessNum, Amount, UserID, RevenueID, StationID, Clinical, "
                           "AssessmentStatus) VALUES (?, ?, 'PATIENT', ?, 'RR01', 'RECOVERY ROOM FEE', 1, ?, 1500, "
                           "'1001', 'RR', 'RR', ?, ?)"),
            {QString::number(700000 + i), QString::number(800000 + i), engine::StoreDateTime(start.addSecs(600LL * i)),
             QStringLiteral("RR%1").arg(100000 + i / 5), i % 4 == 0 ? 1 : 0,
             i % 3 == 0 ? QStringLiteral("Given") : QString()});
      for (;;) {
        const qlonglong have =
            conn->Execute(QStringLiteral("SELECT count(*) FROM STATION..tbRRAssessment"))->Fields(0).Value().toLongLong();
        if (have >= kLines) break;
        conn->Execute(QStringLiteral("INSERT INTO STATION..tbRRAssessment (HospNum, IDNum, PatientName, AssessDate, "
                                     "ItemID, Description, Quantity, AssessNum, Amount, UserID, RevenueID, StationID, "
                                     "Clinical, AssessmentStatus) SELECT HospNum, IDNum, PatientName, AssessDate, "
                                     "ItemID, Description, Quantity, AssessNum || 'X', Amount, UserID, RevenueID, "
                                     "StationID, Clinical, AssessmentStatus FROM STATION..tbRRAssessment LIMIT ?"),
                      {qMin<qlonglong>(have, kLines - have)});
      }
      t.Commit();
    }
    lines = conn->Execute(QStringLiteral("SELECT count(*) FROM STATION..tbRRAssessment"))->Fields(0).Value().toLongLong();

    handOver.modal = false;
    handOver.caption = QStringLiteral("Cash Assessment Entry");
    handOver.deptCode = QStringLiteral("RR");
    handOver.departments = chart::ReadDepartments(QStringLiteral("STATION..sp_RR_ChargingCodes"));
    handOver.header = {{QStringLiteral("txtPatient"), QStringLiteral("GARCIA, PEDRO")},
                       {QStringLiteral("txtId"), kAdmission},
                       {QStringLiteral("txtPno"), QStringLiteral("900003")},
                       {QStringLiteral("txtRoom"), QStringLiteral("RR-03")}};
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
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

// Thirty complete lines as the entry steps leave them: services and supplies in turn.
void FillThirtyLines(frmCashAssessment& w) {
  namespace col = charges::col;
  charges::ChargeEntryGrid& e = w.Entry();
  e.InitEntryGrid();
  w.mshflexEntry->setRows(32);
  const char* services[] = {"RR01", "RR02", "RR03", "RR04", "OX01"};
  for (int r = 1; r <= 30; ++r) {
    const bool supply = r % 2 == 1;
    const char* code = supply ? "000511P" : services[(r / 2) % 5];
    e.SetCell(r, col::Dept, supply ? QStringLiteral("CS") : QString::fromLatin1(code).left(2));
    e.SetCell(r, col::Code, QString::fromLatin1(code));
    e.SetCell(r, col::Description, QStringLiteral("LINE %1").arg(r));
    e.SetCell(r, col::Quantity, QStringLiteral("2"));
    e.SetCell(r, col::UnitPrice, QStringLiteral("150"));
    e.SetCell(r, col::Amount, QStringLiteral("300"));
    e.SetCell(r, col::ItemRate, QStringLiteral("150"));
  }
}

void BM_SaveThirtyAssessmentLines(benchmark::State& state) {
  Station& s = station();
  assessment::OpenCashAssessment(s.handOver);
  frmCashAssessment& w = *forms::Form<frmCashAssessment>::loaded();
  forms::Script& script = forms::Script::instance();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillThirtyLines(w);
    benchsupport::AnswerSaveQuestions(script);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const bool saved = assessment::SaveAssessment(w);
    QApplication::processEvents();  // paint the slip and the list
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    QWidget* viewer = benchsupport::ShownReportViewer();
    if (!saved || !viewer || script.pendingMessages() || script.pendingModals() || w.mshflexList->Rows() < 31) ++wrong;
    benchsupport::KeepPage("the assessment slip", viewer);
    delete viewer;
    script.reset();
    state.ResumeTiming();
  }
  if (wrong) state.SkipWithError("a save did not write and print");
  if (s.lines < kLines) state.SkipWithError("the station holds fewer assessment lines than asked for");
  state.counters["assessment lines"] = double(s.lines);
  saveSeconds() = benchsupport::Median(seconds);
  forms::Form<frmCashAssessment>::unload();
  forms::FlushUnloaded();
}

BENCHMARK(BM_SaveThirtyAssessmentLines)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (saveSeconds() > 0)
      // Her Save, after which she waits for the slip to hand over.
      benchsupport::PrintBudget(saveSeconds() * 1e3, benchsupport::kSaveBudget,
                                "a cash assessment of 30 lines, Save to the slip on show, on %lld assessment lines",
                                station().lines);
    benchsupport::PrintPage("the assessment slip", 2.5);
  });
}

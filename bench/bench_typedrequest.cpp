// The typed request window's code step by exact code, from Enter on CODE to
// the row filled (the search, the price, the checks against the grid, the
// basket and the request history, the profile look-up, the remarks dialog
// answered by the script, the maximum quantity), with catalogues of 20,000
// exams per department and 100,000 request lines. The median of its runs in
// the slowest section, held to a nurse's budget for a key's answer.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "components/codesearch.h"
#include "components/keypress.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "requests/register.h"
#include "server/generator_requests.h"

namespace {

constexpr int kExams = 20000;
constexpr int kRequestLines = 100000;

struct Station : benchsupport::LoggedInStation {
  Station() : LoggedInStation(options()) {
    ado::Connection& conn = *session->sqlconnection;
    written = benchsupport::AddRequestLines(conn, 43, kRequestLines);
  }
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(43, 2000, 100);
    g.catalogueItems = kExams;
    return g;
  }
  int written = 0;
};

double& stepSeconds() {
  static double s = 0;
  return s;
}

// A generated exam of the section (its code begins with a digit), from the
// middle of the catalogue.
QString generatedCode(ado::Connection& conn, const char* table, const char* key) {
  auto rs = conn.Execute(QStringLiteral("SELECT %2 FROM %1 WHERE Status = 'A' AND %2 >= '0' AND %2 < ':' ORDER BY %2")
                             .arg(QLatin1String(table), QLatin1String(key)));
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Fields(0).Value().toString();
  return codes.isEmpty() ? QString() : codes.at(codes.size() / 2);
}

void BM_CodeStep(benchmark::State& state, const char* dept, const char* table, const char* key) {
  Station station;
  requests::RegisterWindows();
  modGlobals::IDNum = QStringLiteral("900101");
  modGlobals::HospNum = QStringLiteral("900001");
  modGlobals::PatientType = QStringLiteral("I");
  modGlobals::RoomClassID = QStringLiteral("B");
  auto search = std::make_shared<CodeSearchComponent>();
  search->Initialize_Classes();
  search->Connection = station.session->sqlconnection;
  modGlobals::CodeSearch = search;
  modGlobals::KeyFilter = std::make_shared<KeyPressComponent>();
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  QApplication::processEvents();

  const QString code = generatedCode(*station.session->sqlconnection, table, key);
  if (code.isEmpty()) {
    state.SkipWithError("no generated exam in the catalogue");
    return;
  }
  frmRequest& w = forms::Form<frmRequest>::instance();
  w.setWindowTitle(QStringLiteral("Request"));
  w.txtDept->setText(QString::fromLatin1(dept));
  w.setDepartment(QString::fromLatin1(dept));
  w.OrderBasket = chart.mshflexOrders;
  w.ChartProfileList = chart.mshflexProfileList;
  w.AdmissionNumber = QStringLiteral("900101");
  w.show();
  QApplication::processEvents();

  forms::Script& script = forms::Script::instance();
  std::vector<double> seconds;
  for (auto _ : state) {
    state.PauseTiming();
    // Row 1 emptied (F3) and the box back on its CODE.
    w.DeleteRow(1);
    w.PutTextBox(requests::reqcol::Code, 1);
    w.txtEntry->setText(code);
    script.onModal(QStringLiteral("frmRemarks"), [](QWidget& w) {
      auto& r = static_cast<frmRemarks&>(w);
      r.txtReason->setText(QStringLiteral("post-operative check"));
      r.Command1_Click();
    });
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (w.mshflexEntry->TextMatrix(1, requests::reqcol::Code) != code ||
        w.mshflexEntry->TextMatrix(1, requests::reqcol::Amount).isEmpty()) {
      state.SkipWithError("the code step left the row unfilled");
      break;
    }
    forms::FlushUnloaded();
  }
  stepSeconds() = std::max(stepSeconds(), benchsupport::Median(seconds));
  state.counters["request_lines"] = station.written;
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  modGlobals::Reset();
}
BENCHMARK_CAPTURE(BM_CodeStep, laboratory, "LB", "BUILD_FILE..tbCoLabExam", "LabexamID")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_CodeStep, xray, "XR", "BUILD_FILE..tbCoXrayExam", "XrayexamID")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (stepSeconds() <= 0) return;
    // Her Enter on a code, whose filled row she reads before the next.
    benchsupport::PrintBudget(stepSeconds() * 1e3, benchsupport::kKeyBudget,
                              "typed request code step, slowest section");
  });
}

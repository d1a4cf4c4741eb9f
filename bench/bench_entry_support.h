#pragma once
// What the benchmarks of the charge-entry windows share: a large station
// whose catalogues hold `items` records each, with the look-up components
// their item steps use, made and connected as the main window makes them.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <functional>

#include "bench_support.h"
#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/windows.h"
#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/validation.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"

namespace benchsupport {

// Drug data, the supply list and the code search on `conn`, published as the program's components.
inline void MakeLookUpComponents(const ado::ConnectionPtr& conn) {
  components::PublishConnection(conn);
  modGlobals::DrugData = std::make_shared<DrugComponent>();
  modGlobals::DrugData->InitConnect(conn->ConnectionString);
  modGlobals::SupplyList = std::make_shared<DrugListComponent>();
  modGlobals::SupplyList->InitConnection(conn->ConnectionString);
  modGlobals::SupplyList->DrugsORCSR = false;
  modGlobals::CodeSearch = std::make_shared<CodeSearchComponent>();
  modGlobals::CodeSearch->Initialize_Classes();
  modGlobals::CodeSearch->Connection = conn;
}

// The demo station with catalogues of `items` records each, the nurse logged
// in and the look-up components made; otherRevenue counts the services.
struct EntryStation : LoggedInStation {
  int otherRevenue = 0;

  EntryStation(quint32 seed, int items) : LoggedInStation(options(seed, items)) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    MakeLookUpComponents(conn);
    otherRevenue =
        conn->Execute(QStringLiteral("SELECT count(*) FROM BUILD_FILE..TBCOOTHERREVENUE"))->Fields(0).Value().toInt();
  }
  ~EntryStation() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
  }

  static server::GeneratorOptions options(quint32 seed, int items) {
    server::GeneratorOptions g = LargeStation(seed, 400, 100);
    g.catalogueItems = items;
    return g;
  }
};

// The demo admission 900101 made the current patient, and what its chart
// hands Post Charges (charges::OpenCharge).
inline chart::HandOver DemoPostChargesHandOver() {
  const QString admission = QStringLiteral("900101");
  modGlobals::IDNum = admission;
  modGlobals::PatientType = QStringLiteral("I");
  core::SharedPatientSearch().ValidateAdmission(admission);
  chart::HandOver handOver;
  handOver.modal = false;
  handOver.caption = QStringLiteral("POST CHARGES");
  handOver.deptCode = QStringLiteral("RR");
  handOver.departments = chart::ReadDepartments(QStringLiteral("STATION..sp_RR_ChargingCodes"));
  handOver.header = {{QStringLiteral("txtPatient"), QStringLiteral("DELA CRUZ, JUAN SANTOS")},
                     {QStringLiteral("txtId"), admission},
                     {QStringLiteral("txtPno"), QStringLiteral("900001")},
                     {QStringLiteral("txtRoom"), QStringLiteral("RR-01")}};
  return handOver;
}

// A recovery-room service entered on line 1 of `entry` by its exact code
// ("RR03"), timed from Enter to the line priced, and the line then emptied
// again; `price` is the unit price the line must show ("": any above 0).
// Returns the seconds on the clock (or of the thread's processor time with
// `processorTime`), and whether the line was priced in `priced`.
inline double EnterServiceLine(charges::ChargeEntryGrid& entry, const QString& price, bool& priced,
                               bool processorTime = false) {
  entry.SetCell(1, charges::col::Dept, QStringLiteral("RR"));
  entry.grid()->setCurrentCell(1, charges::col::Code);
  entry.editor()->setText(QStringLiteral("RR03"));
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = processorTime ? benchsupport::ThreadMs() : 0;
  forms::SendKeys(QStringLiteral("{ENTER}"), entry.editor());
  // The thread's processor time, which the machine's other work does not add to, or the clock's.
  const double seconds = processorTime ? (benchsupport::ThreadMs() - c0) / 1e3
                                       : std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  priced = (price.isEmpty() ? entry.Number(1, charges::col::UnitPrice) > 0
                            : entry.Cell(1, charges::col::UnitPrice) == price) &&
           entry.Cell(1, charges::col::Code) == QLatin1String("RR03");
  entry.RestartLine(1);
  return seconds;
}

// The benchmark's iterations of EnterServiceLine. Returns the median seconds.
inline double TimeServiceLine(benchmark::State& state, charges::ChargeEntryGrid& entry, const EntryStation& station,
                              int items, const QString& price = QString()) {
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    bool priced = false;
    seconds.push_back(EnterServiceLine(entry, price, priced));
    if (!priced) ++wrong;
  }
  if (wrong) state.SkipWithError("the line was not priced");
  if (station.otherRevenue < items) state.SkipWithError("the catalogue is smaller than asked for");
  state.counters["services"] = station.otherRevenue;
  return benchsupport::Median(seconds);
}

// The station of the posting benchmarks: `lines` charge lines on bill and
// stock card, `postedOnFirst` of them on the first generated admission
// ("500001"), the look-up components made, slip numbers past every generated
// one, and slips printed on blank paper without a question; `total` counts
// the bill and stock-card lines as made.
struct PostedChargesStation : LoggedInStation {
  qlonglong total = 0;

  PostedChargesStation(int lines, int postedOnFirst) : LoggedInStation(options(lines, postedOnFirst)) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    MakeLookUpComponents(conn);
    conn->Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 900001"));
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1, IsShowAmount = 1"));
    conn->Execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 1"));
    modGlobals::LoadSettings();
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    total = conn->Execute(QStringLiteral("SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + (SELECT count(*) "
                                         "FROM BILLING..tbBillOPDailyOut) + (SELECT count(*) FROM "
                                         "INVENTORY..tbInvStockcard)"))
                ->Fields(0)
                .Value()
                .toLongLong();
  }
  ~PostedChargesStation() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
  }

  static server::GeneratorOptions options(int lines, int postedOnFirst) {
    server::GeneratorOptions g = LargeStation(31, 2000, 600);
    g.chargeLines = lines;
    g.firstChargeSlip = 200001;
    g.chargeLinesOfFirstAdmission = postedOnFirst;
    return g;
  }
};

// The codes of the active items with more than 100 in stock at `location`,
// as nurses type them (five characters at most), in item order.
inline QStringList StockedItemCodes(ado::Connection& conn, const QString& location) {
  QStringList codes;
  auto rs =
      conn.Execute(QStringLiteral("SELECT M.ItemKey FROM INVENTORY..tbInvMaster M INNER JOIN INVENTORY..tbInvStock S "
                                  "ON S.ItemID = M.ItemID AND S.LocationID = ? WHERE M.Inactive = 0 AND "
                                  "S.OnHand > 100 AND length(M.ItemKey) <= 5 ORDER BY M.ItemID"),
                   {location});
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Fields(0).Value().toString();
  return codes;
}

// The benchmark's iterations of a request window opened by `open`, a code
// of `codes` typed whole in its box (a different one each time: no cache
// helps) and Enter pressed, timed from Enter to the row priced (`amountColumn`
// filled); the window is unloaded after each. Returns the median seconds.
template <class Window>
double TimeTypedCode(benchmark::State& state, const QStringList& codes, const std::function<Window&()>& open,
                     int amountColumn) {
  std::vector<double> seconds;
  int wrong = 0;
  int i = 0;
  for (auto _ : state) {
    Window& w = open();
    w.txtEntry->setText(codes.value((i++ * 97) % std::max<qsizetype>(1, codes.size())));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    const auto t0 = std::chrono::steady_clock::now();
    QCoreApplication::sendEvent(w.txtEntry, &enter);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (w.mshflexEntry->TextMatrix(1, amountColumn).isEmpty()) ++wrong;
    forms::Form<Window>::unload();
    forms::FlushUnloaded();
  }
  if (wrong) state.SkipWithError("a typed code was not priced");
  return benchsupport::Median(seconds);
}

// The answers a posting window's save asks for, scripted ahead: Yes to the
// verification question, then the validation by the demo nurse.
inline void AnswerSaveQuestions(forms::Script& script) {
  script.expectMessage(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the "
                                      "Department Code and the Item Code of the Procedure/Item.\n\rDo you want to "
                                      "proceed in saving this charge(s)?"),
                       QStringLiteral("Important Message"), forms::vbYes);
  script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& dialog) {
    auto& d = static_cast<frmTransaction_UserValidation&>(dialog);
    d.txtUserID->setText(QStringLiteral("1001"));
    d.txtAccessCode->setText(QStringLiteral("nurse"));
    d.cmdOK->click();
  });
}

// The report viewer on show, if any (the slip a save printed).
inline QWidget* ShownReportViewer() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("frmReportViewer") && top->isVisible()) return top;
  return nullptr;
}

}  // namespace benchsupport

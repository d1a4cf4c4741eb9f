// The returns window and the posted list on a station of 20,000 items and
// 300,000 stock card lines, with one demo admission that has 2,000 lines at
// the pharmacy (1,000 issues on 250 slips, each partly returned): the returns
// window opened, a picked issue to its filled row, a posting of 30 rows to its
// slip, the list of the 2,000 posted lines with its totals. Each the median
// of its runs, held to a nurse's budget (below).

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <map>

#include "bench_support.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/issuedmedicines.h"
#include "components/patientrecord.h"
#include "components/picklist.h"
#include "core/report.h"
#include "core/validation.h"
#include "pharmacy/frmListPosted.h"
#include "pharmacy/frmReturn.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

// The busy admission's number: written into every issue and return line that busyAdmission adds,
// and set as the global IDNum, the returns window's PatientID and the posted list's IDNum, so all
// four benchmarks read the same 2,000 lines.
const QString kBusy = QStringLiteral("900102");

// One station shared by every benchmark through station(): the generated data, the drug,
// issued-medicine and patient-record components on the session's connection, and the busy
// admission's lines added on top.
struct Station : benchsupport::LoggedInStation {
  // Each entry is an item and its slip joined by '|', taken from the first 30 issues; the posting
  // setup splits them back into a row's cells.
  QStringList busyItems;  // the 30 medicines of slip BS00000 to BS00007

  // DrugData must be made before busyAdmission runs, which appends its lines through
  // DrugData->Drug.
  Station() : LoggedInStation(options()) {
    auto conn = session->sqlconnection;
    components::PublishConnection(conn);
    modGlobals::DrugData = std::make_shared<DrugComponent>();
    modGlobals::DrugData->InitConnect(conn->ConnectionString);
    modGlobals::IssuedMedicines = std::make_shared<IssuedMedicinesComponent>();
    modGlobals::IssuedMedicines->InitConnection(conn->ConnectionString);
    modGlobals::PatientRecord = std::make_shared<PatientRecordComponent>();
    modGlobals::PatientRecord->InitConnect(conn->ConnectionString);
    modGlobals::IDNum = kBusy;
    modGlobals::PatientType = QStringLiteral("I");
    modGlobals::IsAllowSupervisorCodeForCancellationOfCharges = false;
    modGlobals::IsAllowEntryOfReasonForCancellation = false;
    modGlobals::SetProgramFolder(QStringLiteral(RRS_SOURCE_DIR));
    busyAdmission(*conn);
  }
  static server::GeneratorOptions options() {
    server::GeneratorOptions g = benchsupport::LargeStation(37, 3000, 400);
    g.items = 20000;
    g.stockCardLines = 300000;
    return g;
  }

  // Up to 1,000 active medicines stocked at location '20', then for each of 1,000 issues one issue
  // line and one return line, all under a single transaction that commits once at the end.
  void busyAdmission(ado::Connection& conn) {
    auto rs = conn.Execute(QStringLiteral("SELECT TOP 1000 M.ItemID FROM INVENTORY..tbInvMaster M "
                                          "INNER JOIN INVENTORY..tbInvStock S ON S.ItemID = M.ItemID AND "
                                          "S.LocationID = '20' WHERE M.ItemType = 'M' AND M.Inactive = 0 "
                                          "ORDER BY M.ItemID"));
    QStringList items;
    // With fewer than 1,000 items found, items[i % items.size()] reuses them from the start.
    for (; !rs->Eof(); rs->MoveNext()) items << rs->Fields(0).toString();
    ado::Transaction t(conn);
    drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
    for (int i = 0; i < 1000; ++i) {
      const QString item = items[i % items.size()];
      // Four issues to a slip: i = 0 to 3 give BS00000, i = 999 gives BS00249, so 250 slips in
      // all.
      const QString slip = QStringLiteral("BS%1").arg(i / 4, 5, 10, QLatin1Char('0'));
      if (i < 30) busyItems << item + QLatin1Char('|') + slip;
      QVariantList issue = {QStringLiteral("900002"), kBusy, item, QStringLiteral("05/04/2026 08:00:00 AM"), slip,
                            1000, 0, 40000, QStringLiteral("1001"), QString(), QString(), QStringLiteral("20"),
                            QString(), QStringLiteral("RR-02"), 1, QStringLiteral("PH"), QStringLiteral("PH")};
      // back copies the 17 values before the nine empty ones are added to issue, and its own nine
      // trailing values are appended further down, so both lines carry 26.
      QVariantList back = issue;
      for (int k = 0; k < 9; ++k) issue << QVariant();  // positions 18 to 26
      drug.AppendStockCard(issue);
      // The return changes the issue's values: position 5 from 1000 to 1, position 6 from 0 to
      // 1000, position 7 from 40000 to 40; its slip runs CB000000 to CB000999.
      back[5] = 1;
      back[6] = 1000;
      back[7] = 40;
      back[15] = back[16] = QStringLiteral("PC");
      back << QVariant() << QStringLiteral("C") << QVariant() << QVariant() << QVariant() << QVariant() << 2
           << QStringLiteral("CB%1").arg(i, 6, 10, QLatin1Char('0')) << 0;
      drug.AppendStockCard(back);
    }
    t.Commit();
  }
};

using benchsupport::timed;

// Built on the first call; each benchmark calls it before timing begins, so the station's
// generation is never inside a measured run.
Station& station() {
  static Station s;
  return s;
}

// PatientID and the mode are set before Form_Load so the load reads the busy admission;
// processEvents lets the window lay out and paint inside the timed run.
frmReturn& openReturns() {
  frmReturn& w = forms::Form<frmReturn>::instance();
  w.setIsCSRMode(false);
  w.PatientID = kBusy;
  w.ReturnOrAdjustment = 1;
  w.Form_Load();
  w.show();
  QApplication::processEvents();
  return w;
}

// FlushUnloaded runs even when no returns window is loaded.
void closeReturns() {
  if (frmReturn* w = forms::Form<frmReturn>::loaded()) {
    w->ClearEntries();
    forms::Form<frmReturn>::unload();
  }
  forms::FlushUnloaded();
}

void BM_ReturnsWindowOpen(benchmark::State& state) {
  station();
  timed(state, "ReturnsWindowOpen", [](int) { openReturns(); }, [] { closeReturns(); });
  closeReturns();
}
BENCHMARK(BM_ReturnsWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Enter on an empty Code cell, the list of the admission's 1,000 returnable
// issues, a pick, and the row filled from the drug data and the issue.
void BM_PickToFilledRow(benchmark::State& state) {
  station();
  frmReturn& w = openReturns();
  auto& script = forms::Script::instance();
  bool filled = true;
  timed(
      state, "PickToFilledRow",
      [&](int run) {
        // Registered anew before each Enter: when the issue list goes modal it picks row 1 + run %
        // 50 (run 0 takes row 1, run 51 takes row 2) and double-clicks it.
        script.onModal(QStringLiteral("frmIssuedMedicines"), [run](QWidget& list) {
          auto& pick = static_cast<components::frmPickList&>(list);
          pick.grdList->setCurrentCell(1 + run % 50, 1);
          Q_EMIT pick.grdList->DblClick();
        });
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w.txtEntry, &enter);
        // A run counts as filled only when row 1's Description cell is no longer empty.
        filled = filled && !w.flexMSEntry->TextMatrix(1, returns::col::Description).isEmpty();
      },
      [&w] {
        // Row 1 is emptied, the cursor put back on its Code cell and the entry box cleared, so the
        // next Enter again meets an empty Code cell.
        for (int c = 0; c < returns::kEntryCols; ++c) w.flexMSEntry->setTextMatrix(1, c, QString());
        w.flexMSEntry->setCurrentCell(1, returns::col::Code);
        w.txtEntry->clear();
      });
  if (!filled) state.SkipWithError("a pick did not fill its row");
  closeReturns();
}
BENCHMARK(BM_PickToFilledRow)->Unit(benchmark::kMillisecond)->Iterations(30);

// Post with the validation answered: 30 rows under one memo, through the slip on screen.
void BM_Post30Rows(benchmark::State& state) {
  Station& s = station();
  auto& script = forms::Script::instance();
  bool posted = true;
  timed(
      state, "Post30Rows",
      [&](int) {
        frmReturn& w = *forms::Form<frmReturn>::loaded();
        // The validation is answered with a user and access code, then OK, so the posting goes on
        // without waiting for input.
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& v) {
          auto& dialog = static_cast<frmTransaction_UserValidation&>(v);
          dialog.txtUserID->setText(QStringLiteral("1001"));
          dialog.txtAccessCode->setText(QStringLiteral("nurse"));
          dialog.cmdOK->click();
        });
        // The medication sheet is shown, painted and closed, so its drawing counts in the
        // posting's time.
        script.onModal(QStringLiteral("frmReportMedicationsheet"), [](QWidget& v) {
          v.show();
          QApplication::processEvents();
          v.close();
        });
        w.cmdPrintSave_Click();
        // The save is judged finished when row 1's Code cell has been emptied.
        posted = posted && w.flexMSEntry->TextMatrix(1, returns::col::Code).isEmpty();
      },
      [&s] {
        // A fresh window for each posting, filled in rows 1 to 30 from busyItems in column order:
        // slip, item, then the fixed text, quantity and amounts, with UnitAmount set on its own.
        closeReturns();
        frmReturn& w = openReturns();
        for (int r = 0; r < 30; ++r) {
          const QStringList itemSlip = s.busyItems[r].split(QLatin1Char('|'));
          const QStringList cells = {itemSlip[1], itemSlip[0], QStringLiteral("ITEM"), QStringLiteral("999"),
                                     QStringLiteral("1"),     QStringLiteral("10"), QStringLiteral("40.00")};
          for (int c = 0; c < cells.size(); ++c) w.flexMSEntry->setTextMatrix(r + 1, c, cells[c]);
          w.flexMSEntry->setTextMatrix(r + 1, returns::col::UnitAmount, QStringLiteral("40"));
        }
      });
  if (!posted) state.SkipWithError("a posting did not finish");
  closeReturns();
}
BENCHMARK(BM_Post30Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PostedListWithTotals(benchmark::State& state) {
  station();
  long rows = 0;
  timed(
      state, "PostedListWithTotals",
      [&](int) {
        // IDNum and the mode are set before Form_Load, which fills the list.
        frmListPosted& w = forms::Form<frmListPosted>::instance();
        w.setIsCSRMode(false);
        w.IDNum = kBusy;
        w.Form_Load();
        rows = w.flexMSHList->Rows() - 1;
      },
      [] {
        // Unloaded after each run so the next instance() loads the list again rather than reusing
        // a filled one.
        forms::Form<frmListPosted>::unload();
        forms::FlushUnloaded();
      });
  state.counters["rows"] = double(rows);
  // The busy admission has 1,000 issues and 1,000 returns, so anything under 2,000 listed rows
  // means lines were lost.
  if (rows < 2000) state.SkipWithError("the busy admission does not list 2,000 lines");
  forms::Form<frmListPosted>::unload();
  forms::FlushUnloaded();
}
BENCHMARK(BM_PostedListWithTotals)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // TZ is set only when unset or empty; the leading colon makes the C library read the zone from
  // that file.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  return benchsupport::Run(argc, argv, [] {
    // The window and the list are ones she opened and reads, the row the
    // answer to her pick, the posting a save she waits on for its slip.
    benchsupport::PrintBudgets({{"ReturnsWindowOpen", benchsupport::kWindowBudget},
                                {"PickToFilledRow", benchsupport::kKeyBudget},
                                {"Post30Rows", benchsupport::kSaveBudget},
                                {"PostedListWithTotals", benchsupport::kWindowBudget}});
  });
}

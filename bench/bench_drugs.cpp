// The drug data component and the issued-items list on a station of 20,000
// items and 300,000 stock card lines, with one admission that has 2,000 lines
// at the pharmacy (1,000 issues still returnable): an item search, a
// returnable quantity, the list of 2,000 posted lines, 1,000 issues listed on
// screen. Each the median of its runs, held to a nurse's budget (below).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <map>

#include "bench_support.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/issuedmedicines.h"
#include "platform/engine/engine.h"
#include "platform/forms/script.h"
#include "server/generator.h"
#include "server/server.h"

namespace {

// `kItems` and `kLines` override the catalogue size and stock card count that `LargeStation`
// gives.
constexpr int kItems = 20000;
constexpr int kLines = 300000;
// The busy admission's number, given to a copy of the first generated admission's patient row.
const QString kBusy = QStringLiteral("B900001");

// One station shared by the four benchmarks through `station()`, built at the first call; its
// generation time, the busy admission's lines included, is printed.
struct Station {
  QTemporaryDir dir;
  ado::ConnectionPtr conn;
  server::GeneratedStation made;
  DrugComponent drug;

  Station() {
    server::Install(engine::Registry::global());
    engine::EnsureDataFolder(dir.path());
    conn = engine::OpenEmbedded(dir.path());
    server::GeneratorOptions g = benchsupport::LargeStation(32, 3000, 400);
    g.items = kItems;
    g.stockCardLines = kLines;
    const auto t0 = std::chrono::steady_clock::now();
    made = server::GenerateStation(*conn, g);
    // The connection is published before the drug component connects with its connection string.
    components::PublishConnection(conn);
    drug.InitConnect(conn->ConnectionString);
    busyAdmission();
    std::printf("station made in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }

  // 1,000 medicines issued on 250 slips, each partly returned: 2,000 lines, 1,000 returnable issues.
  void busyAdmission() {
    // The new admission copies the hospital number, admission date and room of
    // `made.admissions[0]`.
    conn->Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, RoomID) "
                       "SELECT ?, HospNum, AdmissionDate, RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
        {kBusy, made.admissions.value(0)});
    // One transaction holds the 2,000 stock card lines.
    ado::Transaction t(*conn);
    // The index only moves forward, so each issue takes a different item; the `while` skips empty
    // codes (`value` gives an empty string past the end) and items that are not of type 'M' in the
    // master.
    int medicine = 0;
    for (int i = 0; i < 1000; ++i) {
      while (made.items.value(medicine).isEmpty() ||
             conn->Execute(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ? AND ItemType = 'M'"),
                           {made.items[medicine]})
                 ->Eof())
        ++medicine;
      const QString item = made.items[medicine++];
      // Four issues share a slip: i = 0 to 3 give "BS00000", i = 998 gives "BS00249", 250 slips in
      // all.
      const QString slip = QStringLiteral("BS%1").arg(i / 4, 5, 10, QLatin1Char('0'));
      QVariantList issue = {QStringLiteral("400001"),
                            kBusy,
                            item,
                            QStringLiteral("05/04/2026 08:00:00 AM"),
                            slip,
                            4,
                            0,
                            40,
                            QStringLiteral("1001"),
                            QString(),
                            QString(),
                            QStringLiteral("20"),
                            QString(),
                            QStringLiteral("RR-01"),
                            1,
                            QStringLiteral("PH"),
                            QStringLiteral("PH"),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QStringLiteral("I"),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            0};
      drug.Drug.AppendStockCard(issue);
      // The return line is a copy of the issue with some fields changed, numbered "CB" and `i`
      // over six digits (i = 7 gives "CB000007"), and two fields appended, 28 against the issue's
      // 26.
      QVariantList back = issue;
      back[3] = QStringLiteral("05/04/2026 12:00:00");
      back[5] = 1;
      back[6] = 4;
      back[7] = 10;
      back[15] = back[16] = QStringLiteral("PC");
      back[18] = QStringLiteral("C");
      back[21] = QVariant();
      back[23] = 2;
      back[24] = QStringLiteral("CB%1").arg(i, 6, 10, QLatin1Char('0'));
      back << QVariant() << QStringLiteral("1001");
      drug.Drug.AppendStockCard(back);
    }
    t.Commit();
  }
};

using benchsupport::timed;

Station& station() {
  static Station s;
  return s;
}

void BM_SearchDrug(benchmark::State& state) {
  Station& s = station();
  timed(state, "SearchDrug", [&](int run) {
    // Typed as nurses type codes: without the leading zeros, with the admission for the room-class price.
    const QString code = QString::number(s.made.items[(run * 7919) % s.made.items.size()].toInt());
    // Odd runs use room class "20" and even runs "21". A failed priced search falls back to a
    // search by the code alone, and only a miss of both counts as an error.
    if (!s.drug.Drug.SearchDrug(code, run % 2 ? QStringLiteral("20") : QStringLiteral("21"), {},
                                s.made.admissions[run % s.made.admissions.size()]) &&
        !s.drug.Drug.SearchDrug(code))
      state.SkipWithError("an item was not found");
  });
}
BENCHMARK(BM_SearchDrug)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_QuantityIssued(benchmark::State& state) {
  Station& s = station();
  // The pairs are fixed before timing: up to 300 stock card rows whose sequence number is a
  // multiple of 997, used in turn by `run % pairs.size()`.
  auto rs =
      s.conn->Execute(QStringLiteral("SELECT TOP 300 IDNum, ItemId FROM INVENTORY..tbInvStockcard "
                                     "WHERE SequenceNumber % 997 = 0"));
  QVector<QPair<QString, QString>> pairs;
  for (; !rs->Eof(); rs->MoveNext()) pairs.append({rs->Fields(0).toString(), rs->Fields(1).toString()});
  timed(state, "QuantityIssued", [&](int run) {
    const auto& p = pairs[run % pairs.size()];
    // `DoNotOptimize` keeps the quantity's computation from being dropped.
    benchmark::DoNotOptimize(s.drug.Drug.QuantityIssued(p.first, p.second));
  });
}
BENCHMARK(BM_QuantityIssued)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ListPostedDrugs(benchmark::State& state) {
  Station& s = station();
  long rows = 0;
  // `rows` keeps the last run's count, which should be 1,000 issues plus their 1,000 returns.
  timed(state, "ListPostedDrugs", [&](int) { rows = s.drug.Drug.ListPostedDrugs(kBusy, 2)->RecordCount(); });
  state.counters["rows"] = double(rows);
  if (rows != 2000) state.SkipWithError("the busy admission does not have 2,000 lines");
}
BENCHMARK(BM_ListPostedDrugs)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the call to the list painted on screen with its 1,000 issues.
void BM_IssuedListOnScreen(benchmark::State& state) {
  Station& s = station();
  // The component connects through the station's connection string, and it lives only for this
  // benchmark.
  IssuedMedicinesComponent issued;
  issued.InitConnection(s.conn->ConnectionString);
  int shown = 0;
  auto& script = forms::Script::instance();
  timed(state, "IssuedListOnScreen", [&](int) {
    // The handler shows the list, lets it paint, notes whether its grid exists and closes it, so
    // the timed call covers loading, painting and closing.
    script.onModal(QStringLiteral("frmIssuedMedicines"), [&](QWidget& w) {
      w.show();
      QApplication::processEvents();
      shown = w.findChild<QWidget*>(QStringLiteral("grdList")) ? 1 : 0;
      w.close();
    });
    issued.ListIssuedbyDrugs(kBusy, QStringLiteral("List of Issued Medicines"));
  });
  // The issue count is checked once after the timed runs, so it adds nothing to them.
  if (issued.IssuedItems(kBusy).size() != 1000) state.SkipWithError("the busy admission does not list 1,000 issues");
  if (!shown) state.SkipWithError("the list was not shown");
}
BENCHMARK(BM_IssuedListOnScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // As the program does: local date-times without a look-up of the zone file each.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  // The budgets are matched by the names passed to `timed`.
  return benchsupport::Run(argc, argv, [] {
    // A search answers her Enter on a code, a returnable quantity her pick
    // of an issue; the lists are ones she opened and reads.
    benchsupport::PrintBudgets({{"SearchDrug", benchsupport::kKeyBudget},
                                {"QuantityIssued", benchsupport::kKeyBudget},
                                {"ListPostedDrugs", benchsupport::kWindowBudget},
                                {"IssuedListOnScreen", benchsupport::kWindowBudget}});
  });
}

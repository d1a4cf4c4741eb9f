// The package picker and the CDF figures on a large station: the picker
// opening over 500 packages, and showing a package of 200 items (half of
// them medicines whose stock is looked up); Get_CDF over an admission of
// 5,000 transaction rows, which every opening of the charge window waits
// for. Each the median of its runs, held to a nurse's budget for a window or
// list opened.

#include <QApplication>
#include <chrono>

#include "bench_support.h"
#include "chargeentry/frmListPackage.h"
#include "chargeentry/modCDF.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

// Builds one large station once, then times three things a nurse waits for: the package picker
// listing every package of set 13, the click that shows one package's items, and modCDF::Get_CDF
// over one admission's bill rows. station() makes the shared Station on first use, before any
// timed loop, so the setup is never part of a measured run. Each benchmark checks its result
// against what the setup wrote and keeps its median in milliseconds in a file-level figure. main's
// summary prints only the figures above zero, against the window budget.
constexpr int kPackages = 500;
constexpr int kItems = 200;
constexpr int kTransactions = 5000;
const QString kBig = QStringLiteral("BIG001");
const QString kAdmission = QStringLiteral("900105");
const QString kHospNum = QStringLiteral("900005");

struct Station : benchsupport::LoggedInStation {
  controls::FlexGrid entry;
  int packages = 0;  // the recovery room's set: the generated ones and the demo's

  Station() : LoggedInStation(benchsupport::LargeStation(30, 200, 50)) {
    ado::Connection& conn = modGlobals::Conn();
    // All the setup rows go in one transaction, committed once at its end.
    conn.BeginTrans();
    // Package 0 is BIG001, the only one given items below; the rest are PK0001 to PK0499, their
    // number padded to four digits.
    for (int p = 0; p < kPackages; ++p)
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRPackage (PackageID, Description, PackageSet) "
                                  "VALUES (?, ?, 13)"),
                   {p == 0 ? kBig : QStringLiteral("PK%1").arg(p, 4, 10, QLatin1Char('0')),
                    QStringLiteral("GENERATED PACKAGE %1").arg(p)});
    for (int i = 0; i < kItems; ++i) {
      // Even indexes are the PH medicine 000101 and odd ones the RR service RR03, so 100 of the
      // 200 items are medicines.
      const bool medicine = i % 2 == 0;
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRPackageItem (PackageID, SortOrder, RevenueID, ItemID, "
                                  "Description, Quantity, Amount) VALUES (?, ?, ?, ?, ?, 1, 10)"),
                   {kBig, i + 1, medicine ? QStringLiteral("PH") : QStringLiteral("RR"),
                    medicine ? QStringLiteral("000101") : QStringLiteral("RR03"), QStringLiteral("ITEM %1").arg(i)});
    }
    const char* const revenues[] = {"LB", "XR", "PH", "CS", "OR", "RR", "PY", "CP", "SS", "MD"};
    // Revenue codes cycle through the ten in the list and amounts through 0 to 96: row 13, for
    // example, is CS with an amount of 13.
    for (int t = 0; t < kTransactions; ++t)
      conn.Execute(
          QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Amount, "
                         "TransDate) VALUES (?, ?, ?, 'SS2', ?, '2026-01-01T08:00:00')"),
          {kAdmission, QStringLiteral("C%1R").arg(800000 + t), QString::fromLatin1(revenues[t % 10]), double(t % 97)});
    conn.CommitTrans();
    // Counted rather than taken as kPackages, since set 13 also holds the demo's packages;
    // BM_PickerOpening expects one grid row for each of them plus the header.
    packages = conn.Execute(QStringLiteral("SELECT count(*) FROM STATION..tbRRPackage WHERE PackageSet = 13"))
                   ->Fields(0)
                   .Value()
                   .toInt();
    // A grid of 16 columns and one row under a fixed header, which picker() hands to the form as
    // its source grid.
    entry.setCols(16);
    entry.setRows(2);
    entry.setFixedRows(1);
  }
  ~Station() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
};

Station& station() {
  static Station s;
  return s;
}

// Medians in milliseconds; a zero means that benchmark did not run, and the summary leaves it out.
double openMs = 0, itemsMs = 0, cdfMs = 0;

// Sets the source grid again on every call, so each benchmark gets the form tied to the station's
// grid.
frmListPackage& picker() {
  frmListPackage& p = forms::Form<frmListPackage>::instance();
  p.setSourceGrid(&station().entry);
  return p;
}

void BM_PickerOpening(benchmark::State& state) {
  const Station& s = station();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    frmListPackage& p = picker();
    const auto t0 = std::chrono::steady_clock::now();
    p.show();
    QApplication::processEvents();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    // The picker's grid has a header row, hence the one added to the package count.
    if (p.mshflexPackage->Rows() != s.packages + 1) ++wrong;
    p.hide();
  }
  if (wrong) state.SkipWithError("the packages were not all listed");
  if (s.packages < kPackages) state.SkipWithError("the station holds fewer packages than asked for");
  openMs = benchsupport::Median(seconds) * 1e3;
}

void BM_PackageOf200Items(benchmark::State& state) {
  station();
  frmListPackage& p = picker();
  p.show();
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    // Row 1 is the first package listed; the check below expects it to be the one with 200 items,
    // each on a row under the header.
    p.mshflexPackage->setCurrentCell(1, 1);
    const auto t0 = std::chrono::steady_clock::now();
    Q_EMIT p.mshflexPackage->Click();
    QApplication::processEvents();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (p.mshflexPackageItems->Rows() != kItems + 1) ++wrong;
  }
  if (wrong) state.SkipWithError("the items were not all shown");
  itemsMs = benchsupport::Median(seconds) * 1e3;
  p.hide();
}

void BM_GetCdf5000Rows(benchmark::State& state) {
  station();
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // DoNotOptimize keeps the call and its result from being dropped from the timed loop.
    benchmark::DoNotOptimize(modCDF::Get_CDF(kAdmission, kHospNum));
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  // Checked once after the runs, from the totals read for the same admission.
  if (modCDF::ReadTotals(kAdmission).Charges() <= 0) state.SkipWithError("no transaction rows were read");
  cdfMs = benchsupport::Median(seconds) * 1e3;
}

// MinTime(1.0) repeats each benchmark until it has run for at least a second.
BENCHMARK(BM_PickerOpening)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PackageOf200Items)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GetCdf5000Rows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    // Each is a list she opened with a click and looks for; Get_CDF is part
    // of the charge window's opening, which waits for it.
    const std::pair<const char*, double> figures[] = {{"package picker opening over 500 packages", openMs},
                                                      {"a package of 200 items shown", itemsMs},
                                                      {"Get_CDF over 5,000 transaction rows", cdfMs}};
    for (const auto& [what, ms] : figures)
      if (ms > 0) benchsupport::PrintBudget(ms, benchsupport::kWindowBudget, "%s", what);
  });
}

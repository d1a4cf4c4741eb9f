// The patient list's fill: a grid bound to 5,000 rows of 9 columns with every
// row coloured, as the list is filled and coloured after each search, and
// painted. Target: under 20 ms (the median of the fills); a miss ends the
// benchmark in error.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "bench_support.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/look.h"
#include "platform/forms/vb.h"

namespace {

constexpr double kFillTarget = 0.020;

ado::ResultSet patientList(int rows) {
  ado::ResultSet rs;
  rs.names = {QStringLiteral("HospNum"),       QStringLiteral("IDNum"),         QStringLiteral("PatientName"),
              QStringLiteral("AdmissionDate"), QStringLiteral("DischargeDate"), QStringLiteral("BillingDate"),
              QStringLiteral("CashBasis"),     QStringLiteral("CashText")};
  rs.types = QVector<ado::DataTypeEnum>(rs.names.size(), ado::adVarChar);
  rs.rowCount = rows;
  rs.cells.reserve(rows * rs.names.size());
  for (int i = 0; i < rows; ++i) {
    rs.cells << QString::number(100000 + i) << QStringLiteral("%1").arg(500000 + i)
             << QStringLiteral("PATIENT%1, JUAN SANTOS").arg(i)
             << QVariant(QDateTime(QDate(2024, 1 + i % 12, 1 + i % 28), QTime(i % 24, 30, 0)))
             << (i % 3 ? QVariant() : QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 0))))
             << (i % 5 ? QVariant() : QVariant(QDateTime(QDate(2024, 2, 2), QTime(11, 0)))) << QVariant(i % 2)
             << QStringLiteral("CASH BASIS PATIENT|");
  }
  return rs;
}

// The list's layout, then the binding and the colours row by row.
void fill(controls::FlexGrid& grid, const ado::ResultSet& rs) {
  grid.setRedraw(false);
  grid.Clear();
  grid.setRows(2);
  grid.setCols(9);
  grid.setFormatString(
      QStringLiteral("  |<Hospital #|<ADM. Num.|< Patient Name|<Admission Date|<Discharged Date|<Billing Date"));
  grid.setColWidth(0, 1);
  grid.setColWidth(7, 1);
  grid.setColWidth(8, 1);
  grid.setDataSource(rs);
  const QColor white = forms::VbColor(0xFFFFFF), lightBlue = forms::VbColor(0xFEE2C5);
  const QColor text = forms::VbColor(forms::vbWindowText), blue = forms::VbColor(0xFF0000), red = forms::VbColor(0xFF);
  for (int r = 1; r < grid.Rows(); ++r) {
    grid.setRowBackColor(r, r % 2 ? white : lightBlue);
    QColor fore = text;
    if (!grid.TextMatrix(r, 6).trimmed().isEmpty()) {
      fore = blue;
      grid.setTextMatrix(r, 7, QStringLiteral("0"));
    } else if (grid.TextMatrix(r, 7).trimmed() == QLatin1String("1")) {
      fore = red;
    }
    grid.setRowForeColor(r, fore);
  }
  grid.setRedraw(true);
}

void BM_PatientListFill(benchmark::State& state) {
  const ado::ResultSet rs = patientList(int(state.range(0)));
  controls::FlexGrid grid;
  grid.resize(1000, 600);
  grid.show();
  QApplication::processEvents();
  // The first fill also lays out and paints the empty grid for the first time.
  fill(grid, rs);
  QApplication::processEvents();
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    fill(grid, rs);
    QApplication::processEvents();  // lay out and paint what is on show
    benchmark::DoNotOptimize(grid.Rows());
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  const double median = benchsupport::Median(seconds);
  state.counters["median_ms"] = median * 1e3;
  benchsupport::Target(state, median < kFillTarget,
                       benchsupport::Milliseconds("grid filled (median)", median, kFillTarget));
}
// A fixed count of runs: the target is judged on the runs of one call.
BENCHMARK(BM_PatientListFill)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same colours cell by cell through the current cell, as older list code does.
void BM_ColourCellByCell(benchmark::State& state) {
  const ado::ResultSet rs = patientList(int(state.range(0)));
  controls::FlexGrid grid;
  grid.setCols(9);
  grid.setDataSource(rs);
  const QColor lightBlue = forms::VbColor(0xFEE2C5);
  for (auto _ : state) {
    grid.setRedraw(false);
    for (int r = 1; r < grid.Rows(); ++r) {
      grid.setRow(r);
      for (int c = 1; c < grid.Cols(); ++c) {
        grid.setCol(c);
        grid.setCellBackColor(lightBlue);
      }
    }
    grid.setRedraw(true);
  }
}
BENCHMARK(BM_ColourCellByCell)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchsupport::UseProgramTimeZone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  forms::UseStationLook();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RunBenchmarks();
  return benchsupport::ExitStatus();
}

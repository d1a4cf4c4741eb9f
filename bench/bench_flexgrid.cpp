// The patient list's fill: a grid bound to 5,000 rows of 9 columns with every
// row coloured, as the list is filled and coloured after each search, and
// painted; against the same cells and colours shown plainly by Qt's own
// table view of the same size (a model over the same rows, its colours
// worked out row by row as the list's are) and painted, the two in turns.
// Target: the grid's fill within kFillRatio times the plain one (the medians
// of the turns).

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <chrono>

#include "bench_support.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/look.h"
#include "platform/forms/vb.h"

namespace {

constexpr double kFillRatio = 1.5;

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

struct FillFigures {
  double ms = 0;       // the grid's fill in processor time (median)
  double plainMs = 0;  // the plain table's (median)
};
FillFigures& fillFigures() {
  static FillFigures f;
  return f;
}

// The plain form of the grid: Qt's own table view over the same cells, each
// row's colours given by the model, with nothing of the grid's own (no
// format string, no binding, no cell store).
class PlainList : public QAbstractTableModel {
 public:
  explicit PlainList(const ado::ResultSet& rs) : rs_(rs) {}
  int rowCount(const QModelIndex& = {}) const override { return int(back_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return int(rs_.names.size()) + 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    const int r = index.row(), c = index.column();
    if (role == Qt::DisplayRole) return c == 0 ? QVariant() : rs_.cells.at(qsizetype(r) * rs_.names.size() + c - 1);
    if (role == Qt::BackgroundRole) return back_[size_t(r)];
    if (role == Qt::ForegroundRole) return fore_[size_t(r)];
    return {};
  }
  // The same rows and colours as fill(), the view told once.
  void fill() {
    beginResetModel();
    const int cols = int(rs_.names.size());
    const QColor white = forms::VbColor(0xFFFFFF), lightBlue = forms::VbColor(0xFEE2C5);
    const QColor text = forms::VbColor(forms::vbWindowText), blue = forms::VbColor(0xFF0000),
                 red = forms::VbColor(0xFF);
    back_.assign(size_t(rs_.rowCount), white);
    fore_.assign(size_t(rs_.rowCount), text);
    for (int r = 0; r < rs_.rowCount; ++r) {
      const QVariant* row = rs_.cells.constData() + qsizetype(r) * cols;
      back_[size_t(r)] = r % 2 ? lightBlue : white;
      if (!row[5].isNull())
        fore_[size_t(r)] = blue;
      else if (row[6].toString() == QLatin1String("1"))
        fore_[size_t(r)] = red;
    }
    endResetModel();
  }

 private:
  const ado::ResultSet& rs_;
  std::vector<QColor> back_, fore_;
};

void BM_PatientListFill(benchmark::State& state) {
  const ado::ResultSet rs = patientList(int(state.range(0)));
  controls::FlexGrid grid;
  grid.resize(1000, 600);
  grid.show();
  PlainList plainList(rs);
  QTableView plain;
  plain.setModel(&plainList);
  plain.resize(1000, 600);
  plain.show();
  QApplication::processEvents();
  // The first fill also lays out and paints the empty grid for the first time.
  fill(grid, rs);
  plainList.fill();
  QApplication::processEvents();
  std::vector<double> ms, plainMs;
  for (auto _ : state) {
    double t0 = benchsupport::ThreadMs();
    fill(grid, rs);
    QApplication::processEvents();  // lay out and paint what is on show
    benchmark::DoNotOptimize(grid.Rows());
    ms.push_back(benchsupport::ThreadMs() - t0);

    t0 = benchsupport::ThreadMs();
    plainList.fill();
    QApplication::processEvents();
    plainMs.push_back(benchsupport::ThreadMs() - t0);
  }
  fillFigures() = {benchsupport::Median(ms), benchsupport::Median(plainMs)};
  state.counters["median_ms"] = fillFigures().ms;
  state.counters["plain_ms"] = fillFigures().plainMs;
}
// A fixed count of turns: the target is judged on the runs of one call.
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
  return benchsupport::Run(argc, argv, [] {
    const FillFigures& f = fillFigures();
    if (f.plainMs <= 0) return;
    std::printf(
        "grid of 5,000 rows filled and painted: %.2f ms of processor time, %.2f times the same filled plainly "
        "(%.2f ms), medians in turns: %s\n",
        f.ms, f.ms / f.plainMs, f.plainMs, benchsupport::RatioVerdict(f.ms / f.plainMs, kFillRatio).c_str());
  });
}

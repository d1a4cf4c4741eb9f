// The report engine on station-sized data: a report of N detail rows in 20
// groups with group and grand totals, laid out and written to PDF.
// Targets: 1,000 rows under one second, 10,000 rows under five.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/report/report.h"

namespace {

const QString kTemplate = QStringLiteral(R"(
[parameters]
DateFrom = date
DateTo = date
StationCode = text

[data lines]
query = SELECT Dept, ChargeDate, SlipNo, Description, Qty, Amount FROM STATION..tbReportBench
         WHERE StationCode = {?StationCode} AND ChargeDate >= {?DateFrom} AND ChargeDate < {?DateTo}

[title]
line = center bold 12 | {@HospitalName}
line = center | {@HospitalAddress}
line = center bold 10 | CHARGES FROM {?DateFrom} TO {?DateTo}

[page-header]
line = left italic | Station {?StationCode} || right italic | Printed {#PrintDate}

[columns]
column = ChargeDate  | Date/Time   | 20 | left  | datetime
column = SlipNo      | Slip        | 9
column = Description | Description | 36
column = Qty         | Qty         | 6  | right | integer
column = Amount      | Amount      | 13 | right | number

[group Dept]
field = Dept
header = bold | Department {Dept}
footer = bold | Total {Dept}
total = count SlipNo
total = sum Amount

[report-footer]
footer = bold | GRAND TOTAL
total = count SlipNo
total = sum Amount

[page-footer]
line = right | Page {#Page} of {#Pages}
)");

ado::ResultSetPtr lines(int rows) {
  auto rs = std::make_shared<ado::ResultSet>();
  rs->names = QStringList{"Dept", "ChargeDate", "SlipNo", "Description", "Qty", "Amount"};
  rs->types.fill(ado::adVarChar, rs->names.size());
  rs->cells.reserve(rows * rs->names.size());
  const QDateTime start(QDate(2024, 5, 1), QTime(7, 0));
  for (int i = 0; i < rows; ++i) {
    rs->cells << QStringLiteral("D%1").arg(i % 20, 2, 10, QLatin1Char('0')) << start.addSecs(i * 97)
              << QStringLiteral("S%1").arg(100000 + i) << QStringLiteral("Charge item number %1 of the station").arg(i)
              << 1 + i % 5 << 10.0 + (i * 7919 % 100000) / 100.0;
    ++rs->rowCount;
  }
  return rs;
}

std::shared_ptr<report::Report> prepared(int rows) {
  auto r = report::Report::fromText(kTemplate, QStringLiteral("Bench.RPT"));
  r->setText(0, QStringLiteral("GENERAL HOSPITAL"));
  r->setText(1, QStringLiteral("1 Main Street"));
  r->setParameters({QStringLiteral("05/01/2024"), QStringLiteral("06/01/2024"), QStringLiteral("RR")});
  r->setData("lines", lines(rows));
  return r;
}

void BM_ReportToPdf(benchmark::State& state) {
  auto r = prepared(int(state.range(0)));
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.pdf"));
  for (auto _ : state) {
    r->invalidate();  // lay out again every time, as a fresh report would be
    r->renderPdf(path);
  }
  state.counters["pages"] = r->pageCount();
}
BENCHMARK(BM_ReportToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReportLayoutAndText(benchmark::State& state) {
  auto r = prepared(int(state.range(0)));
  for (auto _ : state) {
    r->invalidate();
    benchmark::DoNotOptimize(r->renderText());
  }
}
BENCHMARK(BM_ReportLayoutAndText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

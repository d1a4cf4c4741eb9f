// The report engine on an embedded station: a report of N detail rows in 20
// groups with group and grand totals, read, laid out and written to PDF, and
// laid out and rendered as text alone. Each figure is the median of its runs.
// Judged: the PDF in processor time against the same pages' texts written to
// PDF plainly (writePlainPdf) in turns with it, 1,000 rows within 1.9 times,
// 10,000 within 2.5 times; and 1,000 rows to PDF held to a nurse's budget for
// a report printed. The rest is printed for information: the layout is part
// of the PDF the ratios judge, and a report of 10,000 rows (some 250 pages)
// is not one she waits on at the screen.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "bench_verdict.h"
#include "platform/report/report.h"
#include "support/support.h"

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

// A station holding `rows` charge lines in 20 departments, in a table of its own.
struct Data {
  explicit Data(int rows) {
    conn = station.connect();
    conn->Execute(QStringLiteral(
        "CREATE TABLE STATION.tbReportBench (StationCode TEXT, Dept TEXT, ChargeDate DATETIME, SlipNo TEXT, "
        "Description TEXT, Qty INTEGER, Amount REAL)"));
    ado::Transaction t(*conn);
    const QDateTime start(QDate(2024, 5, 1), QTime(7, 0));
    for (int i = 0; i < rows; ++i)
      conn->Execute(
          QStringLiteral("INSERT INTO STATION..tbReportBench VALUES ('RR', ?, ?, ?, ?, ?, ?)"),
          {QStringLiteral("D%1").arg(i % 20, 2, 10, QLatin1Char('0')), start.addSecs(i * 97),
           QStringLiteral("S%1").arg(100000 + i), QStringLiteral("Charge item number %1 of the station").arg(i),
           1 + i % 5, 10.0 + (i * 7919 % 100000) / 100.0});
    t.Commit();
  }
  testsupport::Station station;
  ado::ConnectionPtr conn;
};

std::shared_ptr<report::Report> prepared() {
  auto r = report::Report::fromText(kTemplate, QStringLiteral("Bench.RPT"));
  r->setText(0, QStringLiteral("GENERAL HOSPITAL"));
  r->setText(1, QStringLiteral("1 Main Street"));
  r->setParameters({QStringLiteral("05/01/2024"), QStringLiteral("06/01/2024"), QStringLiteral("RR")});
  return r;
}

// The runs' figures in milliseconds, by benchmark and rows.
std::map<std::pair<std::string, int>, std::vector<double>>& figures() {
  static std::map<std::pair<std::string, int>, std::vector<double>> f;
  return f;
}

// The same runs' milliseconds of processor time, which other work on the machine does not stretch as it does
// the clock's.
std::map<std::pair<std::string, int>, std::vector<double>>& processorFigures() {
  static std::map<std::pair<std::string, int>, std::vector<double>> f;
  return f;
}

// Runs `body` timed for each of the benchmark's iterations, its figures kept for the summary; `after`, when
// given, runs untimed after each.
template <class Body>
void timed(benchmark::State& state, const char* name, Body body, const std::function<void()>& after = {}) {
  std::vector<double>& ms = figures()[{name, int(state.range(0))}];
  std::vector<double>& cpu = processorFigures()[{name, int(state.range(0))}];
  ms.clear();
  cpu.clear();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = benchsupport::ThreadMs();
    body();
    cpu.push_back(benchsupport::ThreadMs() - c0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (after) {
      state.PauseTiming();
      after();
      state.ResumeTiming();
    }
  }
}

// The same pages' texts written to PDF plainly: each page's lines, as the text
// rendering gives them, drawn line under line in one font on a page of the
// report's size, with nothing laid out or measured. What any engine spends at
// the least on the PDF: the figure of the machine the PDF's own is held
// against, taken in turns with it so that a busier moment slows both.
void writePlainPdf(const QStringList& pages, const QSizeF& size, const QString& path) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(size, QPageSize::Point));
  pdf.setPageMargins(QMarginsF());
  QPainter p(&pdf);
  p.setFont(font);
  const int step = p.fontMetrics().lineSpacing();
  for (int i = 0; i < pages.size(); ++i) {
    if (i > 0) pdf.newPage();
    int y = step;
    for (const QString& line : pages[i].split(QLatin1Char('\n'))) {
      p.drawText(QPoint(0, y), line);
      y += step;
    }
  }
}

// What a nurse waits for: the data read, the pages laid out and written to PDF.
void BM_ReportToPdf(benchmark::State& state) {
  Data data(int(state.range(0)));
  auto r = prepared();
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.pdf"));
  r->run(*data.conn);
  const QStringList pages =
      r->renderText().split(QRegularExpression(QStringLiteral("^==== page \\d+ of \\d+ ====\\n"),
                                               QRegularExpression::MultilineOption),
                            Qt::SkipEmptyParts);
  std::vector<double>& plain = processorFigures()[{"plain", int(state.range(0))}];
  plain.clear();
  const QString plainPath = QDir(dir.path()).filePath(QStringLiteral("plain.pdf"));
  timed(
      state, "pdf",
      [&] {
        r->run(*data.conn);
        r->renderPdf(path);
      },
      [&] {
        const double c0 = benchsupport::ThreadMs();
        writePlainPdf(pages, r->pageSizePoints(), plainPath);
        plain.push_back(benchsupport::ThreadMs() - c0);
      });
  state.counters["rows"] = r->data("lines")->rowCount;
  state.counters["pages"] = r->pageCount();
}
BENCHMARK(BM_ReportToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A turn of 10,000 rows takes over a second: a fixed count of them, for a median.
BENCHMARK(BM_ReportToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

// The layout alone (the text rendering the tests compare).
void BM_ReportLayoutAndText(benchmark::State& state) {
  Data data(int(state.range(0)));
  auto r = prepared();
  r->run(*data.conn);
  timed(state, "text", [&] {
    r->invalidate();
    benchmark::DoNotOptimize(r->renderText());
  });
}
BENCHMARK(BM_ReportLayoutAndText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each figure the command line asked for, and its verdict where it has a target.
void Summary() {
  // A report of some 25 pages she prints from the station, and waits for, is
  // held to her budget; the other figures are for information.
  struct Figure {
    const char* name;
    int rows;
    const char* what;
    const benchsupport::Budget* budget;
  };
  const Figure lines[] = {{"pdf", 1000, "1,000 rows read, laid out and written to PDF", &benchsupport::kReportBudget},
                          {"pdf", 10000, "10,000 rows read, laid out and written to PDF", nullptr},
                          {"text", 1000, "1,000 rows laid out and rendered as text", nullptr},
                          {"text", 10000, "10,000 rows laid out and rendered as text", nullptr}};
  for (const Figure& f : lines) {
    const auto it = figures().find({f.name, f.rows});
    if (it == figures().end() || it->second.empty()) continue;
    const double ms = benchsupport::Median(it->second);
    if (f.budget)
      benchsupport::PrintBudget(ms, *f.budget, "%s", f.what);
    else
      std::printf("%s: %.2f ms, the median of %zu runs (for information)\n", f.what, ms, it->second.size());
  }
  // The PDF against the same pages' texts written plainly, in processor time, which stands the same on a
  // slower or a busier machine: the engine that set text at 100 pixels to the point took 2.1 to 3.2 and 3.4 to
  // 4.2 times.
  const std::pair<int, double> ratios[] = {{1000, 1.9}, {10000, 2.5}};
  for (const auto& [rows, target] : ratios) {
    const auto pdf = processorFigures().find({"pdf", rows});
    const auto plain = processorFigures().find({"plain", rows});
    if (pdf == processorFigures().end() || plain == processorFigures().end() || pdf->second.empty() ||
        plain->second.empty())
      continue;
    const double a = benchsupport::Median(pdf->second), b = benchsupport::Median(plain->second);
    std::printf("%s rows to PDF: %.2f ms of processor time, %.2f times the same pages' texts written plainly "
                "(%.2f ms): %s\n",
                rows == 1000 ? "1,000" : "10,000", a, a / b, b, benchsupport::RatioVerdict(a / b, target).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RunBenchmarks();
  Summary();
  return benchsupport::ExitStatus();
}

// Rendering of laid-out reports: the text rendering of a template with groups,
// totals, page numbers and a sub-report against a reference file, the rules of
// page breaking and grouping, and the PDF's pages.
//
// The reference file is tests/platform/report/ref/Charges.txt. After an
// intended change of the layout, regenerate it with
//   RRS_UPDATE_REFERENCE=1 <build>/tests/platform/report/report_tests
// and read the difference before committing it.

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "helpers.h"
#include "platform/report/report.h"
#include "support/base.h"
#include "support/reportpages.h"

using report::ErrorKind;
using report::Report;
using reporttest::AddRow;
using reporttest::Rows;
using reporttest::Thrown;

namespace {

QString sourcePath(const QString& rel) {
  return testsupport::SourceDir() + QStringLiteral("/tests/platform/report/") + rel;
}

const char* const kDepts[][2] = {{"PH", "PHARMACY"}, {"LB", "LABORATORY"}, {"XR", "X-RAY"}, {"CS", "CENTRAL SUPPLY"}};

// 64 charge lines in date order, so the departments arrive mixed.
ado::ResultSetPtr chargeLines() {
  auto rs = Rows({"Dept", "DeptName", "ChargeDate", "SlipNo", "Description", "Qty", "Amount"}, {});
  const QDateTime start(QDate(2024, 5, 1), QTime(7, 30));
  for (int i = 0; i < 64; ++i) {
    const auto& d = kDepts[i % 4];
    QString desc = QStringLiteral("Item %1").arg(i + 1, 3, 10, QLatin1Char('0'));
    if (i == 5) desc = QStringLiteral("Patient's own gauze");
    if (i == 6) desc = QStringLiteral("Paracetamol 500 mg tablet, box of 100");
    QVariant amount = i * 13.75 + 1000;
    if (i == 10) amount = -250.5;      // a refund
    if (i == 21) amount = QVariant();  // not priced yet
    AddRow(*rs, {QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), start.addSecs(i * 3600),
                 QStringLiteral("S%1").arg(1000 + i), desc, 1 + i % 3, amount});
  }
  return rs;
}

std::shared_ptr<Report> chargesReport() {
  auto r = Report::open(sourcePath("templates/Charges.RPT"));
  r->setText(0, QStringLiteral("ST. MARY'S GENERAL HOSPITAL"));
  r->setText(1, QStringLiteral("12 Rizal Avenue, Quezon City"));
  r->setParameters({QStringLiteral("05/01/2024"), QStringLiteral("05/04/2024"), QStringLiteral("RR"), true});
  r->setPrintTime(QDateTime(QDate(2024, 5, 4), QTime(8, 15)));
  r->setData("header", Rows({"StationName"}, {{QStringLiteral("RECOVERY ROOM")}}));
  r->setData("lines", chargeLines());
  report::Report& sub = r->OpenSubreport("Remarks");
  sub.setParameters({QStringLiteral("JDELACRUZ")});
  sub.setData("remarks", Rows({"Remark"}, {{QStringLiteral("Two slips reprinted at the patient's request.")},
                                           {QStringLiteral("Refund of S1010 approved by the supervisor.")}}));
  return r;
}

QStringList pagesOf(const QString& text) { return testsupport::TextPages(text); }

QString money(double v) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(v, 'f', 2); }

TEST(Render, ChargesMatchTheReferenceText) {
  auto r = chargesReport();
  const QString text = r->renderText();
  const QString refPath = sourcePath("ref/Charges.txt");
  if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
    QFile out(refPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    GTEST_SKIP() << "reference written: " << refPath.toStdString();
  }
  QFile ref(refPath);
  ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
  const QString expected = QString::fromUtf8(ref.readAll());
  EXPECT_EQ(text.toStdString(), expected.toStdString());
}

// What the reference shows, checked from the data rather than from the file.
TEST(Render, GroupsTotalsAndPageNumbersFollowTheData) {
  auto r = chargesReport();
  const QString text = r->renderText();
  const QStringList pages = pagesOf(text);
  ASSERT_EQ(pages.size(), r->pageCount());
  ASSERT_GE(pages.size(), 3);

  std::map<QString, double> sums;
  std::map<QString, int> counts;
  double grand = 0;
  const auto rows = chargeLines();
  for (int i = 0; i < rows->rowCount; ++i) {
    const QString dept = rows->at(i, 0).toString();
    ++counts[dept];
    if (!rows->at(i, 6).isNull()) {
      sums[dept] += rows->at(i, 6).toDouble();
      grand += rows->at(i, 6).toDouble();
    }
  }
  const QStringList lines = text.split('\n');
  QStringList order;
  for (const QString& l : lines) {
    for (const auto& d : kDepts) {
      const QString code = QString::fromLatin1(d[0]);
      if (l.startsWith(code + " - ")) order << code;
      if (l.startsWith("Total " + code)) {
        EXPECT_TRUE(l.endsWith(money(sums[code]))) << l.toStdString();
        EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("\\b%1\\s+[-0-9,.]+$").arg(counts[code]))))
            << l.toStdString();
      }
    }
    if (l.startsWith("GRAND TOTAL")) EXPECT_TRUE(l.endsWith(money(grand))) << l.toStdString();
  }
  // Departments in ascending order of their code, each once.
  EXPECT_EQ(order, (QStringList{"CS", "LB", "PH", "XR"}));

  for (int p = 0; p < pages.size(); ++p) {
    QStringList pl = pages[p].split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(pl.isEmpty());
    // The page footer closes every page, with its number.
    EXPECT_TRUE(pl.last().startsWith("Printed 05/04/2024 08:15 AM")) << pl.last().toStdString();
    EXPECT_TRUE(pl.last().endsWith(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())))
        << pl.last().toStdString();
    // Every page that continues the details shows the column captions again.
    if (p > 0 && p + 1 < pages.size()) EXPECT_TRUE(pages[p].contains("Date/Time")) << p;
    // No department header is left alone at the foot of a page.
    ASSERT_GE(pl.size(), 2);
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^[A-Z]{2} - ")).match(pl[pl.size() - 2]).hasMatch())
        << pl[pl.size() - 2].toStdString();
  }
  // The title is on the first page only; the page header on all.
  EXPECT_TRUE(pages[0].contains("ST. MARY'S GENERAL HOSPITAL"));
  EXPECT_FALSE(pages[1].contains("ST. MARY'S GENERAL HOSPITAL"));
  for (int p = 0; p < pages.size(); ++p) {
    const QString header = pages[p].split('\n').value(p == 0 ? 5 : 0);
    EXPECT_TRUE(header.startsWith("STATION CHARGES") && header.endsWith("RECOVERY ROOM")) << header.toStdString();
  }
  // The sub-report follows the body.
  EXPECT_GT(text.indexOf("Remarks of JDELACRUZ"), text.indexOf("GRAND TOTAL"));
}

TEST(Render, GroupTreeListsEachGroupWithItsPage) {
  auto r = chargesReport();
  const QVector<report::GroupNode> tree = r->groupTree();
  ASSERT_EQ(tree.size(), 4);
  const QStringList pages = pagesOf(r->renderText());
  const QStringList labels{"CENTRAL SUPPLY", "LABORATORY", "PHARMACY", "X-RAY"};
  const QStringList codes{"CS", "LB", "PH", "XR"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tree[i].label, labels[i]);
    ASSERT_LT(tree[i].page, pages.size());
    EXPECT_TRUE(pages[tree[i].page].contains(codes[i] + " - " + labels[i])) << i;
  }
}

TEST(Render, PdfHasTheLaidOutPages) {
  auto r = chargesReport();
  QTemporaryDir dir;
  const QString path = dir.filePath("charges.pdf");
  r->renderPdf(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  const qsizetype pages = QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")));
  EXPECT_EQ(pages, r->pageCount());
  EXPECT_EQ(Thrown([&] { r->renderPdf(dir.filePath("no/such/folder/x.pdf")); }).kind(), ErrorKind::Output);
}

// The printer path draws the same pages (here a printer that writes a PDF file).
TEST(Render, PrinterGetsEveryPage) {
  auto r = chargesReport();
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  r->print(printer);
  QFile f(dir.filePath("printed.pdf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString pdf = QString::fromLatin1(f.readAll());
  EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), r->pageCount());
  // A5 portrait, whatever the printer was set to.
  EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 4(19|20)[.0-9]* 595[.0-9]*\\]"))))
      << pdf.mid(pdf.indexOf("/MediaBox"), 40).toStdString();
}

const QString kSimple = QStringLiteral(
    "[page]\nsize = A5\n[data main]\nquery = x\n"
    "[columns]\ncolumn = Ward | Ward | 10\ncolumn = Name | Name | 20\ncolumn = Fee | Fee | 10 | | number\n"
    "[group Ward]\nfield = Ward\n%1\nheader = Ward {Ward}\nfooter = Total {Ward}\ntotal = sum Fee\n"
    "[page-footer]\nline = right | Page {#Page} of {#Pages}\n");

TEST(Layout, GroupsOnNewPagesWhenAsked) {
  auto r = Report::fromText(kSimple.arg("new-page = yes"));
  r->setData("main", Rows({"Ward", "Name", "Fee"}, {{"A", "x", 1}, {"B", "y", 2}, {"A", "z", 3}, {"C", "w", 4}}));
  const QStringList pages = pagesOf(r->renderText());
  ASSERT_EQ(pages.size(), 3);
  const QStringList wards{"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pages[i].contains("Ward " + wards[i])) << i;
    EXPECT_EQ(pages[i].count(QRegularExpression("^Ward [A-Z]$", QRegularExpression::MultilineOption)), 1)
        << pages[i].toStdString();
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of 3").arg(i + 1)));
  }
  EXPECT_TRUE(pages[0].contains(QRegularExpression("Total A\\s+4.00")));
}

TEST(Layout, UnsortedGroupsBreakWhereTheDataChanges) {
  auto r = Report::fromText(kSimple.arg("sort = none"));
  r->setData("main", Rows({"Ward", "Name", "Fee"}, {{"A", "x", 1}, {"a", "y", 2}, {"B", "z", 3}, {"A", "w", 4}}));
  const QString text = r->renderText();
  // Case does not split a group, as the server compares text.
  EXPECT_EQ(text.count(QRegularExpression("^Ward [A-Za-z]$", QRegularExpression::MultilineOption)), 3)
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Total A\\s+3.00")));
  EXPECT_TRUE(text.contains(QRegularExpression("Total A\\s+4.00")));
  EXPECT_EQ(r->groupTree().size(), 3);
}

TEST(Layout, NoRowsStillPrintsHeadersAndZeroTotals) {
  auto r = Report::fromText(kSimple.arg("") + "[report-footer]\nfooter = Grand\ntotal = sum Fee\n");
  r->setData("main", Rows({"Ward", "Name", "Fee"}, {}));
  const QString text = r->renderText();
  EXPECT_EQ(r->pageCount(), 1);
  EXPECT_TRUE(text.contains("Name")) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Grand\\s+0.00")));
}

TEST(Layout, AFieldTheDataLacksIsATypedError) {
  auto r = Report::fromText(kSimple.arg(""));
  r->setData("main", Rows({"Ward", "Name"}, {{"A", "x"}}));
  const report::Error e = Thrown([&] { r->renderText(); });
  EXPECT_EQ(e.kind(), ErrorKind::MissingField);
  EXPECT_TRUE(e.message().contains("'Fee'"));
}

TEST(Layout, ManyRowsBreakIntoFullPages) {
  auto r = Report::fromText(kSimple.arg(""));
  auto rs = Rows({"Ward", "Name", "Fee"}, {});
  for (int i = 0; i < 500; ++i) AddRow(*rs, {QStringLiteral("W%1").arg(i / 100), QStringLiteral("n%1").arg(i), i});
  r->setData("main", rs);
  const QStringList pages = pagesOf(r->renderText());
  EXPECT_EQ(pages.size(), r->pageCount());
  // Every detail row once, and pages used to their foot except the last.
  int details = 0;
  for (const QString& p : pages)
    details += p.count(QRegularExpression("^W\\d +n\\d+", QRegularExpression::MultilineOption));
  EXPECT_EQ(details, 500);
  const int first = pages[0].count('\n');
  for (int p = 1; p + 1 < pages.size(); ++p) EXPECT_GE(pages[p].count('\n'), first - 4) << p;
}

// A group's totals row, and the report's grand total, never open a page apart
// from the group's last line: wherever the page breaks fall (groups of every
// size, each ward on a page of its own or run on), a page that holds a total
// holds at least that line before it.
TEST(Layout, ATotalStaysOnThePageOfItsGroupsLastLine) {
  const QString tpl = QStringLiteral(
      "[page]\nsize = A5\n[data main]\nquery = x\n"
      "[columns]\ncolumn = Ward | Ward | 8\ncolumn = Room | Room | 8\ncolumn = Name | Name | 14\n"
      "column = Fee | Fee | 10 | | number\n"
      "[group Ward]\nfield = Ward\n%1\nheader = Ward {Ward}\nfooter = Total ward {Ward}\ntotal = sum Fee\n"
      "[group Room]\nfield = Room\nheader = Room {Room}\nfooter = Subtotal room {Room}\ntotal = sum Fee\n"
      "[report-footer]\nfooter = GRAND TOTAL\ntotal = sum Fee\n"
      "[page-footer]\nline = right | Page {#Page} of {#Pages}\n");
  const QRegularExpression detail(QStringLiteral("\\bn\\d+\\b"));
  const QRegularExpression total(QStringLiteral("^(Total ward|Subtotal room|GRAND TOTAL)"));
  int carried = 0;  // pages opened by a group's last line with its total under it
  for (const char* newPage : {"new-page = yes", ""}) {
    for (int size = 1; size <= 48; ++size) {
      SCOPED_TRACE(testing::Message() << (*newPage ? "a page for each ward" : "wards run on") << ", rooms of "
                                      << size << " lines");
      auto r = Report::fromText(tpl.arg(QString::fromLatin1(newPage)));
      auto rs = Rows({"Ward", "Room", "Name", "Fee"}, {});
      int rows = 0;
      for (const char* ward : {"A", "B", "C"})
        for (const char* room : {"R1", "R2"})
          for (int i = 0; i < size; ++i) AddRow(*rs, {ward, room, QStringLiteral("n%1").arg(rows++), 1});
      r->setData("main", rs);
      const QString text = r->renderText();
      carried += testsupport::ExpectEachTotalUnderALine(pagesOf(text), detail, total);
      EXPECT_EQ(text.count(detail), rows) << "every line printed once";
    }
  }
  EXPECT_GT(carried, 0) << "no page break fell before a total";
}

TEST(Subreports, InAGroupFooterShowEachGroupsValue) {
  auto r =
      Report::fromText(kSimple.arg("") +
                       "[subreport Notes]\nplace = group-footer Ward\nlink = Ward = Ward\n[parameters]\nWard = text\n"
                       "[title]\nline = Notes of ward {?Ward}\n[end subreport]\n");
  r->setData("main", Rows({"Ward", "Name", "Fee"}, {{"B", "x", 1}, {"A", "y", 2}}));
  const QString text = r->renderText();
  const qsizetype a = text.indexOf("Total A"), b = text.indexOf("Ward B");
  EXPECT_LT(a, text.indexOf("Notes of ward A"));
  EXPECT_LT(text.indexOf("Notes of ward A"), b);
  EXPECT_LT(text.indexOf("Total B"), text.indexOf("Notes of ward B"));
}

// Pre-printed forms: texts at fixed places of every page, the body between the margins.
TEST(Layout, FormTextsSitAtTheirPlaceOnEveryPage) {
  auto r =
      Report::fromText(QStringLiteral("[page]\nsize = A5\nmargins = 10 60 10 20\n"
                                      "[parameters]\nSlipNo = text\nPatient = text\n"
                                      "[form]\ntext = 120 20 | right bold | No. {?SlipNo}\n"
                                      "text = 25 40 90 | {?Patient}\n"
                                      "text = 10 195 | Page {#Page} of {#Pages}\n"
                                      "[data main]\nquery = x\n[columns]\ncolumn = Item | Item | 30\n"));
  r->setParameters({QStringLiteral("000123"), QStringLiteral("DELA CRUZ, JUAN")});
  auto rs = Rows({"Item"}, {});
  for (int i = 0; i < 40; ++i) AddRow(*rs, {QStringLiteral("Item %1").arg(i)});
  r->setData("main", rs);
  const QStringList pages = pagesOf(r->renderText());
  ASSERT_EQ(pages.size(), 2);
  for (int p = 0; p < 2; ++p) {
    const QStringList lines = pages[p].split('\n');
    EXPECT_EQ(lines[0], "@(120,20) No. 000123");
    EXPECT_EQ(lines[1], "@(25,40) DELA CRUZ, JUAN");
    EXPECT_EQ(lines[2], QStringLiteral("@(10,195) Page %1 of 2").arg(p + 1));
  }
  EXPECT_EQ(Thrown([&] { Report::fromText(QStringLiteral("[form]\ntext = 1 1 | a || b\n")); }).kind(),
            ErrorKind::Syntax);
}

TEST(Formats, ColumnsShowValuesAsTheirFormatSays) {
  struct Case {
    const char* format;
    QVariant value;
    const char* shown;
  } cases[] = {
      {"number", 1234567.891, "1,234,567.89"},
      {"number", -0.5, "-0.50"},
      {"number", QStringLiteral("12.5"), "12.50"},
      {"number:0", 1234.5, "1,235"},
      {"integer", 42, "42"},
      {"date", QDateTime(QDate(2024, 2, 29), QTime(23, 5)), "02/29/2024"},
      {"date", QStringLiteral("2024-02-29 23:05:00"), "02/29/2024"},
      {"datetime", QDateTime(QDate(2024, 2, 29), QTime(23, 5)), "02/29/2024 11:05 PM"},
      {"datetime:seconds", QDateTime(QDate(2024, 2, 29), QTime(0, 5, 9)), "02/29/2024 12:05:09 AM"},
      {"time", QDateTime(QDate(2024, 2, 29), QTime(13, 0)), "01:00 PM"},
      {"flag", 1, "Yes"},
      {"flag", QStringLiteral("N"), "No"},
      {"text", QVariant(), ""},
      {"number", QVariant(), ""},
  };
  for (const Case& c : cases) {
    auto r = Report::fromText(
        QStringLiteral("[data main]\nquery = x\n[columns]\ncolumn = V | V | 30 | left | %1\n").arg(c.format));
    r->setData("main", Rows({"V"}, {{c.value}}));
    const QStringList lines = r->renderText().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[3], QString::fromUtf8(c.shown)) << c.format << " " << c.value.toString().toStdString();
  }
}

// Examinations and their amounts in `points`, the amount's column `width` units wide.
std::shared_ptr<Report> amounts(double width, int points = 9) {
  auto r = Report::fromText(QStringLiteral("[report]\nfont = DejaVu Sans, %2\n[page]\nsize = A4\n[data requests]\n"
                                           "query = x\n[columns]\ncolumn = ExamName | Examination | 60\n"
                                           "column = Amount | Amt. | %1 | right | number\n")
                                .arg(width)
                                .arg(points));
  r->setData("requests", Rows({"ExamName", "Amount"}, {{QStringLiteral("COMPLETE BLOOD COUNT"), 9999999.99},
                                                       {QStringLiteral("POTASSIUM"), 450}}));
  return r;
}

// The texts that print shortened, page by page; none where the cells are
// wide enough. A figure never runs on to a second line: an amount wider than
// its column is cut, and told.
TEST(RenderTest, TellsTheTextsThatPrintShortened) {
  const QStringList cuts = amounts(5)->cutTexts();
  ASSERT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(cuts[0].startsWith(QStringLiteral("page 1: \"9,999,999.99\" needs "))) << cuts[0].toStdString();
  EXPECT_TRUE(amounts(20)->cutTexts().isEmpty());
}

// A text that fits its column on paper is drawn whole at every zoom of the
// viewer: the screen draws the widths the paper does, never wider. The
// amount's column is made as narrow as the paper allows.
TEST(RenderTest, ATextThatFitsOnPaperIsWholeAtEveryZoom) {
  double narrow = 4, whole = 20;  // column widths in units
  ASSERT_FALSE(amounts(narrow, 7)->cutTexts().isEmpty());
  ASSERT_TRUE(amounts(whole, 7)->cutTexts().isEmpty());
  while (whole - narrow > 0.001) {
    const double mid = (narrow + whole) / 2;
    (amounts(mid, 7)->cutTexts().isEmpty() ? whole : narrow) = mid;
  }
  const auto narrowest = amounts(whole, 7);
  QStringList cut;
  for (int dpi = 48; dpi <= 240; ++dpi)
    for (const QString& c : narrowest->cutTexts(dpi)) cut << QStringLiteral("%1 dpi: %2").arg(dpi).arg(c);
  EXPECT_EQ(cut, QStringList());
}

}  // namespace

namespace {

// Every column of text runs a name wider than itself on over further lines
// of its row, whole, while the row's other columns stand on its first line;
// the rows keep their order and a row is never split over two pages. A
// figure does not: an amount wider than its column is cut, and told.
TEST(RenderTest, AColumnOfTextRunsALongTextOnOverTheLinesOfItsRow) {
  const QString name = QStringLiteral("MANGUBAT-MONTEMAYOR, MARIA WILHELMINA MAGDAWA");
  auto ledger = [&](int amountWidth, int rows) {
    auto r = Report::fromText(QStringLiteral("[report]\nfont = DejaVu Sans, 9\n[page]\nsize = A5\n[data lines]\n"
                                             "query = x\n[columns]\ncolumn = Adm | Adm. No. | 12\n"
                                             "column = Patient | Patient | 20\n"
                                             "column = Amount | Amount | %1 | right | number\n")
                                  .arg(amountWidth));
    auto data = Rows({"Adm", "Patient", "Amount"}, {});
    for (int i = 0; i < rows; ++i)
      AddRow(*data, {QStringLiteral("9000000%1B").arg(i, 3, 10, QLatin1Char('0')),
                     i % 2 ? QStringLiteral("LIM, GRACE TAN") : name, 9999999.99});
    r->setData("lines", data);
    return r;
  };
  const auto cut = ledger(6, 1);
  ASSERT_EQ(cut->cutTexts().size(), 1);
  EXPECT_TRUE(cut->cutTexts()[0].contains(QStringLiteral("\"9,999,999.99\""))) << cut->cutTexts()[0].toStdString();

  const auto grown = ledger(14, 2);
  EXPECT_EQ(grown->cutTexts(), QStringList());
  const QStringList lines = grown->renderText().split(QLatin1Char('\n'));
  const int first = int(lines.indexOf(QRegularExpression(QStringLiteral("9000000000B .*MANGUBAT-MONTEMAYOR,.*"))));
  ASSERT_GE(first, 0) << grown->renderText().toStdString();
  EXPECT_TRUE(lines[first].contains(QStringLiteral("9,999,999.99"))) << "the other columns stand on the first line";
  EXPECT_FALSE(lines[first].contains(QStringLiteral("MAGDAWA")));
  QString runOn;
  for (int i = first + 1; i < lines.size() && lines[i].startsWith(QLatin1Char(' ')); ++i)
    runOn += lines[i].simplified() + QLatin1Char(' ');
  EXPECT_TRUE(runOn.contains(QStringLiteral("MAGDAWA"))) << grown->renderText().toStdString();
  QString whole = lines[first].simplified().section(QLatin1Char(' '), 1) + QLatin1Char(' ') + runOn;
  EXPECT_EQ(whole.remove(QStringLiteral("9,999,999.99")).simplified(), name) << "the name whole, in its order";

  // Many rows: every page ends after a whole row, every row's lines on one page.
  const auto pages = ledger(14, 80);
  EXPECT_EQ(pages->cutTexts(), QStringList());
  EXPECT_GT(pages->pageCount(), 1);
  for (const QString& page : pages->renderText().split(QStringLiteral("==== page "), Qt::SkipEmptyParts)) {
    const QStringList body = page.split(QLatin1Char('\n'));
    int i = 0;
    while (i < body.size() && !body[i].startsWith(QLatin1String("9000000"))) ++i;
    ASSERT_LT(i, body.size());
    EXPECT_FALSE(body[i - 1].contains(QStringLiteral("MAGDAWA"))) << "a row's last line opens the page";
  }

  EXPECT_EQ(
      Thrown([] {
        Report::fromText(QStringLiteral("[data lines]\nquery = x\n[columns]\ncolumn = A | A | 10 | | | shrink\n"));
      }).kind(),
      ErrorKind::Syntax);
}

// A growing column breaks its texts by its own report's font, also after
// reports of the same texts and columns in another font were laid out: the
// name fits the column in 7 points and runs on to a second line in 10.
TEST(RenderTest, AGrowingColumnBreaksByItsOwnReportsFont) {
  auto lines = [](int size) {
    auto r =
        Report::fromText(QStringLiteral("[report]\nfont = DejaVu Sans, %1\n[page]\nsize = A5\n[data lines]\n"
                                        "query = x\n[columns]\ncolumn = Patient | Patient | 30 | left | text | grow\n"
                                        "column = Amount | Amount | 14 | right | number\n")
                             .arg(size));
    r->setData("lines",
               Rows({"Patient", "Amount"}, {{QStringLiteral("MANGUBAT-MONTEMAYOR, MARIA WILHELMINA"), 1250.5}}));
    EXPECT_EQ(r->cutTexts(), QStringList()) << size << " points";
    // The page's lines less its mark, the column header and its rule: the row's own.
    return int(r->renderText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 3;
  };
  EXPECT_EQ(lines(7), 1);
  EXPECT_EQ(lines(10), 2);
  EXPECT_EQ(lines(7), 1);
  EXPECT_EQ(lines(10), 2);
}

// Two texts of one line that run into each other are told as cut; far apart, nothing is.
TEST(RenderTest, TellsTextsOfALineThatRunIntoEachOther) {
  auto slip = [](const QString& name) {
    auto r =
        Report::fromText(QStringLiteral("[report]\nfont = DejaVu Sans, 9\n[page]\nsize = A5\n[parameters]\n"
                                        "Patient = text\n[title]\n"
                                        "line = left | Patient: {?Patient} || right | Admission No.: 9000000000B\n"));
    r->setParameter(QStringLiteral("Patient"), name);
    return r;
  };
  EXPECT_EQ(slip(QStringLiteral("LIM, GRACE TAN"))->cutTexts(), QStringList());
  const QStringList cuts = slip(QStringLiteral("MANGUBAT-MONTEMAYOR, MARIA WILHELMINA MAGDAWA"))->cutTexts();
  ASSERT_EQ(cuts.size(), 1) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(cuts[0].startsWith(QStringLiteral("page 1: \"Patient: MANGUBAT-MONTEMAYOR")) &&
              cuts[0].contains(QStringLiteral("runs into \"Admission No.: 9000000000B\"")))
      << cuts[0].toStdString();
}

}  // namespace

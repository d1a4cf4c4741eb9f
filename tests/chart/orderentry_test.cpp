// The chart's order entry: its initialisation from the catalogues (lists and
// their filters, basket, profile list, reports list and icons), run once and
// twice, a failing step, and the basket's removals and look-ups.

#include "chart/orderentry.h"

#include <sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "core/modGlobals.h"
#include "orderentry_fixture.h"
#include "platform/controls/listview.h"
#include "platform/engine/engine.h"
#include "platform/forms/vb.h"

namespace orderentry_test {
namespace {

using charttest::OrderEntryTest;
using controls::CheckList;
using controls::FlexGrid;

// Builds n spaces for the padded item texts that the expectations spell out in full. An exam
// item's description is padded to 50 columns before its department and code, so "Chest pa" (8
// letters) takes blanks(42) and an exam with no description takes blanks(50).
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// Latin-1 conversion for the C string tables and for the expectations built from them.
QString L(const char* text) { return QString::fromLatin1(text); }

// The statement texts that the catalogue reads must match, compared as one whole list in this
// order. Adding, dropping or reordering a catalogue read in the initialisation has to be mirrored
// here.
const char* const kCatalogues[] = {"STATION..LaboratoryExams", "STATION..XrayExams",  "STATION..UltraExams",
                                   "STATION..OtherExams",      "STATION..PTExams",    "STATION..CTExams",
                                   "STATION..RTSExams",        "STATION..AudioExams", "STATION..HSExams",
                                   "STATION..NuclearExams",    "STATION..NeuroExams"};
// The eleven lists the snapshot walks, looked up by name through chart::ExamList rather than
// through the form's members.
const char* const kLists[] = {"lstListLaboratory", "lstListXray",    "lstListUltra", "lstListOthers",
                              "lstListPT",         "lstListCT",      "lstListRTS",   "lstListAudio",
                              "lstListHS",         "lstListNuclear", "lstListNeuro"};

class InitialisationTest : public OrderEntryTest {
 protected:
  // Everything the initialisation builds, as text.
  QStringList snapshot(frmFinal& f) {
    // Each list gives one header line with its item and checked counts, then every item's full
    // text. Each of the three grids gives a size line, then one line per row, header row included,
    // with its cells joined by '|'. A doubled item, a check left on, a leftover basket row or a
    // changed caption therefore changes the result.
    QStringList out;
    for (const char* name : kLists) {
      CheckList* list = chart::ExamList(f, L(name));
      out << L(name) + QStringLiteral(": %1 items, %2 checked").arg(list->ListCount()).arg(list->SelCount());
      for (int i = 0; i < list->ListCount(); ++i) out << list->List(i);
    }
    for (FlexGrid* g : {f.mshflexOrders, f.mshflexProfileList, f.mshflexReports}) {
      out << g->objectName() + QStringLiteral(" %1x%2").arg(g->Rows()).arg(g->Cols());
      for (int r = 0; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out;
  }
};

// The x-ray catalogue is emptied and refilled with one row per filter case. Only rows whose Status
// is exactly 'A', whose Common is exactly 'Y' and whose code is not blank survive. Lower-case 'a'
// and 'y', NULLs, 'N' and the blank code all drop out, while a NULL description still yields an
// item.
TEST_F(InitialisationTest, ListsTakeTheirCataloguesRowsByTheFilters) {
  // Logging starts before the seeding, and clearLog below drops those statements, so statements()
  // later holds only what opening the chart sends.
  startLog();
  exec(QStringLiteral("DELETE FROM BUILD_FILE..tbCoXrayExam"));
  const char* const xray = "INSERT INTO BUILD_FILE..tbCoXrayExam (XrayexamID, Description, Status, Common) VALUES ";
  exec(L(xray) +
       QStringLiteral("('CXPA', 'CHEST PA', 'A', 'Y'), ('SKUL', 'SKULL', 'A', 'N'), "
                      "('KNEE', 'KNEE', 'a', 'Y'), ('HAND', 'HAND', NULL, 'Y'), ('PELV', 'PELVIS', 'A', NULL), "
                      "('  ', 'NO CODE', 'A', 'Y'), ('LONGCODE', 'LONG CODE EXAM', 'A', 'Y'), "
                      "('NODS', NULL, 'A', 'Y'), ('COMY', 'COMMON SMALL', 'A', 'y')"));
  // The leading blank of ' URINE' keeps its first letter from being capitalised: the expected text
  // is "urine", where "CHEST PA" becomes "Chest pa". The second row checks that a five-letter
  // section is kept whole in the item's data.
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabexamID, Description, SectionCode, Status, Common) "
                     "VALUES ('ZZ5', ' URINE', 'H', 'A', 'Y'), ('HBA1X', 'GLYCATED HEMOGLOBIN', 'CHEMX', 'A', 'Y')"));
  // The CT catalogue holds one exam that is not common, one whose Common is NULL and one inactive
  // one. The CT pick list is expected to keep the first two and drop the inactive one.
  exec(QStringLiteral("DELETE FROM BUILD_FILE..tbCoCTExam"));
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoCTExam (CTExamID, Description, Status, Common) VALUES "
                     "('CTHP', 'CT SCAN, HEAD (PLAIN)', 'A', 'N'), ('CTCH', 'CT SCAN, CHEST', 'A', NULL), "
                     "('CTPN', 'CT SCAN, SINUSES', 'I', 'Y')"));
  clearLog();
  frmFinal& f = open(QStringLiteral("900101"));

  // Three of the nine seeded rows remain, ordered by description with the empty one first.
  EXPECT_EQ(f.lstListXray->ListCount(), 3);
  EXPECT_EQ(f.lstListXray->List(0), blanks(50) + "XR NODS");
  EXPECT_EQ(f.lstListXray->List(1), QStringLiteral("Chest pa") + blanks(42) + "XR CXPA");
  EXPECT_EQ(f.lstListXray->List(2), QStringLiteral("Long code exam") + blanks(36) + "XR LONGCODE");
  // ExamItemOf reads department, code and section back from the item; x-ray exams carry no
  // section.
  EXPECT_EQ(core::ExamItemOf(*f.lstListXray, 2), (core::ExamItem{"XR", "LONGCODE", {}}));

  // find reports a failure and returns -1 when no item matches, so a missing exam fails here
  // rather than later on a bad index.
  const int urine = find(*f.lstListLaboratory, QStringLiteral("urine"));
  EXPECT_EQ(f.lstListLaboratory->List(urine), QStringLiteral("urine") + blanks(45) + "LBH   ZZ5");
  const int hba1c = find(*f.lstListLaboratory, QStringLiteral("Glycated"));
  EXPECT_EQ(core::ExamItemOf(*f.lstListLaboratory, hba1c), (core::ExamItem{"LB", "HBA1X", "CHEMX"}));
  // The demo's laboratory list: active and common only.
  EXPECT_LT(find(*f.lstListLaboratory, QStringLiteral("Complete blood count")), urine);
  // Items of the demo data that are not both active and common must not appear anywhere in the
  // list.
  for (const char* absent : {"Reticulocyte", "Bleeding time", "Lipase"}) {
    for (int i = 0; i < f.lstListLaboratory->ListCount(); ++i)
      EXPECT_FALSE(f.lstListLaboratory->List(i).startsWith(L(absent))) << absent;
  }

  // A pick list takes every active exam, common or not.
  const CheckList* ct = chart::ExamList(f, QStringLiteral("lstListCT"));
  // ASSERT rather than EXPECT, because the list is dereferenced below.
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->ListCount(), 2);
  EXPECT_EQ(ct->List(0), QStringLiteral("Ct scan, chest") + blanks(36) + "CT CTCH");
  EXPECT_EQ(ct->List(1), QStringLiteral("Ct scan, head (plain)") + blanks(29) + "CT CTHP");
  EXPECT_EQ(core::ExamItemOf(*ct, 1), (core::ExamItem{"CT", "CTHP", {}}));
  // Registering the pick lists gives the CT list its window; the initialisation fills the list
  // without showing that window.
  const QWidget* window = chart::PickListWindow(QStringLiteral("frmCTfile"));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());

  // Every department of the other-departments catalogue, its code as data.
  QStringList codes;
  // The department codes are sorted before comparing, so the check fixes the set of ten
  // departments but not their order in the list.
  for (int i = 0; i < f.lstListOthers->ListCount(); ++i) codes << core::ExamItemOf(*f.lstListOthers, i).Dept;
  codes.sort();
  EXPECT_EQ(codes, (QStringList{"AU", "CT", "HS", "MI", "MR", "NE", "NU", "PA", "PT", "WC"}));
  const int ctEntry = find(*f.lstListOthers, QStringLiteral("CT-SCAN"));
  // In this list an entry is the department's name, 100 blanks, then its two-letter code, unlike
  // the 50-column exam items.
  EXPECT_EQ(f.lstListOthers->List(ctEntry), QStringLiteral("CT-SCAN") + blanks(100) + "CT");

  // The catalogues are read by their bare names, in this order.
  QStringList read;
  // Only statements that start with the catalogue prefix and end in "Exams" count, which leaves
  // out the initialisation's other reads.
  for (const QString& s : statements())
    if (s.startsWith(QStringLiteral("STATION..")) && s.endsWith(QStringLiteral("Exams"))) read << s;
  QStringList expected;
  for (const char* c : kCatalogues) expected << L(c);
  // Whole lists are compared: each catalogue is read once, in kCatalogues order, with nothing
  // added.
  EXPECT_EQ(read, expected);
}

// With IsShowAmount set, the basket is built with a visible AMOUNT column; the end of the test
// turns it off and runs the initialisation again.
TEST_F(InitialisationTest, TheBasketTheProfileListAndTheOrderEntryValues) {
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1"));
  frmFinal& f = open(QStringLiteral("900101"));
  const FlexGrid& basket = *f.mshflexOrders;
  EXPECT_EQ(basket.Rows(), 2);
  // Eighteen columns: column 0 has a one-blank header and width 1, and the last three have no
  // header.
  EXPECT_EQ(basket.Cols(), 18);
  const QStringList headers{" ",        "DEPT",
                            "CODE",     "DESCRIPTION" + blanks(38),
                            "QTY",      "AMOUNT",
                            "SECTION",  "STAT",
                            "REMARKS",  "LIST",
                            "STRING",   "INDEX",
                            "SPECIMEN", "TRANSPLANT",
                            "DIALYSIS", "",
                            "",         ""};
  for (int c = 0; c < 18; ++c) EXPECT_EQ(basket.TextMatrix(0, c), headers[c]) << c;
  // The last column takes the grid's default width.
  FlexGrid fresh;
  // A grid made here with eighteen columns gives the default width of column 17, so the
  // expectation follows the grid's default instead of a fixed number.
  fresh.setCols(18);
  // Columns 9 to 16 are hidden at width zero; AMOUNT, column 5, is 820 wide because IsShowAmount
  // is 1.
  const int widths[] = {1, 820, 820, 4001, 820, 820, 820, 820, 3320, 0, 0, 0, 0, 0, 0, 0, 0, fresh.ColWidth(17)};
  for (int c = 0; c < 18; ++c) EXPECT_EQ(basket.ColWidth(c), widths[c]) << c;
  // The blank row 1 of a fresh basket does not count as an unsent request.
  EXPECT_FALSE(f.HasUnsentRequests());

  const FlexGrid& profiles = *f.mshflexProfileList;
  EXPECT_EQ(profiles.Rows(), 2);
  EXPECT_EQ(profiles.Cols(), 5);
  // Headers are padded with blanks to 33 characters: "ExamName" is 8 plus 25, and "ProfileName" is
  // 11 plus 22.
  EXPECT_EQ(profiles.TextMatrix(0, 2), QStringLiteral("ExamName") + blanks(25));
  EXPECT_EQ(profiles.TextMatrix(0, 4), QStringLiteral("ProfileName") + blanks(22));
  const int profileWidths[] = {1, 700, 2000, 700, 2000};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(profiles.ColWidth(c), profileWidths[c]) << c;

  // The initialisation resets these order-entry globals to the text "0" and sets both halves of
  // the duplicate-request message.
  EXPECT_EQ(modGlobals::SpecimenCode, QStringLiteral("0"));
  EXPECT_EQ(modGlobals::TransplantID, QStringLiteral("0"));
  EXPECT_EQ(modGlobals::DialysisID, QStringLiteral("0"));
  EXPECT_EQ(modGlobals::ExamMessageHead, QStringLiteral("The same exam had been requested at..."));
  EXPECT_EQ(modGlobals::ExamMessageTail, QStringLiteral("   and it is Pending..."));

  // The amount column follows the setting as it stands on the server at each run.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 0"));
  // Running the initialisation again reads the setting anew: with IsShowAmount 0 the global turns
  // false and AMOUNT shrinks to width zero.
  f.Form_Initialize();
  EXPECT_FALSE(modGlobals::IsShowAmount);
  EXPECT_EQ(basket.ColWidth(5), 0);
}

// The basket stands under its caption on the Send Requests tab, the caption
// whole, its blanks kept, whatever room the chart has.
TEST_F(InitialisationTest, TheBasketStandsUnderItsCaption) {
  frmFinal& f = open(QStringLiteral("900101"));
  const auto* caption = f.findChild<QLabel*>(QStringLiteral("lblOrders"));
  ASSERT_NE(caption, nullptr) << "the basket has no caption";
  EXPECT_EQ(caption->text(), QStringLiteral("Orders:") + blanks(12) + QStringLiteral("Examination's Name"));
  // Page 0 is made current so the caption and the basket are laid out and shown.
  f.tabSSTab1->setCurrentIndex(0);
  for (const QSize size : {QSize(1100, 560), QSize(1500, 800)}) {
    // Failures are tagged with the width being tried, since each size is checked in turn.
    SCOPED_TRACE(size.width());
    f.resize(size);
    f.show();
    // Processing events lets the layout settle before any geometry is read.
    QApplication::processEvents();
    ASSERT_TRUE(caption->isVisible());
    // Caption and basket share a parent, so their geometries are in the same coordinates and can
    // be compared directly.
    EXPECT_EQ(caption->parentWidget(), f.mshflexOrders->parentWidget());
    const QRect text = caption->geometry();
    const QRect basket = f.mshflexOrders->geometry();
    EXPECT_LE(text.bottom(), basket.top()) << "over the basket";
    EXPECT_GE(text.top(), f.fraCommon->geometry().bottom()) << "under the lists";
    // The gap between caption and basket is at most two text lines high.
    EXPECT_LE(basket.top() - text.bottom(), 2 * caption->fontMetrics().height()) << "right over the basket";
    EXPECT_EQ(text.left(), basket.left());
    // The caption is at least as wide as its full text's advance, so neither its inner blanks nor
    // its end are cut off.
    EXPECT_GE(text.width(), caption->fontMetrics().horizontalAdvance(caption->text()));
  }
}

TEST_F(InitialisationTest, ReportsListWithItsIconsByRow) {
  startLog();
  clearLog();
  frmFinal& f = open(QStringLiteral("900101"));
  // The exact query text is expected: only RecordStatus 1 reports, ordered by name, with an empty
  // middle column that later holds the icon.
  EXPECT_TRUE(statements().contains(
      QStringLiteral("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where "
                     "RecordStatus=1 Order By ReportName")));
  const FlexGrid& reports = *f.mshflexReports;
  EXPECT_TRUE(reports.isEnabled());
  ASSERT_EQ(reports.Rows(), 11);  // ten listed, the eleventh is not
  EXPECT_EQ(reports.Cols(), 4);
  EXPECT_EQ(reports.TextMatrix(0, 1), QStringLiteral("ReportType"));
  EXPECT_EQ(reports.TextMatrix(0, 2), QString());
  EXPECT_EQ(reports.TextMatrix(0, 3), QStringLiteral("Report Name"));
  // Columns 0 and 1 are hidden; column 2, 350 wide, holds the icon and column 3 the name.
  const int widths[] = {0, 0, 350, 4800};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(reports.ColWidth(c), widths[c]) << c;
  QStringList types, names;
  for (int r = 1; r < reports.Rows(); ++r) {
    types << reports.TextMatrix(r, 1);
    names << reports.TextMatrix(r, 3);
  }
  // The type of each row in name order; the icon each row shows is checked below against a table
  // indexed by row.
  EXPECT_EQ(types, (QStringList{"1", "0", "2", "8", "9", "4", "6", "5", "7", "3"}));
  EXPECT_EQ(names.first(), QStringLiteral("Census Report by Station"));
  EXPECT_FALSE(names.contains(QStringLiteral("Census Report (Old Form)")));

  controls::ImageList& images = *f.imgListReports;
  EXPECT_EQ(images.Count(), 10);
  // Expected icon per row, indexed by row number. Index 0 is the header, and rows 3 and 4 carry
  // combined pictures that are checked after the loop.
  const char* const picture[] = {nullptr, "Census",   "Diet",   nullptr,    nullptr,
                                 "Cash",  "Medicine", "Orders", "Supplies", "Notice"};
  for (int r = 1; r < reports.Rows(); ++r) {
    // The expected height is 280 twips taken to pixels and back, so it matches whatever rounding
    // the grid applies to a row height.
    EXPECT_EQ(reports.RowHeight(r), forms::PixelsToTwips(forms::TwipsToPixels(280))) << r;
    const QImage shown = reports.cellPicture(r, 2).toImage();
    // Row 10 lies past the picture table and must show no icon.
    if (r == 10) {
      EXPECT_TRUE(shown.isNull()) << "no icon past row 9";
    } else if (picture[r]) {
      EXPECT_EQ(shown, images.Picture(L(picture[r])).toImage()) << r;
    }
  }
  // The overlays: the lower picture shows where the upper one is white.
  const QImage home = images.Picture(QStringLiteral("Home")).toImage();
  const QImage run = images.Picture(QStringLiteral("Run")).toImage();
  const QImage row3 = reports.cellPicture(3, 2).toImage();
  ASSERT_FALSE(row3.isNull());
  EXPECT_EQ(run.pixel(8, 4), QColor(Qt::white).rgb());
  EXPECT_NE(home.pixel(8, 4), QColor(Qt::white).rgb());
  EXPECT_EQ(row3.pixel(8, 4), home.pixel(8, 4));
  EXPECT_EQ(row3.pixel(13, 12), run.pixel(13, 12));
  const QImage document = images.Picture(QStringLiteral("Document")).toImage();
  const QImage cash = images.Picture(QStringLiteral("Cash")).toImage();
  // Row 4 is checked the same way with Document and Cash, at one point taken from each.
  const QImage row4 = reports.cellPicture(4, 2).toImage();
  EXPECT_EQ(row4.pixel(5, 3), document.pixel(5, 3));
  EXPECT_EQ(row4.pixel(11, 11), cash.pixel(11, 11));
}

// With every report switched off, the grid is disabled and keeps a single blank row. Its "Report
// Name" header then stands in column 2, not in column 3 as when reports are listed.
TEST_F(InitialisationTest, AnEmptyReportListIsDisabled) {
  exec(QStringLiteral("UPDATE STATION..tbNurse_ReportList SET RecordStatus = 0"));
  frmFinal& f = open(QStringLiteral("900101"));
  const FlexGrid& reports = *f.mshflexReports;
  EXPECT_FALSE(reports.isEnabled());
  EXPECT_EQ(reports.Rows(), 2);
  EXPECT_EQ(reports.Cols(), 4);
  EXPECT_EQ(reports.TextMatrix(0, 2), QStringLiteral("Report Name"));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(reports.TextMatrix(1, c), QString());
}

// Runs the initialisation on a chart that has already been used and expects exactly the first
// snapshot back.
TEST_F(InitialisationTest, ASecondRunStartsAfreshWithNothingDoubled) {
  frmFinal& f = open(QStringLiteral("900101"));
  const QStringList once = snapshot(f);
  // Picks, a typed row and a profile's members, then a second run.
  pick(f, QStringLiteral("lstListXray"), 1);
  pick(f, QStringLiteral("lstListCT"), 0);
  typed(f, QStringLiteral("MI"), QStringLiteral("MI01"), QStringLiteral("MRI BRAIN (PLAIN)"));
  f.mshflexProfileList->setTextMatrix(1, 1, QStringLiteral("NA"));
  f.mshflexProfileList->setTextMatrix(1, 3, QStringLiteral("ELEC"));
  f.lstListOthers->setSelected(0, true);
  f.Form_Initialize();
  EXPECT_EQ(snapshot(f), once);
  EXPECT_FALSE(f.HasUnsentRequests());
  // The CT list of the demo data has eight items, so the equality is not between empty lists.
  EXPECT_TRUE(once.contains(QStringLiteral("lstListCT: 8 items, 0 checked")));
}

TEST_F(InitialisationTest, AFailingCatalogueLeavesTheOtherListsFilled) {
  frmFinal& f = open(QStringLiteral("900101"));
  ASSERT_GT(f.lstListXray->ListCount(), 0);
  // The table is dropped directly through SQLite on the embedded backend, so the next read of the
  // x-ray catalogue fails while the other reads still work.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(
      sqlite3_exec(backend->session().handle(), "DROP TABLE \"BUILD_FILE.tbCoXrayExam\"", nullptr, nullptr, nullptr),
      SQLITE_OK);
  f.Form_Initialize();  // nothing is shown: the scripted interaction fails on any message
  // The failing list ends up empty instead of keeping its earlier items.
  EXPECT_EQ(f.lstListXray->ListCount(), 0);
  // The lists read after the failing one are still filled, and the basket is still built with its
  // eighteen columns.
  EXPECT_GT(f.lstListUltra->ListCount(), 0);
  EXPECT_GT(f.lstListOthers->ListCount(), 0);
  EXPECT_GT(chart::ExamList(f, QStringLiteral("lstListNeuro"))->ListCount(), 0);
  EXPECT_EQ(f.mshflexOrders->Cols(), 18);
}

// --- The basket ------------------------------------------------------------------------

class BasketTest : public OrderEntryTest {};

TEST_F(BasketTest, DoubleClickOnTheOnlyRowPutsItsItemBackAndBlanksTheRow) {
  frmFinal& f = open(QStringLiteral("900101"));
  const int chest = find(*f.lstListXray, QStringLiteral("Chest pa"));
  const QString text = f.lstListXray->List(chest);
  pick(f, QStringLiteral("lstListXray"), chest);
  // Column 17 is a hidden column, so filling it shows that the double-click blanks hidden cells
  // too.
  f.mshflexOrders->setTextMatrix(1, 17, QStringLiteral("reason"));
  ASSERT_TRUE(f.HasUnsentRequests());
  f.mshflexOrders->setRow(1);
  // The signal is emitted the way the grid emits it on a double-click, on the row made current
  // just above.
  Q_EMIT f.mshflexOrders->DblClick();
  EXPECT_FALSE(f.HasUnsentRequests());
  // The only row is blanked in place rather than removed, so the grid keeps its header and one
  // row.
  EXPECT_EQ(f.mshflexOrders->Rows(), 2);
  for (int c = 1; c < 18; ++c) EXPECT_EQ(f.mshflexOrders->TextMatrix(1, c), QString()) << c;
  // The item goes back unchecked, with its text, department and code unchanged.
  EXPECT_EQ(f.lstListXray->List(chest), text);
  EXPECT_FALSE(f.lstListXray->Selected(chest));
  EXPECT_EQ(core::ExamItemOf(*f.lstListXray, chest), (core::ExamItem{"XR", "CXPA", {}}));
}

TEST_F(BasketTest, DeletingTheMiddleRowKeepsTheOthersInOrderAndTheirItemsChecked) {
  frmFinal& f = open(QStringLiteral("900101"));
  pick(f, QStringLiteral("lstListXray"), 0);
  pick(f, QStringLiteral("lstListXray"), 2);
  pick(f, QStringLiteral("lstListUltra"), 1);
  const QStringList before = basketRows(f);
  // The current row chooses which row cmdDelete removes; row 2 is the second x-ray pick.
  f.mshflexOrders->setRow(2);
  f.cmdDelete->click();
  EXPECT_EQ(basketRows(f), (QStringList{before[0], before[2]}));
  EXPECT_TRUE(f.lstListXray->Selected(0));
  EXPECT_FALSE(f.lstListXray->Selected(2));
  EXPECT_TRUE(f.lstListUltra->Selected(1));
  // The remaining rows' INDEX still names their items.
  for (int r = 1; r <= 2; ++r) {
    // Columns 9, 10 and 11 hold LIST, STRING and INDEX as Pick writes them: the list's name, the
    // item's text and its index. These must still agree after the rows below have moved up.
    CheckList* list = chart::ExamList(f, f.mshflexOrders->TextMatrix(r, 9));
    EXPECT_EQ(list->List(f.mshflexOrders->TextMatrix(r, 11).toInt()), f.mshflexOrders->TextMatrix(r, 10)) << r;
  }
}

TEST_F(BasketTest, AnEmptyBasketAndATypedRow) {
  startLog();
  frmFinal& f = open(QStringLiteral("900101"));
  clearLog();
  // On an empty basket, both the delete button and a double-click leave the grid as it is and send
  // no statement.
  f.cmdDelete->click();
  Q_EMIT f.mshflexOrders->DblClick();
  EXPECT_EQ(f.mshflexOrders->Rows(), 2);
  EXPECT_FALSE(f.HasUnsentRequests());
  EXPECT_TRUE(statements().isEmpty());

  // A typed row has no list behind it: no list changes.
  pick(f, QStringLiteral("lstListLaboratory"), 0);
  typed(f, QStringLiteral("MI"), QStringLiteral("MI01"), QStringLiteral("MRI BRAIN (PLAIN)"));
  const QStringList lab = checked(*f.lstListLaboratory);
  f.mshflexOrders->setRow(2);
  f.cmdDelete->click();
  EXPECT_EQ(basketRows(f).size(), 1);
  EXPECT_EQ(checked(*f.lstListLaboratory), lab);
}

TEST_F(BasketTest, RemovingAProfileDropsItsMembersFromTheProfileList) {
  frmFinal& f = open(QStringLiteral("900101"));
  // Two typed profile rows, ELEC and CHEM3. The profile list holds four members, with the member
  // in column 1 and its profile in column 3; three of them belong to ELEC.
  typed(f, QStringLiteral("LB"), QStringLiteral("ELEC"), QStringLiteral("ELECTROLYTES"));
  typed(f, QStringLiteral("LB"), QStringLiteral("CHEM3"), QStringLiteral("CHEMISTRY 3"));
  FlexGrid& profiles = *f.mshflexProfileList;
  const char* const members[][2] = {{"NA", "ELEC"}, {"FBS", "CHEM3"}, {"K", "ELEC"}, {"CL", "ELEC"}};
  // Five rows: the header and the four members.
  profiles.setRows(5);
  for (int i = 0; i < 4; ++i) {
    profiles.setTextMatrix(i + 1, 1, L(members[i][0]));
    profiles.setTextMatrix(i + 1, 3, L(members[i][1]));
  }
  // Removing row 1, ELEC, drops its three members and leaves FBS in row 1.
  f.mshflexOrders->setRow(1);
  Q_EMIT f.mshflexOrders->DblClick();
  EXPECT_EQ(basketRows(f), QStringList{QStringLiteral("LB:CHEM3")});
  ASSERT_EQ(profiles.Rows(), 2);
  EXPECT_EQ(profiles.TextMatrix(1, 1), QStringLiteral("FBS"));
  // The last profile leaves the list with one blank row.
  Q_EMIT f.mshflexOrders->DblClick();
  EXPECT_EQ(profiles.Rows(), 2);
  EXPECT_EQ(profiles.TextMatrix(1, 1), QString());
  EXPECT_FALSE(f.HasUnsentRequests());
}

TEST_F(BasketTest, APickListsRowGoesBackIntoThePickList) {
  frmFinal& f = open(QStringLiteral("900101"));
  CheckList* heart = chart::ExamList(f, QStringLiteral("lstListHS"));
  ASSERT_NE(heart, nullptr);
  // Two picks from the HS pick list; deleting the second, row 2, unchecks only item 3.
  pick(f, QStringLiteral("lstListHS"), 1);
  pick(f, QStringLiteral("lstListHS"), 3);
  f.mshflexOrders->setRow(2);
  f.cmdDelete->click();
  EXPECT_TRUE(heart->Selected(1));
  EXPECT_FALSE(heart->Selected(3));
  EXPECT_EQ(heart->SelCount(), 1);
}

TEST_F(BasketTest, LookUpAndRemovalByDepartmentAndCode) {
  frmFinal& f = open(QStringLiteral("900101"));
  // Four typed rows: XR 101, XR 202, XR 303 and US 404.
  for (const char* code : {"101", "202", "303"}) typed(f, QStringLiteral("XR"), L(code), QStringLiteral("X"));
  typed(f, QStringLiteral("US"), QStringLiteral("404"), QStringLiteral("U"));
  // Each case gives a department, a code and whether the basket holds that pair. " 202 " matches
  // despite its blanks, 404 is found only under US, and a department with no rows finds nothing.
  const struct {
    const char* dept;
    const char* code;
    bool inOrders;
  } cases[] = {{"XR", "101", true}, {"XR", " 202 ", true}, {"XR", "303", true}, {"XR", "404", false},
               {"US", "404", true}, {"US", "101", false},  {"LB", "101", false}};
  for (const auto& c : cases) {
    f.CurrentExamCode = L(c.code);
    // ExamInOrders is first set to the opposite answer, so the test shows that IsInOrders writes
    // the flag and does not just return its result.
    f.ExamInOrders = !c.inOrders;
    EXPECT_EQ(chart::IsInOrders(f, L(c.dept)), c.inOrders) << c.dept << c.code;
    EXPECT_EQ(f.ExamInOrders, c.inOrders) << c.dept << c.code;
  }

  // The same code in two departments: only the clicking list's row goes.
  typed(f, QStringLiteral("US"), QStringLiteral("202"), QStringLiteral("U2"));
  typed(f, QStringLiteral("XR"), QStringLiteral("202"), QStringLiteral("X2"));
  f.CurrentExamCode = QStringLiteral("202");
  // RemoveOrder takes the code from CurrentExamCode and the department as its argument, so only US
  // 202 goes.
  chart::RemoveOrder(f, QStringLiteral("US"));
  EXPECT_EQ(basketRows(f), (QStringList{"XR:101", "XR:202", "XR:303", "US:404", "XR:202"}));
  // Of two rows of the same exam only the upper goes.
  chart::RemoveOrder(f, QStringLiteral("XR"));
  EXPECT_EQ(basketRows(f), (QStringList{"XR:101", "XR:303", "US:404", "XR:202"}));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(4, 3), QStringLiteral("X2"));
  // A code that is not in the basket removes nothing.
  f.CurrentExamCode = QStringLiteral("999");
  chart::RemoveOrder(f, QStringLiteral("XR"));
  EXPECT_EQ(basketRows(f).size(), 4);
}

TEST_F(BasketTest, RemoveOrderBlanksTheOnlyRowHiddenCellsIncluded) {
  frmFinal& f = open(QStringLiteral("900101"));
  const int row = pick(f, QStringLiteral("lstListXray"), 0);
  // Hidden columns 12 to 17 are filled so the test shows that removing the only row blanks them
  // along with the visible ones.
  for (int c = 12; c < 18; ++c) f.mshflexOrders->setTextMatrix(row, c, QStringLiteral("v%1").arg(c));
  f.CurrentExamCode = f.mshflexOrders->TextMatrix(row, 2);
  chart::RemoveOrder(f, QStringLiteral("XR"));
  EXPECT_EQ(f.mshflexOrders->Rows(), 2);
  // Column 0 is included in the check.
  for (int c = 0; c < 18; ++c) EXPECT_EQ(f.mshflexOrders->TextMatrix(1, c), QString()) << c;
  // RemoveOrder leaves the lists to its callers.
  EXPECT_TRUE(f.lstListXray->Selected(0));
}

}  // namespace

}  // namespace orderentry_test

// Order entry on the send-requests tab: the chart's initialisation and exam
// catalogues, the order basket, and the list of other departments.

#include "chart/orderentry.h"

#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <cmath>
#include <exception>

#include "chart/examordering.h"
#include "chart/frmFinal.h"
#include "chart/stay.h"
#include "chart/windows.h"
#include "components/patientsearch.h"
#include "core/examitems.h"
#include "core/lookups_account.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "platform/ado/ado.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/listview.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace chart {

namespace orderentry {
namespace {

// Each entry names a pick-list window, the checked list inside it, that window's department box, a
// source table, and the department code. PickListOfDepartment matches on the code, ExamList on the
// list name, and departmentBox on the window and box names. The codes are distinct, so the first
// match is the only match.
const PickList kPickLists[] = {
    {"frmAudio", "lstListAudio", "txtAUDept", "STATION..AudioExams", "AU"},
    {"frmHeart", "lstListHS", "txtHSDept", "STATION..HSExams", "HS"},
    {"frmNuclear", "lstListNuclear", "txtNUDept", "STATION..NuclearExams", "NU"},
    {"frmPTFile", "lstListPT", "txtPtDept", "STATION..PTExams", "PT"},
    {"frmRTfile", "lstListRTS", "txtRTdept", "STATION..RTSExams", "PA"},
    {"frmCTfile", "lstListCT", "txtCtdept", "STATION..CTExams", "CT"},
    {"frmNeuRoExams", "lstListNeuro", "txtNEDept", "STATION..NeuroExams", "NE"},
};

// Registered pick-list windows, keyed by the lower-cased window name, so lookups ignore case.
// SetPickListWindow fills this table and PickListWindow reads it. The static is built on first
// use, so it is empty until a window is registered.
QHash<QString, WindowInstance>& pickListWindows() {
  static QHash<QString, WindowInstance> table;
  return table;
}

// The tables hold Latin-1 C strings; every comparison with a QString goes through this conversion.
QString L(const char* text) { return QString::fromLatin1(text); }

// Runs one step of the initialisation; a step that fails is passed over.
template <class Step>
void step(Step&& run) {
  // Only exceptions derived from std::exception are swallowed; anything else thrown by a step
  // escapes to the caller.
  try {
    run();
  } catch (const std::exception&) {
  }
}

// --- The basket's layout -----------------------------------------------------------

// The basket's designed width in twips: its narrow columns take a thirteenth of it.
constexpr int kBasketWidth = 4155;
// The basket's column count. mshflexOrders_DblClick refuses a basket with fewer columns, because
// it reads the hidden columns 9 to 11.
constexpr int kBasketCols = 18;

// 4155 / 13.0 is 319.6, which rounds to 320. So basketWidth(500) is 820 and basketWidth(3000) is
// 3320.
int basketWidth(int extra) { return int(std::lround(kBasketWidth / 13.0)) + extra; }

// The basket is rebuilt as a heading row plus one empty data row. Redraw stays off while all
// widths are set, so the grid is painted once at the end.
void layOutBasket(controls::FlexGrid& basket) {
  basket.Clear();
  basket.setRedraw(false);
  basket.setRows(2);
  basket.setCols(kBasketCols);
  basket.setFormatString(QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' ')) +
                         QStringLiteral("|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|INDEX|SPECIMEN|"
                                        "TRANSPLANT|DIALYSIS"));
  basket.setColWidth(0, 1);
  // Column 0 was just set to 1, so the description column gets 4001.
  basket.setColWidth(3, basket.ColWidth(0) + 4000);
  for (int c : {1, 2, 4}) basket.setColWidth(c, basketWidth(500));
  // The amount column follows the station's setting as the server holds it now.
  step([] { modGlobals::LoadSettings(); });
  // A width of 0 hides the amount column without removing it, so the column indexes stay the same
  // either way.
  basket.setColWidth(5, modGlobals::IsShowAmount ? basketWidth(500) : 0);
  basket.setColWidth(6, basketWidth(500));
  basket.setColWidth(7, basketWidth(500));
  basket.setColWidth(8, basketWidth(3000));
  // Columns 9 to 16 carry data for the code rather than the nurse: the double-click reads the
  // list, string and index back from columns 9, 10 and 11.
  for (int c = 9; c <= 16; ++c) basket.setColWidth(c, 0);
  basket.setColWidth(17, -1);
  basket.setRedraw(true);
}

// The profile list gets the same five headings frmFinal::Form_Initialize gives it, plus fixed
// widths.
void layOutProfileList(controls::FlexGrid& profiles) {
  profiles.Clear();
  profiles.setRows(2);
  profiles.setCols(5);
  profiles.setFormatString(QStringLiteral(" |<ExamID|<ExamName") + QString(25, QLatin1Char(' ')) +
                           QStringLiteral("|<ProfileID|<ProfileName") + QString(22, QLatin1Char(' ')));
  const int widths[] = {1, 700, 2000, 700, 2000};
  for (int c = 0; c < 5; ++c) profiles.setColWidth(c, widths[c]);
}

// --- The reports list -----------------------------------------------------------------

void loadReportList(controls::FlexGrid& reports) {
  // The heading row is set before the query runs. If Open throws, step swallows the error and the
  // grid is left cleared with just its heading.
  reports.Clear();
  reports.setCols(4);
  reports.setRows(2);
  reports.setTextMatrix(0, 1, QString());
  reports.setTextMatrix(0, 2, QStringLiteral("Report Name"));
  const int widths[] = {0, 0, 350, 4800};
  for (int c = 0; c < 4; ++c) reports.setColWidth(c, widths[c]);
  ado::Recordset rs;
  // The query selects three columns: ReportType, an empty column and ReportName. Only active
  // reports (RecordStatus=1) are listed, sorted by name.
  rs.Open(QStringLiteral("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList "
                         "Where RecordStatus=1 Order By ReportName"),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // When no report exists, the grid is disabled and keeps only its heading and one blank row.
  if (rs.Eof()) {
    reports.setEnabled(false);
  } else {
    reports.setDataSource(rs);
    reports.setEnabled(true);
  }
  rs.Close();
}

// Icons are chosen by row number, not by report type. Since rows follow the ReportName order of
// the query, a renamed report can move under another icon.
void setReportIcons(frmFinal& chart) {
  controls::FlexGrid& reports = *chart.mshflexReports;
  for (int r = 1; r < reports.Rows(); ++r) {
    reports.setRowHeight(r, 280);
    // Column 2 is the 350-wide column set aside for the picture. ReportIcon returns an empty
    // pixmap for rows beyond 9.
    if (reports.Cols() > 2) reports.setCellPicture(r, 2, ReportIcon(*chart.imgListReports, r));
  }
}

// --- The catalogues ---------------------------------------------------------------------

struct Catalogue {
  // The table or query opened as the recordset source.
  const char* source;
  const char* dept;  // the department code of its items; nullptr: the other departments
  bool common;       // only the exams marked common
  bool section;      // laboratory items
  // The object name of the CheckList that receives the items; ExamList resolves it.
  const char* list;
};

// Filled in this order, one step per entry, so a failing table leaves the other lists filled. The
// first four lists live on the chart. The rest live in pick-list windows and stay empty if their
// window is not registered.
const Catalogue kCatalogues[] = {
    {"STATION..LaboratoryExams", "LB", true, true, "lstListLaboratory"},
    {"STATION..XrayExams", "XR", true, false, "lstListXray"},
    {"STATION..UltraExams", "US", true, false, "lstListUltra"},
    {"STATION..OtherExams", nullptr, false, false, "lstListOthers"},
    {"STATION..PTExams", "PT", false, false, "lstListPT"},
    {"STATION..CTExams", "CT", false, false, "lstListCT"},
    {"STATION..RTSExams", "PA", false, false, "lstListRTS"},
    {"STATION..AudioExams", "AU", false, false, "lstListAudio"},
    {"STATION..HSExams", "HS", false, false, "lstListHS"},
    {"STATION..NuclearExams", "NU", false, false, "lstListNuclear"},
    {"STATION..NeuroExams", "NE", false, false, "lstListNeuro"},
};

// The filters compare exactly, case and all; a Null never matches.
bool is(const QVariant& value, const char* wanted) { return !value.isNull() && value.toString() == L(wanted); }

// A Null becomes an empty string, so the blank-code checks below also skip Null codes.
QString trimmedText(const QVariant& value) { return value.isNull() ? QString() : value.toString().trimmed(); }

// Returns at once when the list cannot be found, which happens when its pick-list window is not
// registered.
void fillFromCatalogue(frmFinal& chart, const Catalogue& c) {
  controls::CheckList* list = ExamList(chart, L(c.list));
  if (!list) return;
  ado::Recordset rs;
  rs.Open(L(c.source), modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
  // The rows added before a failure stay listed.
  struct Close {
    ado::Recordset& rs;
    ~Close() {
      if (rs.State() == ado::adStateOpen) rs.Close();
    }
  } close{rs};
  list->setUpdatesEnabled(false);
  // Declared after the Close guard, so it is destroyed first: updates come back on before the
  // recordset closes, even on an exception.
  struct Redraw {
    controls::CheckList* list;
    ~Redraw() { list->setUpdatesEnabled(true); }
  } redraw{list};
  // Other departments: the RevenueID goes into the slot where the other catalogues put the
  // department code. lstListOthers_Click reads that slot back as the department's code.
  if (!c.dept) {
    const int name = rs.fieldIndex(QStringLiteral("ItemName"));
    const int revenue = rs.fieldIndex(QStringLiteral("RevenueID"));
    for (; !rs.Eof(); rs.MoveNext()) {
      const QVariant code = rs.Fields(revenue).Value();
      // Rows with a Null or blank RevenueID are not listed.
      if (trimmedText(code).isEmpty()) continue;
      core::AddExamItem(*list, core::OtherDepartmentItem(rs.Fields(name).Value(), code), {trimmedText(code), {}, {}});
    }
    return;
  }
  const QString dept = L(c.dept);
  const int description = rs.fieldIndex(QStringLiteral("Description"));
  const int codeField = rs.fieldIndex(QStringLiteral("Code"));
  const int status = rs.fieldIndex(QStringLiteral("Status"));
  // Field indexes are looked up once, before the loop. A column the catalogue does not use stays
  // -1 and is never read, because each use is guarded by the same flag.
  const int common = c.common ? rs.fieldIndex(QStringLiteral("Common")) : -1;
  const int section = c.section ? rs.fieldIndex(QStringLiteral("sectioncode")) : -1;
  for (; !rs.Eof(); rs.MoveNext()) {
    // Status must be exactly "A". A value of "a" or " A" is skipped, because `is` neither trims
    // nor ignores case.
    if (!is(rs.Fields(status).Value(), "A")) continue;
    // Catalogues marked common list only rows whose Common is exactly "Y".
    if (c.common && !is(rs.Fields(common).Value(), "Y")) continue;
    const QVariant code = rs.Fields(codeField).Value();
    if (trimmedText(code).isEmpty()) continue;
    // Only the laboratory catalogue carries a section code, both in the item and in its data.
    if (c.section) {
      const QVariant sectionCode = rs.Fields(section).Value();
      core::AddExamItem(*list, core::ExamListItem(rs.Fields(description).Value(), dept, code, sectionCode),
                        {dept, trimmedText(code), trimmedText(sectionCode)});
    } else {
      core::AddExamItem(*list, core::ExamListItem(rs.Fields(description).Value(), dept, code),
                        {dept, trimmedText(code), {}});
    }
  }
}

// --- The basket -------------------------------------------------------------------------

enum BasketColumn { kDept = 1, kCode = 2, kList = 9, kString = 10, kIndex = 11 };

// Takes row `row` out of the basket; the only data row is blanked instead.
void removeBasketRow(controls::FlexGrid& basket, int row) {
  // A basket with two rows has only its heading and one data row. That row is blanked from column
  // 1 on, so the grid always keeps a data row to select.
  if (basket.Rows() == 2) {
    for (int c = 1; c < basket.Cols(); ++c) basket.setTextMatrix(1, c, QString());
    return;
  }
  basket.RemoveItem(row);
}

// The first basket row of `dept` with the chart's CurrentExamCode; 0 when none.
int basketRowOf(frmFinal& chart, const QString& dept) {
  // The caller must set CurrentExamCode first, because the code is taken from it. Both sides are
  // trimmed before comparing, so " X1 " matches "X1".
  controls::FlexGrid& basket = *chart.mshflexOrders;
  const QString code = chart.CurrentExamCode.trimmed();
  const QString department = dept.trimmed();
  for (int r = 1; r < basket.Rows(); ++r) {
    // Returns the first match only; row 0 is the heading, so 0 can safely mean "none".
    if (basket.TextMatrix(r, kCode).trimmed() == code && basket.TextMatrix(r, kDept).trimmed() == department) return r;
  }
  return 0;
}

// The lists a basket row can name, in the order its removal looks at them.
const char* const kSourceLists[] = {"lstListUltra", "lstListXray", "lstListLaboratory", "lstListAudio",
                                    "lstListCT",    "lstListHS",   "lstListNuclear",    "lstListPT",
                                    "lstListRTS",   "lstListNeuro"};

// Puts the item of a basket row back into its list, unchecked.
void putBackRowItem(frmFinal& chart, const QString& listName, const QString& indexText, const QString& text) {
  // Does nothing when the named list cannot be found, for example when its pick-list window is not
  // registered.
  if (controls::CheckList* list = ExamList(chart, listName)) core::PutBackRowItem(*list, indexText, text);
}

// --- The other departments --------------------------------------------------------------

const QString kMessage = QStringLiteral("Message");

struct OtherDepartment {
  const char* code;
  const char* title;
};

// The departments the list knows by code, in the order a code is compared.
const OtherDepartment kOtherDepartments[] = {
    {"PT", "Physical Therapy"},
    {"CT", "CT-Scan "},
    {"PA", "Pulmonary"},
    {"AU", "Audiometry"},
    {"NU", "Nuclear Medicine"},
    {"NE", "Neurology"},
    {"MI", "MAGNETIC RESONANCE IMAGING"},
    {"WC", "CENTRE FOR WOMEN"},
    {"HS", "Heart Station"},
    {"MR", "MAGNETIC RESONANCE IMAGING"},
};

// A department code, the middle sentence naming the charges and who placed them, and the closing
// sentence.
struct CashBasisPiece {
  const char* code;
  const char* piece;
  const char* closing;
};

// Only these six codes have a message. CashBasisMessage returns an empty string for any other
// code.
const CashBasisPiece kCashBasis[] = {
    {"PT", "for ( Physical Therapy Charges ) by the Billing Officer. ",
     "Please advice the patient/watcher to see the Billing staff immediately for further instructions"},
    {"CT", "for ( CT Scan Charges ) by the Billing Officer. ",
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions."},
    {"PA", "for ( Pulmonary Charges ) by the Billing Officer. ",
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions"},
    {"AU", "for ( Audiometry Charges ) by the Credit & Collection Officer. ",
     "Please refer to Credit & Collection Department for further instructions."},
    {"NU", "for ( Nuclear Charges ) by the Billing Officer. ",
     "Please advice the patient/watcher to see the Billing staff immediately for further instructions"},
    {"HS", "for ( Heart Station/Cardio Charges ) by the Billing Officer. ",
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions."},
};

const QString kAccountClosed = QStringLiteral(
    "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
    "immediately for further instructions.");

// For the title "Heart Station" this gives "Patient is already cleared by (Heart Station
// Department). If you have requests to make, notify the Billing staff immediately for further
// instructions.....".
QString clearedMessage(const QString& title) {
  return QStringLiteral("Patient is already cleared by (") + title + QStringLiteral(" Department). ") +
         QStringLiteral("If you have requests to make, notify the Billing staff") +
         QStringLiteral(" immediately for further instructions.....");
}

// Null when the window is not registered or holds no box with that name.
QLineEdit* departmentBox(const PickList& pick) {
  QWidget* window = PickListWindow(L(pick.window));
  return window ? window->findChild<QLineEdit*>(L(pick.deptBox)) : nullptr;
}

// Puts the entry back unchecked. A pick-list department's entry goes back
// through that pick list's department box, which holds its text from then on.
void putBackEntry(frmFinal& chart, const QString& code, const QString& entryText) {
  // Only a department with a pick list takes the first path. Without its window or box, the entry
  // is put back by its own text below.
  if (const PickList* pick = PickListOfDepartment(code)) {
    if (QLineEdit* box = departmentBox(*pick)) {
      box->setText(entryText);
      // The uncheck passes the box's text as it reads after setText, not the original argument.
      UncheckListItem(*chart.lstListOthers, box->text());
      return;
    }
  }
  UncheckListItem(*chart.lstListOthers, entryText);
}

}  // namespace
}  // namespace orderentry

// --- Pick lists and lists ---------------------------------------------------------------

std::span<const PickList> PickLists() { return orderentry::kPickLists; }

// A linear, case-sensitive search. Codes with no pick list, such as "MI" or "WC", give null.
const PickList* PickListOfDepartment(const QString& dept) {
  for (const PickList& p : orderentry::kPickLists) {
    if (dept == orderentry::L(p.dept)) return &p;
  }
  return nullptr;
}

// An empty instance removes the registration, so the window's lists and box are no longer
// reachable through this table.
void SetPickListWindow(const QString& window, WindowInstance instance) {
  if (instance)
    orderentry::pickListWindows().insert(window.toLower(), std::move(instance));
  else
    orderentry::pickListWindows().remove(window.toLower());
}

// Returns the address of the widget the stored callable yields, or null for an unregistered name.
QWidget* PickListWindow(const QString& window) {
  const auto it = orderentry::pickListWindows().constFind(window.toLower());
  if (it == orderentry::pickListWindows().constEnd()) return nullptr;
  return &(*it)();
}

// The chart's own four lists are matched by object name first. A pick-list list name is resolved
// only through its registered window. Any other name gives null.
controls::CheckList* ExamList(frmFinal& chart, const QString& name) {
  for (controls::CheckList* own :
       {chart.lstListLaboratory, chart.lstListXray, chart.lstListUltra, chart.lstListOthers}) {
    if (own->objectName() == name) return own;
  }
  for (const PickList& p : orderentry::kPickLists) {
    if (name != orderentry::L(p.list)) continue;
    QWidget* window = PickListWindow(orderentry::L(p.window));
    // Only the first pick list naming this list is considered; the loop returns here either way.
    return window ? window->findChild<controls::CheckList*>(name) : nullptr;
  }
  return nullptr;
}

// --- Initialisation -------------------------------------------------------------------------

void Form_Initialize(frmFinal& chart) {
  // The report list is loaded before its icons are set, because setReportIcons walks the rows the
  // load created.
  orderentry::step([&] { orderentry::loadReportList(*chart.mshflexReports); });
  orderentry::step([&] { orderentry::setReportIcons(chart); });
  // The specimen, transplant and dialysis ids start at "0" for each new chart.
  modGlobals::SpecimenCode = QStringLiteral("0");
  modGlobals::TransplantID = QStringLiteral("0");
  modGlobals::DialysisID = QStringLiteral("0");
  orderentry::step([&] { orderentry::layOutBasket(*chart.mshflexOrders); });
  orderentry::step([&] { orderentry::layOutProfileList(*chart.mshflexProfileList); });
  // The pick-list lists are cleared through ExamList. Each clear runs in its own step, and lists
  // of unregistered windows are passed over.
  for (const PickList& p : orderentry::kPickLists) {
    orderentry::step([&] {
      if (controls::CheckList* list = ExamList(chart, orderentry::L(p.list))) list->Clear();
    });
  }
  // The chart's own lists are cleared outside any step, so a failure here is not swallowed.
  for (controls::CheckList* own : {chart.lstListLaboratory, chart.lstListXray, chart.lstListUltra, chart.lstListOthers})
    own->Clear();
  modGlobals::ExamMessageHead = QStringLiteral("The same exam had been requested at...");
  modGlobals::ExamMessageTail = QStringLiteral("   and it is Pending...");
  // Lists are filled only after every list has been cleared, so each holds a single load.
  for (const orderentry::Catalogue& c : orderentry::kCatalogues)
    orderentry::step([&] { orderentry::fillFromCatalogue(chart, c); });
}

// --- Report icons ---------------------------------------------------------------------------

namespace orderentry {
namespace {

// The order is significant: ReportIcon picks key n as entry n-1. Key 1 is "Census", key 4 is "Run"
// and key 10 is "Notice".
const char* const kReportKeys[] = {"Census",   "Diet",     "Home",   "Run",      "Cash",
                                   "Document", "Medicine", "Orders", "Supplies", "Notice"};

// Every report picture is a square of this many pixels.
constexpr int kIconSide = 16;

// Each picture on white, as the overlays expect: white is what they leave out.
QPixmap reportPicture(const QString& key) {
  QPixmap picture(kIconSide, kIconSide);
  picture.fill(Qt::white);
  QPainter p(&picture);
  // Coordinates on half pixels with antialiasing keep the 1-pixel outlines crisp.
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x33, 0x33, 0x33);
  p.setPen(QPen(ink, 1));
  if (key == QLatin1String("Census")) {
    // Two heads and shoulders: the people in the house.
    p.setBrush(QColor(0x4a, 0x7d, 0xbf));
    p.drawEllipse(QRectF(2.5, 2.5, 4, 4));
    p.drawEllipse(QRectF(9.5, 2.5, 4, 4));
    p.drawRoundedRect(QRectF(1.5, 7.5, 6, 7), 2, 2);
    p.drawRoundedRect(QRectF(8.5, 7.5, 6, 7), 2, 2);
  } else if (key == QLatin1String("Diet")) {
    // A plate with a fork.
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawEllipse(QRectF(3.5, 3.5, 11, 11));
    p.setBrush(QColor(0x8b, 0xc3, 0x4a));
    p.drawEllipse(QRectF(6.5, 6.5, 5, 5));
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.drawLine(QPointF(0.5, 1.5), QPointF(0.5, 5));
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 5));
  } else if (key == QLatin1String("Home")) {
    // A house outline: the roof peak at the top centre, eaves at either side, then the walls down
    // to the bottom.
    QPainterPath house;
    house.moveTo(8, 1.5);
    house.lineTo(15, 8);
    house.lineTo(13, 8);
    house.lineTo(13, 14.5);
    house.lineTo(3, 14.5);
    house.lineTo(3, 8);
    house.lineTo(1, 8);
    house.closeSubpath();
    p.setBrush(QColor(0xe0, 0x9a, 0x3e));
    p.drawPath(house);
    p.setBrush(QColor(0x7a, 0x4a, 0x1c));
    // The door, drawn over the house.
    p.drawRect(QRectF(6.5, 9.5, 3, 5));
  } else if (key == QLatin1String("Run")) {
    // A green arrow leaving: drawn small in a corner, to sit on another picture.
    QPainterPath arrow;
    arrow.moveTo(8, 10);
    arrow.lineTo(12, 10);
    arrow.lineTo(12, 8);
    arrow.lineTo(15.5, 12);
    arrow.lineTo(12, 15.5);
    arrow.lineTo(12, 13.5);
    arrow.lineTo(8, 13.5);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1));
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawPath(arrow);
  } else if (key == QLatin1String("Cash")) {
    // A coin in a corner, to sit on another picture.
    p.setPen(QPen(QColor(0x8d, 0x6e, 0x00), 1));
    p.setBrush(QColor(0xf9, 0xc8, 0x2b));
    p.drawEllipse(QRectF(7.5, 7.5, 8, 8));
    p.setPen(QPen(QColor(0x8d, 0x6e, 0x00), 1.2));
    p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
  } else if (key == QLatin1String("Document")) {
    // A page with its top-right corner cut off as a fold.
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawPath(page);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    // Four grey rules stand for lines of text.
    for (qreal y : {6.5, 8.5, 10.5, 12.5}) p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
  } else if (key == QLatin1String("Medicine")) {
    // A capsule.
    p.translate(8, 8);
    // The origin is moved to the centre and turned by -45 degrees, so the two rounded halves
    // meeting at x = 0 form a diagonal capsule.
    p.rotate(-45);
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    p.drawRoundedRect(QRectF(-7, -3, 7, 6), 3, 3);
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawRoundedRect(QRectF(0, -3, 7, 6), 3, 3);
  } else if (key == QLatin1String("Orders")) {
    // A clipboard with ticks.
    p.setBrush(QColor(0xb0, 0x84, 0x4c));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawRect(QRectF(4, 3.5, 8, 9.5));
    p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1.2));
    for (qreal y : {6.0, 9.5}) {
      // Two strokes make each tick: a short one down, then a longer one up.
      p.drawLine(QPointF(5, y), QPointF(6, y + 1));
      p.drawLine(QPointF(6, y + 1), QPointF(7.5, y - 1));
    }
  } else if (key == QLatin1String("Supplies")) {
    // A carton.
    p.setBrush(QColor(0xc8, 0x9b, 0x5e));
    // The carton's body, with a slanted lid drawn above it.
    p.drawRect(QRectF(2.5, 5.5, 11, 9));
    p.setBrush(QColor(0xdd, 0xb8, 0x82));
    QPainterPath lid;
    lid.moveTo(2.5, 5.5);
    lid.lineTo(5, 2.5);
    lid.lineTo(15, 2.5);
    lid.lineTo(13.5, 5.5);
    lid.closeSubpath();
    p.drawPath(lid);
  } else if (key == QLatin1String("Notice")) {
    // A warning triangle.
    QPainterPath sign;
    sign.moveTo(8, 1.5);
    sign.lineTo(15, 14.5);
    sign.lineTo(1, 14.5);
    sign.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1));
    p.setBrush(QColor(0xff, 0xc1, 0x07));
    p.drawPath(sign);
    p.setPen(QPen(ink, 1.6));
    // The stroke and the dot of an exclamation mark inside the triangle.
    p.drawLine(QPointF(8, 6), QPointF(8, 10));
    p.drawPoint(QPointF(8, 12.5));
  }
  return picture;
}

}  // namespace
}  // namespace orderentry

// `owner` is passed to the list's constructor. One picture is added per key, in kReportKeys order,
// under that key.
controls::ImageList* ReportImages(QWidget* owner) {
  auto* images = new controls::ImageList(owner);
  images->setObjectName(QStringLiteral("imgListReports"));
  for (const char* key : orderentry::kReportKeys)
    images->Add(orderentry::L(key), orderentry::reportPicture(orderentry::L(key)));
  return images;
}

// Row 3 overlays "Home" with "Run", and row 4 overlays "Document" with "Cash". Rows 1, 2 and 5
// show "Census", "Diet" and "Cash".
QPixmap ReportIcon(controls::ImageList& images, int row) {
  auto key = [](int image) { return orderentry::L(orderentry::kReportKeys[image - 1]); };
  switch (row) {
    case 1:
    case 2:
    case 5:
      return images.Picture(key(row));
    case 3:
      // The mask colour is set before each overlay, so the white that reportPicture paints under
      // the top picture is left out.
      images.setMaskColor(Qt::white);
      return images.Overlay(key(3), key(4));
    case 4:
      images.setMaskColor(Qt::white);
      return images.Overlay(key(6), key(5));
    default:
      // Rows 6 to 9 skip one key: row 6 shows "Medicine" and row 9 shows "Notice". Row 10 and
      // beyond get an empty pixmap.
      if (row >= 6 && row <= 9) return images.Picture(key(row + 1));
      return {};
  }
}

// --- Order basket ----------------------------------------------------------------------------

void mshflexOrders_DblClick(frmFinal& chart) {
  controls::FlexGrid& basket = *chart.mshflexOrders;
  const int row = basket.Row();
  // Rejects the heading row, a row past the end, and a basket not laid out with all its columns.
  if (row < 1 || row >= basket.Rows() || basket.Cols() < orderentry::kBasketCols) return;
  // Only rows whose list column names one of kSourceLists get their item put back. Any other value
  // simply drops the row.
  const QString list = basket.TextMatrix(row, orderentry::kList);
  for (const char* name : orderentry::kSourceLists) {
    if (list != orderentry::L(name)) continue;
    orderentry::putBackRowItem(chart, list, basket.TextMatrix(row, orderentry::kIndex),
                               basket.TextMatrix(row, orderentry::kString));
    break;
  }
  // Profile rows for the exam's code are removed while the row can still be read. The basket row
  // itself goes last.
  core::RemoveProfileRows(basket.TextMatrix(row, orderentry::kCode).trimmed(), *chart.mshflexProfileList);
  orderentry::removeBasketRow(basket, row);
}

void RemoveBasketRow(controls::FlexGrid& basket, int row) { orderentry::removeBasketRow(basket, row); }

// Removes only the first matching row. The caller must set CurrentExamCode first, as basketRowOf
// requires.
void RemoveOrder(frmFinal& chart, const QString& dept) {
  if (const int row = orderentry::basketRowOf(chart, dept)) orderentry::removeBasketRow(*chart.mshflexOrders, row);
}

// Besides returning the answer, it stores it in chart.ExamInOrders for code that reads the field.
bool IsInOrders(frmFinal& chart, const QString& dept) {
  chart.ExamInOrders = orderentry::basketRowOf(chart, dept) != 0;
  return chart.ExamInOrders;
}

// Acts only on the current item, and only when it is checked. Nothing current, or an unchecked
// current item, leaves the list as it is.
void UncheckListItem(controls::CheckList& list, const QString& text) {
  const int current = list.ListIndex();
  if (current < 0 || !list.Selected(current)) return;
  core::PutBackItem(list, current, text);
}

// --- Other departments -----------------------------------------------------------------------

QString DepartmentTitle(const QString& code, const QString& entryText) {
  // The table wins. For example, "MI" gives "MAGNETIC RESONANCE IMAGING" whatever the entry's
  // text; codes not in the table are named from the entry itself.
  for (const orderentry::OtherDepartment& d : orderentry::kOtherDepartments) {
    if (code == orderentry::L(d.code)) return orderentry::L(d.title);
  }
  return core::OtherDepartmentName(entryText, code);
}

// Only "MI" and "WC" have fixed captions. Any other code, such as "PT", takes its name from the
// entry.
QString RequestCaption(const QString& code, const QString& entryText) {
  if (code == QLatin1String("MI")) return QStringLiteral("MRI Request Entry");
  if (code == QLatin1String("WC")) return QStringLiteral("Centre for Women Request Entry");
  return core::OtherDepartmentName(entryText, code);
}

// For "AU" this gives "The patient's account has been placed under cash basis for ( Audiometry
// Charges ) by the Credit & Collection Officer. Please refer to Credit & Collection Department for
// further instructions."
QString CashBasisMessage(const QString& code) {
  for (const orderentry::CashBasisPiece& c : orderentry::kCashBasis) {
    if (code == orderentry::L(c.code))
      return QStringLiteral("The patient's account has been placed under cash basis ") + orderentry::L(c.piece) +
             orderentry::L(c.closing);
  }
  return {};
}

void lstListOthers_Click(frmFinal& chart) {
  controls::CheckList& list = *chart.lstListOthers;
  const int index = list.ListIndex();
  if (index < 0) return;
  const QString entry = list.List(index);
  const QString code = core::ExamItemOf(list, index).Dept;

  // The right is checked before anything is read about the stay. A refusal puts the entry back
  // unchecked.
  if (!core::HasUserRight(core::UserRightCode::RequestExams, QString())) {
    forms::MsgBox(core::Refusal::RequestExams, forms::vbInformation, orderentry::kMessage);
    orderentry::putBackEntry(chart, code, entry);
    return;
  }
  // The stay is read once per click and serves both the billed test and the cash-basis test below.
  const Stay stay = RefreshStay(chart);
  const QString title = DepartmentTitle(code, entry);
  // A cleared department refuses the request before the billed test is made, so the nurse sees the
  // cleared message rather than the closed one.
  if (core::CheckClearedDepartment(chart.txtId->text(), code)) {
    forms::MsgBox(orderentry::clearedMessage(title), forms::vbInformation, orderentry::kMessage);
    orderentry::putBackEntry(chart, code, entry);
    return;
  }
  // A closed account leaves the check mark as the click set it.
  if (stay.IsBilled()) {
    forms::MsgBox(orderentry::kAccountClosed, forms::vbExclamation, orderentry::kMessage);
    return;
  }
  // Only a click that checks the entry goes on to open a window; a click that unchecks it stops
  // here.
  if (!list.Selected(index)) return;

  if (const PickList* pick = PickListOfDepartment(code)) {
    QWidget* window = PickListWindow(orderentry::L(pick->window));
    QLineEdit* box = window ? window->findChild<QLineEdit*>(orderentry::L(pick->deptBox)) : nullptr;
    if (!window || !box) {
      // The pick list is not built into this program: nothing can be picked.
      UncheckListItem(list, entry);
      return;
    }
    box->setText(entry);
    // Neurology skips the cash-basis test. For the other pick-list departments, a flag that IsOkey
    // rejects shows CashBasisMessage and unchecks the entry.
    const bool cashBasisTested = code != QLatin1String("NE");
    if (cashBasisTested && !patientsearch::IsOkey(stay.OkeyFlag(code))) {
      forms::MsgBox(CashBasisMessage(code), forms::vbExclamation, QStringLiteral("Notification"));
      UncheckListItem(list, box->text());
      return;
    }
    // Its Close puts the entry back.
    forms::ShowModal(*window);
    return;
  }

  // Departments without a pick list open the generic request window, with a caption from
  // RequestCaption and the department code.
  HandOver h;
  h.caption = RequestCaption(code, entry);
  h.department = code;
  forms::Open(windows::frmRequest, chart, h);
  // Whatever the nurse did there, the entry is unchecked again.
  UncheckListItem(list, entry);
}

void WireOrderEntry(frmFinal& chart) {
  frmFinal* c = &chart;
  forms::On(chart.mshflexOrders, &controls::FlexGrid::DblClick, &chart, [c] { mshflexOrders_DblClick(*c); });
  // The delete button does exactly what a double-click does, on the basket's current row.
  forms::On(chart.cmdDelete, &QPushButton::clicked, &chart, [c] { mshflexOrders_DblClick(*c); });
  // The second callable runs when the click handler fails. It unchecks the current entry, as its
  // own comment says.
  forms::On(
      chart.lstListOthers, &controls::CheckList::Click, &chart, [c] { lstListOthers_Click(*c); },
      [c] {
        // A failed call leaves nothing checked that opened nothing.
        controls::CheckList& list = *c->lstListOthers;
        if (list.ListIndex() >= 0) UncheckListItem(list, list.List(list.ListIndex()));
      });
  // Exam ordering adds its own connections to the same chart.
  WireExamOrdering(chart);
}

}  // namespace chart

// Everything is delegated to chart::Form_Initialize, which works on this chart's grids and lists.
void frmFinal::Form_Initialize() { chart::Form_Initialize(*this); }

#pragma once
// The chart's order entry on the send-requests tab: its initialisation from
// the exam catalogues, the order basket and its removals, and the list of
// other departments.
//
// The department lists are sorted check lists of core::ExamListItem texts
// (core/examitems.h), each item carrying its department, code and section as
// data. Four are the chart's own (lstListLaboratory, lstListXray, lstListUltra,
// lstListOthers); seven belong to the department pick-list windows of the
// requests library, which the chart cannot include: that library registers
// each window's single instance here (SetPickListWindow), and the chart
// reaches the window's list and department box by name.
//
// The order basket (mshflexOrders) holds one row per exam picked, in the order
// of picking, 18 columns:
//
//   1 DEPT  2 CODE  3 DESCRIPTION  4 QTY  5 AMOUNT  6 SECTION  7 STAT  8 REMARKS
//   9 LIST (the list the item came from; empty for a typed request)
//   10 STRING (the item's text)  11 INDEX (its position in the list, from 0)
//   12 SPECIMEN  13 TRANSPLANT  14 DIALYSIS  15 AM pick-up  16 portable  17 reason
//
// It is empty when it has one data row whose DEPT is blank: it always keeps
// row 1, a removal of the only row blanks it. A writer takes row 1 when its
// DEPT is blank, otherwise appends a row.

#include <QPixmap>
#include <QString>
#include <functional>
#include <span>

class frmFinal;
class QWidget;

namespace controls {
class CheckList;
class FlexGrid;
class ImageList;
}  // namespace controls

namespace chart {

// --- Department pick lists ------------------------------------------------------

// One department pick-list window and what the chart knows of it.
struct PickList {
  const char* window;     // "frmPTFile"
  const char* list;       // its check list, "lstListPT"; also the basket's LIST value
  const char* deptBox;    // its department box, "txtPtDept"
  const char* catalogue;  // "STATION..PTExams"
  const char* dept;       // "PT"
};
// The seven, in the order the initialisation clears them.
std::span<const PickList> PickLists();
// The pick list serving a department code ("PT", "PA", ...); nullptr for others.
const PickList* PickListOfDepartment(const QString& dept);

// The single instance of a pick-list window, loaded hidden when it is not.
using WindowInstance = std::function<QWidget&()>;
// Registers (an empty function forgets) how to reach `window`.
void SetPickListWindow(const QString& window, WindowInstance instance);
// The window, loaded hidden when it was not; nullptr while it is not registered.
QWidget* PickListWindow(const QString& window);

// The exam list named `name` (a LIST value of the basket, or "lstListOthers"):
// the chart's own or a pick list's (its window loaded); nullptr otherwise.
controls::CheckList* ExamList(frmFinal& chart, const QString& name);

// --- Initialisation -------------------------------------------------------------

// Rebuilds the order entry from scratch, each step on its own (a step that
// fails is skipped, nothing is shown):
//  1. the station reports list bound to STATION..tbNurse_ReportList
//     (RecordStatus 1, by name), disabled when there is none; 2. its icons;
//  3. SpecimenCode, TransplantID and DialysisID "0"; 4. the empty basket laid
//  out, the settings re-read, AMOUNT shown by IsShowAmount; 5. the empty
//  profile list; 6. the eleven lists emptied; 7. the pending-exam message
//  parts; 8. the lists filled from the catalogues: the chart's laboratory,
//  x-ray and ultrasound lists with the active exams marked common ("A", "Y",
//  exactly), the seven pick lists with the active exams, lstListOthers with
//  every department of STATION..OtherExams. A catalogue row without a code
//  (or an other department without a revenue code) is not listed.
void Form_Initialize(frmFinal& chart);

// The ten pictures of the reports list, keyed "Census", "Diet", "Home", "Run",
// "Cash", "Document", "Medicine", "Orders", "Supplies", "Notice", in an image
// list named imgListReports owned by `owner`.
controls::ImageList* ReportImages(QWidget* owner);
// The icon of data row `row` of the reports list: rows 1, 2 and 5 the picture of
// their number, row 3 "Run" over "Home", row 4 "Cash" over "Document", rows 6
// to 9 the picture after their number, none beyond. White is transparent in
// the overlays.
QPixmap ReportIcon(controls::ImageList& images, int row);

// --- Order basket ---------------------------------------------------------------

// The basket's double-click and the "&Delete" button: the current row's item
// goes back unchecked into the list its LIST names, the profile list forgets
// the row's code as a profile, and the row goes (the only row is blanked).
// Nothing is asked or shown. An empty basket stays as it is.
void mshflexOrders_DblClick(frmFinal& chart);

// Takes basket row `row` out; the only data row is blanked instead.
void RemoveBasketRow(controls::FlexGrid& basket, int row);

// The basket's first row of department `dept` whose CODE is the chart's
// CurrentExamCode (both trimmed) goes (the only row is blanked); nothing when
// none. Touches neither the lists nor the profile list.
void RemoveOrder(frmFinal& chart, const QString& dept);
// Sets and returns the chart's ExamInOrders: whether a basket row of
// department `dept` has CurrentExamCode as its CODE (both trimmed). An exam of
// another department with the same code is not the same exam.
bool IsInOrders(frmFinal& chart, const QString& dept);

// The refusal of a list click: when the list's current item is checked, it is
// taken out and `text` added again with its data, unchecked at its sorted place.
void UncheckListItem(controls::CheckList& list, const QString& text);

// --- Other departments ----------------------------------------------------------

// A click on lstListOthers: the right to request exams, the department's
// clearance and the closed account are tested on the chart's own stay; a
// checked entry then opens the department's pick list (after its cash-basis
// flag, but for neurology) or the typed request window (frmRequest, through
// its opener; while none is registered the entry is put back at once). Every
// refusal, and the typed request window's close, puts the entry back unchecked.
// Errors reach the caller (the wiring reports them and puts the entry back).
void lstListOthers_Click(frmFinal& chart);

// The department title of an entry's code, as the clearance message names it:
// the table's title, or for a code not in it the entry's name.
QString DepartmentTitle(const QString& code, const QString& entryText);
// The caption of the typed request window for an entry.
QString RequestCaption(const QString& code, const QString& entryText);
// The cash-basis message of a pick-list department; empty for another code.
QString CashBasisMessage(const QString& code);

// Connects the basket's double-click, cmdDelete, lstListOthers's click and the department
// lists and buttons of examordering.h.
void WireOrderEntry(frmFinal& chart);

}  // namespace chart

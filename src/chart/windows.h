#pragma once
// The windows of other subsystems that the chart opens: the work windows of
// the action buttons (charges, pharmacy and supplies, assessments, diet,
// discharge, height and weight), the department pick lists, the remarks and
// requesting-doctor dialogs, the result viewers. Those windows read and fill
// the chart, so their libraries depend on the chart and the chart cannot
// include them. Instead each subsystem registers an opener for each of its
// windows at start-up, from a file of its own:
//
//   // charges/register.cpp
//   void charges::RegisterWindows() {
//     chart::SetOpener(QStringLiteral("frmCharge"), [](frmFinal& chart) {
//       frmCharge& w = forms::Form<frmCharge>::instance();
//       ...   // what the chart hands the window: its header, department list, caption
//       forms::ShowMdiChild(&w);
//     });
//   }
//
// The program's start (app/main.cpp) calls each subsystem's Register function
// before the main window loads; a test calls the ones it needs. The chart's
// code opens the window by its class name:
//
//   if (!chart::Open(*this, QStringLiteral("frmCharge"))) return;   // not built yet: nothing opens
//
// An opener runs on the window thread; a modal one returns when its window
// has closed, so the chart's follow-up (a reload, a refresh) comes after it.
//
// What the chart sets on a window besides the chart itself (its department
// list, caption, department code, header texts, the pharmacy menu's revenue,
// F8's admission date and time, modal or not) comes in one value, a
// HandOver, to the openers that take one:
//
//   chart::SetOpener(QStringLiteral("frmCharge"), [](frmFinal& chart, const chart::HandOver& h) {
//     frmCharge& w = forms::Form<frmCharge>::instance();   // loads it
//     chart::ApplyHandOver(w, h);                            // caption, lblDeptCode, lvwDepartments, header
//     forms::ShowMdiChild(&w);                               // h.modal is false: modeless
//   });
//
// What each action button hands over (the others get a default HandOver: modal, nothing set):
//
//   window                 modal  handed over
//   frmHtWt                yes    -
//   frmPharmacyRequest     yes    revenue "PH" (button 1) or "CS" (button 2): call SetRevenue(revenue)
//   frmPHEntry             yes    -
//   frmCSREntry            yes    -
//   frmPostDiet            yes    -
//   frmNotificationforHemodialysis  yes  - (entry 8: no button carries it)
//   frmDischargeMenu       yes    button 4: nothing; F8: admissionDate "MM/DD/YYYY" and admissionTime
//                                 "hh:mm:ss AM/PM" of the chart's stay (txtAdmDate, txtADMTime)
//   frmHBPS                yes    -
//   frmAdministeredMeds    yes    -
//   frmCharge              no     caption "POST CHARGES", deptCode, departments, header
//   frmCashAssessment      no     caption "Cash Assessment Entry", deptCode, departments, header
//   frmAssessmentClinical  no     deptCode, departments, header (the caption stays the window's)
//
// What the chart's order entry hands over (orderentry.cpp):
//
//   frmRequest             yes    caption, department: set the caption, then txtDept, then Department
//   frmRemarks             yes    department "LB": ExamID examId, then DeptID; "XR", "US": lblSpecimen(1)
//                                 and cmdSpecimen disabled, then DeptID (requests/chartdialogs.cpp)

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstddef>
#include <functional>
#include <optional>

class frmFinal;
class QWidget;

namespace chart {

// One row of a department list: the item's text and its first sub-item.
struct Department {
  QString RevenueID;
  QString ItemName;
  bool operator==(const Department&) const = default;
};

// What the chart hands a window it opens. Empty texts are not set.
struct HandOver {
  // Shown modal (the opener returns once the window has closed, so the
  // chart's follow-up sees what it did) or modeless.
  bool modal = true;
  // The window's caption.
  QString caption;
  // The caption of the window's lblDeptCode (the station code).
  QString deptCode;
  // The rows of the window's lvwDepartments, in this order. The list holds
  // exactly these afterwards: it is emptied first, so opening the window again
  // while it is open never doubles it. Unset: the list is not touched.
  std::optional<QVector<Department>> departments;
  // The chart's header texts by box name (txtPatient, txtDoctor1, txtDoctor2,
  // txtDoctor3, txtId, txtPno, txtDateAdmitted, txtDateDischarged, txtDob,
  // txtRoom, txtAge, txtSex, txtBloodType, txtStatus, txtAdiet, txtDiagnosis),
  // for the window's boxes of the same names.
  QList<QPair<QString, QString>> header;
  // The pharmacy and supplies menu's department: "PH" or "CS".
  QString revenue;
  // The discharge and room-transfer window from F8: the stay's admission date
  // ("MM/DD/YYYY") and time ("hh:mm:ss AM/PM").
  QString admissionDate;
  QString admissionTime;
  // The typed request window: the department code its txtDept and Department take.
  // The remarks dialog: its DeptID.
  QString department;
  // The remarks dialog of a laboratory exam: its ExamID.
  QString examId;
};

using WindowOpener = std::function<void(frmFinal& chart)>;
using HandOverOpener = std::function<void(frmFinal& chart, const HandOver& handOver)>;

// Registers (or, with an empty opener, forgets) the opener of `window`, a
// window class name such as "frmCharge". A second registration replaces the
// first. An opener without a HandOver never sees one.
void SetOpener(const QString& window, WindowOpener opener);
void SetOpener(const QString& window, HandOverOpener opener);
void SetOpener(const QString& window, std::nullptr_t);
bool HasOpener(const QString& window);
// Runs the opener of `window` on `chart` with a default HandOver (modal,
// nothing set). False, and nothing happens, while no opener is registered.
// Errors of the opener reach the caller.
bool Open(frmFinal& chart, const QString& window);
// The same with what the chart hands over.
bool Open(frmFinal& chart, const QString& window, const HandOver& handOver);

// For openers: sets on `window` what the hand-over carries for it, found by
// name among its children: the caption, lblDeptCode (a QLabel), lvwDepartments
// (a QTreeWidget: emptied, then one item per row with the RevenueID in column
// 0 and the ItemName in column 1) and the header boxes (QLineEdits). What the
// window lacks is left out; showing the window is the opener's.
void ApplyHandOver(QWidget& window, const HandOver& handOver);
// The windows that have an opener, by name (tests, diagnostics).
QStringList OpenerNames();
// Forgets every opener (tests).
void ClearOpeners();

}  // namespace chart

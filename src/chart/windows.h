#pragma once
// The windows of other subsystems that the chart opens: the work windows of
// the action buttons (charges, pharmacy and supplies, assessments, diet,
// discharge, height and weight), the department pick lists, the remarks and
// requesting-doctor dialogs, the result viewers. Those windows read and fill
// the chart, so their libraries depend on the chart and the chart cannot
// include them. Each is opened through the program's one opener registry
// (platform/forms/openers.h), under a key declared below; the library that
// builds the window sets the key at start-up, from a file of its own:
//
//   // charges/register.cpp
//   void charges::RegisterWindows() {
//     forms::Set(chart::windows::frmCharge, [](frmFinal& chart, const chart::HandOver& h) {
//       frmCharge& w = forms::Form<frmCharge>::instance();   // loads it
//       chart::ApplyHandOver(w, h);                            // caption, lblDeptCode, lvwDepartments, header
//       forms::ShowMdiChild(&w);                               // h.modal is false: modeless
//     });
//   }
//
// The program's start (app/main.cpp) calls each subsystem's Register function
// before the main window loads; a test calls the ones it needs, or sets a
// key itself. The chart's code opens the window by its key:
//
//   if (!forms::Open(chart::windows::frmCharge, *this, handOver)) return;   // not set: nothing opens
//
// An opener runs on the window thread; a modal one returns when its window
// has closed, so the chart's follow-up (a reload, a refresh) comes after it.
//
// What the chart sets on a window besides the chart itself (its department
// list, caption, department code, header texts, the pharmacy menu's revenue,
// F8's admission date and time, modal or not) comes in one value, a
// HandOver; an opener that needs none leaves it unread.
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

#include "platform/forms/openers.h"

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

// The signature of every window the chart opens: the chart and what it hands over.
using ChartWindow = forms::OpenerKey<void(frmFinal& chart, const HandOver& handOver)>;

// The keys, one a window, named after the window's class.
namespace windows {
inline constexpr ChartWindow frmHtWt{"frmHtWt"};
inline constexpr ChartWindow frmPharmacyRequest{"frmPharmacyRequest"};
inline constexpr ChartWindow frmPHEntry{"frmPHEntry"};
inline constexpr ChartWindow frmCSREntry{"frmCSREntry"};
inline constexpr ChartWindow frmPostDiet{"frmPostDiet"};
inline constexpr ChartWindow frmNotificationforHemodialysis{"frmNotificationforHemodialysis"};
inline constexpr ChartWindow frmDischargeMenu{"frmDischargeMenu"};
inline constexpr ChartWindow frmHBPS{"frmHBPS"};
inline constexpr ChartWindow frmAdministeredMeds{"frmAdministeredMeds"};
inline constexpr ChartWindow frmCharge{"frmCharge"};
inline constexpr ChartWindow frmCashAssessment{"frmCashAssessment"};
inline constexpr ChartWindow frmAssessmentClinical{"frmAssessmentClinical"};
inline constexpr ChartWindow frmRequest{"frmRequest"};
inline constexpr ChartWindow frmRemarks{"frmRemarks"};
inline constexpr ChartWindow frmRequestingDoctor{"frmRequestingDoctor"};
}  // namespace windows

// For openers: sets on `window` what the hand-over carries for it, found by
// name among its children: the caption, lblDeptCode (a QLabel), lvwDepartments
// (a QTreeWidget: emptied, then one item per row with the RevenueID in column
// 0 and the ItemName in column 1) and the header boxes (QLineEdits). What the
// window lacks is left out; showing the window is the opener's.
void ApplyHandOver(QWidget& window, const HandOver& handOver);
}  // namespace chart

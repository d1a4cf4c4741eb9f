#pragma once
// The suite's laboratory result viewer component: the caller sets the
// patient's values and the result to show, then Show_Results shows the
// released result lines in a modal window (frmLabResultViewer), from which
// they print through Reports/LabResult.rpt:
//
//   LabResultViewer->CSnumber = slip;  LabResultViewer->REQUESTNUM = request;  ...
//   LabResultViewer->Show_Results();
//
// Printing needs the user right "16" (print results) of UserID. The program
// tells the component how to test a right and how to print a report (the
// keys of labresultviewer below, set at start-up), because a component does
// not reach into the program's core.

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <functional>

#include "components/connected.h"
#include "platform/forms/openers.h"

class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
}

// What the program lends the viewer, through the opener registry
// (platform/forms/openers.h).
namespace labresultviewer {
// True when the employee has the right (the logged-in employee when empty).
// Not set: no one may print.
inline constexpr forms::OpenerKey<bool(const QString& right, const QString& employee)> HasUserRight{
    "LabResultViewer.HasUserRight"};
// Prints a template of the program's Reports folder (by file name) with its
// values in order, at once, and tells the nurse where it went. Not set: the
// print is refused with an error.
inline constexpr forms::OpenerKey<void(const QString& reportFile, const QVariantList& values)> PrintReport{
    "LabResultViewer.PrintReport"};
}  // namespace labresultviewer

class LabResultViewerComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }

  // The right code that printing needs.
  static inline const QString PrintRight = QStringLiteral("16");

  // What to show: the request REQUESTNUM of the admission, or when it is
  // empty every request on the charge slip CSnumber.
  QString CSnumber;
  QString REQUESTNUM;
  // True: the result prints as soon as it is shown (when UserID may print).
  bool AutoPrint = false;
  // 0: the result lines as a list (the only mode there is).
  int ViewMode = 0;
  // The connection to read from; the component's own when not set.
  ado::ConnectionPtr sqlconnection;
  // The patient lines.
  QString HospitalNumber;
  QString IDNumber;
  QString RoomNumber;
  QString PatientName;
  QString Age;
  QString Sex;
  QString Status;
  // Who views (and prints) the result, and from which station.
  QString UserID;
  QString StationID;

  // Shows the result modally. Without the right to print, an automatic print
  // is refused with a message and the window shows the result with Print
  // disabled. A failing look-up is an ado::Error; a failing print is reported
  // and the window still shows.
  virtual void Show_Results();

  // The values LabResult.rpt takes, in its order.
  QVariantList ReportValues() const;
  // Whether UserID may print results.
  bool MayPrint() const;
};

// The window of the viewer: the patient lines and the result lines.
class frmLabResultViewer : public QDialog {
  Q_OBJECT

 public:
  // Shows the lines of `lines` (as Lab_ResultLines gives them) for the viewer's patient.
  frmLabResultViewer(const LabResultViewerComponent& viewer, const ado::ResultSet& lines, bool mayPrint,
                     QWidget* parent = nullptr);

  QLabel* lblTitle;
  QLabel* lblPatientName;
  QLabel* lblHospitalNumber;
  QLabel* lblIDNumber;
  QLabel* lblAgeSex;
  QLabel* lblRoom;
  QLabel* lblStation;
  QLabel* lblStatus;
  QLabel* lblShown;  // which request or charge slip is shown
  controls::FlexGrid* grdResults;
  QPushButton* cmdPrint;
  QPushButton* cmdClose;

  // How many result lines (tests, not headings) are shown.
  int LineCount() const { return lineCount_; }

 private:
  void cmdPrint_Click();
  const LabResultViewerComponent& viewer_;
  int lineCount_ = 0;
};

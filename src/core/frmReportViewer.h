#pragma once
// The report viewers. frmReportViewer is a modeless child of the main window
// (a top-level window when there is none), opened maximised at 125 per cent
// (less where the page's width would not be in sight at that) with its print
// button enabled by AllowReportPrint; every ShowReport makes a
// new one, so reports stand side by side. frmReportMedicationsheet (its own
// header) is the modal variant. Esc closes either.

#include <QWidget>

#include "platform/report/report.h"

namespace report {
class ReportView;
}

namespace core {

// What both viewers share: the viewer control that fills the window, the two
// properties ShowReport sets before the window loads, Load and Unload.
class ReportWindow : public QWidget {
  Q_OBJECT

 public:
  ~ReportWindow() override;

  // Set before the window loads.
  bool ShowGroupTree = false;
  bool DirectPrint = false;

  report::ReportView* CRViewer1;

  // Takes CurrentReport as the viewer's report, shows the group tree when
  // asked, sets the print button and the zoom and lays the report out
  // (report::Error reaches the caller). Runs once; showing the window runs it
  // when nobody did.
  void Load();
  bool isLoaded() const { return loaded_; }
  report::ReportPtr report() const { return report_; }
  int zoom() const { return zoom_; }

 protected:
  ReportWindow(const QString& objectName, int zoom, bool printAlways);
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc closes the viewer.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void printed(bool toPrinter, const QString& where);
  void printFailed(const QString& message);

  int zoom_;
  bool printAlways_;
  bool loaded_ = false;
  report::ReportPtr report_;
};

}  // namespace core

class frmReportViewer : public core::ReportWindow {
  Q_OBJECT

 public:
  frmReportViewer();
};

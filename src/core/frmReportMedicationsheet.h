#pragma once
// The modal report viewer of the pharmacy and supply windows: a top-level
// window with a fixed border, opened maximised at 100 per cent, whose print
// button is always enabled.

#include "core/frmReportViewer.h"

class frmReportMedicationsheet : public core::ReportWindow {
  Q_OBJECT

 public:
  frmReportMedicationsheet();
};

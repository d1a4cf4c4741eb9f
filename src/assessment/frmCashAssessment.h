#pragma once
// The cash assessment window: the assessment of a patient whose recovery-room
// charges are on cash basis, paid at the cashier under one assessment number.
// An MDI child of the main window, sizable; the chart's "CASH Assessment"
// opens it (assessment::OpenCashAssessment). Its frame is AssessmentFrame;
// here are its caption, its 15-column grid with the cash prompts, its status
// list (STATION..sp_RR_AssessmentStatus), the CDF of its admission and the
// entry of its lines (assessment::CashEntry).

#include <memory>

#include "assessment/assessmentframe.h"

namespace assessment {
class CashEntry;
}

class frmCashAssessment : public assessment::AssessmentFrame {
  Q_OBJECT
 public:
  frmCashAssessment();
  ~frmCashAssessment() override;
  // The end of the load, once the admission is known: cmdCDF only for a CDF with a balance.
  void LoadCDF();

 private:
  std::unique_ptr<assessment::CashEntry> cashEntry_;
};

#pragma once
// The cash assessment window: the assessment of a patient whose recovery-room
// charges are on cash basis, paid at the cashier under one assessment number.
// An MDI child of the main window, sizable; the chart's "CASH Assessment"
// opens it (assessment::OpenCashAssessment). Its frame is AssessmentFrame;
// here are its caption, its 15-column grid with the cash prompts, its status
// list (STATION..sp_RR_AssessmentStatus) and the CDF of its admission.

#include "assessment/assessmentframe.h"

class frmCashAssessment : public assessment::AssessmentFrame {
  Q_OBJECT
 public:
  frmCashAssessment();
  // The end of the load, once the admission is known: cmdCDF only for a CDF with a balance.
  void LoadCDF();
};

#pragma once
// The clinical department assessment window: laboratory, radiology, heart
// station and the other departments offered to the patient, paid at the
// cashier. A window of its own, maximized, with a fixed border; the chart's
// "Clinical Assessment" opens it (assessment::OpenClinicalAssessment). Its
// frame is AssessmentFrame; here are its 17-column grid (15: the line's
// specimen code, 16: its remarks), its prompts and its status list
// (STATION..sp_Nurse_Clinical_AssessmentStatus for the station "RR").
// Each load empties the requesting doctor; the CDF button stays disabled.

#include "assessment/assessmentframe.h"

class frmAssessmentClinical : public assessment::AssessmentFrame {
  Q_OBJECT
 public:
  frmAssessmentClinical();
  void Form_Load() override;
};

namespace assessment {
// The clinical grid's own columns.
namespace clinical_col {
enum : int { Specimen = 15, Remarks = 16 };
}
}  // namespace assessment

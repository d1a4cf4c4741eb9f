#pragma once
// The clinical department assessment window: laboratory, radiology, heart
// station and the other departments offered to the patient, paid at the
// cashier. A window of its own, maximized, with a fixed border; the chart's
// "Clinical Assessment" opens it (assessment::OpenClinicalAssessment). Its
// frame is AssessmentFrame; here are its 17-column grid (15: the line's
// specimen code, 16: its remarks), its prompts and its status list
// (STATION..sp_Nurse_Clinical_AssessmentStatus for the station "RR").
// Each load empties the requesting doctor; the CDF button stays disabled.

#include <memory>

#include "assessment/assessmentframe.h"

namespace assessment {
class ClinicalEntry;
}

class frmAssessmentClinical : public assessment::AssessmentFrame {
  Q_OBJECT
 public:
  frmAssessmentClinical();
  ~frmAssessmentClinical() override;
  void Form_Load() override;

  // What Enter does in each column of the grid (assessment/clinicalentry.h).
  assessment::ClinicalEntry& Steps() const { return *steps_; }

 private:
  std::unique_ptr<assessment::ClinicalEntry> steps_;
};

namespace assessment {
// The clinical grid's own columns: the line's Stat/Holiday answer ("Y",
// "N", "" when not asked), its specimen code and its remarks.
namespace clinical_col {
enum : int { Stat = 10, Specimen = 15, Remarks = 16 };
}
}  // namespace assessment

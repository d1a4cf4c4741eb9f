/*
 * Builds the clinical assessment window by filling an AssessmentFrame::Config and handing it to
 * the frame it derives from. The constructor then registers the grid's Enter steps (ClinicalEntry)
 * and the save, and runs the first load through forms::Trapped. Form_Load empties the requesting
 * doctor's globals before the frame's own load.
 */
#include "assessment/frmAssessmentClinical.h"

#include "assessment/assessmentsave.h"
#include "assessment/clinicalentry.h"
#include "chargeentry/chargeentrygrid.h"
#include "core/modGlobals.h"
#include "platform/forms/trap.h"

namespace assessment::clinical_window {
namespace {

AssessmentFrame::Config Clinical() {
  namespace col = charges::col;
  AssessmentFrame::Config c;
  c.objectName = QStringLiteral("frmAssessmentClinical");
  c.caption = QStringLiteral("Assessment Entry For Clinical Department");
  c.listCaption = QStringLiteral("List of Charges Entered");
  // Seventeen columns, so that the clinical columns up to the remarks (index 16) exist in the
  // grid.
  c.columns = 17;
  c.prompts = {
      {col::Dept, QStringLiteral("Type the Department Code.(See Department Codes for the list)")},
      {col::Code, QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.")},
      {col::Quantity, QStringLiteral("Type quantity to charge.")},
      {col::Amount, QStringLiteral("Type the total amount to charge.")}};
  c.statusProcedure = QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus");
  // The station code passed to the status procedure.
  c.statusArguments = {QStringLiteral("RR")};
  c.listWidths = {1, 1000, 2500, 1000, 1000, 3000, 1000, 1000, 2500, 1000, 1000, 1000, 4000};
  c.deleteEmpty = QStringLiteral("Row can not be deleted because there are no entries yet.");
  c.deleteQuestion = QStringLiteral("Are you sure to delete this item?");
  c.deleteTitle = QStringLiteral("Confirmation");
  // Lines not yet saved are not thrown away on one click.
  c.exitQuestion = QStringLiteral("Are you sure to leave Clinical Assessment?");
  c.exitAsksWithLinesOnly = true;
  c.clinical = true;
  return c;
}

}  // namespace
}  // namespace assessment::clinical_window

frmAssessmentClinical::frmAssessmentClinical()
    : AssessmentFrame(assessment::clinical_window::Clinical()),
      steps_(std::make_unique<assessment::ClinicalEntry>(*this)) {
  // The load runs last, so the grid already has its steps and the save when the frame's load fills
  // it.
  steps_->Install();
  assessment::InstallSave(*this);
  forms::Trapped([this] { Form_Load(); });
}

frmAssessmentClinical::~frmAssessmentClinical() = default;

void frmAssessmentClinical::Form_Load() {
  // These are cleared first, so a requesting doctor from an earlier window is not carried into
  // this one.
  modGlobals::RequestingDoctorCode.clear();
  modGlobals::RequestingDoctorName.clear();
  AssessmentFrame::Form_Load();
}

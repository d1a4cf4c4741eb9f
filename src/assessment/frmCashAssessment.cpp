/*
 * Builds the cash assessment window from an AssessmentFrame::Config. The constructor creates the
 * cash line entry on the frame's grid, registers its steps and the save, then runs the first load
 * through forms::Trapped.
 */
#include "assessment/frmCashAssessment.h"

#include <QPushButton>

#include "assessment/assessmentsave.h"
#include "assessment/cashentry.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/modCDF.h"
#include "platform/forms/trap.h"

namespace assessment::cash_window {
namespace {

AssessmentFrame::Config Cash() {
  AssessmentFrame::Config c;
  c.objectName = QStringLiteral("frmCashAssessment");
  c.caption = QStringLiteral("Assessment Entry");
  c.listCaption = QStringLiteral("List of Cash Assessment Entered");
  c.columns = 15;
  c.prompts = charges::ChargePrompts();
  // Starts from the shared charge prompts and sets the amount column's prompt to the cash wording.
  c.prompts.insert(charges::col::Amount, QStringLiteral("Enter total amount to charge."));
  c.statusProcedure = QStringLiteral("STATION..sp_RR_AssessmentStatus");
  c.listWidths = {1, 1000, 2500, 1000, 1000, 3000, 1000, 1000, 2500, 1000, 1000, 1000};
  c.deleteEmpty = QStringLiteral("Row cannot be deleted because there are no entries yet.");
  c.deleteQuestion = QStringLiteral("Are you sure to delete the request?");
  c.deleteTitle = QStringLiteral("MESSAGE");
  c.exitQuestion = QStringLiteral("Are you sure to leave Cash Assessment?");
  return c;
}

}  // namespace
}  // namespace assessment::cash_window

frmCashAssessment::frmCashAssessment()
    : AssessmentFrame(assessment::cash_window::Cash()),
      cashEntry_(std::make_unique<assessment::CashEntry>(Entry(), *this)) {
  cashEntry_->Install();
  assessment::InstallSave(*this);
  forms::Trapped([this] { Form_Load(); });
}

frmCashAssessment::~frmCashAssessment() = default;

// The button's enabled state is whatever Get_CDF answers for the patient's ID and hospital
// numbers.
void frmCashAssessment::LoadCDF() { cmdCDF->setEnabled(modCDF::Get_CDF(Patient.IDNum, Patient.HospNum)); }

// The save side of the returns window: Post (validation, the posting, the
// credit memo slip) and the hidden Save.

#include <QLabel>
#include <QPushButton>

#include "components/drugdata.h"
#include "components/usersession.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "pharmacy/frmReturn.h"
#include "pharmacy/returnposting.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/toolkit.h"

namespace frmreturn_post {
namespace {

const QString kConfirmation = QStringLiteral("Confirmation");

// The validation of Post: a user who may open the returns (the right to
// request); a refusal, a cancel or a user without the right asks whether to go on.
bool validateUser() {
  return core::ValidatedUser({.dialog = core::Validation::Cancellation,
                              .right = core::UserRightCode::RequestExams,
                              .clearRefused = true,
                              .question = QStringLiteral("Selected transaction(s) will not be saved. \r\nAre you "
                                                         "sure you want to return this medicine(s)?"),
                              .questionIcon = forms::vbQuestion,
                              .questionTitle = kConfirmation})
      .has_value();
}

bool approveBySupervisor() {
  if (!modGlobals::IsAllowSupervisorCodeForCancellationOfCharges) {
    modGlobals::SupervisorUserID.clear();
    return true;
  }
  return core::ValidatedUser({.dialog = core::Validation::Supervisor,
                              .question = QStringLiteral("Selected transaction(s) will not be saved. \r\nAre you "
                                                         "sure you want to save/continue this transaction(s)?"),
                              .questionIcon = forms::vbQuestion,
                              .questionTitle = kConfirmation})
      .has_value();
}

// Who dispensed the memo's items, as the memo's reprint names him: the first
// of its posted lines as the server reads them back; `posting` (the user who
// posted) when it reads none.
QString dispenserOf(const QString& admission, const QString& memo, const QString& posting) {
  ado::Recordset print;
  print.CursorLocation = ado::adUseClient;
  print.Open(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint ") + ado::Quote(admission.trimmed()) +
                 QStringLiteral(",") + ado::Quote(memo.trimmed()),
             modGlobals::ConnPtr());
  const QString dispenser = print.Eof() ? posting : print.Fields(QStringLiteral("DispenserName")).Value().toString();
  print.Close();
  return dispenser.trimmed();
}

}  // namespace
}  // namespace frmreturn_post

void frmReturn::cmdPrintSave_Click() {
  using namespace frmreturn_post;
  if (core::CheckAccountClosed()) return;
  if (!validateUser()) return;
  // The supervisor's dialog overwrites the remarks; the reason typed is what is recorded.
  const QString reason = modGlobals::ValidationRemarks;
  if (!approveBySupervisor()) return;
  modGlobals::ValidationRemarks = reason;
  cmdPrintSave->setEnabled(false);
  PostingStarted = true;

  // A row with its item but without a quantity to return is asked about.
  for (int r = 1; r < flexMSEntry->Rows(); ++r) {
    bool described = true;
    for (int c : {returns::col::ChargeSlip, returns::col::Code, returns::col::Description, returns::col::QtyIssued})
      described = described && !flexMSEntry->TextMatrix(r, c).trimmed().isEmpty();
    if (!described || IsRowReady(r)) continue;
    if (forms::MsgBox(QStringLiteral("Row %1 can't be saved. Please enter the quantity to be returned. Do you want to "
                                     "enter the quantity now?")
                          .arg(r),
                      forms::vbYesNo | forms::vbCritical, kConfirmation) == forms::vbYes) {
      flexMSEntry->setFocus();
      return;
    }
  }

  BuildPostingList();
  bool posted = false;
  try {
    posted = PostReturnedItems();
  } catch (...) {
    // Nothing was posted: the entry stays for another try.
    cmdPrintSave->setEnabled(HasEntries());
    throw;
  }
  if (!posted) return;
  if (!modGlobals::SettingOn(&core::clsSettings::NoDirectReturnSupplies)) {
    modGlobals::OpenReport(
        modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\CMSlip.rpt"),
        {lblPatInfo(2)->text().trimmed(), PatientID.trimmed(), lblPatInfo(4)->text().trimmed(),
         lblPatInfo(0)->text().trimmed(), dispenserOf(PatientID, lblPatInfo(5)->text(), modGlobals::ValidatedUserName),
         modGlobals::ValidatedUserName.trimmed(), modGlobals::ValidatedUserID.trimmed(),
         lblPatInfo(5)->text().trimmed(), modGlobals::HospitalName, modGlobals::HospitalAddress,
         modGlobals::ValidationRemarks.trimmed()});
    modGlobals::ShowReport(false, QStringLiteral("Reprint Credit Memo Slip"), false, true);
  }
  Form_Load();
}

namespace frmreturn_post {
namespace {
// The lines to post: the posting list's rows, or (the hidden Save) the
// entry's ready rows. Each names the entry row it stands on.
QVector<returns::PostingLine> linesOf(const frmReturn& w, bool fromEntry) {
  const controls::FlexGrid& grid = fromEntry ? *w.flexMSEntry : *w.mshflexReturnDrugs;
  QVector<returns::PostingLine> lines;
  for (int r = 1; r < grid.Rows(); ++r) {
    if (fromEntry ? !w.IsRowReady(r) : grid.TextMatrix(r, returns::col::ChargeSlip).trimmed().isEmpty()) continue;
    returns::PostingLine line;
    line.ChargeSlip = grid.TextMatrix(r, returns::col::ChargeSlip);
    line.Code = grid.TextMatrix(r, returns::col::Code);
    line.QtyIssued = grid.TextMatrix(r, returns::col::QtyIssued);
    line.QtyReturned = grid.TextMatrix(r, returns::col::QtyReturned);
    line.Amount = grid.TextMatrix(r, returns::col::Amount);
    line.Description = grid.TextMatrix(r, returns::col::Description);
    line.Line = fromEntry ? r : w.FindItemRow(line.Code, line.ChargeSlip);
    lines.push_back(line);
  }
  return lines;
}
}  // namespace
}  // namespace frmreturn_post

void frmReturn::refuseOverReturns(const QStringList& refused) {
  reloadRemaining();
  forms::MsgBox(refused.join(QStringLiteral("\r\n")), forms::vbExclamation, QStringLiteral("Notification"));
}

bool frmReturn::PostReturnedItems() {
  if (ReturnsPosted) return true;
  cmdPrintSave->setEnabled(false);
  returns::Posting posting;
  posting.csr = isCSRMode_;
  posting.noDirectReturn = modGlobals::SettingOn(&core::clsSettings::NoDirectReturnSupplies);
  posting.hospitalNumber = lblPatInfo(0)->text();
  posting.admission = lblPatInfo(9)->text();
  posting.doctor = lblPatInfo(3)->text();
  posting.room = lblPatInfo(4)->text();
  posting.user = modGlobals::ValidatedUserID;
  posting.supervisor = modGlobals::SupervisorUserID;
  posting.reason = modGlobals::ValidationRemarks;
  posting.station = modGlobals::StationCode;
  // The posting list: the ready rows BuildPostingList copied.
  const auto lines = frmreturn_post::linesOf(*this, false);
  if (lines.isEmpty()) return true;
  posting.eraseBefore = PostingStarted;
  posting.eraseUser = modGlobals::ValidatedUserID;
  posting.eraseMemo = lblPatInfo(5)->text();
  const returns::PostOutcome outcome = returns::PostReturns(posting, lines);
  if (!outcome.refused.isEmpty()) {
    refuseOverReturns(outcome.refused);
    return false;
  }
  ReturnsPosted = true;
  // The number the rows went under, for the slip; the entry stays until Load.
  lblPatInfo(5)->setText(QStringLiteral(" ") + outcome.memo);
  return true;
}

void frmReturn::cmdSave_Click() {
  if (core::CheckAccountClosed()) return;
  if (ReturnsPosted) {
    ReturnsPosted = true;
    return;
  }
  cmdPrintSave->setEnabled(false);
  const QString employee = modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString();
  returns::Posting posting;
  posting.hiddenSave = true;
  posting.hospitalNumber = lblPatInfo(0)->text();
  posting.admission = lblPatInfo(9)->text();
  posting.doctor = lblPatInfo(3)->text();
  posting.room = lblPatInfo(4)->text();
  posting.user = employee;
  posting.station = modGlobals::StationCode;
  posting.eraseBefore = PostingStarted;
  posting.eraseUser = employee;
  posting.eraseMemo = lblPatInfo(5)->text();
  const auto lines = frmreturn_post::linesOf(*this, true);
  if (lines.isEmpty()) return;
  const returns::PostOutcome outcome = returns::PostReturns(posting, lines);
  if (!outcome.refused.isEmpty()) {
    refuseOverReturns(outcome.refused);
    return;
  }
  ReturnsPosted = true;
  lblPatInfo(5)->setText(QStringLiteral(" ") + outcome.memo);
}

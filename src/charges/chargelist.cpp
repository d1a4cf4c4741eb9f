/*
 * Handles the posted-charges list of the Post Charges window. LoadChargeList fills the list's
 * FlexGrid from a stored procedure and enables it only when rows came back. ReprintChargeSlip and
 * RevokeCharge act on the list's current row, which both first copy into a PostedLine.
 * RevokeCharge runs a chain of refusals and dialogs. Those dialogs hand their results back through
 * modGlobals: ValidatedUserID, ValidationRemarks and SupervisorUserID. It then writes the reversal
 * in one transaction and reloads the list. The list must be reloaded before a later revocation can
 * see the reversal.
 */
#include "charges/chargelist.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "charges/chargeslipprint.h"
#include "charges/frmCharge.h"
#include "components/drugdata.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validation.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/vb.h"

namespace charges {

namespace chargelist {
namespace {

using forms::MsgBox;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// Server time is formatted as month/day/year with a 12-hour clock and AM/PM before it goes to the
// procedures.
const QString kDateTime = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// The list's current line as it stood when the nurse chose it: the dialogs of
// a revocation may reload the list under it.
struct PostedLine {
  // Fields hold the list's cell text unchanged; numbers are converted only where a reversal needs
  // them.
  QString dept, code, description, quantity, amount, slip, date, location, package;
};

PostedLine CurrentLine(const controls::FlexGrid& list) {
  const int r = list.Row();
  // A column beyond the list's column count reads as empty, so Location and Package are blank when
  // the recordset brought fewer columns.
  auto cell = [&](int c) { return c < list.Cols() ? list.TextMatrix(r, c) : QString(); };
  return {cell(listcol::Dept),     cell(listcol::Code),     cell(listcol::Description),
          cell(listcol::Quantity), cell(listcol::Amount),   cell(listcol::Slip),
          cell(listcol::Date),     cell(listcol::Location), cell(listcol::Package)};
}

bool HasLine(const controls::FlexGrid& list) {
  // A disabled list (no charges loaded), a heading row, a row out of range or a line with a blank
  // code all count as no line.
  return list.isEnabled() && list.Row() >= list.FixedRows() && list.Row() < list.Rows() &&
         !list.TextMatrix(list.Row(), listcol::Code).trimmed().isEmpty();
}

// The user validation in cancellation mode until a user is given or the nurse gives up.
bool ValidateRevoker(const QString& description) {
  // Each pass shows the validation in cancellation mode (setPostOrCancel(1)). A blank
  // ValidatedUserID means the nurse gave up. Yes to the question validates again, and No ends with
  // false.
  for (;;) {
    auto& validation = forms::Form<frmTransaction_UserValidation>::instance();
    validation.setPostOrCancel(1);
    forms::ShowModal(validation);
    if (!modGlobals::ValidatedUserID.trimmed().isEmpty()) return true;
    if (MsgBox(QStringLiteral("Selected charge was not revoked! \r\nAre you sure you want to revoke ") + description +
                   QStringLiteral("?"),
               forms::vbYesNo | forms::vbInformation, kConfirmation) != forms::vbYes)
      return false;
  }
}

// A supervisor's approval, in addition to the user's right, where the hospital asks for one.
bool SupervisorApproves() {
  for (;;) {
    // With the setting off, any earlier supervisor is cleared so none is recorded with this
    // revocation.
    if (!modGlobals::IsAllowSupervisorCodeForCancellationOfCharges) {
      modGlobals::SupervisorUserID.clear();
      return true;
    }
    forms::ShowModal(forms::Form<frmSupervisorAccessCode>::instance());
    // As with the user validation, a blank SupervisorUserID is a refusal, and Yes shows the dialog
    // again.
    if (!modGlobals::SupervisorUserID.trimmed().isEmpty()) return true;
    if (MsgBox(
            QStringLiteral("Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this charge?"),
            forms::vbYesNo | forms::vbInformation, kConfirmation) != forms::vbYes)
      return false;
  }
}

// The room of the window's own admission, as the patient search component reads it.
QString AdmissionRoom(const frmCharge& w) {
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString admission = w.txtId->text().trimmed();
  // The shared patient search is re-validated only when it holds a different admission (trimmed,
  // case-insensitive), so it is not reloaded for every revocation.
  if (search.Admission.IDNumber.trimmed().compare(admission, Qt::CaseInsensitive) != 0)
    search.ValidateAdmission(admission);
  return search.Admission.Room.RoomID;
}

}  // namespace
}  // namespace chargelist

// Widths derive from a fifteenth of the list width. For 15000 twips: dept 1000, code 1153,
// description 7500, quantity 750, amount 2060 (or 0 when hidden), slip 2160. Column 0 is kept at 1
// twip.
void SetChargeListWidths(controls::FlexGrid& list, int width, bool showAmount) {
  list.setColWidth(0, 1);
  const int dept = width / 15;
  list.setColWidth(listcol::Dept, dept);
  list.setColWidth(listcol::Code, width / 13);
  list.setColWidth(listcol::Description, int(std::nearbyint(dept * 7.5)));
  list.setColWidth(listcol::Quantity, width / 20);
  list.setColWidth(listcol::Amount, showAmount ? dept * 2 + 60 : 0);
  list.setColWidth(listcol::Slip, dept * 2 + 160);
  // Wide enough for a date and time of two-digit month, day and hour.
  list.setColWidth(listcol::Date, 2500);
}

void LoadChargeList(frmCharge& w) {
  controls::FlexGrid& list = *w.mshflexList;
  // The list is hidden and redraw is off while it is rebuilt, so the nurse never sees it half
  // filled.
  list.hide();
  list.Clear();
  list.setRedraw(false);
  // Two rows are the heading and one empty line, which is also what an empty result leaves.
  list.setRows(2);
  list.setFormatString(kListFormat);
  list.setCols(8);
  SetChargeListWidths(list, forms::PixelsToTwips(list.width()), modGlobals::IsShowAmount);
  list.show();
  // The guard turns redraw back on when the function leaves, including when the procedure call
  // throws.
  struct Resume {
    controls::FlexGrid& list;
    ~Resume() { list.setRedraw(true); }
  } resume{list};
  ado::Connection& conn = modGlobals::Conn();
  // The client-side cursor is set on the shared connection and stays set for later users of it.
  conn.CursorLocation = ado::adUseClient;
  ado::Recordset rs;
  // The charges are selected by the window's patient number, its admission and the station code.
  rs.Open(ado::ProcCall(QStringLiteral("STATION..List_All_RRCharges"),
                        {w.txtPno->text(), w.txtId->text(), modGlobals::StationCode}),
          conn, ado::adOpenStatic, ado::adLockReadOnly);
  if (!rs.Eof()) {
    list.setDataSource(rs);
    // The user, location and package travel with the line but are not shown.
    for (int c = 8; c < list.Cols(); ++c) list.setColWidth(c, 0);
    w.txtMessage->hide();
    list.setEnabled(true);
  } else {
    // A disabled list makes HasLine refuse, so Reprint and Revoke do nothing on an empty list.
    list.setEnabled(false);
    w.txtMessage->show();
    list.setRows(2);
  }
  rs.Close();
}

void ChargeListClicked(frmCharge& w) {
  w.cmdOption(0)->setEnabled(modGlobals::IsPrintChargeSlip);
  w.cmdOption(1)->setEnabled(true);
  w.cmdOption(1)->setVisible(true);
}

void ReprintChargeSlip(frmCharge& w) {
  using namespace chargelist;
  // Refuses quietly when slips are not printed or no line is chosen; a blank slip number also ends
  // the reprint.
  if (!modGlobals::IsPrintChargeSlip || !HasLine(*w.mshflexList)) return;
  const PostedLine line = CurrentLine(*w.mshflexList);
  const QString slip = line.slip.trimmed();
  if (slip.isEmpty()) return;
  // The reprint procedure runs on the server before the print is sent.
  modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_ReprintChargeSlip"), {slip}));
  const UserSessionComponent* session = modGlobals::UserSession.get();
  // The slip date is parsed back from the list's Date text. Without a user session, the printing
  // employee's code and name are empty.
  PrintChargeSlip(w, ChargeSlipPrint{slip, forms::ToDateTime(line.date), session ? session->EmployeeCode : QString(),
                                     session ? session->EmployeeName : QString(), true});
}

bool RevokeCharge(frmCharge& w) {
  using namespace chargelist;
  if (!HasLine(*w.mshflexList)) return false;
  // The line is copied before any dialog, because the dialogs may reload the list and move its
  // current row.
  const PostedLine line = CurrentLine(*w.mshflexList);
  // Package lines are refused only when settings are loaded and NoPackageItemExclude is on.
  if (modGlobals::Settings && modGlobals::Settings->NoPackageItemExclude() && !line.package.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), forms::vbInformation, kNotification);
    return false;
  }
  w.cmdOption(0)->setEnabled(false);
  w.cmdOption(1)->setEnabled(true);
  // An admission number ending in "B" gives class "O" and any other gives "I"; for example
  // "12345B" gives "O".
  w.AdmissionClass = w.txtId->text().endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
  ado::Connection& conn = modGlobals::Conn();
  {
    ado::Recordset rs;
    rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_VerifyRR_Charges"),
                          {w.txtId->text(), line.code, line.slip, line.dept}),
            conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // Only a returned row with an Amount of 0 or below refuses; no row lets the revocation go on.
    const bool zero = !rs.Eof() && rs.value(QStringLiteral("Amount")).toDouble() <= 0;
    rs.Close();
    if (zero) {
      MsgBox(QStringLiteral("Can't cancel this charge. The Total Amount is already Zero!"), forms::vbCritical,
             kNotification);
      return false;
    }
  }
  if (MsgBox(QStringLiteral("Are you sure you want to revoke ") + line.description + QStringLiteral("?"),
             forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
    return false;
  if (!ValidateRevoker(line.description)) return false;
  // The user is copied here, before the supervisor dialog can change the globals.
  const QString user = modGlobals::ValidatedUserID;
  // The supervisor's dialog overwrites the remarks; the reason typed is what is recorded.
  const QString reason = modGlobals::ValidationRemarks;
  // The right is checked for the validated user, not for the logged-in one.
  if (!core::HasUserRight(core::UserRightCode::RevokeCharges, user)) {
    MsgBox(QStringLiteral("Sorry, you don't have access right to revoke charges!"), forms::vbInformation,
           kNotification);
    return false;
  }
  if (!SupervisorApproves()) return false;
  // The saved reason is put back over whatever the supervisor dialog left in the remarks.
  modGlobals::ValidationRemarks = reason;
  const QString supervisor = modGlobals::SupervisorUserID.trimmed();

  // The stamp is taken from the server's clock, refreshed just before use.
  modGlobals::GetServerDate();
  const QString when = modGlobals::ServerDateTime.toString(kDateTime);
  const QString arCode = core::GetARCode(line.dept, QStringLiteral("NIC"), QStringLiteral("2"));
  {
    // Writes in either branch become permanent only at Commit; an exception skips the Commit.
    ado::Transaction transaction(conn);
    // A blank location marks a service line, reversed on the bill in mode "C"; a line with a
    // location is a medicine or supply.
    if (line.location.trimmed().isEmpty()) {
      conn.Execute(ado::ProcCall(
          QStringLiteral("STATION..Nurse_UpdateCharging"),
          {w.txtPno->text(), w.txtId->text(), line.code, line.amount, line.quantity, when, line.dept, user,
           w.AdmissionClass, QStringLiteral("C"), AdmissionRoom(w), line.slip, arCode, supervisor, reason.trimmed()}));
    } else {
      // The inventory type of the line's location picks the kind: "C" gives "CS", and any other
      // type gives "PH".
      const QString kind =
          core::GetInventoryType(line.location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
      // Quantity and amount are negated, so a line of quantity "2" and amount "150.00" is reversed
      // as -2 and -150.
      const double quantity = -forms::Val(line.quantity);
      const double amount = -forms::Val(line.amount);
      // The stock card line takes its room from the window's room box, not from the patient
      // search.
      modGlobals::DrugData->Drug.AppendStockCard({w.txtPno->text(),
                                                  w.txtId->text(),
                                                  line.code,
                                                  when,
                                                  line.slip,
                                                  quantity,
                                                  0,
                                                  amount,
                                                  user,
                                                  QString(),
                                                  QString(),
                                                  line.location,
                                                  QString(),
                                                  w.txtRoom->text(),
                                                  1,
                                                  kind,
                                                  kind,
                                                  QVariant(),
                                                  QStringLiteral("D"),
                                                  QVariant(),
                                                  QVariant(),
                                                  w.AdmissionClass,
                                                  QVariant(),
                                                  QVariant(),
                                                  QVariant(),
                                                  0});
      // The bill adjustment carries the same negative quantity and amount as the stock card line,
      // inside the same transaction.
      conn.Execute(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                                 {w.txtId->text().trimmed(), kind, line.code.trimmed(), amount, supervisor, quantity,
                                  line.slip, reason.trimmed()}));
    }
    transaction.Commit();
  }
  w.mshflexList->update();
  // The list is reloaded so the reversal shows and HasLine sees fresh rows.
  LoadChargeList(w);
  return true;
}

}  // namespace charges

#include "chargeentry/chargelist.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cmath>
#include <optional>

#include "chargeentry/chargeslipprint.h"
#include "components/drugdata.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/clsSettings.h"
#include "core/lookups_account.h"
#include "core/lookups_charge.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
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
const QString kDateTime = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// The list's current line as it stood when the nurse chose it: the dialogs of
// a revocation may reload the list under it.
struct PostedLine {
  QString dept, code, description, quantity, amount, slip, date, location, package;
};

PostedLine CurrentLine(const controls::FlexGrid& list) {
  const int r = list.Row();
  auto cell = [&](int c) { return c < list.Cols() ? list.TextMatrix(r, c) : QString(); };
  return {cell(listcol::Dept),     cell(listcol::Code),     cell(listcol::Description),
          cell(listcol::Quantity), cell(listcol::Amount),   cell(listcol::Slip),
          cell(listcol::Date),     cell(listcol::Location), cell(listcol::Package)};
}

// The current row is a posted line, and the one she chose.
bool HasLine(const PostedChargesView& v) {
  const controls::FlexGrid& list = *v.list;
  return list.isEnabled() && v.chosen->Holds() && !list.TextMatrix(list.Row(), listcol::Code).trimmed().isEmpty();
}

QString WithLine(const QString& text, const QString& description) {
  return QString(text).replace(QStringLiteral("%1"), description);
}

// The user validation in cancellation mode until a user is given or the nurse
// gives up; a user without the right to revoke ends the revocation.
bool ValidateRevoker(const RevocationRules& rules, const QString& description) {
  return core::ValidatedUser({.dialog = core::Validation::Cancellation,
                              .right = core::UserRightCode::RevokeCharges,
                              .refusal = rules.noRight,
                              .refusalTitle = rules.refusalTitle,
                              .refusalEnds = true,
                              .question = WithLine(rules.validationGivenUp, description),
                              .questionTitle = rules.questionTitle})
      .has_value();
}

// A supervisor's approval, in addition to the user's right, where the hospital asks for one.
bool SupervisorApproves(const RevocationRules& rules, const QString& description) {
  if (!modGlobals::IsAllowSupervisorCodeForCancellationOfCharges) {
    modGlobals::SupervisorUserID.clear();
    return true;
  }
  return core::ValidatedUser({.dialog = core::Validation::Supervisor,
                              .question = WithLine(rules.supervisorGivenUp, description),
                              .questionTitle = rules.questionTitle})
      .has_value();
}

// The line's net amount as the server's verification gives it; no value when
// the server does not find the line.
std::optional<double> NetOfLine(ado::Connection& conn, const PostedChargesView& v, const PostedLine& line) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_VerifyRR_Charges"),
                        {v.admission->text(), line.code, line.slip, line.dept}),
          conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  std::optional<double> net;
  if (!rs.Eof()) net = rs.value(QStringLiteral("Amount")).toDouble();
  rs.Close();
  return net;
}

const QString kAlreadyReversed = QStringLiteral("This line was already reversed at another workstation.");

// The net of the line as the list shows it: its posting with the reversals
// listed under the same slip, item and department.
double ListedNet(const controls::FlexGrid& list, const PostedLine& line) {
  double net = 0;
  auto same = [&list](int r, int c, const QString& value) {
    return list.TextMatrix(r, c).trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0;
  };
  for (int r = list.FixedRows(); r < list.Rows(); ++r)
    if (same(r, listcol::Code, line.code) && same(r, listcol::Slip, line.slip) && same(r, listcol::Dept, line.dept))
      net += forms::Val(list.TextMatrix(r, listcol::Amount));
  return net;
}

// After a change made at another workstation: the list as the server now
// holds it, and Reprint and Revoke waiting for her next choice (the line she
// chose may have left the list).
void ShowAsItNowStands(const PostedChargesView& v) {
  v.chosen->Forget();
  LoadChargeList(v);
}

// Inside the reversal's transaction, after every question and dialog: the
// line must still hold what the reversal takes back, as the server now has
// it. Another workstation may have reversed it, or the patient returned part
// of a medicine, while the nurse was answering.
void RequireStillPosted(ado::Connection& conn, const PostedChargesView& v, const PostedLine& line) {
  const std::optional<double> net = NetOfLine(conn, v, line);
  const double amount = forms::Val(line.amount);
  if (net && (*net <= 0 || *net < amount - 0.005)) throw core::ChangedMeanwhile(kAlreadyReversed);
  if (line.location.trimmed().isEmpty()) return;
  const double quantity = forms::Val(line.quantity);
  if (quantity <= 0) return;
  const double remaining = modGlobals::DrugData->Drug.QuantityIssued(v.admission->text(), line.code, line.slip);
  if (remaining < quantity - 1e-9)
    throw core::ChangedMeanwhile(
        remaining <= 0
            ? QStringLiteral("Nothing of this line remains with the patient: it was returned or reversed at another "
                             "workstation.")
            : QStringLiteral("Only %1 of this line's %2 remain with the patient: the rest was returned or reversed "
                             "at another workstation.")
                  .arg(QString::number(remaining, 'g', 12), QString::number(quantity, 'g', 12)));
}

}  // namespace
}  // namespace chargelist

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

namespace chargelist {
namespace {

// The list read again as the server holds it now.
void Fill(const PostedChargesView& v) {
  controls::FlexGrid& list = *v.list;
  // Hidden while it is laid out again, the list would hand her focus on to
  // the next control: the list she was in keeps it.
  const bool focused = list.view()->hasFocus();
  struct KeepFocus {
    controls::FlexGrid& list;
    bool focused;
    ~KeepFocus() {
      if (focused && list.isEnabled() && list.isVisible() && !list.view()->hasFocus())
        list.setFocus(Qt::OtherFocusReason);
    }
  } keep{list, focused};
  list.hide();
  list.Clear();
  list.setRedraw(false);
  list.setRows(2);
  list.setFormatString(kListFormat);
  list.setCols(8);
  SetChargeListWidths(list, forms::PixelsToTwips(list.width()), modGlobals::IsShowAmount);
  list.show();
  struct Resume {
    controls::FlexGrid& list;
    ~Resume() { list.setRedraw(true); }
  } resume{list};
  ado::Connection& conn = modGlobals::Conn();
  conn.CursorLocation = ado::adUseClient;
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..List_All_RRCharges"),
                        {v.hospitalNumber->text(), v.admission->text(), modGlobals::StationCode}),
          conn, ado::adOpenStatic, ado::adLockReadOnly);
  if (!rs.Eof()) {
    list.setDataSource(rs);
    // The user, location and package travel with the line but are not shown.
    for (int c = 8; c < list.Cols(); ++c) list.setColWidth(c, 0);
    v.message->hide();
    list.setEnabled(true);
  } else {
    list.setEnabled(false);
    v.message->show();
    list.setRows(2);
  }
  rs.Close();
}

}  // namespace
}  // namespace chargelist

void LoadChargeList(const PostedChargesView& v) {
  v.chosen->Refill([&v] { chargelist::Fill(v); });
}

void ChargeListClicked(const PostedChargesView& v) {
  v.chosen->Choose();
  if (!chargelist::HasLine(v)) return;
  v.reprint->setEnabled(modGlobals::IsPrintChargeSlip);
  v.revoke->setEnabled(true);
  v.revoke->setVisible(true);
}

void ReprintChargeSlip(const PostedChargesView& v, const SlipPatient& patient, const QString& caption) {
  using namespace chargelist;
  if (!modGlobals::IsPrintChargeSlip || !HasLine(v)) return;
  const PostedLine line = CurrentLine(*v.list);
  const QString slip = line.slip.trimmed();
  if (slip.isEmpty()) return;
  modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_ReprintChargeSlip"), {slip}));
  const UserSessionComponent* session = modGlobals::UserSession.get();
  PrintChargeSlip(patient, ChargeSlipPrint{slip, forms::ToDateTime(line.date),
                                           session ? session->EmployeeCode : QString(),
                                           session ? session->EmployeeName : QString(), true, caption});
}

bool RevokeCharge(const PostedChargesView& v, const RevocationRules& rules) {
  using namespace chargelist;
  if (!HasLine(v)) return false;
  const PostedLine line = CurrentLine(*v.list);
  if (rules.packageItemsStay && !line.package.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), forms::vbInformation, kNotification);
    return false;
  }
  v.reprint->setEnabled(false);
  v.revoke->setEnabled(true);
  const QString patientClass = rules.patientClass();
  ado::Connection& conn = modGlobals::Conn();
  if (const std::optional<double> net = NetOfLine(conn, v, line); net && *net <= 0) {
    if (ListedNet(*v.list, line) <= 0.005) {
      // The list itself shows the line at zero.
      MsgBox(rules.zeroAmount, forms::vbCritical, rules.refusalTitle);
      return false;
    }
    // The list was read before another workstation reversed the line.
    core::TellChangedMeanwhile(core::ChangedMeanwhile(kAlreadyReversed));
    ShowAsItNowStands(v);
    return false;
  }
  if (MsgBox(WithLine(rules.confirm, line.description), forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
    return false;
  if (!ValidateRevoker(rules, line.description)) return false;
  const QString user = modGlobals::ValidatedUserID;
  // The supervisor's dialog overwrites the remarks; the reason typed is what is recorded.
  const QString reason = modGlobals::ValidationRemarks;
  if (!SupervisorApproves(rules, line.description)) return false;
  modGlobals::ValidationRemarks = reason;
  const QString supervisor = modGlobals::SupervisorUserID.trimmed();

  modGlobals::GetServerDate();
  const QString when = modGlobals::ServerDateTime.toString(kDateTime);
  const QString arCode = core::GetARCode(line.dept, rules.arCategory, QStringLiteral("2"));
  const bool reversed = core::SaveOrReload(
      [&] {
        ado::Transaction transaction(conn);
        if (rules.stillOpen) rules.stillOpen();
        RequireStillPosted(conn, v, line);
        if (line.location.trimmed().isEmpty()) {
          const QString dated = rules.reversalAtPostedDate ? forms::ToDateTime(line.date).toString(kDateTime) : when;
          conn.Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_UpdateCharging"),
                                     {v.hospitalNumber->text(), v.admission->text(), line.code, line.amount,
                                      line.quantity, dated, line.dept, user, patientClass, QStringLiteral("C"),
                                      rules.reversalRoom(), line.slip, arCode, supervisor, reason.trimmed()}));
        } else {
          const QString kind =
              core::GetInventoryType(line.location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
          const double quantity = -forms::Val(line.quantity);
          const double amount = -forms::Val(line.amount);
          modGlobals::DrugData->Drug.AppendStockCard({v.hospitalNumber->text(),
                                                      v.admission->text(),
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
                                                      v.room->text(),
                                                      1,
                                                      kind,
                                                      kind,
                                                      QVariant(),
                                                      QStringLiteral("D"),
                                                      QVariant(),
                                                      QVariant(),
                                                      patientClass,
                                                      QVariant(),
                                                      QVariant(),
                                                      QVariant(),
                                                      0});
          conn.Execute(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                                     {v.admission->text().trimmed(), kind, line.code.trimmed(), amount, supervisor,
                                      quantity, line.slip, reason.trimmed()}));
        }
        transaction.Commit();
      },
      // Rolled back as it unwound: nothing of the reversal was written.
      [&] { ShowAsItNowStands(v); });
  if (!reversed) return false;
  // Done with her line: Reprint and Revoke wait for her next choice.
  v.chosen->Forget();
  v.list->update();
  LoadChargeList(v);
  return true;
}

}  // namespace charges

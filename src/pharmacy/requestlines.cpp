/*
 * Implements the save path that the pharmacy and central supply request windows share.
 * RequestGatesPass refuses, with a message box, when the account is closed, when the department
 * has already cleared the patient, or when a final discharge order blocks new requests.
 * ValidateRequestingUser then asks for a user who holds the request right. WriteRequestLines asks
 * the gates again inside one Transaction and writes each row as a procedure call built with
 * ado::ProcCall. PrintRequestFormOf shows the request form report. The text boxes of frmFinal and
 * the values in modGlobals supply each line's identifiers.
 */
#include "pharmacy/requestlines.h"

#include <QLineEdit>
#include <QLocale>

#include "chart/frmFinal.h"
#include "chart/windows.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "core/savegates.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace pharmacy {

namespace requestlines {
namespace {

// The title of every refusal box that RequestGatesPass shows.
const QString kNotification = QStringLiteral("Notification");

// Reads one column of the first row a query returns, passed through CheckNull. It gives an empty
// string when the query returns no row, so a request number that is not found reaches the audit
// line as blank.
QString firstField(const QString& sql, const QString& field) {
  auto rs = modGlobals::Conn().Execute(sql);
  return rs->Eof() ? QString() : modGlobals::CheckNull(rs->Fields(field).Value());
}

}  // namespace
}  // namespace requestlines

using namespace requestlines;

// Any revenue code other than "PH" is named Central Supply, an empty one included.
QString DepartmentName(const QString& revenue) {
  return revenue == QLatin1String("PH") ? QStringLiteral("Pharmacy") : QStringLiteral("Central Supply");
}

// The gates are checked in order and the first refusal stops the rest. CheckAccountClosed takes no
// arguments and nothing is shown for it here; the cleared and discharge gates show their own
// message before returning false.
bool RequestGatesPass(frmFinal& chart, const QString& revenue) {
  if (core::CheckAccountClosed()) return false;
  if (core::CheckClearedDepartment(chart.txtId->text(), revenue)) {
    forms::MsgBox(QStringLiteral("Patient is already cleared by (") + DepartmentName(revenue) +
                      QStringLiteral(" Department). ") +
                      QStringLiteral("If you have requests to make, notify the Billing staff") +
                      QStringLiteral(" immediately for further instructions."),
                  forms::vbInformation, kNotification);
    return false;
  }
  // The discharge-notice lookup runs only when the setting forbids requests after a final notice;
  // otherwise the short-circuit skips the query.
  if (modGlobals::NoRequestingAfterFinalNotice && core::CheckDischargeNotice(chart.txtId->text())) {
    forms::MsgBox(QStringLiteral("Final discharge order was already sent for ") + chart.txtPatient->text() +
                      QStringLiteral(".\r\n\r\nYou have to revoke the discharge order to send additional requests."),
                  forms::vbCritical, kNotification);
    return false;
  }
  return true;
}

// Builds the validation request with designated initializers. ValidatedUser returns an optional,
// and this function reports only whether it holds a value. An empty `question` falls back to the
// fixed save-and-send prompt.
bool ValidateRequestingUser(const QString& question) {
  return core::ValidatedUser({.right = core::UserRightCode::RequestExams,
                              .refusal = core::Refusal::RequestMedicines,
                              .clearRefused = true,
                              .question = !question.isEmpty()
                                              ? question
                                              : QStringLiteral("Entered request(s) will not be saved! ") +
                                                    QStringLiteral("\r\n") +
                                                    QStringLiteral("Do you want to save and send the request(s)?"),
                              .questionTitle = QStringLiteral("Confirmation")})
      .has_value();
}

QString RequestTimeText(const QDateTime& time) {
  // QLocale::c() keeps the AM/PM marker in English whatever the system locale is, so 14:05:09 is
  // written as "02:05:09 PM".
  return QLocale::c().toString(time, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString AppendNurseLogBookCall(const frmFinal& chart, const QString& revenue, const RequestRow& row,
                               const QString& time) {
  // The blank and zero texts fill the positions of the procedure's values that the request windows
  // leave unused. The list order is the procedure's parameter order, so a value moved or dropped
  // shifts every later one. One position is the integer 0, which ProcCall writes unquoted, while
  // the zero texts are written quoted.
  const QString blank = QStringLiteral(" ");
  const QString zero = QStringLiteral("0");
  return ado::ProcCall(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                       {chart.txtPno->text(), chart.txtId->text(), modGlobals::PatientType, row.code, row.amount,
                        row.quantity, row.dosage, blank, time, revenue, modGlobals::RequestingDoctorCode, blank,
                        modGlobals::ValidatedUserID, row.remarks, row.description, modGlobals::StationCode, row.stat,
                        row.generic, zero, zero, zero, 0, modGlobals::RequestingDoctorName});
}

bool WriteRequestLines(frmFinal& chart, const QString& revenue, const QList<RequestRow>& rows, bool bypass,
                       const std::function<core::CashBasis()>& cashBasis) {
  try {
    // Refreshes ServerDateTime, so every line of this save carries the same server time rather
    // than the workstation's.
    modGlobals::GetServerDate();
    const QString time = RequestTimeText(modGlobals::ServerDateTime);
    ado::Connection& conn = modGlobals::Conn();
    // Begun before any gate, so the gates read and the lines written form one unit. Any throw
    // below leaves the scope without Commit, and the guard's destructor then rolls back.
    ado::Transaction transaction(conn);
    // The gates of the save asked again, as billing and the department leave them now.
    const QString requests = QStringLiteral("requests");
    // The Require calls refuse by throwing; the catch below turns the refusal into the shown
    // error.
    core::RequireAccountOpen(chart.txtId->text(), requests);
    core::RequireNotCleared(chart.txtId->text(), revenue, DepartmentName(revenue), requests);
    if (modGlobals::NoRequestingAfterFinalNotice)
      core::RequireNoFinalNotice(chart.txtId->text(), chart.PatientName, requests);
    // Cash basis is checked only outside the bypass, and only when a callback was given; an empty
    // std::function skips the check.
    if (!bypass && cashBasis) core::RequireNoCashBasis(cashBasis(), requests);
    // The trimmed id serves the bypass lookups and the audit line; the log-book call itself takes
    // the untrimmed text.
    const QString id = chart.txtId->text().trimmed();
    for (const RequestRow& row : rows) {
      conn.Execute(AppendNurseLogBookCall(chart, revenue, row, time));
      // Outside the bypass, each row needs only its log-book line.
      if (!bypass) continue;
      // Reads the request number of a communication-file row with a blank status for this
      // admission, revenue and item. When several rows match, the first row returned is used.
      const QString requestNum =
          firstField(QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile "
                                    "Where IDNum =") +
                         ado::Quote(id) + QStringLiteral(" and RevenueID =") + ado::Quote(revenue) +
                         QStringLiteral(" and ItemID = ") + ado::Quote(row.code.trimmed()) +
                         QStringLiteral(" and Isnull(RecordStatus,'') = ''"),
                     QStringLiteral("REQUESTNUM"));
      // The audit line of the bypass. Amount and quantity go as numbers through Val. It also
      // carries the supervisor who approved the bypass and the validation remarks, with a fixed
      // note appended.
      conn.Execute(ado::ProcCall(
          QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
          {id, revenue, row.code.trimmed(), forms::Val(row.amount.trimmed()), modGlobals::SupervisorUserID.trimmed(),
           forms::Val(row.quantity.trimmed()), requestNum.trimmed(),
           modGlobals::ValidationRemarks.trimmed() +
               QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")}));
    }
    // Reached only when every gate and line succeeded. Commit ends the guard, so its destructor
    // leaves the connection alone.
    transaction.Commit();
    return true;
  } catch (const std::exception& error) {
    // The guard has rolled the transaction back before the nurse reads why.
    modGlobals::ShowErrorMessage(error);
    // False tells the window that nothing was written, so it keeps its rows.
    return false;
  }
}

void PrintRequestFormOf(frmFinal& chart, const QString& revenue, const QString& caption,
                        const QString& duplicateOf) {
  // A non-empty duplicateOf marks a duplicate. It reaches the report twice: as a flag and as the
  // transaction it copies.
  const bool duplicate = !duplicateOf.isEmpty();
  try {
    // The report reads these values by position, so their order must stay as it is. The empty
    // string holds a place that the form receives blank.
    const QVariantList values{duplicate ? QStringLiteral("DUPLICATE COPY") : QStringLiteral("ORIGINAL COPY"),
                              chart.PatientName,
                              chart.txtPno->text(),
                              chart.txtAge->text() + QLatin1Char('/') + chart.txtSex->text(),
                              QString(),
                              chart.txtPxAccount->text(),
                              chart.txtRoom->text(),
                              modGlobals::ValidatedUserName,
                              revenue,
                              chart.txtId->text(),
                              modGlobals::ValidatedUserID,
                              duplicate,
                              duplicateOf};
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\PHCSRequest.RPT"), values);
    // An error opening or showing the report is shown but not thrown on, so the requests already
    // committed stay saved.
    modGlobals::ShowReport(false, caption, false, true);
  } catch (const std::exception& error) {
    modGlobals::ShowErrorMessage(error);
  }
}

}  // namespace pharmacy

#pragma once
// What the pharmacy's and the central supply's request windows share when
// they save: the gates of a save, the validation of the requesting user, the
// request lines written in one transaction (with the STAT cash-basis bypass
// audit lines), and the request form. The requesting doctor is the chart's
// dialog (chart::AskRequestingDoctor), asked between the gates and the
// validation.
//
//   if (!RequestGatesPass(chart, "PH")) return;
//   chart::AskRequestingDoctor(chart);   // none is fine: the lines then name no doctor
//   if (!ValidateRequestingUser()) return;
//   if (!WriteRequestLines(chart, "PH", rows, modGlobals::StatBypassCashBasis,
//                          [&] { return chart::MedicineRequestCashBasis(chart, way); })) return;   // said why
//   PrintRequestFormOf(chart, "PH", "PHARMACY REQUEST FORM");

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "core/savegates.h"

class frmFinal;

namespace pharmacy {

// One grid row as it is saved.
struct RequestRow {
  QString code, amount, quantity, dosage, remarks, description;
  QString generic;  // "1" by generic name, "0" brand, "" brand found in generic mode
  QString stat;     // "Y" or "N"
};

// The department's name in the save's refusal: "Pharmacy" for "PH", else "Central Supply".
QString DepartmentName(const QString& revenue);

// The closed-account, cleared-department and (under NoRequestingAfterFinalNotice)
// final discharge order gates; false after the refusal was shown.
bool RequestGatesPass(frmFinal& chart, const QString& revenue);
// The user validation until a user holding the right to request is accepted (true) or
// the nurse gives up (false). `question` asks whether to try again (empty: the medicine window's).
bool ValidateRequestingUser(const QString& question = QString());

// The request time as the lines carry it: "mm/dd/yyyy hh:mm:ss AM/PM".
QString RequestTimeText(const QDateTime& time);
// The request line of one row: STATION..Nurse_AppendNurseLogBook with its 23 values.
QString AppendNurseLogBookCall(const frmFinal& chart, const QString& revenue, const RequestRow& row,
                               const QString& time);

// Reads the server time, then writes every row's request line (under the
// bypass: its request number read back and its audit line) in one
// transaction of the validated user. Inside it, before any line, the gates
// of RequestGatesPass are asked again, and (outside the bypass, which a
// supervisor approved for the cash basis) `cashBasis`, the chart's gate that
// let the window open: an account billed or placed under cash basis, a
// department cleared or a final discharge order sent since the window opened
// refuses the save in plain words. A failure or refusal is rolled back whole
// and then shown (ShowErrorMessage): false, nothing written, the rows kept.
bool WriteRequestLines(frmFinal& chart, const QString& revenue, const QList<RequestRow>& rows, bool bypass,
                       const std::function<core::CashBasis()>& cashBasis);

// The request form of the requests just saved (PHCSRequest.RPT, "ORIGINAL
// COPY"), shown in the modal report window. A failure is shown as such: the
// requests stay saved. With `duplicateOf`, the "DUPLICATE COPY" of that earlier transaction.
void PrintRequestFormOf(frmFinal& chart, const QString& revenue, const QString& caption,
                        const QString& duplicateOf = QString());

}  // namespace pharmacy

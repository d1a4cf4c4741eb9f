// Saving and sending the order basket's requests ("&Save" on the send-requests
// tab, and the unsent-requests question when the chart closes), and the STAT
// laboratory request form printed after the save.

#include "chart/ordersave.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

#include "chart/frmFinal.h"
#include "chart/frmRequestingDoctor.h"
#include "chart/orderentry.h"
#include "chart/windows.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "core/report.h"
#include "core/rights.h"
#include "core/savegates.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace chart {

namespace ordersave {
namespace {

// Title of the message boxes shown when the Save click refuses on a sent discharge order or an
// empty basket.
const QString kNotification = QStringLiteral("Notification");

// Shorthand for quoting values spliced into the statements built by hand below.
QString q(const QString& text) { return ado::Quote(text); }

// The first row of a statement's answer, or none.
ado::RecordsetPtr firstRow(const QString& sql) {
  // Runs on the shared connection and hands back the recordset positioned on its first row, or
  // nullptr when the answer has no rows, so callers test a single pointer.
  auto rs = modGlobals::Conn().Execute(sql);
  return rs->Eof() ? nullptr : rs;
}

// A null recordset reads as an empty string, so a missing row and an empty column look alike to
// callers.
QString field(const ado::RecordsetPtr& rs, const QString& name) {
  return rs ? rs->Fields(name).Value().toString() : QString();
}

// Client rule "VORN": requests wait for the admitting diagnosis. An admission
// without a history row has none.
bool MissingAdmittingDiagnosis(const QString& admission) {
  // isnull turns a NULL diagnosis into '', and field() gives '' when there is no history row, so
  // NULL, absent and empty all count as missing.
  auto rs = firstRow(QStringLiteral("Select isnull(ADMDiagnosis,'') as ADMDiagnosis") +
                     QStringLiteral(" From Patient_data..tbPatientHistory ") + QStringLiteral(" Where Idnum = ") +
                     q(admission));
  return field(rs, QStringLiteral("ADMDiagnosis")).isEmpty();
}

// The validation dialog until a user holding the right to request exams is
// accepted (true) or the nurse gives up (false).
bool ValidateRequestingUser() {
  // Only whether some user was accepted matters here; the value inside the optional is dropped.
  return core::ValidatedUser({.right = core::UserRightCode::RequestExams,
                              .refusal = core::Refusal::RequestExams,
                              .refusalTitle = QStringLiteral("Message"),
                              .question = QStringLiteral("Entered request(s) will not be save! ") +
                                          QStringLiteral("\n") +
                                          QStringLiteral("Do you want to save and send the request(s)?"),
                              .questionTitle = QStringLiteral("Message")})
      .has_value();
}

// The department of a basket row as the clearance messages name it.
QString departmentName(const QString& code) {
  // The chart's three own departments have fixed names. Any other code goes through
  // DepartmentTitle with no entry text, and when that gives nothing the code itself is used: an
  // unlisted "ZZ" is named "ZZ".
  if (code == QLatin1String("LB")) return QStringLiteral("Laboratory");
  if (code == QLatin1String("XR")) return QStringLiteral("Xray");
  if (code == QLatin1String("US")) return QStringLiteral("Ultrasound");
  const QString title = DepartmentTitle(code, QString()).trimmed();
  return title.isEmpty() ? code : title;
}

// The gates the click and the exam picks asked, asked again inside the save's
// transaction: billing, a department or the discharge order may have closed
// the way since the nurse picked the exams.
void RequireStillOpen(const frmFinal& chart, const QList<BasketRow>& rows) {
  // The save runs this inside its try block, so a Require check that fails ends the whole save
  // before anything is written.
  const QString requests = QStringLiteral("requests");
  const QString admission = chart.txtId->text();
  core::RequireAccountOpen(admission, requests);
  if (modGlobals::NoRequestingAfterFinalNotice) core::RequireNoFinalNotice(admission, chart.PatientName, requests);
  // Each department is checked once, and rows with a blank department are skipped: a basket of LB,
  // LB, XR asks for clearance twice, once for LB and once for XR.
  QStringList asked;
  for (const BasketRow& row : rows) {
    if (row.dept.isEmpty() || asked.contains(row.dept)) continue;
    asked << row.dept;
    core::RequireNotCleared(admission, row.dept, departmentName(row.dept), requests);
  }
}

// The departments a save wrote rows of.
struct Written {
  // Set in WriteRequests from the rows written. After the save the flags choose the direct
  // charging procedures to call, and LB alone decides whether the laboratory form is printed.
  bool LB = false, XR = false, US = false, CT = false, HS = false;
};

// The transaction of the save: every row, its STAT record and audit line,
// then the direct charges. Throws on the first failure.
Written WriteRequests(frmFinal& chart, const QList<BasketRow>& rows) {
  ado::Connection& conn = modGlobals::Conn();
  Written written;
  const QString user = modGlobals::ValidatedUserID;
  // One time string, taken from the server time refreshed just before, stamps every log-book row
  // and STAT record of this save.
  const QString time = RequestTime(modGlobals::ServerDateTime);
  const QString admission = chart.txtId->text();
  // Clears this user's leftover STAT request and department charging rows first, so those tables
  // hold only this save's rows for the user. Both deletes sit inside the caller's transaction, so
  // a failure brings them back.
  conn.Execute(QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = ") + q(user));
  conn.Execute(QStringLiteral("DELETE STATION..tbNurse_DepartmentCharging Where UserID = ") + q(user));
  // The values shared by every row, built once and passed to each log-book call.
  const RequestLine line{chart.txtPno->text(),
                         admission,
                         modGlobals::RequestingDoctorCode,
                         modGlobals::RequestingDoctorName,
                         user,
                         modGlobals::StationCode,
                         modGlobals::TransplantID.trimmed(),
                         modGlobals::DialysisID.trimmed(),
                         time};
  // When a supervisor is set, each row also gets a bill adjustment noted as a cash-basis bypass
  // for a STAT request.
  const QString supervisor = modGlobals::SupervisorUserID.trimmed();
  for (const BasketRow& row : rows) {
    // Every row gets a log-book entry, whatever its department.
    conn.Execute(AppendNurseLogBookCall(line, row));
    // Only laboratory rows get a STAT record; the other department tests below just set flags.
    if (row.dept == QLatin1String("LB")) {
      conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                                 {row.code, row.specimen, row.section, user, row.stat, modGlobals::StationCode, time}));
      written.LB = true;
    }
    if (row.dept == QLatin1String("XR")) written.XR = true;
    if (row.dept == QLatin1String("US")) written.US = true;
    if (row.dept == QLatin1String("CT")) written.CT = true;
    if (row.dept == QLatin1String("HS")) written.HS = true;
    // Without a supervisor, the row is done at this point.
    if (supervisor.isEmpty()) continue;
    // The request number of the row's open communication-file entry, one whose RecordStatus is
    // blank. When there is no such entry, field() gives an empty string and an empty request
    // number is sent.
    auto rs = firstRow(QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile "
                                      "Where IDNum =") +
                       q(admission.trimmed()) + QStringLiteral(" and RevenueID =") + q(row.dept) +
                       QStringLiteral(" and ItemID = ") + q(row.code) + QStringLiteral(" and Isnull(RecordStatus,'') = ''"));
    const QString requestNum = field(rs, QStringLiteral("Requestnum")).trimmed();
    // The amount goes through LeadingNumber: "250.50" sends 250.5, and a cell with no leading
    // number sends 0.
    conn.Execute(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo ") + q(admission.trimmed()) +
                 QLatin1Char(',') + q(row.dept) + QLatin1Char(',') + q(row.code) + QLatin1Char(',') +
                 ado::Number(LeadingNumber(row.amount)) + QLatin1Char(',') + q(supervisor) + QStringLiteral(",1,") +
                 q(requestNum) + QLatin1Char(',') +
                 q(modGlobals::ValidationRemarks.trimmed() +
                   QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")));
  }
  // The laboratory charge runs in a fixed order: fetch the request number, print to ward, charge,
  // then fetch the reference number using that request number. If the first lookup returns no row,
  // RequestNum stays as cleared at the start of the save.
  if (modGlobals::IsLBDirectCharging && written.LB) {
    auto rs = firstRow(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                     {admission, user, QString(), QString()}));
    if (rs) modGlobals::RequestNum = modGlobals::CheckNull(rs->Fields(QStringLiteral("REQUESTNUM")).Value()).trimmed();
    conn.Execute(ado::ProcCall(QStringLiteral("STATION..spNurse_PrintToWard"), {time, modGlobals::StationCode}));
    conn.Execute(QStringLiteral("LABORATORY..Lab_NurseCharging2 ") + q(admission.trimmed()));
    rs = firstRow(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                {admission, user, modGlobals::RequestNum, QStringLiteral("X")}));
    if (rs)
      modGlobals::StatRequestReferenceNum =
          modGlobals::CheckNull(rs->Fields(QStringLiteral("ReferenceNum")).Value()).trimmed();
  }
  // The other four departments' charging procedures. Each runs only when its switch is on and this
  // save wrote a row of that department: with XR charging on but a basket of LB and US only, the
  // XR procedure is not called.
  const struct {
    bool on, wrote;
    const char* procedure;
  } charging[] = {
      {modGlobals::IsXRDirectCharging, written.XR, "STATION..sp_Nurse_Save_XRCharging"},
      {modGlobals::IsUSDirectCharging, written.US, "STATION..sp_Nurse_Save_USCharging"},
      {modGlobals::IsCTDirectCharging, written.CT, "STATION..sp_Nurse_Save_CTCharging"},
      {modGlobals::IsHSDirectCharging, written.HS, "STATION..sp_Nurse_Save_HSCharging"},
  };
  for (const auto& c : charging) {
    if (c.on && c.wrote)
      conn.Execute(ado::ProcCall(QString::fromLatin1(c.procedure), {admission.trimmed(), user.trimmed()}));
  }
  return written;
}

}  // namespace
}  // namespace ordersave

using namespace ordersave;

namespace ordersave {
namespace {
// Both globals are cleared before asking, so a dialog closed without a choice leaves them empty
// instead of holding the previous save's doctor. The result is whatever the ask left in them.
RequestingDoctor NamedBy(const std::function<void()>& ask) {
  modGlobals::RequestingDoctorCode.clear();
  modGlobals::RequestingDoctorName.clear();
  if (ask) ask();
  return {modGlobals::RequestingDoctorCode, modGlobals::RequestingDoctorName};
}
}  // namespace
}  // namespace ordersave

RequestingDoctor AskRequestingDoctor(frmFinal& chart) {
  // Opens the doctor window through the windows registry, with the chart as its owner.
  return NamedBy([&chart] { forms::Open(windows::frmRequestingDoctor, chart, HandOver{}); });
}

RequestingDoctor AskRequestingDoctor(bool ask) {
  // With ask false, nothing is shown and the result is the cleared, empty pair.
  if (!ask) return NamedBy(nullptr);
  return NamedBy([] { forms::ShowModal(forms::Form<::frmRequestingDoctor>::instance()); });
}

// --- Rules ------------------------------------------------------------------------

QString TransplantStatusOf(const QString& transplantID, const QString& previous) {
  // The ID is trimmed first: " 1 " gives Transplant. Any ID other than "0" or "1", such as "7",
  // keeps the previous status.
  const QString id = transplantID.trimmed();
  if (id == QLatin1String("0")) return QStringLiteral("Non_Transplant");
  if (id == QLatin1String("1")) return QStringLiteral("Transplant");
  return previous;
}

// "2" gives Post-Dialysis; an ID outside 0 to 2 keeps the previous status.
QString DialysisStatusOf(const QString& dialysisID, const QString& previous) {
  const QString id = dialysisID.trimmed();
  if (id == QLatin1String("0")) return QStringLiteral("None");
  if (id == QLatin1String("1")) return QStringLiteral("Pre-Dialysis");
  if (id == QLatin1String("2")) return QStringLiteral("Post-Dialysis");
  return previous;
}

// Only "Y", after trimming, counts as STAT; "y" and "YES" both give ROUTINE.
QString StatWord(const QString& stat) {
  return stat.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
}

QString PatientTypeWord(const QString& admission) {
  return core::IsOutPatientNumber(admission) ? QStringLiteral("Out-Patient") : QStringLiteral("In-Patient");
}

// Reads the number at the start of the text, allowing leading spaces, a sign, decimals and an
// exponent: "12abc" gives 12, " .5" gives 0.5, "1e3x" gives 1000, and "abc" or a lone "-" gives 0.
double LeadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QString RequestTime(const QDateTime& time) {
  // The C locale keeps the digits and the AM/PM marker unlocalised, and hh with AP gives a 12-hour
  // hour.
  return QLocale::c().toString(time, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QList<BasketRow> BasketRows(const frmFinal& chart) {
  const controls::FlexGrid& basket = *chart.mshflexOrders;
  QList<BasketRow> rows;
  // Starts at row 1 because row 0 is the header. A column past the grid's width reads as empty. An
  // empty basket yields one row whose cells are all blank.
  for (int r = 1; r < basket.Rows(); ++r) {
    auto c = [&](int col) { return col < basket.Cols() ? basket.TextMatrix(r, col).trimmed() : QString(); };
    // Takes columns 1 to 8, 12, 15, 16 and 17; the list, string and index columns and the
    // transplant and dialysis columns are not read, as transplant and dialysis come from the
    // globals instead.
    rows.push_back({c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(12), c(15), c(16), c(17)});
  }
  return rows;
}

QString AppendNurseLogBookCall(const RequestLine& line, const BasketRow& row) {
  // The procedure takes its arguments by position; the fixed values are sent as they stand.
  const QStringList first{line.hospitalNumber, line.admission,  QStringLiteral("I"), row.code,
                          row.amount,          row.quantity,    QStringLiteral(" "), row.section,
                          line.time,           row.dept,        line.doctorCode,     QStringLiteral(" "),
                          line.user,           row.remarks,     row.description,     line.station,
                          row.stat,            QStringLiteral("0"), row.specimen,    line.transplantID,
                          line.dialysisID};
  QStringList quoted;
  for (const QString& v : first) quoted << ado::Quote(v);
  // The flags travel as numbers; a cell that holds none sends 0.
  const auto flag = [](const QString& cell) { return ado::Number(qlonglong(LeadingNumber(cell))); };
  // After the 21 quoted values come AM pick-up, doctor name, portable and reason. A cell such as
  // "2.7" is truncated to 2 by the cast, and an empty cell sends 0.
  return QStringLiteral("STATION..Nurse_AppendNurseLogBook ") + quoted.join(QLatin1Char(',')) + QLatin1Char(',') +
         flag(row.amPickUp) + QLatin1Char(',') + ado::Quote(line.doctorName) + QLatin1Char(',') + flag(row.portable) +
         QLatin1Char(',') + ado::Quote(row.reason);
}

QString SaveRequestFormCall(const FormRow& row) {
  // An empty nurse is replaced by the user, which is what SaveLabStatRequestForm relies on when it
  // passes no nurse.
  const QStringList spaced{row.exam, row.specimen, row.user, row.section, row.nurse.isEmpty() ? row.user : row.nurse};
  const QStringList plain{row.stat, row.account, row.requestNum, row.doctor, row.time, row.user};
  QStringList a, b;
  for (const QString& v : spaced) a << ado::Quote(v);
  for (const QString& v : plain) b << ado::Quote(v);
  return QStringLiteral("LABORATORY..Lab_SaveRequestForm 'NS',") + a.join(QStringLiteral(", ")) +
         QStringLiteral(", ") + b.join(QLatin1Char(','));
}

// --- Routines ---------------------------------------------------------------------

void UnloadSavePickLists() {
  // Only these five pick-list windows are unloaded after a save; loaded windows are matched by
  // objectName.
  static const QStringList names{QStringLiteral("frmPTFile"), QStringLiteral("frmCTfile"),
                                 QStringLiteral("frmRTfile"), QStringLiteral("frmAudio"),
                                 QStringLiteral("frmNuclear")};
  for (QWidget* w : forms::LoadedForms()) {
    if (names.contains(w->objectName())) forms::Unload(w);
  }
}

bool CheckPatientRoom(frmFinal& chart) {
  // The flag is reset before asking, so it reflects only this check. Any returned row means the
  // patient has moved, and its room and station are shown.
  chart.PatientTransferred = false;
  auto rs = firstRow(ado::ProcCall(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                   {chart.txtId->text(), chart.txtPno->text(), chart.txtRoom->text()}));
  if (rs) {
    forms::MsgBox(QStringLiteral("Patient is transfered to room ") + field(rs, QStringLiteral("RoomID")) +
                  QStringLiteral("  -") + field(rs, QStringLiteral("StationID")));
    chart.PatientTransferred = true;
  }
  return chart.PatientTransferred;
}

SaveOutcome SaveStatRequests(frmFinal& chart) {
  // The form prints only what this save charged and wrote.
  modGlobals::StatRequestReferenceNum.clear();
  modGlobals::RequestNum.clear();
  // The basket is read once, before the transaction; the gates and the writes both use this copy.
  const QList<BasketRow> rows = BasketRows(chart);
  Written written;
  try {
    // Commit is called explicitly at the end; an exception leaves the block without committing.
    ado::Transaction transaction(modGlobals::Conn());
    RequireStillOpen(chart, rows);
    // Refreshes the server time that WriteRequests reads into the request time.
    modGlobals::GetServerDate();
    written = WriteRequests(chart, rows);
    transaction.Commit();
  } catch (const std::exception& e) {
    // The transaction is rolled back by now: nothing of the save remains.
    modGlobals::SupervisorUserID.clear();
    modGlobals::ShowErrorMessage(e);
    return SaveOutcome::Failed;
  }
  modGlobals::SupervisorUserID.clear();
  // With no laboratory row written, there is no form to print.
  if (!written.LB) return SaveOutcome::Saved;
  try {
    SaveLabStatRequestForm(chart);
  } catch (const std::exception& e) {
    // A database error shows its description; any other exception shows what().
    const auto* db = dynamic_cast<const ado::Error*>(&e);
    const QString why = db ? db->Description() : QString::fromUtf8(e.what());
    modGlobals::ShowErrorMessage(
        QStringLiteral("The request(s) were saved and sent, but the laboratory request form was not printed.\n\n") +
        why);
    // cmdSave_Click treats this outcome like Saved: the basket is discarded, since the requests
    // are already stored.
    return SaveOutcome::SavedNoForm;
  }
  return SaveOutcome::Saved;
}

void SaveLabStatRequestForm(frmFinal& chart) {
  // Refreshes the printed statuses from the current IDs; an unknown ID keeps the status last
  // printed.
  modGlobals::TransplantStatus = TransplantStatusOf(modGlobals::TransplantID, modGlobals::TransplantStatus);
  modGlobals::DialysisStatus = DialysisStatusOf(modGlobals::DialysisID, modGlobals::DialysisStatus);
  ado::Connection& conn = modGlobals::Conn();
  ado::Recordset rs;
  // The rows are looked up by admission, user and the reference number this save obtained; a save
  // without LB direct charging sends an empty reference.
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                        {chart.txtId->text().trimmed(), modGlobals::ValidatedUserID.trimmed(),
                         modGlobals::StatRequestReferenceNum.trimmed()}),
          conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  // With no rows, nothing is cleaned up or printed.
  if (rs.Eof()) return;
  const QString user = modGlobals::ValidatedUserID;
  const QString account = core::SharedPatientSearch().PatientMaster.Account.AccountNumber.trimmed();
  const QString time = RequestTime(modGlobals::ServerDateTime);
  QString stat, section;
  {
    // A transaction of its own, separate from the save's, which has already committed. It clears
    // the user's previous form rows, then writes one row per record.
    ado::Transaction transaction(conn);
    conn.Execute(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm ") + ado::Quote(user));
    for (; !rs.Eof(); rs.MoveNext()) {
      const auto value = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).Value().toString(); };
      // Overwritten on each record, so the form prints the stat and section of the last record
      // read.
      stat = value("Stat");
      section = value("SectionID");
      conn.Execute(SaveRequestFormCall({value("ExamID"), value("SpecimenID"), user, section, stat, account,
                                        value("REQUESTNUM"), modGlobals::RequestingDoctorCode, time, QString()}));
    }
    transaction.Commit();
  }
  rs.Close();
  // Printing happens after the recordset is closed and the transaction has committed.
  PrintLabRequestForm(chart, stat, section);
}

void PrintLabRequestForm(frmFinal& chart, const QString& stat, const QString& section) {
  PatientSearchComponent& search = core::SharedPatientSearch();
  // The report takes these values by position, so their order must match the report; the empty
  // eleventh value is sent as it is.
  const QVariantList values{modGlobals::HospitalAddress,
                            modGlobals::PhoneNum,
                            chart.txtPno->text(),
                            chart.txtId->text(),
                            chart.PatientName,
                            chart.txtAge->text(),
                            chart.txtSex->text(),
                            chart.txtRoom->text(),
                            search.Admission.Room.Accomodation.Description,
                            modGlobals::StatRequestReferenceNum,
                            QString(),
                            StatWord(stat),
                            modGlobals::TransplantStatus,
                            modGlobals::DialysisStatus,
                            modGlobals::RequestingDoctorName,
                            PatientTypeWord(chart.txtId->text()),
                            modGlobals::ValidatedUserID,
                            section};
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\LabRequestForm.RPT"), values);
  modGlobals::ShowReport(false, QStringLiteral("LABORATORY REQUEST FORM"), false, false);
}

}  // namespace chart

// The gates run in order: closed account, sent discharge order, empty basket, the "VORN" diagnosis
// rule, room transfer, then validation. Save is disabled only after all of them pass.
void frmFinal::cmdSave_Click() {
  // No step of the save asks for a supervisor's approval: one left by another
  // window is not this basket's.
  modGlobals::SupervisorUserID.clear();
  if (core::CheckAccountClosed()) return;
  if (modGlobals::NoRequestingAfterFinalNotice && core::CheckDischargeNotice(txtId->text())) {
    forms::MsgBox(QStringLiteral("Final discharge order was already sent for ") + txtPatient->text() +
                      QStringLiteral(".\n\nYou have to revoke the discharge order to send additional requests."),
                  forms::vbCritical, chart::ordersave::kNotification);
    return;
  }
  // The basket is empty when row 1's DEPT is blank.
  if (mshflexOrders->TextMatrix(1, 1).trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("No data to save."), forms::vbInformation, chart::ordersave::kNotification);
    return;
  }
  if (modGlobals::ClientName == QLatin1String("VORN") &&
      chart::ordersave::MissingAdmittingDiagnosis(txtId->text())) {
    forms::MsgBox(QStringLiteral("Please provide admitting diagnosis before sending any requests."), forms::vbCritical,
                  QStringLiteral("Information"));
    return;
  }
  // A transferred patient's basket is discarded: the pick-list windows are unloaded and the order
  // entry rebuilt.
  if (chart::CheckPatientRoom(*this)) {
    chart::UnloadSavePickLists();
    Form_Initialize();
    return;
  }
  // Giving up the validation also discards the basket and leaves Save enabled.
  if (!chart::ordersave::ValidateRequestingUser()) {
    Get_CanPenProc();
    chart::UnloadSavePickLists();
    Form_Initialize();
    cmdSave->setEnabled(true);
    return;
  }
  cmdSave->setEnabled(false);
  // Whatever happens below, Save is back for the next basket or a retry.
  struct Reenable {
    QPushButton* button;
    ~Reenable() { button->setEnabled(true); }
  } reenable{cmdSave};
  // The answer is not used here; WriteRequests reads the doctor from the globals this fills.
  chart::AskRequestingDoctor(*this);
  const chart::SaveOutcome outcome = chart::SaveStatRequests(*this);
  Get_CanPenProc();
  // A failed save keeps the basket and the pick-list windows as they are, so the nurse can retry;
  // any other outcome clears them.
  if (outcome == chart::SaveOutcome::Failed) return;
  chart::UnloadSavePickLists();
  Form_Initialize();
}

/*
 * Shows the discharge order of the chart's patient, as Nurse_CheckDcrNotice returns it, or a new
 * one with dates taken from the server, and sends or revokes it. Form_Load runs Load, which reads
 * the chart's stay and the server date; LoadDcrNotice then fills the controls and keeps shown_
 * (every field of the row) and dcrStatus_. Send and revoke each open a transaction and call
 * RecheckOrder, which reads the order again and sets it against shown_ through DcrRefusal before
 * the stored procedure runs. When a save is refused, the callback SaveOrReload is given runs
 * Reload. Timer1 watches the status last read.
 */
#include "discharge/frmHBPS.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "discharge/shared.h"
#include "platform/controls/bars.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace discharge {

// Unsaved: send only. "P": notice date only. "F": send, revoke and notice date. "R": nothing. Any
// other status, including "Y" and blank: send and revoke without the notice date. The status is
// trimmed but not upper-cased, so "p" takes the last line.
DcrActions ActionsForStatus(bool saved, const QString& status) {
  if (!saved) return {true, false, false};
  const QString s = status.trimmed();
  if (s == QLatin1String("P")) return {false, false, true};
  if (s == QLatin1String("F")) return {true, true, true};
  if (s == QLatin1String("R")) return {false, false, false};
  return {true, true, false};
}

// Billing's states are read from `now` only and upper-cased, so they win over any other
// difference. For example, shown "F" and now "P" gives the printed-sheet message. Both empty (a
// new order, still none stored) returns "" and the send goes on.
QString DcrRefusal(DcrSave save, const std::optional<DcrOrder>& shown, const std::optional<DcrOrder>& now) {
  const QString no = save == DcrSave::Send ? QStringLiteral("sent") : QStringLiteral("revoked");
  if (now) {
    const QString s = now->status.trimmed().toUpper();
    if (s == QLatin1String("P"))
      return QStringLiteral(
                 "Billing has already printed this patient's processing sheet: the discharge order can no "
                 "longer be %1.")
          .arg(no);
    if (s == QLatin1String("Y"))
      return QStringLiteral(
                 "This patient's processing sheet has been forwarded to billing: the discharge order can "
                 "no longer be %1.")
          .arg(no);
    if (s == QLatin1String("R"))
      return QStringLiteral("Billing holds this patient's discharge order: it can no longer be %1.").arg(no);
  }
  // The window showed a new order, but one is stored now: the send or revoke would act on an order
  // the nurse has not seen.
  if (!shown && now)
    return QStringLiteral(
               "Another workstation sent a discharge order for this patient meanwhile. It is shown now; "
               "nothing was %1.")
        .arg(no);
  // A revoke gets wording of its own, since "nothing was revoked" would not fit an order that is
  // already gone.
  if (shown && !now)
    return save == DcrSave::Revoke
               ? QStringLiteral("This discharge order was already revoked at another workstation.")
               : QStringLiteral("This discharge order was revoked at another workstation meanwhile; nothing was sent.");
  // Equality covers the status and every value in field order, so a change to any returned field
  // refuses the save.
  if (shown && now && *shown != *now)
    return QStringLiteral(
               "This discharge order was changed at another workstation meanwhile. It is shown as it "
               "stands now; nothing was %1.")
        .arg(no);
  return {};
}

}  // namespace discharge

namespace hbps_file {
namespace {

// Used for the notice time sent to the server, the bill date, and both status-bar dates; the order
// and operation times go through DateTimeText.
const QString kDateTime = QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM");

// Time pickers show hours, minutes and seconds without a calendar; date pickers show the date with
// a calendar popup. The width fits the sample text plus 40 pixels.
controls::DatePicker* Picker(QWidget* parent, const QString& name, bool time) {
  auto* picker = forms::Make<controls::DatePicker>(parent, name);
  picker->setCustomFormat(time ? QStringLiteral("hh:mm:ss tt") : QStringLiteral("MM/dd/yyyy"));
  picker->setCalendarPopup(!time);
  picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000 AM")) + 40);
  return picker;
}

// A Null field shows as an empty box rather than as the variant's text.
QString TextOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The order of the record set's current row: its status as read and all it returned.
discharge::DcrOrder Snapshot(ado::Recordset& rs) {
  discharge::DcrOrder order;
  order.status = modGlobals::CheckNull(rs.Fields(QStringLiteral("RecordStatus")).Value());
  // Fields are read by index, so the snapshot holds every column in the order the procedure
  // returns them.
  for (int i = 0; i < rs.FieldCount(); ++i) order.values << rs.Fields(i).Value();
  return order;
}

// A date picker shows the date at midnight, a time picker the time of day.
QDateTime DateOnly(const QDateTime& at) { return QDateTime(at.date(), QTime(0, 0)); }
// Seconds are kept and milliseconds are dropped; the date part is today's, since the time picker
// shows only the time.
QDateTime TimeOnly(const QDateTime& at) {
  return QDateTime(QDate::currentDate(), QTime(at.time().hour(), at.time().minute(), at.time().second()));
}

}  // namespace
}  // namespace hbps_file

frmHBPS::frmHBPS() {
  setObjectName(QStringLiteral("frmHBPS"));
  setWindowTitle(QStringLiteral("Discharge Order"));
  setModal(true);

  Frame1 = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Discharge Information"));
  auto* f1 = new QGridLayout(Frame1);
  dtpOrder = hbps_file::Picker(Frame1, QStringLiteral("dtpOrder"), false);
  forms::AddLabelled(f1, 0, 0, QStringLiteral("Ordered Date"), dtpOrder);
  dtpOrderTime = hbps_file::Picker(Frame1, QStringLiteral("dtpOrderTime"), true);
  forms::AddLabelled(f1, 1, 0, QStringLiteral("Ordered Time "), dtpOrderTime);
  dtpBill = hbps_file::Picker(Frame1, QStringLiteral("dtpBill"), false);
  forms::AddLabelled(f1, 2, 0, QStringLiteral("Bill Up To"), dtpBill);
  f1->setRowStretch(3, 1);

  Frame2 = forms::Frame(this, QStringLiteral("Frame2"), QStringLiteral("Operation Information"));
  auto* f2 = new QGridLayout(Frame2);
  Label4 = forms::Label(Frame2, QStringLiteral("With Operation ?"), QStringLiteral("Label4"));
  auto* options = new QHBoxLayout;
  // Index 0 is "Yes" and index 1 is "No". A new window starts on "No", with the operation controls
  // disabled to match.
  optWithOperation.add(0, forms::Make<QRadioButton>(Frame2))->setText(QStringLiteral("Yes"));
  optWithOperation.add(1, forms::Make<QRadioButton>(Frame2))->setText(QStringLiteral("No"));
  optWithOperation(1)->setChecked(true);
  options->addWidget(optWithOperation(0));
  options->addWidget(optWithOperation(1));
  options->addStretch(1);
  f2->addWidget(Label4, 0, 0, Qt::AlignRight);
  f2->addLayout(options, 0, 1);
  dtpOperation = hbps_file::Picker(Frame2, QStringLiteral("dtpOperation"), false);
  forms::AddLabelled(f2, 1, 0, QStringLiteral("Operation Date"), dtpOperation);
  dtpOperTime = hbps_file::Picker(Frame2, QStringLiteral("dtpOperTime"), true);
  forms::AddLabelled(f2, 2, 0, QStringLiteral("Operation Time"), dtpOperTime);
  txtOperation = discharge::TextArea(Frame2, QStringLiteral("txtOperation"), 2);
  forms::AddLabelled(f2, 3, 0, QStringLiteral("Operation Procedure "), txtOperation)
      ->setAlignment(Qt::AlignRight | Qt::AlignTop);
  txtOperation->setEnabled(false);
  f2->setColumnStretch(1, 1);

  Frame3 = forms::Frame(this, QStringLiteral("Frame3"), QStringLiteral("Medical Diagnosis"));
  txtMedDiagnosis = discharge::TextArea(Frame3, QStringLiteral("txtMedDiagnosis"), 3);
  (new QVBoxLayout(Frame3))->addWidget(txtMedDiagnosis);

  // The doctors' names and amounts line up under the heading in a fixed font.
  Frame4 = forms::Frame(this, QStringLiteral("Frame4"), QStringLiteral("Medical Fees"));
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The 35 spaces put "Amount" over the amount column of the fixed-font fee text below.
  lblMed =
      forms::Label(Frame4, QStringLiteral("Doctor Name") + QString(35, QLatin1Char(' ')) + QStringLiteral("Amount"),
                   QStringLiteral("lblMed"));
  lblMed->setFont(fixed);
  txtMedicalFees = discharge::TextArea(Frame4, QStringLiteral("txtMedicalFees"), 4);
  txtMedicalFees->setFont(fixed);
  txtMedicalFees->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* f4 = new QVBoxLayout(Frame4);
  f4->addWidget(lblMed);
  f4->addWidget(txtMedicalFees);

  Frame5 = forms::Frame(this, QStringLiteral("Frame5"), QStringLiteral("Remarks"));
  txtRemarks = discharge::TextArea(Frame5, QStringLiteral("txtRemarks"), 3);
  (new QVBoxLayout(Frame5))->addWidget(txtRemarks);

  // The send button is index 1 and Cancel is index 2; Command1_Click uses these numbers, and no
  // index 0 exists.
  Command1.add(1, forms::Button(this, {}, QStringLiteral("Save && Send Final Discharge Notice to Billing")));
  Command1.add(2, forms::Button(this, {}, QStringLiteral("Cancel")));
  cmdRevoke = forms::Button(this, QStringLiteral("cmdRevoke"), QStringLiteral("Revoke Discharge Order"));
  // Only LoadDcrNotice turns revoke on, through ActionsForStatus, for a saved order whose status
  // allows it.
  cmdRevoke->setEnabled(false);

  StatusBar1 = forms::Make<controls::StatusBar>(this, QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  // Caption panels alternate with blank ones. Load writes Panels(2), (4) and (6), the blanks after
  // each caption, so the numbering counts from one.
  StatusBar1->AddPanel({}, 900, QStringLiteral("USERID"));
  StatusBar1->AddPanel({}, 1000);
  StatusBar1->AddPanel({}, 1300, QStringLiteral("BILLING DATE"));
  StatusBar1->AddPanel({}, 2700);
  StatusBar1->AddPanel({}, 1300, QStringLiteral("NOTICE DATE"));
  StatusBar1->AddPanel({}, 2700);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));

  auto* top = new QHBoxLayout;
  top->addWidget(Frame1);
  top->addWidget(Frame2, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addWidget(Frame3);
  outer->addWidget(Frame4);
  outer->addWidget(Frame5);
  auto* buttons = forms::ButtonRow({Command1(1), cmdRevoke, Command1(2)});
  outer->addLayout(buttons);
  outer->addWidget(StatusBar1);

  optWithOperation.onEach(&QRadioButton::clicked, this, [this](int Index) { optWithOperation_Click(Index); });
  Command1.onEach(&QPushButton::clicked, this, [this](int Index) { Command1_Click(Index); });
  forms::On(cmdRevoke, &QPushButton::clicked, this, [this] { cmdRevoke_Click(); });
  forms::OnTimer(Timer1, this, [this] { Timer1_Timer(); });
  // Only the three date pickers are clamped again as they change; the time pickers carry no
  // limits.
  for (controls::DatePicker* picker : {dtpOrder, dtpOperation, dtpBill}) {
    forms::On(picker, &controls::DatePicker::Change, this, [this, picker] { ApplyLimits(picker); });
    forms::On(picker, &controls::DatePicker::editingFinished, this, [this, picker] { ApplyLimits(picker); });
  }

  // The window previews keys: the apostrophe never arrives; the texts are typed in capitals.
  forms::DiscardApostrophe(this);
  // Only the four free-text boxes are turned to capitals; the pickers are left alone.
  for (QWidget* box : {static_cast<QWidget*>(txtMedDiagnosis), static_cast<QWidget*>(txtMedicalFees),
                       static_cast<QWidget*>(txtOperation), static_cast<QWidget*>(txtRemarks)})
    discharge::UpperCaseKeys(box);
}

// QPointer reads null once the chart is destroyed, and then the admission number is empty.
QString frmHBPS::admissionNumber() const { return Chart ? Chart->txtId->text() : QString(); }

void frmHBPS::Form_Load() {
  try {
    Load();
  } catch (const std::exception& error) {
    // Nothing can be sent over an order that could not be read.
    Timer1->stop();
    forms::ReportError(error);
    // The close is queued to the event loop, so it happens after Form_Load has returned rather
    // than inside the showing.
    QTimer::singleShot(0, this, [this] { forms::Unload(this); });
  }
}

void frmHBPS::Load() {
  // The Form_Load handler turns this into a reported error and a closed window.
  if (!Chart) throw std::runtime_error("The discharge order needs the patient's chart.");
  StatusBar1->Panels(4)->clear();
  StatusBar1->Panels(6)->clear();
  // Disabled first, so a stored order without an operation, or a new order, leaves them off;
  // LoadDcrNotice turns them on again for an order with an operation.
  dtpOperation->setEnabled(false);
  dtpOperTime->setEnabled(false);
  txtOperation->setEnabled(false);

  // The component holds the chart's own stay from here on.
  const discharge::ChartStay stay = discharge::ReadChartStay(*Chart);
  admissionDate_ = stay.AdmissionDate.date();
  // Refreshes ServerDateTime, so today_ and the new order's defaults follow the server clock
  // rather than the workstation's.
  modGlobals::GetServerDate();
  today_ = modGlobals::ServerDateTime.date();

  if (LoadDcrNotice()) {
    StatusBar1->Panels(4)->setText(stay.BillingDate.isValid() ? forms::Format(stay.BillingDate, hbps_file::kDateTime)
                                                              : QString());
  } else {
    optWithOperation(0)->setChecked(false);
    optWithOperation(1)->setChecked(true);
    const QDateTime now = modGlobals::ServerDateTime;
    {
      // Signals are blocked so ApplyLimits does not run for these values and put back the
      // admission-date minimum. A new order's operation date is thus held to today until the nurse
      // picks "Yes".
      const QSignalBlocker a(dtpOrder), b(dtpBill), c(dtpOperation), d(dtpOrderTime), e(dtpOperTime);
      dtpOrder->setMinDate(today_);
      dtpBill->setMinDate(today_);
      dtpOperation->setMinDate(today_);
      dtpOperation->setMaxDate(today_);
      dtpOrder->setValue(hbps_file::DateOnly(now));
      dtpBill->setValue(hbps_file::DateOnly(now));
      dtpOperation->setValue(hbps_file::DateOnly(now));
      dtpOrderTime->setValue(hbps_file::TimeOnly(now));
      dtpOperTime->setValue(hbps_file::TimeOnly(now));
    }
    // An outpatient starts with a blank diagnosis and procedure rather than the stay's.
    txtMedDiagnosis->setPlainText(stay.outPatient ? QString() : stay.FinalDiagnosis);
    txtOperation->setPlainText(stay.outPatient ? QString() : stay.Procedures);
  }
  StatusBar1->Panels(2)->setText(discharge::EmployeeCode());
  // Started after both branches; Timer1_Timer acts only on a status of "Y".
  Timer1->start(1000);
}

bool frmHBPS::LoadDcrNotice() {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {admissionNumber().trimmed()}),
          modGlobals::Conn(), ado::adOpenDynamic, ado::adLockOptimistic);
  // With no row the controls are left as they are, and Load fills in the new-order defaults.
  if (rs.Eof()) {
    rs.Close();
    return false;
  }
  shown_ = hbps_file::Snapshot(rs);
  auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).Value(); };
  const QString status = modGlobals::CheckNull(field("RecordStatus"));
  const discharge::DcrActions actions = discharge::ActionsForStatus(true, status);
  Command1(1)->setEnabled(actions.send);
  cmdRevoke->setEnabled(actions.revoke);

  const QVariant operation = field("OperationDate");
  {
    const QSignalBlocker a(dtpOrder), b(dtpBill), c(dtpOperation), d(dtpOrderTime), e(dtpOperTime);
    // A saved order may be dated from admission to today; the bill date has no upper limit. Limits
    // are set before the stored values are put in.
    dtpOrder->setMinDate(admissionDate_);
    dtpOrder->setMaxDate(today_);
    dtpBill->setMinDate(admissionDate_);
    dtpBill->clearMaximumDateTime();
    dtpOperation->setMinDate(admissionDate_);
    dtpOperation->setMaxDate(today_);
    const QDateTime billUpTo = field("BillUpTo").toDateTime();
    // When BillUpTo is not valid, the bill picker keeps the value it already held.
    if (billUpTo.isValid()) dtpBill->setValue(hbps_file::DateOnly(billUpTo));
    if (!operation.isNull()) {
      const QDateTime at = operation.toDateTime();
      dtpOperation->setValue(hbps_file::DateOnly(at));
      dtpOperTime->setValue(hbps_file::TimeOnly(at));
    }
    const QDateTime ordered = field("OrderedDate").toDateTime();
    if (ordered.isValid()) {
      dtpOrder->setValue(hbps_file::DateOnly(ordered));
      dtpOrderTime->setValue(hbps_file::TimeOnly(ordered));
    }
  }
  // Whether the order has an operation is judged only by OperationDate being non-Null, not by the
  // procedure text.
  const bool withOperation = !operation.isNull();
  optWithOperation(withOperation ? 0 : 1)->setChecked(true);
  dtpOperation->setEnabled(withOperation);
  dtpOperTime->setEnabled(withOperation);
  txtOperation->setEnabled(withOperation);
  // Without an operation the procedure box is left as it was; SendOrder then sends an empty
  // procedure, since "No" is checked.
  if (withOperation) txtOperation->setPlainText(hbps_file::TextOf(field("Procedures")));
  txtMedicalFees->setPlainText(hbps_file::TextOf(field("MedicalFees")));
  txtRemarks->setPlainText(hbps_file::TextOf(field("Remarks")));
  txtMedDiagnosis->setPlainText(hbps_file::TextOf(field("FinalDiagnosis")));
  // The notice date shows only for "P" and "F", as ActionsForStatus decides.
  StatusBar1->Panels(6)->setText(actions.noticeDate ? forms::Format(field("Noticedate"), hbps_file::kDateTime)
                                                    : QString());
  // Set last, once the row has been read in full; Timer1_Timer and Reload rely on this value.
  dcrStatus_ = status;
  rs.Close();
  return true;
}

std::optional<discharge::DcrOrder> frmHBPS::ReadOrder() {
  ado::Recordset rs;
  // Called from RecheckOrder inside the caller's transaction, so the save decides on this reading.
  rs.Open(ado::ProcCall(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {admissionNumber().trimmed()}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  std::optional<discharge::DcrOrder> order;
  if (!rs.Eof()) order = hbps_file::Snapshot(rs);
  rs.Close();
  return order;
}

void frmHBPS::RecheckOrder(discharge::DcrSave save) {
  const QString refusal = discharge::DcrRefusal(save, shown_, ReadOrder());
  // An empty refusal lets the save go on; otherwise the exception ends the transaction before
  // anything runs.
  if (!refusal.isEmpty()) throw core::ChangedMeanwhile(refusal);
}

void frmHBPS::Reload() {
  // As a new opening finds the window: no order read yet, nothing typed.
  shown_.reset();
  dcrStatus_.clear();
  Command1(1)->setEnabled(true);
  cmdRevoke->setEnabled(false);
  txtMedicalFees->clear();
  txtRemarks->clear();
  Form_Load();
}

void frmHBPS::ApplyLimits(controls::DatePicker* picker) {
  // Nothing is done until Load has set the admission date, so changes made while the window is
  // being built are ignored.
  if (!admissionDate_.isValid()) return;
  picker->setMinDate(admissionDate_);
  // The picker that changed gets its own limits: from the admission date, and up to today except
  // for the bill date.
  if (picker == dtpBill)
    picker->clearMaximumDateTime();
  else
    picker->setMaxDate(today_);
}

void frmHBPS::optWithOperation_Click(int Index) {
  // Widens the operation date from today-only (a new order) to the admission-to-today range before
  // it is enabled.
  ApplyLimits(dtpOperation);
  const bool with = Index == 0;
  dtpOperation->setEnabled(with);
  dtpOperTime->setEnabled(with);
  txtOperation->setEnabled(with);
}

void frmHBPS::Command1_Click(int Index) {
  if (Index == 1) {
    SendOrder();
  } else if (Index == 2) {
    forms::Unload(this);
  }
}

void frmHBPS::SendOrder() {
  using namespace modGlobals;
  // The pickers are read before the user is validated, so the dates sent are the ones on screen
  // when Send was clicked.
  const QString ordered = discharge::DateTimeText(dtpOrder->Value(), dtpOrderTime->Value());
  const QString operation = discharge::DateTimeText(dtpOperation->Value(), dtpOperTime->Value());
  // Refreshes ServerDateTime, which is sent as the notice time.
  GetServerDate();
  if (!core::ValidatedUser(
          {.right = core::UserRightCode::DietAndDischargeOrder, .refusal = core::Refusal::SendClearanceOrder}))
    return;
  const QString id = admissionNumber();
  const bool outPatient = core::IsOutPatientNumber(id.trimmed());
  // A refusal by the chart's gates leaves the order as she filled it in.
  bool barred = false;
  // Inside the transaction, the order is checked again before the chart's gates are asked. The
  // gate refusal sets `barred`, so the second callback refreshes the chart's lists instead of
  // reloading the window, which would wipe what the nurse typed.
  const bool sent = core::SaveOrReload(
      [&] {
        ado::Transaction send(Conn());
        // Decided on the order as it stands now, after the validation: another
        // nurse's order, or billing's, is never overwritten unseen.
        RecheckOrder(discharge::DcrSave::Send);
        const QString bar = BarRefusal(id);
        if (!bar.isEmpty()) {
          barred = true;
          throw core::ChangedMeanwhile(bar);
        }
        // The procedure text is sent only when "Yes" is checked. The status sent is "F", and the
        // patient type is "O" or "I" by the admission number.
        Conn().Execute(ado::ProcCall(
            QStringLiteral("STATION..Nurse_SendDcrNotice"),
            {id, ValidatedUserID, forms::Format(ServerDateTime, hbps_file::kDateTime), ordered,
             forms::Format(dtpBill->Value(), hbps_file::kDateTime), operation, txtMedDiagnosis->toPlainText(),
             optWithOperation(0)->isChecked() ? txtOperation->toPlainText() : QString(), txtMedicalFees->toPlainText(),
             txtRemarks->toPlainText(), QStringLiteral("F"), Chart ? Chart->PatientName.trimmed() : QString(),
             outPatient ? QStringLiteral("O") : QStringLiteral("I"), QStringLiteral("RR")}));
        send.Commit();
      },
      [&] {
        if (!barred) {
          Reload();
        } else if (Chart) {
          // The chart's lists show the request the order waits for.
          Chart->Get_CanPenProc();
        }
      });
  // The window closes only after a commit; any refusal or failure leaves it open.
  if (sent) forms::Unload(this);
}

QString frmHBPS::BarRefusal(const QString& id) {
  const QString kept = QStringLiteral(" The discharge order was not sent; what you filled in is still on screen.");
  // Each bar joins its message with `kept`. `None` falls through to the empty return, which lets
  // SendOrder go on.
  switch (chart::DischargeOrderBarOf(id)) {
    case chart::DischargeOrderBar::None:
      break;
    case chart::DischargeOrderBar::PendingRequests:
      return QStringLiteral(
                 "A request of this patient was sent to a department while the discharge order was being "
                 "filled in, and it is still pending.") +
             kept;
    case chart::DischargeOrderBar::RemoteControlCharges:
      return QStringLiteral(
                 "A remote-control charge was posted to the patient's account while the discharge order "
                 "was being filled in: it must be credited first.") +
             kept;
  }
  return {};
}

void frmHBPS::cmdRevoke_Click() {
  using namespace modGlobals;
  if (forms::MsgBox(QStringLiteral("Are you sure you want to Revoke the Discharge Order?"),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  // The cancellation dialog supplies ValidationRemarks, which the revoke procedure stores with the
  // user.
  if (!core::ValidatedUser({.dialog = core::Validation::Cancellation,
                            .right = core::UserRightCode::DietAndDischargeOrder,
                            .refusal = core::Refusal::SendClearanceOrder,
                            .question = QStringLiteral("You have entered invalid user information! \nAre you sure "
                                                       "you want to revoke  Discharge Order?"),
                            .questionTitle = QStringLiteral("Confirmation")}))
    return;
  // The recheck comes first, so a revoke over an order printed, held or changed since it was read
  // is refused and the window reloads.
  const bool revoked = core::SaveOrReload(
      [&] {
        ado::Transaction revoke(Conn());
        RecheckOrder(discharge::DcrSave::Revoke);
        Conn().Execute(ado::ProcCall(QStringLiteral("Billing..sp_Billing_RevokeHBPS"),
                                     {admissionNumber().trimmed(), ValidatedUserID, ValidationRemarks}));
        revoke.Commit();
      },
      [this] { Reload(); });
  if (!revoked) return;
  forms::MsgBox(QStringLiteral("Discharge Order Successfully Revoked!"), forms::vbExclamation);
  forms::Unload(this);
}

void frmHBPS::Timer1_Timer() {
  // dcrStatus_ is set only when the order is read, so the window closes at the next tick only if
  // that reading found "Y". The timer is stopped before the message box, so ticks do not stack up
  // behind it.
  if (dcrStatus_ != QLatin1String("Y")) return;
  Timer1->stop();
  forms::MsgBox(QStringLiteral("The Patient`s Processing Sheet Has Been Forwarded To Billing..."), forms::vbOKOnly);
  forms::Unload(this);
}

// Stops the polling however the window closes, including the queued close after a failed load.
void frmHBPS::Form_Unload() { Timer1->stop(); }

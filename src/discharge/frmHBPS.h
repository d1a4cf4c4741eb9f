#pragma once
// "Discharge Order": the chart's patient is to go home. The nurse fills in
// the ordered date and time, the date up to which the bill runs, the
// operation (date, time, procedure), the medical diagnosis, the doctors'
// fees and remarks, and sends them to billing as the final discharge order
// (status "F"). Until billing prints the processing sheet ("P") the station
// may send it again or revoke it. The chart opens it modally for its patient:
//
//   frmHBPS& w = forms::Form<frmHBPS>::instance();
//   w.Chart = &chart;             // the admission number and name come from its header
//   forms::ShowModal(w);          // the order loads as the window is shown
//   forms::Form<frmHBPS>::unload();
//
// A load that fails is reported and the window closes. The send and the
// revocation each run in one transaction; a failure leaves nothing stored and
// the window as it was, for a retry. The send asks the chart's gates again
// inside its transaction: a request sent, or a remote-control charge posted,
// while the nurse filled in the order refuses it in plain words, and what she
// filled in stays on screen.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class frmFinal;

namespace controls {
class DatePicker;
class StatusBar;
}  // namespace controls

namespace discharge {

// What the window offers for a saved order's status (trimmed): whether the
// order may be sent and revoked, and whether its notice date shows.
struct DcrActions {
  bool send = true;
  bool revoke = false;
  bool noticeDate = false;
  bool operator==(const DcrActions&) const = default;
};
// No order yet (`saved` false), "P", "F", "R" and any other status.
DcrActions ActionsForStatus(bool saved, const QString& status);

// A saved order as one reading found it: its status as read and every value
// the reading returned, so that a later reading tells whether anyone changed it.
struct DcrOrder {
  QString status;
  QVariantList values;
  bool operator==(const DcrOrder&) const = default;
};

enum class DcrSave { Send, Revoke };

// Whether `save` may go on over the order as read inside its transaction
// (`now`; none: no order), when the window showed `shown`: "" when it may,
// else what the nurse is told. Billing's states "P", "R" and "Y" refuse both;
// an order sent, changed or revoked since the window read it refuses both, so
// a send never replaces an order the nurse has not seen.
QString DcrRefusal(DcrSave save, const std::optional<DcrOrder>& shown, const std::optional<DcrOrder>& now);

}  // namespace discharge

class frmHBPS : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmHBPS();

  // The chart whose patient the order is for; set before the window is shown.
  QPointer<frmFinal> Chart;

  QGroupBox* Frame1;  // "Discharge Information"
  QGroupBox* Frame2;  // "Operation Information"
  QGroupBox* Frame3;  // "Medical Diagnosis"
  QGroupBox* Frame4;  // "Medical Fees"
  QGroupBox* Frame5;  // "Remarks"
  controls::DatePicker* dtpOrder;
  controls::DatePicker* dtpOrderTime;
  controls::DatePicker* dtpBill;
  QLabel* Label4;  // "With Operation ?"
  // (0) "Yes", (1) "No".
  forms::ControlArray<QRadioButton> optWithOperation{QStringLiteral("optWithOperation")};
  controls::DatePicker* dtpOperation;
  controls::DatePicker* dtpOperTime;
  QPlainTextEdit* txtOperation;
  QPlainTextEdit* txtMedDiagnosis;
  QLabel* lblMed;
  QPlainTextEdit* txtMedicalFees;
  QPlainTextEdit* txtRemarks;
  // (1) send, (2) "Cancel".
  forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};
  QPushButton* cmdRevoke;
  controls::StatusBar* StatusBar1;
  QTimer* Timer1;

  // The saved order's status as read (one blank for a Null one); empty
  // while there is no saved order.
  const QString& DcrStatus() const { return dcrStatus_; }

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void optWithOperation_Click(int Index);
  void Command1_Click(int Index);
  void cmdRevoke_Click();
  void Timer1_Timer();

 protected:
  void Form_Unload() override;

 private:
  void Load();
  // Shows the order as it now stands, after a save found it changed.
  void Reload();
  bool LoadDcrNotice();
  // The admission's order as the server holds it now; none when there is none.
  std::optional<discharge::DcrOrder> ReadOrder();
  // Refuses `save` (ChangedMeanwhile) unless the order read now allows it.
  void RecheckOrder(discharge::DcrSave save);
  // What the nurse is told when the chart's gate of the order, asked as the
  // chart asked it before the window opened, finds a request pending or a
  // remote-control charge not yet credited; empty when it finds neither.
  QString BarRefusal(const QString& admission);
  // The admission date and today as the date limits use them.
  void ApplyLimits(controls::DatePicker* picker);
  void SendOrder();
  QString admissionNumber() const;

  QString dcrStatus_;
  // The order the window shows; none while it shows a new one.
  std::optional<discharge::DcrOrder> shown_;
  QDate admissionDate_;
  QDate today_;
};

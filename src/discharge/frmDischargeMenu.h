#pragma once
// "Discharges /Room Transfer": the chart's window for moving its patient to
// another room. It always opens on "Room Transfer"; patients are discharged
// in the discharge list (frmDischargeComm), so the "Discharge Patient" page
// stays unavailable. The chart opens it modally:
//
//   frmDischargeMenu& w = forms::Form<frmDischargeMenu>::instance();
//   w.Chart = &chart;                     // admission, room and pending requests come from it
//   w.txtAdmDate->setText(...);           // F8 only: the stay's admission date and time
//   forms::ShowModal(w);
//   forms::Form<frmDischargeMenu>::unload();
//
// An admission that keeps a maintained room goes back to it: the new room is
// that room and cannot be typed over (her typing there is answered with why),
// and the window opens on Addition Beds, the first control she can change. A saved transfer marks the maintained
// room released ("R") in the same transaction, then closes this window and
// the chart. A failure leaves the admission in its old room and the window
// as it was, for a retry.
//
// The save decides inside its transaction, after the question: a room that
// has no free bed left (another patient was moved into it meanwhile), or a
// request of the patient pending at a department when the room is another
// station's, refuses the transfer; the nurse is told, the new room is
// emptied and the chart's request lists are read again.
//
// The new room is checked when the nurse leaves it for another control, on
// Enter and at the save; Cancel, Esc and the close box close the window at
// once, with nothing checked, shown or written.

#include <QDateTime>
#include <QPointer>
#include <QString>

#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class frmFinal;

namespace controls {
class DatePicker;
}

class frmDischargeMenu : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmDischargeMenu();

  // The chart whose patient is moved; set before the window is shown.
  QPointer<frmFinal> Chart;

  QTabWidget* SSTab1;
  // Page 0 "Discharge Patient" (unavailable).
  QLineEdit* txtAdmDate;
  QLineEdit* txtADMTime;
  // Page 1 "Room Transfer".
  QLineEdit* txtOldRoom;
  QLineEdit* txtOldStation;
  QLineEdit* txtNewRoom;
  QLineEdit* txtNewStation;
  QCheckBox* chkAdditionBeds;
  controls::DatePicker* dtpTimeTransfer;
  // (0) "Save New Room", (1) "Cancel".
  forms::ControlArray<QPushButton> cmdTransfer{QStringLiteral("cmdTransfer")};

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void SSTab1_Click(int PreviousTab);
  void LoadMaintainedRoom();
  // The new room's validation (on leaving the box and on Enter): false keeps the focus in the box.
  bool txtNewRoom_Validate();
  // The transfer time's validation (on leaving the picker): false when it was refused.
  bool dtpTimeTransfer_Validate();
  void cmdTransfer_Click(int Index);

 private:
  void SaveNewRoom();
  // Refuses the transfer (ChangedMeanwhile) unless the room and the
  // admission's requests, as they stand now, allow it.
  void RecheckTransfer(const QString& id, bool additionalBed);
  // After a refused transfer: the new room to choose again, the chart's lists as they stand.
  void ReloadAfterRefusal();
  QString admissionNumber() const;

  // Her typing into the boxes of a kept room is answered with why it changes nothing.
  void RefuseTypingOverKeptRoom();

  QDateTime admitted_;
  // The maintained room the admission keeps, the new room fixed to it; empty when none.
  QString keptRoom_;
  // The room text the last validation accepted; a different text is validated before a save.
  QString acceptedRoom_;
};

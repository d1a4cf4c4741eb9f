#pragma once
// The recovery-room stay of one admission: when the patient entered the
// recovery room and, once he has left, when he left. Each save keeps the
// earlier version as a superseded row; a reset cancels every row in force.
// Neither writes when another workstation saved or reset the stay since the
// window loaded it: the nurse is told who and when, and her entries stay.
// The main window opens it for the current patient:
//
//   frmRRStay& w = forms::Form<frmRRStay>::instance();
//   w.IDNum = admission;
//   w.lblHeading(0)->setText("Stay Time - " + patientName);
//   forms::ShowModal(w);            // the stay loads as it is shown
//   forms::Form<frmRRStay>::unload();

#include <QString>

#include "core/storedrecord.h"
#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace controls {
class DatePicker;
}

class frmRRStay : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmRRStay();

  // The admission number; set before the window is shown.
  QString IDNum;

  // (0) the heading, (1) and (4) the captions of the pickers, (2) "Save",
  // (3) "Close" and (5) "Reset", labels that act as buttons.
  forms::ControlArray<QLabel> lblHeading{QStringLiteral("lblHeading")};
  // (0) entry date, (1) entry time, (2) exit date, (3) exit time.
  forms::ControlArray<controls::DatePicker> DTPicker1{QStringLiteral("DTPicker1")};
  QCheckBox* chkEnded;
  // (1), (2), (3): the shapes behind "Save", "Close" and "Reset".
  forms::ControlArray<QFrame> Shape1{QStringLiteral("Shape1")};

  // Whether the admission has a current stay (a row in force, not superseded).
  bool CheckPreviousRRStay(const QString& IDNum);

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void chkEnded_Click();
  void DTPicker1_Change(int Index);
  void lblHeading_Click(int Index);
  void lblHeading_MouseDown(int Index);
  void lblHeading_MouseUp(int Index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadRRStay(const QString& IDNum);
  void Save();
  void Reset();
  // The current stay as the load showed it: a save or a reset writes only
  // while the server still holds it so.
  core::StoredRecord shown_;
};

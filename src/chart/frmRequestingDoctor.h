#pragma once
// "Enter Requesting Doctor": asks, just before a request is saved, which
// doctor asked for it. It proposes the chart patient's first attending doctor
// (AttendingDoctor1Code), looks codes up in the doctors' catalogue, and takes
// a typed name for the code "0" (a doctor the catalogue does not hold).
//
//   forms::ShowModal(forms::Form<frmRequestingDoctor>::instance());   // gone when it returns
//   save(modGlobals::RequestingDoctorCode, modGlobals::RequestingDoctorName);
//
// OK, with a doctor code and a name, is the only way out; it hands them back
// in RequestingDoctorCode and RequestingDoctorName. There is no Cancel, and
// Esc does nothing. Should the window system close it anyway, both come back
// empty, and the caller's save goes on with no doctor named.
//
// Leaving either box (or OK) checks the code first: "0" needs a typed name,
// any other code must be a catalogue doctor, whose code and name then fill
// the boxes; a code that names no doctor empties the name box. A failed
// check keeps the focus in the box being left (its text selected),
// or sends it to the name box that "0" wants filled. Enter in either box
// presses OK (in the code box once the code has been looked up afresh), save
// after a doctor taken from the list: the dialog then stays, code and name
// filled, for OK or Enter again.

#include <QDialog>

#include "platform/forms/vb.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmRequestingDoctor : public QDialog {
  Q_OBJECT
 public:
  frmRequestingDoctor();

  QLabel* Label1;
  QLabel* Label2;
  // (1) the doctor's code, (0) the name (disabled unless the code is "0").
  forms::ControlArray<QLineEdit> txtRequestingDoctor{QStringLiteral("txtRequestingDoctor")};
  QToolButton* cmdReqDoc;
  QPushButton* cmdOption;  // "OK"

  // The check leaving a box runs; true when the code (and name) may stand.
  bool LeaveCheck();
  void cmdReqDoc_Click();
  void cmdOption_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QLineEdit* code() const { return txtRequestingDoctor[1]; }
  QLineEdit* name() const { return txtRequestingDoctor[0]; }
  bool shown_ = false;
};

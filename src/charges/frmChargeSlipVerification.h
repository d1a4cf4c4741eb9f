#pragma once
// The charge slip setting: the station's next charge slip sequence number
// (the counter of STATION..tbRRChargeSlip; a slip is "C" + n + "R"). The
// main window's menu opens it modally for a validated user with the right.
//
// Each activation shows the stored counter and the station. Save, or Enter
// in the box, runs SetNextChargeSlip: the typed number, advanced past every
// number already used as a reference by billing or the stock cards (the
// counter written at each step), becomes the counter and is announced. The
// box takes digits, "." and "/"; any other key is dropped and sets nothing.
// Close and the exit picture change nothing. The station search stays
// disabled: there is one counter, which no station choice would change.

#include <QString>

#include "chargeentry/labeldialog.h"

class QLineEdit;

class frmChargeSlipVerification : public charges::LabelDialog {
  Q_OBJECT
 public:
  frmChargeSlipVerification();

  QLabel* lblHeading;
  // (0) "Charge Slip #", (1) "Nurse Station".
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
  QLineEdit* txtChargeSlip;
  // (0) the station's code, (1) its name.
  forms::ControlArray<QLabel> lblStation{QStringLiteral("lblStation")};
  QLabel* imgSearch;

  // (0) "Close", (1) "Save".
  void lblExit_Click(int Index) override;
  // True when the counter was set and announced.
  bool SetNextChargeSlip();
  // What each activation shows.
  void Form_Activate();

 protected:
  bool event(QEvent* event) override;

 private:
  // The counter row, read for update; false (and told) when there is none.
  void readCounter();
};

#pragma once
// The oxygen reading of one oxygen line of an entry grid: the tank, its
// initial and last pressure (PSI), and the consumption they make. The
// quantity step of an entry grid opens it:
//
//   frmPSIReading& psi = forms::Form<frmPSIReading>::instance();
//   psi.Code = code; psi.Description = description;
//   psi.Grid = grid; psi.SelectedRow = row;
//   forms::ShowModal(psi);
//   ... modGlobals::PSIConsumed, and the row's columns 11 to 14 ...
//
// Each showing starts with the readings locked and the tank box open. Enter
// in the tank box looks the tank's last recorded reading up (LookupTank):
// a tank never read, used up or recorded with a negative difference opens
// both readings; a tank that continues gives its last reading as the initial
// one and opens only the last reading. Once the readings are open the tank
// box is locked. The client "KDL" looks a tank up whatever its item: a tank
// used up is refused, a tank of another item is told.
//
// Left by "Save" with valid readings: columns 12 to 14 of the row take the
// initial and last readings and the tank as typed, PSIConsumed the
// consumption to the nearest whole number (a half to the even one). "Close":
// column 11 "0", columns 12 to 14 emptied, PSIConsumed 0. The exit picture
// (or Esc): nothing changes. A refusal leaves the row and PSIConsumed as
// they were and the window open. The boxes take digits, "." and "/" only.

#include <QString>

#include "chargeentry/labeldialog.h"

class QLineEdit;

namespace controls {
class FlexGrid;
}

namespace charges {
// The most PSIConsumed holds (a 16-bit number).
constexpr int kMostPSIConsumed = 32767;
// A consumption as PSIConsumed takes it: the nearest whole number, a half to the even one.
double RoundedConsumption(double consumed);
}  // namespace charges

class frmPSIReading : public charges::LabelDialog {
  Q_OBJECT
 public:
  frmPSIReading();

  controls::FlexGrid* Grid = nullptr;
  qint16 SelectedRow = 0;
  QString Code;
  QString Description;

  QLabel* lblPSI;
  // (0) "Code", (1) "Description", (2) "Tank #", (3) "Initial Reading", (4) "Last Reading", (5) "Qty. Consumed".
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
  QLabel* lblCode;
  QLabel* lblDescription;
  QLineEdit* txtTank;
  QLineEdit* txtInitialReading;
  QLineEdit* txtLastReading;
  QLabel* lblConsumed;

  // (0) "Close", (1) "Save".
  void lblExit_Click(int Index) override;
  void LookupTank();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Load();
  void initialReadingEnter();
  void lastReadingEnter();
  bool CheckInitialReading();
  bool CheckLastReading();
  bool checkTank();
  void save();
  void close0();
  // The readings open for typing (both, or only the last one after a continuing tank).
  void openReadings(bool both);
  static void refocus(QLineEdit* box, bool selectAll);
};

#pragma once
// The station's patients ready for discharge (billing has printed their
// processing sheet), and the discharge of the one the nurse picks, with his
// final diagnosis. The main window opens it modally from its blinking
// discharge button and from "genie":
//
//   forms::ShowModal(forms::Form<frmDischargeComm>::instance());   // the list loads as it is shown
//   forms::Form<frmDischargeComm>::unload();
//
// The window works on the picked row's admission, never on the main window's
// current patient. The discharge and the final diagnosis written into the
// history run in one transaction: a failure leaves the admission as it was
// and the window on the picked patient, for a retry.

#include <QDateTime>
#include <QString>

#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace controls {
class DatePicker;
class FlexGrid;
}  // namespace controls

namespace discharge {

// The codes sent for the chosen options: result "1" Recovered to "5"
// Diagnosis Only, disposition "1" Discharged to "6" HPR.
QString DischargeResultCode(int index);
QString DischargeDispositionCode(int index);

// Whether "Died" is chosen after a click on an option of either frame, given
// the chosen disposition (-1 none) and whether "Died" is chosen now: "Died"
// goes with "Autopsied" and with no other disposition.
bool DiedAfterClick(bool dispositionFrame, int disposition, bool died);

// The final diagnosis as the check reads it: without line breaks, trimmed.
QString DiagnosisCheckText(const QString& typed);

}  // namespace discharge

class frmDischargeComm : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmDischargeComm();

  QLabel* lblInfo;
  QLabel* lblPatient;
  QLabel* imgPatient;
  QLabel* imgLegend;
  QTabWidget* tabDcr;
  controls::FlexGrid* mshFlexDcrList;
  QLineEdit* txtAdmDate;
  QLineEdit* txtADMTime;
  forms::ControlArray<controls::DatePicker> dtpDCR{QStringLiteral("dtpDCR")};
  // (0) Discharged, (1) Transferred, (2) Absconded, (3) Autopsied, (4) DAMA/HAMA, (5) HPR.
  forms::ControlArray<QRadioButton> optDisposition{QStringLiteral("optDisposition")};
  // (0) Recovered, (1) Improved, (2) Unimproved, (3) Died, (4) Diagnosis Only.
  forms::ControlArray<QRadioButton> optResults{QStringLiteral("optResults")};
  QPlainTextEdit* txtFinalDiagnosis;
  // (0) "Exit", (1) "Save Discharge": labels over the pictures imgOption(0) and (1).
  forms::ControlArray<QLabel> lblExit{QStringLiteral("lblExit")};
  forms::ControlArray<QLabel> imgOption{QStringLiteral("imgOption")};

  // True when the picked admission's date-time is not later than
  // `DischargeDate` and that is not later than the server time read at the
  // pick, to the second. False without a picked admission.
  bool Check_Dcr(const QDateTime& DischargeDate) const;

  // The picked row's admission number ("" before a pick).
  const QString& PickedAdmission() const { return idNum_; }

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void LoadDischargeList();
  void mshFlexDcrList_DblClick();
  void lblExit_Click(int Index);
  void lblExit_MouseMove(int Index);
  void optDisposition_Click(int Index);
  void optResults_Click(int Index);

 private:
  void ClearPatient();
  void SaveDischarge();
  void setDied(bool died);

  QString idNum_, room_, doctor_;
  QString historyDiagnosis_;
  QDateTime pickTime_;
  QString resultCode_, dispositionCode_;
  bool loading_ = false;
};

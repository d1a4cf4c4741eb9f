#pragma once
// "Notification for Hemodialysis": the chart's window for asking the
// hemodialysis unit to treat its patient. The nurse names the treatment's
// date and time, duration, vascular access, dialyzer (picked from the unit's
// catalogue), consultant and resident, diagnosis, dialysate, heparin,
// protamine sulfate, other orders and whether it is paid cash or charged, and
// sends it; the unit refuses a second notification while one of the
// admission is pending. The window also lists the station's notifications
// ("List of Request Entered") and revokes a pending one on a double-click
// (the request under the pointer, whatever row a reload left current),
// in a transaction that reads it again first: one revoked at another
// workstation, taken by the unit or removed since the list was read is told
// in plain words, nothing is written and the list reloads.
// The chart opens it modally for its patient:
//
//   frmNotificationforHemodialysis& w = forms::Form<frmNotificationforHemodialysis>::instance();
//   w.IDNum = chart.txtId->text();
//   w.HospNum = chart.txtPno->text();
//   forms::ShowModal(w);        // loads as it is shown
//   forms::Form<frmNotificationforHemodialysis>::unload();
//
// The patient's header comes from the patient search component's admission;
// an admission it does not know leaves the header and the diagnosis empty.
// A failing load, save, list or revocation is reported and the window stays
// open.

#include <QString>

#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class ChosenRow;
class DatePicker;
class FlexGrid;
}  // namespace controls

namespace discharge {

// The classification shown for a patient class of tbPatient2 ("P-ay Patient"
// for "P", "S-ervice Patient" for any other); the notification carries its
// first letter.
QString HemodialysisClassification(const QString& patientClass);

}  // namespace discharge

class frmNotificationforHemodialysis : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmNotificationforHemodialysis();

  // The chart's admission and hospital numbers; set before the window is shown.
  QString IDNum;
  QString HospNum;

  QGroupBox* fraHemodialysis;
  // (0) to (8): last name, first name, middle name, birth date, age, sex, ward, room, classification.
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
  forms::ControlArray<QLabel> lblData{QStringLiteral("lblData")};
  // (0) the treatment's date, (1) its time.
  forms::ControlArray<controls::DatePicker> dtpHemo{QStringLiteral("dtpHemo")};
  QLineEdit* txtDuration;
  // (0) AVF, (1) AVS, (2) FC, (3) GRAFT, (4) JC, (5) SC.
  forms::ControlArray<QRadioButton> optAccessType{QStringLiteral("optAccessType")};
  // (0) the dialyzer's description, (1) its code (hidden).
  forms::ControlArray<QLineEdit> txtDialyzer{QStringLiteral("txtDialyzer")};
  QPushButton* cmdDialyzer;
  QFrame* Picture6;  // the dialyzer pick list, shown by a search
  controls::FlexGrid* mshflexDialyzer;
  // (0) the doctor's name, (1) his code (hidden).
  forms::ControlArray<QLineEdit> txtConsultant{QStringLiteral("txtConsultant")};
  QPushButton* cmdConsultant;
  forms::ControlArray<QLineEdit> txtResident{QStringLiteral("txtResident")};
  QPushButton* cmdResident;
  QPlainTextEdit* txtDiagnosis;
  // (0) Na, (1) K, (2) Glucose, (3) Ca, (4) KCL.
  forms::ControlArray<QRadioButton> optDialysate{QStringLiteral("optDialysate")};
  QLineEdit* txtHeparin;
  QLineEdit* txtPS;
  QPlainTextEdit* txtOthers;
  // (0) "Cash", (1) "Charge".
  forms::ControlArray<QRadioButton> optTransaction{QStringLiteral("optTransaction")};
  // (0) save and send, (1) "Exit".
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};
  QPushButton* cmdList;
  QGroupBox* fraList;
  controls::FlexGrid* mshflexLsitHemodialysis;

  // Whether the window shows its request list (the tall layout) or not (the compact one).
  bool ListShown() const { return listShown_; }

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void cmdOption_Click(int Index);
  void cmdList_Click();
  void cmdDialyzer_Click();
  void mshflexDialyzer_Click();
  void cmdConsultant_Click();
  void cmdResident_Click();
  void mshflexLsitHemodialysis_DblClick();

 private:
  void LoadDialyzerList();
  void LoadPatientData(const QString& id);
  bool CheckPendingNotification(const QString& id);
  // The request list read again, the request the nurse chose kept current.
  void LoadRequestList();
  void FillRequestList();
  void SendNotification();
  // The doctor list from the name box of `boxes`; a pick fills its name and code.
  void SearchDoctor(const forms::ControlArray<QLineEdit>& boxes);
  // The compact layout, or the tall one with the request list.
  void ShowList(bool shown);
  // Hides the pick list once the focus has gone elsewhere.
  void FocusMoved(QWidget* now);

  bool listShown_ = false;
  // The request she chose (a click, a move of hers, a double-click) in the request list.
  controls::ChosenRow* chosenRequest_;
};

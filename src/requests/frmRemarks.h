#pragma once
// "Remarks Entry": completes one picked examination before it enters the order
// basket: routine or STAT, free remarks, the reason of the procedure, the
// specimen of a laboratory exam (one taken at once, several picked from a
// list), AM pick-up of a laboratory exam and the portable machine of an x-ray
// or ultrasound exam. Enter stores the admission's transplant and dialysis
// tags again and hands the rest back in the shared order-entry values; Esc
// drops the pick.
//
//   frmRemarks& r = forms::Form<frmRemarks>::instance();   // a fresh window
//   requests::HandChart(r, chart);                          // its admission and caption
//   r.ExamID = code;  r.DeptID = "LB";                      // a laboratory exam, or:
//   r.DeptID = "XR";  r.lblSpecimen[1]->setEnabled(false);  r.cmdSpecimen->setEnabled(false);
//   forms::ShowModal(r);                                    // gone when it returns
//   if (modGlobals::RemarksCancelled) { modGlobals::RemarksCancelled = false; return; }   // drop the pick
//   ... RequestStat, RequestRemarks, RequestReason, SpecimenCode, TransplantID,
//       DialysisID, RequestAMPickUp, RequestPortable ...
//
// What the caller sets is read as the window is shown, so the order of the
// settings does not matter. Enter and Esc unload the window (so does the
// window system's close, as Esc), and the next showing starts afresh:
// nothing of an earlier dialog, patient or exam is kept.
//
// The reader row and on-call remarks below the Enter button are shown (the
// tall form) only for a heart station exam of the client WJD; what is typed
// there is looked up but handed to nobody.

#include <QDialog>
#include <QString>
#include <functional>

#include "core/storedrecord.h"
#include "platform/forms/vb.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace controls {
class FlexGrid;
class TextArea;
}  // namespace controls

namespace requests {
// The most a remarks, reason or on-call box takes.
constexpr int kRemarksLength = 100;
}  // namespace requests

class frmRemarks : public QDialog {
  Q_OBJECT
 public:
  frmRemarks();

  // Set by the caller before the show. ExamID is read for DeptID "LB" only.
  QString ExamID;
  QString DeptID;
  // The chart's admission (its txtId): the tags shown come from it and Enter
  // stores them for it. Empty: both tags "0", and Enter stores nothing. Tags
  // changed at another workstation since the dialog read them are not written
  // over: Enter says so, shows them and leaves the dialog open.
  QString AdmissionNumber;
  // Reloads the tags after Enter stored them; the chart hands its own
  // GetPatientTags, which also puts them into its caption. Unset: the shared
  // tag values alone are reloaded.
  std::function<void()> ReloadPatientTags;

  QLabel* lblExam;
  forms::ControlArray<QRadioButton> Option1{QStringLiteral("Option1")};  // (0) "Routine", (1) "Stat"
  QCheckBox* chkAMPickUp;
  QGroupBox* fraSpecimen;
  forms::ControlArray<QLabel> lblSpecimen{QStringLiteral("lblSpecimen")};  // (0) caption, (1) the specimen
  QPushButton* cmdSpecimen;
  QFrame* Picture1;  // the specimen picker, over the upper part of the window
  QLabel* lblHeading;
  controls::FlexGrid* mshflexSpecimen;
  QCheckBox* chkPortable;
  forms::ControlArray<QLabel> lblRemarks{QStringLiteral("lblRemarks")};  // (0) remarks, (1) reason, (2) on-call
  controls::TextArea* txtRemarks;
  controls::TextArea* txtReason;
  QLabel* lblTransplant;
  QComboBox* cboTransplant;
  QLabel* lblDialysis;
  QComboBox* cboDialysis;
  QPushButton* Command1;  // "Enter"
  QGroupBox* Frame2;      // the reader row
  QLabel* Label5;
  QLabel* Label6;
  forms::ControlArray<QLineEdit> txtRequestingDoctor{QStringLiteral("txtRequestingDoctor")};  // (2) code, (3) name
  QToolButton* cmdReqDoc;
  controls::TextArea* txtOnCall;
  QLabel* lblDept;
  QLabel* lblLBExamID;

  // True in the tall form (reader row and on-call remarks on show).
  bool TallForm() const { return tall_; }

  // The handlers, as the nurse's actions run them.
  void Command1_Click();
  void Cancel();  // Esc
  void cmdSpecimen_Click();
  void mshflexSpecimen_Click();
  void chkAMPickUp_Click();
  void cmdReqDoc_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Form_Load();
  void Form_Activate();
  void Option1_Click(int index);
  void SpecimenStep();
  void ResetSpecimenGrid();
  void ShowPicker(bool on);
  void SetForm(bool tall);
  bool CheckReader();
  void finish();
  // The admission's tags as stored now, into the shared values and the boxes.
  void LoadTags();

  bool shown_ = false;
  bool finished_ = false;
  bool tall_ = false;
  // The tags as loaded: Enter writes them back.
  core::StoredRecord tags_;
};

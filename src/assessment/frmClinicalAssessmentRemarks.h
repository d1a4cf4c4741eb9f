#pragma once
// "Remarks and Lab Specimen": the remarks of one clinical assessment line
// and, for a laboratory exam, its specimen. The item look-up of the clinical
// assessment opens it after pricing a line:
//
//   frmClinicalAssessmentRemarks& r = forms::Form<frmClinicalAssessmentRemarks>::instance();
//   r.ExamID = code;  r.DeptID = dept;               // both trimmed
//   forms::ShowModal(r);                              // gone when it returns
//   ... modGlobals::ClinAssessSpecimen, modGlobals::ClinAssessRemarks ...
//
// Showing empties both results. A laboratory exam ("LB") with one specimen
// shows it and takes it at once; none shows "None" (code "0"); several open
// the specimen list over the remarks, and a click on one takes it (a click
// on the window beside the list puts it away). "&Ok" refuses a laboratory
// line without a specimen ("Please select specimen!") and offers the list
// again; otherwise it keeps the remarks (ClinicalRemarksText) and unloads
// the dialog. The close box drops the remarks and keeps the specimen as it
// stands. Each showing starts afresh.

#include <QDialog>
#include <QString>

#include "platform/forms/vb.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
class TextArea;
}  // namespace controls

class frmClinicalAssessmentRemarks : public QDialog {
  Q_OBJECT
 public:
  frmClinicalAssessmentRemarks();

  // Set by the caller before the show.
  QString ExamID;
  QString DeptID;

  controls::TextArea* txtRemarks;
  // (0) "Specimen", (1) the specimen chosen, (2) "Remarks".
  forms::ControlArray<QLabel> lblSpecimen{QStringLiteral("lblSpecimen")};
  QGroupBox* fraSpecimen;
  QPushButton* cmdSpecimen;
  QFrame* Picture1;  // the specimen list, over the remarks
  QLabel* lblHeading;
  controls::FlexGrid* mshflexSpecimen;
  QPushButton* cmdOption;  // "&Ok"

  // The handlers, as the nurse's actions run them.
  void cmdSpecimen_Click();
  void mshflexSpecimen_Click();
  void Form_Click();
  void cmdOption_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  void Form_Activate();
  void ShowPicker(bool on);

  bool shown_ = false;
  // The specimen GetLabSpecimen found at load.
  QString specimenCode_;
};

#pragma once
// "Clear Patient": one discharge notice with the patient's hospital data. The
// recovery-room nurse clears the patient for discharge with a short remark; a
// notice cleared already shows read-only, with who cleared it and when. The
// clearance reads the notice again inside its transaction: one cleared at
// another workstation meanwhile is told by whom and when, and shown so.
//
//   frmClearPatient& w = forms::Form<frmClearPatient>::instance();
//   w.IDNum = admission;            // before the window is shown
//   forms::ShowModal(w);            // the notice loads as it is shown
//   forms::Form<frmClearPatient>::unload();

#include <QList>
#include <QString>

#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace discharge {
// How many characters the clearing remarks take.
constexpr int kClearRemarksLength = 30;
// The clearing remarks as they are sent: every apostrophe a backquote.
QString ClearRemarksText(const QString& typed);
}  // namespace discharge

class frmClearPatient : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmClearPatient();

  // The admission number whose notice is loaded; set before the window is shown.
  QString IDNum;

  QLabel* lblHeading;
  forms::ControlArray<QGroupBox> Frame1{QStringLiteral("Frame1")};  // (4) hospital information, (0) the name
  QGroupBox* Frame2;                                                // notice information
  QGroupBox* Frame3;                                                // clearing information
  QLineEdit* txtHospNo;
  QLineEdit* txtAdmNo;
  QLineEdit* txtAdmDate;
  QLineEdit* txtRoomNo;
  QLineEdit* txtDoctor;
  QLineEdit* txtSname;
  QLineEdit* txtFname;
  QLineEdit* txtMname;
  QLabel* lblFname;
  QLabel* lblMname;
  QLineEdit* txtNoticeDate;
  QLineEdit* txtOrderDate;
  QLineEdit* txtDischargeNurse;
  QPlainTextEdit* txtRemarks;
  QPlainTextEdit* txtClearRemarks;
  QLineEdit* txtClearedBy;
  QLineEdit* txtClearDate;
  QPushButton* cmdSave;
  QPushButton* cmdIgnore;

  // Reads the notice of IDNum (the first showing does it).
  void Form_Load() override;
  void cmdSave_Click();
  void cmdIgnore_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QList<QLineEdit*> boxes() const;
  void fitBoxes();
  void placeFocus();
};

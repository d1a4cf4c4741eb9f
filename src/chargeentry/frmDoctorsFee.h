#pragma once
// The doctor's fee picker: which of a doctor's professional fees a doctor's
// fee line ("MD") carries. The charge, cash assessment and receivable windows
// use it the same way:
//
//   frmDoctorsFee& fee = forms::Form<frmDoctorsFee>::instance();
//   fee.DoctorCode = code;                 // trimmed by the queries
//   fee.DoctorName = name;                 // the heading
//   if (!fee.SearchRecord()) { ...the caller tells the nurse there is no fee... }
//   forms::ShowModal(fee);                 // lists the fees by description
//   if (fee.Picked()) price = fee.SelectedDoctorFee;
//
// A fee counts when its Status is 1 and its Amount above 0. A double click or
// Enter on the list picks the current fee and closes the window; Esc or Close
// closes it without a pick. The window object outlives its showings and each
// showing lists the fees of DoctorCode afresh; SelectedDoctorFee keeps the
// last fee picked (0 before any) until the next pick, so a caller asks
// Picked() whether this showing picked one.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
}

class frmDoctorsFee : public QDialog {
  Q_OBJECT
 public:
  frmDoctorsFee();

  QString DoctorName;
  QString DoctorCode;
  double SelectedDoctorFee = 0;

  // True when the doctor has at least one fee. Touches no control.
  bool SearchRecord();
  // Lists the doctor's fees by description and heads the window with his name;
  // showing the window runs it.
  void LoadDoctorFees();
  // Whether the nurse picked a fee since the window was last shown.
  bool Picked() const { return picked_; }

  QLabel* lblDoctor;
  controls::FlexGrid* mshFlexDoctorsFee;
  QGroupBox* fraMessage;
  QLabel* lblMsg;
  QLabel* lblPatient;
  QLabel* Image1;
  QLabel* Image3;
  QPushButton* cmdClose;

  // Picks the list's current fee and closes the window (double click, Enter).
  void mshFlexDoctorsFee_DblClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool picked_ = false;
};

#pragma once
// "CDF Details": the five CDF figures of the patient that modCDF::Get_CDF
// last computed. One window; the figures stay in it between showings and
// each showing writes them into the boxes (two decimals, thousands
// grouped, negatives in parentheses).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace charges {
// A CDF figure as the window shows it: "1,300.00", "(200.00)", "0.50".
QString CdfAmountText(double value);
}  // namespace charges

class frmCdfViewing : public QDialog {
  Q_OBJECT
 public:
  frmCdfViewing();

  void setHospBill(double value) { hospBill_ = value; }
  void setTotalCDF(double value) { totalCDF_ = value; }
  void setPaidCDF(double value) { paidCDF_ = value; }
  void setCDFBalance(double value) { cdfBalance_ = value; }
  void setNetHospBill(double value) { netHospBill_ = value; }

  QLabel* lblHeading;
  QLineEdit* txtHospBill;
  QLineEdit* txtTotalCDF;
  QLineEdit* txtPaidCDF;
  QLineEdit* txtCDFBalance;
  QLineEdit* txtNetHospBill;
  QPushButton* cmdClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  double hospBill_ = 0, totalCDF_ = 0, paidCDF_ = 0, cdfBalance_ = 0, netHospBill_ = 0;
};

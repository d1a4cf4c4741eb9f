#pragma once
// The splash window the start-up timer shows for half a second while the
// patient list opens.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class frmSplash : public QDialog {
  Q_OBJECT

 public:
  frmSplash();

  QPushButton* cmdPACU = nullptr;  // "BRISA PACU", shown only when the station goes by the PACU name
  QLabel* Label1 = nullptr;        // the text along the bottom
  QTimer* Timer1 = nullptr;

  void Timer1_Timer();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

#pragma once
// "Printing of Request Form": the notice shown while a laboratory request form
// goes to the printer. "OK" closes it; "REPRINT" rebuilds the form of the
// chart's last laboratory requests (those charged under
// StatRequestReferenceNum), sends it straight to the printer and closes.
// It reads the open chart (frmFinal) and the patient search component's
// admission; no window of the program shows it yet. A caller only shows it:
//
//   forms::ShowModal(forms::Form<frmPrintRequestForm>::instance());
//
// The reprint replaces the logged-in user's form rows in one transaction; a
// failure rolls back, keeps the earlier rows, prints nothing and says why.

#include <QDialog>

#include "platform/forms/vb.h"

class QLabel;
class QPushButton;

class frmPrintRequestForm : public QDialog {
  Q_OBJECT
 public:
  frmPrintRequestForm();

  QLabel* Image1;
  forms::ControlArray<QLabel> lblMessage{QStringLiteral("lblMessage")};      // 0 to 3, top to bottom
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "OK", (1) "REPRINT"

  void cmdOption_Click(int Index);

 private:
  void Reprint();
};

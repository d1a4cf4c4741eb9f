#pragma once
// "Patient Information": the current patient's row of the patient list, shown
// modally from the main window's "Personal Info".

#include <QDialog>
#include <QLabel>

#include "platform/forms/vb.h"

class frmInfo : public QDialog {
  Q_OBJECT
 public:
  frmInfo();

  QLabel* lblPatient = nullptr;
  // Captions (0) "Hospital Number", (1) "Admission Number", (2) "Admission Date ", (3) "Room Number".
  forms::ControlArray<QLabel> lblHopital{QStringLiteral("lblHopital")};
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};

  // Reads the current patient's row again (each showing).
  void Form_Load();

 protected:
  void showEvent(QShowEvent* event) override;
};

namespace shell {
// Shows the patient information window modally.
void ShowPatientInfo();
}  // namespace shell

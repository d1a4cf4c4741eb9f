#pragma once
// "Please Enter the Missing Information": a small modal window in which the
// nurse completes three items of the chart's admission, the admitting
// diagnosis, the chief complaint and the diet (picked from the diet list).
// The save writes them in one call (STATION..Nurse_UpdatePatientHistory) and
// copies them into the chart's header and profile boxes.

#include <QDialog>
#include <QPointer>

#include "core/storedrecord.h"
#include "platform/forms/vb.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class frmFinal;

namespace controls {
class TextArea;
}

class frmCheckData : public QDialog {
  Q_OBJECT
 public:
  frmCheckData();

  forms::ControlArray<QGroupBox> fraEntry{QStringLiteral("fraEntry")};              // (0), (1)
  forms::ControlArray<controls::TextArea> txtEntry{QStringLiteral("txtEntry")};     // (0) diagnosis, (1) complaint
  QGroupBox* fraDiet;
  forms::ControlArray<QLineEdit> txtDiet{QStringLiteral("txtDiet")};  // (0) the diet's name, (1) its code (locked)
  QPushButton* cmdDiet;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "&Save", (1) "&Close"

  // Fills the boxes: the admission's diagnosis and complaint as the server now
  // holds them, the diet the chart shows, no diet code. The save writes
  // nothing over a diagnosis or complaint saved at another workstation since.
  void Form_Load(frmFinal& chart);

 protected:
  void reject() override;

 private:
  void cmdDiet_Click();
  void txtDiet_KeyPress(int Index, int& KeyAscii);
  void cmdOption_Click(int Index);
  void save();
  QPointer<frmFinal> chart_;
  // The diagnosis and complaint as loaded: the save writes over them.
  core::StoredRecord shown_;
};

namespace chart {

// Opens the window over the chart, loaded from its admission, modally. No
// button or menu of the program opens it yet.
void ShowCheckData(frmFinal& chart);

}  // namespace chart

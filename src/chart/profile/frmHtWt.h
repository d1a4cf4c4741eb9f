#pragma once
// The height and weight window: the chart's first action button shows it
// modally over the chart. It reads the chart header's height and weight, saves
// what the nurse types for the admission (STATION..sp_Nurse_Save_Patient_HTWT)
// and writes the saved values back into the header; it stays open until Exit.
// Height and weight are texts everywhere: "55.50" is saved and shown as typed.
// A filled box that is no number ("1.2.3", ".", "1/7") is refused, naming it,
// and nothing is saved; an empty one is saved empty.
// A save that finds them changed at another workstation since the window took
// them writes nothing, says so, shows the stored ones in the header and leaves
// the nurse's in the boxes.

#include <QDialog>
#include <QPointer>

#include "core/storedrecord.h"
#include "platform/forms/vb.h"

class QLineEdit;
class QPushButton;
class frmFinal;

class frmHtWt : public QDialog {
  Q_OBJECT
 public:
  frmHtWt();

  forms::ControlArray<QLineEdit> txtHeight{QStringLiteral("txtHeight")};    // (0) height in cm, (1) weight in kg
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "Save", (1) "Exit"

  // Fills the boxes from `chart`'s txtHt and txtWt; saves go to its admission and header.
  void Form_Load(frmFinal& chart);

 private:
  void cmdOption_Click(int Index);
  QPointer<frmFinal> chart_;
  // The height and weight as the window took them from the header: a save
  // writes over them only while the server still holds them so.
  core::StoredRecord shown_;
};

namespace chart {

// The admission's height and weight as the chart's header shows them (its
// load, or a save of them): what the window's save writes over.
core::StoredRecord HeightAndWeightShown(const QString& admission, const QString& height, const QString& weight);

// Registers the chart's opener of "frmHtWt" (chart/windows.h): the window
// loaded from the chart's header and shown modally. The program's start and
// the tests that open it call this.
void RegisterHeightAndWeightWindow();

}  // namespace chart

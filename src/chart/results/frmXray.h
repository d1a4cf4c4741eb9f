#pragma once
// The radiology examination inquiry window: the released examinations of the
// current patient (modGlobals::HospNum, every admission) of one kind chosen by
// modGlobals::InquiryType ("XR" x-ray, "US" ultrasound, "CT"), listed by the
// procedures Nurse_GetXray, Nurse_GetUltra and Nurse_GetCT of the default
// database; a click on an examination shows its interpretation. Shown modally
// for one showing (ShowRadiologyInquiry).

#include <QDialog>

#include "platform/forms/vb.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}

class frmXray : public QDialog {
  Q_OBJECT
 public:
  frmXray();

  QGroupBox* fraXrayList;
  controls::FlexGrid* mshflexXray;
  QGroupBox* fraXray;
  QPlainTextEdit* txtXrayInterp;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "&Print", (1) "&Exit"

  // Lays the list out and fills it by InquiryType; any other type leaves two
  // blank rows. A failure is reported and leaves the list as far as it came.
  void Form_Load();
  // Shows the current row's interpretation (column 8) and enables "&Print",
  // unless the list holds its heading row only.
  void mshflexXray_Click();
  // "&Exit" (1) unloads the window; "&Print" (0) does nothing.
  void cmdOption_Click(int Index);

  // The column of the interpretation; those before it show without scrolling across.
  static constexpr int kInterpretationColumn = 8;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Widens the window, as far as the screen allows, until the list's columns
  // before the interpretation are in sight together.
  void fitToList();
};

namespace chart {

// Sets modGlobals::InquiryType, loads frmXray with it, gives it `caption` and
// shows it modally without an owner; the window is unloaded when it closes.
void ShowRadiologyInquiry(const QString& inquiryType, const QString& caption);

}  // namespace chart

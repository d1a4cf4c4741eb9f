#pragma once
// What the charge posting's small borderless dialogs share (the oxygen
// reading, the charge slip setting): no title bar, close box or task-bar
// button, centred on the screen, a white face; two commands drawn as labels
// over button pictures, lblExit(0) and lblExit(1) over imgOption(0) and (1);
// the exit picture imgLegend in the top right corner. The pointer over a
// command lights its picture (picture "5" of ImageList1) and puts the other
// back (picture "4"); over the window's face both are put back.
//
//   class frmX : public charges::LabelDialog {
//     frmX() : LabelDialog("frmX") { ...; body->addLayout(Commands({"Close", "Save"})); }
//     void lblExit_Click(int Index) override;
//   };

#include <QDialog>
#include <QString>

#include "platform/forms/vb.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace controls {
class ImageList;
}

namespace charges {

// A picker dialog's window: no title bar, close box or task-bar button,
// modal, a white face.
void MakePickerWindow(QDialog& dialog, const QString& name);

class LabelDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LabelDialog(const QString& name);

  forms::ControlArray<QLabel> lblExit{QStringLiteral("lblExit")};
  forms::ControlArray<QLabel> imgOption{QStringLiteral("imgOption")};
  controls::ImageList* ImageList1;
  QLabel* imgLegend;

  // A click on command `Index`.
  virtual void lblExit_Click(int Index) = 0;
  // The exit picture: closes the window and changes nothing.
  virtual void imgLegend_Click();
  // The pointer over command `Index` (-1: over the window's face).
  void lblExit_MouseMove(int Index);

 protected:
  // The window's bordered face, into which the window lays its controls.
  QVBoxLayout* body() const { return body_; }
  // The heading row: `heading` at the left, the exit picture at the right.
  void addHeading(QLabel* heading);
  // The two commands, captions by index, laid out at the right with index 1 first.
  QHBoxLayout* Commands(const QString& caption0, const QString& caption1);

  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QVBoxLayout* body_;
};

}  // namespace charges
